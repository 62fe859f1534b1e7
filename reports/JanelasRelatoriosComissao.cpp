/*
 * Registers three report windows under their menu keys. Each handler ignores the main window it
 * receives and calls AbreRelatorioComissao, which creates the window, titles it and shows it
 * modally, so these titles do not depend on the selected store.
 */
#include "reports/JanelasRelatoriosComissao.h"

#include "core/MAIN.h"
#include "core/MenuPrincipal.h"
#include "core/UntFrameRelatorios.h"
#include "platform/Dialogs.h"
#include "reports/Unt_RelComissaoVendedor.h"
#include "reports/Unt_RelRepresentanteAnual.h"
#include "reports/unt_relComissaoProdutos.h"

namespace {

// Created into its global with its caption, shown modally; it frees itself on closing.
template <class Janela>
void AbreRelatorioComissao(Janela*& global, const QString& legenda)
{
    global = new Janela;
    // Set without a test, so an empty text would replace the window's own title; the three entries
    // each pass one.
    global->setWindowTitle(legenda);
    ui::modal(global);
}

} // namespace

void RegistraRelatoriosComissao()
{
    RegistraEntradaMenu(QStringLiteral("RelComissaoPagamento"), [](TFrm_principal&) {
        AbreRelatorioComissao(Frm_RelComissaoVendedor, QStringLiteral("Comissão de representante"));
    });
    RegistraEntradaMenu(QStringLiteral("RelComissaoProdutos"), [](TFrm_principal&) {
        AbreRelatorioComissao(Frm_RelComissaoProdutos, QStringLiteral("Comissão por produtos"));
    });
    RegistraEntradaMenu(QStringLiteral("RelVendasAnoRepresentante"), [](TFrm_principal&) {
        AbreRelatorioComissao(Frm_RelRepresentanteAnual, QStringLiteral("Vendas por representante -  anual"));
    });
}
