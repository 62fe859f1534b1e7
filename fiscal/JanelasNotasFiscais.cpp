#include "fiscal/JanelasNotasFiscais.h"

#include "core/MenuPrincipal.h"
#include "fiscal/ConfiguraImpressora.h"
#include "fiscal/MensagensNF.h"

void RegistraJanelasNotasFiscais()
{
    RegistraEntradaMenu(QStringLiteral("MensagensNF"), [](TFrm_principal&) { AbreMensagensNF(); });
    RegistraEntradaMenu(QStringLiteral("ConfiguraNotaFiscal"), [](TFrm_principal&) { AbreConfiguraImpressora(); });
}
