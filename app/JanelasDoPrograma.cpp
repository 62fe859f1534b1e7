/*
 * Runs ten registration functions of the subsystems, one after another, passing nothing and
 * checking no result. A further group of windows needs both its header above and its call in this
 * list.
 */
#include "app/JanelasDoPrograma.h"

#include "core/JanelasSistema.h"
#include "core/Usuarios.h"
#include "finance/Financas.h"
#include "partners/TabelasClientes.h"
#include "partners/UntClientes.h"
#include "products/TabelasProdutos.h"
#include "registers/Cadastros.h"
#include "reports/RelEstoqueAtual.h"
#include "stock/JanelasEstoque.h"

void RegistraJanelasDoPrograma()
{
    RegistraJanelaUsuarios();
    RegistraJanelasCadastros();
    RegistraJanelasRamosEAreas();
    RegistraJanelasTabelasProdutos();
    RegistraJanelasClientes();
    RegistraJanelasFinancas();
    RegistraJanelasParametros();
    RegistraJanelasConfig();
    RegistraRelatoriosEstoque();
    RegistraJanelasEstoque();
}
