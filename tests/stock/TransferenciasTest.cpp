// The saves and deletions of the transfers on a real database: the "54"/"04" pair between stores
// with the receiving row created and both balances restored by the deletion, the packaging
// transfer by its codes' signs, the refused repeated line, and the stock the item dialog counts.
#include "core/ErroAplicacao.h"
#include "db/Field.h"
#include "db/Query.h"
#include "stock/LancamentoEstoque.h"
#include "stock/Transferencias.h"
#include "tests/support/Impressao.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

// Seeds a database for each test and keeps one transaction, t, through which the tests save,
// delete and read back. Each test works from the same seeded balances, so the expected figures can
// be followed by hand from the inserts in the constructor.
class TransferenciasTest : public ::testing::Test {
protected:
    TransferenciasTest() : t(tdb.db())
    {
        SemeiaTiposDeMovimentacao(t);
        t.commit();
        // P1 in CX has a row only in store 001, while P2 has one in both stores. A transfer from
        // 001 to 002 therefore meets both cases: a receiving row that must be created and one that
        // is already there. Codes '14' and '15' give the packaging test one entry and one exit.
        tdb.exec("insert into MOVIM (CDMOVIM, DESCRMOVIM, E_S) values ('14', 'BRINDE', 'E');"
                 "insert into MOVIM (CDMOVIM, DESCRMOVIM, E_S) values ('15', 'AMOSTRA', 'S');"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST) values ('P1', 'CX', '001', 'A', 10);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST) values ('P1', 'UN', '001', 'A', 0);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST) values ('P2', 'UN', '001', 'A', 5);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST) values ('P2', 'UN', '002', 'A', 1)");
    }
    // Runs the query and gives each row as one string, its columns joined by '|', so that a whole
    // result compares with a literal list. Row order counts in that comparison, hence the order by
    // in the queries that return several rows.
    QStringList linhas(const QString& sql)
    {
        // Reading through t itself shows what the code under test has written before any commit.
        Query q(tdb.db(), t);
        q.setSql(sql);
        QStringList r;
        for (q.open(); !q.eof(); q.next()) {
            QStringList c;
            // A null gets its own mark, so it can't pass for an empty string in an expected row.
            for (int i = 0; i < q.fieldCount(); ++i)
                c << (q.field(i).isNull() ? QStringLiteral("<null>") : q.field(i).asString());
            r << c.join(QLatin1Char('|'));
        }
        return r;
    }
    // STATUS is read along with the balance so that a row created by a transfer is also checked to
    // be active, 'A', like the seeded ones.
    QStringList saldos()
    {
        return linhas("select CDMRC, COR, LOJA, SDATEST, STATUS from MERLOJ order by CDMRC, COR, LOJA");
    }

    // Declared before t because members are built in this order and t is constructed from
    // tdb.db(); they are destroyed in reverse, so the transaction ends while the database still
    // exists.
    TestDatabase tdb;
    Transaction t;
};

TEST_F(TransferenciasTest, AStoreTransferPostsBothStoresAndItsDeletionTakesBothBack)
{
    CabecalhoTransferencia c;
    c.data = QDate(2026, 12, 10);
    c.origem = "001";
    c.destino = "002";
    c.usuario = "ANA";
    c.obs = "PARA A FILIAL";
    // P1 goes from 10 to 6 in store 001 and starts at 4 in 002; P2 goes from 5 to 3 in 001 and
    // from 1 to 3 in 002.
    const int numero = GravaTransferencia(t, c, {{"P1", "CX", 4, 2.5, 6}, {"P2", "UN", 2, 1, 3}});
    EXPECT_EQ(linhas("select NDOCUM, DTDOCUM, LOJAORIG, LOJADEST, USUARIOCAD, OBS, NF from BOLTRN"),
              QStringList{QString::number(numero) + "|2026-12-10 00:00:00.000|001|002|ANA|PARA A FILIAL|<null>"});
    // The packaging is expected in both COR and LOTE, as a store transfer line carries no lot of
    // its own.
    EXPECT_EQ(linhas("select NDOCUM, CDMRC, COR, LOTE, QUANTIDADE, CUSTO, PRVENDA from BOLTRN_ITENS order by CDMRC"),
              (QStringList{QString::number(numero) + "|P1|CX|CX|4|2.5000|6.0000",
                           QString::number(numero) + "|P2|UN|UN|2|1.0000|3.0000"}));
    // Each item posts two ledger rows with the stores swapped: LOJAORG is the store whose balance
    // that row moves. VALOR is quantity times cost, 4 x 2.5 = 10.00 for P1. Descending code order
    // puts the "54" before its "04".
    EXPECT_EQ(linhas("select CDMRC, COR, LOJAORG, LOJADES, CDMOVIM, QUANTIDADE, VALOR, NDCASS, DTMVMRC, USUARIO "
                     "from LANCAMOVIM order by CDMRC, CDMOVIM desc"),
              (QStringList{"P1|CX|001|002|54|4|10.00|" + QString::number(numero) + "|2026-12-10|ANA",
                           "P1|CX|002|001|04|4|10.00|" + QString::number(numero) + "|2026-12-10|ANA",
                           "P2|UN|001|002|54|2|2.00|" + QString::number(numero) + "|2026-12-10|ANA",
                           "P2|UN|002|001|04|2|2.00|" + QString::number(numero) + "|2026-12-10|ANA"}));
    // The receiving store had no CX row of P1: made with the quantity and zero counters.
    EXPECT_EQ(saldos(), (QStringList{"P1|CX|001|6|A", "P1|CX|002|4|A", "P1|UN|001|0|A", "P2|UN|001|3|A",
                                     "P2|UN|002|3|A"}));
    EXPECT_EQ(linhas("select PEDCLIE, VNDPER, TRCPER from MERLOJ where CDMRC = 'P1' and LOJA = '002'"),
              QStringList{"0|0|0"});

    // Saving the altered document again posts nothing twice; a new item is posted.
    c.numero = numero;
    c.obs = "REVISTA";
    // With the number set, the save updates the existing document. P1 is already posted and adds
    // nothing, P3 adds its pair, so the ledger goes from 4 rows to 6. P2 is left out of this list,
    // yet its item stays, as the check after the item deletion shows.
    GravaTransferencia(t, c, {{"P1", "CX", 4, 2.5, 6}, {"P3", "UN", 1, 0, 0}});
    EXPECT_EQ(linhas("select count(*) from LANCAMOVIM"), QStringList{"6"});
    EXPECT_EQ(linhas("select OBS from BOLTRN"), QStringList{"REVISTA"});
    ASSERT_TRUE(ExcluiItemTransferencia(t, numero, "P1") );
    EXPECT_EQ(linhas("select CDMRC from BOLTRN_ITENS order by CDMRC"), (QStringList{"P2", "P3"}));

    // Another store cannot delete it; the giving store deletes it whole.
    EXPECT_FALSE(ExcluiTransferencia(t, numero, "002"));
    // P1 was already taken back with its item, so this restores only P2 and P3; a second
    // restoration of P1 would leave 14 in store 001 instead of 10.
    ASSERT_TRUE(ExcluiTransferencia(t, numero, "001"));
    EXPECT_EQ(linhas("select count(*) from LANCAMOVIM"), QStringList{"0"});
    EXPECT_EQ(linhas("select count(*) from BOLTRN_ITENS"), QStringList{"0"});
    EXPECT_EQ(linhas("select count(*) from BOLTRN"), QStringList{"0"});
    // Rows created for the receiving store stay behind with a balance of 0. P3 has no row in store
    // 001, because the posting creates only the receiving one.
    EXPECT_EQ(saldos(), (QStringList{"P1|CX|001|10|A", "P1|CX|002|0|A", "P1|UN|001|0|A", "P2|UN|001|5|A",
                                     "P2|UN|002|1|A", "P3|UN|002|0|A"}));
}

// Here each line moves the stock of a single store, in the direction given by its code's E_S in
// MOVIM: "15" takes 10 from CX, leaving 0, and "14" puts 10 into UN.
TEST_F(TransferenciasTest, APackagingTransferPostsByItsCodesAndItsDeletionRestoresBothPackagings)
{
    CabecalhoTransfEmb c;
    c.data = QDate(2026, 12, 11);
    c.loja = "001";
    c.usuario = "ANA";
    const int numero = GravaTransferenciaEmb(t, c,
                                             {{"P1", "CX", "L1", "15", 10, 2},
                                              {"P1", "UN", "L1", "14", 10, 0.2},
                                              // no row for this packaging, and a code MOVIM does not hold
                                              {"P1", "PC", "L2", "14", 1, 0},
                                              {"P2", "UN", "L3", "99", 3, 0}});
    const QString n = QString::number(numero);
    // All four lines reach the ledger, including the two that move no balance. LOJADES is null
    // since there is no second store.
    EXPECT_EQ(linhas("select CDMRC, COR, LOJAORG, LOJADES, CDMOVIM, QUANTIDADE, NDCASS from LANCAMOVIM "
                     "order by CDMRC, COR"),
              (QStringList{"P1|CX|001|<null>|15|10|" + n, "P1|PC|001|<null>|14|1|" + n, "P1|UN|001|<null>|14|10|" + n,
                           "P2|UN|001|<null>|99|3|" + n}));
    // No row is made for the PC packaging, unlike in a store transfer, and P2 stays at 5 because
    // its code gives no direction.
    EXPECT_EQ(saldos(), (QStringList{"P1|CX|001|0|A", "P1|UN|001|10|A", "P2|UN|001|5|A", "P2|UN|002|1|A"}));
    EXPECT_EQ(linhas("select CDLOJA, DTVND, USUARIOCAD from CABTRANSFEMB"), QStringList{"001|2026-12-11|ANA"});

    EXPECT_FALSE(ExcluiTransferenciaEmb(t, numero, "002"));
    ASSERT_TRUE(ExcluiTransferenciaEmb(t, numero, "001"));
    // The deletion must skip the same two lines: P2 is still 5, neither 2 nor 8.
    EXPECT_EQ(saldos(), (QStringList{"P1|CX|001|10|A", "P1|UN|001|0|A", "P2|UN|001|5|A", "P2|UN|002|1|A"}));
    for (const char* tabela : {"LANCAMOVIM", "CABTRANSFITENSEMB", "CABTRANSFEMB"})
        EXPECT_EQ(linhas(QStringLiteral("select count(*) from ") + tabela), QStringList{"0"}) << tabela;
}

// The two lines differ in lot and quantity but share product and packaging, and that pair alone
// makes them a repetition.
TEST_F(TransferenciasTest, ARepeatedProductAndPackagingIsRefusedBeforeAnythingIsWritten)
{
    CabecalhoTransfEmb c;
    c.data = QDate(2026, 12, 11);
    c.loja = "001";
    const QList<LinhaTransfEmb> linhasDoc = {{"P1", "CX", "L1", "15", 2, 0}, {"P1", "CX", "L2", "15", 3, 0}};
    EXPECT_EQ(LinhaTransfEmbRepetida(linhasDoc.mid(0, 1), "P1", "CX"), "O produto P1 na embalagem CX já está nesta transferência.");
    EXPECT_EQ(LinhaTransfEmbRepetida(linhasDoc.mid(0, 1), "P1", "UN"), "");
    EXPECT_THROW(GravaTransferenciaEmb(t, c, linhasDoc), ErroDeEntrada);
    // Nothing is rolled back after the exception, and the count is read in the same transaction,
    // so a header written before the refusal would show here.
    EXPECT_EQ(linhas("select count(*) from CABTRANSFEMB"), QStringList{"0"});
    EXPECT_EQ(saldos().first(), "P1|CX|001|10|A");
}

// Three documents that share a number, a product, a packaging and a code: a store transfer, a
// packaging transfer and a manual loss typed with the same document. Deleting one, in whichever
// way the windows delete it, leaves the others' rows, and every balance still equals its ledger.
struct ExclusaoDeDocumento {
    const char* oque;
    const char* chaveExcluida;   // the document whose rows go; empty when one row of one goes
    // A plain function pointer, which lambdas without captures convert to. It returns void because
    // the ASSERT macros need that; a failed ASSERT leaves only the lambda, not the test that
    // called it.
    void (*exclui)(Transaction& t, int numero);
};

// Finds a ledger row by document key and movement code, or gives 0 when there is none. The code is
// needed because a store transfer's "54" and "04" rows share one key.
qint64 IdTransferenciaLinha(Transaction& t, const char* chave, const char* codigo)
{
    Query q(t.database(), t);
    q.setSql("select IDLANCAMOVIM from LANCAMOVIM where CHAVEDOC = :CHAVE and CDMOVIM = :CDMOVIM");
    q.setParam("CHAVE", QString::fromLatin1(chave));
    q.setParam("CDMOVIM", QString::fromLatin1(codigo));
    q.open();
    return q.eof() ? 0 : q.field(0).asInt64();
}

TEST_F(TransferenciasTest, DeletingADocumentLeavesTheOtherDocumentsOfItsNumberAndTheLedgerAgreesWithTheBalances)
{
    const ExclusaoDeDocumento casos[] = {
        {"transferência entre embalagens", "TRANSFEMB/001/1",
         [](Transaction& t, int n) { ASSERT_TRUE(ExcluiTransferenciaEmb(t, n, "001")); }},
        {"transferência entre lojas", "TRANSF/001/1",
         [](Transaction& t, int n) { ASSERT_TRUE(ExcluiTransferencia(t, n, "001")); }},
        {"item da transferência entre lojas", "TRANSF/001/1",
         [](Transaction& t, int n) { ASSERT_TRUE(ExcluiItemTransferencia(t, n, "P1")); }},
        {"movimento manual, na lista de movimentos", "MANUAL/001/1",
         [](Transaction& t, int) {
             ASSERT_TRUE(TLancamentoEstoque(t).ExcluiMovimento(IdTransferenciaLinha(t, "MANUAL/001/1", "54"), "ANA"));
         }},
        // One of the transfer's rows already removed in the movement list: only the rest is taken back.
        {"transferência entre lojas sem uma das suas linhas", "TRANSF/001/1",
         [](Transaction& t, int n) {
             ASSERT_TRUE(TLancamentoEstoque(t).ExcluiMovimento(IdTransferenciaLinha(t, "TRANSF/001/1", "54"), "ANA"));
             ASSERT_TRUE(ExcluiTransferencia(t, n, "001"));
         }},
    };
    // Lists the balances that differ from their ledger, so an empty result means agreement.
    // Entries add, other codes subtract, and a balance without ledger rows is compared with 0.
    // With the three documents posted, P1 in CX at store 001 must be -2 - 1 - 3 = -6.
    const QString razaoDiferente =
        "select M.CDMRC || '|' || M.COR || '|' || M.LOJA || '|' || M.SDATEST from MERLOJ M where M.SDATEST <> "
        "round(coalesce((select sum(case when V.E_S = 'E' then L.QUANTIDADE else -L.QUANTIDADE end) from LANCAMOVIM L "
        "join MOVIM V on V.CDMOVIM = L.CDMOVIM where L.CDMRC = M.CDMRC and L.COR = M.COR and L.LOJAORG = M.LOJA), 0), 4)";
    // A document with no ledger rows left gives no line at all, which is how its deletion shows.
    const QString porDocumento = "select CHAVEDOC || '|' || count(*) from LANCAMOVIM group by CHAVEDOC";
    // Generators are outside transaction control, so the rollback closing each pass does not
    // rewind them. They are reset every time to make the next number 1, which the keys in the
    // cases rely on.
    for (const ExclusaoDeDocumento& c : casos) {
        SCOPED_TRACE(c.oque);
        // The ledger starts empty, so every balance starts at its ledger's 0.
        tdb.exec("set generator gen_boltrn to 0; set generator gen_CabTransfEmb to 0; update MERLOJ set SDATEST = 0");
        CabecalhoTransferencia loja;
        loja.data = QDate(2026, 12, 10);
        loja.origem = "001";
        loja.destino = "002";
        const int numero = GravaTransferencia(t, loja, {{"P1", "CX", 2, 1, 0}});
        CabecalhoTransfEmb emb;
        emb.data = QDate(2026, 12, 10);
        emb.loja = "001";
        // The ASSERT stops the test unless both transfers got the same number, without which the
        // cases would prove nothing about documents sharing one.
        ASSERT_EQ(GravaTransferenciaEmb(t, emb, {{"P1", "CX", "", "54", 1, 0}, {"P1", "UN", "", "04", 1, 0}}), numero);
        LinhaEstoque perda;
        perda.regra = LinhaEstoque::Regra::Manual;
        perda.produto = "P1";
        perda.cor = "CX";
        perda.loja = "001";
        perda.documento = QString::number(numero);
        perda.codigo = "54";
        perda.quantidade = 3;
        TLancamentoEstoque(t).Lanca({"MANUAL", "001", perda.documento}, perda);
        ASSERT_EQ(linhas(porDocumento), (QStringList{"MANUAL/001/1|1", "TRANSF/001/1|2", "TRANSFEMB/001/1|2"}));
        EXPECT_EQ(linhas(razaoDiferente), QStringList());

        c.exclui(t, numero);
        QStringList esperado{"MANUAL/001/1|1", "TRANSF/001/1|2", "TRANSFEMB/001/1|2"};
        // The '|' closes the key, so the match covers the whole document number and not just its
        // beginning.
        esperado.removeIf([&](const QString& l) { return l.startsWith(QString::fromLatin1(c.chaveExcluida) + '|'); });
        EXPECT_EQ(linhas(porDocumento), esperado);
        EXPECT_EQ(linhas(razaoDiferente), QStringList());
        t.rollback();
    }
}

// A half goes to the even neighbour, so 2.5 counts as 2 while 3.5 counts as 4. A packaging with no
// row in the store counts as 0.
TEST_F(TransferenciasTest, TheStockTheItemDialogCountsRoundsHalvesToEven)
{
    const struct { double saldo; double conta; } casos[] = {{2.4, 2}, {0.6, 1}, {2.5, 2}, {3.5, 4}, {-0.4, 0}, {7, 7}};
    for (const auto& c : casos)
        EXPECT_EQ(ArredondaEstoqueTransferivel(c.saldo), c.conta) << c.saldo;
    EXPECT_EQ(EstoqueTransferivel(t, "P1", "CX", "001"), 10);
    EXPECT_EQ(EstoqueTransferivel(t, "P1", "XX", "001"), 0);
}

} // namespace
