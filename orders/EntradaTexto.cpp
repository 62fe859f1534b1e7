/*
 * Builds a one-line prompt window and turns its outcome into an optional text, so that a caller
 * can tell a cancelled prompt from an empty answer.
 */
#include "orders/EntradaTexto.h"

#include "platform/Dialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrm_EntradaTexto::TFrm_EntradaTexto(const QString& titulo, const QString& pergunta, const QString& proposta,
                                     QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_EntradaTexto"));
    setWindowTitle(titulo);
    auto* layout = new QVBoxLayout(this);
    LblPergunta = new QLabel(pergunta, this);
    Edt_Texto = new QLineEdit(proposta, this);
    Edt_Texto->setMinimumWidth(360);
    layout->addWidget(LblPergunta);
    layout->addWidget(Edt_Texto);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    BtnOk = new QPushButton(QStringLiteral("OK"), this);
    // Enter in the edit presses this button, so the proposed text can be accepted from the
    // keyboard.
    BtnOk->setDefault(true);
    BtnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    botoes->addWidget(BtnOk);
    botoes->addWidget(BtnCancelar);
    layout->addLayout(botoes);
    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

std::optional<QString> PerguntaTexto(const QString& titulo, const QString& pergunta, const QString& proposta,
                                     QWidget* parent)
{
    TFrm_EntradaTexto caixa(titulo, pergunta, proposta, parent);
    // Closing the window rejects the dialog just as the cancel button does, so neither gives a
    // value.
    if (ui::modal(&caixa) != QDialog::Accepted)
        return std::nullopt;
    // The text is returned exactly as typed, possibly empty; EnviaOrcamentoPorEmail does its own
    // trimming and checking.
    return caixa.Edt_Texto->text();
}
