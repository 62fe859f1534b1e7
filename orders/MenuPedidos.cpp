// The menu entries of the quote and sales-order windows.
#include "orders/JanelasPedidos.h"

#include "core/MAIN.h"
#include "core/Marca.h"
#include "core/MenuPrincipal.h"
#include "core/Unt_FrameBase.h"
#include "orders/Unt_ConsPedVendas.h"
#include "products/unt_PesquisaProduto.h"
#include "platform/Dialogs.h"

#include <QComboBox>

void RegistraJanelasPedidos()
{
    // The quote lists register here as they are built; until then their entries stay disabled.
    RegistraEntradaMenu(QStringLiteral("PedidosClientes"), [](TFrm_principal& principal) {
        principal.ContextoMenu = QStringLiteral("Pedidos");
        auto* lista = Frm_ConsPedVendas = new TFrm_ConsPedVendas;
        lista->setWindowTitle(QStringLiteral("Pedidos de venda de cliente da empresa: ")
                              + principal.ComboEmpresa->currentText());
        lista->TFrameBase1->setCor(CorMarca);
        ui::modal(lista);   // the list frees itself when it closes
    });
    // The product search shows the order of one of its rows.
    TFrm_PesquisaProduto::AbrePedido = [](int numero) { MostraPedidoVenda(numero); };
}
