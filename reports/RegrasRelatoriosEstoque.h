#pragma once
// What the stock reports share: the stock at a date worked out from the store's movements, the
// product-type choice, and the figures as the reports print them (their bands are
// reports/BandasRelatoriosEstoque).
#include "db/Decimal.h"

#include <QString>

class Field;

// The one sign of a stock movement, the ledger's (SentidoDaMarca): +1 when its code's MOVIM.E_S is
// exactly "E", -1 for any other mark, an empty one included (the derived tables below follow the
// same rule in SQL).
double SinalMovimentoRel(const QString& entradaSaida);

// The stock at a date: the movements of the store up to and including the date (:LOJA, :DATA)
// whose code is in MOVIM, "E" adding and any other sign (empty too) subtracting, from zero. The
// current balance MERLOJ.SDATEST plays no part; a stock row without movement up to the date has
// no row here.
enum class EstoqueNaData {
    // LOJAORG, CDMRC, COR, ESTOQUE: one row per stock row (store, product, colour).
    PorLinha,
    // CDMRC, ESTOQUE: one row per product, its colours together, only the movements of its active
    // stock rows (each movement counted once, however many colour rows the product has).
    PorProdutoAtivo,
    // CDMRC, ENTRADAS, SAIDAS: one row per product with any movement up to the date, the "E" and the
    // other movements (a blank sign too) summed apart; codes missing in MOVIM in neither.
    EntradasESaidas,
};
// The derived table (in parentheses, without its alias) to join on.
QString SqlEstoqueNaData(EstoqueNaData forma);

// A quantity rounded to the nearest whole number, halves to the even one (2,5 to 2, 3,5 to 4).
double ArredondaQuantidadeRel(double quantidade);
// Money as the reports print it: thousands separators and two decimals at any size.
QString ValorRel(double valor);
// The money of a line as every report prints it: exact decimals, never floating point. A figure of
// a field exactly (a NUMERIC column as stored, a floating one, the quantities, at six places).
Decimal ExatoRel(const Field& campo);
Decimal ExatoRel(double valor);
// a x b rounded half up to the cent, once.
Decimal ProdutoRel(const Decimal& a, const Decimal& b);
// A total adds the lines as they print: `mais` taken to the cent first.
void SomaRel(Decimal& soma, const Decimal& mais);
// A money column of a work table (an exact decimal of two places) gains `mais`, to the cent.
void AcumulaRel(Field& campo, const Decimal& mais);
// a + b and a - b exactly, at the larger scale (a unit price less its discounts before the product).
Decimal MaisRel(const Decimal& a, const Decimal& b);
Decimal MenosRel(const Decimal& a, const Decimal& b);
// Zero cents, where a total starts.
inline Decimal ZeroRel() { return Decimal(0, 2); }
QString ValorRel(const Decimal& valor);
// An exact figure with `casas` decimals (rounded half up once) and thousands separators.
QString DecimalRel(const Decimal& valor, int casas);
// The same product in a statement: a floating quantity taken to four places first (never the
// float's own product, whose ,495 is ,4949...), times an exact price, rounded half away from zero
// to the cent. Both are the statement's own column expressions, never outside input.
QString SqlProdutoRel(const QString& quantidade, const QString& preco);
// A quantity with the decimals setting (AplicaDecimal).
QString QuantidadeRel(double quantidade);
// A whole quantity with thousands separators (the totals of whole units).
QString InteiroRel(double quantidade);
// A stock position's running totals.
// A stock position's running totals: the money the sums of the lines as printed.
struct TotaisEstoqueRel {
    double quantidade = 0;
    Decimal custo = Decimal(0, 2), venda = Decimal(0, 2);
    void Soma(double mais, const Decimal& maisCusto, const Decimal& maisVenda)
    {
        quantidade += mais;
        SomaRel(custo, maisCusto);
        SomaRel(venda, maisVenda);
    }
};
// MERCAD.TIPOPRODUTO of the product-type choice ("Produtos venda", "Matéria prima", "Uso e
// consumo", "Ativo Fixo", "Todos"): "P", "M", "O", "B"; empty for "Todos" (no condition).
QString TipoProdutoRel(int item);
