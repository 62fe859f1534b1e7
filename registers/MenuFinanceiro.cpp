// The menu entries of the financial code tables.
#include "registers/Banco.h"
#include "registers/Cadastros.h"
#include "registers/Feriado.h"
#include "registers/FormaPgto.h"
#include "registers/Moedas.h"
#include "registers/unt_consultacentrocusto.h"

#include "core/MenuPrincipal.h"

// Each key ties a menu entry to one list. The handlers ignore the main form they receive and
// capture nothing, so they stay valid after this function returns. The second argument is a
// visible caption and can be reworded without touching the key, which must stay the same.
void RegistraJanelasFinanceiras()
{
    RegistraEntradaMenu(QStringLiteral("Bancos"),
                        [](TFrm_principal&) { AbreLista(Frm_bancos, QStringLiteral("Cadastro de bancos")); });
    RegistraEntradaMenu(QStringLiteral("Feriados"),
                        [](TFrm_principal&) { AbreLista(Frm_Feriado, QStringLiteral("Cadastro de feriados")); });
    RegistraEntradaMenu(QStringLiteral("FormaPagamento"),
                        [](TFrm_principal&) { AbreLista(Frm_FormaPgto, QStringLiteral("Formas de pagamento")); });
    RegistraEntradaMenu(QStringLiteral("Moedas"), [](TFrm_principal&) {
        AbreLista(Frm_Moedas, QStringLiteral("Cadastro de Moedas (Dolar / Euro)"));
    });
    RegistraEntradaMenu(QStringLiteral("CentroCusto"), [](TFrm_principal&) {
        AbreLista(Frm_consultacentrocusto, QStringLiteral("Cadastro de centros de custo"));
    });
}
