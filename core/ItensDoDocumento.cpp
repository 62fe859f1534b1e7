#include "core/ItensDoDocumento.h"

QString JuncaoItensDoDocumento(DocumentoComItens documento, const QString& itens, const QString& cabecalho)
{
    switch (documento) {
    case DocumentoComItens::Venda:
        // An item that does not state its kind (older writers) belongs to the header of its number.
        return QStringLiteral("%2.CDLOJA = %1.CDLOJA and %2.NBOLETO = %1.NBOLETO "
                              "and %2.TBOLETO = coalesce(%1.TBOLETO, %2.TBOLETO)")
            .arg(itens, cabecalho);
    case DocumentoComItens::DevolucaoVenda:
    case DocumentoComItens::ParcelaVenda:
    case DocumentoComItens::TituloVenda:
        return QStringLiteral("%2.CDLOJA = %1.CDLOJA and %2.NBOLETO = %1.NBOLETO").arg(itens, cabecalho);
    case DocumentoComItens::Compra:
        return QStringLiteral("%2.CDLOJA = %1.CDLOJA and %2.CDFRN = %1.CDFRN and %2.NDOCUM = %1.NDOCUM").arg(itens, cabecalho);
    case DocumentoComItens::NotaFiscal:
        return QStringLiteral("%2.CDLOJA = %1.CDLOJA and %2.NBOLETO = %1.NBOLETO and %2.NF = %1.NF").arg(itens, cabecalho);
    case DocumentoComItens::PedidoCompra:
        return QStringLiteral("%2.CDLOJA = %1.CDLOJA and %2.NPEDIDO = %1.NPEDIDO").arg(itens, cabecalho);
    }
    return {};
}
