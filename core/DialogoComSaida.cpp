#include "core/DialogoComSaida.h"

#include "core/ErroAplicacao.h"

#include <QCloseEvent>

void TDialogoComSaida::reject()
{
    if (!saindo_) {
        PedeSaida();
        return;
    }
    QDialog::reject();
}

void TDialogoComSaida::Fecha()
{
    saindo_ = true;
    // Asked from inside a close (the title bar's): that close goes on, a second one could not.
    if (perguntandoNoFechamento_) {
        fechaPedido_ = true;
        return;
    }
    close();
}

void TDialogoComSaida::closeEvent(QCloseEvent* event)
{
    if (!saindo_) {
        perguntandoNoFechamento_ = true;
        fechaPedido_ = false;
        protegido([&] { PedeSaida(); });
        perguntandoNoFechamento_ = false;
        if (!fechaPedido_) {
            event->ignore();
            return;
        }
    }
    AoFechar();
    QDialog::closeEvent(event);
}
