#pragma once
// "Aviso de cópia de segurança do sistema": the reminder the main window's exit with the backup
// notice shows. Its exit button ends the program; the other one goes back to it.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class TFrm_principal;

class TFrm_AvisoBackup : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_AvisoBackup(QWidget* parent = nullptr);
    ~TFrm_AvisoBackup() override;

    QLabel* Label1 = nullptr;          // the title line
    QTextEdit* Memo1 = nullptr;
    QLineEdit* Edit1 = nullptr;        // behind the text; holds the focus
    QPushButton* Image3 = nullptr;     // back to the program
    QPushButton* Image2 = nullptr;     // ends the program

    void SpeedButton1Click();
    void _SairClick();

protected:
    void showEvent(QShowEvent* event) override;
};

extern TFrm_AvisoBackup* Frm_AvisoBackup;

// The main window's exit with the backup notice: the globe stopped and the reminder shown modally.
void BtnSairClick(TFrm_principal& principal);
