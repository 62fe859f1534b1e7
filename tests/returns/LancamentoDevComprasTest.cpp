// The posting of a purchase return on a real database: the exits "53" with SDATEST and DEVFOR, the
// payable discounts, an alteration that posts only its differences (removed lines and entries
// taken back), the deletion that nets every counter to zero, and the refusals.
#include "tests/returns/AmbienteDevCompras.h"

#include "core/ErroAplicacao.h"
#include "core/RegistroLido.h"
#include "db/Query.h"
#include "db/Database.h"
#include "finance/RegrasFinanceiras.h"
#include "finance/TitulosPagar.h"
#include "purchases/LancamentoCompras.h"

namespace {

// The tests build a header, its lines and its payable entries, save them through grava and read
// the tables back as text, with columns joined by a bar and a marker for null. The work shares one
// default transaction. A successful save is committed, while a refused one throws before the
// commit, so the test must roll back itself before it compares the tables with the state taken
// earlier.
class LancamentoDevComprasTest : public AmbienteDevCompras {
protected:
    Transaction& t() { return dm->DbQuiroval.defaultTransaction(); }
    // With number 0 the save creates a return; with the number of a stored one it alters that
    // return. Supplier 10, store 001 and note 900 are the same three values the tests pass to
    // ItensDaCompraDevolvida, so header and lines speak of one purchase. TIPOCRED "D" keeps the
    // payable discounts, and tests that want none overwrite it with an empty text.
    DevolucaoCompra cabecalho(int numero = 0)
    {
        DevolucaoCompra d;
        d.numero = numero;
        d.loja = QStringLiteral("001");
        d.poe(QStringLiteral("NF"), QStringLiteral("900"));
        d.poe(QStringLiteral("NF1"), QStringLiteral("77"));
        d.poe(QStringLiteral("DTDEVOL"), QDate(2026, 3, 1));
        d.poe(QStringLiteral("CDFRN"), 10);
        d.poe(QStringLiteral("TIPOCRED"), QStringLiteral("D"));
        return d;
    }
    // The value is in cents: 10000 is a discount of 100,00. The sequence picks the row of
    // CONTASAPAGAR, while the instalment number goes into the note text and into the refusal
    // message.
    static TituloDevCompra titulo(qint64 sequencia, int parcela, Centavos valor)
    {
        TituloDevCompra e;
        e.sequencia = sequencia;
        e.parcela = parcela;
        e.valor = valor;
        e.meio = QStringLiteral("BOL");
        e.obs = QStringLiteral("Devolução da parcela nº ") + QString::number(parcela);
        return e;
    }
    // Saves as the editor would. For a stored return it first reads the lines and entries now in
    // the database and hands them over beside the new ones, which is what lets the posting work
    // out differences. Returns the number of the return.
    int grava(const DevolucaoCompra& d, const QList<LinhaDevCompra>& linhas, const QList<TituloDevCompra>& titulos)
    {
        const QList<LinhaDevCompra> gravadas = d.numero ? LinhasGravadasDevCompra(t(), d.loja, d.numero) : QList<LinhaDevCompra>{};
        const QList<TituloDevCompra> gravados = d.numero ? TitulosGravadosDevCompra(t(), d.loja, d.numero) : QList<TituloDevCompra>{};
        // User and time are fixed, so the tests can expect ANA and 2026-03-01 10:00 in the audit
        // columns.
        const int n = GravaDevolucaoCompra(t(), d, linhas, titulos, gravadas, gravados, QStringLiteral("ANA"),
                                           QDateTime(QDate(2026, 3, 1), QTime(10, 0)));
        // Reached only when the save did not throw. After an exception the transaction is still
        // open, and the caller has to roll it back.
        t().commit();
        return n;
    }
    // Stock and quantity returned to the supplier, per product and colour of store 001 only. In
    // the tests their sum stays constant for each row while the return changes: blue goes from 16
    // and 4 to 17 and 3, always 20.
    QStringList saldos()
    {
        return gravado("select CDMRC, COR, SDATEST, DEVFOR from MERLOJ where LOJA = '001' order by CDMRC, COR");
    }
};

TEST_F(LancamentoDevComprasTest, ThePurchasesItemsBecomeLinesWithTheirUnitIpi)
{
    const QList<LinhaDevCompra> itens = ItensDaCompraDevolvida(t(), QStringLiteral("001"), 10, QStringLiteral("900"));
    QStringList r;
    for (const LinhaDevCompra& l : itens)
        r << QStringLiteral("%1|%2|%3|%4|%5").arg(l.produto, l.cor).arg(l.quantidade).arg(l.prunit).arg(l.ipi);
    EXPECT_EQ(r, QStringList({"P1|AZUL|4|20|3", "P2||2|5|0", "P1|VERDE|5|12.3456|0", "P1|PRETO|2.5|2|0"}));
    // The unit IPI is added to the price before multiplying: blue is 4 x (20 + 3) = 92,00. Green
    // is 5 x 12,3456 = 61,728, rounded to 61,73. With 10,00 and 5,00 the total is 168,73.
    EXPECT_EQ(TotalDevCompra(itens), 9200 + 1000 + 6173 + 500);
    // Each line rounded once, then added: two lines of half a cent are a cent each (the rounding
    // of their sum would say one), and 346,5 x 98,7654 is 34.222,21 exactly (34.222,2111).
    EXPECT_EQ(TotalDevCompra({{"P1", "", "", 1, 0.005, 0}, {"P2", "", "", 1, 0.005, 0}}), 2);
    EXPECT_EQ(TotalDevCompra({{"P1", "", "", 346.5, 98.7654, 0}}), 3422221);
}

TEST_F(LancamentoDevComprasTest, EveryChangeOfAStoredReturnMovesItsCountersAndTheDeletionNetsThemToZero)
{
    // The state before the first save is the yardstick for the end of the test, when the return
    // has been created, altered three times and deleted.
    const QStringList antes = estadoDev();
    QList<LinhaDevCompra> linhas = ItensDaCompraDevolvida(t(), QStringLiteral("001"), 10, QStringLiteral("900"));
    linhas[2].quantidade = 5;   // green
    const int n = grava(cabecalho(), linhas, {titulo(501, 1, 10000), titulo(502, 2, 5000)});
    ASSERT_GT(n, 0);
    // The header total includes the IPI, hence 168,73. A new return records who created it and
    // leaves the alteration date null.
    EXPECT_EQ(gravado(QStringLiteral("select NF, NF1, NFE, TOTBOLETO, TIPOCRED, USUARIOCAD, DATAALT from CABDEVCOMPRAS "
                                     "where NBOLETO = %1").arg(n)),
              QStringList{"900|77|0|168.73|D|ANA|<null>"});
    // Two colours of one product: two rows, two exits, two balances; black has no balance row.
    EXPECT_EQ(saldos(), QStringList({"P1|AZUL|16|4", "P1|VERDE|-4|5", "P2||6|2"}));
    // The same product and colour in store 002 must stay as it was, since the return belongs to
    // store 001.
    EXPECT_EQ(gravado("select LOJA, SDATEST, DEVFOR from MERLOJ where LOJA = '002' and CDMRC = 'P1' and COR = 'VERDE'"),
              QStringList{"002|6|0"});
    // The ledger value leaves the IPI out: blue is 4 x 20 = 80,00, not 92,00. NDCASS holds the
    // number of the return, and NF holds 77, which is the header's NF1 and not the purchase's note
    // 900. Black has its exit here even though it has no balance row.
    EXPECT_EQ(gravado(QStringLiteral("select CDMRC, COR, LOJAORG, LOJADES, NDCASS, CDMOVIM, NF, QUANTIDADE, VALOR, CDCLIE, "
                                     "CDCOM, DTMVMRC from LANCAMOVIM order by CDMRC, COR")),
              QStringList({QStringLiteral("P1|AZUL|001|<null>|%1|53|77|4|80.00|<null>|<null>|2026-03-01").arg(n),
                           QStringLiteral("P1|PRETO|001|<null>|%1|53|77|2.5|5.00|<null>|<null>|2026-03-01").arg(n),
                           QStringLiteral("P1|VERDE|001|<null>|%1|53|77|5|61.73|<null>|<null>|2026-03-01").arg(n),
                           QStringLiteral("P2||001|<null>|%1|53|77|2|10.00|<null>|<null>|2026-03-01").arg(n)}));
    // A payable with a null discount receiving 50,00 ends at 50,00.
    EXPECT_EQ(gravado("select SEQUENCIA, DESCONTO from CONTASAPAGAR order by SEQUENCIA"),
              QStringList({"501|145.00", "502|50.00", "503|0.00"}));

    // Blue 4 -> 3 and green 5 -> 3, P2 unchanged, black removed; entry 501 100 -> 80, entry 502 removed.
    QList<LinhaDevCompra> alteradas = {linhas[0], linhas[1], linhas[2]};
    // The posting moves the differences only. Blue gives one unit back, so its stock goes from 16
    // to 17; green gives two back, from -4 to -2. Posting the new quantities again on top of the
    // old ones would leave blue at 13.
    alteradas[0].quantidade = 3;
    alteradas[2].quantidade = 3;
    grava(cabecalho(n), alteradas, {titulo(501, 1, 8000)});
    EXPECT_EQ(saldos(), QStringList({"P1|AZUL|17|3", "P1|VERDE|-2|3", "P2||6|2"}));
    // The exits are brought to the new quantities, not added to: green is 3 x 12,3456 = 37,0368,
    // stored as 37,04. The removed black line loses its exit.
    EXPECT_EQ(gravado("select CDMRC, COR, QUANTIDADE, VALOR from LANCAMOVIM order by CDMRC, COR"),
              QStringList({"P1|AZUL|3|60.00", "P1|VERDE|3|37.04", "P2||2|10.00"}));
    EXPECT_EQ(gravado(QStringLiteral("select CDMRC, COR, QUANTIDADE from DEVMERC where NBOLETO = %1 order by CDMRC, COR").arg(n)),
              QStringList({"P1|AZUL|3", "P1|VERDE|3", "P2||2"}));
    // Payable 501 had 45,00 of discount from elsewhere. It went to 145,00 with the first entry and
    // drops by 20,00 to 125,00 now that the entry is 80,00. Payable 502 gets its 50,00 taken back.
    EXPECT_EQ(gravado("select SEQUENCIA, DESCONTO from CONTASAPAGAR order by SEQUENCIA"),
              QStringList({"501|125.00", "502|0.00", "503|0.00"}));
    EXPECT_EQ(gravado("select SEQCONTASPAGAR, VALORADESCONTAR from DEVTITULOS"), QStringList{"501|80.00"});
    EXPECT_EQ(gravado(QStringLiteral("select USUARIOALT, DATAALT from CABDEVCOMPRAS where NBOLETO = %1").arg(n)),
              QStringList{"ANA|2026-03-01 10:00:00.000"});

    // Unticked: every stored entry goes with its discount.
    DevolucaoCompra semTitulos = cabecalho(n);
    semTitulos.poe(QStringLiteral("TIPOCRED"), QStringLiteral(""));
    // Entry 501 is still passed in, yet with an empty TIPOCRED it is not kept. Its 80,00 leave the
    // payable, 125,00 - 80,00 = 45,00, which is the discount it had before the return.
    grava(semTitulos, alteradas, {titulo(501, 1, 8000)});
    EXPECT_EQ(gravado("select count(*) from DEVTITULOS"), QStringList{"0"});
    EXPECT_EQ(gravado("select DESCONTO from CONTASAPAGAR where SEQUENCIA = 501"), QStringList{"45.00"});
    EXPECT_EQ(gravado(QStringLiteral("select TIPOCRED from CABDEVCOMPRAS where NBOLETO = %1").arg(n)), QStringList{""});

    // An entry is put back on 502 first, so that the deletion has a discount to undo as well as
    // stock and exits.
    grava(cabecalho(n), alteradas, {titulo(502, 2, 3000)});
    ExcluiDevolucaoCompra(t(), QStringLiteral("001"), n);
    t().commit();
    // Every counter back; the payable that had no discount keeps 0,00.
    QStringList depois = antes;
    depois.replaceInStrings(QStringLiteral("502|<null>"), QStringLiteral("502|0.00"));
    EXPECT_EQ(estadoDev(), depois);
}

TEST_F(LancamentoDevComprasTest, ADeletionIsRefusedOnlyWhenItsDiscountedPurchaseHasAPaidPayable)
{
    // The discount falls on 502, while the payable marked paid further down is 501. One settled
    // instalment of the purchase is enough to refuse, even if the return never touched it.
    const int comTitulo = grava(cabecalho(), ItensDaCompraDevolvida(t(), QStringLiteral("001"), 10, QStringLiteral("900")),
                                {titulo(502, 2, 1000)});
    DevolucaoCompra semTitulos = cabecalho();
    semTitulos.poe(QStringLiteral("TIPOCRED"), QStringLiteral(""));
    // A second return of the same purchase, with neither lines nor entries, which shows that the
    // refusal depends on the discounts and not on the purchase alone.
    const int semTitulo = grava(semTitulos, {}, {});
    tdb.exec("update CONTASAPAGAR set SITUACAO = 'P' where SEQUENCIA = 501");
    const QStringList pago = estadoDev();
    try {
        ExcluiDevolucaoCompra(t(), QStringLiteral("001"), comTitulo);
        ADD_FAILURE() << "a paid instalment lets the discounts be given back";
    } catch (const ErroDeEntrada& e) {
        EXPECT_EQ(e.mensagem(), QStringLiteral("Já existe parcela liquidada para esta compra."));
    }
    // Ends the transaction of the refused deletion, so the comparison below and the next deletion
    // start from what is committed.
    t().rollback();
    EXPECT_EQ(estadoDev(), pago);
    // Payable 501 is still paid here, but this return holds no discount to give back, so its
    // deletion goes through. The one header left is the return with the entry.
    ExcluiDevolucaoCompra(t(), QStringLiteral("001"), semTitulo);
    t().commit();
    EXPECT_EQ(gravado("select count(*) from CABDEVCOMPRAS"), QStringList{"1"});
    // A payable that no longer exists gets nothing back, and the deletion goes on.
    tdb.exec("update CONTASAPAGAR set SITUACAO = 'A'; delete from CONTASAPAGAR where SEQUENCIA = 502");
    ExcluiDevolucaoCompra(t(), QStringLiteral("001"), comTitulo);
    t().commit();
    EXPECT_EQ(gravado("select count(*) from CABDEVCOMPRAS"), QStringList{"0"});
}

TEST_F(LancamentoDevComprasTest, ADiscountOnAPayableThatNoLongerExistsStopsTheSaveWhole)
{
    const QStringList antes = estadoDev();
    // Entry 501 is valid and comes before the missing 999, so a save that stopped halfway would
    // have something to leave behind: header, lines, stock and the discount of 501. After the
    // rollback none of it may remain.
    EXPECT_THROW(grava(cabecalho(), ItensDaCompraDevolvida(t(), QStringLiteral("001"), 10, QStringLiteral("900")),
                       {titulo(501, 1, 1000), titulo(999, 9, 1000)}),
                 ErroFinanceiro);
    t().rollback();
    EXPECT_EQ(estadoDev(), antes);
}

// An agency sale's payables carry its number where a purchase's carry the note: supplier 10 is
// also the creditor of agency sale 900, marked (504) and written before the mark (505).
TEST_F(LancamentoDevComprasTest, AnAgencySalesPayableOfTheSameNumberIsNoneOfThePurchases)
{
    tdb.exec("insert into CONTASAPAGAR (SEQUENCIA, CDLOJA, CDFRN, NTITULO, PARCELA, VLTIT, DTVENC, CDMPG, SITUACAO, HISTORICO, ORIGEM)"
             " values (504, '001', 10, '900', 1, 46, '2026-03-12', 'BOL', 'A', 'VENDA DE PRODUTO DE TERCEIROS', 'T');"
             "insert into CONTASAPAGAR (SEQUENCIA, CDLOJA, CDFRN, NTITULO, PARCELA, VLTIT, DTVENC, CDMPG, SITUACAO, HISTORICO)"
             " values (505, '001', 10, '900', 2, 33, '2026-04-12', 'BOL', 'A', 'VENDA DE PRODUTO DE TERCEIROS')");
    // The agency sale's payables share store, supplier and note number with the purchase. Only the
    // origin mark or the history text tells them apart, and row 505 has the text alone.
    const QList<LinhaDevCompra> itens = ItensDaCompraDevolvida(t(), QStringLiteral("001"), 10, QStringLiteral("900"));
    for (const qint64 sequencia : {504, 505}) {
        const QStringList antes = estadoDev();
        try {
            grava(cabecalho(), itens, {titulo(sequencia, 1, 1000)});
            ADD_FAILURE() << "the return discounted the agency sale's payable " << sequencia;
        } catch (const ErroDeEntrada& e) {
            // The instalment named is the one of the entry passed in. Row 505 is stored as
            // instalment 2, and the message still says 1.
            EXPECT_EQ(e.mensagem(), QStringLiteral("A parcela 1 não é um título desta compra."));
        }
        t().rollback();
        EXPECT_EQ(estadoDev(), antes);
    }
    // Paid, they neither refuse the return's deletion nor the purchase's.
    const int numero = grava(cabecalho(), itens, {titulo(502, 2, 1000)});
    tdb.exec("update CONTASAPAGAR set SITUACAO = 'P' where SEQUENCIA in (504, 505)");
    EXPECT_FALSE(CompraDevolvidaTemParcelaPaga(t(), QStringLiteral("001"), 10, QStringLiteral("900")));
    ExcluiDevolucaoCompra(t(), QStringLiteral("001"), numero);
    t().commit();
    EXPECT_EQ(gravado("select count(*) from CABDEVCOMPRAS"), QStringList{"0"});
    CompraExcluida compra{10, QStringLiteral("900"), QStringLiteral("001"), 0};
    // An empty text means the deletion is allowed. The return had to be deleted before this,
    // because a return of the same supplier and note refuses the purchase's deletion.
    EXPECT_EQ(RecusaExclusaoCompra(t(), compra, true), QString());
    t().rollback();
    // The purchase's change or deletion takes its own instalments only.
    tdb.exec("update CONTASAPAGAR set SITUACAO = 'A' where SEQUENCIA in (504, 505)");
    // Rows 504 and 505 are open again by now, so being paid is not what spares them. Each call
    // reports 1, for the purchase's own row, and the two agency rows are all that store 001 has
    // left.
    EXPECT_EQ(ExcluiTitulosDaCompra(t(), 10, QStringLiteral("900"), 1, QStringLiteral("001")), 1);
    EXPECT_EQ(ExcluiTitulosDaCompra(t(), 10, QStringLiteral("900"), 2, QStringLiteral("001")), 1);
    t().commit();
    EXPECT_EQ(gravado("select SEQUENCIA from CONTASAPAGAR where CDLOJA = '001' order by SEQUENCIA"),
              (QStringList{"504", "505"}));
}

// Another supplier's return of a note of the same number is not this purchase's.
TEST_F(LancamentoDevComprasTest, OnlyTheSuppliersOwnReturnRefusesThePurchasesDeletion)
{
    // The note number and the store are the same as the purchase's; only the supplier differs, 11
    // instead of 10.
    DevolucaoCompra outra = cabecalho();
    outra.poe(QStringLiteral("CDFRN"), 11);
    outra.poe(QStringLiteral("TIPOCRED"), QStringLiteral(""));
    grava(outra, {}, {});
    CompraExcluida compra{10, QStringLiteral("900"), QStringLiteral("001"), 0};
    EXPECT_EQ(RecusaExclusaoCompra(t(), compra, false), QString());
    // Same note and store again, now asked for the supplier who has the return: this time the
    // answer is the refusal text, which shows the first empty answer came from the supplier.
    compra.fornecedor = 11;
    EXPECT_EQ(RecusaExclusaoCompra(t(), compra, false), QStringLiteral("Esta compra já tem uma devolução e não poderá ser deletada."));
}

// This workstation reads return N as its editor does; another changes its header, or deletes it,
// and commits; the save over the header as read is refused, inside its transaction, with the
// registers' message, and writes nothing (lines, stock and discounts included).
TEST_F(LancamentoDevComprasTest, AStaleHeaderIsRefused)
{
    const struct {
        const char* outraEstacao;   // none: nothing changed elsewhere, the save goes through
        QString mensagem;
    } casos[] = {
        {nullptr, QString()},
        {"update CABDEVCOMPRAS set MOTIVO1 = 'MUDOU NA OUTRA'", RegistroLido::MensagemAlterado()},
        {"update CABDEVCOMPRAS set ICMS = 12", RegistroLido::MensagemAlterado()},
        {"delete from CABDEVCOMPRAS", RegistroLido::MensagemExcluido()},
    };
    const LinhaDevCompra azul{QStringLiteral("P1"), QStringLiteral("AZUL"), {}, 2, 20, 3};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.outraEstacao ? c.outraEstacao : "nada");
        // Clears the previous case, so the header query without a filter at the end finds one row.
        tdb.exec("delete from DEVMERC; delete from DEVTITULOS; delete from CABDEVCOMPRAS");
        // Every column the editor writes.
        DevolucaoCompra d = cabecalho();
        d.poe(QStringLiteral("TIPOCRED"), QStringLiteral(""));
        d.poe(QStringLiteral("ICMS"), 18);
        d.poe(QStringLiteral("CFOP"), QStringLiteral("5202"));
        d.poe(QStringLiteral("MOTIVO1"), QStringLiteral("AVARIA"));
        d.poe(QStringLiteral("MOTIVO2"), QStringLiteral(""));
        // The number still is 0 here, so this creates the return; keeping the result turns the
        // later save into an alteration.
        d.numero = grava(d, {azul}, {});
        RegistroLido lido;
        lido.Le(t(), QStringLiteral("CABDEVCOMPRAS"), {{QStringLiteral("CDLOJA"), QStringLiteral("001")}, {QStringLiteral("NBOLETO"), d.numero}});
        // Closes the reading transaction before the other workstation writes, so the later save
        // runs in a new one and has only the header kept in lido to compare with.
        t().commit();
        if (c.outraEstacao) {
            // A separate connection with its own transaction stands for the other workstation,
            // whose change is committed before this one saves.
            auto outra = tdb.connectAgain();
            Transaction t2(*outra);
            t2.start();
            ExecutaSql(t2, QString::fromLatin1(c.outraEstacao), {});
            t2.commit();
        }
        // Taken after the other workstation's change, so it holds that change and must still match
        // once the save is refused.
        const QStringList antes = estadoDev();
        // The header keeps only a pointer, so lido has to outlive the save. The ICMS case changes
        // a column this workstation does not touch, and that alone makes the header stale.
        d.lido = &lido;
        d.poe(QStringLiteral("MOTIVO1"), QStringLiteral("DESTA ESTACAO"));
        LinhaDevCompra uma = azul;
        uma.quantidade = 1;
        try {
            grava(d, {uma}, {});
            EXPECT_TRUE(c.mensagem.isEmpty()) << "saved over another workstation's change";
            // The line went from 2 units to 1, so the total is 1 x (20 + 3) = 23,00.
            EXPECT_EQ(gravado("select MOTIVO1, TOTBOLETO from CABDEVCOMPRAS"), QStringList{"DESTA ESTACAO|23.00"});
        } catch (const ErroDeEntrada& e) {
            EXPECT_EQ(e.mensagem(), c.mensagem);
            t().rollback();
            EXPECT_EQ(estadoDev(), antes);
        }
    }
}

} // namespace
