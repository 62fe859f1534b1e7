// The counter's product search on two stores with several packagings: the per-store values of the
// first packaging, the kind, status and text filters (typed "%" and "_" match themselves), the
// four per-product tabs with the client filter, the product editor on the row, and the unit-cost
// fix-up of the store's purchase movements behind its right and the user's yes.
#include "tests/registers/AmbienteCadastros.h"

#include "products/AberturaProduto.h"
#include "products/unt_PesquisaProduto.h"
#include "registers/FuncBase.h"

#include <QComboBox>
#include <QRadioButton>
#include <QTabWidget>

namespace {

class PesquisaProdutoTest : public AmbienteCadastros {
protected:
    PesquisaProdutoTest()
    {
        // The search works on the store selected here, so this must be set before the window
        // opens. Its text also appears in the window title.
        principal->ComboEmpresa->addItem(QStringLiteral("001   -  LOJA UM"));
        principal->ComboEmpresa->setCurrentIndex(0);
        // The tests rest on contrasts in this data. AB1 costs 12 in store 001 and 99 in 002, so a
        // value from the wrong store is visible. Numbers and dates rise together in quotes, sales
        // and movements, so newest first means highest number first.
        tdb.exec(
            "insert into LOJA (CDLOJA, FANTASIA) values ('001', 'LOJA UM');"
            "insert into LOJA (CDLOJA, FANTASIA) values ('002', 'LOJA DOIS');"
            "insert into CLIENTES (CDCLIE, NOME, STATUS) values (1, 'ANA LIMA', 'A');"
            "insert into CLIENTES (CDCLIE, NOME, STATUS) values (2, 'BRUNO COSTA', 'A');"
            "insert into COMIS (CDCOM, CDLOJA, NOMECOMIS) values ('R1', '001', 'RUI');"
            "insert into MOVIM (CDMOVIM, DESCRMOVIM, E_S) values ('01', 'COMPRA', 'E');"
            "insert into MOVIM (CDMOVIM, DESCRMOVIM, E_S) values ('51', 'VENDA', 'S');"
            // AB1 in two stores and two packagings; XAB only in the other store; A_B for the
            // wildcard; a service and an inactive product.
            "insert into MERCAD (CDMRC, DESCRMERC, TIPOPRODUTO, STATUS, MARCA, CDMRCFRN) values ('AB1', 'CANETA AZUL', 'P', 'A', 'BIC', 'F-1');"
            "insert into MERCAD (CDMRC, DESCRMERC, TIPOPRODUTO, STATUS, MARCA) values ('XAB', 'LAPIS 100%', 'P', 'A', 'FABER');"
            "insert into MERCAD (CDMRC, DESCRMERC, TIPOPRODUTO, STATUS) values ('A_B', 'BORRACHA', 'P', 'A');"
            "insert into MERCAD (CDMRC, DESCRMERC, TIPOPRODUTO, STATUS) values ('S1', 'CONSERTO', 'S', 'A');"
            "insert into MERCAD (CDMRC, DESCRMERC, TIPOPRODUTO, STATUS) values ('IN1', 'ANTIGO', 'P', 'I');"
            "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, PRBASE, SDATEST, PEDCLIE, CDGRUPO) values ('AB1', 'BRANCO', '001', 'A', 12, 7, 1, 'X');"
            "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, PRBASE, SDATEST, PEDCLIE) values ('AB1', 'VERDE', '001', 'A', 13, 0, 0);"
            "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, PRBASE, SDATEST, PEDCLIE) values ('AB1', 'BRANCO', '002', 'A', 99, 0, 0);"
            "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, PRBASE, SDATEST, PEDCLIE) values ('XAB', '', '002', 'A', 5, 3, 0);"
            // Quotes of the product in both stores.
            "insert into CABORCVENDAS (NORCAMENTO, CDLOJA, CDCLIE, DTORCAMENTO) values (1, '001', 1, '2026-01-10');"
            "insert into CABORCVENDAS (NORCAMENTO, CDLOJA, CDCLIE, DTORCAMENTO) values (2, '002', 2, '2026-02-10');"
            "insert into MERCORC (NORCAMENTO, SEQCADASTRO, CDMRC, COR, DESCRICAO, PRUNIT, QTORCAMENTO, DESCONTO)"
            " values (1, 1, 'AB1', 'BRANCO', 'CANETA', 9, 10, 1);"
            "insert into MERCORC (NORCAMENTO, SEQCADASTRO, CDMRC, COR, DESCRICAO, PRUNIT, QTORCAMENTO, DESCONTO)"
            " values (2, 1, 'AB1', 'BRANCO', 'CANETA', 99, 1, 0);"
            // Orders: one pending item, one served.
            "insert into CABPEDVENDAS (NPEDIDO, CDLOJA, CDCLIE, DTPEDIDO, NORCAMENTO, SITUACAO) values (7, '001', 1, '2026-03-01', 1, 'P');"
            "insert into CABPEDVENDAS (NPEDIDO, CDLOJA, CDCLIE, DTPEDIDO, SITUACAO) values (8, '001', 2, '2026-03-02', 'A');"
            "insert into MERCPEDVENDAS (NPEDIDO, CDMRC, COR, QTPEDIDA, QTATEND, PRUNIT, DESCONTO, SITUACAO) values (7, 'AB1', 'BRANCO', 5, 2, 10, 1, 'P');"
            "insert into MERCPEDVENDAS (NPEDIDO, CDMRC, COR, QTPEDIDA, QTATEND, PRUNIT, SITUACAO) values (8, 'AB1', 'BRANCO', 1, 1, 10, 'A');"
            // Sales: a known representative, none, and an unknown one.
            "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDCLIE, CDCOM, DTVND) values ('001', 11, 'V', 1, 'R1', '2026-04-01');"
            "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDCLIE, DTVND) values ('001', 12, 'V', 2, '2026-04-02');"
            "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDCLIE, CDCOM, DTVND) values ('002', 13, 'V', 1, 'ZZ', '2026-04-03');"
            "insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, CDMRC, COR, QUANTIDADE, PRUNIT) values ('001', 11, 1, 'AB1', 'BRANCO', 1, 12);"
            "insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, CDMRC, COR, QUANTIDADE, PRUNIT) values ('001', 12, 1, 'AB1', 'VERDE', 2, 13);"
            "insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, CDMRC, COR, QUANTIDADE, PRUNIT) values ('002', 13, 1, 'AB1', 'BRANCO', 3, 99);"
            // Movements of the product in both stores.
            "insert into LANCAMOVIM (IDLANCAMOVIM, CDMRC, COR, LOJAORG, CDMOVIM, DTMVMRC, QUANTIDADE, VALOR, PRUNIT) values (1, 'AB1', 'BRANCO', '001', '01', '2026-01-05', 4, 20, 0);"
            "insert into LANCAMOVIM (IDLANCAMOVIM, CDMRC, COR, LOJAORG, CDMOVIM, DTMVMRC, QUANTIDADE, VALOR, PRUNIT) values (2, 'AB1', 'VERDE', '001', '01', '2026-01-06', 0, 8, 3);"
            "insert into LANCAMOVIM (IDLANCAMOVIM, CDMRC, COR, LOJAORG, CDMOVIM, DTMVMRC, QUANTIDADE, VALOR, PRUNIT) values (3, 'AB1', 'BRANCO', '002', '01', '2026-01-07', 2, 50, 1);"
            "insert into LANCAMOVIM (IDLANCAMOVIM, CDMRC, COR, LOJAORG, CDMOVIM, DTMVMRC, QUANTIDADE, VALOR, PRUNIT) values (4, 'AB1', 'BRANCO', '001', '51', '2026-01-08', 1, 12, 6)");
        // The menu entry must exist before naPesquisa runs it.
        RegistraPesquisaProduto();
        script.clearMessages();
    }
    // The editor hook outlives the fixture, and the tests set it to lambdas that hold references
    // to their local variables. Clearing it keeps a later test from calling into a list that is
    // gone.
    ~PesquisaProdutoTest() override { EditorDeProduto() = nullptr; }

    // The drive is queued before the menu entry runs, and the pending count shows whether the
    // window came up to take it. The last line frees the closed window now instead of at a later
    // event loop.
    void naPesquisa(std::function<void(TFrm_PesquisaProduto&)> drive)
    {
        script.onForm<TFrm_PesquisaProduto>(std::move(drive));
        EXPECT_TRUE(ExecutaEntradaMenu(*principal, QString::fromLatin1(NomePesquisaProduto)));
        EXPECT_EQ(script.pendingForms(), 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The rows of a grid's model, the given columns joined by '|'.
    static QStringList linhas(DataSetModel* m, std::initializer_list<int> colunas)
    {
        // Null columns turn into empty text, so a product without store values reads as
        // "A_B||BORRACHA|||".
        QStringList r;
        for (int i = 0; i < m->rowCount(); ++i) {
            QStringList c;
            for (int col : colunas)
                c << m->data(m->index(i, col)).toString();
            r << c.join(QLatin1Char('|'));
        }
        return r;
    }
    static QStringList codigos(TFrm_PesquisaProduto& f) { return linhas(f.ModeloProdutos, {0}); }
    // Clicks the button as a user would, so that the group's handlers run and the list is filtered
    // again. Items count from 0.
    static void escolhe(TRadioGroup* g, int item) { g->findChildren<QRadioButton*>().at(item)->click(); }
    // The tabs, the detail fields and the editor work on the query's current row, so tests call
    // this before using them. A failed ASSERT leaves only this helper; the calling test goes on
    // with the failure recorded.
    static void naLinha(TFrm_PesquisaProduto& f, const QString& codigo)
    {
        ASSERT_TRUE(f.Qry_Pesquisa->locate(QStringLiteral("CDMRC"), codigo));
    }
};

TEST_F(PesquisaProdutoTest, TheListShowsTheFirstPackagingOfTheCurrentStoreAndFollowsTheFilters)
{
    naPesquisa([&](TFrm_PesquisaProduto& f) {
        EXPECT_EQ(f.windowTitle(), "Pesquisas na empresa: 001   -  LOJA UM");
        EXPECT_EQ(f.TFrameBase1->Label1->text(), "Pesquisa de Produtos");
        // Code, packaging, description, stock, price, available of the store 001 only.
        EXPECT_EQ(linhas(f.ModeloProdutos, {0, 1, 2, 5, 6, 11}),
                  (QStringList{"AB1|BRANCO|CANETA AZUL|7|12,00|6", "A_B||BORRACHA|||", "XAB||LAPIS 100%|||"}));
        EXPECT_EQ(f.CorProduto(0), QColor(Qt::red)) << "group X with stock";
        EXPECT_EQ(f.CorProduto(2), QColor(Qt::black)) << "no row in this store";
        // The fields checked next follow the current row, not the first row of the list.
        naLinha(f, "AB1");
        EXPECT_EQ(f.db_Descricao->text(), "CANETA AZUL");
        EXPECT_EQ(f.DBEdit1->text(), "BIC");
        EXPECT_EQ(f.DBEdit2->text(), "F-1");

        const struct {
            const char* caso;
            QLineEdit* edit;
            const char* texto;
            int campo;   // 0 start of the field, 1 containing
            QStringList esperado;
        } casos[] = {
            {"start", f.Edt_codigo, "AB", 0, {"AB1"}},
            {"containing", f.Edt_codigo, "AB", 1, {"AB1", "XAB"}},
            {"underscore is no wildcard", f.Edt_codigo, "A_", 0, {"A_B"}},
            {"percent is no wildcard", f.Edt_Desc, "%", 1, {"XAB"}},
            {"brand", f.Edt_Marca, "FAB", 0, {"XAB"}},
            {"manufacturer code", f.Edt_Ref, "F-", 0, {"AB1"}},
        };
        for (const auto& c : casos) {
            SCOPED_TRACE(c.caso);
            escolhe(f.RgCampo, c.campo);
            // Empties the texts of the previous case but keeps the start/containing choice made
            // just before. Without it, the code filter "A_" would still be on when "%" is typed in
            // the description, and XAB would not be found.
            f.BitBtn1->click();
            // Setting the text is enough to filter; no search button is pressed.
            c.edit->setText(QString::fromUtf8(c.texto));
            EXPECT_EQ(codigos(f), c.esperado);
        }
        f.BitBtn1->click();
        escolhe(f.RgCampo, 0);
        // Item 1 shows services only. Further down, item 2 of this group lifts the kind filter,
        // and item 1 of RgSituacao limits the list to inactive products.
        escolhe(f.RgTipoProduto, 1);
        EXPECT_EQ(codigos(f), QStringList{"S1"});
        escolhe(f.RgTipoProduto, 2);
        escolhe(f.RgSituacao, 1);
        EXPECT_EQ(codigos(f), QStringList{"IN1"});
        // With both groups on their last item nothing is filtered out, so all five products
        // appear.
        escolhe(f.RgSituacao, 2);
        EXPECT_EQ(codigos(f), (QStringList{"AB1", "A_B", "IN1", "S1", "XAB"}));
        f.close();
    });
}

TEST_F(PesquisaProdutoTest, EachTabListsTheRowsOfTheProductForAllClientsOrOne)
{
    naPesquisa([&](TFrm_PesquisaProduto& f) {
        naLinha(f, "AB1");
        // Quotes: once each, with the sale price of the quote's own store.
        f.BitBtn3->click();
        EXPECT_EQ(f.PageControl1->currentIndex(), 1);
        // Quote 1 has 10 pieces at 9 less a discount of 1 each, so the total is 10 * 8 = 80. Its
        // unit price of 9 lies 25 % below the sale price of 12. Quote 2 belongs to store 002 and
        // is compared with that store's 99. AB1 has two packagings in store 001, and a join on the
        // product alone would list quote 1 twice.
        EXPECT_EQ(linhas(f.ModeloOrcamentos, {0, 4, 6, 8, 9, 10, 11}),
                  (QStringList{"2|BRANCO|BRUNO COSTA|99,00|99,00|0,00|99,00", "1|BRANCO|ANA LIMA|9,00|80,00|-25,00|12,00"}));
        // Orders: the pending item only.
        f.BitBtn2->click();
        EXPECT_EQ(f.PageControl1->currentIndex(), 2);
        // Of 5 pieces ordered 2 are served, leaving 3. The total covers the whole order: 5 * (10 -
        // 1) = 45. The last column is the quote it came from. Order 8 is fully served and stays
        // out.
        EXPECT_EQ(linhas(f.ModeloPedidos, {0, 6, 7, 8, 9, 12, 13}), QStringList{"7|ANA LIMA|5|2|3|45,00|1"});
        // Sales: also those without a known representative.
        f.BtnVendasClientes->click();
        EXPECT_EQ(f.PageControl1->currentIndex(), 3);
        // Sale 12 has no representative and sale 13 names one that COMIS does not have; both must
        // stay in the list with a blank name. Sale 13 is from store 002, so this tab is not
        // limited to the current store.
        EXPECT_EQ(linhas(f.ModeloVendas, {0, 4, 5, 8}),
                  (QStringList{"13|BRANCO|ANA LIMA|", "12|VERDE|BRUNO COSTA|", "11|BRANCO|ANA LIMA|RUI"}));
        // Movements of the current store, newest first.
        f.BtnMov->click();
        EXPECT_EQ(f.PageControl1->currentIndex(), 4);
        // Movement 3 is missing because it belongs to store 002. Both packagings are listed,
        // whichever one the product row shows.
        EXPECT_EQ(linhas(f.ModeloMovimentos, {0, 1, 3, 5}),
                  (QStringList{"4|BRANCO|VENDA|1", "2|VERDE|COMPRA|0", "1|BRANCO|COMPRA|4"}));

        // One client: its own rows; a tab without rows keeps the one shown.
        f.Edt_cliente->setText("2");
        // Setting the text does not leave the field, so the handler that looks up the client's
        // name is called directly.
        f.Edt_clienteExit();
        EXPECT_EQ(f.LblCliente->text(), "BRUNO COSTA");
        f.BtnVendasClientes->click();
        EXPECT_EQ(linhas(f.ModeloVendas, {0}), QStringList{"12"});
        // The only order of client 2 is number 8, which is already served. The tab therefore has
        // nothing to list, a message appears and the sales page stays in front.
        f.BitBtn2->click();
        EXPECT_EQ(script.lastText(), "Sem pedidos para este produto");
        EXPECT_EQ(f.PageControl1->currentIndex(), 3);
        f.BitBtn3->click();
        EXPECT_EQ(linhas(f.ModeloOrcamentos, {0}), QStringList{"2"});

        f.Edt_cliente->clear();
        // A_B occurs in no quote and no sale, so the messages appear without a client being
        // chosen.
        naLinha(f, "A_B");
        // Leaves exactly the two messages of the next clicks to compare, in the order of the
        // clicks.
        script.clearMessages();
        f.BitBtn3->click();
        f.BtnVendasClientes->click();
        EXPECT_EQ(script.texts(), (QStringList{"Sem orçamentos para este produto", "Sem vendas para este produto"}));
        f.close();
    });
}

TEST_F(PesquisaProdutoTest, TheProductEditorOpensOnTheRowAndAGoneProductIsReported)
{
    QStringList abertos;
    // Notes the edit mode and menu context at the moment of the call, because that is the state in
    // which the editor would open.
    EditorDeProduto() = [&](QWidget*, const QString& codigo) {
        abertos << codigo + QLatin1Char('|') + principal->ModoEdicao + QLatin1Char('|') + principal->ContextoMenu;
        return false;
    };
    naPesquisa([&](TFrm_PesquisaProduto& f) {
        EXPECT_TRUE(f.BtnFicha->isEnabled());
        EXPECT_FALSE(f.BtnOrcamento->isEnabled()) << "the quote list is not built";
        naLinha(f, "AB1");
        f.BtnFicha->click();
        EXPECT_EQ(abertos, QStringList{"AB1|A|Tabelas"});
        naLinha(f, "XAB");
        // The row is deleted after the list was loaded, so the grid still shows XAB. The double
        // click has to look the product up again to notice that it is gone.
        tdb.exec("delete from MERCAD where CDMRC = 'XAB'");
        f.Dbg_GridDblClick();
        EXPECT_EQ(script.lastText(), "Produto não encontrado.");
        // Still the one entry from AB1: the editor was not called for the missing product.
        EXPECT_EQ(abertos.size(), 1);
        f.close();
    });
}

TEST_F(PesquisaProdutoTest, EveryOpenerOfAnotherRegistersWindowAsksThatRegistersRight)
{
    QStringList abertos;
    EditorDeProduto() = [&](QWidget*, const QString& codigo) {
        abertos << "produto " + codigo;
        return false;
    };
    // These two hooks are static members and hold a reference to abertos. The fixture's destructor
    // clears only the product editor, so this test has to reset them itself at its end.
    TFrm_PesquisaProduto::AbreOrcamento = [&](int n) { abertos << "orçamento " + QString::number(n); };
    TFrm_PesquisaProduto::AbrePedido = [&](int n) { abertos << "pedido " + QString::number(n); };
    const struct {
        const char* abridor;
        const char* entrada;       // the register whose right is denied
        // Quote and order rows can only be opened from their own tab, so those cases first press
        // the button that fills it.
        std::function<void(TFrm_PesquisaProduto&)> abre;
        const char* aberto;
    } casos[] = {
        {"grid double click", "Produtos", [](TFrm_PesquisaProduto& f) { f.Dbg_GridDblClick(); }, "produto AB1"},
        {"Enter in the grid", "Produtos", [](TFrm_PesquisaProduto& f) { QTest::keyClick(f.Dbg_Grid, Qt::Key_Return); }, "produto AB1"},
        {"Ficha Produto", "Produtos", [](TFrm_PesquisaProduto& f) { f.BtnFicha->click(); }, "produto AB1"},
        {"quote row", "OrcamentosClientes", [](TFrm_PesquisaProduto& f) {
             f.BitBtn3->click();
             f.DBGrid4DblClick();
         }, "orçamento 2"},   // the newest quote first
        {"order row", "PedidosClientes", [](TFrm_PesquisaProduto& f) {
             f.BitBtn2->click();
             f.DBGrid3DblClick();
         }, "pedido 7"},
    };
    naPesquisa([&](TFrm_PesquisaProduto& f) {
        for (const auto& c : casos) {
            SCOPED_TRACE(c.abridor);
            // The menu entry's three-part position is the key under which rights are stored. If
            // the name is unknown, the test stops before reading the position.
            const auto posicao = PosicaoEntradaMenu(QString::fromLatin1(c.entrada));
            ASSERT_TRUE(posicao);
            // A row in ACESSO denies the entry and the absence of one allows it. That is why the
            // test inserts to block and deletes to permit.
            tdb.exec(QStringLiteral("insert into ACESSO (USUARIO, MENU_PRINCIPAL, MENU, SUBMENU) values ('ANA', %1, %2, %3)")
                         .arg(posicao->principal).arg(posicao->menu).arg(posicao->submenu));
            abertos.clear();
            script.clearMessages();
            naLinha(f, "AB1");
            c.abre(f);
            EXPECT_EQ(script.lastText(), "Acesso negado: o usuário não tem permissão para usar esta opção do menu.");
            // The message alone would not prove the refusal; nothing may have been opened either.
            EXPECT_TRUE(abertos.isEmpty()) << abertos.join(", ").toStdString();

            tdb.exec("delete from ACESSO");
            // The same action is repeated in the window that was already open, so the right must
            // be read at each use and not once at opening.
            naLinha(f, "AB1");
            c.abre(f);
            EXPECT_EQ(abertos, QStringList{QString::fromUtf8(c.aberto)});
        }
        f.close();
    });
    TFrm_PesquisaProduto::AbreOrcamento = nullptr;
    TFrm_PesquisaProduto::AbrePedido = nullptr;
}

TEST_F(PesquisaProdutoTest, TheUnitCostFixUpNeedsTheRightAndAYesAndKeepsOtherStoresAndEmptyQuantities)
{
    // One group per movement, separated by ';': number, unit cost, store, movement code, value,
    // quantity.
    const QString antes = "1|0.00|001|01|20.00|4;2|3.00|001|01|8.00|0;3|1.00|002|01|50.00|2;4|6.00|001|51|12.00|1";
    const auto custos = [&] {
        return gravado("select IDLANCAMOVIM, PRUNIT, LOJAORG, CDMOVIM, VALOR, QUANTIDADE from LANCAMOVIM order by 1").join(';');
    };
    const auto posicao = PosicaoEntradaMenu(QStringLiteral("AtualizaValorMovimentacao"));
    ASSERT_TRUE(posicao);
    naPesquisa([&](TFrm_PesquisaProduto& f) {
        tdb.exec(QStringLiteral("insert into ACESSO (USUARIO, MENU_PRINCIPAL, MENU, SUBMENU) values ('ANA', %1, %2, %3)")
                     .arg(posicao->principal).arg(posicao->menu).arg(posicao->submenu));
        f.BitBtn4->click();
        // Without the right, the refusal comes before any question, and no cost changes.
        EXPECT_EQ(script.lastText(), "Acesso negado: o usuário não tem permissão para atualizar o custo unitário.");
        EXPECT_EQ(custos(), antes);

        tdb.exec("delete from ACESSO");
        // The right is back, so the question now appears, and No must leave the costs as they
        // were.
        script.answer(ui::Button::No);
        f.BitBtn4->click();
        EXPECT_EQ(script.lastText(), "Deseja atualizar o custo unitário das compras da empresa 001 ?");
        EXPECT_EQ(custos(), antes);

        script.answer(ui::Button::Yes);
        f.BitBtn4->click();
        // Only movement 1 changes: 20 / 4 = 5.00. Movement 2 has quantity 0 and keeps 3.00, which
        // avoids a division by zero. Movement 3 belongs to store 002, where 50 / 2 would have
        // given 25. Movement 4 is a sale and keeps 6.00 instead of 12.
        EXPECT_EQ(custos(),
                  "1|5.00|001|01|20.00|4;2|3.00|001|01|8.00|0;3|1.00|002|01|50.00|2;4|6.00|001|51|12.00|1");
        f.close();
    });
}

} // namespace
