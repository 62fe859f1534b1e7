#pragma once
// What the exchange windows of the menu share: the bar with "Visualizar" and "Sair" under its label,
// the place the windows open at, Enter as the move to the next control, and the dated fields.
#include "core/UntFrameRelatorios.h"

#include <QDate>
#include <QDateEdit>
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
    // A day picker dd/MM/yyyy named `nome` with today's date at (x, y + 18), its caption above it.
    QDateEdit* DataTroca(const char* nome, const QString& legenda, int x, int y, int larguraLegenda = 100)
    {
        auto* rotulo = new QLabel(legenda, this);
        rotulo->setGeometry(x, y, larguraLegenda, 16);
        auto* data = new QDateEdit(QDate::currentDate(), this);
        data->setObjectName(QString::fromLatin1(nome));
        data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        data->setGeometry(x, y + 18, 110, 24);
        return data;
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            focusNextChild();
            return;
        }
        QDialog::keyPressEvent(event);
    }
};
