// The stock movement purge, the bank-account entry purge and the five fix-ups, run from their menu
// entries with the stores and days typed and the start clicked, on a real database.
#include "tests/registers/AmbienteCadastros.h"

#include "core/Unt_FrameSalvaESai.h"
#include "maintenance/FiltroLojasPeriodo.h"
#include "maintenance/JanelaAcerto.h"
#include "maintenance/JanelasManutencao.h"
#include "stock/LancamentoEstoque.h"

#include <QComboBox>
#include <QDateEdit>

namespace {

// Runs the two purges and the five fix-ups from their menu entries and compares the tables with
// figures worked out by hand. The constructor commits the movement types and selects store 001,
// which the purges then work on, while store 002 serves as the control. executa drives any of
// these windows, typing a period only for the purges. falhaAoInserir plants a trigger that breaks
// a purge halfway, to prove that a failed one leaves the entries as they were.
class AcertosTest : public AmbienteCadastros {
protected:
    AcertosTest()
    {
        RegistraJanelasManutencao();
        // The types are written in dm's transaction, so they are committed before any other
        // connection needs them; commitRetaining keeps that transaction usable for the test.
        SemeiaTiposDeMovimentacao(dm->IBTransactionQuiroval);
        dm->IBTransactionQuiroval.commitRetaining();
        // No test types a store. The purges work on 001, the store selected here, and leave the
        // entries of 002 alone.
        principal->ComboEmpresa->addItem(QStringLiteral("001   -  CENTRO"));
        principal->ComboEmpresa->setCurrentIndex(0);
        tdb.exec("insert into LOJA (CDLOJA, FANTASIA) values ('001', 'CENTRO');"
                 "insert into LOJA (CDLOJA, FANTASIA) values ('002', 'BAIRRO')");
        script.clearMessages();
    }

    // Runs the entry's window: the period typed when it has one, "Iniciar" clicked, the answers given.
    void executa(const char* entrada, const char* de = nullptr, const char* ate = nullptr,
                 std::initializer_list<ui::Button> respostas = {ui::Button::Yes})
    {
        for (ui::Button b : respostas)
            script.answer(b);
        script.onForm([&](QDialog& d) {
            // Casting to a reference throws if the entry opens some other kind of window, so a
            // wrong registration cannot pass unnoticed.
            auto& f = dynamic_cast<TJanelaAcerto&>(d);
            // Without a first date the filter is not touched, which is how the fix-ups are run.
            // When de is given, ate must be given too.
            if (de) {
                for (auto [data, texto] : {std::pair{f.Filtro->Data1, de}, std::pair{f.Filtro->data2, ate}}) {
                    data->setFocus();
                    // Typing starts in the day section and moves on as each section fills up, so
                    // 01122026 becomes 1 December 2026.
                    data->setSelectedSection(QDateTimeEdit::DaySection);
                    QTest::keyClicks(data, QString::fromLatin1(texto));
                }
            }
            f.TFrame21->Btn_Salvar->click();
            // The exit is clicked only if the window is still open after the start.
            if (f.isVisible())
                f.TFrame21->_SairGrp->click();
        });
        EXPECT_TRUE(ExecutaEntradaMenu(*principal, QString::fromLatin1(entrada)));
        EXPECT_EQ(script.pendingAnswers(), 0);
    }
    void falhaAoInserir(const char* tabela, const char* condicao)
    {
        // The exception and the trigger have fixed names, so this can be called once per database.
        // The condition is SQL over the new row, such as new.CDCC = 3, and inserts that do not
        // match it go through.
        tdb.exec("create exception ACERTO_FALHA 'falha forcada';");
        auto outra = tdb.connectAgain();
        Query gatilho(*outra);
        // The trigger body holds semicolons of its own, so it is sent as a single statement
        // through a Query instead of a tdb.exec script.
        gatilho.setSql(QStringLiteral("create trigger ACERTO_FALHA_INS for %1 before insert as begin if (%2) then exception ACERTO_FALHA; end")
                           .arg(tabela, condicao));
        gatilho.execSql();
        // The trigger takes effect for the window's connection only once this second connection
        // has committed it.
        outra->defaultTransaction().commit();
    }
};

TEST_F(AcertosTest, TheStockPurgeBalancesEachRowAgainstItsOwnColourDatedTheLastDay)
{
    // Each row is a case of its own: A has movements before, inside and after the period, B only
    // on its last day, and C none with a zero balance. D has a movement of the unknown code ZZ,
    // and E has two colours of which only AZ has a movement. Product A in store 002 must not be
    // touched.
    tdb.exec(
        "insert into MERLOJ (CDMRC, COR, LOJA, SDATEST, DTBALANCO, ESTFISICO) values ('A', 'UN', '001', 40, '2026-12-01', 9);"
        "insert into MERLOJ (CDMRC, COR, LOJA, SDATEST) values ('B', 'UN', '001', 25);"
        "insert into MERLOJ (CDMRC, COR, LOJA, SDATEST) values ('C', 'UN', '001', 0);"
        "insert into MERLOJ (CDMRC, COR, LOJA, SDATEST) values ('D', 'UN', '001', 5);"
        "insert into MERLOJ (CDMRC, COR, LOJA, SDATEST) values ('E', 'AZ', '001', 3);"
        "insert into MERLOJ (CDMRC, COR, LOJA, SDATEST) values ('E', 'VD', '001', 2);"
        "insert into MERLOJ (CDMRC, COR, LOJA, SDATEST, ESTFISICO) values ('A', 'UN', '002', 7, 4);"
        "insert into LANCAMOVIM (CDMRC, COR, LOJAORG, CDMOVIM, QUANTIDADE, DTMVMRC) values ('A', 'UN', '001', '01', 100, '2026-11-20');"
        "insert into LANCAMOVIM (CDMRC, COR, LOJAORG, CDMOVIM, QUANTIDADE, DTMVMRC) values ('A', 'UN', '001', '51', 50, '2026-12-20');"
        "insert into LANCAMOVIM (CDMRC, COR, LOJAORG, CDMOVIM, QUANTIDADE, DTMVMRC) values ('A', 'UN', '001', '01', 7, '2026-12-05');"
        "insert into LANCAMOVIM (CDMRC, COR, LOJAORG, CDMOVIM, QUANTIDADE, DTMVMRC) values ('B', 'UN', '001', '51', 3, '2026-12-10');"
        "insert into LANCAMOVIM (CDMRC, COR, LOJAORG, CDMOVIM, QUANTIDADE, DTMVMRC) values ('D', 'UN', '001', '01', 5, '2026-11-02');"
        "insert into LANCAMOVIM (CDMRC, COR, LOJAORG, CDMOVIM, QUANTIDADE, DTMVMRC) values ('D', 'UN', '001', 'ZZ', 9, '2026-11-02');"
        "insert into LANCAMOVIM (CDMRC, COR, LOJAORG, CDMOVIM, QUANTIDADE, DTMVMRC) values ('E', 'AZ', '001', '01', 3, '2026-11-02');"
        "insert into LANCAMOVIM (CDMRC, COR, LOJAORG, CDMOVIM, QUANTIDADE, DTMVMRC) values ('A', 'UN', '002', '01', 7, '2026-12-05')");
    // The inserts leave STATUS out, so this single update marks every stock row as active.
    tdb.exec("update MERLOJ set STATUS = 'A'");
    executa("LimpezaMovimentacaoEstoque", "01122026", "10122026");
    EXPECT_EQ(script.texts(), (QStringList{"Confirma a limpeza da movimentação do estoque ?", "Limpeza realizada com sucesso."}));
    // Once the 7 of 5 December is gone, A is left with 100 − 50 = 50 against a stock of 40, so 10
    // goes out under code 60. B loses its only movement and gets its 25 in under code 10. E in
    // colour VD gets its 2 because the 3 of AZ does not count for it. C and D already agree and
    // get no entry.
    EXPECT_EQ(gravado("select CDMRC, COR, CDMOVIM, QUANTIDADE, DTMVMRC from LANCAMOVIM where CDMOVIM in ('10', '60') order by CDMRC, COR"),
              (QStringList{"A|UN|60|10|2026-12-10", "B|UN|10|25|2026-12-10", "E|VD|10|2|2026-12-10"}));
    // Every row of the store now has its balance in its ledger, the unknown code counting in neither sum.
    TLancamentoEstoque(dm->IBTransactionQuiroval).ConsolidaTodas();
    // The test has not committed since ConsolidaTodas and rolls back below, so the balances are
    // read through dm's own query. They equal the seeded ones: A is again 100 − 50 − 10 = 40.
    EXPECT_EQ(LinhasDaConsulta(*[&] {
                  dm->IbqAux->setSql(QStringLiteral("select CDMRC || COR || '=' || cast(SDATEST as integer) from MERLOJ where LOJA = '001' order by CDMRC, COR"));
                  return dm->IbqAux;
              }()),
              (QStringList{"AUN=40", "BUN=25", "CUN=0", "DUN=5", "EAZ=3", "EVD=2"}));
    // Discards the recomputed balances, so the checks that follow see what the purge itself left.
    dm->IBTransactionQuiroval.rollback();
    // In store 001 the balance date is cleared and the counted 9 becomes 0, while store 002 keeps
    // its 4.
    EXPECT_EQ(gravado("select LOJA, coalesce(cast(DTBALANCO as varchar(10)), '-'), cast(ESTFISICO as integer) from MERLOJ where CDMRC = 'A' order by LOJA"),
              (QStringList{"001|-|0", "002|-|4"}));
    // This movement is dated 5 December, inside the period, and survives because it belongs to the
    // other store.
    EXPECT_EQ(gravado("select count(*) from LANCAMOVIM where LOJAORG = '002'"), QStringList{"1"});
}

TEST_F(AcertosTest, AFailureInTheBalancingLeavesTheLedgerAsItWas)
{
    tdb.exec("insert into MERLOJ (CDMRC, COR, LOJA, SDATEST) values ('B', 'UN', '001', 25);"
             "insert into LANCAMOVIM (CDMRC, COR, LOJAORG, CDMOVIM, QUANTIDADE, DTMVMRC) values ('B', 'UN', '001', '51', 3, '2026-12-10')");
    // B needs a balancing entry of 25 under code 10, and the trigger refuses exactly that insert.
    falhaAoInserir("LANCAMOVIM", "new.CDMOVIM = '10'");
    executa("LimpezaMovimentacaoEstoque", "01122026", "10122026");
    EXPECT_FALSE(script.texts().contains(QStringLiteral("Limpeza realizada com sucesso.")));
    // The movement of 10 December lies in the purged period, so finding it alone in the ledger
    // shows that its deletion did not outlive the failure.
    EXPECT_EQ(gravado("select CDMOVIM, QUANTIDADE from LANCAMOVIM"), QStringList{"51|3"});
}

TEST_F(AcertosTest, TheAccountPurgeCarriesEachAccountsNetIntoOneEntryOfTheLastDay)
{
    // Account 1 has entries before and inside the period, account 2 only one on the day after it,
    // and account 3 has entries in both stores. The two entries of 15 million test that large
    // amounts are neither skipped nor cut.
    tdb.exec("insert into CONTA (CODCONTA, TIPO) values (1, 'BANCO');"
             "insert into CONTA (CODCONTA, TIPO) values (2, 'CAIXA');"
             "insert into CONTA (CODCONTA, TIPO) values (3, 'BANCO');"
             "insert into MOVCCORRENTE (CODMOV, CDCC, LOJA, DATA, VALOR, DC) values (101, 1, '001', '2026-11-01', 1000, 'C');"
             "insert into MOVCCORRENTE (CODMOV, CDCC, LOJA, DATA, VALOR, DC) values (102, 1, '001', '2026-12-03', 800, 'C');"
             "insert into MOVCCORRENTE (CODMOV, CDCC, LOJA, DATA, VALOR, DC) values (103, 1, '001', '2026-12-10', 300, 'D');"
             "insert into MOVCCORRENTE (CODMOV, CDCC, LOJA, DATA, VALOR, DC) values (104, 1, '001', '2026-12-04', 15000000, 'C');"
             "insert into MOVCCORRENTE (CODMOV, CDCC, LOJA, DATA, VALOR, DC) values (105, 3, '002', '2026-12-04', 15000000, 'C');"
             "insert into MOVCCORRENTE (CODMOV, CDCC, LOJA, DATA, VALOR, DC) values (106, 3, '001', '2026-12-05', 200, 'D');"
             "insert into MOVCCORRENTE (CODMOV, CDCC, LOJA, DATA, VALOR, DC) values (107, 2, '001', '2026-12-11', 50, 'C')");
    // Taken before the trigger exists, as the reference for the failed run.
    const QStringList antes = gravado("select CODMOV, VALOR from MOVCCORRENTE order by CODMOV");

    // A failure in the balance entries leaves every entry as it was.
    falhaAoInserir("MOVCCORRENTE", "new.CDCC = 3");
    executa("LimpezaMovimentacaoConta", "01122026", "10122026");
    // The trigger refuses account 3 alone, so balance entries already made for the other accounts
    // would show here if they had been kept.
    EXPECT_EQ(gravado("select CODMOV, VALOR from MOVCCORRENTE order by CODMOV"), antes);
    // The same rows are purged again below, this time without the failure.
    tdb.exec("drop trigger ACERTO_FALHA_INS");

    script.clearMessages();
    executa("LimpezaMovimentacaoConta", "01122026", "10122026");
    EXPECT_EQ(script.texts(), (QStringList{"Todos os registros do período escolhido serão apagados. Confirma ?", "Limpeza realizada com sucesso."}));
    // Account 1 nets 800 − 300 + 15 000 000 = 15 000 500 as a credit. Account 2 has nothing in the
    // period and still gets an entry of zero. Account 3 nets its debit of 200 alone, because the
    // 15 million belong to store 002.
    EXPECT_EQ(gravado("select CDCC, VALOR, DC, DATA, DRE, LOJA, NDOCUM from MOVCCORRENTE where HISTORICO = 'SALDO ANTERIOR DEVIDO A LIMPEZA DA CONTA' order by CDCC"),
              (QStringList{"1|15000500.00|C|2026-12-10|N|001|", "2|0.00|C|2026-12-10|N|001|", "3|200.00|D|2026-12-10|N|001|"}));
    // The entry of 15 000 000,00 in the period is carried like every other.
    EXPECT_EQ(gravado("select CODCONTA, SALDO from CONTA order by CODCONTA"), (QStringList{"1|15001500.00", "2|50.00", "3|14999800.00"}));
    // Entries 102, 103, 104 and 106 are gone. Entry 101 is older than the period, 107 is one day
    // past it and 105 belongs to store 002. The range leaves the new balance entries out of the
    // list.
    EXPECT_EQ(gravado("select CODMOV from MOVCCORRENTE where CODMOV between 101 and 107 order by CODMOV"), (QStringList{"101", "105", "107"}));
    // The sum of the remaining entries must equal the SALDO checked above, over both stores: for
    // account 3, 15 000 000 − 200 = 14 999 800.
    EXPECT_EQ(gravado("select CDCC, sum(case when DC = 'C' then VALOR else -VALOR end) from MOVCCORRENTE group by CDCC"),
              (QStringList{"1|15001500.00", "2|50.00", "3|14999800.00"}));
}

TEST_F(AcertosTest, TheFixUpsRecomputeWhatThePostingsKeep)
{
    // One seed serves the five fix-ups below, which run one after another on the same rows. The
    // columns they recompute start with wrong values, such as a stock of 99 or a sale date in
    // 2020, so an untouched row is easy to tell from a corrected one.
    tdb.exec(
        "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (10, 'FORJA LTDA', 'FORJA', 'F');"
        "insert into MERCAD (CDMRC, DESCRMERC, PRVENDA1, CDMRCFRN) values ('A', 'ARRUELA', 2.5, 'REF-A');"
        "insert into MERCAD (CDMRC, DESCRMERC, PRVENDA1, CDMRCFRN) values ('B', 'BROCA', 4, 'REF-B');"
        "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, PEDCLIE, PEDFORN, DTPREV, DTULVND) values ('A', 'UN', '001', 'A', 99, 8, 8, '2027-01-01', '2020-01-01');"
        "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, PEDCLIE, PEDFORN, DTULVND) values ('A', 'UN', '002', 'A', 99, 0, 0, '2020-01-01');"
        "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, PEDCLIE, PEDFORN, DTULVND) values ('B', 'UN', '001', 'I', 6, 5, 5, '2020-02-02');"
        "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, PEDCLIE, PEDFORN, DTULVND) values ('C', 'UN', '001', 'I', 1, 5, 5, '2020-03-03');"
        "insert into LANCAMOVIM (IDLANCAMOVIM, CDMRC, COR, LOJAORG, CDMOVIM, QUANTIDADE, DTMVMRC, NDCASS, VALOR) values (1, 'A', 'UN', '001', '01', 10, '2026-12-01', null, 0);"
        "insert into LANCAMOVIM (IDLANCAMOVIM, CDMRC, COR, LOJAORG, CDMOVIM, QUANTIDADE, DTMVMRC, NDCASS, VALOR) values (2, 'A', 'UN', '001', 'ZZ', 4, '2026-12-01', null, 0);"
        "insert into LANCAMOVIM (IDLANCAMOVIM, CDMRC, COR, LOJAORG, CDMOVIM, QUANTIDADE, DTMVMRC, NDCASS, VALOR) values (3, 'A', 'UN', '001', '51', 2, '2026-12-02', '', 1);"
        "insert into LANCAMOVIM (IDLANCAMOVIM, CDMRC, COR, LOJAORG, CDMOVIM, QUANTIDADE, DTMVMRC, NDCASS, VALOR) values (4, 'A', 'UN', '001', '51', 3, '2026-12-03', '7', 1);"
        "insert into LANCAMOVIM (IDLANCAMOVIM, CDMRC, COR, LOJAORG, CDMOVIM, QUANTIDADE, DTMVMRC, NDCASS, VALOR) values (5, 'A', 'UN', '002', '51', 1, '2026-12-04', '8', 33.3);"
        "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, DTVND) values ('001', 7, 'V', '2026-12-03');"
        "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, DTVND) values ('002', 5, 'V', '2026-12-09');"
        "insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, TBOLETO, CDMRC, COR, PRUNIT, DESCONTO) values ('001', 7, 1, 'V', 'A', 'UN', 3, 0.5);"
        "insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, TBOLETO, CDMRC, COR, PRUNIT, DESCONTO) values ('002', 5, 1, 'V', 'A', 'UN', 3, 0);"
        "insert into CABPEDVENDAS (NPEDIDO, CDLOJA, SITUACAO) values (1, '001', 'P');"
        "insert into MERCPEDVENDAS (NPEDIDO, CDMRC, COR, QTPEDIDA, QTATEND) values (1, 'B', 'UN', 4, 1);"
        "insert into CABPEDFORN (NPEDIDO, CDFRN, CDLOJA, SITUACAO) values (1, 10, '001', 'P');"
        "insert into CABPEDFORN (NPEDIDO, CDFRN, CDLOJA, SITUACAO) values (2, 99, '001', 'P');"
        "insert into MERCPEDFORNEC (SEQUENCIA, NPEDIDO, CDFRN, CDLOJA, CDMRC, COR, QUANTPED, QUANTATEND, CDMRCFRN) values (1, 1, 10, '001', 'B', 'UN', 6, 2, 'VELHA');"
        "insert into MERCPEDFORNEC (SEQUENCIA, NPEDIDO, CDFRN, CDLOJA, CDMRC, COR, QUANTPED, QUANTATEND, CDMRCFRN) values (2, 2, 99, '001', 'A', 'UN', 9, 0, '')");

    // The messages are not cleared between the runs, so each check looks at the last text instead
    // of the whole list.
    executa("ConsolidacaoEstoque");
    EXPECT_EQ(script.lastText(), QStringLiteral("Estoque consolidado."));
    // Store 001 has 10 − 2 − 3 = 5 of A, the 4 of code ZZ not counting. Store 002 has only an exit
    // of 1 and goes to −1, so a negative balance is kept as it is. B and C are inactive and have
    // no movements, and they keep their stock.
    EXPECT_EQ(gravado("select LOJA || CDMRC || '=' || cast(SDATEST as integer) from MERLOJ order by LOJA, CDMRC"),
              (QStringList{"001A=5", "001B=6", "001C=1", "002A=-1"}));

    executa("AtualizaValorMovimentacao");
    EXPECT_EQ(script.lastText(), QStringLiteral("Valores atualizados."));
    // Without a document: 2 × 2,50; its own item: (3 − 0,50) × 3; store 002's item of another number is not its.
    EXPECT_EQ(gravado("select IDLANCAMOVIM, VALOR from LANCAMOVIM where CDMOVIM = '51' order by IDLANCAMOVIM"),
              (QStringList{"3|5.00", "4|7.50", "5|33.30"}));

    executa("AcertarDataVenda");
    EXPECT_EQ(script.lastText(), QStringLiteral("Datas atualizadas."));
    // The date comes from the sale's header and not from the movement: in store 002 the movement
    // is of 4 December but the sale is of the 9th. Products never sold keep the date they had.
    EXPECT_EQ(gravado("select LOJA || CDMRC || '=' || DTULVND from MERLOJ order by LOJA, CDMRC"),
              (QStringList{"001A=2026-12-03", "001B=2020-02-02", "001C=2020-03-03", "002A=2026-12-09"}));

    executa("AcertarReferenciaCompras");
    EXPECT_EQ(script.lastText(), QStringLiteral("Referências atualizadas."));
    // The old reference and the empty one are both replaced by the product's own. The second order
    // is corrected even though its supplier 99 is not registered.
    EXPECT_EQ(gravado("select CDMRC, CDMRCFRN from MERCPEDFORNEC order by SEQUENCIA"), (QStringList{"B|REF-B", "A|REF-A"}));

    executa("AcertarPedidos");
    EXPECT_EQ(script.lastText(), QStringLiteral("Pedidos acertados."));
    // A has no pending order of a registered supplier: 0, 0, no forecast; B (inactive) takes its pending
    // items; C (inactive, nothing pending) is not reset.
    EXPECT_EQ(gravado("select LOJA || CDMRC || '=' || cast(PEDCLIE as integer) || '/' || cast(PEDFORN as integer) || '/' || "
                      "coalesce(cast(DTPREV as varchar(10)), '-') from MERLOJ order by LOJA, CDMRC"),
              (QStringList{"001A=0/0/-", "001B=3/4/-", "001C=5/5/-", "002A=0/0/-"}));
}

TEST_F(AcertosTest, EachSaleMovementIsPricedFromItsOwnColoursLine)
{
    // One sale carries the same product in three lines, with colours AZ, BR and null, each at its
    // own price. The four movements name that sale, one of them with an empty colour and one with
    // VD, which the sale lacks.
    tdb.exec("insert into MERCAD (CDMRC, DESCRMERC, PRVENDA1) values ('A', 'ARRUELA', 2.5);"
             "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, DTVND) values ('001', 9, 'V', '2026-12-03');"
             "insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, TBOLETO, CDMRC, COR, PRUNIT, DESCONTO) values ('001', 9, 1, 'V', 'A', 'AZ', 4, 0.5);"
             "insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, TBOLETO, CDMRC, COR, PRUNIT, DESCONTO) values ('001', 9, 2, 'V', 'A', 'BR', 10, 1);"
             "insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, TBOLETO, CDMRC, COR, PRUNIT, DESCONTO) values ('001', 9, 3, 'V', 'A', null, 6, 0);"
             "insert into LANCAMOVIM (IDLANCAMOVIM, CDMRC, COR, LOJAORG, CDMOVIM, QUANTIDADE, DTMVMRC, NDCASS, VALOR) values (1, 'A', 'AZ', '001', '51', 2, '2026-12-03', '9', 0);"
             "insert into LANCAMOVIM (IDLANCAMOVIM, CDMRC, COR, LOJAORG, CDMOVIM, QUANTIDADE, DTMVMRC, NDCASS, VALOR) values (2, 'A', 'BR', '001', '51', 3, '2026-12-03', '9', 0);"
             "insert into LANCAMOVIM (IDLANCAMOVIM, CDMRC, COR, LOJAORG, CDMOVIM, QUANTIDADE, DTMVMRC, NDCASS, VALOR) values (3, 'A', '', '001', '51', 1, '2026-12-03', '9', 0);"
             "insert into LANCAMOVIM (IDLANCAMOVIM, CDMRC, COR, LOJAORG, CDMOVIM, QUANTIDADE, DTMVMRC, NDCASS, VALOR) values (4, 'A', 'VD', '001', '51', 1, '2026-12-03', '9', 12.34)");
    executa("AtualizaValorMovimentacao");
    EXPECT_EQ(script.lastText(), QStringLiteral("Valores atualizados."));
    // A colour the sale does not carry keeps what its posting wrote.
    EXPECT_EQ(gravado("select IDLANCAMOVIM, VALOR from LANCAMOVIM order by IDLANCAMOVIM"),
              (QStringList{"1|7.00", "2|27.00", "3|6.00", "4|12.34"}));
}

TEST_F(AcertosTest, ANoKeepsTheFixUpWindowAndChangesNothing)
{
    tdb.exec("insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST) values ('A', 'UN', '001', 'A', 99)");
    // Starts false, so a window that never opens fails the test as well. executa does not report
    // whether the window stayed open, so this test drives it directly.
    bool aberta = false;
    script.answer(ui::Button::No);
    script.onForm([&](QDialog& d) {
        auto& f = dynamic_cast<TJanelaAcerto&>(d);
        f.TFrame21->Btn_Salvar->click();
        aberta = f.isVisible();
        f.TFrame21->_SairGrp->click();
    });
    EXPECT_TRUE(ExecutaEntradaMenu(*principal, QStringLiteral("ConsolidacaoEstoque")));
    EXPECT_TRUE(aberta);
    // The stock of 99 has no movement behind it, so it could not have come from a recomputation.
    EXPECT_EQ(gravado("select cast(SDATEST as integer) from MERLOJ"), QStringList{"99"});
}

} // namespace
