#pragma once
// The store's own settings (the PARAMETROS row of one store), read in one place with the store bound
// as a parameter. Texts come as stored (a missing column or row reads as empty), so each caller keeps
// its own comparison; the numbers a store may leave empty are optional; the S/N flags are true for "S".
#include <QString>

#include <optional>

class Transaction;

struct ParametrosLoja {
    bool existe = false;                       // the store has a row

    // The quotation's defaults.
    QString validade;                          // VALIDADE
    QString prazoEntrega;                      // PRAZOENTREGA
    QString condicao;                          // CONDICAO
    QString fatMinimo;                         // FATMINIMO
    bool alteraOrc = false;                    // ALTERAORC: a quoted item's description may be typed over
    bool montaProdutos = false;                // MONTAPRODUTOS: orders of assembled products are flagged

    // The invoice.
    std::optional<int> modeloImpressora;       // MODELOIMPRESSORA: the printer layout's SEQ
    std::optional<int> registrosNotaFiscal;    // REGISTROSNOTAFISCAL: items per form
    QString tipoNota;                          // TIPONOTA: "1" typed numbers
    QString tipoNotaCfop;                      // TIPONOTACFOP: "C" one CFOP per item
    QString gerarFinanceiro;                   // GERARFINANCEIRO
    std::optional<qint64> numeroNotaFiscal;    // NUMERONOTAFISCAL: the last number given
    QString notaFiscal1;                       // NOTAFISCAL1
    QString notaFiscal2;                       // NOTAFISCAL2
    QString modelo;                            // MODELO: the new note's model

    // Products.
    QString prodAutomatico;                    // PRODAUTOMATICO: "0" codes given by the system
    QString tamDescrProduto;                   // TAMDESCRPRODUTO: "0" the short description
    QString marcaEmpresas;                     // MARCAEMPRESAS: "S" every store ticked
    QString decimais;                          // DECIMAIS: the quantities' display format
    bool executaAlteraDados = false;           // EXECUTAALTERADADOS

    // Sales and purchases.
    std::optional<int> clientesDiversos;       // CLIENTESDIVERSOS: the walk-in client's code
    bool mostraPedidos = false;                // MOSTRAPEDIDOS: a sale's orders are chosen after the client
    bool rateioCompras = false;                // RATEIOCOMPRAS: a purchase's discount and freight spread on its items
    QString cdMpgVenda;                        // CDMPGVENDA: a sale's means of payment
    std::optional<int> codContaVenda;          // CODCONTAVENDA
    QString cdMpgRecNf;                        // CDMPGRECNF: a purchase's means of payment
    std::optional<int> codContaCompra;         // CODCONTACOMPRA
    QString cdPlanCompra;                      // CDPLANCOMPRA
    QString cdPlanFrete;                       // CDPLANFRETE
    std::optional<int> codContaCaixa;          // CODCONTACAIXA: the point of sale's account

    // Finance.
    QString chequeVista;                       // CHEQUEVISTA: the means of a cheque at sight
    QString chequePre;                         // CHEQUEPRE: the means of a post-dated cheque
    // The clearing days of a cheque: of the city above or below the limit, and of another state.
    std::optional<int> diasChequeSuperior;     // DIASCHEQUESUPERIOR
    std::optional<int> diasChequeInferior;     // DIASCHEQUEINFERIOR
    QString diasChequeInterestadualSup;        // DIASCHEQUEINTERESTADUALSUP (stored as text)
    QString diasChequeInterestadualInf;        // DIASCHEQUEINTERESTADUALINF (stored as text)
};

// Reads the row of the store in the transaction given; a store without a row reads as the defaults,
// with existe false.
ParametrosLoja LeParametrosLoja(Transaction& transacao, const QString& loja);

// An optional code or number as a text box shows it: empty when the store left it empty.
QString TextoDoParametro(const std::optional<int>& valor);
QString TextoDoParametro(const std::optional<qint64>& valor);
