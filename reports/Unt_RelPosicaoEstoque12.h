#pragma once
// The stock position of the current store with the current balance of each product and colour, by group, previewed or written to a text file.
#include "reports/PosicaoSaldo.h"

class TFrm_RelPosicaoEstoque12 : public TPosicaoSaldo {
    Q_OBJECT
public:
    explicit TFrm_RelPosicaoEstoque12(QWidget* parent = nullptr);
    ~TFrm_RelPosicaoEstoque12() override;
};

extern TFrm_RelPosicaoEstoque12* Frm_RelPosicaoEstoque12;
