#pragma once
// The composition explosion of a product (COMPOSICAOMRC): the one walk that every reader of a
// product's raw materials takes (the technical sheet, the assembly orders' fulfilment, the supplies
// summary, the cutting programme, the composition report). Its statements run in the caller's
// transaction.
#include <QList>
#include <QString>

class Transaction;

// ------------------------------------------------------------------ the composition explosion

// One component reached in the composition of a product: levels 2 to 4 of COMPOSICAOMRC.
struct OcorrenciaComposicao {
    QString componente;     // CDMRC1
    QString equipamento;    // the component's MERCAD.CDEQUIP (empty: none)
    int nivel = 2;          // 2, 3 or 4
    double quantidade = 0;  // the base times the QTDE of every row on its path
    QString descricao;      // the component's MERCAD.DESCRMERC
    double custo = 0;       // its MERCAD.CUSTO
};

// The components of `produto` for `base` units, depth first (a level-2 row, then its level-3 rows
// each followed by its level-4 rows, then the next level-2 row), the rows of one level in the
// database's order; a component reached by several paths comes once per path; the components of
// a level-4 component are never followed. With `casasDoPai` of 0 or more, a parent's quantity is
// rounded to that many decimals before it multiplies its own rows (the composition report
// multiplies the quantity as it printed it). `ultimoNivel` is the deepest level followed (the
// product's technical sheet shows one more than the orders read).
QList<OcorrenciaComposicao> ExplodeComposicao(Transaction& transacao, const QString& produto, double base,
                                              int casasDoPai = -1, int ultimoNivel = 4);
