#pragma once
// Asks a password typed in the users form once more; the users form reads the outcome from its
// confirmation flag after the dialog closes.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class TFrm_Usuarios;

class TFrm_Confirmacao : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_Confirmacao(TFrm_Usuarios* usuarios, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;           // "Confirme sua Senha: "
    QLineEdit* Med_Senha = nullptr;
    QPushButton* BtnSim = nullptr;      // "&Sim"
    QPushButton* BtnNao = nullptr;      // "&Não"

    void BtnSimClick();
    void BtnNaoClick();

protected:
    void reject() override;

private:
    TFrm_Usuarios* usuarios_;
};
