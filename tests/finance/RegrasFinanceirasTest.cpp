// The money rules on a real database: entries and the balance they move, the one number sequence of
// titles and entries, the fee of a payment means, and a receivable through its states.
#include "finance/RegrasFinanceiras.h"

#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "tests/support/Impressao.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

// Seeds a database with three accounts and three payment means, then drives the posting,
// settlement and reversal functions and reads the tables back as text. GoogleTest builds a new
// fixture object for each test, so the seed rows are inserted afresh and no test depends on
// another's rows. The rule calls and the checking queries share one transaction, which lets a
// check see what a rule has just written before any commit. Amounts are in centavos in the code,
// so 10000 is 100,00, and come back from the tables as decimals.
class RegrasFinanceirasTest : public ::testing::Test {
protected:
    RegrasFinanceirasTest()
    {
        // The three account types differ because the direction of a sale's entry depends on them.
        // CRT and BOL carry the same fixed fee of 3.00 but opposite DEBCREDITO, so a wrong sign
        // shows up as a different amount due. DIN names no fee columns and has FINMEIO 'C', which
        // makes it post an entry where the other two open a title.
        tdb.exec("insert into CONTA (CODCONTA, DESCRCONTA, TIPO, CDLOJA) values (1, 'CAIXA LOJA', 'Caixa', '001');"
                 "insert into CONTA (CODCONTA, DESCRCONTA, TIPO, CDLOJA) values (2, 'JOSE CLIENTE', 'Cliente', '001');"
                 "insert into CONTA (CODCONTA, DESCRCONTA, TIPO, CDLOJA) values (3, 'BANCO X', 'Banco', '001');"
                 "insert into MEIOPGTO (CDMPG, DESCRMEIO, FINMEIO, CDPLAN, TAXA, DEBCREDITO, PERCVALOR) "
                 "values ('CRT', 'CARTAO', 'R', '0101020001', 3.00, 'D', 'V');"
                 "insert into MEIOPGTO (CDMPG, DESCRMEIO, FINMEIO, CDPLAN, TAXA, DEBCREDITO, PERCVALOR) "
                 "values ('BOL', 'BOLETO', 'R', '0101030001', 3.00, 'C', 'V');"
                 "insert into MEIOPGTO (CDMPG, DESCRMEIO, FINMEIO, CDPLAN) values ('DIN', 'DINHEIRO', 'C', '0101010001')");
        // The time is fixed rather than read from the clock, so the user and timestamp columns can
        // be compared exactly.
        autor = {QStringLiteral("001"), QStringLiteral("ANA"), QDateTime(QDate(2026, 12, 15), QTime(10, 30))};
    }

    // Rules and checks must go through this same transaction; a query in another one would not see
    // uncommitted rows.
    Transaction& t() { return tdb.db().defaultTransaction(); }

    // Rows of the query in this transaction, columns joined by '|', null as <null>.
    QStringList linhas(const QString& sql)
    {
        Query q(tdb.db(), t());
        q.setSql(sql);
        return LinhasDaConsulta(q);
    }

    // Inserts an open title of store 001 and returns its key. The fixed due date of 2026-12-31 and
    // account 3 matter to later checks: the period clean-up tests its upper bound on that date,
    // and the settlement of several titles posts on that account.
    qint64 titulo(Centavos valor, Centavos desconto = 0, const QString& meio = QStringLiteral("BOL"),
                  const QString& ntitulo = QString(), int nboleto = 0)
    {
        TituloReceber r;
        r.cliente = 7;
        r.valor = valor;
        r.desconto = desconto;
        r.meio = meio;
        r.conta = 3;
        r.plano = QStringLiteral("0101030001");
        r.historico = QStringLiteral("VENDA A PRAZO");
        r.ntitulo = ntitulo;
        r.nboleto = nboleto;
        r.dtitulo = QDate(2026, 12, 1);
        r.vencimento = QDate(2026, 12, 31);
        return InsereTituloReceber(t(), r, autor);
    }

    // Builds an entry that the writer accepts, without inserting it. The origin and title fields
    // keep their defaults, so a test can break one field at a time. Document 55 and the history
    // text are shared by all entries built here, and the removal by document matches on them.
    LancamentoConta lancamento(int conta, Centavos valor, const QString& dc)
    {
        LancamentoConta l;
        l.conta = conta;
        l.data = QDate(2026, 12, 10);
        l.valor = valor;
        l.dc = dc;
        l.historico = QStringLiteral("VENDA DE PRODUTO");
        l.documento = QStringLiteral("55");
        l.plano = QStringLiteral("0101010001");
        l.dre = QStringLiteral("S");
        return l;
    }

    TestDatabase tdb;
    AutorFinanceiro autor;
};

TEST_F(RegrasFinanceirasTest, AnEntryMovesItsAccountsWholeBalanceAndASaleDebitsAClientAccount)
{
    // An account without entries yields zero records and a zero balance, not an error.
    EXPECT_EQ(TextoSaldo(SaldoConta(t(), 1)), "Registros: 0  Saldo: 0,00");

    const qint64 codigo = InsereLancamento(t(), lancamento(1, 150000, "C"), autor);
    // The copy changes the store alone. Its debit still counts below, because the balance is taken
    // per account and not per store.
    AutorFinanceiro outraLoja = autor;
    outraLoja.loja = QStringLiteral("002");
    InsereLancamento(t(), lancamento(1, 3050, "D"), outraLoja);
    InsereLancamento(t(), lancamento(3, 999, "C"), autor);
    // Credits add and debits subtract: 150000 - 3050 = 146950 from two entries. The 999 posted on
    // account 3 must not appear here.
    const SaldoDeConta saldo = SaldoConta(t(), 1);
    EXPECT_EQ(saldo.registros, 2);
    EXPECT_EQ(saldo.saldo, 146950);
    EXPECT_EQ(TextoSaldo(saldo), "Registros: 2  Saldo: 1.469,50");
    // VEIO and CCDELETA are null because this entry does not come from a title; a settlement fills
    // both.
    EXPECT_EQ(linhas(QStringLiteral("select CDCC, LOJA, DATA, VALOR, DC, HISTORICO, NDOCUM, CDPLAN, DRE, VEIO, "
                                    "CCDELETA, USUARIOCAD, DATACAD from MOVCCORRENTE where CODMOV = %1").arg(codigo)),
              QStringList{"1|001|2026-12-10|1500.00|C|VENDA DE PRODUTO|55|0101010001|S|<null>|<null>|ANA|"
                          "2026-12-15 10:30:00.000"});

    // The sales side: a debit on a client's current account, a credit on any other.
    const struct {
        // Expected balances build on what was posted above: account 1 already holds 146950 and
        // gains 10000, while account 2 starts empty and goes to -10000. The balance in the row for
        // account 9 is not compared, since the loop leaves that row early.
        int conta;
        const char* tipo;
        const char* dc;
        Centavos saldo;
    } vendas[] = {{2, "Cliente", "D", -10000}, {1, "Caixa", "C", 146950 + 10000}, {9, "", "C", 10000}};
    for (const auto& v : vendas) {
        SCOPED_TRACE(v.tipo);
        // An account that does not exist gives an empty type instead of an exception.
        const QString tipo = TipoDaConta(t(), v.conta);
        EXPECT_EQ(tipo, v.tipo);
        if (v.conta == 9)
            continue;   // no such account: nothing to post on
        // The direction comes from the account type just read, so this covers TipoDaConta and
        // DcDeVenda working together.
        InsereLancamento(t(), lancamento(v.conta, 10000, DcDeVenda(tipo)), autor);
        EXPECT_EQ(SaldoConta(t(), v.conta).saldo, v.saldo);
    }

    // A sale's undo takes only its own store's entries of that document: a deposit typed by hand
    // with the same document text stays.
    LancamentoConta deposito = lancamento(3, 4200, "C");
    // Same store and same document 55 as the sale's entries; the history text is the one thing
    // that tells this deposit apart.
    deposito.historico = QStringLiteral("DEPOSITO");
    InsereLancamento(t(), deposito, autor);
    // The four removed are the credits of 1500.00 and 100.00 on account 1, the debit of 100.00 on
    // account 2 and the credit of 9.99 on account 3. The entry of 30.50 survives because it
    // belongs to store 002.
    EXPECT_EQ(RemoveLancamentosDocumento(t(), QStringLiteral("55"), QStringLiteral("001"), OrigemFinanceira::Venda,
                                         QStringLiteral("VENDA DE PRODUTO")),
              4);
    EXPECT_EQ(linhas("select CDCC, LOJA, VALOR from MOVCCORRENTE order by CODMOV"),
              (QStringList{"1|002|30.50", "3|001|42.00"}));
}

TEST_F(RegrasFinanceirasTest, AnEntryThatBreaksTheWritersRuleIsRefusedAndWritesNothing)
{
    // Each entry breaks a single rule: an account is required, the value must be above zero, and
    // the direction must be C or D. The last two show that origin and title go together, so giving
    // one without the other is refused.
    LancamentoConta semConta = lancamento(0, 100, "C");
    LancamentoConta semValor = lancamento(1, 0, "C");
    LancamentoConta negativo = lancamento(1, -100, "D");
    LancamentoConta semDirecao = lancamento(1, 100, "X");
    LancamentoConta origemSemTitulo = lancamento(1, 100, "C");
    origemSemTitulo.veio = kVeioReceber;
    LancamentoConta tituloSemOrigem = lancamento(1, 100, "C");
    tituloSemOrigem.titulo = 42;
    for (const LancamentoConta& l : {semConta, semValor, negativo, semDirecao, origemSemTitulo, tituloSemOrigem})
        EXPECT_THROW(InsereLancamento(t(), l, autor), ErroFinanceiro);
    // Nothing is rolled back between the attempts, so a row inserted before its exception would be
    // counted here.
    EXPECT_EQ(linhas("select count(*) from MOVCCORRENTE"), QStringList{"0"});
}

TEST_F(RegrasFinanceirasTest, TitlesAndEntriesShareOneSequence)
{
    // With a = 1 the run goes: entry b = 2, title c = 3, the trigger's entry 4, and d = 5. Any
    // separate counter for titles or entries would break one of the sums below.
    const qint64 a = titulo(10000);
    const qint64 b = InsereLancamento(t(), lancamento(1, 100, "C"), autor);
    const qint64 c = titulo(20000);
    // A writer that leaves the key to the table's trigger draws from the same sequence.
    tdb.db().execute(QStringLiteral("insert into MOVCCORRENTE (CDCC, VALOR, DC) values (1, 1, 'C')"));
    // Asking for the number uses it up, which is how the test sees that the trigger took c + 1.
    const qint64 d = ProximoNumeroFinanceiro(t());
    EXPECT_EQ(b, a + 1);
    EXPECT_EQ(c, b + 1);
    EXPECT_EQ(d, c + 2);
    EXPECT_EQ(linhas("select SEQUENCIA from CONTASARECEBER order by 1"),
              (QStringList{QString::number(a), QString::number(c)}));
    // The trigger's row must carry c + 1, the number between the last title and the one asked for
    // directly.
    EXPECT_EQ(linhas("select CODMOV from MOVCCORRENTE order by 1"),
              (QStringList{QString::number(b), QString::number(c + 1)}));
}

TEST_F(RegrasFinanceirasTest, TheFeeOfAMeansAndItsSignInTheAmountDue)
{
    // Filled by hand instead of read from MEIOPGTO, so rounding and missing kinds can be tried
    // without a row for each case.
    MeioPagamento m;
    m.existe = true;
    // The two small instalments sit on either side of the rounding point: 33 centavos at 1,5 %
    // give 0,495 centavo and round down to 0, while 34 give 0,51 and round up to 1.
    const struct {
        const char* percValor;
        Centavos taxa;          // hundredths of TAXA
        bool vazia;
        Centavos parcela;
        Centavos esperada;
    } taxas[] = {
        {"V", 300, false, 10000, 300},     // a fixed value whatever the instalment
        {"P", 250, false, 10000, 250},     // 2,50 % of 100,00
        {"P", 150, false, 33, 0},          // 1,5 % of 0,33 is 0,00495
        {"P", 150, false, 34, 1},          // 1,5 % of 0,34 is 0,0051
        {"", 250, false, 10000, 250},      // no kind: a percentage
        {"P", 0, true, 10000, 0},          // no fee
    };
    for (const auto& c : taxas) {
        SCOPED_TRACE(c.parcela);
        // The same object serves each row, so all three fee fields are set again every time; a
        // leftover value would leak into the next case.
        m.percValor = c.percValor;
        m.taxa = c.taxa;
        m.taxaVazia = c.vazia;
        EXPECT_EQ(m.taxaDaParcela(c.parcela), c.esperada);
    }

    // 100,00 − 10,00 + 2,00 with fees of 3,00: added unless the means deducts them.
    for (const auto& [sinal, devido] : {std::pair{"C", 9500}, {"", 9500}, {" ", 9500}, {"D", 8900}})
        EXPECT_EQ(ValorAReceber(10000, 1000, 200, 300, sinal), devido) << sinal;

    // CRT is a fixed fee, so an instalment of 50,00 still costs 3,00.
    const MeioPagamento cartao = LeMeioPagamento(t(), QStringLiteral("CRT"));
    EXPECT_TRUE(cartao.existe);
    EXPECT_TRUE(cartao.geraTitulo());
    EXPECT_EQ(cartao.taxaDaParcela(5000), 300);
    // FINMEIO decides this: 'R' opens a title, DIN's 'C' does not. Its missing fee reads as zero.
    EXPECT_FALSE(LeMeioPagamento(t(), QStringLiteral("DIN")).geraTitulo());
    EXPECT_EQ(LeMeioPagamento(t(), QStringLiteral("DIN")).taxaDaParcela(5000), 0);
    // An unknown code is reported through existe and does not throw here; the caller has to check
    // it.
    EXPECT_FALSE(LeMeioPagamento(t(), QStringLiteral("XYZ")).existe);

    // A stored title takes the sign of its means.
    for (const auto& [meio, devido] : {std::pair{"CRT", 8900}, {"BOL", 9500}, {"", 9500}}) {
        // Client, account and dates stay unset: the insert accepts a title this bare, and also one
        // with an empty means.
        TituloReceber r;
        r.valor = 10000;
        r.desconto = 1000;
        r.juros = 200;
        r.taxas = 300;
        r.meio = meio;
        // Before the fee the title is worth 10000 - 1000 + 200 = 9200. CRT deducts the 300 and
        // gives 8900; BOL adds them and gives 9500, as does a title without a means.
        EXPECT_EQ(ValorAReceberDoTitulo(t(), InsereTituloReceber(t(), r, autor)), devido) << meio;
    }
}

TEST_F(RegrasFinanceirasTest, AReceivableSettledInPartInFullAndReversed)
{
    // The difference between received and due decides where the money goes. With 9000 due, 8000
    // received leaves 1000 short, which raises the discount from 10.00 to 20.00; 9500 received is
    // 500 over, which becomes interest of 5.00. An exact payment leaves VLRECEBIDO null.
    const struct {
        Centavos recebido;
        const char* titulo;      // DESCONTO|JUROS|VLRECEBIDO|SITUACAO|DTREC|CDCUSTO after the settlement
        Centavos diferenca;
    } casos[] = {
        {8000, "20.00|0.00|80.00|R|2026-12-20|001", -1000},   // 100 − 10 due, 80 received
        {9000, "10.00|0.00|<null>|R|2026-12-20|001", 0},
        {9500, "10.00|5.00|95.00|R|2026-12-20|001", 500},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.recebido);
        // Sale number 812 is given so the entry has a document to fall back on.
        const qint64 seq = titulo(10000, 1000, QStringLiteral("BOL"), QString(), 812);
        // The settlement names account 1 although the title carries account 3; the entry must
        // follow the settlement. The last field, the document, is left empty on purpose.
        BaixaReceber baixa{QDate(2026, 12, 20), c.recebido, 1, QStringLiteral("RECEBIDO NO CAIXA"), QString()};
        const ResultadoBaixa r = LiquidaTituloReceber(t(), seq, baixa, autor);
        EXPECT_EQ(r.devido, 9000);
        EXPECT_EQ(r.diferenca, c.diferenca);
        // Title and entry draw from one sequence, so an entry written later has the higher number.
        EXPECT_GT(r.lancamento, seq);
        const QString onde = QStringLiteral(" where SEQUENCIA = %1").arg(seq);
        EXPECT_EQ(linhas("select DESCONTO, JUROS, VLRECEBIDO, SITUACAO, DTREC, CDCUSTO from CONTASARECEBER" + onde),
                  QStringList{c.titulo});
        // The entry: a credit of what was received, pointing back to the title; no document given
        // takes the sale's number.
        EXPECT_EQ(linhas(QStringLiteral("select CDCC, DATA, VALOR, DC, VEIO, DRE, CDPLAN, HISTORICO, NDOCUM, LOJA "
                                        "from MOVCCORRENTE where CCDELETA = %1").arg(seq)),
                  QStringList{QStringLiteral("1|2026-12-20|%1|C|R|N|0101030001|RECEBIDO NO CAIXA|812|001")
                                  .arg(FormataCentavos(c.recebido).replace(',', '.'))});

        // Settled once only.
        EXPECT_THROW(LiquidaTituloReceber(t(), seq, baixa, autor), ErroFinanceiro);

        // The reversal deletes exactly that entry and takes back the discount or interest the
        // settlement added, with the amount received that explained it.
        EXPECT_EQ(EstornaTituloReceber(t(), seq, true, autor), 1);
        // One expected text serves the three cases, since each must return to the original
        // discount of 10.00 and interest of 0.00. For the short payment that means 20.00 - 10.00.
        // CDCUSTO keeps the store.
        const QString reaberto = "10.00|0.00|<null>|A|<null>|001";
        EXPECT_EQ(linhas("select DESCONTO, JUROS, VLRECEBIDO, SITUACAO, DTREC, CDCUSTO from CONTASARECEBER" + onde),
                  QStringList{reaberto});
        EXPECT_EQ(linhas(QStringLiteral("select count(*) from MOVCCORRENTE where CCDELETA = %1").arg(seq)),
                  QStringList{"0"});
        // A title that is open again has nothing to reverse, so a second call throws instead of
        // returning 0.
        EXPECT_THROW(EstornaTituloReceber(t(), seq, true, autor), ErroFinanceiro);
    }
    // After three rounds of settling and reversing on account 1, no entry may be left over.
    EXPECT_EQ(SaldoConta(t(), 1).registros, 0);
}

TEST_F(RegrasFinanceirasTest, AReversalAfterTheEntryListDeletedTheEntryReopensTheTitleAlone)
{
    const qint64 seq = titulo(10000);
    // An unrelated entry on the same account; the reversal must not take it in place of the
    // missing one.
    const qint64 outro = InsereLancamento(t(), lancamento(1, 500, "C"), autor);
    // A document given here goes to NDOCUM as it is, in place of the sale's number.
    const ResultadoBaixa r = LiquidaTituloReceber(t(), seq, {QDate(2026, 12, 20), 10000, 1, QString(), "NF 9"}, autor);
    EXPECT_EQ(linhas(QStringLiteral("select NDOCUM from MOVCCORRENTE where CODMOV = %1").arg(r.lancamento)),
              QStringList{"NF 9"});
    // Deletes the entry behind the title's back, leaving the title marked as received with no
    // entry to match.
    tdb.db().execute(QStringLiteral("delete from MOVCCORRENTE where CODMOV = %1").arg(r.lancamento));
    // Zero deleted entries is a valid result here and does not stop the title from reopening.
    EXPECT_EQ(EstornaTituloReceber(t(), seq, false, autor), 0);
    EXPECT_EQ(linhas(QStringLiteral("select SITUACAO from CONTASARECEBER where SEQUENCIA = %1").arg(seq)),
              QStringList{"A"});
    EXPECT_EQ(linhas("select CODMOV from MOVCCORRENTE"), QStringList{QString::number(outro)});
}

TEST_F(RegrasFinanceirasTest, SeveralTitlesSettleForWhatTheyOweAndAFaultyOneUndoesTheRun)
{
    // The three titles cover the three forms of the document text: one with a note number, one
    // with a sale number alone, and one with neither.
    const qint64 nota = titulo(10000, 1000, QStringLiteral("BOL"), QStringLiteral("123"), 40);
    const qint64 venda = titulo(5000, 0, QStringLiteral("BOL"), QString(), 41);
    const qint64 mao = titulo(2000);
    // Fixes the open titles as the state that each later rollback returns to. Without this commit
    // the first rollback would remove the titles too.
    t().commitRetaining();

    // Takes no amounts or account: each title is settled for what it owes, on its own account 3.
    LiquidaTitulosReceber(t(), {nota, venda, mao}, QDate(2026, 12, 22), QStringLiteral("CRT"), QStringLiteral("D-1"),
                          autor);
    // The note number wins over sale number 40 on the first title. The title without either number
    // gets the bare prefix, trailing space included.
    EXPECT_EQ(linhas("select CCDELETA, CDCC, DATA, VALOR, HISTORICO, NDOCUM, VEIO, DRE from MOVCCORRENTE order by CCDELETA"),
              // The note's title of 100,00 with 10,00 of discount brought in 90,00.
              (QStringList{QStringLiteral("%1|3|2026-12-22|90.00|VENDA A PRAZO|NF Nº 123|R|N").arg(nota),
                           QStringLiteral("%1|3|2026-12-22|50.00|VENDA A PRAZO|Venda Nº 41|R|N").arg(venda),
                           QStringLiteral("%1|3|2026-12-22|20.00|VENDA A PRAZO|Venda Nº |R|N").arg(mao)}));
    // A single distinct row proves that the three titles took the same means, duplicate number and
    // user.
    EXPECT_EQ(linhas("select distinct SITUACAO, DTREC, CDMPG, NDUPLIC, USUARIOALT from CONTASARECEBER"),
              QStringList{"R|2026-12-22|CRT|D-1|ANA"});
    // A title received already keeps its settlement and gets no second entry.
    LiquidaTitulosReceber(t(), {nota}, QDate(2026, 12, 23), QString(), QString(), autor);
    // Unlike the settlement of a single title, which throws, the run skips a title already
    // received. The latest date is still the 22nd, so the second call on the 23rd wrote nothing.
    EXPECT_EQ(linhas("select count(*), max(DATA) from MOVCCORRENTE"), QStringList{"3|2026-12-22"});
    t().rollbackRetaining();

    // A title without a chart account or a means stops the run; rolled back, nothing remains.
    tdb.exec(QStringLiteral("update CONTASARECEBER set CDPLAN = null where SEQUENCIA = %1;"
                            "update CONTASARECEBER set CDMPG = null where SEQUENCIA = %2").arg(venda).arg(mao));
    // Each list pairs the sound title nota with one faulty title, so a partly done run would leave
    // nota settled. The updates above outlast the rollbacks, as the last check shows by still
    // finding a null means.
    const struct {
        QList<qint64> titulos;
        const char* meio;
        const char* mensagem;
    } falhas[] = {
        {{nota, venda}, "", "Titulo sem plano de contas não pode ser liquidado."},
        {{nota, mao}, "", "Titulo sem meio de pagamento não poderá ser liquidado."},
    };
    for (const auto& f : falhas) {
        // A plain try block is used because the message text is compared, which EXPECT_THROW does
        // not do.
        try {
            LiquidaTitulosReceber(t(), f.titulos, QDate(2026, 12, 22), f.meio, QString(), autor);
            ADD_FAILURE() << f.mensagem;
        } catch (const ErroFinanceiro& e) {
            EXPECT_EQ(e.mensagem(), QString::fromUtf8(f.mensagem));
        }
        // Undoing a run that stopped halfway is left to the caller; without this, work done before
        // the exception could stay in the transaction.
        t().rollbackRetaining();
        EXPECT_EQ(linhas("select count(*) from MOVCCORRENTE"), QStringList{"0"});
        EXPECT_EQ(linhas("select distinct SITUACAO from CONTASARECEBER"), QStringList{"A"});
    }
    // A means given in the dialog does not settle a title that has none.
    EXPECT_THROW(LiquidaTitulosReceber(t(), {mao}, QDate(2026, 12, 22), QStringLiteral("BOL"), QString(), autor),
                 ErroFinanceiro);
    t().rollbackRetaining();
    // Still open and without a means: the BOL given in the call was not stored on the title
    // either.
    EXPECT_EQ(linhas(QStringLiteral("select SITUACAO, CDMPG from CONTASARECEBER where SEQUENCIA = %1").arg(mao)),
              QStringList{"A|<null>"});
}

TEST_F(RegrasFinanceirasTest, WritesOfOtherDocumentsOnTitles)
{
    // Two titles share sale 70 and one belongs to sale 71, so the counts below tell a match by
    // document from a match by store.
    const qint64 a = titulo(10000, 0, QStringLiteral("BOL"), QString(), 70);
    const qint64 b = titulo(10000, 0, QStringLiteral("BOL"), QString(), 70);
    const qint64 c = titulo(10000, 0, QStringLiteral("BOL"), QString(), 71);
    // Another kind of document of the same number keeps its note: the stamp takes the sale's own
    // titles, marked or (written before the mark) meeting the sale's condition on the rest.
    {
        // Same store and same number 70 but another ORIGEM. Its key is drawn last, so it comes at
        // the end of the ordered lists below.
        Query q(tdb.db(), t());
        q.setSql("insert into CONTASARECEBER (SEQUENCIA, CDLOJA, NBOLETO, VLTIT, SITUACAO, ORIGEM, NTITULO) "
                 "values (gen_id(gen_finan, 1), '001', 70, 5, 'A', 'T', '88')");
        q.execSql();
    }
    EXPECT_EQ(CarimbaNotaNosTitulos(t(), QStringLiteral("001"), 70, OrigemFinanceira::Venda, QString(), QStringLiteral("000123")), 2);
    // Sale 71 exists in store 001, so the zero comes from the store filter.
    EXPECT_EQ(CarimbaNotaNosTitulos(t(), QStringLiteral("002"), 71, OrigemFinanceira::Venda, QString(), QStringLiteral("999")), 0);
    // The extra condition refers to the title through the alias r. The title is worth 100,00, so a
    // limit of 50 excludes it.
    EXPECT_EQ(CarimbaNotaNosTitulos(t(), QStringLiteral("001"), 71, OrigemFinanceira::Venda, QStringLiteral("r.VLTIT < 50"),
                                    QStringLiteral("777")),
              0);
    // Clearing one note's number leaves the titles that carry another.
    EXPECT_EQ(CarimbaNotaNosTitulos(t(), QStringLiteral("001"), 70, OrigemFinanceira::Venda, QString(), QString(),
                                    QStringLiteral("000999")),
              0);
    // Discounts add up and do not replace each other: 1250 + 250 gives the 15.00 checked below.
    AumentaDescontoTitulo(t(), c, 1250);
    AumentaDescontoTitulo(t(), c, 250);
    // A key with no title throws, so a discount cannot be lost silently.
    EXPECT_THROW(AumentaDescontoTitulo(t(), 987654, 1), ErroFinanceiro);
    EXPECT_EQ(linhas("select NTITULO, DESCONTO from CONTASARECEBER order by SEQUENCIA"),
              (QStringList{"000123|0.00", "000123|0.00", "<null>|15.00", "88|<null>"}));
    // An empty new number clears the note, and the last argument restricts that to titles carrying
    // this old number. Both titles of sale 70 match; the one of the other origin keeps 88.
    EXPECT_EQ(CarimbaNotaNosTitulos(t(), QStringLiteral("001"), 70, OrigemFinanceira::Venda, QString(), QString(),
                                    QStringLiteral("000123")),
              2);
    EXPECT_EQ(linhas("select NTITULO from CONTASARECEBER where NBOLETO = 70 order by SEQUENCIA"),
              (QStringList{"<null>", "<null>", "88"}));
    {
        // Removes the foreign row so that the later counts on number 70 concern the sale's two
        // titles alone.
        Query q(tdb.db(), t());
        q.setSql("delete from CONTASARECEBER where ORIGEM = 'T'");
        q.execSql();
    }

    // A received title is never deleted; an open one is.
    LiquidaTituloReceber(t(), a, {QDate(2026, 12, 20), 10000, 1, QString(), QString()}, autor);
    try {
        ExcluiTituloReceber(t(), a);
        ADD_FAILURE();
    } catch (const ErroFinanceiro& e) {
        EXPECT_EQ(e.mensagem(), QString::fromUtf8("Título quitado não pode ser excluído."));
    }
    // Nor by its document's undo, which then deletes nothing of that document.
    try {
        // Sale 70 now has one received title and one open title; the received one blocks the
        // deletion of both.
        ExcluiTitulosDaVenda(t(), QStringLiteral("001"), 70, OrigemFinanceira::Venda);
        ADD_FAILURE();
    } catch (const ErroFinanceiro& e) {
        EXPECT_EQ(e.mensagem(), QString::fromUtf8("Título quitado não pode ser excluído."));
    }
    // No rollback came before this, so the count of two shows that the refusal left the open title
    // in place.
    EXPECT_EQ(linhas("select count(*) from CONTASARECEBER where NBOLETO = 70"), QStringList{"2"});
    ExcluiTituloReceber(t(), b);
    EXPECT_EQ(ExcluiTitulosDaVenda(t(), QStringLiteral("001"), 71, OrigemFinanceira::Venda), 1);
    EXPECT_EQ(linhas("select SEQUENCIA, SITUACAO from CONTASARECEBER"), QStringList{QString::number(a) + "|R"});

    // The results report switches the settlements' entries alone.
    InsereLancamento(t(), lancamento(1, 700, "C"), autor);
    // One row changes: the settlement's entry, recognised by its origin R. The entry typed by hand
    // keeps its S through both switches.
    EXPECT_EQ(DefineDreDasBaixas(t(), QStringLiteral("S")), 1);
    EXPECT_EQ(linhas("select VEIO, DRE from MOVCCORRENTE order by CODMOV"), (QStringList{"R|S", "<null>|S"}));
    EXPECT_EQ(DefineDreDasBaixas(t(), QStringLiteral("N")), 1);
    EXPECT_EQ(linhas("select VEIO, DRE from MOVCCORRENTE order by CODMOV"), (QStringList{"R|N", "<null>|S"}));

    // The clean-up takes a store range and a due-date range, both ends included.
    titulo(100);
    // This title lies outside both the store range 001 to 004 and the due dates asked for, so it
    // must outlast the clean-up.
    AutorFinanceiro outraLoja = autor;
    outraLoja.loja = QStringLiteral("005");
    TituloReceber r;
    r.valor = 100;
    r.vencimento = QDate(2027, 1, 1);
    InsereTituloReceber(t(), r, outraLoja);
    EXPECT_EQ(ExcluiTitulosPorPeriodo(t(), "001", "004", QDate(2026, 12, 1), QDate(2026, 12, 30)), 0);
    // Moving the end from the 30th to the 31st brings in both titles due that day. One of them is
    // already received, so this deletion does not spare settled titles as the others do.
    EXPECT_EQ(ExcluiTitulosPorPeriodo(t(), "001", "004", QDate(2026, 12, 1), QDate(2026, 12, 31)), 2);
    EXPECT_EQ(linhas("select CDLOJA from CONTASARECEBER"), QStringList{"005"});
    // A missing start date is refused rather than read as an open range, which would delete far
    // more than asked.
    EXPECT_THROW(ExcluiTitulosPorPeriodo(t(), "001", "999", QDate(), QDate(2027, 1, 1)), ErroFinanceiro);
}

TEST_F(RegrasFinanceirasTest, ADocumentsInstalmentPostsAnEntryOrATitleByItsMeans)
{
    // A percentage means beside the fixed fee of CRT, so the two ways of working out TAXAS can be
    // told apart.
    tdb.exec("insert into MEIOPGTO (CDMPG, DESCRMEIO, FINMEIO, CDPLAN, TAXA, DEBCREDITO, PERCVALOR) "
             "values ('CAR', 'CARTAO 2,5%', 'R', '0101040001', 2.50, 'D', 'P')");
    // The default rule is the sale's. The note's rule clears the DRE mark and forces a credit, and
    // the third keeps the value out of the financial side.
    RegraDocumento venda;
    RegraDocumento nota;
    nota.dre.clear();
    nota.sempreCredito = true;
    RegraDocumento semFinanceiro;
    semFinanceiro.semFinanceiro = true;
    // The account type gives C on account 1 and D on account 2, unless the rule forces a credit.
    // For titles, 2,50 % of 100,00 is 2.50. With semFinanceiro the title is written for 0.01, yet
    // its fee is still worked out on the full 100,00. An instalment of zero writes nothing.
    const struct {
        const char* meio;
        int conta;
        Centavos valor;
        const RegraDocumento* regra;
        const char* entrada;     // the entry written, or null
        const char* titulo;      // the title written, or null
    } casos[] = {
        {"DIN", 1, 5000, &venda, "1|C|50.00|VENDA DE PRODUTO|900|0101010001|S|2027-01-10", nullptr},
        {"DIN", 2, 5000, &venda, "2|D|50.00|VENDA DE PRODUTO|900|0101010001|S|2027-01-10", nullptr},
        {"DIN", 2, 5000, &nota, "2|C|50.00|VENDA DE PRODUTO|900|0101010001|<null>|2027-01-10", nullptr},
        {"CRT", 3, 5000, &venda, nullptr, "900|2|50.00|3.00|0.00|CRT|3|0101020001|A|2026-12-01|2027-01-10|NF1|P2"},
        {"CAR", 3, 10000, &venda, nullptr, "900|2|100.00|2.50|0.00|CAR|3|0101040001|A|2026-12-01|2027-01-10|NF1|P2"},
        {"CAR", 3, 10000, &semFinanceiro, nullptr, "900|2|0.01|2.50|0.00|CAR|3|0101040001|A|2026-12-01|2027-01-10|NF1|P2"},
        {"CRT", 3, 0, &venda, nullptr, nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.meio) + " " + std::to_string(c.conta));
        ParcelaDocumento p;
        p.numero = 900;
        p.dataDocumento = QDate(2026, 12, 1);
        p.parcela = 2;
        p.vencimento = QDate(2027, 1, 10);
        p.valor = c.valor;
        p.meio = c.meio;
        p.conta = c.conta;
        // Left empty for DIN and CAR, whose expected rows then show the plan of the means itself.
        p.plano = QString::fromLatin1(c.meio) == "CRT" ? QStringLiteral("0101020001") : QString();
        p.ntitulo = QStringLiteral("NF1");
        p.documentoParcela = QStringLiteral("P2");
        // Returns the keys of what was written, at most one of the two in these cases.
        const PostagemParcela r = PostaParcelaDocumento(t(), p, *c.regra, autor);
        // Where no entry is expected, the key returned must match no row, so the empty list is
        // itself a check.
        EXPECT_EQ(linhas(QStringLiteral("select CDCC, DC, VALOR, HISTORICO, NDOCUM, CDPLAN, DRE, DATA from MOVCCORRENTE "
                                        "where CODMOV = %1").arg(r.lancamento)),
                  c.entrada ? QStringList{c.entrada} : QStringList{});
        EXPECT_EQ(linhas(QStringLiteral("select NBOLETO, PARCELA, VLTIT, TAXAS, VLRECEBIDO, CDMPG, CODCONTA, CDPLAN, "
                                        "SITUACAO, DTITULO, DTVNC, NTITULO, NDUPLIC from CONTASARECEBER "
                                        "where SEQUENCIA = %1").arg(r.titulo)),
                  c.titulo ? QStringList{c.titulo} : QStringList{});
    }
    // LeMeioPagamento tolerates an unknown code, but posting cannot choose between entry and title
    // without a means, so it throws.
    ParcelaDocumento semMeio;
    semMeio.valor = 100;
    semMeio.meio = QStringLiteral("XYZ");
    EXPECT_THROW(PostaParcelaDocumento(t(), semMeio, venda, autor), ErroFinanceiro);
}

} // namespace
