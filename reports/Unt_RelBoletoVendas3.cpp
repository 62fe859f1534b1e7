/*
 * Sets up the shared daily closing with a percentage of 80 and its own caption text;
 * TFechamentoDiario does the rest.
 */
#include "reports/Unt_RelBoletoVendas3.h"

TFrm_RelBoletoVendas3* Frm_RelBoletoVendas3 = nullptr;

TFrm_RelBoletoVendas3::TFrm_RelBoletoVendas3(QWidget* parent) : TFechamentoDiario(80, QStringLiteral("Vendas 80% "), parent)
{
    setObjectName(QStringLiteral("Frm_RelBoletoVendas3"));
}

TFrm_RelBoletoVendas3::~TFrm_RelBoletoVendas3()
{
    if (Frm_RelBoletoVendas3 == this)
        Frm_RelBoletoVendas3 = nullptr;
}
