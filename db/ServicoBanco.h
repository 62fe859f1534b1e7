#pragma once
// The server's backup and restore, through the client library's service manager. The service runs
// on the engine that holds the database the given connection opened (the embedded engine for a local
// file, the server on "localhost" for a "host:path" string) and logs in with that connection's user
// name and password, which never leave the service's parameter block. The lines of the verbose
// output are handed to the caller one by one until the service's end; a failure of the service
// throws DbError with the engine's message.
#include <QString>

#include <functional>

class Database;

class ServicoBanco {
public:
    using Linha = std::function<void(const QString&)>;

    explicit ServicoBanco(const Database& conexao);

    // The database into the backup file; limbo transactions ignored, non-transportable format.
    void backup(const QString& banco, const QString& arquivoBackup, const Linha& linha = {});
    // The backup file into a new database file (never over an existing one: the engine refuses),
    // pages filled completely, 3000 page buffers and pages of 4096 bytes. A restore whose output
    // stops before its end (a backup file cut short) throws too.
    void restore(const QString& arquivoBackup, const QString& banco, const Linha& linha = {});
    // Shuts the database down to a single attachment of its owner, at once; refused (DbError) while
    // any other attachment holds it, so nobody can write while the database is rebuilt.
    void desliga(const QString& banco);
    // Brings a shut-down database back to normal work.
    void religa(const QString& banco);
    // The backup file into the new file `banco`, which is then opened with the service's login and
    // its tables counted; a restore or a check that fails removes what it wrote and throws.
    void restauraConferido(const QString& arquivoBackup, const QString& banco, const Linha& linha = {});

    // The name of the service manager the connection's database is reached through.
    const QString& gerenciador() const { return gerenciador_; }

private:
    void executa(const QByteArray& inicio, const Linha& linha);
    QString gerenciador_;
    QString usuario_;
    QString senha_;
};

// The backup file beside a database: its path with the file name replaced by "Backup.fbk", for
// Windows and local paths alike.
QString ArquivoBackupDoBanco(const QString& caminhoBanco);

// The name an optimisation gives the working database file for its run ("<file>.anterior"): after
// a run cut short (a power cut, a killed program) that file is the only copy of the data.
QString ArquivoAnteriorDoBanco(const QString& arquivoBanco);
// That file of a local database file when it is there (its name matched without regard to case,
// as the program's paths are); empty otherwise.
QString AnteriorDeixadoNaPasta(const QString& arquivoBanco);
// At start: when the local database file is missing and an optimisation cut short left the data
// in its ".anterior" file, the message that tells what to do; empty otherwise.
QString AvisoOtimizacaoInterrompida(const QString& arquivoBanco);

// Opens the local database file of `conexao` at start. An optimisation cut short between its
// shutdown and the rename of the file leaves the database shut down under its own name, and
// nothing else of the system shuts it down: it is brought back to normal work through the service
// and opened again (its owner may attach in that state, any other workstation not). Returns true
// when it was brought back.
bool AbreBancoLocalReligando(Database& conexao);
