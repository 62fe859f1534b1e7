/*
 * Enters a new product reference or alters an existing one, storing it as a REFERENCIA row with
 * its IMPOSTOREF tax row. The constructor builds the three tab pages; at the first showing,
 * FormShow loads either the current row of Qr_Refer or the defaults of a new reference, as the
 * main window's ModoEdicao says. An alteration keeps both rows as read in lido_ and impostoLido_,
 * and the save checks against them before overwriting. Btn_SalvarClick validates, writes both rows
 * in one shared transaction, commits, and then generates the products, repositions the list and
 * closes. The notes live in a memo of Frm_fichaMrc, so that window must exist before loading.
 */
#include "products/TelaRef.h"

#include "core/ConfereCodigos.h"
#include "core/Contadores.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/MontaTela.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "core/senha.h"
#include "core/Unt_FrameBase.h"
#include "db/Database.h"
#include "db/Decimal.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/UpdateSql.h"
#include "partners/TelaForn.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"
#include "products/CamposPrecos.h"
#include "products/EscolhaReferencia.h"
#include "products/FICHAMRC.h"
#include "products/Mercad.h"
#include "products/TelaGrp.h"
#include "products/TelaLinha.h"
#include "products/TelaSgr.h"
#include "products/TelaUnd.h"
#include "products/Unt_TipoProduto.h"
#include "registers/TelaClas.h"
#include "registers/Unt_OpFiscal.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QVBoxLayout>

// The current window of this kind, shared through this global; the destructor resets it, so it
// does not dangle once the window has deleted itself.
TFrm_DetalhesRef* Frm_DetalhesRef = nullptr;

namespace {

// A number column from its text: without thousands points; empty gives `vazio`.
QVariant ReferenciaValor(const QString& digitado, const QVariant& vazio)
{
    const QString texto = digitado.trimmed();
    if (texto.isEmpty())
        return vazio;
    // The text must first be readable as a Brazilian number; then its thousands points are dropped
    // and the rest goes to Decimal, which keeps the value exact instead of passing on the double.
    // "1.234,50" is parsed as "1234,50". If either reading fails, the user's own text is quoted in
    // an ErroDeEntrada, which the save catches and rolls back on.
    const std::optional<double> lido = br::leNumero(texto);
    std::optional<Decimal> valor = lido ? Decimal::parse(RemoveCaractere(texto, QStringLiteral("."))) : std::nullopt;
    if (!valor)
        throw ErroDeEntrada(br::mensagemNumeroInvalido(texto));
    return QVariant::fromValue(*valor);
}

QVariant ReferenciaValor(const QLineEdit* edit, const QVariant& vazio)
{
    return ReferenciaValor(edit->text(), vazio);
}

// A stored number as typed ("12,5", no thousands points): the reference's own reading takes
// it back unchanged, where the database's "12.50" would read as 1.250.
QString ReferenciaComoGuardado(const Field& f)
{
    // A NULL column becomes an empty edit, and ValoresImposto turns an empty rate back into NULL,
    // so "no rate" and "rate zero" stay distinct across a load and a save.
    return f.isNull() ? QString() : f.asString().replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace

TFrm_DetalhesRef::TFrm_DetalhesRef(QWidget* parent) : TDialogoComSaida(parent)
{
    setObjectName(QStringLiteral("Frm_DetalhesRef"));
    // Qt deletes the window once its close is accepted, so nothing may touch the members after
    // that point.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    new TGuardaJanela(this);
    resize(900, 618);

    auto* v = new QVBoxLayout(this);
    PageControle = new QTabWidget(this);
    PageControle->setObjectName(QStringLiteral("PageControle"));
    v->addWidget(PageControle, 1);
    MontaBarraBotoes(this, 120, {{Btn_Salvar, "Btn_Salvar", QStringLiteral("      Salvar")},
                                 {Btn_Sair, "Btn_Sair", QStringLiteral("      Sair")}});
    v->addWidget(PnlBotoes);
    connect(Btn_Salvar, &TBotaoPainel::clicked, this, &TFrm_DetalhesRef::Btn_SalvarClick);
    connect(Btn_Sair, &TBotaoPainel::clicked, this, &TFrm_DetalhesRef::Btn_SairClick);

    // The pages join PageControle in this order, which is the order of the tabs. PreparaEdicao
    // receives the window last, when the controls of all three pages exist.
    MontaProduto();
    MontaPrecos();
    MontaImpostos();
    PreparaEdicao(this);
}

TFrm_DetalhesRef::~TFrm_DetalhesRef()
{
    // The test matters when a newer window has already taken the global: the older one, destroyed
    // later, must not erase the pointer to it.
    if (Frm_DetalhesRef == this)
        Frm_DetalhesRef = nullptr;
}

void TFrm_DetalhesRef::MontaProduto()
{
    PaginaProduto pagina = MontaPaginaProduto({13, true, "Marca / Referência do fornecedor "});
    TGradeTela& g = pagina.grade;
    QWidget* p = pagina.dados;
    const QStringList simNao{QStringLiteral("Sim "), QString::fromUtf8("Não")};
    RgMateriaPrima = CriaGrupoOpcoesMrc(p, "RgMateriaPrima", QStringLiteral("Produto final"), simNao);
    RgIncideCusto = CriaGrupoOpcoesMrc(p, "RgIncideCusto", QString::fromUtf8("Incide custo na composição"), simNao);
    // Index 0 is "Sim" and is saved as "S" by SimNao. Composition cost and sale start at yes,
    // consigned material at no; RgMateriaPrima gets no choice here because FormShow sets it from
    // the kind of product.
    RgIncideCusto.DefineItemIndex(0);
    RgVende = CriaGrupoOpcoesMrc(p, "RgVende", QStringLiteral("Vende ?"), simNao);
    RgVende.DefineItemIndex(0);
    RgConsig = CriaGrupoOpcoesMrc(p, "RgConsig", QStringLiteral("Material consignado"), {QStringLiteral("Sim"), QString::fromUtf8("Não")});
    RgConsig.DefineItemIndex(1);
    g.sozinho(RgMateriaPrima.caixa);
    g.sozinho(RgIncideCusto.caixa);
    g.sozinho(RgVende.caixa);
    g.sozinho(RgConsig.caixa);
    // Kept as loaded and written back: the window shows none of them.
    Edt_Reduzido = CriaEditPreco(p, "Edt_Reduzido", 5, true);
    Edt_indice = CriaEditPreco(p, "Edt_indice", 10);
    Edt_Transf = CriaEditPreco(p, "Edt_Transf", 13, true);
    LblCadastro = CriaRotuloPreco(p, "LblCadastro", 90);
    LblAt = CriaRotuloPreco(p, "LblAt", 90);
    // ValoresReferencia reads the first three edits on every save, so they have to exist although
    // hidden. Removing one would lose the stored value of its column at the next alteration.
    for (QWidget* w : std::initializer_list<QWidget*>{Edt_Reduzido, Edt_indice, Edt_Transf, LblCadastro, LblAt})
        w->hide();
    g.fim();
    valores_ << Edt_CdFrn << Edt_indice;
}

void TFrm_DetalhesRef::MontaPrecos()
{
    MontaPaginaPrecos(*this, PageControle, {"Custo variavél ", 10, 10, "Preço de  venda 10"}, valores_, formatados_);
    // CarregaInclusao does not reset these two, so a new reference takes its zeros from here. An
    // empty discount would be stored as NULL, while an empty commission is stored as zero in any
    // case.
    Edt_desconto->setText(QStringLiteral("0,00"));
    Edt_Comissao->setText(QStringLiteral("0,00"));
}

void TFrm_DetalhesRef::MontaImpostos()
{
    TsImpostos = CriaPaginaProduto(PageControle, "TsImpostos", QStringLiteral("  ICMS  / IPI  "));
    QWidget* p = TsImpostos;
    TGradeTela g(p, 2);
    // Creates an edit, stores it in the member passed by reference and places it with its label on
    // the grid. With `valor` true the edit also joins valores_; Edt_SitTributaria is the one
    // passed through here that stays out of it.
    const auto edit = [&](QLineEdit*& e, const char* nome, const char* rotulo, int limite, bool valor, bool maiusculas = false) {
        e = CriaEditPreco(p, nome, limite, maiusculas);
        g.campo(QString::fromUtf8(rotulo), e);
        if (valor)
            valores_ << e;
    };
    edit(Edt_Icms, "Edt_Icms", "ICMS Compra %", 5, true);
    edit(Edt_IcmsVenda, "Edt_IcmsVenda", "ICMS Venda %", 5, true);
    // Like the "0,00" of the ICMS substitution amount and of the substitution cost below, this is
    // the starting value of a new reference, since CarregaInclusao leaves the three alone. Left
    // empty they would be saved as NULL.
    Edt_IcmsVenda->setText(QStringLiteral("0"));
    Edt_CfOp = CriaEditPreco(p, "Edt_CfOp", 8, true);
    BitBtn2 = CriaBotaoBuscaPreco(p, "BitBtn2");
    LblOperacao = CriaRotuloPreco(p, "LblOperacao");
    g.codigo(QStringLiteral("C.F.O.P."), Edt_CfOp, BitBtn2, LblOperacao);
    valores_ << Edt_CfOp;
    MontaCombosSituacao(*this, g, p);
    edit(Edt_IcmsSubstituicao, "Edt_IcmsSubstituicao", "ICMS substituição %", 5, true);
    edit(Edt_VlrIcmsSt, "Edt_VlrIcmsSt", "ICMS substituição R$", 0, true);
    Edt_VlrIcmsSt->setText(QStringLiteral("0,00"));
    edit(Edt_CustoSubst, "Edt_CustoSubst", "Custo Substituição tributária", 0, true);
    Edt_CustoSubst->setText(QStringLiteral("0,00"));
    edit(Edt_Ipi, "Edt_Ipi", "IPI  Venda %", 5, true);
    edit(Edt_ValorIpi, "Edt_ValorIpi", "IPI Venda R$", 5, true);
    edit(Edt_PercIpi, "Edt_PercIpi", "IPI Compra %", 5, true);
    MontaCombosIpi(*this, g, p);
    edit(Edt_Ncm, "Edt_Ncm", "NCM", 8, true, true);
    edit(Edt_Ministerio, "Edt_Ministerio", "Registro no ministério da saúde", 15, true);
    edit(Edt_CodBarras, "Edt_CodBarras", "Código de barras", 14, true, true);
    Edt_classificacao = CriaEditPreco(p, "Edt_classificacao", 12);
    BtnClas = CriaBotaoBuscaPreco(p, "BtnClas");
    LblClassificacao = CriaRotuloPreco(p, "LblClassificacao");
    g.codigo(QString::fromUtf8("Classificação fiscal"), Edt_classificacao, BtnClas, LblClassificacao);
    edit(Edt_SitTributaria, "Edt_SitTributaria", "Situação tributária", 3, false);
    // The order of these options is tied to the table in TipoProdutoEscolhido, which turns the
    // chosen index into the stored code. An option added or moved here needs the same change
    // there.
    RgTipoProduto = CriaGrupoOpcoesMrc(p, "RgTipoProduto", QStringLiteral("Tipo de produto"),
                                       {QStringLiteral("Produtos para venda"), QString::fromUtf8("Serviços"), QStringLiteral("Ativo fixo"),
                                        QString::fromUtf8("Matéria prima"), QStringLiteral("Materiais de uso e consumo")});
    g.sozinho(RgTipoProduto.caixa, 2);
    CriaMarcasPisCofins(*this, p);
    g.fim();
    impostos_ << Edt_Icms << Edt_Ipi << Edt_ValorIpi << Edt_PercIpi;
}

// ------------------------------------------------------------------ loading

bool TFrm_DetalhesRef::Inclusao() const
{
    // The mode belongs to the main window, not to this form, so the answer changes during a save:
    // Btn_SalvarClick sets ModoEdicao to "A" once a new reference is committed. Code that needs to
    // know how the save began must use a copy taken before that.
    return Frm_principal->ModoEdicao == QLatin1String("I");
}

void TFrm_DetalhesRef::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Qt sends a show event again when a hidden window reappears; loading a second time would
    // overwrite what the clerk has typed.
    if (mostrado_)
        return;
    protegido([this] { FormShow(); });
    // Set after the load because eventFilter ignores edits and combos until then: the focus
    // changes made while the form fills up neither repaint boxes nor start code checks.
    mostrado_ = true;
}

void TFrm_DetalhesRef::FormShow()
{
    TFrm_principal& p = *Frm_principal;
    // Opened from any context but "Tabelas", the window takes a new reference, whatever mode an
    // earlier window left behind.
    if (p.ContextoMenu != QLatin1String("Tabelas"))
        p.ModoEdicao = QStringLiteral("I");
    // Both loaders write to this window's MemObs and PodeGravar checks its texts, so it is created
    // before either can run.
    if (!Frm_fichaMrc)
        Frm_fichaMrc = new TFrm_fichaMrc;
    // The list's statement is remembered because the shared query may hold another one by the time
    // the save ends; PosicionaLista puts this text back before reopening.
    sqlReferOriginal_ = DmQuiroval->Qr_Refer->sql().join(QLatin1Char('\n'));
    PageControle->setCurrentWidget(TsProduto);
    setGeometry(105, 113, width(), 618);
    p.ContextoProduto.clear();
    // For the kind "Produto" the "Produto final" question does not apply: the box is hidden with
    // no option chosen. For the other kinds it is shown with "Não", which CarregaAlteracao
    // replaces with the stored answer.
    if (p.TipoProduto == QLatin1String("Produto")) {
        RgMateriaPrima.caixa->hide();
        RgMateriaPrima.DefineItemIndex(-1);
    } else {
        RgMateriaPrima.caixa->show();
        RgMateriaPrima.DefineItemIndex(1);
    }
    if (Inclusao())
        CarregaInclusao();
    else
        CarregaAlteracao();
    p.DestacaPainel(PnlBotoes);
}

void TFrm_DetalhesRef::CarregaAlteracao()
{
    // The reference altered is whichever row Qr_Refer stands on, so the list must be open and
    // positioned before this window is shown.
    Query& r = *DmQuiroval->Qr_Refer;
    const auto texto = [&](const char* c) { return r.fieldByName(QString::fromLatin1(c)).asString(); };
    const auto campo = [&](const char* c) -> const Field& { return r.fieldByName(QString::fromLatin1(c)); };
    const QString cdref = texto("CDREF");
    // Keeps the row as it is now shown, keyed by CDREF. GravaReferencia compares the database with
    // it, and GravaImposto takes a filled lido_ as the sign that this is an alteration.
    lido_.Guarda(QStringLiteral("REFERENCIA"), {{QStringLiteral("CDREF"), cdref}}, r);

    if (RgMateriaPrima.caixa->isVisibleTo(this))
        RgMateriaPrima.DefineItemIndex(texto("PRODUTOFINAL") == QLatin1String("S") ? 0 : 1);
    // The code is the key of both rows and the WHERE value of both updates, so it cannot be
    // edited.
    Edt_codigo->setEnabled(false);
    Edt_codigo->setText(cdref);
    Edt_Desc->setText(texto("DESCRREF"));
    Edt_CfOp->setText(texto("CFOP"));
    // The notes are edited in the other window's memo and read back from there by
    // ValoresReferencia. Without this line the notes of a previously opened reference would be
    // saved into this one.
    Frm_fichaMrc->MemObs->setPlainText(texto("OBS"));
    setWindowTitle(QString::fromUtf8("Alteração da referência ") + cdref + QStringLiteral("  ") + Edt_Desc->text());
    MostraColunasPreco(r);

    // The tax tab, filled once: what the clerk types there stays until the save.
    Query imposto(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval);
    imposto.setSql(QStringLiteral("Select * from ImpostoRef where CdRef = :CdRef"));
    imposto.setParam(QStringLiteral("CdRef"), cdref);
    imposto.open();
    impostoLido_.Limpa();
    // If there is no tax row, impostoLido_ stays empty. GravaImposto relies on that: a row found
    // at save time must then have been written by someone else in the meantime.
    if (!imposto.eof())
        impostoLido_.Guarda(QStringLiteral("IMPOSTOREF"), {{QStringLiteral("CDREF"), imposto.fieldByName(QStringLiteral("CDREF")).value()}},
                            imposto);
    // Without a tax row these three rates show zero and the page's other controls keep what the
    // constructor gave them, such as "0" for the ICMS on sales. The save then inserts the missing
    // row.
    if (imposto.eof()) {
        for (QLineEdit* e : {Edt_Icms, Edt_IcmsSubstituicao, Edt_Ipi})
            e->setText(QStringLiteral("0,00"));
    } else {
        const auto guardado = [&](const char* c) { return ReferenciaComoGuardado(imposto.fieldByName(QString::fromLatin1(c))); };
        Edt_Icms->setText(guardado("ICMS"));
        Edt_IcmsVenda->setText(guardado("ICMSVENDA"));
        Edt_IcmsSubstituicao->setText(guardado("ICMSSUBSTITUICAO"));
        MostraImpostoPreco(imposto);
    }
    imposto.close();
    // Runs after the codes are in their edits, since the descriptions are looked up from them. A
    // refusal may move the focus, so the focus on the description is set afterwards.
    DescricoesF2();
    Edt_Desc->setFocus();
}

void TFrm_DetalhesRef::CarregaInclusao()
{
    // Empty snapshots mark an inclusion: with lido_ not filled, GravaImposto skips its comparison
    // with the row as shown.
    lido_.Limpa();
    impostoLido_.Limpa();
    Frm_fichaMrc->MemObs->clear();
    if (Frm_principal->TipoProduto == QLatin1String("Produto")) {
        RgTipoProduto.DefineItemIndex(0);
        setWindowTitle(QString::fromUtf8("Inclusão de referências "));
        RgVende.DefineItemIndex(0);
    }
    // The box stays empty and locked because the number is drawn from the counter during the save.
    // An abandoned inclusion therefore uses up no number.
    Edt_codigo->setEnabled(false);
    Edt_codigo->clear();
    for (QLineEdit* e : {Edt_Desc, Edt_CdFrn, Edt_Ref, Edt_Grupo, Edt_SGrupo, Edt_Linha, Edt_Transf, Edt_SitTributaria, Edt_CfOp,
                         Edt_classificacao})
        e->clear();
    LblCadastro->clear();
    LblAt->clear();
    Edt_PlanoDeContas->clear();
    // The unit, the rate code and the zeros below are suggestions that the clerk can change;
    // DescricoesF2 at the end looks up the descriptions that belong to the codes.
    Edt_Unidade->setText(QStringLiteral("UND"));
    Edt_Aliq->setText(QStringLiteral("II"));
    Edt_indice->setText(QStringLiteral("0,0000"));
    Edt_Custo->setText(QStringLiteral("0,0000"));
    for (QLabel* l : {Edt_CustoInt, LblTotal, LblDif})
        l->setText(QStringLiteral("0,00"));
    for (QLineEdit* e : {Edt_Percentual, Edt_PercIpi, Edt_Icms, Edt_IcmsSubstituicao, Edt_Ipi, Edt_ValorIpi, Edt_PesoBruto, Edt_PesoLiq})
        e->setText(QStringLiteral("0,00"));
    for (QLineEdit* e : Edt_Preco)
        e->setText(QStringLiteral("0,00"));
    // Selects the combo item by its tax code, not by its position. All eight combos that
    // PodeGravar demands get a choice here, so a new reference can be saved without opening the
    // tax page; a code missing from its list would have to be chosen by hand.
    const auto escolhe = [](QComboBox* c, const QString& codigo) { DefineComboImposto(c, codigo); };
    escolhe(CbxOrigemMerc, QStringLiteral("0"));
    escolhe(CbxTipoSubst, QStringLiteral("0"));
    escolhe(CbxEspecie, QStringLiteral("102"));
    escolhe(CbxTribIpi, QStringLiteral("1"));
    escolhe(CbxClasIpi, QStringLiteral("0"));
    escolhe(cbXmodicms, QStringLiteral("3"));
    escolhe(CbxPis, QStringLiteral("07"));
    escolhe(CbxCofins, QStringLiteral("07"));
    DescricoesF2();
    Edt_Desc->setFocus();
}

void TFrm_DetalhesRef::TsOutrosShow()
{
    // The focus is set before the check because a refused code takes the focus to itself; in the
    // opposite order this line would pull it away from the edit to be corrected.
    Edt_Custo->setFocus();
    DescricoesF2();
}

// ------------------------------------------------------------------ code checks

bool TFrm_DetalhesRef::DescricoesF2()
{
    // A refusal moves the focus: the exit of the edit it leaves must not check again meanwhile.
    const QScopedValueRollback<bool> guarda(conferindo_, true);
    // Starts as false so that a check cut short by an exception inside protegido counts as a
    // refusal, and PodeGravar does not go on to save.
    bool conferido = false;
    protegido([&] { conferido = ConfereCodigosPrecos(); });
    return conferido;
}

// ------------------------------------------------------------------ amounts and keys

bool TFrm_DetalhesRef::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    // Covers the edits and combos whose events are routed here, once the window has loaded. The
    // focus part only paints, formats and checks; it does not consume the event, which still
    // reaches the key handling and the base class.
    if (mostrado_ && (edit || qobject_cast<QComboBox*>(watched))) {
        auto* caixa = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::FocusIn) {
            PintaCaixa(caixa, QStringLiteral("E"));
        } else if (event->type() == QEvent::FocusOut && SaidaDoUsuario(event)) {
            const bool formatado = edit && Formatado(edit);
            // The colour on leaving depends on the kind of edit. Amounts go through SaiDoValor;
            // these four codes keep the entry colour until DescricoesF2 accepts them; the rest are
            // repainted at once. Leaving Edt_Aliq, for example, turns it to "S" only after a good
            // check, whereas Edt_Unidade is checked too but its colour does not wait for the
            // result.
            const bool conferido = edit == Edt_SGrupo || edit == Edt_Aliq || edit == Edt_classificacao || edit == Edt_CfOp;
            if (formatado)
                SaiDoValor(edit);
            else if (!conferido)
                PintaCaixa(caixa, QStringLiteral("S"));
            // Leaving the tax situation or the registration formats the IPI percentage.
            if (edit == Edt_SitTributaria || edit == Edt_Ministerio)
                FormataValorPreco(Edt_Ipi, 2, ValorVazio::Vazio);
            // Without the conferindo_ test, a refusal that moves the focus would send a new
            // FocusOut here and start the same check again from inside itself.
            if (!conferindo_ && (conferido || edit == Edt_Unidade || edit == Edt_CdFrn)) {
                // A refused code takes the focus back: the edit keeps its entry colour.
                if (DescricoesF2() && conferido)
                    PintaCaixa(caixa, QStringLiteral("S"));
            }
        }
    }
    // Enter leaves the fiscal classification where it is.
    const TeclasTela movimento{[this, watched] {
                                   if (watched != Edt_classificacao)
                                       focusNextChild();
                               },
                               [this] { focusPreviousChild(); }};
    // True means the key has been dealt with, and returning it stops Qt from handing the same key
    // to the edit as well.
    if (TeclaPrecos(this, watched, event, movimento, Edt_classificacao))
        return true;
    return QDialog::eventFilter(watched, event);
}

// ------------------------------------------------------------------ lookups

QList<BuscaPreco> TFrm_DetalhesRef::BuscasPrecos() const
{
    const TDmQuiroval& dm = *DmQuiroval;
    using R = BuscaPreco::Rotulo;
    // Each entry ties a button to its edit, its description label, the shared query with its SQL,
    // the two columns shown and the texts of the search. The function in most entries creates the
    // registration window for a missing code and stores it in that window's global. The rate entry
    // has an empty function and no inclusion title, so it offers no registration.
    return {
        {BtnGrupo, Edt_Grupo, LblDescGrupo, dm.Qr_Grupos, "select * from grupo ", "Grupo", "", " order by CdGrupo",
         {{"cdgrupo", "Código"}, {"DescrGrupo", "Descrição", 820}}, "cdgrupo", "DescrGrupo", "Grupos", "Pesquisa em grupos", "Grupos",
         [] { return Frm_DetalhesGrp = new TFrm_DetalhesGrp; }, "Inclusão de grupos", R::Mostra},
        {BtnSGrupo, Edt_SGrupo, LblDescSubGrupo, dm.Qr_SGrupos, "select * from Subgrupo ", "SubGrupo", "", " order by CdSGrupo",
         {{"cdSgrupo", "Código"}, {"DescrsGrupo", "Descrição", 820}}, "cdsgrupo", "DescrsGrupo", "Sub Grupos",
         "Pesquisa em subGrupos", "SubGrupos", [] { return Frm_DetalhesSgr = new TFrm_DetalhesSgr; }, "Inclusão de SubGrupos",
         R::Mostra},
        {BtnLinha, Edt_Linha, LblLinha, dm.Qr_Linha, "select * from Linha ", "Linha", "", "",
         {{"cdLinha", "Código"}, {"descrLinha", "Coleção", 820}}, "cdLinha", "DescrLinha", "Coleção do produto", "Pesquisa em setor",
         "MensagemRestricao", [] { return Frm_DetalhesLinha = new TFrm_DetalhesLinha; }, "Inclusão de Coleção"},
        {BtnUnidade, Edt_Unidade, LblDescUnd, dm.Qr_Unidade, "select * from unidade ", "unidade", "", "",
         {{"CdUnd", "Código"}, {"DescrUnd", "Descrição", 820}}, "CdUnd", "DescrUnd", "Unidade de medida", "Pesquisa em unidades",
         "Unidades", [] { return Frm_DetalhesUnd = new TFrm_DetalhesUnd; }, "Inclusão de unidades", R::Mostra},
        BuscaFornecedor(),
        {BtnProduto, Edt_Aliq, LblAliq, dm.Qr_Aliquota, "select * from ALIQUOTA", "ALIQUOTA", "", " order by codigo",
         {{"Codigo", "Codigo"}, {"Percentual", "Alíquota Icms <PDV Fiscal>", 820}}, "Codigo", "Percentual", "ALIQUOTAS",
         "Pesquisa em aliquota", "", {}, ""},
        {BtnClas, Edt_classificacao, LblClassificacao, dm.Qr_Clasfisc, "select * from ClasFisc ", "clasfisc", "", " order by Codigo",
         {{"codigo", "Código"}, {"Descrclas", "Descrição", 815}}, "codigo", "Descrclas", "Classificação fiscal",
         "Pesquisa em classificação", "ClassificacaoFiscal", [] { return Frm_DetalhesClas = new TFrm_DetalhesClas; },
         "Inclusão de classificação", R::Mostra},
        // Only the operations of kind "4" are listed; the column search looks at every one.
        {.botao = BitBtn2, .edit = Edt_CfOp, .rotulo = LblOperacao, .declarada = [] {
             // Starts from the common CFOP search for outgoing operations and empties its
             // condition and ordering; the other settings are kept as they come.
             BuscaTelaCampo b = BuscaCfop(CfopsBusca::Saidas);
             b.condicao.clear();
             b.ordem.clear();
             return b;
         }},
};
}

// ------------------------------------------------------------------ save and exit

QString TFrm_DetalhesRef::TipoProdutoEscolhido() const
{
    // Position in this table equals position in RgTipoProduto: "Matéria prima" is option 3 and
    // gives tipoproduto::MateriaPrima. With nothing chosen the index falls outside 0 to 4 and the
    // result is an empty text. The bound 5 must follow the table's length.
    static const char* const tipos[] = {tipoproduto::Venda, tipoproduto::Servico, tipoproduto::AtivoFixo, tipoproduto::MateriaPrima,
                                        tipoproduto::Consumo};
    const int item = RgTipoProduto.ItemIndex();
    return item >= 0 && item < 5 ? QString::fromLatin1(tipos[item]) : QString();
}

QString TFrm_DetalhesRef::SimNao(const GrupoOpcoesMrc& grupo)
{
    // Anything but the first option gives "N", a group with no choice included, so the column
    // receives one of the two letters in every case.
    return grupo.ItemIndex() == 0 ? QStringLiteral("S") : QStringLiteral("N");
}

QString TFrm_DetalhesRef::ProdutoFinal() const
{
    return RgMateriaPrima.caixa->isVisibleTo(const_cast<TFrm_DetalhesRef*>(this)) ? SimNao(RgMateriaPrima) : QStringLiteral("N");
}

void TFrm_DetalhesRef::FalhaCampo(QWidget* tab, QWidget* controle, const QString& mensagem)
{
    // The message comes first; then the page is brought forward before the focus is set, because a
    // control on a hidden page cannot take the keyboard.
    AvisoUsuario(mensagem, QStringLiteral("OK"), QStringLiteral("I"));
    if (tab)
        PageControle->setCurrentWidget(tab);
    controle->setFocus();
}

bool TFrm_DetalhesRef::PodeGravar()
{
    // A box counts as filled unless it is blank or reads exactly "0,00". An IPI of "5,00" with a
    // value of "0,00" passes; "5,00" with "1,50" is refused, since the tax is either a percentage
    // or an amount.
    const auto preenchido = [](const QLineEdit* e) {
        const QString t = e->text().trimmed();
        return !t.isEmpty() && t != QLatin1String("0,00");
    };
    if (preenchido(Edt_Ipi) && preenchido(Edt_ValorIpi)) {
        FalhaCampo(TsImpostos, Edt_Ipi,
                   QString::fromUtf8("Inválida dupla tributação de IPI. Favor optar por uma única condição de Percentual ou Valor."));
        return false;
    }
    // The code check has already moved the focus to the refused code, so nothing more is shown
    // here that could draw the clerk away from it.
    if (!DescricoesF2())
        return false;
    if (Edt_Desc->text().trimmed().isEmpty()) {
        PageControle->setCurrentWidget(TsProduto);
        AvisoUsuario(QString::fromUtf8("Por favor, informe a descrição do produto."), QStringLiteral("OK"), QStringLiteral("I"));
        Edt_Desc->setFocus();
        return false;
    }
    // What the database would refuse half-way, told before anything is written.
    if (Edt_Aliq->text().size() > 2) {
        FalhaCampo(TsProduto, Edt_Aliq, QString::fromUtf8("O código da aliquota tem no máximo 2 caracteres."));
        return false;
    }
    const std::pair<QComboBox*, const char*> combos[] = {
        {CbxTipoSubst, "Tipo de substituição"}, {CbxOrigemMerc, "Origem da mercadoria"},
        {CbxEspecie, "Código da situação tributária"}, {CbxCofins, "Espécie de Cofins"}, {CbxPis, "Espécie de Pis"},
        {cbXmodicms, "Modalidade do ICMS"}, {CbxTribIpi, "Tributação de IPI"}, {CbxClasIpi, "Classificação de IPI"}};
    // An index below zero means no choice, which also happens when a stored code is not in the
    // combo's list. The clerk is led to the first such combo.
    for (const auto& [combo, nome] : combos)
        if (combo->currentIndex() < 0) {
            FalhaCampo(TsImpostos, combo, QString::fromUtf8("Escolha uma opção em %1.").arg(QString::fromUtf8(nome)));
            return false;
        }
    // The one text rule of the forms that save their own statements.
    return TextosGravaveis(this) && TextosGravaveis(Frm_fichaMrc);
}

void TFrm_DetalhesRef::Btn_SalvarClick()
{
    // The message boxes and modal windows opened during a save run their own event loops, in which
    // the button could be clicked again. The flag drops that second click, and the rollback object
    // clears it on every way out.
    if (salvando_)
        return;
    const QScopedValueRollback<bool> guarda(salvando_, true);
    TFrm_principal& p = *Frm_principal;
    // The kind of product must be known before anything is validated, so the chooser comes back
    // until one is set; closing it without a choice just opens it again.
    while (p.TipoProduto.isEmpty()) {
        auto* escolha = Frm_TipoProduto = new TFrm_TipoProduto;
        ui::modal(escolha);
    }
    if (!PodeGravar())
        return;
    // Copied now because ModoEdicao is changed further down, while the error paths and the final
    // steps still need to know how this save began.
    const bool inclusao = Inclusao();
    try {
        if (inclusao) {
            // Only a row stored under the box's text (empty here) is found.
            Query existe(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval);
            existe.setSql(QStringLiteral("select CDREF from REFERENCIA where CDREF = :CDREF"));
            existe.setParam(QStringLiteral("CDREF"), Edt_codigo->text());
            existe.open();
            if (!existe.eof()) {
                QApplication::beep();
                ui::message(QCoreApplication::applicationName(), QString::fromUtf8("O código da referência já foi cadastrada."));
                return;
            }
        }
        // The order is fixed: for a new reference GravaReferencia draws the number and puts it in
        // Edt_codigo, and GravaImposto takes its key from there.
        GravaReferencia();
        GravaImposto();
    } catch (const std::exception& e) {
        // Nothing of this save stays, the advance of the counter included; nor its number.
        if (inclusao)
            Edt_codigo->clear();
        // The transaction is cancelled before the error is reported, so the counter row and the
        // written rows are not held while the clerk reads a message.
        p.CancelaEVoltaBanco();
        TrataErro(e);
        return;
    }
    // The reference is committed before the choosers: the counter row is free for every other
    // workstation while the clerk picks colours and sizes.
    if (!p.GravaBanco()) {
        // The commit failed, so the number in the box belongs to no stored reference. Emptying it
        // returns the form to the state of an inclusion, ready for another try.
        if (inclusao)
            Edt_codigo->clear();
        return;
    }
    // The reference now exists, so whatever asks Inclusao() from here on must treat it as an
    // alteration.
    if (inclusao)
        p.ModoEdicao = QStringLiteral("A");
    lido_.Limpa();
    // Receives the form itself and works from its contents, so it has to run before Fecha;
    // PosicionaLista likewise still reads the code from Edt_codigo.
    GeraProdutosDaReferencia(*this);
    PosicionaLista(true);
    Fecha();
}

ColunasReferencia TFrm_DetalhesRef::ValoresReferencia() const
{
    // The second argument of ReferenciaValor decides what an empty box stores. Cost, weights,
    // index and commission become zero, while the sale percentage and the discount become NULL. An
    // unreadable number throws, so building this list can end the save.
    const QVariant nulo;
    const QVariant zero = QVariant::fromValue(Decimal());
    const auto texto = [](const QLineEdit* e) { return QVariant(e->text()); };
    const QString fornecedor = Edt_CdFrn->text().trimmed();
    ColunasReferencia valores = {
        {QStringLiteral("DESCRREF"), texto(Edt_Desc)},
        {QStringLiteral("CDFRN"), fornecedor.isEmpty() ? nulo : ReferenciaValor(fornecedor, nulo)},
        {QStringLiteral("CDMRCFRN"), texto(Edt_Ref)},
        {QStringLiteral("CDGRUPO"), texto(Edt_Grupo)},
        {QStringLiteral("CDSGRUP"), texto(Edt_SGrupo)},
        {QStringLiteral("CDLINHA"), texto(Edt_Linha)},
        {QStringLiteral("CDUND"), texto(Edt_Unidade)},
        {QStringLiteral("CDALIQUOTA"), texto(Edt_Aliq)},
        {QStringLiteral("CDMRCREDUZIDO"), texto(Edt_Reduzido)},
        {QStringLiteral("CDMRC1"), texto(Edt_Transf)},
        {QStringLiteral("INDICE"), ReferenciaValor(Edt_indice, zero)},
        {QStringLiteral("CDPLAN"), TiraMascara(Edt_PlanoDeContas->displayText(), QStringLiteral("Plano"))},
        {QStringLiteral("CLASFISC"), texto(Edt_classificacao)},
        {QStringLiteral("SITTRIBUTARIA"), texto(Edt_SitTributaria)},
        {QStringLiteral("CFOP"), texto(Edt_CfOp)},
        {QStringLiteral("MINISTERIO"), texto(Edt_Ministerio)},
        {QStringLiteral("TIPOPRODUTO"), TipoProdutoEscolhido()},
        {QStringLiteral("PRODUTOFINAL"), ProdutoFinal()},
        {QStringLiteral("VENDASN"), SimNao(RgVende)},
        {QStringLiteral("INCIDECUSTO"), SimNao(RgIncideCusto)},
        {QStringLiteral("MAT_CONSIGNADO"), SimNao(RgConsig)},
        {QStringLiteral("CUSTO"), ReferenciaValor(Edt_Custo, zero)},
        {QStringLiteral("CUSTOINT"), Edt_CustoInt->text() == QLatin1String("0,00") ? zero : ReferenciaValor(Edt_CustoInt->text(), zero)},
        {QStringLiteral("PERCVENDA"), ReferenciaValor(Edt_Percentual, nulo)},
        {QStringLiteral("DESCONTO"), ReferenciaValor(Edt_desconto, nulo)},
        {QStringLiteral("COMISSAOPRODVENDA"), ReferenciaValor(Edt_Comissao, zero)},
        {QStringLiteral("PESOB"), ReferenciaValor(Edt_PesoBruto, zero)},
        {QStringLiteral("PESOLIQ"), ReferenciaValor(Edt_PesoLiq, zero)},
        {QStringLiteral("VALORIPI"), ReferenciaValor(Edt_ValorIpi, zero)},
        {QStringLiteral("IPICOMPRA"), ReferenciaValor(Edt_PercIpi, zero)},
        {QStringLiteral("OBS"), Frm_fichaMrc ? Frm_fichaMrc->MemObs->toPlainText() : QString()},
        {QStringLiteral("USUARIO"), Frm_principal->UsuarioAtual()},
        {QStringLiteral("DATAUA"), QDate::currentDate()},
    };
    // Price i of the array goes to column PRVENDA(i+1), fifteen in all. The first two store zero
    // when empty and the others NULL: with i = 2, an empty box leaves PRVENDA3 without a value.
    for (int i = 0; i < 15; ++i)
        valores.append({QStringLiteral("PRVENDA%1").arg(i + 1), ReferenciaValor(Edt_Preco[size_t(i)], i < 2 ? zero : nulo)});
    // Named in every save and never given a value: a reference does not keep them.
    for (const char* c : {"MARCA", "MODELO", "PRCD", "CUSTOMED", "FRETE", "OUTDESP", "COMISSAO", "DATACST", "CDSET", "PESO", "GRUPO"})
        valores.append({QString::fromLatin1(c), nulo});
    return valores;
}

ColunasReferencia TFrm_DetalhesRef::ValoresImposto() const
{
    const QVariant nulo;
    // Here every empty number is stored as NULL, unlike several amounts of the reference. The two
    // check boxes store "S" or an empty text, not "N", and colour and size are set to NULL on
    // updates as well as on inserts, because this one list serves both.
    return {
        {QStringLiteral("ICMS"), ReferenciaValor(Edt_Icms, nulo)},
        {QStringLiteral("ICMSVENDA"), ReferenciaValor(Edt_IcmsVenda, nulo)},
        {QStringLiteral("ICMSSUBSTITUICAO"), ReferenciaValor(Edt_IcmsSubstituicao, nulo)},
        {QStringLiteral("VLRICMSST"), ReferenciaValor(Edt_VlrIcmsSt, nulo)},
        {QStringLiteral("CUSTOSUBST"), ReferenciaValor(Edt_CustoSubst, nulo)},
        {QStringLiteral("IPI"), ReferenciaValor(Edt_Ipi, nulo)},
        {QStringLiteral("TIPOSUBST"), CodigoComboImposto(CbxTipoSubst)},
        {QStringLiteral("ORIGMERC"), CodigoComboImposto(CbxOrigemMerc)},
        {QStringLiteral("ESPECIETRIB"), CodigoComboImposto(CbxEspecie)},
        {QStringLiteral("ESPECIECOFINS"), CodigoComboImposto(CbxCofins)},
        {QStringLiteral("TIPOPIS"), CodigoComboImposto(CbxPis)},
        {QStringLiteral("ICMSMOD"), CodigoComboImposto(cbXmodicms)},
        {QStringLiteral("TRIBIPI"), CodigoComboImposto(CbxTribIpi)},
        {QStringLiteral("CLASSIPI"), CodigoComboImposto(CbxClasIpi)},
        {QStringLiteral("CONFINS"), ChkConfins->isChecked() ? QStringLiteral("S") : QString()},
        {QStringLiteral("PIS"), ChkPis->isChecked() ? QStringLiteral("S") : QString()},
        {QStringLiteral("NCM"), Edt_Ncm->text()},
        {QStringLiteral("CODBARRAS"), Edt_CodBarras->text()},
        {QStringLiteral("CDCOR"), nulo},
        {QStringLiteral("CDTAM"), nulo},
    };
}

// Runs an insert or update whose parameters carry the names of the columns. `valores` supplies the
// written columns and `outros` the key: CDREF for an insert, OLD_CDREF for the WHERE of an update.
// It does not commit; the caller owns the transaction.
void GravaColunasReferencia(Transaction& transacao, const QString& sql, const ColunasReferencia& valores, const QVariantMap& outros)
{
    Query q(transacao.database(), transacao);
    q.setSql(sql);
    for (const auto& v : valores)
        q.setParam(v.first, v.second);
    for (auto i = outros.cbegin(); i != outros.cend(); ++i)
        q.setParam(i.key(), i.value());
    q.execSql();
    // An update that matches no row raises no database error. Treating zero rows as a deleted
    // record stops the save from reporting success with nothing written.
    if (q.rowsAffected() == 0)
        throw ErroDeEntrada(RegistroLido::MensagemExcluido());
}

QStringList ColunasReferenciaDe(const ColunasReferencia& valores)
{
    // Keeps the order of the list. The same names go into the SQL text and into the comparison
    // with the row as read, so a column added to the values is written and checked without further
    // changes.
    QStringList colunas;
    for (const auto& v : valores)
        colunas << v.first;
    return colunas;
}

void TFrm_DetalhesRef::GravaReferencia()
{
    Transaction& t = DmQuiroval->IBTransactionQuiroval;
    const bool inclusao = Inclusao();
    // The counter advances inside the same transaction as the rows, so a rollback gives the number
    // back. The values are read after this, and a bad number in the form can still throw; the
    // catch in Btn_SalvarClick undoes the advance and empties the box.
    if (inclusao)
        Edt_codigo->setText(QString::number(AvancaContador(t, QStringLiteral("SEQREF"))));
    const QString codigo = Edt_codigo->text();
    ColunasReferencia valores = ValoresReferencia();
    if (inclusao) {
        // The registration date is written on insert alone, so an alteration leaves the original
        // date in place.
        valores.append({QStringLiteral("DATACAD"), QDate::currentDate()});
        GravaColunasReferencia(t, insertStatement(QStringLiteral("REFERENCIA"), QStringList{QStringLiteral("CDREF")} + ColunasReferenciaDe(valores)),
                               valores, {{QStringLiteral("CDREF"), codigo}});
        return;
    }
    // Only over the reference as shown: one deleted or changed elsewhere is refused.
    lido_.Confere(t, ColunasReferenciaDe(valores));
    // The generated WHERE takes the key from a parameter named OLD_CDREF. CDREF itself is not
    // among the written columns, so an alteration cannot renumber a reference.
    GravaColunasReferencia(t, updateStatement(QStringLiteral("REFERENCIA"), ColunasReferenciaDe(valores), {QStringLiteral("CDREF")}), valores,
                           {{QStringLiteral("OLD_CDREF"), codigo}});
}

void TFrm_DetalhesRef::GravaImposto()
{
    Transaction& t = DmQuiroval->IBTransactionQuiroval;
    const QString codigo = Edt_codigo->text();
    Query existe(DmQuiroval->DbQuiroval, t);
    existe.setSql(QStringLiteral("select CDREF from IMPOSTOREF where CDREF = :CDREF"));
    existe.setParam(QStringLiteral("CDREF"), codigo);
    existe.open();
    // Looks for the tax row in the database at this moment instead of relying on the load, because
    // a reference may have been stored without one.
    const bool novo = existe.eof();
    existe.close();
    const ColunasReferencia valores = ValoresImposto();
    // An alteration writes only over the tax row as it was shown: changed, deleted or written
    // elsewhere since, nothing of the save stays (the reference's own row was checked the same way).
    if (lido_.Guardado()) {
        // In an alteration, a row read at load time is compared with the database. If none existed
        // then but one does now, someone else wrote it and the save is refused; if there is still
        // none, it is inserted below. An inclusion skips this, so a tax row already stored under
        // the new code is simply updated.
        if (impostoLido_.Guardado())
            impostoLido_.Confere(t, ColunasReferenciaDe(valores));
        else if (!novo)
            throw ErroDeEntrada(RegistroLido::MensagemAlterado());
    }
    if (novo)
        GravaColunasReferencia(t, insertStatement(QStringLiteral("IMPOSTOREF"), QStringList{QStringLiteral("CDREF")} + ColunasReferenciaDe(valores)),
                               valores, {{QStringLiteral("CDREF"), codigo}});
    else
        GravaColunasReferencia(t, updateStatement(QStringLiteral("IMPOSTOREF"), ColunasReferenciaDe(valores), {QStringLiteral("CDREF")}), valores,
                               {{QStringLiteral("OLD_CDREF"), codigo}});
}

// Puts the shared list on this form's reference. After a save `reabre` is true: the query is
// closed and given back its original statement, so that reopening shows the new data. On leaving
// without saving, an open list is only repositioned. Errors stay inside protegido, so a problem
// with the list does not undo or block what was already saved.
void TFrm_DetalhesRef::PosicionaLista(bool reabre)
{
    protegido([&] {
        Query& lista = *DmQuiroval->Qr_Refer;
        if (reabre) {
            lista.close();
            if (!sqlReferOriginal_.isEmpty())
                lista.setSql(sqlReferOriginal_);
        }
        // A list that was not given a statement cannot be opened, so there is nothing to position.
        if (lista.sqlText().trimmed().isEmpty())
            return;
        if (!lista.active())
            lista.open();
        // A reference of another kind is not listed: the list stays where it was.
        lista.locate(QStringLiteral("CDREF"), Edt_codigo->text());
    });
}

void TFrm_DetalhesRef::Btn_SairClick()
{
    // Anything but a yes keeps the window open. After a yes the typed changes are dropped without
    // a further question.
    if (!AvisoUsuario(QStringLiteral("Deseja sair ?"), QStringLiteral("SN"), QStringLiteral("P")))
        return;
    PosicionaLista(false);
    Fecha();
}

void TFrm_DetalhesRef::AoFechar()
{
    protegido([] {
        // These lookup queries belong to the shared data module, not to the form, and would stay
        // open after it is gone. Qr_Refer is left out on purpose: it is the list the clerk returns
        // to.
        for (Query* q : {DmQuiroval->Qr_Grupos, DmQuiroval->Qr_SGrupos, DmQuiroval->Qr_Unidade, DmQuiroval->Qr_Fornec,
                         DmQuiroval->Qr_Clasfisc, DmQuiroval->Qr_Setor, DmQuiroval->Qr_PlanoDeContas, DmQuiroval->Qr_Aliquota})
            q->close();
    });
}
