// The menu entries of the small lists: client classifications, cars and posting descriptions.
#include "registers/Cadastros.h"

#include "core/MenuPrincipal.h"
#include "registers/Unt_Carro.h"
#include "registers/Unt_ConsultaEquipamentos.h"
#include "registers/Unt_Desclanc.h"

// Key, form and caption do not always share a name: "ClassificacaoCliente" opens
// Frm_ConsultaEquipamentos under the caption "Observações de cliente". Follow the key when tracing
// an entry, and the global when looking for the window.
void RegistraJanelasListas()
{
    RegistraEntradaMenu(QStringLiteral("ClassificacaoCliente"), [](TFrm_principal&) {
        AbreLista(Frm_ConsultaEquipamentos, QStringLiteral("Observações de cliente"));
    });
    RegistraEntradaMenu(QStringLiteral("Carros"),
                        [](TFrm_principal&) { AbreLista(Frm_Carro, QStringLiteral("Cadastro de carros")); });
    RegistraEntradaMenu(QStringLiteral("DescricaoLancamento"), [](TFrm_principal&) {
        AbreLista(Frm_DescLanc, QStringLiteral("Lançamentos de conta corrente"));
    });
}
