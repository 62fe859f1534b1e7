// The menu entries of the fiscal code tables.
#include "registers/Cadastros.h"

void RegistraJanelasFiscais()
{
}
