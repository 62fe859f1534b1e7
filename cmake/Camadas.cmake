# The layers of the library: one line per source folder, bottom to top, with the folders it may include
# from (its own is always allowed) and its units that are rules, free of widgets (a unit is a .h/.cpp
# pair, named without extension, relative to its folder). The build makes its targets from it (a folder's
# windows and its rules, the rules compiled with Qt Core and the rules below them only); the check of
# CTest (camadas) reads it and fails on an include it does not allow; scripts/camadas --docs writes
# docs/camadas.md from it.
#
# Where the order needs care:
# - db is the bottom: the data layer and the few units it needs itself (the password hashes, the
#   Brazilian number and date formats that its fields and queries use), so that nothing above it is
#   pulled into it;
# - platform stands on db (the report engine's details are bound to a data set);
# - returns and consign are neighbours, neither uses the other: a consignment's return is its own document;
# - exchange (the terminals' files), reports and maintenance are the top: each may read every subsystem
#   below it, none another of the three; app (the window table) is above them all.
set(TOLVAR_CAMADAS)
macro(tolvar_camada pasta)
  cmake_parse_arguments(_tolvar_camada "" "" "USA;REGRAS" ${ARGN})
  list(APPEND TOLVAR_CAMADAS ${pasta})
  set(TOLVAR_CAMADA_${pasta}_USA ${_tolvar_camada_USA})
  set(TOLVAR_CAMADA_${pasta}_REGRAS ${_tolvar_camada_REGRAS})
endmacro()

# The include lines still pointing upward, each waiting for its fix (the unit's move or an opener in
# the window table): the check lets exactly these through and fails when one of them is gone, so that
# this list only shrinks.
set(TOLVAR_CAMADAS_PENDENTES)
macro(tolvar_camada_pendente arquivo inclui)
  list(APPEND TOLVAR_CAMADAS_PENDENTES "${arquivo}>${inclui}")
endmacro()

# The units free of widgets that are not rules, each with the reason it stays with the windows; the
# check fails on any other unit free of widgets outside REGRAS, so that a new one is placed on purpose.
set(TOLVAR_CAMADAS_COM_JANELAS)
macro(tolvar_com_janelas unidade porque)
  list(APPEND TOLVAR_CAMADAS_COM_JANELAS ${unidade})
  set(TOLVAR_COM_JANELAS_${unidade} "${porque}")
endmacro()

tolvar_camada(db          REGRAS BrLocale CriaBanco DataSet DataSource Database DbError Decimal
                                 FbClient Field MemTable Query Savepoint Senhas ServicoBanco SqlScript UpdateSql)
tolvar_camada(platform    USA db
                          REGRAS Caminhos Mail PortaImpressora Windows1252)
tolvar_camada(core        USA db platform
                          REGRAS BuscaCampo ClientesRepresentante Contadores Documentos ErroAplicacao GravacaoBanco
                                 GravacaoCadastro GravacaoUsuario ItensDoDocumento NotasEmitidas OrigemTitulos ParametrosLoja RegistroLido Sessao
                                 UsuarioFez ValorDaLinha VXSystem)
tolvar_camada(registers   USA db platform core
                          REGRAS CopiaProdutosLoja)
tolvar_camada(partners    USA db platform core registers
                          REGRAS GravacaoCliente)
tolvar_camada(products    USA db platform core registers partners
                          REGRAS ArquivosBalanca ExplosaoComposicao Mercad RegrasPrecos SituacaoIcms)
tolvar_camada(stock       USA db platform core registers partners products
                          REGRAS EtiquetasPpla Inventario LancamentoEstoque Transferencias)
tolvar_camada(finance     USA db platform core registers partners products stock
                          REGRAS BaixaMultipla RegrasFinanceiras Titulos TitulosPagar TitulosReceber uExtenso)
tolvar_camada(orders      USA db platform core registers partners products stock finance
                          REGRAS OrdemMontagem PedidoDoOrcamento RegrasOrcamentos RegrasPedidos)
tolvar_camada(sales       USA db platform core registers partners products stock finance orders
                          REGRAS ExclusaoVenda GeracaoNfeVenda LancamentoVenda LancamentoVendaAgencia OutrasMovimentacoes
                                 RegrasVendas)
tolvar_camada(purchases   USA db platform core registers partners products stock finance orders sales
                          REGRAS ImportacaoXmlCompra LancamentoCompras PedidosFornecedor RegrasCompras
                                 RegrasPedidosFornecedor)
tolvar_camada(fiscal      USA db platform core registers partners products stock finance orders sales
                              purchases
                          REGRAS RegrasNotaFiscal efd/CarregaTxt efd/FormasEfd efd/VerificadorEfd nfe/AvisosNfe nfe/ChavesNfe nfe/DestinoNfe nfe/EscritoresNfe
                                 nfe/ExportacaoNfe nfe/FichaEfdNfe nfe/FormasNfe nfe/IcmsNfe nfe/NotaDocumentoNfe nfe/NotaConsignacaoNfe
                                 nfe/NotaDevolucaoCompraNfe nfe/NotaDevolucaoVendaNfe nfe/NotaOutraMovimentacaoNfe
                                 nfe/NotaVendaNfe nfe/PartilhaNfe nfe/PisCofinsNfe nfe/RegistroNfe nfe/RegistrosComunsNfe
                                 nfe/TotaisNfe)
tolvar_camada(returns     USA db platform core registers partners products stock finance orders sales
                              purchases fiscal
                          REGRAS DevolucaoVenda LancamentoDevCompras)
tolvar_camada(consign     USA db platform core registers partners products stock finance orders sales
                              purchases fiscal
                          REGRAS DevolucaoConsignacao LancamentoConsignacao)
tolvar_camada(exchange    USA db platform core registers partners products stock finance orders sales
                              purchases fiscal returns consign
                          REGRAS ArquivoInventario ArquivoMovimento ArquivoProdutosPdv MovimentoLoja RecebeVendas)
tolvar_camada(reports     USA db platform core registers partners products stock finance orders sales
                              purchases fiscal returns consign
                          REGRAS RegrasRelatoriosEstoque)
tolvar_camada(maintenance USA db platform core registers partners products stock finance orders sales
                              purchases fiscal returns consign)
tolvar_camada(app         USA db platform core registers partners products stock finance orders sales
                              purchases fiscal returns consign exchange reports maintenance)

tolvar_com_janelas(core/AbreLista "mostra uma janela de lista, pelo executor de janelas de platform/Dialogs")
tolvar_com_janelas(core/BuscaOrdenada "preenche e mostra a janela de busca (TFrm_TelaCampo)")
tolvar_com_janelas(core/ConexaoServidor "lê a conexão aberta do módulo de dados (core/DTMQUIROVAL)")
tolvar_com_janelas(core/ConsultasCompartilhadas "as consultas do módulo de dados, às quais as janelas se ligam")
tolvar_com_janelas(core/EditorDocumento "a base das janelas de documento: mostra o cabeçalho nos campos da tela, pergunta ao balconista e fecha a janela")
tolvar_com_janelas(core/ImpressaoVendaUnica "a impressão da lista de vendas, que a tabela das janelas entrega")
tolvar_com_janelas(core/JanelasSistema "registra janelas")
tolvar_com_janelas(core/LinhasDoDocumento "a grade das linhas de um editor de documento, sobre core/UnitUtil")
tolvar_com_janelas(core/MapaMenus "lê a árvore do menu principal")
tolvar_com_janelas(core/Unt_alteraTabelas "roda no login pelo módulo de dados (core/DTMQUIROVAL) e avisa pelas caixas de core/UnitUtil")
tolvar_com_janelas(partners/JanelasRamosEAreas "registra janelas")
tolvar_com_janelas(products/AberturaProduto "o abridor do editor de produtos, que a janela dele define")
tolvar_com_janelas(products/CustosProdutos "registra janelas")
tolvar_com_janelas(products/TabelasProdutos "registra janelas")
tolvar_com_janelas(stock/JanelasEstoque "registra janelas")
tolvar_com_janelas(orders/JanelasPedidos "registra janelas")
tolvar_com_janelas(orders/PlanilhaOrcamento "usa core/UnitUtil")
tolvar_com_janelas(sales/CabecalhoParcelasVenda "o que os cabeçalhos de venda entregam às janelas das parcelas")
tolvar_com_janelas(purchases/OrcamentosCompra "usa core/UnitUtil e orders/PlanilhaOrcamento")
tolvar_com_janelas(exchange/UDM "o módulo de dados do comunicador, sobre core/DTMQUIROVAL")
tolvar_com_janelas(reports/Dgr "usa core/UnitUtil e reports/TabelasTrabalho")
