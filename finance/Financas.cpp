/*
 * Connects the finance entries of the main menu to the windows they open. Registering only stores
 * a handler under each entry's name; windows are opened when a handler runs with the main window
 * as its argument. Most handlers show a list through AbreLista(), some setting ContextoMenu first,
 * while the transfer between accounts creates its own dialog and runs it modally.
 */
#include "finance/Financas.h"

#include "core/MenuPrincipal.h"
#include "core/MAIN.h"
#include "finance/Conta.h"
#include "finance/MeioPgto.h"
#include "finance/PlanoDeContas.h"
#include "finance/TransfContaCorrente.h"
#include "platform/Dialogs.h"
#include "finance/Unt_ConsultaContasAPagar.h"
#include "finance/Unt_consultaContasAReceber.h"
#include "registers/Cadastros.h"

#include <QComboBox>

void RegistraJanelasFinancas()
{
    RegistraEntradaMenu(QStringLiteral("CadastroContasCorrentes"), [](TFrm_principal& p) {
        // Three entries open the same Frm_Conta, so the context and the title are what tell them
        // apart; the context is set before the list opens.
        p.ContextoMenu = QStringLiteral("Tabelas");
        AbreLista(Frm_Conta, QStringLiteral("Cadastro de contas correntes"));
    });
    // The same account list keeps the entries and the cheques of the current store's accounts.
    RegistraEntradaMenu(QStringLiteral("LancamentosContaCorrente"), [](TFrm_principal& p) {
        p.ContextoMenu = QStringLiteral("Financeiro");
        // The store name is read when the entry is chosen, so the title shows the store selected
        // at that moment, not at registration.
        AbreLista(Frm_Conta, QStringLiteral("Contas correntes / caixa da empresa: ") + p.ComboEmpresa->currentText());
    });
    RegistraEntradaMenu(QStringLiteral("ControleCheques"), [](TFrm_principal& p) {
        p.ContextoMenu = QStringLiteral("ControleCheques");
        AbreLista(Frm_Conta, QStringLiteral("Controle de cheques da empresa: ") + p.ComboEmpresa->currentText(), false);
    });
    RegistraEntradaMenu(QStringLiteral("TransferenciaContas"), [](TFrm_principal&) {
        // A new dialog is created on each use and also published in the global pointer before it
        // is shown.
        auto* transferencia = Frm_TransfContaCorrente = new TFrm_TransfContaCorrente;
        transferencia->setWindowTitle(QStringLiteral("Transferência entre conta corrente"));
        ui::modal(transferencia);
    });
    RegistraEntradaMenu(QStringLiteral("PlanoContas"), [](TFrm_principal&) {
        // This entry and the payment means leave ContextoMenu as the previous entry set it.
        AbreLista(Frm_PlanoDeContas, QStringLiteral("Cadastro no plano de contas gerencial"));
    });
    RegistraEntradaMenu(QStringLiteral("MeiosPagamento"), [](TFrm_principal&) {
        AbreLista(Frm_MeioPgto, QStringLiteral("Cadastro de meios de pagamento"));
    });
    RegistraEntradaMenu(QStringLiteral("ContasReceber"), [](TFrm_principal& p) {
        p.ContextoMenu = QStringLiteral("CRManutencao");
        AbreLista(Frm_ConsultaContasAReceber,
                  QStringLiteral("Cadastro de contas a receber da empresa: ") + p.ComboEmpresa->currentText());
    });
    RegistraEntradaMenu(QStringLiteral("ContasPagar"), [](TFrm_principal& p) {
        p.ContextoMenu = QStringLiteral("CPManutencao");
        AbreLista(Frm_ConsultaContasAPagar,
                  QStringLiteral("Cadastro de contas a pagar da empresa: ") + p.ComboEmpresa->currentText());
    });
}
