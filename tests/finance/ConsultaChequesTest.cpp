// The cheques of an account: the amount in words, the dialog's checks and writes, the deletion
// that spares a payable's cheque, and the printed cheque laid out with its amount in words.
#include "tests/finance/AmbienteFinancas.h"

#include "core/CurencyEdit.h"
#include "finance/ConsultaCheques.h"
#include "finance/uExtenso.h"
#include "db/BrLocale.h"

#include <QDateEdit>
#include <QPlainTextEdit>

namespace {

// Runs a table of amounts through ExtensoValor and then probes ExtensoCentavos at its upper limit
// and ExtensoGrupo on one group of three digits. ExtensoValor takes reais as a double,
// ExtensoCentavos takes whole cents, and the first two leave a trailing space that the last does
// not.
TEST(ExtensoTest, AmountsInWords)
{
    // The rows pin down the joints between groups. 1101 has a comma because 101 is neither a whole
    // hundred nor below 100, while 1200 takes E. A round million takes DE REAIS, but 1001001 ends
    // in plain REAIS. Zero and negative amounts give an empty string. 0.29 is there because 0.29 *
    // 100 is 28.999999999999996 in a double, so truncating instead of rounding would say VINTE E
    // OITO.
    const struct {
        double valor;
        const char* extenso;
    } casos[] = {
        {1.00, "UM REAL "},
        {0.50, "CINQUENTA CENTAVOS "},
        {0.01, "UM CENTAVO "},
        {0.29, "VINTE E NOVE CENTAVOS "},
        {100.00, "CEM REAIS "},
        {101.00, "CENTO E UM REAIS "},
        {115.00, "CENTO E QUINZE REAIS "},
        {1200.00, "UM MIL E DUZENTOS REAIS "},
        {2000.00, "DOIS MIL REAIS "},
        // A group of 11 to 99 (or a whole hundred) after MIL is joined by E.
        {1011.00, "UM MIL E ONZE REAIS "},
        {2099.00, "DOIS MIL E NOVENTA E NOVE REAIS "},
        {3300.00, "TRES MIL E TREZENTOS REAIS "},
        {1101.00, "UM MIL, CENTO E UM REAIS "},
        {2000.50, "DOIS MIL REAIS E CINQUENTA CENTAVOS "},
        {1234.56, "UM MIL, DUZENTOS E TRINTA E QUATRO REAIS E CINQUENTA E SEIS CENTAVOS "},
        {1000000.00, "UM MILHÃO DE REAIS "},
        {2000000.00, "DOIS MILHÕES DE REAIS "},
        {1001001.00, "UM MILHÃO, UM MIL E UM REAIS "},
        {999.99, "NOVECENTOS E NOVENTA E NOVE REAIS E NOVENTA E NOVE CENTAVOS "},
        {0, ""},
        {-5, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        EXPECT_EQ(ExtensoValor(c.valor), QString::fromUtf8(c.extenso));
    }
    // The largest amount put into words is 99999999999999999 cents, that is 999 trillion and a
    // remainder; one cent more gives an empty string. left(41) cuts the long text just after the
    // first letters of the next group, which is enough to show that the trillions are named and
    // followed by a comma.
    EXPECT_EQ(ExtensoCentavos(99999999999999999LL).left(41), "NOVECENTOS E NOVENTA E NOVE TRILHÕES, NOV");
    EXPECT_EQ(ExtensoCentavos(100000000000000000LL), "");
    EXPECT_EQ(ExtensoGrupo(999), "NOVECENTOS E NOVENTA E NOVE");
}

// Fixture with one bank account, number 4, whose bank, agency and number the printing test looks
// for on paper. Tests work through naListaDeCheques, which opens the list and runs their steps
// inside it, and afterwards read the table back with cheques().
class ConsultaChequesTest : public AmbienteFinancas {
protected:
    ConsultaChequesTest()
    {
        tdb.exec("insert into CONTA (CODCONTA, CONTA, DESCRCONTA, TIPO, AGENCIA, CDBANCO, CDLOJA) "
                 "values (4, '4455-1', 'ITAU MOVIMENTO', 'Banco', '0321', '341', '001')");
    }
    // The cheque list of account 4, handed to `drive`.
    void naListaDeCheques(std::function<void(TFrm_ConsultaCheques&)> drive, int conta = 4)
    {
        auto* l = Frm_ConsultaCheques = new TFrm_ConsultaCheques(conta);
        l->setWindowTitle(QStringLiteral("Cheques da conta: ITAU MOVIMENTO"));
        // The steps must be queued before ui::modal, which does not return until the list closes.
        // For the same reason each drive has to end by closing the list, or the test would hang
        // there.
        script.onForm<TFrm_ConsultaCheques>(std::move(drive));
        ui::modal(l);
        EXPECT_EQ(script.pendingForms(), 0);
        // Objects released with deleteLater() are destroyed only when that event is delivered.
        // Delivering it here means a list released that way is gone before the test opens the next
        // one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QStringList cheques()
    {
        // Rows come back as one string each, with columns joined by | and nulls written as <null>.
        // The order by account and number keeps the expected lists stable whatever the order of
        // insertion.
        return gravado("select CDCC, CHEQUE, DATA, VALOR, HISTORICO, FAVOR1, FAVOR, OBS, STATUS, USUARIOCAD, USUARIOALT "
                       "from CHEQUE order by CDCC, CHEQUE");
    }
};

// Walks one cheque through its life in the dialog: refusals first, then a good save, then a change
// to the saved row. The cheque 000010 is inserted beforehand so that the duplicate check has
// something to find, and it must come out of the test untouched.
TEST_F(ConsultaChequesTest, AChequeIsEnteredCheckedAndChanged)
{
    tdb.exec("insert into CHEQUE (CDCC, CHEQUE, DATA, VALOR, STATUS) values (4, '000010', '2026-12-01', 50, 'E')");
    naListaDeCheques([&](TFrm_ConsultaCheques& l) {
        EXPECT_EQ(titulosGrade(l), (QStringList{"Cheque", "Histórico", "Data", "Valor (R$)", "Status", "Incluído por",
                                                "Em", "Alterado por", "Em"}));
        // Queued before the Insert key is sent, because the key opens a modal dialog and the
        // handler runs while that dialog waits.
        script.onForm<TFrm_DetalhesCheques>([&](TFrm_DetalhesCheques& d) {
            EXPECT_EQ(d.windowTitle(), "Inclusão de Cheques");
            EXPECT_TRUE(d.Edt_Cheque->isEnabled());
            EXPECT_TRUE(d.Edt_Cheque->hasFocus());
            EXPECT_EQ(d.Dt_Data->date(), QDate::currentDate());
            // One dialog serves the four refusals, so a refused save must leave it open for the
            // next row. An empty value and 0,00 get the same message. The duplicate comes last
            // because the focus check after the loop looks at what that refusal leaves behind.
            const struct {
                const char* numero;
                const char* valor;
                const char* mensagem;
            } recusas[] = {
                {"", "10,00", "Informe o número do cheque."},
                {"000011", "", "Informe o valor do cheque."},
                {"000011", "0,00", "Informe o valor do cheque."},
                {"000010", "10,00", "Cheque já cadastrado nesta conta corrente."},
            };
            for (const auto& r : recusas) {
                SCOPED_TRACE(r.mensagem);
                d.Edt_Cheque->setText(r.numero);
                d.Edt_Valor->setText(r.valor);
                script.clearMessages();
                d.TFrame21->Btn_Salvar->click();
                EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(r.mensagem)});
            }
            EXPECT_TRUE(d.Edt_Cheque->hasFocus());
            // A character the database cannot hold is named, and nothing is written.
            d.Edt_Cheque->setText("000011");
            d.Edt_Valor->setText("10,00");
            d.Edt_Favor->setText(QString::fromUtf8("SOL 日"));
            script.clearMessages();
            d.TFrame21->Btn_Salvar->click();
            // The expected message is built from the one character that cannot be stored, not from
            // the whole text SOL 日, so the user learns exactly what to remove.
            EXPECT_EQ(script.texts(), QStringList{br::mensagemCaracteresRecusados(QString::fromUtf8("日"))});
            EXPECT_TRUE(d.Edt_Favor->hasFocus());
            // The refused character has to go before the next save, or the same message would come
            // again and the good values below would not be written.
            d.Edt_Favor->clear();
            d.Edt_Cheque->clear();
            digita(d.Edt_Cheque, "ab12");
            d.Edt_Valor->setText("1.234,56");
            d.Dt_Data->setDate(QDate(2026, 12, 15));
            digita(d.Edt_Historico, "aluguel");
            digita(d.Edt_Favor1, "dezembro");
            digita(d.Edt_Favor, "imobiliaria sol");
            d.Edt_Obs->setPlainText("linha 1\nlinha 2");
            script.clearMessages();
            d.TFrame21->Btn_Salvar->click();
            EXPECT_TRUE(script.texts().isEmpty()) << script.lastText().toStdString();
        });
        tecla(l, Qt::Key_Insert);
        // After the insertion the list stands on the new cheque, not on 000010, which was there
        // first. The Enter key further down relies on this to open AB12.
        EXPECT_EQ(l.Qr_Lista->fieldByName("CHEQUE").asString(), "AB12");
        // Altered: the number stays, the new values and the user of the change are written.
        script.onForm<TFrm_DetalhesCheques>([&](TFrm_DetalhesCheques& d) {
            EXPECT_EQ(d.windowTitle(), "Alteração de Cheques");
            EXPECT_FALSE(d.Edt_Cheque->isEnabled());
            EXPECT_EQ(d.Edt_Cheque->text(), "AB12");
            EXPECT_EQ(d.Edt_Favor->text(), "IMOBILIARIA SOL");
            EXPECT_EQ(d.Edt_Obs->toPlainText(), "linha 1\nlinha 2");
            d.Edt_Valor->setText("1.300,00");
            d.TFrame21->Btn_Salvar->click();
        });
        tecla(l, Qt::Key_Return);
        EXPECT_EQ(l.Qr_Lista->fieldByName("CHEQUE").asString(), "AB12");
        l.close();
    });
    // The first row shows that the refused attempts left 000010 as it was. In the second, 1300.00
    // has replaced 1234.56, the text typed in small letters is stored in capitals, the notes keep
    // their case and line break, and ANA stands both as the user who entered it and as the one who
    // changed it.
    EXPECT_EQ(cheques(), (QStringList{"4|000010|2026-12-01|50.00|<null>|<null>|<null>|<null>|E|<null>|<null>",
                                      "4|AB12|2026-12-15|1300.00|ALUGUEL|DEZEMBRO|IMOBILIARIA SOL|linha 1\nlinha 2|E|ANA|ANA"}));
}

// The status decides who owns a cheque: P blocks the deletion, E allows it. The test moves one
// cheque from P to E by saving it in the dialog, and then deletes it from the same list.
TEST_F(ConsultaChequesTest, APayablesChequeIsNotDeletedUntilItIsChangedInTheRegister)
{
    tdb.exec("insert into CHEQUE (CDCC, CHEQUE, DATA, VALOR, STATUS) values (4, '000020', '2026-12-01', 60, 'P')");
    naListaDeCheques([&](TFrm_ConsultaCheques& l) {
        script.clearMessages();
        tecla(l, Qt::Key_Delete);
        EXPECT_EQ(script.texts(), QStringList{"Este cheque foi emitido pelo contas a pagar e não pode ser deletado."});
        // Saved in the register, it becomes the register's own and may be deleted.
        script.onForm<TFrm_DetalhesCheques>([&](TFrm_DetalhesCheques& d) { d.TFrame21->Btn_Salvar->click(); });
        tecla(l, Qt::Key_Return);
        EXPECT_EQ(l.Qr_Lista->fieldByName("STATUS").asString(), "E");
        script.clearMessages();
        // The answer is queued ahead of the Delete key because the question is asked, and has to
        // be answered, inside that key press.
        script.answer(ui::Button::Yes);
        tecla(l, Qt::Key_Delete);
        EXPECT_EQ(script.texts(), QStringList{"Deseja excluir o Cheque 000020 ?"});
        EXPECT_EQ(l.Qr_Lista->recordCount(), 0);
        // An empty list: Enter says so without the point, Delete with it.
        script.clearMessages();
        tecla(l, Qt::Key_Return);
        tecla(l, Qt::Key_Delete);
        EXPECT_EQ(script.texts(), (QStringList{"Arquivo vazio", "Arquivo vazio."}));
        l.close();
    });
    EXPECT_TRUE(cheques().isEmpty());
}

TEST_F(ConsultaChequesTest, TheChequePrintsTwiceWithItsAmountInWords)
{
    // The second cheque belongs to account 9, which has no row in CONTA. It is kept out of the
    // first list by its account and feeds the second half of the test.
    tdb.exec("insert into CHEQUE (CDCC, CHEQUE, DATA, VALOR, STATUS, FAVOR, HISTORICO, FAVOR1) "
             "values (4, '000123', '2026-03-05', 1234.56, 'E', 'JOAO DA SILVA', 'ALUGUEL', 'MARCO');"
             "insert into CHEQUE (CDCC, CHEQUE, DATA, VALOR, STATUS) values (9, '000777', '2026-03-05', 1, 'E')");
    const QString extenso = "UM MIL, DUZENTOS E TRINTA E QUATRO REAIS E CINQUENTA E SEIS CENTAVOS ";
    naListaDeCheques([&](TFrm_ConsultaCheques& l) {
        script.onForm<report::ReportPreview>([](report::ReportPreview& p) { p.BtnFechar->click(); });
        l.TFrameBase1->Tblistar->click();
        EXPECT_EQ(script.pendingForms(), 0);
        // The document belongs to the report inside the list form, and this is a reference to it,
        // so it has to be read before the list is closed.
        const report::Document& doc = l.QuickRep1.document();
        ASSERT_EQ(doc.pages.size(), 1u);
        // value(0) gives an empty string when the band is missing, so a report without it fails
        // the counts below instead of reading past the end of the list.
        const QStringList textos = faixas(doc, "Cheque").value(0).split('|');
        for (const QString& t : {QStringLiteral("341"), QStringLiteral("0321"), QStringLiteral("4455-1"),
                                 QStringLiteral("ITAU MOVIMENTO"), QStringLiteral("000123"), QStringLiteral("1.234,56"),
                                 extenso, QStringLiteral("JOAO DA SILVA"), QStringLiteral("ALUGUEL"), QStringLiteral("MARCO")})
            EXPECT_EQ(textos.count(t), 2) << t.toStdString();
        // The two copies word the date differently, one with DE before the month and one without,
        // so each form is expected once where the other data appear twice.
        EXPECT_EQ(textos.count("05 de março de 2026"), 1);
        EXPECT_EQ(textos.count("05 março de 2026"), 1);
        EXPECT_EQ(textos.count("Pague por este cheque a quantia de"), 1);
        EXPECT_EQ(textos.count("Autorizado"), 2);
        // Laid out: the upper copy's amount under its caption, the lower copy's about 143 mm lower.
        std::vector<QRectF> posicoes;
        for (const report::PrintedBand* b : doc.bandsNamed("Cheque"))
            for (const report::TextBox& t : b->texts)
                if (t.text == extenso)
                    posicoes.push_back(t.rect);
        ASSERT_EQ(posicoes.size(), 2u);
        // (the page model is in millimetres)
        EXPECT_NEAR(posicoes[1].top() - posicoes[0].top(), 141, 3);
        EXPECT_GT(posicoes[1].left(), posicoes[0].left());
        l.close();
    });
    // A cheque whose account is gone prints the account cells' captions.
    naListaDeCheques([&](TFrm_ConsultaCheques& l) {
        script.onForm<report::ReportPreview>([](report::ReportPreview& p) { p.BtnFechar->click(); });
        l.TFrameBase1->Tblistar->click();
        const report::Document& doc = l.QuickRep1.document();
        const QStringList textos = faixas(doc, "Cheque").value(0).split('|');
        // With no account row to read, the four account cells show their own captions in both
        // copies. The amount still comes from the cheque, whose value of 1 prints as UM REAL.
        for (const char* t : {"banco", "Agencia", "Conta", "Nome", "UM REAL "})
            EXPECT_EQ(textos.count(t), 2) << t;
        l.close();
    }, 9);
}

} // namespace
