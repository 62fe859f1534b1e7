// The client editor of a workstation whose server goes away (the tests' private server, reached
// through the tests' relay, which the test ends as a server stopping would): the save reads the
// user's restriction before it writes, and is still told that nothing of it was saved. And a client's
// alteration whose commit's answer the wire lost: told that it may have been done, and saved once.
#include "tests/partners/AmbienteClientes.h"
#include "tests/support/ReleTeste.h"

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
        ASSERT_NO_FATAL_FAILURE(LigaPeloRele(dm->DbQuiroval, rele_));
    }
    void TearDown() override
    {
        ParaORele(rele_);
        AmbienteClientes::TearDown();
    }
    // The server gone from the workstation's side: its port refuses, as a stopped server's does.
    void paraOServidor()
    {
        ParaORele(rele_);
    }

    QProcess rele_;
};

TEST_F(ServidorClientes, AnAlterationWhoseCommitsAnswerWasLostIsToldSoAndSavedOnceAfterTheReturn)
{
    tdb.exec("delete from COMPLCLI; delete from CLIENTES;"
             "insert into CLIENTES (CDCLIE, NOME, TIPO, STATUS, LIMCRED) values (7, 'ANTIGO', 'F', 'A', 100)");
    const pid_t rele = static_cast<pid_t>(rele_.processId());
    script.clearMessages();
    QStringList naQueda, naVolta, depois;
    bool fechou = false;
    naLista<TFrm_clientes>("Clientes", [&](TFrm_clientes& l) {
        script.onForm<TFrm_DetalhesClientes>([&](TFrm_DetalhesClientes& f) {
            f.Edt_ObsCli->setFocus();
            QTest::keyClicks(f.Edt_ObsCli, QStringLiteral("BOM PAGADOR"));
            // The commit goes out; its answer never comes back.
            dm->DbQuiroval.setCallObserver([rele, armado = true](Database::Call c) mutable {
                if (armado && c == Database::Call::Commit) {
                    armado = false;
                    ::kill(rele, SIGUSR1);
                }
            });
            QTest::mouseClick(f.Btn_Salvar, Qt::LeftButton);
            dm->DbQuiroval.setCallObserver({});
            EXPECT_TRUE(f.isVisible());
            naQueda = script.texts();
            script.clearMessages();
            ::kill(rele, SIGUSR2);
            for (int i = 0; i < 20 && script.texts().isEmpty(); ++i) {
                dm->Timer1Timer();
                QTest::qWait(100);
            }
            naVolta = script.texts();
            script.clearMessages();
            QTest::mouseClick(f.Btn_Salvar, Qt::LeftButton);
            depois = script.texts();
            fechou = !f.isVisible();
            if (!fechou) {
                script.answer(ui::Button::Yes);
                f.Btn_Sair->click();
            }
        });
        ASSERT_TRUE(l.Qr_Lista->locate("CDCLIE", 7));
        QTest::mouseClick(l.TFrameBase1->TbAlterar, Qt::LeftButton);
        l.close();
    });
    EXPECT_EQ(naQueda, QStringList{QStringLiteral("A conexão com o banco de dados foi perdida enquanto a gravação era confirmada: ela "
                                                  "pode ter sido feita ou não.\rConfira ao voltar se a gravação foi feita.")});
    ASSERT_EQ(naVolta.size(), 1) << naVolta.join('|').toStdString();
    EXPECT_TRUE(naVolta[0].startsWith(QStringLiteral("Banco de dados reconectado\r"))) << naVolta[0].toStdString();
    // The second save finds the first done: no refusal as a client changed elsewhere, and one client.
    EXPECT_TRUE(depois.isEmpty()) << depois.join('|').toStdString();
    EXPECT_TRUE(fechou);
    EXPECT_EQ(gravado("select NOME || '|' || coalesce(OBSCLI, '') from CLIENTES"), QStringList{QStringLiteral("ANTIGO|BOM PAGADOR")});
}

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
