#include "reports/JanelasRelatorios.h"

#include "core/MenuPrincipal.h"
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
#include "reports/Unt_RelPlaGrp.h"
#include "reports/Unt_RelPlanilha.h"
#include "reports/Unt_RelVendasPorCliente.h"
#include "reports/Unt_RelVendasPorFornecedor.h"
#include "reports/Unt_RelVendasPorGrupo.h"
#include "reports/Unt_RelVendasPorProduto2.h"
#include "reports/Unt_RelVendasPorProduto4.h"
#include "reports/Unt_RelVendasPorProduto5.h"
#include "reports/Unt_RelVendasPorProduto6.h"
#include "reports/Unt_Sangria.h"

void RegistraRelatoriosVendasFinancas()
{
    // Each report adds its entry here (RegistraEntradaMenu), sales first, then the financial ones.
    RegistraEntradaMenu(QStringLiteral("RelVendasComProduto"), [](TFrm_principal& principal) {
        AbreRelatorioMenu(Frm_RelVendasPorProduto5, principal,
                          QStringLiteral("Vendas com produtos por nº de venda da empresa: "),
                          QStringLiteral("Vendas por produtos "));
    });
    RegistraEntradaMenu(QStringLiteral("RelVendasPorProduto"), [](TFrm_principal& principal) {
        AbreRelatorioMenu(Frm_RelVendasPorProduto2, principal, QStringLiteral("Vendas por produtos da empresa: "),
                          QStringLiteral("Vendas por produtos "));
    });
    RegistraEntradaMenu(QStringLiteral("RelVendasProdutoAnual"), [](TFrm_principal& principal) {
        AbreRelatorioMenu(Frm_RelVendasPorProduto6, principal, QStringLiteral("Vendas por produtos anual da empresa: "),
                          QStringLiteral("Vendas por produtos "));
    });
    RegistraEntradaMenu(QStringLiteral("RelProdutosDevolvidos"), [](TFrm_principal& principal) {
        AbreRelatorioMenu(Frm_RelDevProduto, principal, QStringLiteral("Produtos devolvidos da empresa: "),
                          QStringLiteral("Produtos devolvidos "), LegendaRelatorio::ComEmpresa, 12);
    });
    RegistraEntradaMenu(QStringLiteral("RelPlanilhaEstoque"), [](TFrm_principal& principal) {
        AbreRelatorioMenu(Frm_RelPlanilha, principal, QStringLiteral("Planilha "), QStringLiteral("Planilha  "),
                          LegendaRelatorio::SoTexto);
    });
    RegistraEntradaMenu(QStringLiteral("RelPlanilhaVendas"), [](TFrm_principal& principal) {
        AbreRelatorioMenu(Frm_RelPlaGrp, principal, QStringLiteral("Planilha de vendas "), QStringLiteral("Planilha de vendas "),
                          LegendaRelatorio::SoTexto);
    });
    RegistraEntradaMenu(QStringLiteral("RelControladosSaidas"), [](TFrm_principal& principal) {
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
        AbreRelatorioMenu(Frm_RelVendasPorCliente, principal, QString(), QString());
    });
    RegistraEntradaMenu(QStringLiteral("RelVendasPorFornecedor"), [](TFrm_principal& principal) {
        AbreRelatorioMenu(Frm_RelVendasPorFornecedor, principal, QString(), QString());
    });
    RegistraEntradaMenu(QStringLiteral("RelVendasPorGrupo"), [](TFrm_principal& principal) {
        AbreRelatorioMenu(Frm_RelVendasPorGrupo, principal, QString(), QString());
    });

    RegistraEntradaMenu(QStringLiteral("RelContasReceber"), [](TFrm_principal& principal) {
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
        AbreRelatorioMenu(Frm_MapaResumo, principal, QStringLiteral("Mapa Resumo"), QString(), LegendaRelatorio::SoTexto);
    });
    RegistraEntradaMenu(QStringLiteral("RelSangria"), [](TFrm_principal& principal) {
        AbreRelatorioMenu(Frm_Sangria, principal, QStringLiteral("Relatórios de sangria de impressora fiscal"),
                          QStringLiteral("Relatório de sangria "), LegendaRelatorio::SoTexto);
    });
    const QString barraPagar = QStringLiteral("Relatório contas a pagar ");
    RegistraEntradaMenu(QStringLiteral("RelContasPagar"), [barraPagar](TFrm_principal& principal) {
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
        AbreRelatorioMenu(Frm_RelDre, principal, QString(), QStringLiteral("Relatório DGR "));
    });
    RegistraEntradaMenu(QStringLiteral("RelFluxoCaixa"), [](TFrm_principal& principal) {
        AbreRelatorioMenu(Frm_RelFluxoCaixa, principal, QStringLiteral("Relatório de fluxo de caixa da empresa: "),
                          QStringLiteral("Fluxo de caixa "));
    });
}
