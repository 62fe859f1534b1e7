// Every test program runs with real widgets on the offscreen platform, under the program's own
// application object, so that an error escaping a handler reaches the error handler as it would.
#include "core/Aplicacao.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    TAplicacao app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // The program writes its traces and work files into its current folder (the program folder of the
    // installation); a test run gets a folder of its own, so nothing lands where it was started from.
    QTemporaryDir pasta(QDir::tempPath() + QStringLiteral("/tolvar-cwd-XXXXXX"));
    if (!pasta.isValid() || !QDir::setCurrent(pasta.path())) {
        fprintf(stderr, "Não foi possível criar a pasta de trabalho dos testes.\n");
        return 2;
    }
    return RUN_ALL_TESTS();
}
