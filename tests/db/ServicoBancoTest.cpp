// The backup and restore services on the embedded engine: the verbose lines reach the caller, the
// restore brings back what was committed, and a refusal of the engine is an error, not a success.
#include "db/DbError.h"
#include "db/Query.h"
#include "db/ServicoBanco.h"
#include "tests/support/TestDatabase.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

TEST(ServicoBancoTest, TheBackupFileLiesBesideTheDatabaseWhateverTheCapitals)
{
    const std::pair<const char*, const char*> casos[] = {
        {"C:\\TOLVAR\\TODASEMPRESAS\\DADOS\\ESTOQUE.FDB", "C:\\TOLVAR\\TODASEMPRESAS\\DADOS\\Backup.fbk"},
        {"C:\\Tolvar\\dados\\Estoque.fdb", "C:\\Tolvar\\dados\\Backup.fbk"},
        {"/srv/dados/estoque.fdb", "/srv/dados/Backup.fbk"},
    };
    for (const auto& [banco, esperado] : casos)
        EXPECT_EQ(ArquivoBackupDoBanco(QString::fromUtf8(banco)), QString::fromUtf8(esperado)) << banco;
}

TEST(ServicoBancoTest, BackupAndRestoreKeepTheRowsAndRefuseWhileSomebodyIsConnected)
{
    TestDatabase tdb;
    tdb.exec("insert into BACKUP (USUARIO, OBS) values ('RITA', 'antes do backup')");
    const QString backup = ArquivoBackupDoBanco(tdb.path());
    ServicoBanco servico(tdb.db());
    EXPECT_EQ(servico.gerenciador(), QStringLiteral("service_mgr"));
    QStringList linhas;
    servico.backup(tdb.path(), backup, [&](const QString& l) { linhas << l; });
    EXPECT_TRUE(QFileInfo(backup).size() > 0);
    EXPECT_GT(linhas.size(), 10);
    EXPECT_TRUE(linhas.join('\n').contains(QLatin1String("BACKUP")));

    // Another workstation's connection keeps the file: the engine refuses the replacement.
    EXPECT_THROW(servico.restore(backup, tdb.path()), DbError);
    tdb.db().close();
    linhas.clear();
    servico.restore(backup, tdb.path(), [&](const QString& l) { linhas << l; });
    EXPECT_GT(linhas.size(), 10);
    tdb.db().open();
    Query q(tdb.db());
    q.setSql(QStringLiteral("select USUARIO from BACKUP where OBS = 'antes do backup'"));
    EXPECT_EQ(LinhasDaConsulta(q), QStringList{QStringLiteral("RITA")});
}

TEST(ServicoBancoTest, AServerConnectionStringGoesToTheLocalServer)
{
    Database remoto;
    remoto.setDatabaseName(QStringLiteral("servidor:/srv/dados/estoque.fdb"));
    EXPECT_EQ(ServicoBanco(remoto).gerenciador(), QStringLiteral("localhost:service_mgr"));
}

} // namespace
