#pragma once
// The client editor of a saved client, opened from the client list as the user does, for the
// tests of the windows it opens.
#include "tests/registers/AmbienteCadastros.h"

#include "partners/TelaClientes.h"
#include "partners/UntClientes.h"

class AmbienteClientes : public AmbienteCadastros {
protected:
    AmbienteClientes()
    {
        RegistraJanelasClientes();
        tdb.exec("insert into LOJA (CDLOJA, FANTASIA) values ('001', 'LOJA UM');"
                 "insert into LOJA (CDLOJA, FANTASIA) values ('002', 'LOJA DOIS');"
                 "insert into CLIENTES (CDCLIE, NOME, FANTASIA, TIPO, STATUS) values (1, 'COMPRADOR LTDA', 'COMPRADOR', 'F', 'A');"
                 "insert into CLIENTES (CDCLIE, NOME, FANTASIA, TIPO, STATUS) values (2, 'OUTRO SA', 'OUTRO', 'F', 'A')");
    }

    // The editor of the client `codigo`, altered from the list; `drive` leaves it open, and the
    // editor is closed afterwards without saving.
    void noEditor(int codigo, std::function<void(TFrm_DetalhesClientes&)> drive)
    {
        naLista<TFrm_clientes>("Clientes", [&](TFrm_clientes& l) {
            script.onForm<TFrm_DetalhesClientes>([&](TFrm_DetalhesClientes& f) {
                drive(f);
                script.answer(ui::Button::Yes);
                f.Btn_Sair->click();
            });
            EXPECT_TRUE(l.Qr_Lista->locate("CDCLIE", codigo));
            l.TFrameBase1->TbAlterar->click();
            l.close();
        });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The grid's column (by title) of every row, joined by '|'.
    static QStringList coluna(const TListaCadastro& lista, const QString& titulo)
    {
        int c = -1;
        for (int i = 0; i < lista.Modelo->columnCount(); ++i)
            if (lista.Modelo->headerData(i, Qt::Horizontal).toString() == titulo)
                c = i;
        QStringList valores;
        if (c < 0)
            return {QStringLiteral("<no column ") + titulo + QLatin1Char('>')};
        while (lista.Modelo->canFetchMore({}))
            lista.Modelo->fetchMore({});
        for (int r = 0; r < lista.Modelo->rowCount(); ++r)
            valores << lista.TextoCelula(r, c);
        return valores;
    }
};
