// The print layouts of the pre-printed note: the layout editor (every position stored from its
// edit, empty ones as no value, a position that is not a whole number refused, the font dialog
// of one part) and the printer-model list (the copy of another model, the delete of a model a
// store prints with refused, the printed list).
#include "tests/registers/AmbienteCadastros.h"

#include "fiscal/ConfiguraImpressora.h"
#include "fiscal/JanelasNotasFiscais.h"

#include <QFontDatabase>
#include <QFontDialog>
#include <QTabWidget>

namespace {

// Fixture for the printer-model list and its editor. The tests drive the windows through script,
// whose form handlers and answers are queued before the click or key that needs them, and then
// read the table back with gravado. Position columns come from PosicoesLayoutNota, so the inserts,
// the edits and the checks all use one order.
class ConfiguraImpressoraTest : public AmbienteCadastros {
protected:
    // Runs for every test, since each gets its own fixture object, and before the test body opens
    // a window.
    ConfiguraImpressoraTest() { RegistraJanelasNotasFiscais(); }

    // Every column the editor writes from an edit, in the table's order.
    static QStringList colunasPosicao()
    {
        QStringList colunas;
        // Each position gives two columns, prefix + "ESQ" and prefix + "ALT"; the three band
        // heights follow at the end.
        for (const PosicaoLayoutNota& p : PosicoesLayoutNota())
            colunas << QString::fromLatin1(p.prefixo) + "ESQ" << QString::fromLatin1(p.prefixo) + "ALT";
        return colunas << "TAMBANDAACIMA" << "TAMBANDAPRODUTOS" << "TAMBANDABAIXO";
    }
    // A model whose every position holds a distinct value (the column's index plus `base`; the
    // product line's two-digit height base / 10).
    void insereModelo(int seq, const char* nome, const char* modelo, int base)
    {
        QStringList valores;
        const QStringList colunas = colunasPosicao();
        // With base 100 the first column holds 100, the second 101 and so on, while
        // TAMBANDAPRODUTOS holds 10.
        for (int i = 0; i < colunas.size(); ++i)
            valores << QString::number(colunas[i] == "TAMBANDAPRODUTOS" ? base / 10 : base + i);
        // The column names and the values must come from the same list in the same order. The two
        // names are put between quotes as they are, so they must not contain a quote.
        tdb.exec(QStringLiteral("insert into CONFIGURANOTAFISCAL (SEQ, MODELOIMPRESSORA, MODELO, NOMEFONTEPARTECIMA,"
                                " TAMANHOFONTEPARTECIMA, NOMEFONTEPRODUTOS, TAMANHOFONTEPRODUTOS, %1) values (%2, '%3', '%4',"
                                " 'Arial', 10, 'Courier', 8, %5)")
                     .arg(colunas.join(','))
                     .arg(seq)
                     .arg(QString::fromUtf8(nome), QString::fromUtf8(modelo), valores.join(',')));
    }
    QStringList posicoesGravadas(int seq)
    {
        // The row comes back as one text with "|" between its columns, so after the split an index
        // in colunasPosicao() is also the index of its value.
        return gravado(QStringLiteral("select %1 from CONFIGURANOTAFISCAL where SEQ = %2").arg(colunasPosicao().join(',')).arg(seq))
            .value(0)
            .split('|');
    }
    void naListaDeModelos(std::function<void(TFrm_ConsultaConfiguraImpressora&)> drive)
    {
        naLista<TFrm_ConsultaConfiguraImpressora>(QStringLiteral("ConfiguraNotaFiscal"), std::move(drive));
    }
    static void redigita(QLineEdit* e, const QString& texto)
    {
        // The old text is removed by a key and the new one typed, so the edit handles it as user
        // input; setText would not emit textEdited.
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, texto);
    }
    static QString u(const char* texto) { return QString::fromUtf8(texto); }
};

// Goes through two refused saves and then a full one, in a single editor. The queued handler runs
// when TbIncluir opens the form, so the code after it in the list handler sees the editor already
// finished.
TEST_F(ConfiguraImpressoraTest, AnInsertStoresEveryPositionAndTheFontChosenForItsPartOnly)
{
    const QStringList colunas = colunasPosicao();
    // The 133 are 65 positions with two columns each, plus the three band heights. A new position
    // changes the number by two.
    ASSERT_EQ(colunas.size(), 133);
    // A distinct value per column; the product line's height takes two digits.
    auto digitado = [&](int i) { return colunas[i] == "TAMBANDAPRODUTOS" ? QString("42") : QString::number(i + 1); };
    naListaDeModelos([&](TFrm_ConsultaConfiguraImpressora& l) {
        EXPECT_EQ(l.TFrameBase1->Label1->text(), "Modelos de Impressoras ");
        // An empty table: no copy question, an editor with its initial contents.
        script.onForm<TFrm_DetalhesConfiguraImpressora>([&](TFrm_DetalhesConfiguraImpressora& d) {
            EXPECT_EQ(d.windowTitle(), u("Inclusão de impressoras"));
            EXPECT_EQ(d.PageControl1->currentIndex(), 0);
            EXPECT_EQ(d.LBlFonteAcima->text(), "Fonte");
            EXPECT_EQ(d.LblTamFonteProd->text(), "Tamanho");

            // Refusals leave the editor open and store nothing.
            script.clearMessages();
            d.TFrame21->Btn_Salvar->click();
            EXPECT_EQ(script.texts().value(0), "Informe o modelo da impressora.");
            QTest::keyClicks(d.Edt_ModImpressora, "Epson LX-300");
            QLineEdit* cfop = d.EditPosicao("CFOPALT");
            // The edit takes the letter while typing; the refusal comes only on saving, and names
            // the position and the side.
            QTest::keyClicks(cfop, "1a");
            script.clearMessages();
            d.TFrame21->Btn_Salvar->click();
            EXPECT_EQ(script.texts().value(0), u("O valor \"1a\" de CFOP (Altura) não é um número inteiro."));
            EXPECT_TRUE(d.isVisible());
            // Read while the editor is still open, to show that neither refusal left a row behind.
            EXPECT_TRUE(gravado("select SEQ from CONFIGURANOTAFISCAL").isEmpty());

            // Every position typed, one left empty.
            for (int i = 0; i < colunas.size(); ++i) {
                QLineEdit* e = d.EditPosicao(colunas[i]);
                ASSERT_NE(e, nullptr) << colunas[i].toStdString();
                // The skipped edit must end as null in the table. CFOPALT still holds "1a" here,
                // which redigita clears before typing its number.
                if (colunas[i] != "VALORSEGUROALT")
                    redigita(e, digitado(i));
            }
            // The upper part's font from the dialog; the other parts keep their labels.
            const QString familia = QFontDatabase::families().value(0);
            script.onForm<QFontDialog>([&](QFontDialog& f) {
                QFont escolhida(familia);
                escolhida.setPointSize(11);
                f.setCurrentFont(escolhida);
                f.accept();
            });
            QTest::mouseClick(d.Button1, Qt::LeftButton);
            // Zero shows that the click did open the font dialog and that its handler ran.
            EXPECT_EQ(script.pendingForms(), 0);
            // The labels are compared only for a family name of at most 15 characters, so the
            // outcome does not hang on which fonts are installed.
            if (familia.size() <= 15) {
                // QFontInfo gives the family the system really uses, which may differ from the
                // name asked for.
                EXPECT_EQ(d.LBlFonteAcima->text(), QFontInfo(QFont(familia)).family());
                EXPECT_EQ(d.LblTamFonteAcima->text(), "11");
            }
            EXPECT_EQ(d.LblFonteProd->text(), "Fonte");
            EXPECT_EQ(d.LblFonteBaixo->text(), "Fonte");
            EXPECT_EQ(d.LblTamfonteBaixo->text(), "Tamanho");
            d.TFrame21->Btn_Salvar->click();
        });
        l.TFrameBase1->TbIncluir->click();
        EXPECT_EQ(script.pendingForms(), 0);
        l.close();
    });
    const QStringList linha = gravado("select SEQ, MODELOIMPRESSORA, MODELO, PLACATRANSPESQ, PLACATRANSPALT,"
                                      " NOMEFONTEPRODUTOS, TAMANHOFONTEPARTEBAIXO from CONFIGURANOTAFISCAL");
    ASSERT_EQ(linha.size(), 1);
    const QString seq = linha[0].section('|', 0, 0);
    // The two PLACATRANSP columns are not among those typed, and the fonts not chosen must be
    // null: the "Fonte" and "Tamanho" shown in their labels are not values to store.
    EXPECT_EQ(linha[0].section('|', 1), "Epson LX-300|<null>|<null>|<null>|<null>|<null>");
    // Asking in SQL tells a true null from an empty text or a zero.
    EXPECT_EQ(gravado("select count(*) from CONFIGURANOTAFISCAL where VALORSEGUROALT is null and MODELO is null"),
              QStringList{"1"});
    const QStringList posicoes = posicoesGravadas(seq.toInt());
    for (int i = 0; i < colunas.size(); ++i)
        EXPECT_EQ(posicoes.value(i), colunas[i] == "VALORSEGUROALT" ? QString("<null>") : digitado(i))
            << colunas[i].toStdString();
}

// Changes one position and the name of a stored model, and expects the model number, the font and
// the neighbouring position to survive the save.
TEST_F(ConfiguraImpressoraTest, AnAlterationKeepsTheFormModel)
{
    insereModelo(10, "MATRICIAL", "1A", 100);
    naListaDeModelos([&](TFrm_ConsultaConfiguraImpressora& l) {
        script.onForm<TFrm_DetalhesConfiguraImpressora>([&](TFrm_DetalhesConfiguraImpressora& d) {
            EXPECT_EQ(d.windowTitle(), u("Alteração na configuração da nota fiscal"));
            EXPECT_EQ(d.LblModelo->text(), "1A");
            EXPECT_EQ(d.Edt_ModImpressora->text(), "MATRICIAL");
            EXPECT_EQ(d.LBlFonteAcima->text(), "Arial");
            EXPECT_EQ(d.LblTamFonteProd->text(), "8");
            EXPECT_EQ(d.EditPosicao("XSAIDAESQ")->text(), "100");
            // The first column, so it holds the base itself; XSAIDAALT, next to it, must still be
            // 101 after the save.
            redigita(d.EditPosicao("XSAIDAESQ"), "7");
            redigita(d.Edt_ModImpressora, "MATRICIAL 2");
            d.TFrame21->Btn_Salvar->click();
        });
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Return);
        EXPECT_EQ(script.pendingForms(), 0);
        l.close();
    });
    // Read without a condition on SEQ: a single row shows that the save changed the record and
    // added none.
    EXPECT_EQ(gravado("select MODELOIMPRESSORA, MODELO, XSAIDAESQ, XSAIDAALT, NOMEFONTEPARTECIMA from CONFIGURANOTAFISCAL"),
              QStringList{"MATRICIAL 2|1A|7|101|Arial"});
}

// Covers both answers to the copy question: Yes fills the editor from the selected model, No opens
// it empty. The first insertion is saved and the second left without saving.
TEST_F(ConfiguraImpressoraTest, ACopyTakesEveryPositionButTheTaxOnesAndLeavesTheSource)
{
    insereModelo(10, "PRIMEIRA", "1", 100);
    // The bases lie further apart than the number of columns, so a value tells its model: 100 to
    // 232 come from the first and 500 to 632 from the second, with 10 and 50 for the product line.
    insereModelo(20, "SEGUNDA", "2", 500);
    const QStringList origem = posicoesGravadas(20);
    const QStringList colunas = colunasPosicao();
    const QStringList naoCopiadas{"PERCICMSESQ", "PERCICMSALT", "PERCIPIESQ", "PERCIPIALT", "PRODUTOCFOPESQ", "PRODUTOCFOPALT"};
    naListaDeModelos([&](TFrm_ConsultaConfiguraImpressora& l) {
        l.Dbg_Grid->setFocus();
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Down);
        // The copy is made from the selected row, so the rest means something only if the Down key
        // really reached the second model.
        ASSERT_EQ(l.Qr_Lista->fieldByName("SEQ").asInteger(), 20);

        // Yes: the second model's layout, without its name and the six tax positions.
        script.clearMessages();
        script.answer(ui::Button::Yes);
        script.onForm<TFrm_DetalhesConfiguraImpressora>([&](TFrm_DetalhesConfiguraImpressora& d) {
            EXPECT_TRUE(d.Edt_ModImpressora->text().isEmpty());
            // The label shows the source's form model, yet the saved copy has null in MODELO, as
            // the query after the list closes expects.
            EXPECT_EQ(d.LblModelo->text(), "2");
            for (const QString& c : naoCopiadas)
                EXPECT_TRUE(d.EditPosicao(c)->text().isEmpty()) << c.toStdString();
            EXPECT_EQ(d.EditPosicao("FORMAPAG6ALT")->text(), origem[colunas.indexOf("FORMAPAG6ALT")]);
            QTest::keyClicks(d.Edt_ModImpressora, "COPIA");
            d.TFrame21->Btn_Salvar->click();
        });
        // The Insert key on the grid starts the same insertion as the TbIncluir button, used for
        // the second round.
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Insert);
        EXPECT_EQ(script.texts().value(0), u("Deseja copiar a configuração da nota fiscal SEGUNDA ?"));

        // No: the editor as on an empty table.
        script.answer(ui::Button::No);
        script.onForm<TFrm_DetalhesConfiguraImpressora>([&](TFrm_DetalhesConfiguraImpressora& d) {
            EXPECT_TRUE(d.Edt_ModImpressora->text().isEmpty());
            EXPECT_TRUE(d.LblModelo->text().isEmpty());
            EXPECT_EQ(d.LBlFonteAcima->text(), "Fonte");
            for (const QString& c : colunas)
                EXPECT_TRUE(d.EditPosicao(c)->text().isEmpty()) << c.toStdString();
            // Leaves without saving; the single row expected below also proves that this editor
            // stored nothing.
            d.TFrame21->_SairGrp->click();
        });
        l.TFrameBase1->TbIncluir->click();
        EXPECT_EQ(script.pendingForms(), 0);
        l.close();
    });
    EXPECT_EQ(posicoesGravadas(20), origem);
    // The new row's SEQ is not known here, so it is found by leaving out the two inserted ones.
    // The fonts are part of the copy.
    EXPECT_EQ(gravado("select MODELOIMPRESSORA, MODELO, NOMEFONTEPARTECIMA, TAMANHOFONTEPRODUTOS from CONFIGURANOTAFISCAL"
                      " where SEQ not in (10, 20)"),
              QStringList{"COPIA|<null>|Arial|8"});
    const QStringList copia =
        gravado(QStringLiteral("select %1 from CONFIGURANOTAFISCAL where SEQ not in (10, 20)").arg(colunas.join(','))).value(0).split('|');
    // The copy must equal the source column by column, with null, not zero, in the six that are
    // left out.
    for (int i = 0; i < colunas.size(); ++i)
        EXPECT_EQ(copia.value(i), naoCopiadas.contains(colunas[i]) ? QString("<null>") : origem[i]) << colunas[i].toStdString();
}

// Tries to delete a model in use and then a free one, and prints the list after that, so the
// report must show the deletion.
TEST_F(ConfiguraImpressoraTest, AModelAStorePrintsWithIsKeptAndTheListPrints)
{
    insereModelo(10, "USADA", "1", 100);
    insereModelo(20, "LIVRE", "2", 200);
    // Ties store 002 to the model with SEQ 10 through PARAMETROS, which is what must block its
    // deletion.
    tdb.exec("insert into PARAMETROS (CDLOJA, MODELOIMPRESSORA) values ('002', 10)");
    naListaDeModelos([&](TFrm_ConsultaConfiguraImpressora& l) {
        script.clearMessages();
        l.TFrameBase1->TbExcluir->click();
        // The whole list of texts is compared, so the refusal must come alone, with no question
        // before it; no answer is queued for one.
        EXPECT_EQ(script.texts(), QStringList{u("A impressora é usada na configuração da nota fiscal da loja 002. A exclusão não será realizada.")});
        script.clearMessages();
        l.Dbg_Grid->setFocus();
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Down);
        // Queued before the click, because the question is asked during it.
        script.answer(ui::Button::Yes);
        l.TFrameBase1->TbExcluir->click();
        EXPECT_EQ(script.texts(), QStringList{u("Deseja excluir a impressora nº 20 ?")});
        const report::Document& doc = imprime(l);
        EXPECT_EQ(faixas(doc, "Detalhe"), QStringList{"USADA"});
        // The count comes from the printed rows: one of the two models is left.
        EXPECT_EQ(faixas(doc, "Sumario"), QStringList{"Quantidade de Registros :|1"});

        l.close();
    });
    // Checks the table itself after the list is closed: the used model stays and the free one is
    // gone.
    EXPECT_EQ(gravado("select SEQ from CONFIGURANOTAFISCAL"), QStringList{"10"});
}

} // namespace
