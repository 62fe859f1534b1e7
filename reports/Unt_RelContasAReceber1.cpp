/*
 * Passes true to the base constructor for the all-stores behaviour and clears the global pointer
 * on destruction.
 */
#include "reports/Unt_RelContasAReceber1.h"

TFrm_RelContasAReceber1* Frm_RelContasAReceber1 = nullptr;

TFrm_RelContasAReceber1::TFrm_RelContasAReceber1(QWidget* parent) : TFrm_RelContasAReceber(true, parent) {}

TFrm_RelContasAReceber1::~TFrm_RelContasAReceber1()
{
    if (Frm_RelContasAReceber1 == this)
        Frm_RelContasAReceber1 = nullptr;
}
