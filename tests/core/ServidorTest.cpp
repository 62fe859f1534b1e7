// The program on a real Firebird server (the tests' private one, tests/support/servidor-teste): the
// creation tool over the network, the connection from a settings file with a host line, the words of
// the connection check, and a workstation whose server drops its connection.
#include "core/ConexaoServidor.h"
#include "core/DTMQUIROVAL.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/MenuPrincipal.h"
#include "core/Programa.h"
#include "db/CriaBanco.h"
#include "db/DbError.h"
#include "db/Field.h"
#include "db/Query.h"
#include "platform/Caminhos.h"
#include "stock/LancamentoEstoque.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/UiScript.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHeaderView>
#include <QSettings>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace ServidorTest {

// The connection check's boxes, as the clerk reads them.
const QString kReconectado = QStringLiteral("Banco de dados reconectado\rAs telas abertas voltam a funcionar: uma gravação que não foi feita pode ser repetida.");
bool avisoDeQueda(const QString& texto)
{
    return texto.startsWith(QStringLiteral("A conexão com o banco de dados foi perdida.\r")) &&
           texto.contains(QStringLiteral("continua tentando")) && !texto.contains(QStringLiteral("gravação"));
}

// The cities another workstation reads on the server: what the editor's save committed.
QStringList CidadesGravadas(const ServidorProprio& proprio, const QString& arquivo)
{
    Database outra;
    outra.setDatabaseName(proprio.servidor().endereco + QLatin1Char(':') + arquivo);
    outra.setUserName(TestDatabase::user());
    outra.setPassword(proprio.servidor().senha);
    outra.open();
    Query q(outra);
    q.setSql(QStringLiteral("select CIDADE from CIDADE"));
    const QStringList cidades = LinhasDaConsulta(q);
    outra.close();
    return cidades;
}

// A small register on the common list and detail flow, for an editor open while the server goes.
class TFrm_DetalhesCidServidor : public TDetalheCadastro {
public:
    TFrm_DetalhesCidServidor()
    {
        Edt_Cidade = new QLineEdit(this);
        Edt_Estado = new QLineEdit(this);
        Edt_Estado->move(0, 30);
        TFrame21->move(0, 60);
        Tabela = QStringLiteral("CIDADE");
        CampoChave = QStringLiteral("CODCID");
        Campos = {{Edt_Cidade, QStringLiteral("CIDADE")}, {Edt_Estado, QStringLiteral("ESTADO")}};
        PerguntaSair.clear();
    }
    QLineEdit* Edt_Cidade;
    QLineEdit* Edt_Estado;
};

class TFrm_CidadeServidor : public TListaCadastro {
public:
    explicit TFrm_CidadeServidor(Query& q) : TListaCadastro(q)
    {
        Tabela = QStringLiteral("Cidade");
        SqlLista = QStringLiteral("Select * from Cidade order by codcid");
        SqlOrdenada = QStringLiteral("Select * from Cidade order by ");
        Colunas = {{QStringLiteral("CODCID"), QStringLiteral("Código")}, {QStringLiteral("CIDADE"), QStringLiteral("Cidade")}};
        CampoChave = QStringLiteral("CODCID");
        CampoDescricao = QStringLiteral("CIDADE");
        CaptionInclusao = QStringLiteral("Inclusão de cidades");
        CaptionAlteracao = QStringLiteral("Alteração de cidades");
    }

protected:
    TDetalheCadastro* CriaDetalhe() override { return new TFrm_DetalhesCidServidor; }
};

// A relay between the workstation and a server (tests/support/rele): stopped, it carries nothing
// and closes nothing, as a switch or a cable gone; the test ends it by its process id.
class ReleParado {
public:
    explicit ReleParado(const QString& enderecoServidor)
    {
        processo_.start(QStringLiteral(TOLVAR_RELE_TESTE), {enderecoServidor.section(QLatin1Char('/'), 1)});
        if (!processo_.waitForStarted(10000) || !processo_.waitForReadyRead(10000))
            throw std::runtime_error("rele-teste did not start");
        pid_ = static_cast<pid_t>(processo_.processId());
        porta_ = QString::fromLatin1(processo_.readLine()).trimmed();
    }
    ~ReleParado()
    {
        ::kill(pid_, SIGKILL);
        processo_.waitForFinished(10000);
    }
    // The address a workstation's line 2 names to go through it.
    QString endereco() const { return QStringLiteral("127.0.0.1/") + porta_; }
    void para() { ::kill(pid_, SIGSTOP); }
    pid_t pid() const { return pid_; }
    void retoma() { ::kill(pid_, SIGCONT); }

private:
    QProcess processo_;
    pid_t pid_ = 0;
    QString porta_;
};

// Runs the program's event loop (the check's timer included) for `ms`, or until `fim` holds; the
// longest time the loop went without answering (a timer of 20 ms that could not run), in ms.
qint64 RodaAte(int ms, const std::function<bool()>& fim = {})
{
    QElapsedTimer total, desde;
    total.start();
    desde.start();
    qint64 maior = 0;
    QEventLoop laco;
    QTimer pulso;
    pulso.setInterval(20);
    QObject::connect(&pulso, &QTimer::timeout, &laco, [&] {
        maior = std::max(maior, desde.restart());
        if (total.elapsed() >= ms || (fim && fim()))
            laco.quit();
    });
    pulso.start();
    laco.exec();
    return std::max(maior, desde.elapsed());
}

// A folder of line 5 no other test of the run uses, so that its alias is this test's own.
QString pastaUnica()
{
    static int n = 0;
    return QStringLiteral("SERVIDOR%1X%2").arg(getpid()).arg(++n);
}

// The host part of the tests' server address ("127.0.0.1"), as the messages name it.
QString hostSemPorta()
{
    return TestDatabase::servidor()->endereco.section(QLatin1Char('/'), 0, 0);
}

class ServidorEstacao : public ::testing::Test {
protected:
    ServidorEstacao()
    {
        servidor = TestDatabase::servidor();
        caminhos::defineRaiz(raiz.path());
        QDir(raiz.path()).mkpath(QStringLiteral("C/Tolvar"));
    }
    ~ServidorEstacao() override { caminhos::defineRaiz(QString()); }

    void SetUp() override
    {
        ASSERT_NE(servidor, nullptr) << "these tests need the tests' Firebird server: TOLVAR_TESTE_SERVIDOR (ctest -L servidor)";
    }

    // The workstation's Tolvar.ini and conexao.ini: the server on line 2, the folder on line 5.
    void instalacao(const QString& pasta, const QString& senha, const QString& endereco = QString())
    {
        QStringList linhas;
        for (int i = 0; i < 19; ++i)
            linhas << QString();
        linhas[1] = endereco.isEmpty() ? servidor->endereco : endereco;
        linhas[4] = pasta;
        linhas[6] = QStringLiteral("1");
        QFile ini(raiz.path() + QStringLiteral("/C/Tolvar/Tolvar.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(linhas.join(QStringLiteral("\r\n")).toLatin1());
        ini.close();
        QSettings conexao(raiz.path() + QStringLiteral("/C/Tolvar/conexao.ini"), QSettings::IniFormat);
        conexao.setValue(QStringLiteral("banco/usuario"), TestDatabase::user());
        conexao.setValue(QStringLiteral("banco/senha"), senha);
    }

    static QString protocolo(Database& db)
    {
        Query q(db);
        q.setSql(QStringLiteral("select trim(MON$REMOTE_PROTOCOL) from MON$ATTACHMENTS where MON$ATTACHMENT_ID = CURRENT_CONNECTION"));
        return LinhasDaConsulta(q).join(QLatin1Char('|'));
    }

    // A database of its own on `proprio`, and the workstation's settings naming it, reached through
    // `endereco` (empty: that server's own address); the file.
    QString instalacaoPropria(ServidorProprio& proprio, const QString& endereco = QString())
    {
        const QString pasta = pastaUnica();
        const QString arquivo = proprio.banco(CaminhoPedidoAoServidor(QString(), pasta));
        instalacao(pasta, proprio.servidor().senha, endereco.isEmpty() ? proprio.servidor().endereco : endereco);
        return arquivo;
    }

    const TestDatabase::Servidor* servidor = nullptr;
    QTemporaryDir raiz;
    UiScript script;
};

// A workstation on a server of the test's own (which the test stops and starts): one city saved
// and the main window open; the cities' list on the screen when the test opens it.
class ServidorEstacaoPropria : public ServidorEstacao {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ServidorEstacao::SetUp());
        proprio_ = std::make_unique<ServidorProprio>();
        proprio = proprio_.get();
        arquivo = instalacaoPropria(*proprio);
        dm_ = std::make_unique<TDmQuiroval>();
        dm = dm_.get();
        ASSERT_TRUE(dm->DbQuiroval.connected()) << script.texts().join('|').toStdString();
        principal_ = std::make_unique<TFrm_principal>();
        dm->DbQuiroval.execute(QStringLiteral("insert into CIDADE (CIDADE, ESTADO) values ('CAMPINAS', 'SP')"));
        dm->IBTransactionQuiroval.commitRetaining();
        script.clearMessages();
    }
    void TearDown() override
    {
        delete lista;
        principal_.reset();
        dm_.reset();
        proprio_.reset();
    }
    void abreLista()
    {
        lista = new TFrm_CidadeServidor(*dm->Qr_Cidade);
        lista->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(lista));
    }

    ServidorProprio* proprio = nullptr;
    QString arquivo;
    TDmQuiroval* dm = nullptr;
    TFrm_CidadeServidor* lista = nullptr;

private:
    std::unique_ptr<ServidorProprio> proprio_;
    std::unique_ptr<TDmQuiroval> dm_;
    std::unique_ptr<TFrm_principal> principal_;
};

TEST_F(ServidorEstacao, TheCreationToolMakesTheDatabaseOverTheNetworkAndTheProgramOpensItFromTolvarIni)
{
    const QString pasta = pastaUnica();
    const QString caminho = CaminhoPedidoAoServidor(QString(), pasta);
    EXPECT_EQ(caminho, QStringLiteral("C:\\%1\\DADOS\\ESTOQUE.FDB").arg(pasta));
    const QString arquivo = servidor->dados + QStringLiteral("/") + pasta.toLower() + QStringLiteral(".fdb");
    TestDatabase::apelido(caminho, arquivo);

    NovoBanco novo;
    novo.arquivo = servidor->endereco + QLatin1Char(':') + caminho;
    novo.usuario = TestDatabase::user();
    novo.senhaBanco = TestDatabase::password();
    novo.senhaMaster = QStringLiteral("SEGREDO");
    novo.linhasDosSubsistemas = SemeiaTiposDeMovimentacao;
    criaBanco(novo);
    EXPECT_TRUE(QFile::exists(arquivo));
    // The server refuses to write over it.
    EXPECT_THROW(criaBanco(novo), DbError);

    instalacao(pasta, TestDatabase::password());
    TDmQuiroval dm;
    EXPECT_TRUE(script.messages().empty()) << script.texts().join('|').toStdString();
    ASSERT_TRUE(dm.DbQuiroval.connected());
    EXPECT_EQ(dm.DbQuiroval.databaseName(), servidor->endereco + QLatin1Char(':') + caminho);
    EXPECT_EQ(protocolo(dm.DbQuiroval), QStringLiteral("TCPv4"));
    Query q(dm.DbQuiroval);
    q.setSql(QStringLiteral("select CDLOJA from LOJA"));
    EXPECT_EQ(LinhasDaConsulta(q), QStringList{QStringLiteral("001")});
    {
        // The status line names the server.
        TFrm_principal principal;
        principal.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(principal.LocalBd1->text(), QStringLiteral("Servidor: ") + dm.NomeBanco);
    }

    // A workstation whose folder the server knows no alias for: the path it asked for, the server, and
    // nothing of the engine's text.
    const QString outra = pastaUnica();
    instalacao(outra, TestDatabase::password());
    script.clearMessages();
    TDmQuiroval semApelido;
    EXPECT_FALSE(semApelido.DbQuiroval.connected());
    ASSERT_EQ(script.messages().size(), 1u);
    EXPECT_TRUE(script.texts()[0].startsWith(QStringLiteral("O banco de dados %1 não foi encontrado no servidor %2.\r")
                                                 .arg(CaminhoPedidoAoServidor(QString(), outra), hostSemPorta())))
        << script.texts()[0].toStdString();
    EXPECT_FALSE(script.texts()[0].contains(QStringLiteral("unavailable")));
    QFile::remove(arquivo);
}

TEST_F(ServidorEstacao, TheConnectionCheckSaysWhatIsWrong)
{
    TestDatabase banco;
    TestDatabase vazio(false);
    const QString pasta = pastaUnica(), pastaVazia = pastaUnica();
    const QString caminho = CaminhoPedidoAoServidor(QString(), pasta);
    const QString caminhoVazio = CaminhoPedidoAoServidor(QString(), pastaVazia);
    TestDatabase::apelido(caminho, banco.path());
    TestDatabase::apelido(caminhoVazio, vazio.path());
    const QString semApelido = CaminhoPedidoAoServidor(QString(), pastaUnica());
    const QString host = hostSemPorta();

    struct Caso {
        const char* nome;
        QString host, caminho, senha, inicio;
    };
    const Caso casos[] = {
        {"ok", servidor->endereco, caminho, TestDatabase::password(), QString()},
        {"senha errada", servidor->endereco, caminho, QStringLiteral("errada"),
         QStringLiteral("O servidor %1 recusou o usuário SYSDBA").arg(host)},
        {"sem apelido", servidor->endereco, semApelido, TestDatabase::password(),
         QStringLiteral("O banco de dados %1 não foi encontrado no servidor %2.").arg(semApelido, host)},
        {"apelido em minúsculas", servidor->endereco, caminho.toLower(), TestDatabase::password(),
         QStringLiteral("O banco de dados %1 não foi encontrado no servidor").arg(caminho.toLower())},
        {"porta fechada", host + QStringLiteral("/1"), caminho, TestDatabase::password(),
         QStringLiteral("O servidor %1 recusou a conexão na porta 1: o Firebird não está iniciado nele").arg(host)},
        {"sem as tabelas", servidor->endereco, caminhoVazio, TestDatabase::password(),
         QStringLiteral("O banco de dados %1 no servidor %2 não tem as tabelas do sistema").arg(caminhoVazio, host)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QString motor;
        const QString m = VerificaServidor(c.host, c.caminho, TestDatabase::user(), c.senha, &motor);
        if (c.inicio.isEmpty()) {
            EXPECT_TRUE(m.isEmpty()) << m.toStdString();
        } else {
            EXPECT_TRUE(m.startsWith(c.inicio)) << m.toStdString() << " / " << motor.toStdString();
        }
        // The engine's words are for the log, never the message.
        if (!motor.isEmpty()) {
            EXPECT_FALSE(m.contains(motor));
        }
    }
    // A refused port is told at once, in its own words, not as a silence of the whole limit.
    QElapsedTimer relogio;
    relogio.start();
    QString motor;
    VerificaServidor(host + QStringLiteral("/1"), caminho, TestDatabase::user(), TestDatabase::password(), &motor);
    EXPECT_LT(relogio.elapsed(), 1000);
    EXPECT_EQ(motor, QStringLiteral("O servidor recusou a conexão na porta"));
    // A user refused names where the user and password came from (the environment, for the tool).
    const QString doAmbiente = VerificaServidor(servidor->endereco, caminho, TestDatabase::user(), QStringLiteral("errada"),
                                                nullptr, 2, QStringLiteral("TOLVAR_USUARIO_BANCO e TOLVAR_SENHA_BANCO"));
    EXPECT_EQ(doAmbiente, QStringLiteral("O servidor %1 recusou o usuário %2: confira TOLVAR_USUARIO_BANCO e TOLVAR_SENHA_BANCO.")
                              .arg(host, TestDatabase::user()));
    EXPECT_FALSE(doAmbiente.contains(QStringLiteral("conexao.ini")));
}

TEST_F(ServidorEstacao, AWorkstationWhoseServerDropsItKeepsNothingHalfSavedAndReconnects)
{
    TestDatabase banco;
    const QString pasta = pastaUnica();
    TestDatabase::apelido(CaminhoPedidoAoServidor(QString(), pasta), banco.path());
    instalacao(pasta, TestDatabase::password());
    auto dm = std::make_unique<TDmQuiroval>();
    ASSERT_TRUE(dm->DbQuiroval.connected()) << script.texts().join('|').toStdString();
    auto principal = std::make_unique<TFrm_principal>();

    // Half a save: two rows written, not committed, when the server drops the workstation.
    dm->IbqAux->setSql(QStringLiteral("select CURRENT_CONNECTION from RDB$DATABASE"));
    dm->IbqAux->open();
    const qint64 conexao = dm->IbqAux->field(0).asInt64();
    dm->IbqAux->close();
    for (const char* loja : {"101", "102"}) {
        dm->IbqAux->setSql(QStringLiteral("insert into LOJA (CDLOJA, FANTASIA) values (:L, 'NOVA')"));
        dm->IbqAux->setParam(QStringLiteral("L"), QString::fromLatin1(loja));
        dm->IbqAux->execSql();
    }
    {
        Query corta(banco.db());
        corta.setSql(QStringLiteral("delete from MON$ATTACHMENTS where MON$ATTACHMENT_ID = :ID"));
        corta.setParam(QStringLiteral("ID"), conexao);
        corta.execSql();
        banco.db().defaultTransaction().commit();
    }
    script.clearMessages();
    EXPECT_FALSE(principal->GravaBanco());
    ASSERT_EQ(script.messages().size(), 1u);
    // The server answered that it dropped the attachment: the commit was not done, and the clerk is
    // told so as for any save that met a lost connection.
    EXPECT_EQ(script.texts()[0], QStringLiteral("A conexão com o banco de dados foi perdida e nada desta gravação foi salvo.\r"
                                                "Verifique a rede e grave de novo."));
    Query lojas(banco.db());
    lojas.setSql(QStringLiteral("select count(*) from LOJA where CDLOJA in ('101', '102')"));
    EXPECT_EQ(LinhasDaConsulta(lojas), QStringList{QStringLiteral("0")});
    banco.db().defaultTransaction().commit();

    // The connection's timer finds it gone, opens it again and says so; the next save is whole.
    script.clearMessages();
    dm->Timer1Timer();
    EXPECT_EQ(script.texts(), QStringList{QStringLiteral("Banco de dados reconectado\rAs telas abertas voltam a funcionar: uma gravação que não foi feita pode ser repetida.")});
    dm->IbqAux->setSql(QStringLiteral("insert into LOJA (CDLOJA, FANTASIA) values ('103', 'NOVA')"));
    dm->IbqAux->execSql();
    EXPECT_TRUE(principal->GravaBanco());
    lojas.setSql(QStringLiteral("select CDLOJA from LOJA where CDLOJA in ('101', '102', '103')"));
    EXPECT_EQ(LinhasDaConsulta(lojas), QStringList{QStringLiteral("103")});
    principal.reset();
    dm.reset();
}

TEST_F(ServidorEstacao, AStoppedServerIsToldOnceAndItsReturnOnceAlsoUnderAnOpenBox)
{
    ServidorProprio proprio;
    instalacaoPropria(proprio);
    TDmQuiroval dm;
    ASSERT_TRUE(dm.DbQuiroval.connected()) << script.texts().join('|').toStdString();
    script.clearMessages();

    // The server goes while the workstation is idle: the first tick tells it, in the words of
    // what is wrong; the ticks that go on under that box, and after it, tell nothing more.
    proprio.para();
    script.answer(ui::Button::Ok, [&] {
        for (int i = 0; i < 3; ++i)
            dm.Timer1Timer();
    });
    for (int i = 0; i < 3; ++i)
        dm.Timer1Timer();
    ASSERT_EQ(script.texts().size(), 1u) << script.texts().join('|').toStdString();
    EXPECT_TRUE(avisoDeQueda(script.texts()[0])) << script.texts()[0].toStdString();
    EXPECT_TRUE(script.texts()[0].contains(
        QStringLiteral("O servidor %1 recusou a conexão na porta %2: o Firebird não está iniciado nele")
            .arg(hostSemPorta(), proprio.servidor().endereco.section('/', 1))))
        << script.texts()[0].toStdString();
    EXPECT_FALSE(dm.DbQuiroval.connected());

    // Back: told once. Its box stays open while the server goes once more: the check goes on
    // under it, and that loss is told when the box is closed, then the return again.
    proprio.retoma();
    script.answer(ui::Button::Ok, [&] {
        proprio.para();
        dm.Timer1Timer();
        dm.Timer1Timer();
    });
    dm.Timer1Timer();
    dm.Timer1Timer();
    proprio.retoma();
    dm.Timer1Timer();
    dm.Timer1Timer();
    ASSERT_EQ(script.texts().size(), 4u) << script.texts().join('|').toStdString();
    EXPECT_EQ(script.texts()[1], kReconectado);
    EXPECT_TRUE(avisoDeQueda(script.texts()[2])) << script.texts()[2].toStdString();
    EXPECT_EQ(script.texts()[3], kReconectado);
    EXPECT_TRUE(dm.DbQuiroval.connected());
}

// An idle workstation whose own check told the loss: the box stays on the screen while the server
// comes back, and the reconnection goes on behind it (the check's timer waits for its own box, so
// another carries its ticks); the return is told when the box is closed.
TEST_F(ServidorEstacao, TheReconnectionGoesOnBehindTheChecksOwnBox)
{
    ServidorProprio proprio;
    instalacaoPropria(proprio);
    TDmQuiroval dm;
    ASSERT_TRUE(dm.DbQuiroval.connected()) << script.texts().join('|').toStdString();
    ASSERT_TRUE(dm.Timer1->isActive());
    script.clearMessages();

    bool ligadaSobACaixa = false;
    script.answer(ui::Button::Ok, [&] {
        proprio.retoma();
        RodaAte(10000, [&] { return dm.DbQuiroval.connected(); });
        ligadaSobACaixa = dm.DbQuiroval.connected();
    });
    proprio.para();
    // The program's own timer, as on an idle workstation.
    RodaAte(15000, [&] { return script.texts().size() >= 2; });
    EXPECT_TRUE(ligadaSobACaixa);
    ASSERT_EQ(script.texts().size(), 2u) << script.texts().join('|').toStdString();
    EXPECT_TRUE(avisoDeQueda(script.texts()[0])) << script.texts()[0].toStdString();
    EXPECT_EQ(script.texts()[1], kReconectado);
    EXPECT_TRUE(dm.DbQuiroval.connected());
}

TEST_F(ServidorEstacaoPropria, AnEditorOpenWhileTheServerStopsAndStartsSavesAfterItsReturn)
{
    ASSERT_NO_FATAL_FAILURE(abreLista());
    script.clearMessages();

    QStringList durante;
    script.onForm<TFrm_DetalhesCidServidor>([&](TFrm_DetalhesCidServidor& e) {
        ASSERT_EQ(e.Edt_Cidade->text(), QStringLiteral("CAMPINAS"));
        proprio->para();
        script.answer(ui::Button::Ok, [&] { dm->Timer1Timer(); });
        for (int i = 0; i < 3; ++i)
            dm->Timer1Timer();
        proprio->retoma();
        for (int i = 0; i < 3; ++i)
            dm->Timer1Timer();
        durante = script.texts();
        script.clearMessages();
        // The clerk types the change and saves.
        e.Edt_Cidade->selectAll();
        QTest::keyClicks(e.Edt_Cidade, QStringLiteral("SOROCABA"));
        QTest::mouseClick(e.TFrame21->Btn_Salvar, Qt::LeftButton);
    });
    QTest::mouseClick(lista->TFrameBase1->TbAlterar, Qt::LeftButton);
    ASSERT_EQ(durante.size(), 2) << durante.join('|').toStdString();
    EXPECT_TRUE(avisoDeQueda(durante[0])) << durante[0].toStdString();
    EXPECT_EQ(durante[1], kReconectado);
    EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join('|').toStdString();

    EXPECT_EQ(CidadesGravadas(*proprio, arquivo), QStringList{QStringLiteral("SOROCABA")});
}

// A start that cannot use its database says what to mend, in the clerk's words, and the program
// ends there: no login over it, and none of the engine's text on the screen.
TEST_F(ServidorEstacao, AStartThatCannotUseItsDatabaseSaysWhyInWordsAndEndsWithoutTheLogin)
{
    TestDatabase banco;
    TestDatabase vazio(false);
    const QString pasta = pastaUnica(), pastaVazia = pastaUnica(), semApelido = pastaUnica();
    TestDatabase::apelido(CaminhoPedidoAoServidor(QString(), pasta), banco.path());
    TestDatabase::apelido(CaminhoPedidoAoServidor(QString(), pastaVazia), vazio.path());
    const QString host = hostSemPorta();
    struct Caso {
        const char* nome;
        QString pasta, senha, inicio;
    };
    const Caso casos[] = {
        {"senha errada", pasta, QStringLiteral("errada"), QStringLiteral("O servidor %1 recusou o usuário SYSDBA").arg(host)},
        {"sem apelido", semApelido, TestDatabase::password(),
         QStringLiteral("O banco de dados %1 não foi encontrado no servidor %2.").arg(CaminhoPedidoAoServidor(QString(), semApelido), host)},
        {"sem as tabelas", pastaVazia, TestDatabase::password(),
         QStringLiteral("O banco de dados %1 no servidor %2 não tem as tabelas do sistema")
             .arg(CaminhoPedidoAoServidor(QString(), pastaVazia), host)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        instalacao(c.pasta, c.senha);
        script.clearMessages();
        bool login = false;
        janelasDoPrograma().criaLogin = [&] {
            login = true;
            return new QDialog;
        };
        ExecutaPrograma();
        janelasDoPrograma() = JanelasDoPrograma{};
        EXPECT_FALSE(login);
        ASSERT_EQ(script.texts().size(), 1u) << script.texts().join('|').toStdString();
        const QString& m = script.texts()[0];
        EXPECT_TRUE(m.startsWith(c.inicio)) << m.toStdString();
        EXPECT_TRUE(m.endsWith(QStringLiteral("O programa será encerrado: corrija o que está indicado e abra-o de novo.")))
            << m.toStdString();
        // None of the engine's words (its texts are English, in capitals or not).
        for (const char* motor : {"unavailable", "password", "TABLE", "unknown", "I/O", "isc_", "-USUARIO"})
            EXPECT_FALSE(m.contains(QLatin1String(motor), Qt::CaseInsensitive)) << motor << ": " << m.toStdString();
    }
}

// While the server is away, a save is told that nothing of it was saved and a read (the reread
// before Alterar) that the program keeps trying; either box is the loss told, so that the check adds
// none of its own under it or after it, and tells the return once. The save works after the return.
TEST_F(ServidorEstacaoPropria, ASaveAndAReadDuringAnOutageSayEachWhatWasLost)
{
    // The users' row the editor's colours come from, read as the login leaves it: the save is then
    // the first to meet the outage (a field's colour read would be a read meeting it).
    dm->Qr_Usuarios->open();
    ASSERT_NO_FATAL_FAILURE(abreLista());
    script.clearMessages();

    QStringList naGravacao;
    script.onForm<TFrm_DetalhesCidServidor>([&](TFrm_DetalhesCidServidor& e) {
        proprio->para();
        e.Edt_Cidade->selectAll();
        QTest::keyClicks(e.Edt_Cidade, QStringLiteral("SOROCABA"));
        script.answer(ui::Button::Ok, [&] { dm->Timer1Timer(); });
        QTest::keyClick(e.Edt_Cidade, Qt::Key_PageDown);   // the save's key, from the field typed in
        EXPECT_TRUE(e.isVisible());
        for (int i = 0; i < 2; ++i)
            dm->Timer1Timer();
        proprio->retoma();
        dm->Timer1Timer();
        dm->Timer1Timer();
        naGravacao = script.texts();
        script.clearMessages();
        QTest::mouseClick(e.TFrame21->Btn_Salvar, Qt::LeftButton);
    });
    QTest::mouseClick(lista->TFrameBase1->TbAlterar, Qt::LeftButton);
    EXPECT_EQ(naGravacao, (QStringList{QStringLiteral("A conexão com o banco de dados foi perdida e nada desta gravação foi "
                                                      "salvo.\rVerifique a rede e grave de novo."),
                                       kReconectado}));
    EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join('|').toStdString();

    // The read: Alterar rereads the row, the server is away, no editor opens.
    proprio->para();
    script.answer(ui::Button::Ok, [&] { dm->Timer1Timer(); });
    QTest::mouseClick(lista->TFrameBase1->TbAlterar, Qt::LeftButton);   // an editor would fail the script
    for (int i = 0; i < 2; ++i)
        dm->Timer1Timer();
    proprio->retoma();
    dm->Timer1Timer();
    dm->Timer1Timer();
    ASSERT_EQ(script.texts().size(), 2) << script.texts().join('|').toStdString();
    EXPECT_TRUE(avisoDeQueda(script.texts()[0])) << script.texts()[0].toStdString();
    EXPECT_EQ(script.texts()[1], kReconectado);

    EXPECT_EQ(CidadesGravadas(*proprio, arquivo), QStringList{QStringLiteral("SOROCABA")});
}

// The outage's box raised under a save by whatever met the loss first (here the read of the user's
// colours a field's repaint makes as Salvar moves the focus) stops that save: the clerk, told that
// nothing of it was saved, may answer only once the wire is back, and still nothing of it is
// saved; the save made again after that saves the city once.
TEST_F(ServidorEstacaoPropria, AnOutageToldUnderASaveStopsItAlsoWhenTheWireIsBackBeforeItsOk)
{
    ASSERT_NO_FATAL_FAILURE(abreLista());
    QStringList gravadas{QStringLiteral("CAMPINAS")};
    // Saved by its key from the field typed in, and by the panel's button (a save under way from
    // the click: the box is then the save's own words).
    for (const bool pelaTecla : {true, false}) {
        SCOPED_TRACE(pelaTecla ? "Page Down" : "Salvar");
        const QString cidade = pelaTecla ? QStringLiteral("SOROCABA") : QStringLiteral("JUNDIAI");
        script.clearMessages();
        QStringList naGravacao, naCaixa, depois;
        bool fechou = false;
        script.onForm<TFrm_DetalhesCidServidor>([&](TFrm_DetalhesCidServidor& e) {
            e.Edt_Cidade->setFocus();
            QTest::keyClicks(e.Edt_Cidade, cidade);
            QTest::keyClick(e.Edt_Cidade, Qt::Key_Tab);
            QTest::keyClicks(e.Edt_Estado, QStringLiteral("SP"));
            // The users' row the fields' colours come from, closed as a commit before leaves it: the
            // field the save leaves reads it again, and that read is the first to meet the outage.
            dm->Qr_Usuarios->close();
            proprio->para();
            script.answer(ui::Button::Ok, [&] {
                // The wire back while the box is still on the screen, and the connection reopened.
                proprio->retoma();
                for (int i = 0; i < 3 || (i < 10 && !dm->DbQuiroval.connected()); ++i)
                    dm->Timer1Timer();
                naCaixa = CidadesGravadas(*proprio, arquivo);
            });
            if (pelaTecla)
                QTest::keyClick(e.Edt_Estado, Qt::Key_PageDown);
            else
                QTest::mouseClick(e.TFrame21->Btn_Salvar, Qt::LeftButton);
            EXPECT_TRUE(e.isVisible());
            EXPECT_EQ(e.Edt_Cidade->text(), cidade);
            naGravacao = script.texts();
            script.clearMessages();
            for (int i = 0; i < 3; ++i)
                dm->Timer1Timer();
            QStringList agora = CidadesGravadas(*proprio, arquivo);
            agora.sort();
            EXPECT_EQ(agora, gravadas) << "nothing of the save told lost";
            script.clearMessages();
            QTest::mouseClick(e.TFrame21->Btn_Salvar, Qt::LeftButton);
            depois = script.texts();
            fechou = !e.isVisible();
            if (!fechou)
                static_cast<QDialog&>(e).reject();
        });
        QTest::mouseClick(lista->TFrameBase1->TbIncluir, Qt::LeftButton);
        // One box of the loss, and none after it.
        ASSERT_FALSE(naGravacao.isEmpty());
        EXPECT_TRUE(naGravacao.first().startsWith(QStringLiteral("A conexão com o banco de dados foi perdida")))
            << naGravacao.first().toStdString();
        EXPECT_EQ(naGravacao.filter(QStringLiteral("A conexão com o banco de dados foi perdida")).size(), 1)
            << naGravacao.join('|').toStdString();
        QStringList caixa = naCaixa;
        caixa.sort();
        EXPECT_EQ(caixa, gravadas);
        EXPECT_TRUE(depois.isEmpty()) << depois.join('|').toStdString();
        EXPECT_TRUE(fechou);
        gravadas << cidade;
        gravadas.sort();
        QStringList cidades = CidadesGravadas(*proprio, arquivo);
        cidades.sort();
        EXPECT_EQ(cidades, gravadas) << "saved once, by the save after the return";
    }
}

// A window asked for from the menu during an outage already told opens nothing and says why; at the
// return it opens again.
TEST_F(ServidorEstacaoPropria, AWindowAskedForDuringAnOutageAlreadyToldSaysItWaitsForTheReconnection)
{
    proprio->para();
    dm->Timer1Timer();
    ASSERT_EQ(script.texts().size(), 1u) << script.texts().join('|').toStdString();
    script.clearMessages();
    ASSERT_NE(Frm_principal, nullptr);
    EXPECT_FALSE(ExecutaEntradaMenu(*Frm_principal, QStringLiteral("EspelhoVenda")));
    EXPECT_EQ(script.texts(), QStringList{MensagemSemConexaoMenu()});
    EXPECT_TRUE(MensagemSemConexaoMenu().contains(QStringLiteral("sem conexão com o banco de dados: aguarde a reconexão")));
    proprio->retoma();
    for (int i = 0; i < 3; ++i)
        dm->Timer1Timer();
    EXPECT_EQ(script.lastText(), kReconectado);
    EXPECT_FALSE(dm->QuedaAvisada());
}

// The check of an open connection on a wire that drops the packets: the info request would wait
// until the system gave up on the socket, a quarter of an hour; it gives up within its limit, the
// window goes on answering while the wire stays down, the loss is told once, and the return too.
TEST_F(ServidorEstacao, AWireThatDropsThePacketsHoldsTheWindowNoLongerThanTheChecksLimit)
{
    ServidorProprio proprio;
    ReleParado rele(proprio.servidor().endereco);
    instalacaoPropria(proprio, rele.endereco());
    TDmQuiroval dm;
    ASSERT_TRUE(dm.DbQuiroval.connected()) << script.texts().join('|').toStdString();
    script.clearMessages();
    const qint64 limite = TDmQuiroval::kEsperaReconexao * 1000;

    rele.para();
    QElapsedTimer relogio;
    relogio.start();
    EXPECT_FALSE(TestaConexao(dm.DbQuiroval));
    EXPECT_LT(relogio.elapsed(), limite + 1500);
    EXPECT_FALSE(dm.DbQuiroval.connected());

    // The window's own loop, its check ticking every second, while the wire stays down: never held
    // much past one limit (the check, or a reopen whose server took the connection and stays
    // silent), and the loss told once.
    rele.retoma();
    dm.DbQuiroval.open();
    ASSERT_TRUE(dm.DbQuiroval.connected());
    rele.para();
    dm.Timer1->start();
    const qint64 maisLonga = RodaAte(12000);
    EXPECT_LT(maisLonga, limite + 1500);
    ASSERT_EQ(script.texts().size(), 1u) << script.texts().join('|').toStdString();
    EXPECT_TRUE(avisoDeQueda(script.texts()[0])) << script.texts()[0].toStdString();

    // The wire back: the return told once, and the connection reads again.
    rele.retoma();
    RodaAte(15000, [&] { return script.texts().size() >= 2; });
    dm.Timer1->stop();
    ASSERT_EQ(script.texts().size(), 2u) << script.texts().join('|').toStdString();
    EXPECT_EQ(script.texts()[1], kReconectado);
    Query q(dm.DbQuiroval);
    q.setSql(QStringLiteral("select count(*) from RDB$DATABASE"));
    EXPECT_EQ(LinhasDaConsulta(q), QStringList{QStringLiteral("1")});
}

// A start on a wire that drops the packets tells why within the limit, not after the system's own
// connect time-out (two minutes and more): whether the server's port takes the connection and stays
// silent, or answers nothing at all.
TEST_F(ServidorEstacao, AStartOnAWireThatDropsThePacketsSaysSoWithinTheLimit)
{
    ServidorProprio proprio;
    ReleParado rele(proprio.servidor().endereco);
    instalacaoPropria(proprio, rele.endereco());
    rele.para();
    // The relay's queue takes the first connections and then none: both kinds of silence come.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        script.clearMessages();
        QElapsedTimer relogio;
        relogio.start();
        TDmQuiroval dm;
        EXPECT_LT(relogio.elapsed(), 2 * TDmQuiroval::kEsperaReconexao * 1000 + 2000);
        EXPECT_TRUE(dm.ConexaoFalhou);
        ASSERT_EQ(script.texts().size(), 1u) << script.texts().join('|').toStdString();
        EXPECT_TRUE(script.texts()[0].endsWith(QStringLiteral("O programa será encerrado: corrija o que está indicado e abra-o de novo.")))
            << script.texts()[0].toStdString();
    }
}

// While the server is away a window goes on reading: the loss is told once, whichever read met it
// first; a save is still answered, that nothing of it was saved; the return is told once, and the
// list reads its rows again.
TEST_F(ServidorEstacaoPropria, AnOutageIsToldOnceWhateverReadsBehindItAndASaveIsStillAnswered)
{
    dm->Qr_Usuarios->open();
    ASSERT_NO_FATAL_FAILURE(abreLista());
    ASSERT_EQ(lista->Modelo->rowCount(), 1);
    script.clearMessages();
    QHeaderView* titulos = lista->Dbg_Grid->horizontalHeader();
    auto clicaTitulo = [&](int coluna) {
        QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {},
                          QPoint(titulos->sectionViewportPosition(coluna) + 5, titulos->height() / 2));
    };

    proprio->para();
    // The list orders itself by a column (a read): the first read tells the loss; the check and the
    // reads after it add nothing.
    clicaTitulo(1);
    ASSERT_EQ(script.texts().size(), 1u) << script.texts().join('|').toStdString();
    EXPECT_TRUE(avisoDeQueda(script.texts()[0])) << script.texts()[0].toStdString();
    for (int i = 0; i < 3; ++i) {
        dm->Timer1Timer();
        clicaTitulo(i % 2);
    }
    EXPECT_EQ(script.texts().size(), 1u) << script.texts().join('|').toStdString();
    lista->grab();   // the grid paints without its rows

    // A save in that outage is answered all the same.
    QStringList naGravacao;
    script.onForm<TFrm_DetalhesCidServidor>([&](TFrm_DetalhesCidServidor& e) {
        QTest::keyClicks(e.Edt_Cidade, QStringLiteral("SOROCABA"));
        script.clearMessages();
        QTest::mouseClick(e.TFrame21->Btn_Salvar, Qt::LeftButton);
        naGravacao = script.texts();
        static_cast<QDialog&>(e).reject();
    });
    QTest::mouseClick(lista->TFrameBase1->TbIncluir, Qt::LeftButton);
    EXPECT_EQ(naGravacao, QStringList{QStringLiteral("A conexão com o banco de dados foi perdida e nada desta gravação foi "
                                                     "salvo.\rVerifique a rede e grave de novo.")});

    // Back: told once, and the list has its rows and its own columns again.
    script.clearMessages();
    proprio->retoma();
    for (int i = 0; i < 3; ++i)
        dm->Timer1Timer();
    EXPECT_EQ(script.texts(), QStringList{kReconectado});
    ASSERT_EQ(lista->Modelo->rowCount(), 1);
    EXPECT_EQ(lista->Modelo->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Cidade"));
    EXPECT_EQ(lista->Modelo->data(lista->Modelo->index(0, 1)).toString(), QStringLiteral("CAMPINAS"));
    EXPECT_EQ(CidadesGravadas(*proprio, arquivo), QStringList{QStringLiteral("CAMPINAS")});
}

// A list opened while the server is away shows its own columns, empty, and paints; at the return it
// reads its rows under them (never every column of the table under its database name), and the
// next outage leaves it painting and closing as any window.
TEST_F(ServidorEstacaoPropria, AListOpenedDuringAnOutageShowsItsOwnColumnsAndReadsAtTheReturn)
{
    proprio->para();
    dm->Timer1Timer();
    ASSERT_EQ(script.texts().size(), 1u) << script.texts().join('|').toStdString();
    ASSERT_NO_FATAL_FAILURE(abreLista());
    auto titulos = [&] {
        QStringList t;
        for (int c = 0; c < lista->Modelo->columnCount(); ++c)
            t << lista->Modelo->headerData(c, Qt::Horizontal).toString();
        return t;
    };
    const QStringList proprias{QStringLiteral("Código"), QStringLiteral("Cidade")};
    EXPECT_EQ(titulos(), proprias);
    EXPECT_EQ(lista->Modelo->rowCount(), 0);
    lista->grab();
    EXPECT_EQ(script.texts().size(), 1u) << script.texts().join('|').toStdString();

    proprio->retoma();
    for (int i = 0; i < 2; ++i)
        dm->Timer1Timer();
    EXPECT_EQ(script.lastText(), kReconectado);
    EXPECT_EQ(titulos(), proprias);
    ASSERT_EQ(lista->Modelo->rowCount(), 1);
    EXPECT_EQ(lista->Modelo->data(lista->Modelo->index(0, 1)).toString(), QStringLiteral("CAMPINAS"));
    lista->grab();

    // The next outage: the statements go with the connection; the grid keeps its columns, paints,
    // and the list closes.
    script.clearMessages();
    proprio->para();
    dm->Timer1Timer();
    EXPECT_EQ(script.texts().size(), 1u) << script.texts().join('|').toStdString();
    lista->grab();
    EXPECT_EQ(titulos(), proprias);
    QTest::mouseClick(lista->TFrameBase1->TbFechar, Qt::LeftButton);
    EXPECT_FALSE(lista->isVisible());
}

// Where the wire fails under a call already on it: the relay stopped in the middle of the list's
// read of its rows, of the save's statement, of its commit (which then never reaches the server),
// or only the answers stopped once the commit was sent (the commit done, its answer lost); or only
// the connection the workstation holds stopped at the save's statement, while new ones still pass
// (a router or firewall between them restarted): the server answers, and works for it no more.
// That last cut also comes with the list of 3 001 rows on the screen, its cursor open past its first
// page on the same connection (the server counts it as active), at the list's read, at the save's
// statement and at its commit.
enum class Corte { Leitura, Escrita, Confirmacao, Resposta, InclusaoResposta, RotaReiniciada, RotaLeitura, RotaConfirmacao };

struct CasoCorte {
    const char* nome;
    Corte corte;
    bool listaLonga = false;   // the list's 3 001 rows, read one page at a time
};

void PrintTo(const CasoCorte& c, std::ostream* os)
{
    *os << c.nome;
}

class ServidorChamadaEmCurso : public ServidorEstacao, public ::testing::WithParamInterface<CasoCorte> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ServidorEstacao::SetUp());
        proprio_ = std::make_unique<ServidorProprio>();
        rele_ = std::make_unique<ReleParado>(proprio_->servidor().endereco);
        arquivo = instalacaoPropria(*proprio_, rele_->endereco());
        dm_ = std::make_unique<TDmQuiroval>();
        dm = dm_.get();
        ASSERT_TRUE(dm->DbQuiroval.connected()) << script.texts().join('|').toStdString();
        principal_ = std::make_unique<TFrm_principal>();
        dm->DbQuiroval.execute(QStringLiteral("insert into CIDADE (CIDADE, ESTADO) values ('CAMPINAS', 'SP')"));
        if (GetParam().corte == Corte::Leitura || GetParam().listaLonga)
            dm->DbQuiroval.execute(QStringLiteral("execute block as declare i int = 0; begin while (i < 3000) do begin "
                                                  "insert into CIDADE (CIDADE, ESTADO) values ('CIDADE ' || :i, 'MG'); i = i + 1; "
                                                  "end end"));
        dm->IBTransactionQuiroval.commitRetaining();
        dm->Qr_Usuarios->open();
        lista = new TFrm_CidadeServidor(*dm->Qr_Cidade);
        lista->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(lista));
        script.clearMessages();
    }
    void TearDown() override
    {
        if (dm)
            dm->DbQuiroval.setCallObserver({});
        delete lista;
        principal_.reset();
        dm_.reset();
        rele_.reset();
        proprio_.reset();
    }
    // The wire fails at the start of the next call of that kind the workstation makes.
    void cortaNa(Database::Call tipo, std::function<void()> corta)
    {
        dm->DbQuiroval.setCallObserver([this, tipo, corta = std::move(corta), armado = true](Database::Call c) mutable {
            if (armado && c == tipo) {
                armado = false;
                corta();
            }
        });
    }
    void corteDoCaso()
    {
        switch (GetParam().corte) {
        case Corte::Leitura:
        case Corte::RotaLeitura:
            // Past the first rows: the list is half read when the wire goes.
            dm->DbQuiroval.setCallObserver([this, n = 0, rota = GetParam().corte == Corte::RotaLeitura](Database::Call c) mutable {
                if (c == Database::Call::Read && ++n == 40) {
                    if (rota)
                        ::kill(rele_->pid(), SIGHUP);
                    else
                        rele_->para();
                }
            });
            break;
        case Corte::RotaConfirmacao:
            cortaNa(Database::Call::Commit, [this] { ::kill(rele_->pid(), SIGHUP); });
            break;
        case Corte::Escrita:
            cortaNa(Database::Call::Write, [this] { rele_->para(); });
            break;
        case Corte::Confirmacao:
            cortaNa(Database::Call::Commit, [this] { rele_->para(); });
            break;
        case Corte::Resposta:
        case Corte::InclusaoResposta:
            cortaNa(Database::Call::Commit, [this] { ::kill(rele_->pid(), SIGUSR1); });
            break;
        case Corte::RotaReiniciada:
            cortaNa(Database::Call::Write, [this] { ::kill(rele_->pid(), SIGHUP); });
            break;
        }
    }
    // The wire back, and the check's ticks until it told the return.
    void voltaOFio()
    {
        dm->DbQuiroval.setCallObserver({});
        rele_->retoma();
        ::kill(rele_->pid(), SIGUSR2);
        for (int i = 0; i < 20 && !script.texts().contains(kReconectado); ++i) {
            dm->Timer1Timer();
            QTest::qWait(100);
        }
    }
    // What the server holds, read around the relay.
    QStringList cidadesSP() const
    {
        QStringList sp;
        for (const QString& c : CidadesGravadas(*proprio_, arquivo))
            if (!c.startsWith(QStringLiteral("CIDADE ")))
                sp << c;
        sp.sort();
        return sp;
    }

    QString arquivo;
    TDmQuiroval* dm = nullptr;
    TFrm_CidadeServidor* lista = nullptr;
    std::unique_ptr<ReleParado> rele_;

private:
    std::unique_ptr<ServidorProprio> proprio_;
    std::unique_ptr<TDmQuiroval> dm_;
    std::unique_ptr<TFrm_principal> principal_;
};

// No call waits on a silent wire for longer than the watch's two limits (the call's, then the
// server's answer on a connection of its own) and a second.
qint64 LimiteDaChamada()
{
    return 2 * TDmQuiroval::kEsperaReconexao * 1000 + 1500;
}

TEST_P(ServidorChamadaEmCurso, TheWindowAnswersWithinSecondsAndWhatTheClerkIsToldIsTrue)
{
    const QString nadaSalvo = QStringLiteral("A conexão com o banco de dados foi perdida e nada desta gravação foi salvo.\r"
                                             "Verifique a rede e grave de novo.");
    const QString talvez = QStringLiteral("A conexão com o banco de dados foi perdida enquanto a gravação era confirmada: ela pode "
                                          "ter sido feita ou não.\rConfira ao voltar se a gravação foi feita.");
    const Corte corte = GetParam().corte;
    QElapsedTimer relogio;

    if (corte == Corte::Leitura || corte == Corte::RotaLeitura) {
        // "Todos": the clerk goes to the last of the 3 001 rows, and the wire goes halfway.
        corteDoCaso();
        lista->Dbg_Grid->setFocus();
        qint64 maisLonga = 0;
        for (int i = 0; i < 200 && script.texts().isEmpty() && lista->Modelo->rowCount() < 3001; ++i) {
            relogio.start();
            QTest::keyClick(lista->Dbg_Grid, Qt::Key_End, Qt::ControlModifier);
            maisLonga = std::max(maisLonga, relogio.elapsed());
        }
        EXPECT_LT(maisLonga, LimiteDaChamada());
        EXPECT_LT(lista->Modelo->rowCount(), 3001);
        ASSERT_EQ(script.texts().size(), 1u) << script.texts().join('|').toStdString();
        EXPECT_TRUE(avisoDeQueda(script.texts()[0])) << script.texts()[0].toStdString();
        // The window goes on: its close is answered at once.
        script.clearMessages();
        voltaOFio();
        EXPECT_EQ(script.texts(), QStringList{kReconectado});
        EXPECT_EQ(lista->Modelo->data(lista->Modelo->index(0, 1)).toString(), QStringLiteral("CAMPINAS"));
        relogio.restart();
        QTest::mouseClick(lista->TFrameBase1->TbFechar, Qt::LeftButton);
        EXPECT_FALSE(lista->isVisible());
        EXPECT_LT(relogio.elapsed(), 1000);
        return;
    }

    const bool inclusao = corte == Corte::InclusaoResposta;
    QStringList naQueda, naVolta;
    bool fechou = false;
    script.onForm<TFrm_DetalhesCidServidor>([&](TFrm_DetalhesCidServidor& e) {
        if (!inclusao)
            e.Edt_Cidade->selectAll();
        QTest::keyClicks(e.Edt_Cidade, QStringLiteral("SOROCABA"));
        if (inclusao)
            QTest::keyClicks(e.Edt_Estado, QStringLiteral("SP"));
        corteDoCaso();
        relogio.start();
        QTest::mouseClick(e.TFrame21->Btn_Salvar, Qt::LeftButton);
        EXPECT_LT(relogio.elapsed(), LimiteDaChamada());
        EXPECT_TRUE(e.isVisible());   // the values typed are still there to save again
        EXPECT_EQ(e.Edt_Cidade->text(), QStringLiteral("SOROCABA"));
        naQueda = script.texts();
        script.clearMessages();
        voltaOFio();
        naVolta = script.texts();
        script.clearMessages();
        // Saved again after the return: whether the first went through or not, once.
        QTest::mouseClick(e.TFrame21->Btn_Salvar, Qt::LeftButton);
        fechou = !e.isVisible();
        if (!fechou)
            static_cast<QDialog&>(e).reject();
    });
    QTest::mouseClick(inclusao ? lista->TFrameBase1->TbIncluir : lista->TFrameBase1->TbAlterar, Qt::LeftButton);

    const bool feita = corte == Corte::Resposta || corte == Corte::InclusaoResposta;
    ASSERT_EQ(naQueda.size(), 1) << naQueda.join('|').toStdString();
    EXPECT_EQ(naQueda[0], corte == Corte::Escrita || corte == Corte::RotaReiniciada ? nadaSalvo : talvez);
    EXPECT_EQ(naVolta, QStringList{kReconectado});
    EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join('|').toStdString();
    EXPECT_TRUE(fechou);
    EXPECT_EQ(cidadesSP(), inclusao ? (QStringList{QStringLiteral("CAMPINAS"), QStringLiteral("SOROCABA")})
                                    : QStringList{QStringLiteral("SOROCABA")})
        << (feita ? "the save done before the loss" : "the save done after the return");
}

INSTANTIATE_TEST_SUITE_P(ServidorCorte, ServidorChamadaEmCurso,
                         ::testing::Values(CasoCorte{"leitura", Corte::Leitura}, CasoCorte{"escrita", Corte::Escrita},
                                           CasoCorte{"confirmacao", Corte::Confirmacao}, CasoCorte{"resposta", Corte::Resposta},
                                           CasoCorte{"inclusao_resposta", Corte::InclusaoResposta},
                                           CasoCorte{"rota_reiniciada", Corte::RotaReiniciada},
                                           CasoCorte{"rota_leitura_lista_aberta", Corte::RotaLeitura, true},
                                           CasoCorte{"rota_escrita_lista_aberta", Corte::RotaReiniciada, true},
                                           CasoCorte{"rota_confirmacao_lista_aberta", Corte::RotaConfirmacao, true}),
                         [](const ::testing::TestParamInfo<CasoCorte>& i) { return std::string(i.param.nome); });

} // namespace ServidorTest
