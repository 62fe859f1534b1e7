/*
 * Fills a sales order in memory from a stored quote, with two reads in the caller's transaction
 * and no writes. The header query runs first and decides whether the items are read at all; the
 * second query then turns each quote line into a pending, unserved item. The outcome travels in
 * `mensagem`, which stays empty only when the quote exists and has at least one line.
 */
#include "orders/PedidoDoOrcamento.h"

#include "core/Sessao.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"

PedidoDoOrcamento CarregaPedidoDoOrcamento(Transaction& transacao, int numero, const QString& loja)
{
    PedidoDoOrcamento p;
    Query q(transacao.database(), transacao);
    // Left joins keep the quote when its client row is gone or names no payment means.
    q.setSql(QStringLiteral("select O.*, C.CDMPG, M.DESCRMEIO from CABORCVENDAS O "
                            "left join CLIENTES C on C.CDCLIE = O.CDCLIE left join MEIOPGTO M on M.CDMPG = C.CDMPG "
                            "where O.NORCAMENTO = :NORCAMENTO"));
    q.setParam(QStringLiteral("NORCAMENTO"), numero);
    q.open();
    if (q.eof()) {
        // Returns with header and items empty; a quote without lines gets its message at the end
        // instead, with the header already filled.
        p.mensagem = QStringLiteral("O código do orçamento não foi encontrado.");
        return p;
    }
    auto texto = [&q](const char* c) { return q.fieldByName(QLatin1String(c)).asString(); };
    ValoresCadastro& c = p.cabecalho;
    c.append({QStringLiteral("CDCOM"), texto("CDCOM")});
    c.append({QStringLiteral("CDCLIE"), q.fieldByName(QStringLiteral("CDCLIE")).value()});
    c.append({QStringLiteral("MEIOPGTO"), texto("CDMPG")});
    p.descricaoMeioPgto = texto("DESCRMEIO");
    c.append({QStringLiteral("ACOMPANHAMENTO"), texto("ACOMPANHAMENTO")});
    c.append({QStringLiteral("OBSS2"), texto("OBS1")});
    c.append({QStringLiteral("CONTATO"), texto("AOSCUIDADOS")});
    c.append({QStringLiteral("DESCONTO"), q.fieldByName(QStringLiteral("DESCONTO")).value()});
    for (int i = 1; i <= 12; ++i)
        c.append({QStringLiteral("PRAZO%1").arg(i), q.fieldByName(QStringLiteral("PRAZO%1").arg(i)).asString()});
    c.append({QStringLiteral("CONDICAO"), texto("CONDICAO")});
    const QString ciffob = texto("CIFFOB");
    // Any freight code other than "C" or "F", the empty one included, becomes "N".
    c.append({QStringLiteral("CIFFOB"), ciffob == QLatin1String("C") || ciffob == QLatin1String("F") ? ciffob : QStringLiteral("N")});
    c.append({QStringLiteral("NORCAMENTO"), numero});

    Query i(transacao.database(), transacao);
    // NCM comes from a subquery limited to one row, because a join to IMPOSTOMERC would repeat the
    // quote line for each tax row of its product. A line with no stock row in the store is still
    // returned.
    i.setSql(QStringLiteral(
        "select O.CDMRC, O.COR, O.PRUNIT, O.DESCONTO, O.QTORCAMENTO, M.DESCRMERC, L.PRBASE, "
        "(select first 1 I.NCM from IMPOSTOMERC I where I.CDMRC = O.CDMRC) as NCM "
        "from MERCORC O left join MERCAD M on M.CDMRC = O.CDMRC "
        "left join MERLOJ L on L.CDMRC = O.CDMRC and L.COR = O.COR and L.LOJA = :LOJA "
        "where O.NORCAMENTO = :NORCAMENTO order by O.SEQCADASTRO"));
    i.setParam(QStringLiteral("LOJA"), loja);
    i.setParam(QStringLiteral("NORCAMENTO"), numero);
    for (i.open(); !i.eof(); i.next()) {
        ItemDoOrcamento d;
        ItemPedido& it = d.item;
        it.situacao = kPedidoPendente;
        it.produto = i.fieldByName(QStringLiteral("CDMRC")).asString();
        it.cor = i.fieldByName(QStringLiteral("COR")).asString();
        it.prUnit = i.fieldByName(QStringLiteral("PRUNIT")).asFloat();
        it.desconto = i.fieldByName(QStringLiteral("DESCONTO")).asFloat();
        it.qtPedida = i.fieldByName(QStringLiteral("QTORCAMENTO")).asFloat();
        it.qtAtendida = 0;
        it.ipi = 0;
        it.precoVenda = 0;
        // Measured against the base price in the store's stock row as read now, not one kept in
        // the quote.
        it.difPreco = sessao::PercentualDiferenca(i.fieldByName(QStringLiteral("PRBASE")).asFloat(), it.prUnit);
        d.descricao = i.fieldByName(QStringLiteral("DESCRMERC")).asString();
        d.ncm = i.fieldByName(QStringLiteral("NCM")).asString();
        p.itens.append(d);
    }
    if (p.itens.isEmpty())
        p.mensagem = QStringLiteral("O orçamento escolhido não tem produtos associados.");
    return p;
}
