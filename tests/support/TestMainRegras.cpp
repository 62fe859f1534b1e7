// The rules' tests run without windows: a core application object, as a tool would have, so that a
// rule that needs a widget's application fails here instead of passing on the windows' one.
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // The rules write their work files into the current folder (the program folder of the
    // installation); a test run gets a folder of its own, so nothing lands where it was started from.
    QTemporaryDir pasta(QDir::tempPath() + QStringLiteral("/tolvar-cwd-XXXXXX"));
    if (!pasta.isValid() || !QDir::setCurrent(pasta.path())) {
        fprintf(stderr, "Não foi possível criar a pasta de trabalho dos testes.\n");
        return 2;
    }
    return RUN_ALL_TESTS();
}
