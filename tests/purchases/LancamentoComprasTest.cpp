// The posting of a purchase saved through its entry form on a real database: the items, the stock
// entries "01" with the balances, the costs and averages, the order lines served, the payables of
// supplier and carrier, and a save that fails whole on a row another workstation holds.
#include "tests/purchases/AmbienteCompras.h"

#include "core/ErroAplicacao.h"
#include "core/TelaPar.h"
#include "core/Unt_FrameBase.h"
#include "db/Database.h"
#include "db/Query.h"
#include "purchases/LancamentoCompras.h"
#include "purchases/PedidosFornecedor.h"
#include "purchases/RegrasPedidosFornecedor.h"
#include "purchases/RegrasCompras.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QRadioButton>

namespace {

TEST(CustoCompraTest, UnitCostAndAverageFollowTheirRules)
{
    // Price 10, discount 1, apportioned freight 0,50, IPI 20 over 10 units, apportioned discount
    // 0,20, unit freight 0,30.
    CustoItemCompra c{10, 1, 0.5, 20, 0.2, 0.3, 10};
    EXPECT_NEAR(AtualizaCusto(c), 11.60, 1e-9);
    // Nothing at or below 0 enters.
    CustoItemCompra negativos{10, -1, 0, -5, 0, 0, 10};
    EXPECT_NEAR(AtualizaCusto(negativos), 10.0, 1e-9);
    struct Caso {
        double medio, comprado, custo, quantidade, esperado;
    };
    const Caso casos[] = {{5, 10, 7, 10, 6}, {0, 0, 7, 0, 0}, {8, 0, 7, 2, 7}};
    for (const Caso& k : casos)
        EXPECT_NEAR(CalculaPrecoMedio(k.medio, k.comprado, k.custo, k.quantidade), k.esperado, 1e-9);
}

class LancamentoComprasTest : public AmbienteCompras {
protected:
    LancamentoComprasTest()
    {
        tdb.exec("update MERLOJ set CMPPER = 10, PRECOMEDIO = 5 where CDMRC = 'P1' and COR = 'AZUL' and LOJA = '001';"
                 "update MERLOJ set CMPPER = 0, PRECOMEDIO = 100 where CDMRC = 'P1' and COR = 'VERDE';"
                 "insert into IMPOSTOMERC (CDMRC, ICMS) values ('P1', 0);"
                 "insert into MOVIM (CDMOVIM, DESCRMOVIM, E_S) values ('01', 'COMPRA', 'E')");
        script.clearMessages();
    }
    // Note 31 of supplier 10 with the products total `valor` and one term of 30 days, the items of
    // `itens` given in the products window and the instalments confirmed: ready to save.
    void preparaNota(TFrm_DetalhesCabCompras& f, const QString& valor, std::function<void(TFrm_DetalhesCabCompras&)> itens)
    {
        digitaESai(f.Edt_nota, QStringLiteral("31"));
        digitaESai(f.Edt_Fornec, QStringLiteral("10"));
        digitaESai(f.Edt_Valor, valor);
        f.PageControl1->setCurrentWidget(f.TabCobranca);
        digitaESai(f.Edt_Prazo[0], QStringLiteral("30"));
        f.ListaProdutos = [itens](TFrm_DetalhesCabCompras& h, const QString&) {
            if (h.ClientDataSetProdutos->isEmpty())
                itens(h);
        };
        f.ListaParcelas = [](TFrm_DetalhesCabCompras&, const QString&) {};
        f.Mercadorias->click();
        script.answer(ui::Button::Yes);
        f.Parcelas->click();
        ASSERT_TRUE(f.Salvar->isVisibleTo(&f));
    }
};

TEST_F(LancamentoComprasTest, AnOrderPurchasePostsStockCostsOrderLinesAndPayables)
{
    salva([](TFrm_DetalhesCabCompras& f) {
        // The order's pending lines came in: P1 AZUL 6 at 12,50 less 0,50 with an IPI of 3.
        ASSERT_EQ(f.ClientDataSetProdutos->recordCount(), 2);
    }, [&](TFrm_DetalhesCabCompras& f) {
        digitaESai(f.Edt_Pedido, QStringLiteral("100"));
        f.BtncarregaPedido->click();
        digitaESai(f.edt_Pedido2, QStringLiteral("103"));
    });
    EXPECT_TRUE(script.texts().contains("Confirma a gravação ?")) << script.texts().join('|').toStdString();
    EXPECT_EQ(gravado("select ITEM, CDMRC, COR, CDLOJA, NPEDIDO, QUANTFAT, PRUNIT, MUDA, FRETE from MERCCOMPRAS"
                      " where NDOCUM = '31' order by ITEM"),
              QStringList({"1|P1|AZUL|001|100|6|12.5000|S|0", "2|P2||001|103|2|1.2500|S|0"}));
    // Unit cost 12,50 − 0,50 + 3 / 6 = 12,50; average (5 × 10 + 12,5 × 6) / 16.
    EXPECT_EQ(gravado("select LOJA, COR, SDATEST, CMPPER, PEDFORN, PRECOMEDIO, PRUNIT from MERLOJ where CDMRC = 'P1'"
                      " order by LOJA, COR"),
              QStringList({"001|AZUL|9|16|3|7.81|12.500", "001|VERDE|1|0|2|100.00|<null>",
                           "002|AZUL|0|<null>|0|<null>|12.500"}));
    EXPECT_EQ(gravado("select NPEDIDO, CDMRC, COR, QUANTATEND, SITUACAO from MERCPEDFORNEC where NPEDIDO in (100, 103)"
                      " order by NPEDIDO, SEQUENCIA"),
              QStringList({"100|P1|AZUL|10|A", "100|P2||5|A", "100|P1|VERDE|5|P", "103|P2||2|A"}));
    // The over-served line keeps order 100 pending; 103 is served whole.
    EXPECT_EQ(gravado("select NPEDIDO, SITUACAO from CABPEDFORN where NPEDIDO in (100, 103) order by NPEDIDO"),
              QStringList({"100|P", "103|A"}));
    EXPECT_EQ(gravado("select CDMRC, COR, LOJAORG, CDMOVIM, NDCASS, NF, CDFRN, QUANTIDADE, VALOR from LANCAMOVIM"
                      " order by CDMRC"),
              QStringList({"P1|AZUL|001|01|31|31|10|6|75.00", "P2||001|01|31|31|10|2|2.50"}));
    // The total 1.053,00 (the order line's IPI of 3,00 in the header's IPI) less the freight in
    // two, and the freight to the carrier under its plan.
    EXPECT_EQ(gravado("select IPI, TOTALNOTA from CABCOMPRAS where NDOCUM = '31'"), QStringList{"3.00|1053.00"});
    EXPECT_EQ(gravado("select CDFRN, PARCELA, VLTIT, CDPLAN, HISTORICO, SITUACAO, CDLOJA, NTITULO from CONTASAPAGAR"
                      " order by PARCELA"),
              QStringList({"10|1|501.50|2.1.1|PAGAMENTO DE DUPLICATA|A|001|31",
                           "10|2|501.50|2.1.1|PAGAMENTO DE DUPLICATA|A|001|31", "20|3|50.00|2.1.2|FRETE|A|001|31"}));
    EXPECT_EQ(gravado("select CDFRN, PARCELA, VALOR from PARCCOMPRAS order by PARCELA"),
              QStringList({"10|1|501.50", "10|2|501.50", "10|3|50.00"}));
    // No trace of the statements in the program's folder.
    EXPECT_FALSE(QFile::exists(caminhos::local(QStringLiteral("compras.txt"))));
}

TEST_F(LancamentoComprasTest, APlainPurchaseUpdatesTheProductAndWritesNoPayableWhenNotToBePaid)
{
    tdb.exec("update PARAMETROS set RATEIOCOMPRAS = 'N' where CDLOJA = '001'");
    principal->AbreParametros();
    salva([](TFrm_DetalhesCabCompras& f) {
        item(f, "P1", "AZUL", 10, 7, "S");
        MemTable& t = *f.ClientDataSetProdutos;
        t.edit();
        t.fieldByName("FRETE") = 0.5;   // kept for the cost, stored as 0 without the apportionment
        t.fieldByName("MUDAVENDA") = QStringLiteral("S");
        t.fieldByName("PRVENDA") = 13.0;
        t.fieldByName("MARGEM") = 30.0;
        t.fieldByName("PERCICMS") = 17.5;   // the note's rate, with its decimal
        t.post();
        item(f, "P1", "VERDE", 4, 3, "N");
    }, {}, false);
    EXPECT_EQ(gravado("select ITEM, CDMRC, COR, FRETE, NPEDIDO from MERCCOMPRAS where NDOCUM = '31' order by ITEM"),
              QStringList({"1|P1|AZUL|0|<null>", "2|P1|VERDE|0|<null>"}));
    // The average reads the item's own colour: (5 × 10 + 7,50 × 10) / 20; VERDE: (100 × 0 + 3 × 4) / 4.
    EXPECT_EQ(gravado("select COR, SDATEST, CMPPER, PEDFORN, PRECOMEDIO from MERLOJ where CDMRC = 'P1' and LOJA = '001'"
                      " order by COR"),
              QStringList({"AZUL|13|20|9|6.25", "VERDE|5|4|2|3.00"}));
    // The last item, with MUDA "N", only dates the cost; the first set cost, sale price and margin.
    EXPECT_EQ(gravado("select CUSTO, PRVENDA1, PERCVENDA, DATACST from MERCAD where CDMRC = 'P1'"),
              QStringList{QStringLiteral("7.50000|13.000|30.00|%1").arg(QDate::currentDate().toString(Qt::ISODate))});
    EXPECT_EQ(gravado("select ICMS from IMPOSTOMERC where CDMRC = 'P1'"), QStringList{"17.50"})
        << "the product's purchase rate is the note's, not rounded to a whole one";
    EXPECT_TRUE(gravado("select * from CONTASAPAGAR").isEmpty());
    EXPECT_TRUE(gravado("select * from PARCCOMPRAS").isEmpty());
    EXPECT_EQ(gravado("select PAGAR from CABCOMPRAS where NDOCUM = '31'"), QStringList{"N"});
}

TEST_F(LancamentoComprasTest, TheFixedAverageListKeepsTheNotesPrice)
{
    QDir().mkpath(caminhos::local(QStringLiteral("c:\\tolvar")));
    {
        QSettings s(caminhos::local(QStringLiteral("c:\\tolvar\\conexao.ini")), QSettings::IniFormat);
        s.setValue(QStringLiteral("compras/PrecoMedioFixo"), QStringLiteral("P1:100, 88223:8879"));
    }
    EXPECT_EQ(PrecoMedioFixoCompras(), (QList<QPair<QString, int>>{{"P1", 100}, {"88223", 8879}}));
    salva([](TFrm_DetalhesCabCompras&) {}, [&](TFrm_DetalhesCabCompras& f) {
        digitaESai(f.Edt_Pedido, QStringLiteral("100"));
        f.BtncarregaPedido->click();
    });
    EXPECT_EQ(gravado("select PRECOMEDIO from MERLOJ where CDMRC = 'P1' and COR = 'AZUL' and LOJA = '001'"),
              QStringList{"12.50"});
}

TEST_F(LancamentoComprasTest, TheDeliveredFixedAverageListIsTheDefault)
{
    EXPECT_EQ(PrecoMedioFixoCompras(), (QList<QPair<QString, int>>{{"27473", 10241}, {"88223", 8879}}));
}

TEST_F(LancamentoComprasTest, ARowHeldByAnotherWorkstationFailsTheWholeSaveAndARepeatSucceeds)
{
    auto outra = tdb.connectAgain();
    Query trava(*outra);
    trava.setSql("update MERLOJ set ESTMIN = 1 where CDMRC = 'P1' and COR = 'AZUL' and LOJA = '001'");
    trava.execSql();
    bool liberada = false;
    abreCompra([&](TFrm_DetalhesCabCompras& f) {
        digitaESai(f.Edt_nota, QStringLiteral("31"));
        digitaESai(f.Edt_Fornec, QStringLiteral("10"));
        digitaESai(f.Edt_Valor, QStringLiteral("70"));
        QTest::keyClick(f.RgPagar->Item(0), Qt::Key_Space);
        f.ListaProdutos = [](TFrm_DetalhesCabCompras& h, const QString&) {
            if (h.ClientDataSetProdutos->isEmpty()) {
                item(h, "P2", "", 1, 1, "S");
                item(h, "P1", "AZUL", 10, 7, "S");
            }
        };
        f.ListaParcelas = [](TFrm_DetalhesCabCompras&, const QString&) {};
        f.Mercadorias->click();
        f.Parcelas->click();
        script.answer(ui::Button::Yes);
        f.Salvar->click();
        EXPECT_TRUE(f.isVisible());
        EXPECT_TRUE(gravado("select * from CABCOMPRAS where NDOCUM = '31'").isEmpty());
        {
            Query q(dm->DbQuiroval);
            q.setSql("select (select count(*) from CABCOMPRAS where NDOCUM = '31'), (select count(*) from LANCAMOVIM),"
                     " (select count(*) from CONTASAPAGAR), (select SDATEST from MERLOJ where CDMRC = 'P2') from RDB$DATABASE");
            q.open();
            EXPECT_EQ(q.field(0).asInteger() + q.field(1).asInteger() + q.field(2).asInteger(), 0);
            EXPECT_EQ(q.field(3).asFloat(), 0.0);
        }
        trava.transaction().rollback();
        liberada = true;
        script.answer(ui::Button::Yes);
        script.answer(ui::Button::No);
        f.Salvar->click();
    });
    EXPECT_TRUE(liberada);
    EXPECT_EQ(gravado("select CDMRC, SDATEST from MERLOJ where LOJA = '001' and CDMRC in ('P2') or (CDMRC = 'P1' and COR = 'AZUL'"
                      " and LOJA = '001') order by CDMRC"),
              QStringList({"P1|13", "P2|1"}));
    EXPECT_EQ(gravado("select count(*) from LANCAMOVIM"), QStringList{"2"});
    EXPECT_EQ(gravado("select count(*) from CONTASAPAGAR"), QStringList{"1"});
}

// While "Confirma a gravação ?" waits, another workstation deletes order 103 (or its only line),
// which gives its 2 units on order back. The purchase would serve a line that is gone and lower
// the on-order balance a second time: it is refused with the order named, nothing of it is
// written, and the balance stays where the deletion left it.
TEST_F(LancamentoComprasTest, AnOrderDeletedElsewhereWhileTheQuestionWaitsStopsThePurchase)
{
    const struct {
        const char* nome;
        bool pedidoInteiro;
    } casos[] = {{"o pedido", true}, {"a linha do pedido", false}};
    const QString tudo = QStringLiteral(
        "select (select count(*) from CABCOMPRAS where NDOCUM = '31'), (select count(*) from MERCCOMPRAS where NDOCUM = '31'), "
        "(select count(*) from LANCAMOVIM), (select count(*) from CONTASAPAGAR), (select count(*) from PARCCOMPRAS), "
        "(select cast(SDATEST as integer) || '/' || cast(PEDFORN as integer) from MERLOJ where CDMRC = 'P2' and LOJA = '001') from RDB$DATABASE");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const int linha = gravado("select SEQUENCIA from MERCPEDFORNEC where NPEDIDO = 103").value(0).toInt();
        ASSERT_GT(linha, 0);
        auto excluiNaOutraEstacao = [&] {
            auto outra = tdb.connectAgain();
            Transaction& t2 = outra->defaultTransaction();
            if (c.pedidoInteiro)
                ExcluiPedidoFornecedor(t2, 103);
            else
                ExcluiItemPedidoFornecedor(t2, 103, linha, QDate());
            t2.commit();
        };
        abreCompra([&](TFrm_DetalhesCabCompras& f) {
            digitaESai(f.Edt_nota, QStringLiteral("31"));
            digitaESai(f.Edt_Pedido, QStringLiteral("103"));
            f.BtncarregaPedido->click();
            ASSERT_EQ(f.Edt_Fornec->text(), "10");
            digitaESai(f.Edt_Valor, QStringLiteral("2,50"));
            f.ListaProdutos = [](TFrm_DetalhesCabCompras&, const QString&) {};
            f.ListaParcelas = [](TFrm_DetalhesCabCompras&, const QString&) {};
            f.Mercadorias->click();
            ASSERT_EQ(itens(f).size(), 1);
            ASSERT_TRUE(itens(f).value(0).startsWith("1|103|P2||2|")) << itens(f).value(0).toStdString();
            if (f.PrazosAlterados)
                script.answer(ui::Button::Yes);
            f.Parcelas->click();
            ASSERT_TRUE(f.Salvar->isVisibleTo(&f));
            EXPECT_EQ(gravado(tudo), QStringList{"0|0|0|0|0|0/4"});
            script.clearMessages();
            script.answer(ui::Button::Yes, excluiNaOutraEstacao);
            f.Salvar->click();
            EXPECT_EQ(script.texts(), (QStringList{"Confirma a gravação ?", MensagemPedidoFornecedorSemItem(103, "P2", "")}));
            EXPECT_TRUE(script.lastText().startsWith("Pedido não encontrado: o pedido nº 103 não tem mais o produto P2"))
                << script.lastText().toStdString();
            EXPECT_TRUE(f.isVisible());
            sai(f);
        });
        EXPECT_EQ(gravado(tudo), QStringList{"0|0|0|0|0|0/2"});
        // The order as it was, for the next case.
        tdb.exec("delete from MERCPEDFORNEC where NPEDIDO = 103; delete from CABPEDFORN where NPEDIDO = 103;"
                 "insert into CABPEDFORN (NPEDIDO, CDFRN, CDLOJA, SITUACAO, PRAZO1) values (103, 10, '001', 'P', 30);"
                 "insert into MERCPEDFORNEC (NPEDIDO, CDFRN, CDLOJA, CDMRC, COR, QUANTPED, QUANTATEND, PRUNIT, SITUACAO)"
                 " values (103, 10, '001', 'P2', '', 2, 0, 1.25, 'P');"
                 "update MERLOJ set PEDFORN = 4 where CDMRC = 'P2' and LOJA = '001'");
    }
}

// Three lines of one weight: the thirds of the discount and of the freight are rounded to the
// cent, the rounding's remainder goes to one line, and each stored value per unit gives its line's
// share back, so the stored shares add up to the header's amounts.
TEST_F(LancamentoComprasTest, TheStoredApportionmentAddsUpToTheHeaderToTheCent)
{
    tdb.exec("update PARAMETROS set RATEIOCOMPRAS = 'S' where CDLOJA = '001'");
    principal->AbreParametros();
    salva([](TFrm_DetalhesCabCompras& f) {
        item(f, "P1", "AZUL", 1000, 0.10, "N");
        item(f, "P1", "VERDE", 10, 10, "N");
        item(f, "P2", "", 4, 25, "N");
    }, [&](TFrm_DetalhesCabCompras& f) { digitaESai(f.Edt_Desconto, QStringLiteral("10")); });
    EXPECT_EQ(gravado("select ITEM, cast(DESCONTORATEIO * QUANTFAT as numeric(18, 2)), cast(FRETE * QUANTFAT as numeric(18, 2)) "
                      "from MERCCOMPRAS where NDOCUM = '31' order by ITEM"),
              QStringList({"1|3.34|16.66", "2|3.33|16.67", "3|3.33|16.67"}));
    EXPECT_EQ(gravado("select sum(cast(DESCONTORATEIO * QUANTFAT as numeric(18, 2))), "
                      "sum(cast(FRETE * QUANTFAT as numeric(18, 2))) from MERCCOMPRAS where NDOCUM = '31'"),
              QStringList{"10.00|50.00"});
}

// The posting apportions the items it is handed, not the entry's item table: a refused
// apportionment (items without a price), or a save refused after it, is told, nothing is stored,
// and the entry keeps its items as the clerk left them.
TEST_F(LancamentoComprasTest, ARefusedApportionmentLeavesTheEntrysItemsAsTheyWere)
{
    tdb.exec("update PARAMETROS set RATEIOCOMPRAS = 'S' where CDLOJA = '001'");
    principal->AbreParametros();
    abreCompra([&](TFrm_DetalhesCabCompras& f) {
        digitaESai(f.Edt_Desconto, QStringLiteral("10"));
        digitaESai(f.Edt_Frete, QStringLiteral("6"));
        preparaNota(f, QStringLiteral("100"), [](TFrm_DetalhesCabCompras& h) {
            item(h, "P1", "AZUL", 10, 0, "N");
            item(h, "P2", "", 5, 0, "N");
        });
        auto rateio = [&f] {
            QStringList r;
            MemTable& t = *f.ClientDataSetProdutos;
            for (t.first(); !t.eof(); t.next())
                r << t.fieldByName("DESCONTORATEIO").asString() + '/' + t.fieldByName("FRETE").asString();
            return r;
        };
        const QStringList antes = rateio();
        script.clearMessages();
        script.answer(ui::Button::Yes);
        f.Salvar->click();
        EXPECT_EQ(script.texts(), (QStringList{"Confirma a gravação ?",
                                               "Os produtos estão sem preço: o frete e o desconto não podem ser rateados."}));
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(rateio(), antes);
        EXPECT_TRUE(gravado("select NDOCUM from CABCOMPRAS where NDOCUM = '31'").isEmpty());
        // The prices mended, a save that fails after the posting apportioned leaves the items as
        // they were too; the next one goes through with the shares of the header's amounts.
        MemTable& t = *f.ClientDataSetProdutos;
        for (t.first(); !t.eof(); t.next()) {
            t.edit();
            t.fieldByName("PRUNIT") = 10.0;
            t.post();
        }
        f.Lancamento = [](Transaction& tr, const CompraLancada& compra) {
            GravaCompra(tr, compra);
            throw ErroDeEntrada(QStringLiteral("falha forçada"));
        };
        script.clearMessages();
        script.answer(ui::Button::Yes);
        f.Salvar->click();
        EXPECT_EQ(script.lastText(), "falha forçada");
        EXPECT_EQ(rateio(), antes);
        f.Lancamento = GravaCompra;
        script.answer(ui::Button::Yes);
        script.answer(ui::Button::No);
        f.Salvar->click();
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(gravado("select ITEM, cast(DESCONTORATEIO * QUANTFAT as numeric(18, 2)), cast(FRETE * QUANTFAT as numeric(18, 2)) "
                      "from MERCCOMPRAS where NDOCUM = '31' order by ITEM"),
              QStringList({"1|6.67|4.00", "2|3.33|2.00"}));
}

// The purchase's guard at the save: the same note of the supplier, stored at another workstation
// while "Confirma a gravação ?" waited, is read again under the supplier's lock in the posting's
// transaction and refuses this save, which writes nothing and keeps the entry as typed.
TEST_F(LancamentoComprasTest, TheSameNoteStoredElsewhereWhileTheQuestionWaitsIsRefused)
{
    abreCompra([&](TFrm_DetalhesCabCompras& f) {
        preparaNota(f, QStringLiteral("25"), [](TFrm_DetalhesCabCompras& h) { item(h, "P1", "AZUL", 10, 2.5, "N"); });
        auto gravaNaOutraEstacao = [&] {
            auto outra = tdb.connectAgain();
            Transaction& t2 = outra->defaultTransaction();
            Query q(*outra, t2);
            q.setSql("insert into CABCOMPRAS (CDFRN, NDOCUM, CDLOJA, DTEMISSAO) values (10, '31', '002', '2026-01-06')");
            q.execSql();
            t2.commit();
        };
        script.clearMessages();
        script.answer(ui::Button::Yes, gravaNaOutraEstacao);
        f.Salvar->click();
        EXPECT_EQ(script.texts(), (QStringList{"Confirma a gravação ?", kNotaCompraJaCadastrada}));
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.Edt_nota->text(), "31");
        EXPECT_EQ(itens(f).size(), 1);
        sai(f);
    });
    EXPECT_EQ(gravado("select CDLOJA from CABCOMPRAS where NDOCUM = '31'"), QStringList{"002"});
    EXPECT_EQ(gravado("select (select count(*) from MERCCOMPRAS) + (select count(*) from PARCCOMPRAS) "
                      "+ (select count(*) from LANCAMOVIM) from RDB$DATABASE"),
              QStringList{"0"});
}

TEST(RateioCompraTest, TheSharesAlwaysAddUpToTheHeaderAmount)
{
    struct Caso {
        const char* nome;
        double ipi1;
        double desconto, frete;
        double descontoRateio1, descontoRateio2, frete1, frete2;
    };
    const Caso casos[] = {
        {"desconto", 0, 20, 0, 1.0, 2.0, 0, 0},
        {"frete", 0, 0, 30, 0, 0, 1.5, 3.0},
        // The line's IPI does not take part of the discount away.
        {"com IPI", 50, 20, 0, 1.0, 2.0, 0, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QList<ItemCompraLancado> itens;
        const double linhas[2][3] = {{10, 10, c.ipi1}, {5, 20, 0}};
        for (const auto& l : linhas) {
            ItemCompraLancado i;
            i.item = int(itens.size()) + 1;
            i.quantidade = l[0];
            i.prunit = l[1];
            i.ipi = l[2];
            itens << i;
        }
        RateiaCompra(itens, *Decimal::parse(QString::number(c.desconto)), *Decimal::parse(QString::number(c.frete)));
        EXPECT_NEAR(itens[0].descontoRateio, c.descontoRateio1, 1e-9);
        EXPECT_NEAR(itens[0].frete, c.frete1, 1e-9);
        EXPECT_NEAR(itens[1].descontoRateio, c.descontoRateio2, 1e-9);
        EXPECT_NEAR(itens[1].frete, c.frete2, 1e-9);
    }
    // A line without quantity is refused before anything changes.
    QList<ItemCompraLancado> t(2);
    t[0].item = 1;
    t[0].quantidade = 4;
    t[0].prunit = 10;
    t[1].item = 2;
    t[1].quantidade = 0;
    t[1].prunit = 10;
    try {
        RateiaCompra(t, *Decimal::parse("5"), Decimal());
        ADD_FAILURE() << "a line without quantity is apportioned";
    } catch (const ErroDeEntrada& e) {
        EXPECT_EQ(e.mensagem(), "O item 2 está sem quantidade: o frete e o desconto não podem ser rateados.");
    }
    EXPECT_EQ(t[0].descontoRateio, 0);
}

} // namespace

// The items' products total that a typed purchase proposes: (price - discount + freight + freight per
// unit) x quantity over the items, a negative part counting 0, exact, rounded half away from zero once.
TEST(TotalItensCompraTest, TheItemsSumIsExactAndRoundedOnce)
{
    const struct {
        const char* nome;
        QList<LinhaTotalCompra> linhas;
        const char* total;
    } casos[] = {
        {"none", {}, "0.00"},
        {"a discount, a freight share and a freight per unit", {{3, 10, 1, 0.2, 0.3}}, "28.50"},
        {"four-place prices summed before the cent", {{1, 0.0049, 0, 0, 0}, {1, 0.0001, 0, 0, 0}}, "0.01"},
        {"each alone would round to nothing", {{3, 0.0017, 0, 0, 0}}, "0.01"},
        {"a negative discount and freight count 0", {{2, 5, -1, -0.5, 0}}, "10.00"},
        {"a fractional quantity", {{0.125, 10.125, 0, 0, 0}}, "1.27"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TotalDosItensCompra(c.linhas).toString(), QLatin1String(c.total)) << c.nome;
}

// The IPI of an item, one rule for the purchase's item dialog and the supplier order's: the base (the
// value less the discount, each to the cent) at the rate, rounded once, halves away from zero.
TEST(IpiItemCompraTest, TheBaseAtTheRateIsRoundedOnceAndTheOrdersItemAgrees)
{
    const struct {
        const char* nome;
        double quantidade, preco, desconto, aliquota;
        const char* ipi;
    } casos[] = {
        {"the supplier order's 50 x 4,00 at 10 %", 50, 4, 0, 10, "20.00"},
        {"the typed purchase's 100 x 4,00 at 10 %", 100, 4, 0, 10, "40.00"},
        {"a half cent goes up", 1, 0.05, 0, 10, "0.01"},
        {"a unit discount leaves the base", 3, 10, 1, 5, "1.35"},
        {"four-place cost and a fractional quantity", 2.5, 1.2345, 0, 12.5, "0.39"},
        {"no rate, no IPI", 10, 4, 0, 0, "0.00"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(IpiDoItemCompra(c.quantidade, c.preco, c.desconto, c.aliquota).toString(), QLatin1String(c.ipi)) << c.nome;
        EXPECT_EQ(QString::number(IpiLinhaPedidoFornecedor(c.quantidade, c.preco, c.desconto, c.aliquota), 'f', 2),
                  QLatin1String(c.ipi))
            << c.nome;
    }
}
