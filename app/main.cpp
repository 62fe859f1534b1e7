// The program block. The main window and the login window register themselves as they are built;
// until the main window exists an empty window of the same title stands in for it.
#include "core/Programa.h"

#include <QApplication>
#include <QDialog>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(kTituloAplicacao));
    JanelasDoPrograma& janelas = janelasDoPrograma();
    if (!janelas.criaPrincipal) {
        janelas.criaPrincipal = [] {
            auto* janela = new QDialog;
            janela->setWindowTitle(QString::fromLatin1(kTituloAplicacao));
            janela->resize(1024, 700);
            return janela;
        };
    }
    return ExecutaPrograma();
}
