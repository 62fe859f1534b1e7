#pragma once
// The price arithmetic of the products: the fifteen sale prices from the price table (each
// position a percentage laid on a base its type names) and the margin price the product forms
// show. Plain functions, no widgets; the writes run in the caller's transaction.
#include "db/Decimal.h"

#include <QString>

#include <array>
#include <optional>

class Transaction;

constexpr int kPosicoesPreco = 15;

// The price types, in the order of the combos' items (item 0 is code "1").
//   "1" on CUSTO, "2" on CUSTOINT, "3" free (never computed), "4" on CUSTOINT raised by PERCVENDA.
const std::array<QString, 4>& TiposPreco();        // "1" .. "4"
const std::array<QString, 4>& NomesTiposPreco();   // the combos' captions

// One row of PERCENTUAL: a NULL percentage counts as 0, an empty type is no type.
struct TabelaPercentuais {
    std::array<double, kPosicoesPreco> percentual{};
    std::array<QString, kPosicoesPreco> tipo{};
};

// What the rule reads of a product; NULL columns count as 0.
struct CustosDoProduto {
    double custo = 0;       // CUSTO
    double custoInt = 0;    // CUSTOINT, the share of fixed costs
    double percVenda = 0;   // PERCVENDA, the product's margin in percent
};

// A computed price written as decimal text of 15 significant digits and that text rounded to
// two decimals, halves away from zero, whatever its size: 13,004 gives 13,00, 13,006 13,01, and a
// double holding 1,00499999... (typed 1,005) 1,01. nullopt when the value does not fit.
std::optional<Decimal> ArredondaPreco(double valor);

// The new price of one position, or nullopt for "no change": type "3", no type, a base or result
// of 0 or less.
std::optional<Decimal> NovoPreco(const CustosDoProduto& produto, double percentual, const QString& tipo);
// The fifteen positions in order, each on its own.
std::array<std::optional<Decimal>, kPosicoesPreco> NovosPrecos(const CustosDoProduto& produto,
                                                               const TabelaPercentuais& tabela);

// Writes PRVENDA<posicao> of the product in the transaction: the column is named only from a
// position checked to lie in 1 .. 15, the value and the code are parameters. False when another
// workstation holds the row (the transaction does not wait): that price stays as it was. Any other
// failure is thrown.
bool TrocaPreco(Transaction& t, const QString& cdmrc, int posicao, const Decimal& valor);

// The margin price from the texts of a product form's edits (thousands points, decimal comma):
// (cost + fixed-cost share) × (1 + margin / 100). nullopt when the cost or the margin text is
// empty or any of the three is not a number.
std::optional<double> PrecoPelaMargem(const QString& custo, const QString& custoFixo, const QString& margem);
