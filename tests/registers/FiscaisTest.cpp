// The fiscal tables: fiscal classifications, CFOP, ICMS rates of the point of sale and fiscal
// printers, each opened from its menu entry, printed, fed through its dialog, and deleted; the
// CFOP's alterations and deletions leave their audit rows in the change's own transaction.
#include "tests/registers/AmbienteCadastros.h"

#include "core/UnitTelaCampo.h"
#include "registers/ClasFisc.h"
#include "registers/TabelasFiscais.h"
#include "registers/TelaClas.h"
#include "registers/Unt_Aliquota.h"
#include "registers/Unt_DetalhesAliquotas.h"
#include "registers/Unt_DetalhesImpPaf.h"
#include "registers/Unt_DetalhesOpFiscal.h"
#include "registers/Unt_ImpPaf.h"
#include "registers/Unt_OpFiscal.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Drives the list and dialog screens behind the fiscal menu entries against a test database and
// checks the messages they show and the rows they leave. A test seeds rows with SQL, opens a list
// through naLista, queues in script the form handlers and answers that will be needed, and only
// then sends the key or click that calls for them. The list's current record carries over from
// step to step, so a locate comes before an action meant for another row. gravado reads tables
// back as one string per row, with columns joined by a bar and null spelled out.
class FiscaisTest : public AmbienteCadastros {
protected:
    // Sends the key to the grid itself, where the list's shortcuts are expected. The assertions
    // that follow a call rely on the dialog it opened having been handled and closed by the time
    // it returns.
    void tecla(TListaCadastro& l, Qt::Key k) { QTest::keyClick(l.Dbg_Grid, k); }
    void sai(TDetalheCadastro& d)
    {
        script.answer(ui::Button::Yes);
        d.TFrame21->_SairGrp->click();
    }
};

// Needs no database or screen, so it is a plain test outside the fixture. The table holds both
// sides of the rule: blanks around the number and a missing digit on one side of the comma are
// accepted, while a lone comma, a second comma, a point, a letter and an empty text are refused.
TEST(LeituraDecimal, OnlyACommaSeparatedNumberReads)
{
    const struct {
        const char* texto;
        bool le;
        double valor;
    } casos[] = {{"17,5", true, 17.5}, {" 3 ", true, 3}, {",5", true, 0.5}, {"1,", true, 1},
                 {",", false, 0},       {"1,2,3", false, 0}, {"1.5", false, 0}, {"", false, 0}, {"a", false, 0}};
    for (const auto& c : casos) {
        // The sentinel shows whether the output was written. For "17,5" it must become 17.5, but
        // for "1,2,3" it must still be -1, so a refused text leaves the caller's variable
        // untouched.
        double v = -1;
        EXPECT_EQ(LeDecimalVirgula(c.texto, &v), c.le) << c.texto;
        EXPECT_DOUBLE_EQ(v, c.le ? c.valor : -1) << c.texto;
    }
}

TEST_F(FiscaisTest, EachMenuEntryOpensItsListAndPrintsIt)
{
    // One row per table makes the first grid row and the single report line predictable. The rates
    // are chosen to show formatting: 15 must appear as 15,00 and 17.5 as 17,50.
    tdb.exec("insert into CLASFISC (CODIGO, DESCRCLAS, ALIQIPI) values ('84713012', 'COMPUTADORES', 15);"
             "insert into OPFISCAL (CFOP, DESCROP, TIPO) values ('5102', 'VENDA DE MERCADORIA', 4);"
             "insert into ALIQUOTA (CODIGO, PERCENTUAL) values ('T1', 17.5);"
             "insert into IMPRESSORASPAF (SERIE, MODELO, TERMINAL, CDLOJA) values ('BE0123', 'MP-4000', '001', '001')");
    // One case per menu entry, so a new list is covered by adding a row here and its seed above.
    // The sql text is compared as it stands, including its trailing space and letter case.
    const struct {
        const char* entrada;
        const char* titulo;
        const char* barra;
        const char* sql;
        QStringList grade;
        const char* primeiraCelula;   // second column of the first row, as the grid shows it
        const char* relatorio;
        QStringList cabecalhos;
        const char* linha;
    } casos[] = {
        {"ClassificacaoFiscal", "Cadastro de classificação fiscal", "Classificacão fiscal ",
         "Select * from CLASFISC order by codigo", {"Código", "Alíquota de IPI", "Descrição", "Cód Reduzido"}, "15,00",
         "Relatório de Classificação Fiscal", {"Código", "Descrição"}, "84713012|COMPUTADORES"},
        {"Cfop", "Cadastro de CFOP", "C F O P ", "Select * From OpFiscal order by cfop ",
         {"Código", "Descrição", "Usa Cofins", "Usa Pis", "Usa Icms", "Tipo"}, "VENDA DE MERCADORIA",
         "Relatório de Operações Fiscais", {"Código", "Descrição"}, "5102|VENDA DE MERCADORIA"},
        {"AliquotasIcmsPdv", "Cadastro de aliquotas para o PDV fiscal", "Alíquotas de ICMS ", "Select * from Aliquota ",
         {"Código", "Aliquota (%)"}, "17,50", "Relatório de Aliquotas", {"Código", "Alíquota (%)"}, "T1|17,50"},
        {"ImpressorasFiscais", "Impressoras Fiscais (PAF-ECF)", "Impressoras Fiscais ", "Select * from ImpressorasPaf ",
         {"Empresa", "Modelo da impressora", "Nº de série da impressora", "Nº do terminal associado a impressora"},
         "MP-4000", "Relatório de Impressoras Fiscais", {"Modelo", "Nº de série", "Caixa nº"}, "MP-4000|BE0123|001"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.entrada);
        // The base type is enough here because the loop touches only what the lists have in
        // common; the later tests name the concrete list.
        naLista<TListaCadastro>(c.entrada, [&](TListaCadastro& l) {
            confereAbertura(l, QString::fromUtf8(c.titulo), QString::fromUtf8(c.barra), c.sql, c.grade);
            EXPECT_EQ(l.Modelo->data(l.Modelo->index(0, 1)).toString(), QString::fromUtf8(c.primeiraCelula));

            // The printers' list has no grid keys: its report comes from the bar.
            script.onForm<report::ReportPreview>([](report::ReportPreview& p) { p.BtnFechar->click(); });
            l.TFrameBase1->Tblistar->click();
            // A preview that never opened would leave its handler queued, so zero pending forms
            // proves that the button really brought the report up.
            EXPECT_EQ(script.pendingForms(), 0);
            const report::Document& doc = l.QuickRep1.document();
            confereImpressao(doc, QString::fromUtf8(c.relatorio), c.cabecalhos);
            // Comparing the whole list of detail bands, not just the first, also catches a row
            // printed twice or a stray empty one.
            EXPECT_EQ(faixas(doc, "Detalhe"), QStringList{QString::fromUtf8(c.linha)});
            l.close();
        });
    }
}

TEST_F(FiscaisTest, AClassificationIsTypedByItsCodeWithRatesReadWithAComma)
{
    // The product points at classification 100 so that the deletion at the end can show that it
    // neither is refused nor touches the product.
    tdb.exec("insert into CLASFISC (CODIGO, DESCRCLAS) values ('100', 'VELHA');"
             "insert into MERCAD (CDMRC, DESCRMERC, CLASFISC) values ('P1', 'PRODUTO', '100')");
    naLista<TFrm_ClasFisc>("ClassificacaoFiscal", [&](TFrm_ClasFisc& l) {
        script.onForm<TFrm_DetalhesClas>([&](TFrm_DetalhesClas& d) {
            EXPECT_EQ(d.windowTitle(), "Inclusão de código de classificação fiscal");
            EXPECT_TRUE(d.Edt_Codigo->hasFocus());
            EXPECT_EQ(d.Edt_Ipi->text(), "");
            EXPECT_EQ(d.Edt_Tributado->currentText(), "T");
            digita(d.Edt_Codigo, "100");
            enter(d.Edt_Codigo);
            // The whole list of messages is compared, so the exit test must have complained
            // exactly once. Focus staying on the code shows that Enter did not move on past a
            // duplicate.
            EXPECT_EQ(script.texts(), QStringList{"Código já cadastrado"});
            EXPECT_TRUE(d.Edt_Codigo->hasFocus());
            digita(d.Edt_Nome, "outra");
            // Saved while the code keeps the focus: its exit test runs first, as on leaving it.
            d.Btn_SalvarGrp->click();
            EXPECT_EQ(script.lastText(), "Código já cadastrado");
            // Setting the text directly replaces the duplicate without typing. With the code now
            // free, the next save gets as far as the empty description, which is the following
            // check.
            d.Edt_Codigo->setText("200");
            d.Edt_Nome->clear();
            d.Btn_SalvarGrp->click();
            EXPECT_EQ(script.lastText(), "O campo Descrição não pode ser deixado em branco.");
            digita(d.Edt_Nome, "parafusos");
            digita(d.Edt_Ipi, "1.5x");   // the point becomes a comma, the letter is dropped
            EXPECT_EQ(d.Edt_Ipi->text(), "1,5");
            digita(d.Edt_Reduzido, "ab");
            // Page Down pressed in a field saves the dialog just as the button does; the record
            // looked for after the handler exists only if it worked.
            QTest::keyClick(d.Edt_Reduzido, Qt::Key_PageDown);
        });
        tecla(l, Qt::Key_Insert);
        // After an insertion the list stands on the new record, which is why the Return further
        // down opens 200 and not 100 without a locate.
        EXPECT_EQ(l.Qr_Lista->fieldByName("CODIGO").asString(), "200");

        // A rate that is no number fails the save and writes nothing; both rates emptied are none.
        script.clearMessages();
        script.onForm<TFrm_DetalhesClas>([&](TFrm_DetalhesClas& d) {
            EXPECT_EQ(d.windowTitle(), "Alteração de código de classificação fiscal");
            EXPECT_FALSE(d.Edt_Codigo->isEnabled());
            EXPECT_TRUE(d.Edt_Nome->hasFocus());
            EXPECT_EQ(d.Edt_Ipi->text(), "1,5");
            EXPECT_EQ(d.Edt_Reduzida->text(), "0");
            // Edt_Reduzida is the reduced rate, while Edt_Reduzido, filled during the insertion,
            // is the reduced code. The text is set directly so that the typing filter plays no
            // part and the save itself has to refuse the second comma.
            d.Edt_Reduzida->setText("1,2,3");
            d.Btn_SalvarGrp->click();
            EXPECT_EQ(script.texts().size(), 1);
            EXPECT_TRUE(d.isVisible());
            d.Edt_Ipi->clear();
            d.Edt_Reduzida->clear();
            // The status is typed into the combo's edit line rather than picked from its items,
            // and the row read back below must carry this I.
            d.Edt_Tributado->setEditText("I");
            d.Btn_SalvarGrp->click();
        });
        tecla(l, Qt::Key_Return);
        // The typed description and reduced code come back in capitals, and the emptied rates as
        // null rather than zero. Row 100 is included to show that altering 200 left its neighbour
        // alone.
        EXPECT_EQ(gravado("select CODIGO, DESCRCLAS, ALIQIPI, ALIQRED, STATUS, CODREDUZIDO from CLASFISC order by CODIGO"),
                  (QStringList{"100|VELHA|<null>|<null>|<null>|<null>", "200|PARAFUSOS|<null>|<null>|I|AB"}));

        // Esc leaves at once, without a question.
        script.clearMessages();
        script.onForm<TFrm_DetalhesClas>([&](TFrm_DetalhesClas& d) {
            // The rate was just stored as null, yet the dialog shows 0: on screen, a null rate and
            // a zero rate look the same.
            EXPECT_EQ(d.Edt_Ipi->text(), "0");
            QTest::keyClick(d.Edt_Nome, Qt::Key_Escape);
        });
        tecla(l, Qt::Key_Return);
        EXPECT_TRUE(script.texts().isEmpty());

        // A classification that products carry may still be deleted.
        l.Qr_Lista->locate("CODIGO", "100");
        script.answer(ui::Button::Yes);
        tecla(l, Qt::Key_Delete);
        EXPECT_EQ(script.lastText(), "Deseja Excluir VELHA ?");
        l.close();
    });
    EXPECT_EQ(gravado("select CODIGO from CLASFISC"), QStringList{"200"});
    // The product still carries 100 although that classification is gone: the deletion neither
    // cascades nor clears the reference.
    EXPECT_EQ(gravado("select CLASFISC from MERCAD"), QStringList{"100"});
}

TEST_F(FiscaisTest, ACfopAlterationAndDeletionAreAuditedInTheirOwnTransaction)
{
    // USAPIS is left null on purpose, to see how the dialog reads a flag that was never set and
    // what a later save makes of it.
    tdb.exec("insert into OPFISCAL (CFOP, DESCROP, TIPO, USAICMS, USAPIS, USACOFINS) values "
             "('5102', 'VENDA', 4, 'S', null, 'S')");
    // Ordering by DATA puts the audit rows in the order they were written, which the final
    // comparison of two rows depends on.
    const QString auditoria = "select TELA, OBS, USUARIO from USUARIOFEZ order by DATA";
    naLista<TFrm_OpFiscal>("Cfop", [&](TFrm_OpFiscal& l) {
        script.onForm<TFrm_DetalhesOpFiscal>([&](TFrm_DetalhesOpFiscal& d) {
            EXPECT_EQ(d.windowTitle(), "Inclusão de operações fiscais");
            EXPECT_EQ(d.RgPis->ItemIndex(), 0);
            digita(d.Edt_Codigo, "5102");
            digita(d.Edt_Descricao, "x");
            d.TFrame21->Btn_Salvar->click();
            EXPECT_EQ(script.lastText(), "Código já cadastrado");
            EXPECT_TRUE(d.Edt_Codigo->hasFocus());
            // Replaces the code that was refused as a duplicate. The description is then emptied
            // and given focus explicitly, so that the Enter checks below start from a known field.
            d.Edt_Codigo->setText("6108");
            d.Edt_Descricao->clear();
            d.Edt_Descricao->setFocus();
            digita(d.Edt_Descricao, QString::fromUtf8("operação não contribuinte"));
            enter(d.Edt_Descricao);
            EXPECT_TRUE(d.Edt_Obs->hasFocus());   // Enter moves on from the memo as from any field
            digita(d.Edt_Obs, "obs");
            enter(d.Edt_Obs);
            EXPECT_TRUE(d.Edt_Tipo->hasFocus());
            digita(d.Edt_Tipo, "a");               // dropped
            digita(d.Edt_Tipo, "2");
            // In the flag groups index 0 is stored as S and index 1 as N. Only Cofins is changed
            // here, so the new row must read S, S, N for ICMS, PIS and Cofins.
            d.RgCofins->setItemIndex(1);
            QTest::keyClick(d.Edt_Obs, Qt::Key_PageDown);
        });
        tecla(l, Qt::Key_Insert);
        // The description loses its accents and turns to capitals, while the observation typed as
        // "obs" is kept as it was.
        EXPECT_EQ(gravado("select CFOP, DESCROP, OBS, TIPO, USAICMS, USAPIS, USACOFINS from OPFISCAL order by CFOP"),
                  (QStringList{"5102|VENDA|<null>|4|S|<null>|S", "6108|OPERACAO NAO CONTRIBUINTE|obs|2|S|S|N"}));
        // An insertion writes no audit row; only alterations and deletions do.
        EXPECT_TRUE(gravado(auditoria).isEmpty());

        // A type the database refuses: the audit row written just before goes with the update.
        l.Qr_Lista->locate("CFOP", "5102");
        script.clearMessages();
        script.onForm<TFrm_DetalhesOpFiscal>([&](TFrm_DetalhesOpFiscal& d) {
            EXPECT_EQ(d.windowTitle(), "Alteração de operações fiscais");
            EXPECT_FALSE(d.Edt_Codigo->isEnabled());
            EXPECT_EQ(d.Edt_Tipo->text(), "4");
            EXPECT_EQ(d.RgIcms->ItemIndex(), 0);
            EXPECT_EQ(d.RgPis->ItemIndex(), 1);   // null reads as "Não"
            // Set directly, because typing goes through a filter that drops unwanted characters.
            // The lone comma therefore reaches the database, and the failure happens in the
            // update, after the audit row has been written.
            d.Edt_Tipo->setText(",");
            d.TFrame21->Btn_Salvar->click();
            EXPECT_EQ(script.texts().size(), 1);
            EXPECT_TRUE(d.isVisible());
            // If the audit row were committed apart from the update, it would show up here even
            // though the alteration failed.
            EXPECT_TRUE(gravado(auditoria).isEmpty());
            // An emptied type is valid and is stored as null, so the second save from the same
            // open dialog goes through.
            d.Edt_Tipo->clear();
            d.TFrame21->Btn_Salvar->click();
        });
        tecla(l, Qt::Key_Return);
        // PIS was never touched, yet null became N: the dialog showed the null as index 1 and the
        // save writes back what the groups show.
        EXPECT_EQ(gravado("select TIPO, USAPIS from OPFISCAL where CFOP = '5102'"), QStringList{"<null>|N"});
        // Two saves were tried but only one row exists, the one belonging to the save that
        // succeeded.
        EXPECT_EQ(gravado(auditoria), QStringList{QString::fromUtf8("Tela cfop|Alterou CFOP nº 5102|ANA")});

        // A deletion that another workstation's lock refuses leaves no audit row either.
        auto outra = tdb.connectAgain();
        Query trava(*outra);
        trava.setSql("update OPFISCAL set DESCROP = 'TRAVADA' where CFOP = '5102'");
        trava.execSql();
        l.Qr_Lista->locate("CFOP", "5102");
        script.clearMessages();
        script.answer(ui::Button::Yes);
        tecla(l, Qt::Key_Delete);
        EXPECT_EQ(script.texts().value(0), "Deseja excluir VENDA ?");
        // The first text is the question, answered with Yes.
        EXPECT_EQ(script.texts().size(), 2);   // the refusal
        // Releases the lock and discards the TRAVADA description, so the retry below finds the row
        // free and unchanged.
        outra->defaultTransaction().rollback();
        // Still only the alteration's row: the audit row of the refused deletion was undone with
        // it.
        EXPECT_EQ(gravado(auditoria).size(), 1);

        l.Qr_Lista->locate("CFOP", "5102");
        script.answer(ui::Button::Yes);
        tecla(l, Qt::Key_Delete);
        l.close();
    });
    EXPECT_EQ(gravado("select CFOP from OPFISCAL"), QStringList{"6108"});
    EXPECT_EQ(gravado(auditoria), (QStringList{QString::fromUtf8("Tela cfop|Alterou CFOP nº 5102|ANA"),
                                               QString::fromUtf8("Tela cfop|Excluiu CFOP nº 5102|ANA")}));
}

TEST_F(FiscaisTest, ARateInUseByAProductIsNotDeleted)
{
    // The existing T1 serves twice: first as the duplicate for the insertion, and later as the
    // rate to which the product is moved so that T2 can be deleted.
    tdb.exec("insert into ALIQUOTA (CODIGO, PERCENTUAL) values ('T1', 18)");
    naLista<TFrm_Aliquota>("AliquotasIcmsPdv", [&](TFrm_Aliquota& l) {
        script.onForm<TFrm_DetalhesAliquotas>([&](TFrm_DetalhesAliquotas& d) {
            EXPECT_EQ(d.windowTitle(), "Inclusão de aliquotas");
            EXPECT_TRUE(d.Edt_Codigo->hasFocus());
            // Typed in small letters, it must still be recognised as the stored T1.
            digita(d.Edt_Codigo, "t1");
            enter(d.Edt_Codigo);
            EXPECT_EQ(script.texts(), QStringList{"O código do aliquota já foi cadastrado"});
            digita(d.Edt_aliquota, "7");
            // Saved while the code keeps the focus: its exit test runs first, as on leaving it.
            d.TFrame21->Btn_Salvar->click();
            EXPECT_EQ(script.lastText(), "O código do aliquota já foi cadastrado");
            d.Edt_Codigo->setText("T2");
            // Empties the 7 typed above. With the code now unique, the blank rate is the only
            // thing left for the save to refuse.
            d.Edt_aliquota->clear();
            d.TFrame21->Btn_Salvar->click();
            EXPECT_EQ(script.lastText(), "O campo aliquota não pode ser deixado em branco.");
            digita(d.Edt_aliquota, "17,5");
            d.TFrame21->Btn_Salvar->click();
        });
        tecla(l, Qt::Key_Insert);
        // The comma typed in 17,5 arrives as the number 17.50, not as 175 or 17, and T1 keeps its
        // 18.
        EXPECT_EQ(gravado("select CODIGO, PERCENTUAL from ALIQUOTA order by CODIGO"), (QStringList{"T1|18.00", "T2|17.50"}));
        EXPECT_EQ(l.Qr_Lista->fieldByName("CODIGO").asString(), "T2");

        script.onForm<TFrm_DetalhesAliquotas>([&](TFrm_DetalhesAliquotas& d) {
            EXPECT_EQ(d.windowTitle(), "Alteração de aliquotas");
            EXPECT_FALSE(d.Edt_Codigo->isEnabled());
            EXPECT_TRUE(d.Edt_aliquota->hasFocus());
            // The dialog shows the rate without padding, 17,5, whereas the grid and the report
            // print 17,50.
            EXPECT_EQ(d.Edt_aliquota->text(), "17,5");
            d.Edt_aliquota->clear();
            d.TFrame21->Btn_Salvar->click();
            // The alteration words this message differently from the insertion, with a capital and
            // an accent, so the two texts are checked separately.
            EXPECT_EQ(script.lastText(), "O campo Alíquota não pode ser deixado em branco.");
            d.Edt_aliquota->setText("12");
            d.TFrame21->Btn_Salvar->click();
        });
        tecla(l, Qt::Key_Return);
        EXPECT_EQ(gravado("select PERCENTUAL from ALIQUOTA where CODIGO = 'T2'"), QStringList{"12.00"});

        // The product is added while the list is already open, so the check on deletion has to
        // look at the table at that moment rather than at anything read on opening.
        tdb.exec("insert into MERCAD (CDMRC, DESCRMERC, CDALIQUOTA) values ('P1', 'PRODUTO', 'T2')");
        script.clearMessages();
        tecla(l, Qt::Key_Delete);
        // This is the only message, so the refusal comes before any confirmation; no answer is
        // queued for that reason.
        EXPECT_EQ(script.texts(), QStringList{"Existem produtos com esta aliquota. A exclusão não será realizada."});
        // Moves the product to T1, which frees T2. Nothing else changes, so the same key on the
        // same record now gets as far as the question.
        tdb.exec("update MERCAD set CDALIQUOTA = 'T1'");
        script.answer(ui::Button::Yes);
        tecla(l, Qt::Key_Delete);
        // The question names the rate by its percentage, 12, and not by its code T2.
        EXPECT_EQ(script.lastText(), "Deseja Excluir 12 ?");
        l.close();
    });
    EXPECT_EQ(gravado("select CODIGO from ALIQUOTA"), QStringList{"T1"});
}

TEST_F(FiscaisTest, APrinterNamesAKnownStoreAndAnAlterationMayChangeItsSerial)
{
    // The printer belongs to store 002, which is not in LOJA; 001 is the only store that the
    // lookup and the store check can find.
    tdb.exec("insert into LOJA (CDLOJA, FANTASIA) values ('001', 'MATRIZ');"
             "insert into IMPRESSORASPAF (SERIE, MODELO, TERMINAL, CDLOJA) values ('BE01', 'MP-4000', '1', '002')");
    naLista<TFrm_ImpPaf>("ImpressorasFiscais", [&](TFrm_ImpPaf& l) {
        // The total's label is checked by its ending only, so its caption can change without
        // breaking the test.
        EXPECT_TRUE(l.lbl_totitens->text().endsWith(" 1"));
        // No grid key opens anything.
        for (Qt::Key k : {Qt::Key_Insert, Qt::Key_Return, Qt::Key_Delete, Qt::Key_Shift})
            tecla(l, k);
        EXPECT_TRUE(script.texts().isEmpty());

        script.onForm<TFrm_DetalhesImpPaf>([&](TFrm_DetalhesImpPaf& d) {
            EXPECT_EQ(d.windowTitle(), "Inclusão de impressora fiscal");
            EXPECT_TRUE(d.Edt_Serie->hasFocus());
            digita(d.Edt_Serie, "be01");
            enter(d.Edt_Serie);
            EXPECT_EQ(script.texts(), QStringList{"A impressora fiscal já foi cadastrada"});
            // Saved while the series keeps the focus: its exit test runs first, as on leaving it.
            d.TFrame21->Btn_Salvar->click();
            EXPECT_EQ(script.lastText(), "A impressora fiscal já foi cadastrada");
            // Once the serial is unique, the save reports the next obstacle. The store is still
            // empty at that point, and an insertion requires one.
            d.Edt_Serie->setText("BE02");
            digita(d.Edt_Modelo, "mp-2100");
            digita(d.Edt_Caixa, "0a2");
            EXPECT_EQ(d.Edt_Caixa->text(), "02");
            d.TFrame21->Btn_Salvar->click();
            EXPECT_EQ(script.lastText(), "O campo Empresa não pode ser deixado em branco.");
            // No store starts with this code in the table, so leaving the field must bring the
            // message and return the focus. Pending events are processed first, so that whatever
            // the focus change queued has run before the checks.
            digita(d.ComboEmpresa, "9");
            d.Edt_Caixa->setFocus();
            QCoreApplication::processEvents();
            EXPECT_EQ(script.lastText(), "A empresa não foi cadastrada.");
            EXPECT_TRUE(d.ComboEmpresa->hasFocus());
            // The store button's lookup writes the chosen store and its name.
            script.onForm<TFrm_TelaCampo>([](TFrm_TelaCampo& t) { t.Escolha(); });
            d.BtnLocal1->click();
            EXPECT_EQ(d.ComboEmpresa->text(), "001");
            EXPECT_EQ(d.LblLocal1->text(), "MATRIZ");
            d.TFrame21->Btn_Salvar->click();
        });
        // The bar's button takes the place of the Insert key used in the other lists, since this
        // grid ignores it.
        l.TFrameBase1->TbIncluir->click();
        EXPECT_EQ(l.Qr_Lista->fieldByName("SERIE").asString(), "BE02");
        EXPECT_TRUE(l.lbl_totitens->text().endsWith(" 1"));   // a save does not recount

        l.Qr_Lista->locate("SERIE", "BE01");
        script.onForm<TFrm_DetalhesImpPaf>([&](TFrm_DetalhesImpPaf& d) {
            EXPECT_EQ(d.windowTitle(), "Alteração de impressoras fiscais");
            EXPECT_TRUE(d.Edt_Serie->isEnabled());
            EXPECT_TRUE(d.Edt_Serie->hasFocus());
            d.Edt_Caixa->clear();
            d.TFrame21->Btn_Salvar->click();
            EXPECT_EQ(script.lastText(), "O campo Caixa nº não pode ser deixado em branco.");
            d.Edt_Caixa->setText("3");
            // The serial stays editable in an alteration, so the save has to find the row by its
            // former serial, BE01, while writing BE09.
            d.Edt_Serie->setText("BE09");
            // Unlike an insertion, an alteration accepts an empty store, which is then stored as
            // null.
            d.ComboEmpresa->clear();
            d.TFrame21->Btn_Salvar->click();
        });
        // The signal is emitted directly with an index on the current record's row, which opens
        // the alteration without depending on where the row is drawn.
        l.Dbg_Grid->doubleClicked(l.Modelo->index(l.Qr_Lista->recNo(), 0));
        // Two rows, with BE01 gone, prove that the serial was changed in place and no copy was
        // added. The terminal is kept as text, so 02 retains its leading zero.
        EXPECT_EQ(gravado("select SERIE, MODELO, TERMINAL, CDLOJA from IMPRESSORASPAF order by SERIE"),
                  (QStringList{"BE02|MP-2100|02|001", "BE09|MP-4000|3|<null>"}));

        l.Qr_Lista->locate("SERIE", "BE09");
        script.answer(ui::Button::Yes);
        l.TFrameBase1->TbExcluir->click();
        EXPECT_EQ(script.lastText(), "Deseja Excluir BE09 ?");
        // Two printers existed before the deletion and one is left, so the label agrees with the
        // table.
        EXPECT_TRUE(l.lbl_totitens->text().endsWith(" 1"));
        l.close();
    });
    EXPECT_EQ(gravado("select SERIE from IMPRESSORASPAF"), QStringList{"BE02"});
}

} // namespace
