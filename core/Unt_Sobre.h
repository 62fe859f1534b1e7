#pragma once
// "Sobre": the product, its version and the maker's contacts. Frees itself when closed.
#include <QDialog>

class QLabel;
class QPushButton;

class TFrm_Sobre : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_Sobre(QWidget* parent = nullptr);
    ~TFrm_Sobre() override;

    QLabel* Image1 = nullptr;       // the product's picture
    QLabel* Label1 = nullptr;       // "Orvik system"
    QLabel* Label2 = nullptr;       // "Tolvar Financeiro"
    QLabel* Label3 = nullptr;       // the version line
    QLabel* LblSite = nullptr;      // the maker's web address; a click opens it
    QLabel* LblContato = nullptr;   // the support contact lines
    QPushButton* BtnSair = nullptr;

    void LblSiteClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};

extern TFrm_Sobre* Frm_Sobre;

// The top menu's "Sobre" opens the About box.
void RegistraJanelaSobre();
