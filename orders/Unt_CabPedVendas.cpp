/*
 * Edits one sales order: its header, its items in an in-memory table and two note windows. An
 * order starts empty, from a quote (Edt_OrcamentoExit), from a copy of another order
 * (Edt_CopiaExit) or from a stored row (PreparaAlteracao, PreencheDoPedido). DeclaraCamposPedido
 * ties the header columns to their controls, and showing, totalling and saving go through that
 * declaration. The caption tells inclusion from alteration, and a save button that is not hidden
 * tells that something changed. Saving runs through ConfereDocumento, ConfirmaGravacao,
 * GravaDocumento and AposGravar, which share cancelando_, and TPedidosVenda does the writing.
 */
#include "orders/Unt_CabPedVendas.h"

#include "core/ClientesRepresentante.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/LinhasDoDocumento.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/MenuPrincipal.h"
#include "core/MontaTela.h"
#include "core/ParametrosLoja.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "core/senha.h"
#include "core/UntFrameBotoesDeBaixo.h"
#include "core/ValorDaLinha.h"
#include "db/DataSetModel.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Field.h"
#include "db/MemTable.h"
#include "db/Query.h"
#include "orders/FICHAVND.h"
#include "orders/FICHApedido.h"
#include "orders/ImpressaoPedidoVenda.h"
#include "orders/PedidoDoOrcamento.h"
#include "orders/RegrasPedidos.h"
#include "orders/Unt_DetalhesPedVendas.h"
#include "partners/TelaClientes.h"
#include "db/BrLocale.h"
#include "partners/TelaForn.h"
#include "platform/Dialogs.h"
#include "registers/DetalhesFun.h"
#include "registers/FuncBase.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTableView>

TFrm_CabPedVendas* Frm_CabPedVendas = nullptr;

// Declares the item table's stored fields and its two calculated ones, and must run before
// createDataSet, as the constructor does. The field sizes matter to the loaders, which cut the
// description to the 40 characters given here.
void DefineTabelaItensPedido(MemTable& t)
{
    DefineCamposDaLinha(t, {{"Situacao", FieldType::String, 1}, {"NCM", FieldType::String, 8},
                            {"CDMRC", FieldType::String, 14}, {"Cor", FieldType::String, 10},
                            {"DescrMerc", FieldType::String, 40}, {"QtPedida", FieldType::Float},
                            {"QtAtend", FieldType::Float}, {"PrUnit", FieldType::Float},
                            {"Desconto", FieldType::Float}, {"IPI", FieldType::Float},
                            {"PrecoVenda", FieldType::Float}, {"Dif", FieldType::Float},
                            {"COMISSAOPRODVENDA", FieldType::Float}, {"ESTOQUE", FieldType::Float},
                            {"PEDCLIE", FieldType::Float}, {"PEDFORN", FieldType::Float},
                            {"disponivel", FieldType::Float}, {"DtEntrega", FieldType::Date},
                            {"OC", FieldType::String, 10}, {"xped", FieldType::String, 10},
                            {"NITEMPED", FieldType::String, 6}, {"UNIDADE", FieldType::String, 10},
                            {"Selecionado", FieldType::String, 1}});
    // Saldo is declared here but filled by the callback passed below, beside Total: what was
    // ordered less what was served, so 10 ordered and 4 served leave 6. Being calculated, neither
    // column can be written by the loaders or used for sorting.
    t.addCalcField(QStringLiteral("Saldo"), FieldType::Float);
    ColunaValorDaLinha(t, "Total", "PrUnit", "Desconto", "QtPedida", [](DataSet& d) {
        d.fieldByName(QStringLiteral("Saldo")) =
            d.fieldByName(QStringLiteral("QtPedida")).asFloat() - d.fieldByName(QStringLiteral("QtAtend")).asFloat();
    });
}

namespace {

// Position i here belongs to Edt_prazo[i], so the first box is PRAZO1 and the twelfth PRAZO12.
// DeclaraCamposPedido relies on the two arrays running in step.
const char* const kColunasPrazoPedVendas[12] = {"PRAZO1", "PRAZO2", "PRAZO3", "PRAZO4",  "PRAZO5",  "PRAZO6",
                                                "PRAZO7", "PRAZO8", "PRAZO9", "PRAZO10", "PRAZO11", "PRAZO12"};

// The first row of a fixed select whose values are bound, as a map by column; empty when none.
QVariantMap LinhaPedVendas(const QString& sql, const QVariantMap& parametros)
{
    // Without the data module the answer is the same empty map as for a row not found, so callers
    // need a single test.
    return DmQuiroval ? BuscaLinha(DmQuiroval->DbQuiroval, sql, parametros) : QVariantMap();
}

QString LojaPedVendas()
{
    return Frm_principal ? Frm_principal->CodigoEmpresa() : QString();
}

QString UsuarioPedVendas()
{
    return Frm_principal ? Frm_principal->UsuarioAtual() : QString();
}

// A date typed in a "99/99/9999" mask; invalid when blank or not a date.
QDate DataDaMascaraPedVendas(const QLineEdit* e)
{
    return QDate::fromString(e->text(), QStringLiteral("dd/MM/yyyy"));
}

// A masked QLineEdit returns its separators even when nothing was typed ("//"), so
// text().isEmpty() would not do. Blank means no digits at all; "12/0" with the rest missing counts
// as filled and is then caught as an invalid date.
bool MascaraVaziaPedVendas(const QLineEdit* e)
{
    return SoDigitos(e->text()).isEmpty();
}

// 0 stands for no limit, both when the store has no such parameter and when there is no data
// module. The two callers therefore test limite > 0 before comparing.
int ParametroItensNotaPedVendas()
{
    return DmQuiroval ? LeParametrosLoja(DmQuiroval->IBTransactionQuiroval, LojaPedVendas()).registrosNotaFiscal.value_or(0) : 0;
}

// A width of 0 lets the label take the size of its text; a positive one fixes it at 16 pixels
// high.
QLabel* RotuloPedVendas(QWidget* pai, const QString& texto, int x, int y, int largura = 0)
{
    auto* l = new QLabel(texto, pai);
    l->move(x, y);
    if (largura > 0)
        l->resize(largura, 16);
    else
        l->adjustSize();
    return l;
}

// A tamanho of 0 sets no maximum length. The plain numeric default also suits the masked dates,
// whose length comes from the mask.
QLineEdit* EditPedVendas(QWidget* pai, const char* nome, int x, int y, int largura, int tamanho = 0,
                         bool maiusculas = false)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setGeometry(x, y, largura, 21);
    if (tamanho > 0)
        e->setMaxLength(tamanho);
    if (maiusculas)
        ForcaMaiusculas(e);
    return e;
}

// NoFocus matters for the exit checks: clicking "..." leaves the focus in the edit beside it, so
// its FocusOut handling does not run before the lookup opens. Without autoDefault, QDialog does
// not pick one of these buttons as the target of Enter.
QPushButton* BotaoPedVendas(QWidget* pai, const char* nome, const QString& caption, const QRect& lugar)
{
    auto* b = new QPushButton(caption, pai);
    b->setObjectName(QLatin1String(nome));
    b->setGeometry(lugar);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QLineEdit* MascaraDataPedVendas(QWidget* pai, const char* nome, int x, int y)
{
    QLineEdit* e = EditPedVendas(pai, nome, x, y, 84);
    e->setInputMask(QStringLiteral("99/99/9999;_"));
    return e;
}

} // namespace

// Builds the controls first, then the item table, the grid's model over it, the connections and
// the event filters. DeclaraCamposPedido comes near the end because it takes pointers to controls
// that must already exist.
TFrm_CabPedVendas::TFrm_CabPedVendas(QWidget* parent) : TDialogoComSaida(parent)
{
    setObjectName(QStringLiteral("Frm_CabPedVendas"));
    new TGuardaJanela(this);

    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(4, 2, 992, 300);
    QWidget* g = GroupBox1;

    RotuloPedVendas(g, QStringLiteral("Nº Pedido"), 8, 8);
    LblPedido = new QLabel(g);
    LblPedido->setObjectName(QStringLiteral("LblPedido"));
    LblPedido->setGeometry(8, 24, 80, 21);
    QFont negrito = LblPedido->font();
    negrito.setBold(true);
    LblPedido->setFont(negrito);

    RotuloPedVendas(g, QStringLiteral("Orçamento nº"), 96, 8);
    Edt_Orcamento = EditPedVendas(g, "Edt_Orcamento", 96, 24, 70, 9, true);
    AceitaSoNumeros(Edt_Orcamento);
    BtnOrcamento = BotaoPedVendas(g, "BtnOrcamento", QStringLiteral("..."), {168, 24, 24, 21});
    LblDtorca = new QLabel(g);
    LblDtorca->setObjectName(QStringLiteral("LblDtorca"));
    LblDtorca->setGeometry(196, 24, 80, 21);

    RotuloPedVendas(g, QStringLiteral("Cliente"), 284, 8);
    Edt_Cliente = EditPedVendas(g, "Edt_Cliente", 284, 24, 70, 9);
    AceitaSoNumeros(Edt_Cliente, true);
    BtnCliente = BotaoPedVendas(g, "BtnCliente", QStringLiteral("..."), {356, 24, 24, 21});
    LblCliente = new QLabel(g);
    LblCliente->setObjectName(QStringLiteral("LblCliente"));
    LblCliente->setGeometry(384, 24, 330, 21);
    lblemail4 = new QLabel(g);
    lblemail4->setObjectName(QStringLiteral("lblemail4"));
    lblemail4->setGeometry(384, 44, 330, 16);

    RotuloPedVendas(g, QStringLiteral("Data do pedido"), 724, 8);
    Dtp_Data = new QDateEdit(g);
    Dtp_Data->setObjectName(QStringLiteral("Dtp_Data"));
    Dtp_Data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    Dtp_Data->setCalendarPopup(true);
    Dtp_Data->setGeometry(724, 24, 110, 21);
    Dtp_Data->setDate(QDate::currentDate());

    RotuloPedVendas(g, QStringLiteral("Entrega"), 844, 8);
    Dt_Entrega = MascaraDataPedVendas(g, "Dt_Entrega", 844, 24);

    RotuloPedVendas(g, QStringLiteral("Condição Pagto"), 8, 62);
    edt_Condicao = EditPedVendas(g, "edt_Condicao", 8, 78, 170, 20, true);
    BtnCondPag = BotaoPedVendas(g, "BtnCondPag", QStringLiteral("..."), {180, 78, 24, 21});
    RotuloPedVendas(g, QStringLiteral("Meio de pagamento"), 212, 62);
    Edt_CdMpg = EditPedVendas(g, "Edt_CdMpg", 212, 78, 44, 3, true);
    BitBtn2 = BotaoPedVendas(g, "BitBtn2", QStringLiteral("..."), {258, 78, 24, 21});
    LblMpg = new QLabel(g);
    LblMpg->setObjectName(QStringLiteral("LblMpg"));
    LblMpg->setGeometry(286, 78, 180, 21);
    RotuloPedVendas(g, QStringLiteral("Representante"), 474, 62);
    Edt_CdCom = EditPedVendas(g, "Edt_CdCom", 474, 78, 44, 3, true);
    BtnComis = BotaoPedVendas(g, "BtnComis", QStringLiteral("..."), {520, 78, 24, 21});
    LblComis = new QLabel(g);
    LblComis->setObjectName(QStringLiteral("LblComis"));
    LblComis->setGeometry(548, 78, 200, 21);
    RotuloPedVendas(g, QStringLiteral("Comprador"), 756, 62);
    Edt_Contato = EditPedVendas(g, "Edt_Contato", 756, 78, 220, 25, true);

    RotuloPedVendas(g, QStringLiteral("Número de pedido do cliente"), 8, 106);
    Edt_PedidoCliente = EditPedVendas(g, "Edt_PedidoCliente", 8, 122, 230, 50, true);
    RotuloPedVendas(g, QStringLiteral("Obs."), 246, 106);
    Edt_Obss1 = EditPedVendas(g, "Edt_Obss1", 246, 122, 130, 15, true);
    RotuloPedVendas(g, QStringLiteral("Transportador"), 384, 106);
    Edt_Transportador = EditPedVendas(g, "Edt_Transportador", 384, 122, 50, kDigitosCodigoFornecedor);
    AceitaSoNumeros(Edt_Transportador);
    BtnTransp = BotaoPedVendas(g, "BtnTransp", QStringLiteral("..."), {436, 122, 24, 21});
    LblNome = new QLabel(g);
    LblNome->setObjectName(QStringLiteral("LblNome"));
    LblNome->setGeometry(464, 122, 250, 21);
    RotuloPedVendas(g, QStringLiteral("Dt.Acompanhamento"), 724, 106);
    Dtp_Acompanhamento = MascaraDataPedVendas(g, "Dtp_Acompanhamento", 724, 122);
    RotuloPedVendas(g, QStringLiteral("Copiar pedido nº"), 854, 106);
    Edt_Copia = EditPedVendas(g, "Edt_Copia", 854, 122, 72, 9, true);

    RGCIFFOB = new TRadioGroup(QStringLiteral("Tipo de frete"), {QStringLiteral("CIF"), QStringLiteral("FOB"),
                                                                  QStringLiteral("Nenhum")}, g);
    RGCIFFOB->setObjectName(QStringLiteral("RGCIFFOB"));
    RGCIFFOB->setGeometry(8, 150, 230, 44);
    RGCIFFOB->EmLinha();
    // Index 2, "Nenhum", is also the fallback given to CIFFOB in DeclaraCamposPedido.
    RGCIFFOB->setItemIndex(2);
    RgSituacao = new TRadioGroup(QStringLiteral("Situação"), {QStringLiteral("Pendente"), QStringLiteral("Atendido"),
                                                              QStringLiteral("Cancelados")}, g);
    RgSituacao->setObjectName(QStringLiteral("RgSituacao"));
    RgSituacao->setGeometry(246, 150, 300, 44);
    RgSituacao->EmLinha();
    RgSituacao->setItemIndex(0);
    RotuloPedVendas(g, QStringLiteral("Indicador da IE"), 556, 150);
    Cbx_IndIeDest = new QComboBox(g);
    Cbx_IndIeDest->setObjectName(QStringLiteral("Cbx_IndIeDest"));
    Cbx_IndIeDest->addItems({QStringLiteral("1=Contribuinte ICMS (informar IE)"),
                             QStringLiteral("2=Contribuinte isento IE"),
                             QStringLiteral("9=Não Contribuinte, que pode ou não possuir inscrição")});
    Cbx_IndIeDest->setGeometry(556, 166, 420, 22);
    Cbx_IndIeDest->setEnabled(false);
    // It shows the client's indicator: none before a client is chosen.
    Cbx_IndIeDest->setCurrentIndex(-1);

    RotuloPedVendas(g, QStringLiteral("Prazo de pagamento (Parcelas)"), 8, 200);
    // Twelve boxes, 52 pixels apart: for i = 2 the label is "3ª", the name Edt_prazo3 and the left
    // edge 8 + 2 * 52 = 112. textEdited fires for typing and not for setText, so filling the terms
    // from a stored order does not mark it as changed.
    for (int i = 0; i < 12; ++i) {
        RotuloPedVendas(g, QStringLiteral("%1ª").arg(i + 1), 8 + i * 52, 216);
        Edt_prazo[i] = EditPedVendas(g, QStringLiteral("Edt_prazo%1").arg(i + 1).toLatin1().constData(), 8 + i * 52,
                                     232, 46, 3);
        FiltroNumerico(Edt_prazo[i]);
        connect(Edt_prazo[i], &QLineEdit::textEdited, this, [this] { MarcaAlteracao(); });
    }

    RotuloPedVendas(g, QStringLiteral("Total"), 844, 216);
    LblTotal = new QLabel(QStringLiteral("0,00"), g);
    LblTotal->setObjectName(QStringLiteral("LblTotal"));
    LblTotal->setGeometry(844, 232, 130, 21);
    LblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LblTotal->setFont(negrito);

    // Hidden and saved with the order.
    EDT_DESCONTO = EditPedVendas(g, "EDT_DESCONTO", 0, 0, 80);
    EDT_DESCONTO->setText(QStringLiteral("0,00"));
    Edt_Percdesconto = EditPedVendas(g, "Edt_Percdesconto", 0, 0, 80);
    Edt_Percdesconto->setText(QStringLiteral("0,00"));
    Dt_Saida = MascaraDataPedVendas(g, "Dt_Saida", 0, 0);
    Edt_CdFrn = EditPedVendas(g, "Edt_CdFrn", 0, 0, 60);
    LblFornecedor = new QLabel(g);
    Edt_Gravador = EditPedVendas(g, "Edt_Gravador", 0, 0, 120, 20, true);
    RgSerie = new TRadioGroup(QStringLiteral("Nº de série"), {QStringLiteral("Sim"), QStringLiteral("Não")}, g);
    RgSerie->setItemIndex(1);
    RgFabrica = new TRadioGroup(QStringLiteral("Este pedido é para ser montado ?"),
                                 {QStringLiteral("Sim"), QStringLiteral("Não")}, g);
    RgFabrica->setItemIndex(1);
    RgFabricado = new TRadioGroup(QStringLiteral("O pedido já foi montado ?"), {QStringLiteral("Sim"), QStringLiteral("Não")}, g);
    RgFabricado->setItemIndex(1);
    edt_fp = EditPedVendas(g, "edt_fp", 0, 0, 40);
    lblFp = new QLabel(g);
    lblobscli = new QLabel(g);
    LBlSub = new QLabel(g);
    LblDescontos = new QLabel(g);
    for (QWidget* w : std::initializer_list<QWidget*>{EDT_DESCONTO, Edt_Percdesconto, Dt_Saida, Edt_CdFrn, LblFornecedor,
                                                      Edt_Gravador, RgSerie, RgFabrica, RgFabricado, edt_fp, lblFp,
                                                      lblobscli, LBlSub, LblDescontos})
        w->hide();
    // Lies outside the visible area but can still take the focus. ConfereDocumento moves the focus
    // here so that the field being typed in loses it and its exit check runs before the values are
    // read.
    Edt_Focus = new QLineEdit(this);
    Edt_Focus->setObjectName(QStringLiteral("Edt_Focus"));
    Edt_Focus->setGeometry(-100, -100, 10, 10);

    ClientDataSet = new MemTable(this);
    ClientDataSet->setObjectName(QStringLiteral("ClientDataSet"));
    DefineTabelaItensPedido(*ClientDataSet);
    ClientDataSet->createDataSet();

    Dbg_Grid = new QTableView(this);
    Dbg_Grid->setObjectName(QStringLiteral("Dbg_Grid"));
    Dbg_Grid->setGeometry(4, 306, 992, 260);
    Dbg_Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Dbg_Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Dbg_Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Modelo = new DataSetModel(ClientDataSet, this);
    // The two lists run in parallel, field by field and heading by heading, so a column added to
    // one needs its heading at the same place in the other. The column headed "Descto" shows Dif;
    // Desconto takes part in Total but has no column.
    Modelo->setColumns({QStringLiteral("Selecionado"), QStringLiteral("Situacao"), QStringLiteral("CDMRC"),
                        QStringLiteral("Cor"), QStringLiteral("NCM"), QStringLiteral("DescrMerc"),
                        QStringLiteral("QtPedida"), QStringLiteral("QtAtend"), QStringLiteral("Saldo"),
                        QStringLiteral("ESTOQUE"), QStringLiteral("PEDCLIE"), QStringLiteral("PEDFORN"),
                        QStringLiteral("disponivel"), QStringLiteral("Dif"), QStringLiteral("PrUnit"),
                        QStringLiteral("Total"), QStringLiteral("DtEntrega"), QStringLiteral("xped"),
                        QStringLiteral("NITEMPED"), QStringLiteral("UNIDADE")},
                       {QStringLiteral("X"), QStringLiteral("Sit"), QStringLiteral("Ref"), QStringLiteral("Embalagem"),
                        QStringLiteral("NCM"), QStringLiteral("Descrição"), QStringLiteral("Qtd.Ped."),
                        QStringLiteral("Qtd.Atend"), QStringLiteral("Saldo"), QStringLiteral("Estoque"),
                        QStringLiteral("Ped.Clie."), QStringLiteral("Ped.Compra"), QStringLiteral("Disponível"),
                        QStringLiteral("Descto"), QStringLiteral("Pr.Unit"), QStringLiteral("Total"),
                        QStringLiteral("Dt.Entrega"), QStringLiteral("Nº do pedido"),
                        QStringLiteral("Nº do item no pedido"), QStringLiteral("Unidade")});
    // Pending items red, served ones navy.
    Modelo->setRoleRule([this](int linha, int papel) -> QVariant {
        // Reads the value of the row being painted and not of the current record, so painting does
        // not move the table's cursor. A situation other than pending or served returns an empty
        // value and keeps the default colour.
        if (papel != Qt::ForegroundRole)
            return {};
        const Field* s = ClientDataSet->findField(QStringLiteral("Situacao"));
        const QString sit = s ? dbvalue::toString(ClientDataSet->valueAt(linha, s->index())) : QString();
        if (sit == kPedidoPendente)
            return QColor(Qt::red);
        if (sit == kPedidoAtendido)
            return QColor(0, 0, 0x80);
        return {};
    });
    Modelo->bindView(Dbg_Grid);
    FormataMoedaDaLinha(*ClientDataSet, {"PrUnit", "Desconto", "IPI", "Total", "Dif"});
    connect(Dbg_Grid, &QTableView::doubleClicked, this, [this] { TFrameBotoesDeBaixo1Btn_AlterarClick(); });
    connect(Dbg_Grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { Dbg_GridTitleClick(c); });

    btn1 = BotaoPedVendas(this, "btn1", QStringLiteral("Marcar"), {4, 570, 96, 25});
    btn2 = BotaoPedVendas(this, "btn2", QStringLiteral("Desmarcar"), {102, 570, 96, 25});
    btn3 = BotaoPedVendas(this, "btn3", QStringLiteral("Seleciona"), {200, 570, 96, 25});
    BitBtn3 = BotaoPedVendas(this, "BitBtn3", QStringLiteral("Marcar todos"), {298, 570, 110, 25});
    BitBtn4 = BotaoPedVendas(this, "BitBtn4", QStringLiteral("Desmarcar todos"), {410, 570, 120, 25});
    Image1 = BotaoPedVendas(this, "Image1", QStringLiteral("Observações"), {4, 604, 100, 30});
    Image1->setToolTip(QStringLiteral("Observações do pedido"));
    Button2 = BotaoPedVendas(this, "Button2", QStringLiteral("Acompanhamento"), {4, 638, 130, 25});
    connect(btn1, &QPushButton::clicked, this, [this] { btn1Click(); });
    connect(btn2, &QPushButton::clicked, this, [this] { btn2Click(); });
    connect(btn3, &QPushButton::clicked, this, [this] { btn3Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    connect(Image1, &QPushButton::clicked, this, [this] { Image1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });

    TFrameBotoesDeBaixo1 = new TFrameBotoesDeBaixo(this);
    TFrameBotoesDeBaixo1->setGeometry(140, 600, 785, 64);
    connect(TFrameBotoesDeBaixo1->Btn_Incluir, &TBotaoPainel::clicked, this, [this] { TFrameBotoesDeBaixo1Btn_IncluirClick(); });
    connect(TFrameBotoesDeBaixo1->Btn_Alterar, &TBotaoPainel::clicked, this, [this] { TFrameBotoesDeBaixo1Btn_AlterarClick(); });
    connect(TFrameBotoesDeBaixo1->Btn_Excluir, &TBotaoPainel::clicked, this, [this] { TFrameBotoesDeBaixo1Btn_ExcluirClick(); });
    connect(TFrameBotoesDeBaixo1->Btn_Salvar, &TBotaoPainel::clicked, this, [this] { TFrameBotoesDeBaixo1Btn_SalvarClick(); });
    connect(TFrameBotoesDeBaixo1->Btn_Sair, &TBotaoPainel::clicked, this, [this] { TFrameBotoesDeBaixo1Btn_SairClick(); });
    // Hidden means unchanged. The button's visibility is the editor's only record of pending
    // changes: MarcaAlteracao shows it, Alterado() and the exit read it, and the save does nothing
    // while it is hidden.
    TFrameBotoesDeBaixo1->Btn_Salvar->hide();

    connect(BtnCliente, &QPushButton::clicked, this, [this] { MenuItem1Click(); });
    connect(BtnComis, &QPushButton::clicked, this, [this] { MenuItem3Click(); });
    connect(BtnTransp, &QPushButton::clicked, this, [this] { BtnTranspClick(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BtnCondPag, &QPushButton::clicked, this, [this] { BtnCondPagClick(); });
    connect(BtnOrcamento, &QPushButton::clicked, this, [this] { mnuPPTbl_ContaClick(); });
    // F2 in each code opens its lookup, as the "..." beside it.
    for (const auto& [edit, botao] : {std::pair<QLineEdit*, QPushButton*>{Edt_Cliente, BtnCliente}, {Edt_CdCom, BtnComis},
                                      {Edt_Transportador, BtnTransp}, {Edt_CdMpg, BitBtn2}, {edt_Condicao, BtnCondPag},
                                      {Edt_Orcamento, BtnOrcamento}})
        TeclaF2AbreBusca(edit, botao);
    // The quote lookup has a query of its own, so opening it does not move another screen's query.
    // Without the data module the pointer stays unset by this constructor and mnuPPTbl_ContaClick
    // tests it before use.
    if (DmQuiroval) {
        Qr_Orcamentos = new Query(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval, this);
        Qr_Orcamentos->setObjectName(QStringLiteral("Qr_Orcamentos"));
    }
    for (QRadioButton* b : RgSituacao->findChildren<QRadioButton*>())
        connect(b, &QRadioButton::clicked, this, [this] { MarcaAlteracao(); });
    connect(edt_Condicao, &QLineEdit::textEdited, this, [this] { MarcaAlteracao(); });
    // dateChanged fires for setDate as well as for typing. Until the window has been shown, the
    // dates come from the preparation or the load and must not mark the order as changed.
    connect(Dtp_Data, &QDateEdit::dateChanged, this, [this] {
        if (mostrado_)
            MarcaAlteracao();
    });
    // These fields get their focus colour and, for some of them, an exit check from eventFilter. A
    // field left out of this list would have neither.
    for (QWidget* w : std::initializer_list<QWidget*>{Edt_Cliente, Edt_CdCom, Edt_CdMpg, Edt_Transportador, Edt_Orcamento,
                                                      Dtp_Data, Dt_Entrega, Dtp_Acompanhamento, Edt_Contato,
                                                      Edt_PedidoCliente, Edt_Obss1, edt_Condicao, Edt_Copia})
        w->installEventFilter(this);
    // The date box contains a line edit of its own. Both are watched, so the check of the date
    // runs whichever of the two loses the focus.
    if (Dtp_Data->findChild<QLineEdit*>())
        Dtp_Data->findChild<QLineEdit*>()->installEventFilter(this);

    if (DmQuiroval) {
        Qr_Pedido = new Query(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval, this);
        Qr_Pedido->setObjectName(QStringLiteral("Qr_Pedido"));
    }
    // Comes after the controls and the table, since the declaration stores the control pointers
    // and lambdas that use them.
    DeclaraCamposPedido();
    setFixedSize(1000, 670);
}

TFrm_CabPedVendas::~TFrm_CabPedVendas()
{
    // Only the instance the global still names clears it, so destroying another one leaves the
    // current editor reachable.
    if (Frm_CabPedVendas == this)
        Frm_CabPedVendas = nullptr;
    // The quote lookup's column search points the main window at the editor's own query.
    if (Frm_principal && Frm_principal->QueryPesquisa == Qr_Orcamentos)
        Frm_principal->QueryPesquisa = nullptr;
}

// The mode lives in the first five letters of the caption: "Inclusão de pedido..." gives "Inclu"
// and is an inclusion, "Alteração..." gives "Alter" and is not. Whatever sets the caption
// therefore sets the mode, and rewording it carelessly would change which way the order is saved.
bool TFrm_CabPedVendas::Inclusao() const
{
    return windowTitle().left(5) == QLatin1String("Inclu");
}

// The number is kept in the label. A blank label converts to 0, which the deletion and the exit
// read as an order not yet stored.
int TFrm_CabPedVendas::NumeroPedido() const
{
    return LblPedido->text().trimmed().toInt();
}

// isHidden tells whether the button itself was hidden. isVisible would also be false while the
// whole window is not on screen, and would report no change before the first show.
bool TFrm_CabPedVendas::Alterado() const
{
    return !TFrameBotoesDeBaixo1->Btn_Salvar->isHidden();
}

// The one way for typing and loads to report a change. A disabled GroupBox1 is the mark of a
// cancelled order, set by MostraEstadoPedido.
void TFrm_CabPedVendas::MarcaAlteracao()
{
    // A cancelled order is only looked at.
    if (GroupBox1->isEnabled())
        TFrameBotoesDeBaixo1->Btn_Salvar->show();
}

// Runs FormShow for the first show alone, because Qt repeats the event when a hidden window comes
// back and a second load would replace the items being edited. mostrado_ is set before the call,
// so date changes from then on count as changes.
void TFrm_CabPedVendas::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (mostrado_)
        return;
    mostrado_ = true;
    FormShow();
}

// Completes what PreparaInclusao, PreparaAlteracao or PreencheDoPedido started. The note windows
// are made first because the code below writes to them, the items are read for an alteration
// alone, and the descriptions and totals follow once the values are in place.
void TFrm_CabPedVendas::FormShow()
{
    GaranteFichasPedido();
    if (Frm_principal) {
        Frm_principal->CoresDoGrid(Dbg_Grid);
        // The three quantities take the configured decimal format when there is one; the money
        // columns already got theirs in the constructor.
        if (!Frm_principal->FormatoDecimais.isEmpty())
            for (const char* f : {"QtPedida", "QtAtend", "Saldo"})
                ClientDataSet->setDisplayFormat(QLatin1String(f), Frm_principal->FormatoDecimais);
    }
    if (MostraHint() != QLatin1String("N"))
        Dbg_Grid->setToolTip(QStringLiteral("Clique no título do campo para\ncolocar na ordem desejada"));
    protegido([&] {
        if (!Inclusao())
            CarregaClientDataSet();
        DescricoesF2();
    });
    Totaliza();
    if (Inclusao()) {
        // A new order is proposed for delivery today. The note windows belong to the application
        // and can still hold the text of the order edited before, so both are emptied, or that
        // text would be saved with this one.
        MostraNoCabecalho("ENTREGA", QDate::currentDate());
        Frm_fichaVnd->DefineTexto(QString());
        Frm_fichaPedido->DefineTexto(QString());
        RgSituacao->setItemIndex(0);
        // A new order can only be pending, so the situation cannot be chosen until the order
        // exists.
        RgSituacao->setEnabled(false);
    }
    Edt_Cliente->setFocus();
}

// Describes the header once, as pairs of control and column with the way each value is shown and
// read. AbreDocumento, ValoresCabecalho, MostraNoCabecalho, the totals and the copy of another
// order work from this list, so a new header column is added here and not in each of them.
void TFrm_CabPedVendas::DeclaraCamposPedido()
{
    auto aparado = [](QWidget* e, const char* coluna) { return CampoTela{e, coluna, FormaCampo::AparadoOuNulo}; };
    auto data = [](QWidget* e, const char* coluna) { return CampoTela{e, coluna, FormaCampo::Data}; };
    // The two note windows are the application's, made on first use.
    auto ficha = [](QWidget* botao, const char* coluna, bool acompanhamento) {
        // Ties a column to a note window and not to the button, which only stands for it in the
        // list. With acompanhamento false the text is that of Frm_fichaVnd, saved in OBSS2; with
        // true it is that of Frm_fichaPedido, saved in ACOMPANHAMENTO.
        return CampoProprioTela(
            botao, coluna,
            [acompanhamento](const QVariant& v) {
                GaranteFichasPedido();
                TFichaNotas* f = acompanhamento ? static_cast<TFichaNotas*>(Frm_fichaPedido) : Frm_fichaVnd;
                f->DefineTexto(dbvalue::toString(v));
            },
            [acompanhamento]() -> QVariant {
                // Reading must not create the window: when it does not exist yet, the text counts
                // as empty, and empty text is stored as null.
                TFichaNotas* f = acompanhamento ? static_cast<TFichaNotas*>(Frm_fichaPedido) : Frm_fichaVnd;
                const QString texto = f ? f->Texto() : QString();
                return texto.isEmpty() ? QVariant() : QVariant(texto);
            });
    };
    // The list is built in pieces because the twelve terms are added by a loop between the first
    // columns and the rest.
    QList<CampoTela> campos{
        CampoTela{Edt_Cliente, "CDCLIE", FormaCampo::Inteiro},
        aparado(Edt_CdCom, "CDCOM"),
        CampoProprioTela(
            Dtp_Data, "DTPEDIDO", [this](const QVariant& v) { Dtp_Data->setDate(dbvalue::toDate(v)); },
            [this]() -> QVariant { return Dtp_Data->date().isValid() ? QVariant(Dtp_Data->date()) : QVariant(); }),
        // "Pendente", "Atendido", "Cancelados"; the rule keeps an insert pending.
        CampoEscolhaTela(RgSituacao, "SITUACAO", {kPedidoPendente, kPedidoAtendido, kPedidoCancelado}, 0),
        CampoTela{EDT_DESCONTO, "DESCONTO", FormaCampo::Valor},
        CampoTela{Edt_Percdesconto, "PERCDESCONTO", FormaCampo::Valor},
    };
    for (int i = 0; i < 12; ++i)
        campos << aparado(Edt_prazo[i], kColunasPrazoPedVendas[i]);
    campos << aparado(edt_Condicao, "CONDICAO") << aparado(Edt_CdMpg, "MEIOPGTO")
           << aparado(Edt_Transportador, "CDTRANSPORTADOR")
           // "CIF", "FOB", "Nenhum": a stored code of neither shows none.
           << CampoEscolhaTela(RGCIFFOB, "CIFFOB", {QStringLiteral("C"), QStringLiteral("F"), QStringLiteral("N")}, 2)
           << aparado(Edt_Contato, "CONTATO") << aparado(Edt_PedidoCliente, "PEDIDOCLIENTE") << aparado(Edt_Obss1, "OBSS1")
           << ficha(Image1, "OBSS2", false) << ficha(Button2, "ACOMPANHAMENTO", true)
           << data(Dtp_Acompanhamento, "DTACOMPANHAMENTO") << data(Dt_Entrega, "ENTREGA") << data(Dt_Saida, "SAIDA")
           << aparado(Edt_Gravador, "GRAVADOR") << CampoTela{Edt_CdFrn, "CDFRN", FormaCampo::Inteiro}
           << CampoEscolhaTela(RgSerie, "NUMEROSERIE", {QStringLiteral("S"), QStringLiteral("N")}, 1)
           // The assembly choices: "N"/"N" not assembled, else "S" with "F" assembled or " " not yet.
           << CampoProprioTela(
                  RgFabrica, "MONTAPRODUTO",
                  [this](const QVariant& v) {
                      // A stored value that is neither "N" nor "S" leaves the choice where it was.
                      // The reading side does not look at this value again: it asks
                      // MontaProdutoPedido for the code that goes with the choice.
                      const QString m = dbvalue::toString(v);
                      if (m == QLatin1String("N"))
                          RgFabrica->setItemIndex(1);
                      else if (m == QLatin1String("S"))
                          RgFabrica->setItemIndex(0);
                  },
                  [this]() -> QVariant { return MontaProdutoPedido(RgFabrica->ItemIndex() == 0); })
           << CampoProprioTela(
                  RgFabricado, "FABRICACAO",
                  [this](const QVariant& v) {
                      const QString f = dbvalue::toString(v);
                      // "F" selects "Sim", a single blank selects "Não", and another value, such
                      // as the "N" of an order that is not assembled, selects neither. The value
                      // written depends on both groups, as FabricacaoPedido receives the two
                      // choices.
                      RgFabricado->setItemIndex(f == QLatin1String("F") ? 0 : f == QLatin1String(" ") ? 1 : -1);
                  },
                  [this]() -> QVariant { return FabricacaoPedido(RgFabrica->ItemIndex() == 0, RgFabricado->ItemIndex() == 0); })
           // The quote an order came from; a stored 0 is none. The rule keeps an alteration's.
           << CampoProprioTela(
                  Edt_Orcamento, "NORCAMENTO",
                  [this](const QVariant& v) {
                      const QString o = dbvalue::toString(v);
                      Edt_Orcamento->setText(o == QLatin1String("0") ? QString() : o);
                  },
                  [this]() -> QVariant {
                      // toInt fails on blank text, letters and numbers beyond an int, and the
                      // column is then null and not 0.
                      bool ok = false;
                      const int n = Edt_Orcamento->text().trimmed().toInt(&ok);
                      return ok ? QVariant(n) : QVariant();
                  });
    // NPEDIDO is the key of CABPEDVENDAS. It is not among the declared fields, since the number is
    // shown in LblPedido and not typed.
    DeclaraCabecalho(this, QStringLiteral("CABPEDVENDAS"), {QStringLiteral("NPEDIDO")}, campos);
}

namespace {

QString CaptionEditorPedVendas(const char* inicio)
{
    // The text arrives as bytes with accented letters, so it is converted from UTF-8. The store's
    // name from the main window follows it, or nothing when there is no main window.
    return QString::fromUtf8(inicio) + (Frm_principal ? Frm_principal->ComboEmpresa->currentText() : QString());
}

} // namespace

// Makes the editor ready for a new order before it is shown. The caption set here is what makes
// Inclusao() answer true, and the cleared label makes the number 0. An order starts as one to be
// assembled, and RgFabricaClick is called so that the second assembly choice follows the first.
void TFrm_CabPedVendas::PreparaInclusao(Query* lista)
{
    IncluiDocumento(lista);
    setWindowTitle(CaptionEditorPedVendas("Inclusão de pedido de venda da empresa: "));
    LblPedido->clear();
    Dtp_Data->setDate(QDate::currentDate());
    RgFabrica->setItemIndex(0);
    RgSituacao->setItemIndex(0);
    RgSituacao->setEnabled(false);
    RgFabricaClick();
}

// The caption is set before the document is opened, so that Inclusao() already answers false for
// whatever runs during the opening.
void TFrm_CabPedVendas::PreparaAlteracao(Query& lista)
{
    setWindowTitle(CaptionEditorPedVendas("Alteração de pedido de venda da empresa: "));
    AbreDocumento(lista);
}

// Opens a stored order by its number, for callers that have no list standing on it. It reads
// through Qr_Pedido, the editor's own query, and a number not found returns before the caption or
// the fields are touched.
void TFrm_CabPedVendas::PreencheDoPedido(int numero)
{
    if (!Qr_Pedido)
        return;
    Qr_Pedido->close();
    Qr_Pedido->setSql(QStringLiteral("select * from CABPEDVENDAS where NPEDIDO = :NPEDIDO"));
    Qr_Pedido->setParam(QStringLiteral("NPEDIDO"), numero);
    Qr_Pedido->open();
    if (Qr_Pedido->eof())
        return;
    setWindowTitle(CaptionEditorPedVendas("Alteração de pedido de venda da empresa: "));
    AbreDocumento(*Qr_Pedido);
}

// Finishes the opening of a stored order with what the field declaration does not cover. The label
// receives the number that NumeroPedido() reads from then on, and the quote and copy fields are
// closed because both would replace the items of an order that already exists.
void TFrm_CabPedVendas::AoAbrir(const DataSet& linha)
{
    LblPedido->setText(linha.fieldByName(QStringLiteral("NPEDIDO")).asString());
    Edt_Orcamento->setEnabled(false);
    BtnOrcamento->setEnabled(false);
    Edt_Copia->setEnabled(false);
    MostraEstadoPedido(linha.fieldByName(QStringLiteral("SITUACAO")).asString(), linha.fieldByName(QStringLiteral("ORDEM")).value());
}

// Sets what may be changed from the order's stored state. An order with a positive ORDEM, say 57,
// no longer lets the assembly choice change, while 0 leaves it open. Hiding the save at the end,
// for a cancelled order or not, cancels the mark of change that filling the fields may have left.
void TFrm_CabPedVendas::MostraEstadoPedido(const QString& situacao, const QVariant& ordem)
{
    RgFabrica->setEnabled(dbvalue::toInt64(ordem) <= 0);
    if (situacao == kPedidoCancelado) {
        // A cancelled order is only looked at.
        for (TBotaoPainel* b : {TFrameBotoesDeBaixo1->Btn_Incluir, TFrameBotoesDeBaixo1->Btn_Alterar,
                                TFrameBotoesDeBaixo1->Btn_Excluir, TFrameBotoesDeBaixo1->Btn_Salvar})
            b->hide();
        // Besides locking the header, this is the state MarcaAlteracao tests, so later events
        // cannot bring the save button back.
        GroupBox1->setEnabled(false);
    }
    TFrameBotoesDeBaixo1->Btn_Salvar->hide();
}

// Reads the order's items into the table and, for each, keeps the stored row in ItensLidos under
// product and colour. FormShow calls it for an alteration after the label has its number, since
// the number is taken from there.
void TFrm_CabPedVendas::CarregaClientDataSet()
{
    const int numero = NumeroPedido();
    Query q(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval);
    // The product, tax and stock data come by left joins, so an item stays in the list even when
    // one of them has no row. The store is compared in the join and not in the where: there it
    // would drop the items that have no stock row in this store.
    q.setSql(QStringLiteral(
        "select I.*, M.DESCRMERC, T.NCM, L.SDATEST, L.PEDCLIE as PEDCLIELOJA, L.PEDFORN, L.DISPONIVEL, L.DTPREV "
        "from MERCPEDVENDAS I left join MERCAD M on M.CDMRC = I.CDMRC "
        "left join IMPOSTOMERC T on T.CDMRC = I.CDMRC "
        "left join MERLOJ L on L.CDMRC = I.CDMRC and L.COR = I.COR and L.LOJA = :LOJA "
        "where I.NPEDIDO = :NPEDIDO order by I.CDMRC, I.COR"));
    q.setParam(QStringLiteral("LOJA"), LojaPedVendas());
    q.setParam(QStringLiteral("NPEDIDO"), numero);
    ClientDataSet->emptyTable();
    // The rows read belong to the table's content, so the two are emptied together; otherwise a
    // reload could pair an item with a row read earlier.
    ItensLidos.clear();
    for (q.open(); !q.eof(); q.next()) {
        auto f = [&](const char* c) { return q.fieldByName(QLatin1String(c)).value(); };
        // Keeps the item as it was read, with its three-part key. Itens() later attaches it to the
        // line of the same product and colour and hands it to the save.
        RegistroLido lido;
        lido.Guarda(QStringLiteral("MERCPEDVENDAS"),
                    {{QStringLiteral("NPEDIDO"), numero}, {QStringLiteral("CDMRC"), f("CDMRC")}, {QStringLiteral("COR"), f("COR")}},
                    q);
        ItensLidos.insert({dbvalue::toString(f("CDMRC")), dbvalue::toString(f("COR"))}, lido);
        ClientDataSet->append();
        auto& t = *ClientDataSet;
        t.fieldByName(QStringLiteral("Situacao")) = f("SITUACAO");
        t.fieldByName(QStringLiteral("CDMRC")) = f("CDMRC");
        t.fieldByName(QStringLiteral("Cor")) = f("COR");
        t.fieldByName(QStringLiteral("NCM")) = f("NCM");
        t.fieldByName(QStringLiteral("OC")) = f("OC");
        t.fieldByName(QStringLiteral("DescrMerc")) = dbvalue::toString(f("DESCRMERC")).left(40);
        t.fieldByName(QStringLiteral("PrUnit")) = f("PRUNIT");
        t.fieldByName(QStringLiteral("PrecoVenda")) = f("PRECOVENDA");
        t.fieldByName(QStringLiteral("Dif")) = f("DIFPRECO");
        t.fieldByName(QStringLiteral("COMISSAOPRODVENDA")) = f("COMISSAOPRODVENDA");
        t.fieldByName(QStringLiteral("Desconto")) = f("DESCONTO");
        t.fieldByName(QStringLiteral("QtPedida")) = f("QTPEDIDA");
        t.fieldByName(QStringLiteral("QtAtend")) = f("QTATEND");
        t.fieldByName(QStringLiteral("IPI")) = f("IPI");
        t.fieldByName(QStringLiteral("xped")) = f("XPED");
        t.fieldByName(QStringLiteral("NITEMPED")) = f("NITEMPED");
        t.fieldByName(QStringLiteral("UNIDADE")) = f("UNIDADE");
        t.fieldByName(QStringLiteral("ESTOQUE")) = f("SDATEST");
        t.fieldByName(QStringLiteral("PEDCLIE")) = f("PEDCLIELOJA");
        t.fieldByName(QStringLiteral("PEDFORN")) = f("PEDFORN");
        t.fieldByName(QStringLiteral("disponivel")) = f("DISPONIVEL");
        // The stock row's expected date, when there is one; else the item's own delivery date.
        const QVariant previsao = f("DTPREV");
        t.fieldByName(QStringLiteral("DtEntrega")) = previsao.isNull() ? f("DTENTREGA") : previsao;
        t.post();
    }
    ClientDataSet->first();
    Totaliza();
}

// Fills the descriptions beside the codes and checks the codes at the same time. The checks run in
// a fixed order and stop at the first that fails, with a notice, the focus on the field and false
// as the answer. Field exits use it for the labels; ConfereDocumento and PageDown also use the
// answer to hold back the save.
bool TFrm_CabPedVendas::DescricoesF2()
{
    if (!DmQuiroval)
        return true;
    Database& db = DmQuiroval->DbQuiroval;
    if (!Edt_CdFrn->text().trimmed().isEmpty()) {
        LblFornecedor->setText(BuscaCampoNumerico(QStringLiteral("FANTASIAFORNEC"), QStringLiteral("CDFRN"),
                                                  QStringLiteral("FORNEC"), db, Edt_CdFrn->text()));
        // An unknown supplier is only told, without stopping the checks: its field is hidden, so
        // the user could not go there to correct it.
        if (LblFornecedor->text().isEmpty())
            AvisoUsuario(QStringLiteral("O código do fornecedor não foi encontrado."), QStringLiteral("OK"), QStringLiteral("I"));
    } else {
        LblFornecedor->clear();
    }
    if (!Edt_Orcamento->text().trimmed().isEmpty()) {
        // A quote number must exist, and its date is shown beside it. The other quote data is not
        // touched here; loading it is the work of Edt_OrcamentoExit.
        const QVariantMap o = LinhaPedVendas(QStringLiteral("select DTORCAMENTO from CABORCVENDAS where NORCAMENTO = :N"),
                                             {{QStringLiteral("N"), Edt_Orcamento->text().trimmed().toInt()}});
        if (o.isEmpty()) {
            AvisoUsuario(QStringLiteral("Orçamento não foi encontrado."), QStringLiteral("OK"), QStringLiteral("I"));
            Edt_Orcamento->setFocus();
            return false;
        }
        LblDtorca->setText(br::date(dbvalue::toDate(o.value(QStringLiteral("DTORCAMENTO")))));
    } else {
        LblDtorca->clear();
    }
    if (!Edt_Cliente->text().trimmed().isEmpty()) {
        // The client is looked up under the user's own client condition, as the lookup shows them.
        const QString nome = NomeClienteVisivel(Edt_Cliente->text(), Inclusao());
        if (nome.isEmpty()) {
            LblCliente->clear();
            AvisoUsuario(QStringLiteral("O código do cliente não foi encontrado."), QStringLiteral("OK"), QStringLiteral("I"));
            Edt_Cliente->setFocus();
            return false;
        }
        LblCliente->setText(nome);
        // The name has already passed the user's client condition above; this second select brings
        // the client's notes, e-mail and usual codes.
        const QVariantMap c = LinhaPedVendas(
            QStringLiteral("select OBSCLI, EMAIL4, CDCOM, CDFRN from CLIENTES where CDCLIE = :CDCLIE"),
            {{QStringLiteral("CDCLIE"), Edt_Cliente->text().trimmed().toInt()}});
        lblobscli->setText(dbvalue::toString(c.value(QStringLiteral("OBSCLI"))));
        lblemail4->setText(dbvalue::toString(c.value(QStringLiteral("EMAIL4"))));
        if (Inclusao()) {
            // The client's representative is proposed for a new order whose field is still blank,
            // so one already typed is kept.
            if (Edt_CdCom->text().trimmed().isEmpty() && !dbvalue::toString(c.value(QStringLiteral("CDCOM"))).isEmpty())
                Edt_CdCom->setText(dbvalue::toString(c.value(QStringLiteral("CDCOM"))));
            if (!dbvalue::toString(c.value(QStringLiteral("CDFRN"))).isEmpty())
                Edt_Transportador->setText(dbvalue::toString(c.value(QStringLiteral("CDFRN"))));
        }
        if (Edt_Percdesconto->text().trimmed().isEmpty())
            Edt_Percdesconto->setText(QStringLiteral("0,00"));
    } else {
        LblCliente->clear();
    }
    if (!Edt_CdCom->text().trimmed().isEmpty()) {
        // A new order needs an active representative, while a stored one accepts an inactive one
        // too. Otherwise an old order could no longer be saved once its representative was made
        // inactive.
        const QString sql = Inclusao() ? QStringLiteral("select NOMECOMIS from COMIS where CDCOM = :CDCOM and STATUS = 'A'")
                                       : QStringLiteral("select NOMECOMIS from COMIS where CDCOM = :CDCOM");
        const QVariantMap r = LinhaPedVendas(sql, {{QStringLiteral("CDCOM"), Edt_CdCom->text().trimmed()}});
        if (r.isEmpty()) {
            LblComis->clear();
            AvisoUsuario(QStringLiteral("O código do representante não foi encontrado, ou \rele pode estar como inativo, ou\r"
                                        "ou o representando cadastro no cliente não existe.\r") +
                             OndeCadastrar(QStringLiteral("Representantes")),
                         QStringLiteral("OK"), QStringLiteral("I"));
            if (Edt_CdCom->isEnabled())
                Edt_CdCom->setFocus();
            return false;
        }
        LblComis->setText(dbvalue::toString(r.value(QStringLiteral("NOMECOMIS"))));
    } else {
        LblComis->clear();
    }
    if (!Edt_Transportador->text().trimmed().isEmpty()) {
        // The two last arguments narrow the search to FORNEC rows of TIPO "T", so the code of a
        // supplier that is not a carrier counts as not found.
        LblNome->setText(BuscaCampoNumerico(QStringLiteral("RAZAO"), QStringLiteral("CDFRN"), QStringLiteral("FORNEC"), db,
                                            Edt_Transportador->text(), QStringLiteral("TIPO"), QStringLiteral("T")));
        if (LblNome->text().isEmpty()) {
            AvisoUsuario(QStringLiteral("O código do transportador não foi encontrado."), QStringLiteral("OK"), QStringLiteral("I"));
            Edt_Transportador->setFocus();
            return false;
        }
    } else {
        LblNome->clear();
    }
    if (!Edt_CdMpg->text().trimmed().isEmpty()) {
        // The label doubles as the result of the search: empty text after it means that the code
        // has no row.
        LblMpg->setText(BuscaCampo(QStringLiteral("DESCRMEIO"), QStringLiteral("CDMPG"), QStringLiteral("MEIOPGTO"), db,
                                   Edt_CdMpg->text()));
        if (LblMpg->text().isEmpty()) {
            AvisoUsuario(QStringLiteral("O código do meio de pagamento não foi encontrado.\r") +
                             OndeCadastrar(QStringLiteral("MeiosPagamento")),
                         QStringLiteral("OK"),
                         QStringLiteral("I"));
            Edt_CdMpg->setFocus();
            return false;
        }
    } else {
        LblMpg->clear();
    }
    return true;
}

namespace {

// The warning of one registration date of the client (none when it is far enough).
void AvisoRegistroPedVendas(const QVariant& valor, bool policia, int endereco)
{
    // A blank or invalid date gives no warning, so clients without these registrations pass in
    // silence.
    const QDate data = dbvalue::toDate(valor);
    if (!data.isValid())
        return;
    const QDate hoje = QDate::currentDate();
    const QString orgao = policia ? QStringLiteral("Polícia") : QStringLiteral("Exército");
    QString titulo;
    // A date before today is out of validity, and today up to seven days ahead is about to expire.
    // With today on the 10th, the 9th is out, the 10th to the 17th warn of the coming end, and the
    // 18th says nothing.
    if (hoje > data)
        titulo = policia ? QStringLiteral("Data do Registro de Polícia fora de validade")
                         : QStringLiteral("Data do Registro do Exército fora de validade");
    else if (hoje.addDays(7) >= data)
        titulo = policia ? QStringLiteral("Data do Registro de Polícia vencerá dentro de 7 dias")
                         : QStringLiteral("Data do Registro do Exército vencerá dentro de 7 dias");
    else
        return;
    AvisoUsuario(titulo + QStringLiteral("\rEndereço %1:\r").arg(endereco) + orgao + QStringLiteral(":  ") + br::date(data),
                 QStringLiteral("OK"), QStringLiteral("I"));
}

} // namespace

// Runs when the client field loses the focus and after the client lookup. It brings the client's
// own data into the order: the note, the IE indicator, the means of payment, the registration
// warnings and, for a new order, the payment terms.
void TFrm_CabPedVendas::Edt_ClienteExit()
{
    protegido([&] {
        const QVariantMap config = LinhaPedVendas(QStringLiteral("select RGPEDVENDAS from CONFIG"), {});
        const int codigo = Edt_Cliente->text().trimmed().toInt();
        // With a blank code no select is made, and the empty map takes the same path as a client
        // that does not exist.
        const QVariantMap c =
            Edt_Cliente->text().trimmed().isEmpty()
                ? QVariantMap()
                : LinhaPedVendas(QStringLiteral("select OBS, FP, DATAP1, DATAP2, DATAM1, DATAM2, CDMPG, INDIEDEST "
                                                "from CLIENTES where CDCLIE = :CDCLIE"),
                                 {{QStringLiteral("CDCLIE"), codigo}});
        // The client's note is copied when CONFIG asks for it with "S" and the order's note is
        // still empty, so text already written is not replaced.
        if (dbvalue::toString(config.value(QStringLiteral("RGPEDVENDAS"))) == QLatin1String("S") && Frm_fichaVnd
            && Frm_fichaVnd->Texto().isEmpty())
            Frm_fichaVnd->DefineTexto(dbvalue::toString(c.value(QStringLiteral("OBS"))));
        // A cancelled order shown read-only keeps its save hidden.
        MarcaAlteracao();
        // Only a client the user may see fills the order.
        if (c.isEmpty())
            Cbx_IndIeDest->setCurrentIndex(-1);
        // Two conditions, because the select above ignores the user's client condition: the row
        // must exist and NomeClienteVisivel must give a name. A client outside the condition fills
        // nothing and is reported by DescricoesF2 below.
        if (!c.isEmpty() && !NomeClienteVisivel(Edt_Cliente->text(), Inclusao()).isEmpty()) {
            const QString ind = dbvalue::toString(c.value(QStringLiteral("INDIEDEST")));
            // The box lists the codes 1, 2 and 9 in positions 0, 1 and 2. "1" gives 0, "2" gives
            // 1, and any other value, blank included, gives 2, the non-contributor.
            Cbx_IndIeDest->setCurrentIndex(ind == QLatin1String("1") ? 0 : ind == QLatin1String("2") ? 1 : 2);
            // The usual means of payment is a proposal, so a code already typed stays.
            if (Edt_CdMpg->text().trimmed().isEmpty())
                Edt_CdMpg->setText(dbvalue::toString(c.value(QStringLiteral("CDMPG"))));
            // DATAP1 and DATAP2 are checked as police registrations and DATAM1 and DATAM2 as army
            // ones, for addresses 1 and 2. Each date can raise a notice of its own, so one client
            // may give up to four.
            AvisoRegistroPedVendas(c.value(QStringLiteral("DATAP1")), true, 1);
            AvisoRegistroPedVendas(c.value(QStringLiteral("DATAP2")), true, 2);
            AvisoRegistroPedVendas(c.value(QStringLiteral("DATAM1")), false, 1);
            AvisoRegistroPedVendas(c.value(QStringLiteral("DATAM2")), false, 2);
            const QString fp = dbvalue::toString(c.value(QStringLiteral("FP")));
            // The client's payment form sets the terms of a new order alone; the terms agreed in a
            // stored order stay as they are.
            if (Inclusao() && !fp.isEmpty()) {
                const QVariantMap forma = LinhaPedVendas(QStringLiteral("select * from FORMAPGTO where CDFPG = :CDFPG"),
                                                         {{QStringLiteral("CDFPG"), fp}});
                // When the form exists the twelve boxes are rewritten, so a term missing from it
                // blanks the box and nothing of the previous client's form remains.
                if (!forma.isEmpty())
                    for (int i = 0; i < 12; ++i)
                        Edt_prazo[i]->setText(dbvalue::toString(forma.value(QStringLiteral("PRAZO%1").arg(i + 1))));
            }
        }
        // Comes last so that the codes just filled in, such as the means of payment, get their
        // descriptions too.
        DescricoesF2();
    });
}

// Today is accepted and a later date is not. The notice sends the focus back to the field and
// leaves the date as typed.
void TFrm_CabPedVendas::Dtp_DataExit()
{
    if (Dtp_Data->date() > QDate::currentDate()) {
        ui::message(QCoreApplication::applicationName(),
                    QStringLiteral("A data do pedido não pode ser maior do que a data do sistema."), ui::Icon::None);
        Dtp_Data->setFocus();
    }
}

// Recalculates the items' sum, the discount and the total after a change in the items. A
// percentage takes precedence over an amount: with items of 200,00 and 5 %, the discount becomes
// 10,00 and the total 190,00. With a percentage of 0, the amount already in EDT_DESCONTO is
// subtracted.
void TFrm_CabPedVendas::Totaliza()
{
    // The items' sum is the sum of their lines as the grid shows them.
    const Decimal sub = SomaDaColunaDaLinha(*ClientDataSet, "Total");
    if (EDT_DESCONTO->text().trimmed().isEmpty())
        EDT_DESCONTO->setText(QStringLiteral("0,00"));
    // The two amounts as the save reads them (a malformed one counts nothing).
    auto valor = [this](const char* coluna, int casas) {
        // Finds the field through the header declaration, so the total uses the same conversion as
        // the save. A column that is not declared gives 0 with the requested number of places.
        const CampoTela* c = CampoDaColunaTela(CamposCabecalho(), QLatin1String(coluna));
        try {
            return c ? dbvalue::toDecimal(ValorCampoTela(*c), casas) : Decimal(0, casas);
        } catch (const DbError&) {
            return Decimal(0, casas);
        }
    };
    // The percentage is read with four decimal places and the amount with two.
    const Decimal perc = valor("PERCDESCONTO", 4);
    Decimal desconto = valor("DESCONTO", 2);
    // The scale is raised by 2 to divide by 100 without a second rounding: 5 % is 50000 units at
    // scale 4, which at scale 6 reads 0,05, and 200,00 times that gives 10,00. The result replaces
    // the text of EDT_DESCONTO, which is what the save stores.
    if (perc.units() > 0) {
        // perc % of the items, rounded once to the cent.
        const std::optional<Decimal> parte = sub.times(Decimal(perc.units(), perc.scale() + 2), 2);
        // When the multiplication gives no result, the discount counts as 0,00.
        desconto = parte.value_or(Decimal(0, 2));
        EDT_DESCONTO->setText(FormataValorDaLinha(desconto));
    }
    LBlSub->setText(FormataValorDaLinha(sub));
    LblDescontos->setText(FormataValorDaLinha(desconto));
    // The discount is subtracted by adding it with its sign changed, 200,00 + (-10,00) = 190,00,
    // which keeps the arithmetic in decimals.
    Decimal total = sub;
    SomaDaLinha(total, Decimal(-desconto.units(), desconto.scale()));
    LblTotal->setText(FormataValorDaLinha(total));
}

// Removes the lines whose ordered quantity is 0, tells how many went and returns that count.
// ConfereDocumento runs it before testing for an empty order, so an order made of such lines alone
// is refused and not saved without items.
int TFrm_CabPedVendas::limpaClient()
{
    int removidos = 0;
    ClientDataSet->first();
    while (!ClientDataSet->eof()) {
        if (ClientDataSet->fieldByName(QStringLiteral("QtPedida")).asFloat() == 0) {
            // No next() after a removal: the loop relies on the cursor then standing on the
            // following line, and a step more would skip it unchecked.
            ClientDataSet->remove();
            ++removidos;
        } else {
            ClientDataSet->next();
        }
    }
    if (removidos == 1)
        AvisoUsuario(QStringLiteral("Foi encontrado um produto sem quantidade informada. O mesmo foi excluido."),
                     QStringLiteral("OK"), QStringLiteral("I"));
    else if (removidos > 1)
        AvisoUsuario(QStringLiteral("Foram encontrados  %1 produtos sem quantidade informada, os mesmos foram excluidos "
                                    "deste pedido.").arg(removidos),
                     QStringLiteral("OK"), QStringLiteral("I"));
    ClientDataSet->first();
    return removidos;
}

// Adds the ordered quantities as whole numbers, one serial number to a piece. Each line is cut
// before it is added, so 2,7 and 3 give 5. The cursor is left past the last line, and the caller
// must place it again before using the current row.
int TFrm_CabPedVendas::totaldeseries()
{
    int total = 0;
    for (ClientDataSet->first(); !ClientDataSet->eof(); ClientDataSet->next())
        total += static_cast<int>(ClientDataSet->fieldByName(QStringLiteral("QtPedida")).asFloat());
    return total;
}

// Opens the item window for a new line or, with inclusao false, for the current one, whose values
// are loaded before it is shown. Afterwards the order counts as changed whatever the user did
// there, and the totals are taken again.
void TFrm_CabPedVendas::AbreItem(bool inclusao)
{
    auto* dialogo = Frm_DetalhesPedVendas = new TFrm_DetalhesPedVendas;
    // A QPointer becomes null when its object is destroyed, so the delete below is skipped if the
    // window was already gone when the modal run ended.
    QPointer<TFrm_DetalhesPedVendas> guarda(dialogo);
    if (inclusao) {
        dialogo->setWindowTitle(QStringLiteral("Inclusão de produtos"));
    } else {
        dialogo->setWindowTitle(QStringLiteral("Alteração de produtos"));
        dialogo->CarregaLinha(*ClientDataSet);
    }
    ui::modal(dialogo);
    if (guarda)
        delete guarda.data();
    TFrameBotoesDeBaixo1->Btn_Salvar->show();
    Totaliza();
}

// Checks what a new line needs before the item window opens. The test for a hidden button keeps
// out a cancelled order.
void TFrm_CabPedVendas::TFrameBotoesDeBaixo1Btn_IncluirClick()
{
    if (TFrameBotoesDeBaixo1->Btn_Incluir->isHidden())
        return;
    int limite = 0;
    protegido([&] { limite = ParametroItensNotaPedVendas(); });
    // The limit is tested before the line exists, hence >=: with a limit of 20, an order of 19
    // lines accepts one more and an order of 20 does not.
    if (limite > 0 && ClientDataSet->recordCount() >= limite) {
        AvisoUsuario(QStringLiteral("Este pedido já tem o número limite de itens para a nota fiscal de venda."),
                     QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    // The client must come first, so that the item window opens on an order whose client is
    // already known.
    if (Edt_Cliente->text().trimmed().isEmpty()) {
        AvisoUsuario(QStringLiteral("Informe o cliente."), QStringLiteral("OK"), QStringLiteral("I"));
        Edt_Cliente->setFocus();
        return;
    }
    // From here on the quote is closed, because loading one empties the table and would take the
    // lines typed by hand with it.
    Edt_Orcamento->setEnabled(false);
    BtnOrcamento->setEnabled(false);
    AbreItem(true);
}

// Also runs on the grid's double click, which does not depend on the button, so its hidden state
// is tested here. Served and cancelled orders, choices 1 and 2, do not open their items.
void TFrm_CabPedVendas::TFrameBotoesDeBaixo1Btn_AlterarClick()
{
    if (TFrameBotoesDeBaixo1->Btn_Alterar->isHidden())
        return;
    if (!TemLinhaParaEditar(*ClientDataSet))
        return;
    if (RgSituacao->ItemIndex() == 1 || RgSituacao->ItemIndex() == 2)
        return;
    // A line without NCM is stopped before it is edited, since ConfereDocumento would refuse the
    // order because of it.
    if (ClientDataSet->fieldByName(QStringLiteral("NCM")).asString().trimmed().isEmpty()) {
        AvisoUsuario(QStringLiteral("Produto sem NCM. Coloque primeiro o NCM no cadastro de produtos, em ") +
                         CaminhoEntradaMenu(QStringLiteral("Produtos")) + QLatin1Char('.'),
                     QStringLiteral("OK"),
                     QStringLiteral("I"));
        return;
    }
    AbreItem(false);
}

// Removes the current item after a confirmation. An item already served, even in part, has to
// stay. For an order that has a stored number the item is first deleted in the database and
// committed, and only then leaves the table.
void TFrm_CabPedVendas::TFrameBotoesDeBaixo1Btn_ExcluirClick()
{
    if (TFrameBotoesDeBaixo1->Btn_Excluir->isHidden())
        return;
    if (!TemLinhaParaEditar(*ClientDataSet))
        return;
    if (ClientDataSet->fieldByName(QStringLiteral("QtAtend")).asFloat() > 0) {
        AvisoUsuario(kItemPedidoComAtendidos, QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    const QString descricao = ClientDataSet->fieldByName(QStringLiteral("DescrMerc")).asString().trimmed();
    if (!AvisoUsuario(QStringLiteral("Deseja excluir ") + descricao
                          + QStringLiteral(" ?, este registro será definitivamente excluído. Confirma ?"),
                      QStringLiteral("SN"), QStringLiteral("P")))
        return;
    const QString produto = ClientDataSet->fieldByName(QStringLiteral("CDMRC")).asString();
    const QString cor = ClientDataSet->fieldByName(QStringLiteral("Cor")).asString();
    // A new order that has not been saved has its lines in memory alone, so there is nothing to
    // delete in the database.
    if (!Inclusao() || NumeroPedido() > 0) {
        Transaction& t = DmQuiroval->IBTransactionQuiroval;
        try {
            TPedidosVenda(t).ExcluiItem(NumeroPedido(), produto, cor);
        } catch (const std::exception& e) {
            // With the main window the cancelling is left to it; the error is then shown and the
            // line stays in the table.
            if (Frm_principal)
                Frm_principal->CancelaEVoltaBanco();
            TrataErro(e);
            return;
        }
        // The deletion is permanent at once, whether or not the order is saved afterwards.
        if (Frm_principal ? !Frm_principal->GravaBanco() : (t.commitRetaining(), false))
            return;
        // The stored row no longer exists, so its reading is forgotten as well. Otherwise, adding
        // the same product and colour again would attach the old row to the new line.
        ItensLidos.remove({produto, cor});
    }
    ClientDataSet->remove();
    TFrameBotoesDeBaixo1->Btn_Salvar->show();
    Totaliza();
}

// Marks the current line with "X", the mark that btn3Click keeps lines by and that
// ConfereDocumento requires of each line. Without a current line it does nothing.
void TFrm_CabPedVendas::btn1Click()
{
    if (ClientDataSet->isEmpty() || ClientDataSet->recNo() < 0)
        return;
    ClientDataSet->edit();
    ClientDataSet->fieldByName(QStringLiteral("Selecionado")) = QStringLiteral("X");
    ClientDataSet->post();
}

void TFrm_CabPedVendas::btn2Click()
{
    if (ClientDataSet->isEmpty() || ClientDataSet->recNo() < 0)
        return;
    ClientDataSet->edit();
    // Unmarked is stored as empty text; the tests compare with "X", so a line that was not marked
    // yet counts the same.
    ClientDataSet->fieldByName(QStringLiteral("Selecionado")) = QString();
    ClientDataSet->post();
}

// Marks the lines one by one and returns to the first. An empty table passes through without a
// step.
void TFrm_CabPedVendas::BitBtn3Click()
{
    for (ClientDataSet->first(); !ClientDataSet->eof(); ClientDataSet->next()) {
        ClientDataSet->edit();
        ClientDataSet->fieldByName(QStringLiteral("Selecionado")) = QStringLiteral("X");
        ClientDataSet->post();
    }
    ClientDataSet->first();
}

void TFrm_CabPedVendas::BitBtn4Click()
{
    for (ClientDataSet->first(); !ClientDataSet->eof(); ClientDataSet->next()) {
        ClientDataSet->edit();
        ClientDataSet->fieldByName(QStringLiteral("Selecionado")) = QString();
        ClientDataSet->post();
    }
    ClientDataSet->first();
}

// Keeps the marked lines and drops the others from the table. At least one mark is required first,
// because without it the loop would empty the order.
void TFrm_CabPedVendas::btn3Click()
{
    bool algum = false;
    for (ClientDataSet->first(); !ClientDataSet->eof(); ClientDataSet->next())
        algum = algum || ClientDataSet->fieldByName(QStringLiteral("Selecionado")).asString() == QLatin1String("X");
    if (!algum) {
        ui::message(QCoreApplication::applicationName(), QStringLiteral("Nenhum produto do orçamento foi selecionado."),
                    ui::Icon::None);
        Dbg_Grid->setFocus();
        return;
    }
    // After a removal the cursor is expected on the following line, so next() is called for the
    // kept ones only.
    ClientDataSet->first();
    while (!ClientDataSet->eof()) {
        if (ClientDataSet->fieldByName(QStringLiteral("Selecionado")).asString() != QLatin1String("X"))
            ClientDataSet->remove();
        else
            ClientDataSet->next();
    }
    Totaliza();
    ClientDataSet->first();
}

void TFrm_CabPedVendas::Image1Click()
{
    // The window may not exist yet when the button is the first thing to need it.
    GaranteFichasPedido();
    MostraFicha(Frm_fichaVnd, QStringLiteral("Pedido nº: ") + LblPedido->text());
}

void TFrm_CabPedVendas::Button2Click()
{
    GaranteFichasPedido();
    MostraFicha(Frm_fichaPedido, QStringLiteral("Pedido nº: ") + LblPedido->text());
}

// Sorts by the clicked column. The model translates the column into a field, as the grid's order
// differs from the table's, and a column without a field is ignored. Saldo and Total are
// calculated and cannot be an index, which the user is told.
void TFrm_CabPedVendas::Dbg_GridTitleClick(int coluna)
{
    const int indice = Modelo->fieldIndexOf(coluna);
    if (indice < 0)
        return;
    const Field& campo = ClientDataSet->field(indice);
    if (campo.calculated()) {
        AvisoUsuario(QStringLiteral("Esta coluna não pode ser ordenada."), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    ClientDataSet->setIndexFieldNames(campo.name());
    ClientDataSet->first();
}

// While the order is to be assembled, the question whether it already was is closed at "Não",
// index 1. Otherwise the second choice is open and keeps its value.
void TFrm_CabPedVendas::RgFabricaClick()
{
    const bool monta = RgFabrica->ItemIndex() == 0;
    RgFabricado->setEnabled(!monta);
    if (monta)
        RgFabricado->setItemIndex(1);
}

// Turns the table's lines into the structures the save takes and leaves the cursor on the first
// line. The computed columns and the stock columns are left out, as they are for display.
QList<ItemPedido> TFrm_CabPedVendas::Itens()
{
    QList<ItemPedido> itens;
    auto& t = *ClientDataSet;
    for (t.first(); !t.eof(); t.next()) {
        ItemPedido i;
        i.produto = t.fieldByName(QStringLiteral("CDMRC")).asString();
        i.cor = t.fieldByName(QStringLiteral("Cor")).asString();
        i.qtPedida = t.fieldByName(QStringLiteral("QtPedida")).asFloat();
        i.qtAtendida = t.fieldByName(QStringLiteral("QtAtend")).asFloat();
        i.prUnit = t.fieldByName(QStringLiteral("PrUnit")).asFloat();
        i.desconto = t.fieldByName(QStringLiteral("Desconto")).asFloat();
        i.ipi = t.fieldByName(QStringLiteral("IPI")).asFloat();
        i.precoVenda = t.fieldByName(QStringLiteral("PrecoVenda")).asFloat();
        i.difPreco = t.fieldByName(QStringLiteral("Dif")).asFloat();
        i.comissao = t.fieldByName(QStringLiteral("COMISSAOPRODVENDA")).asFloat();
        i.situacao = t.fieldByName(QStringLiteral("Situacao")).asString();
        i.dtEntrega = t.fieldByName(QStringLiteral("DtEntrega")).asDate();
        i.oc = t.fieldByName(QStringLiteral("OC")).asString();
        i.xped = t.fieldByName(QStringLiteral("xped")).asString();
        i.nitemped = t.fieldByName(QStringLiteral("NITEMPED")).asString();
        i.unidade = t.fieldByName(QStringLiteral("UNIDADE")).asString();
        // A line read from the database gets its stored row back by product and colour. One added
        // since, or brought from a quote or a copy, finds no entry and gets an empty one.
        i.lido = ItensLidos.value({i.produto, i.cor});
        itens << i;
    }
    t.first();
    return itens;
}

// A hidden button means that there is nothing to save. The test also matters for PageDown, which
// calls this method without going through the button.
void TFrm_CabPedVendas::TFrameBotoesDeBaixo1Btn_SalvarClick()
{
    if (TFrameBotoesDeBaixo1->Btn_Salvar->isHidden() || !DmQuiroval)
        return;
    protegido([&] { SalvaDocumento(); });
}

// Decides whether the document may be saved, and stops with a notice at the first failure. It also
// prepares the save: it sets cancelando_ for the later steps, lets pending field exits run and
// removes the lines without quantity. cancelando_ is cleared first so that a cancellation refused
// before does not affect this attempt.
bool TFrm_CabPedVendas::ConfereDocumento()
{
    cancelando_ = false;
    for (ClientDataSet->first(); !ClientDataSet->eof(); ClientDataSet->next())
        if (ClientDataSet->fieldByName(QStringLiteral("NCM")).asString().trimmed().isEmpty()) {
            AvisoUsuario(QStringLiteral("Existe(m) produto(s) sem NCM. Coloque primeiro o NCM no cadastro de produtos, em ") +
                             CaminhoEntradaMenu(QStringLiteral("Produtos")) + QLatin1Char('.'),
                         QStringLiteral("OK"), QStringLiteral("I"));
            return false;
        }
    // "Cancelados" cancels the order: nothing else of the screen is written.
    if (RgSituacao->ItemIndex() == 2) {
        cancelando_ = true;
        return true;
    }
    // Applies only when the order is marked as having serial numbers: a total of 120 pieces passes
    // and 121 does not.
    if (RgSerie->ItemIndex() == 0 && totaldeseries() > 120) {
        AvisoUsuario(QStringLiteral("Este pedido já tem o número limite de números de série para a nota fiscal de venda."),
                     QStringLiteral("OK"), QStringLiteral("I"));
        return false;
    }
    if (Edt_Cliente->text().trimmed().isEmpty()) {
        AvisoUsuario(QStringLiteral("Informe o cliente. "), QStringLiteral("OK"), QStringLiteral("I"));
        Edt_Cliente->setFocus();
        return false;
    }
    if (Edt_CdCom->text().trimmed().isEmpty()) {
        AvisoUsuario(QStringLiteral("Informe o representante. \rUm representante novo se cadastra em ") +
                         CaminhoEntradaMenu(QStringLiteral("Representantes")) +
                         QStringLiteral(" ou no botão \"Incluir\" da sua pesquisa."),
                     QStringLiteral("OK"), QStringLiteral("I"));
        Edt_CdCom->setFocus();
        return false;
    }
    // Takes the focus from the field being edited, whose exit check then runs now. With PageDown
    // the focus would otherwise still be in that field, and its value would be saved unchecked.
    Edt_Focus->setFocus();
    // The exit checks of the fields: the typed client must be one the user may see.
    if (!DescricoesF2())
        return false;
    if (Edt_Cliente->text().trimmed().isEmpty()) {
        AvisoUsuario(QStringLiteral("O código do cliente não foi informado.,"), QStringLiteral("OK"), QStringLiteral("I"));
        Edt_Cliente->setFocus();
        return false;
    }
    // Tested again although Btn_Incluir tests it, because a quote or a copy fills the table
    // without passing there. The order may reach the limit here: with 20 configured, 20 lines are
    // saved and 21 are refused. The count is taken before the lines without quantity are removed.
    const int limite = ParametroItensNotaPedVendas();
    if (limite > 0 && ClientDataSet->recordCount() > limite) {
        AvisoUsuario(QStringLiteral("Um pedido de venda só pode ter um número de itens que possam ser impressos numa ÚNICA "
                                    "nota fiscal. Este número foi configurado por você com %1 itens. Portanto, exclua "
                                    "alguns itens para colocá-los no próximo pedido.").arg(limite),
                     QStringLiteral("OK"), QStringLiteral("I"));
        return false;
    }
    // The removal can leave the table empty, so the test for an order without products has to
    // follow it.
    limpaClient();
    if (ClientDataSet->isEmpty()) {
        AvisoUsuario(QStringLiteral("Este pedido está sem produtos."), QStringLiteral("OK"), QStringLiteral("P"));
        return false;
    }
    // The conditional picks which counter to raise. The order is saved only when each line carries
    // the mark: 4 marked and 0 unmarked pass, 3 and 1 are sent back to the selection, and 0 marked
    // is refused outright.
    int marcados = 0, desmarcados = 0;
    for (ClientDataSet->first(); !ClientDataSet->eof(); ClientDataSet->next())
        (ClientDataSet->fieldByName(QStringLiteral("Selecionado")).asString() == QLatin1String("X") ? marcados
                                                                                                    : desmarcados)++;
    if (marcados == 0) {
        ui::message(QCoreApplication::applicationName(), QStringLiteral("Nenhum produto do orçamento foi selecionado."),
                    ui::Icon::None);
        Dbg_Grid->setFocus();
        return false;
    }
    if (desmarcados > 0) {
        ui::message(QCoreApplication::applicationName(),
                    QStringLiteral("Ainda existem produtos não selecionados. Clique no botão SELECIONA"), ui::Icon::None);
        Dbg_Grid->setFocus();
        return false;
    }
    return true;
}

bool TFrm_CabPedVendas::ConfirmaGravacao()
{
    // Only the cancellation asks; an order is saved as it stands.
    if (!cancelando_)
        return true;
    return AvisoUsuario(QStringLiteral("Deseja cancelar o pedido de venda número: ") + LblPedido->text().trimmed()
                            + QStringLiteral(" ?"),
                        QStringLiteral("SN"), QStringLiteral("P"));
}

// Writes through the transaction received and leaves the commit to the caller. A cancellation
// passes the number, the user and the header as read, and nothing typed on the screen. Otherwise
// the caption decides between insertion and change, and the number returned is the one AposGravar
// shows.
QVariant TFrm_CabPedVendas::GravaDocumento(Transaction& t)
{
    if (cancelando_) {
        TPedidosVenda(t).Cancela(NumeroPedido(), UsuarioPedVendas(), CabecalhoLido());
        return NumeroPedido();
    }
    return TPedidosVenda(t).Grava(Inclusao() ? ModoPedido::Inclusao : ModoPedido::Alteracao, NumeroPedido(),
                                  ValoresCabecalho(), CabecalhoLido(), Itens(), LojaPedVendas(), UsuarioPedVendas());
}

// Turns the editor of a new order into the editor of a stored one. The label gets the number and
// the caption changes to "Alteração", so a second save changes this order; with the old caption it
// would insert another. After a cancellation nothing here applies.
void TFrm_CabPedVendas::AposGravar(const QVariant& pedido)
{
    if (cancelando_)
        return;
    const int numero = pedido.toInt();
    LblPedido->setText(QString::number(numero));
    TFrameBotoesDeBaixo1->Btn_Incluir->setEnabled(true);
    TFrameBotoesDeBaixo1->Btn_Alterar->setEnabled(true);
    TFrameBotoesDeBaixo1->Btn_Excluir->setEnabled(true);
    // Back to the unchanged state, so leaving now does not ask about unsaved changes.
    TFrameBotoesDeBaixo1->Btn_Salvar->hide();
    Edt_prazo[0]->setFocus();
    setWindowTitle(QStringLiteral("Alteração de Pedido"));
    if (AvisoUsuario(QStringLiteral("Deseja imprimir o pedido agora ?"), QStringLiteral("SN"), QStringLiteral("P")))
        ImprimePedidoVenda(numero);
}

// Three ways out. A numbered order left without items is discarded in the database after a
// confirmation; an order with pending changes asks before they are lost; an unchanged one closes
// without a question.
void TFrm_CabPedVendas::TFrameBotoesDeBaixo1Btn_SairClick()
{
    if (NumeroPedido() > 0 && ClientDataSet->isEmpty()) {
        if (!AvisoUsuario(QStringLiteral("Você não cadastrou nenhum produto. Se sair agora este o pedido não será gravado. "
                                         "Confirma ?"),
                          QStringLiteral("SN"), QStringLiteral("P")))
            return;
        Transaction& t = DmQuiroval->IBTransactionQuiroval;
        try {
            TPedidosVenda(t).DescartaSemItens(NumeroPedido());
        } catch (const std::exception& e) {
            // After a failure the window stays open, so the user can try again or add an item.
            if (Frm_principal)
                Frm_principal->CancelaEVoltaBanco();
            TrataErro(e);
            return;
        }
        // With the main window, a commit that fails stops the exit. Without it the comma
        // expression commits and then yields false, so the condition does not hold and the exit
        // goes on.
        if (Frm_principal ? !Frm_principal->GravaBanco() : (t.commitRetaining(), false))
            return;
    } else if (!TFrameBotoesDeBaixo1->Btn_Salvar->isHidden()) {
        if (!AvisoUsuario(QStringLiteral("Deseja sair sem gravar ?"), QStringLiteral("SN"), QStringLiteral("P")))
            return;
    }
    ClientDataSet->emptyTable();
    if (Frm_principal)
        Frm_principal->FechaTabelasAuxiliares();
    Fecha();
}

// Enter and the up arrow walk forward and back through the fields. PageDown saves, but only after
// the codes pass DescricoesF2; the other keys keep the dialog's own behaviour.
void TFrm_CabPedVendas::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        focusNextChild();
        return;
    case Qt::Key_Up:
        focusPreviousChild();
        return;
    case Qt::Key_PageDown:
        if (DescricoesF2())
            TFrameBotoesDeBaixo1Btn_SalvarClick();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

// Gives the watched fields their focus colour and runs their exit checks. The result is that of
// the base class, so the events still reach the fields themselves.
bool TFrm_CabPedVendas::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        auto* w = qobject_cast<QWidget*>(watched);
        // The background changes with the focus: colour "E" on entering and "S" on leaving, both
        // taken from the main window.
        if (w && Frm_principal && watched != Edt_Focus) {
            QPalette p = w->palette();
            p.setColor(QPalette::Base, Frm_principal->CoresEdicao(event->type() == QEvent::FocusIn ? QStringLiteral("E")
                                                                                                    : QStringLiteral("S")));
            w->setPalette(p);
        }
    }
    // While a quote or a copy fills the editor, the focus it moves back (or the header it
    // disables) runs no other exit: each would tell again what the load already told.
    if (event->type() == QEvent::FocusOut && !enchendo_) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(event)->reason();
        // Losing the focus to another window or to a popup is not leaving the field. The notices
        // opened by these checks take the window's activation themselves, so without this test an
        // exit check could start again because of its own message.
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason) {
            if (watched == Edt_Cliente)
                Edt_ClienteExit();
            else if (watched == Dtp_Data || (Dtp_Data->findChild<QLineEdit*>() == watched))
                Dtp_DataExit();
            else if (watched == Dt_Entrega && !MascaraVaziaPedVendas(Dt_Entrega) && !DataDaMascaraPedVendas(Dt_Entrega).isValid()) {
                AvisoUsuario(QStringLiteral("Data da entrega incorreta."), QStringLiteral("OK"), QStringLiteral("I"));
                Dt_Entrega->clear();
            } else if (watched == Dtp_Acompanhamento && !MascaraVaziaPedVendas(Dtp_Acompanhamento)
                       && !DataDaMascaraPedVendas(Dtp_Acompanhamento).isValid()) {
                AvisoUsuario(QStringLiteral("Data de saída incorreta."), QStringLiteral("OK"), QStringLiteral("I"));
                Dtp_Acompanhamento->clear();
            } else if (watched == Edt_Orcamento) {
                Edt_OrcamentoExit();
            } else if (watched == Edt_Copia) {
                Edt_CopiaExit();
            } else if (watched == Edt_CdCom || watched == Edt_CdMpg || watched == Edt_Transportador) {
                // These three codes need no work beyond their descriptions, which DescricoesF2
                // renews together with its checks.
                protegido([&] { DescricoesF2(); });
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ------------------------------------------------------------------ lookups

void TFrm_CabPedVendas::MenuItem1Click()
{
    if (!DmQuiroval)
        return;
    BuscaTelaCampo b = BuscaClientesDocumento(ColunasBuscaClientes::Endereco);
    b.descricao = QStringLiteral("Nome");
    protegido([&] { AbreBuscaClientes(b, Edt_Cliente, LblCliente); });
    // The lookup writes the code while the focus stays where it was, so the exit work is called
    // here to bring in the chosen client's data.
    Edt_ClienteExit();
}

void TFrm_CabPedVendas::MenuItem3Click()
{
    // The order requires a representative: a new shop registers its first one from here.
    protegido([&] { AbreBuscaRepresentantes(BuscaRepresentantes(), Edt_CdCom, LblComis); });
}

void TFrm_CabPedVendas::BtnTranspClick()
{
    // The active carriers as they are stored, with their state.
    BuscaTelaCampo b = BuscaFornecedoresDocumento(SelecaoFornec::Transportadores, ColunasBuscaFornec::Transporte, true);
    // Without an order the rows come as the table gives them, and the state is added as a further
    // column.
    b.ordem.clear();
    b.colunas << ColunaBusca{QStringLiteral("CDUF"), QStringLiteral("Estado")};
    protegido([&] { AbreBusca(b, Edt_Transportador, LblNome); });
}

void TFrm_CabPedVendas::BitBtn2Click()
{
    // The fields are filled by position, so their order must follow BuscaTelaCampo. The chosen
    // code goes to Edt_CdMpg and its description to the label beside it.
    BuscaTelaCampo b{DmQuiroval->Qr_MeioPg, QStringLiteral("select * from MeioPgto"), QStringLiteral("MeioPgto"), {}, {},
                     QStringLiteral(" order by CdMpg"),
                     {{QStringLiteral("cdMpg"), QStringLiteral("Código")}, {QStringLiteral("descrMeio"), QStringLiteral("Descrição"), 900}},
                     QStringLiteral("cdMpg"), QStringLiteral("descrMeio"), QStringLiteral("Meios de Pagamento"), {}, false,
                     QStringLiteral("Pesquisa em meios de pagamento")};
    protegido([&] { AbreBusca(b, Edt_CdMpg, LblMpg); });
}

// Lets the user take the terms of a payment form. The lookup writes into the hidden edt_fp, which
// is cleared first, so leaving without a choice leaves it blank and the order's terms untouched.
void TFrm_CabPedVendas::BtnCondPagClick()
{
    edt_fp->clear();
    BuscaTelaCampo b{DmQuiroval->Qr_Forma, QStringLiteral("select * from FormaPgto"), QStringLiteral("FormaPgto"), {}, {},
                     QStringLiteral(" order by CdFpg"),
                     {{QStringLiteral("cdFpg"), QStringLiteral("Código")}, {QStringLiteral("descricao"), QStringLiteral("Descrição"), 900}},
                     QStringLiteral("cdFpg"), QStringLiteral("descricao"), QStringLiteral("Formas de Pagamento"), {}, false,
                     QStringLiteral("Pesquisa em formas de pagamento")};
    protegido([&] { AbreBusca(b, edt_fp, lblFp); });
    if (!edt_fp->text().trimmed().isEmpty())
        protegido([&] {
            const QVariantMap forma = LinhaPedVendas(QStringLiteral("select * from FORMAPGTO where CDFPG = :CDFPG"),
                                                     {{QStringLiteral("CDFPG"), edt_fp->text().trimmed()}});
            if (forma.isEmpty())
                return;
            // The description is cut to the 20 characters the field accepts. The twelve terms are
            // rewritten as a whole, so those the form lacks become blank.
            edt_Condicao->setText(dbvalue::toString(forma.value(QStringLiteral("DESCRICAO"))).left(20));
            for (int i = 0; i < 12; ++i)
                Edt_prazo[i]->setText(dbvalue::toString(forma.value(QStringLiteral("PRAZO%1").arg(i + 1))));
            // Needed because setText does not emit textEdited, so the new condition and terms
            // would not count as a change by themselves.
            MarcaAlteracao();
        });
    edt_Condicao->setFocus();
}

// ------------------------------------------------------------------ from a quote or another order

namespace {

QString CaptionInclusaoPedVendas()
{
    return QStringLiteral("Inclusão de pedido de venda da empresa: ")
         + (Frm_principal ? Frm_principal->ComboEmpresa->currentText() : QString());
}

} // namespace

// Converts the typed number and answers false, after a notice and with the focus back on the
// field, when the text is blank, holds something other than a number or does not fit an int. The
// two callers then stop before reading anything.
bool TFrm_CabPedVendas::NumeroDigitado(QLineEdit* edit, const QString& mensagem, int* numero)
{
    bool ok = false;
    *numero = edit->text().trimmed().toInt(&ok);
    if (ok)
        return true;
    AvisoUsuario(mensagem, QStringLiteral("OK"), QStringLiteral("I"));
    edit->setFocus();
    return false;
}

// Opens the lookup of this store's quotes while the quote field is still open. It only brings the
// number and date; the quote itself is loaded when the field, which gets the focus at the end, is
// left.
void TFrm_CabPedVendas::mnuPPTbl_ContaClick()
{
    if (!Qr_Orcamentos || !Edt_Orcamento->isEnabled() || !BtnOrcamento->isEnabled())
        return;
    const QString campos = QStringLiteral("CABORCVENDAS.NORCAMENTO, CABORCVENDAS.CLIENTE, CABORCVENDAS.DTORCAMENTO, "
                                          "CABORCVENDAS.STATUS, CLIENTES.NOME, LOJA.FANTASIA, COMIS.NOMECOMIS");
    // The inner joins list a quote only if its client and store exist, while the left join keeps
    // one whose representative has no row.
    const QString tabela = QStringLiteral("CABORCVENDAS join CLIENTES on CLIENTES.CDCLIE = CABORCVENDAS.CDCLIE "
                                          "join LOJA on LOJA.CDLOJA = CABORCVENDAS.CDLOJA "
                                          "left join COMIS on COMIS.CDCOM = CABORCVENDAS.CDCOM");
    // The store is a bound parameter; its value stays with the lookup's column searches.
    const QString condicao = QStringLiteral("where CABORCVENDAS.CDLOJA = :LOJA");
    BuscaTelaCampo b{Qr_Orcamentos,
                     QStringLiteral("select ") + campos + QStringLiteral(" from ") + tabela + QLatin1Char(' ') + condicao,
                     tabela,
                     campos,
                     condicao,
                     QStringLiteral(" order by CABORCVENDAS.NORCAMENTO desc"),
                     {{QStringLiteral("Norcamento"), QStringLiteral("Código")},
                      {QStringLiteral("Cliente"), QStringLiteral("Cliente"), 710},
                      {QStringLiteral("DtOrcamento"), QStringLiteral("Data"), 120}},
                     QStringLiteral("Norcamento"),
                     QStringLiteral("DtOrcamento"),
                     QStringLiteral("Orçamentos"),
                     QStringLiteral("CABORCVENDAS"),
                     false,
                     {},
                     QStringLiteral("Pesquisa em orçamentos")};
    protegido([&] {
        // The query gets its text first and the parameter next, as :LOJA exists only once the text
        // does, and AbreBusca then works on a query already prepared.
        Qr_Orcamentos->close();
        Qr_Orcamentos->setSql(b.sql);
        Qr_Orcamentos->setParam(QStringLiteral("LOJA"), LojaPedVendas());
        AbreBusca(b, Edt_Orcamento, LblDtorca);
    });
    Edt_Orcamento->setFocus();
    Totaliza();
}

// Loads the typed quote into the order when the field is left. A blank field or the quote already
// loaded only renews the descriptions; otherwise the header, the items and then the descriptions
// are filled.
void TFrm_CabPedVendas::Edt_OrcamentoExit()
{
    if (!Edt_Orcamento->isEnabled())
        return;
    // Set for the whole method, whichever return ends it, and then restored. During that time
    // eventFilter runs no exit checks.
    const QScopedValueRollback<bool> enchendo(enchendo_, true);
    if (Edt_Orcamento->text().trimmed().isEmpty()) {
        protegido([&] { DescricoesF2(); });
        return;
    }
    int numero = 0;
    if (!NumeroDigitado(Edt_Orcamento, QStringLiteral("O número do orçamento deve ter só algarismos."), &numero))
        return;
    // The quote the table already holds is not read again: the marks and changes made to its rows stay.
    if (numero == orcamentoCarregado_) {
        protegido([&] { DescricoesF2(); });
        return;
    }
    protegido([&] {
        // The store goes along with the number, so the load can take the store into account. An
        // empty header is the sign that nothing was found, and the reason comes in mensagem.
        const PedidoDoOrcamento o = CarregaPedidoDoOrcamento(DmQuiroval->IBTransactionQuiroval, numero, LojaPedVendas());
        // A quote not found fills nothing; one without lines is told by the item load.
        if (o.cabecalho.isEmpty()) {
            AvisoUsuario(o.mensagem, QStringLiteral("OK"), QStringLiteral("I"));
            Edt_Orcamento->setFocus();
            return;
        }
        // The quote's values arrive by column name and are shown through the header declaration,
        // so the form does not list them again here.
        for (const auto& [coluna, valor] : o.cabecalho)
            MostraNoCabecalho(coluna.toLatin1().constData(), valor);
        if (!o.descricaoMeioPgto.isEmpty())
            LblMpg->setText(o.descricaoMeioPgto);
        // The number is remembered only if the items were loaded. A quote without lines is
        // therefore read again the next time the field is left, in case lines were added to it.
        if (carregaTemporarioOrcamento(o))
            orcamentoCarregado_ = numero;
        DescricoesF2();
    });
}

// Replaces the items with those of the quote and answers whether it did. A quote without lines
// leaves the table as it was. The new lines are pending, with nothing served and without a mark,
// so the user still has to choose them before the order can be saved.
bool TFrm_CabPedVendas::carregaTemporarioOrcamento(const PedidoDoOrcamento& orcamento)
{
    if (orcamento.itens.isEmpty()) {
        AvisoUsuario(QStringLiteral("O orçamento escolhido não tem produtos associados."), QStringLiteral("OK"),
                     QStringLiteral("I"));
        return false;
    }
    auto& t = *ClientDataSet;
    t.emptyTable();
    for (const ItemDoOrcamento& d : orcamento.itens) {
        const ItemPedido& i = d.item;
        t.append();
        t.fieldByName(QStringLiteral("Situacao")) = kPedidoPendente;
        t.fieldByName(QStringLiteral("CDMRC")) = i.produto;
        t.fieldByName(QStringLiteral("Cor")) = i.cor;
        t.fieldByName(QStringLiteral("DescrMerc")) = d.descricao.left(40);
        t.fieldByName(QStringLiteral("NCM")) = d.ncm;
        t.fieldByName(QStringLiteral("PrUnit")) = i.prUnit;
        t.fieldByName(QStringLiteral("Desconto")) = i.desconto;
        t.fieldByName(QStringLiteral("QtPedida")) = i.qtPedida;
        t.fieldByName(QStringLiteral("QtAtend")) = 0.0;
        t.fieldByName(QStringLiteral("IPI")) = 0.0;
        t.fieldByName(QStringLiteral("Dif")) = i.difPreco;
        t.post();
    }
    t.first();
    // The items changed: leaving asks before they are dropped.
    MarcaAlteracao();
    Totaliza();
    return true;
}

// Fills a new order from another one, when a number was typed to copy. The header is shown field
// by field, the items replace the table, and the caption keeps the editor in inclusion, so the
// result is saved as an order of its own.
void TFrm_CabPedVendas::Edt_CopiaExit()
{
    if (!Inclusao() || !Edt_Copia->isEnabled() || Edt_Copia->text().trimmed().isEmpty())
        return;
    const QScopedValueRollback<bool> enchendo(enchendo_, true);
    int numero = 0;
    if (!NumeroDigitado(Edt_Copia, QStringLiteral("O número do pedido a copiar deve ter só algarismos."), &numero))
        return;
    bool achado = false;
    protegido([&] {
        // The source is read with the editor's own statements: the order list keeps its rows and its place.
        const QVariantMap p = LinhaPedVendas(
            QStringLiteral("select P.*, C.NOME from CABPEDVENDAS P left join CLIENTES C on C.CDCLIE = P.CDCLIE "
                           "where P.NPEDIDO = :NPEDIDO"),
            {{QStringLiteral("NPEDIDO"), numero}});
        achado = !p.isEmpty();
        if (achado) {
            setWindowTitle(CaptionInclusaoPedVendas());
            const QString orcamento = dbvalue::toString(p.value(QStringLiteral("NORCAMENTO")));
            // The copy keeps the source's quote number, and the field is then closed, because
            // loading that quote would replace the copied items.
            Edt_Orcamento->setText(orcamento == QLatin1String("0") ? QString() : orcamento);
            Edt_Orcamento->setEnabled(false);
            BtnOrcamento->setEnabled(false);
            // Records the quote as already loaded, or 0 when the source has none.
            orcamentoCarregado_ = orcamento.toInt();
            // The source's header but its number, date, situation and quote.
            for (const CampoTela& c : CamposCabecalho())
                if (!QStringList{QStringLiteral("DTPEDIDO"), QStringLiteral("SITUACAO"), QStringLiteral("NORCAMENTO")}.contains(
                        QLatin1String(c.coluna)))
                    MostraCampoTela(c, p.value(QLatin1String(c.coluna)));
            // The copy is a new order, so it gets today's date and starts as pending whatever the
            // source's state.
            Dtp_Data->setDate(QDate::currentDate());
            RgSituacao->setItemIndex(0);
            MostraEstadoPedido(dbvalue::toString(p.value(QStringLiteral("SITUACAO"))), p.value(QStringLiteral("ORDEM")));
        }
        DescricoesF2();

        Query q(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval);
        // The NCM comes from a subselect limited to one row. As a join, a product with two rows in
        // IMPOSTOMERC would appear twice in the copy.
        q.setSql(QStringLiteral(
            "select I.CDMRC, I.COR, I.PRUNIT, I.DESCONTO, I.QTPEDIDA, M.DESCRMERC, L.PRBASE, L.SDATEST, L.PEDCLIE, "
            "(select first 1 T.NCM from IMPOSTOMERC T where T.CDMRC = I.CDMRC) as NCM "
            "from MERCPEDVENDAS I left join MERCAD M on M.CDMRC = I.CDMRC "
            "left join MERLOJ L on L.CDMRC = I.CDMRC and L.COR = I.COR and L.LOJA = :LOJA "
            "where I.NPEDIDO = :NPEDIDO order by I.CDMRC, I.COR"));
        q.setParam(QStringLiteral("LOJA"), LojaPedVendas());
        q.setParam(QStringLiteral("NPEDIDO"), numero);
        q.open();
        // Tested before the table is emptied, so the items already on the screen stay when the
        // source has none.
        if (q.eof()) {
            AvisoUsuario(QStringLiteral("O pedido escolhido não tem produtos associados."), QStringLiteral("OK"),
                         QStringLiteral("I"));
            return;
        }
        auto& t = *ClientDataSet;
        t.emptyTable();
        for (; !q.eof(); q.next()) {
            auto f = [&](const char* c) { return q.fieldByName(QLatin1String(c)).value(); };
            // Kept in a variable because it serves both as the line's price and in the percentage
            // difference below.
            const double preco = q.fieldByName(QStringLiteral("PRUNIT")).asFloat();
            t.append();
            t.fieldByName(QStringLiteral("Situacao")) = kPedidoPendente;
            t.fieldByName(QStringLiteral("CDMRC")) = f("CDMRC");
            t.fieldByName(QStringLiteral("Cor")) = f("COR");
            t.fieldByName(QStringLiteral("DescrMerc")) = dbvalue::toString(f("DESCRMERC")).left(40);
            // The product's NCM, without which the copy could not be saved.
            t.fieldByName(QStringLiteral("NCM")) = f("NCM");
            t.fieldByName(QStringLiteral("PrUnit")) = preco;
            t.fieldByName(QStringLiteral("Desconto")) = f("DESCONTO");
            t.fieldByName(QStringLiteral("QtPedida")) = f("QTPEDIDA");
            // Nothing of the copy has been served yet, so the served quantity starts at 0 and does
            // not come from the source.
            t.fieldByName(QStringLiteral("QtAtend")) = 0.0;
            t.fieldByName(QStringLiteral("IPI")) = 0.0;
            // A product without a stock row in this store: no stock, and a difference of 100.
            t.fieldByName(QStringLiteral("ESTOQUE")) = q.fieldByName(QStringLiteral("SDATEST")).asFloat();
            t.fieldByName(QStringLiteral("PEDCLIE")) = q.fieldByName(QStringLiteral("PEDCLIE")).asFloat();
            // Calculated again from this store's current base price and the copied price, since
            // the difference stored in the source reflects the base price of its own time.
            t.fieldByName(QStringLiteral("Dif")) =
                TFrm_principal::PercentualDiferenca(q.fieldByName(QStringLiteral("PRBASE")).asFloat(), preco);
            t.post();
        }
        t.first();
        Totaliza();
        setWindowTitle(CaptionInclusaoPedVendas());
    });
    // A copy is saved only after a change of the user's; a cancelled source never.
    if (achado)
        TFrameBotoesDeBaixo1->Btn_Salvar->hide();
}
