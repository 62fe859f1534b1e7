// The technical sheet (consulted or edited, its 57-column lines, the copy of a reference sheet by
// code or through the lookup), the product-kind chooser and the data-sheet window.
#include "tests/registers/AmbienteCadastros.h"

#include "core/ProgramasExternos.h"
#include "core/UnitTelaCampo.h"
#include "core/Unt_FrameBase.h"
#include "products/FICHAMRC.h"
#include "products/Unt_FichaTecnica.h"
#include "products/Unt_TipoProduto.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Fixture with three MERCAD rows that differ in status and kind: R1 is active of kind P, R2 is
// inactive of kind P and S1 is active of kind S. Only R1 meets both conditions of the product
// lookup, which is why that test can expect exactly one record.
class FichaMrcTest : public AmbienteCadastros {
protected:
    FichaMrcTest()
    {
        // The sheet is joined straight into the SQL literal, so fichaLonga must not contain a
        // single quote. The member is declared at the end of the class, but members are
        // initialised before this constructor body runs, so it already has its text here.
        tdb.exec("insert into MERCAD (CDMRC, DESCRMERC, STATUS, TIPOPRODUTO, OBS) values ('R1', 'REAGENTE', 'A', 'P', '"
                 + fichaLonga + "');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, TIPOPRODUTO, OBS) values ('R2', 'INATIVO', 'I', 'P', 'X');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, TIPOPRODUTO, OBS) values ('S1', 'SERVICO', 'A', 'S', 'Y')");
    }
    // Shows the sheet modally with the caption and the memo's text; `drive` closes it.
    void naFicha(const QString& caption, const QString& texto, std::function<void(TFrm_fichaMrc&)> drive)
    {
        auto* f = Frm_fichaMrc = new TFrm_fichaMrc;
        // Caption and text are set before the window is shown. The caption matters to the tests:
        // the one starting with "Consulta" goes with a read-only memo, "Ficha técnica" with one
        // that can be written in.
        f->setWindowTitle(caption);
        f->MemObs->setPlainText(texto);
        // The drive is queued before the modal call, because that call returns only once the sheet
        // has been closed, and it is the drive that closes it.
        script.onForm<TFrm_fichaMrc>(std::move(drive));
        ui::modal(f);
        // Zero pending forms proves that the drive was really taken up; otherwise a test could
        // pass with none of its checks having run.
        EXPECT_EQ(script.pendingForms(), 0);
        delete f;
    }
    // Delivers the move directly to the widget and returns after it is handled, so the real
    // pointer's position plays no part. No button is held, and the point is relative to the
    // widget.
    static void moveMouse(QWidget* w, QPoint ponto = {2, 2})
    {
        QMouseEvent e(QEvent::MouseMove, ponto, w->mapToGlobal(ponto), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    }
    // A sheet longer than the lookup shows of it.
    const QString fichaLonga = QString(120, 'A') + QStringLiteral("\n") + QString(450, 'B');
};

TEST_F(FichaMrcTest, AConsultedSheetCannotBeChanged)
{
    naFicha("Consulta Produto: REAGENTE", "SOLUCAO 1M", [&](TFrm_fichaMrc& f) {
        EXPECT_TRUE(f.MemObs->isReadOnly());
        EXPECT_FALSE(f.Edt_Merc->isEnabled());
        f.MemObs->setFocus();
        digita(f.MemObs, "xyz");
        // The handler is called directly, so this checks what it does while consulting even if the
        // button itself would not accept a click.
        f.BtnMercIniClick();
        EXPECT_EQ(f.MemObs->toPlainText(), "SOLUCAO 1M");
        EXPECT_EQ(script.pendingForms(), 0) << "no lookup while consulting";
        QTest::keyClick(f.MemObs, Qt::Key_Escape);
        EXPECT_FALSE(f.isVisible());
    });
}

// Each case opens a new sheet holding one line of `coluna` letters and types a single key at its
// end. With 57 letters, 'Z' leaves the 57 letters and a line break, while '/' is kept as the 58th
// character. '/' and '0' are neighbours in the character table, so the two cases pin the exact
// limit.
TEST_F(FichaMrcTest, ACharacterTypedPastColumn56BecomesALineBreak)
{
    const struct {
        int coluna;         // where the caret stands when the character is typed
        char tecla;
        const char* resto;  // what follows the first line's characters
    } casos[] = {
        {56, 'Z', "Z"},      // the 57th character still fits
        {57, 'Z', "\n"},     // the 58th breaks the line and is dropped
        {57, '0', "\n"},
        {57, ' ', " "},      // blanks and signs below "0" do not break
        {57, '.', "."},
        {57, '/', "/"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.coluna);
        SCOPED_TRACE(c.tecla);
        const QString linha(c.coluna, 'a');
        naFicha("Ficha técnica", linha, [&](TFrm_fichaMrc& f) {
            EXPECT_FALSE(f.MemObs->isReadOnly());
            f.MemObs->setFocus();
            // Setting plain text leaves the caret at the start of the memo; without this move the
            // key would be typed at column 0 and no case would reach the limit.
            f.MemObs->moveCursor(QTextCursor::End);
            QTest::keyClick(f.MemObs, c.tecla);
            EXPECT_EQ(f.MemObs->toPlainText(), linha + c.resto);
            EXPECT_EQ(f.LblPosicao->text(), "Linha: 0  -  Coluna: " + QString::number(c.coluna));
            // Enter in the memo is a new line, not the next field.
            QTest::keyClick(f.MemObs, Qt::Key_Return);
            EXPECT_TRUE(f.MemObs->hasFocus());
            f.Btn_Sair->click();
        });
    }
}

// Passes through the code field four times in one sheet: unknown, known, unchanged and empty. Only
// the known code that was just typed may replace the memo, so the order of the steps matters: each
// one checks against the text left by the one before.
TEST_F(FichaMrcTest, LeavingTheReferenceCodeCopiesItsWholeSheet)
{
    naFicha("Ficha técnica", "RASCUNHO", [&](TFrm_fichaMrc& f) {
        // An unknown code is told and keeps what was written.
        f.Edt_Merc->setFocus();
        digita(f.Edt_Merc, "r9");
        enter(f.Edt_Merc);
        EXPECT_EQ(script.texts(), QStringList{"Produto não cadastrado."});
        EXPECT_EQ(f.MemObs->toPlainText(), "RASCUNHO");
        EXPECT_TRUE(f.Edt_Merc->hasFocus());

        f.Edt_Merc->clear();
        digita(f.Edt_Merc, "r1");
        // The code is typed in lower case and still finds the row stored as R1.
        enter(f.Edt_Merc);
        EXPECT_EQ(f.MemObs->toPlainText(), fichaLonga);
        EXPECT_EQ(f.LblDsProduto->text(), "REAGENTE");

        // Passing through the code again keeps the sheet as it has been written since.
        f.MemObs->setPlainText("EDITADA");
        f.Edt_Merc->setFocus();
        enter(f.Edt_Merc);
        EXPECT_EQ(f.MemObs->toPlainText(), "EDITADA");

        // An emptied code clears the product's description but leaves the memo alone, so dropping
        // the reference does not cost the user the text.
        f.Edt_Merc->clear();
        f.Edt_Merc->setFocus();
        enter(f.Edt_Merc);
        EXPECT_TRUE(f.LblDsProduto->text().isEmpty());
        EXPECT_EQ(f.MemObs->toPlainText(), "EDITADA");
        f.close();
    });
}

TEST_F(FichaMrcTest, TheLookupOffersActiveSaleProductsAndCopiesTheChosenSheet)
{
    naFicha("Ficha técnica", "RASCUNHO", [&](TFrm_fichaMrc& f) {
        // Queued before the click, since the lookup opens and closes within it.
        script.onForm<TFrm_TelaCampo>([&](TFrm_TelaCampo& t) {
            EXPECT_EQ(t.windowTitle(), "Pesquisa em produtos");
            EXPECT_FALSE(t.spdIncluir->isVisibleTo(&t));
            // Both strings are compared character by character, including the double blank after
            // ON and the blank at the end.
            EXPECT_EQ(principal->TabelaPesquisa, "MERCAD LEFT JOIN FORNEC ON  MERCAD.CDFRN=FORNEC.CDFRN ");
            EXPECT_EQ(principal->CondicaoPesquisa, "where MERCAD.status='A' and TIPOPRODUTO = :TIPOPRODUTO ");
            // R2 is left out by its status and S1 by its kind, which leaves R1.
            ASSERT_EQ(t.IBQuery1->recordCount(), 1);
            // The stored sheet has 120 + 1 + 450 = 571 characters and the lookup's field only 500.
            // The full text expected in the memo below therefore cannot come from this field.
            EXPECT_EQ(t.IBQuery1->fieldByName("OBS").asString().size(), 500) << "the lookup shows the start";
            t.Escolha();
        });
        f.BtnMercIni->click();
        EXPECT_EQ(script.pendingForms(), 0);
        EXPECT_EQ(f.Edt_Merc->text(), "R1");
        EXPECT_EQ(f.LblDsProduto->text(), "REAGENTE");
        EXPECT_EQ(f.MemObs->toPlainText(), fichaLonga);
        // After a choice the focus goes to the memo, ready for writing; after leaving without one,
        // it is on the code field, as checked further down.
        EXPECT_EQ(f.focusWidget(), f.MemObs);

        // Leaving the lookup without a choice copies nothing.
        f.Edt_Merc->clear();
        f.MemObs->setPlainText("OUTRA");
        script.onForm<TFrm_TelaCampo>([](TFrm_TelaCampo& t) { t.SpeedButton1->click(); });
        f.BtnMercIni->click();
        EXPECT_EQ(f.MemObs->toPlainText(), "OUTRA");
        EXPECT_EQ(f.focusWidget(), f.Edt_Merc);
        f.close();
    });
}

TEST_F(FichaMrcTest, TheSairPanelIsWhiteUnderTheMouseAndMoneyGreenElsewhereOnItsPanel)
{
    naFicha("Ficha técnica", "", [&](TFrm_fichaMrc& f) {
        moveMouse(f.Btn_Sair);
        EXPECT_EQ(f.Btn_Sair->cor(), clWhite);
        // The green comes back through a move over the surrounding panel, so the white has to be
        // set first for this check to mean anything.
        moveMouse(f.Panel1);
        EXPECT_EQ(f.Btn_Sair->cor(), clMoneyGreen);
        f.close();
    });
}

// Saving with no kind selected (-1) gives the message but still closes the window, empties
// TipoProduto and sets the mode and the context like the other cases.
TEST_F(FichaMrcTest, TheKindChooserSetsTheMainWindowsContext)
{
    const struct {
        int item;
        const char* tipo;
        QStringList mensagens;
    } casos[] = {
        {0, "Produto", {}},
        {1, "Materia Prima", {}},
        {2, "Consumo", {}},
        {-1, "", {"Indique o tipo do produto."}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.item);
        // Starting values that no case expects, so a field the chooser failed to write would show
        // up; "X" in particular proves that the -1 case really writes an empty kind.
        principal->TipoProduto = "X";
        principal->ContextoMenu.clear();
        principal->ModoEdicao.clear();
        script.clearMessages();
        auto* t = Frm_TipoProduto = new TFrm_TipoProduto;
        EXPECT_EQ(t->ItemIndex(), 0) << "the first kind is offered";
        script.onForm<TFrm_TipoProduto>([&](TFrm_TipoProduto& w) {
            w.DefineItemIndex(c.item);
            w.Btn_Salvar->click();
            EXPECT_FALSE(w.isVisible());
        });
        ui::modal(t);
        // The chooser is not deleted by the test. Its deferred deletion is carried out here,
        // before the check that the global pointer has been reset.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(Frm_TipoProduto, nullptr);
        EXPECT_EQ(principal->TipoProduto, QString::fromUtf8(c.tipo));
        EXPECT_EQ(principal->ModoEdicao, "I");
        EXPECT_EQ(principal->ContextoMenu, "Tabelas");
        EXPECT_EQ(script.texts(), c.mensagens);
    }
}

TEST_F(FichaMrcTest, TheDataSheetGoesToTheDesktopsOpener)
{
    LancadorExterno& lancador = lancadorExterno();
    // The launcher is shared by the whole program, so a copy is kept and put back at the end.
    const LancadorExterno original = lancador;
    QList<QUrl> abertos;
    bool abre = true;
    lancador.abre = [&](const QUrl& url) {
        abertos << url;
        return abre;
    };
    lancador.inicia = [](const QString&, const QStringList&) {
        ADD_FAILURE() << "a document is never started as a program";
        return false;
    };
    // A path on drive C: is looked up under the C folder of the test's root, with backslashes
    // turned into folders: C:\fichas\reagente.pdf is this file.
    QDir(raiz.path()).mkpath("C/fichas");
    QFile doc(raiz.path() + "/C/fichas/reagente.pdf");
    ASSERT_TRUE(doc.open(QIODevice::WriteOnly));
    doc.write("%PDF-1.4");
    doc.close();

    // `entregues` separates the two kinds of failure: a missing file or an empty path is refused
    // before the opener is called (0), while a refusal by the opener itself comes after one call
    // (1).
    const struct {
        const char* caminho;
        bool abre;
        bool aberto;
        int entregues;   // hand-overs to the opener
        const char* mensagem;
    } casos[] = {
        {"C:\\fichas\\reagente.pdf", true, true, 1, nullptr},
        {"C:\\fichas\\falta.pdf", true, false, 0, "O arquivo C:\\fichas\\falta.pdf não foi encontrado."},
        {"", true, false, 0,
         "Nenhum documento foi gravado para este produto: escolha o arquivo na aba \"Ficha técnica do arquivo\" e salve o produto."},
        {"C:\\fichas\\reagente.pdf", false, false, 1, "Não foi possível abrir o arquivo C:\\fichas\\reagente.pdf."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caminho);
        abertos.clear();
        abre = c.abre;
        script.clearMessages();
        TFrm_fichaTecnica f;
        EXPECT_EQ(f.windowTitle(), "Exibição do documento");
        EXPECT_EQ(f.CarregaDocumento(QString::fromUtf8(c.caminho)), c.aberto);
        EXPECT_EQ(script.texts(), c.mensagem ? QStringList{QString::fromUtf8(c.mensagem)} : QStringList{});
        EXPECT_EQ(abertos.size(), c.entregues);
        if (c.aberto) {
            EXPECT_EQ(abertos.value(0), QUrl::fromLocalFile(doc.fileName()));
        }
    }
    // The replaced functions hold references to locals of this test, so they must not stay in the
    // shared launcher after it ends.
    lancador = original;
}

} // namespace
