#pragma once
// "Calendário": a month calendar for looking up dates, set to today each time it is shown.
#include <QDate>
#include <QDialog>

#include <functional>

class QCalendarWidget;

class TFrm_Calend : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_Calend(QWidget* parent = nullptr);

    QCalendarWidget* MonthCalendar1;

    // The workstation's date; tests put a clock of their own here.
    static std::function<QDate()> Hoje;

protected:
    void showEvent(QShowEvent* event) override;
};
