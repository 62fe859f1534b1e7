#pragma once
// What the two price lists by group share: the choice of the price printed and the line's price.
#include <QString>

class QWidget;
class Query;
class TRadioGroup;

// "Escolha qual tabela de preços será impressa": "Preço 1 " ... "Preço 16" in four columns, the
// first chosen.
TRadioGroup* CriaEscolhaPrecoLista(QWidget* pai);
// The column of the choice: PRVENDA1 ... PRVENDA15, or DESCONTO for "Preço 16".
QString ColunaPrecoLista(int item);
// The columns of MERCAD both lists read: code, description, the fifteen prices and DESCONTO.
QString ColunasPrecoLista();
// The line's price as printed: thousands separators and two decimals; an empty price "0,00".
QString PrecoDaLinha(Query& q, int item);
