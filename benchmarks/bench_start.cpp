// Time from program start to the moment the login window would be shown, on the embedded
// database of a fresh installation tree.
#include "core/DTMQUIROVAL.h"
#include "core/Programa.h"
#include "core/VXSystem.h"
#include "db/CriaBanco.h"
#include "platform/Caminhos.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char** argv)
{
    QElapsedTimer clock;
    clock.start();
    QApplication app(argc, argv);
    const double appReady = clock.nsecsElapsed() / 1e6;

    QTemporaryDir root;
    caminhos::defineRaiz(root.path());
    QDir(root.path()).mkpath("C/tolvar/todasempresas/dados");
    QDir(root.path()).mkpath("C/tolvar/Sistema");
    QFile ini(root.path() + "/C/tolvar/Tolvar.ini");
    ini.open(QIODevice::WriteOnly);
    ini.write("\r\n\r\n\r\n\r\n\r\n\r\n1\r\n");
    ini.close();
    criaBanco({root.path() + "/C/tolvar/todasempresas/dados/estoque.fdb", "SYSDBA", QString(), "MASTER"});
    QDir::setCurrent(root.path() + "/C/tolvar/Sistema");

    // The start as the program block runs it, up to the login window.
    const int runs = 5;
    double total = 0;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        IniciaPastaExe();
        auto* splash = new TSplashForm;
        splash->show();
        splash->repaint();
        QCoreApplication::processEvents();
        RenomeiaBancoAntigo();
        auto* dm = new TDmQuiroval;
        delete splash;
        total += t.nsecsElapsed() / 1e6;
        EncerraPrograma();
        delete dm;
    }
    std::printf("application object: %.1f ms; start to login window: %.1f ms (mean of %d)\n", appReady, total / runs, runs);
    return 0;
}
