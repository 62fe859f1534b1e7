#include "app/JanelasPrograma.h"

#include "core/JanelasSistema.h"
#include "core/Unt_Sobre.h"
#include "core/Usuarios.h"
#include "finance/Financas.h"
#include "partners/TabelasClientes.h"
#include "partners/UntClientes.h"
#include "products/CustosProdutos.h"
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
    RegistraJanelasCustosProdutos();
    RegistraJanelasClientes();
    RegistraJanelasFinancas();
    RegistraJanelasParametros();
    RegistraJanelasConfig();
    RegistraJanelaSobre();
    RegistraRelatoriosEstoque();
    RegistraJanelasEstoque();
}
