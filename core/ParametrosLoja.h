#pragma once
// The store's own settings (the PARAMETROS row of one store), read in one place with the store bound
// as a parameter. Texts come as stored (a missing column or row reads as empty), so each caller keeps
// its own comparison; the numbers a store may leave empty are optional.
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

    // The invoice.
    std::optional<int> modeloImpressora;       // MODELOIMPRESSORA: the printer layout's SEQ
    int registrosNotaFiscal = 0;               // REGISTROSNOTAFISCAL: items per form (0 when empty)
    QString tipoNota;                          // TIPONOTA: "1" typed numbers
    QString tipoNotaCfop;                      // TIPONOTACFOP: "C" one CFOP per item
    QString gerarFinanceiro;                   // GERARFINANCEIRO
    std::optional<qint64> numeroNotaFiscal;    // NUMERONOTAFISCAL: the last number given
    QString notaFiscal2;                       // NOTAFISCAL2

    // Products.
    QString prodAutomatico;                    // PRODAUTOMATICO: "0" codes given by the system
    QString tamDescrProduto;                   // TAMDESCRPRODUTO: "0" the short description
    QString marcaEmpresas;                     // MARCAEMPRESAS: "S" every store ticked

    // Finance.
    QString chequeVista;                       // CHEQUEVISTA: the means of a cheque at sight
    QString chequePre;                         // CHEQUEPRE: the means of a post-dated cheque
};

// Reads the row of the store in the transaction given; a store without a row reads as the defaults,
// with existe false.
ParametrosLoja LeParametrosLoja(Transaction& transacao, const QString& loja);
