/*
 * Turns the choices on a sales-order filter panel into one parameterised query of order items, and
 * lays out the report bands that print its rows. The constructor creates the edits, and helpers
 * called by derived windows add the situation and order choices. For a run, a ConsultaRel starts
 * in ConsultaItens, passes through the condition methods, which extend its SQL, bound parameters
 * and filter line together, and ends in ListaItens. The heading labels that ListaItens uses exist
 * once CabecalhoPedidos has run, so the page layout has to be built before a listing. The
 * situation group is the state behind both the query condition and the heading, so the two agree.
 */
#include "reports/FiltroPedidosVenda.h"

#include "core/DTMQUIROVAL.h"
#include "core/EntidadesRelatorio.h"
#include "core/TelaPar.h"
#include "core/UnitTelaCampo.h"
#include "db/DataSet.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/BrLocale.h"
#include "reports/BandasRelatoriosEstoque.h"

#include <QDate>
#include <QDateEdit>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>

// Reads each quantity twice: as double for Saldo(), and as Decimal for the money values, so that
// no binary fraction enters an amount.
ItemPedidoRel ItemPedidoRel::DaLinha(const DataSet& linha)
{
    // The explicit return type makes the lambda hand back the row's own field; a deduced one would
    // return a copy.
    const auto campo = [&linha](const char* nome) -> const Field& { return linha.fieldByName(QString::fromLatin1(nome)); };
    ItemPedidoRel item;
    item.qtPedida = campo("QTPEDIDA").asFloat();
    item.qtAtend = campo("QTATEND").asFloat();
    item.pedida = ExatoRel(campo("QTPEDIDA"));
    item.atendida = ExatoRel(campo("QTATEND"));
    item.prUnit = ExatoRel(campo("PRUNIT"));
    item.desconto = ExatoRel(campo("DESCONTO"));
    return item;
}

// With price 10.00, discount 1.50, 5 ordered and 2 served, this gives 8.50 x 3 = 25.50. The
// subtractions come before the product, so the product is the one step that needs rounding.
Decimal ItemPedidoRel::ValorAtual() const
{
    return ProdutoRel(MenosRel(prUnit, desconto), MenosRel(pedida, atendida));
}

// Ignores what was served: the same item, 5 at 10.00 less 1.50 each, gives 8.50 x 5 = 42.50.
Decimal ItemPedidoRel::ValorAntes() const
{
    return ProdutoRel(MenosRel(prUnit, desconto), pedida);
}

// The discount counts once however many units are open: 10.00 x 3 - 1.50 = 28.50, where ValorAtual
// gives 25.50 for the same item. The two agree when exactly one unit is open or the discount is
// zero.
Decimal ItemPedidoRel::ValorAbertoDescontoUnico() const
{
    // The discount is brought to two decimals to match the product in cents; when the rescaling
    // yields no value, the discount is subtracted as it was read.
    return MenosRel(ProdutoRel(prUnit, MenosRel(pedida, atendida)), desconto.rescaled(2).value_or(desconto));
}

// Served units play no part: 5 x 10.00 - 1.50 = 48.50, even with 2 of the 5 already served.
Decimal ItemPedidoRel::ValorPedidoDescontoUnico() const
{
    return MenosRel(ProdutoRel(pedida, prUnit), desconto.rescaled(2).value_or(desconto));
}

QString ValorPedidoRel(const Decimal& valor)
{
    return ValorRel(valor);
}

// Runs one query per call on the data module's shared auxiliary query, so whatever a caller had
// open there is closed and its row lost. Callers must not be reading from IbqAux themselves.
EstoquePedidoRel EstoqueDaLojaRel(const QString& produto, const QString& cor)
{
    Query& q = *DmQuiroval->IbqAux;
    q.close();
    q.setSql(QStringLiteral("select SDATEST, PEDFORN from MERLOJ where CDMRC = :CDMRC and COR = :COR and LOJA = :LOJA"));
    q.setParam(QStringLiteral("CDMRC"), produto);
    q.setParam(QStringLiteral("COR"), cor);
    q.setParam(QStringLiteral("LOJA"), TFiltroRelatorio::LojaAtual());
    q.open();
    // The structure starts with zeros, which are what a product without a stock row returns.
    EstoquePedidoRel e;
    if (!q.isEmpty()) {
        e.saldo = ArredondaQuantidadeRel(q.fieldByName(QStringLiteral("SDATEST")).asFloat());
        e.pedidoCompra = ArredondaQuantidadeRel(q.fieldByName(QStringLiteral("PEDFORN")).asFloat());
    }
    // Closed at once, so the shared query does not stay open on this result.
    q.close();
    return e;
}

// Builds the panel from top to bottom; the options decide which edits exist and therefore where
// the later ones stand. Pointers to controls left out stay null, and the other methods test for
// that.
TFiltroPedidosVenda::TFiltroPedidosVenda(const Opcoes& opcoes, QWidget* parent)
    : TFiltroRelatorio(parent),
      QrRelatorio(std::make_unique<Query>(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval)),
      opcoes_(opcoes)
{
    QrRelatorio->setObjectName(QStringLiteral("QrRelatorio"));
    resize(665, 360);
    Panel1->setGeometry(0, 69, 665, 291);
    // Each code edit names its own code when it is left.
    conferePorEdit_ = true;
    using D = DescricaoEntidadeRel;
    using E = BuscaEntidadeRel;
    const bool curtas = opcoes.legendasCurtas;
    Edt_ClienteIni = NovoCodigoRel(DescricaoEntidade(D::Cliente), [] { return BuscaEntidade(E::ClienteConsultas); },
                                   "Edt_ClienteIni",
                                   curtas ? QStringLiteral("Cliente ............") : QStringLiteral("Cliente ....................... "),
                                   8, 8, 70, 9, "BtnClienteIni", "LblDsCliente");
    Edt_MercIni = NovoCodigoRel(DescricaoEntidade(D::Produto), [] { return BuscaEntidade(E::ProdutoVenda); }, "Edt_MercIni",
                                curtas ? QStringLiteral("Produto ..........") : QStringLiteral("Produto ....................."),
                                8, 34, 120, curtas ? 14 : 0, "BtnMercIni", "LblDsProduto");
    // Running top of the next row, 26 pixels apart. With the representative the dates stand at 86
    // and 112 and a supplier edit at 138; without it the dates move up to 60 and 86.
    int y = 60;
    if (opcoes.representante) {
        Edt_ComisIni = NovoCodigoRel(DescricaoEntidade(D::Representante), [] { return BuscaEntidade(E::Representante); },
                                     "Edt_ComisIni", QStringLiteral("Representante .........."), 8, y, 40, 3, "BitBtn1",
                                     "LblDsComissionado");
        RestringeAoSair(Edt_ComisIni);
        LblDsComissionado = RotuloDe(Edt_ComisIni);
        BitBtn1 = BotaoDe(Edt_ComisIni);
        y += 26;
    }
    Data1 = NovaData("Data1", curtas ? QStringLiteral("Data Inicial  ....") : QStringLiteral("Data inicial  .............."),
                     8, y);
    Data2 = NovaData("Data2", curtas ? QStringLiteral("Data Final .......") : QStringLiteral("Data final .................."),
                     8, y + 26);
    if (opcoes.fornecedor) {
        // The supplier lookup is narrowed to records whose TIPO is F, and this must be set before
        // the description goes to NovoCodigoRel.
        FiltroCodigoRel fornecedor = DescricaoEntidade(D::Fornecedor);
        fornecedor.filtroCampo = QStringLiteral("TIPO");
        fornecedor.filtroValor = QStringLiteral("F");
        Edt_FornecIni = NovoCodigoRel(fornecedor, [] { return BuscaEntidade(E::Fornecedor); }, "Edt_FornecIni",
                                      QStringLiteral("Fornecedor ................"), 8, y + 52, 70, 9, "BtnfornecIni",
                                      "LblFornecedor1");
        SemTeclas(Edt_FornecIni);
        LblFornecedor1 = RotuloDe(Edt_FornecIni);
        BtnfornecIni = BotaoDe(Edt_FornecIni);
        // Replaces the per-edit checking switched on above: supplier and representative are now
        // checked as a sequence, so client and product need their own flag to be checked when
        // left.
        conferePorEdit_ = false;
        Filtro(Edt_ClienteIni)->soAoSair = true;
        Filtro(Edt_MercIni)->soAoSair = true;
        OrdemDaConferencia({Edt_FornecIni, Edt_ComisIni});
    }
    LblDsCliente = RotuloDe(Edt_ClienteIni);
    LblDsProduto = RotuloDe(Edt_MercIni);
    BtnClienteIni = BotaoDe(Edt_ClienteIni);
    BtnMercIni = BotaoDe(Edt_MercIni);
    NovoAviso(8, 268, 500);
}

// Defined here, where Query is a complete type; the header only declares it, and unique_ptr needs
// the full type to delete it.
TFiltroPedidosVenda::~TFiltroPedidosVenda() = default;

// The order of the captions is a contract with SituacaoDoIndice, which translates positions, not
// texts. A caption added or moved here needs the same change there.
TRadioGroup* TFiltroPedidosVenda::NovaSituacao(int x, int y, int largura)
{
    QStringList itens{QStringLiteral("Pendentes"), QStringLiteral("Atendidos")};
    if (opcoes_.cancelados)
        itens << QStringLiteral("Cancelados");
    itens << QStringLiteral("Todos");
    RgPedidos = new TRadioGroup(QStringLiteral("Imprimir pedidos"), itens, Panel1);
    RgPedidos->setObjectName(QStringLiteral("RgPedidos"));
    RgPedidos->setGeometry(x, y, largura, 44);
    EmColunas(RgPedidos, static_cast<int>(itens.size()), largura);
    RgPedidos->setItemIndex(0);
    return RgPedidos;
}

// Integer division sets the column width: three columns in 400 give (400 - 12) / 3 = 129, so the
// buttons start at 8, 137 and 266 and are 125 wide. Further buttons wrap to a new row 20 pixels
// lower. `colunas` must not be zero.
void TFiltroPedidosVenda::EmColunas(TRadioGroup* grupo, int colunas, int largura)
{
    const int coluna = (largura - 12) / colunas;
    // The loop ends at the first index for which the group returns no button.
    for (int i = 0; QRadioButton* b = grupo->Item(i); ++i)
        b->setGeometry(8 + (i % colunas) * coluna, 18 + (i / colunas) * 20, coluna - 4, 18);
}

// Item positions are read back by OrdemPedidos; the date order must stay third, because the first
// two positions mean the same with or without it.
TRadioGroup* TFiltroPedidosVenda::NovaOrdem(int x, int y, bool porData)
{
    QStringList ordens{QStringLiteral("Pedido"), QStringLiteral("Cliente")};
    if (porData)
        ordens << QStringLiteral("Data do pedido");
    auto* g = new TRadioGroup(QStringLiteral("Ordem do relatório"), ordens, Panel1);
    g->setObjectName(QStringLiteral("RgOrdem"));
    g->setGeometry(x, y, 400, 44);
    EmColunas(g, static_cast<int>(ordens.size()), 400);
    g->setItemIndex(0);
    return g;
}

// Returns a complete clause starting on a new line, to be appended after the last condition, since
// nothing may be added to the where part behind it. Index 2 can occur only when NovaOrdem was
// given `porData`; no selection falls to the order by number.
QString TFiltroPedidosVenda::OrdemPedidos(const TRadioGroup* ordem)
{
    switch (ordem->ItemIndex()) {
    case 1:
        // Sorting by client first keeps all rows of a client adjacent, which a group on CDCLIE
        // needs to show each client once.
        return QStringLiteral("\norder by CLIENTES.CDCLIE, MERCPEDVENDAS.NPEDIDO, MERCPEDVENDAS.CDMRC, CABPEDVENDAS.DTPEDIDO");
    case 2:
        return QStringLiteral("\norder by CABPEDVENDAS.DTPEDIDO, MERCPEDVENDAS.CDMRC");
    default:
        return QStringLiteral("\norder by MERCPEDVENDAS.NPEDIDO, CLIENTES.CDCLIE, MERCPEDVENDAS.CDMRC, CABPEDVENDAS.DTPEDIDO");
    }
}

SituacaoPedidoRel TFiltroPedidosVenda::SituacaoDoIndice(int indice) const
{
    if (!opcoes_.cancelados && indice >= 2)
        return SituacaoPedidoRel::Todos;
    switch (indice) {
    case 0:
        return SituacaoPedidoRel::Pendentes;
    case 1:
        return SituacaoPedidoRel::Atendidos;
    case 2:
        return SituacaoPedidoRel::Cancelados;
    default:
        return SituacaoPedidoRel::Todos;
    }
}

// A panel that never called NovaSituacao has no group and counts as index 0, so its reports are
// limited to pending orders wherever the situation is applied.
SituacaoPedidoRel TFiltroPedidosVenda::Situacao() const
{
    return SituacaoDoIndice(RgPedidos ? RgPedidos->ItemIndex() : 0);
}

void TFiltroPedidosVenda::FormShow()
{
    move(105, 113);
    // The representative's and supplier's labels are null when their options are off.
    for (QLabel* l : {LblDsCliente, LblDsProduto, LblDsComissionado, LblFornecedor1})
        if (l)
            l->clear();
    Data1->setDate(QDate::currentDate());
    Data2->setDate(QDate::currentDate());
    Edt_ClienteIni->setFocus();
}

// The calls also fix the sequence of the filter line: the period first, then the codes, then the
// representative.
ConsultaRel TFiltroPedidosVenda::ConsultaItensDaLoja() const
{
    ConsultaRel c = ConsultaItens(QStringLiteral("CABPEDVENDAS.DTPEDIDO"));
    c.Loja(QStringLiteral("CABPEDVENDAS.CDLOJA"));
    CondicaoSituacao(c, true);
    CondicoesCodigos(c);
    CondicaoRepresentante(c);
    return c;
}

// The base of the item queries. It already holds a where clause, so conditions added later begin
// with " and". The joins are inner: an order without items, or an item whose product or client
// record is missing, does not appear.
ConsultaRel TFiltroPedidosVenda::ConsultaItens(const QString& colunaData) const
{
    ConsultaRel c;
    // The order's situation is read as SITUACAO1, because the item has a SITUACAO of its own in
    // the same row.
    c.sql = QStringLiteral(
        "select CABPEDVENDAS.CDLOJA, MERCPEDVENDAS.NPEDIDO, CABPEDVENDAS.DTPEDIDO, CABPEDVENDAS.OBSS1,"
        " CABPEDVENDAS.SITUACAO as SITUACAO1, MERCPEDVENDAS.SITUACAO, CABPEDVENDAS.PEDIDOCLIENTE, CABPEDVENDAS.CDCOM,"
        " CABPEDVENDAS.CDFRN, CLIENTES.CDCLIE, CLIENTES.FANTASIA, CLIENTES.ESTRES, MERCPEDVENDAS.CDMRC, MERCPEDVENDAS.COR,"
        " MERCAD.DESCRMERC, MERCPEDVENDAS.DTENTREGA, MERCPEDVENDAS.OC, MERCPEDVENDAS.QTPEDIDA, MERCPEDVENDAS.QTATEND,"
        " MERCPEDVENDAS.PRUNIT, MERCPEDVENDAS.DESCONTO\n"
        "from CABPEDVENDAS\n"
        "join MERCPEDVENDAS on MERCPEDVENDAS.NPEDIDO = CABPEDVENDAS.NPEDIDO\n"
        "join MERCAD on MERCAD.CDMRC = MERCPEDVENDAS.CDMRC\n"
        "join CLIENTES on CLIENTES.CDCLIE = CABPEDVENDAS.CDCLIE\n"
        "where %1 between :Data1 and :Data2")
                .arg(colunaData);
    c.parametros = {{QStringLiteral("Data1"), Data1->date()}, {QStringLiteral("Data2"), Data2->date()}};
    c.linha = QStringLiteral("Filtro: . Data entre %1 e %2").arg(br::date(Data1->date()), br::date(Data2->date()));
    return c;
}

// The test is a difference, not "less than": 10 ordered and 12 served also passes. Without
// coalesce, a null served quantity would make the comparison unknown and drop the row.
void TFiltroPedidosVenda::SoComSaldo(ConsultaRel& c)
{
    // An item never served may hold no served quantity at all: it is open all the same.
    c.sql += QStringLiteral(" and MERCPEDVENDAS.QTPEDIDA <> coalesce(MERCPEDVENDAS.QTATEND, 0)");
}

// The letter is compared with the order's situation, not the item's; the balance test works per
// item. So a pending order with one served and one open item lists only the open one when
// `comSaldo` is set.
void TFiltroPedidosVenda::CondicaoSituacao(ConsultaRel& c, bool comSaldo) const
{
    const SituacaoPedidoRel s = Situacao();
    if (s == SituacaoPedidoRel::Todos)
        return;
    if (s == SituacaoPedidoRel::Pendentes && comSaldo)
        SoComSaldo(c);
    const QString letra = s == SituacaoPedidoRel::Pendentes   ? QStringLiteral("P")
                          : s == SituacaoPedidoRel::Atendidos ? QStringLiteral("A")
                                                              : QStringLiteral("C");
    c.Igual(QStringLiteral("CABPEDVENDAS.SITUACAO"), QStringLiteral("SITUACAO"), letra);
}

void TFiltroPedidosVenda::CondicoesCodigos(ConsultaRel& c) const
{
    // An edit that holds no integer gives an invalid QVariant rather than 0, which would be a code
    // to search for.
    const auto numero = [](const QLineEdit* e) {
        const std::optional<int> v = InteiroDoEdit(e);
        return v ? QVariant(*v) : QVariant();
    };
    c.Igual(QStringLiteral("CABPEDVENDAS.CDCLIE"), QStringLiteral("CDCLIE"), numero(Edt_ClienteIni),
            QStringLiteral(". cliente %1"));
    if (Edt_FornecIni)
        c.Igual(QStringLiteral("CABPEDVENDAS.CDFRN"), QStringLiteral("CDFRN"), numero(Edt_FornecIni),
                QStringLiteral("Fornecedor %1"));
    // The product code is passed as text, unlike the numeric client and supplier codes.
    c.Igual(QStringLiteral("MERCPEDVENDAS.CDMRC"), QStringLiteral("CDMRC"), Edt_MercIni->text(),
            QStringLiteral(" e produto %1"));
}

void TFiltroPedidosVenda::CondicaoRepresentante(ConsultaRel& c) const
{
    // The null test must come first: without the representative option there is no edit to read.
    if (!Edt_ComisIni || Edt_ComisIni->text().trimmed().isEmpty())
        return;
    // No text piece is given here, because the filter line shows the name from the label instead
    // of the code. The label is created together with the edit, so it exists whenever this point
    // is reached.
    c.Igual(QStringLiteral("CABPEDVENDAS.CDCOM"), QStringLiteral("CDCOM"), Edt_ComisIni->text());
    c.linha += QStringLiteral(". Representante=") + LblDsComissionado->text();
}

QString TFiltroPedidosVenda::TituloSituacao() const
{
    switch (Situacao()) {
    case SituacaoPedidoRel::Pendentes:
        return QStringLiteral("Pedidos pendentes");
    case SituacaoPedidoRel::Atendidos:
        return QStringLiteral("Pedidos atendidos");
    case SituacaoPedidoRel::Cancelados:
        return QStringLiteral("Pedidos cancelados");
    case SituacaoPedidoRel::Todos:
        break;
    }
    return QStringLiteral("Todos pedidos");
}

// Needs CabecalhoPedidos to have run, since it sets the three labels used here. The heading is
// written first because the listing call ends in the preview.
void TFiltroPedidosVenda::ListaItens(const ConsultaRel& c)
{
    LblPedidos->setText(TituloSituacao());
    ListaRelatorio(*QrRelatorio, c, QuickRep1, QrLblEmpresa, QrLblParametros);
}

// Call it once while the window is being built. It stores pointers to labels of the band it
// creates, and ListaItens writes through them at each run.
report::Band& TFiltroPedidosVenda::CabecalhoPedidos(std::initializer_list<TituloColuna> titulos, bool paisagem)
{
    report::Report& r = QuickRep1;
    r.paper = report::Paper::Letter;
    r.orientation = paisagem ? report::Orientation::Landscape : report::Orientation::Portrait;
    // Left edge of the page number, moved right for the wider landscape page.
    const double pagina = paisagem ? 900 : 640;
    r.font = QFont(QStringLiteral("Arial"), 8);
    report::Band& cab = r.columnHeader(98);
    cab.name = QStringLiteral("QRBand1");
    QrLblEmpresa = &cab.addLabel(QString(), 0, 2);
    QrLblEmpresa->fullWidth().alignCenter().bold().fontSize(11);
    LblPedidos = &cab.addLabel(QStringLiteral("Pedidos"), 0, 20);
    LblPedidos->fullWidth().alignCenter().bold().fontSize(10);
    LblPedidos->name = QStringLiteral("LblPedidos");
    QrLblParametros = &cab.addLabel(QString(), 0, 38);
    QrLblParametros->fullWidth().alignCenter();
    cab.addLabel(QStringLiteral("Data "), 0, 2);
    cab.addSystemData(report::SysKind::Date, 34, 2);
    cab.addLabel(QStringLiteral("Hora"), 0, 18);
    cab.addSystemData(report::SysKind::Time, 34, 18);
    cab.addLabel(QStringLiteral("Página :"), pagina, 2);
    cab.addSystemData(report::SysKind::PageNumber, pagina + 50, 2);
    cab.addFrame(0, 58, 0, 36);
    for (const TituloColuna& t : titulos) {
        const auto titulo = [&](const char* texto, double topo) {
            report::Label& l = cab.addLabel(QString::fromUtf8(texto), t.x, topo, t.largura);
            l.bold();
            if (t.largura > 0)
                l.alignRight();
        };
        // A single-line title sits at 69, midway between the 61 and 77 of a two-line one, so both
        // look centred in the frame that spans 58 to 94.
        titulo(t.linha1, t.linha2 ? 61 : 69);
        if (t.linha2)
            titulo(t.linha2, 77);
    }
    return cab;
}

// With the store shown, the client's fields shift 100 to the right: caption at 100, code at 146,
// name at 200, instead of 0, 46 and 100.
report::Group& TFiltroPedidosVenda::GrupoCliente(bool comEmpresa)
{
    report::Group& cliente = QuickRep1.addGroup(QStringLiteral("CDCLIE"));
    cliente.name = QStringLiteral("GrupoCliente");
    report::Band& cab = cliente.header(22);
    cab.name = QStringLiteral("GrupoCliente");
    const double x = comEmpresa ? 100 : 0;
    if (comEmpresa) {
        cab.addLabel(QStringLiteral("Empresa : "), 0, 3).bold();
        cab.addField(QStringLiteral("CDLOJA"), 56, 3, 30);
    }
    cab.addLabel(QStringLiteral("Cliente: "), x, 3).bold();
    cab.addField(QStringLiteral("CDCLIE"), x + 46, 3, 50);
    cab.addField(QStringLiteral("FANTASIA"), x + 100, 3, 400);
    cab.addHLine(0, 19);
    return cliente;
}

// The value label starts empty; the caller keeps the returned reference and fills it before the
// band prints.
report::Label& TFiltroPedidosVenda::TotalNaFaixa(report::Band& faixa, const QString& rotulo, double xRotulo,
                                                 double xValor, double y, double largura, const QString& nome)
{
    faixa.addLabel(rotulo, xRotulo, y).bold();
    report::Label& valor = faixa.addLabel(QString(), xValor, y, largura);
    valor.alignRight();
    valor.named(nome);
    return valor;
}

// The handlers hold references, so `total` must live as long as the report can print; a member of
// the window fits, a local variable does not. Assigning them takes over the band's two print
// handlers, so one band can carry only one such total, and a handler set later would displace it.
report::Label& TFiltroPedidosVenda::TotalCorrenteNaFaixa(report::Band& faixa, const QString& rotulo, double xRotulo,
                                                         double xValor, double y, double largura, const QString& nome,
                                                         Decimal& total)
{
    report::Label& valor = TotalNaFaixa(faixa, rotulo, xRotulo, xValor, y, largura, nome);
    faixa.beforePrint = [&valor, &total](report::Band&, bool&) { valor.setText(ValorPedidoRel(total)); };
    // Cleared after printing so the next group starts from nothing: lines of 25.50 and 42.50 print
    // 68.00, and the following client does not inherit them.
    faixa.afterPrint = [&total](report::Band&, bool) { total = ZeroRel(); };
    return valor;
}

// Only prints and clears the total; the report must add each line's value to `total` itself while
// the details print.
report::Label& TFiltroPedidosVenda::RodapeTotalCliente(report::Group& cliente, double xRotulo, double xValor, double y,
                                                       double largura, Decimal& total)
{
    report::Band& rodape = cliente.footer(20);
    rodape.name = QStringLiteral("FooterClientes");
    report::Label& valor = TotalCorrenteNaFaixa(rodape, QStringLiteral("TOTAL"), xRotulo, xValor, y, largura,
                                                QStringLiteral("LblTotalCliente"), total);
    valor.bold();
    return valor;
}
