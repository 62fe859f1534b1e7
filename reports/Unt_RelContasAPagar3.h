#pragma once
// The payables report of the current store written as a text file.
#include "reports/RelatorioContasAPagar.h"

class TFrm_RelContasAPagar3 : public TRelatorioContasAPagar {
    Q_OBJECT
public:
    explicit TFrm_RelContasAPagar3(QWidget* parent = nullptr);
    ~TFrm_RelContasAPagar3() override;
};

extern TFrm_RelContasAPagar3* Frm_RelContasAPagar3;
