// The quote windows with real widgets on a real database: a quote made in the quote form from the
// quote list (item dialog, totals, save), altered without losing its quantities and negotiated
// prices, its result recorded and committed with R, its deletion guarded by a sales order, and
// the document printed, saved as PDF, mailed and written as a spreadsheet from the list.
#include "tests/registers/AmbienteCadastros.h"

#include "core/UntFrameBotoesDeBaixo.h"
#include "core/Unt_FrameBase.h"
#include "core/Unt_FrameSalvaESai.h"
#include "core/PesqGeral.h"
#include "core/TelaPar.h"
#include "core/UnitUtil.h"
#include "core/VXSystem.h"
#include "db/MemTable.h"
#include "orders/EntradaTexto.h"
#include "orders/FICHAORC.h"
#include "orders/JanelasPedidos.h"
#include "orders/RegrasOrcamentos.h"
#include "orders/Unt_CabOrcVendas.h"
#include "orders/Unt_ConsOrcamentos.h"
#include "core/UnitTelaCampo.h"
#include "orders/Unt_DetalhesOrcMerc.h"
#include "partners/TelaClientes.h"
#include "partners/Unt_ConsultaOrcamentosClientes.h"
#include "products/unt_PesquisaProduto.h"
#include "platform/Links.h"
#include "platform/Mail.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QClipboard>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QUrl>

namespace {

// Fixture for the quote windows: on top of the AmbienteCadastros environment it seeds one store,
// one representative, client 7 and products P1 and P2, and the tests drive real forms over them.
// The forms are worked through `script`: a handler or an answer has to be queued before the click
// that opens the window or asks the question, because that click does not return until the window
// is done. A `pendingForms()` of 0 afterwards proves the handler ran; without that check,
// expectations inside a handler that was not called would go unnoticed.
class JanelasOrcamentosTest : public AmbienteCadastros {
protected:
    // The old folder is taken in the initialiser list, before the body overwrites the global
    // `PastaExe`, so the destructor has the right value to put back.
    JanelasOrcamentosTest() : pastaExeAntes(PastaExe)
    {
        // `C:\tolvar\Sistema\` is mapped below the temporary root: a file the program reports as
        // `C:\tolvar\Sistema\pdf\x.pdf` is looked for at `C/tolvar/Sistema/pdf/x.pdf` under
        // `raiz`. The folder has to exist before a test writes documents to it.
        QDir(raiz.path()).mkpath("C/tolvar/Sistema");
        PastaExe = "C:\\tolvar\\Sistema\\";
        // The quote windows are registered before any test opens one. Later tests depend on it
        // when they expect `TFrm_PesquisaProduto::AbreOrcamento` to be set and the client editor's
        // button to be enabled.
        RegistraJanelasPedidos();
        // The combo's text is repeated in the window titles, spaces included, so the title
        // expectations change with it. Its leading code 001 is the store that the rows below
        // belong to.
        principal->ComboEmpresa->addItem(QStringLiteral("001   -  LOJA EXEMPLO"));
        principal->ComboEmpresa->setCurrentIndex(0);
        // Three decimals for quantities: a stored 2.6 is shown as "2,600" and a typed "2,5"
        // becomes "2,500". Expectations on quantity texts depend on this format.
        principal->FormatoDecimais = ",0.000";
        principal->FantasiaEmpresa = "LOJA EXEMPLO";
        // The store and its parameters are written with "update or insert", so a row already there
        // for 001 is replaced instead of clashing; the other rows are plain inserts and need their
        // keys to be free. The figures are the base of the sums in the tests: P1 costs 50 in
        // packing CX, P2 costs 20 in UN, and client 7 has 10 % discount.
        tdb.exec("update or insert into LOJA (CDLOJA, RAZAO, FANTASIA) values ('001', 'LUMBRANO LTDA', 'LOJA EXEMPLO')"
                 " matching (CDLOJA);"
                 "update or insert into PARAMETROS (CDLOJA, VALIDADE, PRAZOENTREGA, CONDICAO, FATMINIMO)"
                 " values ('001', '15 DIAS', '7 DIAS', 'A VISTA', '300,00') matching (CDLOJA);"
                 "insert into COMIS (CDCOM, NOMECOMIS, CDLOJA, STATUS) values ('R1', 'ROBERTO', '001', 'A');"
                 "insert into CLIENTES (CDCLIE, NOME, DESCONTO, EMAIL) values (7, 'INDUSTRIA ALFA', 10, 'compras@alfa.com.br');"
                 "insert into MERCAD (CDMRC, DESCRMERC) values ('P1', 'ACIDO SULFURICO');"
                 "insert into MERCAD (CDMRC, DESCRMERC) values ('P2', 'SODA CAUSTICA');"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, PRBASE, SDATEST) values ('P1', 'CX', '001', 'A', 50, 8);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, PRBASE, SDATEST) values ('P2', 'UN', '001', 'A', 20, 3)");
        // Several tests compare the whole message list, so whatever was told during the set-up is
        // dropped here.
        script.clearMessages();
    }
    ~JanelasOrcamentosTest() override
    {
        // These three settings are global and outlive the fixture. The link opener matters most:
        // tests install lambdas that hold references to their own local lists, and such a lambda
        // must not stay installed once the test has ended.
        PastaExe = pastaExeAntes;
        mail::setProgram(QString());
        DefineAbridorDeLinks({});
    }
    // Types one line into the open item dialog and saves it.
    void linha(TFrm_DetalhesOrcMerc& d, const char* produto, const char* qtde, const char* preco = nullptr)
    {
        // The code comes first, since Enter in it looks the product up and fills in description,
        // packing and a proposed price. Quantity and price are set afterwards so that the lookup
        // does not write over them. When the dialog refuses the line, its fields stay as they are
        // and the caller can correct them and save again.
        d.Edt_Merc->setFocus();
        digita(d.Edt_Merc, produto);
        enter(d.Edt_Merc);
        d.Edt_Qtde->setText(qtde);
        // Without a price the proposed one is kept: for P2 and a client with 10 % discount that is
        // 20,00 less 10 %, so 18,00.
        if (preco)
            d.Edt_Preco->setText(preco);
        d.TFrame21->Btn_Salvar->click();
    }
    // The quote form of a new quote for client 7 with two lines (2,6 × 40,00 and 1 × 20,00 less 2,00).
    void fazOrcamento(TFrm_ConsOrcamentos& l)
    {
        // Makes the quote that several tests start from. The handler for the quote form is queued
        // here and runs inside the `TbIncluir` click at the end; the handler for the item dialog
        // is queued within it and runs inside the `Btn_Incluir` click. On the way the refusals are
        // checked too, so the callers need not repeat them.
        script.onForm<TFrm_CabOrcVendas>([&](TFrm_CabOrcVendas& f) {
            EXPECT_EQ(f.windowTitle(), "Inclusão de orçamento da empresa: 001   -  LOJA EXEMPLO");
            // Validity, payment condition and minimum invoice of a new quote come from the
            // PARAMETROS row of the store. The freight choice starts at index 2, which is stored
            // as "N".
            EXPECT_EQ(f.Edt_Validade->text(), "15 DIAS");
            EXPECT_EQ(f.edt_Condicao->text(), "A VISTA");
            EXPECT_EQ(f.edt_FatMinimo->text(), "300,00");
            EXPECT_EQ(f.edt_Status->currentText(), "PENDENTE");
            EXPECT_EQ(f.RGCIFFOB->ItemIndex(), 2);
            // A save without lines or without a client stores nothing.
            f.TFrameBotoesDeBaixo1->Btn_Salvar->setEnabled(true);
            // The form has neither a client nor lines at this point, and the missing lines are
            // what the user is told about.
            f.TFrameBotoesDeBaixo1->Btn_Salvar->click();
            EXPECT_EQ(script.lastText(), "Você não cadastrou nenhum produto.");
            f.Edt_Cliente->setFocus();
            // Typed in lower case to show that the field turns it into capitals.
            digita(f.Edt_Cliente, "industria alfa");
            EXPECT_EQ(f.Edt_Cliente->text(), "INDUSTRIA ALFA");
            // Code and discount are set by hand after the name, and the order matters: typing in
            // the name field takes away the code and the discount of a looked-up client. The 10,00
            // set here is what the item dialog uses to propose its prices.
            f.CodigoCliente = "7";
            f.edt_DescontoCliente->setText("10,00");
            f.Edt_CdCom->setText("R1");
            f.Edt_Email->setText("compras@alfa.com.br");
            script.onForm<TFrm_DetalhesOrcMerc>([&](TFrm_DetalhesOrcMerc& d) {
                EXPECT_EQ(d.windowTitle(), "Inclusão de produtos");
                EXPECT_EQ(d.edt_PrazoEntrega->text(), "7 DIAS");
                // The base price less the client's 10 % is proposed.
                d.Edt_Merc->setFocus();
                // Enter looks up P1 and proposes 50,00 less 10 %, so 45,00. The price is then
                // replaced by 40,00, a value no discount rule gives, so that later checks can tell
                // a kept price from a recalculated one.
                digita(d.Edt_Merc, "P1");
                enter(d.Edt_Merc);
                EXPECT_EQ(d.Edt_Descricao->text(), "ACIDO SULFURICO");
                EXPECT_EQ(d.Edt_Cor->text(), "CX");
                EXPECT_EQ(d.Edt_Preco->text(), "45,00");
                d.Edt_Qtde->setText("2,6");
                d.Edt_Preco->setText("40,00");   // negotiated
                d.TFrame21->Btn_Salvar->click();
                // Emptied for the next line; a product already quoted is told.
                EXPECT_TRUE(d.Edt_Merc->text().isEmpty());
                // Code and packing are both filled in as in the line just saved, P1 in CX, before
                // Enter triggers the check for a repeated product.
                d.Edt_Merc->setFocus();
                digita(d.Edt_Merc, "P1");
                d.Edt_Cor->setText("CX");
                enter(d.Edt_Merc);
                EXPECT_EQ(script.lastText(), "Este produto já está incluso neste orçamento.");
                // The repeated product is not saved: its code and packing are cleared, and the
                // save that follows is refused for want of a code.
                d.Edt_Merc->clear();
                d.Edt_Cor->clear();
                d.TFrame21->Btn_Salvar->click();
                EXPECT_EQ(script.lastText(), "O código do produto não foi informado.");
                // The line with quantity 0 is refused but stays in the dialog, so the next steps
                // correct just the quantity and add the discount before saving again. The price is
                // still the proposed 18,00.
                linha(d, "P2", "0");
                EXPECT_EQ(script.lastText(), "A quantidade não foi informada.");
                d.Edt_Qtde->setText("1");
                d.Edt_Desconto->setText("2,00");
                d.TFrame21->Btn_Salvar->click();
                d.TFrame21->_SairGrp->click();
            });
            f.TFrameBotoesDeBaixo1->Btn_Incluir->click();
            EXPECT_EQ(script.pendingForms(), 0);
            // A failing ASSERT returns from the lambda it stands in and not from the test, so the
            // code after the click still runs. That is worth knowing when several failures show up
            // together.
            ASSERT_EQ(f.ClientDataSet->recordCount(), 2);
            // 2,6 × 40 + (18 − 2) × 1: the second line kept the proposed 20,00 less 10 %.
            EXPECT_EQ(f.lbltotal->text(), "120,00");
            f.TFrameBotoesDeBaixo1->Btn_Salvar->click();
        });
        l.TFrameBase1->TbIncluir->click();
        EXPECT_EQ(script.pendingForms(), 0);
    }
    // The number of the newest quote, taken as the highest one stored. With no quotes the query
    // gives a single null, whose text does not convert, so the result is 0; a caller can tell that
    // nothing was saved by checking for more than 0.
    int ultimo() { return gravado("select max(NORCAMENTO) from CABORCVENDAS").value(0).toInt(); }
    // A quote of client "GAMA" dated five days ago with one line of 3 × P2 at 10,00, committed.
    int paraCopiar(const char* status, double frete, double desconto)
    {
        // The date lies five days back for two reasons: a copy can be seen to take today's date
        // instead, and the quote still falls within the 90 days that the list shows when it opens.
        CabecalhoOrcamento c;
        c.data = QDate::currentDate().addDays(-5);
        c.nomeCliente = "GAMA";
        c.status = status;
        c.frete = frete;
        LinhaOrcamento l;
        l.item = l.seqCadastro = 1;
        l.produto = "P2";
        l.embalagem = "UN";
        l.descricao = "SODA";
        l.quantidade = 3;
        l.prUnit = 10;
        // Passed in so that the copying test can see it dropped: with freight 4 the copy must
        // total 3 × 10 + 4 = 34,00, which a copied discount would lower.
        l.desconto = desconto;
        // The quote is stored through the rules class and not through a form. Number 0 asks for a
        // new quote and the number given to it is returned. `commitRetaining` makes the rows
        // visible to other transactions while this one stays usable for the windows opened later.
        const int n = TOrcamentosVenda(dm->IBTransactionQuiroval).Grava(0, c, {l}, "001", "ANA");
        dm->IBTransactionQuiroval.commitRetaining();
        return n;
    }

    QString pastaExeAntes;
};

// Opens a saved quote for alteration, changes it in the database behind the open form and then
// saves the form. Whatever the other side did has to survive, and the user has to be told why
// nothing was written. Each case makes its own quote, so the cases do not influence one another.
TEST_F(JanelasOrcamentosTest, AQuoteDeletedOrChangedAtAnotherWorkstationIsNotSavedOver)
{
    // `depois` is what must be stored afterwards, as status and number of lines joined by "|". An
    // empty text means that the quote must be gone altogether, that is, the refused save did not
    // bring it back.
    const struct {
        const char* outraEstacao;
        const char* mensagem;
        const char* depois;
        const char* segunda = nullptr;   // the second line's quantity afterwards; null: not checked
    } casos[] = {
        {"delete from MERCORC where NORCAMENTO = :N; delete from CABORCVENDAS where NORCAMENTO = :N",
         "Este registro foi excluído em outra estação e não pôde ser gravado.", ""},
        {"update CABORCVENDAS set STATUS = 'CANCELADO' where NORCAMENTO = :N",
         "Este registro foi alterado em outra estação depois que esta tela foi aberta.\r"
         "Nada foi gravado: feche a tela e altere-o de novo.", "CANCELADO|2"},
        // Only a line changed there: its quantity is not written back from this screen.
        {"update MERCORC set QTORCAMENTO = 5 where NORCAMENTO = :N and SEQCADASTRO = 2",
         "Este registro foi alterado em outra estação depois que esta tela foi aberta.\r"
         "Nada foi gravado: feche a tela e altere-o de novo.", "PENDENTE|2", "5"},
    };
    // A failure inside the loop is reported with the SQL of the other workstation, which is enough
    // to see which case it was.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.outraEstacao);
        naLista<TFrm_ConsOrcamentos>("OrcamentosClientes", [&](TFrm_ConsOrcamentos& l) {
            fazOrcamento(l);
            const int n = ultimo();
            // The list's alter command works on the current row, so the new quote is made current
            // first.
            ASSERT_TRUE(l.Qr_Lista->locate("NORCAMENTO", n));
            script.clearMessages();
            script.onForm<TFrm_CabOrcVendas>([&](TFrm_CabOrcVendas& f) {
                // Runs inside the handler, when the form has already loaded the quote. Run before
                // the click, it would change what the form loads and there would be no conflict to
                // detect. `replace` puts the number in for each ":N", as the deletion has two of
                // them.
                tdb.exec(QString::fromUtf8(c.outraEstacao).replace(":N", QString::number(n)));
                // Nothing is edited in the form, so the button is enabled by hand to make sure
                // that the click reaches the save.
                f.TFrameBotoesDeBaixo1->Btn_Salvar->setEnabled(true);
                f.TFrameBotoesDeBaixo1->Btn_Salvar->click();
                // After the refusal the form stays open and has to be left with its exit button;
                // otherwise the alter click would not return.
                EXPECT_TRUE(f.isVisible());
                f.TFrameBotoesDeBaixo1->Btn_Sair->click();
            });
            l.TFrameBase1->TbAlterar->click();
            EXPECT_EQ(script.pendingForms(), 0);
            EXPECT_TRUE(script.texts().contains(QString::fromUtf8(c.mensagem))) << script.texts().join(" / ").toStdString();
            const QString depois = QString::fromUtf8(c.depois);
            // One `arg` fills both "%1" places. The count is a subquery of the header row, so with
            // the header deleted no row comes back at all and the result is an empty list, not a
            // status with 0 lines.
            EXPECT_EQ(gravado(QStringLiteral("select STATUS, (select count(*) from MERCORC where NORCAMENTO = %1) from CABORCVENDAS "
                                             "where NORCAMENTO = %1").arg(n)),
                      depois.isEmpty() ? QStringList{} : QStringList{depois});
            // `fazOrcamento` stored quantity 1 in the second line and the form still holds that 1.
            // Finding 5 shows that the form's value was not written over the change, which the
            // status and the line count alone would not reveal.
            if (c.segunda)
                EXPECT_EQ(gravado(QStringLiteral("select QTORCAMENTO from MERCORC where NORCAMENTO = %1 and SEQCADASTRO = 2").arg(n)),
                          QStringList{QString::fromLatin1(c.segunda)});
            l.close();
        });
    }
}

TEST_F(JanelasOrcamentosTest, TheClientLookupOfAUserTiedToARepresentativeOffersOnlyThatRepresentativesClients)
{
    // ANA is tied to R1. Client 8 belongs to R1, client 9 to R2 and client 7 to nobody. Client 7
    // is made active like the others, so that its absence from the lookup comes from the missing
    // representative and not from its status.
    tdb.exec("insert into COMIS (CDCOM, NOMECOMIS, CDLOJA, STATUS) values ('R2', 'RITA', '001', 'A');"
             "insert into CLIENTES (CDCLIE, NOME, STATUS, CDCOM) values (8, 'CLIENTE DO ROBERTO', 'A', 'R1');"
             "insert into CLIENTES (CDCLIE, NOME, STATUS, CDCOM) values (9, 'CLIENTE DA RITA', 'A', 'R2');"
             "update CLIENTES set STATUS = 'A' where CDCLIE = 7;"
             "insert into USUARIO (USUARIO, DTCADASTRO, CDCOM) values ('ANA', '2026-01-01', 'R1')");
    naLista<TFrm_ConsOrcamentos>("OrcamentosClientes", [&](TFrm_ConsOrcamentos& l) {
        script.onForm<TFrm_CabOrcVendas>([&](TFrm_CabOrcVendas& f) {
            // The lookup is opened and the client codes it offers are collected: 8 alone, so
            // clients without a representative are left out as well as those of another one.
            EXPECT_EQ(oferecidosNaPesquisa("CDCLIE", [&] { f.BtnClienteClick(); }), QStringList{"8"});
            // Leaving a new quote asks for confirmation. The yes is queued first because the
            // question is asked during the click on the exit button.
            script.answer(ui::Button::Yes);
            f.TFrameBotoesDeBaixo1->Btn_Sair->click();
        });
        l.TFrameBase1->TbIncluir->click();
        EXPECT_EQ(script.pendingForms(), 0);
        l.close();
    });
}

// Follows one quote through three steps: made, altered without changing anything, then reduced by
// one line. After each step the stored rows are read back, because a form may show the right
// values and still write others.
TEST_F(JanelasOrcamentosTest, AQuoteIsMadeAndAlteredWithoutChangingItsLines)
{
    naLista<TFrm_ConsOrcamentos>("OrcamentosClientes", [&](TFrm_ConsOrcamentos& l) {
        EXPECT_EQ(l.windowTitle(), "Orçamentos de venda de cliente da empresa: 001   -  LOJA EXEMPLO");
        EXPECT_EQ(l.Dtp_Data->date(), QDate::currentDate().addDays(-90));
        fazOrcamento(l);
        const int n = ultimo();
        ASSERT_GT(n, 0);
        // The total is 2,6 × 40 + (18 − 2) × 1 = 120. ANA is the user of the session, and "N" is
        // the freight choice left at its starting value.
        EXPECT_EQ(gravado(QStringLiteral("select CLIENTE, CDCLIE, STATUS, TOTALG, USUARIOCADI, CDCOM, VALIDADE, CIFFOB "
                                         "from CABORCVENDAS where NORCAMENTO = %1").arg(n)),
                  QStringList{"INDUSTRIA ALFA|7|PENDENTE|120.00|ANA|R1|15 DIAS|N"});
        // Price and discount are stored apart: the second line holds 18.00 and 2.00, not the net
        // 16.00. The first line keeps the negotiated 40.00 and gets no discount of its own.
        EXPECT_EQ(gravado(QStringLiteral("select SEQCADASTRO, CDMRC, COR, QTORCAMENTO, PRUNIT, DESCONTO, PRAZOENTREGA "
                                         "from MERCORC where NORCAMENTO = %1 order by SEQCADASTRO").arg(n)),
                  (QStringList{"1|P1|CX|2.6|40.00|0.00|7 DIAS", "2|P2|UN|1|18.00|2.00|7 DIAS"}));
        // The list shows the saved quote first.
        EXPECT_EQ(l.Qr_Lista->fieldByName("NORCAMENTO").asInteger(), n);

        // Altering the first line and saving it unchanged keeps its quantity 2,6 (shown in the
        // store's decimals) and the price negotiated for it, though the client has a discount.
        script.onForm<TFrm_CabOrcVendas>([&](TFrm_CabOrcVendas& f) {
            EXPECT_TRUE(f.windowTitle().startsWith("Alteração de orçamento da empresa "));
            EXPECT_EQ(f.edt_DescontoCliente->text(), "10,00");
            ASSERT_EQ(f.ClientDataSet->recordCount(), 2);
            // The alter button of the form works on the current line, so the first one is selected
            // before it is clicked.
            f.ClientDataSet->first();
            script.onForm<TFrm_DetalhesOrcMerc>([&](TFrm_DetalhesOrcMerc& d) {
                EXPECT_EQ(d.windowTitle(), "Alteração de produtos");
                // The product of an existing line cannot be exchanged while altering it.
                EXPECT_FALSE(d.Edt_Merc->isEnabled());
                EXPECT_EQ(d.Edt_Qtde->text(), "2,600");
                EXPECT_EQ(d.Edt_Preco->text(), "40,00");
                EXPECT_EQ(d.LblPrecoVenda->text(), "50,00");
                // The difference is a percentage of the base price: (40 − 50) / 50 = −20 %.
                EXPECT_EQ(d.edt_Dif->text(), "-20,00");
                // Saved without touching a field. This would go wrong if the dialog proposed the
                // price anew, giving 45,00 for 40,00, or if the shown "2,600" were read back as
                // another number.
                d.TFrame21->Btn_Salvar->click();
            });
            f.TFrameBotoesDeBaixo1->Btn_Alterar->click();
            EXPECT_EQ(script.pendingForms(), 0);
            f.TFrameBotoesDeBaixo1->Btn_Salvar->click();
        });
        l.TFrameBase1->TbAlterar->click();
        EXPECT_EQ(script.pendingForms(), 0);
        EXPECT_EQ(gravado(QStringLiteral("select QTORCAMENTO, PRUNIT from MERCORC where NORCAMENTO = %1 and SEQCADASTRO = 1")
                              .arg(n)),
                  QStringList{"2.6|40.00"});

        // Removing the first line renumbers the positions; the item numbers stay.
        script.onForm<TFrm_CabOrcVendas>([&](TFrm_CabOrcVendas& f) {
            // Deletes the first line, P1. The yes has to be waiting when the button asks its
            // question, which names the product by its description.
            f.ClientDataSet->first();
            script.answer(ui::Button::Yes);
            f.TFrameBotoesDeBaixo1->Btn_Excluir->click();
            EXPECT_EQ(script.lastText(),
                      "Deseja excluir o produto ACIDO SULFURICO ?, este registro será definitivamente excluído. Confirma ?");
            // Two numbers are kept for a line in the form: the position moves up from 2 to 1,
            // while the item number stays 2 as the user knows it. What is left of the total is 18
            // − 2 = 16.
            EXPECT_EQ(f.ClientDataSet->fieldByName("SeqCadastro").asInteger(), 1);
            EXPECT_EQ(f.ClientDataSet->fieldByName("Item").asInteger(), 2);
            EXPECT_EQ(f.lbltotal->text(), "16,00");
            f.TFrameBotoesDeBaixo1->Btn_Salvar->click();
        });
        l.TFrameBase1->TbAlterar->click();
        EXPECT_EQ(gravado(QStringLiteral("select ITEM, CDMRC from MERCORC where NORCAMENTO = %1").arg(n)),
                  QStringList{"2|P2"});
        EXPECT_EQ(gravado(QStringLiteral("select TOTALG from CABORCVENDAS where NORCAMENTO = %1").arg(n)),
                  QStringList{"16.00"});
    });
}

// Two rules of the list in one run: the result text is stored as soon as it is confirmed, and a
// quote that a sales order refers to cannot be deleted until the order is gone.
TEST_F(JanelasOrcamentosTest, TheResultIsCommittedAndAQuoteInAnOrderIsNotDeleted)
{
    naLista<TFrm_ConsOrcamentos>("OrcamentosClientes", [&](TFrm_ConsOrcamentos& l) {
        fazOrcamento(l);
        const int n = ultimo();
        // R: the answer, cut to 70 characters and upper-cased, is committed at once (another
        // workstation sees it).
        const QString longo = QString("cliente fechou com desconto ").repeated(3);
        script.onForm<TFrm_EntradaTexto>([&](TFrm_EntradaTexto& e) {
            EXPECT_EQ(e.windowTitle(), "Resultado do Orçamento");
            EXPECT_EQ(e.LblPergunta->text(), "Resultado:");
            e.Edt_Texto->setText(longo);
            e.accept();
        });
        // The key goes to the grid, and the handler for the text window must already be queued
        // because the window opens during the key press.
        QTest::keyClick(l.Dbg_Grid, Qt::Key_R);
        EXPECT_EQ(script.pendingForms(), 0);
        EXPECT_EQ(gravado(QStringLiteral("select RESULTADO from CABORCVENDAS where NORCAMENTO = %1").arg(n)),
                  QStringList{longo.left(70).toUpper()});
        // Cancel changes nothing.
        script.onForm<TFrm_EntradaTexto>([&](TFrm_EntradaTexto& e) { e.reject(); });
        QTest::keyClick(l.Dbg_Grid, Qt::Key_R);
        EXPECT_EQ(gravado(QStringLiteral("select RESULTADO from CABORCVENDAS where NORCAMENTO = %1").arg(n)),
                  QStringList{longo.left(70).toUpper()});

        // Two orders refer to the quote, and the message is expected to name one of them, 41. The
        // single `arg` fills in the number in both statements.
        tdb.exec(QStringLiteral("insert into CABPEDVENDAS (NPEDIDO, CDLOJA, NORCAMENTO) values (41, '001', %1);"
                                "insert into CABPEDVENDAS (NPEDIDO, CDLOJA, NORCAMENTO) values (42, '001', %1)").arg(n));
        script.clearMessages();
        l.TFrameBase1->TbExcluir->click();
        // The whole message list is compared: the refusal stands alone, so the user is not first
        // asked about a deletion that cannot happen.
        EXPECT_EQ(script.texts(), QStringList{"Este orcamento está no pedido de venda 41. Exclusão não permitida."});
        // With the orders gone the same click leads to the question, and a yes removes the header
        // as well as the lines.
        tdb.exec("delete from CABPEDVENDAS");
        script.answer(ui::Button::Yes);
        l.TFrameBase1->TbExcluir->click();
        EXPECT_EQ(script.lastText(), QStringLiteral("Deseja excluir o orçamento número: %1 ?").arg(n));
        EXPECT_TRUE(gravado(QStringLiteral("select NORCAMENTO from CABORCVENDAS where NORCAMENTO = %1").arg(n)).isEmpty());
        EXPECT_TRUE(gravado(QStringLiteral("select NORCAMENTO from MERCORC where NORCAMENTO = %1").arg(n)).isEmpty());
    });
}

// A sales order made from the quote at another workstation while the question waits keeps the
// quote and its lines.
TEST_F(JanelasOrcamentosTest, AQuoteMadeIntoAnOrderElsewhereDuringTheQuestionIsNotDeleted)
{
    naLista<TFrm_ConsOrcamentos>("OrcamentosClientes", [&](TFrm_ConsOrcamentos& l) {
        fazOrcamento(l);
        const int n = ultimo();
        // The number of lines before the attempt is the measure for the check at the end. It must
        // not be 0, or the comparison would prove nothing.
        const QStringList linhas = gravado(QStringLiteral("select count(*) from MERCORC where NORCAMENTO = %1").arg(n));
        ASSERT_NE(linhas, QStringList{"0"});
        script.clearMessages();
        // The function given with the answer runs while the question is on the screen. The order
        // does not exist yet when the deletion is started, so the quote is still free then; it is
        // found only if the program looks for orders again after the yes.
        script.answer(ui::Button::Yes, [&] {
            // A second connection with its own transaction plays the other workstation. Order and
            // status are written in that one transaction and committed together before the
            // question is answered.
            auto outra = tdb.connectAgain();
            Transaction& t = outra->defaultTransaction();
            Query q(*outra, t);
            q.setSql(QStringLiteral("insert into CABPEDVENDAS (NPEDIDO, CDLOJA, NORCAMENTO) values (43, '001', %1)").arg(n));
            q.execSql();
            TOrcamentosVenda(t).DefineStatus(n, kOrcamentoAtendido);
            t.commit();
        });
        l.TFrameBase1->TbExcluir->click();
        // The sequence of the messages matters: first the question, then the refusal. A refusal
        // alone would mean that the order was there too early and the case was not tested.
        EXPECT_EQ(script.texts(), (QStringList{QStringLiteral("Deseja excluir o orçamento número: %1 ?").arg(n),
                                               "Este orcamento está no pedido de venda 43. Exclusão não permitida."}));
        EXPECT_EQ(gravado(QStringLiteral("select STATUS from CABORCVENDAS where NORCAMENTO = %1").arg(n)),
                  QStringList{kOrcamentoAtendido});
        EXPECT_EQ(gravado(QStringLiteral("select count(*) from MERCORC where NORCAMENTO = %1").arg(n)), linhas);
    });
}

// Takes one quote through the ways out of the list: preview, PDF, e-mail and spreadsheet. The mail
// program and the link opener are replaced so that the test can read what would have been sent or
// opened.
TEST_F(JanelasOrcamentosTest, TheListPrintsSavesMailsAndWritesTheSpreadsheet)
{
    // A small shell script takes the place of the mail program. It empties the file "recebido" and
    // then appends its arguments, each followed by a null character, since the message text itself
    // contains line breaks and could not be split on them.
    QFile programa(raiz.filePath("email"));
    ASSERT_TRUE(programa.open(QIODevice::WriteOnly));
    programa.write(QStringLiteral("#!/bin/sh\n: > '%1'\nfor a in \"$@\"; do printf '%s\\0' \"$a\" >> '%1'; done\n")
                       .arg(raiz.filePath("recebido")).toUtf8());
    // Closed before it is made executable and used, so that its content is on disk and the system
    // does not refuse to run a file still open for writing.
    programa.close();
    programa.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    mail::setProgram(programa.fileName());
    QList<QUrl> abertos;
    // Addresses are collected instead of opened, and `true` reports them as handled. The list is
    // captured by reference and belongs to this test; the fixture's destructor removes the opener.
    DefineAbridorDeLinks([&](const QUrl& u) {
        abertos << u;
        return true;
    });
    naLista<TFrm_ConsOrcamentos>("OrcamentosClientes", [&](TFrm_ConsOrcamentos& l) {
        // An empty list answers the document actions with "Arquivo vazio.".
        for (QPushButton* b : {l.BtnPdf, l.BtnEmail, l.BtnExcel}) {
            // Messages are cleared for each button, so one that said nothing cannot pass on the
            // message of the button before it.
            script.clearMessages();
            b->click();
            EXPECT_EQ(script.texts(), QStringList{"Arquivo vazio."});
        }
        fazOrcamento(l);
        const int n = ultimo();
        const QString nome = QStringLiteral("Lumbrano Orcamento %1").arg(n);

        // The preview blocks the print click until it is closed, so closing it is queued first.
        // The report can still be examined afterwards through `UltimoRelatorio`.
        script.onForm<report::ReportPreview>([](report::ReportPreview& p) { p.BtnFechar->click(); });
        l.TFrameBase1->Tblistar->click();
        EXPECT_EQ(script.pendingForms(), 0);
        ASSERT_NE(l.UltimoRelatorio(), nullptr);
        // A reference into the list's last report, read here before the next steps ask for other
        // documents.
        const report::Document& doc = l.UltimoRelatorio()->document();
        // One "Item" band for each of the two quoted lines. The cells of a band are joined by "|",
        // which is why the number and the total are searched with that sign.
        EXPECT_EQ(faixas(doc, "Item").size(), 2);
        EXPECT_TRUE(faixas(doc, "Titulo").value(0).contains(QStringLiteral("Proposta nº|%1").arg(n)));
        EXPECT_TRUE(faixas(doc, "Sumario").value(0).startsWith("Total R$|120,00|"));

        script.clearMessages();
        l.BtnPdf->click();
        // The message names the Windows path, while the file itself is checked below the temporary
        // root.
        EXPECT_EQ(script.texts(), QStringList{"Arquivo gravado em C:\\tolvar\\Sistema\\pdf\\" + nome + ".pdf"});
        EXPECT_TRUE(QFile::exists(raiz.filePath("C/tolvar/Sistema/pdf/" + nome + ".pdf")));

        // The window asking for the address is accepted as it stands, so the recipient found later
        // is the one the program proposed. The Shift key on the grid is what starts the mailing.
        script.onForm<TFrm_EntradaTexto>([](TFrm_EntradaTexto& e) { e.accept(); });
        script.clearMessages();
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Shift);
        EXPECT_EQ(script.texts(), QStringList{"E-mail enviado com sucesso!"});
        QFile r(raiz.filePath("recebido"));
        ASSERT_TRUE(r.open(QIODevice::ReadOnly));
        // The arguments come out in the order given: positions 0 to 4 hold options, recipient and
        // subject, 6 the text, 7 and 8 the attachment. Because the last argument also ends in a
        // null character, the split leaves an empty entry after it. The size is asserted first so
        // that the accesses by position stay within the list.
        const QStringList args = QString::fromUtf8(r.readAll()).split(QChar(u'\0'));
        // The recipient proposed is the quote's own address (the client's, taken by the save).
        ASSERT_GE(args.size(), 9);
        EXPECT_EQ(args.mid(0, 5), (QStringList{"--utf8", "--to", "compras@alfa.com.br", "--subject", "Orçamento Solicitado"}));
        EXPECT_TRUE(args[6].contains("\nINDUSTRIA ALFA\nAtt. Depto. de Compras\n"));
        EXPECT_TRUE(args[6].endsWith("\nLOJA EXEMPLO\nANA\n"));
        EXPECT_EQ(args.mid(7, 2), (QStringList{"--attach", raiz.filePath("C/tolvar/Sistema/pdf/" + nome + ".pdf")}));

        l.BtnExcel->click();
        // Exactly one address was opened, so the PDF and the mail steps did not use the link
        // opener. The spreadsheet is found through it and not by guessing its place.
        ASSERT_EQ(abertos.size(), 1);
        const QString planilha = abertos[0].toLocalFile();
        EXPECT_TRUE(planilha.endsWith(QStringLiteral("/pdf/Orcamento %1.xlsx").arg(n))) << planilha.toStdString();
        QFile x(planilha);
        ASSERT_TRUE(x.open(QIODevice::ReadOnly));
        // An .xlsx file is a ZIP archive, and those start with the letters "PK". It is a quick
        // sign that a real workbook was written.
        EXPECT_TRUE(x.read(2) == "PK");
    });
}

TEST_F(JanelasOrcamentosTest, TheClientLookupTheCopyAndLeavingAQuoteWithoutLines)
{
    // Client 8 carries what the lookup has to bring along: e-mail, telephone, contact, a 5 %
    // discount, a payment form of 30 and 60 days and three representatives. The freight type is
    // left out on purpose, as its default is checked too.
    tdb.exec("insert into COMIS (CDCOM, NOMECOMIS, CDLOJA, STATUS) values ('R2', 'RITA', '001', 'A');"
             "insert into COMIS (CDCOM, NOMECOMIS, CDLOJA, STATUS) values ('R3', 'RUI', '001', 'A');"
             "insert into FORMAPGTO (CDFPG, DESCRICAO, PRAZO1, PRAZO2) values ('01', '30/60 DIAS', 30, 60);"
             "insert into CLIENTES (CDCLIE, NOME, STATUS, EMAIL, FONERES, CONTRES, DESCONTO, CDCOM, CDCOM1, CDCOM2, FP)"
             " values (8, 'BETA QUIMICA', 'A', 'beta@quimica.com', '1133334444', 'MARIA', 5, 'R1', 'R2', 'R3', '01')");
    // A saved quote to copy: its line's discount is not copied.
    const int copiado = paraCopiar("ATENDIDO", 4, 1);

    naLista<TFrm_ConsOrcamentos>("OrcamentosClientes", [&](TFrm_ConsOrcamentos& lista) {
        script.onForm<TFrm_CabOrcVendas>([&](TFrm_CabOrcVendas& f) {
            script.onForm<TFrm_TelaCampo>([&](TFrm_TelaCampo& t) {
                EXPECT_EQ(t.windowTitle(), "Clientes");
                // `Escolha` takes the row that `locate` stopped at. The assertion keeps the test
                // from choosing some other client when 8 is not offered.
                ASSERT_TRUE(t.IBQuery1->locate("CDCLIE", 8));
                t.Escolha();
            });
            f.BtnCliente->click();
            EXPECT_EQ(f.Edt_Cliente->text(), "BETA QUIMICA");
            EXPECT_EQ(f.CodigoCliente, "8");
            EXPECT_EQ(f.Edt_Email->text(), "beta@quimica.com");
            // Compared by digits alone, so the punctuation that the field shows around the number
            // does not matter.
            EXPECT_EQ(SoDigitos(f.Edt_Telefone->text()), "1133334444");
            EXPECT_EQ(f.edt_AosCuidados->text(), "MARIA");
            EXPECT_EQ(f.edt_DescontoCliente->text(), "5,00");
            EXPECT_EQ(f.RGCIFFOB->ItemIndex(), 1);   // no CIF on the client: FOB
            EXPECT_EQ(f.edt_Condicao->text(), "30/60 DIAS");
            EXPECT_EQ(f.Edt_prazo[0]->text(), "30");
            EXPECT_EQ(f.Edt_prazo[1]->text(), "60");
            // Three representatives: the user picks one.
            ASSERT_FALSE(f.RgRepClie->isHidden());
            // The second of the three choices is picked, so that a form that simply took the first
            // representative would fail. The choice disappears once the code is filled in.
            EXPECT_EQ(f.RgRepClie->Item(1)->text(), "R2 - RITA");
            f.RgRepClie->Item(1)->click();
            EXPECT_EQ(f.Edt_CdCom->text(), "R2");
            EXPECT_TRUE(f.RgRepClie->isHidden());
            EXPECT_EQ(f.LblComis->text(), "RITA");
            // The e-mail button opens the mail program on a valid address only.
            QList<QUrl> links;
            // `links` lives in this handler and the opener refers to it, so no link may be opened
            // after the handler has returned.
            DefineAbridorDeLinks([&](const QUrl& u) {
                links << u;
                return true;
            });
            f.BtnEnviar->click();
            ASSERT_EQ(links.size(), 1);
            EXPECT_EQ(links[0].toString(), "mailto:beta@quimica.com");
            f.Edt_Email->setText("abc");
            f.BtnEnviar->click();
            EXPECT_EQ(script.lastText(), "Por favor informe um email válido.");
            EXPECT_EQ(links.size(), 1);

            f.Edt_Copia->setText(QString::number(copiado));
            // Setting the text does not move the focus, so the check made on leaving the field is
            // called directly.
            f.Edt_CopiaExit();
            // The copy replaces the client looked up before and brings the status of the copied
            // quote, but not its date, which was five days back.
            EXPECT_EQ(f.Edt_Cliente->text(), "GAMA");
            EXPECT_EQ(f.edt_Status->currentText(), "ATENDIDO");
            EXPECT_EQ(f.Dtp_Data->date(), QDate::currentDate());
            ASSERT_EQ(f.ClientDataSet->recordCount(), 1);
            EXPECT_DOUBLE_EQ(f.ClientDataSet->fieldByName("Desconto").asFloat(), 0);
            EXPECT_EQ(f.lbltotal->text(), "34,00");   // 3 × 10 plus the freight 4

            // A typed follow-up date that is no date is told and emptied.
            f.Dtp_Acompanhamento->setText("32/13/2024");
            f.Dtp_AcompanhamentoExit();
            EXPECT_EQ(script.lastText(), "Data de saída incorreta.");
            // Checked by digits because the separators of the date field may remain when it is
            // emptied.
            EXPECT_TRUE(SoDigitos(f.Dtp_Acompanhamento->text()).isEmpty());
            // A quote dated tomorrow is not saved.
            f.Dtp_Data->setDate(QDate::currentDate().addDays(1));
            f.TFrameBotoesDeBaixo1->Btn_Salvar->click();
            EXPECT_EQ(script.lastText(), "A data do orçamento não pode ser maior do que a data do sistema.");
            // The refused save keeps the form open with its content, so leaving it asks about the
            // unsaved changes and the yes drops them.
            script.answer(ui::Button::Yes);
            f.TFrameBotoesDeBaixo1->Btn_Sair->click();
            EXPECT_EQ(script.lastText(), "Deseja sair sem gravar ?");
        });
        lista.TFrameBase1->TbIncluir->click();
        EXPECT_EQ(script.pendingForms(), 0);
        // Just the quote made for copying is stored: neither the refused save nor the copy left a
        // row behind.
        EXPECT_EQ(gravado("select count(*) from CABORCVENDAS"), QStringList{"1"});

        // A saved quote left without lines goes, with the user's yes.
        lista.RgSituacao->Item(3)->click();
        // The quote has the status ATENDIDO, so it can be found only after the list has been
        // switched to the choice that shows the three situations together.
        ASSERT_TRUE(lista.Qr_Lista->locate("NORCAMENTO", copiado));
        script.onForm<TFrm_CabOrcVendas>([&](TFrm_CabOrcVendas& f) {
            // Two questions, two answers, each queued right before its click: the first confirms
            // removing the line, the second confirms that leaving deletes the quote.
            script.answer(ui::Button::Yes);
            f.TFrameBotoesDeBaixo1->Btn_Excluir->click();
            script.answer(ui::Button::Yes);
            f.TFrameBotoesDeBaixo1->Btn_Sair->click();
            EXPECT_EQ(script.lastText(), "Você não cadastrou nenhum produto, se sair agora este orçamento será excluído, "
                                         "confirma exclusão ?");
        });
        lista.TFrameBase1->TbAlterar->click();
        EXPECT_EQ(script.pendingForms(), 0);
        // Header and lines are counted separately, so lines left without their quote would be
        // noticed.
        EXPECT_EQ(gravado("select count(*) from CABORCVENDAS"), QStringList{"0"});
        EXPECT_EQ(gravado("select count(*) from MERCORC"), QStringList{"0"});
    });
}

// The client is found by the name typed on the lookup's grid (its list keeps the code's order), and
// brings its own freight type: "N" keeps "Nenhum", a client without one gives FOB.
TEST_F(JanelasOrcamentosTest, TheClientTypedByNameBringsItsOwnFreightType)
{
    // One client for each stored freight type and one without. The names share the first letter
    // and differ within the first three, which is as much as the test types to find them.
    const struct {
        const char* nome;
        const char* ciffob;   // null: none
        int item;             // CIF, FOB, Nenhum
    } casos[] = {
        {"ZETA CIF", "C", 0},
        {"ZULU FOB", "F", 1},
        {"ZORRO SEM FRETE", "N", 2},
        {"ZIMBRO SEM TIPO", nullptr, 1},
    };
    int codigo = 40;
    // A missing type is written as a bare null, the others in quotes, so the last client has no
    // value at all and not the text "null". The codes run from 40 and stay clear of client 7.
    for (const auto& c : casos)
        tdb.exec(QStringLiteral("insert into CLIENTES (CDCLIE, NOME, STATUS, CIFFOB) values (%1, '%2', 'A', %3)")
                     .arg(codigo++)
                     .arg(QLatin1String(c.nome), c.ciffob ? QStringLiteral("'%1'").arg(QLatin1String(c.ciffob)) : QStringLiteral("null")));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        naLista<TFrm_ConsOrcamentos>("OrcamentosClientes", [&](TFrm_ConsOrcamentos& lista) {
            // The store's whole name heads the situations.
            EXPECT_EQ(lista.RgSituacao->title(), "Situação dos orçamentos da LOJA EXEMPLO");
            script.onForm<TFrm_CabOrcVendas>([&](TFrm_CabOrcVendas& f) {
                // The new quote starts at 2, so an index of 0 or 1 after the lookup can only come
                // from the client chosen. For the client with "N" the index has to stay where it
                // is.
                EXPECT_EQ(f.RGCIFFOB->ItemIndex(), 2);
                script.onForm<TFrm_TelaCampo>([&](TFrm_TelaCampo& t) {
                    t.DBGrid->setFocus();
                    // The grid needs the focus to receive the keys. The letters are typed in lower
                    // case although the names are stored in capitals: "zet" has to lead to ZETA
                    // CIF, and Return takes the row reached.
                    QTest::keyClicks(t.DBGrid, QString::fromLatin1(c.nome).left(3).toLower());
                    QTest::keyClick(t.DBGrid, Qt::Key_Return);
                });
                QTest::mouseClick(f.BtnCliente, Qt::LeftButton);
                EXPECT_EQ(script.pendingForms(), 0);
                EXPECT_EQ(f.Edt_Cliente->text(), QString::fromLatin1(c.nome));
                EXPECT_EQ(f.RGCIFFOB->ItemIndex(), c.item);
                script.answer(ui::Button::Yes);
                f.TFrameBotoesDeBaixo1->Btn_Sair->click();
            });
            lista.TFrameBase1->TbIncluir->click();
            EXPECT_EQ(script.pendingForms(), 0);
        });
    }
}

// A name typed over the looked-up client leaves that client's code out of the quote; a copy number
// that is no number is told; a copy into a quote with lines, and a line added after one was removed,
// take item numbers no line has, so the quote is saved.
TEST_F(JanelasOrcamentosTest, ATypedOverClientACopyIntoLinesAndFreeItemNumbers)
{
    tdb.exec("insert into CLIENTES (CDCLIE, NOME, STATUS, DESCONTO) values (8, 'BETA QUIMICA', 'A', 5)");
    const int copiado = paraCopiar("PENDENTE", 0, 0);

    naLista<TFrm_ConsOrcamentos>("OrcamentosClientes", [&](TFrm_ConsOrcamentos& lista) {
        script.onForm<TFrm_CabOrcVendas>([&](TFrm_CabOrcVendas& f) {
            script.onForm<TFrm_TelaCampo>([&](TFrm_TelaCampo& t) {
                ASSERT_TRUE(t.IBQuery1->locate("CDCLIE", 8));
                t.Escolha();
            });
            f.BtnCliente->click();
            EXPECT_EQ(f.CodigoCliente, "8");
            EXPECT_EQ(f.edt_DescontoCliente->text(), "5,00");
            // Client 8 was chosen just before, so the quote holds its code and its 5 %. Typing
            // another name over it has to drop both, otherwise the quote would show one client and
            // be stored for another.
            f.Edt_Cliente->setFocus();
            f.Edt_Cliente->selectAll();
            QTest::keyClicks(f.Edt_Cliente, "delta ltda");
            EXPECT_EQ(f.Edt_Cliente->text(), "DELTA LTDA");
            EXPECT_TRUE(f.CodigoCliente.isEmpty());
            EXPECT_EQ(f.edt_DescontoCliente->text(), "0,00");

            // Two lines typed, the first removed, one more added: its item number is free.
            script.onForm<TFrm_DetalhesOrcMerc>([&](TFrm_DetalhesOrcMerc& d) {
                // Two lines with the items 1 and 2. The first is then removed, which leaves item 2
                // alone; numbering the next line by the count of lines plus one would give 2 again
                // and clash. The free number is 3.
                linha(d, "P1", "1", "50,00");
                linha(d, "P2", "2", "20,00");
                d.TFrame21->_SairGrp->click();
            });
            f.TFrameBotoesDeBaixo1->Btn_Incluir->click();
            ASSERT_EQ(f.ClientDataSet->recordCount(), 2);
            f.ClientDataSet->first();
            script.answer(ui::Button::Yes);
            f.TFrameBotoesDeBaixo1->Btn_Excluir->click();
            ASSERT_EQ(f.ClientDataSet->recordCount(), 1);
            script.onForm<TFrm_DetalhesOrcMerc>([&](TFrm_DetalhesOrcMerc& d) {
                linha(d, "P1", "4", "45,00");
                d.TFrame21->_SairGrp->click();
            });
            f.TFrameBotoesDeBaixo1->Btn_Incluir->click();
            ASSERT_EQ(f.ClientDataSet->recordCount(), 2);

            // The copy number typed must be a number; a good one appends the copied lines.
            f.Edt_Copia->setText("12a");
            // "12a" starts with digits, so a lenient conversion might take it for quote 12. It has
            // to be refused as a whole, and the two lines stay as they are.
            script.clearMessages();
            f.Edt_CopiaExit();
            EXPECT_EQ(script.texts(), QStringList{"O campo \"Copiar Orç. nº\" deve ter o número de um orçamento."});
            EXPECT_EQ(f.ClientDataSet->recordCount(), 2);
            // A copy into a quote that has lines adds to them: the copied line is numbered 1 in
            // its own quote and needs a new number here, which is 4.
            f.Edt_Copia->setText(QString::number(copiado));
            f.Edt_CopiaExit();
            ASSERT_EQ(f.ClientDataSet->recordCount(), 3);
            // The copy names the copied quote's client; the name typed over it again leaves no code.
            f.Edt_Cliente->setFocus();
            f.Edt_Cliente->selectAll();
            QTest::keyClicks(f.Edt_Cliente, "delta ltda");
            script.clearMessages();
            f.TFrameBotoesDeBaixo1->Btn_Salvar->click();
            // An empty message list is the proof that the save met no repeated number, since a
            // refusal would be told.
            EXPECT_EQ(script.texts(), QStringList{});
            script.answer(ui::Button::Yes);
            f.TFrameBotoesDeBaixo1->Btn_Sair->click();
        });
        lista.TFrameBase1->TbIncluir->click();
        EXPECT_EQ(script.pendingForms(), 0);
    });
    const QString novo = QString::number(ultimo());
    // `gravado` shows a database null as "<null>". The code is really absent, though the quote had
    // one twice in between, from the lookup and possibly from the copy.
    EXPECT_EQ(gravado("select CLIENTE, CDCLIE from CABORCVENDAS where NORCAMENTO = " + novo), QStringList{"DELTA LTDA|<null>"});
    // The numbers 2, 3 and 4 are the second typed line, the one added later and the copied one.
    // The 1 of the removed line is not given out again.
    EXPECT_EQ(gravado("select SEQCADASTRO, ITEM, CDMRC from MERCORC where NORCAMENTO = " + novo + " order by SEQCADASTRO"),
              (QStringList{"2|2|P2", "3|3|P1", "4|4|P2"}));
}

TEST_F(JanelasOrcamentosTest, TheListFiltersBySituationAndDateAndSearchesAColumn)
{
    // "Today" lies inside the 90 days the list starts with and "100 days ago" outside. Quote 104
    // is the old one and 105 belongs to store 002, so 105 must not turn up in any of the results
    // below.
    const QString hoje = QDate::currentDate().toString(Qt::ISODate);
    const QString antigo = QDate::currentDate().addDays(-100).toString(Qt::ISODate);
    tdb.exec(QStringLiteral(
        "insert into CABORCVENDAS (NORCAMENTO, CDLOJA, STATUS, DTORCAMENTO, CLIENTE, CDCOM) values (101, '001', 'PENDENTE', '%1', 'ALFA', 'R1');"
        "insert into CABORCVENDAS (NORCAMENTO, CDLOJA, STATUS, DTORCAMENTO, CLIENTE) values (102, '001', 'ATENDIDO', '%1', 'BETA');"
        "insert into CABORCVENDAS (NORCAMENTO, CDLOJA, STATUS, DTORCAMENTO, CLIENTE) values (103, '001', 'CANCELADO', '%1', 'BRAVO');"
        "insert into CABORCVENDAS (NORCAMENTO, CDLOJA, STATUS, DTORCAMENTO, CLIENTE) values (104, '001', 'PENDENTE', '%2', 'VELHO');"
        "insert into CABORCVENDAS (NORCAMENTO, CDLOJA, STATUS, DTORCAMENTO, CLIENTE) values (105, '002', 'PENDENTE', '%1', 'OUTRA')")
                 .arg(hoje, antigo));
    naLista<TFrm_ConsOrcamentos>("OrcamentosClientes", [&](TFrm_ConsOrcamentos& l) {
        // Walks through the list and notes number and representative, then returns to the first
        // row. A quote without a representative gives "102:", which shows that it is still listed
        // and not lost for want of a matching COMIS row.
        auto numeros = [&] {
            QStringList n;
            for (l.Qr_Lista->first(); !l.Qr_Lista->eof(); l.Qr_Lista->next())
                n << l.Qr_Lista->fieldByName("NORCAMENTO").asString() + ":" + l.Qr_Lista->fieldByName("NOMECOMIS").asString();
            l.Qr_Lista->first();
            return n;
        };
        // The choices 0 to 2 show one situation and 3 shows them together, highest number first.
        // That case is last on purpose, because the checks after the loop go on with the list it
        // leaves.
        const struct { int situacao; QStringList esperados; } casos[] = {
            {0, {"101:ROBERTO"}}, {1, {"102:"}}, {2, {"103:"}}, {3, {"103:", "102:", "101:ROBERTO"}}};
        for (const auto& c : casos) {
            l.RgSituacao->Item(c.situacao)->click();
            EXPECT_EQ(numeros(), c.esperados) << c.situacao;
        }
        // The text colours follow the situation.
        EXPECT_EQ(l.CorTextoLinha(0), QColor(Qt::red));
        EXPECT_EQ(l.CorTextoLinha(1), QColor(Qt::blue));
        EXPECT_EQ(l.CorTextoLinha(2), QColor(Qt::black));
        l.Dtp_Data->setDate(QDate::currentDate().addDays(-200));
        // With the start moved to 200 days ago quote 104 joins the other three, while 105 of the
        // other store still stays out.
        EXPECT_EQ(numeros().size(), 4);
        // A column search keeps to the store, the date and the situation.
        script.onForm<TFrm_PesqGeral>([&](TFrm_PesqGeral& p) {
            // Searching the client column for "B" finds BETA and BRAVO. They now come with 102
            // before 103, the reverse of the order before the search.
            p.Ed_pesquisa->setText("B");
            QTest::keyClick(p.Ed_pesquisa, Qt::Key_Return);
        });
        l.Dbg_GridTitleClick(5);
        EXPECT_EQ(script.pendingForms(), 0);
        EXPECT_EQ(numeros(), (QStringList{"102:", "103:"}));
        // "Produtos": the quoted products of every quote.
        script.onForm<TFrm_ConsultaOrcamentosClientes>([](TFrm_ConsultaOrcamentosClientes& p) { p.close(); });
        l.Button1->click();
        EXPECT_EQ(script.pendingForms(), 0);
        l.close();
    });
}

TEST_F(JanelasOrcamentosTest, TheProductSearchOpensASavedQuoteAndTheItemLookupFindsTheProduct)
{
    // The quote is stored without a client code, so there is no discount and the item dialog has
    // to propose the plain base price.
    CabecalhoOrcamento c;
    c.data = QDate::currentDate();
    c.nomeCliente = "ALFA";
    c.observacoes = "Obs guardada";
    LinhaOrcamento l;
    l.item = l.seqCadastro = 1;
    l.produto = "P1";
    l.embalagem = "CX";
    l.descricao = "ACIDO";
    l.quantidade = 1;
    l.prUnit = 50;
    const int n = TOrcamentosVenda(dm->IBTransactionQuiroval).Grava(0, c, {l}, "001", "ANA");
    dm->IBTransactionQuiroval.commitRetaining();
    // `AbreOrcamento` is a hook that has to be filled before it can be called; the registration in
    // the fixture is expected to have done that.
    ASSERT_TRUE(TFrm_PesquisaProduto::AbreOrcamento);
    script.onForm<TFrm_CabOrcVendas>([&](TFrm_CabOrcVendas& f) {
        EXPECT_EQ(f.windowTitle(), "Alteração de orçamento da empresa 001   -  LOJA EXEMPLO");
        EXPECT_EQ(f.LblOrcamento->text(), QString::number(n));
        EXPECT_EQ(f.ClientDataSet->recordCount(), 1);
        // The notes are held by a form of their own, so they are read there and not in a field of
        // the quote form.
        EXPECT_EQ(Frm_fichaOrc->Texto(), "Obs guardada");
        // A new line through the product lookup.
        script.onForm<TFrm_DetalhesOrcMerc>([&](TFrm_DetalhesOrcMerc& d) {
            // Three windows deep: the product lookup opens inside the item dialog, which opens
            // inside the quote form. Each handler is queued by the one around it, right before the
            // click that needs it.
            script.onForm<TFrm_TelaCampo>([&](TFrm_TelaCampo& t) {
                EXPECT_EQ(t.windowTitle(), "Pesquisa em Produtos");
                EXPECT_EQ(t.DBGrid->model()->columnCount(), 16);
                ASSERT_TRUE(t.IBQuery1->locate("CDMRC", QStringLiteral("P2")));
                t.Escolha();
            });
            d.BtnMerc->click();
            EXPECT_EQ(d.Edt_Merc->text(), "P2");
            EXPECT_EQ(d.Edt_Descricao->text(), "SODA CAUSTICA");
            EXPECT_EQ(d.Edt_Cor->text(), "UN");
            EXPECT_EQ(d.Edt_Preco->text(), "20,00");   // no client discount
            d.Edt_Qtde->setText("2");
            d.TFrame21->Btn_Salvar->click();
            d.TFrame21->_SairGrp->click();
        });
        f.TFrameBotoesDeBaixo1->Btn_Incluir->click();
        // The stored line of 1 × 50 plus the new one of 2 × 20.
        EXPECT_EQ(f.lbltotal->text(), "90,00");
        // Page Down saves.
        QTest::keyClick(f.Edt_Cliente, Qt::Key_PageDown);
    });
    TFrm_PesquisaProduto::AbreOrcamento(n);
    EXPECT_EQ(script.pendingForms(), 0);
    // The join repeats the header's notes on both lines. They were not touched in the form, so
    // finding them shows that the save passed them on and did not empty them.
    EXPECT_EQ(gravado(QStringLiteral("select SEQCADASTRO, CDMRC, OBS1 from MERCORC join CABORCVENDAS "
                                     "on CABORCVENDAS.NORCAMENTO = MERCORC.NORCAMENTO where MERCORC.NORCAMENTO = %1 "
                                     "order by SEQCADASTRO").arg(n)),
              (QStringList{"1|P1|Obs guardada", "2|P2|Obs guardada"}));
}

TEST_F(JanelasOrcamentosTest, TheClientsListShowsOnlyTheClientsQuotesWithTheirItems)
{
    // The client editor's "Orçamentos" opens the list once the quote windows are registered.
    {
        // The editor is built just to look at its button and is destroyed at the end of the block,
        // before the list is opened.
        TFrm_DetalhesClientes editor;
        EXPECT_TRUE(editor.Button2->isEnabled());
    }
    // No handler is queued for this call: with no quote for the client the message has to come up
    // alone.
    AbreConsOrcamentos2(7, "ALFA");
    EXPECT_EQ(script.texts(), QStringList{"Arquivo vazio."});
    // Stores a quote of 2 × P1 at 10,00 for the given client. An empty QVariant leaves the client
    // code null, so one helper serves for both the wanted quote and the one that must not appear.
    auto grava = [&](const QVariant& cliente, const char* nome) {
        CabecalhoOrcamento c;
        c.data = QDate::currentDate();
        c.nomeCliente = nome;
        c.cliente = cliente;
        LinhaOrcamento l;
        l.item = l.seqCadastro = 1;
        l.produto = "P1";
        l.embalagem = "CX";
        l.descricao = "ACIDO";
        l.quantidade = 2;
        l.prUnit = 10;
        const int n = TOrcamentosVenda(dm->IBTransactionQuiroval).Grava(0, c, {l}, "001", "ANA");
        dm->IBTransactionQuiroval.commitRetaining();
        return n;
    };
    const int daAlfa = grava(7, "INDUSTRIA ALFA");
    // A second quote that does not belong to client 7; with it in the table, a record count of 1
    // proves the filter.
    grava(QVariant(), "OUTRO CLIENTE");
    script.clearMessages();
    script.onForm<TFrm_ConsOrcamentos2>([&](TFrm_ConsOrcamentos2& l) {
        // The title shows the name given in the call and not the one stored in the quote,
        // "INDUSTRIA ALFA".
        EXPECT_EQ(l.windowTitle(), "Orçamentos de venda de : ALFA");
        EXPECT_EQ(l.Dtp_Data->date(), QDate(2019, 7, 7));
        EXPECT_EQ(l.Qr_Lista->recordCount(), 1);
        EXPECT_EQ(l.Qr_Lista->fieldByName("NORCAMENTO").asInteger(), daAlfa);
        EXPECT_EQ(titulosGrade(l).mid(0, 4), (QStringList{"Orc.Nº", "Status", "Data", "Cód.Cli"}));
        EXPECT_FALSE(l.dbg_grid->isHidden());
        EXPECT_TRUE(l.qry_Mercad->active());
        EXPECT_EQ(l.qry_Mercad->fieldByName("DESCRMERC").asString(), "ACIDO SULFURICO");
        // The item grid's titles, and "Descto": 10,00 quoted on a base price of 50,00 is 80 % below it.
        QStringList titulos;
        for (int c = 0; c < l.dbg_grid->model()->columnCount(); ++c)
            titulos << l.dbg_grid->model()->headerData(c, Qt::Horizontal).toString();
        EXPECT_EQ(titulos, (QStringList{"Orc.Nº", "Item", "Ref", "Embalagem", "Descrição", "Marca", "Qtde", "Pr.Unit",
                                        "Total R$", "Descto", "Pr.Venda"}));
        // Column 9 is "Descto": (10 − 50) / 50 = −80 %, worked out against the current base price
        // of P1.
        EXPECT_EQ(l.dbg_grid->model()->index(0, 9).data().toString(), "-80,00");
        EXPECT_EQ(l.dbg_grid->columnWidth(0), 66);
        EXPECT_FALSE(l.CbFabricante->isHidden());
        EXPECT_FALSE(l.CbFabricante->isChecked());
        EXPECT_TRUE(l.BtnExibirDetalhes->isHidden());
        script.onForm<report::ReportPreview>([](report::ReportPreview& p) { p.BtnFechar->click(); });
        l.TFrameBase1->Tblistar->click();
        ASSERT_NE(l.UltimoRelatorio(), nullptr);
        const report::Document& doc = l.UltimoRelatorio()->document();
        EXPECT_TRUE(faixas(doc, "Titulo").value(0).contains("Att. Depto de Compras"));
        // The product codes are left out of the printed items here, in line with the unticked box
        // checked above.
        EXPECT_FALSE(faixas(doc, "Item").value(0).contains("Cód.:"));
        l.close();
    });
    // The handler queued above runs inside this call. This time the client has a quote, so no
    // message about an empty list may appear.
    AbreConsOrcamentos2(7, "ALFA");
    EXPECT_EQ(script.pendingForms(), 0);
    EXPECT_TRUE(script.texts().isEmpty());
}

} // namespace

namespace {

// The quote item form as the quote form's include command opens it on a saved quote of four lines:
// the price proposed from the base price less the client's discount, its two warnings, the
// percentage applied once, the price difference, the item total, the quantity in the store's
// decimals, the next item number and a repeated product that only warns.
TEST_F(JanelasOrcamentosTest, TheItemFormProposesThePriceWarnsAndNumbersTheNewItem)
{
    // P3 has a base price of 100 and a cost of 80, which leaves room to test a price below the
    // client's 90 and another below the cost. P0 has a base price of 0, for the difference that
    // cannot be worked out as a percentage.
    tdb.exec("insert into MERCAD (CDMRC, DESCRMERC, STATUS, CUSTO) values ('P3', 'ACIDO NITRICO', 'A', 80);"
             "insert into MERCAD (CDMRC, DESCRMERC, STATUS) values ('P0', 'AMOSTRA', 'A');"
             "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, PRBASE, SDATEST) values ('P3', 'GL', '001', 'A', 100, 5);"
             "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, PRBASE, SDATEST) values ('P0', 'UN', '001', 'A', 0, 5)");
    CabecalhoOrcamento c;
    c.data = QDate::currentDate();
    c.nomeCliente = "ALFA";
    QList<LinhaOrcamento> linhas;
    for (int i = 1; i <= 4; ++i) {
        LinhaOrcamento l;
        l.item = l.seqCadastro = i;
        l.produto = i == 1 ? "P1" : "P2";
        l.embalagem = i == 1 ? "CX" : "UN";
        l.descricao = "LINHA";
        l.quantidade = 1;
        l.prUnit = 10;
        linhas << l;
    }
    const int n = TOrcamentosVenda(dm->IBTransactionQuiroval).Grava(0, c, linhas, "001", "ANA");
    dm->IBTransactionQuiroval.commitRetaining();
    // Replaces the content of a field as a user would and ends with Return, which sets off the
    // field's own check. A plain `setText` would skip the warnings and the calculations tested
    // here.
    auto troca = [](QLineEdit* e, const QString& texto) {
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, texto);
        QTest::keyClick(e, Qt::Key_Return);
    };
    script.onForm<TFrm_CabOrcVendas>([&](TFrm_CabOrcVendas& f) {
        f.edt_DescontoCliente->setText("10,00");
        script.onForm<TFrm_DetalhesOrcMerc>([&](TFrm_DetalhesOrcMerc& d) {
            troca(d.Edt_Merc, "P3");
            EXPECT_EQ(d.Edt_Cor->text(), "GL");
            EXPECT_EQ(d.LblPrecoVenda->text(), "100,00");
            EXPECT_EQ(d.Edt_Preco->text(), "90,00");
            // Below the client's price: told with both prices; below the cost: told too. Warnings only.
            script.clearMessages();
            // 85 is below the client's 90 but above the cost of 80, so exactly one warning is
            // expected. The following 75 is below both, and the cost warning is the last one told.
            troca(d.Edt_Preco, "85");
            EXPECT_EQ(script.texts(), QStringList{"O preço digitado está inferior ao preço com desconto do cliente\n"
                                                  "Preco com desconto do cliente: 90,00\nPreco digitado: 85,00"});
            script.clearMessages();
            troca(d.Edt_Preco, "75");
            EXPECT_EQ(script.lastText(), "O preço digitado, está inferior ao preço de custo.");
            // The difference from the base price.
            troca(d.Edt_Preco, "110");
            // Measured against the base price of 100 and not against the client's 90: (110 − 100)
            // / 100 = 10 %.
            EXPECT_EQ(d.edt_Dif->text(), "10,00");
            // The percentage is applied once: leaving it again keeps the price.
            troca(d.Edt_Preco, "100");
            // 10 % taken from 100,00 gives 90,00. It goes into the price and leaves the discount
            // field at 0,00. A second Return in the same field would give 81,00 if the percentage
            // were applied again.
            troca(d.Edt_perc, "10");
            EXPECT_EQ(d.Edt_Preco->text(), "90,00");
            EXPECT_EQ(d.Edt_Desconto->text(), "0,00");
            d.Edt_perc->setFocus();
            QTest::keyClick(d.Edt_perc, Qt::Key_Return);
            EXPECT_EQ(d.Edt_Preco->text(), "90,00");
            // The percentage is set back to 0 before the next prices are typed, so that it plays
            // no part in the totals that follow.
            troca(d.Edt_perc, "0");
            // The item total; the quantity keeps its decimals.
            troca(d.Edt_Preco, "1234,50");
            troca(d.Edt_Qtde, "3");
            // 3 × 1234,50 = 3703,50, written without a thousands point.
            EXPECT_EQ(d.edt_TotalItem->text(), "3703,50");
            troca(d.Edt_Qtde, "2,5");
            EXPECT_EQ(d.Edt_Qtde->text(), "2,500");
            d.TFrame21->Btn_Salvar->click();
            // A product already in the quote only warns; its price is still proposed.
            script.clearMessages();
            d.Edt_Merc->setFocus();
            QTest::keyClicks(d.Edt_Merc, "P1");
            d.Edt_Cor->setText("CX");
            QTest::keyClick(d.Edt_Merc, Qt::Key_Return);
            EXPECT_TRUE(script.texts().contains("Este produto já está incluso neste orçamento."));
            EXPECT_EQ(d.Edt_Preco->text(), "45,00");
            // A base price of 0: the difference is 100.
            d.Edt_Merc->clear();
            d.Edt_Cor->clear();
            troca(d.Edt_Merc, "P0");
            troca(d.Edt_Preco, "110");
            // With a base of 0 there is nothing to divide by, so the typed 110 is shown as a fixed
            // 100 %.
            EXPECT_EQ(d.edt_Dif->text(), "100,00");
            d.TFrame21->_SairGrp->click();
        });
        f.TFrameBotoesDeBaixo1->Btn_Incluir->click();
        const QList<LinhaOrcamento> l = f.Linhas();
        // The four stored lines and the one saved. The repeated P1 and the P0 were left in the
        // dialog without being saved and must not be among them.
        ASSERT_EQ(l.size(), 5);
        EXPECT_EQ(l.last().seqCadastro, 5);
        EXPECT_EQ(l.last().item, 5);
        EXPECT_DOUBLE_EQ(l.last().quantidade, 2.5);
        EXPECT_DOUBLE_EQ(l.last().prUnit, 1234.5);
        // A client discount below 1 % proposes the base price.
        f.edt_DescontoCliente->setText("0,50");
        // Half a percent off 100,00 would be 99,50. The full 100,00 shows that so small a discount
        // is ignored.
        script.onForm<TFrm_DetalhesOrcMerc>([&](TFrm_DetalhesOrcMerc& d) {
            troca(d.Edt_Merc, "P3");
            EXPECT_EQ(d.Edt_Preco->text(), "100,00");
            d.TFrame21->_SairGrp->click();
        });
        f.TFrameBotoesDeBaixo1->Btn_Incluir->click();
        QTest::keyClick(f.Edt_Cliente, Qt::Key_PageDown);
    });
    TFrm_PesquisaProduto::AbreOrcamento(n);
    EXPECT_EQ(script.pendingForms(), 0);
}

// A quantity and a price typed with the keyboard and saved at once, by a click on "Salvar" or Page
// Down, are what the quote's line holds (a point typed is the decimal comma unless a comma follows it);
// a quantity left at nothing stores nothing, and a pasted text that is no number is told as such.
TEST_F(JanelasOrcamentosTest, TheQuantityAndPriceTypedAreWhatTheQuoteLineHolds)
{
    enum class SalvaLinha { Clique, PageDown };
    // One line to be entered. A negative `quantidade` marks an entry that must be refused; then
    // `recusa` holds the message and `prUnit` is not looked at. For accepted entries `recusa` is
    // null.
    struct Caso {
        const char* produto;
        const char* qtde;
        const char* preco;
        SalvaLinha modo;
        bool colado;   // the price pasted (Ctrl+V) instead of typed
        double quantidade;   // < 0: refused with `recusa`
        double prUnit;
        const char* recusa;
    };
    // The point is what the cases turn on. Typed "9.9" becomes 9,9; in "1.234,56" a comma follows,
    // so the point separates thousands and the value is 1234,56. A pasted "1.5" does not pass
    // through the keys, keeps its point and is refused.
    const Caso casos[] = {
        {"P1", "12,5", "1234,56", SalvaLinha::Clique, false, 12.5, 1234.56, nullptr},
        {"P2", "1.5", "9.9", SalvaLinha::PageDown, false, 1.5, 9.9, nullptr},
        {"P3", "3", "1.234,56", SalvaLinha::Clique, false, 3, 1234.56, nullptr},
        {"P4", "2", "1.5", SalvaLinha::PageDown, true, -1, 0, "O valor \"1.5\" não é um número válido."},
        {"P1", "0", "2,00", SalvaLinha::Clique, false, -1, 0, "A quantidade não foi informada."},
    };
    tdb.exec("insert into MERCAD (CDMRC, DESCRMERC) values ('P3', 'CAL VIRGEM');"
             "insert into MERCAD (CDMRC, DESCRMERC) values ('P4', 'CLORO LIQUIDO');"
             "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, PRBASE, SDATEST) values ('P3', 'SC', '001', 'A', 31, 4);"
             "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, PRBASE, SDATEST) values ('P4', 'GL', '001', 'A', 12, 6)");
    naLista<TFrm_ConsOrcamentos>("OrcamentosClientes", [&](TFrm_ConsOrcamentos& l) {
        script.onForm<TFrm_CabOrcVendas>([&](TFrm_CabOrcVendas& f) {
            script.onForm<TFrm_DetalhesOrcMerc>([&](TFrm_DetalhesOrcMerc& d) {
                d.activateWindow();
                // Focus and keyboard are real here, and the focus checks further down hold only in
                // an active window.
                ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
                for (const Caso& c : casos) {
                    SCOPED_TRACE(c.qtde);
                    // The lines are counted anew for each case, because accepted ones pile up in
                    // the same quote.
                    const qsizetype antes = f.Linhas().size();
                    d.Edt_Merc->setFocus();
                    d.Edt_Merc->selectAll();
                    QTest::keyClicks(d.Edt_Merc, c.produto);
                    QTest::keyClick(d.Edt_Merc, Qt::Key_Return);
                    // Quantity first, then price, so the cursor is still in the price field when
                    // the line is saved. The focus arrives as if by Tab, and the old text is
                    // selected so that the new one replaces it.
                    for (QLineEdit* campo : {d.Edt_Qtde, d.Edt_Preco}) {
                        campo->setFocus(Qt::TabFocusReason);
                        campo->selectAll();
                        if (c.colado && campo == d.Edt_Preco) {
                            QApplication::clipboard()->setText(QString::fromLatin1(c.preco));
                            QTest::keyClick(campo, Qt::Key_V, Qt::ControlModifier);
                        } else {
                            QTest::keyClicks(campo, campo == d.Edt_Qtde ? c.qtde : c.preco);
                        }
                    }
                    // The save follows at once, with no Return in the price field. A value that
                    // was taken over only on Return would be missing from the line.
                    if (c.modo == SalvaLinha::Clique)
                        QTest::mouseClick(d.TFrame21->Btn_Salvar->Cobertura, Qt::LeftButton);
                    else
                        QTest::keyClick(d.Edt_Preco, Qt::Key_PageDown);
                    const QList<LinhaOrcamento> linhas = f.Linhas();
                    if (c.quantidade < 0) {
                        EXPECT_EQ(linhas.size(), antes);
                        EXPECT_TRUE(script.lastText().startsWith(QString::fromUtf8(c.recusa))) << script.lastText().toStdString();
                        // The cursor has to stand in the field that caused the refusal. Comparing
                        // with a `std::string` compares the text and not the two pointers; "1.5"
                        // as a price marks the pasted case, and the other refusal concerns the
                        // quantity.
                        EXPECT_TRUE((c.preco == std::string("1.5") ? d.Edt_Preco : d.Edt_Qtde)->hasFocus());
                        continue;
                    }
                    // The number of lines is asserted before the last one is read; otherwise a
                    // refused entry would be compared with the line of the case before.
                    ASSERT_EQ(linhas.size(), antes + 1) << script.texts().join(" | ").toStdString();
                    EXPECT_EQ(linhas.last().produto, c.produto);
                    EXPECT_DOUBLE_EQ(linhas.last().quantidade, c.quantidade);
                    EXPECT_DOUBLE_EQ(linhas.last().prUnit, c.prUnit);
                }
                d.TFrame21->_SairGrp->click();
            });
            f.TFrameBotoesDeBaixo1->Btn_Incluir->click();
            script.answer(ui::Button::Yes);   // "Deseja sair sem gravar ?"
            f.TFrameBotoesDeBaixo1->Btn_Sair->click();
        });
        l.TFrameBase1->TbIncluir->click();
        l.close();
    });
    EXPECT_EQ(script.pendingForms(), 0);
}

} // namespace

namespace {

// The quote item form's product checks: a code not registered, an inactive product and a product
// not active in the current store are refused (nothing saved, even by Page Down in the code); a
// product they accept is saved by Page Down at once; the store's PARAMETROS.ALTERAORC decides
// whether the description may be typed over.
TEST_F(JanelasOrcamentosTest, TheItemFormRefusesUnknownInactiveAndOtherStoreProductsAndPageDownSavesOnlyAfterTheChecks)
{
    // Two ways of not being available: PI is inactive as a product though its store row is active,
    // while PL is an active product that is active just in store 002 and inactive in 001. The code
    // PX of the third case is not registered at all.
    tdb.exec("insert into MERCAD (CDMRC, DESCRMERC, STATUS) values ('PI', 'INATIVO', 'I');"
             "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, PRBASE) values ('PI', 'UN', '001', 'A', 5);"
             "insert into MERCAD (CDMRC, DESCRMERC, STATUS) values ('PL', 'DE OUTRA LOJA', 'A');"
             "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, PRBASE) values ('PL', 'UN', '002', 'A', 5);"
             "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, PRBASE) values ('PL', 'CX', '001', 'I', 5)");
    CabecalhoOrcamento c;
    c.data = QDate::currentDate();
    c.nomeCliente = "ALFA";
    LinhaOrcamento l;
    l.item = l.seqCadastro = 1;
    l.produto = "P2";
    l.embalagem = "UN";
    l.descricao = "SODA";
    l.quantidade = 1;
    l.prUnit = 10;
    const int n = TOrcamentosVenda(dm->IBTransactionQuiroval).Grava(0, c, {l}, "001", "ANA");
    dm->IBTransactionQuiroval.commitRetaining();
    // `esvaziado` tells whether the refusal empties the code field. That happens for the product
    // not active in this store; the other two codes stay there to be corrected.
    const struct {
        const char* codigo;
        const char* mensagem;
        bool esvaziado;
    } recusas[] = {
        {"PX", "O código do produto não foi encontrado.", false},
        {"PI", "O produto está inativo", false},
        {"PL", "Este produto não foi cadastrado na empresa acima ou esta inativo.", true},
    };
    // Both settings run on the same stored quote. Each pass is left without saving, so the second
    // one starts again with a single line.
    for (const char* alteraOrc : {"S", "N"}) {
        SCOPED_TRACE(alteraOrc);
        tdb.exec(QStringLiteral("update PARAMETROS set ALTERAORC = '%1' where CDLOJA = '001'").arg(alteraOrc));
        // The parameters are read again after the change and before the form opens; without this
        // the form would work with the earlier setting.
        principal->AbreParametros();
        const bool digitavel = QLatin1String(alteraOrc) == QLatin1String("S");
        script.onForm<TFrm_CabOrcVendas>([&](TFrm_CabOrcVendas& f) {
            script.onForm<TFrm_DetalhesOrcMerc>([&](TFrm_DetalhesOrcMerc& d) {
                EXPECT_EQ(d.Edt_Descricao->isEnabled(), digitavel);
                // The quantity is typed before the product. With it in place, a refused Page Down
                // can only be due to the product, and an accepted one has what it needs to save.
                d.Edt_Qtde->setFocus();
                d.Edt_Qtde->selectAll();
                QTest::keyClicks(d.Edt_Qtde, "2");
                for (const auto& r : recusas) {
                    SCOPED_TRACE(r.codigo);
                    d.Edt_Merc->setFocus();
                    d.Edt_Merc->clear();
                    d.Edt_Cor->clear();
                    QTest::keyClicks(d.Edt_Merc, r.codigo);
                    script.clearMessages();
                    // Page Down in the code field asks for the check and the save in one go.
                    // Exactly one message is expected, so a refused check must also stop the save
                    // from adding its own complaint.
                    QTest::keyClick(d.Edt_Merc, Qt::Key_PageDown);
                    EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(r.mensagem)});
                    EXPECT_EQ(f.Linhas().size(), 1);
                    EXPECT_EQ(d.Edt_Merc->text().isEmpty(), r.esvaziado);
                    EXPECT_TRUE(d.Edt_Descricao->text().isEmpty());
                    // The focus stays in the code field, where the user has to go on.
                    EXPECT_EQ(QApplication::focusWidget(), d.Edt_Merc);
                }
                // Accepted: the description comes with the code, and may be typed over only with "S".
                d.Edt_Merc->clear();
                QTest::keyClicks(d.Edt_Merc, "P1");
                QTest::keyClick(d.Edt_Merc, Qt::Key_Return);
                EXPECT_EQ(d.Edt_Descricao->text(), "ACIDO SULFURICO");
                if (digitavel) {
                    // Typed in lower case and expected in capitals in the quote line.
                    d.Edt_Descricao->setFocus();
                    d.Edt_Descricao->selectAll();
                    QTest::keyClicks(d.Edt_Descricao, "acido diluido");
                }
                script.clearMessages();
                // Page Down is pressed in the code field again, after the description was changed.
                // Checking the product once more must not bring the registered description back
                // over the typed one, which the lines read further down confirm.
                d.Edt_Merc->setFocus();
                QTest::keyClick(d.Edt_Merc, Qt::Key_PageDown);
                EXPECT_EQ(script.texts(), QStringList{});
                EXPECT_TRUE(d.Edt_Merc->text().isEmpty()) << "saved and emptied for the next line";
                // A code typed and saved straight away by Page Down is checked and priced first.
                d.Edt_Qtde->setFocus();
                d.Edt_Qtde->selectAll();
                QTest::keyClicks(d.Edt_Qtde, "3");
                d.Edt_Merc->setFocus();
                // No Return between the code and Page Down, so nothing has been looked up yet when
                // the save is asked for. The line must still get the description and the price of
                // P2.
                QTest::keyClicks(d.Edt_Merc, "P2");
                QTest::keyClick(d.Edt_Merc, Qt::Key_PageDown);
                d.TFrame21->_SairGrp->click();
            });
            f.TFrameBotoesDeBaixo1->Btn_Incluir->click();
            const QList<LinhaOrcamento> linhas = f.Linhas();
            // The stored line plus the two accepted ones; the three refused codes added nothing.
            ASSERT_EQ(linhas.size(), 3);
            EXPECT_EQ(linhas[1].produto, "P1");
            EXPECT_EQ(linhas[1].embalagem, "CX");
            EXPECT_EQ(linhas[1].descricao, digitavel ? "ACIDO DILUIDO" : "ACIDO SULFURICO");
            EXPECT_DOUBLE_EQ(linhas[1].quantidade, 2);
            // The quote has no client discount, so the lines carry the base prices of 50 and 20.
            EXPECT_DOUBLE_EQ(linhas[1].prUnit, 50);
            EXPECT_EQ(linhas[2].produto, "P2");
            EXPECT_EQ(linhas[2].descricao, "SODA CAUSTICA");
            EXPECT_DOUBLE_EQ(linhas[2].quantidade, 3);
            EXPECT_DOUBLE_EQ(linhas[2].prUnit, 20);
            // Leaves without saving, which keeps the stored quote at one line for the next pass.
            script.answer(ui::Button::Yes);
            f.TFrameBotoesDeBaixo1->Btn_Sair->click();
        });
        TFrm_PesquisaProduto::AbreOrcamento(n);
        EXPECT_EQ(script.pendingForms(), 0);
    }
}

} // namespace
