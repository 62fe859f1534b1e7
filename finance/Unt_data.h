#pragma once
// "Data para dar baixa ": the date of a multiple settlement and, when the same for every marked
// title, its payment means, document and account. It writes nothing; the list reads it after it
// closes, and only "Ok" confirms.
#include <QDate>
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class TFrame2;

class TFrm_Data : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_Data(QWidget* parent = nullptr);
    ~TFrm_Data() override;

    QLineEdit* Edt_Data;          // "99/99/9999"
    QLabel* Panel1;               // "Preencha abaixo,  somente se for igual para todos"
    QLineEdit* Edt_MeioPgto;
    QPushButton* BtnMeio;
    QLabel* LblMpg;
    QLineEdit* Edt_Conta;
    QPushButton* BtnConta;
    QLabel* LblConta;
    QLineEdit* Edt_Documento;
    TFrame2* TFrame21;            // "Ok", "Sair"

    // Set by "Ok" only; any other way of closing leaves it false.
    bool Confirmado = false;

    QDate Data() const;
    QString Meio() const;
    QString Documento() const;
    int Conta() const;            // 0 when none

    // ------------------------------------------------------------ handlers
    void FormShow();
    // Leaving a code: its description, or the message, an empty description and the focus back.
    bool Edt_MeioPgtoExit();
    bool Edt_ContaExit();
    void BtnMeioClick();
    void BtnContaClick();
    void OkClick();
    void SairClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void done(int resultado) override;

private:
    bool avisando_ = false;
    bool ok_ = false;
};

extern TFrm_Data* Frm_Data;
