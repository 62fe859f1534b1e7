#pragma once
// The product tables that the main menu opens.

// Registers the registers of the product tables (groups, sub-groups, units, locations, colours,
// sizes, lines), the product list in its five kinds and the product exchange file on their menu entries.
void RegistraJanelasTabelasProdutos();
