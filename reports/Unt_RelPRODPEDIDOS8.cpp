/*
 * Drops at print time, row by row, the order items whose product and colour have no positive stock
 * in the current store. The constructor builds the filter controls and then the layout, once; a
 * click on the list button composes a fresh query and runs it through that same layout. The detail
 * band's hook then reads the current row of QrRelatorio, fills three labels and decides whether
 * the row prints.
 */
#include "reports/Unt_RelPRODPEDIDOS8.h"

#include "core/DTMQUIROVAL.h"
#include "core/MAIN.h"
#include "core/TelaPar.h"
#include "core/UntFrameRelatorios.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/BrLocale.h"
#include "reports/BandasRelatoriosEstoque.h"

#include <QLabel>

TFrm_RelProdpedidos8* Frm_RelProdpedidos8 = nullptr;

TFrm_RelProdpedidos8::TFrm_RelProdpedidos8(QWidget* parent) : TFiltroPedidosVenda(Opcoes{}, parent)
{
    setObjectName(QStringLiteral("Frm_RelProdpedidos8"));
    setWindowTitle(QStringLiteral("Pedidos que podem ser atendidos"));
    TFrame11->Label1->setText(QStringLiteral("Produtos em pedidos de venda "));
    RgOrdem = NovaOrdem(8, 146, true);
    RgEmpresa = NovaTodasEmpresas("RgEmpresa", 420, 146);
    EmColunas(RgEmpresa, 2, 120);
    RgEmpresa->resize(120, 44);
    FechaAoSair({DmQuiroval->Qr_ClientesConsultas, DmQuiroval->Qr_Func});
    MontaRelatorio();
}

TFrm_RelProdpedidos8::~TFrm_RelProdpedidos8()
{
    // The global is cleared only if it points at this instance, so destroying another instance
    // leaves it intact.
    if (Frm_RelProdpedidos8 == this)
        Frm_RelProdpedidos8 = nullptr;
}

void TFrm_RelProdpedidos8::TFrame11TbListarClick()
{
    if (!CodigosNumericosLegiveis())
        return;
    Aguarde aguarde(LblAviso);
    // The period is taken on the order date.
    ConsultaRel c = ConsultaItens(QStringLiteral("CABPEDVENDAS.DTPEDIDO"));
    c.Loja(QStringLiteral("CABPEDVENDAS.CDLOJA"), TodasEmpresas(RgEmpresa));
    // Only what is still open on pending orders.
    SoComSaldo(c);
    c.Igual(QStringLiteral("CABPEDVENDAS.SITUACAO"), QStringLiteral("SITUACAO"), QStringLiteral("P"));
    CondicoesCodigos(c);
    CondicaoRepresentante(c);
    // If the user's client restriction cannot be read, nothing is listed.
    if (!c.ClientesVisiveis())
        return;
    // The order by goes last, since SQL accepts no condition after it; a new filter belongs above
    // this line.
    c.sql += OrdemPedidos(RgOrdem);
    // Without a main form both quantities get an empty format.
    const QString quantidade = Frm_principal ? Frm_principal->FormatoDecimais : QString();
    QrRelatorio->setDisplayFormat(QStringLiteral("QTPEDIDA"), quantidade);
    QrRelatorio->setDisplayFormat(QStringLiteral("QTATEND"), quantidade);
    LblPedidos->setText(QStringLiteral("Pedidos que podem ser atendidos"));
    ListaRelatorio(*QrRelatorio, c, QuickRep1, QrLblEmpresa, QrLblParametros);
}

// Each row is compared with the full stock: with 5 in stock, two orders still open for 4 each both
// print.
void TFrm_RelProdpedidos8::QRBand2BeforePrint(report::Band&, bool& imprime)
{
    lblsaldo->setText(br::numberPrecision(ItemPedidoRel::DaLinha(*QrRelatorio).Saldo(), 14, 0));
    // Every other store's order is judged against the current store's stock.
    const EstoquePedidoRel estoque = EstoqueDaLojaRel(QrRelatorio->fieldByName(QStringLiteral("CDMRC")).asString(),
                                                      QrRelatorio->fieldByName(QStringLiteral("COR")).asString());
    lblest->setText(InteiroRel(estoque.saldo));
    lblped->setText(InteiroRel(estoque.pedidoCompra));
    // The query has already returned the row, so a listing can have rows and still print no detail
    // line.
    imprime = estoque.saldo > 0;
}

// The numbers are x positions shared by captions and fields: moving a column means changing it in
// both places.
void TFrm_RelProdpedidos8::MontaRelatorio()
{
    report::Report& r = QuickRep1;
    r.documentTitle = QStringLiteral("Pedidos que podem ser atendidos");
    CabecalhoPedidos({{0, "Ref."},
                      {80, "Embalagem"},
                      {330, "Cliente"},
                      {380, "Ped. nº"},
                      {430, "Qtde", "Ped", 50},
                      {482, "Qtde ", "Atend.", 50},
                      {534, "Saldo", nullptr, 50},
                      {586, "Estoque", nullptr, 60},
                      {648, "Ped.C.", nullptr, 60}});
    report::Band& linha = r.detail(*QrRelatorio, 16);
    linha.name = QStringLiteral("QRBand2");
    linha.addField(QStringLiteral("CDMRC"), 0, 0, 78);
    linha.addField(QStringLiteral("COR"), 80, 0, 58);
    linha.addField(QStringLiteral("DESCRMERC"), 140, 0, 186);
    linha.addField(QStringLiteral("CDCLIE"), 330, 0, 46);
    linha.addField(QStringLiteral("NPEDIDO"), 380, 0, 48);
    linha.addField(QStringLiteral("QTPEDIDA"), 430, 0, 50).alignRight();
    linha.addField(QStringLiteral("QTATEND"), 482, 0, 50).alignRight();
    // The three computed labels start blank; their addresses are kept for QRBand2BeforePrint to
    // write to.
    lblsaldo = &linha.addLabel(QString(), 534, 0, 50);
    lblsaldo->alignRight().named(QStringLiteral("lblsaldo"));
    lblest = &linha.addLabel(QString(), 586, 0, 60);
    lblest->alignRight().named(QStringLiteral("lblest"));
    lblped = &linha.addLabel(QString(), 648, 0, 60);
    lblped->alignRight().named(QStringLiteral("lblped"));
    // Without this link the labels would stay blank and rows without stock would print.
    linha.beforePrint = [this](report::Band& b, bool& imprime) { QRBand2BeforePrint(b, imprime); };
}
