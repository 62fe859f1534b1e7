#pragma once
// The notes window of a purchase order: the order's notes in a memo, shown from the order header.
// What is typed here is not read back: the header's own notes field is the one saved.
#include <QDialog>

class QPlainTextEdit;
class TBotaoPainel;

class TFrm_fichaFrn : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_fichaFrn(QWidget* parent = nullptr);
    ~TFrm_fichaFrn() override;

    QPlainTextEdit* MemObs;
    TBotaoPainel* Btn_Sair;
};

extern TFrm_fichaFrn* Frm_fichaFrn;
