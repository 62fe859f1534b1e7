#pragma once
// The current store's sales returns as the one-note list shows them, opened from "Devolução de
// várias notas": "Incluir" (or Insert) opens the several-note editor, Enter alters in the one-note
// editor (the bar's "Alterar" is hidden), the deletion, the print with its own page header and the
// "Duplicata" button are the one-note list's.
#include "returns/Unt_consultadevVendas.h"

class TFrm_ConsultaDevVendasV : public TFrm_ConsultaDevVendas {
    Q_OBJECT
public:
    explicit TFrm_ConsultaDevVendasV(QWidget* parent = nullptr);
    ~TFrm_ConsultaDevVendasV() override;

    void TFrameBase1TbIncluirClick() override;

protected:
    void showEvent(QShowEvent* event) override;
};

extern TFrm_ConsultaDevVendasV* Frm_ConsultaDevVendasV;

// The menu entry "DevolucaoVendasVariasNotas".
void RegistraJanelasDevolucaoVendasV();
