/*
 * Puts the receivables, payables, current-account and other financial reports under their menu
 * keys. RegistraRelatoriosFinanceiros registers handlers only; each one, when called with the main
 * window, goes through AbreRelatorioFinanceiro, which creates the window, always sets its title,
 * sets the bar label if there is a text for it, and shows the window modally. The selected store
 * is read at that moment, and only for entries that ask for it.
 */
#include "reports/JanelasRelatoriosFinanceiros.h"

#include "core/MAIN.h"
#include "core/MenuPrincipal.h"
#include "core/UntFrameRelatorios.h"
#include "platform/Dialogs.h"
#include "reports/Unt_MapaResumo.h"
#include "reports/Unt_RelContaCorrente.h"
#include "reports/Unt_RelContasAPagar.h"
#include "reports/Unt_RelContasAPagar1.h"
#include "reports/Unt_RelContasAPagar2.h"
#include "reports/Unt_RelContasAPagar3.h"
#include "reports/Unt_RelContasAReceber.h"
#include "reports/Unt_RelContasAReceber1.h"
#include "reports/Unt_Sangria.h"

#include <QComboBox>
#include <QLabel>

namespace {

// The menu's launch of a financial report: created into its global, its caption (with the store
// box's text when asked) and its bar's label, shown modally; it frees itself on closing.
template <class Janela>
void AbreRelatorioFinanceiro(Janela*& global, TFrm_principal& principal, const QString& titulo, bool comEmpresa,
                             const QString& barra)
{
    global = new Janela;
    // The title is set on both paths, so an empty titulo would replace the window's own title.
    // With comEmpresa true and "Loja 1" selected, "Relatório de contas a pagar da empresa: " gains
    // "Loja 1" at its end; with false the text is used unchanged and the store box is not read.
    global->setWindowTitle(comEmpresa ? titulo + principal.ComboEmpresa->currentText() : titulo);
    // An empty text keeps the label the window was built with; MapaResumo is the entry that relies
    // on this.
    if (!barra.isEmpty())
        global->TFrame11->Label1->setText(barra);
    // The title and the label must be set before this call, and the pointer must not be used after
    // it, since the window frees itself on closing.
    ui::modal(global);
}

} // namespace

void RegistraRelatoriosFinanceiros()
{
    RegistraEntradaMenu(QStringLiteral("RelContasReceber"), [](TFrm_principal& principal) {
        AbreRelatorioFinanceiro(Frm_RelContasAReceber, principal, QStringLiteral("Relatório de contas a receber da empresa: "), true,
                                QStringLiteral("Relatório contas a receber "));
    });
    RegistraEntradaMenu(QStringLiteral("RelContasReceberTodas"), [](TFrm_principal& principal) {
        AbreRelatorioFinanceiro(Frm_RelContasAReceber1, principal, QStringLiteral("Relatório de contas a receber: "), false,
                                QStringLiteral("Relatório contas a receber "));
    });
    RegistraEntradaMenu(QStringLiteral("RelContasCorrentes"), [](TFrm_principal& principal) {
        AbreRelatorioFinanceiro(Frm_RelContaCorrente, principal, QStringLiteral("Relatórios de contas correntes da empresa: "), true,
                                QStringLiteral("Relatório de contas correntes "));
    });
    RegistraEntradaMenu(QStringLiteral("MapaResumo"), [](TFrm_principal& principal) {
        AbreRelatorioFinanceiro(Frm_MapaResumo, principal, QStringLiteral("Mapa Resumo"), false, QString());
    });
    RegistraEntradaMenu(QStringLiteral("RelSangria"), [](TFrm_principal& principal) {
        AbreRelatorioFinanceiro(Frm_Sangria, principal, QStringLiteral("Relatórios de sangria de impressora fiscal"), false,
                                QStringLiteral("Relatório de sangria "));
    });
    // Shared by the four payables handlers, each holding its own copy: the local is gone by the
    // time they run, so it must not be captured by reference.
    const QString barraPagar = QStringLiteral("Relatório contas a pagar ");
    RegistraEntradaMenu(QStringLiteral("RelContasPagar"), [barraPagar](TFrm_principal& principal) {
        AbreRelatorioFinanceiro(Frm_RelContasAPagar, principal, QStringLiteral("Relatório de contas a pagar da empresa: "), true, barraPagar);
    });
    RegistraEntradaMenu(QStringLiteral("RelContasPagarTodas"), [barraPagar](TFrm_principal& principal) {
        AbreRelatorioFinanceiro(Frm_RelContasAPagar1, principal, QStringLiteral("Relatório de contas a pagar de todas as empresas "), false,
                                barraPagar);
    });
    RegistraEntradaMenu(QStringLiteral("RelContasPagarTxtTodas"), [barraPagar](TFrm_principal& principal) {
        AbreRelatorioFinanceiro(Frm_RelContasAPagar2, principal, QStringLiteral("Relatório de contas a pagar <Txt> "), false, barraPagar);
    });
    RegistraEntradaMenu(QStringLiteral("RelContasPagarTxtEmpresa"), [barraPagar](TFrm_principal& principal) {
        AbreRelatorioFinanceiro(Frm_RelContasAPagar3, principal, QStringLiteral("Relatório de contas a pagar uma empresa <Txt> "), false,
                                barraPagar);
    });
}
