#pragma once
// The menu's windows of every subsystem, registered in the main menu's table of entries. The
// program does it before its run; the menu's tests do the same and find every built window.
void RegistraJanelasDoPrograma();
