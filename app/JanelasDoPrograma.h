#pragma once
// Every window of the program that the menu and the desktop open, registered under its entry:
// what the program block does before the run, and what a test of all the windows opens.
void RegistraJanelasDoPrograma();
