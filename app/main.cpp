// The program block. The main window and the login window register themselves as they are built.
#include "core/Aplicacao.h"
#include "core/MAIN.h"
#include "core/Programa.h"

int main(int argc, char** argv)
{
    TAplicacao app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(kTituloAplicacao));
    JanelasDoPrograma& janelas = janelasDoPrograma();
    if (!janelas.criaPrincipal)
        janelas.criaPrincipal = [] { return new TFrm_principal; };
    return ExecutaPrograma();
}
