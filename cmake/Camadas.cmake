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

tolvar_camada(db          REGRAS BrLocale CriaBanco DataSet DataSource Database DbError Decimal
                                 FbClient Field MemTable Query Savepoint Senhas ServicoBanco SqlScript UpdateSql)
tolvar_camada(platform    USA db
                          REGRAS Caminhos Windows1252)
tolvar_camada(core        USA db platform
                          REGRAS BuscaCampo ClientesRepresentante Contadores Documentos ErroAplicacao GravacaoBanco ItensDoDocumento
                                 OrigemTitulos ParametrosLoja RegistroLido Sessao UsuarioFez VXSystem)
tolvar_camada(registers   USA db platform core)
tolvar_camada(partners    USA db platform core registers)
tolvar_camada(products    USA db platform core registers partners
                          REGRAS ArquivosBalanca ExplosaoComposicao RegrasPrecos)
tolvar_camada(stock       USA db platform core registers partners products
                          REGRAS LancamentoEstoque Transferencias)
tolvar_camada(finance     USA db platform core registers partners products stock
                          REGRAS BaixaMultipla RegrasFinanceiras Titulos TitulosPagar TitulosReceber)
tolvar_camada(orders      USA db platform core registers partners products stock finance
                          REGRAS PedidoDoOrcamento RegrasOrcamentos RegrasPedidos)
tolvar_camada(sales       USA db platform core registers partners products stock finance orders
                          REGRAS ExclusaoVenda GeracaoNfeVenda LancamentoVenda LancamentoVendaAgencia RegrasVendas)
tolvar_camada(purchases   USA db platform core registers partners products stock finance orders sales
                          REGRAS LancamentoCompras RegrasCompras RegrasPedidosFornecedor)
tolvar_camada(fiscal      USA db platform core registers partners products stock finance orders sales
                              purchases
                          REGRAS RegrasNotaFiscal efd/CarregaTxt efd/FormasEfd nfe/AvisosNfe nfe/DestinoNfe nfe/EscritoresNfe
                                 nfe/ExportacaoNfe nfe/FormasNfe nfe/IcmsNfe nfe/Layout200Nfe nfe/NotaConsignacaoNfe
                                 nfe/NotaDevolucaoCompraNfe nfe/NotaDevolucaoVendaNfe nfe/NotaOutraMovimentacaoNfe
                                 nfe/NotaVendaNfe nfe/PartilhaNfe nfe/PisCofinsNfe nfe/RegistroNfe nfe/RegistrosComunsNfe
                                 nfe/TotaisNfe)
tolvar_camada(returns     USA db platform core registers partners products stock finance orders sales
                              purchases fiscal
                          REGRAS LancamentoDevCompras)
tolvar_camada(consign     USA db platform core registers partners products stock finance orders sales
                              purchases fiscal
                          REGRAS LancamentoConsignacao)
tolvar_camada(exchange    USA db platform core registers partners products stock finance orders sales
                              purchases fiscal returns consign
                          REGRAS ArquivoInventario ArquivoMovimento ArquivoProdutosPdv)
tolvar_camada(reports     USA db platform core registers partners products stock finance orders sales
                              purchases fiscal returns consign
                          REGRAS RegrasRelatoriosEstoque)
tolvar_camada(maintenance USA db platform core registers partners products stock finance orders sales
                              purchases fiscal returns consign)
tolvar_camada(app         USA db platform core registers partners products stock finance orders sales
                              purchases fiscal returns consign exchange reports maintenance)

