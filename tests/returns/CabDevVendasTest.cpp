// The one-note return editor with real widgets on a real database, walked from the returns list as
// a clerk does: the sale's items loaded and locked, what the save writes and posts, the save's
// checks in their order, the code checks, the items removed, a stored return altered and left,
// and a save that fails halfway.
#include "tests/returns/AmbienteDevolucaoVenda.h"
#include "tests/support/ReleTeste.h"

#include "core/RegistroLido.h"
#include "fiscal/nfe/NotaDevolucaoVendaNfe.h"

#include <QItemSelectionModel>

namespace {

// Adds nothing to the fixture; it gives these tests their own group name and is the type that
// PeloRele wraps for the test with the lost answer.
class CabDevVendasTest : public AmbienteDevolucaoVenda {};

// A workstation whose wire loses the answer of the return's commit (the tests' server through the
// tests' relay): told that it may have been done; the same Salvar after the return finds the return
// by its own stamp, and its entries are never posted twice.
using ServidorCabDevVendas = PeloRele<CabDevVendasTest>;

// The first save runs while the relay loses the server's answer, so the editor cannot tell whether
// the commit was done. The second click must find the return already stored and close without
// writing anything.
TEST_F(ServidorCabDevVendas, ADoubtfulInclusionSavedAgainIsPostedOnce)
{
    // Taken before the editor opens, so that the growth of the ledger can be counted at the end.
    const QStringList antes = razao();
    QStringList naQueda, depois;
    bool fechou = false;
    novaDevolucao([&](TFrm_CabDevVendas& f) {
        soCx(f);
        naQueda = SalvaPerdendoAResposta(*dm, rele_, script, [&] { salva(f); });
        ASSERT_TRUE(f.isVisible()) << "the editor keeps what was typed";
        // Clicked without queuing an answer: the expected texts below hold only the notice that
        // the earlier save was done, so no second confirmation may be asked.
        f.TFrameBotoesDeBaixo1->Btn_Salvar->click();
        depois = script.texts();
        // Kept in a variable because the editor must not be touched once novaDevolucao has
        // returned. If the assertion above fails, it stays false and the test reports that too.
        fechou = !f.isVisible();
        if (!fechou)
            sai(f);
    });
    EXPECT_EQ(naQueda.filter(QStringLiteral("A conexão")), QStringList{MensagemGravacaoTalvezFeita()}) << naQueda.join('|').toStdString();
    EXPECT_EQ(depois, QStringList{"A gravação anterior foi feita: nada foi gravado de novo."});
    EXPECT_TRUE(fechou);
    EXPECT_EQ(gravado("select count(*) from CABDEVVENDAS"), QStringList{"1"});
    const QStringList depoisDaDevolucao = razao();
    // The return has the single item CX, which makes one ledger entry; a second posting would make
    // the difference two.
    EXPECT_EQ(depoisDaDevolucao.size(), antes.size() + 1) << depoisDaDevolucao.join('|').toStdString();
}

// Walks one return from the empty window to the stored rows, then opens a second editor to show
// that a sale can be named without loading its items.
TEST_F(CabDevVendasTest, TheChosenSaleLoadsItsItemsLocksTheFieldAndTheSaveWritesAndPostsThem)
{
    int numero = 0;
    novaDevolucao([&](TFrm_CabDevVendas& f) {
        // The state of a new return before a sale is chosen: today's date, zero amounts, and the
        // purchase group closed until the sale is known.
        EXPECT_EQ(f.windowTitle(), "Inclusão de devolução de vendas de uma nota ");
        EXPECT_EQ(f.Dtp_Devolucao->date(), QDate::currentDate());
        EXPECT_EQ(f.Edt_Icms->text(), "0,00");
        EXPECT_EQ(f.Edt_Pgto->text(), "0");
        EXPECT_FALSE(f.GpCompra->isEnabled());
        escolheVenda(f, 500);
        EXPECT_EQ(linhasItens(f), (QStringList{"1|P1|CX|3|12.5", "2|P1|UN|4|11.75", "3|P3||10|2.2"}));
        EXPECT_EQ(f.edt_NfeVenda->text(), "7788");
        EXPECT_EQ(f.LblCliente->text(), "MARIA");
        EXPECT_FALSE(f.Edt_Venda->isEnabled());
        EXPECT_FALSE(f.BtnVenda->isEnabled());
        EXPECT_TRUE(f.GpCompra->isEnabled());
        // 3 × 12,50 + 4 × 11,75 + 10 × 2,20 = 37,50 + 47,00 + 22,00.
        EXPECT_EQ(f.LblTotal->text(), "106,50");
        // Two of the rows selected go together.
        f.Dbg_Grid->selectionModel()->clearSelection();
        // Grid rows count from 0, so rows 1 and 2 are items 2 and 3. The selection was cleared
        // first, or a row already selected, such as item 1, would be deleted with them.
        for (int linha : {1, 2})
            f.Dbg_Grid->selectionModel()->select(f.Modelo->index(linha, 0),
                                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // One Yes is enough for both rows: the question is asked once for the whole selection.
        script.answer(ui::Button::Yes);
        f.TFrameBotoesDeBaixo1->Btn_Excluir->click();
        EXPECT_EQ(script.lastText(), "Deseja excluir os produtos selecionados ?");
        EXPECT_EQ(linhasItens(f), QStringList{"1|P1|CX|3|12.5"});
        EXPECT_EQ(f.LblTotal->text(), "37,50");
        digitaESai(f.Edt_Nf, QStringLiteral("4455"));
        digitaESai(f.Edt_Transportador, QStringLiteral("8"));
        EXPECT_EQ(f.LblNome->text(), "TRANSPORTES RAPIDO LTDA");
        digitaESai(f.Edt_CfOp1, QStringLiteral("1202"));
        EXPECT_EQ(f.LblOperacao->text(), "DEVOLUCAO DE VENDA");
        salva(f);
        // The confirmation being the last text shows that the save ended without a further
        // question or error.
        EXPECT_EQ(script.texts().last(), "Confirma a gravação ?");
        numero = f.LblBoleto->text().toInt();
    });
    ASSERT_GT(numero, 0);
    // The brackets tell an empty text from a null one: in SQL, joining a null gives null, so "[]"
    // proves that an empty text was stored. DATAALT must stay null, since this return was included
    // and not altered. NF holds the sale's number, while NF1 holds the return's note.
    EXPECT_EQ(gravado(QStringLiteral("select CDLOJA, NF, CDCLIE, '[' || TIPOCRED || ']', ICMS, TIPO, CONTAFRETE, "
                                     "CDTRANSPORTADOR, CFOP, NF1, '[' || OBS || ']', DATAALT, USUARIOCAD, TOTBOLETO, "
                                     "DTDEVOL from CABDEVVENDAS where NBOLETO = %1").arg(numero)),
              QStringList{QStringLiteral("001|500|3|[]|0.00|0|0|8|1202|4455|[]|<null>|ANA|37.50|%1")
                              .arg(QDate::currentDate().toString(Qt::ISODate))});
    // The cost 2.35 comes from the product's record, as the sale line has none. The sale line's
    // own CFOP is 5405, so 1202 can only be the header's.
    EXPECT_EQ(gravado(QStringLiteral("select ITEM, CDMRC, COR, QUANTIDADE, PRUNIT, PRCUSTO, CFOP, ICMS, NBOLETOVENDA from "
                                     "DEVMERCVENDAS where NBOLETO = %1").arg(numero)),
              QStringList{"1|P1|CX|3|12.50|2.35|1202|18.00|500"})
        << "the item carries the return's CFOP typed in the header, not the sale's, and names its sale";
    // The three units returned raise both counters: stock from 100 to 103 and DEVPER from 5 to 8.
    EXPECT_EQ(saldo("P1", "CX"), "103|8");
    // The ledger's value is the line total, 3 × 12,50, not the unit price. It carries the return's
    // number, and the note is the typed 4455, not the sale's 7788.
    EXPECT_EQ(razao(), QStringList{QStringLiteral("P1|CX|001|03|3|37.50|%1|4455|3").arg(numero)});

    // "Não" loads nothing, typed or chosen.
    novaDevolucao([&](TFrm_CabDevVendas& f) {
        // The option must be set before the sale is given, because the items load as soon as the
        // sale is accepted. The customer is still shown, so the sale itself was found.
        f.RgCarregar->Item(1)->click();
        digitaESai(f.Edt_Venda, QStringLiteral("500"));
        EXPECT_EQ(f.ClientDataSet->recordCount(), 0);
        EXPECT_EQ(f.LblCliente->text(), "MARIA");
        sai(f);
    });
}

// Sale 500 was exported (its NF-e 7788) before the store kept its note's items as issued: the window
// says, when it loads them, that the return's note takes them as today's writer builds them; once
// they are kept it says nothing.
TEST_F(CabDevVendasTest, ASaleWhoseNoteWasNotKeptAsIssuedIsToldWhenItsItemsLoad)
{
    // The expected text is built by the same function that the program uses, so a change of
    // wording does not break this test.
    const QString aviso = nfe::MensagemVendasRefeitasNfe({500});
    novaDevolucao([&](TFrm_CabDevVendas& f) {
        // Texts from opening the window are dropped, leaving only those shown while the sale
        // loads.
        script.clearMessages();
        escolheVenda(f, 500);
        EXPECT_EQ(script.texts(), QStringList{aviso});
        sai(f);
    });
    // Only item 1 of the sale is kept here, and that is already enough for the notice to
    // disappear.
    tdb.exec(QStringLiteral("insert into NFEEFDITEM (CDLOJA, TABELA, TBOLETO, NDOC, NITEM, ITEM, CDMRC, COR, QUANTIDADE, PRECO)"
                              " values ('001', 'CABVENDAS', 'V', 500, 1, 1, 'P1', 'CX', 3, 12.5)"));
    // Makes the inserted row permanent and visible to other transactions before the next editor
    // looks for it, while keeping this transaction open.
    tdb.db().defaultTransaction().commitRetaining();
    novaDevolucao([&](TFrm_CabDevVendas& f) {
        script.clearMessages();
        escolheVenda(f, 500);
        // Only the absence of this notice is checked; another message at loading would not fail
        // the test.
        EXPECT_FALSE(script.texts().contains(aviso));
        sai(f);
    });
}

// Each case opens a new editor, brings it to one refusal and compares the exact list of texts. As
// the list must match whole, a check that ran too early or a question too many fails the case.
TEST_F(CabDevVendasTest, TheSaveChecksComeInTheirOrderAndEveryRefusalSavesNothing)
{
    const QStringList antes = tudo();
    struct Caso {
        const char* nome;
        std::function<void(TFrm_CabDevVendas&)> prepara;
        QList<ui::Button> respostas;
        QStringList textos;
    };
    // The cases follow the order of the checks. The first has no sale and no items either, yet
    // only the discount message appears, which proves that this check comes before the other two.
    const Caso casos[] = {
        {"box without discounts",
         [&](TFrm_CabDevVendas& f) { f.ChkDesconta->click(); },
         {},
         {"Você marcou desconto de titulos e não informou nenhum."}},
        {"no sale", [](TFrm_CabDevVendas&) {}, {}, {"Informe o número da venda."}},
        {"no items",
         [&](TFrm_CabDevVendas& f) {
             // With loading switched off, the sale is accepted but the grid stays empty, so the
             // save gets past the sale check and stops at the missing products.
             f.RgCarregar->Item(1)->click();
             escolheVenda(f, 500);
         },
         {},
         {"A devolução está sem produtos."}},
        {"not confirmed", [&](TFrm_CabDevVendas& f) { escolheVenda(f, 500); }, {ui::Button::No}, {"Confirma a gravação ?"}},
        {"totals apart",
         [&](TFrm_CabDevVendas& f) {
             f.RgCarregar->Item(1)->click();
             escolheVenda(f, 500);
             // The ten P3 were sold for 22,00 in the sale and the discount is only 20,00, so the
             // totals differ and the second question must come. Its No is what stops this save.
             incluiItem(f, QStringLiteral("P3"), QStringLiteral("10"));
             f.ChkDesconta->click();
             naListaTitulos(f, [&](TFrm_ConsultaDevTitulosVendas& l) { incluiTitulo(l, QStringLiteral("1"), QStringLiteral("20,00")); });
             script.clearMessages();
         },
         {ui::Button::Yes, ui::Button::No},
         {"Confirma a gravação ?", "O total dos produtos não está igual ao total dos títulos. Deseja gravar assim mesmo ?"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        novaDevolucao([&](TFrm_CabDevVendas& f) {
            c.prepara(f);
            // The preparation may have shown messages of its own; they are dropped so that the
            // comparison covers the save alone.
            script.clearMessages();
            for (ui::Button b : c.respostas)
                script.answer(b);
            f.TFrameBotoesDeBaixo1->Btn_Salvar->click();
            EXPECT_EQ(script.texts(), c.textos);
            EXPECT_TRUE(f.isVisible());
            // The label stays empty because a refused save must not show a return number.
            EXPECT_TRUE(f.LblBoleto->text().isEmpty());
            sai(f);
        });
        // Compared after the editor has closed, so this also covers anything the exit might have
        // written.
        EXPECT_EQ(tudo(), antes);
    }
}

// The sale deleted at another workstation while "Confirma a gravação ?" waited: the save says so,
// not that nothing is left to return, and keeps nothing.
TEST_F(CabDevVendasTest, ASaleDeletedElsewhereDuringTheQuestionIsToldAndNothingIsSaved)
{
    novaDevolucao([&](TFrm_CabDevVendas& f) {
        soCx(f);
        const QStringList antes = tudo();
        // The function passed with the answer runs while the question is open, after the editor
        // loaded the sale and before it goes on saving. It uses a second connection and commits,
        // so the deletion is final by the time the Yes is given.
        script.answer(ui::Button::Yes, [&] {
            auto outra = tdb.connectAgain();
            outra->execute(QStringLiteral("delete from MERCVENDAS where NBOLETO = 500 and CDLOJA = '001'"));
            outra->execute(QStringLiteral("delete from CABVENDAS where NBOLETO = 500 and CDLOJA = '001'"));
            outra->defaultTransaction().commit();
        });
        f.TFrameBotoesDeBaixo1->Btn_Salvar->click();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(script.lastText(), "A venda 500 foi excluída em outra estação: nada desta devolução foi gravado.");
        // tudo does not read the sale's tables, so the deletion made by the other connection does
        // not disturb this comparison.
        EXPECT_EQ(tudo(), antes);
        sai(f);
    });
}

// Every check is reached by really leaving the field, and each refusal must keep the focus there.
// No sale is ever loaded, so the grid stays empty throughout.
TEST_F(CabDevVendasTest, EachFieldIsCheckedWhenLeftWithItsMessage)
{
    novaDevolucao([&](TFrm_CabDevVendas& f) {
        script.clearMessages();
        // Enabled by hand so that the click reaches the check on the amount. With no products
        // there is nothing to discount; the refusal also unticks the box and disables the button
        // again.
        f.BtnTitulos->setEnabled(true);
        f.ChkDesconta->click();
        f.BtnTitulos->click();
        EXPECT_EQ(script.lastText(), "O valor a descontar não pode ser zero.");
        EXPECT_FALSE(f.ChkDesconta->isChecked());
        EXPECT_FALSE(f.BtnTitulos->isEnabled());

        // Each value fails for its own reason: 600 exists but belongs to store 002, 9 is a
        // supplier of type F and not a carrier of type T, and 9999 is not in OPFISCAL. Only the
        // CFOP check empties its field; the other two leave the typed text to be corrected.
        const struct {
            QLineEdit* edit;
            const char* valor;
            const char* mensagem;
            bool esvaziado;
        } casos[] = {
            {f.Edt_Venda, "600", "A venda não foi cadastrada.", false},
            {f.Edt_Transportador, "9", "O código do transportador não foi encontrado.", false},
            {f.Edt_CfOp1, "9999", "Operação não cadastrada.\rCadastre-o em Tabelas > Vendas > Código fiscal de operação  (CFOP).", true},
        };
        for (const auto& c : casos) {
            SCOPED_TRACE(c.mensagem);
            script.clearMessages();
            digitaESai(c.edit, QString::fromLatin1(c.valor));
            EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(c.mensagem)});
            EXPECT_TRUE(c.edit->hasFocus());
            EXPECT_EQ(c.edit->text().isEmpty(), c.esvaziado);
            // The refused text is cleared before the next case, because moving the focus away from
            // it would run its check once more.
            c.edit->clear();
        }
        EXPECT_EQ(f.ClientDataSet->recordCount(), 0) << "another store's sale loads nothing";
        // The group is closed while no sale is loaded, so it is opened by hand before the date is
        // tried.
        f.GpCompra->setEnabled(true);
        // The focus comes before the date is set, so that the Enter really leaves the field and
        // sets off its check.
        f.Dtp_Devolucao->setFocus();
        f.Dtp_Devolucao->setDate(QDate::currentDate().addDays(1));
        enter(f.Dtp_Devolucao);
        EXPECT_EQ(script.lastText(), "A data da devolução não pode ser maior do que a data do sistema.");
        EXPECT_TRUE(f.Dtp_Devolucao->hasFocus());
        // Back to today, or leaving the date field for the buttons below would be refused again.
        f.Dtp_Devolucao->setDate(QDate::currentDate());
        script.clearMessages();
        f.TFrameBotoesDeBaixo1->Btn_Alterar->click();
        EXPECT_EQ(script.lastText(), "Arquivo vazio.");
        f.TFrameBotoesDeBaixo1->Btn_Excluir->click();
        EXPECT_EQ(script.lastText(), "Arquivo vazio.");
        // The window has no items, but it is a new return with nothing stored, so the plain exit
        // question is asked and not the one about deleting the return.
        sai(f);
        EXPECT_EQ(script.lastText(), "Deseja sair ? ");
    });
}

// Opens the same stored return twice: the first time the change is abandoned, the second time it
// is saved. The second opening starts again from 3 units, because the first wrote nothing.
TEST_F(CabDevVendasTest, AStoredReturnOpensLockedAndLeavingWritesNothingButTheSaveAltersIt)
{
    const int numero = gravaDevolucaoCx();
    ASSERT_GT(numero, 0);
    const QStringList antes = tudo();
    // The list is first placed on the return, because "Alterar" works on the current row.
    auto altera = [&](const std::function<void(TFrm_CabDevVendas&)>& drive) {
        naListaDevolucoes([&](TFrm_ConsultaDevVendas& l) {
            ASSERT_TRUE(l.Qr_CabDevVendas->locate(QStringLiteral("NBOLETO"), numero));
            abreEditor(l, false, drive);
        });
    };
    // Changes the quantity of the current item. The product field must be locked, and the window
    // is expected to close by itself after the save, so there is no exit click here.
    auto mudaQuantidade = [&](TFrm_CabDevVendas& f, const char* quantidade) {
        script.onForm<TFrm_DetalhesDevMercVendas>([&](TFrm_DetalhesDevMercVendas& d) {
            EXPECT_EQ(d.windowTitle(), "Alteração de produtos");
            EXPECT_FALSE(d.Edt_Produto->isEnabled());
            digitaESai(d.Edt_Qtde, QString::fromLatin1(quantidade));
            d.Btn_SalvarGrp->click();
        });
        f.TFrameBotoesDeBaixo1->Btn_Alterar->click();
    };
    altera([&](TFrm_CabDevVendas& f) {
        EXPECT_EQ(linhasItens(f), QStringList{"1|P1|CX|3|12.5"});
        // The sale and the date of a stored return cannot be changed any more. The sale's NF-e
        // number is not filled in on this path, unlike when a sale is chosen.
        EXPECT_EQ(f.Edt_Venda->text(), "500");
        EXPECT_FALSE(f.Edt_Venda->isEnabled());
        EXPECT_FALSE(f.BtnVenda->isEnabled());
        EXPECT_FALSE(f.Dtp_Devolucao->isEnabled());
        EXPECT_TRUE(f.edt_NfeVenda->text().isEmpty());
        EXPECT_EQ(f.LblCliente->text(), "MARIA");
        mudaQuantidade(f, "2");
        EXPECT_EQ(f.LblTotal->text(), "25,00");
        sai(f);
    });
    // The new quantity and the total of 25,00 existed only in the editor, so stock, ledger and
    // rows must be the same as before.
    EXPECT_EQ(tudo(), antes) << "leaving an altered return writes nothing";
    altera([&](TFrm_CabDevVendas& f) {
        mudaQuantidade(f, "2");
        salva(f);
    });
    // The alteration takes back the old 3 units and posts 2: stock goes 103 - 3 + 2 = 102 and
    // DEVPER 8 - 3 + 2 = 7. Posting the 2 on top of the old entry would give 105 and 10.
    EXPECT_EQ(saldo("P1", "CX"), "102|7");
    // The total is now 2 × 12,50. The time of the change differs on every run, so only its
    // presence is checked.
    EXPECT_EQ(gravado(QStringLiteral("select TOTBOLETO, USUARIOALT, DATAALT is not null from CABDEVVENDAS where NBOLETO = %1")
                          .arg(numero)),
              QStringList{"25.00|ANA|True"});
}

TEST_F(CabDevVendasTest, LeavingAStoredReturnWithoutItemsRemovesItAfterTheQuestion)
{
    // The return is inserted directly, with a discount but no items. Receivable 72 has 80 of
    // discount: its own 50 from the fixture and the 30 of this return, so removing the return can
    // be told from clearing the whole discount.
    tdb.exec("insert into CABDEVVENDAS (CDLOJA, NBOLETO, NF, DTDEVOL, CDCLIE, TIPOCRED, TOTBOLETO) "
             "values ('001', 900, '500', '2026-03-10', 3, 'D', 0);"
             "insert into DEVTITULOSVENDAS (NBOLETO, SEQCONTASRECEBER, CDLOJA, NPARCELA, VALORADESCONTAR) "
             "values (900, 72, '001', 2, 30);"
             "update CONTASARECEBER set DESCONTO = 80 where SEQUENCIA = 72");
    const QString pergunta = QStringLiteral("A devolução está sem produtos. Se sair este boleto será excluido. Confirma ? ");
    naListaDevolucoes([&](TFrm_ConsultaDevVendas& l) {
        abreEditor(l, false, [&](TFrm_CabDevVendas& f) {
            script.clearMessages();
            // No must keep both the window and the stored discount; the deletion may start only
            // after the Yes.
            script.answer(ui::Button::No);
            f.TFrameBotoesDeBaixo1->Btn_Sair->click();
            EXPECT_EQ(script.texts(), QStringList{pergunta});
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(gravado("select count(*) from DEVTITULOSVENDAS"), QStringList{"1"});
            script.answer(ui::Button::Yes);
            f.TFrameBotoesDeBaixo1->Btn_Sair->click();
            // The text appears twice, once for each click, so the usual exit question does not
            // follow the Yes.
            EXPECT_EQ(script.texts(), (QStringList{pergunta, pergunta})) << "nothing more is asked";
        });
        // Read while the list is still open: it must have been refreshed after the editor closed
        // and no longer show the deleted return.
        EXPECT_EQ(l.Qr_CabDevVendas->recordCount(), 0);
    });
    EXPECT_EQ(gravado("select count(*) from CABDEVVENDAS"), QStringList{"0"});
    EXPECT_EQ(gravado("select count(*) from DEVTITULOSVENDAS"), QStringList{"0"});
    // 80 - 30 = 50: only the part this return had discounted is given back.
    EXPECT_EQ(descontoDe(72), "50.00");
}

// A trigger makes the insertion of one item fail, and the test checks both sides: the database as
// it was before, and the editor still holding everything for another try.
TEST_F(CabDevVendasTest, ASaveThatFailsHalfwayLeavesTheDatabaseAndKeepsTheWindowAsItWas)
{
    ddl("create exception E_FALHA_DEVOLUCAO 'falha forçada'");
    // Only P3 trips the trigger, so the two P1 rows of the sale are accepted and the failure
    // strikes in the middle of the work. If the save committed in steps, part of the return would
    // stay behind.
    ddl("create trigger T_FALHA_DEVOLUCAO for DEVMERCVENDAS before insert as begin "
        "if (new.CDMRC = 'P3') then exception E_FALHA_DEVOLUCAO; end");
    // Read after the trigger is in place and before the editor opens, so that any difference comes
    // from the save.
    const QStringList antes = tudo();
    novaDevolucao([&](TFrm_CabDevVendas& f) {
        escolheVenda(f, 500);
        script.clearMessages();
        salva(f);
        // Either the name of the exception or its text is accepted, since the message may carry
        // one or the other.
        EXPECT_TRUE(script.lastText().contains("E_FALHA_DEVOLUCAO") || script.lastText().contains("falha"))
            << script.texts().join('|').toStdString();
        EXPECT_TRUE(f.isVisible());
        // All three rows are still in the editor and no number is shown, so the window does not
        // look as if the return had been stored.
        EXPECT_EQ(f.ClientDataSet->recordCount(), 3);
        EXPECT_TRUE(f.LblBoleto->text().isEmpty());
        sai(f);
    });
    // Covers headers, items, discounts, ledger, balances and receivables together, so a rollback
    // that missed one of them would show.
    EXPECT_EQ(tudo(), antes);
}

// A receivable chosen in the discount windows can change at another workstation before the save:
// received, moved to another sale, or being changed there while "Confirma a gravação ?" waits.
// The save reads it again under its lock, refuses it naming it, and keeps nothing.
TEST_F(CabDevVendasTest, AReceivableChangedElsewhereAfterItWasChosenStopsTheSave)
{
    // Sale 501 gives the "de outra venda" case an existing sale to move the receivable to.
    tdb.exec("insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDCLIE, DTVND) values ('001', 501, 'V', 3, '2026-03-09')");
    // `confirmada` tells whether the other workstation commits. When it is false, its update stays
    // open and holds the row, so the save meets a locked record instead of a changed one.
    const struct {
        const char* nome;
        const char* mudanca;
        bool confirmada;
        QString recusa;
    } casos[] = {
        {"recebido", "update CONTASARECEBER set SITUACAO = 'R', DTREC = current_date where SEQUENCIA = 71", true,
         kParcelaLiquidadaDevVenda},
        {"de outra venda", "update CONTASARECEBER set NBOLETO = 501 where SEQUENCIA = 71", true,
         QStringLiteral("O título 71 (parcela 1) não é da venda 500 desta devolução e não pode ser descontado por ela.")},
        {"em alteração", "update CONTASARECEBER set VLTIT = 210 where SEQUENCIA = 71", false,
         QStringLiteral("Este registro está sendo alterado em outra estação.\rAguarde um instante e grave de novo.")},
        // The sale changed there: its titles posted again under new numbers.
        {"substituído", "update CONTASARECEBER set SEQUENCIA = 171 where SEQUENCIA = 71", true,
         QStringLiteral("A venda 500 foi alterada em outra estação: o título 71 (parcela 1) que esta devolução desconta não "
                        "existe mais.\rNada foi gravado: escolha de novo os títulos a descontar.")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QStringList antes = tudo();
        auto outra = tdb.connectAgain();
        Transaction& t2 = outra->defaultTransaction();
        novaDevolucao([&](TFrm_CabDevVendas& f) {
            soCx(f);
            f.ChkDesconta->click();
            // The discount of 37,50 equals the 3 × 12,50 of the products, so the question about
            // differing totals does not come up and the list of texts has just two entries.
            naListaTitulos(f, [&](TFrm_ConsultaDevTitulosVendas& l) { incluiTitulo(l, "1", "37,50"); });
            script.clearMessages();
            // The change happens after the receivable was chosen and while the confirmation is
            // open, so only a new reading during the save can notice it.
            script.answer(ui::Button::Yes, [&] {
                Query q(*outra, t2);
                q.setSql(QLatin1String(c.mudanca));
                q.execSql();
                if (c.confirmada)
                    t2.commit();
            });
            f.TFrameBotoesDeBaixo1->Btn_Salvar->click();
            EXPECT_EQ(script.texts(), (QStringList{QStringLiteral("Confirma a gravação ?"), c.recusa}));
            EXPECT_TRUE(f.isVisible());
            EXPECT_TRUE(f.LblBoleto->text().isEmpty());
            sai(f);
        });
        // The open update is ended only after the editor has closed, so it held the row during the
        // whole save. It must end before the updates below, which touch the same receivable.
        if (!c.confirmada)
            t2.commit();
        // The replaced title back under its number: nothing else may have changed.
        tdb.exec("update CONTASARECEBER set SEQUENCIA = 71 where SEQUENCIA = 171");
        // tudo does not read the receivable's status, sale or value, so those changes need not be
        // undone before this comparison. Its number is read, and for that reason 171 was turned
        // back into 71 first.
        EXPECT_EQ(tudo(), antes);
        EXPECT_EQ(gravado("select count(*) from CABDEVVENDAS"), QStringList{"0"});
        // Puts the remaining changed columns back to the seeded values, so that the next case
        // starts from an open receivable of 200 on sale 500.
        tdb.exec("update CONTASARECEBER set SITUACAO = 'A', DTREC = null, NBOLETO = 500, VLTIT = 200 where SEQUENCIA = 71");
    }
}

// Receivable 71 of 40,00: this workstation's return read it whole before "Confirma a gravação ?";
// while the question waits, a return of the same sale at another workstation discounts 23,50 of
// it and commits. The save reads the receivable under its lock and refuses a discount beyond what
// it owes there, keeping nothing; up to what it owes, it goes through. The client never "owes"
// less than nothing.
TEST_F(CabDevVendasTest, TwoReturnsAtTwoWorkstationsNeverDiscountAReceivableBeyondItsValue)
{
    // Receivable 71 is worth 40,00 and the other workstation takes 23,50, which leaves 16,50. A
    // further 23,50 is more than that and is refused, so the discount stays at 23.50; exactly
    // 16,50 is accepted and brings it to 40.00.
    const struct {
        const char* valor;
        bool recusada;
        const char* desconto;
    } casos[] = {{"23,50", true, "23.50"}, {"16,50", false, "40.00"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        // Clears the returns of the previous case and brings the receivable to 40,00 without
        // discount. The stock balances are not reset, and this test does not look at them.
        tdb.exec("delete from DEVMERCVENDAS; delete from DEVTITULOSVENDAS; delete from CABDEVVENDAS; delete from LANCAMOVIM;"
                 "update CONTASARECEBER set VLTIT = 40, DESCONTO = 0 where SEQUENCIA = 71");
        auto outra = tdb.connectAgain();
        Transaction& t2 = outra->defaultTransaction();
        // The other workstation returns one P3 of the same sale and discounts 23,50 of receivable 71.
        auto devolveNaOutra = [&] {
            // The other workstation saves through GravaDevolucaoVenda directly, without a window.
            // It needs "D" in TIPOCRED because it passes a discount.
            CabecalhoDevolucaoVenda cab = cabecalhoDaVenda500();
            cab.poe(QStringLiteral("TIPOCRED"), QStringLiteral("D"));
            // Amounts are whole cents here: 220 is 2,20 and the 2350 below is 23,50. The item is
            // P3 while the editor returns P1 CX, so the two returns meet only at the receivable.
            const ItemDevolucaoVenda i{3, "P3", "", 1, 220, 7, "1202"};
            DescontoDevolucaoVenda d;
            d.sequencia = 71;
            d.parcela = 1;
            d.valor = 2350;
            GravaDevolucaoVenda(t2, cab, {i}, {d});
            t2.commit();
        };
        QStringList textos;
        novaDevolucao([&](TFrm_CabDevVendas& f) {
            soCx(f);
            f.ChkDesconta->click();
            naListaTitulos(f, [&](TFrm_ConsultaDevTitulosVendas& l) {
                incluiTitulo(l, "1", QString::fromLatin1(c.valor), [](TFrm_DetalhesDevTitulosVendas& d) {
                    // The balance shown is still the full 40,00, so the discount window accepts
                    // either amount and the refusal must come from the save.
                    EXPECT_EQ(d.LblSaldo->text(), "40,00");
                });
            });
            script.clearMessages();
            // The other return is stored and committed while the confirmation is open, after this
            // editor has read the balance of 40,00.
            script.answer(ui::Button::Yes, devolveNaOutra);
            f.TFrameBotoesDeBaixo1->Btn_Salvar->click();
            textos = script.texts();
            EXPECT_EQ(script.pendingAnswers(), 0);
            // A refused save keeps the window open and an accepted one closes it, so this one
            // comparison serves both cases.
            EXPECT_EQ(f.isVisible(), c.recusada);
            if (f.isVisible())
                sai(f);
        });
        // Only the first and the last text are compared, so this test does not fix what may be
        // shown between them.
        EXPECT_EQ(textos.value(0), "Confirma a gravação ?");
        if (c.recusada)
            EXPECT_EQ(textos.value(textos.size() - 1), kDescontoAcimaDoSaldoDevVenda);
        else
            EXPECT_FALSE(textos.contains(kDescontoAcimaDoSaldoDevVenda));
        EXPECT_EQ(descontoDe(71), QString::fromLatin1(c.desconto));
        // The other workstation's return is stored in both cases; this one's makes the second only
        // when it is accepted.
        EXPECT_EQ(gravado("select count(*) from CABDEVVENDAS"), QStringList{c.recusada ? "1" : "2"});
        // The discounts stored with the returns must add up to the discount written on the
        // receivable, so the two tables are checked against each other.
        EXPECT_EQ(gravado("select sum(VALORADESCONTAR) from DEVTITULOSVENDAS"), QStringList{QString::fromLatin1(c.desconto)});
    }
}

// Two clerks show return N of 3 CX; the other workstation corrects it to 1 (or deletes it) and
// commits; this one, still showing 3, saves. The stored header is read under its lock at the save:
// the save is refused in words and the other's work stays, stock included.
TEST_F(CabDevVendasTest, AReturnChangedOrDeletedAtAnotherWorkstationIsNotSavedOverIt)
{
    // In `itens` an empty text means that no return is left, and `volta` is how many units stay
    // returned after the other workstation's work.
    const struct {
        const char* caso;
        bool exclui;
        QString mensagem;
        const char* itens;     // what stays stored: quantity|total
        int volta;             // the units of P1 CX back in stock (SDATEST and DEVPER)
    } casos[] = {
        {"altera", false, RegistroLido::MensagemAlterado(), "1|12.50", 1},
        {"exclui", true, RegistroLido::MensagemExcluido(), "", 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // The returns are removed but the balances are not put back, so the second case starts
        // from what the first left, 101 and 6. That is why the initial balance is read again in
        // each case.
        tdb.exec("delete from DEVMERCVENDAS; delete from DEVTITULOSVENDAS; delete from CABDEVVENDAS; delete from LANCAMOVIM");
        const QString saldoInicial = saldo("P1", "CX");
        const int numero = gravaDevolucaoCx();
        ASSERT_GT(numero, 0);
        auto outra = tdb.connectAgain();
        Transaction& t2 = outra->defaultTransaction();
        // Runs while this editor's confirmation is open, and commits, so the editor saves with a
        // header that is out of date.
        auto mudaNaOutra = [&] {
            if (c.exclui) {
                ExcluiDevolucaoVenda(t2, QStringLiteral("001"), numero);
            } else {
                RegistroLido lido;
                // The other workstation reads the header just before saving, so its own save finds
                // it unchanged. `cab` only points to `lido`, which must therefore live until
                // GravaDevolucaoVenda has returned.
                lido.Le(t2, QStringLiteral("CABDEVVENDAS"), {{QStringLiteral("CDLOJA"), QStringLiteral("001")},
                                                             {QStringLiteral("NBOLETO"), numero}});
                CabecalhoDevolucaoVenda cab = cabecalhoDaVenda500(numero);
                cab.lido = &lido;
                QList<ItemDevolucaoVenda> itens = ItensDaDevolucaoVenda(t2, QStringLiteral("001"), numero);
                // Only the quantity goes from 3 to 1; the price stays 12,50, so the stored total
                // becomes 12.50.
                itens[0].quantidade = 1;
                GravaDevolucaoVenda(t2, cab, itens, {});
            }
            t2.commit();
        };
        QStringList textos;
        naListaDevolucoes([&](TFrm_ConsultaDevVendas& l) {
            ASSERT_TRUE(l.Qr_CabDevVendas->locate(QStringLiteral("NBOLETO"), numero));
            abreEditor(l, false, [&](TFrm_CabDevVendas& f) {
                // The editor must have loaded the 3 units before the other workstation acts, or
                // there would be nothing out of date to refuse.
                EXPECT_EQ(linhasItens(f), QStringList{"1|P1|CX|3|12.5"});
                script.clearMessages();
                script.answer(ui::Button::Yes, mudaNaOutra);
                f.TFrameBotoesDeBaixo1->Btn_Salvar->click();
                textos = script.texts();
                EXPECT_TRUE(f.isVisible()) << "the refused save keeps the window open";
                // Leaving answers what it asks, one question at a time.
                for (int i = 0; i < 3 && f.isVisible(); ++i) {
                    script.answer(ui::Button::Yes);
                    f.TFrameBotoesDeBaixo1->Btn_Sair->click();
                    EXPECT_EQ(script.pendingAnswers(), 0);
                }
            });
        });
        EXPECT_EQ(textos.value(0), "Confirma a gravação ?");
        EXPECT_EQ(textos.value(textos.size() - 1), c.mensagem);
        // The join finds a row only when the item and its header both exist, so a return deleted
        // in full gives an empty list.
        const QStringList guardado = gravado(QStringLiteral("select i.QUANTIDADE, c.TOTBOLETO from DEVMERCVENDAS i join "
                                                            "CABDEVVENDAS c on c.NBOLETO = i.NBOLETO and c.CDLOJA = i.CDLOJA"));
        // *c.itens is the first character of the text, which is zero for "", so that case expects
        // no row at all.
        EXPECT_EQ(guardado, *c.itens ? QStringList{QString::fromLatin1(c.itens)} : QStringList{});
        const QStringList inicial = saldoInicial.split('|');
        // First case: 100 and 5 rise to 103 and 8 with the return, and the correction to one unit
        // leaves 101 and 6, the start plus 1. Second case: the return adds 3 and its deletion
        // takes them off again, so the balances end where they began.
        EXPECT_EQ(saldo("P1", "CX"), QStringLiteral("%1|%2").arg(inicial.value(0).toInt() + c.volta).arg(inicial.value(1).toInt() + c.volta));
    }
}

} // namespace
