// The agency sale header and its item and instalment windows on a real database, driven as a clerk
// does: a new sale typed through the list, its items and its instalments and saved with its number
// and postings; a cancelled one leaving the counter; item numbers, the item form's checks and its
// price from the client's price table; the closing check of the instalments against the commission.
#include "tests/sales/AmbienteVendasTerceiros.h"
#include "tests/support/ReleTeste.h"

#include "core/TelaPar.h"
#include "core/UnitTelaCampo.h"
#include "db/Query.h"
#include "orders/Unt_EscolhePrecoVenda.h"

#include <QComboBox>

namespace {

// The empty body gives the tests below their suite name and a type that PeloRele can wrap; the
// database, the scripted answers and the window helpers come from the base and the included
// headers.
class DetalhesCabVendasTTest : public AmbienteVendasTerceiros {};

// A workstation whose wire loses the answer of the agency sale's commit (the tests' server through
// the tests' relay): told that it may have been done; the same Salvar after the return finds the
// sale by its own stamp, and neither a second sale nor a second number nor its titles twice.
using ServidorVendasT = PeloRele<DetalhesCabVendasTTest>;

// One item of P2, 10 at 10,00, makes a sale of 100,00, and one term makes one instalment, so every
// count checked at the end has a small known value. The counter starts at 40, so one step to 41 is
// the proof that the second Salvar took no number of its own.
TEST_F(ServidorVendasT, ADoubtfulInclusionSavedAgainIsPostedOnce)
{
    // These live outside the lambdas because the header window is gone by the time they are
    // checked.
    QStringList naQueda, depois;
    bool fechou = false;
    // The windows are nested as the clerk opens them: list, header, then items or instalments.
    // Each helper takes the work to do while its window is open, and the lambdas capture by
    // reference, which holds because they run before the test body ends.
    naLista([&](TFrm_ConsultaCabVendasT& l) {
        noCabecalho(l, true, [&](TFrm_DetalhesCabVendasT& c) {
            preenche(c.Edt_Cliente1, "4");
            preenche(c.Edt_CdFrn, "5");
            preenche(c.Edt_CdFrn1, "9");
            preenche(c.Edt_prazo[0], "30");
            nosItens(c, [&](TFrm_ConsultaMercadoriasCabVendasT& li) {
                novoItem(li, [&](TFrm_DetalhesMercVendasT& d) {
                    item(d, "P2", "10");
                    d.TFrame21->_SairGrp->click();
                });
                li.TFrameBase1->TbFechar->click();
            });
            // The answer has to be queued before the window is asked for: changed terms raise a
            // question on the way into the instalments, and nothing could answer it afterwards.
            script.answer(ui::Button::Yes);
            nasParcelas(c, [&](TFrm_ConsultaParcelasCabVendasT& lp) { lp.TFrameBase1->TbFechar->click(); });
            // An ASSERT here returns from this lambda alone, not from the test: the rest of the
            // save is skipped, but the checks after naLista still run.
            ASSERT_FALSE(c.Salvar->isHidden());
            // The first save goes through the relay, which drops the answer to the commit. The
            // messages gathered meanwhile are kept apart from those of the second save, so that
            // ConfereGravacaoRefeita can judge the two separately.
            naQueda = SalvaPerdendoAResposta(*dm, rele_, script, [&] {
                script.answer(ui::Button::Yes);   // "Confirma a gravação ?"
                c.Salvar->click();
            });
            ASSERT_TRUE(c.isVisible()) << "the header keeps what was typed";
            c.Salvar->click();
            // Read at once after the second click, before the way out below can add a question of
            // its own.
            depois = script.texts();
            fechou = !c.isVisible();
            // A header that is still open must be left through Sair, or the windows around it
            // would not end and the database checks would not be reached. fechou already holds the
            // result, so this way out does not hide a failure.
            if (!fechou) {
                script.answer(ui::Button::Yes);
                c.Sair->click();
            }
        });
    });
    ConfereGravacaoRefeita(naQueda, depois, fechou);
    EXPECT_EQ(gravado("select count(*) from CABVENDAST"), QStringList{"1"});
    EXPECT_EQ(gravado("select SEQVENDAST from CONFIG"), QStringList{"41"});
    EXPECT_EQ(gravado("select count(*) from MERCVENDAST"), QStringList{"1"});
    // An instalment has one title to receive, so the two counts must match; titles posted a second
    // time would give 2 against 1.
    EXPECT_EQ(gravado("select count(*) from CONTASARECEBER"), gravado("select count(*) from PARCVENDAST"));
}

// The figures can be followed from end to end: 2 x 25,00 plus 5 x 10,00 is 100,00; 10 % of it in
// three terms is 3,33 each; 40 % of 3,33 is 1,33 for the creditor. The window checks come first
// and the table checks last, since nothing is read back from the sale's tables before Salvar.
TEST_F(DetalhesCabVendasTTest, ANewSaleTypedThroughItsWindowsIsSavedWithTheNextNumberAndItsCommissionPosted)
{
    naLista([&](TFrm_ConsultaCabVendasT& l) {
        EXPECT_EQ(l.windowTitle(), QStringLiteral("Vendas de terceiros da empresa: 001   -  LOJA UM"));
        EXPECT_EQ(principal->ContextoMenu, QStringLiteral("Vendas"));
        // A new sale shows the next number; leaving it takes none.
        noCabecalho(l, true, [&](TFrm_DetalhesCabVendasT& c) {
            // The 41 is the stored counter, 40, plus one. It is shown before it is taken, which is
            // why the next header opened shows 41 again.
            EXPECT_EQ(c.LblBoleto->text(), "41");
            script.answer(ui::Button::Yes);
            c.Sair->click();
        });
        EXPECT_EQ(gravado("select SEQVENDAST from CONFIG"), QStringList{"40"});

        noCabecalho(l, true, [&](TFrm_DetalhesCabVendasT& c) {
            EXPECT_EQ(c.windowTitle(), QStringLiteral("Inclusão de vendas de terceiros da empresa: 001   -  LOJA UM"));
            EXPECT_EQ(c.LblBoleto->text(), "41");
            // The default client, its representative and the representative's commission.
            EXPECT_EQ(c.Edt_cliente->text(), "3");
            EXPECT_EQ(c.LblCliente->text(), "MARIA FANTASIA DE TESTES LTDA");
            EXPECT_EQ(c.Edt_CdCom->text(), "R1");
            EXPECT_EQ(c.LblComis->text(), "ROBERTO");
            EXPECT_EQ(c.Edt_PercComis->text(), "10,00");
            EXPECT_TRUE(c.Salvar->isHidden()) << "a description refresh in code shows no save";
            EXPECT_EQ(c.Lblfinanceiro->text(), "O financeiro está configurado para ser gerado ao gravar a venda.");
            preenche(c.Edt_Cliente1, "4");
            EXPECT_EQ(c.lblcliente1->text(), "FABRICA");
            preenche(c.Edt_CdFrn, "5");
            EXPECT_EQ(c.LblFornecedor->text(), "FIRMA");
            // The share of the commission passed on to the creditor typed next. It comes back as
            // VALORC in the instalments and as the amounts to pay: 3,33 x 40 % = 1,332, kept as
            // 1,33.
            preenche(c.Edt_Perc, "40");
            preenche(c.Edt_CdFrn1, "9");
            EXPECT_EQ(c.LblCredor->text(), "CREDOR");
            // Three neighbouring boxes filled, so the instalments are numbered 1 to 3; the number
            // follows the box, as the instalment test shows with gaps.
            preenche(c.Edt_prazo[0], "30");
            preenche(c.Edt_prazo[1], "60");
            preenche(c.Edt_prazo[2], "90");

            nosItens(c, [&](TFrm_ConsultaMercadoriasCabVendasT& li) {
                EXPECT_EQ(li.windowTitle(), "Produtos da Venda nº 41");
                novoItem(li, [&](TFrm_DetalhesMercVendasT& d) {
                    EXPECT_EQ(d.windowTitle(), "Inclusão de produtos");
                    // The client's table 4 and the product's commission.
                    preenche(d.Edt_Mercadoria, "P1");
                    EXPECT_EQ(d.LblMercadoria->text(), "PARAFUSO SEXTAVADO");
                    EXPECT_EQ(d.Edt_PrUnit->text(), "25,00");
                    EXPECT_EQ(d.Edt_Comissao->text(), "5,00");
                    preenche(d.Edt_Qtde, "2");
                    QTest::keyClick(d.Edt_PrUnit, Qt::Key_Tab);   // leaving the price recomputes
                    EXPECT_EQ(d.LblPrecoVenda->text(), "50,00");
                    d.TFrame21->Btn_Salvar->click();
                    // The form stays for the next item; table 4 at 0 gives price 1.
                    EXPECT_TRUE(d.Edt_Mercadoria->text().isEmpty());
                    // This helper fills the form and saves it too, so only the exit click remains.
                    // 5 x 10,00 adds 50,00 to the 50,00 of the first item.
                    item(d, "P2", "5");
                    d.TFrame21->_SairGrp->click();
                });
                EXPECT_EQ(li.LblTotProdutos->text(), "100,00");
                li.TFrameBase1->TbFechar->click();
            });
            // These rows are the header's working list in memory, in the order item, product,
            // quantity and price; the table MERCVENDAST gets them when the sale is saved.
            EXPECT_EQ(itens(c), (QStringList{"1|P1|2|25", "2|P2|5|10"}));
            // Closing the item window is what carries its total up to the header, and the
            // instalments are worked out from there.
            EXPECT_EQ(c.Edt_Valor->text(), "100,00");
            EXPECT_EQ(c.LblTotalNota->text(), "100,00");

            // 100,00 in three terms at 10 %: 3,33 each, 9,99 due; the list agrees.
            script.clearMessages();
            script.answer(ui::Button::Yes);
            nasParcelas(c, [&](TFrm_ConsultaParcelasCabVendasT& lp) {
                EXPECT_EQ(lp.windowTitle(), "Parcelas da venda nº 41");
                EXPECT_EQ(lp.LblTotNota->text(), "100,00");
                // The total is the sum of the rounded instalments, 3 x 3,33 = 9,99, and not the
                // 10,00 that 10 % of 100,00 gives. The lost cent must not count as a disagreement.
                EXPECT_EQ(lp.LblTotParcelas->text(), "9,99");
                EXPECT_EQ(lp.RotuloTotParcelas->text(), "Comissão a receber R$");
                lp.TFrameBase1->TbFechar->click();
            });
            // Comparing the whole list of messages also proves what was not said: no difference in
            // the totals and no missing means of payment.
            EXPECT_EQ(script.texts(), QStringList{"Você mudou os prazos de pagamento, o sistema vai incluir novos "
                                                  "vencimentos, deseja continuar ?"});
            ASSERT_FALSE(c.Salvar->isHidden());
            script.clearMessages();
            script.answer(ui::Button::Yes);
            c.Salvar->click();
            EXPECT_EQ(script.texts(), QStringList{"Confirma a gravação ?"});
        });
        // Back in the list, the current sale is the one just saved, so the clerk lands on the new
        // row.
        EXPECT_EQ(l.VendaAtual(), 41);
    });
    EXPECT_EQ(gravado("select SEQVENDAST from CONFIG"), QStringList{"41"});
    // Two clients and two suppliers are stored side by side, and distinct codes show that none is
    // swapped: 3 is the default client and 4 the one typed in Edt_Cliente1; 5 comes from Edt_CdFrn
    // and 9 from Edt_CdFrn1.
    EXPECT_EQ(gravado("select NBOLETO, CDCLIE, CDCLIE1, CDCOM, CDFRN, CDFRN1, TOTBOLETO, PERCCOMIS, PERC, PRAZO1, PRAZO3,"
                      " USUARIOCAD from CABVENDAST"),
              QStringList{"41|3|4|R1|5|9|100.00|10.00|40.00|30|90|ANA"});
    // Both rows carry T in TIPOOPER although their quantities are positive. In the list in memory
    // a positive quantity carries V, as the test of the item form shows, so the stored letter is
    // not a plain copy of that row.
    EXPECT_EQ(gravado("select ITEM, CDMRC, QUANTIDADE, PRUNIT, COMISSAOPRODVENDA, TIPOOPER from MERCVENDAST order by ITEM"),
              (QStringList{"1|P1|2|25.00|5.00|T", "2|P2|5|10.00|3.00|T"}));
    // Nobody typed a means of payment or an account in this test: BOL and 7 are filled in when the
    // instalments are generated, which is why the save finds every means present.
    EXPECT_EQ(gravado("select NPARCELA, VALOR, VALORC, CDMPG, CODCONTA from PARCVENDAST order by NPARCELA"),
              (QStringList{"1|3.33|1.33|BOL|7", "2|3.33|1.33|BOL|7", "3|3.33|1.33|BOL|7"}));
    // The commission is charged to client 4, the one typed in Edt_Cliente1, and not to the buying
    // client 3.
    EXPECT_EQ(gravado("select PARCELA, VLTIT, CDCLIE, ORIGEM from CONTASARECEBER order by PARCELA"),
              (QStringList{"1|3.33|4|T", "2|3.33|4|T", "3|3.33|4|T"}));
    // The amounts to pay take VALORC, not VALOR, and go to the creditor 9, not to supplier 5.
    EXPECT_EQ(gravado("select PARCELA, VLTIT, CDFRN from CONTASAPAGAR order by PARCELA"),
              (QStringList{"1|1.33|9", "2|1.33|9", "3|1.33|9"}));
}

// Items number 1 to n: a deletion moves the later ones down and lowers the counter, an alteration
// keeps both; an empty list says so.
TEST_F(DetalhesCabVendasTTest, ItemsAreNumberedFromOneAndADeletionRenumbersThem)
{
    naLista([&](TFrm_ConsultaCabVendasT& l) {
        noCabecalho(l, true, [&](TFrm_DetalhesCabVendasT& c) {
            nosItens(c, [&](TFrm_ConsultaMercadoriasCabVendasT& li) {
                script.clearMessages();
                // Neither button may open a form or ask for a confirmation here: the only texts
                // expected are the two notices, one for each click.
                li.TFrameBase1->TbAlterar->click();
                li.TFrameBase1->TbExcluir->click();
                EXPECT_EQ(script.texts(), (QStringList{"Arquivo vazio.", "Arquivo vazio."}));
                novoItem(li, [&](TFrm_DetalhesMercVendasT& d) {
                    item(d, "P1", "1");
                    item(d, "P2", "2");
                    item(d, "P1", "3");   // the same product again
                    d.TFrame21->_SairGrp->click();
                });
                EXPECT_EQ(itens(c), (QStringList{"1|P1|1|25", "2|P2|2|10", "3|P1|3|25"}));
                // Delete item 2.
                c.ClientDataSetProdutos->locate("ITEM", 2);
                script.answer(ui::Button::Yes);
                li.TFrameBase1->TbExcluir->click();
                EXPECT_EQ(script.lastText(), "Deseja excluir o item  2 ?");
                // The former item 3 is now 2 with its product, quantity and price untouched; only
                // the number moves.
                EXPECT_EQ(itens(c), (QStringList{"1|P1|1|25", "2|P1|3|25"}));
                // ContadorItens is the number the next item will get, not the number of items: 4
                // after three inclusions, 3 after one deletion, and 1 for an empty list.
                EXPECT_EQ(c.ContadorItens, 3);
                // Alter item 1: its number and the counter stay.
                c.ClientDataSetProdutos->locate("ITEM", 1);
                // What to do in the form is registered before TbAlterar is clicked, because the
                // click opens the form and comes back only when it is over.
                script.onForm<TFrm_DetalhesMercVendasT>([&](TFrm_DetalhesMercVendasT& d) {
                    EXPECT_EQ(d.windowTitle(), "Alteração de produtos");
                    EXPECT_FALSE(d.Edt_Mercadoria->isEnabled());
                    EXPECT_EQ(d.Edt_Qtde->text(), "1,00");
                    digita(d.Edt_Qtde, "4");
                    d.TFrame21->Btn_Salvar->click();
                });
                li.TFrameBase1->TbAlterar->click();
                // Had the alteration moved the counter, the item added next would be numbered 4
                // and leave a gap after 2.
                EXPECT_EQ(c.ContadorItens, 3);
                novoItem(li, [&](TFrm_DetalhesMercVendasT& d) {
                    item(d, "P2", "1");
                    d.TFrame21->_SairGrp->click();
                });
                EXPECT_EQ(itens(c), (QStringList{"1|P1|4|25", "2|P1|3|25", "3|P2|1|10"}));
                // 4 x 25 + 3 x 25 + 1 x 10 = 185, so the altered quantity, the renumbered item and
                // the new one are all counted.
                EXPECT_EQ(li.LblTotProdutos->text(), "185,00");
                li.TFrameBase1->TbFechar->click();
            });
            EXPECT_EQ(c.Edt_Valor->text(), "185,00");
            EXPECT_EQ(c.LblTotalNota->text(), "185,00");
            script.answer(ui::Button::Yes);
            c.Sair->click();
        });
    });
    // The sale is abandoned with three items in its list, so any row found here would have been
    // written by an item window by itself.
    EXPECT_EQ(gravado("select count(*) from MERCVENDAST"), QStringList{"0"}) << "the item windows write nothing";
}

// The item form's checks, each refusing with nothing posted, and what a typed quantity becomes.
TEST_F(DetalhesCabVendasTTest, TheItemFormRefusesWhatIsNoQuantityAndKeepsASignedOne)
{
    // A row of the table below: what is typed and what must come of it. An empty mensagens means
    // that the form accepts the item.
    struct Caso {
        const char* quantidade;   // typed
        const char* preco;        // typed over the proposed price; null: as proposed
        QStringList mensagens;
        const char* item;         // the row posted; null: none
    };
    // The first row has both quantity and price at zero and expects one message only: the quantity
    // is checked first and a refusal stops there. The second row gives a good quantity so that the
    // price check is reached.
    const Caso casos[] = {
        {"0", "0", {"O campo quantidade não foi preenchido."}, nullptr},
        {"2", "0", {"O campo preço unitário não foi preenchido."}, nullptr},
        {"1,2,3", nullptr, {"A quantidade informada não é um número válido."}, nullptr},
        {"--2", nullptr, {"A quantidade informada não é um número válido."}, nullptr},
        {"1.5", nullptr, {}, "1|P1|1.5|25|V"},   // a typed point is the decimal comma
        {"-2", nullptr, {}, "1|P1|-2|25|T"},     // a return, saved as typed
        {"2x", nullptr, {}, "1|P1|2|25|V"},      // a letter is refused as it is typed
    };
    naLista([&](TFrm_ConsultaCabVendasT& l) {
        noCabecalho(l, true, [&](TFrm_DetalhesCabVendasT& c) {
            for (const Caso& k : casos) {
                SCOPED_TRACE(k.quantidade);
                // Emptying the list does not touch the counter, so both are put back by hand.
                // Without the second step the row accepted after 1.5 would come out as item 2 and
                // the expected "1|P1|..." would fail.
                c.ClientDataSetProdutos->emptyTable();
                c.ContadorItens = 1;
                nosItens(c, [&](TFrm_ConsultaMercadoriasCabVendasT& li) {
                    novoItem(li, [&](TFrm_DetalhesMercVendasT& d) {
                        // The product goes first because it brings the price 25,00 with it; a
                        // price typed before would be overwritten by the proposal.
                        preenche(d.Edt_Mercadoria, "P1");
                        preenche(d.Edt_Qtde, QString::fromLatin1(k.quantidade));
                        if (k.preco)
                            preenche(d.Edt_PrUnit, QString::fromLatin1(k.preco));
                        // Cleared right before the save, so that the comparison sees what
                        // Btn_Salvar says and nothing said while the fields were filled.
                        script.clearMessages();
                        d.TFrame21->Btn_Salvar->click();
                        EXPECT_EQ(script.texts(), k.mensagens);
                        // Needed in both outcomes: a refusal keeps the form open for correction,
                        // and an accepted inclusion keeps it open for the next item.
                        d.TFrame21->_SairGrp->click();
                    });
                    li.TFrameBase1->TbFechar->click();
                });
                QStringList linhas;
                // The rows are read here field by field because TIPOOPER is wanted as well, which
                // itens() does not give.
                MemTable& t = *c.ClientDataSetProdutos;
                for (t.first(); !t.eof(); t.next())
                    linhas << QStringLiteral("%1|%2|%3|%4|%5")
                                  .arg(t.fieldByName("ITEM").asInteger())
                                  .arg(t.fieldByName("CDMRC").asString())
                                  .arg(t.fieldByName("QUANTIDADE").asFloat())
                                  .arg(t.fieldByName("PRUNIT").asFloat())
                                  .arg(t.fieldByName("TIPOOPER").asString());
                // A refused item must leave the list empty, not a half-filled row.
                EXPECT_EQ(linhas, k.item ? QStringList{QString::fromLatin1(k.item)} : QStringList{});
            }
            script.answer(ui::Button::Yes);
            c.Sair->click();
        });
    });
}

// The price from the buying client's table: the fifteen columns through a fixed table, price 1
// for anything else (never a database error), 0,00 for an inactive product; the picker's line 16
// hands the promotion price.
TEST_F(DetalhesCabVendasTTest, ThePriceComesFromTheClientsTableThroughAFixedListOfColumns)
{
    // A row of the table below: the price table stored for the client, the product typed, and the
    // price and commission the form must then show, as formatted text.
    struct Caso {
        const char* cdpreco;      // null: none
        const char* produto;
        const char* preco;
        const char* comissao;
    };
    // P1 costs 20,00 at price 1 and 25,00 at table 4, so the two paths can be told apart. "16" is
    // one past the fifteen columns, while "4;" and "x" are no table number at all; all three fall
    // back to 20,00. P2 has table 4 at zero and falls back to its price 1, 10,00.
    const Caso casos[] = {
        {"0", "P1", "20,00", "5,00"},    {nullptr, "P1", "20,00", "5,00"}, {"4", "P1", "25,00", "5,00"},
        {"4", "P2", "10,00", "3,00"},    {"16", "P1", "20,00", "5,00"},    {"4;", "P1", "20,00", "5,00"},
        {"x", "P1", "20,00", "5,00"},    {"4", "P3", "0,00", "0,00"},
    };
    naLista([&](TFrm_ConsultaCabVendasT& l) {
        noCabecalho(l, true, [&](TFrm_DetalhesCabVendasT& c) {
            nosItens(c, [&](TFrm_ConsultaMercadoriasCabVendasT& li) {
                for (const Caso& k : casos) {
                    SCOPED_TRACE(std::string(k.cdpreco ? k.cdpreco : "(none)") + " " + k.produto);
                    // The client is changed while the header stays open, so a price kept from the
                    // opening of the header would fail from the first row with table 4 on. Client
                    // 3 is the default buying client; the null is written without quotes to be a
                    // real null, not the word.
                    tdb.exec(QStringLiteral("update CLIENTES set CDPRECO = %1 where CDCLIE = 3")
                                 .arg(k.cdpreco ? QStringLiteral("'%1'").arg(QLatin1String(k.cdpreco)) : QStringLiteral("null")));
                    script.clearMessages();
                    novoItem(li, [&](TFrm_DetalhesMercVendasT& d) {
                        preenche(d.Edt_Mercadoria, QString::fromLatin1(k.produto));
                        EXPECT_EQ(d.Edt_PrUnit->text(), QString::fromLatin1(k.preco));
                        EXPECT_EQ(d.Edt_Comissao->text(), QString::fromLatin1(k.comissao));
                        d.TFrame21->_SairGrp->click();
                    });
                    // Only the inactive product is told.
                    EXPECT_EQ(script.texts(), QString::fromLatin1(k.produto) == QLatin1String("P3")
                                                  ? QStringList{"O Produto não foi cadastrado."}
                                                  : QStringList{});
                }
                // The last row above left client 3 at table 4, so P1 is first proposed at 25,00
                // and the picker has a different price to replace.
                novoItem(li, [&](TFrm_DetalhesMercVendasT& d) {
                    preenche(d.Edt_Mercadoria, "P1");
                    script.onForm<TFrm_EscolhePrecoVenda>([](TFrm_EscolhePrecoVenda& p) {
                        p.ComboBox->setCurrentIndex(15);
                        p._SairGrp->click();
                    });
                    d.BtnTabPrecos->click();
                    EXPECT_EQ(d.Edt_PrUnit->text(), "18,00");
                    d.TFrame21->_SairGrp->click();
                });
                li.TFrameBase1->TbFechar->click();
            });
            script.answer(ui::Button::Yes);
            c.Sair->click();
        });
    });
}

// The instalments: the closing check holds the commission to receive against the commission due;
// one edited away from it is told and keeps the save hidden; the form's own rules.
TEST_F(DetalhesCabVendasTTest, TheInstalmentsAgreeWithTheCommissionDueNotWithTheNoteTotal)
{
    // 10 of P2 at 10,00 make a note of 100,00 and a commission of 10,00. The instalments are held
    // against the 10,00; measured against the note, even the untouched ones would be refused.
    naLista([&](TFrm_ConsultaCabVendasT& l) {
        noCabecalho(l, true, [&](TFrm_DetalhesCabVendasT& c) {
            // Boxes 2 and 5 are filled and the others left empty, to show that an instalment keeps
            // the number of its box and is not counted from 1.
            preenche(c.Edt_prazo[1], "30");
            preenche(c.Edt_prazo[4], "60");
            // This flag is what makes the way into the instalments ask about changed terms, the
            // question answered further down.
            EXPECT_TRUE(c.PrazosMudaram);
            script.clearMessages();
            // Without items there is no total to divide, so the button only gives its notice. No
            // window is scripted here because none may open.
            c.Parcelas->click();
            EXPECT_EQ(script.texts(), QStringList{"Antes de inserir os vencimentos, insira os produtos."});
            nosItens(c, [&](TFrm_ConsultaMercadoriasCabVendasT& li) {
                novoItem(li, [&](TFrm_DetalhesMercVendasT& d) {
                    item(d, "P2", "10");
                    d.TFrame21->_SairGrp->click();
                });
                li.TFrameBase1->TbFechar->click();
            });
            script.clearMessages();
            script.answer(ui::Button::Yes);
            nasParcelas(c, [&](TFrm_ConsultaParcelasCabVendasT& lp) {
                MemTable& t = *c.ClientDataSetParcelas;
                QStringList numeros;
                for (t.first(); !t.eof(); t.next())
                    numeros << t.fieldByName("NPARCELA").asString() + QLatin1Char('=') + t.fieldByName("VALOR").asString();
                EXPECT_EQ(numeros, (QStringList{"2=5", "5=5"})) << "terms 2 and 5, half the total each";
                // Instalment 2 edited to 3,00.
                t.locate("NPARCELA", 2);
                script.onForm<TFrm_DetalhesParcVendasT>([&](TFrm_DetalhesParcVendasT& d) {
                    // In an alteration the number is locked, since it identifies the instalment.
                    EXPECT_FALSE(d.Edt_Parcela->isEnabled());
                    EXPECT_TRUE(d.Edt_Duplicata->isHidden());
                    EXPECT_EQ(d.RotuloValor->text(), "Comissão a receber");
                    // 3,00 here and the untouched 5,00 of instalment 5 make 8,00, which is 2,00
                    // short of the commission due.
                    preenche(d.Edt_Valor, "3");
                    preenche(d.Edt_Valorc, "0");   // may be 0
                    d.TFrame21->Btn_Salvar->click();
                });
                lp.TFrameBase1->TbAlterar->click();
                EXPECT_EQ(lp.LblTotParcelas->text(), "8,00");
                // The comparison is made on closing, not on saving the instalment, so several can
                // be edited in turn before they have to agree.
                lp.TFrameBase1->TbFechar->click();
            });
            EXPECT_EQ(script.texts(), (QStringList{"Você mudou os prazos de pagamento, o sistema vai incluir novos "
                                                   "vencimentos, deseja continuar ?",
                                                   "O total da nota está diferente do total das parcelas."}));
            EXPECT_TRUE(c.Salvar->isHidden());
            EXPECT_FALSE(c.ParcelasConferem);
            // Asked again: the values changed; the new instalments agree.
            script.clearMessages();
            script.answer(ui::Button::Yes);
            // The terms are the same as before, so the question is now the one about values. Yes
            // builds the instalments anew at 5,00 each, and the 3,00 typed by hand is lost.
            nasParcelas(c, [&](TFrm_ConsultaParcelasCabVendasT& lp) {
                EXPECT_EQ(lp.LblTotParcelas->text(), "10,00");
                // A new instalment: a repeated number is emptied; a means that is no cheque hides the kind.
                script.onForm<TFrm_DetalhesParcVendasT>([&](TFrm_DetalhesParcVendasT& d) {
                    preenche(d.Edt_Parcela, "5");
                    EXPECT_TRUE(d.Edt_Parcela->text().isEmpty());
                    preenche(d.Edt_Meio, "CHV");
                    EXPECT_FALSE(d.RgCheque->isHidden());
                    // A kind is chosen first so that the next step can show it being dropped:
                    // changing the means to DIN hides the group and also resets it to -1, so no
                    // kind of cheque stays behind an instalment that is not one.
                    d.RgCheque->setItemIndex(1);
                    preenche(d.Edt_Meio, "DIN");
                    EXPECT_TRUE(d.RgCheque->isHidden());
                    EXPECT_EQ(d.RgCheque->ItemIndex(), -1);
                    // The form is left without saving, so no third instalment joins the list and
                    // the sum stays at 10,00.
                    d.TFrame21->_SairGrp->click();
                });
                lp.TFrameBase1->TbIncluir->click();
                // A means emptied warns first.
                c.ClientDataSetParcelas->first();
                // The means is emptied straight in the list, behind the form's back, to reach the
                // check made when the window closes.
                c.ClientDataSetParcelas->edit();
                c.ClientDataSetParcelas->fieldByName("CDMPG") = QString();
                c.ClientDataSetParcelas->post();
                lp.TFrameBase1->TbFechar->click();
            });
            EXPECT_EQ(script.texts(), (QStringList{"Você mudou os valores. O sistema irá mudar os vencimentos. Deseja continuar ?",
                                                   "Este número de parcela já foi cadastrado.",
                                                   "Você não informou os meios de pagamento."}));
            // Amounts and means are judged apart: the missing means gives a warning, but the sum
            // still agrees, so the save is offered.
            EXPECT_TRUE(c.ParcelasConferem);
            EXPECT_FALSE(c.Salvar->isHidden());
            // The save wants every means.
            script.clearMessages();
            // The refusal comes before the confirmation: no "Confirma a gravação ?" is among the
            // texts, and so no answer is queued for it.
            c.Salvar->click();
            EXPECT_EQ(script.texts(), QStringList{"Vá em vencimentos e informe o meio de pagamento."});
            script.answer(ui::Button::Yes);
            c.Sair->click();
        });
    });
    EXPECT_EQ(gravado("select count(*) from PARCVENDAST"), QStringList{"0"});
}

// A user tied to a representative: the typed client and the lookups of both clients know only that
// representative's active clients.
TEST_F(DetalhesCabVendasTTest, AUserTiedToARepresentativeSeesOnlyThatRepresentativesActiveClients)
{
    // ANA is the user these tests run as, and this row ties her to R2. Client 6 meets both
    // conditions; 7 has the right representative but is inactive, and 3 belongs to R1, so a filter
    // that forgot either condition would let one of them through.
    tdb.exec("insert into USUARIO (USUARIO, GERENTE, CDCOM, DTCADASTRO) values ('ANA', '2', 'R2', current_date);"
             "insert into COMIS (CDCOM, CDLOJA, NOMECOMIS, STATUS, PERCCOMIS) values ('R2', '001', 'RITA', 'A', 8);"
             "insert into CLIENTES (CDCLIE, NOME, FANTASIA, STATUS, CDCOM) values (6, 'JOAO DA RITA', 'JOAO', 'A', 'R2');"
             "insert into CLIENTES (CDCLIE, NOME, FANTASIA, STATUS, CDCOM) values (7, 'PEDRO INATIVO', 'PEDRO', 'I', 'R2')");
    naLista([&](TFrm_ConsultaCabVendasT& l) {
        script.clearMessages();
        // The messages are cleared before the header opens because the default client is looked up
        // during the opening, and its refusal is the text expected.
        noCabecalho(l, true, [&](TFrm_DetalhesCabVendasT& c) {
            // The default client 3 is another representative's.
            EXPECT_EQ(script.texts(), QStringList{"O código do cliente não foi encontrado."});
            EXPECT_TRUE(c.LblCliente->text().isEmpty());
            // The same steps run for both lookup buttons, one filling the buying client and the
            // other the second client, so neither list can miss the filter unnoticed.
            for (QPushButton* botao : {c.BtnCliente, c.BitBtn3}) {
                script.onForm<TFrm_TelaCampo>([&](TFrm_TelaCampo& t) {
                    QStringList clientes;
                    Query& q = *t.IBQuery1;
                    for (q.first(); !q.eof(); q.next())
                        clientes << q.fieldByName("CDCLIE").asString();
                    EXPECT_EQ(clientes, QStringList{"6"});
                    // Return takes the current row of the grid; with a single row found, that is
                    // client 6.
                    QTest::keyClick(t.DBGrid, Qt::Key_Return);
                });
                botao->click();
            }
            // The choice replaces the default client that was refused, and both labels are filled
            // from the rows picked.
            EXPECT_EQ(c.Edt_cliente->text(), "6");
            EXPECT_EQ(c.LblCliente->text(), "JOAO");
            EXPECT_EQ(c.lblcliente1->text(), "JOAO");
            script.answer(ui::Button::Yes);
            c.Sair->click();
        });
    });
}

} // namespace

namespace {

// A client registered by its name alone (no trade name) is shown by its name, not told as missing.
TEST_F(DetalhesCabVendasTTest, AClientWithoutATradeNameIsShownByItsName)
{
    // Done before the header opens, since the default client is read then. With its trade name in
    // place the same client shows as MARIA FANTASIA DE TESTES LTDA in the first test of a new
    // sale.
    tdb.exec("update CLIENTES set FANTASIA = null where CDCLIE = 3");
    naLista([&](TFrm_ConsultaCabVendasT& l) {
        script.clearMessages();
        noCabecalho(l, true, [&](TFrm_DetalhesCabVendasT& c) {
            EXPECT_EQ(c.Edt_cliente->text(), "3");
            EXPECT_EQ(c.LblCliente->text(), "MARIA DA SILVA ME");
            // The silence matters as much as the label: an empty trade name must not be taken for
            // a client that was not found, which would give the notice seen in the test before.
            EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join('|').toStdString();
            script.answer(ui::Button::Yes);
            c.Sair->click();
        });
    });
}

} // namespace
