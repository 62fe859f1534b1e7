// The main window: its start, the store box, the user's display settings, the commit point, the
// error handler, and the list and help services it offers the other windows.
#include "core/ClientesRepresentante.h"
#include "core/Cores.h"
#include "core/DTMQUIROVAL.h"
#include "core/GravacaoBanco.h"
#include "core/MAIN.h"
#include "core/Sessao.h"
#include "core/UsuarioFez.h"
#include "core/UntAjuda.h"
#include "core/Unt_AvisoEmpresa.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "finance/RegrasFinanceiras.h"
#include "platform/Caminhos.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/UiScript.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Written to conexao.ini by the fixture and expected again inside the error messages, which shows
// that the number is read from the installation.
const char* const kTelefone = "(11) 5555-0101";

// An installation in a temporary folder with the test database as its database.
class MainTest : public ::testing::Test {
protected:
    // The folder, the two settings files and the database copy must be in place before TDmQuiroval
    // is built, because this constructor connects to the database it finds in the installation.
    // The rows come last, through that connection.
    MainTest()
    {
        caminhos::defineRaiz(root.path());
        QDir(root.path()).mkpath("C/Tolvar/TodasEmpresas/Dados");
        // Nineteen lines, all empty but the seventh, which holds "1". The loop counts from 1 so
        // that i is the line number.
        QStringList linhas;
        for (int i = 1; i <= 19; ++i)
            linhas << (i == 7 ? "1" : "");
        escreve("C/Tolvar/Tolvar.ini", linhas.join("\r\n").toLatin1());
        escreve("C/Tolvar/conexao.ini", QByteArray("[suporte]\ntelefone=") + kTelefone + "\n");
        // The tests work on a copy inside the root, so their changes stay out of the source
        // database.
        EXPECT_TRUE(QFile::copy(source.path(), root.path() + "/C/Tolvar/TodasEmpresas/Dados/Estoque.fdb"));
        dm = std::make_unique<TDmQuiroval>();
        // Store 002 is inactive and has no PARAMETROS row, while 001 and 003 differ in their
        // number of decimals. The box, decimals and store-switch tests rely on these differences.
        sql("insert into LOJA (CDLOJA, FANTASIA, RAZAO, EMAIL, STATUS) values ('001', 'Loja Um', 'Um Ltda', 'um@loja', 'A');"
            "insert into LOJA (CDLOJA, FANTASIA, RAZAO, EMAIL, STATUS) values ('002', 'Loja Dois', 'Dois Ltda', 'dois@loja', 'I');"
            "insert into LOJA (CDLOJA, FANTASIA, RAZAO, EMAIL, STATUS) values ('003', 'Loja Tres', 'Tres Ltda', 'tres@loja', 'A');"
            "insert into PARAMETROS (CDLOJA, DECIMAIS, DIASCHEQUESUPERIOR, DIASCHEQUEINFERIOR, DIASCHEQUEINTERESTADUALSUP,"
            " DIASCHEQUEINTERESTADUALINF) values ('001', '0.00', 2, 3, '5', '7');"
            "insert into PARAMETROS (CDLOJA, DECIMAIS) values ('003', '0.000');"
            "insert into USUARIO (USUARIO, DTCADASTRO, MOSTRAHINT) values ('ANA', current_date, 'S');"
            "insert into USUARIO (USUARIO, DTCADASTRO, CDLOJA) values ('BETO', current_date, '002');"
            // Tied to a store that is no longer registered: the box stays empty.
            "insert into USUARIO (USUARIO, DTCADASTRO, CDLOJA) values ('CAIO', current_date, '009')");
    }
    // The window goes first, since the session reads from it while it lives. The fixed session
    // values are cleared next, so they do not leak into another test, and the data module goes
    // after the window that uses it.
    ~MainTest() override
    {
        principal.reset();
        sessao::Limpa();
        dm.reset();
        caminhos::defineRaiz(QString());
    }
    // The folder must already exist, because opening a file for writing does not create it. The
    // ASSERT only leaves this method; the caller goes on after a failure.
    void escreve(const QString& arquivo, const QByteArray& conteudo)
    {
        QFile f(root.path() + "/" + arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }
    // Cuts at every semicolon, so no value may contain one, and neither may a trigger body: the
    // test that creates a trigger calls execute directly.
    void sql(const QString& script)
    {
        for (const QString& s : script.split(';', Qt::SkipEmptyParts))
            dm->DbQuiroval.execute(s);
        dm->IBTransactionQuiroval.commit();
    }
    // Reads on the application's own connection, so it also sees changes not yet committed. A
    // missing row gives the same empty text as an empty column.
    QString valor(const QString& consulta)
    {
        Query q(dm->DbQuiroval);
        q.setSql(consulta);
        q.open();
        return q.eof() ? QString() : q.field(0).asString();
    }
    // The main window of a logged-in user, shown as the program block shows it.
    TFrm_principal& entra(const QString& usuario)
    {
        // Set before the window is built, so that the constructor already finds the user.
        dm->UsuarioLogado = usuario;
        // As the login leaves it: the shared users query on the user's row.
        dm->Qr_Usuarios->setSql("select * from USUARIO where USUARIO = :USUARIO");
        dm->Qr_Usuarios->setParam("USUARIO", usuario);
        // The new window is built before the old one is destroyed, so in tests that call this in a
        // loop two main windows exist for a moment.
        principal = std::make_unique<TFrm_principal>();
        principal->show();
        QCoreApplication::processEvents();
        // Called directly, so the activation work is done even where the platform sends no
        // activation to the window.
        principal->FormActivate();
        return *principal;
    }
    // The audit rows another workstation reads: what the commit point committed.
    QStringList auditoriaGravada()
    {
        // A new connection to the same file, outside the application's transaction: a row that was
        // written but not committed does not appear here.
        Database outra;
        outra.setDatabaseName(dm->DbQuiroval.databaseName());
        outra.setUserName(TestDatabase::user());
        outra.setPassword(TestDatabase::password());
        outra.open();
        Query q(outra);
        // Sorted by both columns, so the order does not depend on how the rows were inserted. Each
        // row comes back as "USUARIO|OBS".
        q.setSql("select USUARIO, OBS from USUARIOFEZ order by 1, 2");
        return LinhasDaConsulta(q);
    }
    QStringList itens(QComboBox* box)
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }

    QTemporaryDir root;
    // Only the source of the copy made in the constructor; the tests run on the file under root.
    TestDatabase source;
    UiScript script;
    // Declared before principal, so the data module would outlive the window even without the
    // explicit order in the destructor.
    std::unique_ptr<TDmQuiroval> dm;
    std::unique_ptr<TFrm_principal> principal;
};

TEST_F(MainTest, StoreBoxOfAUserTiedToAStoreAndOfOneWhoIsNot)
{
    struct Caso { const char* usuario; QStringList itens; int selecionado; const char* codigo; };
    // ANA has no store of her own and gets the active ones, 001 and 003. BETO is tied to 002 and
    // gets only that, though it is inactive. CAIO's 009 does not exist, which leaves no item,
    // index -1 and an empty code.
    const Caso casos[] = {
        {"ANA", {"001   -  Loja Um", "003   -  Loja Tres"}, 0, "001"},
        // The login leaves the box on the user's own store, inactive or not.
        {"BETO", {"002   -  Loja Dois"}, 0, "002"},
        {"CAIO", {}, -1, ""},
    };
    for (const Caso& c : casos) {
        TFrm_principal& p = entra(c.usuario);
        EXPECT_EQ(itens(p.ComboEmpresa), c.itens) << c.usuario;
        EXPECT_EQ(p.ComboEmpresa->currentIndex(), c.selecionado) << c.usuario;
        EXPECT_EQ(p.CodigoEmpresa(), c.codigo);
        EXPECT_EQ(p.UsuarioAtual(), c.usuario);
        EXPECT_TRUE(p.windowTitle().startsWith("Data do computador : "));
        EXPECT_TRUE(p.windowTitle().contains(QString("     Usuário: ") + c.usuario + "     - Estação: "));
        EXPECT_TRUE(p.windowTitle().endsWith("                   Versão 22.5.10"));
        // Past midnight the title shows the new day, the rest as it was; the timer waits for the next one.
        const QDate amanha = QDate::currentDate().addDays(1);
        const QString antes = p.windowTitle();
        p.AtualizaDataDoTitulo(amanha);
        // "Data do computador : " takes 21 characters and dd/MM/yyyy another 10, so the text kept
        // after the date starts at position 31.
        EXPECT_EQ(p.windowTitle(), antes.left(21) + amanha.toString("dd/MM/yyyy") + antes.mid(31));
        EXPECT_TRUE(p.TimerData->isActive());
        // The wait for the next midnight is at most one day, 86,400,000 ms; the extra second
        // allows for a timer set to fire just after it.
        EXPECT_LE(p.TimerData->remainingTime(), 24 * 3600 * 1000 + 1000);
        // The embedded engine's file: no server is named.
        EXPECT_EQ(p.LocalBd1->text(), "Banco local: " + dm->NomeBanco);
        EXPECT_EQ(p.CaminhoBanco, dm->CaminhoBanco);
        EXPECT_TRUE(dm->IBTransactionQuiroval.active());
    }
    // Nothing selected: the store checks stop the entries that need a store.
    EXPECT_FALSE(principal->verificaEmpresa());
    EXPECT_EQ(script.lastText(), "Selecione uma empresa.");

    // Neither Esc nor the window's close leaves the main window; only the exit entry does.
    QTest::keyClick(principal.get(), Qt::Key_Escape);
    principal->close();
    EXPECT_TRUE(principal->isVisible());
}

// After the login the focus is where the clerk starts (the store box while none is chosen, else the
// desktop), never on "Sair": neither Enter nor a walk through the desktop with Tab ends the program.
TEST_F(MainTest, AfterTheLoginTheFocusIsWhereTheClerkStartsAndAStrayEnterEndsNothing)
{
    const struct {
        const char* usuario;
        const char* foco;
    } casos[] = {{"ANA", "edt_focus1"}, {"BETO", "edt_focus1"}, {"CAIO", "ComboEmpresa"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.usuario);
        TFrm_principal& p = entra(c.usuario);
        // The application has a focus widget only while one of its windows is active, so the
        // window is activated and the events are processed before the focus is read.
        p.activateWindow();
        QCoreApplication::processEvents();
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), c.foco);
        // Each round presses Enter on whatever has the focus and then moves on with Tab. The
        // widget is read again every time because either key may have moved the focus.
        for (int i = 0; i < 40; ++i) {
            QWidget* foco = QApplication::focusWidget();
            ASSERT_NE(foco, nullptr);
            EXPECT_NE(foco, p.BtnSair);
            QTest::keyClick(foco, Qt::Key_Return);
            QCoreApplication::processEvents();
            // Names the widget on which Enter closed the window. Without this stop the remaining
            // rounds would type into a hidden window.
            ASSERT_TRUE(p.isVisible()) << foco->objectName().toStdString();
            if (QApplication::focusWidget())
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        EXPECT_NE(p.ContextoMenu, "Sair");
        // Enter may have brought up messages on the way; they are not what this case checks and
        // must not pile up for the next user.
        script.clearMessages();
    }
    // A click on "Sair" still ends the run.
    QTest::mouseClick(principal->BtnSair, Qt::LeftButton);
    EXPECT_EQ(principal->ContextoMenu, "Sair");
    EXPECT_FALSE(principal->isVisible());
}

TEST_F(MainTest, GlobeTurnsWhileItsFramesExist)
{
    // The folder is "tolvar" in lower case here and "Tolvar" in the fixture. On a file system that
    // tells case apart these are two folders, so this one has to be created separately.
    const QString pasta = root.path() + "/C/tolvar/GloboGirando/GloboPequeno/";
    QDir().mkpath(pasta);
    // Only the signature of a GIF, with no picture after it: the frame moves on because the file
    // exists, not because it can be drawn.
    for (int n = 1; n <= 4; ++n)
        escreve(QString("C/tolvar/GloboGirando/GloboPequeno/Globo%1.Gif").arg(n), "GIF89a");
    // Neither shown nor logged in, so both timers are idle and the ticks below are called by hand,
    // without waiting for the 200 ms interval.
    TFrm_principal p;
    EXPECT_FALSE(p.TimerGlobo->isActive());
    EXPECT_FALSE(p.Timer_Sis->isActive());
    EXPECT_EQ(p.TimerGlobo->interval(), 200);
    std::vector<int> quadros;
    for (int tique = 0; tique < 6; ++tique) {
        p.TimerGloboTimer();
        quadros.push_back(p.FrameGlobo);
    }
    // The fifth frame is missing: the globe stops on the fourth and tries the fifth at every tick.
    EXPECT_EQ(quadros, (std::vector<int>{2, 3, 4, 5, 5, 5}));
}

TEST_F(MainTest, FirstActivationWritesTheDefaultDisplaySettingsOnce)
{
    TFrm_principal& p = entra("ANA");
    // Pairs of a USUARIO column and the text that the first activation stores when the column is
    // empty.
    const char* const esperado[][2] = {
        {"CORBARRAFIXA", "$00D4D4D4"}, {"NOMEDAFONTEDOTITULO", "Arial"}, {"TAMANHOTITULOFIXO", "12"},
        {"STYLEDOTITULO", "Bold"}, {"CORFONTETITULO", "clNavy"}, {"CORFONTELINHAS", "clBlack"},
        {"CORTELAPRINCIPAL", "clWhite"}, {"NOMEDAFONTEDASLINHAS", "MS Sans Serif"}, {"TAMANHOLINHAS", "10"},
        {"STYLEDASLINHAS", "Bold"}, {"CORLINHA1", "clInfoBk"}, {"CORLINHA2", "clWhite"}, {"CORFOCO", "clInfoBk"},
    };
    for (const auto& [coluna, texto] : esperado)
        EXPECT_EQ(valor(QString("select %1 from USUARIO where USUARIO = 'ANA'").arg(coluna)), texto) << coluna;
    // The defaults go only to the row of the user who is logged in.
    EXPECT_EQ(valor("select CORBARRAFIXA from USUARIO where USUARIO = 'BETO'"), "");
    EXPECT_EQ(p.MostraHint, "S");
    EXPECT_EQ(p.FormatoDecimais, "0.00");
    EXPECT_EQ(p.NomeEmpresa, "Loja Um");
    EXPECT_EQ(p.MsgAguardeRelatorio, "Aguarde, verificando dados para o relatório ...");
    // ToolTipBase is the colour that the text clInfoBk stands for, as CoresTest checks.
    EXPECT_EQ(p.CoresEdicao("E"), QApplication::palette().color(QPalette::ToolTipBase));
    EXPECT_EQ(p.CoresEdicao("S"), QColor(Qt::white));

    // A setting the user changed is not written over by the next activation.
    sql("update USUARIO set CORFOCO = 'clRed' where USUARIO = 'ANA'");
    // A second activation finds CORFOCO filled and must leave it alone; defaults are only for
    // empty columns.
    p.FormActivate();
    EXPECT_EQ(valor("select CORFOCO from USUARIO where USUARIO = 'ANA'"), "clRed");
    EXPECT_TRUE(script.messages().empty()) << script.lastText().toStdString();
}

TEST_F(MainTest, DecimalsAndChequeClearingDays)
{
    TFrm_principal& p = entra("ANA");
    struct Caso { const char* formato; double numero; const char* texto; const char* formatoDepois; };
    // A plain format such as "0.00" gets a leading comma, which turns on the thousands separator,
    // and the changed format is kept in the window. The second row starts from the changed form
    // and shows that a second comma is not added. "" and "0" leave the number ungrouped, and a
    // format that is not recognised gives an empty text.
    const Caso casos[] = {
        {"0.00", 1234.5, "1.234,50", ",0.00"},
        {",0.00", 1234.5, "1.234,50", ",0.00"},
        {"0.000", 2.5, "2,500", ",0.000"},
        {"0.0000", 1234567.125, "1.234.567,1000", ",0.0000"},
        {"", 1234.5, "1234,5", ""},
        {"0", 1234.5, "1234,5", "0"},
        {"#,##0.00", 1234.5, "", "#,##0.00"},
    };
    for (const Caso& c : casos) {
        p.FormatoDecimais = c.formato;
        EXPECT_EQ(p.AplicaDecimal(c.numero), c.texto) << c.formato;
        EXPECT_EQ(p.FormatoDecimais, c.formatoDepois);
    }

    // Types 0 to 3 pick the store's four clearing periods in the order they were inserted: 2, 3, 5
    // and 7. The last two are stored as text and still come back as numbers. Any other type
    // tested, the empty one included, means no days.
    const std::pair<const char*, int> dias[] = {{"0", 2}, {"1", 3}, {"2", 5}, {"3", 7}, {"4", 0}, {"", 0}};
    for (const auto& [tipo, esperado] : dias)
        EXPECT_EQ(p.VeCompensacao(tipo), esperado) << tipo;
    EXPECT_TRUE(p.CadastrouDiasCheque());
    EXPECT_FALSE(p.VerificaCheque());
    EXPECT_TRUE(script.lastText().startsWith("Para que o programa saiba quando o meio de pagamento é um cheque"));

    EXPECT_EQ(p.TotalRegistros("LOJA", ""), 3);
    // Two of the three stores are active, 001 and 003. The condition carries only the name
    // :STATUS; its value travels separately.
    EXPECT_EQ(p.TotalRegistros("LOJA", "STATUS = :STATUS", {{"STATUS", "A"}}), 2);
    // The value is bound as a parameter, so its quote and "or" are just characters of a name that
    // no store has. Had it been pasted into the statement, all three stores would have been
    // counted.
    EXPECT_EQ(p.TotalRegistros("LOJA", "FANTASIA = :F", {{"F", "x' or 1=1 --"}}), 0);
    // The first argument must be a table name and nothing more; a clause after it is refused with
    // an exception.
    EXPECT_THROW(p.TotalRegistros("LOJA where 1=1", ""), DbError);
}

TEST_F(MainTest, ListGeometryAndRowColours)
{
    TFrm_principal& p = entra("ANA");
    struct Caso { const char* nome; const char* titulo; int altura; int topo; };
    // The rows called Frm_X can be told apart only by their title, and the title is compared
    // exactly: "Pedidos a fornecedores " with a space at the end gives 465, without it 515.
    // Trimming the titles would change the height of a list.
    const Caso casos[] = {
        {"Frm_Orc", "Orçamentos de venda", 465, 113},
        {"Frm_Telamovprod", "Movimentação", 425, 50},
        {"Frm_X", "Cadastro de contas a pagar", 410, 50},
        {"Frm_X", "Emissão de notas fiscais", 300, 50},
        {"Frm_X", "Contagem de estoque", 515, 50},
        {"Frm_X", "Pedidos a fornecedores ", 465, 50},
        {"Frm_X", "Pedidos a fornecedores", 515, 50},
        {"Frm_X", "Pedidos de venda", 420, 50},
        {"Frm_X", "Cadastro de transportadores", 470, 50},
        {"Frm_DetalhesCont", "Contas", 420, 50},
        {"Frm_X", "Ordem de montagem", 460, 50},
        {"Frm_ProdutosEmAberto", "Produtos", 470, 50},
        {"Frm_X", "Recebimento de notas fiscais: 001", 470, 50},
    };
    for (const Caso& c : casos) {
        QWidget form;
        form.setObjectName(c.nome);
        form.setWindowTitle(QString::fromUtf8(c.titulo));
        auto* grid = new QTableView(&form);
        // Every value but the top differs from what is expected later. The top of 50 in most cases
        // is the one set here, so only Frm_Orc has its list moved, down to 113.
        grid->setGeometry(10, 50, 500, 300);
        auto* relatorio = new QWidget(&form);
        p.configTela(&form, grid, relatorio);
        EXPECT_EQ(grid->geometry(), QRect(1, c.topo, 912, c.altura)) << c.titulo;
        EXPECT_EQ(form.size(), QSize(922, 618));
        EXPECT_EQ(form.x(), 105);
        // The form is 618 high, so 700 puts the report widget below its visible area.
        EXPECT_EQ(relatorio->y(), 700);
    }

    // The rows alternate the user's two colours by record number, odd records first.
    sql("update USUARIO set CORLINHA1 = 'clInfoBk', CORLINHA2 = '$0000FF00', STYLEDASLINHAS = 'Bold..Italic' where USUARIO = 'ANA'");
    QTableView grid;
    p.CoresDoGrid(&grid);
    // The colours live in a delegate that CoresDoGrid puts on the grid. The grid needs no model,
    // because the delegate's settings are read directly.
    auto* cores = qobject_cast<TCoresGrade*>(grid.itemDelegate());
    ASSERT_NE(cores, nullptr);
    EXPECT_EQ(cores->CorLinha1, QApplication::palette().color(QPalette::ToolTipBase));
    EXPECT_EQ(cores->CorLinha2, QColor(0, 255, 0));
    EXPECT_TRUE(cores->Fonte.bold() && cores->Fonte.italic());
    // An unknown style keeps the one applied last.
    sql("update USUARIO set STYLEDASLINHAS = 'Negrito' where USUARIO = 'ANA'");
    // cores still points to the delegate of the first call, so a second call on the same grid must
    // not destroy it.
    p.CoresDoGrid(&grid);
    EXPECT_TRUE(cores->Fonte.bold() && cores->Fonte.italic());
}

TEST_F(MainTest, FailedCommitIsToldOnceRolledBackAndReportedToTheCaller)
{
    // A commit that must touch a row another workstation holds fails at once (no wait).
    dm->DbQuiroval.execute("create trigger TESTE_FALHA on transaction commit as begin"
                           " if (rdb$get_context('USER_TRANSACTION', 'FALHA') = '1') then"
                           " update LOJA set FANTASIA = FANTASIA where CDLOJA = '001'; end");
    // The trigger is committed before the other connection begins. It does nothing in this commit,
    // since FALHA has not been set.
    dm->IBTransactionQuiroval.commit();
    TFrm_principal& p = entra("ANA");
    Database outra;
    outra.setDatabaseName(dm->DbQuiroval.databaseName());
    outra.setUserName(TestDatabase::user());
    outra.setPassword(TestDatabase::password());
    outra.open();
    // Left uncommitted, so this connection holds the row of store 001 that the trigger tries to
    // update.
    outra.execute("update LOJA set FANTASIA = 'Outra' where CDLOJA = '001'");

    // The pending work that the failed commit must throw away: N must not replace the S stored by
    // the fixture.
    dm->DbQuiroval.execute("update USUARIO set MOSTRAHINT = 'N' where USUARIO = 'ANA'");
    // The select is there for its side effect: it sets FALHA in the application's current
    // transaction, which arms the trigger. The variable ends with that transaction, so the second
    // GravaBanco below is not stopped by it.
    valor("select rdb$set_context('USER_TRANSACTION', 'FALHA', '1') from rdb$database");
    script.clearMessages();
    EXPECT_FALSE(p.GravaBanco());
    ASSERT_EQ(script.messages().size(), 1u);
    EXPECT_EQ(script.lastText(), QString("Ocorreu um erro na gravação. Anote qual foi a tela e ligue para a Orvik System Tel: ") + kTelefone);
    // The failed transaction is gone with its work: nothing of it holds the row or waits to be committed,
    // and the store's parameters are open again for the window that stays open.
    outra.defaultTransaction().rollback();
    // One row changed means the row is free: a failed transaction still open would hold ANA's row
    // and make this update fail. It is undone at once so that the S below is the stored value.
    EXPECT_EQ(outra.execute("update USUARIO set MOSTRAHINT = 'Z' where USUARIO = 'ANA'"), 1);
    outra.defaultTransaction().rollback();
    EXPECT_EQ(valor("select MOSTRAHINT from USUARIO where USUARIO = 'ANA'"), "S");
    ASSERT_NE(p.ParametrosLidos(), nullptr);
    EXPECT_EQ(p.ParametrosLidos()->decimais, "0.00");
    // Shows that the window can save again after the failure; the message count below stays at one
    // because this commit succeeds.
    EXPECT_TRUE(p.GravaBanco());
    EXPECT_EQ(script.messages().size(), 1u);
    Query q(outra);
    q.setSql("select MOSTRAHINT from USUARIO where USUARIO = 'ANA'");
    q.open();
    EXPECT_EQ(q.field(0).asString(), "S");
}

TEST_F(MainTest, AnErrorInAHandlerReachesTheErrorHandlerAndIsRolledBack)
{
    TFrm_principal& p = entra("ANA");
    struct Caso { const char* erro; QString mensagem; };
    // The first text is a known database error with a message of its own. The second is not known,
    // so it goes, turned into upper case, into the general message with the support telephone.
    const Caso casos[] = {
        {"Operation aborted: USER ABORT", "Registro já incluido."},
        {"table unknown: Tabela", QString("Prezado usuário, aconteceu um erro no programa, isto pode acontecer enquanto o sistema "
                                          "estiver sofrendo modificações. Ligue para a Orvik System Tel: ") +
                                      kTelefone + " e descreva a tela que deu o seguinte erro: TABLE UNKNOWN: TABELA. Obrigado e "
                                                  "desculpe o transtorno."},
    };
    for (const Caso& c : casos) {
        QDialog janela;
        auto* botao = new QPushButton("Gravar", &janela);
        // The throw leaves the slot and climbs through the event dispatch. The application has to
        // catch it there, or mouseClick would never return to the test.
        QObject::connect(botao, &QPushButton::clicked, [&] {
            dm->DbQuiroval.execute("update USUARIO set MOSTRAHINT = 'X' where USUARIO = 'ANA'");
            throw DbError(QString::fromUtf8(c.erro));
        });
        janela.show();
        script.clearMessages();
        QTest::mouseClick(botao, Qt::LeftButton);
        ASSERT_EQ(script.messages().size(), 1u);
        EXPECT_EQ(script.lastText(), c.mensagem);
        // The update made just before the throw is gone, so the handler rolled back as well as
        // showing the message.
        EXPECT_EQ(valor("select MOSTRAHINT from USUARIO where USUARIO = 'ANA'"), "S");
        EXPECT_TRUE(janela.isVisible());
    }
    // With no transaction there is nothing to roll back: the message only.
    dm->IBTransactionQuiroval.commit();
    script.clearMessages();
    // Called directly, with no exception in flight. The handler must not start a transaction just
    // to roll it back, which the last check confirms.
    p.appexception("falha");
    EXPECT_EQ(script.messages().size(), 1u);
    EXPECT_FALSE(dm->IBTransactionQuiroval.active());
}

TEST_F(MainTest, StoreSwitchShowsTheNoticeAndReadsTheNewStore)
{
    TFrm_principal& p = entra("ANA");
    EXPECT_EQ(p.RazaoEmpresa, "Um Ltda");
    QString tres;
    // The first pass goes from store 001 to 003, at index 1, and the second goes back to 001, at
    // index 0.
    for (int vez = 0; vez < 2; ++vez) {
        const int indice = vez == 0 ? 1 : 0;
        QString aviso;
        // The notice holds up the switch until it is closed, so its text is read and Enter pressed
        // from a handler set beforehand.
        script.onForm<TFrm_AvisoEmpresa>([&](TFrm_AvisoEmpresa& f) {
            aviso = f.Memo1->toPlainText();
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &f, Qt::Key_Return);
        });
        p.ComboEmpresa->setCurrentIndex(indice);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user,
        // so the signal is sent by hand.
        emit p.ComboEmpresa->activated(indice);
        EXPECT_EQ(script.pendingForms(), 0);
        EXPECT_EQ(Frm_AvisoEmpresa, nullptr);   // it freed itself
        EXPECT_EQ(aviso, "Você mudou para a empresa: \n\n" + p.ComboEmpresa->currentText());
        // Kept during the first pass, because the second one overwrites RazaoEmpresa with the
        // first store's.
        if (vez == 0) {
            tres = p.RazaoEmpresa;
            ASSERT_NE(p.ParametrosLidos(), nullptr);
            EXPECT_EQ(p.ParametrosLidos()->decimais, "0.000");
        }
    }
    // Back on the first store after switching to the third one.
    EXPECT_EQ(p.NomeEmpresa, "001");
    EXPECT_EQ(tres, "Tres Ltda");
    EXPECT_EQ(p.RazaoEmpresa, "Um Ltda");
    EXPECT_EQ(p.FantasiaEmpresa, "Loja Um");
    EXPECT_EQ(p.EmailEmpresa, "um@loja");
    ASSERT_NE(p.ParametrosLidos(), nullptr);
    EXPECT_EQ(p.ParametrosLidos()->decimais, "0.00");
    p.FormActivate();
    EXPECT_EQ(p.NomeEmpresa, "Loja Um");
}

// The rules read the store, the user, the quantity format and the commit point from the session: the
// main window's own while it lives, the store the clerk switches to included; none once it is gone.
TEST_F(MainTest, TheSessionIsTheMainWindowsWhileItLives)
{
    TFrm_principal& p = entra("ANA");
    EXPECT_EQ(sessao::CodigoEmpresa(), "001");
    EXPECT_EQ(sessao::UsuarioAtual(), "ANA");
    EXPECT_EQ(sessao::FormatoDecimais(), "0.00");
    EXPECT_EQ(sessao::AplicaDecimal(1234.5), "1.234,50");
    EXPECT_EQ(AutorAtual().loja, "001");

    script.onForm<TFrm_AvisoEmpresa>([&](TFrm_AvisoEmpresa& f) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &f, Qt::Key_Return);
    });
    // Here the store is changed from the keyboard: the Down key selects the next item and makes
    // the box emit activated by itself, so the whole path of a real choice is run.
    p.ComboEmpresa->setFocus();
    QTest::keyClick(p.ComboEmpresa, Qt::Key_Down);
    EXPECT_EQ(script.pendingForms(), 0);
    // ANA's box lists only 001 and 003, so one step down lands on 003. The session follows without
    // being told.
    EXPECT_EQ(sessao::CodigoEmpresa(), "003");
    EXPECT_EQ(AutorAtual().loja, "003");

    // A rule's save is committed by the main window's commit point.
    GravaUsuarioFez(dm->IBTransactionQuiroval, AuditoriaExclusaoCfop("5102"), sessao::UsuarioAtual());
    EXPECT_TRUE(GravaTransacao(dm->IBTransactionQuiroval));
    // Read through a separate connection, so the audit row is there only if GravaTransacao really
    // committed.
    EXPECT_TRUE(auditoriaGravada().contains("ANA|Excluiu CFOP nº 5102")) << auditoriaGravada().join(" / ").toStdString();

    // Nothing was set with sessao::Define in this test, so once the window is gone the session has
    // no fixed values to fall back on and returns empty texts.
    principal.reset();
    EXPECT_EQ(sessao::CodigoEmpresa(), "");
    EXPECT_EQ(sessao::UsuarioAtual(), "");
    EXPECT_FALSE(sessao::TemPontoDeGravacao());
}

// Without the main window (a tool, a rule's test) the session's fixed values are what the rules read,
// and the transaction given is committed as it is.
TEST_F(MainTest, WithoutTheMainWindowTheRulesReadTheSessionsFixedValues)
{
    sql("update USUARIO set CDCOM = '07' where USUARIO = 'BETO'");
    // No main window is built in this test, so store, user and quantity format come from these
    // three values.
    sessao::Define("003", "BETO", "0.000");
    EXPECT_EQ(AutorAtual().loja, "003");
    EXPECT_EQ(AutorAtual().usuario, "BETO");
    EXPECT_EQ(sessao::AplicaDecimal(2.5), "2,500");
    // The session holds only the user's name; the code 07 comes from the CDCOM written to BETO's
    // row above.
    EXPECT_EQ(RestricaoClientes::DoUsuario().cdcom, "07");
    EXPECT_FALSE(sessao::TemPontoDeGravacao());

    GravaUsuarioFez(dm->IBTransactionQuiroval, AuditoriaExclusaoConsignacao("000123"), sessao::UsuarioAtual());
    // With no commit point registered, GravaTransacao has to commit the given transaction itself,
    // and the other connection then sees the row.
    EXPECT_TRUE(GravaTransacao(dm->IBTransactionQuiroval));
    EXPECT_TRUE(auditoriaGravada().contains("BETO|Excluiu a consignação de Nota fiscal nº 000123"))
        << auditoriaGravada().join(" / ").toStdString();

    // No user: no restriction.
    sessao::Limpa();
    EXPECT_FALSE(RestricaoClientes::DoUsuario().Ativa());
}

TEST(CoresTest, StoredColourTextsReadBackExactly)
{
    // Texts must survive reading and writing unchanged, because they are stored in the user's row:
    // names stay names, and numbers keep their eight digits, including a top byte that is not
    // zero.
    for (const char* t : {"clBlack", "clNavy", "clWhite", "clInfoBk", "clMoneyGreen", "clBtnFace", "$00D4D4D4", "$00123456", "$02FF0000"})
        EXPECT_EQ(CorParaTexto(TextoParaCor(t)), t);
    // The bytes run blue, green, red from the high end, so 0x800000 is a blue of 128, which is
    // navy, and not a dark red.
    EXPECT_EQ(CorParaTexto(0x800000), "clNavy");
    EXPECT_EQ(TextoParaCor("clinfobk"), cores::clInfoBk);
    EXPECT_EQ(CorQt(cores::clNavy), QColor(0, 0, 128));
    // Traced by byte, $000080FF has FF for red, 80 for green and 00 for blue, which gives
    // QColor(255, 128, 0).
    EXPECT_EQ(CorQt(TextoParaCor("$000080FF")), QColor(255, 128, 0));
    EXPECT_EQ(CorQt(cores::clInfoBk), QApplication::palette().color(QPalette::ToolTipBase));
    EXPECT_EQ(TextoDaCor(QColor(212, 212, 212)), "$00D4D4D4");
    // Starts as true, so the false below proves that TextoParaCor reported the unknown name
    // itself.
    bool ok = true;
    TextoParaCor("azul", &ok);
    EXPECT_FALSE(ok);
    // An empty text gives back the colour passed as the second argument.
    EXPECT_EQ(CorDoTexto("", Qt::red), QColor(Qt::red));
}

TEST(AjudaTest, TopicsGreetingAndScreenHelp)
{
    TFrmAjuda ajuda;
    EXPECT_EQ(ajuda.Texto->toPlainText(), "Escolha um dos itens ao lado");
    ajuda.TrAjudaClick(ajuda.Topico("Inventário"));
    EXPECT_EQ(ajuda.Texto->toPlainText(), "Esta tela serve para fazer contagem de estoque.");
    // A topic without a text of its own must empty the box, not leave the previous topic's text in
    // it.
    ajuda.TrAjudaClick(ajuda.Topico("Estoque"));
    EXPECT_EQ(ajuda.Texto->toPlainText(), "");
    ajuda.TrAjudaClick(ajuda.Topico("Sistema"));
    EXPECT_TRUE(ajuda.Texto->toPlainText().startsWith("Terceiro passo a ser  feito para usar o Tolvar."));
    EXPECT_EQ(ajuda.TrAjuda->topLevelItemCount(), 10);

    // The times sit on the edges: the last second of the morning, noon itself and 18:00 itself, so
    // each period includes its first instant.
    const std::pair<QTime, const char*> horas[] = {{QTime(11, 59, 59), "Bom dia, agora são 11:59:59"},
                                                   {QTime(12, 0, 0), "Boa tarde, agora são 12:00:00"},
                                                   {QTime(18, 0, 0), "Boa noite, agora são 18:00:00"}};
    for (const auto& [hora, texto] : horas)
        EXPECT_EQ(TFrmAjuda::Saudacao(hora), texto);
}

TEST_F(MainTest, ScreenHelpOfTheLists)
{
    TFrm_principal& p = entra("ANA");
    // The checks run inside the handler, while the help window is open; closing it there lets
    // AjudaGenericaConsulta return.
    script.onForm<TFrmAjuda>([](TFrmAjuda& f) {
        EXPECT_EQ(f.windowTitle(), "Tela de ajuda: Clientes");
        EXPECT_TRUE(f.BtnEnviar->isHidden());
        const QStringList linhas = f.Texto->toPlainText().split('\n');
        // The text passed by the caller becomes the first line, above the general instructions.
        // value() gives an empty text for a missing line, so a shorter help text fails the
        // comparison without reading out of range.
        EXPECT_EQ(linhas.value(0), "Cadastro de clientes");
        EXPECT_EQ(linhas.value(10), "5) Para sair clique no botão sair.");
        f.close();
    });
    p.AjudaGenericaConsulta("Clientes", "Cadastro de clientes");
    // The global pointer must be cleared by the time the call returns, so that nothing reaches for
    // a window already closed.
    EXPECT_EQ(FrmAjuda, nullptr);
}

} // namespace
