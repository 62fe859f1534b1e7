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

TEST(ServicoBancoTest, TheRestoreMakesANewCheckedFileAndNeverOverwritesOne)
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

    // Over the database itself, even with nobody connected, the engine writes nothing.
    tdb.db().close();
    const qint64 tamanho = QFileInfo(tdb.path()).size();
    EXPECT_THROW(servico.restore(backup, tdb.path()), DbError);
    EXPECT_THROW(servico.restauraConferido(backup, tdb.path()), DbError);
    EXPECT_EQ(QFileInfo(tdb.path()).size(), tamanho);

    const QString novo = tdb.path() + QStringLiteral(".novo");
    linhas.clear();
    servico.restauraConferido(backup, novo, [&](const QString& l) { linhas << l; });
    EXPECT_GT(linhas.size(), 10);
    Database restaurado;
    restaurado.setDatabaseName(novo);
    restaurado.setUserName(TestDatabase::user());
    restaurado.setPassword(TestDatabase::password());
    restaurado.open();
    Query q(restaurado);
    q.setSql(QStringLiteral("select USUARIO from BACKUP where OBS = 'antes do backup'"));
    EXPECT_EQ(LinhasDaConsulta(q), QStringList{QStringLiteral("RITA")});
    restaurado.close();

    // A backup cut short: the restore fails and leaves no half-made file.
    QFile::remove(novo);
    QFile cortado(backup);
    ASSERT_TRUE(cortado.resize(cortado.size() / 2));
    EXPECT_THROW(servico.restauraConferido(backup, novo), DbError);
    EXPECT_FALSE(QFile::exists(novo));
}

TEST(ServicoBancoTest, TheShutdownIsRefusedWhileSomebodyIsConnectedAndLetsOnlyTheBackupInUntilUndone)
{
    TestDatabase tdb;
    ServicoBanco servico(tdb.db());
    EXPECT_THROW(servico.desliga(tdb.path()), DbError);
    auto outra = tdb.connectAgain();
    outra->open();
    outra->close();

    tdb.db().close();
    servico.desliga(tdb.path());
    // The one attachment left is the backup's own.
    servico.backup(tdb.path(), ArquivoBackupDoBanco(tdb.path()));
    servico.religa(tdb.path());
    tdb.db().open();
    outra->open();
    EXPECT_TRUE(outra->connected());
}

TEST(ServicoBancoTest, AServerConnectionStringGoesToTheLocalServer)
{
    Database remoto;
    remoto.setDatabaseName(QStringLiteral("servidor:/srv/dados/estoque.fdb"));
    EXPECT_EQ(ServicoBanco(remoto).gerenciador(), QStringLiteral("localhost:service_mgr"));
}

} // namespace
