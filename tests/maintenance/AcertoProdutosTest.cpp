// The four bulk product fix-ups, typed and clicked: the brand's deactivation, the rounding of the
// first sale price, the cost and sale price factors on the brand's stock rows, the unit change.
#include "tests/registers/AmbienteCadastros.h"

#include "core/Unt_FrameSalvaESai.h"
#include "maintenance/JanelasManutencao.h"
#include "maintenance/Unt_AcertaPr.h"
#include "maintenance/Unt_AcertaUnd.h"
#include "maintenance/Unt_Arredonda.h"
#include "maintenance/Unt_InativaProd.h"

#include <QRadioButton>

namespace {

// Runs four bulk changes on products through their windows and compares the product and stock rows
// afterwards. The constructor seeds brand ACME with an active and an inactive product and brand
// TRIX with one that serves as the control. naJanela queues the answers, lets the test fill the
// fields, saves and leaves, while digita and escolhe imitate the keyboard and the mouse. The unit
// change drives its window directly, because it also checks the state right after saving.
class AcertoProdutosTest : public AmbienteCadastros {
protected:
    AcertoProdutosTest()
    {
        RegistraJanelasManutencao();
        // P1 and P2 share the brand but differ in STATUS, TIPOPRODUTO and ICMSCONSULTA, so a
        // filter that is too wide or too narrow shows in the results. The previous prices start at
        // 1 and 2, values that no current price has, so a copied price is easy to tell.
        tdb.exec(
            "insert into UNIDADE (CDUND, DESCRUND) values ('UN', 'UNIDADE');"
            "insert into UNIDADE (CDUND, DESCRUND) values ('CX', 'CAIXA');"
            "insert into MERCAD (CDMRC, DESCRMERC, STATUS, TIPOPRODUTO, MARCA, ICMSCONSULTA, PRVENDA1, PRVENDA2, CDUND) values ('P1', 'PREGO', 'A', 'P', 'ACME', 12, 12.34, 7.777, 'UN');"
            "insert into MERCAD (CDMRC, DESCRMERC, STATUS, TIPOPRODUTO, MARCA, ICMSCONSULTA, PRVENDA1, PRVENDA2, CDUND) values ('P2', 'PINO', 'I', 'M', 'ACME', 4, 12.36, 8.888, 'UN');"
            "insert into MERCAD (CDMRC, DESCRMERC, STATUS, TIPOPRODUTO, MARCA, ICMSCONSULTA, PRVENDA1, CDUND) values ('Q1', 'QUADRO', 'A', 'P', 'TRIX', 12, 3.05, 'CX');"
            "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, PRUNIT, PRUNITANT, PRBASE, PRBASEANT) values ('P1', 'UN', '001', 'A', 10, 1, 5, 2);"
            "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, PRUNIT, PRUNITANT, PRBASE, PRBASEANT) values ('P1', 'UN', '002', 'A', 20, 1, 6, 2);"
            "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, PRUNIT, PRUNITANT, PRBASE, PRBASEANT) values ('P1', 'UN', '003', 'A', 30, 1, 7, 2);"
            "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, PRUNIT, PRUNITANT, PRBASE, PRBASEANT) values ('P2', 'UN', '001', 'A', 100, 1, 9, 2);"
            "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, PRUNIT, PRUNITANT, PRBASE, PRBASEANT) values ('Q1', 'UN', '001', 'A', 40, 1, 9, 2)");
        script.clearMessages();
    }
    template <class Janela>
    void naJanela(const char* entrada, std::function<void(Janela&)> preenche, std::initializer_list<ui::Button> respostas = {ui::Button::Yes})
    {
        // A refusal that comes before the question needs an empty list here, or the check on
        // pending answers below fails.
        for (ui::Button b : respostas)
            script.answer(b);
        script.onForm<Janela>([&](Janela& f) {
            preenche(f);
            f.TFrame21->Btn_Salvar->click();
            // The exit is clicked only when saving left the window open.
            if (f.isVisible())
                f.TFrame21->_SairGrp->click();
        });
        EXPECT_TRUE(ExecutaEntradaMenu(*principal, QString::fromLatin1(entrada)));
        EXPECT_EQ(script.pendingAnswers(), 0);
    }
    static void digita(QLineEdit* e, const QString& texto)
    {
        // Whatever the field held is selected and erased first, so the text replaces it instead of
        // joining it. Return then ends the entry, after which a factor typed as 1.1 reads 1,1000.
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, texto);
        QTest::keyClick(e, Qt::Key_Return);
    }
    // A radio button reacts only over its indicator and label, so the click lands near the left
    // edge; the centre of a wide button could miss both.
    static void escolhe(QRadioButton* r) { QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(4, r->height() / 2)); }
    // Gives one text per stock row, as product/store=PRUNIT|PRUNITANT|PRBASE|PRBASEANT. With this
    // seed and order, indexes 0 to 2 are P1, 3 is P2 and 4 is Q1.
    QStringList precos() { return gravado("select CDMRC || '/' || LOJA || '=' || PRUNIT || '|' || PRUNITANT || '|' || PRBASE || '|' || PRBASEANT from MERLOJ order by CDMRC, LOJA"); }
};

TEST_F(AcertoProdutosTest, TheRoundingTakesEveryFirstPriceToTheTenthAndLeavesTheOthers)
{
    naJanela<TFrm_Arredonda>("ArredondarPrecoVenda", [](TFrm_Arredonda&) {});
    EXPECT_EQ(script.texts(), (QStringList{"Confirma o arredondamento dos preços de venda ?", "Peços atualizados com sucesso."}));
    // 12.34 goes down to 12.3 and 12.36 up to 12.4, while the half in 3.05 goes up to 3.1. The
    // inactive P2 is rounded too, and PRVENDA2 keeps its three decimals.
    EXPECT_EQ(gravado("select CDMRC, PRVENDA1, coalesce(PRVENDA2, 0) from MERCAD order by CDMRC"),
              (QStringList{"P1|12.300|7.777", "P2|12.400|8.888", "Q1|3.100|0.000"}));
}

TEST_F(AcertoProdutosTest, TheCostFactorChangesOnlyTheCostOfEachOfTheBrandsRowsOnce)
{
    const QStringList antes = precos();
    // With the brand blank the window refuses before asking anything, hence the empty answer list.
    naJanela<TFrm_AcertaPr>("AtualizaPrecoFornecedor", [](TFrm_AcertaPr& f) { f.Edt_Marca->setFocus(); }, {});
    EXPECT_EQ(script.texts(), QStringList{"O campo marca não pode ser deixado em branco."});

    script.clearMessages();
    naJanela<TFrm_AcertaPr>("AtualizaPrecoFornecedor", [&](TFrm_AcertaPr& f) {
        digita(f.Edt_Marca, QStringLiteral("acme"));
        digita(f.Edt_Custo, QStringLiteral("1.1"));
        EXPECT_EQ(f.Edt_Custo->text(), QStringLiteral("1,1000"));
        escolhe(f.RgCustoSim);
        escolhe(f.RgIcms12);
    });
    EXPECT_EQ(script.lastText(), QStringLiteral("Preço(s) atualizado(s)."));
    // In store 001, 10 × 1.1 gives 11 and the old 10 moves to PRUNITANT; a second pass over the
    // same row would give 12.1. P2 has ICMSCONSULTA 4 and stays out of the choice of 12, and Q1 is
    // of another brand.
    EXPECT_EQ(precos(), (QStringList{"P1/001=11.000|10.000|5.00|2.00", "P1/002=22.000|20.000|6.00|2.00", "P1/003=33.000|30.000|7.00|2.00",
                                     antes[3], antes[4]}));
    script.clearMessages();
    naJanela<TFrm_AcertaPr>("AtualizaPrecoFornecedor", [&](TFrm_AcertaPr& f) {
        digita(f.Edt_Marca, QStringLiteral("ACME"));
        digita(f.Edt_Venda, QStringLiteral("2"));
        escolhe(f.RgVendaSim);
    });
    // No ICMS button is picked this time, so P2 is taken as well: its PRBASE goes from 9 to 18 and
    // the 9 moves to PRBASEANT. The cost columns keep what the first run left.
    EXPECT_EQ(precos(), (QStringList{"P1/001=11.000|10.000|10.00|5.00", "P1/002=22.000|20.000|12.00|6.00", "P1/003=33.000|30.000|14.00|7.00",
                                     "P2/001=100.000|1.000|18.00|9.00", antes[4]}));
}

TEST_F(AcertoProdutosTest, TheDeactivationTakesTheBrandsProductsAndAllTheirStockRows)
{
    // A brand without products is found out only after the confirmation, so the default Yes is
    // used up here as well.
    naJanela<TFrm_InativaProd>("InativarProdutos", [](TFrm_InativaProd& f) { digita(f.Edt_Ref, QStringLiteral("NADA")); });
    EXPECT_EQ(script.lastText(), QStringLiteral("Não foram achados produtos com esta marca ."));
    script.clearMessages();
    naJanela<TFrm_InativaProd>("InativarProdutos", [](TFrm_InativaProd& f) { digita(f.Edt_Ref, QStringLiteral("ACME")); });
    EXPECT_EQ(script.lastText(), QStringLiteral("Produtos inativados com sucesso."));
    EXPECT_EQ(gravado("select CDMRC, STATUS from MERCAD order by CDMRC"), (QStringList{"P1|I", "P2|I", "Q1|A"}));
    // The three stores of P1 and the one of P2 turn to I, and the TRIX row stays A.
    EXPECT_EQ(gravado("select CDMRC || LOJA || STATUS from MERLOJ order by CDMRC, LOJA"),
              (QStringList{"P1001I", "P1002I", "P1003I", "P2001I", "Q1001A"}));
}

TEST_F(AcertoProdutosTest, TheUnitChangeMovesEveryProductOfTheUnitAndStaysOpen)
{
    // Starts false, so the test also fails if the window never opens.
    bool aberta = false;
    script.answer(ui::Button::Yes);
    script.onForm<TFrm_AcertaUnd>([&](TFrm_AcertaUnd& f) {
        digita(f.Edt_Unidade, QStringLiteral("un"));
        digita(f.Edt_Unidade1, QStringLiteral("CX"));
        EXPECT_EQ(f.LblDescUnd->text(), QStringLiteral("UNIDADE"));
        EXPECT_EQ(f.LblDescUnd1->text(), QStringLiteral("CAIXA"));
        f.TFrame21->Btn_Salvar->click();
        aberta = f.isVisible();
        // After the save the window is still open with its first field emptied, ready for another
        // change.
        EXPECT_TRUE(f.Edt_Unidade->text().isEmpty());
        f.TFrame21->_SairGrp->click();
    });
    EXPECT_TRUE(ExecutaEntradaMenu(*principal, QStringLiteral("AlterarUnidadeMedida")));
    EXPECT_TRUE(aberta);
    EXPECT_EQ(script.texts(), QStringList{"Confirma a troca da unidade de medida ?"});
    EXPECT_EQ(gravado("select CDMRC, CDUND from MERCAD order by CDMRC"), (QStringList{"P1|CX", "P2|CX", "Q1|CX"}));
    // The products move to CX, but the unit UN itself stays registered.
    EXPECT_EQ(gravado("select CDUND from UNIDADE order by CDUND"), (QStringList{"CX", "UN"}));
}

} // namespace
