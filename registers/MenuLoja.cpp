// The store form as the stores list opens it.
#include "registers/Cadastros.h"

void RegistraFormLoja()
{
}
