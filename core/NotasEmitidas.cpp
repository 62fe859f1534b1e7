#include "core/NotasEmitidas.h"

#include "core/Documentos.h"

namespace {

ServicoChavesNfe& servico()
{
    static ServicoChavesNfe s;
    return s;
}

} // namespace

QString NomeNotaEmitida(const DocumentoEmitido& d)
{
    switch (d.tipo) {
    case NotaEmitida::Venda:
        return QStringLiteral("a venda %1").arg(d.numero);
    case NotaEmitida::OutraMovimentacao:
        return QStringLiteral("a outra movimentação %1").arg(d.numero);
    case NotaEmitida::DevolucaoVenda:
        return QStringLiteral("a devolução de venda %1").arg(d.numero);
    case NotaEmitida::DevolucaoCompra:
        return QStringLiteral("a devolução de compra %1").arg(d.numero);
    case NotaEmitida::Consignacao:
        return QStringLiteral("a consignação %1").arg(d.numero);
    case NotaEmitida::DevolucaoConsignacao:
        return QStringLiteral("a devolução de consignação %1").arg(d.numero);
    case NotaEmitida::Compra:
        break;
    }
    return QStringLiteral("a compra %1 do fornecedor %2").arg(d.nota.trimmed()).arg(d.fornecedor);
}

QString OndeRegistrarChaveNfe(NotaEmitida tipo)
{
    // As the menu bar shows each list's entry (a test holds them to the menu's tree).
    switch (tipo) {
    case NotaEmitida::Venda:
        return QStringLiteral("Vendas > Espelho venda");
    case NotaEmitida::OutraMovimentacao:
        return QStringLiteral("Vendas > Outras movimentações");
    case NotaEmitida::DevolucaoVenda:
        return QStringLiteral("Vendas > Devolução de vendas > Devolução de uma nota");
    case NotaEmitida::DevolucaoCompra:
        return QStringLiteral("Compras > Devoluções > Cadastro");
    case NotaEmitida::Consignacao:
        return QStringLiteral("Vendas > Consignação");
    case NotaEmitida::DevolucaoConsignacao:
        return QStringLiteral("Vendas > Devolução de consignação > Devolução de uma nota");
    case NotaEmitida::Compra:
        break;
    }
    return QStringLiteral("Compras > Recebimento de notas fiscais");
}

QString EntradaDaListaDaChaveNfe(NotaEmitida tipo)
{
    switch (tipo) {
    case NotaEmitida::Venda:
        return QStringLiteral("EspelhoVenda");
    case NotaEmitida::OutraMovimentacao:
        return QStringLiteral("OutrasMovimentacoes");
    case NotaEmitida::DevolucaoVenda:
        return QStringLiteral("DevolucaoVendasUmaNota");
    case NotaEmitida::DevolucaoCompra:
        return QStringLiteral("DevolucaoComprasCadastro");
    case NotaEmitida::Consignacao:
        return QStringLiteral("Consignacao");
    case NotaEmitida::DevolucaoConsignacao:
        return QStringLiteral("DevolucaoConsignacaoUmaNota");
    case NotaEmitida::Compra:
        break;
    }
    return QStringLiteral("RecebimentoNotas");
}

QString ChaveDigitadaNfe(const QString& texto)
{
    return CaracteresCnpj(texto);
}

void RegistraServicoChavesNfe(ServicoChavesNfe s)
{
    servico() = std::move(s);
}

const ServicoChavesNfe& ServicoDeChavesNfe()
{
    return servico();
}
