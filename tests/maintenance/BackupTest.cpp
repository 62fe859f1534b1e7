// The database optimisation, the copy with its log row and the exit reminder, on an embedded
// database kept in a temporary installation root as the settings name it (in capitals).
#include "tests/registers/AmbienteCadastros.h"

#include "maintenance/JanelasManutencao.h"
#include "maintenance/Unt_AvisoBackup.h"
#include "maintenance/Unt_Backup.h"
#include "maintenance/Unt_BkpRs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTimer>

namespace {

class BackupTest : public AmbienteCadastros {
protected:
    BackupTest()
    {
        RegistraJanelasManutencao();
        tdb.exec("insert into USUARIOFEZ (DATA, USUARIO, TELA, OBS) values ('2026-12-01 10:00:00', 'ANA', 'Vendas', 'Excluiu a venda 7')");
        // The program's database lies in the installation's data folder, as the settings give it.
        dm->DbQuiroval.close();
        tdb.db().close();
        pasta = raiz.filePath(QStringLiteral("C/Tolvar/TodasEmpresas/dados"));
        QDir().mkpath(pasta);
        banco = pasta + QStringLiteral("/Estoque.fdb");
        EXPECT_TRUE(QFile::copy(tdb.path(), banco));
        dm->DbQuiroval.setDatabaseName(banco);
        dm->DbQuiroval.open();
        principal->CaminhoBanco = QStringLiteral("C:\\TOLVAR\\TODASEMPRESAS\\DADOS\\ESTOQUE.FDB");
        script.clearMessages();
    }

    std::unique_ptr<Database> outraEstacao() const
    {
        auto db = std::make_unique<Database>();
        db->setDatabaseName(banco);
        db->setUserName(TestDatabase::user());
        db->setPassword(TestDatabase::password());
        db->open();
        return db;
    }
    QStringList linhas(const QString& sql)
    {
        auto outra = outraEstacao();
        Query q(*outra);
        q.setSql(sql);
        return LinhasDaConsulta(q);
    }
    // Runs the optimisation window's button; returns the memo's lines and the final status.
    std::pair<QString, QString> otimiza()
    {
        QString memo, status;
        script.onForm<TFrm_Backup>([&](TFrm_Backup& f) {
            QTest::mouseClick(f.Button, Qt::LeftButton);
            memo = f.mmBackup->toPlainText();
            status = f.LblStatus->text();
            QTest::mouseClick(f._SairGrp, Qt::LeftButton);
        });
        EXPECT_TRUE(ExecutaEntradaMenu(*principal, QStringLiteral("OtimizacaoBanco")));
        return {memo, status};
    }
    void copia(const QString& destino, ui::Button confirma = ui::Button::Yes)
    {
        script.answer(confirma);
        if (confirma == ui::Button::Yes)
            script.chooseFile(destino);
        script.onForm<TFrm_BkpRst>([&](TFrm_BkpRst& f) {
            QTest::mouseClick(f.Image4, Qt::LeftButton);
            EXPECT_TRUE(f.Animate1->isHidden());
            QTest::mouseClick(f.Image3, Qt::LeftButton);
        });
        EXPECT_TRUE(ExecutaEntradaMenu(*principal, QStringLiteral("CopiaBanco")));
    }

    QString pasta;
    QString banco;
};

TEST_F(BackupTest, TheOptimisationRebuildsTheDatabaseBesideItAndReconnects)
{
    const auto [memo, status] = otimiza();
    EXPECT_EQ(script.texts(), QStringList{QStringLiteral("Otimização efetuada com Sucesso")});
    EXPECT_EQ(status, QStringLiteral("STATUS: Final."));
    EXPECT_TRUE(memo.contains(QLatin1String("USUARIOFEZ"))) << memo.toStdString();
    EXPECT_FALSE(memo.contains(TestDatabase::password()));
    EXPECT_TRUE(QFileInfo(pasta + QStringLiteral("/Backup.fbk")).size() > 0);
    EXPECT_TRUE(QFileInfo(banco).size() > 0);
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files).size(), 2);
    EXPECT_TRUE(dm->DbQuiroval.connected());
    EXPECT_EQ(linhas(QStringLiteral("select USUARIO, OBS from USUARIOFEZ")), QStringList{QStringLiteral("ANA|Excluiu a venda 7")});
    // The program's own connection works on the rebuilt file.
    dm->IbqAux->setSql(QStringLiteral("select count(*) from USUARIOFEZ"));
    dm->IbqAux->open();
    EXPECT_EQ(dm->IbqAux->field(0).asInteger(), 1);
}

TEST_F(BackupTest, AnotherWorkstationConnectedMakesTheRestoreFailAndTheDatabaseStaysUsable)
{
    dm->Timer1->start();
    auto outra = outraEstacao();
    const auto [memo, status] = otimiza();
    EXPECT_EQ(script.texts(), QStringList{QStringLiteral(
                                  "Ocorreu um problema na otimização do banco de dados, verifique se tem alguem usando o Tolvar.")});
    EXPECT_EQ(status, QStringLiteral("STATUS: Restaurando o Backup."));
    EXPECT_FALSE(memo.isEmpty());
    EXPECT_TRUE(dm->DbQuiroval.connected());
    EXPECT_TRUE(dm->Timer1->isActive());
    Query q(*outra);
    q.setSql(QStringLiteral("select USUARIO from USUARIOFEZ"));
    EXPECT_EQ(LinhasDaConsulta(q), QStringList{QStringLiteral("ANA")});
    dm->IbqAux->setSql(QStringLiteral("select count(*) from USUARIOFEZ"));
    dm->IbqAux->open();
    EXPECT_EQ(dm->IbqAux->field(0).asInteger(), 1);
}

TEST_F(BackupTest, ADatabaseOfAnotherMachineStopsAtOnce)
{
    principal->CaminhoBanco = QStringLiteral("\\\\SERVIDOR\\C:\\TOLVAR\\TODASEMPRESAS\\DADOS\\ESTOQUE.FDB");
    const auto [memo, status] = otimiza();
    EXPECT_EQ(script.texts(), QStringList{QStringLiteral("Este processo somente pode ser executado no servidor.")});
    EXPECT_TRUE(memo.isEmpty());
    EXPECT_FALSE(QFile::exists(pasta + QStringLiteral("/Backup.fbk")));
}

TEST_F(BackupTest, TheCopyLogsEachCopyOnlyAfterTheCopyAndTheBackupSucceeded)
{
    const QString destino = raiz.filePath(QStringLiteral("copias"));
    QDir().mkpath(destino);

    copia(destino, ui::Button::No);
    ASSERT_EQ(script.texts().size(), 1);
    EXPECT_TRUE(script.texts()[0].endsWith(QString(33, ' ') + QStringLiteral("Deseja efetuar Cópia de segurança do arquivo Estoque.Gdb?")));
    EXPECT_TRUE(QDir(destino).isEmpty());
    EXPECT_FALSE(QFile::exists(pasta + QStringLiteral("/Backup.fbk")));
    EXPECT_TRUE(linhas(QStringLiteral("select * from BACKUP")).isEmpty());

    script.clearMessages();
    copia(destino);
    EXPECT_EQ(script.lastText(), QStringLiteral("Operação concluída."));
    EXPECT_EQ(QFileInfo(destino + QStringLiteral("/Estoque.fdb")).size(), QFileInfo(banco).size());
    EXPECT_TRUE(QFile::exists(pasta + QStringLiteral("/Backup.fbk")));
    QTest::qWait(20);
    // The second copy finds the first one and asks before replacing it.
    script.clearMessages();
    copia(destino);
    ASSERT_EQ(script.texts().size(), 3);
    EXPECT_TRUE(script.texts()[1].startsWith(QStringLiteral("Atenção esse arquivo já exite deseja substituir?")));
    EXPECT_EQ(script.lastText(), QStringLiteral("Operação concluída."));
    const QStringList log = linhas(QStringLiteral("select USUARIO, TELA, OBS, cast(DATA as date) from BACKUP order by DATA"));
    const QString hoje = QDate::currentDate().toString(Qt::ISODate);
    EXPECT_EQ(log, QStringList({QStringLiteral("ANA|Tela de cópia do Estoque.fdb|Cópia de segurança do sistema |") + hoje,
                                QStringLiteral("ANA|Tela de cópia do Estoque.fdb|Cópia de segurança do sistema |") + hoje}));
    EXPECT_EQ(linhas(QStringLiteral("select count(distinct DATA) from BACKUP")), QStringList{QStringLiteral("2")});
}

TEST_F(BackupTest, ACopyThatFailsOrIsDeclinedNamesItAndLogsNothing)
{
    // A "folder" that is a file: nothing can be written into it.
    const QString arquivo = raiz.filePath(QStringLiteral("nao-e-pasta"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    copia(arquivo);
    ASSERT_EQ(script.texts().size(), 2);
    EXPECT_TRUE(script.texts()[1].startsWith(QStringLiteral("Não foi possível copiar o banco de dados para a pasta ")));

    // Declining to replace a copy already there is a cancelled copy.
    const QString destino = raiz.filePath(QStringLiteral("copias"));
    QDir().mkpath(destino);
    QFile velha(destino + QStringLiteral("/Estoque.fdb"));
    ASSERT_TRUE(velha.open(QIODevice::WriteOnly));
    velha.write("antiga");
    velha.close();
    script.clearMessages();
    script.answer(ui::Button::Yes);
    script.answer(ui::Button::No);
    script.chooseFile(destino);
    script.onForm<TFrm_BkpRst>([&](TFrm_BkpRst& f) {
        QTest::mouseClick(f.Image4, Qt::LeftButton);
        f.close();
    });
    ExecutaEntradaMenu(*principal, QStringLiteral("CopiaBanco"));
    EXPECT_TRUE(script.lastText().endsWith(QStringLiteral("A cópia foi cancelada.")));
    QFile lida(destino + QStringLiteral("/Estoque.fdb"));
    ASSERT_TRUE(lida.open(QIODevice::ReadOnly));
    EXPECT_EQ(lida.readAll(), QByteArray("antiga"));
    EXPECT_FALSE(QFile::exists(pasta + QStringLiteral("/Backup.fbk")));
    EXPECT_TRUE(linhas(QStringLiteral("select * from BACKUP")).isEmpty());
}

TEST_F(BackupTest, TheReminderReturnsToTheProgramOrEndsIt)
{
    principal->TimerGlobo->start();
    script.onForm<TFrm_AvisoBackup>([](TFrm_AvisoBackup& f) {
        EXPECT_TRUE(f.Memo1->toPlainText().contains(QStringLiteral("O BACKUP É VITAL PARA A SUA EMPRESA")));
        QTest::mouseClick(f.Image3, Qt::LeftButton);
    });
    EXPECT_TRUE(ExecutaEntradaMenu(*principal, QString::fromLatin1(NomeSairComAviso)));
    EXPECT_NE(principal->ContextoMenu, QStringLiteral("Sair"));
    EXPECT_FALSE(principal->TimerGlobo->isActive());
    EXPECT_FALSE(principal->TimerStatus->isActive());

    script.onForm<TFrm_AvisoBackup>([](TFrm_AvisoBackup& f) { QTest::mouseClick(f.Image2, Qt::LeftButton); });
    EXPECT_TRUE(ExecutaEntradaMenu(*principal, QString::fromLatin1(NomeSairComAviso)));
    EXPECT_EQ(principal->ContextoMenu, QStringLiteral("Sair"));
    EXPECT_TRUE(principal->TimerStatus->isActive());
    principal->TimerStatus->stop();
}

} // namespace
