// The whole purchase through its posting rule, without windows, on a real database: the header's
// values, items and instalments in; the header, items, instalments, stock and payables out; a note
// the supplier already has refused with nothing written; a failure half-way leaving nothing.
#include "purchases/LancamentoCompras.h"

#include "core/ErroAplicacao.h"
#include "db/Database.h"
#include "db/Decimal.h"
#include "db/Query.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

// Fixture for the posting tests. The constructor seeds the registers a purchase refers to,
// compra() builds one consistent purchase for a test to post or alter, and linhas() reads the
// tables back through the same default transaction that GravaCompra is given.
class GravaCompraTest : public ::testing::Test {
protected:
    GravaCompraTest()
    {
        // Store 002 is there for the refusal test. The stock of P1 AZUL in store 001 starts at 3,
        // the number the later checks build on: 9 after a posted purchase of 6, still 3 after a
        // refusal or a failure.
        tdb.exec("insert into LOJA (CDLOJA, FANTASIA) values ('001', 'LOJA UM');"
                 "insert into LOJA (CDLOJA, FANTASIA) values ('002', 'LOJA DOIS');"
                 "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO, STATUS) values (10, 'ALFA LTDA', 'ALFA', 'F', 'A');"
                 "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO, STATUS) values (20, 'RAPIDO', 'RAPIDO', 'T', 'A');"
                 "insert into MEIOPGTO (CDMPG, DESCRMEIO) values ('BOL', 'BOLETO');"
                 "insert into CONTA (CODCONTA, DESCRCONTA, CDLOJA, TIPO) values (7, 'BANCO', '001', 'Banco');"
                 "insert into MOVIM (CDMOVIM, DESCRMOVIM, E_S) values ('01', 'COMPRA', 'E');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, CUSTO) values ('P1', 'PARAFUSO', 'A', 2);"
                 "insert into IMPOSTOMERC (CDMRC, ICMS) values ('P1', 0);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, CMPPER, PRECOMEDIO) values ('P1', 'AZUL', '001', 'A', 3, 0, 0)");
    }

    Transaction& t() { return tdb.db().defaultTransaction(); }

    // Gives one string per row with the columns joined by "|", numbers with the scale of their
    // column, as in "1|72.00|BOL|7". Queries that can return several rows need an order by, since
    // the lists are compared in order.
    QStringList linhas(const QString& sql)
    {
        Query q(tdb.db(), t());
        q.setSql(sql);
        return LinhasDaConsulta(q);
    }

    // The note 31 of supplier 10 into store 001: 6 of P1 at 12,50 less 0,50, freight of 4,00 by the
    // carrier 20 in a second instalment.
    static CompraLancada compra()
    {
        // The amounts must keep agreeing: 6 x (12,50 - 0,50) = 72,00 of goods, plus 4,00 of
        // freight = 76,00, which is also the sum of the two instalments.
        CompraLancada c;
        c.loja = QStringLiteral("001");
        c.fornecedor = 10;
        c.nota = QStringLiteral("31");
        c.emissao = QDate(2026, 12, 1);
        c.entrada = QDate(2026, 12, 2);
        c.pagar = true;
        c.planoCompra = QStringLiteral("0201010001");
        c.planoFrete = QStringLiteral("0201010002");
        c.usuario = QStringLiteral("ANA");
        c.momento = QDateTime(QDate(2026, 12, 2), QTime(10, 0));
        // These values are keyed by column and repeat the supplier, note, store and dates set
        // above, so a change must be made in both places. Decimal(400, 2) is 4.00: the digits
        // first, then the number of decimals.
        c.cabecalho = {{QStringLiteral("CDFRN"), 10},
                       {QStringLiteral("NDOCUM"), QStringLiteral("31")},
                       {QStringLiteral("CDLOJA"), QStringLiteral("001")},
                       {QStringLiteral("DTEMISSAO"), c.emissao},
                       {QStringLiteral("DTENTR"), c.entrada},
                       {QStringLiteral("PAGAR"), QStringLiteral("S")},
                       {QStringLiteral("TIPOFRETE"), QStringLiteral("1")},
                       {QStringLiteral("TPFRETE"), QStringLiteral("9")},
                       {QStringLiteral("FRETE"), QVariant::fromValue(Decimal(400, 2))},
                       {QStringLiteral("SUBTOTALNF"), QVariant::fromValue(Decimal(7200, 2))},
                       {QStringLiteral("TOTALNOTA"), QVariant::fromValue(Decimal(7600, 2))},
                       {QStringLiteral("PRAZO1"), 30}};
        ItemCompraLancado i;
        i.produto = QStringLiteral("P1");
        i.cor = QStringLiteral("AZUL");
        i.quantidade = 6;
        i.prunit = 12.5;
        i.desconto = 0.5;
        i.muda = QStringLiteral("N");
        i.cfop = QStringLiteral("1102");
        c.itens = {i};
        ParcelaCompraLancada p1;
        p1.parcela = 1;
        p1.vencimento = QDate(2026, 12, 31);
        // Instalment values are whole hundredths: 7200 is stored as 72.00 and 400 as 4.00.
        p1.valor = 7200;
        p1.meio = QStringLiteral("BOL");
        p1.conta = 7;
        // The copy keeps the due date, the payment means and the account, so both stored rows end
        // in BOL|7.
        ParcelaCompraLancada p2 = p1;
        p2.parcela = 2;
        p2.valor = 400;
        // This field sends the payable to the carrier; p1 leaves it unset and its payable stays
        // with supplier 10.
        p2.transportador = 20;
        c.parcelas = {p1, p2};
        return c;
    }

    TestDatabase tdb;
};

TEST_F(GravaCompraTest, APurchasesHeaderItemsAndInstalmentsGoInWhole)
{
    QStringList etapas;
    CompraLancada c = compra();
    // The callback holds etapas by reference, so the list must outlive the posting.
    c.etapa = [&](const QString& texto) { etapas << texto; };
    GravaCompra(t(), c);
    // USUARIOCAD and DATACAD are not in cabecalho: they are expected from usuario and momento.
    EXPECT_EQ(linhas("select CDFRN, NDOCUM, CDLOJA, DTEMISSAO, DTENTR, PAGAR, TIPOFRETE, TPFRETE, FRETE, SUBTOTALNF, "
                     "TOTALNOTA, PRAZO1, USUARIOCAD, DATACAD from CABCOMPRAS"),
              QStringList{"10|31|001|2026-12-01|2026-12-02|S|1|9|4.00|72.00|76.00|30|ANA|2026-12-02 10:00:00.000"});
    // DESCONTO is stored per unit, 0.5000, not as the 3.00 of the whole line.
    EXPECT_EQ(linhas("select ITEM, CDMRC, COR, CDLOJA, QUANTFAT, PRUNIT, DESCONTO, CFOP from MERCCOMPRAS"),
              QStringList{"1|P1|AZUL|001|6|12.5000|0.5000|1102"});
    EXPECT_EQ(linhas("select PARCELA, VALOR, CDMPG, CODCONTA from PARCCOMPRAS order by PARCELA"),
              (QStringList{"1|72.00|BOL|7", "2|4.00|BOL|7"}));
    EXPECT_EQ(linhas("select CDFRN, VLTIT from CONTASAPAGAR order by PARCELA"), (QStringList{"10|72.00", "20|4.00"}));
    EXPECT_EQ(linhas("select SDATEST from MERLOJ where CDMRC = 'P1'"), QStringList{"9"});
    // Looks for one step among those reported, so other steps may be added or reordered.
    EXPECT_TRUE(etapas.contains("STATUS: Analisando contas a pagar.")) << etapas.join(" / ").toStdString();
}

// The same note of the supplier, stored meanwhile at another workstation in this store or another.
TEST_F(GravaCompraTest, ANoteTheSupplierAlreadyHasIsRefusedAndNothingIsWritten)
{
    // The store is not part of what makes a note a duplicate: a row in 002 blocks the purchase
    // into 001 as well.
    for (const char* loja : {"001", "002"}) {
        SCOPED_TRACE(loja);
        tdb.exec(QStringLiteral("insert into CABCOMPRAS (CDFRN, NDOCUM, CDLOJA) values (10, '31', '%1')").arg(QLatin1String(loja)));
        // A try block instead of EXPECT_THROW because the message is compared too.
        try {
            GravaCompra(t(), compra());
            ADD_FAILURE() << "stored twice";
        } catch (const ErroDeEntrada& e) {
            EXPECT_EQ(e.mensagem(), kNotaCompraJaCadastrada);
        }
        // The one row is the one inserted above.
        EXPECT_EQ(linhas("select count(*) from CABCOMPRAS"), QStringList{"1"});
        EXPECT_EQ(linhas("select (select count(*) from MERCCOMPRAS) + (select count(*) from PARCCOMPRAS) "
                         "+ (select count(*) from CONTASAPAGAR) from RDB$DATABASE"),
                  QStringList{"0"});
        EXPECT_EQ(linhas("select SDATEST from MERLOJ where CDMRC = 'P1'"), QStringList{"3"});
        // Clears the table for the second store, where the count would otherwise be 2.
        tdb.exec("delete from CABCOMPRAS");
    }
}

TEST_F(GravaCompraTest, AFailureHalfWayLeavesNothing)
{
    tdb.exec("create exception EX_COMPRA_TESTE 'falha de teste';");
    {
        Query gatilho(tdb.db(), t());
        // Lets instalment 1 through and fails on 2, so the error comes from inside the posting and
        // not from a check before it.
        gatilho.setSql("create trigger TG_PARCCOMPRAS_TESTE for PARCCOMPRAS before insert as begin "
                       "if (new.PARCELA = 2) then exception EX_COMPRA_TESTE; end");
        gatilho.execSql();
        // Firebird puts the trigger into effect at commit, so this must come before the posting.
        t().commit();
    }
    EXPECT_THROW(GravaCompra(t(), compra()), std::exception);
    // Counts cannot be negative, so a sum of 0 proves each of the five tables empty.
    EXPECT_EQ(linhas("select (select count(*) from CABCOMPRAS) + (select count(*) from MERCCOMPRAS) "
                     "+ (select count(*) from PARCCOMPRAS) + (select count(*) from CONTASAPAGAR) "
                     "+ (select count(*) from LANCAMOVIM) from RDB$DATABASE"),
              QStringList{"0"});
    EXPECT_EQ(linhas("select SDATEST from MERLOJ where CDMRC = 'P1'"), QStringList{"3"});
}

} // namespace
