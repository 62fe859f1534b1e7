/*
 * Runs the editor window of one purchase return: header boxes, a grid of returned products and a
 * list of payables to discount. Products and discounts are edited in two memory tables,
 * ClientDataSet and ClientDataSetTit, and GravaDocumento hands them over beside the copies read
 * from the database, linhasGravadas_ and titulosGravados_. A new return takes its lines from the
 * purchase in Edt_CompraExit; a stored one loads them in FormShow, so AoAbrir has to set title and
 * number before the first show. The window title and the number label are state, read by
 * Inclusao() and Numero(). The flag avisando_ keeps the focus checks from starting again while one
 * of them shows a message or moves the focus.
 */
#include "returns/Unt_DetalhesCabDevCompras.h"

#include "core/MenuPrincipal.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/GravacaoBanco.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/MontaTela.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "core/UntFrameBotoesDeBaixo.h"
#include "core/senha.h"
#include "db/DataSetModel.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/MemTable.h"
#include "db/Query.h"
#include "finance/RegrasFinanceiras.h"
#include "db/BrLocale.h"
#include "partners/TelaForn.h"
#include "platform/Dialogs.h"
#include "registers/Unt_OpFiscal.h"
#include "returns/Unt_ConsultaDevTitulos.h"
#include "returns/Unt_DetalhesDevMerc.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableView>
#include <QToolButton>

#include <algorithm>
#include <cmath>

// The destructor resets this pointer, but only while it still points to the dialog being
// destroyed.
TFrm_DetalhesCabDevCompras* Frm_DetalhesCabDevCompras = nullptr;

namespace {

// A caption is 16 pixels high, so its control goes 16 below it: "Data" sits at y 52 and its date
// box at 68.
QLabel* LegendaDevCompra(QWidget* pai, const QString& texto, int x, int y, int largura = 200)
{
    auto* l = new QLabel(texto, pai);
    l->setGeometry(x, y, largura, 16);
    return l;
}

// Only the characters the box takes: the others beep and are dropped.
bool TeclaRecusadaDevCompra(const QKeyEvent* tecla, const QString& aceitos)
{
    // Keys without text, such as the arrows, pass. Backspace, Enter, Tab and Escape carry control
    // characters that the loop below would refuse, so they are let through by key code first.
    const QString texto = tecla->text();
    if (texto.isEmpty() || tecla->key() == Qt::Key_Backspace || tecla->key() == Qt::Key_Return
        || tecla->key() == Qt::Key_Enter || tecla->key() == Qt::Key_Tab || tecla->key() == Qt::Key_Escape)
        return false;
    // One bad character refuses the whole key text. With ",." as the extra set, "5" and "," pass
    // and "A" is refused; with an empty set only digits pass.
    for (QChar c : texto)
        if (!c.isDigit() && !aceitos.contains(c))
            return true;
    return false;
}

// Dereferences DmQuiroval unchecked, so the data module must exist; AoFechar tests it before using
// the transaction.
Database& BancoDevCompra()
{
    return DmQuiroval->DbQuiroval;
}

// The loads, the deletion in Btn_SairClick and the rollback in AoFechar all work on this one
// default transaction.
Transaction& TransacaoDevCompra()
{
    return DmQuiroval->DbQuiroval.defaultTransaction();
}

} // namespace

// The controls are created before anything refers to them: the signal connections, the event
// filter list and, last, DeclaraCabecalho, which takes pointers to the boxes.
TFrm_DetalhesCabDevCompras::TFrm_DetalhesCabDevCompras(QWidget* parent) : TDialogoComSaida(parent)
{
    setObjectName(QStringLiteral("Frm_DetalhesCabDevCompras"));
    new TGuardaJanela(this);

    LegendaDevCompra(this, QStringLiteral("Nº da devolução"), 10, 8);
    LblBoleto = new QLabel(this);
    LblBoleto->setObjectName(QStringLiteral("LblBoleto"));
    LblBoleto->setGeometry(10, 24, 100, 21);

    Edt_Fornec = CriaCaixa(this, QStringLiteral("Fornecedor"), "Edt_Fornec", 130, 8, 90, kDigitosCodigoFornecedor, false);
    BtnFornec = BotaoAoLado(this, "BtnFornec", Edt_Fornec, QStringLiteral("Tabela de fornecedores F2"));
    LblFornecedor1 = RotuloAoLado(this, BtnFornec, 330);
    LblFornecedor1->setObjectName(QStringLiteral("LblFornecedor1"));

    Edt_Compra = CriaCaixa(this, QStringLiteral("Compra Nº"), "Edt_Compra", 10, 52, 110, 10);
    BtnCompra = BotaoAoLado(this, "BtnCompra", Edt_Compra, QStringLiteral("Tabela de compras F2"));
    Edt_NfDev = CriaCaixa(this, QStringLiteral("N.F. de devolução Nº"), "Edt_NfDev", 170, 52, 130, 10);
    LegendaDevCompra(this, QStringLiteral("Data"), 320, 52);
    Dtp_Data = new QDateEdit(this);
    Dtp_Data->setObjectName(QStringLiteral("Dtp_Data"));
    Dtp_Data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    Dtp_Data->setGeometry(320, 68, 110, 21);
    // Today is the starting date of a new return; the DTDEVOL entry of DeclaraCabecalho replaces
    // it when a stored value is shown.
    Dtp_Data->setDate(QDate::currentDate());

    LegendaDevCompra(this, QStringLiteral("Tipo de crédito"), 450, 52);
    Ckbox = new QCheckBox(QStringLiteral("Desconta Titulo do Contas a Pagar"), this);
    Ckbox->setObjectName(QStringLiteral("Ckbox"));
    Ckbox->setGeometry(450, 68, 250, 21);
    BtnTitulos = CriaBotaoTela(this, "BtnTitulos", QStringLiteral("Títulos"));
    BtnTitulos->setGeometry(710, 66, 90, 25);
    // Disabled until Ckbox is ticked; the toggled connection below keeps the two in step and
    // FormShow aligns them once more.
    BtnTitulos->setEnabled(false);

    Edt_Icms = CriaCaixa(this, QStringLiteral("ICMS %"), "Edt_Icms", 10, 96, 60, 5, false);
    Edt_CfOp1 = CriaCaixa(this, QStringLiteral("CFOP"), "Edt_CfOp1", 90, 96, 90, 8, false);
    BtnCfop = BotaoAoLado(this, "BtnCfop", Edt_CfOp1, QStringLiteral("Tabela de CFOP F2"));
    LblOperacao1 = RotuloAoLado(this, BtnCfop, 560);
    LblOperacao1->setObjectName(QStringLiteral("LblOperacao1"));

    LegendaDevCompra(this, QStringLiteral("Motivo da devolução"), 10, 140);
    Edt_Motivo1 = new QLineEdit(this);
    Edt_Motivo1->setObjectName(QStringLiteral("Edt_Motivo1"));
    Edt_Motivo1->setGeometry(10, 156, 560, 21);
    Edt_Motivo1->setMaxLength(60);
    ForcaMaiusculas(Edt_Motivo1);
    Edt_Motivo2 = new QLineEdit(this);
    Edt_Motivo2->setObjectName(QStringLiteral("Edt_Motivo2"));
    Edt_Motivo2->setGeometry(10, 180, 560, 21);
    Edt_Motivo2->setMaxLength(60);
    ForcaMaiusculas(Edt_Motivo2);

    // The product lines being edited. The grid, Linhas() and the total label all read this table,
    // so a change here reaches the database only through the save.
    ClientDataSet = new MemTable(this);
    ClientDataSet->addFieldDef(QStringLiteral("CdMrc"), FieldType::String, kDigitosCodigoProduto);
    ClientDataSet->addFieldDef(QStringLiteral("DescrMerc"), FieldType::String, 40);
    ClientDataSet->addFieldDef(QStringLiteral("Cor"), FieldType::String, 10);
    ClientDataSet->addFieldDef(QStringLiteral("Qtde"), FieldType::Float);
    ClientDataSet->addFieldDef(QStringLiteral("prunit"), FieldType::Float);
    ClientDataSet->addFieldDef(QStringLiteral("Ipi"), FieldType::Float);
    ClientDataSet->addCalcField(QStringLiteral("Total"), FieldType::Float);
    // Ipi is an amount per unit, not a rate, so it is added to the price before multiplying: price
    // 10.00, Ipi 0.50 and quantity 3 give (10.00 + 0.50) * 3 = 31.50.
    ClientDataSet->setOnCalcFields([](DataSet& d) {
        d.fieldByName(QStringLiteral("Total")) = (d.fieldByName(QStringLiteral("prunit")).asFloat()
                                                  + d.fieldByName(QStringLiteral("Ipi")).asFloat())
                                                 * d.fieldByName(QStringLiteral("Qtde")).asFloat();
    });
    // Four decimals for the unit price and two for the amounts; the formats affect display only,
    // and the fields keep their full floating value.
    ClientDataSet->setDisplayFormat(QStringLiteral("prunit"), QStringLiteral(",0.0000"));
    ClientDataSet->setDisplayFormat(QStringLiteral("Ipi"), QStringLiteral(",0.00"));
    ClientDataSet->setDisplayFormat(QStringLiteral("Total"), QStringLiteral(",0.00"));
    ClientDataSet->createDataSet();

    // The discount entries, one row per payable. SeqContasPagar carries the payable's sequence.
    // Descontar holds reais as a floating value, while TituloDevCompra counts centavos, so
    // CarregaTitulos and Titulos() convert in opposite directions.
    ClientDataSetTit = new MemTable(this);
    ClientDataSetTit->addFieldDef(QStringLiteral("NPARCELA"), FieldType::Integer);
    ClientDataSetTit->addFieldDef(QStringLiteral("SeqContasPagar"), FieldType::Integer);
    ClientDataSetTit->addFieldDef(QStringLiteral("obs"), FieldType::String, 40);
    ClientDataSetTit->addFieldDef(QStringLiteral("Descontar"), FieldType::Float);
    ClientDataSetTit->addFieldDef(QStringLiteral("CdMpg"), FieldType::String, 3);
    ClientDataSetTit->addFieldDef(QStringLiteral("descrmeio"), FieldType::String, 40);
    ClientDataSetTit->addFieldDef(QStringLiteral("dtvenc"), FieldType::Date);
    ClientDataSetTit->setDisplayFormat(QStringLiteral("Descontar"), QStringLiteral(",0.00"));
    ClientDataSetTit->createDataSet();

    Dbg_Grid = new QTableView(this);
    Dbg_Grid->setObjectName(QStringLiteral("Dbg_Grid"));
    Dbg_Grid->setGeometry(10, 210, 900, 290);
    // Cells are never edited in place: a line changes through the dialog opened by
    // Btn_AlterarClick, after which the total is recalculated.
    Dbg_Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Dbg_Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Dbg_Grid->verticalHeader()->hide();
    Modelo = new DataSetModel(ClientDataSet, Dbg_Grid);
    Modelo->setColumns({"Cor", "DescrMerc", "Qtde", "prunit", "Ipi", "Total"},
                       {QStringLiteral("Embalagem"), QStringLiteral("Descrição"), QStringLiteral("Qtde"),
                        QStringLiteral("Pr.Unitário"), QStringLiteral("Ipi R$"), QStringLiteral("Total")});
    Dbg_Grid->setModel(Modelo);
    Modelo->bindView(Dbg_Grid);
    // Lets eventFilter see Enter, Page Down and Escape before the table view handles them itself.
    Dbg_Grid->installEventFilter(this);
    connect(Dbg_Grid, &QTableView::doubleClicked, this, [this] { protegido([&] { Btn_AlterarClick(); }); });

    LegendaDevCompra(this, QStringLiteral("Total a Descontar (R$)"), 690, 506);
    LblTotalNota = new QLabel(QStringLiteral("0,00"), this);
    LblTotalNota->setObjectName(QStringLiteral("LblTotalNota"));
    LblTotalNota->setGeometry(690, 522, 220, 21);
    LblTotalNota->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    BtnExcluirProdutos = CriaBotaoTela(this, "BtnExcluirProdutos", QStringLiteral("Excluir produtos"));
    BtnExcluirProdutos->setGeometry(10, 510, 130, 25);

    TFrameBotoesDeBaixo1 = new TFrameBotoesDeBaixo(this);
    TFrameBotoesDeBaixo1->move(10, 545);
    // Lines come only from the purchase.
    TFrameBotoesDeBaixo1->Btn_Incluir->hide();
    TFrameBotoesDeBaixo1->Btn_Incluir->setEnabled(false);

    // Connects a control to a member function and runs it inside protegido, as the key handlers
    // do. The member pointer is captured by value because the connection outlives this
    // constructor.
    auto liga = [this](auto* origem, auto sinal, void (TFrm_DetalhesCabDevCompras::*acao)()) {
        connect(origem, sinal, this, [this, acao] { protegido([&] { (this->*acao)(); }); });
    };
    liga(BtnFornec, &QToolButton::clicked, &TFrm_DetalhesCabDevCompras::BtnFornecClick);
    liga(BtnCompra, &QToolButton::clicked, &TFrm_DetalhesCabDevCompras::BtnCompraClick);
    liga(BtnCfop, &QToolButton::clicked, &TFrm_DetalhesCabDevCompras::BtnCfopClick);
    liga(BtnTitulos, &QPushButton::clicked, &TFrm_DetalhesCabDevCompras::BtnTitulosClick);
    liga(BtnExcluirProdutos, &QPushButton::clicked, &TFrm_DetalhesCabDevCompras::BtnExcluirProdutosClick);
    liga(TFrameBotoesDeBaixo1->Btn_Salvar, &TBotaoPainel::clicked, &TFrm_DetalhesCabDevCompras::Btn_SalvarClick);
    liga(TFrameBotoesDeBaixo1->Btn_Alterar, &TBotaoPainel::clicked, &TFrm_DetalhesCabDevCompras::Btn_AlterarClick);
    liga(TFrameBotoesDeBaixo1->Btn_Excluir, &TBotaoPainel::clicked, &TFrm_DetalhesCabDevCompras::Btn_ExcluirClick);
    liga(TFrameBotoesDeBaixo1->Btn_Sair, &TBotaoPainel::clicked, &TFrm_DetalhesCabDevCompras::Btn_SairClick);
    // Also runs when code changes the tick, as BtnTitulosClick does when it unticks the box for a
    // zero total.
    connect(Ckbox, &QCheckBox::toggled, this, [this](bool marcado) { BtnTitulos->setEnabled(marcado); });

    // Everything that needs key filtering, focus colours or a check on leaving must be in this
    // list; eventFilter sees only objects installed here, plus the grid.
    for (QWidget* w : std::initializer_list<QWidget*>{Edt_Fornec, Edt_Compra, Edt_NfDev, Dtp_Data, Ckbox, Edt_Icms,
                                                       Edt_CfOp1, Edt_Motivo1, Edt_Motivo2})
        w->installEventFilter(this);
    // The title is more than text: Inclusao() recognises a new return by its first five letters,
    // so a reworded title must still begin with "Inclu".
    setWindowTitle(QStringLiteral("Inclusão de devolução de compras "));
    setGeometry(105, 113, 922, 613);
    // Zero counts as "no rate typed": Edt_CompraExit then replaces it with the rate of the
    // purchase.
    Edt_Icms->setText(QStringLiteral("0"));

    // Ties each box to its column in CABDEVCOMPRAS, whose key is store plus return number. The
    // date and the tick box need their own read and write functions: the tick is stored as "D",
    // and as an empty text when it is off.
    DeclaraCabecalho(
        this, QStringLiteral("CABDEVCOMPRAS"), {QStringLiteral("CDLOJA"), QStringLiteral("NBOLETO")},
        {
            CampoTela{Edt_Compra, "NF", FormaCampo::Aparado},
            CampoTela{Edt_NfDev, "NF1", FormaCampo::Aparado},
            CampoTela{Edt_Fornec, "CDFRN", FormaCampo::Inteiro},
            CampoProprioTela(
                Dtp_Data, "DTDEVOL", [this](const QVariant& v) { Dtp_Data->setDate(dbvalue::toDate(v)); },
                [this]() -> QVariant { return Dtp_Data->date(); }),
            // As the clerk types a rate ("17,50"); an empty box is stored null.
            CampoTela{Edt_Icms, "ICMS", FormaCampo::Taxa},
            CampoTela{Edt_CfOp1, "CFOP", FormaCampo::Aparado},
            CampoTela{Edt_Motivo1, "MOTIVO1"},
            CampoTela{Edt_Motivo2, "MOTIVO2"},
            CampoProprioTela(
                Ckbox, "TIPOCRED", [this](const QVariant& v) { Ckbox->setChecked(dbvalue::toString(v).trimmed() == QLatin1String("D")); },
                [this]() -> QVariant { return Ckbox->isChecked() ? QStringLiteral("D") : QStringLiteral(""); }),
        });
}

// Compares first, so that destroying an older dialog does not clear the pointer to a newer one.
TFrm_DetalhesCabDevCompras::~TFrm_DetalhesCabDevCompras()
{
    if (Frm_DetalhesCabDevCompras == this)
        Frm_DetalhesCabDevCompras = nullptr;
}

// "Inclusão de devolução de compras" starts with "Inclu" and gives true; the title set by AoAbrir
// starts with "Alter" and gives false.
bool TFrm_DetalhesCabDevCompras::Inclusao() const
{
    return windowTitle().left(5) == QLatin1String("Inclu");
}

// The store code comes from the main window on each call; without a main window it is empty.
QString TFrm_DetalhesCabDevCompras::Loja() const
{
    return Frm_principal ? Frm_principal->CodigoEmpresa() : QString();
}

// An empty or non-numeric label converts to 0, which means the return has no number yet. FormShow
// and Btn_SairClick depend on that.
int TFrm_DetalhesCabDevCompras::Numero() const
{
    return LblBoleto->text().trimmed().toInt();
}

// Gives 0 for an empty box, so the lookups that need a supplier test the text before using this
// number.
int TFrm_DetalhesCabDevCompras::Fornecedor() const
{
    return Edt_Fornec->text().trimmed().toInt();
}

// ------------------------------------------------------------------ showing

void TFrm_DetalhesCabDevCompras::showEvent(QShowEvent* event)
{
    // Qt sends a show event each time the window appears, and FormShow empties both memory tables,
    // so a second run would lose unsaved edits. The flag is set before the call so that a show
    // event during FormShow cannot start it again.
    QDialog::showEvent(event);
    if (mostrada_)
        return;
    mostrada_ = true;
    protegido([&] { FormShow(); });
}

void TFrm_DetalhesCabDevCompras::FormShow()
{
    // Prepares the window in a fixed order: names and checks, then empty tables, then the stored
    // lines and discounts if there are any, and the total at the end, once the lines are in place.
    if (!Edt_Fornec->text().trimmed().isEmpty())
        LblFornecedor1->setText(
            BuscaCampoNumerico(QStringLiteral("FANTASIAFORNEC"), QStringLiteral("CDFRN"), QStringLiteral("FORNEC"), BancoDevCompra(),
                               Edt_Fornec->text()));
    if (Frm_principal)
        Frm_principal->CoresDoGrid(Dbg_Grid);
    {
        // Descricoesf2 may show a message and move the focus. With avisando_ set, the focus-out
        // events this causes do not run the checks of the boxes; the flag returns to its former
        // value at the end of the block.
        const QScopedValueRollback<bool> semAviso(avisando_, true);
        if (!Edt_Compra->text().trimmed().isEmpty() || !Edt_Fornec->text().trimmed().isEmpty())
            Descricoesf2();
    }
    BtnTitulos->setEnabled(Ckbox->isChecked());
    // AcrescentaLinhas and CarregaTitulos only append, so both tables and both stored copies start
    // out empty.
    ClientDataSet->emptyTable();
    ClientDataSetTit->emptyTable();
    linhasGravadas_.clear();
    titulosGravados_.clear();
    // Both conditions matter: the title must say this is not a new return, and there must be a
    // number to read by. Otherwise the stored copies stay empty.
    if (!Inclusao() && Numero() > 0) {
        Transaction& t = TransacaoDevCompra();
        // These copies stay as read while the user edits the grid. The save receives them as the
        // earlier state, and Btn_SairClick tests whether the stored return had lines.
        linhasGravadas_ = LinhasGravadasDevCompra(t, Loja(), Numero());
        titulosGravados_ = TitulosGravadosDevCompra(t, Loja(), Numero());
        if (!Edt_CfOp1->text().trimmed().isEmpty())
            LblOperacao1->setText(BuscaCampo(QStringLiteral("DESCROP"), QStringLiteral("CFOP"), QStringLiteral("OPFISCAL"),
                                             BancoDevCompra(), Edt_CfOp1->text()));
        CarregaProdutos();
        CarregaTitulos();
    }
    setGeometry(105, 113, 922, 613);
    Totaliza();
}

void TFrm_DetalhesCabDevCompras::AcrescentaLinhas(const QList<LinhaDevCompra>& linhas)
{
    // Shared by the stored lines and the purchase items. It adds to what is already there without
    // looking for duplicates, so a caller must not run it twice for the same lines.
    for (const LinhaDevCompra& l : linhas) {
        ClientDataSet->append();
        ClientDataSet->fieldByName(QStringLiteral("CdMrc")) = l.produto;
        // Cut to the 40 characters declared for the field in the constructor.
        ClientDataSet->fieldByName(QStringLiteral("DescrMerc")) = l.descricao.left(40);
        ClientDataSet->fieldByName(QStringLiteral("Cor")) = l.cor;
        ClientDataSet->fieldByName(QStringLiteral("Qtde")) = l.quantidade;
        ClientDataSet->fieldByName(QStringLiteral("prunit")) = l.prunit;
        ClientDataSet->fieldByName(QStringLiteral("Ipi")) = l.ipi;
        ClientDataSet->post();
    }
    // Appending leaves the cursor on the last line; the grid should open on the first one.
    ClientDataSet->first();
}

void TFrm_DetalhesCabDevCompras::CarregaProdutos()
{
    // Copies the values into the table, so later edits in the grid leave linhasGravadas_ as it was
    // read.
    AcrescentaLinhas(linhasGravadas_);
}

void TFrm_DetalhesCabDevCompras::CarregaTitulos()
{
    for (const TituloDevCompra& e : titulosGravados_) {
        ClientDataSetTit->append();
        ClientDataSetTit->fieldByName(QStringLiteral("NPARCELA")) = e.parcela;
        ClientDataSetTit->fieldByName(QStringLiteral("SeqContasPagar")) = e.sequencia;
        ClientDataSetTit->fieldByName(QStringLiteral("obs")) = e.obs.left(40);
        // From centavos to reais: 12345 becomes 123.45. Titulos() makes the way back with
        // rounding.
        ClientDataSetTit->fieldByName(QStringLiteral("Descontar")) = static_cast<double>(e.valor) / 100.0;
        ClientDataSetTit->fieldByName(QStringLiteral("CdMpg")) = e.meio;
        ClientDataSetTit->fieldByName(QStringLiteral("descrmeio")) = e.descricaoMeio.left(40);
        ClientDataSetTit->fieldByName(QStringLiteral("dtvenc")) = e.vencimento;
        ClientDataSetTit->post();
    }
    ClientDataSetTit->first();
}

// ------------------------------------------------------------------ checks

bool TFrm_DetalhesCabDevCompras::Descricoesf2()
{
    // Checks the purchase when one is typed, otherwise the supplier. True means the one checked
    // exists; a failed check tells the user and moves the focus. With both boxes empty it clears
    // the supplier's name and returns false without a message.
    const QString compra = Edt_Compra->text().trimmed();
    const QString fornecedor = Edt_Fornec->text().trimmed();
    if (!compra.isEmpty()) {
        // A purchase is looked up within its supplier, so a number typed without one cannot be
        // checked: it is cleared and the focus goes to the supplier.
        if (fornecedor.isEmpty()) {
            AvisoUsuario(QStringLiteral("Informe o fornecedor desta devolução de compra."), QStringLiteral("OK"), QStringLiteral("I"));
            Edt_Compra->clear();
            Edt_Fornec->setFocus();
            return false;
        }
        // The number must belong to this supplier and this store; the same number under another
        // supplier is not accepted.
        const QVariantMap achada = BuscaLinha(BancoDevCompra(),
                                              QStringLiteral("select first 1 NDOCUM from CABCOMPRAS where CDLOJA = :CDLOJA "
                                                             "and CDFRN = :CDFRN and NDOCUM = :NDOCUM"),
                                              {{QStringLiteral("CDLOJA"), Loja()},
                                               {QStringLiteral("CDFRN"), Fornecedor()},
                                               {QStringLiteral("NDOCUM"), compra}});
        if (achada.isEmpty()) {
            QApplication::beep();
            AvisoSimples(QStringLiteral("A compra não foi cadastrada."));
            Edt_Compra->setFocus();
            return false;
        }
        return true;
    }
    if (!fornecedor.isEmpty()) {
        const QString fantasia = BuscaCampoNumerico(QStringLiteral("FANTASIAFORNEC"), QStringLiteral("CDFRN"),
                                                    QStringLiteral("FORNEC"), BancoDevCompra(), fornecedor);
        // Existence is tested on the code and not on the name just read, so a registered supplier
        // whose FANTASIAFORNEC is blank still passes.
        const QVariantMap existe = BuscaLinha(BancoDevCompra(), QStringLiteral("select CDFRN from FORNEC where CDFRN = :CDFRN"),
                                              {{QStringLiteral("CDFRN"), Fornecedor()}});
        if (existe.isEmpty()) {
            QApplication::beep();
            AvisoSimples(QStringLiteral("O fornecedor não foi cadastrado."));
            Edt_Fornec->setFocus();
            return false;
        }
        LblFornecedor1->setText(fantasia);
        return true;
    }
    LblFornecedor1->clear();
    return false;
}

void TFrm_DetalhesCabDevCompras::Edt_CfOp1Exit()
{
    // Runs the purchase and supplier check first, but its result only decides the colour at the
    // end; the operation is looked up either way.
    const bool passou = Descricoesf2();
    const QString cfop = Edt_CfOp1->text().trimmed();
    // An empty CFOP is accepted here and simply has no description.
    if (cfop.isEmpty()) {
        LblOperacao1->clear();
    } else {
        const QVariantMap op = BuscaLinha(BancoDevCompra(), QStringLiteral("select DESCROP from OPFISCAL where CFOP = :CFOP"),
                                          {{QStringLiteral("CFOP"), cfop}});
        // An unknown code is wiped and the focus brought back, and the early return leaves the box
        // without its exit colour.
        if (op.isEmpty()) {
            QApplication::beep();
            AvisoUsuario(OperacaoNaoCadastrada(), QStringLiteral("OK"), QStringLiteral("I"));
            Edt_CfOp1->clear();
            LblOperacao1->clear();
            Edt_CfOp1->setFocus();
            return;
        }
        LblOperacao1->setText(op.value(QStringLiteral("DESCROP")).toString().trimmed());
    }
    // eventFilter leaves this box out of its own exit painting, so this line alone gives it the
    // exit colour, and only after the earlier check passed.
    if (passou)
        PintaCaixa(Edt_CfOp1, QStringLiteral("S"));
}

void TFrm_DetalhesCabDevCompras::Edt_CompraExit()
{
    // Leaving the purchase box checks it, and on success fixes it and brings in the items of a new
    // return.
    PintaCaixa(Edt_Compra, QStringLiteral("S"));
    if (Descricoesf2()) {
        // Disabled once the check passes, because CarregaProdCompras appends: a second pass would
        // add the same items again. BtnCompraClick also reads the enabled state to learn whether
        // this has already happened.
        Edt_Compra->setEnabled(false);
        BtnCompra->setEnabled(false);
        // A stored return already has its own lines from FormShow, so only a new one takes the
        // items and rate of the purchase.
        if (Inclusao()) {
            CarregaProdCompras();
            // The rate the purchase credited, unless the clerk typed one.
            if (br::leTaxa(Edt_Icms->text().trimmed()).value_or(0) == 0)
                if (const std::optional<double> taxa = AliquotaDaCompraDevolvida(TransacaoDevCompra(), Loja(), Fornecedor(),
                                                                                 Edt_Compra->text().trimmed()))
                    Edt_Icms->setText(br::taxa(*taxa));
        }
    }
    Totaliza();
}

void TFrm_DetalhesCabDevCompras::Edt_IcmsExit()
{
    const QString t = Edt_Icms->text().trimmed();
    // The rate keeps its decimals ("17,5"); a text that is no number is no rate.
    const std::optional<double> v = br::leTaxa(t);
    // Empty text and text such as "abc" both become "0"; a readable rate is written back in the
    // form br::taxa gives it.
    Edt_Icms->setText(t.isEmpty() || !v ? QStringLiteral("0") : br::taxa(*v));
}

void TFrm_DetalhesCabDevCompras::CarregaProdCompras()
{
    // Each line brings what is left of it after the purchase's earlier returns.
    Transaction& t = TransacaoDevCompra();
    // Collected in a list first, so that the message below can tell a purchase without items from
    // one whose items are all returned.
    QList<LinhaDevCompra> linhas;
    const QList<LinhaDevCompra> itens = ItensDaCompraDevolvida(t, Loja(), Fornecedor(), Edt_Compra->text().trimmed());
    for (LinhaDevCompra l : itens) {
        // The smaller of the quantity bought and the quantity still returnable: 10 bought with 6
        // left gives 6. When no remainder can be given, value_or(0) makes it 0 and the line is
        // dropped below.
        l.quantidade = std::min(l.quantidade, QuantidadeADevolverCompra(t, Loja(), Fornecedor(), Edt_Compra->text().trimmed(),
                                                                        l.produto, l.cor, 0)
                                                  .value_or(0));
        // Quantities are floating values, so a leftover such as 1e-12 counts as nothing and makes
        // no line.
        if (l.quantidade > 1e-9)
            linhas << l;
    }
    // Told only when the purchase had items and none has anything left; a purchase without items
    // just leaves the grid as it is.
    if (!itens.isEmpty() && linhas.isEmpty())
        AvisoUsuario(QStringLiteral("Os produtos desta compra já foram todos devolvidos."), QStringLiteral("OK"), QStringLiteral("I"));
    AcrescentaLinhas(linhas);
}

QList<LinhaDevCompra> TFrm_DetalhesCabDevCompras::Linhas() const
{
    // Reads the grid's table from first to last into a list. The method is const, yet it moves the
    // cursor the grid shares, so the position is noted before the loop and restored after it.
    QList<LinhaDevCompra> r;
    MemTable& t = *ClientDataSet;
    const int atual = t.recNo();
    for (t.first(); !t.eof(); t.next()) {
        LinhaDevCompra l;
        l.produto = t.fieldByName(QStringLiteral("CdMrc")).asString();
        l.descricao = t.fieldByName(QStringLiteral("DescrMerc")).asString();
        l.cor = t.fieldByName(QStringLiteral("Cor")).asString();
        l.quantidade = t.fieldByName(QStringLiteral("Qtde")).asFloat();
        l.prunit = t.fieldByName(QStringLiteral("prunit")).asFloat();
        l.ipi = t.fieldByName(QStringLiteral("Ipi")).asFloat();
        r << l;
    }
    // Without this the selected line would change on every total, since Totaliza calls this method
    // after each edit.
    if (atual >= 0)
        t.moveTo(atual);
    return r;
}

QList<TituloDevCompra> TFrm_DetalhesCabDevCompras::Titulos() const
{
    // Same walk as Linhas(), over the discount entries, with the cursor put back at the end.
    QList<TituloDevCompra> r;
    MemTable& t = *ClientDataSetTit;
    const int atual = t.recNo();
    for (t.first(); !t.eof(); t.next()) {
        TituloDevCompra e;
        e.parcela = t.fieldByName(QStringLiteral("NPARCELA")).asInteger();
        e.sequencia = t.fieldByName(QStringLiteral("SeqContasPagar")).asInteger();
        e.obs = t.fieldByName(QStringLiteral("obs")).asString();
        // Rounds instead of truncating: 0.29 * 100.0 is 28.999999999999996 in floating point,
        // which llround turns into 29 and a plain cast would turn into 28.
        e.valor = static_cast<Centavos>(std::llround(t.fieldByName(QStringLiteral("Descontar")).asFloat() * 100.0));
        e.meio = t.fieldByName(QStringLiteral("CdMpg")).asString();
        e.descricaoMeio = t.fieldByName(QStringLiteral("descrmeio")).asString();
        e.vencimento = t.fieldByName(QStringLiteral("dtvenc")).asDate();
        r << e;
    }
    if (atual >= 0)
        t.moveTo(atual);
    return r;
}

void TFrm_DetalhesCabDevCompras::Totaliza()
{
    // Must run after every change to the lines: the label is not only shown but read back by
    // TotalMostrado() and BtnTitulosClick.
    LblTotalNota->setText(FormataCentavos(TotalDevCompra(Linhas())));
}

Centavos TFrm_DetalhesCabDevCompras::TotalMostrado() const
{
    // Reads the total from the label, so "123,45" gives 12345 centavos; text that is no number
    // gives 0.
    const std::optional<double> v = br::leNumero(LblTotalNota->text().trimmed());
    return v ? static_cast<Centavos>(std::llround(*v * 100.0)) : 0;
}

bool TFrm_DetalhesCabDevCompras::TotalBateComTotalTitulos() const
{
    // Sums in whole centavos, so the comparison is exact: entries of 6000 and 4000 match a label
    // of "100,00", while a difference of one centavo does not.
    Centavos soma = 0;
    for (const TituloDevCompra& e : Titulos())
        soma += e.valor;
    return soma == TotalMostrado();
}

// ------------------------------------------------------------------ lookups

void TFrm_DetalhesCabDevCompras::BtnFornecClick()
{
    BuscaTelaCampo b = BuscaFornecedoresDocumento(SelecaoFornec::Fornecedores, ColunasBuscaFornec::Documentos);
    b.ordem = QStringLiteral(" order by CDFRN");
    b.titulo = QStringLiteral("Fornecedor");
    AbreBusca(b, Edt_Fornec, LblFornecedor1);
    // Puts the focus back on the box, so that leaving it runs Descricoesf2 on the supplier chosen.
    Edt_Fornec->setFocus();
}

void TFrm_DetalhesCabDevCompras::BtnCompraClick()
{
    // The search below is filtered by supplier, and an empty box would become supplier 0.
    if (Edt_Fornec->text().trimmed().isEmpty()) {
        AvisoUsuario(QStringLiteral("Informe o fornecedor para onde vai a devolução  da compra."), QStringLiteral("OK"),
                     QStringLiteral("I"));
        Edt_Fornec->setFocus();
        return;
    }
    // Used twice, in the full select and as the search's own condition, so both keep the same
    // joins and the same two parameters.
    const QString condicao = QStringLiteral("where CABCOMPRAS.CDFRN = FORNEC.CDFRN and CABCOMPRAS.CDLOJA = LOJA.CDLOJA "
                                            "and CABCOMPRAS.CDFRN = :CDFRN and CABCOMPRAS.CDLOJA = :CDLOJA");
    BuscaTelaCampo b{DmQuiroval->Qr_CabCompras,
                     QStringLiteral("select CABCOMPRAS.*, FORNEC.RAZAO, LOJA.FANTASIA from CABCOMPRAS, FORNEC, LOJA ") + condicao,
                     QStringLiteral("CABCOMPRAS, FORNEC, LOJA"),
                     QStringLiteral("CABCOMPRAS.*, FORNEC.RAZAO, LOJA.FANTASIA"),
                     condicao,
                     {},
                     {{QStringLiteral("NDOCUM"), QStringLiteral("Nota Fiscal"), 113},
                      {QStringLiteral("DTEMISSAO"), QStringLiteral("Data Emissão"), 820}},
                     QStringLiteral("NDOCUM"),
                     {},
                     QStringLiteral("Compra"),
                     {},
                     false,
                     {},
                     QStringLiteral("Pesquisa em empresas")};
    // Supplies the :CDFRN and :CDLOJA named in the condition; the names must stay equal.
    b.parametros = {{QStringLiteral("CDFRN"), Fornecedor()}, {QStringLiteral("CDLOJA"), Loja()}};
    AbreBusca(b, Edt_Compra, nullptr);
    // Through the purchase box to the date: leaving it checks the purchase and loads its items.
    Edt_Compra->setFocus();
    Dtp_Data->setFocus();
    // If the box is still enabled, the focus change did not complete the check, so it is run
    // directly. When it did complete, the box is disabled and this is skipped, which keeps the
    // items from being loaded twice.
    if (Edt_Compra->isEnabled() && !Edt_Compra->text().trimmed().isEmpty())
        Edt_CompraExit();
}

void TFrm_DetalhesCabDevCompras::BtnCfopClick()
{
    // A return to the supplier sends goods out of the store, so the search asks for the outgoing
    // operations.
    BuscaTelaCampo b = BuscaCfop(CfopsBusca::Saidas, ColunasBuscaCfop::Tipo);
    b.ordem.clear();   // as the operations are stored
    AbreBusca(b, Edt_CfOp1, LblOperacao1);
    Edt_CfOp1->setFocus();
}

// ------------------------------------------------------------------ lines and discounts

void TFrm_DetalhesCabDevCompras::BtnTitulosClick()
{
    // Works on the label's text, so Totaliza must have run since the last change. With nothing to
    // discount, unticking Ckbox also disables this button through the toggled signal.
    const QString total = LblTotalNota->text().trimmed();
    if (total.isEmpty() || total == QLatin1String("0,00")) {
        AvisoUsuario(QStringLiteral("O valor a descontar não pode ser zero."), QStringLiteral("OK"), QStringLiteral("I"));
        Ckbox->setChecked(false);
        return;
    }
    auto* lista = new TFrm_ConsultaDevTitulos;
    ui::modal(lista);
}

void TFrm_DetalhesCabDevCompras::Btn_AlterarClick()
{
    // There is no current line to read from when the table is empty.
    if (ClientDataSet->isEmpty()) {
        AvisoUsuario(QStringLiteral("Arquivo vazio."), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    MemTable& t = *ClientDataSet;
    auto* d = Frm_DetalhesDevMerc = new TFrm_DetalhesDevMerc;
    d->setWindowTitle(QStringLiteral("Alteração de produtos"));
    // The product itself is fixed while altering a line; both ways of choosing another one are
    // closed.
    d->Edt_Produto->setEnabled(false);
    d->BtnProduto->setEnabled(false);
    // The dialog is filled from the current row of the table, the one selected in the grid.
    d->Preenche(t.fieldByName(QStringLiteral("CdMrc")).asString(), t.fieldByName(QStringLiteral("Cor")).asString(),
                t.fieldByName(QStringLiteral("Qtde")).asFloat(), t.fieldByName(QStringLiteral("prunit")).asFloat(),
                t.fieldByName(QStringLiteral("Ipi")).asFloat());
    ui::modal(d);
    // Runs however the dialog was closed; with nothing changed it gives the same total.
    Totaliza();
}

void TFrm_DetalhesCabDevCompras::Btn_ExcluirClick()
{
    if (ClientDataSet->isEmpty()) {
        AvisoUsuario(QStringLiteral("Arquivo vazio."), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    // Removes the current row from memory only. linhasGravadas_ still holds a stored line, so the
    // save receives both the old and the new state.
    if (AvisoUsuario(QStringLiteral("Deseja excluir o produto  ") + ClientDataSet->fieldByName(QStringLiteral("CdMrc")).asString()
                         + QStringLiteral(" ?"),
                     QStringLiteral("SN"), QStringLiteral("P")))
        ClientDataSet->remove();
    Totaliza();
}

void TFrm_DetalhesCabDevCompras::BtnExcluirProdutosClick()
{
    // Empties the product lines only; the discount entries in ClientDataSetTit stay, and their sum
    // is compared with the new total in ConfirmaGravacao.
    if (AvisoUsuario(QStringLiteral("Deseja apagar os produtos ?"), QStringLiteral("SN"), QStringLiteral("P")))
        ClientDataSet->emptyTable();
    Totaliza();
}

// ------------------------------------------------------------------ the save

void TFrm_DetalhesCabDevCompras::Btn_SalvarClick()
{
    // Only starts the save; the checks, the questions, the write and the new number are in the
    // methods that follow.
    SalvaDocumento();
}

void TFrm_DetalhesCabDevCompras::AoAbrir(const DataSet& linha)
{
    // Changing the title makes Inclusao() false and the next line gives Numero() its value.
    // FormShow needs both to load the stored lines and discounts.
    setWindowTitle(QStringLiteral("Alteração de Devolução de Compras"));
    LblBoleto->setText(linha.fieldByName(QStringLiteral("NBOLETO")).asString().trimmed());
    // A stored return keeps its purchase and date.
    Edt_Compra->setEnabled(false);
    // The search button is closed with the box, since it too could put another purchase there.
    BtnCompra->setEnabled(false);
    Dtp_Data->setEnabled(false);
}

bool TFrm_DetalhesCabDevCompras::ConfereDocumento()
{
    // Each failed check explains itself and returns false, first failure first. A ticked discount
    // needs at least one entry; whether the amounts agree is left to ConfirmaGravacao.
    if (Ckbox->isChecked() && ClientDataSetTit->isEmpty()) {
        AvisoUsuario(QStringLiteral("Você marcou desconto de titulos e não informou nenhum."), QStringLiteral("OK"),
                     QStringLiteral("I"));
        return false;
    }
    if (Edt_Compra->text().trimmed().isEmpty()) {
        AvisoUsuario(QStringLiteral("Informe o número da compra."), QStringLiteral("OK"), QStringLiteral("I"));
        Edt_Compra->setFocus();
        return false;
    }
    if (ClientDataSet->isEmpty()) {
        AvisoUsuario(QStringLiteral("A devolução está sem produtos."), QStringLiteral("OK"), QStringLiteral("I"));
        Edt_Compra->setFocus();
        return false;
    }
    return true;
}

bool TFrm_DetalhesCabDevCompras::ConfirmaGravacao()
{
    // Asks once for the save itself, then a second time only when discounts are ticked and their
    // sum differs from the total. The user may accept a difference, so it is a question and not a
    // refusal.
    if (!AvisoUsuario(QStringLiteral("Confirma a gravação ?"), QStringLiteral("SN"), QStringLiteral("P")))
        return false;
    return !Ckbox->isChecked() || TotalBateComTotalTitulos()
        || AvisoUsuario(QStringLiteral("O total dos produtos não está igual ao total dos títulos. Deseja gravar assim mesmo ?"),
                        QStringLiteral("SN"), QStringLiteral("P"));
}

QVariant TFrm_DetalhesCabDevCompras::GravaDocumento(Transaction& t)
{
    // Gathers the current state from the boxes and the two tables and passes it with the state
    // read at opening, all within the caller's transaction.
    DevolucaoCompra d;
    d.lido = CabecalhoLido();
    // A return that was not read from the database goes in with number 0, whatever the label
    // shows.
    d.numero = d.lido ? Numero() : 0;
    d.loja = Loja();
    d.colunas = ValoresCabecalho();
    return GravaDevolucaoCompra(t, d, Linhas(), Titulos(), linhasGravadas_, titulosGravados_,
                                Frm_principal ? Frm_principal->UsuarioAtual() : QString(), QDateTime::currentDateTime());
}

void TFrm_DetalhesCabDevCompras::AposGravar(const QVariant& numero)
{
    // From here Numero() is no longer 0, so Btn_SairClick stops treating the return as unsaved.
    LblBoleto->setText(QString::number(numero.toInt()));
}

void TFrm_DetalhesCabDevCompras::ReabreLista(int numero)
{
    // Does nothing when the list query has no SQL, as there is then nothing to run again.
    Query* lista = DmQuiroval ? DmQuiroval->Qr_CabDevCompras : nullptr;
    if (!lista || lista->sqlText().isEmpty())
        return;
    // Closing and opening runs the query afresh, which puts the cursor at a new place; locate then
    // returns to this return when it has a number.
    lista->close();
    lista->open();
    if (numero > 0)
        lista->locate(QStringLiteral("NBOLETO"), numero);
}

// ------------------------------------------------------------------ leaving

void TFrm_DetalhesCabDevCompras::Btn_SairClick()
{
    // Leaving has three questions, and at most one is asked: for a return without a number, for a
    // stored one read without lines, and for one without discounts. Answering no keeps the window
    // open.
    if (Numero() == 0) {
        if (!AvisoUsuario(QStringLiteral("Deseja sair sem Gravar ? "), QStringLiteral("SN"), QStringLiteral("P")))
            return;
    } else if (linhasGravadas_.isEmpty()) {
        // The test is on the lines read from the database, not on the grid, so removing lines in
        // the grid without saving does not lead to this deletion.
        if (!AvisoUsuario(QStringLiteral("A devolução está sem produtos. Se sair este boleto será excluido. Confirma ? "),
                          QStringLiteral("SN"), QStringLiteral("P")))
            return;
        Transaction& t = TransacaoDevCompra();
        try {
            // The deletion must be committed before the window closes. An exception is rolled back
            // and a failed commit returns as well, and in both cases the editor stays open.
            ExcluiDevolucaoCompra(t, Loja(), Numero());
        } catch (const std::exception& erro) {
            DesfazTransacao(t, erro);
            return;
        }
        if (!GravaTransacao(t))
            return;
    } else if (ClientDataSetTit->isEmpty()
               && !AvisoUsuario(QStringLiteral("A devolução está sem títulos. Deseja sair assim mesmo."), QStringLiteral("SN"),
                                QStringLiteral("P"))) {
        return;
    }
    // Leaving a stored return writes nothing: only "Salvar" posts its lines and discounts.
    if (Frm_principal)
        Frm_principal->FechaTabelasAuxiliares();
    // Comes after the commit above, so that the reopened list no longer shows a return deleted on
    // the way out.
    ReabreLista(Numero());
    Fecha();
}

void TFrm_DetalhesCabDevCompras::AoFechar()
{
    if (DmQuiroval) {
        // Ends the transaction used by the lookups and drops whatever was not committed; a
        // completed save or deletion is not affected.
        DesfazTransacao(TransacaoDevCompra());
        for (Query* q : {DmQuiroval->Qr_CabCompras, DmQuiroval->Qr_Fornec})
            if (q)
                q->close();
    }
    // Deferred, because closing is usually started from one of this window's own signals or key
    // events, which must finish before the object goes away.
    deleteLater();
}

// ------------------------------------------------------------------ keys and colours

void TFrm_DetalhesCabDevCompras::keyPressEvent(QKeyEvent* event)
{
    // Page Down saves and Escape leaves. Escape is caught here because QDialog would otherwise
    // reject the dialog at once, without the questions of Btn_SairClick.
    if (event->key() == Qt::Key_PageDown) {
        protegido([&] { Btn_SalvarClick(); });
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        protegido([&] { Btn_SairClick(); });
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TFrm_DetalhesCabDevCompras::eventFilter(QObject* watched, QEvent* event)
{
    // Handles keys first, then the colour on entering a box, then the check on leaving it.
    // Returning true consumes a key; anything else goes on to the base class.
    if (event->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(event);
        // The grid takes three keys only: Enter alters the line, Page Down saves and Escape
        // leaves. It returns here so that the rules for boxes never apply to it.
        if (watched == Dbg_Grid) {
            if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
                protegido([&] { Btn_AlterarClick(); });
                return true;
            }
            if (tecla->key() == Qt::Key_PageDown) {
                protegido([&] {
                    // Saving from the grid checks purchase and supplier first; the flag keeps
                    // messages shown meanwhile from starting the focus checks of the boxes.
                    const QScopedValueRollback<bool> checando(avisando_, true);
                    if (Descricoesf2())
                        Btn_SalvarClick();
                });
                return true;
            }
            if (tecla->key() == Qt::Key_Escape) {
                protegido([&] { Btn_SairClick(); });
                return true;
            }
            return QDialog::eventFilter(watched, event);
        }
        // Digits, comma and point are accepted in these four; any other character beeps and goes
        // no further.
        if (watched == Edt_Fornec || watched == Edt_Compra || watched == Edt_NfDev || watched == Dtp_Data) {
            if (TeclaRecusadaDevCompra(tecla, QStringLiteral(",."))) {
                QApplication::beep();
                return true;
            }
        } else if (watched == Edt_Icms) {
            // A rate takes its decimal comma (17,50).
            if (RecusaTeclaNumerica(watched, tecla, true))
                return true;
        } else if (watched == Edt_CfOp1) {
            // The empty set leaves digits only, so a CFOP is typed without its point.
            if (TeclaRecusadaDevCompra(tecla, QString())) {
                QApplication::beep();
                return true;
            }
        }
        // The four actions in order: next control, previous control, save and leave.
        const TeclasTela teclas{[this] { focusNextChild(); }, [this] { focusPreviousChild(); },
                                [this] { protegido([&] { Btn_SalvarClick(); }); },
                                [this] { protegido([&] { Btn_SairClick(); }); }};
        // In these two boxes Enter moves on, and just Page Down and Escape go to TeclaDeEntrada.
        // Other keys, such as the arrows, stay with the box for moving inside the text.
        if (watched == Edt_Icms || watched == Edt_CfOp1) {
            if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
                focusNextChild();
                return true;
            }
            if (tecla->key() == Qt::Key_PageDown || tecla->key() == Qt::Key_Escape)
                return TeclaDeEntrada(watched, tecla, teclas);
        } else if (TeclaDeEntrada(watched, tecla, teclas)) {
            return true;
        }
    }
    if (event->type() == QEvent::FocusIn)
        if (auto* w = qobject_cast<QWidget*>(watched); w && watched != Dbg_Grid)
            PintaCaixa(w, QStringLiteral("E"));
    // A check runs only when no other check is active, the window is not closing and
    // SaidaDoUsuario accepts the event. Otherwise a message box or a setFocus inside a check would
    // cause another focus-out and repeat it.
    if (event->type() == QEvent::FocusOut && !avisando_ && !saindo_ && SaidaDoUsuario(event)) {
        const QScopedValueRollback<bool> saindo(avisando_, true);
        // The CFOP box is left out because Edt_CfOp1Exit paints it, and only when its checks pass.
        if (auto* w = qobject_cast<QWidget*>(watched); w && watched != Dbg_Grid && watched != Edt_CfOp1)
            PintaCaixa(w, QStringLiteral("S"));
        protegido([&] {
            if (watched == Edt_Fornec)
                Descricoesf2();
            else if (watched == Edt_Compra)
                Edt_CompraExit();
            else if (watched == Edt_CfOp1)
                Edt_CfOp1Exit();
            else if (watched == Edt_Icms)
                Edt_IcmsExit();
        });
    }
    // Focus events are passed on after the work above, so the box still does its own handling,
    // such as hiding the cursor.
    return QDialog::eventFilter(watched, event);
}

// The return's key beside its number: the store.
QVariant TFrm_DetalhesCabDevCompras::ValorDaChave(const QString& coluna, const QVariant& documento) const
{
    // The key declared in the constructor has two columns: the store is answered here from the
    // main window, and the return number is left to the base class.
    if (coluna == QLatin1String("CDLOJA"))
        return Loja();
    return EditorDocumento::ValorDaChave(coluna, documento);
}
