#pragma once
// A fresh embedded database for one test: a copy of a template built once per test program from
// the project's schema files, in a temporary folder that is removed afterwards.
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
    const QString& path() const { return path_; }
    // A second connection to the same file, as another workstation would hold.
    std::unique_ptr<Database> connectAgain() const;
    // Runs statements separated by ';' and commits them.
    void exec(const QString& script);

    // Points a connection (the data module's, typically) at this database, not yet opened.
    void pointAt(Database& conexao) const;

    static QString user() { return QStringLiteral("SYSDBA"); }
    static QString password() { return QStringLiteral("masterkey"); }

private:
    QTemporaryDir dir_;
    QString path_;
    std::unique_ptr<Database> db_;
};

class Query;
// The rows the query gives (it is opened here), columns joined by '|', null as "<null>".
QStringList LinhasDaConsulta(Query& q);
