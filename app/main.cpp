// The program block: the windows of the run, the menu's windows of every subsystem, then the run.
#include "core/Aplicacao.h"
#include "core/JanelasSistema.h"
#include "core/MAIN.h"
#include "core/Programa.h"
#include "core/Usuarios.h"
#include "core/senha.h"
#include "partners/TabelasClientes.h"
#include "products/TabelasProdutos.h"
#include "products/TelaMrc.h"
#include "registers/Cadastros.h"
#include "reports/RelEstoqueAtual.h"

int main(int argc, char** argv)
{
    TAplicacao app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(kTituloAplicacao));
    JanelasDoPrograma& janelas = janelasDoPrograma();
    janelas.criaPrincipal = [] { return new TFrm_principal; };
    janelas.criaLogin = CriaFrmSenha;
    RegistraJanelaUsuarios();
    RegistraJanelasCadastros();
    RegistraJanelasRamosEAreas();
    RegistraJanelasTabelasProdutos();
    RegistraEditorProduto();
    RegistraJanelasParametros();
    RegistraJanelasConfig();
    RegistraRelatoriosEstoque();
    return ExecutaPrograma();
}
