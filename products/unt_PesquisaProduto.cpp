/*
 * Searches the product catalogue of the current store and opens a product's quotes, orders, sales
 * and stock movements from it. A change in a radio group or text filter rebuilds the SQL and
 * reopens the product list, whose current row feeds the read-only fields and supplies the product
 * code to the other tabs. Those tabs share one routine that binds the code, opens the query and
 * switches page. Double clicks and buttons lead on to other windows through registered menu
 * entries or callbacks, some after a check of the user's right. The dialog needs the data module
 * to exist before it is built.
 */
#include "products/unt_PesquisaProduto.h"

#include "core/ItensDoDocumento.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/Marca.h"
#include "core/MenuPrincipal.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "core/Unt_FrameBase.h"
#include "core/senha.h"
#include "db/DataSetModel.h"
#include "db/Field.h"
#include "db/Query.h"
#include "platform/Dialogs.h"
#include "products/AberturaProduto.h"
#include "registers/FuncBase.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableView>

// Points at the open dialog. The registered menu entry sets it and the destructor sets it back to
// null, because closing deletes the object.
TFrm_PesquisaProduto* Frm_PesquisaProduto = nullptr;
// Callbacks that receive the number of a quote or an order. While one is empty, a double click on
// the matching grid does nothing.
std::function<void(int)> TFrm_PesquisaProduto::AbreOrcamento;
std::function<void(int)> TFrm_PesquisaProduto::AbrePedido;

namespace {

// The nine per-store values of a product: the first row of the product in the store (by code,
// then packaging) whose status differs from the status parameter.
QString SubSelectPesquisaProduto(const char* coluna)
{
    // The arg call fills both %1 places, so the column read from MERLOJ is also the name of the
    // result column. A product with no matching store row stays in the list with nulls in these
    // columns.
    return QStringLiteral("(select first 1 L.%1 from MERLOJ L where L.CDMRC = MERCAD.CDMRC and L.LOJA = :loja"
                          " and L.STATUS <> :status order by L.CDMRC, L.COR) as %1")
        .arg(QString::fromLatin1(coluna));
}

// Builds a read-only grid where a click selects one whole row. The parent owns it, and addTab
// later moves it into its page.
QTableView* GradePesquisaProduto(QWidget* pai, const char* nome)
{
    auto* g = new QTableView(pai);
    g->setObjectName(QString::fromLatin1(nome));
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->setDefaultSectionSize(18);
    return g;
}

QPushButton* BotaoPesquisaProduto(QWidget* pai, const char* nome, const QString& texto, const QRect& r)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    // Push buttons in a QDialog are auto-default unless told otherwise, so without this Enter in a
    // filter field would press one of them.
    b->setAutoDefault(false);
    b->setGeometry(r);
    return b;
}

// Creates a field with its label, both owned by the parent. The rectangle is the field's own, and
// the label takes the 16 pixels above it: a field at y 144 has its label at y 128.
QLineEdit* EditPesquisaProduto(QWidget* pai, const char* nome, const QString& rotulo, const QRect& r, int tamanho)
{
    auto* l = new QLabel(rotulo, pai);
    l->setGeometry(r.x(), r.y() - 16, r.width(), 16);
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setGeometry(r);
    // A size of zero or less leaves Qt's own default limit in place.
    if (tamanho > 0)
        e->setMaxLength(tamanho);
    return e;
}

double NumeroPesquisaProduto(DataSet& ds, const char* campo)
{
    return ds.fieldByName(QString::fromLatin1(campo)).asFloat();
}

void DefineCalculadoPesquisaProduto(DataSet& ds, const char* campo, double valor)
{
    ds.fieldByName(QString::fromLatin1(campo)).setValue(valor);
}

// Columns read from the store row rather than from MERCAD. Their names become SQL text, so they
// must be real MERLOJ columns, and the grid and CorProduto later look them up by the same names.
const char* const kColunasLojaPesquisaProduto[] = {"CDGRUPO", "CDSGRUP", "DTINC", "COR", "PRBASE",
                                                   "DISPONIVEL", "SDATEST", "PEDCLIE", "PEDFORN"};

} // namespace

// Turns typed text into a LIKE pattern for use with escape '\'. The text 10%_A becomes 10\%\_A%
// for a match at the start, and %10\%\_A% for a match anywhere. Empty text would give a pattern of
// wildcards alone, which is why RgTipoProdutoClick skips empty fields.
QString PadraoLikePesquisa(const QString& texto, bool contendo)
{
    QString p;
    // Room for the worst case: each character escaped, plus a wildcard at both ends.
    p.reserve(texto.size() * 2 + 2);
    for (const QChar c : texto) {
        // The backslash is escaped as well, since it is the escape character itself and would
        // otherwise change the meaning of the character after it.
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            p += QLatin1Char('\\');
        p += c;
    }
    return contendo ? QLatin1Char('%') + p + QLatin1Char('%') : p + QLatin1Char('%');
}

// Builds the three queries on the data module's connection and transaction, then the widgets, then
// the models that tie queries to grids. No search runs here; the first one comes from FormShow.
TFrm_PesquisaProduto::TFrm_PesquisaProduto(QWidget* parent)
    : QDialog(parent),
      Qry_Pesquisa(std::make_unique<Query>(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval)),
      Qr_Orca(std::make_unique<Query>(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval)),
      qry_Mercad(std::make_unique<Query>(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval))
{
    setObjectName(QStringLiteral("Frm_PesquisaProduto"));
    // Closing deletes the dialog, so it has to be created with new and must not be used after it
    // closes.
    setAttribute(Qt::WA_DeleteOnClose);
    new TGuardaJanela(this);
    resize(1000, 660);

    TFrameBase1 = new TFrameBase(this);
    TFrameBase1->setGeometry(0, 0, 1000, 76);
    TFrameBase1->TbFechar->setToolTip(QStringLiteral("Sair da consulta."));
    // This screen doesn't insert, change, delete or list, so the frame's buttons for that are
    // hidden and its close button remains.
    for (QWidget* w : {static_cast<QWidget*>(TFrameBase1->TbIncluir), static_cast<QWidget*>(TFrameBase1->TbAlterar),
                       static_cast<QWidget*>(TFrameBase1->TbExcluir), static_cast<QWidget*>(TFrameBase1->Tblistar)})
        w->hide();
    connect(TFrameBase1->TbFechar, &TBotaoPainel::clicked, this, &TFrm_PesquisaProduto::TFrameBase1TbFecharClick);

    // The navigator on the product list and the three choices.
    BtnPrimeiro = BotaoPesquisaProduto(this, "BtnPrimeiro", QStringLiteral("|<"), {4, 92, 30, 25});
    BtnAnterior = BotaoPesquisaProduto(this, "BtnAnterior", QStringLiteral("<"), {34, 92, 30, 25});
    BtnProximo = BotaoPesquisaProduto(this, "BtnProximo", QStringLiteral(">"), {64, 92, 30, 25});
    BtnUltimo = BotaoPesquisaProduto(this, "BtnUltimo", QStringLiteral(">|"), {94, 92, 30, 25});
    // The navigator moves the query's own cursor, inside protegido like the other database work in
    // this dialog.
    connect(BtnPrimeiro, &QPushButton::clicked, this, [this] { protegido([&] { Qry_Pesquisa->first(); }); });
    connect(BtnAnterior, &QPushButton::clicked, this, [this] { protegido([&] { Qry_Pesquisa->prior(); }); });
    connect(BtnProximo, &QPushButton::clicked, this, [this] { protegido([&] { Qry_Pesquisa->next(); }); });
    connect(BtnUltimo, &QPushButton::clicked, this, [this] { protegido([&] { Qry_Pesquisa->last(); }); });

    RgTipoProduto = new TRadioGroup(QStringLiteral("Tipo de produto "),
                                     {QStringLiteral("Venda"), QStringLiteral("Serviços"), QStringLiteral("Todos")}, this);
    RgTipoProduto->setObjectName(QStringLiteral("RgTipoProduto"));
    RgTipoProduto->EmLinha();
    RgTipoProduto->setGeometry(134, 78, 260, 44);
    RgSituacao = new TRadioGroup(QStringLiteral("Situação"),
                                  {QStringLiteral("Ativo"), QStringLiteral("Inativo"), QStringLiteral("Todos")}, this);
    RgSituacao->setObjectName(QStringLiteral("RgSituacao"));
    RgSituacao->EmLinha();
    RgSituacao->setGeometry(400, 78, 250, 44);
    RgCampo = new TRadioGroup(QStringLiteral("Filtro"),
                               {QStringLiteral("Início do campo"), QStringLiteral("Contendo no campo")}, this);
    RgCampo->setObjectName(QStringLiteral("RgCampo"));
    RgCampo->EmLinha();
    RgCampo->setGeometry(656, 78, 330, 44);
    // The starting choices are set before the signals are connected, so no search runs while the
    // dialog is still being built.
    RgTipoProduto->setItemIndex(0);
    RgSituacao->setItemIndex(0);
    RgCampo->setItemIndex(0);
    // One handler serves the three groups, because it rereads all the choices and rebuilds the
    // whole query whichever button was clicked.
    for (TRadioGroup* g : {RgTipoProduto, RgSituacao, RgCampo})
        for (QRadioButton* b : g->findChildren<QRadioButton*>())
            connect(b, &QRadioButton::clicked, this, [this] { RgTipoProdutoClick(); });

    // The filters.
    Edt_codigo = EditPesquisaProduto(this, "Edt_codigo", QStringLiteral("Referência"), {4, 144, 130, 21}, 14);
    Edt_Ref = EditPesquisaProduto(this, "Edt_Ref", QStringLiteral("Cód.fabricante"), {140, 144, 170, 21}, 25);
    Edt_Desc = EditPesquisaProduto(this, "Edt_Desc", QStringLiteral("Descrição"), {316, 144, 300, 21}, 70);
    Edt_Marca = EditPesquisaProduto(this, "Edt_Marca", QStringLiteral("Marca "), {622, 144, 170, 21}, 30);
    // These four fields narrow the product list as the user types. textChanged also fires when
    // code changes the text, which is why FormShow raises limpando_ around its clearing.
    for (QLineEdit* e : {Edt_codigo, Edt_Ref, Edt_Desc, Edt_Marca}) {
        ForcaMaiusculas(e);
        connect(e, &QLineEdit::textChanged, this, [this] { Edt_codigoChange(); });
    }
    // The client doesn't filter the product list. AbreAba and the methods that build the tabs' SQL
    // read it at the moment a tab is opened.
    Edt_cliente = EditPesquisaProduto(this, "Edt_cliente", QStringLiteral("Cliente:"), {798, 144, 70, 21}, 9);
    AceitaSoNumeros(Edt_cliente);
    connect(Edt_cliente, &QLineEdit::editingFinished, this, &TFrm_PesquisaProduto::Edt_clienteExit);
    BtnCliente = BotaoPesquisaProduto(this, "BtnCliente", QStringLiteral("..."), {870, 143, 26, 23});
    BtnCliente->setToolTip(QStringLiteral("Consulta Clientes ativos"));
    connect(BtnCliente, &QPushButton::clicked, this, &TFrm_PesquisaProduto::BtnClienteClick);
    LblCliente = new QLabel(this);
    LblCliente->setObjectName(QStringLiteral("LblCliente"));
    LblCliente->setGeometry(798, 168, 196, 18);

    db_Descricao = new QLineEdit(this);
    db_Descricao->setObjectName(QStringLiteral("db_Descricao"));
    db_Descricao->setGeometry(4, 172, 430, 21);
    DBEdit1 = new QLineEdit(this);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    DBEdit1->setGeometry(440, 172, 170, 21);
    DBEdit2 = new QLineEdit(this);
    DBEdit2->setObjectName(QStringLiteral("DBEdit2"));
    DBEdit2->setGeometry(616, 172, 176, 21);
    // These fields mirror the current product and are filled by MostraProdutoAtual, so they take
    // no typing.
    for (QLineEdit* e : {db_Descricao, DBEdit1, DBEdit2})
        e->setReadOnly(true);

    BitBtn1 = BotaoPesquisaProduto(this, "BitBtn1", QStringLiteral("&Limpar"), {4, 200, 90, 27});
    BitBtn3 = BotaoPesquisaProduto(this, "BitBtn3", QStringLiteral("&Orçamentos"), {100, 200, 110, 27});
    BitBtn2 = BotaoPesquisaProduto(this, "BitBtn2", QStringLiteral("&Pedidos"), {214, 200, 100, 27});
    BtnVendasClientes = BotaoPesquisaProduto(this, "BtnVendasClientes", QStringLiteral("&Vendas Clientes"), {318, 200, 130, 27});
    BtnMov = BotaoPesquisaProduto(this, "BtnMov", QStringLiteral("&Movimentação"), {452, 200, 120, 27});
    BtnFicha = BotaoPesquisaProduto(this, "BtnFicha", QStringLiteral("&Ficha Produto"), {576, 200, 120, 27});
    BitBtn4 = BotaoPesquisaProduto(this, "BitBtn4", QStringLiteral("&Atualizar custo unitário"), {700, 200, 200, 27});
    connect(BitBtn1, &QPushButton::clicked, this, &TFrm_PesquisaProduto::BitBtn1Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TFrm_PesquisaProduto::BitBtn3Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFrm_PesquisaProduto::BitBtn2Click);
    connect(BtnVendasClientes, &QPushButton::clicked, this, &TFrm_PesquisaProduto::BtnVendasClientesClick);
    connect(BtnMov, &QPushButton::clicked, this, &TFrm_PesquisaProduto::BtnMovClick);
    // The button shares the grid's double-click handler, so both follow the same checks before the
    // editor opens.
    connect(BtnFicha, &QPushButton::clicked, this, &TFrm_PesquisaProduto::Dbg_GridDblClick);
    connect(BitBtn4, &QPushButton::clicked, this, &TFrm_PesquisaProduto::BitBtn4Click);

    // The five tabs.
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(4, 232, 992, 382);
    Dbg_Grid = GradePesquisaProduto(PageControl1, "Dbg_Grid");
    DBGrid4 = GradePesquisaProduto(PageControl1, "DBGrid4");
    DBGrid3 = GradePesquisaProduto(PageControl1, "DBGrid3");
    DBGridPesqVendas = GradePesquisaProduto(PageControl1, "DBGridPesqVendas");
    DBGrid2 = GradePesquisaProduto(PageControl1, "DBGrid2");
    // The order of the tabs matters: AbreAba receives the page as a number, from 1 for quotes to 4
    // for movements, and FormShow returns to page 0.
    PageControl1->addTab(Dbg_Grid, QStringLiteral("Produtos"));
    PageControl1->addTab(DBGrid4, QStringLiteral("Orçamentos"));
    PageControl1->addTab(DBGrid3, QStringLiteral("Pedidos"));
    PageControl1->addTab(DBGridPesqVendas, QStringLiteral("Vendas"));
    PageControl1->addTab(DBGrid2, QStringLiteral("Movimentação"));

    BtnOrcamento = BotaoPesquisaProduto(this, "BtnOrcamento", QStringLiteral("&Orçamento"), {4, 622, 120, 30});
    BtnPedidoCliente = BotaoPesquisaProduto(this, "BtnPedidoCliente", QStringLiteral("&Pedido Cliente"), {130, 622, 130, 30});
    BtnProd = BotaoPesquisaProduto(this, "BtnProd", QStringLiteral("&Produtos"), {266, 622, 120, 30});
    BtnVendas = BotaoPesquisaProduto(this, "BtnVendas", QStringLiteral("Espe&lho Venda"), {392, 622, 130, 30});
    connect(BtnOrcamento, &QPushButton::clicked, this, &TFrm_PesquisaProduto::BtnOrcamentoClick);
    connect(BtnPedidoCliente, &QPushButton::clicked, this, &TFrm_PesquisaProduto::BtnpedidoclientesClick);
    connect(BtnProd, &QPushButton::clicked, this, &TFrm_PesquisaProduto::BtnProdClick);
    connect(BtnVendas, &QPushButton::clicked, this, &TFrm_PesquisaProduto::BtnVendasClick);

    // Grids and their queries.
    ModeloProdutos = new DataSetModel(Qry_Pesquisa.get(), this);
    // The two lists run in parallel, field name against title, so a column added to one needs its
    // title at the same position in the other.
    ModeloProdutos->setColumns(
        {"CDMRC", "COR", "DESCRMERC", "MARCA", "CDMRCFRN", "SDATEST", "PRBASE", "VALORIPI", "ICMSCONSULTA", "VALIDADE",
         "PEDFORN", "DISPONIVEL", "PEDCLIE", "DTINC", "CDGRUPO", "CDSGRUP", "PRAT", "PALET"},
        {"Ref.", "Emb.", "Descrição", "Marca", "Cód.Fab", "Est.", "Pr.Venda", "Ipi %", "ICMS ", "Validade", "Ped.compra",
         "Disp.", "Ped.venda", "Dt.Custo", "Grupo", "Sub-Grupo", "Prat.", "Palet"});
    // The rule answers for the text colour alone and returns an empty QVariant for the other
    // roles.
    ModeloProdutos->setRoleRule([this](int linha, int papel) -> QVariant {
        if (papel == Qt::ForegroundRole)
            return CorProduto(linha);
        return {};
    });
    ModeloProdutos->bindView(Dbg_Grid);
    Qry_Pesquisa->setDisplayFormat(QStringLiteral("PRBASE"), QStringLiteral(",0.00"));

    // Total and Dif don't exist in the SQL. They are calculated for each record by the callback
    // below, so the fields it reads must stay in the query of BitBtn3Click.
    Qr_Orca->addCalcField(QStringLiteral("Total"), FieldType::Float);
    Qr_Orca->addCalcField(QStringLiteral("Dif"), FieldType::Float);
    Qr_Orca->setOnCalcFields([](DataSet& ds) {
        // Total takes the discount off each unit before multiplying: a price of 10, a discount of
        // 1 and a quantity of 5 give 45. Dif compares the quoted price, before that discount, with
        // the store's sale price PRBASE.
        const double unitario = NumeroPesquisaProduto(ds, "PRUNIT");
        DefineCalculadoPesquisaProduto(ds, "Total",
                                       (unitario - NumeroPesquisaProduto(ds, "DESCONTO")) * NumeroPesquisaProduto(ds, "QTORCAMENTO"));
        DefineCalculadoPesquisaProduto(ds, "Dif", TFrm_principal::PercentualDiferenca(NumeroPesquisaProduto(ds, "PRBASE"), unitario));
    });
    for (const char* c : {"PRUNIT", "Total", "Dif", "PRBASE"})
        Qr_Orca->setDisplayFormat(QString::fromLatin1(c), QStringLiteral(",0.00"));
    ModeloOrcamentos = new DataSetModel(Qr_Orca.get(), this);
    ModeloOrcamentos->setColumns({"NORCAMENTO", "DTORCAMENTO", "SEQCADASTRO", "CDMRC", "COR", "CDCLIE", "NOME",
                                  "QTORCAMENTO", "PRUNIT", "Total", "Dif", "PRBASE"},
                                 {"NºOrça", "Data Orc.", "Item", "Ref", "Emb.", "Cód.", "Cliente", "Qtde", "Pr.Unit",
                                  "Total R$", "Descto", "Pr.Venda"});
    ModeloOrcamentos->bindView(DBGrid4);

    qry_Mercad->addCalcField(QStringLiteral("Total"), FieldType::Float);
    qry_Mercad->addCalcField(QStringLiteral("Saldo"), FieldType::Float);
    qry_Mercad->setOnCalcFields([](DataSet& ds) {
        // Saldo is what is still to be delivered: 10 ordered and 4 attended leave 6. Total is
        // based on the ordered quantity, not on that balance.
        const double pedida = NumeroPesquisaProduto(ds, "QTPEDIDA");
        DefineCalculadoPesquisaProduto(ds, "Total",
                                       (NumeroPesquisaProduto(ds, "PRUNIT") - NumeroPesquisaProduto(ds, "DESCONTO")) * pedida);
        DefineCalculadoPesquisaProduto(ds, "Saldo", pedida - NumeroPesquisaProduto(ds, "QTATEND"));
    });
    for (const char* c : {"PRUNIT", "Total", "DIFPRECO"})
        qry_Mercad->setDisplayFormat(QString::fromLatin1(c), QStringLiteral(",0.00"));
    ModeloPedidos = new DataSetModel(qry_Mercad.get(), this);
    // NORCAMENTO1 is the alias that BitBtn2Click gives to the quote number of the order's header,
    // so the two have to change together.
    ModeloPedidos->setColumns({"NPEDIDO", "DTPEDIDO", "SITUACAO", "CDMRC", "COR", "CDCLIE", "NOME", "QTPEDIDA", "QTATEND",
                               "Saldo", "PRUNIT", "DIFPRECO", "Total", "NORCAMENTO1"},
                              {"Pedido", "Data Ped.", "Sit", "Ref", "Emb.", "Cód.", "Cliente", "Qt.Pedida", "Qt.Atend",
                               "Saldo", "Pr.Unit", "Descto", "Total", "Orçamento"});
    ModeloPedidos->setRoleRule([this](int linha, int papel) -> QVariant {
        if (papel == Qt::ForegroundRole)
            return CorPedido(linha);
        return {};
    });
    ModeloPedidos->bindView(DBGrid3);

    // The sales and movements queries belong to the data module, not to this dialog. AbreAba
    // replaces their SQL, and that text stays in them after the dialog is gone.
    ModeloVendas = new DataSetModel(DmQuiroval->Qr_Mercv1, this);
    ModeloVendas->setColumns({"NBOLETO", "NFE", "NPEDIDO", "DTVND", "COR", "NOME", "QUANTIDADE", "PRUNIT", "NOMECOMIS",
                              "CDMOVIM", "CFOP", "ICMS"},
                             {"Espelho nº", "NF-e", "Pedido nº", "Data ", "Embalagem", "Cliente", "Qtde", "Pr.Unit",
                              "Representante", "Movimento", "CFOP", "ICMS %"});
    ModeloVendas->bindView(DBGridPesqVendas);

    ModeloMovimentos = new DataSetModel(DmQuiroval->Qr_MovimLoja, this);
    ModeloMovimentos->setColumns({"IDLANCAMOVIM", "COR", "DTMVMRC", "DESCRMOVIM", "E_S", "QUANTIDADE", "NDCASS", "NOME",
                                  "PALET", "PRAT", "VALIDADE", "LOTE", "OBS", "USUARIO", "LOJADES", "DATAUSUARIO",
                                  "FANTASIAFORNEC", "PRUNIT", "VALOR"},
                                 {"IDLANCAMOVIM", "Emb.", "Data", "Movimento", "E/S", "Qtde", "Documento", "Cliente",
                                  "Palet", "Prat", "Validade", "Lote", "Obs", "Cadastrado por", "Empresa passiva", "Em",
                                  "Fornecedor", "Preço Unitário", "Custo Unitario R$"});
    ModeloMovimentos->bindView(DBGrid2);
    // IDLANCAMOVIM is hidden by position, so it must remain the first column. The call has to
    // follow bindView, because a view without a model has no column to hide.
    DBGrid2->setColumnHidden(0, true);

    // These three grids send their keys through eventFilter, which handles Enter and Escape. The
    // quote and order grids are left out and keep the normal key handling.
    for (QTableView* g : {Dbg_Grid, DBGridPesqVendas, DBGrid2})
        g->installEventFilter(this);
    connect(Dbg_Grid, &QTableView::doubleClicked, this, [this] { Dbg_GridDblClick(); });
    connect(DBGrid4, &QTableView::doubleClicked, this, [this] { DBGrid4DblClick(); });
    connect(DBGrid3, &QTableView::doubleClicked, this, [this] { DBGrid3DblClick(); });
    // Must come after bindView: a view has no selection model until it is given a model, and
    // setting a model replaces the selection model.
    connect(Dbg_Grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { MostraProdutoAtual(); });
    // A model reset clears the current row without emitting currentRowChanged, so the read-only
    // fields need this second trigger to avoid showing the previous product.
    connect(ModeloProdutos, &QAbstractItemModel::modelReset, this, [this] { MostraProdutoAtual(); });
    // The hint on the product grid is created unless the setting is N.
    if (MostraHint() != QLatin1String("N")) {
        CriaJanelaDicas(this);
        AdicionaDica(Dbg_Grid, 1, QStringLiteral("Clique no título do campo para \rcolocar na ordem desejada"),
                     QStringLiteral("Informação"));
    }
    AtualizaBotoes();
}

// Runs as a result of closing, because of WA_DeleteOnClose. The three owned queries are released
// by their unique_ptr members.
TFrm_PesquisaProduto::~TFrm_PesquisaProduto()
{
    // The data module is tested first, as the dialog may be destroyed after it at shutdown.
    if (DmQuiroval && DmQuiroval->Qr_MerlojAtivas)
        DmQuiroval->Qr_MerlojAtivas->close();
    // The global is cleared only if it still points here, so destroying one dialog can't drop the
    // pointer to a newer one.
    if (Frm_PesquisaProduto == this)
        Frm_PesquisaProduto = nullptr;
}

// Enables the buttons by what is registered in the program, not by the user's rights. It runs in
// the constructor and again in FormShow, so a registration made in between is picked up.
void TFrm_PesquisaProduto::AtualizaBotoes()
{
    // A button whose window has no entry registered (a program built without it) stays visible and disabled.
    BtnOrcamento->setEnabled(EntradaMenuRegistrada(QStringLiteral("OrcamentosClientes")));
    BtnPedidoCliente->setEnabled(EntradaMenuRegistrada(QStringLiteral("PedidosClientes")));
    BtnProd->setEnabled(EntradaMenuRegistrada(QStringLiteral("Produtos")));
    BtnVendas->setEnabled(EntradaMenuRegistrada(QStringLiteral("EspelhoVenda")));
    // The product form opens through a function object rather than a menu entry, so the test is
    // whether that function has been set.
    BtnFicha->setEnabled(static_cast<bool>(EditorDeProduto()));
}

// Qt sends a show event each time the window appears, including after it was minimised. The flag
// keeps FormShow from wiping the user's filters on those later events.
void TFrm_PesquisaProduto::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!mostrada_) {
        mostrada_ = true;
        FormShow();
    }
}

// Puts the dialog in its starting state: colours, buttons, empty fields, first tab and a first
// search. The search comes last so that it sees the cleared filters.
void TFrm_PesquisaProduto::FormShow()
{
    // Set here as well, so that a direct call also counts as the first showing and
    // Edt_codigoChange starts to react.
    mostrada_ = true;
    if (Frm_principal) {
        Frm_principal->TrataFrames(TFrameBase1, nullptr, nullptr, nullptr, nullptr, TFrameBase1->TbFechar, TFrameBase1->PnlCor);
        for (QTableView* g : {Dbg_Grid, DBGrid4, DBGrid3, DBGridPesqVendas, DBGrid2})
            protegido([&] { Frm_principal->CoresDoGrid(g); });
    }
    AtualizaBotoes();
    // Clearing a filled filter emits textChanged. With the flag up Edt_codigoChange ignores it,
    // and the single search below replaces up to four.
    limpando_ = true;
    for (QLineEdit* e : {Edt_codigo, Edt_Ref, Edt_Desc, Edt_Marca, Edt_cliente, db_Descricao, DBEdit1, DBEdit2})
        e->clear();
    limpando_ = false;
    PageControl1->setCurrentIndex(0);
    // The product type alone goes back to its first choice here; the status and match mode keep
    // the value they had. The search is then called explicitly and doesn't rely on a click signal.
    RgTipoProduto->setItemIndex(0);
    RgTipoProdutoClick();
    Dbg_Grid->setFocus();
}

// The store code is read from the main window at each call, so a search uses the company selected
// at that moment. Without a main window the result is an empty string.
QString TFrm_PesquisaProduto::LojaAtual()
{
    return Frm_principal ? Frm_principal->CodigoEmpresa() : QString();
}

// Returns an empty string when the list is closed or has no current record, so callers can ask
// without checking the query first.
QString TFrm_PesquisaProduto::ProdutoAtual() const
{
    if (!Qry_Pesquisa->active() || Qry_Pesquisa->recNo() < 0)
        return QString();
    return Qry_Pesquisa->fieldByName(QStringLiteral("CDMRC")).asString();
}

// Rebuilds and reopens the product list from the current choices and filters. Fixed SQL pieces are
// chosen by index, while what the user typed travels as parameters and never becomes part of the
// SQL text.
void TFrm_PesquisaProduto::RgTipoProdutoClick()
{
    static const char* const kTipos[] = {"MERCAD.TIPOPRODUTO = 'P'", "MERCAD.TIPOPRODUTO = 'S'",
                                         "(MERCAD.TIPOPRODUTO = 'P' or MERCAD.TIPOPRODUTO = 'S')"};
    static const char* const kStatus[] = {"I", "A", ""};
    QStringList sql{QStringLiteral("select")};
    for (const char* c : kColunasLojaPesquisaProduto)
        sql << SubSelectPesquisaProduto(c) + QLatin1Char(',');
    // MERCAD's own subgroup is renamed because the name CDSGRUP is already taken by the subselect
    // on the store row, which is the one the grid shows.
    sql << QStringLiteral("MERCAD.CDMRC, MERCAD.DESCRMERC, MERCAD.CDMRCFRN, MERCAD.VALIDADE, MERCAD.MARCA,"
                          " MERCAD.VALORIPI, MERCAD.CDSGRUP as CDSGRUPMERCAD, MERCAD.ICMSCONSULTA, MERCAD.PRAT, MERCAD.PALET")
        << QStringLiteral("from MERCAD left join IMPOSTOMERC on IMPOSTOMERC.CDMRC = MERCAD.CDMRC")
        << QStringLiteral("where ") + QString::fromLatin1(kTipos[qBound(0, RgTipoProduto->ItemIndex(), 2)])
        << QStringLiteral("and MERCAD.STATUS <> :status");
    // The typed text is a bound pattern: its "%" and "_" match themselves.
    const bool contendo = RgCampo->ItemIndex() == 1;
    // Collects parameter names and patterns while the SQL is being put together. They are bound
    // further down, once the query holds the text that names them.
    QVariantMap padroes;
    const std::pair<QLineEdit*, const char*> filtros[] = {
        {Edt_codigo, "CDMRC"}, {Edt_Desc, "DESCRMERC"}, {Edt_Ref, "CDMRCFRN"}, {Edt_Marca, "MARCA"}};
    for (const auto& [edit, coluna] : filtros) {
        // A field with nothing but spaces adds no condition, and the filters that are filled
        // combine with and.
        const QString texto = edit->text().trimmed();
        if (texto.isEmpty())
            continue;
        const QString nome = QStringLiteral("filtro") + QString::fromLatin1(coluna);
        // A bare parameter would take its length from the column, and the added wildcards and
        // backslashes could exceed it. The longest field allows 70 characters, so its pattern
        // reaches at most 70 x 2 + 2 = 142 and fits in 200. In the SQL the escape is a single
        // backslash.
        sql << QStringLiteral("and MERCAD.%1 like cast(:%2 as varchar(200)) escape '\\'").arg(QString::fromLatin1(coluna), nome);
        padroes.insert(nome, PadraoLikePesquisa(texto, contendo));
    }
    sql << QStringLiteral("order by MERCAD.CDMRC");
    protegido([&] {
        Query& q = *Qry_Pesquisa;
        // The query is closed before its text is replaced, and the parameters are set between
        // setSql and open.
        q.close();
        q.setSql(sql.join(QLatin1Char('\n')));
        q.setParam(QStringLiteral("loja"), LojaAtual());
        // qBound keeps the index inside the table even when the group has no item selected and
        // reports -1.
        q.setParam(QStringLiteral("status"), QString::fromLatin1(kStatus[qBound(0, RgSituacao->ItemIndex(), 2)]));
        for (auto it = padroes.cbegin(); it != padroes.cend(); ++it)
            q.setParam(it.key(), it.value());
        q.open();
    });
    // Refreshes the read-only fields whatever came of the search, including an empty list.
    MostraProdutoAtual();
}

// Searches at each change of text, except while FormShow is clearing the fields and before the
// dialog has been shown.
void TFrm_PesquisaProduto::Edt_codigoChange()
{
    if (!limpando_ && mostrada_)
        RgTipoProdutoClick();
}

// Copies the current product into the read-only fields, or blanks them when there is no current
// record, so they never keep text from a list that has gone.
void TFrm_PesquisaProduto::MostraProdutoAtual()
{
    const bool tem = Qry_Pesquisa->active() && Qry_Pesquisa->recNo() >= 0;
    const auto campo = [&](const char* nome) {
        return tem ? Qry_Pesquisa->fieldByName(QString::fromLatin1(nome)).asString() : QString();
    };
    db_Descricao->setText(campo("DESCRMERC"));
    DBEdit1->setText(campo("MARCA"));
    DBEdit2->setText(campo("CDMRCFRN"));
}

// Chooses the text colour of a row from its group, subgroup and stock. It reads by row number with
// valueAt, since painting covers rows other than the current one and must not move the cursor.
QColor TFrm_PesquisaProduto::CorProduto(int linha) const
{
    const QString grupo = Qry_Pesquisa->valueAt(linha, Qry_Pesquisa->fieldByName(QStringLiteral("CDGRUPO")).index()).toString().trimmed();
    const QString subgrupo = Qry_Pesquisa->valueAt(linha, Qry_Pesquisa->fieldByName(QStringLiteral("CDSGRUP")).index()).toString().trimmed();
    const double estoque = Qry_Pesquisa->valueAt(linha, Qry_Pesquisa->fieldByName(QStringLiteral("SDATEST")).index()).toDouble();
    // Subgroups 07 and 18 and groups X, Y and Z have their own pair of colours. Subgroup 07 with
    // stock 3 is red and with stock 0 green; a product outside these is blue with stock 3 and
    // black with 0. Negative stock counts as none.
    const bool especial = subgrupo == QLatin1String("07") || subgrupo == QLatin1String("18") || grupo == QLatin1String("X") ||
                          grupo == QLatin1String("Y") || grupo == QLatin1String("Z");
    if (especial)
        return estoque > 0 ? QColor(Qt::red) : QColor(Qt::green);
    return estoque > 0 ? QColor(Qt::blue) : QColor(Qt::black);
}

QColor TFrm_PesquisaProduto::CorPedido(int linha) const
{
    const QString status = qry_Mercad->valueAt(linha, qry_Mercad->fieldByName(QStringLiteral("STATUS")).index()).toString();
    if (status == QLatin1String("I"))
        return Qt::red;
    if (status == QLatin1String("A"))
        return clNavy;
    return {};
}

// Runs when the user leaves the client field or presses Enter there. It only updates the name
// beside the code; a tab that is already open keeps its rows until its button is pressed again.
void TFrm_PesquisaProduto::Edt_clienteExit()
{
    const QString codigo = Edt_cliente->text().trimmed();
    if (codigo.isEmpty()) {
        LblCliente->clear();
        return;
    }
    protegido([&] {
        LblCliente->setText(BuscaCampoNumerico(QStringLiteral("NOME"), QStringLiteral("CDCLIE"), QStringLiteral("CLIENTES"),
                                               DmQuiroval->DbQuiroval, codigo));
    });
}

// Describes the client search window and hands it the code field and the name label to fill. The
// restriction to active clients stands in both sql and condicao, so a change to one must be made
// in the other.
void TFrm_PesquisaProduto::BtnClienteClick()
{
    BuscaTelaCampo b;
    b.consulta = DmQuiroval->Qr_Clientes;
    b.sql = QStringLiteral("select * from CLIENTES where STATUS = 'A'");
    b.tabela = QStringLiteral("Clientes");
    b.condicao = QStringLiteral(" where status='A' ");
    b.colunas = {{QStringLiteral("cdclie"), QStringLiteral("Código"), 60},
                 {QStringLiteral("Nome"), QStringLiteral("Nome/Razão Social"), 310},
                 {QStringLiteral("Fantasia"), QStringLiteral("Nome Fantasia "), 250},
                 {QStringLiteral("CGC"), QStringLiteral("CNPJ "), 140},
                 {QStringLiteral("CPF"), QStringLiteral("CPF "), 140},
                 {QStringLiteral("CdCom"), QStringLiteral("Representante "), 64},
                 {QStringLiteral("Logradouro"), QStringLiteral("Logradouro"), 140},
                 {QStringLiteral("EndRes"), QStringLiteral("Endereço"), 310},
                 {QStringLiteral("Numero"), QStringLiteral("Número"), 250},
                 {QStringLiteral("Complemento"), QStringLiteral("Complemento"), 250}};
    b.chave = QStringLiteral("CdClie");
    b.descricao = QStringLiteral("Nome");
    b.titulo = QStringLiteral("Clientes");
    b.nomeTabela = QStringLiteral("clientes");
    AbreBusca(b, Edt_cliente, LblCliente);
}

void TFrm_PesquisaProduto::BitBtn1Click()
{
    // Each filter emptied searches again; the client's name stays in its label.
    for (QLineEdit* e : {Edt_codigo, Edt_Ref, Edt_Desc, Edt_Marca})
        e->clear();
    // These come after the filters because the searches started above fill the read-only fields
    // again. Clearing the client code from the program doesn't emit editingFinished, so
    // Edt_clienteExit doesn't run.
    for (QLineEdit* e : {Edt_cliente, db_Descricao, DBEdit1, DBEdit2})
        e->clear();
}

// Common path of the four detail tabs: binds the current product, the client if given and the
// store if asked for, opens the query and shows the page. The SQL must name :cdmrc. With
// avisaVazio set, an empty result gives the message and leaves the user on the page they were on.
void TFrm_PesquisaProduto::AbreAba(Query& consulta, const QString& sql, const QString& vazio, int aba, bool avisaVazio)
{
    const QString produto = ProdutoAtual();
    const QString cliente = Edt_cliente->text().trimmed();
    // Starts as true and changes only after the query has opened, so a failed open is not taken
    // for a result with rows.
    bool vazia = true;
    protegido([&] {
        consulta.close();
        consulta.setSql(sql);
        consulta.setParam(QStringLiteral("cdmrc"), produto);
        // The methods that add the :CdClie condition test this same trimmed text, so condition and
        // value appear together. The field holds at most 9 digits, and 999999999 still fits in an
        // int.
        if (!cliente.isEmpty())
            consulta.setParam(QStringLiteral("CdClie"), cliente.toInt());
        // The store is bound only where the SQL asks for it, since the quote, order and sales
        // queries don't name :lojaorg.
        if (consulta.paramNames().contains(QStringLiteral("lojaorg"), Qt::CaseInsensitive))
            consulta.setParam(QStringLiteral("lojaorg"), LojaAtual());
        consulta.open();
        vazia = consulta.isEmpty();
    });
    if (vazia && avisaVazio) {
        AvisoUsuario(vazio, QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    PageControl1->setCurrentIndex(aba);
}

// Lists the quotes that contain the current product, newest first. The left join keeps a quoted
// item even when its packaging has no row in that store; such an item has no sale price.
void TFrm_PesquisaProduto::BitBtn3Click()
{
    // The item's sale price is the one of the quote's own store: joined without the store the item
    // came once per store.
    QString sql = QStringLiteral(
        "select MERCORC.*, MERCAD.DESCRMERC, MERLOJ.PRBASE, CABORCVENDAS.CDCLIE, CABORCVENDAS.DTORCAMENTO, CLIENTES.NOME\n"
        "from MERCORC\n"
        "join MERCAD on MERCAD.CDMRC = MERCORC.CDMRC\n"
        "join CABORCVENDAS on CABORCVENDAS.NORCAMENTO = MERCORC.NORCAMENTO\n"
        "join CLIENTES on CLIENTES.CDCLIE = CABORCVENDAS.CDCLIE\n"
        "left join MERLOJ on MERLOJ.CDMRC = MERCORC.CDMRC and MERLOJ.COR = MERCORC.COR and MERLOJ.LOJA = CABORCVENDAS.CDLOJA\n"
        "where MERCORC.CDMRC = :cdmrc");
    // The client condition has to be added before the order by, as it continues the where clause.
    // This is why the ordering is appended separately.
    if (!Edt_cliente->text().trimmed().isEmpty())
        sql += QStringLiteral(" and CABORCVENDAS.CDCLIE = :CdClie");
    sql += QStringLiteral("\norder by CABORCVENDAS.DTORCAMENTO desc, CABORCVENDAS.NORCAMENTO desc");
    AbreAba(*Qr_Orca, sql, QStringLiteral("Sem orçamentos para este produto"), 1);
}

// Lists the order items of the current product whose SITUACAO is P, newest order first. The
// header's order number gets an alias because the item table brings an NPEDIDO of its own.
void TFrm_PesquisaProduto::BitBtn2Click()
{
    QString sql = QStringLiteral(
        "select MERCPEDVENDAS.*, MERCAD.DESCRMERC, CABPEDVENDAS.NPEDIDO as NPEDIDO1, CABPEDVENDAS.CDCLIE,"
        " CABPEDVENDAS.DTPEDIDO, CABPEDVENDAS.NORCAMENTO as NORCAMENTO1, CLIENTES.NOME, MERCAD.STATUS\n"
        "from MERCPEDVENDAS\n"
        "join MERCAD on MERCAD.CDMRC = MERCPEDVENDAS.CDMRC\n"
        "join CABPEDVENDAS on CABPEDVENDAS.NPEDIDO = MERCPEDVENDAS.NPEDIDO\n"
        "join CLIENTES on CLIENTES.CDCLIE = CABPEDVENDAS.CDCLIE\n"
        "where MERCPEDVENDAS.CDMRC = :cdmrc and MERCPEDVENDAS.SITUACAO = 'P'");
    if (!Edt_cliente->text().trimmed().isEmpty())
        sql += QStringLiteral(" and CABPEDVENDAS.CDCLIE = :CdClie");
    sql += QStringLiteral("\norder by CABPEDVENDAS.DTPEDIDO desc, CABPEDVENDAS.NPEDIDO desc");
    AbreAba(*qry_Mercad, sql, QStringLiteral("Sem pedidos para este produto"), 2);
}

// Lists the sales of the current product, newest first, through the data module's query. The
// condition that ties an item to its sale comes from JuncaoItensDoDocumento instead of being
// written out here.
void TFrm_PesquisaProduto::BtnVendasClientesClick()
{
    // A sale whose representative is unknown is still a sale of the product: the representative
    // is joined, not required.
    QString sql = QStringLiteral(
        "select MERCVENDAS.*, MERCAD.DESCRMERC, MERCAD.CDUND, MERCAD.MARCA, CABVENDAS.DTVND, CABVENDAS.CDMOVIM,"
        " CABVENDAS.NF, CABVENDAS.NFE, CABVENDAS.CDCOM, CABVENDAS.CANCELADO, LOJA.FANTASIA, COMIS.NOMECOMIS, CLIENTES.NOME\n"
        "from MERCVENDAS\n"
        "join CABVENDAS on ") + JuncaoItensDoDocumento(DocumentoComItens::Venda, QStringLiteral("MERCVENDAS"), QStringLiteral("CABVENDAS"))
        + QStringLiteral("\n"
        "join MERCAD on MERCAD.CDMRC = MERCVENDAS.CDMRC\n"
        "join CLIENTES on CLIENTES.CDCLIE = CABVENDAS.CDCLIE\n"
        "join LOJA on LOJA.CDLOJA = CABVENDAS.CDLOJA\n"
        "left join COMIS on COMIS.CDCOM = CABVENDAS.CDCOM\n"
        "where MERCVENDAS.CDMRC = :cdmrc");
    if (!Edt_cliente->text().trimmed().isEmpty())
        sql += QStringLiteral(" and CABVENDAS.CDCLIE = :CdClie");
    sql += QStringLiteral("\norder by CABVENDAS.DTVND desc, CABVENDAS.NBOLETO desc");
    AbreAba(*DmQuiroval->Qr_Mercv1, sql, QStringLiteral("Sem vendas para este produto"), 3);
}

// Lists the movements of the current product in the current store, newest first. The inner join
// with MERLOJ leaves out a movement whose packaging has no row in that store, while supplier,
// client and representative are left joins because a movement may lack them.
void TFrm_PesquisaProduto::BtnMovClick()
{
    const QString sql = QStringLiteral(
        "select FORNEC.FANTASIAFORNEC, CLIENTES.FANTASIA, CLIENTES.NOME, LANCAMOVIM.OBS, LANCAMOVIM.IDLANCAMOVIM,"
        " LANCAMOVIM.CDMRC, LANCAMOVIM.LOJAORG, LANCAMOVIM.LOJADES, LANCAMOVIM.DTMVMRC, LANCAMOVIM.NDCASS,"
        " LANCAMOVIM.CDMOVIM, LANCAMOVIM.CDFRN, LANCAMOVIM.NF, LANCAMOVIM.COR, LANCAMOVIM.CDCLIE, LANCAMOVIM.CDCOM,"
        " LANCAMOVIM.QUANTIDADE, LANCAMOVIM.VALOR, MOVIM.DESCRMOVIM, MOVIM.E_S, COMIS.NOMECOMIS, LANCAMOVIM.USUARIO,"
        " LANCAMOVIM.DATAUSUARIO, LANCAMOVIM.PALET, LANCAMOVIM.PRAT, LANCAMOVIM.VALIDADE, LANCAMOVIM.LOTE,"
        " LANCAMOVIM.PRUNIT\n"
        "from LANCAMOVIM\n"
        "join MERLOJ on MERLOJ.CDMRC = LANCAMOVIM.CDMRC and MERLOJ.LOJA = LANCAMOVIM.LOJAORG and MERLOJ.COR = LANCAMOVIM.COR\n"
        "join MOVIM on MOVIM.CDMOVIM = LANCAMOVIM.CDMOVIM\n"
        "left join FORNEC on FORNEC.CDFRN = LANCAMOVIM.CDFRN\n"
        "left join CLIENTES on CLIENTES.CDCLIE = LANCAMOVIM.CDCLIE\n"
        "left join COMIS on COMIS.CDCOM = LANCAMOVIM.CDCOM\n"
        "where LANCAMOVIM.CDMRC = :cdmrc and LANCAMOVIM.LOJAORG = :lojaorg\n"
        "order by LANCAMOVIM.DTMVMRC desc");
    Query& q = *DmQuiroval->Qr_MovimLoja;
    q.setDisplayFormat(QStringLiteral("PRUNIT"), QStringLiteral(",0.00"));
    q.setDisplayFormat(QStringLiteral("VALOR"), QStringLiteral(",0.00"));
    q.setDisplayFormat(QStringLiteral("QUANTIDADE"), QStringLiteral(",0"));
    // With false the tab opens even when there are no movements, so the message text is left
    // empty.
    AbreAba(q, sql, QString(), 4, false);
}

// Opens the product editor on the current product. The checks run from cheapest to last: editor
// set, product selected, right granted, record found. A refusal by the first three leaves the main
// window's state untouched.
void TFrm_PesquisaProduto::Dbg_GridDblClick()
{
    const AbreEditorProduto& abre = EditorDeProduto();
    if (!abre || !Frm_principal)
        return;
    const QString codigo = ProdutoAtual();
    if (codigo.isEmpty())
        return;
    // The grid, Enter and "Ficha Produto" open the editor only under the products' own right.
    if (!LiberaEntradaMenu(QStringLiteral("Produtos")))
        return;
    TFrm_principal& p = *Frm_principal;
    // BtnProdClick sets this same context and product type before it opens the products window
    // from the menu.
    p.ContextoMenu = QStringLiteral("Tabelas");
    p.TipoProduto = QStringLiteral("Produto");
    p.TipoFornecedor = QStringLiteral("Fornecedores");
    bool achou = false;
    protegido([&] {
        // The product is loaded into the data module's shared query, which stays open on that
        // record when the editor is called.
        Query& q = *DmQuiroval->Qr_Produtos;
        q.close();
        q.setSql(QStringLiteral("select MERCAD.*, FORNEC.FANTASIAFORNEC, GRUPO.DESCRGRUPO, SUBGRUPO.DESCRSGRUPO from MERCAD\n"
                                "left join FORNEC on FORNEC.CDFRN = MERCAD.CDFRN\n"
                                "left join GRUPO on GRUPO.CDGRUPO = MERCAD.CDGRUPO\n"
                                "left join SUBGRUPO on SUBGRUPO.CDSGRUPO = MERCAD.CDSGRUP\n"
                                "where MERCAD.CDMRC = :cdmrc"));
        q.setParam(QStringLiteral("cdmrc"), codigo);
        q.open();
        achou = !q.eof();
    });
    if (!achou) {
        AvisoUsuario(QStringLiteral("Produto não encontrado."), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    // The mode is set only once the record has been found, so a failed lookup doesn't leave the
    // main window in edit mode.
    p.ModoEdicao = QStringLiteral("A");
    protegido([&] { abre(this, codigo); });
}

// Opens the quote of the selected row through the callback. The query must have a current record,
// since the number is read from it, and the right is checked before the edit mode changes.
void TFrm_PesquisaProduto::DBGrid4DblClick()
{
    if (!AbreOrcamento || !Qr_Orca->active() || Qr_Orca->recNo() < 0)
        return;
    if (!LiberaEntradaMenu(QStringLiteral("OrcamentosClientes")))
        return;
    if (Frm_principal)
        Frm_principal->ModoEdicao = QStringLiteral("A");
    protegido([&] { AbreOrcamento(Qr_Orca->fieldByName(QStringLiteral("NORCAMENTO")).asInteger()); });
}

// The counterpart for orders: same sequence of checks, with the order number taken from the
// current row of qry_Mercad.
void TFrm_PesquisaProduto::DBGrid3DblClick()
{
    if (!AbrePedido || !qry_Mercad->active() || qry_Mercad->recNo() < 0)
        return;
    if (!LiberaEntradaMenu(QStringLiteral("PedidosClientes")))
        return;
    if (Frm_principal)
        Frm_principal->ModoEdicao = QStringLiteral("A");
    protegido([&] { AbrePedido(qry_Mercad->fieldByName(QStringLiteral("NPEDIDO")).asInteger()); });
}

// Recalculates the unit cost of the store's movements of type 01 as value divided by quantity, in
// a single update. It ignores the filters and the product selected on the screen.
void TFrm_PesquisaProduto::BitBtn4Click()
{
    if (!Frm_principal)
        return;
    TFrm_principal& p = *Frm_principal;
    // A write over every purchase movement of the store: the right of the menu's fix-up of the
    // movements' values, and the user's yes.
    const auto posicao = PosicaoEntradaMenu(QStringLiteral("AtualizaValorMovimentacao"));
    if (!LiberaPosicaoMenu(posicao, QStringLiteral("Acesso negado: o usuário não tem permissão para atualizar o custo unitário.")))
        return;
    const QString loja = LojaAtual();
    if (!AvisoUsuario(QStringLiteral("Deseja atualizar o custo unitário das compras da empresa ") + loja + QStringLiteral(" ?"),
                      QStringLiteral("SN"), QStringLiteral("P")))
        return;
    // Tells a finished update from a failed one. GravaBanco is called outside the try block, so an
    // error it raises isn't handled by the catch, which belongs to the update alone.
    bool executou = false;
    try {
        Query* q = DmQuiroval->IBQAux2;
        q->close();
        // A movement without a quantity has no unit cost to compute and keeps the one it has.
        q->setSql(QStringLiteral("Update LancaMovim Set PrUnit=Valor/quantidade where cdmovim='01' and LojaOrg = :loja"
                                 " and quantidade <> 0"));
        q->setParam(QStringLiteral("loja"), loja);
        q->execSql();
        executou = true;
    } catch (const std::exception& erro) {
        // The changes are undone before the error is reported, so the transaction doesn't stay
        // pending while a message waits for the user.
        p.CancelaEVoltaBanco();
        TrataErro(erro);
    }
    if (executou)
        p.GravaBanco();
}

// Opens the quotes window by the name of its menu entry. Unlike the three methods below, it sets
// no menu context first.
void TFrm_PesquisaProduto::BtnOrcamentoClick()
{
    if (Frm_principal)
        ExecutaEntradaMenu(*Frm_principal, QStringLiteral("OrcamentosClientes"));
}

// ContextoMenu is set before the entry runs, because the window is opened inside that call and a
// later value would come too late for it.
void TFrm_PesquisaProduto::BtnpedidoclientesClick()
{
    if (!Frm_principal)
        return;
    Frm_principal->ContextoMenu = QStringLiteral("Pedidos");
    ExecutaEntradaMenu(*Frm_principal, QStringLiteral("PedidosClientes"));
}

void TFrm_PesquisaProduto::BtnProdClick()
{
    if (!Frm_principal)
        return;
    Frm_principal->ContextoMenu = QStringLiteral("Tabelas");
    Frm_principal->TipoProduto = QStringLiteral("Produto");
    ExecutaEntradaMenu(*Frm_principal, QStringLiteral("Produtos"));
}

void TFrm_PesquisaProduto::BtnVendasClick()
{
    if (!Frm_principal)
        return;
    Frm_principal->ContextoMenu = QStringLiteral("Vendas");
    ExecutaEntradaMenu(*Frm_principal, QStringLiteral("EspelhoVenda"));
}

// Closing also destroys the dialog, through the attribute set in the constructor.
void TFrm_PesquisaProduto::TFrameBase1TbFecharClick()
{
    close();
}

// Handles Enter and Escape on the three grids that installed it. Returning true keeps the key from
// reaching the grid as well; other keys and widgets go on to QDialog.
bool TFrm_PesquisaProduto::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        if (watched == Dbg_Grid || watched == DBGridPesqVendas || watched == DBGrid2) {
            if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
                // From the sales and movements grids too, Enter opens the product selected in the
                // product list, not something taken from the focused row.
                Dbg_GridDblClick();
                return true;
            }
            if (tecla == Qt::Key_Escape) {
                // With WA_DeleteOnClose Qt defers the deletion to the event loop, so returning
                // from this method afterwards still works on a live object.
                close();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Registers the menu entry that opens this dialog. Nothing is created until the entry runs, and
// each run builds a new dialog with the company shown at that time in its title.
void RegistraPesquisaProduto()
{
    RegistraEntradaMenu(QString::fromLatin1(NomePesquisaProduto), [](TFrm_principal& p) {
        // Created without a parent, so the delete-on-close attribute is what frees it.
        Frm_PesquisaProduto = new TFrm_PesquisaProduto;
        const QString loja = p.ComboEmpresa ? p.ComboEmpresa->currentText() : QString();
        Frm_PesquisaProduto->setWindowTitle(QStringLiteral("Pesquisas na empresa: ") + loja);
        Frm_PesquisaProduto->TFrameBase1->Label1->setText(QStringLiteral("Pesquisa de Produtos"));
        Frm_PesquisaProduto->TFrameBase1->setCor(CorMarca);
        Frm_PesquisaProduto->TFrameBase1->PnlCor->setText(NomeMarca);
        // Must remain the last use of the pointer: once the dialog closes it is deleted and the
        // destructor resets the global.
        ui::modal(Frm_PesquisaProduto);
    });
}
