#pragma once
// The stock position at the end of a day over all stores: the products active at the current
// store, each with its balance summed from the movements of every store up to the day, by group.
#include "reports/PosicaoMovimentos.h"

class TFrm_RelPosicaoEstoqueTodas : public TPosicaoMovimentos {
    Q_OBJECT
public:
    explicit TFrm_RelPosicaoEstoqueTodas(QWidget* parent = nullptr);
    ~TFrm_RelPosicaoEstoqueTodas() override;

    report::Report QuickRep1;
    report::Label* QRLabel19 = nullptr;
    report::Label* QrParametros = nullptr;

    void TFrame11TbListarClick() override;
};

extern TFrm_RelPosicaoEstoqueTodas* Frm_RelPosicaoEstoqueTodas;
