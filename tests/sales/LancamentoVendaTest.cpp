// The posting of a sale and the rewrite of a stored sale's finance on a real database: orders
// served, the stock through the ledger, the items, the receivables and entries by the payment
// means and the CFOP of the last item, the instalments, the fee; a rewrite that removes only the
// sale's own finance rows; a failure half-way that leaves nothing; two workstations at once.
#include "sales/LancamentoVenda.h"

#include "core/ErroAplicacao.h"
#include "core/RegistroLido.h"
#include "sales/ExclusaoVenda.h"

#include "db/Database.h"
#include "db/Decimal.h"
#include "db/Field.h"
#include "db/Query.h"
#include "finance/RegrasFinanceiras.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class LancamentoVendaTest : public ::testing::Test {
protected:
    LancamentoVendaTest()
    {
        tdb.exec("insert into LOJA (CDLOJA, FANTASIA) values ('001', 'LOJA UM');"
                 "insert into CONTA (CODCONTA, DESCRCONTA, TIPO, CDLOJA) values (7, 'CAIXA', 'Caixa', '001');"
                 "insert into CONTA (CODCONTA, DESCRCONTA, TIPO, CDLOJA) values (8, 'JOSE CLIENTE', 'Cliente', '001');"
                 "insert into MEIOPGTO (CDMPG, DESCRMEIO, FINMEIO, CDPLAN) values ('DIN', 'DINHEIRO', 'C', '0101010001');"
                 "insert into MEIOPGTO (CDMPG, DESCRMEIO, FINMEIO, CDPLAN) values ('BOL', 'BOLETO', 'R', '0101030001');"
                 "insert into MEIOPGTO (CDMPG, DESCRMEIO, FINMEIO, CDPLAN, TAXA, PERCVALOR) values ('CAP', 'CARTAO P', 'R', '0101040001', 2.5, 'P');"
                 "insert into MEIOPGTO (CDMPG, DESCRMEIO, FINMEIO, CDPLAN, TAXA, PERCVALOR) values ('CAV', 'CARTAO V', 'R', '0101040001', 2.5, 'V');"
                 "insert into CLIENTES (CDCLIE, NOME, STATUS) values (3, 'MARIA', 'A');"
                 "insert into MERCAD (CDMRC, DESCRMERC, CUSTO) values ('P1', 'PARAFUSO', 7.25);"
                 "insert into MERCAD (CDMRC, DESCRMERC) values ('B', 'BARRA');"
                 "insert into MERCAD (CDMRC, DESCRMERC, CDMRC1, INDICE) values ('K', 'KIT DE BARRAS', 'B', 12);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, SDATEST, VNDPER, PEDCLIE, PRUNIT, STATUS) values ('P1', 'AZUL', '001', 40, 3, 10, 11.5, 'A');"
                 "insert into MERLOJ (CDMRC, COR, LOJA, SDATEST, VNDPER, PEDCLIE, STATUS) values ('B', 'UN', '001', 100, 0, 0, 'A');"
                 "insert into MERLOJ (CDMRC, COR, LOJA, SDATEST, VNDPER, PEDCLIE, STATUS) values ('K', 'UN', '001', 5, 0, 0, 'A');"
                 "insert into CABPEDVENDAS (NPEDIDO, CDCLIE, CDLOJA, SITUACAO) values (60, 3, '001', 'P');"
                 "insert into MERCPEDVENDAS (NPEDIDO, CDMRC, COR, QTPEDIDA, QTATEND, PRUNIT, SITUACAO) values (60, 'P1', 'AZUL', 10, 4, 20, 'P');"
                 "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDCLIE, DTVND, TOTBOLETO) values ('001', 500, 'V', 3, '2026-12-10', 120)");
    }

    Transaction& t() { return tdb.db().defaultTransaction(); }

    QStringList linhas(const QString& sql)
    {
        Query q(tdb.db(), t());
        q.setSql(sql);
        return LinhasDaConsulta(q);
    }

    // A sale of store 001 numbered 500 to client 3 on 10/12/2026, one cash instalment of 120,00.
    static VendaLancada venda()
    {
        VendaLancada v;
        v.loja = QStringLiteral("001");
        v.numero = 500;
        v.data = QDate(2026, 12, 10);
        v.cliente = 3;
        v.representante = QStringLiteral("R1");
        v.notaFiscal = QStringLiteral("77");
        v.frete = QStringLiteral("0,00");
        v.usuario = QStringLiteral("ANA");
        v.momento = QDateTime(QDate(2026, 12, 10), QTime(9, 0));
        v.parcelas = {parcela(1, 12000, "DIN")};
        return v;
    }
    static ParcelaVendaLancada parcela(int numero, Centavos valor, const char* meio, int conta = 7)
    {
        ParcelaVendaLancada p;
        p.parcela = numero;
        p.loja = QStringLiteral("001");
        p.vencimento = QDate(2026, 12, 10).addDays(30 * (numero - 1));
        p.valor = valor;
        p.meio = QString::fromLatin1(meio);
        p.conta = conta;
        p.historico = QStringLiteral("VENDA DE PRODUTOS");
        return p;
    }
    static ItemVendaLancado item(int numero, const char* produto, const char* cor, double quantidade, int pedido = 0,
                                 const char* cfop = "5102")
    {
        ItemVendaLancado i;
        i.item = numero;
        i.produto = QString::fromLatin1(produto);
        i.cor = QString::fromLatin1(cor);
        i.loja = QStringLiteral("001");
        i.pedido = pedido;
        i.quantidade = quantidade;
        i.preco = 20;
        i.desconto = 1;
        i.frete = 0.5;
        i.cfop = QString::fromLatin1(cfop);
        i.unidade = QStringLiteral("CX");
        return i;
    }

    TestDatabase tdb;
};

TEST_F(LancamentoVendaTest, AnOrderItemIsServedByWhatTheSaleTakesAndItsStockMovesOnce)
{
    const struct {
        double vendida;
        const char* situacao;
    } casos[] = {{6, "A"}, {5, "P"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.vendida);
        VendaLancada v = venda();
        v.dePedidos = true;
        v.comNumeroPedido = true;
        v.itens = {item(1, "P1", "AZUL", c.vendida, 60)};
        LancaVenda(t(), v);
        const QString q = QString::number(c.vendida);
        EXPECT_EQ(linhas("select QTATEND, SITUACAO from MERCPEDVENDAS"), QStringList{QString::number(4 + c.vendida) + "|" + c.situacao});
        EXPECT_EQ(linhas("select SITUACAO from CABPEDVENDAS"), QStringList{c.situacao});
        EXPECT_EQ(linhas("select CDMOVIM, CDMRC, COR, LOJAORG, QUANTIDADE, VALOR, NDCASS, NF, CDCLIE, CDCOM, DTMVMRC, CHAVEDOC "
                         "from LANCAMOVIM"),
                  QStringList{"51|P1|AZUL|001|" + q + "|" + QString::number(19 * c.vendida) + ".00|500|77|3|R1|2026-12-10|VENDA/001/500"});
        EXPECT_EQ(linhas("select SDATEST, VNDPER, PEDCLIE, DTULVND, STATUS from MERLOJ where CDMRC = 'P1'"),
                  QStringList{QString::number(40 - c.vendida) + "|" + QString::number(3 + c.vendida) + "|"
                              + QString::number(10 - c.vendida) + "|2026-12-10|A"});
        // The item with the store's unit value as its cost, the unit and the freight share.
        EXPECT_EQ(linhas("select CDLOJA, NBOLETO, ITEM, CDMRC, COR, NPEDIDO, QUANTIDADE, PRUNIT, PRCUSTO, DESCONTO, FRETE, "
                         "UNIDADE, TIPOOPER, TBOLETO, CFOP from MERCVENDAS"),
                  QStringList{"001|500|1|P1|AZUL|60|" + q + "|20.00|11.50|1.00|0.50|CX|V|V|5102"});
        EXPECT_EQ(linhas("select DATULTVND from MERCAD where CDMRC = 'P1'"), QStringList{"2026-12-10"});
        EXPECT_EQ(linhas("select ULTCMP from CLIENTES"), QStringList{"2026-12-10"});
        t().rollback();
    }

    // "Movimentar produtos ?" "Não": served and written, no stock moved.
    VendaLancada v = venda();
    v.dePedidos = true;
    v.movimentaEstoque = false;
    v.itens = {item(1, "P1", "AZUL", 6, 60)};
    LancaVenda(t(), v);
    EXPECT_EQ(linhas("select QTATEND, SITUACAO from MERCPEDVENDAS"), QStringList{"10|A"});
    EXPECT_EQ(linhas("select count(*) from MERCVENDAS"), QStringList{"1"});
    EXPECT_EQ(linhas("select count(*) from LANCAMOVIM"), QStringList{"0"});
    EXPECT_EQ(linhas("select SDATEST, VNDPER, PEDCLIE from MERLOJ where CDMRC = 'P1'"), QStringList{"40|3|10"});
}

TEST_F(LancamentoVendaTest, WithoutOrdersAProductSoldByAFactorMovesItsBaseProduct)
{
    VendaLancada v = venda();
    v.inativaProdutos = true;
    v.itens = {item(1, "K", "UN", 2)};
    LancaVenda(t(), v);
    EXPECT_EQ(linhas("select CDMRC, QUANTIDADE, VALOR, CDCOM from LANCAMOVIM"), QStringList{"B|24|38.00|<null>"});
    EXPECT_EQ(linhas("select CDMRC, SDATEST, VNDPER, PEDCLIE, STATUS from MERLOJ where CDMRC in ('B', 'K') order by CDMRC"),
              (QStringList{"B|76|24|0|I", "K|5|0|0|A"}));
    // The item keeps the product sold, its cost from the product, no freight share nor unit.
    EXPECT_EQ(linhas("select CDMRC, QUANTIDADE, PRCUSTO, FRETE, UNIDADE from MERCVENDAS"), QStringList{"K|2|0.00|0.00|<null>"});
    EXPECT_EQ(linhas("select STATUS, DATULTVND from MERCAD where CDMRC = 'K'"), QStringList{"I|2026-12-10"});
}

// An item without a rate of its own carries its representative's, which the commission reports
// take; one with its own keeps it; a sale without a registered representative leaves it at zero.
TEST_F(LancamentoVendaTest, AnItemCarriesItsRepresentativesRateUnlessItHasItsOwn)
{
    tdb.exec("insert into COMIS (CDCOM, CDLOJA, NOMECOMIS, PERCCOMIS) values ('R1', '001', 'RITA', 5)");
    VendaLancada v = venda();
    ItemVendaLancado proprio = item(2, "P1", "AZUL", 1);
    proprio.comissao = 3.5;
    v.itens = {item(1, "B", "UN", 1), proprio};
    LancaVenda(t(), v);
    EXPECT_EQ(linhas("select ITEM, COMISSAOPRODVENDA from MERCVENDAS order by ITEM"), (QStringList{"1|5.00", "2|3.50"}));

    v.numero = 501;
    v.representante = QStringLiteral("R9");
    v.itens = {item(1, "B", "UN", 1)};
    LancaVenda(t(), v);
    EXPECT_EQ(linhas("select ITEM, COMISSAOPRODVENDA from MERCVENDAS where NBOLETO = 501"), QStringList{"1|0.00"});
}

// What the CFOP of the last item, the parameter and the payment means give the finance.
TEST_F(LancamentoVendaTest, TheLastItemsCfopAndTheMeansDecideTheFinanceRows)
{
    const struct {
        const char* nome;
        const char* cfopPrimeiro;
        const char* cfopUltimo;
        bool gerar;
        const char* meio;
        QStringList lancamentos;   // CDCC, DC, VALOR, HISTORICO, NDOCUM, ORIGEM
        QStringList titulos;       // VLTIT, TAXAS, HISTCR, ORIGEM
        int parcelas;
        QString qtatend;
    } casos[] = {
        {"caixa", "5102", "5102", true, "DIN", {"7|C|120.00|VENDA DE PRODUTO|500|V"}, {}, 1, "10"},
        {"receber", "5102", "5102", true, "BOL", {}, {"120.00|0.00|VENDA DE PRODUTOS FRETE DE 0,00|V"}, 1, "10"},
        {"entrega futura por último", "5102", "5117", true, "BOL", {}, {"120.00|0.00|FATURA DE ENTREGA FUTURA|V"}, 1, "7"},
        {"sem financeiro por último", "5102", "5910", true, "BOL", {}, {"0.01|0.00|ENVIO DE ENTREGA FUTURA|V"}, 0, "10"},
        {"sem financeiro, caixa", "5102", "5910", true, "DIN", {}, {}, 0, "10"},
        {"sem financeiro só no primeiro", "5910", "5102", true, "DIN", {"7|C|120.00|VENDA DE PRODUTO|500|V"}, {}, 1, "10"},
        {"financeiro nas notas", "5102", "5102", false, "BOL", {}, {}, 1, "10"},
        {"taxa percentual", "5102", "5102", true, "CAP", {}, {"120.00|3.00|VENDA DE PRODUTOS FRETE DE 0,00|V"}, 1, "10"},
        {"taxa em valor", "5102", "5102", true, "CAV", {}, {"120.00|2.50|VENDA DE PRODUTOS FRETE DE 0,00|V"}, 1, "10"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        VendaLancada v = venda();
        v.dePedidos = true;
        v.gerarFinanceiro = c.gerar;
        // The first item served 3 of the order, the last (item 2, listed first) the other 3.
        v.itens = {item(2, "P1", "AZUL", 3, 60, c.cfopUltimo), item(1, "P1", "AZUL", 3, 60, c.cfopPrimeiro)};
        v.parcelas = {parcela(1, 12000, c.meio)};
        LancaVenda(t(), v);
        EXPECT_EQ(linhas("select CDCC, DC, VALOR, HISTORICO, NDOCUM, ORIGEM from MOVCCORRENTE"), c.lancamentos);
        EXPECT_EQ(linhas("select VLTIT, TAXAS, HISTCR, ORIGEM from CONTASARECEBER"), c.titulos);
        EXPECT_EQ(linhas("select count(*) from PARCVENDAS").value(0).toInt(), c.parcelas);
        EXPECT_EQ(linhas("select QTATEND from MERCPEDVENDAS"), QStringList{c.qtatend});
        EXPECT_EQ(linhas("select count(*) from MERCVENDAS"), QStringList{"2"});
        t().rollback();
    }
    // The fee on 200,00: 2,5 % is 5,00, a fixed 2,5 is 2,50; a client's account is debited.
    VendaLancada v = venda();
    v.itens = {item(1, "P1", "AZUL", 1)};
    v.parcelas = {parcela(1, 20000, "CAP"), parcela(2, 20000, "CAV"), parcela(3, 5000, "DIN", 8), parcela(4, 0, "DIN")};
    LancaVenda(t(), v);
    EXPECT_EQ(linhas("select PARCELA, VLTIT, TAXAS, CDMPG, CDPLAN, NBOLETO, NTITULO from CONTASARECEBER order by PARCELA"),
              (QStringList{"1|200.00|5.00|CAP|0101040001|500|77", "2|200.00|2.50|CAV|0101040001|500|77"}));
    EXPECT_EQ(linhas("select CDCC, DC, VALOR, CDPLAN, DRE, LOJA from MOVCCORRENTE"), QStringList{"8|D|50.00|0101010001|S|001"});
    EXPECT_EQ(linhas("select NPARCELA, VALOR, CDPLAN, DTITULO from PARCVENDAS order by NPARCELA"),
              (QStringList{"1|200.00|0101040001|2026-12-10", "2|200.00|0101040001|2026-12-10",
                           "3|50.00|0101010001|2026-12-10", "4|0.00|0101010001|2026-12-10"}));
}

TEST_F(LancamentoVendaTest, TheRewriteReplacesOnlyTheSalesOwnFinanceAndAlwaysItsInstalments)
{
    VendaLancada v = venda();
    v.itens = {item(1, "P1", "AZUL", 1)};
    v.parcelas = {parcela(1, 4000, "BOL"), parcela(2, 4000, "BOL"), parcela(3, 4000, "DIN")};
    LancaVenda(t(), v);
    // An agency sale of the same number and store, and a manual entry quoting the number.
    tdb.db().defaultTransaction().commit();
    tdb.exec("insert into CONTASARECEBER (SEQUENCIA, CDLOJA, NBOLETO, VLTIT, SITUACAO, ORIGEM) values (gen_id(gen_finan, 1), '001', 500, 9, 'A', 'T');"
             "insert into MOVCCORRENTE (CODMOV, CDCC, LOJA, NDOCUM, VALOR, DC, ORIGEM) values (gen_id(gen_finan, 1), 7, '001', '500', 9, 'C', 'T');"
             "insert into MOVCCORRENTE (CODMOV, CDCC, LOJA, NDOCUM, VALOR, DC, VEIO, CCDELETA) values (gen_id(gen_finan, 1), 7, '001', '500', 8, 'C', 'R', 1)");

    v.parcelas = {parcela(1, 6000, "BOL"), parcela(2, 6000, "DIN")};
    ReescreveFinanceiroVenda(t(), v);
    EXPECT_EQ(linhas("select NPARCELA, VALOR from PARCVENDAS order by NPARCELA"), (QStringList{"1|60.00", "2|60.00"}));
    EXPECT_EQ(linhas("select VLTIT, ORIGEM from CONTASARECEBER where SITUACAO = 'A' order by ORIGEM, VLTIT"),
              (QStringList{"9.00|T", "60.00|V"}));
    EXPECT_EQ(linhas("select VALOR, ORIGEM from MOVCCORRENTE order by VALOR"),
              (QStringList{"8.00|<null>", "9.00|T", "60.00|V"}));
    // Items and stock are not touched.
    EXPECT_EQ(linhas("select count(*) from LANCAMOVIM"), QStringList{"1"});

    // The finance made in the notes: the instalments still follow the form, no finance row moves.
    v.gerarFinanceiro = false;
    v.parcelas = {parcela(1, 12000, "BOL")};
    ReescreveFinanceiroVenda(t(), v);
    EXPECT_EQ(linhas("select NPARCELA, VALOR from PARCVENDAS"), QStringList{"1|120.00"});
    EXPECT_EQ(linhas("select count(*) from CONTASARECEBER"), QStringList{"2"});

    // The deletion's part: the sale's own rows and instalments; the others stay.
    EXPECT_EQ(RemoveFinanceiroVenda(t(), "001", 500), 2);
    EXPECT_EQ(linhas("select ORIGEM from CONTASARECEBER"), QStringList{"T"});
    EXPECT_EQ(linhas("select VALOR from MOVCCORRENTE order by VALOR"), (QStringList{"8.00", "9.00"}));
    EXPECT_EQ(linhas("select count(*) from PARCVENDAS"), QStringList{"0"});
}

TEST_F(LancamentoVendaTest, AFailureHalfWayLeavesNothingAndTwoWorkstationsBothCount)
{
    tdb.exec("create exception EX_VENDA_TESTE 'falha de teste';");
    {
        Query gatilho(tdb.db(), t());
        gatilho.setSql("create trigger TG_MERCVENDAS_TESTE for MERCVENDAS before insert as begin "
                       "if (new.ITEM = 2) then exception EX_VENDA_TESTE; end");
        gatilho.execSql();
        t().commit();
    }
    VendaLancada v = venda();
    v.dePedidos = true;
    v.itens = {item(1, "P1", "AZUL", 3, 60), item(2, "P1", "AZUL", 3, 60)};
    EXPECT_THROW(LancaVenda(t(), v), std::exception);
    EXPECT_EQ(linhas("select QTATEND from MERCPEDVENDAS"), QStringList{"4"});
    EXPECT_EQ(linhas("select count(*) from MERCVENDAS"), QStringList{"0"});
    EXPECT_EQ(linhas("select count(*) from LANCAMOVIM"), QStringList{"0"});
    EXPECT_EQ(linhas("select count(*) from MOVCCORRENTE"), QStringList{"0"});
    EXPECT_EQ(linhas("select SDATEST from MERLOJ where CDMRC = 'P1'"), QStringList{"40"});
    t().rollback();
    tdb.exec("drop trigger TG_MERCVENDAS_TESTE");

    // Two workstations: both headers numbered by the insert, both postings counted.
    auto outra = tdb.connectAgain();
    auto cabecalho = [](Database& db, Transaction& tr) {
        Query q(db, tr);
        q.setSql("insert into CABVENDAS (CDLOJA, TBOLETO, CDCLIE) values ('001', 'V', 3) returning NBOLETO");
        q.execSql();
        return q.field(0).asInteger();
    };
    Transaction& t2 = outra->defaultTransaction();
    const int a = cabecalho(tdb.db(), t());
    const int b = cabecalho(*outra, t2);
    EXPECT_NE(a, b);
    v = venda();
    v.itens = {item(1, "P1", "AZUL", 3)};
    v.numero = a;
    LancaVenda(t(), v);
    t().commit();
    v.numero = b;
    v.itens = {item(1, "P1", "AZUL", 5)};
    LancaVenda(t2, v);
    t2.commit();
    EXPECT_EQ(linhas("select SDATEST, VNDPER from MERLOJ where CDMRC = 'P1'"), QStringList{"32|11"});
    EXPECT_EQ(linhas(QStringLiteral("select count(*) from CABVENDAS where NBOLETO in (%1, %2)").arg(a).arg(b)),
              QStringList{"2"});
}

// A database from the old system: no row carries the mark. Ordinary sale 500 and agency sale 500
// of the same store wrote receivables and entries under the same number, and a deposit was typed
// with document "500". Changing or deleting the ordinary sale takes only its own rows.
TEST_F(LancamentoVendaTest, WithoutTheMarkTheSaleTakesBackOnlyItsOwnRowsOfItsNumber)
{
    const char* antigo =
        // The ordinary sale's receivable and cash entry, as its posting wrote them.
        "insert into CONTASARECEBER (SEQUENCIA, CDLOJA, NBOLETO, PARCELA, CDCLIE, CDCOM, NTITULO, VLTIT, SITUACAO, DTVNC)"
        " values (gen_id(gen_finan, 1), '001', 500, 1, 3, 'R1', '77', 60, 'A', '2026-12-10');"
        "insert into MOVCCORRENTE (CODMOV, CDCC, LOJA, NDOCUM, HISTORICO, VALOR, DC)"
        " values (gen_id(gen_finan, 1), 7, '001', '500', 'VENDA DE PRODUTO', 60, 'C');"
        // Agency sale 500: its commission receivable (received) and its entry.
        "insert into CABVENDAST (CDLOJA, NBOLETO, TBOLETO, CDCLIE, CDCLIE1, CDCOM, NF, DTVND)"
        " values ('001', 500, 'T', 3, 9, 'R2', 88, '2026-12-01');"
        "insert into PARCVENDAST (CDLOJA, NBOLETO, NPARCELA, VALOR, DTITULO, DTVENC) values ('001', 500, 1, 15, '2026-12-01', '2026-12-01');"
        "insert into CONTASARECEBER (SEQUENCIA, CDLOJA, NBOLETO, PARCELA, CDCLIE, CDCOM, NTITULO, VLTIT, SITUACAO, DTVNC)"
        " values (gen_id(gen_finan, 1), '001', 500, 1, 9, 'R2', '88', 15, 'R', '2026-12-01');"
        "insert into MOVCCORRENTE (CODMOV, CDCC, LOJA, NDOCUM, HISTORICO, VALOR, DC)"
        " values (gen_id(gen_finan, 1), 7, '001', '500', 'VENDA DE PRODUTO DE TERCEIROS', 15, 'C');"
        // A deposit typed with the same document.
        "insert into MOVCCORRENTE (CODMOV, CDCC, LOJA, NDOCUM, HISTORICO, VALOR, DC)"
        " values (gen_id(gen_finan, 1), 7, '001', '500', 'DEPOSITO', 33, 'C');"
        "insert into PARCVENDAS (CDLOJA, NBOLETO, NPARCELA, CDMPG, VALOR) values ('001', 500, 1, 'BOL', 60)";
    const QStringList alheios{"9|15.00|R|<null>"};
    const QStringList lancamentosAlheios{"15.00|VENDA DE PRODUTO DE TERCEIROS", "33.00|DEPOSITO"};
    struct Caso {
        const char* nome;
        std::function<void()> faz;
        QStringList titulosDaVenda;       // CDCLIE|VLTIT|SITUACAO|ORIGEM of client 3
        QStringList lancamentosDaVenda;   // VALOR|HISTORICO of its history
    };
    const Caso casos[] = {
        {"change",
         [&] {
             VendaLancada v = venda();
             v.itens = {item(1, "P1", "AZUL", 1)};
             v.parcelas = {parcela(1, 4000, "BOL"), parcela(2, 2000, "DIN")};
             ReescreveFinanceiroVenda(t(), v);
         },
         {"3|40.00|A|V"},
         {"20.00|VENDA DE PRODUTO"}},
        {"deletion", [&] { ExcluiVendaGravada(t(), QStringLiteral("001"), 500, QStringLiteral("ANA")); }, {}, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        tdb.exec(QString::fromLatin1(antigo));
        c.faz();
        EXPECT_EQ(linhas("select CDCLIE, VLTIT, SITUACAO, ORIGEM from CONTASARECEBER where CDCLIE = 3"), c.titulosDaVenda);
        EXPECT_EQ(linhas("select CDCLIE, VLTIT, SITUACAO, ORIGEM from CONTASARECEBER where CDCLIE <> 3"), alheios);
        EXPECT_EQ(linhas("select VALOR, HISTORICO from MOVCCORRENTE where HISTORICO = 'VENDA DE PRODUTO'"),
                  c.lancamentosDaVenda);
        EXPECT_EQ(linhas("select VALOR, HISTORICO from MOVCCORRENTE where HISTORICO <> 'VENDA DE PRODUTO' order by VALOR"),
                  lancamentosAlheios);
        t().rollback();
        tdb.exec("delete from CONTASARECEBER; delete from MOVCCORRENTE; delete from PARCVENDAS; delete from PARCVENDAST;"
                 "delete from CABVENDAST");
    }
}

// The removal of the sale's rows never takes a received one of its own, whoever calls it.
TEST_F(LancamentoVendaTest, TheSalesOwnReceivedTitleStopsTheRemovalOfItsFinance)
{
    tdb.exec("insert into CONTASARECEBER (SEQUENCIA, CDLOJA, NBOLETO, PARCELA, CDCLIE, VLTIT, SITUACAO, ORIGEM)"
             " values (gen_id(gen_finan, 1), '001', 500, 1, 3, 60, 'R', 'V');"
             "insert into CONTASARECEBER (SEQUENCIA, CDLOJA, NBOLETO, PARCELA, CDCLIE, VLTIT, SITUACAO, ORIGEM)"
             " values (gen_id(gen_finan, 1), '001', 500, 2, 3, 60, 'A', 'V')");
    EXPECT_THROW(RemoveFinanceiroVenda(t(), "001", 500), std::exception);
    VendaLancada v = venda();
    v.itens = {item(1, "P1", "AZUL", 1)};
    try {
        ReescreveFinanceiroVenda(t(), v);
        ADD_FAILURE();
    } catch (const ErroDeEntrada& e) {
        EXPECT_EQ(e.mensagem(), MensagemBloqueioVenda(BloqueioVenda::ParcelaRecebida));
    }
    EXPECT_EQ(linhas("select PARCELA, SITUACAO from CONTASARECEBER order by PARCELA"), (QStringList{"1|R", "2|A"}));
}

// One order sold twice: two workstations post sales of the 6 units left of order item 60. While the
// first has not committed, the second fails on the item's lock; after the commit it finds the item
// served and is refused with the order intake's message; neither leaves anything half-written. A
// sale asking for more than is left is refused the same way.
TEST_F(LancamentoVendaTest, AnOrderItemIsNeverServedPastItsOrderedQuantity)
{
    auto outra = tdb.connectAgain();
    Transaction& t2 = outra->defaultTransaction();
    auto daOrdem = [&](int numero, double quantidade) {
        VendaLancada v = venda();
        v.numero = numero;
        v.dePedidos = true;
        v.comNumeroPedido = true;
        v.itens = {item(1, "P1", "AZUL", quantidade, 60)};
        return v;
    };
    auto recusada = [&](Transaction& t, const VendaLancada& v) {
        try {
            LancaVenda(t, v);
            ADD_FAILURE() << "the order item was served twice";
        } catch (const ErroDeEntrada& e) {
            EXPECT_EQ(e.mensagem(), QString::fromUtf8("Pedido não encontrado ou atendido."));
        }
    };
    {
        Query cab(*outra, t2);
        cab.setSql("insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDCLIE, DTVND) values ('001', 501, 'V', 3, '2026-12-10')");
        cab.execSql();
    }
    LancaVenda(t(), daOrdem(500, 6));
    EXPECT_THROW(LancaVenda(t2, daOrdem(501, 6)), std::exception);
    t().commit();
    const QStringList financeiro = linhas("select (select count(*) from MOVCCORRENTE), (select count(*) from CONTASARECEBER) "
                                          "from RDB$DATABASE");
    recusada(t2, daOrdem(501, 6));
    recusada(t2, daOrdem(501, 1));
    t2.commit();
    EXPECT_EQ(linhas("select QTATEND, SITUACAO from MERCPEDVENDAS"), QStringList{"10|A"});
    EXPECT_EQ(linhas("select NBOLETO, QUANTIDADE from MERCVENDAS"), QStringList{"500|6"});
    EXPECT_EQ(linhas("select NDCASS, QUANTIDADE from LANCAMOVIM"), QStringList{"500|6"});
    EXPECT_EQ(linhas("select SDATEST, VNDPER, PEDCLIE from MERLOJ where CDMRC = 'P1'"), QStringList{"34|9|4"});
    EXPECT_EQ(linhas("select (select count(*) from MOVCCORRENTE), (select count(*) from CONTASARECEBER) from RDB$DATABASE"),
              financeiro);

    // More than is left, an item the order does not hold, or one cancelled since the sale took
    // it: refused, nothing written.
    const struct {
        double quantidade;
        const char* cor;
        const char* situacao;
    } recusas[] = {{7, "AZUL", "P"}, {1, "VERDE", "P"}, {1, "AZUL", "C"}};
    for (const auto& r : recusas) {
        SCOPED_TRACE(r.quantidade);
        tdb.exec(QStringLiteral("update MERCPEDVENDAS set QTATEND = 4, SITUACAO = '%1'").arg(QLatin1String(r.situacao)));
        VendaLancada v = daOrdem(501, r.quantidade);
        v.itens[0].cor = QString::fromLatin1(r.cor);
        recusada(t(), v);
        EXPECT_EQ(linhas("select QTATEND, SITUACAO from MERCPEDVENDAS"), QStringList{QStringLiteral("4|") + r.situacao});
    }
    EXPECT_EQ(linhas("select count(*) from MERCVENDAS where NBOLETO = 501"), QStringList{"0"});
}

// The deletion gives back what the posting took: the reservation of every line of a sale made from
// orders (an item without an order number too), none of a sale that was not, and the served
// quantity only of the order items the posting served.
TEST_F(LancamentoVendaTest, TheDeletionGivesBackTheReservationAndTheServedQuantityThePostingTook)
{
    const struct {
        const char* nome;
        bool dePedidos;
        int pedido;
        const char* postado;   // SDATEST|PEDCLIE after the posting, then QTATEND
        const char* qtatend;
    } casos[] = {
        {"from orders, a line without an order number", true, 0, "37|7", "4"},
        {"not from orders, a line naming an order", false, 60, "37|10", "4"},
        {"from orders, an order line", true, 60, "37|7", "7"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        VendaLancada v = venda();
        v.dePedidos = c.dePedidos;
        v.itens = {item(1, "P1", "AZUL", 3, c.pedido)};
        LancaVenda(t(), v);
        Query cab(tdb.db(), t());
        cab.setSql("update CABVENDAS set PEDIDOS = :PEDIDOS where NBOLETO = 500");
        cab.setParam("PEDIDOS", c.dePedidos ? QVariant(QStringLiteral("60")) : QVariant());
        cab.execSql();
        EXPECT_EQ(linhas("select SDATEST, PEDCLIE from MERLOJ where CDMRC = 'P1'"), QStringList{c.postado});
        EXPECT_EQ(linhas("select QTATEND from MERCPEDVENDAS"), QStringList{c.qtatend});
        ExcluiVendaGravada(t(), QStringLiteral("001"), 500, QStringLiteral("ANA"));
        EXPECT_EQ(linhas("select SDATEST, PEDCLIE from MERLOJ where CDMRC = 'P1'"), QStringList{"40|10"});
        EXPECT_EQ(linhas("select QTATEND from MERCPEDVENDAS"), QStringList{"4"});
        t().rollback();
    }
}

// However the order came in, a user tied to a representative never posts a sale to another's client.
TEST_F(LancamentoVendaTest, AUserTiedToARepresentativePostsOnlyToThatRepresentativesClients)
{
    tdb.exec("insert into USUARIO (USUARIO, DTCADASTRO, CDCOM) values ('ANA', '2026-01-01', 'R2');"
             "update CLIENTES set CDCOM = 'R1' where CDCLIE = 3");
    VendaLancada v = venda();
    v.dePedidos = true;
    v.itens = {item(1, "P1", "AZUL", 3, 60)};
    try {
        LancaVenda(t(), v);
        ADD_FAILURE();
    } catch (const ErroDeEntrada& e) {
        EXPECT_EQ(e.mensagem(), QString::fromUtf8("Cliente 3 não encontrado."));
    }
    EXPECT_EQ(linhas("select count(*) from MERCVENDAS"), QStringList{"0"});
    EXPECT_EQ(linhas("select QTATEND from MERCPEDVENDAS"), QStringList{"4"});
    tdb.exec("update CLIENTES set CDCOM = 'R2' where CDCLIE = 3");
    LancaVenda(t(), v);
    EXPECT_EQ(linhas("select QTATEND from MERCPEDVENDAS"), QStringList{"7"});
}

// The credit limit holds where the receivables are written: a second workstation selling to the
// same client meanwhile fails on the client's lock, and after the first commit it sees what the
// client owes; a change is judged without the receivables it replaces.
TEST_F(LancamentoVendaTest, TheCreditLimitIsHeldAtThePostingUnderTheClientsLock)
{
    tdb.exec("update CLIENTES set LIMCRED = 200 where CDCLIE = 3");
    const QString recusa = QString::fromUtf8("O total da venda excedeu o limite de crédito assinalado para o cliente acima. "
                                             "O mesmo está cadastrado no valor de R$ 200,00.");
    auto outra = tdb.connectAgain();
    Transaction& t2 = outra->defaultTransaction();
    const auto aPrazo = [](int numero, Centavos total) {
        VendaLancada v = venda();
        v.numero = numero;
        v.itens = {item(1, "P1", "AZUL", 1)};
        v.parcelas = {parcela(1, total, "BOL")};
        v.totalNota = total;
        return v;
    };
    const auto contaItens = [&](int numero) {
        return linhas(QStringLiteral("select count(*) from MERCVENDAS where NBOLETO = %1").arg(numero));
    };
    LancaVenda(t(), aPrazo(500, 12000));   // 120,00 of 200,00, not yet committed

    const auto recusada = [&](Transaction& tr, const VendaLancada& v, const QString& mensagem) {
        try {
            LancaVenda(tr, v);
            ADD_FAILURE() << "posted";
        } catch (const ErroDeEntrada& e) {
            EXPECT_EQ(e.mensagem(), mensagem);
        } catch (const std::exception& e) {
            EXPECT_TRUE(mensagem.isEmpty()) << e.what();
        }
        tr.rollback();
    };
    recusada(t2, aPrazo(501, 5000), QString());   // the lock: the first sale is still being saved
    t().commit();
    recusada(t2, aPrazo(501, 10000), recusa);    // 120,00 + 100,00 over 200,00
    EXPECT_EQ(contaItens(501), QStringList{"0"});
    LancaVenda(t2, aPrazo(501, 8000));           // 120,00 + 80,00: the limit itself
    t2.commit();
    EXPECT_EQ(contaItens(501), QStringList{"1"});

    // A change of sale 500 counts sale 501's 80,00, not its own 120,00.
    ReescreveFinanceiroVenda(t(), aPrazo(500, 12000));
    EXPECT_EQ(linhas("select sum(VLTIT) from CONTASARECEBER where NBOLETO = 500"), QStringList{"120.00"});
    try {
        ReescreveFinanceiroVenda(t(), aPrazo(500, 12001));
        ADD_FAILURE() << "rewritten";
    } catch (const ErroDeEntrada& e) {
        EXPECT_EQ(e.mensagem(), recusa);
    }
    EXPECT_EQ(linhas("select sum(VLTIT) from CONTASARECEBER where NBOLETO = 500"), QStringList{"120.00"});
}

// The whole sale through its posting rule: the header's values as the form gives them in, the
// header, items and instalments out; a stored header changed or deleted elsewhere refused with
// nothing written; a failure after the header leaving nothing.
class GravaVendaTest : public LancamentoVendaTest {
protected:
    static ValoresCadastro cabecalho(const QString& obs)
    {
        return {{QStringLiteral("CDCOM"), QStringLiteral("R1")},
                {QStringLiteral("DTVND"), QDate(2026, 12, 10)},
                {QStringLiteral("PRAZO1"), 0},
                {QStringLiteral("SUBTOTAL"), QVariant::fromValue(Decimal(11400, 2))},
                {QStringLiteral("TOTBOLETO"), QVariant::fromValue(Decimal(12000, 2))},
                {QStringLiteral("FRETE"), QVariant::fromValue(Decimal(600, 2))},
                {QStringLiteral("CONTAFRETE"), QStringLiteral("2")},
                {QStringLiteral("TPFRETE2"), QStringLiteral("9")},
                {QStringLiteral("CFOP"), QStringLiteral("5102")},
                {QStringLiteral("OBS1"), obs}};
    }
    static VendaLancada nova()
    {
        VendaLancada v = venda();
        v.numero = 0;
        v.itens = {item(1, "P1", "AZUL", 6)};
        v.cabecalho = cabecalho(QStringLiteral("PRIMEIRA"));
        return v;
    }
    // The stored sale 500 as a form shows it.
    RegistroLido lida()
    {
        RegistroLido lido;
        lido.Le(t(), QStringLiteral("CABVENDAS"),
                {{QStringLiteral("CDLOJA"), QStringLiteral("001")}, {QStringLiteral("NBOLETO"), 500}, {QStringLiteral("TBOLETO"), QStringLiteral("V")}});
        t().commit();
        return lido;
    }
};

TEST_F(GravaVendaTest, ANewSalesHeaderValuesGoInWithItsItemsAndInstalmentsUnderTheInsertsNumber)
{
    const int numero = GravaVenda(t(), nova());
    EXPECT_GT(numero, 0);
    EXPECT_NE(numero, 500);
    const QString n = QString::number(numero);
    EXPECT_EQ(linhas("select CDLOJA, TBOLETO, CDCLIE, CDCOM, DTVND, PRAZO1, SUBTOTAL, TOTBOLETO, FRETE, CONTAFRETE, TPFRETE2, "
                     "CFOP, OBS1, USUARIOCAD, DATACAD, USUARIOALT, NFE, NBOLETOPDV from CABVENDAS where NBOLETO = "
                     + n),
              QStringList{"001|V|3|R1|2026-12-10|0|114.00|120.00|6.000|2|9|5102|PRIMEIRA|ANA|2026-12-10 09:00:00.000|<null>|0|0"});
    EXPECT_EQ(linhas("select NBOLETO, ITEM, CDMRC, QUANTIDADE from MERCVENDAS"), QStringList{n + "|1|P1|6"});
    EXPECT_EQ(linhas("select NBOLETO, NPARCELA, VALOR, CDMPG from PARCVENDAS"), QStringList{n + "|1|120.00|DIN"});
    EXPECT_EQ(linhas("select NDCASS, QUANTIDADE from LANCAMOVIM"), QStringList{n + "|6"});
}

TEST_F(GravaVendaTest, AStoredSalesHeaderIsWrittenWithItsStampsAndItsInstalmentsAgain)
{
    tdb.exec("insert into PARCVENDAS (CDLOJA, NBOLETO, NPARCELA, VALOR, CDMPG) values ('001', 500, 1, 60, 'DIN');"
             "insert into PARCVENDAS (CDLOJA, NBOLETO, NPARCELA, VALOR, CDMPG) values ('001', 500, 2, 60, 'DIN')");
    const RegistroLido lido = lida();
    VendaLancada v = venda();
    v.cabecalho = cabecalho(QStringLiteral("ALTERADA"));
    v.lido = &lido;
    EXPECT_EQ(GravaVenda(t(), v), 500);
    EXPECT_EQ(linhas("select CDCLIE, OBS1, CONTAFRETE, USUARIOCAD, USUARIOALT, DATAALT, NBOLETOPDV from CABVENDAS"),
              QStringList{"3|ALTERADA|2|<null>|ANA|2026-12-10 09:00:00.000|<null>"});
    EXPECT_EQ(linhas("select NPARCELA, VALOR from PARCVENDAS"), QStringList{"1|120.00"});
    EXPECT_EQ(linhas("select count(*) from MERCVENDAS"), QStringList{"0"}) << "a change leaves the items as posted";
}

struct VendaDesatualizada {
    const char* caso;
    const char* outraEstacao;
    QString mensagem;
};

class GravaVendaDesatualizadaTest : public GravaVendaTest, public ::testing::WithParamInterface<VendaDesatualizada> {};

TEST_P(GravaVendaDesatualizadaTest, AHeaderChangedOrDeletedElsewhereSinceItWasShownIsRefusedAndNothingIsWritten)
{
    tdb.exec("insert into PARCVENDAS (CDLOJA, NBOLETO, NPARCELA, VALOR, CDMPG) values ('001', 500, 1, 120, 'DIN')");
    const RegistroLido lido = lida();
    tdb.exec(GetParam().outraEstacao);
    VendaLancada v = venda();
    v.cabecalho = cabecalho(QStringLiteral("ALTERADA"));
    v.lido = &lido;
    try {
        GravaVenda(t(), v);
        ADD_FAILURE() << "written over";
    } catch (const ErroDeEntrada& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), GetParam().mensagem);
    }
    EXPECT_EQ(linhas("select count(*) from CABVENDAS where USUARIOALT is not null or OBS1 is not null"), QStringList{"0"});
    EXPECT_EQ(linhas("select count(*) from CONTASARECEBER"), QStringList{"0"});
}

INSTANTIATE_TEST_SUITE_P(
    Casos, GravaVendaDesatualizadaTest,
    ::testing::Values(VendaDesatualizada{"changed", "update CABVENDAS set CDCOM = 'R2'", RegistroLido::MensagemAlterado()},
                      VendaDesatualizada{"deleted", "delete from PARCVENDAS; delete from CABVENDAS",
                                         RegistroLido::MensagemExcluido()}),
    [](const auto& info) { return std::string(info.param.caso); });

// Two workstations: the header as this one read it is compared under the row's lock inside the
// save. A change or deletion the other committed since refuses the save and nothing is written;
// with nothing changed the save goes through, and until it commits the other cannot change the row.
TEST_F(GravaVendaTest, AStaleHeaderIsRefused)
{
    const struct {
        const char* outraEstacao;
        QString mensagem;
    } casos[] = {
        {nullptr, QString()},
        {"update CABVENDAS set CDCOM = 'R2' where NBOLETO = 500", RegistroLido::MensagemAlterado()},
        {"update CABVENDAS set TOTBOLETO = 121 where NBOLETO = 500", RegistroLido::MensagemAlterado()},
        {"delete from CABVENDAS where NBOLETO = 500", RegistroLido::MensagemExcluido()},
    };
    auto outra = tdb.connectAgain();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.outraEstacao ? c.outraEstacao : "nada");
        tdb.exec("delete from PARCVENDAS; delete from CABVENDAS;"
                 "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDCLIE, CDCOM, DTVND, TOTBOLETO) values ('001', 500, 'V', 3, 'R1', '2026-12-10', 120);"
                 "insert into PARCVENDAS (CDLOJA, NBOLETO, NPARCELA, VALOR, CDMPG) values ('001', 500, 1, 120, 'DIN')");
        const RegistroLido lido = lida();
        if (c.outraEstacao) {
            Transaction o(*outra);
            o.start();
            ExecutaSql(o, QString::fromLatin1(c.outraEstacao));
            o.commit();
        }
        const QStringList antes = linhas("select * from CABVENDAS") + linhas("select * from PARCVENDAS");
        t().commit();
        VendaLancada v = venda();
        v.cabecalho = cabecalho(QStringLiteral("DESTA ESTACAO"));
        v.lido = &lido;
        if (c.outraEstacao) {
            try {
                GravaVenda(t(), v);
                ADD_FAILURE() << "written over";
            } catch (const ErroDeEntrada& e) {
                EXPECT_EQ(e.mensagem(), c.mensagem);
            }
            t().rollback();
            EXPECT_EQ(linhas("select * from CABVENDAS") + linhas("select * from PARCVENDAS"), antes);
            continue;
        }
        EXPECT_EQ(GravaVenda(t(), v), 500);
        {
            // Until this save commits, the row is its own.
            Transaction o(*outra);
            o.start();
            EXPECT_THROW(ExecutaSql(o, QStringLiteral("update CABVENDAS set CDCOM = 'R2' where NBOLETO = 500")), std::exception);
            o.rollback();
        }
        t().commit();
        EXPECT_EQ(linhas("select CDCOM, OBS1, USUARIOALT from CABVENDAS"), QStringList{"R1|DESTA ESTACAO|ANA"});
    }
}

TEST_F(GravaVendaTest, AFailureAfterTheHeaderLeavesNoHeaderNoItemsAndNoStock)
{
    tdb.exec("create exception EX_VENDA_TESTE 'falha de teste';");
    {
        Query gatilho(tdb.db(), t());
        gatilho.setSql("create trigger TG_PARCVENDAS_TESTE for PARCVENDAS before insert as begin exception EX_VENDA_TESTE; end");
        gatilho.execSql();
        t().commit();
    }
    EXPECT_THROW(GravaVenda(t(), nova()), std::exception);
    EXPECT_EQ(linhas("select NBOLETO from CABVENDAS"), QStringList{"500"});
    EXPECT_EQ(linhas("select count(*) from MERCVENDAS"), QStringList{"0"});
    EXPECT_EQ(linhas("select count(*) from LANCAMOVIM"), QStringList{"0"});
    EXPECT_EQ(linhas("select SDATEST from MERLOJ where CDMRC = 'P1'"), QStringList{"40"});
}

} // namespace

