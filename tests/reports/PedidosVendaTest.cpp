// The sales-order reports: items by client and order with their open and whole values, the items
// still open, one line per order with its open value, the items by delivery date with the client's
// purchase-order numbers, the items that stock can serve, the products in orders and what to buy,
// and the grid of every item by purchase-order number.
#include "tests/reports/AmbienteRelatorios.h"

#include "core/PesqGeral.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "db/DataSetModel.h"
#include "reports/Unt_ConsultaOrdemCompra.h"
#include "reports/Unt_RelPRODPEDIDOS8.h"
#include "reports/Unt_RelProdPedidos.h"
#include "reports/Unt_RelProdPedidos9.h"
#include "reports/Unt_RelPedidos.h"
#include "reports/Unt_RelPedidos1.h"
#include "reports/Unt_RelPedidosComOc.h"
#include "reports/Unt_RelPedidosTotais.h"

#include <QDateEdit>
#include <QHeaderView>
#include <QTableView>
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
    // The stock row of the product and colour in the store.
    void estoque(const char* produto, const char* cor, const char* loja, double saldo, double pedidoCompra)
    {
        insere("MERLOJ", {{"CDMRC", QString::fromLatin1(produto)}, {"COR", QString::fromLatin1(cor)},
                          {"LOJA", QString::fromLatin1(loja)}, {"SDATEST", saldo}, {"PEDFORN", pedidoCompra}});
    }
    void produtos(std::initializer_list<std::pair<const char*, const char*>> lista)
    {
        for (const auto& [codigo, nome] : lista)
            insere("MERCAD", {{"CDMRC", QString::fromLatin1(codigo)}, {"DESCRMERC", QString::fromLatin1(nome)},
                              {"STATUS", QStringLiteral("A")}, {"VENDASN", QStringLiteral("S")}});
    }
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
        EXPECT_EQ(j.QrLblParametros->text(), "Filtro: Data entre 01/03/2024 e 31/03/2024");
        EXPECT_EQ(faixasDe(j.QuickRep1, "QRBand2"),
                  (QStringList{"A1|UN|ARRUELA LISA|20/03/2024|10,00|4,00|6,00|5,00|1,00|24,00",
                               "B2|PC|BUCHA NYLON|02/04/2024|3,00|5,00|-2,00|2,00|0,00|-4,00"}));
        EXPECT_EQ(faixasDe(j.QuickRep1, "QRGroup1"), (QStringList{"P|Pedido nº|101|05/03/2024|URGENTE", "P|Pedido nº|102|05/03/2024|RETIRA"}));
        EXPECT_EQ(faixasDe(j.QuickRep1, "FooterProduto"),
                  (QStringList{"Total pedido antes (R$)|40,00|Total pedido ATUAL (R$)|24,00",
                               "Total pedido antes (R$)|6,00|Total pedido ATUAL (R$)|-4,00"}));
        EXPECT_EQ(faixasDe(j.QuickRep1, "QRBand5"), QStringList{"Total geral antes (R$)|46,00|Total geral (R$)|20,00"});

        // Every item, each order run by its client; twice, with the same totals.
        for (int vez = 0; vez < 2; ++vez) {
            roda(j, 3);
            EXPECT_EQ(j.LblPedidos->text(), "Todos pedidos");
            EXPECT_EQ(faixasDe(j.QuickRep1, "QRBand2")[1], "C3|CX|CALHA LED||2,00|2,00|0,00|3,00|0,50|0,00");
            EXPECT_EQ(faixasDe(j.QuickRep1, "FooterProduto"),
                      (QStringList{"Total pedido antes (R$)|45,00|Total pedido ATUAL (R$)|24,00",
                                   "Total pedido antes (R$)|6,00|Total pedido ATUAL (R$)|-4,00",
                                   "Total pedido antes (R$)|10,00|Total pedido ATUAL (R$)|10,00"}));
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
                  "Filtro: Data entre 01/03/2024 e 31/03/2024. cliente 11 e produto A1. Representante=DAMIANA ROSA");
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
        EXPECT_EQ(j.QrLblParametros->text(), "Filtro: Data entre 01/03/2024 e 31/03/2024Fornecedor 7");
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
    // A pending order whose only item in the period is wholly served: not pending any more.
    pede(107, "001", QDate(2024, 3, 10), 12, "P", {{"A1", "UN", 3, 3, 2, 0, QDate(2024, 3, 18), "OC-5"}});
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
            EXPECT_EQ(faixasDe(j.QuickRep1, "FooterClientes"), (QStringList{"TOTAL|60,50", "TOTAL|14,50"}));
            EXPECT_EQ(faixasDe(j.QuickRep1, "QRBand5"), QStringList{"Total geral (R$)|75,00"});
        }
        codigo(j.Edt_ClienteIni, "12");
        codigo(j.Edt_MercIni, "A1");
        roda(j, 2);
        EXPECT_EQ(j.QrLblParametros->text(), "Filtro: Data entre 01/03/2024 e 31/03/2024. cliente 12 e produto A1");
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

// A user tied to a representative sees the items of that representative's clients only: in the
// order-item reports without a representative filter and in the grid by purchase order.
TEST_F(PedidosVendaTest, TheDeliveryReportAndTheOcGridShowARestrictedUserHisClientsOnly)
{
    pedidos();
    tdb.exec("update CLIENTES set CDCOM = '002' where CDCLIE = 11;"
             "update CLIENTES set CDCOM = '003' where CDCLIE = 12;"
             "update USUARIO set CDCOM = '002' where USUARIO = 'ANA'");
    naJanela<TFrm_RelPedidosComOC>("RelPedidosComOC", [&](TFrm_RelPedidosComOC& j) {
        periodo(j.Data1, j.Data2);
        roda(j, 2);
        EXPECT_EQ(faixasDe(j.QuickRep1, "GrupoCliente"), QStringList{"Cliente: |11|ARANDU"});
        j.close();
    });
    naJanela<TFrm_RelPedidosTotais>("RelPedidosTotais", [&](TFrm_RelPedidosTotais& j) {
        periodo(j.Data1, j.Data2);
        roda(j, 2);
        QStringList pedidos;
        for (const QString& l : faixasDe(j.QuickRep1, "FooterProduto"))
            pedidos << l.section(QLatin1Char('|'), 1, 2);
        EXPECT_EQ(pedidos, (QStringList{"101|ARANDU", "103|ARANDU"}));
        j.close();
    });
    QStringList ocs;
    script.onForm<TFrm_ConsultaOrdemCompra>([&](TFrm_ConsultaOrdemCompra& j) {
        Query& q = *j.Qr_Lista;
        for (q.first(); !q.eof(); q.next())
            ocs << q.fieldByName("NPEDIDO").asString() + ":" + q.fieldByName("OC").asString();
        // The column search keeps to the same clients.
        script.onForm<TFrm_PesqGeral>([&](TFrm_PesqGeral& p) {
            EXPECT_TRUE(principal->CondicaoPesquisa.endsWith("Clientes.CdCom=:cdcom"));
            EXPECT_EQ(principal->ParametrosPesquisa.value("cdcom").toString(), "002");
            p.reject();
        });
        const QHeaderView* h = j.Dbg_Grid->horizontalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(6) + 4, h->height() / 2));
        EXPECT_EQ(j.Qr_Lista->recordCount(), 4);
        QTest::keyClick(j.Dbg_Grid, Qt::Key_Escape);
    });
    CosultaOC1Click(*principal);
    EXPECT_EQ(script.pendingForms(), 0);
    ocs.sort();
    EXPECT_EQ(ocs, (QStringList{"101:", "101:OC-9", "103:", "105:OC-3"}));
}

TEST_F(PedidosVendaTest, ItemsThatStockCanServeAreJudgedByTheCurrentStoresWholeBalance)
{
    produtos({{"E5", "ESPELHO"}, {"F6", "FECHO"}, {"G7", "GRAMPO"}});
    estoque("A1", "UN", "002", 50, 0);   // another store's stock only
    estoque("B2", "PC", "001", 0.5, 0);
    estoque("C3", "CX", "001", -2, 0);
    estoque("E5", "UN", "001", 1.5, 7);
    estoque("F6", "UN", "001", 3, 0);
    estoque("G7", "UN", "001", 123456.4, 0);
    pede(201, "001", QDate(2024, 3, 5), 11, "P",
         {{"A1", "UN", 5, 0, 1, 0}, {"B2", "PC", 5, 0, 1, 0}, {"C3", "CX", 5, 0, 1, 0}, {"E5", "UN", 5, 0, 1, 0},
          {"F6", "UN", 5, 0, 1, 0}});
    pede(202, "001", QDate(2024, 3, 6), 12, "P", {{"F6", "UN", 5, 0, 1, 0}, {"G7", "UN", 200000, 0, 1, 0}});
    pede(203, "002", QDate(2024, 3, 7), 12, "P", {{"E5", "UN", 4, 0, 1, 0}});
    pede(204, "001", QDate(2024, 3, 8), 11, "P", {{"E5", "UN", 3, 3, 1, 0}});   // served in full
    const QStringList daLoja{"E5|UN|ESPELHO|11|201|5,00|0,00|5|2|7", "F6|UN|FECHO|11|201|5,00|0,00|5|3|0",
                             "F6|UN|FECHO|12|202|5,00|0,00|5|3|0", "G7|UN|GRAMPO|12|202|200000,00|0,00|200.000|123.456|0"};
    naJanela<TFrm_RelProdpedidos8>("RelProdutosAtendidos", [&](TFrm_RelProdpedidos8& j) {
        EXPECT_EQ(j.windowTitle(), "Pedidos que podem ser atendidos");
        EXPECT_EQ(j.TFrame11->Label1->text(), "Produtos em pedidos de venda ");
        periodo(j.Data1, j.Data2);
        visualiza(j.TFrame11);
        EXPECT_EQ(j.LblPedidos->text(), "Pedidos que podem ser atendidos");
        EXPECT_EQ(faixasDe(j.QuickRep1, "QRBand2"), daLoja);
        // Every store's orders, against this store's stock.
        marca(j.RgEmpresa, 1);
        visualiza(j.TFrame11);
        EXPECT_EQ(faixasDe(j.QuickRep1, "QRBand2"), daLoja + QStringList{"E5|UN|ESPELHO|12|203|4,00|0,00|4|2|7"});
        // Rows all suppressed: the headings alone, no message.
        script.clearMessages();
        codigo(j.Edt_MercIni, "A1");
        visualiza(j.TFrame11);
        EXPECT_TRUE(faixasDe(j.QuickRep1, "QRBand2").isEmpty());
        EXPECT_EQ(faixasDe(j.QuickRep1, "QRBand1").size(), 1);
        EXPECT_TRUE(script.texts().isEmpty());
        j.close();
    });
    EXPECT_FALSE(dm->Qr_ClientesConsultas->active());
}

TEST_F(PedidosVendaTest, ProductsInOrdersPrintEveryItemAndTheBuyingListWhatStockDoesNotCover)
{
    produtos({{"H1", "HASTE UM"}, {"H2", "HASTE DOIS"}, {"H3", "HASTE TRES"}, {"H4", "HASTE QUATRO"},
              {"H5", "HASTE CINCO"}, {"H6", "HASTE SEIS"}});
    estoque("H1", "UN", "001", 3, 2);
    estoque("H2", "UN", "001", 4, 2);
    estoque("H4", "UN", "001", -3, 0);
    estoque("H5", "UN", "001", 6, 0);
    pede(301, "001", QDate(2024, 3, 5), 11, "P",
         {{"H1", "UN", 10, 4, 1, 0}, {"H2", "UN", 10, 4, 1, 0}, {"H3", "UN", 2.5, 0, 1, 0}, {"H4", "UN", 3.5, 0, 1, 0},
          {"H6", "AZ", 1, 0, 1, 0}, {"H6", "VD", 2, 0, 1, 0}});
    pede(302, "001", QDate(2024, 3, 6), 12, "P", {{"H5", "UN", 5, 0, 1, 0}});
    pede(303, "001", QDate(2024, 3, 7), 11, "P", {{"H5", "UN", 5, 0, 1, 0}});
    pede(304, "001", QDate(2024, 3, 8), 12, "C", {{"H1", "UN", 1, 0, 1, 0}});
    pede(305, "001", QDate(2024, 3, 9), 12, "A", {{"H2", "UN", 3, 3, 1, 0}});
    pede(306, "002", QDate(2024, 3, 9), 12, "P", {{"H3", "UN", 9, 0, 1, 0}});   // another store
    const QString h1 = "05/03/2024|301|H1|UN|HASTE UM|6|3|2|ARANDU", h2 = "05/03/2024|301|H2|UN|HASTE DOIS|6|4|2|ARANDU",
                  h3 = "05/03/2024|301|H3|UN|HASTE TRES|2|0|0|ARANDU", h4 = "05/03/2024|301|H4|UN|HASTE QUATRO|4|-3|0|ARANDU",
                  h5a = "06/03/2024|302|H5|UN|HASTE CINCO|5|6|0|CAVIUNA", h5b = "07/03/2024|303|H5|UN|HASTE CINCO|5|6|0|ARANDU",
                  h6a = "05/03/2024|301|H6|AZ|HASTE SEIS|1|0|0|ARANDU", h6b = "05/03/2024|301|H6|VD|HASTE SEIS|2|0|0|ARANDU";
    const auto ordenadas = [](QStringList l) {
        l.sort();
        return l;
    };
    naJanela<TFrm_RelProdPedidos>("RelProdutosPedidosVenda", [&](TFrm_RelProdPedidos& j) {
        EXPECT_EQ(j.windowTitle(), "Produtos em pedidos de venda ");
        EXPECT_EQ(j.TFrame11->Label1->text(), "Produtos em pedidos de venda ");
        EXPECT_EQ(j.QuickRep1.orientation, report::Orientation::Landscape);
        periodo(j.Data1, j.Data2);
        roda(j, 0);
        // One order's product in two colours: two lines.
        EXPECT_EQ(ordenadas(faixasDe(j.QuickRep1, "rbdetail")), ordenadas({h1, h2, h3, h4, h5a, h5b, h6a, h6b}));
        EXPECT_EQ(faixasDe(j.QuickRep1, "rbdetail").mid(0, 6), (QStringList{h1, h2, h3, h4, h5a, h5b}));
        roda(j, 2);
        EXPECT_TRUE(faixasDe(j.QuickRep1, "rbdetail").contains("08/03/2024|304|H1|UN|HASTE UM|1|3|2|CAVIUNA"));
        EXPECT_EQ(faixasDe(j.QuickRep1, "rbdetail").size(), 10);
        j.close();
    });
    naJanela<TFrm_RelProdPedidos9>("RelProdutosComprar", [&](TFrm_RelProdPedidos9& j) {
        EXPECT_EQ(j.windowTitle(), "Produtos em pedidos de venda que devem ser comprados");
        EXPECT_EQ(j.TFrame11->Label1->text(), "Produtos em pedidos de venda ");
        periodo(j.Data1, j.Data2);
        roda(j, 0);
        EXPECT_EQ(ordenadas(faixasDe(j.QuickRep1, "rbdetail")), ordenadas({h1, h3, h4, h6a, h6b}));
        // Served items have nothing to buy: the headings alone.
        script.clearMessages();
        roda(j, 1);
        EXPECT_TRUE(faixasDe(j.QuickRep1, "rbdetail").isEmpty());
        EXPECT_TRUE(script.texts().isEmpty());
        j.close();
    });
}

TEST_F(PedidosVendaTest, TheGridListsEveryItemByPurchaseOrderAndSortsByTheTitleClicked)
{
    pedidos();
    tdb.exec("update MERCPEDVENDAS set IPI = 2 where NPEDIDO = 101 and CDMRC = 'A1'");
    const auto coluna = [](TFrm_ConsultaOrdemCompra& j, const char* campo) {
        QStringList r;
        Query& q = *j.Qr_Lista;
        for (q.first(); !q.eof(); q.next())
            r << q.fieldByName(QString::fromLatin1(campo)).displayText();
        return r;
    };
    const auto clicaTitulo = [](TFrm_ConsultaOrdemCompra& j, int secao) {
        QHeaderView* h = j.Dbg_Grid->horizontalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(secao) + 4, h->height() / 2));
    };
    for (const char* dica : {"S", "N"}) {
        SCOPED_TRACE(dica);
        DefineMostraHint(QString::fromLatin1(dica));
        script.onForm<TFrm_ConsultaOrdemCompra>([&](TFrm_ConsultaOrdemCompra& j) {
            EXPECT_EQ(j.TFrameBase1->Label1->text(), "Consulta OC ");
            EXPECT_FALSE(j.TFrameBase1->TbIncluir->isVisible());
            EXPECT_TRUE(j.TFrameBase1->TbFechar->isVisible());
            EXPECT_EQ(j.Dbg_Grid->geometry(), QRect(1, 58, 912, 525));
            const bool comDica = JanelaDicas && JanelaDicas->form() == &j && JanelaDicas->dica(j.Dbg_Grid);
            EXPECT_EQ(comDica, std::string(dica) == "S");
            EXPECT_EQ(j.Dbg_Grid->toolTip().isEmpty(), !comDica);
            if (std::string(dica) == "N") {
                QTest::keyClick(j.Dbg_Grid, Qt::Key_Escape);
                return;
            }
            EXPECT_EQ(j.Modelo->headerData(8, Qt::Horizontal).toString(), "Total");
            // Every store's items, those without an OC first.
            EXPECT_EQ(coluna(j, "OC"), (QStringList{"", "", "", "OC-3", "OC-7", "OC-9"}));
            EXPECT_EQ(coluna(j, "TOTAL").last(), "51,00");
            principal->CorLinha1 = QColor(Qt::yellow);
            principal->CorLinha2 = QColor(Qt::cyan);
            EXPECT_EQ(j.Dbg_GridDrawColumnCell(0), QColor(Qt::yellow));
            EXPECT_EQ(j.Dbg_GridDrawColumnCell(1), QColor(Qt::cyan));

            script.clearMessages();
            const QString antes = j.Qr_Lista->sqlText();
            clicaTitulo(j, 8);
            EXPECT_EQ(script.texts(), QStringList{"O campo total é um campo calculado e não poder ser ordenado."});
            EXPECT_EQ(j.Qr_Lista->sqlText(), antes);

            script.onForm<TFrm_PesqGeral>([&](TFrm_PesqGeral& p) {
                EXPECT_EQ(p.Lbl_Pesquisa->text(), "Pr Unit");
                EXPECT_EQ(p.Lbl1_Pesquisa->text(), "PRUNIT");
                EXPECT_EQ(principal->TabelaPesquisa, "MercPedVendas,mercad");
                EXPECT_EQ(principal->CondicaoPesquisa, "where Mercad.cdmrc=mercpedvendas.cdmrc");
                EXPECT_EQ(principal->OrdemPesquisa, " Order by PRUNIT");
                EXPECT_EQ(principal->QueryPesquisa, j.Qr_Lista);
                p.reject();
            });
            clicaTitulo(j, 6);
            EXPECT_EQ(script.pendingForms(), 0);
            EXPECT_EQ(coluna(j, "PRUNIT"), (QStringList{"1", "1,5", "2", "3", "5", "10"}));
            // The product code is in both tables: sorted as the item's.
            script.onForm<TFrm_PesqGeral>([](TFrm_PesqGeral& p) { p.reject(); });
            clicaTitulo(j, 2);
            EXPECT_EQ(script.pendingForms(), 0);
            EXPECT_EQ(coluna(j, "CDMRC").first(), "A1");
            QTest::keyClick(j.Dbg_Grid, Qt::Key_Escape);
        });
        CosultaOC1Click(*principal);
        EXPECT_EQ(script.pendingForms(), 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(Frm_ConsultaOrdemCompra, nullptr);
    }
    DefineMostraHint(QString());
}

// An item whose product ends in half a cent (346,5 x 98.765,43 = 34.222.221,495) shows its total
// rounded once, less the item's discount and plus its IPI: 34.222.221,50 - 0,50 + 1,25.
TEST_F(PedidosVendaTest, TheOcGridShowsAHalfCentItemRoundedOnce)
{
    pedidos();
    tdb.exec("update MERCPEDVENDAS set QTPEDIDA = 346.5, PRUNIT = 98765.43, DESCONTO = 0.5, IPI = 1.25 where OC = 'OC-9'");
    QString total;
    script.onForm<TFrm_ConsultaOrdemCompra>([&](TFrm_ConsultaOrdemCompra& j) {
        Query& q = *j.Qr_Lista;
        for (q.first(); !q.eof(); q.next())
            if (q.fieldByName(QStringLiteral("OC")).asString() == QLatin1String("OC-9"))
                total = q.fieldByName(QStringLiteral("TOTAL")).displayText();
        QTest::keyClick(j.Dbg_Grid, Qt::Key_Escape);
    });
    CosultaOC1Click(*principal);
    EXPECT_EQ(script.pendingForms(), 0);
    EXPECT_EQ(total, "34.222.222,25");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
