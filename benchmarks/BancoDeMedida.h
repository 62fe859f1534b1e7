#pragma once
// The database the benchmarks measure on: one table of `linhas` rows, made in a temporary folder.
#include "db/Database.h"
#include "db/SqlScript.h"

#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <ctime>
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

// The CPU time of this thread in milliseconds: the embedded engine does an attachment's work in
// the calling thread, and on a shared machine the wall clock also counts the time other processes
// took the core away.
inline double MsDeCpu()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The thread CPU time `f` takes, in milliseconds.
template <class F>
double MedeMs(F f)
{
    const double inicio = MsDeCpu();
    f();
    return MsDeCpu() - inicio;
}
