#pragma once
// The current balance of the store's products for sale with their NCM, concentration and density, without prices.
#include "reports/PosicaoSaldo.h"

class TFrm_RelPosicaoEstoque16 : public TPosicaoSaldo {
    Q_OBJECT
public:
    explicit TFrm_RelPosicaoEstoque16(QWidget* parent = nullptr);
    ~TFrm_RelPosicaoEstoque16() override;
};

extern TFrm_RelPosicaoEstoque16* Frm_RelPosicaoEstoque16;
