/*
 * Runs the shared payables form as Variante::TxtTodas and, when destroyed, resets the global if it
 * still points here.
 */
#include "reports/Unt_RelContasAPagar2.h"

TFrm_RelContasAPagar2* Frm_RelContasAPagar2 = nullptr;

TFrm_RelContasAPagar2::TFrm_RelContasAPagar2(QWidget* parent) : TRelatorioContasAPagar(Variante::TxtTodas, parent) {}

TFrm_RelContasAPagar2::~TFrm_RelContasAPagar2()
{
    if (Frm_RelContasAPagar2 == this)
        Frm_RelContasAPagar2 = nullptr;
}
