/*
 * Ties menu entries to the billing report windows they open. RegistraRelatoriosFaturamento only
 * registers callbacks; a window is created when its entry is run, by AbreRelatorioFaturamento,
 * which sets its titles and shows it modally. The window class is deduced from the global pointer
 * passed in, so that pointer alone decides which report opens.
 */
#include "reports/JanelasFaturamento.h"

#include "core/MAIN.h"
#include "core/MenuPrincipal.h"
#include "core/UntFrameRelatorios.h"
#include "platform/Dialogs.h"
#include "reports/Unt_Rel1BoletoVendas.h"
#include "reports/Unt_Rel8BoletoVendas.h"
#include "reports/Unt_RelBoletoDev.h"
#include "reports/Unt_RelBoletoOut.h"
#include "reports/Unt_RelBoletoVendas.h"
#include "reports/Unt_RelBoletoVendas2.h"
#include "reports/Unt_RelBoletoVendas3.h"
#include "reports/Unt_RelBoletoVendas5.h"
#include "reports/Unt_RelBoletoVendas6.h"
#include "reports/Unt_RelBoletoVendas7.h"
#include "reports/Unt_RelBoletoVendas8.h"

#include <QComboBox>
#include <QFont>
#include <QLabel>

namespace {

// The menu's launch of a billing window: created into its global, its caption (`empresa` and the
// store box's text), the bar title in 12 points, shown modally; it frees itself on closing.
template <class Janela>
void AbreRelatorioFaturamento(Janela*& global, TFrm_principal& principal, const QString& empresa, const QString& barra)
{
    // The global is assigned only after the constructor has finished, so code running inside that
    // constructor still sees the earlier value. Nothing here touches the window after ui::modal,
    // because by then it may have freed itself.
    global = new Janela;
    // With "Loja 1" in the store box, a typical caption reads "Vendas da empresa: Loja 1". The box
    // is read once, at opening.
    global->setWindowTitle(empresa + principal.ComboEmpresa->currentText());
    // Works on a copy of the label's own font, so family and weight stay as they were.
    QFont fonte = global->TFrame11->Label1->font();
    fonte.setPointSize(12);
    global->TFrame11->Label1->setFont(fonte);
    global->TFrame11->Label1->setText(barra);
    ui::modal(global);
}

} // namespace

void RegistraRelatoriosFaturamento()
{
    // RelFaturamentoInstalador and RelFaturamentoRepresentanteClientes use this same caption and
    // bar text, so swapping their globals would open the wrong report under a title that still
    // looks right.
    RegistraEntradaMenu(QStringLiteral("RelFaturamentoRepresentante"), [](TFrm_principal& principal) {
        AbreRelatorioFaturamento(Frm_RelBoletoVendas, principal, QStringLiteral("Vendas da empresa: "), QStringLiteral("Vendas "));
    });
    // The caption is the same for the 70 and 80 entries; the percentage shows in the bar text
    // alone, so global and bar text must change together.
    RegistraEntradaMenu(QStringLiteral("RelFechamentoDiario70"), [](TFrm_principal& principal) {
        AbreRelatorioFaturamento(Frm_RelBoletoVendas2, principal, QStringLiteral("Vendas da empresa: "), QStringLiteral("Vendas 70% "));
    });
    RegistraEntradaMenu(QStringLiteral("RelFechamentoDiario80"), [](TFrm_principal& principal) {
        AbreRelatorioFaturamento(Frm_RelBoletoVendas3, principal, QStringLiteral("Vendas da empresa: "), QStringLiteral("Vendas 80% "));
    });
    RegistraEntradaMenu(QStringLiteral("RelFaturamentoInstalador"), [](TFrm_principal& principal) {
        AbreRelatorioFaturamento(Frm_Rel1BoletoVendas, principal, QStringLiteral("Vendas da empresa: "), QStringLiteral("Vendas "));
    });
    RegistraEntradaMenu(QStringLiteral("RelFaturamentoEstado"), [](TFrm_principal& principal) {
        AbreRelatorioFaturamento(Frm_Rel8BoletoVendas, principal, QStringLiteral("Vendas da empresa por estado: "),
                                 QStringLiteral("Vendas "));
    });
    RegistraEntradaMenu(QStringLiteral("RelFaturamentoDiario"), [](TFrm_principal& principal) {
        AbreRelatorioFaturamento(Frm_RelBoletoVendas6, principal, QStringLiteral("Faturamento diário da empresa: "),
                                 QStringLiteral("Faturamento diário    "));
    });
    RegistraEntradaMenu(QStringLiteral("RelFaturamentoOrcamentos"), [](TFrm_principal& principal) {
        AbreRelatorioFaturamento(Frm_RelBoletoVendas7, principal, QStringLiteral("Orçamentos da empresa: "),
                                 QStringLiteral("Orçamentos "));
    });
    RegistraEntradaMenu(QStringLiteral("RelDevolucaoRepresentante"), [](TFrm_principal& principal) {
        AbreRelatorioFaturamento(Frm_RelBoletoDev, principal, QStringLiteral("Devoluções da empresa: "),
                                 QStringLiteral("Devoluções "));
    });
    RegistraEntradaMenu(QStringLiteral("RelOutrasMovimentacoes"), [](TFrm_principal& principal) {
        AbreRelatorioFaturamento(Frm_RelBoletoOut, principal, QStringLiteral("Outras movimentações da empresa: "),
                                 QStringLiteral("Outras movimentações"));
    });
    RegistraEntradaMenu(QStringLiteral("RelFaturamentoRepresentanteClientes"), [](TFrm_principal& principal) {
        AbreRelatorioFaturamento(Frm_RelBoletoVendas5, principal, QStringLiteral("Vendas da empresa: "), QStringLiteral("Vendas "));
    });
    // Only the caption sets this entry's titles apart, as the bar text "Vendas " is shared with
    // several others.
    RegistraEntradaMenu(QStringLiteral("RelFaturamentoGerente"), [](TFrm_principal& principal) {
        AbreRelatorioFaturamento(Frm_RelBoletoVendas8, principal, QStringLiteral("Faturamento do gerente da empresa: "),
                                 QStringLiteral("Vendas "));
    });
}
