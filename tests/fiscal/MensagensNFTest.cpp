// The fiscal notes' message register: the list from its menu entry, the entry dialog's refusals,
// the hidden fifth line kept, the order of a clicked column kept after an include, the printed
// list, and the picker that copies a chosen message into a document's observation lines.
#include "tests/registers/AmbienteCadastros.h"

#include "core/PesqGeral.h"
#include "fiscal/JanelasNotasFiscais.h"
#include "registers/MensagensNF.h"

#include <QHeaderView>

namespace {

// Drives the message list, its entry dialog and the picker through key presses and clicks, then
// compares the stored rows, the printed bands or the line edits with literal values. The fixture
// seeds codes B and D, leaving a gap where the include test puts C. A handler for a window is
// registered before the action that opens it, and a pendingForms() of 0 afterwards shows that the
// window did appear. Expectations follow from the rows left by earlier steps, so steps within a
// test can't be reordered freely.
class MensagensNFTest : public AmbienteCadastros {
protected:
    MensagensNFTest()
    {
        RegistraJanelasNotasFiscais();
        // Both rows have a fifth line, so its survival on alteration (B) and its absence from the
        // print (D) can be tested.
        tdb.exec("insert into MENSAGENSNF (CODIGO, DESCR1, DESCR2, DESCR3, DESCR4, DESCR5)"
                 " values ('B', 'LINHA B1', 'LINHA B2', 'LINHA B3', 'LINHA B4', 'QUINTA B');"
                 "insert into MENSAGENSNF (CODIGO, DESCR1, DESCR2, DESCR3, DESCR4, DESCR5)"
                 " values ('D', 'ZETA D1', 'D2', 'D3', 'D4', 'QUINTA D')");
    }
    void nasMensagens(std::function<void(TFrm_MensagensNF&)> drive)
    {
        naLista<TFrm_MensagensNF>(QStringLiteral("MensagensNF"), std::move(drive));
    }
    static void digitaLinhas(TFrm_DetalhesMensagens& d, const QString& codigo, const QStringList& linhas)
    {
        QLineEdit* edits[] = {d.Edt_CdMensagem, d.Edt_Descr1, d.Edt_Descr2, d.Edt_Descr3, d.Edt_Descr4};
        for (int i = 0; i < 5; ++i) {
            // The code is disabled during an alteration, so the code passed then is ignored.
            if (!edits[i]->isEnabled())
                continue;
            // The old text is removed first, because the refusal cases reuse one open dialog and
            // an alteration opens with the stored lines.
            edits[i]->selectAll();
            QTest::keyClick(edits[i], Qt::Key_Delete);
            digita(edits[i], i == 0 ? codigo : linhas.value(i - 1));
        }
    }
    static QString u(const char* texto) { return QString::fromUtf8(texto); }
};

TEST_F(MensagensNFTest, TheDialogRefusesWhatCannotBeAMessageAndStoresNothing)
{
    // Taken before the dialog opens and compared after the list closes, so a row stored by a
    // refused entry would show up.
    const QStringList antes = gravado("select CODIGO, DESCR1 from MENSAGENSNF order by 1");
    nasMensagens([&](TFrm_MensagensNF& l) {
        EXPECT_EQ(l.TFrameBase1->Label1->text(), "Mensagens da NF ");
        EXPECT_EQ(titulosGrade(l), (QStringList{u("Código"), "Mensagem 1", "Mensagem 2", "Mensagem 3", "Mensagem 4"}));
        script.onForm<TFrm_DetalhesMensagens>([&](TFrm_DetalhesMensagens& d) {
            EXPECT_EQ(d.windowTitle(), u("Inclusão de Mensagens"));
            EXPECT_FALSE(d.Edt_Descr5->isVisible());
            const struct {
                const char* codigo;
                QStringList linhas;
                const char* mensagem;
            } recusas[] = {
                {"  ", {"A"}, "O código da mensagem está vazio."},
                {"X", {"  ", " ", "", "   "}, "Pelo menos uma mensagem tem que ser preenchida."},
                {"b", {"OUTRA"}, "Já existe uma mensagem com este código."},
            };
            // The cases share one dialog, so a refusal must leave it open for the next one. The
            // last types "b" against the stored "B": the duplicate is found whatever the case
            // typed.
            for (const auto& r : recusas) {
                SCOPED_TRACE(r.codigo);
                // Line 5 takes no part in the test of the lines.
                d.Edt_Descr5->setText("QUINTA");
                digitaLinhas(d, QString::fromLatin1(r.codigo), r.linhas);
                // Without this, value(0) would still return the first case's message.
                script.clearMessages();
                QTest::keyClick(d.Edt_Descr1, Qt::Key_PageDown);
                EXPECT_EQ(script.texts().value(0), QString::fromUtf8(r.mensagem));
                EXPECT_TRUE(d.isVisible());
            }
            script.answer(ui::Button::Yes);
            QTest::keyClick(d.Edt_Descr1, Qt::Key_Escape);
        });
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Insert);
        EXPECT_EQ(script.pendingForms(), 0);
        l.close();
    });
    EXPECT_EQ(gravado("select CODIGO, DESCR1 from MENSAGENSNF order by 1"), antes);
}

TEST_F(MensagensNFTest, AnIncludeInAClickedOrderStandsOnTheNewRowAndAnAlterationKeepsLineFive)
{
    nasMensagens([&](TFrm_MensagensNF& l) {
        // The list ordered by its second column (line 1) through a click on the title.
        script.onForm<TFrm_PesqGeral>([&](TFrm_PesqGeral& p) { p.reject(); });
        QHeaderView* titulos = l.Dbg_Grid->horizontalHeader();
        // Header clicks are received by the viewport. The section's viewport position plus 5
        // pixels falls inside column 1, at half the header's height.
        QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {},
                          QPoint(titulos->sectionViewportPosition(1) + 5, titulos->height() / 2));
        EXPECT_EQ(script.pendingForms(), 0);

        // Only line 3, blanks kept around it.
        script.onForm<TFrm_DetalhesMensagens>([&](TFrm_DetalhesMensagens& d) {
            digitaLinhas(d, "c", {"", "", " terceira ", ""});
            d.TFrame21->Btn_Salvar->click();
        });
        l.TFrameBase1->TbIncluir->click();
        EXPECT_EQ(gravado("select CODIGO, DESCR1, DESCR3, DESCR5 from MENSAGENSNF where CODIGO = 'C'"),
                  QStringList{"C|| TERCEIRA |"});
        EXPECT_EQ(l.Qr_Lista->fieldByName("CODIGO").asString(), "C");
        QStringList ordem;
        for (int i = 0; i < l.Modelo->rowCount(); ++i)
            ordem << l.TextoCelula(i, 0);
        EXPECT_EQ(ordem, (QStringList{"C", "B", "D"})) << "ordered by line 1";

        // Line 5, never shown, survives the alteration.
        l.Dbg_Grid->setFocus();
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Down);
        // Down from C reaches B only in the clicked order. The test stops here otherwise, since
        // the next steps would alter and delete another row.
        ASSERT_EQ(l.Qr_Lista->fieldByName("CODIGO").asString(), "B");
        script.onForm<TFrm_DetalhesMensagens>([&](TFrm_DetalhesMensagens& d) {
            EXPECT_EQ(d.windowTitle(), u("Alteração de Mensagens"));
            EXPECT_FALSE(d.Edt_CdMensagem->isEnabled());
            EXPECT_EQ(d.Edt_Descr2->text(), "LINHA B2");
            digitaLinhas(d, {}, {"nova b1", "LINHA B2", "LINHA B3", ""});
            d.TFrame21->Btn_Salvar->click();
        });
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Return);
        EXPECT_EQ(gravado("select DESCR1, DESCR4, DESCR5 from MENSAGENSNF where CODIGO = 'B'"),
                  QStringList{"NOVA B1||QUINTA B"});

        script.clearMessages();
        // The answer is set before Delete, which asks its question during the key press.
        script.answer(ui::Button::Yes);
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Delete);
        EXPECT_EQ(script.texts(), QStringList{"Deseja Excluir B ?"});
        // The printed list: the code beside the four lines, line 5 left out, and the count.
        const report::Document& doc = imprime(l);
        const QStringList linhas = faixas(doc, "Detalhe");
        // B has just been deleted, so the bands are those of C and D.
        ASSERT_EQ(linhas.size(), 2);
        EXPECT_TRUE(linhas.contains("D|ZETA D1|D2|D3|D4")) << linhas.join('\n').toStdString();
        // D still has "QUINTA D" in the table, which is what gives this check its meaning.
        EXPECT_FALSE(linhas.join('|').contains("QUINTA"));
        EXPECT_EQ(faixas(doc, "Sumario"), QStringList{"Quantidade de Registros :|2"});

        QTest::keyClick(l.Dbg_Grid, Qt::Key_Escape);
    });
    EXPECT_EQ(gravado("select CODIGO from MENSAGENSNF order by 1"), (QStringList{"C", "D"}));
}

// A chosen row replaces the four lines; a picker left without a choice, or over an empty register,
// leaves them as typed.
TEST_F(MensagensNFTest, ThePickerCopiesOnlyAChosenMessage)
{
    QLineEdit o1, o2, o3, o4;
    o1.setMaxLength(58);
    // Reads the edits when called, so it returns their texts after the picker has closed.
    auto linhas = [&] { return QStringList{o1.text(), o2.text(), o3.text(), o4.text()}; };
    const QStringList digitadas{"MINHA 1", "MINHA 2", "", "MINHA 4"};
    const struct {
        const char* caso;
        std::function<void(TFrm_TelaCampo&)> drive;
        bool vazio;
        QStringList esperadas;
    } casos[] = {
        {"Esc", [](TFrm_TelaCampo& t) { QTest::keyClick(t.DBGrid, Qt::Key_Escape); }, false, digitadas},
        {"exit button", [](TFrm_TelaCampo& t) { t.SpeedButton1->click(); }, false, digitadas},
        {"empty register", [](TFrm_TelaCampo& t) { QTest::keyClick(t.DBGrid, Qt::Key_Return); }, true, digitadas},
        {"second row chosen",
         [](TFrm_TelaCampo& t) {
             // Depends on the rows put back by the empty-register case before it. Down then moves
             // from B to D, whose four lines are expected.
             EXPECT_EQ(t.IBQuery1->recordCount(), 2);
             QTest::keyClick(t.DBGrid, Qt::Key_Down);
             QTest::keyClick(t.DBGrid, Qt::Key_Return);
         },
         false, {"ZETA D1", "D2", "D3", "D4"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        if (c.vazio)
            tdb.exec("delete from MENSAGENSNF");
        // The edits are shared by the cases, so the typed texts are restored before the picker
        // opens.
        o1.setText(digitadas[0]);
        o2.setText(digitadas[1]);
        o3.setText(digitadas[2]);
        o4.setText(digitadas[3]);
        script.onForm<TFrm_TelaCampo>(c.drive);
        CopiaMensagemNF(&o1, &o2, &o3, &o4);
        EXPECT_EQ(script.pendingForms(), 0);
        EXPECT_EQ(linhas(), c.esperadas);
        // Restores B and D for the following case, without a fifth line because the picker fills
        // only four edits.
        if (c.vazio)
            tdb.exec("insert into MENSAGENSNF (CODIGO, DESCR1, DESCR2, DESCR3, DESCR4) values ('B', 'B1', 'B2', 'B3', 'B4');"
                     "insert into MENSAGENSNF (CODIGO, DESCR1, DESCR2, DESCR3, DESCR4) values ('D', 'ZETA D1', 'D2', 'D3', 'D4')");
    }
}

} // namespace
