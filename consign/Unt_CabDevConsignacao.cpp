/*
 * Edits the header and item list of a return of consigned goods, in two kinds chosen once by
 * variasNotas_: a return of one consignment, or one gathering items from several. PreparaInclusao
 * or PreparaAlteracao must run before the window is shown, because the first showing empties the
 * item list and then loads the stored items of an alteration. Items live in ClientDataSet, an
 * in-memory table behind the grid, and reach the database only through the save, which posts the
 * lines not yet stored. The window title doubles as state, since Inclusao() reads the mode from
 * it. Focus changes drive the field checks through eventFilter, and avisando_ keeps those checks
 * from firing on focus moves that the code itself causes.
 */
#include "consign/Unt_CabDevConsignacao.h"

#include "consign/Unt_ConsultaDevConsignacao.h"
#include "consign/Unt_DetalhesMercdevConsig.h"
#include "core/MenuPrincipal.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/MontaTela.h"
#include "core/TelaPar.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "core/UntFrameBotoesDeBaixo.h"
#include "core/ValorDaLinha.h"
#include "core/senha.h"
#include "db/DataSetModel.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/MemTable.h"
#include "db/Query.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"
#include "registers/Unt_OpFiscal.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

#include <climits>
#include <cmath>

// The window currently open, or null. The destructor resets it, so code that reaches the window
// through this pointer has to test it first.
TFrm_CabDevConsignacao* Frm_CabDevConsignacao = nullptr;

namespace {

Database& BancoCabDevConsig()
{
    return DmQuiroval->DbQuiroval;
}

// The default transaction of the same database, used here for reading items and operations. The
// save doesn't use it directly: GravaDocumento writes through the transaction it is handed.
Transaction& TransacaoCabDevConsig()
{
    return DmQuiroval->DbQuiroval.defaultTransaction();
}

void AvisoCabDevConsig(const QString& texto)
{
    AvisoUsuario(texto, QStringLiteral("OK"), QStringLiteral("I"));
}

// An empty result can mean an unknown store or a store with a blank FANTASIA. Where the difference
// matters, Descricoesf2 asks a second question by key.
QString FantasiaCabDevConsig(const QString& loja)
{
    return BuscaCampo(QStringLiteral("FANTASIA"), QStringLiteral("CDLOJA"), QStringLiteral("LOJA"), BancoCabDevConsig(), loja);
}

} // namespace

// ------------------------------------------------------------------ shared CFOP box

void AbreBuscaCfopDevConsig(QLineEdit* caixa, QLabel* descricao)
{
    // Focus goes back to the box after the lookup, so leaving the box afterwards runs the usual
    // CFOP check on whatever was chosen or typed.
    BuscaTelaCampo b = BuscaCfop(CfopsBusca::Saidas);
    b.ordem.clear();   // as the operations are stored
    AbreBusca(b, caixa, descricao);
    caixa->setFocus();
}

// An empty box is valid and only clears the description, so the CFOP stays optional. A code with
// no description found is refused: the user is told, box and label are emptied, focus returns to
// the box and the result is false. Callers use that false to stop what they were doing.
bool ConfereCfopDevConsig(QLineEdit* caixa, QLabel* descricao)
{
    const QString cfop = caixa->text().trimmed();
    if (cfop.isEmpty()) {
        descricao->clear();
        return true;
    }
    const QString nome = BuscaCampo(QStringLiteral("DESCROP"), QStringLiteral("CFOP"), QStringLiteral("OPFISCAL"), BancoCabDevConsig(), cfop);
    if (nome.isEmpty()) {
        QApplication::beep();
        AvisoCabDevConsig(OperacaoNaoCadastrada());
        caixa->clear();
        descricao->clear();
        caixa->setFocus();
        return false;
    }
    descricao->setText(nome);
    return true;
}

// ------------------------------------------------------------------ building

TFrm_CabDevConsignacao::TFrm_CabDevConsignacao(QWidget* parent) : TFrm_CabDevConsignacao(false, parent) {}

// variasNotas_ is set in the initialiser list because Monta reads it throughout to choose
// captions, positions, columns and which controls exist visibly. It has to be known before the
// first control is built, and the layout isn't rebuilt for the other kind later.
TFrm_CabDevConsignacao::TFrm_CabDevConsignacao(bool variasNotas, QWidget* parent)
    : TDialogoComSaida(parent), variasNotas_(variasNotas)
{
    setObjectName(variasNotas ? QStringLiteral("Frm_CabDevConsignacao1") : QStringLiteral("Frm_CabDevConsignacao"));
    new TGuardaJanela(this);
    Monta();
}

// Builds every control before the connections, the event filters and the header declaration at the
// end, since those take the pointers created here. A new box has to be created above them, and
// needs the event filter if it is to take part in the key handling and colouring.
void TFrm_CabDevConsignacao::Monta()
{
    TFrameBotoesDeBaixo1 = new TFrameBotoesDeBaixo(this);
    TFrameBotoesDeBaixo1->move(10, 4);
    TFrameBotoesDeBaixo1->Btn_Incluir->setText(QStringLiteral("Incluir"));
    TFrameBotoesDeBaixo1->Btn_Alterar->setText(QStringLiteral("Alterar produtos"));
    TFrameBotoesDeBaixo1->Btn_Excluir->setText(QStringLiteral("Excluir produtos"));
    auto* titulo = new QLabel(QStringLiteral("Devolução de consignação "), this);
    // Beside the note's line, against the window's right edge: right of the bar there is no room for it.
    titulo->setGeometry(710, 72, 200, 18);
    titulo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    Label1 = new QLabel(variasNotas_ ? QString() : QStringLiteral("Para devolver uma consignação, informe o nº da consignação de origem."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(10, 72, 900, 18);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(10, 92, 900, 196);
    TabCadastro = new QWidget;
    TabObs = new QWidget;
    PageControl1->addTab(TabCadastro, QStringLiteral("Cadastro"));
    PageControl1->addTab(TabObs, QStringLiteral("Observações"));
    MemoObs = new QPlainTextEdit(TabObs);
    MemoObs->setObjectName(QStringLiteral("MemoObs"));
    MemoObs->setGeometry(4, 4, 880, 156);

    GroupBox1 = new QGroupBox(TabCadastro);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(4, 2, 760, 162);
    QWidget* g = GroupBox1;

    auto* legenda = new QLabel(QStringLiteral("Documento:"), g);
    legenda->setGeometry(10, 8, 80, 16);
    DbDoc1 = new QLabel(g);
    DbDoc1->setObjectName(QStringLiteral("DbDoc1"));
    DbDoc1->setGeometry(10, 24, 90, 21);
    DbDoc1->setStyleSheet(QStringLiteral("color: red"));
    auto* legendaData = new QLabel(QStringLiteral("Data"), g);
    legendaData->setGeometry(110, 8, 80, 16);
    Edt_Data = new QDateEdit(g);
    Edt_Data->setObjectName(QStringLiteral("Edt_Data"));
    Edt_Data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    Edt_Data->setGeometry(110, 24, 110, 21);
    Edt_Data->setDate(QDate::currentDate());

    // The several-note kind has no single origin consignment, yet the box and its button are still
    // created, hidden. The digit filter, the event filter, the context menu and the header table
    // below use both kinds' controls without testing for null.
    if (variasNotas_) {
        Edt_Consig = new QLineEdit(g);
        Edt_Consig->setObjectName(QStringLiteral("Edt_Consig"));
        Edt_Consig->hide();
        Btn_Consig = new QToolButton(g);
        Btn_Consig->setObjectName(QStringLiteral("Btn_Consig"));
        Btn_Consig->hide();
        Edt_CdCom = CriaCaixa(g, QStringLiteral("Representante:"), "Edt_CdCom", 240, 8, 50, 3);
    } else {
        Edt_Consig = CriaCaixa(g, QStringLiteral("Consignação nº"), "Edt_Consig", 240, 8, 70, 3);
        Btn_Consig = BotaoAoLado(g, "Btn_Consig", Edt_Consig, QStringLiteral("Consignações pendentes F2"));
        // The one-note representative stands beside the origin, filled from the consignment.
        Edt_CdCom = CriaCaixa(g, QStringLiteral("Representante:"), "Edt_CdCom", 440, 52, 50, 3);
    }
    BtnComis = BotaoAoLado(g, "BtnComis", Edt_CdCom, QStringLiteral("Tabela de representantes F2"));
    LblComis = RotuloAoLado(g, BtnComis, 200);
    LblComis->setObjectName(QStringLiteral("LblComis"));
    Edt_Nf = CriaCaixa(g, QStringLiteral("N.F."), "Edt_Nf", 560, 8, 110, 10);
    AceitaSoNumeros(Edt_Nf);
    AceitaSoNumeros(Edt_Consig);

    // The two stores: the upper box is the origin of the several-note return, the lower one of the one-note.
    Edt_Loja = CriaCaixa(g, variasNotas_ ? QStringLiteral("Empresa de destino") : QStringLiteral("Empresa de origem"), "Edt_Loja",
                         10, variasNotas_ ? 96 : 52, 50, 3);
    BtnLocal1 = BotaoAoLado(g, "BtnLocal1", Edt_Loja, QStringLiteral("Tabela de empresas F2"));
    LblDsFantasia = RotuloAoLado(g, BtnLocal1, 300);
    LblDsFantasia->setObjectName(QStringLiteral("LblDsFantasia"));
    // The names of the two store boxes fit only the one-note kind. In a several-note return
    // Edt_LojaDest holds the origin and Edt_Loja the destination, with their captions and heights
    // swapped so that the origin is still the upper box. Code that needs a role rather than a box
    // should go through Origem() and Destino().
    Edt_LojaDest = CriaCaixa(g, variasNotas_ ? QStringLiteral("Empresa de origem") : QStringLiteral("Empresa de destino"),
                             "Edt_LojaDest", 10, variasNotas_ ? 52 : 96, 50, 3);
    LblDsFantasia1 = RotuloAoLado(g, Edt_LojaDest, 300);
    LblDsFantasia1->setObjectName(QStringLiteral("LblDsFantasia1"));
    // In a one-note return the representative and the stores come from the consignment, so their
    // lookup buttons have no use. They stay created because the labels beside them are positioned
    // from them.
    if (!variasNotas_) {
        BtnComis->hide();
        BtnLocal1->hide();
    }
    Edt_Icms = CriaCaixa(g, QStringLiteral("ICMS %"), "Edt_Icms", 440, 96, 60, 5, false);
    AceitaSoNumeros(Edt_Icms, true);
    Edt_CfOp1 = CriaCaixa(g, QStringLiteral("CFOP"), "Edt_CfOp1", 520, 96, 90, 8);
    AceitaSoNumeros(Edt_CfOp1);
    BitBtn2 = BotaoAoLado(g, "BitBtn2", Edt_CfOp1, QStringLiteral("Tabela de CFOP F2"));
    LblOperacao1 = RotuloAoLado(g, BitBtn2, 120);
    LblOperacao1->setObjectName(QStringLiteral("LblOperacao1"));
    // Outside the group: the one box an alteration may still change, with the observations.
    RgVende = new TRadioGroup(QStringLiteral("Venda ?"), {QStringLiteral("Sim "), QStringLiteral("Não")}, TabCadastro);
    RgVende->setObjectName(QStringLiteral("RgVende"));
    RgVende->setGeometry(774, 8, 110, 60);
    // Index 1 is "Não", the same default the header table below gives for VENDE, where index 0 is
    // stored as S and index 1 as N.
    RgVende->setItemIndex(1);

    // One row per returned item. QTDE_DEVOL is the quantity being returned and Qtde_Saldo the
    // quantity outstanding when the row was added. nDocum holds the consignment number as text in
    // both kinds, while NDOCUM1 and NF are filled only in a several-note return. The sizes given
    // here are the ones AcrescentaItem cuts its texts to.
    ClientDataSet = new MemTable(this);
    ClientDataSet->addFieldDef(QStringLiteral("CdMrc"), FieldType::String, 13);
    ClientDataSet->addFieldDef(QStringLiteral("DescrMerc"), FieldType::String, 60);
    ClientDataSet->addFieldDef(QStringLiteral("QTDE_DEVOL"), FieldType::Float);
    ClientDataSet->addFieldDef(QStringLiteral("Preco"), FieldType::Float);
    ClientDataSet->addFieldDef(QStringLiteral("Lote"), FieldType::String, 15);
    ClientDataSet->addFieldDef(QStringLiteral("ICMS"), FieldType::Float);
    ClientDataSet->addFieldDef(QStringLiteral("CFOP"), FieldType::String, 8);
    ClientDataSet->addFieldDef(QStringLiteral("nDocum"), FieldType::String, 10);
    ClientDataSet->addFieldDef(QStringLiteral("Qtde_Saldo"), FieldType::Float);
    ClientDataSet->addFieldDef(QStringLiteral("Quantidade"), FieldType::Float);
    ClientDataSet->addFieldDef(QStringLiteral("NF"), FieldType::Integer);
    ClientDataSet->addFieldDef(QStringLiteral("NDOCUM1"), FieldType::Integer);
    ClientDataSet->addFieldDef(QStringLiteral("Gravado"), FieldType::Integer);   // 1: a stored item
    ClientDataSet->setDisplayFormat(QStringLiteral("Preco"), QStringLiteral(",0.00"));
    ClientDataSet->createDataSet();
    // The list starts ordered by consignment, which keeps the items of one consignment together in
    // a several-note return. A click on a column header replaces this order.
    ClientDataSet->setIndexFieldNames(QStringLiteral("nDocum"));

    Dbg_Grid = new QTableView(this);
    Dbg_Grid->setObjectName(QStringLiteral("Dbg_Grid"));
    Dbg_Grid->setGeometry(10, 294, 900, 250);
    Dbg_Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Dbg_Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Dbg_Grid->verticalHeader()->hide();
    Modelo = new DataSetModel(ClientDataSet, Dbg_Grid);
    // A several-note return shows two more columns, the invoice and the source document, because
    // its lines can differ in both. In a one-note return they would be the same on each line and
    // stand in the header instead.
    if (variasNotas_)
        Modelo->setColumns({"CdMrc", "DescrMerc", "QTDE_DEVOL", "NF", "Preco", "NDOCUM1", "Lote", "ICMS", "CFOP"},
                           {QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Qtde Devolvida"),
                            QStringLiteral("N.F."), QStringLiteral("Preço Unitário"), QStringLiteral("Documento de Origem"),
                            QStringLiteral("Lote"), QStringLiteral("ICMS"), QStringLiteral("CFOP")});
    else
        Modelo->setColumns({"CdMrc", "DescrMerc", "QTDE_DEVOL", "Preco", "Lote", "ICMS", "CFOP"},
                           {QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Qtde Devolvida"),
                            QStringLiteral("Preço Unitário R$"), QStringLiteral("Lote"), QStringLiteral("ICMS"),
                            QStringLiteral("CFOP")});
    Dbg_Grid->setModel(Modelo);
    Modelo->bindView(Dbg_Grid);
    // The description column gives up 65 pixels in the several-note kind, 447 against 512, to make
    // room for the two extra columns.
    Dbg_Grid->setColumnWidth(1, variasNotas_ ? 447 : 512);
    Dbg_Grid->installEventFilter(this);
    connect(Dbg_Grid, &QTableView::doubleClicked, this, [this] { protegido([&] { Btn_AlterarClick(); }); });
    // The grid shows only some of the table's fields and in its own order, so the clicked column
    // is translated by the model into a field index before its name becomes the sort key.
    connect(Dbg_Grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int coluna) {
        protegido([&] {
            if (ClientDataSet->active())
                ClientDataSet->setIndexFieldNames(ClientDataSet->field(Modelo->fieldIndexOf(coluna)).name());
        });
    });

    auto* legendaTotal = new QLabel(QStringLiteral("Total da devolução R$"), this);
    legendaTotal->setGeometry(620, 552, 150, 21);
    LblTotalNota = new QLabel(QStringLiteral("0,00"), this);
    LblTotalNota->setObjectName(QStringLiteral("LblTotalNota"));
    LblTotalNota->setGeometry(770, 552, 140, 21);
    LblTotalNota->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    BtnExcluirProdutos = CriaBotaoTela(this, "BtnExcluirProdutos", QStringLiteral("Excluir produtos"));
    BtnExcluirProdutos->setGeometry(10, 552, 130, 25);
    // Hiding the alter button doesn't close that path: a double click on the grid still calls
    // Btn_AlterarClick, which is why that method treats the several-note kind separately.
    if (variasNotas_) {
        BtnExcluirProdutos->hide();
        TFrameBotoesDeBaixo1->Btn_Alterar->hide();
    }

    // Ties a signal to a method without parameters and runs it through protegido, like the other
    // handlers of this window. The inner lambda takes no arguments, so the checked flag that Qt's
    // clicked signal carries is dropped.
    auto liga = [this](auto* origem, auto sinal, void (TFrm_CabDevConsignacao::*acao)()) {
        connect(origem, sinal, this, [this, acao] { protegido([&] { (this->*acao)(); }); });
    };
    liga(Btn_Consig, &QToolButton::clicked, &TFrm_CabDevConsignacao::Btn_ConsigClick);
    liga(BitBtn2, &QToolButton::clicked, &TFrm_CabDevConsignacao::BitBtn2Click);
    liga(BtnExcluirProdutos, &QPushButton::clicked, &TFrm_CabDevConsignacao::BtnExcluirProdutosClick);
    liga(TFrameBotoesDeBaixo1->Btn_Salvar, &TBotaoPainel::clicked, &TFrm_CabDevConsignacao::Btn_Salvar1Click);
    liga(TFrameBotoesDeBaixo1->Btn_Incluir, &TBotaoPainel::clicked, &TFrm_CabDevConsignacao::Btn_IncluirClick);
    liga(TFrameBotoesDeBaixo1->Btn_Alterar, &TBotaoPainel::clicked, &TFrm_CabDevConsignacao::Btn_AlterarClick);
    liga(TFrameBotoesDeBaixo1->Btn_Excluir, &TBotaoPainel::clicked, &TFrm_CabDevConsignacao::Btn_ExcluirClick);
    liga(TFrameBotoesDeBaixo1->Btn_Sair, &TBotaoPainel::clicked, &TFrm_CabDevConsignacao::Btn_SairClick);

    // These filters are what make the leave checks work: the boxes have no handlers of their own,
    // and eventFilter tells them apart by pointer.
    for (QWidget* w : std::initializer_list<QWidget*>{Edt_Data, Edt_Consig, Edt_CdCom, Edt_Nf, Edt_Loja, Edt_LojaDest, Edt_Icms,
                                                       Edt_CfOp1})
        w->installEventFilter(this);
    // The store and consignment boxes' context item without caption: the lookup of the kind (the
    // consignment of a one-note return, the destination of a several-note one).
    for (QLineEdit* caixa : {Edt_Loja, Edt_Consig, Edt_LojaDest}) {
        auto* busca = new QAction(QString(), caixa);
        busca->setObjectName(QStringLiteral("AcaoBusca"));
        // The action clicks the button instead of calling the lookup directly. Qt ignores click()
        // on a disabled button, so once the consignment or the destination is fixed, the menu item
        // stops working together with its button.
        connect(busca, &QAction::triggered, this, [this] { (variasNotas_ ? BtnLocal1 : Btn_Consig)->click(); });
        caixa->addAction(busca);
        caixa->setContextMenuPolicy(Qt::ActionsContextMenu);
    }
    // The header, declared once: the fill from the list's row, the save's values, the window walk.
    // The origin and the destination stand in the boxes of the editor's kind.
    DeclaraCabecalho(this, QStringLiteral("CABDEVCONSIG"), {QStringLiteral("NDOCUM")},
                     {CampoDataEditTela(Edt_Data, "DTDOCUM"),
                      {Edt_Consig, "NDOCUM1", FormaCampo::Inteiro},
                      {Edt_Nf, "NF", FormaCampo::Inteiro},
                      {variasNotas_ ? Edt_LojaDest : Edt_Loja, "LOJAORIG", FormaCampo::Aparado},
                      {variasNotas_ ? Edt_Loja : Edt_LojaDest, "LOJADEST", FormaCampo::Aparado},
                      {Edt_CdCom, "CDCOM", FormaCampo::AparadoOuNulo},
                      {Edt_Icms, "ICMS", FormaCampo::ValorOuNulo, 2},
                      {Edt_CfOp1, "CFOP", FormaCampo::AparadoOuNulo},
                      CampoEscolhaTela(RgVende, "VENDE", {QStringLiteral("S"), QStringLiteral("N")}, 1),
                      {MemoObs, "OBS", FormaCampo::Observacao}});
    // Besides being shown, this text sets the mode: until PreparaAlteracao replaces it, Inclusao()
    // answers true and Numero() answers 0.
    setWindowTitle(QStringLiteral("Inclusão de devolução de consignação de estoque "));
    setGeometry(105, 113, 922, 590);
}

// The starting values are set after IncluiDocumento so that they are the ones left standing:
// today's date, a rate of 0,00, empty store labels. The document label is hidden because a new
// return has no number until it is saved. The parameter loja matters only to the several-note
// kind.
void TFrm_CabDevConsignacao::PreparaInclusao(Query* lista, const QString& loja)
{
    setWindowTitle(QStringLiteral("Inclusão de devolução de consignação de estoque "));
    IncluiDocumento(lista);
    Edt_Data->setDate(QDate::currentDate());
    LblDsFantasia->clear();
    LblDsFantasia1->clear();
    Edt_Loja->clear();
    Edt_Nf->clear();
    DbDoc1->hide();
    Edt_Icms->setText(QStringLiteral("0,00"));
    HabilitaGrupo(GroupBox1, true);
    // The origin of a several-note return is given by the caller and isn't typed: it goes into
    // Edt_LojaDest, which FormShow then disables.
    if (variasNotas_) {
        Edt_LojaDest->setText(loja);
        LblDsFantasia1->setText(FantasiaCabDevConsig(loja));
    }
}

// The title must not begin with "Inclu", since that is how the rest of the window knows it is
// altering a stored return. It is set before the document is opened, so code run by the opening
// already sees the right mode.
void TFrm_CabDevConsignacao::PreparaAlteracao(Query& lista)
{
    setWindowTitle(QStringLiteral("Alteração de devolução de consignação da empresa ")
                   + lista.fieldByName(QStringLiteral("LOJAORIG")).asString().trimmed());
    AbreDocumento(lista);
}

void TFrm_CabDevConsignacao::AoAbrir(const DataSet& linha)
{
    // A several-note return has no consignment of its own to show.
    if (variasNotas_)
        Edt_Consig->clear();
    // The labels are looked up from the boxes, so this relies on the header fields having been
    // filled from the row already.
    LblDsFantasia->setText(FantasiaCabDevConsig(Edt_Loja->text()));
    LblDsFantasia1->setText(FantasiaCabDevConsig(Edt_LojaDest->text()));
    LblComis->setText(BuscaCampo(QStringLiteral("NOMECOMIS"), QStringLiteral("CDCOM"), QStringLiteral("COMIS"), BancoCabDevConsig(),
                                 Edt_CdCom->text().trimmed()));
    // In an alteration the header group is closed and stored items can be neither changed nor
    // removed through the bar, but Btn_Incluir is left alone, so new items can still be added.
    // RgVende and the observations lie outside the group and stay open.
    HabilitaGrupo(GroupBox1, false);
    Edt_Loja->setEnabled(false);
    Edt_LojaDest->setEnabled(false);
    TFrameBotoesDeBaixo1->Btn_Alterar->setEnabled(false);
    TFrameBotoesDeBaixo1->Btn_Excluir->setEnabled(false);
    // This label is also where Numero() reads the key, so it has to be filled before the first
    // showing: FormShow loads the stored items by that number.
    DbDoc1->setText(linha.fieldByName(QStringLiteral("NDOCUM")).asString().trimmed());
    DbDoc1->show();
}

TFrm_CabDevConsignacao::~TFrm_CabDevConsignacao()
{
    // The pointer is cleared only when it still refers to this window. If another one has been
    // opened and registered meanwhile, its pointer survives the late destruction of this one.
    if (Frm_CabDevConsignacao == this)
        Frm_CabDevConsignacao = nullptr;
}

bool TFrm_CabDevConsignacao::Inclusao() const
{
    // The mode is read from the first five letters of the title: "Inclusão..." gives "Inclu",
    // while "Alteração..." gives "Alter". Rewording or translating either title changes what the
    // save does, not just what the user sees.
    return windowTitle().left(5) == QLatin1String("Inclu");
}

int TFrm_CabDevConsignacao::Numero() const
{
    // Zero stands for "not stored yet" and is what the save receives for a new return. The mode is
    // tested first, so even after AposGravar has written the new number into the label, a window
    // opened for inclusion still answers 0.
    return Inclusao() ? 0 : DbDoc1->text().trimmed().toInt();
}

// Turns the box layout into a role. With store 5 returning to store 1, a one-note return has 5 in
// Edt_Loja and 1 in Edt_LojaDest, and a several-note return has them the other way round. Origem()
// gives 5 in both cases.
QString TFrm_CabDevConsignacao::Origem() const
{
    return (variasNotas_ ? Edt_LojaDest : Edt_Loja)->text().trimmed();
}

// The mirror of Origem(): the two must keep choosing opposite boxes, in step with the LOJAORIG and
// LOJADEST entries of the header table in Monta.
QString TFrm_CabDevConsignacao::Destino() const
{
    return (variasNotas_ ? Edt_Loja : Edt_LojaDest)->text().trimmed();
}

QVariant TFrm_CabDevConsignacao::IcmsDoCabecalho() const
{
    // As the save writes it.
    const CampoTela* icms = CampoDaColunaTela(CamposCabecalho(), QStringLiteral("ICMS"));
    // An invalid QVariant comes back if the header table has no ICMS column, so callers must allow
    // for a missing rate.
    return icms ? ValorCampoTela(*icms) : QVariant();
}

// ------------------------------------------------------------------ showing

void TFrm_CabDevConsignacao::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Qt sends a show event again whenever the window reappears, for instance after being
    // minimised. FormShow empties the item list, so running it a second time would discard the
    // items added since; the flag limits it to the first showing.
    if (mostrada_)
        return;
    mostrada_ = true;
    protegido([&] { FormShow(); });
}

void TFrm_CabDevConsignacao::FormShow()
{
    {
        // Descricoesf2 may open a message and move the focus. With avisando_ raised, the focus
        // loss this causes isn't taken for the user leaving a box, which would start the same
        // checks again. The guard restores the former value when the block ends.
        const QScopedValueRollback<bool> semAviso(avisando_, true);
        Descricoesf2();
    }
    if (Inclusao())
        LblTotalNota->setText(QStringLiteral("0,00"));
    PageControl1->setCurrentWidget(TabCadastro);
    // Emptied before loading, since CarregaClientDataSet only appends.
    ClientDataSet->emptyTable();
    if (!Inclusao() && Numero() > 0) {
        CarregaClientDataSet();
    } else {
        // In a one-note return the representative arrives with the consignment, so no name may
        // stand before one is loaded. A several-note return keeps the label, which Descricoesf2
        // has just filled from the typed code.
        if (!variasNotas_)
            LblComis->clear();
        Edt_Data->setFocus();
    }
    if (Frm_principal)
        Frm_principal->CoresDoGrid(Dbg_Grid);
    setGeometry(105, 113, 922, 590);
    // Closes the boxes the user doesn't type in: the given origin of a several-note return, and
    // the origin and representative that a one-note return copies from its consignment.
    if (variasNotas_) {
        Edt_LojaDest->setEnabled(false);
    } else {
        Edt_Loja->setEnabled(false);
        Edt_CdCom->setEnabled(false);
    }
}

// Appends one row and posts it without refreshing the total, so whoever adds rows calls Totaliza
// afterwards. The flag gravado decides whether Itens() will later hand the row to the save: a
// stored item entered as not stored would be posted twice.
void TFrm_CabDevConsignacao::AcrescentaItem(const ItemDevConsignacao& i, double saldo, bool gravado)
{
    MemTable& t = *ClientDataSet;
    t.append();
    t.fieldByName(QStringLiteral("Gravado")) = gravado ? 1 : 0;
    t.fieldByName(QStringLiteral("CdMrc")) = i.produto;
    t.fieldByName(QStringLiteral("DescrMerc")) = i.descricao.left(60);
    t.fieldByName(QStringLiteral("QTDE_DEVOL")) = i.quantidade;
    t.fieldByName(QStringLiteral("Preco")) = i.prunit;
    t.fieldByName(QStringLiteral("Lote")) = i.lote.left(15);
    t.fieldByName(QStringLiteral("ICMS")) = i.icms;
    t.fieldByName(QStringLiteral("CFOP")) = i.cfop;
    t.fieldByName(QStringLiteral("Qtde_Saldo")) = saldo;
    // Zero means the item names no consignment, and the document fields are then left unset
    // instead of showing a 0. NDOCUM1 is filled only for several notes, where Itens() reads it
    // back; in a one-note return the header carries the number.
    if (i.consignacao != 0) {
        t.fieldByName(QStringLiteral("nDocum")) = QString::number(i.consignacao);
        if (variasNotas_)
            t.fieldByName(QStringLiteral("NDOCUM1")) = i.consignacao;
    }
    if (variasNotas_)
        t.fieldByName(QStringLiteral("NF")) = i.nf;
    t.post();
}

void TFrm_CabDevConsignacao::CarregaClientDataSet()
{
    // Stored items are entered with a balance of 0 and marked as stored, so they count in the
    // total and show in the grid but are passed over by the save.
    for (const ItemDevConsignacao& i : ItensGravadosDevConsignacao(TransacaoCabDevConsig(), Numero()))
        AcrescentaItem(i, 0, true);
    ClientDataSet->first();
    Totaliza();
}

// ------------------------------------------------------------------ descriptions and checks

bool TFrm_CabDevConsignacao::Descricoesf2()
{
    // Only the several-note kind has a representative and a destination typed by hand, so a
    // one-note return goes straight to the CFOP check. False means the focus has been sent to a
    // box that needs correcting.
    if (variasNotas_) {
        const QString representante = Edt_CdCom->text().trimmed();
        if (representante.isEmpty()) {
            LblComis->clear();
        } else {
            const QString nome = BuscaCampo(QStringLiteral("NOMECOMIS"), QStringLiteral("CDCOM"), QStringLiteral("COMIS"),
                                            BancoCabDevConsig(), representante);
            LblComis->setText(nome);
            // An unknown representative is only a warning: the method carries on, and just the
            // destination and the CFOP can make it return false. The focus is moved only if the
            // box is open, because in an alteration the whole group is disabled.
            if (nome.isEmpty()) {
                AvisoCabDevConsig(QStringLiteral("O código do representante não foi encontrado ou então pode estar como inativo."));
                if (Edt_CdCom->isEnabled())
                    Edt_CdCom->setFocus();
            }
        }
        const QString destino = Edt_Loja->text().trimmed();
        if (destino.isEmpty()) {
            LblDsFantasia->clear();
        } else {
            const QString nome = FantasiaCabDevConsig(destino);
            // A blank name alone doesn't prove the store is missing. If store 7 exists with no
            // FANTASIA, the name is empty but the query by key finds its row, so the check passes
            // with a blank label. Only when both come back empty is the store refused.
            if (nome.isEmpty() && BuscaLinha(BancoCabDevConsig(), QStringLiteral("select CDLOJA from LOJA where CDLOJA = :L"),
                                             {{QStringLiteral("L"), destino}})
                                      .isEmpty()) {
                QApplication::beep();
                AvisoSimples(QStringLiteral("A empresa não foi cadastrada."));
                LblDsFantasia->clear();
                Edt_Loja->setFocus();
                return false;
            }
            LblDsFantasia->setText(nome);
        }
        LblDsFantasia1->setText(FantasiaCabDevConsig(Edt_LojaDest->text()));
    }
    return ConfereCfopDevConsig(Edt_CfOp1, LblOperacao1);
}

void TFrm_CabDevConsignacao::Edt_IcmsExit()
{
    // An empty rate becomes 0,00 and a readable one is rewritten with two decimals, so 17,5
    // becomes 17,50. Unreadable text is left as typed, with the focus back on it for correction.
    const QString texto = Edt_Icms->text().trimmed();
    if (texto.isEmpty()) {
        Edt_Icms->setText(QStringLiteral("0,00"));
        return;
    }
    const std::optional<double> v = br::leNumero(texto);
    if (!v) {
        AvisoCabDevConsig(br::mensagemNumeroInvalido(texto));
        Edt_Icms->setFocus();
        return;
    }
    Edt_Icms->setText(br::number(*v, 2));
}

// ------------------------------------------------------------------ the consignment

void TFrm_CabDevConsignacao::Edt_ConsigExit()
{
    // Loading a consignment disables this box, and that is what makes the load happen once.
    // Without the test, leaving the box again would append the same products a second time, since
    // the load doesn't empty the list first.
    if (Edt_Consig->isEnabled())
        CarregaConsignacao();
}

void TFrm_CabDevConsignacao::Btn_ConsigClick()
{
    // The coalesce matters: in SQL a null SITUACAO compared with 'F' is neither true nor false and
    // the row would drop out. Treated as an empty text, it counts as still pending.
    // CarregaConsignacao repeats the condition, so both must change together.
    const QString condicao = QStringLiteral("where coalesce(SITUACAO, '') <> 'F'");
    BuscaTelaCampo b{DmQuiroval->Qr_Local,
                     QStringLiteral("select * from CABCONSIG ") + condicao,
                     QStringLiteral("CabConsig"),
                     {},
                     condicao,
                     QStringLiteral(" order by NDOCUM"),
                     {{QStringLiteral("NDOCUM"), QStringLiteral("Consignação nº")},
                      {QStringLiteral("NF"), QStringLiteral("N.F.")},
                      {QStringLiteral("DTDOCUM"), QStringLiteral("Data")},
                      {QStringLiteral("LOJAORIG"), QStringLiteral("Loja de origem"), 300},
                      {QStringLiteral("LOJADEST"), QStringLiteral("Loja de Destino"), 300}},
                     QStringLiteral("NDOCUM"),
                     {},
                     QStringLiteral("Pesquisar por Loja"),
                     {},
                     false,
                     {},
                     {}};
    // The box takes three digits; a longer number comes through the lookup.
    Edt_Consig->setMaxLength(10);
    {
        // Opening the lookup takes the focus from the box. The raised flag keeps that from running
        // Edt_ConsigExit on the old text; the load is then called once, explicitly, after the
        // choice.
        const QScopedValueRollback<bool> semSaida(avisando_, true);
        AbreBusca(b, Edt_Consig, nullptr);
    }
    CarregaConsignacao();
}

// Fills the header from the consignment, fixes it, then brings in the products. Each early return
// leaves the boxes open and the list untouched, with the focus on the number, so the user can
// simply try another one.
void TFrm_CabDevConsignacao::CarregaConsignacao()
{
    const QString texto = Edt_Consig->text().trimmed();
    if (texto.isEmpty()) {
        AvisoCabDevConsig(QStringLiteral("Não é possivel gravar uma devolução de consignação sem o número da consignação."));
        Edt_Consig->setFocus();
        return;
    }
    bool ok = false;
    // The conversion also fails on numbers too large for an int: 3000000000 is all digits but is
    // reported as invalid instead of reaching the query.
    const int numero = texto.toInt(&ok);
    if (!ok) {
        AvisoCabDevConsig(br::mensagemNumeroInvalido(texto));
        Edt_Consig->setFocus();
        return;
    }
    // A consignment that doesn't exist and one already closed both give an empty row, hence the
    // single message that covers the two.
    const QVariantMap c = BuscaLinha(BancoCabDevConsig(),
                                     QStringLiteral("select LOJAORIG, LOJADEST, CDCOM, ICMS, CFOP from CABCONSIG "
                                                    "where NDOCUM = :NDOCUM and coalesce(SITUACAO, '') <> 'F'"),
                                     {{QStringLiteral("NDOCUM"), numero}});
    if (c.isEmpty()) {
        AvisoCabDevConsig(QStringLiteral("Consignação inexistente ou já atendida."));
        Edt_Consig->setFocus();
        return;
    }
    // The goods travel back, so the stores are crossed. A consignment from store 1 to store 5
    // gives a return from 5, in Edt_Loja, to 1, in Edt_LojaDest.
    Edt_LojaDest->setText(c.value(QStringLiteral("LOJAORIG")).toString().trimmed());
    Edt_Loja->setText(c.value(QStringLiteral("LOJADEST")).toString().trimmed());
    Edt_CdCom->setText(c.value(QStringLiteral("CDCOM")).toString().trimmed());
    const QVariant icms = c.value(QStringLiteral("ICMS"));
    // A null rate leaves the box empty, which keeps "no rate" apart from a rate of 0,00.
    Edt_Icms->setText(icms.isNull() ? QString() : br::number(dbvalue::toDouble(icms), 2));
    // The return's own operation, not the consignment's shipment: the store that issues its note is
    // the current one.
    Edt_CfOp1->setText(CfopDevolucaoConsignacao(TransacaoCabDevConsig(), Frm_principal ? Frm_principal->CodigoEmpresa() : QString(),
                                                c.value(QStringLiteral("LOJAORIG")).toString(),
                                                c.value(QStringLiteral("LOJADEST")).toString()));
    // From here the header describes this consignment and the items about to be added belong to
    // it. Reopening one of these boxes alone could leave the header and the list speaking of
    // different documents.
    for (QWidget* w : std::initializer_list<QWidget*>{Edt_Loja, Edt_LojaDest, Edt_CdCom, Btn_Consig, Edt_Consig})
        w->setEnabled(false);
    LblComis->setText(BuscaCampo(QStringLiteral("NOMECOMIS"), QStringLiteral("CDCOM"), QStringLiteral("COMIS"), BancoCabDevConsig(),
                                 Edt_CdCom->text()));
    LblDsFantasia->setText(FantasiaCabDevConsig(Edt_Loja->text()));
    LblDsFantasia1->setText(FantasiaCabDevConsig(Edt_LojaDest->text()));
    // The result isn't needed, but the order is: a CFOP that isn't registered is emptied here,
    // before CarregaProdutosConsignacao copies the box into each item.
    ConfereCfopDevConsig(Edt_CfOp1, LblOperacao1);
    CarregaProdutosConsignacao();
}

void TFrm_CabDevConsignacao::CarregaProdutosConsignacao()
{
    const int numero = Edt_Consig->text().trimmed().toInt();
    if (BuscaLinha(BancoCabDevConsig(), QStringLiteral("select NDOCUM from CABCONSIG where NDOCUM = :NDOCUM"),
                   {{QStringLiteral("NDOCUM"), numero}})
            .isEmpty()) {
        AvisoCabDevConsig(QStringLiteral("Consignação inexistente ou já atendida."));
        Edt_Consig->setFocus();
        return;
    }
    const QList<ItemDevConsignacao> itens = ItensPendentesConsignacao(TransacaoCabDevConsig(), numero);
    // With nothing left to return, the list stays as it was and only the warning is given. The
    // header has already been filled and fixed by then.
    if (itens.isEmpty()) {
        AvisoCabDevConsig(QStringLiteral("A consignação escolhida não tem produtos associados."));
        return;
    }
    // The loop takes a copy of each item because it sets the consignment number and, when the box
    // has one, the return's CFOP in place of the item's own.
    for (ItemDevConsignacao i : itens) {
        i.consignacao = numero;
        // Each item under the return's operation too.
        if (!Edt_CfOp1->text().trimmed().isEmpty())
            i.cfop = Edt_CfOp1->text().trimmed();
        // The quantity goes in twice, as the proposed return and as the balance. An item that
        // comes with 3 starts with QTDE_DEVOL 3 and Qtde_Saldo 3, so the default is to return all
        // of it.
        AcrescentaItem(i, i.quantidade, false);
    }
    ClientDataSet->first();
    Totaliza();
}

void TFrm_CabDevConsignacao::BitBtn2Click()
{
    AbreBuscaCfopDevConsig(Edt_CfOp1, LblOperacao1);
}

// ------------------------------------------------------------------ the items

void TFrm_CabDevConsignacao::Totaliza()
{
    // Each line rounded once at its price's four places (core/ValorDaLinha.h), the lines added.
    Decimal total(0, 2);
    // Adding up means walking the table, which moves the current row that the grid, the alteration
    // and the removal work on. The position is remembered and restored, and left alone when there
    // was no current row. Two lines of 3 × 10,50 and 2 × 4,25 show 40,00. Run it after every
    // change to the list.
    MemTable& t = *ClientDataSet;
    const int atual = t.recNo();
    for (t.first(); !t.eof(); t.next())
        SomaDaLinha(total, ValorDaLinha(t, "Preco", nullptr, "QTDE_DEVOL", 4));
    if (atual >= 0)
        t.moveTo(atual);
    LblTotalNota->setText(FormataValorDaLinha(total));
    // The items are the destination's consignments: it is fixed while the list holds any.
    if (variasNotas_) {
        // Removing the last item therefore opens the destination again, and adding the first one
        // closes it.
        Edt_Loja->setEnabled(t.isEmpty());
        BtnLocal1->setEnabled(t.isEmpty());
    }
}

QList<ItemDevConsignacao> TFrm_CabDevConsignacao::Itens() const
{
    QList<ItemDevConsignacao> r;
    // The method is const for the window but moves the shared table's cursor, so it restores the
    // row as Totaliza does. Calling it inside another walk over the same table without that would
    // upset the walk.
    MemTable& t = *ClientDataSet;
    const int atual = t.recNo();
    for (t.first(); !t.eof(); t.next()) {
        // A stored item is posted already: only those added in this window go to the save.
        if (t.fieldByName(QStringLiteral("Gravado")).asInteger() == 1)
            continue;
        ItemDevConsignacao i;
        i.produto = t.fieldByName(QStringLiteral("CdMrc")).asString().trimmed();
        i.descricao = t.fieldByName(QStringLiteral("DescrMerc")).asString();
        i.quantidade = t.fieldByName(QStringLiteral("QTDE_DEVOL")).asFloat();
        i.prunit = t.fieldByName(QStringLiteral("Preco")).asFloat();
        i.lote = t.fieldByName(QStringLiteral("Lote")).asString();
        // The rate and, below, the invoice are taken as variants and not as numbers, so that an
        // unset field stays null on its way to the save instead of turning into 0.
        i.icms = t.fieldByName(QStringLiteral("ICMS")).value();
        i.cfop = t.fieldByName(QStringLiteral("CFOP")).asString().trimmed();
        // In a one-note return the items carry 0, because the consignment number goes with the
        // header, in NDOCUM1.
        i.consignacao = variasNotas_ ? t.fieldByName(QStringLiteral("NDOCUM1")).asInteger() : 0;
        i.nf = t.fieldByName(QStringLiteral("NF")).value();
        r << i;
    }
    if (atual >= 0)
        t.moveTo(atual);
    return r;
}

void TFrm_CabDevConsignacao::Btn_IncluirClick()
{
    // In a one-note return Edt_Loja is filled only by loading a consignment, so an empty box means
    // none has been chosen. That is why the focus goes to the consignment number in that kind and
    // to the store itself in the other.
    if (Edt_Loja->text().trimmed().isEmpty()) {
        AvisoCabDevConsig(QStringLiteral("Informe a empresa de destino."));
        (variasNotas_ ? Edt_Loja : Edt_Consig)->setFocus();
        return;
    }
    AbreDialogoItem(true);
}

void TFrm_CabDevConsignacao::Btn_AlterarClick()
{
    // A double click on the grid arrives here without passing through the button, so its disabled
    // state has to be tested again to protect the stored items of a one-note return. The
    // several-note kind has that button hidden and isn't governed by it.
    if (!TFrameBotoesDeBaixo1->Btn_Alterar->isEnabled() && !variasNotas_)
        return;
    if (Edt_Loja->text().trimmed().isEmpty()) {
        AvisoCabDevConsig(QStringLiteral("Informe a empresa de destino."));
        (variasNotas_ ? Edt_Loja : Edt_Consig)->setFocus();
        return;
    }
    // With no rows there is no current item for the dialog to read.
    if (ClientDataSet->isEmpty())
        return;
    AbreDialogoItem(false);
}

void TFrm_CabDevConsignacao::AbreDialogoItem(bool inclusao)
{
    // The dialog is published in its global pointer before it is filled and run, so it can be
    // reached there while it is open.
    auto* d = Frm_DetalhesMercDevConsig = new TFrm_DetalhesMercDevConsig;
    if (inclusao) {
        d->setWindowTitle(QStringLiteral("Inclusão de produtos da devolução de consignação"));
    } else {
        // The item altered is the table's current row, the one selected in the grid. Its
        // outstanding quantity is asked from the database again instead of being taken from the
        // row's balance, and counts as 0 when there is none for that product.
        MemTable& t = *ClientDataSet;
        const QString produto = t.fieldByName(QStringLiteral("CdMrc")).asString().trimmed();
        d->setWindowTitle(QStringLiteral("Alteração da produtos da devolução"));
        // The outstanding quantity keeps its fractions: 5 sent and 2,5 returned leave 2,50, not 3.
        const double restante = RestanteItemConsignacao(TransacaoCabDevConsig(), Edt_Consig->text().trimmed().toInt(), produto)
                                    .value_or(0);
        d->PreencheAlteracao(produto, t.fieldByName(QStringLiteral("QTDE_DEVOL")).asFloat(), restante,
                             t.fieldByName(QStringLiteral("Lote")).asString(), t.fieldByName(QStringLiteral("ICMS")).value(),
                             t.fieldByName(QStringLiteral("CFOP")).asString().trimmed(), t.fieldByName(QStringLiteral("Preco")).asFloat());
    }
    ui::modal(d);
}

void TFrm_CabDevConsignacao::Btn_ExcluirClick()
{
    // The button is disabled for a stored return, and the test here holds that rule for calls that
    // don't come from a click. What is removed is thus a row of the list in memory; no database
    // command is issued.
    if (!TFrameBotoesDeBaixo1->Btn_Excluir->isEnabled())
        return;
    if (ClientDataSet->isEmpty()) {
        AvisoCabDevConsig(QStringLiteral("Arquivo Vazio."));
        return;
    }
    const QString produto = ClientDataSet->fieldByName(QStringLiteral("CdMrc")).asString().trimmed();
    // The question names the return being edited, not the one the list stands on.
    const QString pergunta = variasNotas_ ? QStringLiteral("Deseja excluir o produto ") + produto + QStringLiteral(" ?")
                                          : QStringLiteral("Deseja excluir o produto ") + produto + QStringLiteral(" do documento ")
                                                + (Numero() > 0 ? QString::number(Numero()) : QString()) + QStringLiteral(" ?");
    if (AvisoUsuario(pergunta, QStringLiteral("SN"), QStringLiteral("P")))
        ClientDataSet->remove();
    // Also run after a refusal, which does no harm: the total is recomputed from the same rows.
    Totaliza();
}

void TFrm_CabDevConsignacao::BtnExcluirProdutosClick()
{
    // Clears the whole list in memory after one question, without touching the database. The total
    // that follows then shows zero.
    if (AvisoUsuario(QStringLiteral("Deseja apagar os produtos ?"), QStringLiteral("SN"), QStringLiteral("P")))
        ClientDataSet->emptyTable();
    Totaliza();
}

// ------------------------------------------------------------------ the save

void TFrm_CabDevConsignacao::Btn_Salvar1Click()
{
    // The shared document flow takes over and calls back the methods below: the checks, the write
    // inside its transaction, and what follows a successful save.
    SalvaDocumento();
}

// Each failed check explains itself, puts the focus where it can be corrected if there is such a
// box, and returns false, so nothing is written. The header and the list are left as they are for
// another attempt.
bool TFrm_CabDevConsignacao::ConfereDocumento()
{
    if (Edt_LojaDest->text().trimmed() == Edt_Loja->text().trimmed()) {
        AvisoCabDevConsig(variasNotas_ ? QStringLiteral("A empresa de destino está igual a empresa de origem.")
                                       : QStringLiteral("A empresa de destino está igual á empresa de origem."));
        Edt_Loja->setFocus();
        return false;
    }
    if (Edt_Loja->text().trimmed().isEmpty()) {
        AvisoCabDevConsig(QStringLiteral("Informe o empresa de destino."));
        Edt_Loja->setFocus();
        return false;
    }
    // Stored items count here as well, so an alteration that adds nothing new can still be saved,
    // for example to change only the observations.
    if (ClientDataSet->isEmpty()) {
        AvisoCabDevConsig(QStringLiteral("Os produtos não foram incluidos."));
        return false;
    }
    // The save can be asked for while the cursor is still in a box, before its leave check has
    // run, so the typed codes are checked once more. An alteration has these boxes closed and
    // skips it. The raised flag keeps the messages from setting off the leave checks.
    if (variasNotas_ && Inclusao()) {
        const QScopedValueRollback<bool> semSaida(avisando_, true);
        if (!Descricoesf2())
            return false;
    }
    if (!TextosGravaveis(this))
        return false;
    const QString nf = Edt_Nf->text().trimmed();
    bool ok = true;
    // The box takes ten digits, more than an int column holds, so the text is read as a 64-bit
    // number first: 3000000000 reads well but exceeds 2147483647 and is refused. The conversion
    // sets ok before it is tested on the right. An empty invoice is allowed, and ok then keeps its
    // initial true.
    if (!nf.isEmpty() && (nf.toLongLong(&ok) > INT_MAX || !ok)) {
        AvisoCabDevConsig(QStringLiteral("O número da nota fiscal não pode passar de ") + QString::number(INT_MAX)
                          + QStringLiteral("."));
        Edt_Nf->setFocus();
        return false;
    }
    return true;
}

QVariant TFrm_CabDevConsignacao::GravaDocumento(Transaction& transacao)
{
    // The number 0 asks for a new return, another number for a change to that one. Only unsaved
    // items are passed along, and the header as it was read goes with an alteration, while an
    // inclusion has none and passes null. All of it goes through the transaction received, so it
    // stands or falls together.
    GravacaoDevConsignacao d;
    d.numero = Numero();
    d.cabecalho = ValoresCabecalho();
    const QString usuario = Frm_principal ? Frm_principal->UsuarioAtual() : QString();
    return GravaDevolucaoConsignacao(transacao, d, Itens(), usuario, QDateTime::currentDateTime(),
                                     Inclusao() ? nullptr : CabecalhoLido());
}

void TFrm_CabDevConsignacao::AposGravar(const QVariant& numero)
{
    // Shows the number the save produced, which for a new return is known only now.
    DbDoc1->setText(numero.toString());
}

void TFrm_CabDevConsignacao::FechaDocumento()
{
    // The list stands on the saved return: its print is the one offered.
    if (AvisoUsuario(QStringLiteral("Deseja imprimir a devolução de consignação agora ?"), QStringLiteral("SN"), QStringLiteral("P")))
        ImprimeDevolucao();
    Fecha();
}

void TFrm_CabDevConsignacao::ImprimeDevolucao()
{
    // Printing belongs to the list window, which acts on the row it stands on. If that window
    // isn't open, nothing is printed and the closing goes on.
    if (Frm_ConsultaDevConsignacao)
        Frm_ConsultaDevConsignacao->TFrameBase1TbListarClick();
}

// ------------------------------------------------------------------ leaving

void TFrm_CabDevConsignacao::Btn_SairClick()
{
    // An empty list brings a second question, since leaving then means abandoning a return without
    // products. Refusing either one keeps the window open. This path never saves, so items added
    // but not yet saved are lost.
    if (!AvisoUsuario(QStringLiteral("Deseja sair ?"), QStringLiteral("SN"), QStringLiteral("I")))
        return;
    if (ClientDataSet->isEmpty()
        && !AvisoUsuario(QStringLiteral("Esta devolução de consignação não tem produtos. Caso saia agora ela será excluída. Confirma ?"),
                         QStringLiteral("SN"), QStringLiteral("P")))
        return;
    Fecha();
}

void TFrm_CabDevConsignacao::AoFechar()
{
    if (Frm_principal)
        Frm_principal->FechaTabelasAuxiliares();
    // The destruction is put off to the event loop because closing is usually started from one of
    // the window's own handlers, which must still return to a living object.
    deleteLater();
}

// ------------------------------------------------------------------ keys and colours

bool TFrm_CabDevConsignacao::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(event);
        // The grid keeps its own keys, such as the arrows; only Escape is taken, to leave as the
        // exit button does. The box keys below would otherwise turn its navigation into moves
        // between fields.
        if (watched == Dbg_Grid) {
            if (tecla->key() == Qt::Key_Escape) {
                protegido([&] { Btn_SairClick(); });
                return true;
            }
            return QDialog::eventFilter(watched, event);
        }
        // The actions offered to the shared key handling, in order: next field, previous field,
        // save, leave. A key it accepts is consumed here and doesn't reach the box.
        const TeclasTela teclas{[this] { focusNextChild(); }, [this] { focusPreviousChild(); },
                                [this] { protegido([&] { Btn_Salvar1Click(); }); },
                                [this] { protegido([&] { Btn_SairClick(); }); }};
        if (TeclaDeEntrada(watched, tecla, teclas))
            return true;
    }
    // The box is painted as entered when it gains the focus and as left, further down, when its
    // check passes. The event itself goes on to the widget in both cases, which needs it for its
    // cursor.
    if (event->type() == QEvent::FocusIn)
        if (auto* w = qobject_cast<QWidget*>(watched); w && watched != Dbg_Grid)
            PintaCaixa(w, QStringLiteral("E"));
    if (event->type() == QEvent::FocusOut && !avisando_ && !saindo_ && SaidaDoUsuario(event)) {
        // The checks below open messages and send the focus back, which produces further focus
        // losses. Raising the flag here keeps them from nesting, whatever path the handler takes
        // out.
        const QScopedValueRollback<bool> saindo(avisando_, true);
        auto* w = qobject_cast<QWidget*>(watched);
        protegido([&] {
            bool ok = true;
            if (watched == Edt_Consig)
                Edt_ConsigExit();
            else if (watched == Edt_Icms)
                Edt_IcmsExit();
            else if (watched == Edt_CfOp1 || watched == Edt_CdCom)
                ok = Descricoesf2();
            else if (watched == Edt_Loja && variasNotas_ && Edt_Loja->isEnabled()) {
                // An empty destination may be left for later, because the save insists on it. One
                // equal to the origin is refused at once, before its name is looked up. The test
                // for an enabled box skips a destination already fixed by the items.
                if (!Edt_Loja->text().trimmed().isEmpty() && Edt_Loja->text().trimmed() == Edt_LojaDest->text().trimmed()) {
                    AvisoCabDevConsig(QStringLiteral("A empresa de destino está igual a empresa de origem."));
                    Edt_Loja->setFocus();
                    ok = false;
                } else {
                    ok = Descricoesf2();
                }
            }
            // After a check that returned false the focus is going back to the box, so it keeps
            // the colour of a box being edited.
            if (ok && w && watched != Dbg_Grid)
                PintaCaixa(w, QStringLiteral("S"));
        });
    }
    return QDialog::eventFilter(watched, event);
}
