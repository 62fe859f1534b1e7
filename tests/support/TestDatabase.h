#pragma once
// A fresh embedded database for one test: a copy of a template built once per test program from
// the project's schema files, in a temporary folder that is removed afterwards.
// With TOLVAR_TESTE_SERVIDOR naming the settings file of the tests' Firebird server
// (tests/support/servidor-teste), the copy lies in that server's data folder and every connection,
// the first one, connectAgain's and pointAt's, goes through the server, as a workstation's does.
#include "db/Database.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class TestDatabase {
public:
    // withSchema = false gives an empty database (tests of the data layer make their own tables).
    explicit TestDatabase(bool withSchema = true);
    ~TestDatabase();

    Database& db() { return *db_; }
    // The file (on the server: the server's file, which this process never opens itself).
    const QString& path() const { return path_; }
    // What a connection is given: the file, or "127.0.0.1/PORT:file" on the tests' server.
    const QString& conexao() const { return conexao_; }
    // A second connection to the same file, as another workstation would hold.
    std::unique_ptr<Database> connectAgain() const;
    // Runs statements separated by ';' and commits them.
    void exec(const QString& script);

    // Points a connection (the data module's, typically) at this database, not yet opened.
    void pointAt(Database& conexao) const;

    static QString user() { return QStringLiteral("SYSDBA"); }
    static QString password();

    // The tests' Firebird server, when TOLVAR_TESTE_SERVIDOR names it; a named file that cannot be
    // read throws (a test meant for the server never runs on the embedded engine instead).
    struct Servidor {
        QString endereco;        // "127.0.0.1/PORT", as line 2 of Tolvar.ini holds a host
        QString dados;           // the only folder the server opens databases in
        QString configuracao;    // its own folder of firebird.conf and databases.conf
        QString senha;           // its SYSDBA password
        QString script;          // tests/support/servidor-teste, which started it
    };
    static const Servidor* servidor();
    // Makes `caminho` (a Windows path, upper case as the program asks for it) an alias of the file
    // `arquivo` in the data folder of the tests' server. An alias is never taken back: each test
    // gives its own.
    static void apelido(const QString& caminho, const QString& arquivo);

    // The template's file (the schema applied, or an empty database), to copy.
    static QString modelo(bool withSchema);

private:
    QTemporaryDir dir_;
    QString path_;
    QString conexao_;
    std::unique_ptr<Database> db_;
};

// A Firebird server of one test's own, started by the tests' server script into a temporary folder,
// for a test that stops and starts it while the common server goes on serving the other tests.
// Needs the common server (its script). Stopped and removed by the destructor.
class ServidorProprio {
public:
    ServidorProprio();
    ~ServidorProprio();
    ServidorProprio(const ServidorProprio&) = delete;
    ServidorProprio& operator=(const ServidorProprio&) = delete;

    const TestDatabase::Servidor& servidor() const { return servidor_; }
    // Stops the server as a machine going down would; starts it again on the same port and data.
    void para();
    void retoma();
    // A copy of the template (with the schema or empty) in its data folder, reached through the
    // alias `caminho` (the Windows path a workstation asks for, upper case); returns the file.
    QString banco(const QString& caminho, bool withSchema = true);

private:
    void executa(const QString& acao);
    QString pasta_;
    TestDatabase::Servidor servidor_;
};

class Query;
// The rows the query gives (it is opened here), columns joined by '|', null as "<null>".
QStringList LinhasDaConsulta(Query& q);
