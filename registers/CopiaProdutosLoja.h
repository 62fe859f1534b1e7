#pragma once
// The arithmetic of the store form and the copy of a store's product rows into a new store, apart
// from the form so that the save's rules can be read and tested on their own.
#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class Transaction;

// A percentage as the form's edits hold it ("1.234,50"): the "." separators dropped and the rest
// read as a Brazilian decimal. Blank reads 0; a text that is no number gives nothing.
std::optional<double> LePercentual(const QString& texto);

// A stored percentage as the form shows it: "." between thousands, "," before the decimals, at
// most four significant digits and at most two decimals (12,5 -> "12,50"; 123,45 -> "123,5").
QString MostraPercentual(double valor);

// The payroll charges: each group's sum, the recurrence of group 1 over group 2 and the total.
struct EncargosSociais {
    double grupo1 = 0;
    double grupo2 = 0;
    double reincidencia = 0;   // grupo1 x grupo2 / 100
    double totalGeral = 0;     // grupo1 + grupo2 + reincidencia + the FGTS fine
};
EncargosSociais CalculaEncargos(const QList<double>& grupo1, const QList<double>& grupo2, double multaFgts);

// The selling costs may add up to 99 % at most. Summed in cents, so that 99,00 made of many
// small parts is never taken for more than 99.
bool CustoComercializacaoExcede(const QList<double>& custos);

// One product row of the source store: MERLOJ is keyed by product, colour and store, so the colour
// travels with the product.
struct ProdutoDaLoja {
    QString cdmrc;
    QString cor;
};

// The product rows (active or not) of a store, in the database's order.
QList<ProdutoDaLoja> ProdutosDaLoja(Transaction& transacao, const QString& loja);

// Inserts one MERLOJ row of the new store for the product row: active, counters and balances at
// zero, prices and dates of movement empty, today's date and the user. Returns the rows the
// insert touched (0 or 1); a refusal of the database throws.
int CopiaProdutoParaLoja(Transaction& transacao, const ProdutoDaLoja& produto, const QString& lojaNova,
                         const QString& usuario, const QDate& hoje);
