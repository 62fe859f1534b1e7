#pragma once
// The payables report of the current store, previewed.
#include "reports/RelatorioContasAPagar.h"

class TFrm_RelContasAPagar : public TRelatorioContasAPagar {
    Q_OBJECT
public:
    explicit TFrm_RelContasAPagar(QWidget* parent = nullptr);
    ~TFrm_RelContasAPagar() override;
};

extern TFrm_RelContasAPagar* Frm_RelContasAPagar;
