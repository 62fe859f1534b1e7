#pragma once
// What the stock reports share: the stock at a date worked out from the store's movements, the
// product-type choice, and the figures as the reports print them.
#include <QString>

class Query;

namespace report {
class Band;
class Label;
class Report;
} // namespace report

// The one sign of a stock movement: +1 when its code's MOVIM.E_S is exactly "E", -1 for any other
// mark, an empty one included (the derived tables below follow the same rule in SQL).
double SinalMovimentoRel(const QString& entradaSaida);

// The balance summed by the report's bands over a query of one row per movement (E_S, QUANTIDADE):
// a group on `chave` ("CDMRC", "CDMRC;COR") whose header never prints, the detail never printed
// whose event adds each row's signed quantity to `saldo`, and the group's footer, returned, as the
// line of the product, printed from its last row. After that line (printed or not) `saldo` returns
// to zero. Groups added before this one enclose it. The caller sets the footer's beforePrint and
// leaves its afterPrint alone.
report::Band& LinhaDoSaldoRel(report::Report& r, Query& q, double& saldo, const QString& chave, double altura);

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
    // "S" movements summed apart (other signs, and codes missing in MOVIM, in neither).
    EntradasESaidas,
};
// The derived table (in parentheses, without its alias) to join on.
QString SqlEstoqueNaData(EstoqueNaData forma);

// A quantity rounded to the nearest whole number, halves to the even one (2,5 to 2, 3,5 to 4).
double ArredondaQuantidadeRel(double quantidade);
// Money as the reports print it: thousands separators and two decimals at any size.
QString ValorRel(double valor);
// A quantity with the decimals setting (AplicaDecimal).
QString QuantidadeRel(double quantidade);
// A whole quantity with thousands separators (the totals of whole units).
QString InteiroRel(double quantidade);
// The printed stock position's frame: A4 landscape in a maximised preview, and the page header
// with the company, the title "Relatório Posição de Estoque", the parameter line, the date, the
// time and the page, ruled under at 56; the caller adds its column headings below.
// Another stock list gives its own title.
report::Band& CabecalhoPosicaoEstoque(report::Report& r, double altura, report::Label*& empresa, report::Label*& parametros,
                                      const QString& titulo = QStringLiteral("Relatório Posição de Estoque"));

// MERCAD.TIPOPRODUTO of the product-type choice ("Produtos venda", "Matéria prima", "Uso e
// consumo", "Ativo Fixo", "Todos"): "P", "M", "O", "B"; empty for "Todos" (no condition).
QString TipoProdutoRel(int item);
