// The menu entries of the address book and commitments.
#include "core/MAIN.h"
#include "core/MenuPrincipal.h"
#include "registers/Agenda.h"
#include "registers/Cadastros.h"
#include "registers/Unt_Compromisso.h"
#include "registers/Unt_Tpcompromisso.h"

// Registering opens nothing: each lambda reads its global form pointer when the entry is chosen,
// so the pointers may still be null here. The key strings must match those the menu uses to find
// its entries.
void RegistraJanelasAgenda()
{
    RegistraEntradaMenu(QStringLiteral("AgendaCompromissos"), [](TFrm_principal&) {
        AbreLista(Frm_Compromisso, QStringLiteral("Cadastro na agenda de compromissos"));
    });
    RegistraEntradaMenu(QStringLiteral("AgendaEnderecos"), [](TFrm_principal&) {
        AbreLista(Frm_Agenda, QStringLiteral("Cadastro na agenda de endereços"));
    });
    RegistraEntradaMenu(QStringLiteral("TiposCompromisso"), [](TFrm_principal&) {
        AbreLista(Frm_TpCompromisso, QStringLiteral("Cadastro de tipos de compromisso"));
    });
}
