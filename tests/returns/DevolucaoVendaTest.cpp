// The sales-return posting on a real database: the stock, counter and ledger of each item through
// its alterations and the deletion, a colour the store keeps no balance of, the receivable
// discounts as they are added, changed and removed, a receivable gone since, and the numbering.
#include "tests/returns/AmbienteDevolucaoVenda.h"

#include "core/ErroAplicacao.h"
#include "core/RegistroLido.h"
#include "db/Query.h"
#include "finance/RegrasFinanceiras.h"

namespace {

// The tests call GravaDevolucaoVenda and ExcluiDevolucaoVenda without any window and read the
// tables afterwards. A first save returns the number of the return; put into the header's numero,
// it turns the next save into an alteration, which must move stock, ledger and discounts by the
// difference only. The usual proof is a snapshot from tudo taken before a step and compared after
// it, once a deletion or a rollback should have undone everything. The posting leaves the
// transaction to its caller, so a commit follows each success and a rollback each refusal.
class DevolucaoVendaTest : public AmbienteDevolucaoVenda {
protected:
    Transaction& t() { return dm->IBTransactionQuiroval; }
    // The commit makes the save visible to other connections, and being a retaining one it leaves
    // the transaction usable for the next call. Tests that expect a refusal call
    // GravaDevolucaoVenda directly, because they have to roll back instead.
    int grava(const CabecalhoDevolucaoVenda& c, const QList<ItemDevolucaoVenda>& itens,
              const QList<DescontoDevolucaoVenda>& descontos = {})
    {
        const int n = GravaDevolucaoVenda(t(), c, itens, descontos);
        t().commitRetaining();
        return n;
    }
    // Prices are in cents, so 1250 is 12,50. The rate of 18 and the CFOP 1202 are the same in all
    // items, and cost is not given at all: the posting has to find it.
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
    // The snapshot is taken before anything is saved, so the comparison at the end covers the
    // creation, the alterations and the deletion together.
    const QStringList antes = tudo();
    CabecalhoDevolucaoVenda c = cabecalhoDaVenda500();
    c.numero = grava(c, {item(1, "P1", "CX", 2, 1250), item(3, "P3", "", 2, 220)});
    // P1 in CX starts at 100 in stock and 5 on the counter. The steps return 2, then 3, then 2
    // again, so the quantity is moved once up and once down: 103|8 is one more than 102|7, not
    // three more. The ledger value follows as 2 × 12,50 = 25,00 and 3 × 12,50 = 37,50.
    const struct {
        double quantidade;
        const char* saldo;
        const char* razao;
    } passos[] = {{2, "102|7", "2|25.00"}, {3, "103|8", "3|37.50"}, {2, "102|7", "2|25.00"}};
    bool primeiro = true;
    for (const auto& p : passos) {
        SCOPED_TRACE(p.quantidade);
        // The first step describes the return as just created above, so it is only checked. The
        // later ones save over the same number, which must come back unchanged.
        if (!primeiro)
            EXPECT_EQ(grava(c, {item(1, "P1", "CX", p.quantidade, 1250), item(3, "P3", "", 2, 220)}), c.numero);
        primeiro = false;
        EXPECT_EQ(saldo("P1", "CX"), p.saldo);
        EXPECT_EQ(razao().value(0), QStringLiteral("P1|CX|001|03|%1|%2|4455|3").arg(QLatin1String(p.razao)).arg(c.numero));
        EXPECT_EQ(saldo("P3", ""), "52|3") << "the product kept without colour moves its empty-colour row";
        // One ledger row for each item, however often the return is saved: an alteration replaces
        // the row's figures and does not add a correcting row.
        EXPECT_EQ(razao().size(), 2);
    }
    // The costs 2.35 and 1.15 were not in the items handed over, so the posting filled them in.
    // Item numbers are kept as given, with the gap between 1 and 3.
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
    // A second deletion finds no such return and reports it by returning false, without an
    // exception.
    EXPECT_FALSE(ExcluiDevolucaoVenda(t(), QStringLiteral("001"), c.numero));
}

TEST_F(DevolucaoVendaTest, AColourWithoutBalanceRowWritesTheLedgerOnlyAndAnotherStoresRowIsNotTouched)
{
    // The sale gets a row in colour XX so that a return of it has something to refer to, while
    // MERLOJ has no balance for that colour. This separates what was sold from what the store
    // keeps count of.
    tdb.exec("insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, TBOLETO, CDMRC, COR, QUANTIDADE, PRUNIT, CFOP, ICMS)"
             " values ('001', 500, 4, 'V', 'P1', 'XX', 2, 10, '5102', 12)");
    const int n = grava(cabecalhoDaVenda500(), {item(0, "P1", "XX", 2, 1000), item(1, "P1", "CX", 1, 1250)});
    // The posting must not create a balance row for the colour. The movement still goes to the
    // ledger, with 2 × 10,00 = 20,00.
    EXPECT_EQ(gravado("select count(*) from MERLOJ where COR = 'XX'"), QStringList{"0"});
    EXPECT_EQ(razao().value(1), QStringLiteral("P1|XX|001|03|2|20.00|%1|4455|3").arg(n));
    // Store 002 has its own balance of the same product and colour. An update that left the store
    // out of its condition would change this row as well.
    EXPECT_EQ(saldo("P1", "CX", "002"), "30|2");
    // Deleting has to cope with the absent balance row too, and still take back the one box of CX,
    // from 101 to 100.
    ExcluiDevolucaoVenda(t(), QStringLiteral("001"), n);
    t().commitRetaining();
    EXPECT_TRUE(razao().isEmpty());
    EXPECT_EQ(saldo("P1", "CX"), "100|5");
}

TEST_F(DevolucaoVendaTest, DiscountsMoveByTheirDifferenceAndARemovedOrUntickedOneIsGivenBack)
{
    CabecalhoDevolucaoVenda c = cabecalhoDaVenda500();
    c.poe(QStringLiteral("TIPOCRED"), QStringLiteral("D"));
    const QList<ItemDevolucaoVenda> itens{item(1, "P1", "CX", 3, 1250)};
    // Title 72 starts at 50,00 and 71 at zero. A discount of 40,00 gives 90,00; lowering it to
    // 25,00 gives 75,00, a move of −15,00; leaving it out brings back 50,00. In the last step the
    // list still names title 71, but the header is unticked, so the list is ignored and its 12,50
    // is given back.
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
        c.poe(QStringLiteral("TIPOCRED"), (p.marcado) ? QStringLiteral("D") : QStringLiteral(""));
        // The number goes back into the header, so the first step creates the return and the
        // others alter it. Each step therefore starts from the discounts stored by the one before.
        c.numero = grava(c, itens, p.descontos);
        EXPECT_EQ(descontoDe(72), p.desconto72);
        EXPECT_EQ(descontoDe(71), p.desconto71);
        EXPECT_EQ(gravado(QStringLiteral("select count(*) from DEVTITULOSVENDAS where NBOLETO = %1").arg(c.numero)),
                  QStringList{QString::number(p.linhas)});
        // The brackets make an empty value visible as []. A null would make the whole expression
        // null, so the check also tells empty from null.
        EXPECT_EQ(gravado(QStringLiteral("select '[' || TIPOCRED || ']' from CABDEVVENDAS where NBOLETO = %1").arg(c.numero)),
                  QStringList{QStringLiteral("[%1]").arg(QLatin1String(p.tipocred))});
    }
    EXPECT_EQ(descontoDe(73), "0.00");
}

TEST_F(DevolucaoVendaTest, AReceivableGoneSinceRefusesAChangeAndTheDeletionGivesItNothing)
{
    CabecalhoDevolucaoVenda c = cabecalhoDaVenda500();
    c.poe(QStringLiteral("TIPOCRED"), QStringLiteral("D"));
    const QList<ItemDevolucaoVenda> itens{item(1, "P1", "CX", 3, 1250)};
    c.numero = grava(c, itens, {desconto(72, 2, 4000), desconto(71, 1, 1000)});
    tdb.exec("delete from CONTASARECEBER where SEQUENCIA = 72");
    // Taken after the receivable is deleted, so that the comparison below measures the refused
    // save alone.
    const QStringList antes = tudo();
    // Refused in words the clerk can act on, not as a program's error.
    try {
        // Only title 72 changes, from 40,00 to 30,00, and it no longer exists, so there is nowhere
        // to give the 10,00 back. The unchanged title 71 must not be enough to let the save
        // through.
        GravaDevolucaoVenda(t(), c, itens, {desconto(72, 2, 3000), desconto(71, 1, 1000)});
        ADD_FAILURE() << "a discount moved on a receivable that is gone";
    } catch (const ErroDeEntrada& e) {
        EXPECT_EQ(e.mensagem(), QStringLiteral("A venda 500 foi alterada em outra estação: o título 72 (parcela 2) que esta "
                                               "devolução desconta não existe mais.\rNada foi gravado: escolha de novo os "
                                               "títulos a descontar."));
    }
    t().rollbackRetaining();
    EXPECT_EQ(tudo(), antes);
    // The deletion is more tolerant than the alteration: it skips the lost receivable, gives 71
    // its 10,00 back and removes both stored discounts. Otherwise the return could never be
    // deleted.
    ASSERT_TRUE(ExcluiDevolucaoVenda(t(), QStringLiteral("001"), c.numero));
    t().commitRetaining();
    EXPECT_EQ(descontoDe(71), "0.00");
    EXPECT_EQ(gravado("select count(*) from DEVTITULOSVENDAS"), QStringList{"0"});
}

// The save holds every receivable new to the return to those the discount windows offer, read
// under its lock, whatever the caller hands it: the returned sale's own (one note), the client's at
// the store (several notes), never a received one. Anything else is refused naming the title, and
// nothing of the save is kept.
TEST_F(DevolucaoVendaTest, ANewDiscountTakesOnlyAnOpenReceivableTheReturnMayDiscount)
{
    // Each new row misses the return's own receivables in one way: 81 by the sale, 82 by the
    // client, 83 by the store, 84 by its situation and 85 by its origin. A filter that forgot one
    // of these columns would fail on exactly one case.
    tdb.exec("insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDCLIE, DTVND) values ('001', 501, 'V', 3, '2026-03-09');"
             "insert into CONTASARECEBER (SEQUENCIA, CDCLIE, CDLOJA, NBOLETO, PARCELA, VLTIT, DESCONTO, SITUACAO, ORIGEM)"
             " values (81, 3, '001', 501, 1, 90, 0, 'A', 'V');"
             "insert into CONTASARECEBER (SEQUENCIA, CDCLIE, CDLOJA, NBOLETO, PARCELA, VLTIT, DESCONTO, SITUACAO)"
             " values (82, 4, '001', 500, 1, 80, 0, 'A');"
             "insert into CONTASARECEBER (SEQUENCIA, CDCLIE, CDLOJA, NBOLETO, PARCELA, VLTIT, DESCONTO, SITUACAO)"
             " values (83, 3, '002', 500, 1, 70, 0, 'A');"
             "insert into CONTASARECEBER (SEQUENCIA, CDCLIE, CDLOJA, NBOLETO, PARCELA, VLTIT, DESCONTO, SITUACAO)"
             " values (84, 3, '001', 500, 4, 60, 0, 'R');"
             "insert into CONTASARECEBER (SEQUENCIA, CDCLIE, CDLOJA, NBOLETO, PARCELA, VLTIT, DESCONTO, SITUACAO, ORIGEM)"
             " values (85, 3, '001', 500, 5, 50, 0, 'A', 'T')");
    CabecalhoDevolucaoVenda umaNota = cabecalhoDaVenda500();
    umaNota.poe(QStringLiteral("TIPOCRED"), QStringLiteral("D"));
    // The copy keeps the client and store but carries NF 8801 and the several-notes mark. Titles
    // 81 and 85, refused for one note, are therefore taken here, since only client and store
    // count.
    CabecalhoDevolucaoVenda variasNotas = umaNota;
    variasNotas.poe(QStringLiteral("NF"), QStringLiteral("8801"));
    variasNotas.variasNotas = true;
    const QList<ItemDevolucaoVenda> itens{item(1, "P1", "CX", 1, 1250)};
    const QList<ItemDevolucaoVenda> itensVarias{item(0, "P1", "CX", 1, 1250)};
    const QString daVenda = QStringLiteral(" não é da venda 500 desta devolução e não pode ser descontado por ela.");
    const struct {
        bool varias;
        qint64 sequencia;
        int parcela;
        QString recusa;   // empty: taken
    } casos[] = {
        {false, 71, 1, {}},
        {false, 81, 1, "O título 81 (parcela 1)" + daVenda},   // another sale of the client
        {false, 82, 1, "O título 82 (parcela 1)" + daVenda},   // the sale's number, another client
        {false, 83, 1, "O título 83 (parcela 1)" + daVenda},   // the sale's number, another store
        {false, 85, 5, "O título 85 (parcela 5)" + daVenda},   // the agency sale of that number
        {false, 84, 4, kParcelaLiquidadaDevVenda},
        {false, 73, 3, {}},   // a situation other than received, as the deletion gives it back
        {false, 999, 1, "A venda 500 foi alterada em outra estação: o título 999 (parcela 1) que esta devolução desconta não "
                        "existe mais.\rNada foi gravado: escolha de novo os títulos a descontar."},
        {true, 81, 1, {}},
        {true, 85, 5, {}},
        {true, 82, 1, "O título 82 (parcela 1) não é do cliente 3 nesta loja e não pode ser descontado por esta devolução."},
        {true, 83, 1, "O título 83 (parcela 1) não é do cliente 3 nesta loja e não pode ser descontado por esta devolução."},
        {true, 84, 4, kParcelaLiquidadaDevVenda},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.varias).arg(c.sequencia).toStdString());
        // Each case must leave the tables as it found them, either by deleting the return it saved
        // or by rolling back. That keeps the cases independent, although they share receivables.
        const QStringList antes = tudo();
        const CabecalhoDevolucaoVenda& cab = c.varias ? variasNotas : umaNota;
        const QList<DescontoDevolucaoVenda> descontos{desconto(c.sequencia, c.parcela, 1000)};
        try {
            const int n = GravaDevolucaoVenda(t(), cab, c.varias ? itensVarias : itens, descontos);
            t().commitRetaining();
            EXPECT_TRUE(c.recusa.isEmpty()) << "taken";
            // All the titles that are taken start with no discount, so 1000 cents must show as
            // exactly 10.00.
            EXPECT_EQ(descontoDe(static_cast<int>(c.sequencia)), "10.00");
            EXPECT_TRUE(ExcluiDevolucaoVenda(t(), QStringLiteral("001"), n));
            t().commitRetaining();
        } catch (const std::exception& e) {
            // This also catches an error where none was expected: recusa is then empty and the
            // comparison fails with the text of the message.
            EXPECT_EQ(QString::fromUtf8(e.what()), c.recusa);
            t().rollbackRetaining();
        }
        EXPECT_EQ(tudo(), antes);
    }

    // An alteration holds the new receivable to the sale and client it stores, not to what the
    // caller says.
    umaNota.numero = grava(umaNota, itens, {desconto(71, 1, 1000)});
    const QStringList antes = tudo();
    // The header now claims sale 501 and client 4, and title 81 does belong to sale 501. If the
    // posting believed the caller, it would take the title; the refusal has to name sale 500, the
    // one stored.
    CabecalhoDevolucaoVenda outra = umaNota;
    outra.poe(QStringLiteral("NF"), QStringLiteral("501"));
    outra.poe(QStringLiteral("CDCLIE"), 4);
    try {
        GravaDevolucaoVenda(t(), outra, itens, {desconto(71, 1, 1000), desconto(81, 1, 500)});
        ADD_FAILURE() << "another sale's receivable was taken";
    } catch (const ErroDeEntrada& e) {
        EXPECT_EQ(e.mensagem(), "O título 81 (parcela 1)" + daVenda);
    }
    t().rollbackRetaining();
    EXPECT_EQ(tudo(), antes);
    // A stored discount keeps moving as before.
    grava(outra, itens, {desconto(71, 1, 1500)});
    EXPECT_EQ(descontoDe(71), "15.00");
}

TEST_F(DevolucaoVendaTest, OtherReturnsOfTheSaleCountAndNumbersAreNeverGivenTwice)
{
    // The colour of the second return is written cx and below the product as p1, so the sums must
    // ignore case. Two and a half of the three boxes are then returned.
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
    // The set alone would accept a number below b. Since b was the highest and was deleted, a
    // numbering by the highest stored number plus one would have given it out again.
    EXPECT_GT(d, b);
}

// This workstation reads return N as its editor does; another changes its header, or deletes it,
// and commits; the save over the header as read is refused, inside its transaction, with the
// registers' message, and writes nothing (items, stock and discounts included).
TEST_F(DevolucaoVendaTest, AStaleHeaderIsRefused)
{
    // The first case is the control: without it, a save that refused everything would pass. The
    // two updates touch different columns, and neither is one that the return's items depend on,
    // so the whole header row is compared and not just a part.
    const struct {
        const char* outraEstacao;   // none: nothing changed elsewhere, the save goes through
        QString mensagem;
    } casos[] = {
        {nullptr, QString()},
        {"update CABDEVVENDAS set OBS = 'MUDOU NA OUTRA'", RegistroLido::MensagemAlterado()},
        {"update CABDEVVENDAS set CONTAFRETE = '1'", RegistroLido::MensagemAlterado()},
        {"delete from CABDEVVENDAS", RegistroLido::MensagemExcluido()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.outraEstacao ? c.outraEstacao : "nada");
        // Earlier rounds leave their return behind, and the statements of the other workstation
        // have no condition. Emptying the tables makes sure that they hit only the return created
        // next.
        tdb.exec("delete from DEVMERCVENDAS; delete from DEVTITULOSVENDAS; delete from CABDEVVENDAS");
        CabecalhoDevolucaoVenda cab = cabecalhoDaVenda500();
        cab.numero = grava(cab, {item(1, "P1", "CX", 2, 1250)});
        RegistroLido lido;
        // The row is read by store and number after the first save and before the other connection
        // changes it. This reading is what the later save compares with.
        lido.Le(t(), QStringLiteral("CABDEVVENDAS"), {{QStringLiteral("CDLOJA"), QStringLiteral("001")}, {QStringLiteral("NBOLETO"), cab.numero}});
        t().commitRetaining();
        if (c.outraEstacao) {
            auto outra = tdb.connectAgain();
            Transaction t2(*outra);
            t2.start();
            ExecutaSql(t2, QString::fromLatin1(c.outraEstacao), {});
            t2.commit();
        }
        // Taken after the other workstation's commit, so its change belongs to the expected state:
        // the refusal must not undo it either.
        const QStringList antes = tudo();
        // The header holds only a pointer to the reading, so lido has to live until the save is
        // over.
        cab.lido = &lido;
        cab.poe(QStringLiteral("OBS"), QStringLiteral("DESTA ESTACAO"));
        try {
            // The quantity drops from 2 to 1 as well as the note changing, so a save that wrote
            // items before checking the header would show in stock and ledger. When it goes
            // through, the total becomes 1 × 12,50.
            GravaDevolucaoVenda(t(), cab, {item(1, "P1", "CX", 1, 1250)}, {});
            t().commitRetaining();
            EXPECT_TRUE(c.mensagem.isEmpty()) << "saved over another workstation's change";
            EXPECT_EQ(gravado("select OBS, TOTBOLETO from CABDEVVENDAS"), QStringList{"DESTA ESTACAO|12.50"});
        } catch (const ErroDeEntrada& e) {
            EXPECT_EQ(e.mensagem(), c.mensagem);
            t().rollbackRetaining();
            EXPECT_EQ(tudo(), antes);
        }
    }
}

} // namespace
