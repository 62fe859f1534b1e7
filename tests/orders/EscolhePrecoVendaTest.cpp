// The sale-price picker on a real database, through the protocol every item form follows: the
// sixteen lines with the amount at character 15, the line chosen when the window closes reaching
// the caller's price edit unchanged, and a product that is not there giving zeros.
#include "tests/registers/AmbienteCadastros.h"

#include "orders/Unt_EscolhePrecoVenda.h"

#include <QComboBox>

namespace {

class EscolhePrecoVendaTest : public AmbienteCadastros {
protected:
    EscolhePrecoVendaTest()
    {
        tdb.exec("insert into MERCAD (CDMRC, DESCRMERC, STATUS, PRVENDA1, PRVENDA2, PRVENDA3, PRVENDA7, PRVENDA15, DESCONTO)"
                 " values ('P1', 'PARAFUSO', 'A', 1234.5, 7, 2.345, -3, 99.999, 55.1)");
    }
    // Opens the picker as an item form does and returns the lines it showed.
    QStringList escolhe(const QString& produto, QLineEdit* preco, std::function<void(TFrm_EscolhePrecoVenda&)> drive)
    {
        QStringList linhas;
        script.onForm<TFrm_EscolhePrecoVenda>([&](TFrm_EscolhePrecoVenda& f) {
            for (int i = 0; i < f.ComboBox->count(); ++i)
                linhas << f.ComboBox->itemText(i);
            EXPECT_EQ(f.ComboBox->currentIndex(), 0);
            EXPECT_EQ(f.parent(), nullptr);
            drive(f);
        });
        EscolhePrecoVenda(produto, preco);
        EXPECT_EQ(script.pendingForms(), 0);
        return linhas;
    }
};

TEST_F(EscolhePrecoVendaTest, LinesOfAProductAndTheChoiceReachingTheCaller)
{
    QLineEdit preco;
    const QStringList linhas = escolhe(QStringLiteral("P1"), &preco, [](TFrm_EscolhePrecoVenda& f) {
        QTest::mouseClick(f._SairGrp, Qt::LeftButton);
    });
    ASSERT_EQ(linhas.size(), 16);
    EXPECT_EQ(linhas[0], "01   -   R$   1.234,50");
    EXPECT_EQ(linhas[1], "02   -   R$   7,00");
    EXPECT_EQ(linhas[2], "03   -   R$   2,35");
    EXPECT_EQ(linhas[3], "04   -   R$   0,00");
    EXPECT_EQ(linhas[6], "07   -   R$   -3,00");
    EXPECT_EQ(linhas[14], "15   -   R$   100,00");
    EXPECT_EQ(linhas[15], "Promoção R$   55,10");
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(linhas[i].mid(InicioValorPrecoVenda - 3, 3), "   ") << i;
    // Closed at once: price 1, thousands point included.
    EXPECT_EQ(preco.text(), "1.234,50");

    // The promotion line, chosen by keys, through the same position; the title-bar close too.
    escolhe(QStringLiteral("P1"), &preco, [](TFrm_EscolhePrecoVenda& f) {
        f.ComboBox->setFocus();
        QTest::keyClick(f.ComboBox, Qt::Key_End);
        f.close();
    });
    EXPECT_EQ(preco.text(), "55,10");
    escolhe(QStringLiteral("P1"), &preco, [](TFrm_EscolhePrecoVenda& f) {
        f.ComboBox->setFocus();
        QTest::keyClick(f.ComboBox, Qt::Key_Down);
        QTest::keyClick(f.ComboBox, Qt::Key_Down);
        f.Image3->clicked();
    });
    EXPECT_EQ(preco.text(), "2,35");
}

TEST_F(EscolhePrecoVendaTest, UnknownOrEmptyCodeGivesSixteenZeros)
{
    for (const QString& codigo : {QStringLiteral("NAOHA"), QString()}) {
        QLineEdit preco;
        preco.setText(QStringLiteral("9,99"));
        const QStringList linhas = escolhe(codigo, &preco, [](TFrm_EscolhePrecoVenda& f) { f._SairGrp->click(); });
        ASSERT_EQ(linhas.size(), 16) << codigo.toStdString();
        for (const QString& l : linhas)
            EXPECT_EQ(l.mid(InicioValorPrecoVenda), "0,00") << l.toStdString();
        EXPECT_TRUE(linhas[15].startsWith(QStringLiteral("Promoção R$   ")));
        EXPECT_EQ(preco.text(), "0,00");
    }
}

TEST_F(EscolhePrecoVendaTest, ShowOnlyCallerReadsNothingAndThePickerIsFreed)
{
    QPointer<TFrm_EscolhePrecoVenda> janela;
    const QStringList linhas = escolhe(QStringLiteral("P1"), nullptr, [&](TFrm_EscolhePrecoVenda& f) {
        janela = &f;
        f._SairGrp->click();
    });
    EXPECT_EQ(linhas.size(), 16);
    EXPECT_TRUE(janela.isNull());
}

} // namespace
