#pragma once
// The client reports and the e-mail to clients that the main menu opens, and the keys their filter
// forms share.
#include <QObject>
#include <QWidgetList>

#include <functional>
#include <optional>

class QLineEdit;
class QWidget;

// A day-and-month box's value.
struct DiaMes {
    int dia = 0;
    int mes = 0;
};
// The day and month of a box masked "99/99" (day then month); none when the box is not full or is
// no day of the year (29/02 is one).
std::optional<DiaMes> LeDiaMes(const QString& texto);
// Both boxes of a day-month window read; false after the message "Informe um dia/mês inicial
// válido (dd/mm)." (or "final"), the focus on the box.
bool LeJanelaDiaMes(QLineEdit* inicial, QLineEdit* final, DiaMes& de, DiaMes& ate);
// A birthday inside the window: its day between the two days and its month between the two months,
// each range on its own.
bool DentroDaJanelaDiaMes(const QDate& nascimento, const DiaMes& de, const DiaMes& ate);

// Registers the birthdays report, the ABC curve of clients and the e-mail to clients.
void RegistraRelatoriosClientes();

// The keys of a report's filter controls: Enter moves to the next control and Up arrow to the
// previous one (in the order given), Page Down runs `listar`, Esc runs `fechar`.
class TTeclasFiltroCliente : public QObject {
    Q_OBJECT
public:
    TTeclasFiltroCliente(QWidget* janela, QWidgetList controles, std::function<void()> listar,
                         std::function<void()> fechar);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidgetList controles_;
    std::function<void()> listar_, fechar_;
};
