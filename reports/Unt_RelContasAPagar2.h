#pragma once
// The payables report of every store written as a text file.
#include "reports/RelatorioContasAPagar.h"

class TFrm_RelContasAPagar2 : public TRelatorioContasAPagar {
    Q_OBJECT
public:
    explicit TFrm_RelContasAPagar2(QWidget* parent = nullptr);
    ~TFrm_RelContasAPagar2() override;
};

extern TFrm_RelContasAPagar2* Frm_RelContasAPagar2;
