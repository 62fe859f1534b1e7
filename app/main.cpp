// The program block: the windows of the run, the menu's windows of every subsystem, then the run.
#include "app/JanelasPrograma.h"
#include "core/Aplicacao.h"
#include "core/MAIN.h"
#include "core/MapaMenus.h"
#include "core/Programa.h"
#include "core/senha.h"
#include "exchange/JanelasComunicacao.h"

int main(int argc, char** argv)
{
    // The CNPJ lookup's browser shares the windows' OpenGL contexts; Qt asks for it before the
    // application object.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    TAplicacao app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(kTituloAplicacao));
    JanelasDoPrograma& janelas = janelasDoPrograma();
    janelas.criaPrincipal = [] { return new TFrm_principal; };
    janelas.criaLogin = CriaFrmSenha;
    // The store communicator on its own: no login, its own connection and cycle.
    if (QCoreApplication::arguments().contains(QStringLiteral("--comunicador")))
        return ExecutaComunicador();
    RegistraJanelasDoPrograma();
    // The users' map of the menus, for scripts/mapa-menus.
    if (QCoreApplication::arguments().contains(QStringLiteral("--mapa-menus"))) {
        fputs(MapaMenus().toUtf8().constData(), stdout);
        return 0;
    }
    return ExecutaPrograma();
}
