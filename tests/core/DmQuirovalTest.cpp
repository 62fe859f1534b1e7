// The data module: the settings file, the connection and its check, the shared queries' rules.
#include "core/DTMQUIROVAL.h"
#include "core/MAIN.h"
#include "core/Programa.h"
#include "db/Query.h"
#include "platform/Caminhos.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/Impressao.h"
#include "tests/support/UiScript.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

QStringList linhas(std::initializer_list<std::pair<int, const char*>> valores)
{
    QStringList l;
    for (int i = 0; i < 19; ++i)
        l << QString();
    for (const auto& [n, v] : valores)
        l[n - 1] = QString::fromUtf8(v);
    return l;
}

TEST(MontaConexaoTest, ConnectionStringsOfTheSettingsFile)
{
    struct Case { std::initializer_list<std::pair<int, const char*>> lines; const char* local; const char* remota; const char* caminho; };
    const Case cases[] = {
        {{}, "C:\\TOLVAR\\TODASEMPRESAS\\DADOS\\ESTOQUE.FDB", "", "C:\\TOLVAR\\TODASEMPRESAS\\DADOS\\ESTOQUE.FDB"},
        {{{4, "D"}, {5, "Dados\\Loja"}}, "D:\\DADOS\\LOJA\\DADOS\\ESTOQUE.FDB", "", "D:\\DADOS\\LOJA\\DADOS\\ESTOQUE.FDB"},
        {{{5, "Replica\\Dados"}}, "C:\\REPLICA\\DADOS\\ESTOQUE.FDB", "", "C:\\REPLICA\\DADOS\\ESTOQUE.FDB"},
        {{{5, "minha replica"}}, "C:\\MINHA REPLICA\\ESTOQUE.FDB", "", "C:\\MINHA REPLICA\\ESTOQUE.FDB"},
        {{{2, "servidor"}}, "\\\\SERVIDOR\\C:\\TOLVAR\\TODASEMPRESAS\\DADOS\\ESTOQUE.FDB", "",
         "\\\\SERVIDOR\\C:\\TOLVAR\\TODASEMPRESAS\\DADOS\\ESTOQUE.FDB"},
        {{{2, "servidor/3051"}}, "\\\\SERVIDOR/3051\\C:\\TOLVAR\\TODASEMPRESAS\\DADOS\\ESTOQUE.FDB", "",
         "\\\\SERVIDOR/3051:C:\\TOLVAR\\TODASEMPRESAS\\DADOS\\ESTOQUE.FDB"},
        {{{3, "3050"}}, "\\\\localhost\\3050:C:\\TOLVAR\\TODASEMPRESAS\\DADOS\\ESTOQUE.FDB", "",
         "\\\\localhost\\3050:C:\\TOLVAR\\TODASEMPRESAS\\DADOS\\ESTOQUE.FDB"},
        {{{2, "srv"}, {3, "pipe"}}, "\\\\SRV\\PIPE:C:\\TOLVAR\\TODASEMPRESAS\\DADOS\\ESTOQUE.FDB", "",
         "\\\\SRV\\PIPE:C:\\TOLVAR\\TODASEMPRESAS\\DADOS\\ESTOQUE.FDB"},
        {{{2, "  "}}, "C:\\TOLVAR\\TODASEMPRESAS\\DADOS\\ESTOQUE.FDB", "", "C:\\TOLVAR\\TODASEMPRESAS\\DADOS\\ESTOQUE.FDB"},
        {{{16, "srv:"}, {17, "C"}, {18, "dados\\estoque.fdb"}}, "C:\\TOLVAR\\TODASEMPRESAS\\DADOS\\ESTOQUE.FDB",
         "SRV:C:\\DADOS\\ESTOQUE.FDB", "C:\\TOLVAR\\TODASEMPRESAS\\DADOS\\ESTOQUE.FDB"},
        {{{16, "meu.host.com"}, {18, "Dados/Estoque.fdb"}}, "C:\\TOLVAR\\TODASEMPRESAS\\DADOS\\ESTOQUE.FDB",
         "meu.host.com/Dados/Estoque.fdb", "C:\\TOLVAR\\TODASEMPRESAS\\DADOS\\ESTOQUE.FDB"},
    };
    for (const Case& c : cases) {
        const ConexaoTolvar con = MontaConexao(linhas(c.lines));
        EXPECT_EQ(con.local, QString::fromUtf8(c.local));
        EXPECT_EQ(con.remota, QString::fromUtf8(c.remota));
        EXPECT_EQ(con.caminhoBanco, QString::fromUtf8(c.caminho));
    }
    EXPECT_EQ(MontaConexao(linhas({{16, "srv:"}, {17, "C"}, {18, "x.fdb"}})).nomeBanco(), "SRV:C:\\X.FDB");
}

TEST(MontaConexaoTest, ShortFilesAndCarriageReturns)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Tolvar.ini");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x\r\nservidor\r\n\r\nD\r\nPasta\r\n");
    f.close();
    const QStringList l = LeLinhasTolvar(path);
    ASSERT_EQ(l.size(), 19);
    EXPECT_EQ(l[1], "servidor");
    EXPECT_EQ(l[3], "D");
    EXPECT_TRUE(l[6].isEmpty());
    EXPECT_EQ(MontaConexao(l).caminhoBanco, "\\\\SERVIDOR\\D:\\PASTA\\DADOS\\ESTOQUE.FDB");
}

// An installation tree in a temporary folder, with or without the settings file and database.
class StartTest : public ::testing::Test {
protected:
    StartTest()
    {
        caminhos::defineRaiz(root.path());
        QDir(root.path()).mkpath("C/Tolvar/TodasEmpresas/Dados");
        TDmQuiroval::InternetConectada = [this] { return internet; };
    }
    ~StartTest() override
    {
        caminhos::defineRaiz(QString());
        TDmQuiroval::InternetConectada = [] { return false; };
    }
    void settings(std::initializer_list<std::pair<int, const char*>> values)
    {
        QFile f(root.path() + "/C/Tolvar/Tolvar.ini");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(linhas(values).join("\r\n").toLatin1());
    }
    void database()
    {
        ASSERT_TRUE(QFile::copy(source.path(), root.path() + "/C/Tolvar/TodasEmpresas/Dados/Estoque.fdb"));
    }
    QTemporaryDir root;
    TestDatabase source;
    UiScript script;
    bool internet = false;
};

TEST_F(StartTest, NoSettingsFileNoDatabase)
{
    TDmQuiroval dm;
    ASSERT_EQ(script.messages().size(), 2u);
    EXPECT_TRUE(script.texts()[0].startsWith("Falta o arquivo Tolvar.ini na pasta C:\\Tolvar"));
    EXPECT_TRUE(script.texts()[1].startsWith(
        "Erro ao conectar banco de dados\r\rVerifique se o banco de dados está presente neste computador\r\r"
        "Verifique também se o servidor está ligado\r\rHost: C:\\TOLVAR\\TODASEMPRESAS\\DADOS\\ESTOQUE.FDB\r\r"))
        << script.texts()[1].toStdString();
    EXPECT_EQ(script.messages()[1].message.title, "Aviso ao usuário");
    EXPECT_FALSE(dm.DbQuiroval.connected());
    EXPECT_FALSE(dm.Timer1->isActive());
    EXPECT_EQ(dm.CaminhoBanco, "C:\\TOLVAR\\TODASEMPRESAS\\DADOS\\ESTOQUE.FDB");
}

TEST_F(StartTest, ASettingsFileThatCannotBeReadEndsTheCreationThroughTheErrorHandler)
{
    // Something named Tolvar.ini is there, but no line of it can be read.
    ASSERT_TRUE(QDir(root.path()).mkpath("C/Tolvar/Tolvar.ini"));
    database();
    TDmQuiroval dm;
    ASSERT_EQ(script.messages().size(), 1u) << script.texts().join("|").toStdString();
    EXPECT_EQ(script.messages()[0].message.title, "Erro");
    EXPECT_TRUE(script.texts()[0].startsWith("Não foi possível ler o arquivo de configuração c:\\tolvar\\Tolvar.ini:\r"))
        << script.texts()[0].toStdString();
    // Nothing was tried on 19 empty lines: no connection and no watch on it.
    EXPECT_FALSE(dm.DbQuiroval.connected());
    EXPECT_FALSE(dm.Timer1->isActive());
    EXPECT_TRUE(dm.CaminhoBanco.isEmpty());
}

TEST_F(StartTest, GoodSettingsAndDatabaseConnectSilently)
{
    settings({{7, "1"}});
    database();
    TDmQuiroval dm;
    EXPECT_TRUE(script.messages().empty()) << script.lastText().toStdString();
    EXPECT_TRUE(dm.DbQuiroval.connected());
    EXPECT_TRUE(dm.Timer1->isActive());
    EXPECT_EQ(dm.Timer1->interval(), 1000);
    EXPECT_FALSE(dm.Banco2.connected());
    EXPECT_EQ(dm.Banco2.databaseName(), dm.DbQuiroval.databaseName());
}

TEST_F(StartTest, MissingTerminalNumberIsToldAndTheStartGoesOn)
{
    settings({});
    database();
    TDmQuiroval dm;
    ASSERT_EQ(script.messages().size(), 1u);
    EXPECT_EQ(script.texts()[0], "Este terminal não foi cadastrado. Execute ConfiguraTolvar");
    EXPECT_TRUE(dm.DbQuiroval.connected());
}

TEST_F(StartTest, ServerThatCannotBeReached)
{
    const struct {
        const char* host;
        QString mensagem;
    } casos[] = {
        {"127.0.0.1/1", QStringLiteral("O servidor 127.0.0.1 recusou a conexão na porta 1: o Firebird não está iniciado "
                                       "nele, ou atende em outra porta.\rConfira o serviço do Firebird no servidor e a "
                                       "porta pedida.")},
        // A name no machine has (the reserved top-level name never resolves; the line read in capitals): the
        // name is to mend.
        {"nao-existe.invalid", QStringLiteral("O servidor NAO-EXISTE.INVALID não foi encontrado na rede: confira o nome na "
                                              "linha 2 do Tolvar.ini.")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.host);
        script.clearMessages();
        settings({{2, c.host}, {7, "1"}});
        TDmQuiroval dm;
        // What to mend, in the clerk's words; the engine's text is for the log.
        EXPECT_EQ(script.texts(),
                  QStringList{c.mensagem + "\r\rO programa será encerrado: corrija o que está indicado e abra-o de novo."});
        EXPECT_TRUE(dm.ConexaoFalhou);
        EXPECT_FALSE(dm.Timer1->isActive());
    }
}

TEST_F(StartTest, RemoteWithoutInternetAnsweredNo)
{
    settings({{7, "1"}, {16, "127.0.0.1/1:"}, {17, "C"}, {18, "dados\\estoque.fdb"}});
    script.answer(ui::Button::No);
    TDmQuiroval dm;
    ASSERT_EQ(script.messages().size(), 2u);
    EXPECT_EQ(script.texts()[0], "Internet não conectada\r\rVerifique a rede, internet, switch e cabos\r\rHost: 127.0.0.1/1:\r"
                                 "Caminho: C:\\dados\\estoque.fdb\r\rDeseja continuar tentando? ");
    EXPECT_EQ(script.messages()[0].message.icon, ui::Icon::Question);
    EXPECT_EQ(script.texts()[1], "Erro ao conectar banco de dados\r\rHost: 127.0.0.1/1:\rCaminho= C:\\dados\\estoque.fdb\r\r"
                                 "Operação cancelada.\r\rO programa será encerrado: corrija o que está indicado e abra-o de novo.");
}

TEST_F(StartTest, RemoteDatabaseNotFound)
{
    internet = true;
    settings({{7, "1"}, {16, "127.0.0.1/1:"}, {17, "C"}, {18, "dados\\estoque.fdb"}});
    TDmQuiroval dm;
    ASSERT_EQ(script.messages().size(), 1u);
    EXPECT_TRUE(script.texts()[0].startsWith("Banco de Dados não encontrado\r\rDeseja re-configurar caminho do Banco de Dados?"
                                             "\r\rAtual:\rHost: 127.0.0.1/1:\rCaminho= C:\\dados\\estoque.fdb\r\r"
                                             "Caminho completo= 127.0.0.1/1:C:\\DADOS\\ESTOQUE.FDB\r\r"))
        << script.texts()[0].toStdString();
}

TEST_F(StartTest, LostConnectionIsReopenedByTheTimer)
{
    settings({{7, "1"}});
    database();
    TDmQuiroval dm;
    dm.DbQuiroval.close();          // as a network failure would leave it
    dm.Timer1Timer();
    EXPECT_TRUE(dm.DbQuiroval.connected());
    EXPECT_EQ(script.lastText(), QStringLiteral("Banco de dados reconectado\rAs telas abertas voltam a funcionar: uma gravação que não foi feita pode ser repetida."));
    script.clearMessages();
    dm.Timer1Timer();               // nothing lost, nothing said
    EXPECT_TRUE(script.messages().empty());
}

// A reopen on the timer's tick gives up within seconds on a server that is silent: one whose port
// takes the connection and never answers, and a machine that is off (the port's queue full, so that
// nothing answers at all). The tick runs on the window's thread: the window waits for a server whose
// port took the connection (its greeting's limit), never for a machine that is off.
TEST_F(StartTest, AReopenOfASilentServerGivesUpWithinSeconds)
{
    const struct {
        const char* caso;
        int fila;          // connections the test itself leaves in the port's queue
        bool nomeiaPorta;  // the box names the port nothing answered on
    } casos[] = {{"aceita e não responde", 0, true}, {"máquina desligada", 3, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Bound but not listening while the program starts: that start fails at once, refused.
        const int escuta = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in endereco{};
        endereco.sin_family = AF_INET;
        endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::bind(escuta, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco), 0);
        socklen_t tamanho = sizeof endereco;
        ::getsockname(escuta, reinterpret_cast<sockaddr*>(&endereco), &tamanho);
        const QString porta = QString::number(ntohs(endereco.sin_port));
        const QByteArray host = ("127.0.0.1/" + porta).toLatin1();
        settings({{2, host.constData()}, {7, "1"}});
        TDmQuiroval dm;
        ASSERT_TRUE(dm.ConexaoFalhou) << script.texts().join('|').toStdString();
        script.clearMessages();

        ASSERT_EQ(::listen(escuta, c.fila ? 0 : 16), 0);
        std::vector<int> fila;
        for (int i = 0; i < c.fila; ++i) {
            fila.push_back(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0));
            ::connect(fila.back(), reinterpret_cast<sockaddr*>(&endereco), sizeof endereco);
        }
        QTest::qWait(100);
        // The ticks, a second apart, until the loss is told: a machine that is off is waited for in
        // the background, and its tick holds the window a moment only.
        QElapsedTimer relogio;
        relogio.start();
        qint64 maisLongo = 0;
        while (script.texts().isEmpty() && relogio.elapsed() < 8000) {
            QElapsedTimer tique;
            tique.start();
            dm.Timer1Timer();
            maisLongo = std::max(maisLongo, tique.elapsed());
            if (script.texts().isEmpty())
                QTest::qWait(1000);
        }
        EXPECT_LT(relogio.elapsed(), 8000);
        if (c.fila)
            EXPECT_LT(maisLongo, 1000);
        EXPECT_FALSE(dm.DbQuiroval.connected());
        ASSERT_EQ(script.texts().size(), 1) << script.texts().join('|').toStdString();
        EXPECT_TRUE(script.texts()[0].startsWith("A conexão com o banco de dados foi perdida.\r")) << script.texts()[0].toStdString();
        EXPECT_TRUE(script.texts()[0].endsWith("O programa continua tentando reconectar e avisa quando o banco de dados voltar."));
        EXPECT_EQ(script.texts()[0].contains("não respondeu na porta " + porta + "."), c.nomeiaPorta)
            << script.texts()[0].toStdString();
        for (int s : fila)
            ::close(s);
        ::close(escuta);
    }
}

// A start that could not connect told what to mend; a login over no database would only repeat the
// failure in the engine's words: the program ends there.
TEST_F(StartTest, AFailedConnectionEndsTheStartWithItsMessageAndNoLogin)
{
    bool loginShown = false;
    janelasDoPrograma().criaLogin = [&] {
        loginShown = true;
        return new QDialog;
    };
    ExecutaPrograma();
    janelasDoPrograma() = JanelasDoPrograma{};
    EXPECT_FALSE(loginShown);
    ASSERT_EQ(script.texts().size(), 2) << script.texts().join("|").toStdString();
    EXPECT_TRUE(script.texts()[1].startsWith("Erro ao conectar banco de dados"));
    EXPECT_TRUE(script.texts()[1].endsWith("\r\rO programa será encerrado: corrija o que está indicado e abra-o de novo."))
        << script.texts()[1].toStdString();
}

// The embedded database made empty: no login that fails on its first table in the engine's words.
TEST_F(StartTest, ADatabaseWithoutTheSystemsTablesIsToldAtTheStart)
{
    settings({{7, "1"}});
    TestDatabase vazio(false);
    ASSERT_TRUE(QFile::copy(vazio.path(), root.path() + "/C/Tolvar/TodasEmpresas/Dados/Estoque.fdb"));
    TDmQuiroval dm;
    EXPECT_TRUE(dm.ConexaoFalhou);
    EXPECT_FALSE(dm.DbQuiroval.connected());
    EXPECT_FALSE(dm.Timer1->isActive());
    EXPECT_EQ(script.texts(), QStringList{"O banco de dados C:\\TOLVAR\\TODASEMPRESAS\\DADOS\\ESTOQUE.FDB deste computador não tem as "
                                          "tabelas do sistema: crie-o com a ferramenta de criação (build/criabanco).\r\rO programa "
                                          "será encerrado: corrija o que está indicado e abra-o de novo."});
}

// A SIGTERM (a shutdown, a technician's kill) ends the run as the exit entry does: the main window
// lets itself close, every modal loop returns, and what was not saved is rolled back.
TEST_F(StartTest, ASigtermEndsTheRunAsTheExitDoesAndRollsBackWhatWasNotSaved)
{
    settings({{7, "1"}});
    database();
    janelasDoPrograma().criaPrincipal = [] { return new TFrm_principal; };
    bool esgotado = false;
    QString contexto;
    // The safety timer dies with the test: left pending, it would fire into a later test's stack.
    QObject guarda;
    script.onForm([&](QDialog&) {
        DmQuiroval->DbQuiroval.execute("insert into CIDADE (CIDADE, ESTADO) values ('NAO GRAVADA', 'SP')");
        std::raise(SIGTERM);
        // The main window's own loop, until the signal's request ends it.
        QTimer::singleShot(20000, &guarda, [&] {
            esgotado = true;
            QCoreApplication::exit(1);
        });
        QCoreApplication::exec();
        contexto = Frm_principal ? Frm_principal->ContextoMenu : QString();
    });
    ExecutaPrograma();
    janelasDoPrograma() = JanelasDoPrograma{};
    EXPECT_FALSE(esgotado);
    EXPECT_EQ(contexto, "Sair");
    Database outra;
    outra.setDatabaseName(root.path() + "/C/Tolvar/TodasEmpresas/Dados/Estoque.fdb");
    outra.setUserName(TestDatabase::user());
    outra.setPassword(TestDatabase::password());
    outra.open();
    Query q(outra);
    q.setSql("select count(*) from CIDADE where CIDADE = 'NAO GRAVADA'");
    EXPECT_EQ(LinhasDaConsulta(q), QStringList{"0"});
}

TEST_F(StartTest, ADatabaseAnotherProgramHoldsEndsTheStartWithItsMessage)
{
    settings({{7, "1"}});
    database();
    // Another program on this machine with its own embedded engine on the same file.
    QProcess outro;
    outro.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-user"), TestDatabase::user(),
                                             root.path() + "/C/Tolvar/TodasEmpresas/Dados/Estoque.fdb"});
    ASSERT_TRUE(outro.waitForStarted()) << "isql-fb of firebird3.0-utils";
    outro.write("select 'ABERTO' from rdb$database;\n");
    QByteArray saida;
    while (!saida.contains("ABERTO") && outro.waitForReadyRead(30000))
        saida += outro.readAll();
    ASSERT_TRUE(saida.contains("ABERTO")) << saida.toStdString();

    bool loginShown = false;
    janelasDoPrograma().criaLogin = [&] {
        loginShown = true;
        return new QDialog;
    };
    ExecutaPrograma();
    janelasDoPrograma() = JanelasDoPrograma{};
    EXPECT_FALSE(loginShown);
    EXPECT_EQ(script.texts(), QStringList{QStringLiteral("O banco de dados já está aberto por outro programa nesta máquina.")});

    outro.closeWriteChannel();
    outro.waitForFinished();
}

TEST_F(StartTest, OldDatabaseFileIsRenamed)
{
    const QString dados = root.path() + "/C/Tolvar/TodasEmpresas/Dados/";
    auto write = [](const QString& p, const char* text) {
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write(text);
    };
    auto read = [](const QString& p) {
        QFile f(p);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    };
    RenomeiaBancoAntigo();   // nothing there: nothing happens
    EXPECT_TRUE(QDir(dados).entryList(QDir::Files).isEmpty());

    write(dados + "estoque.gdb", "velho");
    RenomeiaBancoAntigo();
    EXPECT_EQ(read(dados + "estoque.old"), "velho");
    EXPECT_EQ(read(dados + "estoque.fdb"), "velho");
    EXPECT_FALSE(QFile::exists(dados + "estoque.gdb"));

    // A copy already there is kept; the rename still happens when the current file is absent.
    QFile::remove(dados + "estoque.fdb");
    write(dados + "estoque.gdb", "mais velho");
    RenomeiaBancoAntigo();
    EXPECT_EQ(read(dados + "estoque.old"), "velho");
    EXPECT_EQ(read(dados + "estoque.fdb"), "mais velho");

    // A current file already there: the old file stays and nothing is overwritten.
    write(dados + "estoque.gdb", "outro");
    RenomeiaBancoAntigo();
    EXPECT_EQ(read(dados + "estoque.fdb"), "mais velho");
    EXPECT_EQ(read(dados + "estoque.gdb"), "outro");
}

// The shared queries' calculated fields on real rows.
class SharedQueriesTest : public StartTest {
protected:
    SharedQueriesTest()
    {
        settings({{7, "1"}});
        database();
        dm = std::make_unique<TDmQuiroval>();
        DmQuiroval = dm.get();
    }
    std::unique_ptr<TDmQuiroval> dm;
};

TEST_F(SharedQueriesTest, PurchaseOrderItemBalanceIsRoundedToAnInteger)
{
    dm->DbQuiroval.execute("insert into MERCPEDFORNEC (NPEDIDO, CDFRN, CDMRC, COR, CDLOJA, PRUNIT, QUANTPED, QUANTATEND, IPI, DESCONTO)"
                           " values (1, 1, 'P1', '', '001', 10, 5.5, 2, 1, 0.5)");
    Query* q = dm->Qr_MercPedForn;
    q->setSql("select * from MERCPEDFORNEC");
    q->open();
    EXPECT_EQ(q->fieldByName("saldo").asInteger(), 4);
    EXPECT_DOUBLE_EQ(q->fieldByName("total").asFloat(), 10 * 5.5 + 1 - 0.5);
}

TEST_F(SharedQueriesTest, QuoteItemAndHeaderTotalsTakeTheDiscountPerUnit)
{
    dm->DbQuiroval.execute("insert into CABORCVENDAS (NORCAMENTO, CDLOJA) values (7, '001')");
    dm->DbQuiroval.execute("insert into MERCORC (NORCAMENTO, SEQCADASTRO, CDMRC, DESCRICAO, QTORCAMENTO, PRUNIT, DESCONTO)"
                           " values (7, 1, 'P1', 'Parafuso', 2, 10, 1)");
    dm->Qr_MercOrc->setSql("select * from MERCORC where NORCAMENTO = 7");
    dm->FormatoQuantidade = [] { return QStringLiteral("0.000"); };
    dm->Qr_MercOrc->open();
    EXPECT_DOUBLE_EQ(dm->Qr_MercOrc->fieldByName("Total").asFloat(), 18.0);
    EXPECT_EQ(dm->Qr_MercOrc->fieldByName("QTORCAMENTO").displayText(), "2,000");
    dm->Qr_CabOrcVendas->setSql("select * from CABORCVENDAS where NORCAMENTO = 7");
    dm->Qr_CabOrcVendas->open();
    EXPECT_DOUBLE_EQ(dm->Qr_CabOrcVendas->fieldByName("Total").asFloat(), 18.0);
}

// The item lines of the lists of orders, supplier orders and purchases whose product ends in half a
// cent (346,5 x 98.765,43 = 34.222.221,495): rounded once, with the item's IPI and discounts at the
// cent (a floating product gives ,49).
TEST_F(SharedQueriesTest, ItemLinesOfTheDocumentListsAreExactToTheCent)
{
    dm->DbQuiroval.execute("insert into MERCPEDFORNEC (NPEDIDO, CDFRN, CDMRC, COR, CDLOJA, PRUNIT, QUANTPED, QUANTATEND, IPI, DESCONTO)"
                           " values (2, 1, 'P1', '', '001', 98765.43, 346.5, 0, 0, 0)");
    dm->DbQuiroval.execute("insert into MERCCOMPRAS (CDFRN, NDOCUM, ITEM, CDMRC, PRUNIT, QUANTFAT, IPI, DESCONTO, DESCONTORATEIO)"
                           " values (1, 'N1', 1, 'P1', 98765.43, 346.5, 1.25, 0.5, 0.25)");
    dm->DbQuiroval.execute("insert into MERCPEDVENDAS (NPEDIDO, CDMRC, COR, PRUNIT, QTPEDIDA, IPI, DESCONTO)"
                           " values (3, 'P1', '', 98765.43, 346.5, 0, 0.5)");
    const auto total = [](Query* q, const char* sql, const char* campo) {
        q->setSql(QString::fromLatin1(sql));
        q->open();
        const QString t = q->fieldByName(QString::fromLatin1(campo)).displayText();
        q->close();
        return t;
    };
    EXPECT_EQ(total(dm->Qr_MercPedForn, "select * from MERCPEDFORNEC where NPEDIDO = 2", "total"), "34.222.221,50");
    EXPECT_EQ(total(dm->Qr_MercCompras, "select * from MERCCOMPRAS", "TOTAL"), "34.222.222,00");
    EXPECT_EQ(total(dm->Qr_MercPedVendas, "select * from MERCPEDVENDAS", "TOTAL"), "34.222.221,00");
}

TEST_F(SharedQueriesTest, LookupsAndClosing)
{
    EXPECT_EQ(dm->BuscaMercVendas("NAO-EXISTE"), QString());
    dm->DbQuiroval.execute("insert into MERCAD (CDMRC, DESCRMERC) values ('P1', 'Parafuso')");
    EXPECT_EQ(dm->BuscaMercVendas("P1"), "Parafuso");
    EXPECT_TRUE(dm->IBQuery2->active());       // left open for the caller
    dm->FechaQuery();
    EXPECT_FALSE(dm->IBQuery2->active());
    dm->FechaQuery();                          // nothing open: nothing happens
    EXPECT_EQ(dm->consulta("Qr_Local"), dm->Qr_Local);
    EXPECT_EQ(dm->fonte("Ds_ClasFiscal")->dataSet(), dm->Qr_Clasfisc);
    EXPECT_EQ(dm->fonte("Ds_Planilja")->dataSet(), dm->Qr_Planilha);
}

} // namespace
