#include "app/JanelasPrograma.h"

#include "core/JanelasSistema.h"
#include "core/Unt_Sobre.h"
#include "core/Usuarios.h"
#include "registers/Cadastros.h"
#include "reports/RelEstoqueAtual.h"

void RegistraJanelasDoPrograma()
{
    RegistraJanelaUsuarios();
    RegistraJanelasCadastros();
    RegistraJanelasParametros();
    RegistraJanelasConfig();
    RegistraJanelaSobre();
    RegistraRelatoriosEstoque();
}
