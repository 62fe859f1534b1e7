#pragma once
// The money rules of a purchase, beside its forms and without windows.
#include "db/Decimal.h"

class MemTable;

// Spreads the header's discount and freight over the purchase's items (the in-memory item table):
// each line's share is the amount weighed by its QUANTFAT x PRUNIT over the sum of the same
// products of every line, rounded to the cent, with what the rounding leaves on the line of the
// largest share, so that the shares add up to the amount to the cent; DESCONTORATEIO and FRETE
// receive the share per unit, unrounded (times QUANTFAT, the share again). An amount of 0 leaves
// its field as it is. A table
// whose lines weigh nothing, or a line of no quantity, is refused (ErroDeEntrada) before any
// field changes.
void RateiaCompra(MemTable& itens, const Decimal& desconto, const Decimal& frete);
