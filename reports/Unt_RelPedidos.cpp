/*
 * Sets only the names and titles; the listing itself comes from TItensPedidosVenda, where true
 * selects this variant and TFrm_RelPedidos1 passes false.
 */
#include "reports/Unt_RelPedidos.h"

#include "core/UntFrameRelatorios.h"

#include <QLabel>

TFrm_RelPedidos* Frm_RelPedidos = nullptr;

TFrm_RelPedidos::TFrm_RelPedidos(QWidget* parent) : TItensPedidosVenda(true, parent)
{
    setObjectName(QStringLiteral("Frm_RelPedidos"));
    setWindowTitle(QStringLiteral("Pedidos de venda "));
    TFrame11->Label1->setText(QStringLiteral("Pedidos de venda "));
    QuickRep1.documentTitle = QStringLiteral("Pedidos de venda");
}

TFrm_RelPedidos::~TFrm_RelPedidos()
{
    if (Frm_RelPedidos == this)
        Frm_RelPedidos = nullptr;
}
