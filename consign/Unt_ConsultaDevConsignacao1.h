#pragma once
// The list of the several-note consignment returns: the one-note list for the other kind, whose
// editor is TFrm_CabDevConsignacao1 and whose print, one column, may carry each product's notes.
#include "consign/Unt_ConsultaDevConsignacao.h"

class TFrm_ConsultaDevConsignacao1 : public TFrm_ConsultaDevConsignacao {
    Q_OBJECT
public:
    explicit TFrm_ConsultaDevConsignacao1(QWidget* parent = nullptr);
    ~TFrm_ConsultaDevConsignacao1() override;

protected:
    TFrm_CabDevConsignacao* CriaEditor() override;
};

extern TFrm_ConsultaDevConsignacao1* Frm_ConsultaDevConsignacao1;
