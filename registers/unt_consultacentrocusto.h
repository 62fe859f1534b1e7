#pragma once
// The list of cost centres, which receivables, payables and purchases carry. The list owns its
// query; the detail dialog is opened from it only.
#include "core/ListaCadastro.h"

class TFrm_consultacentrocusto : public TListaCadastro {
public:
    explicit TFrm_consultacentrocusto(QWidget* parent = nullptr);
    ~TFrm_consultacentrocusto() override;

    Query* Qr_Centrocusto;

protected:
    TDetalheCadastro* CriaDetalhe() override;
};

extern TFrm_consultacentrocusto* Frm_consultacentrocusto;
