// Receivables on a real database: titles entered, settled in part and in full and reopened from
// the entry form; several settled and reversed from the list, also when another workstation
// settled one of them first; the list's searches and deletion; the settlement dialog; the bank
// collection form laid out.
#include "tests/finance/AmbienteFinancas.h"

#include "core/CurencyEdit.h"
#include "core/DTMQUIROVAL.h"
#include "core/PesqGeral.h"
#include "db/Query.h"
#include "finance/RegrasFinanceiras.h"
#include "finance/Unt_DetalhesContasAReceber.h"
#include "finance/Unt_consultaContasAReceber.h"
#include "finance/Unt_data.h"

#include <QDateEdit>
#include <QItemSelectionModel>
#include <QTabWidget>

namespace {

// Today as the forms show it, taken once during static initialisation. The forms propose their own
// date when they open, and the tests compare it with this text.
const QString kHoje = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
// The same day in the form in which `gravado` returns a date column, such as 2026-12-21.
const QString kHojeIso = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));

// The fixture seeds one store and gives the tests helpers that commit titles, open the list and
// the entry form, and read rows back. Dialogs run inside the key press or click that raises them,
// so a test queues its answers and form drivers on `script` first and triggers the action
// afterwards.
class ContasReceberTest : public AmbienteFinancas {
protected:
    ContasReceberTest()
    {
        // The expectations depend on these rows. Client 7 is a person with a full address and
        // client 8 a company with only its tax number. Plan 01 has SOMATORIO 'S' and is refused on
        // a title. BOL is a credit means, whose fee adds to the amount due, and CRT a debit means,
        // whose fee is taken off it. PARAMETROS names CHV and CHP as the cheque means. The blanks
        // around CORPO3 show that the collection form trims it.
        tdb.exec("insert into LOJA (CDLOJA, FANTASIA) values ('001', 'LOJA EXEMPLO');"
                 "insert into BAIRRO (CODBAI, BAIRRO) values (1, 'CENTRO');"
                 "insert into CIDADE (CODCID, CIDADE) values (1, 'CURITIBA');"
                 "insert into CLIENTES (CDCLIE, NOME, FANTASIA, STATUS, TIPO, CPF, LOGRADOURO, ENDRES, NUMERO, COMPLEMENTO, "
                 "BAIRES, CIDRES, ESTRES, CEPRES) values (7, 'JOSE DA SILVA', 'ZE', 'A', 'F', '12345678909', 'RUA', "
                 "'DAS FLORES', '10', 'AP 2', 1, 1, 'PR', '80010000');"
                 "insert into CLIENTES (CDCLIE, NOME, FANTASIA, STATUS, TIPO, CGC) values (8, 'ACME LTDA', 'ACME', 'A', 'J', "
                 "'11222333000181');"
                 "insert into CONTA (CODCONTA, DESCRCONTA, TIPO, CDLOJA) values (3, 'BANCO X', 'Banco', '001');"
                 "insert into CONTA (CODCONTA, DESCRCONTA, TIPO, CDLOJA) values (4, 'CAIXA', 'Caixa', '001');"
                 "insert into PLANODECONTAS (CDPLAN, DESCRPLAN, SOMATORIO) values ('0101030001', 'VENDAS A PRAZO', 'N');"
                 "insert into PLANODECONTAS (CDPLAN, DESCRPLAN, SOMATORIO) values ('01', 'RECEITAS', 'S');"
                 "insert into CENTROCUSTO (CDCUSTO, DESCRCUSTO) values ('001', 'GERAL');"
                 "insert into MEIOPGTO (CDMPG, DESCRMEIO, FINMEIO, CDPLAN, DEBCREDITO) values ('BOL', 'BOLETO', 'R', '0101030001', 'C');"
                 "insert into MEIOPGTO (CDMPG, DESCRMEIO, FINMEIO, CDPLAN, DEBCREDITO) values ('CRT', 'CARTAO', 'R', '0101030001', 'D');"
                 "insert into MEIOPGTO (CDMPG, DESCRMEIO, FINMEIO) values ('CHV', 'CHEQUE A VISTA', 'R');"
                 "insert into MEIOPGTO (CDMPG, DESCRMEIO, FINMEIO) values ('CHP', 'CHEQUE PRE', 'R');"
                 "insert into PARAMETROS (CDLOJA, CHEQUEVISTA, CHEQUEPRE, DIASCHEQUESUPERIOR) values ('001', 'CHV', 'CHP', 2);"
                 "insert into CONFIG (SEQPROD, CORPO3, CORPO4) values (1, '  PROTESTAR APOS 5 DIAS  ', 'NAO RECEBER APOS 30 DIAS')");
        principal->AbreParametros();
        // Passed to the titles and settlements the tests write directly, without a form. Store 001
        // is also the one in the list's window title.
        autor = {QStringLiteral("001"), QStringLiteral("ANA"), QDateTime::currentDateTime()};
    }

    // An open title of the current store, committed.
    qint64 titulo(Centavos valor, const QString& ntitulo = QString(), int cliente = 7, Centavos taxas = 0,
                  const QString& meio = QStringLiteral("BOL"), const QDate& vencimento = QDate(2026, 12, 20))
    {
        // Amounts are in hundredths: a `valor` of 10000 is stored as 100.00. The defaults give
        // client 7 a BOL title in account 3, without fees or a title number.
        TituloReceber r;
        r.cliente = cliente;
        r.valor = valor;
        r.taxas = taxas;
        r.meio = meio;
        r.conta = 3;
        r.plano = QStringLiteral("0101030001");
        r.historico = QStringLiteral("VENDA A PRAZO");
        r.ntitulo = ntitulo;
        r.dtitulo = QDate(2026, 12, 1);
        r.vencimento = vencimento;
        Transaction& t = tdb.db().defaultTransaction();
        const qint64 s = InsereTituloReceber(t, r, autor);
        // The second connections that some tests open can see the row only once it is committed.
        // The returned number is the row's SEQUENCIA, which the tests use as its key.
        t.commit();
        return s;
    }

    // Each driver passed in here finishes with Escape to leave the list. What a test checks in the
    // database after this call is therefore what remains once the screen is done.
    void naListaReceber(std::function<void(TFrm_ConsultaContasAReceber&)> drive)
    {
        naLista<TFrm_ConsultaContasAReceber>("ContasReceber", std::move(drive));
    }
    // Marks the rows of those titles, in that order.
    static void marca(TFrm_ConsultaContasAReceber& l, const QList<qint64>& titulos)
    {
        // Rows are added one by one below, so a mark left from an earlier call would join the new
        // ones if it were not cleared.
        l.Dbg_Grid->selectionModel()->clearSelection();
        l.Qr_Lista->recordCount();
        for (const qint64 t : titulos) {
            int linha = -1;
            for (int r = 0; r < l.Modelo->rowCount(); ++r)
                if (l.Qr_Lista->valueAt(r, l.Qr_Lista->fieldByName("SEQUENCIA").index()).toLongLong() == t)
                    linha = r;
            // A fatal assertion leaves only this helper, not the calling test, which goes on with
            // the rows marked so far.
            ASSERT_GE(linha, 0) << t;
            // `Select` adds the row to those already marked instead of replacing them. The order
            // of these calls matters, because `Marcados()` returns the titles in the order they
            // were marked.
            l.Dbg_Grid->selectionModel()->select(l.Modelo->index(linha, 0),
                                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
    // The entry form of the current row (Enter in the grid), driven by `drive`.
    void altera(TFrm_ConsultaContasAReceber& l, qint64 seq, std::function<void(TFrm_DetalhesContasAReceber&)> drive)
    {
        // The title must be among the rows shown: a settled one is found only after the list has
        // been switched to the settled situation.
        ASSERT_TRUE(l.Qr_Lista->locate("SEQUENCIA", seq));
        // With several rows marked, Enter asks about a multiple settlement or reversal instead of
        // opening the entry form.
        l.Dbg_Grid->selectionModel()->clearSelection();
        script.onForm<TFrm_DetalhesContasAReceber>(std::move(drive));
        tecla(l, Qt::Key_Return);
        // A driver still queued means the key did not open the form, so the checks inside the
        // driver did not run.
        EXPECT_EQ(script.pendingForms(), 0);
    }
    // Fills a new title with the fields a save requires and leaves the receipt fields, cost centre
    // and cheque kind alone. A test can then spoil or add a single field.
    static void preencheNovo(TFrm_DetalhesContasAReceber& d, double valor)
    {
        d.Edt_cliente->setText("7");
        d.Edt_MeioPgto->setText("BOL");
        d.Edt_VlrTit->setValue(valor);
        d.Edt_Conta->setText("3");
        // Typed with its dots; the column holds the bare digits, 0101030001.
        d.Edt_PlanoDeContas->setText("01.01.03.0001");
        // Typed in lower case and stored as VENDA BALCAO.
        d.Edt_Historico->setText("venda balcao");
        d.Totaliza();
    }
    // The save's questions come up during this click, so their answers have to be queued before
    // the call.
    void salva(TDetalheCadastro& d) { d.TFrame21->Btn_Salvar->click(); }
    // Each row becomes one string with its columns joined by "|" and a null written as <null>. The
    // order by SEQUENCIA puts a difference title after the title it came from.
    QStringList titulos() { return gravado("select SITUACAO, VLTIT, DESCONTO, JUROS, VLRECEBIDO, DTREC from CONTASARECEBER order by SEQUENCIA"); }
    // CCDELETA holds the SEQUENCIA of the title an entry belongs to. Ordering by CODMOV lists the
    // entries in the order they were posted.
    QStringList lancamentos() { return gravado("select CCDELETA, CDCC, VALOR, DC, VEIO, NDOCUM, HISTORICO from MOVCCORRENTE order by CODMOV"); }

    AutorFinanceiro autor;
};

// Follows one title of 100,00 through its life: entered, refused a settlement for lack of a date,
// settled for 80,00 with a second title for the missing 20,00, then reopened.
TEST_F(ContasReceberTest, ATitleEnteredIsSettledInPartWithADifferenceTitleAndReopened)
{
    naListaReceber([&](TFrm_ConsultaContasAReceber& l) {
        EXPECT_EQ(l.windowTitle(), "Cadastro de contas a receber da empresa: 001   -  LOJA EXEMPLO");
        EXPECT_EQ(principal->ContextoMenu, "CRManutencao");
        EXPECT_EQ(l.TFrameBase1->Label1->text(), "Contas a receber ");
        // A receipt date and value typed, then No to the settlement: the title stays open and whole.
        script.onForm<TFrm_DetalhesContasAReceber>([&](TFrm_DetalhesContasAReceber& d) {
            EXPECT_EQ(d.windowTitle(), "Inclusão no contas a receber da empresa: 001   -  LOJA EXEMPLO");
            EXPECT_EQ(d.LblSituacao->text(), "Aberto");
            preencheNovo(d, 100);
            EXPECT_EQ(d.LblReceber->text(), "100,00");
            d.Dt_Rec->setText(kHoje);
            d.Edt_ValRecebido->setValue(80);
            script.answer(ui::Button::No);
            salva(d);
        });
        tecla(l, Qt::Key_Insert);
        EXPECT_EQ(script.pendingForms(), 0);
        EXPECT_EQ(titulos(), QStringList{"A|100.00|0.00|0.00|<null>|<null>"});
        // The instalment number 1, the doubtful flag N, the store and the user were not typed by
        // the driver: the save supplies them.
        EXPECT_EQ(gravado("select CDCLIE, CDMPG, CODCONTA, CDPLAN, HISTCR, PARCELA, DUVIDOSO, CDLOJA, USUARIOCAD, NBOLETO "
                          "from CONTASARECEBER"),
                  QStringList{"7|BOL|3|0101030001|VENDA BALCAO|1|N|001|ANA|<null>"});
        EXPECT_EQ(lancamentos(), QStringList());
        // The form numbered the title itself, so the test reads the key back. It is the only row
        // at this point.
        const qint64 seq = gravado("select SEQUENCIA from CONTASARECEBER").value(0).toLongLong();

        // Yes without a receipt date: told, the date and the amount due proposed, nothing written.
        altera(l, seq, [&](TFrm_DetalhesContasAReceber& d) {
            EXPECT_EQ(d.windowTitle(), "Alteração no contas a receber da empresa: 001   -  LOJA EXEMPLO");
            // The client of an existing title cannot be changed. The label beside it shows the
            // trade name ZE, not the full name.
            EXPECT_FALSE(d.Edt_cliente->isEnabled());
            EXPECT_EQ(d.LblCliente->text(), "ZE");
            EXPECT_EQ(d.LblPlano->text(), "VENDAS A PRAZO");
            // One answer is enough, because the save stops at the missing date before it gets to
            // the question about a difference.
            script.answer(ui::Button::Yes);
            salva(d);
            EXPECT_EQ(script.lastText(), "A data do recebimento não foi informada. ");
            EXPECT_EQ(d.Dt_Rec->text(), kHoje);
            EXPECT_EQ(d.Edt_ValRecebido->Value(), 100.0);
            EXPECT_EQ(titulos(), QStringList{"A|100.00|0.00|0.00|<null>|<null>"});
            // Received 80,00: the shortfall is discount, and the difference becomes a new open title
            // due when the settled one was.
            d.Dtp_DataVencimento->setDate(QDate(2027, 2, 15));
            d.Edt_ValRecebido->setValue(80);
            // The first Yes confirms the settlement and the second accepts the new title for the
            // difference.
            script.answer(ui::Button::Yes);
            script.answer(ui::Button::Yes);
            salva(d);
            EXPECT_EQ(script.lastText(),
                      "O valor recebido é diferente do valor do titulo, deseja inserir um novo titulo com a diferença ?");
        });
        // 100,00 less the 80,00 received leaves 20,00, which is both the discount of the settled
        // title and the value of the new one. The new title starts with VLRECEBIDO 0.00, while a
        // title typed in the form and left open has null there.
        EXPECT_EQ(titulos(), (QStringList{"R|100.00|20.00|0.00|80.00|" + kHojeIso, "A|20.00|0.00|0.00|0.00|<null>"}));
        // The driver typed no cost centre, yet the settled title carries 001.
        EXPECT_EQ(gravado("select CDCUSTO from CONTASARECEBER where SEQUENCIA = " + QString::number(seq)), QStringList{"001"});
        // The difference title takes over the due date just changed in the form, not the one the
        // form had opened with, and is itself dated today.
        EXPECT_EQ(gravado("select DTVNC, DTITULO from CONTASARECEBER order by SEQUENCIA"),
                  (QStringList{"2027-02-15|" + kHojeIso, "2027-02-15|" + kHojeIso}));
        // The entry carries the 80,00 that came in, not the face value. Its document is null
        // because the title has no number.
        EXPECT_EQ(lancamentos(), QStringList{QString::number(seq) + "|3|80.00|C|R|<null>|VENDA BALCAO"});

        // Under "Quitados" the settled title opens disabled and only offers its reopening.
        l.RgSituacao->Item(1)->click();
        // The difference title is still open, so only one of the two rows counts as settled.
        EXPECT_EQ(l.Qr_Lista->recordCount(), 1);
        altera(l, seq, [&](TFrm_DetalhesContasAReceber& d) {
            EXPECT_EQ(d.LblSituacao->text(), "Recebido");
            EXPECT_FALSE(d.PageControl1->isEnabled());
            script.answer(ui::Button::Yes);
            salva(d);
            EXPECT_EQ(script.messages().back().message.text, "Deseja reabrir este título  ?");
        });
        // Reopened, the title owes its 100,00 again: the discount was the settlement's own.
        EXPECT_EQ(titulos(), (QStringList{"A|100.00|0.00|0.00|<null>|<null>", "A|20.00|0.00|0.00|0.00|<null>"}));
        // Reopening removes the account entry altogether; no opposite entry is posted. The 20,00
        // difference title is left as it was.
        EXPECT_EQ(lancamentos(), QStringList());
        tecla(l, Qt::Key_Escape);
    });
}

// The entry form compares the row with what it read when it opened. A save over a row that has
// since gone or changed writes nothing, shows the message for that case and leaves the form open.
TEST_F(ContasReceberTest, ATitleDeletedOrChangedAtAnotherWorkstationIsNotSavedOver)
{
    // `outraEstacao` is run while the form is open, and `depois` is the face value expected in the
    // table at the end. An empty text means that no row is left.
    const struct {
        const char* outraEstacao;
        const char* mensagem;
        const char* depois;
    } casos[] = {
        {"delete from CONTASARECEBER where SEQUENCIA = :S", "Este registro foi excluído em outra estação e não pôde ser gravado.", ""},
        {"update CONTASARECEBER set VLTIT = 150 where SEQUENCIA = :S",
         "Este registro foi alterado em outra estação depois que esta tela foi aberta.\r"
         "Nada foi gravado: feche a tela e altere-o de novo.", "150.00"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.outraEstacao);
        // The last check reads the whole table, so titles from the previous case must be gone.
        tdb.exec("delete from MOVCCORRENTE; delete from CONTASARECEBER");
        const qint64 seq = titulo(10000, "NF1");
        script.clearMessages();
        naListaReceber([&](TFrm_ConsultaContasAReceber& l) {
            altera(l, seq, [&](TFrm_DetalhesContasAReceber& d) {
                tdb.exec(QString::fromUtf8(c.outraEstacao).replace(":S", QString::number(seq)));
                script.answer(ui::Button::No);   // not settled: an untouched save
                salva(d);
                // A refused save does not close the form, so the driver has to leave it by `sai`.
                EXPECT_TRUE(d.isVisible());
                sai(d);
            });
            tecla(l, Qt::Key_Escape);
        });
        EXPECT_TRUE(script.texts().contains(QString::fromUtf8(c.mensagem))) << script.texts().join(" / ").toStdString();
        const QString depois = QString::fromUtf8(c.depois);
        // What the other workstation did must stand: no row after its deletion, and 150.00 after
        // its update, not the 100.00 the form still held.
        EXPECT_EQ(gravado("select VLTIT from CONTASARECEBER"), depois.isEmpty() ? QStringList{} : QStringList{depois});
    }
}

TEST_F(ContasReceberTest, ASettlementInFullAsksNothingMoreAndAnExcessIsInterest)
{
    // `titulo` is the expected row, `lancamento` the value of the account entry and `perguntas`
    // the number of messages the save may show. Receiving 100 for a title of 100 asks only whether
    // to settle and leaves VLRECEBIDO null. Receiving 120 books 120 - 100 = 20 as interest, stores
    // 120.00 and asks a second time, about the difference.
    const struct {
        double recebido;
        const char* titulo;
        const char* lancamento;
        int perguntas;
    } casos[] = {
        {100, "R|100.00|0.00|0.00|<null>", "100.00", 1},
        {120, "R|100.00|0.00|20.00|120.00", "120.00", 2},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.recebido);
        // Titles of earlier cases stay in the table, so the checks below select by this number.
        const qint64 seq = titulo(10000, "NF1");
        naListaReceber([&](TFrm_ConsultaContasAReceber& l) {
            altera(l, seq, [&](TFrm_DetalhesContasAReceber& d) {
                d.Dt_Rec->setText(kHoje);
                d.Edt_ValRecebido->setValue(c.recebido);
                script.clearMessages();
                script.answer(ui::Button::Yes);
                if (c.perguntas == 2)
                    script.answer(ui::Button::No);   // no difference title
                salva(d);
                // An exact count, so an extra question about a difference fails the case where the
                // full amount is received.
                EXPECT_EQ(int(script.messages().size()), c.perguntas);
            });
            tecla(l, Qt::Key_Escape);
        });
        // An answer left in the queue would mean that an expected question was not asked.
        EXPECT_EQ(script.pendingAnswers(), 0);
        EXPECT_EQ(gravado("select SITUACAO, VLTIT, DESCONTO, JUROS, VLRECEBIDO from CONTASARECEBER where SEQUENCIA = "
                          + QString::number(seq)),
                  QStringList{c.titulo});
        // Settled from the entry form, the entry's document is the bare title number, NF1. The
        // multiple settlement from the list puts a prefix before it.
        EXPECT_EQ(gravado("select VALOR, NDOCUM from MOVCCORRENTE where CCDELETA = " + QString::number(seq)),
                  QStringList{QString::fromLatin1(c.lancamento) + "|NF1"});
        // Reopened, the interest of the excess goes with the settlement's entry.
        naListaReceber([&](TFrm_ConsultaContasAReceber& l) {
            // The title is settled by now, so `altera` can find it only in this situation.
            l.RgSituacao->Item(1)->click();
            altera(l, seq, [&](TFrm_DetalhesContasAReceber& d) {
                script.answer(ui::Button::Yes);
                salva(d);
            });
            tecla(l, Qt::Key_Escape);
        });
        // DIFBAIXA is cleared along with the interest and the received value, so nothing of the
        // settlement stays on the reopened title.
        EXPECT_EQ(gravado("select SITUACAO, VLTIT, DESCONTO, JUROS, VLRECEBIDO, DIFBAIXA from CONTASARECEBER where SEQUENCIA = "
                          + QString::number(seq)),
                  QStringList{"A|100.00|0.00|0.00|<null>|<null>"});
        EXPECT_TRUE(gravado("select VALOR from MOVCCORRENTE where CCDELETA = " + QString::number(seq)).isEmpty());
    }
}


// Each case takes a form that would save and spoils one field of it, so exactly one message must
// come and the form must stay unsaved. A last title with a proper cheque kind shows that the list
// and form still work afterwards.
TEST_F(ContasReceberTest, TheSaveChecksItsFieldsInOrderAndWritesNothingOnAFault)
{
    // Plan 01 exists but is a summing plan, and it gets the same "not found" answer as a code that
    // is missing. CHV is a valid means, but PARAMETROS names it as the cheque means, so the save
    // also asks for the cheque's kind.
    const struct {
        std::function<void(TFrm_DetalhesContasAReceber&)> estraga;
        const char* mensagem;
    } casos[] = {
        {[](auto& d) { d.Dt_Rec->setText("31/02/2026"); }, "Data de recebimento incorreta."},
        {[](auto& d) { d.Edt_cliente->setText("99"); }, "O código do cliente não foi encontrado."},
        {[](auto& d) { d.Edt_MeioPgto->setText("XXX"); }, "O código do meio de pagamento não foi encontrado."},
        {[](auto& d) { d.Edt_Conta->setText("77"); }, "O código da conta corrente não foi encontrado."},
        {[](auto& d) { d.Edt_PlanoDeContas->setText("01"); }, "O código do plano de contas não foi encontrado."},
        {[](auto& d) { d.Edt_Centro->setText("9"); }, "O código do centro de custo não foi encontrado."},
        {[](auto& d) { d.Edt_cliente->clear(); }, "Informe o código do cliente. "},
        {[](auto& d) { d.Edt_PlanoDeContas->setText(""); }, "Informe o código do plano de contas. "},
        {[](auto& d) { d.Edt_VlrTit->setValue(0); }, "O valor do titulo não foi informado.,"},
        {[](auto& d) { d.Edt_MeioPgto->clear(); }, "O campo meio de pagamento não pode ficar vazio."},
        {[](auto& d) { d.Edt_Conta->clear(); }, "O campo conta corrente não pode ficar vazio."},
        {[](auto& d) { d.Edt_MeioPgto->setText("CHV"); }, "O tipo do cheque não foi informado."},
    };
    naListaReceber([&](TFrm_ConsultaContasAReceber& l) {
        for (const auto& c : casos) {
            SCOPED_TRACE(c.mensagem);
            script.onForm<TFrm_DetalhesContasAReceber>([&](TFrm_DetalhesContasAReceber& d) {
                preencheNovo(d, 50);
                c.estraga(d);
                // Cleared after the form is filled, so that only what the save says is compared.
                script.clearMessages();
                salva(d);
                ASSERT_EQ(script.texts(), QStringList{QString::fromUtf8(c.mensagem)});
                sai(d);
            });
            tecla(l, Qt::Key_Insert);
        }
        // The cheque kind given, the cheque title is saved with it.
        script.onForm<TFrm_DetalhesContasAReceber>([&](TFrm_DetalhesContasAReceber& d) {
            preencheNovo(d, 50);
            d.Edt_MeioPgto->setText("CHV");
            // The index of the chosen option is what the title stores: 1 here gives TIPOCHEQUE 1.
            d.RgCheque->setItemIndex(1);
            script.answer(ui::Button::No);
            salva(d);
        });
        tecla(l, Qt::Key_Insert);
        tecla(l, Qt::Key_Escape);
    });
    // The table is read whole: a single row also proves that none of the twelve faulty saves above
    // wrote a title.
    EXPECT_EQ(gravado("select CDMPG, TIPOCHEQUE, VLTIT from CONTASARECEBER"), QStringList{"CHV|1|50.00"});
}

// Two of three open titles are settled in one run with a means and a document given in the dialog,
// then reversed in one run. The third shows that unmarked titles are left alone.
TEST_F(ContasReceberTest, SeveralMarkedTitlesAreSettledForTheirFaceValueAndReversedFromTheList)
{
    // A ten-character note number makes the longest settlement document.
    const qint64 a = titulo(10000, "1234567890", 7, 1000);
    const qint64 b = titulo(5000);
    const qint64 c = titulo(3000);
    naListaReceber([&](TFrm_ConsultaContasAReceber& l) {
        EXPECT_EQ(l.Qr_Lista->recordCount(), 3);
        // Marked against the order of their numbers, which tells the order of marking apart from
        // the order of the rows.
        marca(l, {b, a});
        EXPECT_EQ(l.Marcados(), (QList<qint64>{b, a}));
        script.answer(ui::Button::Yes);
        // The dialog opens only after the Yes to the multiple settlement. It proposes today, which
        // the driver replaces with another date.
        script.onForm<TFrm_Data>([&](TFrm_Data& d) {
            EXPECT_EQ(d.windowTitle(), "Data para dar baixa ");
            EXPECT_EQ(d.Edt_Data->text(), kHoje);
            d.Edt_Data->setText("22/12/2026");
            // Typed in lower case; the titles end up with CRT and D-1.
            digita(d.Edt_MeioPgto, "crt");
            digita(d.Edt_Documento, "d-1");
            d.TFrame21->Btn_Salvar->click();
        });
        tecla(l, Qt::Key_Return);
        EXPECT_EQ(script.pendingForms(), 0);
        // The first message is compared, as the run may have shown others after it.
        EXPECT_EQ(script.messages().front().message.text,
                  "Você marcou vários registros. Deseja dar baixa múltipla nos registros marcados ?");
        // The list is refreshed after the run: of the three open titles only the unmarked one is
        // left.
        EXPECT_EQ(l.Qr_Lista->recordCount(), 1);

        // Two received titles marked under "Quitados" are reversed together.
        l.RgSituacao->Item(1)->click();
        marca(l, {a, b});
        script.answer(ui::Button::Yes);
        tecla(l, Qt::Key_Return);
        EXPECT_EQ(script.lastText(), "Você marcou vários registros. Deseja dar estorno múltiplo nos registros marcados ?");
        EXPECT_EQ(l.Qr_Lista->recordCount(), 0);
        tecla(l, Qt::Key_Escape);
    });
    Q_UNUSED(c);
    // The reversal deletes the entries of both settlements instead of posting opposite ones.
    EXPECT_EQ(gravado("select count(*) from MOVCCORRENTE"), QStringList{"0"});
    // A reversal gives back the situation and clears the receipt date, but it keeps the means and
    // document that the settlement wrote, CRT and D-1. The unmarked title still has its own BOL
    // and no document.
    EXPECT_EQ(gravado("select SITUACAO, DTREC, CDMPG, NDUPLIC from CONTASARECEBER order by SEQUENCIA"),
              (QStringList{"A|<null>|CRT|D-1", "A|<null>|CRT|D-1", "A|<null>|BOL|<null>"}));
}

// Here the settlement is not reversed, so its entries can be read. The dialog gets only a date,
// and each title keeps its own means.
TEST_F(ContasReceberTest, TheSettlementEntriesCarryWhatTheTitlesOweAndTheWholeDocument)
{
    // Face value 100,00 and a fee of 10,00 under the credit means BOL, which makes 110,00 owed.
    const qint64 a = titulo(10000, "1234567890", 7, 1000);
    const qint64 b = titulo(5000);
    naListaReceber([&](TFrm_ConsultaContasAReceber& l) {
        // With b marked first, its entry must also be the first by CODMOV: the run settles in the
        // order of marking.
        marca(l, {b, a});
        script.answer(ui::Button::Yes);
        script.onForm<TFrm_Data>([&](TFrm_Data& d) {
            d.Edt_Data->setText("22/12/2026");
            d.TFrame21->Btn_Salvar->click();
        });
        tecla(l, Qt::Key_Return);
        tecla(l, Qt::Key_Escape);
    });
    // The means' fee of a (a credit) is part of what it owes, as the single settlement takes it.
    EXPECT_EQ(lancamentos(), (QStringList{QString::number(b) + "|3|50.00|C|R|Venda Nº |VENDA A PRAZO",
                                          QString::number(a) + "|3|110.00|C|R|NF Nº 1234567890|VENDA A PRAZO"}));
    // A blank means and document in the dialog leave the titles' own values, BOL and null, in
    // place. The receipt date is the one typed, and the user who settled is recorded.
    EXPECT_EQ(gravado("select SITUACAO, DTREC, CDMPG, NDUPLIC, USUARIOALT from CONTASARECEBER order by SEQUENCIA"),
              (QStringList{"R|2026-12-22|BOL|<null>|ANA", "R|2026-12-22|BOL|<null>|ANA"}));
}

// A title a sales return cut to what the client owes is settled with the others for that: the
// account gets what came in, not the face value.
TEST_F(ContasReceberTest, TheMultipleSettlementOfADiscountedTitlePostsWhatItOwes)
{
    // 23,50 less the discount of 11,75 set below leaves 11,75 owed. The other title owes 40,00
    // plus 1,20 of interest, which is 41,20.
    const qint64 a = titulo(2350);
    const qint64 b = titulo(4000, "NF9", 7, 0, QStringLiteral("CRT"));
    // The discount and interest are written by SQL because the `titulo` helper has no parameter
    // for them. The DEVTITULOSVENDAS row ties the discount to sales return 7.
    tdb.exec(QStringLiteral("update CONTASARECEBER set DESCONTO = 11.75 where SEQUENCIA = %1;"
                            "update CONTASARECEBER set JUROS = 1.20 where SEQUENCIA = %2;"
                            "insert into DEVTITULOSVENDAS (NBOLETO, SEQCONTASRECEBER, CDLOJA, NPARCELA, VALORADESCONTAR)"
                            " values (7, %1, '001', 1, 11.75)")
                 .arg(a)
                 .arg(b));
    naListaReceber([&](TFrm_ConsultaContasAReceber& l) {
        marca(l, {a, b});
        script.answer(ui::Button::Yes);
        script.onForm<TFrm_Data>([&](TFrm_Data& d) {
            d.Edt_Data->setText("22/12/2026");
            d.TFrame21->Btn_Salvar->click();
        });
        tecla(l, Qt::Key_Return);
        EXPECT_EQ(script.pendingForms(), 0);
        tecla(l, Qt::Key_Escape);
    });
    // A title with a number gets "NF Nº " and that number as its document, and one without gets
    // "Venda Nº " instead.
    EXPECT_EQ(lancamentos(), (QStringList{QString::number(a) + "|3|11.75|C|R|Venda Nº |VENDA A PRAZO",
                                          QString::number(b) + "|3|41.20|C|R|NF Nº NF9|VENDA A PRAZO"}));
    // The discount and interest were on the titles before the settlement, which leaves them as
    // they were.
    EXPECT_EQ(gravado("select SITUACAO, DESCONTO, JUROS from CONTASARECEBER order by SEQUENCIA"),
              (QStringList{"R|11.75|0.00", "R|0.00|1.20"}));
}

// While "Deseja excluir ...?" waits, a sales return at another workstation discounts the title:
// deleting it would leave the return naming a title that is gone, and a later change of the sale
// would post that instalment again at full value. The deletion is refused naming the return; the
// title, its discount and the return's row stay, and no audit line says it went.
TEST_F(ContasReceberTest, ATitleAReturnDiscountsIsNotDeletedFromUnderIt)
{
    const qint64 a = titulo(12345);
    const qint64 b = titulo(500);
    // A second connection with its own transaction plays the other workstation.
    auto outra = tdb.connectAgain();
    Transaction& t2 = outra->defaultTransaction();
    naListaReceber([&](TFrm_ConsultaContasAReceber& l) {
        ASSERT_TRUE(l.Qr_Lista->locate("SEQUENCIA", a));
        script.clearMessages();
        // The function given with the answer runs while the question is on screen, before the Yes
        // takes effect. The return therefore arrives after the user chose the title but before the
        // deletion.
        script.answer(ui::Button::Yes, [&] {
            Query q(*outra, t2);
            q.setSql(QStringLiteral("insert into DEVTITULOSVENDAS (NBOLETO, SEQCONTASRECEBER, CDLOJA, NPARCELA, VALORADESCONTAR) "
                                    "values (7, :SEQ, '001', 1, 20)"));
            q.setParam(QStringLiteral("SEQ"), a);
            q.execSql();
            q.setSql(QStringLiteral("update CONTASARECEBER set DESCONTO = 20 where SEQUENCIA = :SEQ"));
            q.setParam(QStringLiteral("SEQ"), a);
            q.execSql();
            // Must be committed before the question is answered, so that the deletion meets a
            // finished discount and not a row still held by another transaction.
            t2.commit();
        });
        tecla(l, Qt::Key_Delete);
        // The full list of messages is compared: the question, then the refusal naming return 7,
        // and nothing more.
        EXPECT_EQ(script.texts(),
                  (QStringList{"Deseja excluir o contas a receber com o código " + QString::number(a) + " ?",
                               "A devolução nº 7 desconta este título. Exclusão não permitida. Para excluir este título, "
                               "tire antes o desconto dessa devolução ou exclua a devolução. "}));
        // A title no return discounts is deleted as before.
        ASSERT_TRUE(l.Qr_Lista->locate("SEQUENCIA", b));
        script.answer(ui::Button::Yes);
        tecla(l, Qt::Key_Delete);
        tecla(l, Qt::Key_Escape);
    });
    EXPECT_EQ(gravado("select SEQUENCIA, DESCONTO from CONTASARECEBER"), QStringList{QString::number(a) + "|20.00"});
    EXPECT_EQ(gravado("select SEQCONTASRECEBER from DEVTITULOSVENDAS"), QStringList{QString::number(a)});
    // The one audit line belongs to the second title, whose deletion went through.
    EXPECT_EQ(gravado("select count(*) from USUARIOFEZ"), QStringList{"1"});
}

// The run leaves out a title that has already been settled elsewhere, names it in a message and
// still settles the others. This differs from a title with a missing field, which stops the whole
// run.
TEST_F(ContasReceberTest, ATitleSettledAtAnotherWorkstationIsNotSettledAgain)
{
    // The other workstation's settlement committed before, or still under way.
    for (const bool confirmada : {true, false}) {
        SCOPED_TRACE(confirmada);
        tdb.exec("delete from MOVCCORRENTE; delete from CONTASARECEBER");
        const qint64 a = titulo(10000);
        const qint64 b = titulo(5000);
        naListaReceber([&](TFrm_ConsultaContasAReceber& l) {
            // Marked before the other workstation settles the first title, so the list still shows
            // both as open.
            marca(l, {a, b});
            auto outra = tdb.connectAgain();
            Transaction& t2 = outra->defaultTransaction();
            // The result lists titles that could not be settled; an empty one means that the other
            // workstation did settle this title.
            EXPECT_TRUE(LiquidaTitulosReceber(t2, {a}, QDate(2026, 12, 21), QString(), QString(), autor).isEmpty());
            if (confirmada)
                t2.commit();
            script.answer(ui::Button::Yes);
            script.onForm<TFrm_Data>([&](TFrm_Data& d) {
                d.Edt_Data->setText("22/12/2026");
                d.TFrame21->Btn_Salvar->click();
            });
            tecla(l, Qt::Key_Return);
            EXPECT_TRUE(script.lastText().startsWith("Os títulos abaixo não estavam mais em aberto")) << script.lastText().toStdString();
            // The message ends with the number of the title that was left out.
            EXPECT_TRUE(script.lastText().endsWith(QString::number(a)));
            // In the second pass the commit waits until the list has finished, so its run met a
            // settlement that was still pending.
            if (!confirmada)
                t2.commit();
            tecla(l, Qt::Key_Escape);
        });
        // One entry per title: the first keeps the other workstation's date, the 21st, and only
        // the second has the date typed here, the 22nd.
        EXPECT_EQ(gravado("select CCDELETA, DATA from MOVCCORRENTE order by CCDELETA"),
                  (QStringList{QString::number(a) + "|2026-12-21", QString::number(b) + "|2026-12-22"}));
    }
}

// An entry form opened on an open title that another workstation settles meanwhile refuses to
// save over it: the other settlement stands and this one writes nothing.
TEST_F(ContasReceberTest, AnEntryFormRefusesATitleChangedAtAnotherWorkstation)
{
    const qint64 seq = titulo(10000, "NF5");
    naListaReceber([&](TFrm_ConsultaContasAReceber& l) {
        altera(l, seq, [&](TFrm_DetalhesContasAReceber& d) {
            auto outra = tdb.connectAgain();
            // The 4 is the account that receives the money; the title itself belongs to account 3.
            LiquidaTituloReceber(outra->defaultTransaction(), seq,
                                 {QDate(2026, 12, 21), 10000, 4, QStringLiteral("NO CAIXA"), QString()}, autor);
            outra->defaultTransaction().commit();
            // Without a receipt date the save would stop at that message and not reach the
            // comparison with the stored row.
            d.Dt_Rec->setText(kHoje);
            script.clearMessages();
            script.answer(ui::Button::Yes);
            salva(d);
            EXPECT_EQ(script.lastText(), "Este registro foi alterado em outra estação depois que esta tela foi aberta.\r"
                                         "Nada foi gravado: feche a tela e altere-o de novo.");
            EXPECT_TRUE(d.isVisible());
            sai(d);
        });
        tecla(l, Qt::Key_Escape);
    });
    // The other settlement posts its entry to account 4 without changing the title's own account,
    // which stays 3.
    EXPECT_EQ(gravado("select SITUACAO, DTREC, CODCONTA from CONTASARECEBER"), QStringList{"R|2026-12-21|3"});
    EXPECT_EQ(gravado("select CDCC, VALOR from MOVCCORRENTE"), QStringList{"4|100.00"});
}

// A marked title the run cannot settle stops it with its message and none of the marked titles is
// settled: nothing stays pending on the main connection either, to be committed by a later save.
// A means given in the dialog does not make up for a title without one; the dialog's account
// serves only a title whose account code is below zero.
TEST_F(ContasReceberTest, AFaultyMarkedTitleStopsTheRunAndNoneIsSettled)
{
    // `estraga` is the SET clause that spoils the second title and `meio` the means typed in the
    // dialog. In the second case a valid BOL is typed and the title is refused all the same.
    const struct {
        const char* estraga;
        const char* meio;
        const char* mensagem;
    } casos[] = {
        {"CDPLAN = null", "", "Titulo sem plano de contas não pode ser liquidado."},
        {"CDMPG = null", "BOL", "Titulo sem meio de pagamento não poderá ser liquidado."},
        {"CODCONTA = null", "", "Titulo sem conta corrente não pode ser liquidado."},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.mensagem);
        tdb.exec("delete from MOVCCORRENTE; delete from CONTASARECEBER");
        const qint64 a = titulo(10000);
        const qint64 b = titulo(5000);
        const qint64 c = titulo(3000);
        tdb.exec(QStringLiteral("update CONTASARECEBER set %1 where SEQUENCIA = %2").arg(QLatin1String(caso.estraga)).arg(b));
        naListaReceber([&](TFrm_ConsultaContasAReceber& l) {
            // The faulty title stands between two sound ones, so the first has already had its
            // turn when the fault is met and its settlement must be undone too.
            marca(l, {a, b, c});
            script.clearMessages();
            script.answer(ui::Button::Yes);
            script.onForm<TFrm_Data>([&](TFrm_Data& d) {
                digita(d.Edt_MeioPgto, caso.meio);
                // Account 4 is typed in every case. It does not help the title whose CODCONTA is
                // null, since null is not below zero.
                digita(d.Edt_Conta, "4");
                d.TFrame21->Btn_Salvar->click();
            });
            tecla(l, Qt::Key_Return);
            EXPECT_EQ(script.lastText(), QString::fromUtf8(caso.mensagem));
            // Sair, and the close box after an earlier Ok, settle nothing either.
            for (const bool caixa : {false, true}) {
                // Only the two sound titles are marked, so nothing but the way the dialog is left
                // can keep them from being settled.
                marca(l, {a, c});
                script.answer(ui::Button::Yes);
                script.onForm<TFrm_Data>([&](TFrm_Data& d) {
                    if (caixa) {
                        // Stands for an Ok given earlier: closing by the box must not count as a
                        // confirmation even with this flag already set.
                        d.Confirmado = true;
                        d.close();
                    } else {
                        d.TFrame21->_SairGrp->click();
                    }
                });
                tecla(l, Qt::Key_Return);
            }
            tecla(l, Qt::Key_Escape);
        });
        // Reads through the application's own connection and transaction, which would see entries
        // it had written but not committed. `gravado` alone could miss them.
        Query mesma(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval);
        mesma.setSql("select count(*) from MOVCCORRENTE");
        mesma.open();
        EXPECT_EQ(mesma.field(0).asInteger(), 0);
        mesma.close();
        // Commits whatever the stopped run might have left pending. If anything had stayed, the
        // two checks below would find it in the database.
        DmQuiroval->IBTransactionQuiroval.commitRetaining();
        EXPECT_EQ(gravado("select count(*) from MOVCCORRENTE"), QStringList{"0"});
        EXPECT_EQ(gravado("select distinct SITUACAO from CONTASARECEBER"), QStringList{"A"});
    }
}

// The dialog's account is the entry's only for a title whose account code is below zero; the
// others post to their own account.
TEST_F(ContasReceberTest, TheDialogsAccountServesOnlyATitleWithANegativeAccount)
{
    const qint64 a = titulo(10000);
    const qint64 b = titulo(5000);
    // Any code below zero counts as "no account chosen"; -1 is the one used here.
    tdb.exec(QStringLiteral("update CONTASARECEBER set CODCONTA = -1 where SEQUENCIA = %1").arg(b));
    naListaReceber([&](TFrm_ConsultaContasAReceber& l) {
        marca(l, {a, b});
        script.answer(ui::Button::Yes);
        script.onForm<TFrm_Data>([&](TFrm_Data& d) {
            digita(d.Edt_Conta, "4");
            d.TFrame21->Btn_Salvar->click();
        });
        tecla(l, Qt::Key_Return);
        tecla(l, Qt::Key_Escape);
    });
    EXPECT_EQ(gravado("select CCDELETA, CDCC from MOVCCORRENTE order by CCDELETA"),
              (QStringList{QString::number(a) + "|3", QString::number(b) + "|4"}));
    // The dialog's account is also written to the title: the second goes from -1 to 4, while the
    // first keeps 3.
    EXPECT_EQ(gravado("select CODCONTA, SITUACAO from CONTASARECEBER order by SEQUENCIA"), (QStringList{"3|R", "4|R"}));
}

TEST_F(ContasReceberTest, TheValueAndDueDateSearchesFindTheirTitles)
{
    // 150,00 with fees; 150,00 without fees; 90,00 due another day.
    const qint64 comTaxas = titulo(14000, {}, 7, 1000, QStringLiteral("BOL"), QDate(2026, 12, 20));
    const qint64 semTaxas = titulo(15000, {}, 8, 0, QStringLiteral("CRT"), QDate(2026, 12, 20));
    const qint64 outro = titulo(9000, {}, 7, 0, QStringLiteral("BOL"), QDate(2026, 12, 28));
    // `inicial` and `final` bound the value, `data1` and `data2` the due date, and `porData`
    // chooses the due-date button. A single bound means exactly that value or day. The value
    // button compares the value with fees, so 150 finds both titles. The due-date button given 150
    // compares the face value and finds only the one without fees. `achados` is in list order, and
    // a null `mensagem` means that the search runs.
    const struct {
        const char* inicial;
        const char* final;
        const char* data1;
        const char* data2;
        const char* meio;
        bool porData;
        QList<qint64> achados;
        const char* mensagem;
    } casos[] = {
        {"", "150.00", "", "", "", false, {comTaxas, semTaxas}, nullptr},
        {"150,00", "", "", "", "", false, {comTaxas, semTaxas}, nullptr},
        {"80", "100", "", "", "", false, {outro}, nullptr},
        {"1", "200", "28/12/2026", "", "", false, {outro}, nullptr},
        {"", "", "", "", "", false, {}, "Informe os valores."},
        {"", "", "20/12/2026", "", "", true, {comTaxas, semTaxas}, nullptr},
        {"", "", "01/12/2026", "31/12/2026", "CRT", true, {semTaxas}, nullptr},
        {"150", "", "20/12/2026", "", "", true, {semTaxas}, nullptr},
        {"", "", "", "", "", true, {}, "Digite a data inicial."},
        {"", "", "32/12/2026", "", "", true, {}, "A Data inicial está incorreta."},
        {"", "", "20/12/2026", "99/99/2026", "", true, {}, "A Data final está incorreta."},
        // An amount no two-decimal value can hold is told, not read as empty.
        {"1234567890123456789", "", "", "", "", false, {}, "O valor informado não é um número."},
    };
    naListaReceber([&](TFrm_ConsultaContasAReceber& l) {
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(c.inicial) + "/" + c.final + "/" + c.data1 + "/" + c.data2);
            // `digita` sends keys to the field, so the text of the previous case has to be removed
            // first.
            l.Edt_inicial->clear();
            digita(l.Edt_inicial, QString::fromLatin1(c.inicial));
            l.Edt_final->setText(QString::fromLatin1(c.final));
            l.Data1->setText(QString::fromLatin1(c.data1));
            l.Data2->setText(QString::fromLatin1(c.data2));
            l.Edt_MeioPgto->setText(QString::fromLatin1(c.meio));
            script.clearMessages();
            (c.porData ? l.BtnPesquisa2 : l.BtnPesquisa)->click();
            if (c.mensagem) {
                EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(c.mensagem)});
                // A refused search has no result of its own to compare.
                continue;
            }
            EXPECT_EQ(script.texts(), QStringList());
            QList<qint64> achados;
            for (l.Qr_Lista->first(); !l.Qr_Lista->eof(); l.Qr_Lista->next())
                achados << l.Qr_Lista->fieldByName("SEQUENCIA").asInt64();
            EXPECT_EQ(achados, c.achados);
        }
        // A comma typed in a value becomes a point; a letter is dropped.
        l.Edt_inicial->clear();
        // The field filters single keystrokes, so the text has to be typed; "1,5x" ends up as
        // "1.5".
        digita(l.Edt_inicial, "1,5x");
        EXPECT_EQ(l.Edt_inicial->text(), "1.5");
        tecla(l, Qt::Key_Escape);
    });
}

TEST_F(ContasReceberTest, OnlyAnOpenTitleIsDeletedWithItsAuditLine)
{
    const qint64 a = titulo(12345);
    naListaReceber([&](TFrm_ConsultaContasAReceber& l) {
        // No row has to be located: the only title is the current one.
        script.answer(ui::Button::Yes);
        tecla(l, Qt::Key_Delete);
        EXPECT_EQ(script.messages().front().message.text,
                  "Deseja excluir o contas a receber com o código " + QString::number(a) + " ?");
        EXPECT_EQ(l.Qr_Lista->recordCount(), 0);
        l.RgSituacao->Item(1)->click();
        script.clearMessages();
        // The refusal goes by the situation shown and not by a row, since the only title has just
        // been deleted and this list is empty.
        tecla(l, Qt::Key_Delete);
        EXPECT_EQ(script.texts(), QStringList{"Título quitado não pode ser excluído."});
        tecla(l, Qt::Key_Escape);
    });
    EXPECT_EQ(gravado("select count(*) from CONTASARECEBER"), QStringList{"0"});
    // The audit line names the client by the trade name and writes 12345 hundredths as R$ 123,45.
    EXPECT_EQ(gravado("select USUARIO, TELA, OBS from USUARIOFEZ"),
              QStringList{"ANA|Tela Contas a receber|Excluiu o contas a receber nº , do cliente ZE,  no valor de R$ 123,45"});
}

// A title settled at another workstation while the question waits, committed or still under way,
// is not deleted: it keeps its settlement and its entries, and no audit line says it went.
TEST_F(ContasReceberTest, ATitleSettledElsewhereDuringTheQuestionIsNotDeleted)
{
    // Committed, the other settlement is seen and the title is refused as settled. Still pending,
    // it holds the row and the user is told to wait and try again.
    for (const bool confirmada : {true, false}) {
        SCOPED_TRACE(confirmada);
        tdb.exec("delete from MOVCCORRENTE; delete from CONTASARECEBER");
        const qint64 a = titulo(12345);
        auto outra = tdb.connectAgain();
        Transaction& t2 = outra->defaultTransaction();
        naListaReceber([&](TFrm_ConsultaContasAReceber& l) {
            script.clearMessages();
            // The settlement runs while the question is on screen, after the list has read the
            // title as open.
            script.answer(ui::Button::Yes, [&] {
                EXPECT_TRUE(LiquidaTitulosReceber(t2, {a}, QDate(2026, 12, 21), QString(), QString(), autor).isEmpty());
                if (confirmada)
                    t2.commit();
            });
            tecla(l, Qt::Key_Delete);
            EXPECT_EQ(script.texts(),
                      (QStringList{"Deseja excluir o contas a receber com o código " + QString::number(a) + " ?",
                                   confirmada ? QStringLiteral("Título quitado não pode ser excluído.")
                                              : QStringLiteral("Este registro está sendo alterado em outra estação.\r"
                                                               "Aguarde um instante e grave de novo.")}));
            tecla(l, Qt::Key_Escape);
        });
        // The pending settlement is completed only after the deletion has been refused, so both
        // passes end with the same rows to check.
        if (!confirmada)
            t2.commit();
        EXPECT_EQ(gravado("select SITUACAO, DTREC from CONTASARECEBER"), QStringList{"R|2026-12-21"});
        EXPECT_EQ(gravado("select CCDELETA from MOVCCORRENTE"), QStringList{QString::number(a)});
        // The audit table is not emptied between the passes, so a line written in either of them
        // would show here.
        EXPECT_EQ(gravado("select count(*) from USUARIOFEZ"), QStringList{"0"});
    }
}

TEST_F(ContasReceberTest, TheBankCollectionFormIsLaidOutFromTheTitleAndItsClient)
{
    // Under the credit means BOL, 100,00 and a fee of 3,00 make the 103,00 printed on the form.
    titulo(10000, "55", 7, 300);
    naListaReceber([&](TFrm_ConsultaContasAReceber& l) {
        // First refused, to see the question by itself; only the second click, answered Yes, leads
        // to the preview.
        script.answer(ui::Button::No);
        l.BtnImprimir->click();
        EXPECT_EQ(script.lastText(), "Imprimir o boleto bancário do banco Itaú ?");
        script.answer(ui::Button::Yes);
        script.onForm<report::ReportPreview>([](report::ReportPreview& p) { p.BtnFechar->click(); });
        l.BtnImprimir->click();
        EXPECT_EQ(script.pendingForms(), 0);
        // The texts of each printed band come back joined by "|". One title must give exactly one
        // band.
        const QStringList banda = faixas(l.QuickRep1.document(), "QRBand1");
        ASSERT_EQ(banda.size(), 1);
        // Combines the title, the two CONFIG texts and the address of client 7. CORPO3 is printed
        // without its outer blanks, and the tax number and postal code are printed through their
        // masks.
        EXPECT_EQ(banda[0], "QUALQUER AGÊNCIA ATE O VCTO. APÓS ÍTAU.|20/12/2026|01/12/2026||NF-e : 55|103,00|"
                            "Apos o vencimento cobrar Multa de R$ 6.90|e juros de R$ 0,41 ao dia|PROTESTAR APOS 5 DIAS|"
                            "NAO RECEBER APOS 30 DIAS|JOSE DA SILVA CPF : 123.456.789-09|"
                            "RUA DAS FLORES 10 AP 2 CENTRO - CURITIBA - PR CEP: 80010-000");
        tecla(l, Qt::Key_Escape);
    });
    // A company's tax number through its mask; a title of no known client leaves the client's lines empty.
    const qint64 acme = titulo(5000, {}, 8);
    const qint64 semCliente = titulo(5000, {}, 99);
    Transaction& t = tdb.db().defaultTransaction();
    EXPECT_EQ(LeBoletoBancario(t, acme).cliente, "ACME LTDA CNPJ : 11.222.333/0001-81");
    // A means that deducts its fee: the form asks the amount due, not the fees added.
    const qint64 cartao = titulo(10000, {}, 7, 300, QStringLiteral("CRT"));
    const BoletoBancario c = LeBoletoBancario(t, cartao);
    // CRT is a debit means, so the fee of 3,00 is taken off: 100,00 - 3,00 = 97,00. The interest
    // per day follows the amount due, 0,39 here against 0,41 on 103,00.
    EXPECT_EQ(c.valor, "97,00");
    EXPECT_EQ(c.jurosDia, "e juros de R$ 0,39 ao dia");
    const BoletoBancario b = LeBoletoBancario(t, semCliente);
    // The title counts as found even though client 99 is not in CLIENTES; `existe` speaks of the
    // title alone.
    EXPECT_TRUE(b.existe);
    EXPECT_EQ(b.cliente + b.endereco, "");
}
// Clicking a column title opens the general search for that column. Run with nothing typed, it
// must work for every column and keep to the situation shown, without listing the settled title.
TEST_F(ContasReceberTest, EveryColumnTitleSearchesTheStoresTitlesOfTheSituationShown)
{
    const qint64 a = titulo(10000);
    titulo(5000);
    // Set directly, because only the situation matters here; the title gets no receipt date and no
    // entry.
    tdb.exec(QStringLiteral("update CONTASARECEBER set SITUACAO = 'R' where SEQUENCIA = %1").arg(a));
    naListaReceber([&](TFrm_ConsultaContasAReceber& l) {
        for (int c = 0; c < l.Modelo->columnCount(); ++c) {
            SCOPED_TRACE(l.Modelo->headerData(c, Qt::Horizontal).toString().toStdString());
            script.clearMessages();
            // The driver is queued again for each column, as one click opens the search once.
            script.onForm<TFrm_PesqGeral>([](TFrm_PesqGeral& p) {
                p.BtnProcura->click();
                p.BtnSair->click();
            });
            l.Dbg_GridTitleClick(c);
            EXPECT_EQ(script.pendingForms(), 0);
            EXPECT_EQ(script.texts(), QStringList{});
            // One of the two titles is settled. A search that lost the situation filter would
            // return two rows.
            EXPECT_EQ(l.Qr_Lista->recordCount(), 1);
            EXPECT_EQ(l.Qr_Lista->fieldByName("SITUACAO").asString(), "A");
        }
        tecla(l, Qt::Key_Escape);
    });
}

} // namespace
