// The agency sale's posting and undo on a real database: the commission instalments from the
// terms, the receivable or entry of the commission and the payable of the representative's share,
// the undo that takes only what the sale's save posted, the guard of received and paid rows, a
// failure after the undo that leaves the stored sale whole, and the number taken in the save.
#include "sales/LancamentoVendaAgencia.h"
#include "tests/sales/CabecalhoAgencia.h"

#include "core/ErroAplicacao.h"
#include "core/RegistroLido.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "finance/RegrasFinanceiras.h"
#include "fiscal/RegrasNotaFiscal.h"
#include "sales/LancamentoVenda.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/Linhas.h"

#include <gtest/gtest.h>

namespace {

class LancamentoVendaAgenciaTest : public ::testing::Test {
protected:
    LancamentoVendaAgenciaTest()
    {
        tdb.exec("insert into CONFIG (SEQPROD, SEQVENDAST, EMPR) values (1, 40, 'ORVIK');"
                 "insert into LOJA (CDLOJA, FANTASIA) values ('001', 'LOJA UM');"
                 "insert into CONTA (CODCONTA, DESCRCONTA, TIPO, CDLOJA) values (7, 'CAIXA', 'Caixa', '001');"
                 "insert into CONTA (CODCONTA, DESCRCONTA, TIPO, CDLOJA) values (8, 'JOSE CLIENTE', 'Cliente', '001');"
                 "insert into MEIOPGTO (CDMPG, DESCRMEIO, FINMEIO, CDPLAN) values ('DIN', 'DINHEIRO', 'C', '0101010001');"
                 "insert into MEIOPGTO (CDMPG, DESCRMEIO, FINMEIO, CDPLAN) values ('BOL', 'BOLETO', 'R', '0101030001');"
                 "insert into MEIOPGTO (CDMPG, DESCRMEIO, FINMEIO, CDPLAN, TAXA, PERCVALOR) values ('CAV', 'CARTAO V', 'R', '0101040001', 2.5, 'V');"
                 "insert into CLIENTES (CDCLIE, NOME, STATUS) values (3, 'MARIA', 'A');"
                 "insert into CLIENTES (CDCLIE, NOME, STATUS) values (4, 'FABRICA REPRESENTADA', 'A');"
                 "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (9, 'CREDOR REPRESENTANTE', 'CREDOR', 'C');"
                 "insert into MERCAD (CDMRC, DESCRMERC, CUSTO) values ('P1', 'PARAFUSO', 7.25);"
                 "insert into MERCAD (CDMRC, DESCRMERC) values ('P2', 'PORCA')");
    }

    Transaction& t() { return tdb.db().defaultTransaction(); }

    QStringList linhas(const QString& sql)
    {
        Query q(tdb.db(), t());
        q.setSql(sql);
        return LinhasDaConsulta(q);
    }

    static ParcelaVendaAgencia parcela(int numero, Centavos valor, Centavos valorc, const char* meio, int conta = 7)
    {
        ParcelaVendaAgencia p;
        p.parcela = numero;
        p.loja = QStringLiteral("001");
        p.vencimento = QDate(2026, 12, 10).addDays(30 * numero);
        p.valor = valor;
        p.valorc = valorc;
        p.meio = QString::fromLatin1(meio);
        p.conta = conta;
        return p;
    }

    // Agency sale 41 of store 001 on 10/12/2026: client 3 buys, client 4 owes the commission,
    // representative R1, creditor 9, note 77; two items, three instalments of three kinds.
    static VendaAgenciaLancada venda()
    {
        VendaAgenciaLancada v;
        v.loja = QStringLiteral("001");
        v.numero = 41;
        v.data = QDate(2026, 12, 10);
        v.cliente = 3;
        v.clienteReceber = 4;
        v.nomeCliente = QStringLiteral("MARIA");
        v.representante = QStringLiteral("R1");
        v.credor = 9;
        v.notaFiscal = QStringLiteral("77");
        v.usuario = QStringLiteral("ANA");
        v.momento = QDateTime(QDate(2026, 12, 10), QTime(9, 0));
        ItemVendaAgencia a;
        a.item = 1;
        a.produto = QStringLiteral("P1");
        a.quantidade = 4;
        a.preco = 20;
        a.comissao = 10;
        ItemVendaAgencia b = a;
        b.item = 2;
        b.produto = QStringLiteral("P2");
        b.quantidade = 2;
        b.preco = 10;
        v.itens = {b, a};
        v.parcelas = {parcela(3, 500, 0, "DIN", 8), parcela(1, 1000, 400, "BOL"), parcela(2, 1000, 0, "CAV")};
        return v;
    }

    void cabecalho(const VendaAgenciaLancada& v)
    {
        Query q(tdb.db(), t());
        q.setSql("insert into CABVENDAST (CDLOJA, NBOLETO, TBOLETO, DTVND, CDCLIE, CDCLIE1, CDCOM, CDFRN1, NF) "
                 "values (:L, :N, 'T', :D, :C, :C1, :R, :F, :NF)");
        q.setParam("L", v.loja);
        q.setParam("N", v.numero);
        q.setParam("D", v.data);
        q.setParam("C", v.cliente);
        q.setParam("C1", v.clienteReceber);
        q.setParam("R", v.representante);
        q.setParam("F", v.credor);
        q.setParam("NF", v.notaFiscal.toInt());
        q.execSql();
    }

    // Every row the sale owns, to compare before and after.
    QStringList retrato()
    {
        return linhas("select 'I', ITEM, CDMRC, PRCUSTO from MERCVENDAST union all "
                      "select 'P', NPARCELA, VALOR, VALORC from PARCVENDAST union all "
                      "select 'R', PARCELA, VLTIT, coalesce(ORIGEM, '-') from CONTASARECEBER union all "
                      "select 'A', PARCELA, VLTIT, HISTORICO from CONTASAPAGAR union all "
                      "select 'M', NDOCUM, VALOR, coalesce(ORIGEM, '-') || DC from MOVCCORRENTE order by 1, 2, 3");
    }

    TestDatabase tdb;
};

TEST_F(LancamentoVendaAgenciaTest, TheTermsGiveTheInstalmentsAndTheFirstGeneratedTakesTheDifference)
{
    struct Caso {
        QStringList prazos;
        Centavos total;
        double percComis, perc;
        QStringList esperado;   // instalment|due|commission|share
    } casos[] = {
        {{"30", "60", "90"}, 10000, 10, 50, {"1|2027-01-09|333|167", "2|2027-02-08|333|167", "3|2027-03-10|333|167"}},
        {{"", "30", "", "", "60"}, 10000, 10, 0, {"2|2027-01-09|500|0", "5|2027-02-08|500|0"}},
        {{"", "10", "20", "30"}, 10000, 100, 100, {"2|2026-12-20|3334|3334", "3|2026-12-30|3333|3333", "4|2027-01-09|3333|3333"}},
        {{}, 12345, 10, 10, {"1|2026-12-10|1235|124"}},
    };
    for (Caso& c : casos) {
        GeracaoParcelasAgencia g;
        g.loja = QStringLiteral("001");
        g.numero = 41;
        g.data = QDate(2026, 12, 10);
        g.totalNota = c.total;
        g.percComis = c.percComis;
        g.perc = c.perc;
        g.conta = 7;
        g.meio = QStringLiteral("BOL");
        QStringList prazos = c.prazos;
        QStringList obtido;
        for (const ParcelaVendaAgencia& p : GeraParcelasAgencia(prazos, g)) {
            EXPECT_EQ(p.historico, "VENDA DE PRODUTOS DE TERCEIROS");
            EXPECT_EQ(p.meio, "BOL");
            EXPECT_EQ(p.conta, 7);
            obtido << QStringLiteral("%1|%2|%3|%4").arg(p.parcela).arg(p.vencimento.toString(Qt::ISODate)).arg(p.valor).arg(p.valorc);
        }
        EXPECT_EQ(obtido, c.esperado) << c.prazos.join(',').toStdString();
        if (c.prazos.isEmpty()) {
            EXPECT_EQ(prazos.value(0), "0");
        }
    }
}

TEST_F(LancamentoVendaAgenciaTest, ThePostingWritesTheCommissionByMeansAndTheShareWithReceivablesOnly)
{
    const VendaAgenciaLancada v = venda();
    cabecalho(v);
    LancaVendaAgencia(t(), v);
    EXPECT_EQ(linhas("select ITEM, CDMRC, PRCUSTO, QUANTIDADE, TBOLETO, TIPOOPER, NPEDIDO from MERCVENDAST order by ITEM"),
              (QStringList{"1|P1|7.25|4|T|T|0", "2|P2|0.00|2|T|T|0"}));
    // The commission as receivables of client 4 with the note number; the fixed fee as its value.
    EXPECT_EQ(linhas("select PARCELA, CDCLIE, NTITULO, NBOLETO, VLTIT, TAXAS, CDCOM, HISTCR, SITUACAO, ORIGEM, CDPLAN "
                     "from CONTASARECEBER order by PARCELA"),
              (QStringList{"1|4|77|41|10.00|0.00|R1|MARIA|A|T|0101030001", "2|4|77|41|10.00|2.50|R1|MARIA|A|T|0101040001"}));
    // The share only where it is above 0, to the creditor under the sale number.
    EXPECT_EQ(linhas("select PARCELA, CDFRN, NTITULO, VLTIT, HISTORICO, SITUACAO, CDLOJA, ORIGEM from CONTASAPAGAR"),
              QStringList{"1|9|41|4.00|VENDA DE PRODUTO DE TERCEIROS|A|001|T"});
    // The cash instalment: an entry, a debit on the client's account, no payable.
    EXPECT_EQ(linhas("select CDCC, NDOCUM, VALOR, DC, HISTORICO, DRE, ORIGEM, CDPLAN from MOVCCORRENTE"),
              QStringList{"8|41|5.00|D|VENDA DE PRODUTO DE TERCEIROS|S|T|0101010001"});
    EXPECT_EQ(linhas("select NPARCELA, VALOR, VALORC, CDMPG, DTITULO, HISTORICO from PARCVENDAST order by NPARCELA"),
              (QStringList{"1|10.00|4.00|BOL|2026-12-10|VENDA DE PRODUTOS DE TERCEIROS",
                           "2|10.00|0.00|CAV|2026-12-10|VENDA DE PRODUTOS DE TERCEIROS",
                           "3|5.00|0.00|DIN|2026-12-10|VENDA DE PRODUTOS DE TERCEIROS"}));
    EXPECT_EQ(linhas("select CDCLIE, ULTCMP from CLIENTES where ULTCMP is not null"), QStringList{"3|2026-12-10"});
    EXPECT_EQ(linhas("select count(*) from LANCAMOVIM"), QStringList{"0"});

    // Read back as a change shows it: an item of a product gone is not loaded.
    tdb.exec("delete from MERCAD where CDMRC = 'P2'");
    const QList<ItemVendaAgenciaLido> itens = LeItensVendaAgencia(t(), "001", 41);
    ASSERT_EQ(itens.size(), 1);
    EXPECT_EQ(itens[0].descricao, "PARAFUSO");
    EXPECT_EQ(itens[0].quantidade, 4);
    EXPECT_EQ(itens[0].comissao, 10);
    EXPECT_EQ(itens[0].preco, 20);
    QStringList lidas;
    for (const ParcelaVendaAgencia& p : LeParcelasVendaAgencia(t(), "001", 41))
        lidas << QStringLiteral("%1|%2|%3|%4|%5").arg(p.parcela).arg(p.valor).arg(p.valorc).arg(p.meio).arg(p.conta);
    EXPECT_EQ(lidas, (QStringList{"1|1000|400|BOL|7", "2|1000|0|CAV|7", "3|500|0|DIN|8"}));
}

TEST_F(LancamentoVendaAgenciaTest, WithoutFinanceOrWithoutTheReceivableClient)
{
    // Finance not made with the sale: items, instalments and the last purchase only.
    VendaAgenciaLancada v = venda();
    v.gerarFinanceiro = false;
    LancaVendaAgencia(t(), v);
    EXPECT_EQ(linhas("select (select count(*) from MERCVENDAST), (select count(*) from PARCVENDAST), "
                     "(select count(*) from CONTASARECEBER), (select count(*) from CONTASAPAGAR), "
                     "(select count(*) from MOVCCORRENTE), (select count(*) from CLIENTES where ULTCMP is not null) "
                     "from RDB$DATABASE"),
              QStringList{"2|3|0|0|0|1"});
    t().rollback();

    // A receivable means with nobody to owe it is refused before anything is written.
    v = venda();
    v.clienteReceber = 0;
    try {
        LancaVendaAgencia(t(), v);
        ADD_FAILURE() << "aceitou uma conta a receber sem cliente";
    } catch (const ErroFinanceiro& e) {
        EXPECT_TRUE(e.mensagem().startsWith("Informe o cliente da conta a receber")) << e.mensagem().toStdString();
    }
    EXPECT_EQ(retrato(), QStringList{});
    // Only cash instalments: no receivable client needed.
    v.parcelas = {parcela(1, 500, 100, "DIN")};
    LancaVendaAgencia(t(), v);
    EXPECT_EQ(linhas("select count(*) from MOVCCORRENTE"), QStringList{"1"});
}

TEST_F(LancamentoVendaAgenciaTest, AChangeTakesOnlyItsOwnRowsAndAFailureAfterTheUndoKeepsTheStoredSale)
{
    VendaAgenciaLancada v = venda();
    cabecalho(v);
    LancaVendaAgencia(t(), v);
    // An ordinary sale of the same number and store, a manual entry of the same document, a
    // settlement's entry, an unmarked receivable of this sale written before the mark and one of
    // another client.
    {
        Query q(tdb.db(), t());
        q.setSql("insert into CONTASARECEBER (SEQUENCIA, CDLOJA, NBOLETO, PARCELA, VLTIT, SITUACAO, ORIGEM, NTITULO, CDCLIE, CDCOM) "
                 "values (gen_id(gen_finan, 1), '001', 41, 1, 99, 'A', 'V', '77', 4, 'R1')");
        q.execSql();
        q.setSql("insert into CONTASARECEBER (SEQUENCIA, CDLOJA, NBOLETO, PARCELA, VLTIT, SITUACAO, NTITULO, CDCLIE, CDCOM) "
                 "values (gen_id(gen_finan, 1), '001', 41, 2, 55, 'A', '77', 4, 'R1')");
        q.execSql();
        q.setSql("insert into CONTASARECEBER (SEQUENCIA, CDLOJA, NBOLETO, PARCELA, VLTIT, SITUACAO, NTITULO, CDCLIE, CDCOM) "
                 "values (gen_id(gen_finan, 1), '001', 41, 1, 66, 'A', '12', 3, 'R1')");
        q.execSql();
        q.setSql("insert into MOVCCORRENTE (CODMOV, CDCC, NDOCUM, LOJA, VALOR, DC, HISTORICO, ORIGEM) values "
                 "(gen_id(gen_finan, 1), 7, '41', '001', 88, 'C', 'VENDA DE PRODUTO', 'V')");
        q.execSql();
        q.setSql("insert into MOVCCORRENTE (CODMOV, CDCC, NDOCUM, LOJA, VALOR, DC, HISTORICO) values "
                 "(gen_id(gen_finan, 1), 7, '41', '001', 77, 'C', 'DEPOSITO')");
        q.execSql();
    }
    t().commit();
    const QStringList antes = retrato();

    // A failure after the undo, in the new posting: everything as stored.
    tdb.exec("create exception EX_AGENCIA_TESTE 'falha de teste';");
    {
        Query gatilho(tdb.db(), t());
        gatilho.setSql("create trigger TG_PARCVENDAST_TESTE for PARCVENDAST before insert as begin "
                       "if (new.NPARCELA = 2) then exception EX_AGENCIA_TESTE; end");
        gatilho.execSql();
        t().commit();
    }
    const ChaveVendaAgencia chave = LeChaveVendaAgencia(t(), "001", 41);
    ASSERT_EQ(chave.numero, 41);
    EXPECT_EQ(chave.notaFiscal, "77");
    DesfazVendaAgencia(t(), chave, true);
    EXPECT_THROW(LancaVendaAgencia(t(), v), std::exception);
    t().rollback();
    EXPECT_EQ(retrato(), antes);
    tdb.exec("drop trigger TG_PARCVENDAST_TESTE");

    // The change reposts everything and leaves the others' rows.
    DesfazVendaAgencia(t(), chave, true);
    EXPECT_EQ(linhas("select VLTIT, coalesce(ORIGEM, '-') from CONTASARECEBER order by VLTIT"), (QStringList{"66.00|-", "99.00|V"}));
    EXPECT_EQ(linhas("select VALOR, HISTORICO from MOVCCORRENTE order by VALOR"),
              (QStringList{"77.00|DEPOSITO", "88.00|VENDA DE PRODUTO"}));
    EXPECT_EQ(linhas("select count(*) from CONTASAPAGAR"), QStringList{"0"});
    v.parcelas = {parcela(1, 1200, 300, "BOL")};
    LancaVendaAgencia(t(), v);
    t().commit();
    EXPECT_EQ(linhas("select NPARCELA, VALOR, VALORC from PARCVENDAST"), QStringList{"1|12.00|3.00"});
    EXPECT_EQ(linhas("select VLTIT, coalesce(ORIGEM, '-') from CONTASARECEBER order by VLTIT"),
              (QStringList{"12.00|T", "66.00|-", "99.00|V"}));
    EXPECT_EQ(linhas("select VLTIT from CONTASAPAGAR"), QStringList{"3.00"});
    EXPECT_EQ(linhas("select count(*) from MERCVENDAST"), QStringList{"2"});
}

TEST_F(LancamentoVendaAgenciaTest, AReceivedReceivableOrAPaidShareBlocksTheChangeWhateverTheNoteNow)
{
    struct Caso {
        const char* marca;
        const char* mensagem;
    } casos[] = {
        {"update CONTASARECEBER set SITUACAO = 'R', DTREC = '2026-12-20' where PARCELA = 2", "parcela(s) recebida(s)"},
        {"update CONTASAPAGAR set SITUACAO = 'P', DTPAG = '2026-12-20'", "comissão paga"},
        {"update CONTASARECEBER set ORIGEM = null, SITUACAO = 'R' where PARCELA = 1", "parcela(s) recebida(s)"},
        // A return of several notes took 5,00 off instalment 2: deleted with it, the credit would go.
        {"insert into DEVTITULOSVENDAS (NBOLETO, SEQCONTASRECEBER, CDLOJA, NPARCELA, VALORADESCONTAR) select 88, SEQUENCIA, "
         "'001', 2, 5 from CONTASARECEBER where PARCELA = 2 and ORIGEM = 'T'",
         "descontada pela devolução nº 88"},
        // A purchase return of the creditor took 46,00 off the share: posted again at full value,
        // the supplier's credit would vanish.
        {"insert into DEVTITULOS (NBOLETO, SEQCONTASPAGAR, CDLOJA, NPARCELA, VALORADESCONTAR) select 6, SEQUENCIA, "
         "'001', 1, 46 from CONTASAPAGAR",
         "descontada pela devolução de compra nº 6"},
        // A purchase of the creditor whose note has the sale's number: its paid payable is not the sale's.
        {"insert into CONTASAPAGAR (SEQUENCIA, CDLOJA, CDFRN, NTITULO, PARCELA, VLTIT, SITUACAO, DTPAG, HISTORICO, ORIGEM) "
         "values (gen_id(gen_finan, 1), '001', 9, '41', 1, 80, 'P', '2026-12-20', 'VENDA DE PRODUTO DE TERCEIROS', 'C')",
         nullptr},
        {"", nullptr},
    };
    for (const Caso& c : casos) {
        const VendaAgenciaLancada v = venda();
        cabecalho(v);
        LancaVendaAgencia(t(), v);
        if (*c.marca)
            tdb.exec(c.marca);
        t().commit();
        // The note number changed on the form since: the key is the stored header's.
        const ChaveVendaAgencia chave = LeChaveVendaAgencia(t(), "001", 41);
        const QString bloqueio = BloqueioDaVendaAgencia(t(), chave);
        if (c.mensagem) {
            EXPECT_TRUE(bloqueio.contains(QString::fromUtf8(c.mensagem))) << c.marca << " " << bloqueio.toStdString();
            EXPECT_THROW(DesfazVendaAgencia(t(), chave, true), ErroFinanceiro);
        } else {
            EXPECT_EQ(bloqueio, QString());
            DesfazVendaAgencia(t(), chave, true);
        }
        t().rollback();
        tdb.exec("delete from DEVTITULOSVENDAS; delete from DEVTITULOS; delete from CONTASARECEBER; delete from CONTASAPAGAR; delete from MOVCCORRENTE; "
                 "delete from MERCVENDAST; delete from PARCVENDAST; delete from CABVENDAST");
    }
}

TEST_F(LancamentoVendaAgenciaTest, TheCreditLimitCountsTheOpenReceivablesOfTheSaleMonthForEitherClient)
{
    tdb.exec("update CLIENTES set LIMCRED = 100 where CDCLIE = 3;"
             "update CLIENTES set LIMCRED = 1000 where CDCLIE = 4;"
             "insert into CONTASARECEBER (SEQUENCIA, CDLOJA, CDCLIE, VLTIT, SITUACAO, DTVNC) values (gen_id(gen_finan, 1), '001', 3, 30, 'A', '2024-02-29');"
             "insert into CONTASARECEBER (SEQUENCIA, CDLOJA, CDCLIE, VLTIT, SITUACAO, DTVNC) values (gen_id(gen_finan, 1), '001', 3, 50, 'A', '2024-03-01');"
             "insert into CONTASARECEBER (SEQUENCIA, CDLOJA, CDCLIE, VLTIT, SITUACAO, DTVNC) values (gen_id(gen_finan, 1), '001', 3, 20, 'R', '2024-02-15');"
             "insert into CONTASARECEBER (SEQUENCIA, CDLOJA, CDCLIE, VLTIT, SITUACAO, DTVNC) values (gen_id(gen_finan, 1), '001', 4, 999.99, 'A', '2024-02-01')");
    const QString recusa = QStringLiteral("O total da venda excedeu o limite de crédito assinalado para o cliente acima. "
                                          "O mesmo está cadastrado no valor de R$ %1.");
    struct Caso {
        int cliente;
        Centavos total;
        QString esperado;
    } casos[] = {
        {3, 7000, {}},                              // 30,00 open on 29/02 + 70,00: exactly the limit
        {3, 7001, recusa.arg("100,00")},            // one cent above
        {4, 1, {}},                                 // the receivable client at its limit
        {4, 2, recusa.arg("1.000,00")},
        {0, 999999, {}},                            // no receivable client
    };
    for (const Caso& c : casos)
        EXPECT_EQ(LimiteDeCreditoExcedido(t(), c.cliente, QDate(2024, 2, 10), c.total), c.esperado)
            << c.cliente << " " << c.total;
    // A limit of 0 skips the check; another month counts none of February's.
    tdb.exec("update CLIENTES set LIMCRED = 0 where CDCLIE = 4");
    EXPECT_EQ(LimiteDeCreditoExcedido(t(), 4, QDate(2024, 2, 10), 999999), QString());
    EXPECT_EQ(LimiteDeCreditoExcedido(t(), 3, QDate(2024, 1, 31), 10000), QString());
}

// A stored sale is judged on what the client will owe after its change: typing only its note
// number saves; a total that does pass the limit is still refused.
TEST_F(LancamentoVendaAgenciaTest, AChangeIsJudgedWithoutTheReceivablesItReplaces)
{
    ValoresCadastro c{{QStringLiteral("PRAZO1"), 0},           {QStringLiteral("SUBTOTAL"), ReaisAgencia(25000)},
                      {QStringLiteral("TOTBOLETO"), ReaisAgencia(25000)}, {QStringLiteral("PERCCOMIS"), 10},
                      {QStringLiteral("PERC"), 40},               {QStringLiteral("CDFRN"), 9}};
    // Client 4 owes the commission of 25,00 due on the sale date.
    tdb.exec("update CLIENTES set LIMCRED = 260 where CDCLIE = 4");
    VendaAgenciaLancada v = venda();
    v.numero = 0;
    ParcelaVendaAgencia p = parcela(1, 2500, 1000, "BOL");
    p.vencimento = v.data;
    v.parcelas = {p};
    EXPECT_EQ(GravaVendaAgencia(t(), v, CabecalhoAgencia(v, c)), 41);
    t().commit();
    // 25,00 of its own + 250,00 would pass 260,00: they are the rows the change replaces.
    v.notaFiscal = QStringLiteral("78");
    EXPECT_EQ(GravaVendaAgencia(t(), v, CabecalhoAgencia(v, c)), 41);
    t().commit();
    EXPECT_EQ(linhas("select VLTIT, NTITULO, ORIGEM from CONTASARECEBER"), QStringList{"25.00|78|T"});
    c.append({QStringLiteral("TOTBOLETO"), ReaisAgencia(26001)});
    EXPECT_THROW(GravaVendaAgencia(t(), v, CabecalhoAgencia(v, c)), ErroFinanceiro);
    t().rollback();
    EXPECT_EQ(linhas("select VLTIT, NTITULO, ORIGEM from CONTASARECEBER"), QStringList{"25.00|78|T"});
}

TEST_F(LancamentoVendaAgenciaTest, TheSaveNumbersWritesTheHeaderAndAChangeOrACommissionOnlySaveFollows)
{
    const ValoresCadastro c{{QStringLiteral("PRAZO1"), 30},
                            {QStringLiteral("PRAZO2"), QVariant()},
                            {QStringLiteral("PRAZO3"), 60},
                            {QStringLiteral("SUBTOTAL"), ReaisAgencia(30000)},
                            {QStringLiteral("TOTBOLETO"), ReaisAgencia(25000)},
                            {QStringLiteral("DESCACRES"), ReaisAgencia(5000)},
                            {QStringLiteral("PERCCOMIS"), 10},
                            {QStringLiteral("PERC"), 40},
                            {QStringLiteral("CDFRN"), 9},
                            {QStringLiteral("NPEDTALAO"), QStringLiteral("T-12")}};

    // Over the receivable client's limit: refused, the number given back, nothing written.
    tdb.exec("update CLIENTES set LIMCRED = 100 where CDCLIE = 4");
    VendaAgenciaLancada v = venda();
    v.numero = 0;
    EXPECT_THROW(GravaVendaAgencia(t(), v, CabecalhoAgencia(v, c)), ErroFinanceiro);
    t().rollback();
    EXPECT_EQ(linhas("select SEQVENDAST from CONFIG"), QStringList{"40"});
    EXPECT_EQ(retrato(), QStringList{});
    tdb.exec("update CLIENTES set LIMCRED = 0 where CDCLIE = 4");

    // A user tied to representative R1 may not sell to another's client.
    tdb.exec("insert into USUARIO (USUARIO, CDCOM, DTCADASTRO) values ('ANA', 'R1', '2026-01-01');"
             "update CLIENTES set CDCOM = 'R1' where CDCLIE = 3;"
             "update CLIENTES set CDCOM = 'R2' where CDCLIE = 4");
    v = venda();
    v.numero = 0;
    try {
        GravaVendaAgencia(t(), v, CabecalhoAgencia(v, c));
        ADD_FAILURE() << "vendeu a cliente de outro representante";
    } catch (const ErroFinanceiro& e) {
        EXPECT_EQ(e.mensagem(), "Cliente 4 não encontrado.");
    }
    t().rollback();
    tdb.exec("update CLIENTES set CDCOM = 'R1' where CDCLIE = 4");

    v = venda();
    v.numero = 0;
    EXPECT_EQ(GravaVendaAgencia(t(), v, CabecalhoAgencia(v, c)), 41);
    t().commit();
    EXPECT_EQ(linhas("select NBOLETO, TBOLETO, CDCLIE, CDCLIE1, CDCOM, CDFRN, CDFRN1, NF, SUBTOTAL, TOTBOLETO, DESCACRES, "
                     "PERCCOMIS, PERC, PRAZO1, PRAZO2, PRAZO3, NPEDTALAO, USUARIOCAD, USUARIOALT from CABVENDAST"),
              QStringList{"41|T|3|4|R1|9|9|77|300.00|250.00|50.00|10.00|40.00|30|<null>|60|T-12|ANA|<null>"});
    EXPECT_EQ(linhas("select count(*) from PARCVENDAST where NBOLETO = 41"), QStringList{"3"});

    // A change: the stored client and representative stay, everything posted again.
    v.cliente = 4;
    v.representante = QStringLiteral("R9");
    v.notaFiscal = QStringLiteral("78");
    v.parcelas = {parcela(1, 2500, 1000, "BOL")};
    v.usuario = QStringLiteral("BETO");
    EXPECT_EQ(GravaVendaAgencia(t(), v, CabecalhoAgencia(v, c)), 41);
    t().commit();
    EXPECT_EQ(linhas("select CDCLIE, CDCOM, NF, USUARIOCAD, USUARIOALT from CABVENDAST"), QStringList{"3|R1|78|ANA|BETO"});
    EXPECT_EQ(linhas("select PARCELA, VLTIT, NTITULO from CONTASARECEBER"), QStringList{"1|25.00|78"});
    EXPECT_EQ(linhas("select PARCELA, VLTIT from CONTASAPAGAR"), QStringList{"1|10.00"});

    // Received: the change is refused; the commission-only save writes its four columns.
    tdb.exec("update CONTASARECEBER set SITUACAO = 'R', DTREC = '2027-01-09'");
    const QStringList antes = retrato();
    EXPECT_THROW(GravaVendaAgencia(t(), v, CabecalhoAgencia(v, c)), ErroFinanceiro);
    t().rollback();
    EXPECT_EQ(retrato(), antes);
    GravaComissaoVendaAgencia(t(), "001", 41,
                              {{QStringLiteral("NF"), 90}, {QStringLiteral("CDCOM"), QStringLiteral("R2")},
                               {QStringLiteral("PERCCOMIS"), 12.5}, {QStringLiteral("PERC"), 30}});
    t().commit();
    EXPECT_EQ(linhas("select NF, CDCOM, PERCCOMIS, PERC, SUBTOTAL, USUARIOALT from CABVENDAST"),
              QStringList{"90|R2|12.50|30.00|300.00|BETO"});
    EXPECT_EQ(retrato(), antes);
}

// Two workstations show agency sale 41; the other changes it (or deletes it) and commits; this one
// saves what it showed, whole or its commission only: refused in words, the other's work kept.
TEST_F(LancamentoVendaAgenciaTest, ASaleChangedOrDeletedAtAnotherWorkstationIsNotSavedOverIt)
{
    const ValoresCadastro c{{QStringLiteral("PRAZO1"), 30},           {QStringLiteral("SUBTOTAL"), ReaisAgencia(10000)},
                            {QStringLiteral("TOTBOLETO"), ReaisAgencia(10000)}, {QStringLiteral("PERCCOMIS"), 10},
                            {QStringLiteral("PERC"), 40},                {QStringLiteral("CDFRN"), 9}};
    const struct {
        const char* caso;
        bool exclui;
        bool comissao;          // this workstation's save writes the commission only
        QString mensagem;
    } casos[] = {
        {"altera", false, false, RegistroLido::MensagemAlterado()},
        {"altera, comissão", false, true, RegistroLido::MensagemAlterado()},
        {"exclui", true, false, QStringLiteral("Esta venda foi excluída em outra estação.")},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        VendaAgenciaLancada v = venda();
        v.numero = 0;
        v.parcelas = {parcela(1, 1000, 400, "BOL")};
        const int numero = GravaVendaAgencia(t(), v, CabecalhoAgencia(v, c));
        t().commit();
        const QVariantMap chave{{QStringLiteral("CDLOJA"), QStringLiteral("001")},
                                {QStringLiteral("NBOLETO"), numero},
                                {QStringLiteral("TBOLETO"), QStringLiteral("T")}};
        RegistroLido lido;
        lido.Le(t(), QStringLiteral("CABVENDAST"), chave);
        t().commit();

        auto outra = tdb.connectAgain();
        Transaction b(*outra);
        b.start();
        if (caso.exclui) {
            ExcluiVendaAgencia(b, QStringLiteral("001"), numero, QStringLiteral("BETO"));
        } else {
            RegistroLido dela;
            dela.Le(b, QStringLiteral("CABVENDAST"), chave);
            VendaAgenciaLancada w = v;
            w.notaFiscal = QStringLiteral("88");
            w.lido = &dela;
            w.usuario = QStringLiteral("BETO");
            GravaVendaAgencia(b, w, CabecalhoAgencia(w, c));
        }
        b.commit();
        const QStringList antes = retrato();
        const QStringList cabecalhoAntes = linhas("select NF, PERCCOMIS, USUARIOALT from CABVENDAST");

        v.notaFiscal = QStringLiteral("99");
        v.lido = &lido;
        try {
            if (caso.comissao)
                GravaComissaoVendaAgencia(t(), QStringLiteral("001"), numero,
                                          {{QStringLiteral("NF"), 99}, {QStringLiteral("CDCOM"), QStringLiteral("R1")},
                                           {QStringLiteral("PERCCOMIS"), 15}, {QStringLiteral("PERC"), 40}},
                                          &lido);
            else
                GravaVendaAgencia(t(), v, CabecalhoAgencia(v, c));
            ADD_FAILURE() << "saved over the other workstation's work";
        } catch (const ErroDeEntrada& e) {
            EXPECT_EQ(e.mensagem(), caso.mensagem);
        } catch (const ErroFinanceiro& e) {
            EXPECT_EQ(e.mensagem(), caso.mensagem);
        }
        t().rollback();
        EXPECT_EQ(retrato(), antes);
        EXPECT_EQ(linhas("select NF, PERCCOMIS, USUARIOALT from CABVENDAST"), cabecalhoAntes);
        tdb.exec("delete from CONTASARECEBER; delete from CONTASAPAGAR; delete from MOVCCORRENTE; "
                 "delete from MERCVENDAST; delete from PARCVENDAST; delete from CABVENDAST");
    }
}

TEST_F(LancamentoVendaAgenciaTest, TwoWorkstationsGetTwoNumbersAndAFailedSaveGivesItsNumberBack)
{
    EXPECT_EQ(ProximoNumeroVendaAgencia(t()), 41);
    t().rollback();
    EXPECT_EQ(linhas("select SEQVENDAST from CONFIG"), QStringList{"40"});

    auto outra = tdb.connectAgain();
    EXPECT_EQ(ProximoNumeroVendaAgencia(t()), 41);
    {
        Transaction b(*outra);
        b.start();
        // The other save waits on the first one's row and is refused while it holds it.
        EXPECT_ANY_THROW(ProximoNumeroVendaAgencia(b));
        b.rollback();
    }
    t().commit();
    Transaction b(*outra);
    b.start();
    EXPECT_EQ(ProximoNumeroVendaAgencia(b), 42);
    b.commit();
    EXPECT_EQ(linhas("select SEQVENDAST from CONFIG"), QStringList{"42"});
}

// Rows written before the mark, where ordinary sale 41 and agency sale 41 agree on all the agency
// posting is told by (store, number, note 77, client 4 buying and owing, representative R1,
// instalment 1): the history each posting wrote tells them apart, for the note's stamp, the
// ordinary sale's removal and the agency sale's undo alike, and the upgrade marks each for good.
TEST_F(LancamentoVendaAgenciaTest, WithoutTheMarkTheHistoryTellsTheSameClientsTwoSalesOfOneNumberApart)
{
    VendaAgenciaLancada v = venda();
    v.cliente = 4;
    cabecalho(v);
    const QString historicoLongo = QString(50, QLatin1Char('H'));
    tdb.exec(QStringLiteral(
                 "insert into PARCVENDAST (CDLOJA, NBOLETO, NPARCELA, VALOR, DTITULO, DTVENC) values ('001', 41, 1, 25, '2026-12-10', '2026-12-10');"
                 "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDCLIE, CDCOM, NF, DTVND) values ('001', 41, 'V', 4, 'R1', 77, '2026-12-10');"
                 "insert into PARCVENDAS (CDLOJA, NBOLETO, NPARCELA, CDMPG, VALOR, HISTORICO) values ('001', 41, 1, 'BOL', 120, '%1')")
                 .arg(historicoLongo));
    const struct {
        const char* nome;
        QString venda;        // the ordinary sale's HISTCR
        const char* agencia;  // the agency sale's HISTCR, as its posting wrote it
    } historicos[] = {
        {"a sale with freight", QStringLiteral("VENDA DE PRODUTO FRETE DE 0,00"), "'MARIA'"},
        {"the paper note's instalment", QStringLiteral("VENDA DE PRODUTO"), "'MARIA'"},
        {"future delivery", QStringLiteral("ENVIO DE ENTREGA FUTURA"), "'MARIA'"},
        {"its invoice", QStringLiteral("FATURA DE ENTREGA FUTURA"), "null"},
        {"the instalment's whole history", historicoLongo, "'FABRICA REPRESENTADA'"},
    };
    const auto titulos = [&] { return linhas("select VLTIT, coalesce(NTITULO, '-'), coalesce(ORIGEM, '-') from CONTASARECEBER order by VLTIT"); };
    for (const auto& h : historicos) {
        SCOPED_TRACE(h.nome);
        const QString antigo =
            QStringLiteral("insert into CONTASARECEBER (SEQUENCIA, CDLOJA, NBOLETO, PARCELA, CDCLIE, CDCOM, NTITULO, VLTIT, "
                           "SITUACAO, DTVNC, HISTCR) values (gen_id(gen_finan, 1), '001', 41, 1, 4, 'R1', '77', %1, 'A', "
                           "'2026-12-10', %2)");
        const auto poeTitulos = [&] {
            tdb.exec(antigo.arg(QStringLiteral("25"), QString::fromLatin1(h.agencia)) + QLatin1Char(';')
                     + antigo.arg(QStringLiteral("120"), QLatin1Char('\'') + h.venda + QLatin1Char('\'')));
        };
        poeTitulos();
        // The ordinary sale's NF-e or paper note stamps its own receivable only.
        EXPECT_EQ(CarimbaNotaNaVenda(t(), "001", 41, "42"), 1);
        EXPECT_EQ(titulos(), (QStringList{"25.00|77|-", "120.00|42|-"}));
        t().rollback();
        // Its removal takes its own 120,00 and leaves the agency's commission.
        EXPECT_EQ(RemoveFinanceiroVenda(t(), "001", 41), 1);
        EXPECT_EQ(titulos(), QStringList{"25.00|77|-"});
        t().rollback();
        // The agency sale's undo takes its own and leaves the ordinary sale's.
        DesfazVendaAgencia(t(), LeChaveVendaAgencia(t(), "001", 41), true);
        EXPECT_EQ(titulos(), QStringList{"120.00|77|-"});
        t().rollback();
        tdb.exec("delete from CONTASARECEBER");
    }
}

// An ordinary sale to client 4 at one workstation and an agency sale whose commission client 4
// owes at another: whichever posts second while the first is not committed fails on client 4's
// lock and writes nothing, and after the commit it sees what client 4 owes. Limit 200,00.
TEST_F(LancamentoVendaAgenciaTest, TheCreditLimitIsJudgedUnderTheLockOfEveryClientItCounts)
{
    ProdutoNaLoja("P1", "001", "AZUL").saldo(40).vendidoNoPeriodo(0).pedidosClientes(0).status("A").grava(tdb);
    tdb.exec("update CLIENTES set LIMCRED = 200 where CDCLIE = 4;"
             "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDCLIE, DTVND, TOTBOLETO) values ('001', 500, 'V', 4, '2026-12-10', 120)");
    const QString recusa = QStringLiteral("O total da venda excedeu o limite de crédito assinalado para o cliente acima. "
                                          "O mesmo está cadastrado no valor de R$ 200,00.");
    // The ordinary sale 500 of 120,00 owed by client 4.
    const auto vendaComum = [] {
        VendaLancada v;
        v.loja = QStringLiteral("001");
        v.numero = 500;
        v.data = QDate(2026, 12, 10);
        v.cliente = 4;
        v.frete = QStringLiteral("0,00");
        v.usuario = QStringLiteral("ANA");
        v.momento = QDateTime(QDate(2026, 12, 10), QTime(9, 0));
        ItemVendaLancado i;
        i.item = 1;
        i.produto = QStringLiteral("P1");
        i.cor = QStringLiteral("AZUL");
        i.loja = QStringLiteral("001");
        i.quantidade = 1;
        i.preco = 120;
        i.cfop = QStringLiteral("5102");
        v.itens = {i};
        ParcelaVendaLancada p;
        p.parcela = 1;
        p.loja = QStringLiteral("001");
        p.vencimento = v.data;
        p.valor = 12000;
        p.meio = QStringLiteral("BOL");
        p.conta = 7;
        v.parcelas = {p};
        v.totalNota = 12000;
        return v;
    };
    // A new agency sale of `total` whose commission client 4 owes.
    const auto gravaAgencia = [&](Transaction& tr, Centavos total) {
        const ValoresCadastro c{{QStringLiteral("PRAZO1"), 0},
                                {QStringLiteral("SUBTOTAL"), ReaisAgencia(total)},
                                {QStringLiteral("TOTBOLETO"), ReaisAgencia(total)},
                                {QStringLiteral("PERCCOMIS"), 10},
                                {QStringLiteral("CDFRN"), 9}};
        VendaAgenciaLancada v = venda();
        v.numero = 0;
        ParcelaVendaAgencia p = parcela(1, total / 10, 0, "BOL");
        p.vencimento = v.data;
        v.parcelas = {p};
        return GravaVendaAgencia(tr, v, CabecalhoAgencia(v, c));
    };
    const auto escritos = [&] {
        return linhas("select 'R', CDCLIE, VLTIT, ORIGEM from CONTASARECEBER union all "
                      "select 'T', count(*), 0, '' from CABVENDAST union all select 'C', SEQVENDAST, 0, '' from CONFIG");
    };
    auto outra = tdb.connectAgain();
    Transaction& t2 = outra->defaultTransaction();

    // The ordinary sale first: the agency sale fails on the lock, then on the limit.
    const QStringList vazio = escritos();
    LancaVenda(t(), vendaComum());
    EXPECT_ANY_THROW(gravaAgencia(t2, 10000));
    t2.rollback();
    t().commit();
    try {
        gravaAgencia(t2, 10000);
        ADD_FAILURE() << "passou do limite";
    } catch (const ErroFinanceiro& e) {
        EXPECT_EQ(e.mensagem(), recusa);
    }
    t2.rollback();
    const QStringList soAComum = escritos();
    EXPECT_EQ(soAComum.size(), vazio.size() + 1);
    EXPECT_TRUE(soAComum.contains("R|4|120.00|V"));

    // The agency sale first: the ordinary sale fails on the lock and writes nothing.
    tdb.exec("delete from CONTASARECEBER; delete from MERCVENDAS; delete from PARCVENDAS; delete from LANCAMOVIM;"
             "update MERLOJ set SDATEST = 40");
    const QStringList antes = escritos();
    EXPECT_EQ(gravaAgencia(t(), 10000), 41);
    EXPECT_ANY_THROW(LancaVenda(t2, vendaComum()));
    t2.rollback();
    t().commit();
    EXPECT_EQ(linhas("select count(*) from MERCVENDAS"), QStringList{"0"});
    try {
        VendaLancada v = vendaComum();
        v.totalNota = 19001;   // 10,00 of commission owed + 190,01
        LancaVenda(t2, v);
        ADD_FAILURE() << "passou do limite";
    } catch (const ErroDeEntrada& e) {
        EXPECT_EQ(e.mensagem(), recusa);
    }
    t2.rollback();
    EXPECT_EQ(escritos().size(), antes.size() + 1);
}

} // namespace
