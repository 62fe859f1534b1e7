// A date typed after one click: the part under the mouse is chosen, and the digits typed next take
// its place, as after Tab or a double click.
#include "platform/CampoData.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The middle of a part of the date's text, as the clerk aims at it.
QPoint CampoDataPontoDaParte(QLineEdit* texto, int inicio, int fim)
{
    const QFontMetrics fm = texto->fontMetrics();
    const QString t = texto->text();
    const QRect area = texto->contentsRect();
    // Averaging the text widths up to inicio and up to fim gives the centre of the part: for the
    // year (6, 10) the click falls halfway between the ends of "17/12/" and "17/12/2026".
    const int x = area.left() + 2 + (fm.horizontalAdvance(t.left(inicio)) + fm.horizontalAdvance(t.left(fim))) / 2;
    return QPoint(x, area.center().y());
}

TEST(CampoDataTest, DigitsTypedAfterOneClickReplaceThePartClicked)
{
    struct Caso {
        const char* parte;
        int inicio, fim;
        const char* digitos;
        QDate esperada;
    };
    // Offsets count characters in dd/MM/yyyy with fim exclusive, so the month is 3 to 5. Each
    // expected date differs from 17/12/2026 only in the part clicked.
    const Caso casos[] = {
        {"dia", 0, 2, "05", QDate(2026, 12, 5)},
        {"mês", 3, 5, "03", QDate(2026, 3, 17)},
        {"ano", 6, 10, "2027", QDate(2027, 12, 17)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.parte);
        // A new field for each case, so that no selection or half-typed part is carried over from
        // the one before.
        QDateEdit data(QDate(2026, 12, 17));
        data.setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        data.resize(120, 22);
        data.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&data));
        auto* texto = data.findChild<QLineEdit*>();
        ASSERT_NE(texto, nullptr);
        QTest::mouseClick(texto, Qt::LeftButton, {}, CampoDataPontoDaParte(texto, c.inicio, c.fim));
        // Checked before typing, because the first digit replaces the selection.
        EXPECT_EQ(texto->selectedText(), texto->text().mid(c.inicio, c.fim - c.inicio)) << texto->cursorPosition();
        QTest::keyClicks(&data, QLatin1String(c.digitos));
        EXPECT_EQ(data.date(), c.esperada) << texto->text().toStdString();
    }
}

// A drag that chose part of the text keeps its choice.
TEST(CampoDataTest, ATextChosenByDraggingStaysChosen)
{
    QDateEdit data(QDate(2026, 12, 17));
    data.setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    data.resize(120, 22);
    data.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&data));
    auto* texto = data.findChild<QLineEdit*>();
    // Stands for the result of a drag, "17/12", which spans two parts and so cannot be mistaken
    // for the choice of a single one.
    texto->setSelection(0, 5);
    // Only the release is sent, since a press would drop the selection. It lands on the year, so
    // code that chose the part under the mouse would leave "2026" selected instead.
    QTest::mouseRelease(texto, Qt::LeftButton, {}, CampoDataPontoDaParte(texto, 6, 10));
    EXPECT_EQ(texto->selectedText(), QStringLiteral("17/12"));
}

} // namespace

namespace {

// How the clerk comes to the date before typing it whole.
enum class Chegada { Home, Tab, TabEHome, Backtab };

class CampoDataChegadaTest : public ::testing::TestWithParam<Chegada> {};

TEST_P(CampoDataChegadaTest, TheWholeDateTypedAfterComingInIsTaken)
{
    QWidget janela;
    // Children join the tab order as they are created, so antes, data, depois must be made in this
    // order for Tab and Backtab to arrive at the date.
    auto* antes = new QLineEdit(&janela);
    auto* data = new QDateEdit(QDate(2026, 12, 17), &janela);
    auto* depois = new QLineEdit(&janela);
    data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    antes->setGeometry(0, 0, 100, 22);
    data->setGeometry(0, 30, 120, 22);
    depois->setGeometry(0, 60, 100, 22);
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    janela.activateWindow();
    switch (GetParam()) {
    case Chegada::Home:
        data->setFocus(Qt::MouseFocusReason);
        // End moves the cursor off the start first, so that Home has a real move to make.
        QTest::keyClick(data, Qt::Key_End);
        QTest::keyClick(data, Qt::Key_Home);
        break;
    case Chegada::Tab:
    case Chegada::TabEHome:
        antes->setFocus();
        QTest::keyClick(antes, Qt::Key_Tab);
        if (GetParam() == Chegada::TabEHome)
            QTest::keyClick(data, Qt::Key_Home);
        break;
    case Chegada::Backtab:
        depois->setFocus();
        QTest::keyClick(depois, Qt::Key_Backtab);
        QTest::keyClick(data, Qt::Key_Home);
        break;
    }
    // Without the focus on the date, the arrival being tested did not happen and the typed result
    // would mean nothing.
    ASSERT_EQ(QApplication::focusWidget(), data);
    // No separators are typed: the field has to pass from day to month to year by itself, and all
    // three differ from the starting date.
    QTest::keyClicks(data, QStringLiteral("05032027"));
    EXPECT_EQ(data->date(), QDate(2027, 3, 5)) << data->text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Chegadas, CampoDataChegadaTest,
                         ::testing::Values(Chegada::Home, Chegada::Tab, Chegada::TabEHome, Chegada::Backtab));

} // namespace
