#pragma once
// The value of a document's line, one rule for every editor's grid and every printed document (a
// quote, an order, a sale and its note, a courtesy, an agency sale, a return, a purchase order, a
// service order): the unit price x the quantity less the unit discount x the quantity, each product
// exact and rounded half up once to the cent, a negative price or discount counting 0 (as the note
// declares its items). The grid, the paper and the note show one figure for a line, and a total is
// the sum of its lines as shown: 346,5 x 98.765,43 = 34.222.221,495 is 34.222.221,50.
#include "db/Decimal.h"

#include <QString>

class DataSet;
class Field;

// The line's value at two decimals.
Decimal ValorDaLinha(const Decimal& preco, const Decimal& desconto, const Decimal& quantidade);
// The same over the current row of `linha`, its columns named (no discount column: `desconto`
// null); the price and the discount as the document keeps them, at `casasDoPreco` decimals (its
// table's NUMERIC(18,2) or (18,4)), the quantity as an exact decimal of its column.
Decimal ValorDaLinha(const DataSet& linha, const char* preco, const char* desconto, const char* quantidade,
                     int casasDoPreco = 2);
// A column as an exact decimal: a NUMERIC column as it is, a floating one at six places; a null
// or a value past 64 bits reads 0.
Decimal ExatoDaLinha(const Field& campo);
// `soma` plus `valor` at two decimals (a total of lines, as they print).
void SomaDaLinha(Decimal& soma, const Decimal& valor);
// "1.234,56": thousands points, the decimal comma, two decimals (half up).
QString FormataValorDaLinha(const Decimal& valor);
