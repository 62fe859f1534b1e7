/*
 * Prints sale instalments straight from one query and totals their values while the rows go by.
 * The constructor creates the date fields, then the query, then the layout bound to it; a click
 * takes the query text from MontaConsulta and gives it to ListaRelatorio together with that
 * layout. For each row the detail hook adds to Total and stores the payment means in meio_, and
 * the expressions of the detail and summary bands read those two members when they print.
 */
#include "reports/Unt_RelParcVnd.h"

#include "core/DTMQUIROVAL.h"
#include "core/ItensDoDocumento.h"
#include "core/UnitUtil.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/BrLocale.h"
#include "reports/RegrasRelatoriosEstoque.h"
#include "reports/FiltroVendasProduto.h"

#include <QDateEdit>
#include <QFont>
#include <QLabel>

#include <utility>

TFrm_RelParcVnd* Frm_RelParcVnd = nullptr;

TFrm_RelParcVnd::TFrm_RelParcVnd(QWidget* parent) : TFiltroRelatorio(parent)
{
    setObjectName(QStringLiteral("Frm_RelParcVnd"));
    setWindowTitle(QStringLiteral("Vencimentos por boleto de vendas"));
    resize(665, 190);
    move(105, 113);
    Panel1->resize(665, 120);
    data1 = NovaData("data1", QStringLiteral("Data Inicial............"), 8, 8);
    data2 = NovaData("data2", QStringLiteral("Data Final.............."), 8, 36);
    NovoAviso(8, 72, 500);
    // Has to exist before MontaRelatorio, which binds the detail band to it; this form is its
    // parent, so the destructor has no delete.
    Qr_relatorio = new Query(DmQuiroval->DbQuiroval, this);
    Qr_relatorio->setObjectName(QStringLiteral("Qr_relatorio"));
    MontaRelatorio();
}

TFrm_RelParcVnd::~TFrm_RelParcVnd()
{
    if (Frm_RelParcVnd == this)
        Frm_RelParcVnd = nullptr;
}

std::optional<ConsultaRel> TFrm_RelParcVnd::MontaConsulta() const
{
    ConsultaRel c;
    // The instalments of this very sale: sale numbers repeat from store to store.
    // The client is joined for the user's restriction only: a sale without one is listed too.
    c.sql = QStringLiteral("select CABVENDAS.NBOLETO, CABVENDAS.NF, CABVENDAS.DTVND, PARCVENDAS.NPARCELA, PARCVENDAS.CDMPG,"
                           " PARCVENDAS.DTVENC, PARCVENDAS.VALOR from CABVENDAS join PARCVENDAS on %1"
                           " left join CLIENTES on CLIENTES.CDCLIE = CABVENDAS.CDCLIE where 1 = 1")
                .arg(JuncaoItensDoDocumento(DocumentoComItens::ParcelaVenda, QStringLiteral("PARCVENDAS"), QStringLiteral("CABVENDAS")));
    // The range applies to the sale's date, not the due date: a sale of 31 January is listed for
    // January even if an instalment falls due in March.
    c.Datas(QStringLiteral("CABVENDAS.DTVND"), data1->date(), data2->date(), QStringLiteral("Vendas entre %1 e %2"));
    c.Loja(QStringLiteral("CABVENDAS.CDLOJA"));
    // The client restriction has to be settled before the order by is appended.
    if (!c.ClientesVisiveis())
        return std::nullopt;
    // A single store is listed, so sorting by the sale number keeps the instalments of one sale
    // together.
    c.sql += QStringLiteral(" order by PARCVENDAS.NBOLETO, PARCVENDAS.NPARCELA");
    return c;
}

void TFrm_RelParcVnd::TFrame11TbListarClick()
{
    Aguarde aguarde(LblAviso);
    const std::optional<ConsultaRel> c = MontaConsulta();
    if (!c)
        return;
    Qr_relatorio->setDisplayFormat(QStringLiteral("VALOR"), QStringLiteral(",0.00"));
    ListaRelatorio(*Qr_relatorio, *c, QuickRep1, QrLblEmpresa, QrLblParametros);
}

void TFrm_RelParcVnd::MontaRelatorio()
{
    Query& q = *Qr_relatorio;
    report::Report& r = QuickRep1;
    r.documentTitle = QStringLiteral("Vencimentos por boleto de vendas");
    r.orientation = report::Orientation::Landscape;
    r.font = QFont(QStringLiteral("Arial"), 8);
    report::Band& cab = CabecalhoRelatorio(r, QStringLiteral("Vencimentos por boleto de vendas"), 1040, QrLblEmpresa,
                                           QrLblParametros);
    const std::pair<const char*, double> titulos[] = {{"Venda", 0},   {"Parcela", 90},    {"NF-e", 170},
                                                      {"Meio de pagamento", 250}, {"Vencimento", 620}};
    for (const auto& [t, x] : titulos)
        cab.addLabel(QString::fromUtf8(t), x, 76).bold();
    // Caption, field and total share x 1040 and right alignment; move all three together.
    cab.addLabel(QStringLiteral("Valor"), 1040, 76).alignRight().bold();
    cab.addHLine(0, 94);

    report::Band& linha = r.detail(q, 16);
    linha.name = QStringLiteral("QRBand6");
    linha.addField(QStringLiteral("NBOLETO"), 0, 0);
    linha.addField(QStringLiteral("NPARCELA"), 90, 0);
    linha.addField(QStringLiteral("NF"), 170, 0);
    linha.addField(QStringLiteral("CDMPG"), 250, 0, 40);
    // Evaluated as the row prints, after beforePrint has stored that row's description.
    linha.addExpression([this] { return meio_; }, 296, 0, 310);
    linha.addField(QStringLiteral("DTVENC"), 620, 0).format(QStringLiteral("dd/mm/yyyy"));
    linha.addField(QStringLiteral("VALOR"), 1040, 0).alignRight();
    // Sums in exact decimals, so ten instalments of 0.10 give exactly 1.00.
    linha.beforePrint = [this, &q](report::Band&, bool&) {
        SomaRel(Total, ExatoRel(q.fieldByName(QStringLiteral("VALOR"))));
        // The description is looked up per row instead of joined, so an instalment whose code has
        // no match is not dropped from the listing.
        meio_ = BuscaCampo(QStringLiteral("DESCRMEIO"), QStringLiteral("CDMPG"), QStringLiteral("MEIOPGTO"),
                           DmQuiroval->DbQuiroval, q.fieldByName(QStringLiteral("CDMPG")).asString());
    };

    report::Band& soma = r.summary(24);
    soma.name = QStringLiteral("Sumario");
    soma.frame.top = true;
    soma.addLabel(QStringLiteral("Total"), 800, 4).bold();
    soma.addExpression([this] { return ValorRel(Total); }, 1040, 4).alignRight().bold();
    // Printing again from the preview starts from zero.
    soma.afterPrint = [this](report::Band&, bool) { Total = ZeroRel(); };
}
