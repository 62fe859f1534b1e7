/*
 * Runs the shared payables form as Variante::Empresa; the destructor clears the global only when
 * it holds this instance.
 */
#include "reports/Unt_RelContasAPagar.h"

TFrm_RelContasAPagar* Frm_RelContasAPagar = nullptr;

TFrm_RelContasAPagar::TFrm_RelContasAPagar(QWidget* parent) : TRelatorioContasAPagar(Variante::Empresa, parent) {}

TFrm_RelContasAPagar::~TFrm_RelContasAPagar()
{
    if (Frm_RelContasAPagar == this)
        Frm_RelContasAPagar = nullptr;
}
