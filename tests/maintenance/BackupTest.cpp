// The database optimisation, the copy with its log row and the exit reminder, on an embedded
// database kept in a temporary installation root as the settings name it (in capitals). Another
// workstation is a second connection of the embedded engine to the same file.
#include "tests/registers/AmbienteCadastros.h"

#include "maintenance/JanelasManutencao.h"
#include "maintenance/Unt_AvisoBackup.h"
#include "maintenance/Unt_Backup.h"
#include "maintenance/Unt_BkpRs.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/ServicoBanco.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTimer>

namespace {

const QString kPerguntaOtimizacao = QStringLiteral(
    "A otimização refaz o banco de dados e pode levar alguns minutos; enquanto ela durar, nenhuma estação poderá usar o "
    "Tolvar.\rDeseja otimizar o banco de dados agora?");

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

    std::unique_ptr<Database> outraEstacao(const QString& arquivo = QString()) const
    {
        auto db = std::make_unique<Database>();
        db->setDatabaseName(arquivo.isEmpty() ? banco : arquivo);
        db->setUserName(TestDatabase::user());
        db->setPassword(TestDatabase::password());
        db->open();
        return db;
    }
    // Another workstation connects and saves a row of its own: the database is at work for it.
    void outraEstacaoGrava(const QString& data) const
    {
        auto outra = outraEstacao();
        outra->execute(QStringLiteral("insert into USUARIOFEZ (DATA, USUARIO, TELA, OBS) values (") + data
                       + QStringLiteral(", 'BIA', 'Vendas', 'Excluiu a venda 8')"));
        outra->defaultTransaction().commit();
    }
    QStringList linhas(const QString& sql, const QString& arquivo = QString())
    {
        auto outra = outraEstacao(arquivo);
        Query q(*outra);
        q.setSql(sql);
        return LinhasDaConsulta(q);
    }
    // The settings of a workstation of the local database: every line empty but its terminal.
    void escreveTolvarIni() const
    {
        QFile ini(raiz.filePath(QStringLiteral("C/Tolvar/Tolvar.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        for (int i = 1; i <= 19; ++i)
            ini.write(i == 7 ? "1\r\n" : "\r\n");
    }
    // Runs the optimisation window's button; returns the memo's lines and the final status.
    // `durante` runs at each line the server sends, with the status the window shows then.
    // The clerk is asked first and answers yes; `avisos` keeps the boxes after the question.
    std::pair<QString, QString> otimiza(std::function<void(const QString& status)> durante = {})
    {
        QString memo, status;
        script.answer(ui::Button::Yes);
        script.onForm<TFrm_Backup>([&](TFrm_Backup& f) {
            if (durante)
                QObject::connect(f.mmBackup, &QPlainTextEdit::textChanged, &f, [&] { durante(f.LblStatus->text()); });
            QTest::mouseClick(f.Button, Qt::LeftButton);
            memo = f.mmBackup->toPlainText();
            status = f.LblStatus->text();
            QTest::mouseClick(f._SairGrp, Qt::LeftButton);
        });
        EXPECT_TRUE(ExecutaEntradaMenu(*principal, QStringLiteral("OtimizacaoBanco")));
        EXPECT_EQ(script.texts().value(0), kPerguntaOtimizacao);
        avisos = script.texts().mid(1);
        return {memo, status};
    }
    void copia(const QString& destino, ui::Button confirma = ui::Button::Yes)
    {
        script.answer(confirma);
        if (confirma == ui::Button::Yes)
            script.chooseFile(destino);
        script.onForm<TFrm_BkpRst>([&](TFrm_BkpRst& f) {
            // The window names the file the program works on.
            EXPECT_EQ(f.windowTitle(), "Rotina de Back Up do arquivo Estoque.fdb");
            EXPECT_EQ(f.RadioItem->text(), "Cópia de segurança do arquivo Estoque.fdb");
            EXPECT_EQ(f.Panel1->text(), QDir::toNativeSeparators(banco));
            QTest::mouseClick(f.Image4, Qt::LeftButton);
            EXPECT_TRUE(f.Animate1->isHidden());
            QTest::mouseClick(f.Image3, Qt::LeftButton);
        });
        EXPECT_TRUE(ExecutaEntradaMenu(*principal, QStringLiteral("CopiaBanco")));
    }

    QString pasta;
    QString banco;
    QStringList avisos;
};

TEST_F(BackupTest, TheOptimisationRebuildsTheDatabaseBesideItAndReconnects)
{
    const auto [memo, status] = otimiza();
    EXPECT_EQ(avisos, QStringList{QStringLiteral("Otimização efetuada com Sucesso")});
    EXPECT_EQ(status, QStringLiteral("STATUS: Final."));
    // The clerk reads the steps in Portuguese; the server's own lines are kept in the log file.
    EXPECT_TRUE(memo.startsWith(QStringLiteral("Gravando a cópia de segurança do banco de dados...\n"))) << memo.toStdString();
    EXPECT_TRUE(memo.contains(QStringLiteral("\nCopiando a tabela USUARIOFEZ\n"))) << memo.toStdString();
    EXPECT_TRUE(memo.contains(QStringLiteral("\nRefazendo o banco de dados a partir da cópia de segurança...\n")))
        << memo.toStdString();
    EXPECT_TRUE(memo.contains(QStringLiteral("\nRestaurando a tabela USUARIOFEZ"))) << memo.toStdString();
    EXPECT_FALSE(memo.contains(QLatin1String("gbak"), Qt::CaseInsensitive)) << memo.toStdString();
    EXPECT_FALSE(memo.contains(TestDatabase::password()));
    QFile log(raiz.filePath(QStringLiteral("C/Tolvar/otimizacao.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString registro = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(registro.contains(QLatin1String("gbak"), Qt::CaseInsensitive)) << registro.toStdString();
    EXPECT_TRUE(registro.trimmed().endsWith(QStringLiteral("concluída"))) << registro.toStdString();
    EXPECT_FALSE(registro.contains(TestDatabase::password()));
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

TEST_F(BackupTest, AnsweringNoToTheQuestionLeavesTheDatabaseUntouched)
{
    script.answer(ui::Button::No);
    QString memo, status;
    script.onForm<TFrm_Backup>([&](TFrm_Backup& f) {
        QTest::mouseClick(f.Button, Qt::LeftButton);
        memo = f.mmBackup->toPlainText();
        status = f.LblStatus->text();
        QTest::mouseClick(f._SairGrp, Qt::LeftButton);
    });
    EXPECT_TRUE(ExecutaEntradaMenu(*principal, QStringLiteral("OtimizacaoBanco")));
    EXPECT_EQ(script.texts(), QStringList{kPerguntaOtimizacao});
    EXPECT_TRUE(memo.isEmpty());
    EXPECT_EQ(status, QStringLiteral("Status:"));
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files), QStringList{QStringLiteral("Estoque.fdb")});
    EXPECT_TRUE(dm->DbQuiroval.connected());
}

TEST_F(BackupTest, AnotherWorkstationConnectedRefusesTheOptimisationAndKeepsWorking)
{
    dm->Timer1->start();
    auto outra = outraEstacao();
    const auto [memo, status] = otimiza();
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].startsWith(QStringLiteral("Outra estação está usando o banco de dados: a otimização não foi feita")))
        << avisos[0].toStdString();
    EXPECT_EQ(status, QStringLiteral("STATUS: Otimização não efetuada."));
    EXPECT_TRUE(memo.isEmpty());
    EXPECT_FALSE(QFile::exists(pasta + QStringLiteral("/Backup.fbk")));
    EXPECT_TRUE(dm->DbQuiroval.connected());
    EXPECT_TRUE(dm->Timer1->isActive());
    // The other workstation goes on saving, and a third one still gets in.
    outra->execute(QStringLiteral("insert into USUARIOFEZ (DATA, USUARIO, TELA, OBS) values "
                                  "('2026-12-02 09:00:00', 'BIA', 'Vendas', 'Excluiu a venda 8')"));
    outra->defaultTransaction().commit();
    EXPECT_EQ(linhas(QStringLiteral("select USUARIO from USUARIOFEZ order by DATA")),
              QStringList({QStringLiteral("ANA"), QStringLiteral("BIA")}));
    dm->IbqAux->setSql(QStringLiteral("select count(*) from USUARIOFEZ"));
    dm->IbqAux->open();
    EXPECT_EQ(dm->IbqAux->field(0).asInteger(), 2);
}

TEST_F(BackupTest, NobodyGetsInWhileTheOptimisationRunsAndWhatWasCommittedStays)
{
    outraEstacaoGrava(QStringLiteral("'2026-12-02 09:00:00'"));
    QStringList etapas;
    const auto [memo, status] = otimiza([&](const QString& etapa) {
        if (etapas.contains(etapa))
            return;
        etapas << etapa;
        // A workstation that tries to connect meanwhile, and so could save what the rebuilt file
        // would not hold, is turned away.
        Database tentativa;
        tentativa.setDatabaseName(banco);
        tentativa.setUserName(TestDatabase::user());
        tentativa.setPassword(TestDatabase::password());
        EXPECT_THROW(tentativa.open(), DbError) << etapa.toStdString();
    });
    EXPECT_EQ(avisos, QStringList{QStringLiteral("Otimização efetuada com Sucesso")});
    EXPECT_EQ(status, QStringLiteral("STATUS: Final."));
    EXPECT_EQ(etapas, QStringList({QStringLiteral("STATUS: Efetuando o Backup."), QStringLiteral("STATUS: Restaurando o Backup.")}));
    EXPECT_EQ(linhas(QStringLiteral("select USUARIO from USUARIOFEZ order by DATA")),
              QStringList({QStringLiteral("ANA"), QStringLiteral("BIA")}));
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files), QStringList({QStringLiteral("Backup.fbk"), QStringLiteral("Estoque.fdb")}));
}

TEST_F(BackupTest, ARestoreThatFailsMidwayLeavesTheOriginalDatabaseWorking)
{
    bool cortado = false;
    const QString backup = pasta + QStringLiteral("/Backup.fbk");
    const auto [memo, status] = otimiza([&](const QString& etapa) {
        // The restore has begun reading the backup: its second half is gone.
        if (cortado || etapa != QStringLiteral("STATUS: Restaurando o Backup."))
            return;
        QFile f(backup);
        ASSERT_TRUE(f.resize(f.size() / 2));
        cortado = true;
    });
    ASSERT_TRUE(cortado);
    ASSERT_EQ(avisos.size(), 1);
    const QString aviso = avisos[0];
    EXPECT_TRUE(aviso.startsWith(QStringLiteral("Ocorreu um problema na otimização do banco de dados"))) << aviso.toStdString();
    EXPECT_TRUE(aviso.contains(QStringLiteral("a cópia de segurança feita agora está em ") + QDir::toNativeSeparators(backup)))
        << aviso.toStdString();
    EXPECT_EQ(status, QStringLiteral("STATUS: Otimização não efetuada."));
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files), QStringList({QStringLiteral("Backup.fbk"), QStringLiteral("Estoque.fdb")}));
    // The working file is back at work for every workstation.
    EXPECT_TRUE(dm->DbQuiroval.connected());
    outraEstacaoGrava(QStringLiteral("'2026-12-02 09:00:00'"));
    EXPECT_EQ(linhas(QStringLiteral("select USUARIO from USUARIOFEZ order by DATA")),
              QStringList({QStringLiteral("ANA"), QStringLiteral("BIA")}));
}

// A file of a run cut short beside the working file, under any case of its name: the optimisation
// is refused naming it, and neither it, the working database nor the last backup is touched.
TEST_F(BackupTest, AFileLeftByAnInterruptedRunRefusesTheOptimisationAndIsKept)
{
    const QString backup = pasta + QStringLiteral("/Backup.fbk");
    for (const char* nome : {"Estoque.fdb.anterior", "ESTOQUE.FDB.ANTERIOR"}) {
        SCOPED_TRACE(nome);
        const QString anterior = pasta + QLatin1Char('/') + QLatin1String(nome);
        for (const auto& [arquivo, conteudo] : {std::pair{anterior, QByteArray("os dados de ontem")},
                                                std::pair{backup, QByteArray("a copia boa")}}) {
            QFile f(arquivo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(conteudo);
        }
        script.clearMessages();
        const auto [memo, status] = otimiza();
        ASSERT_EQ(avisos.size(), 1);
        EXPECT_TRUE(avisos[0].startsWith(QStringLiteral("Existe na pasta do banco de dados o arquivo ")
                                                 + QDir::toNativeSeparators(anterior)
                                                 + QStringLiteral(", deixado por uma otimização interrompida: a otimização "
                                                                  "não foi feita e o arquivo foi mantido.")))
            << avisos[0].toStdString();
        EXPECT_TRUE(memo.isEmpty());
        for (const auto& [arquivo, conteudo] : {std::pair{anterior, QByteArray("os dados de ontem")},
                                                std::pair{backup, QByteArray("a copia boa")}}) {
            QFile f(arquivo);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), conteudo);
        }
        EXPECT_TRUE(dm->DbQuiroval.connected());
        outraEstacaoGrava(QStringLiteral("current_timestamp"));
        QFile::remove(anterior);
    }
    EXPECT_EQ(linhas(QStringLiteral("select count(*) from USUARIOFEZ")), QStringList{QStringLiteral("3")});
}

// Whatever throws inside the run (the memo's line during the backup or the restore, the status
// between them, an exception of any type), the working file is back in its place and at work for
// every workstation, and the last good backup is replaced only by a whole one.
TEST_F(BackupTest, AFailureInsideTheServicesCallbackLeavesTheDatabaseAtWork)
{
    const QString backup = pasta + QStringLiteral("/Backup.fbk");
    enum Fase { NoBackup, NaTroca, NaRestauracao };
    const struct {
        const char* nome;
        Fase fase;
        bool excecaoPadrao;
        bool backupNovo;
    } casos[] = {
        {"the memo during the backup", NoBackup, true, false},
        {"anything thrown during the backup", NoBackup, false, false},
        {"the status before the restore", NaTroca, true, true},
        {"the memo during the restore", NaRestauracao, false, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        {
            QFile f(backup);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("a copia boa");
        }
        bool restaurando = false;
        const auto falha = [&] {
            if (c.excecaoPadrao)
                throw std::runtime_error("a tela falhou");
            throw 7;
        };
        QString mensagem;
        {
            ServicoBanco servico(dm->DbQuiroval);
            PausaConexoes pausa;
            try {
                OtimizaBanco(
                    servico, BancoAberto(),
                    [&](const QString&) {
                        if ((c.fase == NoBackup && !restaurando) || (c.fase == NaRestauracao && restaurando))
                            falha();
                    },
                    [&] {
                        restaurando = true;
                        if (c.fase == NaTroca)
                            falha();
                    });
                ADD_FAILURE() << "otimizou";
            } catch (const ErroOtimizacao& e) {
                mensagem = e.mensagem();
            }
        }
        EXPECT_TRUE(mensagem.startsWith(QStringLiteral("Ocorreu um problema na otimização do banco de dados"))) << mensagem.toStdString();
        EXPECT_EQ(mensagem.contains(QStringLiteral("a cópia de segurança feita agora está em")), c.backupNovo) << mensagem.toStdString();
        EXPECT_FALSE(mensagem.contains(QStringLiteral("não pôde voltar"))) << mensagem.toStdString();
        EXPECT_EQ(QDir(pasta).entryList(QDir::Files), QStringList({QStringLiteral("Backup.fbk"), QStringLiteral("Estoque.fdb")}));
        QFile f(backup);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll() == QByteArray("a copia boa"), !c.backupNovo);
        EXPECT_TRUE(dm->DbQuiroval.connected());
        outraEstacaoGrava(QStringLiteral("current_timestamp"));
    }
    EXPECT_EQ(linhas(QStringLiteral("select count(*) from USUARIOFEZ")), QStringList{QStringLiteral("5")});
}

// A run cut short (the program killed while the restore ran): the data folder holds the data only
// in "Estoque.fdb.anterior", beside the half-restored file. The start names that file and opens
// nothing, the optimisation is refused, and once the file has its name again the program opens it
// and every workstation works on it.
TEST_F(BackupTest, ARunCutShortLeavesTheDataInTheAnteriorFileThatTheStartNamesAndKeeps)
{
    const QString anterior = pasta + QStringLiteral("/Estoque.fdb.anterior");
    const QString retrato = raiz.filePath(QStringLiteral("no-momento-do-corte.fdb"));
    const auto [memo, status] = otimiza([&](const QString& etapa) {
        if (etapa == QStringLiteral("STATUS: Restaurando o Backup.") && !QFile::exists(retrato))
            ASSERT_TRUE(QFile::copy(anterior, retrato));
    });
    ASSERT_TRUE(QFile::exists(retrato));
    // The folder as the cut left it.
    dm->DbQuiroval.close();
    ASSERT_TRUE(QFile::remove(banco));
    ASSERT_TRUE(QFile::copy(retrato, anterior));
    {
        QFile meio(banco + QStringLiteral(".otimizado"));
        ASSERT_TRUE(meio.open(QIODevice::WriteOnly));
        meio.write("meio restaurado");
    }
    escreveTolvarIni();
    script.clearMessages();
    dm->ConectaBanco();
    EXPECT_EQ(script.texts(),
              QStringList{QStringLiteral("Uma otimização do banco de dados foi interrompida e o banco ficou no arquivo ")
                          + QDir::toNativeSeparators(anterior)
                          + QStringLiteral(".\r\rNão crie um banco novo: feche o Tolvar em todas as estações, renomeie esse "
                                           "arquivo para ")
                          + QDir::toNativeSeparators(banco) + QStringLiteral(" e abra o Tolvar de novo.")});
    EXPECT_FALSE(dm->DbQuiroval.connected());
    EXPECT_FALSE(dm->Timer1->isActive());
    EXPECT_FALSE(QFile::exists(banco));

    ASSERT_TRUE(QFile::rename(anterior, banco));
    script.clearMessages();
    dm->ConectaBanco();
    dm->Timer1->stop();
    EXPECT_EQ(script.texts(), QStringList());
    ASSERT_TRUE(dm->DbQuiroval.connected());
    outraEstacaoGrava(QStringLiteral("'2026-12-02 09:00:00'"));
    EXPECT_EQ(linhas(QStringLiteral("select USUARIO from USUARIOFEZ order by DATA")),
              QStringList({QStringLiteral("ANA"), QStringLiteral("BIA")}));
}

// A run cut short right after the shutdown, before the file left its name: the database is shut
// down under its own name to a single attachment, so that once the first workstation is in no other
// one (nor its own second connection) may attach. The start brings it back to work without a word
// to the clerk, and every workstation saves on it again while the program holds it.
TEST_F(BackupTest, ADatabaseLeftShutDownByAnInterruptedRunIsBackAtWorkAtTheStart)
{
    {
        ServicoBanco servico(dm->DbQuiroval);
        dm->DbQuiroval.close();
        servico.desliga(banco);
    }
    {
        // The first to attach gets in; every other workstation, and the program's second connection, not.
        auto primeira = outraEstacao();
        EXPECT_THROW(outraEstacao(), DbError) << "shut down to a single attachment";
    }
    escreveTolvarIni();
    script.clearMessages();
    dm->ConectaBanco();
    dm->Timer1->stop();
    EXPECT_EQ(script.texts(), QStringList());
    ASSERT_TRUE(dm->DbQuiroval.connected());
    EXPECT_EQ(linhas(QStringLiteral("select MON$SHUTDOWN_MODE from MON$DATABASE")), QStringList{QStringLiteral("0")});
    outraEstacaoGrava(QStringLiteral("'2026-12-02 09:00:00'"));
    EXPECT_EQ(linhas(QStringLiteral("select USUARIO from USUARIOFEZ order by DATA")),
              QStringList({QStringLiteral("ANA"), QStringLiteral("BIA")}));
    // At work, the start changes nothing.
    dm->DbQuiroval.close();
    EXPECT_FALSE(AbreBancoLocalReligando(dm->DbQuiroval));
    EXPECT_TRUE(dm->DbQuiroval.connected());
}

TEST_F(BackupTest, ADatabaseOfAnotherMachineStopsAtOnce)
{
    principal->CaminhoBanco = QStringLiteral("\\\\SERVIDOR\\C:\\TOLVAR\\TODASEMPRESAS\\DADOS\\ESTOQUE.FDB");
    const auto [memo, status] = otimiza();
    EXPECT_EQ(avisos, QStringList{QStringLiteral("Este processo somente pode ser executado no servidor.")});
    EXPECT_TRUE(memo.isEmpty());
    EXPECT_FALSE(QFile::exists(pasta + QStringLiteral("/Backup.fbk")));

    // The copy answers a workstation as the optimisation does, not as if the data were lost.
    script.clearMessages();
    const QString destino = raiz.filePath(QStringLiteral("copias-estacao"));
    QDir().mkpath(destino);
    script.answer(ui::Button::Yes);
    script.onForm<TFrm_BkpRst>([&](TFrm_BkpRst& f) {
        QTest::mouseClick(f.Image4, Qt::LeftButton);
        QTest::mouseClick(f.Image3, Qt::LeftButton);
    });
    EXPECT_TRUE(ExecutaEntradaMenu(*principal, QStringLiteral("CopiaBanco")));
    ASSERT_EQ(script.texts().size(), 2) << script.texts().join('|').toStdString();
    EXPECT_EQ(script.texts()[1], QStringLiteral("Este processo somente pode ser executado no servidor."));
    EXPECT_TRUE(QDir(destino).isEmpty());
    EXPECT_TRUE(linhas(QStringLiteral("select * from BACKUP")).isEmpty());
}

// The destination is chosen in the window before "Efetuar cópia", which then asks for no folder.
TEST_F(BackupTest, TheDestinationChosenInTheWindowIsWhereTheCopyGoes)
{
    const QString destino = raiz.filePath(QStringLiteral("copias-escolhidas"));
    QDir().mkpath(destino);
    script.chooseFile(destino);
    script.answer(ui::Button::Yes);
    QString mostrada;
    script.onForm<TFrm_BkpRst>([&](TFrm_BkpRst& f) {
        EXPECT_TRUE(f.Edt_Destino->text().isEmpty());
        QTest::mouseClick(f.BtnDestino, Qt::LeftButton);
        mostrada = f.Edt_Destino->text();
        QTest::mouseClick(f.Image4, Qt::LeftButton);
        QTest::mouseClick(f.Image3, Qt::LeftButton);
    });
    EXPECT_TRUE(ExecutaEntradaMenu(*principal, QStringLiteral("CopiaBanco")));
    EXPECT_EQ(mostrada, QDir::toNativeSeparators(destino));
    EXPECT_EQ(script.lastText(), QStringLiteral("Operação concluída.\rA cópia foi gravada em ") +
                                     QDir::toNativeSeparators(destino + QStringLiteral("/Estoque.fdb")) + QLatin1Char('.'));
    EXPECT_TRUE(QFileInfo(destino + QStringLiteral("/Estoque.fdb")).size() > 0);
}

TEST_F(BackupTest, TheCopyLogsEachCopyOnlyAfterTheCopyAndTheBackupSucceeded)
{
    const QString destino = raiz.filePath(QStringLiteral("copias"));
    QDir().mkpath(destino);
    const QString copiaFeita = QStringLiteral("Operação concluída.\rA cópia foi gravada em ") +
                               QDir::toNativeSeparators(destino + QStringLiteral("/Estoque.fdb")) + QLatin1Char('.');

    copia(destino, ui::Button::No);
    ASSERT_EQ(script.texts().size(), 1);
    EXPECT_TRUE(script.texts()[0].endsWith(QString(33, ' ') + QStringLiteral("Deseja efetuar Cópia de segurança do arquivo Estoque.fdb?")));
    EXPECT_TRUE(QDir(destino).isEmpty());
    EXPECT_FALSE(QFile::exists(pasta + QStringLiteral("/Backup.fbk")));
    EXPECT_TRUE(linhas(QStringLiteral("select * from BACKUP")).isEmpty());

    // Another workstation has saved one row and is in the middle of another.
    auto outra = outraEstacao();
    outra->execute(QStringLiteral("insert into USUARIOFEZ (DATA, USUARIO, TELA, OBS) values "
                                  "('2026-12-02 09:00:00', 'BIA', 'Vendas', 'Excluiu a venda 8')"));
    outra->defaultTransaction().commit();
    outra->execute(QStringLiteral("insert into USUARIOFEZ (DATA, USUARIO, TELA, OBS) values "
                                  "('2026-12-02 09:30:00', 'BIA', 'Vendas', 'Excluiu a venda 9')"));
    script.clearMessages();
    copia(destino);
    EXPECT_EQ(script.lastText(), copiaFeita);
    EXPECT_TRUE(QFile::exists(pasta + QStringLiteral("/Backup.fbk")));
    // Every row of the shop: readable by its owner alone.
    EXPECT_EQ(QFile::permissions(pasta + QStringLiteral("/Backup.fbk")) &
                  (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    // The copy opens on its own and holds what was committed when it was taken.
    const QString copiado = destino + QStringLiteral("/Estoque.fdb");
    EXPECT_EQ(linhas(QStringLiteral("select USUARIO, OBS from USUARIOFEZ order by DATA"), copiado),
              QStringList({QStringLiteral("ANA|Excluiu a venda 7"), QStringLiteral("BIA|Excluiu a venda 8")}));
    // The working database is the one everybody still writes to.
    outra->defaultTransaction().commit();
    EXPECT_EQ(linhas(QStringLiteral("select count(*) from USUARIOFEZ")), QStringList{QStringLiteral("3")});
    QTest::qWait(20);
    // The second copy finds the first one and asks before replacing it.
    script.clearMessages();
    copia(destino);
    ASSERT_EQ(script.texts().size(), 3);
    EXPECT_TRUE(script.texts()[1].startsWith(QStringLiteral("Atenção esse arquivo já exite deseja substituir?")));
    EXPECT_EQ(script.lastText(), copiaFeita);
    EXPECT_EQ(linhas(QStringLiteral("select count(*) from USUARIOFEZ"), copiado), QStringList{QStringLiteral("3")});
    EXPECT_EQ(QDir(destino).entryList(QDir::Files), QStringList{QStringLiteral("Estoque.fdb")});
    const QStringList log = linhas(QStringLiteral("select USUARIO, TELA, OBS, cast(DATA as date) from BACKUP order by DATA"));
    const QString hoje = QDate::currentDate().toString(Qt::ISODate);
    EXPECT_EQ(log, QStringList({QStringLiteral("ANA|Tela de cópia do Estoque.fdb|Cópia de segurança do sistema |") + hoje,
                                QStringLiteral("ANA|Tela de cópia do Estoque.fdb|Cópia de segurança do sistema |") + hoje}));
    EXPECT_EQ(linhas(QStringLiteral("select count(distinct DATA) from BACKUP")), QStringList{QStringLiteral("2")});
}

TEST_F(BackupTest, TheCopyIsNeverWrittenIntoTheDatabasesOwnFolder)
{
    // The data folder as the reminder names it, and the same folder through a link of its own.
    const QString atalho = raiz.filePath(QStringLiteral("atalho-dados"));
    ASSERT_TRUE(QFile::link(pasta, atalho));
    for (const QString& escolhida : {pasta, atalho, pasta + QStringLiteral("/../dados")}) {
        script.clearMessages();
        copia(escolhida);
        ASSERT_EQ(script.texts().size(), 2) << escolhida.toStdString();
        EXPECT_TRUE(script.texts()[1].endsWith(QStringLiteral("Essa é a pasta do próprio banco de dados; escolha outra pasta para a cópia.")))
            << script.texts()[1].toStdString();
    }
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files), QStringList{QStringLiteral("Estoque.fdb")});
    EXPECT_TRUE(linhas(QStringLiteral("select * from BACKUP")).isEmpty());
    // What is saved now is where everybody reads it.
    dm->DbQuiroval.execute(QStringLiteral("insert into USUARIOFEZ (DATA, USUARIO, TELA, OBS) values "
                                          "('2026-12-02 09:00:00', 'ANA', 'Vendas', 'Excluiu a venda 8')"));
    dm->DbQuiroval.defaultTransaction().commit();
    EXPECT_EQ(linhas(QStringLiteral("select count(*) from USUARIOFEZ")), QStringList{QStringLiteral("2")});
}

TEST_F(BackupTest, ACopyThatFailsOrIsDeclinedNamesItAndLogsNothing)
{
    // A "folder" that is a file: told before any copy.
    const QString arquivo = raiz.filePath(QStringLiteral("nao-e-pasta"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    copia(arquivo);
    ASSERT_EQ(script.texts().size(), 2);
    EXPECT_TRUE(script.texts()[1].endsWith(QStringLiteral(" é um arquivo, não uma pasta: digite outra ou escolha-a com o "
                                                          "botão \"Escolher pasta...\".")))
        << script.texts()[1].toStdString();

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

// The desktop's exit button shows the reminder first: its return button keeps the program
// running, its exit button ends it.
TEST_F(BackupTest, TheDesktopExitShowsTheReminderBeforeTheProgramEnds)
{
    script.onForm<TFrm_AvisoBackup>([](TFrm_AvisoBackup& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Aviso de cópia de segurança do sistema"));
        QTest::mouseClick(f.Image3, Qt::LeftButton);
    });
    principal->BtnSair->click();
    EXPECT_EQ(script.pendingForms(), 0);
    EXPECT_NE(principal->ContextoMenu, QStringLiteral("Sair"));
    EXPECT_FALSE(principal->TimerStatus->isActive());

    script.onForm<TFrm_AvisoBackup>([](TFrm_AvisoBackup& f) { QTest::mouseClick(f.Image2, Qt::LeftButton); });
    principal->BtnSair->click();
    EXPECT_EQ(script.pendingForms(), 0);
    EXPECT_EQ(principal->ContextoMenu, QStringLiteral("Sair"));
    EXPECT_TRUE(principal->TimerStatus->isActive());
    principal->TimerStatus->stop();
}

} // namespace
