// The menu entries of the quote and sales-order windows.
#include "orders/JanelasPedidos.h"

#include "core/MAIN.h"
#include "core/Marca.h"
#include "core/MenuPrincipal.h"
#include "core/Unt_FrameBase.h"
#include "orders/ImpressaoPedidoVenda.h"
#include "orders/Unt_ConsCabOrdemServico.h"
#include "orders/Unt_ConsOrcamentos.h"
#include "orders/Unt_ConsOrcamentos1.h"
#include "orders/unt_RelProgramadeCorte.h"
#include "orders/Unt_ConsPedVendas.h"
#include "partners/TelaClientes.h"
#include "partners/Unt_ConsultaPedidosClientes.h"
#include "platform/Dialogs.h"
#include "products/unt_PesquisaProduto.h"

#include <QComboBox>

void RegistraJanelasPedidos()
{
    // A client's pending orders print each order as the order list does.
    TFrm_ConsultaPedidosClientes::ImprimePedido = [](int npedido, QWidget* parent) { ImprimePedidoVenda(npedido, parent); };
    RegistraEntradaMenu(QStringLiteral("PedidosClientes"), [](TFrm_principal& principal) {
        principal.ContextoMenu = QStringLiteral("Pedidos");
        auto* lista = Frm_ConsPedVendas = new TFrm_ConsPedVendas;
        lista->setWindowTitle(QStringLiteral("Pedidos de venda de cliente da empresa: ")
                              + principal.ComboEmpresa->currentText());
        lista->TFrameBase1->setCor(CorMarca);
        ui::modal(lista);   // the list frees itself when it closes
    });
    RegistraEntradaMenu(QStringLiteral("OrcamentosClientes"), [](TFrm_principal&) { AbreConsOrcamentos(); });
    RegistraEntradaMenu(QStringLiteral("Orcamentos40Colunas"), [](TFrm_principal&) { AbreConsOrcamentos1(); });
    RegistraEntradaMenu(QStringLiteral("OrdemMontagem"), [](TFrm_principal&) { AbreConsCabOrdemServico(); });
    RegistraEntradaMenu(QStringLiteral("RelatorioCorte"), [](TFrm_principal&) { AbreRelProgramaDeCorte(); });
    // The product search shows the order or the quote of one of its rows; the client editor, the
    // client's quotes.
    TFrm_PesquisaProduto::AbrePedido = [](int numero) { MostraPedidoVenda(numero); };
    TFrm_PesquisaProduto::AbreOrcamento = AbreOrcamentoGravado;
    TFrm_DetalhesClientes::AbreOrcamentosCliente = AbreConsOrcamentos2;
}
