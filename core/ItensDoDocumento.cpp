/*
 * Builds the SQL conditions that tie item rows to their header and uses them to total what a
 * client bought and returned of a product and colour. CompradoPeloCliente and DevolvidoPeloCliente
 * each write a select up to its where clause, and SomaDoItem adds the product and colour filter,
 * binds the values and reads the sum. All reading goes through the caller's transaction, so the
 * totals are seen as that transaction sees them.
 */
#include "core/ItensDoDocumento.h"

#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"

#include <QVariant>

#include <functional>

QString JuncaoItensDoDocumento(DocumentoComItens documento, const QString& itens, const QString& cabecalho)
{
    // The two-argument arg() replaces both places in one pass. Each case lists the full key: a
    // column left out would join items to headers of other documents and multiply the sums.
    switch (documento) {
    // When the item's TBOLETO is null, coalesce compares the header's kind with itself, which
    // holds for any header whose kind is filled in.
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

namespace {

// The sum `sql` selects, of the items table `itens` narrowed to the client's product and colour.
double SomaDoItem(Transaction& t, const QString& sql, const QString& itens, const QVariant& cliente, const QString& produto,
                  const QString& cor, const std::function<void(Query&)>& mais = {})
{
    // `sql` must already have its where clause, since the filter starts with "and", and must use
    // :CDCLIE. A null COR is compared as an empty one.
    Query q(t.database(), t);
    q.setSql(sql + QStringLiteral(" and upper(%1.CDMRC) = upper(:CDMRC) and upper(trim(coalesce(%1.COR, ''))) = :COR").arg(itens));
    q.setParam(QStringLiteral("CDCLIE"), cliente);
    q.setParam(QStringLiteral("CDMRC"), produto.trimmed());
    q.setParam(QStringLiteral("COR"), cor.trimmed().toUpper());
    // Binds the parameters that only the caller's `sql` has, after the text is set and before the
    // query opens.
    if (mais)
        mais(q);
    q.open();
    const double soma = q.eof() ? 0 : q.field(0).asFloat();
    q.close();
    return soma;
}

} // namespace

double CompradoPeloCliente(Transaction& transacao, const QVariant& cliente, const QString& produto, const QString& cor)
{
    return SomaDoItem(transacao,
                      QStringLiteral("select coalesce(sum(MERCVENDAS.QUANTIDADE), 0) from CABVENDAS join MERCVENDAS on ")
                          + JuncaoItensDoDocumento(DocumentoComItens::Venda, QStringLiteral("MERCVENDAS"), QStringLiteral("CABVENDAS"))
                          + QStringLiteral(" where CABVENDAS.CDCLIE = :CDCLIE"),
                      QStringLiteral("MERCVENDAS"), cliente, produto, cor);
}

double DevolvidoPeloCliente(Transaction& transacao, const QVariant& cliente, const QString& produto, const QString& cor,
                            int exceto, const QString& loja, const QString& nota)
{
    // The join leaves the kind out, as returns are matched by store and number alone. A null
    // CANCELADO counts as not cancelled.
    QString sql = QStringLiteral("select coalesce(sum(DEVMERCVENDAS.QUANTIDADE), 0) from CABDEVVENDAS join DEVMERCVENDAS on ")
                  + JuncaoItensDoDocumento(DocumentoComItens::DevolucaoVenda, QStringLiteral("DEVMERCVENDAS"),
                                           QStringLiteral("CABDEVVENDAS"))
                  + QStringLiteral(" where CABDEVVENDAS.CDCLIE = :CDCLIE and CABDEVVENDAS.NBOLETO <> :EXCETO"
                                   " and coalesce(CABDEVVENDAS.CANCELADO, 'N') <> 'S'");
    // Without `nota` the sum covers the client's returns in every store and `loja` is not used;
    // the three extra parameters are bound only when the text names them.
    const bool daNota = !nota.isEmpty();
    // Of that sale: each row names the sale it comes from; a row that names none, the return's N.F.
    if (daNota)
        sql += QStringLiteral(" and CABDEVVENDAS.CDLOJA = :CDLOJA and (DEVMERCVENDAS.NBOLETOVENDA = :VENDA or "
                              "(coalesce(DEVMERCVENDAS.NBOLETOVENDA, 0) = 0 and CABDEVVENDAS.NF = :NF))");
    // Capturing by reference is enough, because SomaDoItem calls the lambda before it returns.
    return SomaDoItem(transacao, sql, QStringLiteral("DEVMERCVENDAS"), cliente, produto, cor, [&](Query& q) {
        q.setParam(QStringLiteral("EXCETO"), exceto);
        if (daNota) {
            q.setParam(QStringLiteral("CDLOJA"), loja);
            q.setParam(QStringLiteral("NF"), nota);
            bool numero = false;
            const int venda = nota.trimmed().toInt(&numero);
            // A note of "123" searches for sale 123; "12A" or "0" gives -1. Passing 0 would match
            // the rows whose NBOLETOVENDA is 0, which name no sale, without comparing their N.F.
            q.setParam(QStringLiteral("VENDA"), numero && venda > 0 ? venda : -1);
        }
    });
}
