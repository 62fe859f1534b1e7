#pragma once
// "Aviso de mudança de empresa": shown whenever the user switches the current store, so that
// nobody keeps working in another store's data unawares. Frees itself when closed.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

class TFrm_AvisoEmpresa : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_AvisoEmpresa(QWidget* parent = nullptr);
    ~TFrm_AvisoEmpresa() override;

    QLabel* Label1 = nullptr;        // "ATENÇÃO"
    QTextEdit* Memo1 = nullptr;      // the store the user switched to
    QLineEdit* Edit1 = nullptr;      // hidden behind the text box; holds the focus
    QPushButton* BtnOk = nullptr;
    QLabel* Image1 = nullptr;        // the picture beside the button; a click closes too

    void FormShow();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

extern TFrm_AvisoEmpresa* Frm_AvisoEmpresa;
