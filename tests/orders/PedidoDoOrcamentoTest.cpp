// A quote turned into a sales order on a real database: the order's header and items taken from
// the quote, and the order's save storing the quote's number and setting the quote "ATENDIDO".
#include "db/Field.h"
#include "db/Query.h"
#include "orders/PedidoDoOrcamento.h"
#include "orders/RegrasOrcamentos.h"
#include "orders/RegrasPedidos.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>
#include "tests/support/Impressao.h"

namespace {

// Covers the same conversion below the widgets: a quote is saved through TOrcamentosVenda, read by
// CarregaPedidoDoOrcamento and handed to TPedidosVenda, the three sharing the database's default
// transaction. `valor` then reads back single values to compare.
class PedidoDoOrcamentoTest : public ::testing::Test {
protected:
    // The two stores have different base prices for P1 so that the difference tells which one was
    // used: 22 against 20 is +10 per cent, and against 25 it would be -12. The reservation of
    // store 001 starts at 1 and not at 0, so a save that overwrote it instead of adding to it
    // would show.
    PedidoDoOrcamentoTest()
    {
        tdb.exec("insert into MEIOPGTO (CDMPG, DESCRMEIO) values ('BO', 'BOLETO');"
                 "insert into CLIENTES (CDCLIE, NOME, CDMPG) values (7, 'INDUSTRIA ALFA', 'BO');"
                 "insert into MERCAD (CDMRC, DESCRMERC) values ('P1', 'ACIDO SULFURICO');"
                 "insert into IMPOSTOMERC (CDMRC, NCM) values ('P1', '28070010');"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, PRBASE, SDATEST, PEDCLIE) values ('P1', 'CX', '001', 'A', 20, 50, 1);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, PRBASE, SDATEST, PEDCLIE) values ('P1', 'CX', '002', 'A', 25, 50, 0)");
    }
    Transaction& t() { return tdb.db().defaultTransaction(); }
    // Gives the first column of the first row as text. When there is no row it gives a marker, so
    // a missing record cannot be taken for an empty value in a comparison.
    QString valor(const QString& sql)
    {
        Query q(tdb.db());
        q.setSql(sql);
        q.open();
        return q.eof() ? QStringLiteral("<nenhum>") : q.field(0).asString();
    }
    // Stores the quote through the program's own save, passing 0 as the number and using the one
    // that comes back. The commit keeps the transaction usable, so the caller can go on with `t()`
    // at once.
    int orcamento(const QString& loja, const QString& status, bool comLinhas = true)
    {
        // No payment means is set here, so the BO expected in the order's header has to come from
        // client 7. Only two terms are given, which leaves the third empty.
        CabecalhoOrcamento c;
        c.data = QDate::currentDate();
        c.nomeCliente = "INDUSTRIA ALFA";
        c.cliente = 7;
        c.representante = "R1";
        c.aosCuidados = "JOAO";
        c.observacoes = "Entrega parcial";
        c.acompanhamento = "Ligar sexta";
        c.desconto = 5;
        c.condicao = "30/60";
        c.prazos = {"30", "60"};
        c.ciffob = "F";
        c.status = status;
        QList<LinhaOrcamento> linhas;
        if (comLinhas) {
            LinhaOrcamento l;
            l.item = l.seqCadastro = 1;
            l.produto = "P1";
            l.embalagem = "CX";
            l.descricao = "Acido";
            l.quantidade = 4;
            l.prUnit = 22;
            l.desconto = 1;
            linhas << l;
        }
        const int n = TOrcamentosVenda(t()).Grava(0, c, linhas, loja, "ANA");
        t().commitRetaining();
        return n;
    }

    TestDatabase tdb;
};

// Takes each quote from storage to a saved order in one pass. The two pairs vary store and status
// together, while the order is made for store 001 both times.
TEST_F(PedidoDoOrcamentoTest, AQuoteBecomesAnOrderThatMarksItAttended)
{
    // A quote already attended loads again, and one of another store too, priced on the order's store.
    for (const auto& [loja, status] : {std::pair{"001", "PENDENTE"}, std::pair{"002", "ATENDIDO"}}) {
        SCOPED_TRACE(loja);
        const int n = orcamento(loja, status);
        const PedidoDoOrcamento p = CarregaPedidoDoOrcamento(t(), n, "001");
        ASSERT_TRUE(p.carregado()) << p.mensagem.toStdString();
        QVariantMap cab;
        // The header comes as a list of column and value pairs; the map allows the columns to be
        // checked by name, whatever their order in the list.
        for (const auto& [coluna, v] : p.cabecalho)
            cab.insert(coluna, v);
        EXPECT_EQ(cab.value("CDCLIE").toInt(), 7);
        EXPECT_EQ(cab.value("CDCOM").toString(), "R1");
        EXPECT_EQ(cab.value("MEIOPGTO").toString(), "BO");
        EXPECT_EQ(p.descricaoMeioPgto, "BOLETO");
        EXPECT_EQ(cab.value("CONTATO").toString(), "JOAO");
        EXPECT_EQ(cab.value("OBSS2").toString(), "Entrega parcial");
        EXPECT_EQ(cab.value("ACOMPANHAMENTO").toString(), "Ligar sexta");
        EXPECT_DOUBLE_EQ(dbvalue::toDouble(cab.value("DESCONTO")), 5);
        EXPECT_EQ(cab.value("CONDICAO").toString(), "30/60");
        EXPECT_EQ((QStringList{cab.value("PRAZO1").toString(), cab.value("PRAZO2").toString(), cab.value("PRAZO3").toString()}),
                  (QStringList{"30", "60", ""}));
        EXPECT_EQ(cab.value("CIFFOB").toString(), "F");
        EXPECT_EQ(cab.value("NORCAMENTO").toInt(), n);
        ASSERT_EQ(p.itens.size(), 1);
        const ItemDoOrcamento& i = p.itens[0];
        // The description is the product's registered one and not the "Acido" typed in the quote
        // line.
        EXPECT_EQ(i.descricao, "ACIDO SULFURICO");
        EXPECT_EQ(i.ncm, "28070010");
        EXPECT_EQ(i.item.situacao, "P");
        EXPECT_DOUBLE_EQ(i.item.qtPedida, 4);
        EXPECT_DOUBLE_EQ(i.item.qtAtendida, 0);
        EXPECT_DOUBLE_EQ(i.item.prUnit, 22);
        EXPECT_DOUBLE_EQ(i.item.desconto, 1);
        EXPECT_DOUBLE_EQ(i.item.difPreco, 10);   // 22 against the order store's 20

        // The order's save keeps the quote's number, reserves the items and attends the quote.
        TPedidosVenda pedidos(t());
        // The save wants plain order items, so they are taken out of the loaded ones, which also
        // carry what the screen shows, such as description and NCM.
        QList<ItemPedido> itens;
        for (const ItemDoOrcamento& x : p.itens)
            itens << x.item;
        // Read on each pass because the reservation goes on growing: the first order takes it from
        // 1 to 5 and the second from 5 to 9. Comparing the increase keeps the check the same for
        // both.
        const double reservaAntes = valor("select PEDCLIE from MERLOJ where LOJA = '001'").toDouble();
        const int pedido = pedidos.Grava(ModoPedido::Inclusao, 0, p.cabecalho, nullptr, itens, "001", "ANA");
        t().commitRetaining();
        EXPECT_EQ(valor(QStringLiteral("select NORCAMENTO from CABPEDVENDAS where NPEDIDO = %1").arg(pedido)),
                  QString::number(n));
        EXPECT_EQ(valor(QStringLiteral("select STATUS from CABORCVENDAS where NORCAMENTO = %1").arg(n)), "ATENDIDO");
        EXPECT_EQ(valor(QStringLiteral("select cast(QTPEDIDA as integer) || '/' || cast(QTATEND as integer) || ':' || SITUACAO from MERCPEDVENDAS "
                                       "where NPEDIDO = %1").arg(pedido)),
                  "4/0:P");
        EXPECT_DOUBLE_EQ(valor("select PEDCLIE from MERLOJ where LOJA = '001'").toDouble(), reservaAntes + 4);
    }
}

// The two failures are told apart by their messages: number 999 was not stored, while the other
// quote has a header and no lines. In the second case the list of items must be empty too, so that
// a caller has nothing to save.
TEST_F(PedidoDoOrcamentoTest, AMissingQuoteOrOneWithoutLinesIsToldAndLoadsNothing)
{
    const int vazio = orcamento("001", "PENDENTE", false);
    EXPECT_EQ(CarregaPedidoDoOrcamento(t(), 999, "001").mensagem, "O código do orçamento não foi encontrado.");
    const PedidoDoOrcamento p = CarregaPedidoDoOrcamento(t(), vazio, "001");
    EXPECT_EQ(p.mensagem, "O orçamento escolhido não tem produtos associados.");
    EXPECT_TRUE(p.itens.isEmpty());
}

} // namespace
