// The sale-price-1 editor opened as its product list opens it (Qr_Produtos on a product, ModoEdicao
// "A") on a real database: what the loading shows, the amount edits as a clerk types them, the
// code checks of each tab, the product buttons, and the save that writes price 1 alone.
#include "tests/registers/AmbienteCadastros.h"

#include "products/CONSULTACOMPOSICAOMRC.h"
#include "products/ConsultaCotacao.h"
#include "products/FICHAMRC.h"
#include "products/TelaMrc1.h"
#include "products/Unt_FichaTecnica.h"
#include "core/ProgramasExternos.h"
#include "stock/CONSULTAMOVIMENTACAO.h"
#include "stock/JanelasEstoque.h"
#include "core/Unt_FrameBase.h"
#include "core/UntAjuda.h"
#include "db/BrLocale.h"
#include "platform/ReportPreview.h"
#include "core/UnitTelaCampo.h"

#include <QImage>
#include <QUrl>
#include <QFileInfo>
#include <QFile>
#include <QDir>
#include <QPlainTextEdit>

#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QGuiApplication>
#include <QRadioButton>
#include <QAbstractButton>
#include <QApplication>
#include <QTabBar>
#include <QTabWidget>

namespace {

// Tests call noEditor with a product code and a lambda that works on the open editor. The products
// P1 and P2, the menu's state and the global windows are shared, so what the constructor sets up
// and the destructor clears matters to each test.
class TelaMrc1Test : public AmbienteCadastros {
protected:
    TelaMrc1Test()
    {
        // The product buttons open stock windows, which have to be registered before they can be
        // asked for.
        RegistraJanelasEstoque();
        // The chosen store decides which MERLOJ row the editor shows: with 001 the stock is 3, not
        // the 4.5 of store 002.
        principal->ComboEmpresa->clear();
        principal->ComboEmpresa->addItem(QStringLiteral("001   -  LOJA UM"));
        // P1 carries the figures the tests compute with: cost 12.5 plus 2.5, margin 20 %, price
        // 20. The blank at the end of its name is deliberate and reappears in the expected titles.
        // P2 is nearly empty, for the rules about missing values.
        tdb.exec("insert into GRUPO (CDGRUPO, DESCRGRUPO) values ('G1', 'FERRAGENS');"
                 "insert into UNIDADE (CDUND, DESCRUND) values ('UN', 'UNIDADE');"
                 "insert into SUBGRUPO (CDSGRUPO, DESCRSGRUPO) values ('S1', 'PARAFUSOS');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, TIPOPRODUTO, CUSTO, CUSTOINT, PERCVENDA, PRVENDA1, PRVENDA2,"
                 " CDGRUPO, CDUND, CDSGRUP, OBS, DESCONTO, USUARIOALT)"
                 " values ('P1', 'PARAFUSO SEXTAVADO ', 'A', 'P', 12.5, 2.5, 20, 20, 7, 'G1', 'UN', 'S1', 'nota do parafuso', 3, 'BIA');"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST) values ('P1', '', '001', 'A', 3);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST) values ('P1', '', '002', 'A', 4.5);"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, TIPOPRODUTO) values ('P2', 'ARRUELA', 'A', 'P')");
        script.clearMessages();
    }
    ~TelaMrc1Test() override
    {
        // The note window is held by a global pointer and outlives the editor, so it is deleted
        // here; deleting a null pointer does nothing. The shared pointer below is reset so that
        // the next test does not start with a stale one.
        delete Frm_fichaMrc;
        EmpresasDoProduto() = nullptr;
    }

    // Opens the editor on the product as its list does and hands it to `drive`; closes it after.
    void noEditor(const QString& cdmrc, std::function<void(TFrm_DetalhesMrc1&)> drive)
    {
        // The editor reads its product from the current row of this shared query, so the row has
        // to be in place before the editor is created.
        Query& produtos = *dm->Qr_Produtos;
        // Closing and opening again makes the query read rows that a test has just changed by SQL.
        produtos.close();
        produtos.open();
        // The product must exist. A failed ASSERT leaves this function before a window is opened,
        // so `drive` is not run.
        ASSERT_TRUE(produtos.locate("CDMRC", cdmrc));
        // These four values are the state the product list leaves behind before it opens the
        // editor.
        principal->ModoEdicao = "A";
        principal->ContextoMenu = "Tabelas";
        principal->TipoProduto = "Produto";
        principal->ContextoProduto = "Movim";
        script.clearMessages();
        script.onForm<TFrm_DetalhesMrc1>([&](TFrm_DetalhesMrc1& w) {
            drive(w);
            // A lambda that saves or leaves has closed the window already. Otherwise it is closed
            // here, as the modal call below returns only once the window is gone.
            if (w.isVisible())
                w.done(QDialog::Rejected);
        });
        // The global pointer is set before the window is shown, as the product list does.
        Frm_DetalhesMrc1 = new TFrm_DetalhesMrc1;
        ui::modal(Frm_DetalhesMrc1);
        // A handler still pending means that the editor did not open; an answer still pending
        // means that a question expected by the test was not asked.
        EXPECT_EQ(script.pendingForms(), 0);
        EXPECT_EQ(script.pendingAnswers(), 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Return leaves the edit and runs its exit check. Processing the events lets work posted by
    // that check finish, so the caller sees the final text and focus.
    static void sai(QWidget* edit)
    {
        QTest::keyClick(edit, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // The old text is selected so that typing replaces it, and real key events pass through the
    // edit's key filter. With an empty text nothing is typed and the old content stays.
    static void digitaEm(QLineEdit* e, const QString& texto)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, texto);
    }
};

TEST_F(TelaMrc1Test, ShowsTheProductWithItsMarginPriceAndFormatsTheAmountsAsTyped)
{
    noEditor("P1", [&](TFrm_DetalhesMrc1& w) {
        EXPECT_EQ(w.windowTitle(), QString::fromUtf8("Alteração do produto  P1  PARAFUSO SEXTAVADO "));
        EXPECT_EQ(w.PageControle->currentWidget(), w.TsOutros);
        EXPECT_TRUE(w.Edt_Preco[0]->hasFocus());
        // noEditor set this to "Movim"; opening the editor uses it up and leaves it empty.
        EXPECT_EQ(principal->ContextoProduto, "");
        // Each amount has its own number of decimals: four for the cost, three for the internal
        // cost, two for the percentage and the prices.
        EXPECT_EQ(w.Edt_Custo->text(), "12,5000");
        EXPECT_EQ(w.Edt_CustoInt->text(), "2,500");
        EXPECT_EQ(w.Edt_Percentual->text(), "20,00");
        // The suggested price is (12.5 + 2.5) × 1.20 = 18.00, and the difference below is the sale
        // price 20.00 less 18.00.
        EXPECT_EQ(w.LblTotal->text(), "18,00");
        EXPECT_EQ(w.LblDif->text(), "2,00");
        EXPECT_EQ(w.Edt_Preco[1]->text(), "7,00");
        EXPECT_EQ(w.edt_qtdatual->text(), "3");
        EXPECT_EQ(Frm_fichaMrc->MemObs->toPlainText(), "nota do parafuso");
        EXPECT_EQ(w.LblDescGrupo->text(), "FERRAGENS");
        EXPECT_FALSE(w.TsImpostos->isEnabled());

        // Had leaving the cost recomputed the total, it would read (30 + 2.5) × 1.20 = 39.00
        // instead of the old 18.00.
        digitaEm(w.Edt_Custo, "30");
        sai(w.Edt_Custo);
        EXPECT_EQ(w.Edt_Custo->text(), "30,0000");
        EXPECT_EQ(w.LblTotal->text(), "18,00") << "leaving the cost does not recompute";
        digitaEm(w.Edt_Custo, "12,5");
        // Leaving the percentage does recompute. With the cost back at 12.5 the total is (12.5 +
        // 2.5) × 1.30 = 19.50.
        digitaEm(w.Edt_Percentual, "30");
        sai(w.Edt_Percentual);
        EXPECT_EQ(w.LblTotal->text(), "19,50");
        // The point of the numeric keypad is turned into the decimal comma while typing; the two
        // decimals are filled in when the edit is left.
        digitaEm(w.Edt_Preco[2], "1.5");
        EXPECT_EQ(w.Edt_Preco[2]->text(), "1,5");
        QTest::keyClick(w.Edt_Preco[2], Qt::Key_X);
        EXPECT_EQ(w.Edt_Preco[2]->text(), "1,5") << "a letter is dropped";
        sai(w.Edt_Preco[2]);
        EXPECT_EQ(w.Edt_Preco[2]->text(), "1,50");
        w.Edt_Preco[3]->setFocus();
        // An emptied price does not stay empty: leaving the edit writes a zero into it.
        w.Edt_Preco[3]->clear();
        sai(w.Edt_Preco[3]);
        EXPECT_EQ(w.Edt_Preco[3]->text(), "0,00");

        // A pasted text that is no number is told; the edit keeps it and the focus, nothing rolls back.
        tdb.exec("update MERCAD set DESCRMERC = DESCRMERC where CDMRC = 'P2'");
        // This change is made in the application's own transaction and left uncommitted. If the
        // number error rolled that transaction back, the value would vanish, and the query below
        // would notice.
        Query mudanca(dm->DbQuiroval, dm->IBTransactionQuiroval);
        mudanca.setSql("update MERCAD set OBS1 = 'pendente' where CDMRC = 'P2'");
        mudanca.execSql();
        w.Edt_Preco[4]->setFocus();
        // Typing could not be relied on to bring in two commas, so the text goes in through the
        // clipboard.
        QGuiApplication::clipboard()->setText("1,2,3");
        w.Edt_Preco[4]->selectAll();
        // Ctrl+V belongs to the form's report: the clerk pastes with Shift+Insert.
        QTest::keyClick(w.Edt_Preco[4], Qt::Key_Insert, Qt::ShiftModifier);
        script.clearMessages();
        sai(w.Edt_Preco[4]);
        EXPECT_EQ(script.texts(), QStringList{br::mensagemNumeroInvalido("1,2,3")});
        EXPECT_EQ(w.Edt_Preco[4]->text(), "1,2,3");
        EXPECT_TRUE(w.Edt_Preco[4]->hasFocus());
        // Reads through the same transaction, the only one that can see the uncommitted value.
        Query pendente(dm->DbQuiroval, dm->IBTransactionQuiroval);
        pendente.setSql("select OBS1 from MERCAD where CDMRC = 'P2'");
        pendente.open();
        EXPECT_EQ(pendente.field(0).asString(), "pendente");
        // Drops the pending change, so that it neither reaches the database nor keeps the row of
        // P2 locked.
        dm->IBTransactionQuiroval.rollback();
    });
}

// A case is a piece of SQL for the product, an optional one for its tax row, and the checks made
// on the opened editor.
struct CasoCarga {
    const char* nome;
    // The text is pasted after "set" in an update of MERCAD, so it has to be a valid list of
    // assignments.
    const char* mercad;        // the product's columns set
    const char* imposto;       // an IMPOSTOMERC row, or nullptr
    std::function<void(TFrm_DetalhesMrc1&)> confere;
};

TEST_F(TelaMrc1Test, LoadsTheRadioGroupsTaxRowAndPhotoByTheirRules)
{
    // The first two cases show that a null status is displayed like an inactive one, with the
    // second button chosen.
    const CasoCarga casos[] = {
        {"inactive", "STATUS = 'I'", nullptr, [](TFrm_DetalhesMrc1& w) { EXPECT_EQ(w.RgStatus.ItemIndex(), 1); }},
        {"no status", "STATUS = null", nullptr, [](TFrm_DetalhesMrc1& w) { EXPECT_EQ(w.RgStatus.ItemIndex(), 1); }},
        {"active, no cost share", "STATUS = 'A', INCIDECUSTO = null, BALANCA = 'S'", nullptr,
         [](TFrm_DetalhesMrc1& w) {
             EXPECT_EQ(w.RgStatus.ItemIndex(), 0);
             // A null cost share is shown as yes; the button's text ends in a blank, which belongs
             // to the comparison.
             EXPECT_EQ(w.RgIncideCusto.Texto(), "Sim ");
             EXPECT_EQ(w.RgBalanca.ItemIndex(), 0);
             EXPECT_EQ(w.RgVende.ItemIndex(), 1);
             EXPECT_FALSE(w.RgMateriaPrima.caixa->isVisible());
         }},
        {"no tax row", "CFOP = '5.102'", nullptr,
         [](TFrm_DetalhesMrc1& w) {
             // Without a tax row the sale rate shows a bare "0", while the other amounts show a
             // zero with two decimals.
             EXPECT_EQ(w.Edt_IcmsVenda->text(), "0");
             for (QLineEdit* e : {w.Edt_Icms, w.Edt_IcmsSubstituicao, w.Edt_Ipi, w.Edt_ValorIpi})
                 EXPECT_EQ(e->text(), "0,00") << e->objectName().toStdString();
             // The CFOP edit stays empty here although MERCAD holds 5.102. In the case with the
             // tax codes, which has a tax row, the stored CFOP is shown as it is.
             EXPECT_EQ(w.Edt_CfOp->text(), "");
             EXPECT_EQ(w.CbxEspecie->currentIndex(), -1);
         }},
        {"a situation code with a blank", "STATUS = 'A'", "ESPECIETRIB = ' 41'",
         [](TFrm_DetalhesMrc1& w) { EXPECT_EQ(w.CbxEspecie->currentText(), QString::fromUtf8("41  - Não Tributada")); }},
        {"tax codes", "CFOP = ' 0.00000'", "ESPECIETRIB = '102', ESPECIECOFINS = '05', TIPOPIS = '99', ORIGMERC = '2', ICMSVENDA = 18",
         [](TFrm_DetalhesMrc1& w) {
             EXPECT_EQ(w.CbxEspecie->currentText(), "102 -Tributada sem permissao de credito");
             // The stored code "05" selects no entry in this list, and the box then stays without
             // a choice.
             EXPECT_EQ(w.CbxCofins->currentIndex(), -1);
             EXPECT_EQ(w.CbxPis->currentText(), QString::fromUtf8("99 - Outras operações"));
             EXPECT_EQ(w.CbxOrigemMerc->currentText(), "2 - Importada adquirida no mercado interno");
             // The number of entries is checked too, so that one lost or added in the lists does
             // not pass unseen.
             EXPECT_EQ(w.CbxOrigemMerc->count(), 3);
             EXPECT_EQ(w.CbxEspecie->count(), 21);
             EXPECT_EQ(w.Edt_CfOp->text(), " 0.00000");
         }},
    };
    for (const CasoCarga& c : casos) {
        SCOPED_TRACE(c.nome);
        // The tax rows are removed for each case, but the product's columns are not reset. What
        // one case sets, such as the CFOP 5.102, stays until a later case names the same column.
        tdb.exec(QStringLiteral("delete from IMPOSTOMERC; update MERCAD set %1 where CDMRC = 'P2'").arg(QString::fromLatin1(c.mercad)));
        // The row is inserted with its key first and then updated, so the case can use the same
        // form of assignments as the product's columns.
        if (c.imposto)
            tdb.exec(QStringLiteral("insert into IMPOSTOMERC (CDMRC) values ('P2'); update IMPOSTOMERC set %1 where CDMRC = 'P2'")
                         .arg(QString::fromLatin1(c.imposto)));
        noEditor("P2", [&](TFrm_DetalhesMrc1& w) {
            c.confere(w);
            // No stock row in the store, no photo row: an empty stock and the four texts, no message.
            EXPECT_EQ(w.edt_qtdatual->text(), "");
            // isHidden tells whether the label itself was hidden, whereas isVisible would also be
            // false just because its tab is not in front.
            for (QLabel* l : w.AvisoSemFoto)
                EXPECT_FALSE(l->isHidden());
            EXPECT_TRUE(script.messages().empty()) << script.texts().join("; ").toStdString();
        });
    }
    // A photo row whose file is no picture shows the texts without a message.
    tdb.exec("insert into FOTOSPRODUTOS (CDMRC, CAMINHOFOTO) values ('P2', 'c:\\fotos\\nada.jpg')");
    // The edit still shows the stored path when the picture cannot be loaded; the missing-photo
    // texts take the picture's place.
    noEditor("P2", [&](TFrm_DetalhesMrc1& w) {
        EXPECT_EQ(w.Edt_CaminhoFoto->text(), "c:\\fotos\\nada.jpg");
        EXPECT_FALSE(w.AvisoSemFoto.front()->isHidden());
        EXPECT_TRUE(script.messages().empty());
    });
}

TEST_F(TelaMrc1Test, TheChecksOfEachTab)
{
    noEditor("P1", [&](TFrm_DetalhesMrc1& w) {
        // The price tab looks at the account plan only; its empty mask passes.
        w.Edt_Grupo->setText("ZZ");
        EXPECT_TRUE(w.DescricoesF2());
        EXPECT_TRUE(script.messages().empty());

        // From here on the same function looks at the group, unit and sub-group, because their
        // page is in front.
        w.PageControle->setCurrentWidget(w.TsProduto);
        struct Caso {
            const char* grupo;
            const char* unidade;
            const char* sgrupo;
            const char* mensagem;   // nullptr: passes
        };
        // The third case has two unknown codes, the unit XX and the sub-group ZZ, and expects the
        // sub-group's message alone.
        const Caso casos[] = {
            // The group is looked up as typed, the unit trimmed; the database pads a trailing blank,
            // so a leading one tells them apart.
            {" G1", "UN", "S1", "O código do grupo não foi encontrado.\rCadastre-o em Tabelas > Estoque > Grupos."},
            {"G1", " UN", "S1", nullptr},
            {"G1", "XX", "ZZ", "O código do subgrupo não foi encontrado."},
            {"G1", "UN", "S1", nullptr},
        };
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.grupo + std::string("/") + c.unidade + "/" + c.sgrupo);
            w.Edt_Grupo->setText(c.grupo);
            w.Edt_Unidade->setText(c.unidade);
            w.Edt_SGrupo->setText(c.sgrupo);
            script.clearMessages();
            // The result and the message have to agree: false exactly when a text is expected, and
            // no text when the check passes.
            EXPECT_EQ(w.DescricoesF2(), c.mensagem == nullptr);
            EXPECT_EQ(script.texts(), c.mensagem ? QStringList{QString::fromUtf8(c.mensagem)} : QStringList{});
        }
        // The last case passed with the unit UN, so its description is the one left on the form.
        EXPECT_EQ(w.LblDescUnd->text(), "UNIDADE");
        // Leaving the group edit runs the checks with its message and focus.
        w.Edt_Grupo->setFocus();
        w.Edt_Grupo->selectAll();
        QTest::keyClicks(w.Edt_Grupo, "Q9");
        script.clearMessages();
        sai(w.Edt_Grupo);
        EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8("O código do grupo não foi encontrado.\rCadastre-o em Tabelas > Estoque > Grupos.")});
        // A refused code keeps the clerk in the edit, even though Return would have moved on.
        EXPECT_TRUE(w.Edt_Grupo->hasFocus());
    });
}

TEST_F(TelaMrc1Test, TheProductButtonsOpenTheirWindowsAboutThisProduct)
{
    noEditor("P1", [&](TFrm_DetalhesMrc1& w) {
        // The handlers write into these two variables by reference, so the values can be checked
        // after the opened window has closed.
        QString titulo;
        bool incluir = false;
        script.onForm<TFrm_ConsultaMovimentacao>([&](TFrm_ConsultaMovimentacao& m) {
            titulo = m.windowTitle();
            incluir = m.TFrameBase1->TbIncluir->isVisibleTo(&m);
            m.close();
        });
        w.BtnEmpresas->click();
        // The balance is the sum of both stores, 3 + 4.5 = 7.5. The two blanks before "Saldo" come
        // from the product's name, which ends in one.
        EXPECT_EQ(titulo, "PARAFUSO SEXTAVADO  Saldo : 7,5");
        EXPECT_TRUE(incluir);
        // The window opened by this button is told what to show through the shared context, which
        // still reads "Empresas" afterwards.
        EXPECT_EQ(principal->ContextoProduto, "Empresas");
        script.onForm<TFrm_ConsultaMovimentacao>([&](TFrm_ConsultaMovimentacao& m) {
            titulo = m.windowTitle();
            // The three buttons are joined with "or", so the false expected below means that none
            // of them can be seen.
            incluir = m.TFrameBase1->TbIncluir->isVisibleTo(&m) || m.TFrameBase1->TbAlterar->isVisibleTo(&m)
                   || m.TFrameBase1->TbExcluir->isVisibleTo(&m);
            m.close();
        });
        w.BtnMovimentacao->click();
        EXPECT_EQ(titulo, "PRODUTO: PARAFUSO SEXTAVADO ");
        EXPECT_FALSE(incluir);
        script.onForm<TFrm_ConsultacomposicaoMrc>([&](TFrm_ConsultacomposicaoMrc& c) {
            titulo = c.windowTitle();
            c.close();
        });
        w.BtnComposicao->click();
        EXPECT_EQ(titulo, "PRODUTO: PARAFUSO SEXTAVADO ");
        // The composition window leaves the shared context empty again.
        EXPECT_EQ(principal->ContextoProduto, "");
        // The shortcuts reach the bar also from an edit, whose own copy gives way.
        script.onForm<TFrm_ConsultaCotacao>([&](TFrm_ConsultaCotacao& c) {
            titulo = c.windowTitle();
            c.close();
        });
        // The title expected next equals the one already held. Without clearing it, a shortcut
        // that opened nothing would pass here.
        titulo.clear();
        w.Edt_Desc->setFocus();
        QTest::keyClick(w.Edt_Desc, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(titulo, "PRODUTO: PARAFUSO SEXTAVADO ");
        titulo.clear();
        script.onForm<TFrm_ConsultacomposicaoMrc>([&](TFrm_ConsultacomposicaoMrc& c) {
            titulo = c.windowTitle();
            c.close();
        });
        // The composition opened by its button is reached here by Ctrl+Shift+O, pressed in a price
        // edit.
        QTest::keyClick(w.Edt_Preco[0], Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(titulo, "PRODUTO: PARAFUSO SEXTAVADO ");
        // Title and note are joined, so that one comparison shows both that the window is about
        // this product and that it carries the product's note.
        script.onForm<TFrm_fichaMrc>([&](TFrm_fichaMrc& f) {
            titulo = f.windowTitle() + "|" + f.MemObs->toPlainText();
            f.close();
        });
        w.BtnFicha->click();
        EXPECT_EQ(titulo, "PRODUTO: PARAFUSO SEXTAVADO |nota do parafuso");
        script.onForm<TFrmAjuda>([&](TFrmAjuda& a) {
            titulo = a.windowTitle();
            a.close();
        });
        // The help window is opened from an edit and must name the editor's own title, with code
        // and description.
        w.Edt_Custo->setFocus();
        QTest::keyClick(w.Edt_Custo, Qt::Key_F2);
        EXPECT_EQ(titulo, QString::fromUtf8("Tela de ajuda: Alteração do produto  P1  PARAFUSO SEXTAVADO "));
    });
}

TEST_F(TelaMrc1Test, TheSaveWritesPriceOneAloneWithItsStamp)
{
    // The date of the last change is compared as null or not null, since its exact time cannot be
    // foreseen. The order by code makes P1 the first row and P2 the second.
    const QString colunas = "select CDMRC, DESCRMERC, CUSTO, CDGRUPO, PRVENDA1, PRVENDA2, USUARIOALT, DATAUA is not null from MERCAD order by CDMRC";
    const QStringList antes = gravado(colunas);
    // The list with a filter and an order of its own: the save reopens it with that text.
    tdb.exec("insert into MERCAD (CDMRC, DESCRMERC, STATUS, TIPOPRODUTO) values ('P3', 'ZINCO', 'I', 'P')");
    // The filter leaves out P3, which is inactive, and the order puts PARAFUSO before ARRUELA. If
    // the save reopened the list with a text of its own, the count of 2 or the SQL compared below
    // would differ.
    const QString lista = "select * from MERCAD where STATUS = 'A' order by DESCRMERC desc";
    dm->Qr_Produtos->setSql(lista);
    struct Caso {
        const char* digitado;
        const char* gravado;
    };
    // The first case is an amount with a thousands point, stored as 1234.560; the second is an
    // empty price, stored as zero.
    for (const Caso& c : {Caso{"1.234,56", "1234.560"}, Caso{"", "0.000"}}) {
        SCOPED_TRACE(c.digitado);
        noEditor("P1", [&](TFrm_DetalhesMrc1& w) {
            // Description, cost and group are changed on the form so that the comparison below can
            // prove that none of them is written.
            digitaEm(w.Edt_Desc, "OUTRO NOME");
            digitaEm(w.Edt_Custo, "99");
            w.PageControle->setCurrentWidget(w.TsProduto);
            w.Edt_Grupo->setText("");
            // The price tab has to be in front again before the save, because the emptied group
            // belongs to the checks of the product tab.
            w.PageControle->setCurrentWidget(w.TsOutros);
            digitaEm(w.Edt_Preco[0], c.digitado);
            // digitaEm types nothing for an empty text and would leave the old price in the edit.
            if (!*c.digitado)
                w.Edt_Preco[0]->clear();
            w.Btn_Salvar->click();
            EXPECT_FALSE(w.isVisible());
        });
        EXPECT_TRUE(script.messages().empty()) << script.texts().join("; ").toStdString();
        // In the row of P1 the price and the stamp change: the user goes from BIA to ANA and the
        // date is filled. P3 was inserted after `antes` was read, so just the first two rows are
        // compared.
        EXPECT_EQ(gravado(colunas).mid(0, 2),
                  (QStringList{QString("P1|PARAFUSO SEXTAVADO |12.50000|G1|%1|7.000|ANA|True").arg(c.gravado), antes[1]}));
        Query& produtos = *dm->Qr_Produtos;
        EXPECT_EQ(produtos.sql().join('\n'), lista);
        EXPECT_EQ(produtos.recordCount(), 2);
        // After reopening, the list must stand on the edited product again and already show its
        // new price.
        EXPECT_EQ(produtos.fieldByName("CDMRC").asString(), "P1");
        EXPECT_EQ(produtos.fieldByName("PRVENDA1").asString(), c.gravado);
    }

    // Another workstation holds the row: the failure is told and the form keeps the typed price.
    auto outra = tdb.connectAgain();
    // A second connection with its own transaction plays the other workstation.
    Transaction t(*outra);
    t.start();
    Query trava(*outra, t);
    // An update that changes nothing still locks the row until its transaction ends, so the
    // editor's save runs into it.
    trava.setSql("update MERCAD set DESCRMERC = DESCRMERC where CDMRC = 'P1'");
    trava.execSql();
    noEditor("P1", [&](TFrm_DetalhesMrc1& w) {
        digitaEm(w.Edt_Preco[0], "55,00");
        w.Btn_Salvar->click();
        EXPECT_TRUE(w.isVisible());
        // One message and not two: the failure is told once, and the window stays open for another
        // attempt.
        EXPECT_EQ(script.messages().size(), 1u) << script.texts().join("; ").toStdString();
        EXPECT_EQ(w.Edt_Preco[0]->text(), "55,00");
        // The answer to the question about leaving has to be queued before Escape asks it.
        script.answer(ui::Button::Yes);
        QTest::keyClick(w.Edt_Preco[0], Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
    });
    t.rollback();
    // The price is still the zero written by the last successful save, not the 55.00 typed against
    // the lock.
    EXPECT_EQ(gravado("select PRVENDA1 from MERCAD where CDMRC = 'P1'"), QStringList{"0.000"});
}

TEST_F(TelaMrc1Test, TheStoresSettingGivesTheDescriptionItsLength)
{
    // The pairs give the stored setting and the length expected: "0" allows 27 characters, "1"
    // allows 58.
    for (const auto& [valor, tamanho] : {std::pair{"0", 27}, std::pair{"1", 58}}) {
        // The old settings are removed first, so a single row counts, the one for store 001, which
        // the fixture has chosen.
        tdb.exec(QStringLiteral("delete from PARAMETROS; insert into PARAMETROS (CDLOJA, TAMDESCRPRODUTO) values ('001', '%1')")
                     .arg(QString::fromLatin1(valor)));
        noEditor("P1", [&](TFrm_DetalhesMrc1& w) { EXPECT_EQ(w.Edt_Desc->maxLength(), tamanho) << valor; });
    }
}

TEST_F(TelaMrc1Test, SairAndEscAlwaysAskAndNoKeepsEveryEdit)
{
    // The button and the key have to behave alike, so both go through the same steps.
    const std::function<void(TFrm_DetalhesMrc1&)> saidas[] = {
        [](TFrm_DetalhesMrc1& w) { QTest::mouseClick(w.Btn_Sair, Qt::LeftButton); },
        [](TFrm_DetalhesMrc1& w) { QTest::keyClick(w.Edt_Preco[0], Qt::Key_Escape); },
    };
    for (const auto& saida : saidas) {
        noEditor("P1", [&](TFrm_DetalhesMrc1& w) {
            digitaEm(w.Edt_Desc, "NOME NOVO");
            digitaEm(w.Edt_Preco[0], "77");
            // No is answered first and Yes later, in the same window: the first must keep the
            // edits, the second must drop them.
            script.answer(ui::Button::No);
            saida(w);
            EXPECT_TRUE(w.isVisible());
            EXPECT_EQ(w.Edt_Preco[0]->text(), "77");
            EXPECT_EQ(w.Edt_Desc->text(), "NOME NOVO");
            // noEditor cleared the messages just before opening, so a list with this one text
            // proves that a single question was asked.
            EXPECT_EQ(script.texts(), QStringList{"Deseja sair ?"});
            script.answer(ui::Button::Yes);
            saida(w);
            EXPECT_FALSE(w.isVisible());
        });
        // Leaving with Yes discards both typed values; the database still holds the price and name
        // it started with.
        EXPECT_EQ(gravado("select PRVENDA1, DESCRMERC from MERCAD where CDMRC = 'P1'"), QStringList{"20.000|PARAFUSO SEXTAVADO "});
        EXPECT_EQ(dm->Qr_Produtos->fieldByName("CDMRC").asString(), "P1");
    }
}

TEST_F(TelaMrc1Test, LeavingTheLocationCollectionOrRateChecksTheCodesAndColoursOnlyWhenTheyPass)
{
    // The focus colour belongs to the user, so ANA gets one that can be told from the normal
    // colour.
    tdb.exec("insert into SETOR (CDSET, DESCRSETOR) values ('R1', 'RUA UM');"
             "insert into LINHA (CDLINHA, DESCRLINHA) values ('L1', 'VERAO');"
             "insert into ALIQUOTA (CODIGO, PERCENTUAL) values ('T1', 7);"
             "update or insert into USUARIO (USUARIO, DTCADASTRO, CORFOCO) values ('ANA', current_date, 'clYellow') matching (USUARIO)");
    // The users may have been read already; closing the query lets the new colour be fetched.
    dm->Qr_Usuarios->close();
    noEditor("P1", [&](TFrm_DetalhesMrc1& w) {
        const QColor foco = principal->CoresEdicao("E");
        const QColor normal = principal->CoresEdicao("S");
        // If both colours were equal, the comparisons below would pass without proving anything.
        ASSERT_NE(foco, normal);
        const auto cor = [](QWidget* e) { return e->palette().color(QPalette::Base); };
        w.PageControle->setCurrentWidget(w.TsProduto);
        // Each row has a wrong code with its message, then a right one with its description. The
        // rate's description is its percentage formatted with two decimals, 7 as "7,00 %".
        const struct {
            QLineEdit* edit;
            QLabel* rotulo;
            const char* errado;
            const char* mensagem;
            const char* certo;
            const char* descricao;
        } casos[] = {
            {w.Edt_CdSet, w.LblSetor, "R9", "o código do setor não foi encontrado.", "R1", "RUA UM"},
            {w.Edt_Linha, w.LblLinha, "L9", "O código da linha não foi encontrado.", "L1", "VERAO"},
            {w.Edt_Aliq, w.LblAliq, "T9", "O código da aliquota não foi cadastrado.", "T1", "7,00 %"},
        };
        for (const auto& c : casos) {
            SCOPED_TRACE(c.edit->objectName().toStdString());
            digitaEm(c.edit, c.errado);
            EXPECT_EQ(cor(c.edit), foco);
            script.clearMessages();
            sai(c.edit);
            EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(c.mensagem)});
            EXPECT_TRUE(c.edit->hasFocus()) << "the refused code keeps the focus";
            // The edit must keep the focus colour after a refusal, since the clerk is still in it.
            EXPECT_EQ(cor(c.edit), foco);
            // The right code is typed over the refused one in the same edit; only after it passes
            // may the focus and the colour go.
            digitaEm(c.edit, c.certo);
            script.clearMessages();
            sai(c.edit);
            EXPECT_TRUE(script.messages().empty()) << script.texts().join("; ").toStdString();
            EXPECT_FALSE(c.edit->hasFocus());
            EXPECT_EQ(cor(c.edit), normal);
            EXPECT_EQ(c.rotulo->text(), QString::fromUtf8(c.descricao));
        }
    });
}

TEST_F(TelaMrc1Test, TheDisplayOnlyPagesComeToTheFrontAndTheirControlsDoNothing)
{
    tdb.exec("insert into IMPOSTOMERC (CDMRC, ICMS, NCM) values ('P1', 12.5, '73181500');"
             "insert into FOTOSPRODUTOS (CDMRC, CAMINHOFICHA) values ('P1', 'c:\\fichas\\p1.pdf')");
    // The date of the last change is among the columns, so even a save that altered no value but
    // stamped the row would be noticed.
    const QString colunas = "select M.PRVENDA1, M.DESCRMERC, M.DATAUA, I.ICMS, I.NCM from MERCAD M join IMPOSTOMERC I on I.CDMRC = M.CDMRC";
    const QStringList antes = gravado(colunas);
    noEditor("P1", [&](TFrm_DetalhesMrc1& w) {
        for (QWidget* pagina : {w.TsImpostos, w.TabFicha, w.tsTabSimples}) {
            SCOPED_TRACE(pagina->objectName().toStdString());
            QTabBar* abas = w.PageControle->tabBar();
            // Clicks the middle of the tab itself, as a user would, instead of setting the page by
            // code.
            QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(w.PageControle->indexOf(pagina)).center());
            EXPECT_EQ(w.PageControle->currentWidget(), pagina);
            QList<QWidget*> controles;
            // findChildren also goes into nested containers, so controls inside group boxes are
            // included.
            for (QWidget* c : pagina->findChildren<QWidget*>())
                if (qobject_cast<QLineEdit*>(c) || qobject_cast<QComboBox*>(c) || qobject_cast<QAbstractButton*>(c))
                    controles << c;
            // An empty list would let the loop below pass without testing a control.
            ASSERT_FALSE(controles.isEmpty());
            for (QWidget* c : controles) {
                SCOPED_TRACE(c->objectName().toStdString());
                auto* e = qobject_cast<QLineEdit*>(c);
                auto* combo = qobject_cast<QComboBox*>(c);
                // Edits and combo boxes are compared by their text. A button has none to compare
                // here, so for buttons the focus, the messages and the open window have to show
                // that nothing happened.
                const QString texto = e ? e->text() : combo ? combo->currentText() : QString();
                QTest::mouseClick(c, Qt::LeftButton);
                QTest::keyClicks(c, "7a");
                // Keys that would otherwise change a choice in a combo box, leave an edit or press
                // a button.
                for (const Qt::Key k : {Qt::Key_Down, Qt::Key_Return, Qt::Key_PageDown, Qt::Key_Space})
                    QTest::keyClick(c, k);
                EXPECT_FALSE(c->hasFocus());
                EXPECT_EQ(e ? e->text() : combo ? combo->currentText() : QString(), texto);
            }
            EXPECT_TRUE(w.isVisible());
            // The focus must have stayed outside the page as a whole, not merely outside the
            // control just tried.
            EXPECT_FALSE(pagina->isAncestorOf(QApplication::focusWidget()));
        }
        EXPECT_EQ(w.Edt_Icms->text(), "12,50") << "the purchase rate with its decimals";
        EXPECT_EQ(w.Edt_CaminhoFicha->text(), "c:\\fichas\\p1.pdf");
        EXPECT_TRUE(script.messages().empty()) << script.texts().join("; ").toStdString();
    });
    EXPECT_EQ(gravado(colunas), antes);
}

TEST_F(TelaMrc1Test, WhereTheHiddenBranchesAreShownTheFilePageShowsTheDataSheet)
{
    // The one window nothing else opens: the document the product's file page names.
    tdb.exec("insert into FOTOSPRODUTOS (CDMRC, CAMINHOFICHA) values ('P1', 'C:\\fichas\\p1.pdf')");
    // The folder C under the test's root stands for the drive C:, so the stored path
    // C:\fichas\p1.pdf leads to the file written below.
    ASSERT_TRUE(QDir(raiz.path()).mkpath("C/tolvar") && QDir(raiz.path()).mkpath("C/fichas"));
    QFile ini(raiz.filePath("C/tolvar/conexao.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The setting has to be on disk before the editor is opened, because it decides whether the
    // page gets its button.
    ini.write("[menu]\nmostrar_ocultos=sim\n");
    ini.close();
    QFile doc(raiz.filePath("C/fichas/p1.pdf"));
    ASSERT_TRUE(doc.open(QIODevice::WriteOnly));
    doc.write("%PDF-1.4");
    doc.close();
    // The launcher is shared by the whole program. It is copied here and put back after the editor
    // closes, so that later tests do not use a function whose local variables are gone.
    LancadorExterno& lancador = lancadorExterno();
    const LancadorExterno original = lancador;
    QList<QUrl> abertos;
    // Records the address instead of opening a document, and reports success so that no failure is
    // told.
    lancador.abre = [&](const QUrl& url) {
        abertos << url;
        return true;
    };
    bool mostrada = false;
    noEditor("P1", [&](TFrm_DetalhesMrc1& w) {
        QTabBar* abas = w.PageControle->tabBar();
        QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(w.PageControle->indexOf(w.TabFicha)).center());
        // The button is null where the setting is missing; stopping here avoids clicking through a
        // null pointer.
        ASSERT_NE(w.BtnExibirFicha, nullptr);
        EXPECT_FALSE(w.Edt_CaminhoFicha->isEnabled()) << "the path stays display only";
        script.onForm<TFrm_fichaTecnica>([&](TFrm_fichaTecnica& f) {
            mostrada = true;
            EXPECT_EQ(f.windowTitle(), "Exibição do documento");
            QTest::mouseClick(f.Btn_Sair, Qt::LeftButton);
        });
        QTest::mouseClick(w.BtnExibirFicha, Qt::LeftButton);
    });
    lancador = original;
    // Without this flag a button that opened no window would show itself less clearly.
    EXPECT_TRUE(mostrada);
    // The one address opened is the real file under the test's root, not the Windows path as
    // stored.
    EXPECT_EQ(abertos, QList<QUrl>{QUrl::fromLocalFile(QFileInfo(doc).absoluteFilePath())});
    EXPECT_TRUE(script.messages().empty()) << script.texts().join("; ").toStdString();

    // Without the setting the page stays as it was: nothing on it takes a click.
    ini.remove();
    noEditor("P1", [&](TFrm_DetalhesMrc1& w) {
        EXPECT_EQ(w.BtnExibirFicha, nullptr);
        EXPECT_FALSE(w.TabFicha->isEnabled());
    });
}

TEST_F(TelaMrc1Test, EachLookupFillsItsCodeAndDescriptionAndTheSaveStillWritesPriceOneAlone)
{
    // Nearly every register gets two rows here, or one beside the fixture's, so a lookup offers a
    // choice. The supplier 7 has the type T and must not appear, which is why two suppliers are
    // expected although three are stored.
    tdb.exec("insert into SETOR (CDSET, DESCRSETOR, ESTANTE, PRATELEIRA) values ('R1', 'RUA UM', 'E1', 'P1');"
             "insert into SETOR (CDSET, DESCRSETOR, ESTANTE, PRATELEIRA) values ('R2', 'RUA DOIS', 'E2', 'P2');"
             "insert into SUBGRUPO (CDSGRUPO, DESCRSGRUPO) values ('S2', 'PORCAS');"
             "insert into UNIDADE (CDUND, DESCRUND) values ('ZZ', 'ZETA');"
             "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (7, 'TRANSPORTADORA SA', 'TRANSP', 'T');"
             "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (8, 'ACOS LTDA', 'ACOS', 'F');"
             "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (9, 'METAIS LTDA', 'METAIS', 'F');"
             "insert into LINHA (CDLINHA, DESCRLINHA) values ('L1', 'VERAO');"
             "insert into LINHA (CDLINHA, DESCRLINHA) values ('L2', 'INVERNO');"
             "insert into COR (CDCOR, DESCRCOR) values ('AZ', 'AZUL');"
             "insert into COR (CDCOR, DESCRCOR) values ('VM', 'VERMELHO');"
             "insert into TAMANHO (CDTAM, DESCRTAM) values ('G', 'GRANDE');"
             "insert into TAMANHO (CDTAM, DESCRTAM) values ('P', 'PEQUENO');"
             "insert into ALIQUOTA (CODIGO, PERCENTUAL) values ('T1', 7);"
             "insert into ALIQUOTA (CODIGO, PERCENTUAL) values ('T2', 18)");
    // Colour and size start with codes that the lookups will replace on the form. If the save
    // wrote them, XX and YY would be gone from the row.
    tdb.exec("insert into IMPOSTOMERC (CDMRC, CDCOR, CDTAM) values ('P1', 'XX', 'YY')");
    const QString foto = raiz.path() + QStringLiteral("/escolhida.jpg");
    QImage imagem(4, 4, QImage::Format_RGB32);
    imagem.fill(Qt::blue);
    ASSERT_TRUE(imagem.save(foto, "JPG"));
    const QString colunas = "select M.CDMRC, M.DESCRMERC, M.CDSET, M.CDSGRUP, M.CDUND, M.CDFRN, M.CDLINHA, M.CDALIQUOTA, I.CDCOR,"
                            " I.CDTAM, M.PRVENDA1 from MERCAD M join IMPOSTOMERC I on I.CDMRC = M.CDMRC where M.CDMRC = 'P1'";
    const QStringList antes = gravado(colunas);
    noEditor("P1", [&](TFrm_DetalhesMrc1& w) {
        w.PageControle->setCurrentWidget(w.TsProduto);
        // Each case names the button, what its lookup window must show, and where the chosen code
        // and description have to arrive. The rates are the one lookup without an inclusion
        // button.
        const struct {
            QPushButton* botao;
            const char* titulo;
            bool inclusao;
            int linhas;
            QLineEdit* edit;
            QLabel* rotulo;
            const char* codigo;
            const char* descricao;
        } casos[] = {
            // The lists open in the order of their names: the second row is the later name.
            {w.BtnSetor, "Localizacao do produto", true, 2, w.Edt_CdSet, w.LblSetor, "R1", "RUA UM"},
            {w.BtnSGrupo, "Sub Grupos", true, 2, w.Edt_SGrupo, w.LblDescSubGrupo, "S2", "PORCAS"},
            {w.BtnUnidade, "Unidade de medida", true, 2, w.Edt_Unidade, w.LblDescUnd, "ZZ", "ZETA"},
            {w.BtnFornec, "Fornecedores", true, 2, w.Edt_CdFrn, w.LblFantasia, "9", "METAIS"},
            {w.BtnLinha, "Coleção do produto", true, 2, w.Edt_Linha, w.LblLinha, "L1", "VERAO"},
            {w.BitBtn1, "Cores", true, 2, w.Edt_Cor, w.LblCor, "VM", "VERMELHO"},
            {w.BitBtn3, "Tamanho", true, 2, w.Edt_Tamanho, w.LblTamanho, "P", "PEQUENO"},
            {w.BtnProduto, "ALIQUOTAS", false, 2, w.Edt_Aliq, w.LblAliq, "T2", "18"},
        };
        for (const auto& c : casos) {
            SCOPED_TRACE(c.titulo);
            script.onForm<TFrm_TelaCampo>([&](TFrm_TelaCampo& t) {
                EXPECT_EQ(t.windowTitle(), QString::fromUtf8(c.titulo));
                EXPECT_EQ(!t.spdIncluir->isHidden(), c.inclusao);
                EXPECT_EQ(t.IBQuery1->recordCount(), c.linhas);
                // Down moves from the first row to the second, and Return takes it. With RUA DOIS
                // before RUA UM, the location chosen is R1.
                QTest::keyClick(t.DBGrid, Qt::Key_Down);
                QTest::keyClick(t.DBGrid, Qt::Key_Return);
            });
            QTest::mouseClick(c.botao, Qt::LeftButton);
            EXPECT_EQ(script.pendingForms(), 0);
            // The code is trimmed before the comparison, so padding from the database does not
            // matter.
            EXPECT_EQ(c.edit->text().trimmed(), c.codigo);
            // Only the beginning is compared, so the rate may follow its "18" with decimals and a
            // percent sign.
            EXPECT_TRUE(c.rotulo->text().startsWith(QString::fromUtf8(c.descricao))) << c.rotulo->text().toStdString();
        }
        // A photo chosen on the form is shown, not saved.
        script.chooseFile(foto);
        QTest::mouseClick(w.BtnFoto, Qt::LeftButton);
        EXPECT_EQ(w.Edt_CaminhoFoto->text(), foto);
        // The save is made from the price tab, as when a clerk changes the price after looking
        // around.
        w.PageControle->setCurrentWidget(w.TsOutros);
        digitaEm(w.Edt_Preco[0], "33,00");
        script.clearMessages();
        w.Btn_Salvar->click();
        EXPECT_FALSE(w.isVisible()) << script.texts().join("; ").toStdString();
    });
    EXPECT_EQ(gravado("select count(*) from FOTOSPRODUTOS"), QStringList{"0"});
    QStringList esperado = antes;
    // The bar before the amount ties the replacement to the start of a column, and the price is
    // the last one. The rest of the row is expected exactly as it was.
    esperado[0].replace(QStringLiteral("|20.000"), QStringLiteral("|33.000"));
    EXPECT_EQ(gravado(colunas), esperado) << "the looked-up codes stay on the form";
}

TEST_F(TelaMrc1Test, ThePhotoTheReducedCodeAndTheValidityDateKeepTheirRules)
{
    const QString foto = raiz.path() + QStringLiteral("/foto.jpg");
    QImage imagem(8, 6, QImage::Format_RGB32);
    imagem.fill(Qt::red);
    ASSERT_TRUE(imagem.save(foto, "JPG"));
    // A file with the right extension whose content is no picture.
    const QString falsa = raiz.path() + QStringLiteral("/falsa.jpg");
    QFile f(falsa);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("nada");
    f.close();
    noEditor("P1", [&](TFrm_DetalhesMrc1& w) {
        w.PageControle->setCurrentWidget(w.TsProduto);
        // The name is queued before the click, because the file dialog is answered while the click
        // is being processed.
        script.chooseFile(foto);
        QTest::mouseClick(w.BtnFoto, Qt::LeftButton);
        ASSERT_EQ(script.fileRequests().size(), 1u);
        EXPECT_EQ(script.fileRequests()[0].filter, "Jpge (*.jpg);;Bmp (*.bmp)");
        EXPECT_EQ(w.Edt_CaminhoFoto->text(), foto);
        EXPECT_TRUE(w.AvisoSemFoto.front()->isHidden());
        script.chooseFile(falsa);
        QTest::mouseClick(w.BtnFoto, Qt::LeftButton);
        // Choosing a file that cannot be shown removes the earlier picture and brings the
        // missing-photo texts back, without a message.
        EXPECT_FALSE(w.AvisoSemFoto.front()->isHidden()) << "no picture: the missing-photo texts";
        // An empty name stands for a dialog that was cancelled.
        script.chooseFile(QString());
        QTest::mouseClick(w.BtnFoto, Qt::LeftButton);
        EXPECT_EQ(w.Edt_CaminhoFoto->text(), falsa) << "a cancelled dialog keeps the name";
        EXPECT_TRUE(script.messages().empty()) << script.texts().join("; ").toStdString();

        // Letters and the hyphen are dropped while typing, the digits stay in their order.
        digitaEm(w.Edt_Reduzido, "12a3-4");
        EXPECT_EQ(w.Edt_Reduzido->text(), "1234");

        w.PageControle->setCurrentWidget(w.TsOutros);
        // February has no 31st, so the first date is told and the edit goes back to its empty
        // mask, "//". An empty date passes in silence.
        const struct {
            const char* digitado;
            QString mensagem;
            QString fica;
        } datas[] = {
            {"31022025", QStringLiteral("Data de validade incorreta."), QStringLiteral("//")},
            {"", QString(), QStringLiteral("//")},
            {"28022025", QString(), QStringLiteral("28/02/2025")},
        };
        for (const auto& d : datas) {
            SCOPED_TRACE(d.digitado);
            w.Dt_Validade->setFocus();
            w.Dt_Validade->clear();
            // The edit has a mask, so the cursor has to stand at its first place for the digits to
            // fill it from the day on.
            w.Dt_Validade->home(false);
            QTest::keyClicks(w.Dt_Validade, QString::fromLatin1(d.digitado));
            // A letter after the date must leave no trace; the text compared below has none.
            QTest::keyClick(w.Dt_Validade, Qt::Key_X);
            script.clearMessages();
            QTest::keyClick(w.Dt_Validade, Qt::Key_Return);
            EXPECT_FALSE(w.Dt_Validade->hasFocus()) << "Enter moves on";
            EXPECT_EQ(script.texts(), d.mensagem.isEmpty() ? QStringList() : QStringList{d.mensagem});
            EXPECT_EQ(w.Dt_Validade->text(), d.fica);
        }
    });
}

TEST_F(TelaMrc1Test, TheTechnicalSheetMultipliesEachLevelAndTotalsTheFirstOnly)
{
    // P1 is made of 2 A and 1 B, and B of 4 C. The lines expected follow from this: A 2 × 3 = 6, B
    // 1 × 5 = 5, C 1 × 4 × 0.5 = 2.
    tdb.exec("insert into MERCAD (CDMRC, DESCRMERC, CUSTO, TIPOPRODUTO) values ('A', 'COMPONENTE A', 3, 'M');"
             "insert into MERCAD (CDMRC, DESCRMERC, CUSTO, TIPOPRODUTO) values ('B', 'COMPONENTE B', 5, 'M');"
             "insert into MERCAD (CDMRC, DESCRMERC, CUSTO, TIPOPRODUTO) values ('C', 'COMPONENTE C', 0.5, 'M');"
             "insert into COMPOSICAOMRC (CDMRC, CDMRC1, QTDE) values ('P1', 'A', 2);"
             "insert into COMPOSICAOMRC (CDMRC, CDMRC1, QTDE) values ('P1', 'B', 1);"
             "insert into COMPOSICAOMRC (CDMRC, CDMRC1, QTDE) values ('B', 'C', 4);"
             // A component missing from the products is left out with its own components.
             "insert into COMPOSICAOMRC (CDMRC, CDMRC1, QTDE) values ('P1', 'SUMIU', 3);"
             "insert into COMPOSICAOMRC (CDMRC, CDMRC1, QTDE) values ('SUMIU', 'C', 1);"
             // A chain of five levels under P2: N1 .. N5.
             "insert into MERCAD (CDMRC, DESCRMERC, CUSTO) values ('N1', 'NIVEL 1', 1);"
             "insert into MERCAD (CDMRC, DESCRMERC, CUSTO) values ('N2', 'NIVEL 2', 1);"
             "insert into MERCAD (CDMRC, DESCRMERC, CUSTO) values ('N3', 'NIVEL 3', 1);"
             "insert into MERCAD (CDMRC, DESCRMERC, CUSTO) values ('N4', 'NIVEL 4', 1);"
             "insert into MERCAD (CDMRC, DESCRMERC, CUSTO) values ('N5', 'NIVEL 5', 1);"
             "insert into COMPOSICAOMRC (CDMRC, CDMRC1, QTDE) values ('P2', 'N1', 2);"
             "insert into COMPOSICAOMRC (CDMRC, CDMRC1, QTDE) values ('N1', 'N2', 2);"
             "insert into COMPOSICAOMRC (CDMRC, CDMRC1, QTDE) values ('N2', 'N3', 2);"
             "insert into COMPOSICAOMRC (CDMRC, CDMRC1, QTDE) values ('N3', 'N4', 2);"
             "insert into COMPOSICAOMRC (CDMRC, CDMRC1, QTDE) values ('N4', 'N5', 2)");
    principal->NomeEmpresa = "LOJA UM LTDA";
    // Every line of the four levels as printed, each with its band's name.
    const auto linhas = [](TFrm_DetalhesMrc1& w) {
        QStringList todas;
        // The printed pages are read, not the data, and the bands are picked by name, so headings
        // and totals stay out of the comparison.
        for (const report::Page& pagina : w.QuickRep1->document().pages)
            for (const report::PrintedBand& b : pagina.bands)
                if (b.name == "BandaDetalhe" || b.name.startsWith("Subdetalhes"))
                    todas << b.name + ":" + b.textList().join('|');
        return todas;
    };
    noEditor("P1", [&](TFrm_DetalhesMrc1& w) {
        // Printed twice in the same editor, the sheet must come out the same: quantities and
        // totals may not add up from one print to the next.
        for (int vez = 0; vez < 2; ++vez) {
            // The preview is closed by its own handler, which has to be queared again for each
            // print.
            script.onForm<report::ReportPreview>([](report::ReportPreview& p) { p.BtnFechar->click(); });
            QTest::keyClick(w.Edt_Preco[0], Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(script.pendingForms(), 0);
            EXPECT_EQ(linhas(w), QStringList({"BandaDetalhe:A|COMPONENTE A|3,0000|2,000000|6,0000",
                                              "BandaDetalhe:B|COMPONENTE B|5,0000|1,000000|5,0000",
                                              "Subdetalhes2nivel:C|COMPONENTE C|0,5000|4,000000|2,0000"}));
            const QString sumario = faixas(w.QuickRep1->document(), QStringLiteral("BandaSumario")).join('#');
            // The total is A and B, 6 + 5 = 11. The 2.0000 of C is left out, because C is a part
            // of B, whose own cost is already counted.
            EXPECT_TRUE(sumario.contains("11,0000")) << sumario.toStdString();
            EXPECT_TRUE(sumario.contains("nota do parafuso")) << sumario.toStdString();
            EXPECT_TRUE(w.QuickRep1->document().texts().contains("P1 - PARAFUSO SEXTAVADO"));
        }
    });
    noEditor("P2", [&](TFrm_DetalhesMrc1& w) {
        script.onForm<report::ReportPreview>([](report::ReportPreview& p) { p.BtnFechar->click(); });
        w.BtnRelatorio->click();
        // The quantities multiply down the chain, 2, 4, 8 and 16. N5 would be the fifth level with
        // 32 and is not printed.
        EXPECT_EQ(linhas(w), QStringList({"BandaDetalhe:N1|NIVEL 1|1,0000|2,000000|2,0000",
                                          "Subdetalhes2nivel:N2|NIVEL 2|1,0000|4,000000|4,0000",
                                          "Subdetalhes3nivel:N3|NIVEL 3|1,0000|8,000000|8,0000",
                                          "Subdetalhes4nivel:N4|NIVEL 4|1,0000|16,000000|16,0000"}))
            << "four levels";
        // Only N1 is on the first level, so the total is its 2.0000 and not the sum of the four
        // lines.
        const QStringList sumario = faixas(w.QuickRep1->document(), QStringLiteral("BandaSumario"));
        // An empty note: the sheet's heading over an empty memo.
        EXPECT_EQ(sumario, QStringList{QString::fromUtf8("Ficha Técnica||Custo Total do Produto R$|2,0000")});
    });
    tdb.exec("delete from COMPOSICAOMRC");
    noEditor("P1", [&](TFrm_DetalhesMrc1& w) {
        // Without components no preview is opened, so no handler is queued for one; the message is
        // all that appears.
        w.BtnRelatorio->click();
        EXPECT_EQ(script.texts(), QStringList{"Arquivo vazio."});
    });
}

} // namespace
