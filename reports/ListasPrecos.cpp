/*
 * Ties a radio index to a MERCAD column and prints that column from the current row, so a query
 * built with ColunasPrecoLista holds whichever column the choice names.
 */
#include "reports/ListasPrecos.h"

#include "core/GrupoRadio.h"
#include "db/Field.h"
#include "db/Query.h"
#include "reports/BandasRelatoriosEstoque.h"

#include <QStringList>

TRadioGroup* CriaEscolhaPrecoLista(QWidget* pai)
{
    QStringList opcoes;
    for (int i = 1; i <= 16; ++i)
        opcoes << (i < 10 ? QStringLiteral("Preço %1 ").arg(i) : QStringLiteral("Preço %1").arg(i));
    auto* g = new TRadioGroup(QStringLiteral("Escolha qual tabela de preços será impressa"), opcoes, pai);
    g->setObjectName(QStringLiteral("RgPreco"));
    g->EmColunas(4);
    g->setItemIndex(0);
    return g;
}

QString ColunaPrecoLista(int item)
{
    // Index 0 gives PRVENDA1 and 14 gives PRVENDA15; 15, and also an index out of range such as
    // -1, falls to DESCONTO.
    return item >= 0 && item < 15 ? QStringLiteral("PRVENDA%1").arg(item + 1) : QStringLiteral("DESCONTO");
}

QString ColunasPrecoLista()
{
    QString colunas = QStringLiteral("MERCAD.CDMRC, MERCAD.DESCRMERC");
    for (int i = 1; i <= 15; ++i)
        colunas += QStringLiteral(", MERCAD.PRVENDA%1").arg(i);
    return colunas + QStringLiteral(", MERCAD.DESCONTO");
}

QString PrecoDaLinha(Query& q, int item)
{
    return ValorRel(q.fieldByName(ColunaPrecoLista(item)).asFloat());
}
