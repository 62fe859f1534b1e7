// The program block. Until the start-up sequence lands it opens an empty main window.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TOLVAR FINANCEIRO ORVIK SYSTEM"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("TOLVAR FINANCEIRO ORVIK SYSTEM"));
    window.resize(1024, 700);
    window.show();
    return app.exec();
}
