#pragma once
// The users' map of the menus: the whole tree as a Markdown list, one line per entry, indented by
// level, hidden entries and commands whose window is not registered marked as such. Separators are
// left out. With `mostraOcultos` the branches the installation's setting shows are marked as shown
// by it instead. docs/menus.md is made from it by scripts/mapa-menus.
#include <QString>

QString MapaMenus(bool mostraOcultos = false);

// The entries the main window runs itself (the manual, the clean-up of the stock accumulators, the
// closing notice): registered by every main window, and by the program before it prints the map,
// for which no main window is made.
void RegistraAcoesDaPrincipal();
