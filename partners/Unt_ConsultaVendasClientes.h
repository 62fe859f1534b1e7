#pragma once
// The items sold to a client, of every store and movement, newest sale first; a sale whose
// representative is unknown is listed too. Cancelled NF-e rows are written red.
#include "partners/HistoricoCliente.h"

class TFrm_ConsultaVendasClientes : public THistoricoCliente {
    Q_OBJECT
public:
    // `ordenada`: newest sale first (the client editor); the sale header gives no order.
    explicit TFrm_ConsultaVendasClientes(const QVariant& cdclie, bool ordenada = true, QWidget* parent = nullptr);
    ~TFrm_ConsultaVendasClientes() override;
    static ConsultaHistorico Consulta(bool ordenada);

    QColor Dbg_GridDrawColumnCell(int linha) const override;
    QColor CorTextoLinha(int linha) const override;
    // "Imprimir" and Shift in the grid: the grid query again for the client, unsorted, then the
    // sales list's print of the current row's sale of the current store.
    void TFrameBase1TbListarClick() override;

protected:
    void Dbg_GridKeyDown(int tecla, Qt::KeyboardModifiers modificadores) override;
};

extern TFrm_ConsultaVendasClientes* Frm_ConsultaVendasClientes;
