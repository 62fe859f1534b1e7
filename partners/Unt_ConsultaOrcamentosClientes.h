#pragma once
// The items of every sales quote, by product and then quote number (no client condition).
#include "partners/HistoricoCliente.h"

class TFrm_ConsultaOrcamentosClientes : public THistoricoCliente {
    Q_OBJECT
public:
    explicit TFrm_ConsultaOrcamentosClientes(QWidget* parent = nullptr);
    ~TFrm_ConsultaOrcamentosClientes() override;
    static ConsultaHistorico Consulta();

protected:
    void showEvent(QShowEvent* event) override;
};

extern TFrm_ConsultaOrcamentosClientes* Frm_ConsultaOrcamentosClientes;
