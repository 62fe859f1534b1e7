#pragma once
// The money rules of the sale header, beside its form and without windows: how the payment terms
// split the note total into instalments, and the products and note totals. Amounts are exact
// decimals of two places (db/Decimal.h), rounded half up to the cent.
#include "db/Decimal.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// An amount in cents as a decimal of two places.
inline Decimal CentavosVenda(qint64 centavos) { return Decimal(centavos, 2); }
// A typed or shown amount ("1.234,56", "-0,5"; empty is 0) at two decimals, half up; nullopt
// when the text is no number.
std::optional<Decimal> ValorDoTextoVenda(const QString& texto);
// What a money edit reads (its ValorExato(2): the edit's own exact reading of what it shows, typed
// or not) as an amount of two decimals; 0 when it reads no number.
Decimal ValorDoCampoVenda(const std::optional<Decimal>& lido);
// "1.234,56": thousands points, the decimal comma, two decimals.
QString FormataValorVenda(const Decimal& valor);

// One instalment the terms give.
struct ParcelaDoPrazo {
    int numero = 0;     // the term it comes from, 1 to 12
    int dias = 0;       // days after the sale date
    Decimal valor;      // two decimals
};

// What the twelve terms give for a note total.
struct ParcelasDosPrazos {
    QList<ParcelaDoPrazo> parcelas;
    bool semPrazo = false;     // no term was filled: one instalment of the whole total, due that day
    QString mensagem;          // a term that is no number of days; nothing is generated then
};

// The note total split evenly among the filled terms (texts, blank = no term): each instalment
// the total divided by their number, rounded half up to the cent, and what that leaves over (or
// short) on the first instalment generated, whichever term it is, so that they always add up to
// the total. No term filled gives one instalment numbered 1, due on the sale date.
ParcelasDosPrazos ParcelasDaVenda(const QStringList& prazos, const Decimal& total);

// One item row as the totals read it.
struct LinhaTotalVenda {
    double quantidade = 0;
    Decimal preco;        // unit price
    Decimal desconto;     // discount per unit, money
};
// The products total: the sum of each item's value as its NF-e writes it, price x quantity less
// discount x quantity, each rounded half up to the cent (a negative price or discount counting 0),
// so that the note's total and the receivables are one figure: 2 x (2,5 x 10,00 - 2,5 x 0,01) is
// 2 x (25,00 - 0,03) = 49,94.
Decimal TotalDosProdutosVenda(const QList<LinhaTotalVenda>& linhas);

// An item row with its ICMS rates, as the substitution value reads it.
struct LinhaSubstituicaoVenda {
    LinhaTotalVenda linha;
    double icms = 0;               // the item's own rate, percent with its two decimals; empty counts 0
    double icmsSubstituicao = 0;   // the product's substitution rate (IMPOSTOMERC.ICMSSUBSTITUICAO)
};
// The substitution an item of value `base` retains: the ICMS of the base at the substitution rate
// less its own ICMS at its own rate, each rounded half up to the cent, never below zero. 20,00 at
// 17,5 % with an own 12 % is 3,50 - 2,40 = 1,10. The sale's window total, its receivables and its
// note all take it from here, so that the three never differ.
Decimal SubstituicaoDoItemVenda(const Decimal& base, double icms, double icmsSubstituicao);
// The ICMS-substitution value of a sale: the sum of SubstituicaoDoItemVenda over the rows given (the
// caller gives those whose product is under substitution), each on the item's value as
// TotalDosProdutosVenda takes it.
Decimal SubstituicaoDaVenda(const QList<LinhaSubstituicaoVenda>& linhas);
// The money a percentage takes of a value, half up to the cent.
Decimal PercentualDaVenda(const Decimal& percentual, const Decimal& valor);

// The values of the header that make the note total.
struct ValoresDaNota {
    Decimal produtos;
    Decimal desconto;
    Decimal frete;
    Decimal seguro;
    Decimal substituicao;     // value of the ICMS substitution
    Decimal outrasDespesas;
    Decimal ipi;
};
// products - discount + freight + insurance + substitution + other expenses + IPI.
Decimal TotalDaNotaVenda(const ValoresDaNota& v);
