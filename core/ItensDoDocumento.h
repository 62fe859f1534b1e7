#pragma once
// The join of a document's items to their own header. Sale, return and purchase-order numbers
// repeat from store to store (the point-of-sale stores number their own), so an item belongs to
// the header of its store and number, and of its kind where the items table holds several.
// Every statement that joins these items to a header takes its condition from here.
#include <QString>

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
