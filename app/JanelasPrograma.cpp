/*
 * Gathers the registration functions of the subsystems into one call for the program's start. Each
 * is a free function run once per call, with no argument and no result to test, so nothing passes
 * between them here and what they register is kept outside this code. The program block calls this
 * once, and both the menu map and the normal run come after it.
 */
#include "app/JanelasPrograma.h"

#include "consign/Unt_ConsultaConsignacao.h"
#include "consign/Unt_ConsultaDevConsignacao.h"
#include "consign/Unt_RelConsig.h"
#include "core/JanelasSistema.h"
#include "core/MapaMenus.h"
#include "core/Unt_Sobre.h"
#include "core/Usuarios.h"
#include "exchange/JanelasComunicacao.h"
#include "finance/Financas.h"
#include "fiscal/JanelasNotasFiscais.h"
#include "fiscal/efd/Unt_Sintegra.h"
#include "fiscal/nfe/ChavesNfe.h"
#include "fiscal/nfe/EscritoresNfe.h"
#include "maintenance/JanelasManutencao.h"
#include "orders/JanelasPedidos.h"
#include "partners/Fornec.h"
#include "partners/RelatoriosClientes.h"
#include "reports/JanelasRelatoriosComissao.h"
#include "partners/JanelasRamosEAreas.h"
#include "partners/UntClientes.h"
#include "partners/Unt_DetalhesEquip.h"
#include "partners/Unt_RelFichaCliente.h"
#include "products/CustosProdutos.h"
#include "products/TabelasProdutos.h"
#include "products/TelaMrc.h"
#include "products/Produtos1.h"
#include "products/Produtos3.h"
#include "products/Unt_DetalhesPercentuais.h"
#include "products/Unt_pesquisaPreco.h"
#include "products/unt_PesquisaProduto.h"
#include "purchases/Unt_ConsCabOrcCompras.h"
#include "purchases/Unt_ConsPedForn.h"
#include "purchases/Unt_ConsultaCabCompras.h"
#include "registers/Cadastros.h"
#include "returns/Unt_ConsultaDevCompras.h"
#include "returns/Unt_consultadevVendas.h"
#include "returns/Unt_consultadevVendasv.h"
#include "reports/JanelasRelatorios.h"
#include "reports/JanelasFaturamento.h"
#include "reports/RelEstoqueAtual.h"
#include "sales/Unt_ConsCabCortesias.h"
#include "sales/Unt_ConsultaCabVendas.h"
#include "sales/Unt_ConsultaCabVendasT.h"
#include "stock/JanelasEstoque.h"

// In main this runs after the application object is built and the two window factories are stored,
// and before ExecutaPrograma. A start with --comunicador has already returned by then, so that run
// registers none of these windows. With --mapa-menus the call still happens, since the map is
// printed after it.
void RegistraJanelasDoPrograma()
{
    // At this point main has only stored the function that makes TFrm_principal and has not called
    // it, so a registration added to this list can't count on main having made that window.
    RegistraAcoesDaPrincipal();
    RegistraJanelaUsuarios();
    RegistraJanelasCadastros();
    RegistraJanelasRamosEAreas();
    RegistraDetalheEquip();
    RegistraJanelasTabelasProdutos();
    RegistraEditorProduto();
    RegistraPesquisaProduto();
    RegistraPesquisaPreco();
    RegistraJanelasCustosProdutos();
    RegistraJanelaPercentuais();
    RegistraListaPrecoVenda1();
    RegistraListaProdutosComFoto();
    RegistraJanelasClientes();
    RegistraJanelasFornecedores();
    RegistraRelatoriosClientes();
    RegistraRelatoriosFichaCliente();
    RegistraJanelasFinancas();
    RegistraJanelasParametros();
    RegistraJanelasConfig();
    RegistraJanelaSobre();
    RegistraRelatoriosEstoque();
    RegistraRelatoriosComissao();
    RegistraRelatoriosVendasFinancas();
    RegistraRelatoriosFaturamento();
    RegistraJanelasEstoque();
    RegistraJanelasPedidos();
    RegistraConsultaVendas();
    RegistraJanelasOutrasMovimentacoes();
    RegistraVendasTerceiros();
    RegistraJanelasCompras();
    RegistraJanelasPedidosFornecedor();
    RegistraJanelasOrcamentosCompra();
    RegistraJanelasDevolucaoCompras();
    RegistraJanelasNotasFiscais();
    RegistraJanelasComunicacao();
    // These two functions live in the namespace nfe, unlike the others in the list, so they need
    // the qualifier.
    nfe::RegistraEscritoresNfe();
    nfe::RegistraChavesNfe();
    RegistraJanelasDevolucaoVendas();
    RegistraJanelasConsignacao();
    RegistraRelatorioConsignacao();
    RegistraJanelaEfd();
    RegistraJanelasDevolucaoVendasV();
    RegistraJanelasDevolucaoConsignacao();
    RegistraJanelasManutencao();
}
