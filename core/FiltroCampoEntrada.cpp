/*
 * Passes a field's event through three steps in order: a taken key ends it, painting follows, and
 * the user's leaving runs the exit step.
 */
#include "core/FiltroCampoEntrada.h"

#include "core/ErroAplicacao.h"
#include "core/MontaTela.h"

#include <QEvent>
#include <QKeyEvent>
#include <QScopedValueRollback>

bool FiltraCampoDeEntrada(QObject* campo, QEvent* event, const TeclasTela& teclas, bool& avisando, bool saindo,
                          void (*pinta)(QObject*, const QEvent*), const std::function<void()>& saida)
{
    if (event->type() == QEvent::KeyPress && TeclaDeEntrada(campo, static_cast<QKeyEvent*>(event), teclas))
        return true;
    if (pinta)
        pinta(campo, event);
    if (event->type() == QEvent::FocusOut && !avisando && !saindo && SaidaDoUsuario(event)) {
        // Puts the earlier value back however the block ends, so the next exit is checked again.
        const QScopedValueRollback<bool> saindoDoCampo(avisando, true);
        protegido(saida);
    }
    return false;
}
