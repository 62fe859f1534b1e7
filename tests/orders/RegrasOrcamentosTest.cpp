// The quote writes on a real database: the save of header and lines as one step, the numbering,
// the rewrite of the lines, the checks of the save, the loading and copying of a saved quote and
// its deletion.
#include "db/DbError.h"
#include "db/Field.h"
#include "db/Query.h"
#include "orders/RegrasOrcamentos.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

// Runs the quote rules against a seeded Firebird database and reads the outcome back with plain
// SQL, so a save is not judged by the class that made it. The fixture builds headers and lines in
// memory; TOrcamentosVenda stores, loads and deletes them, while ChecaOrcamento and TotalOrcamento
// are called on the in-memory values alone. Tests and saves share the database's default
// transaction. The failure test commits even after a refused save, so that anything left half done
// would show in the counts.
class RegrasOrcamentosTest : public ::testing::Test {
protected:
    RegrasOrcamentosTest()
    {
        // P1 has base price 20 and P2 has 0, which gives the loading test one line with a real
        // percentage and one without a base. Neither product has a row in store 002, a gap that
        // test also uses. R1 is the representative that cabecalho() names.
        tdb.exec("insert into COMIS (CDCOM, NOMECOMIS, CDLOJA) values ('R1', 'ROBERTO', '001');"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, PRBASE) values ('P1', 'CX', '001', 'A', 20);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, PRBASE) values ('P2', 'UN', '001', 'A', 0)");
    }
    Transaction& t() { return tdb.db().defaultTransaction(); }
    // Returns the first column of the first row as text, so a test can check several columns at
    // once by joining them in SQL. One null makes the whole join null, hence the coalesce around
    // columns expected to be null. "<nenhum>" stands for no row at all.
    QString valor(const QString& sql)
    {
        Query q(tdb.db());
        q.setSql(sql);
        q.open();
        return q.eof() ? QStringLiteral("<nenhum>") : q.field(0).asString();
    }
    // "item/seq:product qty x price" per stored line.
    QStringList linhas(int orcamento)
    {
        Query q(tdb.db());
        // The order by is needed for comparing with a fixed list; without it the database may
        // return the rows in another order.
        q.setSql("select ITEM, SEQCADASTRO, CDMRC, QTORCAMENTO, PRUNIT from MERCORC where NORCAMENTO = :N "
                 "order by SEQCADASTRO");
        q.setParam("N", orcamento);
        QStringList out;
        for (q.open(); !q.eof(); q.next())
            out << QStringLiteral("%1/%2:%3 %4 x %5")
                       .arg(q.field(0).asString(), q.field(1).asString(), q.field(2).asString(), q.field(3).asString(),
                            q.field(4).asString());
        return out;
    }
    // Item number and position start out equal; a test that needs them to differ sets seqCadastro
    // afterwards. The packaging follows the product so that the line finds its seeded MERLOJ row:
    // CX for P1, UN for P2.
    static LinhaOrcamento linha(int item, const QString& produto, double qtde, double preco, double desconto = 0)
    {
        LinhaOrcamento l;
        l.item = l.seqCadastro = item;
        l.produto = produto;
        l.embalagem = produto == "P1" ? "CX" : "UN";
        l.descricao = "Produto " + produto;
        l.quantidade = qtde;
        l.prUnit = preco;
        l.desconto = desconto;
        return l;
    }
    // The empty term sits between two filled ones, so a save that moved later terms up into the
    // gap would be caught.
    static CabecalhoOrcamento cabecalho()
    {
        CabecalhoOrcamento c;
        c.data = QDate::currentDate();
        c.nomeCliente = "Maria da Silva";
        c.telefone = "(11) 5555-1234";
        c.representante = "R1";
        c.frete = 10;
        c.desconto = 5;
        c.prazos = QStringList{"30", "", "90"};
        c.observacoes = "Validade sujeita ao estoque";
        return c;
    }
    // GoogleTest builds a new fixture object for each test, and with it a new TestDatabase. The
    // counts over whole tables rely on finding no rows of other tests.
    TestDatabase tdb;
};

TEST_F(RegrasOrcamentosTest, ANewQuoteIsNumberedAndStoredWithItsLinesInOneStep)
{
    const QList<LinhaOrcamento> tres{linha(1, "P1", 2, 50), linha(2, "P2", 1, 30, 5), linha(3, "P1", 1, 25)};
    CabecalhoOrcamento c = cabecalho();
    // The line discount comes off the unit price: 2 x 50 + 1 x (30 - 5) + 1 x 25 = 150. Adding
    // freight 10 and taking off the header discount 5 gives 155.
    c.totalGeral = TotalOrcamento(tres, c.frete, c.desconto);
    TOrcamentosVenda o(t());
    const int n = o.Grava(0, c, tres, "001", "ANA");
    t().commitRetaining();
    // A step of 0 reads the generator without advancing it, so it must still hold the number Grava
    // took.
    EXPECT_EQ(n, valor("select gen_id(GEN_ORCAMENTO, 0) from RDB$DATABASE").toInt());
    EXPECT_EQ(o.PegaOrcamentoGerado(), n);
    // The expected text splits into 001, PENDENTE, ANA, ANA, the phone reduced to its digits,
    // 155.00, 30, "-", 90 and "-". The empty second term and the unset follow-up date are stored
    // as null, and the third term keeps its own column.
    EXPECT_EQ(valor(QStringLiteral("select CDLOJA || STATUS || USUARIOCADI || USUARIOALTI || TELEFONE || TOTALG || "
                                   "PRAZO1 || coalesce(PRAZO2, '-') || PRAZO3 || coalesce(DTACOMPANHAMENTO, '-') "
                                   "from CABORCVENDAS where NORCAMENTO = %1").arg(n)),
              "001PENDENTEANAANA1155551234155.0030-90-");
    EXPECT_EQ(valor(QStringLiteral("select OBS1 from CABORCVENDAS where NORCAMENTO = %1").arg(n)),
              "Validade sujeita ao estoque");
    // PRUNIT keeps the price before discount: the second line shows 30.00, not 25.00.
    EXPECT_EQ(linhas(n), (QStringList{"1/1:P1 2 x 50.00", "2/2:P2 1 x 30.00", "3/3:P1 1 x 25.00"}));
    EXPECT_EQ(o.Grava(0, c, tres, "001", "ANA"), n + 1);
}

TEST_F(RegrasOrcamentosTest, SavingAgainRewritesTheLinesByTheirItemNumbersAndKeepsTheCreation)
{
    const int n = TOrcamentosVenda(t()).Grava(0, cabecalho(), {linha(1, "P1", 2, 50), linha(2, "P2", 1, 30),
                                                              linha(3, "P1", 1, 25)}, "001", "ANA");
    CabecalhoOrcamento c = cabecalho();
    c.status = "ATENDIDO";
    c.dataAcompanhamento = QDate(2026, 12, 20);
    LinhaOrcamento setima = linha(7, "P2", 4, 30);
    // Third on the list but numbered 7, so item number and position differ here as well.
    setima.seqCadastro = 3;
    // The second line removed: the third keeps its item number 3, only its position is 2.
    LinhaOrcamento terceira = linha(3, "P1", 1, 25);
    terceira.seqCadastro = 2;
    // Store 002 and user BETO are passed on purpose: the store and the creation user must stay as
    // first saved, and only the change user may follow.
    TOrcamentosVenda(t()).Grava(n, c, {linha(1, "P1", 2, 50), terceira, setima}, "002", "BETO");
    // SEQCADASTRO comes back as the item number (3 and 7), not as the positions 2 and 3 that the
    // lines carried.
    EXPECT_EQ(linhas(n), (QStringList{"1/1:P1 2 x 50.00", "3/3:P1 1 x 25.00", "7/7:P2 4 x 30.00"}));
    EXPECT_EQ(valor(QStringLiteral("select CDLOJA || STATUS || USUARIOCADI || USUARIOALTI || DTACOMPANHAMENTO "
                                   "from CABORCVENDAS where NORCAMENTO = %1").arg(n)),
              "001ATENDIDOANABETO2026-12-20");
}

TEST_F(RegrasOrcamentosTest, AFailedRewriteOfTheLinesLeavesTheQuoteAsItWas)
{
    LinhaOrcamento invalida = linha(2, "P2", 1, 30);
    invalida.descricao = QString(71, QLatin1Char('X'));   // longer than the column
    // A new quote: neither the header nor its number is left without lines.
    EXPECT_THROW(TOrcamentosVenda(t()).Grava(0, cabecalho(), {linha(1, "P1", 2, 50), invalida}, "001", "ANA"), DbError);
    // Committing makes permanent whatever the failed save left in the transaction, so the zero
    // counts show that Grava undid its own writes and did not leave that to the caller.
    t().commitRetaining();
    EXPECT_EQ(valor("select count(*) from CABORCVENDAS"), "0");
    EXPECT_EQ(valor("select count(*) from MERCORC"), "0");

    // A stored quote keeps its header and its old lines.
    const int n = TOrcamentosVenda(t()).Grava(0, cabecalho(), {linha(1, "P1", 2, 50)}, "001", "ANA");
    t().commitRetaining();
    // Both the header and the valid first line differ from what is stored (another client,
    // quantity 9 instead of 2), so a partial rewrite of either would be visible.
    CabecalhoOrcamento mudado = cabecalho();
    mudado.nomeCliente = "Outro cliente";
    EXPECT_THROW(TOrcamentosVenda(t()).Grava(n, mudado, {linha(1, "P1", 9, 50), invalida}, "001", "BETO"), DbError);
    t().commitRetaining();
    EXPECT_EQ(valor(QStringLiteral("select CLIENTE || USUARIOALTI from CABORCVENDAS where NORCAMENTO = %1").arg(n)),
              "Maria da SilvaANA");
    EXPECT_EQ(linhas(n), QStringList{"1/1:P1 2 x 50.00"});
}

TEST_F(RegrasOrcamentosTest, TheSaveChecksInTheirOrder)
{
    // The current day is passed in as an argument, which keeps the date cases independent of the
    // day the test runs.
    const QDate hoje(2026, 12, 15);
    const QList<LinhaOrcamento> uma{linha(1, "P1", 1, 10)};
    CabecalhoOrcamento semCliente = cabecalho();
    semCliente.nomeCliente = "   ";
    CabecalhoOrcamento amanha = cabecalho();
    amanha.data = hoje.addDays(1);
    CabecalhoOrcamento hojeMesmo = cabecalho();
    hojeMesmo.data = hoje;
    // The first case breaks two rules, no lines and no client, and must report the lines, which
    // fixes their order. A name made of blanks counts as empty, a date equal to the current day is
    // accepted, and an item number may not repeat even for different products.
    const struct {
        CabecalhoOrcamento cabecalho;
        QList<LinhaOrcamento> linhas;
        const char* campo;
        QString mensagem;
    } casos[] = {
        {semCliente, {}, "linhas", "Você não cadastrou nenhum produto."},
        {semCliente, uma, "cliente", "Digite o nome do cliente."},
        {amanha, uma, "data", "A data do orçamento não pode ser maior do que a data do sistema."},
        {hojeMesmo, {linha(1, "P1", 1, 10), linha(1, "P2", 1, 10)}, "item",
         "O item nº 1 está repetido neste orçamento. Altere o número de um deles."},
        {hojeMesmo, uma, "", ""},
    };
    for (const auto& c : casos) {
        const ProblemaOrcamento p = ChecaOrcamento(c.cabecalho, c.linhas, hoje);
        EXPECT_EQ(p.campo, c.campo);
        EXPECT_EQ(p.mensagem, c.mensagem);
    }
    // 2 x 50 + 5 x (11 - 1) = 150, plus 10, minus 5.
    EXPECT_DOUBLE_EQ(TotalOrcamento({linha(1, "P1", 2, 50), linha(2, "P2", 5, 11, 1)}, 10, 5), 155);
}

TEST_F(RegrasOrcamentosTest, ASavedQuoteLoadsAndCopiesWithItsDifferencesAndIsDeletedWithItsLines)
{
    CabecalhoOrcamento c = cabecalho();
    c.ciffob = "X";   // neither CIF nor FOB
    const int n = TOrcamentosVenda(t()).Grava(0, c, {linha(1, "P1", 2, 22, 2), linha(4, "P2", 1, 30)}, "001", "ANA");
    TOrcamentosVenda o(t());
    const QList<LinhaOrcamento> carregadas = o.CarregaLinhas(n, "001");
    ASSERT_EQ(carregadas.size(), 2);
    EXPECT_EQ(carregadas[1].item, 4);
    EXPECT_EQ(carregadas[1].seqCadastro, 4);
    EXPECT_EQ(carregadas[0].embalagem, "CX");
    EXPECT_DOUBLE_EQ(carregadas[0].desconto, 2);
    // (22 - 20) / 20 is 10 percent. The line's discount of 2 is left out; with it the price would
    // equal the base and the difference would be 0.
    EXPECT_DOUBLE_EQ(carregadas[0].dif, 10);    // 22 against the base price 20
    EXPECT_DOUBLE_EQ(carregadas[1].dif, 100);   // no base price
    // With the third argument false the stored discount of 2 is not brought along.
    EXPECT_DOUBLE_EQ(o.CarregaLinhas(n, "001", false)[0].desconto, 0);
    EXPECT_DOUBLE_EQ(o.CarregaLinhas(n, "002")[0].dif, 100);   // the other store has no row

    const auto lido = o.Le(n);
    // ASSERT stops the test here when nothing was found, before lido is dereferenced below.
    ASSERT_TRUE(lido);
    EXPECT_EQ(lido->loja, "001");
    EXPECT_EQ(lido->nomeRepresentante, "ROBERTO");
    EXPECT_EQ(lido->cabecalho.nomeCliente, "Maria da Silva");
    // The unknown letter X stored above reads back as N.
    EXPECT_EQ(lido->cabecalho.ciffob, "N");
    // Only the first three terms are compared, since the list may hold more; the null in the
    // middle comes back as an empty text in its place.
    EXPECT_EQ(lido->cabecalho.prazos.mid(0, 3), (QStringList{"30", "", "90"}));
    EXPECT_FALSE(lido->cabecalho.dataAcompanhamento.isValid());
    EXPECT_FALSE(o.Le(n + 50));

    o.Exclui(n);
    EXPECT_EQ(valor("select count(*) from CABORCVENDAS"), "0");
    EXPECT_EQ(valor("select count(*) from MERCORC"), "0");
}

} // namespace
