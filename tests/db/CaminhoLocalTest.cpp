// A local database path is the embedded engine's alone: a missing file is told as missing at once,
// and no server of this machine (the Firebird service on 127.0.0.1:3050) is ever asked for it.
#include "db/Database.h"
#include "db/DbError.h"
#include "db/FbClient.h"
#include "db/ServicoBanco.h"

#include <gtest/gtest.h>

#include <functional>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

namespace {

TEST(CaminhoLocalTest, TheConnectionStringsKindIsToldByItsHostPart)
{
    struct Caso {
        const char* nome;
        bool local;
    };
    const Caso casos[] = {
        {"/var/lib/tolvar/estoque.fdb", true},
        {"/tmp/pasta:com:dois-pontos/estoque.fdb", true},
        {"estoque.fdb", true},
        {"C:\\TOLVAR\\TODASEMPRESAS\\DADOS\\ESTOQUE.FDB", true},
        {"servidor:C:\\TOLVAR\\TODASEMPRESAS\\DADOS\\ESTOQUE.FDB", false},
        {"localhost:/var/lib/firebird/3.0/data/estoque.fdb", false},
        {"servidor/3051:estoque", false},
        {"service_mgr", true},
        {"localhost:service_mgr", false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(fb::isLocalPath(QString::fromUtf8(c.nome)), c.local) << c.nome;
}

// A listener on the loopback port Firebird's client falls back to: a connection that reaches it is
// counted. When a real server holds the port (a technician's machine), the time alone tells it: the
// server answers a missing alias only after several seconds.
class CaminhoLocalAusenteTest : public ::testing::Test {
protected:
    CaminhoLocalAusenteTest()
    {
        escutando = ouvinte.listen(QHostAddress(QHostAddress::LocalHost), 3050);
        if (escutando)
            QObject::connect(&ouvinte, &QTcpServer::newConnection, [this] {
                while (QTcpSocket* s = ouvinte.nextPendingConnection()) {
                    ++conexoes;
                    s->close();
                }
            });
    }
    void confere(const std::function<void()>& abre)
    {
        QElapsedTimer relogio;
        relogio.start();
        EXPECT_THROW(abre(), DbError);
        EXPECT_LT(relogio.elapsed(), 3000);
        QCoreApplication::processEvents();
        if (escutando) {
            EXPECT_FALSE(ouvinte.hasPendingConnections());
            EXPECT_EQ(conexoes, 0);
        }
    }

    QTemporaryDir pasta;
    QTcpServer ouvinte;
    bool escutando = false;
    int conexoes = 0;
};

TEST_F(CaminhoLocalAusenteTest, AMissingFileFailsAtOnceWithoutAskingAServerOfThisMachine)
{
    const QString ausente = pasta.path() + QStringLiteral("/nao-existe/estoque.fdb");
    Database db;
    db.setDatabaseName(ausente);
    db.setUserName(QStringLiteral("SYSDBA"));
    confere([&] { db.open(); });
    EXPECT_FALSE(db.connected());
    // The engine's own words say the file is missing, not that a server was unreachable.
    bool falhou = false;
    try {
        db.open();
    } catch (const DbError& e) {
        falhou = true;
        EXPECT_TRUE(e.message().contains(QLatin1String("nao-existe/estoque.fdb"))
                    && e.message().contains(QLatin1String("open"), Qt::CaseInsensitive))
            << e.message().toStdString();
        EXPECT_FALSE(e.message().contains(QLatin1String("network"), Qt::CaseInsensitive)) << e.message().toStdString();
        EXPECT_FALSE(e.message().contains(QLatin1String("connection refused"), Qt::CaseInsensitive))
            << e.message().toStdString();
    }
    EXPECT_TRUE(falhou);
}

TEST_F(CaminhoLocalAusenteTest, ABackupOfAMissingLocalFileStaysWithTheEngine)
{
    const QString ausente = pasta.path() + QStringLiteral("/estoque.fdb");
    Database db;
    db.setDatabaseName(ausente);
    db.setUserName(QStringLiteral("SYSDBA"));
    ServicoBanco servico(db);
    confere([&] { servico.backup(ausente, pasta.path() + QStringLiteral("/copia.fbk"), {}); });
}

} // namespace
