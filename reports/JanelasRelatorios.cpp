#include "reports/JanelasRelatorios.h"

#include "core/MenuPrincipal.h"
#include "reports/Unt_RelCurvaAbc.h"
#include "reports/Unt_RelVendasPorCliente.h"
#include "reports/Unt_RelVendasPorFornecedor.h"
#include "reports/Unt_RelVendasPorGrupo.h"
#include "reports/Unt_RelVendasPorProduto2.h"
#include "reports/Unt_RelVendasPorProduto4.h"
#include "reports/Unt_RelVendasPorProduto5.h"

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
}
