// The column search window and the lookup window, on the data module's real queries.
#include "core/DTMQUIROVAL.h"
#include "core/MAIN.h"
#include "core/PesqGeral.h"
#include "core/UnitTelaCampo.h"
#include "core/UntAjuda.h"
#include "db/DataSetModel.h"
#include "platform/Caminhos.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/UiScript.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QGroupBox>

#include <gtest/gtest.h>

namespace {

// The program's frame around the windows: the data module on a fresh database and the main
// window, the current folder in a temporary place (the windows write their SQL copies there).
struct Ambiente {
    // Members are destroyed in reverse order, so raiz, declared first, goes last, after the
    // database and the script. pastaAnterior is filled before the constructor's body runs, so it
    // still holds the folder the test program started in.
    QTemporaryDir raiz;
    QString pastaAnterior = QDir::currentPath();
    UiScript script;
    TestDatabase tdb;
    std::unique_ptr<TDmQuiroval> dm;
    std::unique_ptr<TFrm_principal> principal;

    Ambiente()
    {
        caminhos::defineRaiz(raiz.path());   // no settings file; the module waits for the test database
        QDir::setCurrent(raiz.path());
        dm = std::make_unique<TDmQuiroval>(TDmQuiroval::SemConexao{});
        tdb.pointAt(dm->DbQuiroval);
        dm->DbQuiroval.open();
        principal = std::make_unique<TFrm_principal>();
        // Drops whatever messages start-up produced, so a test that expects no messages counts
        // only its own.
        script.clearMessages();
    }
    ~Ambiente()
    {
        // The main window goes before the data module it was built on, and both go before tdb, a
        // member that outlives this body. The current folder is restored here too, because raiz
        // removes its directory right after and the process must not still be standing in it.
        principal.reset();
        dm.reset();
        QDir::setCurrent(pastaAnterior);
        caminhos::defineRaiz(QString());
    }
    // Reads the literal as UTF-8, so accented names such as 'SÃO JOSÉ' reach the database as
    // written.
    void exec(const char* sql) { dm->DbQuiroval.execute(QString::fromUtf8(sql)); }
    QString arquivo(const QString& nome) const
    {
        QFile f(raiz.filePath(nome));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

// Gives the column's values in the query's own order, so comparing with a list checks the sorting
// as well as the rows. It moves the cursor: the query is left at its end, not on the row it had
// before.
QStringList coluna(Query& q, const char* campo)
{
    QStringList out;
    for (q.first(); !q.eof(); q.next())
        out << q.fieldByName(QString::fromLatin1(campo)).asString();
    return out;
}

// ------------------------------------------------------------------ column search

struct Log {
    // The environment must come before q, which is built on its open database and has to be
    // destroyed before it. The main window keeps the address of q, so a Log must stay where it was
    // created.
    Ambiente a;
    Query q{a.dm->DbQuiroval};
    Log()
    {
        // The dates sit around the edges of one day: 10 May at exactly 00:00:00 and at 14:35:10
        // belong to it, while 9 May at 23:59:59 and 11 May at 09:00 do not. The texts share
        // beginnings (ABC, ABERTURA) and a word (CAIXA) so that the two kinds of search give
        // different rows.
        a.exec("insert into USUARIOFEZ (DATA, OBS, TELA, USUARIO) values ('2012-05-10 00:00:00', 'ABERTURA DE CAIXA', 'Caixa', 'ANA')");
        a.exec("insert into USUARIOFEZ (DATA, OBS, TELA, USUARIO) values ('2012-05-10 14:35:10', 'EXCLUSAO DO BAIRRO CENTRO', 'Bairros', 'ANA')");
        a.exec("insert into USUARIOFEZ (DATA, OBS, TELA, USUARIO) values ('2012-05-11 09:00:00', 'CAIXA D''AGUA', 'Bairros', 'JOAO')");
        a.exec("insert into USUARIOFEZ (DATA, OBS, TELA, USUARIO) values ('2012-05-09 23:59:59', 'ABC 100% OK', 'Bairros', 'ANA')");
        q.setSql("select * from USUARIOFEZ order by OBS");
        q.open();
        TFrm_principal& p = *a.principal;
        p.QueryPesquisa = &q;
        p.TabelaPesquisa = "USUARIOFEZ";
        p.CamposPesquisa.clear();
        p.CondicaoPesquisa.clear();
    }
    // A search window on the column, as a title click leaves it.
    QPointer<TFrm_PesqGeral> janela(const QString& campo, int opcao = 0)
    {
        // The order clause names the searched column, so the rows found come back sorted by it.
        // opcao 0 searches beginnings and 1 searches anywhere in the text.
        a.principal->OrdemPesquisa = " Order by " + campo;
        auto* w = new TFrm_PesqGeral;
        Frm_PesqGeral = w;
        w->Lbl1_Pesquisa->setText(campo);
        w->DefineRgPesquisa(opcao);
        w->show();
        // Returned as a QPointer because the window frees itself on closing; the pointer then
        // turns null, which is how the tests tell a closed window from one still open.
        return w;
    }
};

TEST(PesqGeralTest, FindsBeginningsContentsAndDaysLiterally)
{
    Log log;
    struct Case { const char* campo; int opcao; const char* condicao; const char* digitado; QStringList obs; };
    // "abe" is typed in small letters and still finds ABERTURA, while its third letter leaves ABC
    // out. "%" taken as a wildcard would bring all four rows instead of one. An empty text
    // restricts nothing. With the USUARIO condition, CAIXA D'AGUA also contains the word but
    // belongs to JOAO, so only ANA's row remains.
    const Case cases[] = {
        {"OBS", 0, "", "abe", {"ABERTURA DE CAIXA"}},
        {"OBS", 1, "", "caixa", {"ABERTURA DE CAIXA", "CAIXA D'AGUA"}},
        {"OBS", 0, "", "CAIXA D'A", {"CAIXA D'AGUA"}},           // the quote is a character like any other
        {"OBS", 1, "", "%", {"ABC 100% OK"}},                     // and so is a wildcard
        {"OBS", 0, "", "", {"ABC 100% OK", "ABERTURA DE CAIXA", "CAIXA D'AGUA", "EXCLUSAO DO BAIRRO CENTRO"}},
        {"OBS", 1, "where USUARIO = :USUARIO", "CAIXA", {"ABERTURA DE CAIXA"}},
        {"DATA", 0, "", "10/05/2012", {"ABERTURA DE CAIXA", "EXCLUSAO DO BAIRRO CENTRO"}},   // the whole day
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.digitado);
        // The list's own query holds its condition; the condition's value travels on the query.
        log.a.principal->CondicaoPesquisa = QString::fromUtf8(c.condicao);
        // The query is left closed with its new statement and value. The rows read after Enter are
        // there only if the search opened it again and kept the value of USUARIO.
        log.q.close();
        log.q.setSql("select * from USUARIOFEZ " + log.a.principal->CondicaoPesquisa + " order by OBS");
        if (!log.a.principal->CondicaoPesquisa.isEmpty())
            log.q.setParam("USUARIO", "ANA");
        QPointer<TFrm_PesqGeral> w = log.janela(c.campo, c.opcao);
        QTest::keyClicks(w->Ed_pesquisa, QString::fromUtf8(c.digitado));
        QTest::keyClick(w->Ed_pesquisa, Qt::Key_Return);
        // The window may be freed by a queued event rather than inside the key press, so the queue
        // runs before the pointer is checked.
        QCoreApplication::processEvents();
        EXPECT_TRUE(w.isNull());   // Enter closes the window
        EXPECT_EQ(coluna(log.q, "OBS"), c.obs);
        // No statement text goes to a file the clerk did not ask for.
        EXPECT_FALSE(QFile::exists(log.a.raiz.filePath("sqlpesq.txt")));
        EXPECT_TRUE(log.a.script.messages().empty());
    }
    // Log started with an empty field list; after the searches it reads "*", meaning every column
    // of the table.
    EXPECT_EQ(log.a.principal->CamposPesquisa, "*");
}

TEST(PesqGeralTest, TypingSearchesOnlyLetterByLetterAndDatesAreChecked)
{
    Log log;
    const QString antes = log.q.sqlText();
    QPointer<TFrm_PesqGeral> w = log.janela("OBS");
    QTest::keyClicks(w->Ed_pesquisa, "AB");
    EXPECT_EQ(log.q.sqlText(), antes);   // typing alone waits for Enter

    // Emptied first, or the letters below would be added to the "AB" already typed.
    w->Ed_pesquisa->clear();
    // The second button switches to searching at each key, with no Enter.
    QTest::mouseClick(w->RgPesquisa2->findChildren<QRadioButton*>().at(1), Qt::LeftButton);
    // The letters add up in the field: "A", then "AB", then "ABE". The first two fit both ABC and
    // ABERTURA, and the third leaves ABERTURA alone. CAIXA D'AGUA contains an A but does not begin
    // with one, so it does not appear.
    const std::pair<const char*, QStringList> letras[] = {
        {"A", {"ABC 100% OK", "ABERTURA DE CAIXA"}},
        {"B", {"ABC 100% OK", "ABERTURA DE CAIXA"}},
        {"E", {"ABERTURA DE CAIXA"}},
    };
    for (const auto& [letra, obs] : letras) {
        QTest::keyClicks(w->Ed_pesquisa, letra);
        EXPECT_EQ(coluna(log.q, "OBS"), obs) << letra;
    }

    // The handler is set before F2 is pressed, because the help window is modal and the key press
    // returns only once something has closed it.
    log.a.script.onForm<TFrmAjuda>([](TFrmAjuda& ajuda) {
        EXPECT_EQ(ajuda.windowTitle(), "Tela de ajuda: Tela principal");
        EXPECT_TRUE(ajuda.BtnEnviar->isHidden());
        EXPECT_TRUE(ajuda.Texto->toPlainText().startsWith("Esta tela é para pesquisar na grade pelo campo escolhido.\n"));
        ajuda.reject();
    });
    QTest::keyClick(w->Ed_pesquisa, Qt::Key_F2);
    // Zero pending forms proves that the help window did open. Without this check the expectations
    // inside the handler could be skipped unnoticed.
    EXPECT_EQ(log.a.script.pendingForms(), 0);
    w->reject();

    // A date column takes digits and "/" only, and a day that does not exist searches nothing.
    const QString sqlAntes = log.q.sqlText();
    w = log.janela("DATA");
    // The "a" is dropped as it is typed, which leaves a well-formed text for a day February does
    // not have. The refusal therefore comes on Enter: the window stays open, the field is emptied
    // and the list keeps its statement.
    QTest::keyClicks(w->Ed_pesquisa, "31a/02/2012");
    EXPECT_EQ(w->Ed_pesquisa->text(), "31/02/2012");
    QTest::keyClick(w->Ed_pesquisa, Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_FALSE(w.isNull());
    EXPECT_EQ(log.a.script.lastText(), "Data inválida.");
    EXPECT_EQ(w->Ed_pesquisa->text(), "");
    EXPECT_EQ(log.q.sqlText(), sqlAntes);
    w->reject();
}

TEST(PesqGeralTest, AFailedCopyOfTheSqlDoesNotStopTheSearch)
{
    Log log;
    // A folder that already has the name makes opening a file there fail for any user, whatever
    // their rights.
    ASSERT_TRUE(QDir(log.a.raiz.path()).mkdir("sqlpesq.txt"));   // the file cannot be written
    QPointer<TFrm_PesqGeral> w = log.janela("OBS");
    QTest::keyClicks(w->Ed_pesquisa, "EXC");
    QTest::keyClick(w->Ed_pesquisa, Qt::Key_Return);
    EXPECT_EQ(coluna(log.q, "OBS"), QStringList{"EXCLUSAO DO BAIRRO CENTRO"});
    EXPECT_TRUE(log.a.script.messages().empty());
}

TEST(PesqGeralTest, NumberColumnsAreSearchedByTheirDigits)
{
    Log log;
    log.a.exec("insert into BAIRRO (CODBAI, BAIRRO) values (12, 'JARDIM')");
    log.a.exec("insert into BAIRRO (CODBAI, BAIRRO) values (312, 'CENTRO')");
    // log.q still holds a statement on USUARIOFEZ. The districts are found because the search
    // builds its statement from this table name.
    log.a.principal->TabelaPesquisa = "BAIRRO";
    // Both codes contain "12" but only 12 begins with it, so option 0 gives JARDIM and option 1
    // gives both. JARDIM comes first because the order is by code, 12 before 312, and not by name.
    for (const auto& [opcao, bairros] : {std::pair{0, QStringList{"JARDIM"}}, std::pair{1, QStringList{"JARDIM", "CENTRO"}}}) {
        QPointer<TFrm_PesqGeral> w = log.janela("CODBAI", opcao);
        QTest::keyClicks(w->Ed_pesquisa, "12");
        QTest::keyClick(w->Ed_pesquisa, Qt::Key_Return);
        EXPECT_EQ(coluna(log.q, "BAIRRO"), bairros);
    }
}

// ------------------------------------------------------------------ lookup window

struct Bairros {
    Ambiente a;
    QLineEdit edit;
    // A visible mark instead of an empty label, so a label the lookup never touched can be told
    // from one it cleared.
    QLabel label{"(nenhum)"};
    Bairros()
    {
        a.exec("insert into BAIRRO (CODBAI, BAIRRO) values (1, 'JARDIM')");
        a.exec("insert into BAIRRO (CODBAI, BAIRRO) values (2, 'CENTRO')");
    }
    // The two targets outlive each lookup, so they are reset between cases. In the double-click
    // test two cases in a row expect key "2", and a value left over from the first would let the
    // second pass without writing anything.
    void limpa()
    {
        edit.clear();
        label.setText("(nenhum)");
    }
    // A districts lookup as its callers set it up.
    TFrm_TelaCampo* abre(const QString& campoDescricao = "BAIRRO")
    {
        // Not deleted by the caller: the window frees itself when it closes, so the returned
        // pointer must not be used after ui::modal returns.
        auto* t = new TFrm_TelaCampo;
        Frm_TelaCampo = t;
        TFrm_principal& p = *a.principal;
        p.TabelaPesquisa = "Bairro";
        p.CondicaoPesquisa.clear();
        p.OrdemPesquisa.clear();
        p.CamposPesquisa.clear();
        t->setWindowTitle("Bairros");
        t->DefineGeometria();
        // This is the data module's shared query, not one of the lookup's own, so it may still be
        // open with another statement. It is closed before the new text is set.
        Query* q = a.dm->Qr_Bairro;
        q->close();
        t->DefineQuery(q);
        q->setSql("select * from Bairro ");
        t->LimpaColunas();
        t->AdicionaColuna("CODBAI", "Código", 60);
        t->AdicionaColuna("BAIRRO", "Nome", 818);
        // The chosen row's CampoChave value goes to EditDestino and its CampoDescricao value to
        // LabelDestino.
        t->CampoChave = "CODBAI";
        t->CampoDescricao = campoDescricao;
        t->LabelDestino = &label;
        t->EditDestino = &edit;
        q->open();
        // Sorting by name puts CENTRO (key 2) in row 0 and JARDIM (key 1) in row 1, the reverse of
        // their keys. The tests pick rows by these positions.
        p.OrdenaPesquisa(" order by Bairro");
        return t;
    }
};

// The point is in viewport coordinates, so the clicks must be sent to the grid's viewport and not
// to the grid itself. Column 1 is the name.
QPoint centro(QTableView* grade, int linha)
{
    return grade->visualRect(grade->model()->index(linha, 1)).center();
}

TEST(TelaCampoTest, ADoubleClickOrEnterWritesKeyAndDescription)
{
    struct Case { bool duploClique; int linha; const char* descricao; const char* chave; const char* rotulo; };
    const Case cases[] = {
        {true, 1, "BAIRRO", "1", "JARDIM"},   // sorted by name: CENTRO, JARDIM
        {false, 0, "BAIRRO", "2", "CENTRO"},
        {true, 0, "", "2", "(nenhum)"},       // no description field: the label is left alone
    };
    Bairros b;
    for (const Case& c : cases) {
        b.limpa();
        TFrm_TelaCampo* t = b.abre(c.descricao);
        EXPECT_EQ(t->DBGrid->model()->headerData(1, Qt::Horizontal).toString(), "Nome");
        EXPECT_EQ(t->DBGrid->horizontalHeader()->sectionSize(1), 818);
        // Registered before ui::modal, which does not return until the handler has made the window
        // close.
        b.a.script.onForm<TFrm_TelaCampo>([&](TFrm_TelaCampo& w) {
            if (c.duploClique) {
                QTest::mouseClick(w.DBGrid->viewport(), Qt::LeftButton, {}, centro(w.DBGrid, c.linha));
                QTest::mouseDClick(w.DBGrid->viewport(), Qt::LeftButton, {}, centro(w.DBGrid, c.linha));
            } else {
                w.DBGrid->setCurrentIndex(w.DBGrid->model()->index(c.linha, 0));
                QTest::keyClick(w.DBGrid, Qt::Key_Return);
            }
        });
        EXPECT_EQ(ui::modal(t), QDialog::Accepted);
        EXPECT_EQ(Frm_TelaCampo, nullptr);   // freed on close
        EXPECT_EQ(b.edit.text(), c.chave);
        EXPECT_EQ(b.label.text(), c.rotulo);
    }
}

// Letters typed on the list go to the first row, in the list's order, whose name begins with
// them (case and accents aside); Enter takes it.
struct LetrasDigitadas {
    const char* teclas;   // typed on the grid; '\b' is Backspace
    const char* chave;    // what Enter writes; the first row's when nothing matched
    const char* rotulo;
};

class TelaCampoLetrasTest : public ::testing::TestWithParam<LetrasDigitadas> {};

TEST_P(TelaCampoLetrasTest, TheLettersTypedFindTheRowAndEnterTakesIt)
{
    Bairros b;
    // With these rows the list reads CENTRO, JACANÃ, JARDIM, JARDIM AMÉRICA, SANTA RITA, SÃO JOSÉ.
    // Several names share a beginning, so the answer depends on which one comes first.
    b.a.exec("insert into BAIRRO (CODBAI, BAIRRO) values (3, 'JARDIM AMÉRICA')");
    b.a.exec("insert into BAIRRO (CODBAI, BAIRRO) values (4, 'SÃO JOSÉ')");
    b.a.exec("insert into BAIRRO (CODBAI, BAIRRO) values (5, 'JACANÃ')");
    b.a.exec("insert into BAIRRO (CODBAI, BAIRRO) values (6, 'SANTA RITA')");
    TFrm_TelaCampo* t = b.abre();
    t->ColunaOrdem = "BAIRRO";   // as the lookups open: sorted by the name
    b.a.script.onForm<TFrm_TelaCampo>([&](TFrm_TelaCampo& w) {
        ASSERT_EQ(QApplication::focusWidget(), w.DBGrid);
        for (const char* c = GetParam().teclas; *c; ++c) {
            if (*c == '\b')
                QTest::keyClick(w.DBGrid, Qt::Key_Backspace);
            else
                QTest::keyClicks(w.DBGrid, QString(QLatin1Char(*c)));
        }
        QTest::keyClick(w.DBGrid, Qt::Key_Return);
    });
    EXPECT_EQ(ui::modal(t), QDialog::Accepted);
    EXPECT_EQ(b.edit.text(), GetParam().chave);
    EXPECT_EQ(b.label.text(), QString::fromUtf8(GetParam().rotulo));
}

// "ja" stops at JACANÃ, which sorts before JARDIM. A letter that fits nothing leaves the row where
// it was: "jarx" stays on the JARDIM that "jar" found, and "x" alone stays on CENTRO, the first
// row. In "jarx\b\bc" the two Backspaces take off x and r, and the c makes "jac", which is JACANÃ.
INSTANTIATE_TEST_SUITE_P(
    Letras, TelaCampoLetrasTest,
    ::testing::Values(LetrasDigitadas{"jar", "1", "JARDIM"}, LetrasDigitadas{"jardim a", "3", "JARDIM AMÉRICA"},
                      LetrasDigitadas{"SAO", "4", "SÃO JOSÉ"}, LetrasDigitadas{"sa", "6", "SANTA RITA"},
                      LetrasDigitadas{"ja", "5", "JACANÃ"}, LetrasDigitadas{"jarx", "1", "JARDIM"},
                      LetrasDigitadas{"jarx\b\bc", "5", "JACANÃ"}, LetrasDigitadas{"x", "2", "CENTRO"}));

TEST(TelaCampoTest, IncluirChoosesOnlyARowTheIncludeFormSaved)
{
    enum Fim { Cancelado, SalvoComChave, SalvoNaConsulta };
    struct Case { Fim fim; const char* chave; const char* rotulo; };
    const Case cases[] = {
        {Cancelado, "", "(nenhum)"},
        {SalvoComChave, "3", "VILA NOVA"},     // the lookup finds the new row itself
        {SalvoNaConsulta, "3", "VILA NOVA"},   // the register form left its shared query on the new row
    };
    Bairros b;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fim);
        b.limpa();
        // Both saving cases insert key 3, so the row from the case before has to go first.
        b.a.exec("delete from BAIRRO where CODBAI = 3");
        TFrm_TelaCampo* t = b.abre();
        // Lives on the test's stack and must outlast the lookup, which only borrows its address.
        QDialog inclusao;
        inclusao.setWindowTitle("Inclusão de Bairros");
        inclusao.setProperty(TFrm_TelaCampo::EntradaMenu, "Bairros");
        t->FormInclusao = &inclusao;
        bool continuouAberta = false;
        b.a.script.onForm<TFrm_TelaCampo>([&](TFrm_TelaCampo& w) {
            // Puts the cursor on CENTRO, so that a cancelled inclusion that wrongly took the
            // current row would show up as "2" in the edit instead of "".
            w.DBGrid->setCurrentIndex(w.DBGrid->model()->index(0, 0));
            w.spdIncluir->click();
            // The click returns only after the include form has closed. Still visible at this
            // point means nothing was chosen, and SpeedButton1 then closes the lookup without
            // writing.
            continuouAberta = w.isVisible();
            if (continuouAberta)
                w.SpeedButton1->click();
        });
        // Plays the include form, which opens from inside the click on spdIncluir in the handler
        // above.
        b.a.script.onForm([&](QDialog& d) {
            if (c.fim == Cancelado) {
                d.reject();
                return;
            }
            b.a.exec("insert into BAIRRO (CODBAI, BAIRRO) values (3, 'VILA NOVA')");
            if (c.fim == SalvoComChave) {
                // Only the key is handed over here. The lookup's query was read before the insert,
                // so the lookup has to find the new row for itself.
                d.setProperty(TFrm_TelaCampo::ChaveIncluida, 3);
            } else {
                // The same query the lookup is showing. It has to be reopened to see the inserted
                // row before locate can stand on it.
                Query& q = *b.a.dm->Qr_Bairro;
                q.close();
                q.open();
                q.locate("CODBAI", 3);
            }
            d.accept();
        });
        ui::modal(t);
        EXPECT_EQ(b.a.script.pendingForms(), 0);
        EXPECT_EQ(continuouAberta, c.fim == Cancelado);
        EXPECT_EQ(b.edit.text(), c.chave);
        EXPECT_EQ(b.label.text(), c.rotulo);
    }
}

TEST(TelaCampoTest, IncluirRespectsTheUsersRights)
{
    // The right is the include form's, whoever set up the lookup; a form of no known entry stays closed.
    const std::optional<PosicaoMenu> bairros = PosicaoEntradaMenu("Bairros");
    // The position is dereferenced below when the denial is inserted, so the test stops here if
    // the entry is unknown.
    ASSERT_TRUE(bairros);
    struct Case { const char* descricao; bool posicaoDoChamador; const char* entradaDoForm; bool negado; bool abre; };
    const Case cases[] = {
        {"denied, the caller names the entry", true, "", true, false},
        {"denied, only the form names it", false, "Bairros", true, false},
        {"allowed, only the form names it", false, "Bairros", false, true},
        {"a form of no known entry", false, "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.descricao);
        // A fresh database for each case, or the denial inserted for the first two would also
        // refuse the third.
        Bairros b;
        b.a.dm->UsuarioLogado = "ANA";
        // A row in ACESSO takes the entry away from the user; with no row the entry is allowed.
        if (c.negado)
            b.a.exec(QStringLiteral("insert into ACESSO (USUARIO, MENU_PRINCIPAL, MENU, SUBMENU) values ('ANA', %1, %2, %3)")
                         .arg(bairros->principal).arg(bairros->menu).arg(bairros->submenu).toUtf8().constData());
        TFrm_TelaCampo* t = b.abre();
        QDialog inclusao;
        if (*c.entradaDoForm)
            inclusao.setProperty(TFrm_TelaCampo::EntradaMenu, c.entradaDoForm);
        t->FormInclusao = &inclusao;
        if (c.posicaoDoChamador)
            t->PosicaoInclusao = bairros;
        bool abriu = false;
        b.a.script.onForm<TFrm_TelaCampo>([&](TFrm_TelaCampo& w) {
            w.spdIncluir->click();
            EXPECT_TRUE(w.isVisible());
            w.reject();
        });
        // Set only where the form should open: an unused handler would stay pending and fail the
        // count below.
        if (c.abre)
            b.a.script.onForm([&](QDialog& d) {
                abriu = true;
                d.reject();
            });
        ui::modal(t);
        EXPECT_EQ(abriu, c.abre);
        EXPECT_EQ(b.a.script.pendingForms(), 0);
        if (!c.abre)
            EXPECT_TRUE(b.a.script.lastText().startsWith("Acesso negado."));
        EXPECT_EQ(b.edit.text(), "");
    }
}

TEST(TelaCampoTest, ProductsLookupPaintsStockAndSearchesQualifiedColumns)
{
    Ambiente a;
    a.exec("insert into MERCAD (CDMRC, DESCRMERC) values ('P1', 'LUVA')");
    a.exec("insert into MERCAD (CDMRC, DESCRMERC) values ('P2', 'BECKER')");
    a.exec("insert into MERCAD (CDMRC, DESCRMERC) values ('P3', 'PIPETA')");
    a.exec("insert into MERCAD (CDMRC, DESCRMERC) values ('P4', 'FUNIL')");
    a.exec("insert into MERLOJ (CDMRC, LOJA, CDSGRUP, SDATEST) values ('P1', '001', '07', 0)");
    a.exec("insert into MERLOJ (CDMRC, LOJA, CDSGRUP, SDATEST) values ('P2', '001', '07', 5)");
    a.exec("insert into MERLOJ (CDMRC, LOJA, CDSGRUP, SDATEST) values ('P3', '001', '01', 2)");
    a.exec("insert into MERLOJ (CDMRC, LOJA, CDSGRUP, SDATEST) values ('P4', '001', '01', -1)");
    TFrm_principal& p = *a.principal;
    // Both tables have a CDMRC column, so the bare name would be ambiguous in this join. That is
    // why the fields, the order and the column search all use mercad.CDMRC.
    p.TabelaPesquisa = "mercad join merloj on merloj.cdmrc = mercad.cdmrc";
    p.CamposPesquisa = "mercad.CDMRC, mercad.DESCRMERC, merloj.CDSGRUP, merloj.SDATEST";
    p.CondicaoPesquisa.clear();
    auto* t = new TFrm_TelaCampo;
    Frm_TelaCampo = t;
    t->setWindowTitle("Pesquisa em Produtos");
    t->IBQuery1->setSql("select " + p.CamposPesquisa + " from " + p.TabelaPesquisa);
    t->AdicionaColuna("CDMRC", "Código");
    t->AdicionaColuna("DESCRMERC", "Descrição", 300);
    t->CampoChave = "CDMRC";
    QLineEdit edit;
    t->EditDestino = &edit;
    p.OrdenaPesquisa(" order by mercad.CDMRC");

    a.script.onForm<TFrm_TelaCampo>([&](TFrm_TelaCampo& w) {
        // One colour for each row in code order: P1 with stock 0, P2 with 5, P3 with 2 and P4 with
        // -1. The stock is selected by the query but is not a column of the list; the colour is
        // read from the description cell.
        const QColor cores[] = {Qt::darkGreen, Qt::red, Qt::blue, Qt::black};
        for (int r = 0; r < 4; ++r)
            EXPECT_EQ(w.DBGrid->model()->data(w.DBGrid->model()->index(r, 1), Qt::ForegroundRole).value<QColor>(), cores[r])
                << r;
        QHeaderView* h = w.DBGrid->horizontalHeader();
        // Five pixels inside the first title keeps clear of its edge, where a press would resize
        // the column. The click opens the column search, whose handler below runs to its end
        // before the next line here.
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(0) + 5, h->height() / 2));
        EXPECT_EQ(p.OrdemPesquisa, "");   // forgotten after the search
        // One row is left, so the Enter that follows can only take P3.
        EXPECT_EQ(coluna(*w.IBQuery1, "CDMRC"), QStringList{"P3"});
        QTest::keyClick(w.DBGrid, Qt::Key_Return);
    });
    a.script.onForm<TFrm_PesqGeral>([&](TFrm_PesqGeral& s) {
        EXPECT_EQ(s.Lbl_Pesquisa->text(), "Código");
        EXPECT_EQ(s.Lbl1_Pesquisa->text(), "mercad.Cdmrc");
        // The order is set while the search window is open, and the list is already sorted by the
        // clicked column before anything is typed.
        EXPECT_EQ(p.OrdemPesquisa, " Order by mercad.Cdmrc");
        EXPECT_TRUE(p.QueryPesquisa->sqlText().endsWith("\n order by mercad.Cdmrc"));
        EXPECT_FALSE(QFile::exists(a.raiz.filePath("sql.txt")));
        QTest::keyClicks(s.Ed_pesquisa, "p3");
        QTest::keyClick(s.Ed_pesquisa, Qt::Key_Return);
    });
    ui::modal(t);
    EXPECT_EQ(edit.text(), "P3");
}

} // namespace
