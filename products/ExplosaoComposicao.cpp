/*
 * Flattens a product's composition table into one list, parent before children. ExplodeComposicao
 * prepares a single query and hands it to ExplodeNivelOrdem, which reads one parent's rows through
 * ComponentesOrdem, appends each and calls itself for that component. The level limit ends the
 * descent, even where a product contains itself.
 */
#include "products/ExplosaoComposicao.h"

#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"

#include <cmath>

// ------------------------------------------------------------------ the composition explosion

namespace {

struct LinhaComposicaoOrdem {
    QString componente;
    QString equipamento;
    double qtde = 0;
    QString descricao;
    double custo = 0;
};

// The composition rows of one product, in the database's order.
QList<LinhaComposicaoOrdem> ComponentesOrdem(Query& q, const QString& produto)
{
    q.close();
    q.setParam(QStringLiteral("CDMRC"), produto);
    // The rows are copied out before any of them is followed: the recursion runs this same query
    // for the children, which would lose a cursor still open on the parent.
    QList<LinhaComposicaoOrdem> linhas;
    for (q.open(); !q.eof(); q.next())
        linhas.append({q.field(0).asString(), q.field(1).asString().trimmed(), q.field(2).asFloat(), q.field(3).asString(),
                       q.field(4).asFloat()});
    q.close();
    return linhas;
}

void ExplodeNivelOrdem(Query& q, const QString& produto, double base, int nivel, int casasDoPai, int ultimoNivel,
                       QList<OcorrenciaComposicao>& saida)
{
    for (const LinhaComposicaoOrdem& l : ComponentesOrdem(q, produto)) {
        const double quantidade = base * l.qtde;
        saida.append({l.componente, l.equipamento, nivel, quantidade, l.descricao, l.custo});
        if (nivel >= ultimoNivel)
            continue;
        // Only the quantity handed down is rounded; the one just appended stays exact. With base
        // 10, QTDE 0.1234 and casasDoPai 2, the list gets 1.234 and the children multiply 1.23.
        const double proxima = casasDoPai < 0 ? quantidade
                                              : std::round(quantidade * std::pow(10.0, casasDoPai)) / std::pow(10.0, casasDoPai);
        ExplodeNivelOrdem(q, l.componente, proxima, nivel + 1, casasDoPai, ultimoNivel, saida);
    }
}

} // namespace

QList<OcorrenciaComposicao> ExplodeComposicao(Transaction& transacao, const QString& produto, double base, int casasDoPai,
                                              int ultimoNivel)
{
    Query q(transacao.database(), transacao);
    // The left join keeps a component that has no MERCAD row, with cost 0.
    q.setSql(QStringLiteral("select C.CDMRC1, M.CDEQUIP, coalesce(C.QTDE, 0), M.DESCRMERC, coalesce(M.CUSTO, 0) from COMPOSICAOMRC C "
                            "left join MERCAD M on M.CDMRC = C.CDMRC1 where C.CDMRC = :CDMRC"));
    QList<OcorrenciaComposicao> saida;
    // The product itself counts as level 1, so its direct components start at 2.
    ExplodeNivelOrdem(q, produto, base, 2, casasDoPai, ultimoNivel, saida);
    return saida;
}
