// The menu entries of the financial code tables.
#include "registers/Cadastros.h"

void RegistraJanelasFinanceiras()
{
}
