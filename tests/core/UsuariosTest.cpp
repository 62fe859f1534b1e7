// The users form, the rights it writes and the main window applying them.
#include "core/Confimacao.h"
#include "core/DTMQUIROVAL.h"
#include "core/MAIN.h"
#include "core/UnitTelaCampo.h"
#include "core/Usuarios.h"
#include "db/BrLocale.h"
#include "core/VXSystem.h"
#include "db/Query.h"
#include "platform/Caminhos.h"
#include "db/Senhas.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/UiScript.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using Linhas = QList<PosicaoMenu>;

// Joins the positions as sorted text, so two lists compare equal whatever their order: {7,5,0} and
// {2,-1,-1} give "2,-1,-1 7,5,0". Repeated positions are kept, so a row written twice makes a
// comparison fail.
QString texto(const Linhas& linhas)
{
    QStringList t;
    for (const PosicaoMenu& p : linhas)
        t << QStringLiteral("%1,%2,%3").arg(p.principal).arg(p.menu).arg(p.submenu);
    t.sort();
    return t.join(' ');
}

// The sixteen entries 2,0 to 2,15. A -1 in the last place means the position stops at the menu
// level. Denying the whole set makes the form add the group row 2,-1,-1, which the tests add to
// their expectations by hand.
Linhas cadastros()
{
    Linhas l;
    for (int i = 0; i < 16; ++i)
        l << PosicaoMenu{2, i, -1};
    return l;
}

// Every action of the menu tree, depth first.
void acoes(const QList<QAction*>& nivel, QList<QAction*>& todas)
{
    for (QAction* a : nivel) {
        todas << a;
        // The action that opens a submenu is collected before the entries inside it, so groups and
        // leaves both end up in the list.
        if (a->menu())
            acoes(a->menu()->actions(), todas);
    }
}

// The main window and the data module on a fresh database, MASTER logged in.
class UsuariosTest : public ::testing::Test {
protected:
    // The order matters: the root folder is set before the window and the module are built, and
    // the module is pointed at the test database before the first insert. The rows give the tests
    // one store, one representative and two users of different levels.
    UsuariosTest()
    {
        caminhos::defineRaiz(raiz.path());   // no settings file; the module waits for the test database
        QDir(raiz.path()).mkpath("C/Tolvar/Sistema/Dados");
        PastaExe = "C:\\Tolvar\\Sistema\\";
        principal = std::make_unique<TFrm_principal>();
        dm = std::make_unique<TDmQuiroval>(TDmQuiroval::SemConexao{});
        tdb.pointAt(dm->DbQuiroval);
        // Drops whatever was recorded while the window and the module were being built, so each
        // test counts its own messages only.
        script.clearMessages();
        sql("insert into LOJA (CDLOJA, FANTASIA, STATUS) values ('001', 'LOJA 001', 'A')");
        sql("insert into COMIS (CDCOM, CDLOJA, NOMECOMIS, STATUS) values ('007', '001', 'BETO', 'A')");
        sql("insert into USUARIO (USUARIO, SENHA, DTCADASTRO, GERENTE) values ('MASTER', 'M', current_date, '5')");
        sql("insert into USUARIO (USUARIO, SENHA, DTCADASTRO, GERENTE, ULTACESSO)"
            " values ('JOAO', 'J', current_date, '2', '2024-01-02 10:00:00')");
        dm->UsuarioLogado = "MASTER";
        principal->Lblusuario->setText("MASTER");
    }
    ~UsuariosTest() override
    {
        // The form goes first, then the window, then the module. Left to the members' own
        // destruction, the module would go before the window. Deleting is harmless when no form
        // was opened or it is already gone, because the QPointer is then null.
        delete form;
        principal.reset();
        dm.reset();
        caminhos::defineRaiz(QString());
    }
    // A second connection to the same database, standing for another workstation. It does not see
    // what the module's transaction has left uncommitted, and it closes when the caller drops the
    // pointer.
    std::unique_ptr<Database> outra()
    {
        auto db = tdb.connectAgain();
        db->open();
        return db;
    }
    void sql(const QString& texto)
    {
        dm->DbQuiroval.execute(texto);
        // Without the commit, the rows would stay invisible to the connections made by outra(),
        // which the checks read through.
        dm->IBTransactionQuiroval.commitRetaining();
    }
    // Writes the rows straight into ACESSO, bypassing the form and its rules: no group row is
    // added, and a position that fits no menu entry is accepted. Each row is committed on its own.
    void nega(const QString& usuario, const Linhas& linhas)
    {
        for (const PosicaoMenu& p : linhas)
            sql(QStringLiteral("insert into ACESSO values ('%1', %2, %3, %4)").arg(usuario).arg(p.principal).arg(p.menu).arg(p.submenu));
    }
    // Reads through a connection of its own: only what was committed.
    Linhas direitos(const QString& usuario)
    {
        auto db = outra();
        Query q(*db);
        return LeDireitosNegados(q, usuario);
    }
    // Reads one committed column of the user's row. The marker text keeps a missing row apart from
    // an empty column, which comes back as "".
    QString campo(const QString& usuario, const QString& nome)
    {
        auto db = outra();
        Query q(*db);
        q.setSql("select * from USUARIO where USUARIO = :U");
        q.setParam("U", usuario);
        q.open();
        return q.isEmpty() ? QStringLiteral("<sem linha>") : q.fieldByName(nome).asString();
    }
    // Replaces the pointer without deleting the form it held, so a test that opens a second form
    // deletes the first one before calling this.
    TFrm_Usuarios* abre()
    {
        form = new TFrm_Usuarios;
        form->show();
        return form;
    }
    // Positions the query first and changes the tab afterwards, so that the alteration tab opens
    // on the wanted user. A failed ASSERT leaves only this helper; the test itself goes on.
    void vaiPara(const QString& usuario)
    {
        ASSERT_TRUE(dm->Qr_Usuarios->locate("USUARIO", usuario));
        form->PageControl1->setCurrentWidget(form->TabAlteracao);
    }
    // Goes through the click handler, so the right is toggled rather than set: a second click on
    // the same position gives it back.
    void clica(const PosicaoMenu& p)
    {
        QTreeWidgetItem* no = form->NoDoDireito(p);
        ASSERT_NE(no, nullptr) << p.principal << "," << p.menu << "," << p.submenu;
        form->TreeView1Click(no);
    }
    // Must be called before the save, because the confirmation opens inside Btb_SalvarClick and is
    // answered there. The password is captured by value, since the handler runs after this
    // function has returned.
    void confirma(const QString& senha)
    {
        script.onForm<TFrm_Confirmacao>([senha](TFrm_Confirmacao& c) {
            QTest::keyClicks(c.Med_Senha, senha);
            c.BtnSim->click();
        });
    }

    QTemporaryDir raiz;
    TestDatabase tdb;
    UiScript script;
    std::unique_ptr<TFrm_principal> principal;
    std::unique_ptr<TDmQuiroval> dm;
    QPointer<TFrm_Usuarios> form;
};

// LinhasDosDireitos returns the denied positions plus the rows that follow from them. Comparing
// through texto() ignores the order but catches a missing, extra or repeated row.
TEST(DireitosTest, RowsOfTheDeniedNodes)
{
    // All twenty rights of group 7: five plain entries, two under 7,5 and thirteen under 7,6.
    // Denying them cascades: each complete submenu adds its own row, and then the complete group
    // adds 7,-1,-1.
    Linhas financeiro;
    for (int i = 0; i < 5; ++i)
        financeiro << PosicaoMenu{7, i, -1};
    for (int i = 0; i < 2; ++i)
        financeiro << PosicaoMenu{7, 5, i};
    for (int i = 0; i < 13; ++i)
        financeiro << PosicaoMenu{7, 6, i};
    struct Caso { Linhas negados; Linhas acrescidas; };
    // A parent row appears only when its last child is denied: 3,1,0 to 3,1,3 add 3,1,-1, while
    // stopping at 3,1,2 adds nothing. Position 1,0,-1 is a special case, as it brings 1,1,-1 with
    // it, which denying its three children does not.
    const Caso casos[] = {
        {cadastros(), {{2, -1, -1}}},
        {{{2, 4, -1}}, {}},
        {{{1, 0, -1}}, {{1, 1, -1}}},
        {{{1, 0, 0}, {1, 0, 1}, {1, 0, 2}}, {{1, 0, -1}}},
        {{{3, 1, 0}, {3, 1, 1}, {3, 1, 2}, {3, 1, 3}}, {{3, 1, -1}}},
        {{{3, 1, 0}, {3, 1, 1}, {3, 1, 2}}, {}},
        {financeiro, {{7, 5, -1}, {7, 6, -1}, {7, -1, -1}}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(texto(LinhasDosDireitos(c.negados)), texto(c.negados + c.acrescidas)) << texto(c.negados).toStdString();
}

// A denied row covers its own position and whatever lies below it, not its siblings or its parent.
// So 4,4,-1 denies 4,4,25 but not 4,3,-1, and 7,5,0 leaves both 7,5,1 and 7,5,-1 free.
TEST(DireitosTest, DeniedPositions)
{
    const Linhas negados = {{7, 5, 0}, {2, -1, -1}, {4, 4, -1}};
    struct Caso { PosicaoMenu posicao; bool negada; };
    const Caso casos[] = {
        {{7, 5, 0}, true},  {{7, 5, 1}, false}, {{7, 5, -1}, false}, {{7, -1, -1}, false},
        {{2, 9, 1}, true},  {{2, -1, -1}, true}, {{4, 4, 25}, true},  {{4, 3, -1}, false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(PosicaoNegada(negados, c.posicao), c.negada) << c.posicao.principal << "," << c.posicao.menu << "," << c.posicao.submenu;
}

TEST_F(UsuariosTest, TheTreeFollowsTheMenu)
{
    abre();
    int direitos = 0;
    for (QTreeWidgetItemIterator it(form->TreeView1); *it; ++it) {
        // Icon 0 is a denied right, 1 a granted one and 2 a group that carries no right of its
        // own. Groups are skipped so that the count covers rights only.
        const int icone = TFrm_Usuarios::IconeDoNo(*it);
        if (icone == 2)
            continue;
        ++direitos;
        EXPECT_EQ(icone, 1);   // an inclusion starts with every right
    }
    // Vendas: its entries and the right to delete sales, which opens no entry.
    EXPECT_EQ(direitos, 4 + 16 + 33 + 31 + 10 + 44 + 20 + 3 + 31 + 2);
    for (const NoDireito& topo : ArvoreDeDireitos()) {
        // A std::function is needed because the lambda calls itself; it captures its own variable
        // by reference, which lives until this pass of the loop ends.
        std::function<void(const NoDireito&)> confere = [&](const NoDireito& no) {
            // Rights that open no entry are left out, since AcaoMenu has no action to return for
            // them. For the others, a tree that drifts from the real menu fails here with the
            // node's title.
            if (no.direito && !DireitoForaDoMenu(no.posicao)) {
                EXPECT_NE(principal->AcaoMenu(no.posicao.principal, no.posicao.menu, no.posicao.submenu), nullptr)
                    << no.titulo.toStdString();
            }
            for (const NoDireito& f : no.filhos)
                confere(f);
        };
        confere(topo);
    }
    // The entry at 3,3,10 is the currencies register, and so is its node.
    EXPECT_EQ(form->NoDoDireito({3, 3, 10})->text(0), "Moedas (Dolar / Euro)");
    EXPECT_EQ(principal->AcaoMenu(3, 3, 10)->text(), "Moedas (Dolar / Euro)");

    QTreeWidgetItem* no = form->NoDoDireito({7, 5, 0});
    form->TreeView1Click(no);
    EXPECT_EQ(TFrm_Usuarios::IconeDoNo(no), 0);
    form->TreeView1Click(no);
    EXPECT_EQ(TFrm_Usuarios::IconeDoNo(no), 1);
    // Clicking a group leaves its icon at 2: the click neither denies the group nor turns it into
    // a right.
    QTreeWidgetItem* grupo = form->TreeView1->topLevelItem(1);
    form->TreeView1Click(grupo);
    EXPECT_EQ(TFrm_Usuarios::IconeDoNo(grupo), 2);
}

TEST_F(UsuariosTest, IncludedRightsAreHiddenAndRefused)
{
    abre();
    EXPECT_EQ(form->Modo, "Inclui");
    // Name and password are typed in lower case, while the checks below look for PEDRO and ABC, so
    // the test also covers the change to upper case.
    QTest::keyClicks(form->Ed_Usuario, "pedro");
    QTest::keyClicks(form->Med_Senha_Inclusao, "abc");
    form->Edt_CdCom->setText("007");
    form->ComboEmpresa->setText("001");
    // The radio index is not the stored level: index 0 is saved as "5", 1 as "4" and 2 as "2".
    // That is why GERENTE is expected to be "4" here.
    TFrm_Usuarios::DefineFuncao(form->RgGerente, 1);
    for (const PosicaoMenu& p : cadastros())
        clica(p);
    // Only one of the two rights under 7,5 is denied, so no row 7,5,-1 may appear in the expected
    // list.
    clica({7, 5, 0});
    confirma("abc");
    form->Btb_SalvarClick();
    ASSERT_TRUE(script.messages().empty()) << script.lastText().toStdString();

    // Sixteen entries, the group row they complete and the single right 7,5,0 make eighteen rows.
    const Linhas esperadas = cadastros() + Linhas{{2, -1, -1}, {7, 5, 0}};
    EXPECT_EQ(texto(direitos("PEDRO")), texto(esperadas));
    EXPECT_EQ(campo("PEDRO", "GERENTE"), "4");
    EXPECT_EQ(campo("PEDRO", "CDCOM"), "007");
    EXPECT_EQ(campo("PEDRO", "CDLOJA"), "001");
    EXPECT_EQ(campo("PEDRO", "DTCADASTRO"), QDate::currentDate().toString("yyyy-MM-dd"));
    // The stored password is checked through senhas::confere instead of by comparing text with the
    // column.
    EXPECT_TRUE(senhas::confere(campo("PEDRO", "SENHA"), "ABC"));
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabAlteracao);
    EXPECT_EQ(form->Dbe_Usuario->text(), "PEDRO");
    EXPECT_TRUE(form->Ed_Usuario->text().isEmpty());

    // MASTER sees everything, whatever its rows.
    nega("MASTER", {{2, -1, -1}, {7, -1, -1}});
    QList<QAction*> todas;
    acoes(principal->Mnu_principal->actions(), todas);
    // Taken before Monta_Menu runs, so that an action already hidden for another reason is not
    // counted later as hidden by the user's rights.
    QList<QAction*> visiveis;
    for (QAction* a : todas)
        if (a->isVisible())
            visiveis << a;
    principal->Monta_Menu("MASTER");
    for (QAction* a : visiveis)
        EXPECT_TRUE(a->isVisible()) << a->text().toStdString();

    // A row that fits no entry is told, and the rows after it still apply.
    nega("PEDRO", {{5, 0, 3}});
    principal->Monta_Menu("PEDRO");
    EXPECT_EQ(script.texts(), QStringList{"Erro - Registro posição No. => 18"});
    QList<QAction*> escondidas, esperadasAcoes;
    for (QAction* a : visiveis)
        if (!a->isVisible())
            escondidas << a;
    for (const PosicaoMenu& p : esperadas)
        esperadasAcoes << principal->AcaoMenu(p.principal, p.menu, p.submenu);
    // Compared as sets, because the menu walk and the rows list the actions in different orders.
    // The equality works both ways: each denied action is hidden, and no other action is.
    EXPECT_EQ(QSet<QAction*>(escondidas.begin(), escondidas.end()), QSet<QAction*>(esperadasAcoes.begin(), esperadasAcoes.end()));
    // The shortcut buttons must follow the menu. isHidden() tells whether the button itself was
    // hidden, which isVisible() could not, as it is also false while the window is not shown.
    for (QPushButton* b : {principal->BtnEmpresas, principal->BtnClientes, principal->BtnFornecedores, principal->BtnProdutos,
                           principal->BtnContacorrente})
        EXPECT_TRUE(b->isHidden()) << b->text().toStdString();
    for (QPushButton* b : {principal->BtnContasareceber, principal->BtnContasapagar, principal->BtnRecNota, principal->BtnVendas,
                           principal->BtnPesquisaProduto, principal->BtnSair})
        EXPECT_FALSE(b->isHidden()) << b->text().toStdString();

    // Opening is refused where hiding is not enough.
    dm->UsuarioLogado = "PEDRO";
    struct Caso { PosicaoMenu posicao; bool liberado; };
    // 2,9,1 has no row of its own and is refused through the group row 2,-1,-1. 7,5,1 stays open
    // although its neighbour 7,5,0 is denied.
    const Caso casos[] = {{{7, 5, 0}, false}, {{2, 3, -1}, false}, {{2, 9, 1}, false}, {{7, 5, 1}, true}, {{6, 0, -1}, true}};
    for (const Caso& c : casos)
        EXPECT_EQ(principal->DireitoLiberado(c.posicao.principal, c.posicao.menu, c.posicao.submenu), c.liberado)
            << c.posicao.principal << "," << c.posicao.menu << "," << c.posicao.submenu;
    dm->UsuarioLogado = "MASTER";
    EXPECT_TRUE(principal->DireitoLiberado(2, 3, -1));
}

TEST_F(UsuariosTest, RefusedInclusionsSaveNothing)
{
    struct Caso { const char* usuario; const char* senha; const char* loja; const char* com; bool confirma; const char* mensagem; };
    // Each row leaves one thing wrong. Rows without a confirmation register no handler, so they
    // also show that the refusal comes before the password is asked for again. The lower-case
    // "master" must be recognised as the existing MASTER.
    const Caso casos[] = {
        {"ZE", "", "", "", false, "Digite uma senha."},
        {"", "X", "", "", false, "O campo usuário não pode ser deixado em branco."},
        {"master", "X", "", "", false, "Usuário já cadastrado."},
        {"ZE", "X", "999", "", false, "A empresa não foi cadastrada."},
        {"ZE", "X", "", "999", false, "O código do representante não foi encontrado."},
        {"ZE", "X", "", "", true, ""},   // the confirmation answered "Não"
    };
    abre();
    // The same form serves the whole table, so the four fields are set again in each pass and
    // nothing carries over from the previous row.
    for (const Caso& c : casos) {
        script.clearMessages();
        form->Ed_Usuario->setText(c.usuario);
        form->Med_Senha_Inclusao->setText(c.senha);
        form->ComboEmpresa->setText(c.loja);
        form->Edt_CdCom->setText(c.com);
        if (c.confirma)
            script.onForm<TFrm_Confirmacao>([](TFrm_Confirmacao& d) { d.BtnNao->click(); });
        form->Btb_SalvarClick();
        EXPECT_EQ(script.texts().join("|"), QString::fromUtf8(c.mensagem));
        // A handler still pending would mean that the confirmation it was registered for did not
        // open.
        EXPECT_EQ(script.pendingForms(), 0);
        EXPECT_EQ(campo("ZE", "USUARIO"), "<sem linha>");
    }

    // A character the database cannot hold is named, the field focused, before the password is asked for.
    script.clearMessages();
    form->Ed_Usuario->setText(QString::fromUtf8("ZE😀"));
    form->Med_Senha_Inclusao->setText("X");
    form->ComboEmpresa->clear();
    form->Edt_CdCom->clear();
    form->Btb_SalvarClick();
    EXPECT_EQ(script.texts(), QStringList{br::mensagemCaracteresRecusados(QString::fromUtf8("😀"))});
    EXPECT_EQ(script.pendingForms(), 0);
    EXPECT_EQ(form->focusWidget(), form->Ed_Usuario);
    EXPECT_EQ(campo("ZE", "USUARIO"), "<sem linha>");

    // The confirmation must equal the password; the user may try again.
    form->Ed_Usuario->setText("ZE");
    form->Med_Senha_Inclusao->setText("CERTA");
    script.clearMessages();
    script.onForm<TFrm_Confirmacao>([](TFrm_Confirmacao& d) {
        QTest::keyClicks(d.Med_Senha, "errada");
        d.BtnSim->click();
        EXPECT_TRUE(d.isVisible());
        // keyClicks adds to what the field holds, so the wrong password has to be cleared before
        // the right one is typed.
        d.Med_Senha->clear();
        QTest::keyClicks(d.Med_Senha, "certa");
        d.BtnSim->click();
    });
    form->Btb_SalvarClick();
    EXPECT_EQ(script.texts(), QStringList{"Senha inválida. Digite novamente!"});
    EXPECT_TRUE(senhas::confere(campo("ZE", "SENHA"), "CERTA"));
}

TEST_F(UsuariosTest, AlteringKeepsTheLastAccessAndWritesOnlyThatUsersTree)
{
    nega("JOAO", {{2, 2, -1}});
    abre();
    // A tree left from the inclusion tab is not this user's: the rights stay.
    vaiPara("JOAO");
    EXPECT_EQ(form->Modo, "Altera");
    EXPECT_EQ(TFrm_Usuarios::IndiceFuncao(form->RgGerente1), 2);
    TFrm_Usuarios::DefineFuncao(form->RgGerente1, 0);
    form->ComboEmpresa1->setText("001");
    // No confirmation is scripted, because no new password was typed. The save must then keep
    // SENHA as "J" and change only what was edited.
    form->Btb_SalvarClick();
    EXPECT_TRUE(script.messages().empty()) << script.lastText().toStdString();
    EXPECT_EQ(campo("JOAO", "GERENTE"), "5");
    EXPECT_EQ(campo("JOAO", "CDLOJA"), "001");
    EXPECT_EQ(campo("JOAO", "SENHA"), "J");
    EXPECT_EQ(campo("JOAO", "ULTACESSO"), "2024-01-02 10:00:00.000");
    EXPECT_EQ(texto(direitos("JOAO")), "2,2,-1");

    vaiPara("JOAO");
    // Loads the tree with the rights of the located user. From here on the save writes the tree,
    // unlike the first save, which left ACESSO alone.
    form->BtnSelecionarMenuClick();
    EXPECT_EQ(TFrm_Usuarios::IconeDoNo(form->NoDoDireito({2, 2, -1})), 0);
    // The first click gives 2,2,-1 back and the second denies 9,0,-1, so the old row must be gone
    // and only the new one present after the save.
    clica({2, 2, -1});
    clica({9, 0, -1});
    QTest::keyClicks(form->Med_Senha, "nova");
    confirma("nova");
    form->Btb_SalvarClick();
    EXPECT_EQ(texto(direitos("JOAO")), "9,0,-1");
    EXPECT_TRUE(senhas::confere(campo("JOAO", "SENHA"), "NOVA"));
    EXPECT_EQ(campo("JOAO", "ULTACESSO"), "2024-01-02 10:00:00.000");

    // A save the database refuses half-way leaves nothing of it: the rights written before stay out.
    auto db = outra();
    // The uncommitted update locks JOAO's row, so the form's own update of it fails. The
    // connection has to stay open until the save has been tried.
    Query trava(*db);
    trava.setSql("update USUARIO set ULTACESSO = current_timestamp where USUARIO = 'JOAO'");
    trava.execSql();
    vaiPara("JOAO");
    form->BtnSelecionarMenuClick();
    clica({9, 0, -1});
    clica({10, 1, -1});
    script.clearMessages();
    form->Btb_SalvarClick();
    EXPECT_EQ(script.messages().size(), 1u);
    // Releases the lock and discards the other connection's change. Had the failed save been kept
    // in part, the rights would now read 10,1,-1 instead of 9,0,-1.
    db->defaultTransaction().rollback();
    EXPECT_EQ(texto(direitos("JOAO")), "9,0,-1");
}

TEST_F(UsuariosTest, OnlyMasterChangesMasterAndNobodyRaisesThemselves)
{
    // JOAO starts at level 4, the middle of the three options, so the table can try both a step up
    // to 5 and a step down to 2.
    sql("update USUARIO set GERENTE = '4' where USUARIO = 'JOAO'");
    dm->UsuarioLogado = "JOAO";
    principal->Lblusuario->setText("JOAO");
    struct Case {
        const char* descricao;
        const char* alvo;
        // The lambdas reach the form through the fixture's pointer when they are called, not when
        // the table is built, so they act on the form opened for their own case.
        std::function<void()> muda;
        const char* recusa;   // nullptr: saved
    };
    const Case cases[] = {
        {"MASTER's password", "MASTER", [&] { QTest::keyClicks(form->Med_Senha, "x"); },
         "Somente o próprio usuário MASTER pode alterar o usuário MASTER."},
        {"MASTER's level", "MASTER", [&] { TFrm_Usuarios::DefineFuncao(form->RgGerente1, 2); },
         "Somente o próprio usuário MASTER pode alterar o usuário MASTER."},
        {"raising oneself", "JOAO", [&] { TFrm_Usuarios::DefineFuncao(form->RgGerente1, 0); },
         "Você não pode aumentar o nível da sua própria função."},
        {"one's own rights", "JOAO",
         [&] {
             form->BtnSelecionarMenuClick();
             clica({9, 0, -1});
         },
         "Você não pode alterar os seus próprios direitos."},
        {"lowering oneself", "JOAO", [&] { TFrm_Usuarios::DefineFuncao(form->RgGerente1, 2); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.descricao);
        // A fresh form for each case keeps a refused edit from leaking into the next one. In the
        // first pass the pointer is null and nothing is deleted.
        delete form;
        abre();
        script.clearMessages();
        vaiPara(c.alvo);
        c.muda();
        form->Btb_SalvarClick();
        if (c.recusa)
            EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(c.recusa)});
        else
            EXPECT_TRUE(script.messages().empty()) << script.lastText().toStdString();
    }
    EXPECT_EQ(campo("MASTER", "SENHA"), "M");
    EXPECT_EQ(campo("MASTER", "GERENTE"), "5");
    // Only the last case was saved: the level fell from 4 to 2, and neither the attempt to raise
    // it nor the change of rights left a trace.
    EXPECT_EQ(campo("JOAO", "GERENTE"), "2");
    EXPECT_EQ(texto(direitos("JOAO")), "");
}

TEST_F(UsuariosTest, CopyingAUserReplacesLeftoverRows)
{
    nega("JOAO", {{4, 4, 3}, {9, 1, -1}});
    // If the save only added rows, 6,-1,-1 would survive and the new user would inherit the
    // denial.
    nega("NOVO", {{6, -1, -1}});   // left by an earlier user of that name
    abre();
    form->Ed_Usuario->setText("NOVO");
    form->Med_Senha_Inclusao->setText("N");
    form->Edt_UsuarioCopia->setText("joao");
    // The click denies a right in the tree, but the copied user takes precedence: 8,0,-1 must not
    // be among the saved rows.
    clica({8, 0, -1});
    confirma("N");
    form->Btb_SalvarClick();
    EXPECT_EQ(texto(direitos("NOVO")), "4,4,3 9,1,-1");
}

TEST_F(UsuariosTest, DeletionIsCommittedAndErasesTheUsersSettings)
{
    // What must remain of the file, byte for byte. The section to erase is written as [joao] while
    // the user is JOAO, so the name has to match regardless of case.
    const QByteArray outras = "[MARIA]\r\nCor=1\r\n[Geral]\r\nX=2\r\n";
    const QString config = raiz.path() + "/C/Tolvar/Sistema/Dados/Config.INI";
    QFile f(config);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[MARIA]\r\nCor=1\r\n[joao]\r\nCor=3\r\nFonte=Arial\r\n[Geral]\r\nX=2\r\n");
    f.close();
    nega("JOAO", {{9, 1, -1}});
    abre();

    ASSERT_TRUE(dm->Qr_Usuarios->locate("USUARIO", "JOAO"));
    script.answer(ui::Button::No);
    form->Btb_ExcluirClick();
    EXPECT_EQ(campo("JOAO", "USUARIO"), "JOAO");

    script.clearMessages();
    script.answer(ui::Button::Yes);
    form->Btb_ExcluirClick();
    ASSERT_EQ(script.messages().size(), 1u);
    const ui::Message& m = script.messages()[0].message;
    EXPECT_EQ(m.title, "Exclusão de Registro");
    EXPECT_EQ(m.text, "Deseja excluir esse registro ?");
    EXPECT_EQ(m.icon, ui::Icon::Question);
    EXPECT_EQ(m.defaultButton, ui::Button::No);
    EXPECT_EQ(campo("JOAO", "USUARIO"), "<sem linha>");
    // Deleting a user leaves its ACESSO rows behind, so a later user of the same name finds them.
    // The inclusion has to replace them, as the copying test checks.
    EXPECT_EQ(texto(direitos("JOAO")), "9,1,-1");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), outras);
    f.close();

    script.clearMessages();
    ASSERT_TRUE(dm->Qr_Usuarios->locate("USUARIO", "MASTER"));
    // No answer is scripted: for MASTER the form must stop before the question is even shown.
    form->Btb_ExcluirClick();
    EXPECT_TRUE(script.messages().empty());
    EXPECT_EQ(campo("MASTER", "USUARIO"), "MASTER");
}

TEST_F(UsuariosTest, TheRightTakenAwayWhileTheQuestionWaitsRefusesTheWrite)
{
    sql("insert into USUARIO (USUARIO, SENHA, DTCADASTRO, GERENTE) values ('MARIA', 'X', current_date, '2')");
    dm->UsuarioLogado = "JOAO";
    principal->Lblusuario->setText("JOAO");
    // MASTER at another workstation denies JOAO the users register, and commits.
    auto tiraDireito = [this] {
        auto db = outra();
        Query q(*db);
        q.setSql("insert into ACESSO values ('JOAO', 2, 15, -1)");
        q.execSql();
        db->defaultTransaction().commit();
    };
    abre();
    vaiPara("MARIA");
    QTest::keyClicks(form->ComboEmpresa1, "001");
    QTest::keyClicks(form->Med_Senha, "nova");
    script.onForm<TFrm_Confirmacao>([&](TFrm_Confirmacao& c) {
        // Runs while the confirmation is open, after the save has begun. A right checked only at
        // the start would let the write through, so it must be read again once the dialog closes.
        tiraDireito();
        QTest::keyClicks(c.Med_Senha, "nova");
        c.BtnSim->click();
    });
    form->Btb_SalvarClick();
    EXPECT_EQ(script.texts(), QStringList{MensagemSemDireitoUsuarios()});
    EXPECT_EQ(campo("MARIA", "CDLOJA"), "");
    EXPECT_EQ(campo("MARIA", "SENHA"), "X");

    // Gives JOAO the right back, so that the deletion gets as far as its question.
    sql("delete from ACESSO");
    script.clearMessages();
    // The callback takes the right away while the question is waiting, and the answer is still
    // Yes. Two messages are expected: the question and then the refusal.
    script.answer(ui::Button::Yes, tiraDireito);
    form->Btb_ExcluirClick();
    ASSERT_EQ(script.messages().size(), 2u);
    EXPECT_EQ(script.messages()[1].message.text, MensagemSemDireitoUsuarios());
    EXPECT_EQ(campo("MARIA", "USUARIO"), "MARIA");
}

TEST_F(UsuariosTest, StoreLookupFillsTheCodeAndName)
{
    abre();
    script.onForm<TFrm_TelaCampo>([](TFrm_TelaCampo& t) {
        EXPECT_EQ(t.windowTitle(), "Empresas");
        EXPECT_FALSE(t.spdIncluir->isVisible());
        // Chooses the current row; the database holds a single store, so this is 001.
        t.Escolha();
    });
    form->BtnEmpresaClick(false);
    EXPECT_EQ(form->ComboEmpresa->text(), "001");
    EXPECT_EQ(form->LblEmpresa->text(), "LOJA 001");
}

TEST_F(UsuariosTest, TheMenuEntryOpensTheFormOnlyWithTheRight)
{
    // Registers the entry under the name that ExecutaEntradaMenu looks up. It is removed at the
    // end so that it does not outlive the test.
    RegistraJanelaUsuarios();
    nega("JOAO", {{2, 15, -1}});
    dm->UsuarioLogado = "JOAO";
    EXPECT_FALSE(ExecutaEntradaMenu(*principal, "Usuarios"));   // an opened form would fail as unscripted
    EXPECT_EQ(script.messages().size(), 1u);

    dm->UsuarioLogado = "MASTER";
    script.onForm<TFrm_Usuarios>([](TFrm_Usuarios& f) {
        EXPECT_EQ(f.windowTitle(), "Cadastro de usuários");
        EXPECT_TRUE(DmQuiroval->Qr_Usuarios->active());
        QTest::keyClick(&f, Qt::Key_Escape);
    });
    EXPECT_TRUE(ExecutaEntradaMenu(*principal, "Usuarios"));
    // No event loop is running to carry out a deferred deletion, so it is forced here. Only then
    // can the test see the global pointer cleared and the query closed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Frm_Usuarios, nullptr);
    EXPECT_FALSE(dm->Qr_Usuarios->active());
    RemoveEntradaMenu("Usuarios");
}

} // namespace
