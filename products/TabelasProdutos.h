#pragma once
// The product tables that the main menu opens.

// Registers the colour and line registers and the product exchange file on their menu entries.
void RegistraJanelasTabelasProdutos();
