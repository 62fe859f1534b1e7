// The list for changing sale price 1 on a real database, driven as a clerk does: the status filter
// over products for sale only, the side panel of the current product, the column search by a
// title click, and "Alterar" into the sale-price-1 editor and back to the same row.
#include "tests/registers/AmbienteCadastros.h"
#include "tests/products/EstiloColunasLista.h"

#include "core/CurencyEdit.h"
#include "core/PesqGeral.h"
#include "core/Unt_FrameBase.h"
#include "products/Produtos1.h"
#include "products/TelaMrc1.h"
#include "registers/FuncBase.h"

#include <QHeaderView>
#include <QRadioButton>

namespace {

// Seeds five products that differ in status, type, price and stock, then opens the price list
// through naListaPreco and checks what the grid, the side panel and the database show. Each test
// hands over a lambda that acts on the open list and closes it itself; the helpers below press
// real buttons and keys, so the list's own event handling runs. Handlers for windows that open on
// top are registered with script before the click or key that raises them. The expected codes and
// figures in the tests all derive from the rows inserted in the constructor.
class Produtos1Test : public AmbienteCadastros {
protected:
    Produtos1Test()
    {
        // The rows cover one case each: 10 and 30 are active, 20 is inactive, and 40 and 50 are
        // active but of types S and M. Stock exists for 30 in store 001, the one in the combo, and
        // for 10 in store 002. Product 30 is inserted before 10, so a list starting with 10 is not
        // in insertion order.
        RegistraListaPrecoVenda1();
        principal->ComboEmpresa->clear();
        principal->ComboEmpresa->addItem(QStringLiteral("001   -  LOJA UM"));
        tdb.exec("insert into UNIDADE (CDUND, DESCRUND) values ('UN', 'UNIDADE');"
                 "insert into GRUPO (CDGRUPO, DESCRGRUPO) values ('G1', 'FERRAGENS');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, TIPOPRODUTO, PRVENDA1, CDUND, CDGRUPO) values ('30', 'PORCA', 'A', 'P', 9.5, 'UN', 'G1');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, TIPOPRODUTO, PRVENDA1) values ('10', 'ARRUELA', 'A', 'P', 12);"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, TIPOPRODUTO, PRVENDA1) values ('20', 'BUCHA', 'I', 'P', 3);"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, TIPOPRODUTO) values ('40', 'MONTAGEM', 'A', 'S');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, TIPOPRODUTO) values ('50', 'ACO', 'A', 'M');"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, ESTMIN, ESTMAX) values ('30', '', '001', 'A', 7.25, 2, 40);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, ESTMIN, ESTMAX) values ('10', '', '002', 'A', 5, 1, 9)");
        script.clearMessages();
    }
    void naListaPreco(std::function<void(TFrm_Produtos1&)> drive)
    {
        naLista<TFrm_Produtos1>(QStringLiteral("AlterarPrecoVenda1"), std::move(drive));
    }
    static QStringList codigos(TFrm_Produtos1& l)
    {
        // Codes come back in row order, so comparing the result checks the filter and the sorting
        // together.
        QStringList c;
        for (int i = 0; i < l.Modelo->rowCount(); ++i)
            c << l.TextoCelula(i, 0);
        return c;
    }
    static void situacao(TFrm_Produtos1& l, int item)
    {
        // item counts the radio buttons from zero: 0 is the active status the list opens with, 1
        // the inactive, 2 all of them. The index is not checked against the number of buttons.
        QRadioButton* b = l.RgSituacao->findChildren<QRadioButton*>()[item];
        QTest::mouseClick(b, Qt::LeftButton);
    }
    static void vaiPara(TFrm_Produtos1& l, int linha)
    {
        // Keys go to the grid, so it takes the focus first. Starting at row 0 makes linha an
        // absolute row: 1 sends one Down, while 0 sends none and just leaves the first row
        // current.
        l.Dbg_Grid->setFocus();
        l.Dbg_Grid->selectRow(0);
        for (int i = 0; i < linha; ++i)
            QTest::keyClick(l.Dbg_Grid, Qt::Key_Down);
    }
};

TEST_F(Produtos1Test, ListsProductsForSaleByStatusAndShowsTheCurrentOnesPanel)
{
    naListaPreco([&](TFrm_Produtos1& l) {
        EXPECT_EQ(l.windowTitle(), "Cadastro de produtos para venda");
        EXPECT_EQ(principal->ContextoMenu, "Tabelas");
        EXPECT_EQ(principal->TipoFornecedor, "Fornecedores");
        EXPECT_FALSE(l.TFrameBase1->TbIncluir->isVisible());
        EXPECT_FALSE(l.TFrameBase1->TbExcluir->isVisible());
        EXPECT_TRUE(l.TFrameBase1->TbAlterar->isVisible());
        // 20 is missing for its status I, 40 and 50 for their types although both are active.
        EXPECT_EQ(codigos(l), (QStringList{"10", "30"}));
        // 10: no photo and no stock row in this store.
        EXPECT_FALSE(l.Painel->LblNaoTem->isHidden());
        EXPECT_EQ(l.Painel->edt_Preco1->text(), "12,00");
        // The 5 units of product 10 belong to store 002; with 001 selected the panel must show
        // zero and not that figure.
        EXPECT_EQ(l.Painel->edt_QtdAtual->text(), "0,00");
        EXPECT_EQ(l.Painel->edt_EstMin->text(), "0,00");
        EXPECT_EQ(l.Painel->edt_EstMax->text(), "0,00");
        vaiPara(l, 1);
        EXPECT_EQ(l.Painel->edt_Preco1->text(), "9,50");
        EXPECT_EQ(l.Painel->edt_Unidade->text(), "UNIDADE");
        EXPECT_EQ(l.Painel->edt_Grupo->text(), "FERRAGENS");
        EXPECT_EQ(l.Painel->edt_QtdAtual->text(), "7,25");
        EXPECT_EQ(l.Painel->edt_EstMax->text(), "40,00");
        EXPECT_EQ(l.CorTextoLinha(1), clNavy);
        situacao(l, 1);
        EXPECT_EQ(codigos(l), QStringList{"20"});
        EXPECT_EQ(l.CorTextoLinha(0), QColor(Qt::red));
        situacao(l, 2);
        // Lifting the status filter brings in 20 but still leaves out 40 and 50, so the type
        // condition holds under every option tried here.
        EXPECT_EQ(codigos(l), (QStringList{"10", "20", "30"}));
        EXPECT_TRUE(script.messages().empty());
        l.close();
    });
}

TEST_F(Produtos1Test, ATitleClickOrdersByPriceAndTheEditorSavesOnTheSameRow)
{
    tdb.exec("insert into FOTOSPRODUTOS (CDMRC, CAMINHOFOTO) values ('30', 'c:\\fotos\\quebrada.jpg')");
    naListaPreco([&](TFrm_Produtos1& l) {
        // The title click opens the search window, so its handler has to be waiting beforehand.
        // Rejecting the search still leaves the new order on the list, as the codes read after the
        // click show.
        script.onForm<TFrm_PesqGeral>([&](TFrm_PesqGeral& p) {
            EXPECT_EQ(principal->OrdemPesquisa, " Order by PRVENDA1");
            p.reject();
        });
        QHeaderView* h = l.Dbg_Grid->horizontalHeader();
        // Section 4 is the price column; the point lies 5 pixels inside its left edge, computed
        // from the viewport so that scrolling does not shift it.
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(4) + 5, 5));
        // By price, 9.50 comes before 12.00, which reverses the opening order.
        EXPECT_EQ(codigos(l), (QStringList{"30", "10"}));
        // 30's photo file cannot be read: the missing photo, without a message.
        EXPECT_FALSE(l.Painel->LblNaoTem->isHidden());
        EXPECT_TRUE(script.messages().empty());

        script.onForm<TFrm_DetalhesMrc1>([&](TFrm_DetalhesMrc1& w) {
            EXPECT_EQ(w.Edt_codigo->text(), "30");
            w.Edt_Preco[0]->setFocus();
            // Selecting the old price makes the typed text replace it; otherwise the digits would
            // be added to what is there.
            w.Edt_Preco[0]->selectAll();
            QTest::keyClicks(w.Edt_Preco[0], "15,75");
            w.Btn_Salvar->click();
        });
        // Puts the focus and the current row on product 30, so that Return opens the editor for
        // it.
        vaiPara(l, 0);
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Return);
        EXPECT_EQ(codigos(l), (QStringList{"10", "30"})) << "the list keeps its order by price";
        // At 15.75 product 30 now sorts after the 12.00 of product 10 and moves from row 0 to row
        // 1; the dataset must follow it there and not stay on row 0.
        EXPECT_EQ(l.Qr_Lista->fieldByName("CDMRC").asString(), "30");
        EXPECT_EQ(l.Painel->edt_Preco1->text(), "15,75");
        l.close();
    });
    EXPECT_EQ(gravado("select PRVENDA1 from MERCAD where CDMRC = '30'"), QStringList{"15.750"});
}

TEST_F(Produtos1Test, AnEmptyListSaysSo)
{
    // The list opens on active products, so making every product inactive leaves it without rows.
    tdb.exec("update MERCAD set STATUS = 'I'");
    naListaPreco([&](TFrm_Produtos1& l) {
        EXPECT_TRUE(codigos(l).isEmpty());
        // With no current product, the button must give the message; no editor handler is
        // registered here.
        l.TFrameBase1->TbAlterar->click();
        EXPECT_EQ(script.texts(), QStringList{"Arquivo vazio."});
        l.close();
    });
}

TEST_F(Produtos1Test, TheNameAndTheSuppliersReferenceAreBoldAndMaroonUnderTheRowsStatusColour)
{
    tdb.exec("insert into MERCAD (CDMRC, DESCRMERC, TIPOPRODUTO, CDMRCFRN) values ('05', 'SEM STATUS', 'P', 'F-1')");
    naListaPreco([&](TFrm_Produtos1& l) {
        situacao(l, 2);
        const QStringList titulos = titulosGrade(l);
        const QStringList destacadas{QString::fromUtf8("Descrição"), QString::fromUtf8("Referência do fornecedor")};
        // A product without status keeps the columns' own colour; an active one is navy throughout.
        for (const auto& [codigo, cor] : {std::pair{"05", QColor(128, 0, 0)}, std::pair{"30", QColor(0, 0, 128)}}) {
            SCOPED_TRACE(codigo);
            // The row is looked up by code, so the check does not depend on the sort order.
            const int linha = codigos(l).indexOf(QString::fromLatin1(codigo));
            ASSERT_GE(linha, 0);
            const QList<EstiloCelulaLista> celulas = EstiloDaLinha(l, linha);
            for (int c = 0; c < titulos.size(); ++c) {
                SCOPED_TRACE(titulos[c].toStdString());
                const bool destaque = destacadas.contains(titulos[c]);
                EXPECT_EQ(celulas[c].negrito, destaque);
                // Compares two booleans, so it also fails when a colour appears where it should
                // not. For 05, maroon must be in the two highlighted columns and absent from the
                // rest; for 30 the right side is true in every column, so navy must replace maroon
                // there too.
                EXPECT_EQ(celulas[c].cor == cor, destaque || std::string(codigo) == "30") << celulas[c].cor.name().toStdString();
            }
        }
        l.TFrameBase1->TbFechar->click();
    });
}

} // namespace
