#pragma once
// Registers the stock windows on their menu entries.
void RegistraJanelasEstoque();
