// The menu entries of the product tables.
#include "products/TabelasProdutos.h"

#include "core/MenuPrincipal.h"
#include "products/Cor.h"
#include "products/Linha.h"
#include "products/Unt_Recebprod.h"
#include "products/Unt_RelMercad.h"
#include "registers/Cadastros.h"

void RegistraJanelasTabelasProdutos()
{
    // The colour list keeps its own bar colour and the band's "Empresa": its entry paints neither.
    RegistraEntradaMenu(QStringLiteral("Cores"),
                        [](TFrm_principal&) { AbreLista(Frm_Cor, QStringLiteral("Cadastro de cores"), false); });
    RegistraEntradaMenu(QStringLiteral("MensagemRestricao"), [](TFrm_principal&) { AbreLinhasProdutos(); });
    RegistraEntradaMenu(QStringLiteral("EnviarProdutos"), [](TFrm_principal&) { AbreRelMercad(); });
    RegistraEntradaMenu(QStringLiteral("ReceberProdutos"), [](TFrm_principal&) { AbreRecebprod(); });
}
