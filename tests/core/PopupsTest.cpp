/*
 * Drives two pop-up windows and checks what they show and how they close. The calendar runs
 * modally while a scripted handler reads it, and the totals window is shown modeless and receives
 * real key and mouse events. Both tests go through static state, the Hoje clock hook and the
 * Frm_Totalizadores pointer.
 */
#include "core/Calend.h"
#include "core/Totalizadores.h"

#include "platform/Dialogs.h"
#include "tests/support/UiScript.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

TEST(PopupsCalend, ShowsTheDayOfItsShowingWithMinimizeAndCloseOnly)
{
    const auto relogio = TFrm_Calend::Hoje;
    QDate hoje(2024, 3, 9);
    // Captures by reference, so reassigning hoje later moves the form's clock.
    TFrm_Calend::Hoje = [&] { return hoje; };

    TFrm_Calend form;
    hoje = QDate(2024, 3, 10);   // created before midnight, opened just after it
    UiScript script;
    // Stays a null date if the handler never runs, which fails the comparison below.
    QDate mostrado;
    script.onForm<TFrm_Calend>([&](TFrm_Calend& f) {
        mostrado = f.MonthCalendar1->selectedDate();
        EXPECT_EQ(f.MonthCalendar1->yearShown(), 2024);
        EXPECT_EQ(f.MonthCalendar1->monthShown(), 3);
    });
    ui::modal(&form);
    // The lambda refers to a local, so it must not outlive this test.
    TFrm_Calend::Hoje = relogio;

    EXPECT_EQ(mostrado, QDate(2024, 3, 10));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Calendário"));
    const Qt::WindowFlags flags = form.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
}

TEST(PopupsTotalizadores, OnlyTheExitPictureClosesItAndItFreesItself)
{
    Frm_Totalizadores = new TFrm_Totalizadores;
    Frm_Totalizadores->Panel1->setText(QStringLiteral("Registros: 3  Saldo: 1.234,50"));
    TFrm_Totalizadores* form = Frm_Totalizadores;
    EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_EQ(form->Panel1->palette().color(QPalette::Window), QColor(0xFF, 0xFF, 0xE1));
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));

    QTest::keyClick(form, Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(Frm_Totalizadores, form);

    // Turns null on destruction, whereas form would dangle.
    QPointer<TFrm_Totalizadores> guarda(form);
    QTest::mouseClick(form->Image3, Qt::LeftButton);
    EXPECT_TRUE(!guarda || !guarda->isVisible());
    // Deferred deletes wait for an event loop, so they are delivered by hand here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(guarda);
    EXPECT_EQ(Frm_Totalizadores, nullptr);
}
