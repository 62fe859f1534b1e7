#pragma once
// The finance windows that the main menu opens, registered under their entries' names.
void RegistraJanelasFinancas();
