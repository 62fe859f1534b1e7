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
// The products total: the sum of (price - discount) x quantity, a negative price or discount
// counting 0, rounded half up to the cent once, at the end.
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
// caller gives those whose product is under substitution), each on the item's value as its note
// writes it: price x quantity less discount x quantity, each rounded to the cent.
Decimal SubstituicaoDaVenda(const QList<LinhaSubstituicaoVenda>& linhas);
// The money a percentage takes of a value, half up to the cent.
Decimal PercentualDaVenda(const Decimal& percentual, const Decimal& valor);
// The same of two amounts read as floating point (a report's fields), each taken to the cent first;
// 0 for a percentage that is not above 0.
Decimal PercentualDaVenda(double percentual, double valor);
// The SQL sum of the money a percentage takes of an amount over a group's rows, to the cent: the
// rows' exact products (two amounts of two places keep their four), summed, and a hundredth of the
// sum rounded half away from zero to the cent in the statement (NUMERIC(18,2)) as
// PercentualDaVenda rounds one amount; never each row's product divided by 100, which Firebird cuts
// to four places before it adds them. `valor` and `percentual` are the statement's own column
// expressions, never outside input.
QString SqlSomaPercentualVenda(const QString& valor, const QString& percentual);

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

// ------------------------------------------------------------------ the credit limit
// The ordinary sale and the agency sale judge it alike, at their form's check and again, under the
// client's lock, where their posting writes the receivables.
class QDate;
class Transaction;

// The stored sale a change replaces: its own receivables (CondicaoTitulosDaVenda of its store,
// number, origin and unmarked rows) are what the change takes back.
struct VendaSubstituida {
    QString loja;
    int numero = 0;             // 0: a new sale, nothing replaced
    QString origem;             // OrigemFinanceira of its rows
    QString semMarca;           // which of the unmarked rows are its own
};

// The credit limit of a client (CLIENTES.LIMCRED, none when 0): what the client will owe, the open
// receivables due in the month of the sale date (less those of the sale a change replaces) plus
// the note total in cents, may reach it, not pass it. Empty when the sale passes, else the message
// naming the limit.
QString LimiteDeCreditoExcedido(Transaction& transacao, int cliente, const QDate& data, qint64 totalNota,
                                const VendaSubstituida& substituida = VendaSubstituida());
// The rows of the clients whose limit a posting judges, locked until its commit (in ascending
// order, each once; 0 is none), before what they owe is read: a second workstation's sale to any
// of them waits for this one's commit, or fails on the lock.
void TravaClientesDoLimite(Transaction& transacao, QList<int> clientes);
