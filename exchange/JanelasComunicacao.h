#pragma once
// The exchange with the point-of-sale terminals from the main window (the desktop's pop-up:
// send products, of 1 day, of 2 days, receive sales: each one job of the communicator, created and
// freed around it) and the communicator running on its own.
void RegistraJanelasComunicacao();

// The program started with "--comunicador": the data module and the communicator without the
// login, running their cycle until "&Fechar". Returns the exit code.
int ExecutaComunicador();
