// The product list with photo on a real database, opened from the desktop's pop-up menu and driven
// as a clerk does: the products for sale with their panel, the editor reached for include and
// alter, the deletion with its checks, audit row and the compositions it clears, the printed list
// with its margin, and the scale files written as the product list writes them.
#include "tests/registers/AmbienteCadastros.h"
#include "tests/products/EstiloColunasLista.h"

#include "core/MenuPrincipal.h"
#include "core/Unt_FrameBase.h"
#include "products/AberturaProduto.h"
#include "products/ArquivosBalanca.h"
#include "products/FICHAMRC.h"
#include "products/Produtos.h"
#include "products/Produtos3.h"
#include "products/TabelasProdutos.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace {

// Opens the photo list from the desktop menu over a seeded product table and checks what it shows,
// prints, deletes and exports. The tests work through naListaComFoto, which runs the given steps
// while the list is open and cleans up after it, so one test can open the list several times and
// change the data in between. Product 10 sorts first and is the current row on opening, which is
// why many steps act on it without selecting it. The product editor is replaced by a lambda held
// in EditorDeProduto, shared beyond a single test and reset by the destructor. The export test
// takes the output of the plain product list as its reference.
class Produtos3Test : public AmbienteCadastros {
protected:
    Produtos3Test()
    {
        // Product 10 carries the full set of data: cost 8, price 10, unit, note and tax codes.
        // Product 20 has price 0, for the margin without a divisor; 30 is inactive, and 40 and 50
        // are of types S and M, which the list leaves out.
        RegistraListaProdutosComFoto();
        principal->ComboEmpresa->clear();
        principal->ComboEmpresa->addItem(QStringLiteral("001   -  LOJA UM"));
        tdb.exec("insert into UNIDADE (CDUND, DESCRUND) values ('UN', 'UNIDADE');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, TIPOPRODUTO, CUSTO, PRVENDA1, CDUND, DESCONTO, OBS)"
                 " values ('10', 'PARAFUSO SEXTAVADO ZINCADO', 'A', 'P', 8, 10, 'UN', 9.5, 'rosca inteira');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, TIPOPRODUTO, CUSTO, PRVENDA1) values ('20', 'PORCA', 'A', 'P', 3, 0);"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, TIPOPRODUTO) values ('30', 'ARRUELA', 'I', 'P');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, TIPOPRODUTO) values ('40', 'MONTAGEM', 'A', 'S');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, TIPOPRODUTO) values ('50', 'ACO', 'A', 'M');"
                 "insert into IMPOSTOMERC (CDMRC, NCM, TIPOPIS, ESPECIECOFINS) values ('10', '73181500', '01', '02')");
        script.clearMessages();
    }
    // The editor lambdas capture local variables of a test by reference; left in place, the next
    // call would use variables that no longer exist.
    ~Produtos3Test() override { EditorDeProduto() = nullptr; }

    // "Produtos com foto" from the desktop's pop-up menu; `drive` works on the list, closed after.
    void naListaComFoto(std::function<void(TFrm_Produtos3&)> drive)
    {
        // The handler must be registered before the action is triggered, since the list is driven
        // while that call runs. It closes the list if drive left it open, so tests need not do so.
        script.onForm<TFrm_Produtos3>([&](TFrm_Produtos3& l) {
            drive(l);
            if (l.isVisible())
                l.close();
        });
        // The caller owns the menu, and the actions belong to it, so it has to outlive the trigger
        // call.
        std::unique_ptr<QMenu> menu(principal->MontaMenuDesktop());
        QAction* acao = nullptr;
        for (QAction* a : menu->actions())
            if (a->text() == QStringLiteral("Produtos com foto"))
                acao = a;
        // Stops before a null action is used; the assertion returns from this helper alone, and
        // the calling test goes on.
        ASSERT_NE(acao, nullptr);
        acao->trigger();
        // Zero pending forms proves that the list really opened and drive ran; without this, a
        // list that never appeared would skip all the checks inside drive unnoticed.
        EXPECT_EQ(script.pendingForms(), 0);
        // Objects released with deleteLater normally wait for an event loop. Delivering those
        // events here destroys them before the list is opened again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static QStringList codigos(TFrm_Produtos3& l)
    {
        // Keeps the row order, so the comparisons cover sorting as well as filtering.
        QStringList c;
        for (int i = 0; i < l.Modelo->rowCount(); ++i)
            c << l.TextoCelula(i, 0);
        return c;
    }
};

TEST_F(Produtos3Test, TheDesktopEntryOpensTheProductsForSaleWithTheirPanel)
{
    // Starts from another context, so the value Tabelas found later must have been set by opening
    // the list.
    principal->ContextoMenu = "Vendas";
    naListaComFoto([&](TFrm_Produtos3& l) {
        EXPECT_EQ(principal->ContextoMenu, "Tabelas");
        EXPECT_EQ(principal->TipoProduto, "Produto");
        EXPECT_EQ(principal->TipoFornecedor, "Fornecedores");
        EXPECT_EQ(l.windowTitle(), "Cadastro de produtos para venda");
        EXPECT_EQ(codigos(l), (QStringList{"10", "20"}));
        // Columns 4 and 23 are checked by position, so adding or moving a column before them
        // breaks these two lines.
        EXPECT_EQ(l.Modelo->headerData(4, Qt::Horizontal).toString(), "Pr. venda 1");
        EXPECT_EQ(l.Modelo->headerData(23, Qt::Horizontal).toString(), QString::fromUtf8("Preço promocional"));
        EXPECT_FALSE(l.Painel->LblNaoTem->isHidden()) << "no photo";
        EXPECT_EQ(l.Painel->edt_QtdAtual->text(), "0,00");
        l.RgSituacao->findChildren<QRadioButton*>()[1]->click();
        EXPECT_EQ(codigos(l), QStringList{"30"});
        EXPECT_EQ(l.CorTextoLinha(0), QColor(Qt::red));
        // Goes back to the active products, which makes 10 current again; the form opened next is
        // expected to show its name and note.
        l.RgSituacao->findChildren<QRadioButton*>()[0]->click();

        script.onForm<TFrm_fichaMrc>([&](TFrm_fichaMrc& f) {
            EXPECT_EQ(f.windowTitle(), "PRODUTO: PARAFUSO SEXTAVADO ZINCADO");
            EXPECT_EQ(f.MemObs->toPlainText(), "rosca inteira");
            f.reject();
        });
        QTest::mouseClick(l.BtnFicha, Qt::LeftButton);
        EXPECT_EQ(script.pendingForms(), 0);
        EXPECT_TRUE(script.messages().empty()) << script.texts().join("; ").toStdString();
    });
}

TEST_F(Produtos3Test, IncludeAndAlterGoThroughTheProductEditor)
{
    QStringList chamadas;
    // Stands in for the real editor: it records how it was called, returns false and changes no
    // data.
    EditorDeProduto() = [&](QWidget* pai, const QString& codigo) {
        EXPECT_NE(qobject_cast<TFrm_Produtos3*>(pai), nullptr);
        // Joins mode, code and button flag into one text. An inclusion gives I::sem, with an empty
        // code and the property set on the list; altering product 20 gives A:20:com.
        chamadas << principal->ModoEdicao + ':' + codigo + ':' + (pai->property("inclusaoSemBotoesProduto").toBool() ? "sem" : "com");
        return false;
    };
    naListaComFoto([&](TFrm_Produtos3& l) {
        QTest::mouseClick(l.TFrameBase1->TbIncluir, Qt::LeftButton);
        // The inclusion that returned false leaves the first row current, so a single Down reaches
        // 20 before Return asks to alter it.
        l.Dbg_Grid->setFocus();
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Down);
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Return);
    });
    EXPECT_EQ(chamadas, (QStringList{"I::sem", "A:20:com"}));
}

TEST_F(Produtos3Test, IncludeAlterAndDeleteHoldTheProductsRight)
{
    QStringList chamadas;
    EditorDeProduto() = [&](QWidget*, const QString& codigo) {
        chamadas << codigo;
        return false;
    };
    // The right is looked up under the Produtos entry, not under the photo list's own one. A row
    // in ACESSO for that position denies the user: the list still opens, but its three buttons are
    // refused.
    const auto posicao = PosicaoEntradaMenu(QStringLiteral("Produtos"));
    // Guards the dereferences in the insert that follows.
    ASSERT_TRUE(posicao);
    tdb.exec(QStringLiteral("insert into ACESSO (USUARIO, MENU_PRINCIPAL, MENU, SUBMENU) values ('ANA', %1, %2, %3)")
                 .arg(posicao->principal).arg(posicao->menu).arg(posicao->submenu));
    const QString negado = QStringLiteral("Acesso negado: o usuário não tem permissão para usar esta opção do menu.");
    naListaComFoto([&](TFrm_Produtos3& l) {
        for (QWidget* botao : std::initializer_list<QWidget*>{l.TFrameBase1->TbIncluir, l.TFrameBase1->TbAlterar,
                                                             l.TFrameBase1->TbExcluir}) {
            // Clearing inside the loop ties the single expected message to one button. For the
            // deletion it also shows that the refusal comes without the confirmation question.
            script.clearMessages();
            QTest::mouseClick(botao, Qt::LeftButton);
            EXPECT_EQ(script.texts(), QStringList{negado}) << botao->objectName().toStdString();
        }
        EXPECT_EQ(codigos(l), (QStringList{"10", "20"}));
    });
    EXPECT_TRUE(chamadas.isEmpty()) << chamadas.join(", ").toStdString();
    // All five seeded products remain, including those the list does not show.
    EXPECT_EQ(gravado("select count(*) from MERCAD"), QStringList{"5"});
}

TEST_F(Produtos3Test, TheDeletionIsRefusedByItsChecksAndOtherwiseAuditedAndWhole)
{
    // The cases run in order and depend on it: each statement first deletes the obstacle of the
    // case before, so one reason at a time blocks the deletion of product 10. The store row has no
    // stock, is inactive and belongs to store 009, and its existence alone is enough to refuse.
    const struct {
        const char* dados;
        const char* mensagem;
    } recusas[] = {
        {"insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST) values ('10', '', '009', 'I', 0)",
         "Existem empresas com este produto. A exclusão não será realizada."},
        {"delete from MERLOJ; insert into MERCPEDFORNEC (SEQUENCIA, CDFRN, CDLOJA, CDMRC, NPEDIDO) values (1, 1, '001', '10', 1)",
         "Existem pedidos de compra com este produto. A exclusão não será realizada."},
        {"delete from MERCPEDFORNEC; insert into MERCPEDVENDAS (CDMRC, COR, QTPEDIDA) values ('10', '', 1)",
         "Existem pedidos de venda com este produto. A exclusão não será realizada."},
    };
    for (const auto& c : recusas) {
        SCOPED_TRACE(c.mensagem);
        tdb.exec(QString::fromUtf8(c.dados));
        script.clearMessages();
        naListaComFoto([&](TFrm_Produtos3& l) {
            QTest::mouseClick(l.TFrameBase1->TbExcluir, Qt::LeftButton);
            // The refusal is the sole message, so the checks run before the user is asked to
            // confirm.
            EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(c.mensagem)});
        });
    }
    // Removes the last obstacle and adds three compositions: 10 made from 50, 20 made from 10, and
    // 20 made from 50. The first two involve the product to be deleted, one on each side; the
    // third does not.
    tdb.exec("delete from MERCPEDVENDAS;"
             "insert into COMPOSICAOMRC (CDMRC, CDMRC1, QTDE) values ('10', '50', 1);"
             "insert into COMPOSICAOMRC (CDMRC, CDMRC1, QTDE) values ('20', '10', 2);"
             "insert into COMPOSICAOMRC (CDMRC, CDMRC1, QTDE) values ('20', '50', 3);"
             "insert into FOTOSPRODUTOS (CDMRC, CAMINHOFOTO) values ('10', 'c:\\fotos\\parafuso.jpg')");
    script.clearMessages();
    naListaComFoto([&](TFrm_Produtos3& l) {
        EXPECT_FALSE(l.Painel->LblNaoTem->isHidden()) << "an unreadable photo, without a message";
        EXPECT_TRUE(script.messages().empty());
        // The answer is queued before the key press, because the question is raised and answered
        // while the key is being handled.
        script.answer(ui::Button::Yes);
        l.Dbg_Grid->setFocus();
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Delete);
        EXPECT_EQ(script.lastText(), "Deseja Excluir PARAFUSO SEXTAVADO ZINCADO ?");
        EXPECT_EQ(codigos(l), QStringList{"20"});
    });
    // Compositions go whether product 10 was the whole or the part, leaving just 20>50.
    EXPECT_EQ(gravado("select CDMRC || '>' || CDMRC1 from COMPOSICAOMRC"), QStringList{"20>50"});
    EXPECT_TRUE(gravado("select CDMRC from FOTOSPRODUTOS").isEmpty());
    // The deletion takes the photo row but is expected to leave the tax row of product 10 in
    // place.
    EXPECT_EQ(gravado("select CDMRC from IMPOSTOMERC"), QStringList{"10"});
    // The audit text carries the first 20 characters of the 26 in the product name, which is why
    // it ends at the Z of ZINCADO.
    EXPECT_EQ(gravado("select USUARIO, TELA, OBS from USUARIOFEZ"),
              QStringList{QString::fromUtf8("ANA|Tela Cadastro de produtos|Excluiu o produto nº 10 PARAFUSO SEXTAVADO Z")});
}

TEST_F(Produtos3Test, ThePrintedListCarriesCostPriceMarginAndTaxCodes)
{
    naListaComFoto([&](TFrm_Produtos3& l) {
        const report::Document& doc = imprime(l);
        const QStringList linhas = faixas(doc, "Detalhe");
        // Both active products must be printed before the two lines are indexed.
        ASSERT_EQ(linhas.size(), 2);
        EXPECT_TRUE(linhas[0].contains("8,0000")) << linhas[0].toStdString();
        // Cost 8 divided by price 10 gives 80,00. Product 20 has cost 3 and price 0, so its
        // percentage is printed as 0,00 and no division by zero takes place.
        EXPECT_TRUE(linhas[0].contains("|80,00")) << "cost over price, in percent: " << linhas[0].toStdString();
        // The three codes come from the IMPOSTOMERC row of product 10; the fields are joined with
        // a bar in the text compared.
        EXPECT_TRUE(linhas[0].contains("73181500|Pis :|01|Cofins :|02")) << linhas[0].toStdString();
        EXPECT_TRUE(linhas[1].contains("|%|0,00")) << "no price, no margin: " << linhas[1].toStdString();
        EXPECT_TRUE(faixas(doc, "QRBand1").value(0).contains(QString::fromUtf8("Relatório de produtos")));
    });
    // With no active product the list opens empty, and printing, altering and deleting must each
    // answer with one message, the deletion without a question.
    tdb.exec("update MERCAD set STATUS = 'I'");
    naListaComFoto([&](TFrm_Produtos3& l) {
        for (QWidget* b : std::initializer_list<QWidget*>{l.TFrameBase1->Tblistar, l.TFrameBase1->TbAlterar,
                                                          l.TFrameBase1->TbExcluir})
            QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_EQ(script.texts(), (QStringList{"Arquivo vazio.", "Arquivo vazio.", "Arquivo vazio."}));
    });
}

TEST_F(Produtos3Test, TheScaleFilesAreTheProductListsOwn)
{
    // The reference run opens the plain product list, which the constructor of this fixture does
    // not register.
    RegistraJanelasTabelasProdutos();
    const QString pasta = caminhos::local(QString::fromLatin1(kPastaBalancaProdutos));
    QDir().mkpath(pasta);
    // The data varies what the export has to deal with: codes of 13, 5 and 3 digits, a long name,
    // and a product in group G2, whose export flag is N. The expected files are not spelled out;
    // the two lists just have to agree on them.
    tdb.exec("insert into GRUPO (CDGRUPO, DESCRGRUPO, EXPORTABALANCA) values ('G1', 'FRIOS', 'S');"
             "insert into GRUPO (CDGRUPO, DESCRGRUPO, EXPORTABALANCA) values ('G2', 'BAZAR', 'N');"
             "insert into UNIDADE (CDUND, DESCRUND) values ('KG', 'KG');"
             "insert into MERCAD (CDMRC, DESCRMERC, CDGRUPO, CDUND, PRVENDA1, STATUS, TIPOPRODUTO) values"
             " ('7891234567895', 'QUEIJO PRATO', 'G1', 'KG', 42.5, 'A', 'P');"
             "insert into MERCAD (CDMRC, DESCRMERC, CDGRUPO, CDUND, PRVENDA1, STATUS, TIPOPRODUTO) values"
             " ('21234', 'MORTADELA', 'G1', 'KG', 19.9, 'A', 'P');"
             "insert into MERCAD (CDMRC, DESCRMERC, CDGRUPO, CDUND, PRVENDA1, STATUS, TIPOPRODUTO) values"
             " ('123', 'PRESUNTO COZIDO SEM CAPA DE GORDURA', 'G1', 'KG', 30, 'A', 'P');"
             "insert into MERCAD (CDMRC, DESCRMERC, CDGRUPO, CDUND, PRVENDA1, STATUS, TIPOPRODUTO) values"
             " ('124', 'PREGO', 'G2', 'KG', 3, 'A', 'P')");
    // Reads the three files as hexadecimal, so the comparison is byte for byte, and deletes each
    // one after reading. The deletion matters: files left from the first list would make the
    // second look right even if it wrote nothing. A file that cannot be opened yields a marker in
    // place of its contents.
    const auto arquivos = [&] {
        QStringList r;
        for (const char* nome : {kArquivoItensBalanca, kArquivoSetoresBalanca, kArquivoReceitasBalanca}) {
            QFile f(QDir(pasta).filePath(QString::fromLatin1(nome)));
            r << (f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll().toHex()) : QStringLiteral("<ausente>"));
            f.remove();
        }
        return r;
    };
    naLista<TFrm_Produtos>(QStringLiteral("Produtos"), [&](TFrm_Produtos& l) {
        script.answer(ui::Button::Yes);
        l.btnExportar->click();
        l.close();
    });
    const QStringList daLista = arquivos();
    // Without this check, two exports that both failed to write would compare as equal.
    ASSERT_FALSE(daLista.contains(QStringLiteral("<ausente>")));
    // Kept before clearing, so that the messages of both lists can be compared as well as their
    // files.
    const QStringList mensagensDaLista = script.texts();
    script.clearMessages();
    naListaComFoto([&](TFrm_Produtos3& l) {
        script.answer(ui::Button::No);
        QTest::mouseClick(l.btnExportar, Qt::LeftButton);
        EXPECT_EQ(script.messages().at(0).message.title, QString::fromUtf8("Exporta para Balança"));
        // The folder was emptied by the reading above, so any file here would come from the
        // refused export.
        EXPECT_EQ(QDir(pasta).entryList(QDir::Files).size(), 0) << "No writes nothing";
        // Drops the question answered with No; the messages compared at the end then belong to the
        // confirmed export alone.
        script.clearMessages();
        script.answer(ui::Button::Yes);
        QTest::mouseClick(l.btnExportar, Qt::LeftButton);
    });
    EXPECT_EQ(script.texts(), mensagensDaLista);
    EXPECT_EQ(arquivos(), daLista);
}

TEST_F(Produtos3Test, OnlyTheNameIsBold)
{
    naListaComFoto([&](TFrm_Produtos3& l) {
        const QStringList titulos = titulosGrade(l);
        const QList<EstiloCelulaLista> celulas = EstiloDaLinha(l, 0);
        // Cells and titles are paired by index below, so their counts must match first.
        ASSERT_EQ(celulas.size(), titulos.size());
        for (int c = 0; c < titulos.size(); ++c)
            EXPECT_EQ(celulas[c].negrito, titulos[c] == QString::fromUtf8("Descrição")) << titulos[c].toStdString();
    });
}

} // namespace
