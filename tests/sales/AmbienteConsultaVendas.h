#pragma once
// What the sales list tests share: the register tests' environment with the store of the list,
// the list opened from its menu entry and closed by "Sair", and the clerk's way to a sale's row.
#include "tests/registers/AmbienteCadastros.h"

#include "core/Unt_FrameBase.h"
#include "fiscal/nfe/EscritoresNfe.h"
#include "sales/FICHAVND1.h"
#include "sales/Unt_ConsultaCabVendas.h"

class AmbienteConsultaVendas : public AmbienteCadastros {
protected:
    AmbienteConsultaVendas()
    {
        principal->ComboEmpresa->addItem(QStringLiteral("001   -  LOJA UM"));
        principal->ComboEmpresa->setCurrentIndex(0);
        RegistraConsultaVendas();
        nfe::RegistraEscritoresNfe();
    }
    ~AmbienteConsultaVendas() override { LiberaFichasVenda(); }

    void naConsulta(std::function<void(TFrm_ConsultaCabVendas&)> drive)
    {
        naLista<TFrm_ConsultaCabVendas>(QStringLiteral("EspelhoVenda"), [&](TFrm_ConsultaCabVendas& l) {
            drive(l);
            l.TFrameBase1->TbFechar->click();
        });
    }
    // Down the grid from its first row to the sale.
    static void vaiPara(TFrm_ConsultaCabVendas& l, int venda)
    {
        l.Dbg_Grid->setFocus();
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < l.Modelo->rowCount() && l.VendaAtual() != venda; ++i)
            QTest::keyClick(l.Dbg_Grid, Qt::Key_Down);
        ASSERT_EQ(l.VendaAtual(), venda);
    }
};
