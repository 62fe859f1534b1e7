// The posting of sales movement files on a real database: terminal files and store files, the
// already-posted test of each, the sale tables, the "51" movements on one stock row, receivables
// and account entries by the payment means, and a failing sale taken back whole while the file's
// other sales are posted.
#include "exchange/RecebeVendas.h"

#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "tests/support/Impressao.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Googletest builds this fixture anew for each test, so the constructor's rows are the starting
// point of every expectation. A test writes records with the builders, feeds their lines to
// recebe, then reads the tables back through linhas.
class RecebeVendasTest : public ::testing::Test {
protected:
    RecebeVendasTest()
    {
        // The amounts and the row order matter to the tests. P1 in store 001 starts at stock 10
        // with VNDPER 1, so sales show up as both a fall and a rise. P2 has no row with an empty
        // colour, and its BR row is inserted before AZ, the row the sales are expected to move.
        // CAP and CAV share the rate 2 and differ in PERCVALOR alone.
        tdb.exec("insert into LOJA (CDLOJA, FANTASIA) values ('001', 'CENTRO');"
                 "insert into LOJA (CDLOJA, FANTASIA) values ('002', 'BAIRRO');"
                 "insert into CONTA (CODCONTA, DESCRCONTA, TIPO, CDLOJA) values (7, 'CAIXA', 'Caixa', '001');"
                 "insert into CONTA (CODCONTA, DESCRCONTA, TIPO, CDLOJA) values (8, 'JOSE CLIENTE', 'Cliente', '001');"
                 "insert into MEIOPGTO (CDMPG, DESCRMEIO, FINMEIO, CDPLAN) values ('DIN', 'DINHEIRO', 'C', '0101010001');"
                 "insert into MEIOPGTO (CDMPG, DESCRMEIO, FINMEIO, CDPLAN) values ('BOL', 'BOLETO', 'R', '0101030001');"
                 "insert into MEIOPGTO (CDMPG, DESCRMEIO, FINMEIO, CDPLAN, TAXA, PERCVALOR) values ('CAP', 'CARTAO P', 'R', '0101040001', 2, 'P');"
                 "insert into MEIOPGTO (CDMPG, DESCRMEIO, FINMEIO, CDPLAN, TAXA, PERCVALOR) values ('CAV', 'CARTAO V', 'R', '0101050001', 2, 'V');"
                 "insert into MERCAD (CDMRC, DESCRMERC, CUSTO) values ('P1', 'PARAFUSO', 7.25);"
                 "insert into MERCAD (CDMRC, DESCRMERC, CUSTO) values ('P2', 'PORCA', 3.5);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, SDATEST, VNDPER, STATUS) values ('P1', '', '001', 10, 1, 'A');"
                 "insert into MERLOJ (CDMRC, COR, LOJA, SDATEST, VNDPER, STATUS) values ('P1', 'AZ', '001', 5, 0, 'A');"
                 "insert into MERLOJ (CDMRC, COR, LOJA, SDATEST, VNDPER, STATUS) values ('P2', 'BR', '001', 6, 0, 'A');"
                 "insert into MERLOJ (CDMRC, COR, LOJA, SDATEST, VNDPER, STATUS) values ('P2', 'AZ', '001', 4, 0, 'A');"
                 "insert into MERLOJ (CDMRC, COR, LOJA, SDATEST, VNDPER, STATUS) values ('P1', '', '002', 30, 0, 'A')");
    }

    // The posting, its commits and the reads of linhas all use this one transaction.
    Transaction& t() { return tdb.db().defaultTransaction(); }

    // Gives one string per row with the columns joined by a bar. A null shows as <null> and an
    // empty text as nothing, so "P1||8" has an empty colour, not a null one.
    QStringList linhas(const QString& sql)
    {
        Query q(tdb.db(), t());
        q.setSql(sql);
        return LinhasDaConsulta(q);
    }

    // Client, user and COO are derived from the number, so rows of different sales can be told
    // apart: number 1 gives client 31, CAIXA1 and COO 901. An empty terminal stands for a sale
    // that names none.
    static RegistroVendaC cabecalho(qint64 numero, const char* loja = "001", const char* terminal = "T01")
    {
        RegistroVendaC c;
        c.loja = QString::fromLatin1(loja);
        c.numeroOrigem = numero;
        c.cliente = 30 + numero;
        c.data = QDate(2026, 12, 10);
        c.representante = QStringLiteral("R1");
        // Amounts are in hundredths: 10000 - 500 = 9500 is read back as 100.00, -5.00 and 95.00,
        // and the commission of 150 as 1.50.
        c.subtotal = 10000;
        c.descAcres = -500;
        c.total = 9500;
        c.usuario = QStringLiteral("CAIXA") + QString::number(numero);
        c.dataCadastro = QDate(2026, 12, 11);
        c.coo = 900 + numero;
        c.impressora = QStringLiteral("ECF1");
        c.serie = QStringLiteral("BE01");
        c.percComissao = 150;
        c.terminal = QString::fromLatin1(terminal);
        return c;
    }
    // Copies store, origin number and terminal from the header so that the item agrees with its
    // sale. A unit nets 20.00 - 1.50 = 18.50, hence a movement of 37.00 for two units. Neither
    // cost nor colour is set here; the tests expect the posting to find them in the database.
    static RegistroVendaP item(const RegistroVendaC& c, int n, const char* produto, double quantidade)
    {
        RegistroVendaP p;
        p.loja = c.loja;
        p.numeroOrigem = c.numeroOrigem;
        p.item = n;
        p.produto = QString::fromLatin1(produto);
        p.quantidade = quantidade;
        p.preco = 2000;
        p.desconto = 150;
        p.terminal = c.terminal;
        return p;
    }
    // Sets no chart code: the tests expect the one of the payment means in MEIOPGTO. The default
    // account 7 is the one of type Caixa.
    static RegistroVendaR parcela(const RegistroVendaC& c, int n, const char* meio, Centavos valor, int conta = 7)
    {
        RegistroVendaR r;
        r.loja = c.loja;
        r.numeroOrigem = c.numeroOrigem;
        r.parcela = n;
        r.meio = QString::fromLatin1(meio);
        // Instalment 1 falls due on 10/01/2027 and each further one a day later. The date is valid
        // up to instalment 22, which gives the 31st.
        r.vencimento = QDate(2027, 1, 9 + n);
        r.dataTitulo = QDate(2026, 12, 10);
        r.conta = conta;
        r.valor = valor;
        r.terminal = c.terminal;
        return r;
    }

    // One sale's lines: its header, one item of P1 and one cash instalment.
    static QStringList venda(const RegistroVendaC& c, OrigemArquivoMovimento origem = OrigemArquivoMovimento::Terminal)
    {
        return {EscreveRegistroC(c, origem), EscreveRegistroP(item(c, 1, "P1", 2), origem),
                EscreveRegistroR(parcela(c, 1, "DIN", 9500), origem)};
    }

    // Runs the posting over lines held in memory; no file is made at the path, which the tests
    // then look for in the log. The origin given here must be the one the lines were written with.
    ResultadoRecebeVendas recebe(const QStringList& arquivo, OrigemArquivoMovimento origem = OrigemArquivoMovimento::Terminal)
    {
        log.clear();
        situacoes.clear();
        OpcoesRecebeVendas o;
        o.origem = origem;
        o.registra = [this](const QString& s) { log << s; };
        o.situacao = [this](const QString& s) { situacoes << s; };
        // Hands the posting a commit of the same transaction it writes in, so that finished sales
        // can be kept apart from a later one that fails.
        o.confirma = [this] { t().commit(); };
        // A fixed clock, because the status lines begin with the date and time and are compared as
        // whole texts.
        o.relogio = [] { return QDateTime(QDate(2026, 12, 12), QTime(8, 30, 5)); };
        const ResultadoRecebeVendas r = RecebeVendas(t(), QStringLiteral("/recep/Mov_Pdv_Esc_01.txt"), arquivo, o);
        // Ends whatever the run left open, so the reads that follow start from committed data.
        t().commit();
        return r;
    }

    TestDatabase tdb;
    // Filled by the callbacks of recebe and cleared at its start, so they hold the messages of the
    // latest call alone. Check them before calling recebe again.
    QStringList log, situacoes;
};

TEST_F(RecebeVendasTest, ATerminalFilePostsEachSaleOnceUnderItsOwnNumber)
{
    const RegistroVendaC a = cabecalho(1);
    const RegistroVendaC b = cabecalho(2);
    const OrigemArquivoMovimento T = OrigemArquivoMovimento::Terminal;
    // Between the two sales stand a line of blanks and an empty line. Neither may count as a
    // failure nor keep the second sale from being posted.
    QStringList arquivo{EscreveRegistroC(a, T), EscreveRegistroP(item(a, 1, "P1", 2), T),
                        EscreveRegistroP(item(a, 2, "P2", 1), T), EscreveRegistroR(parcela(a, 1, "BOL", 9500), T),
                        QStringLiteral("     "), QString()};
    arquivo << venda(b);
    const ResultadoRecebeVendas r = recebe(arquivo);
    EXPECT_EQ(r.postadas, 2);
    EXPECT_TRUE(r.completo());
    EXPECT_EQ(log.first(), QStringLiteral("Processando Arquivo /recep/Mov_Pdv_Esc_01.txt"));
    EXPECT_EQ(log.last(), QStringLiteral("Importado Arquivo /recep/Mov_Pdv_Esc_01.txt"));
    EXPECT_EQ(situacoes.first(), QStringLiteral("12/12/2026 08:30:05 - Importando Boleto N* 1 do terminal T01"));

    // Ordered by the number at origin, which the test knows, because NBOLETO is given by the
    // posting and can't be foretold.
    const QStringList cab = linhas(
        "select NBOLETO, CDLOJA, TERMINAL, CDCLIE, TBOLETO, CDCOM, DTVND, DTSAIDA, PRAZO1, SUBTOTAL, DESCACRES, TOTBOLETO, "
        "INATIVAPRODUTOS, NFE, ICMS, USUARIOCAD, DATACAD, COO, CCF, GNF, IMPRESSORA, SERIE, PERCCOMIS, NBOLETOPDV "
        "from CABVENDAS order by NBOLETOPDV");
    ASSERT_EQ(cab.size(), 2);
    // The given numbers are read here and built into the expected rows of the other tables, which
    // ties items, movements and instalments to the right sale.
    const QString n1 = cab[0].section('|', 0, 0);
    const QString n2 = cab[1].section('|', 0, 0);
    EXPECT_NE(n1, n2);
    // The first column, the given number, is cut off before comparing. CCF and GNF, which the
    // header builder leaves unset, are expected as nulls, not as zeros or empty texts.
    EXPECT_EQ(cab[0].section('|', 1),
              "001|T01|31|V|R1|2026-12-10|<null>|0|100.00|-5.00|95.00|1|0|0.00|CAIXA1|2026-12-11 00:00:00.000|901|<null>|<null>|"
              "ECF1|BE01|1.50|1");
    // The file's item has no colour or cost: P1 must get the empty colour and 7.25, P2 the colour
    // AZ and 3.50, both taken from the seeded rows.
    EXPECT_EQ(linhas("select NBOLETO, ITEM, CDMRC, COR, TERMINAL, QUANTIDADE, PRUNIT, DESCONTO, PRCUSTO, TIPOOPER, TBOLETO "
                     "from MERCVENDAS order by NBOLETO, ITEM"),
              (QStringList{n1 + "|1|P1||T01|2|20.00|1.50|7.25|V|V", n1 + "|2|P2|AZ|T01|1|20.00|1.50|3.50|V|V",
                           n2 + "|1|P1||T01|2|20.00|1.50|7.25|V|V"}));
    // NDCASS holds the sale's given number. VALOR is the net amount, discount taken per unit: 2 x
    // (20.00 - 1.50) = 37.00 for P1 and 18.50 for the single P2.
    EXPECT_EQ(linhas("select NDCASS, CDMRC, COR, LOJAORG, CDMOVIM, DTMVMRC, CDCLIE, QUANTIDADE, VALOR, USUARIO "
                     "from LANCAMOVIM order by NDCASS, CDMRC"),
              (QStringList{n1 + "|P1||001|51|2026-12-10|31|2|37.00|CAIXA1", n1 + "|P2|AZ|001|51|2026-12-10|31|1|18.50|CAIXA1",
                           n2 + "|P1||001|51|2026-12-10|32|2|37.00|CAIXA2"}));
    EXPECT_EQ(linhas("select NBOLETO, NPARCELA, TERMINAL, CDMPG, DTVENC, DTITULO, VALOR, HISTORICO, CODCONTA, CDPLAN "
                     "from PARCVENDAS order by NBOLETO"),
              (QStringList{n1 + "|1|T01|BOL|2027-01-10|2026-12-10|95.00|VENDA DE PRODUTO|7|0101030001",
                           n2 + "|1|T01|DIN|2027-01-10|2026-12-10|95.00|VENDA DE PRODUTO|7|0101010001"}));
    // The last-sale date is the header's sale date, not the fixed clock's 12/12/2026.
    EXPECT_EQ(linhas("select DATULTVND from MERCAD order by CDMRC"), (QStringList{"2026-12-10", "2026-12-10"}));

    // The same file again posts nothing.
    const ResultadoRecebeVendas again = recebe(arquivo);
    // A sale found already posted is counted in jaImportadas and is no new posting, so the two
    // counters split the file's two sales.
    EXPECT_EQ(again.postadas, 0);
    EXPECT_EQ(again.jaImportadas, 2);
    EXPECT_EQ(situacoes.first(), QStringLiteral("12/12/2026 08:30:05 - Boleto N* 1 já importado do terminal T01"));
    EXPECT_EQ(linhas("select count(*) from MERCVENDAS"), QStringList{"3"});
    // Still the result of one posting: stock 10 - 2 - 2 = 6 and VNDPER 1 + 2 + 2 = 5. A second
    // posting would have left 2 and 9.
    EXPECT_EQ(linhas("select SDATEST, VNDPER from MERLOJ where CDMRC = 'P1' and LOJA = '001' and COR = ''"),
              QStringList{"6|5"});

    // Another terminal of the same store with the same number at origin is another sale.
    EXPECT_EQ(recebe(venda(cabecalho(1, "001", "T02"))).postadas, 1);
    // The origin number alone doesn't identify a sale; the terminal is part of what the
    // already-posted test compares.
    EXPECT_EQ(linhas("select TERMINAL from CABVENDAS where NBOLETOPDV = 1 order by TERMINAL"), (QStringList{"T01", "T02"}));
}

// Counts the rows of every table a sale writes after two readings, with two sales of two items in
// the file, so a doubled or lost item shows even where the sale count is right.
TEST_F(RecebeVendasTest, TheSameTerminalFileReadTwicePostsEachSaleOnceWithAllItsItems)
{
    const OrigemArquivoMovimento T = OrigemArquivoMovimento::Terminal;
    // A terminal that writes no number of its own (kept as null) and one that does.
    const std::pair<const char*, qint64> casos[] = {{"", 10}, {"T07", 20}};
    // Both cases run on the same database, so the stock carries over from one to the next: 10,
    // then 6, then 2.
    int estoque = 10;
    for (const auto& [terminal, primeiro] : casos) {
        SCOPED_TRACE(terminal);
        QStringList arquivo;
        for (const qint64 numero : {primeiro, primeiro + 1}) {
            const RegistroVendaC c = cabecalho(numero, "001", terminal);
            arquivo << EscreveRegistroC(c, T) << EscreveRegistroP(item(c, 1, "P1", 2), T) << EscreveRegistroP(item(c, 2, "P2", 1), T)
                    << EscreveRegistroR(parcela(c, 1, "BOL", 9500), T);
        }
        EXPECT_EQ(recebe(arquivo).postadas, 2);
        const ResultadoRecebeVendas again = recebe(arquivo);
        EXPECT_EQ(again.postadas, 0);
        EXPECT_EQ(again.jaImportadas, 2);
        // Limits the counts to this case's own sales, 10 to 11 or 20 to 21, since the rows of the
        // first case are still there in the second.
        const QString faixa = QStringLiteral(" between %1 and %2").arg(primeiro).arg(primeiro + 1);
        EXPECT_EQ(linhas("select count(*) from CABVENDAS where NBOLETOPDV" + faixa), QStringList{"2"});
        // Two sales of two items. The join through the given number also leaves out an item stored
        // under no sale, so such a loss would lower the count.
        EXPECT_EQ(linhas("select count(*) from MERCVENDAS m join CABVENDAS c on c.NBOLETO = m.NBOLETO where c.NBOLETOPDV" + faixa),
                  QStringList{"4"});
        EXPECT_EQ(linhas("select count(*) from LANCAMOVIM l join CABVENDAS c on c.NBOLETO = l.NDCASS where l.CDMOVIM = '51' "
                         "and c.NBOLETOPDV" + faixa),
                  QStringList{"4"});
        EXPECT_EQ(linhas("select count(*) from PARCVENDAS p join CABVENDAS c on c.NBOLETO = p.NBOLETO where c.NBOLETOPDV" + faixa),
                  QStringList{"2"});
        // BOL has FINMEIO 'R', so its instalment leaves a receivable as well as its PARCVENDAS
        // row.
        EXPECT_EQ(linhas("select count(*) from CONTASARECEBER r join CABVENDAS c on c.NBOLETO = r.NBOLETO where c.NBOLETOPDV" + faixa),
                  QStringList{"2"});
        // Each case sells two units of P1 in each of two sales, and the second reading must take
        // nothing more.
        estoque -= 4;
        EXPECT_EQ(linhas("select SDATEST from MERLOJ where CDMRC = 'P1' and LOJA = '001' and COR = ''"),
                  QStringList{QString::number(estoque)});
    }
}

// Three sales share the number 5: one of terminal T01 in store 001, and one each of stores 001 and
// 002 without a terminal. All three must be kept.
TEST_F(RecebeVendasTest, AStoreFileCarriesNoTerminalAndIsToldApartFromATerminalsSaleOfTheSameNumber)
{
    const OrigemArquivoMovimento L = OrigemArquivoMovimento::Loja;
    recebe(venda(cabecalho(5, "001", "T01")));   // a terminal's sale number 5 of store 001
    QStringList arquivo = venda(cabecalho(5, "001", ""), L);
    arquivo << venda(cabecalho(5, "002", ""), L);
    const ResultadoRecebeVendas r = recebe(arquivo, L);
    // The terminal's number 5 was posted first, so a test that ignored the terminal would take
    // store 001's sale for one already posted.
    EXPECT_EQ(r.jaImportadas, 0);
    EXPECT_EQ(r.postadas, 2);
    // The missing terminal must be a null in the header, the item and the instalment alike, not an
    // empty text.
    EXPECT_EQ(linhas("select c.CDLOJA, c.TERMINAL, m.TERMINAL, p.TERMINAL from CABVENDAS c "
                     "join MERCVENDAS m on m.NBOLETO = c.NBOLETO join PARCVENDAS p on p.NBOLETO = c.NBOLETO "
                     "where c.CDLOJA = '002'"),
              QStringList{"002|<null>|<null>|<null>"});
    EXPECT_EQ(linhas("select CDLOJA, TERMINAL from CABVENDAS where NBOLETOPDV = 5 order by CDLOJA, TERMINAL"),
              (QStringList{"001|<null>", "001|T01", "002|<null>"}));
    // The stock moved is that of the sale's own store: 30 - 2 = 28, sold 0 + 2 = 2.
    EXPECT_EQ(linhas("select SDATEST, VNDPER from MERLOJ where CDMRC = 'P1' and LOJA = '002'"), QStringList{"28|2"});
    // Read again, the store file posts nothing.
    const ResultadoRecebeVendas again = recebe(arquivo, L);
    EXPECT_EQ(again.jaImportadas, 2);
    EXPECT_EQ(again.postadas, 0);
    EXPECT_EQ(linhas("select count(*) from CABVENDAS"), QStringList{"3"});
}

// One sale holds all the cases as instalments 1 to 6, so a case's place in the list gives its
// PARCELA.
TEST_F(RecebeVendasTest, EachInstalmentPostsItsMoneyByThePaymentMeans)
{
    const RegistroVendaC c = cabecalho(3);
    const OrigemArquivoMovimento T = OrigemArquivoMovimento::Terminal;
    struct Caso {
        const char* meio;
        Centavos valor;
        int conta;
        const char* esperado;   // the receivable (TAXAS) or the entry (DC), by instalment
    };
    // CAP is a percentage: 2% of 100.00 is 2.00 and of 50.00 is 1.00. CAV is a fixed 2.00. Cash
    // makes an entry whose side follows the account: D on the Cliente account 8, C on the Caixa
    // account 7. An instalment of zero makes neither receivable nor entry.
    const std::vector<Caso> casos{
        {"CAP", 10000, 7, "R|2.00"}, {"CAV", 10000, 7, "R|2.00"}, {"CAP", 5000, 7, "R|1.00"},
        {"DIN", 3000, 8, "E|D"},     {"DIN", 4000, 7, "E|C"},     {"DIN", 0, 7, "-"},
    };
    QStringList arquivo{EscreveRegistroC(c, T), EscreveRegistroP(item(c, 1, "P1", 1), T)};
    for (size_t i = 0; i < casos.size(); ++i)
        arquivo << EscreveRegistroR(parcela(c, int(i) + 1, casos[i].meio, casos[i].valor, casos[i].conta), T);
    ASSERT_EQ(recebe(arquivo).postadas, 1);
    const QString n = linhas("select NBOLETO from CABVENDAS").value(0);
    for (size_t i = 0; i < casos.size(); ++i) {
        const QString parcelaN = QString::number(i + 1);
        const QStringList titulo = linhas(
            "select TAXAS from CONTASARECEBER where PARCELA = " + parcelaN);
        // The entry is looked up by its amount, 3000 becoming 30.00, so cash cases added to the
        // list need amounts that differ from one another.
        const QStringList lancamento = linhas("select DC from MOVCCORRENTE where VALOR = "
                                              + QString::number(casos[i].valor / 100.0, 'f', 2));
        QString obtido = !titulo.isEmpty() ? "R|" + titulo.value(0) : !lancamento.isEmpty() ? "E|" + lancamento.value(0) : "-";
        EXPECT_EQ(obtido.toStdString(), casos[i].esperado) << "instalment " << i + 1;
    }
    // The zero instalment is still kept as an instalment of the sale, though it moves no money.
    EXPECT_EQ(linhas("select count(*) from PARCVENDAS"), QStringList{"6"});
    EXPECT_EQ(linhas("select distinct CDLOJA, NBOLETO, CDMPG, DTITULO, DTVNC, CODCONTA, CDCLIE, SITUACAO, HISTCR, DESCONTO, "
                     "JUROS, VLRECEBIDO, USUARIOCAD, DATACAD from CONTASARECEBER where PARCELA = 1"),
              QStringList{"001|" + n + "|CAP|2026-12-10|2027-01-10|7|33|A|VENDA DE PRODUTO|0.00|0.00|0.00|CAIXA3|2026-12-11 00:00:00.000"});
    // The entry is dated at the title date, not the due date.
    EXPECT_EQ(linhas("select distinct CDCC, HISTORICO, NDOCUM, DATA, CDPLAN, DRE, LOJA from MOVCCORRENTE order by CDCC"),
              (QStringList{"7|VENDA DE PRODUTO|" + n + "|2026-12-10|0101010001|S|001",
                           "8|VENDA DE PRODUTO|" + n + "|2026-12-10|0101010001|S|001"}));
}

// Covers the choice of the stock row when a product has several colours, and a product that
// neither MERCAD nor MERLOJ holds.
TEST_F(RecebeVendasTest, TheSaleMovesOneStockRowAndAnUnknownProductOnlyItsMovement)
{
    const RegistroVendaC c = cabecalho(4);
    const OrigemArquivoMovimento T = OrigemArquivoMovimento::Terminal;
    const QStringList arquivo{
        EscreveRegistroP(item(c, 9, "P2", 1), T),   // before any header: belongs to no sale
        EscreveRegistroC(c, T),
        EscreveRegistroP(item(c, 1, "P1", 2), T),
        EscreveRegistroP(item(c, 2, "P2", 3), T),
        EscreveRegistroP(item(c, 3, "NOVO", 4), T),
        EscreveRegistroR(parcela(c, 1, "DIN", 9500), T),
    };
    ASSERT_EQ(recebe(arquivo).postadas, 1);
    // P1 goes 10 - 2 = 8 on the empty colour and P2 goes 4 - 3 = 1 on AZ; the other colours stay
    // as seeded. Had the item before the header been posted, P2 would stand at 0. No row is
    // created for NOVO.
    EXPECT_EQ(linhas("select CDMRC, COR, SDATEST, VNDPER from MERLOJ where LOJA = '001' order by CDMRC, COR"),
              (QStringList{"P1||8|3", "P1|AZ|5|0", "P2|AZ|1|3", "P2|BR|6|0"}));
    EXPECT_EQ(linhas("select CDMRC, COR, QUANTIDADE from LANCAMOVIM order by CDMRC"),
              (QStringList{"NOVO||4", "P1||2", "P2|AZ|3"}));
    // The unknown product is still sold, with an empty colour and cost zero, and item 9 is absent
    // because no header came before it.
    EXPECT_EQ(linhas("select ITEM, COR, PRCUSTO from MERCVENDAS order by ITEM"),
              (QStringList{"1||7.25", "2|AZ|3.50", "3||0.00"}));
}

// A trigger makes the second item of the middle sale fail, after its header and first item have
// been handed to the database, so there is something to take back.
TEST_F(RecebeVendasTest, AFailingSaleLeavesNothingAndIsPostedAloneOnceItsCauseIsGone)
{
    tdb.exec("create exception EX_RECEBE_TESTE 'falha de teste';");
    {
        // The trigger's body has semicolons of its own, while tdb.exec is given statements parted
        // by semicolons, so it goes as a single statement through a Query.
        Query gatilho(tdb.db(), t());
        gatilho.setSql("create trigger TG_MERCVENDAS_RECEBE for MERCVENDAS before insert as begin "
                       "if (new.CDMRC = 'P2') then exception EX_RECEBE_TESTE; end");
        gatilho.execSql();
        // Firebird puts a new trigger in force at the commit, so this must come before the
        // posting.
        t().commit();
    }
    const OrigemArquivoMovimento T = OrigemArquivoMovimento::Terminal;
    const RegistroVendaC falha = cabecalho(2);
    // Kept apart because the log must quote the failing line exactly as it stands in the file.
    const QString linhaFalha = EscreveRegistroP(item(falha, 2, "P2", 1), T);
    QStringList arquivo = venda(cabecalho(1));
    arquivo << EscreveRegistroC(falha, T) << EscreveRegistroP(item(falha, 1, "P1", 1), T) << linhaFalha
            << EscreveRegistroR(parcela(falha, 1, "BOL", 9500), T);
    arquivo << venda(cabecalho(3));
    const ResultadoRecebeVendas r = recebe(arquivo);
    EXPECT_FALSE(r.completo());
    EXPECT_EQ(r.postadas, 2);
    EXPECT_TRUE(log.contains(QStringLiteral("Erro gravando itens venda: ") + linhaFalha)) << log.join('\n').toStdString();
    EXPECT_EQ(linhas("select NBOLETOPDV from CABVENDAS order by NBOLETOPDV"), (QStringList{"1", "3"}));
    // One item each for sales 1 and 3. The failing sale's P1 item, accepted before the error, must
    // be gone too.
    EXPECT_EQ(linhas("select count(*) from MERCVENDAS"), QStringList{"2"});
    EXPECT_EQ(linhas("select count(*) from LANCAMOVIM"), QStringList{"2"});
    EXPECT_EQ(linhas("select count(*) from CONTASARECEBER"), QStringList{"0"});
    EXPECT_EQ(linhas("select count(*) from PARCVENDAS"), QStringList{"2"});
    // 10 - 2 - 2 = 6: the one P1 unit of the failing sale is back in stock. Left behind, it would
    // give 5.
    EXPECT_EQ(linhas("select SDATEST from MERLOJ where CDMRC = 'P1' and COR = '' and LOJA = '001'"), QStringList{"6"});

    tdb.exec("drop trigger TG_MERCVENDAS_RECEBE");
    // The whole file is read again unchanged: sales 1 and 3 are recognised and skipped, and sale
    // 2, having left no trace, is not mistaken for a posted one.
    const ResultadoRecebeVendas depois = recebe(arquivo);
    EXPECT_TRUE(depois.completo());
    EXPECT_EQ(depois.postadas, 1);
    EXPECT_EQ(depois.jaImportadas, 2);
    EXPECT_EQ(linhas("select count(*) from MERCVENDAS m join CABVENDAS c on c.NBOLETO = m.NBOLETO where c.NBOLETOPDV = 2"),
              QStringList{"2"});
    // The failing sale is the one paid by BOL, so its receivable appears now, where the count was
    // 0 before.
    EXPECT_EQ(linhas("select count(*) from CONTASARECEBER"), QStringList{"1"});
}

// An unknown store and an impossible date fail at the header; an unknown payment means and an
// unknown account fail at the instalment, after the item.
TEST_F(RecebeVendasTest, ASaleNamingWhatTheDatabaseDoesNotHoldIsRefused)
{
    const OrigemArquivoMovimento T = OrigemArquivoMovimento::Terminal;
    struct Caso {
        QStringList arquivo;
        QString erro;   // the log line
    };
    const RegistroVendaC semLoja = cabecalho(1, "009");
    const RegistroVendaC c2 = cabecalho(2);
    const RegistroVendaC c3 = cabecalho(3);
    const QString semMeio = EscreveRegistroR(parcela(c2, 1, "XXX", 9500), T);
    const QString semConta = EscreveRegistroR(parcela(c3, 1, "DIN", 9500, 99), T);
    // Writes 31 February over the ten characters from position 28, a date of the header line. The
    // new text has the same length, so the fields after it keep their positions.
    const QString dataRuim = QString(EscreveRegistroC(cabecalho(4), T)).replace(28, 10, QStringLiteral("31/02/2026"));
    const std::vector<Caso> casos{
        {venda(semLoja), QStringLiteral("Erro gravando venda: ") + EscreveRegistroC(semLoja, T)},
        {{EscreveRegistroC(c2, T), EscreveRegistroP(item(c2, 1, "P1", 1), T), semMeio},
         QStringLiteral("Erro gravando pagto venda: ") + semMeio},
        {{EscreveRegistroC(c3, T), EscreveRegistroP(item(c3, 1, "P1", 1), T), semConta},
         QStringLiteral("Erro gravando pagto venda: ") + semConta},
        {{dataRuim, EscreveRegistroP(item(cabecalho(4), 1, "P1", 1), T)}, QStringLiteral("Erro gravando venda: ") + dataRuim},
    };
    for (const Caso& caso : casos) {
        const ResultadoRecebeVendas r = recebe(caso.arquivo);
        // Failures are counted by sale, not by line: the lines that follow a refused header add
        // none.
        EXPECT_EQ(r.falhas, 1);
        EXPECT_TRUE(log.contains(caso.erro)) << log.join('\n').toStdString();
    }
    // Checked after all four cases, on the one database they share, so a row left by any of them
    // would show.
    EXPECT_EQ(linhas("select count(*) from CABVENDAS"), QStringList{"0"});
    EXPECT_EQ(linhas("select count(*) from MERCVENDAS"), QStringList{"0"});
    EXPECT_EQ(linhas("select count(*) from LANCAMOVIM"), QStringList{"0"});
    // Two of the cases fail at the last line, with a P1 item ahead of it; the stock must be back
    // at the seeded 10.
    EXPECT_EQ(linhas("select SDATEST from MERLOJ where CDMRC = 'P1' and COR = '' and LOJA = '001'"), QStringList{"10"});
}

} // namespace
