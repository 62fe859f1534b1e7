/*
 * Runs the shared payables form as Variante::TodasEmpresas; the destructor leaves the global alone
 * when it holds another instance.
 */
#include "reports/Unt_RelContasAPagar1.h"

TFrm_RelContasAPagar1* Frm_RelContasAPagar1 = nullptr;

TFrm_RelContasAPagar1::TFrm_RelContasAPagar1(QWidget* parent) : TRelatorioContasAPagar(Variante::TodasEmpresas, parent) {}

TFrm_RelContasAPagar1::~TFrm_RelContasAPagar1()
{
    if (Frm_RelContasAPagar1 == this)
        Frm_RelContasAPagar1 = nullptr;
}
