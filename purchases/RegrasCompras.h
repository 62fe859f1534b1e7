#pragma once
// The money rules of a purchase, beside its forms and without windows.
#include "db/Decimal.h"

#include <QList>
#include <QString>

class MemTable;
struct ItemCompraLancado;

// One item row as the products total of a purchase reads it: QUANTFAT, PRUNIT, DESCONTO (per
// unit), FRETE (the apportioned freight per unit) and FRETEUNIT.
struct LinhaTotalCompra {
    double quantidade = 0;
    double preco = 0;
    double desconto = 0;
    double frete = 0;
    double freteUnitario = 0;
};
// The items' products total: the sum of (price - discount + freight + freight per unit) x
// quantity, each of the four counting 0 when it is not above 0, summed exactly (prices at six
// places) and rounded half away from zero to the cent once, at the end.
Decimal TotalDosItensCompra(const QList<LinhaTotalCompra>& linhas);
// The same over the in-memory item table; its current row stays where it was.
Decimal TotalDosItensCompra(MemTable& itens);

// The CFOP of an entry (points removed) of the CFOP a supplier's note gives: an exit code (5, 6,
// 7) as the entry of the same operation (1, 2, 3); the sales under tax substitution, which have no
// entry of their own number, as its purchases (x401 for x401 and x402, x403 for x403 to x405). An
// entry code, or a text of another form, as it is.
QString CfopEntradaCompra(const QString& cfop);

// Spreads the header's discount and freight over the purchase's items (the posting's values):
// each line's share is the amount weighed by its quantity x unit price over the sum of the same
// products of every line, rounded to the cent, with what the rounding leaves on the line of the
// largest share, so that the shares add up to the amount to the cent; `descontoRateio` and `frete`
// receive the share per unit, unrounded (times the quantity, the share again). An amount of 0
// leaves its field as it is. Items whose lines weigh nothing, or a line of no quantity, are
// refused (ErroDeEntrada) before any field changes.
void RateiaCompra(QList<ItemCompraLancado>& itens, const Decimal& desconto, const Decimal& frete);

// The tax values of a purchase item, in cents, as its C170 line of the fiscal file declares them:
// the item's value (the note's product value), its discount, and the ICMS base and amount.
struct ValoresFiscaisItemCompra {
    qint64 valor = 0;
    qint64 desconto = 0;
    qint64 baseIcms = 0;
    qint64 icms = 0;
};
// Those of an item typed without the note's own values, from its quantity and unit price (four
// decimals, as the item keeps them), its unit discount and its ICMS rate (%): the value and the
// discount are the quantity times the price and the unit discount, to the cent; with a rate the
// base is the value less the discount and the amount the base at the rate, to the cent; without a
// rate there is no base. Halves are rounded away from zero.
ValoresFiscaisItemCompra ValoresFiscaisDoItemCompra(double quantidade, double preco, double descontoUnitario, double aliquota);
// The IPI of an item, the one rule of the purchase's and the supplier order's item dialogs: its base
// (the value less the discount, to the cent, as above) times the rate (%), rounded once to the cent,
// halves away from zero.
Decimal IpiDoItemCompra(double quantidade, double preco, double descontoUnitario, double aliquota);
// The items' IPI (the IPI column of the entry's MemTable), summed in cents: the note's IPI.
Decimal IpiDosItensCompra(MemTable& itens);
// The ICMS base and value of a purchase's items (MemTable of the entry): each item's own where the
// note gave them (BASEICMS, VALORICMS), else worked out as above; summed in cents.
ValoresFiscaisItemCompra IcmsDosItensCompra(MemTable& itens);
