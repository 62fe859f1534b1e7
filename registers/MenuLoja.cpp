// The store form as the stores list opens it.
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "registers/Cadastros.h"
#include "registers/DetalhesLoja.h"
#include "registers/Local.h"

#include <QLabel>
#include <QLineEdit>

void RegistraFormLoja()
{
    // The form is returned without being shown, so running it is left to the caller. An inclusion
    // starts Edt_ProxNfe at "0" and shows Edt_Loja1.
    CriaDetalhesLoja = [](bool inclusao, const QString& caption) -> QDialog* {
        auto* form = new TFrm_DetalhesLoja;
        Frm_DetalhesLoja = form;
        form->setWindowTitle(caption);
        if (inclusao) {
            form->Edt_ProxNfe->setText(QStringLiteral("0"));
            form->LblLoja1->show();
            form->Edt_Loja1->show();
        } else {
            // An alteration loads the current row of Qr_Local, then locks the store code; without
            // the data module the form opens unfilled.
            if (DmQuiroval)
                protegido([&] { form->PreencheDaLista(*DmQuiroval->Qr_Local); });
            form->Edt_Loja->setEnabled(false);
            form->LblLoja1->hide();
            form->Edt_Loja1->hide();
        }
        return form;
    };
}
