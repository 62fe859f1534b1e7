// The quote and sales-order items of a period written as text, one line per item, of every store
// and situation.
#include "tests/reports/AmbienteRelatorios.h"

#include "reports/Unt_RelVendasPorProduto13.h"
#include "reports/Unt_RelVendasPorProduto9.h"

#include <QLineEdit>

namespace {

// Stores quotes and sales orders with their items, runs the two listing windows on them and
// compares the text file they write, line by line. The constructor registers the clients, the
// representative and the products; orcamento and pedidoCom then add one document each. A test
// opens a window through naJanela, fills in the filters, queues the answer to the file dialog and
// only then starts the listing, since the file name is asked for during the run. Where nothing may
// be listed, the messages, the focus and the absence of a file request are checked instead.
class DocumentosComProdutosTest : public AmbienteRelatorios {
protected:
    DocumentosComProdutosTest()
    {
        // The master data is chosen to tell sources apart. Client 11 has a CNPJ and an empty CPF,
        // while client 12 has neither column set. Only product 100 in colour CX has a store
        // record, at 6.75 in store 001 and 99 in store 002, so the price printed shows which store
        // it was taken from.
        tdb.exec("insert into CLIENTES (CDCLIE, NOME, FANTASIA, STATUS, CGC, CPF, ESTRES)"
                 " values (11, 'ARANDU COMERCIO LTDA', 'ARANDU', 'A', '11222333000144', '', 'PR');"
                 "insert into CLIENTES (CDCLIE, NOME, FANTASIA, STATUS, ESTRES) values (12, 'BRUNA TEIXEIRA', 'BRUNA', 'A', 'SC');"
                 "insert into COMIS (CDCOM, NOMECOMIS, CDLOJA) values ('002', 'DAMIANA ROSA', '001');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, MARCA, CDMRCFRN) values ('100', 'PARAFUSO SEXTAVADO', 'A', 'AÇOFORTE', 'REF-A1');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, MARCA, CDMRCFRN) values ('150', 'ARRUELA LISA', 'A', 'ARRUX', 'REF-C3');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, MARCA, CDMRCFRN) values ('200', 'PORCA BORBOLETA', 'A', 'BORBOX', 'REF-B2');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, MARCA, CDMRCFRN) values ('300', 'REBITE POP', 'A', 'POPRIV', 'REF-D4');"
                 "insert into MERLOJ (CDMRC, COR, LOJA, PRBASE) values ('100', 'CX', '001', 6.75);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, PRBASE) values ('100', 'CX', '002', 99)");
        // Drops messages recorded during the setup, so that a later check of script.texts() sees
        // only those of the test.
        script.clearMessages();
    }
    // Adds a quote header and its items, numbered from 1 in the order given. Each item carries a
    // brand of its own, unlike any brand in MERCAD, so the listing reveals whether it prints the
    // item's brand or the product's.
    void orcamento(int numero, const char* loja, const QDate& data, int cliente, const char* situacao,
                   std::initializer_list<std::tuple<const char*, const char*, double, double>> itens)
    {
        insere("CABORCVENDAS", {{"NORCAMENTO", numero}, {"CDLOJA", QString::fromLatin1(loja)}, {"DTORCAMENTO", data},
                                {"CDCLIE", cliente}, {"CDCOM", QStringLiteral("002")}, {"STATUS", QString::fromLatin1(situacao)}});
        int seq = 1;
        for (const auto& [produto, cor, quantidade, preco] : itens)
            insere("MERCORC", {{"NORCAMENTO", numero}, {"SEQCADASTRO", seq++}, {"CDMRC", QString::fromLatin1(produto)},
                               {"COR", QString::fromLatin1(cor)}, {"DESCRICAO", QStringLiteral("ITEM")},
                               {"QTORCAMENTO", quantidade}, {"PRUNIT", preco}, {"MARCA", QStringLiteral("MARCA DO ITEM")}});
    }
    // The sales-order counterpart of orcamento. It passes no brand for the items, and the unit is
    // UN for all of them.
    void pedidoCom(int numero, const char* loja, const QDate& data, int cliente, const char* situacao,
                   std::initializer_list<std::tuple<const char*, double, double>> itens)
    {
        pedido(numero, loja, data, {{"CDCLIE", cliente}, {"CDCOM", QStringLiteral("002")}, {"SITUACAO", QString::fromLatin1(situacao)}});
        for (const auto& [produto, quantidade, preco] : itens)
            itemPedido(numero, produto, "UN", quantidade, preco);
    }

    // The two ends of the period. Documents are dated on these very days to show that both are
    // included, and one day beyond them to show where the period stops.
    const QDate marco{2024, 3, 1};
    const QDate fimMarco{2024, 3, 31};
};

TEST_F(DocumentosComProdutosTest, QuoteItemsOfEveryStoreAndSituationAreWrittenAsText)
{
    // Another store and situation C, and still expected in the file although the window is opened
    // for store 001.
    orcamento(7, "002", fimMarco, 12, "C", {{"200", "UN", 1, 4}});
    // The items are entered with product 200 first, but the file must list product 100 ahead of
    // it.
    orcamento(5, "001", marco, 11, "A", {{"200", "CX", 2, 1.5}, {"100", "CX", 3, 12.5}});
    orcamento(4, "001", marco.addDays(-1), 11, "A", {{"100", "CX", 1, 1}});     // the day before
    orcamento(8, "001", fimMarco.addDays(1), 11, "A", {{"100", "CX", 1, 1}});   // the day after
    // No CLIENTES row has code 77, so this quote is left out even though its date fits.
    orcamento(9, "001", marco, 77, "A", {{"100", "CX", 1, 1}});                 // a client not registered
    const QString arquivo = raiz.filePath("orcamentos.txt");
    naJanela<TFrm_RelVendasPorProduto9>("RelOrcamentosComProduto", [&](TFrm_RelVendasPorProduto9& j) {
        EXPECT_EQ(j.windowTitle(), "Orçamentos com produtos : 001   -  LOJA EXEMPLO");
        EXPECT_EQ(j.TFrame11->Label1->text(), "Orçamentos por produtos ");
        periodo(j, marco, fimMarco);
        // Must precede the click: the listing asks for its file while it runs and takes this
        // answer.
        script.chooseFile(arquivo);
        j.TFrame11->TBLISTAR->click();
        const QStringList l = linhasDoArquivo(arquivo);
        // The heading and three items: two from quote 5 and one from quote 7. The assertion stops
        // here on another count, before the indexes below could run past the end of the list.
        ASSERT_EQ(l.size(), 4) << l.join(" / ").toStdString();
        // The sale price column holds the item's total, not the unit price: 3 x 12.50 gives 37,50.
        // The first column shows CDMRCFRN, such as REF-A1, and CDMRC comes after the brand.
        EXPECT_EQ(l[0], "Codigo Descricao Data CNPJ Cliente UF Qtde Preco de venda Marca CPF Referencia Vendedor "
                        "Pr Cadastro Embalagem Orcamento numero");
        // The lines of a quote by product; the price of a product without a record of its colour is 0,00.
        EXPECT_EQ(l[1], "REF-A1 PARAFUSO SEXTAVADO 01/03/2024 11222333000144 ARANDU COMERCIO LTDA PR 3,00 37,50 "
                        "MARCA DO ITEM 100 DAMIANA ROSA 6,75 CX 5");
        EXPECT_EQ(l[2], "REF-B2 PORCA BORBOLETA 01/03/2024 11222333000144 ARANDU COMERCIO LTDA PR 2,00 3,00 "
                        "MARCA DO ITEM 200 DAMIANA ROSA 0,00 CX 5");
        // No CNPJ and no CPF: empty columns.
        EXPECT_EQ(l[3], "REF-B2 PORCA BORBOLETA 31/03/2024 BRUNA TEIXEIRA SC 1,00 4,00 MARCA DO ITEM 200 DAMIANA ROSA "
                        "0,00 UN 7");
        j.close();
    });
}

TEST_F(DocumentosComProdutosTest, OrderItemsTakeTheProductBrandAndTheProductRangeBothEnds)
{
    // Of the three items only product 200 lies within the range asked for below; 100 and 300 fall
    // just outside it on either side. The three orders also differ in situation, P, C and A, and
    // all three are expected.
    pedidoCom(21, "001", marco, 11, "P", {{"300", 1, 1}, {"200", 1200, 10}, {"100", 1, 1}});
    pedidoCom(22, "002", fimMarco, 12, "C", {{"150", 2, 3}});
    pedidoCom(23, "001", fimMarco, 12, "A", {{"150", 1, 1}});
    const QString arquivo = raiz.filePath("pedidos.txt");
    naJanela<TFrm_RelVendasPorProduto13>("RelPedidosComProduto", [&](TFrm_RelVendasPorProduto13& j) {
        EXPECT_EQ(j.windowTitle(), "Pedidos com produtos : 001   -  LOJA EXEMPLO");
        EXPECT_EQ(j.TFrame11->Label1->text(), "Pedidos com produtos ");
        periodo(j, marco, fimMarco);
        // Both limits are codes of products that were sold, so a range that excluded either end
        // would lose lines: one for 200, two for 150.
        codigo(j.Edt_MercIni, QStringLiteral("150"));
        codigo(j.Edt_mercfim, QStringLiteral("200"));
        script.chooseFile(arquivo);
        j.TFrame11->TBLISTAR->click();
        const QStringList l = linhasDoArquivo(arquivo);
        ASSERT_EQ(l.size(), 4) << l.join(" / ").toStdString();
        EXPECT_EQ(l[0], "Codigo Descricao Data CNPJ Cliente UF Qtde Preco de venda Marca CPF Referencia Vendedor "
                        "Embalagem Pedido numero");
        // 1200 x 10 gives 12.000,00. The amount is written with a thousands separator and the
        // quantity, 1200,00, without one.
        EXPECT_EQ(l[1], "REF-B2 PORCA BORBOLETA 01/03/2024 11222333000144 ARANDU COMERCIO LTDA PR 1200,00 12.000,00 "
                        "BORBOX 200 DAMIANA ROSA UN 21");
        // Product 150 follows product 200 here, so the file is not sorted by product code across
        // the whole period. The brand comes from MERCAD.
        EXPECT_EQ(l[2], "REF-C3 ARRUELA LISA 31/03/2024 BRUNA TEIXEIRA SC 2,00 6,00 ARRUX 150 DAMIANA ROSA UN 22");
        EXPECT_EQ(l[3], "REF-C3 ARRUELA LISA 31/03/2024 BRUNA TEIXEIRA SC 1,00 1,00 ARRUX 150 DAMIANA ROSA UN 23");
        j.close();
    });
}

TEST_F(DocumentosComProdutosTest, NothingIsWrittenForAnInvertedPeriodOrAnotherRepresentative)
{
    orcamento(5, "001", marco, 11, "A", {{"100", "CX", 3, 12.5}});
    naJanela<TFrm_RelVendasPorProduto9>("RelOrcamentosComProduto", [&](TFrm_RelVendasPorProduto9& j) {
        // The dates are swapped on purpose. The listing must stop at this check, put the focus on
        // the end date and never reach the file dialog.
        periodo(j, fimMarco, marco);
        j.TFrame11->TBLISTAR->click();
        EXPECT_EQ(script.texts(), QStringList{"A data final é anterior à data inicial."});
        EXPECT_TRUE(j.data2->hasFocus());
        EXPECT_TRUE(script.fileRequests().empty());

        // A user tied to a representative lists that one only, never everything by an empty edit.
        dm->CdComUsuario = QStringLiteral("003");
        // Restores a valid period; otherwise the date check would answer first and the
        // representative's check would not be reached.
        periodo(j, marco, fimMarco);
        script.clearMessages();
        // Page Down starts the listing just as the button does, so the same checks apply. The
        // representative's edit is still empty, which is refused for a user tied to 003.
        QTest::keyClick(j.data2, Qt::Key_PageDown);
        EXPECT_EQ(script.texts(), QStringList{"Código do representante não autorizado."});
        EXPECT_TRUE(j.Edt_CdCom1->hasFocus());
        EXPECT_TRUE(script.fileRequests().empty());
        // With the own code typed: only the documents of the representative's clients, not this
        // quote of another representative's client.
        orcamento(6, "001", marco, 11, "A", {{"100", "CX", 1, 1}});
        // Quote 6 now belongs to representative 003 while its client belongs to 002. If the
        // listing filtered by the quote's own CDCOM, it would find this one. The user's row gets
        // 003 as well, to agree with the value set in dm above.
        tdb.exec("update CABORCVENDAS set CDCOM = '003' where NORCAMENTO = 6;"
                 "update CLIENTES set CDCOM = '002' where CDCLIE = 11;"
                 "insert into COMIS (CDCOM, NOMECOMIS, CDLOJA) values ('003', 'EVARISTO LIMA', '001');"
                 "update USUARIO set CDCOM = '003' where USUARIO = 'ANA'");
        codigo(j.Edt_CdCom1, QStringLiteral("003"));
        // Removes the earlier refusal, so the text compared below can only come from this second
        // attempt.
        script.clearMessages();
        QTest::keyClick(j.data2, Qt::Key_PageDown);
        // The code is accepted this time, and the message comes from an empty result: quote 5 is
        // no match either, as both it and its client belong to 002.
        EXPECT_EQ(script.texts(), QStringList{"Não foram encontrados registros."});
        j.close();
    });
}

} // namespace
