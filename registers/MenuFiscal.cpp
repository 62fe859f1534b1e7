// The menu entries of the fiscal code tables.
#include "registers/Cadastros.h"

#include "registers/ClasFisc.h"
#include "registers/Unt_Aliquota.h"
#include "registers/Unt_ImpPaf.h"
#include "registers/Unt_OpFiscal.h"
#include "core/MenuPrincipal.h"

// The handlers name global pointers, not copies of them, so a list created or destroyed after
// registration is seen with its current value at the next click. A new fiscal table needs its own
// key here as well as its form's header above.
void RegistraJanelasFiscais()
{
    RegistraEntradaMenu(QStringLiteral("ClassificacaoFiscal"), [](TFrm_principal&) {
        AbreLista(Frm_ClasFisc, QStringLiteral("Cadastro de classificação fiscal"));
    });
    RegistraEntradaMenu(QStringLiteral("Cfop"),
                        [](TFrm_principal&) { AbreLista(Frm_OpFiscal, QStringLiteral("Cadastro de CFOP")); });
    RegistraEntradaMenu(QStringLiteral("AliquotasIcmsPdv"), [](TFrm_principal&) {
        AbreLista(Frm_Aliquota, QStringLiteral("Cadastro de aliquotas para o PDV fiscal"));
    });
    RegistraEntradaMenu(QStringLiteral("ImpressorasFiscais"),
                        [](TFrm_principal&) { AbreLista(Frm_ImpPaf, QStringLiteral("Impressoras Fiscais (PAF-ECF)")); });
}
