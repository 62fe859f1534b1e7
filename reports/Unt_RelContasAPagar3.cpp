/*
 * Runs the shared payables form as Variante::TxtEmpresa; on destruction the global becomes null if
 * it holds this form.
 */
#include "reports/Unt_RelContasAPagar3.h"

TFrm_RelContasAPagar3* Frm_RelContasAPagar3 = nullptr;

TFrm_RelContasAPagar3::TFrm_RelContasAPagar3(QWidget* parent) : TRelatorioContasAPagar(Variante::TxtEmpresa, parent) {}

TFrm_RelContasAPagar3::~TFrm_RelContasAPagar3()
{
    if (Frm_RelContasAPagar3 == this)
        Frm_RelContasAPagar3 = nullptr;
}
