#pragma once
// The product tables that the main menu opens.

// Registers the colour register on its menu entry.
void RegistraJanelasTabelasProdutos();
