// The menu entries of the cost forms.
#include "products/CustosProdutos.h"

#include "core/MenuPrincipal.h"
#include "products/Unt_AcertaCustoMedio.h"
#include "products/Unt_AtualizaCustos.h"
#include "products/Unt_FormacaoCustos.h"

// Ties each menu entry's name to the function that opens its window. Nothing opens at
// registration, and the handlers ignore the main window they are given.
void RegistraJanelasCustosProdutos()
{
    RegistraEntradaMenu(QStringLiteral("FormacaoPrecos"), [](TFrm_principal&) { AbreFormacaoCustos(); });
    RegistraEntradaMenu(QStringLiteral("AtualizaCustoComposicao"), [](TFrm_principal&) { AbreAtualizaCustos(); });
    RegistraEntradaMenu(QStringLiteral("AtualizaCustoMedio"), [](TFrm_principal&) { AbreAcertaCustoMedio(); });
}
