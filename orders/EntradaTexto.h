#pragma once
// The input box of the quote windows: a title, a prompt, one line edit proposing a text, "OK"
// and "Cancelar"; shown through the modal runner so that tests drive it.
#include <QDialog>
#include <QString>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

class TFrm_EntradaTexto : public QDialog {
    Q_OBJECT
public:
    TFrm_EntradaTexto(const QString& titulo, const QString& pergunta, const QString& proposta,
                      QWidget* parent = nullptr);

    QLabel* LblPergunta;
    QLineEdit* Edt_Texto;
    QPushButton* BtnOk;
    QPushButton* BtnCancelar;
};

// The typed text after "OK"; none after "Cancelar" (or Esc).
std::optional<QString> PerguntaTexto(const QString& titulo, const QString& pergunta, const QString& proposta,
                                     QWidget* parent = nullptr);
