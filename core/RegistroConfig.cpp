// The menu entries of the settings windows.
#include "core/AbreLista.h"
#include "core/Inicializador.h"
#include "core/JanelasSistema.h"
#include "core/MenuPrincipal.h"
#include "core/config.h"
#include "platform/Dialogs.h"

void RegistraJanelasConfig()
{
    RegistraEntradaMenu(QStringLiteral("Inicializadores"),
                        [](TFrm_principal&) { AbreLista(Frm_Par, QStringLiteral("Inicializadores")); });
    // The window is created when the handler runs, not at registration, and frmConfig already
    // points to it when the modal loop starts.
    RegistraEntradaMenu(QStringLiteral("ParametrosPdvFiscal"), [](TFrm_principal&) {
        frmConfig = new TfrmConfig;
        ui::modal(frmConfig);
    });
}
