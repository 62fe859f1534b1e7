/*
 * Turns the kind of an issued document into its name in messages, its menu place and its header
 * table, and keeps the one service object that records keys. Each of these lookups is a switch on
 * the kind, with a purchase leaving the switch for the line below it: a text of its own, or a
 * refusal where a header is asked for. The deletion guard builds its select from that header and
 * puts the document's name in its refusal.
 */
#include "core/NotasEmitidas.h"

#include "core/Documentos.h"
#include "core/ErroAplicacao.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"

namespace {

ServicoChavesNfe& servico()
{
    // Built at the first call, so a registration made while other statics are still being
    // initialised finds it ready; setter and getter share it.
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
    // A purchase is named by note and supplier, not by `numero`: note " 55 " of supplier 7 gives
    // "a compra 55 do fornecedor 7".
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
    // The length is not checked here: a key typed short comes back short.
    return CaracteresCnpj(texto);
}

void RegistraServicoChavesNfe(ServicoChavesNfe s)
{
    servico() = std::move(s);
}

const ServicoChavesNfe& ServicoDeChavesNfe()
{
    // Its functions may be empty, and calling an empty std::function throws: test them first.
    return servico();
}

CabecalhoNotaEmitida CabecalhoDaNotaEmitida(NotaEmitida tipo)
{
    switch (tipo) {
    case NotaEmitida::Venda:
        return {"CABVENDAS", "NBOLETO", "CDLOJA", "TBOLETO = 'V'", true};
    case NotaEmitida::OutraMovimentacao:
        return {"CABVENDAS", "NBOLETO", "CDLOJA", "TBOLETO = 'C'", true};
    case NotaEmitida::DevolucaoVenda:
        // The filter is a condition that always holds, since the kind does not share its table; it
        // keeps the "and" of the caller's SQL valid.
        return {"CABDEVVENDAS", "NBOLETO", "CDLOJA", "1 = 1", true};
    case NotaEmitida::DevolucaoCompra:
        return {"CABDEVCOMPRAS", "NBOLETO", "CDLOJA", "1 = 1", true};
    case NotaEmitida::Consignacao:
        return {"CABCONSIG", "NDOCUM", "LOJAORIG", "1 = 1", false};
    case NotaEmitida::DevolucaoConsignacao:
        return {"CABDEVCONSIG", "NDOCUM", "LOJAORIG", "1 = 1", false};
    case NotaEmitida::Compra:
        break;
    }
    throw ErroDeEntrada(QStringLiteral("Este documento não tem NF-e emitida pela loja."));
}

QString CondicaoNotaEmVigor(const QString& tabela)
{
    // Both coalesces matter: a null CANCELADO compared with 'S' would give null, and a note in
    // force would drop out of the condition.
    return QStringLiteral("(trim(coalesce(%1.CHV_NFE, '')) <> '' and upper(coalesce(%1.CANCELADO, '')) <> 'S')").arg(tabela);
}

void RecusaExclusaoDaNotaEmVigor(Transaction& t, const DocumentoEmitido& d)
{
    const CabecalhoNotaEmitida k = CabecalhoDaNotaEmitida(d.tipo);
    Query q(t.database(), t);
    // For sale 12 this reads CABVENDAS where NBOLETO = :NUMERO and TBOLETO = 'V' and CDLOJA =
    // :LOJA; a consignment has no store term, so :LOJA is bound under the same test.
    q.setSql(QStringLiteral("select NFE, CHV_NFE, CANCELADO from %1 where %2 = :NUMERO and %3%4 with lock")
                 .arg(QLatin1String(k.tabela), QLatin1String(k.numero), QLatin1String(k.filtro),
                      k.daLoja ? QStringLiteral(" and %1 = :LOJA").arg(QLatin1String(k.loja)) : QString()));
    q.setParam(QStringLiteral("NUMERO"), d.numero);
    if (k.daLoja)
        q.setParam(QStringLiteral("LOJA"), d.loja);
    q.open();
    if (q.eof())
        return;
    const QString chave = q.field(1).asString().trimmed();
    if (chave.isEmpty() || q.field(2).asString().trimmed().toUpper() == QLatin1String("S"))
        return;
    // A null or zero note number is left out: "A NF-e da venda 12" against "A NF-e 345 da venda
    // 12", where the "d" of the text meets the article of the name.
    const QString nota = q.field(0).isNull() || q.field(0).asInteger() == 0 ? QString()
                                                                             : QLatin1Char(' ') + q.field(0).asString().trimmed();
    throw ErroDeEntrada(QStringLiteral("A NF-e%1 d%2 foi autorizada (chave %3) e está em vigor: cancele-a no programa emissor "
                                       "e registre o cancelamento antes de excluir.")
                            .arg(nota, NomeNotaEmitida(d), chave));
}
