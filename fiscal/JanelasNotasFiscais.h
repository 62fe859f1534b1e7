#pragma once
// The fiscal notes' windows in the main menu's table of entries.
void RegistraJanelasNotasFiscais();
