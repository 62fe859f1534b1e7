#pragma once
// The database both benchmarks measure on: one table of `linhas` rows, made in a temporary folder.
#include "db/Database.h"
#include "db/SqlScript.h"

#include <QElapsedTimer>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

// Creates the file in `pasta` and leaves `db` open on it.
inline QString CriaBancoDeMedida(const QTemporaryDir& pasta, Database& db, int linhas)
{
    const QString path = pasta.filePath("bench.fdb");
    Database::create(path, "SYSDBA", QString());
    db.setDatabaseName(path);
    db.setUserName("SYSDBA");
    db.open();
    sqlscript::run(db, QStringLiteral(
        "create table B (ID integer not null, NOME varchar(40), VALOR numeric(15,2), DT date, CD char(6));"
        "set term ^ ;"
        "execute block as declare i integer = 1; begin while (i <= %1) do begin "
        "insert into B values (:i, 'Produto ' || :i, :i * 0.25, dateadd(mod(:i, 3000) day to date '2020-01-01'), "
        "'C' || mod(:i, 1000)); "
        "i = i + 1; end end^"
        "set term ; ^").arg(linhas));
    return path;
}

// The median of a task's timings.
inline double MedianaDasMedidas(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The time `f` takes, in milliseconds.
template <class F>
double MedeMs(F f)
{
    QElapsedTimer t;
    t.start();
    f();
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}
