#pragma once
// The follow-up text of a sales order (CABPEDVENDAS.ACOMPANHAMENTO).
#include "orders/FichaNotas.h"

class TFrm_fichaPedido : public TFichaNotas {
    Q_OBJECT
public:
    explicit TFrm_fichaPedido(QWidget* parent = nullptr);
    ~TFrm_fichaPedido() override;

    QPlainTextEdit* Acompanhamento;
};

extern TFrm_fichaPedido* Frm_fichaPedido;
