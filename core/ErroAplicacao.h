#pragma once
// The application's error handler: an error that no handler catches ends here. The main window
// installs its own (apology text, rollback); until then the error text is shown as it is. The rules
// raise and tell through here without a window: the application object installs the boxes that show
// it (core/ErroNaJanela); a program without windows writes it to its standard error.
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

// How the program shows what reaches the user: an error's text, an uncaught error, and the message
// box "Aviso ao usuário" (buttons "OK", "OC", "SN", "RC", "ARI"; icons "S", "I", "E"/"A", "P"; true when
// the user gave the expected answer: OK, Yes, Retry or Ignore).
struct ApresentacaoDeErros {
    std::function<void(const QString& mensagem)> mensagem;
    std::function<void(const std::exception& erro)> erro;
    std::function<bool(const QString& texto, const QString& botoes, const QString& icone)> aviso;
};
void DefineApresentacaoDeErros(ApresentacaoDeErros apresentacao);

// The message box "Aviso ao usuário" as the program shows it. Without a way to show it the text goes
// to the standard error, and only a box with "OK" alone counts as agreed: nobody answered a question.
bool AvisoUsuario(const QString& texto, const QString& botoes, const QString& icone);

void DefineTratadorDeErro(TratadorDeErro tratador);
void TrataErro(const std::exception& erro);
void TrataErro(const QString& mensagem);
// The error of a save: a lost connection lost the save's work and is told so, whatever
// statement of the save met it (a read among them too).
void TrataErroDaGravacao(const std::exception& erro);
// A save under way: while one lives, a database error told (a read of the save's own checks
// among them) is the save's, so that a lost connection says that nothing of it was saved instead
// of a read's words, or of none at all once the loss was told.
class GravacaoEmCurso {
public:
    GravacaoEmCurso();
    ~GravacaoEmCurso();
    GravacaoEmCurso(const GravacaoEmCurso&) = delete;
    GravacaoEmCurso& operator=(const GravacaoEmCurso&) = delete;
    static bool Ativa();
    // An outage's box was shown while the save was under way (its own words, the check's, or a
    // read's of a field it repainted): nothing more of that save may reach the database, even once
    // the wire is back under the box, since the clerk is told that nothing of it was saved. Its
    // next call fails as the lost connection, told in the save's words once.
    static void QuedaAvisada();
    static bool Interrompida();
    // The outage's boxes shown so far (a save's start that moves the focus compares it: a box
    // raised by what the field's exit read stops that save, ConcluiEdicao).
    static int QuedasAvisadas();
};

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
