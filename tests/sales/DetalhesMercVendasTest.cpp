// The sale item form on a real database, opened by the sale header's change command on a line of
// its item table and driven by keys: the total with the freight, the header's product discount,
// the operation type of a returned quantity, the stock checks with their CFOP exceptions (the
// stock compared as a number, whatever the store's decimals), a figure that cannot be read
// stopping the save, an unknown CFOP, and the line keeping its number and its order.
#include "tests/registers/AmbienteCadastros.h"

#include "core/CurencyEdit.h"
#include "core/TelaPar.h"
#include "core/Unt_FrameBase.h"
#include "core/Unt_FrameSalvaESai.h"
#include "db/Field.h"
#include "db/MemTable.h"
#include "sales/FICHAVND1.h"
#include "sales/Unt_DetalhesCabVendas.h"
#include "sales/Unt_DetalhesMercVendas.h"

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QTableView>

namespace {

class DetalhesMercVendasTest : public AmbienteCadastros {
protected:
    DetalhesMercVendasTest()
    {
        principal->ComboEmpresa->addItem(QStringLiteral("001   -  LOJA UM"));
        principal->ComboEmpresa->setCurrentIndex(0);
        tdb.exec("insert into LOJA (CDLOJA, FANTASIA) values ('001', 'LOJA UM');"
                 "insert into PARAMETROS (CDLOJA, MOSTRAPEDIDOS, CLIENTESDIVERSOS) values ('001', 'N', 1);"
                 "insert into CLIENTES (CDCLIE, NOME, FANTASIA, STATUS) values (1, 'CONSUMIDOR FINAL', 'CONSUMIDOR', 'A');"
                 "insert into OPFISCAL (CFOP, DESCROP) values ('5102', 'VENDA DE MERCADORIA');"
                 "insert into OPFISCAL (CFOP, DESCROP) values ('5117', 'VENDA ENTREGA FUTURA');"
                 "insert into OPFISCAL (CFOP, DESCROP) values ('6117', 'VENDA ENTREGA FUTURA FORA');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, CDMRCFRN, MARCA, CFOP) values ('P1', 'PARAFUSO SEXTAVADO', 'A', 'FAB-9', 'ACME', '5102');"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, DESCRICAO, PRBASE, SDATEST, PEDCLIE, PEDFORN)"
                 " values ('P1', 'AZ', '001', 'A', 'PARAFUSO SEXT', 12.5, 10, 1, 3)");
        principal->AbreParametros();
        script.clearMessages();
    }
    ~DetalhesMercVendasTest() override { LiberaFichasVenda(); }

    void estoque(double saldo, const char* decimais)
    {
        tdb.exec(QStringLiteral("update MERLOJ set SDATEST = %1").arg(saldo));
        principal->FormatoDecimais = QLatin1String(decimais);
    }
    static void digita(QLineEdit* e, const QString& texto)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, texto);
    }
    // Opens the header, puts one order line (item 3 of order 77) in its table, opens the item form
    // by the change command and hands it to `drive`; returns the line as it then stands.
    QVariantMap altera(std::function<void(TFrm_DetalhesMercVendas&)> drive,
                       std::function<void(TFrm_DetalhesCabVendas&)> cabecalho = {}, double icms = 18)
    {
        QVariantMap linha;
        CriaFichasVenda();
        auto* f = Frm_DetalhesCabVendas = new TFrm_DetalhesCabVendas;
        f->setWindowTitle(QStringLiteral("Inclusão de vendas da empresa: ") + principal->ComboEmpresa->currentText());
        script.onForm<TFrm_DetalhesCabVendas>([&](TFrm_DetalhesCabVendas& c) {
            if (cabecalho)
                cabecalho(c);
            MemTable& t = *c.ClientDataSetProdutos;
            t.append();
            t.fieldByName("ITEM") = 3;
            t.fieldByName("NPEDIDO") = 77;
            t.fieldByName("cdmrc") = QStringLiteral("P1");
            t.fieldByName("Cor") = QStringLiteral("AZ");
            t.fieldByName("DESCRMERC") = QStringLiteral("PARAFUSO");
            t.fieldByName("QUANTIDADE") = 1.0;
            t.fieldByName("PRUNIT") = 1.0;
            t.fieldByName("DESCONTO") = 0.0;
            t.fieldByName("frete") = 0.0;
            t.fieldByName("CFOP") = QStringLiteral("5102");
            t.fieldByName("UNIDADE") = QStringLiteral("PC");
            t.fieldByName("ICMS") = icms;
            t.fieldByName("TIPOOPER") = QStringLiteral("V");
            t.post();
            c.ProximoItem = 4;
            script.clearMessages();
            script.onForm<TFrm_DetalhesMercVendas>([&](TFrm_DetalhesMercVendas& d) {
                EXPECT_EQ(d.windowTitle(), "Alteração de produtos");
                EXPECT_FALSE(d.Edt_Mercadoria->isEnabled());
                drive(d);
            });
            ASSERT_TRUE(c.BtnProdAlt->isEnabled());
            QTest::mouseClick(c.BtnProdAlt, Qt::LeftButton);
            EXPECT_EQ(c.ProximoItem, 3);
            for (int i = 0; i < t.fieldCount(); ++i)
                linha.insert(t.field(i).name().toUpper(), t.field(i).value());
            // What the clerk then sees: the line's total in the grid, the header's products total.
            const QAbstractItemModel* m = c.Dbg_Grid->model();
            for (int col = 0; col < m->columnCount(); ++col)
                if (m->headerData(col, Qt::Horizontal).toString() == QLatin1String("Total"))
                    linha.insert(QStringLiteral("#GRADE"), m->index(0, col).data().toString());
            linha.insert(QStringLiteral("#CABECALHO"), c.LblTotProdutos->text());
            linha.insert(QStringLiteral("#VALOR"), c.Edt_Valor->text());
            // The room the edit gives its text (its frame and the line edit's own margin of 2 each
            // side), against what the text takes.
            linha.insert(QStringLiteral("#FOLGA"), c.Edt_Valor->contentsRect().width() - 4
                                                       - c.Edt_Valor->fontMetrics().horizontalAdvance(c.Edt_Valor->text()));
            script.answer(ui::Button::Yes);
            c.Sair->click();
        });
        ui::modal(f);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(script.pendingForms(), 0);
        return linha;
    }
};

TEST_F(DetalhesMercVendasTest, TheFormShowsTheLineAndItsTotalWithTheFreightAndTheSaveKeepsItemAndOrder)
{
    const QVariantMap l = altera([&](TFrm_DetalhesMercVendas& d) {
        EXPECT_EQ(d.LblMercadoria->text(), "PARAFUSO SEXTAVADO");
        EXPECT_EQ(d.edt_CodFabricante->text(), "FAB-9");
        EXPECT_EQ(d.Edt_Marca->text(), "ACME");
        EXPECT_EQ(d.LblEstAtual->text(), "10");
        EXPECT_EQ(d.LblSaldo->text(), "12");
        EXPECT_EQ(d.LblPedido->text(), "77");
        EXPECT_EQ(d.LblOperacao->text(), "VENDA DE MERCADORIA");
        EXPECT_EQ(d.Edt_Qtde->text(), "1,00");
        EXPECT_EQ(QApplication::focusWidget(), d.Edt_Qtde);
        digita(d.Edt_Qtde, QStringLiteral("2"));
        QTest::keyClick(d.Edt_Qtde, Qt::Key_Return);
        EXPECT_EQ(d.Edt_Qtde->text(), "2,00");
        EXPECT_EQ(QApplication::focusWidget(), d.Edt_Prunit);
        digita(d.Edt_Prunit, QStringLiteral("10"));
        digita(d.Edt_Frete, QStringLiteral("5,00"));
        d.Edt_Qtde->setFocus();
        EXPECT_EQ(d.Edt_Prunit->text(), "10,00");
        EXPECT_EQ(d.LblPrecoVenda->text(), "25,00");
        // F3 offers no product lookup: the line's product is fixed.
        QTest::keyClick(d.Edt_Prunit, Qt::Key_F3);
        EXPECT_EQ(script.pendingForms(), 0);
        d.TFrame21->Btn_Salvar->click();
    });
    EXPECT_EQ(l.value("ITEM").toInt(), 3);
    EXPECT_EQ(l.value("NPEDIDO").toInt(), 77);
    EXPECT_DOUBLE_EQ(l.value("QUANTIDADE").toDouble(), 2);
    EXPECT_DOUBLE_EQ(l.value("PRUNIT").toDouble(), 10);
    EXPECT_DOUBLE_EQ(l.value("FRETE").toDouble(), 5);
    EXPECT_DOUBLE_EQ(dbvalue::toDouble(l.value("TOTAL")), 20) << "the freight stays in frete";
    EXPECT_EQ(l.value("TIPOOPER").toString(), "V");
    EXPECT_EQ(l.value("TBOLETO").toString(), "V");
    EXPECT_EQ(l.value("NBOLETO").toInt(), 0);
    EXPECT_EQ(l.value("CDLOJA").toString(), "001");
    EXPECT_EQ(l.value("DESCRMERC").toString(), "PARAFUSO SEXTAVADO");
    EXPECT_EQ(l.value("ICMS").toInt(), 18);
    EXPECT_EQ(l.value("CDUND").toString(), "PC");
}

// A line's rate with decimals comes into the form as the clerk types it and goes back as it was
// (the stored text "17.5" was no number to the reader, and the line's rate went back as 0).
// A line typed in the item form whose product ends in half a cent: the form, the grid and the
// header's "Total dos produtos R$" show one figure, rounded once (34.222.221,495 is ,50), whole past
// ten million.
TEST_F(DetalhesMercVendasTest, TheFormTheGridAndTheHeaderShowTheTypedLineAsOneExactFigure)
{
    estoque(1000, "0.00");
    const QVariantMap l = altera([&](TFrm_DetalhesMercVendas& d) {
        digita(d.Edt_Qtde, QStringLiteral("346,5"));
        QTest::keyClick(d.Edt_Qtde, Qt::Key_Return);
        digita(d.Edt_Prunit, QStringLiteral("98765,43"));
        QTest::keyClick(d.Edt_Prunit, Qt::Key_Return);
        digita(d.Edt_Frete, QStringLiteral("0"));
        d.Edt_Qtde->setFocus();
        EXPECT_EQ(d.LblPrecoVenda->text(), "34.222.221,50");
        d.TFrame21->Btn_Salvar->click();
    });
    EXPECT_EQ(l.value("#GRADE").toString(), "34.222.221,50");
    EXPECT_EQ(l.value("#CABECALHO").toString(), "34.222.221,50");
    EXPECT_EQ(l.value("#VALOR").toString(), "34.222.221,50");
    EXPECT_GE(l.value("#FOLGA").toInt(), 0) << "the header's products total is cut at its start";
}

TEST_F(DetalhesMercVendasTest, ALinesRateWithDecimalsKeepsThemThroughTheForm)
{
    const QVariantMap l = altera(
        [&](TFrm_DetalhesMercVendas& d) {
            EXPECT_EQ(d.Edt_Icms->text(), "17,50");
            d.TFrame21->Btn_Salvar->click();
        },
        {}, 17.5);
    EXPECT_DOUBLE_EQ(l.value("ICMS").toDouble(), 17.5);
}

// The rate the item goes at is shown on its form, beside its operation, where the clerk cannot type
// over it: a taxed item at 0 % is seen before the note is refused.
TEST_F(DetalhesMercVendasTest, TheItemsRateIsShownAndNotTyped)
{
    for (const double icms : {17.5, 0.0}) {
        altera(
            [&](TFrm_DetalhesMercVendas& d) {
                EXPECT_TRUE(d.Edt_Icms->isVisible());
                EXPECT_TRUE(d.Edt_Icms->isReadOnly());
                EXPECT_EQ(d.Edt_Icms->text(), icms > 0 ? QStringLiteral("17,50") : QStringLiteral("0"));
                // Enter walks the form past it.
                d.Edt_CfOp->setFocus();
                QTest::keyClick(d.Edt_CfOp, Qt::Key_Return);
                EXPECT_NE(QApplication::focusWidget(), d.Edt_Icms);
                d.TFrame21->Btn_Salvar->click();
            },
            {}, icms);
    }
}

TEST_F(DetalhesMercVendasTest, HeaderProductDiscountAndAReturnedQuantity)
{
    const QVariantMap l = altera(
        [&](TFrm_DetalhesMercVendas& d) {
            digita(d.Edt_Prunit, QStringLiteral("1.234,50"));
            QTest::keyClick(d.Edt_Prunit, Qt::Key_Return);
            EXPECT_EQ(d.Edt_Desconto->text(), "123,45");
            digita(d.Edt_Qtde, QStringLiteral("-2"));
            QTest::keyClick(d.Edt_Qtde, Qt::Key_Return);
            EXPECT_EQ(d.Edt_Qtde->text(), "-2,00");
            QTest::keyClick(d.Edt_Prunit, Qt::Key_PageDown);
        },
        [](TFrm_DetalhesCabVendas& c) { c.Edt_DescProd->setValue(10); });
    EXPECT_DOUBLE_EQ(l.value("DESCONTO").toDouble(), 123.45);
    EXPECT_DOUBLE_EQ(l.value("QUANTIDADE").toDouble(), -2);
    EXPECT_EQ(l.value("TIPOOPER").toString(), "T");
}

TEST_F(DetalhesMercVendasTest, NoStockRefusesButTheFutureDeliveryCfops)
{
    struct Caso { double saldo; const char* decimais; const char* cfop; bool aceita; };
    const Caso casos[] = {
        {-2, "", "5102", false}, {-2, "", "5117", true}, {-2, "", "6117", true},
        {0, "0.00", "5102", false}, {0, "0.00", "5117", true}, {0, "0.00", "6117", true},
        {0.5, "0.00", "5102", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.saldo << " " << c.decimais << " " << c.cfop);
        estoque(c.saldo, c.decimais);
        const QVariantMap l = altera(
            [&](TFrm_DetalhesMercVendas& d) {
                if (c.saldo == 0)
                    EXPECT_EQ(d.LblEstAtual->text(), "0,00");
                digita(d.Edt_CfOp, QLatin1String(c.cfop));
                d.TFrame21->Btn_Salvar->click();
                if (!c.aceita) {
                    EXPECT_EQ(script.lastText(), "Saldo indisponível para venda");
                    d.TFrame21->_SairGrp->click();
                }
            },
            [](TFrm_DetalhesCabVendas& cab) { cab.rg1->setItemIndex(1); });
        EXPECT_EQ(l.value("CFOP").toString(), c.aceita ? QLatin1String(c.cfop) : QLatin1String("5102"));
    }
}

TEST_F(DetalhesMercVendasTest, MovingProductsRefusesMoreThanTheStockAndAnUnreadableQuantityStopsTheSave)
{
    estoque(5, "");
    for (const int movimenta : {0, 1}) {
        SCOPED_TRACE(movimenta);
        const QVariantMap l = altera(
            [&](TFrm_DetalhesMercVendas& d) {
                digita(d.Edt_Qtde, QStringLiteral("6"));
                d.TFrame21->Btn_Salvar->click();
                if (movimenta == 0) {
                    EXPECT_EQ(script.lastText(), "Quantidade maior que o estoque.");
                    EXPECT_EQ(QApplication::focusWidget(), d.Edt_Qtde);
                    d.TFrame21->_SairGrp->click();
                }
            },
            [&](TFrm_DetalhesCabVendas& c) { c.rg1->setItemIndex(movimenta); });
        EXPECT_DOUBLE_EQ(l.value("QUANTIDADE").toDouble(), movimenta == 0 ? 1 : 6);
    }
    // A quantity the number rules refuse (pasted: the keys cannot type a second comma) is told, and
    // the line keeps its values.
    const QVariantMap l = altera([&](TFrm_DetalhesMercVendas& d) {
        QApplication::clipboard()->setText(QStringLiteral("1,2,3"));
        d.Edt_Qtde->setFocus();
        d.Edt_Qtde->selectAll();
        QTest::keyClick(d.Edt_Qtde, Qt::Key_V, Qt::ControlModifier);
        script.clearMessages();
        d.TFrame21->Btn_Salvar->click();
        EXPECT_TRUE(script.lastText().contains(QStringLiteral("1,2,3"))) << script.lastText().toStdString();
        EXPECT_EQ(QApplication::focusWidget(), d.Edt_Qtde);
        EXPECT_TRUE(d.isVisible());
        d.TFrame21->_SairGrp->click();
    });
    EXPECT_DOUBLE_EQ(l.value("QUANTIDADE").toDouble(), 1);
}

TEST_F(DetalhesMercVendasTest, AnUnknownCfopIsEmptiedWhenTheFormShows)
{
    tdb.exec("delete from OPFISCAL where CFOP = '5102'");
    altera([&](TFrm_DetalhesMercVendas& d) {
        EXPECT_EQ(script.lastText(), "Operação não cadastrada.");
        EXPECT_EQ(d.Edt_CfOp->text(), "");
        EXPECT_EQ(QApplication::focusWidget(), d.Edt_CfOp);
        d.TFrame21->_SairGrp->click();
    });
}

} // namespace
