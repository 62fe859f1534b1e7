// The references: the reference window opened as its list opens it (Qr_Refer on a row, ModoEdicao
// "A", or "I"), its loading, amounts, code checks and exit; the save with its numbering and the
// three choosers that generate one product per colour and size; and the list from its menu entry.
#include "tests/registers/AmbienteCadastros.h"
#include "tests/products/EstiloColunasLista.h"

#include "core/Unt_FrameBase.h"
#include "core/Unt_FrameSalvaESai.h"
#include "db/BrLocale.h"
#include "products/EscolhaReferencia.h"
#include "products/FICHAMRC.h"
#include "products/Refer.h"
#include "products/TabelasProdutos.h"
#include "core/RegistroLido.h"
#include "products/TelaRef.h"

#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QDate>
#include <QGroupBox>
#include <QHeaderView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>

namespace {

// Fixture for the reference tests: the constructor fills the tables, naJanela opens the reference
// window modally with a scripted driver, and the small static helpers type, leave edits and tick
// lists the way a user would. The tests share the counters SEQREF 41 and SEQPROD 100 as their
// starting point, so a first saved reference becomes 42 and a first generated product 101. Forms
// that a save or a click brings up are scripted before the action that shows them, because the
// modal call does not return until they close.
class ReferenciaTest : public AmbienteCadastros {
protected:
    // The seed is read back as literal numbers and texts in the tests below, so a changed row here
    // usually means changed expectations there.
    ReferenciaTest()
    {
        RegistraJanelasTabelasProdutos();
        principal->ComboEmpresa->clear();
        principal->ComboEmpresa->addItem(QStringLiteral("001   -  LOJA UM"));
        // Several rows exist for one edge case: group G3 has an empty description, FORNEC 8 is of
        // type T, reference 6 is of type S and stays out of the product list, and reference 7 has
        // a group G0 that GRUPO lacks. Colours and sizes are inserted out of order on purpose for
        // the checks: 02 AZUL comes first by description, while 01 comes first by code, and the
        // tests tell the two orders apart.
        tdb.exec("insert into CONFIG (SEQREF, SEQPROD) values (41, 100);"
                 "insert into PARAMETROS (CDLOJA, MARCAEMPRESAS, TAMDESCRPRODUTO) values ('001', 'S', '1');"
                 "insert into LOJA (CDLOJA, RAZAO, TLOJA, TIPOLOJA) values ('001', 'LOJA UM', 'P', '1');"
                 "insert into LOJA (CDLOJA, RAZAO, TLOJA, TIPOLOJA) values ('002', 'LOJA DOIS', 'P', '2');"
                 "insert into LOJA (CDLOJA, RAZAO, TLOJA, TIPOLOJA) values ('003', 'DEPOSITO', 'P', '3');"
                 "insert into GRUPO (CDGRUPO, DESCRGRUPO) values ('G1', 'FERRAGENS');"
                 "insert into GRUPO (CDGRUPO, DESCRGRUPO) values ('G3', '');"
                 "insert into SUBGRUPO (CDSGRUPO, DESCRSGRUPO) values ('S1', 'PARAFUSOS');"
                 "insert into LINHA (CDLINHA, DESCRLINHA) values ('L1', 'VERAO');"
                 "insert into UNIDADE (CDUND, DESCRUND) values ('UND', 'UNIDADE');"
                 "insert into UNIDADE (CDUND, DESCRUND) values ('CX', 'CAIXA');"
                 "insert into ALIQUOTA (CODIGO, PERCENTUAL) values ('II', 0);"
                 "insert into ALIQUOTA (CODIGO, PERCENTUAL) values ('T1', 18);"
                 "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (7, 'ACME LTDA', 'ACME', 'F');"
                 "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (8, 'TRANSPORTES SA', 'RAPIDO', 'T');"
                 "insert into CLASFISC (CODIGO, DESCRCLAS) values ('7318', 'PARAFUSOS DE ACO');"
                 "insert into OPFISCAL (CFOP, DESCROP, TIPO) values ('5.102', 'VENDA', 4);"
                 "insert into COR (CDCOR, DESCRCOR) values ('02', 'AZUL');"
                 "insert into COR (CDCOR, DESCRCOR) values ('01', 'VERMELHO');"
                 "insert into COR (CDCOR, DESCRCOR) values ('03', 'BRANCO');"
                 "insert into TAMANHO (CDTAM, DESCRTAM) values ('M', 'MEDIO');"
                 "insert into TAMANHO (CDTAM, DESCRTAM) values ('G', 'GRANDE');"
                 "insert into TAMANHO (CDTAM, DESCRTAM) values ('P', 'PEQUENO');"
                 "insert into TAMANHO (CDTAM, DESCRTAM) values ('X', 'EXTRA');"
                 "insert into REFERENCIA (CDREF, DESCRREF, CDFRN, CDGRUPO, CDSGRUP, CDUND, CDALIQUOTA, CUSTO, CUSTOINT, PERCVENDA,"
                 " PRVENDA1, PRVENDA2, TIPOPRODUTO, VENDASN, INCIDECUSTO, MAT_CONSIGNADO, DATACAD, DATAUA, OBS, CFOP, VALORIPI,"
                 " CDMRCREDUZIDO, MARCA, CUSTOMED)"
                 " values ('5', 'CAMISA POLO', 7, 'G1', 'S1', 'UND', 'T1', 12.5, 2.5, 20, 25, 30, 'P', 'N', 'N', 'S',"
                 " '2024-01-10', '2024-02-11', 'nota da camisa', '5.102', 0, '12', 'VELHA', 9);"
                 "insert into IMPOSTOREF (CDREF, ICMS, ICMSVENDA, VLRICMSST, CUSTOSUBST, IPI, CODBARRAS, ESPECIETRIB, TIPOSUBST,"
                 " ORIGMERC, ESPECIECOFINS, TIPOPIS, ICMSMOD, TRIBIPI, CLASSIPI, NCM, CDCOR)"
                 " values ('5', 12, 18, 3.25, 4.5, 0, '789123', '00 ', '1', '2', '01', '01', '0', '0', '1', '61091000', 'X');"
                 "insert into REFERENCIA (CDREF, DESCRREF, TIPOPRODUTO) values ('6', 'SERVICO DE BORDADO', 'S');"
                 "insert into REFERENCIA (CDREF, DESCRREF, TIPOPRODUTO, CDGRUPO) values ('7', 'BERMUDA', 'P', 'G0');"
                 "insert into IMPOSTOREF (CDREF, NCM) values ('7', '11112222')");
        // Starts the test with an empty message record, so that checks on script.texts() see
        // nothing left from the setup.
        script.clearMessages();
    }
    ~ReferenciaTest() override
    {
        // naJanela creates this form at most once and reuses it, so it is released here, after the
        // last window. Deleting a null pointer does nothing, which covers a test that did not
        // create it.
        delete Frm_fichaMrc;
    }

    // Opens the reference window as the list does and hands it to `drive`, which closes it or
    // leaves it to be closed; `depois` drives the forms the save shows (the choosers).
    void naJanela(const QString& modo, const QString& cdref, std::function<void(TFrm_DetalhesRef&)> drive)
    {
        // The window works on the current row of this shared query, so the query has to be open
        // and positioned before the window is built.
        Query& lista = *dm->Qr_Refer;
        lista.close();
        // The left join keeps reference 7, which has no supplier. The type filter leaves out
        // reference 6, so the list holds 5 and 7.
        lista.setSql("select REFERENCIA.*, FORNEC.FANTASIAFORNEC from REFERENCIA left join FORNEC on FORNEC.CDFRN = REFERENCIA.CDFRN"
                     " where REFERENCIA.TIPOPRODUTO = 'P' order by REFERENCIA.CDREF");
        lista.open();
        // An empty code, used with mode "I", leaves the query on its first row. A failed ASSERT
        // returns from naJanela alone: the window is not opened, but the calling test goes on with
        // its next statement.
        if (!cdref.isEmpty())
            ASSERT_TRUE(lista.locate("CDREF", cdref));
        // Mode and context are set before the window is constructed below, so it finds them
        // whether it reads them while being built or while being shown.
        principal->ModoEdicao = modo;
        principal->ContextoMenu = "Tabelas";
        principal->TipoProduto = "Produto";
        // Kept between calls within a test. The reference's remarks are shown in this form's
        // MemObs and not in the reference window itself.
        if (!Frm_fichaMrc)
            Frm_fichaMrc = new TFrm_fichaMrc;
        script.clearMessages();
        // Registered before ui::modal, which blocks until the window closes; the driver runs
        // inside that call. Capturing `drive` by reference works because this frame outlives the
        // modal call.
        script.onForm<TFrm_DetalhesRef>([&](TFrm_DetalhesRef& w) {
            drive(w);
            // A driver may simply return with the window open. The "Sim" is queued before the
            // click, since the exit question is asked during the click and needs its answer ready.
            if (w.isVisible()) {
                script.answer(ui::Button::Yes);
                w.Btn_Sair->click();
            }
        });
        // The window is reached through the global pointer, as in the program, and not through a
        // local one.
        Frm_DetalhesRef = new TFrm_DetalhesRef;
        ui::modal(Frm_DetalhesRef);
        // Both counts must be zero: a chooser that was scripted but did not open, or an answer
        // that no question used, fails the test here. Tests rely on it to prove that a form was
        // really shown.
        EXPECT_EQ(script.pendingForms(), 0);
        EXPECT_EQ(script.pendingAnswers(), 0);
        // Carries out pending deleteLater calls now, so that a window from one call does not
        // linger into the next one of the same test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void sai(QWidget* edit)
    {
        // Tab moves the focus on, which is what triggers the edit's exit handling. The events are
        // then processed so that work queued by the exit, such as the focus coming back, is done
        // before the test looks.
        QTest::keyClick(edit, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    static void digitaEm(QLineEdit* e, const QString& texto)
    {
        // Sends real keys instead of calling setText, so the edit's key handling takes part: "1.5"
        // arrives as "1,5" and "camiseta" is stored in capitals. The old text is selected first
        // and so replaced. An empty text needs Backspace, because keyClicks with an empty string
        // sends no key and would leave the old text.
        e->setFocus();
        e->selectAll();
        if (texto.isEmpty())
            QTest::keyClick(e, Qt::Key_Backspace);
        else
            QTest::keyClicks(e, texto);
    }
    static void marca(QListWidget* lista, const QStringList& codigos)
    {
        // The code is the item's text up to its first blank, so "02    AZUL" gives "02". Items not
        // named are unticked, which also clears the ticks a chooser sets by itself.
        for (int i = 0; i < lista->count(); ++i)
            lista->item(i)->setCheckState(codigos.contains(lista->item(i)->text().section(' ', 0, 0)) ? Qt::Checked : Qt::Unchecked);
    }
    // The three choosers after a save: the colours and sizes ticked by code, the stores as shown.
    void escolhe(const QStringList& cores, const QStringList& tamanhos, std::function<void(TFrm_EscolhaLocal1&)> lojas = {})
    {
        script.onForm<TFrm_EscolhaCor>([cores](TFrm_EscolhaCor& w) {
            marca(w.ChkCor, cores);
            w.TFrame21->Btn_Salvar->click();
        });
        script.onForm<TFrm_EscolhaTam>([tamanhos](TFrm_EscolhaTam& w) {
            marca(w.ChkTam, tamanhos);
            w.TFrame21->Btn_Salvar->click();
        });
        script.onForm<TFrm_EscolhaLocal1>([lojas](TFrm_EscolhaLocal1& w) {
            if (lojas)
                lojas(w);
            w.TFrame21->Btn_Salvar->click();
        });
    }
};

// Loads reference 5 and compares the edits with the seeded row, then leaves without saving and
// checks that the tables did not change.
TEST_F(ReferenciaTest, ChangeModeShowsTheReferenceAndKeepsWhatIsTypedOnTheTaxTab)
{
    naJanela("A", "5", [&](TFrm_DetalhesRef& w) {
        EXPECT_EQ(w.windowTitle(), QString::fromUtf8("Alteração da referência 5  CAMISA POLO"));
        EXPECT_EQ(w.PageControle->currentWidget(), w.TsProduto);
        EXPECT_TRUE(w.Edt_Desc->hasFocus());
        EXPECT_FALSE(w.Edt_codigo->isEnabled());
        // The number of decimals depends on the field: four for the cost, three for the internal
        // cost and two for the percentage.
        EXPECT_EQ(w.Edt_Custo->text(), "12,5000");
        EXPECT_EQ(w.Edt_CustoInt->text(), "2,500");
        EXPECT_EQ(w.Edt_Percentual->text(), "20,00");
        // Cost plus internal cost, raised by the percentage: 12.5 + 2.5 = 15, and 15 plus 20 % is
        // 18. The next label is the first price less that total, 25 - 18 = 7.
        EXPECT_EQ(w.LblTotal->text(), "18,00");
        EXPECT_EQ(w.LblDif->text(), "7,00");
        EXPECT_EQ(w.LblDescGrupo->text(), "FERRAGENS");
        EXPECT_EQ(w.LblFantasia->text(), "ACME");
        EXPECT_EQ(w.LblAliq->text(), "18,00 %");
        EXPECT_EQ(w.LblOperacao->text(), "VENDA");
        // In these groups item 0 stands for 'S' and item 1 for 'N': VENDASN and INCIDECUSTO are
        // 'N', while MAT_CONSIGNADO is 'S'.
        EXPECT_EQ(w.RgVende.ItemIndex(), 1);
        EXPECT_EQ(w.RgIncideCusto.ItemIndex(), 1);
        EXPECT_EQ(w.RgConsig.ItemIndex(), 0);
        EXPECT_FALSE(w.RgMateriaPrima.caixa->isVisible());
        EXPECT_EQ(Frm_fichaMrc->MemObs->toPlainText(), "nota da camisa");
        // As stored, with the decimal comma: read back, they keep their value.
        EXPECT_EQ(w.Edt_Icms->text(), "12,00");
        EXPECT_EQ(w.Edt_IcmsVenda->text(), "18,00");
        EXPECT_EQ(w.Edt_VlrIcmsSt->text(), "3,25");
        EXPECT_EQ(w.Edt_CustoSubst->text(), "4,50");
        EXPECT_EQ(w.Edt_CodBarras->text(), "789123");
        EXPECT_EQ(w.Edt_Ncm->text(), "61091000");
        // The stored value is '00 ' with its padding blank, and it still has to select the entry
        // beginning with "00".
        EXPECT_EQ(w.CbxEspecie->currentText(), "00  - Tributada integralmente");
        EXPECT_EQ(w.CbxOrigemMerc->currentIndex(), 2);

        // What is typed on the tax tab survives a visit to another tab.
        w.PageControle->setCurrentWidget(w.TsImpostos);
        // The amount is formatted when the focus moves on to the bar code, which is why the later
        // check expects "7,00" and not "7".
        digitaEm(w.Edt_Icms, "7");
        digitaEm(w.Edt_CodBarras, "555");
        sai(w.Edt_CodBarras);
        w.PageControle->setCurrentWidget(w.TsOutros);
        EXPECT_TRUE(w.Edt_Custo->hasFocus());
        // If coming back to the tab loaded the row again, the edits would show 12,00 and 789123
        // here.
        w.PageControle->setCurrentWidget(w.TsImpostos);
        EXPECT_EQ(w.Edt_Icms->text(), "7,00");
        EXPECT_EQ(w.Edt_CodBarras->text(), "555");

        // Esc and "Não": everything stays as typed; "Sim" closes and writes nothing.
        script.answer(ui::Button::No);
        QTest::keyClick(w.Edt_CodBarras, Qt::Key_Escape);
        EXPECT_TRUE(w.isVisible());
        // Exactly one message: the typed values raise no complaint of their own on the way out.
        EXPECT_EQ(script.texts(), QStringList{"Deseja sair ?"});
        EXPECT_EQ(w.Edt_CodBarras->text(), "555");
        script.answer(ui::Button::Yes);
        QTest::keyClick(w.Edt_CodBarras, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
    });
    // Reads one column from the tax row and one from the reference row, so a write to either would
    // show: the typed 555 is absent and the change date is still the seeded one.
    EXPECT_EQ(gravado("select CODBARRAS, DATAUA from IMPOSTOREF join REFERENCIA on REFERENCIA.CDREF = IMPOSTOREF.CDREF"
                      " where IMPOSTOREF.CDREF = '5'"),
              QStringList{"789123|2024-02-11"});
    EXPECT_EQ(dm->Qr_Refer->fieldByName("CDREF").asString(), "5");
}

// Covers the values a new reference starts with, then what leaving an edit does to its text: cost
// and price edits fill in zeros, tax edits may stay empty.
TEST_F(ReferenciaTest, InsertModeStartsWithItsDefaultsAndFormatsTheAmountsOnExit)
{
    naJanela("I", "", [&](TFrm_DetalhesRef& w) {
        EXPECT_EQ(w.windowTitle(), QString::fromUtf8("Inclusão de referências "));
        EXPECT_EQ(w.Edt_codigo->text(), "");
        EXPECT_EQ(w.Edt_Unidade->text(), "UND");
        EXPECT_EQ(w.Edt_Aliq->text(), "II");
        EXPECT_EQ(w.LblAliq->text(), "0,00 %");
        EXPECT_EQ(w.Edt_Custo->text(), "0,0000");
        EXPECT_EQ(w.LblTotal->text(), "0,00");
        EXPECT_EQ(w.LblDif->text(), "0,00");
        // Shown as a bare "0", unlike the cost, which starts already formatted.
        EXPECT_EQ(w.Edt_IcmsVenda->text(), "0");
        EXPECT_EQ(w.CbxEspecie->currentText(), "102 -Tributada sem permissao de credito");
        EXPECT_EQ(w.cbXmodicms->currentIndex(), 3);
        EXPECT_EQ(w.CbxPis->currentText().left(2), "07");
        // Follows from TAMDESCRPRODUTO = '1' in the seed; the loop at the end of the test covers
        // the other values.
        EXPECT_EQ(w.Edt_Desc->maxLength(), 58);

        w.PageControle->setCurrentWidget(w.TsOutros);
        digitaEm(w.Edt_Custo, "10");
        sai(w.Edt_Custo);
        EXPECT_EQ(w.Edt_Custo->text(), "10,0000");
        EXPECT_EQ(w.LblTotal->text(), "0,00") << "leaving the cost computes nothing";
        digitaEm(w.Edt_Percentual, "50");
        sai(w.Edt_Percentual);
        // The total is worked out when the percentage is left: cost 10 plus internal cost 0,
        // raised by 50 %, is 15.
        EXPECT_EQ(w.LblTotal->text(), "15,00");
        digitaEm(w.Edt_Preco[2], "1.5");
        // Checked before the exit: the point has already become a comma while typing, and leaving
        // the edit only adds the second decimal.
        EXPECT_EQ(w.Edt_Preco[2]->text(), "1,5");
        sai(w.Edt_Preco[2]);
        EXPECT_EQ(w.Edt_Preco[2]->text(), "1,50");
        digitaEm(w.Edt_Preco[3], "");
        sai(w.Edt_Preco[3]);
        EXPECT_EQ(w.Edt_Preco[3]->text(), "0,00");

        // A tax amount emptied stays empty; one that is no number is told and keeps the focus.
        w.PageControle->setCurrentWidget(w.TsImpostos);
        digitaEm(w.Edt_Icms, "");
        sai(w.Edt_Icms);
        EXPECT_EQ(w.Edt_Icms->text(), "");
        EXPECT_TRUE(script.texts().isEmpty());
        w.Edt_PercIpi->setFocus();
        w.Edt_PercIpi->selectAll();
        // Pasted with Shift+Insert, so the malformed number enters as one piece and not key by
        // key.
        QGuiApplication::clipboard()->setText("1,2,3");
        QTest::keyClick(w.Edt_PercIpi, Qt::Key_Insert, Qt::ShiftModifier);
        sai(w.Edt_PercIpi);
        EXPECT_EQ(script.texts(), QStringList{br::mensagemNumeroInvalido("1,2,3")});
        EXPECT_EQ(w.Edt_PercIpi->text(), "1,2,3");
        EXPECT_TRUE(w.Edt_PercIpi->hasFocus());
        // Puts a readable number back before naJanela closes the window.
        digitaEm(w.Edt_PercIpi, "2");
    });

    // Only '0' gives the short limit of 27; '1' and an empty parameter both give 58. The parameter
    // is changed before the window opens, and a new window is opened for each value.
    for (const auto& [valor, limite] : {std::pair{"0", 27}, std::pair{"1", 58}, std::pair{"", 58}}) {
        tdb.exec(QStringLiteral("update PARAMETROS set TAMDESCRPRODUTO = '%1'").arg(QString::fromLatin1(valor)));
        naJanela("I", "", [&, limite = limite](TFrm_DetalhesRef& w) { EXPECT_EQ(w.Edt_Desc->maxLength(), limite) << valor; });
    }
}

// DescricoesF2 checks the codes of the tab in view, stops at the first one it cannot find, tells
// it, puts the focus on its edit and returns false. The table runs it over one deviation at a time
// from a set of good codes.
TEST_F(ReferenciaTest, CodeChecksReportTheFirstMissingCodeOfTheTabInView)
{
    // An empty `mensagens` also means that the call must return true. A null `foco` means that the
    // focus is not checked.
    struct Caso {
        const char* nome;
        std::function<void(TFrm_DetalhesRef&)> digita;
        QStringList mensagens;
        const char* foco;
    };
    // "Not found" is wider than "no such row": G3 is in GRUPO, but its empty description counts as
    // missing. It is also narrower than the lookup: supplier 8 is a carrier and passes here,
    // though the supplier lookup does not offer it.
    const Caso casos[] = {
        {"all found", [](TFrm_DetalhesRef&) {}, {}, nullptr},
        // The group is looked up as typed, the unit trimmed (the database pads a trailing blank).
        {"a group with a leading blank", [](TFrm_DetalhesRef& w) { w.Edt_Grupo->setText(" G1"); },
         {QString::fromUtf8("O código do grupo não foi encontrado.\rCadastre-o em Tabelas > Estoque > Grupos.")}, "Edt_Grupo"},
        {"a unit with a leading blank is found", [](TFrm_DetalhesRef& w) { w.Edt_Unidade->setText(" CX"); }, {}, nullptr},
        {"a group without a description", [](TFrm_DetalhesRef& w) { w.Edt_Grupo->setText("G3"); },
         {QString::fromUtf8("O código do grupo não foi encontrado.\rCadastre-o em Tabelas > Estoque > Grupos.")}, "Edt_Grupo"},
        {"only the first of several", [](TFrm_DetalhesRef& w) {
             // Both codes are unknown, yet one message is expected: the line is checked before the
             // supplier and ends the check.
             w.Edt_Linha->setText("ZZ");
             w.Edt_CdFrn->setText("99");
         },
         {QString::fromUtf8("O código da linha não foi encontrado.")}, "Edt_Linha"},
        {"a carrier passes the supplier check", [](TFrm_DetalhesRef& w) { w.Edt_CdFrn->setText("8"); }, {}, nullptr},
        {"the old empty CFOP passes", [](TFrm_DetalhesRef& w) { w.Edt_CfOp->setText(" 0.00000"); }, {}, nullptr},
        {"a rate not registered", [](TFrm_DetalhesRef& w) { w.Edt_Aliq->setText("ZZ"); },
         {QString::fromUtf8("O código da aliquota não foi cadastrado.")}, "Edt_Aliq"},
        {"a CFOP not registered is emptied", [](TFrm_DetalhesRef& w) { w.Edt_CfOp->setText("9.999"); },
         {QString::fromUtf8("Operação não cadastrada.")}, nullptr},
    };
    naJanela("A", "5", [&](TFrm_DetalhesRef& w) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nome);
            // Set again for every case, because the tab in view decides which codes are checked.
            w.PageControle->setCurrentWidget(w.TsProduto);
            // Restores good codes first, so the wrong code of the previous case cannot answer for
            // the present one.
            w.Edt_Grupo->setText("G1");
            w.Edt_Unidade->setText("UND");
            w.Edt_Linha->clear();
            w.Edt_CdFrn->setText("7");
            w.Edt_Aliq->setText("T1");
            w.Edt_CfOp->setText("5.102");
            c.digita(w);
            // Cleared after the case has filled its edits, so that the texts compared are those of
            // DescricoesF2 alone.
            script.clearMessages();
            EXPECT_EQ(w.DescricoesF2(), c.mensagens.isEmpty());
            EXPECT_EQ(script.texts(), c.mensagens);
            if (c.foco)
                EXPECT_EQ(QApplication::focusWidget()->objectName(), c.foco);
        }
        // Looks at what the last case left behind, the unregistered 9.999 now emptied together
        // with its label. A case added to the table has to go before that one.
        EXPECT_EQ(w.Edt_CfOp->text(), "");
        EXPECT_EQ(w.LblOperacao->text(), "");
        // On the price tab only the hidden account is looked at.
        w.Edt_Grupo->setText("ZZ");
        w.PageControle->setCurrentWidget(w.TsOutros);
        script.clearMessages();
        EXPECT_TRUE(w.DescricoesF2());
        EXPECT_TRUE(script.texts().isEmpty());
        w.Edt_Grupo->setText("G1");
        // Leaving a checked edit with a wrong code tells it and keeps the focus.
        w.PageControle->setCurrentWidget(w.TsProduto);
        // The same check reached through the keyboard: S9 is refused when the edit is left, and S1
        // is then accepted and fills the label.
        digitaEm(w.Edt_SGrupo, "S9");
        sai(w.Edt_SGrupo);
        EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8("O código do subgrupo não foi encontrado.")});
        EXPECT_TRUE(w.Edt_SGrupo->hasFocus());
        digitaEm(w.Edt_SGrupo, "S1");
        sai(w.Edt_SGrupo);
        EXPECT_EQ(w.LblDescSubGrupo->text(), "PARAFUSOS");
    });
}

// Opens each lookup from its button, checks title and include button, and closes it without a
// choice; the supplier lookup is then opened once more and used.
TEST_F(ReferenciaTest, LookupsWriteTheChosenCodeAndOnlyRateAndCfopHaveNoInclude)
{
    naJanela("A", "5", [&](TFrm_DetalhesRef& w) {
        struct Caso {
            QPushButton* botao;
            const char* titulo;
            bool inclusao;
        };
        const Caso casos[] = {{w.BtnGrupo, "Grupos", true}, {w.BtnSGrupo, "Sub Grupos", true}, {w.BtnLinha, "Coleção do produto", true},
                              {w.BtnUnidade, "Unidade de medida", true}, {w.BtnFornec, "Fornecedores", true},
                              {w.BtnProduto, "ALIQUOTAS", false}, {w.BtnClas, "Classificação fiscal", true}, {w.BitBtn2, "CFOP", false}};
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.titulo);
            script.onForm<TFrm_TelaCampo>([&](TFrm_TelaCampo& t) {
                EXPECT_EQ(t.windowTitle(), QString::fromUtf8(c.titulo));
                // isVisibleTo asks whether the button itself is hidden inside the form, regardless
                // of whether the form is already on screen.
                EXPECT_EQ(t.spdIncluir->isVisibleTo(&t), c.inclusao);
                t.done(QDialog::Rejected);
            });
            // Brings the button's own tab to the front before the click; a button that is not
            // inside TsProduto is taken to be on TsImpostos.
            w.PageControle->setCurrentWidget(w.TsProduto->isAncestorOf(c.botao) ? w.TsProduto : w.TsImpostos);
            c.botao->click();
            // Zero proves that the click opened the lookup, since otherwise the expectations
            // inside the handler would have been skipped in silence.
            EXPECT_EQ(script.pendingForms(), 0);
        }
        // The supplier lookup lists suppliers only; a choice fills the edit and its label.
        w.PageControle->setCurrentWidget(w.TsProduto);
        script.onForm<TFrm_TelaCampo>([this](TFrm_TelaCampo& t) {
            // The lookup shows the rows of this shared query, so reading it gives the rows
            // offered. Supplier 8, of type T, must not be among them.
            Query& q = *dm->Qr_Fornec;
            QStringList codigos;
            for (q.first(); !q.eof(); q.next())
                codigos << q.fieldByName("CDFRN").asString();
            EXPECT_EQ(codigos, QStringList{"7"});
            // The loop ended past the last row, so the cursor goes back to a real one before
            // Return chooses it.
            q.first();
            QTest::keyClick(t.DBGrid, Qt::Key_Return);
        });
        // Reference 5 already has supplier 7. Emptying the edit makes sure that the 7 found
        // afterwards comes from the choice.
        w.Edt_CdFrn->clear();
        w.BtnFornec->click();
        EXPECT_EQ(w.Edt_CdFrn->text(), "7");
        EXPECT_EQ(w.LblFantasia->text(), "ACME");
    });
}

// Follows one save from the new number through the colour, size and store choosers to the
// generated rows. The reference is saved first; the products are made only when the last chooser
// is confirmed.
TEST_F(ReferenciaTest, SavingANewReferenceNumbersItCommitsBeforeTheChoosersAndGeneratesTheProducts)
{
    naJanela("I", "", [&](TFrm_DetalhesRef& w) {
        // Committed when the colours are asked: another workstation's new product is not held up.
        script.onForm<TFrm_EscolhaCor>([&](TFrm_EscolhaCor& c) {
            // The counter has already gone from 41 to 42 while the first chooser is still open.
            EXPECT_EQ(gravado("select SEQREF from CONFIG"), QStringList{"42"});
            // A second connection raises SEQPROD from 100 to 101 and commits. If the save still
            // held the CONFIG row in an open transaction, this update would wait or fail. The step
            // also shifts the product numbers expected below.
            auto outra = tdb.connectAgain();
            Query q(*outra);
            q.setSql("update CONFIG set SEQPROD = SEQPROD + 1");
            q.execSql();
            q.transaction().commit();
            EXPECT_EQ(c.LblTitulo->text(), QString::fromUtf8("Assinale as cores desta referência."));
            // The chooser is ordered by description, so AZUL (02) comes before VERMELHO (01).
            EXPECT_EQ(c.ChkCor->item(0)->text(), "02    AZUL");
            marca(c.ChkCor, {"02", "01"});
            c.TFrame21->Btn_Salvar->click();
        });
        script.onForm<TFrm_EscolhaTam>([](TFrm_EscolhaTam& t) {
            EXPECT_EQ(t.ChkTam->item(0)->text(), "G     GRANDE");
            marca(t.ChkTam, {"P", "G", "M"});
            t.TFrame21->Btn_Salvar->click();
        });
        script.onForm<TFrm_EscolhaLocal1>([](TFrm_EscolhaLocal1& l) {
            QStringList linhas;
            for (int i = 0; i < l.ChkLojas->count(); ++i)
                linhas << l.ChkLojas->item(i)->text() + (l.ChkLojas->item(i)->checkState() == Qt::Checked ? "*" : "");
            // The star marks a ticked store. With MARCAEMPRESAS = 'S' the stores start ticked, and
            // store 003, the one with TIPOLOJA '3', is not offered.
            EXPECT_EQ(linhas, (QStringList{"001 LOJA UM*", "002 LOJA DOIS*"}));
            l.TFrame21->Btn_Salvar->click();
        });
        digitaEm(w.Edt_Desc, "camiseta");
        digitaEm(w.Edt_Grupo, "g1");
        w.PageControle->setCurrentWidget(w.TsOutros);
        // This edit and the first price are left before the save, so the exit turns their empty
        // text into zero; both are stored as 0 and not as null.
        digitaEm(w.Edt_Percentual, "");
        digitaEm(w.Edt_Preco[0], "");
        // Still in the edit when "Salvar" is clicked: an empty price 7 is stored empty.
        digitaEm(w.Edt_Preco[6], "");
        // click() does not move the focus, so price 7 gets no exit handling and reaches the save
        // still empty, which is stored as null.
        w.Btn_Salvar->click();
        EXPECT_FALSE(w.isVisible());
    });
    const QString hoje = QDate::currentDate().toString(Qt::ISODate);
    // A new row gets today in both dates and the user's name. The supplier, left empty, is stored
    // as null and not as an empty text.
    EXPECT_EQ(gravado("select CDREF, DESCRREF, CDGRUPO, PRVENDA1, PRVENDA7, PERCVENDA, DATACAD, DATAUA, USUARIO, TIPOPRODUTO, VENDASN,"
                      " PRODUTOFINAL, CDFRN, MARCA from REFERENCIA where CDREF = '42'"),
              QStringList{QString("42|CAMISETA|G1|0.000|<null>|0.00|%1|%1|ANA|P|S|N|<null>|<null>").arg(hoje)});
    // The defaults of the combos reduced to their codes: the entry beginning "102 -" is stored as
    // 102, the one beginning "07" as 07.
    EXPECT_EQ(gravado("select ESPECIETRIB, TIPOPIS, ICMSMOD, CDCOR, CDTAM from IMPOSTOREF where CDREF = '42'"),
              QStringList{"102|07|3|<null>|<null>"});
    // 100, plus 1 from the other connection, plus 6 generated products gives 107.
    EXPECT_EQ(gravado("select SEQREF, SEQPROD from CONFIG"), QStringList{"42|107"});
    // Two colours by three sizes give six products, numbered from 102 because 101 was taken
    // meanwhile. They run by colour and then by size, with 01 VERMELHO before 02 AZUL: neither the
    // chooser's order nor the order of ticking counts.
    EXPECT_EQ(gravado("select CDMRC, DESCRMERC, PRVENDA1, PRVENDA7, STATUS, CDGRUPO from MERCAD order by CDMRC"),
              (QStringList{"102|CAMISETA COR: VERMELHO TAM: GRANDE|0.000|<null>|A|G1", "103|CAMISETA COR: VERMELHO TAM: MEDIO|0.000|<null>|A|G1",
                           "104|CAMISETA COR: VERMELHO TAM: PEQUENO|0.000|<null>|A|G1", "105|CAMISETA COR: AZUL TAM: GRANDE|0.000|<null>|A|G1",
                           "106|CAMISETA COR: AZUL TAM: MEDIO|0.000|<null>|A|G1", "107|CAMISETA COR: AZUL TAM: PEQUENO|0.000|<null>|A|G1"}));
    // Four columns run together: "10201G102" is product 102, colour 01, size G and tax kind 102
    // copied from the reference.
    EXPECT_EQ(gravado("select CDMRC || CDCOR || CDTAM || ESPECIETRIB from IMPOSTOMERC order by CDMRC"),
              (QStringList{"10201G102", "10301M102", "10401P102", "10502G102", "10602M102", "10702P102"}));
    // Six products in two stores make twelve rows. The last value is an empty text, where a null
    // would be shown as <null>.
    EXPECT_EQ(gravado("select count(*), count(distinct CDMRC), min(LOJA), max(LOJA), max(COR) from MERLOJ"), QStringList{"12|6|001|002|"});
    // The list is left standing on the new reference.
    EXPECT_EQ(dm->Qr_Refer->fieldByName("CDREF").asString(), "42");
}

} // namespace

namespace {

// Saves reference 5 with two edits changed and checks which columns are kept, renewed or emptied.
TEST_F(ReferenciaTest, ChangingAReferenceKeepsItsCodeAndWritesEachColumnByItsRule)
{
    naJanela("A", "5", [&](TFrm_DetalhesRef& w) {
        // The choosers open after a change as well; they are confirmed here with nothing ticked by
        // the test.
        script.onForm<TFrm_EscolhaCor>([](TFrm_EscolhaCor& c) { c.TFrame21->Btn_Salvar->click(); });
        script.onForm<TFrm_EscolhaTam>([](TFrm_EscolhaTam& t) { t.TFrame21->Btn_Salvar->click(); });
        script.onForm<TFrm_EscolhaLocal1>([](TFrm_EscolhaLocal1& l) { l.TFrame21->Btn_Salvar->click(); });
        w.PageControle->setCurrentWidget(w.TsImpostos);
        digitaEm(w.Edt_Ipi, "5");
        w.PageControle->setCurrentWidget(w.TsOutros);
        // The focus is still in the percentage at the save, so it goes in as null; in the insert
        // test the edit was left first and gave 0.00.
        digitaEm(w.Edt_Percentual, "");
        w.Btn_Salvar->click();
        EXPECT_FALSE(w.isVisible());
    });
    const QString hoje = QDate::currentDate().toString(Qt::ISODate);
    // The entry date and CDMRCREDUZIDO are kept and the change date becomes today, while MARCA and
    // CUSTOMED, seeded with 'VELHA' and 9, become null.
    EXPECT_EQ(gravado("select CDREF, DATACAD, DATAUA, PERCVENDA, MARCA, CUSTOMED, CDMRCREDUZIDO, VALORIPI from REFERENCIA where CDREF = '5'"),
              QStringList{QString("5|2024-01-10|%1|<null>|<null>|<null>|12|0.00").arg(hoje)});
    // The typed IPI is written, the bar code is kept and CDCOR loses its 'X'. The row of reference
    // 7 is listed to show that the update touches only its own reference.
    EXPECT_EQ(gravado("select CDREF, IPI, ESPECIETRIB, CDCOR, CODBARRAS from IMPOSTOREF order by CDREF"),
              (QStringList{"5|5.00|00 |<null>|789123", "7|<null>|<null>|<null>|<null>"}));
    EXPECT_EQ(gravado("select count(*) from MERCAD"), QStringList{"0"}) << "no colour chosen: nothing made";
}

// The tax row alone, changed or deleted at another workstation while the reference is open: the
// save is refused with the stale-row message and neither row is written over.
TEST_F(ReferenciaTest, ATaxRowChangedOrDeletedElsewhereIsNotWrittenOver)
{
    // `imposto` is the tax row expected afterwards. "555|0.00" keeps the other station's bar code
    // without the typed IPI of 5; the empty list means that the deleted row is not inserted again.
    const struct {
        const char* outraEstacao;
        QString mensagem;
        QStringList imposto;
    } casos[] = {
        {"update IMPOSTOREF set CODBARRAS = '555' where CDREF = '5'", RegistroLido::MensagemAlterado(), {"555|0.00"}},
        {"delete from IMPOSTOREF where CDREF = '5'", RegistroLido::MensagemExcluido(), {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.outraEstacao);
        // The previous round changed or deleted this row, so it is rebuilt as seeded. The delete
        // comes first so that the insert does not meet an existing row.
        tdb.exec("delete from IMPOSTOREF where CDREF = '5';"
                 "insert into IMPOSTOREF (CDREF, ICMS, ICMSVENDA, VLRICMSST, CUSTOSUBST, IPI, CODBARRAS, ESPECIETRIB, TIPOSUBST,"
                 " ORIGMERC, ESPECIECOFINS, TIPOPIS, ICMSMOD, TRIBIPI, CLASSIPI, NCM, CDCOR)"
                 " values ('5', 12, 18, 3.25, 4.5, 0, '789123', '00 ', '1', '2', '01', '01', '0', '0', '1', '61091000', 'X')");
        naJanela("A", "5", [&](TFrm_DetalhesRef& w) {
            w.PageControle->setCurrentWidget(w.TsImpostos);
            digitaEm(w.Edt_Ipi, "5");
            // The order matters: the window has already read the row, and the change comes in
            // before the save. Made before opening, it would simply be loaded and no conflict
            // would arise.
            tdb.exec(QString::fromUtf8(c.outraEstacao));
            script.clearMessages();
            w.Btn_Salvar->click();
            EXPECT_TRUE(w.isVisible());
            // value(0) gives the first message, or an empty text when there was none, so a missing
            // message fails the comparison instead of reading past the list.
            EXPECT_EQ(script.texts().value(0), c.mensagem);
        });
        EXPECT_EQ(gravado("select CODBARRAS, IPI from IMPOSTOREF where CDREF = '5'"), c.imposto);
        // The change date shows that the refusal covers the reference row too, although only the
        // tax row was changed elsewhere.
        EXPECT_EQ(gravado("select DATAUA from REFERENCIA where CDREF = '5'"), QStringList{"2024-02-11"});
        EXPECT_EQ(gravado("select count(*) from MERCAD"), QStringList{"0"});
    }
}

// Each case spoils a new reference in one way and presses "Salvar". The window must stay open with
// the right message, and the counter and tables must be as before.
TEST_F(ReferenciaTest, ASaveRefusedOrFailedWritesNothingAndGivesTheNumberBack)
{
    struct Caso {
        const char* nome;
        std::function<void(TFrm_DetalhesRef&)> digita;
        QString mensagem;
        const char* foco;
    };
    const Caso casos[] = {
        {"no description", [](TFrm_DetalhesRef& w) { w.Edt_Desc->clear(); },
         QString::fromUtf8("Por favor, informe a descrição do produto."), "Edt_Desc"},
        {"IPI as a percentage and an amount",
         [](TFrm_DetalhesRef& w) {
             // Either value alone is accepted as a way to charge the IPI; the refusal is for
             // having both above zero.
             w.Edt_Ipi->setText("5,00");
             w.Edt_ValorIpi->setText("1,50");
         },
         QString::fromUtf8("Inválida dupla tributação de IPI. Favor optar por uma única condição de Percentual ou Valor."), "Edt_Ipi"},
        {"a rate code longer than its column",
         [this](TFrm_DetalhesRef& w) {
             // The rate is registered first, so that the code check finds "T2 " and the refusal
             // comes from the length: three characters with the trailing blank against a limit of
             // two.
             tdb.exec("insert into ALIQUOTA (CODIGO, PERCENTUAL) values ('T2', 7)");
             w.Edt_Aliq->setText("T2 ");
         },
         QString::fromUtf8("O código da aliquota tem no máximo 2 caracteres."), "Edt_Aliq"},
        {"a tax kind not chosen", [](TFrm_DetalhesRef& w) { w.CbxPis->setCurrentIndex(-1); },
         QString::fromUtf8("Escolha uma opção em Espécie de Pis."), "CbxPis"},
        {"a price that is no number, found by the statement", [](TFrm_DetalhesRef& w) { w.Edt_Preco[4]->setText("1,2,3"); },
         br::mensagemNumeroInvalido("1,2,3"), nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        naJanela("I", "", [&](TFrm_DetalhesRef& w) {
            // Fills in the description first, so that the other cases fail for their own reason
            // and not for the lack of one; the first case empties it again.
            digitaEm(w.Edt_Desc, "bermuda");
            c.digita(w);
            script.clearMessages();
            w.Btn_Salvar->click();
            EXPECT_TRUE(w.isVisible());
            EXPECT_EQ(script.texts().value(0), c.mensagem);
            if (c.foco)
                EXPECT_EQ(QApplication::focusWidget()->objectName(), c.foco);
            EXPECT_EQ(w.Edt_codigo->text(), "") << "a failed save leaves no number behind";
        });
        // Checked after each case: SEQREF is back at 41 and the seeded three references and two
        // tax rows are alone. It matters most for the last case, where the error comes from the
        // statement and not from a check made beforehand.
        EXPECT_EQ(gravado("select SEQREF, (select count(*) from REFERENCIA), (select count(*) from IMPOSTOREF) from CONFIG"),
                  QStringList{"41|3|2"});
    }
}

// Makes the generation fail halfway and then succeed from the same store chooser, with a
// description long enough to be cut; a second save then leaves the colour chooser without a
// choice.
TEST_F(ReferenciaTest, GenerationCutsTheDescriptionTicksTheStoresByTheParameterAndAFailureLeavesTheChooserOpen)
{
    // With 'N' the store chooser starts with nothing ticked. The exception has to exist before the
    // trigger below can name it.
    tdb.exec("update PARAMETROS set MARCAEMPRESAS = 'N';"
             "create exception ERRO_LOJA_TESTE 'loja recusada'");
    {
        // A store the database refuses: the run fails at its second store row.
        auto outra = tdb.connectAgain();
        Query q(*outra);
        q.setSql("create trigger TG_MERLOJ_TESTE for MERLOJ before insert as begin"
                 " if (new.LOJA = '002') then exception ERRO_LOJA_TESTE; end");
        q.execSql();
        // The trigger takes effect for the other connections once it is committed.
        q.transaction().commit();
    }
    // 54 letters plus the six characters of " COR: " make 60, where the product description is
    // cut, so neither the colour nor the size name fits.
    const QString descricao = QString(54, QLatin1Char('A'));
    naJanela("I", "", [&](TFrm_DetalhesRef& w) {
        script.onForm<TFrm_EscolhaCor>([](TFrm_EscolhaCor& c) {
            marca(c.ChkCor, {"01"});
            c.TFrame21->Btn_Salvar->click();
        });
        script.onForm<TFrm_EscolhaTam>([](TFrm_EscolhaTam& t) {
            marca(t.ChkTam, {"P", "X"});
            t.TFrame21->Btn_Salvar->click();
        });
        script.onForm<TFrm_EscolhaLocal1>([&](TFrm_EscolhaLocal1& l) {
            for (int i = 0; i < l.ChkLojas->count(); ++i)
                EXPECT_EQ(l.ChkLojas->item(i)->checkState(), Qt::Unchecked);
            marca(l.ChkLojas, {"001", "002"});
            script.clearMessages();
            l.TFrame21->Btn_Salvar->click();
            EXPECT_TRUE(l.isVisible()) << "the run failed: the chooser stays for another Ok";
            EXPECT_EQ(script.texts().size(), 1);
            // Store 001 had been accepted before 002 was refused, yet no product remains and
            // SEQPROD is still 100: the whole run is undone.
            EXPECT_EQ(gravado("select SEQPROD, (select count(*) from MERCAD) from CONFIG"), QStringList{"100|0"});
            // marca also unticks 002, so the second Ok no longer meets the trigger.
            marca(l.ChkLojas, {"001"});
            l.TFrame21->Btn_Salvar->click();
            EXPECT_FALSE(l.isVisible());
        });
        w.Edt_Desc->setMaxLength(60);
        digitaEm(w.Edt_Desc, descricao);
        w.Btn_Salvar->click();
    });
    // One colour by two sizes gives two products. They start at 101, which shows that the failed
    // run used up no number, and their texts are equal because the cut falls before the size.
    EXPECT_EQ(gravado("select CDMRC, DESCRMERC from MERCAD order by CDMRC"),
              (QStringList{"101|" + descricao + " COR: ", "102|" + descricao + " COR: "}));
    EXPECT_EQ(gravado("select CDMRC || LOJA from MERLOJ order by CDMRC"), (QStringList{"101001", "102001"}));

    // Leaving the colours with "Sim" makes nothing; the reference stays saved.
    naJanela("A", "5", [&](TFrm_DetalhesRef& w) {
        script.onForm<TFrm_EscolhaCor>([this](TFrm_EscolhaCor& c) {
            marca(c.ChkCor, {"01"});
            // Queued for the question asked when the chooser is left. The colour ticked just
            // before must not count after that.
            script.answer(ui::Button::Yes);
            c.TFrame21->_SairGrp->click();
        });
        // Leaving the colours does not end the sequence: the sizes and the stores are still asked,
        // and naJanela would report them as pending if they were not. A size without a colour
        // makes no product.
        script.onForm<TFrm_EscolhaTam>([](TFrm_EscolhaTam& t) {
            marca(t.ChkTam, {"P"});
            t.TFrame21->Btn_Salvar->click();
        });
        script.onForm<TFrm_EscolhaLocal1>([](TFrm_EscolhaLocal1& l) { l.TFrame21->Btn_Salvar->click(); });
        digitaEm(w.Edt_Desc, "camisa gola v");
        w.Btn_Salvar->click();
    });
    EXPECT_EQ(gravado("select DESCRREF from REFERENCIA where CDREF = '5'"), QStringList{"CAMISA GOLA V"});
    // These are the two products of the first part; the second save added none.
    EXPECT_EQ(gravado("select count(*) from MERCAD"), QStringList{"2"});
}

// Goes through the list in one sitting: the first filter, the order after a title click, Insert,
// and Delete with its audit row.
TEST_F(ReferenciaTest, TheListShowsProductsUntilATitleClickAndDeletesWithOneAuditRow)
{
    naLista<TFrm_Refer>("Referencia", [&](TFrm_Refer& l) {
        EXPECT_EQ(l.windowTitle(), QString::fromUtf8("Cadastro de referências "));
        EXPECT_EQ(l.Qr_Lista->recordCount(), 2) << "type P only";
        EXPECT_FALSE(l.TFrameBase1->Tblistar->isVisible());
        // Ordered by "Grupo" (named with its table) and searched in it.
        script.onForm<QDialog>([](QDialog& pesquisa) { pesquisa.done(QDialog::Rejected); });
        // Emits the header's signal directly for column 9, with no need to find the title's
        // position for a mouse click.
        l.Dbg_Grid->horizontalHeader()->sectionClicked(9);
        EXPECT_EQ(l.Qr_Lista->recordCount(), 3) << "every type after a title click";
        EXPECT_EQ(principal->OrdemPesquisa, " Order by REFERENCIA.CDGRUPO");
        QStringList ordem;
        for (l.Qr_Lista->first(); !l.Qr_Lista->eof(); l.Qr_Lista->next())
            ordem << l.Qr_Lista->fieldByName("CDREF").asString();
        // Ascending by group: reference 6 has none and comes first as null, then 7 with G0, then 5
        // with G1.
        EXPECT_EQ(ordem, (QStringList{"6", "7", "5"}));
        // Insert opens a new reference.
        script.onForm<TFrm_DetalhesRef>([this](TFrm_DetalhesRef& w) {
            EXPECT_EQ(principal->ModoEdicao, "I");
            EXPECT_EQ(w.Edt_codigo->text(), "");
            script.answer(ui::Button::Yes);
            w.Btn_Sair->click();
        });
        l.Qr_Lista->first();
        // The list stands on an existing row, yet the window opens with an empty code: Insert does
        // not take over the current reference.
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Insert);
        // Delete on the grid: the question, the audit row, the reference row alone.
        l.Qr_Lista->locate("CDREF", "5");
        script.clearMessages();
        script.answer(ui::Button::Yes);
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Delete);
        EXPECT_EQ(script.texts(), QStringList{"Deseja Excluir CAMISA POLO ?"});
        l.TFrameBase1->TbFechar->click();
    });
    // One row only, holding the window, the deleted code with its description, and the user.
    EXPECT_EQ(gravado("select TELA, OBS, USUARIO from USUARIOFEZ"),
              QStringList{QString::fromUtf8("Tela Cadastro de referências|Excluiu a referencia nº 5 CAMISA POLO|ANA")});
    EXPECT_EQ(gravado("select CDREF from REFERENCIA order by CDREF"), (QStringList{"6", "7"}));
    // The tax row of the deleted reference stays in the table.
    EXPECT_EQ(gravado("select count(*) from IMPOSTOREF where CDREF = '5'"), QStringList{"1"});
}

TEST_F(ReferenciaTest, TheListDrawsTheDescriptionAndTheMakersReferenceInBoldMaroon)
{
    naLista<TFrm_Refer>("Referencia", [&](TFrm_Refer& l) {
        const QStringList titulos = titulosGrade(l);
        const QList<EstiloCelulaLista> celulas = EstiloDaLinha(l, 0);
        // An ASSERT, because the loop uses the same index for both lists and would read past the
        // shorter one.
        ASSERT_EQ(celulas.size(), titulos.size());
        for (int c = 0; c < titulos.size(); ++c) {
            SCOPED_TRACE(titulos[c].toStdString());
            const bool destaque = titulos[c] == QString::fromUtf8("Descrição") || titulos[c] == QString::fromUtf8("Marca / Referência");
            EXPECT_EQ(celulas[c].negrito, destaque);
            // Compares two yes/no values, so it works both ways: the two highlighted columns must
            // be maroon and the others must not be.
            EXPECT_EQ(celulas[c].cor == QColor(128, 0, 0), destaque) << celulas[c].cor.name().toStdString();
        }
        l.TFrameBase1->TbFechar->click();
    });
}

} // namespace
