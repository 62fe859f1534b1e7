#pragma once
// The items of a client's pending sales orders, newest order first (every store).
#include "partners/HistoricoCliente.h"

#include <functional>

class TFrm_ConsultaPedidosClientes : public THistoricoCliente {
    Q_OBJECT
public:
    explicit TFrm_ConsultaPedidosClientes(const QVariant& cdclie, QWidget* parent = nullptr);
    ~TFrm_ConsultaPedidosClientes() override;
    static ConsultaHistorico Consulta();

    // The order's print of the sales-order list, which the orders hand in at start; while it is
    // unset "Imprimir" stays disabled.
    static std::function<void(int npedido, QWidget* parent)> ImprimePedido;

    // "Imprimir": the order of the current row.
    void TFrameBase1TbListarClick() override;
};

extern TFrm_ConsultaPedidosClientes* Frm_ConsultaPedidosClientes;
