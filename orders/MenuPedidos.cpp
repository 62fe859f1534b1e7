// The menu entries of the quote and sales-order windows.
#include "orders/JanelasPedidos.h"

#include "core/MenuPrincipal.h"
#include "orders/Unt_ConsOrcamentos.h"
#include "partners/TelaClientes.h"
#include "products/unt_PesquisaProduto.h"

void RegistraJanelasPedidos()
{
    // The order list registers here as it is built; until then its entry stays visible and disabled.
    RegistraEntradaMenu(QStringLiteral("OrcamentosClientes"), [](TFrm_principal&) { AbreConsOrcamentos(); });
    TFrm_PesquisaProduto::AbreOrcamento = AbreOrcamentoGravado;
    TFrm_DetalhesClientes::AbreOrcamentosCliente = AbreConsOrcamentos2;
}
