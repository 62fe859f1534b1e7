/*
 * Opens the client report windows from their menu entries and gives filter forms shared keys and
 * date checks. A form hands its controls to TTeclasFiltroCliente, which watches their events for
 * colours and keys. LeJanelaDiaMes reads a pair of boxes through LeDiaMes, and
 * DentroDaJanelaDiaMes tests a date against the pair.
 */
#include "partners/RelatoriosClientes.h"

#include "core/ErroAplicacao.h"
#include "core/MAIN.h"

#include "core/MenuPrincipal.h"
#include "core/UnitUtil.h"
#include "partners/Unt_EnviaEmail.h"
#include "partners/Unt_RelAniversario.h"
#include "partners/Unt_RelCurvaAbcCliente.h"
#include "platform/Dialogs.h"

#include <QDate>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

TTeclasFiltroCliente::TTeclasFiltroCliente(QWidget* janela, QWidgetList controles, std::function<void()> listar,
                                           std::function<void()> fechar)
    : QObject(janela), controles_(std::move(controles)), listar_(std::move(listar)), fechar_(std::move(fechar))
{
    // The filter is a child of `janela` and is freed with it. The list must hold no null, as each
    // control is dereferenced here.
    for (QWidget* w : controles_)
        w->installEventFilter(this);
}

bool TTeclasFiltroCliente::eventFilter(QObject* watched, QEvent* event)
{
    const int posicao = controles_.indexOf(qobject_cast<QWidget*>(watched));
    if (posicao < 0)
        return false;
    if ((event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) && Frm_principal) {
        // The control being edited shows the user's editing colour.
        QWidget* w = controles_.at(posicao);
        const QString modo = event->type() == QEvent::FocusIn ? QStringLiteral("E") : QStringLiteral("S");
        protegido([&] {
            const QColor cor = Frm_principal->CoresEdicao(modo);
            if (cor.isValid()) {
                QPalette p = w->palette();
                p.setColor(QPalette::Base, cor);
                w->setPalette(p);
            }
        });
        // The event is not consumed: Qt still has to carry out the focus change that was coloured
        // here.
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The remainder closes the ring: with 3 controls, Enter on position 2 goes to (2 + 1) % 3
        // = 0.
        controles_.at((posicao + 1) % controles_.size())->setFocus();
        return true;
    case Qt::Key_Up:
        // The size is added first so that the sum stays above zero: from position 0 of 3, (0 + 3 -
        // 1) % 3 = 2.
        controles_.at((posicao + controles_.size() - 1) % controles_.size())->setFocus();
        return true;
    case Qt::Key_PageDown:
        if (listar_)
            listar_();
        // Consumed even when no function was given, so the key does not go on to the control.
        return true;
    case Qt::Key_Escape:
        if (fechar_)
            fechar_();
        return true;
    default:
        return false;
    }
}

std::optional<DiaMes> LeDiaMes(const QString& texto)
{
    const QString digitos = SoDigitos(texto);
    // Both parts need two digits: "05/03" gives day 5 and month 3, while "5/3" leaves two digits
    // and is refused.
    if (digitos.size() != 4)
        return std::nullopt;
    const DiaMes d{digitos.left(2).toInt(), digitos.mid(2, 2).toInt()};
    // A leap year, so that 29/02 is accepted.
    if (!QDate(2000, d.mes, d.dia).isValid())
        return std::nullopt;
    return d;
}

bool LeJanelaDiaMes(QLineEdit* inicial, QLineEdit* final, DiaMes& de, DiaMes& ate)
{
    // `de` is written as soon as the first box is read, so after a false result it may be filled
    // while `ate` is untouched.
    for (auto [box, destino, nome] : {std::tuple{inicial, &de, "inicial"}, {final, &ate, "final"}}) {
        const std::optional<DiaMes> lido = LeDiaMes(box->text());
        if (!lido) {
            AvisoUsuario(QString::fromUtf8("Informe um dia/mês %1 válido (dd/mm).").arg(QString::fromLatin1(nome)),
                         QStringLiteral("OK"), QStringLiteral("I"));
            box->setFocus();
            return false;
        }
        *destino = *lido;
    }
    return true;
}

bool DentroDaJanelaDiaMes(const QDate& nascimento, const DiaMes& de, const DiaMes& ate)
{
    return nascimento.isValid() && nascimento.day() >= de.dia && nascimento.day() <= ate.dia
           && nascimento.month() >= de.mes && nascimento.month() <= ate.mes;
}

void RegistraRelatoriosClientes()
{
    RegistraEntradaMenu(QStringLiteral("RelAniversariantes"), [](TFrm_principal&) {
        Frm_RelAniversario = new TFrm_RelAniversario;
        ui::modal(Frm_RelAniversario);
    });
    RegistraEntradaMenu(QStringLiteral("RelCurvaAbcClientes"), [](TFrm_principal&) {
        Frm_RelCurvaAbcCliente = new TFrm_RelCurvaAbcCliente;
        ui::modal(Frm_RelCurvaAbcCliente);
    });
    // The window works on the clients the main window selected; without any it does not open.
    RegistraEntradaMenu(QStringLiteral("EmailClientes"), [](TFrm_principal& principal) {
        if (!principal.SelecionaClientesEmail())
            return;
        Frm_EnviaEmail = new TFrm_EnviaEmail;
        ui::modal(Frm_EnviaEmail);
    });
}
