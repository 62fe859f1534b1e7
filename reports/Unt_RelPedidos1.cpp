/*
 * Sets only the names and titles; the listing itself comes from TItensPedidosVenda, and the false
 * passed at construction is what sets it apart from TFrm_RelPedidos, beyond the texts.
 */
#include "reports/Unt_RelPedidos1.h"

#include "core/UntFrameRelatorios.h"

#include <QLabel>

TFrm_RelPedidos1* Frm_RelPedidos1 = nullptr;

TFrm_RelPedidos1::TFrm_RelPedidos1(QWidget* parent) : TItensPedidosVenda(false, parent)
{
    setObjectName(QStringLiteral("Frm_RelPedidos1"));
    setWindowTitle(QStringLiteral("Pedidos de venda com quantidade pedido <> da quantidade atendida"));
    TFrame11->Label1->setText(QStringLiteral("Pedidos de venda "));
    QuickRep1.documentTitle = QStringLiteral("Pedidos de venda com saldo");
}

TFrm_RelPedidos1::~TFrm_RelPedidos1()
{
    if (Frm_RelPedidos1 == this)
        Frm_RelPedidos1 = nullptr;
}
