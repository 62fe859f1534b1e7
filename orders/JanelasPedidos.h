#pragma once
// Registers the windows of quotes and sales orders on their menu entries.
void RegistraJanelasPedidos();
