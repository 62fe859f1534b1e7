// The menu entries of the product tables.
#include "products/TabelasProdutos.h"

#include "core/MenuPrincipal.h"
#include "products/Cor.h"
#include "registers/Cadastros.h"

void RegistraJanelasTabelasProdutos()
{
    // The colour list keeps its own bar colour and the band's "Empresa": its entry paints neither.
    RegistraEntradaMenu(QStringLiteral("Cores"),
                        [](TFrm_principal&) { AbreLista(Frm_Cor, QStringLiteral("Cadastro de cores"), false); });
}
