#pragma once
// The stock position at the end of a day of each product and colour, valued at its last purchase cost, written to a text file.
#include "reports/PosicaoSaldo.h"

class TFrm_RelPosicaoEstoque10 : public TPosicaoSaldo {
    Q_OBJECT
public:
    explicit TFrm_RelPosicaoEstoque10(QWidget* parent = nullptr);
    ~TFrm_RelPosicaoEstoque10() override;
};

extern TFrm_RelPosicaoEstoque10* Frm_RelPosicaoEstoque10;
