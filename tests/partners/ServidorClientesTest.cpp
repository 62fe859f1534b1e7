// The client editor of a workstation whose server goes away (the tests' private server, reached
// through the tests' relay, which the test ends as a server stopping would): the save reads the
// user's restriction before it writes, and is still told that nothing of it was saved.
#include "tests/partners/AmbienteClientes.h"

#include "core/DTMQUIROVAL.h"
#include "db/Database.h"

#include <QProcess>
#include <QTest>

#include <csignal>
#include <sys/types.h>

namespace {

class ServidorClientes : public AmbienteClientes {
protected:
    void SetUp() override
    {
        ASSERT_NE(TestDatabase::servidor(), nullptr) << "this test needs the tests' Firebird server: TOLVAR_TESTE_SERVIDOR (ctest -L servidor)";
        AmbienteClientes::SetUp();
        // The workstation's connection goes through the relay.
        Database& db = dm->DbQuiroval;
        const QString nome = db.databaseName();
        const QString servidor = nome.section(QLatin1Char(':'), 0, 0);
        rele_.start(QStringLiteral(TOLVAR_RELE_TESTE), {servidor.section(QLatin1Char('/'), 1)});
        ASSERT_TRUE(rele_.waitForStarted(10000) && rele_.waitForReadyRead(10000));
        const QString porta = QString::fromLatin1(rele_.readLine()).trimmed();
        db.close();
        db.setDatabaseName(servidor.section(QLatin1Char('/'), 0, 0) + QLatin1Char('/') + porta + QLatin1Char(':') +
                           nome.section(QLatin1Char(':'), 1));
        db.open();
    }
    void TearDown() override
    {
        rele_.kill();
        rele_.waitForFinished(10000);
        AmbienteClientes::TearDown();
    }
    // The server gone from the workstation's side: its port refuses, as a stopped server's does.
    void paraOServidor()
    {
        rele_.kill();
        rele_.waitForFinished(10000);
    }

    QProcess rele_;
};

TEST_F(ServidorClientes, TheClientEditorsSaveAfterTheOutageBoxSaysNothingOfItWasSavedAndKeepsTheValues)
{
    tdb.exec("delete from COMPLCLI; delete from CLIENTES;"
             "insert into CLIENTES (CDCLIE, NOME, TIPO, STATUS, LIMCRED) values (7, 'ANTIGO', 'F', 'A', 100)");
    script.clearMessages();
    QStringList naQueda, naGravacao;
    noEditor(7, [&](TFrm_DetalhesClientes& f) {
        paraOServidor();
        dm->Timer1Timer();   // the check tells the loss
        naQueda = script.texts();
        script.clearMessages();
        f.Edt_ObsCli->setFocus();
        QTest::keyClicks(f.Edt_ObsCli, QStringLiteral("BOM PAGADOR"));
        for (int i = 0; i < 2; ++i) {
            QTest::mouseClick(f.Btn_Salvar, Qt::LeftButton);
            EXPECT_TRUE(f.isVisible());
        }
        naGravacao = script.texts();
        EXPECT_EQ(f.Edt_ObsCli->text(), QStringLiteral("BOM PAGADOR"));
        script.clearMessages();
    });
    ASSERT_EQ(naQueda.size(), 1) << naQueda.join('|').toStdString();
    EXPECT_TRUE(naQueda[0].startsWith(QStringLiteral("A conexão com o banco de dados foi perdida.\r"))) << naQueda[0].toStdString();
    const QString nadaSalvo = QStringLiteral("A conexão com o banco de dados foi perdida e nada desta gravação foi salvo.\r"
                                             "Verifique a rede e grave de novo.");
    EXPECT_EQ(naGravacao, (QStringList{nadaSalvo, nadaSalvo}));
    EXPECT_EQ(gravado("select NOME || '|' || coalesce(OBSCLI, '') from CLIENTES"), QStringList{QStringLiteral("ANTIGO|")});
}

} // namespace
