// The menu entries of the quote and sales-order windows.
#include "orders/JanelasPedidos.h"

#include "core/MenuPrincipal.h"

void RegistraJanelasPedidos()
{
    // The order list and the quote lists register here as they are built; until then their
    // entries stay visible and disabled.
}
