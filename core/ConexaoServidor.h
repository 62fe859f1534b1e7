#pragma once
// A workstation's database on a Firebird server: the path the workstation asks the server for, and a
// failed connection told in words the clerk, or whoever sets the shop up, can act on. The engine's own
// text is for the log: it names neither the setting to mend nor the server's side of it.
#include <QString>

class DbError;

// The path the workstations ask the server for, from the settings file's drive and folder lines
// (line 4 and line 5; empty gives the defaults), by the rule of the connection: the alias a Linux
// server must hold in its databases.conf, upper case included.
QString CaminhoPedidoAoServidor(const QString& drive, const QString& pasta);

// True when the connection string (the settings' own form) names a database a server holds, false
// for a file the embedded engine opens on this machine.
bool BancoNoServidor(const QString& nomeBanco);

enum class FalhaServidor {
    SemResposta,          // nothing answered at the host's port (host down, firewall, server stopped)
    PortaRecusada,        // the host refused the port at once (no Firebird listens on it)
    HostDesconhecido,     // the name does not resolve
    BancoNaoEncontrado,   // the server answered, but knows no database by that path
    UsuarioRecusado,      // user name or password refused
    OutraVersao,          // a database file of another engine version
    Outra
};
FalhaServidor ClassificaFalhaServidor(const DbError& erro);

// The message for a failure to reach `caminho` on the server `host` (as line 2 gives it, with an
// optional "/port") as `usuario`; empty for FalhaServidor::Outra, where only the engine's text helps.
// `credenciais` names where the user and password came from, for a refused user (default: the
// conexao.ini the program reads them from).
QString MensagemFalhaServidor(FalhaServidor falha, const QString& host, const QString& caminho, const QString& usuario,
                              const QString& credenciais = QString());

// True when the open database holds the system's tables (a database made empty, or by another
// program, has none: every window would fail on its first statement).
class Database;
bool TemTabelasDoSistema(Database& db);
// The message for such a database: `caminho` on the server `host`, or a file of this machine
// when `host` is empty.
QString MensagemSemTabelas(const QString& host, const QString& caminho);

// Connects to `caminho` on `host` as the program would and says what is wrong: empty when the
// database opens and holds the system's tables, otherwise the message (the engine's text after it
// when no plainer word fits). The engine's own text of a failure goes to `textoDoMotor`.
// It waits as the program does (`limiteSegundos`, the connection check's own limit) for the
// server's port, its greeting and each answer.
QString VerificaServidor(const QString& host, const QString& caminho, const QString& usuario, const QString& senha,
                         QString* textoDoMotor = nullptr, int limiteSegundos = 2, const QString& credenciais = QString());
