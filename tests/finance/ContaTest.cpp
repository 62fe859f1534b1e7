// The account register: the list from its menu entry and its print, a new account through the
// chooser of its kind, the dialog's code lookups and checks, the kind kept on alter, and deletions
// only of accounts no title names.
#include "tests/finance/AmbienteFinancas.h"

#include "core/PesqGeral.h"
#include "finance/Conta.h"
#include "finance/ConsultaCheques.h"
#include "finance/RegrasFinanceiras.h"

#include <QTabWidget>

namespace {

// Fixture for the account register. It seeds one store, one bank and one representative, so that
// 001 and R01 are found by the code lookups while 999, 777, 009 and R02 are not. Accounts are left
// to the tests, which add them by SQL or through inclui and compare the outcome with contas().
class ContaTest : public AmbienteFinancas {
protected:
    ContaTest()
    {
        tdb.exec("insert into LOJA (CDLOJA, FANTASIA) values ('001', 'LOJA EXEMPLO');"
                 "insert into BANCOS (CDBANCO, DESCRICAO_BANCO) values ('001', 'BANCO DO BRASIL');"
                 "insert into COMIS (CDCOM, CDLOJA, NOMECOMIS) values ('R01', '001', 'PEDRO')");
    }
    // Insert in the grid: the kind chosen, then the dialog driven.
    void inclui(TFrm_Conta& l, int tipo, std::function<void(TFrm_DetalhesCnt&)> drive)
    {
        // Two windows follow one Insert key: the chooser of the kind, then the dialog. Both
        // handlers are queued in that order before the key. The tests use position 0 for a bank
        // account, 3 for a supplier's and 4 for a representative's.
        script.onForm<Tfrm_OpcaoConta>([tipo](Tfrm_OpcaoConta& o) {
            EXPECT_EQ(o.windowTitle(), "Tipos de conta");
            // The click on the option is the whole handling of the chooser, so choosing must also
            // close it and lead on to the dialog.
            o.rgOpcao_Conta->Item(tipo)->click();
        });
        script.onForm<TFrm_DetalhesCnt>(std::move(drive));
        tecla(l, Qt::Key_Insert);
        // A count above zero means that the chooser or the dialog did not open, in which case the
        // checks inside drive did not run. Without this line such a test would pass in silence.
        EXPECT_EQ(script.pendingForms(), 0);
    }
    QStringList contas()
    {
        // Ordered by code, so accounts entered one after the other come back in the order of entry
        // as long as new codes grow.
        return gravado("select CONTA, DESCRCONTA, TIPO, AGENCIA, CDBANCO, CDCOM, CDLOJA from CONTA order by CODCONTA");
    }
};

// The accounts are in stores 001 and 002, and both have to be listed: opened from this menu entry,
// the register does not narrow the list to the current store.
TEST_F(ContaTest, TheRegisterListsEveryAccountAndPrintsThem)
{
    tdb.exec("insert into CONTA (CODCONTA, CONTA, DESCRCONTA, TIPO, CDLOJA) values (1, '12345-6', 'BB MOVIMENTO', 'Banco', '001');"
             "insert into CONTA (CODCONTA, DESCRCONTA, TIPO, CDLOJA) values (2, 'CAIXA FILIAL', 'Caixa', '002')");
    naLista<TFrm_Conta>("CadastroContasCorrentes", [&](TFrm_Conta& l) {
        EXPECT_EQ(l.windowTitle(), "Cadastro de contas correntes");
        EXPECT_EQ(principal->ContextoMenu, "Tabelas");
        EXPECT_EQ(l.TFrameBase1->Label1->text(), "Contas ");
        EXPECT_EQ(titulosGrade(l), (QStringList{"Código", "Descrição", "Tipo", "Local"}));
        EXPECT_EQ(l.Qr_Lista->recordCount(), 2);
        const report::Document& doc = imprime(l);
        const QStringList cabecalho = faixas(doc, "QRBand1");
        ASSERT_EQ(cabecalho.size(), 1);
        EXPECT_TRUE(cabecalho[0].contains("Relatório de Contas Correntes"));
        EXPECT_TRUE(cabecalho[0].endsWith("Conta|Descrição|Tipo")) << cabecalho[0].toStdString();
        // The cash account has no number, and its null prints as an empty first cell, which is why
        // its line starts with the separator.
        EXPECT_EQ(faixas(doc, "Detalhe"), (QStringList{"12345-6|BB MOVIMENTO|Banco", "|CAIXA FILIAL|Caixa"}));
        tecla(l, Qt::Key_Escape);
    });
}

TEST_F(ContaTest, ABankAccountIsCheckedInOrderAndItsCodesLookedUp)
{
    naLista<TFrm_Conta>("CadastroContasCorrentes", [&](TFrm_Conta& l) {
        inclui(l, 0, [&](TFrm_DetalhesCnt& d) {
            EXPECT_EQ(d.windowTitle(), "Inclusão de conta corrente");
            EXPECT_TRUE(d.Paginas->isTabVisible(0));
            EXPECT_FALSE(d.Paginas->isTabVisible(1));
            EXPECT_TRUE(d.edt_Conta->hasFocus());
            // Every row but the second has a single fault, so its message shows which check fired.
            // The blank fields given as one space show that spaces count as empty. The second row
            // has two faults, a blank account and the unknown bank 999, and fixes which of them is
            // told.
            const struct {
                const char* conta;
                const char* descricao;
                const char* banco;
                const char* agencia;
                const char* loja;
                const char* mensagem;
            } recusas[] = {
                {" ", "BB", "001", "0001", "001", "O campo conta não pode ser deixado em branco."},
                // The empty account number is told before an unknown bank code.
                {" ", "BB", "999", "0001", "001", "O campo conta não pode ser deixado em branco."},
                {"123", " ", "001", "0001", "001", "O campo descrição não pode ser deixado em branco."},
                {"123", "BB", "", "0001", "001", "O campo banco não pode ser deixado em branco."},
                {"123", "BB", "001", "", "001", "O campo agência não pode ser deixado em branco."},
                {"123", "BB", "999", "0001", "001", "O código do banco não foi encontrado."},
                {"123", "BB", "001", "0001", "009", "O código da empresa não foi encontrado."},
            };
            for (const auto& r : recusas) {
                SCOPED_TRACE(r.mensagem);
                d.edt_Conta->setText(r.conta);
                d.Edt_Descricao->setText(r.descricao);
                d.edt_Banco->setText(r.banco);
                d.Edt_Agencia->setText(r.agencia);
                d.Edt_CdLoja->setText(r.loja);
                script.clearMessages();
                d.TFrame21->Btn_Salvar->click();
                EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(r.mensagem)});
                // Lets events queued by the refused save, such as a delayed change of focus, run
                // now, so that they do not reach the fields while the next row is being filled in.
                QCoreApplication::processEvents();
            }
            // Leaving a code names it, or keeps the focus on a code that does not exist.
            d.edt_Banco->setFocus();
            substituiTexto(d.edt_Banco, "777");
            script.clearMessages();
            enter(d.edt_Banco);
            EXPECT_EQ(script.texts(), QStringList{"O código do banco não foi encontrado."});
            EXPECT_TRUE(d.edt_Banco->hasFocus());
            substituiTexto(d.edt_Banco, "001");
            // The last row of the table left the store at 009, so it needs a valid code again
            // before the good save. The account, description and agency in the saved row are also
            // those of that last row.
            d.Edt_CdLoja->setText("001");
            script.clearMessages();
            d.TFrame21->Btn_Salvar->click();
            EXPECT_TRUE(script.texts().isEmpty()) << script.lastText().toStdString();
        });
        EXPECT_EQ(l.Qr_Lista->fieldByName("CONTA").asString(), "123");
        l.close();
    });
    EXPECT_EQ(contas(), QStringList{"123|BB|Banco|0001|001|<null>|001"});
}

// Follows two kinds that have no bank data, representative and supplier, through insertion and
// alteration. The dialog hides the bank page for them and shows the second page, whose caption and
// fields depend on the kind.
TEST_F(ContaTest, OtherAccountsKeepTheirKindAndTheRepresentativesStore)
{
    naLista<TFrm_Conta>("CadastroContasCorrentes", [&](TFrm_Conta& l) {
        inclui(l, 4, [&](TFrm_DetalhesCnt& d) {
            EXPECT_EQ(d.windowTitle(), "Inclusão de conta de representante");
            EXPECT_FALSE(d.Paginas->isTabVisible(0));
            EXPECT_EQ(d.Paginas->tabText(1), "Representante");
            EXPECT_TRUE(d.Edt_CdCom->isVisible());
            // The spaces around the text are there to be trimmed: the stored description starts at
            // CONTA, and the alteration later adds its 2 after a single space.
            d.edt_Descricao2->setText("  CONTA PEDRO ");
            d.Edt_CdCom->setText("R02");
            d.Edt_Cdloja1->setText("001");
            d.TFrame21->Btn_Salvar->click();
            EXPECT_EQ(script.texts(), QStringList{"O código do representante não foi encontrado."});
            d.Edt_CdCom->setText("R01");
            script.clearMessages();
            d.TFrame21->Btn_Salvar->click();
            // After the save the labels carry the names found for the two codes, PEDRO for R01 and
            // LOJA EXEMPLO for 001.
            EXPECT_EQ(d.LblComis->text(), "PEDRO");
            EXPECT_EQ(d.lbllocal1->text(), "LOJA EXEMPLO");
        });
        inclui(l, 3, [&](TFrm_DetalhesCnt& d) {
            EXPECT_EQ(d.windowTitle(), "Inclusão de conta de fornecedor");
            EXPECT_EQ(d.Paginas->tabText(1), "Outras contas");
            EXPECT_FALSE(d.Edt_CdCom->isVisible());
            // No store is given for the supplier. It is accepted and stored as null, whereas the
            // representative's account is stored with 001.
            d.edt_Descricao2->setText("FORNECEDOR X");
            d.TFrame21->Btn_Salvar->click();
        });
        // Altered, each keeps its kind and its store.
        for (const char* tipo : {"Representante", "Fornecedor"}) {
            SCOPED_TRACE(tipo);
            ASSERT_TRUE(l.Qr_Lista->locate("TIPO", QString::fromLatin1(tipo)));
            // The handler holds tipo by reference, which is sound because the Enter key below runs
            // it within the same turn of the loop.
            script.onForm<TFrm_DetalhesCnt>([&](TFrm_DetalhesCnt& d) {
                EXPECT_EQ(d.windowTitle(), TFrm_DetalhesCnt::CaptionAlteracao(tipo));
                // On alteration the page is named after the kind itself, so a supplier's account
                // shows Fornecedor here although the same page said Outras contas on insertion.
                EXPECT_EQ(d.Paginas->tabText(1), tipo);
                EXPECT_TRUE(d.edt_Descricao2->hasFocus());
                d.edt_Descricao2->setText(d.edt_Descricao2->text() + " 2");
                d.TFrame21->Btn_Salvar->click();
                EXPECT_TRUE(script.texts().isEmpty()) << script.lastText().toStdString();
            });
            tecla(l, Qt::Key_Return);
        }
        l.close();
    });
    // Both descriptions end in 2, so the alterations were written, and the kind, the
    // representative and the store are the ones given on insertion, including the supplier's null
    // store.
    EXPECT_EQ(contas(), (QStringList{"<null>|CONTA PEDRO 2|Representante|<null>|<null>|R01|001",
                                     "<null>|FORNECEDOR X 2|Fornecedor|<null>|<null>|<null>|<null>"}));
}

// Account 5 is first named by a payable, then by a receivable, and each time the deletion is
// refused. With both gone it is deleted, although a current account entry still points to it.
// Account 6 has a kind the register does not know and only serves the Enter check.
TEST_F(ContaTest, AnAccountIsDeletedOnlyWhenNoTitleNamesItAndItsEntriesStay)
{
    tdb.exec("insert into CONTA (CODCONTA, DESCRCONTA, TIPO) values (5, 'CAIXA', 'Caixa');"
             "insert into CONTA (CODCONTA, DESCRCONTA, TIPO) values (6, 'ESTRANHA', 'Outra');"
             "insert into MOVCCORRENTE (CODMOV, CDCC, VALOR, DC) values (1, 5, 10, 'C')");
    naLista<TFrm_Conta>("CadastroContasCorrentes", [&](TFrm_Conta& l) {
        // The first element is spelled std::pair so that the type of the list can be deduced; the
        // second then follows it with plain braces.
        for (const auto& [uso, mensagem] :
             {std::pair{"insert into CONTASAPAGAR (SEQUENCIA, CODCONTA) values (1, 5)",
                        "Existem contas a pagar com esta conta corrente. A exclusão não será realizada."},
              {"insert into CONTASARECEBER (SEQUENCIA, CODCONTA) values (2, 5)",
               "Existem contas a receber com esta conta corrente. A exclusão não será realizada."}}) {
            // Both tables are emptied before each case so that a single title stands in the way
            // and the message can have one cause.
            tdb.exec("delete from CONTASAPAGAR; delete from CONTASARECEBER");
            tdb.exec(uso);
            script.clearMessages();
            tecla(l, Qt::Key_Delete);
            EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(mensagem)});
        }
        tdb.exec("delete from CONTASAPAGAR; delete from CONTASARECEBER");
        // An account of an unknown kind opens nothing.
        ASSERT_TRUE(l.Qr_Lista->locate("CODCONTA", 6));
        // No handler is queued for this key, because nothing is expected to open for the kind
        // Outra.
        tecla(l, Qt::Key_Return);
        ASSERT_TRUE(l.Qr_Lista->locate("CODCONTA", 5));
        script.clearMessages();
        script.answer(ui::Button::Yes);
        tecla(l, Qt::Key_Delete);
        // The question names the account by its number. Account 5 has none, so nothing stands
        // between the two spaces.
        EXPECT_EQ(script.texts(), QStringList{"Deseja excluir a conta  ?"});
        l.close();
    });
    EXPECT_EQ(gravado("select CODCONTA from CONTA"), QStringList{"6"});
    // The entry keeps the code 5 after the account is gone: deleting an account does not clear or
    // remove its entries.
    EXPECT_EQ(gravado("select CDCC from MOVCCORRENTE"), QStringList{"5"});
}

// The one list in its three menu contexts: what it lists, its caption and bar, its buttons, and
// what Enter opens.
TEST_F(ContaTest, EachMenuContextListsItsAccountsAndOffersItsOwnCommands)
{
    // The four accounts separate the two filters. Account 3 is a bank account of another store and
    // drops out of both store contexts. Account 2 is a cash account of the current store: it stays
    // for the entry keeping and drops out of the cheque control, which leaves 1 and 4.
    tdb.exec("insert into CONTA (CODCONTA, CONTA, DESCRCONTA, TIPO, CDLOJA) values (1, '111', 'BB MOVIMENTO', 'Banco', '001');"
             "insert into CONTA (CODCONTA, DESCRCONTA, TIPO, CDLOJA) values (2, 'CAIXA LOJA', 'Caixa', '001');"
             "insert into CONTA (CODCONTA, CONTA, DESCRCONTA, TIPO, CDLOJA) values (3, '333', 'BB FILIAL', 'Banco', '002');"
             "insert into CONTA (CODCONTA, CONTA, DESCRCONTA, TIPO, CDLOJA) values (4, '444', 'ITAU', 'Banco', '001')");
    const struct {
        const char* entrada;
        const char* contexto;
        const char* caption;
        const char* barra;
        const char* contas;
        bool botoes;
    } casos[] = {
        {"CadastroContasCorrentes", "Tabelas", "Cadastro de contas correntes", "Contas ", "1 2 3 4", true},
        {"LancamentosContaCorrente", "Financeiro", "Contas correntes / caixa da empresa: 001   -  LOJA EXEMPLO",
         "Contas ", "1 2 4", false},
        {"ControleCheques", "ControleCheques", "Controle de cheques da empresa: 001   -  LOJA EXEMPLO", "Cheques ",
         "1 4", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.entrada);
        naLista<TFrm_Conta>(c.entrada, [&](TFrm_Conta& l) {
            EXPECT_EQ(principal->ContextoMenu, c.contexto);
            EXPECT_EQ(l.windowTitle(), QString::fromUtf8(c.caption));
            EXPECT_EQ(l.TFrameBase1->Label1->text(), c.barra);
            QStringList contas;
            for (l.Qr_Lista->first(); !l.Qr_Lista->eof(); l.Qr_Lista->next())
                contas << l.Qr_Lista->fieldByName("CODCONTA").asString();
            EXPECT_EQ(contas.join(' '), c.contas);
            // The four editing buttons go together, shown in the register and hidden in the other
            // two contexts. The close button, checked after the loop, is there in all three.
            for (QWidget* b : std::initializer_list<QWidget*>{l.TFrameBase1->TbIncluir, l.TFrameBase1->TbAlterar,
                                                              l.TFrameBase1->TbExcluir, l.TFrameBase1->Tblistar})
                EXPECT_EQ(b->isVisible(), c.botoes) << b->objectName().toStdString();
            EXPECT_TRUE(l.TFrameBase1->TbFechar->isVisible());
            // A title click reorders within the context's accounts, its filter bound, not written.
            script.onForm<TFrm_PesqGeral>([&](TFrm_PesqGeral& p) {
                // The search must carry the store as the parameter :CDLOJA in the two filtered
                // contexts and not mention it in the register. botoes is false in exactly those
                // two, so its negation serves as the expected value.
                EXPECT_EQ(principal->CondicaoPesquisa.contains(":CDLOJA"), !c.botoes);
                p.BtnProcura->click();
                p.reject();
            });
            l.Dbg_GridTitleClick(1);
            EXPECT_EQ(script.pendingForms(), 0);
            contas.clear();
            for (l.Qr_Lista->first(); !l.Qr_Lista->eof(); l.Qr_Lista->next())
                contas << l.Qr_Lista->fieldByName("CODCONTA").asString();
            // The title click may have put the rows in another order. Sorting the codes, which are
            // single digits, leaves the comparison to say just which accounts are listed.
            contas.sort();
            EXPECT_EQ(contas.join(' '), c.contas);
            tecla(l, Qt::Key_Escape);
        });
    }
}

// Where the register's buttons are hidden their keys do nothing: no account is included, deleted
// or printed from the entry keeping or the cheque control.
TEST_F(ContaTest, TheHiddenButtonsKeysDoNothingOutsideTheRegister)
{
    tdb.exec("insert into CONTA (CODCONTA, CONTA, DESCRCONTA, TIPO, CDLOJA) values (1, '111', 'BB MOVIMENTO', 'Banco', '001')");
    for (const char* entrada : {"LancamentosContaCorrente", "ControleCheques"}) {
        SCOPED_TRACE(entrada);
        naLista<TFrm_Conta>(entrada, [&](TFrm_Conta& l) {
            script.clearMessages();
            for (Qt::Key k : {Qt::Key_Delete, Qt::Key_Insert, Qt::Key_Shift})
                tecla(l, k);
            // The handlers are called directly as well, since hiding a button does not stop code
            // from reaching them. No answer or window is queued, so a question would show in the
            // texts.
            l.TFrameBase1TbExcluirClick();
            l.TFrameBase1TbIncluirClick();
            EXPECT_TRUE(script.texts().isEmpty()) << script.lastText().toStdString();
            EXPECT_EQ(script.pendingForms(), 0);
            l.close();
        });
    }
    EXPECT_EQ(gravado("select CODCONTA from CONTA"), QStringList{"1"});
}

// The cheque control opens the cheques of the chosen bank account.
TEST_F(ContaTest, TheChequeControlOpensTheChosenAccountsCheques)
{
    // Account 1 has a cheque too, so a list that ignored the chosen account would show two rows
    // instead of one.
    tdb.exec("insert into CONTA (CODCONTA, CONTA, DESCRCONTA, TIPO, CDLOJA) values (1, '111', 'BB MOVIMENTO', 'Banco', '001');"
             "insert into CONTA (CODCONTA, CONTA, DESCRCONTA, TIPO, CDLOJA) values (4, '444', 'ITAU', 'Banco', '001');"
             "insert into CHEQUE (CDCC, CHEQUE, DATA, VALOR, STATUS) values (4, '000010', '2026-12-01', 50, 'E');"
             "insert into CHEQUE (CDCC, CHEQUE, DATA, VALOR, STATUS) values (1, '000020', '2026-12-01', 60, 'E')");
    naLista<TFrm_Conta>("ControleCheques", [&](TFrm_Conta& l) {
        ASSERT_TRUE(l.Qr_Lista->locate("CODCONTA", 4));
        script.onForm<TFrm_ConsultaCheques>([&](TFrm_ConsultaCheques& c) {
            EXPECT_EQ(c.windowTitle(), "Cheques da conta: ITAU");
            EXPECT_EQ(c.TFrameBase1->Label1->text(), "Cheques emitidos ");
            EXPECT_EQ(c.Conta(), 4);
            EXPECT_EQ(c.Qr_Lista->recordCount(), 1);
            EXPECT_EQ(c.Qr_Lista->fieldByName("CHEQUE").asString(), "000010");
            // Reordered and searched, the list keeps to the account.
            script.onForm<TFrm_PesqGeral>([&](TFrm_PesqGeral& p) {
                // The account goes into the search as a bound parameter, so the reordered query
                // needs its value again. The record count after the click shows that it got it.
                EXPECT_EQ(principal->CondicaoPesquisa, "where CDCC = :CDCC");
                p.BtnProcura->click();
                p.reject();
            });
            c.Dbg_GridTitleClick(0);
            EXPECT_EQ(c.Qr_Lista->recordCount(), 1);
            QTest::keyClick(c.Dbg_Grid, Qt::Key_Escape);
        });
        tecla(l, Qt::Key_Return);
        EXPECT_EQ(script.pendingForms(), 0);
        // The account list is still on its rows.
        EXPECT_EQ(l.Qr_Lista->fieldByName("CODCONTA").asInteger(), 4);
        l.close();
    });
}

} // namespace
