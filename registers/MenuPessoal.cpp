// The menu entries of the staff, representatives and installers, and the birthday list the
// login shows.
#include "registers/Cadastros.h"

#include "core/MAIN.h"
#include "core/MenuPrincipal.h"
#include "core/senha.h"
#include "registers/Func.h"
#include "registers/Instalador.h"

void RegistraJanelasPessoal()
{
    RegistraEntradaMenu(QStringLiteral("Representantes"), [](TFrm_principal&) {
        // The menu has made sure a store is selected.
        AbreLista(Frm_Func, QStringLiteral("Cadastro de representantes"));
    });
    RegistraEntradaMenu(QStringLiteral("Instaladores"), [](TFrm_principal&) {
        // The menu has made sure a store is selected.
        AbreLista(Frm_Instalador, QStringLiteral("Cadastro de instaladores"));
    });
    servicosDoLogin().mostraAniversariantes = [] {
        Frm_Func1 = new TFrm_Func1;
        Frm_Func1->setWindowTitle(QStringLiteral("Aniversariantes do dia"));
        Frm_Func1->TFrameBase1->Label1->setText(QStringLiteral("Aniversariantes do dia "));
        ui::modal(Frm_Func1);
    };
}
