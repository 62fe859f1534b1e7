/*
 * Ties menu keys to the windows of the sales, sales-order and financial reports.
 * RegistraRelatoriosVendasFinancas hands RegistraEntradaMenu a key and a handler for each entry,
 * and no window is built at that point. When a handler runs, it receives the main window and
 * passes AbreRelatorioMenu the report's global pointer and its texts; that template builds the
 * window, labels it and shows it modally. The store name in a caption is therefore read from
 * ComboEmpresa at launch, not at registration. The last three entries pass a named function
 * instead of going through the template.
 */
#include "reports/JanelasRelatorios.h"

#include "core/MenuPrincipal.h"
#include "reports/Unt_ConsultaOrdemCompra.h"
#include "reports/Unt_GraficoGeral.h"
#include "reports/Unt_MapaResumo.h"
#include "reports/Unt_RelContaCorrente.h"
#include "reports/Unt_RelContasAPagar.h"
#include "reports/Unt_RelContasAPagar1.h"
#include "reports/Unt_RelContasAPagar2.h"
#include "reports/Unt_RelContasAPagar3.h"
#include "reports/Unt_RelContasAReceber.h"
#include "reports/Unt_RelContasAReceber1.h"
#include "reports/Unt_RelCurvaAbc.h"
#include "reports/Unt_RelDevProd.h"
#include "reports/UNT_RelComprasPorProdutoS4.h"
#include "reports/Unt_RelDre.h"
#include "reports/Unt_RelFluxoCaixa.h"
#include "reports/Unt_RelParcVnd.h"
#include "reports/Unt_RelPedidos.h"
#include "reports/Unt_RelPedidos1.h"
#include "reports/Unt_RelPedidosComOc.h"
#include "reports/Unt_RelPedidosTotais.h"
#include "reports/Unt_RelPlaGrp.h"
#include "reports/Unt_RelPlanilha.h"
#include "reports/Unt_RelPrevisaoEProvisaoEncargosSociais.h"
#include "reports/Unt_RelProdPedidos.h"
#include "reports/Unt_RelPRODPEDIDOS8.h"
#include "reports/Unt_RelProdPedidos9.h"
#include "reports/Unt_RelProdutosSemVender.h"
#include "reports/Unt_RelResumo.h"
#include "reports/Unt_RelVendasPorCliente.h"
#include "reports/Unt_RelVendasPorFornecedor.h"
#include "reports/Unt_RelVendasPorGrupo.h"
#include "reports/Unt_RelVendasPorProduto.h"
#include "reports/Unt_RelVendasPorProduto2.h"
#include "reports/Unt_RelVendasPorProduto4.h"
#include "reports/Unt_RelVendasPorProduto5.h"
#include "reports/Unt_RelVendasPorProduto6.h"
#include "reports/Unt_RelVendasPorProduto9.h"
#include "reports/Unt_RelVendasPorProduto13.h"
#include "reports/Unt_relNotasFiscais.h"
#include "reports/Unt_relNotasFiscaisManuais.h"
#include "reports/Unt_Sangria.h"
#include "reports/Unt_TotalPlano.h"

// Has to run before the menu looks any of these keys up. The keys are plain strings, so the
// compiler cannot catch one that differs from what the menu asks for; rename a key only together
// with its menu side. A window opened through AbreRelatorioMenu needs a global pointer and a
// TFrame11 with a Label1, because the template names that label even for entries that pass no bar
// text.
void RegistraRelatoriosVendasFinancas()
{
    // Each report adds its entry here (RegistraEntradaMenu), sales first, then the financial ones.
    RegistraEntradaMenu(QStringLiteral("RelVendasComProduto"), [](TFrm_principal& principal) {
        // The last two arguments are left out, so the caption form is ComEmpresa: with "Loja 1" in
        // the store box the title reads "Vendas com produtos por nº de venda da empresa: Loja 1".
        // The template adds no separator, so the colon and the blank at the end of the text must
        // stay.
        AbreRelatorioMenu(Frm_RelVendasPorProduto5, principal,
                          QStringLiteral("Vendas com produtos por nº de venda da empresa: "),
                          QStringLiteral("Vendas por produtos "));
    });
    RegistraEntradaMenu(QStringLiteral("RelVendasPorProduto"), [](TFrm_principal& principal) {
        // The global goes in by reference and its type picks the window class: the template
        // creates an object of whatever class the pointer has. Putting another global here is
        // enough to open another window, and the compiler will not question it.
        AbreRelatorioMenu(Frm_RelVendasPorProduto2, principal, QStringLiteral("Vendas por produtos da empresa: "),
                          QStringLiteral("Vendas por produtos "));
    });
    RegistraEntradaMenu(QStringLiteral("RelVendasProdutoAnual"), [](TFrm_principal& principal) {
        // The bar text is the same as in the two entries above, so only the caption, with its
        // "anual", tells the user which of the three is open.
        AbreRelatorioMenu(Frm_RelVendasPorProduto6, principal, QStringLiteral("Vendas por produtos anual da empresa: "),
                          QStringLiteral("Vendas por produtos "));
    });
    RegistraEntradaMenu(QStringLiteral("RelProdutosDevolvidos"), [](TFrm_principal& principal) {
        // ComEmpresa is the default but has to be spelled out here, because the font size comes
        // after it in the argument list. 12 is above zero, so the bar label is set to 12 points;
        // entries that leave the size at 0 keep the label's own font.
        AbreRelatorioMenu(Frm_RelDevProduto, principal, QStringLiteral("Produtos devolvidos da empresa: "),
                          QStringLiteral("Produtos devolvidos "), LegendaRelatorio::ComEmpresa, 12);
    });
    RegistraEntradaMenu(QStringLiteral("RelPlanilhaEstoque"), [](TFrm_principal& principal) {
        // SoTexto takes the caption as it stands, so the store chosen in the main window does not
        // appear in this title.
        AbreRelatorioMenu(Frm_RelPlanilha, principal, QStringLiteral("Planilha "), QStringLiteral("Planilha  "),
                          LegendaRelatorio::SoTexto);
    });
    RegistraEntradaMenu(QStringLiteral("RelPlanilhaVendas"), [](TFrm_principal& principal) {
        // SoTexto again: the title is the same whatever store is selected.
        AbreRelatorioMenu(Frm_RelPlaGrp, principal, QStringLiteral("Planilha de vendas "), QStringLiteral("Planilha de vendas "),
                          LegendaRelatorio::SoTexto);
    });
    RegistraEntradaMenu(QStringLiteral("RelControladosSaidas"), [](TFrm_principal& principal) {
        // The caption speaks of product sales in general; that these are the controlled products
        // is told by the bar text alone.
        AbreRelatorioMenu(Frm_RelComprasPorProdutos4, principal, QStringLiteral("Vendas de produtos da empresa: "),
                          QStringLiteral("Vendas por produtos controlados "));
    });
    RegistraEntradaMenu(QStringLiteral("RelCurvaAbcProdutos"), [](TFrm_principal& principal) {
        AbreRelatorioMenu(Frm_RelCurvaAbc, principal, QStringLiteral("Curva Abc da empresa: "), QStringLiteral("Curva ABC  "));
    });
    RegistraEntradaMenu(QStringLiteral("RelPrecoDiferente"), [](TFrm_principal& principal) {
        AbreRelatorioMenu(Frm_RelVendasPorProduto4, principal,
                          QStringLiteral("Produtos vendidos com valor diferente do  cadastro da empresa: "),
                          QStringLiteral("Produtos com dif. preço "));
    });
    RegistraEntradaMenu(QStringLiteral("RelVendasPorCliente"), [](TFrm_principal& principal) {
        // Two empty texts make the template skip both the title and the bar label, so the window
        // shows what it set for itself. The ComEmpresa default has no effect here, since the store
        // name is only appended to a caption that was given.
        AbreRelatorioMenu(Frm_RelVendasPorCliente, principal, QString(), QString());
    });
    RegistraEntradaMenu(QStringLiteral("RelVendasPorFornecedor"), [](TFrm_principal& principal) {
        // Empty texts here and in the group entry below as well, so a new title for either window
        // belongs in the window itself, unless the entry starts to pass one.
        AbreRelatorioMenu(Frm_RelVendasPorFornecedor, principal, QString(), QString());
    });
    RegistraEntradaMenu(QStringLiteral("RelVendasPorGrupo"), [](TFrm_principal& principal) {
        AbreRelatorioMenu(Frm_RelVendasPorGrupo, principal, QString(), QString());
    });
    RegistraEntradaMenu(QStringLiteral("RelOrcamentosComProduto"), [](TFrm_principal& principal) {
        // The text does not say "da empresa", but the form is still ComEmpresa, so the store name
        // follows it: "Orçamentos com produtos : Loja 1". The sales-order entry below works the
        // same way.
        AbreRelatorioMenu(Frm_RelVendasPorProduto9, principal, QStringLiteral("Orçamentos com produtos : "),
                          QStringLiteral("Orçamentos por produtos "));
    });
    RegistraEntradaMenu(QStringLiteral("RelPedidosComProduto"), [](TFrm_principal& principal) {
        AbreRelatorioMenu(Frm_RelVendasPorProduto13, principal, QStringLiteral("Pedidos com produtos : "),
                          QStringLiteral("Pedidos com produtos "));
    });
    RegistraEntradaMenu(QStringLiteral("RelProdutosSemVender"), [](TFrm_principal& principal) {
        // This entry and RelProdutosDevolvidos are the two in this list that set the bar's font
        // size.
        AbreRelatorioMenu(Frm_RelProdutosSemVender, principal,
                          QStringLiteral("Produtos sem vender à mais de X dias da empresa: "),
                          QStringLiteral("Produtos sem vender "), LegendaRelatorio::ComEmpresa, 12);
    });
    RegistraEntradaMenu(QStringLiteral("RelNotasFiscaisFormulario"), [](TFrm_principal& principal) {
        // An empty caption with a bar text: the window keeps its title and only the label is
        // replaced. The template tests the two texts separately, so either one can be left out
        // alone.
        AbreRelatorioMenu(Frm_RelNotasFiscais, principal, QString(), QStringLiteral("Notas fiscais "));
    });
    RegistraEntradaMenu(QStringLiteral("RelNotasFiscaisManuais"), [](TFrm_principal& principal) {
        AbreRelatorioMenu(Frm_RelNotasFiscaisManuais, principal, QString(), QStringLiteral("Notas fiscais manuais"));
    });
    RegistraEntradaMenu(QStringLiteral("RelParcelasVenda"), [](TFrm_principal& principal) {
        AbreRelatorioMenu(Frm_RelParcVnd, principal, QStringLiteral("Parcelas de faturamento de venda da empresa: "),
                          QStringLiteral("Parcelas de faturamento de venda "));
    });

    // The sales-order reports keep their own captions.
    RegistraEntradaMenu(QStringLiteral("RelPedidosVenda"), [](TFrm_principal& principal) {
        // From this entry to RelProdutosComprar the caption is empty and only the bar text is
        // given, so ComboEmpresa is not read for any of them.
        AbreRelatorioMenu(Frm_RelPedidos, principal, QString(), QStringLiteral("Pedidos de venda "));
    });
    RegistraEntradaMenu(QStringLiteral("RelPedidosComSaldo"), [](TFrm_principal& principal) {
        // The bar text equals that of RelPedidosVenda. What separates the two entries is the key
        // and the global, whose names differ by the final 1, so a slip here would still compile
        // and open the other report.
        AbreRelatorioMenu(Frm_RelPedidos1, principal, QString(), QStringLiteral("Pedidos de venda "));
    });
    RegistraEntradaMenu(QStringLiteral("RelPedidosTotais"), [](TFrm_principal& principal) {
        AbreRelatorioMenu(Frm_RelPedidosTotais, principal, QString(), QStringLiteral("Pedidos de venda <Totais> "));
    });
    RegistraEntradaMenu(QStringLiteral("RelPedidosComOC"), [](TFrm_principal& principal) {
        AbreRelatorioMenu(Frm_RelPedidosComOC, principal, QString(), QStringLiteral("Pedidos de venda com OC "));
    });
    RegistraEntradaMenu(QStringLiteral("RelProdutosAtendidos"), [](TFrm_principal& principal) {
        // This entry and the next two write one and the same bar text over three different
        // windows, so the bar does not tell the user which of them is open.
        AbreRelatorioMenu(Frm_RelProdpedidos8, principal, QString(), QStringLiteral("Produtos em pedidos de venda "));
    });
    RegistraEntradaMenu(QStringLiteral("RelProdutosPedidosVenda"), [](TFrm_principal& principal) {
        AbreRelatorioMenu(Frm_RelProdPedidos, principal, QString(), QStringLiteral("Produtos em pedidos de venda "));
    });
    RegistraEntradaMenu(QStringLiteral("RelProdutosComprar"), [](TFrm_principal& principal) {
        AbreRelatorioMenu(Frm_RelProdPedidos9, principal, QString(), QStringLiteral("Produtos em pedidos de venda "));
    });

    RegistraEntradaMenu(QStringLiteral("RelContasReceber"), [](TFrm_principal& principal) {
        // Receivables have two windows: this one puts the selected store in its title, while the
        // next one passes SoTexto and leaves it out.
        AbreRelatorioMenu(Frm_RelContasAReceber, principal, QStringLiteral("Relatório de contas a receber da empresa: "),
                          QStringLiteral("Relatório contas a receber "));
    });
    RegistraEntradaMenu(QStringLiteral("RelContasReceberTodas"), [](TFrm_principal& principal) {
        AbreRelatorioMenu(Frm_RelContasAReceber1, principal, QStringLiteral("Relatório de contas a receber: "),
                          QStringLiteral("Relatório contas a receber "), LegendaRelatorio::SoTexto);
    });
    RegistraEntradaMenu(QStringLiteral("RelContasCorrentes"), [](TFrm_principal& principal) {
        AbreRelatorioMenu(Frm_RelContaCorrente, principal, QStringLiteral("Relatórios de contas correntes da empresa: "),
                          QStringLiteral("Relatório de contas correntes "));
    });
    RegistraEntradaMenu(QStringLiteral("MapaResumo"), [](TFrm_principal& principal) {
        // The empty bar text leaves Label1 as the window built it, but it still has to be passed
        // because the caption form comes after it. With SoTexto the title is "Mapa Resumo" and
        // nothing more.
        AbreRelatorioMenu(Frm_MapaResumo, principal, QStringLiteral("Mapa Resumo"), QString(), LegendaRelatorio::SoTexto);
    });
    RegistraEntradaMenu(QStringLiteral("RelSangria"), [](TFrm_principal& principal) {
        AbreRelatorioMenu(Frm_Sangria, principal, QStringLiteral("Relatórios de sangria de impressora fiscal"),
                          QStringLiteral("Relatório de sangria "), LegendaRelatorio::SoTexto);
    });
    // One bar text serves the four payables entries. Each handler keeps its own copy through
    // [barraPagar]; a capture by reference would refer to a local that is gone once this function
    // returns, while the handlers run later. QString shares its data between copies, so the four
    // captures cost little.
    const QString barraPagar = QStringLiteral("Relatório contas a pagar ");
    RegistraEntradaMenu(QStringLiteral("RelContasPagar"), [barraPagar](TFrm_principal& principal) {
        // Of the four payables windows, this is the one whose title carries the store name; the
        // other three pass SoTexto.
        AbreRelatorioMenu(Frm_RelContasAPagar, principal, QStringLiteral("Relatório de contas a pagar da empresa: "), barraPagar);
    });
    RegistraEntradaMenu(QStringLiteral("RelContasPagarTodas"), [barraPagar](TFrm_principal& principal) {
        AbreRelatorioMenu(Frm_RelContasAPagar1, principal, QStringLiteral("Relatório de contas a pagar de todas as empresas "),
                          barraPagar, LegendaRelatorio::SoTexto);
    });
    RegistraEntradaMenu(QStringLiteral("RelContasPagarTxtTodas"), [barraPagar](TFrm_principal& principal) {
        AbreRelatorioMenu(Frm_RelContasAPagar2, principal, QStringLiteral("Relatório de contas a pagar <Txt> "), barraPagar,
                          LegendaRelatorio::SoTexto);
    });
    RegistraEntradaMenu(QStringLiteral("RelContasPagarTxtEmpresa"), [barraPagar](TFrm_principal& principal) {
        AbreRelatorioMenu(Frm_RelContasAPagar3, principal, QStringLiteral("Relatório de contas a pagar uma empresa <Txt> "),
                          barraPagar, LegendaRelatorio::SoTexto);
    });
    // The results statement keeps its own caption.
    RegistraEntradaMenu(QStringLiteral("RelDgr"), [](TFrm_principal& principal) {
        // The key and the bar text say DGR while the global says Dre. Both names lead to this one
        // window, so search for both when tracing it.
        AbreRelatorioMenu(Frm_RelDre, principal, QString(), QStringLiteral("Relatório DGR "));
    });
    RegistraEntradaMenu(QStringLiteral("RelFluxoCaixa"), [](TFrm_principal& principal) {
        AbreRelatorioMenu(Frm_RelFluxoCaixa, principal, QStringLiteral("Relatório de fluxo de caixa da empresa: "),
                          QStringLiteral("Fluxo de caixa "));
    });
    // The daily summary and the charges forecast keep their own captions; the summary's date is
    // today's when it opens.
    RegistraEntradaMenu(QStringLiteral("RelResumoFinanceiro"), [](TFrm_principal& principal) {
        AbreRelatorioMenu(Frm_RelResumo, principal, QString(), QStringLiteral("Resumo financeiro diário "));
    });
    RegistraEntradaMenu(QStringLiteral("RelEncargosSociais"), [](TFrm_principal& principal) {
        AbreRelatorioMenu(Frm_RelPrevisaoEProvisaoEncargosSociais, principal, QString(),
                          QStringLiteral("Relatório de previsão e provisão de encargos sociais"));
    });
    RegistraEntradaMenu(QStringLiteral("RelTotaisPlanoContas"), [](TFrm_principal& principal) {
        AbreRelatorioMenu(Frm_Totalplano, principal, QStringLiteral("Relatório de totais por plano de contas da empresa: "),
                          QStringLiteral("Totais por plano de contas "));
    });
    // The windows the main window opened only by commands of its own, at the end of their branches.
    RegistraEntradaMenu(QStringLiteral("RelVendasPorProdutoCusto"), VendasporProdutos1Click);
    // Passed by name, without a lambda, so the function must accept the main window as its
    // argument just as the handlers above do. The entry supplies only the key: title, bar and
    // manner of opening are up to the function, and AbreRelatorioMenu has no part in it.
    RegistraEntradaMenu(QStringLiteral("ConsultaOrdemCompra"), CosultaOC1Click);
    RegistraEntradaMenu(QStringLiteral("GraficoMensal"), GrficoCustosReceitas1Click);
}
