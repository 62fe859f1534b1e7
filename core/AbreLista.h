#pragma once
// How a list window opened from the menu is shown: created into its global variable, given its
// title and, where the entry asks, the edition's colours on its bar; modal, freed when closed.
#include "platform/Dialogs.h"

#include <QString>

class TFrameBase;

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
