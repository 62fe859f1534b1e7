// The menu entries of the settings windows.
#include "core/JanelasSistema.h"

void RegistraJanelasConfig()
{
}
