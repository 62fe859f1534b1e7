// Payables on a real database: titles entered in monthly instalments, paid by cheque with its
// cheque written, refused when the cheque number is taken, reopened; settled and reversed from the
// list for their value without the fees; the list's value search.
#include "tests/finance/AmbienteFinancas.h"

#include "db/Query.h"

#include "core/CurencyEdit.h"
#include "core/PesqGeral.h"
#include "finance/TitulosPagar.h"
#include "finance/Unt_ConsultaContasAPagar.h"
#include "finance/Unt_DetalhesContasAPagar.h"
#include "finance/Unt_data.h"

#include <QDateEdit>
#include <QItemSelectionModel>

namespace {

// Today in the day, month and year form that is typed into the payment date field, which takes
// text and not a date.
const QString kHojePagar = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));

// Fixture for the payables. It seeds what a title refers to: a store, a supplier with its chart
// account, a bank account, a cost centre and three means of payment. Titles are made either
// directly by titulo or through the form with inclui and preenche, and titulos, cheques and
// lancamentos read back the three tables that a settlement touches.
class ContasPagarTest : public AmbienteFinancas {
protected:
    ContasPagarTest()
    {
        tdb.exec("insert into LOJA (CDLOJA, FANTASIA) values ('001', 'LOJA EXEMPLO');"
                 "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, CDPLAN) values (5, 'ALFA DISTRIBUIDORA LTDA', 'ALFA', "
                 "'0201010001');"
                 "insert into CONTA (CODCONTA, DESCRCONTA, TIPO, CDLOJA) values (3, 'BANCO X', 'Banco', '001');"
                 "insert into PLANODECONTAS (CDPLAN, DESCRPLAN, SOMATORIO, RECEITA) values ('0201010001', 'FORNECEDORES', 'N', 'N');"
                 "insert into CENTROCUSTO (CDCUSTO, DESCRCUSTO) values ('001', 'GERAL');"
                 "insert into MEIOPGTO (CDMPG, DESCRMEIO, FINMEIO) values ('BOL', 'BOLETO', 'R');"
                 "insert into MEIOPGTO (CDMPG, DESCRMEIO, FINMEIO) values ('CHV', 'CHEQUE A VISTA', 'R');"
                 "insert into MEIOPGTO (CDMPG, DESCRMEIO, FINMEIO) values ('CHP', 'CHEQUE PRE', 'R');"
                 "insert into PARAMETROS (CDLOJA, CHEQUEVISTA, CHEQUEPRE) values ('001', 'CHV', 'CHP')");
        // Must come after the inserts, since the row of PARAMETROS is what names CHV and CHP as
        // the cheque means of payment.
        principal->AbreParametros();
        autor = {QStringLiteral("001"), QStringLiteral("ANA"), QDateTime::currentDateTime()};
    }

    // Amounts are in whole cents: titulo(10000, 500, 200, 150) is a title of 100,00 with 5,00
    // discount, 2,00 interest and 1,50 fees. What is owed is 100 - 5 + 2 + 1.5 = 98,50, or 97,00
    // without the fees, the two figures the tests below tell apart.
    qint64 titulo(Centavos valor, Centavos desconto = 0, Centavos juros = 0, Centavos taxas = 0)
    {
        return tituloPagarAberto(valor, desconto, juros, taxas);
    }
    void naListaPagar(std::function<void(TFrm_ConsultaContasAPagar&)> drive)
    {
        naLista<TFrm_ConsultaContasAPagar>("ContasPagar", std::move(drive));
    }
    void inclui(TFrm_ConsultaContasAPagar& l, std::function<void(TFrm_DetalhesContasAPagar&)> drive)
    {
        script.onForm<TFrm_DetalhesContasAPagar>(std::move(drive));
        tecla(l, Qt::Key_Insert);
        EXPECT_EQ(script.pendingForms(), 0);
    }
    static void preenche(TFrm_DetalhesContasAPagar& d, double valor)
    {
        d.Edt_Credor->setText("5");
        d.Edt_MeioPgto->setText("BOL");
        d.Edt_VlrTit->setValue(valor);
        d.Edt_Conta->setText("3");
        d.Edt_Nota->setText("nf10");
        d.Edt_Historico->setText("aluguel");
        // The creditor's chart account fills the empty plan.
        EXPECT_TRUE(d.DescricoesF2());
        // The plan was left empty and comes from supplier 5. The field shows it with dots, while
        // the table keeps the bare digits 0201010001.
        EXPECT_EQ(d.Edt_PlanoDeContas->text(), "02.01.01.0001");
        d.Totaliza();
    }
    // Selects rows by SEQUENCIA and not by position, since the order of the list changes with the
    // tests. Whatever was selected before is dropped. A number that is not in the list is passed
    // over without a word, so the caller must first show the situation that holds its titles.
    static void marca(TFrm_ConsultaContasAPagar& l, const QList<qint64>& titulos)
    {
        l.Dbg_Grid->selectionModel()->clearSelection();
        l.Qr_Lista->recordCount();
        for (const qint64 t : titulos)
            for (int r = 0; r < l.Modelo->rowCount(); ++r)
                if (l.Qr_Lista->valueAt(r, l.Qr_Lista->fieldByName("SEQUENCIA").index()).toLongLong() == t)
                    l.Dbg_Grid->selectionModel()->select(l.Modelo->index(r, 0),
                                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    QStringList titulos()
    {
        return gravado("select SITUACAO, VLTIT, DESCONTO, JUROS, VLRPAGO, DTVENC, PARCELA from CONTASAPAGAR order by SEQUENCIA");
    }
    QStringList cheques() { return gravado("select CDCC, CHEQUE, VALOR, STATUS from CHEQUE order by CHEQUE"); }
    // In order of recording, so an entry made at the other workstation comes before those the list
    // makes afterwards.
    QStringList lancamentos() { return gravado("select CDCC, VALOR, DC, VEIO, NDOCUM from MOVCCORRENTE order by CODMOV"); }

    AutorFinanceiro autor;
};

// First three instalment counts that must be refused, zero, nothing and a fraction, each in a form
// of its own that is left without saving. Then a title in three instalments is saved, and the
// count of three rows shows that the refused ones wrote nothing.
TEST_F(ContasPagarTest, InstalmentsAreMonthlyTitlesAndANumberThatIsNoneIsRefused)
{
    naListaPagar([&](TFrm_ConsultaContasAPagar& l) {
        EXPECT_EQ(l.windowTitle(), "Cadastro de contas a pagar da empresa: 001   -  LOJA EXEMPLO");
        for (const char* vezes : {"0", "", "1,5"}) {
            SCOPED_TRACE(vezes);
            inclui(l, [&](TFrm_DetalhesContasAPagar& d) {
                preenche(d, 100);
                d.Edt_Vezes->setText(QString::fromLatin1(vezes));
                script.clearMessages();
                d.TFrame21->Btn_Salvar->click();
                EXPECT_EQ(script.texts(), QStringList{"Informe o número de parcelas: um número inteiro maior que zero."});
                sai(d);
            });
        }
        inclui(l, [&](TFrm_DetalhesContasAPagar& d) {
            EXPECT_EQ(d.windowTitle(), "Inclusão no contas a pagar da empresa: 001   -  LOJA EXEMPLO");
            preenche(d, 100);
            d.Edt_Vezes->setText("3");
            // The 31st is chosen because February 2027 has no such day. That instalment falls on
            // the 28th and the next is on the 31st again, so the months are counted from the first
            // date; counting from the previous one would give 28 March.
            d.Dtp_DataVencimento->setDate(QDate(2027, 1, 31));
            // The form asks once for each instalment whether it is paid, so three instalments need
            // three answers.
            for (int i = 0; i < 3; ++i)
                script.answer(ui::Button::No);
            d.TFrame21->Btn_Salvar->click();
        });
        EXPECT_EQ(l.Qr_Lista->recordCount(), 3);
        tecla(l, Qt::Key_Escape);
    });
    // The value is not divided: each of the three titles is worth the full 100,00.
    EXPECT_EQ(titulos(), (QStringList{"A|100.00|0.00|0.00|0.00|2027-01-31|1", "A|100.00|0.00|0.00|0.00|2027-02-28|1",
                                      "A|100.00|0.00|0.00|0.00|2027-03-31|1"}));
    // A single distinct row shows that the three titles share supplier, document, history, plan
    // and store. The document and the history were entered in small letters and are stored in
    // capitals.
    EXPECT_EQ(gravado("select distinct CDFRN, NTITULO, HISTORICO, CDPLAN, CDLOJA from CONTASAPAGAR"),
              QStringList{"5|NF10|ALUGUEL|0201010001|001"});
}

// The form is opened on a title, the row is then deleted or changed behind its back, and the save
// has to notice. The last column of the table is the value left in the database, with an empty
// text meaning that no row is left.
TEST_F(ContasPagarTest, ATitleDeletedOrChangedAtAnotherWorkstationIsNotSavedOver)
{
    const struct {
        const char* outraEstacao;
        const char* mensagem;
        const char* depois;
    } casos[] = {
        {"delete from CONTASAPAGAR where SEQUENCIA = :S", "Este registro foi excluído em outra estação e não pôde ser gravado.", ""},
        {"update CONTASAPAGAR set VLTIT = 150 where SEQUENCIA = :S",
         "Este registro foi alterado em outra estação depois que esta tela foi aberta.\r"
         "Nada foi gravado: feche a tela e altere-o de novo.", "150.00"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.outraEstacao);
        tdb.exec("delete from MOVCCORRENTE; delete from CONTASAPAGAR");
        const qint64 seq = titulo(10000);
        script.clearMessages();
        naListaPagar([&](TFrm_ConsultaContasAPagar& l) {
            ASSERT_TRUE(l.Qr_Lista->locate("SEQUENCIA", seq));
            // Enter acts on the selected rows when there are some, and opens the form when there
            // are none, so the selection is cleared to reach the form.
            l.Dbg_Grid->selectionModel()->clearSelection();
            script.onForm<TFrm_DetalhesContasAPagar>([&](TFrm_DetalhesContasAPagar& d) {
                // Runs once the form is open, so the form holds the old row and the database
                // already has the new state.
                tdb.exec(QString::fromUtf8(c.outraEstacao).replace(":S", QString::number(seq)));
                script.answer(ui::Button::No);   // not paid: an untouched save
                d.TFrame21->Btn_Salvar->click();
                // A refused save leaves the form on the screen, and it has to be closed by hand
                // before the list can be.
                EXPECT_TRUE(d.isVisible());
                sai(d);
            });
            tecla(l, Qt::Key_Return);
            EXPECT_EQ(script.pendingForms(), 0);
            tecla(l, Qt::Key_Escape);
        });
        // Looks for the message among the others, because the question about payment is recorded
        // in the same list.
        EXPECT_TRUE(script.texts().contains(QString::fromUtf8(c.mensagem))) << script.texts().join(" / ").toStdString();
        const QString depois = QString::fromUtf8(c.depois);
        EXPECT_EQ(gravado("select VLTIT from CONTASAPAGAR"), depois.isEmpty() ? QStringList{} : QStringList{depois});
    }
}

// Takes one title from entry with payment, through its cheque and its account entry, to the
// reopening that removes both. In between, a payment in two instalments with one cheque number
// fails and must leave no trace.
TEST_F(ContasPagarTest, ATitlePaidByChequeWritesItsChequeAndItsReopeningDeletesBoth)
{
    naListaPagar([&](TFrm_ConsultaContasAPagar& l) {
        inclui(l, [&](TFrm_DetalhesContasAPagar& d) {
            preenche(d, 100);
            d.Edt_Desconto->setValue(5);
            d.Edt_Juros->setValue(2);
            d.Edt_Taxas->setValue(1.5);
            d.Totaliza();
            EXPECT_EQ(d.LblTotal->text(), "98,50");
            d.Edt_MeioPgto->setText("CHV");
            d.Dt_pag->setText(kHojePagar);
            // Pays 90,00 of the 98,50 owed. The missing 8,50 is either put into a new title or
            // given as discount, depending on the second question.
            d.Edt_ValPago->setValue(90);
            // Settled without the cheque's number: told, nothing written.
            script.answer(ui::Button::Yes);
            d.TFrame21->Btn_Salvar->click();
            EXPECT_EQ(script.lastText(), "O númesro do cheque é obrigatório.");
            EXPECT_EQ(titulos(), QStringList());
            d.Edt_Duplicata->setText("000123");
            // The first answer settles the title, the second turns down a new title for the
            // difference.
            script.answer(ui::Button::Yes);
            script.answer(ui::Button::No);
            d.TFrame21->Btn_Salvar->click();
            EXPECT_EQ(script.lastText(), "O valor pago é diferente do valor do titulo, deseja inserir um novo titulo com a diferença ?");
        });
        // With the new title turned down, the shortfall went into the discount: 5,00 + 8,50 =
        // 13,50. The fees are not among the columns read here.
        EXPECT_EQ(titulos(), QStringList{"P|100.00|13.50|2.00|90.00|" + QDate::currentDate().toString("yyyy-MM-dd") + "|1"});
        // The account entry has the 90,00 that were paid, while the cheque checked on the next
        // line has the 98,50 that were owed.
        EXPECT_EQ(lancamentos(), QStringList{"3|90.00|D|P|000123"});
        EXPECT_EQ(cheques(), QStringList{"3|000123|98.50|P"});

        // Two instalments paid by one cheque number: the second is refused and nothing stays.
        inclui(l, [&](TFrm_DetalhesContasAPagar& d) {
            preenche(d, 50);
            d.Edt_MeioPgto->setText("CHV");
            d.Edt_Duplicata->setText("000777");
            d.Edt_Vezes->setText("2");
            d.Dt_pag->setText(kHojePagar);
            // One answer for each instalment. The first writes cheque 000777 and the second runs
            // into it, so the refusal has to undo the first instalment as well. The counts after
            // the form show one title and one cheque, those of the first part.
            script.answer(ui::Button::Yes);
            script.answer(ui::Button::Yes);
            d.TFrame21->Btn_Salvar->click();
            EXPECT_EQ(script.lastText(), "Cheque já cadastrado nesta conta corrente.");
            sai(d);
        });
        EXPECT_EQ(cheques(), QStringList{"3|000123|98.50|P"});
        EXPECT_EQ(gravado("select count(*) from CONTASAPAGAR"), QStringList{"1"});

        // Switches the list to the paid titles, where the settled one is now found.
        l.RgSituacao->Item(1)->click();
        script.onForm<TFrm_DetalhesContasAPagar>([&](TFrm_DetalhesContasAPagar& d) {
            EXPECT_EQ(d.LblSituacao->text(), "Pago");
            // A paid title cannot be edited: its fields are disabled, and the save button leads to
            // the question about reopening.
            EXPECT_FALSE(d.GbContasAPagar->isEnabled());
            script.answer(ui::Button::Yes);
            d.TFrame21->Btn_Salvar->click();
            EXPECT_EQ(script.lastText(), "Deseja reabrir este titulo  ?");
        });
        tecla(l, Qt::Key_Return);
        tecla(l, Qt::Key_Escape);
    });
    // Reopened, the title owes its 98,50 again: the shortfall's discount was the settlement's, and
    // nothing was paid.
    EXPECT_EQ(gravado("select SITUACAO, DTPAG, DESCONTO, JUROS, VLRPAGO, CHEQUE from CONTASAPAGAR"),
              QStringList{"A|<null>|5.00|2.00|0.00|<null>"});
    EXPECT_EQ(lancamentos(), QStringList());
    EXPECT_EQ(cheques(), QStringList());
}

// A title paid by boleto whose document is the number of another title's settlement cheque takes
// no cheque away when it is reversed, from the form or from the list: that cheque stays with the
// title it paid. A paid title saved again without reopening stores no amount paid.
TEST_F(ContasPagarTest, AReversalTakesOnlyTheChequeItsOwnSettlementWrote)
{
    // The same reversal is done twice, first from the form and then from the list. The tables are
    // emptied at the start of each turn so that the number 000900 is free again.
    for (const bool daLista : {false, true}) {
        SCOPED_TRACE(daLista);
        tdb.exec("delete from MOVCCORRENTE; delete from CHEQUE; delete from CONTASAPAGAR");
        const qint64 cheque = titulo(5000);
        const qint64 boleto = titulo(10000);
        {
            Transaction& t = tdb.db().defaultTransaction();
            tdb.exec(QStringLiteral("update CONTASAPAGAR set CDMPG = 'CHV' where SEQUENCIA = %1;"
                                    "update CONTASAPAGAR set NDUPLIC = '000900' where SEQUENCIA = %2")
                         .arg(cheque)
                         .arg(boleto));
            // The last field of the settlement says whether a cheque is written. It is true for
            // the first title and false for the second, though both carry the number 000900, so
            // the check after the block finds one cheque of 50,00.
            BaixaPagar b{QDate(2026, 12, 10), 5000, 3, QStringLiteral("COMPRA"), QStringLiteral("000900"), true};
            LiquidaTituloPagar(t, cheque, b, autor);
            // 9000 cents are paid on a title of 10000. The missing 10,00 becomes its discount,
            // which shows in the next reading of the row.
            BaixaPagar p{QDate(2026, 12, 11), 9000, 3, QStringLiteral("COMPRA"), QStringLiteral("000900"), false};
            LiquidaTituloPagar(t, boleto, p, autor);
            t.commit();
        }
        EXPECT_EQ(cheques(), QStringList{"3|000900|50.00|P"});
        naListaPagar([&](TFrm_ConsultaContasAPagar& l) {
            l.RgSituacao->Item(1)->click();
            // Saved again, still paid: the amount paid is not kept.
            ASSERT_TRUE(l.Qr_Lista->locate("SEQUENCIA", boleto));
            script.onForm<TFrm_DetalhesContasAPagar>([&](TFrm_DetalhesContasAPagar& d) {
                // No to the reopening: the title stays paid and is saved as it stands, which sets
                // VLRPAGO to zero before the reversal is tried.
                script.answer(ui::Button::No);
                d.TFrame21->Btn_Salvar->click();
            });
            tecla(l, Qt::Key_Return);
            EXPECT_EQ(gravado("select SITUACAO, VLRPAGO, DESCONTO from CONTASAPAGAR where SEQUENCIA = "
                              + QString::number(boleto)),
                      QStringList{"P|0.00|10.00"});
            ASSERT_TRUE(l.Qr_Lista->locate("SEQUENCIA", boleto));
            if (daLista) {
                // With rows selected, Enter reverses the titles from the list. The branch below
                // clears the selection so that the same key opens the form.
                marca(l, {boleto, cheque});
                script.answer(ui::Button::Yes);
                tecla(l, Qt::Key_Return);
            } else {
                l.Dbg_Grid->selectionModel()->clearSelection();
                script.onForm<TFrm_DetalhesContasAPagar>([&](TFrm_DetalhesContasAPagar& d) {
                    script.answer(ui::Button::Yes);
                    d.TFrame21->Btn_Salvar->click();
                });
                tecla(l, Qt::Key_Return);
            }
            tecla(l, Qt::Key_Escape);
        });
        // The list reverses both: the cheque title's own cheque goes with it; the form only the boleto's.
        EXPECT_EQ(cheques(), daLista ? QStringList() : QStringList{"3|000900|50.00|P"});
        // The discount has to return from 10,00 to zero even though VLRPAGO was already 0.00 when
        // the reversal began.
        EXPECT_EQ(gravado("select SITUACAO, DESCONTO, VLRPAGO from CONTASAPAGAR where SEQUENCIA = " + QString::number(boleto)),
                  QStringList{"A|0.00|0.00"});
        EXPECT_EQ(gravado("select SITUACAO from CONTASAPAGAR where SEQUENCIA = " + QString::number(cheque)),
                  QStringList{daLista ? "A" : "P"});
    }
}

// The difference titles of both entry forms fall due on the settled title's (first) due date.
TEST_F(ContasPagarTest, TheDifferenceTitleFallsDueOnTheFirstDueDate)
{
    naListaPagar([&](TFrm_ConsultaContasAPagar& l) {
        inclui(l, [&](TFrm_DetalhesContasAPagar& d) {
            preenche(d, 100);
            d.Dtp_DataVencimento->setDate(QDate(2027, 1, 31));
            d.Dtp_Titulo->setDate(QDate(2026, 12, 5));
            d.Dt_pag->setText(kHojePagar);
            // Pays 70,00 of 100,00. The first Yes settles the title and the second accepts a new
            // title for the 30,00 left.
            d.Edt_ValPago->setValue(70);
            script.answer(ui::Button::Yes);
            script.answer(ui::Button::Yes);
            d.TFrame21->Btn_Salvar->click();
        });
        tecla(l, Qt::Key_Escape);
    });
    // The settled title keeps discount out of the picture here, since the difference became a
    // title of its own: open, worth 30,00, and with the due date and title date of the first.
    EXPECT_EQ(gravado("select SITUACAO, VLTIT, DTVENC, DTITULO, DUVIDOSO from CONTASAPAGAR order by SEQUENCIA"),
              (QStringList{"P|100.00|2027-01-31|2026-12-05|N", "A|30.00|2027-01-31|2026-12-05|N"}));
}

// The due-date search with the cost centre, and the deletion's audit line with the amount to pay.
TEST_F(ContasPagarTest, TheDueDateAndCostCentreSearchAndTheAuditedDeletion)
{
    const qint64 a = titulo(10000, 500, 200, 150);
    const qint64 b = titulo(4000);
    // Only b is moved, to cost centre 002 and to 22 December, so that a search by date or by
    // centre can tell the two titles apart.
    tdb.exec("insert into CENTROCUSTO (CDCUSTO, DESCRCUSTO) values ('002', 'LOJA');"
             + QStringLiteral("update CONTASAPAGAR set CDCUSTO = '002', DTVENC = '2026-12-22' where SEQUENCIA = %1").arg(b));
    naListaPagar([&](TFrm_ConsultaContasAPagar& l) {
        // A first date alone finds one title where the range from that date finds two, so it is
        // read as a single day and not as an open start. The centre then narrows the range to b,
        // and the last row, from the 21st in centre 001, finds nothing.
        const struct {
            const char* de;
            const char* ate;
            const char* centro;
            int achados;
        } casos[] = {{"20/12/2026", "", "", 1}, {"20/12/2026", "31/12/2026", "", 2}, {"20/12/2026", "31/12/2026", "002", 1},
                     {"21/12/2026", "31/12/2026", "001", 0}};
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(c.de) + "-" + c.ate + " " + c.centro);
            l.Data1->setText(QString::fromLatin1(c.de));
            l.Data2->setText(QString::fromLatin1(c.ate));
            l.Edt_Centro->setText(QString::fromLatin1(c.centro));
            script.clearMessages();
            l.BtnPesquisa2->click();
            EXPECT_EQ(script.texts(), QStringList{});
            EXPECT_EQ(l.Qr_Lista->recordCount(), c.achados);
        }
        // The last search left the list empty. Choosing the open titles again brings back title a
        // so that it can be located and deleted.
        l.RgSituacao->Item(0)->click();
        ASSERT_TRUE(l.Qr_Lista->locate("SEQUENCIA", a));
        script.clearMessages();
        script.answer(ui::Button::Yes);
        tecla(l, Qt::Key_Delete);
        EXPECT_EQ(script.texts(), QStringList{"Deseja excluir o contas a pagar com o código " + QString::number(a) + " ?"});
        tecla(l, Qt::Key_Escape);
    });
    // The audit line gives 98,50, the amount to pay with discount, interest and fees, and not the
    // face value of 100,00.
    EXPECT_EQ(gravado("select TELA, OBS from USUARIOFEZ"),
              QStringList{"Tela Contas a pagar|Excluiu o titulo nº NF77,  do credor ALFA,  no valor de R$ 98,50"});
    EXPECT_EQ(gravado("select SEQUENCIA from CONTASAPAGAR"), QStringList{QString::number(b)});
}

// While "Deseja excluir ...?" waits, a purchase return at another workstation discounts the
// payable: the deletion is refused naming the return, and the payable keeps its discount.
TEST_F(ContasPagarTest, APayableAReturnDiscountsIsNotDeletedFromUnderIt)
{
    const qint64 a = titulo(10000);
    // A second connection with its own transaction plays the other workstation.
    auto outra = tdb.connectAgain();
    Transaction& t2 = outra->defaultTransaction();
    naListaPagar([&](TFrm_ConsultaContasAPagar& l) {
        ASSERT_TRUE(l.Qr_Lista->locate("SEQUENCIA", a));
        script.clearMessages();
        // The function given with the answer runs while the question is on the screen, after the
        // list was read and before the deletion starts. Its commit is needed for the deletion to
        // see the return.
        script.answer(ui::Button::Yes, [&] {
            Query q(*outra, t2);
            q.setSql(QStringLiteral("insert into DEVTITULOS (NBOLETO, SEQCONTASPAGAR, CDLOJA, NPARCELA, VALORADESCONTAR) "
                                    "values (4, :SEQ, '001', 1, 30)"));
            q.setParam(QStringLiteral("SEQ"), a);
            q.execSql();
            q.setSql(QStringLiteral("update CONTASAPAGAR set DESCONTO = 30 where SEQUENCIA = :SEQ"));
            q.setParam(QStringLiteral("SEQ"), a);
            q.execSql();
            t2.commit();
        });
        tecla(l, Qt::Key_Delete);
        EXPECT_EQ(script.texts(),
                  (QStringList{"Deseja excluir o contas a pagar com o código " + QString::number(a) + " ?",
                               "A devolução nº 4 desconta este título. Exclusão não permitida. Para excluir este título, "
                               "tire antes o desconto dessa devolução ou exclua a devolução. "}));
        tecla(l, Qt::Key_Escape);
    });
    EXPECT_EQ(gravado("select SEQUENCIA, DESCONTO from CONTASAPAGAR"), QStringList{QString::number(a) + "|30.00"});
    // The refused deletion must not leave an audit line saying that the title was deleted.
    EXPECT_EQ(gravado("select count(*) from USUARIOFEZ"), QStringList{"0"});
}

// A purchase return took 30,00 off payable 100,00: the entry form may change it, but neither its
// value nor its discount below what the return gave it, or the supplier's credit would vanish.
TEST_F(ContasPagarTest, ATitleKeepsWhatAReturnTookOffIt)
{
    // The field to change is a member pointer, so one loop can type into the discount or the
    // value. Both have the same floor of 30,00, the amount in DEVTITULOS: 10,00 and 20,00 are
    // refused, while a discount of 35,00 lies above it and is saved.
    const struct {
        const char* caso;
        TCurencyEdit* TFrm_DetalhesContasAPagar::*campo;
        const char* digitado;
        QString recusa;        // empty: saved
        const char* depois;    // VLTIT|DESCONTO
    } casos[] = {
        {"desconto menor", &TFrm_DetalhesContasAPagar::Edt_Desconto, "10,00",
         QStringLiteral("O desconto do título não pode ser menor que R$ 30,00: a devolução nº 4 o descontou nesse valor."),
         "100.00|30.00"},
        {"valor menor", &TFrm_DetalhesContasAPagar::Edt_VlrTit, "20,00",
         QStringLiteral("O valor do título não pode ser menor que R$ 30,00: a devolução nº 4 o descontou nesse valor."),
         "100.00|30.00"},
        {"desconto maior", &TFrm_DetalhesContasAPagar::Edt_Desconto, "35,00", QString(), "100.00|35.00"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        tdb.exec("delete from DEVTITULOS; delete from MOVCCORRENTE; delete from CONTASAPAGAR");
        const qint64 seq = titulo(10000);
        // The return is set up as two facts that belong together: its line of 30,00 in DEVTITULOS
        // and the same 30,00 as discount on the title.
        tdb.exec(QStringLiteral("insert into DEVTITULOS (NBOLETO, SEQCONTASPAGAR, CDLOJA, NPARCELA, VALORADESCONTAR) "
                                "values (4, %1, '001', 1, 30); update CONTASAPAGAR set DESCONTO = 30 where SEQUENCIA = %1")
                     .arg(seq));
        script.clearMessages();
        naListaPagar([&](TFrm_ConsultaContasAPagar& l) {
            ASSERT_TRUE(l.Qr_Lista->locate("SEQUENCIA", seq));
            l.Dbg_Grid->selectionModel()->clearSelection();
            script.onForm<TFrm_DetalhesContasAPagar>([&](TFrm_DetalhesContasAPagar& d) {
                TCurencyEdit* campo = d.*(c.campo);
                campo->setFocus();
                // Selecting the whole text makes the typed figure replace the old one instead of
                // being added to it.
                campo->selectAll();
                QTest::keyClicks(campo, QString::fromLatin1(c.digitado));
                script.answer(ui::Button::No);   // not paid
                d.TFrame21->Btn_Salvar->click();
                // The form closes on a good save and stays open on a refusal, so its visibility
                // must match whether a message is expected.
                EXPECT_EQ(d.isVisible(), !c.recusa.isEmpty());
                if (d.isVisible())
                    sai(d);
            });
            tecla(l, Qt::Key_Return);
            EXPECT_EQ(script.pendingForms(), 0);
            tecla(l, Qt::Key_Escape);
        });
        if (!c.recusa.isEmpty())
            EXPECT_TRUE(script.texts().contains(c.recusa)) << script.texts().join(" / ").toStdString();
        EXPECT_EQ(gravado("select VLTIT, DESCONTO from CONTASAPAGAR"), QStringList{QString::fromLatin1(c.depois)});
    }
}

// Settles two marked titles from the list, one of which another workstation has settled in the
// meantime, and then reverses both. The date and the account entry of b must remain those of the
// other workstation.
TEST_F(ContasPagarTest, TheListSettlesOpenTitlesWithoutTheFeesAndReversesThem)
{
    const qint64 a = titulo(10000, 500, 200, 150);
    const qint64 b = titulo(4000);
    naListaPagar([&](TFrm_ConsultaContasAPagar& l) {
        marca(l, {a, b});
        // Settled meanwhile at another workstation: b is left as that settlement made it.
        auto outra = tdb.connectAgain();
        // The empty result means that no title was left out. The commit below makes b paid while
        // the list still shows it as open and marked.
        EXPECT_TRUE(LiquidaTitulosPagar(outra->defaultTransaction(), {b}, QDate(2026, 12, 21), QString(), QString(), autor).isEmpty());
        outra->defaultTransaction().commit();
        script.answer(ui::Button::Yes);
        script.onForm<TFrm_Data>([&](TFrm_Data& d) {
            d.Edt_Data->setText("22/12/2026");
            d.TFrame21->Btn_Salvar->click();
        });
        tecla(l, Qt::Key_Return);
        // The message ends with the number of the title that was left out.
        EXPECT_TRUE(script.lastText().endsWith(QString::number(b))) << script.lastText().toStdString();
        // b has a single entry of 40,00 from the other workstation. The entry of a is 97,00, that
        // is 100 - 5 + 2 with the 1,50 of fees left out.
        EXPECT_EQ(lancamentos(), (QStringList{"3|40.00|D|P|NF77", "3|97.00|D|P|NF77"}));
        EXPECT_EQ(gravado("select SITUACAO, DTPAG, CDMPG, NDUPLIC from CONTASAPAGAR order by SEQUENCIA"),
                  (QStringList{"P|2026-12-22|BOL|<null>", "P|2026-12-21|BOL|<null>"}));
        l.RgSituacao->Item(1)->click();
        // The settled titles are now in the list of paid ones, so they have to be marked again
        // there before Enter can reverse them.
        marca(l, {a, b});
        script.answer(ui::Button::Yes);
        tecla(l, Qt::Key_Return);
        script.clearMessages();
        l.Dbg_GridTitleClick(10);
        EXPECT_EQ(script.texts(), QStringList{"Esta coluna não pode ser ordenada."});
        tecla(l, Qt::Key_Escape);
    });
    EXPECT_EQ(lancamentos(), QStringList());
    EXPECT_EQ(gravado("select distinct SITUACAO from CONTASAPAGAR"), QStringList{"A"});
}

TEST_F(ContasPagarTest, TheValueSearchComparesTheFirstValueWithoutTheFees)
{
    titulo(10000, 500, 200, 150);   // 97,00 without the fees, 98,50 with them
    // A first value alone is compared with the 97,00 without the fees. With a final value the
    // 98,50 counts: the range 98.50 to 98.50 finds the title, up to 97.00 misses it, and up to
    // 98.50 finds it.
    const struct {
        const char* inicial;
        const char* final;
        int achados;
    } casos[] = {{"97.00", "", 1}, {"98.50", "98.50", 1}, {"", "97.00", 0}, {"", "98.50", 1}};
    naListaPagar([&](TFrm_ConsultaContasAPagar& l) {
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(c.inicial) + "/" + c.final);
            l.Edt_inicial->setText(QString::fromLatin1(c.inicial));
            l.Edt_final->setText(QString::fromLatin1(c.final));
            l.BtnPesquisa->click();
            EXPECT_EQ(l.Qr_Lista->recordCount(), c.achados);
        }
        tecla(l, Qt::Key_Escape);
    });
}

TEST_F(ContasPagarTest, AnOpenTitleSavedOpenDeletesNoChequeOfTheRegister)
{
    // Its document is the number of a cheque issued, or of one that paid another title.
    for (const char* status : {"E", "P"}) {
        SCOPED_TRACE(status);
        tdb.exec("delete from CHEQUE; delete from CONTASAPAGAR");
        const qint64 a = titulo(10000);
        // The cheque is on account 3 with the same number as the title's document, which could
        // make it look like the title's own. The title was not settled, so saving it open must
        // leave the cheque alone, whether its status is E or P.
        tdb.exec(QStringLiteral("update CONTASAPAGAR set NDUPLIC = '000555' where SEQUENCIA = %1;"
                                "insert into CHEQUE (CDCC, CHEQUE, DATA, VALOR, STATUS) values (3, '000555', '2026-12-01', 10, '%2')")
                     .arg(a)
                     .arg(QString::fromLatin1(status)));
        naListaPagar([&](TFrm_ConsultaContasAPagar& l) {
            script.onForm<TFrm_DetalhesContasAPagar>([&](TFrm_DetalhesContasAPagar& d) {
                // The number of instalments is asked only on insertion, so the field is hidden
                // when an existing title is altered.
                EXPECT_FALSE(d.Edt_Vezes->isVisible());
                d.Edt_Historico->setText("compra revista");
                script.answer(ui::Button::No);
                d.TFrame21->Btn_Salvar->click();
            });
            tecla(l, Qt::Key_Return);
            tecla(l, Qt::Key_Escape);
        });
        EXPECT_EQ(gravado("select HISTORICO, SITUACAO from CONTASAPAGAR"), QStringList{"COMPRA REVISTA|A"});
        EXPECT_EQ(cheques(), QStringList{QStringLiteral("3|000555|10.00|") + QString::fromLatin1(status)});
    }
}

TEST_F(ContasPagarTest, EveryColumnTitleButTheTotalSearchesWithoutAnError)
{
    titulo(10000);
    naListaPagar([&](TFrm_ConsultaContasAPagar& l) {
        // Goes through the columns the grid really has, so a column added later is tested too
        // without a change here.
        for (int c = 0; c < l.Modelo->columnCount(); ++c) {
            const QString titulo = l.Modelo->headerData(c, Qt::Horizontal).toString();
            SCOPED_TRACE(titulo.toStdString());
            script.clearMessages();
            // The total column is the one title that refuses to order. It gets a message and no
            // search window, so no handler is queued before its click; a queued one would still be
            // waiting at the next column.
            if (titulo == "Vlr Total (R$)") {
                l.Dbg_GridTitleClick(c);
                EXPECT_EQ(script.texts(), QStringList{"Esta coluna não pode ser ordenada."});
                continue;
            }
            script.onForm<TFrm_PesqGeral>([](TFrm_PesqGeral& p) {
                p.BtnProcura->click();
                p.BtnSair->click();
            });
            l.Dbg_GridTitleClick(c);
            // Shows that the click opened the search window and that the handler went through it.
            // The checks that follow expect no message and the one title still in the list.
            EXPECT_EQ(script.pendingForms(), 0);
            EXPECT_EQ(script.texts(), QStringList{});
            EXPECT_EQ(l.Qr_Lista->recordCount(), 1);
        }
        tecla(l, Qt::Key_Escape);
    });
}

} // namespace
