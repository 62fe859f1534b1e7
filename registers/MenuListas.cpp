// The menu entries of the small lists.
#include "registers/Cadastros.h"

void RegistraJanelasListas()
{
}
