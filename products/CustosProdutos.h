#pragma once
// The cost forms of the product register that the main menu opens.

// Registers the price formation from fixed costs, the cost update of composed products and the
// average-cost fix-up on their menu entries.
void RegistraJanelasCustosProdutos();
