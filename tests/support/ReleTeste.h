#pragma once
// The tests' relay put between a workstation's connection and the tests' server (a program of the
// tests, tests/support/rele): the connection is reopened through it, and ending it is a server
// stopping as the workstation sees it. Only for the test programs given TOLVAR_RELE_TESTE.
#include "db/Database.h"

#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

// Starts the relay towards the server `db` names and reopens `db` through it. Fails the test
// (a fatal assertion: call it with ASSERT_NO_FATAL_FAILURE) when the relay does not start.
inline void LigaPeloRele(Database& db, QProcess& rele)
{
    const QString nome = db.databaseName();
    const QString servidor = nome.section(QLatin1Char(':'), 0, 0);
    rele.start(QStringLiteral(TOLVAR_RELE_TESTE), {servidor.section(QLatin1Char('/'), 1)});
    ASSERT_TRUE(rele.waitForStarted(10000) && rele.waitForReadyRead(10000));
    const QString porta = QString::fromLatin1(rele.readLine()).trimmed();
    db.close();
    db.setDatabaseName(servidor.section(QLatin1Char('/'), 0, 0) + QLatin1Char('/') + porta + QLatin1Char(':') +
                       nome.section(QLatin1Char(':'), 1));
    db.open();
}

// The relay ended: the server's port refuses, as a stopped server's does.
inline void ParaORele(QProcess& rele)
{
    rele.kill();
    rele.waitForFinished(10000);
}
