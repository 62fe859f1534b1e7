// The other-outgoing-note editor, the sale-note editor under its other family, walked by a clerk
// on a real database: one counter shared with the sale notes, a typed number of either family
// refused at the save, a new note born pending, the item delete and the spreading, the rewrite
// of a stored note's rows (and Sair keeping them), the cancellation, and nothing posted anywhere.
#include "tests/fiscal/AmbienteNotas.h"

#include "fiscal/JanelasNotasFiscais.h"
#include "fiscal/ListaNotasFiscais.h"

namespace {

// Each walk runs inside naNota, which hands the open editor to a lambda: number 0 opens a new
// note, any other a stored one. The form is checked inside the lambda, the tables afterwards
// through gravado. A question or dialog comes up in the middle of a click, so its answer or
// handler goes into script before that click. Several sums need the order of the steps, since each
// item or instalment added changes totals that later lines compare.
class CabNotasOutTest : public AmbienteNotas {
protected:
    // Saves a note of the sale family through its own editor, from a sale number and a CFOP.
    // Called before and after the other-outgoing note, it shows whether the two families draw from
    // one number sequence.
    void gravaNotaDeVenda(const char* venda)
    {
        naNota(FamiliaNota::Venda, 0, [&](TFrm_CabNotas& f) {
            digitaESai(f.Edt_Boleto, QString::fromLatin1(venda));
            digitaESai(f.Edt_CfOp, QStringLiteral("5102"));
            salva(f);
        });
    }
};

TEST_F(CabNotasOutTest, SharesTheSaleNotesCounterIsBornPendingAndPostsNothing)
{
    // Taken before the first sale note is saved, so the comparison at the end covers all three
    // saves of this test.
    const QStringList antes = lancamentos();
    gravaNotaDeVenda("100");
    naNota(FamiliaNota::Outras, 0, [&](TFrm_CabNotas& f) {
        EXPECT_EQ(f.objectName(), "Frm_CabNotasOut");
        // This family has no sale to choose, so the pages are open from the start; the sale family
        // keeps them disabled until a sale is accepted.
        EXPECT_FALSE(f.Edt_Boleto->isVisible());
        EXPECT_TRUE(f.PageControl1->isEnabled());
        // The counter starts at 41 and the sale note just saved took 42, so the preview is 43.
        EXPECT_EQ(f.LblNota->text(), "43");
        digitaESai(f.Edt_cliente, QStringLiteral("4"));
        EXPECT_EQ(f.LblCliente->text(), "JOSE PEREIRA");
        EXPECT_EQ(f.Edt_ValIcms->text(), "0,00") << "leaving the client only checks it";
        digitaESai(f.Edt_CfOp, QStringLiteral("5949"));
        // The arguments are product, quantity, price and discount. The empty price leaves the one
        // the dialog proposes, 10,00 for P1, while P3 gets a typed 73.
        incluiItem(f, QStringLiteral("P1"), QStringLiteral("3"), {}, QStringLiteral("1"));
        incluiItem(f, QStringLiteral("P4"), QStringLiteral("50"));
        incluiItem(f, QStringLiteral("P3"), QStringLiteral("1"), QStringLiteral("73"));
        EXPECT_EQ(coluna(*f.ClientDataSetProd, "Total"), (QStringList{"27,00", "100,00", "73,00"})) << "3 x (10,00 - 1,00)";
        EXPECT_EQ(f.Edt_ValIcms->text(), "34,00") << "the items compute the tax: 17 % of 200,00";
        // Item 2 of three deleted: the rest numbered 1 and 2.
        f.ClientDataSetProd->first();
        // The delete acts on the current record, and first plus next puts the cursor on P4, whose
        // 100,00 leaves the total.
        f.ClientDataSetProd->next();
        script.answer(ui::Button::Yes);
        f.TFrameBotoesDeBaixo1->Btn_Excluir->click();
        EXPECT_EQ(coluna(*f.ClientDataSetProd, "ITEM"), (QStringList{"1", "2"}));
        EXPECT_EQ(coluna(*f.ClientDataSetProd, "Cdmrc"), (QStringList{"P1", "P3"}));
        // 27,00 of P1 and 73,00 of P3 remain out of 200,00.
        EXPECT_EQ(f.LblTotalProd->text(), "100,00");
        // 30 is typed, but a lone instalment takes the whole product total of 100,00.
        incluiParcela(f, QStringLiteral("1"), QStringLiteral("DN"), QStringLiteral("30"));
        EXPECT_EQ(coluna(*f.ClientDataSetParc, "Valor"), QStringList{"100,00"}) << "the spreading replaces the value typed";
        // The split is done again over both rows, 100,00 / 2 = 50,00 each, and the 10 typed is
        // dropped as well.
        incluiParcela(f, QStringLiteral("2"), QStringLiteral("BO"), QStringLiteral("10"));
        EXPECT_EQ(coluna(*f.ClientDataSetParc, "Valor"), (QStringList{"50,00", "50,00"}));
        // An empty amount of this family reads 0,00 when left.
        pagina(f, 0);
        digitaESai(f.Edt_ValSeguro, QString());
        EXPECT_EQ(f.Edt_ValSeguro->text(), "0,00");
        // Picks the issued status on a note not stored yet. The row read back below still holds P,
        // so the choice has no effect on an inclusion.
        f.RgStatus->Item(1)->click();
        salva(f);
    });
    gravaNotaDeVenda("103");
    // The filter leaves out the notes already numbered 40 or below. Ordering both tables by number
    // shows the sequence 42, 43, 44 passing from one family to the other and back without a gap.
    EXPECT_EQ(gravado("select 'V', NF from CABNOTAFISCAL where NF > 40 union all select 'O', NF from CABNOTAFISCALOUT order by 2"),
              (QStringList{"V|42", "O|43", "V|44"}));
    EXPECT_EQ(gravado("select NUMERONOTAFISCAL from PARAMETROS"), QStringList{"44"});
    // NBOLETO is 0 because no sale stands behind the note. VALORICMS is 17.00, not the 34,00 seen
    // earlier, because the delete brought the base down to 100,00 and the tax was computed again.
    EXPECT_EQ(gravado("select CDLOJA, NBOLETO, STATUS, SERIE, CFOP, CDCLIE, CDFRN, E_S, VALORICMS, VALSEGURO, TIPONOTA "
                      "from CABNOTAFISCALOUT"),
              QStringList{"001|0|P|2|5949|4|<null>|S|17.00|0.00|<null>"});
    // Price and discount are stored apart, 10.00 and 1.00 for P1, not as the net 9.00. P3 carries
    // its new number 2.
    EXPECT_EQ(gravado("select NBOLETO, ITEM, CDMRC, QUANTIDADE, PRUNIT, DESCONTO from MERCNOTAFISCALOUT order by ITEM"),
              (QStringList{"0|1|P1|3|10.00|1.00", "0|2|P3|1|73.00|0.00"}));
    EXPECT_EQ(gravado("select NBOLETO, NPARCELA, CDMPG, VALOR, DTVENC from PARCNOTAFISCALOUT order by NPARCELA"),
              (QStringList{QStringLiteral("0|1|DN|50.00|%1").arg(QDate::currentDate().toString(Qt::ISODate)),
                           QStringLiteral("0|2|BO|50.00|%1").arg(QDate::currentDate().toString(Qt::ISODate))}));
    EXPECT_EQ(lancamentos(), antes);
    // A sale note writes its number into NTITULO of its sale's titles; this note has no sale, so
    // no title may carry 43.
    EXPECT_EQ(gravado("select count(*) from CONTASARECEBER where NTITULO = '43'"), QStringList{"0"});
}

TEST_F(CabNotasOutTest, ATypedNumberThatASaleNoteHoldsIsRefusedAtTheSave)
{
    // This value makes the clerk type the note's number. AbreParametros must follow the update, so
    // that the editor opens with the changed setting.
    tdb.exec("update PARAMETROS set TIPONOTA = '1'");
    principal->AbreParametros();
    naNota(FamiliaNota::Outras, 0, [&](TFrm_CabNotas& f) {
        EXPECT_TRUE(f.Edt_NumeroNota->isVisible());
        EXPECT_FALSE(f.LblNota->isVisible());
        // The series changes with the setting too: 1 here, 2 when the counter gives the number.
        EXPECT_EQ(f.LBlSerie->text(), "1");
        script.clearMessages();
        salva(f);
        // Neither client nor CFOP has been typed yet, but the missing number is the one message,
        // so that check comes first and ends the save.
        EXPECT_EQ(script.texts(), QStringList{"Informe o numero da nota fiscal ."});
        // Number 30 belongs to a sale note, so the check has to look beyond this family's own
        // table. Leaving the field warns but keeps the number, which lets the save below meet it
        // again.
        digitaESai(f.Edt_NumeroNota, QStringLiteral("30"));
        EXPECT_EQ(script.lastText(), "O número da nota já existe.");
        digitaESai(f.Edt_cliente, QStringLiteral("3"));
        digitaESai(f.Edt_CfOp, QStringLiteral("5949"));
        script.clearMessages();
        salva(f);
        EXPECT_EQ(script.texts(), QStringList{"O número da nota já existe."});
        // The focus goes back to the field to be corrected, and the count shows that the refused
        // save wrote no header.
        EXPECT_TRUE(f.Edt_NumeroNota->hasFocus());
        EXPECT_EQ(gravado("select count(*) from CABNOTAFISCALOUT"), QStringList{"0"});
        // 50 is held by neither family, so the same form now saves without being filled in again.
        digitaESai(f.Edt_NumeroNota, QStringLiteral("50"));
        salva(f);
    });
    EXPECT_EQ(gravado("select NF, SERIE, STATUS from CABNOTAFISCALOUT"), QStringList{"50|1|P"});
    EXPECT_EQ(gravado("select NUMERONOTAFISCAL from PARAMETROS"), QStringList{"41"}) << "a typed number takes nothing from the counter";
}

TEST_F(CabNotasOutTest, AStoredNoteKeepsOrRewritesItsRowsAndIsCancelledWithTwoQuestions)
{
    // Note 60 is pending, with both a client and a supplier, an item whose product is gone and an
    // instalment of an unregistered means. Its items add up to 20 + 4 + 5 = 29 and its instalments
    // to 10 + 10 + 9 = 29; the uneven split would change if an unchanged save spread the total
    // again. Note 61 is issued and has no rows of its own.
    tdb.exec("insert into CABNOTAFISCALOUT (CDLOJA, NBOLETO, NF, STATUS, CDCLIE, CDFRN, CFOP, SERIE, MODELO, CONTAFRETE)"
             " values ('001', 0, 60, 'P', 3, 9, '5949', '2', '1', 'D');"
             "insert into MERCNOTAFISCALOUT (CDLOJA, NBOLETO, NF, ITEM, CDMRC, QUANTIDADE, PRUNIT, DESCONTO) values ('001', 0, 60, 1, 'P1', 2, 10, 0);"
             "insert into MERCNOTAFISCALOUT (CDLOJA, NBOLETO, NF, ITEM, CDMRC, QUANTIDADE, PRUNIT, DESCONTO) values ('001', 0, 60, 2, 'P3', 1, 4, 0);"
             "insert into MERCNOTAFISCALOUT (CDLOJA, NBOLETO, NF, ITEM, CDMRC, QUANTIDADE, PRUNIT, DESCONTO) values ('001', 0, 60, 3, 'P9', 1, 5, 0);"
             "insert into PARCNOTAFISCALOUT (CDLOJA, NBOLETO, NF, NPARCELA, CDMPG, DTVENC, VALOR, CODCONTA) values ('001', 0, 60, 1, 'DN', '2027-01-10', 10, 7);"
             "insert into PARCNOTAFISCALOUT (CDLOJA, NBOLETO, NF, NPARCELA, CDMPG, DTVENC, VALOR) values ('001', 0, 60, 2, 'BO', '2027-02-10', 10);"
             "insert into PARCNOTAFISCALOUT (CDLOJA, NBOLETO, NF, NPARCELA, CDMPG, DTVENC, VALOR) values ('001', 0, 60, 3, 'XX', '2027-03-10', 9);"
             "insert into CABNOTAFISCALOUT (CDLOJA, NBOLETO, NF, STATUS, CDCLIE, CFOP, SERIE, MODELO) values ('001', 0, 61, 'E', 4, '5949', '2', '1')");
    const QStringList antes = lancamentos();
    // Queries again at each call, so the result before and after a save can be compared. The fixed
    // order in both selects keeps the comparison independent of how the rows were rewritten.
    auto linhas = [&] {
        return gravado("select ITEM, CDMRC, QUANTIDADE, PRUNIT from MERCNOTAFISCALOUT where NF = 60 order by ITEM")
               + gravado("select NPARCELA, CDMPG, VALOR, CODCONTA from PARCNOTAFISCALOUT where NF = 60 order by NPARCELA");
    };
    const QStringList guardadas = linhas();
    naNota(FamiliaNota::Outras, 60, [&](TFrm_CabNotas& f) {
        EXPECT_EQ(f.windowTitle(), "Alteração de Nota Fiscal da empresa: 001   -  CENTRO");
        EXPECT_EQ(f.LblCredor->text(), "FORJA");
        // The stored CONTAFRETE of D shows as the second choice of the group; the save below must
        // write it back as D.
        EXPECT_EQ(f.RgFretePorConta->ItemIndex(), 1);
        EXPECT_EQ(f.ClientDataSetProd->recordCount(), 3) << "the gone product kept";
        salva(f);
    });
    EXPECT_EQ(linhas(), guardadas) << "an unchanged save keeps every row and value";
    EXPECT_EQ(gravado("select CDFRN, CONTAFRETE from CABNOTAFISCALOUT where NF = 60"), QStringList{"9|D"});

    // A delete left with Sair keeps the stored rows; saved, it replaces them.
    for (bool grava : {false, true}) {
        // The pass that leaves without saving has to come first: the saving pass rewrites the
        // rows, and guardadas would no longer match them.
        naNota(FamiliaNota::Outras, 60, [&](TFrm_CabNotas& f) {
            // The bottom buttons serve the page on show, so the items page must be open before
            // Excluir can mean an item.
            pagina(f, 2);
            f.ClientDataSetProd->first();
            script.answer(ui::Button::Yes);
            f.TFrameBotoesDeBaixo1->Btn_Excluir->click();
            if (grava) {
                salva(f);
            } else {
                // Leaving a note that can still be edited asks first, so this second Yes is for
                // the exit and the earlier one was for the delete.
                script.answer(ui::Button::Yes);
                f.TFrameBotoesDeBaixo1->Btn_Sair->click();
            }
        });
        if (!grava) {
            EXPECT_EQ(linhas(), guardadas);
        }
    }
    // Without P1 the items are worth 4 + 5 = 9, so each of three instalments gets 3.00. Items are
    // numbered again from 1, while each instalment keeps its means and the first its account 7.
    EXPECT_EQ(linhas(), (QStringList{"1|P3|1|4.00", "2|P9|1|5.00", "1|DN|3.00|7", "2|BO|3.00|<null>", "3|XX|3.00|<null>"}));

    // An issued note stays cancellable: two questions, then its banner for good.
    naNota(FamiliaNota::Outras, 61, [&](TFrm_CabNotas& f) {
        EXPECT_FALSE(f.PnlImposto->isEnabled());
        EXPECT_TRUE(f.TFrameBotoesDeBaixo1->Btn_Salvar->isVisible());
        // The third choice is the cancellation. The two answers are used in the order of the
        // questions, and the closing notice needs none.
        f.RgStatus->Item(2)->click();
        script.answer(ui::Button::Yes);
        script.answer(ui::Button::Yes);
        script.clearMessages();
        salva(f);
        EXPECT_EQ(script.texts(), (QStringList{"Tem a certeza que deseja cancelar esta nota ?",
                                               "Confirma o cancelamento da nota 61 ?", "A nota 61 foi cancelada."}));
    });
    EXPECT_EQ(gravado("select STATUS from CABNOTAFISCALOUT where NF = 61"), QStringList{"C"});
    naNota(FamiliaNota::Outras, 61, [&](TFrm_CabNotas& f) {
        EXPECT_TRUE(f.LblCancelada->isVisible());
        EXPECT_FALSE(f.RgStatus->isEnabled());
        EXPECT_FALSE(f.TFrameBotoesDeBaixo1->Btn_Salvar->isVisible());
        script.clearMessages();
        f.TFrameBotoesDeBaixo1->Btn_Sair->click();
        // No answer is queued here: a cancelled note closes without the exit question.
        EXPECT_TRUE(script.texts().isEmpty());
    });
    EXPECT_EQ(lancamentos(), antes);
}

TEST_F(CabNotasOutTest, EachListsIncluirOpensItsFamilysEditorWithTheCountersPreview)
{
    // Pairs each menu entry with the family its list must open, so a swapped registration fails
    // under the entry's name.
    const struct {
        const char* entrada;
        FamiliaNota familia;
    } casos[] = {{"EmissaoNotaFiscal", FamiliaNota::Venda}, {"OutrasNotasFiscais", FamiliaNota::Outras}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.entrada);
        RegistraJanelasNotasFiscais();
        naLista<TListaNotasFiscais>(QString::fromLatin1(c.entrada), [&](TListaNotasFiscais& l) {
            EXPECT_TRUE(l.TFrameBase1->TbIncluir->isEnabled());
            EXPECT_TRUE(l.TFrameBase1->TbAlterar->isEnabled());
            // The editor opens inside the click on TbIncluir, so its handler is queued first. The
            // pendingForms check after the click proves that it ran; otherwise the expectations in
            // it would be skipped unseen.
            script.onForm<TFrm_CabNotas>([&](TFrm_CabNotas& f) {
                EXPECT_EQ(f.Familia, c.familia);
                EXPECT_TRUE(f.Inclusao());
                // Both passes show 42, the counter's 41 plus one: the number is a preview, and
                // leaving the first editor unsaved does not take it.
                EXPECT_EQ(f.LblNota->text(), "42");
                script.answer(ui::Button::Yes);
                f.TFrameBotoesDeBaixo1->Btn_Sair->click();
            });
            l.TFrameBase1->TbIncluir->click();
            EXPECT_EQ(script.pendingForms(), 0);
            l.close();
        });
        // Takes away the entry this pass opened, so that it does not outlive the pass.
        RemoveEntradaMenu(QString::fromLatin1(c.entrada));
    }
}

TEST_F(CabNotasOutTest, TheTwinDialogsSpeakOfTheNote)
{
    naNota(FamiliaNota::Outras, 0, [&](TFrm_CabNotas& f) {
        incluiItem(f, QStringLiteral("P1"), QStringLiteral("1"));
        pagina(f, 2);
        script.onForm<TFrm_DetalhesMercNotasOut>([&](TFrm_DetalhesMercNotasOut& d) {
            script.clearMessages();
            digitaESai(d.Edt_Mercadoria, QStringLiteral("P1"));
            // The sale family's dialog speaks of an order (pedido) in the same refusal; this one
            // must name the note.
            EXPECT_EQ(script.texts(), QStringList{"Este produto já está incluído nesta nota."});
            digitaESai(d.Edt_Mercadoria, QStringLiteral("P6"));
            EXPECT_EQ(script.lastText(), "O produto não foi cadastrado.") << "an inactive product";
            d._SairGrp->click();
        });
        f.TFrameBotoesDeBaixo1->Btn_Incluir->click();
        pagina(f, 3);
        script.onForm<TFrm_DetalhesParcNotasOut>([&](TFrm_DetalhesParcNotasOut& d) {
            EXPECT_EQ(d.Dtp_Venc->date(), QDate::currentDate());
            // Each row has one bad field beside values that pass, so the message can come from
            // that field alone. ZZ shows that the dialog refuses an unregistered means, although a
            // stored instalment with one is kept.
            const struct {
                const char* parcela;
                const char* meio;
                const char* valor;
                const char* mensagem;
            } casos[] = {
                {"1", "ZZ", "5", "O código do meio de pagamento não foi encontrado."},
                {"1", "DN", "0", "Informe o valor."},
                {"", "DN", "5", "Informe o número da parcela."},
                {"1", "", "5", "Informe o meio de pagamento."},
            };
            for (const auto& c : casos) {
                SCOPED_TRACE(c.mensagem);
                // setText fills the fields without moving the focus, so the message comes from the
                // checks of the save itself.
                d.Edt_Parcela->setText(QString::fromLatin1(c.parcela));
                d.Edt_Meio->setText(QString::fromLatin1(c.meio));
                d.Edt_Valor->setText(QString::fromLatin1(c.valor));
                script.clearMessages();
                d.Btn_SalvarGrp->click();
                EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(c.mensagem)});
            }
            d._SairGrp->click();
        });
        f.TFrameBotoesDeBaixo1->Btn_Incluir->click();
        // Four refused saves and an exit have added no instalment.
        EXPECT_TRUE(f.ClientDataSetParc->isEmpty());
        script.answer(ui::Button::Yes);
        f.TFrameBotoesDeBaixo1->Btn_Sair->click();
    });
}

} // namespace
