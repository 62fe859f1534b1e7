#pragma once
// The small tables of the clients and suppliers that the main menu opens.

// Registers the lines of business and the sales areas on their menu entries.
void RegistraJanelasRamosEAreas();
