#pragma once
// The application's error handler: an error that no handler catches ends here. The main window
// installs its own (apology text, rollback); until then the error text is shown as it is.
#include <QString>

#include <exception>
#include <functional>
#include <stdexcept>

// Input the user must correct (a number or text the database cannot take, a row changed at
// another workstation): shown as it is, in a plain message, and what the operation wrote is
// undone. Not an error of the program.
class ErroDeEntrada : public std::runtime_error {
public:
    explicit ErroDeEntrada(const QString& mensagem) : std::runtime_error(mensagem.toStdString()), mensagem_(mensagem) {}
    const QString& mensagem() const { return mensagem_; }

private:
    QString mensagem_;
};

using TratadorDeErro = std::function<void(const QString& mensagem)>;

void DefineTratadorDeErro(TratadorDeErro tratador);
void TrataErro(const std::exception& erro);
void TrataErro(const QString& mensagem);
// The error of a save: a lost connection lost the save's work and is told so, whatever
// statement of the save met it (a read among them too).
void TrataErroDaGravacao(const std::exception& erro);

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
