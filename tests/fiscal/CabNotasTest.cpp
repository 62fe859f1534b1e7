// The sale's paper-note editor with real widgets on a real database, walked as a clerk does: the
// sale typed and refused or accepted, what it brings (items, instalments, client, freight,
// weights, discount, tax), the save numbered from the counter, the checks and their messages,
// the status display and the cancellation, the item and instalment dialogs, the item delete and
// the spreading of the instalments.
#include "tests/fiscal/AmbienteNotas.h"
#include "tests/support/ReleTeste.h"

#include "core/UntAjuda.h"

#include <QTextEdit>

namespace {

// Each test opens the editor through naNota, mostly by typing a sale whose rows then fill the
// note, and reads the stored rows after the lambda ends. Sale 100 is the main example: 40 x 20,00
// plus 50 x 4,00 less a discount of 100,00 gives 900,00, the figure behind the base, the tax and
// the totals. The fixture adds nothing of its own, but as a named type it can be wrapped by the
// relay and run against the server as well.
class CabNotasTest : public AmbienteNotas {};

// A workstation whose wire loses the answer of the note's commit (the tests' server through the
// tests' relay): told that it may have been done; the same Salvar after the return finds the note
// by its own stamp, and no second note takes the sale or the counter's next number.
using ServidorCabNotas = PeloRele<CabNotasTest>;

TEST_F(ServidorCabNotas, ADoubtfulInclusionSavedAgainIsPostedOnce)
{
    // Declared outside the lambda because the results are judged after the editor is gone.
    QStringList naQueda, depois;
    bool fechou = false;
    naNota(FamiliaNota::Venda, 0, [&](TFrm_CabNotas& f) {
        digitaESai(f.Edt_Boleto, QStringLiteral("100"));
        digitaESai(f.Edt_CfOp, QStringLiteral("5102"));
        // Runs the save given in the lambda while the answer is lost, and returns the messages the
        // clerk saw then.
        naQueda = SalvaPerdendoAResposta(*dm, rele_, script, [&] { salva(f); });
        // A failed ASSERT returns from this lambda only; the expectations after naNota still run.
        ASSERT_TRUE(f.isVisible()) << "the editor keeps what was typed";
        // Nothing is typed again: the second save must recognise its own earlier commit from what
        // the editor still holds.
        salva(f);
        depois = script.texts();
        fechou = !f.isVisible();
        // If the second save left the editor open, Sair closes it here, and the failure is
        // reported by the check on fechou below.
        if (!fechou) {
            script.answer(ui::Button::Yes);
            f.TFrameBotoesDeBaixo1->Btn_Sair->click();
        }
    });
    // The filter looks just at the messages about the connection and requires exactly one; the
    // full list is printed if that fails.
    EXPECT_EQ(naQueda.filter(QStringLiteral("A conexão")), QStringList{MensagemGravacaoTalvezFeita()}) << naQueda.join('|').toStdString();
    EXPECT_EQ(depois, QStringList{"A gravação anterior foi feita: nada foi gravado de novo."});
    EXPECT_TRUE(fechou);
    EXPECT_EQ(gravado("select NF, USUARIOALT from CABNOTAFISCAL where NBOLETO = 100"), QStringList{"42|ANA"});
    // The counter went from 41 to 42 once. A repeated inclusion would show here as 43, as a second
    // row in the query above, or as six items instead of three in the one below.
    EXPECT_EQ(gravado("select NUMERONOTAFISCAL from PARAMETROS"), QStringList{"42"});
    EXPECT_EQ(gravado("select count(*) from MERCNOTAFISCAL where NF = 42"), QStringList{"3"});
}

TEST_F(CabNotasTest, AChosenSaleFillsTheNoteAndTheSaveTakesTheCountersNextNumber)
{
    naNota(FamiliaNota::Venda, 0, [&](TFrm_CabNotas& f) {
        EXPECT_EQ(f.LblNota->text(), "42");
        EXPECT_EQ(f.LBlSerie->text(), "2");
        EXPECT_EQ(f.Edt_Modelo->text(), "1");
        // The pages stay closed until a sale is accepted, so there is no item or tax to edit
        // without one.
        EXPECT_FALSE(f.PageControl1->isEnabled());
        EXPECT_EQ(f.Lblfinanceiro->text(), "O financeiro está configurado para ser gerado após a impressão da nota fiscal.");
        // Three sales that cannot be used: two are reported as not found, and 102 is named
        // together with the note that holds it. Each refusal empties the field.
        const struct {
            const char* venda;
            const char* mensagem;
        } recusas[] = {{"200", "Código não encontrado."},
                       {"102", "Esta venda já foi usada na nota fiscal numero 30."},
                       {"555", "Código não encontrado."}};
        for (const auto& r : recusas) {
            SCOPED_TRACE(r.venda);
            script.clearMessages();
            // The sale is looked up when the focus leaves the field, so typing alone would raise
            // no message.
            digitaESai(f.Edt_Boleto, QString::fromLatin1(r.venda));
            EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(r.mensagem)});
            EXPECT_TRUE(f.Edt_Boleto->text().isEmpty());
        }
        // A sale whose note was cancelled is offered again.
        script.clearMessages();
        digitaESai(f.Edt_Boleto, QStringLiteral("103"));
        EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join('|').toStdString();
        EXPECT_EQ(coluna(*f.ClientDataSetProd, "Cdmrc"), QStringList{"P5"});

        // The sale is entered twice on top of 103. The rows must be replaced each time: P5 is gone
        // and P1, P3 and P9 appear once, numbered from 1.
        digitaESai(f.Edt_Boleto, QStringLiteral("100"));
        digitaESai(f.Edt_Boleto, QStringLiteral("100"));
        EXPECT_TRUE(f.PageControl1->isEnabled());
        EXPECT_EQ(coluna(*f.ClientDataSetProd, "Cdmrc"), (QStringList{"P1", "P3", "P9"})) << "each row once, the gone product kept";
        EXPECT_EQ(coluna(*f.ClientDataSetProd, "ITEM"), (QStringList{"1", "2", "3"}));
        // 40 x 20,00 = 800,00 and 50 x (4,50 - 0,50) = 200,00. P9 has no price and stays as a line
        // worth 0,00.
        EXPECT_EQ(coluna(*f.ClientDataSetProd, "Total"), (QStringList{"800,00", "200,00", "0,00"}));
        EXPECT_EQ(coluna(*f.ClientDataSetParc, "CdMpg"), (QStringList{"DN", "BO", "XX"})) << "the unregistered means kept";
        EXPECT_EQ(f.Edt_cliente->text(), "3");
        EXPECT_EQ(f.LblCliente->text(), "MARIA COMERCIO LTDA");
        EXPECT_EQ(f.Edt_ValFrete->text(), "12,50");
        EXPECT_EQ(f.Edt_PesoBruto->text(), "25,00");
        EXPECT_EQ(f.Edt_PesoLiquido->text(), "18,50");
        EXPECT_EQ(f.LblTotalProd->text(), "900,00") << "1.000,00 less the sale's 100,00";
        EXPECT_EQ(f.Edt_BaseIcms->text(), "900,00");
        // 12 % of the 900,00 base. The tax is not added to the note's total, which is 900,00 plus
        // 12,50 of freight.
        EXPECT_EQ(f.Edt_ValIcms->text(), "108,00");
        EXPECT_EQ(f.Edt_TotNota->text(), "912,50");
        // 500,00 + 400,00 + 0,00: loading a sale keeps its own split, and the even spreading waits
        // for an include.
        EXPECT_EQ(f.LblTotalParc->text(), "900,00");

        digitaESai(f.Edt_CfOp, QStringLiteral("5102"));
        // Insurance counts in the total: 912,50 + 3,50 = 916,00. The amount is brought to two
        // decimals when the field is left.
        digitaESai(f.Edt_ValSeguro, QStringLiteral("3,5"));
        EXPECT_EQ(f.Edt_ValSeguro->text(), "3,50");
        EXPECT_EQ(f.Edt_TotNota->text(), "916,00");
        // An emptied weight must reach the table as null and not as zero, as the row read below
        // shows.
        digitaESai(f.Edt_PesoLiquido, QString());
        f.RgStatus->Item(1)->click();   // "Emitida" on a new note
        script.clearMessages();
        salva(f);
        EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join('|').toStdString();
    });
    // STATUS is P although the issued status was picked: a note is stored as pending at its
    // inclusion. The remaining figures are those seen on the form, now with a decimal point.
    EXPECT_EQ(gravado("select CDLOJA, NBOLETO, NF, STATUS, SERIE, MODELO, CFOP, CDCLIE, E_S, CONTAFRETE, VALFRETE, VALSEGURO, "
                      "PESOBRUTO, PESOLIQUIDO, TOTPRODUTOS, BASEICMS, VALORICMS, VALTOTNOTA, TIPONOTA from CABNOTAFISCAL "
                      "where NF = 42"),
              QStringList{"001|100|42|P|2|1|5102|3|S|E|12.50|3.50|25.00|<null>|900.00|900.00|108.00|916.00|<null>"});
    EXPECT_EQ(gravado("select DTEMISSAO from CABNOTAFISCAL where NF = 42"), QStringList{QDate::currentDate().toString(Qt::ISODate)});
    // Discounts stay on two levels: P3 keeps its 0.50 per unit, and the sale's 100,00 is not
    // spread over the items but taken off in TOTPRODUTOS alone. Items without fiscal data keep
    // nulls instead of borrowing the header's CFOP.
    EXPECT_EQ(gravado("select ITEM, CDMRC, QUANTIDADE, PRUNIT, DESCONTO, CFOP, CLASFISCAL, SITTRIBUTARIA from MERCNOTAFISCAL "
                      "where NF = 42 order by ITEM"),
              (QStringList{"1|P1|40|20.00|0.00|5102|73181500|000", "2|P3|50|4.50|0.50|<null>|<null>|<null>",
                           "3|P9|2|0.00|0.00|<null>|<null>|<null>"}));
    // The account of the first instalment goes along with it, and the one of zero value is stored
    // too, so no row of the sale is dropped.
    EXPECT_EQ(gravado("select NPARCELA, CDMPG, CODCONTA, VALOR from PARCNOTAFISCAL where NF = 42 order by NPARCELA"),
              (QStringList{"1|DN|5|500.00", "2|BO|<null>|400.00", "3|XX|<null>|0.00"}));
    EXPECT_EQ(gravado("select NUMERONOTAFISCAL from PARAMETROS"), QStringList{"42"});
    // Both titles of the sale receive the note's number already at this save.
    EXPECT_EQ(gravado("select NTITULO from CONTASARECEBER order by SEQUENCIA"), (QStringList{"42", "42"}));
    EXPECT_EQ(gravado("select NF, TIPONOTA from CABVENDAS where NBOLETO = 100"), QStringList{"<null>|<null>"})
        << "the counter's numbering links the sale at the issue";

    // A second new note shows that the save has used the sale up and that the preview has moved on
    // to 43.
    naNota(FamiliaNota::Venda, 0, [&](TFrm_CabNotas& f) {
        EXPECT_EQ(f.LblNota->text(), "43");
        digitaESai(f.Edt_Boleto, QStringLiteral("100"));
        EXPECT_EQ(script.lastText(), "Esta venda já foi usada na nota fiscal numero 42.");
        script.answer(ui::Button::Yes);
        f.TFrameBotoesDeBaixo1->Btn_Sair->click();
        // The exit question is the last message, so the refused sale was not checked again on the
        // way out.
        EXPECT_EQ(script.lastText(), "Deseja sair?");
    });
}

TEST_F(CabNotasTest, AnOtherMovementBringsItsCfopAndKeepsTheInstalmentsClosed)
{
    naNota(FamiliaNota::Venda, 0, [&](TFrm_CabNotas& f) {
        digitaESai(f.Edt_Boleto, QStringLiteral("101"));
        // The CFOP comes with the sale and is not typed; it marks the movement as another kind of
        // outgoing, which is why the instalments page refuses to open below.
        EXPECT_EQ(f.Edt_CfOp->text(), "5949");
        EXPECT_EQ(f.LblOperacao->text(), "OUTRA SAIDA");
        // A natural person of another state: 17 % on 6,00, no base of its own beyond P.
        EXPECT_EQ(f.Edt_ValIcms->text(), "1,02");
        EXPECT_EQ(f.Edt_BaseIcms->text(), "6,00");
        // F1 in an edit: the include help.
        script.onForm<TFrmAjuda>([](TFrmAjuda& a) {
            EXPECT_EQ(a.windowTitle(), "Tela de ajuda: Tela da nota fiscai ");
            EXPECT_TRUE(a.Texto->toPlainText().startsWith("Para incluir uma nota fiscal selecione uma venda na lupa."));
            a.close();
        });
        // The help window opens inside the key press, so its handler had to be queued before it;
        // the count of pending forms proves that it appeared.
        QTest::keyClick(f.Edt_ValFrete, Qt::Key_F1);
        EXPECT_EQ(script.pendingForms(), 0) << script.texts().join('|').toStdString();
        script.clearMessages();
        // The change of page is turned back: the message comes up and the editor is on its first
        // page again.
        pagina(f, 3);
        EXPECT_EQ(script.texts(), QStringList{"Você selecionou uma outra saída. Somente vendas tem vencimentos."});
        EXPECT_EQ(f.PageControl1->currentIndex(), 0);
        script.answer(ui::Button::Yes);
        f.TFrameBotoesDeBaixo1->Btn_Sair->click();
    });
    // Leaving through Sair stored no note for the sale.
    EXPECT_EQ(gravado("select count(*) from CABNOTAFISCAL where NBOLETO = 101"), QStringList{"0"});
}

TEST_F(CabNotasTest, EachCodeIsCheckedWithItsMessageAndCfop5101FillsTheDefaultLines)
{
    naNota(FamiliaNota::Venda, 0, [&](TFrm_CabNotas& f) {
        digitaESai(f.Edt_Boleto, QStringLiteral("100"));
        // esvazia tells whether the refusal empties the field: a wrong client code stays to be
        // corrected, while a carrier or a CFOP is wiped. All three give the focus back.
        const struct {
            int pagina;
            QLineEdit* edit;
            const char* valor;
            const char* mensagem;
            bool esvazia;
        } casos[] = {
            {0, f.Edt_cliente, "77", "O código do cliente não foi encontrado.", false},
            {1, f.Edt_Transportador, "9", "O código do transportador não foi encontrado.", true},
            {0, f.Edt_CfOp, "1999", "Operação não cadastrada.", true},
        };
        for (const auto& c : casos) {
            SCOPED_TRACE(c.mensagem);
            // The field's page has to be on show before it can be typed in and hold the focus.
            pagina(f, c.pagina);
            script.clearMessages();
            digitaESai(c.edit, QString::fromLatin1(c.valor));
            EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(c.mensagem)});
            EXPECT_TRUE(c.edit->hasFocus());
            EXPECT_EQ(c.edit->text().isEmpty(), c.esvazia);
            // The refused client code is still in its field, so it is removed by hand before the
            // next case.
            c.edit->clear();
        }
        pagina(f, 0);
        // The loop left the client empty, so a valid one is entered again before the carrier is
        // tried.
        digitaESai(f.Edt_cliente, QStringLiteral("3"));
        pagina(f, 1);
        digitaESai(f.Edt_Transportador, QStringLiteral("8"));
        EXPECT_EQ((QStringList{f.LblNome->text(), f.LblEndereco->text(), f.LblMunicipio->text(), f.LblUf->text(),
                               f.LBlInscricao->text()}),
                  (QStringList{"TRANSPORTES RAPIDO LTDA", "RUA B 20", "CAMPINAS", "SP", "1234"}));
        // The carrier fills its own labels and must leave the client's name alone.
        EXPECT_EQ(f.LblCliente->text(), "MARIA COMERCIO LTDA");

        pagina(f, 0);
        digitaESai(f.Edt_CfOp, QStringLiteral("5101"));
        // The three lines were empty, so the CFOP alone fills them with the default text.
        EXPECT_EQ((QStringList{f.Edt_Obs1->text(), f.Edt_Obs2->text(), f.Edt_Obs3->text()}), ObservacaoPadrao5101());
        EXPECT_EQ(f.Edt_Obs3->text(), "89/91 alterado pelo convênio 10/92 e 103/96.");
        pagina(f, 1);
        digitaESai(f.Edt_Obs1, QStringLiteral("linha propria"));
        // Emptied on purpose: entering 5101 again would fill this line if the default looked at
        // each line separately.
        f.Edt_Obs2->clear();
        pagina(f, 0);
        digitaESai(f.Edt_CfOp, QStringLiteral("5101"));
        EXPECT_EQ(f.Edt_Obs1->text(), "LINHA PROPRIA");
        EXPECT_TRUE(f.Edt_Obs2->text().isEmpty()) << "a first line typed keeps the default away";
        // Typing stops at 58 characters a line and at a state's two letters, though the columns hold 60 and 3.
        pagina(f, 1);
        // 60 letters are sent and 58 kept, turned to capitals like the line typed before.
        digitaESai(f.Edt_Obs2, QString(60, QLatin1Char('x')));
        EXPECT_EQ(f.Edt_Obs2->text(), QString(58, QLatin1Char('X')));
        digitaESai(f.Edt_Uf, QStringLiteral("rjx"));
        EXPECT_EQ(f.Edt_Uf->text(), "RJ");
        script.answer(ui::Button::Yes);
        f.TFrameBotoesDeBaixo1->Btn_Sair->click();
    });
}

TEST_F(CabNotasTest, TheCancellationAsksTwiceAndAStoredNoteShowsItsStatus)
{
    naNota(FamiliaNota::Venda, 0, [&](TFrm_CabNotas& f) {
        digitaESai(f.Edt_Boleto, QStringLiteral("100"));
        digitaESai(f.Edt_CfOp, QStringLiteral("5102"));
        salva(f);
    });
    // An ASSERT, because the rest of the test opens note 42 and means nothing without it.
    ASSERT_EQ(gravado("select STATUS from CABNOTAFISCAL where NF = 42"), QStringList{"P"});
    // A No to either question puts the box back and saves the stored status.
    const std::vector<std::vector<ui::Button>> recusas{{ui::Button::No}, {ui::Button::Yes, ui::Button::No}};
    for (const auto& respostas : recusas) {
        // Both passes start from the same pending note, because a declined cancellation leaves the
        // status P.
        naNota(FamiliaNota::Venda, 42, [&](TFrm_CabNotas& f) {
            EXPECT_EQ(f.RgStatus->ItemIndex(), 0);
            // The discount belongs to the sale, so a stored note has to read it again; without it
            // the base below would be 1.000,00 and not 900,00.
            EXPECT_EQ(f.DescontoNota, 100) << "the sale's, read on opening";
            EXPECT_FALSE(f.Edt_Boleto->isEnabled());
            EXPECT_EQ(f.Edt_BaseIcms->text(), "900,00") << "the tax is computed again on opening";
            f.RgStatus->Item(2)->click();
            for (ui::Button b : respostas)
                script.answer(b);
            script.clearMessages();
            salva(f);
            // All the queued answers were used. In the second pass this proves that a Yes to the
            // first question leads to the second one.
            EXPECT_EQ(script.pendingAnswers(), 0);
        });
        EXPECT_EQ(gravado("select STATUS from CABNOTAFISCAL where NF = 42"), QStringList{"P"});
    }
    // The note is still pending after both refusals, so the full cancellation can run on it now.
    naNota(FamiliaNota::Venda, 42, [&](TFrm_CabNotas& f) {
        f.RgStatus->Item(2)->click();
        script.answer(ui::Button::Yes);
        script.answer(ui::Button::Yes);
        script.clearMessages();
        salva(f);
        EXPECT_EQ(script.texts(), (QStringList{"Tem a certeza que deseja cancelar esta nota ?",
                                               "Confirma o cancelamento da nota 42 ?", "A nota 42 foi cancelada."}));
    });
    EXPECT_EQ(gravado("select STATUS from CABNOTAFISCAL where NF = 42"), QStringList{"C"});
    // The cancellation changes the status and keeps the item rows.
    EXPECT_EQ(gravado("select count(*) from MERCNOTAFISCAL where NF = 42"), QStringList{"3"});
    // The two titles remain, but they give up the note's number they received at the save.
    EXPECT_EQ(gravado("select NTITULO from CONTASARECEBER order by SEQUENCIA"), (QStringList{"<null>", "<null>"}));

    // Cancelled: read only, its banner, leaving asks nothing.
    naNota(FamiliaNota::Venda, 42, [&](TFrm_CabNotas& f) {
        EXPECT_TRUE(f.LblCancelada->isVisible());
        EXPECT_FALSE(f.RgStatus->isEnabled());
        EXPECT_FALSE(f.PnlImposto->isEnabled());
        EXPECT_FALSE(f.TFrameBotoesDeBaixo1->Btn_Salvar->isVisible());
        pagina(f, 2);
        EXPECT_FALSE(f.TFrameBotoesDeBaixo1->Btn_Incluir->isVisible());
        script.clearMessages();
        f.TFrameBotoesDeBaixo1->Btn_Sair->click();
        EXPECT_TRUE(script.texts().isEmpty());
    });
    // Issued: panels disabled, Salvar there to cancel it, no item commands.
    naNota(FamiliaNota::Venda, 30, [&](TFrm_CabNotas& f) {
        // Note 30 is the one that holds sale 102. Being issued, it closes the panels yet keeps the
        // status group and Salvar, the way to its cancellation.
        EXPECT_FALSE(f.LblCancelada->isVisible());
        EXPECT_TRUE(f.RgStatus->isEnabled());
        EXPECT_FALSE(f.PnlImposto->isEnabled());
        EXPECT_FALSE(f.PnlTransportador->isEnabled());
        EXPECT_TRUE(f.TFrameBotoesDeBaixo1->Btn_Salvar->isVisible());
        pagina(f, 2);
        EXPECT_FALSE(f.TFrameBotoesDeBaixo1->Btn_Incluir->isVisible());
        // An issued note still asks before closing, unlike a cancelled one, so an answer is needed
        // here.
        script.answer(ui::Button::Yes);
        f.TFrameBotoesDeBaixo1->Btn_Sair->click();
    });
}

TEST_F(CabNotasTest, TheItemDialogRefusesRepeatsAndMissingValuesAndKeepsTheStoresQuantityDecimals)
{
    // Gives P3 a second price unlike its others, so the 3,75 read later can be traced to the line
    // chosen in the picker.
    tdb.exec("update MERCAD set PRVENDA2 = 3.75 where CDMRC = 'P3'");
    naNota(FamiliaNota::Venda, 0, [&](TFrm_CabNotas& f) {
        digitaESai(f.Edt_Boleto, QStringLiteral("103"));
        pagina(f, 2);
        // The product already there: refused on leaving the edit and at the save.
        script.onForm<TFrm_DetalhesMercNotas>([&](TFrm_DetalhesMercNotas& d) {
            script.clearMessages();
            digitaESai(d.Edt_Mercadoria, QStringLiteral("P5"));
            EXPECT_EQ(script.texts(), QStringList{"Este produto já está incluído neste pedido."});
            EXPECT_TRUE(d.Edt_Mercadoria->text().isEmpty());
            // Quantity and price are made valid first, so that the repeated product is the one
            // reason left for a refusal.
            digitaESai(d.Edt_Qtde, QStringLiteral("1"));
            digitaESai(d.Edt_PrUnit, QStringLiteral("1"));
            d.Edt_Mercadoria->setFocus();
            // digita types without leaving the field, so the check on leaving does not run and the
            // save has to find the repeat itself.
            digita(d.Edt_Mercadoria, QStringLiteral("P5"));
            script.clearMessages();
            d.Btn_SalvarGrp->click();
            EXPECT_EQ(script.texts(), QStringList{"Este produto já está incluído neste pedido."});
            // A product without a price starts at 0,00, refused until one is given.
            digitaESai(d.Edt_Mercadoria, QStringLiteral("P2"));
            EXPECT_EQ(d.Edt_PrUnit->text(), "0,00");
            script.clearMessages();
            d.Btn_SalvarGrp->click();
            EXPECT_EQ(script.texts(), QStringList{"O campo preço unitário não foi preenchido."});
            d._SairGrp->click();
        });
        f.TFrameBotoesDeBaixo1->Btn_Incluir->click();
        // None of the refused saves added a row; P5, brought by the sale, is alone.
        EXPECT_EQ(coluna(*f.ClientDataSetProd, "Cdmrc"), QStringList{"P5"});

        incluiItem(f, QStringLiteral("P1"), QStringLiteral("2"), {}, QStringLiteral("1"));
        EXPECT_EQ(coluna(*f.ClientDataSetProd, "Total"), (QStringList{"21,00", "18,00"})) << "2 x (10,00 - 1,00)";
        // P5 comes from the sale without a CFOP and stays blank; the proposal is made by the
        // dialog when a product is entered there.
        EXPECT_EQ(coluna(*f.ClientDataSetProd, "cfop"), (QStringList{"", "5102"})) << "proposed from the product";

        // The price picker's line gives the price.
        script.onForm<TFrm_DetalhesMercNotas>([&](TFrm_DetalhesMercNotas& d) {
            digitaESai(d.Edt_Mercadoria, QStringLiteral("P3"));
            digitaESai(d.Edt_Qtde, QStringLiteral("4"));
            // The picker opens on top of the item dialog, inside the click on BtnTabPrecos, so its
            // handler is queued from within the outer one. The second line of the list is the
            // price set at the start of the test.
            script.onForm<TFrm_EscolhePrecoVenda>([](TFrm_EscolhePrecoVenda& p) {
                p.ComboBox->setCurrentIndex(1);
                p._SairGrp->click();
            });
            d.BtnTabPrecos->click();
            EXPECT_EQ(d.Edt_PrUnit->text(), "3,75");
            d.Btn_SalvarGrp->click();
        });
        f.TFrameBotoesDeBaixo1->Btn_Incluir->click();
        incluiItem(f, QStringLiteral("P4"), QStringLiteral("0,125"));
        EXPECT_EQ(coluna(*f.ClientDataSetProd, "Cdmrc"), (QStringList{"P5", "P1", "P3", "P4"}));

        // Altering P4 unchanged keeps 0,125 at the store's three decimals.
        f.ClientDataSetProd->last();
        // An alteration opens the same dialog with the product locked: the item keeps its product
        // and just its values can change.
        script.onForm<TFrm_DetalhesMercNotas>([&](TFrm_DetalhesMercNotas& d) {
            EXPECT_EQ(d.Edt_Qtde->text(), "0,125");
            EXPECT_FALSE(d.Edt_Mercadoria->isEnabled());
            d.Btn_SalvarGrp->click();
        });
        f.TFrameBotoesDeBaixo1->Btn_Alterar->click();
        // Puts the cursor on P4 again before reading, without relying on where the alteration left
        // it.
        f.ClientDataSetProd->last();
        EXPECT_DOUBLE_EQ(f.ClientDataSetProd->fieldByName(QStringLiteral("quantidade")).asFloat(), 0.125);

        // Deleting item 2 of four renumbers the rest.
        f.ClientDataSetProd->first();
        // The second record is P1, the product named in the question.
        f.ClientDataSetProd->next();
        script.answer(ui::Button::Yes);
        script.clearMessages();
        f.TFrameBotoesDeBaixo1->Btn_Excluir->click();
        EXPECT_EQ(script.lastText(), "Deseja excluir o produto PARAFUSO ?, este registro será definitivamente excluído. Confirma ?");
        EXPECT_EQ(coluna(*f.ClientDataSetProd, "Cdmrc"), (QStringList{"P5", "P3", "P4"}));
        EXPECT_EQ(coluna(*f.ClientDataSetProd, "ITEM"), (QStringList{"1", "2", "3"}));

        // One CFOP per item: an item without one is refused.
        tdb.exec("update PARAMETROS set TIPONOTACFOP = 'C'");
        principal->AbreParametros();
        script.onForm<TFrm_DetalhesMercNotas>([&](TFrm_DetalhesMercNotas& d) {
            // P2 brings no CFOP of its own, so with quantity and price filled in, the CFOP is what
            // is missing.
            digitaESai(d.Edt_Mercadoria, QStringLiteral("P2"));
            digitaESai(d.Edt_Qtde, QStringLiteral("1"));
            digitaESai(d.Edt_PrUnit, QStringLiteral("1"));
            script.clearMessages();
            d.Btn_SalvarGrp->click();
            EXPECT_EQ(script.texts(), QStringList{"Informe o CFOP do produto."});
            EXPECT_TRUE(d.Edt_CfOp->hasFocus());
            d._SairGrp->click();
        });
        f.TFrameBotoesDeBaixo1->Btn_Incluir->click();
        EXPECT_EQ(f.ClientDataSetProd->recordCount(), 3);
        // P5 still has no CFOP and the note is saved all the same: the demand is made by the item
        // dialog, not for rows that came with the sale.
        salva(f);
    });
    // The number is part of the filter because sale 103 also has its earlier, cancelled note. P4
    // must come back as 0.125, not rounded to two decimals.
    EXPECT_EQ(gravado("select ITEM, CDMRC, QUANTIDADE, PRUNIT from MERCNOTAFISCAL where NBOLETO = 103 and NF = 42 order by ITEM"),
              (QStringList{"1|P5|7|3.00", "2|P3|4|3.75", "3|P4|0.125|2.00"}));
}

TEST_F(CabNotasTest, EveryIncludeSpreadsTheProductsTotalOverTheInstalmentsInCents)
{
    // A sale worth 50 x 2,00 = 100,00 in two uneven instalments, 60 and 40, so that a spreading
    // cannot be mistaken for the values loaded.
    tdb.exec("insert into CABVENDAS (NBOLETO, CDLOJA, CDCLIE, TBOLETO) values (104, '001', 3, 'V');"
             "insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, CDMRC, QUANTIDADE, PRUNIT) values ('001', 104, 1, 'P4', 50, 2);"
             "insert into PARCVENDAS (CDLOJA, NBOLETO, NPARCELA, CDMPG, DTVENC, VALOR) values ('001', 104, 1, 'DN', '2027-01-10', 60);"
             "insert into PARCVENDAS (CDLOJA, NBOLETO, NPARCELA, CDMPG, DTVENC, VALOR) values ('001', 104, 2, 'BO', '2027-02-10', 40)");
    naNota(FamiliaNota::Venda, 0, [&](TFrm_CabNotas& f) {
        digitaESai(f.Edt_Boleto, QStringLiteral("104"));
        EXPECT_EQ(coluna(*f.ClientDataSetParc, "Valor"), (QStringList{"60,00", "40,00"}));
        // The 300 typed does not count: 100,00 over three rows gives 33,33 each, and the cent left
        // over goes to the first, so the total stays 100,00.
        incluiParcela(f, QStringLiteral("3"), QStringLiteral("BO"), QStringLiteral("300"));
        EXPECT_EQ(coluna(*f.ClientDataSetParc, "Valor"), (QStringList{"33,34", "33,33", "33,33"}));
        EXPECT_EQ(f.LblTotalParc->text(), "100,00");
        // The third row is the one just included, and its due date is the current day proposed by
        // the dialog.
        EXPECT_EQ(coluna(*f.ClientDataSetParc, "DtVenc").value(2), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        script.answer(ui::Button::Yes);
        f.TFrameBotoesDeBaixo1->Btn_Sair->click();
    });
    // A sale without instalments: an include spreads nothing and raises nothing.
    naNota(FamiliaNota::Venda, 0, [&](TFrm_CabNotas& f) {
        digitaESai(f.Edt_Boleto, QStringLiteral("103"));
        script.clearMessages();
        incluiItem(f, QStringLiteral("P4"), QStringLiteral("1"));
        EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join('|').toStdString();
        EXPECT_TRUE(f.ClientDataSetParc->isEmpty());
        // 7 x 3,00 from the sale plus 1 x 2,00 of P4. The total is updated even though there is no
        // instalment to divide it over.
        EXPECT_EQ(f.LblTotalProd->text(), "23,00");
        script.answer(ui::Button::Yes);
        f.TFrameBotoesDeBaixo1->Btn_Sair->click();
    });
    // The division by itself, without the form: Decimal(10000, 2) is 100,00, and 33,34 + 33,33 +
    // 33,33 gives it back exactly.
    EXPECT_EQ(DivideParcelasNota(Decimal(10000, 2), 3), (QList<Decimal>{Decimal(3334, 2), Decimal(3333, 2), Decimal(3333, 2)}));
}

} // namespace
