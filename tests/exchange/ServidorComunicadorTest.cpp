// The store communicator beside a clerk's workstation on a real Firebird server (the tests' private
// one, tests/support/servidor-teste): both reach the database through the server at once, and a
// terminal sale of a product whose stock the clerk is selling waits for the clerk's save.
#include "exchange/JanelasComunicacao.h"
#include "exchange/UComunicador.h"
#include "exchange/UDM.h"
#include "db/Field.h"
#include "db/Query.h"
#include "platform/Caminhos.h"
#include "stock/LancamentoEstoque.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/UiScript.h"
#include "tests/exchange/VendaTerminal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <unistd.h>

namespace ServidorComunicadorTest {

class ServidorComunicador : public ::testing::Test {
protected:
    ServidorComunicador()
    {
        caminhos::defineRaiz(raiz.path());
        anterior = QDir::currentPath();
        QDir().mkpath(local("C/TOLVAR/SISTEMA"));
        QDir::setCurrent(local("C/TOLVAR/SISTEMA"));
    }
    ~ServidorComunicador() override
    {
        janela.reset();
        delete DM;
        QDir::setCurrent(anterior);
        caminhos::defineRaiz(QString());
    }

    void SetUp() override
    {
        const TestDatabase::Servidor* s = TestDatabase::servidor();
        ASSERT_NE(s, nullptr) << "this test needs the tests' Firebird server: TOLVAR_TESTE_SERVIDOR (ctest -L servidor)";
        tdb = std::make_unique<TestDatabase>();
        // The folder of line 5 is this test's own, and so is the alias the server knows it by.
        // Each test of the run its own: the server refuses a file that names one alias twice.
        static int n = 0;
        pasta = QStringLiteral("LOJA%1X%2").arg(getpid()).arg(++n);
        TestDatabase::apelido(QStringLiteral("C:\\%1\\DADOS\\ESTOQUE.FDB").arg(pasta), tdb->path());
        escreve("C/TOLVAR/Tolvar.ini", (QStringLiteral("\r\n%1\r\n\r\nC\r\n%2\r\n\r\n001\r\n").arg(s->endereco, pasta)).toLatin1());
        QSettings conexao(local("C/TOLVAR/conexao.ini"), QSettings::IniFormat);
        conexao.setValue(QStringLiteral("banco/usuario"), TestDatabase::user());
        conexao.setValue(QStringLiteral("banco/senha"), TestDatabase::password());
        conexao.sync();
        tdb->exec("insert into LOJA (CDLOJA, FANTASIA) values ('001', 'CENTRO');"
                  "insert into MEIOPGTO (CDMPG, DESCRMEIO, FINMEIO, CDPLAN) values ('BOL', 'BOLETO', 'R', '0101030001');"
                  "insert into MERCAD (CDMRC, DESCRMERC, TIPOPRODUTO, STATUS, DATAUA) values ('A1', 'ARRUELA', 'P', 'A', "
                  "'2026-12-01 10:00:00');"
                  "insert into MERLOJ (CDMRC, COR, LOJA, SDATEST, STATUS) values ('A1', '', '001', 10, 'A')");
        SemeiaTiposDeMovimentacao(tdb->db().defaultTransaction());
        tdb->db().defaultTransaction().commit();
    }

    QString local(const QString& relativo) const { return raiz.path() + QLatin1Char('/') + relativo; }
    void escreve(const QString& relativo, const QByteArray& conteudo)
    {
        QDir().mkpath(QFileInfo(local(relativo)).path());
        QFile f(local(relativo));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(conteudo);
    }
    QStringList gravado(const QString& sql)
    {
        auto outra = tdb->connectAgain();
        Query q(*outra);
        q.setSql(sql);
        return LinhasDaConsulta(q);
    }
    QStringList recepcao() const
    {
        return QDir(local(QStringLiteral("C/%1/RECEP").arg(pasta))).entryList(QDir::Files, QDir::Name);
    }

    QTemporaryDir raiz;
    std::unique_ptr<TestDatabase> tdb;
    QString pasta;
    QString anterior;
    std::unique_ptr<TFrmComunicador> janela;
    UiScript script;
};

TEST_F(ServidorComunicador, ATerminalSaleWaitsForTheClerksSaleOfTheSameStockAndThenPostsOnce)
{
    const QString arquivo = QStringLiteral("C/%1/RECEP/Mov_Pdv_Esc_T01_1.txt").arg(pasta);
    escreve(arquivo, VendaDoTerminal(1, "A1", 2));

    // The clerk's workstation sells three units of A1; the save is not committed yet.
    auto balcao = tdb->connectAgain();
    balcao->open();
    LinhaEstoque l;
    l.produto = QStringLiteral("A1");
    l.cor = QString();
    l.loja = QStringLiteral("001");
    l.data = QDate(2026, 12, 10);
    l.documento = QStringLiteral("7");
    l.codigo = QStringLiteral("51");
    l.quantidade = 3;
    l.usuario = QStringLiteral("ANA");
    TLancamentoEstoque(balcao->defaultTransaction()).Lanca(DocumentoEstoque{TipoDocEstoque::Venda, QStringLiteral("001"), QStringLiteral("7")}, l);

    janela = std::make_unique<TFrmComunicador>(true);
    janela->BtnReceber->click();
    // The row the clerk holds stops the terminal's sale whole: nothing of it is stored, its file waits.
    EXPECT_EQ(recepcao(), QStringList{QStringLiteral("Mov_Pdv_Esc_T01_1.txt")}) << janela->Mensagens().join('\n').toStdString();
    EXPECT_EQ(gravado(QStringLiteral("select count(*) from CABVENDAS")), QStringList{QStringLiteral("0")});

    balcao->defaultTransaction().commit();
    janela->BtnReceber->click();
    EXPECT_TRUE(recepcao().isEmpty()) << janela->Mensagens().join('\n').toStdString();
    EXPECT_EQ(gravado(QStringLiteral("select NBOLETOPDV from CABVENDAS")), QStringList{QStringLiteral("1")});
    // Both sales came off the stock: 10 - 3 - 2.
    EXPECT_EQ(gravado(QStringLiteral("select SDATEST from MERLOJ where CDMRC = 'A1'")), QStringList{QStringLiteral("5")});
    // The communicator's own connection went through the server.
    ASSERT_NE(DM, nullptr);
    EXPECT_TRUE(DM->IBDatabasePaf.databaseName().startsWith(TestDatabase::servidor()->endereco + QLatin1Char(':')))
        << DM->IBDatabasePaf.databaseName().toStdString();
}

// The communicator run on its own, all day beside the program, ends on a SIGTERM (a shutdown, a
// technician's kill) as its close does: its loop returns, and its connection with it.
TEST_F(ServidorComunicador, TheCommunicatorOnItsOwnEndsOnASigterm)
{
    bool esgotado = false;
    QObject guarda;
    QTimer::singleShot(1500, &guarda, [] { std::raise(SIGTERM); });
    // The safety timer dies with the test: left pending, it would fire into a later test's stack.
    QTimer::singleShot(20000, &guarda, [&] {
        esgotado = true;
        QCoreApplication::exit(1);
    });
    EXPECT_EQ(ExecutaComunicador(), 0);
    EXPECT_FALSE(esgotado);
    EXPECT_EQ(DM, nullptr);
}

} // namespace ServidorComunicadorTest
