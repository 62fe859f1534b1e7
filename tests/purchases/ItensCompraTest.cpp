// The purchase's item grid and item dialog, opened from the entry's products button and typed into
// as a clerk does: includes in a row, the checks, the line total and freight, the alteration that
// keeps four decimals, and the grid's delete with its renumbering, colours and sort.
#include "tests/purchases/AmbienteCompras.h"

#include "purchases/Unt_ConsultaMercadoriasCabCompras.h"
#include "purchases/Unt_DetalhesMercCompras.h"

#include <QHeaderView>
#include <QTableView>

namespace {

class ItensCompraTest : public AmbienteCompras {
protected:
    // The entry with note 31 of supplier 10; `grade` drives the products window, which it closes.
    void naGrade(std::function<void(TFrm_DetalhesCabCompras&, TFrm_ConsultaMercadoriasCabCompras&)> grade)
    {
        abreCompra([&](TFrm_DetalhesCabCompras& f) {
            digitaESai(f.Edt_nota, QStringLiteral("31"));
            digitaESai(f.Edt_Fornec, QStringLiteral("10"));
            script.onForm<TFrm_ConsultaMercadoriasCabCompras>([&](TFrm_ConsultaMercadoriasCabCompras& g) {
                EXPECT_EQ(g.windowTitle(), "Produtos de compras da nota fiscal nº 31 do fornecedor ACME");
                grade(f, g);
                g.close();
            });
            f.Mercadorias->click();
            EXPECT_EQ(script.pendingForms(), 0);
            sai(f);
        });
    }
    static void digitaNumero(TCurencyEdit* e, const QString& texto) { digitaESai(e, texto); }
};

TEST_F(ItensCompraTest, IncludesFollowOneAnotherWithTheirChecks)
{
    naGrade([&](TFrm_DetalhesCabCompras& f, TFrm_ConsultaMercadoriasCabCompras& g) {
        script.onForm<TFrm_DetalhesMercCompras>([&](TFrm_DetalhesMercCompras& d) {
            EXPECT_TRUE(d.Edt_Mercadoria->hasFocus());
            // A product without an active row in the store.
            digitaESai(d.Edt_Mercadoria, QStringLiteral("X9"));
            EXPECT_EQ(script.lastText(), "Este produto não foi cadastrado na empresa atual.");
            EXPECT_TRUE(d.Edt_Mercadoria->text().isEmpty());
            const struct {
                const char* produto;
                const char* cor;
                const char* quantidade;
            } linhas[] = {{"P1", "AZUL", "2"}, {"P1", "VERDE", "0,5"}, {"P2", "", "7"}};
            for (const auto& l : linhas) {
                digitaESai(d.Edt_Mercadoria, QString::fromLatin1(l.produto));
                if (*l.cor)
                    digitaESai(d.Edt_Cor, QString::fromLatin1(l.cor));
                digitaESai(d.Edt_Descricao, QStringLiteral("ITEM"));
                // A quantity of zero is refused as an empty one.
                digitaNumero(d.Edt_QtdeFat, QStringLiteral("0"));
                EXPECT_EQ(d.Edt_QtdeFat->text(), "0,0000");
                script.clearMessages();
                d.Frame21->Btn_Salvar->click();
                EXPECT_EQ(script.texts(), QStringList{"O campo quantidade não foi preenchido."});
                digitaNumero(d.Edt_QtdeFat, QString::fromLatin1(l.quantidade));
                d.Frame21->Btn_Salvar->click();
                EXPECT_TRUE(d.isVisible()) << "the dialog waits for the next product";
                EXPECT_TRUE(d.Edt_Mercadoria->text().isEmpty());
                EXPECT_EQ(d.Edt_QtdeFat->text(), "0,0000");
            }
            d.reject();
        });
        g.TFrameBase1->TbIncluir->click();
        EXPECT_EQ(itens(f), QStringList({"1||P1|AZUL|2|0|0|0|5|PARAFUSO|N", "2||P1|VERDE|0.5|0|0|0|5|PARAFUSO|N",
                                         "3||P2||7|0|0|0|0|PORCA|N"}));
        EXPECT_EQ(f.ProximoItem, 4);
        EXPECT_EQ(g.lblit->text(), "9.5");
    });
}

TEST_F(ItensCompraTest, TheDialogComputesTotalsFreightAndKeepsFourDecimalsOnAlteration)
{
    naGrade([&](TFrm_DetalhesCabCompras& f, TFrm_ConsultaMercadoriasCabCompras& g) {
        incluiItem(f, "P1", "AZUL", 0.125, 10);
        MemTable& t = *f.ClientDataSetProdutos;
        t.edit();
        t.fieldByName("DESCONTORATEIO") = 0.5;
        t.fieldByName("FRETE") = 0.2;
        t.post();
        script.onForm<TFrm_DetalhesMercCompras>([&](TFrm_DetalhesMercCompras& d) {
            EXPECT_EQ(d.Edt_QtdeFat->text(), "0,1250");
            EXPECT_FALSE(d.Edt_Mercadoria->isEnabled());
            d.Frame21->Btn_Salvar->click();
        });
        QTest::keyClick(g.Dbg_Grid, Qt::Key_Return);
        EXPECT_DOUBLE_EQ(t.fieldByName("QUANTFAT").asFloat(), 0.125) << "saved unchanged, the quantity stays";
        script.onForm<TFrm_DetalhesMercCompras>([&](TFrm_DetalhesMercCompras& d) {
            digitaNumero(d.Edt_Desconto, QStringLiteral("1"));
            digitaNumero(d.Edt_FreteUnit, QStringLiteral("0,3"));
            digitaNumero(d.Edt_QtdeFat, QStringLiteral("3"));
            digitaNumero(d.Edt_Ipi, QStringLiteral("1500"));
            EXPECT_EQ(d.Edt_Ipi->text(), "1.500,00");
            EXPECT_EQ(d.LblPrecoVenda->text(), "27,00");
            // Freight of 5 % on a unit cost of 12.
            script.clearMessages();
            digitaNumero(d.Edt_PrUnit, QStringLiteral("12"));
            EXPECT_EQ(script.texts(), QStringList{"O preço digitado, está superior ao preço de custo que é: 2,00"});
            digitaNumero(d.Edt_Perc, QStringLiteral("5"));
            EXPECT_EQ(d.Edt_FreteUnit->text(), "0,60");
            script.clearMessages();
            digitaNumero(d.Edt_PrUnit, QStringLiteral("1"));
            EXPECT_EQ(script.texts(), QStringList{"O preço digitado, está inferior ao preço de custo que é: 2,00"});
            script.clearMessages();
            digitaNumero(d.Edt_PrUnit, QStringLiteral("2"));
            EXPECT_TRUE(script.texts().isEmpty());
            d.Frame21->Btn_Salvar->click();
            EXPECT_FALSE(d.isVisible()) << script.texts().join('|').toStdString() << (int)f.ClientDataSetProdutos->state();
        });
        g.TFrameBase1->TbAlterar->click();
        EXPECT_DOUBLE_EQ(t.fieldByName("IPI").asFloat(), 1500);
        EXPECT_DOUBLE_EQ(t.fieldByName("QUANTFAT").asFloat(), 3);
        EXPECT_EQ(t.fieldByName("ITEM").asInteger(), 1);
    });
}

TEST_F(ItensCompraTest, TheGridRenumbersAfterADeletePaintsRowsWithoutProductAndSorts)
{
    naGrade([&](TFrm_DetalhesCabCompras& f, TFrm_ConsultaMercadoriasCabCompras& g) {
        for (const char* p : {"P1", "P2", "P1", "", "P2"})
            incluiItem(f, QString::fromLatin1(p), "", 1, 1);
        g.TotalizaProdutos();
        EXPECT_EQ(g.LblTotProdutos->text(), "5,00");
        const QModelIndex semProduto = g.Dbg_Grid->model()->index(3, 0);
        EXPECT_EQ(g.Dbg_Grid->model()->data(semProduto, Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
        EXPECT_NE(g.Dbg_Grid->model()->data(g.Dbg_Grid->model()->index(0, 0), Qt::ForegroundRole).value<QBrush>().color(),
                  QColor(Qt::red));
        g.Dbg_Grid->setCurrentIndex(g.Dbg_Grid->model()->index(1, 0));
        script.answer(ui::Button::Yes);
        QTest::keyClick(g.Dbg_Grid, Qt::Key_Delete);
        QStringList numeros;
        for (const QString& l : itens(f))
            numeros << l.section('|', 0, 0) + l.section('|', 2, 2);
        EXPECT_EQ(numeros, QStringList({"1P1", "2P1", "3", "4P2"}));
        EXPECT_EQ(f.ProximoItem, 5);
        // A title click sorts by that column.
        QTest::mouseClick(g.Dbg_Grid->horizontalHeader()->viewport(), Qt::LeftButton, {},
                          QPoint(g.Dbg_Grid->horizontalHeader()->sectionViewportPosition(2) + 5, 5));
        EXPECT_EQ(f.ClientDataSetProdutos->indexFieldNames(), "CDMRC");
        f.ClientDataSetProdutos->first();
        EXPECT_EQ(f.ClientDataSetProdutos->fieldByName("ITEM").asInteger(), 3);
    });
}

} // namespace
