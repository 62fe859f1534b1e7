// The login window and the manager's consent, on a real installation tree and database.
#include "core/Autorizacao.h"
#include "core/DTMQUIROVAL.h"
#include "core/MAIN.h"
#include "core/Marca.h"
#include "core/Programa.h"
#include "core/senha.h"
#include "db/Query.h"
#include "platform/Caminhos.h"
#include "db/Senhas.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/UiScript.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <QPixmap>

#include <gtest/gtest.h>

namespace {

// The main window and the data module as the program block makes them before the login, on a
// fresh database.
class LoginTest : public ::testing::Test {
protected:
    // The root is redirected before anything else is built, so paths resolved by the later objects
    // land in the temporary folder. The connection must be pointed at the test database before the
    // first sql() call, because every insert goes through dm->DbQuiroval. The store, the
    // representative and the user who carries his code are inserted in that order.
    LoginTest()
    {
        caminhos::defineRaiz(raiz.path());   // no settings file; the module waits for the test database
        principal = std::make_unique<TFrm_principal>();
        dm = std::make_unique<TDmQuiroval>(TDmQuiroval::SemConexao{});
        tdb.pointAt(dm->DbQuiroval);
        script.clearMessages();
        Frm_Tabelas = new TFrm_Tabelas;
        sql("insert into LOJA (CDLOJA, FANTASIA, CGC) values ('001', 'LOJA 001', '11.111.111/0001-11')");
        sql("insert into COMIS (CDCOM, CDLOJA, NOMECOMIS, STATUS) values ('007', '001', 'BETO', 'A')");
        // Hashing is slow by design: made once for every test.
        static const QString jose = senhas::gerarHash("SEGREDO"), caixa = senhas::gerarHash("CX"), sub = senhas::gerarHash("S4");
        // The hashes are made from upper-case text because the login edits turn what is typed into
        // upper case: "segredo" typed in a test reaches the check as "SEGREDO".
        usuario("JOSE", jose, "5", "007");
        // The one user whose SENHA is plain text. The migration test and the "ana" row of the
        // supervisor test depend on that.
        usuario("ANA", "CLARA", "4");
        usuario("CAIXA", caixa, "2");
        usuario("SUB", sub, "4");
    }
    // The windows go before the data module they work on. The root and the login's services are
    // global and are put back here; a lambda left in servicosDoLogin() would keep references to
    // the locals of a test that has ended.
    ~LoginTest() override
    {
        janela.reset();
        delete Frm_Tabelas;
        Frm_Tabelas = nullptr;
        principal.reset();
        dm.reset();
        caminhos::defineRaiz(QString());
        servicosDoLogin() = ServicosDoLogin{};
    }
    // Commits after each statement, so a connection from outra() can see the change at once.
    void sql(const QString& texto, const QVariantMap& parametros = {})
    {
        Query q(dm->DbQuiroval);
        q.setSql(texto);
        for (auto it = parametros.begin(); it != parametros.end(); ++it)
            q.setParam(it.key(), it.value());
        q.execSql();
        dm->IBTransactionQuiroval.commitRetaining();
    }
    // Writes senha exactly as received, so the caller decides between a hash and clear text. An
    // empty cdcom becomes NULL, not an empty text.
    void usuario(const QString& nome, const QString& senha, const QString& gerente, const QString& cdcom = QString())
    {
        sql("insert into USUARIO (USUARIO, SENHA, DTCADASTRO, GERENTE, CDCOM) values (:U, :S, current_date, :G, :C)",
            {{"U", nome}, {"S", senha}, {"G", gerente}, {"C", cdcom.isEmpty() ? QVariant() : QVariant(cdcom)}});
    }
    // A connection of another workstation.
    std::unique_ptr<Database> outra()
    {
        // Separate from the data module's connection, so it shows only what the application has
        // really committed.
        auto db = tdb.connectAgain();
        db->open();
        return db;
    }
    QString campo(Database& db, const QString& usuario, const QString& nome)
    {
        Query q(db);
        q.setSql("select * from USUARIO where USUARIO = :U");
        q.setParam("U", usuario);
        q.open();
        return q.fieldByName(nome).asString();
    }
    // Types as the user does (the edits force upper case) and presses "Entrar".
    TFrm_Senha* entra(const QString& nome, const QString& senha)
    {
        // janela takes ownership, so the returned pointer is good only until the next entra() or
        // the end of the test. The window of an earlier call is deleted once the new one exists.
        TFrm_Senha* f = static_cast<TFrm_Senha*>(CriaFrmSenha());
        janela.reset(f);
        f->show();
        QTest::keyClicks(f->edt_Usuario, nome);
        QTest::keyClicks(f->edt_Senha, senha);
        // The click runs the whole login before it returns, so callers can read the result, the
        // messages and the flags straight away.
        f->Image2->click();
        return f;
    }

    // Declared first and therefore destroyed last, after everything that may still use files in
    // it.
    QTemporaryDir raiz;
    // Declared before dm, whose connection points at this database.
    TestDatabase tdb;
    UiScript script;
    std::unique_ptr<TFrm_principal> principal;
    std::unique_ptr<TDmQuiroval> dm;
    std::unique_ptr<TFrm_Senha> janela;
};

// Each case fails for a single reason. "caixa" types the right password, so its refusal comes from
// level 2 in GERENTE and not from the password check.
TEST_F(LoginTest, RefusedEntriesKeepTheWindowOpen)
{
    struct Caso { const char* usuario; const char* senha; const char* titulo; const char* texto; const char* foco; };
    const Caso casos[] = {
        {"", "X", "Aviso ao usuário", "Informe o nome do usuário.", "edt_Usuario"},
        {"ninguem", "X", "Atenção", "Usuário inexistente", "edt_Usuario"},
        {"caixa", "cx", "Aviso ao usuário", "Você não pode utilizar este sistema. Fale com o Gerente.", "edt_Usuario"},
        {"jose", "errada", "Atenção", "Senha inválida", "edt_Senha"},
    };
    for (const Caso& c : casos) {
        script.clearMessages();
        TFrm_Senha* f = entra(c.usuario, c.senha);
        // Stops the test if there is no message, since the next line reads the first element.
        ASSERT_EQ(script.messages().size(), 1u) << c.usuario;
        EXPECT_EQ(script.messages()[0].message.title, QString::fromUtf8(c.titulo));
        EXPECT_EQ(script.lastText(), QString::fromUtf8(c.texto));
        EXPECT_TRUE(f->isVisible()) << c.usuario;
        // The focus goes back to the field to be corrected: the password edit after a wrong
        // password, the user edit in the other three cases.
        EXPECT_EQ(f->focusWidget() ? f->focusWidget()->objectName() : QString(), c.foco) << c.usuario;
        EXPECT_FALSE(Frm_Tabelas->LoginAceito);
        EXPECT_TRUE(dm->UsuarioLogado.isEmpty());
    }
}

TEST_F(LoginTest, AcceptedLoginMigratesAClearPasswordAndMarksBirthdays)
{
    // Birthdays are matched by day and month, so the dates below are today's date moved back by
    // whole years.
    const QDate hoje = QDate::currentDate();
    sql("insert into COMIS (CDCOM, CDLOJA, NOMECOMIS, STATUS, DT_ANIVERSARIO) values ('001', '001', 'ZECA', 'A', :D)",
        {{"D", hoje.addYears(-30)}});
    sql("insert into COMIS (CDCOM, CDLOJA, NOMECOMIS, STATUS, DT_ANIVERSARIO) values ('002', '001', 'ALICE', 'A', :D)",
        {{"D", hoje.addYears(-41)}});
    // Inactive, with a birthday today and a mark left from before. The "003=" expected further
    // down shows that the login clears old marks and does not set new ones on inactive rows.
    sql("insert into COMIS (CDCOM, CDLOJA, NOMECOMIS, STATUS, DT_ANIVERSARIO, MARCA) values ('003', '001', 'INATIVO', 'I', :D, 'X')",
        {{"D", hoje.addYears(-20)}});
    int listas = 0, linhas = 0;
    // Stands in for the birthday list. The row count is taken inside the call, while Qr_Func holds
    // the rows the list would show.
    servicosDoLogin().mostraAniversariantes = [&] {
        ++listas;
        linhas = dm->Qr_Func->recordCount();
    };

    // One second of slack keeps the comparison below true if the stamp is stored with a coarser
    // fraction of a second than this clock gives.
    const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);
    TFrm_Senha* f = entra("ana", "clara");
    EXPECT_EQ(f->result(), QDialog::Accepted);
    EXPECT_TRUE(Frm_Tabelas->LoginAceito);
    EXPECT_EQ(dm->UsuarioLogado, "ANA");
    // ANA's CDCOM is NULL, which reaches the data module as an empty text.
    EXPECT_EQ(dm->CdComUsuario, "");
    EXPECT_EQ(script.texts(), QStringList{"Existem aniversariantes para hoje."});
    EXPECT_EQ(listas, 1);
    // ZECA and ALICE; the inactive row is left out, and BETO has no birth date.
    EXPECT_EQ(linhas, 2);

    // What another workstation sees: the stamp, and the password's hash in place of the clear text.
    auto db = outra();
    const QString senha = campo(*db, "ANA", "SENHA");
    EXPECT_TRUE(senhas::ehHash(senha));
    EXPECT_FALSE(senha.contains("CLARA"));
    // The hash is of the upper-case form, the text the edits produced from "clara".
    EXPECT_TRUE(senhas::confere(senha, "CLARA"));
    Query q(*db);
    q.setSql("select ULTACESSO from USUARIO where USUARIO = 'ANA'");
    q.open();
    EXPECT_GE(q.fieldByName("ULTACESSO").asDateTime(), antes);
    q.close();
    q.setSql("select CDCOM, MARCA from COMIS order by CDCOM");
    q.open();
    QStringList marcas;
    for (q.first(); !q.eof(); q.next())
        marcas << q.fieldByName("CDCOM").asString() + "=" + q.fieldByName("MARCA").asString();
    EXPECT_EQ(marcas, (QStringList{"001=X", "002=X", "003=", "007="}));

    // The next login checks the hash; the representative of the user is taken.
    Frm_Tabelas->LoginAceito = false;
    script.clearMessages();
    entra("ana", "errada");
    // value(0) gives an empty text if no message came, so a missing message fails the comparison
    // instead of reading past the list.
    EXPECT_EQ(script.texts().value(0), "Senha inválida");
    entra("jose", "segredo");
    // The flag was cleared above and the attempt in between was refused, so a true here comes from
    // JOSE's login.
    EXPECT_TRUE(Frm_Tabelas->LoginAceito);
    EXPECT_EQ(dm->UsuarioLogado, "JOSE");
    EXPECT_EQ(dm->CdComUsuario, "007");
}

// The login has to write to the user's row, and a row held by another transaction makes that write
// fail. That failure is how a second login of the same user is noticed.
TEST_F(LoginTest, AUserWhoseRowAnotherLoginHoldsIsRefused)
{
    auto db = outra();
    Query trava(*db);
    trava.setSql("update USUARIO set ULTACESSO = current_timestamp where USUARIO = 'ANA'");
    trava.execSql();   // left uncommitted, as a workstation in the middle of its login

    // The password is right, so only the held row can cause the refusal.
    TFrm_Senha* f = entra("ana", "clara");
    EXPECT_EQ(script.texts(), QStringList{"Este usuário já está logado no sistema."});
    EXPECT_FALSE(f->isVisible());
    // Unlike a wrong name or password, this refusal closes the window.
    EXPECT_EQ(f->result(), QDialog::Rejected);
    EXPECT_FALSE(Frm_Tabelas->LoginAceito);
    EXPECT_TRUE(dm->UsuarioLogado.isEmpty());
    // Ends this connection's own pending update, so the read below does not come from inside it.
    db->defaultTransaction().rollback();
    // Neither the stamp nor the password's replacement went through.
    EXPECT_EQ(campo(*db, "ANA", "SENHA"), "CLARA");
}

// Takes the four columns away and expects a login to add them again. Reading from a second
// connection shows that the table change was committed; the select fails if even one column is
// missing.
TEST_F(LoginTest, OldStoreTableGetsItsFourColumns)
{
    sql("alter table LOJA drop SLOGAN, drop CAMINHOLOGO, drop MENSAGEMPROMOCIONAL1, drop MENSAGEMPROMOCIONAL2");
    entra("jose", "segredo");
    ASSERT_TRUE(Frm_Tabelas->LoginAceito);
    auto db = outra();
    Query q(*db);
    q.setSql("select SLOGAN, CAMINHOLOGO, MENSAGEMPROMOCIONAL1, MENSAGEMPROMOCIONAL2 from LOJA");
    EXPECT_NO_THROW(q.open());
}

TEST_F(LoginTest, EditionComesFromTheStoreCnpjAndTheInstallationTable)
{
    QDir(raiz.path()).mkpath("C/Tolvar");
    QFile ini(raiz.path() + "/C/Tolvar/edicoes.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The [edicao2] entry gives only a CNPJ, so its colour and name come from the program. The
    // other two entries bring their own.
    ini.write("[edicao2]\r\ncnpj=22.222.222/0001-22\r\n[edicao4]\r\ncnpj=44.444.444/0001-44\r\ncor=#112233\r\nnome=Quarta\r\n"
              "[edicao5]\r\ncnpj=12.abc.345/01de-35\r\ncor=#445566\r\nnome=Quinta\r\n");
    ini.close();
    struct Caso { const char* cgc; QColor cor; const char* nome; };
    // Both sides are compared without punctuation and without regard to case: "44444444000144"
    // finds the entry written 44.444.444/0001-44, and "12ABC34501DE35" finds the one written in
    // lower case.
    const Caso casos[] = {
        {"22.222.222/0001-22", QColor(0x00, 0x80, 0x00), "Pardumix"},
        {"44.444.444/0001-44", QColor(0x11, 0x22, 0x33), "Quarta"},
        {"44444444000144", QColor(0x11, 0x22, 0x33), "Quarta"},          // kept without punctuation
        {"12.ABC.345/01DE-35", QColor(0x44, 0x55, 0x66), "Quinta"},      // the entry typed in lower case
        {"12ABC34501DE35", QColor(0x44, 0x55, 0x66), "Quinta"},
        {"11.111.111/0001-11", QColor(0x00, 0x80, 0x80), "Fandrovia"},   // no entry has it
        {"", QColor(0x00, 0x80, 0x80), "Fandrovia"},                     // the first entries have no CNPJ
    };
    for (const Caso& c : casos) {
        sql("update LOJA set CGC = :C", {{"C", c.cgc}});
        // Building the window is enough: its constructor reads the store's CNPJ and sets the
        // global CorMarca and NomeMarca. No login is needed.
        TFrm_Senha f;
        EXPECT_EQ(CorMarca, c.cor) << c.cgc;
        EXPECT_EQ(NomeMarca, c.nome) << c.cgc;
    }
    // With no store row there is no CNPJ to look up, and the default name applies as it does for
    // an unknown one.
    sql("delete from LOJA");
    TFrm_Senha semLoja;
    EXPECT_EQ(NomeMarca, "Fandrovia");
}

TEST_F(LoginTest, ClosingHandsItsPictureToTheDesktopLogo)
{
    ASSERT_NE(principal->Image1, nullptr);
    EXPECT_TRUE(principal->Image1->pixmap().isNull());
    TFrm_Senha f;
    // A small plain picture that cannot be mistaken for a logo loaded from elsewhere. The
    // comparison goes through QImage because QPixmap has no comparison of contents.
    QPixmap logo(12, 8);
    logo.fill(Qt::red);
    f.Image1->setPixmap(logo);
    f.Image3Click();
    EXPECT_EQ(principal->Image1->pixmap().toImage(), logo.toImage());
    EXPECT_EQ(principal->Image1->parentWidget(), principal->PnlDesktop);
}

TEST_F(LoginTest, SupervisorPromptGrantsByLevel)
{
    const QString negado = "Usuário não autorizado para esta operação\rOperação não realizada";
    const QString inexistente = "Usuário inexistente\rOperação não realizada";
    struct Caso { const char* usuario; const char* senha; int nivel; bool esperado; QString mensagem; };
    // A sufficient level grants and a lower one is denied: SUB, level 4, passes for 4 and fails
    // for 5. Level 2 is denied even when only 1 is asked, so a plain comparison of the numbers is
    // not the whole rule.
    const Caso casos[] = {
        {"jose", "segredo", 5, true, {}},
        {"sub", "s4", 4, true, {}},
        {"sub", "s4", 5, false, negado},
        {"ana", "clara", 4, true, {}},             // a password still kept in the clear
        {"caixa", "cx", 1, false, negado},
        {"sub", "segredo", 4, false, inexistente}, // another user's password
        {"ninguem", "x", 4, false, inexistente},
        {"jose", "", 5, false, {}},                // an empty password asks nothing
    };
    for (const Caso& c : casos) {
        script.clearMessages();
        // The handler is set before the call because PedeAutorizacao returns only after the dialog
        // is answered; the typing happens from inside that call.
        script.onForm<TDlgPedeSenha>([&](TDlgPedeSenha& d) {
            EXPECT_EQ(d.windowTitle(), "Digite a senha para autorização");
            EXPECT_EQ(d.Prompt->text(), "Autorização");
            QTest::keyClicks(d.EdtUsuario, c.usuario);
            QTest::keyClicks(d.EdtSenha, c.senha);
            d.BtnConfirmar->click();
        });
        EXPECT_EQ(PedeAutorizacao(c.nivel), c.esperado) << c.usuario << " " << c.nivel;
        // Joining the texts checks their number too: no message gives an empty text, and a second
        // one would add a "|".
        EXPECT_EQ(script.texts().join("|"), c.mensagem) << c.usuario << " " << c.nivel;
        if (!c.mensagem.isEmpty()) {
            EXPECT_EQ(script.messages()[0].message.title, "Atenção");
        }
        // The shared auxiliary query must be left closed on every outcome, granted or not.
        EXPECT_FALSE(dm->IbqAux->active());
    }
    script.clearMessages();
    script.onForm<TDlgPedeSenha>([](TDlgPedeSenha& d) {
        QTest::keyClicks(d.EdtUsuario, "jose");
        QTest::keyClicks(d.EdtSenha, "segredo");
        // Name and password are right, so the false below comes from Esc alone; giving up shows no
        // message.
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    EXPECT_FALSE(PedeAutorizacao(5));
    EXPECT_TRUE(script.messages().empty());
}

} // namespace
