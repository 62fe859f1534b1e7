#pragma once
// The items a client returned, each returned item once (every store).
#include "partners/HistoricoCliente.h"

class TFrm_ConsultaDevVendasClientes : public THistoricoCliente {
    Q_OBJECT
public:
    explicit TFrm_ConsultaDevVendasClientes(const QVariant& cdclie, QWidget* parent = nullptr);
    ~TFrm_ConsultaDevVendasClientes() override;
    static ConsultaHistorico Consulta();

    // The printed return of the current row, as the returns list prints it.
    void TFrameBase1TbListarClick() override;
};

extern TFrm_ConsultaDevVendasClientes* Frm_ConsultaDevVendasClientes;
