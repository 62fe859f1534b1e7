#pragma once
// The register windows that the main menu opens. Each registers under its entry's name the
// function that prepares it (title, bar colours, context fields, list query) and shows it.
#include "core/AbreLista.h"

// Registers the openers of the register windows in the main menu's table of entries.
void RegistraJanelasCadastros();

// The register groups, each in its own unit; RegistraJanelasCadastros calls them all.
void RegistraJanelasPessoal();       // staff, representatives, installers
void RegistraJanelasFiscais();       // fiscal classifications, CFOP, ICMS rates, fiscal printers
void RegistraJanelasFinanceiras();   // banks, holidays, payment forms, currencies, cost centres
void RegistraJanelasAgenda();        // address book, commitments and their types
void RegistraJanelasListas();        // client classifications, cars, posting descriptions
void RegistraFormLoja();             // the store form the stores list opens (CriaDetalhesLoja)
