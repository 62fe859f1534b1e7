/*
 * Runs the dialog in which a purchase quote is created or altered: header fields, twelve payment
 * terms and a grid of product lines. The lines live in an in-memory table from loading until
 * saving; the product dialog is opened for including and altering them, and nothing reaches the
 * database before the save writes header and lines together in one transaction. The window title
 * and NumeroGravado decide, when the dialog is first shown, whether a stored quote is loaded. The
 * enabled state of the Salvar button doubles as the mark of unsaved changes. Key presses from the
 * fields and the grid all come through eventFilter.
 */
#include "purchases/Unt_CabOrcCompras.h"

#include "core/ConcluiEdicao.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/GravacaoBanco.h"
#include "core/LinhasDoDocumento.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/MontaTela.h"
#include "core/UnitUtil.h"
#include "core/UntFrameBotoesDeBaixo.h"
#include "core/senha.h"
#include "db/DataSetModel.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/MemTable.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"
#include "purchases/BuscasCompras.h"
#include "purchases/OrcamentosCompra.h"
#include "purchases/TeclasCabecalhoCompra.h"
#include "purchases/Unt_DetalhesMercOrcCompras.h"

#include <QApplication>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TFrm_CabOrcCompras* Frm_CabOrcCompras = nullptr;

namespace {

// The save, the load and the deletion of a quote all use this one transaction. DmQuiroval must
// exist by then, as it is dereferenced without a test.
Transaction& TransacaoCabOrcCompras()
{
    return DmQuiroval->IBTransactionQuiroval;
}

void AvisoCabOrcCompras(const QString& texto)
{
    AvisoUsuario(texto, QStringLiteral("OK"), QStringLiteral("I"));
}

} // namespace

// Builds the controls and their connections but loads nothing: the mode depends on the window
// title and NumeroGravado, which are read only at the first show.
TFrm_CabOrcCompras::TFrm_CabOrcCompras(QWidget* parent) : TDialogoComSaida(parent)
{
    setObjectName(QStringLiteral("Frm_CabOrcCompras"));
    setGeometry(105, 113, 922, 613);
    new TGuardaJanela(this);
    auto* raiz = new QVBoxLayout(this);
    auto* cabecalho = new QWidget(this);
    raiz->addWidget(cabecalho);
    TGradeTela g(cabecalho, 3, 2, 70);
    LblOrcamento = CriaRotuloTela(cabecalho, "LblOrcamento", 60);
    g.campo(QStringLiteral("Nº Orçamento"), LblOrcamento);
    Dtp_Data = new QDateEdit(QDate::currentDate(), cabecalho);
    Dtp_Data->setObjectName(QStringLiteral("Dtp_Data"));
    Dtp_Data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    g.campo(QStringLiteral("Data"), Dtp_Data);
    Edt_Frete = new QLineEdit(QStringLiteral("0,00"), cabecalho);
    Edt_Frete->setObjectName(QStringLiteral("Edt_Frete"));
    AceitaSoNumeros(Edt_Frete, true);
    g.campo(QStringLiteral("Frete"), Edt_Frete);
    Edt_CdLoja = new QLineEdit(cabecalho);
    Edt_CdLoja->setObjectName(QStringLiteral("Edt_CdLoja"));
    // The company is shown but cannot be typed or searched here: the field is read-only and takes
    // no focus, and its button is disabled.
    Edt_CdLoja->setReadOnly(true);
    Edt_CdLoja->setFocusPolicy(Qt::NoFocus);
    LblLocal = CriaRotuloTela(cabecalho, "LblLocal");
    auto* btnLoja = CriaBotaoTela(cabecalho, "BtnLoja", QStringLiteral("..."));
    btnLoja->setEnabled(false);
    g.codigo(QStringLiteral("Empresa"), Edt_CdLoja, btnLoja, LblLocal, 3);
    Edt_Fornec = new QLineEdit(cabecalho);
    Edt_Fornec->setObjectName(QStringLiteral("Edt_Fornec"));
    Edt_Fornec->setMaxLength(kDigitosCodigoFornecedor);
    AceitaSoNumeros(Edt_Fornec);
    BtnFornec = CriaBotaoTela(cabecalho, "BtnFornec", QStringLiteral("..."));
    LblFornecedor = CriaRotuloTela(cabecalho, "LblFornecedor");
    g.codigo(QStringLiteral("Fornecedor"), Edt_Fornec, BtnFornec, LblFornecedor, 3);
    Edt_Transp = new QLineEdit(cabecalho);
    Edt_Transp->setObjectName(QStringLiteral("Edt_Transp"));
    Edt_Transp->setMaxLength(kDigitosCodigoFornecedor);
    AceitaSoNumeros(Edt_Transp);
    BtnTransp = CriaBotaoTela(cabecalho, "BtnTransp", QStringLiteral("..."));
    LblTransportador = CriaRotuloTela(cabecalho, "LblTransportador");
    g.codigo(QStringLiteral("Transportador"), Edt_Transp, BtnTransp, LblTransportador, 3);
    Edt_Obs = new QLineEdit(cabecalho);
    Edt_Obs->setObjectName(QStringLiteral("Edt_Obs"));
    Edt_Obs->setMaxLength(60);
    ForcaMaiusculas(Edt_Obs);
    g.campo(QStringLiteral("Observação"), Edt_Obs, 3);
    g.fim();
    auto* prazos = new QGroupBox(QStringLiteral("Prazos"), this);
    auto* lp = new QHBoxLayout(prazos);
    for (int i = 1; i <= 12; ++i) {
        lp->addWidget(new QLabel(QStringLiteral("%1ª").arg(i), prazos));
        auto* e = new QLineEdit(prazos);
        // The names count from 1 and the list from 0, so Edt_prazo[0] is the field named
        // "Edt_prazo1".
        e->setObjectName(QStringLiteral("Edt_prazo%1").arg(i));
        e->setMaxLength(3);
        e->setFixedWidth(36);
        // Terms are whole days: a comma would only make the save fail.
        AceitaSoNumeros(e);
        lp->addWidget(e);
        Edt_prazo << e;
    }
    raiz->addWidget(prazos);

    ClientDataSet = new MemTable(this);
    DefineCamposDaLinha(*ClientDataSet, {{"SeqCadastro", FieldType::Integer}, {"Descricao", FieldType::String, 70},
                                         {"Qtde", FieldType::Float}, {"CDMRC", FieldType::String, 14},
                                         {"cor", FieldType::String, 10}});
    ClientDataSet->createDataSet();
    // Keeps the lines in the order of their item numbers, whatever order they are appended in.
    ClientDataSet->setIndexFieldNames(QStringLiteral("SeqCadastro"));
    Dbg_Grid = new QTableView(this);
    Dbg_Grid->setObjectName(QStringLiteral("Dbg_Grid"));
    Modelo = new DataSetModel(ClientDataSet, this);
    Modelo->setColumns({"SeqCadastro", "CDMRC", "cor", "Descricao", "Qtde"},
                       {QStringLiteral("Ítem"), QStringLiteral("Código"), QStringLiteral("Medida"), QStringLiteral("Descrição"),
                        QStringLiteral("Qtde")});
    Dbg_Grid->setModel(Modelo);
    Modelo->bindView(Dbg_Grid);
    Dbg_Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Dbg_Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    if (Frm_principal && Frm_principal->MostraHint != QLatin1String("N"))
        Dbg_Grid->setToolTip(QStringLiteral("Informação\nClique no título do campo para \ncolocar na ordem desejada"));
    raiz->addWidget(Dbg_Grid, 1);
    TFrameBotoesDeBaixo1 = new TFrameBotoesDeBaixo(this);
    TFrameBotoesDeBaixo1->setFixedSize(785, 64);
    raiz->addWidget(TFrameBotoesDeBaixo1);
    // Lies outside the visible area and in no layout. The save hands it to ConcluiEdicao as a
    // place for the focus to go.
    EdtFoco = new QLineEdit(this);
    EdtFoco->setGeometry(-100, -100, 10, 10);

    // The search covers only the header widget, so the terms, which sit in their own group box,
    // and the grid are given the filter separately. Without it a control would lose the keys
    // handled in eventFilter.
    for (QLineEdit* e : cabecalho->findChildren<QLineEdit*>())
        e->installEventFilter(this);
    for (QLineEdit* e : Edt_prazo) {
        e->installEventFilter(this);
        // textEdited is emitted for the user's typing and not for setText, so filling the fields
        // from code does not mark the quote as changed.
        connect(e, &QLineEdit::textEdited, this, &TFrm_CabOrcCompras::HabilitaSalvar);
    }
    Dtp_Data->installEventFilter(this);
    Dbg_Grid->installEventFilter(this);
    for (QLineEdit* e : {Edt_Fornec, Edt_Transp, Edt_Obs})
        connect(e, &QLineEdit::textEdited, this, &TFrm_CabOrcCompras::HabilitaSalvar);
    connect(BtnFornec, &QPushButton::clicked, this, [this] {
        // A choice made in the search sets the text from code and emits no textEdited, so Salvar
        // has to be enabled by hand afterwards.
        protegido([&] { BuscaFornecedorCompras(Edt_Fornec, LblFornecedor, {false, false, false, QStringLiteral("Fornecedor")}); });
        HabilitaSalvar();
    });
    connect(BtnTransp, &QPushButton::clicked, this, [this] {
        // The old name is cleared before the search opens, so it cannot remain beside another code
        // if the search ends without a choice.
        LblTransportador->clear();
        protegido([&] {
            BuscaFornecedorCompras(Edt_Transp, LblTransportador, {true, false, false, QStringLiteral("Transportadores")});
        });
        HabilitaSalvar();
    });
    auto& b = *TFrameBotoesDeBaixo1;
    connect(b.Btn_Incluir, &TBotaoPainel::clicked, this, &TFrm_CabOrcCompras::TFrameBotoesDeBaixo1Btn_IncluirClick);
    connect(b.Btn_Alterar, &TBotaoPainel::clicked, this, &TFrm_CabOrcCompras::TFrameBotoesDeBaixo1Btn_AlterarClick);
    connect(b.Btn_Excluir, &TBotaoPainel::clicked, this, &TFrm_CabOrcCompras::TFrameBotoesDeBaixo1Btn_ExcluirClick);
    connect(b.Btn_Salvar, &TBotaoPainel::clicked, this, &TFrm_CabOrcCompras::TFrameBotoesDeBaixo1Btn_SalvarClick);
    connect(b.Btn_Sair, &TBotaoPainel::clicked, this, &TFrm_CabOrcCompras::TFrameBotoesDeBaixo1Btn_SairClick);
    connect(Dbg_Grid, &QTableView::doubleClicked, this, &TFrm_CabOrcCompras::TFrameBotoesDeBaixo1Btn_AlterarClick);
}

TFrm_CabOrcCompras::~TFrm_CabOrcCompras()
{
    // The global may already point to a newer dialog; only the one it names may clear it.
    if (Frm_CabOrcCompras == this)
        Frm_CabOrcCompras = nullptr;
}

bool TFrm_CabOrcCompras::Inclusao() const
{
    // The mode is read from the title's first five letters, so a title such as "Inclusão..." means
    // a new quote. The title must be set before the dialog is shown, and rewording it can change
    // the mode.
    return windowTitle().left(5) == QLatin1String("Inclu");
}

void TFrm_CabOrcCompras::HabilitaSalvar()
{
    // Besides allowing the save, this makes Sair ask before the dialog is left.
    TFrameBotoesDeBaixo1->Btn_Salvar->setEnabled(true);
}

QList<LinhaOrcamentoCompra> TFrm_CabOrcCompras::Linhas() const
{
    QList<LinhaOrcamentoCompra> linhas;
    MemTable& t = *ClientDataSet;
    // The walk moves the table's own cursor, which is also the grid's current line, so the
    // position is noted first and restored after the loop.
    const int atual = t.recNo();
    const DataSet::ControlsDisabled percurso(t);
    for (t.first(); !t.eof(); t.next()) {
        LinhaOrcamentoCompra l;
        l.item = t.fieldByName(QStringLiteral("SeqCadastro")).asInteger();
        l.produto = t.fieldByName(QStringLiteral("CDMRC")).asString();
        l.cor = t.fieldByName(QStringLiteral("cor")).asString();
        l.descricao = t.fieldByName(QStringLiteral("Descricao")).asString();
        l.quantidade = t.fieldByName(QStringLiteral("Qtde")).asFloat();
        linhas << l;
    }
    // A negative number means there was no current row to go back to.
    if (atual >= 0)
        t.moveTo(atual);
    return linhas;
}

void TFrm_CabOrcCompras::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A show event comes again whenever the dialog is hidden and shown. Loading twice would append
    // the stored lines a second time.
    if (mostrado_)
        return;
    mostrado_ = true;
    FormShow();
}

void TFrm_CabOrcCompras::FormShow()
{
    protegido([&] {
        Descricoesf2();
        // Only an existing quote has lines to load; a new one starts with an empty table. The
        // names beside the codes are filled in either case.
        if (!Inclusao() && NumeroGravado > 0)
            CarregaClientDataSet(NumeroGravado);
    });
    if (Frm_principal)
        Frm_principal->CoresDoGrid(Dbg_Grid);
    Edt_Fornec->setFocus();
}

void TFrm_CabOrcCompras::CarregaClientDataSet(int numero)
{
    MemTable& t = *ClientDataSet;
    // Rows are appended without emptying the table first, so it has to be empty on entry.
    // FormShow, run once, meets that.
    for (const LinhaOrcamentoCompra& l : CarregaItensOrcamentoCompra(TransacaoCabOrcCompras(), numero)) {
        t.append();
        t.fieldByName(QStringLiteral("SeqCadastro")).setValue(l.item);
        t.fieldByName(QStringLiteral("CDMRC")).setValue(l.produto);
        t.fieldByName(QStringLiteral("cor")).setValue(l.cor);
        t.fieldByName(QStringLiteral("Descricao")).setValue(l.descricao);
        t.fieldByName(QStringLiteral("Qtde")).setValue(l.quantidade);
        t.post();
    }
    // Appending leaves the cursor on the last line; the grid should open on the first.
    t.first();
}

// Looks up the names for the company, supplier and carrier codes and answers whether the codes
// typed exist. It serves both as a display refresh, on showing and on focus changes, and as the
// check before a save. An empty code only clears its label and passes, so the save tests the
// required ones itself. The first unknown code ends the search, and the codes after it are left
// unchecked.
bool TFrm_CabOrcCompras::Descricoesf2()
{
    // Without the data module nothing can be looked up, and the codes pass unchecked.
    if (!DmQuiroval)
        return true;
    Database& db = DmQuiroval->DbQuiroval;
    const QString loja = Edt_CdLoja->text().trimmed();
    if (loja.isEmpty()) {
        LblLocal->clear();
    } else {
        const QString nome = BuscaCampo(QStringLiteral("FANTASIA"), QStringLiteral("CDLOJA"), QStringLiteral("LOJA"), db, loja);
        if (nome.isEmpty()) {
            AvisoCabOrcCompras(QStringLiteral("O código da empresa não foi encontrado."));
            return false;
        }
        LblLocal->setText(nome);
    }
    const struct {
        QLineEdit* edit;
        QLabel* rotulo;
        const char* tipo;
        const char* mensagem;
    } partes[] = {{Edt_Fornec, LblFornecedor, "F", "O fornecedor não foi cadastrado."},
                  {Edt_Transp, LblTransportador, "T", "O transportador não foi cadastrado."}};
    for (const auto& p : partes) {
        const QString codigo = p.edit->text().trimmed();
        if (codigo.isEmpty()) {
            p.rotulo->clear();
            continue;
        }
        // Suppliers and carriers share the FORNEC table and are told apart by TIPO, so a code
        // stored only as a supplier is refused in the carrier field.
        const QVariantMap linha = BuscaLinha(db,
                                             QStringLiteral("select CDFRN, FANTASIAFORNEC from FORNEC where CDFRN = :CDFRN "
                                                            "and TIPO = :TIPO"),
                                             {{QStringLiteral("CDFRN"), codigo.toLongLong()},
                                              {QStringLiteral("TIPO"), QLatin1String(p.tipo)}});
        if (linha.isEmpty()) {
            // The old name goes before the message appears, so it is never seen beside the wrong
            // code, and the focus then returns to the field to be corrected.
            p.rotulo->clear();
            QApplication::beep();
            AvisoSimples(QString::fromUtf8(p.mensagem));
            p.edit->setFocus();
            return false;
        }
        p.rotulo->setText(linha.value(QStringLiteral("FANTASIAFORNEC")).toString());
    }
    return true;
}

void TFrm_CabOrcCompras::TFrameBotoesDeBaixo1Btn_IncluirClick()
{
    // The product dialog receives this form by reference, so it can work on the form's lines. It
    // must be gone before the form is, hence the modal run and the delete straight after it.
    auto* d = Frm_DetalhesMercOrcCompras = new TFrm_DetalhesMercOrcCompras(*this, this);
    d->setWindowTitle(QStringLiteral("Inclusão de produtos"));
    ui::modal(d);
    delete d;
    // Runs whatever the outcome of the dialog, so even a cancelled inclusion makes Sair ask for
    // confirmation.
    HabilitaSalvar();
}

void TFrm_CabOrcCompras::TFrameBotoesDeBaixo1Btn_AlterarClick()
{
    // An alteration works on the table's current line, so with no line there is nothing to open.
    if (!TemLinhaParaEditar(*ClientDataSet))
        return;
    auto* d = Frm_DetalhesMercOrcCompras = new TFrm_DetalhesMercOrcCompras(*this, this);
    d->setWindowTitle(QStringLiteral("Alteração de produtos"));
    ui::modal(d);
    delete d;
    HabilitaSalvar();
}

void TFrm_CabOrcCompras::TFrameBotoesDeBaixo1Btn_ExcluirClick()
{
    if (!TemLinhaParaEditar(*ClientDataSet))
        return;
    MemTable& t = *ClientDataSet;
    // The confirmation names the current line and the removal acts on the current line, so nothing
    // may move the cursor between the two.
    if (!ConfirmaExclusaoDoProduto(t.fieldByName(QStringLiteral("Descricao")).asString()))
        return;
    RemoveLinhaNumerada(t, QStringLiteral("SeqCadastro"));
    HabilitaSalvar();
}

// Checks from the cheapest to the dearest: lines, pending edit, required fields, then the codes in
// the database. Each failure returns with the dialog open and nothing written.
void TFrm_CabOrcCompras::TFrameBotoesDeBaixo1Btn_SalvarClick()
{
    const QList<LinhaOrcamentoCompra> linhas = Linhas();
    if (linhas.isEmpty()) {
        AvisoCabOrcCompras(QStringLiteral("Você não cadastrou nenhum produto."));
        return;
    }
    // An edit still in progress has to be finished before the header is read, or the value just
    // typed could be missed; when it cannot be finished the save stops.
    if (!ConcluiEdicao(this, EdtFoco))
        return;
    if (Edt_CdLoja->text().trimmed().isEmpty()) {
        AvisoCabOrcCompras(QStringLiteral("Digite o local Faturamento / Entrega / Cobrança."));
        return;
    }
    if (Edt_Fornec->text().trimmed().isEmpty()) {
        AvisoCabOrcCompras(QStringLiteral("Informe o fornecedor."));
        Edt_Fornec->setFocus();
        return;
    }
    // Only the first term is required; the other eleven may stay blank and are passed on as they
    // are.
    if (Edt_prazo[0]->text().trimmed().isEmpty()) {
        AvisoCabOrcCompras(QStringLiteral("Digite o primeiro prazo."));
        Edt_prazo[0]->setFocus();
        return;
    }
    // Starts false, so a lookup that fails with an exception stops the save just as an unknown
    // code does.
    bool valido = false;
    protegido([&] { valido = Descricoesf2(); });
    if (!valido)
        return;
    CabecalhoOrcamentoCompra c;
    // The company written is the main window's current one; the field's text serves only when
    // there is no main window.
    c.loja = Frm_principal ? Frm_principal->CodigoEmpresa() : Edt_CdLoja->text().trimmed();
    c.fornecedor = Edt_Fornec->text().trimmed().toInt();
    // With no carrier typed the member keeps its default, so an empty field is not turned into
    // code 0 by toInt.
    if (!Edt_Transp->text().trimmed().isEmpty())
        c.transportador = Edt_Transp->text().trimmed().toInt();
    c.obs = Edt_Obs->text().trimmed();
    c.data = Dtp_Data->date();
    c.frete = Edt_Frete->text();
    for (QLineEdit* e : Edt_prazo)
        c.prazos << e->text();
    c.lido = LidoOrcamento;
    Transaction& t = TransacaoCabOrcCompras();
    int numero = 0;
    try {
        // The number goes into a local first and reaches NumeroGravado only after GravaTransacao
        // succeeds. A failed save of a new quote therefore still counts as new on the next try.
        numero = GravaOrcamentoCompra(t, NumeroGravado, c, linhas);
        if (!GravaTransacao(t))
            return;
    } catch (const std::exception& e) {
        // After the undo the dialog stays open with the typed header and lines intact, so the user
        // can correct them and save again.
        DesfazTransacao(t, e);
        return;
    }
    NumeroGravado = numero;
    LblOrcamento->setText(QString::number(numero));
    TFrameBotoesDeBaixo1->Btn_Salvar->setEnabled(false);
    // Comes after the commit, so what is printed is already stored and a refusal to print loses
    // nothing. Imprime is optional and is tested before it is called.
    if (AvisoUsuario(QStringLiteral("Deseja imprimir o orçamento agora ?"), QStringLiteral("SN"), QStringLiteral("P")) && Imprime)
        Imprime(numero);
    saindo_ = true;
    accept();
}

// Has three ways out: a stored quote left with no lines is deleted after confirmation, unsaved
// changes are dropped after confirmation, and an unchanged quote closes without a question.
void TFrm_CabOrcCompras::TFrameBotoesDeBaixo1Btn_SairClick()
{
    const bool alterado = TFrameBotoesDeBaixo1->Btn_Salvar->isEnabled();
    // The save refuses a quote without products, so removing every line cannot be stored as an
    // alteration. The user either agrees to delete the quote or stays in the dialog.
    if (NumeroGravado > 0 && ClientDataSet->isEmpty()) {
        if (!AvisoUsuario(QStringLiteral("Você não cadastrou nenhum produto, se sair agora este orçamento será excluído, "
                                         "confirma exclusão ?"),
                          QStringLiteral("SN"), QStringLiteral("P")))
            return;
        Transaction& t = TransacaoCabOrcCompras();
        try {
            ExcluiOrcamentoCompra(t, NumeroGravado);
            if (!GravaTransacao(t))
                return;
        } catch (const std::exception& e) {
            DesfazTransacao(t, e);
            return;
        }
        // Back to 0, which stands for no stored quote, so the number of a deleted one is not left
        // behind.
        NumeroGravado = 0;
    } else if (alterado &&
               !AvisoUsuario(QStringLiteral("Deseja sair sem gravar ?"), QStringLiteral("SN"), QStringLiteral("P"))) {
        return;
    }
    if (Frm_principal)
        Frm_principal->FechaTabelasAuxiliares();
    saindo_ = true;
    // The qualified call closes through QDialog itself and passes over any override of reject. The
    // question has already been answered at this point.
    QDialog::reject();
}

bool TFrm_CabOrcCompras::eventFilter(QObject* watched, QEvent* event)
{
    // Not every loss of focus counts: SaidaDoUsuario decides which ones may start the check or the
    // reformatting.
    if (event->type() == QEvent::FocusOut && SaidaDoUsuario(event)) {
        if (watched == Edt_Fornec)
            protegido([&] { Descricoesf2(); });
        else if (watched == Edt_Frete) {
            // Shown again as a number with four decimals, "0,00" when empty.
            const QString texto = RemoveCaractere(Edt_Frete->text().trimmed(), QStringLiteral("."));
            // The points are removed first because they separate thousands: "1.234,5" is read as
            // "1234,5". A text that still cannot be read as a number stays as typed, for the user
            // to correct.
            const std::optional<double> v = br::leNumero(texto);
            Edt_Frete->setText(texto.isEmpty() ? QStringLiteral("0,00") : v ? br::number(*v, 4) : Edt_Frete->text());
        }
    }
    // Entering the carrier field checks the codes again, so the names shown are current by the
    // time the user gets there.
    if (event->type() == QEvent::FocusIn && watched == Edt_Transp)
        protegido([&] { Descricoesf2(); });
    if (event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        // The callbacks are matched by position, so their order must follow the members of
        // TeclasCabecalhoCompra. setasNaGrade is not given and stays false, so the up arrow in the
        // grid is handled as an entry key and not as a move between rows.
        const TeclasCabecalhoCompra teclas{[this] { focusNextChild(); },
                                           [this] { focusPreviousChild(); },
                                           [this] { TFrameBotoesDeBaixo1Btn_IncluirClick(); },
                                           [this] { TFrameBotoesDeBaixo1Btn_AlterarClick(); },
                                           [this] { TFrameBotoesDeBaixo1Btn_ExcluirClick(); },
                                           [this] { return Descricoesf2(); },
                                           [this] { TFrameBotoesDeBaixo1Btn_SalvarClick(); },
                                           [this] { TFrameBotoesDeBaixo1Btn_SairClick(); }};
        // Returning true stops the event here, so a key already acted on does not also reach the
        // widget or the dialog behind it.
        if (TeclaDoCabecalhoCompra(watched, k, Dbg_Grid, teclas))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}
