#pragma once
// The coded survey lines of a client's laboratory (DADOSCLI), shown only: the rows come from
// outside the program and the window changes nothing.
#include "partners/HistoricoCliente.h"

class TFrm_ConsultaDadoscli : public THistoricoCliente {
    Q_OBJECT
public:
    explicit TFrm_ConsultaDadoscli(const QVariant& cdclie, QWidget* parent = nullptr);
    ~TFrm_ConsultaDadoscli() override;
    static ConsultaHistorico Consulta();

protected:
    void showEvent(QShowEvent* event) override;
};

extern TFrm_ConsultaDadoscli* Frm_ConsultaDadoscli;
