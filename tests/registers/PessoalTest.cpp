// Representatives and installers: each list from its menu entry, fed through its editor, its rows
// deleted only when nothing names them (with the audit row), the sales consultation, the
// birthday list at login, and the installer's address codes beyond three characters.
#include "tests/registers/AmbienteCadastros.h"

#include "core/ImpressaoVendaUnica.h"
#include "core/PesqGeral.h"
#include "core/Programa.h"
#include "core/Unt_alteraTabelas.h"
#include "core/senha.h"
#include "platform/Links.h"
#include "registers/DetalhesFun.h"
#include "registers/Func.h"
#include "registers/Instalador.h"
#include "sales/Unt_ConsultaCabVendas.h"
#include "tests/partners/CasosCnpjDigitado.h"
#include "tests/support/Linhas.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QUrlQuery>

namespace {

// Fixture for the tests of representatives and installers. The base class supplies the database
// access, the main window and the script that answers forms and messages; this class adds two
// stores, one district, one city and one state. A handler given to script.onForm has to be queued
// before the call that opens the form, because that call returns after the form has closed.
class PessoalTest : public AmbienteCadastros {
protected:
    // Store '001' is made current and '002' exists beside it, so a case can tell a rule about the
    // current store from one that spans stores. The district and city codes have four digits, one
    // more than the three the installer's columns are narrowed to in the schema test.
    PessoalTest()
    {
        tdb.exec("insert into LOJA (CDLOJA, TLOJA, FANTASIA) values ('001', 'P', 'LOJA UM');"
                 "insert into LOJA (CDLOJA, TLOJA, FANTASIA) values ('002', 'P', 'LOJA DOIS');"
                 "insert into BAIRRO (CODBAI, BAIRRO) values (1234, 'CENTRO');"
                 "insert into CIDADE (CODCID, CIDADE, ESTADO) values (1234, 'CAMPINAS', 'SP');"
                 "insert into ESTADO (CDEST, DESCREST) values ('SP', 'SAO PAULO')");
        // The entry begins with the store code; rows saved by the editors are later expected with
        // CDLOJA '001'.
        principal->ComboEmpresa->addItem(QStringLiteral("001   -  LOJA UM"));
        principal->ComboEmpresa->setCurrentIndex(0);
    }
    // servicosDoLogin() hands out a shared object, so it is put back to its empty state here;
    // otherwise what one test registered would still be in force in the next.
    ~PessoalTest() override { servicosDoLogin() = ServicosDoLogin{}; }

    // Replaces the content of an edit by key events instead of setText, so that the edit's key
    // handling runs: "a1" becomes "A1", and "2.5" becomes "2,5". Tests that need to get round that
    // handling call setText themselves.
    static void digitaEm(QLineEdit* e, const QString& texto)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        // A masked edit keeps its literals when emptied, so there the cursor is moved to place 0
        // and the first key falls in the first blank of the mask. An unmasked edit is simply
        // cleared.
        if (e->inputMask().isEmpty())
            e->clear();
        else
            e->setCursorPosition(0);
        QTest::keyClicks(e, texto);
    }
};

// Follows one row through its whole life in a single open list: included, altered, refused
// deletion, deleted. Each step relies on the row the previous one left, so the steps cannot be
// reordered.
TEST_F(PessoalTest, RepresentativeIsIncludedAlteredAndDeletedOnlyWhenNothingNamesIt)
{
    naLista<TFrm_Func>("Representantes", [&](TFrm_Func& l) {
        EXPECT_EQ(l.windowTitle(), "Cadastro de representantes");
        EXPECT_EQ(l.TFrameBase1->Label1->text(), "Representantes ");
        EXPECT_EQ(titulosGrade(l), (QStringList{"Empresa", "Código", "Nome", "Data de aniversário", "Comissão % <Representante>",
                                                "Comissão % do gerente", "Gerente <S/N>", "CNPJ", "CPF"}));

        // Inclusion: masks kept without literals, "." typed as ",", an empty amount is 0.
        script.onForm<TFrm_DetalhesFun>([&](TFrm_DetalhesFun& d) {
            EXPECT_EQ(d.windowTitle(), "Inclusão de representante");
            // An inclusion hides the sales button; the consultation it opens is tested below from
            // editors titled as alterations.
            EXPECT_TRUE(d.BtnVendas->isHidden());
            digitaEm(d.Edt_CdFunc, "a1");
            digitaEm(d.Edt_Nome, "maria aparecida da silva");
            digitaEm(d.Edt_comissao, "2.5");
            EXPECT_EQ(d.Edt_comissao->text(), "2,5");
            digitaEm(d.Edt_Celular, "11987654321");
            digitaEm(d.Edt_comissaoGerente, "");
            // The letter is dropped while typing and the comma stays, so "1234x,56" ends as
            // "1234,56".
            digitaEm(d.Edt_SalarioAtual, "1234x,56");
            EXPECT_EQ(d.Edt_SalarioAtual->text(), "1234,56");
            digitaEm(d.Edt_Aniver, "10051980");
            // The index of the chosen item is what gets stored: 6 here comes back as
            // TIPOFUNCIONARIO 6 below, and selects item 6 again when the row is reopened.
            d.RgFuncionario->setItemIndex(6);
            d.Btn_Salvar->click();
        });
        // Opens the editor and returns once the handler queued above has saved it, so the checks
        // that follow see the finished inclusion.
        l.TFrameBase1TbIncluirClick();
        // The list has been reloaded and stands on the new row, which the alteration below needs
        // because it edits the current row.
        EXPECT_EQ(l.Qr_Lista->fieldByName("CDCOM").asString(), "A1");
        // The typed values as stored: "10051980" is read as day, month, year and gives 1980-05-10,
        // the mobile loses its mask literals, and the emptied manager commission becomes 0.00. The
        // CPF was not touched and is stored as blanks, not as null.
        EXPECT_EQ(gravado("select CDCOM, NOMECOMIS, CDLOJA, STATUS, PERCCOMIS, COMISSAOGERENTE, CELULAR, SALARIOATUAL,"
                          " DT_ANIVERSARIO, CPF, TIPOFUNCIONARIO, NIVEL, GERENTE from COMIS"),
                  QStringList{"A1|MARIA APARECIDA DA SILVA|001|A|2.50|0.00|11987654321|1234.56|1980-05-10|           |6|4|N"});

        // Alteration: the row in the controls, the code fixed; a cleared date becomes null.
        script.onForm<TFrm_DetalhesFun>([&](TFrm_DetalhesFun& d) {
            EXPECT_EQ(d.windowTitle(), "Alteração de representante");
            EXPECT_FALSE(d.Edt_CdFunc->isEnabled());
            EXPECT_EQ(d.Edt_Nome->text(), "MARIA APARECIDA DA SILVA");
            EXPECT_EQ(d.Edt_comissao->text(), "2,50");
            // A loaded amount is shown with its thousands separator, unlike the "1234,56" left by
            // typing, so both forms of the same number occur in this edit.
            EXPECT_EQ(d.Edt_SalarioAtual->text(), "1.234,56");
            EXPECT_EQ(d.Edt_Celular->text(), "(11) 98765-4321");
            EXPECT_EQ(d.Edt_Aniver->text(), "10/05/1980");
            EXPECT_EQ(d.RgFuncionario->ItemIndex(), 6);
            digitaEm(d.Edt_Nome, "maria aparecida da silva souza");
            d.Edt_Aniver->clear();
            d.Btn_Salvar->click();
        });
        l.TFrameBase1TbAlterarClick();
        // gravado writes a null column as "<null>", which tells the cleared date apart from blanks
        // or an empty text.
        EXPECT_EQ(gravado("select NOMECOMIS, DT_ANIVERSARIO from COMIS"), QStringList{"MARIA APARECIDA DA SILVA SOUZA|<null>"});

        // A client names the representative: nothing is deleted.
        tdb.exec("insert into CLIENTES (CDCLIE, NOME, CDCOM) values (1, 'CLIENTE', 'A1')");
        // The script collects messages until it is cleared, so it is emptied before each deletion
        // to let the comparison cover exactly the messages of that click.
        script.clearMessages();
        l.TFrameBase1TbExcluirClick();
        EXPECT_EQ(script.texts(), QStringList{"Existem clientes com este representante. A exclusão não será realizada."});
        EXPECT_EQ(gravado("select count(*) from COMIS"), QStringList{"1"});

        tdb.exec("delete from CLIENTES");
        script.clearMessages();
        // The answer has to be waiting before the click, because the question is asked and
        // answered inside it.
        script.answer(ui::Button::Yes);
        l.TFrameBase1TbExcluirClick();
        EXPECT_EQ(script.texts(), QStringList{"Deseja Excluir MARIA APARECIDA DA SILVA SOUZA ?"});
        EXPECT_EQ(gravado("select count(*) from COMIS"), QStringList{"0"});
        // The audit text is cut at 50 characters: "Excluiu o representante nº A1 " takes 30, which
        // leaves 20 for the name, "MARIA APARECIDA DA S". This being the sole row also shows that
        // the inclusion, the alteration and the refused deletion wrote none.
        EXPECT_EQ(gravado("select USUARIO, TELA, OBS from USUARIOFEZ"),
                  QStringList{"ANA|Tela Cadastro de representantes|Excluiu o representante nº A1 MARIA APARECIDA DA S"});
        l.close();
    });
}

// Works on an editor created directly, without a list behind it, so the title is set by hand. The
// one existing row belongs to store '002' and serves both as the duplicate code and as the count
// that must not change.
TEST_F(PessoalTest, EditorRefusesBadInputAndKeepsCtrlVAsPaste)
{
    tdb.exec("insert into COMIS (CDCOM, NOMECOMIS, CDLOJA, STATUS) values ('B1', 'OUTRA LOJA', '002', 'A')");
    auto* d = new TFrm_DetalhesFun;
    d->setWindowTitle("Inclusão de representantes");
    d->show();
    // Qt delivers focus changes to edits of the active window, and the checks made on leaving a
    // field depend on them.
    QApplication::setActiveWindow(d);
    QCoreApplication::processEvents();

    // Two commas cannot be an amount: a message, and nothing is written.
    const struct {
        const char* codigo;
        const char* nome;
        const char* comissao;
        const char* mensagem;
    } casos[] = {
        {"", "X", "0", "O código do representante não pode ser deixado em branco."},
        {"C1", "", "0", "O campo nome não pode ser deixado em branco."},
        {"C1", "NOME", "1,2,3", "Valor inválido."},
    };
    // The cases share one editor, which stays open after each refused save. The fields are filled
    // with setText so that a value such as "1,2,3" arrives whole whatever the key handling would
    // do to it.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensagem);
        d->Edt_CdFunc->setText(c.codigo);
        d->Edt_Nome->setText(c.nome);
        d->Edt_comissao->setText(c.comissao);
        script.clearMessages();
        d->Btn_Salvar->click();
        // value(0) gives an empty text when there was no message, so a missing message fails the
        // comparison instead of reading past the end of the list.
        EXPECT_EQ(script.texts().value(0), QString::fromUtf8(c.mensagem));
    }
    // The count is still the 1 row inserted at the start, so none of the three refused saves wrote
    // anything.
    EXPECT_EQ(gravado("select count(*) from COMIS"), QStringList{"1"});

    // The code of another store is announced when the code edit is left.
    d->Edt_comissao->setText("0");
    // Events still pending from the refused saves run now, before the messages are cleared, so
    // that they cannot add to the list compared below.
    QCoreApplication::processEvents();
    script.clearMessages();
    d->Edt_CdFunc->setText("B1");
    d->Edt_CdFunc->setFocus();
    enter(d->Edt_CdFunc);
    EXPECT_EQ(script.texts(), QStringList{"O código do representante já foi cadastrado."});

    // Ctrl+V pastes and opens nothing; the button still opens the (empty) consultation.
    QApplication::clipboard()->setText("XYZ");
    d->Edt_Nome->clear();
    d->Edt_Nome->setFocus();
    script.clearMessages();
    QTest::keyClick(d->Edt_Nome, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(d->Edt_Nome->text(), "XYZ");
    // An opened consultation would have announced "Arquivo vazio.", as the button does two lines
    // further on, so an empty list of messages shows that Ctrl+V opened none.
    EXPECT_TRUE(script.texts().isEmpty());
    d->BtnVendas->click();
    EXPECT_EQ(script.texts(), QStringList{"Arquivo vazio."});
    // Queued for the question the editor asks when it is left with Btn_Sair.
    script.answer(ui::Button::Yes);
    d->Btn_Sair->click();
}

// The representative's CNPJ as the clerk types it: letters in its first twelve places (lower case
// typed, upper case kept and stored), digits in the check places; a wrong number is announced on
// leaving the field, which takes the focus back.
TEST_F(PessoalTest, TheCnpjTakesLettersInItsFirstTwelvePlaces)
{
    // Each case gives the keys typed, the text the edit must then show and the number that must be
    // stored; a null stored number marks one that has to be refused. A fresh editor and an emptied
    // table keep the cases independent of each other.
    for (const CasoCnpjDigitado& c : kCasosCnpjDigitado) {
        SCOPED_TRACE(c.caso);
        tdb.exec("delete from COMIS");
        script.clearMessages();
        auto* d = new TFrm_DetalhesFun;
        d->setWindowTitle("Inclusão de representante");
        d->show();
        QApplication::setActiveWindow(d);
        QCoreApplication::processEvents();
        digitaEm(d->Edt_CdFunc, "c1");
        digitaEm(d->Edt_Nome, "empresa representante");
        digitaEm(d->Edt_Cnpj, QString::fromLatin1(c.teclas));
        EXPECT_EQ(d->Edt_Cnpj->displayText(), QString::fromUtf8(c.mostrado));
        // The click moves the focus out of the CNPJ edit as a clerk would, which sets off its
        // check; the events are then processed so that the message and the return of the focus are
        // over before they are examined.
        QTest::mouseClick(d->Edt_Nome, Qt::LeftButton);
        QCoreApplication::processEvents();
        // A refused number ends the case here: the message appears, the focus is back in the
        // field, and leaving the editor writes no row.
        if (!c.gravado) {
            EXPECT_EQ(script.texts(), QStringList{"CNPJ inválido."});
            EXPECT_TRUE(d->Edt_Cnpj->hasFocus());
            script.answer(ui::Button::Yes);
            QTest::mouseClick(d->Btn_Sair, Qt::LeftButton);
            EXPECT_EQ(gravado("select count(*) from COMIS"), QStringList{"0"});
            continue;
        }
        // The collected messages are added to the failure text, because an unexpected message is
        // the likeliest reason for a missing row.
        EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join("; ").toStdString();
        QTest::mouseClick(d->Btn_Salvar, Qt::LeftButton);
        EXPECT_EQ(gravado("select CDCOM, NOMECOMIS, CNPJ from COMIS"),
                  QStringList{"C1|EMPRESA REPRESENTANTE|" + QString::fromLatin1(c.gravado)})
            << script.texts().join("; ").toStdString();
    }
}

TEST_F(PessoalTest, TheMailButtonOpensTheAddressAsItsOneRecipient)
{
    QList<QUrl> abertos;
    // Collects the links in place of opening them. The function refers to the local list, so it
    // has to be taken out again at the end of the test, before that list goes out of scope.
    DefineAbridorDeLinks([&](const QUrl& u) {
        abertos << u;
        return true;
    });
    auto* d = new TFrm_DetalhesFun;
    d->setWindowTitle("Inclusão de representante");
    for (const char* endereco : {"ana?cc=outro@exemplo.com", "ana&to=outro@exemplo.com"}) {
        SCOPED_TRACE(endereco);
        abertos.clear();
        d->Edt_Email->setText(endereco);
        d->btn1->click();
        // Stops here if nothing was opened, since the lines below read element 0.
        ASSERT_EQ(abertos.size(), 1);
        EXPECT_EQ(abertos[0].scheme(), "mailto");
        // path() returns the decoded text, so it equals what was typed even though the special
        // characters travel encoded in the link.
        EXPECT_EQ(abertos[0].path(), QString::fromLatin1(endereco));
        EXPECT_TRUE(QUrlQuery(abertos[0]).isEmpty());
    }
    EXPECT_TRUE(script.texts().isEmpty());
    delete d;
    DefineAbridorDeLinks({});
}

// The sale belongs to store '002' while '001' is current and is listed all the same: the
// consultation goes by the salesperson's code, not by the store.
TEST_F(PessoalTest, SalesConsultationListsTheSalespersonItems)
{
    tdb.exec("insert into COMIS (CDCOM, NOMECOMIS, CDLOJA, STATUS) values ('V1', 'VENDEDOR', '001', 'A');"
             "insert into CLIENTES (CDCLIE, NOME, FANTASIA) values (1, 'CLIENTE', 'FANT');"
             "insert into MERCAD (CDMRC, DESCRMERC) values ('P1', 'PARAFUSO');"
             "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDCLIE, CDCOM) values ('002', 10, 'C', 1, 'V1');"
             "insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, CDMRC, PRUNIT, QUANTIDADE) values ('002', 10, 1, 'P1', 1234.5, 2)");
    auto* d = new TFrm_DetalhesFun;
    d->setWindowTitle("Alteração de representante");
    d->Edt_CdFunc->setText("V1");
    d->Edt_Nome->setText("VENDEDOR");
    script.onForm<TFrm_ConsultaVendasComis>([&](TFrm_ConsultaVendasComis& c) {
        EXPECT_EQ(c.windowTitle(), "Venda de: VENDEDOR");
        EXPECT_EQ(c.TFrameBase1->Label1->text(), "Produtos vendidos pelo(a) representante ");
        EXPECT_EQ(c.Modelo->rowCount(), 1);
        EXPECT_EQ(c.Modelo->index(0, 5).data().toString(), "PARAFUSO");
        EXPECT_EQ(c.Modelo->index(0, 6).data().toString(), "1.234,50");
        // RegistraConsultaVendas has not been called in this test, and the print button is
        // disabled. The next test calls it and expects the button enabled.
        EXPECT_FALSE(c.TFrameBase1->Tblistar->isEnabled());
        // Sorting by the product code names its table.
        script.onForm<QDialog>([](QDialog& p) { p.reject(); });
        // CDMRC exists both in MERCVENDAS and in MERCAD, so an order by the bare column name would
        // be ambiguous. The dialog that the title click brings up is rejected by the handler
        // above, and the row must still be listed afterwards.
        c.TitleClick(3);
        EXPECT_EQ(c.Qr_Lista->recordCount(), 1);
        c.close();
    });
    d->BtnVendasClick();
    // Zero pending forms proves that the consultation did open; without this check its handler,
    // with every expectation in it, could be skipped unnoticed.
    EXPECT_EQ(script.pendingForms(), 0);
    delete d;
}

// "Imprimir" and Shift in the grid print the current row's sale through the sales list, only a
// sale of the current store naming the person; afterwards the grid is back at its first row.
TEST_F(PessoalTest, TheSalesConsultationsPrintTheCurrentRowsSaleOfTheCurrentStore)
{
    // Must come before the consultations are opened, as they expect to find the sales list's
    // printing in place.
    RegistraConsultaVendas();
    Cliente(1, "CLIENTE COMPRADOR").fantasia("FANT").grava(tdb);
    Produto("P1").descricao("PARAFUSO").grava(tdb);
    Produto("P2").descricao("ARRUELA").grava(tdb);
    // Sale 10 is of the current store and sale 11 of store '002'. Both name V1 and I1, so the same
    // two rows serve the representative's and the installer's consultation. The total of sale 10
    // agrees with its item: 2 x 12.345 = 24.69.
    tdb.exec("insert into COMIS (CDCOM, NOMECOMIS, CDLOJA, STATUS) values ('V1', 'VENDEDOR', '001', 'A');"
             "insert into INSTALADOR (CDINST, NOMEINST, CDLOJA, STATUS) values ('I1', 'INSTALADOR', '001', 'A');"
             "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDCLIE, CDCOM, CDINST, TOTBOLETO) values ('001', 10, 'V', 1, 'V1', 'I1', 24.69);"
             "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDCLIE, CDCOM, CDINST, TOTBOLETO) values ('002', 11, 'V', 1, 'V1', 'I1', 7);"
             "insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, CDMRC, PRUNIT, QUANTIDADE, TIPOOPER) values ('001', 10, 1, 'P1', 12.345, 2, 'V');"
             "insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, CDMRC, PRUNIT, QUANTIDADE, TIPOOPER) values ('002', 11, 1, 'P2', 7, 1, 'V')");
    // The row of the sale, reached with the arrow keys from the first one.
    const auto vaiParaVenda = [](TConsultaVendasPessoa& c, const QString& venda) {
        // Looks for the sale number in column 1 and presses Down once for each row passed, so the
        // grid's current row keeps step with the counter. This holds only if the grid starts on
        // its first row; false means the sale is not listed.
        c.Dbg_Grid->setFocus();
        for (int linha = 0; linha < c.Modelo->rowCount(); ++linha) {
            if (c.Modelo->index(linha, 1).data().toString() == venda)
                return true;
            QTest::keyClick(c.Dbg_Grid, Qt::Key_Down);
        }
        return false;
    };
    // The steps common to both consultations, written against their shared base class. A failed
    // ASSERT leaves just this lambda, so the outer test continues with its own checks.
    const auto consulta = [&](TConsultaVendasPessoa& c) {
        ASSERT_TRUE(c.TFrameBase1->Tblistar->isEnabled());
        // Both sales are listed, including the one of the other store; the store matters for
        // printing alone.
        ASSERT_EQ(c.Modelo->rowCount(), 2);
        ASSERT_TRUE(vaiParaVenda(c, "10"));
        QStringList impresso;
        // Copies the texts of the pages before closing the preview, so they can be checked after
        // it has gone.
        script.onForm<report::ReportPreview>([&](report::ReportPreview& p) {
            for (const auto& pagina : p.document().pages)
                impresso << pagina.texts();
            p.close();
        });
        QTest::keyClick(c.Dbg_Grid, Qt::Key_Shift);
        EXPECT_EQ(script.pendingForms(), 0);
        EXPECT_TRUE(impresso.contains("PARAFUSO")) << impresso.join("|").toStdString();
        EXPECT_TRUE(impresso.contains("1-CLIENTE COMPRADOR")) << impresso.join("|").toStdString();
        // ARRUELA is the item of sale 11; its absence shows that the printout was limited to the
        // current row's sale.
        EXPECT_FALSE(impresso.contains("ARRUELA"));
        // Back on the first row after printing, which the second search below needs in order to
        // count its steps correctly.
        EXPECT_EQ(c.Dbg_Grid->currentIndex().row(), 0);
        EXPECT_EQ(c.Modelo->rowCount(), 2);

        // The sale of another store is not printed from here.
        ASSERT_TRUE(vaiParaVenda(c, "11"));
        script.clearMessages();
        QTest::mouseClick(c.TFrameBase1->Tblistar, Qt::LeftButton);
        EXPECT_EQ(script.texts(), QStringList{"Arquivo vazio."});
        EXPECT_EQ(c.Modelo->rowCount(), 2);
        QTest::keyClick(c.Dbg_Grid, Qt::Key_Escape);
    };

    // The editor is shown because the button is pressed with a real mouse click, unlike the
    // previous test, which calls BtnVendasClick directly.
    auto* representante = new TFrm_DetalhesFun;
    representante->setWindowTitle("Alteração de representante");
    representante->Edt_CdFunc->setText("V1");
    representante->Edt_Nome->setText("VENDEDOR");
    representante->show();
    script.onForm<TFrm_ConsultaVendasComis>([&](TFrm_ConsultaVendasComis& c) { consulta(c); });
    QTest::mouseClick(representante->BtnVendas, Qt::LeftButton);
    EXPECT_EQ(script.pendingForms(), 0);
    delete representante;

    auto* instalador = new TFrm_DetalhesInstalador;
    instalador->setWindowTitle("Alteração de instalador");
    instalador->Edt_CdFunc->setText("I1");
    instalador->Edt_Nome->setText("INSTALADOR");
    instalador->show();
    script.onForm<TFrm_ConsultaVendasInstalador>([&](TFrm_ConsultaVendasInstalador& c) { consulta(c); });
    QTest::mouseClick(instalador->BtnVendas, Qt::LeftButton);
    EXPECT_EQ(script.pendingForms(), 0);
    delete instalador;
    // This hook is shared by the whole program and is emptied so that later tests do not find
    // printing registered.
    ImprimeVendaUnica() = {};
}

// Takes an installer through inclusion, reopening, refused deletion and deletion, with four-digit
// district and city codes that must come back whole at each reading.
TEST_F(PessoalTest, InstallerKeepsLongAddressCodesAndNineDigitMobile)
{
    naLista<TFrm_Instalador>("Instaladores", [&](TFrm_Instalador& l) {
        EXPECT_EQ(l.windowTitle(), "Cadastro de instaladores");
        EXPECT_EQ(l.TFrameBase1->Label1->text(), "Instalador ");
        script.onForm<TFrm_DetalhesInstalador>([&](TFrm_DetalhesInstalador& d) {
            EXPECT_EQ(d.windowTitle(), "Inclusão de instalador");
            EXPECT_EQ(d.Edt_Celular->inputMask(), "(00) 00000-0000");
            digitaEm(d.Edt_CdFunc, "i1");
            digitaEm(d.Edt_Nome, "joao instalador");
            digitaEm(d.Edt_Celular, "19912345678");
            digitaEm(d.edt_Bairro, "1234");
            // Leaving the field with Enter looks the code up, and the label shows the district's
            // name.
            enter(d.edt_Bairro);
            EXPECT_EQ(d.LblBaiRes->text(), "CENTRO");
            d.Edt_Cidade->clear();
            digitaEm(d.Edt_Cidade, "1234");
            digitaEm(d.Edt_Cesta, "150.75");
            EXPECT_EQ(d.Edt_Cesta->text(), "150,75");
            d.Edt_SalarioFamilia->clear();
            d.Btn_Salvar->click();
        });
        l.TFrameBase1TbIncluirClick();
        // The cleared family allowance is stored as 0.00, and the state, which was not filled in,
        // as a blank instead of null.
        EXPECT_EQ(gravado("select CDINST, NOMEINST, CELULAR, BAIRRO, CIDADE, ESTADO, CESTABASICA, SALARIOFAMILIA from INSTALADOR"),
                  QStringList{"I1|JOAO INSTALADOR|19912345678|1234|1234| |150.75|0.00"});

        // Reopens the saved row: 1234 must still find CAMPINAS, which a code cut to "123" could
        // not, and the eleven stored digits fill the mask as (19) 91234-5678. The editor is then
        // left without saving.
        script.onForm<TFrm_DetalhesInstalador>([&](TFrm_DetalhesInstalador& d) {
            EXPECT_EQ(d.edt_Bairro->text(), "1234");
            EXPECT_EQ(d.Edt_Cidade->text(), "1234");
            EXPECT_EQ(d.LblCidRes->text(), "CAMPINAS");
            EXPECT_EQ(d.Edt_Celular->text(), "(19) 91234-5678");
            script.answer(ui::Button::Yes);
            d.Btn_Sair->click();
        });
        l.TFrameBase1TbAlterarClick();

        tdb.exec("insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDINST) values ('001', 1, 'V', 'I1')");
        script.clearMessages();
        l.TFrameBase1TbExcluirClick();
        EXPECT_EQ(script.texts(), QStringList{"Existem vendas com este instalador. A exclusão não será realizada."});
        // With the sale gone nothing names I1 any more, so the same click now goes through to the
        // deletion.
        tdb.exec("delete from CABVENDAS");
        script.answer(ui::Button::Yes);
        l.TFrameBase1TbExcluirClick();
        // This text has fewer than 50 characters, so the name appears whole here, unlike the
        // representative's longer one in the first test.
        EXPECT_EQ(gravado("select OBS from USUARIOFEZ"), QStringList{"Excluiu o instalador nº I1 JOAO INSTALADOR"});
        EXPECT_EQ(gravado("select count(*) from INSTALADOR"), QStringList{"0"});
        l.close();
    });
}

TEST_F(PessoalTest, PrintedListHoldsTheRowsTheListShowsByStore)
{
    // The codes run against the store order: '01' belongs to store '002' and '02' is inactive. A
    // printout that ignored the grouping or the status filter would therefore show up at once.
    tdb.exec("insert into COMIS (CDCOM, NOMECOMIS, CDLOJA, STATUS) values ('01', 'ZE', '002', 'A');"
             "insert into COMIS (CDCOM, NOMECOMIS, CDLOJA, STATUS) values ('02', 'BIA', '001', 'I');"
             "insert into COMIS (CDCOM, NOMECOMIS, CDLOJA, STATUS) values ('03', 'ALE', '001', 'A');"
             "insert into COMIS (CDCOM, NOMECOMIS, CDLOJA, STATUS) values ('04', 'ANA', '001', 'A')");
    naLista<TFrm_Func>("Representantes", [&](TFrm_Func& l) {
        EXPECT_EQ(l.Modelo->rowCount(), 3);   // the active ones of every store
        const report::Document& ativos = imprime(l);
        EXPECT_EQ(faixas(ativos, "Grupo"), (QStringList{"001|LOJA UM", "002|LOJA DOIS"}));
        // ZE has the lowest code but is printed last, because the rows are grouped by store and
        // '002' follows '001'.
        EXPECT_EQ(faixas(ativos, "Detalhe"), (QStringList{"03|ALE|A|001", "04|ANA|A|001", "01|ZE|A|002"}));
        EXPECT_EQ(faixas(ativos, "Sumario"), QStringList{"Quantidade de Registros :|3"});

        // Index 1 selects the inactive rows and 0 the active ones; the click handler is called by
        // hand after setting the index so that the list is queried again.
        l.RgSituacao->setItemIndex(1);
        l.RgSituacaoClick();
        EXPECT_EQ(faixas(imprime(l), "Detalhe"), QStringList{"02|BIA|I|001"});

        // A column search: the current store's active rows whose name starts with the text.
        l.RgSituacao->setItemIndex(0);
        l.RgSituacaoClick();
        script.onForm<TFrm_PesqGeral>([&](TFrm_PesqGeral& p) {
            p.Ed_pesquisa->setText("AN");
            QTest::keyClick(p.Ed_pesquisa, Qt::Key_Return);
        });
        // Opens the search on column 2, the name. "AN" matches ANA but not ALE, so one row of the
        // three remains, and the printout must narrow down with it.
        l.TitleClick(2);
        ASSERT_EQ(l.Modelo->rowCount(), 1);
        const report::Document& pesquisa = imprime(l);
        EXPECT_EQ(faixas(pesquisa, "Grupo"), QStringList{"001|LOJA UM"});
        EXPECT_EQ(faixas(pesquisa, "Detalhe"), QStringList{"04|ANA|A|001"});
        l.close();
    });
}

TEST_F(PessoalTest, DeletionIsRefusedWhileAnyOfTheFiveTablesNamesTheRepresentative)
{
    const struct {
        const char* tabela;
        const char* linha;
        const char* mensagem;
    } casos[] = {
        {"CLIENTES", "insert into CLIENTES (CDCLIE, NOME, CDCOM) values (1, 'CLIENTE', 'R1')",
         "Existem clientes com este representante. A exclusão não será realizada."},
        {"CABPEDVENDAS", "insert into CABPEDVENDAS (NPEDIDO, CDCOM) values (1, 'R1')",
         "Existem pedidos de venda com este representante. A exclusão não será realizada."},
        {"CABVENDAS", "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDCOM) values ('001', 1, 'V', 'R1')",
         "Existem vendas com este representante. A exclusão não será realizada."},
        {"CONTASAPAGAR", "insert into CONTASAPAGAR (SEQUENCIA, CDCOM) values (1, 'R1')",
         "Existem contas a pagar com este representante. A exclusão não será realizada.."},
        {"CONTASARECEBER", "insert into CONTASARECEBER (SEQUENCIA, CDCOM) values (1, 'R1')",
         "Existem contas a receber com este representante. A exclusão não será realizada."},
    };
    tdb.exec("insert into COMIS (CDCOM, NOMECOMIS, CDLOJA, STATUS) values ('R1', 'RUI', '001', 'A')");
    // One table at a time names R1 and is emptied again at the end of its turn, so the message
    // expected in the next turn can come from no other table.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tabela);
        tdb.exec(c.linha);
        naLista<TFrm_Func>("Representantes", [&](TFrm_Func& l) {
            script.clearMessages();
            l.TFrameBase1TbExcluirClick();
            // The list holds the refusal alone: the user is not asked to confirm a deletion that
            // cannot take place.
            EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(c.mensagem)});
            l.close();
        });
        EXPECT_EQ(gravado("select CDCOM from COMIS"), QStringList{"R1"});
        // A refused deletion must not leave an audit row either.
        EXPECT_TRUE(gravado("select OBS from USUARIOFEZ").isEmpty());
        tdb.exec(QStringLiteral("delete from ") + c.tabela);
    }
}

TEST_F(PessoalTest, ARepresentativeDeletedOrChangedAtAnotherWorkstationIsNotSavedOver)
{
    const struct {
        const char* outraEstacao;
        const char* mensagem;
        // The name that must be in the table at the end; an empty text stands for no row at all.
        const char* depois;
    } casos[] = {
        {"delete from COMIS where CDCOM = 'R1'", "Este registro foi excluído em outra estação e não pôde ser gravado.", ""},
        {"update COMIS set NOMECOMIS = 'RUI BARBOSA' where CDCOM = 'R1'",
         "Este registro foi alterado em outra estação depois que esta tela foi aberta.\r"
         "Nada foi gravado: feche a tela e altere-o de novo.", "RUI BARBOSA"},
    };
    // The row is recreated for each case, then changed behind the editor's back while the editor
    // still holds the values it loaded.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.outraEstacao);
        tdb.exec("delete from COMIS; insert into COMIS (CDCOM, NOMECOMIS, CDLOJA, STATUS, GERENTE, TIPOFUNCIONARIO) "
                 "values ('R1', 'RUI', '001', 'A', 'N', '6')");
        script.clearMessages();
        naLista<TFrm_Func>("Representantes", [&](TFrm_Func& l) {
            script.onForm<TFrm_DetalhesFun>([&](TFrm_DetalhesFun& d) {
                tdb.exec(c.outraEstacao);
                d.Btn_Salvar->click();
                // The refused save keeps the editor open, so it has to be left through Btn_Sair,
                // with an answer queued for its question.
                EXPECT_TRUE(d.isVisible());
                script.answer(ui::Button::Yes);
                d.Btn_Sair->click();
            });
            l.TFrameBase1TbAlterarClick();
            l.close();
        });
        EXPECT_EQ(script.texts().value(0), QString::fromUtf8(c.mensagem));
        const QString depois = QString::fromUtf8(c.depois);
        // After the deletion the table must stay empty, so the save may not bring the row back;
        // after the change the other station's name must survive.
        EXPECT_EQ(gravado("select NOMECOMIS from COMIS"), depois.isEmpty() ? QStringList{} : QStringList{depois});
    }
}

// A representative stored with placeholder numbers (CPF and CNPJ of one repeated digit) is saved
// after the name was changed by keys, passing through both fields saying nothing, the numbers as
// stored; a CPF typed anew is checked on leaving.
TEST_F(PessoalTest, AStoredPlaceholderNumberNeverBlocksTheSaveOfOtherFields)
{
    tdb.exec("insert into COMIS (CDCOM, NOMECOMIS, CDLOJA, STATUS, GERENTE, TIPOFUNCIONARIO, CPF, CNPJ) "
             "values ('R1', 'RUI', '001', 'A', 'N', '6', '00000000000', '00000000000000')");
    // Opens the alteration of the table's single row and lets the given function drive the editor.
    // The messages are cleared first, so the list read afterwards belongs to this pass alone.
    auto altera = [&](const std::function<void(TFrm_DetalhesFun&)>& drive) {
        script.clearMessages();
        naLista<TFrm_Func>("Representantes", [&](TFrm_Func& l) {
            script.onForm<TFrm_DetalhesFun>(drive);
            l.TFrameBase1TbAlterarClick();
            l.close();
        });
    };
    altera([&](TFrm_DetalhesFun& d) {
        // Entering each field and leaving it with Tab sets off the check made on leaving, which
        // has to stay silent for a number that was not changed.
        for (QLineEdit* e : {d.Edt_Cpf, d.Edt_Cnpj}) {
            QTest::mouseClick(e, Qt::LeftButton);
            QTest::keyClick(e, Qt::Key_Tab);
            QCoreApplication::processEvents();
        }
        QTest::mouseClick(d.Edt_Nome, Qt::LeftButton);
        // End puts the cursor behind the stored name, so the typed text is appended and "RUI"
        // becomes "RUI NOVO".
        QTest::keyClick(d.Edt_Nome, Qt::Key_End);
        QTest::keyClicks(d.Edt_Nome, QStringLiteral(" NOVO"));
        QTest::mouseClick(d.Btn_Salvar, Qt::LeftButton);
        // The editor closes itself after a successful save, so being hidden shows that the save
        // went through.
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(script.texts(), QStringList{});
    EXPECT_EQ(gravado("select NOMECOMIS, CPF, CNPJ from COMIS"), QStringList{"RUI NOVO|00000000000|00000000000000"});

    altera([&](TFrm_DetalhesFun& d) {
        // The check digits of this number agree by arithmetic (54 x 10 and 65 x 10 both leave 1
        // when divided by 11), so its refusal rests on the repeated digit.
        digitaEm(d.Edt_Cpf, QStringLiteral("11111111111"));
        QTest::keyClick(d.Edt_Cpf, Qt::Key_Tab);
        QCoreApplication::processEvents();
        EXPECT_EQ(script.texts(), QStringList{"CPF inválido."});
        script.answer(ui::Button::Yes);
        d.Btn_Sair->click();
    });
    EXPECT_EQ(gravado("select CPF from COMIS"), QStringList{"00000000000"});
}

TEST_F(PessoalTest, AnAlterationMovesTheRowToTheCurrentStoreAndTheManagerIsNamedOnLeavingItsCode)
{
    // G1 is an active manager and G2 an inactive one. All three rows start in store '002', so
    // finding '001' in R1 at the end can only come from the save.
    tdb.exec("insert into COMIS (CDCOM, NOMECOMIS, CDLOJA, STATUS, GERENTE, TIPOFUNCIONARIO) values ('R1', 'RUI', '002', 'A', 'N', '6');"
             "insert into COMIS (CDCOM, NOMECOMIS, CDLOJA, STATUS, GERENTE) values ('G1', 'GIL', '002', 'A', 'S');"
             "insert into COMIS (CDCOM, NOMECOMIS, CDLOJA, STATUS, GERENTE) values ('G2', 'GUTO', '002', 'I', 'S')");
    // Typed and left with Enter: the label follows the code.
    auto gerente = [&](TFrm_DetalhesFun& d, const char* codigo) {
        d.Edt_CdGer->setFocus();
        digitaEm(d.Edt_CdGer, codigo);
        enter(d.Edt_CdGer);
        return d.lblgerente->text();
    };
    naLista<TFrm_Func>("Representantes", [&](TFrm_Func& l) {
        // The list holds more than one row and the editor opens on the current one, so R1 has to
        // be found first.
        ASSERT_TRUE(l.Qr_Lista->locate("CDCOM", "R1"));
        script.onForm<TFrm_DetalhesFun>([&](TFrm_DetalhesFun& d) {
            QApplication::setActiveWindow(&d);
            EXPECT_EQ(gerente(d, "G1"), "GIL");
            EXPECT_EQ(gerente(d, "G2"), "GUTO");   // an alteration names any row
            // An unknown code empties the label instead of leaving the previous manager's name
            // there. G1 is typed again afterwards because the last code entered is the one saved.
            EXPECT_EQ(gerente(d, "XX"), "");
            EXPECT_EQ(gerente(d, "G1"), "GIL");
            d.Btn_Salvar->click();
        });
        l.TFrameBase1TbAlterarClick();

        script.onForm<TFrm_DetalhesFun>([&](TFrm_DetalhesFun& d) {
            QApplication::setActiveWindow(&d);
            EXPECT_EQ(gerente(d, "G2"), "");       // an inclusion names an active manager only
            EXPECT_EQ(gerente(d, "G1"), "GIL");
            script.answer(ui::Button::Yes);
            d.Btn_Sair->click();
        });
        l.TFrameBase1TbIncluirClick();
        l.close();
    });
    // Neither the unknown code nor the inactive manager may raise a "not found" message; the empty
    // label is the sole sign.
    EXPECT_TRUE(script.texts().filter("não foi encontrado").isEmpty()) << script.texts().join("|").toStdString();
    EXPECT_EQ(gravado("select CDLOJA, CDGER from COMIS where CDCOM = 'R1'"), QStringList{"001|G1"});
}

TEST_F(PessoalTest, LoginMarksTodaysBirthdaysAndShowsThem)
{
    // The birth dates are worked out from today so that the result does not depend on the day of
    // the run: ZECA was born 30 years ago today, LIA has her birthday tomorrow.
    const QDate hoje = QDate::currentDate();
    tdb.exec("insert into USUARIO (USUARIO, SENHA, DTCADASTRO, GERENTE) values ('BIA', 'X1', current_date, '4')");
    Query q(dm->DbQuiroval);
    q.setSql("insert into COMIS (CDCOM, CDLOJA, NOMECOMIS, STATUS, CELULAR, DT_ANIVERSARIO) values (:C, '001', :N, 'A', '11987654321', :D)");
    for (const auto& [c, n, d] : {std::tuple{"01", "ZECA", hoje.addYears(-30)}, std::tuple{"02", "LIA", hoje.addDays(1).addYears(-20)}}) {
        q.setParam("C", c);
        q.setParam("N", n);
        q.setParam("D", d);
        q.execSql();
    }
    // Commits the rows inserted through the program's own connection, so that readers outside its
    // transaction see them too.
    dm->IBTransactionQuiroval.commitRetaining();
    Frm_Tabelas = new TFrm_Tabelas;
    // Queued before the login, which opens this window by itself. One row is expected, as LIA's
    // birthday is not today.
    script.onForm<TFrm_Func1>([&](TFrm_Func1& f) {
        EXPECT_EQ(f.windowTitle(), "Aniversariantes do dia");
        EXPECT_EQ(f.TFrameBase1->Label1->text(), "Aniversariantes do dia ");
        EXPECT_EQ(titulosGrade(f), (QStringList{"Local", "Nome", "Celular", "Aniversário"}));
        EXPECT_EQ(f.Modelo->rowCount(), 1);
        // The stored digits stay unformatted in the model; the column's delegate adds the mask
        // when painting, so it is asked for the text directly.
        EXPECT_EQ(static_cast<QStyledItemDelegate*>(f.Dbg_Grid->itemDelegateForColumn(2))->displayText("11987654321", QLocale()), "(11) 98765-4321");
        EXPECT_TRUE(f.TFrameBase1->TbIncluir->isHidden());
        f.close();
    });
    std::unique_ptr<TFrm_Senha> s(static_cast<TFrm_Senha*>(CriaFrmSenha()));
    s->show();
    // User and password are typed in lower case and must match the upper-case values stored in
    // USUARIO.
    QTest::keyClicks(s->edt_Usuario, "bia");
    QTest::keyClicks(s->edt_Senha, "x1");
    s->Image2->click();
    EXPECT_EQ(script.pendingForms(), 0);
    EXPECT_TRUE(script.texts().contains("Existem aniversariantes para hoje."));
    // The login has written the mark X on today's row and left tomorrow's null.
    EXPECT_EQ(gravado("select CDCOM, MARCA from COMIS order by CDCOM"), (QStringList{"01|X", "02|<null>"}));
    // The login form is destroyed before Frm_Tabelas, which is a global pointer and is reset to
    // null so that no later test finds a deleted window.
    s.reset();
    delete Frm_Tabelas;
    Frm_Tabelas = nullptr;
}

// Puts the two columns back to three characters, runs the upgrade and reads the resulting width
// from Firebird's system tables.
TEST_F(PessoalTest, SchemaUpgradeWidensTheInstallerAddressColumns)
{
    tdb.exec("alter table INSTALADOR drop BAIRRO; alter table INSTALADOR drop CIDADE");
    tdb.exec("alter table INSTALADOR add BAIRRO VARCHAR(3); alter table INSTALADOR add CIDADE VARCHAR(3)");
    tdb.exec("insert into PARAMETROS (CDLOJA, EXECUTAALTERADADOS) values ('001', 'S')");
    AlteraTabelas(*dm->IbqAux);
    // The length of a column is kept in RDB$FIELDS, reached through the column's field source. The
    // names there are padded with blanks, hence the trim. Five characters are enough for codes
    // such as 1234.
    EXPECT_EQ(gravado("select trim(RF.RDB$FIELD_NAME), F.RDB$CHARACTER_LENGTH from RDB$RELATION_FIELDS RF"
                      " join RDB$FIELDS F on F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE"
                      " where RF.RDB$RELATION_NAME = 'INSTALADOR' and RF.RDB$FIELD_NAME in ('BAIRRO', 'CIDADE')"
                      " order by 1"),
              (QStringList{"BAIRRO|5", "CIDADE|5"}));
}

} // namespace
