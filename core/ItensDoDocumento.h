#pragma once
// The join of a document's items to their own header. Sale, return and purchase-order numbers
// repeat from store to store (the point-of-sale stores number their own), so an item belongs to
// the header of its store and number, and of its kind where the items table holds several.
// Every statement that joins these items to a header takes its condition from here.
#include <QString>

class QVariant;
class Transaction;

enum class DocumentoComItens {
    Venda,            // MERCVENDAS to CABVENDAS, MERCVENDAST to CABVENDAST: CDLOJA, NBOLETO, TBOLETO
    DevolucaoVenda,   // DEVMERCVENDAS to CABDEVVENDAS: CDLOJA, NBOLETO
    PedidoCompra,     // MERCPEDFORNEC to CABPEDFORN: CDLOJA, NPEDIDO
    Compra,           // MERCCOMPRAS to CABCOMPRAS: CDLOJA, CDFRN, NDOCUM (note numbers repeat between suppliers)
    ParcelaVenda,     // PARCVENDAS to CABVENDAS: CDLOJA, NBOLETO
    TituloVenda,      // CONTASARECEBER to CABVENDAS: CDLOJA, NBOLETO
    NotaFiscal,       // MERCNOTAFISCAL to CABNOTAFISCAL: CDLOJA, NBOLETO, NF
};

// The join condition of the items `itens` to the header `cabecalho` (table names or aliases).
QString JuncaoItensDoDocumento(DocumentoComItens documento, const QString& itens, const QString& cabecalho);

// What a client bought of a product and colour in all its sales, and what its sales returns took
// back of it (the code's case and the colour's case and blanks aside, as the returns count): without
// the return numbered `exceto` (0: none left out), and with `loja` and `nota`, only what the returns
// took of that sale (the rows that name it, and those of a return of that N.F. that name none). A
// return whose note was cancelled took nothing back: the authority holds no return of those units.
// The returns' limit and the sale's deletion weigh the same two sums.
double CompradoPeloCliente(Transaction& transacao, const QVariant& cliente, const QString& produto, const QString& cor);
double DevolvidoPeloCliente(Transaction& transacao, const QVariant& cliente, const QString& produto, const QString& cor,
                            int exceto = 0, const QString& loja = QString(), const QString& nota = QString());
