/*
 * Asks for a period, an order status and an optional product and supplier, then prints the
 * matching purchase-order items, one line each. The constructor creates the filters and lays out
 * the report once, bound to QrRelatorio. The list button runs Monta, which turns the filters into
 * SQL, parameters and a filter line, and hands the result to ListaRelatorio. While a line prints,
 * a callback works out its balance and looks up stock and quantity on order. Layout and click
 * share the labels kept as pointers, so the layout has to exist before a listing.
 */
#include "reports/Unt_RelProdPedidos33.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/GrupoRadio.h"
#include "core/ItensDoDocumento.h"
#include "core/MAIN.h"
#include "core/MontaTela.h"
#include "core/UnitUtil.h"
#include "core/UntFrameRelatorios.h"
#include "db/Field.h"
#include "db/Query.h"
#include "reports/BandasRelatoriosEstoque.h"

#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFrm_RelProdPedidos33* Frm_RelProdPedidos33 = nullptr;

// Both queries exist before the body runs, because the product lookup and MontaRelatorio use them.
// The class declares QrRelatorio before QuickRep1, so the report, whose callback holds a reference
// to that query, is destroyed first.
TFrm_RelProdPedidos33::TFrm_RelProdPedidos33(QWidget* parent)
    : TFiltroRelatorio(parent),
      QrRelatorio(std::make_unique<Query>(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval)),
      QrProdutos(std::make_unique<Query>(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval))
{
    setObjectName(QStringLiteral("Frm_RelProdPedidos33"));
    setWindowTitle(QStringLiteral("Produtos em pedidos de compra"));
    resize(700, 250);
    TFrame11->Label1->setText(QStringLiteral("Produtos em pedidos de compra "));
    Panel1->setGeometry(0, 69, 700, 181);

    Edt_MercIni = NovoCodigo(TipoCodigoRel::Produto, "Edt_MercIni", QStringLiteral("Produto ....................."), 8, 8, 120, 0,
                             "BtnMercIni", "LblDsProduto", [this] {
                                 // Starts from the shared product lookup and replaces its query,
                                 // table, condition and columns, so that this search offers only
                                 // active products for sale.
                                 BuscaTelaCampo b = BuscaCodigoRel(TipoCodigoRel::Produto);
                                 // A separate query keeps the lookup's rows apart from those of
                                 // the report; the form owns it and b only borrows the pointer.
                                 b.consulta = QrProdutos.get();
                                 b.tabela = QStringLiteral("mercad");
                                 b.condicao = QStringLiteral(" where vendasn='S' and status='A' ");
                                 b.campos.clear();
                                 // Reuses b.condicao, which therefore has to be set first; a
                                 // change to the condition there reaches both places.
                                 b.sql = QStringLiteral("select CDMRC, DESCRMERC from MERCAD") + b.condicao;
                                 b.ordem.clear();
                                 b.colunas = {{QStringLiteral("CDMRC"), QStringLiteral("Código"), 117},
                                              {QStringLiteral("DESCRMERC"), QStringLiteral("Descrição"), 800}};
                                 return b;
                             });
    // On screen the supplier stands under the product; it comes last in the keys' order.
    Data1 = NovaData("Data1", QStringLiteral("Data inicial  .............."), 8, 64);
    Data2 = NovaData("Data2", QStringLiteral("Data final .................."), 8, 92);
    RgPedidos = new TRadioGroup(QStringLiteral("Imprimir pedidos"),
                                 {QStringLiteral("Pendentes"), QStringLiteral("Atendidos"), QStringLiteral("Todos")}, Panel1);
    RgPedidos->setObjectName(QStringLiteral("RgPedidos"));
    RgPedidos->setGeometry(8, 120, 380, 44);
    RgPedidos->EmColunas(3);
    // The indexes 0, 1 and 2 follow the order of the captions. Monta and the click handler test
    // them by number, so reordering the captions means changing both. The form starts on
    // "Atendidos".
    RgPedidos->setItemIndex(1);
    Edt_FornecIni = NovoCodigo(TipoCodigoRel::Fornecedor, "Edt_FornecIni", QStringLiteral("Fornecedor ................"), 8, 36,
                               90, kDigitosCodigoFornecedor, "BtnfornecIni", "LblFornecedor1");
    SemTeclas(Edt_FornecIni);
    // NovoCodigo made these labels and buttons together with the edits, so both edits have to
    // exist by now.
    LblDsProduto = RotuloDe(Edt_MercIni);
    LblFornecedor1 = RotuloDe(Edt_FornecIni);
    BtnMercIni = BotaoDe(Edt_MercIni);
    BtnfornecIni = BotaoDe(Edt_FornecIni);

    MontaRelatorio();
}

TFrm_RelProdPedidos33::~TFrm_RelProdPedidos33()
{
    // Cleared only while it still points here, so destroying one form does not drop the pointer to
    // another.
    if (Frm_RelProdPedidos33 == this)
        Frm_RelProdPedidos33 = nullptr;
}

void TFrm_RelProdPedidos33::FormShow()
{
    LblDsProduto->clear();
    LblFornecedor1->clear();
    // Both dates go back to today, so an untouched period covers the current day only.
    Data1->setDate(QDate::currentDate());
    Data2->setDate(QDate::currentDate());
    move(105, 113);
    Edt_MercIni->setFocus();
}

// Returns nothing when a numeric code cannot be read, and parametros_ then keeps the line of the
// last successful build. Otherwise the SQL grows in a fixed order: where clause, status, codes,
// sort. The added conditions start with " and", so they need the where before them and the order
// by after them.
std::optional<ConsultaRel> TFrm_RelProdPedidos33::Monta()
{
    if (!CodigosNumericosLegiveis())
        return std::nullopt;
    QVariantMap p{{QStringLiteral("CDLOJA"), LojaAtual()},
                  {QStringLiteral("DATA1"), Data1->date()},
                  {QStringLiteral("DATA2"), Data2->date()}};
    // The header, product and supplier are inner joins, so an item with no match in one of them is
    // left out. The period includes both end dates, and an initial date later than the final one
    // finds nothing.
    QString sql = QStringLiteral(
        "select CABPEDFORN.NPEDIDO, CABPEDFORN.DTPEDIDO, CABPEDFORN.CDLOJA, MERCPEDFORNEC.SEQUENCIA, MERCPEDFORNEC.CDMRC,"
        " MERCPEDFORNEC.COR, MERCPEDFORNEC.QUANTPED, MERCPEDFORNEC.QUANTATEND, MERCPEDFORNEC.PRUNIT, MERCAD.DESCRMERC,"
        " FORNEC.CDFRN, FORNEC.FANTASIAFORNEC\n"
        "from MERCPEDFORNEC join CABPEDFORN on ") +
                  JuncaoItensDoDocumento(DocumentoComItens::PedidoCompra, QStringLiteral("MERCPEDFORNEC"), QStringLiteral("CABPEDFORN")) +
                  QStringLiteral("\njoin MERCAD on MERCAD.CDMRC = MERCPEDFORNEC.CDMRC\n"
                                 "join FORNEC on FORNEC.CDFRN = CABPEDFORN.CDFRN\n"
                                 "where CABPEDFORN.CDLOJA = :CDLOJA and CABPEDFORN.DTPEDIDO between :DATA1 and :DATA2");
    if (RgPedidos->ItemIndex() == 0)
        sql += QStringLiteral(" and MERCPEDFORNEC.QUANTPED <> MERCPEDFORNEC.QUANTATEND and CABPEDFORN.SITUACAO = 'P'");
    else if (RgPedidos->ItemIndex() == 1)
        sql += QStringLiteral(" and CABPEDFORN.SITUACAO = 'A'");
    const QString formato = QStringLiteral("dd/MM/yyyy");
    QString linha = QStringLiteral("Filtro: . Data entre ") + Data1->date().toString(formato) + QStringLiteral(" e ") +
                    Data2->date().toString(formato);
    // The supplier comes before the product here because their texts follow that order in the
    // filter line.
    AplicaCondicoesRel({{Edt_FornecIni, " and CABPEDFORN.CDFRN = :FORNECEDOR", "FORNECEDOR", true, " Fornecedor "},
                        {Edt_MercIni, " and MERCPEDFORNEC.CDMRC = :PRODUTO", "PRODUTO", false, " e produto "}},
                       sql, p, &linha);
    // Product comes first, so the lines of one product stand together by date; order number and
    // sequence settle ties, such as two orders of the same day.
    sql += QStringLiteral("\norder by MERCPEDFORNEC.CDMRC, CABPEDFORN.DTPEDIDO, CABPEDFORN.NPEDIDO, MERCPEDFORNEC.SEQUENCIA");
    parametros_ = linha;
    return ConsultaRel{sql, p, linha};
}

void TFrm_RelProdPedidos33::TFrame11TbListarClick()
{
    protegido([&] {
        const std::optional<ConsultaRel> c = Monta();
        // Without a query nothing else happens, and the heading keeps its previous text.
        if (!c)
            return;
        const int opcao = RgPedidos->ItemIndex();
        // Set before the listing, because the page header prints this label. An index other than 0
        // or 1 counts as all, as it does in Monta.
        LblPedidos->setText(opcao == 0   ? QStringLiteral("Pedidos pendentes")
                            : opcao == 1 ? QStringLiteral("Pedidos atendidos")
                                         : QStringLiteral("Todos pedidos"));
        ListaRelatorio(*QrRelatorio, *c, QuickRep1, QrLblEmpresa, QrLblParametros);
    });
}

// Runs once, from the constructor. The labels for the company, the status heading and the filter
// line start empty and are kept as pointers, which the click handler fills or passes on, so they
// have to stay valid as long as the report does.
void TFrm_RelProdPedidos33::MontaRelatorio()
{
    report::Report& r = QuickRep1;
    r.documentTitle = QStringLiteral("Produtos em pedidos de compra");
    r.paper = report::Paper::Letter;
    r.orientation = report::Orientation::Landscape;
    r.font.setPointSizeF(8);
    Query& q = *QrRelatorio;

    report::Band& cab = r.pageHeader(100);
    cab.name = QStringLiteral("QRBand1");
    QrLblEmpresa = &cab.addLabel(QString(), 0, 2);
    QrLblEmpresa->fullWidth().alignCenter().bold().fontSize(11);
    LblPedidos = &cab.addLabel(QString(), 0, 20);
    LblPedidos->fullWidth().alignCenter().bold().fontSize(10);
    cab.addLabel(QStringLiteral("Data "), 0, 2);
    cab.addSystemData(report::SysKind::Date, 36, 2);
    cab.addLabel(QStringLiteral("Hora"), 0, 18);
    cab.addSystemData(report::SysKind::Time, 36, 18);
    cab.addLabel(QStringLiteral("Página :"), 900, 2);
    cab.addSystemData(report::SysKind::PageNumber, 950, 2);
    QrLblParametros = &cab.addLabel(QString(), 0, 38);
    QrLblParametros->fullWidth().alignCenter();
    cab.addHLine(0, 56);
    // The x positions and widths repeat those of the detail fields below, so a column is moved in
    // both places. The headings at y 76 form a second row: "de compra" completes "Pedidos", and
    // "Fornecedor" stands over the supplier's row.
    const struct {
        const char* titulo;
        double x, y, largura;
        bool direita;
    } titulos[] = {{"Dt.Pedido", 0, 60, 66, false},   {"Pedido", 68, 60, 56, false},     {"Produto", 126, 60, 100, false},
                   {"Embalagem", 228, 60, 70, false},  {"Qtde", 600, 60, 70, true},        {"Pr.Unitário", 672, 60, 80, true},
                   {"Estoque", 754, 60, 80, true},     {"Pedidos", 836, 60, 80, true},     {"Fornecedor", 0, 76, 300, false},
                   {"de compra", 836, 76, 80, true}};
    for (const auto& t : titulos) {
        // The titles are plain char text with accents, as in "Pr.Unitário", hence the conversion
        // from UTF-8.
        auto& l = cab.addLabel(QString::fromUtf8(t.titulo), t.x, t.y, t.largura);
        l.bold();
        if (t.direita)
            l.alignRight();
    }
    cab.addHLine(0, 94);

    // Every order item prints its own line, in the order of the rows (product, then order date).
    report::Band& det = r.detail(q, 32);
    det.name = QStringLiteral("rbdetail");
    det.addField(QStringLiteral("DTPEDIDO"), 0, 0, 66).format(QStringLiteral("dd/mm/yyyy"));
    det.addField(QStringLiteral("NPEDIDO"), 68, 0, 56).alignCenter();
    det.addField(QStringLiteral("CDMRC"), 126, 0, 100);
    det.addField(QStringLiteral("COR"), 228, 0, 70);
    det.addField(QStringLiteral("DESCRMERC"), 300, 0, 298);
    // The balance, stock and on-order labels have no field behind them; beforePrint captures them
    // by reference and writes their text for each line.
    auto& saldo = det.addLabel(QString(), 600, 0, 70);
    saldo.name = QStringLiteral("LBLSALDO");
    saldo.alignRight();
    det.addField(QStringLiteral("PRUNIT"), 672, 0, 80).format(QStringLiteral(",0.00")).alignRight();
    auto& estoque = det.addLabel(QString(), 754, 0, 80);
    estoque.name = QStringLiteral("lblest");
    estoque.alignRight();
    auto& compra = det.addLabel(QString(), 836, 0, 80);
    compra.name = QStringLiteral("lblcompra");
    compra.alignRight();
    // The supplier takes a second row, 14 below the first; the band is 32 high to hold both rows
    // and the rule at 30.
    det.addField(QStringLiteral("FANTASIAFORNEC"), 0, 14, 400);
    det.addHLine(0, 30);
    // Whole numbers with thousands separators at any size, each quantity rounded before the difference.
    det.beforePrint = [&q, &saldo, &estoque, &compra](report::Band&, bool&) {
        const auto numero = [&q](const char* campo) { return q.fieldByName(QString::fromLatin1(campo)).asFloat(); };
        // Ordered minus served: 10 and 4 print 6. Nothing holds the result at zero, so 4 ordered
        // and 6 served come out negative.
        saldo.setText(InteiroRel(ArredondaQuantidadeRel(numero("QUANTPED")) - ArredondaQuantidadeRel(numero("QUANTATEND"))));
        // One lookup per printed line, keyed by product, colour and current store. The coalesce
        // lets a stock row with a null colour match an item whose colour is empty.
        const QVariantMap linha = BuscaLinha(DmQuiroval->DbQuiroval,
                                             QStringLiteral("select SDATEST, PEDFORN from MERLOJ where CDMRC = :CDMRC"
                                                            " and coalesce(COR, '') = :COR and LOJA = :LOJA"),
                                             {{QStringLiteral("CDMRC"), q.fieldByName(QStringLiteral("CDMRC")).asString()},
                                              {QStringLiteral("COR"), q.fieldByName(QStringLiteral("COR")).asString()},
                                              {QStringLiteral("LOJA"), LojaAtual()}});
        estoque.setText(linha.isEmpty() ? QStringLiteral("0") : InteiroRel(linha.value(QStringLiteral("SDATEST")).toDouble()));
        compra.setText(linha.isEmpty() ? QStringLiteral("0") : InteiroRel(linha.value(QStringLiteral("PEDFORN")).toDouble()));
    };
}
