// The store communicator on a real database with the installation root in a temporary folder and
// a fixed clock: the product file of the terminals (first, later, complete and period sends), the
// reception of the terminals' sales files with their move into "Recep\Processado", the cycle's
// interval from "comunica.ini", and the settings that stop a step.
#include "exchange/UComunicador.h"

#include "exchange/ArquivoMovimento.h"
#include "exchange/ArquivoProdutosPdv.h"
#include "exchange/UDM.h"
#include "db/Query.h"
#include "platform/Caminhos.h"
#include "tests/support/Impressao.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/UiScript.h"
#include "tests/exchange/VendaTerminal.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QLabel>
#include <QLayout>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Runs the communicator's window against a test database and a temporary folder that stands in for
// drive C. The fixture lays out the folders, settings and products, and replaces the window's
// clock with the member agora, which a test can move. The tests then press the window's buttons or
// call its timer step, and judge the result by the files left in TRANS and RECEP, the sales rows
// in CABVENDAS and the messages. Several tests run step after step on the same state, so the order
// of their steps matters.
class ComunicadorTest : public ::testing::Test {
protected:
    ComunicadorTest()
    {
        caminhos::defineRaiz(raiz.path());
        anterior = QDir::currentPath();
        QDir().mkpath(local("C/TOLVAR/SISTEMA"));
        QDir().mkpath(local("C/LOJA1/DADOS"));
        // The folder must exist before it can become the current one, so the mkpath calls come
        // first. The communicator's own files, comunica.ini and UltEnvioProd.txt, are found here.
        QDir::setCurrent(local("C/TOLVAR/SISTEMA"));
        // Puts the test database where the store's database is expected, under the drive and
        // folder named in Tolvar.ini.
        QFile::link(tdb.path(), local("C/LOJA1/DADOS/ESTOQUE.FDB"));
        // The settings go by line number: the fourth line is the drive, the fifth the store's
        // folder and the seventh the store code. The blank lines hold the places of the others.
        escreve("C/TOLVAR/Tolvar.ini", "\r\n\r\n\r\nC\r\nLoja1\r\n\r\n001\r\n");
        // A1 has stock in two stores and B2 in one, which gives three lines to send. M1, of
        // another product type, and S1, without a stock row, must stay out. B2 has no prices.
        tdb.exec("insert into LOJA (CDLOJA, FANTASIA) values ('001', 'CENTRO');"
                 "insert into LOJA (CDLOJA, FANTASIA) values ('002', 'BAIRRO');"
                 "insert into MEIOPGTO (CDMPG, DESCRMEIO, FINMEIO, CDPLAN) values ('BOL', 'BOLETO', 'R', '0101030001');"
                 "insert into MERCAD (CDMRC, DESCRMERC, TIPOPRODUTO, STATUS, CDUND, CDMRCFRN, CDALIQUOTA, PRVENDA1, PRVENDA2, "
                 "PRVENDA3, DATAUA) values ('A1', 'ARRUELA', 'P', 'A', 'UN', 'FAB-A1', 'T1', 1234.5, 2.25, -3, "
                 "'2026-12-01 10:00:00');"
                 "insert into MERCAD (CDMRC, DESCRMERC, TIPOPRODUTO, STATUS, DATAUA) values ('B2', 'BROCA', 'P', 'I', "
                 "'2026-12-09 15:00:00');"
                 "insert into MERCAD (CDMRC, DESCRMERC, TIPOPRODUTO, DATAUA) values ('M1', 'MASSA', 'M', '2026-12-09 15:00:00');"
                 "insert into MERCAD (CDMRC, DESCRMERC, TIPOPRODUTO, DATAUA) values ('S1', 'SEM ESTOQUE', 'P', "
                 "'2026-12-09 15:00:00');"
                 "insert into MERLOJ (CDMRC, COR, LOJA, SDATEST, STATUS) values ('A1', '', '001', 3, 'A');"
                 "insert into MERLOJ (CDMRC, COR, LOJA, SDATEST, STATUS) values ('A1', '', '002', -1.5, 'A');"
                 "insert into MERLOJ (CDMRC, COR, LOJA, SDATEST, STATUS) values ('B2', 'AZ', '001', 7, 'A');"
                 "insert into MERLOJ (CDMRC, COR, LOJA, SDATEST, STATUS) values ('M1', '', '001', 9, 'A')");
        agora = QDateTime(QDate(2026, 12, 10), QTime(9, 0, 0));
        // The clock reads agora at every call, so a test moves the time by assigning that member.
        TFrmComunicador::Relogio = [this] { return agora; };
    }
    ~ComunicadorTest() override
    {
        // The window goes first, then DM, while the database and the folder still stand: members
        // are destroyed after this body has run.
        janela.reset();
        delete DM;
        // The clock set by the constructor holds this fixture's address and must not outlive it.
        TFrmComunicador::Relogio = [] { return QDateTime::currentDateTime(); };
        // Leaves the temporary folder before raiz removes it, as some systems do not delete a
        // current directory.
        QDir::setCurrent(anterior);
        caminhos::defineRaiz(QString());
    }

    QString local(const QString& relativo) const { return raiz.path() + QLatin1Char('/') + relativo; }
    // Creates the folders on the way and replaces a file that is already there. A failed ASSERT
    // ends this helper alone; the calling test runs on.
    void escreve(const QString& relativo, const QByteArray& conteudo)
    {
        QDir().mkpath(QFileInfo(local(relativo)).path());
        QFile f(local(relativo));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(conteudo);
    }
    QString le(const QString& relativo) const
    {
        QFile f(local(relativo));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QStringLiteral("<none>");
    }
    QStringList arquivosProdutos() const
    {
        // A folder that does not exist gives an empty list, so this also serves where nothing was
        // sent.
        return QDir(local("C/LOJA1/TRANS")).entryList(QDir::Files, QDir::Name);
    }
    // The codes and stores of a product file's lines.
    QStringList produtos(const QString& nome) const
    {
        QStringList r;
        // The product code fills the first 14 characters and the store code the three at offset
        // 109. The text after the last line end is empty and is skipped.
        for (const QString& l : le("C/LOJA1/TRANS/" + nome).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            r << l.left(14).trimmed() + QLatin1Char('@') + l.mid(109, 3).trimmed();
        return r;
    }
    static QByteArray venda(qint64 numero, const char* produto, const char* loja = "001")
    {
        return VendaDoTerminal(numero, produto, 1, loja);
    }
    TFrmComunicador& abre()
    {
        // The new window is built before the assignment destroys the previous one, so a reference
        // from an earlier call is no longer valid after this one.
        janela = std::make_unique<TFrmComunicador>(true);
        return *janela;
    }
    void alteraProduto(const char* codigo, const QDateTime& quando)
    {
        Query q(tdb.db(), tdb.db().defaultTransaction());
        q.setSql(QStringLiteral("update MERCAD set DATAUA = :D where CDMRC = :C"));
        q.setParam(QStringLiteral("D"), quando);
        q.setParam(QStringLiteral("C"), QString::fromLatin1(codigo));
        q.execSql();
        // Without the commit the new date would stay inside this transaction, out of sight of any
        // other.
        tdb.db().defaultTransaction().commit();
    }

    TestDatabase tdb;
    QTemporaryDir raiz;
    QString anterior;
    QDateTime agora;
    std::unique_ptr<TFrmComunicador> janela;
};

// Five sends on one fixture. Each depends on the files, the recorded sending time and the change
// dates that the ones before it left behind.
TEST_F(ComunicadorTest, TheSendsWriteTheProductsChangedSinceTheLastSending)
{
    TFrmComunicador& c = abre();
    // First send: every product for sale with each of its stores, into a new file of today.
    c.BtnTransmitir->click();
    EXPECT_EQ(arquivosProdutos(), QStringList{"Prod_Esc_Pdv_20261210.txt"});
    EXPECT_EQ(produtos("Prod_Esc_Pdv_20261210.txt"), (QStringList{"A1@001", "A1@002", "B2@001"}));
    EXPECT_EQ(le("C/TOLVAR/SISTEMA/UltEnvioProd.txt"), QStringLiteral("10/12/2026 09:00:00\r\n"));
    // The message counts lines, one for each product and store: A1 twice and B2 once.
    EXPECT_TRUE(c.Mensagens().contains(QStringLiteral("Gravando todos os 3 produtos "))) << c.Mensagens().join('\n').toStdString();
    const QString primeira = le("C/LOJA1/TRANS/Prod_Esc_Pdv_20261210.txt").section(QStringLiteral("\r\n"), 0, 0);
    EXPECT_EQ(primeira,
              QStringLiteral("A1            ,ARRUELA") + QString(53, ' ') + QStringLiteral(",UN ,FAB-A1") + QString(19, ' ')
                  + QStringLiteral(",T1,001,        1234,50,       3,000000,A,           2,25,          -3,00,"
                                   "01/12/2026 10:00:00"));
    // Every column has a fixed width, down to the 19 characters of the date, so the length does
    // not depend on the values.
    EXPECT_EQ(primeira.size(), 198);

    // Later the same day: the product changed since then is appended.
    agora = agora.addSecs(3600);
    // Changed at 09:59, after the first sending at 09:00. A1, last changed on 1 December, is not
    // sent again.
    alteraProduto("B2", agora.addSecs(-60));
    c.BtnTransmitir->click();
    EXPECT_EQ(arquivosProdutos(), QStringList{"Prod_Esc_Pdv_20261210.txt"});
    // B2 stands there twice because the day's file is added to and not written anew.
    EXPECT_EQ(produtos("Prod_Esc_Pdv_20261210.txt"), (QStringList{"A1@001", "A1@002", "B2@001", "B2@001"}));

    // Three days later: the changes since the last sending's own date, in a new file of that day.
    agora = QDateTime(QDate(2026, 12, 13), QTime(8, 0, 0));
    alteraProduto("A1", QDateTime(QDate(2026, 12, 11), QTime(12, 0)));
    c.BtnTransmitir->click();
    EXPECT_EQ(arquivosProdutos(), QStringList{"Prod_Esc_Pdv_20261213.txt"});
    // B2 changed at 09:59 on the 10th, before that day's second sending at 10:00, and still comes
    // again: the starting point is the date of the last sending, without its time.
    EXPECT_EQ(produtos("Prod_Esc_Pdv_20261213.txt"), (QStringList{"A1@001", "A1@002", "B2@001"}));
    EXPECT_FALSE(c.ChkDiasAtua->isChecked());

    // Every product, into a new complete file; every other product file goes.
    c.ChkProd->click();
    c.BtnTransmitir->click();
    EXPECT_EQ(arquivosProdutos(), QStringList{"Prod_Esc_Pdv_20261213_Completo.txt"});
    EXPECT_EQ(produtos("Prod_Esc_Pdv_20261213_Completo.txt").size(), 3);

    // A period of two days: the changes since the day before yesterday.
    alteraProduto("B2", QDateTime(QDate(2026, 12, 10), QTime(23, 0)));
    c.ChkDiasAtua->click();
    // Choosing a period takes back the choice of all products.
    EXPECT_FALSE(c.ChkProd->isChecked());
    c.EdtDias->clear();
    // Typed key by key, so that the box reacts as it does to a user.
    QTest::keyClicks(c.EdtDias, QStringLiteral("2"));
    c.BtnTransmitir->click();
    EXPECT_EQ(arquivosProdutos(), QStringList{"Prod_Esc_Pdv_20261213.txt"});
    EXPECT_EQ(produtos("Prod_Esc_Pdv_20261213.txt"), (QStringList{"A1@001", "A1@002"}));
    EXPECT_TRUE(c.Mensagens().contains(QStringLiteral("Gravando 2 produtos atualizados a partir de 11/12/2026")))
        << c.Mensagens().join('\n').toStdString();
}

TEST_F(ComunicadorTest, TheReceptionPostsTheTerminalFilesAndMovesThoseFullyPosted)
{
    escreve("C/LOJA1/RECEP/Mov_Pdv_Esc_T01_1.txt", venda(1, "A1"));
    escreve("C/LOJA1/RECEP/Mov_Pdv_Esc_T01_2.txt", venda(2, "B2"));
    // Takes the name that the second file will want in the processed folder.
    escreve("C/LOJA1/RECEP/Processado/Mov_Pdv_Esc_T01_2.txt", "antigo");
    // Holds a good sale, but its name does not begin like those of the terminals, so it must be
    // neither read nor moved.
    escreve("C/LOJA1/RECEP/outro.txt", venda(9, "A1"));
    // A sale whose payment means is unknown keeps its file in the sales folder.
    escreve("C/LOJA1/RECEP/Mov_Pdv_Esc_T01_3.txt", venda(3, "A1").replace("BOL", "XXX"));

    TFrmComunicador& c = abre();
    c.BtnReceber->click();
    EXPECT_EQ(QDir(local("C/LOJA1/RECEP")).entryList(QDir::Files, QDir::Name),
              (QStringList{"Mov_Pdv_Esc_T01_3.txt", "outro.txt"}))
        << c.Mensagens().join('\n').toStdString();
    // An earlier file of the same name is kept beside the new one.
    EXPECT_EQ(QDir(local("C/LOJA1/RECEP/Processado")).entryList(QDir::Files, QDir::Name),
              (QStringList{"Mov_Pdv_Esc_T01_1.txt", "Mov_Pdv_Esc_T01_2.txt", "Mov_Pdv_Esc_T01_2_2.txt"}));
    EXPECT_EQ(le("C/LOJA1/RECEP/Processado/Mov_Pdv_Esc_T01_2.txt"), QStringLiteral("antigo"));
    // The move leaves the bytes as they were.
    EXPECT_EQ(le("C/LOJA1/RECEP/Processado/Mov_Pdv_Esc_T01_2_2.txt"), QString::fromLatin1(venda(2, "B2")));
    Query q(tdb.db(), tdb.db().defaultTransaction());
    q.setSql(QStringLiteral("select NBOLETOPDV from CABVENDAS order by NBOLETOPDV"));
    EXPECT_EQ(LinhasDaConsulta(q), (QStringList{"1", "2"}));
    EXPECT_TRUE(c.Mensagens().contains(QStringLiteral("Encerrada Importação de Vendas do PAF ...")));
    // Ends the reading transaction, so that the count further down reads in a new one.
    tdb.db().defaultTransaction().commit();

    // The cause gone, the next reception posts that sale alone and moves its file.
    tdb.exec("insert into MEIOPGTO (CDMPG, DESCRMEIO, FINMEIO, CDPLAN) values ('XXX', 'OUTRO', 'R', '0101030001')");
    c.BtnReceber->click();
    EXPECT_EQ(QDir(local("C/LOJA1/RECEP")).entryList(QDir::Files, QDir::Name), QStringList{"outro.txt"});
    q.setSql(QStringLiteral("select count(*) from CABVENDAS"));
    // Sales 1 and 2 were not posted again: their files had left the folder.
    EXPECT_EQ(LinhasDaConsulta(q), QStringList{"3"});
}

// Four files in one cycle, three of them refused for different reasons. The refusals must neither
// stop the good one from being posted nor stop the timer.
TEST_F(ComunicadorTest, AFileNoTerminalWritesIsLoggedAndKeptAndTheLoopGoesOn)
{
    struct Caso {
        const char* nome;
        QByteArray conteudo;
        qint64 tamanho;   // a file grown to this size (sparse), 0 to keep the content's own
        // Part of the text that the log must hold for this file.
        const char* registro;
    };
    const Caso casos[] = {
        {"Mov_Pdv_Esc_T01_grande.txt", venda(11, "A1"), kTamanhoMaximoArquivoTroca + 1, "mais do que o limite de"},
        {"Mov_Pdv_Esc_T01_linha.txt", venda(12, "A1") + QByteArray(kLinhaMaximaArquivoTroca + 1, 'C') + "\r\n", 0,
         "A linha 4 do arquivo"},
        {"Mov_Pdv_Esc_T01_loja.txt", venda(13, "A1", "009"), 0, "A loja \"009\" não está cadastrada."},
    };
    for (const Caso& caso : casos) {
        escreve(QStringLiteral("C/LOJA1/RECEP/") + caso.nome, caso.conteudo);
        if (caso.tamanho > 0) {
            QFile f(local(QStringLiteral("C/LOJA1/RECEP/") + caso.nome));
            // The file still begins with a good sale, so the size alone can be what refuses it.
            ASSERT_TRUE(f.resize(caso.tamanho));
        }
    }
    escreve("C/LOJA1/RECEP/Mov_Pdv_Esc_T01_bom.txt", venda(14, "A1"));

    TFrmComunicador& c = abre();
    // Called directly, in place of waiting for the interval to pass.
    c.TimerGeralTimer();
    EXPECT_TRUE(c.TimerGeral->isActive());
    const QString log = c.Mensagens().join('\n');
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        EXPECT_TRUE(QFile::exists(local(QStringLiteral("C/LOJA1/RECEP/") + caso.nome)));
        EXPECT_TRUE(log.contains(QString::fromUtf8(caso.registro))) << log.toStdString();
        EXPECT_TRUE(log.contains(QString::fromLatin1(caso.nome))) << log.toStdString();
    }
    // The posted files' folder, named as the communicator names it (without regard to case).
    EXPECT_EQ(QDir(caminhos::local(QStringLiteral("C:\\LOJA1\\RECEP\\PROCESSADO"))).entryList(QDir::Files),
              QStringList{"Mov_Pdv_Esc_T01_bom.txt"});
    Query q(tdb.db(), tdb.db().defaultTransaction());
    q.setSql(QStringLiteral("select NBOLETOPDV from CABVENDAS order by NBOLETOPDV"));
    // Only the good file's sale is there. The file with the long line posted nothing either,
    // although the lines before that one form a whole sale.
    EXPECT_EQ(LinhasDaConsulta(q), QStringList{"14"});
    tdb.db().defaultTransaction().commit();

    // The next cycle finds them again, tells them again and still posts nothing of them.
    c.TimerGeralTimer();
    EXPECT_TRUE(c.TimerGeral->isActive());
    q.setSql(QStringLiteral("select count(*) from CABVENDAS"));
    // Still one sale: the good file was moved and is not met again, and the refused ones add
    // nothing.
    EXPECT_EQ(LinhasDaConsulta(q), QStringList{"1"});
}

TEST_F(ComunicadorTest, AProductWithColoursIsOneLineWithTheStockOfAllItsColours)
{
    // C3 has no stock row without a colour. Store 001 has two colours and store 002 one, so three
    // stock rows must become two lines.
    tdb.exec("insert into MERCAD (CDMRC, DESCRMERC, TIPOPRODUTO, STATUS, DATAUA) values ('C3', 'CAMISA', 'P', 'A', "
             "'2026-12-09 15:00:00');"
             "insert into MERLOJ (CDMRC, COR, LOJA, SDATEST, STATUS) values ('C3', 'AZ', '001', 2, 'A');"
             "insert into MERLOJ (CDMRC, COR, LOJA, SDATEST, STATUS) values ('C3', 'BR', '001', 5.5, 'A');"
             "insert into MERLOJ (CDMRC, COR, LOJA, SDATEST, STATUS) values ('C3', 'VD', '002', 1, 'A')");
    TFrmComunicador& c = abre();
    c.ChkProd->click();
    c.BtnTransmitir->click();
    const QStringList arquivos = arquivosProdutos();
    // Stops the test here if there is no file, since first() on an empty list is not allowed.
    ASSERT_EQ(arquivos.size(), 1);
    EXPECT_EQ(produtos(arquivos.first()), (QStringList{"A1@001", "A1@002", "B2@001", "C3@001", "C3@002"}));
    QStringList estoques;
    for (const QString& l : le("C/LOJA1/TRANS/" + arquivos.first()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        if (l.startsWith(QLatin1String("C3 ")))
            estoques << l.mid(129, 15);
    // Store 001 adds 2 and 5.5 over its two colours. The stock column takes the 15 characters from
    // offset 129, with six decimals.
    EXPECT_EQ(estoques, (QStringList{"       7,500000", "       1,000000"}));
}

TEST_F(ComunicadorTest, TheCycleIntervalComesFromComunicaIni)
{
    struct Caso {
        QByteArray conteudo;
        int intervalo;
        bool ativo;
    };
    // The first line is a number of minutes: 5 gives 300000 ms. A blank line stops the timer,
    // while text that is no number leaves it running; both show the interval of one hour.
    for (const Caso& caso : {Caso{"5\r\n", 300000, true}, Caso{"\r\n", 3600000, false}, Caso{"abc\r\n", 3600000, true}}) {
        // Written before the window is opened, because the interval is expected to be set as soon
        // as the window exists.
        escreve("C/TOLVAR/SISTEMA/comunica.ini", caso.conteudo);
        TFrmComunicador& c = abre();
        EXPECT_EQ(c.TimerGeral->interval(), caso.intervalo) << caso.conteudo.toStdString();
        EXPECT_EQ(c.TimerGeral->isActive(), caso.ativo) << caso.conteudo.toStdString();
    }
    // The file still holds the last case, abc, so this window starts with the one-hour interval.
    TFrmComunicador& c = abre();
    c.show();   // runs one cycle
    c.activateWindow();
    // Focus changes need an active window, and the steps below depend on them.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&c));
    EXPECT_TRUE(c.TimerGeral->isActive());
    // The interval beside its box, with its unit, in room of its own: the buttons stay where they are.
    EXPECT_EQ(c.LblReg->text(), QStringLiteral("3600000 ms"));
    const int xTransmitir = c.BtnTransmitir->x();
    c.EdtRecebe->setFocus();
    // With the old text selected, the 7 replaces it and is not added to it.
    c.EdtRecebe->selectAll();
    QTest::keyClicks(c.EdtRecebe, QStringLiteral("7"));
    // Moving the focus away ends the entry; by then the new value must be in the file and in the
    // timer, 7 minutes being 420000 ms.
    c.EdtDias->setFocus();
    EXPECT_EQ(le("C/TOLVAR/SISTEMA/comunica.ini"), QStringLiteral("7\r\n"));
    EXPECT_EQ(c.TimerGeral->interval(), 420000);
    // Makes the layout work out its positions now, so that the x read below already takes the new
    // text into account.
    c.Panel1->layout()->activate();
    EXPECT_EQ(c.LblReg->text(), QStringLiteral("420000 ms"));
    // The shorter text beside the box must not pull the button along.
    EXPECT_EQ(c.BtnTransmitir->x(), xTransmitir);
    c.close();
}

TEST_F(ComunicadorTest, WithoutTheSettingsOrATerminalTheStepStopsAndWritesNothing)
{
    struct Caso {
        QByteArray tolvarIni;   // empty: no file
        QString mensagem;
    };
    // The second file has the same lines as the fixture's, except that the seventh, the store
    // code, is blank.
    const Caso casos[] = {
        {QByteArray(), QStringLiteral("Falta o arquivo Tolvar.ini na pasta C:\\Tolvar, sem ele não será possivel carregar as "
                                      "tabelas. Por favor entre em contato com a Orvik System")},
        {"\r\n\r\n\r\nC\r\nLoja1\r\n\r\n\r\n", QStringLiteral("Este terminal não foi cadastrado. Execute ConfiguraTolvar")},
    };
    for (const Caso& caso : casos) {
        // The fixture has already written a valid file, which would hide the first case.
        QFile::remove(local("C/TOLVAR/Tolvar.ini"));
        if (!caso.tolvarIni.isEmpty())
            escreve("C/TOLVAR/Tolvar.ini", caso.tolvarIni);
        TFrmComunicador& c = abre();
        c.BtnTransmitir->click();
        // The whole list is compared, so the step must stop at this message and add no other.
        EXPECT_EQ(c.Mensagens(), QStringList{caso.mensagem});
        EXPECT_TRUE(arquivosProdutos().isEmpty());
        // A sending time recorded here would make the next send start from it and leave out
        // products changed earlier.
        EXPECT_FALSE(QFile::exists(local("C/TOLVAR/SISTEMA/UltEnvioProd.txt")));
    }
}

} // namespace
