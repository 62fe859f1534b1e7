/*
 * Shows a month calendar in the Brazilian locale that fills its window and goes back to today at
 * every showing, the day coming from the replaceable function Hoje.
 */
#include "core/Calend.h"

#include "db/BrLocale.h"

#include <QCalendarWidget>
#include <QVBoxLayout>

std::function<QDate()> TFrm_Calend::Hoje = [] { return QDate::currentDate(); };

TFrm_Calend::TFrm_Calend(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Frm_Calend"));
    setWindowTitle(QStringLiteral("Calendário"));
    MonthCalendar1 = new QCalendarWidget(this);
    MonthCalendar1->setObjectName(QStringLiteral("MonthCalendar1"));
    MonthCalendar1->setLocale(br::locale());
    // Set after the locale, which has a first day of the week of its own.
    MonthCalendar1->setFirstDayOfWeek(Qt::Sunday);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(MonthCalendar1);
    resize(689, 457);
}

void TFrm_Calend::showEvent(QShowEvent* event)
{
    // Read at every showing: a window opened after midnight shows the new day.
    const QDate hoje = Hoje();
    MonthCalendar1->setSelectedDate(hoje);
    // The user may have paged to another month without choosing a day, so the page is set as well
    // as the selection.
    MonthCalendar1->setCurrentPage(hoje.year(), hoje.month());
    QDialog::showEvent(event);
}
