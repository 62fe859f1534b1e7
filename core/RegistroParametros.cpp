// The menu entries of the settings windows.
#include "core/JanelasSistema.h"
#include "core/MAIN.h"
#include "core/MenuPrincipal.h"
#include "core/Parametros.h"
#include "platform/Dialogs.h"

void RegistraJanelasParametros()
{
    // The entry's own check refuses an empty store box before this runs.
    RegistraEntradaMenu(QStringLiteral("Parametros"), [](TFrm_principal& p) {
        p.AbreParametros();
        Frm_Parametros = new TFrm_Parametros;
        ui::modal(Frm_Parametros);
        // Whatever was saved is what the other windows read from now on.
        p.AbreParametros();
    });
}
