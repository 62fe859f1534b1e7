#pragma once
// The register windows that the main menu opens. Each registers under its entry's name the
// function that prepares it (title, bar colours, context fields, list query) and shows it.
#include "platform/Dialogs.h"

#include <QString>

class TFrameBase;

// Registers the openers of the register windows in the main menu's table of entries.
void RegistraJanelasCadastros();

// The edition's colours on a list opened from the menu: the bar in the edition's colour and the
// edition's name in its band.
void CoresDaEdicao(TFrameBase* barra);

// Creates the list into its global variable, gives it its title and, where the entry asks, the
// edition's colours, and shows it modally; the list frees itself when it closes.
template <class Lista>
void AbreLista(Lista*& global, const QString& titulo, bool coresEdicao = true)
{
    global = new Lista;
    global->setWindowTitle(titulo);
    if (coresEdicao)
        CoresDaEdicao(global->TFrameBase1);
    ui::modal(global);
}

// The register groups, each in its own unit; RegistraJanelasCadastros calls them all.
void RegistraJanelasPessoal();       // staff, representatives, installers
void RegistraJanelasFiscais();       // fiscal classifications, CFOP, ICMS rates, fiscal printers
void RegistraJanelasFinanceiras();   // banks, holidays, payment forms, currencies, cost centres
void RegistraJanelasAgenda();        // address book, commitments and their types
void RegistraJanelasListas();        // client classifications, cars, posting descriptions
void RegistraFormLoja();             // the store form the stores list opens (CriaDetalhesLoja)
