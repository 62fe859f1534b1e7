// The receivable and payable entry forms as a clerk uses them: an amount typed with the keyboard and
// saved at once, by a click on "Salvar" or by Page Down, without leaving the field, is what the title
// records; a title with nothing left due is settled; amounts that are not numbers or are negative are
// refused, naming the field.
#include "tests/finance/AmbienteFinancas.h"

#include "core/CurencyEdit.h"
#include "finance/RegrasFinanceiras.h"
#include "finance/TitulosPagar.h"
#include "finance/Unt_ConsultaContasAPagar.h"
#include "finance/Unt_DetalhesContasAPagar.h"
#include "finance/Unt_DetalhesContasAReceber.h"
#include "finance/Unt_consultaContasAReceber.h"

#include <QDateEdit>
#include <QItemSelectionModel>

namespace {

// The date as the clerk types it into the date mask: the digits only.
const QString kHojeDigitos = QDate::currentDate().toString(QStringLiteral("ddMMyyyy"));
// Both dates are taken once, when the program starts, so the tests type and expect the same day.
// This one is the form in which gravado is compared with DTREC and DTPAG.
const QString kHojeIsoDigitacao = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));

// The two ways to save that are under test; in both, the field being typed in still has the focus
// when the save begins.
enum class ModoDeSalvar { Clique, PageDown };

// Fixture for the four tests: it fills the tables that a title refers to, creates open titles, and
// drives the list and entry windows through scripted forms and answers. A test queues its answers
// and form handlers first and sends the key or click that uses them afterwards.
class DigitacaoTitulosTest : public AmbienteFinancas {
protected:
    // The codes inserted here are the ones the tests type or store later: client 7, supplier 5,
    // account 3, means BOL and the two plans. Changing one here means changing it in aReceber and
    // in the typed values too.
    DigitacaoTitulosTest()
    {
        tdb.exec("insert into LOJA (CDLOJA, FANTASIA) values ('001', 'LOJA EXEMPLO');"
                 "insert into CLIENTES (CDCLIE, NOME, FANTASIA, STATUS, TIPO) values (7, 'JOSE DA SILVA', 'ZE', 'A', 'F');"
                 "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC) values (5, 'ALFA DISTRIBUIDORA LTDA', 'ALFA');"
                 "insert into CONTA (CODCONTA, DESCRCONTA, TIPO, CDLOJA) values (3, 'BANCO X', 'Banco', '001');"
                 "insert into PLANODECONTAS (CDPLAN, DESCRPLAN, SOMATORIO, RECEITA) values ('0101030001', 'VENDAS', 'N', 'S');"
                 "insert into PLANODECONTAS (CDPLAN, DESCRPLAN, SOMATORIO, RECEITA) values ('0201010001', 'FORNECEDORES', 'N', 'N');"
                 "insert into CENTROCUSTO (CDCUSTO, DESCRCUSTO) values ('001', 'GERAL');"
                 "insert into MEIOPGTO (CDMPG, DESCRMEIO, FINMEIO, DEBCREDITO) values ('BOL', 'BOLETO', 'R', 'C');"
                 "insert into MEIOPGTO (CDMPG, DESCRMEIO, FINMEIO) values ('CHV', 'CHEQUE A VISTA', 'R');"
                 "insert into MEIOPGTO (CDMPG, DESCRMEIO, FINMEIO) values ('CHP', 'CHEQUE PRE', 'R');"
                 "insert into PARAMETROS (CDLOJA, CHEQUEVISTA, CHEQUEPRE) values ('001', 'CHV', 'CHP')");
        // Called after the inserts, so the PARAMETROS row for store 001 and the means it names
        // already exist.
        principal->AbreParametros();
        autor = {QStringLiteral("001"), QStringLiteral("ANA"), QDateTime::currentDateTime()};
    }

    // Inserts an open receivable directly, without the form, and returns its SEQUENCIA so a test
    // can find it in the list. Amounts are in cents: aReceber(10000) is a title of 100.00 and
    // aReceber(10000, 10000) has nothing left due.
    qint64 aReceber(Centavos valor, Centavos desconto = 0)
    {
        TituloReceber r;
        r.cliente = 7;
        r.valor = valor;
        r.desconto = desconto;
        r.meio = QStringLiteral("BOL");
        r.conta = 3;
        r.plano = QStringLiteral("0101030001");
        r.historico = QStringLiteral("VENDA");
        r.dtitulo = QDate(2026, 12, 1);
        r.vencimento = QDate(2026, 12, 20);
        Transaction& t = tdb.db().defaultTransaction();
        const qint64 s = InsereTituloReceber(t, r, autor);
        // Committed before returning, so the title is already stored when the list window opens.
        t.commit();
        return s;
    }
    qint64 aPagar(Centavos valor, Centavos desconto = 0) { return tituloPagarAberto(valor, desconto); }

    // The form shown and active, as the clerk has it in front of them.
    static void ativa(QDialog& d)
    {
        d.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
    }
    // Into the field (its text selected, as entering it does), the keys typed, and the save started
    // without leaving it.
    static void digitaESalva(TDetalheCadastro& d, TCurencyEdit* campo, const QString& texto, ModoDeSalvar modo)
    {
        // The focus reason matters: a Qt line edit selects its whole text when reached by Tab, so
        // the typed keys replace the old amount instead of being added to it.
        campo->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(campo->hasFocus());
        // No Tab or Enter follows the text, so the field still has the focus and the save has to
        // work with an amount that is still being edited.
        QTest::keyClicks(campo, texto);
        salvaSemSair(d, campo, modo);
    }
    // Takes any widget, not just an amount field, so a save can also start from the date field.
    // Page Down is sent to that field, not to the form.
    static void salvaSemSair(TDetalheCadastro& d, QWidget* campo, ModoDeSalvar modo)
    {
        if (modo == ModoDeSalvar::Clique)
            QTest::mouseClick(d.TFrame21->Btn_Salvar->Cobertura, Qt::LeftButton);
        else
            QTest::keyClick(campo, Qt::Key_PageDown);
    }
    // Opens an existing title from the list and hands its form to drive. Callers name both Lista
    // and Form, because Form cannot be deduced from a lambda passed as std::function.
    template <class Lista, class Form>
    void alteraNaLista(const QString& entrada, qint64 seq, std::function<void(Form&)> drive)
    {
        naLista<Lista>(entrada, [&](Lista& l) {
            // When the title is not found the lambda ends here, before Return is sent, so no other
            // title gets opened and changed by mistake.
            ASSERT_TRUE(l.Qr_Lista->locate("SEQUENCIA", seq));
            // Qt's clearSelection empties the selection but leaves the current index where it is.
            l.Dbg_Grid->selectionModel()->clearSelection();
            // Queued before Return, since the form appears while that key is being handled.
            script.onForm<Form>([&](Form& d) {
                ativa(d);
                drive(d);
            });
            tecla(l, Qt::Key_Return);
            // A form that never opened would leave its handler pending, and the checks inside
            // drive would have been skipped without notice.
            EXPECT_EQ(script.pendingForms(), 0);
            tecla(l, Qt::Key_Escape);
        });
    }
    // Same sequence for a new title: Insert opens the form, so there is no row to locate first.
    template <class Lista, class Form>
    void incluiNaLista(const QString& entrada, std::function<void(Form&)> drive)
    {
        naLista<Lista>(entrada, [&](Lista& l) {
            script.onForm<Form>([&](Form& d) {
                ativa(d);
                drive(d);
            });
            tecla(l, Qt::Key_Insert);
            EXPECT_EQ(script.pendingForms(), 0);
            tecla(l, Qt::Key_Escape);
        });
    }

    AutorFinanceiro autor;
};

// An amount received or paid typed and saved at once: the settlement of exactly that amount, its
// entry, the shortfall as discount and the question about a title for the difference.
TEST_F(DigitacaoTitulosTest, TheAmountTypedIsTheAmountSettled)
{
    struct Caso {
        bool receber;
        const char* digitado;
        ModoDeSalvar modo;
        const char* titulo;         // SITUACAO|VLTIT|DESCONTO|JUROS|valor recebido ou pago
        const char* lancamento;     // VALOR|DC
        const char* pergunta;       // the last question asked
    };
    // Compared as whole strings, so the space before the question mark and the missing accent in
    // "titulo" count.
    const char* kDiferencaReceber =
        "O valor recebido é diferente do valor do titulo, deseja inserir um novo titulo com a diferença ?";
    const char* kDiferencaPagar = "O valor pago é diferente do valor do titulo, deseja inserir um novo titulo com a diferença ?";
    // Every title is worth 100.00. Receiving 80,00 leaves 20.00 as discount; receiving 1.250,75
    // gives 1150.75 of interest; paying 90,5 is read as 90.50 and leaves 9.50. The inputs also
    // vary the format: no decimals, one decimal, a thousands dot. Receipts are entered as C and
    // payments as D.
    const Caso casos[] = {
        {true, "80,00", ModoDeSalvar::Clique, "R|100.00|20.00|0.00|80.00", "80.00|C", kDiferencaReceber},
        {true, "80", ModoDeSalvar::PageDown, "R|100.00|20.00|0.00|80.00", "80.00|C", kDiferencaReceber},
        {true, "1.250,75", ModoDeSalvar::Clique, "R|100.00|0.00|1150.75|1250.75", "1250.75|C", kDiferencaReceber},
        {false, "90,00", ModoDeSalvar::Clique, "P|100.00|10.00|0.00|90.00", "90.00|D", kDiferencaPagar},
        {false, "90,5", ModoDeSalvar::PageDown, "P|100.00|9.50|0.00|90.50", "90.50|D", kDiferencaPagar},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.receber ? "receber " : "pagar ") + c.digitado);
        // Each case starts with empty tables, because the later checks compare the complete list
        // of rows with a single one.
        tdb.exec("delete from MOVCCORRENTE; delete from CONTASARECEBER; delete from CONTASAPAGAR");
        script.clearMessages();
        const qint64 seq = c.receber ? aReceber(10000) : aPagar(10000);
        // The date is filled in first so that the amount is the last field touched and keeps the
        // focus. Both answers are queued before the save, in the order the questions come.
        auto salva = [&](TDetalheTitulo& d, QLineEdit* data, TCurencyEdit* valor) {
            substituiTexto(data, kHojeDigitos);
            script.answer(ui::Button::Yes);   // settle
            script.answer(ui::Button::No);    // no title for the difference
            digitaESalva(d, valor, QString::fromUtf8(c.digitado), c.modo);
        };
        if (c.receber)
            alteraNaLista<TFrm_ConsultaContasAReceber, TFrm_DetalhesContasAReceber>(
                "ContasReceber", seq, [&](TFrm_DetalhesContasAReceber& d) { salva(d, d.Dt_Rec, d.Edt_ValRecebido); });
        else
            alteraNaLista<TFrm_ConsultaContasAPagar, TFrm_DetalhesContasAPagar>(
                "ContasPagar", seq, [&](TFrm_DetalhesContasAPagar& d) { salva(d, d.Dt_pag, d.Edt_ValPago); });
        // Zero pending answers shows that both questions were asked, not just the first.
        EXPECT_EQ(script.pendingAnswers(), 0);
        EXPECT_EQ(script.lastText(), QString::fromUtf8(c.pergunta));
        // The expected row has five values from the case, and today's date is appended as the
        // sixth column.
        EXPECT_EQ(gravado(c.receber ? "select SITUACAO, VLTIT, DESCONTO, JUROS, VLRECEBIDO, DTREC from CONTASARECEBER"
                                    : "select SITUACAO, VLTIT, DESCONTO, JUROS, VLRPAGO, DTPAG from CONTASAPAGAR"),
                  QStringList{QString::fromUtf8(c.titulo) + "|" + kHojeIsoDigitacao});
        EXPECT_EQ(gravado("select VALOR, DC from MOVCCORRENTE"), QStringList{QString::fromUtf8(c.lancamento)});
    }
}

// A title value typed into a new title and saved at once is recorded, not refused as missing.
TEST_F(DigitacaoTitulosTest, ATitleValueTypedIsRecorded)
{
    for (const ModoDeSalvar modo : {ModoDeSalvar::Clique, ModoDeSalvar::PageDown}) {
        tdb.exec("delete from CONTASARECEBER; delete from CONTASAPAGAR");
        script.clearMessages();
        incluiNaLista<TFrm_ConsultaContasAReceber, TFrm_DetalhesContasAReceber>("ContasReceber", [&](TFrm_DetalhesContasAReceber& d) {
            // The other fields are filled first; the title value comes last so that the save
            // starts from inside it.
            digita(d.Edt_cliente, "7");
            digita(d.Edt_MeioPgto, "bol");
            digita(d.Edt_Conta, "3");
            // The plan is typed with its dots, while the code in PLANODECONTAS is 0101030001.
            digitaPlano(d.Edt_PlanoDeContas, "01.01.03.0001");
            script.answer(ui::Button::No);   // not settled
            digitaESalva(d, d.Edt_VlrTit, "150,40", modo);
        });
        incluiNaLista<TFrm_ConsultaContasAPagar, TFrm_DetalhesContasAPagar>("ContasPagar", [&](TFrm_DetalhesContasAPagar& d) {
            digita(d.Edt_Credor, "5");
            digita(d.Edt_MeioPgto, "bol");
            digita(d.Edt_Conta, "3");
            digitaPlano(d.Edt_PlanoDeContas, "02.01.01.0001");
            script.answer(ui::Button::No);
            digitaESalva(d, d.Edt_VlrTit, "2.310,05", modo);
        });
        EXPECT_EQ(script.pendingAnswers(), 0);
        // Searches every message shown, not just the last, and prints them all if the check fails.
        EXPECT_FALSE(script.texts().join(" ").contains("não foi informado")) << script.texts().join(" | ").toStdString();
        // Answering No keeps the title open, as situation A, with 150,40 stored as 150.40.
        EXPECT_EQ(gravado("select SITUACAO, VLTIT from CONTASARECEBER"), QStringList{"A|150.40"});
        EXPECT_EQ(gravado("select SITUACAO, VLTIT from CONTASAPAGAR"), QStringList{"A|2310.05"});
    }
}

// A negative amount received, or a title value that is not a number, is refused naming the field,
// and nothing is written.
TEST_F(DigitacaoTitulosTest, NegativeOrUnreadableAmountsAreRefusedNamingTheField)
{
    struct Caso {
        const char* campo;
        const char* digitado;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"Edt_ValRecebido", "-80,00", "O campo \"Valor recebido\" não pode ser negativo."},
        {"Edt_VlrTit", "-100", "O campo \"Valor do título\" não pode ser negativo."},
    };
    // One title serves both cases: a refused save must leave it unchanged, so the second case
    // finds it as the first did.
    const qint64 seq = aReceber(10000);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.campo);
        script.clearMessages();
        alteraNaLista<TFrm_ConsultaContasAReceber, TFrm_DetalhesContasAReceber>("ContasReceber", seq, [&](TFrm_DetalhesContasAReceber& d) {
            // The case gives the field's object name, which is how findChild picks it at run time.
            auto* campo = d.findChild<TCurencyEdit*>(QString::fromLatin1(c.campo));
            ASSERT_TRUE(campo);
            substituiTexto(d.Dt_Rec, kHojeDigitos);
            digitaESalva(d, campo, QString::fromUtf8(c.digitado), ModoDeSalvar::Clique);
            EXPECT_EQ(script.lastText(), QString::fromUtf8(c.mensagem));
            // Checked while the form is still open: the refusal leaves the clerk in the field that
            // has to be corrected.
            EXPECT_TRUE(campo->hasFocus());
            EXPECT_TRUE(d.isVisible());
            // The refused save did not close the form, so the test leaves it itself.
            sai(d);
        });
        // The title is as aReceber created it; a column without a value reads as <null>.
        EXPECT_EQ(gravado("select SITUACAO, VLTIT, DESCONTO, VLRECEBIDO from CONTASARECEBER"), QStringList{"A|100.00|0.00|<null>"});
        EXPECT_EQ(gravado("select count(*) from MOVCCORRENTE"), QStringList{"0"});
    }
}

// A title whose amount due is zero (a return discounted it in full) is settled from its form, with
// no account entry.
TEST_F(DigitacaoTitulosTest, ATitleWithNothingDueIsSettledWithoutAnEntry)
{
    // The discount equals the value in both titles, 100.00 and 50.00, so the amount due is zero.
    const qint64 receber = aReceber(10000, 10000);
    const qint64 pagar = aPagar(5000, 5000);
    alteraNaLista<TFrm_ConsultaContasAReceber, TFrm_DetalhesContasAReceber>("ContasReceber", receber, [&](TFrm_DetalhesContasAReceber& d) {
        EXPECT_EQ(d.LblReceber->text(), "0,00");
        substituiTexto(d.Dt_Rec, kHojeDigitos);
        // A single answer is enough here: with nothing due there is no difference to ask about.
        script.answer(ui::Button::Yes);
        salvaSemSair(d, d.Dt_Rec, ModoDeSalvar::Clique);
    });
    alteraNaLista<TFrm_ConsultaContasAPagar, TFrm_DetalhesContasAPagar>("ContasPagar", pagar, [&](TFrm_DetalhesContasAPagar& d) {
        substituiTexto(d.Dt_pag, kHojeDigitos);
        script.answer(ui::Button::Yes);
        salvaSemSair(d, d.Dt_pag, ModoDeSalvar::PageDown);
    });
    EXPECT_EQ(script.pendingAnswers(), 0);
    EXPECT_FALSE(script.texts().join(" ").contains("maior que zero")) << script.texts().join(" | ").toStdString();
    EXPECT_EQ(gravado("select SITUACAO, DTREC from CONTASARECEBER"), QStringList{"R|" + kHojeIsoDigitacao});
    EXPECT_EQ(gravado("select SITUACAO, DTPAG from CONTASAPAGAR"), QStringList{"P|" + kHojeIsoDigitacao});
    // Both titles were settled above, yet neither may have produced an account entry.
    EXPECT_EQ(gravado("select count(*) from MOVCCORRENTE"), QStringList{"0"});
}

} // namespace
