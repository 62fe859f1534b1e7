// The returned-item dialog and the discount windows, driven from the one-note return editor as a
// clerk does: what the item dialog proposes, the product and quantity checks on leaving and at the
// save (earlier returns of the sale counted), the colour a product added by hand takes, and the
// receivables chosen, limited, changed, removed and saved.
#include "tests/returns/AmbienteDevolucaoVenda.h"

#include "core/UnitTelaCampo.h"

namespace {

// The tests drive a return of sale 500 through its windows and compare what the fields show, what
// the messages say and what ends up in the tables. semItens opens the editor with an empty item
// table, and noItem runs the item dialog on top of it; the discount tests then go from a returned
// item to the list of titles and its own dialog. What a window has to do is queued in script
// before the click that opens it, because that click does not return until the window is done.
// Messages are cleared before a step whose messages are compared exactly.
class DetalhesDevVendasTest : public AmbienteDevolucaoVenda {
protected:
    // A new return of sale 500 with nothing loaded: items come from the dialog.
    void semItens(const std::function<void(TFrm_CabDevVendas&)>& drive)
    {
        // The option is clicked before the sale is chosen, so that it is already in force when the
        // editor reacts to sale 500. With the order swapped, the choice would be handled under the
        // editor's initial option.
        novaDevolucao([&](TFrm_CabDevVendas& f) {
            f.RgCarregar->Item(1)->click();
            escolheVenda(f, 500);
            drive(f);
        });
    }
    // The item dialog of "Incluir produto", handed to `drive`, which ends it.
    void noItem(TFrm_CabDevVendas& f, const std::function<void(TFrm_DetalhesDevMercVendas&)>& drive, bool altera = false)
    {
        // The handler is queued before the button is clicked, since the click opens the dialog and
        // comes back only after it closes. The captured references stay valid for the same reason:
        // the handler runs inside this call.
        script.onForm<TFrm_DetalhesDevMercVendas>([&](TFrm_DetalhesDevMercVendas& d) {
            drive(d);
            // A save that succeeds has already closed the dialog, while a refused one leaves it
            // open. Leaving it here in the second case lets the click below return.
            if (d.isVisible())
                d._SairGrp->click();
        });
        (altera ? f.TFrameBotoesDeBaixo1->Btn_Alterar : f.TFrameBotoesDeBaixo1->Btn_Incluir)->click();
        // A handler still waiting means the button never opened the dialog, in which case none of
        // the checks inside `drive` ran. Without this line such a test would pass in silence.
        EXPECT_EQ(script.pendingForms(), 0);
    }
};

TEST_F(DetalhesDevVendasTest, TheDialogProposesTheSaleRowsPriceCfopAndRate)
{
    semItens([&](TFrm_CabDevVendas& f) {
        noItem(f, [&](TFrm_DetalhesDevMercVendas& d) {
            EXPECT_EQ(d.windowTitle(), "Inclusão de produtos");
            // A number as the clerk writes it (it showed "0.00", which the number reader refuses).
            EXPECT_EQ(d.Edt_Qtde->text(), "0,00");
            EXPECT_EQ(d.Edt_PrecoUnit->text(), "0,00");
            // The 99 is typed before the product on purpose: a dialog that filled only an empty or
            // zero price would keep it and fail the check for 12,50 below.
            digitaESai(d.Edt_PrecoUnit, QStringLiteral("99"));
            digitaESai(d.Edt_Produto, QStringLiteral("P1"));
            EXPECT_EQ(d.LblProduto->text(), "PARAFUSO");
            EXPECT_EQ(d.Edt_PrecoUnit->text(), "12,50") << "the sale's price replaces what the field held";
            EXPECT_EQ(d.Edt_CfOp->text(), "5405");
            EXPECT_EQ(d.Edt_Icms->text(), "18") << "the product's sale rate under a zero header rate";
            // Leaving the field rewrites the rate as a plain number, so 012 becomes 12. The item
            // row is checked for the same 12 further down.
            digitaESai(d.Edt_Icms, QStringLiteral("012"));
            EXPECT_EQ(d.Edt_Icms->text(), "12");
            digitaESai(d.Edt_Qtde, QStringLiteral("2"));
            d.Btn_SalvarGrp->click();
        });
        // A row reads item number, product, colour, quantity and unit price. The colour CX was not
        // typed; it came with the sale's row for P1. The total that follows is 2 × 12,50 = 25,00.
        EXPECT_EQ(linhasItens(f), QStringList{"1|P1|CX|2|12.5"});
        EXPECT_EQ(f.ClientDataSet->fieldByName("ICMS").asString(), "12");
        EXPECT_EQ(f.LblTotal->text(), "25,00");
        // The header's CFOP is filled only now, between two items. The first item therefore took
        // 5405 from the sale, and the second must take 1202 from the header, which shows the order
        // of preference from both sides.
        digitaESai(f.Edt_CfOp1, QStringLiteral("1202"));
        noItem(f, [&](TFrm_DetalhesDevMercVendas& d) {
            digitaESai(d.Edt_Produto, QStringLiteral("P3"));
            EXPECT_EQ(d.Edt_CfOp->text(), "1202") << "the header's CFOP first";
            EXPECT_EQ(d.Edt_Icms->text(), "7");
        });
        sai(f);
    });
}

// The product's sale rate with decimals is proposed with them and the item keeps them.
TEST_F(DetalhesDevVendasTest, AProposedRateWithDecimalsKeepsThem)
{
    // The rate is changed before the editor opens, so the dialog can only meet 17.5. A whole rate
    // is shown bare, as 18 in the test above, and one with a fraction gets two decimals, 17,50.
    tdb.exec("update IMPOSTOMERC set ICMSVENDA = 17.5 where CDMRC = 'P1'");
    semItens([&](TFrm_CabDevVendas& f) {
        noItem(f, [&](TFrm_DetalhesDevMercVendas& d) {
            digitaESai(d.Edt_Produto, QStringLiteral("P1"));
            EXPECT_EQ(d.Edt_Icms->text(), "17,50");
            digitaESai(d.Edt_Qtde, QStringLiteral("2"));
            d.Btn_SalvarGrp->click();
        });
        // The stored value is compared as a number and not as text, so the check does not depend
        // on how the field formats it. Rounding to 17 or 18 on the way to the table would fail
        // here.
        EXPECT_DOUBLE_EQ(f.ClientDataSet->fieldByName("ICMS").asFloat(), 17.5);
        sai(f);
    });
}

// A rate typed with its decimal comma keeps it (the comma was refused: 17,50 became 1750).
TEST_F(DetalhesDevVendasTest, ATypedRateKeepsItsDecimalComma)
{
    semItens([&](TFrm_CabDevVendas& f) {
        noItem(f, [&](TFrm_DetalhesDevMercVendas& d) {
            digitaESai(d.Edt_Produto, QStringLiteral("P1"));
            // The rate is typed after the product, because leaving the product field proposes its
            // own rate and would overwrite what had been typed. The quantity is filled in last and
            // must leave the rate alone.
            digitaESai(d.Edt_Icms, QStringLiteral("17,50"));
            EXPECT_EQ(d.Edt_Icms->text(), "17,50");
            digitaESai(d.Edt_Qtde, QStringLiteral("2"));
            d.Btn_SalvarGrp->click();
        });
        EXPECT_DOUBLE_EQ(f.ClientDataSet->fieldByName("ICMS").asFloat(), 17.5);
        sai(f);
    });
}

TEST_F(DetalhesDevVendasTest, AProductOutsideTheSaleAndAQuantityAboveWhatIsLeftAreRefusedOnLeavingAndAtTheSave)
{
    semItens([&](TFrm_CabDevVendas& f) {
        noItem(f, [&](TFrm_DetalhesDevMercVendas& d) {
            // digitaESai types and then leaves the field, which triggers the check. A refusal
            // empties the product's label and brings the focus back, so the clerk cannot go on
            // with a product that the sale does not have.
            digitaESai(d.Edt_Produto, QStringLiteral("P9"));
            EXPECT_EQ(script.lastText(), "O produto não foi cadastrado na venda.");
            EXPECT_TRUE(d.LblProduto->text().isEmpty());
            EXPECT_TRUE(d.Edt_Produto->hasFocus());
            // Typed without leaving the field, the save checks it again.
            d.Edt_Produto->clear();
            // digita types without leaving, so the check on leaving has not run when the save is
            // clicked. The messages are cleared in between, and the exact list then proves that
            // the save itself refuses, and says so once.
            digita(d.Edt_Produto, QStringLiteral("P9"));
            script.clearMessages();
            d.Btn_SalvarGrp->click();
            EXPECT_EQ(script.texts(), QStringList{"O produto não foi cadastrado na venda."});

            digitaESai(d.Edt_Produto, QStringLiteral("P1"));
            script.clearMessages();
            // The sale has 3 of P1 in CX, so 5 is too many. The field keeps the 5 after the
            // warning, which is why the save below meets the same quantity and refuses it again
            // with the dialog still open.
            digitaESai(d.Edt_Qtde, QStringLiteral("5"));
            EXPECT_EQ(script.texts(), QStringList{"A quantidade devolvida não pode ser maior do que a quantidade comprada."});
            script.clearMessages();
            d.Btn_SalvarGrp->click();
            EXPECT_EQ(script.texts(), QStringList{"A quantidade devolvida não pode ser maior do que a quantidade comprada."});
            EXPECT_TRUE(d.isVisible());
        });
        EXPECT_EQ(f.ClientDataSet->recordCount(), 0);
        // Two of the three boxes are returned and saved. The save matters for the second half of
        // the test, because the limit there must come from a stored return and not from the rows
        // of the open one.
        incluiItem(f, QStringLiteral("P1"), QStringLiteral("2"));
        salva(f);
    });
    // A second return of the same sale: what the first took is no longer there to return.
    semItens([&](TFrm_CabDevVendas& f) {
        // With 3 bought and 2 already returned, 1 is left: 2 is refused and 1 is taken, exactly at
        // the limit. The refused quantity goes first because it adds no row; after an accepted
        // one, P1 in CX would already be in the return.
        const struct {
            const char* quantidade;
            bool aceita;
        } casos[] = {{"2", false}, {"1", true}};
        for (const auto& c : casos) {
            SCOPED_TRACE(c.quantidade);
            script.clearMessages();
            incluiItem(f, QStringLiteral("P1"), QString::fromLatin1(c.quantidade));
            EXPECT_EQ(f.ClientDataSet->recordCount(), c.aceita ? 1 : 0);
            EXPECT_EQ(script.texts().contains("A quantidade devolvida não pode ser maior do que a quantidade comprada."), !c.aceita);
        }
        sai(f);
    });
}

TEST_F(DetalhesDevVendasTest, AProductAddedByHandTakesTheNextColourOfTheSaleAndAlterationChangesTheRowInPlace)
{
    novaDevolucao([&](TFrm_CabDevVendas& f) {
        soCx(f);
        // The return holds only the CX row at this point. P1 is in it already, but the sale also
        // sold it in UN, so the addition becomes item 2 with that row's colour and its own price
        // of 11,75.
        incluiItem(f, QStringLiteral("P1"), QStringLiteral("1"));
        EXPECT_EQ(linhasItens(f), (QStringList{"1|P1|CX|3|12.5", "2|P1|UN|1|11.75"}));
        script.clearMessages();
        // Both colours of P1 in the sale are now in the return, so a third inclusion finds no
        // colour to take and is refused. The table must stay at two rows.
        incluiItem(f, QStringLiteral("P1"), QStringLiteral("1"));
        EXPECT_TRUE(script.texts().contains("Este produto já está nesta devolução."));
        EXPECT_EQ(f.ClientDataSet->recordCount(), 2);

        // The alteration works on the current row of the table, so the cursor is put on item 2,
        // the UN row, before the button is clicked.
        f.ClientDataSet->last();
        noItem(
            f,
            [&](TFrm_DetalhesDevMercVendas& d) {
                EXPECT_EQ(d.windowTitle(), "Alteração de produtos");
                // The product is locked during an alteration, by typing and by the lookup button.
                // The row keeps its product and colour, and only values such as quantity and price
                // can change.
                EXPECT_FALSE(d.Edt_Produto->isEnabled());
                EXPECT_FALSE(d.BtnProduto->isEnabled());
                EXPECT_EQ(d.Edt_Qtde->text(), "1,00");
                // Each required field is emptied alone and put back before the next round. If the
                // quantity stayed empty, its message would come up again in the second round and
                // the price check would not be reached.
                for (auto [campo, mensagem] : {std::pair<TCurencyEdit*, const char*>{d.Edt_Qtde, "A quantidade não pode ser deixada em branco."},
                                               {d.Edt_PrecoUnit, "O preço unitário não pode ser deixado em branco."}}) {
                    const QString antes = campo->text();
                    campo->clear();
                    script.clearMessages();
                    d.Btn_SalvarGrp->click();
                    EXPECT_EQ(script.lastText(), QString::fromUtf8(mensagem));
                    campo->setText(antes);
                }
                digitaESai(d.Edt_Qtde, QStringLiteral("4"));
                d.Btn_SalvarGrp->click();
            },
            true);
        // The altered row keeps item number 2 and its colour, and no third row appears. The
        // quantity goes from 1 to 4 without the row's own earlier 1 or the CX row's 3 getting in
        // the way.
        EXPECT_EQ(linhasItens(f), (QStringList{"1|P1|CX|3|12.5", "2|P1|UN|4|11.75"}));
        salva(f);
    });
    EXPECT_EQ(gravado("select ITEM, COR, QUANTIDADE from DEVMERCVENDAS order by ITEM"), (QStringList{"1|CX|3", "2|UN|4"}));
    EXPECT_EQ(saldo("P1", "UN"), "44|4");
}

TEST_F(DetalhesDevVendasTest, TheDiscountListRefusesWhatIsAlreadyCoveredAndTheDialogLimitsTheAmount)
{
    semItens([&](TFrm_CabDevVendas& f) {
        // 3 × 12,50 = 37,50 is what the whole test has to hand out in discounts. The list of
        // titles compares against it after each inclusion.
        incluiItem(f, QStringLiteral("P1"), QStringLiteral("3"));   // 37,50
        f.ChkDesconta->click();
        naListaTitulos(f, [&](TFrm_ConsultaDevTitulosVendas& l) {
            EXPECT_EQ(l.TFrameBase1->Label1->text(), "Desconto em títulos ");
            EXPECT_FALSE(l.TFrameBase1->Tblistar->isVisible());
            script.clearMessages();
            // With no title in the table there is no row to alter, so the button answers with a
            // message and opens no dialog.
            l.TFrameBase1->TbAlterar->click();
            EXPECT_EQ(script.lastText(), "Arquivo vazio.");
            // Two limits are tried with one amount. Title 2 is worth 200,00 with 50,00 already
            // discounted, so 160,00 passes its balance of 150,00 and is warned about on leaving
            // the field. The save then refuses it against the 37,50 of the return. The 30,00 typed
            // at the end fits both.
            incluiTitulo(l, QStringLiteral("2"), QStringLiteral("160,00"), [&](TFrm_DetalhesDevTitulosVendas& d) {
                EXPECT_EQ(d.windowTitle(), "Inclusão de Títulos");
                EXPECT_EQ(d.LblValor->text(), "200,00");
                EXPECT_EQ(d.LblDesconto->text(), "50,00");
                EXPECT_EQ(d.LblSaldo->text(), "150,00");
                EXPECT_EQ(d.LblDescrMeio->text(), "BOLETO");
                EXPECT_EQ(d.Edt_Historico->text(), "Devolução de venda ");
                EXPECT_TRUE(script.texts().contains("O valor a descontar está maior que o valor a pagar."));
                script.clearMessages();
                d.Frame21->Btn_Salvar->click();
                EXPECT_EQ(script.texts(), QStringList{"Valor a descontar está maior que o saldo a devolver."});
                digitaESai(d.Edt_Valor, QStringLiteral("30,00"));
            });
            // Instalment 2 is already in the table with 30,00, so naming it again is refused. The
            // amount of 5,00 would fit the 7,50 still free, which leaves the repetition as the
            // reason for the refusal.
            incluiTitulo(l, QStringLiteral("2"), QStringLiteral("5,00"), [&](TFrm_DetalhesDevTitulosVendas& d) {
                EXPECT_TRUE(script.texts().contains("Este título já está nesta devolução."));
                (void)d;
            });
            // Instalment 3 exists in the sale as receivable 73, but the dialog treats it as not
            // registered. Instalment 1 is valid and fails only for its missing amount. Neither may
            // leave a row behind, as the count after the loop confirms.
            const struct {
                const char* parcela;
                const char* valor;
                const char* mensagem;
            } recusas[] = {{"3", "1,00", "O código de contas a receber não foi cadastrado."},
                           {"1", "", "Informe o valor a descontar."}};
            for (const auto& r : recusas) {
                SCOPED_TRACE(r.mensagem);
                script.clearMessages();
                incluiTitulo(l, QString::fromLatin1(r.parcela), QString::fromLatin1(r.valor));
                EXPECT_TRUE(script.texts().contains(QString::fromUtf8(r.mensagem))) << script.texts().join('|').toStdString();
            }
            EXPECT_EQ(f.ClientDataSetTit->recordCount(), 1);
            incluiTitulo(l, QStringLiteral("1"), QStringLiteral("7,50"));
            // 30,00 + 7,50 cover the 37,50 returned.
            script.clearMessages();
            // No handler is queued for this click: once the titles cover the return, the list
            // answers by itself and the dialog does not open.
            l.TFrameBase1->TbIncluir->click();
            EXPECT_EQ(script.lastText(), "Os títulos cadastrados já cobriram o total dos produtos devolvidos.");
        });
        salva(f);
    });
    // Title 72 had 50,00 of discount before the return, so 30,00 more makes 80,00. Title 71 had
    // none and ends at the 7,50 given here.
    EXPECT_EQ(descontoDe(72), "80.00");
    EXPECT_EQ(descontoDe(71), "7.50");
    EXPECT_EQ(gravado("select SEQCONTASRECEBER, NPARCELA, VALORADESCONTAR, CDMPG, DTVENC, OBS from DEVTITULOSVENDAS "
                      "order by SEQCONTASRECEBER"),
              (QStringList{"71|1|7.50|01|2026-04-02|Devolução de venda ", "72|2|30.00|01|2026-05-02|Devolução de venda "}));

    // Everything owed already discounted: nothing left to choose.
    tdb.exec("update CONTASARECEBER set DESCONTO = VLTIT");
    semItens([&](TFrm_CabDevVendas& f) {
        // The first return used up the three boxes of P1 in CX, so this one takes P3. It needs an
        // item with some value, or there would be nothing to discount for a different reason than
        // the one tested.
        incluiItem(f, QStringLiteral("P3"), QStringLiteral("1"));
        f.ChkDesconta->click();
        naListaTitulos(f, [&](TFrm_ConsultaDevTitulosVendas& l) {
            script.clearMessages();
            l.TFrameBase1->TbIncluir->click();
            EXPECT_EQ(script.texts(), QStringList{"Os títulos desta venda já foram todos devolvidos."});
        });
        sai(f);
    });
}

// A sale with 10,65 off its header (3,75 on P1 CX, 3 × 12,50): the dialog proposes the 11,25 a
// unit the client paid as the sale's note declared it, so the return is worth what was paid; the
// discount dialog proposes what the return is still worth, up to the title's balance.
TEST_F(DetalhesDevVendasTest, TheDialogsProposeThePricePaidAndWhatTheReturnIsWorth)
{
    // The discount of 190 on title 72 leaves 200,00 − 190,00 = 10,00 of balance, less than the
    // return is worth. That makes the balance the limit for this title and the return's value the
    // limit for the other.
    tdb.exec("insert into ESTADO (CDEST, CDIBGE, DESCREST) values ('RJ', '33', 'RIO DE JANEIRO');"
             "insert into CIDADE (CODCID, CIDADE, CODNFE) values (1, 'RIO DE JANEIRO', 3304557);"
             "insert into BAIRRO (CODBAI, BAIRRO) values (1, 'CENTRO');"
             "update LOJA set ESTADO = 'RJ', CODBAI = 1, CODCID = 1, TP1 = '3' where CDLOJA = '001';"
             "update IMPOSTOMERC set CST = '00', ESPECIETRIB = '102', ORIGMERC = '0', NCM = '73181500';"
             "update CLIENTES set ESTRES = 'RJ' where CDCLIE = 3;"
             "update CABVENDAS set DESCACRES = 10.65 where NBOLETO = 500;"
             "update CONTASARECEBER set DESCONTO = 190 where SEQUENCIA = 72");
    semItens([&](TFrm_CabDevVendas& f) {
        noItem(f, [&](TFrm_DetalhesDevMercVendas& d) {
            digitaESai(d.Edt_Produto, QStringLiteral("P1"));
            // The share of P1 in CX is 3,75 over 3 units, or 1,25 each, and 12,50 − 1,25 = 11,25.
            EXPECT_EQ(d.Edt_PrecoUnit->text(), "11,25") << "12,50 less its share of the header's discount";
            digitaESai(d.Edt_Qtde, QStringLiteral("2"));
            d.Btn_SalvarGrp->click();
        });
        EXPECT_EQ(linhasItens(f), QStringList{"1|P1|CX|2|11.25"});
        EXPECT_EQ(f.LblTotal->text(), "22,50");
        f.ChkDesconta->click();
        naListaTitulos(f, [&](TFrm_ConsultaDevTitulosVendas& l) {
            // The order matters. Title 2 goes first and takes its whole balance of 10,00, so title
            // 1 is offered 22,50 − 10,00 = 12,50. The other way round, title 1 could cover all
            // 22,50 and leave nothing for title 2.
            const struct {
                const char* parcela;
                const char* proposto;
            } titulos[] = {{"2", "10,00"}, {"1", "12,50"}};   // the balance of 10,00, then what is left of 22,50
            for (const auto& c : titulos) {
                SCOPED_TRACE(c.parcela);
                // The handler types only the instalment and saves the proposed amount untouched,
                // so the proposal also has to pass the dialog's own limits.
                script.onForm<TFrm_DetalhesDevTitulosVendas>([&](TFrm_DetalhesDevTitulosVendas& d) {
                    digitaESai(d.Edt_Parcela, QString::fromLatin1(c.parcela));
                    EXPECT_EQ(d.Edt_Valor->text(), QLatin1String(c.proposto));
                    d.Frame21->Btn_Salvar->click();
                    if (d.isVisible())
                        d.Frame21->_SairGrp->click();
                });
                l.TFrameBase1->TbIncluir->click();
                EXPECT_EQ(script.pendingForms(), 0);
            }
        });
        salva(f);
    });
    EXPECT_EQ(gravado("select PRUNIT from DEVMERCVENDAS"), QStringList{"11.25"});
    EXPECT_EQ(gravado("select TOTBOLETO from CABDEVVENDAS"), QStringList{"22.50"}) << "credited what was paid";
    EXPECT_EQ(gravado("select NPARCELA, VALORADESCONTAR from DEVTITULOSVENDAS order by NPARCELA"),
              (QStringList{"1|12.50", "2|10.00"}));
}

// An agency sale writes its receivables into the same store, number and client as sale 500: the
// return of sale 500 is offered only the sale's own, in the lookup, typed, and in what is left to
// discount.
TEST_F(DetalhesDevVendasTest, AnAgencySalesReceivableOfTheSameNumberIsNotOffered)
{
    // Receivable 74 is open, has a balance of 90 and shares client, store and number with the
    // sale's own. Only its ORIGEM of T sets it apart, so a filter on the other columns would let
    // it through.
    tdb.exec("insert into CONTASARECEBER (SEQUENCIA, CDCLIE, CDLOJA, NBOLETO, PARCELA, VLTIT, DESCONTO, DTVNC, CDMPG, SITUACAO, ORIGEM,"
             " DUPLICATA) values (74, 3, '001', 500, 4, 90, 0, '2026-04-20', '01', 'A', 'T', 'AG/4')");
    semItens([&](TFrm_CabDevVendas& f) {
        incluiItem(f, QStringLiteral("P1"), QStringLiteral("1"));
        f.ChkDesconta->click();
        naListaTitulos(f, [&](TFrm_ConsultaDevTitulosVendas& l) {
            script.onForm<TFrm_DetalhesDevTitulosVendas>([&](TFrm_DetalhesDevTitulosVendas& d) {
                // The lookup opens from inside the title dialog, so its handler is queued there,
                // just before its button is clicked. It walks the whole query, which must hold 71
                // and 72 but neither 73 nor 74.
                script.onForm<TFrm_TelaCampo>([&](TFrm_TelaCampo& t) {
                    QStringList linhas;
                    for (t.IBQuery1->first(); !t.IBQuery1->eof(); t.IBQuery1->next())
                        linhas << t.IBQuery1->fieldByName("SEQUENCIA").asString();
                    EXPECT_EQ(linhas, (QStringList{"71", "72"}));
                    t.close();
                });
                d.BtnTitulo->click();
                EXPECT_EQ(script.pendingForms(), 0);
                d.Frame21->_SairGrp->click();
            });
            l.TFrameBase1->TbIncluir->click();
            EXPECT_EQ(script.pendingForms(), 0);
            script.clearMessages();
            // The instalment number 4 belongs to title 74 alone. Typing it goes round the lookup,
            // so this shows that the typed search applies the same filter.
            incluiTitulo(l, QStringLiteral("4"), QStringLiteral("1,00"));
            EXPECT_TRUE(script.texts().contains("O código de contas a receber não foi cadastrado.")) << script.texts().join('|').toStdString();
            EXPECT_EQ(f.ClientDataSetTit->recordCount(), 0);
            // The sale's own all discounted: the agency's open one leaves nothing to choose.
            tdb.exec("update CONTASARECEBER set DESCONTO = VLTIT where SEQUENCIA in (71, 72, 73)");
            script.clearMessages();
            l.TFrameBase1->TbIncluir->click();
            EXPECT_EQ(script.texts(), QStringList{"Os títulos desta venda já foram todos devolvidos."});
            EXPECT_EQ(script.pendingForms(), 0);
        });
        sai(f);
    });
    EXPECT_EQ(descontoDe(74), "0.00");
}

// The return is stored directly by GravaDevolucaoVenda and then opened in the editor, so its two
// discounts reach the dialogs as saved rows. Amounts are in cents: 2000 + 1750 make the 37,50 of
// the three boxes.
TEST_F(DetalhesDevVendasTest, AStoredDiscountIsChangedAgainstItsReceivableAndOneReceivedSinceStaysAsStored)
{
    CabecalhoDevolucaoVenda c = cabecalhoDaVenda500();
    c.poe(QStringLiteral("TIPOCRED"), QStringLiteral("D"));
    Transaction& t = dm->IBTransactionQuiroval;
    const QList<ItemDevolucaoVenda> itens{{1, QStringLiteral("P1"), QStringLiteral("CX"), 3, 1250, 18, QStringLiteral("1202")}};
    c.numero = GravaDevolucaoVenda(t, c, itens,
                                   {{71, 1, QStringLiteral("DEVOLUÇÃO DE VENDA "), 2000, QStringLiteral("01"), QDate(2026, 4, 2)},
                                    {72, 2, QStringLiteral("DEVOLUÇÃO DE VENDA "), 1750, QStringLiteral("01"), QDate(2026, 5, 2)}});
    t.commitRetaining();
    ASSERT_EQ(descontoDe(71), "20.00");
    // The stored 20,00 of instalment 1 counts back: 190,00 fits a balance of 180,00 + 20,00.
    tdb.exec("update CONTASARECEBER set SITUACAO = 'P' where SEQUENCIA = 72");
    naListaDevolucoes([&](TFrm_ConsultaDevVendas& l) {
        abreEditor(l, false, [&](TFrm_CabDevVendas& f) {
            EXPECT_TRUE(f.ChkDesconta->isChecked());
            naListaTitulos(f, [&](TFrm_ConsultaDevTitulosVendas& tl) {
                EXPECT_EQ(f.ClientDataSetTit->recordCount(), 2);
                // altera puts the cursor on the title's row, since the button works on the current
                // one, and queues the dialog before clicking. Messages are cleared before the
                // click, so what `confere` finds was raised while the dialog was opening. A
                // refused save leaves the dialog visible, and it is then closed without changing
                // the row.
                auto altera = [&](int sequencia, const QString& valor, const std::function<void(TFrm_DetalhesDevTitulosVendas&)>& confere) {
                    ASSERT_TRUE(f.ClientDataSetTit->locate(QStringLiteral("SeqContasaReceber"), sequencia));
                    script.onForm<TFrm_DetalhesDevTitulosVendas>([&](TFrm_DetalhesDevTitulosVendas& d) {
                        EXPECT_EQ(d.windowTitle(), "Alteração de Títulos");
                        EXPECT_FALSE(d.Edt_Parcela->isEnabled());
                        confere(d);
                        digitaESai(d.Edt_Valor, valor);
                        d.Frame21->Btn_Salvar->click();
                        if (d.isVisible())
                            d.Frame21->_SairGrp->click();
                    });
                    script.clearMessages();
                    tl.TFrameBase1->TbAlterar->click();
                };
                altera(71, QStringLiteral("190,00"), [](TFrm_DetalhesDevTitulosVendas& d) {
                    // The balance shown is the receivable's own, 200,00 − 20,00, with the stored
                    // discount still taken off. The limit adds that 20,00 back, which is why
                    // 190,00 passes although it is above the 180,00 on the label.
                    EXPECT_EQ(d.LblSaldo->text(), "180,00");
                    EXPECT_EQ(d.Edt_Historico->text(), "Devolução de venda ");
                });
                EXPECT_EQ(f.ClientDataSetTit->fieldByName("Descontar").asString(), "190");
                altera(72, QStringLiteral("1,00"), [&](TFrm_DetalhesDevTitulosVendas&) {
                    EXPECT_TRUE(script.texts().contains("O código de contas a receber não foi cadastrado."));
                });
                EXPECT_EQ(f.ClientDataSetTit->fieldByName("Descontar").asString(), "17.5") << "the row stays as stored";
                // The answer is queued before the click because the question is asked during it.
                // The cursor is still on title 72, where the last call of altera left it, so that
                // is the row removed.
                script.answer(ui::Button::Yes);
                tl.TFrameBase1->TbExcluir->click();
                EXPECT_EQ(script.lastText(), "Deseja excluir o título  72 ?");
                EXPECT_EQ(f.ClientDataSetTit->recordCount(), 1);
            });
            salva(f, 2);
        });
    });
    // The stored 20,00 is replaced and not added to, which would have given 210,00. For title 72,
    // 67,50 − 17,50 returns it to the 50,00 it had before the return.
    EXPECT_EQ(descontoDe(71), "190.00");
    EXPECT_EQ(descontoDe(72), "50.00") << "the removed discount is given back, received or not";
}

} // namespace
