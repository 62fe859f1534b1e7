// The per-store and packaging record: an include writes one row per store ticked in the store
// chooser (none when the chooser is left), an alter moves the price history and keeps the stock
// figures, the restriction message and status checks; and the packagings list of an item.
#include "tests/registers/AmbienteCadastros.h"

#include "core/PesqGeral.h"
#include "products/EscolhaLocal.h"
#include "products/ConsultaCotacao.h"
#include "products/CotacaoMRC.h"
#include "core/Parametros.h"

#include <QComboBox>
#include <QDateEdit>
#include <QListWidget>
#include <QRadioButton>

namespace {

// The constructor gives each test the same stores, items and restriction lines but no MERLOJ row.
// A test that alters a packaging inserts its own and opens it with abreMerloj; a test that
// includes one starts from an empty table.
class CotacaoMrcTest : public AmbienteCadastros {
protected:
    CotacaoMrcTest()
    {
        principal->ComboEmpresa->addItem(QStringLiteral("001   -  LOJA UM"));
        principal->ComboEmpresa->setCurrentIndex(0);
        tdb.exec("insert into LOJA (CDLOJA, RAZAO, TLOJA, TIPOLOJA) values ('001', 'LOJA UM LTDA', 'P', '1');"
                 "insert into LOJA (CDLOJA, RAZAO, TLOJA, TIPOLOJA) values ('002', 'LOJA DOIS', 'P', '2');"
                 "insert into LOJA (CDLOJA, RAZAO, TLOJA, TIPOLOJA) values ('003', 'LOJA TRES', 'P', '1');"
                 "insert into LOJA (CDLOJA, RAZAO, TLOJA, TIPOLOJA) values ('004', 'DEPOSITO', 'P', '3');"
                 "insert into LOJA (CDLOJA, RAZAO, TLOJA, TIPOLOJA) values ('005', 'FRANQUIA', 'F', '1');"
                 "insert into PARAMETROS (CDLOJA, MARCAEMPRESAS) values ('001', 'N');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS) values ('10', 'PARAFUSO', 'A');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS) values ('11', 'PREGO', 'I');"
                 "insert into LINHA (CDLINHA, DESCRLINHA) values ('07', 'FRAGIL');"
                 "insert into LINHA (CDLINHA, DESCRLINHA) values ('AB', 'TEXTO')");
    }
    static ProdutoNoLocal parafuso() { return {"10", "ACME", "PARAFUSO", "FABRICA X"}; }
    // The store chooser: the stores listed, the given ones ticked, ended with Ok or with Sair.
    void escolheLojas(QStringList* listadas, const QStringList& marcar, bool ok)
    {
        // The lambda runs after this method has returned, when the chooser opens, so it copies its
        // arguments; references to them would dangle by then. The list behind the pointer is not
        // copied and has to live in the caller until the chooser has ended.
        script.onForm<TFrm_EscolhaLocal>([=, this](TFrm_EscolhaLocal& e) {
            EXPECT_EQ(e.LblTitulo->text(), QString::fromUtf8("Assinale as empresas que irão trabalhar com este Produto."));
            for (int i = 0; i < e.ChkLojas->count(); ++i) {
                // The star is recorded before this loop ticks the item, so it tells the state in
                // which the chooser opened and not the choice made here.
                QListWidgetItem* item = e.ChkLojas->item(i);
                *listadas << item->text() + (item->checkState() == Qt::Checked ? "*" : "");
                // The item text begins with the three-character store code: "003    LOJA TRES"
                // gives "003", which is compared with the codes asked for.
                if (marcar.contains(item->text().left(3)))
                    item->setCheckState(Qt::Checked);
            }
            if (ok) {
                e.TFrame21->Btn_Salvar->click();
            } else {
                // Leaving asks for confirmation, so the Yes is queued before the click that raises
                // the question. The Ok branch queues nothing, since an answer left over could be
                // taken by a later question.
                script.answer(ui::Button::Yes);
                e.TFrame21->_SairGrp->click();
            }
        });
    }
    void abreMerloj(const char* produto)
    {
        // This is the data module's own query, the one the tests hand to AlteraProdutoNoLocal. It
        // is left open on the product's rows, because the alter works on the current record.
        Query& q = *dm->Qr_Merloj;
        q.close();
        // The joins are inner ones, so a MERLOJ row shows up only when both its store and its item
        // exist. There is no filter by store and no order, so a test with several rows has to
        // locate the one it wants.
        q.setSql("SELECT MERLOJ.*, MERCAD.DESCRMERC, MERCAD.PRAT, MERCAD.PALET, LOJA.FANTASIA FROM MERLOJ "
                 "JOIN LOJA ON MERLOJ.LOJA = LOJA.CDLOJA JOIN MERCAD ON MERLOJ.CDMRC = MERCAD.CDMRC "
                 "WHERE MERLOJ.CDMRC = :produto");
        q.setParam("produto", produto);
        q.open();
    }
    static QString u(const char* t) { return QString::fromUtf8(t); }
};

TEST_F(CotacaoMrcTest, AnIncludeWritesOneRowPerTickedStore)
{
    script.onForm<TFrm_CotacaoMrc>([&](TFrm_CotacaoMrc& c) {
        EXPECT_EQ(c.windowTitle(), u("Inclusão de produtos no local"));
        EXPECT_EQ(c.Edt_codigo->text(), "10");
        EXPECT_EQ(c.edt_Fab->text(), "FABRICA X");
        EXPECT_EQ(c.Edt_Loja->text(), "001");
        EXPECT_TRUE(c.Edt_Estoque->isEnabled());
        // The code is typed key by key so that the edit's change to upper case is exercised:
        // "cx12" becomes "CX12".
        digita(c.Edt_Cor, "cx12");
        EXPECT_EQ(c.Edt_Cor->text(), "CX12");
        c.Edt_PrUnit->setText("5,50");
        // The point separates thousands and the comma decimals, so "1.009,90" is expected in the
        // table as 1009.90.
        c.Edt_PrBase->setText("1.009,90");
        c.Edt_Estoque->setText("12");
        c.Edt_EstMin->setText("2");
        c.Edt_EstMax->setText("30");
        // A restriction message must be a line, and one MERLOJ can keep (a number).
        const struct {
            const char* codigo;
            QString mensagem;
        } recusas[] = {
            {"99", u("O código da mensagem de restricao não foi encontrado.")},
            {"AB", u("Só uma mensagem de restrição de código numérico pode ser gravada na embalagem.")},
        };
        // No chooser is scripted during these refusals, so the restriction code is tested before
        // the stores are asked for. The record stays open and the other fields keep what was
        // entered.
        for (const auto& r : recusas) {
            script.clearMessages();
            c.Edt_CdMrs->setText(r.codigo);
            c.Btn1_SalvarGrp->click();
            EXPECT_EQ(script.texts(), QStringList{r.mensagem}) << r.codigo;
            EXPECT_TRUE(c.isVisible());
        }
        c.Edt_CdMrs->setText("07");
        // Left through Sair, the chooser records the product in no store and the record stays open.
        QStringList listadas;
        // Two stores are ticked even though the chooser is then left. The empty table afterwards
        // is therefore due to leaving it, and not to an empty choice.
        escolheLojas(&listadas, {"001", "003"}, false);
        c.Btn1_SalvarGrp->click();
        EXPECT_EQ(listadas, (QStringList{"001    LOJA UM LTDA", "002    LOJA DOIS", "003    LOJA TRES"}));
        EXPECT_TRUE(c.isVisible());
        EXPECT_TRUE(gravado("select * from MERLOJ").isEmpty());
        // The helper appends to the list, so without this the second opening would add its stores
        // after the first three.
        listadas.clear();
        escolheLojas(&listadas, {"001", "003"}, true);
        c.Btn1_SalvarGrp->click();
        EXPECT_FALSE(c.isVisible());
    });
    EXPECT_TRUE(IncluiProdutoNoLocal(parafuso()));
    EXPECT_EQ(script.pendingForms(), 0);
    // The three dates are reduced to 'hoje' or 'outro' so that the expected rows do not depend on
    // the day of the run. The line typed as 07 comes back as 7 because the column keeps a number,
    // and the opening stock of 12 goes to both stores.
    EXPECT_EQ(gravado("select LOJA, COR, PRUNIT, PRBASE, PRUNITANT, SDATEST, ESTMIN, ESTMAX, CDMRS, STATUS, DESCRICAO, "
                      "USUARIO, PEDCLIE, VNDPER, DTBALANCO, iif(DTINPER = current_date and ULTATUAL = current_date "
                      "and DTINC = current_date, 'hoje', 'outro') from MERLOJ order by LOJA"),
              (QStringList{"001|CX12|5.500|1009.90|0.000|12|2|30|7|A|PARAFUSO|ANA|0|0|<null>|hoje",
                           "003|CX12|5.500|1009.90|0.000|12|2|30|7|A|PARAFUSO|ANA|0|0|<null>|hoje"}));

    // The same packaging again is told when it is left, and when saving.
    tdb.exec("update PARAMETROS set MARCAEMPRESAS = 'S'");
    script.onForm<TFrm_CotacaoMrc>([&](TFrm_CotacaoMrc& c) {
        c.Edt_Cor->setText("CX12");
        script.clearMessages();
        // The exit check is called directly and returns false, giving the first message. The save
        // repeats the check and gives the second, before any chooser opens.
        EXPECT_FALSE(c.Edt_CorExit());
        c.Btn1_SalvarGrp->click();
        EXPECT_EQ(script.texts(), (QStringList{u("Esta embalagem já está cadastrada nesta referência"),
                                               u("Esta embalagem já está cadastrada nesta referência")}));
        // Every store starts ticked when the parameters say so.
        c.Edt_Cor->setText("UN");
        QStringList listadas;
        // Nothing is ticked by the helper, so the three rows written for UN come from the ticks
        // the chooser opened with.
        escolheLojas(&listadas, {}, true);
        c.Btn1_SalvarGrp->click();
        EXPECT_EQ(listadas, (QStringList{"001    LOJA UM LTDA*", "002    LOJA DOIS*", "003    LOJA TRES*"}));
    });
    EXPECT_TRUE(IncluiProdutoNoLocal(parafuso()));
    EXPECT_EQ(gravado("select LOJA from MERLOJ where COR = 'UN' order by 1"), (QStringList{"001", "002", "003"}));
}

// Another workstation records the packaging in one of the ticked stores while the chooser is
// open: no store gets it from this save, and the record stays open to try again.
TEST_F(CotacaoMrcTest, AStoreThatGotThePackagingMeanwhileUndoesTheWholeSave)
{
    script.onForm<TFrm_CotacaoMrc>([&](TFrm_CotacaoMrc& c) {
        c.Edt_Cor->setText("UN");
        // The chooser's driver is queued from inside the record's driver, because the competing
        // row must appear at a precise moment. Inserted earlier, it would be met by the packaging
        // check that runs before the chooser, and the save itself would not be tried.
        script.onForm<TFrm_EscolhaLocal>([&](TFrm_EscolhaLocal& e) {
            for (int i = 0; i < e.ChkLojas->count(); ++i)
                e.ChkLojas->item(i)->setCheckState(Qt::Checked);
            tdb.exec("insert into MERLOJ (CDMRC, COR, LOJA) values ('10', 'UN', '003')");
            e.TFrame21->Btn_Salvar->click();
        });
        script.clearMessages();
        c.Btn1_SalvarGrp->click();
        EXPECT_EQ(script.texts(), QStringList{u("Esta embalagem já está cadastrada nesta referência")});
        EXPECT_TRUE(c.isVisible());
        // This button leaves the record without saving, which is why the include returns false
        // below. Only the other workstation's row for 003 may remain; rows for 001 or 002 would
        // mean a save undone in part.
        c.Btn_SalvarGrp->click();
    });
    EXPECT_FALSE(IncluiProdutoNoLocal(parafuso()));
    EXPECT_EQ(gravado("select LOJA from MERLOJ"), QStringList{"003"});
}

TEST_F(CotacaoMrcTest, AStoreRecordDeletedOrChangedAtAnotherWorkstationIsNotSavedOver)
{
    // Each case has the SQL run while the record is open, the message the save must give, and the
    // PRBASE left in the table. An empty last text means that no row is left.
    const struct {
        const char* outraEstacao;
        const char* mensagem;
        const char* depois;
    } casos[] = {
        {"delete from MERLOJ where CDMRC = '10'", "Este registro foi excluído em outra estação e não pôde ser gravado.", ""},
        {"update MERLOJ set PRBASE = 15 where CDMRC = '10'",
         "Este registro foi alterado em outra estação depois que esta tela foi aberta.\r"
         "Nada foi gravado: feche a tela e altere-o de novo.", "15.00"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.outraEstacao);
        // Both cases begin again from a single row with PRBASE 9, as the first one deletes it and
        // the second changes it.
        tdb.exec("delete from MERLOJ; insert into MERLOJ (CDMRC, COR, LOJA, STATUS, PRUNIT, PRBASE) values ('10', 'UN', '001', 'A', 5, 9)");
        abreMerloj("10");
        script.clearMessages();
        script.onForm<TFrm_CotacaoMrc>([&](TFrm_CotacaoMrc& r) {
            // The statement runs once the form has already loaded the row, so the form still holds
            // 9 while the table has 15 or no row. Run before the form opened, it would be read as
            // the normal starting state.
            tdb.exec(c.outraEstacao);
            r.Btn1_SalvarGrp->click();
            EXPECT_TRUE(r.isVisible());
            r.Btn_SalvarGrp->click();   // "Sair", its question answered yes
        });
        EXPECT_FALSE(AlteraProdutoNoLocal(parafuso(), *dm->Qr_Merloj));
        // The list is searched rather than compared whole, because the question asked on leaving
        // the record is recorded in it too.
        EXPECT_TRUE(script.texts().contains(QString::fromUtf8(c.mensagem))) << script.texts().join(" / ").toStdString();
        const QString depois = QString::fromUtf8(c.depois);
        EXPECT_EQ(gravado("select PRBASE from MERLOJ"), depois.isEmpty() ? QStringList{} : QStringList{depois});
    }
}

TEST_F(CotacaoMrcTest, AnAlterMovesThePriceHistoryAndKeepsTheStock)
{
    tdb.exec("insert into MERLOJ (CDMRC, COR, LOJA, PRUNIT, PRBASE, PRUNITANT, PRBASEANT, PRFRN, SDATEST, PEDCLIE, PEDFORN,"
             " VNDPER, DTULVND, DTINC, CDMRS, STATUS, ESTMIN, ESTMAX, DESCRICAO) values ('10', 'UN', '001', 5, 8, 4, 7, 1,"
             " 40, 3, 2, 11, '2026-01-05', '2026-01-02', 7, 'A', 1, 50, 'PARAFUSO UN')");
    // The query has to be opened after the insert and before the form, since the form shows the
    // values of its current record.
    abreMerloj("10");
    script.onForm<TFrm_CotacaoMrc>([&](TFrm_CotacaoMrc& c) {
        EXPECT_EQ(c.windowTitle(), u("Alteração de produtos da empresa"));
        EXPECT_FALSE(c.Edt_Cor->isEnabled());
        EXPECT_FALSE(c.Edt_Estoque->isEnabled());
        EXPECT_EQ(c.Edt_Estoque->text(), "40");
        EXPECT_EQ(c.Edt_PrUnit->text(), "5,00");
        EXPECT_EQ(c.Edt_PrUnitAnt->text(), "4,00");
        EXPECT_EQ(c.Dtp_Data->date(), QDate(2026, 1, 2));
        // The line's own code comes back, not the number MERLOJ keeps.
        EXPECT_EQ(c.Edt_CdMrs->text(), "07");
        EXPECT_EQ(c.LblDescMens->text(), "FRAGIL");

        // Changing the cost twice: the intermediate value is the previous one.
        const struct {
            // Setting the text from code runs neither the enter nor the exit step, so each change
            // carries the two methods as member pointers and the loop calls them around the new
            // text.
            QLineEdit* edit;
            void (TFrm_CotacaoMrc::*entra)();
            void (TFrm_CotacaoMrc::*sai)();
            const char* novo;
            QLineEdit* anterior;
            const char* ficaAnterior;
        } mudancas[] = {
            {c.Edt_PrBase, &TFrm_CotacaoMrc::Edt_PrBaseEnter, &TFrm_CotacaoMrc::Edt_PrBaseExit, "8,00", c.Edt_PrBaseAnt, "7,00"},
            {c.Edt_PrUnit, &TFrm_CotacaoMrc::Edt_PrUnitEnter, &TFrm_CotacaoMrc::Edt_PrUnitExit, "6,00", c.Edt_PrUnitAnt, "5,00"},
            {c.Edt_PrUnit, &TFrm_CotacaoMrc::Edt_PrUnitEnter, &TFrm_CotacaoMrc::Edt_PrUnitExit, "6,50", c.Edt_PrUnitAnt, "6,00"},
            {c.Edt_PrBase, &TFrm_CotacaoMrc::Edt_PrBaseEnter, &TFrm_CotacaoMrc::Edt_PrBaseExit, "9,00", c.Edt_PrBaseAnt, "8,00"},
        };
        // The rows depend on their order. PRBASE stays at 8, so its previous value remains 7.
        // PRUNIT goes 5 to 6 and leaves 5, then 6 to 6.5 and leaves 6. Last, PRBASE goes 8 to 9
        // and leaves 8. Retyping the same price must not push the history.
        for (const auto& m : mudancas) {
            (c.*m.entra)();
            m.edit->setText(m.novo);
            (c.*m.sai)();
            EXPECT_EQ(m.anterior->text(), m.ficaAnterior) << m.novo;
        }
        // The date began as 2 January 2026 and has moved to today with the price changes, before
        // the record is saved.
        EXPECT_EQ(c.Dtp_Data->date(), QDate::currentDate());
        c.Edt_EstMax->setText("60");
        c.RgStatus->findChildren<QRadioButton*>().at(1)->click();
        c.Btn1_SalvarGrp->click();
        EXPECT_FALSE(c.isVisible());
    });
    EXPECT_TRUE(AlteraProdutoNoLocal(parafuso(), *dm->Qr_Merloj));
    // The row began with stock 40, orders 3 and 2, sales 11 and a last sale on 5 January. These
    // must come back unchanged, next to the new prices, maximum and status.
    EXPECT_EQ(gravado("select PRUNIT, PRUNITANT, PRBASE, PRBASEANT, PRFRN, ESTMAX, STATUS, CDMRS, USUARIO, "
                      "iif(DTINC = current_date, 'hoje', 'outro'), SDATEST, PEDCLIE, PEDFORN, VNDPER, DTULVND, DESCRICAO "
                      "from MERLOJ"),
              QStringList{"6.500|6.000|9.00|8.00|1.00|60|I|7|ANA|hoje|40|3|2|11|2026-01-05|PARAFUSO UN"});
    // The test does not reopen the query, so the current record must already show the saved status
    // when the alter returns.
    EXPECT_EQ(dm->Qr_Merloj->fieldByName("STATUS").asString(), "I");

    // "Ativo" cannot be chosen for a packaging of an inactive item.
    tdb.exec("insert into MERLOJ (CDMRC, COR, LOJA, STATUS) values ('11', 'UN', '001', 'I')");
    abreMerloj("11");
    script.onForm<TFrm_CotacaoMrc>([&](TFrm_CotacaoMrc& c) {
        script.clearMessages();
        // Button 0 is the active status and button 1 the inactive one. The click is refused with a
        // message and the choice goes back to 1, so the record can be left without a status the
        // item does not allow.
        c.RgStatus->findChildren<QRadioButton*>().at(0)->click();
        EXPECT_EQ(script.texts(), QStringList{u("A referência está inativa. Não pode ativar esta embalegem")});
        EXPECT_EQ(c.RgStatus->ItemIndex(), 1);
        c.Btn_SalvarGrp->click();
    });
    EXPECT_FALSE(AlteraProdutoNoLocal({"11", "", "PREGO", ""}, *dm->Qr_Merloj));

    // A cost with a third decimal is shown and saved whole when the record is saved untouched; so
    // are a minimum stock with decimals and a five-digit maximum (shown whole "3" and, in the
    // edit's five characters, "12.34", they went back as 3 and 1234).
    tdb.exec("update MERLOJ set PRUNIT = 5.125, PRUNITANT = 4.5, ESTMIN = 2.5, ESTMAX = 12345 where CDMRC = '11'");
    abreMerloj("11");
    script.onForm<TFrm_CotacaoMrc>([&](TFrm_CotacaoMrc& c) {
        // A cost is shown with at least two decimals and more when it has them: 5.125 gives
        // "5,125" and 4.5 gives "4,50". The minimum stock is not padded, so 2.5 gives "2,5".
        EXPECT_EQ(c.Edt_PrUnit->text(), "5,125");
        EXPECT_EQ(c.Edt_PrUnitAnt->text(), "4,50");
        EXPECT_EQ(c.Edt_EstMin->text(), "2,5");
        EXPECT_EQ(c.Edt_EstMax->text(), "12345");
        c.Btn1_SalvarGrp->click();
    });
    EXPECT_TRUE(AlteraProdutoNoLocal({"11", "", "PREGO", ""}, *dm->Qr_Merloj));
    EXPECT_EQ(gravado("select PRUNIT, PRUNITANT, ESTMIN, ESTMAX from MERLOJ where CDMRC = '11'"),
              QStringList{"5.125|4.500|2.5|12345"});
}

TEST_F(CotacaoMrcTest, ThePackagingsListShowsTheItemsRowsAndLooksForItsQuotations)
{
    // Item 10 has two packagings and two quotations, and UN is inserted before CX although the
    // list is expected to show CX first. The row of item 11 is there to be filtered out, and item
    // 12 has no rows in either table.
    tdb.exec("insert into TABMCR (CDMRC, COR, DESCRICAO, PRUNIT, ESTOQUE) values ('10', 'UN', 'UNIDADE', 2.5, 8);"
             "insert into TABMCR (CDMRC, COR, DESCRICAO, PRUNIT, ESTOQUE) values ('10', 'CX', 'CAIXA', 20, 1);"
             "insert into TABMCR (CDMRC, COR, DESCRICAO, PRUNIT, ESTOQUE) values ('11', 'UN', 'PREGO', 1, 1);"
             "insert into COTACAOMRC (CDMRC, SEQUENCIA, FORNEC, DATA, VALOR) values ('10', 1, 'ACO SUL', '2026-02-01', 2.4);"
             "insert into COTACAOMRC (CDMRC, SEQUENCIA, FORNEC, DATA, VALOR) values ('10', 2, 'METAL', '2026-03-01', 2.6)");
    const struct {
        const char* produto;
        QStringList embalagens;
        int cotacoes;
        QStringList mensagens;
    } casos[] = {
        {"10", {"CX", "UN"}, 2, {}},
        {"12", {}, 0, {"Arquivo vazio."}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.produto);
        script.onForm<TFrm_ConsultaCotacao>([&](TFrm_ConsultaCotacao& l) {
            EXPECT_EQ(l.windowTitle(), "PRODUTO: PARAFUSO");
            EXPECT_EQ(l.TFrameBase1->Label1->text(), "Embalagens");
            QStringList embalagens;
            for (int i = 0; i < l.Modelo->rowCount(); ++i)
                embalagens << l.Modelo->data(l.Modelo->index(i, 1)).toString();
            EXPECT_EQ(embalagens, caso.embalagens);
            EXPECT_EQ(dm->Qr_CotacaoMrc->recordCount(), caso.cotacoes);
            script.clearMessages();
            // On a list with rows the button gives no message, and on an empty one it says that
            // there is nothing there. The messages are cleared just before it so that only its own
            // text is compared.
            l.TFrameBase1->TbAlterar->click();
            EXPECT_EQ(script.texts(), caso.mensagens);
            l.close();
        });
        AbreConsultaCotacao(caso.produto, "PARAFUSO");
        EXPECT_EQ(script.pendingForms(), 0);
    }
}

TEST_F(CotacaoMrcTest, OkWithNoStoreTickedSavesNothingAndKeepsTheRecordOpen)
{
    script.onForm<TFrm_CotacaoMrc>([&](TFrm_CotacaoMrc& c) {
        digita(c.Edt_Cor, "un");
        QStringList listadas;
        // MARCAEMPRESAS is still 'N' here, so no store starts ticked, and the empty list ticks
        // none. Ok is then pressed on an empty choice.
        escolheLojas(&listadas, {}, true);
        script.clearMessages();
        c.Btn1_SalvarGrp->click();
        EXPECT_EQ(script.texts(), QStringList{u("Nenhuma empresa foi assinalada. O produto não foi gravado.")});
        EXPECT_TRUE(c.isVisible());
        c.Btn_SalvarGrp->click();
    });
    EXPECT_FALSE(IncluiProdutoNoLocal(parafuso()));
    EXPECT_EQ(script.pendingForms(), 0);
    EXPECT_TRUE(gravado("select * from MERLOJ").isEmpty());
}

TEST_F(CotacaoMrcTest, AnAlterChangesOnlyTheRowOfItsStoreAndPackaging)
{
    tdb.exec("insert into MERLOJ (CDMRC, COR, LOJA, PRUNIT, PRBASE, SDATEST, STATUS, ESTMAX) values ('10', 'UN', '001', 5, 8, 40, 'A', 50);"
             "insert into MERLOJ (CDMRC, COR, LOJA, PRUNIT, PRBASE, SDATEST, STATUS, ESTMAX) values ('10', 'UN', '002', 5, 8, 10, 'A', 50);"
             "insert into MERLOJ (CDMRC, COR, LOJA, PRUNIT, PRBASE, SDATEST, STATUS, ESTMAX) values ('10', 'CX', '001', 50, 80, 4, 'A', 50)");
    // The excluded row is named by store and packaging together. Both other rows stay in the
    // comparison: one shares the packaging UN with it, the other the store 001. An update with
    // either condition missing would change one of them.
    const QString outras = QStringLiteral("select LOJA, COR, PRBASE, ESTMAX, STATUS from MERLOJ "
                                          "where not (LOJA = '001' and COR = 'UN') order by LOJA, COR");
    const QStringList antes = gravado(outras);
    abreMerloj("10");
    // The three rows come in no fixed order, so the cursor is placed on 001/UN explicitly. If it
    // were not found, the form would open on another row and the rest of the test would mean
    // nothing, hence the ASSERT.
    ASSERT_TRUE(dm->Qr_Merloj->locate("LOJA;COR", QVariantList{"001", "UN"}));
    script.onForm<TFrm_CotacaoMrc>([&](TFrm_CotacaoMrc& c) {
        EXPECT_EQ(c.Edt_Loja->text(), "001");
        EXPECT_EQ(c.Edt_Cor->text(), "UN");
        c.Edt_EstMax->clear();
        digita(c.Edt_EstMax, "70");
        c.Btn1_SalvarGrp->click();
        EXPECT_FALSE(c.isVisible());
    });
    EXPECT_TRUE(AlteraProdutoNoLocal(parafuso(), *dm->Qr_Merloj));
    EXPECT_EQ(gravado("select ESTMAX from MERLOJ where LOJA = '001' and COR = 'UN'"), QStringList{"70"});
    EXPECT_EQ(gravado(outras), antes);
}

} // namespace
