// The sales-order reports: items by client and order with their open and whole values, the items
// still open, one line per order with its open value, and the items by delivery date with the
// client's purchase-order numbers.
#include "tests/reports/AmbienteRelatorios.h"

#include "core/UnitTelaCampo.h"
#include "reports/Unt_RelPedidos.h"
#include "reports/Unt_RelPedidos1.h"
#include "reports/Unt_RelPedidosComOc.h"
#include "reports/Unt_RelPedidosTotais.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

struct CabecalhoTeste {
    const char* obs = nullptr;
    const char* representante = nullptr;
    int fornecedor = 0;
    const char* pedidoCliente = nullptr;
};

class PedidosVendaTest : public AmbienteRelatorios {
protected:
    PedidosVendaTest()
    {
        tdb.exec("insert into CLIENTES (CDCLIE, NOME, FANTASIA, STATUS, ESTRES) values (11, 'ARANDU COMERCIO', 'ARANDU', 'A', 'PR');"
                 "insert into CLIENTES (CDCLIE, NOME, FANTASIA, STATUS) values (12, 'CAVIUNA SA', 'CAVIUNA', 'A');"
                 "insert into CLIENTES (CDCLIE, NOME, FANTASIA, STATUS) values (13, 'INATIVO LTDA', 'INATIVO', 'I');"
                 "insert into COMIS (CDCOM, NOMECOMIS, CDLOJA) values ('002', 'DAMIANA ROSA', '001');"
                 "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (7, 'FERRO SA', 'FERRO UM', 'F');"
                 "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (8, 'CARGA SA', 'CARGA', 'T');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, VENDASN) values ('A1', 'ARRUELA LISA', 'A', 'S');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, VENDASN) values ('B2', 'BUCHA NYLON', 'A', 'S');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, VENDASN) values ('C3', 'CALHA LED', 'A', 'S');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, VENDASN) values ('D4', 'DOBRADICA', 'A', 'N')");
        script.clearMessages();
    }
    struct ItemTeste {
        const char* produto;
        const char* cor;
        double pedida, atendida, preco, desconto;
        QDate entrega = {};
        const char* oc = "";
    };
    // An order of the client in the situation, with its items; the remark, representative, supplier
    // and the client's own number when given.
    void pede(int numero, const char* loja, const QDate& data, int cliente, const char* situacao,
              std::initializer_list<ItemTeste> itens, const CabecalhoTeste& cab = {})
    {
        const auto texto = [](const char* t) { return t ? QVariant(QString::fromLatin1(t)) : QVariant(); };
        pedido(numero, loja, data,
               {{"CDCLIE", cliente}, {"SITUACAO", QString::fromLatin1(situacao)}, {"OBSS1", texto(cab.obs)},
                {"CDCOM", texto(cab.representante)}, {"CDFRN", cab.fornecedor ? QVariant(cab.fornecedor) : QVariant()},
                {"PEDIDOCLIENTE", texto(cab.pedidoCliente)}});
        for (const ItemTeste& i : itens)
            itemPedido(numero, i.produto, i.cor, i.pedida, i.preco,
                       {{"QTATEND", i.atendida}, {"DESCONTO", i.desconto},
                        {"DTENTREGA", i.entrega.isValid() ? QVariant(i.entrega) : QVariant()},
                        {"OC", QString::fromLatin1(i.oc)}});
    }
    // The orders of the reports: a pending one with an open and a served item, a pending one served
    // above what was ordered, a cancelled one, one of the other store and one of February.
    void pedidos()
    {
        pede(101, "001", QDate(2024, 3, 5), 11, "P",
             {{"A1", "UN", 10, 4, 5, 1, QDate(2024, 3, 20), "OC-9"}, {"C3", "CX", 2, 2, 3, 0.5}},
             {"URGENTE", "002", 7, "PC-55"});
        pede(102, "001", QDate(2024, 3, 5), 12, "P", {{"B2", "PC", 3, 5, 2, 0, QDate(2024, 4, 2), "OC-7"}},
             {"RETIRA"});
        pede(103, "001", QDate(2024, 3, 7), 11, "C", {{"A1", "UN", 1, 0, 10, 0, QDate(2024, 3, 25)}});
        pede(104, "002", QDate(2024, 3, 8), 12, "P", {{"B2", "PC", 4, 0, 1, 0}});
        pede(105, "001", QDate(2024, 2, 20), 11, "P", {{"A1", "UN", 1, 0, 1.5, 0, QDate(2024, 3, 15), "OC-3"}});
    }
    static void periodo(QDateEdit* de, QDateEdit* ate)
    {
        digitaData(de, QDate(2024, 3, 1));
        digitaData(ate, QDate(2024, 3, 31));
    }
    // Visualizar with the situation, the order (-1: as it is) and the store scope chosen.
    template <class Janela>
    void roda(Janela& j, int situacao, int ordem = -1)
    {
        marca(j.RgPedidos, situacao);
        if constexpr (requires { j.RgOrdem; })
            if (ordem >= 0)
                marca(j.RgOrdem, ordem);
        visualiza(j.TFrame11);
    }
    // The supplier's edit has no keys of the window's: left with Tab.
    static void sai(QLineEdit* edit, const QString& texto)
    {
        edit->setFocus();
        edit->clear();
        digita(edit, texto);
        QTest::keyClick(edit, Qt::Key_Tab);
    }
    QStringList faixasDe(const report::Report& r, const char* nome) { return faixas(r.document(), nome); }
};

TEST_F(PedidosVendaTest, OrderItemsPrintOpenAndWholeValuesByClientAndOrder)
{
    pedidos();
    naJanela<TFrm_RelPedidos>("RelPedidosVenda", [&](TFrm_RelPedidos& j) {
        EXPECT_EQ(j.windowTitle(), "Pedidos de venda ");
        EXPECT_EQ(j.TFrame11->Label1->text(), "Pedidos de venda ");
        EXPECT_EQ(j.RgPedidos->ItemIndex(), 0);
        periodo(j.Data1, j.Data2);
        // Pending: the served item of a pending order is left out, the one served above its
        // order subtracts.
        roda(j, 0);
        EXPECT_EQ(j.LblPedidos->text(), "Pedidos pendentes");
        EXPECT_EQ(j.QrLblParametros->text(), "Filtro: . Data entre 01/03/2024 e 31/03/2024");
        EXPECT_EQ(faixasDe(j.QuickRep1, "QRBand2"),
                  (QStringList{"A1|UN|ARRUELA LISA|20/03/2024|10,00|4,00|6|5,00|1,00|24,00",
                               "B2|PC|BUCHA NYLON|02/04/2024|3,00|5,00|-2|2,00|0,00|-4,00"}));
        EXPECT_EQ(faixasDe(j.QuickRep1, "QRGroup1"), (QStringList{"P|Pedido nº|101|05/03/2024|URGENTE", "P|Pedido nº|102|05/03/2024|RETIRA"}));
        EXPECT_EQ(faixasDe(j.QuickRep1, "FooterProduto"),
                  (QStringList{"Total pedido (R$)|40,00|Total pedido ATUAL (R$)|24,00",
                               "Total pedido (R$)|6,00|Total pedido ATUAL (R$)|-4,00"}));
        EXPECT_EQ(faixasDe(j.QuickRep1, "QRBand5"), QStringList{"Total geral antes (R$)|46,00|Total geral (R$)|20,00"});

        // Every item, each order run by its client; twice, with the same totals.
        for (int vez = 0; vez < 2; ++vez) {
            roda(j, 3);
            EXPECT_EQ(j.LblPedidos->text(), "Todos pedidos");
            EXPECT_EQ(faixasDe(j.QuickRep1, "QRBand2")[1], "C3|CX|CALHA LED||2,00|2,00|0|3,00|0,50|0,00");
            EXPECT_EQ(faixasDe(j.QuickRep1, "FooterProduto"),
                      (QStringList{"Total pedido (R$)|45,00|Total pedido ATUAL (R$)|24,00",
                                   "Total pedido (R$)|6,00|Total pedido ATUAL (R$)|-4,00",
                                   "Total pedido (R$)|10,00|Total pedido ATUAL (R$)|10,00"}));
            EXPECT_EQ(faixasDe(j.QuickRep1, "FooterClientes"), (QStringList{"TOTAL|24,00", "TOTAL|-4,00", "TOTAL|10,00"}));
            EXPECT_EQ(faixasDe(j.QuickRep1, "QRBand5"), QStringList{"Total geral antes (R$)|61,00|Total geral (R$)|30,00"});
        }

        roda(j, 2);
        EXPECT_EQ(j.LblPedidos->text(), "Pedidos cancelados");
        EXPECT_EQ(faixasDe(j.QuickRep1, "QRGroup1"), QStringList{"C|Pedido nº|103|07/03/2024|"});
        j.close();
    });
}

TEST_F(PedidosVendaTest, TheOrderChoiceSetsTheGroupsAndEveryStoreShowsItsOwn)
{
    pedidos();
    const struct {
        int ordem;
        bool todas;
        QStringList clientes, pedidos, rodapes;
    } casos[] = {
        // By client: one header and footer around each client's orders.
        {1, false, {"Empresa : |001|Cliente: |11|ARANDU", "Empresa : |001|Cliente: |12|CAVIUNA"}, {"101", "103", "102"},
         {"TOTAL|34,00", "TOTAL|-4,00"}},
        // By order date: order 101 is split by client 12's row and prints in two pieces.
        {2, false,
         {"Empresa : |001|Cliente: |11|ARANDU", "Empresa : |001|Cliente: |12|CAVIUNA", "Empresa : |001|Cliente: |11|ARANDU"},
         {"101", "102", "101", "103"}, {"TOTAL|24,00", "TOTAL|-4,00", "TOTAL|10,00"}},
        // Every store: the other store's order, its header naming its store.
        {0, true,
         {"Empresa : |001|Cliente: |11|ARANDU", "Empresa : |001|Cliente: |12|CAVIUNA", "Empresa : |001|Cliente: |11|ARANDU",
          "Empresa : |002|Cliente: |12|CAVIUNA"},
         {"101", "102", "103", "104"}, {"TOTAL|24,00", "TOTAL|-4,00", "TOTAL|10,00", "TOTAL|4,00"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ordem);
        naJanela<TFrm_RelPedidos>("RelPedidosVenda", [&](TFrm_RelPedidos& j) {
            periodo(j.Data1, j.Data2);
            marca(j.RgEmpresa, c.todas ? 1 : 0);
            roda(j, 3, c.ordem);
            EXPECT_EQ(faixasDe(j.QuickRep1, "GrupoCliente"), c.clientes);
            QStringList pedidos;
            for (const QString& l : faixasDe(j.QuickRep1, "QRGroup1"))
                pedidos << l.section(QLatin1Char('|'), 2, 2);
            EXPECT_EQ(pedidos, c.pedidos);
            EXPECT_EQ(faixasDe(j.QuickRep1, "FooterClientes"), c.rodapes);
            j.close();
        });
    }
}

TEST_F(PedidosVendaTest, TheFiltersNameClientProductAndRepresentative)
{
    pedidos();
    naJanela<TFrm_RelPedidos>("RelPedidosVenda", [&](TFrm_RelPedidos& j) {
        periodo(j.Data1, j.Data2);
        codigo(j.Edt_ClienteIni, "11");
        EXPECT_EQ(j.LblDsCliente->text(), "ARANDU");
        codigo(j.Edt_MercIni, "a1");
        EXPECT_EQ(j.LblDsProduto->text(), "ARRUELA LISA");
        codigo(j.Edt_ComisIni, "002");
        EXPECT_EQ(j.LblDsComissionado->text(), "DAMIANA ROSA");
        roda(j, 3);
        EXPECT_EQ(j.QrLblParametros->text(),
                  "Filtro: . Data entre 01/03/2024 e 31/03/2024. cliente 11 e produto A1. Representante=DAMIANA ROSA");
        EXPECT_EQ(faixasDe(j.QuickRep1, "QRBand2").size(), 1);

        // Codes that name nothing: each its message, the focus kept.
        const struct {
            QLineEdit* edit;
            const char* texto;
            const char* mensagem;
        } recusas[] = {{j.Edt_ClienteIni, "99", "O cliente não foi cadastrado."},
                       {j.Edt_MercIni, "ZZ", "O produto não foi cadastrado."},
                       {j.Edt_ComisIni, "009", "O representante não foi cadastrado."}};
        for (const auto& r : recusas) {
            script.clearMessages();
            codigo(r.edit, QString::fromLatin1(r.texto));
            EXPECT_TRUE(script.texts().contains(QString::fromUtf8(r.mensagem))) << script.texts().join("/").toStdString();
            EXPECT_TRUE(r.edit->hasFocus());
            r.edit->clear();
        }
        j.close();
    });
}

TEST_F(PedidosVendaTest, TheLookupsOfferActiveClientsByCodeAndProductsForSale)
{
    naJanela<TFrm_RelPedidos>("RelPedidosVenda", [&](TFrm_RelPedidos& j) {
        const auto lista = [&](QPushButton* botao, const char* campo, const char* titulo) {
            QStringList codigos;
            script.onForm<TFrm_TelaCampo>([&](TFrm_TelaCampo& t) {
                EXPECT_EQ(t.windowTitle(), QString::fromUtf8(titulo));
                for (t.IBQuery1->first(); !t.IBQuery1->eof(); t.IBQuery1->next())
                    codigos << t.IBQuery1->fieldByName(QString::fromLatin1(campo)).asString();
                t.IBQuery1->first();
                t.Escolha();
            });
            QTest::mouseClick(botao, Qt::LeftButton);
            return codigos;
        };
        EXPECT_EQ(lista(j.BtnClienteIni, "CDCLIE", "Clientes"), (QStringList{"11", "12"}));
        EXPECT_EQ(j.Edt_ClienteIni->text(), "11");
        QStringList produtos = lista(j.BtnMercIni, "CDMRC", "Produtos");
        produtos.sort();
        EXPECT_EQ(produtos, (QStringList{"A1", "B2", "C3"}));
        EXPECT_EQ(lista(j.BitBtn1, "CDCOM", "Representantes"), QStringList{"002"});
        EXPECT_EQ(j.LblDsComissionado->text(), "DAMIANA ROSA");
        j.close();
    });
    // Closing let the lookups' queries go.
    EXPECT_FALSE(dm->Qr_ClientesConsultas->active());
    EXPECT_FALSE(dm->Qr_Func->active());
}

TEST_F(PedidosVendaTest, TheBalancesReportListsOnlyOpenItemsWhateverTheChoice)
{
    pedidos();
    naJanela<TFrm_RelPedidos1>("RelPedidosComSaldo", [&](TFrm_RelPedidos1& j) {
        EXPECT_EQ(j.windowTitle(), "Pedidos de venda com quantidade pedido <> da quantidade atendida");
        EXPECT_EQ(j.TFrame11->Label1->text(), "Pedidos de venda ");
        EXPECT_EQ(j.RgPedidos->ItemIndex(), 3);
        periodo(j.Data1, j.Data2);
        visualiza(j.TFrame11);
        EXPECT_EQ(faixasDe(j.QuickRep1, "QRBand2"),
                  (QStringList{"A1|ARRUELA LISA|20/03/2024|10,00|4,00|6,00|5,00|1,00|24,00",
                               "B2|BUCHA NYLON|02/04/2024|3,00|5,00|-2,00|2,00|0,00|-4,00", "A1|ARRUELA LISA|25/03/2024|1,00|0,00|1,00|10,00|0,00|10,00"}));
        EXPECT_EQ(faixasDe(j.QuickRep1, "FooterProduto"),
                  (QStringList{"Total pedido (R$)|24,00", "Total pedido (R$)|-4,00", "Total pedido (R$)|10,00"}));
        EXPECT_EQ(faixasDe(j.QuickRep1, "QRBand5"), QStringList{"Total geral (R$)|30,00"});
        roda(j, 2);
        EXPECT_EQ(faixasDe(j.QuickRep1, "QRBand2"), QStringList{"A1|ARRUELA LISA|25/03/2024|1,00|0,00|1,00|10,00|0,00|10,00"});
        // Served orders hold no open item here.
        script.clearMessages();
        marca(j.RgPedidos, 1);
        j.TFrame11->TBLISTAR->click();
        EXPECT_EQ(script.texts(), QStringList{"Não foram encontrados registros."});
        j.close();
    });
}

TEST_F(PedidosVendaTest, TheTotalsPrintOneLinePerOrderOfTheCurrentStore)
{
    pedidos();
    pede(106, "001", QDate(2024, 3, 9), 12, "A", {{"A1", "UN", 2, 2, 5, 1.5}, {"B2", "PC", 1, 1, 4, 0.25}});
    pede(107, "001", QDate(2024, 3, 9), 11, "A", {{"C3", "CX", 3, 3, 2, 0}});
    naJanela<TFrm_RelPedidosTotais>("RelPedidosTotais", [&](TFrm_RelPedidosTotais& j) {
        EXPECT_EQ(j.windowTitle(), "Pedidos de venda <Totais>");
        EXPECT_EQ(j.TFrame11->Label1->text(), "Pedidos de venda <Totais> ");
        periodo(j.Data1, j.Data2);
        roda(j, 0);
        EXPECT_EQ(faixasDe(j.QuickRep1, "FooterProduto"),
                  (QStringList{"05/03/2024|101|ARANDU|PR|29,00|URGENTE", "05/03/2024|102|CAVIUNA||-4,00|RETIRA"}));
        EXPECT_EQ(faixasDe(j.QuickRep1, "QRBand5"), QStringList{"Total dos pedidos (R$)|25,00"});
        EXPECT_TRUE(faixasDe(j.QuickRep1, "QRBand2").isEmpty());

        // Served: minus the discounts, 0,00 without any.
        roda(j, 1);
        EXPECT_EQ(j.LblPedidos->text(), "Pedidos atendidos");
        EXPECT_EQ(faixasDe(j.QuickRep1, "FooterProduto"),
                  (QStringList{"09/03/2024|106|CAVIUNA||-1,75|", "09/03/2024|107|ARANDU|PR|0,00|"}));

        // Every order once, in both orders, the other store's left out.
        for (int ordem : {0, 1}) {
            roda(j, 2, ordem);
            QStringList pedidos;
            for (const QString& l : faixasDe(j.QuickRep1, "FooterProduto"))
                pedidos << l.section(QLatin1Char('|'), 1, 1);
            EXPECT_EQ(pedidos, ordem == 0 ? (QStringList{"101", "102", "103", "106", "107"})
                                          : (QStringList{"101", "103", "107", "102", "106"}));
            EXPECT_EQ(faixasDe(j.QuickRep1, "QRBand5"), QStringList{"Total dos pedidos (R$)|32,75"});
        }

        sai(j.Edt_FornecIni, "7");
        EXPECT_EQ(j.LblFornecedor1->text(), "FERRO UM");
        roda(j, 2);
        EXPECT_EQ(j.QrLblParametros->text(), "Filtro: . Data entre 01/03/2024 e 31/03/2024Fornecedor 7");
        EXPECT_EQ(faixasDe(j.QuickRep1, "FooterProduto").size(), 1);
        // A carrier is no supplier.
        script.clearMessages();
        sai(j.Edt_FornecIni, "8");
        EXPECT_TRUE(script.texts().contains("O fornecedor não foi cadastrado."));
        EXPECT_TRUE(j.Edt_FornecIni->hasFocus());
        j.close();
    });
}

TEST_F(PedidosVendaTest, TheDeliveryReportSelectsByTheItemsDeliveryDate)
{
    pedidos();
    pede(106, "001", QDate(2024, 3, 9), 12, "A", {{"A1", "UN", 2, 2, 5, 1.5, QDate(2024, 3, 12), "OC-1"}});
    naJanela<TFrm_RelPedidosComOC>("RelPedidosComOC", [&](TFrm_RelPedidosComOC& j) {
        EXPECT_EQ(j.windowTitle(), "Pedidos de venda com OC ");
        EXPECT_EQ(j.TFrame11->Label1->text(), "Pedidos de venda com OC ");
        EXPECT_EQ(j.Edt_ComisIni, nullptr);
        periodo(j.Data1, j.Data2);
        // Pending: order 105 of February delivers in March; the order of another store does not count.
        roda(j, 0);
        EXPECT_EQ(faixasDe(j.QuickRep1, "GrupoCliente"), QStringList{"Cliente: |11|ARANDU"});
        EXPECT_EQ(faixasDe(j.QuickRep1, "QRBand2"),
                  (QStringList{"101|PC-55|OC-9|05/03/2024|20/03/2024|10|4|5,00|49,00",
                               "105||OC-3|20/02/2024|15/03/2024|1|0|1,50|1,50"}));
        EXPECT_EQ(faixasDe(j.QuickRep1, "FooterProduto"), QStringList{"Total produto (R$)|50,50"});
        EXPECT_EQ(faixasDe(j.QuickRep1, "QRBand5"), QStringList{"Total geral (R$)|50,50"});

        // A served item keeps its whole value.
        roda(j, 1);
        EXPECT_EQ(faixasDe(j.QuickRep1, "QRBand2"), QStringList{"106||OC-1|09/03/2024|12/03/2024|2|2|5,00|8,50"});

        // Everything in the period: the cancelled order's item without an OC too; the item without
        // a delivery date never.
        for (int vez = 0; vez < 2; ++vez) {
            roda(j, 2);
            EXPECT_EQ(faixasDe(j.QuickRep1, "QRGroup1"),
                      (QStringList{"Produto: |A1|ARRUELA LISA", "Produto: |A1|ARRUELA LISA"}));
            EXPECT_EQ(faixasDe(j.QuickRep1, "FooterClientes"), (QStringList{"TOTAL|60,50", "TOTAL|8,50"}));
            EXPECT_EQ(faixasDe(j.QuickRep1, "QRBand5"), QStringList{"Total geral (R$)|69,00"});
        }
        codigo(j.Edt_ClienteIni, "12");
        codigo(j.Edt_MercIni, "A1");
        roda(j, 2);
        EXPECT_EQ(j.QrLblParametros->text(), "Filtro: . Data entre 01/03/2024 e 31/03/2024. cliente 12 e produto A1");
        j.close();
    });
}

TEST_F(PedidosVendaTest, AUserTiedToARepresentativeMustNameThem)
{
    pedidos();
    dm->CdComUsuario = QStringLiteral("002");
    naJanela<TFrm_RelPedidos>("RelPedidosVenda", [&](TFrm_RelPedidos& j) {
        QApplication::setActiveWindow(&j);
        periodo(j.Data1, j.Data2);
        script.clearMessages();
        QTest::keyClick(j.Data2, Qt::Key_PageDown);
        EXPECT_EQ(script.texts(), QStringList{"Código do representante não autorizado."});
        EXPECT_TRUE(j.Edt_ComisIni->hasFocus());
        codigo(j.Edt_ComisIni, "002");
        fechaPreview();
        QTest::keyClick(j.Data2, Qt::Key_PageDown);
        EXPECT_EQ(script.pendingForms(), 0);
        EXPECT_EQ(faixasDe(j.QuickRep1, "QRBand2").size(), 1);   // order 101's open item alone
        j.close();
    });
    dm->CdComUsuario.clear();
}

} // namespace
