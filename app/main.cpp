// The program block: the windows of the run, the menu's windows of every subsystem, then the run.
#include "app/JanelasPrograma.h"
#include "core/Aplicacao.h"
#include "core/MAIN.h"
#include "core/MapaMenus.h"
#include "core/MenuPrincipal.h"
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
    // The users' map of the menus, for scripts/mapa-menus: as the installation's setting shows the
    // hidden branches, or as if it did with --mostrar-ocultos.
    if (QCoreApplication::arguments().contains(QStringLiteral("--mapa-menus"))) {
        const bool ocultos = QCoreApplication::arguments().contains(QStringLiteral("--mostrar-ocultos")) || MostraRamosOcultos();
        fputs(MapaMenus(ocultos).toUtf8().constData(), stdout);
        return 0;
    }
    return ExecutaPrograma();
}
