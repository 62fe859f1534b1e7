/*
 * Ties four main-menu entry names to the functions that open their windows; each handler ignores
 * the main window it is given, and an entry gets its handler only after this registration has run.
 */
#include "fiscal/JanelasNotasFiscais.h"

#include "core/MenuPrincipal.h"
#include "fiscal/ConfiguraImpressora.h"
#include "fiscal/ListaNotasFiscais.h"
#include "registers/MensagensNF.h"

void RegistraJanelasNotasFiscais()
{
    RegistraEntradaMenu(QStringLiteral("MensagensNF"), [](TFrm_principal&) { AbreMensagensNF(); });
    RegistraEntradaMenu(QStringLiteral("ConfiguraNotaFiscal"), [](TFrm_principal&) { AbreConfiguraImpressora(); });
    RegistraEntradaMenu(QStringLiteral("EmissaoNotaFiscal"), [](TFrm_principal&) { AbreNotasFiscais(); });
    RegistraEntradaMenu(QStringLiteral("OutrasNotasFiscais"), [](TFrm_principal&) { AbreNotasFiscaisOut(); });
}
