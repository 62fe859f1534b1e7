// The sales-return posting on a real database: the stock, counter and ledger of each item through
// its alterations and the deletion, a colour the store keeps no balance of, the receivable
// discounts as they are added, changed and removed, a receivable gone since, and the numbering.
#include "tests/returns/AmbienteDevolucaoVenda.h"

#include "finance/RegrasFinanceiras.h"

namespace {

class DevolucaoVendaTest : public AmbienteDevolucaoVenda {
protected:
    Transaction& t() { return dm->IBTransactionQuiroval; }
    int grava(const CabecalhoDevolucaoVenda& c, const QList<ItemDevolucaoVenda>& itens,
              const QList<DescontoDevolucaoVenda>& descontos = {})
    {
        const int n = GravaDevolucaoVenda(t(), c, itens, descontos);
        t().commitRetaining();
        return n;
    }
    static ItemDevolucaoVenda item(int numero, const char* produto, const char* cor, double quantidade, Centavos preco)
    {
        return ItemDevolucaoVenda{numero, QLatin1String(produto), QLatin1String(cor), quantidade, preco, 18, QStringLiteral("1202")};
    }
    static DescontoDevolucaoVenda desconto(qint64 sequencia, int parcela, Centavos valor)
    {
        return DescontoDevolucaoVenda{sequencia, parcela, QStringLiteral("Devolução de venda "), valor, QStringLiteral("01"),
                                      QDate(2026, 5, 2)};
    }
};

TEST_F(DevolucaoVendaTest, AnItemsQuantityChangeMovesStockCounterAndLedgerAndTheDeletionNetsEverything)
{
    const QStringList antes = tudo();
    CabecalhoDevolucaoVenda c = cabecalhoDaVenda500();
    c.numero = grava(c, {item(1, "P1", "CX", 2, 1250), item(3, "P3", "", 2, 220)});
    const struct {
        double quantidade;
        const char* saldo;
        const char* razao;
    } passos[] = {{2, "102|7", "2|25.00"}, {3, "103|8", "3|37.50"}, {2, "102|7", "2|25.00"}};
    bool primeiro = true;
    for (const auto& p : passos) {
        SCOPED_TRACE(p.quantidade);
        if (!primeiro)
            EXPECT_EQ(grava(c, {item(1, "P1", "CX", p.quantidade, 1250), item(3, "P3", "", 2, 220)}), c.numero);
        primeiro = false;
        EXPECT_EQ(saldo("P1", "CX"), p.saldo);
        EXPECT_EQ(razao().value(0), QStringLiteral("P1|CX|001|03|%1|%2|4455|3").arg(QLatin1String(p.razao)).arg(c.numero));
        EXPECT_EQ(saldo("P3", ""), "52|3") << "the product kept without colour moves its empty-colour row";
        EXPECT_EQ(razao().size(), 2);
    }
    EXPECT_EQ(gravado(QStringLiteral("select ITEM, CDMRC, COR, QUANTIDADE, PRUNIT, PRCUSTO, ICMS, CFOP, CDLOJA "
                                     "from DEVMERCVENDAS where NBOLETO = %1 order by ITEM").arg(c.numero)),
              (QStringList{"1|P1|CX|2|12.50|2.35|18.00|1202|001", "3|P3||2|2.20|1.15|18.00|1202|001"}));
    // A stored item left out of the table is taken back and deleted.
    grava(c, {item(1, "P1", "CX", 3, 1250)});
    EXPECT_EQ(saldo("P3", ""), "50|1");
    EXPECT_EQ(razao().size(), 1);
    EXPECT_EQ(gravado(QStringLiteral("select TOTBOLETO from CABDEVVENDAS where NBOLETO = %1").arg(c.numero)),
              QStringList{"37.50"});

    EXPECT_TRUE(ExcluiDevolucaoVenda(t(), QStringLiteral("001"), c.numero));
    t().commitRetaining();
    EXPECT_EQ(tudo(), antes);
    EXPECT_FALSE(ExcluiDevolucaoVenda(t(), QStringLiteral("001"), c.numero));
}

TEST_F(DevolucaoVendaTest, AColourWithoutBalanceRowWritesTheLedgerOnlyAndAnotherStoresRowIsNotTouched)
{
    tdb.exec("insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, TBOLETO, CDMRC, COR, QUANTIDADE, PRUNIT, CFOP, ICMS)"
             " values ('001', 500, 4, 'V', 'P1', 'XX', 2, 10, '5102', 12)");
    const int n = grava(cabecalhoDaVenda500(), {item(0, "P1", "XX", 2, 1000), item(1, "P1", "CX", 1, 1250)});
    EXPECT_EQ(gravado("select count(*) from MERLOJ where COR = 'XX'"), QStringList{"0"});
    EXPECT_EQ(razao().value(1), QStringLiteral("P1|XX|001|03|2|20.00|%1|4455|3").arg(n));
    EXPECT_EQ(saldo("P1", "CX", "002"), "30|2");
    ExcluiDevolucaoVenda(t(), QStringLiteral("001"), n);
    t().commitRetaining();
    EXPECT_TRUE(razao().isEmpty());
    EXPECT_EQ(saldo("P1", "CX"), "100|5");
}

TEST_F(DevolucaoVendaTest, DiscountsMoveByTheirDifferenceAndARemovedOrUntickedOneIsGivenBack)
{
    CabecalhoDevolucaoVenda c = cabecalhoDaVenda500();
    c.descontaTitulos = true;
    const QList<ItemDevolucaoVenda> itens{item(1, "P1", "CX", 3, 1250)};
    const struct {
        bool marcado;
        QList<DescontoDevolucaoVenda> descontos;
        const char* desconto72;
        const char* desconto71;
        int linhas;
        const char* tipocred;
    } passos[] = {
        {true, {desconto(72, 2, 4000)}, "90.00", "0.00", 1, "D"},
        {true, {desconto(72, 2, 2500), desconto(71, 1, 1250)}, "75.00", "12.50", 2, "D"},
        {true, {desconto(71, 1, 1250)}, "50.00", "12.50", 1, "D"},
        {false, {desconto(71, 1, 1250)}, "50.00", "0.00", 0, ""},
    };
    for (const auto& p : passos) {
        SCOPED_TRACE(p.desconto72);
        c.descontaTitulos = p.marcado;
        c.numero = grava(c, itens, p.descontos);
        EXPECT_EQ(descontoDe(72), p.desconto72);
        EXPECT_EQ(descontoDe(71), p.desconto71);
        EXPECT_EQ(gravado(QStringLiteral("select count(*) from DEVTITULOSVENDAS where NBOLETO = %1").arg(c.numero)),
                  QStringList{QString::number(p.linhas)});
        EXPECT_EQ(gravado(QStringLiteral("select '[' || TIPOCRED || ']' from CABDEVVENDAS where NBOLETO = %1").arg(c.numero)),
                  QStringList{QStringLiteral("[%1]").arg(QLatin1String(p.tipocred))});
    }
    EXPECT_EQ(descontoDe(73), "0.00");
}

TEST_F(DevolucaoVendaTest, AReceivableGoneSinceRefusesAChangeAndTheDeletionGivesItNothing)
{
    CabecalhoDevolucaoVenda c = cabecalhoDaVenda500();
    c.descontaTitulos = true;
    const QList<ItemDevolucaoVenda> itens{item(1, "P1", "CX", 3, 1250)};
    c.numero = grava(c, itens, {desconto(72, 2, 4000), desconto(71, 1, 1000)});
    tdb.exec("delete from CONTASARECEBER where SEQUENCIA = 72");
    const QStringList antes = tudo();
    EXPECT_THROW(GravaDevolucaoVenda(t(), c, itens, {desconto(72, 2, 3000), desconto(71, 1, 1000)}), ErroFinanceiro);
    t().rollbackRetaining();
    EXPECT_EQ(tudo(), antes);
    ASSERT_TRUE(ExcluiDevolucaoVenda(t(), QStringLiteral("001"), c.numero));
    t().commitRetaining();
    EXPECT_EQ(descontoDe(71), "0.00");
    EXPECT_EQ(gravado("select count(*) from DEVTITULOSVENDAS"), QStringList{"0"});
}

TEST_F(DevolucaoVendaTest, OtherReturnsOfTheSaleCountAndNumbersAreNeverGivenTwice)
{
    const int a = grava(cabecalhoDaVenda500(), {item(1, "P1", "CX", 2, 1250)});
    const int b = grava(cabecalhoDaVenda500(), {item(1, "P1", "cx", 0.5, 1250)});
    // What is left of the sale's 3 boxes; store 002 has no sale 500, so only the client's bound counts.
    EXPECT_DOUBLE_EQ(QuantidadeADevolver(t(), "001", "500", 3, "p1", "CX", b).resto, 1);
    EXPECT_DOUBLE_EQ(QuantidadeADevolver(t(), "001", "500", 3, "P1", "CX", 0).resto, 0.5);
    EXPECT_DOUBLE_EQ(QuantidadeADevolver(t(), "002", "500", 3, "P1", "CX", 0).resto, 0.5);
    EXPECT_DOUBLE_EQ(QuantidadeADevolver(t(), "001", "500", 3, "P1", "CX", 0).comprado, 3);
    ExcluiDevolucaoVenda(t(), QStringLiteral("001"), b);
    t().commitRetaining();
    // Another workstation's save meanwhile takes the next number; none repeats a deleted one.
    auto outra = tdb.connectAgain();
    Transaction tr(*outra);
    const int c = GravaDevolucaoVenda(tr, cabecalhoDaVenda500(), {item(1, "P1", "CX", 0.5, 1250)}, {});
    tr.commit();
    const int d = grava(cabecalhoDaVenda500(), {item(1, "P1", "CX", 0.5, 1250)});
    EXPECT_EQ(QSet<int>({a, b, c, d}).size(), 4);
    EXPECT_GT(d, b);
}

} // namespace
