#pragma once
// The several-note consignment-return editor: the one-note editor with the current store as the
// fixed origin, a chosen destination and representative, and items taken one by one, each from
// its own consignment (TFrm_DetalhesMercDevConsig1). Its save writes NDOCUM1 0 and closes no
// consignment.
#include "consign/Unt_CabDevConsignacao.h"

class TFrm_CabDevConsignacao1 : public TFrm_CabDevConsignacao {
    Q_OBJECT
public:
    explicit TFrm_CabDevConsignacao1(QWidget* parent = nullptr);
    ~TFrm_CabDevConsignacao1() override;

    // The destination lookup "Empresa" (active stores) and the representative lookup.
    void BtnLocal1Click();
    void BtnComisClick();

protected:
    void AbreDialogoItem(bool inclusao) override;
    void ImprimeDevolucao() override;
};

extern TFrm_CabDevConsignacao1* Frm_CabDevConsignacao1;
