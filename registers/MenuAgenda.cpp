// The menu entries of the address book and commitments.
#include "registers/Cadastros.h"

void RegistraJanelasAgenda()
{
}
