// The stock browsers, the per-store rows of a product and the batch list, with real widgets on a
// database holding products in two stores and several variants: the lists by product type, the
// balances and available quantities, the row colours, the movement grid, the photo, the keys each
// context allows and the guarded deletion of a stock row.
#include "core/Fotos.h"
#include "tests/registers/AmbienteCadastros.h"

#include "core/Cores.h"
#include "core/PesqGeral.h"
#include "core/TelaPar.h"
#include "products/AberturaProduto.h"
#include "products/Produtos.h"
#include "products/TabelasProdutos.h"
#include "products/TelaMrc.h"
#include "products/CotacaoMRC.h"
#include "stock/CONSULTAMOVIMENTACAO.h"
#include "stock/JanelasEstoque.h"
#include "stock/LancamentoEstoque.h"
#include "stock/TelaEsto.h"
#include "stock/TelaMov1.h"
#include "stock/TelaMovProd.h"
#include "stock/TelaMovi.h"
#include "stock/TelaMovi9.h"
#include "stock/Validade.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>

#include <algorithm>

namespace {

class NavegadoresEstoqueTest : public AmbienteCadastros {
protected:
    NavegadoresEstoqueTest()
    {
        RegistraJanelasEstoque();
        SemeiaTiposDeMovimentacao(dm->IBTransactionQuiroval);
        // commitRetaining stores the movement types but keeps the transaction open, so dm can go
        // on using it for the queries that the tests make.
        dm->IBTransactionQuiroval.commitRetaining();
        // The whole text, spacing included, reappears in the window titles that the tests compare,
        // and its first three characters are the code of the current store. Changing it here means
        // changing those expected titles.
        principal->ComboEmpresa->addItem(QStringLiteral("001   -  CENTRO"));
        principal->ComboEmpresa->setCurrentIndex(0);
        // The expected values below are derived from these rows. MERLOJ gets ten of them: seven in
        // store 001, of which B2/PC is inactive and M1 and X1 are not type P, and three in store
        // 002. That leaves A1/CX, A1/UN, B2/CX and B2/UN as the default list. Only A1 has a
        // supplier and only B2 has an IPI rate. A row added here changes the counts asserted
        // further down.
        tdb.exec(
            "insert into LOJA (CDLOJA, FANTASIA) values ('001', 'CENTRO');"
            "insert into LOJA (CDLOJA, FANTASIA) values ('002', 'BAIRRO');"
            "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC) values (1, 'FORJA LTDA', 'FORJA');"
            "insert into MERCAD (CDMRC, DESCRMERC, TIPOPRODUTO, CDSGRUP, CDMRCFRN, CDFRN, MARCA)"
            " values ('A1', 'ARRUELA', 'P', '07', 'FAB-A1', 1, 'ACME');"
            "insert into MERCAD (CDMRC, DESCRMERC, TIPOPRODUTO, CDSGRUP, CDMRCFRN, MARCA)"
            " values ('B2', 'BROCA', 'P', '01', 'FAB-B2', 'TRIX');"
            "insert into MERCAD (CDMRC, DESCRMERC, TIPOPRODUTO) values ('M1', 'MASSA', 'M');"
            "insert into MERCAD (CDMRC, DESCRMERC, TIPOPRODUTO) values ('X1', 'XAROPE', 'Z');"
            "insert into IMPOSTOMERC (CDMRC, IPI) values ('B2', 5);"
            "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, DESCRICAO, SDATEST, PEDCLIE, PRBASE)"
            " values ('A1', 'CX', '001', 'A', 'ARRUELA CX', 0, 0, 2.5);"
            "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, DESCRICAO, SDATEST, PEDCLIE)"
            " values ('A1', 'UN', '001', 'A', 'ARRUELA UN', 3, 1);"
            "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, DESCRICAO, SDATEST, PEDCLIE, PEDFORN)"
            " values ('B2', 'CX', '001', 'A', 'BROCA CX', 3, 2, 4);"
            "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, DESCRICAO, SDATEST, PEDCLIE)"
            " values ('B2', 'UN', '001', 'A', 'BROCA UN', -1, 0);"
            "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, DESCRICAO, SDATEST, PEDCLIE)"
            " values ('B2', 'PC', '001', 'I', 'BROCA PC', 0, 0);"
            "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, DESCRICAO, SDATEST, PEDCLIE)"
            " values ('M1', 'KG', '001', 'A', 'MASSA KG', 5, 0);"
            "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, DESCRICAO, SDATEST, PEDCLIE)"
            " values ('X1', 'UN', '001', 'A', 'XAROPE UN', 2, 0);"
            "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, DESCRICAO, SDATEST, PEDCLIE)"
            " values ('A1', 'CX', '002', 'A', 'ARRUELA CX', 7, 0);"
            "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, DESCRICAO, SDATEST, PEDCLIE)"
            " values ('B2', 'CX', '002', 'A', 'BROCA CX', 9, 0);"
            "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, DESCRICAO, SDATEST, PEDCLIE)"
            " values ('B2', 'UN', '002', 'A', 'BROCA UN', 0, 0);"
            // Movements: batches with their expiry, one exit without a batch but with a date.
            "insert into LANCAMOVIM (CDMRC, COR, LOJAORG, CDMOVIM, QUANTIDADE, DTMVMRC, NDCASS, LOTE, VALIDADE, PALET, PRAT)"
            " values ('B2', 'CX', '001', '01', 5, '2026-12-01', 'C1', 'L1', '2027-03-01', 'P1', 'R1');"
            "insert into LANCAMOVIM (CDMRC, COR, LOJAORG, CDMOVIM, QUANTIDADE, DTMVMRC, NDCASS, LOTE, VALIDADE)"
            " values ('B2', 'CX', '001', '51', 2, '2026-12-03', 'V1', 'L1', '2027-03-01');"
            "insert into LANCAMOVIM (CDMRC, COR, LOJAORG, CDMOVIM, QUANTIDADE, DTMVMRC, NDCASS, VALIDADE)"
            " values ('B2', 'CX', '001', '51', 1, '2026-12-03', 'V2', '2027-01-01');"
            "insert into LANCAMOVIM (CDMRC, COR, LOJAORG, CDMOVIM, QUANTIDADE, DTMVMRC, NDCASS, LOTE, VALIDADE)"
            " values ('A1', 'UN', '001', '01', 3, '2026-12-02', 'C2', 'L9', '2027-01-15');"
            "insert into LANCAMOVIM (CDMRC, COR, LOJAORG, CDMOVIM, QUANTIDADE, DTMVMRC, NDCASS, LOTE, VALIDADE)"
            " values ('A1', 'CX', '001', '01', 4, '2026-12-02', 'C3', 'L0', '2026-12-31');"
            "insert into LANCAMOVIM (CDMRC, COR, LOJAORG, LOJADES, CDMOVIM, QUANTIDADE, DTMVMRC, NDCASS, LOTE, VALIDADE)"
            " values ('B2', 'CX', '002', '001', '04', 9, '2026-12-04', 'T1', 'L5', '2027-02-01');"
            "insert into LANCAMOVIM (CDMRC, COR, LOJAORG, CDMOVIM, QUANTIDADE, DTMVMRC, NDCASS, LOTE, VALIDADE)"
            " values ('B2', 'UN', '001', '01', 1, '2026-12-02', 'C4', 'LX', '2027-01-10')");
        // Several tests compare script.texts() with an exact list, so whatever the setup produced
        // is dropped first.
        script.clearMessages();
    }
    ~NavegadoresEstoqueTest() override
    {
        // Both functions hand out a reference to a pointer that outlives the fixture. Clearing
        // them keeps what one test registered from reaching the next.
        EmpresasDoProduto() = nullptr;
        EditorDeProduto() = nullptr;
    }

    // The list's rows as "CDMRC/COR", in the grid's order.
    static QStringList linhas(TListaCadastro& l, const char* campo2 = "COR")
    {
        // Walks the rows by position and ends on the first one, so the caller loses its current
        // row and must locate again before acting on one. With "LOJA" as campo2 the same helper
        // yields pairs such as "B2/002".
        QStringList r;
        Query& q = *l.Qr_Lista;
        for (int i = 0; i < q.recordCount(); ++i) {
            q.moveTo(i);
            r << q.fieldByName("CDMRC").asString() + "/" + q.fieldByName(campo2).asString();
        }
        q.first();
        return r;
    }
    // Takes its own copy and sorts it, for checks that care which rows are present and not in what
    // order the grid shows them.
    static QStringList ordenadas(QStringList l)
    {
        l.sort();
        return l;
    }
    // Moves the list's cursor to the row, which also makes it the target of the next key press,
    // and returns the number that CorTextoLinha takes. A row that isn't found is recorded as a
    // failure, yet the function still returns the number of whatever row is current. EXPECT is
    // used because ASSERT can't stand in a function that returns a value.
    static int linhaDe(TListaCadastro& l, const QString& produto, const QString& cor)
    {
        EXPECT_TRUE(l.Qr_Lista->locate("CDMRC;COR", {produto, cor})) << produto.toStdString() << "/" << cor.toStdString();
        return l.Qr_Lista->recNo();
    }
    // Qr_MovimLoja's documents, in order.
    QStringList documentosMovimento()
    {
        // A query that isn't open yields an empty list, the same result as a row without
        // movements. Otherwise the loop leaves the query at its end, not on the row where it
        // stood.
        QStringList r;
        Query& q = *dm->Qr_MovimLoja;
        if (!q.active())
            return r;
        for (q.first(); !q.eof(); q.next())
            r << q.fieldByName("NDCASS").asString();
        return r;
    }
};

TEST_F(NavegadoresEstoqueTest, TheStockBrowserListsTheStoresActiveVariantsByTypeWithColoursAndMovements)
{
    // The lambda runs while the browser is open, and its final close() ends the window.
    naLista<TFrm_DetalhesMovimento>("MovimentacaoEstoque", [&](TFrm_DetalhesMovimento& l) {
        EXPECT_EQ(l.windowTitle(), "Movimento de estoque da empresa 001   -  CENTRO");
        EXPECT_EQ(l.TFrameBase1->Label1->text(), QString("Movimentação de estoque "));
        EXPECT_EQ(l.TFrameBase1->cor(), CorMarca);
        EXPECT_EQ(l.RgSituacao->ItemIndex(), 0);
        EXPECT_EQ(titulosGrade(l), (QStringList{"Status", "Referência", "Embalagem", "Descrição", "Código fabricante",
                                                "Estoque", "Disponível", "Pedido de venda", "Pedido de compra", "Fornecedor"}));
        // The store's active sale products only: no other store, no inactive variant.
        EXPECT_EQ(ordenadas(linhas(l)), (QStringList{"A1/CX", "A1/UN", "B2/CX", "B2/UN"}));

        // Balances, the available stock and the promotion colours.
        const struct {
            // The available quantity is SDATEST less PEDCLIE: A1/UN has 3 - 1 = 2, B2/CX has 3 - 2
            // = 1 and B2/UN has -1 - 0 = -1. The 4 in B2/CX's PEDFORN, goods still on order,
            // doesn't raise the figure. The four rows cover both colours of a product on promotion
            // and both of one that isn't.
            const char* produto;
            const char* cor;
            const char* disponivel;
            const char* fornecedor;
            TCor texto;
        } casos[] = {
            {"A1", "CX", "0", "FORJA", cores::clGreen},   // promotion without stock
            {"A1", "UN", "2", "FORJA", cores::clRed},     // promotion with stock
            {"B2", "CX", "1", "", cores::clBlue},         // stock
            {"B2", "UN", "-1", "", cores::clBlack},       // none
        };
        for (const auto& c : casos) {
            SCOPED_TRACE(c.cor);
            const int linha = linhaDe(l, c.produto, c.cor);
            EXPECT_EQ(l.Qr_Lista->fieldByName("DISPONIVEL").asString(), c.disponivel);
            EXPECT_EQ(l.Qr_Lista->fieldByName("FANTASIAFORNEC").asString(), c.fornecedor);
            EXPECT_EQ(l.CorTextoLinha(linha), CorQt(c.texto));
        }

        // The movement grid follows the current row: newest first, the latest posted first within a day.
        linhaDe(l, "B2", "CX");
        // V1 and V2 share the date 2026-12-03 and V2 was inserted later, so it leads; C1, from
        // 2026-12-01, comes last. T1 is missing although its LOJADES is 001, because its LOJAORG
        // is 002.
        EXPECT_EQ(documentosMovimento(), (QStringList{"V2", "V1", "C1"}));
        EXPECT_EQ(l.ModeloMov->headerData(l.ModeloMov->columnCount() - 1, Qt::Horizontal).toString(), "Valor total R$");
        linhaDe(l, "A1", "CX");
        EXPECT_EQ(documentosMovimento(), QStringList{"C3"});
        // Moving with the arrow keys refreshes the grid at every row.
        const QMap<QString, QStringList> movimentos{
            {"A1/CX", {"C3"}}, {"A1/UN", {"C2"}}, {"B2/CX", {"V2", "V1", "C1"}}, {"B2/UN", {"C4"}}};
        // The expected documents are looked up by the row's own key, so the check holds in
        // whatever order the grid lists the four rows. A row outside the map would be compared
        // with an empty list. The key press comes after the check, so the first row is covered too
        // and the last press has nowhere to go.
        l.Qr_Lista->first();
        for (int i = 0; i < 4; ++i) {
            const QString atual = l.Qr_Lista->fieldByName("CDMRC").asString() + "/" + l.Qr_Lista->fieldByName("COR").asString();
            EXPECT_EQ(documentosMovimento(), movimentos.value(atual)) << atual.toStdString();
            QTest::keyClick(l.Dbg_Grid, Qt::Key_Down);
        }

        // The type filter: raw material, and every type including one outside the options.
        const struct { int opcao; QStringList linhas; } filtros[] = {
            {3, {"M1/KG"}},
            {1, {}},
            {5, {"A1/CX", "A1/UN", "B2/CX", "B2/UN", "M1/KG", "X1/UN"}},
        };
        // Setting the index is enough to reload the list. Option 3 leaves the one type M row,
        // option 1 matches nothing and must give an empty list, and option 5 adds M1 and also X1,
        // whose type is Z. B2/PC stays out even then, since it is inactive.
        for (const auto& f : filtros) {
            SCOPED_TRACE(f.opcao);
            l.RgSituacao->setItemIndex(f.opcao);
            EXPECT_EQ(ordenadas(linhas(l)), f.linhas);
        }
        // The steps below need the sale products back, B2/CX among them.
        l.RgSituacao->setItemIndex(0);

        // Keys: Delete, Insert and Shift do nothing; Enter opens the row's movement list.
        script.clearMessages();
        linhaDe(l, "B2", "CX");
        for (int tecla : {Qt::Key_Delete, Qt::Key_Insert, Qt::Key_Shift})
            QTest::keyClick(l.Dbg_Grid, Qt::Key(tecla));
        EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join("; ").toStdString();
        // Ten is the full seed over both stores, so this also shows that no row of another store
        // was touched.
        EXPECT_EQ(gravado("select count(*) from MERLOJ"), QStringList{"10"});
        // This handler runs only when Enter is pressed further down. Inside it the browser is
        // still waiting, which is why its status label can be read with the wait message on it.
        script.onForm<TFrm_DetalhesMovimento1>([&](TFrm_DetalhesMovimento1& m) {
            EXPECT_EQ(m.windowTitle(), l.windowTitle());
            EXPECT_EQ(m.lblMercadoria->text() + "/" + m.lblcor->text(), "B2/CX");
            EXPECT_EQ(l.LblStatus->text(),
                      QString("ATENÇÃO:  Aguarde o final da seleção dos movimentos deste produto .............."));
            // The movement list's column search keeps to the row's variant and store.
            script.onForm<TFrm_PesqGeral>([&](TFrm_PesqGeral& p) {
                EXPECT_EQ(p.Lbl1_Pesquisa->text(), "LANCAMOVIM.NDCASS");
                p.Ed_pesquisa->setText("V");
                QTest::keyClick(p.Ed_pesquisa, Qt::Key_Return);
            });
            // Column 7 opens the search that was queued just above. Typing "V" keeps V1 and V2 and
            // drops C1, and the result is now ordered by document, V1 before V2, the reverse of
            // the grid's usual order.
            m.Dbg_GridTitleClick(7);
            EXPECT_EQ(script.pendingForms(), 0);
            EXPECT_EQ(documentosMovimento(), (QStringList{"V1", "V2"}));
            m.close();
        });
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Return);
        EXPECT_EQ(script.pendingForms(), 0);
        // Once the movement list is closed the wait message must be gone, and the browser's own
        // grid must again show all three movements, newest first, without the search and order
        // that the other window applied to the same query.
        EXPECT_TRUE(l.LblStatus->text().isEmpty());
        EXPECT_EQ(documentosMovimento(), (QStringList{"V2", "V1", "C1"}));

        // A title click orders all rows by its column and searches within the store's sale products.
        script.onForm<TFrm_PesqGeral>([&](TFrm_PesqGeral& p) {
            EXPECT_EQ(p.Lbl_Pesquisa->text(), "Estoque");
            EXPECT_EQ(p.Lbl1_Pesquisa->text(), "MERLOJ.SDATEST");
            // The rows are read while the search window is still open, which proves that the sort
            // comes before the search. By SDATEST they run B2/UN with -1, A1/CX with 0, then A1/UN
            // and B2/CX with 3 each. The last position is asserted as B2/CX, so the tie must put
            // A1 first.
            const QStringList ordem = linhas(l);
            EXPECT_EQ(ordem.size(), 4);
            EXPECT_EQ(ordem.value(0), "B2/UN");
            EXPECT_EQ(ordem.value(3), "B2/CX");
            p.BtnSair->click();
        });
        l.Dbg_GridTitleClick(5);
        script.onForm<TFrm_PesqGeral>([&](TFrm_PesqGeral& p) {
            EXPECT_EQ(p.Lbl1_Pesquisa->text(), "MERLOJ.DESCRICAO");
            p.Ed_pesquisa->setText("ARR");
            QTest::keyClick(p.Ed_pesquisa, Qt::Key_Return);
        });
        // "ARR" also fits the description of A1/CX in store 002. Only two rows come back, so the
        // search keeps the store condition of the list.
        l.Dbg_GridTitleClick(3);
        EXPECT_EQ(script.pendingForms(), 0);
        EXPECT_EQ(ordenadas(linhas(l)), (QStringList{"A1/CX", "A1/UN"}));
        l.close();
    });
}

TEST_F(NavegadoresEstoqueTest, TheTypeFilterLoadsTheFirst500RowsUntilATitleIsClicked)
{
    // The query shares dm's connection and transaction, the ones the browsers work with.
    Query q(dm->DbQuiroval, dm->IBTransactionQuiroval);
    for (const char* sql : {"insert into MERCAD (CDMRC, DESCRMERC, TIPOPRODUTO) values (:CDMRC, 'ITEM', 'P')",
                            "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST) values (:CDMRC, 'UN', '001', 'A', 1)"}) {
        q.setSql(sql);
        for (int i = 0; i < 501; ++i) {
            // Padding to four digits gives Z0000 to Z0500, so the new codes sort after the seeded
            // ones and A1 stays the first row of the limited list.
            q.setParam("CDMRC", QString("Z%1").arg(i, 4, 10, QChar('0')));
            q.execSql();
        }
    }
    dm->IBTransactionQuiroval.commitRetaining();
    for (const char* entrada : {"MovimentacaoEstoque", "PosicaoEstoque"}) {
        SCOPED_TRACE(entrada);
        // The handler names the base class, so one body serves both browsers.
        script.onForm<TNavegadorEstoque>([&](TNavegadorEstoque& l) {
            EXPECT_EQ(l.Qr_Lista->recordCount(), 500);
            EXPECT_EQ(l.Qr_Lista->fieldByName("CDMRC").asString(), "A1");
            // The search window is left without a search, so the growth from 500 rows to 505 comes
            // from the title click alone. The total is the 501 new products plus the four sale
            // rows of the seed.
            script.onForm<TFrm_PesqGeral>([](TFrm_PesqGeral& p) { p.BtnSair->click(); });
            l.Dbg_GridTitleClick(0);
            EXPECT_EQ(l.Qr_Lista->recordCount(), 505);
            l.close();
        });
        EXPECT_TRUE(ExecutaEntradaMenu(*principal, entrada));
        EXPECT_EQ(script.pendingForms(), 0);
        // Qt frees an object marked with deleteLater only when its deferred delete event is
        // handled. Sending those events here keeps the first browser from lingering into the
        // second pass.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(NavegadoresEstoqueTest, TheStockPositionIsTheListAloneAndOpensNothing)
{
    naLista<TFrm_DetalhesEstoque>("PosicaoEstoque", [&](TFrm_DetalhesEstoque& l) {
        EXPECT_EQ(l.windowTitle(), QString("Posição de estoque da empresa : 001   -  CENTRO"));
        EXPECT_EQ(l.TFrameBase1->Label1->text(), QString("Posição de estoque "));
        EXPECT_EQ(l.TFrameBase1->cor(), CorMarca);
        EXPECT_EQ(titulosGrade(l),
                  (QStringList{"Ref.", "Embalagem", "Descrição", "Pr. Venda", "Marca", "Cód.Fab", "Est.", "Disp.", "Fornecedor",
                               "Ipi", "Validade", "Pedido de compra", "Pedido de venda", "Estoque mínimo", "Estoque máximo",
                               "Dt.Custo"}));
        EXPECT_EQ(ordenadas(linhas(l)), (QStringList{"A1/CX", "A1/UN", "B2/CX", "B2/UN"}));
        linhaDe(l, "B2", "CX");
        // IPI is read as "5.00" from a seeded 5, so the text follows the column's scale. The 4 on
        // order with the supplier has its own column and leaves the available stock at 1.
        EXPECT_EQ(QStringList({l.Qr_Lista->fieldByName("MARCAMERCAD").asString(), l.Qr_Lista->fieldByName("IPI").asString(),
                               l.Qr_Lista->fieldByName("DISPONIVEL").asString(), l.Qr_Lista->fieldByName("PEDFORN").asString()}),
                  (QStringList{"TRIX", "5.00", "1", "4"}));
        // Nothing opens: a form opened here would find no script and fail the test.
        for (int tecla : {Qt::Key_Return, Qt::Key_Delete, Qt::Key_Insert})
            QTest::keyClick(l.Dbg_Grid, Qt::Key(tecla));
        // The toolbar's alter action is called directly, to show that it does as little as the
        // keys do.
        l.TFrameBase1TbAlterarClick();
        EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join("; ").toStdString();
        l.close();
    });
}

TEST_F(NavegadoresEstoqueTest, TheBrowserWithPhotoShowsCountersAndThePhotoOrTheNoPhotoState)
{
    // A real picture, a picture too large, bytes that are no picture, a folder, a missing file.
    QDir().mkpath(raiz.path() + "/C/fotos/pasta.png");
    QImage(40, 30, QImage::Format_RGB32).save(raiz.path() + "/C/fotos/b2.png");
    // One pixel wider than the limit is the smallest picture that must be refused. A height of 1
    // and one bit per pixel keep the file tiny.
    QImage(kMaxLadoFoto + 1, 1, QImage::Format_Mono).save(raiz.path() + "/C/fotos/grande.png");
    QFile lixo(raiz.path() + "/C/fotos/lixo.jpg");
    ASSERT_TRUE(lixo.open(QIODevice::WriteOnly));
    lixo.write("isto nao e uma imagem");
    lixo.close();
    // The stored paths are in Windows form, while the files lie under the folder C of the test
    // root, so each path has to be translated. The second entry differs from the first only in its
    // letter case and must find the same file.
    const struct { const char* caminho; bool foto; } fotos[] = {
        {"C:\\fotos\\b2.png", true},       {"c:\\FOTOS\\B2.PNG", true},    {"", false},
        {"C:\\fotos\\nada.png", false},    {"C:\\fotos\\lixo.jpg", false}, {"C:\\fotos\\grande.png", false},
        {"C:\\fotos\\pasta.png", false},
    };
    for (const auto& f : fotos) {
        SCOPED_TRACE(f.caminho);
        // An empty path, a missing file, unreadable bytes, an oversized picture and a folder all
        // end the same way, in a null image, so callers need only that one test.
        EXPECT_EQ(!LeFoto(QString::fromLatin1(f.caminho)).isNull(), f.foto);
    }

    // B2 gets the real picture and A1 the file that can't be decoded. Both rows are keyed by
    // product alone, so all variants of a product share one photo.
    tdb.exec("insert into FOTOSPRODUTOS (CDMRC, CAMINHOFOTO) values ('B2', 'C:\\fotos\\b2.png');"
             "insert into FOTOSPRODUTOS (CDMRC, CAMINHOFOTO) values ('A1', 'C:\\fotos\\lixo.jpg')");
    script.onForm<TFrm_DetalhesMovimento9>([&](TFrm_DetalhesMovimento9& l) {
        EXPECT_EQ(l.windowTitle(), "Movimento de estoque da empresa 001   -  CENTRO");
        EXPECT_EQ(l.TFrameBase1->Label1->text(), QString("Movimentação de estoque "));
        EXPECT_EQ(l.Dbg_Grid->geometry().top(), 124);   // below the type group, which starts at the bar's bottom
        EXPECT_EQ(titulosGrade(l).mid(0, 5), (QStringList{"Código", "Descrição", "Estoque", "Disponível", "Ped.cliente "}));
        EXPECT_EQ(titulosGrade(l).last(), "Setor");
        // The order A1, B2, B2, A1 makes the window go from no photo to a photo and back, which
        // would show a picture left over from the row before. Here the colour follows the
        // available quantity: -1 is red, while 0 is navy like the positive ones.
        const struct { const char* produto; const char* cor; const char* disp1; TCor texto; bool foto; } casos[] = {
            {"A1", "UN", "2", cores::clNavy, false},   // a file that is no picture: the "no photo" state
            {"B2", "CX", "1", cores::clNavy, true},
            {"B2", "UN", "-1", cores::clRed, true},
            {"A1", "CX", "0", cores::clNavy, false},
        };
        for (const auto& c : casos) {
            SCOPED_TRACE(c.cor);
            const int linha = linhaDe(l, c.produto, c.cor);
            EXPECT_EQ(l.Qr_Lista->fieldByName("disp1").asString(), c.disp1);
            EXPECT_EQ(l.CorTextoLinha(linha), CorQt(c.texto));
            // isVisibleTo asks whether the label would show if the window did, so the answer
            // doesn't depend on the window being on screen. Label and picture must be exact
            // opposites.
            EXPECT_EQ(l.LblSemFoto->isVisibleTo(&l), !c.foto);
            EXPECT_EQ(l.ImgFoto->pixmap().isNull(), !c.foto);
        }
        // A photo that can't be read shows the label and raises no message, since one would
        // interrupt every move through the rows.
        EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join("; ").toStdString();
        script.onForm<TFrm_DetalhesMovimento1>([&](TFrm_DetalhesMovimento1& m) {
            EXPECT_EQ(m.lblMercadoria->text() + "/" + m.lblcor->text(), "A1/CX");
            m.close();
        });
        // The last case of the loop left the cursor on A1/CX, and that is the row Enter opens.
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Return);
        EXPECT_EQ(script.pendingForms(), 0);
        l.close();
    });
    AbreDetalhesMovimento9();
    EXPECT_EQ(script.pendingForms(), 0);
}

TEST_F(NavegadoresEstoqueTest, TheStoreRowsOfAProductAreDeletedOnlyWithoutStockOrMovements)
{
    const ProdutoConsultado broca{"B2", "FAB-B2", "BROCA", "TRIX"};
    script.onForm<TFrm_ConsultaMovimentacao>([&](TFrm_ConsultaMovimentacao& l) {
        EXPECT_EQ(principal->ContextoProduto, "Empresas");
        EXPECT_EQ(l.windowTitle(), QString("POSIÇÃO DE ESTOQUE DO PRODUTO BROCA"));
        EXPECT_EQ(l.TFrameBase1->Label1->text(), "Embalagens ");
        EXPECT_EQ(l.lblcod->text() + "|" + l.LblRef->text() + "|" + l.LblDesc->text() + "|" + l.LblMarca->text(),
                  "FAB-B2|B2|BROCA|TRIX");
        EXPECT_EQ(titulosGrade(l).mid(0, 6), (QStringList{"Embalagem", "Empresa", "Estoque", "Disponível", "Fantasia", "Status"}));
        // Every store and variant, the inactive one in red.
        EXPECT_EQ(ordenadas(linhas(l, "LOJA")), (QStringList{"B2/001", "B2/001", "B2/001", "B2/002", "B2/002"}));
        ASSERT_TRUE(l.Qr_Lista->locate("COR;LOJA", {"PC", "001"}));
        EXPECT_EQ(l.CorTextoLinha(l.Qr_Lista->recNo()), CorQt(cores::clRed));
        ASSERT_TRUE(l.Qr_Lista->locate("COR;LOJA", {"CX", "002"}));
        EXPECT_EQ(l.CorTextoLinha(l.Qr_Lista->recNo()), CorQt(cores::clNavy));
        EXPECT_EQ(l.Qr_Lista->fieldByName("FANTASIA").asString(), "BAIRRO");
        // A title click orders by its column and searches within the product's rows.
        script.onForm<TFrm_PesqGeral>([&](TFrm_PesqGeral& p) {
            EXPECT_EQ(p.Lbl1_Pesquisa->text(), "LOJA.FANTASIA");
            p.Ed_pesquisa->setText("BAI");
            QTest::keyClick(p.Ed_pesquisa, Qt::Key_Return);
        });
        l.Dbg_GridTitleClick(4);
        EXPECT_EQ(script.pendingForms(), 0);
        EXPECT_EQ(linhas(l, "LOJA"), (QStringList{"B2/002", "B2/002"}));
        // Reloading drops the search for "BAI", which had left only the two rows of store 002. The
        // steps below locate rows of store 001 as well.
        l.CarregaLista();
        // Include and alter open the per-store record of the product and of the chosen row.
        ASSERT_TRUE(l.Qr_Lista->locate("COR;LOJA", {"CX", "002"}));
        script.onForm<TFrm_CotacaoMrc>([&](TFrm_CotacaoMrc& r) {
            EXPECT_EQ(r.windowTitle(), "Alteração de produtos da empresa");
            r.Btn_SalvarGrp->click();
        });
        // The handler queued just above must run on CX of store 002, the row just located. The
        // window's title tells altering from including, as both use the same form.
        l.TFrameBase1->TbAlterar->click();
        EXPECT_EQ(script.pendingForms(), 0);
        script.onForm<TFrm_CotacaoMrc>([&](TFrm_CotacaoMrc& r) {
            EXPECT_EQ(r.windowTitle(), "Inclusão de produtos no local");
            r.Btn_SalvarGrp->click();
        });
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Insert);
        EXPECT_EQ(script.pendingForms(), 0);
        l.CarregaLista();

        const struct {
            // The order of the cases matters. UN of store 002 is first refused and must survive,
            // then confirmed and must go. CX of 002 holds 9 and UN of 001 holds -1, so a balance
            // on either side of zero blocks the deletion. For those two no question is expected
            // and the resposta column isn't used.
            const char* cor;
            const char* loja;
            bool pergunta;
            ui::Button resposta;
            bool fica;
        } casos[] = {
            {"CX", "002", false, ui::Button::Yes, true},   // stock
            {"UN", "001", false, ui::Button::Yes, true},   // negative stock
            {"UN", "002", true, ui::Button::No, true},     // nothing: the question, answered no
            {"UN", "002", true, ui::Button::Yes, false},
            {"PC", "001", true, ui::Button::Yes, false},
        };
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(c.cor) + c.loja);
            script.clearMessages();
            ASSERT_TRUE(l.Qr_Lista->locate("COR;LOJA", {c.cor, c.loja}));
            // An answer is queued only where a question is due. One left unused would be waiting
            // for the next case.
            if (c.pergunta)
                script.answer(c.resposta);
            QTest::keyClick(l.Dbg_Grid, Qt::Key_Delete);
            if (c.pergunta)
                EXPECT_EQ(script.texts(), QStringList{QString("Deseja excluir o produto: BROCA\nEmbalagem: %1\nLoja %2 ?")
                                                          .arg(c.cor, c.loja == QString("001") ? "CENTRO" : "BAIRRO")});
            else
                EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(kAvisoEmbalagemComEstoque)});
            // The count is read from the table and not from the grid, so a row that only vanished
            // from the list would not pass as deleted.
            EXPECT_EQ(gravado(QString("select count(*) from MERLOJ where CDMRC = 'B2' and COR = '%1' and LOJA = '%2'")
                                  .arg(c.cor, c.loja)),
                      QStringList{c.fica ? "1" : "0"});
        }
        // A zero balance with movements in the ledger is kept as well.
        tdb.exec("update MERLOJ set SDATEST = 0 where CDMRC = 'B2' and COR = 'CX' and LOJA = '001'");
        // The update went around the list, which still holds the old balance of 3. After the
        // reload the row shows zero, so the refusal below can only come from its movements C1, V1
        // and V2.
        l.CarregaLista();
        script.clearMessages();
        ASSERT_TRUE(l.Qr_Lista->locate("COR;LOJA", {"CX", "001"}));
        l.TFrameBase1->TbExcluir->click();
        EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(kAvisoEmbalagemComEstoque)});
        // Of the five B2 rows, UN of 002 and PC of 001 were deleted and the other three remain.
        EXPECT_EQ(gravado("select count(*) from MERLOJ where CDMRC = 'B2'"), QStringList{"3"});
        l.close();
    });
    AbreConsultaMovimentacao("Empresas", broca, "POSIÇÃO DE ESTOQUE DO PRODUTO BROCA");
    EXPECT_EQ(script.pendingForms(), 0);
}

// Enter on a store row opens it as it is stored now, not as the list read it.
TEST_F(NavegadoresEstoqueTest, EnterOpensTheStoreRowAsAnotherWorkstationLeftIt)
{
    const ProdutoConsultado broca{"B2", "FAB-B2", "BROCA", "TRIX"};
    // Declared outside the handlers so that it can be checked after the windows have closed. If
    // the record never opened, it would stay empty and the last comparison would fail.
    QString descricao;
    script.onForm<TFrm_ConsultaMovimentacao>([&](TFrm_ConsultaMovimentacao& l) {
        ASSERT_TRUE(l.Qr_Lista->locate("COR;LOJA", {"CX", "001"}));
        // A second connection plays the other workstation. Its change is committed after the list
        // was read and before Enter is pressed, so the list still holds BROCA CX and only a fresh
        // read can show the new text.
        auto outra = tdb.connectAgain();
        outra->execute("update MERLOJ set DESCRICAO = 'BROCA CAIXA NOVA' where CDMRC = 'B2' and COR = 'CX' and LOJA = '001'");
        outra->defaultTransaction().commit();
        script.onForm<TFrm_CotacaoMrc>([&](TFrm_CotacaoMrc& c) {
            descricao = c.Edt_DescricaoLocal->text();
            c.close();
        });
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Return);
        EXPECT_EQ(script.pendingForms(), 0);
        l.close();
    });
    AbreConsultaMovimentacao("Empresas", broca, "POSIÇÃO DE ESTOQUE DO PRODUTO BROCA");
    EXPECT_EQ(script.pendingForms(), 0);
    EXPECT_EQ(descricao, "BROCA CAIXA NOVA");
}

TEST_F(NavegadoresEstoqueTest, InTheMovementContextRowsOpenTheirMovementsAndNoKeyChangesAnything)
{
    const ProdutoConsultado broca{"B2", "FAB-B2", "BROCA", "TRIX"};
    script.onForm<TFrm_ConsultaMovimentacao>([&](TFrm_ConsultaMovimentacao& l) {
        EXPECT_EQ(principal->ContextoProduto, "Movim");
        for (QWidget* b : {static_cast<QWidget*>(l.TFrameBase1->TbIncluir), static_cast<QWidget*>(l.TFrameBase1->TbAlterar),
                           static_cast<QWidget*>(l.TFrameBase1->TbExcluir)})
            EXPECT_FALSE(b->isVisibleTo(&l));
        // Delete and Insert ask nothing and delete nothing, even on a row without stock.
        ASSERT_TRUE(l.Qr_Lista->locate("COR;LOJA", {"PC", "001"}));
        for (int tecla : {Qt::Key_Delete, Qt::Key_Insert})
            QTest::keyClick(l.Dbg_Grid, Qt::Key(tecla));
        // The button is hidden in this context, so its handler is called directly to prove that
        // the refusal lies in the action and not just in the missing button.
        l.TFrameBase1TbExcluirClick();
        EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join("; ").toStdString();
        EXPECT_EQ(gravado("select count(*) from MERLOJ where CDMRC = 'B2'"), QStringList{"5"});

        // The chosen row's variant in the current store: from the other store's row too.
        ASSERT_TRUE(l.Qr_Lista->locate("COR;LOJA", {"CX", "002"}));
        script.onForm<TFrm_Telamovprod>([&](TFrm_Telamovprod& m) {
            // The row stands in store 002, yet the window gets store 001, the one chosen in the
            // main window. T1, the movement of store 002, is therefore not in the list.
            EXPECT_EQ(m.Produto().loja, "001");
            EXPECT_EQ(m.Produto().cor, "CX");
            EXPECT_EQ(documentosMovimento(), (QStringList{"V2", "V1", "C1"}));
            m.close();
        });
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Return);
        EXPECT_EQ(script.pendingForms(), 0);
        // A variant without movements in the store says so and opens nothing.
        ASSERT_TRUE(l.Qr_Lista->locate("COR;LOJA", {"PC", "001"}));
        // The signal is emitted by hand in place of a mouse double click. PC has no row in
        // LANCAMOVIM, so the notice appears, and the status label must be cleared on this path as
        // well.
        emit l.Dbg_Grid->doubleClicked(l.Dbg_Grid->currentIndex());
        EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(kAvisoSemMovimento)});
        EXPECT_TRUE(l.LblStatus->text().isEmpty());
        l.close();
    });
    AbreConsultaMovimentacao("Movim", broca, "PRODUTO: BROCA");
    EXPECT_EQ(script.pendingForms(), 0);
}

TEST_F(NavegadoresEstoqueTest, TheProductFormsOpenTheStoreRowsInTheirContexts)
{
    // The fixture registers only the stock windows. The product list and the product editor used
    // here need their own registration, and the editor's hook is cleared again by the destructor.
    RegistraJanelasTabelasProdutos();
    RegistraEditorProduto();
    tdb.exec("insert into CONFIG (SEQPROD) values (41);"
             "insert into PARAMETROS (CDLOJA, PRODAUTOMATICO) values ('001', '0');"
             "insert into ALIQUOTA (CODIGO, PERCENTUAL) values ('II', 0);"
             "update MERCAD set STATUS = 'A'");
    script.clearMessages();
    // Each button: the context and caption its window gets.
    auto abre = [&](QPushButton* botao, const char* contexto, const QString& caption) {
        SCOPED_TRACE(caption.toStdString());
        ASSERT_TRUE(botao->isEnabled());
        script.onForm<TFrm_ConsultaMovimentacao>([&](TFrm_ConsultaMovimentacao& w) {
            EXPECT_EQ(w.Contexto(), contexto);
            EXPECT_EQ(w.windowTitle(), caption);
            EXPECT_EQ(w.lblcod->text() + "|" + w.LblRef->text() + "|" + w.LblMarca->text(), "FAB-B2|B2|TRIX");
            EXPECT_EQ(ordenadas(linhas(w, "LOJA")), (QStringList{"B2/001", "B2/001", "B2/001", "B2/002", "B2/002"}));
            w.close();
        });
        botao->click();
        EXPECT_EQ(script.pendingForms(), 0);
    };
    naLista<TFrm_Produtos>("Produtos", [&](TFrm_Produtos& l) {
        ASSERT_TRUE(l.Qr_Lista->locate("CDMRC", "B2"));
        // The context decides what the window allows and the caption only what it says: the
        // buttons below use two contexts with four different captions, always for the same five
        // store rows.
        abre(l.BitBtn2, "Empresas", QString("Cadastramento de Embalagens do Produto: BROCA"));
        abre(l.BitBtn3, "Movim", QString("Movimento do Produto"));
        // The grid of the product's store rows shows them again.
        EXPECT_TRUE(dm->Qr_Merloj->active());
        script.onForm<TFrm_DetalhesMrc>([&](TFrm_DetalhesMrc& e) {
            abre(e.BtnEmpresas, "Empresas", QString("POSIÇÃO DE ESTOQUE DO PRODUTO BROCA"));
            abre(e.BitBtn5, "Empresas", QString("Cadastramento de Embalagens do Produto: BROCA"));
            abre(e.BitBtn6, "Movim", QString("PRODUTO: BROCA"));
            // Leaving the editor asks for confirmation, so the answer has to be queued before the
            // click.
            script.answer(ui::Button::Yes);
            e.Btn_Sair->click();
        });
        l.TFrameBase1TbAlterarClick();
        EXPECT_EQ(script.pendingForms(), 0);
        l.close();
    });
}

TEST_F(NavegadoresEstoqueTest, TheBatchListShowsBatchesWithStockOfEveryStoreBySoonestExpiry)
{
    // This window takes its title from the main window, so a recognisable one is set before it
    // opens.
    principal->setWindowTitle("Tolvar Financeiro");
    naLista<TFrm_Validade>("ValidadeLotes", [&](TFrm_Validade& l) {
        EXPECT_EQ(l.windowTitle(), "Tolvar Financeiro");
        EXPECT_EQ(l.TFrameBase1->Label1->text(), "Validade do lote ");
        EXPECT_EQ(l.TFrameBase1->cor(), CorMarca);
        EXPECT_EQ(titulosGrade(l).mid(0, 8),
                  (QStringList{"Referência", "Medida", "Validade", "Estoque", "Palet", "Prat", "Lote", "Motivo"}));
        EXPECT_EQ(titulosGrade(l).last(), "Em");
        // Not the batch of a variant without stock, not a movement without a batch, not the
        // negative variant's batch; the other store's batch with its own balance.
        QStringList r;
        // Seven movements are seeded and four remain: V2 has no batch, C3 belongs to a variant
        // with zero stock and C4 to one with -1. Each row is a movement and not a batch total, so
        // L1 appears twice, for the entry C1 and the exit V1. Both show the variant's balance of
        // 3, not their own quantities of 5 and 2.
        Query& q = *l.Qr_Lista;
        for (q.first(); !q.eof(); q.next())
            r << QStringList{q.fieldByName("CDMRC").asString(), q.fieldByName("COR").asString(),
                             q.fieldByName("LOTE").asString(), q.fieldByName("NDCASS").asString(),
                             q.fieldByName("SDATEST").asString(), q.fieldByName("LOJADES").asString()}
                     .join("|");
        const QStringList esperadas{"A1|UN|L9|C2|3|", "B2|CX|L5|T1|9|001", "B2|CX|L1|C1|3|", "B2|CX|L1|V1|3|"};
        ASSERT_EQ(r.size(), 4);
        // L9 expires on 2027-01-15 and L5 on 2027-02-01, so their places are fixed. The two L1
        // rows share 2027-03-01, and either may come first, so they are sorted before the
        // comparison.
        EXPECT_EQ(r.mid(0, 2), esperadas.mid(0, 2));
        EXPECT_EQ(ordenadas(r.mid(2)), esperadas.mid(2));

        script.clearMessages();
        // No search handler is queued here, as this column must give the notice and open nothing.
        l.Dbg_GridTitleClick(8);
        EXPECT_EQ(script.texts(), QStringList{"Esta coluna não pode ser ordenada."});
        script.onForm<TFrm_PesqGeral>([&](TFrm_PesqGeral& p) {
            EXPECT_EQ(p.Lbl1_Pesquisa->text(), "LANCAMOVIM.NDCASS");
            // The list is already ordered by document when the search opens: C1, C2, T1, V1.
            EXPECT_EQ(l.Qr_Lista->fieldByName("NDCASS").asString(), "C1");
            p.Ed_pesquisa->setText("V");
            QTest::keyClick(p.Ed_pesquisa, Qt::Key_Return);
        });
        l.Dbg_GridTitleClick(12);
        EXPECT_EQ(script.pendingForms(), 0);
        // V2 also starts with "V" but has no batch, so the search must not bring it back into the
        // list.
        EXPECT_EQ(l.Qr_Lista->recordCount(), 1);
        EXPECT_EQ(l.Qr_Lista->fieldByName("NDCASS").asString(), "V1");
        l.close();
    });

    // A variant whose balance fell to zero takes all its batch movements out; an empty list is
    // said and the window opens anyway.
    tdb.exec("update MERLOJ set SDATEST = 0");
    script.clearMessages();
    naLista<TFrm_Validade>("ValidadeLotes", [&](TFrm_Validade& l) {
        EXPECT_TRUE(l.Qr_Lista->isEmpty());
        l.close();
    });
    // The notice was given while the window opened, and it is checked only after the window has
    // closed. The exact list also proves that it was given once.
    EXPECT_EQ(script.texts(), QStringList{"Este produto não tem movimentação de estoque para esta empresa."});
}

} // namespace
