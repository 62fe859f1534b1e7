#pragma once
// "Acertar data da venda": each stock row's last-sale date from the newest sale of its own
// store holding its product and colour; rows never sold in their store keep their date.
#include "maintenance/JanelaAcerto.h"

class TFrm_AcertaData : public TJanelaAcerto {
    Q_OBJECT
public:
    explicit TFrm_AcertaData(QWidget* parent = nullptr);
    ~TFrm_AcertaData() override;

protected:
    void Executa() override;
};

extern TFrm_AcertaData* Frm_AcertaData;
