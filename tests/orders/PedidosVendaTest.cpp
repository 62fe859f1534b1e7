// The sales orders with real widgets on a real database, from the menu entry: an order made,
// altered, printed, cancelled and deleted with the reservation checked after each step; the item
// dialog's quantities and served quantity; the typed client under the user's client condition.
#include "tests/registers/AmbienteCadastros.h"

#include "core/UntFrameBotoesDeBaixo.h"
#include "core/Unt_FrameSalvaESai.h"
#include "db/MemTable.h"
#include "orders/FICHAVND.h"
#include "orders/JanelasPedidos.h"
#include "orders/Unt_CabPedVendas.h"
#include "orders/Unt_ConsPedVendas.h"
#include "orders/Unt_DetalhesPedVendas.h"
#include "platform/ReportPreview.h"
#include "registers/FuncBase.h"

#include <QComboBox>
#include <QDateEdit>

namespace {

class PedidosVendaTest : public AmbienteCadastros {
protected:
    PedidosVendaTest()
    {
        RegistraJanelasPedidos();
        principal->ComboEmpresa->addItem(QStringLiteral("001   -  LOJA UM"));
        principal->ComboEmpresa->setCurrentIndex(0);
        principal->RazaoEmpresa = QStringLiteral("LOJA UM COMERCIO LTDA");
        tdb.exec("insert into COMIS (CDCOM, CDLOJA, NOMECOMIS, STATUS) values ('R1', '001', 'ROBERTO', 'A');"
                 "insert into COMIS (CDCOM, CDLOJA, NOMECOMIS, STATUS) values ('R2', '001', 'RITA', 'A');"
                 "insert into CLIENTES (CDCLIE, NOME, STATUS, CDCOM, TIPO, CGC) values (3, 'MARIA DA SILVA', 'A', 'R1', 'J', "
                 "'11222333000181');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, PALET, PRAT) values ('P1', 'PARAFUSO SEXTAVADO', 'A', 'A1', 'B2');"
                 "insert into IMPOSTOMERC (CDMRC, NCM) values ('P1', '73181500');"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, PEDCLIE, PRBASE) values ('P1', 'CX', '001', 'A', 50, 0, 12.5)");
        script.clearMessages();
    }

    double reserva()
    {
        return gravado("select PEDCLIE from MERLOJ where CDMRC = 'P1' and COR = 'CX' and LOJA = '001'").value(0).toDouble();
    }
    QString pedido(const QString& colunas)
    {
        return gravado("select " + colunas + " from CABPEDVENDAS").join(QLatin1Char(';'));
    }
    QString itens() { return gravado("select QTPEDIDA, QTATEND, SITUACAO from MERCPEDVENDAS").join(';'); }

    // In the list: opens the editor (include or alter) and hands it to `drive`.
    void noEditor(TFrm_ConsPedVendas& lista, bool inclusao, std::function<void(TFrm_CabPedVendas&)> drive)
    {
        script.onForm<TFrm_CabPedVendas>(std::move(drive));
        if (inclusao)
            lista.TFrameBase1->TbIncluir->click();
        else
            lista.TFrameBase1->TbAlterar->click();
    }
    // In the editor: opens the item dialog and hands it to `drive`.
    void noItem(TFrm_CabPedVendas& editor, bool inclusao, std::function<void(TFrm_DetalhesPedVendas&)> drive)
    {
        script.onForm<TFrm_DetalhesPedVendas>(std::move(drive));
        if (inclusao)
            editor.TFrameBotoesDeBaixo1->Btn_Incluir->click();
        else
            editor.TFrameBotoesDeBaixo1->Btn_Alterar->click();
    }
};

TEST_F(PedidosVendaTest, AnOrderIsMadeAlteredPrintedCancelledAndDeletedWithItsReservation)
{
    QStringList impresso;
    naLista<TFrm_ConsPedVendas>("PedidosClientes", [&](TFrm_ConsPedVendas& lista) {
        EXPECT_EQ(lista.windowTitle(), "Pedidos de venda de cliente da empresa: 001   -  LOJA UM");

        // Made: one item of 2,5 with 1 typed as served; the client brings its representative.
        noEditor(lista, true, [&](TFrm_CabPedVendas& e) {
            e.Edt_Cliente->setText("3");
            e.Edt_ClienteExit();
            EXPECT_EQ(e.LblCliente->text(), "MARIA DA SILVA");
            EXPECT_EQ(e.Edt_CdCom->text(), "R1");
            noItem(e, true, [&](TFrm_DetalhesPedVendas& d) {
                d.Edt_Merc->setText("P1");
                d.Edt_Cor->setText("CX");
                d.Edt_MercExit();
                EXPECT_EQ(d.Edt_Preco->text(), "12,50");
                d.Edt_Qtde->setText("2,5");
                d.Edt_QtdeAtend->setText("1");
                d.TFrame21->Btn_Salvar->click();
                // The same product and packaging again is refused.
                d.Edt_Merc->setText("P1");
                d.Edt_Cor->setText("CX");
                d.Edt_Qtde->setText("1");
                script.clearMessages();
                d.TFrame21->Btn_Salvar->click();
                EXPECT_EQ(script.lastText(), "Este produto e Embalagem já estão neste pedido.");
                d.close();
            });
            EXPECT_EQ(e.ClientDataSet->recordCount(), 1);
            EXPECT_EQ(e.LblTotal->text(), "31,25");
            Frm_fichaVnd->DefineTexto("Entregar pela manhã");
            script.answer(ui::Button::No);   // "Deseja imprimir o pedido agora ?"
            e.TFrameBotoesDeBaixo1->Btn_Salvar->click();
        });
        EXPECT_EQ(pedido("SITUACAO || CDCLIE || CDCOM || USUARIOCADI"), "P3R1ANA");
        EXPECT_EQ(pedido("OBSS2"), "Entregar pela manhã");
        EXPECT_EQ(itens(), "2.5|1|P");
        EXPECT_DOUBLE_EQ(reserva(), 2.5);
        EXPECT_EQ(lista.Qr_Lista->recordCount(), 1);

        // Altered: the loaded item shows its decimals; its rows must be marked before the save.
        noEditor(lista, false, [&](TFrm_CabPedVendas& e) {
            EXPECT_EQ(Frm_fichaVnd->Texto(), "Entregar pela manhã");
            noItem(e, false, [&](TFrm_DetalhesPedVendas& d) {
                EXPECT_EQ(d.Edt_Qtde->text(), "2,5");
                EXPECT_EQ(d.Edt_QtdeAtend->text(), "1");
                d.Edt_Qtde->setText("4");
                d.TFrame21->Btn_Salvar->click();
            });
            script.clearMessages();
            e.TFrameBotoesDeBaixo1->Btn_Salvar->click();
            EXPECT_EQ(script.lastText(), "Nenhum produto do orçamento foi selecionado.");
            e.BitBtn3->click();
            script.answer(ui::Button::No);
            e.TFrameBotoesDeBaixo1->Btn_Salvar->click();
        });
        EXPECT_EQ(itens(), "4|1|P");
        EXPECT_DOUBLE_EQ(reserva(), 4);

        // Printed: the open quantity (4 − 1) and its value.
        script.onForm<report::ReportPreview>([&](report::ReportPreview& p) {
            for (const auto& pagina : p.document().pages)
                impresso << pagina.texts();
            p.close();
        });
        lista.TFrameBase1->Tblistar->click();

        // Cancelled: the unserved 3 go back.
        noEditor(lista, false, [&](TFrm_CabPedVendas& e) {
            e.RgSituacao->setItemIndex(2);
            e.MarcaAlteracao();
            script.answer(ui::Button::Yes);   // "Deseja cancelar o pedido de venda número: ..."
            e.TFrameBotoesDeBaixo1->Btn_Salvar->click();
        });
        EXPECT_EQ(pedido("SITUACAO"), "C");
        EXPECT_EQ(itens(), "4|1|C");
        EXPECT_DOUBLE_EQ(reserva(), 1);

        // Deleted from the cancelled ones: nothing is given back a second time. (Its served 1
        // keeps it, so the served quantity is cleared first, as a deleted sale would.)
        tdb.exec("update MERCPEDVENDAS set QTATEND = 0");
        lista.RgSituacao->setItemIndex(2);
        lista.RgSituacaoClick();
        ASSERT_EQ(lista.Qr_Lista->recordCount(), 1);
        script.answer(ui::Button::Yes);
        lista.TFrameBase1->TbExcluir->click();
        EXPECT_EQ(pedido("count(*)"), "0");
        EXPECT_DOUBLE_EQ(reserva(), 1);
        lista.close();
    });
    EXPECT_TRUE(impresso.contains("LOJA UM COMERCIO LTDA"));
    EXPECT_TRUE(impresso.contains("Razão Social :"));
    EXPECT_TRUE(impresso.contains("3 - MARIA DA SILVA"));
    EXPECT_TRUE(impresso.contains("11.222.333/0001-81"));
    EXPECT_TRUE(impresso.contains("PARAFUSO SEXTAVADO"));
    const int unidades = impresso.indexOf("Total de Unidades:");
    ASSERT_GE(unidades, 0);
    EXPECT_EQ(impresso.value(unidades + 1), "3");
    const int total = impresso.indexOf("TOTAL PEDIDO (R$)");
    ASSERT_GE(total, 0);
    EXPECT_EQ(impresso.value(total + 1), "37,50");
    EXPECT_TRUE(impresso.contains("Sem frete"));
    EXPECT_EQ(gravado("select OBS from USUARIOFEZ order by DATA").size(), 2);
}

TEST_F(PedidosVendaTest, AClientOfAnotherRepresentativeTypedByAUserTiedToOneIsNoClient)
{
    tdb.exec("insert into USUARIO (USUARIO, DTCADASTRO, CDCOM) values ('ANA', '2026-01-01', 'R2')");
    naLista<TFrm_ConsPedVendas>("PedidosClientes", [&](TFrm_ConsPedVendas& lista) {
        noEditor(lista, true, [&](TFrm_CabPedVendas& e) {
            e.Edt_Cliente->setText("3");
            script.clearMessages();
            e.Edt_ClienteExit();
            EXPECT_EQ(script.lastText(), "O código do cliente não foi encontrado.");
            EXPECT_TRUE(e.LblCliente->text().isEmpty());
            EXPECT_TRUE(e.Edt_CdCom->text().isEmpty());   // nothing of the client came in
            e.ClientDataSet->append();
            e.ClientDataSet->fieldByName("CDMRC") = "P1";
            e.ClientDataSet->fieldByName("Cor") = "CX";
            e.ClientDataSet->fieldByName("NCM") = "73181500";
            e.ClientDataSet->fieldByName("QtPedida") = 1;
            e.ClientDataSet->fieldByName("Selecionado") = "X";
            e.ClientDataSet->post();
            e.Edt_CdCom->setText("R2");
            e.TFrameBotoesDeBaixo1->Btn_Salvar->show();
            script.clearMessages();
            e.TFrameBotoesDeBaixo1->Btn_Salvar->click();
            EXPECT_EQ(script.lastText(), "O código do cliente não foi encontrado.");
            script.answer(ui::Button::Yes);   // "Deseja sair sem gravar ?"
            e.TFrameBotoesDeBaixo1->Btn_Sair->click();
        });
        lista.close();
    });
    EXPECT_EQ(pedido("count(*)"), "0");
    EXPECT_DOUBLE_EQ(reserva(), 0);
}

} // namespace
