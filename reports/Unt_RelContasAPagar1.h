#pragma once
// The payables report of every store with a register row, previewed with the store column.
#include "reports/RelatorioContasAPagar.h"

class TFrm_RelContasAPagar1 : public TRelatorioContasAPagar {
    Q_OBJECT
public:
    explicit TFrm_RelContasAPagar1(QWidget* parent = nullptr);
    ~TFrm_RelContasAPagar1() override;
};

extern TFrm_RelContasAPagar1* Frm_RelContasAPagar1;
