// The menu entries of the lines of business and the sales areas.
#include "partners/JanelasRamosEAreas.h"

#include "core/MenuPrincipal.h"
#include "partners/Ramo.h"
#include "partners/Unt_Area.h"
#include "registers/Cadastros.h"

void RegistraJanelasRamosEAreas()
{
    RegistraEntradaMenu(QStringLiteral("RamosAtividade"), [](TFrm_principal&) {
        AbreLista(Frm_Ramo, QStringLiteral("Cadastro de ramos de atividade"));
    });
    RegistraEntradaMenu(QStringLiteral("AreasVenda"), [](TFrm_principal&) {
        AbreLista(Frm_Area, QStringLiteral("Cadastro de áreas de venda"));
    });
}
