#pragma once
// "EFD - Escrituração Fiscal Digital": the EFD ICMS/IPI file of the current store and a period of
// days, written by efd::CarregaTxt to the file the user picks; the log shows the registers as they
// are written. Nothing is written to the database. Frees itself when closed.
#include <QDialog>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTextEdit;
class TCurencyEdit;
class TFrame2;

class TFrm_Sintegra : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_Sintegra(QWidget* parent = nullptr);
    ~TFrm_Sintegra() override;

    QGroupBox* GroupBox1;   // "Período"
    QDateEdit* Data1;       // first day
    QDateEdit* Data2;       // last day
    QCheckBox* ChkSubstituto;   // the file replaces one already delivered; an original when clear
    // The ICMS settlement: the credit carried from the period before (the kept one of the file of
    // the period that ends the day before, shown; typed where none was written), and the due date
    // and the state's revenue code of the ICMS to pay.
    QGroupBox* GroupBoxApuracao;   // "Apuração do ICMS"
    TCurencyEdit* Edt_SaldoAnterior;
    QLabel* LblOrigemSaldo;
    QDateEdit* Dtp_Vencimento;
    QLineEdit* Edt_CodReceita;
    QTextEdit* Memo1;       // the introduction, then the progress log
    TFrame2* TFrame21;      // "Gerar" and "Sair"

    void FormShow();
    void TFrame21Btn_SalvarClick();
    void TFrame21_SairGrpClick();
    // The settlement's fields for the period typed: the kept earlier balance or the one to type,
    // the revenue code and the due day of the latest file.
    void PropoeApuracao();

    void done(int resultado) override;

protected:
    void showEvent(QShowEvent* event) override;
};

extern TFrm_Sintegra* Frm_Sintegra;

// "Relatórios Fiscais" > "EFD (Escrituração Fiscal Digital)".
void RegistraJanelaEfd();
