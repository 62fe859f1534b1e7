// The paper notes' save on a real database: one counter for both note families across
// workstations, numbers never used twice nor used up by a failed save, the sale's links under
// each numbering, the cancellation inside the save's transaction, the sale a note may take, and
// the ICMS computation as a table of cases.
#include "fiscal/RegrasNotaFiscal.h"

#include "core/ErroAplicacao.h"
#include "core/RegistroLido.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "tests/support/Impressao.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

// Fixture for the tests that need a database. GoogleTest builds a new object of it for each test,
// so the constructor's rows are the starting point that the literal numbers in the tests rely on:
// store 001's counter at 41, store 002's at 7.
class RegrasNotaFiscalTest : public ::testing::Test {
protected:
    RegrasNotaFiscalTest()
    {
        // Sale 100 is the one the notes take. Sale 101 already has 42 in NF with no row in
        // CABNOTAFISCAL, and 42 is also the first number store 001's counter gives, so a save or
        // cancellation that found sales by note number alone would touch it. Sale 200 belongs to
        // store 002.
        tdb.exec("insert into LOJA (CDLOJA, FANTASIA, ESTADO) values ('001', 'CENTRO', 'SP');"
                 "insert into LOJA (CDLOJA, FANTASIA, ESTADO) values ('002', 'FILIAL', 'SP');"
                 "insert into PARAMETROS (CDLOJA, NUMERONOTAFISCAL) values ('001', 41);"
                 "insert into PARAMETROS (CDLOJA, NUMERONOTAFISCAL) values ('002', 7);"
                 "insert into CABVENDAS (NBOLETO, CDLOJA, CDCLIE, TBOLETO) values (100, '001', 3, 'V');"
                 "insert into CABVENDAS (NBOLETO, CDLOJA, CDCLIE, TBOLETO, NF) values (101, '001', 4, 'V', 42);"
                 "insert into CABVENDAS (NBOLETO, CDLOJA, CDCLIE, TBOLETO) values (200, '002', 3, 'V');"
                 "insert into CONTASARECEBER (SEQUENCIA, CDLOJA, NBOLETO, PARCELA, VLTIT) values (1, '001', 100, 1, 60);"
                 "insert into CONTASARECEBER (SEQUENCIA, CDLOJA, NBOLETO, PARCELA, VLTIT) values (2, '001', 100, 2, 40);"
                 "insert into CONTASARECEBER (SEQUENCIA, CDLOJA, NBOLETO, NTITULO, PARCELA, VLTIT) values (3, '001', 101, 'X9', 1, 75);"
                 // Agency sale 100 of the same store: its commission carries its own note.
                 "insert into CONTASARECEBER (SEQUENCIA, CDLOJA, NBOLETO, NTITULO, PARCELA, VLTIT, ORIGEM) values (4, '001', 100, '88', 1, 25, 'T')");
    }

    // Builds a note of store 001 as a first save numbered by the counter; tests turn it into a
    // typed number with numeracaoDigitada and nf, or into a change of a saved note with inclusao =
    // false. Store, header, items and instalments are the same for both families, so differences
    // in what is stored come from the save.
    GravacaoNota nota(FamiliaNota familia, int nboleto = 100)
    {
        GravacaoNota g;
        g.familia = familia;
        g.loja = QStringLiteral("001");
        g.nboleto = nboleto;
        // Column and value pairs for the header. VALFRETE is left empty and VALSEGURO is a real
        // zero, because the save has to keep the two apart.
        g.cabecalho = {{QStringLiteral("CDCLIE"), 3}, {QStringLiteral("CFOP"), QStringLiteral("5102")},
                       {QStringLiteral("SERIE"), QStringLiteral("2")}, {QStringLiteral("VALFRETE"), QVariant()},
                       {QStringLiteral("VALSEGURO"), QVariant::fromValue(Decimal(0, 2))}};
        // Each item leaves out something the other has: the first has no CLASFISCAL, the second no
        // CFOP and no SITTRIBUTARIA. The quantity 0.125 needs three decimals, so rounding to two
        // would show.
        g.itens = {ItemNota{1, QStringLiteral("P1"), 0.125, Decimal(1000, 2), Decimal(100, 2), QStringLiteral("5102"), {}, QStringLiteral("000")},
                   ItemNota{2, QStringLiteral("P2"), 3, Decimal(250, 2), Decimal(0, 2), {}, QStringLiteral("73181500"), {}}};
        // Decimal takes units and scale: 6000 with 2 is 60.00. The two instalments, 60.00 and
        // 40.00, match the seeded receivables of sale 100, and the second has no account.
        g.parcelas = {ParcelaNota{1, QStringLiteral("DN"), QDate(2026, 1, 10), Decimal(6000, 2), 5},
                      ParcelaNota{2, QStringLiteral("BO"), QDate(2026, 2, 10), Decimal(4000, 2), {}}};
        return g;
    }
    // Saves in a transaction of its own and commits. When the save throws, the commit is not
    // reached, so tests that expect a refusal open their transaction themselves and roll it back.
    int grava(Database& db, const GravacaoNota& g)
    {
        Transaction t(db);
        t.start();
        const int nf = GravaNotaFiscal(t, g);
        t.commit();
        return nf;
    }
    // Reads through a second connection, so a test sees only what was committed and not what the
    // saving connection still holds open. Each row comes back as one string, its columns joined by
    // "|" and a null shown as <null>.
    QStringList gravado(const QString& sql)
    {
        auto outra = tdb.connectAgain();
        Query q(*outra);
        q.setSql(sql);
        return LinhasDaConsulta(q);
    }
    // Snapshot of what a save may change outside the note's own tables: the sales' NF and
    // TIPONOTA, the receivables' NTITULO and store 001's counter. Comparing two snapshots shows
    // whether a failed save left a trace. The ordering covers all four columns, so equal data
    // gives equal lists.
    QStringList vinculos()
    {
        return gravado("select 'V', NBOLETO, NF, TIPONOTA from CABVENDAS union all "
                       "select 'R', NBOLETO, NTITULO, PARCELA from CONTASARECEBER order by 1, 2, 4, 3")
               + gravado("select 'C', NUMERONOTAFISCAL from PARAMETROS where CDLOJA = '001'");
    }
    // Runs one statement whole. tdb.exec is given lists of statements separated by semicolons,
    // while a trigger's body has semicolons of its own. The commit makes the new object visible to
    // the transactions opened afterwards.
    void ddl(const QString& sql)
    {
        Query q(tdb.db());
        q.setParamCheck(false);
        q.setSql(sql);
        q.execSql();
        tdb.db().defaultTransaction().commit();
    }
    TestDatabase tdb;
};

TEST_F(RegrasNotaFiscalTest, BothFamiliesDrawFromOneCounterAndTheNumberIsNeverShared)
{
    // The counter holds the last number given, not the next: the seeded 41 gives 42 here and 43 to
    // the other family just below.
    EXPECT_EQ(grava(tdb.db(), nota(FamiliaNota::Venda)), 42);
    EXPECT_EQ(grava(tdb.db(), nota(FamiliaNota::Outras)), 43);
    EXPECT_EQ(gravado("select NUMERONOTAFISCAL from PARAMETROS where CDLOJA = '001'"), QStringList{"43"});
    {
        Transaction t(tdb.db());
        // The preview is the counter plus one, 43 + 1, and takes nothing: the save further down
        // still gets 44.
        EXPECT_EQ(mostraProximaNota(t, QStringLiteral("001")), "44");
        EXPECT_EQ(mostraProximaNota(t, QStringLiteral("009")), "") << "no parameters row, no preview";
        t.rollback();
    }
    // nota() was given sale 100, yet the row has NBOLETO 0: a note of this family is stored
    // without a sale.
    EXPECT_EQ(gravado("select CDLOJA, NBOLETO, NF, STATUS, E_S, CDFRN from CABNOTAFISCALOUT"), QStringList{"001|0|43|P|S|<null>"});
    // The texts an item leaves empty come back as null and not as empty strings, while a zero
    // discount stays 0.00.
    EXPECT_EQ(gravado("select NBOLETO, NF, ITEM, CDMRC, QUANTIDADE, PRUNIT, DESCONTO, CFOP, CLASFISCAL, SITTRIBUTARIA "
                      "from MERCNOTAFISCALOUT order by ITEM"),
              (QStringList{"0|43|1|P1|0.125|10.00|1.00|5102|<null>|000", "0|43|2|P2|3|2.50|0.00|<null>|73181500|<null>"}));
    EXPECT_EQ(gravado("select NBOLETO, NF, NPARCELA, CDMPG, DTVENC, VALOR, CODCONTA from PARCNOTAFISCAL order by NPARCELA"),
              (QStringList{"100|42|1|DN|2026-01-10|60.00|5", "100|42|2|BO|2026-02-10|40.00|<null>"}));
    EXPECT_EQ(gravado("select VALFRETE, VALSEGURO from CABNOTAFISCAL"), QStringList{"<null>|0.00"})
        << "an empty amount is stored as null, 0,00 as 0";

    // Two workstations at once: the second meets the lock, fails whole and gets the next number
    // when repeated.
    auto outra = tdb.connectAgain();
    Transaction a(tdb.db());
    a.start();
    GravacaoNota g = nota(FamiliaNota::Outras);
    // Transaction a now holds the counter at 44 without having committed it, which is the state
    // the second workstation has to run into.
    EXPECT_EQ(GravaNotaFiscal(a, g), 44);
    Transaction b(*outra);
    b.start();
    // A DbError and not an ErroDeEntrada: the save stops at the other transaction's lock instead
    // of reading the committed 43 and giving out 44 a second time.
    EXPECT_THROW(GravaNotaFiscal(b, g), DbError);
    b.rollback();
    a.commit();
    // The repeat needs a new transaction, started after a's commit, to work from the counter at
    // 44.
    b.start();
    EXPECT_EQ(GravaNotaFiscal(b, g), 45);
    b.commit();
    // The numbers have no gap, so b's failed attempt used none up.
    EXPECT_EQ(gravado("select NF from CABNOTAFISCALOUT order by NF"), (QStringList{"43", "44", "45"}));
}

TEST_F(RegrasNotaFiscalTest, EachNumberingLinksTheSaleItsWayAndARefusedOrFailedSaveChangesNothing)
{
    // Taken before the inserts below, which add notes but change no sale, receivable or counter;
    // the refusals and the failed save must both lead back to it.
    const QStringList antes = vinculos();
    // A typed number that a note of the store has, in either table, is refused; the counter and
    // the links stay.
    tdb.exec("insert into CABNOTAFISCAL (CDLOJA, NBOLETO, NF, STATUS) values ('001', 101, 77, 'E');"
             "insert into CABNOTAFISCALOUT (CDLOJA, NBOLETO, NF, STATUS) values ('001', 0, 78, 'P');"
             "insert into CABNOTAFISCALOUT (CDLOJA, NBOLETO, NF, STATUS) values ('002', 0, 79, 'P')");
    // Four attempts: each family against a number held by its own table and one held by the
    // other's, since a number is unique in a store across both tables.
    for (FamiliaNota familia : {FamiliaNota::Venda, FamiliaNota::Outras})
        for (int usado : {77, 78}) {
            SCOPED_TRACE(usado);
            GravacaoNota g = nota(familia);
            g.numeracaoDigitada = true;
            g.nf = usado;
            Transaction t(tdb.db());
            t.start();
            try {
                GravaNotaFiscal(t, g);
                // Reached only if the save did not throw. The catch takes ErroDeEntrada alone, so
                // a database error would escape it and fail the test instead of passing for a
                // refusal.
                ADD_FAILURE() << "saved";
            } catch (const ErroDeEntrada& e) {
                EXPECT_EQ(e.mensagem(), "O número da nota já existe.");
            }
            t.rollback();
        }
    EXPECT_EQ(vinculos(), antes);

    // A statement failing after the counter was taken gives the number back with the rest.
    tdb.exec("update PARAMETROS set NUMERONOTAFISCAL = 41");
    {
        GravacaoNota g = nota(FamiliaNota::Venda);
        g.itens << g.itens.first();   // the same item number twice: the key refuses it
        Transaction t(tdb.db());
        t.start();
        EXPECT_THROW(GravaNotaFiscal(t, g), DbError);
        t.rollback();
    }
    // The snapshot includes the counter, so equality here also means that it is back at 41 after
    // 42 was taken.
    EXPECT_EQ(vinculos(), antes);
    EXPECT_EQ(gravado("select count(*) from CABNOTAFISCAL where CDLOJA = '001' and NF = 42"), QStringList{"0"});

    // Typed: the sale's TIPONOTA and NF and the receivables' NTITULO at the first save; a number
    // another store has is no obstacle.
    GravacaoNota digitada = nota(FamiliaNota::Venda);
    digitada.numeracaoDigitada = true;
    digitada.nf = 79;
    digitada.cabecalho.append({QStringLiteral("STATUS"), QStringLiteral("C")});   // a first save is always pending
    EXPECT_EQ(grava(tdb.db(), digitada), 79);
    // With a typed number the sale itself is linked: NF gets 79 and TIPONOTA gets 1.
    EXPECT_EQ(gravado("select NF, TIPONOTA from CABVENDAS where NBOLETO = 100"), QStringList{"79|1"});
    // The last row is the receivable with ORIGEM 'T'. It has the same NBOLETO and store as the
    // sale's own two and must keep its 88, so NBOLETO and store are not enough to pick the rows to
    // link.
    EXPECT_EQ(gravado("select NTITULO from CONTASARECEBER where NBOLETO = 100 order by SEQUENCIA"), (QStringList{"79", "79", "88"}));
    // The header asked for STATUS C, and the first save stored P over it; SERIE went in as given.
    EXPECT_EQ(gravado("select STATUS, SERIE from CABNOTAFISCAL where NF = 79"), QStringList{"P|2"});
    // A typed number does not move the counter, even when it is higher: 79 was saved and 41 stays.
    EXPECT_EQ(gravado("select NUMERONOTAFISCAL from PARAMETROS where CDLOJA = '001'"), QStringList{"41"});

    // Counter: only the receivables.
    tdb.exec("update CABVENDAS set NF = null, TIPONOTA = null where NBOLETO = 100; delete from CABNOTAFISCAL where NF = 79");
    // The counter gives 42 although sale 101 has 42 in its NF, so a number on a sale does not
    // count as a taken note number.
    EXPECT_EQ(grava(tdb.db(), nota(FamiliaNota::Venda)), 42);
    EXPECT_EQ(gravado("select NF, TIPONOTA from CABVENDAS where NBOLETO = 100"), QStringList{"<null>|<null>"});
    // The receivables still had 79 from the typed save; this one replaces it, so the link is
    // written whether or not NTITULO was empty.
    EXPECT_EQ(gravado("select NTITULO from CONTASARECEBER where NBOLETO = 100 order by SEQUENCIA"), (QStringList{"42", "42", "88"}));
    // The other family links nothing.
    EXPECT_EQ(grava(tdb.db(), nota(FamiliaNota::Outras, 0)), 43);
    EXPECT_EQ(gravado("select NBOLETO, NTITULO from CONTASARECEBER order by SEQUENCIA"),
              (QStringList{"100|42", "100|42", "101|X9", "100|88"}));
}

TEST_F(RegrasNotaFiscalTest, TheCancellationUnlinksOnlyItsOwnSaleInsideTheSave)
{
    GravacaoNota g = nota(FamiliaNota::Venda);
    g.numeracaoDigitada = true;
    g.nf = 42;   // the number sale 101 carries from elsewhere
    ASSERT_EQ(grava(tdb.db(), g), 42);
    const QStringList ligada = vinculos();
    // Two sales of the store now have the same NF. The cancellation therefore has to find its sale
    // by NBOLETO, not by the number.
    EXPECT_EQ(gravado("select NF from CABVENDAS where NBOLETO in (100, 101) order by NBOLETO"), (QStringList{"42", "42"}));

    // From here g is a change of the note just saved, and STATUS C in its header is what makes it
    // a cancellation.
    g.inclusao = false;
    g.cabecalho.append({QStringLiteral("STATUS"), QStringLiteral("C")});
    // A header write forced to fail leaves note, sale and receivables as they were.
    ddl("create exception E_NOTA_TESTE 'falha forcada'");
    // Fires on update only, so it has to come after the first save, which inserts the header. The
    // cancellation then fails at its header write, and the rollback must undo any unlinking
    // already done in the same transaction.
    ddl("create trigger TG_NOTA_TESTE for CABNOTAFISCAL before update as begin exception E_NOTA_TESTE; end");
    {
        Transaction t(tdb.db());
        t.start();
        EXPECT_THROW(GravaNotaFiscal(t, g), DbError);
        t.rollback();
    }
    EXPECT_EQ(vinculos(), ligada);
    EXPECT_EQ(gravado("select STATUS from CABNOTAFISCAL"), QStringList{"P"});
    // Dropped before the repeat, which would otherwise fail at the same header write.
    ddl("drop trigger TG_NOTA_TESTE");

    EXPECT_EQ(grava(tdb.db(), g), 42);
    EXPECT_EQ(gravado("select NBOLETO, NF from CABVENDAS where CDLOJA = '001' order by NBOLETO"),
              (QStringList{"100|<null>", "101|42"}))
        << "another sale with the same number is untouched";
    // Both receivables of sale 100 are back to null, as before the first save.
    EXPECT_EQ(gravado("select NBOLETO, NTITULO from CONTASARECEBER order by SEQUENCIA"),
              (QStringList{"100|<null>", "100|<null>", "101|X9", "100|88"}))
        << "the agency sale of the same number keeps its note";
    EXPECT_EQ(gravado("select STATUS from CABNOTAFISCAL"), QStringList{"C"});
    // Cancelling keeps the note's rows: its two items and two instalments stay beside the
    // cancelled header.
    EXPECT_EQ(gravado("select count(*) from MERCNOTAFISCAL where NF = 42"), QStringList{"2"});
    EXPECT_EQ(gravado("select count(*) from PARCNOTAFISCAL where NF = 42"), QStringList{"2"});
}

// A note's header as one workstation read it, then changed or deleted at another before the save:
// the save is refused with the common message and writes nothing, neither the header nor the
// sale's links nor the rows; the note stays as the other workstation left it.
TEST_F(RegrasNotaFiscalTest, AStaleHeaderIsRefused)
{
    // outraEstacao is the statement the other workstation commits between the read and the save.
    // Null marks the control case, which shows that the comparison does not refuse a row nobody
    // touched.
    const struct {
        const char* outraEstacao;
        QString mensagem;
    } casos[] = {
        // Nothing changed elsewhere: the save goes through over the row as read.
        {nullptr, QString()},
        {"update CABNOTAFISCAL set CFOP = '5949' where NF = 42", RegistroLido::MensagemAlterado()},
        {"update CABNOTAFISCAL set STATUS = 'E' where NF = 42", RegistroLido::MensagemAlterado()},
        {"delete from CABNOTAFISCAL where NF = 42", RegistroLido::MensagemExcluido()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.outraEstacao ? c.outraEstacao : "nada");
        // Every case saves typed number 42 again, and a number already used is refused, so the
        // previous case's note is removed, its row in NUMEROSNOTAFISCAL included.
        tdb.exec("delete from MERCNOTAFISCAL; delete from PARCNOTAFISCAL; delete from CABNOTAFISCAL; delete from NUMEROSNOTAFISCAL;"
                 "update CABVENDAS set NF = null, TIPONOTA = null where NBOLETO = 100");
        GravacaoNota g = nota(FamiliaNota::Venda);
        g.numeracaoDigitada = true;
        g.nf = 42;
        ASSERT_EQ(grava(tdb.db(), g), 42);

        // This workstation reads the note as its editor does.
        RegistroLido lido;
        {
            Query linha(tdb.db());
            linha.setSql(QStringLiteral("select * from CABNOTAFISCAL where CDLOJA = '001' and NF = 42"));
            linha.open();
            // Keeps the header row as read, with its table and key, so that the save can look the
            // same row up again and compare.
            lido.Guarda(QStringLiteral("CABNOTAFISCAL"),
                        {{QStringLiteral("CDLOJA"), QStringLiteral("001")}, {QStringLiteral("NBOLETO"), 100}, {QStringLiteral("NF"), 42}},
                        linha);
            linha.close();
        }
        if (c.outraEstacao) {
            // A connection of its own, committed before the save starts, so that the save meets a
            // finished change and not a lock.
            auto outra = tdb.connectAgain();
            Transaction t(*outra);
            t.start();
            ExecutaSql(t, QString::fromLatin1(c.outraEstacao), {});
            t.commit();
        }
        // Taken after the other workstation's change, so that equality at the end shows both that
        // this save wrote nothing and that the other's change still stands.
        const QStringList antes = gravado("select * from CABNOTAFISCAL") + vinculos()
                                  + gravado("select count(*) from MERCNOTAFISCAL") + gravado("select count(*) from PARCNOTAFISCAL");

        g.inclusao = false;
        // The note only points to lido, which therefore has to live until the save is over.
        g.lido = &lido;
        g.cabecalho.append({QStringLiteral("OBS2"), QStringLiteral("DESTA ESTACAO")});
        // Cancelling would also unlink sale 100, so a refusal that came too late would show in
        // vinculos() as well as in the header.
        g.cabecalho.append({QStringLiteral("STATUS"), QStringLiteral("C")});
        // One item fewer makes a rewrite of the items visible in their count, which would drop
        // from 2 to 1.
        g.itens.removeLast();
        if (!c.outraEstacao) {
            EXPECT_EQ(grava(tdb.db(), g), 42);
            EXPECT_EQ(gravado("select STATUS, OBS2 from CABNOTAFISCAL where NF = 42"), QStringList{"C|DESTA ESTACAO"});
            EXPECT_EQ(gravado("select count(*) from MERCNOTAFISCAL where NF = 42"), QStringList{"1"});
            continue;
        }
        {
            Transaction t(tdb.db());
            t.start();
            try {
                GravaNotaFiscal(t, g);
                ADD_FAILURE() << "a stale note was saved";
            } catch (const ErroDeEntrada& e) {
                EXPECT_EQ(e.mensagem(), c.mensagem);
            }
            t.rollback();
        }
        EXPECT_EQ(gravado("select * from CABNOTAFISCAL") + vinculos() + gravado("select count(*) from MERCNOTAFISCAL")
                      + gravado("select count(*) from PARCNOTAFISCAL"),
                  antes);
    }
}

// Two desks show note 42. B changes only an instalment and saves; A, which read the note before,
// changes an item and saves what it showed: refused, so that B's instalment is not written back.
// The note's stamp (USUARIOALT, DATAALT) is what B's save changed on the header.
TEST_F(RegrasNotaFiscalTest, AnInstalmentChangedAtOneDeskIsNotWrittenBackByAnother)
{
    GravacaoNota g = nota(FamiliaNota::Venda);
    g.numeracaoDigitada = true;
    g.nf = 42;
    g.usuario = QStringLiteral("ANA");
    ASSERT_EQ(grava(tdb.db(), g), 42);
    // The header's whole key. Both desks read by it, each on its own connection.
    const QVariantMap chave{{QStringLiteral("CDLOJA"), QStringLiteral("001")}, {QStringLiteral("NBOLETO"), 100},
                            {QStringLiteral("NF"), 42}};
    auto outra = tdb.connectAgain();
    // One copy of the header for each desk, both taken before either saves: deB is still current
    // when B saves, deA is not when A does.
    RegistroLido deA, deB;
    {
        Transaction t(tdb.db());
        t.start();
        deA.Le(t, QStringLiteral("CABNOTAFISCAL"), chave);
        t.commit();
        Transaction b(*outra);
        b.start();
        deB.Le(b, QStringLiteral("CABNOTAFISCAL"), chave);
        b.commit();
    }
    GravacaoNota b = g;
    b.inclusao = false;
    b.lido = &deB;
    // Another user than ANA, so the stamp differs even if both saves carry the same time.
    b.usuario = QStringLiteral("CARLOS");
    // The instalments go from 60.00 and 40.00 to 65.00 and 35.00. Their sum stays 100.00 and b's
    // cabecalho is the same as g's, so the stamp is all that tells A about the change.
    b.parcelas[1].valor = Decimal(3500, 2);
    b.parcelas[0].valor = Decimal(6500, 2);
    ASSERT_EQ(grava(*outra, b), 42);

    GravacaoNota a = g;
    a.inclusao = false;
    a.lido = &deA;
    // A touches only an item, but its note still lists the instalments as 60.00 and 40.00, and
    // saving it would put those back over B's.
    a.itens.removeLast();
    {
        Transaction t(tdb.db());
        t.start();
        try {
            GravaNotaFiscal(t, a);
            ADD_FAILURE() << "the other desk's instalment was written back";
        } catch (const ErroDeEntrada& e) {
            EXPECT_EQ(e.mensagem(), RegistroLido::MensagemAlterado());
        }
        t.rollback();
    }
    EXPECT_EQ(gravado("select NPARCELA, VALOR from PARCNOTAFISCAL where NF = 42 order by NPARCELA"),
              (QStringList{"1|65.00", "2|35.00"}));
    // A's removal of an item was refused with the rest, so both items are still there.
    EXPECT_EQ(gravado("select count(*) from MERCNOTAFISCAL where NF = 42"), QStringList{"2"});
    EXPECT_EQ(gravado("select USUARIOALT from CABNOTAFISCAL where NF = 42"), QStringList{"CARLOS"});
}

// Two workstations saving one number at once, typed or from the counter, in either family: the
// first to save holds it although it has not committed; the second is refused whole.
TEST_F(RegrasNotaFiscalTest, ANumberTwoWorkstationsSaveAtOnceGoesToOneNoteOnly)
{
    auto outra = tdb.connectAgain();
    // The second save is typed in all the cases; the first is typed or, with digitadaA false,
    // takes its number from the counter.
    const struct {
        const char* nome;
        FamiliaNota familiaA, familiaB;
        bool digitadaA;
    } casos[] = {
        {"typed sale note, typed other note", FamiliaNota::Venda, FamiliaNota::Outras, true},
        {"typed other note, typed other note", FamiliaNota::Outras, FamiliaNota::Outras, true},
        {"counter sale note, typed sale note", FamiliaNota::Venda, FamiliaNota::Venda, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Also puts the counter back to 41, so that the counter case arrives at 42, the number the
        // other workstation types.
        tdb.exec("delete from CABNOTAFISCAL; delete from CABNOTAFISCALOUT; delete from NUMEROSNOTAFISCAL;"
                 "delete from MERCNOTAFISCAL; delete from PARCNOTAFISCAL; delete from MERCNOTAFISCALOUT;"
                 "delete from PARCNOTAFISCALOUT; update PARAMETROS set NUMERONOTAFISCAL = 41");
        GravacaoNota ga = nota(c.familiaA, c.familiaA == FamiliaNota::Venda ? 100 : 0);
        ga.numeracaoDigitada = c.digitadaA;
        ga.nf = c.digitadaA ? 42 : 0;
        GravacaoNota gb = nota(c.familiaB, c.familiaB == FamiliaNota::Venda ? 200 : 0);
        gb.loja = QStringLiteral("001");
        gb.numeracaoDigitada = true;
        gb.nf = 42;
        // Sale 200 belongs to store 002, and a sale note takes only a sale of its own store, so it
        // is lent to store 001 for this case and given back further down.
        if (c.familiaB == FamiliaNota::Venda)
            tdb.exec("update CABVENDAS set CDLOJA = '001' where NBOLETO = 200");

        Transaction a(tdb.db());
        a.start();
        // Saved but not committed: b cannot see this note yet, only collide with it.
        EXPECT_EQ(GravaNotaFiscal(a, ga), 42);
        Transaction b(*outra);
        b.start();
        try {
            GravaNotaFiscal(b, gb);
            ADD_FAILURE() << "the second workstation saved the number";
        } catch (const ErroDeEntrada& e) {
            // The collision comes as an ErroDeEntrada with a wording of its own, unlike the
            // message below, which b gets once the note is committed and can be found.
            EXPECT_EQ(e.mensagem(), QString::fromUtf8("Número de nota já utilizado"));
        }
        b.rollback();
        a.commit();
        // One count for each table: the number is in the first workstation's family and absent
        // from the other.
        EXPECT_EQ(gravado("select count(*) from CABNOTAFISCAL where NF = 42") +
                      gravado("select count(*) from CABNOTAFISCALOUT where NF = 42"),
                  (QStringList{c.familiaA == FamiliaNota::Venda ? "1" : "0", c.familiaA == FamiliaNota::Venda ? "0" : "1"}));
        // Committed now: the number stays taken, and another store may use it.
        b.start();
        try {
            GravaNotaFiscal(b, gb);
            ADD_FAILURE() << "saved over a committed note";
        } catch (const ErroDeEntrada& e) {
            EXPECT_EQ(e.mensagem(), QString::fromUtf8("O número da nota já existe."));
        }
        b.rollback();
        if (c.familiaB == FamiliaNota::Venda)
            tdb.exec("update CABVENDAS set CDLOJA = '002' where NBOLETO = 200");
        // The same number in store 002, typed, is accepted, since numbers are unique only within a
        // store.
        gb = nota(FamiliaNota::Outras, 0);
        gb.loja = QStringLiteral("002");
        gb.numeracaoDigitada = true;
        gb.nf = 42;
        b.start();
        EXPECT_EQ(GravaNotaFiscal(b, gb), 42);
        b.commit();
    }
}

TEST_F(RegrasNotaFiscalTest, ASaleTakesANoteOnlyFromItsStoreAndWithoutAPendingOrIssuedNote)
{
    // One sale for each state of an earlier note: 101 has an issued one (E), 102 a pending one
    // (P), 103 a cancelled one (C). Only the cancelled note leaves its sale free.
    tdb.exec("insert into CABVENDAS (NBOLETO, CDLOJA, TBOLETO) values (102, '001', 'V');"
             "insert into CABVENDAS (NBOLETO, CDLOJA, TBOLETO) values (103, '001', 'V');"
             "insert into CABNOTAFISCAL (CDLOJA, NBOLETO, NF, STATUS) values ('001', 101, 30, 'E');"
             "insert into CABNOTAFISCAL (CDLOJA, NBOLETO, NF, STATUS) values ('001', 102, 31, 'P');"
             "insert into CABNOTAFISCAL (CDLOJA, NBOLETO, NF, STATUS) values ('001', 103, 32, 'C')");
    // An empty recusa means the sale may be taken. Sale 101 is refused for note 30, from
    // CABNOTAFISCAL, and not for the 42 in its own NF. Sale 200, of another store, gets the same
    // answer as 999, which does not exist.
    const struct {
        int venda;
        const char* recusa;
    } casos[] = {
        {100, ""},
        {101, "Esta venda já foi usada na nota fiscal numero 30."},
        {102, "Esta venda já foi usada na nota fiscal numero 31."},
        {103, ""},
        {200, "Código não encontrado."},
        {999, "Código não encontrado."},
    };
    Transaction t(tdb.db());
    for (const auto& c : casos) {
        SCOPED_TRACE(c.venda);
        EXPECT_EQ(RecusaVendaDaNota(t, QStringLiteral("001"), c.venda).value_or(QString()), QString::fromUtf8(c.recusa));
    }
    t.rollback();
}

// The rates of the pair of states as stored, with their decimals (three stored give two).
TEST_F(RegrasNotaFiscalTest, TheStatesRatesAreReadWithTheirDecimals)
{
    tdb.exec("insert into CLIENTES (CDCLIE, NOME, TIPO, ESTRES) values (31, 'FIRMA RJ', 'J', 'RJ');"
             "insert into CLIENTES (CDCLIE, NOME, TIPO, ESTRES) values (32, 'PESSOA MG', 'F', 'MG');"
             "insert into ICMS (ESTADO_ORG, ESTADO_DEST, ICMS_VENDA_PJ, ICMS_VENDA_PF, SUBSTITUICAO)"
             " values ('SP', 'RJ', 17.5, 19, 18.5);"
             "insert into ICMS (ESTADO_ORG, ESTADO_DEST, ICMS_VENDA_PJ, ICMS_VENDA_PF, SUBSTITUICAO)"
             " values ('SP', 'MG', 12, 7.125, null);");
    // Store 001 is in SP and client 31 in RJ, which picks the SP to RJ row; type J then takes the
    // rate from ICMS_VENDA_PJ, 17.5, and not the 19 beside it.
    const DadosIcms firma = LeDadosIcms(tdb.db(), QStringLiteral("001"), 31);
    EXPECT_TRUE(firma.linhaIcms);
    EXPECT_TRUE(firma.pessoaJuridica);
    EXPECT_DOUBLE_EQ(firma.aliquota, 17.5);
    EXPECT_DOUBLE_EQ(firma.substituicao, 18.5);
    const DadosIcms pessoa = LeDadosIcms(tdb.db(), QStringLiteral("001"), 32);
    // Type F takes ICMS_VENDA_PF. The stored 7.125 lies halfway between two decimals and goes up
    // to 7.13.
    EXPECT_DOUBLE_EQ(pessoa.aliquota, 7.13);
    // SUBSTITUICAO is null in this row and reads as 0.
    EXPECT_DOUBLE_EQ(pessoa.substituicao, 0);
}

// One row of the table of cases: the input first, then the expected results. Amounts are whole
// hundredths, so 100000 is 1,000.00.
struct CasoIcmsNotaPapel {
    const char* nome;
    // In the order the cases fill it: the rate, the substitution rate, whether the client is a
    // legal entity, and a last flag that is true only in the Suframa case.
    DadosIcms dados;
    qint64 total;
    qint64 frete;
    qint64 base, valor, baseSt, valorSt, produtos, totalNota;
};

// Needs no database: CalculaIcms works only from the values in EntradaIcms.
class CalculoIcmsNotaPapelTest : public ::testing::TestWithParam<CasoIcmsNotaPapel> {};

TEST_P(CalculoIcmsNotaPapelTest, FillsTheTaxBlock)
{
    const CasoIcmsNotaPapel c = GetParam();
    EntradaIcms e;
    e.dados = c.dados;
    e.totalLabel = Decimal(c.total, 2);
    e.totalProdutos = Decimal(c.total, 2);
    // extras[0] is the freight and extras[3] the IPI. extras[2] is left unset on purpose, to check
    // that an empty one comes out as zero.
    e.extras[0] = Decimal(c.frete, 2);
    e.extras[1] = Decimal(0, 2);
    e.extras[3] = Decimal(1000, 2);   // IPI 10,00
    const ResultadoIcms r = CalculaIcms(e);
    EXPECT_EQ(r.baseIcms.units(), c.base);
    EXPECT_EQ(r.valorIcms.units(), c.valor);
    // Substitution is expected for a legal entity with both rates above zero: its base is the
    // products plus 25 %, 1,250.00 for 1,000.00. Fisica18 and Juridica0 have a substitution rate
    // of 40 and still expect 0.
    EXPECT_EQ(r.baseSubst.units(), c.baseSt);
    // The tax on the substitution base less the ICMS already due: 40 % of 1,250.00 is 500.00, less
    // 120.00 gives 380.00. With 18.5 % and 17.5 % it is 231.25 less 175.00, that is 56.25.
    EXPECT_EQ(r.valorSubst.units(), c.valorSt);
    EXPECT_EQ(r.totalProdutos.units(), c.produtos);
    // Products, substitution tax, freight and IPI add up to the total; the ICMS itself does not.
    // Juridica0 gives 1,000.00 + 50.00 + 10.00 = 1,060.00, and Suframa, whose products drop to
    // 930.00, gives 930.00 + 212.50 + 10.00 = 1,152.50.
    EXPECT_EQ(r.totalNota.units(), c.totalNota);
    EXPECT_EQ(r.extras[2].units(), 0) << "an empty extra shows 0,00";
}

// The name of each case becomes part of the test's name, where GoogleTest accepts only letters,
// digits and underscores and no duplicates; hence 17e5 for 17.5.
INSTANTIATE_TEST_SUITE_P(
    Casos, CalculoIcmsNotaPapelTest,
    ::testing::Values(
        CasoIcmsNotaPapel{"Suframa", {18, 0, true, true}, 100000, 0, 0, 0, 125000, 21250, 93000, 93000 + 21250 + 1000},
        CasoIcmsNotaPapel{"Fisica18", {18, 40, false, false}, 100000, 0, 100000, 18000, 0, 0, 100000, 101000},
        CasoIcmsNotaPapel{"Juridica0", {0, 40, true, false}, 100000, 5000, 0, 0, 0, 0, 100000, 100000 + 5000 + 1000},
        CasoIcmsNotaPapel{"Juridica12", {12, 0, true, false}, 100000, 0, 100000, 12000, 0, 0, 100000, 101000},
        CasoIcmsNotaPapel{"Juridica12Subst40", {12, 40, true, false}, 100000, 0, 100000, 12000, 125000, 50000 - 12000, 100000,
                 100000 + 38000 + 1000},
        // A state's rate with decimals taxes at that rate, never at the whole rate nearest to it.
        CasoIcmsNotaPapel{"Fisica17e5", {17.5, 0, false, false}, 100000, 0, 100000, 17500, 0, 0, 100000, 101000},
        CasoIcmsNotaPapel{"Juridica17e5Subst18e5", {17.5, 18.5, true, false}, 100000, 0, 100000, 17500, 125000, 23125 - 17500,
                 100000, 100000 + 5625 + 1000}),
    [](const ::testing::TestParamInfo<CasoIcmsNotaPapel>& i) { return std::string(i.param.nome); });

} // namespace
