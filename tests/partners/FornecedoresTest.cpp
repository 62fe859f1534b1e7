// The supplier register driven through its three menu entries: suppliers, other creditors and
// carriers kept through the one editor with their delivery and billing row, both rows written in
// one commit, the unattended save of code refusing a bad CNPJ with nothing written, the popups of
// the address codes opening the lookup of the edit clicked, the delete refused while anything
// names the party, and the consultation windows on real rows.
#include "tests/registers/AmbienteCadastros.h"
#include "tests/partners/CasosCnpjDigitado.h"

#include "core/ErroAplicacao.h"
#include "db/BrLocale.h"
#include "core/PesqGeral.h"
#include "core/UnitUtil.h"
#include "partners/Fornec.h"
#include "partners/TelaForn.h"
#include "partners/Unt_ConsultaContasAPagarFornec.h"
#include "partners/Unt_CredorFornecedor.h"
#include "partners/Unt_ProdutosCompra.h"
#include "partners/Unt_ProdutosEmAberto.h"
#include "platform/Links.h"
#include "registers/FuncBase.h"

#include <QComboBox>
#include <QHeaderView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Drives the supplier list and its editor the way a clerk does, then compares the stored rows with
// what was typed. Most tests go through noEditor, which opens the list of a menu entry, queues a
// handler for the editor, clicks include or alter and closes the list again; the test then reads
// the tables through gravado. The script object is shared by the nested windows: it holds the
// handlers of forms still to open, the answers to questions and the messages told, so
// clearMessages comes right before the step whose messages are compared.
class FornecedoresTest : public AmbienteCadastros {
protected:
    // Seeds the codes the editor looks up. Districts and cities come in pairs so that a value
    // landing in the wrong address shows up as the wrong name. Both cities are in SP, which the
    // tests on the state filled by a city rely on. The codes 77, 99, XX and XYZ must stay out of
    // these tables, since tests use them as unknown ones, and user ANA is the name expected in the
    // audit row.
    FornecedoresTest()
    {
        tdb.exec("insert into BAIRRO (CODBAI, BAIRRO) values (1, 'CENTRO');"
                 "insert into BAIRRO (CODBAI, BAIRRO) values (2, 'VILA NOVA');"
                 "insert into CIDADE (CODCID, CIDADE, ESTADO) values (1, 'CAMPINAS', 'SP');"
                 "insert into CIDADE (CODCID, CIDADE, ESTADO) values (2, 'SANTOS', 'SP');"
                 "insert into ESTADO (CDEST, DESCREST) values ('SP', 'SAO PAULO');"
                 "insert into ESTADO (CDEST, DESCREST) values ('RJ', 'RIO DE JANEIRO');"
                 "insert into RAMO (CDRAT, DESCRRAT) values ('IND', 'INDUSTRIA');"
                 "insert into PLANODECONTAS (CDPLAN, DESCRPLAN) values ('0102030004', 'FORNECEDORES');"
                 "insert into LOJA (CDLOJA, FANTASIA) values ('001', 'LOJA UM');"
                 "insert into USUARIO (USUARIO, DTCADASTRO) values ('ANA', '2026-01-01')");
        RegistraJanelasFornecedores();
    }

    // Includes (or alters the party of that number) from the list of the menu entry.
    void noEditor(const QString& entrada, std::function<void(TFrm_DetalhesFornec&)> drive, int alterado = 0)
    {
        naLista<TFrm_Fornec>(entrada, [&](TFrm_Fornec& l) {
            // The handler is queued before the click because the editor opens and is driven during
            // the click itself. The check for zero pending forms further down shows that the
            // editor really appeared; without it a drive that did not run would pass with none of
            // its expectations tried.
            script.onForm<TFrm_DetalhesFornec>(drive);
            if (alterado) {
                l.RgSituacao->setItemIndex(2);
                l.RgSituacaoClick();
                ASSERT_TRUE(l.Qr_Lista->locate("CDFRN", alterado));
                l.TFrameBase1->TbAlterar->click();
            } else {
                l.TFrameBase1->TbIncluir->click();
            }
            EXPECT_EQ(script.pendingForms(), 0);
            // Keeps the number of the party the list stands on, taken before the list closes
            // because the dataset goes with it. It is -1 when the dataset is closed or empty, a
            // value that matches no party number.
            naLinha = l.Qr_Lista->active() && !l.Qr_Lista->isEmpty() ? l.Qr_Lista->fieldByName("CDFRN").asInteger() : -1;
            l.close();
        });
        // Closed forms are destroyed through deferred deletion, which waits for the event loop.
        // Sending those events here frees the editor before the test goes on, so a second noEditor
        // in the same test does not meet the former one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Chooses the kind by clicking the radio button, as the clerk would. The index follows the
    // creation order of the buttons: 0 is stored as F, 1 as C and 2 as T.
    static void tipo(TFrm_DetalhesFornec& f, int item) { f.Rg_Tipo->findChildren<QRadioButton*>().at(item)->click(); }

    // The party's own data and both other addresses filled.
    static void preenche(TFrm_DetalhesFornec& f)
    {
        // The CNPJ has to pass the check digits or the save is refused. For 112223330001 the
        // weighted sum is 102, 102 mod 11 is 3 and 11 - 3 gives 8; with that 8 added the second
        // sum is 120, 120 mod 11 is 10 and 11 - 10 gives 1, hence the ending 81.
        f.Edt_Cgc->setText("11222333000181");
        f.Edt_Razao->setText("FÁBRICA DE PEÇAS LTDA");
        f.Edt_fantasia->setText("FÁBRICA");
        f.Edt_InscEst->setText("123456");
        f.Edt_InscMuni->setText("998");
        f.Edt_Suframa->setText("SUF1");
        // The column stores the position plus one: index 1 is expected back as 2 in INDIEDEST, and
        // a combo left alone is stored as 1.
        f.Cbx_IndIeDest->setCurrentIndex(1);
        f.Edt_PlanoDeContas->setText("0102030004");
        f.Edt_Ramo->setText("IND");
        f.Edt_Contato->setText("JOSÉ");
        f.edt_Telef->setText("1932345678");
        f.edt_Cel1->setText("19987654321");
        f.edt_Fax->setText("1932340000");
        f.Edt_Radio->setText("55*1");
        f.Edt_Cargo1->setText("GERENTE");
        f.Edt_contato2->setText("MARIA");
        f.edt_tel2->setText("1933334444");
        f.Edt_Cargo2->setText("COMPRAS");
        f.edt_logra->setEditText("RUA");
        f.Edt_End->setText("DAS FLORES");
        f.edt_numero->setText("12");
        f.edt_complemento->setText("FUNDOS");
        f.edt_Bairro->setText("1");
        f.Edt_Cidade->setText("1");
        f.Edt_Estado->setText("SP");
        f.Edt_Cep->setText("13000123");
        f.Edt_Site->setText("WWW.FABRICA.COM.BR");
        f.Edt_Email->setText("vendas@fabrica.com.br");
        f.Edt_Banco->setText("001");
        f.Edt_Nomeb->setText("BANCO UM");
        f.Edt_Agencia->setText("1234");
        f.Edt_Conta->setText("5678");
        f.Edt_EndEntr->setText("DO PORTO");
        f.Edt_Baientr->setText("2");
        f.Edt_CidEntr->setText("2");
        f.Edt_EstEntr->setText("SP");
        f.Edt_CepEntr->setText("11000456");
        f.Edt_ContEntr->setText("JOAO");
        f.Edt_FoneEntr->setText("1333334444");
        f.Edt_Radio2->setText("R2");
        // The billing address gets no district on purpose, so that the test can see an empty code
        // stored as null in BAICOB beside the filled BAIENTR.
        f.Edt_EndCob->setText("MATRIZ");
        f.Edt_CepCob->setText("13000789");
        f.Edt_Radio3->setText("R3");
        f.Edt_Obs->setPlainText("linha 1\nlinha 2");
    }

    int naLinha = -1;   // the list's row after the editor closed
    // Takes the highest number as the newest party, which holds only while numbers come from the
    // generator. Call it before a test inserts a high number by hand, such as 900. With an empty
    // table the text read is not a number and the result is 0.
    int ultimo() { return gravado("select max(CDFRN) from FORNEC").value(0).toInt(); }
};

// The three rounds leave their parties in the table, so the last one, a carrier, is the one
// altered afterwards and the count must then still be 3. Party 900 comes last because its number
// would spoil ultimo().
TEST_F(FornecedoresTest, ASupplierACreditorAndACarrierAreKeptThroughTheOneEditor)
{
    const struct {
        const char* entrada;
        const char* caption;
        int tipo;
        const char* gravado;
    } casos[] = {
        {"FornecedoresProdutos", "Inclusão de fornecedor", 0, "F"},
        {"OutrosFornecedores", "Inclusão de outros fornecedores", 1, "C"},
        {"Transportadoras", "Inclusão de transportador", 2, "T"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.entrada);
        script.clearMessages();
        // Declared outside the handler because the label it is copied from dies with the editor
        // when noEditor returns.
        QString numero;
        noEditor(QString::fromLatin1(c.entrada), [&](TFrm_DetalhesFornec& f) {
            EXPECT_EQ(f.windowTitle(), QString::fromUtf8(c.caption));
            EXPECT_EQ(f.PageControle->currentWidget(), f.TsFornecedor);
            // A new party starts on kind 0 whichever menu entry was used; the entry changes the
            // caption but not the radio group. That is why the kind is clicked before the fields
            // are filled.
            EXPECT_EQ(f.Rg_Tipo->ItemIndex(), 0);
            // A party not yet saved has no accounts to consult, so the button is hidden.
            // isVisibleTo asks about the button relative to its form and does not depend on the
            // form itself being on screen.
            EXPECT_FALSE(f.BtnFinanceiro->isVisibleTo(&f));
            tipo(f, c.tipo);
            preenche(f);
            f.Btn_salvar->click();
            // Reading the form after the save works because closing only schedules its deletion;
            // the object lives until noEditor sends the deferred deletes.
            numero = f.LblCodigo->text();
        });
        EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join("; ").toStdString();
        const int codigo = ultimo();
        EXPECT_EQ(numero, QString::number(codigo));
        // gen_id with a step of 0 reads the generator without advancing it. Equality with the
        // party's number shows that the number came from GEN_FORNECEDOR and that the save drew no
        // further one.
        EXPECT_EQ(gravado("select gen_id(GEN_FORNECEDOR, 0) from rdb$database"), QStringList{QString::number(codigo)});
        // The list stands on the new party.
        EXPECT_EQ(naLinha, codigo);
        // The own address and numbers are stored as bare digits, without mask signs. The CPF left
        // empty becomes eleven blanks, whereas the second mobile left empty becomes an empty
        // string, seen as the two bars in a row after 1933334444.
        EXPECT_EQ(gravado("select TIPO, STATUS, FANTASIAFORNEC, RAZAO, CGC, CPF, CEP, CDBAI, CDCID, CDUF, INDIEDEST, CDPLAN,"
                          " CDRAT, CONTATO, TELEFONE, CELULAR, FAX, TELEFONE2, CELULAR2, LOGRADOURO, ENDERECO, EMAIL, OBS"
                          " from FORNEC where CDFRN = " + QString::number(codigo)),
                  QStringList{QString::fromLatin1(c.gravado) + "|A|FÁBRICA|FÁBRICA DE PEÇAS LTDA|11222333000181|           |"
                              "13000123|1|1|SP|2|0102030004|IND|JOSÉ|1932345678|19987654321|1932340000|1933334444||RUA|"
                              "DAS FLORES|vendas@fabrica.com.br|linha 1\nlinha 2"});
        // The two other addresses keep the dash of the postal code, unlike the party's own:
        // 11000456 typed is stored here as 11000-456, while 13000123 in FORNEC stays 13000123.
        // Code that compares the columns must allow for both forms.
        EXPECT_EQ(gravado("select ENDENTR, BAIENTR, CIDENTR, ESTENTR, CEPENTR, CONTENTR, FONEENTR, RADIO1, ENDCOB, BAICOB,"
                          " CEPCOB, RADIO2 from ENDFORNEC where CDFRN = " + QString::number(codigo)),
                  QStringList{"DO PORTO|2|2|SP|11000-456|JOAO|1333334444|R2|MATRIZ|<null>|13000-789|R3"});
    }

    // An alteration rewrites the party and its other addresses, loading what was saved.
    const int codigo = ultimo();
    // Each expectation before the first change proves loading: the kind, the combo position and
    // the masks must come back from the stored text, for instance 0102030004 shown as
    // 01.02.03.0004. The changes after them then clear fields that held values, which an insert
    // with empty fields would not exercise.
    noEditor("Transportadoras", [&](TFrm_DetalhesFornec& f) {
        EXPECT_EQ(f.windowTitle(), "Alteração de transportador");
        EXPECT_EQ(f.Rg_Tipo->ItemIndex(), 2);
        EXPECT_EQ(f.Edt_Cgc->displayText(), "11.222.333/0001-81");
        EXPECT_EQ(f.Edt_PlanoDeContas->displayText(), "01.02.03.0004");
        EXPECT_EQ(f.Edt_CepEntr->displayText(), "11000-456");
        EXPECT_EQ(f.Cbx_IndIeDest->currentIndex(), 1);
        EXPECT_EQ(f.LblRamo->text(), "INDUSTRIA");
        EXPECT_TRUE(f.BtnFinanceiro->isEnabled());
        f.RgStatus->setItemIndex(1);
        f.Edt_Cgc->clear();
        f.Edt_Cep->clear();
        f.edt_Bairro->clear();
        f.Edt_EndEntr->setText("NOVO");
        f.Edt_CepCob->clear();
        f.Btn_salvar->click();
    }, codigo);
    EXPECT_EQ(gravado("select count(*) from FORNEC"), QStringList{"3"});
    // Cleared numbers are written as blanks of the full column length, fourteen for the CNPJ and
    // eight for the postal code, but a cleared district is null.
    EXPECT_EQ(gravado("select STATUS, CGC, CEP, CDBAI, TIPO from FORNEC where CDFRN = " + QString::number(codigo)),
              QStringList{"I|              |        |<null>|T"});
    // An emptied postal code of these addresses is stored as its bare mask: five blanks, the dash
    // and three blanks. A query for missing codes in ENDFORNEC has to look for that text and not
    // only for null.
    EXPECT_EQ(gravado("select ENDENTR, CEPCOB from ENDFORNEC where CDFRN = " + QString::number(codigo)),
              QStringList{"NOVO|     -   "});

    // A party without its address row gets one at its first alteration.
    tdb.exec("insert into FORNEC (CDFRN, FANTASIAFORNEC, RAZAO, TIPO, STATUS) values (900, 'VELHO', 'VELHO SA', 'F', 'A')");
    noEditor("FornecedoresProdutos", [&](TFrm_DetalhesFornec& f) {
        EXPECT_EQ(f.windowTitle(), "Alteração de Fornecedor");
        f.Btn_salvar->click();
    }, 900);
    EXPECT_EQ(gravado("select CDFRN, CEPENTR, BAIENTR from ENDFORNEC where CDFRN = 900"), QStringList{"900|     -   |<null>"});
}

// Here the form is filled and saved by code without ever being shown, as an import does it. A
// refusal must then reach the caller as an ErroDeEntrada in addition to the messages, because
// nobody is looking at the form.
TEST_F(FornecedoresTest, TheUnattendedSaveRefusesABadCnpjOrAnUnknownCodeWithNothingWrittenAndSavesAGoodOne)
{
    // The list holds the messages in the order they are told, and the last one must also be the
    // text of the exception. The number ending in 82 differs from the valid 81 only in its second
    // check digit, and it is told twice, with a small and a capital I. The second case has a good
    // number, so only the state XX can refuse it.
    const struct {
        const char* cnpj;
        const char* estado;
        QStringList mensagens;
    } recusas[] = {
        {"11.222.333/0001-82", "SP", {"CNPJ inválido.", "CNPJ Inválido."}},
        {"11.222.333/0001-81", "XX", {"A sigla do estado não foi encontrada."}},
    };
    for (const auto& r : recusas) {
        SCOPED_TRACE(r.cnpj);
        script.clearMessages();
        // The global pointer is set together with the local one, as the form's code expects.
        // QPointer turns null by itself when the form is destroyed, which lets the test ask later
        // whether the form is still there.
        QPointer<TFrm_DetalhesFornec> f = Frm_DetalhesFornec = new TFrm_DetalhesFornec;
        f->setWindowTitle("Inclusão de fornecedor");
        f->Edt_fantasia->setText("EMITENTE");
        f->Edt_Razao->setText("EMITENTE DA NOTA LTDA");
        f->Edt_Estado->setText(QString::fromLatin1(r.estado));
        f->Edt_Cgc->setText(QString::fromLatin1(r.cnpj));
        try {
            f->Btn_SalvarClick();
            // Reached only if the save returned normally; without this line a save that refused
            // nothing would be caught only by the later comparisons.
            ADD_FAILURE() << "the save did not refuse";
        }
        catch (const ErroDeEntrada& e) {
            EXPECT_EQ(e.mensagem(), r.mensagens.last());
        }
        EXPECT_EQ(script.texts(), r.mensagens);
        EXPECT_EQ(gravado("select count(*) from FORNEC"), QStringList{"0"});
        EXPECT_EQ(gravado("select count(*) from ENDFORNEC"), QStringList{"0"});
        // After a refusal the form stays alive and belongs to the caller, so the test deletes it
        // before the next round creates another.
        delete f.data();
    }

    // The import's fill: the issuer is saved as a supplier, found again by the 14 digits of its CNPJ.
    script.clearMessages();
    QPointer<TFrm_DetalhesFornec> f = Frm_DetalhesFornec = new TFrm_DetalhesFornec;
    f->setWindowTitle("Inclusão de fornecedor");
    f->PageControle->setCurrentIndex(0);
    f->LblCodigo->clear();
    f->Edt_fantasia->setText("EMITENTE");
    f->Edt_Razao->setText("EMITENTE DA NOTA LTDA");
    f->edt_Telef->setText("1133334444");
    f->Edt_End->setText("AV PAULISTA");
    f->edt_numero->setText("1000");
    f->edt_Bairro->setText("2");
    f->Edt_Cidade->setText("2");
    f->Edt_Estado->setText("SP");
    f->Edt_Cep->setText("11000-100");
    f->Edt_InscEst->setText("ISENTO");
    f->Edt_Cgc->setText("11.222.333/0001-81");
    f->Btn_SalvarClick();
    EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join("; ").toStdString();
    // After a good save the form disposes of itself by deferred deletion. The events are sent by
    // hand because no event loop runs here, and only then can the two pointers be expected to be
    // null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.isNull());
    EXPECT_EQ(Frm_DetalhesFornec, nullptr);
    // The number was entered with its dots, slash and dash but is searched by its fourteen digits,
    // so finding the row proves that the mask signs were removed. Kind, status and the third value
    // were not set by the fill: F, A and 1 are what the form gives by default.
    EXPECT_EQ(gravado("select TIPO, STATUS, INDIEDEST, CEP, TELEFONE, CDBAI, CDCID from FORNEC where CGC = '11222333000181'"),
              QStringList{"F|A|1|11000100|1133334444|2|2"});
    EXPECT_EQ(gravado("select count(*) from ENDFORNEC"), QStringList{"1"});
}

TEST_F(FornecedoresTest, AFailedAddressRowLeavesNoPartyBehindAndTheFormOpenForAnotherTry)
{
    // The constraint makes the database itself refuse the address row, after the form's own checks
    // have passed. That is the one way here to have the party's insert succeed and the second
    // insert fail inside the same save.
    tdb.exec("alter table ENDFORNEC add constraint CK_ENDFORNEC_TESTE check (CONTENTR is null or CONTENTR <> 'FALHA')");
    noEditor("FornecedoresProdutos", [&](TFrm_DetalhesFornec& f) {
        f.Edt_Razao->setText("PARCIAL LTDA");
        f.Edt_fantasia->setText("PARCIAL");
        f.Edt_ContEntr->setText("FALHA");
        f.Btn_salvar->click();
        EXPECT_FALSE(script.texts().isEmpty());
        EXPECT_TRUE(f.isVisible());
        // The number label must stay empty after the rollback. A number left there would name a
        // party that does not exist and could make the next try look like an alteration.
        EXPECT_TRUE(f.LblCodigo->text().isEmpty());
        EXPECT_EQ(gravado("select count(*) from FORNEC"), QStringList{"0"});
        f.Edt_ContEntr->setText("PAULO");
        f.Btn_salvar->click();
    });
    // The inner join returns a single line only if the second try wrote one party and one address
    // under the same number, with no remains of the first try.
    EXPECT_EQ(gravado("select F.RAZAO, E.CONTENTR from FORNEC F join ENDFORNEC E on E.CDFRN = F.CDFRN"),
              QStringList{"PARCIAL LTDA|PAULO"});
}

TEST_F(FornecedoresTest, EachRefusalOfTheSaveIsToldAndWritesNothing)
{
    const struct {
        const char* razao;
        const char* fantasia;
        const char* bairro;
        const char* mensagem;
    } casos[] = {
        {"", "NOME", "", "O campo razão não pode ser deixado em branco."},
        {"RAZAO", "", "", "O campo fantasia não pode ser deixado em branco."},
        {"RAZAO", "NOME", "77", "O código do bairro não foi encontrado."},
    };
    // One editor serves the three refusals in turn, which works only because a refusal leaves it
    // open. Each round sets the three fields anew, so just one of them is wrong at a time;
    // district 77 is not among the seeded ones.
    noEditor("FornecedoresProdutos", [&](TFrm_DetalhesFornec& f) {
        for (const auto& c : casos) {
            SCOPED_TRACE(c.mensagem);
            script.clearMessages();
            f.Edt_Razao->setText(QString::fromLatin1(c.razao));
            f.Edt_fantasia->setText(QString::fromLatin1(c.fantasia));
            f.edt_Bairro->setText(QString::fromLatin1(c.bairro));
            f.Btn_salvar->click();
            EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(c.mensagem)});
            EXPECT_TRUE(f.isVisible());
        }
        // One blank is a name.
        script.clearMessages();
        // The required fields are compared with the empty string, without trimming, so a single
        // blank passes and the party is saved.
        f.Edt_Razao->setText(" ");
        f.Edt_fantasia->setText(" ");
        f.edt_Bairro->clear();
        f.Btn_salvar->click();
    });
    EXPECT_TRUE(script.texts().isEmpty());
    EXPECT_EQ(gravado("select count(*) from FORNEC"), QStringList{"1"});
}

// A character the database cannot hold, typed into any field of the table, is refused by name with
// the field focused, and nothing is written; the same text without it saves.
TEST_F(FornecedoresTest, ACharacterTheDatabaseCannotHoldIsNamedWithTheFieldFocused)
{
    const QString emoji = QString::fromUtf8("😀");
    noEditor("FornecedoresProdutos", [&](TFrm_DetalhesFornec& f) {
        f.Edt_Cgc->setText("11222333000181");
        f.Edt_Razao->setFocus();
        digita(f.Edt_Razao, QStringLiteral("FABRICA LTDA"));
        f.Edt_fantasia->setFocus();
        digita(f.Edt_fantasia, QStringLiteral("FABRICA"));
        f.Edt_Contato->setFocus();
        digita(f.Edt_Contato, QStringLiteral("JOSE "));
        // The emoji takes two UTF-16 units. It is sent as the text of one key event so that both
        // halves enter the field together, as an input method would deliver them.
        QTest::sendKeyEvent(QTest::Click, f.Edt_Contato, Qt::Key_unknown, emoji, Qt::NoModifier);
        script.clearMessages();
        f.Btn_salvar->click();
        QString recusa;
        // The second argument receives the refused characters alone: from JOSE followed by a blank
        // and the emoji, only the emoji comes back. The message is then built with the same
        // function the program uses, so the test does not repeat its wording.
        br::textoGravavel(f.Edt_Contato->text(), &recusa);
        EXPECT_EQ(recusa, emoji);
        EXPECT_EQ(script.texts(), QStringList{br::mensagemCaracteresRecusados(emoji)});
        EXPECT_TRUE(f.isVisible());
        // Asks the form for its focus widget and not the application, so the result does not
        // depend on the window being the active one.
        EXPECT_EQ(f.focusWidget(), f.Edt_Contato);
        EXPECT_EQ(gravado("select count(*) from FORNEC where RAZAO = 'FABRICA LTDA'"), QStringList{"0"});
        f.Edt_Contato->selectAll();
        QTest::keyClick(f.Edt_Contato, Qt::Key_Backspace);
        digita(f.Edt_Contato, QStringLiteral("JOSE"));
        script.clearMessages();
        f.Btn_salvar->click();
    });
    EXPECT_EQ(gravado("select CONTATO from FORNEC where RAZAO = 'FABRICA LTDA'"), QStringList{"JOSE"});
}

// The editor remembers the row as it was read and compares it when saving. The first case removes
// that row, the second changes a field the clerk did not touch; in both the form stays open and
// nothing is written.
TEST_F(FornecedoresTest, APartyDeletedOrChangedAtAnotherWorkstationIsNotSavedOver)
{
    const struct {
        const char* outraEstacao;
        const char* mensagem;
        const char* depois;
    } casos[] = {
        {"delete from FORNEC where CDFRN = 9", "Este registro foi excluído em outra estação e não pôde ser gravado.", ""},
        {"update FORNEC set FANTASIAFORNEC = 'OUTRO NOME' where CDFRN = 9",
         "Este registro foi alterado em outra estação depois que esta tela foi aberta.\r"
         "Nada foi gravado: feche a tela e altere-o de novo.", "OUTRO NOME"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.outraEstacao);
        // Seeded again in each round, since the first case deletes the party and the second
        // renames it. No address row is inserted, and a save that went through would create one,
        // so the count of ENDFORNEC at the end of the round tells whether anything was written.
        tdb.exec("delete from ENDFORNEC; delete from FORNEC;"
                 "insert into FORNEC (CDFRN, FANTASIAFORNEC, RAZAO, TIPO, STATUS) values (9, 'LIDO', 'LIDO LTDA', 'F', 'A')");
        script.clearMessages();
        noEditor("FornecedoresProdutos", [&](TFrm_DetalhesFornec& f) {
            // The change must come inside the handler, after the editor has read the row. Made
            // earlier, it would simply be loaded and there would be no conflict.
            tdb.exec(c.outraEstacao);
            f.Btn_salvar->click();
            EXPECT_TRUE(f.isVisible());
            // Leaving asks for confirmation, so the answer is queued before the click on the exit
            // button. The refusal is compared as the first message because the question is told
            // after it.
            script.answer(ui::Button::Yes);
            f.Btn_Sair->click();
        }, 9);
        EXPECT_EQ(script.texts().value(0), QString::fromUtf8(c.mensagem));
        EXPECT_EQ(gravado("select FANTASIAFORNEC from FORNEC"), QString::fromUtf8(c.depois).isEmpty() ? QStringList{}
                                                                     : QStringList{QString::fromUtf8(c.depois)});
        EXPECT_EQ(gravado("select count(*) from ENDFORNEC"), QStringList{"0"});
    }
}

// A party stored with a placeholder CNPJ or CPF (one digit repeated) is saved after another field
// was changed by keys, its number as stored; a number typed anew is checked on leaving.
TEST_F(FornecedoresTest, AStoredPlaceholderNumberNeverBlocksTheSaveOfOtherFields)
{
    // The two placeholders differ from what is typed so that a check of new input can be told from
    // one of the stored value. CPF 11111111111 satisfies the arithmetic: 54 mod 11 and 65 mod 11
    // are both 10, which gives 1 for each check digit. Its refusal must therefore come from the
    // repeated digit and not from the sums.
    const struct {
        const char* coluna;
        const char* guardado;
        const char* digitado;
        const char* mensagem;
    } casos[] = {
        {"CGC", "00000000000000", "11111111111111", "CNPJ inválido."},
        {"CPF", "00000000000", "11111111111", "CPF inválido."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.coluna);
        const bool cnpj = QLatin1String(c.coluna) == QLatin1String("CGC");
        tdb.exec(QStringLiteral("delete from ENDFORNEC; delete from FORNEC;"
                                "insert into FORNEC (CDFRN, FANTASIAFORNEC, RAZAO, TIPO, STATUS, %1) "
                                "values (9, 'LIDO', 'LIDO LTDA', 'F', 'A', '%2')")
                     .arg(QLatin1String(c.coluna), QLatin1String(c.guardado)));
        script.clearMessages();
        noEditor("FornecedoresProdutos", [&](TFrm_DetalhesFornec& f) {
            QLineEdit* numero = cnpj ? f.Edt_Cgc : f.Edt_Cpf;
            // Enters the number and leaves it with Tab without changing it. A check on leaving
            // that did not ask whether the text had changed would speak up here and break the
            // expectation of no messages.
            QTest::mouseClick(numero, Qt::LeftButton);
            QTest::keyClick(numero, Qt::Key_Tab);
            QCoreApplication::processEvents();
            QTest::mouseClick(f.Edt_fantasia, Qt::LeftButton);
            QTest::keyClick(f.Edt_fantasia, Qt::Key_End);
            QTest::keyClicks(f.Edt_fantasia, QStringLiteral(" NOVO"));
            QTest::mouseClick(f.Btn_salvar, Qt::LeftButton);
            EXPECT_FALSE(f.isVisible());
        }, 9);
        EXPECT_EQ(script.texts(), QStringList{});
        EXPECT_EQ(gravado(QStringLiteral("select FANTASIAFORNEC, %1 from FORNEC").arg(QLatin1String(c.coluna))),
                  QStringList{QStringLiteral("LIDO NOVO|") + QLatin1String(c.guardado)});

        script.clearMessages();
        // Second half of the round: the same party, now with the number really retyped. The
        // message is expected right after Tab, before any save, and leaving without saving must
        // keep the stored placeholder.
        noEditor("FornecedoresProdutos", [&](TFrm_DetalhesFornec& f) {
            QLineEdit* numero = cnpj ? f.Edt_Cgc : f.Edt_Cpf;
            QTest::mouseClick(numero, Qt::LeftButton);
            numero->selectAll();
            QTest::keyClick(numero, Qt::Key_Backspace);
            // Moves the caret to the first place of the mask, so that the digits fill it from the
            // left.
            QTest::keyClick(numero, Qt::Key_Home);
            QTest::keyClicks(numero, QString::fromLatin1(c.digitado));
            QTest::keyClick(numero, Qt::Key_Tab);
            QCoreApplication::processEvents();
            EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(c.mensagem)});
            script.answer(ui::Button::Yes);
            f.Btn_Sair->click();
        }, 9);
        EXPECT_EQ(gravado(QStringLiteral("select %1 from FORNEC").arg(QLatin1String(c.coluna))),
                  QStringList{QLatin1String(c.guardado)});
    }
}

TEST_F(FornecedoresTest, TheCodePopupOpensTheLookupOfTheEditClicked)
{
    noEditor("FornecedoresProdutos", [&](TFrm_DetalhesFornec& f) {
        // The same menu serves several edits, three for the districts alone, so the editor has to
        // know which one was clicked. The rows pair a menu with different edits to prove that the
        // code chosen goes into that edit and the name into its own label.
        const struct {
            QMenu* menu;
            QLineEdit* edit;
            QLabel* rotulo;
            const char* titulo;
            const char* chave;
            const char* descricao;
            const char* pesquisa;   // the caption of its column search
        } casos[] = {
            {f.PopupBairro, f.edt_Bairro, f.LblBaiRes, "Bairros", "1", "CENTRO", "Pesquisa em bairro"},
            {f.PopupBairro, f.Edt_Baientr, f.LblBaiEntr, "Bairros", "2", "VILA NOVA", "Pesquisa em bairro"},
            {f.PopupBairro, f.Edt_Baicob, f.LblBaiCob, "Bairros", "2", "VILA NOVA", "Pesquisa em bairro"},
            {f.PopupCidade, f.Edt_CidEntr, f.LblCidEntr, "Cidades", "2", "SANTOS", "Pesquisa em cidade"},
            {f.PopupCidade, f.Edt_CidCob, f.LblCidCob, "Cidades", "1", "CAMPINAS", "Pesquisa em cidade"},
            {f.PopupEstado, f.Edt_EstCob, f.LblUfCob, "Estados", "RJ", "RIO DE JANEIRO", "Pesquisa em estados"},
            {f.PopupEstado, f.Edt_Estado, f.LblUfRes, "Estados", "SP", "SAO PAULO", "Pesquisa em estados"},
            {f.PopupPlano, f.Edt_PlanoDeContas, f.LblPlano, "Plano de contas", "0102030004", "FORNECEDORES",
             "Pesquisa em plano de contas"},
        };
        for (const auto& c : casos) {
            SCOPED_TRACE(c.edit->objectName().toStdString());
            const QList<QLineEdit*> outros = {f.edt_Bairro, f.Edt_Baientr, f.Edt_Baicob, f.Edt_Cidade, f.Edt_CidEntr,
                                              f.Edt_CidCob, f.Edt_Estado, f.Edt_EstEntr, f.Edt_EstCob};
            // A city chosen brings its state into its address's state edit; nothing else changes.
            QLineEdit* estado = c.edit == f.Edt_CidEntr ? f.Edt_EstEntr : c.edit == f.Edt_CidCob ? f.Edt_EstCob : nullptr;
            QStringList antes;
            // The edit under test and the state it may fill are recorded as empty text in both
            // lists. They keep their places, so the two lists compare position by position and
            // only the other addresses count.
            for (QLineEdit* o : outros)
                antes << (o == c.edit || o == estado ? QString() : o->text());
            script.onForm<TFrm_TelaCampo>([&](TFrm_TelaCampo& t) {
                EXPECT_EQ(t.windowTitle(), QString::fromUtf8(c.titulo));
                // The column search is a window opened from inside the lookup, so its handler is
                // queued there, just before the title click that opens it. Rejecting it leaves the
                // lookup usable for the choice that follows.
                script.onForm<TFrm_PesqGeral>([&](TFrm_PesqGeral& p) {
                    EXPECT_EQ(p.windowTitle(), QString::fromUtf8(c.pesquisa));
                    p.reject();
                });
                t.DBGridTitleClick(0);
                EXPECT_TRUE(t.IBQuery1->locate(t.CampoChave, QString::fromLatin1(c.chave)));
                t.Escolha();
            });
            // The request for the context menu is what tells the editor which edit was clicked.
            // Triggering the action without it would leave the shared menu with no edit, or with
            // that of the round before.
            emit c.edit->customContextMenuRequested(QPoint(1, 1));
            c.menu->actions().at(0)->trigger();
            // Triggering an action from code does not close the popup as a mouse click would, so
            // it is closed by hand before the next round.
            c.menu->close();
            EXPECT_EQ(script.pendingForms(), 0);
            // The chart account is masked and its text carries dots, as in 01.02.03.0004;
            // stripping them gives the ten digits of the key. The other edits are compared as they
            // stand.
            EXPECT_EQ(c.edit == f.Edt_PlanoDeContas ? SoDigitos(c.edit->text()) : c.edit->text(),
                      QString::fromLatin1(c.chave));
            EXPECT_EQ(c.rotulo->text(), QString::fromUtf8(c.descricao));
            QStringList depois;
            for (QLineEdit* o : outros)
                depois << (o == c.edit || o == estado ? QString() : o->text());
            EXPECT_EQ(depois, antes);
            if (estado)
                EXPECT_EQ(estado->text(), "SP");
        }
        script.answer(ui::Button::Yes);
        f.Btn_Sair->click();
    });
}

TEST_F(FornecedoresTest, APartyIsDeletedOnlyWhenNothingNamesItAndTheDeletionIsAudited)
{
    tdb.exec("insert into FORNEC (CDFRN, FANTASIAFORNEC, RAZAO, TIPO, STATUS) values (7, 'SEVEN', "
             "'TRANSPORTES SETE ESTRELAS DO SUL LTDA', 'F', 'A');"
             "insert into ENDFORNEC (CDFRN, ENDENTR) values (7, 'DEPOSITO')");
    // Each use is inserted, must block the deletion with its own message, and is then removed, so
    // that only one reason exists at a time. The last two rows show that the party is looked for
    // in more than one carrier column of a client, CDFRN and CDFRN2, under the same message.
    const struct {
        const char* linha;
        const char* apaga;
        const char* mensagem;
    } usos[] = {
        {"insert into CABPEDFORN (NPEDIDO, CDFRN) values (1, 7)", "delete from CABPEDFORN",
         "Existem pedidos de compra com este fornecedor. A exclusão não será realizada."},
        {"insert into CABCOMPRAS (CDFRN, NDOCUM, CDLOJA) values (7, 'NF1', '001')", "delete from CABCOMPRAS",
         "Existem compras com este fornecedor. A exclusão não será realizada."},
        {"insert into CONTASAPAGAR (SEQUENCIA, CDFRN) values (1, 7)", "delete from CONTASAPAGAR",
         "Existem contas a pagar com este fornecedor. A exclusão não será realizada."},
        {"insert into MERCAD (CDMRC, DESCRMERC, CDFRN) values ('P1', 'PARAFUSO', 7)", "delete from MERCAD",
         "Existem produtos com este fornecedor. A exclusão não será realizada."},
        {"insert into CLIENTES (CDCLIE, NOME, CDFRN) values (1, 'A', 7)", "delete from CLIENTES",
         "Existem clientes com este transportador. A exclusão não será realizada."},
        {"insert into CLIENTES (CDCLIE, NOME, CDFRN2) values (1, 'A', 7)", "delete from CLIENTES",
         "Existem clientes com este transportador. A exclusão não será realizada."},
    };
    naLista<TFrm_Fornec>("FornecedoresProdutos", [&](TFrm_Fornec& l) {
        for (const auto& u : usos) {
            SCOPED_TRACE(u.linha);
            tdb.exec(QString::fromLatin1(u.linha));
            script.clearMessages();
            ASSERT_TRUE(l.Qr_Lista->locate("CDFRN", 7));
            l.TFrameBase1->TbExcluir->click();
            EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(u.mensagem)});
            tdb.exec(QString::fromLatin1(u.apaga));
        }
        script.clearMessages();
        // The first answer, No, must leave the party in place, which the second click proves by
        // asking the same question again. Only the Yes removes it and empties the list.
        script.answer(ui::Button::No);
        l.TFrameBase1->TbExcluir->click();
        script.answer(ui::Button::Yes);
        l.TFrameBase1->TbExcluir->click();
        EXPECT_EQ(script.texts(), (QStringList{"Deseja Excluir TRANSPORTES SETE ESTRELAS DO SUL LTDA ?",
                                               "Deseja Excluir TRANSPORTES SETE ESTRELAS DO SUL LTDA ?"}));
        EXPECT_TRUE(l.Qr_Lista->isEmpty());
        l.close();
    });
    EXPECT_EQ(gravado("select count(*) from FORNEC"), QStringList{"0"});
    // Only the FORNEC row goes with the deletion; the delivery row of the party is expected to
    // remain.
    EXPECT_EQ(gravado("select ENDENTR from ENDFORNEC"), QStringList{"DEPOSITO"});
    // The audit text holds only the first twenty characters of the name: TRANSPORTES SETE ESTRELAS
    // DO SUL LTDA ends as TRANSPORTES SETE EST. The long name was seeded to make that cut visible.
    // The refused tries and the No must leave no audit row.
    EXPECT_EQ(gravado("select USUARIO, TELA, OBS from USUARIOFEZ"),
              QStringList{"ANA|Tela Cadastro de fornecedores|Excluiu o fornecedor nº 7 TRANSPORTES SETE EST"});
}

TEST_F(FornecedoresTest, TheListShowsItsKindByStatusAndPaintsInactivePartiesRed)
{
    tdb.exec("insert into FORNEC (CDFRN, FANTASIAFORNEC, RAZAO, TIPO, STATUS, CGC) values (1, 'LUZ', 'LUZ SA', 'C', 'A', "
             "'11222333000181');"
             "insert into FORNEC (CDFRN, FANTASIAFORNEC, RAZAO, TIPO, STATUS) values (2, 'AGUA', 'AGUA SA', 'C', 'I');"
             "insert into FORNEC (CDFRN, FANTASIAFORNEC, RAZAO, TIPO, STATUS) values (3, 'FAB', 'FAB SA', 'F', 'A')");
    naLista<TFrm_Fornec>("OutrosFornecedores", [&](TFrm_Fornec& l) {
        EXPECT_EQ(l.windowTitle(), "Cadastro de outros fornecedores");
        // Only LUZ is listed at first: AGUA is inactive and FAB is of another kind. The third
        // radio button adds AGUA but must still keep FAB out.
        EXPECT_EQ(l.Qr_Lista->recordCount(), 1);
        EXPECT_EQ(l.TextoCelula(0, 6), "11.222.333/0001-81");
        l.RgSituacao->findChildren<QRadioButton*>().at(2)->click();
        ASSERT_EQ(l.Qr_Lista->recordCount(), 2);
        EXPECT_EQ(l.CorTextoLinha(0), QColor(0, 0, 128));
        EXPECT_EQ(l.CorTextoLinha(1), QColor(Qt::red));
        l.close();
    });
}

TEST_F(FornecedoresTest, ATitleClickOrdersTheSelectedKindAndStatusAndThePrintShowsWhatIsListed)
{
    tdb.exec("insert into FORNEC (CDFRN, FANTASIAFORNEC, RAZAO, TIPO, STATUS, ULTCMP) values (1, 'A', 'ALFA', 'T', 'I', '2026-03-01');"
             "insert into FORNEC (CDFRN, FANTASIAFORNEC, RAZAO, TIPO, STATUS, ULTCMP) values (2, 'B', 'BETA', 'T', 'I', '2026-01-01');"
             "insert into FORNEC (CDFRN, FANTASIAFORNEC, RAZAO, TIPO, STATUS, ULTCMP, LOGRADOURO, ENDERECO, NUMERO, CDBAI, CDCID, "
             "CDUF) values (3, 'C', 'GAMA', 'T', 'A', '2025-01-01', 'RUA', 'UM', '5', 2, 1, 'SP');"
             "insert into FORNEC (CDFRN, FANTASIAFORNEC, RAZAO, TIPO, STATUS) values (4, 'D', 'DELTA', 'F', 'I')");
    naLista<TFrm_Fornec>("Transportadoras", [&](TFrm_Fornec& l) {
        EXPECT_EQ(l.windowTitle(), "Cadastro de transportadores");
        // Reads the numbers from the rows of the model in the order shown, so it checks the
        // ordering on screen and not just the query.
        auto codigos = [&] {
            QStringList c;
            for (int i = 0; i < l.Modelo->rowCount(); ++i)
                c << l.TextoCelula(i, 2);
            return c;
        };
        const report::Document& ativos = imprime(l);
        // The report takes the rows currently listed, here the active carrier alone. Street type,
        // street and number are joined as RUA UM 5, and the codes of the district and city appear
        // as names; the empty places between bars are fields the party does not have.
        EXPECT_EQ(faixas(ativos, "Detalhe"), QStringList{"3|GAMA||||RUA UM 5|VILA NOVA|CAMPINAS|SP|"});
        EXPECT_TRUE(faixas(ativos, "QRBand1").join(' ').contains("Relatório de Transportadores"));

        l.RgSituacao->findChildren<QRadioButton*>().at(1)->click();
        // A title click orders by the column and also opens the search on it. The search is left
        // by its exit button, so what remains to be checked is the order alone.
        script.onForm<TFrm_PesqGeral>([](TFrm_PesqGeral& p) { p.BtnSair->click(); });
        l.Dbg_GridTitleClick(10);
        EXPECT_EQ(script.pendingForms(), 0);
        // Party 2 last bought in January and party 1 in March, so ordering by ULTCMP turns the
        // order of the numbers around. The active carrier and the inactive supplier must both be
        // absent.
        EXPECT_EQ(codigos(), (QStringList{"2", "1"}));
        // The two texts are compared to the letter, blanks included, because they are pieces of
        // SQL kept in the main form and a lost blank would join two words.
        EXPECT_EQ(principal->CondicaoPesquisa, "where Tipo='T' and status='I' ");
        EXPECT_EQ(principal->OrdemPesquisa, " Order by ULTCMP");
        l.close();
    });
}

TEST_F(FornecedoresTest, TheConsultationWindowsShowThePartysRowsAndThePayablesTotals)
{
    // Due dates are counted from today so that one title is overdue, one falls due today and one
    // is paid on whatever day the test runs.
    const QDate hoje = QDate::currentDate();
    auto data = [](const QDate& d) { return "'" + d.toString(Qt::ISODate) + "'"; };
    tdb.exec("insert into FORNEC (CDFRN, FANTASIAFORNEC, RAZAO, TIPO, STATUS) values (5, 'FAB', 'FAB SA', 'F', 'A');"
             "insert into FORNEC (CDFRN, FANTASIAFORNEC, RAZAO, TIPO, STATUS) values (6, 'OUTRO', 'OUTRO SA', 'F', 'A');"
             "insert into MERCAD (CDMRC, DESCRMERC) values ('P1', 'PARAFUSO');"
             "insert into CABPEDFORN (NPEDIDO, CDFRN) values (10, 5);"
             "insert into MERCPEDFORNEC (SEQUENCIA, CDFRN, CDLOJA, CDMRC, NPEDIDO, SITUACAO, QUANTPED, QUANTATEND) "
             "values (1, 5, '001', 'P1', 10, 'P', 10, 2.4);"
             "insert into MERCPEDFORNEC (SEQUENCIA, CDFRN, CDLOJA, CDMRC, NPEDIDO, SITUACAO, QUANTPED, QUANTATEND) "
             "values (2, 5, '001', 'P1', 10, 'A', 5, 5);"
             "insert into MERCPEDFORNEC (SEQUENCIA, CDFRN, CDLOJA, CDMRC, NPEDIDO, SITUACAO, QUANTPED, QUANTATEND) "
             "values (3, 5, '001', 'P1', 10, 'P', 5, 2.5);"
             "insert into CABCOMPRAS (CDFRN, NDOCUM, CDLOJA) values (5, 'NF1', '001');"
             "insert into CABCOMPRAS (CDFRN, NDOCUM, CDLOJA) values (6, 'NF1', '001');"
             "insert into MERCCOMPRAS (CDFRN, NDOCUM, ITEM, CDLOJA, CDMRC, QUANTFAT, PRUNIT, DESCONTO, IPI) "
             "values (5, 'NF1', 1, '001', 'P1', 3, 10, 1, 2);"
             "insert into CONTASAPAGAR (SEQUENCIA, CDFRN, SITUACAO, DTVENC, VLTIT, DESCONTO) values (1, 5, 'A', "
             + data(hoje.addDays(-1)) + ", 100, 10);"
             "insert into CONTASAPAGAR (SEQUENCIA, CDFRN, SITUACAO, DTVENC, VLTIT, JUROS, TAXAS) values (2, 5, 'A', "
             + data(hoje) + ", 50, 5, 3);"
             "insert into CONTASAPAGAR (SEQUENCIA, CDFRN, SITUACAO, DTVENC, VLTIT) values (3, 5, 'P', "
             + data(hoje.addDays(-30)) + ", 1200);"
             "insert into CONTASAPAGAR (SEQUENCIA, CDFRN, SITUACAO, DTVENC, VLTIT) values (4, 6, 'A', "
             + data(hoje) + ", 999)");
    noEditor("FornecedoresProdutos", [&](TFrm_DetalhesFornec& f) {
        script.onForm<TFrm_ProdutosEmAberto>([&](TFrm_ProdutosEmAberto& w) {
            EXPECT_EQ(w.windowTitle(), "Pedidos de compra em aberto de: FAB");
            EXPECT_FALSE(w.TFrameBase1->TbIncluir->isVisibleTo(&w));
            ASSERT_EQ(w.Qr_Lista->recordCount(), 2);
            // The balance rounded, a half to the even neighbour.
            ASSERT_TRUE(w.Qr_Lista->locate("SEQUENCIA", 1));
            // 10 ordered less 2.4 served leaves 7.6, shown as 8. Sequence 3 leaves 5 - 2.5 = 2.5
            // and is shown as 2, where rounding halves upwards would give 3. Sequence 2 has status
            // A and is not listed.
            EXPECT_EQ(w.Qr_Lista->fieldByName("saldo").asInteger(), 8);
            EXPECT_EQ(w.Qr_Lista->fieldByName("DESCRMERC").asString(), "PARAFUSO");
            ASSERT_TRUE(w.Qr_Lista->locate("SEQUENCIA", 3));
            EXPECT_EQ(w.Qr_Lista->fieldByName("saldo").asInteger(), 2);
            w.close();
        });
        f.BtnPedidos->click();
        script.onForm<TFrm_ProdutosCompra>([&](TFrm_ProdutosCompra& w) {
            EXPECT_EQ(w.windowTitle(), "Produtos comprados de: FAB");
            // Another party has a document with the same number NF1. One row, and not two, shows
            // that the header is matched by party as well as by document.
            ASSERT_EQ(w.Qr_Lista->recordCount(), 1);
            // 3 × 10 less the discount of 1 plus the tax of 2 gives 31, so both are amounts for
            // the whole item and not per unit or percentages.
            EXPECT_DOUBLE_EQ(w.Qr_Lista->fieldByName("TOTAL").asFloat(), 31.0);
            w.close();
        });
        f.BtnprodCompras->click();
        script.onForm<TFrm_ConsultaContasAPagarFornec>([&](TFrm_ConsultaContasAPagarFornec& w) {
            EXPECT_EQ(w.windowTitle(), "Contas a pagar de : FAB");
            ASSERT_EQ(w.Qr_Lista->recordCount(), 3);
            // The overdue title counts less its discount, 100 - 10 = 90. The one due today counts
            // as still to come, with interest but without the fee: 50 + 5 = 55. Together they make
            // the open 145; the paid 1200 stands apart, and the 999 of the other party enters
            // nowhere.
            EXPECT_EQ(w.LblAtrasado->text(), "90,00");
            EXPECT_EQ(w.LblAVencer->text(), "55,00");
            EXPECT_EQ(w.LblAberto->text(), "145,00");
            EXPECT_EQ(w.lblreceb->text(), "1.200,00");
            // The fee is in the row's total, not in the totals; open titles by due date, paid ones navy.
            ASSERT_TRUE(w.Qr_Lista->locate("SEQUENCIA", 2));
            EXPECT_DOUBLE_EQ(w.Qr_Lista->fieldByName("TOTAL").asFloat(), 58.0);
            // The paid title has the earliest due date of the three yet stands last, so the status
            // orders the rows before the date does. Overdue is red and due today is blue.
            EXPECT_EQ(w.CorTextoLinha(0), QColor(Qt::red));
            EXPECT_EQ(w.CorTextoLinha(1), QColor(Qt::blue));
            EXPECT_EQ(w.CorTextoLinha(2), QColor(0, 0, 128));
            script.clearMessages();
            emit w.Dbg_Grid->horizontalHeader()->sectionClicked(11);
            EXPECT_EQ(script.texts(), QStringList{"Esta coluna não pode ser ordenada."});
            w.close();
        });
        f.BtnFinanceiro->click();
        EXPECT_EQ(script.pendingForms(), 0);
        script.answer(ui::Button::Yes);
        f.Btn_Sair->click();
    }, 5);

    // A party with nothing of the kind asked for: "Arquivo vazio." and no window.
    tdb.exec("delete from MERCPEDFORNEC where SITUACAO = 'P'; delete from MERCCOMPRAS; delete from CONTASAPAGAR where CDFRN = 5");
    noEditor("FornecedoresProdutos", [&](TFrm_DetalhesFornec& f) {
        script.clearMessages();
        f.BtnPedidos->click();
        f.BtnprodCompras->click();
        f.BtnFinanceiro->click();
        // Ctrl+P is the "Pedidos" button of an altered party.
        QTest::keyClick(f.Edt_Razao, Qt::Key_P, Qt::ControlModifier);
        // Three buttons and one key give four equal messages. No form handler was queued, so none
        // of the consultations may open a window. The order with status A still exists, which
        // shows that the first one looks at open orders only.
        EXPECT_EQ(script.texts(), (QStringList{"Arquivo vazio.", "Arquivo vazio.", "Arquivo vazio.", "Arquivo vazio."}));
        script.answer(ui::Button::Yes);
        f.Btn_Sair->click();
    }, 5);
}

TEST_F(FornecedoresTest, ALookupOfADocumentAsksTheKindAndTakesTheNewParty)
{
    principal->ContextoMenu = QStringLiteral("Compras");
    // Set on purpose to a kind other than the one the lookup asks for, so that the expectation at
    // the end proves the call itself changed it.
    principal->TipoFornecedor = QStringLiteral("Fornecedores");
    tdb.exec("insert into FORNEC (CDFRN, FANTASIAFORNEC, RAZAO, TIPO, STATUS) values (100, 'TRANSP', 'TRANSP SA', 'T', 'A')");
    QLineEdit edit;
    QLabel rotulo;
    script.onForm<TFrm_TelaCampo>([&](TFrm_TelaCampo& t) {
        EXPECT_EQ(t.windowTitle(), "Transportadores");
        EXPECT_EQ(t.IBQuery1->recordCount(), 1);
        // Both handlers are queued before the include button is clicked, since the whole chain of
        // windows runs inside that click. They are told apart by the type of the form, so their
        // order here does not matter.
        script.onForm<TFrm_DetalhesFornec>([&](TFrm_DetalhesFornec& f) {
            EXPECT_EQ(f.windowTitle(), "Inclusão de transportador");
            EXPECT_FALSE(f.BtnFinanceiro->isVisibleTo(&f));
            EXPECT_EQ(f.PageControle->tabText(0), "Transportador");
            tipo(f, 2);
            f.Edt_Razao->setText("NOVA CARGA LTDA");
            f.Edt_fantasia->setText("NOVA CARGA");
            f.Btn_salvar->click();
        });
        // Shown from outside the register, the editor first asks for the kind.
        script.onForm<TFrm_CredorFornecedor>([](TFrm_CredorFornecedor& c) {
            c.RgCredor->setItemIndex(2);
            c.Btn_Sair->click();
        });
        t.spdIncluir->click();
    });
    BuscaFornecedores(&edit, &rotulo, SelecaoFornec::Transportadores, "Inclusão de transportador");
    EXPECT_EQ(script.pendingForms(), 0);
    EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join("; ").toStdString();
    EXPECT_EQ(principal->TipoFornecedor, "Transportadores");
    // The handler chose no row in the lookup: saving the new party was enough to bring its number
    // into the edit and its corporate name, not the short one, into the label.
    EXPECT_EQ(edit.text(), gravado("select CDFRN from FORNEC where RAZAO = 'NOVA CARGA LTDA'").value(0));
    EXPECT_EQ(rotulo.text(), "NOVA CARGA LTDA");
    EXPECT_EQ(gravado("select TIPO from FORNEC where CDFRN = " + edit.text()), QStringList{"T"});
}

// The chart account's name beside its code is read whole: a long one is not cut.
TEST_F(FornecedoresTest, TheChartAccountsNameShowsWhole)
{
    tdb.exec("insert into PLANODECONTAS (CDPLAN, DESCRPLAN) values ('0201010001', 'COMPRAS DE MERCADORIAS PARA REVENDA')");
    noEditor("FornecedoresProdutos", [&](TFrm_DetalhesFornec& f) {
        f.Edt_PlanoDeContas->setFocus();
        digita(f.Edt_PlanoDeContas, "0201010001");
        enter(f.Edt_PlanoDeContas);
        EXPECT_EQ(f.LblPlano->text(), "COMPRAS DE MERCADORIAS PARA REVENDA");
        // The label is measured against its own font, so the check holds whatever font the machine
        // running the test has.
        EXPECT_GE(f.LblPlano->width(), f.LblPlano->fontMetrics().horizontalAdvance(f.LblPlano->text()));
        f.close();
    });
}

TEST_F(FornecedoresTest, TheEditorsKeysOpenOnlyWhatIsThereAndPageDownSaves)
{
    noEditor("FornecedoresProdutos", [&](TFrm_DetalhesFornec& f) {
        // No party yet: the consultation keys find no button; F2 opens each field's lookup (the line
        // of business, the chart of accounts).
        QTest::keyClick(f.Edt_Razao, Qt::Key_F, Qt::ControlModifier);
        script.onForm<TFrm_TelaCampo>([](TFrm_TelaCampo& t) {
            EXPECT_EQ(t.windowTitle(), "Ramos de atividade");
            t.reject();
        });
        QTest::keyClick(f.Edt_Ramo, Qt::Key_F2);
        EXPECT_EQ(script.pendingForms(), 0);
        EXPECT_TRUE(f.Edt_Ramo->text().trimmed().isEmpty()) << "nothing chosen";
        script.onForm<TFrm_TelaCampo>([](TFrm_TelaCampo& t) {
            EXPECT_EQ(t.windowTitle(), "Plano de contas");
            EXPECT_FALSE(t.spdIncluir->isVisibleTo(&t));
            // Takes the row the lookup opens on. The account seeded in the constructor is the only
            // one, so it must be FORNECEDORES.
            t.Escolha();
        });
        QTest::keyClick(f.Edt_PlanoDeContas, Qt::Key_F2);
        EXPECT_EQ(script.pendingForms(), 0);
        EXPECT_EQ(f.LblPlano->text(), "FORNECEDORES");
        f.Edt_Razao->setText("TECLAS LTDA");
        f.Edt_fantasia->setText("TECLAS");
        QTest::keyClick(f.Edt_fantasia, Qt::Key_PageDown);
    });
    EXPECT_EQ(gravado("select RAZAO, CDPLAN from FORNEC"), QStringList{"TECLAS LTDA|0102030004"});

    // A party whose line of business is gone is not shown: the check tells why.
    tdb.exec("insert into FORNEC (CDFRN, FANTASIAFORNEC, RAZAO, TIPO, STATUS, CDRAT) values (50, 'R', 'R SA', 'F', 'A', 'XYZ')");
    script.clearMessages();
    // The party carries a line of business, XYZ, that is not in the table. The check made while
    // loading fails, so the handler finds an editor that is not shown.
    noEditor("FornecedoresProdutos", [&](TFrm_DetalhesFornec& f) { EXPECT_FALSE(f.isVisible()); }, 50);
    EXPECT_EQ(script.texts(), QStringList{"o código do ramo de atividade não foi encontrado."});
}

TEST_F(FornecedoresTest, EscAndTheTitleBarAskAsSairDoesAndTheEditorLeavesOnlyOnYes)
{
    noEditor("FornecedoresProdutos", [&](TFrm_DetalhesFornec& f) {
        confereSaidaPerguntada(f, {[&] { f.Btn_Sair->click(); }, [&] { QTest::keyClick(f.Edt_Razao, Qt::Key_Escape); },
                                   [&] { f.close(); }});
    });
}

TEST_F(FornecedoresTest, TheMailAndSiteButtonsHandOneCheckedLink)
{
    noEditor("FornecedoresProdutos", [&](TFrm_DetalhesFornec& f) {
        // Each row gives the button, its edit, the text typed, then either the expected link or
        // the expected message, with null for the other. The first address has blanks around it
        // and a question mark: the blanks go and the mark becomes %3F, so that what follows stays
        // part of the address and does not become a bcc header. The site is lowered to small
        // letters and gets its http prefix.
        confereBotoesDeLink({
            {f.BtnEnviar, f.Edt_Email, " compras?bcc=x@y.com ", "mailto:compras%3Fbcc=x@y.com", nullptr},
            {f.BtnEnviar, f.Edt_Email, "", nullptr, "Por favor informe um e-mail válido."},
            {f.BtnSite, f.Edt_Site, "WWW.FABRICA.COM.BR", "http://www.fabrica.com.br", nullptr},
            {f.BtnSite, f.Edt_Site, "", nullptr, "Por favor, digite o endereço do site."},
        });
        script.answer(ui::Button::Yes);
        f.Btn_Sair->click();
    });
}

TEST_F(FornecedoresTest, AnUpdateThatFindsNoRowIsToldAndWritesNothing)
{
    tdb.exec("insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO, STATUS) values (7, 'SUMIDA SA', 'SUMIDA', 'F', 'A')");
    noEditor("FornecedoresProdutos", [&](TFrm_DetalhesFornec& f) {
        // Another workstation deletes the party while it is open here.
        tdb.exec("delete from FORNEC where CDFRN = 7");
        f.Edt_Razao->clear();
        QTest::keyClicks(f.Edt_Razao, "SUMIDA DE VEZ");
        f.Btn_salvar->click();
        EXPECT_TRUE(f.isVisible());
        script.answer(ui::Button::Yes);
        f.Btn_Sair->click();
    }, 7);
    // The row read at opening is checked before anything is written, so the deletion elsewhere is told as such.
    EXPECT_EQ(script.texts().value(0), QString::fromUtf8("Este registro foi excluído em outra estação e não pôde ser gravado."));
    EXPECT_EQ(gravado("select count(*) from FORNEC"), QStringList{"0"});
    EXPECT_EQ(gravado("select count(*) from ENDFORNEC"), QStringList{"0"});
}

TEST_F(FornecedoresTest, TheSaveChecksTheCodesOfThePageOnTopOnly)
{
    const struct {
        bool segunda;            // the delivery and billing page on top
        const char* proprio;     // the party's own district
        const char* entrega;     // the delivery district
        const char* mensagem;    // null: saved
    } casos[] = {
        {false, "77", "2", "O código do bairro não foi encontrado."},
        {false, "1", "77", nullptr},
        {true, "77", "2", nullptr},
        {true, "1", "77", "O código do bairro não foi encontrado."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.proprio) + "/" + c.entrega + (c.segunda ? " second" : " first"));
        tdb.exec("delete from ENDFORNEC; delete from FORNEC");
        script.clearMessages();
        noEditor("FornecedoresProdutos", [&](TFrm_DetalhesFornec& f) {
            QTest::keyClicks(f.Edt_Razao, "RAZAO");
            QTest::keyClicks(f.Edt_fantasia, "NOME");
            QTest::keyClicks(f.edt_Bairro, QString::fromLatin1(c.proprio));
            QTest::keyClicks(f.Edt_Baientr, QString::fromLatin1(c.entrega));
            f.PageControle->setCurrentWidget(c.segunda ? f.TsInformacoes : f.TsFornecedor);
            // Cleared again after the page change, so that anything told while typing or moving
            // focus does not count and only the messages of the save are compared.
            script.clearMessages();
            f.Btn_salvar->click();
            if (c.mensagem) {
                EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(c.mensagem)});
                EXPECT_TRUE(f.isVisible());
                script.answer(ui::Button::Yes);
                f.Btn_Sair->click();
            } else {
                EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join("; ").toStdString();
            }
        });
        EXPECT_EQ(gravado("select count(*) from FORNEC"), QStringList{c.mensagem ? "0" : "1"});
    }
}

// The supplier's and the carrier's CNPJ as the clerk types it: letters in the first twelve places
// (kept in upper case), check digits only digits; a wrong number is refused on saving.
TEST_F(FornecedoresTest, TheCnpjTakesLettersInItsFirstTwelvePlacesAndItsCheckDigits)
{
    for (const char* entrada : {"FornecedoresProdutos", "Transportadoras"}) {
        for (const CasoCnpjDigitado& c : kCasosCnpjDigitado) {
            SCOPED_TRACE(std::string(entrada) + " " + c.caso);
            tdb.exec("delete from ENDFORNEC; delete from FORNEC");
            script.clearMessages();
            noEditor(QString::fromLatin1(entrada), [&](TFrm_DetalhesFornec& f) {
                QTest::keyClicks(f.Edt_Razao, "RAZAO NOVA");
                QTest::keyClicks(f.Edt_fantasia, "NOVA");
                QTest::mouseClick(f.Edt_Cgc, Qt::LeftButton);
                // The click leaves the caret wherever the mouse hit the mask. Typing has to begin
                // at the first place, or the keys would fall into the wrong positions.
                f.Edt_Cgc->home(false);
                QTest::keyClicks(f.Edt_Cgc, QString::fromLatin1(c.teclas));
                EXPECT_EQ(f.Edt_Cgc->displayText(), QString::fromUtf8(c.mostrado));
                QTest::mouseClick(f.Btn_salvar, Qt::LeftButton);
                // A case with no stored value is one that must be refused: the editor is then
                // still open and has to be left with a confirmed exit before the list can close.
                if (!c.gravado) {
                    EXPECT_TRUE(f.isVisible());
                    script.answer(ui::Button::Yes);
                    f.Btn_Sair->click();
                }
            });
            if (c.gravado)
                EXPECT_EQ(gravado("select CGC, RAZAO from FORNEC"), QStringList{QString::fromLatin1(c.gravado) + "|RAZAO NOVA"})
                    << script.texts().join("; ").toStdString();
            else {
                // Looks for the message among the others and not for an exact list, because the
                // question asked on leaving is recorded too.
                EXPECT_TRUE(script.texts().contains(QStringLiteral("CNPJ inválido."))) << script.texts().join("; ").toStdString();
                EXPECT_EQ(gravado("select count(*) from FORNEC"), QStringList{"0"});
            }
        }
    }
}

TEST_F(FornecedoresTest, TheListsNavigatorWalksTheParties)
{
    tdb.exec("insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO, STATUS) values (1, 'A SA', 'A', 'F', 'A');"
             "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO, STATUS) values (2, 'B SA', 'B', 'F', 'A');"
             "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO, STATUS) values (3, 'C SA', 'C', 'F', 'A')");
    naLista<TFrm_Fornec>("FornecedoresProdutos", [&](TFrm_Fornec& l) {
        // Clicks one navigator button, found by its object name, and returns the number of the
        // party the list then stands on. A missing button is reported by name and gives -1, so the
        // test goes on and does not click a null pointer.
        const auto passo = [&](const char* nome) {
            auto* b = l.dbnvgr1->findChild<QToolButton*>(QString::fromUtf8(nome));
            if (!b) {
                ADD_FAILURE() << nome;
                return -1;
            }
            QTest::mouseClick(b, Qt::LeftButton);
            return l.Qr_Lista->fieldByName("CDFRN").asInteger();
        };
        // The walk starts with the last party because the list opens on the first, where a button
        // that did nothing could pass unnoticed. The sequence 3, 2, 1, 2 makes each of the four
        // buttons move the row.
        EXPECT_EQ(passo("Último"), 3);
        EXPECT_EQ(passo("Anterior"), 2);
        EXPECT_EQ(passo("Primeiro"), 1);
        EXPECT_EQ(passo("Próximo"), 2);
        l.close();
    });
}

// Tab goes through the address as the screen shows it: the complement and the CEP after the
// number, then the district, the city and the state.
TEST_F(FornecedoresTest, TabGoesThroughTheAddressAsTheScreenShowsIt)
{
    noEditor("FornecedoresProdutos", [&](TFrm_DetalhesFornec& f) {
        f.edt_numero->setFocus();
        QStringList vistos;
        for (int i = 0; i < 6; ++i) {
            // The focused widget is asked anew in each step and receives the Tab itself, so the
            // names form the real chain and one wrong link changes the names after it. The null
            // check comes first because a key cannot be sent to no widget.
            QWidget* w = QApplication::focusWidget();
            ASSERT_NE(w, nullptr);
            vistos << w->objectName();
            QTest::keyClick(w, Qt::Key_Tab);
        }
        EXPECT_EQ(vistos, (QStringList{"edt_numero", "edt_complemento", "Edt_Cep", "edt_Bairro", "Edt_Cidade", "Edt_Estado"}));
        script.answer(ui::Button::Yes);
        f.Btn_Sair->click();
    });
}

// A district or city code typed and left with Tab shows its name beside it, the city its state; a
// district of nothing is told once, with the focus back on it.
TEST_F(FornecedoresTest, ADistrictOrCityCodeTypedAndLeftWithTabShowsItsName)
{
    noEditor("FornecedoresProdutos", [&](TFrm_DetalhesFornec& f) {
        f.activateWindow();
        // Leaving a field triggers its check only when focus really moves, which needs an active
        // window. The application's focus widget, compared at the end, depends on it too.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        digitaESaiComTab(f.edt_Bairro, "2");
        EXPECT_EQ(f.LblBaiRes->text(), "VILA NOVA");
        digitaESaiComTab(f.Edt_Cidade, "2");
        EXPECT_EQ(f.LblCidRes->text(), "SANTOS");
        EXPECT_EQ(f.Edt_Estado->text(), "SP");
        EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join("; ").toStdString();
        digitaESaiComTab(f.edt_Bairro, "99");
        EXPECT_EQ(script.texts(), QStringList{QStringLiteral("O código do bairro não foi encontrado.")});
        // The name from the earlier, valid code 2 must disappear; left there, VILA NOVA would
        // stand beside the unknown code 99.
        EXPECT_TRUE(f.LblBaiRes->text().isEmpty());
        EXPECT_EQ(QApplication::focusWidget(), f.edt_Bairro);
        script.answer(ui::Button::Yes);
        f.Btn_Sair->click();
    });
}

} // namespace
