#pragma once
// What the exchange windows of the menu share: the bar with "Visualizar" and "Sair" under its label,
// the place the windows open at, and Enter as the move to the next control.
#include "core/UntFrameRelatorios.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLabel>

class TJanelaTroca : public QDialog {
public:
    TJanelaTroca(const QString& nome, const QString& titulo, const QString& rotuloBarra, int altura,
                 QWidget* parent = nullptr)
        : QDialog(parent)
    {
        setObjectName(nome);
        setWindowTitle(titulo);
        setFixedSize(665, altura);
        move(105, 113);
        TFrame11 = new TFrame1(this);
        TFrame11->move(0, 0);
        TFrame11->Label1->setText(rotuloBarra);
        connect(TFrame11->TBLISTAR, &TBotaoPainel::clicked, this, [this] { TFrame11TbListarClick(); });
        connect(TFrame11->TBFECHAR, &TBotaoPainel::clicked, this, &QDialog::close);
    }

    TFrame1* TFrame11;
    virtual void TFrame11TbListarClick() = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            focusNextChild();
            return;
        }
        QDialog::keyPressEvent(event);
    }
};
