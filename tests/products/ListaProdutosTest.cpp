// The item list: its five kinds with their texts and filters, the quick filters, the deletion
// with its checks, audit row and the compositions it clears, the export marks, the printed list,
// and the product editor reached only through its opener.
#include "tests/registers/AmbienteCadastros.h"

#include "core/PesqGeral.h"
#include "products/AberturaProduto.h"
#include "products/ConsultaCotacao.h"
#include "products/FICHAMRC.h"
#include "products/Produtos.h"
#include "products/TabelasProdutos.h"
#include "registers/FuncBase.h"

#include <QPlainTextEdit>
#include <QRadioButton>

namespace {

QString textoListaProdutos(const char* texto)
{
    return QString::fromUtf8(texto);
}

// Fixture with six items over the five kinds P, M, O, S and B. Kind P has an active and an
// inactive item, which lets the status filter be seen at work, and only item 10 has a tax row,
// supplier reference and price, so item 11 serves as the case with gaps.
class ListaProdutosTest : public AmbienteCadastros {
protected:
    ListaProdutosTest()
    {
        RegistraJanelasTabelasProdutos();
        tdb.exec("insert into MERCAD (CDMRC, DESCRMERC, TIPOPRODUTO, STATUS, CDMRCFRN, CUSTO, PRVENDA1, CDUND) "
                 "values ('10', 'PARAFUSO', 'P', 'A', 'F-10', 2.5, 10, 'UN');"
                 "insert into MERCAD (CDMRC, DESCRMERC, TIPOPRODUTO, STATUS, CUSTO) values ('11', 'PREGO', 'P', 'I', 3);"
                 "insert into MERCAD (CDMRC, DESCRMERC, TIPOPRODUTO, STATUS) values ('20', 'ACO', 'M', 'A');"
                 "insert into MERCAD (CDMRC, DESCRMERC, TIPOPRODUTO, STATUS) values ('30', 'SABAO', 'O', 'A');"
                 "insert into MERCAD (CDMRC, DESCRMERC, TIPOPRODUTO, STATUS) values ('40', 'MONTAGEM', 'S', 'A');"
                 "insert into MERCAD (CDMRC, DESCRMERC, TIPOPRODUTO, STATUS) values ('50', 'BALCAO', 'B', 'I');"
                 "insert into IMPOSTOMERC (CDMRC, NCM, TIPOPIS, ESPECIECOFINS) values ('10', '73181500', '01', '02')");
    }
    // The opener is shared between tests, and the one set below refers to locals of its test.
    // Emptying it here keeps it from being called after they are gone, and gives the next test a
    // list without an editor.
    ~ListaProdutosTest() override { EditorDeProduto() = nullptr; }

    void naListaDe(const char* entrada, std::function<void(TFrm_Produtos&)> drive)
    {
        naLista<TFrm_Produtos>(QString::fromUtf8(entrada), std::move(drive));
    }
    // Reads the first column from the model in the order shown, so comparing the result checks the
    // order of the items as well as the filter.
    static QStringList codigos(TFrm_Produtos& l)
    {
        QStringList r;
        for (int i = 0; i < l.Modelo->rowCount(); ++i)
            r << l.Modelo->data(l.Modelo->index(i, 0)).toString();
        return r;
    }
    // Clicks the radio button as a user would, so the list's own reaction runs. The positions are
    // 0 for active, 1 for inactive and 2 for all.
    static void situacao(TFrm_Produtos& l, int item)
    {
        l.RgSituacao->findChildren<QRadioButton*>().at(item)->click();
    }
};

// Opens the same window class through five menu entries and checks that texts, colours and items
// follow the entry. The list must start on the active items, which is why the first check comes
// before any status is chosen; AtivoFixo therefore starts empty, its one item being inactive.
TEST_F(ListaProdutosTest, EachKindShowsItsItemsWithItsTextsAndFilter)
{
    const struct {
        const char* entrada;
        const char* caption;
        const char* rotulo;
        bool coresEdicao;
        QStringList ativos, inativos, todos;
    } casos[] = {
        {"Produtos", "Cadastro de produtos para venda", "Produtos para venda ", true, {"10"}, {"11"}, {"10", "11"}},
        {"MateriaPrima", "Cadastro de Matéria prima", "Materia prima ", false, {"20"}, {}, {"20"}},
        {"MateriaisConsumo", "Cadastro de Materiais de uso e consumo", "Uso e consumo ", false, {"30"}, {}, {"30"}},
        {"Servicos", "Cadastro de serviços", "Serviços ", true, {"40"}, {}, {"40"}},
        {"AtivoFixo", "Cadastro de Ativo Fixo", "Ativo Fixo ", true, {}, {"50"}, {"50"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.entrada);
        naListaDe(c.entrada, [&](TFrm_Produtos& l) {
            EXPECT_EQ(principal->ContextoMenu, "Tabelas");
            EXPECT_EQ(principal->TipoFornecedor, "Fornecedores");
            EXPECT_EQ(l.windowTitle(), textoListaProdutos(c.caption));
            EXPECT_EQ(l.TFrameBase1->Label1->text(), textoListaProdutos(c.rotulo));
            // Compares two truth values, so a kind marked false fails if the brand's name does
            // appear on the panel.
            EXPECT_EQ(l.TFrameBase1->PnlCor->text() == NomeMarca, c.coresEdicao);
            EXPECT_EQ(codigos(l), c.ativos);
            situacao(l, 1);
            EXPECT_EQ(codigos(l), c.inativos);
            situacao(l, 2);
            EXPECT_EQ(codigos(l), c.todos);
            l.close();
        });
    }
}

TEST_F(ListaProdutosTest, TheQuickFiltersFindAnyKindByTheExactCode)
{
    naListaDe("Produtos", [&](TFrm_Produtos& l) {
        EXPECT_EQ(l.TFrameBase1->Label1->text(), "Produtos para venda ");
        digita(l.Edt_codigo, QStringLiteral("2"));
        EXPECT_TRUE(codigos(l).isEmpty()) << "no prefix search";
        // The key is added to the "2" already in the box, so the code searched is now "20". It
        // belongs to raw material, which shows that the code filter leaves out the kind.
        digita(l.Edt_codigo, QStringLiteral("0"));
        EXPECT_EQ(codigos(l), QStringList{"20"}) << "raw material found from the product list";
        l.Edt_codigo->clear();
        // An emptied code finds nothing; it does not bring the whole list back.
        EXPECT_TRUE(codigos(l).isEmpty());
        // The supplier's reference is stored as F-10 and is found although typed in lower case.
        digita(l.Edt_Ref, QStringLiteral("f-10"));
        EXPECT_EQ(codigos(l), QStringList{"10"});
        // The status filter holds: an inactive item is not found among the active ones.
        l.Edt_Ref->clear();
        digita(l.Edt_codigo, QStringLiteral("11"));
        EXPECT_TRUE(codigos(l).isEmpty());
        situacao(l, 2);
        // Choosing a status lists the kind again without the code just typed: both items come
        // back, not only 11.
        EXPECT_EQ(codigos(l), (QStringList{"10", "11"}));
        l.close();
    });
}

TEST_F(ListaProdutosTest, AColumnSearchKeepsTheKindAndTheStatus)
{
    naListaDe("Produtos", [&](TFrm_Produtos& l) {
        situacao(l, 2);
        // The checks inside run while the search window is open. The list behind it still has both
        // items at that point; it is narrowed only by the search button.
        script.onForm<TFrm_PesqGeral>([&](TFrm_PesqGeral& p) {
            EXPECT_EQ(principal->CondicaoPesquisa, "Where TIPOPRODUTO = :TIPOPRODUTO ");   // the kind is bound
            EXPECT_EQ(principal->CamposPesquisa,
                      "MERCAD.*,FORNEC.FANTASIAFORNEC,FORNEC.RAZAO,IMPOSTOLISTA.ICMSVENDA,IMPOSTOLISTA.IPI");
            // The column is qualified with its table: STATUS also exists in the supplier's table
            // joined to this query, and the bare name would be ambiguous.
            EXPECT_EQ(principal->OrdemPesquisa, " Order by Mercad.STATUS");
            EXPECT_EQ(codigos(l), (QStringList{"10", "11"}));
            digita(p.Ed_pesquisa, QStringLiteral("I"));
            p.BtnProcura->click();
            // Closing the search window by rejecting it does not undo the search, as the check
            // after the title click shows.
            p.reject();
        });
        l.Dbg_GridTitleClick(28);   // "Status": a column the supplier's table has too
        EXPECT_EQ(codigos(l), QStringList{"11"});
        l.close();
    });
}

TEST_F(ListaProdutosTest, TheIcmsAndIpiColumnsShowTheRatesTheSaleUsesAndAreSearched)
{
    // Only item 10 has a tax row to update, so item 11 stays without rates.
    tdb.exec("update IMPOSTOMERC set ICMSVENDA = 17.5, IPI = 10 where CDMRC = '10'");
    naListaDe("Produtos", [&](TFrm_Produtos& l) {
        situacao(l, 2);
        ASSERT_EQ(l.Modelo->headerData(5, Qt::Horizontal).toString(), "ICMS");
        ASSERT_EQ(l.Modelo->headerData(6, Qt::Horizontal).toString(), "IPI");
        const auto celula = [&](int linha, int coluna) {
            return l.Modelo->data(l.Modelo->index(linha, coluna)).toString();
        };
        ASSERT_EQ(codigos(l), (QStringList{"10", "11"}));
        EXPECT_EQ(celula(0, 5), "17,50");
        EXPECT_EQ(celula(0, 6), "10,00");
        // The item is still listed, with blank cells: lacking a tax row must not remove it from
        // the list or show it as taxed at zero.
        EXPECT_TRUE(celula(1, 5).isEmpty()) << "an item without its tax row";
        script.onForm<TFrm_PesqGeral>([&](TFrm_PesqGeral& p) {
            EXPECT_EQ(principal->OrdemPesquisa, " Order by IMPOSTOLISTA.ICMSVENDA");
            // "17" finds the rate 17.5, so the search in this column is not for the exact value.
            digita(p.Ed_pesquisa, QStringLiteral("17"));
            p.BtnProcura->click();
            p.reject();
        });
        l.Dbg_GridTitleClick(5);
        EXPECT_EQ(codigos(l), QStringList{"10"});
        l.close();
    });
}

TEST_F(ListaProdutosTest, AnItemInUseIsKeptAndTheFirstCheckDecides)
{
    // The cases build on each other's data and must run in this order. First a store row and a
    // sales order exist, and the store decides; then the store row is replaced by a purchase
    // order, which wins over the sales order still there; at last only the sales order is left.
    const struct {
        const char* dados;
        const char* mensagem;
    } casos[] = {
        {"insert into MERLOJ (CDMRC, COR, LOJA, STATUS) values ('10', '', '001', 'I');"
         "insert into MERCPEDVENDAS (CDMRC, COR, QTPEDIDA) values ('10', '', 1)",
         "Existem empresas com este produto. A exclusão não será realizada."},
        {"delete from MERLOJ;"
         "insert into MERCPEDFORNEC (SEQUENCIA, CDFRN, CDLOJA, CDMRC, NPEDIDO) values (1, 1, '001', '10', 1)",
         "Existem pedidos de compra com este produto. A exclusão não será realizada."},
        {"delete from MERCPEDFORNEC", "Existem pedidos de venda com este produto. A exclusão não será realizada."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensagem);
        tdb.exec(QString::fromUtf8(c.dados));
        script.clearMessages();
        naListaDe("Produtos", [&](TFrm_Produtos& l) {
            QTest::keyClick(l.Dbg_Grid, Qt::Key_Delete);
            // One message and nothing else: the item is refused before the deletion is put to the
            // user, so no answer is queued.
            EXPECT_EQ(script.texts(), QStringList{textoListaProdutos(c.mensagem)});
            l.close();
        });
    }
    EXPECT_EQ(gravado("select count(*) from MERCAD where CDMRC = '10'"), QStringList{"1"});
    // A refused deletion must not leave an audit row either.
    EXPECT_TRUE(gravado("select OBS from USUARIOFEZ").isEmpty());
}

// Item 20 is on both sides of the compositions: as the product in 20>30 and as the component in
// 10>20. Both rows must go with it, while 11>30, which does not name it, stays.
TEST_F(ListaProdutosTest, DeletingAnItemAuditsItAndClearsEveryCompositionOfIt)
{
    tdb.exec("insert into COMPOSICAOMRC (CDMRC, CDMRC1, QTDE) values ('10', '20', 1);"
             "insert into COMPOSICAOMRC (CDMRC, CDMRC1, QTDE) values ('20', '30', 1);"
             "insert into COMPOSICAOMRC (CDMRC, CDMRC1, QTDE) values ('11', '30', 1);"
             "insert into FOTOSPRODUTOS (CDMRC, CAMINHOFOTO) values ('20', 'f.jpg')");
    naListaDe("MateriaPrima", [&](TFrm_Produtos& l) {
        // One answer is queued for each question. The first click is declined, and the three
        // compositions are counted to show that nothing was cleared before the user agreed.
        script.answer(ui::Button::No);
        l.TFrameBase1->TbExcluir->click();
        EXPECT_EQ(script.lastText(), "Deseja Excluir ACO ?");
        EXPECT_EQ(gravado("select count(*) from COMPOSICAOMRC"), QStringList{"3"});
        script.answer(ui::Button::Yes);
        l.TFrameBase1->TbExcluir->click();
        EXPECT_TRUE(codigos(l).isEmpty());
        // With the only raw material gone, a further click gives a message and asks nothing, so it
        // needs no answer.
        l.TFrameBase1->TbExcluir->click();
        EXPECT_EQ(script.lastText(), "Arquivo vazio.");
        l.close();
    });
    EXPECT_EQ(gravado("select CDMRC || '>' || CDMRC1 from COMPOSICAOMRC"), QStringList{"11>30"});
    EXPECT_TRUE(gravado("select CDMRC from FOTOSPRODUTOS").isEmpty());
    // The tax row of item 10 is still there, so the clearing is limited to the deleted item.
    EXPECT_EQ(gravado("select CDMRC from IMPOSTOMERC"), QStringList{"10"});
    EXPECT_EQ(gravado("select USUARIO, TELA, OBS from USUARIOFEZ"),
              QStringList{textoListaProdutos("ANA|Tela Cadastro de produtos|Excluiu o produto nº 20 ACO")});
}

TEST_F(ListaProdutosTest, TheExportMarksOfOneItemAndOfAll)
{
    // Marks an item of another kind, which the list opened below does not show. It tells the two
    // buttons apart: marking touches only the current item, while unmarking reaches this one too.
    tdb.exec("update MERCAD set PRCD = 'X' where CDMRC = '20'");
    naListaDe("Produtos", [&](TFrm_Produtos& l) {
        script.answer(ui::Button::Yes);
        l.BitBtn6->click();
        EXPECT_EQ(script.lastText(), "Deseja exportar este produto ?");
        EXPECT_EQ(gravado("select CDMRC from MERCAD where PRCD = 'X' order by 1"), (QStringList{"10", "20"}));
        script.answer(ui::Button::Yes);
        l.BitBtn5->click();
        EXPECT_EQ(script.lastText(), "Deseja desmarcar todos os produtos ?");
        l.close();
    });
    EXPECT_TRUE(gravado("select CDMRC from MERCAD where PRCD = 'X'").isEmpty()) << "every kind";
}

// Checks both states of the shared opener. While it is empty, the buttons are disabled and the
// keys do nothing, without a message; once it is set, the same window offers the editor.
TEST_F(ListaProdutosTest, TheEditorIsReachedOnlyThroughItsOpener)
{
    naListaDe("Produtos", [&](TFrm_Produtos& l) {
        EXPECT_FALSE(l.TFrameBase1->TbIncluir->isEnabled());
        EXPECT_FALSE(l.TFrameBase1->TbAlterar->isEnabled());
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Insert);
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Return);
        EXPECT_TRUE(script.texts().isEmpty());
        l.close();
    });
    QStringList chamadas;
    // Notes the mode at the moment of the call, since the list has to set it before the editor
    // opens. Insertion passes "I" and no code, alteration "A" and the current item's code.
    EditorDeProduto() = [&](QWidget* pai, const QString& codigo) {
        EXPECT_NE(qobject_cast<TFrm_Produtos*>(pai), nullptr);
        chamadas << principal->ModoEdicao + QLatin1Char(':') + codigo;
        return false;
    };
    naListaDe("Produtos", [&](TFrm_Produtos& l) {
        EXPECT_TRUE(l.TFrameBase1->TbIncluir->isEnabled());
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Insert);
        // The grid's signal is raised directly, without mouse events, on the first row, which is
        // item 10 among the active ones.
        l.Dbg_Grid->doubleClicked(l.Modelo->index(0, 0));
        l.close();
    });
    EXPECT_EQ(chamadas, (QStringList{"I:", "A:10"}));
}

TEST_F(ListaProdutosTest, ThePrintedListAndTheStoreRowsOfTheItem)
{
    tdb.exec("insert into LOJA (CDLOJA, FANTASIA) values ('001', 'CENTRO');"
             "insert into MERLOJ (CDMRC, COR, LOJA, SDATEST, PEDCLIE) values ('10', '', '001', 5, 2)");
    naListaDe("Produtos", [&](TFrm_Produtos& l) {
        situacao(l, 2);
        Query& merloj = *dm->Qr_Merloj;
        ASSERT_TRUE(merloj.active());
        EXPECT_EQ(merloj.recordCount(), 1);
        // The available quantity is the balance less what clients have ordered: 5 - 2 = 3.
        EXPECT_EQ(merloj.fieldByName("Disp1").asFloat(), 3.0);
        EXPECT_EQ(merloj.fieldByName("FANTASIA").asString(), "CENTRO");
        // Item 11 is current from here on, and the windows opened further down depend on it: their
        // captions name PREGO and the quotations are those of 11.
        l.Dbg_Grid->setCurrentIndex(l.Modelo->index(1, 0));
        EXPECT_EQ(merloj.recordCount(), 0) << "the lower grid follows the current item";

        const report::Document& doc = imprime(l);
        const QStringList linhas = faixas(doc, "Detalhe");
        ASSERT_EQ(linhas.size(), 2);
        EXPECT_TRUE(linhas[0].contains("2,5000")) << linhas[0].toStdString();
        // Cost 2.5 over price 10 gives 25 percent.
        EXPECT_TRUE(linhas[0].contains("25,00")) << "cost over price, in percent";
        EXPECT_TRUE(linhas[0].contains("73181500|Pis :|01|Cofins :|02")) << linhas[0].toStdString();
        // Item 11 has neither price nor unit, and its line is still printed, with the unit blank
        // and 0,00 at the end.
        EXPECT_TRUE(linhas[1].contains("3,0000|R$||%|0,00")) << linhas[1].toStdString();
        EXPECT_TRUE(faixas(doc, "QRBand1").value(0).contains(textoListaProdutos("Relatório de produtos")));

        // The sheet is queued before the button that opens it. It comes up with the consulting
        // caption, built from the current item's description.
        script.onForm<TFrm_fichaMrc>([&](TFrm_fichaMrc& f) {
            EXPECT_EQ(f.windowTitle(), "Consulta Produto: PREGO");
            f.reject();
        });
        l.BitBtn1->click();

        // The hidden "Cotação" opens the packagings of the current item, with its quotations.
        tdb.exec("insert into COTACAOMRC (CDMRC, SEQUENCIA, FORNEC, VALOR) values ('11', 1, 'METAL', 3.1)");
        script.onForm<TFrm_ConsultaCotacao>([&](TFrm_ConsultaCotacao& c) {
            EXPECT_EQ(c.windowTitle(), "PRODUTO: PREGO");
            EXPECT_EQ(c.Produto(), "11");
            EXPECT_EQ(dm->Qr_CotacaoMrc->recordCount(), 1);
            c.close();
        });
        l.BitBtn4->click();
        l.close();
    });
    // The query of the store rows belongs to the shared data module and outlives the window, so
    // closing the list has to close it.
    EXPECT_FALSE(dm->Qr_Merloj->active());
}

} // namespace
