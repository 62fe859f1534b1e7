/*
 * Drives a currency edit with key events inside a shown window and compares its text, value and
 * colour before and after the focus leaves. Decimal places and the starting value are set first;
 * then entraEDigita enters the field and types, and sai leaves it. Between those two calls the
 * text is what was typed, and after the second it is the formatted amount. The last test needs no
 * window and checks the defaults of a bare edit.
 */
#include "core/CurencyEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A form with the currency edit and one more field to move to, shown and active.
class Form {
public:
    // Keyboard focus only moves in an active window, hence the wait. The focus ends on the other
    // field so that each later entry into the edit is a real change of focus.
    Form()
    {
        auto* layout = new QVBoxLayout(&janela);
        edit = new TCurencyEdit(&janela);
        outro = new QLineEdit(&janela);
        layout->addWidget(edit);
        layout->addWidget(outro);
        janela.show();
        janela.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&janela));
        outro->setFocus();
    }

    // Into the edit with Tab from the other field (the edit selects its text), then keys.
    void entraEDigita(const QString& teclas)
    {
        outro->setFocus();
        // Shift+Tab reaches the edit because it was created just before the other field, and
        // creation order is the tab order. Arriving this way selects the whole text, so the first
        // key replaces it; an empty string just enters.
        QTest::keyClick(outro, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_TRUE(edit->hasFocus());
        for (QChar c : teclas) {
            // A "\b" in the key strings stands for Backspace, which right after entry erases the
            // whole selected text.
            if (c == u'\b')
                QTest::keyClick(edit, Qt::Key_Backspace);
            else
                QTest::keyClicks(edit, QString(c));
        }
    }
    void sai() { QTest::keyClick(edit, Qt::Key_Tab); EXPECT_TRUE(outro->hasFocus()); }

    QColor cor() const { return edit->palette().color(QPalette::Text); }

    // Parent of the layout and both fields, which are therefore deleted with it.
    QDialog janela;
    TCurencyEdit* edit;
    QLineEdit* outro;
};

} // namespace

TEST(CurencyEdit, TypingIsFilteredAndTheTextIsReadAsItIsTyped)
{
    struct Caso {
        quint16 casas;
        double inicial;
        const char* teclas;
        const char* digitado;   // the text before the exit
        double valor;
        const char* mostrado;
    };
    // The last separator marks the decimals: "1.2.3" reads as 12.3, and in "1.234,5" the point
    // only groups thousands. A lone comma is refused while the selected "7,00" still holds one;
    // after Backspace it goes in, but "," is no number, so 7 comes back on exit. With 0 decimal
    // places the comma is accepted and the digit after it is not, yet the amount is still shown as
    // "12,00".
    const Caso casos[] = {
        {2, 0, "1234,567", "1234,56", 1234.56, "1.234,56"},      // the third decimal is refused
        {2, 0, "12.5", "12.5", 12.5, "12,50"},                   // a decimal point typed as a point
        {2, 0, "1.234,5", "1.234,5", 1234.5, "1.234,50"},        // a thousands point
        {2, 0, "1.2.3", "1.2.3", 12.3, "12,30"},
        {2, 0, "-12", "-12", -12, "-12,00"},
        {2, 0, "a1b2 x", "12", 12, "12,00"},                     // letters and blanks refused
        {2, 0, "1,2,3", "1,23", 1.23, "1,23"},                   // a second comma refused
        {2, 0, "12-3", "123", 123, "123,00"},                    // a sign after the start refused
        {2, 0, "--5", "-5", -5, "-5,00"},                        // a second sign refused
        {2, 5, "\b", "", 0, "0,00"},                             // an emptied text is zero
        {2, 7, "12.", "12.", 7, "7,00"},                         // not a number: the value stays
        {2, 7, ",", "7,00", 7, "7,00"},                          // the selected text already has a comma
        {2, 7, "\b,", ",", 7, "7,00"},
        {2, 0, "\b,5", ",5", 0.5, "0,50"},
        {0, 0, "12,5", "12,", 12, "12,00"},
        {3, 0, "0,1256", "0,125", 0.125, "0,125"},               // quantities keep their decimals
        {3, 0, "1234,5", "1234,5", 1234.5, "1.234,500"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.teclas);
        // A new form for each case, so no text, value or decimal setting carries over.
        Form f;
        f.edit->setDecimalPlaces(c.casas);
        f.edit->setValue(c.inicial);
        f.entraEDigita(QString::fromLatin1(c.teclas));
        EXPECT_EQ(f.edit->text(), QString::fromLatin1(c.digitado));
        // What the text shows is the value before the focus leaves, as after.
        EXPECT_DOUBLE_EQ(f.edit->Value(), c.valor);
        f.sai();
        EXPECT_DOUBLE_EQ(f.edit->Value(), c.valor);
        EXPECT_EQ(f.edit->text(), QString::fromLatin1(c.mostrado));
    }
}

TEST(CurencyEdit, NegativeAmountsTakeTheirColour)
{
    Form f;
    f.edit->setPosColor(Qt::darkBlue);
    f.edit->setNegColor(Qt::red);
    // A new edit holds zero, and zero takes the positive colour.
    EXPECT_EQ(f.cor(), QColor(Qt::darkBlue));
    f.entraEDigita(QStringLiteral("-12"));
    f.sai();
    EXPECT_EQ(f.edit->text(), QStringLiteral("-12,00"));
    EXPECT_EQ(f.cor(), QColor(Qt::red));
    f.entraEDigita(QStringLiteral("12"));
    f.sai();
    EXPECT_EQ(f.edit->text(), QStringLiteral("12,00"));
    EXPECT_EQ(f.cor(), QColor(Qt::darkBlue));
    // A value set from code changes the colour at once, without entering or leaving the field.
    f.edit->setValue(-0.5);
    EXPECT_EQ(f.cor(), QColor(Qt::red));
}

TEST(CurencyEdit, NothingGoesBeforeTheSign)
{
    Form f;
    f.entraEDigita(QStringLiteral("-12"));
    QTest::keyClick(f.edit, Qt::Key_Home);
    // With the cursor before the minus sign a digit, a second sign and a comma are all refused;
    // the same comma is accepted at the end.
    QTest::keyClicks(f.edit, QStringLiteral("5-,"));
    EXPECT_EQ(f.edit->text(), QStringLiteral("-12"));
    QTest::keyClick(f.edit, Qt::Key_End);
    QTest::keyClicks(f.edit, QStringLiteral(",5"));
    EXPECT_EQ(f.edit->text(), QStringLiteral("-12,5"));
}

TEST(CurencyEdit, PastedParenthesesAreNegative)
{
    Form f;
    QApplication::clipboard()->setText(QStringLiteral("(15,00)"));
    f.entraEDigita(QString());
    // The paste replaces the selected "0,00". The parentheses stay while the field has the focus
    // and turn into a minus sign on exit.
    QTest::keyClick(f.edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f.edit->text(), QStringLiteral("(15,00)"));
    f.sai();
    EXPECT_DOUBLE_EQ(f.edit->Value(), -15);
    EXPECT_EQ(f.edit->text(), QStringLiteral("-15,00"));
}

TEST(CurencyEdit, PassingThroughKeepsTheNumberItShows)
{
    struct Caso { quint16 casas; double valor; const char* mostrado; };
    // With two places 0.125 shows as "0,13". Leaving the field untouched must keep 0.125; reading
    // the rounded text back would change the stored amount to 0.13.
    const Caso casos[] = {{3, 0.125, "0,125"}, {2, 0.125, "0,13"}, {3, 1234.5678, "1.234,568"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor);
        Form f;
        f.edit->setDecimalPlaces(c.casas);
        f.edit->setValue(c.valor);
        EXPECT_EQ(f.edit->text(), QString::fromLatin1(c.mostrado));
        f.entraEDigita(QString());
        EXPECT_EQ(f.edit->selectedText(), f.edit->text());   // entry selects the whole text
        f.sai();
        EXPECT_DOUBLE_EQ(f.edit->Value(), c.valor);
        EXPECT_EQ(f.edit->text(), QString::fromLatin1(c.mostrado));
    }
}

TEST(CurencyEdit, EnterIsSwallowedAndTheExitHandlerSeesTheNewValue)
{
    Form f;
    auto* botao = new QPushButton(&f.janela);
    botao->setDefault(true);
    bool pressionado = false;
    QObject::connect(botao, &QPushButton::clicked, [&] { pressionado = true; });
    // No typed amount here gives -1, so the final check also fails if the exit handler never runs.
    double naSaida = -1;
    QObject::connect(f.edit, &TCurencyEdit::OnExit, [&] { naSaida = f.edit->Value(); });

    f.entraEDigita(QStringLiteral("42"));
    QTest::keyClick(f.edit, Qt::Key_Return);
    // Return and the keypad's Enter are different keys in Qt, so both are sent. Neither counts as
    // an exit: the text stays "42", not "42,00".
    QTest::keyClick(f.edit, Qt::Key_Enter);
    EXPECT_FALSE(pressionado);
    EXPECT_TRUE(f.janela.isVisible());
    EXPECT_EQ(f.edit->text(), QStringLiteral("42"));
    f.sai();
    EXPECT_DOUBLE_EQ(naSaida, 42);
}

TEST(CurencyEdit, DisplayFormatStaysTheFixedOne)
{
    TCurencyEdit edit;
    EXPECT_EQ(edit.size(), QSize(121, 25));
    EXPECT_TRUE(edit.alignment() & Qt::AlignRight);
    EXPECT_EQ(edit.text(), QStringLiteral("0,00"));
    edit.setValue(1234.5);
    // The call has no effect: three decimals are asked for, but the text keeps two and the getter
    // still returns the fixed format. The number of decimals is changed through setDecimalPlaces.
    edit.setDisplayFormat(QStringLiteral(",0.000"));
    EXPECT_EQ(edit.text(), QStringLiteral("1.234,50"));
    EXPECT_EQ(edit.DisplayFormat(), QStringLiteral(",0.00"));
}
