/*
 * Runs visualiza_ when either Enter key is pressed on the control and consumes that key press;
 * other events go on as usual.
 */
#include "reports/EnterVisualiza.h"

#include <QEvent>
#include <QKeyEvent>

// Made a child of the control, so it is deleted together with it.
TEnterVisualiza::TEnterVisualiza(QObject* controle, std::function<void()> visualiza)
    : QObject(controle), visualiza_(std::move(visualiza))
{
    controle->installEventFilter(this);
}

bool TEnterVisualiza::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            visualiza_();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
