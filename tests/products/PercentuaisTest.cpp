// The price table and the fifteen sale prices: the rule as a table of products and positions, its
// rounding, the margin price, and the window driven as a clerk does on a real database (first
// save and later saves, the refusals, the recalculation over every product with one row held by
// another workstation).
#include "tests/registers/AmbienteCadastros.h"

#include "core/CurencyEdit.h"
#include "core/Unt_FrameSalvaESai.h"
#include "products/RegrasPrecos.h"
#include "products/Unt_DetalhesPercentuais.h"

#include <QComboBox>
#include <QProgressBar>
#include <QTextEdit>

namespace {

// ------------------------------------------------------------------ the rule

struct CasoPreco {
    const char* nome;
    // Filled in the order cost, fixed cost, margin percentage. {10, 5, 20} is a cost of 10, a
    // fixed cost of 5 and a margin of 20 %.
    CustosDoProduto produto;
    double percentual;
    // The stored type, one higher than its position in the window's list: "1" on the cost, "2" on
    // the fixed cost, "3" free, "4" full price.
    const char* tipo;
    const char* esperado;   // nullptr: no change
};

// Type 4 applies the margin to the fixed cost and then the percentage: 5 * 1.20 * 1.10 = 6.60,
// whatever the cost of 777. A result of zero or less counts as no change, which is why -100 %
// keeps the price while -25 % gives 7.50.
const CasoPreco kCasosPreco[] = {
    {"cost raised 30 %", {10, 99, 50}, 30, "1", "13.00"},
    {"no cost keeps the price", {0, 99, 50}, 30, "1", nullptr},
    {"full price ignores the cost", {777, 5, 20}, 10, "4", "6.60"},
    {"free price never changes", {10, 5, 20}, 30, "3", nullptr},
    {"fixed cost at 0 %", {10, 7.25, 20}, 0, "2", "7.25"},
    {"minus 100 % keeps the price", {10, 5, 20}, -100, "1", nullptr},
    {"a negative percentage lowers it", {10, 5, 20}, -25, "1", "7.50"},
    {"no type is skipped", {10, 5, 20}, 30, "", nullptr},
    {"a computed negative price is not written", {-10, 5, 20}, 30, "1", nullptr},
    {"half a cent rounds up", {10.005, 0, 0}, 0, "1", "10.01"},
    {"below half a cent rounds down", {13.004, 0, 0}, 0, "1", "13.00"},
    {"just above half a cent", {13.006, 0, 0}, 0, "1", "13.01"},
    {"large prices keep their cents", {12345678.905, 0, 0}, 0, "1", "12345678.91"},
};

class RegraPrecoTest : public ::testing::TestWithParam<CasoPreco> {};

TEST_P(RegraPrecoTest, GivesThePriceOfItsTypeOrNoChange)
{
    const CasoPreco& c = GetParam();
    const std::optional<Decimal> preco = NovoPreco(c.produto, c.percentual, QString::fromLatin1(c.tipo));
    // A case that expects no change ends here, before the lines that read the price.
    if (!c.esperado) {
        EXPECT_FALSE(preco) << preco->toString().toStdString();
        return;
    }
    // The next lines dereference the optional, so the test has to stop here if it is empty.
    ASSERT_TRUE(preco);
    EXPECT_EQ(preco->toString(), QString::fromLatin1(c.esperado));
    EXPECT_EQ(preco->scale(), 2);
}

INSTANTIATE_TEST_SUITE_P(Casos, RegraPrecoTest, ::testing::ValuesIn(kCasosPreco),
                         [](const auto& info) {
                             // GoogleTest takes only letters, digits and underscores in a
                             // parameter name, so every other character becomes an underscore:
                             // "cost raised 30 %" turns into "cost_raised_30__". Case names must
                             // still differ after this change, because duplicate names are
                             // rejected.
                             std::string n;
                             for (const char* p = info.param.nome; *p; ++p)
                                 n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return n;
                         });

TEST(RegraPreco, ARowOfNullsChangesNothingAndEachPositionStandsAlone)
{
    const CustosDoProduto produto{10, 5, 20};
    // A table built with no values has no type in any position, so none of them gets a price even
    // though the product has a cost.
    for (const auto& p : NovosPrecos(produto, TabelaPercentuais{}))
        EXPECT_FALSE(p);
    // The arrays count from 0: index 0 is price 1, index 14 is price 15.
    TabelaPercentuais tabela;
    tabela.tipo[0] = "1";
    tabela.percentual[0] = 30;
    tabela.tipo[14] = "4";
    tabela.percentual[14] = 10;
    tabela.tipo[7] = "3";
    tabela.percentual[7] = 50;
    // Index 0 gives 10 * 1.30 = 13.00 and index 14 gives 5 * 1.20 * 1.10 = 6.60. Index 7 is free,
    // so its 50 % has no effect, and index 1 was never filled in.
    const auto precos = NovosPrecos(produto, tabela);
    EXPECT_EQ(precos[0]->toString(), "13.00");
    EXPECT_EQ(precos[14]->toString(), "6.60");
    EXPECT_FALSE(precos[7]);
    EXPECT_FALSE(precos[1]);
}

TEST(RegraPreco, RoundsTheDecimalTextNotTheBinaryValue)
{
    // 1,005 is held as 1,00499999...: rounding the binary value would give 1,00.
    EXPECT_EQ(ArredondaPreco(1.005)->toString(), "1.01");
    // Halves move away from zero on the negative side too.
    EXPECT_EQ(ArredondaPreco(-2.675)->toString(), "-2.68");
    // The added cent carries through all the digits and lengthens the number.
    EXPECT_EQ(ArredondaPreco(99999999.995)->toString(), "100000000.00");
    // Infinity has no decimal text to round, so the result is empty.
    EXPECT_FALSE(ArredondaPreco(std::numeric_limits<double>::infinity()));
}

TEST(RegraPreco, TheMarginPriceReadsTheFormsTexts)
{
    // The first two amounts are added and the margin goes on the sum: (12.5 + 2.5) * 1.20 = 18.
    EXPECT_DOUBLE_EQ(*PrecoPelaMargem("12,5", "2,5", "20"), 18.0);
    // The dot separates thousands, so the margin is 1000 % and the price is 15 * 11 = 165.
    EXPECT_DOUBLE_EQ(*PrecoPelaMargem("12,5", "2,5", "1.000,00"), 165.0);
    // A blank second amount counts as zero: 1000 * 1.10 = 1100.
    EXPECT_DOUBLE_EQ(*PrecoPelaMargem("1.000,0000", "", "10"), 1100.0);
    // A blank first amount or a blank margin gives no price, and neither does a text with two
    // commas.
    EXPECT_FALSE(PrecoPelaMargem("", "2,5", "20"));
    EXPECT_FALSE(PrecoPelaMargem("12,5", "2,5", ""));
    EXPECT_FALSE(PrecoPelaMargem("12,5,0", "2,5", "20"));
}

// ------------------------------------------------------------------ the window

class PercentuaisTest : public AmbienteCadastros {
protected:
    PercentuaisTest()
    {
        // The menu entry must be registered before naJanela runs it.
        RegistraJanelaPercentuais();
        script.clearMessages();
    }

    // The drive is queued first because it runs while the menu entry is being executed. The two
    // pending counts then prove that the window really opened and that the save or exit asked as
    // many questions as the test had answers for.
    void naJanela(std::function<void(TFrm_DetalhesPercentuais&)> drive)
    {
        script.onForm<TFrm_DetalhesPercentuais>(std::move(drive));
        EXPECT_TRUE(ExecutaEntradaMenu(*principal, QStringLiteral("Percentuais")));
        EXPECT_EQ(script.pendingForms(), 0);
        EXPECT_EQ(script.pendingAnswers(), 0);
        // Objects released with deleteLater would otherwise wait for an event loop. Deleting them
        // now lets a test open the window a second time without the first one lingering.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Types a percentage over what the edit shows and leaves it with Enter.
    static void percentual(TFrm_DetalhesPercentuais& w, int posicao, const QString& texto)
    {
        // Positions are numbered from 1 as on the screen, the arrays from 0.
        TCurencyEdit* e = w.Edt_Perc[size_t(posicao - 1)];
        e->setFocus();
        // Selects the text already shown, so that the typing replaces it instead of adding to it.
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(e, texto);
        enter(e);
    }
    // Picks the price type's item (0 .. 3) with the arrow keys.
    static void tipo(TFrm_DetalhesPercentuais& w, int posicao, int item)
    {
        QComboBox* c = w.CbPreco[size_t(posicao - 1)];
        c->setFocus();
        // An untouched list stands at -1, so reaching item 0 takes one Down. The loop ends only on
        // the wanted index, so item must be one the list has.
        while (c->currentIndex() != item)
            QTest::keyClick(c, c->currentIndex() < item ? Qt::Key_Down : Qt::Key_Up);
    }
    // The expected strings in the tests follow this column order: percentage and type of prices 1,
    // 2, 3 and 15, then the memo. A null column shows as <null>.
    static QString linhaPercentuais()
    {
        return QStringLiteral("select PERC1, TIPOPRECO1, PERC2, TIPOPRECO2, PERC3, TIPOPRECO3, PERC15, TIPOPRECO15, MEMO from PERCENTUAL");
    }
    QStringList precos()
    {
        return gravado("select CDMRC, PRVENDA1, PRVENDA2, PRVENDA3, PRVENDA15 from MERCAD order by CDMRC");
    }
};

TEST_F(PercentuaisTest, TheFirstSaveInsertsTheRowAndLaterSavesUpdateIt)
{
    // The insert path is only tested if the table starts without a row.
    ASSERT_TRUE(gravado(linhaPercentuais()).isEmpty());
    naJanela([&](TFrm_DetalhesPercentuais& w) {
        for (int i = 0; i < kPosicoesPreco; ++i) {
            EXPECT_EQ(w.Edt_Perc[size_t(i)]->text(), "0,00");
            // -1 means no type chosen, which differs from item 0, the type on the cost.
            EXPECT_EQ(w.CbPreco[size_t(i)]->currentIndex(), -1);
            EXPECT_EQ(w.CbPreco[size_t(i)]->count(), 4);
        }
        EXPECT_EQ(w.CbPreco[0]->itemText(0), "Em Cima Do Custo ");
        EXPECT_EQ(w.GrpPreco[14]->title(), "Preço Quinze");
        // The memo has its full height here. The recalculation tests find it at 59 after a run.
        EXPECT_EQ(w.Memo->height(), 110);
        EXPECT_TRUE(w.Edt_Perc[0]->hasFocus());
        percentual(w, 1, "30");
        EXPECT_EQ(w.Edt_Perc[0]->text(), "30,00");
        EXPECT_TRUE(w.CbPreco[0]->hasFocus()) << "Enter moves on";
        tipo(w, 1, 0);
        tipo(w, 2, 3);   // a type at 0,00 is kept, its percentage stored NULL
        // Typed with a thousands dot and a decimal comma. It is stored as -1234.5 and comes back
        // as -1.234,50.
        percentual(w, 15, "-1.234,5");
        tipo(w, 15, 1);
        w.Memo->setFocus();
        QTest::keyClicks(w.Memo, "tabela de junho");
        // Saving asks whether to recalculate the prices, so the reply has to be queued before the
        // click.
        script.answer(ui::Button::No);
        w.TFrame21->Btn_Salvar->click();
        EXPECT_FALSE(w.isVisible());
    });
    // Item 0 is stored as 1 and item 3 as 4. Price 2 keeps its type beside a null percentage, and
    // price 3, never touched, has both null.
    EXPECT_EQ(gravado(linhaPercentuais()), QStringList{"30|1|<null>|4|<null>|<null>|-1234.5|2|tabela de junho"});

    naJanela([&](TFrm_DetalhesPercentuais& w) {
        EXPECT_EQ(w.Edt_Perc[0]->text(), "30,00");
        EXPECT_EQ(w.CbPreco[1]->currentIndex(), 3);
        EXPECT_EQ(w.Edt_Perc[14]->text(), "-1.234,50");
        EXPECT_EQ(w.Memo->toPlainText(), "tabela de junho");
        // Zero replaces the stored 30 by null but leaves type 1 in place.
        percentual(w, 1, "0");
        percentual(w, 3, "12,5");
        tipo(w, 3, 2);
        script.answer(ui::Button::No);
        w.TFrame21->Btn_Salvar->click();
    });
    EXPECT_EQ(gravado(linhaPercentuais()), QStringList{"<null>|1|<null>|4|12.5|3|-1234.5|2|tabela de junho"});
    // A single row after two saves shows that the second one did not insert again.
    EXPECT_EQ(gravado("select count(*) from PERCENTUAL"), QStringList{"1"});
}

TEST_F(PercentuaisTest, APercentageWithoutATypeIsRefusedAtTheLowestPosition)
{
    // The row already has values, so a refused save that wrote anything would show up in the
    // comparison with antes.
    tdb.exec("insert into PERCENTUAL (PERC1, TIPOPRECO1, MEMO) values (10, '1', 'antes')");
    const QStringList antes = gravado(linhaPercentuais());
    // semTipo lists the positions that get a percentage but no type, in typing order; nomeada is
    // the one the message must name.
    struct Caso {
        std::vector<int> semTipo;
        int nomeada;
    };
    // In the second case 9 is typed before 4 and the message still names 4, so the check goes by
    // position and not by typing order.
    for (const Caso& c : {Caso{{2}, 2}, Caso{{9, 4}, 4}}) {
        naJanela([&](TFrm_DetalhesPercentuais& w) {
            for (int posicao : c.semTipo)
                percentual(w, posicao, "5,00");
            // Drops earlier messages, so that the count of one belongs to the save alone.
            script.clearMessages();
            w.TFrame21->Btn_Salvar->click();
            ASSERT_EQ(script.messages().size(), 1u);
            EXPECT_EQ(script.lastText(),
                      QString::fromUtf8("Percentual do preço %1 preenchido sem definição de incidência de preço.").arg(c.nomeada));
            EXPECT_TRUE(w.isVisible());
            // The refusal puts the focus on the list where the type is to be chosen.
            EXPECT_TRUE(w.CbPreco[size_t(c.nomeada - 1)]->hasFocus());
            // The window is still open after the refusal, and leaving it asks first.
            script.answer(ui::Button::Yes);
            w.TFrame21->_SairGrp->click();
        });
        EXPECT_EQ(gravado(linhaPercentuais()), antes);
    }
}

TEST_F(PercentuaisTest, SairAsksAndNoKeepsTheWindow)
{
    naJanela([&](TFrm_DetalhesPercentuais& w) {
        script.answer(ui::Button::No);
        w.TFrame21->_SairGrp->click();
        // After No the window must still be there, and the second click has to ask again before it
        // closes.
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(script.lastText(), "Deseja sair ?");
        script.answer(ui::Button::Yes);
        w.TFrame21->_SairGrp->click();
        EXPECT_FALSE(w.isVisible());
    });
    // Leaving without a save creates no row.
    EXPECT_TRUE(gravado(linhaPercentuais()).isEmpty());
}

class RecalculoPrecosTest : public PercentuaisTest {
protected:
    RecalculoPrecosTest()
    {
        // P1 with a cost; P2 with a fixed cost and a margin; P3 without either keeps every price.
        tdb.exec("insert into MERCAD (CDMRC, CUSTO, CUSTOINT, PERCVENDA, PRVENDA1, PRVENDA2, PRVENDA3, PRVENDA15) values ('P1', 1.005, 2, 10, 1, 2, 3, 4);"
                 "insert into MERCAD (CDMRC, CUSTO, CUSTOINT, PERCVENDA, PRVENDA1, PRVENDA2, PRVENDA3, PRVENDA15) values ('P2', 10, 5, 20, 5, 6, 7, 8);"
                 "insert into MERCAD (CDMRC, CUSTO, CUSTOINT, PERCVENDA, PRVENDA1, PRVENDA2, PRVENDA3, PRVENDA15) values ('P3', 0, 0, 30, 9, 10, 11, 12)");
        // Another list left its filter on the shared product query.
        dm->Qr_Produtos->close();
        // Through this filter only P3 can be seen, whose prices never change. A recalculation that
        // walked the shared query would leave P1 and P2 as they were, and the price checks would
        // fail.
        dm->Qr_Produtos->setSql("select * from MERCAD where CDMRC = 'P3'");
        dm->Qr_Produtos->open();
    }
    // Position 1 on the cost at 0 %, 2 on the fixed cost at 30 %, 3 free, 15 full price at 10 %.
    void salvaComRecalculo()
    {
        // Price 1 gets a type but no percentage: 0 % on the cost still recalculates, as P1 going
        // to 1.01 shows. The 50 % on price 3 must have no effect, because that type is free.
        naJanela([&](TFrm_DetalhesPercentuais& w) {
            tipo(w, 1, 0);
            percentual(w, 2, "30");
            tipo(w, 2, 1);
            percentual(w, 3, "50");
            tipo(w, 3, 2);
            percentual(w, 15, "10");
            tipo(w, 15, 3);
            script.answer(ui::Button::Yes);
            // Leaves only the question and the closing message in the list that the tests compare.
            script.clearMessages();
            w.TFrame21->Btn_Salvar->click();
            EXPECT_FALSE(w.isVisible());
            // The memo is shorter after a run than in a window that did not recalculate. The bar's
            // maximum matches the three products, and its value is back at 0 at the end.
            EXPECT_EQ(w.Memo->height(), 59);
            EXPECT_EQ(w.LblAviso->maximum(), 3);
            EXPECT_EQ(w.LblAviso->value(), 0);
        });
    }
};

TEST_F(RecalculoPrecosTest, EveryProductIsReachedWhateverTheSharedQueryShows)
{
    salvaComRecalculo();
    EXPECT_EQ(script.texts(), (QStringList{QString::fromUtf8("Deseja que o programa recalcule os preços dos produtos com os percentuais acima informados ?"),
                                           QString::fromUtf8("Atualização concluída !")}));
    // P1: 1.005 rounds to 1.01, 2 * 1.30 = 2.60, price 3 stays, and 2 * 1.10 * 1.10 = 2.42. P2:
    // 10, 5 * 1.30 = 6.50, price 3 stays, and 5 * 1.20 * 1.10 = 6.60.
    EXPECT_EQ(precos(), (QStringList{"P1|1.010|2.600|3.000|2.420", "P2|10.000|6.500|7.000|6.600",
                                     "P3|9.000|10.000|11.000|12.000"}));
    EXPECT_EQ(dm->Qr_Produtos->recordCount(), 1) << "the list's own filter stays";
}

TEST_F(RecalculoPrecosTest, ARowHeldElsewhereKeepsItsPricesAndIsCounted)
{
    // A second connection plays the other workstation, since a lock only stands in the way of a
    // different transaction.
    auto outra = tdb.connectAgain();
    Transaction t(*outra);
    t.start();
    Query trava(*outra, t);
    // The uncommitted update holds the whole row, so changing the description is enough to block
    // the price update. It has to run before the recalculation and stay open until that ends.
    trava.setSql("update MERCAD set DESCRMERC = 'EM USO' where CDMRC = 'P2'");
    trava.execSql();
    salvaComRecalculo();
    // The count is of prices, not products: P2 would have got new prices 1, 2 and 15, while price
    // 3 is free and was never going to be written.
    EXPECT_EQ(script.lastText(), QString::fromUtf8("Atualização concluída !\n3 preço(s) mantido(s): produto em uso em outro terminal."));
    t.rollback();
    EXPECT_EQ(precos(), (QStringList{"P1|1.010|2.600|3.000|2.420", "P2|5.000|6.000|7.000|8.000",
                                     "P3|9.000|10.000|11.000|12.000"}));
    // The percentages themselves are saved even when some products could not be updated.
    EXPECT_EQ(gravado("select PERC2, TIPOPRECO2 from PERCENTUAL"), QStringList{"30|2"});
}

TEST_F(RecalculoPrecosTest, NoToTheQuestionSavesTheTableAndChangesNoPrice)
{
    const QStringList antes = precos();
    naJanela([&](TFrm_DetalhesPercentuais& w) {
        percentual(w, 1, "30");
        // With Yes, P1 would go from 1 to 1.31 (1.005 * 1.30), so unchanged prices here can only
        // come from the No.
        tipo(w, 1, 0);
        script.answer(ui::Button::No);
        w.TFrame21->Btn_Salvar->click();
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_EQ(precos(), antes);
    EXPECT_EQ(gravado("select PERC1, TIPOPRECO1 from PERCENTUAL"), QStringList{"30|1"});
}

TEST_F(PercentuaisTest, WithoutProductsYesGoesStraightToTheEnd)
{
    naJanela([&](TFrm_DetalhesPercentuais& w) {
        percentual(w, 1, "30");
        tipo(w, 1, 0);
        // MERCAD is empty in this test, yet the question is still asked and the closing message
        // still follows: two messages in all, and no count of kept prices.
        script.answer(ui::Button::Yes);
        script.clearMessages();
        w.TFrame21->Btn_Salvar->click();
    });
    EXPECT_EQ(script.lastText(), QString::fromUtf8("Atualização concluída !"));
    EXPECT_EQ(script.messages().size(), 2u);
}

} // namespace
