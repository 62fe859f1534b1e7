/*
 * Holds what the sales-return editors share: building the widgets, checking the typed codes,
 * editing items in memory, saving and leaving. An editor calls the Cria helpers in its own order
 * and ends with Conclui, which uses the carrier, CFOP, discount and bottom-bar widgets, so all of
 * these must exist by then. Item and discount edits stay in ClientDataSet and ClientDataSetTit
 * until GravaDocumento passes both, with the header, to the posting rule. Field exits arrive
 * through eventFilter and SaidaDoCampo, and a confirmed exit ends in AoFechar, which undoes what
 * the shared transaction still holds.
 */
#include "returns/EditorDevolucaoVenda.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/FiltroCampoEntrada.h"
#include "core/GravacaoBanco.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/MontaTela.h"
#include "core/TelaPar.h"
#include "core/UnitUtil.h"
#include "core/UntFrameBotoesDeBaixo.h"
#include "core/senha.h"
#include "db/Field.h"
#include "db/MemTable.h"
#include "finance/RegrasFinanceiras.h"
#include "platform/Dialogs.h"
#include "returns/ItemDevolucaoVenda.h"
#include "returns/TabelasDevolucaoVenda.h"
#include "sales/Unt_DetalhesCabVendas.h"

#include <QCheckBox>
#include <QDate>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QScopedValueRollback>
#include <QTableView>

TEditorDevolucaoVenda::TEditorDevolucaoVenda(QWidget* parent) : TDialogoComSaida(parent)
{
    new TGuardaJanela(this);
}

// The number is read back from the label: "125" gives 125, while empty text gives 0, which the
// exit handler takes as a return with nothing stored.
int TEditorDevolucaoVenda::NumeroDevolucao() const
{
    return LblBoleto->text().trimmed().toInt();
}

QString TEditorDevolucaoVenda::Loja() const
{
    // Without a main window the store code is empty rather than a crash, and the save and the key
    // lookup then receive that empty code.
    return Frm_principal ? Frm_principal->CodigoEmpresa() : QString();
}

QList<ItemDevolucaoVenda> TEditorDevolucaoVenda::Itens() const
{
    return ItensDaTabelaDevolucao(*ClientDataSet);
}

QList<DescontoDevolucaoVenda> TEditorDevolucaoVenda::Descontos() const
{
    return DescontosDaTabelaDevolucao(*ClientDataSetTit);
}

// ------------------------------------------------------------------ building the window

QLineEdit* TEditorDevolucaoVenda::EditCabecalho(QWidget* pai, const char* nome, int tamanho, bool maiusculas)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setMaxLength(tamanho);
    if (maiusculas)
        ForcaMaiusculas(e);
    return e;
}

void TEditorDevolucaoVenda::CriaNumero(QWidget* corpo, TGradeTela& g)
{
    LblBoleto = CriaRotuloTela(corpo, "LblBoleto", 90);
    g.campo(QStringLiteral("Nº Devolução"), LblBoleto);
}

QHBoxLayout* TEditorDevolucaoVenda::CriaGrupoDaData(QWidget* corpo)
{
    GpCompra = new QGroupBox(corpo);
    GpCompra->setObjectName(QStringLiteral("GpCompra"));
    auto* linha = new QHBoxLayout(GpCompra);
    linha->setContentsMargins(4, 2, 4, 2);
    Dtp_Devolucao = new QDateEdit(GpCompra);
    Dtp_Devolucao->setObjectName(QStringLiteral("Dtp_Devolucao"));
    Dtp_Devolucao->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    Dtp_Devolucao->setCalendarPopup(true);
    Dtp_Devolucao->setDate(QDate::currentDate());
    return linha;
}

void TEditorDevolucaoVenda::PoeNaLinha(QHBoxLayout* linha, std::initializer_list<std::pair<const char*, QWidget*>> campos)
{
    // GpCompra must already exist, so CriaGrupoDaData comes first. The captions are narrow strings
    // and go through fromUtf8 so that accented letters survive.
    for (auto [rotulo, w] : campos) {
        linha->addWidget(new QLabel(QString::fromUtf8(rotulo), GpCompra));
        linha->addWidget(w);
    }
}

void TEditorDevolucaoVenda::CriaFrete(QWidget* corpo, TGradeTela& g)
{
    RgFretePorConta = new TRadioGroup(QStringLiteral("Frete por Conta"),
                                      {QStringLiteral("Emitente"), QStringLiteral("Destinatário")}, corpo);
    RgFretePorConta->setObjectName(QStringLiteral("RgFretePorConta"));
    // Index 0 is "Emitente", which the field table in DeclaraCabecalhoDevolucao stores as "0"; a
    // new return therefore starts with the issuer paying.
    RgFretePorConta->setItemIndex(0);
    g.sozinho(RgFretePorConta);
}

void TEditorDevolucaoVenda::CriaCfop(QWidget* corpo, TGradeTela& g)
{
    Edt_CfOp1 = EditCabecalho(corpo, "Edt_CfOp1", 8);
    BitBtn2 = CriaBotaoTela(corpo, "BitBtn2", QStringLiteral("..."));
    LblOperacao = CriaRotuloTela(corpo, "LblOperacao", 200);
    g.codigo(QStringLiteral("CFOP"), Edt_CfOp1, BitBtn2, LblOperacao);
}

void TEditorDevolucaoVenda::CriaTransportador(QWidget* corpo, TGradeTela& g, int vao)
{
    // Upper-casing is switched off because the next line limits the field to digits.
    Edt_Transportador = EditCabecalho(corpo, "Edt_Transportador", kDigitosCodigoFornecedor, false);
    AceitaSoNumeros(Edt_Transportador);
    BtnTransp = CriaBotaoTela(corpo, "BtnTransp", QStringLiteral("..."));
    LblNome = CriaRotuloTela(corpo, "LblNome", 200);
    g.codigo(QStringLiteral("Transportador"), Edt_Transportador, BtnTransp, LblNome, vao, QStringLiteral("Nome / Razão Social"));
}

// The editor's columns and titles are appended to seven common ones in the same order, so both
// lists must have equal length: two extra columns need two extra titles, giving nine of each. The
// tables are created first because the grid is built over ClientDataSet.
void TEditorDevolucaoVenda::CriaGrade(const QRect& geometria, const QStringList& colunas, const QStringList& titulos, int xTotal,
                                      int yTotal, int yBotoes)
{
    ClientDataSet = CriaItensDevolucaoVenda(this);
    ClientDataSetTit = CriaTitulosDevolucaoVenda(this);
    const QStringList comuns{QStringLiteral("item"), QStringLiteral("CdMrc"), QStringLiteral("cor"), QStringLiteral("DescrMerc"),
                             QStringLiteral("Qtde"), QStringLiteral("PrUnit"), QStringLiteral("Total")};
    const QStringList titulosComuns{QStringLiteral("Item"), QStringLiteral("Cód Produto"), QStringLiteral("Embalagem"),
                                    QStringLiteral("Descrição"), QStringLiteral("Qtde"), QStringLiteral("Preço Unitário"),
                                    QStringLiteral("Total")};
    Dbg_Grid = CriaGradeDevolucaoVenda(this, ClientDataSet, geometria, comuns + colunas, titulosComuns + titulos, Modelo);
    connect(Dbg_Grid, &QTableView::doubleClicked, this, [this] { protegido([this] { AlterarClick(); }); });
    LblTotal = CriaTotalDevolucaoVenda(this, xTotal, yTotal);
    TFrameBotoesDeBaixo1 = new TFrameBotoesDeBaixo(this);
    TFrameBotoesDeBaixo1->setGeometry(4, yBotoes, 785, 64);
}

void TEditorDevolucaoVenda::Liga(QPushButton* b, std::function<void()> acao)
{
    // The action is moved into the lambda because the connection outlives this call; a reference
    // to the parameter would dangle at the first click.
    connect(b, &QPushButton::clicked, this, [acao = std::move(acao)] { protegido([&] { acao(); }); });
}

void TEditorDevolucaoVenda::Conclui(int largura, int altura)
{
    Liga(BtnTransp, [this] { BtnTranspClick(); });
    Liga(BitBtn2, [this] { BitBtn2Click(); });
    Liga(BtnTitulos, [this] { BtnTitulosClick(); });
    // Qt emits toggled for changes made by code too, so loading a header that ticks the box also
    // enables the discounts button.
    connect(ChkDesconta, &QCheckBox::toggled, this, [this] { ChkDescontaClick(); });
    // The handlers are passed as member pointers, and calling one on this still dispatches
    // virtually: the save button reaches the editor's own override although it is pure virtual
    // here.
    auto painel = [this](TBotaoPainel* b, void (TEditorDevolucaoVenda::*acao)()) {
        connect(b, &TBotaoPainel::clicked, this, [this, acao] { protegido([&] { (this->*acao)(); }); });
    };
    painel(TFrameBotoesDeBaixo1->Btn_Incluir, &TEditorDevolucaoVenda::IncluirClick);
    painel(TFrameBotoesDeBaixo1->Btn_Alterar, &TEditorDevolucaoVenda::AlterarClick);
    painel(TFrameBotoesDeBaixo1->Btn_Excluir, &TEditorDevolucaoVenda::ExcluirClick);
    painel(TFrameBotoesDeBaixo1->Btn_Salvar, &TEditorDevolucaoVenda::TFrameBotoesDeBaixo1Btn_SalvarClick);
    painel(TFrameBotoesDeBaixo1->Btn_Sair, &TEditorDevolucaoVenda::TFrameBotoesDeBaixo1Btn_SairClick);

    // Only the line edits that exist at this moment are found, at any depth. One created after
    // Conclui would get no exit check and no key handling from the filter.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->installEventFilter(this);
    Dtp_Devolucao->installEventFilter(this);
    setFixedSize(largura, altura);
}

// ------------------------------------------------------------------ opening, the codes

void TEditorDevolucaoVenda::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog can receive several show events, for instance when hidden and shown again. The flag
    // is set before FormShow, so the loading runs once even if it throws or causes another show
    // event.
    if (mostrado_)
        return;
    mostrado_ = true;
    protegido([&] { FormShow(); });
}

void TEditorDevolucaoVenda::Totaliza()
{
    // The sum is taken afresh from the whole table and the label is not bound to it, so code that
    // changes the items has to call this afterwards.
    LblTotal->setText(FormataCentavos(TotalDevolucaoVenda(Itens())));
}

bool TEditorDevolucaoVenda::TotalBateComTotalTitulos() const
{
    return TotaisDevolucaoBatem(*ClientDataSet, *ClientDataSetTit);
}

bool TEditorDevolucaoVenda::Descricoesf2()
{
    // With no data module there is nothing to look the codes up in, so the check passes.
    if (!DmQuiroval)
        return true;
    // The flag is up while the checks may show messages, and eventFilter passes it on to the field
    // filter. The rollback restores its earlier value on every way out, including an exception or
    // a nested call.
    const QScopedValueRollback<bool> avisando(avisando_, true);
    // The first failure ends the chain: with an unknown carrier neither the CFOP nor the key field
    // is looked up.
    if (!ConfereTransportadorDevolucao(Edt_Transportador, LblNome) || !ConfereCfopDevolucao(Edt_CfOp1, LblOperacao))
        return false;
    return ConfereChave();
}

void TEditorDevolucaoVenda::CfopDoCabecalhoNosItens()
{
    const QString cfop = Edt_CfOp1->text().trimmed();
    MemTable& t = *ClientDataSet;
    // An empty header CFOP leaves the items' own codes as they are; it never blanks them.
    if (cfop.isEmpty() || !t.active() || t.isEmpty())
        return;
    // The loop ends past the last row, so the current position is kept here and restored
    // afterwards; otherwise the user's selected row would be lost.
    const int atual = t.recNo();
    {
        // The inner block ends the disabling of controls before the cursor is moved back.
        const DataSet::ControlsDisabled percurso(t);
        for (t.first(); !t.eof(); t.next()) {
            // Rows that already agree are not edited. With 5202 in the header and items at 5102,
            // 5202 and 5102, only the first and third are posted.
            if (t.fieldByName(QStringLiteral("cfop")).asString().trimmed() == cfop)
                continue;
            t.edit();
            t.fieldByName(QStringLiteral("cfop")) = cfop;
            t.post();
        }
    }
    if (atual >= 0)
        t.moveTo(atual);
}

void TEditorDevolucaoVenda::Dtp_DevolucaoExit()
{
    DataDevolucaoAceita(Dtp_Devolucao);
}

// ------------------------------------------------------------------ lookups, discounts

void TEditorDevolucaoVenda::BtnTranspClick()
{
    BuscaTransportadorDevolucaoVenda(Edt_Transportador, LblNome);
}

void TEditorDevolucaoVenda::BitBtn2Click()
{
    BuscaCfopDevolucaoVenda(Edt_CfOp1, LblOperacao);
    // A code chosen in the lookup is set by the program rather than typed, so the items are
    // updated here without waiting for a field exit. If the choice leaves the text as it was,
    // matching rows are skipped.
    CfopDoCabecalhoNosItens();
}

void TEditorDevolucaoVenda::ChkDescontaClick()
{
    BtnTitulos->setEnabled(ChkDesconta->isChecked());
}

void TEditorDevolucaoVenda::BtnTitulosClick()
{
    AbreTitulosDevolucaoVenda(this, LblTotal, ChkDesconta);
}

// ------------------------------------------------------------------ items

void TEditorDevolucaoVenda::AbreItem(bool inclusao)
{
    // The guarded pointer turns null if the dialog is destroyed while its modal loop runs, and
    // deleting null does nothing; a plain pointer could be deleted twice.
    QPointer<TItemDevolucaoVenda> d(NovoItem());
    d->Prepara(*ClientDataSet, inclusao);
    ui::modal(d.data());
    delete d.data();
    // How the dialog was closed is not consulted: the total and the ItensMudaram hook run after a
    // cancel as well, so an override must tolerate unchanged items.
    Totaliza();
    ItensMudaram();
}

void TEditorDevolucaoVenda::IncluirClick()
{
    AbreItem(true);
}

void TEditorDevolucaoVenda::AlterarClick()
{
    // The button and the grid's double click both arrive here, so this one test keeps the dialog
    // from opening with no current row.
    if (ClientDataSet->isEmpty()) {
        AvisoUsuario(QStringLiteral("Arquivo vazio."), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    AbreItem(false);
}

void TEditorDevolucaoVenda::ExcluirClick()
{
    if (ExcluiItensSelecionadosDevolucao(Dbg_Grid, *ClientDataSet))
        Totaliza();
    // The hook runs even when nothing was removed, unlike the total.
    ItensMudaram();
}

// ------------------------------------------------------------------ save

void TEditorDevolucaoVenda::DeclaraCabecalhoDevolucao(QList<CampoTela> campos)
{
    // The first lambda puts a loaded value on the screen and the second reads it for saving. The
    // list is a by-value copy, so the caller's own is not extended.
    campos << CampoProprioTela(
        Dtp_Devolucao, "DTDEVOL", [this](const QVariant& v) { Dtp_Devolucao->setDate(dbvalue::toDate(v)); },
        [this]() -> QVariant { return Dtp_Devolucao->date(); });
    // "Emitente", "Destinatário": a stored code of neither shows the addressee.
    campos << CampoEscolhaTela(RgFretePorConta, "CONTAFRETE", {QStringLiteral("0"), QStringLiteral("1")}, 1);
    campos << CampoTela{Edt_CfOp1, "CFOP", FormaCampo::Aparado};
    campos << CampoTela{Edt_Transportador, "CDTRANSPORTADOR", FormaCampo::Aparado};
    // Only "D", after trimming, ticks the box. Anything else shows it clear, and a clear box is
    // saved as empty text.
    campos << CampoProprioTela(
        ChkDesconta, "TIPOCRED", [this](const QVariant& v) { ChkDesconta->setChecked(dbvalue::toString(v).trimmed() == QLatin1String("D")); },
        [this]() -> QVariant { return ChkDesconta->isChecked() ? QStringLiteral("D") : QStringLiteral(""); });
    // Of the two key columns, ValorDaChave answers CDLOJA with the current store and leaves
    // NBOLETO to the base class.
    DeclaraCabecalho(this, QStringLiteral("CABDEVVENDAS"), {QStringLiteral("CDLOJA"), QStringLiteral("NBOLETO")}, campos);
}

bool TEditorDevolucaoVenda::ConfirmaGravacao()
{
    return ConfirmaGravacaoDevolucao(ChkDesconta->isChecked(), *ClientDataSet, *ClientDataSetTit);
}

// Runs inside the caller's transaction and does not commit. A header that was not loaded goes out
// as number 0, whatever the label shows, and the number returned by the rule reaches the label
// through AposGravar.
QVariant TEditorDevolucaoVenda::GravaDocumento(Transaction& tr)
{
    CabecalhoDevolucaoVenda c;
    c.lido = CabecalhoLido();
    c.numero = c.lido ? NumeroDevolucao() : 0;
    c.loja = Loja();
    c.colunas = ValoresCabecalho();
    c.usuario = Frm_principal ? Frm_principal->UsuarioAtual() : QString();
    c.variasNotas = PostaVariasNotas();
    return GravaDevolucaoVenda(tr, c, Itens(), Descontos());
}

void TEditorDevolucaoVenda::AposGravar(const QVariant& numero)
{
    // From here on NumeroDevolucao is above 0, so the exit check for a return without items
    // applies to the one just saved.
    LblBoleto->setText(QString::number(numero.toInt()));
}

// ------------------------------------------------------------------ leaving, keys

void TEditorDevolucaoVenda::TFrameBotoesDeBaixo1Btn_SairClick()
{
    const int numero = NumeroDevolucao();
    // The items are counted in the database, not in ClientDataSet. Rows typed but not saved do not
    // count, so a stored return whose only items are on screen is still offered for removal.
    if (numero > 0 && DmQuiroval && ItensDaDevolucaoVenda(DmQuiroval->IBTransactionQuiroval, Loja(), numero).isEmpty()) {
        if (!AvisoUsuario(QStringLiteral("A devolução está sem produtos. Se sair este boleto será excluido. Confirma ? "),
                          QStringLiteral("SN"), QStringLiteral("P")))
            return;
        Transaction& tr = DmQuiroval->IBTransactionQuiroval;
        try {
            RemoveDevolucaoVendaSemItens(tr, Loja(), numero);
        } catch (const std::exception& erro) {
            // A failed removal is rolled back and the window stays open, as it does when the
            // commit below fails; the list is refreshed and the window closed only after a
            // successful commit.
            DesfazTransacao(tr, erro);
            return;
        }
        if (!GravaTransacao(tr))
            return;
        ReabreListaDevolucao(ListaDocumento(), 0);
        Fecha();
        return;
    }
    // What the tables hold unsaved is left unsaved: the header never says what its rows do not.
    if (!AvisoUsuario(QStringLiteral("Deseja sair ? "), QStringLiteral("SN"), QStringLiteral("P")))
        return;
    Fecha();
}

void TEditorDevolucaoVenda::AoFechar()
{
    // Lookups and the item check use this shared transaction, so it is ended here rather than left
    // open for the next window.
    if (DmQuiroval)
        DesfazTransacao(DmQuiroval->IBTransactionQuiroval);
}

void TEditorDevolucaoVenda::keyPressEvent(QKeyEvent* event)
{
    // A key handled here must not reach QDialog, which would press the default button on Enter or
    // reject on Escape.
    if (TeclaDeEntrada(focusWidget(), event, {[this] { focusNextChild(); }, {}, {}, [this] { reject(); }}))
        return;
    QDialog::keyPressEvent(event);
}

void TEditorDevolucaoVenda::SaidaDoCampo(QObject* campo)
{
    if (campo == Dtp_Devolucao)
        Dtp_DevolucaoExit();
    else if (campo == Edt_CfOp1) {
        // The items take the CFOP only after the carrier, CFOP and key checks have all passed, so
        // an unknown code is not copied into the rows.
        if (Descricoesf2())
            CfopDoCabecalhoNosItens();
    } else if (campo == Edt_Transportador)
        Descricoesf2();
}

bool TEditorDevolucaoVenda::eventFilter(QObject* watched, QEvent* event)
{
    // The exit hook is a virtual call, so an editor that overrides SaidaDoCampo for its own fields
    // has to forward the date, CFOP and carrier to this class.
    if (FiltraCampoDeEntrada(watched, event, {[this] { focusNextChild(); }, {}, {}, {}}, avisando_, saindo_, CorDeEdicaoVenda,
                             [&] { SaidaDoCampo(watched); }))
        return true;
    return QDialog::eventFilter(watched, event);
}

// The return's key beside its number: the store.
QVariant TEditorDevolucaoVenda::ValorDaChave(const QString& coluna, const QVariant& documento) const
{
    if (coluna == QLatin1String("CDLOJA"))
        return Loja();
    return EditorDocumento::ValorDaChave(coluna, documento);
}
