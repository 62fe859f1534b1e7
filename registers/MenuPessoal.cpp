// The menu entries of the staff, representatives and installers.
#include "registers/Cadastros.h"

void RegistraJanelasPessoal()
{
}
