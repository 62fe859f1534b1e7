#include "core/Aplicacao.h"

#include "core/ErroAplicacao.h"

TAplicacao::TAplicacao(int& argc, char** argv) : QApplication(argc, argv) {}

bool TAplicacao::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& erro) {
        // DbError is a std::exception; TrataErro shows its own message.
        TrataErro(erro);
    } catch (...) {
        // Not a standard exception (a library's own): the program still must not end here.
        TrataErro(QStringLiteral("Erro interno não identificado."));
    }
    return false;
}
