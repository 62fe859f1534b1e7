#pragma once
// The money rules of a purchase, beside its forms and without windows.
#include "db/Decimal.h"

class MemTable;

// Spreads the header's discount and freight over the purchase's items (the in-memory item table):
// each line's share is the amount weighed by its QUANTFAT x PRUNIT over the sum of the same
// products of every line, so that the shares always add up to the amount; DESCONTORATEIO and
// FRETE receive the share per unit, unrounded. An amount of 0 leaves its field as it is. A table
// whose lines weigh nothing, or a line of no quantity, is refused (ErroDeEntrada) before any
// field changes.
void RateiaCompra(MemTable& itens, const Decimal& desconto, const Decimal& frete);
