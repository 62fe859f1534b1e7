#pragma once
// The fulfilment history of the assembly order on which Qr_CabOrdemServico stands, as last read:
// the sentences one after the other, as stored. Nothing typed here is kept.
#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class TFrm_HistoricoOrdem : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_HistoricoOrdem(QWidget* parent = nullptr);

    QPlainTextEdit* Memo1;
    QPushButton* BtnSair;   // "&Sair"
};
