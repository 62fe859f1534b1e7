// The colour register: the list opened from its menu entry without the edition's colours, its
// rows included (code and name stored as typed, in upper case), altered and deleted, a colour
// kept while a product's tax row carries it, the empty list, and the dialog as the include form
// of a colour lookup.
#include "tests/registers/AmbienteCadastros.h"

#include "core/PesqGeral.h"
#include "products/Cor.h"
#include "products/TabelasProdutos.h"
#include "products/TelaCor1.h"


namespace {

// Google Test builds a new fixture object for each test, so the constructor puts AZ/AZUL in the
// table before the test body runs. The expectations of one row, of the code AZ and of a count of 1
// all rest on that insert.
class CorTest : public AmbienteCadastros {
protected:
    CorTest()
    {
        RegistraJanelasTabelasProdutos();
        tdb.exec("insert into COR (CDCOR, DESCRCOR) values ('AZ', 'AZUL')");
    }
    void naCor(std::function<void(TFrm_Cor&)> drive) { naLista<TFrm_Cor>("Cores", std::move(drive)); }
    // The brackets make blanks at either end of a value visible, which plain text would hide. The
    // order by code fixes the positions the tests index: AZ comes before VERDE, and a code made of
    // blanks comes before both.
    QStringList cores() { return gravado("select '[' || CDCOR || ']', '[' || DESCRCOR || ']' from COR order by CDCOR"); }
    static QString u(const char* texto) { return QString::fromUtf8(texto); }
};

TEST_F(CorTest, TheMenuEntryOpensTheListInItsOwnColoursAndPrintsIt)
{
    naCor([&](TFrm_Cor& l) {
        EXPECT_EQ(l.windowTitle(), "Cadastro de cores");
        EXPECT_EQ(l.TFrameBase1->Label1->text(), "Cores de produtos ");
        EXPECT_NE(l.TFrameBase1->cor(), CorMarca);
        EXPECT_EQ(l.TFrameBase1->PnlCor->text(), "Empresa");
        EXPECT_EQ(l.Qr_Lista->sqlText(), "Select * from Cor ");
        EXPECT_EQ(titulosGrade(l), (QStringList{"Código", u("Côr")}));
        EXPECT_EQ(l.lbl_totitens->text(), "1");

        const report::Document& doc = imprime(l);
        ASSERT_EQ(doc.pageCount(), 1);
        const QStringList cabecalho = faixas(doc, "QRBand1");
        // An ASSERT inside the lambda returns from the lambda alone. It has to come before the
        // uses of cabecalho[0], which would read outside the list if no header band were printed.
        ASSERT_EQ(cabecalho.size(), 1);
        EXPECT_TRUE(cabecalho[0].startsWith("LOJA EXEMPLO|")) << cabecalho[0].toStdString();
        EXPECT_TRUE(cabecalho[0].contains(u("Relatório de cores")));
        EXPECT_TRUE(cabecalho[0].endsWith(u("Código|Cor"))) << cabecalho[0].toStdString();
        EXPECT_EQ(faixas(doc, "Detalhe"), QStringList{"AZ|AZUL"});
        for (const report::TextBox& t : doc.bandsNamed("Detalhe").at(0)->texts)
            EXPECT_TRUE(t.font.bold()) << t.text.toStdString();
        EXPECT_EQ(faixas(doc, "Sumario"), QStringList{"Quantidade de Registros :|1"});
        l.close();
    });
}

TEST_F(CorTest, IncludesAltersAndDeletesAColour)
{
    naCor([&](TFrm_Cor& l) {
        script.onForm<TFrm_DetalhesCor1>([&](TFrm_DetalhesCor1& d) {
            EXPECT_EQ(d.windowTitle(), u("Inclusão de cores"));
            EXPECT_TRUE(d.Edt_Codigo->hasFocus());
            // Each refusal is its message alone; the code's test comes first, then the empty texts.
            const struct {
                const char* codigo;
                const char* nome;
                // The row with true expects the same refusal twice, once when Enter tries to leave
                // the code and once from the save. The other rows go straight to the save and
                // expect one message.
                bool sai;   // Enter in the code edit before the save
                QStringList mensagens;
            } recusas[] = {
                {"az", "X", true, {u("O código da Côr já foi cadastrado"), u("O código da Côr já foi cadastrado")}},
                {"AZ", "", false, {u("O código da Côr já foi cadastrado")}},
                {"", "X", false, {u("O campo código não pode ser deixado em branco.")}},
                {"VD", "", false, {u("O campo Côr não pode ser deixado em branco.")}},
            };
            for (const auto& r : recusas) {
                SCOPED_TRACE(r.codigo);
                script.clearMessages();
                d.Edt_Codigo->setFocus();
                // The dialog stays open after a refusal and still holds the previous row's code,
                // so the edit is emptied before the next code is typed.
                d.Edt_Codigo->clear();
                d.Edt_Nome->setText(r.nome);
                digita(d.Edt_Codigo, r.codigo);
                if (r.sai) {
                    enter(d.Edt_Codigo);
                    EXPECT_TRUE(d.Edt_Codigo->hasFocus()) << "the focus returns to the code";
                }
                d.TFrame21->Btn_Salvar->click();
                EXPECT_EQ(script.texts(), r.mensagens);
                EXPECT_TRUE(d.isVisible());
            }
            d.Edt_Codigo->clear();
            digita(d.Edt_Codigo, "verde1");   // a sixth character cannot be typed
            d.Edt_Nome->clear();
            digita(d.Edt_Nome, "verde claro ");
            // Page Down in the name edit stands in for the save button here. The row read back has
            // five letters of code and keeps the blank typed after CLARO.
            QTest::keyClick(d.Edt_Nome, Qt::Key_PageDown);
        });
        // The key opens the dialog and comes back after it has ended, so the driver has to be
        // queued before it and the stored rows can be read straight after it.
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Insert);
        EXPECT_EQ(cores(), (QStringList{"[AZ]|[AZUL]", "[VERDE]|[VERDE CLARO ]"}));
        EXPECT_EQ(l.Qr_Lista->fieldByName("CDCOR").asString(), "VERDE");

        script.onForm<TFrm_DetalhesCor1>([&](TFrm_DetalhesCor1& d) {
            EXPECT_EQ(d.windowTitle(), u("Alteração de cores"));
            EXPECT_EQ(d.Edt_Codigo->text(), "VERDE");
            EXPECT_FALSE(d.Edt_Codigo->isEnabled());
            EXPECT_TRUE(d.Edt_Nome->hasFocus());
            d.Edt_Nome->clear();
            digita(d.Edt_Nome, "verde");
            d.TFrame21->Btn_Salvar->click();
        });
        l.TFrameBase1->TbAlterar->click();
        // With AZ at position 0, the altered colour is at 1. QStringList::value gives an empty
        // string when the position does not exist, so a lost row fails the comparison instead of
        // stopping the run.
        EXPECT_EQ(cores().value(1), "[VERDE]|[VERDE]");

        script.clearMessages();
        // The answer is queued before the key because the question appears while the key press is
        // still being handled.
        script.answer(ui::Button::Yes);
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Delete);
        EXPECT_EQ(script.texts(), QStringList{"Deseja Excluir VERDE ?"});
        EXPECT_EQ(cores(), QStringList{"[AZ]|[AZUL]"});
        EXPECT_EQ(l.lbl_totitens->text(), "1");
        EXPECT_TRUE(gravado("select OBS from USUARIOFEZ").isEmpty());
        l.close();
    });
}

TEST_F(CorTest, CodeAndNameOfBlanksAreStoredAsTyped)
{
    naCor([&](TFrm_Cor& l) {
        script.onForm<TFrm_DetalhesCor1>([&](TFrm_DetalhesCor1& d) {
            // Blanks differ from an empty text: "" is refused by the include test above, while two
            // blanks pass as a code and one blank passes as a name, with no message.
            digita(d.Edt_Codigo, "  ");
            digita(d.Edt_Nome, " ");
            d.TFrame21->Btn_Salvar->click();
            EXPECT_TRUE(script.texts().isEmpty()) << script.lastText().toStdString();
        });
        l.TFrameBase1->TbIncluir->click();
        l.close();
    });
    EXPECT_EQ(cores().value(0), "[  ]|[ ]");
}

TEST_F(CorTest, AColourAProductCarriesIsKeptBeforeAnyQuestion)
{
    tdb.exec("insert into IMPOSTOMERC (CDMRC, CDCOR) values ('P1', 'AZ')");
    naCor([&](TFrm_Cor& l) {
        // No answer is queued. A confirmation question would be recorded as a second text, so the
        // single refusal in the list shows that the product check comes before it.
        l.TFrameBase1->TbExcluir->click();
        EXPECT_EQ(script.texts(), QStringList{u("Existem produtos com esta cor. A exclusão não será realizada.")});
        EXPECT_EQ(script.pendingAnswers(), 0);
        l.close();
    });
    EXPECT_EQ(cores(), QStringList{"[AZ]|[AZUL]"});
}

TEST_F(CorTest, AnEmptyTableOpensNothing)
{
    tdb.exec("delete from COR");
    naCor([&](TFrm_Cor& l) {
        for (TBotaoPainel* b : {l.TFrameBase1->TbAlterar, l.TFrameBase1->TbExcluir, l.TFrameBase1->Tblistar})
            b->click();
        EXPECT_EQ(script.texts(), QStringList(3, "Arquivo vazio."));
        EXPECT_EQ(l.lbl_totitens->text(), "0");
        l.close();
    });
}

TEST_F(CorTest, DeletingAfterAColumnSearchKeepsTheSelection)
{
    tdb.exec("insert into COR (CDCOR, DESCRCOR) values ('AM', 'AMARELO');"
             "insert into COR (CDCOR, DESCRCOR) values ('PR', 'PRETO')");
    naCor([&](TFrm_Cor& l) {
        script.onForm<TFrm_PesqGeral>([&](TFrm_PesqGeral& p) {
            EXPECT_EQ(principal->TabelaPesquisa, "Cor");
            EXPECT_EQ(principal->OrdemPesquisa, " Order by DESCRCOR");
            digita(p.Ed_pesquisa, "A");
            p.BtnProcura->click();
            p.reject();
        });
        l.Dbg_GridTitleClick(1);
        // The search for "A" leaves two of the three colours, PRETO being out. Ordered by name,
        // AMARELO is the current row, so it is the one deleted and AZ remains.
        ASSERT_EQ(l.Qr_Lista->recordCount(), 2);   // AMARELO, AZUL
        script.answer(ui::Button::Yes);
        l.TFrameBase1->TbExcluir->click();
        EXPECT_EQ(l.Qr_Lista->recordCount(), 1);
        EXPECT_EQ(l.Qr_Lista->fieldByName("CDCOR").asString(), "AZ");
        // Three colours less one gives 2, although the filtered query holds a single row at this
        // point.
        EXPECT_EQ(l.lbl_totitens->text(), "2") << "the count is the whole table's";
        l.close();
    });
}

TEST_F(CorTest, TheDialogRegistersAMissingColourFromALookup)
{
    incluiCodigoENomePelaPesquisa({&TDmQuiroval::Qr_Cor, "select * from cor ", "CDCOR", "DESCRCOR",
                                   [] { return Frm_DetalhesCor1 = new TFrm_DetalhesCor1; }, "Inclusão de cores"});
    // The factory above stored the new dialog in this global, so finding it null shows that it was
    // cleared when the dialog ended.
    EXPECT_EQ(Frm_DetalhesCor1, nullptr);
}

} // namespace
