/*
 * Keeps the menu tree as one constant table and derives from it the menu bar, the Markdown map,
 * the path texts and each entry's rights position. An index built on first use finds a row by
 * name, and a second table, filled at run time, maps names to the functions that open windows.
 * Controls bound to a name are enabled while it has an opener, whether the control or the
 * registration came first. A pick goes through ExecutaEntradaMenu, which asks in turn about the
 * connection, the rights, the entry's own rule and the opener. Screen order differs from table
 * order: hidden entries are shown last but keep their rights positions.
 */
#include "core/MenuPrincipal.h"
#include "core/MapaMenus.h"

#include "core/DTMQUIROVAL.h"
#include "core/MAIN.h"
#include "core/UnitUtil.h"
#include "platform/Caminhos.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHash>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSaveFile>
#include <QSettings>
#include <QStringList>
#include <QVBoxLayout>

#include <map>
#include <vector>

namespace {

// What an entry does when picked, beside opening its registered window.
enum class Regra : unsigned char {
    Janela,           // its window
    EmpresaPrimeiro,  // verificaEmpresa, then its window
    ChequePrimeiro,   // VerificaCheque, then its window
    CaixaEmpresa,     // "Selecione uma empresa" while the company box is empty, else its window
    Sair,             // ends the program
    SemAcao,          // picked, nothing happens
};

// Whether an entry is on screen. The hidden branches are built and tested windows the menu keeps out
// of sight; the installation's setting brings them back, each under its own rights.
enum class Exibicao : unsigned char {
    Visivel,
    Oculto,         // shown only with the installation's setting
    SempreOculto,   // never shown (the manual: opened by its own key)
};
// Short forms for the rows below, where the fourth column must be written out whenever a row also
// gives a rule.
constexpr Exibicao Oculto = Exibicao::Oculto;
constexpr Exibicao Visivel = Exibicao::Visivel;

// One row of the tree. Its parent is not stored: it is the nearest row above with a lower level,
// so the order of the rows is part of the data. From one row to the next the level may rise by one
// at most, because the menu builder looks for the parent at nivel - 1.
struct ItemArvore {
    int nivel;   // 0 the menu bar, 1 entry of a top menu, 2 sub-entry, 3 fourth level
    // Unique in the whole tree: it is the key of the index and of the openers, and the object name
    // of the action on screen.
    const char* nome;
    // UTF-8 text, with '&' before the letter that Alt picks; the path and the map take the '&'
    // out.
    const char* titulo;   // "-" is a separator
    // The row's own mark, not the result on screen: "OrdemMontagem" is Visivel, yet it goes out of
    // sight with its hidden parent "OrdemMontagemMenu".
    Exibicao exibe = Exibicao::Visivel;
    Regra regra = Regra::Janela;
};

// The tree in the order of the menu bar. Never move, insert or remove a row in the middle: the
// rights stored in ACESSO name entries by their place.
constexpr ItemArvore kArvore[] = {
    {0, "Sistema", "&Sistema"},
    {1, "Configurar", "Configurar"},
    {2, "Parametros", "Parametros", Visivel, Regra::CaixaEmpresa},
    {2, "ConfiguraNotaFiscal", "Nota Fiscal"},
    {2, "ParametrosPdvFiscal", "Parametros PDV Fiscal"},
    {1, "N1", "-"},
    {1, "Sair", "Sair", Visivel, Regra::Sair},

    {0, "Cadastros", "&Cadastros"},
    {1, "AgendaCompromissos", "Agenda de compromissos"},
    {1, "AgendaEnderecos", "&Agenda de endereços"},
    {1, "Clientes", "&Clientes "},
    {1, "Consignados", "Consignados"},
    {1, "CadastroContasCorrentes", "Co&ntas correntes / Caixa"},
    {1, "FornecedoresProdutos", "&Fornecedores de produtos"},
    {1, "OutrosFornecedores", "&Outros fornecedores"},
    {1, "Representantes", "&Representantes", Visivel, Regra::EmpresaPrimeiro},
    {1, "Empresas", "&Empresas"},
    {1, "ProdutosValidades", "&Produtos para venda / Validades"},
    {2, "Produtos", "Produtos"},
    {2, "ValidadeLotes", "Validade dos lotes"},
    {1, "Servicos", "Serviços"},
    {1, "AtivoFixo", "Ativo Fixo"},
    {1, "MateriaPrima", "Matéria Prima"},
    {1, "MateriaisConsumo", "Materiais de uso e consumo"},
    {1, "MensagensNF", "Mensagens NF"},
    {1, "Usuarios", "&Usuários"},

    {0, "Tabelas", "&Tabelas"},
    {1, "TabelasEstoque", "&Estoque"},
    {2, "Grupos", "&Grupos"},
    {2, "SubGrupos", "&SubGrupos"},
    {2, "Unidades", "&Unidades de medida"},
    {2, "MovimentosEstoque", "&Movimentos de estoque"},
    {2, "LocalizacaoProduto", "&Localização do produto"},
    {2, "ClassificacaoFiscal", "Classificação fiscal"},
    {2, "MensagemRestricao", "Mensagem de restrição"},
    {2, "Cores", "Cores"},
    {2, "Tamanho", "Tamanho"},
    {2, "Referencia", "&Referência"},
    {1, "TabelasVendas", "&Vendas"},
    {2, "MeiosPagamento", "&Meios de pagamento"},
    {2, "AreasVenda", "&Áreas de venda"},
    {2, "Cfop", "Código fiscal de operação  (CFOP)"},
    {2, "FormaPagamento", "&Forma de pagamento"},
    {1, "TabelasFinanceiro", "&Financeiro"},
    {2, "PlanoContas", "Planos de contas gerencial"},
    {2, "CentroCusto", "Centro de custo"},
    {2, "DescricaoLancamento", "Descrição de lançamento"},
    {1, "TabelasGerais", "&Gerais"},
    {2, "Bancos", "Bancos"},
    {2, "RamosAtividade", "&Ramos de Atividade"},
    {2, "Feriados", "&Feriados"},
    {2, "Bairros", "&Bairros"},
    {2, "Cidades", "&Cidades"},
    {2, "Estados", "&Estados"},
    {2, "Percentuais", "Perce&ntuais "},
    {2, "Transportadoras", "&Transportadoras"},
    {2, "AliquotasIcmsPdv", "Alíquotas de ICMS p/ PDV Fiscal <Paf-ECF>"},
    {2, "ClassificacaoCliente", "Classificação de cliente"},
    {2, "Moedas", "Moedas (Dolar / Euro)"},
    {2, "Carros", "Carros"},
    {2, "Inicializadores", "Inicializadores"},
    {2, "Instaladores", "Instaladores", Visivel, Regra::EmpresaPrimeiro},
    {2, "TiposCompromisso", "Tipos de compromisso"},
    {2, "ImpressorasFiscais", "Impressoras Fiscais (PAF-ECF)"},

    {0, "Estoque", "&Estoque"},
    {1, "PosicaoEstoque", "&Posição de estoque"},
    {1, "MovimentacaoEstoque", "&Movimentação de estoque"},
    {1, "Transferencias", "&Transferência de produtos entre (empresas / embalagens)"},
    {2, "TransferenciaEmbalagens", "Transferência entre embalagens"},
    {2, "TransferenciaEmpresas", "Transferência entre empresas"},
    {1, "Inventario", "Inventário"},
    {1, "EstoqueRelatorios", "&Relatórios"},
    {2, "RelPosicaoPeriodo", "&Posição de estoque por período"},
    {3, "RelPosicaoPrecoCadastro", "Posicao de estoque com preço do cadastro por período"},
    {3, "RelPosicaoUltimoCusto", "Posicao de estoque com último custo <txt>"},
    {3, "RelPosicaoSaldoAtual", "Posição de estoque saldo atual"},
    {3, "RelPosicaoControlados", "Posição de estoque controlados sem custo"},
    {2, "RelEstoqueNegativo", "&Estoque negativo"},
    {2, "RelMovimentacaoEstoque", "&Movimentação de estoque"},
    {2, "RelEstoqueMenor", "Produtos com Estoque menor ou igual a &X"},
    {2, "RelEstoqueMaior", "Produtos com estoque maior do &que X"},
    {2, "RelComposicaoProdutos", "Produtos com composições"},
    {2, "RelPrecosProdutos", "Produtos com preços por grupo"},
    {2, "RelPosicaoGrupo", "Posição de estoque por período com quebra por grupo/subgrupo"},
    {2, "RelPrecosGrupoSubGrupo", "Produtos com preço por grupo / SubGrupo"},
    {2, "EtiquetasJoias", "Etiquetas de código de barras para jóias"},
    {2, "RelPosicaoQuantidade", "Posição de estoque com q&uantidade > 0"},
    {2, "RelPosicaoImpostos", "Posição de estoque com impostos por fornecedor"},
    {2, "RelMovimentacaoNota", "Movimentação de estoque por nota &fiscal"},
    {2, "RelPosicaoPeriodoTxt", "Posição de estoque por período <&TXT>"},
    {2, "RelReposicaoEstoque", "Reposição de estoque"},
    {2, "EtiquetaJatoTinta", "Etiqueta jato de tinta"},
    {2, "RelPlanilhaEstoque", "Planilha"},
    {2, "EtiquetasRoupas3Linhas", "Etiqueta de código de barras para roupas 3 linhas"},
    {2, "EtiquetaGondola", "Etiqueta de gôndola para mercado"},
    {2, "RelPrecosReferencia", "Produtos com preço por referência"},
    {2, "BalancaFilizola", "Gerar produtos para balança filizola"},
    {2, "EtiquetasRoupas2Linhas", "Etiqueta de código de barras para roupas 2 linhas"},
    {2, "RelPosicaoPedidosAbertos", "Posição de estoque por período com pedidos em aberto por fornecedor"},
    {2, "EtiquetaSurfWear", "Etiqueta Surf Wear"},
    {2, "RelPosicaoTodasEmpresas", "Posição de estoque de todas as empresas"},
    {2, "RelEstoqueDisponivel", "Estoque disponível para compras"},
    {1, "MovimentacaoEstoqueFoto", "Movimentação de estoque com foto"},

    {0, "Compras", "Co&mpras"},
    {1, "OrcamentoFornecedores", "Orçamento de fornecedores"},
    {1, "PedidosFornecedores", "&Pedidos a fornecedores"},
    {1, "RecebimentoNotas", "&Recebimento de notas fiscais "},
    {1, "DevolucoesCompras", "&Devoluções"},
    {2, "DevolucaoComprasCadastro", "Cadastro"},
    {2, "DevolucaoComprasNota", "Nota fiscal", Visivel, Regra::SemAcao},
    {1, "ComprasRelatorios", "Rela&tórios"},
    {2, "RelPedidosPendentes", "&Pedidos pendentes"},
    {2, "RelComprasRealizadas", "Compras realizadas"},
    {2, "RelComprasProdutos", "Compra de produtos por intervalo de código / Controlados"},
    {3, "RelComprasPorProduto", "Compra de produtos por intervalo de código"},
    {3, "RelControladosEntradas", "Produtos controlados Polícia federal (Entradas)"},
    {3, "RelControladosSaidas", "Produtos controlados Polícia federal Saídas)"},
    {2, "RelFornecedoresSemCompras", "Fornecedores sem compras a mais de X dias"},
    {2, "RelProdutosPedidosCompra", "Produtos em pedidos de compra"},

    {0, "Vendas", "&Vendas"},
    {1, "OrcamentosClientes", "&Orçamentos de clientes"},
    {1, "PedidosClientes", "&Pedidos de clientes"},
    {1, "OrdemMontagemMenu", "Ordem de montagem ", Oculto},
    {2, "OrdemMontagem", "Ordem de montagem", Visivel, Regra::EmpresaPrimeiro},
    {2, "RelatorioCorte", "Relatório de corte"},
    {1, "Consignacao", "Consignação", Oculto},
    {1, "DevolucaoConsignacao", "Devolução de consignação", Oculto},
    {2, "DevolucaoConsignacaoUmaNota", "Devolução de uma nota"},
    {2, "DevolucaoConsignacaoVariasNotas", "Devolução de várias notas"},
    {1, "EspelhoVenda", "&Espelho venda", Visivel, Regra::ChequePrimeiro},
    // The notes on continuous forms: a shop that still prints them shows the entry by the setting.
    {1, "EmissaoNotaFiscal", "Emissâo  / cancelamento (Nota fiscal formulário contínuo)", Oculto},
    {1, "OutrasMovimentacoes", "Outras movimentações"},
    {1, "DevolucaoVendas", "Devolução de vendas"},
    {2, "DevolucaoVendasUmaNota", "Devolução de uma nota"},
    {2, "DevolucaoVendasVariasNotas", "Devolução de várias notas"},
    {1, "VendasRelatorios", "&Relatórios"},
    {2, "RelPedidosVendaMenu", "Pedidos de venda"},
    {3, "RelPedidosVenda", "Pedidos de venda"},
    {3, "RelProdutosPedidosVenda", "Produtos em pedidos de venda"},
    {3, "RelProdutosAtendidos", "Produtos que podem ser atendidos"},
    {3, "RelProdutosComprar", "Produtos que devem ser comprados"},
    {2, "RelPedidosComOC", "Pedidos de Venda com OC"},
    {2, "RelCurvaAbcProdutos", "Estatísticas de venda por produtos - curva ABC"},
    {2, "RelCurvaAbcClientes", "Estatísticas de venda por clientes - curva ABC"},
    {2, "RelFaturamentoMenu", "Faturamento por representante "},
    {3, "RelFaturamentoRepresentante", "Faturamento por representante"},
    {3, "RelFaturamentoDiario", "Faturamento diário"},
    {3, "RelFaturamentoEstado", "Faturamento por estado"},
    {2, "RelVendasPorProduto", "Vendas por produtos por intervalo de código"},
    {2, "RelProdutosSemVender", "Produtos não vendidos a mais de X dias"},
    {2, "RelClientesSemComprar", "Clientes que não compram a mais de X dias"},
    {2, "RelNotasFiscaisMenu", "Notas Fiscais"},
    {3, "RelNotasFiscaisFormulario", "Formulário"},
    {3, "RelNotasFiscaisManuais", "Manual"},
    {2, "RelComissoesMenu", "Comissões"},
    {3, "RelVendasAnoRepresentante", "Vendas por ano"},
    {3, "RelComissaoPagamento", "Comissões por data de pagamento"},
    {3, "RelComissaoProdutos", "Comissões por produtos"},
    {2, "RelVendasPorFornecedor", "Vendas por Fornecedor %"},
    {2, "RelVendasPorCliente", "Produtos comprados por cliente"},
    {2, "RelAniversariantes", "Aniversariantes"},
    {2, "RelConsignacao", "Consignação de produtos"},
    {2, "RelVendasPorGrupo", "Vendas por grupo %"},
    {2, "RelPrecoDiferente", "Produtos vendidos com valor diferente do  cadastro"},
    {2, "RelParcelasVenda", "Vencimentos por boleto de vendas"},
    {2, "EtiquetaMalaDireta", "Etiqueta de mala direta de clientes"},
    {2, "RelPedidosTotais", "Pedidos de vendas <Totais>"},
    {2, "RelPlanilhaVendas", "Planilha de vendas"},
    {2, "RelFaturamentoInstalador", "Faturamento por instalador"},
    {2, "RelProdutosDevolvidos", "Produtos devolvidos"},
    {2, "RelVendasProdutoDocumentoMenu", "Vendas por produto por nf-e / Orçamentos / Pedidos"},
    {3, "RelVendasComProduto", "Vendas com produto"},
    {3, "RelOrcamentosComProduto", "Orçamentos com produtos"},
    {3, "RelPedidosComProduto", "Pedidos de venda"},
    {2, "RelFaturamentoGerente", "Faturamento do gerente"},
    {2, "RelVendasProdutoAnual", "Venda de produtos anual"},
    {2, "RelPedidosComSaldo", "Pedidos de vendas com saldo <> 0"},
    {2, "RelDevolucaoRepresentante", "Devolução por representante"},
    {2, "RelOutrasMovimentacoes", "Outras movimentações"},
    {2, "RelFaturamentoClientesMenu", "Faturamento por representantes <Clientes> / Orçamentos"},
    {3, "RelFaturamentoRepresentanteClientes", "Faturamento por representante"},
    {3, "RelFaturamentoOrcamentos", "Orçamentos"},
    {2, "RelFechamentoDiario70", "Fechamento diário 70%"},
    {2, "RelFechamentoDiario80", "Fechamento diário 80%"},
    {2, "RelVendasPorProdutoCusto", "Vendas por produtos com o custo da venda"},
    {2, "ConsultaOrdemCompra", "Consulta de itens de pedidos por OC"},
    {1, "Orcamentos40Colunas", "Orçamentos 40 colunas"},

    {0, "Financeiro", "&Financeiro"},
    {1, "ContasReceber", "&Contas a receber", Visivel, Regra::ChequePrimeiro},
    {1, "ContasPagar", "Contas a &pagar"},
    {1, "ControleCheques", "Controle de cheques", Oculto},
    {1, "MapaResumo", "Mapa resumo"},
    {1, "FormacaoPrecos", "Formação de preços"},
    {1, "ContasCorrentes", "Contas cor&rentes / Caixa"},
    {2, "LancamentosContaCorrente", "Cadastro de lançamentos"},
    {2, "TransferenciaContas", "Transferência entre contas"},
    {1, "FinanceiroRelatorios", "Rela&tórios"},
    {2, "RelContasReceber", "Contas a receber"},
    {2, "RelContasPagar", "Contas a pagar"},
    {2, "RelContasCorrentes", "Contas correntes / Caixa"},
    {2, "RelDgr", "DGR - Demonstrativo gerencial de resultados"},
    {2, "RelFluxoCaixa", "Fluxo de caixa"},
    {2, "RelEncargosSociais", "Relatório de previsão e provisão de encargos sociais"},
    {2, "RelResumoFinanceiro", "Resumo financeiro diário"},
    {2, "RelContasPagarTodas", "Contas a pagar todas as empresas"},
    {2, "RelContasPagarTxtMenu", "Contas a pagar <Txt>"},
    {3, "RelContasPagarTxtTodas", "Todas as empresas"},
    {3, "RelContasPagarTxtEmpresa", "Empresa atual"},
    {2, "RelSangria", "Sangria impressora fiscal"},
    {2, "RelContasReceberTodas", "Contas a receber todas as empresas"},
    {2, "RelTotaisPlanoContas", "Totais por plano de contas Anual"},
    {2, "GraficoMensal", "Gráfico mensal de receitas e custos"},

    {0, "RelatoriosFiscais", "&Relatórios Fiscais", Oculto},
    {1, "ModeloP3", "Registro de controle da produção e do estoque - Modelo P3"},
    {1, "ModeloP7", "Livro registro de inventário - Modelo P7"},
    {1, "Efd", "EFD (Escrituração Fiscal Digital)"},

    {0, "Diversos", "&Diversos"},
    {1, "LimpezaAcumuladores", "Limpeza dos acumuladores de estoque"},
    {1, "LimpezaMovimentacaoEstoque", "Limpeza da movimentação de estoque"},
    {1, "LimpezaBoletosVenda", "Limpeza dos boletos de venda"},
    {1, "LimpezaBoletosCompra", "Limpeza dos boletos de compra"},
    {1, "LimpezaBoletosTransferencia", "Limpeza dos boletos de transfêrencia"},
    {1, "LimpezaContasReceber", "Limpeza do contas a receber"},
    {1, "LimpezaContasPagar", "Limpeza do contas a pagar"},
    {1, "LimpezaMovimentacaoConta", "Limpeza da movimentação da conta corrente"},
    {1, "ConsolidacaoMenu", "Consolidação do estoque"},
    {2, "ConsolidacaoEstoque", "Consolidação do estoque"},
    {2, "AcertarPedidos", "Acertar pedidos"},
    {1, "EmailClientes", "Email para os clientes / Aniversários"},
    {1, "LogExclusoes", "Arquivo de log de exclusões"},
    {1, "AtualizaCustoComposicao", "Atualização do custo dos produtos por composição"},
    {1, "OtimizacaoBanco", "Otimização do Banco de Dados"},
    {1, "CopiaBanco", "Cópia do estoque.fdb  (Back Up do banco de dados)"},
    {1, "LogBackup", "Arquivo de log de Back up"},
    {1, "AtualizaCustoMedio", "Atualização do custo médio dos produtos"},
    {1, "EnviarProdutos", "Enviar produtos para a Pardumix"},
    {1, "ReceberProdutos", "Receber produtos da Lumbrano"},
    {1, "OutrasNotasFiscais", "Outras notas fiscais "},
    {1, "LimpezaProdutosFornecedor", "Limpeza dos produtos por fornecedor"},
    {1, "AtualizaValorMovimentacao", "Atualização do valor da movimentação dos produtos"},
    {1, "LimpezaContasCorrentes", "Limpeza do contas correntes"},
    {1, "AtualizaPrecoFornecedor", "Atualizar preço de custo/venda por fornecedor"},
    {1, "EnviarMovimentoPdv", "Enviar movimento das vendas do Pdv Fiscal para o escritório"},
    {1, "ProcessarMovimentoPdv", "Processar movimento das vendas vindo do Pdv Fiscal"},
    {1, "EnviarInventarioPdv", "Enviar inventário do PDV para o escritório"},
    {1, "ProcessarInventarioPdv", "Processar inventário vindo do PDV Fiscal"},
    {1, "AlteracoesProdutoMenu", "Alterar código do produto / Alterar unidade de medida / Alterar preço de venda 1"},
    {2, "AlterarCodigoProduto", "Alterar código do produto"},
    {2, "AlterarPrecoVenda1", "Alterar preço de venda 1"},
    {2, "AlterarUnidadeMedida", "Alterar unidade de medida"},
    {2, "AcertarDataVenda", "Acertar data da venda dos produtos"},
    {2, "AcertarReferenciaCompras", "Referência do fornecedor nas compras"},
    {1, "InativarProdutos", "Inativar produtos"},
    {1, "ArredondarPrecoVenda", "Arredondar pr.venda"},
    {1, "FechamentoTurno", "Fechamento de turno"},

    {0, "VendasTerceiros", "&Vendas de terceiros", Oculto},
    {1, "VendaTerceiros", "Venda de terceiros"},
    {1, "RelVendasTerceiros", "Relatório"},

    {0, "Manual", "Manual", Exibicao::SempreOculto},

    {0, "Sobre", "Sobre"},
};

// Kept as an int because row indexes share their type with the -1 that marks desktop-only names.
constexpr int kTotalItens = int(std::size(kArvore));

// One row of the tree with what follows from its place.
struct Entrada {
    const ItemArvore* item = nullptr;   // null for desktop-only names
    // The place the rights refer to. A fourth-level row carries the same one as its parent.
    PosicaoMenu posicao;
    // True when the next row is deeper. Such a row opens a branch and is refused as a command.
    bool submenu = false;
};

// Filled once and then only read. An index into itens is also the row's index in kArvore, so code
// can walk to the neighbours of a row it found by name.
struct Indice {
    std::vector<Entrada> itens;          // the tree, in order
    QHash<QString, int> porNome;         // index into itens; -1 for desktop-only names
};

// Built on the first call, so registrations and lookups may come before any main window exists.
// References and pointers into it stay good until the program ends, since nothing is added later.
const Indice& indice()
{
    static const Indice idx = [] {
        Indice r;
        r.itens.reserve(kTotalItens);
        // Counters of the current place. The first rows give Sistema {1,-1,-1}, Configurar
        // {1,0,-1}, Parametros {1,0,0} and ConfiguraNotaFiscal {1,0,1}; Cadastros then starts
        // again at {2,-1,-1}.
        int pos[3] = {0, -1, -1};   // top from 1, the two levels below from 0
        for (int i = 0; i < kTotalItens; ++i) {
            const ItemArvore& it = kArvore[i];
            Entrada e;
            e.item = &it;
            if (it.nivel == 0) {
                ++pos[0];
                // Both lower counters restart with each top menu. Without this the first entry of
                // Cadastros would go on from the last number used in Sistema.
                pos[1] = pos[2] = -1;
                e.posicao = {pos[0], -1, -1};
            } else if (it.nivel == 1) {
                // Separators are counted too: N1 takes {1,1,-1}, so Sair after it is {1,2,-1}.
                // Adding or dropping a separator therefore moves the rights of the entries below
                // it.
                ++pos[1];
                pos[2] = -1;
                e.posicao = {pos[0], pos[1], -1};
            } else if (it.nivel == 2) {
                ++pos[2];
                e.posicao = {pos[0], pos[1], pos[2]};
            } else {
                // No counter moves here. RelPosicaoPeriodo is {4,4,0}, its four children repeat
                // {4,4,0}, and the next second-level row, RelEstoqueNegativo, gets {4,4,1}.
                e.posicao = {pos[0], pos[1], pos[2]};   // governed by its parent
            }
            // The bound check comes first because the last row has no next one to read; that row,
            // Sobre, is thus a command placed directly on the bar.
            e.submenu = i + 1 < kTotalItens && kArvore[i + 1].nivel > it.nivel;
            // Inserting a name again would replace its index and leave the earlier row out of
            // reach by name, so a debug build stops here on a repeat.
            Q_ASSERT(!r.porNome.contains(QString::fromUtf8(it.nome)));
            // The size before push_back is the index this row is about to get.
            r.porNome.insert(QString::fromUtf8(it.nome), int(r.itens.size()));
            r.itens.push_back(e);
        }
        // These names have no row, caption or path, but must be known here so that an opener can
        // be registered for them. None may repeat a row's name: the insert would overwrite that
        // row's index with -1.
        r.porNome.insert(QString::fromLatin1(NomePesquisaProduto), -1);
        r.porNome.insert(QString::fromLatin1(NomePesquisaPreco), -1);
        r.porNome.insert(QString::fromLatin1(NomeAvisoFechamento), -1);
        for (const OperacaoDesktop& o : OperacoesDesktop)
            r.porNome.insert(QString::fromLatin1(o.nome), -1);
        r.porNome.insert(QString::fromLatin1(NomeSairComAviso), -1);
        return r;
    }();
    return idx;
}

// Turns "Co&ntas correntes / Caixa" into "Contas correntes / Caixa" and drops the outer spaces
// some captions carry, as in "&Clientes ". Spaces inside the text are kept.
QString TituloNoCaminhoMenu(const char* titulo)
{
    return QString::fromUtf8(titulo).remove(QLatin1Char('&')).trimmed();
}

} // namespace

// Gives the captions from the top menu down to the entry, joined by " > ": "Grupos" becomes
// "Tabelas > Estoque > Grupos". An unknown name and a desktop-only one both give an empty string.
QString CaminhoEntradaMenu(const QString& nome)
{
    const auto achado = indice().porNome.constFind(nome);
    if (achado == indice().porNome.constEnd() || *achado < 0)
        return QString();
    // Walk back to each level's parent.
    QStringList partes;
    int nivel = indice().itens[size_t(*achado)].item->nivel;
    partes.prepend(TituloNoCaminhoMenu(indice().itens[size_t(*achado)].item->titulo));
    // nivel is the level of the last caption taken, so siblings and the contents of earlier
    // branches are passed over. From "Cfop" at level 2 the walk skips AreasVenda and
    // MeiosPagamento, takes TabelasVendas at level 1, skips all of TabelasEstoque, and ends with
    // Tabelas at level 0.
    for (int i = *achado - 1; i >= 0 && nivel > 0; --i) {
        const ItemArvore& it = *indice().itens[size_t(i)].item;
        if (it.nivel < nivel) {
            partes.prepend(TituloNoCaminhoMenu(it.titulo));
            nivel = it.nivel;
        }
    }
    return partes.join(QStringLiteral(" > "));
}

// Completes a message about a missing record with the place to enter it; feminino makes the
// pronoun agree with the thing that is missing. nome has to be a row of the tree, as other names
// have no path to show.
QString OndeCadastrar(const QString& nome, bool feminino)
{
    return (feminino ? QStringLiteral("Cadastre-a em ") : QStringLiteral("Cadastre-o em ")) +
           CaminhoEntradaMenu(nome) + QLatin1Char('.');
}

// The path is taken from the tree instead of being written into the text, so the hint follows when
// a caption changes or the entry's parent does.
QString OperacaoNaoCadastrada()
{
    return QStringLiteral("Operação não cadastrada.\r") + OndeCadastrar(QStringLiteral("Cfop"));
}

namespace {

// True for the names that take a window: commands of the tree other than the exit and the entry
// without action, and the desktop-only names.
bool levaJanela(const QString& nome)
{
    const auto achado = indice().porNome.constFind(nome);
    if (achado == indice().porNome.constEnd())
        return false;
    if (*achado < 0)
        return true;
    // A name turned down here cannot get an opener, since RegistraEntradaMenu asks this first.
    // "Configurar" fails as a submenu, "N1" as a separator, and "Sair" and "DevolucaoComprasNota"
    // by their rules.
    const Entrada& e = indice().itens[size_t(*achado)];
    return !e.submenu && qstrcmp(e.item->titulo, "-") != 0 && e.item->regra != Regra::Sair &&
           e.item->regra != Regra::SemAcao;
}

// Openers by entry name, and every action and button on screen that runs an entry, so that a
// registration made after the menu was built enables them.
struct Registro {
    // One opener for each name; registering again replaces the earlier one. Empty functions are
    // refused before they get here, so a name that is present can be called.
    std::map<QString, AbreJanela> abridores;
    // The same name may occur more than once, as for a menu action and a quick button. The control
    // is owned by its Qt parent, not by this list: QPointer becomes null when it is deleted, which
    // leaves a dead pair and not a dangling pointer.
    std::vector<std::pair<QPointer<QObject>, QString>> ligados;
};

// Created at first use, so openers can be registered before any menu or window is built.
Registro& registro()
{
    static Registro r;
    return r;
}

// QAction and QWidget have no common base with setEnabled, hence the two casts. An object of
// another type, or a null one, is left alone.
void habilita(QObject* o, bool sim)
{
    if (auto* a = qobject_cast<QAction*>(o))
        a->setEnabled(sim);
    else if (auto* w = qobject_cast<QWidget*>(o))
        w->setEnabled(sim);
}

// Must run after the table of openers has changed, because it reads the new state from there. That
// lets registration and removal share it.
void atualizaLigados(const QString& nome)
{
    auto& lig = registro().ligados;
    const bool registrada = registro().abridores.count(nome) > 0;
    // Drops the pairs whose control is gone; otherwise the list would keep growing as windows with
    // bound controls come and go.
    std::erase_if(lig, [](const auto& l) { return l.first.isNull(); });
    for (const auto& [obj, n] : lig)
        if (n == nome)
            habilita(obj, registrada);
}

// Binds an on-screen control to the entry it runs: enabled exactly while the entry has an opener.
void liga(QObject* o, const QString& nome)
{
    // The pair is stored for registrations still to come, and the state is set at once for an
    // opener that is already there. Both are needed for the order of the two not to matter.
    registro().ligados.emplace_back(o, nome);
    habilita(o, EntradaMenuRegistrada(nome));
}

} // namespace

// ------------------------------------------------------------------ table of entries

bool RegistraEntradaMenu(const QString& nome, AbreJanela abre)
{
    // False leaves the table as it was. It is the answer for an empty function, for a name the
    // index does not know, and for a row that takes no window.
    if (!abre || !levaJanela(nome))
        return false;
    registro().abridores[nome] = std::move(abre);
    // Comes after the store: with the two lines swapped, the controls would be set from the old
    // state and stay grey.
    atualizaLigados(nome);
    return true;
}

void RemoveEntradaMenu(const QString& nome)
{
    // erase returns how many openers it removed, so a name that had none leaves the controls
    // untouched.
    if (registro().abridores.erase(nome))
        atualizaLigados(nome);
}

// Tells whether there is a window to open, and nothing about the user's right to it;
// EntradaMenuLiberada answers that.
bool EntradaMenuRegistrada(const QString& nome)
{
    return registro().abridores.count(nome) > 0;
}

// Finds the place whose right governs a name. A row gives its own place, and a desktop operation
// may borrow a row's. No value means that no right is tied to the name, or that the name is
// unknown.
std::optional<PosicaoMenu> PosicaoEntradaMenu(const QString& nome)
{
    // The default of -1 merges unknown names with desktop-only ones, since neither has a row to
    // take a place from.
    const int i = indice().porNome.value(nome, -1);
    if (i < 0) {
        // direito is the name of the menu entry whose right the operation shares, or null when it
        // has none. It should name a row of the tree, where the second call finds a place and
        // ends.
        for (const OperacaoDesktop& o : OperacoesDesktop)
            if (o.direito && nome == QLatin1String(o.nome))
                return PosicaoEntradaMenu(QString::fromLatin1(o.direito));
        return std::nullopt;
    }
    return indice().itens[size_t(i)].posicao;
}

// A missing file, a missing key and any word other than the four below all mean no. Case and outer
// spaces do not count, so " Sim " is a yes. CriaMenu asks while it builds the bar, so a change
// shows in a bar built afterwards.
bool MostraRamosOcultos()
{
    QSettings s(caminhos::conexaoIni(), QSettings::IniFormat);
    const QString valor = s.value(QStringLiteral("menu/mostrar_ocultos")).toString().trimmed().toLower();
    return valor == QLatin1String("sim") || valor == QLatin1String("s") || valor == QLatin1String("1") ||
           valor == QLatin1String("true");
}

// Changes the value MostraRamosOcultos reads. On a false return the previous file still stands,
// because the new text goes to a temporary file that takes the real name only at the commit.
bool GravaRamosOcultos(bool mostra)
{
    // The file holds the database's password: only the one line changes, the rest is kept as
    // written, and the file stays its owner's alone.
    const QString arquivo = caminhos::conexaoIni();
    QStringList linhas;
    {
        QFile f(arquivo);
        // A file that does not exist is no failure: linhas stays empty and the file is created
        // with the section alone.
        if (f.exists()) {
            // A file that exists but cannot be read has to stop the work here. Going on with no
            // lines would replace the whole file with the two lines of the menu section.
            if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
                return false;
            linhas = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
            // Text ending in a line break splits into one empty piece too many: "a\nb\n" gives
            // "a", "b" and "". It is dropped because the write adds that final break again;
            // otherwise each save would add a blank line.
            if (!linhas.isEmpty() && linhas.last().isEmpty())
                linhas.removeLast();
        }
    }
    const QString nova = QStringLiteral("mostrar_ocultos=") + (mostra ? QStringLiteral("sim") : QStringLiteral("nao"));
    // secao is the index of the "[menu]" line, or -1 while it has not been found. fimSecao is one
    // past the section's last line, and stays at the end of the file when no other section
    // follows.
    qsizetype secao = -1;
    qsizetype fimSecao = linhas.size();
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const QString l = linhas[i].trimmed();
        // Headers before "[menu]" only lead on to the comparison; the first one after it closes
        // the section. With "[a]", "x=1", "[menu]", "", "[b]" the result is secao 2 and fimSecao
        // 4.
        if (l.startsWith(QLatin1Char('['))) {
            if (secao >= 0) {
                fimSecao = i;
                break;
            }
            if (l.compare(QLatin1String("[menu]"), Qt::CaseInsensitive) == 0)
                secao = i;
        }
    }
    bool escrita = false;
    if (secao >= 0) {
        // The search stays between the two bounds, so a key of the same name in another section is
        // not touched. The text before '=' is compared whole, without outer spaces or case:
        // "Mostrar_Ocultos = nao" is replaced, while a line commented out with ';' is not.
        for (qsizetype i = secao + 1; i < fimSecao; ++i)
            if (linhas[i].section(QLatin1Char('='), 0, 0).trimmed().compare(QLatin1String("mostrar_ocultos"), Qt::CaseInsensitive) == 0) {
                linhas[i] = nova;
                escrita = true;
                break;
            }
        if (!escrita) {
            // After the section's last line that is not blank.
            qsizetype onde = fimSecao;
            while (onde > secao + 1 && linhas[onde - 1].trimmed().isEmpty())
                --onde;
            linhas.insert(onde, nova);
        }
    } else {
        // The section goes at the end of the file, where it cannot cut another section in two.
        linhas << QStringLiteral("[menu]") << nova;
    }
    // QSaveFile does not create folders, so on a new installation the open below would fail
    // without this.
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    // Set before anything is written, so the password goes into a file that is already narrowed to
    // its owner.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    f.write((linhas.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    // The result of the write is not looked at above because QSaveFile remembers a failed write
    // and makes the commit fail with it.
    if (!f.commit())
        return false;
    // Applied again to the file that now stands under the real name. Its result does not change
    // the answer, as the setting has been saved by then.
    QFile::setPermissions(arquivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

namespace {

// Judges the row by its own mark alone; callers deal with hidden parents themselves. SempreOculto
// is false under either setting, Oculto follows the setting, and Visivel is true.
bool naTela(const ItemArvore& it, bool mostraOcultos)
{
    return it.exibe == Exibicao::Visivel || (it.exibe == Exibicao::Oculto && mostraOcultos);
}

// The tree in the order the menu shows it: under each parent its entries as the tree has them,
// then the hidden ones, so that a branch the installation's setting brings back comes after every
// entry the clerk already knows and moves none of them. The rights keep the tree's positions.
void poeNaOrdemDaTela(int inicio, int fim, int nivel, std::vector<int>& ordem)
{
    // In Vendas the second list gets OrdemMontagemMenu, Consignacao, DevolucaoConsignacao and
    // EmissaoNotaFiscal, which then follow Orcamentos40Colunas. EspelhoVenda thus appears third,
    // though its rights position is still {6,5,-1}.
    std::vector<std::pair<int, int>> visiveis, ocultos;   // each child's rows [from, to)
    for (int i = inicio; i < fim;) {
        int j = i + 1;
        // Takes in everything deeper than this level, so an entry and its whole branch move as one
        // block. j starts past i, which also keeps the outer loop advancing.
        while (j < fim && indice().itens[size_t(j)].item->nivel > nivel)
            ++j;
        (indice().itens[size_t(i)].item->exibe == Exibicao::Visivel ? visiveis : ocultos).emplace_back(i, j);
        i = j;
    }
    for (const auto* grupo : {&visiveis, &ocultos})
        for (const auto& [de, ate] : *grupo) {
            // The parent goes in ahead of its contents, which the menu builder relies on. For an
            // entry without children de + 1 equals ate, so the call below finds an empty range and
            // adds nothing.
            ordem.push_back(de);
            poeNaOrdemDaTela(de + 1, ate, nivel + 1, ordem);
        }
}

// Row indexes in screen order, worked out once. The setting has no part in it: hidden rows are in
// the list either way, and whether they show is decided for each action.
const std::vector<int>& ordemDaTela()
{
    static const std::vector<int> ordem = [] {
        std::vector<int> r;
        r.reserve(indice().itens.size());
        poeNaOrdemDaTela(0, int(indice().itens.size()), 0, r);
        return r;
    }();
    return ordem;
}

} // namespace

QString MapaMenus(bool mostraOcultos)
{
    QString r;
    int ocultoAte = -1;   // the level of the hidden entry above, while inside it
    QString marcaAcima;   // what that entry is marked with, for all it holds
    for (const int i : ordemDaTela()) {
        const ItemArvore& it = *indice().itens[size_t(i)].item;
        // A row at the hidden entry's level or above it has left the branch. This comes before the
        // row's own mark is looked at, so that Consignacao, right after the hidden
        // OrdemMontagemMenu branch, is judged by itself.
        if (ocultoAte >= 0 && it.nivel <= ocultoAte)
            ocultoAte = -1;
        if (qstrcmp(it.titulo, "-") == 0)
            continue;
        // Unlike the path texts, the map also reduces double spaces inside a caption: "operação
        // (CFOP)" gets a single one.
        QString titulo = QString::fromUtf8(it.titulo).simplified();
        // Of the characters escaped next the backslash is first, because the others add
        // backslashes that a later pass over it would double. "<Totais>" comes out as
        // "\<Totais\>".
        titulo.remove(QLatin1Char('&'));
        // Captions such as "Pedidos de vendas <Totais>" are text, not Markdown.
        for (const QChar c : QStringLiteral("\\*_<>[]`"))
            titulo.replace(c, QString(QLatin1Char('\\')) + c);
        QStringList marcas;
        if (ocultoAte >= 0) {
            // Inside a hidden branch the branch's mark counts and the row's own is not read, since
            // a Visivel row there is out of sight as well.
            marcas << marcaAcima;
        } else if (it.exibe != Exibicao::Visivel) {
            // SempreOculto is marked "oculto" even with mostraOcultos, because naTela refuses it
            // under both settings.
            marcaAcima = naTela(it, mostraOcultos) ? QStringLiteral("mostrado por `mostrar_ocultos`") : QStringLiteral("oculto");
            marcas << marcaAcima;
            ocultoAte = it.nivel;
        }
        const QString nome = QString::fromUtf8(it.nome);
        // levaJanela is asked first because submenus, the exit and the entry without action cannot
        // have an opener and would otherwise all be marked as not available.
        if (levaJanela(nome) && !EntradaMenuRegistrada(nome))
            marcas << QStringLiteral("ainda não disponível");
        // Two spaces for each level make a nested Markdown list: a level 2 row starts with four
        // spaces, then "- ". The top menus are set in bold.
        r += QString(it.nivel * 2, QLatin1Char(' ')) + QStringLiteral("- ") +
             (it.nivel == 0 ? QStringLiteral("**%1**").arg(titulo) : titulo);
        // Marks can add up: a hidden entry without an opener ends in " (oculto, ainda não
        // disponível)".
        if (!marcas.isEmpty())
            r += QStringLiteral(" (") + marcas.join(QStringLiteral(", ")) + QLatin1Char(')');
        r += QLatin1Char('\n');
    }
    return r;
}

// ------------------------------------------------------------------ the tree

void MontaArvoreMenu(QMenuBar* barra, std::function<void(const QString&)> escolhe, bool mostraOcultos)
{
    // The actions share one function instead of each holding a copy. It lives as long as one of
    // their connections does, so the caller need not keep it.
    auto escolha = std::make_shared<std::function<void(const QString&)>>(std::move(escolhe));
    // Screen order puts a parent before its contents, so pais[nivel - 1] is already the right menu
    // when a row needs it. Slots of deeper levels may still hold a menu of the previous branch
    // until a new submenu takes their place.
    QMenu* pais[4] = {};   // the open submenu of each level
    for (const int i : ordemDaTela()) {
        const Entrada& e = indice().itens[size_t(i)];
        const ItemArvore& it = *e.item;
        const QString nome = QString::fromUtf8(it.nome);
        const QString titulo = QString::fromUtf8(it.titulo);
        QAction* acao = nullptr;
        if (e.submenu) {
            // The parent given here also owns the menu, so deleting the bar deletes the whole tree
            // under it.
            auto* menu = new QMenu(titulo, it.nivel == 0 ? static_cast<QWidget*>(barra) : pais[it.nivel - 1]);
            if (it.nivel == 0)
                barra->addMenu(menu);
            else
                pais[it.nivel - 1]->addMenu(menu);
            pais[it.nivel] = menu;
            // The action that stands for the submenu in its parent. With it in acao, the name and
            // the visibility below apply to a branch just as they do to a command.
            acao = menu->menuAction();
        } else if (titulo == QLatin1String("-")) {
            // Needs a menu above it: a separator row must be at level 1 or deeper, as level 0 has
            // no slot to take the parent from.
            acao = pais[it.nivel - 1]->addSeparator();
        } else {
            // A command may sit directly on the bar, as Sobre does; the bar then takes the place
            // of the missing menu.
            QWidget* dono = it.nivel == 0 ? static_cast<QWidget*>(barra) : pais[it.nivel - 1];
            acao = new QAction(titulo, dono);
            if (it.nivel == 0)
                barra->addAction(acao);
            else
                pais[it.nivel - 1]->addAction(acao);
            // With the bar as context the connection ends when the bar is destroyed. The name is
            // captured by value because the local one is gone by the time of the click.
            QObject::connect(acao, &QAction::triggered, barra, [escolha, nome] {
                if (*escolha)
                    (*escolha)(nome);
            });
            // The exit and the entry without action are not bound, so they stay enabled although
            // no opener will ever be registered for them.
            if (levaJanela(nome))
                liga(acao, nome);
        }
        // AcaoNaPosicao finds the action by this name, so it must stay equal to the row's.
        acao->setObjectName(nome);
        // Hiding a submenu's action takes the whole branch off the screen; the actions inside keep
        // their own visibility.
        acao->setVisible(naTela(it, mostraOcultos));
    }
}

// Finds the on-screen action for a rights position: the tree turns the position into a name, and
// the name is looked for in the bar. Null means that the position is not valid, that no row has
// it, or that the bar lacks the action.
QAction* AcaoNaPosicao(const QMenuBar* barra, int menuPrincipal, int menu, int submenu)
{
    // Top menus count from 1 and the lower levels from 0, with -1 for a level not used. A submenu
    // without a menu above it names no place.
    if (!barra || menuPrincipal < 1 || menu < -1 || submenu < -1 || (menu == -1 && submenu != -1))
        return nullptr;
    // By the tree's position, not the place on screen: the hidden branches are shown last.
    const int nivel = menu == -1 ? 0 : submenu == -1 ? 1 : 2;
    const PosicaoMenu posicao{menuPrincipal, menu, submenu};
    for (const Entrada& e : indice().itens) {
        // The level is compared as well because a fourth-level row repeats its parent's position:
        // {4,4,0} at level 2 is RelPosicaoPeriodo and none of its children.
        if (e.item->nivel != nivel || !(e.posicao == posicao))
            continue;
        const QString nome = QString::fromUtf8(e.item->nome);
        // The search goes through all depths, since an action is owned by the menu it sits in and
        // not by the bar itself.
        for (QAction* a : barra->findChildren<QAction*>(nome))
            if (a->objectName() == nome)
                return a;
        return nullptr;
    }
    return nullptr;
}

// ------------------------------------------------------------------ running an entry

namespace {

// The menu's exit and the desktop's exit button both end here, so leaving takes the same steps
// either way.
void sair(TFrm_principal& principal)
{
    principal.ContextoMenu = QStringLiteral("Sair");
    principal.FechaTabelasAuxiliares();
    // The window lets itself close only now that the context says so.
    principal.close();
}

} // namespace

QString MensagemAcessoNegado()
{
    return QStringLiteral("Acesso negado: o usuário não tem permissão para usar esta opção do menu.");
}

namespace {

// Stricter than ExecutaEntradaMenu: without a position, or before the main window exists, the
// answer is no. An operation with no right tied to it is thus refused here, while
// ExecutaEntradaMenu lets it through.
bool PosicaoLiberadaMenu(const std::optional<PosicaoMenu>& posicao)
{
    return posicao && Frm_principal && Frm_principal->DireitoLiberado(posicao->principal, posicao->menu, posicao->submenu);
}

} // namespace

// Answers in silence, for code that only needs to know; LiberaEntradaMenu also tells the user of a
// refusal.
bool EntradaMenuLiberada(const QString& nome)
{
    return PosicaoLiberadaMenu(PosicaoEntradaMenu(nome));
}

// The refusal has already been shown when this returns false, so the caller just stops. An empty
// mensagem selects the standard text.
bool LiberaPosicaoMenu(const std::optional<PosicaoMenu>& posicao, const QString& mensagem)
{
    if (PosicaoLiberadaMenu(posicao))
        return true;
    AvisoUsuario(mensagem.isEmpty() ? MensagemAcessoNegado() : mensagem, QStringLiteral("OK"), QStringLiteral("A"));
    return false;
}

bool LiberaEntradaMenu(const QString& nome, const QString& mensagem)
{
    return LiberaPosicaoMenu(PosicaoEntradaMenu(nome), mensagem);
}

QString MensagemSemConexaoMenu()
{
    return QStringLiteral("A janela não foi aberta, sem conexão com o banco de dados: aguarde a reconexão.");
}

// The one path for running an entry by name, from the menu and from the quick buttons. True means
// that the opener ran or the exit began. False means nothing was opened; the outage, the missing
// right and the empty company box have then been told to the user, while an unknown name or one
// without an opener returns in silence.
bool ExecutaEntradaMenu(TFrm_principal& principal, const QString& nome)
{
    const auto achado = indice().porNome.constFind(nome);
    if (achado == indice().porNome.constEnd())
        return false;
    // Desktop-only names have no row, so e is null and they are treated as plain windows.
    const Entrada* e = *achado >= 0 ? &indice().itens[size_t(*achado)] : nullptr;
    const Regra regra = e ? e->item->regra : Regra::Janela;
    if (e && e->submenu)
        return false;
    // Comes before the outage and the rights, so the program can be left during an outage and by a
    // user with few rights.
    if (regra == Regra::Sair) {
        sair(principal);
        return true;
    }
    // Also ahead of the outage test, so that picking this entry stays silent even then.
    if (regra == Regra::SemAcao)
        return false;
    // Hiding a denied entry is not enough: an entry reached any other way is refused here. A
    // desktop operation that holds a menu entry's right is refused with it.
    const std::optional<PosicaoMenu> posicao = e ? std::optional<PosicaoMenu>(e->posicao) : PosicaoEntradaMenu(nome);
    // During an outage already told, a window would open on nothing, its reads silent behind that box.
    if (DmQuiroval && DmQuiroval->QuedaAvisada()) {
        // Returning here, before the rights and company checks, makes this the one box shown for a
        // pick during an outage.
        AvisoUsuario(MensagemSemConexaoMenu(), QStringLiteral("OK"), QStringLiteral("I"));
        return false;
    }
    // An operation with no right tied to it has no position and passes. Fourth-level entries are
    // tested with their parent's right, whose position they share.
    if (posicao && !principal.DireitoLiberado(posicao->principal, posicao->menu, posicao->submenu)) {
        AvisoUsuario(MensagemAcessoNegado(), QStringLiteral("OK"), QStringLiteral("A"));
        return false;
    }
    // These checks come after the rights, so a user who may not open the window is not first put
    // through the company or cheque check.
    switch (regra) {
    case Regra::EmpresaPrimeiro:
        if (!principal.verificaEmpresa())
            return false;
        break;
    case Regra::ChequePrimeiro:
        if (!principal.VerificaCheque())
            return false;
        break;
    case Regra::CaixaEmpresa:
        // A window without the box counts as having no company chosen, which also keeps the text
        // from being read through a null pointer.
        if (!principal.ComboEmpresa || principal.ComboEmpresa->currentText().isEmpty()) {
            AvisoUsuario(QStringLiteral("Selecione uma empresa"), QStringLiteral("OK"), QStringLiteral("I"));
            return false;
        }
        break;
    // Leaves Janela, as Sair and SemAcao have already returned above.
    default:
        break;
    }
    // Looked up last, so a user without the right is told so even when the window is not
    // registered. A bound control is grey in that case, but other code can still call with the
    // name.
    const auto abridor = registro().abridores.find(nome);
    if (abridor == registro().abridores.end())
        return false;
    // A copy: the opener may register or remove entries while its window is up.
    const AbreJanela abre = abridor->second;
    abre(principal);
    return true;
}

// ------------------------------------------------------------------ the main window's part

namespace {

// The quick buttons of the desktop: the left column, then the top row.
struct BotaoRapido {
    // Says which field of the main window receives the button, so that one loop can create them
    // all.
    QPushButton* TFrm_principal::*membro;
    const char* nomeObjeto;
    const char* titulo;
    // Pixels inside the desktop panel; the height is the same for all of them.
    int left, top, width;
    const char* entrada;        // the entry whose action it runs; null for the exit
    bool verificaEmpresa;       // the company check before the entry's own action
};

// Each button's letter is its own: the menu bar's titles keep theirs (Alt+C opens "&Cadastros"), and
// a button whose every letter another takes is clicked.
const BotaoRapido kBotoes[] = {
    {&TFrm_principal::BtnSair, "BtnSair", "Sa&ir", 16, 72, 81, nullptr, false},
    {&TFrm_principal::BtnEmpresas, "BtnEmpresas", "Emp&resas", 16, 111, 81, "Empresas", false},
    {&TFrm_principal::BtnClientes, "BtnClientes", "C&lientes", 16, 150, 81, "Clientes", false},
    {&TFrm_principal::BtnFornecedores, "BtnFornecedores", "F&ornecedores", 16, 189, 81, "FornecedoresProdutos", false},
    {&TFrm_principal::BtnContasareceber, "BtnContasareceber", "C.Rece&ber", 16, 228, 81, "ContasReceber", true},
    {&TFrm_principal::BtnContasapagar, "BtnContasapagar", "C.Pa&gar", 16, 267, 81, "ContasPagar", true},
    {&TFrm_principal::BtnRecNota, "BtnRecNota", "Compras", 16, 304, 81, "RecebimentoNotas", true},
    {&TFrm_principal::BtnPedidoCompra, "BtnPedidoCompra", "Ped.Compras", 16, 343, 81, "PedidosFornecedores", true},
    {&TFrm_principal::BtnContacorrente, "BtnContacorrente", "Cta.Corrente", 16, 383, 81, "LancamentosContaCorrente", true},
    {&TFrm_principal::BtnProdutos, "BtnProdutos", "&Produtos", 382, 24, 75, "Produtos", true},
    {&TFrm_principal::BtnOrcamento, "BtnOrcamento", "Orç&amento", 464, 24, 80, "OrcamentosClientes", false},
    {&TFrm_principal::BtnPedidoCliente, "BtnPedidoCliente", "Pedido Clie&nte", 550, 24, 92, "PedidosClientes", true},
    {&TFrm_principal::BtnVendas, "BtnVendas", "Espel&ho Venda", 647, 24, 97, "EspelhoVenda", true},
    {&TFrm_principal::BtnPesquisaProduto, "BtnPesquisaProduto", "Pes&quisa Produto", 749, 24, 113,
     NomePesquisaProduto, false},
};

// The closest pair in the left column, C.Pagar at 267 and Compras at 304, is 37 apart, which
// leaves 12 pixels between them. A taller button uses up that gap.
constexpr int kAlturaBotao = 25;
// Must equal the top given in the upper row's entries of kBotoes: the loop recognises that row by
// this number to give it the hand cursor.
constexpr int kTopoLinhaDeCima = 24;

} // namespace

// Builds the bar and then the quick buttons. The desktop panel, if the window has one, must exist
// by then, as the buttons are created inside it.
void TFrm_principal::CriaMenu()
{
    Mnu_principal = new QMenuBar(this);
    Mnu_principal->setObjectName(QStringLiteral("Mnu_principal"));
    // The rights rows then hide what the user may not use, shown branches included.
    MontaArvoreMenu(Mnu_principal, [this](const QString& nome) { ExecutaEntradaMenu(*this, nome); }, MostraRamosOcultos());
    // The bar is placed by a layout, so a window without one gets an empty one with no margins. A
    // layout that is already there keeps its margins and spacing.
    if (!layout()) {
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
    }
    layout()->setMenuBar(Mnu_principal);

    QFont fonte;
    // Where the Windows face is missing, a face of the same metrics keeps the captions inside.
    fonte.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                       QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("Liberation Sans Narrow"),
                       QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    // Given in pixels and not in points, like the button sizes, so the captions keep their
    // proportion to the fixed widths.
    fonte.setPixelSize(11);
    fonte.setBold(true);
    // Without a panel the buttons go straight on the window, at the same coordinates.
    QWidget* desktop = PnlDesktop ? static_cast<QWidget*>(PnlDesktop) : static_cast<QWidget*>(this);
    for (const BotaoRapido& b : kBotoes) {
        auto* btn = new QPushButton(QString::fromUtf8(b.titulo), desktop);
        btn->setObjectName(QString::fromLatin1(b.nomeObjeto));
        btn->setGeometry(b.left, b.top, b.width, kAlturaBotao);
        btn->setFont(fonte);
        // A desktop button is no dialog's default: a stray Enter on the desktop opens or ends nothing.
        btn->setAutoDefault(false);
        // Teal while usable only: a button whose entry is disabled greys out with it.
        QPalette pal = btn->palette();
        for (const QPalette::ColorGroup grupo : {QPalette::Active, QPalette::Inactive})
            pal.setColor(grupo, QPalette::ButtonText, QColor(0x00, 0x80, 0x80));
        btn->setPalette(pal);
        if (b.top == kTopoLinhaDeCima)
            btn->setCursor(Qt::PointingHandCursor);
        // Stores the button in the field its row names, so the rest of the window reaches it as an
        // ordinary member.
        this->*b.membro = btn;
        // Only the exit has no entry. It is not bound to an opener, so it stays enabled, and the
        // loop goes on before the binding below would read the null name.
        if (!b.entrada) {
            // The exit is clicked or reached by its letter; it never holds the focus a key could press.
            btn->setFocusPolicy(Qt::NoFocus);
            connect(btn, &QPushButton::clicked, this, [this] {
                // Both optional steps are looked up at the moment of the click, so they may be
                // registered after the buttons are made. When neither is, the click goes straight
                // to the exit.
                const auto lembrete = registro().abridores.find(QString::fromLatin1(NomeSairComAviso));
                if (lembrete != registro().abridores.end()) {
                    const AbreJanela lembra = lembrete->second;
                    // The reminder answers through ContextoMenu: it must leave "Sair" there for
                    // the exit to go on. As below, a copy is called, so the function survives a
                    // change of the table while it runs.
                    lembra(*this);
                    // The reminder's other button goes back to the program.
                    if (ContextoMenu != QLatin1String("Sair"))
                        return;
                }
                const auto aviso = registro().abridores.find(QString::fromLatin1(NomeAvisoFechamento));
                if (aviso != registro().abridores.end()) {
                    const AbreJanela avisa = aviso->second;
                    avisa(*this);
                    // Paints at once. A plain update would wait for the event loop, and the window
                    // is closed right after this.
                    repaint();
                }
                sair(*this);
            });
            continue;
        }
        const QString entrada = QString::fromLatin1(b.entrada);
        const bool checaEmpresa = b.verificaEmpresa;
        // Ties the button to the same name as its menu entry, so both turn grey or usable
        // together.
        liga(btn, entrada);
        // For these buttons the company check comes before everything else. C.Receber runs
        // verificaEmpresa first, and then ExecutaEntradaMenu asks about the connection, the right
        // and VerificaCheque; the same entry picked in the menu skips the first step.
        connect(btn, &QPushButton::clicked, this, [this, entrada, checaEmpresa] {
            if (checaEmpresa && !verificaEmpresa())
                return;
            ExecutaEntradaMenu(*this, entrada);
        });
    }
}

QAction* TFrm_principal::AcaoMenu(int menuPrincipal, int menu, int submenu) const
{
    // Takes a position as the rights store it: (1, 0, 1) gives the action of ConfiguraNotaFiscal,
    // and (1, -1, -1) that of the Sistema menu itself.
    return AcaoNaPosicao(Mnu_principal, menuPrincipal, menu, submenu);
}
