#pragma once
// The items of a client's pending sales orders, newest order first (every store).
#include "partners/HistoricoCliente.h"

class TFrm_ConsultaPedidosClientes : public THistoricoCliente {
    Q_OBJECT
public:
    explicit TFrm_ConsultaPedidosClientes(const QVariant& cdclie, QWidget* parent = nullptr);
    ~TFrm_ConsultaPedidosClientes() override;
    static ConsultaHistorico Consulta();
};

extern TFrm_ConsultaPedidosClientes* Frm_ConsultaPedidosClientes;
