/*
 * Runs one grouped query over the returned sale items and prints a landscape list with a line per
 * product and a closing total. TFrame11TbListarClick turns away users tied to a representative,
 * clears the totals, has MontaConsulta build the SQL with its parameters and hands both to
 * ListaRelatorio, together with the report that MontaRelatorio laid out once in the constructor.
 * While printing, BandaDetalheBeforePrint works out the cost of the current row through
 * CustoDevolvido and feeds the totals. The current row of Qr_relatorio, custo_ and the totals are
 * shared by the bands, so that step has to come before the line's expressions are read.
 */
#include "reports/Unt_RelDevProd.h"

#include "core/DTMQUIROVAL.h"
#include "core/ItensDoDocumento.h"
#include "core/MAIN.h"
#include "core/TelaPar.h"
#include "core/UnitUtil.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/BrLocale.h"
#include "reports/FiltroVendasProduto.h"
#include "reports/RegrasRelatoriosEstoque.h"
#include "reports/Unt_RelVendasPorProduto2.h"

#include <QDateEdit>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QVariantMap>

#include <cmath>
#include <utility>

TFrm_RelDevProduto* Frm_RelDevProduto = nullptr;

Decimal CustoDevolvido(const QString& produto, const QString& loja, double quantidade)
{
    // Without the data module there is nothing to query, so the cost is zero instead of a null
    // dereference.
    if (!DmQuiroval)
        return ZeroRel();
    Database& db = DmQuiroval->DbQuiroval;
    // The store's own row first; a product without one there takes its first row elsewhere.
    const QVariantMap merloj = BuscaLinha(
        db,
        QStringLiteral("select first 1 PRFRN from MERLOJ where CDMRC = :CDMRC"
                       " order by case when LOJA = :LOJA then 0 else 1 end, LOJA, COR"),
        {{QStringLiteral("CDMRC"), produto}, {QStringLiteral("LOJA"), loja}});
    // A product with no row in MERLOJ at all leaves the map without PRFRN, and the purchase cost
    // is then built without a substitution read from it.
    const double substituicao = dbvalue::toDouble(merloj.value(QStringLiteral("PRFRN")));
    const CompraRecente compra = UltimaCompra(produto, std::nullopt);
    // The unit cost times the quantity in exact decimals, rounded once to the cent.
    const Decimal custo = compra.encontrada ? ProdutoRel(ExatoRel(CustoUnitarioCompra(compra, substituicao)), ExatoRel(quantidade))
                                            : ZeroRel();
    // The test is on the cost already rounded to cents: a unit cost of 0.004 for one piece becomes
    // 0.00 and goes on to the transfers, just as a product without a purchase does.
    if (custo.units() != 0)
        return custo;
    // Leaving out null and zero quantities keeps the division below from having a zero divisor;
    // IDLANCAMOVIM decides between transfers of the same date, so the same row is picked at each
    // run.
    const QVariantMap transferencia = BuscaLinha(
        db,
        QStringLiteral("select first 1 QUANTIDADE, VALOR from LANCAMOVIM where CDMRC = :CDMRC and CDMOVIM = '04'"
                       " and LOJAORG = :LOJA and QUANTIDADE is not null and QUANTIDADE <> 0"
                       " and VALOR is not null and VALOR <> 0 order by DTMVMRC desc, IDLANCAMOVIM desc"),
        {{QStringLiteral("CDMRC"), produto}, {QStringLiteral("LOJA"), loja}});
    if (transferencia.isEmpty())
        return ZeroRel();
    // A transfer of 4 pieces worth 50.00 gives 12.50 a piece, so 2 returned pieces cost 25.00. The
    // unit cost is not rounded to cents here; the rounding comes with the product.
    const double unitario = dbvalue::toDouble(transferencia.value(QStringLiteral("VALOR")))
                            / dbvalue::toDouble(transferencia.value(QStringLiteral("QUANTIDADE")));
    return ProdutoRel(ExatoRel(unitario), ExatoRel(quantidade));
}

// The base builds the filter fields first, and two of them are then hidden. DmQuiroval must
// already exist, since it is used here without a check.
TFrm_RelDevProduto::TFrm_RelDevProduto(QWidget* parent) : TFiltroVendasProduto(parent)
{
    setObjectName(QStringLiteral("Frm_RelDevProduto"));
    setWindowTitle(QStringLiteral("Produtos devolvidos"));
    // Neither the representative nor the cost option takes part in this report.
    OcultaRepresentante();
    RgCusto->hide();
    Qr_relatorio = new Query(DmQuiroval->DbQuiroval, this);
    Qr_relatorio->setObjectName(QStringLiteral("Qr_relatorio"));
    // The bands bind to the Query object itself, so the layout can be made only after Qr_relatorio
    // exists.
    MontaRelatorio();
}

TFrm_RelDevProduto::~TFrm_RelDevProduto()
{
    // The global is cleared only when it points at this instance; a second form being destroyed
    // must not wipe the pointer to the one still open.
    if (Frm_RelDevProduto == this)
        Frm_RelDevProduto = nullptr;
}

// Builds the statement from the filter fields as they stand now and changes nothing in the form.
// The pieces are appended in SQL order, so a new condition belongs before the group by at the end.
ConsultaRel TFrm_RelDevProduto::MontaConsulta() const
{
    ConsultaRel c;
    // The inner joins drop an item whose product, return header or client is missing, while the
    // left join keeps a product without a supplier. The three arguments go in by number, not by
    // position: %2 and %3 stand in the select list ahead of the %1 of the join.
    c.sql = QStringLiteral("select DEVMERCVENDAS.CDLOJA, DEVMERCVENDAS.CDMRC, MERCAD.DESCRMERC, MERCAD.CUSTO,"
                           " FORNEC.FANTASIAFORNEC,"
                           " sum(%2) as TOTVENDA, sum(DEVMERCVENDAS.QUANTIDADE) as QUANTIDADE, sum(%3) as TOTCUSTO"
                           " from DEVMERCVENDAS join MERCAD on MERCAD.CDMRC = DEVMERCVENDAS.CDMRC"
                           " join CABDEVVENDAS on %1"
                           " join CLIENTES on CLIENTES.CDCLIE = CABDEVVENDAS.CDCLIE"
                           " left join FORNEC on FORNEC.CDFRN = MERCAD.CDFRN"
                           " where DEVMERCVENDAS.CDLOJA = :CdLoja")
                .arg(JuncaoItensDoDocumento(DocumentoComItens::DevolucaoVenda, QStringLiteral("DEVMERCVENDAS"),
                                            QStringLiteral("CABDEVVENDAS")),
                     // Each item's value in exact decimals, rounded once, the product's the sum of its items.
                     SqlProdutoRel(QStringLiteral("DEVMERCVENDAS.QUANTIDADE"), QStringLiteral("DEVMERCVENDAS.PRUNIT")),
                     SqlProdutoRel(QStringLiteral("DEVMERCVENDAS.QUANTIDADE"), QStringLiteral("MERCAD.CUSTO")));
    c.Datas(QStringLiteral("CABDEVVENDAS.DTDEVOL"), data1->date(), data2->date(), QStringLiteral("Devoluções entre %1 e %2"),
            QStringLiteral("data1"), QStringLiteral("data2"));
    c.parametros.insert(QStringLiteral("CdLoja"), LojaAtual());
    AplicaFiltrosVendasProduto(c,
                               {Edt_FornecIni, Edt_FornecFim, Edt_MercIni, Edt_mercfim, Edt_clienteini, Edt_CdCom1,
                                Edt_CdRat, Edt_Grupo, Edt_sgrupo, LblDsClienteIni, LblDsVendedor1, LblRamo,
                                "CABDEVVENDAS", "DEVMERCVENDAS"});
    // The supplier's name goes with the product: it splits no group.
    c.sql += QStringLiteral(" group by DEVMERCVENDAS.CDLOJA, DEVMERCVENDAS.CDMRC, MERCAD.DESCRMERC, MERCAD.CUSTO,"
                            " FORNEC.FANTASIAFORNEC order by DEVMERCVENDAS.CDLOJA, DEVMERCVENDAS.CDMRC");
    return c;
}

void TFrm_RelDevProduto::TFrame11TbListarClick()
{
    // No representative filter here: a user tied to one would see the others' returns.
    if (DmQuiroval && !DmQuiroval->CdComUsuario.trimmed().isEmpty()) {
        AvisoUsuario(QStringLiteral("Código do representante não autorizado."), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    // An unreadable code ends the run before the totals or the query are touched.
    if (!CodigosNumericosLegiveis())
        return;
    // A local object, so it lasts until the method returns, through the query and the listing.
    Aguarde aguarde(LblAviso);
    ZeraTotais();
    const ConsultaRel c = MontaConsulta();
    ListaRelatorio(*Qr_relatorio, c, QckRelPosicao, QrLblEmpresa, QrLblParametros);
}

// Runs once per detail line, with the query on that line's row. custo_ is set first because both
// the cost total and the cost column read it; computing it in each place would repeat the lookups.
void TFrm_RelDevProduto::BandaDetalheBeforePrint()
{
    Query& q = *Qr_relatorio;
    const double quantidade = q.fieldByName(QStringLiteral("QUANTIDADE")).asFloat();
    custo_ = CustoDevolvido(q.fieldByName(QStringLiteral("CDMRC")).asString(), q.fieldByName(QStringLiteral("CDLOJA")).asString(),
                            quantidade);
    // The money totals add the lines as they print; the quantity adds the unrounded ones.
    TotalQtde += std::fabs(quantidade);
    SomaRel(TotalVenda, VendaDevolvida());
    SomaRel(TotalCusto, custo_);
}

// Called once, by the constructor. The lambdas are evaluated at print time and read whatever row
// Qr_relatorio is on then, so the Query may be reopened but not replaced.
void TFrm_RelDevProduto::MontaRelatorio()
{
    Query& q = *Qr_relatorio;
    report::Report& r = QckRelPosicao;
    r.documentTitle = QStringLiteral("Relatório de devolução de produtos vendidos");
    r.orientation = report::Orientation::Landscape;
    r.font = QFont(QStringLiteral("Arial"), 8);
    // Printing again from the preview starts the totals again.
    r.beforePrint = [this](report::Report&, bool&) { ZeraTotais(); };
    report::Band& cab =
        CabecalhoRelatorio(r, QStringLiteral("Relatório de devolução de produtos vendidos"), 1040, QrLblEmpresa, QrLblParametros);
    const std::pair<const char*, double> titulos[] = {{"Código", 0},     {"Descrição", 110}, {"Fornecedor", 520},
                                                      {"Qtde", 760},     {"Pr.Custo", 840},  {"Pr.Venda", 940}};
    // The titles are narrow literals with accented letters, hence the UTF-8 conversion.
    for (const auto& [t, x] : titulos)
        cab.addLabel(QString::fromUtf8(t), x, 80).bold();
    cab.addHLine(0, 98);

    report::Band& linha = r.detail(q, 18);
    linha.name = QStringLiteral("BandaDetalhe");
    linha.addField(QStringLiteral("CDMRC"), 0, 0, 105);
    linha.addField(QStringLiteral("DESCRMERC"), 110, 0, 400);
    linha.addField(QStringLiteral("FANTASIAFORNEC"), 520, 0, 220);
    // Shown as a whole number without sign, whereas TotalQtde adds the figure before rounding: two
    // lines of 1.4 print as 1 and 1 but add up to 2.8.
    linha.addExpression([&q] {
        return br::number(static_cast<double>(br::wholeEven(std::fabs(q.fieldByName(QStringLiteral("QUANTIDADE")).asFloat()))), 0);
    }, 800, 0, 0).alignRight();
    linha.addExpression([this] { return ValorRel(custo_); }, 900, 0, 0).alignRight();
    linha.addExpression([this] { return ValorRel(VendaDevolvida()); }, 1000, 0, 0).alignRight();
    linha.addHLine(0, 16);
    linha.beforePrint = [this](report::Band&, bool&) { BandaDetalheBeforePrint(); };

    report::Band& soma = r.summary(30);
    soma.name = QStringLiteral("Sumario");
    soma.addLabel(QStringLiteral("Total dos produtos"), 0, 8).bold();
    // The main window formats the quantity when there is one; the general format stands in
    // otherwise.
    soma.addExpression([this] { return Frm_principal ? Frm_principal->AplicaDecimal(TotalQtde) : br::general(TotalQtde); },
                       800, 8, 0).alignRight();
    soma.addExpression([this] { return ValorRel(TotalCusto); }, 900, 8, 0).alignRight();
    soma.addExpression([this] { return ValorRel(TotalVenda); }, 1000, 8, 0).alignRight();
    soma.afterPrint = [this](report::Band&, bool) { ZeraTotais(); };
}

// custo_ is left alone because each detail line overwrites it before it is read.
void TFrm_RelDevProduto::ZeraTotais()
{
    TotalQtde = 0;
    TotalCusto = TotalVenda = ZeroRel();
}

// The sign is dropped from the product's sum, not from each item: items of -5.00 and 3.00 give
// 2.00. The column and TotalVenda both use this value, so the total matches the printed lines.
Decimal TFrm_RelDevProduto::VendaDevolvida() const
{
    // The sum of the items as returned, printed without its sign.
    const Decimal v = ExatoRel(Qr_relatorio->fieldByName(QStringLiteral("TOTVENDA")));
    return v.units() < 0 ? Decimal(-v.units(), v.scale()) : v;
}
