/*
 * Lists sales-order items grouped by client and order, in one of two variants fixed at
 * construction through comAntes_. The constructor adds its radio groups to the inherited filter
 * window and builds the bands; the list button then assembles the query, sets the quantity format
 * and runs the listing. While printing, the line band adds each item to running totals that the
 * footers write out. Those totals are state shared between the bands, so each has to be written
 * before it is cleared.
 */
#include "reports/ItensPedidosVenda.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/TelaPar.h"
#include "db/Query.h"
#include "db/BrLocale.h"
#include "reports/RegrasRelatoriosEstoque.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

TItensPedidosVenda::TItensPedidosVenda(bool comAntes, QWidget* parent)
    : TFiltroPedidosVenda(Opcoes{}, parent), comAntes_(comAntes)
{
    NovaSituacao(8, 146, 400);
    if (!comAntes)
        RgPedidos->setItemIndex(3);
    RgOrdem = NovaOrdem(8, 194, comAntes);
    RgEmpresa = NovaTodasEmpresas("RgEmpresa", 420, 146);
    EmColunas(RgEmpresa, 2, 120);
    RgEmpresa->resize(120, 44);
    FechaAoSair({DmQuiroval->Qr_ClientesConsultas, DmQuiroval->Qr_Func});
    // Comes after comAntes_ is set, since band heights, columns and the set of total labels depend
    // on it.
    MontaRelatorio();
}

TItensPedidosVenda::~TItensPedidosVenda() = default;

void TItensPedidosVenda::TFrame11TbListarClick()
{
    if (!CodigosNumericosLegiveis())
        return;
    // Needs a name so that it lives until the function ends, early return included; an unnamed
    // temporary would be destroyed at once.
    Aguarde aguarde(LblAviso);
    if (comAntes_)
        TotalPedido = TotalPedidoAntes = TotalGeral = TotalGeralAntes = ZeroRel();
    ConsultaRel c = ConsultaItens(QStringLiteral("CABPEDVENDAS.DTPEDIDO"));
    // The report of balances lists only what is still open, whatever the situation.
    if (!comAntes_)
        SoComSaldo(c);
    c.Loja(QStringLiteral("CABPEDVENDAS.CDLOJA"), TodasEmpresas(RgEmpresa));
    CondicaoSituacao(c, comAntes_);
    CondicoesCodigos(c);
    CondicaoRepresentante(c);
    if (!c.ClientesVisiveis())
        return;
    // The ordering must be the last piece of the SQL, after every condition has been appended.
    c.sql += OrdemPedidos(RgOrdem);
    // The full report takes the main window's decimals, or an empty format when there is no main
    // window; the balances report always uses two decimals.
    const QString quantidade = comAntes_ ? (Frm_principal ? Frm_principal->FormatoDecimais : QString())
                                         : QStringLiteral(",0.00");
    // Kept in a member because QRBand2BeforePrint needs it later, for each line; an empty format
    // makes the balance fall back to two decimals there.
    formatoQuantidade_ = quantidade;
    QrRelatorio->setDisplayFormat(QStringLiteral("QTPEDIDA"), quantidade);
    QrRelatorio->setDisplayFormat(QStringLiteral("QTATEND"), quantidade);
    ListaItens(c);
}

void TItensPedidosVenda::QRBand2BeforePrint(report::Band&, bool&)
{
    // Each line feeds every level at once, so no footer adds anything up. Lines of 30.00 and 12.50
    // bring TotalPedido to 42.50; the order footer then clears it, while TotalCliente and
    // TotalGeral carry the amount on to the client's next order. The "antes" value has no client
    // total, so it goes to the order and grand totals alone.
    const ItemPedidoRel item = ItemPedidoRel::DaLinha(*QrRelatorio);
    const Decimal atual = item.ValorAtual();
    LblTotal->setText(ValorPedidoRel(atual));
    SomaRel(TotalPedido, atual);
    SomaRel(TotalCliente, atual);
    SomaRel(TotalGeral, atual);
    if (comAntes_) {
        const Decimal antes = item.ValorAntes();
        SomaRel(TotalPedidoAntes, antes);
        SomaRel(TotalGeralAntes, antes);
    }
    // A balance in the decimals of the quantities it is the difference of, never rounded away from them.
    lblsaldo->setText(formatoQuantidade_.isEmpty() ? br::numberPrecision(item.Saldo(), 14, 2)
                                                   : br::formatFloat(formatoQuantidade_, item.Saldo()));
}

void TItensPedidosVenda::FooterProdutoBeforePrint(report::Band&, bool&)
{
    LblTotalProduto->setText(ValorPedidoRel(TotalPedido));
    // MontaRelatorio creates this label only for the full report, so the null test tells the
    // variants apart; QRBand5BeforePrint relies on the same rule.
    if (LblTotalAntes)
        LblTotalAntes->setText(ValorPedidoRel(TotalPedidoAntes));
}

void TItensPedidosVenda::QRBand5BeforePrint(report::Band&, bool&)
{
    LblTotalGeral->setText(ValorPedidoRel(TotalGeral));
    if (LblTotalgeralantes)
        LblTotalgeralantes->setText(ValorPedidoRel(TotalGeralAntes));
}

void TItensPedidosVenda::MontaRelatorio()
{
    Query& q = *QrRelatorio;
    report::Report& r = QuickRep1;
    // The figures' columns as wide as a unit price over a hundred thousand and an order line over
    // a billion need, their titles whole; the description gives up the room.
    CabecalhoPedidos({{0, "Produto"},
                      {262, "Data", "Pedido"},
                      {316, "Data", "Entrega"},
                      {372, "Qtde", "Pedida", 52},
                      {426, "Qtde", "Atendida", 52},
                      {480, "Saldo", nullptr, 52},
                      {534, "Valor", "Unitário", 58},
                      {594, "Desconto", "Unitário", 52},
                      {kXTotal, "Valor", "Total", kLarguraTotal}});

    // Created before the order group, which makes it the outer one.
    report::Group& cliente = GrupoCliente(true);

    report::Group& pedido = r.addGroup(QStringLiteral("NPEDIDO"));
    pedido.name = QStringLiteral("QRGroup1");
    report::Band& cabPedido = pedido.header(20);
    cabPedido.name = QStringLiteral("QRGroup1");
    cabPedido.addField(QStringLiteral("SITUACAO1"), 0, 2, 14);
    cabPedido.addLabel(QStringLiteral("Pedido nº"), 20, 2).bold();
    cabPedido.addField(QStringLiteral("NPEDIDO"), 76, 2, 60);
    // Sits under the "Data Pedido" heading. It can share its horizontal room with the description
    // because that prints in the line band, not in this header.
    cabPedido.addField(QStringLiteral("DTPEDIDO"), 262, 2, 56).format(QStringLiteral("dd/mm/yyyy"));
    cabPedido.addField(QStringLiteral("OBSS1"), 400, 2, 200);
    cabPedido.addHLine(0, 18);

    report::Band& linha = r.detail(q, 16);
    linha.name = QStringLiteral("QRBand2");
    linha.addField(QStringLiteral("CDMRC"), 0, 0, 78);
    if (comAntes_)
        linha.addField(QStringLiteral("COR"), 80, 0, 50);
    // In both variants the description ends at 312, just short of the delivery date at 316: 132 +
    // 180 beside the colour, 80 + 232 without it.
    linha.addField(QStringLiteral("DESCRMERC"), comAntes_ ? 132 : 80, 0, comAntes_ ? 180 : 232);
    linha.addField(QStringLiteral("DTENTREGA"), 316, 0, 54).format(QStringLiteral("dd/mm/yyyy"));
    linha.addField(QStringLiteral("QTPEDIDA"), 372, 0, 52).alignRight();
    linha.addField(QStringLiteral("QTATEND"), 426, 0, 52).alignRight();
    lblsaldo = &linha.addLabel(QString(), 480, 0, 52);
    lblsaldo->alignRight().named(QStringLiteral("lblsaldo"));
    linha.addField(QStringLiteral("PRUNIT"), 534, 0, 58).format(QStringLiteral(",0.00")).alignRight();
    linha.addField(QStringLiteral("DESCONTO"), 594, 0, 52).format(QStringLiteral(",0.00")).alignRight();
    LblTotal = &linha.addLabel(QString(), kXTotal, 0, kLarguraTotal);
    LblTotal->alignRight().named(QStringLiteral("LblTotal"));
    linha.beforePrint = [this](report::Band& b, bool& imprime) { QRBand2BeforePrint(b, imprime); };

    // Two total lines, at 2 and 18, need the height of 36; a single one fits in 20.
    report::Band& rodPedido = pedido.footer(comAntes_ ? 36 : 20);
    rodPedido.name = QStringLiteral("FooterProduto");
    rodPedido.frame = {.top = true, .bottom = true, .left = true, .right = true};
    if (comAntes_) {
        // "antes": the order as placed, before what was served; the lines add up to the ATUAL one.
        LblTotalAntes = &TotalNaFaixa(rodPedido, QStringLiteral("Total pedido antes (R$)"), 480, kXTotal, 2, kLarguraTotal,
                                      QStringLiteral("LblTotalAntes"));
        LblTotalProduto = &TotalNaFaixa(rodPedido, QStringLiteral("Total pedido ATUAL (R$)"), 480, kXTotal, 18, kLarguraTotal,
                                        QStringLiteral("LblTotalProduto"));
    } else {
        LblTotalProduto = &TotalNaFaixa(rodPedido, QStringLiteral("Total pedido (R$)"), 480, kXTotal, 2, kLarguraTotal,
                                        QStringLiteral("LblTotalProduto"));
    }
    rodPedido.beforePrint = [this](report::Band& b, bool& imprime) { FooterProdutoBeforePrint(b, imprime); };
    // Printed, the order's totals start again from zero.
    rodPedido.afterPrint = [this](report::Band&, bool) { TotalPedido = TotalPedidoAntes = ZeroRel(); };

    // TotalCliente is handed over together with the band; the code of this class only adds to it
    // and does not clear it.
    LblTotalCliente = &RodapeTotalCliente(cliente, 480, kXTotal, 2, kLarguraTotal, TotalCliente);

    report::Band& soma = r.summary(comAntes_ ? 40 : 24);
    soma.name = QStringLiteral("QRBand5");
    soma.addHLine(0, 2);
    if (comAntes_) {
        LblTotalgeralantes = &TotalNaFaixa(soma, QStringLiteral("Total geral antes (R$)"), 480, kXTotal, 6, kLarguraTotal,
                                           QStringLiteral("LblTotalgeralantes"));
        LblTotalgeralantes->bold();
    }
    LblTotalGeral = &TotalNaFaixa(soma, QStringLiteral("Total geral (R$)"), 480, kXTotal, comAntes_ ? 22 : 6, kLarguraTotal,
                                  QStringLiteral("LblTotalGeral"));
    LblTotalGeral->bold();
    soma.beforePrint = [this](report::Band& b, bool& imprime) { QRBand5BeforePrint(b, imprime); };
    // Cleared after printing so that listing again from the same window does not add to the
    // previous run's totals.
    soma.afterPrint = [this](report::Band&, bool) { TotalGeral = TotalGeralAntes = ZeroRel(); };
}
