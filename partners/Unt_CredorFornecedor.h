#pragma once
// The kind chooser the supplier editor shows when it is opened from outside the supplier
// register: its "Ok" puts the kind chosen into the main window's TipoFornecedor.
#include <QDialog>

class QPushButton;
class TRadioGroup;

class TFrm_CredorFornecedor : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_CredorFornecedor(QWidget* parent = nullptr);
    ~TFrm_CredorFornecedor() override;

    TRadioGroup* RgCredor;   // "Fornecedor", "Outro fornecedor", "Transportadores"
    QPushButton* Btn_Sair;    // "      Ok"

    void Btn_SairClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

extern TFrm_CredorFornecedor* Frm_CredorFornecedor;
