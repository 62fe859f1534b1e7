// The cost forms on a small database with known figures: the fixed-cost factor of a month, a
// composition of two levels, the average purchase cost; a statement that fails leaves every
// product as it was; and the price query of one code.
#include "tests/registers/AmbienteCadastros.h"

#include "core/UnitTelaCampo.h"
#include "products/CustosProdutos.h"
#include "products/Unt_AcertaCustoMedio.h"
#include "products/Unt_AtualizaCustos.h"
#include "products/Unt_FormacaoCustos.h"
#include "products/Unt_pesquisaPreco.h"
#include "core/Unt_FrameSalvaESai.h"
#include "core/UntFrameRelatorios.h"

#include <QComboBox>

namespace {

// The helpers here share one pattern: queue what the window and its questions will need, open the
// window by its menu entry, then read the costs back from the table. The derived fixtures add the
// figures each calculation works on and leave the driving to this class.
class CustosProdutosTest : public AmbienteCadastros {
protected:
    CustosProdutosTest()
    {
        RegistraJanelasCustosProdutos();
        // The combo is left with store 001 as its single entry, the store whose costs and sales
        // the figures below are built for. Messages from the setup are then cleared, because the
        // tests compare the whole list of texts.
        principal->ComboEmpresa->clear();
        principal->ComboEmpresa->addItem(QStringLiteral("001   -  LOJA UM"));
        script.clearMessages();
    }

    // What another workstation sees of the product's costs.
    QString custos(const QString& cdmrc, const QString& colunas = QStringLiteral("CUSTO, CUSTOINT, CUSTOMED, QTDE, VALOR"))
    {
        // A product that does not exist gives an empty string, so a wrong code fails the
        // comparison instead of reading outside the list.
        return gravado(QStringLiteral("select %1 from MERCAD where CDMRC = '%2'").arg(colunas, cdmrc)).value(0);
    }
    // Read before and after an operation, this list shows any change to the five cost columns of
    // any product. The fixed order by code makes the two readings comparable as they stand.
    QStringList todosOsCustos()
    {
        return gravado(QStringLiteral("select CDMRC, CUSTO, CUSTOINT, CUSTOMED, QTDE, VALOR from MERCAD order by CDMRC"));
    }

    // Opens the menu entry's window, hands it to `drive` and closes it when it is still open.
    template <class Janela>
    void naJanela(const QString& entrada, std::function<void(Janela&)> drive)
    {
        // The references captured here stay valid because the window opens and ends inside the
        // menu call below. The visibility test is needed because some windows close themselves
        // after a successful run, while others stay open and have to be left.
        script.onForm<Janela>([&](Janela& w) {
            drive(w);
            if (w.isVisible())
                w.TFrame21->_SairGrp->click();
        });
        EXPECT_TRUE(ExecutaEntradaMenu(*principal, entrada)) << entrada.toStdString();
        // A form or an answer still queued means that an expected window or question did not
        // appear. Left alone, it could be used up by the next window opened in the same test.
        EXPECT_EQ(script.pendingForms(), 0);
        EXPECT_EQ(script.pendingAnswers(), 0);
        // Windows released with deleteLater wait for an event loop to delete them. Sending those
        // events now destroys the window before the test goes on, so that a second opening starts
        // from a new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void formaCustos(const QString& mesAno)
    {
        // No answer is queued, as this run asks no question. The message is left to the caller,
        // since the helper serves both the successful runs and the refused ones.
        naJanela<TFrm_FormacaoCustos>(QStringLiteral("FormacaoPrecos"), [&](TFrm_FormacaoCustos& w) {
            w.EdtMesAno->setText(mesAno);
            w.TFrame21->Btn_Salvar->click();
            EXPECT_TRUE(w.isVisible()) << "the window stays open after a run";
            EXPECT_FALSE(w.LblStatus->isVisible());
        });
    }
    void atualizaComposicao()
    {
        // The answer is queued before the save is clicked, because the question comes up during
        // that click. The window may close itself on success, so nothing is checked on it
        // afterwards.
        naJanela<TFrm_AtualizaCustos>(QStringLiteral("AtualizaCustoComposicao"), [&](TFrm_AtualizaCustos& w) {
            script.answer(ui::Button::Yes);
            w.TFrame21->Btn_Salvar->click();
        });
    }
    void acertaCustoMedio()
    {
        naJanela<TFrm_AcertaCustoMedio>(QStringLiteral("AtualizaCustoMedio"), [&](TFrm_AcertaCustoMedio& w) {
            EXPECT_TRUE(w.isVisible()) << "the window stays open once shown";
            EXPECT_FALSE(w.PnlStatus->isVisible());
            script.answer(ui::Button::Yes);
            w.TFrame21->Btn_Salvar->click();
        });
    }

    // A trigger that refuses the update of one product row when the condition holds, on the data
    // module's own connection.
    void recusaAtualizacao(const QString& condicao)
    {
        // The trigger is created through the data module's connection and committed at once, so
        // that it is in force before the window runs its updates. The condition is pasted into the
        // trigger body as it stands, so it must be a valid expression on the new or old row.
        Database& db = dm->DbQuiroval;
        db.execute(QStringLiteral("create exception E_CUSTOS_TESTE 'produto recusado pelo teste'"));
        db.execute(QStringLiteral("create trigger MERCAD_CUSTOS_TESTE for MERCAD before update as begin if (%1) then "
                                  "exception E_CUSTOS_TESTE; end")
                       .arg(condicao));
        db.defaultTransaction().commit();
    }
};

// ------------------------------------------------------------------ price formation

// Fixed costs of May 2026 in store 001: 1000 - 100 + 50 + 50, and 200 with discount, interest
// and fees left empty; sales of that month cost 3600. The factor is 1200 / 3600 = 1/3.
class FormacaoCustosTest : public CustosProdutosTest {
protected:
    FormacaoCustosTest()
    {
        // The figures sit on the edges of the rules. Plan 0701001 counts because it begins with
        // 07, while 0699 and 08 are its neighbours. 1 and 31 May count, while 30 April and 1 June
        // do not. The sales add up to 10 x 300 + 2.5 x 240 = 3600.
        tdb.exec(
            "insert into CONTASAPAGAR (SEQUENCIA, CDLOJA, CDPLAN, DTITULO, VLTIT, DESCONTO, JUROS, TAXAS) values (1, '001', '07', '2026-05-10', 1000, 100, 50, 50);"
            "insert into CONTASAPAGAR (SEQUENCIA, CDLOJA, CDPLAN, DTITULO, VLTIT) values (2, '001', '0701001', '2026-05-31', 200);"
            // Not counted: other branches, another month, another store.
            "insert into CONTASAPAGAR (SEQUENCIA, CDLOJA, CDPLAN, DTITULO, VLTIT, DESCONTO, JUROS, TAXAS) values (3, '001', '0699', '2026-05-10', 900, 0, 0, 0);"
            "insert into CONTASAPAGAR (SEQUENCIA, CDLOJA, CDPLAN, DTITULO, VLTIT, DESCONTO, JUROS, TAXAS) values (4, '001', '08', '2026-05-10', 900, 0, 0, 0);"
            "insert into CONTASAPAGAR (SEQUENCIA, CDLOJA, CDPLAN, DTITULO, VLTIT, DESCONTO, JUROS, TAXAS) values (5, '001', '07', '2026-04-30', 900, 0, 0, 0);"
            "insert into CONTASAPAGAR (SEQUENCIA, CDLOJA, CDPLAN, DTITULO, VLTIT, DESCONTO, JUROS, TAXAS) values (6, '002', '07', '2026-05-10', 900, 0, 0, 0);"
            "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, DTVND) values ('001', 1, 'V', '2026-05-01');"
            "insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, PRCUSTO, QUANTIDADE) values ('001', 1, 1, 10, 300);"
            "insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, PRCUSTO, QUANTIDADE) values ('001', 1, 2, 2.5, 240);"
            // Not counted: another movement, another store, another month.
            "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, DTVND) values ('001', 2, 'C', '2026-05-02');"
            "insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, PRCUSTO, QUANTIDADE) values ('001', 2, 1, 1000, 1);"
            "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, DTVND) values ('002', 3, 'V', '2026-05-02');"
            "insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, PRCUSTO, QUANTIDADE) values ('002', 3, 1, 1000, 1);"
            "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, DTVND) values ('001', 4, 'V', '2026-06-01');"
            "insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, PRCUSTO, QUANTIDADE) values ('001', 4, 1, 1000, 1);"
            "insert into MERCAD (CDMRC, TIPOPRODUTO, CUSTO, CUSTOINT) values ('P1', 'P', 12345.6789, 7);"
            "insert into MERCAD (CDMRC, TIPOPRODUTO, CUSTO, CUSTOINT) values ('M1', 'M', 30, 7);"
            "insert into MERCAD (CDMRC, TIPOPRODUTO, CUSTO, CUSTOINT) values ('S1', 'S', 30, 7);"
            "insert into MERCAD (CDMRC, TIPOPRODUTO, CUSTO, CUSTOINT) values ('O1', 'O', 30, 7)");
    }
};

TEST_F(FormacaoCustosTest, TheMonthsFactorGivesEveryProductAndRawMaterialItsFixedCost)
{
    formaCustos(QStringLiteral("052026"));
    EXPECT_EQ(script.texts(),
              QStringList{QStringLiteral("A formação dos custos fixos dos produtos foram efetuados com sucesso.")});
    // 12345.6789 / 3 = 4115.2263: the factor cut to 0.333333 would give 4115.22.
    EXPECT_EQ(custos("P1", "CUSTOINT"), "4115.23");
    // The factor of one third turns the raw material's cost of 30 into 10.00. S1 has the same cost
    // but keeps its 7, as does O1, because their types take no fixed cost.
    EXPECT_EQ(custos("M1", "CUSTOINT"), "10.00");
    EXPECT_EQ(custos("S1", "CUSTOINT"), "7.00");
    EXPECT_EQ(custos("O1", "CUSTOINT"), "7.00");

    // From the cost, not from the fixed cost already formed: a second run gives the same.
    formaCustos(QStringLiteral("052026"));
    EXPECT_EQ(custos("P1", "CUSTOINT"), "4115.23");
    EXPECT_EQ(custos("M1", "CUSTOINT"), "10.00");
}

TEST_F(FormacaoCustosTest, AFactorTooSmallForEightCharactersIsTakenWhole)
{
    // 1.37 / 123456 = 1.1097...E-5, whose text cut to eight characters would read 1.109708.
    tdb.exec("update CONTASAPAGAR set VLTIT = 1.37, DESCONTO = 0, JUROS = 0, TAXAS = 0 where SEQUENCIA = 1;"
             "delete from CONTASAPAGAR where SEQUENCIA = 2;"
             "update MERCVENDAS set PRCUSTO = 1234.56, QUANTIDADE = 100 where NBOLETO = 1 and ITEM = 1;"
             "delete from MERCVENDAS where NBOLETO = 1 and ITEM = 2;"
             "update MERCAD set CUSTO = 100000 where CDMRC = 'P1'");
    // The function is called directly because the window does not show the factor. It works in the
    // test connection's own transaction, which has to be committed before the stored cost is read
    // back.
    Transaction& t = tdb.db().defaultTransaction();
    const FormacaoDeCustos r = FormaCustosFixos(t, *PeriodoDoMesAno(QStringLiteral("052026")), QStringLiteral("001"));
    t.commit();
    EXPECT_EQ(r.situacao, FormacaoDeCustos::Formados);
    // The one sale left costs 1234.56 x 100 = 123456 and the one bill is 1.37. On a cost of 100000
    // the fixed cost is about 1.1097, stored as 1.11; a factor that lost its exponent would give
    // more than a hundred thousand.
    EXPECT_DOUBLE_EQ(r.fator, 1.37 / 123456);
    // The two products are P1 and M1, the rows of types P and M.
    EXPECT_EQ(r.produtos, 2);
    EXPECT_EQ(custos("P1", "CUSTOINT"), "1.11");
}

TEST_F(FormacaoCustosTest, TheSalesCostCountsOnlyTheItemsOfEachStoresOwnSales)
{
    // Store 002 numbers its sales too: its sale 1 is not store 001's sale 1.
    tdb.exec("insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, DTVND) values ('002', 1, 'V', '2026-05-01');"
             "insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, PRCUSTO, QUANTIDADE) values ('002', 1, 1, 1300, 1);"
             "insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, PRCUSTO, QUANTIDADE) values ('002', 1, 2, 1, 15)");
    Transaction& t = tdb.db().defaultTransaction();
    const PeriodoFormacao maio = *PeriodoDoMesAno(QStringLiteral("052026"));
    // An item belongs to a sale by store and number together. Matched by number alone, store 001
    // would also take the 1315 of the other store's sale 1 and reach 4915 instead of 3600.
    EXPECT_DOUBLE_EQ(CustoDasVendasDoPeriodo(t, maio, QStringLiteral("001")), 3600);
    // Store 002 has 1300 x 1 + 1 x 15 = 1315 in its sale 1 and 1000 in its sale 3, both in May.
    EXPECT_DOUBLE_EQ(CustoDasVendasDoPeriodo(t, maio, QStringLiteral("002")), 1315 + 1000);
    t.commit();
    // The same figures through the window: the added sales of store 002 leave the factor of store
    // 001 at one third.
    formaCustos(QStringLiteral("052026"));
    EXPECT_EQ(custos("P1", "CUSTOINT"), "4115.23");
}

TEST_F(FormacaoCustosTest, ARefusedRunWritesNothing)
{
    // July has neither fixed costs nor sales and is told about the costs, so that test comes
    // first. April has the bill of 900 dated the 30th but no sale, so it gets past the first test
    // and stops at the second.
    const struct {
        const char* caso;
        const char* mesAno;
        const char* mensagem;
    } casos[] = {
        {"blank", "", "informe o mês e o ano."},
        {"no month 13", "132026", "O mês e o ano informados (13/2026) não são válidos: informe o mês de 01 a 12 e o ano com quatro dígitos."},
        {"digits missing", "0520", "O mês e o ano informados (05/20) não são válidos: informe o mês de 01 a 12 e o ano com quatro dígitos."},
        {"no fixed costs", "072026",
         "Para formar preços é necessario que os custos fixos do mês informado estejam lançados no contas a pagar e até o "
         "momento nenhum custo foi cadastrado."},
        {"fixed costs but no sales", "042026",
         "Para formar custos é necessario que tenha vendido pelo menos um produto no mês informado e até o momento nenhum "
         "produto foi vendido."},
    };
    const QStringList antes = todosOsCustos();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // The cases share one fixture, so the texts of the previous case have to go before the
        // single message of this one is compared.
        script.clearMessages();
        formaCustos(QString::fromUtf8(c.mesAno));
        EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_EQ(todosOsCustos(), antes);
    }
}

TEST_F(FormacaoCustosTest, TheMonthIsTypedAtTheEditF1HelpsAndEnterRunsIt)
{
    naJanela<TFrm_FormacaoCustos>(QStringLiteral("FormacaoPrecos"), [&](TFrm_FormacaoCustos& w) {
        // The window opens with the current month, read as six digits without the slash that the
        // edit displays.
        EXPECT_EQ(w.MesAnoDigitado(), QDate::currentDate().toString(QStringLiteral("MMyyyy")));
        QString ajuda;
        // The help window is taken as a plain QDialog, since the test needs only its title. It is
        // closed at once so that the key press can return to the edit.
        script.onForm([&](QDialog& d) {
            ajuda = d.windowTitle();
            d.close();
        });
        QTest::keyClick(w.EdtMesAno, Qt::Key_F1);
        EXPECT_EQ(ajuda, QString::fromUtf8("Tela de ajuda: Formação de custos"));
        // The edit already holds the current month, so its text is selected for the typed digits
        // to replace it. The slash is put in by the edit itself.
        w.EdtMesAno->selectAll();
        QTest::keyClicks(w.EdtMesAno, QStringLiteral("052026"));
        EXPECT_EQ(w.EdtMesAno->text(), QStringLiteral("05/2026"));
        QTest::keyClick(w.EdtMesAno, Qt::Key_Return);
    });
    EXPECT_EQ(script.texts(),
              QStringList{QStringLiteral("A formação dos custos fixos dos produtos foram efetuados com sucesso.")});
    EXPECT_EQ(custos("M1", "CUSTOINT"), "10.00");
}

// ------------------------------------------------------------------ composed products

// A1 = 2 x B1 + 1 x X1 (and a component without a product row); B1 = 3 x C1. A1 sorts before B1.
class AtualizaCustosTest : public CustosProdutosTest {
protected:
    AtualizaCustosTest()
    {
        // The component ZZ has a quantity of 100 but no product row, and must add nothing to A1.
        // E1 has one component without a cost and one without a quantity, so no amount can be
        // formed. M9 would become 10 x 4 = 40 if its type were not left out.
        tdb.exec("insert into MERCAD (CDMRC, TIPOPRODUTO, CUSTO) values ('A1', 'P', 1);"
                 "insert into MERCAD (CDMRC, TIPOPRODUTO, CUSTO) values ('B1', 'P', 5);"
                 "insert into MERCAD (CDMRC, TIPOPRODUTO, CUSTO) values ('C1', 'M', 4);"
                 "insert into MERCAD (CDMRC, TIPOPRODUTO, CUSTO) values ('X1', 'M', 1.5);"
                 "insert into COMPOSICAOMRC (CDMRC, CDMRC1, QTDE) values ('A1', 'B1', 2);"
                 "insert into COMPOSICAOMRC (CDMRC, CDMRC1, QTDE) values ('A1', 'X1', 1);"
                 "insert into COMPOSICAOMRC (CDMRC, CDMRC1, QTDE) values ('A1', 'ZZ', 100);"
                 "insert into COMPOSICAOMRC (CDMRC, CDMRC1, QTDE) values ('B1', 'C1', 3);"
                 // Keep their cost: no composition; components without cost or quantity; not for sale.
                 "insert into MERCAD (CDMRC, TIPOPRODUTO, CUSTO) values ('D1', 'P', 7);"
                 "insert into MERCAD (CDMRC, TIPOPRODUTO, CUSTO) values ('E1', 'P', 9);"
                 "insert into MERCAD (CDMRC, TIPOPRODUTO) values ('F1', 'M');"
                 "insert into COMPOSICAOMRC (CDMRC, CDMRC1, QTDE) values ('E1', 'F1', 2);"
                 "insert into COMPOSICAOMRC (CDMRC, CDMRC1) values ('E1', 'C1');"
                 "insert into MERCAD (CDMRC, TIPOPRODUTO, CUSTO) values ('M9', 'M', 8);"
                 "insert into COMPOSICAOMRC (CDMRC, CDMRC1, QTDE) values ('M9', 'C1', 10)");
    }
};

TEST_F(AtualizaCustosTest, TwoLevelsReachTheTopInCodeOrderOverTwoRuns)
{
    atualizaComposicao();
    EXPECT_EQ(script.texts(), (QStringList{QStringLiteral("Confirma a atualização dos custos dos produtos ?."),
                                           QStringLiteral("Custo dos produtos atualizados com sucesso.")}));
    // B1 = 3 x 4; A1 from B1's previous cost: 2 x 5 + 1.5.
    EXPECT_EQ(custos("B1", "CUSTO"), "12.00000");
    EXPECT_EQ(custos("A1", "CUSTO"), "11.50000");
    // These six must come through the run unchanged. E1 is the telling one: with empty values
    // taken as zero its cost would fall from 9 to 0. F1 must stay null and not turn into 0.
    for (const char* mantem : {"C1|4.00000", "D1|7.00000", "E1|9.00000", "F1|<null>", "M9|8.00000", "X1|1.50000"})
        EXPECT_TRUE(gravado("select CDMRC, CUSTO from MERCAD").contains(QString::fromLatin1(mantem))) << mantem;

    // The second run carries B1's new cost into A1: 2 x 12 + 1.5.
    atualizaComposicao();
    EXPECT_EQ(custos("A1", "CUSTO"), "25.50000");
    EXPECT_EQ(custos("B1", "CUSTO"), "12.00000");
}

TEST_F(AtualizaCustosTest, AComponentSortingBeforeItsProductIsCarriedInOneRun)
{
    // Z1 = 2 x A1, and A1 is computed first.
    tdb.exec("insert into MERCAD (CDMRC, TIPOPRODUTO, CUSTO) values ('Z1', 'P', 0);"
             "insert into COMPOSICAOMRC (CDMRC, CDMRC1, QTDE) values ('Z1', 'A1', 2)");
    Transaction& t = tdb.db().defaultTransaction();
    // The returned list has the codes of the products recalculated, in the order of calculation.
    // D1 and E1 are missing because no cost could be formed for them.
    EXPECT_EQ(AtualizaCustosPorComposicao(t), (QStringList{"A1", "B1", "Z1"}));
    t.commit();
    // A1 is worked out first as 2 x 5 + 1.5 = 11.5, and Z1 then reads that new value: 2 x 11.5 =
    // 23. With A1's old cost of 1 it would be 2.
    EXPECT_EQ(custos("Z1", "CUSTO"), "23.00000");
}

TEST_F(AtualizaCustosTest, NoToTheQuestionChangesNothing)
{
    const QStringList antes = todosOsCustos();
    naJanela<TFrm_AtualizaCustos>(QStringLiteral("AtualizaCustoComposicao"), [&](TFrm_AtualizaCustos& w) {
        script.answer(ui::Button::No);
        w.TFrame21->Btn_Salvar->click();
        // After No the window stays open and shows no progress text. The helper then leaves it
        // through its own button.
        EXPECT_TRUE(w.isVisible());
        EXPECT_FALSE(w.LblAtualiza->isVisible());
    });
    EXPECT_EQ(todosOsCustos(), antes);
}

// ------------------------------------------------------------------ average cost

class AcertaCustoMedioTest : public CustosProdutosTest {
protected:
    AcertaCustoMedioTest()
    {
        // The products start with figures that no purchase gives, so a column that is not
        // rewritten stands out. P5 has 7 and 70 to show that a product without purchases is reset,
        // not passed over.
        tdb.exec(
            "insert into MERCAD (CDMRC, CUSTO, CUSTOMED, QTDE, VALOR) values ('P1', 1, 9, 9, 9);"
            "insert into MERCAD (CDMRC, CUSTO, CUSTOMED, QTDE, VALOR) values ('P2', 1, 9, 9, 9);"
            "insert into MERCAD (CDMRC, CUSTO, CUSTOMED, QTDE, VALOR) values ('P3', 1, 9, 9, 9);"
            "insert into MERCAD (CDMRC, CUSTO, CUSTOMED, QTDE, VALOR) values ('P4', 1, 9, 9, 9);"
            "insert into MERCAD (CDMRC, CUSTO, CUSTOMED, QTDE, VALOR) values ('P5', 3.5, 10, 7, 70);"
            // Bought at two prices, in two stores' purchases.
            "insert into MERCCOMPRAS (CDFRN, NDOCUM, ITEM, CDMRC, QUANTFAT, PRUNIT, IPI, FRETE) values (1, 'N1', 1, 'P1', 10, 2, 0, 0);"
            "insert into MERCCOMPRAS (CDFRN, NDOCUM, ITEM, CDMRC, QUANTFAT, PRUNIT, IPI, FRETE) values (2, 'N2', 1, 'P1', 30, 3, 0, 0);"
            // The IPI amount once per item, the freight per unit: 4 x 5 + 2 + 4 x 0.5.
            "insert into MERCCOMPRAS (CDFRN, NDOCUM, ITEM, CDMRC, QUANTFAT, PRUNIT, IPI, FRETE) values (1, 'N1', 2, 'P2', 4, 5, 2, 0.5);"
            // Empty IPI and freight count as zero: 10 x 1 + 10 x 0.1, and 5 x 2 + 1.
            "insert into MERCCOMPRAS (CDFRN, NDOCUM, ITEM, CDMRC, QUANTFAT, PRUNIT, FRETE) values (1, 'N1', 3, 'P3', 10, 1, 0.1);"
            "insert into MERCCOMPRAS (CDFRN, NDOCUM, ITEM, CDMRC, QUANTFAT, PRUNIT, IPI) values (1, 'N1', 4, 'P3', 5, 2, 1);"
            // An item without quantity adds nothing and divides nothing.
            "insert into MERCCOMPRAS (CDFRN, NDOCUM, ITEM, CDMRC, QUANTFAT, PRUNIT, IPI, FRETE) values (1, 'N1', 5, 'P4', 0, 9, 3, 1);"
            "insert into MERCCOMPRAS (CDFRN, NDOCUM, ITEM, CDMRC, QUANTFAT, PRUNIT, IPI, FRETE) values (1, 'N1', 6, 'P4', 2, 4, 0, 0);"
            // Of no product.
            "insert into MERCCOMPRAS (CDFRN, NDOCUM, ITEM, CDMRC, QUANTFAT, PRUNIT, IPI, FRETE) values (1, 'N1', 7, '', 2, 4, 0, 0)");
    }
};

TEST_F(AcertaCustoMedioTest, EveryProductGetsTheTotalsOfItsPurchases)
{
    acertaCustoMedio();
    EXPECT_EQ(script.texts(),
              (QStringList{QStringLiteral("Confirma o acerto do custo médio ?"), QStringLiteral("Custo Médio Atualizado.")}));
    // P1 is 10 x 2 + 30 x 3 = 110 over 40 units, or 2.75. P2 is 24 over 4. P3 is 11 + 11 = 22 over
    // 15, or 1.4667, stored as 1.47. P4 is 8 over 2, the 3 of IPI on its item without quantity
    // being left out. CUSTOINT was not filled in the setup and stays null.
    EXPECT_EQ(todosOsCustos(), (QStringList{
                                   "P1|1.00000|<null>|2.75|40.0000|110.0000",
                                   "P2|1.00000|<null>|6.00|4.0000|24.0000",
                                   "P3|1.00000|<null>|1.47|15.0000|22.0000",
                                   "P4|1.00000|<null>|4.00|2.0000|8.0000",
                                   // Never bought: its cost is its average.
                                   "P5|3.50000|<null>|3.50|0.0000|0.0000",
                               }));
}

TEST_F(AcertaCustoMedioTest, NoToTheQuestionChangesNothing)
{
    // The snapshot is taken before the window opens, so it would also reveal a reset done before
    // the question is answered.
    const QStringList antes = todosOsCustos();
    naJanela<TFrm_AcertaCustoMedio>(QStringLiteral("AtualizaCustoMedio"), [&](TFrm_AcertaCustoMedio& w) {
        script.answer(ui::Button::No);
        w.TFrame21->Btn_Salvar->click();
        EXPECT_TRUE(w.isVisible());
        EXPECT_FALSE(w.PnlStatus->isVisible());
    });
    EXPECT_EQ(todosOsCustos(), antes);
}

// ------------------------------------------------------------------ one statement fails

struct FalhaDeCusto {
    const char* caso;
    // This is written for the body of a database trigger, where new is the row about to be stored.
    // It picks the product, and if need be the step, at which the update fails.
    const char* condicao;     // when the trigger refuses a product's update
    // It opens one window and drives it to the failure. The script and the main window are passed
    // in because the table of cases stands outside the fixture and cannot reach its members.
    std::function<void(UiScript&, TFrm_principal&)> executa;
};

// The parameter is an index into the table of cases below. The index is used rather than the case
// itself, and the test body looks up the entry and traces its name.
class FalhaDeCustoTest : public CustosProdutosTest, public ::testing::WithParamInterface<int> {
protected:
    FalhaDeCustoTest()
    {
        // Each operation would change both A1 and B1 if it were not stopped. The factor is 100 /
        // 200 = 0.5, the compositions give 2 x 3 = 6 and 5 x 3 = 15, and the purchases give an
        // average of 2. A1 holds 1 in all five columns, which makes any change to it easy to find.
        tdb.exec(
            "insert into CONTASAPAGAR (SEQUENCIA, CDLOJA, CDPLAN, DTITULO, VLTIT, DESCONTO, JUROS, TAXAS) values (1, '001', '07', '2026-05-10', 100, 0, 0, 0);"
            "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, DTVND) values ('001', 1, 'V', '2026-05-01');"
            "insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, PRCUSTO, QUANTIDADE) values ('001', 1, 1, 10, 20);"
            "insert into MERCAD (CDMRC, TIPOPRODUTO, CUSTO, CUSTOINT, CUSTOMED, QTDE, VALOR) values ('A1', 'P', 1, 1, 1, 1, 1);"
            "insert into MERCAD (CDMRC, TIPOPRODUTO, CUSTO, CUSTOINT, CUSTOMED, QTDE, VALOR) values ('B1', 'P', 2, 2, 2, 2, 2);"
            "insert into MERCAD (CDMRC, TIPOPRODUTO, CUSTO, CUSTOINT, CUSTOMED, QTDE, VALOR) values ('C1', 'M', 3, 3, 3, 3, 3);"
            "insert into COMPOSICAOMRC (CDMRC, CDMRC1, QTDE) values ('A1', 'C1', 2);"
            "insert into COMPOSICAOMRC (CDMRC, CDMRC1, QTDE) values ('B1', 'C1', 5);"
            "insert into MERCCOMPRAS (CDFRN, NDOCUM, ITEM, CDMRC, QUANTFAT, PRUNIT, IPI, FRETE) values (1, 'N1', 1, 'A1', 10, 2, 0, 0);"
            "insert into MERCCOMPRAS (CDFRN, NDOCUM, ITEM, CDMRC, QUANTFAT, PRUNIT, IPI, FRETE) values (1, 'N1', 2, 'B1', 10, 2, 0, 0)");
    }
};

const FalhaDeCusto kFalhasDeCusto[] = {
    {"price formation", "new.CDMRC = 'B1'",
     [](UiScript& script, TFrm_principal& principal) {
         // No question precedes this run, so no answer is queued. The window stays open after the
         // failure, and the driver has to leave it for the menu call to return.
         script.onForm<TFrm_FormacaoCustos>([](TFrm_FormacaoCustos& w) {
             w.EdtMesAno->setText(QStringLiteral("052026"));
             w.TFrame21->Btn_Salvar->click();
             EXPECT_TRUE(w.isVisible());
             EXPECT_FALSE(w.LblStatus->isVisible());
             w.TFrame21->_SairGrp->click();
         });
         EXPECT_TRUE(ExecutaEntradaMenu(principal, QStringLiteral("FormacaoPrecos")));
     }},
    // A1 is written before B1 fails.
    {"composed products", "new.CDMRC = 'B1'",
     [](UiScript& script, TFrm_principal& principal) {
         script.onForm<TFrm_AtualizaCustos>([&script](TFrm_AtualizaCustos& w) {
             script.answer(ui::Button::Yes);
             w.TFrame21->Btn_Salvar->click();
             EXPECT_TRUE(w.isVisible()) << "no success, no closing";
             w.TFrame21->_SairGrp->click();
         });
         EXPECT_TRUE(ExecutaEntradaMenu(principal, QStringLiteral("AtualizaCustoComposicao")));
     }},
    // Every product is reset and A1 given its totals before B1 fails.
    {"average cost", "new.CDMRC = 'B1' and new.QTDE > 0",
     [](UiScript& script, TFrm_principal& principal) {
         // The reset writes a quantity of zero, which the condition lets through. B1 is refused
         // later, when its total of 10 units is written, so the failure comes with many rows
         // already changed in the transaction.
         script.onForm<TFrm_AcertaCustoMedio>([&script](TFrm_AcertaCustoMedio& w) {
             script.answer(ui::Button::Yes);
             w.TFrame21->Btn_Salvar->click();
             EXPECT_TRUE(w.isVisible()) << "no success, no closing";
             w.TFrame21->_SairGrp->click();
         });
         EXPECT_TRUE(ExecutaEntradaMenu(principal, QStringLiteral("AtualizaCustoMedio")));
     }},
};

TEST_P(FalhaDeCustoTest, AFailedStatementLeavesEveryProductAsItWas)
{
    const FalhaDeCusto& f = kFalhasDeCusto[GetParam()];
    SCOPED_TRACE(f.caso);
    // The snapshot is taken before the trigger exists and before the window runs, so it holds the
    // committed starting costs.
    const QStringList antes = todosOsCustos();
    recusaAtualizacao(QString::fromLatin1(f.condicao));
    f.executa(script, *principal);
    EXPECT_EQ(script.pendingForms(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QStringList textos = script.texts();
    // Taking the last element of an empty list is not allowed in Qt, so the test ends here if no
    // message was recorded.
    ASSERT_FALSE(textos.isEmpty());
    // The last text is the one looked at because two of the cases ask a question first. The
    // trigger's message was created in lower case and is expected in upper case in the text shown.
    EXPECT_TRUE(textos.last().contains(QStringLiteral("PRODUTO RECUSADO PELO TESTE"))) << textos.last().toStdString();
    EXPECT_EQ(todosOsCustos(), antes);
    // The connection goes on: what the window reads now is what was committed.
    Query q(dm->DbQuiroval);
    // This reads through the data module's connection, the one the windows use, where changes not
    // undone would still be visible. A1 alone has 1 in these three columns, so the count is 1 if
    // it was put back and 0 if part of the work remained.
    q.setSql(QStringLiteral("select count(*) from MERCAD where CUSTOINT = 1 and CUSTOMED = 1 and CUSTO = 1"));
    q.open();
    EXPECT_EQ(q.field(0).asInteger(), 1);
}

// Range leaves out its upper end, so it gives 0, 1 and 2, one for each entry in the table. An
// entry added to the table is not run until this bound is raised.
INSTANTIATE_TEST_SUITE_P(CustosProdutos, FalhaDeCustoTest, ::testing::Range(0, 3));

// ------------------------------------------------------------------ price query

class PesquisaPrecoTest : public CustosProdutosTest {
protected:
    PesquisaPrecoTest()
    {
        // The balances are those of store 001 alone: product 1234 shows a stock of 10 and not 109,
        // and OUTRA, which has rows in store 002 only, shows zeros. SEMPRECO has no price and
        // fractional balances, to show the rounding.
        tdb.exec(
            "insert into MERCAD (CDMRC, DESCRMERC, PRVENDA1, STATUS) values ('1234', 'CANETA AZUL', 1234.5, 'A');"
            "insert into MERLOJ (CDMRC, COR, LOJA, SDATEST, PEDCLIE, PEDFORN) values ('1234', 'UN', '001', 10, 12, 5);"
            "insert into MERLOJ (CDMRC, COR, LOJA, SDATEST, PEDCLIE, PEDFORN) values ('1234', 'UN', '002', 99, 0, 0);"
            "insert into MERCAD (CDMRC, DESCRMERC, PRVENDA1, STATUS) values ('OUTRA', 'SÓ NA LOJA DOIS', 3, 'A');"
            "insert into MERLOJ (CDMRC, COR, LOJA, SDATEST, PEDCLIE, PEDFORN) values ('OUTRA', 'UN', '002', 99, 1, 1);"
            "insert into MERCAD (CDMRC, DESCRMERC, STATUS) values ('SEMPRECO', 'SEM PREÇO', 'I');"
            "insert into MERLOJ (CDMRC, COR, LOJA, SDATEST, PEDCLIE, PEDFORN) values ('SEMPRECO', 'UN', '001', 12345.6, 0.4, 1999.5)");
    }

    // The window shown and driven; it is closed by its bar afterwards.
    void naPesquisa(std::function<void(TFrm_pesquisaPreco&)> drive)
    {
        // The driver is queued before the window is shown, because the modal call below returns
        // only once the window has closed. The visibility test covers a drive that has closed it
        // already, as the Esc test does.
        script.onForm<TFrm_pesquisaPreco>([&](TFrm_pesquisaPreco& w) {
            drive(w);
            if (w.isVisible())
                w.TFrame11->TBFECHAR->click();
        });
        Frm_pesquisaPreco = new TFrm_pesquisaPreco;
        ui::modal(Frm_pesquisaPreco);
        EXPECT_EQ(script.pendingForms(), 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static QStringList valores(const TFrm_pesquisaPreco& w)
    {
        // The order here is the order of the expected lists: product, price, stock, client orders,
        // available, supplier orders.
        return {w.LblProduto->text(), w.LblPreco->text(), w.LblEstoque->text(), w.lblped1->text(), w.lbldisp->text(),
                w.lblcompra1->text()};
    }
};

TEST_F(PesquisaPrecoTest, ATypedOrScannedCodeShowsPriceAndTheStoresBalances)
{
    // Hyphens and semicolons in a code are dropped, so both of the first two texts find 1234.
    // Available is stock less client orders, 10 - 12 = -2. For SEMPRECO it is 12345.6 - 0.4 =
    // 12345.2, shown as 12.345; subtracting the rounded figures would give 12.346. An unknown code
    // clears the name and sets the other five to 0,00.
    const struct {
        const char* digitado;
        QStringList mostra;   // product, price, stock, client orders, available, supplier orders
        const char* mensagem;
    } casos[] = {
        {"12-34", {"CANETA AZUL", "1.234,50", "10", "12", "-2", "5"}, ""},
        {"1;2-3;4", {"CANETA AZUL", "1.234,50", "10", "12", "-2", "5"}, ""},
        {"outra", {QString::fromUtf8("SÓ NA LOJA DOIS"), "3,00", "0", "0", "0", "0"}, ""},
        {"SEMPRECO", {QString::fromUtf8("SEM PREÇO"), "0,00", "12.346", "0", "12.345", "2.000"}, ""},
        {"999", {"", "0,00", "0,00", "0,00", "0,00", "0,00"}, "Produto não cadastrado."},
    };
    naPesquisa([&](TFrm_pesquisaPreco& w) {
        EXPECT_EQ(w.TFrame11->Label1->text(), QString::fromUtf8("Pesquisa de Preços"));
        EXPECT_FALSE(w.TFrame11->TBLISTAR->isVisible());
        EXPECT_EQ(valores(w), QStringList(6, QString()));
        for (const auto& c : casos) {
            SCOPED_TRACE(c.digitado);
            script.clearMessages();
            QTest::keyClicks(w.Edt_Merc, QString::fromLatin1(c.digitado));
            QTest::keyClick(w.Edt_Merc, Qt::Key_Return);
            EXPECT_EQ(valores(w), c.mostra);
            // Joining the texts lets a case without messages be compared with an empty string, and
            // a second message would still show up as a difference.
            EXPECT_EQ(script.texts().join('\n'), QString::fromUtf8(c.mensagem));
            // The edit has to be empty after each query, found or not, because the next code is
            // typed into it without clearing.
            EXPECT_TRUE(w.Edt_Merc->text().isEmpty());
        }
    });
}

TEST_F(PesquisaPrecoTest, F2ChoosesAnActiveProductAndLeavingTheEditShowsIt)
{
    naPesquisa([&](TFrm_pesquisaPreco& w) {
        w.Edt_Merc->setFocus();
        script.onForm<TFrm_TelaCampo>([](TFrm_TelaCampo& t) {
            EXPECT_EQ(t.windowTitle(), QStringLiteral("Produtos"));
            EXPECT_FALSE(t.spdIncluir->isVisible());
            QStringList codigos;
            // The loop leaves the query past its last row, so the wanted product has to be located
            // again before a row is chosen.
            for (t.IBQuery1->first(); !t.IBQuery1->eof(); t.IBQuery1->next())
                codigos << t.IBQuery1->fieldByName(QStringLiteral("CDMRC")).asString();
            // The codes are sorted because the order of the lookup is not what is tested. SEMPRECO
            // is missing from the expected list because its status is 'I'.
            codigos.sort();
            EXPECT_EQ(codigos, (QStringList{"1234", "OUTRA"})) << "active products only";
            ASSERT_TRUE(t.IBQuery1->locate(QStringLiteral("CDMRC"), QStringLiteral("1234")));
            // The double-click handler is called directly. It takes the current row as the choice
            // and ends the lookup, which lets the F2 key press return.
            t.DBGridDblClick();
        });
        QTest::keyClick(w.Edt_Merc, Qt::Key_F2);
        EXPECT_EQ(w.Edt_Merc->text(), QStringLiteral("1234"));
        EXPECT_EQ(w.LblProduto->text(), QStringLiteral("CANETA AZUL"));
        EXPECT_TRUE(w.LblPreco->text().isEmpty()) << "the price waits for the edit to be left";
        QTest::keyClick(w.Edt_Merc, Qt::Key_Tab);
        // The exit step is also called directly, so the check of the values does not rest on Tab
        // having moved the focus.
        w.Edt_MercExit();
        EXPECT_EQ(valores(w), (QStringList{"CANETA AZUL", "1.234,50", "10", "12", "-2", "5"}));
        // Esc closes the window.
        QTest::keyClick(w.Edt_Merc, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
    });
}

} // namespace
