#pragma once
// The users' map of the menus: the whole tree as a Markdown list, one line per entry, indented by
// level, hidden entries and commands whose window is not registered marked as such. Separators are
// left out. docs/menus.md is made from it by scripts/mapa-menus.
#include <QString>

QString MapaMenus();
