#pragma once
// The items a client returned, each returned item once (every store).
#include "partners/HistoricoCliente.h"

#include <QString>

#include <functional>

class QWidget;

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

// The print of one sales return (the return `numero` of the store `loja`, under the company's name
// `empresa`): the returns list's own, which the returns subsystem, above this one, hands in when it
// registers its windows. Without it the window keeps its print button disabled.
using ImpressaoDevolucaoCliente =
    std::function<void(const QString& loja, int numero, const QString& empresa, QWidget* parent)>;
ImpressaoDevolucaoCliente& ImprimeDevolucaoCliente();
