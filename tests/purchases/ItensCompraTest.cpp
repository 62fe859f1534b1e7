// The purchase's item grid and item dialog, opened from the entry's products button and typed into
// as a clerk does: includes in a row, the checks, the line total and freight, the alteration that
// keeps four decimals, and the grid's delete with its renumbering, colours and sort.
#include "tests/purchases/AmbienteCompras.h"

#include "core/UnitTelaCampo.h"
#include "purchases/Unt_ConsultaMercadoriasCabCompras.h"
#include "purchases/Unt_DetalhesMercCompras.h"
#include "purchases/Unt_DetalhesMercCompras1.h"

#include "platform/Caminhos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QTableView>

namespace {

// Opens real windows through the `AmbienteCompras` base, types into them and compares the grid,
// the labels and the dataset `ClientDataSetProdutos` behind them. Windows nest, so a test hands
// `script.onForm` a handler for a window before the click or key that opens it; the handler plays
// the clerk and closes the window, and the opening call then returns. Messages gather in `script`,
// so a test clears them before it checks for an exact list. Items come in either through the
// dialogs or through `incluiItem`, and `itens(f)` gives them back as text fields parted by bars.
class ItensCompraTest : public AmbienteCompras {
protected:
    // The entry with note 31 of supplier 10; `grade` drives the products window, which it closes.
    void naGrade(std::function<void(TFrm_DetalhesCabCompras&, TFrm_ConsultaMercadoriasCabCompras&)> grade)
    {
        // The header fields are left one by one, number first and supplier second, because the
        // window's caption checked below is made of both.
        abreCompra([&](TFrm_DetalhesCabCompras& f) {
            digitaESai(f.Edt_nota, QStringLiteral("31"));
            digitaESai(f.Edt_Fornec, QStringLiteral("10"));
            // The handler must be in place before the click on `Mercadorias`: the window opens
            // inside that click, and what `grade` does happens before the click returns.
            script.onForm<TFrm_ConsultaMercadoriasCabCompras>([&](TFrm_ConsultaMercadoriasCabCompras& g) {
                EXPECT_EQ(g.windowTitle(), "Produtos de compras da nota fiscal nº 31 do fornecedor ACME");
                grade(f, g);
                g.close();
            });
            f.Mercadorias->click();
            // A handler that did not run would take all its expectations with it and the test
            // would pass having checked nothing; zero pending forms shows that the window did
            // open.
            EXPECT_EQ(script.pendingForms(), 0);
            sai(f);
        });
    }
    // Types and leaves the field like `digitaESai`, but takes only a `TCurencyEdit`, so the
    // compiler refuses a plain text field here.
    static void digitaNumero(TCurencyEdit* e, const QString& texto) { digitaESai(e, texto); }
};

// One opening of the dialog takes three items in a row. It stays open after a successful save, so
// the loop finds it emptied each time and `reject` ends it.
TEST_F(ItensCompraTest, IncludesFollowOneAnotherWithTheirChecks)
{
    naGrade([&](TFrm_DetalhesCabCompras& f, TFrm_ConsultaMercadoriasCabCompras& g) {
        script.onForm<TFrm_DetalhesMercCompras>([&](TFrm_DetalhesMercCompras& d) {
            EXPECT_TRUE(d.Edt_Mercadoria->hasFocus());
            // A product without an active row in the store.
            digitaESai(d.Edt_Mercadoria, QStringLiteral("X9"));
            EXPECT_EQ(script.lastText(), "Este produto não foi cadastrado na empresa atual.");
            EXPECT_TRUE(d.Edt_Mercadoria->text().isEmpty());
            // An empty `cor` means that the colour field is not visited at all, as for P2.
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
                // The field shows four decimals even for zero, and leaving it with zero is
                // accepted; the refusal comes only on saving.
                EXPECT_EQ(d.Edt_QtdeFat->text(), "0,0000");
                // Cleared so that the list compared next holds the refusal of this save alone,
                // without messages from the product or from the item before.
                script.clearMessages();
                d.Frame21->Btn_Salvar->click();
                EXPECT_EQ(script.texts(), QStringList{"O campo quantidade não foi preenchido."});
                // After the refusal only the quantity is typed again: the product, colour and
                // description must have survived for the second save to succeed.
                digitaNumero(d.Edt_QtdeFat, QString::fromLatin1(l.quantidade));
                d.Frame21->Btn_Salvar->click();
                EXPECT_TRUE(d.isVisible()) << "the dialog waits for the next product";
                // The emptied product field is the sign that the item was saved, since the dialog
                // itself does not close.
                EXPECT_TRUE(d.Edt_Mercadoria->text().isEmpty());
                EXPECT_EQ(d.Edt_QtdeFat->text(), "0,0000");
            }
            d.reject();
        });
        // The click returns only after the handler's `reject`, so the items can be read next. The
        // IPI values follow from quantity x cost x 5 %: 2 x 2 gives 0.2 and 0.5 x 2 gives 0.05.
        g.TFrameBase1->TbIncluir->click();
        // Each at the registered cost its code brought (the packaging without one: the product's),
        // with the IPI of P1's 5 % on it.
        EXPECT_EQ(itens(f), QStringList({"1||P1|AZUL|2|2|0|0.2|5|PARAFUSO|N", "2||P1|VERDE|0.5|2|0|0.05|5|PARAFUSO|N",
                                         "3||P2||7|1|0|0|0|PORCA|N"}));
        // Three items numbered 1 to 3 leave 4 as the number of the next one.
        EXPECT_EQ(f.ProximoItem, 4);
        // The label sums quantities, not lines: 2 + 0,5 + 7 = 9,5.
        EXPECT_EQ(g.lblit->text(), "9,5");
    });
}

// A typed purchase's items are of the note's operation: the dialog proposes the header's CFOP to
// each new item and an item saved without one takes it, so that the fiscal books can declare it;
// the header proposes the ICMS base and value of its items, as it does their total, until the clerk
// types the paper's figures.
TEST_F(ItensCompraTest, EachItemTakesTheNotesCfopAndTheHeaderProposesTheItemsIcms)
{
    tdb.exec("insert into OPFISCAL (CFOP, DESCROP, TIPO) values ('5102', 'VENDA DE MERCADORIA', 1)");
    abreCompra([&](TFrm_DetalhesCabCompras& f) {
        digitaESai(f.Edt_nota, QStringLiteral("31"));
        digitaESai(f.Edt_Fornec, QStringLiteral("10"));
        digitaESai(f.Edt_CfOp, QStringLiteral("5102"));
        script.onForm<TFrm_ConsultaMercadoriasCabCompras>([&](TFrm_ConsultaMercadoriasCabCompras& g) {
            script.onForm<TFrm_DetalhesMercCompras>([&](TFrm_DetalhesMercCompras& d) {
                // Two items of the same product: the first keeps the proposed CFOP, the second is
                // saved with the field emptied.
                const struct {
                    const char* quantidade;
                    const char* preco;
                    bool apagaCfop;   // the clerk clears the proposed CFOP
                } linhas[] = {{"2", "100", false}, {"1", "50", true}};
                for (const auto& l : linhas) {
                    // Checked on both passes, so the proposal has to come back after the first
                    // save has emptied the dialog for the next item.
                    EXPECT_EQ(d.edt_cfop->text(), "5102") << "proposed from the header";
                    digitaESai(d.Edt_Mercadoria, QStringLiteral("P2"));
                    digitaESai(d.Edt_Descricao, QStringLiteral("PORCA"));
                    digitaNumero(d.Edt_QtdeFat, QString::fromLatin1(l.quantidade));
                    digitaNumero(d.Edt_PrUnit, QString::fromLatin1(l.preco));
                    digitaNumero(d.eDT_iCMS, QStringLiteral("17,5"));
                    if (l.apagaCfop) {
                        d.edt_cfop->setFocus();
                        // The cursor goes to the end first, so that four backspaces take away
                        // exactly the four digits of 5102.
                        QTest::keyClick(d.edt_cfop, Qt::Key_End);
                        for (int i = 0; i < 4; ++i)
                            QTest::keyClick(d.edt_cfop, Qt::Key_Backspace);
                        EXPECT_TRUE(d.edt_cfop->text().isEmpty());
                    }
                    d.Frame21->Btn_Salvar->click();
                }
                d.reject();
            });
            g.TFrameBase1->TbIncluir->click();
            g.close();
        });
        f.Mercadorias->click();
        EXPECT_EQ(script.pendingForms(), 0);
        // A reference to the entry's own table, read after the products window has closed: the
        // items live in the header form and outlast the grid.
        MemTable& t = *f.ClientDataSetProdutos;
        QStringList cfops;
        for (t.first(); !t.eof(); t.next())
            cfops << t.fieldByName("CFOP").asString();
        // The second 5102 is the one that matters: its field was empty on saving, so the value
        // came from the header.
        EXPECT_EQ(cfops, (QStringList{"5102", "5102"}));
        // 200,00 and 50,00 at 17,5 %: 35,00 and 8,75.
        EXPECT_EQ(f.Edt_Valor->text(), "250,00");
        // The ICMS base equals the products total here because both items carry a rate: 2 x 100 +
        // 1 x 50 = 250.
        EXPECT_EQ(f.Edt_BaseIcms->text(), "250,00");
        EXPECT_EQ(f.Edt_ValIcms->text(), "43,75");
        // The paper's figure typed stands over the items'.
        digitaESai(f.Edt_ValIcms, QStringLiteral("43,70"));
        // Totals are made again on purpose. A header that still followed the items would put 43,75
        // back over the typed 43,70.
        f.Totaliza();
        EXPECT_EQ(f.Edt_ValIcms->text(), "43,70");
        sai(f);
    });
}

// The same item is altered twice: first saved untouched, to show that opening and saving loses
// nothing, then with new figures whose effects are checked field by field.
TEST_F(ItensCompraTest, TheDialogComputesTotalsFreightAndKeepsFourDecimalsOnAlteration)
{
    naGrade([&](TFrm_DetalhesCabCompras& f, TFrm_ConsultaMercadoriasCabCompras& g) {
        // Put in without the dialog, so that the three-decimal quantity reaches the alteration
        // exactly as given.
        incluiItem(f, "P1", "AZUL", 0.125, 10);
        MemTable& t = *f.ClientDataSetProdutos;
        // The apportioned discount and the freight are written straight to the row, giving the
        // alteration an item that already carries both.
        t.edit();
        t.fieldByName("DESCONTORATEIO") = 0.5;
        t.fieldByName("FRETE") = 0.2;
        t.post();
        script.onForm<TFrm_DetalhesMercCompras>([&](TFrm_DetalhesMercCompras& d) {
            // Two decimals could not hold 0.125, and saving the dialog unchanged would then alter
            // the stock quantity; the fourth decimal shown here is what prevents it.
            EXPECT_EQ(d.Edt_QtdeFat->text(), "0,1250");
            // An alteration keeps the item's product: its code cannot be typed over.
            EXPECT_FALSE(d.Edt_Mercadoria->isEnabled());
            d.Frame21->Btn_Salvar->click();
        });
        // Return on the grid opens the alteration of the current row, the same dialog that
        // `TbAlterar` opens further down.
        QTest::keyClick(g.Dbg_Grid, Qt::Key_Return);
        EXPECT_DOUBLE_EQ(t.fieldByName("QUANTFAT").asFloat(), 0.125) << "saved unchanged, the quantity stays";
        script.onForm<TFrm_DetalhesMercCompras>([&](TFrm_DetalhesMercCompras& d) {
            digitaNumero(d.Edt_Desconto, QStringLiteral("1"));
            digitaNumero(d.Edt_FreteUnit, QStringLiteral("0,3"));
            digitaNumero(d.Edt_QtdeFat, QStringLiteral("3"));
            digitaNumero(d.Edt_Ipi, QStringLiteral("1500"));
            // The field puts in the thousands point by itself on leaving. The 1500 read from the
            // table after saving shows that the point is not taken for a decimal one.
            EXPECT_EQ(d.Edt_Ipi->text(), "1.500,00");
            // The discount is per unit and the total leaves out freight and IPI: 3 x (10 - 1) =
            // 27.
            EXPECT_EQ(d.LblPrecoVenda->text(), "27,00");
            // Freight of 5 % on a unit cost of 12.
            script.clearMessages();
            digitaNumero(d.Edt_PrUnit, QStringLiteral("12"));
            // The price is compared with P1's registered cost of 2, not with the 10 the item had.
            // The message only warns: the 12 stays and is the basis of the freight below.
            EXPECT_EQ(script.texts(), QStringList{"O preço digitado, está superior ao preço de custo que é: 2,00"});
            digitaNumero(d.Edt_Perc, QStringLiteral("5"));
            // 5 % of 12 is 0,60, which replaces the 0,3 typed earlier: the percentage writes the
            // unit freight.
            EXPECT_EQ(d.Edt_FreteUnit->text(), "0,60");
            script.clearMessages();
            digitaNumero(d.Edt_PrUnit, QStringLiteral("1"));
            EXPECT_EQ(script.texts(), QStringList{"O preço digitado, está inferior ao preço de custo que é: 2,00"});
            script.clearMessages();
            // A price equal to the cost is the one case without a warning, hence the clearing just
            // before.
            digitaNumero(d.Edt_PrUnit, QStringLiteral("2"));
            EXPECT_TRUE(script.texts().isEmpty());
            d.Frame21->Btn_Salvar->click();
            // Saving an alteration closes the dialog, unlike an inclusion, which waits for the
            // next product. On failure the messages and the dataset state tell what held it open.
            EXPECT_FALSE(d.isVisible()) << script.texts().join('|').toStdString() << (int)f.ClientDataSetProdutos->state();
        });
        g.TFrameBase1->TbAlterar->click();
        EXPECT_DOUBLE_EQ(t.fieldByName("IPI").asFloat(), 1500);
        EXPECT_DOUBLE_EQ(t.fieldByName("QUANTFAT").asFloat(), 3);
        // The item keeps its number; an alteration must not renumber it.
        EXPECT_EQ(t.fieldByName("ITEM").asInteger(), 1);
    });
}

// An item whose product ends in half a cent (346,5 x 98.765,43 = 34.222.221,495) shows one figure,
// rounded once, in its grid line and in the products total below it.
TEST_F(ItensCompraTest, AHalfCentItemShowsOneExactFigureInTheGridAndTheTotal)
{
    naGrade([&](TFrm_DetalhesCabCompras& f, TFrm_ConsultaMercadoriasCabCompras& g) {
        incluiItem(f, "P1", "AZUL", 346.5, 98765.43);
        // Brings the label below the grid up to date with the row just put in, before both figures
        // are read.
        g.TotalizaProdutos();
        // The column is looked up by its title, so its position in the grid may change. Without a
        // title containing "Total", `linha` stays empty and the comparison fails.
        QAbstractItemModel* m = g.Dbg_Grid->model();
        QString linha;
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString().contains(QStringLiteral("Total"), Qt::CaseInsensitive))
                linha = m->data(m->index(0, c)).toString();
        // The text comes from the grid's model as the clerk sees it, and the label must show the
        // same one: a half cent goes up, from ,495 to ,50.
        EXPECT_EQ(linha, "34.222.221,50");
        EXPECT_EQ(g.LblTotProdutos->text(), "34.222.221,50");
    });
}

// The five rows are chosen so that deleting the second moves three others up, one of them the row
// without a product.
TEST_F(ItensCompraTest, TheGridRenumbersAfterADeletePaintsRowsWithoutProductAndSorts)
{
    naGrade([&](TFrm_DetalhesCabCompras& f, TFrm_ConsultaMercadoriasCabCompras& g) {
        for (const char* p : {"P1", "P2", "P1", "", "P2"})
            incluiItem(f, QString::fromLatin1(p), "", 1, 1);
        g.TotalizaProdutos();
        // Five items of 1 x 1, the one without a product counted too.
        EXPECT_EQ(g.LblTotProdutos->text(), "5,00");
        // Model rows count from zero, so row 3 is the fourth item, the one with an empty code.
        const QModelIndex semProduto = g.Dbg_Grid->model()->index(3, 0);
        EXPECT_EQ(g.Dbg_Grid->model()->data(semProduto, Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
        EXPECT_NE(g.Dbg_Grid->model()->data(g.Dbg_Grid->model()->index(0, 0), Qt::ForegroundRole).value<QBrush>().color(),
                  QColor(Qt::red));
        // The delete works on the current row; this makes it the second item, a P2.
        g.Dbg_Grid->setCurrentIndex(g.Dbg_Grid->model()->index(1, 0));
        // The answer to the confirmation is queued beforehand, because the question is asked while
        // the key press is still running.
        script.answer(ui::Button::Yes);
        QTest::keyClick(g.Dbg_Grid, Qt::Key_Delete);
        QStringList numeros;
        for (const QString& l : itens(f))
            numeros << l.section('|', 0, 0) + l.section('|', 2, 2);
        // Number and product code joined: items 3, 4 and 5 have become 2, 3 and 4, and the row
        // without a product is a bare "3".
        EXPECT_EQ(numeros, QStringList({"1P1", "2P1", "3", "4P2"}));
        // The next number goes back with the renumbering, so that a new item follows 4 without a
        // gap.
        EXPECT_EQ(f.ProximoItem, 5);
        // A title click sorts by that column.
        QTest::mouseClick(g.Dbg_Grid->horizontalHeader()->viewport(), Qt::LeftButton, {},
                          QPoint(g.Dbg_Grid->horizontalHeader()->sectionViewportPosition(2) + 5, 5));
        EXPECT_EQ(f.ClientDataSetProdutos->indexFieldNames(), "CDMRC");
        // An empty code sorts before any other, so the first row is now the item without a
        // product, which keeps its number 3: sorting changes the order, not the numbering.
        f.ClientDataSetProdutos->first();
        EXPECT_EQ(f.ClientDataSetProdutos->fieldByName("ITEM").asInteger(), 3);
    });
}

// Drives the dialog that finds a product from its supplier reference, colour and size instead of
// its code, first through the refusals and then through two sizes saved in a row.
TEST_F(ItensCompraTest, TheVariantDialogFindsTheCodeByReferenceColourAndSize)
{
    // Two products share the reference REF7 and the colour 01 and differ only by size, which
    // IMPOSTOMERC ties to each code. Their costs of 4 and 6 show which one was found. MERLOJ makes
    // both active in store 001.
    tdb.exec("insert into COR (CDCOR, DESCRCOR) values ('01', 'PRETO');"
             "insert into TAMANHO (CDTAM, DESCRTAM) values ('M', 'MEDIO');"
             "insert into TAMANHO (CDTAM, DESCRTAM) values ('G', 'GRANDE');"
             "insert into MERCAD (CDMRC, DESCRMERC, STATUS, CDMRCFRN, CUSTO) values ('V1M', 'CAMISA M', 'A', 'REF7', 4);"
             "insert into MERCAD (CDMRC, DESCRMERC, STATUS, CDMRCFRN, CUSTO) values ('V1G', 'CAMISA G', 'A', 'REF7', 6);"
             "insert into IMPOSTOMERC (CDMRC, CDCOR, CDTAM) values ('V1M', '01', 'M');"
             "insert into IMPOSTOMERC (CDMRC, CDCOR, CDTAM) values ('V1G', '01', 'G');"
             "insert into MERLOJ (CDMRC, COR, LOJA, STATUS) values ('V1M', '', '001', 'A');"
             "insert into MERLOJ (CDMRC, COR, LOJA, STATUS) values ('V1G', '', '001', 'A');");
    naGrade([&](TFrm_DetalhesCabCompras& f, TFrm_ConsultaMercadoriasCabCompras& g) {
        EXPECT_FALSE(g.TbIncluir->isVisible()) << "kept hidden";
        script.onForm<TFrm_DetalhesMercCompras1>([&](TFrm_DetalhesMercCompras1& d) {
            EXPECT_TRUE(d.Edt_Ref->hasFocus());
            EXPECT_FALSE(d.edt_cfop->isVisible());
            // Unregistered codes and a combination of no product are each told.
            const struct {
                const char* cor;
                const char* tamanho;
                const char* aviso;
            } recusas[] = {{"99", "M", "O código da côr não foi encontrado."},
                           {"01", "XG", "O código do Tamanho não foi encontrado."},
                           {"01", "G", nullptr}};
            digitaESai(d.Edt_Ref, QStringLiteral("REF8"));
            for (const auto& r : recusas) {
                // `lastText` would otherwise give the message of the row before when nothing new
                // is said. In the first row the colour's message must still be the last one after
                // the valid size M is typed.
                script.clearMessages();
                digitaESai(d.Edt_CorVariante, QString::fromLatin1(r.cor));
                digitaESai(d.Edt_Tamanho, QString::fromLatin1(r.tamanho));
                EXPECT_EQ(script.lastText(), r.aviso ? QString::fromUtf8(r.aviso)
                                                     : QStringLiteral("O Referência+cor+tamnaho não cadastrados."));
                EXPECT_TRUE(d.Edt_Mercadoria->text().isEmpty());
            }
            // The reference and colour typed once serve both sizes.
            digitaESai(d.Edt_Ref, QStringLiteral("REF7"));
            digitaESai(d.Edt_CorVariante, QStringLiteral("01"));
            EXPECT_EQ(d.LblCor->text(), "PRETO");
            const struct {
                const char* tamanho;
                const char* produto;
                const char* custo;
            } variantes[] = {{"M", "V1M", "4,0000"}, {"G", "V1G", "6,0000"}};
            // The second pass types nothing but the size: G with the kept reference and colour has
            // to find V1G and its cost of 6.
            for (const auto& v : variantes) {
                digitaESai(d.Edt_Tamanho, QString::fromLatin1(v.tamanho));
                EXPECT_EQ(d.Edt_Mercadoria->text(), QString::fromLatin1(v.produto));
                EXPECT_EQ(d.Edt_PrUnit->text(), QString::fromLatin1(v.custo));
                // True on the first pass only, as the dialog keeps the quantity between items.
                if (d.Edt_QtdeFat->Value() == 0)
                    digitaESai(d.Edt_QtdeFat, QStringLiteral("2"));
                d.Frame21->Btn_Salvar->click();
                EXPECT_TRUE(d.Edt_Mercadoria->text().isEmpty()) << script.texts().join('|').toStdString();
                EXPECT_TRUE(d.Edt_Ref->hasFocus());
                EXPECT_EQ(d.Edt_Ref->text(), "REF7");
                EXPECT_EQ(d.Edt_CorVariante->text(), "01");
                // Here the quantity stays after saving, where the dialog that goes by code returns
                // to 0,0000.
                EXPECT_EQ(d.Edt_QtdeFat->text(), "2,0000");
            }
            d.reject();
        });
        // The button is hidden, so it cannot be clicked as a clerk would; its handler is called
        // directly.
        g.TbIncluirClick();
        EXPECT_EQ(script.pendingForms(), 0);
        QStringList produtos;
        for (const QString& l : itens(f))
            produtos << l.section('|', 0, 0) + l.section('|', 2, 4);
        // The fields are number, product, colour and quantity. The colour is empty although 01 was
        // typed: the variant's code alone identifies it in the item.
        EXPECT_EQ(produtos, QStringList({"1V1M||2", "2V1G||2"}));
        EXPECT_EQ(g.lblit->text(), "4");
    });
}

// The variant dialog opens from nowhere unless the installation offers it: with the setting the
// grid's bar shows its button, which Alt+V presses, and the dialog opens captioned for the note.
TEST_F(ItensCompraTest, TheInstallationsSettingOffersTheVariantDialogInTheGridsBar)
{
    struct Caso {
        const char* conteudo;   // conexao.ini; null: none
        bool oferece;
    };
    // The setting counts only in the `[menu]` section, as the third case shows, and both "Sim" and
    // "S" turn it on. No file at all means that it is off.
    const Caso casos[] = {{nullptr, false},
                          {"[menu]\nmostrar_ocultos=nao\n", false},
                          {"[compras]\nmostrar_ocultos=sim\n", false},
                          {"[menu]\nmostrar_ocultos=Sim\n", true},
                          {"[menu]\nmostrar_ocultos=S\n", true}};
    const QString arquivo = caminhos::conexaoIni();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.conteudo ? c.conteudo : "sem arquivo");
        // Each case starts without a file, so the first one really has none and no case reads the
        // content of the one before.
        QFile::remove(arquivo);
        if (c.conteudo) {
            ASSERT_TRUE(QDir().mkpath(QFileInfo(arquivo).path()));
            // The file object ends with this block, which writes out and closes the file before
            // `naGrade` opens the windows that depend on it.
            QFile f(arquivo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.conteudo);
        }
        naGrade([&](TFrm_DetalhesCabCompras&, TFrm_ConsultaMercadoriasCabCompras& g) {
            EXPECT_EQ(g.TbIncluir->isVisible(), c.oferece);
            // Leaves only this handler; `naGrade` still closes the window and the loop goes on to
            // the next case.
            if (!c.oferece)
                return;
            EXPECT_EQ(g.TbIncluir->text().trimmed(), "Variante");
            EXPECT_EQ(g.TbIncluir->Atalho(), QLatin1Char('V'));
            // Beside the bar's own buttons, over none of them.
            for (QWidget* b : {static_cast<QWidget*>(g.TFrameBase1->TbIncluir), static_cast<QWidget*>(g.TFrameBase1->TbFechar)})
                EXPECT_FALSE(g.TbIncluir->geometry().intersects(b->geometry()));
            // Set inside the dialog's handler, to prove that the shortcut itself opened the
            // dialog.
            bool aberto = false;
            script.onForm<TFrm_DetalhesMercCompras1>([&](TFrm_DetalhesMercCompras1& d) {
                aberto = true;
                EXPECT_EQ(d.windowTitle(), "Inclusão de produtos da nota fiscal nº 31 do fornecedor ACME");
                EXPECT_TRUE(d.Edt_Ref->hasFocus());
                d.reject();
            });
            // The shortcut needs the active window, so the test waits for it. The focus is put on
            // the grid to show that Alt+V works from there, not only from the bar.
            g.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&g));
            g.Dbg_Grid->setFocus();
            QTest::keyClick(&g, Qt::Key_V, Qt::AltModifier);
            EXPECT_TRUE(aberto);
            EXPECT_EQ(script.pendingForms(), 0);
        });
    }
    // Takes the setting away again, so that tests which expect the button hidden do not depend on
    // the order in which they run.
    QFile::remove(arquivo);
}

// Three windows are nested here: the grid opens the item dialog, whose product button opens the
// lookup. The search limits are read while the lookup is open.
TEST_F(ItensCompraTest, TheProductLookupsColumnSearchStaysInTheEntrysStore)
{
    naGrade([&](TFrm_DetalhesCabCompras&, TFrm_ConsultaMercadoriasCabCompras& g) {
        script.onForm<TFrm_DetalhesMercCompras>([&](TFrm_DetalhesMercCompras& d) {
            script.onForm<TFrm_TelaCampo>([&](TFrm_TelaCampo& t) {
                EXPECT_EQ(t.windowTitle(), "Produtos");
                // The store is limited by a named parameter in the condition, with its value kept
                // apart, so both halves are checked: a condition without the value would not tell
                // which store is searched.
                EXPECT_TRUE(principal->CondicaoPesquisa.contains(":LOJA")) << principal->CondicaoPesquisa.toStdString();
                EXPECT_EQ(principal->ParametrosPesquisa.value(QStringLiteral("LOJA")).toString(), "001");
                t.reject();
            });
            QTest::mouseClick(d.BtnProduto, Qt::LeftButton);
            EXPECT_EQ(script.pendingForms(), 0);
            d.reject();
        });
        g.TFrameBase1->TbIncluir->click();
        EXPECT_EQ(script.pendingForms(), 0);
    });
}

// One table drives three lookups of the same dialog: colour, size and product. Each must offer the
// expected codes, open its include form, and bring back the chosen code with its description.
TEST_F(ItensCompraTest, TheVariantDialogsLookupsOfferTheirRegistersAndTheirIncludeForms)
{
    tdb.exec("insert into COR (CDCOR, DESCRCOR) values ('01', 'PRETO');"
             "insert into COR (CDCOR, DESCRCOR) values ('02', 'BRANCO');"
             "insert into TAMANHO (CDTAM, DESCRTAM) values ('M', 'MEDIO');"
             "insert into TAMANHO (CDTAM, DESCRTAM) values ('G', 'GRANDE');"
             // Active without a row in the store, and an inactive one.
             "insert into MERCAD (CDMRC, DESCRMERC, STATUS, CDFRN, CDMRCFRN) values ('V1M', 'CAMISA M', 'A', 11, 'REF7');"
             "insert into MERCAD (CDMRC, DESCRMERC, STATUS) values ('V9', 'CAMISA VELHA', 'I')");
    // Pointers to members name the button, field and label of a dialog that does not exist yet;
    // they are applied to `d` once it is open. The product case comes last because the focus it
    // leaves is checked after the loop.
    const struct {
        QPushButton* TFrm_DetalhesMercCompras1::*botao;
        QLineEdit* TFrm_DetalhesMercCompras1::*edit;
        QLabel* TFrm_DetalhesMercCompras1::*rotulo;
        const char* titulo;
        const char* inclusao;
        const char* chave;
        const char* descricao;
        QStringList oferecidos;
    } casos[] = {
        {&TFrm_DetalhesMercCompras1::BitBtn4, &TFrm_DetalhesMercCompras1::Edt_CorVariante, &TFrm_DetalhesMercCompras1::LblCor,
         "Cores", "Inclusão de cores", "02", "BRANCO", {"01", "02"}},
        {&TFrm_DetalhesMercCompras1::BitBtn3, &TFrm_DetalhesMercCompras1::Edt_Tamanho,
         &TFrm_DetalhesMercCompras1::LblTamanho, "Tamanho", "Inclusão de tamanhos", "M", "MEDIO", {"G", "M"}},
        {&TFrm_DetalhesMercCompras1::BtnProduto, &TFrm_DetalhesMercCompras1::Edt_Mercadoria,
         &TFrm_DetalhesMercCompras1::LblMercadoria, "Produtos", "Inclusão de matéria prima", "V1M", "CAMISA M",
         {"P1", "P2", "V1M"}},
    };
    naGrade([&](TFrm_DetalhesCabCompras&, TFrm_ConsultaMercadoriasCabCompras& g) {
        script.onForm<TFrm_DetalhesMercCompras1>([&](TFrm_DetalhesMercCompras1& d) {
            for (const auto& c : casos) {
                SCOPED_TRACE(c.titulo);
                // First the include form is opened and left; then a row is chosen.
                script.onForm<TFrm_TelaCampo>([&](TFrm_TelaCampo& t) {
                    EXPECT_EQ(t.windowTitle(), QString::fromUtf8(c.titulo));
                    QStringList oferecidos;
                    // The lookup's own query is walked, so the list holds what is really offered,
                    // in its order. V1M is there without a store row, and the inactive V9 is not.
                    Query& q = *t.IBQuery1;
                    for (q.first(); !q.eof(); q.next())
                        oferecidos << q.fieldByName(t.CampoChave).asString().trimmed();
                    EXPECT_EQ(oferecidos, c.oferecidos);
                    // No form type is given, since each register has its own include form; the
                    // title tells whether the right one came.
                    script.onForm([&](QDialog& inclusao) {
                        EXPECT_EQ(inclusao.windowTitle(), QString::fromUtf8(c.inclusao));
                        inclusao.reject();
                    });
                    t.spdIncluir->click();
                    // The row is sought only after the include form has closed. `recNo` then
                    // serves as the row in the grid's model, so that Return chooses that very
                    // record.
                    ASSERT_TRUE(q.locate(t.CampoChave, QString::fromLatin1(c.chave)));
                    t.DBGrid->setCurrentIndex(t.DBGrid->model()->index(q.recNo(), 0));
                    QTest::keyClick(t.DBGrid, Qt::Key_Return);
                });
                // The lookup opens, is used and closes within this click; the field and the label
                // can be compared straight afterwards.
                QTest::mouseClick(d.*c.botao, Qt::LeftButton);
                EXPECT_EQ(script.pendingForms(), 0);
                EXPECT_EQ((d.*c.edit)->text(), QString::fromLatin1(c.chave));
                EXPECT_EQ((d.*c.rotulo)->text(), QString::fromUtf8(c.descricao));
            }
            EXPECT_EQ(d.focusWidget(), d.Edt_QtdeFat) << "after the product lookup";
            d.reject();
        });
        g.TbIncluirClick();
        EXPECT_EQ(script.pendingForms(), 0);
    });
}

} // namespace

// A typed purchase whose header total was left empty: the items typed in the products window make
// the products total, the window shows the note's total as the header makes it (with the freight
// in the note), and "Vencimentos" makes the instalments of it without asking for a figure. A figure
// the clerk types afterwards is the paper's and stays when the items change.
TEST_F(ItensCompraTest, TheTypedPurchasesTotalIsProposedFromItsItems)
{
    abreCompra([&](TFrm_DetalhesCabCompras& f) {
        digitaESai(f.Edt_nota, QStringLiteral("77"));
        digitaESai(f.Edt_Fornec, QStringLiteral("10"));
        digitaESai(f.Edt_Frete, QStringLiteral("12,5"));
        // The freight alone does not make a products total: that stays empty while the note's
        // total already shows 0 + 12,50.
        EXPECT_EQ(f.Edt_Valor->text(), "0,00");
        EXPECT_EQ(f.LblTotalNota->text(), "12,50");
        // Types one item and saves it with Page Down from the price field, so the whole inclusion
        // goes by keyboard.
        const auto inclui = [&](TFrm_DetalhesMercCompras& d, const char* produto, const char* cor, const char* quantidade,
                                const char* preco) {
            digitaESai(d.Edt_Mercadoria, QString::fromLatin1(produto));
            if (*cor)
                digitaESai(d.Edt_Cor, QString::fromLatin1(cor));
            digitaESai(d.Edt_Descricao, QStringLiteral("ITEM DA NOTA"));
            digitaESai(d.Edt_QtdeFat, QString::fromLatin1(quantidade));
            digitaESai(d.Edt_PrUnit, QString::fromLatin1(preco));
            QTest::keyClick(d.Edt_PrUnit, Qt::Key_PageDown);
        };
        // The window's labels are copied out while it is open and compared after it has closed.
        QString produtos, nota;
        script.onForm<TFrm_ConsultaMercadoriasCabCompras>([&](TFrm_ConsultaMercadoriasCabCompras& g) {
            script.onForm<TFrm_DetalhesMercCompras>([&](TFrm_DetalhesMercCompras& d) {
                inclui(d, "P1", "AZUL", "3", "100");
                inclui(d, "P2", "", "2", "37,5");
                QTest::keyClick(d.Edt_Mercadoria, Qt::Key_Escape);
            });
            QTest::keyClick(g.Dbg_Grid, Qt::Key_Insert);
            produtos = g.LblTotProdutos->text();
            nota = g.LblTotNota->text();
            QTest::keyClick(g.Dbg_Grid, Qt::Key_Escape);
        });
        f.Mercadorias->click();
        EXPECT_EQ(script.pendingForms(), 0);
        // 3 x 100 + 2 x 37,5 = 375.
        EXPECT_EQ(produtos, "375,00");
        // P1's IPI at its 5 % (15,00) follows the items into the header, as the products total does.
        EXPECT_EQ(f.edt_ValIpi->text(), "15,00");
        EXPECT_EQ(nota, "402,50") << "the note's total, freight in the note and the IPI included";
        // The header field takes the products alone, while the note's total is 375 + 12,50 of
        // freight + 15 of IPI = 402,50.
        EXPECT_EQ(f.Edt_Valor->text(), "375,00");
        EXPECT_EQ(f.LblTotalNota->text(), "402,50");

        // The instalments come without a figure asked: the supplier's 390,00 and the carrier's freight.
        script.clearMessages();
        // Replaced by a function that does nothing, so that the click makes the instalments
        // without showing their list.
        f.ListaParcelas = [](TFrm_DetalhesCabCompras&, const QString&) {};
        f.Parcelas->click();
        EXPECT_EQ(script.texts(), QStringList());
        QStringList valores;
        for (f.ClientDataSetParcelas->first(); !f.ClientDataSetParcelas->eof(); f.ClientDataSetParcelas->next())
            valores << f.ClientDataSetParcelas->fieldByName("VALOR").asString();
        // The supplier's part is 375 + 15 of IPI = 390; the freight is an instalment of its own.
        // `asString` writes the decimal point, not the comma of the screen.
        EXPECT_EQ(valores, QStringList({"390", "12.5"}));

        // The paper's figure typed over the proposal stays when an item goes (the last one, the
        // grid's current row).
        f.activateWindow();
        QApplication::setActiveWindow(&f);
        // The total is on the data tab, which has to be showing for the typing to reach the field.
        f.PageControl1->setCurrentWidget(f.TabDados);
        digitaESai(f.Edt_Valor, QStringLiteral("380"));
        // The typed figure takes the place of the items' total only: 380 + 12,50 + 15 = 407,50.
        EXPECT_EQ(f.LblTotalNota->text(), "407,50");
        script.onForm<TFrm_ConsultaMercadoriasCabCompras>([&](TFrm_ConsultaMercadoriasCabCompras& g) {
            script.answer(ui::Button::Yes);
            QTest::keyClick(g.Dbg_Grid, Qt::Key_Delete);
            produtos = g.LblTotProdutos->text();
            nota = g.LblTotNota->text();
            QTest::keyClick(g.Dbg_Grid, Qt::Key_Escape);
        });
        f.Mercadorias->click();
        // The window's products total still follows the items, 375 - 75 = 300, while the header's
        // 380 and the note's total made from it stay.
        EXPECT_EQ(produtos, "300,00");
        EXPECT_EQ(nota, "407,50");
        EXPECT_EQ(f.Edt_Valor->text(), "380,00");
        sai(f);
    });
}

// A products total proposed from the items follows them while the clerk types none: an item more
// raises it, every item gone leaves it empty again ("0,00"), and "Vencimentos" asks for it again.
TEST_F(ItensCompraTest, AProposedTotalFollowsTheItemsUntilTheClerkTypesOne)
{
    abreCompra([&](TFrm_DetalhesCabCompras& f) {
        digitaESai(f.Edt_nota, QStringLiteral("31"));
        digitaESai(f.Edt_Fornec, QStringLiteral("10"));
        script.onForm<TFrm_ConsultaMercadoriasCabCompras>([&](TFrm_ConsultaMercadoriasCabCompras& g) {
            incluiItem(f, "P1", "AZUL", 2, 10.125);
            g.TotalizaProdutos();
            // 2 x 10.125 = 20.25. This figure is a proposal, not typed, which lets the next item
            // replace it.
            EXPECT_EQ(f.Edt_Valor->text(), "20,25");
            incluiItem(f, "P2", "", 1, 0.005);
            g.TotalizaProdutos();
            // 20.25 + 0.005 = 20.255, a half cent that goes up to 20,26.
            EXPECT_EQ(g.LblTotProdutos->text(), "20,26") << "the exact sum rounded once";
            EXPECT_EQ(f.Edt_Valor->text(), "20,26");
            for (int i = 0; i < 2; ++i) {
                // One answer is queued for each deletion, as each asks for its own confirmation.
                script.answer(ui::Button::Yes);
                QTest::keyClick(g.Dbg_Grid, Qt::Key_Delete);
            }
            EXPECT_EQ(f.Edt_Valor->text(), "0,00");
            // No freight was typed in this note, so nothing is left in its total once the items
            // are gone.
            EXPECT_EQ(g.LblTotNota->text(), "0,00");
            QTest::keyClick(g.Dbg_Grid, Qt::Key_Escape);
        });
        f.Mercadorias->click();
        EXPECT_EQ(script.pendingForms(), 0);
        script.clearMessages();
        f.ListaParcelas = [](TFrm_DetalhesCabCompras&, const QString&) {};
        f.Parcelas->click();
        // The proposal withdrawn with the last item counts as no total at all, so the instalments
        // are not made from zero and the figure is asked for.
        EXPECT_EQ(script.lastText(), "Informe o valor do total dos produtos.");
        sai(f);
    });
}
