// The payables on a real database: the amount to pay, a settlement in the entry form with its
// cheque, the settlement of several titles, and both reversals taking the entry and the cheque away.
#include "finance/TitulosPagar.h"

#include "core/ErroAplicacao.h"

#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "tests/support/Impressao.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

// Settles and reverses payables on a seeded database and compares the title, its entry and its
// cheque after each step. The helpers each read one of those three tables as text, through the
// same transaction the rules write in. A payment touches all three, so a reversal is right when
// the three agree again. Tests that expect a failure commit first, so that their rollback undoes
// the failed step alone.
class TitulosPagarTest : public ::testing::Test {
protected:
    TitulosPagarTest()
    {
        // PARAMETROS names the means that count as cheques for store 001, CHV and CHP.
        tdb.exec("insert into CONTA (CODCONTA, DESCRCONTA, TIPO, CDLOJA) values (3, 'BANCO X', 'Banco', '001');"
                 "insert into CONTA (CODCONTA, DESCRCONTA, TIPO, CDLOJA) values (4, 'CAIXA', 'Caixa', '001');"
                 "insert into PARAMETROS (CDLOJA, CHEQUEVISTA, CHEQUEPRE) values ('001', 'CHV', 'CHP')");
        autor = {QStringLiteral("001"), QStringLiteral("ANA"), QDateTime(QDate(2026, 12, 15), QTime(10, 30))};
    }

    Transaction& t() { return tdb.db().defaultTransaction(); }

    QStringList linhas(const QString& sql)
    {
        Query q(tdb.db(), t());
        q.setSql(sql);
        return LinhasDaConsulta(q);
    }

    // 100,00 with discount 5,00, interest 2,00 and fees 1,50: 98,50 to pay.
    qint64 titulo(const QString& ntitulo = QStringLiteral("NF10"), const QString& plano = QStringLiteral("0201010001"),
                  int conta = 3)
    {
        // Supplier 9, the note number and the store are what the deletion by purchase later
        // searches for.
        TituloPagar p;
        p.fornecedor = 9;
        p.ntitulo = ntitulo;
        p.valor = 10000;
        p.desconto = 500;
        p.juros = 200;
        p.taxas = 150;
        p.meio = QStringLiteral("DIN");
        p.conta = conta;
        p.plano = plano;
        p.historico = QStringLiteral("COMPRA DE MATERIAL");
        p.dtitulo = QDate(2026, 12, 1);
        p.vencimento = QDate(2026, 12, 20);
        return InsereTituloPagar(t(), p, autor);
    }
    // Paid by cheque on account 3 (0: the amount to pay).
    BaixaPagar porCheque(Centavos pago, const QString& numero = QStringLiteral("000123"))
    {
        // Passing 0 pays 9850, exactly what a title from titulo() owes; any positive amount is
        // used as given, which is how a shortfall is made.
        return {QDate(2026, 12, 14), pago > 0 ? pago : 9850, 3, QStringLiteral("PAGTO FORNECEDOR"), numero, true};
    }
    // Ordered by number first, so the same cheque number on accounts 3 and 4 comes out side by
    // side.
    QStringList cheques() { return linhas("select CDCC, CHEQUE, DATA, VALOR, STATUS, HISTORICO from CHEQUE order by CHEQUE, CDCC"); }
    QStringList baixas()
    {
        // Entry numbers grow as entries are written, so the list follows the order of payment.
        return linhas("select CDCC, DATA, VALOR, DC, HISTORICO, NDOCUM, CDPLAN, DRE, VEIO, CCDELETA, LOJA from MOVCCORRENTE "
                      "order by CODMOV");
    }
    QString estado(qint64 s)
    {
        // value(0) gives an empty string when the title has no row, so a missing title fails a
        // comparison instead of reading past the list.
        return linhas(QStringLiteral("select SITUACAO, DTPAG, DESCONTO, JUROS, VLRPAGO, CDCUSTO from CONTASAPAGAR "
                                     "where SEQUENCIA = %1").arg(s)).value(0);
    }

    TestDatabase tdb;
    AutorFinanceiro autor;
};

TEST_F(TitulosPagarTest, ATitlePaidByChequeInTheEntryFormAndReopenedLeavesNoEntryNorCheque)
{
    const qint64 s = titulo();
    // 10000 - 500 + 200 + 150 = 9850.
    EXPECT_EQ(ValorAPagarDoTitulo(t(), s), 9850);
    // A means is a cheque because the store's parameters name it, not because of its own row:
    // MEIOPGTO is not seeded here.
    EXPECT_TRUE(MeioDeCheque(t(), QStringLiteral("001"), QStringLiteral("CHV")));
    EXPECT_FALSE(MeioDeCheque(t(), QStringLiteral("001"), QStringLiteral("DIN")));
    EXPECT_EQ(estado(s), "A|<null>|5.00|2.00|0.00|<null>");

    // Paid 90,00 of 98,50: the entry is what was paid, the cheque what was due, the shortfall a discount.
    const ResultadoBaixa r = LiquidaTituloPagar(t(), s, porCheque(9000), autor);
    EXPECT_EQ(r.devido, 9850);
    // 9000 paid against 9850 due leaves -850, which is added to the discount: 5.00 + 8.50 = 13.50.
    EXPECT_EQ(r.diferenca, -850);
    EXPECT_EQ(estado(s), "P|2026-12-14|13.50|2.00|90.00|001");
    // The cheque number becomes the document of the entry, and the title's key goes to CCDELETA
    // for the reversal to find.
    EXPECT_EQ(baixas(), QStringList{QStringLiteral("3|2026-12-14|90.00|D|PAGTO FORNECEDOR|000123|0201010001|N|P|%1|001").arg(s)});
    EXPECT_EQ(cheques(), QStringList{"3|000123|2026-12-14|98.50|P|PAGTO FORNECEDOR"});
    // Protects the first payment from the rollback that follows the refused second one.
    t().commitRetaining();

    // The same cheque number cannot pay a second title of the account: the caller rolls back.
    const qint64 outro = titulo(QStringLiteral("NF11"));
    // The second title is committed before it is paid; otherwise the rollback would remove the
    // title along with the failed payment.
    t().commitRetaining();
    try {
        LiquidaTituloPagar(t(), outro, porCheque(0), autor);
        ADD_FAILURE() << "a second title paid with the same cheque";
    } catch (const ErroFinanceiro& e) {
        EXPECT_EQ(e.mensagem(), "Cheque já cadastrado nesta conta corrente.");
        // The exception leaves the undoing to the caller, so the checks below are valid only after
        // this rollback.
        t().rollbackRetaining();
    }
    EXPECT_EQ(estado(outro).left(2), "A|");
    EXPECT_EQ(baixas().size(), 1);

    // One entry is deleted, and the discount drops back from 13.50 to the 5.00 the title had
    // before.
    EXPECT_EQ(EstornaTituloPagar(t(), s, true, autor), 1);
    // Reopened, the shortfall's discount goes with the settlement and nothing was paid.
    EXPECT_EQ(estado(s), "A|<null>|5.00|2.00|0.00|001");
    EXPECT_TRUE(baixas().isEmpty());
    EXPECT_TRUE(cheques().isEmpty());
    // With the title open again, a second reversal is refused.
    EXPECT_THROW(EstornaTituloPagar(t(), s, true, autor), ErroFinanceiro);
}

TEST_F(TitulosPagarTest, TheMultipleReversalTakesTheSettlementChequeSoItsNumberPaysAgain)
{
    // A cheque of the register under another number stays; so does one typed under the same number
    // on another account.
    tdb.exec("insert into CHEQUE (CDCC, CHEQUE, DATA, VALOR, STATUS) values (3, '000999', '2026-12-01', 10, 'E');"
             "insert into CHEQUE (CDCC, CHEQUE, DATA, VALOR, STATUS) values (4, '000123', '2026-12-01', 10, 'E')");
    const qint64 a = titulo();
    const qint64 b = titulo(QStringLiteral("NF11"));
    LiquidaTituloPagar(t(), a, porCheque(0), autor);
    // Paid without a cheque, so the register below gains one cheque for the two payments.
    EXPECT_TRUE(LiquidaTitulosPagar(t(), {b}, QDate(2026, 12, 16), QString(), QString(), autor).isEmpty());
    // Account and number together identify a cheque: 000123 is accepted on account 3 although
    // account 4 already has it.
    EXPECT_EQ(cheques(), (QStringList{"3|000123|2026-12-14|98.50|P|PAGTO FORNECEDOR",
                                      "4|000123|2026-12-01|10.00|E|<null>", "3|000999|2026-12-01|10.00|E|<null>"}));

    // Both titles reopen in one call, though one was paid by cheque and the other was not.
    EstornaTitulosPagar(t(), {a, b}, autor);
    // Nine characters cover the status and the cleared payment date.
    EXPECT_EQ(estado(a).left(9), "A|<null>|");
    EXPECT_EQ(estado(b).left(9), "A|<null>|");
    EXPECT_TRUE(baixas().isEmpty());
    // A removal by number alone would have taken the cheque of account 4 as well.
    EXPECT_EQ(cheques(), (QStringList{"4|000123|2026-12-01|10.00|E|<null>", "3|000999|2026-12-01|10.00|E|<null>"}));

    // Paying again with that number works.
    LiquidaTituloPagar(t(), a, porCheque(0), autor);
    // The number would be refused as a duplicate if the reversal had left the old cheque behind.
    EXPECT_EQ(cheques().value(0), "3|000123|2026-12-14|98.50|P|PAGTO FORNECEDOR");
}

TEST_F(TitulosPagarTest, SeveralTitlesSettleWithoutFeesOrChequeAndATitleWithoutPlanUndoesTheRun)
{
    const qint64 a = titulo();
    // Only a title whose account code is below zero takes the dialog's account.
    const qint64 semConta = titulo(QStringLiteral("NF12"), QStringLiteral("0201010001"), -1);
    // CHP is a cheque means in the parameters, yet this way of settling writes no cheque. Account
    // 4, the last argument, is used just for the title stored with -1.
    LiquidaTitulosPagar(t(), {a, semConta}, QDate(2026, 12, 16), QStringLiteral("CHP"), QStringLiteral("77"), autor, 4);
    // The fees of 1.50 are left out: 10000 - 500 + 200 = 9700, against 98.50 in the entry form.
    // The document is the title's own number, not the 77 passed in.
    EXPECT_EQ(baixas(), (QStringList{QStringLiteral("3|2026-12-16|97.00|D|COMPRA DE MATERIAL|NF10|0201010001|N|P|%1|001").arg(a),
                                     QStringLiteral("4|2026-12-16|97.00|D|COMPRA DE MATERIAL|NF12|0201010001|N|P|%1|001").arg(semConta)}));
    EXPECT_TRUE(cheques().isEmpty());
    // Keeps the two settlements above, so the count of two at the end shows what the failed run
    // added.
    tdb.db().defaultTransaction().commit();

    const qint64 c = titulo(QStringLiteral("NF13"));
    // The empty plan is the fault, placed after a sound title so that the run has something to
    // undo.
    const qint64 semPlano = titulo(QStringLiteral("NF14"), QString());
    tdb.db().defaultTransaction().commit();
    try {
        LiquidaTitulosPagar(t(), {c, semPlano}, QDate(2026, 12, 16), QString(), QString(), autor);
        ADD_FAILURE() << "a title without plan settled";
    } catch (const ErroFinanceiro& e) {
        EXPECT_EQ(e.mensagem(), "Titulo sem plano de contas não pode ser liquidado.");
        t().rollback();
    }
    EXPECT_EQ(estado(c).left(2), "A|");
    EXPECT_EQ(baixas().size(), 2);
}

TEST_F(TitulosPagarTest, APaidTitleIsNeitherPaidAgainNorDeleted)
{
    const qint64 s = titulo();
    // Paid in full from account 4 without a cheque. An exact payment leaves VLRPAGO at 0.00, where
    // a short one records the amount.
    LiquidaTituloPagar(t(), s, {QDate(2026, 12, 14), 9850, 4, {}, {}, false}, autor);
    EXPECT_TRUE(cheques().isEmpty());
    EXPECT_EQ(estado(s), "P|2026-12-14|5.00|2.00|0.00|001");
    // The settled state is checked even though this attempt uses another account and a cheque.
    EXPECT_THROW(LiquidaTituloPagar(t(), s, porCheque(0), autor), ErroFinanceiro);
    try {
        ExcluiTituloPagar(t(), s);
        ADD_FAILURE() << "a paid title deleted";
    } catch (const ErroFinanceiro& e) {
        EXPECT_EQ(e.mensagem(), "Título quitado não pode ser excluído.");
    }
    // Nor by the deletion of its purchase: the payment keeps its title.
    try {
        // The purchase's deletion refuses with ErroDeEntrada, a different type from the
        // ErroFinanceiro of the direct deletion, so callers must handle both.
        ExcluiTitulosDaCompra(t(), 9, QStringLiteral("NF10"), 1, QStringLiteral("001"));
        ADD_FAILURE() << "a paid title of a purchase deleted";
    } catch (const ErroDeEntrada& e) {
        EXPECT_EQ(e.mensagem(), "Já existe parcela liquidada para esta compra. Para consultar clique em visualizar.");
    }
    // Nothing is rolled back after the three refusals, so the unchanged state shows that none of
    // them wrote to the title.
    EXPECT_EQ(estado(s), "P|2026-12-14|5.00|2.00|0.00|001");
}

TEST_F(TitulosPagarTest, WritesOfPurchasesAndReturnsOnTitles)
{
    const qint64 s = titulo();
    AumentaDescontoTituloPagar(t(), s, 1000);
    // The extra discount adds to the one already there: 9850 - 1000 = 8850.
    EXPECT_EQ(ValorAPagarDoTitulo(t(), s), 8850);
    // The same supplier and note in another store match nothing, and that is a count of zero
    // rather than an error.
    EXPECT_EQ(ExcluiTitulosDaCompra(t(), 9, QStringLiteral("NF10"), 1, QStringLiteral("002")), 0);
    EXPECT_EQ(ExcluiTitulosDaCompra(t(), 9, QStringLiteral("NF10"), 1, QStringLiteral("001")), 1);
    // The title was deleted just above, so the discount has nowhere to go and the call throws.
    EXPECT_THROW(AumentaDescontoTituloPagar(t(), s, 1), ErroFinanceiro);
}

} // namespace
