#include "app/JanelasPrograma.h"

#include "core/JanelasSistema.h"
#include "core/Unt_Sobre.h"
#include "core/Usuarios.h"
#include "finance/Financas.h"
#include "orders/JanelasPedidos.h"
#include "partners/TabelasClientes.h"
#include "partners/UntClientes.h"
#include "products/TabelasProdutos.h"
#include "products/TelaMrc.h"
#include "registers/Cadastros.h"
#include "reports/RelEstoqueAtual.h"
#include "stock/JanelasEstoque.h"

void RegistraJanelasDoPrograma()
{
    RegistraJanelaUsuarios();
    RegistraJanelasCadastros();
    RegistraJanelasRamosEAreas();
    RegistraJanelasTabelasProdutos();
    RegistraEditorProduto();
    RegistraJanelasClientes();
    RegistraJanelasFinancas();
    RegistraJanelasParametros();
    RegistraJanelasConfig();
    RegistraJanelaSobre();
    RegistraRelatoriosEstoque();
    RegistraJanelasEstoque();
    RegistraJanelasPedidos();
}
