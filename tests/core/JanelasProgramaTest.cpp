// Every window the program has built is reachable from its menu entry: the entry is enabled and
// opens that window. A window built but left out of the program's registration shows here.
#include "tests/registers/AmbienteCadastros.h"

#include "app/JanelasPrograma.h"
#include "core/FiltroRelatorio.h"
#include "core/MapaMenus.h"
#include "core/ProgramasExternos.h"
#include "core/Usuarios.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QApplication>
#include <QTreeWidget>

#include <cxxabi.h>
#include <cstdlib>
#include <typeinfo>

namespace {

// One row ties a menu entry to the window it must open. The name in `entrada` is compared with the
// action's objectName and also passed to the registration calls, so it must match both exactly.
// `classe` is compared with the demangled C++ type name, so a class in a namespace is written in
// full, as in `report::ReportPreview`.
struct JanelaDoMenu {
    const char* entrada;
    const char* classe;   // the window it opens; null: an action that opens no window of its own
    // Left out of a row it is false, so most rows need two values. When true, the opening test
    // queues a Yes before the entry runs, and the test of the representative edits passes over the
    // row.
    bool pergunta = false;   // asks first whether to go on (answered yes)
};

// A window added to the program's menu needs a row here, or the reverse walk in the first test
// fails on its entry. The entry name is the key, not the class: TFrm_Fornec serves three entries
// and TFrm_Produtos five. The fixture's destructor uses the same rows to undo the registration, so
// an entry absent from the table would also stay registered for the tests that follow.
const JanelaDoMenu kJanelasDoMenu[] = {
    {"Parametros", "TFrm_Parametros"},
    {"Percentuais", "TFrm_DetalhesPercentuais"},
    {"AlterarPrecoVenda1", "TFrm_Produtos1"},
    {"Inicializadores", "TFrm_Par"},
    {"ParametrosPdvFiscal", "TfrmConfig"},
    {"Empresas", "TFrm_Local"},
    {"Consignados", "TFrm_Local"},
    {"Bairros", "TFrm_Bairro"},
    {"Cidades", "TFrm_Cidade"},
    {"Estados", "TFrm_Estado"},
    {"Representantes", "TFrm_Func"},
    {"Instaladores", "TFrm_Instalador"},
    {"Usuarios", "TFrm_Usuarios"},
    {"ClassificacaoCliente", "TFrm_ConsultaEquipamentos"},
    {"Carros", "TFrm_Carro"},
    {"DescricaoLancamento", "TFrm_DescLanc"},
    {"ClassificacaoFiscal", "TFrm_ClasFisc"},
    {"Cfop", "TFrm_OpFiscal"},
    {"AliquotasIcmsPdv", "TFrm_Aliquota"},
    {"ImpressorasFiscais", "TFrm_ImpPaf"},
    {"Bancos", "TFrm_bancos"},
    {"Feriados", "TFrm_Feriado"},
    {"FormaPagamento", "TFrm_FormaPgto"},
    {"Moedas", "TFrm_Moedas"},
    {"CentroCusto", "TFrm_consultacentrocusto"},
    {"AgendaEnderecos", "TFrm_Agenda"},
    {"AgendaCompromissos", "TFrm_Compromisso"},
    {"TiposCompromisso", "TFrm_TpCompromisso"},
    {"RelEstoqueNegativo", "report::ReportPreview", true},
    {"RelEstoqueDisponivel", "report::ReportPreview", true},
    {"RelPosicaoPrecoCadastro", "TFrm_RelPosicaoEstoque"},
    {"RelContasReceber", "TFrm_RelContasAReceber"},
    {"RelContasReceberTodas", "TFrm_RelContasAReceber1"},
    {"RelContasCorrentes", "TFrm_RelContaCorrente"},
    {"MapaResumo", "TFrm_MapaResumo"},
    {"RelSangria", "TFrm_Sangria"},
    {"RelContasPagar", "TFrm_RelContasAPagar"},
    {"RelContasPagarTodas", "TFrm_RelContasAPagar1"},
    {"RelContasPagarTxtTodas", "TFrm_RelContasAPagar2"},
    {"RelContasPagarTxtEmpresa", "TFrm_RelContasAPagar3"},
    {"RelDgr", "TFrm_RelDre"},
    {"RelFluxoCaixa", "TFrm_RelFluxoCaixa"},
    {"RelResumoFinanceiro", "TFrm_RelResumo"},
    {"RelEncargosSociais", "TFrm_RelPrevisaoEProvisaoEncargosSociais"},
    {"RelTotaisPlanoContas", "TFrm_Totalplano"},
    {"RelPosicaoPedidosAbertos", "TFrm_RelPosicaoEstoque3"},
    {"RelPosicaoTodasEmpresas", "TFrm_RelPosicaoEstoqueTodas"},
    {"RelPosicaoPeriodoTxt", "TFrm_Rel4PosicaoEstoque"},
    {"RelPosicaoSaldoAtual", "TFrm_RelPosicaoEstoque12"},
    {"RelPosicaoUltimoCusto", "TFrm_RelPosicaoEstoque10"},
    {"RelPosicaoControlados", "TFrm_RelPosicaoEstoque16"},
    {"RelMovimentacaoNota", "TFrm_RelPosicaoEstoque8"},
    {"RelReposicaoEstoque", "TFrm_RelPosicaoEstoque5"},
    {"RelMovimentacaoEstoque", "TFrm_RelMovimentacaoEstoque"},
    {"RelPosicaoImpostos", "TFrm_RelPosicaoEstoque7"},
    {"RelPosicaoGrupo", "TFrm_Rel1posicaoestoque"},
    {"RelPosicaoQuantidade", "TFrm_RelPosicaoEstoque9"},
    {"RelEstoqueMenor", "TFrm_RelEstoqueCondicional"},
    {"RelEstoqueMaior", "TFrm_RelEstoqueCondicional"},
    {"RelComposicaoProdutos", "TFrm_RelComposicaoProdutos"},
    {"RelPrecosProdutos", "TFrm_RelPrecosProdutos"},
    {"RelPrecosGrupoSubGrupo", "TFrm_Rel2posicaoestoque"},
    {"ModeloP3", "TFrm_RelModeloP3"},
    {"ModeloP7", "TFrm_RelModeloP7"},
    {"RelPedidosPendentes", "TFrm_RelPedidosPendentes"},
    {"RelComprasRealizadas", "TFrm_RelComprasRealizadas"},
    {"RelComprasPorProduto", "TFrm_RelComprasPorProduto"},
    {"RelControladosEntradas", "TFrm_RelComprasPorProduto3"},
    {"RelProdutosPedidosCompra", "TFrm_RelProdPedidos33"},
    {"RelPrecosReferencia", "TFrm_RelRefMrc"},
    {"RelFornecedoresSemCompras", "TFrm_RelFornecedoresSemComprar"},
    {"LimpezaAcumuladores", nullptr, true},
    {"OtimizacaoBanco", "TFrm_Backup"},
    {"CopiaBanco", "TFrm_BkpRst"},
    {"LogExclusoes", "TFrm_ArquivoLog"},
    {"LogBackup", "TFrm_ArquivoLogBackUp"},
    {"LimpezaBoletosVenda", "TFrm_Limpeza"},
    {"LimpezaBoletosCompra", "TFrm_Limpeza"},
    {"LimpezaBoletosTransferencia", "TFrm_Limpeza"},
    {"LimpezaContasReceber", "TFrm_Limpeza"},
    {"LimpezaContasPagar", "TFrm_Limpeza"},
    {"FechamentoTurno", "TFrm_Limpeza"},
    {"LimpezaContasCorrentes", "TFrm_Limpeza"},
    {"LimpezaProdutosFornecedor", "TFrm_Limpaprod"},
    {"LimpezaMovimentacaoEstoque", "TFrm_LimpMov"},
    {"LimpezaMovimentacaoConta", "TFrm_LimpConta"},
    {"ConsolidacaoEstoque", "TFrm_AcertaEstoque"},
    {"AtualizaValorMovimentacao", "TFrm_AcertaMov"},
    {"AcertarDataVenda", "TFrm_AcertaData"},
    {"AcertarReferenciaCompras", "TFrm_AcertaRef"},
    {"AcertarPedidos", "TFrm_AcertaPed"},
    {"AlterarCodigoProduto", "TFrm_AcertaCodigo"},
    {"InativarProdutos", "TFrm_InativaProd"},
    {"ArredondarPrecoVenda", "TFrm_Arredonda"},
    {"AtualizaPrecoFornecedor", "TFrm_AcertaPr"},
    {"AlterarUnidadeMedida", "TFrm_AcertaUnd"},
    {"Manual", nullptr},
    {"Sobre", "TFrm_Sobre"},
    {"Clientes", "TFrm_clientes"},
    {"FornecedoresProdutos", "TFrm_Fornec"},
    {"OutrosFornecedores", "TFrm_Fornec"},
    {"Transportadoras", "TFrm_Fornec"},
    {"RelClientesSemComprar", "TFrm_RelClientesSemComprar"},
    {"RamosAtividade", "TFrm_Ramo"},
    {"AreasVenda", "TFrm_Area"},
    {"RelAniversariantes", "TFrm_RelAniversario"},
    {"RelCurvaAbcClientes", "TFrm_RelCurvaAbcCliente"},
    {"EmailClientes", "TFrm_EnviaEmail"},
    {"Cores", "TFrm_Cor"},
    {"MensagemRestricao", "TFrm_Linha"},
    {"MensagensNF", "TFrm_MensagensNF"},
    {"ConfiguraNotaFiscal", "TFrm_ConsultaConfiguraImpressora"},
    {"EmissaoNotaFiscal", "TFrm_NotasFiscais"},
    {"OutrasNotasFiscais", "TFrm_NotasFiscaisOut"},
    {"EnviarMovimentoPdv", "TFrm_RelMovimento"},
    {"ProcessarMovimentoPdv", "TFrm_RelmovimentoPdv"},
    {"EnviarInventarioPdv", "TFrm_RelInvent"},
    {"ProcessarInventarioPdv", "TFrm_RecebInvent"},
    {"EnviarProdutos", "TFrm_RelMercad"},
    {"ReceberProdutos", "TFrm_Recebprod"},
    {"MovimentosEstoque", "TFrm_Movim"},
    {"MovimentacaoEstoque", "TFrm_DetalhesMovimento"},
    {"PosicaoEstoque", "TFrm_DetalhesEstoque"},
    {"ValidadeLotes", "TFrm_Validade"},
    {"Inventario", "TFrm_DetalhesCont"},
    {"PedidosClientes", "TFrm_ConsPedVendas"},
    {"OrcamentosClientes", "TFrm_ConsOrcamentos"},
    {"OrdemMontagem", "TFrm_ConsCabOrdemServico"},
    {"RelatorioCorte", "TFrm_RelProgramaDeCorte"},
    {"EspelhoVenda", "TFrm_ConsultaCabVendas"},
    {"RecebimentoNotas", "TFrm_ConsultaCabCompras"},
    {"PedidosFornecedores", "TFrm_ConsPedForn"},
    {"OrcamentoFornecedores", "TFrm_ConsCabOrcCompras"},
    {"DevolucaoComprasCadastro", "TFrm_ConsultaDevCompras"},
    {"DevolucaoConsignacaoUmaNota", "TFrm_ConsultaDevConsignacao"},
    {"DevolucaoConsignacaoVariasNotas", "TFrm_ConsultaDevConsignacao1"},
    {"OutrasMovimentacoes", "TFrm_ConsCabCortesias"},
    {"VendaTerceiros", "TFrm_ConsultaCabVendasT"},
    {"RelVendasTerceiros", "TFrm_RelBoletoVendas1"},
    {"RelComissaoPagamento", "TFrm_RelComissaoVendedor"},
    {"RelComissaoProdutos", "TFrm_RelComissaoProdutos"},
    {"RelVendasAnoRepresentante", "TFrm_RelRepresentanteAnual"},
    {"RelFaturamentoDiario", "TFrm_RelBoletoVendas6"},
    {"RelFaturamentoRepresentante", "TFrm_RelBoletoVendas"},
    {"RelFechamentoDiario70", "TFrm_RelBoletoVendas2"},
    {"RelFechamentoDiario80", "TFrm_RelBoletoVendas3"},
    {"RelFaturamentoInstalador", "TFrm_Rel1BoletoVendas"},
    {"RelFaturamentoEstado", "TFrm_Rel8BoletoVendas"},
    {"RelFaturamentoOrcamentos", "TFrm_RelBoletoVendas7"},
    {"RelDevolucaoRepresentante", "TFrm_RelBoletoDev"},
    {"RelOutrasMovimentacoes", "TFrm_RelBoletoOut"},
    {"RelFaturamentoRepresentanteClientes", "TFrm_RelBoletoVendas5"},
    {"RelFaturamentoGerente", "TFrm_RelBoletoVendas8"},
    {"TransferenciaEmpresas", "TFrm_ConsultaTransferencias"},
    {"TransferenciaEmbalagens", "TFrm_ConsultaTransfEmb"},
    {"EtiquetasJoias", "TFrm_Etiquetasjoias"},
    {"EtiquetasRoupas3Linhas", "TFrm_EtiquetasRoupas"},
    {"EtiquetasRoupas2Linhas", "TFrm_EtiquetasRoupas2"},
    {"EtiquetaSurfWear", "TFrm_EtiquetasRoupas3"},
    {"BalancaFilizola", "TFrm_RelFilizola"},
    {"EtiquetaJatoTinta", "TFrm_RelEtiqJt"},
    {"EtiquetaGondola", "TFrm_RelEtiqGondola"},
    {"EtiquetaMalaDireta", "TFrm_RelEtiq"},
    {"PlanoContas", "TFrm_PlanoDeContas"},
    {"MeiosPagamento", "TFrm_MeioPgto"},
    {"ContasReceber", "TFrm_ConsultaContasAReceber"},
    {"ContasPagar", "TFrm_ConsultaContasAPagar"},
    {"CadastroContasCorrentes", "TFrm_Conta"},
    {"LancamentosContaCorrente", "TFrm_Conta"},
    {"ControleCheques", "TFrm_Conta"},
    {"TransferenciaContas", "TFrm_TransfContaCorrente"},
    {"Produtos", "TFrm_Produtos"},
    {"Servicos", "TFrm_Produtos"},
    {"AtivoFixo", "TFrm_Produtos"},
    {"MateriaPrima", "TFrm_Produtos"},
    {"MateriaisConsumo", "TFrm_Produtos"},
    {"Grupos", "TFrm_Grupo"},
    {"SubGrupos", "TFrm_SGrupo"},
    {"Unidades", "TFrm_Unidade"},
    {"LocalizacaoProduto", "TFrm_Setor"},
    {"Tamanho", "TFrm_Tamanho"},
    {"Referencia", "TFrm_Refer"},
    {"FormacaoPrecos", "TFrm_FormacaoCustos"},
    {"AtualizaCustoComposicao", "TFrm_AtualizaCustos"},
    {"AtualizaCustoMedio", "TFrm_AcertaCustoMedio"},
    {"DevolucaoVendasUmaNota", "TFrm_ConsultaDevVendas"},
    {"Consignacao", "TFrm_ConsultaConsignacao"},
    {"RelConsignacao", "TFrm_RelConsig"},
    {"Efd", "TFrm_Sintegra"},
    {"DevolucaoVendasVariasNotas", "TFrm_ConsultaDevVendasV"},
    {"RelVendasComProduto", "TFrm_RelVendasPorProduto5"},
    {"RelVendasProdutoAnual", "TFrm_RelVendasPorProduto6"},
    {"RelProdutosDevolvidos", "TFrm_RelDevProduto"},
    {"RelPlanilhaEstoque", "TFrm_RelPlanilha"},
    {"RelPlanilhaVendas", "TFrm_RelPlaGrp"},
    {"RelControladosSaidas", "TFrm_RelComprasPorProdutos4"},
    {"RelVendasPorProduto", "TFrm_RelVendasPorProduto2"},
    {"RelCurvaAbcProdutos", "TFrm_RelCurvaAbc"},
    {"RelPrecoDiferente", "TFrm_RelVendasPorProduto4"},
    {"RelVendasPorCliente", "TFrm_RelVendasPorCliente"},
    {"RelVendasPorFornecedor", "TFrm_RelVendasPorFornecedor"},
    {"RelVendasPorGrupo", "TFrm_RelVendasPorGrupo"},
    {"RelOrcamentosComProduto", "TFrm_RelVendasPorProduto9"},
    {"RelPedidosComProduto", "TFrm_RelVendasPorProduto13"},
    {"RelProdutosSemVender", "TFrm_RelProdutosSemVender"},
    {"RelNotasFiscaisFormulario", "TFrm_RelNotasFiscais"},
    {"RelNotasFiscaisManuais", "TFrm_RelNotasFiscaisManuais"},
    {"RelParcelasVenda", "TFrm_RelParcVnd"},
    {"RelPedidosVenda", "TFrm_RelPedidos"},
    {"RelPedidosComSaldo", "TFrm_RelPedidos1"},
    {"RelPedidosTotais", "TFrm_RelPedidosTotais"},
    {"RelPedidosComOC", "TFrm_RelPedidosComOC"},
    {"RelProdutosAtendidos", "TFrm_RelProdpedidos8"},
    {"RelProdutosPedidosVenda", "TFrm_RelProdPedidos"},
    {"RelProdutosComprar", "TFrm_RelProdPedidos9"},
    {"MovimentacaoEstoqueFoto", "TFrm_DetalhesMovimento9"},
    {"RelVendasPorProdutoCusto", "TFrm_RelVendasPorProduto"},
    {"ConsultaOrdemCompra", "TFrm_ConsultaOrdemCompra"},
    {"Orcamentos40Colunas", "TFrm_ConsOrcamentos1"},
    {"GraficoMensal", "TFrm_GraficoGeral"},
};

// The window's own class (most register lists have no meta-object of their own).
QString ClasseDaJanela(const QDialog& d)
{
    // typeid on a reference to a polymorphic type gives the dynamic type, so a handler that
    // receives a plain QDialog& still learns the derived class. QMetaObject's className() would
    // give the nearest ancestor that has Q_OBJECT, which for many windows is a shared base.
    int estado = 0;
    // With the Itanium ABI names that GCC and Clang use, "11TFrm_Bairro" becomes "TFrm_Bairro".
    // Passing a null buffer makes __cxa_demangle allocate the result with malloc, and a status
    // other than 0 means that there is no result.
    char* nome = abi::__cxa_demangle(typeid(d).name(), nullptr, nullptr, &estado);
    // On a failed demangling the raw name is kept, so the comparison fails with something readable
    // instead of reading a null pointer.
    const QString classe = QString::fromLatin1(estado == 0 ? nome : typeid(d).name());
    // The buffer came from malloc, so it goes back through free and not delete. The QString above
    // already holds its own copy, and free accepts the null left by a failed demangling.
    std::free(nome);
    return classe;
}

// Prepares what the entries ask for before their windows open: a chosen company, parameters, a
// stock row and a client. Registration and the external launcher are shared by the whole process
// and outlive one test, so the constructor's changes to them are undone in the destructor.
class JanelasProgramaTest : public AmbienteCadastros {
protected:
    JanelasProgramaTest()
    {
        // The copy has to be taken before the two assignments below, because lancadorExterno()
        // gives access to the shared launcher itself. Taken later, it would hold the stubs and the
        // destructor would restore those.
        antigo = lancadorExterno();
        // Both stubs report success without doing anything, so walking through the whole menu
        // starts no program and opens no address on the machine running the tests, while the
        // entries go on as if the launch had worked.
        lancadorExterno().inicia = [](const QString&, const QStringList&) { return true; };
        lancadorExterno().abre = [](const QUrl&) { return true; };
        RegistraJanelasDoPrograma();
        principal->ComboEmpresa->addItem(QStringLiteral("001   -  LOJA UM"));
        // The stock and parameter rows inserted below are for store 001, the code that starts this
        // item's text, so the company chosen on the desktop and the data agree.
        principal->ComboEmpresa->setCurrentIndex(0);
        // A negative stock row, so that the stock lists have a page to show.
        tdb.exec("insert into MERCAD (CDMRC, DESCRMERC) values ('P1', 'CAMISA');"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, PEDCLIE, PEDFORN) values ('P1', '', '001', 'A', -2, 0, 0);"
                 // A client with an address, so that the e-mail to clients opens.
                 "insert into CLIENTES (CDCLIE, NOME, EMAIL, STATUS) values (1, 'ANA', 'ana@exemplo.com.br', 'A');"
                 // The cheque means, which the receivables entry asks for before its window.
                 "insert into PARAMETROS (CDLOJA, CHEQUEVISTA, CHEQUEPRE) values ('001', 'CHV', 'CHP')");
        // Comes after the inserts, so that the PARAMETROS row of store 001 already exists when the
        // parameters are opened.
        principal->AbreParametros();
        // Drops whatever was recorded while the environment was being set up. The tests compare or
        // search the recorded texts, and a message from the setup would be taken for one of
        // theirs.
        script.clearMessages();
    }
    ~JanelasProgramaTest() override
    {
        // Puts back the whole launcher, both functions at once, whatever a test did to it.
        lancadorExterno() = antigo;
        // The other tests register what they need themselves.
        for (const JanelaDoMenu& j : kJanelasDoMenu)
            RemoveEntradaMenu(QString::fromLatin1(j.entrada));
        // These two names are registered along with the windows but have no row in the table, so
        // the loop above does not reach them.
        RemoveEntradaMenu(QString::fromLatin1(NomePesquisaProduto));
        RemoveEntradaMenu(QString::fromLatin1(NomeSairComAviso));
    }
    // Held by value: a reference or pointer to the shared launcher would follow the stubs and have
    // nothing to restore.
    LancadorExterno antigo;
};

// Checks both directions: first each row of the table against the menu, then each registered leaf
// of the menu against the table. The first alone would miss an entry registered without a row, the
// second a row whose window was never registered.
TEST_F(JanelasProgramaTest, EveryBuiltWindowIsEnabledInTheMenuAndOpensFromIt)
{
    // Filled while the rows are walked and read by the reverse walk further down, so the loop over
    // the table has to run first.
    QSet<QString> naTabela;
    for (const JanelaDoMenu& j : kJanelasDoMenu) {
        const QString entrada = QString::fromLatin1(j.entrada);
        SCOPED_TRACE(j.entrada);
        naTabela << entrada;
        // The position is looked up by name and then turned back into an action. The name check
        // after it closes the circle, so a position that leads to a neighbouring entry is caught
        // before anything is triggered.
        const auto posicao = PosicaoEntradaMenu(entrada);
        ASSERT_TRUE(posicao);
        QAction* acao = principal->AcaoMenu(posicao->principal, posicao->menu, posicao->submenu);
        ASSERT_NE(acao, nullptr);
        // An entry one level further down is an action of that submenu.
        if (acao->objectName() != entrada && acao->menu())
            for (QAction* a : acao->menu()->actions())
                if (a->objectName() == entrada)
                    acao = a;
        // Also covers the search in the submenu: when no child has the name, `acao` is still the
        // submenu's own action and the test stops here instead of triggering the wrong thing.
        ASSERT_EQ(acao->objectName(), entrada);
        EXPECT_TRUE(EntradaMenuRegistrada(entrada));
        // A hidden entry (the manual) is reached by its key, not through the menu.
        EXPECT_TRUE(acao->isEnabled() || !acao->isVisible());

        QString aberta;
        // The answer and the window handler are queued before the entry runs, because the question
        // and the window come up inside the trigger call and the test gets no turn until they are
        // dealt with.
        if (j.pergunta)
            script.answer(ui::Button::Yes);
        if (j.classe)
            script.onForm([&](QDialog& d) {
                // The class is read before closing, while the dialog certainly still exists. If no
                // window comes up `aberta` stays empty, and the comparison below fails by showing
                // an empty name against the expected one.
                aberta = ClasseDaJanela(d);
                d.close();
            });
        script.clearMessages();
        // An invisible action cannot be chosen from the menu, so the entry is run by its name
        // instead, the same call that the tests below use to open windows directly.
        if (acao->isVisible())
            acao->trigger();
        else
            EXPECT_TRUE(ExecutaEntradaMenu(*principal, entrada));
        // A handler still pending means that the window never came. The two counts are checked for
        // each entry because a leftover handler or Yes would be consumed by the next one and put
        // the failure under the wrong name.
        EXPECT_EQ(script.pendingForms(), 0);
        EXPECT_EQ(script.pendingAnswers(), 0);
        if (j.classe)
            EXPECT_EQ(aberta, QString::fromLatin1(j.classe));
        // A window closed with deleteLater() is destroyed when its event is delivered, and this
        // loop does not return to an event loop between entries. Delivering those events here
        // keeps closed windows from piling up or being found by the next entry.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // No registered entry is missing from the table.
    std::function<void(const QList<QAction*>&)> percorre = [&](const QList<QAction*>& acoes) {
        for (QAction* a : acoes) {
            // An action that has a menu is only descended into; the registration check falls on
            // the leaves. A leaf that is not registered is passed over, since this walk looks for
            // entries missing from the table, not for entries without a window.
            if (a->menu())
                percorre(a->menu()->actions());
            else if (EntradaMenuRegistrada(a->objectName()))
                EXPECT_TRUE(naTabela.contains(a->objectName())) << a->objectName().toStdString();
        }
    };
    percorre(principal->Mnu_principal->actions());

    // The desktop's product search, which no menu entry opens.
    QString aberta;
    script.onForm([&](QDialog& d) {
        aberta = ClasseDaJanela(d);
        d.close();
    });
    // The button must be enabled first, since click() on a disabled button does nothing and would
    // leave the handler unused and `aberta` empty.
    EXPECT_TRUE(principal->BtnPesquisaProduto->isEnabled());
    principal->BtnPesquisaProduto->click();
    EXPECT_EQ(aberta, QStringLiteral("TFrm_PesquisaProduto"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The program's registration alone, as the map of the menus is printed before any main window is
// made, leaves no entry unavailable: every window of the menu is built.
TEST_F(JanelasProgramaTest, TheMapOfTheMenusMarksNothingUnavailable)
{
    // These are the two rows with no window class. They are removed because the fixture has
    // already built a main window and registered everything; after the removal, the call below is
    // what has to bring them back.
    RemoveEntradaMenu(QStringLiteral("Manual"));
    RemoveEntradaMenu(QStringLiteral("LimpezaAcumuladores"));
    RegistraJanelasDoPrograma();
    const QString mapa = MapaMenus();
    // The line break right after the title is part of the check: a remark added to the end of this
    // entry's line would make the search fail. It also proves that the map has content, which the
    // negative check below could not show on an empty text.
    EXPECT_TRUE(mapa.contains(QStringLiteral("- Limpeza dos acumuladores de estoque\n")));
    EXPECT_FALSE(mapa.contains(QStringLiteral("ainda não disponível"))) << mapa.toStdString();
}

// The windows offered at the end of their branches open from the menu and close with Esc, as a clerk
// leaves them; the rights editor denies each of them, and the two daily closings, to a user.
TEST_F(JanelasProgramaTest, TheEntriesAtTheEndOfTheirBranchesOpenForTheClerkAndCanBeDenied)
{
    // Here the position is written out, unlike in the large table, so an entry that moves within
    // its branch fails. {6, 9, 29} is principal 6, menu 9, submenu 29; a -1 in the last place, as
    // in {6, 10, -1}, is an entry that sits directly in the branch.
    struct Entrada {
        const char* nome;
        PosicaoMenu posicao;
        const char* classe;
    };
    const Entrada entradas[] = {
        {"MovimentacaoEstoqueFoto", {4, 5, -1}, "TFrm_DetalhesMovimento9"},
        {"RelFechamentoDiario70", {6, 9, 29}, "TFrm_RelBoletoVendas2"},
        {"RelFechamentoDiario80", {6, 9, 30}, "TFrm_RelBoletoVendas3"},
        {"RelVendasPorProdutoCusto", {6, 9, 31}, "TFrm_RelVendasPorProduto"},
        {"ConsultaOrdemCompra", {6, 9, 32}, "TFrm_ConsultaOrdemCompra"},
        {"Orcamentos40Colunas", {6, 10, -1}, "TFrm_ConsOrcamentos1"},
        {"GraficoMensal", {7, 6, 12}, "TFrm_GraficoGeral"},
    };
    // JOAO must be a stored user, because the rights editor finds him by name in the users query
    // and the menu is later rebuilt for him.
    tdb.exec("insert into USUARIO (USUARIO, SENHA, DTCADASTRO, GERENTE) values ('ANA', 'A', current_date, '5');"
             "insert into USUARIO (USUARIO, SENHA, DTCADASTRO, GERENTE) values ('JOAO', 'J', current_date, '2')");
    for (const Entrada& e : entradas) {
        SCOPED_TRACE(e.nome);
        ASSERT_EQ(PosicaoEntradaMenu(QString::fromLatin1(e.nome)), e.posicao);
        QAction* acao = principal->AcaoMenu(e.posicao.principal, e.posicao.menu, e.posicao.submenu);
        ASSERT_NE(acao, nullptr);
        ASSERT_EQ(acao->objectName(), QString::fromLatin1(e.nome));
        EXPECT_TRUE(acao->isEnabled() && acao->isVisible());
        QString aberta;
        bool fechou = false;
        script.onForm([&](QDialog& d) {
            aberta = ClasseDaJanela(d);
            // The key goes to the widget that has the focus, as a real keyboard would send it, so
            // an edit or grid that swallows Esc is noticed. A window where nothing has the focus
            // receives it itself, since keyClick needs a widget.
            QWidget* alvo = d.focusWidget() ? d.focusWidget() : &d;
            QTest::keyClick(alvo, Qt::Key_Escape);
            // The result is noted before the fallback below closes a window that ignored Esc. That
            // close only lets the test go on; `fechou` stays false and the check after the trigger
            // still reports the window.
            fechou = !d.isVisible();
            if (!fechou)
                d.close();
        });
        acao->trigger();
        EXPECT_EQ(script.pendingForms(), 0);
        EXPECT_EQ(aberta, QString::fromLatin1(e.classe));
        EXPECT_TRUE(fechou);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    script.onForm<TFrm_Usuarios>([&](TFrm_Usuarios& f) {
        // The record is chosen before the tab is changed, so the alteration and the rights saved
        // below are JOAO's and not those of whichever user the query stood on.
        ASSERT_TRUE(DmQuiroval->Qr_Usuarios->locate(QStringLiteral("USUARIO"), QStringLiteral("JOAO")));
        f.PageControl1->setCurrentWidget(f.TabAlteracao);
        QTest::mouseClick(f.BtnSelecionarMenu, Qt::LeftButton);
        for (const Entrada& e : entradas) {
            QTreeWidgetItem* no = f.NoDoDireito(e.posicao);
            ASSERT_NE(no, nullptr) << e.nome;
            // visualItemRect is in viewport coordinates, so a node scrolled out of sight would
            // have its centre outside the visible area and the click would miss it.
            f.TreeView1->scrollToItem(no);
            QTest::mouseClick(f.TreeView1->viewport(), Qt::LeftButton, {}, f.TreeView1->visualItemRect(no).center());
            // One click must turn a granted entry into a denied one, shown by icon 0. JOAO starts
            // with no denials, so a node that was already denied would be switched back and fail
            // here.
            EXPECT_EQ(TFrm_Usuarios::IconeDoNo(no), 0) << e.nome;
        }
        QTest::mouseClick(f.Btb_Salvar, Qt::LeftButton);
        // The texts are given as the failure's message, so a refused save shows its reason.
        EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join(" / ").toStdString();
        f.close();
    });
    EXPECT_TRUE(ExecutaEntradaMenu(*principal, QStringLiteral("Usuarios")));
    EXPECT_EQ(script.pendingForms(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Takes JOAO's place without going through the login: the user logged in is changed and the
    // menu is built again for the same name. Both are needed for the denials saved above to show
    // in the menu and in the entries run by name.
    dm->UsuarioLogado = QStringLiteral("JOAO");
    principal->Monta_Menu(QStringLiteral("JOAO"));
    for (const Entrada& e : entradas) {
        SCOPED_TRACE(e.nome);
        EXPECT_FALSE(principal->AcaoMenu(e.posicao.principal, e.posicao.menu, e.posicao.submenu)->isVisible());
        script.clearMessages();
        // Hiding an entry does not by itself stop it, as the first test runs a hidden one by name.
        // The denial therefore has to hold on this path too: the call returns false and exactly
        // one message is recorded.
        EXPECT_FALSE(ExecutaEntradaMenu(*principal, QString::fromLatin1(e.nome)));
        EXPECT_EQ(script.texts(), QStringList{MensagemAcessoNegado()});
    }
    // The other entries of the same branches stay.
    EXPECT_TRUE(principal->AcaoMenu(4, 4, -1)->isVisible());
    // Position 28 stands just before the first denied entry of that submenu, 29, as {4, 4} stands
    // before {4, 5}. A denial that spread to the whole branch or slipped by one place would hide
    // them.
    EXPECT_TRUE(principal->AcaoMenu(6, 9, 28)->isVisible());
    dm->UsuarioLogado = QStringLiteral("ANA");
}

// The way a clerk reaches them without the mouse: Alt and the branch's letter opens its menu, the up
// arrow from its first entry goes round to the last one, Enter opens the window.
TEST_F(JanelasProgramaTest, TheEntriesAtTheEndOfTheirBranchesAreReachedByKeys)
{
    // Alt and the branch's letter, then the up arrow from the branch's end to each title of the path
    // (the right arrow into a submenu), and Enter on the entry.
    struct Caminho {
        // `letra` opens the branch and `titulos` is the path inside it, one title per menu level,
        // the last being the entry itself. Titles are used because this test compares what the
        // clerk sees highlighted, not object names.
        Qt::Key letra;
        QStringList titulos;
        const char* classe;
    };
    const QString relatorios = QStringLiteral("Relatórios");
    const Caminho caminhos[] = {
        {Qt::Key_E, {QStringLiteral("Movimentação de estoque com foto")}, "TFrm_DetalhesMovimento9"},
        {Qt::Key_V, {QStringLiteral("Orçamentos 40 colunas")}, "TFrm_ConsOrcamentos1"},
        {Qt::Key_V, {relatorios, QStringLiteral("Consulta de itens de pedidos por OC")}, "TFrm_ConsultaOrdemCompra"},
        {Qt::Key_V, {relatorios, QStringLiteral("Vendas por produtos com o custo da venda")}, "TFrm_RelVendasPorProduto"},
        {Qt::Key_V, {relatorios, QStringLiteral("Fechamento diário 80%")}, "TFrm_RelBoletoVendas3"},
        {Qt::Key_V, {relatorios, QStringLiteral("Fechamento diário 70%")}, "TFrm_RelBoletoVendas2"},
        {Qt::Key_F, {relatorios, QStringLiteral("Gráfico mensal de receitas e custos")}, "TFrm_GraficoGeral"},
    };
    // A menu text carries an '&' before its shortcut letter, so it is removed before comparing.
    // Without an active action the result is empty, which matches no title and lets the search
    // loop press the arrow.
    const auto titulo = [](const QAction* a) { return a ? QString(a->text()).remove(QLatin1Char('&')) : QString(); };
    principal->show();
    principal->activateWindow();
    // Alt with a letter reaches the menu bar only in the active window, so the test stops here if
    // the system does not grant activation, rather than failing later on each path.
    ASSERT_TRUE(QTest::qWaitForWindowActive(principal.get()));
    for (const Caminho& c : caminhos) {
        SCOPED_TRACE(c.titulos.join(QStringLiteral(" > ")).toStdString());
        QString aberta;
        script.onForm([&](QDialog& d) {
            aberta = ClasseDaJanela(d);
            d.close();
        });
        QTest::keyClick(principal.get(), c.letra, Qt::AltModifier);
        QMenu* menu = nullptr;
        // The popup may appear a little after the key, so the assignment is repeated inside the
        // condition until a menu is found or two seconds pass.
        QTRY_VERIFY_WITH_TIMEOUT((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr, 2000);
        for (int nivel = 0; nivel < c.titulos.size(); ++nivel) {
            // From the second level on, the previous round has left the submenu's title
            // highlighted, so the right arrow opens it.
            if (nivel > 0) {
                QTest::keyClick(menu, Qt::Key_Right);
                QMenu* sub = nullptr;
                // The parent menu remains the active popup until the submenu shows, so finding a
                // menu is not enough: it has to be a different one from `menu`.
                QTRY_VERIFY_WITH_TIMEOUT((sub = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr
                                             && sub != menu,
                                         2000);
                menu = sub;
            }
            // The title is compared before each key, so an entry already highlighted needs none.
            // The limit of 60 turns a missing title into a failed check below instead of an
            // endless circle. If position 32 is the last in its submenu, going up from the first
            // entry meets 32, 31, 30 and 29, the fourth key being the 70% closing.
            for (int i = 0; i < 60 && titulo(menu->activeAction()) != c.titulos[nivel]; ++i)
                QTest::keyClick(menu, Qt::Key_Up);
            ASSERT_EQ(titulo(menu->activeAction()), c.titulos[nivel]);
        }
        QTest::keyClick(menu, Qt::Key_Return);
        // The window may open after the key call has returned, so the test waits for its handler
        // to be used before reading `aberta`.
        QTRY_COMPARE_WITH_TIMEOUT(script.pendingForms(), 0, 2000);
        EXPECT_EQ(aberta, QString::fromLatin1(c.classe));
        // The next path looks for any active popup right after its Alt key; a menu still closing
        // from this one would be taken for the new branch.
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::activePopupWidget() == nullptr, 2000);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Opens each window of the table that needs no question and, in the report filters, types another
// representative's code where a representative can be typed. The edits are found by name, so a new
// report is covered as soon as it has a row and follows the naming.
TEST_F(JanelasProgramaTest, EveryReportsRepresentativeEditRefusesAnotherCodeToARestrictedUser)
{
    tdb.exec("insert into COMIS (CDCOM, NOMECOMIS, CDLOJA, GERENTE) values ('007', 'SETE', '001', 'S');"
             "insert into COMIS (CDCOM, NOMECOMIS, CDLOJA, GERENTE) values ('008', 'OITO', '001', 'S')");
    // Ties the user to representative 007. Both codes exist in COMIS, so the refusal of 008
    // concerns the user's restriction and not an unknown code.
    dm->CdComUsuario = QStringLiteral("007");
    QStringList comRepresentante;
    for (const JanelaDoMenu& j : kJanelasDoMenu) {
        // An action without a window would leave its handler waiting for the next entry, and an
        // entry that asks first would need an answer that is not queued here.
        if (!j.classe || j.pergunta)
            continue;
        SCOPED_TRACE(j.entrada);
        script.onForm([&](QDialog& d) {
            // A window that is not a report filter gives null and goes straight to the close,
            // which stands outside this block so that every window opened by the walk is closed.
            if (auto* filtro = dynamic_cast<TFiltroRelatorio*>(&d)) {
                for (QLineEdit* e : filtro->findChildren<QLineEdit*>()) {
                    // Accepts Edt_CdCom, Edt_CdCom1, Edt_CdCom2 and Edt_ComisIni and, being
                    // anchored at both ends, nothing longer. An edit with another name is not
                    // tested, so a new naming has to be added here.
                    static const QRegularExpression nome(QStringLiteral("^Edt_(CdCom[12]?|ComisIni)$"));
                    // isVisibleTo asks whether the edit shows within the form, so one that the
                    // report hides is passed over: a clerk could not type in it.
                    if (!nome.match(e->objectName()).hasMatch() || !e->isVisibleTo(filtro))
                        continue;
                    // Kept as entry and edit, for example "RelContasReceber.Edt_ComisIni", for the
                    // final check: if the pattern or the cast stopped matching, the loop would
                    // test nothing and still pass without it.
                    comRepresentante << QString::fromLatin1(j.entrada) + QLatin1Char('.') + e->objectName();
                    script.clearMessages();
                    e->setFocus();
                    e->clear();
                    QTest::keyClicks(e, QStringLiteral("008"));
                    QTest::keyClick(e, Qt::Key_Return);
                    // Lets work that the edit posted for later run before the texts are read. The
                    // messages were cleared for this edit, so the refusal found belongs to it and
                    // not to the one before.
                    QCoreApplication::processEvents();
                    EXPECT_TRUE(script.texts().contains(QStringLiteral("Código do representante não autorizado.")))
                        << e->objectName().toStdString() << ": " << script.texts().join(" / ").toStdString();
                    e->clear();
                    // Leaves the user's own code in place of the refused one, so that moving to
                    // the next edit or closing the window does not happen with 008 still typed.
                    QTest::keyClicks(e, QStringLiteral("007"));
                }
            }
            d.close();
        });
        EXPECT_TRUE(ExecutaEntradaMenu(*principal, QString::fromLatin1(j.entrada)));
        EXPECT_EQ(script.pendingForms(), 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The walk met the representative edits of the sales, billing, commission and financial reports.
    for (const char* esperado : {"RelVendasComProduto.Edt_CdCom1", "RelVendasPorCliente.Edt_CdCom1",
                                 "RelContasReceber.Edt_ComisIni", "RelOrcamentosComProduto.Edt_CdCom1"})
        EXPECT_TRUE(comRepresentante.contains(QString::fromLatin1(esperado))) << esperado;
}

} // namespace
