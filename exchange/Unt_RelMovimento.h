#pragma once
// The store's sales of a period written into a store file ("LOJA" + store + date + time + ".PDV")
// in a folder the user chooses, for the office that posts them.
#include "exchange/JanelaTroca.h"

class MemTable;
class QDateEdit;
class QLineEdit;
class QProgressBar;
class QPushButton;

class TFrm_RelMovimento : public TJanelaTroca {
    Q_OBJECT
public:
    explicit TFrm_RelMovimento(QWidget* parent = nullptr);
    ~TFrm_RelMovimento() override;

    QDateEdit* Dtp_Data1;
    QDateEdit* Dtp_Data2;
    QLineEdit* EdtPasta;          // the folder that receives the file (a Windows path)
    QPushButton* BtnPasta;
    MemTable* ClientDataSetMov;   // LINHA: one record of the file
    QProgressBar* Animate1;       // busy while the file is built
    QProgressBar* ProgressBar1;

    void TFrame11TbListarClick() override;
    void BtnPastaClick();
};

// The menu entry's window, shown modally.
void AbreRelMovimento();
