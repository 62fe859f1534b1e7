/*
 * Sets up the shared daily closing with a percentage of 70 and its own caption text;
 * TFechamentoDiario does the rest.
 */
#include "reports/Unt_RelBoletoVendas2.h"

TFrm_RelBoletoVendas2* Frm_RelBoletoVendas2 = nullptr;

TFrm_RelBoletoVendas2::TFrm_RelBoletoVendas2(QWidget* parent) : TFechamentoDiario(70, QStringLiteral("Vendas 70% "), parent)
{
    setObjectName(QStringLiteral("Frm_RelBoletoVendas2"));
}

TFrm_RelBoletoVendas2::~TFrm_RelBoletoVendas2()
{
    if (Frm_RelBoletoVendas2 == this)
        Frm_RelBoletoVendas2 = nullptr;
}
