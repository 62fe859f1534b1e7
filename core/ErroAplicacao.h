#pragma once
// The application's error handler: an error that no handler catches ends here. The main window
// installs its own (apology text, rollback); until then the error text is shown as it is.
#include <QString>

#include <exception>
#include <functional>

using TratadorDeErro = std::function<void(const QString& mensagem)>;

void DefineTratadorDeErro(TratadorDeErro tratador);
void TrataErro(const std::exception& erro);
void TrataErro(const QString& mensagem);

// Runs a handler's work; an error goes to the application's error handler, as an uncaught error
// would, and the handler's window stays usable.
template <class F>
void protegido(F&& trabalho)
{
    try {
        trabalho();
    } catch (const std::exception& erro) {
        TrataErro(erro);
    }
}
