// The sales-order writes on a real database: numbering, the reservation PEDCLIE moved by every
// write, the situations, the cancellation with its audit row, the discard and the deletion, and a
// failure in the middle of a save leaving the database as it was.
#include "core/ErroAplicacao.h"
#include "db/DbError.h"
#include "db/Field.h"
#include "db/Query.h"
#include "orders/RegrasOrcamentos.h"
#include "orders/RegrasPedidos.h"
#include "stock/LancamentoEstoque.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

// Checks the sales-order writes by following one figure, the reservation PEDCLIE in MERLOJ, next
// to the stored rows. Most tests create an order with inclui(), which saves and commits it, then
// alter, cancel, discard or delete it through TPedidosVenda and compare reservation, items,
// header, quote status and audit row with worked values. The CX reservation of store 001 starts at
// 2, so expected figures are 2 plus what the order holds. The last two tests use a second
// connection as another workstation, once to hold a lock and once to change or delete an order
// behind the editor's back.
class RegrasPedidosTest : public ::testing::Test {
protected:
    RegrasPedidosTest()
    {
        // The starting 2 on CX tells a reservation that is moved from one that is overwritten. The
        // store 002 row is there to show that other stores stay untouched, and the long customer
        // name to show where the audit text cuts it.
        tdb.exec("insert into CLIENTES (CDCLIE, NOME) values (3, 'DISTRIBUIDORA DE PARAFUSOS E FERRAGENS DO VALE');"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, PEDCLIE) values ('P1', 'CX', '001', 'A', 50, 2);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, PEDCLIE) values ('P1', 'UN', '001', 'A', 50, 0);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, PEDCLIE) values ('P1', 'CX', '002', 'A', 50, 0);"
                 "insert into CABORCVENDAS (NORCAMENTO, CDLOJA, STATUS) values (12, '001', 'PENDENTE')");
    }

    Transaction& t() { return tdb.db().defaultTransaction(); }

    QString valor(const QString& sql)
    {
        Query q(tdb.db());
        q.setSql(sql);
        q.open();
        return q.eof() ? QStringLiteral("<nenhum>") : q.field(0).asString();
    }
    // A packaging without a stock row would also read as 0 here, because "<nenhum>" converts to 0;
    // the test of such a packaging therefore counts the rows instead.
    double reserva(const QString& cor, const QString& loja = "001")
    {
        return valor("select PEDCLIE from MERLOJ where CDMRC = 'P1' and COR = '" + cor + "' and LOJA = '" + loja + "'")
            .toDouble();
    }
    // "CX:10/0:P" per stored item, by packaging.
    QStringList itens(int pedido)
    {
        Query q(tdb.db());
        q.setSql("select COR, QTPEDIDA, QTATEND, SITUACAO from MERCPEDVENDAS where NPEDIDO = :N order by COR");
        q.setParam("N", pedido);
        QStringList out;
        for (q.open(); !q.eof(); q.next())
            out << QStringLiteral("%1:%2/%3:%4").arg(q.field(0).asString(), q.field(1).asString(), q.field(2).asString(),
                                                     q.field(3).asString());
        return out;
    }

    // The situation is derived from the two quantities by the same rule that the first test
    // checks, so an item built here is consistent: 5 of 5 gives A, 0 of 10 gives P.
    static ItemPedido item(const QString& cor, double pedida, double atendida = 0)
    {
        ItemPedido i;
        i.produto = "P1";
        i.cor = cor;
        i.qtPedida = pedida;
        i.qtAtendida = atendida;
        i.situacao = SituacaoItemPedido(pedida, atendida);
        i.prUnit = 12.5;
        i.unidade = "UND";
        return i;
    }
    // The header as the editor's table gives it: a new order not assembled, without series.
    static ValoresCadastro cabecalho(QVariant orcamento = QVariant())
    {
        return {{"CDCLIE", 3}, {"DTPEDIDO", QDate(2026, 12, 10)}, {"OBSS2", "Entregar pela manhã"}, {"PRAZO1", "30"},
                {"PRAZO2", "60"}, {"NUMEROSERIE", "N"}, {"MONTAPRODUTO", "N"}, {"FABRICACAO", "N"}, {"CIFFOB", "N"},
                {"SITUACAO", "P"}, {"NORCAMENTO", orcamento}};
    }
    // Works on its own copy of the list: replaces the value of a column already there, otherwise
    // appends the pair. The caller's header is not changed.
    static ValoresCadastro com(ValoresCadastro c, const QString& coluna, const QVariant& valor)
    {
        for (auto& [nome, v] : c)
            if (nome == coluna) {
                v = valor;
                return c;
            }
        c.append({coluna, valor});
        return c;
    }
    // Creates an order in store 001 as ANA and returns its number. The commit matters to the tests
    // with a second connection, which could not see the order before it, and it keeps the order
    // apart from whatever a later failing call undoes.
    int inclui(const QList<ItemPedido>& itens, QVariant orcamento = QVariant())
    {
        TPedidosVenda p(t());
        const int n = p.Grava(ModoPedido::Inclusao, 0, cabecalho(orcamento), nullptr, itens, "001", "ANA");
        EXPECT_EQ(p.PegaPedidoGerado(), n);
        t().commitRetaining();
        return n;
    }

    TestDatabase tdb;
};

// A plain TEST without the fixture, because these rules are pure functions and need no database.
TEST(SituacoesPedidoTest, LettersNamesAndTheItemAndAssemblyRules)
{
    const struct { const char* letra; const char* nome; } situacoes[] = {
        {"P", "Pendente"}, {"A", "Atendido"}, {"C", "Cancelados"}};
    for (const auto& s : situacoes) {
        EXPECT_EQ(NomeSituacaoPedido(s.letra), s.nome);
        EXPECT_EQ(LetraSituacaoPedido(s.nome), s.letra);
    }
    // An unknown letter gives an empty name, not an error.
    EXPECT_EQ(NomeSituacaoPedido("X"), "");
    EXPECT_EQ(SituacaoItemPedido(5, 5), "A");
    EXPECT_EQ(SituacaoItemPedido(5, 6), "P");   // served beyond the order stays pending
    EXPECT_EQ(SituacaoItemPedido(5, 0), "P");
    // The assembled flag counts only when the order is to be assembled: without assembly both
    // combinations give N and N. With it, FABRICACAO is F once assembled and a single blank, not
    // an empty text, until then.
    const struct { bool monta, montado; const char* montaProduto; const char* fabricacao; } montagens[] = {
        {false, false, "N", "N"}, {false, true, "N", "N"}, {true, true, "S", "F"}, {true, false, "S", " "}};
    for (const auto& m : montagens) {
        EXPECT_EQ(MontaProdutoPedido(m.monta), m.montaProduto);
        EXPECT_EQ(FabricacaoPedido(m.monta, m.montado), m.fabricacao);
    }
}

TEST_F(RegrasPedidosTest, ANewOrderTakesItsNumberReservesEachPackagingAndServesItsQuote)
{
    const int primeiro = inclui({item("CX", 10), item("UN", 4)}, 12);
    EXPECT_EQ(primeiro, valor("select gen_id(GEN_PEDVENDAS, 0) from RDB$DATABASE").toInt());
    // Read the expected text as 001, P, quote 12, customer 3, ANA, 60, "-" for the missing third
    // term, and three times N; the "123" in it is two columns.
    EXPECT_EQ(valor(QStringLiteral("select CDLOJA || SITUACAO || NORCAMENTO || CDCLIE || USUARIOCADI || PRAZO2 "
                                   "|| coalesce(PRAZO3, '-') || NUMEROSERIE || MONTAPRODUTO || FABRICACAO "
                                   "from CABPEDVENDAS where NPEDIDO = %1").arg(primeiro)),
              "001P123ANA60-NNN");
    EXPECT_EQ(valor(QStringLiteral("select OBSS2 from CABPEDVENDAS where NPEDIDO = %1").arg(primeiro)),
              "Entregar pela manhã");
    EXPECT_EQ(itens(primeiro), (QStringList{"CX:10/0:P", "UN:4/0:P"}));
    // The item also carries the quote number, and DTULTATEND gets the current date although
    // nothing was served yet.
    EXPECT_EQ(valor(QStringLiteral("select NORCAMENTO || UNIDADE || DTULTATEND from MERCPEDVENDAS where NPEDIDO = %1 "
                                   "and COR = 'CX'").arg(primeiro)),
              "12UND" + QDate::currentDate().toString("yyyy-MM-dd"));
    // 2 + 10 = 12 for CX and 0 + 4 for UN. The same product and packaging in store 002 does not
    // move.
    EXPECT_DOUBLE_EQ(reserva("CX"), 12);
    EXPECT_DOUBLE_EQ(reserva("UN"), 4);
    EXPECT_DOUBLE_EQ(reserva("CX", "002"), 0);
    // Saving an order made from a quote also closes that quote.
    EXPECT_EQ(valor("select STATUS from CABORCVENDAS where NORCAMENTO = 12"), "ATENDIDO");

    // The next order gets the next number; a served quantity typed on include is kept, and
    // reserves nothing less (the fix-up settles it).
    // A packaging without a stock row in the store is stored and reserves nowhere.
    const int segundo = inclui({item("CX", 5, 5), item("UN", 0), item("AZ", 3)});
    EXPECT_EQ(segundo, primeiro + 1);
    EXPECT_EQ(itens(segundo), (QStringList{"AZ:3/0:P", "CX:5/5:A"}));   // nothing ordered: no item
    // 12 + 5 = 17: the whole ordered quantity is reserved even though all 5 were served.
    EXPECT_DOUBLE_EQ(reserva("CX"), 17);
    // The save must not create a stock row for the packaging it did not find.
    EXPECT_EQ(valor("select count(*) from MERLOJ where COR = 'AZ'"), "0");
}

TEST_F(RegrasPedidosTest, AnAlteredOrderMovesTheReservationByTheChangeOfEachOrderedQuantity)
{
    const int n = inclui({item("CX", 10), item("UN", 4)});
    struct Caso {
        const char* nome;
        QList<ItemPedido> itens;
        QStringList guardados;
        double cx, un;
    };
    // The cases run one after another on the same order, so each starts from what the one before
    // stored, and their sequence matters. Going from 10 to 7 moves CX by -3, from 12 to 9. Serving
    // 7 of 7 by hand moves nothing, because only the ordered quantity counts. In the last case UN
    // is missing from the list and keeps its stored 6, with its reservation.
    const Caso casos[] = {
        {"10 para 7", {item("CX", 7), item("UN", 4)}, {"CX:7/0:P", "UN:4/0:P"}, 7, 4},
        {"sem mudança", {item("CX", 7), item("UN", 4)}, {"CX:7/0:P", "UN:4/0:P"}, 7, 4},
        {"atendido à mão", {item("CX", 7, 7), item("UN", 6, 2)}, {"CX:7/7:A", "UN:6/2:P"}, 7, 6},
        {"item fora da tabela fica", {item("CX", 8, 7)}, {"CX:8/7:P", "UN:6/2:P"}, 8, 6},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The customer is cleared, and store 002 and user BETO differ from the creation, so the
        // check after the loop can tell which of these an alteration may change.
        TPedidosVenda(t()).Grava(ModoPedido::Alteracao, n, com(cabecalho(), "CDCLIE", QVariant()), nullptr, c.itens, "002",
                                 "BETO");
        EXPECT_EQ(itens(n), c.guardados);
        // cx and un hold the order's own share; CX adds the 2 it started with.
        EXPECT_DOUBLE_EQ(reserva("CX"), 2 + c.cx);
        EXPECT_DOUBLE_EQ(reserva("UN"), c.un);
    }
    // The store, the creation stamp and the quote stay; the change stamp is the user's.
    EXPECT_EQ(valor(QStringLiteral("select CDLOJA || USUARIOCADI || USUARIOALTI || coalesce(CDCLIE, '-') from "
                                   "CABPEDVENDAS where NPEDIDO = %1").arg(n)),
              "001ANABETO-");
    EXPECT_DOUBLE_EQ(reserva("CX", "002"), 0);

    // Closed by hand as served: the reservations stay until the fix-up, which counts pending
    // orders only.
    TPedidosVenda(t()).Grava(ModoPedido::Alteracao, n, com(cabecalho(), "SITUACAO", kPedidoAtendido), nullptr,
                             {item("CX", 8, 7)}, "001", "ANA");
    EXPECT_EQ(valor(QStringLiteral("select SITUACAO from CABPEDVENDAS where NPEDIDO = %1").arg(n)), "A");
    EXPECT_DOUBLE_EQ(reserva("CX"), 10);
    // The recount replaces the stored figures. This order is no longer pending and no other
    // exists, so CX drops to 0, including the starting 2 that no order accounts for.
    TLancamentoEstoque(t()).ConsolidaReservasTodas();
    EXPECT_DOUBLE_EQ(reserva("CX"), 0);
    EXPECT_DOUBLE_EQ(reserva("UN"), 0);

    // Grava refuses to set the cancelled situation. Cancelling goes through Cancela, which gives
    // back the reservation and writes the audit row.
    EXPECT_THROW(TPedidosVenda(t()).Grava(ModoPedido::Alteracao, n, com(cabecalho(), "SITUACAO", kPedidoCancelado), nullptr,
                                          {}, "001", "ANA"),
                 std::invalid_argument);
}

TEST_F(RegrasPedidosTest, DeletingASavedItemGivesBackItsStoredOrderedQuantity)
{
    const int n = inclui({item("CX", 10), item("UN", 4)});
    // Changed on screen to 3 but not saved: the stored 10 goes back.
    EXPECT_TRUE(TPedidosVenda(t()).ExcluiItem(n, "P1", "CX"));
    EXPECT_EQ(itens(n), QStringList{"UN:4/0:P"});
    EXPECT_DOUBLE_EQ(reserva("CX"), 2);
    // A second deletion finds no item, returns false and must not give the 10 back again.
    EXPECT_FALSE(TPedidosVenda(t()).ExcluiItem(n, "P1", "CX"));
    EXPECT_DOUBLE_EQ(reserva("CX"), 2);
}

TEST_F(RegrasPedidosTest, CancellingGivesBackTheUnservedQuantityOnceAndAuditsIt)
{
    const int n = inclui({item("CX", 10, 4), item("UN", 4)});
    // Served quantities do not lower the reservation on include: 2 + 10, not 2 + 6.
    EXPECT_DOUBLE_EQ(reserva("CX"), 12);
    EXPECT_TRUE(TPedidosVenda(t()).Cancela(n, "ANA"));
    // 12 - 6 = 6. The 4 served units stay in the reservation.
    EXPECT_DOUBLE_EQ(reserva("CX"), 6);   // 10 ordered, 4 served: 6 back
    EXPECT_DOUBLE_EQ(reserva("UN"), 0);
    EXPECT_EQ(itens(n), (QStringList{"CX:10/4:C", "UN:4/0:C"}));
    // "CANA" is situation C followed by user ANA.
    EXPECT_EQ(valor(QStringLiteral("select SITUACAO || USUARIOALTI from CABPEDVENDAS where NPEDIDO = %1").arg(n)), "CANA");
    // There is no where clause, so this reads the first audit row and relies on the cancellation
    // being the first write to that table. The customer name is cut at 30 characters, and the
    // final dot belongs to the sentence.
    EXPECT_EQ(valor("select TELA || '|' || OBS || '|' || USUARIO from USUARIOFEZ"),
              QStringLiteral("Tela Pedidos de Venda|Cancelou o pedido nº %1, do cliente DISTRIBUIDORA DE PARAFUSOS E F.|ANA")
                  .arg(n));

    // Cancelled is final: a second cancellation and a deletion give nothing back again.
    EXPECT_FALSE(TPedidosVenda(t()).Cancela(n, "ANA"));
    EXPECT_DOUBLE_EQ(reserva("CX"), 6);
    // A try block instead of EXPECT_THROW, because the message has to be checked too; ADD_FAILURE
    // catches the case where nothing is thrown.
    try {
        TPedidosVenda(t()).Exclui(n, "ANA", false);
        ADD_FAILURE() << "an order with something served deleted";
    } catch (const ErroDeEntrada& e) {
        EXPECT_EQ(e.mensagem(), kPedidoComAtendidos);
    }
    EXPECT_EQ(itens(n), (QStringList{"CX:10/4:C", "UN:4/0:C"}));
    // UN goes 0, 3 on include, 0 on cancel, and must stay 0 on deletion. Giving back the 3 a
    // second time would leave it at -3.
    const int outro = inclui({item("UN", 3)});
    TPedidosVenda(t()).Cancela(outro, "ANA");
    EXPECT_TRUE(TPedidosVenda(t()).Exclui(outro, "ANA", false));
    EXPECT_DOUBLE_EQ(reserva("UN"), 0);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from MERCPEDVENDAS where NPEDIDO = %1").arg(outro)), "0");
}

TEST_F(RegrasPedidosTest, DeletingAnUnservedOrderGivesBackEveryItemAndMaySetItsQuotePending)
{
    const int n = inclui({item("CX", 10), item("UN", 4)}, 12);
    // The last argument asks for the quote to be set back to PENDENTE; inclui() had left it
    // ATENDIDO.
    EXPECT_TRUE(TPedidosVenda(t()).Exclui(n, "ANA", true));
    EXPECT_DOUBLE_EQ(reserva("CX"), 2);
    EXPECT_DOUBLE_EQ(reserva("UN"), 0);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from CABPEDVENDAS where NPEDIDO = %1").arg(n)), "0");
    EXPECT_TRUE(itens(n).isEmpty());
    EXPECT_EQ(valor("select STATUS from CABORCVENDAS where NORCAMENTO = 12"), "PENDENTE");
    EXPECT_EQ(valor("select OBS from USUARIOFEZ"),
              QStringLiteral("Excluiu o pedido nº %1, do cliente DISTRIBUIDORA DE PARAFUSOS E F.").arg(n));
    // The order is gone, so a repeated deletion reports false.
    EXPECT_FALSE(TPedidosVenda(t()).Exclui(n, "ANA", true));
}

TEST_F(RegrasPedidosTest, DiscardingAnOrderLeftWithoutItemsTakesItsStoredItemsAndTheirReservation)
{
    const int n = inclui({item("CX", 10)});
    // The only item's quantity was cleared on screen: the table is empty, the item still stored.
    TPedidosVenda(t()).DescartaSemItens(n);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from CABPEDVENDAS where NPEDIDO = %1").arg(n)), "0");
    EXPECT_TRUE(itens(n).isEmpty());
    EXPECT_DOUBLE_EQ(reserva("CX"), 2);
}

TEST_F(RegrasPedidosTest, AFailureInTheMiddleOfASaveLeavesTheDatabaseAsBefore)
{
    // Include: the second item cannot be stored (a code longer than the column) after the header,
    // the first item and its reservation were written.
    ItemPedido invalido = item("UN", 4);
    invalido.produto = "P1-CODIGO-LONGO-DEMAIS";
    // The valid item comes first on purpose, so the failure strikes when there is already
    // something to undo.
    EXPECT_THROW(TPedidosVenda(t()).Grava(ModoPedido::Inclusao, 0, cabecalho(12), nullptr, {item("CX", 10), invalido},
                                          "001", "ANA"),
                 DbError);
    // The commit would make any leftover of the failed save permanent; the checks below then prove
    // that Grava itself took back the header, the item, the reservation and the quote's status.
    t().commitRetaining();
    EXPECT_EQ(valor("select count(*) from CABPEDVENDAS"), "0");
    EXPECT_EQ(valor("select count(*) from MERCPEDVENDAS"), "0");
    EXPECT_DOUBLE_EQ(reserva("CX"), 2);
    EXPECT_EQ(valor("select STATUS from CABORCVENDAS where NORCAMENTO = 12"), "PENDENTE");

    // Alter: the quote's status update fails (another workstation holds the quote) after the
    // header and the items were rewritten: the order stays as it was stored.
    const int n = inclui({item("CX", 10)}, 12);
    // inclui() closed the quote, so it is reopened here to give the alteration a status to change.
    // The header passed below has no quote number; the save reaches quote 12 through the number
    // stored with the order.
    tdb.exec("update CABORCVENDAS set STATUS = 'PENDENTE' where NORCAMENTO = 12");
    auto outra = tdb.connectAgain();
    Query trava(*outra);
    trava.setSql("update CABORCVENDAS set RESULTADO = 'em análise' where NORCAMENTO = 12");
    // The update stays uncommitted and so holds the quote's row. This same thread releases it
    // later, which means the save has to fail on the conflict; waiting without limit would hang
    // the test.
    trava.execSql();
    EXPECT_THROW(TPedidosVenda(t()).Grava(ModoPedido::Alteracao, n, com(cabecalho(), "CONTATO", "JOANA"), nullptr,
                                          {item("CX", 3), item("UN", 4)}, "001", "ANA"),
                 DbError);
    // Ends the lock and drops the other connection's change before the result is examined.
    outra->defaultTransaction().rollback();
    t().commitRetaining();
    EXPECT_EQ(valor(QStringLiteral("select coalesce(CONTATO, '-') from CABPEDVENDAS where NPEDIDO = %1").arg(n)), "-");
    EXPECT_EQ(itens(n), QStringList{"CX:10/0:P"});
    // Still 2 + 10. A save undone halfway would show 5 for CX or 4 for UN.
    EXPECT_DOUBLE_EQ(reserva("CX"), 12);
    EXPECT_DOUBLE_EQ(reserva("UN"), 0);

    // A cancellation whose audit row cannot be written moves no reservation either.
    tdb.exec("alter table USUARIOFEZ add CONSTRAINT CK_USUARIOFEZ_TESTE check (USUARIO <> 'RECUSADO')");
    EXPECT_THROW(TPedidosVenda(t()).Cancela(n, "RECUSADO"), DbError);
    EXPECT_DOUBLE_EQ(reserva("CX"), 12);
    EXPECT_EQ(itens(n), QStringList{"CX:10/0:P"});
}

// Both saves of the editor over a header changed or deleted at another workstation since it was
// read: refused with the registers' message, under the row's lock, and nothing of the order moves.
TEST_F(RegrasPedidosTest, AStaleHeaderIsRefused)
{
    // outraEstacao is the SQL the other workstation runs, with %1 for the order number and "; "
    // between statements. cancela chooses whether the stale header is then used by Cancela or by
    // Grava.
    const struct {
        const char* nome;
        const char* outraEstacao;
        QString mensagem;
        bool cancela;
    } casos[] = {
        {"alterado e gravado", "update CABPEDVENDAS set CONTATO = 'PEDRO' where NPEDIDO = %1", RegistroLido::MensagemAlterado(), false},
        {"alterado e cancelado", "update CABPEDVENDAS set SITUACAO = 'A' where NPEDIDO = %1", RegistroLido::MensagemAlterado(), true},
        {"excluído e gravado", "delete from MERCPEDVENDAS where NPEDIDO = %1; delete from CABPEDVENDAS where NPEDIDO = %1",
         RegistroLido::MensagemExcluido(), false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const int n = inclui({item("CX", 10)});
        // Orders of earlier cases stay reserved, so the figure grows from case to case (12, 22,
        // 32) and is compared with its own starting value instead of a constant.
        const double antes = reserva("CX");
        RegistroLido lido;
        {
            Query q(tdb.db());
            q.setSql(QStringLiteral("select * from CABPEDVENDAS where NPEDIDO = %1").arg(n));
            q.open();
            lido.Guarda("CABPEDVENDAS", {{"NPEDIDO", n}}, q);
        }
        {
            auto outra = tdb.connectAgain();
            Query q(*outra);
            // One arg(n) fills both %1 of the delete case, since arg replaces each occurrence of
            // the marker. The text is then split because the statements are executed one at a
            // time.
            for (const QString& sql : QString::fromLatin1(c.outraEstacao).arg(n).split("; ")) {
                q.setSql(sql);
                q.execSql();
            }
            // Without the commit the change would be a held lock, not a header that differs from
            // the one read.
            outra->defaultTransaction().commit();
        }
        // Taken after the other workstation's change: this is the state that the refused save must
        // leave, "<nenhum>" when the order was deleted.
        const QString depois = valor(QStringLiteral("select SITUACAO || coalesce(CONTATO, '-') from CABPEDVENDAS where NPEDIDO = %1").arg(n));
        try {
            TPedidosVenda p(t());
            if (c.cancela)
                p.Cancela(n, "BETO", &lido);
            else
                p.Grava(ModoPedido::Alteracao, n, com(cabecalho(), "CONTATO", "JOANA"), &lido, {item("CX", 3)}, "001", "BETO");
            ADD_FAILURE() << "a stale header written over";
        } catch (const ErroDeEntrada& e) {
            EXPECT_EQ(e.mensagem(), c.mensagem);
        }
        t().commitRetaining();
        EXPECT_EQ(valor(QStringLiteral("select SITUACAO || coalesce(CONTATO, '-') from CABPEDVENDAS where NPEDIDO = %1").arg(n)),
                  depois);
        // Where the order still exists the item keeps 10, not the 3 of the refused save.
        EXPECT_EQ(itens(n), QString::fromLatin1(c.outraEstacao).startsWith("delete") ? QStringList{} : QStringList{"CX:10/0:P"});
        // The direct deletes do not touch MERLOJ, so the reservation stays the same in the delete
        // case too.
        EXPECT_DOUBLE_EQ(reserva("CX"), antes);
        // "-" shows that BETO's change stamp was not written. For the deleted order coalesce has
        // no row to work on, so valor() answers "<nenhum>".
        EXPECT_EQ(valor(QStringLiteral("select coalesce(USUARIOALTI, '-') from CABPEDVENDAS where NPEDIDO = %1").arg(n)),
                  QString::fromLatin1(c.outraEstacao).startsWith("delete") ? "<nenhum>" : "-");
    }

    // The header as read, unchanged since: the save goes through.
    const int n = inclui({item("CX", 10)});
    RegistroLido lido;
    Query q(tdb.db());
    q.setSql(QStringLiteral("select * from CABPEDVENDAS where NPEDIDO = %1").arg(n));
    q.open();
    lido.Guarda("CABPEDVENDAS", {{"NPEDIDO", n}}, q);
    // Closed by hand because, unlike in the loop, q lives until the end of the test and would
    // still be open during the save.
    q.close();
    TPedidosVenda(t()).Grava(ModoPedido::Alteracao, n, com(cabecalho(), "CONTATO", "JOANA"), &lido, {item("CX", 3)}, "001", "BETO");
    t().commitRetaining();
    EXPECT_EQ(valor(QStringLiteral("select CONTATO || USUARIOALTI from CABPEDVENDAS where NPEDIDO = %1").arg(n)), "JOANABETO");
}

} // namespace
