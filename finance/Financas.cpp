#include "finance/Financas.h"

#include "core/MenuPrincipal.h"
#include "core/MAIN.h"
#include "finance/Conta.h"
#include "finance/MeioPgto.h"
#include "finance/PlanoDeContas.h"
#include "registers/Cadastros.h"

void RegistraJanelasFinancas()
{
    RegistraEntradaMenu(QStringLiteral("CadastroContasCorrentes"), [](TFrm_principal& p) {
        p.ContextoMenu = QStringLiteral("Tabelas");
        AbreLista(Frm_Conta, QStringLiteral("Cadastro de contas correntes"));
    });
    RegistraEntradaMenu(QStringLiteral("PlanoContas"), [](TFrm_principal&) {
        AbreLista(Frm_PlanoDeContas, QStringLiteral("Cadastro no plano de contas gerencial"));
    });
    RegistraEntradaMenu(QStringLiteral("MeiosPagamento"), [](TFrm_principal&) {
        AbreLista(Frm_MeioPgto, QStringLiteral("Cadastro de meios de pagamento"));
    });
}
