// The purchase-return editor driven as a clerk does, on a real database: the purchase typed and
// checked, its items as lines, lines removed and altered in the line dialog, discounts entered in
// the discount windows, the save's checks, the save, and the ways out.
#include "tests/returns/AmbienteDevCompras.h"
#include "tests/support/ReleTeste.h"

#include "db/Database.h"
#include "db/MemTable.h"
#include "finance/TitulosPagar.h"

#include <QDateEdit>
#include <QToolButton>

namespace {

// Checks the purchase-return editor from its screen down to the stored tables. The drive of a
// window and the answers to its questions are queued in `script` first, and the key or click that
// opens the window comes after, because the window is driven to its end inside that call. Windows
// opened from other windows have their drives queued inside the outer drive. What a save did is
// then read back with SQL through `gravado`, and `estadoDev` is compared before and after a save
// or an exit that must leave nothing behind.
class DetalhesCabDevComprasTest : public AmbienteDevCompras {
protected:
    // The line dialog on the line of that colour; `drive` types and closes it.
    void alteraLinha(TFrm_DetalhesCabDevCompras& f, const char* cor, std::function<void(TFrm_DetalhesDevMerc&)> drive)
    {
        // The grid opens the dialog for its current row, so the row is chosen before Enter is
        // pressed. The drive is queued before the key as well, since the dialog runs inside the
        // key press. A drive still pending afterwards means Enter opened no dialog, which would
        // otherwise let the checks inside `drive` be skipped in silence.
        naLinha(f, cor);
        script.onForm<TFrm_DetalhesDevMerc>(std::move(drive));
        QTest::keyClick(f.Dbg_Grid, Qt::Key_Return);
        EXPECT_EQ(script.pendingForms(), 0);
    }
    // The stored return of the list's current row, opened with Enter as the clerk alters it.
    void abreGravada(std::function<void(TFrm_DetalhesCabDevCompras&)> drive)
    {
        // The editor runs inside the Enter key, so by the time `l.close()` is reached the return
        // has been saved or left. No row is chosen here: a test calling this must have the wanted
        // return as the list's current row, which holds where it is the one return stored.
        naLista<TFrm_ConsultaDevCompras>(QStringLiteral("DevolucaoComprasCadastro"), [&](TFrm_ConsultaDevCompras& l) {
            script.onForm<TFrm_DetalhesCabDevCompras>(drive);
            QTest::keyClick(l.Dbg_Grid, Qt::Key_Return);
            l.close();
        });
    }
    // The discount windows: "Incluir" of the list, the instalment typed, the value typed, "Salvar".
    void incluiTitulo(TFrm_DetalhesCabDevCompras& f, const char* parcela, const char* valor)
    {
        // The drives are queued from the outside in: the list's first, and the entry dialog's from
        // inside it, just before "Incluir" opens that dialog. The value must be one the dialog
        // accepts; a refused one leaves the dialog open after its drive has ended.
        script.onForm<TFrm_ConsultaDevTitulos>([&](TFrm_ConsultaDevTitulos& l) {
            script.onForm<TFrm_DetalhesDevTitulos>([&](TFrm_DetalhesDevTitulos& d) {
                EXPECT_EQ(d.windowTitle(), "Inclusão de Títulos");
                // The instalment goes first: leaving its box looks the payable up and proposes a
                // value, which the typed one then replaces.
                digitaESai(d.Edt_Parcela, QString::fromLatin1(parcela));
                digitaESai(d.Edt_Valor, QString::fromLatin1(valor));
                d.TFrame21->Btn_Salvar->click();
            });
            l.TFrameBase1->TbIncluir->click();
            l.TFrameBase1->TbFechar->click();
        });
        f.BtnTitulos->click();
        EXPECT_EQ(script.pendingForms(), 0);
    }
};

TEST_F(DetalhesCabDevComprasTest, ThePurchasesItemsLoadAsLinesAndTheSaveWritesTheReturnWithItsExits)
{
    // The two items get different rates so that the 12,50 expected in the ICMS box can come from
    // item 1 alone. With equal rates, an editor reading the wrong item would pass unnoticed.
    tdb.exec("update MERCCOMPRAS set PERCICMS = 12.5 where CDFRN = 10 and ITEM = 1;"
             "update MERCCOMPRAS set PERCICMS = 7 where CDFRN = 10 and ITEM = 2");
    abreDevolucao([&](TFrm_DetalhesCabDevCompras& f) {
        EXPECT_EQ(f.geometry(), QRect(105, 113, 922, 613));
        EXPECT_FALSE(f.TFrameBotoesDeBaixo1->Btn_Incluir->isVisibleTo(&f));
        digitaCompra(f);
        EXPECT_EQ(f.LblFornecedor1->text(), "ACME");
        EXPECT_FALSE(f.Edt_Compra->isEnabled());
        EXPECT_FALSE(f.BtnCompra->isEnabled());
        // Columns are colour, quantity, unit price, an amount added per unit, and the line total.
        // Blue gives 4 × (20,00 + 3,00) = 92,00; green gives 5 × 12,3456 = 61,728, shown as 61,73.
        // The four lines add up to 92,00 + 10,00 + 61,73 + 5,00 = 168,73. The line without a
        // colour is product P2.
        EXPECT_EQ(linhas(f), QStringList({"AZUL|4|20,0000|3,00|92,00", "|2|5,0000|0,00|10,00", "VERDE|5|12,3456|0,00|61,73",
                                          "PRETO|2,5|2,0000|0,00|5,00"}));
        EXPECT_EQ(f.LblTotalNota->text(), "168,73");
        excluiLinha(f, "VERDE");
        EXPECT_EQ(script.lastText(), "Deseja excluir o produto  P1 ?");
        excluiLinha(f, "PRETO");
        // What stays is blue and P2: 92,00 + 10,00. This pair worth 102,00 is the return that
        // several tests below build on.
        EXPECT_EQ(f.LblTotalNota->text(), "102,00");
        digitaESai(f.Edt_NfDev, QStringLiteral("77"));
        EXPECT_EQ(f.Edt_Icms->text(), "12,50") << "the rate the purchase's first item was credited at";
        // Letters are dropped from the number boxes; the rate keeps its decimal comma.
        digitaESai(f.Edt_Icms, QStringLiteral("1x7,50"));
        EXPECT_EQ(f.Edt_Icms->text(), "17,50");
        digitaESai(f.Edt_CfOp1, QStringLiteral("5202"));
        EXPECT_EQ(f.LblOperacao1->text(), "DEVOLUCAO DE COMPRA PARA COMERCIALIZACAO");
        digita(f.Edt_Motivo1, QStringLiteral("avaria no transporte"));
        salvaDev(f);
        EXPECT_FALSE(f.isVisible());
    });
    const int n = ultimaDevolucao();
    // The text typed in small letters is stored in capitals, and the rate typed with a comma is
    // stored with a point. TIPOCRED is empty because the discount box was left unticked; a later
    // test with the box ticked finds "D" here.
    EXPECT_EQ(gravado(QStringLiteral("select CDLOJA, NF, NF1, DTDEVOL, TOTBOLETO, CDFRN, TIPOCRED, ICMS, CFOP, MOTIVO1, NFE, "
                                     "USUARIOCAD from CABDEVCOMPRAS where NBOLETO = %1").arg(n)),
              QStringList{"001|900|77|2026-03-01|102.00|10||17.50|5202|AVARIA NO TRANSPORTE|0|ANA"});
    // The ledger values blue at 80.00, which is 4 × 20,00 without the 3,00 added per unit, while
    // the header's 102.00 includes it. The removed lines have no row here, and NDCASS ties each
    // exit to the number of its return.
    EXPECT_EQ(gravado("select CDMRC, COR, QUANTIDADE, VALOR, NF, NDCASS from LANCAMOVIM order by CDMRC, COR"),
              QStringList({QStringLiteral("P1|AZUL|4|80.00|77|%1").arg(n), QStringLiteral("P2||2|10.00|77|%1").arg(n)}));
    // Blue goes from 20 to 16 and P2 from 8 to 6, with the same units counted in DEVFOR. Green was
    // on the purchase but its line was removed, so its stock must not move.
    EXPECT_EQ(gravado("select CDMRC, COR, SDATEST, DEVFOR from MERLOJ where LOJA = '001' order by CDMRC, COR"),
              QStringList({"P1|AZUL|16|4", "P1|VERDE|1|0", "P2||6|2"}));
    EXPECT_EQ(gravado("select count(*) from DEVTITULOS"), QStringList{"0"});
}

// A workstation whose wire loses the answer of the return's commit (the tests' server through the
// tests' relay): told that it may have been done; the same Salvar after the return finds the return
// by its own stamp, and its exits and discounts are never posted twice.
using ServidorDevCompras = PeloRele<DetalhesCabDevComprasTest>;

TEST_F(ServidorDevCompras, ADoubtfulInclusionSavedAgainIsPostedOnce)
{
    QStringList naQueda, depois;
    bool fechou = false;
    devolucao102([&](TFrm_DetalhesCabDevCompras& f) {
        naQueda = SalvaPerdendoAResposta(*dm, rele_, script, [&] { salvaDev(f); });
        // Inside a lambda a failing ASSERT leaves the lambda alone, not the test. `depois` would
        // then stay empty and `fechou` false, so the checks after the editor fail too instead of
        // passing on missing data.
        ASSERT_TRUE(f.isVisible()) << "the editor keeps what was typed";
        // The button is clicked directly, with no answer queued, since the repeated save asks
        // nothing: the whole list of texts expected below is the notice that the earlier save was
        // done.
        f.TFrameBotoesDeBaixo1->Btn_Salvar->click();
        depois = script.texts();
        fechou = !f.isVisible();
    });
    // The lost connection may bring other texts as well, so the list is narrowed to those that
    // speak of the connection, and exactly one must be left.
    EXPECT_EQ(naQueda.filter(QStringLiteral("A conexão")), QStringList{MensagemGravacaoTalvezFeita()}) << naQueda.join('|').toStdString();
    EXPECT_EQ(depois, QStringList{"A gravação anterior foi feita: nada foi gravado de novo."});
    EXPECT_TRUE(fechou);
    EXPECT_EQ(gravado("select count(*) from CABDEVCOMPRAS"), QStringList{"1"});
    EXPECT_EQ(gravado("select CDMRC, COR, QUANTIDADE from LANCAMOVIM order by CDMRC, COR"), (QStringList{"P1|AZUL|4", "P2||2"}));
    // A second posting would show here as 12 blue left and 8 in DEVFOR. The header count alone
    // would miss exits that were posted twice under a single return.
    EXPECT_EQ(gravado("select CDMRC, COR, SDATEST, DEVFOR from MERLOJ where LOJA = '001' order by CDMRC, COR"),
              QStringList({"P1|AZUL|16|4", "P1|VERDE|1|0", "P2||6|2"}));
}

TEST_F(DetalhesCabDevComprasTest, TheSupplierAndPurchaseAreCheckedBeforeAnyLineLoads)
{
    abreDevolucao([&](TFrm_DetalhesCabDevCompras& f) {
        f.BtnCompra->click();
        EXPECT_EQ(script.lastText(), "Informe o fornecedor para onde vai a devolução  da compra.");
        EXPECT_EQ(script.pendingForms(), 0);
        // With no supplier the purchase number cannot be looked up, so leaving the box gives the
        // message and empties it. A number left standing would look like a purchase already
        // checked.
        digitaESai(f.Edt_Compra, QStringLiteral("900"));
        EXPECT_EQ(script.lastText(), "Informe o fornecedor desta devolução de compra.");
        EXPECT_EQ(f.Edt_Compra->text(), "");
        // An unknown purchase loads no lines and leaves its box open, so the number can be typed
        // again. The supplier stays as typed, which is why the next step enters the purchase
        // alone.
        digitaCompra(f, "10", "901");
        EXPECT_EQ(script.lastText(), "A compra não foi cadastrada.");
        EXPECT_EQ(f.Modelo->rowCount(), 0);
        EXPECT_TRUE(f.Edt_Compra->isEnabled());
        digitaESai(f.Edt_Compra, QStringLiteral("900"));
        EXPECT_EQ(f.Modelo->rowCount(), 4) << "the items load once";
        EXPECT_FALSE(f.Edt_Compra->isEnabled());
        digitaESai(f.Edt_CfOp1, QStringLiteral("9999"));
        EXPECT_EQ(script.lastText(), "Operação não cadastrada.\rCadastre-o em Tabelas > Vendas > Código fiscal de operação  (CFOP).");
        EXPECT_EQ(f.Edt_CfOp1->text(), "");
        // The answer is queued before the click because the question is asked inside it. With
        // `Yes` the editor closes without a save, and the count below confirms that no header was
        // written.
        script.answer(ui::Button::Yes);
        f.TFrameBotoesDeBaixo1->Btn_Sair->click();
        EXPECT_EQ(script.lastText(), "Deseja sair sem Gravar ? ");
    });
    EXPECT_EQ(gravado("select count(*) from CABDEVCOMPRAS"), QStringList{"0"});
}

TEST_F(DetalhesCabDevComprasTest, TheSavesChecksStopItInOrderAndWriteNothing)
{
    // `prepara` brings the editor to the state under test, `respostas` are the answers the save
    // itself will ask for, and `mensagem` is the one text it must show. Three cases stop at a
    // check before the confirmation and need no answer; the last passes the checks and is stopped
    // by its `No`.
    struct Caso {
        const char* nome;
        std::function<void(UiScript&, TFrm_DetalhesCabDevCompras&)> prepara;
        std::vector<ui::Button> respostas;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"desconto sem títulos",
         [](UiScript&, TFrm_DetalhesCabDevCompras& f) {
             digitaCompra(f);
             QTest::keyClick(f.Ckbox, Qt::Key_Space);
         },
         {}, "Você marcou desconto de titulos e não informou nenhum."},
        {"sem compra", [](UiScript&, TFrm_DetalhesCabDevCompras& f) { digitaESai(f.Edt_Fornec, QStringLiteral("10")); },
         {}, "Informe o número da compra."},
        {"sem produtos",
         [](UiScript& a, TFrm_DetalhesCabDevCompras& f) {
             digitaCompra(f);
             a.answer(ui::Button::Yes);
             f.BtnExcluirProdutos->click();
             EXPECT_EQ(f.LblTotalNota->text(), "0,00");
         },
         {}, "A devolução está sem produtos."},
        {"não confirmada", [](UiScript&, TFrm_DetalhesCabDevCompras& f) { digitaCompra(f); }, {ui::Button::No},
         "Confirma a gravação ?"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        abreDevolucao([&](TFrm_DetalhesCabDevCompras& f) {
            c.prepara(script, f);
            // Cleared after the preparation, which may ask or tell things of its own, such as the
            // question before all products are removed. From here on the list holds what the save
            // says.
            script.clearMessages();
            for (ui::Button b : c.respostas)
                script.answer(b);
            // Page Down in the reason box starts the save just as the button does, so this also
            // covers the keyboard way in.
            QTest::keyClick(f.Edt_Motivo1, Qt::Key_PageDown);
            // The whole list is compared, not the last text: a check that warned and then went on
            // to the next one, or to the confirmation, would leave a second entry and fail. The
            // texts carry accents, hence `fromUtf8`.
            EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(c.mensagem)});
            EXPECT_TRUE(f.isVisible());
            // The refused save leaves the editor open with its contents, so leaving asks its own
            // question. It must be closed here, or the next case would not start from a new
            // editor.
            script.answer(ui::Button::Yes);
            f.TFrameBotoesDeBaixo1->Btn_Sair->click();
        });
        EXPECT_EQ(gravado("select count(*) from CABDEVCOMPRAS"), QStringList{"0"});
    }
}

TEST_F(DetalhesCabDevComprasTest, DiscountsEnteredInTheirWindowsAreSavedAfterTheTotalsQuestion)
{
    abreDevolucao([&](TFrm_DetalhesCabDevCompras& f) {
        digitaCompra(f);
        excluiLinha(f, "VERDE");
        excluiLinha(f, "PRETO");
        EXPECT_FALSE(f.BtnTitulos->isEnabled());
        QTest::keyClick(f.Ckbox, Qt::Key_Space);
        ASSERT_TRUE(f.BtnTitulos->isEnabled());
        script.onForm<TFrm_ConsultaDevTitulos>([&](TFrm_ConsultaDevTitulos& l) {
            script.onForm<TFrm_DetalhesDevTitulos>([&](TFrm_DetalhesDevTitulos& d) {
                // Saved without a payable.
                d.TFrame21->Btn_Salvar->click();
                EXPECT_EQ(script.lastText(), "Informe o número do título do contas a pagar. ");
                digitaESai(d.Edt_Parcela, QStringLiteral("1"));
                // The amount owed is the value less the discount already booked: 300,00 − 45,00 =
                // 255,00. This is the bound for the value typed next, so 255,01 is refused by a
                // single cent.
                EXPECT_EQ(d.LblValor->text(), "300,00");
                EXPECT_EQ(d.LblDesconto->text(), "45,00");
                EXPECT_EQ(d.LblAPagar->text(), "255,00");
                EXPECT_EQ(d.LblDescricao->text(), "BOLETO");
                EXPECT_EQ(d.Edt_Historico->text(), "Devolução da parcela nº 1");
                digitaESai(d.Edt_Valor, QStringLiteral("255,01"));
                EXPECT_EQ(script.lastText(), "O valor a descontar está maior que o valor a pagar.");
                script.clearMessages();
                // The bound is checked on leaving the box and again by the save. The messages are
                // cleared in between so that the text seen after the click can only come from the
                // save, and the dialog must stay open.
                d.TFrame21->Btn_Salvar->click();
                EXPECT_EQ(script.lastText(), "O valor a descontar está maior que o valor a pagar.");
                EXPECT_TRUE(d.isVisible());
                digitaESai(d.Edt_Valor, QStringLiteral("100"));
                d.TFrame21->Btn_Salvar->click();
                EXPECT_FALSE(d.isVisible());
            });
            l.TFrameBase1->TbIncluir->click();
            EXPECT_EQ(l.Modelo->rowCount(), 1);
            // The same instalment a second time is refused; a paid one is not offered.
            tdb.exec("update CONTASAPAGAR set SITUACAO = 'P' where SEQUENCIA = 502");
            script.onForm<TFrm_DetalhesDevTitulos>([&](TFrm_DetalhesDevTitulos& d) {
                // Paid: said so (it exists), not that it is missing.
                digitaESai(d.Edt_Parcela, QStringLiteral("2"));
                EXPECT_EQ(script.lastText(), "A parcela 2 desta compra já foi paga e não pode ser descontada.");
                digitaESai(d.Edt_Parcela, QStringLiteral("3"));
                EXPECT_EQ(script.lastText(), "O código de contas a pagar não foi cadastrado.");
                digitaESai(d.Edt_Parcela, QStringLiteral("1"));
                EXPECT_EQ(script.lastText(), "Este título já está nesta devolução.");
                // As with the value, the refusal on leaving the box is not enough: the save must
                // refuse the repeated payable by itself. The dialog is then left without an entry,
                // and the list still has one row.
                script.clearMessages();
                d.TFrame21->Btn_Salvar->click();
                EXPECT_EQ(script.lastText(), "Este título já está nesta devolução.");
                d.TFrame21->_SairGrp->click();
            });
            l.TFrameBase1->TbIncluir->click();
            tdb.exec("update CONTASAPAGAR set SITUACAO = 'A'");
            EXPECT_EQ(l.Modelo->rowCount(), 1);
            l.TFrameBase1->TbFechar->click();
        });
        f.BtnTitulos->click();
        EXPECT_EQ(script.pendingForms(), 0);
        script.clearMessages();
        // Two answers for two questions: the confirmation, then the one on differing totals,
        // because the lines are worth 102,00 and the discounts 100,00. With equal totals the
        // second would not be asked.
        script.answer(ui::Button::Yes);
        script.answer(ui::Button::Yes);
        f.TFrameBotoesDeBaixo1->Btn_Salvar->click();
        EXPECT_EQ(script.texts(), QStringList({"Confirma a gravação ?",
                                               "O total dos produtos não está igual ao total dos títulos. Deseja gravar assim mesmo ?"}));
    });
    EXPECT_EQ(gravado("select NPARCELA, SEQCONTASPAGAR, OBS, VALORADESCONTAR, CDMPG, DTVENC from DEVTITULOS"),
              QStringList{"1|501|Devolução da parcela nº 1|100.00|BOL|2026-03-10"});
    // The new discount is added to the one already on the payable, 45,00 + 100,00, and does not
    // replace it.
    EXPECT_EQ(gravado("select DESCONTO from CONTASAPAGAR where SEQUENCIA = 501"), QStringList{"145.00"});
    EXPECT_EQ(gravado("select TIPOCRED from CABDEVCOMPRAS"), QStringList{"D"});
}

// "Valor a descontar" proposes what is left of "Total a Descontar" after the entries of the list,
// up to what the chosen payable owes; another instalment chosen proposes again, and a value the
// clerk typed stays.
TEST_F(DetalhesCabDevComprasTest, TheValueProposedIsWhatIsLeftToDiscountUpToWhatThePayableOwes)
{
    // Instalment 2 is made to owe less than the 102,00 to be discounted, so that the payable and
    // not the return sets the limit when it is chosen.
    tdb.exec("update CONTASAPAGAR set VLTIT = 15 where SEQUENCIA = 502");
    abreDevolucao([&](TFrm_DetalhesCabDevCompras& f) {
        digitaCompra(f);
        excluiLinha(f, "VERDE");
        excluiLinha(f, "PRETO");
        EXPECT_EQ(f.LblTotalNota->text(), "102,00");
        QTest::keyClick(f.Ckbox, Qt::Key_Space);
        script.clearMessages();
        script.onForm<TFrm_ConsultaDevTitulos>([&](TFrm_ConsultaDevTitulos& l) {
            script.onForm<TFrm_DetalhesDevTitulos>([&](TFrm_DetalhesDevTitulos& d) {
                EXPECT_EQ(d.Edt_Valor->Value(), 0.0);
                digitaESai(d.Edt_Parcela, QStringLiteral("1"));
                EXPECT_EQ(d.LblAPagar->text(), "255,00");
                // The proposal is the smaller of what is left to discount and what the payable
                // owes: here 102,00 against 255,00, and for instalment 2 below 102,00 against
                // 15,00.
                EXPECT_EQ(d.Edt_Valor->text(), "102,00");
                // Instalment 2 owes 15,00 only.
                digitaESai(d.Edt_Parcela, QStringLiteral("2"));
                EXPECT_EQ(d.Edt_Valor->text(), "15,00");
                digitaESai(d.Edt_Parcela, QStringLiteral("1"));
                digitaESai(d.Edt_Valor, QStringLiteral("80"));
                d.TFrame21->Btn_Salvar->click();
                EXPECT_FALSE(d.isVisible());
            });
            l.TFrameBase1->TbIncluir->click();
            script.onForm<TFrm_DetalhesDevTitulos>([&](TFrm_DetalhesDevTitulos& d) {
                digitaESai(d.Edt_Parcela, QStringLiteral("2"));
                // After the 80,00 entered above, 102,00 − 80,00 = 22,00 is left, but the payable
                // owes 15,00 and sets the limit. Raised to 200,00 it no longer does, and the same
                // instalment typed again proposes 22,00. That also shows the payable is read anew
                // at each exit from the box.
                EXPECT_EQ(d.Edt_Valor->text(), "15,00");
                tdb.exec("update CONTASAPAGAR set VLTIT = 200 where SEQUENCIA = 502");
                digitaESai(d.Edt_Parcela, QStringLiteral("2"));
                EXPECT_EQ(d.Edt_Valor->text(), "22,00");
                // Typed by the clerk: kept when the instalment is looked up again.
                digitaESai(d.Edt_Valor, QStringLiteral("5"));
                digitaESai(d.Edt_Parcela, QStringLiteral("2"));
                EXPECT_EQ(d.Edt_Valor->text(), "5,00");
                d.TFrame21->_SairGrp->click();
            });
            l.TFrameBase1->TbIncluir->click();
            l.TFrameBase1->TbFechar->click();
        });
        f.BtnTitulos->click();
        EXPECT_EQ(script.pendingForms(), 0);
        // No question or warning came up along the way: a value proposed by the dialog must not be
        // one that the dialog itself refuses.
        EXPECT_EQ(script.texts(), QStringList{});
        script.answer(ui::Button::Yes);
        f.TFrameBotoesDeBaixo1->Btn_Sair->click();
    });
}

TEST_F(DetalhesCabDevComprasTest, TheLineDialogKeepsTheStoredDecimalsAndRefusesMoreThanWasBought)
{
    abreDevolucao([&](TFrm_DetalhesCabDevCompras& f) {
        digitaCompra(f);
        // Saved unchanged: 2,5 units and a price of 12,3456 stay as they are.
        for (const char* cor : {"PRETO", "VERDE"})
            alteraLinha(f, cor, [](TFrm_DetalhesDevMerc& d) {
                EXPECT_EQ(d.windowTitle(), "Alteração de produtos");
                EXPECT_FALSE(d.Edt_Produto->isEnabled());
                EXPECT_EQ(d.LblProduto->text(), "PARAFUSO");
                // The dialog is saved without touching a box, so the values travel from line to
                // boxes and back. Rounding to whole units or to two decimals on the way would turn
                // 2,5 and 12,3456 into other numbers, and the lines compared below would differ.
                QTest::keyClick(d.Edt_QTDE, Qt::Key_PageDown);
            });
        EXPECT_EQ(linhas(f).mid(2), QStringList({"VERDE|5|12,3456|0,00|61,73", "PRETO|2,5|2,0000|0,00|5,00"}));
        alteraLinha(f, "AZUL", [&](TFrm_DetalhesDevMerc& d) {
            EXPECT_EQ(d.Edt_QTDE->text(), "4");
            EXPECT_EQ(d.Edt_PrecoUnit->text(), "20,0000");
            EXPECT_EQ(d.Edt_Ipi->text(), "3,0000");
            digitaESai(d.Edt_QTDE, QString());
            d.TFrame21->Btn_Salvar->click();
            EXPECT_EQ(script.lastText(), "A quantidade não pode ser deixada em branco.");
            EXPECT_TRUE(d.Edt_QTDE->hasFocus());
            // Four blue were bought, so 5 is the first whole quantity beyond the bound. The
            // refusal keeps the dialog open, which lets the same drive go on and correct the
            // value.
            digitaESai(d.Edt_QTDE, QStringLiteral("5"));
            d.TFrame21->Btn_Salvar->click();
            EXPECT_EQ(script.lastText(), "A quantidade devolvida não pode ser maior do que a quantidade comprada.");
            EXPECT_TRUE(d.isVisible());
            // A point typed becomes a comma; the exit shows the thousands point.
            digitaESai(d.Edt_QTDE, QStringLiteral("1.5"));
            EXPECT_EQ(d.Edt_QTDE->text(), "1,5");
            digitaESai(d.Edt_PrecoUnit, QStringLiteral("1234,56"));
            EXPECT_EQ(d.Edt_PrecoUnit->text(), "1.234,5600");
            d.TFrame21->Btn_Salvar->click();
        });
        // The line is worked out again from what was typed: 1,5 × (1.234,56 + 3,00) = 1.856,34.
        // With 10,00, 61,73 and 5,00 from the other lines the total becomes 1.933,07.
        EXPECT_EQ(linhas(f).value(0), "AZUL|1,5|1.234,5600|3,00|1.856,34");
        EXPECT_EQ(f.LblTotalNota->text(), "1.933,07");
        salvaDev(f);
    });
    EXPECT_EQ(gravado("select CDMRC, COR, QUANTIDADE, PRUNIT from DEVMERC order by CDMRC, COR"),
              QStringList({"P1|AZUL|1.5|1234.5600", "P1|PRETO|2.5|2.0000", "P1|VERDE|5|12.3456", "P2||2|5.0000"}));
}

TEST_F(DetalhesCabDevComprasTest, LeavingAStoredReturnWritesNothingAndOneWithoutLinesIsDeletedWithItsDiscounts)
{
    devolucao102();
    const int n = ultimaDevolucao();
    // Taken before the stored return is opened, as the reference for leaving it without a save.
    // The header is kept apart with all its columns, so that a stamp or flag written on the way
    // out would show as well.
    const QStringList gravada = estadoDev();
    const QStringList cabecalho = gravado("select * from CABDEVCOMPRAS");
    abreGravada([&](TFrm_DetalhesCabDevCompras& f) {
        alteraLinha(f, "AZUL", [](TFrm_DetalhesDevMerc& d) {
            digitaESai(d.Edt_QTDE, QStringLiteral("1"));
            d.TFrame21->Btn_Salvar->click();
        });
        // Ticking the box with no discount entered decides which exit question comes: the one on
        // missing titles. The altered line and the ticked box live in the editor alone, and both
        // are dropped by the `Yes`.
        QTest::keyClick(f.Ckbox, Qt::Key_Space);
        script.answer(ui::Button::Yes);
        QTest::keyClick(f.Dbg_Grid, Qt::Key_Escape);
        EXPECT_EQ(script.lastText(), "A devolução está sem títulos. Deseja sair assim mesmo.");
    });
    EXPECT_EQ(estadoDev(), gravada);
    EXPECT_EQ(gravado("select * from CABDEVCOMPRAS"), cabecalho);

    // Altered, then saved: the stamps, the difference only; a stored rate with decimals comes back
    // as the clerk types it and is saved as it was (its stored "17.50" went back as 0).
    tdb.exec(QStringLiteral("update CABDEVCOMPRAS set ICMS = 17.5"));
    abreGravada([&](TFrm_DetalhesCabDevCompras& f) {
        EXPECT_EQ(f.windowTitle(), "Alteração de Devolução de Compras");
        EXPECT_EQ(f.Edt_Icms->text(), "17,50");
        EXPECT_FALSE(f.Edt_Compra->isEnabled());
        EXPECT_FALSE(f.Dtp_Data->isEnabled());
        EXPECT_EQ(f.Edt_NfDev->text(), "77");
        alteraLinha(f, "AZUL", [](TFrm_DetalhesDevMerc& d) {
            digitaESai(d.Edt_QTDE, QStringLiteral("3"));
            d.TFrame21->Btn_Salvar->click();
        });
        // Three blue at 23,00 are 69,00, plus 10,00 of P2.
        EXPECT_EQ(f.LblTotalNota->text(), "79,00");
        salvaDev(f);
    });
    EXPECT_EQ(gravado("select TOTBOLETO, USUARIOALT, DATAALT is not null, ICMS from CABDEVCOMPRAS"),
              QStringList{"79.00|ANA|True|17.50"});
    // One unit fewer is returned than was stored, so one comes back: stock 16 to 17, DEVFOR 4 to
    // 3. Posting the new quantity whole on top of the old would have given 13 and 7.
    EXPECT_EQ(gravado("select SDATEST, DEVFOR from MERLOJ where CDMRC = 'P1' and COR = 'AZUL' and LOJA = '001'"),
              QStringList{"17|3"});

    // A stored return without lines: leaving deletes it, its discounts given back.
    tdb.exec(QStringLiteral("delete from DEVMERC; delete from LANCAMOVIM;"
                            "update MERLOJ set SDATEST = 20, DEVFOR = 0 where CDMRC = 'P1' and COR = 'AZUL' and LOJA = '001';"
                            "update MERLOJ set SDATEST = 8, DEVFOR = 0 where CDMRC = 'P2';"
                            "update CABDEVCOMPRAS set TIPOCRED = 'D';"
                            "insert into DEVTITULOS (NBOLETO, SEQCONTASPAGAR, CDLOJA, NPARCELA, VALORADESCONTAR)"
                            " values (%1, 502, '001', 2, 30);"
                            "update CONTASAPAGAR set DESCONTO = 30 where SEQUENCIA = 502")
                 .arg(n));
    abreGravada([&](TFrm_DetalhesCabDevCompras& f) {
        // The box follows the TIPOCRED "D" set above. The 30,00 was put both in DEVTITULOS and on
        // payable 502, as a real save leaves them, so the deletion has something to give back and
        // the payable must end at 0.00.
        EXPECT_TRUE(f.Ckbox->isChecked());
        script.answer(ui::Button::Yes);
        f.TFrameBotoesDeBaixo1->Btn_Sair->click();
        EXPECT_EQ(script.lastText(), "A devolução está sem produtos. Se sair este boleto será excluido. Confirma ? ");
    });
    EXPECT_EQ(gravado("select count(*) from CABDEVCOMPRAS"), QStringList{"0"});
    EXPECT_EQ(gravado("select DESCONTO from CONTASAPAGAR where SEQUENCIA = 502"), QStringList{"0.00"});
}

// While "Confirma a gravação ?" waits, the cashier at another workstation pays the instalment the
// return discounts: a new return would book 100,00 of discount on a payable paid in full, a stored
// one whose box is cleared would take its discount off a settled payable. Either is refused at the
// write, the supplier's payables as they were (the payment committed, or still under way and
// holding the row); with the payment given back the same save goes through.
TEST_F(DetalhesCabDevComprasTest, AnInstalmentPaidElsewhereWhileTheQuestionWaitsStopsTheDiscount)
{
    const QString bloqueio = QStringLiteral("Este registro está sendo alterado em outra estação.\rAguarde um instante e grave de novo.");
    const QString descontos = QStringLiteral("select SEQUENCIA, DESCONTO, SITUACAO from CONTASAPAGAR order by SEQUENCIA");
    // A new return of 102,00 discounting 100,00 of instalment 1; the stored one, its box cleared.
    // `textos`: what the save said.
    QStringList textos;
    // `enquantoPergunta` is run by the script while the confirmation waits, after the editor has
    // read the payable and before the save writes; an empty one means nothing happens meanwhile.
    // The texts are copied before the editor is left, since leaving adds a question of its own.
    auto nova = [&](std::function<void()> enquantoPergunta) {
        abreDevolucao([&](TFrm_DetalhesCabDevCompras& f) {
            digitaCompra(f);
            excluiLinha(f, "VERDE");
            excluiLinha(f, "PRETO");
            digitaESai(f.Edt_NfDev, QStringLiteral("77"));
            QTest::keyClick(f.Ckbox, Qt::Key_Space);
            incluiTitulo(f, "1", "100");
            script.clearMessages();
            script.answer(ui::Button::Yes, std::move(enquantoPergunta));
            script.answer(ui::Button::Yes);
            f.TFrameBotoesDeBaixo1->Btn_Salvar->click();
            textos = script.texts();
            // Both questions must have been asked. An answer left over would also be taken by the
            // question on leaving and hide a save that stopped too early.
            EXPECT_EQ(script.pendingAnswers(), 0);
            // Left without saving: its question takes the first button.
            if (f.isVisible())
                f.TFrameBotoesDeBaixo1->Btn_Sair->click();
        });
    };
    auto semDesconto = [&](std::function<void()> enquantoPergunta) {
        abreGravada([&](TFrm_DetalhesCabDevCompras& f) {
            ASSERT_TRUE(f.Ckbox->isChecked());
            QTest::keyClick(f.Ckbox, Qt::Key_Space);
            script.clearMessages();
            // One answer is enough here: with the box cleared there are no discounts to compare,
            // so the question on differing totals is not asked.
            script.answer(ui::Button::Yes, std::move(enquantoPergunta));
            f.TFrameBotoesDeBaixo1->Btn_Salvar->click();
            textos = script.texts();
            EXPECT_EQ(script.pendingAnswers(), 0);
            if (f.isVisible())
                f.TFrameBotoesDeBaixo1->Btn_Sair->click();
        });
    };
    const QStringList perguntasNova{"Confirma a gravação ?",
                                    "O total dos produtos não está igual ao total dos títulos. Deseja gravar assim mesmo ?"};
    for (const bool gravada : {false, true}) {
        for (const bool confirmada : {true, false}) {
            SCOPED_TRACE(std::string(gravada ? "devolução gravada" : "devolução nova") + (confirmada ? ", pago" : ", pagando"));
            // Every round starts from the same state: no returns, full stock, and payable 501 open
            // with 45,00 of discount. The round before left it paid.
            tdb.exec("delete from DEVMERC; delete from DEVTITULOS; delete from CABDEVCOMPRAS; delete from LANCAMOVIM;"
                     "delete from MOVCCORRENTE; update MERLOJ set DEVFOR = 0;"
                     "update MERLOJ set SDATEST = 20 where CDMRC = 'P1' and COR = 'AZUL' and LOJA = '001';"
                     "update MERLOJ set SDATEST = 8 where CDMRC = 'P2';"
                     "update CONTASAPAGAR set SITUACAO = 'A', DTPAG = null, DESCONTO = 45 where SEQUENCIA = 501");
            if (gravada) {
                nova({});
                ASSERT_EQ(gravado("select DESCONTO from CONTASAPAGAR where SEQUENCIA = 501"), QStringList{"145.00"});
            }
            // Taken before the payment, so the comparison after the refused save looks at what the
            // return would have changed. The payment itself is checked apart, through SITUACAO.
            const QStringList antes = estadoDev();
            auto outra = tdb.connectAgain();
            Transaction& t2 = outra->defaultTransaction();
            // Pays payable 501 in full on the second connection. When `confirmada` is false the
            // transaction is left open on purpose: the payable's row stays held, and the save
            // meets the lock instead of a paid payable, which is why the expected refusal differs.
            auto paga = [&] {
                BaixaPagar b;
                b.data = QDate::currentDate();
                b.pago = ValorAPagarDoTitulo(t2, 501);
                b.conta = 7;
                b.historico = QStringLiteral("PAGAMENTO");
                LiquidaTituloPagar(t2, 501, b, {QStringLiteral("001"), QStringLiteral("CAIXA"), QDateTime::currentDateTime()});
                if (confirmada)
                    t2.commit();
            };
            const QString recusa = confirmada ? kParcelaLiquidadaDevCompra : bloqueio;
            if (gravada) {
                semDesconto(paga);
                EXPECT_EQ(textos, (QStringList{"Confirma a gravação ?", recusa}));
            } else {
                nova(paga);
                EXPECT_EQ(textos, perguntasNova + QStringList{recusa});
            }
            // The open payment is committed after the save has been refused, so both variants end
            // with a paid payable and share the checks below. The discount must be what it was:
            // 145.00 for the stored return, 45.00 for the new one.
            if (!confirmada)
                t2.commit();
            EXPECT_EQ(estadoDev(), antes);
            EXPECT_EQ(gravado("select SITUACAO from CONTASAPAGAR where SEQUENCIA = 501"), QStringList{"P"});
            EXPECT_EQ(gravado(descontos).value(0), gravada ? "501|145.00|P" : "501|45.00|P");
        }
    }
    // Paid no more: the new return saves and books its discount.
    tdb.exec("delete from DEVMERC; delete from DEVTITULOS; delete from CABDEVCOMPRAS; delete from LANCAMOVIM;"
             "update CONTASAPAGAR set SITUACAO = 'A', DTPAG = null, DESCONTO = 45 where SEQUENCIA = 501");
    nova({});
    EXPECT_EQ(textos, perguntasNova);
    EXPECT_EQ(gravado("select DESCONTO from CONTASAPAGAR where SEQUENCIA = 501"), QStringList{"145.00"});
}

// Payable 502 of 50,00: this workstation's return read it whole before "Confirma a gravação ?";
// while the question waits, a return at another workstation discounts 30,00 of it and commits.
// The window's own bound saw 50,00; the save reads the payable under its lock and refuses a
// discount beyond what it owes there (plus what this return had on it), keeping nothing of the
// save; up to what it owes, the save goes through. The payable's discount never passes its value.
TEST_F(DetalhesCabDevComprasTest, TwoReturnsAtTwoWorkstationsNeverDiscountAPayableBeyondItsValue)
{
    // The payable is worth 50,00 and the other return takes 30,00, so a new return may take up to
    // 20,00: 23,50 is refused and leaves 30.00, while 20,00 brings it to 50.00. The altered return
    // already has 10,00 there, which counts as its own: 50 − 40 + 10 is again 20,00. Refused, it
    // keeps its 10,00 and the payable stays at 40.00; accepted, 30 + 20 makes 50.00.
    const struct {
        const char* nome;
        bool gravada;          // this return stored first with 10,00 on the payable, then raised
        const char* valor;
        bool recusada;
        const char* desconto;  // the payable's discount afterwards
    } casos[] = {
        {"nova acima do que resta", false, "23,50", true, "30.00"},
        {"nova até o que resta", false, "20,00", false, "50.00"},
        {"alterada acima do que resta", true, "23,50", true, "40.00"},
        {"alterada até o que resta", true, "20,00", false, "50.00"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        tdb.exec("delete from DEVMERC; delete from DEVTITULOS; delete from CABDEVCOMPRAS; delete from LANCAMOVIM;"
                 "update MERLOJ set DEVFOR = 0;"
                 "update MERLOJ set SDATEST = 20 where CDMRC = 'P1' and COR = 'AZUL' and LOJA = '001';"
                 "update MERLOJ set SDATEST = 8 where CDMRC = 'P2';"
                 "update CONTASAPAGAR set VLTIT = 50, DESCONTO = 0 where SEQUENCIA = 502");
        if (c.gravada) {
            devolucao102([&](TFrm_DetalhesCabDevCompras& f) {
                QTest::keyClick(f.Ckbox, Qt::Key_Space);
                incluiTitulo(f, "2", "10");
                // Discounts of 10,00 against products of 102,00 differ, so this save asks the
                // question on the totals as well and needs one more `Yes`.
                script.answer(ui::Button::Yes);
            });
            ASSERT_EQ(gravado("select DESCONTO from CONTASAPAGAR where SEQUENCIA = 502"), QStringList{"10.00"});
        }
        // The other return always adds one header. This one adds another only when it is new and
        // accepted, so the count grows by two in that case and by one in the rest.
        const int antes = gravado("select count(*) from CABDEVCOMPRAS").value(0).toInt();
        auto outra = tdb.connectAgain();
        Transaction& t2 = outra->defaultTransaction();
        // The other workstation's return: one green P1, 30,00 off the same payable.
        auto devolveNaOutra = [&] {
            DevolucaoCompra d;
            d.loja = QStringLiteral("001");
            d.poe(QStringLiteral("NF"), QStringLiteral("900"));
            d.poe(QStringLiteral("NF1"), QStringLiteral("88"));
            d.poe(QStringLiteral("DTDEVOL"), QDate(2026, 3, 1));
            d.poe(QStringLiteral("CDFRN"), 10);
            d.poe(QStringLiteral("TIPOCRED"), QStringLiteral("D"));
            LinhaDevCompra l;
            l.produto = QStringLiteral("P1");
            // Green is the line this return does not take, so the two returns do not compete for
            // the same units. The payable alone can then be the reason for a refusal.
            l.cor = QStringLiteral("VERDE");
            l.quantidade = 1;
            l.prunit = 12.3456;
            TituloDevCompra e;
            e.parcela = 2;
            e.sequencia = 502;
            // Held in cents: 3000 is the 30,00 that shows up on the payable, unlike `prunit` just
            // above, which is in whole currency with decimals.
            e.valor = 3000;
            GravaDevolucaoCompra(t2, d, {l}, {e}, {}, {}, QStringLiteral("BETO"), QDateTime::currentDateTime());
            // The commit comes before the waiting question is answered, so the save finds a
            // changed payable and not a locked row.
            t2.commit();
        };
        QStringList textos;
        auto salvaDuranteAOutra = [&](TFrm_DetalhesCabDevCompras& f) {
            script.clearMessages();
            script.answer(ui::Button::Yes, devolveNaOutra);
            script.answer(ui::Button::Yes);
            f.TFrameBotoesDeBaixo1->Btn_Salvar->click();
            textos = script.texts();
            if (f.isVisible())
                f.TFrameBotoesDeBaixo1->Btn_Sair->click();
        };
        if (c.gravada) {
            abreGravada([&](TFrm_DetalhesCabDevCompras& f) {
                script.onForm<TFrm_ConsultaDevTitulos>([&](TFrm_ConsultaDevTitulos& l) {
                    script.onForm<TFrm_DetalhesDevTitulos>([&](TFrm_DetalhesDevTitulos& d) {
                        // Shows 50,00 less the 10,00 this return stored itself. The entry is
                        // altered through "Alterar", so its instalment is already set and the
                        // value alone is typed.
                        EXPECT_EQ(d.LblAPagar->text(), "40,00");
                        digitaESai(d.Edt_Valor, QString::fromUtf8(c.valor));
                        d.TFrame21->Btn_Salvar->click();
                        EXPECT_FALSE(d.isVisible());
                    });
                    l.TFrameBase1->TbAlterar->click();
                    l.TFrameBase1->TbFechar->click();
                });
                f.BtnTitulos->click();
                salvaDuranteAOutra(f);
            });
        } else {
            abreDevolucao([&](TFrm_DetalhesCabDevCompras& f) {
                digitaCompra(f);
                excluiLinha(f, "VERDE");
                excluiLinha(f, "PRETO");
                digitaESai(f.Edt_NfDev, QStringLiteral("77"));
                QTest::keyClick(f.Ckbox, Qt::Key_Space);
                incluiTitulo(f, "2", c.valor);
                salvaDuranteAOutra(f);
            });
        }
        EXPECT_EQ(textos.value(0), "Confirma a gravação ?");
        if (c.recusada)
            EXPECT_EQ(textos.value(textos.size() - 1), kDescontoAcimaDoSaldoDevCompra);
        else
            EXPECT_FALSE(textos.contains(kDescontoAcimaDoSaldoDevCompra));
        EXPECT_EQ(gravado("select DESCONTO from CONTASAPAGAR where SEQUENCIA = 502"), QStringList{QString::fromLatin1(c.desconto)});
        // Refused, nothing of this save stays: the other return alone was added.
        EXPECT_EQ(gravado("select count(*) from CABDEVCOMPRAS"),
                  QStringList{QString::number(antes + (c.recusada || c.gravada ? 1 : 2))});
        // The entries of all returns on the payable must add up to its discount in all four cases,
        // for example 10 + 30 = 40 after the refused alteration. A refused save that kept its
        // entry, or an alteration added on top of the old entry, would break this.
        EXPECT_EQ(gravado("select sum(VALORADESCONTAR) from DEVTITULOS where SEQCONTASPAGAR = 502"),
                  QStringList{QString::fromLatin1(c.desconto)});
    }
}

TEST_F(DetalhesCabDevComprasTest, ASaveThatFailsInTheDatabaseLeavesNothingAndSucceedsWhenRepeated)
{
    const QStringList antes = estadoDev();
    auto outra = tdb.connectAgain();
    Query trava(*outra);
    // The update changes no value; it is there to hold the row of P2 in an open transaction on
    // another connection. The save can then get as far as that row and fails in the database, not
    // at one of the editor's checks.
    trava.setSql(QStringLiteral("update MERLOJ set SDATEST = SDATEST where CDMRC = 'P2' and LOJA = '001'"));
    trava.execSql();
    abreDevolucao([&](TFrm_DetalhesCabDevCompras& f) {
        digitaCompra(f);
        excluiLinha(f, "VERDE");
        excluiLinha(f, "PRETO");
        salvaDev(f);
        EXPECT_TRUE(f.isVisible());
        // The number must not stay on the screen after the failure: an editor that took the return
        // for a stored one would repeat the save as an alteration of a return that does not exist.
        EXPECT_EQ(f.LblBoleto->text(), "") << "a new return stays new";
        EXPECT_EQ(f.Modelo->rowCount(), 2);
        EXPECT_EQ(estadoDev(), antes);
        // Frees the row. The same editor, with its two lines as they were, must now save without
        // anything being typed again.
        outra->defaultTransaction().rollback();
        salvaDev(f);
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(gravado("select count(*) from DEVMERC"), QStringList{"2"});
    EXPECT_EQ(gravado("select SDATEST, DEVFOR from MERLOJ where CDMRC = 'P2'"), QStringList{"6|2"});
}

// A purchase is returned once: a later return loads and takes only what is left of each line, its
// dialog refuses more, and a return saved at another workstation meanwhile stops the save at the
// posting with nothing kept.
TEST_F(DetalhesCabDevComprasTest, ALaterReturnOfThePurchaseTakesOnlyWhatIsLeftOfEachLine)
{
    // Blue alone, with the quantity typed in the line dialog.
    auto soAzul = [&](TFrm_DetalhesCabDevCompras& f, const char* quantidade) {
        // The empty colour is the line of P2. With the other lines gone, blue's quantity is all
        // that the first return takes from the purchase.
        for (const char* cor : {"", "VERDE", "PRETO"})
            excluiLinha(f, cor);
        alteraLinha(f, "AZUL", [&](TFrm_DetalhesDevMerc& d) {
            digitaESai(d.Edt_QTDE, QString::fromLatin1(quantidade));
            d.TFrame21->Btn_Salvar->click();
            // A refused quantity leaves the dialog open. It is left here without a change, so the
            // drive ends and the line keeps the quantity it had.
            if (d.isVisible())
                d.TFrame21->_SairGrp->click();
        });
    };
    auto colunas = [](TFrm_DetalhesCabDevCompras& f) {
        QStringList r;
        for (const QString& l : linhas(f))
            r << l.section(QLatin1Char('|'), 0, 1);
        return r;
    };
    // Four blue were bought. After 1 the later return loads 3 and takes them; after 3 it loads 1,
    // refuses 2 and saves the 1 it loaded; after 4 blue is not loaded at all, and the null
    // pointers stand for a line that is not there to be typed in or stored.
    const struct {
        const char* primeira;    // blue returned first
        QStringList carregadas;  // what the later return loads
        const char* digitada;    // the blue quantity typed in the later return
        const char* aviso;       // the dialog's refusal, or none
        const char* azul;        // blue's quantity in the later return as saved
    } casos[] = {
        {"1", {"AZUL|3", "|2", "VERDE|5", "PRETO|2,5"}, "3", "", "3"},
        {"3", {"AZUL|1", "|2", "VERDE|5", "PRETO|2,5"}, "2",
         "A quantidade devolvida não pode ser maior do que a quantidade comprada.", "1"},
        {"4", {"|2", "VERDE|5", "PRETO|2,5"}, nullptr, "", nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.primeira);
        tdb.exec("delete from LANCAMOVIM; delete from DEVMERC; delete from CABDEVCOMPRAS;"
                 "update MERLOJ set SDATEST = 20, DEVFOR = 0 where CDMRC = 'P1' and COR = 'AZUL' and LOJA = '001'");
        abreDevolucao([&](TFrm_DetalhesCabDevCompras& f) {
            digitaCompra(f);
            soAzul(f, c.primeira);
            salvaDev(f);
            EXPECT_FALSE(f.isVisible());
        });
        abreDevolucao([&](TFrm_DetalhesCabDevCompras& f) {
            digitaCompra(f);
            EXPECT_EQ(colunas(f), c.carregadas);
            if (c.digitada) {
                // Cleared so that an empty last text means the dialog accepted the quantity
                // without a word, as the first case expects.
                script.clearMessages();
                alteraLinha(f, "AZUL", [&](TFrm_DetalhesDevMerc& d) {
                    digitaESai(d.Edt_QTDE, QString::fromLatin1(c.digitada));
                    d.TFrame21->Btn_Salvar->click();
                    EXPECT_EQ(script.lastText(), QString::fromUtf8(c.aviso));
                    if (d.isVisible())
                        d.TFrame21->_SairGrp->click();
                });
            }
            salvaDev(f);
            EXPECT_FALSE(f.isVisible());
        });
        const int n = ultimaDevolucao();
        EXPECT_EQ(gravado(QStringLiteral("select QUANTIDADE from DEVMERC where NBOLETO = %1 and COR = 'AZUL'").arg(n)),
                  c.azul ? QStringList{QString::fromLatin1(c.azul)} : QStringList{});
        // Blue left the store once, whole: four units, one ledger row per return that took it.
        EXPECT_EQ(gravado("select SDATEST, DEVFOR from MERLOJ where CDMRC = 'P1' and COR = 'AZUL' and LOJA = '001'"),
                  QStringList{"16|4"});
        // The purchase is used up in each case: 1 + 3, 3 + 1 or 4 alone, which is why the stock
        // above ends at 16 whatever the split. The number of ledger rows tells the splits apart.
        EXPECT_EQ(gravado("select count(*) from LANCAMOVIM where COR = 'AZUL'"), QStringList{c.azul ? "2" : "1"});
    }

    // Another workstation returns two blue while this one holds all four with their discount.
    tdb.exec("delete from LANCAMOVIM; delete from DEVMERC; delete from CABDEVCOMPRAS;"
             "update MERLOJ set SDATEST = 20, DEVFOR = 0 where CDMRC = 'P1' and COR = 'AZUL' and LOJA = '001'");
    abreDevolucao([&](TFrm_DetalhesCabDevCompras& f) {
        digitaCompra(f);
        soAzul(f, "4");
        QTest::keyClick(f.Ckbox, Qt::Key_Space);
        // Four blue at 23,00 make 92,00, so the discount equals the total and the question on
        // differing totals does not come up.
        incluiTitulo(f, "1", "92,00");
        auto outra = tdb.connectAgain();
        Transaction tr(*outra);
        DevolucaoCompra d;
        d.loja = QStringLiteral("001");
        d.poe(QStringLiteral("NF"), QStringLiteral("900"));
        d.poe(QStringLiteral("DTDEVOL"), QDate(2026, 3, 1));
        d.poe(QStringLiteral("CDFRN"), 10);
        // Two of the four units are taken after this editor loaded all four, and committed. The
        // line on the screen is out of date from here on, which the dialog's own check can no
        // longer catch.
        GravaDevolucaoCompra(tr, d, {{QStringLiteral("P1"), QStringLiteral("AZUL"), {}, 2, 20, 3}}, {}, {}, {},
                             QStringLiteral("BETO"), QDateTime::currentDateTime());
        tr.commit();
        // Taken after the other return's commit, so that return is part of the reference and a
        // difference can only come from the refused save.
        const QStringList antes = estadoDev();
        salvaDev(f);
        EXPECT_TRUE(f.isVisible());
        // Four bought less the two just returned elsewhere leaves 2,00, while the editor still
        // asks for four. The payable stays at 45.00 and not at 137.00, so the discount falls
        // together with the exit.
        EXPECT_EQ(script.lastText(), "A quantidade devolvida do produto P1 (embalagem AZUL) é maior do que a que resta a devolver: 2,00.");
        EXPECT_EQ(estadoDev(), antes) << "neither the exit nor the payable's discount is kept";
        EXPECT_EQ(gravado("select DESCONTO from CONTASAPAGAR where SEQUENCIA = 501"), QStringList{"45.00"});
        script.answer(ui::Button::Yes);
        f.TFrameBotoesDeBaixo1->Btn_Sair->click();
    });
}

} // namespace
