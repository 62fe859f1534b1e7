/*
 * Keeps the served quantities and situations of supplier orders in step with the purchases that
 * deliver them. A delivery first goes through AtendeItemPedidoFornecedor, which updates one item,
 * and then AtualizaSituacaoPedidoFornecedor derives the header's situation from the stored items,
 * so it has to run after the item changes in the same transaction. Item and header share one
 * tolerant comparison of quantities and so cannot disagree on what is served. No function here
 * commits; that is left to the caller.
 */
#include "purchases/RegrasPedidosFornecedor.h"

#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"

#include <cmath>

namespace {

// Quantities are stored as floating point: equal is equal up to what the sums of a few decimal
// quantities can drift.
bool IguaisPedidoFornecedor(double a, double b)
{
    // Exact equality would leave served items pending: 0.1 + 0.2 differs from 0.3 by about
    // 5.6e-17, well under this tolerance.
    return std::fabs(a - b) < 1e-9;
}

} // namespace

double SaldoPedidoFornecedor(double pedida, double atendida)
{
    // Negative when more was served than ordered.
    return pedida - atendida;
}

QString SituacaoItemPedidoFornecedor(double pedida, double atendida)
{
    return IguaisPedidoFornecedor(pedida, atendida) ? QStringLiteral("A") : QStringLiteral("P");
}

void SomaPedidoFornecedorLoja(Transaction& transacao, const QString& loja, const QString& produto, const QString& cor,
                              double diferenca, const std::optional<QDate>& previsao)
{
    Query q(transacao.database(), transacao);
    // The DTPREV assignment enters the statement only when a date was passed, and its parameter is
    // bound under the same condition further down; the two tests must stay alike.
    q.setSql(QStringLiteral("update MERLOJ set PEDFORN = coalesce(PEDFORN, 0) + :DIFERENCA")
             + (previsao ? QStringLiteral(", DTPREV = :DTPREV") : QString())
             + QStringLiteral(" where LOJA = :LOJA and CDMRC = :CDMRC and coalesce(COR, '') = :COR"));
    q.setParam(QStringLiteral("DIFERENCA"), diferenca);
    // An absent `previsao` leaves DTPREV alone, while one that holds an invalid date clears it to
    // null.
    if (previsao)
        q.setParam(QStringLiteral("DTPREV"), previsao->isValid() ? QVariant(*previsao) : QVariant());
    q.setParam(QStringLiteral("LOJA"), loja);
    q.setParam(QStringLiteral("CDMRC"), produto);
    q.setParam(QStringLiteral("COR"), cor.trimmed());
    q.execSql();
}

bool AtendeItemPedidoFornecedor(Transaction& transacao, int pedido, const QString& loja, const QString& produto,
                                const QString& cor, double quantidade, const QDate& data)
{
    Query le(transacao.database(), transacao);
    // The lock holds the row until the transaction ends, so no other workstation can change
    // QUANTATEND between this read and the update that writes the new sum. When several lines
    // match, the one of lowest SEQUENCIA is served.
    le.setSql(QStringLiteral("select SEQUENCIA, QUANTPED, QUANTATEND from MERCPEDFORNEC where NPEDIDO = :NPEDIDO "
                             "and CDLOJA = :CDLOJA and CDMRC = :CDMRC and coalesce(COR, '') = :COR "
                             "order by SEQUENCIA with lock"));
    le.setParam(QStringLiteral("NPEDIDO"), pedido);
    le.setParam(QStringLiteral("CDLOJA"), loja);
    le.setParam(QStringLiteral("CDMRC"), produto);
    le.setParam(QStringLiteral("COR"), cor.trimmed());
    le.open();
    if (le.eof())
        return false;
    const int sequencia = le.fieldByName(QStringLiteral("SEQUENCIA")).asInteger();
    const double pedida = le.fieldByName(QStringLiteral("QUANTPED")).asFloat();
    // With 10 ordered and 4 served, a delivery of 6 reaches 10 and the situation "A"; giving those
    // 6 back with -6 returns it to 4 and "P".
    const double atendida = le.fieldByName(QStringLiteral("QUANTATEND")).asFloat() + quantidade;
    le.close();

    Query grava(transacao.database(), transacao);
    // Writes the finished sum, not a difference, which is why the row had to be locked at the
    // read. SEQUENCIA ties the update to the very line that was read.
    grava.setSql(QStringLiteral("update MERCPEDFORNEC set QUANTATEND = :QUANTATEND, SITUACAO = :SITUACAO, "
                                "DTULTATEND = :DTULTATEND where SEQUENCIA = :SEQUENCIA"));
    grava.setParam(QStringLiteral("QUANTATEND"), atendida);
    grava.setParam(QStringLiteral("SITUACAO"), SituacaoItemPedidoFornecedor(pedida, atendida));
    grava.setParam(QStringLiteral("DTULTATEND"), data);
    grava.setParam(QStringLiteral("SEQUENCIA"), sequencia);
    grava.execSql();
    return true;
}

QString NomeItemPedidoFornecedor(const QString& produto, const QString& cor)
{
    return cor.trimmed().isEmpty() ? produto.trimmed() : QStringLiteral("%1 (cor %2)").arg(produto.trimmed(), cor.trimmed());
}

QString MensagemPedidoFornecedorSemItem(int pedido, const QString& produto, const QString& cor)
{
    const QString item = NomeItemPedidoFornecedor(produto, cor);
    // Both values go into a single arg call, so a percent sign and digit inside the product's text
    // are not taken for a place marker.
    return QStringLiteral("Pedido não encontrado: o pedido nº %1 não tem mais o produto %2, foi alterado ou excluído em "
                          "outra estação. A compra não foi gravada.")
        .arg(QString::number(pedido), item);
}

QString AtualizaSituacaoPedidoFornecedor(Transaction& transacao, int pedido)
{
    Query le(transacao.database(), transacao);
    // RDB$DATABASE has exactly one row, and the left join keeps it even when the order has no
    // items, so EXISTE can be read in that case too.
    le.setSql(QStringLiteral("select (select count(*) from CABPEDFORN c where c.NPEDIDO = :NPEDIDO) as EXISTE, "
                             "QUANTPED, QUANTATEND from RDB$DATABASE left join MERCPEDFORNEC m on m.NPEDIDO = :NPEDIDO"));
    le.setParam(QStringLiteral("NPEDIDO"), pedido);
    bool existe = false;
    bool pendente = false;
    for (le.open(); !le.eof(); le.next()) {
        existe = le.fieldByName(QStringLiteral("EXISTE")).asInteger() > 0;
        // This is the row the join yields for an order without items. It does not count as
        // pending, so a header with no items becomes "A".
        if (le.fieldByName(QStringLiteral("QUANTPED")).isNull() && le.fieldByName(QStringLiteral("QUANTATEND")).isNull())
            continue;
        if (!IguaisPedidoFornecedor(le.fieldByName(QStringLiteral("QUANTPED")).asFloat(),
                                    le.fieldByName(QStringLiteral("QUANTATEND")).asFloat()))
            pendente = true;
    }
    le.close();
    // Without a header there is nothing to update, and the empty text tells the caller so.
    if (!existe)
        return QString();
    const QString situacao = pendente ? QStringLiteral("P") : QStringLiteral("A");
    Query grava(transacao.database(), transacao);
    grava.setSql(QStringLiteral("update CABPEDFORN set SITUACAO = :SITUACAO where NPEDIDO = :NPEDIDO"));
    grava.setParam(QStringLiteral("SITUACAO"), situacao);
    grava.setParam(QStringLiteral("NPEDIDO"), pedido);
    grava.execSql();
    return situacao;
}
