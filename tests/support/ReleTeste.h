#pragma once
// The tests' relay put between a workstation's connection and the tests' server (a program of the
// tests, tests/support/rele): the connection is reopened through it, and ending it is a server
// stopping as the workstation sees it. Only for the test programs given TOLVAR_RELE_TESTE.
#include "core/DTMQUIROVAL.h"
#include "db/Database.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/UiScript.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/types.h>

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

// The fixture `Base` whose workstation reaches the tests' server through the tests' relay, `rele_`,
// ended after the test; without the tests' server the test fails, naming what it needs.
template <class Base>
class PeloRele : public Base {
protected:
    void SetUp() override
    {
        ASSERT_NE(TestDatabase::servidor(), nullptr) << "this test needs the tests' Firebird server: TOLVAR_TESTE_SERVIDOR (ctest -L servidor)";
        ASSERT_NO_FATAL_FAILURE(LigaPeloRele(this->dm->DbQuiroval, rele_));
    }
    void TearDown() override
    {
        this->dm->DbQuiroval.setCallObserver({});
        ParaORele(rele_);
    }
    QProcess rele_;
};

// `salva` run with the answer of the connection's next commit lost on the wire (the relay lets the
// request through and drops what comes back: the commit done, the workstation never told); then
// the wire back and the check's ticks until it told the return. What the clerk was told at the loss.
inline QStringList SalvaPerdendoAResposta(TDmQuiroval& dm, QProcess& rele, UiScript& script, const std::function<void()>& salva)
{
    const pid_t pid = static_cast<pid_t>(rele.processId());
    dm.DbQuiroval.setCallObserver([pid, armado = true](Database::Call c) mutable {
        if (armado && c == Database::Call::Commit) {
            armado = false;
            ::kill(pid, SIGUSR1);
        }
    });
    script.clearMessages();
    salva();
    dm.DbQuiroval.setCallObserver({});
    const QStringList naQueda = script.texts();
    script.clearMessages();
    ::kill(pid, SIGUSR2);
    for (int i = 0; i < 20 && script.texts().isEmpty(); ++i) {
        dm.Timer1Timer();
        QTest::qWait(100);
    }
    EXPECT_EQ(script.texts(), QStringList{TDmQuiroval::kAvisoReconectado});
    script.clearMessages();
    return naQueda;
}

// What a save whose commit's answer was lost is told.
inline QString MensagemGravacaoTalvezFeita()
{
    return QStringLiteral("A conexão com o banco de dados foi perdida enquanto a gravação era confirmada: ela pode ter sido "
                          "feita ou não.\rConfira ao voltar se a gravação foi feita.");
}

// A doubtful inclusion saved again: told at the loss (among that moment's texts) that it may have
// been done, told at the second save that the earlier one was done, and the editor closed.
inline void ConfereGravacaoRefeita(const QStringList& naQueda, const QStringList& depois, bool fechou)
{
    EXPECT_EQ(naQueda.filter(QStringLiteral("A conexão")), QStringList{MensagemGravacaoTalvezFeita()}) << naQueda.join('|').toStdString();
    EXPECT_TRUE(depois.contains(QStringLiteral("A gravação anterior foi feita: nada foi gravado de novo."))) << depois.join('|').toStdString();
    EXPECT_TRUE(fechou);
}
