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
    close();
}

void TDialogoComSaida::closeEvent(QCloseEvent* event)
{
    if (!saindo_) {
        event->ignore();
        protegido([&] { PedeSaida(); });
        return;
    }
    AoFechar();
    QDialog::closeEvent(event);
}
