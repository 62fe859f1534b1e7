/*
 * Compares a password typed again with the one in the users form and leaves the answer in that
 * form's SenhaConfirmada. The form's Modo decides which of its two edits is compared. A match sets
 * the flag and accepts the dialog, a mismatch keeps it open for another try, and leaving by any
 * cancelling way clears the flag.
 */
#include "core/Confimacao.h"

#include "core/ListaCadastro.h"
#include "core/Usuarios.h"
#include "core/senha.h"
#include "platform/Dialogs.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

TFrm_Confirmacao::TFrm_Confirmacao(TFrm_Usuarios* usuarios, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), usuarios_(usuarios)
{
    setObjectName(QStringLiteral("Frm_Confirmacao"));
    setWindowTitle(QStringLiteral("Confirma Senha"));
    setFixedSize(270, 122);
    new TGuardaJanela(this);
    // The size must already be fixed, since rect() is used to centre the dialog in the free area
    // of the primary screen.
    if (QScreen* tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());

    Label1 = new QLabel(QStringLiteral("Confirme sua Senha: "), this);
    Label1->setGeometry(16, 20, 120, 20);
    Med_Senha = new QLineEdit(this);
    Med_Senha->setObjectName(QStringLiteral("Med_Senha"));
    Med_Senha->setGeometry(140, 18, 110, 24);
    Med_Senha->setMaxLength(10);
    Med_Senha->setEchoMode(QLineEdit::Password);
    // Qt takes the masking character as a Unicode number; 42 is the asterisk.
    Med_Senha->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    ForcaMaiusculas(Med_Senha);

    BtnSim = new QPushButton(QStringLiteral("&Sim"), this);
    BtnSim->setGeometry(50, 70, 80, 28);
    BtnSim->setDefault(true);
    BtnNao = new QPushButton(QStringLiteral("&Não"), this);
    BtnNao->setGeometry(140, 70, 80, 28);
    // Without this, the button would become the default one on taking the focus, and Enter would
    // answer "Não".
    BtnNao->setAutoDefault(false);
    connect(BtnSim, &QPushButton::clicked, this, &TFrm_Confirmacao::BtnSimClick);
    connect(BtnNao, &QPushButton::clicked, this, &TFrm_Confirmacao::BtnNaoClick);
}

// Both sides are put in upper case, so "abc1" matches "ABC1". When including a user an empty
// password is refused too. Any other Modo returns with the dialog still open and the flag
// unchanged.
void TFrm_Confirmacao::BtnSimClick()
{
    if (!usuarios_)
        return;
    const QString digitada = Med_Senha->text().toUpper();
    bool confere;
    if (usuarios_->Modo == QLatin1String("Altera"))
        confere = digitada == usuarios_->Med_Senha->text().toUpper();
    else if (usuarios_->Modo == QLatin1String("Inclui"))
        confere = !digitada.isEmpty() && digitada == usuarios_->Med_Senha_Inclusao->text().toUpper();
    else
        return;
    if (!confere) {
        ui::message(QStringLiteral("Informação"), QStringLiteral("Senha inválida. Digite novamente!"), ui::Icon::Information);
        Med_Senha->setFocus();
        return;
    }
    usuarios_->SenhaConfirmada = true;
    accept();
}

void TFrm_Confirmacao::BtnNaoClick()
{
    reject();
}

// Qt brings Esc and the window's close button here as well as the "Não" button, so a confirmation
// left from an earlier use cannot survive a cancel.
void TFrm_Confirmacao::reject()
{
    if (usuarios_)
        usuarios_->SenhaConfirmada = false;
    QDialog::reject();
}
