/*
 * Lists sales summed by store, product and colour, each with a unit cost worked out from the
 * latest purchase. The constructor builds the filter window, the query and the report layout once;
 * the list button then composes the SQL and runs the report over that query. While printing, the
 * detail band's beforePrint looks up cost and supplier for the current row, stores them in members
 * that the column expressions read, and adds to the totals that the summary prints. The two
 * purchase functions at the top work without the window.
 */
#include "reports/Unt_RelVendasPorProduto2.h"

#include "core/DTMQUIROVAL.h"
#include "core/ItensDoDocumento.h"
#include "core/MAIN.h"
#include "core/TelaPar.h"
#include "reports/RegrasRelatoriosEstoque.h"
#include "core/UnitUtil.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/BrLocale.h"
#include "reports/FiltroVendasProduto.h"
#include "db/Decimal.h"

#include <QFont>
#include <QVariantMap>

TFrm_RelVendasPorProduto2* Frm_RelVendasPorProduto2 = nullptr;

// The IPI is the amount of the whole purchase item, so it is divided by the billed quantity before
// it joins the per-unit values. Price 10.00, discount 1.00, IPI 6.00 over 12 units and
// substitution 0.30 give 10.00 - 1.00 + 0.50 + 0.30 = 9.80.
double CustoUnitarioCompra(const CompraRecente& c, double substituicao)
{
    // Without a purchase the substitution is dropped too, so it never stands as a cost by itself.
    if (!c.encontrada)
        return 0;
    const double ipi = c.quantidade != 0 ? c.ipi / c.quantidade : 0;
    return c.preco - c.desconto + ipi + substituicao;
}

// Asks for one row, newest issue date first, and copies it into the struct. No data module or no
// matching row returns the default struct, whose encontrada is false, and CustoUnitarioCompra
// turns that into 0.
CompraRecente UltimaCompra(const QString& produto, const std::optional<QString>& cor)
{
    CompraRecente c;
    if (!DmQuiroval)
        return c;
    // The COR parameter and the COR condition in the SQL depend on the same test and must stay in
    // step. An empty colour still filters; only nullopt leaves the colour out.
    QVariantMap parametros{{QStringLiteral("CDMRC"), produto}};
    if (cor)
        parametros.insert(QStringLiteral("COR"), *cor);
    const QVariantMap l = BuscaLinha(
        DmQuiroval->DbQuiroval,
        QStringLiteral("select first 1 I.PRUNIT, I.DESCONTO, I.IPI, I.QUANTFAT from MERCCOMPRAS I join CABCOMPRAS C on %1"
                       " where I.CDMRC = :CDMRC%2 order by C.DTEMISSAO desc")
            .arg(JuncaoItensDoDocumento(DocumentoComItens::Compra, QStringLiteral("I"), QStringLiteral("C")),
                 cor ? QStringLiteral(" and I.COR = :COR") : QString()),
        parametros);
    if (l.isEmpty())
        return c;
    c.encontrada = true;
    c.preco = dbvalue::toDouble(l.value(QStringLiteral("PRUNIT")));
    c.desconto = dbvalue::toDouble(l.value(QStringLiteral("DESCONTO")));
    c.ipi = dbvalue::toDouble(l.value(QStringLiteral("IPI")));
    c.quantidade = dbvalue::toDouble(l.value(QStringLiteral("QUANTFAT")));
    return c;
}

TFrm_RelVendasPorProduto2::TFrm_RelVendasPorProduto2(QWidget* parent) : TFiltroVendasProduto(parent)
{
    setObjectName(QStringLiteral("Frm_RelVendasPorProduto2"));
    setWindowTitle(QStringLiteral("Vendas por produto"));
    RgVenda = new TRadioGroup(QStringLiteral("Imprime preço de venda ?"), {QStringLiteral("Sim"), QStringLiteral("Não")}, Panel1);
    RgVenda->setObjectName(QStringLiteral("RgVenda"));
    RgVenda->setGeometry(200, fimDosFiltros_, 180, 64);
    // Index 0 is "Sim", so the sale column prints unless the user turns it off.
    RgVenda->setItemIndex(0);
    // Must exist before MontaRelatorio, which dereferences it and binds the detail band to it.
    Qr_relatorio = new Query(DmQuiroval->DbQuiroval, this);
    Qr_relatorio->setObjectName(QStringLiteral("Qr_relatorio"));
    MontaRelatorio();
}

TFrm_RelVendasPorProduto2::~TFrm_RelVendasPorProduto2()
{
    // Clears the global only when it points to this window, so destroying another instance leaves
    // it alone.
    if (Frm_RelVendasPorProduto2 == this)
        Frm_RelVendasPorProduto2 = nullptr;
}

// Builds one row per store, product and colour. The inner joins drop items that have no matching
// product or client, and trim lets CFOP codes stored with padding match the list.
ConsultaRel TFrm_RelVendasPorProduto2::MontaConsulta() const
{
    ConsultaRel c;
    c.sql = QStringLiteral(
                "select MERCVENDAS.CDLOJA, MERCVENDAS.CDMRC, MERCVENDAS.COR, MERCAD.DESCRMERC,"
                " sum(%2 - %3) as TOTVENDA,"
                " sum(%4) as TOTCUSTO, sum(MERCVENDAS.QUANTIDADE) as QUANTIDADE"
                " from MERCVENDAS join CABVENDAS on %1"
                " join MERCAD on MERCAD.CDMRC = MERCVENDAS.CDMRC"
                " join CLIENTES on CLIENTES.CDCLIE = CABVENDAS.CDCLIE"
                " where CABVENDAS.TBOLETO = 'V'"
                " and trim(CABVENDAS.CFOP) in ('5102', '5405', '5922', '6102', '6405', '6922', '6108')")
                .arg(JuncaoItensDoDocumento(DocumentoComItens::Venda, QStringLiteral("MERCVENDAS"), QStringLiteral("CABVENDAS")),
                     // Each item's value as its note writes it, price and discount each to the cent.
                     SqlProdutoRel(QStringLiteral("MERCVENDAS.QUANTIDADE"), QStringLiteral("MERCVENDAS.PRUNIT")),
                     SqlProdutoRel(QStringLiteral("MERCVENDAS.QUANTIDADE"), QStringLiteral("coalesce(MERCVENDAS.DESCONTO, 0)")),
                     SqlProdutoRel(QStringLiteral("MERCVENDAS.QUANTIDADE"), QStringLiteral("MERCVENDAS.PRCUSTO")));
    // The filters have to go in while the text still ends in the where clause; the grouping and
    // order are appended after them.
    AplicaFiltros(c);
    c.sql += QStringLiteral(" group by MERCVENDAS.CDLOJA, MERCVENDAS.CDMRC, MERCVENDAS.COR, MERCAD.DESCRMERC"
                            " order by MERCVENDAS.CDLOJA, MERCVENDAS.CDMRC, MERCVENDAS.COR");
    return c;
}

void TFrm_RelVendasPorProduto2::TFrame11TbListarClick()
{
    // Stops before any query is built when the typed codes do not pass the check.
    if (!CodigosNumericosLegiveis())
        return;
    // A named local, so it lasts until the method returns and covers the whole listing.
    Aguarde aguarde(LblAviso);
    const ConsultaRel c = MontaConsulta();
    Qr_relatorio->setDisplayFormat(QStringLiteral("TOTVENDA"), QStringLiteral(",0.00"));
    if (Frm_principal)
        Qr_relatorio->setDisplayFormat(QStringLiteral("QUANTIDADE"), Frm_principal->FormatoDecimais);
    ListaRelatorio(*Qr_relatorio, c, QckRelPosicao, QrLblEmpresa, QrLblParametros);
}

void TFrm_RelVendasPorProduto2::MontaRelatorio()
{
    // Refers to the query object itself and not to a local, so the lambdas that capture it stay
    // valid after this method returns.
    Query& q = *Qr_relatorio;
    report::Report& r = QckRelPosicao;
    r.documentTitle = QStringLiteral("Relatório Vendas por produto");
    r.orientation = report::Orientation::Landscape;
    r.font = QFont(QStringLiteral("Arial"), 8);
    // Zeroes the sums at the start of each print, so that a run that stopped before its summary
    // leaves nothing behind for the next one.
    r.beforePrint = [this](report::Report&, bool&) {
        TotalQtde = 0;
        TotalCusto = TotalVenda = Decimal(0, 2);
    };
    report::Band& cab = CabecalhoRelatorio(r, QStringLiteral("Relatório Vendas por produto"), 1040, QrLblEmpresa, QrLblParametros);
    const std::pair<const char*, double> titulos[] = {
        {"Referência", 0}, {"Embal.", 110}, {"Descrição", 190}, {"Fornecedor", 520}, {"Qtde", 730}};
    for (const auto& [t, x] : titulos)
        cab.addLabel(QString::fromUtf8(t), x, 80).bold();
    // The unit cost under "Pr.Custo" and the line's cost in a column of its own, which the total adds.
    auto& titCusto = cab.addLabel(QStringLiteral("Pr.Custo"), 790, 80, 70).alignRight().bold();
    auto& titCustoTotal = cab.addLabel(QStringLiteral("Custo Total"), 866, 80, 84).alignRight().bold();
    auto& titVenda = cab.addLabel(QStringLiteral("Pr.Venda"), 956, 80, 84).alignRight().bold();
    cab.addHLine(0, 98);
    // Visibility is decided at print time, not when the layout is built, because the user can
    // change RgVenda between two listings.
    cab.beforePrint = [this, &titCusto, &titCustoTotal, &titVenda](report::Band&, bool&) {
        titCusto.visible = titCustoTotal.visible = CustoVisivel();
        titVenda.visible = RgVenda->ItemIndex() == 0;
    };

    report::Band& linha = r.detail(q, 16);
    linha.name = QStringLiteral("Detalhe");
    linha.addField(QStringLiteral("CDMRC"), 0, 0, 105);
    linha.addField(QStringLiteral("COR"), 110, 0, 75);
    linha.addField(QStringLiteral("DESCRMERC"), 190, 0, 320);
    // Reads the member when the line prints; the band's beforePrint must have filled it for the
    // current row by then.
    linha.addExpression([this] { return fornecedor_; }, 520, 0, 180);
    linha.addField(QStringLiteral("QUANTIDADE"), 780, 0, 0).alignRight();
    auto& custo = linha.addExpression([this] { return ValorRel(ExatoRel(custoUnitario_)); }, 790, 0, 70).alignRight();
    // The line's cost, quantity times the unit cost, so that the column's total is the sum of its lines
    // (as the sale value beside it).
    auto& custoTotal = linha.addExpression([this] { return ValorRel(custoLinha_); }, 866, 0, 84).alignRight();
    auto& venda = linha.addExpression([&q] { return ValorRel(ExatoRel(q.fieldByName(QStringLiteral("TOTVENDA")))); }, 956, 0, 84)
                       .alignRight();
    // Prepares everything the line's expressions show, with several database lookups for each row.
    // It also adds to the totals, so it has to run once per line.
    linha.beforePrint = [this, &q, &custo, &custoTotal, &venda](report::Band&, bool&) {
        Database& db = DmQuiroval->DbQuiroval;
        const QString produto = q.fieldByName(QStringLiteral("CDMRC")).asString();
        const QString cor = q.fieldByName(QStringLiteral("COR")).asString();
        const QVariantMap merloj = BuscaLinha(
            db, QStringLiteral("select PRFRN from MERLOJ where CDMRC = :CDMRC and COR = :COR and LOJA = :LOJA"),
            {{QStringLiteral("CDMRC"), produto}, {QStringLiteral("COR"), cor}, {QStringLiteral("LOJA"), LojaAtual()}});
        custoUnitario_ = CustoUnitarioCompra(UltimaCompra(produto, cor), dbvalue::toDouble(merloj.value(QStringLiteral("PRFRN"))));
        // Goes from the product to its supplier code in MERCAD and from there to the name in
        // FORNEC, so the supplier shown is the one in the register and not the one of the latest
        // purchase.
        const QString cdfrn = BuscaCampoSemTrim(QStringLiteral("CDFRN"), QStringLiteral("CDMRC"), QStringLiteral("MERCAD"), db, produto);
        fornecedor_ = BuscaCampoNumerico(QStringLiteral("FANTASIAFORNEC"), QStringLiteral("CDFRN"), QStringLiteral("FORNEC"), db, cdfrn);
        const double quantidade = q.fieldByName(QStringLiteral("QUANTIDADE")).asFloat();
        TotalQtde += quantidade;
        // Rounded to the cent before it is added: 3 units at 2.333 make 6.999, which prints and
        // adds as 7.00.
        custoLinha_ = ProdutoRel(ExatoRel(quantidade), ExatoRel(custoUnitario_));
        SomaRel(TotalCusto, custoLinha_);
        SomaRel(TotalVenda, ExatoRel(q.fieldByName(QStringLiteral("TOTVENDA"))));
        // The totals above grow even when the columns are hidden; only the display depends on
        // these choices.
        custo.visible = custoTotal.visible = CustoVisivel();
        venda.visible = RgVenda->ItemIndex() == 0;
    };

    report::Band& soma = r.summary(30);
    soma.name = QStringLiteral("Sumario");
    soma.addHLine(0, 2);
    soma.addLabel(QStringLiteral("Total dos produtos"), 0, 8).bold();
    soma.addExpression([this] { return Frm_principal ? Frm_principal->AplicaDecimal(TotalQtde) : br::general(TotalQtde); },
                       780, 8, 0).alignRight();
    auto& totalCusto = soma.addExpression([this] { return ValorRel(TotalCusto); }, 866, 8, 84).alignRight();
    auto& totalVenda = soma.addExpression([this] { return ValorRel(TotalVenda); }, 956, 8, 84).alignRight();
    // Applies the same two conditions as the title and the lines, so a total never appears under a
    // hidden column.
    soma.beforePrint = [this, &totalCusto, &totalVenda](report::Band&, bool&) {
        totalCusto.visible = CustoVisivel();
        totalVenda.visible = RgVenda->ItemIndex() == 0;
    };
    soma.afterPrint = [this](report::Band&, bool) {
        TotalQtde = 0;
        TotalCusto = TotalVenda = Decimal(0, 2);
    };
}
