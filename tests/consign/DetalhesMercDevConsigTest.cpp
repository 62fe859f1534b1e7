// The one-note return's item dialog driven through the editor on a real database: the outstanding
// quantity with its fractions, the quantity checks, the product checks and proposals, the mended
// refusal of a product already in the return, and the total the leave button writes.
#include "tests/consign/AmbienteDevConsig.h"

namespace {

// The helpers share one pattern: queue what to do in the item dialog, then click the editor button
// that opens it. The dialog runs inside the click, so the steps passed in have to close it or the
// click does not come back. Each test uses its own consignment number.
class DetalhesMercDevConsigTest : public AmbienteDevConsig {
protected:
    // "Alterar produtos" on the row of that product; `drive` types and closes the dialog.
    void alteraItem(TFrm_CabDevConsignacao& f, const char* produto, std::function<void(TFrm_DetalhesMercDevConsig&)> drive)
    {
        // The alter button works on the editor's current row, so the product's row has to be
        // selected first.
        naLinha(f, produto);
        script.onForm<TFrm_DetalhesMercDevConsig>(std::move(drive));
        f.TFrameBotoesDeBaixo1->Btn_Alterar->click();
        // Without this check a dialog that never opened would skip all the expectations inside
        // `drive` and the test would still pass.
        EXPECT_EQ(script.pendingForms(), 0);
    }
    void incluiItem(TFrm_CabDevConsignacao& f, std::function<void(TFrm_DetalhesMercDevConsig&)> drive)
    {
        script.onForm<TFrm_DetalhesMercDevConsig>(std::move(drive));
        f.TFrameBotoesDeBaixo1->Btn_Incluir->click();
        EXPECT_EQ(script.pendingForms(), 0);
    }
    void salvaItem(TFrm_DetalhesMercDevConsig& d)
    {
        // Cleared just before the click, so an empty list of texts afterwards means that the save
        // was accepted without a message.
        script.clearMessages();
        d.TFrame21->Btn_Salvar->click();
    }
    // The editor's ICMS typed, then P3 (consigned meanwhile) included with 2: the rate proposed.
    void incluiComIcmsDoEditor(TFrm_CabDevConsignacao& f, const char* ndocum, const char* icmsEditor, const char* proposto)
    {
        // P3 is added after the editor has loaded the consignment. It therefore has 4 outstanding
        // but is not yet a row of the return, where including it would be refused as a duplicate.
        tdb.exec(QStringLiteral("insert into CONSIG_ITENS (NDOCUM, CDMRC, QUANTIDADE, QTDE_DEVOL, CUSTO) "
                                "values ('%1', 'P3', 4, 0, 1.5)").arg(QLatin1String(ndocum)));
        // Leaving the field matters: the rate must be settled in the editor before the dialog
        // takes it as its proposal.
        digitaESai(f.Edt_Icms, QString::fromLatin1(icmsEditor));
        incluiItem(f, [&](TFrm_DetalhesMercDevConsig& d) {
            digitaESai(d.Edt_codigo, QStringLiteral("P3"));
            EXPECT_EQ(d.Edt_Icms->text(), QString::fromLatin1(proposto)) << "the editor's ICMS";
            // The dialog proposes a quantity, so the field is emptied to keep the typed digits
            // from joining it.
            d.Edt_Qtde->clear();
            digita(d.Edt_Qtde, QStringLiteral("2"));
            salvaItem(d);
            // An inclusion keeps the dialog open after saving for the next product, so it has to
            // be left explicitly.
            d.TFrame21->_SairGrp->click();
        });
    }
};

TEST_F(DetalhesMercDevConsigTest, TheQuantityStaysWithinWhatIsOutstandingFractionsKept)
{
    // P1 has 12 - 4 = 8 outstanding and P2 has 5 - 2.5 = 2.5, which covers a whole and a
    // fractional limit.
    consignacao(30, "001", "C01", "P", {{"P1", 12, 4, 4, "LA"}, {"P2", 5, 2.5, 2, "LB"}});
    struct Caso {
        const char* produto;
        const char* restante;
        const char* recusada;
        const char* aceita;
    };
    // The refused values lie just above the limits and the accepted ones exactly on them: 9
    // against 8, and 2,6 against 2,5. Rounding to whole units would let 2,6 through or cut 2,5.
    const Caso casos[] = {{"P1", "8,00", "9", "8"}, {"P2", "2,50", "2,6", "2,5"}};
    novaDevolucao([&](TFrm_CabDevConsignacao& f) {
        digitaConsignacao(f, "30");
        for (const Caso& c : casos) {
            // Names the product in a failure, since both cases run through the same lines.
            SCOPED_TRACE(c.produto);
            alteraItem(f, c.produto, [&](TFrm_DetalhesMercDevConsig& d) {
                EXPECT_EQ(d.windowTitle(), "Alteração da produtos da devolução");
                EXPECT_EQ(d.Edt_Restante->text(), QString::fromLatin1(c.restante));
                EXPECT_FALSE(d.Edt_Restante->isEnabled());
                EXPECT_FALSE(d.Edt_Lote->isEnabled());
                EXPECT_TRUE(d.Edt_Qtde->hasFocus());
                digitaESai(d.Edt_Qtde, QString::fromLatin1(c.recusada));
                EXPECT_EQ(script.lastText(), kRestanteExcedidoDevConsig);
                // A refusal keeps the dialog open, so the clerk can correct the quantity in place.
                EXPECT_TRUE(d.isVisible());
                // An empty field and a typed zero are the same case and get the same message.
                for (const char* vazia : {"", "0,00"}) {
                    digitaESai(d.Edt_Qtde, QString::fromLatin1(vazia));
                    EXPECT_EQ(script.lastText(), "A quantidade está vazia.");
                }
                d.Edt_Qtde->clear();
                digita(d.Edt_Qtde, QString::fromLatin1(c.aceita));
                salvaItem(d);
                EXPECT_EQ(script.texts(), QStringList{});
                // Unlike an inclusion, a successful alteration closes the dialog by itself.
                EXPECT_FALSE(d.isVisible());
            });
        }
        // A row reads product, description, quantity, unit cost, lot, ICMS and CFOP. The fraction
        // of P2 must survive the way back from the dialog to the editor.
        EXPECT_EQ(linhas(f), QStringList({"P1|PARAFUSO|8|4,00|LA|12|5918", "P2|PORCA|2,5|2,00|LB|12|5918"}));
        saiDevConsig(f);
    });
}

TEST_F(DetalhesMercDevConsigTest, ANewItemIsCheckedProposedAndTheDialogStaysOpenForTheNext)
{
    consignacao(31, "001", "C01", "P", {{"P1", 3, 0, 5, "LC"}});
    novaDevolucao([&](TFrm_CabDevConsignacao& f) {
        digitaConsignacao(f, "31");
        incluiItem(f, [&](TFrm_DetalhesMercDevConsig& d) {
            EXPECT_EQ(d.windowTitle(), "Inclusão de produtos da devolução de consignação");
            EXPECT_TRUE(d.Edt_codigo->hasFocus());
            digitaESai(d.Edt_codigo, QStringLiteral("P4"));
            EXPECT_EQ(script.lastText(), "O produto não foi cadastrado.") << "inactive in the store";
            // Focus returns to the code after a refusal, so the next code can be typed at once.
            // The same dialog then goes through the remaining cases.
            EXPECT_TRUE(d.Edt_codigo->hasFocus());
            digitaESai(d.Edt_codigo, QStringLiteral("P1"));
            EXPECT_EQ(script.lastText(), "Este produto já está nesta devolução.");
            EXPECT_TRUE(d.Edt_codigo->hasFocus());
            // A product the consignment does not hold: nothing outstanding.
            digitaESai(d.Edt_codigo, QStringLiteral("P3"));
            EXPECT_EQ(d.LblDescricao->text(), "ARRUELA");
            EXPECT_EQ(d.Edt_Restante->text(), "0,00");
            EXPECT_EQ(d.Edt_Icms->text(), "18") << "the editor's ICMS";
            EXPECT_EQ(d.Edt_CfOp->text(), "5918") << "the editor's CFOP";
            // With 0,00 outstanding even one unit is too many, so a product outside the
            // consignment can be looked up but not returned.
            digitaESai(d.Edt_Qtde, QStringLiteral("1"));
            EXPECT_EQ(script.lastText(), kRestanteExcedidoDevConsig);
            d.TFrame21->_SairGrp->click();
        });
        // Looking up P3 and then leaving added no row: the return still holds P1 alone.
        EXPECT_EQ(f.Modelo->rowCount(), 1);
        // Without the editor's ICMS and CFOP, the product's own.
        f.Edt_Icms->setText(QStringLiteral("0,00"));
        f.Edt_CfOp1->clear();
        // Inserted while the editor is open, and the dialog still finds 4,00 outstanding, so it
        // does not depend on the items loaded when the consignment was typed.
        tdb.exec("insert into CONSIG_ITENS (NDOCUM, CDMRC, QUANTIDADE, QTDE_DEVOL, CUSTO) values ('31', 'P3', 4, 0, 1.5)");
        incluiItem(f, [&](TFrm_DetalhesMercDevConsig& d) {
            digitaESai(d.Edt_codigo, QStringLiteral("P3"));
            EXPECT_EQ(d.Edt_Icms->text(), "7");
            EXPECT_EQ(d.Edt_CfOp->text(), "5104");
            EXPECT_EQ(d.Edt_Restante->text(), "4,00");
            d.Edt_Qtde->clear();
            digita(d.Edt_Qtde, QStringLiteral("2"));
            salvaItem(d);
            EXPECT_TRUE(d.isVisible()) << "inclusion stays open";
            // The fields are reset for the next product, with quantity 1 and no code, so nothing
            // of P3 is carried over.
            EXPECT_EQ(d.Edt_Qtde->text(), "1,00");
            EXPECT_EQ(d.Edt_codigo->text(), "");
            EXPECT_TRUE(d.Edt_codigo->hasFocus());
            d.TFrame21->_SairGrp->click();
        });
        // 3 × 5,00 + 2 × 1,50 = 18,00, with the new item counted.
        EXPECT_EQ(f.LblTotalNota->text(), "18,00");
        salvaDevConsig(f);
    });
    // P1 keeps the rate and CFOP it was loaded with, although the editor's fields were emptied
    // later. P3 has no lot because its consignment row was inserted without one.
    EXPECT_EQ(gravado("select CDMRC, QTDE_DEVOL, PRUNIT, LOTE, ICMS, CFOP from DEVCONSIG_ITENS order by CDMRC"),
              QStringList({"P1|3|5.0000|LC|12.00|5918", "P3|2|1.5000|<null>|7.00|5104"}));
}

// Rates with decimals reach the item dialog as the clerk types them and are saved as they were: a
// consigned item's 12.5 when it is altered, the editor's 17,5 proposed for a new item (both were
// shown as "12.5" and "17.5", which the dialog's reader refused, and saved as 0).
TEST_F(DetalhesMercDevConsigTest, RatesWithDecimalsKeepThemThroughTheItemDialog)
{
    consignacao(33, "001", "C01", "P", {{"P1", 6, 0, 4, "LE"}});
    // Must come before the consignment is typed, because the item is loaded with its rate at that
    // moment.
    tdb.exec("update CONSIG_ITENS set ICMS = 12.5 where NDOCUM = '33'");
    novaDevolucao([&](TFrm_CabDevConsignacao& f) {
        digitaConsignacao(f, "33");
        alteraItem(f, "P1", [&](TFrm_DetalhesMercDevConsig& d) {
            EXPECT_EQ(d.Edt_Icms->text(), "12,50");
            // The quantity is the one field changed, so a wrong rate in the result can come only
            // from passing through the dialog, not from typing.
            d.Edt_Qtde->clear();
            digita(d.Edt_Qtde, QStringLiteral("3"));
            salvaItem(d);
            EXPECT_EQ(script.texts(), QStringList{});
        });
        // The second source of a rate in the same return: P1 brings its own 12.5, while P3 takes
        // the editor's 17,5.
        incluiComIcmsDoEditor(f, "33", "17,5", "17,50");
        salvaDevConsig(f);
    });
    EXPECT_EQ(gravado("select CDMRC, QTDE_DEVOL, ICMS from DEVCONSIG_ITENS order by CDMRC"),
              QStringList({"P1|3|12.50", "P3|2|17.50"}));
}

// A rate typed in the item dialog with its decimal comma keeps it (the comma was refused: 17,25
// became 1725).
TEST_F(DetalhesMercDevConsigTest, ARateTypedWithItsCommaIsSavedWithIt)
{
    consignacao(34, "001", "C01", "P", {{"P1", 6, 0, 4, "LF"}});
    novaDevolucao([&](TFrm_CabDevConsignacao& f) {
        digitaConsignacao(f, "34");
        alteraItem(f, "P1", [&](TFrm_DetalhesMercDevConsig& d) {
            d.Edt_Icms->setFocus();
            d.Edt_Icms->clear();
            // Typed key by key, since setting the text directly would bypass the field's handling
            // of the comma.
            digita(d.Edt_Icms, QStringLiteral("17,25"));
            // Checked before saving, so a comma lost while typing can be told apart from one lost
            // while storing.
            EXPECT_EQ(d.Edt_Icms->text(), "17,25");
            d.Edt_Qtde->clear();
            digita(d.Edt_Qtde, QStringLiteral("3"));
            salvaItem(d);
            EXPECT_EQ(script.texts(), QStringList{});
        });
        salvaDevConsig(f);
    });
    EXPECT_EQ(gravado("select CDMRC, QTDE_DEVOL, ICMS from DEVCONSIG_ITENS order by CDMRC"), QStringList({"P1|3|17.25"}));
}

// The editor's rate below one is proposed for a new item as it is (its whole part, 0, was taken for
// "no rate", so the product's 7 came instead).
TEST_F(DetalhesMercDevConsigTest, TheEditorsRateBelowOneIsProposedForANewItem)
{
    consignacao(35, "001", "C01", "P", {{"P1", 6, 0, 4, "LG"}});
    novaDevolucao([&](TFrm_CabDevConsignacao& f) {
        digitaConsignacao(f, "35");
        // The value lies between 0 and 1 on purpose: a test for "no rate" has to look at the whole
        // value, not at its integer part.
        incluiComIcmsDoEditor(f, "35", "0,5", "0,50");
        salvaDevConsig(f);
    });
    // P1 was not opened in the dialog, so it is returned whole, 6 units, with its own 12.00. The
    // editor's 0,5 reaches the new item alone.
    EXPECT_EQ(gravado("select CDMRC, QTDE_DEVOL, ICMS from DEVCONSIG_ITENS order by CDMRC"),
              QStringList({"P1|6|12.00", "P3|2|0.50"}));
}

TEST_F(DetalhesMercDevConsigTest, TheLeaveButtonWritesTheEditorsTotalAndTheCloseBoxLeavesIt)
{
    consignacao(32, "001", "C01", "P", {{"P1", 8, 0, 4, "LD"}});
    novaDevolucao([&](TFrm_CabDevConsignacao& f) {
        digitaConsignacao(f, "32");
        // The starting total is 8 × 4,00 = 32,00, so the 12,00 expected after the first
        // alteration, 3 × 4,00, shows that the total was written again.
        EXPECT_EQ(f.LblTotalNota->text(), "32,00");
        alteraItem(f, "P1", [&](TFrm_DetalhesMercDevConsig& d) {
            d.Edt_Qtde->clear();
            digita(d.Edt_Qtde, QStringLiteral("3"));
            // Enter in the quantity saves and leaves as the leave button does.
            QTest::keyClick(d.Edt_Qtde, Qt::Key_Return);
            EXPECT_FALSE(d.isVisible());
        });
        EXPECT_EQ(f.LblTotalNota->text(), "12,00");
        alteraItem(f, "P1", [&](TFrm_DetalhesMercDevConsig& d) {
            d.Edt_Qtde->clear();
            digita(d.Edt_Qtde, QStringLiteral("5"));
            // Closes without the leave or save button. Had the 5 typed units been counted, the
            // total would be 20,00.
            d.close();
        });
        EXPECT_EQ(f.LblTotalNota->text(), "12,00") << "the close box leaves the total";
        saiDevConsig(f);
    });
}

TEST_F(DetalhesMercDevConsigTest, AnAlteredReturnRefusesAProductItAlreadyHolds)
{
    // Consignment 12 is not created here, so it has to be among the data the base fixture
    // provides. The return is stored first because the check concerns a return opened again for
    // alteration.
    const int n = devolve(12, {item("P1", 2, 2.5)});
    naListaDevConsig([&](TFrm_ConsultaDevConsignacao& l) {
        // Handlers are nested in the order the windows open: the list's alter button opens the
        // editor, and the editor opens the item dialog. This one is queued before the click at the
        // end.
        script.onForm<TFrm_CabDevConsignacao>([&](TFrm_CabDevConsignacao& f) {
            // Makes sure the editor stands on the stored return, as the refusal would prove
            // nothing on a new one.
            EXPECT_EQ(f.DbDoc1->text(), QString::number(n));
            incluiItem(f, [&](TFrm_DetalhesMercDevConsig& d) {
                digitaESai(d.Edt_codigo, QStringLiteral("P1"));
                // The wording differs from the refusal in a new return, "Este produto já está
                // nesta devolução.", so the two situations can be told apart by their messages.
                EXPECT_EQ(script.lastText(), "O produto já foi consignado.");
                d.TFrame21->_SairGrp->click();
            });
            saiDevConsig(f);
        });
        l.TFrameBase1->TbAlterar->click();
    });
}

} // namespace
