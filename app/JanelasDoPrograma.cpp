#include "app/JanelasDoPrograma.h"

#include "core/JanelasSistema.h"
#include "core/Usuarios.h"
#include "registers/Cadastros.h"
#include "reports/RelEstoqueAtual.h"

void RegistraJanelasDoPrograma()
{
    RegistraJanelaUsuarios();
    RegistraJanelasCadastros();
    RegistraJanelasParametros();
    RegistraJanelasConfig();
    RegistraRelatoriosEstoque();
}
