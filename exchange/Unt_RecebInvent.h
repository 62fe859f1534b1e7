#pragma once
// The office reads a store's inventory file (the program folder's "INVENT\" + the store's
// LOJA.ARQUIVO) into the counts of the stock rows (MERLOJ.ESTFISICO, DTBALANCO), from which the
// inventory adjustment books the differences. Balances are not changed here.
#include "exchange/JanelaTroca.h"

class TFrm_RecebInvent : public TJanelaTroca {
    Q_OBJECT
public:
    explicit TFrm_RecebInvent(QWidget* parent = nullptr);
    ~TFrm_RecebInvent() override;

    void TFrame11TbListarClick() override;
};

void AbreRecebInvent();
