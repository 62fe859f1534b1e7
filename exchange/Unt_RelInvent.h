#pragma once
// The current store's stock written as an inventory file for the office: one record per active
// stock row, counted at the chosen date.
#include "exchange/JanelaTroca.h"

class QDateEdit;

class TFrm_RelInvent : public TJanelaTroca {
    Q_OBJECT
public:
    explicit TFrm_RelInvent(QWidget* parent = nullptr);
    ~TFrm_RelInvent() override;

    QDateEdit* Dtp_Data;

    void TFrame11TbListarClick() override;
};

void AbreRelInvent();
