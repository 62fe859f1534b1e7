// Assembly orders with real widgets on a real database, opened from the menu entry as a clerk
// does: the fulfilment in its three modes with the stock it posts through the composition, the
// history sentences, the item deletion, a failure in the middle of the posting and a second
// workstation fulfilling the same order, the served order read-only, and the list's situations,
// colours and deletion.
#include "tests/registers/AmbienteCadastros.h"

#include "core/UntFrameBotoesDeBaixo.h"
#include "core/Unt_FrameSalvaESai.h"
#include "db/MemTable.h"
#include "orders/JanelasPedidos.h"
#include "orders/OrdemMontagem.h"
#include "orders/Unt_CabOrdemServico.h"
#include "orders/Unt_ConsCabOrdemServico.h"
#include "orders/Unt_DetalhesMercOrdemServico.h"
#include "orders/Unt_ConsPedVendas.h"
#include "orders/Unt_HistoricoOrdem.h"
#include "products/EscolhaLocal.h"
#include "orders/Unt_RelEscolhaComposicao.h"
#include "orders/unt_RelProgramadeCorte.h"
#include "core/ErroAplicacao.h"
#include "core/PesqGeral.h"
#include "core/UntFrameRelatorios.h"
#include "db/BrLocale.h"
#include "registers/FuncBase.h"
#include "stock/LancamentoEstoque.h"

#include <QComboBox>
#include <QListWidget>
#include <QHeaderView>
#include <QDateEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace {

// A fixture that starts from one pending assembly order: order 5 of store 001, dated 2026-12-10,
// owing 10 of product P. P takes 2 of A and A takes 3 of B, so one P consumes 2 A and 6 B, which
// is where the expected movements and balances below come from. The helpers fall into two groups:
// queries that return committed rows as text, and drivers that work the widgets by mouse and
// keyboard.
class OrdemMontagemTest : public AmbienteCadastros {
protected:
    OrdemMontagemTest()
    {
        // The windows are registered before a test opens one by its menu name, such as
        // "OrdemMontagem".
        RegistraJanelasPedidos();
        SemeiaTiposDeMovimentacao(dm->IBTransactionQuiroval);
        // Commits the seeded movement types so that other transactions can see them, while the
        // data module's own transaction stays open for further use.
        dm->IBTransactionQuiroval.commitRetaining();
        // The text of this entry is compared literally later on: the list's title, the supplies
        // report and the message that announces a new order all repeat it, blanks included.
        principal->ComboEmpresa->addItem(QStringLiteral("001   -  LOJA UM"));
        principal->ComboEmpresa->setCurrentIndex(0);
        // Some rows exist only to catch a posting to the wrong place. The colour UN row of A
        // starts at 50 instead of 100, and P also has a row in store 002; the fulfilments below
        // must leave both untouched and move only the rows of store 001 with an empty colour.
        tdb.exec("insert into LOJA (CDLOJA, FANTASIA) values ('001', 'LOJA UM');"
                 "insert into LOJA (CDLOJA, FANTASIA) values ('002', 'LOJA DOIS');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS) values ('P', 'PAINEL MONTADO', 'A');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS) values ('A', 'ARMACAO', 'A');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS) values ('B', 'BARRA', 'A');"
                 "insert into COMPOSICAOMRC (CDMRC, CDMRC1, QTDE) values ('P', 'A', 2);"
                 "insert into COMPOSICAOMRC (CDMRC, CDMRC1, QTDE) values ('A', 'B', 3);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST) values ('P', '', '001', 'A', 100);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST) values ('A', '', '001', 'A', 100);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST) values ('A', 'UN', '001', 'A', 50);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST) values ('B', '', '001', 'A', 100);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST) values ('P', '', '002', 'A', 100);"
                 "insert into CABORDEMSERVICO (ORDEM, CDLOJA, DTORDEM, STATUS, JAPRODUZIU, PEDIDOS) "
                 "values (5, '001', '2026-12-10', 'P', 'N', '7,9');"
                 "insert into MERCORDEMSERVICO (ORDEM, CDMRC, DTENTREGA, QUANTIDADE, QUANTPREV, SALDO) "
                 "values (5, 'P', '2026-12-20', 10, 10, 10)");
        script.clearMessages();
    }

    QString hoje() const { return br::date(QDate::currentDate()); }

    // The movements committed, in the order written: code, product, quantity, order, store, date.
    QStringList movimentos()
    {
        // The fields of a row come back joined by '|', one string per row, in the order of the
        // generated id, so the order of posting is part of what the tests compare. The date is the
        // movement's own, which is expected to be the order's date and not today's.
        return gravado("select CDMOVIM, CDMRC, cast(QUANTIDADE as integer), NDCASS, LOJAORG, DTMVMRC from LANCAMOVIM "
                       "order by IDLANCAMOVIM");
    }
    QStringList saldos()
    {
        // The sort puts store first, then product and colour, so the expected lists can be written
        // in a fixed order whatever order the updates ran in.
        return gravado("select CDMRC, COR, LOJA, cast(SDATEST as integer) from MERLOJ order by LOJA, CDMRC, COR");
    }
    QStringList itens()
    {
        // The casts make the expected text short, but they round: a quantity of 1.5 reads as 2. A
        // test that cares about decimals has to select the column without the cast.
        return gravado("select CDMRC, cast(QUANTIDADE as integer), cast(SALDO as integer), cast(QUANTPARCIAL as integer) "
                       "from MERCORDEMSERVICO order by CDMRC");
    }
    // The two flags are read as one text: "PN" is a pending order not yet finished, "AS" a
    // finished one. In SQL a null in either column makes the whole concatenation null, so a test
    // that reads this needs both filled in.
    QString situacao() { return gravado("select STATUS || JAPRODUZIU from CABORDEMSERVICO where ORDEM = 5").value(0); }
    QString historico()
    {
        // A null history and an empty one both come back as an empty string, so a test can compare
        // with "" without knowing which of the two is stored.
        return gravado("select coalesce(OBSATENDIMENTO, '') from CABORDEMSERVICO where ORDEM = 5").value(0);
    }

    // Walks the dataset behind the grid, so the result gives both the rows that the current filter
    // lets through and their current sort order, as in "4,5".
    static QString numeros(TListaCadastro& lista)
    {
        QStringList n;
        for (lista.Qr_Lista->first(); !lista.Qr_Lista->eof(); lista.Qr_Lista->next())
            n << lista.Qr_Lista->fieldByName("ORDEM").asString();
        // The walk ends past the last record; going back to the first leaves the list on a real
        // row for the steps that follow.
        lista.Qr_Lista->first();
        return n.join(',');
    }
    // The next preview: its pages' detail lines (texts joined by '|', with the balance's colour
    // name after a '#'), page by page, and the preview closed.
    void capturaPrevia(QList<QStringList>& paginas)
    {
        // Only registers the handler, so it has to be called before the click that opens the
        // preview. Pages are appended to `paginas`, which is held by reference and must outlive
        // the preview; a page without the two bands of interest still adds an empty list.
        script.onForm<report::ReportPreview>([&paginas](report::ReportPreview& p) {
            for (const report::Page& pagina : p.document().pages) {
                QStringList linhas;
                for (const report::PrintedBand& b : pagina.bands) {
                    if (b.name == "GrupoEquipamento")
                        linhas << "[" + b.textList().join('|') + "]";
                    if (b.name != "Detalhe")
                        continue;
                    // The pointer is tested before its colour is read, since a band may have no
                    // box named Saldo. The parentheses are needed because + binds tighter than the
                    // conditional: without them the joined text would become part of the
                    // condition.
                    const report::TextBox* saldo = b.text("Saldo");
                    linhas << b.textList().join('|') + (saldo && saldo->color == QColor(Qt::red) ? "#red" : "");
                }
                paginas << linhas;
            }
            p.BtnFechar->click();
        });
    }
    // Types a date into a date edit from its first section.
    static void digitaData(QDateEdit* campo, const QDate& data)
    {
        // The date goes in as eight digits without separators, 20 December 2026 as 20122026. The
        // edit moves on by itself when a section is full, so the typing has to begin in the day
        // section.
        campo->setFocus();
        campo->setSelectedSection(QDateTimeEdit::DaySection);
        QTest::keyClicks(campo, data.toString("ddMMyyyy"));
    }
    QStringList insumosDosUsuarios() { return gravado("select USUARIO, CDMRC from TEMPENCARREGADO order by USUARIO, CDMRC"); }

    // An option chosen from the keyboard (Space on the radio button), as a clerk does.
    static void escolhe(TRadioGroup* grupo, int opcao)
    {
        // The option number is the position among the group's child buttons, which Qt returns in
        // the order they were added to the parent. The index is not checked here, so it must be
        // one the group has.
        QRadioButton* b = grupo->findChildren<QRadioButton*>().at(opcao);
        b->setFocus();
        QTest::keyClick(b, Qt::Key_Space);
    }
    // The rectangle is in viewport coordinates, so the click goes to the viewport and not to the
    // table itself. The middle of column 0 is used, which selects the row without depending on the
    // other columns.
    static void clicaLinha(QTableView* grade, int linha)
    {
        const QRect r = grade->visualRect(grade->model()->index(linha, 0));
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, r.center());
    }

    // The list from the menu entry, on order `ordem`, Enter into its header, handed to `drive`.
    void noCabecalho(int ordem, std::function<void(TFrm_CabOrdemServico&)> drive, int situacaoLista = 0)
    {
        // Leads from the menu entry to the list, then to the order's row and, with Enter, to its
        // header form, where `drive` runs. Orders already served are not in the list's opening
        // situation, so a test on one passes 1 as `situacaoLista`.
        naLista<TFrm_ConsCabOrdemServico>("OrdemMontagem", [&](TFrm_ConsCabOrdemServico& lista) {
            if (situacaoLista != 0)
                escolhe(lista.RgSituacao, situacaoLista);
            // A failed ASSERT returns only from this lambda, not from the test, so the
            // expectations after the call still run and may fail as well.
            ASSERT_TRUE(lista.Qr_Lista->locate("ORDEM", ordem));
            // The handler is registered before the key is pressed because the header opens while
            // the key press is being handled. The check for pending forms afterwards proves that
            // it really opened and that `drive` ran.
            script.onForm<TFrm_CabOrdemServico>(drive);
            QTest::keyClick(lista.Dbg_Grid, Qt::Key_Return);
            EXPECT_EQ(script.pendingForms(), 0);
            lista.close();
        });
    }
    // In the header: the item of `linha` altered with the partial quantity typed.
    void digitaParcial(TFrm_CabOrdemServico& c, int linha, const QString& parcial)
    {
        clicaLinha(c.Dbg_Grid, linha);
        script.onForm<TFrm_DetalhesMercOrdemServico>([&](TFrm_DetalhesMercOrdemServico& d) {
            // An existing item is altered with its product locked; only the inclusion form lets a
            // code be typed.
            EXPECT_FALSE(d.Edt_Merc->isEnabled());
            // Selecting the text first makes the typed quantity replace what the field holds
            // instead of being added to it.
            d.Edt_QtdeParcial->selectAll();
            QTest::keyClicks(d.Edt_QtdeParcial, parcial);
            d.TFrame21->Btn_Salvar->click();
        });
        c.TFrameBotoesDeBaixo1->Btn_Alterar->click();
        EXPECT_EQ(script.pendingForms(), 0);
    }
};

// Runs the same order through the three modes. With a partial of 4 the chain is 4 P made, 4 x 2 =
// 8 A and 8 x 3 = 24 B consumed, hence balances of 104, 92 and 76. The final works from the 10
// owed: 10 P, 20 A and 60 B. Code 07 is the entry of the finished product and 56 the consumption
// of a component.
TEST_F(OrdemMontagemTest, EachFulfilmentPostsTheProductAndItsComponentsThroughTheComposition)
{
    const struct {
        const char* nome;
        int atendimento;   // 0 partial, 1 final
        int baixa;         // RgBaixa's option in the partial mode
        const char* confirmacao;
        QStringList movimentos;
        QStringList saldos;
        // Product, QUANTIDADE, SALDO and QUANTPARCIAL. The first figure falls when products are
        // made and the second when raw material is consumed, so the raw-material mode gives
        // P|10|6|4: 10 still to make, but material owed for only 6.
        const char* itens;
        const char* situacao;
        const char* historico;   // after "No dia <hoje>, o usuario ANA, "
        const char* mensagem;
    } casos[] = {
        {"partial with products", 0, 1,
         "Esta operação PARCIAL vai dar BAIXA NA MATÉRIA PRIMA E CRIAR OS PRODUTOS DE VENDA NO ESTOQUE pela quantidade "
         "PARCIAL, confirma ?",
         {"07|P|4|5|001|2026-12-10", "56|A|8|5|001|2026-12-10", "56|B|24|5|001|2026-12-10"},
         {"A||001|92", "A|UN|001|50", "B||001|76", "P||001|104", "P||002|100"}, "P|6|6|4", "PN",
         "deu baixa na matéria prima e criou o produto P, na quantidade PARCIAL de 4.", "Atendimento realizado com sucesso."},
        {"partial, raw material only", 0, 0,
         "Esta operação vai dar BAIXA SOMENTE na matéria prima pela quantidade PARCIAL, confirma ?",
         {"56|A|8|5|001|2026-12-10", "56|B|24|5|001|2026-12-10"},
         {"A||001|92", "A|UN|001|50", "B||001|76", "P||001|100", "P||002|100"}, "P|10|6|4", "PN",
         "deu baixa na matéria prima SEM CRIAR O produto P na quantidade PARCIAL de 4.", "Atendimento realizado com sucesso."},
        // The partial 4 typed before choosing the final counts for nothing: 10 made, not 14.
        {"final", 1, -1,
         "Esta operação vai dar BAIXA NA MATÉRIA PRIMA E CRIAR OS PRODUTOS DE VENDA NO ESTOQUE pela quantidade FINAL, "
         "confirma ?",
         {"07|P|10|5|001|2026-12-10", "56|A|20|5|001|2026-12-10", "56|B|60|5|001|2026-12-10"},
         {"A||001|80", "A|UN|001|50", "B||001|40", "P||001|110", "P||002|100"}, "P|0|0|0", "AS",
         "gravou atendimento FINAL para o produto P, com a quantidade de 10.",
         "Ordem de montagem totalmente atendida e finalizada."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Puts the order, the movements and the stock back for the next case. The colour UN row is
        // deliberately outside the update, because no case should have moved it and its 50 must
        // survive all three.
        tdb.exec("delete from LANCAMOVIM; update MERLOJ set SDATEST = 100 where COR = '';"
                 "update MERCORDEMSERVICO set QUANTIDADE = 10, SALDO = 10, QUANTPARCIAL = null;"
                 "update CABORDEMSERVICO set STATUS = 'P', JAPRODUZIU = 'N', OBSATENDIMENTO = null");
        script.clearMessages();
        noCabecalho(5, [&](TFrm_CabOrdemServico& cab) {
            EXPECT_EQ(cab.windowTitle(), "Alteração da ordem de montagem LOJA UM");
            EXPECT_EQ(cab.LblOrdemFabricacao->text(), "5");
            ASSERT_EQ(cab.ClientDataSet->recordCount(), 1);
            digitaParcial(cab, 0, "4");
            // The partial cases leave the fulfilment kind as the form opened with it and choose
            // only the stock option; the final case chooses the kind and never uses the -1 in
            // `baixa`.
            escolhe(c.atendimento == 1 ? cab.RgAtendimento : cab.RgBaixa, c.atendimento == 1 ? 1 : c.baixa);
            // The answer has to be waiting before the click, since the question is asked inside
            // it.
            script.answer(ui::Button::Yes);
            cab.TFrameBotoesDeBaixo1->Btn_Salvar->click();
            // A successful save closes the header by itself; a refused one leaves it open, as the
            // concurrency test expects.
            EXPECT_FALSE(cab.isVisible());
        });
        // The question is searched for among all the texts because the result message comes after
        // it and is the one that `lastText` returns.
        EXPECT_TRUE(script.texts().contains(QString::fromUtf8(c.confirmacao))) << script.texts().join(" / ").toStdString();
        EXPECT_EQ(script.lastText(), QString::fromUtf8(c.mensagem));
        // The product comes before its components, and each component after the one that contains
        // it. The failure test relies on this order to break the posting halfway.
        EXPECT_EQ(movimentos(), c.movimentos);
        EXPECT_EQ(saldos(), c.saldos);
        EXPECT_EQ(itens(), QStringList{QString::fromUtf8(c.itens)});
        EXPECT_EQ(situacao(), c.situacao);
        EXPECT_EQ(historico(), "No dia " + hoje() + ", o usuario ANA, " + QString::fromUtf8(c.historico));
    }
}

// Order 5 gets two more items and a deeper composition. Only Q is given a partial, so P and R must
// stay as they are. X and Y are reached by two paths and must be posted once for each path.
TEST_F(OrdemMontagemTest, APartialOnOneOfThreeItemsPostsOnlyItThroughEveryPathOfItsComposition)
{
    // Q = 1 x S1 + 2 x S2 + 0 x Z; S1 and S2 are each 1 x X; X = 1 x Y; Y = 1 x W (level 5).
    tdb.exec("insert into MERCAD (CDMRC, DESCRMERC, STATUS) values ('Q', 'QUADRO', 'A');"
             "insert into MERCAD (CDMRC, DESCRMERC, STATUS) values ('R', 'RODIZIO', 'A');"
             "insert into COMPOSICAOMRC (CDMRC, CDMRC1, QTDE) values ('Q', 'S1', 1);"
             "insert into COMPOSICAOMRC (CDMRC, CDMRC1, QTDE) values ('Q', 'S2', 2);"
             "insert into COMPOSICAOMRC (CDMRC, CDMRC1, QTDE) values ('Q', 'Z', 0);"
             "insert into COMPOSICAOMRC (CDMRC, CDMRC1, QTDE) values ('S1', 'X', 1);"
             "insert into COMPOSICAOMRC (CDMRC, CDMRC1, QTDE) values ('S2', 'X', 1);"
             "insert into COMPOSICAOMRC (CDMRC, CDMRC1, QTDE) values ('X', 'Y', 1);"
             "insert into COMPOSICAOMRC (CDMRC, CDMRC1, QTDE) values ('Y', 'W', 1);"
             "insert into MERCORDEMSERVICO (ORDEM, CDMRC, DTENTREGA, QUANTIDADE, QUANTPREV, SALDO) "
             "values (5, 'Q', '2026-12-21', 3, 3, 3);"
             "insert into MERCORDEMSERVICO (ORDEM, CDMRC, DTENTREGA, QUANTIDADE, QUANTPREV, SALDO) "
             "values (5, 'R', '2026-12-22', 2, 2, 2)");
    noCabecalho(5, [&](TFrm_CabOrdemServico& cab) {
        ASSERT_EQ(cab.ClientDataSet->recordCount(), 3);
        // Row 1 of the grid is Q. The quantity is typed with a decimal comma, as the forms expect,
        // although the database returns it as 1.5.
        digitaParcial(cab, 1, "1,5");   // Q
        escolhe(cab.RgBaixa, 1);
        script.answer(ui::Button::Yes);
        cab.TFrameBotoesDeBaixo1->Btn_Salvar->click();
    });
    // The walk goes down one branch completely before the next: S1, X, Y at 1.5 x 1 and then S2,
    // X, Y at 1.5 x 2 = 3. Z has a quantity of 0 and produces no movement, and W, at the fifth
    // level counting Q as the first, is not reached. Repeated components are not added up here,
    // unlike in the reports.
    EXPECT_EQ(gravado("select CDMOVIM, CDMRC, QUANTIDADE from LANCAMOVIM order by IDLANCAMOVIM"),
              (QStringList{"07|Q|1.5", "56|S1|1.5", "56|X|1.5", "56|Y|1.5", "56|S2|3", "56|X|3", "56|Y|3"}));
    // Q is left with 3 - 1.5 = 1.5 in both quantities and has 1.5 as its partial; the three show
    // as 2 because of the rounding cast. The next check reads the partial without it.
    EXPECT_EQ(itens(), (QStringList{"P|10|10|0", "Q|2|2|2", "R|2|2|0"}));
    EXPECT_EQ(gravado("select QUANTPARCIAL from MERCORDEMSERVICO where CDMRC = 'Q'"), QStringList{"1.50"});
    EXPECT_EQ(historico(), "No dia " + hoje() + ", o usuario ANA, deu baixa na matéria prima e criou o produto Q, na "
                           "quantidade PARCIAL de 1,5.");

    // The same order partly served again: the second sentence has two blanks before "de"; a
    // partial that leaves nothing pending finishes the order with its own sentence.
    tdb.exec("delete from MERCORDEMSERVICO where CDMRC <> 'R'");
    // Removing the other two items leaves the history alone, since it is stored on the order's
    // header row. R owes 2 and is served 2, so the order ends as "AS" even though the partial mode
    // was chosen.
    noCabecalho(5, [&](TFrm_CabOrdemServico& cab) {
        digitaParcial(cab, 0, "2");
        escolhe(cab.RgBaixa, 1);
        script.answer(ui::Button::Yes);
        cab.TFrameBotoesDeBaixo1->Btn_Salvar->click();
    });
    EXPECT_EQ(script.lastText(), "Ordem de montagem totalmente atendida e finalizada.");
    EXPECT_EQ(situacao(), "AS");
    // The end of the first sentence is included to pin how the second is joined to it: directly
    // after the full stop, with no blank. Quantities are written without needless decimals, 2 and
    // not 2,00, but 1,5 keeps its comma.
    EXPECT_TRUE(historico().endsWith("1,5.No dia " + hoje() + ", o usuario ANA, deu baixa na matéria prima e criou o produto "
                                     "R, na quantidade PARCIAL  de 2.  Esta ordem de Montagem foi ATENDIDA e FINALIZADA no "
                                     "modo PARCIAL conforme descrito acima, no dia " + hoje() + "."))
        << historico().toStdString();
}

// The added item is A, which is itself a component with a composition of its own. It lets one test
// cover the checks on the code, the clearing of the form between inclusions and a fulfilment that
// touches only the new item.
TEST_F(OrdemMontagemTest, AProductAddedInTheItemFormIsCheckedAndStoredByTheFulfilment)
{
    noCabecalho(5, [&](TFrm_CabOrdemServico& cab) {
        script.onForm<TFrm_DetalhesMercOrdemServico>([&](TFrm_DetalhesMercOrdemServico& d) {
            EXPECT_EQ(d.windowTitle(), "Inclusão de produtos");
            const struct {
                const char* codigo;
                const char* mensagem;
            } recusados[] = {{"ZZ", "O código do produto não foi encontrado."},
                             {"P", "Este produto já está incluso nesta ordem de fabricação."}};
            for (const auto& r : recusados) {
                d.Edt_Merc->setFocus();
                d.Edt_Merc->selectAll();
                QTest::keyClicks(d.Edt_Merc, r.codigo);
                // The code is checked when the field is left, so Tab sets it off. On a refusal the
                // focus must return to the field, which is what allows the next code to be typed
                // there.
                QTest::keyClick(d.Edt_Merc, Qt::Key_Tab);
                EXPECT_EQ(script.lastText(), QString::fromUtf8(r.mensagem));
                EXPECT_TRUE(d.Edt_Merc->hasFocus());
            }
            d.Edt_Merc->selectAll();
            // Typed in lower case and found as A; the remark "urgente" is likewise stored as
            // URGENTE.
            QTest::keyClicks(d.Edt_Merc, "a");
            QTest::keyClick(d.Edt_Merc, Qt::Key_Tab);
            EXPECT_EQ(d.LblDsProduto->text(), "ARMACAO");
            QTest::keyClicks(d.Edt_QtdeParcial, "2");
            QTest::keyClicks(d.Edt_Obs, "urgente");
            d.TFrame21->Btn_Salvar->click();
            // After a save the inclusion form stays open with an empty code, ready for another
            // product. Only the separator remains in the field, and saving in that state must be
            // refused as having no code.
            EXPECT_EQ(d.Edt_Merc->text(), "   -     ");
            d.TFrame21->Btn_Salvar->click();
            EXPECT_EQ(script.lastText(), "O código do produto não foi informado.");
            d.TFrame21->_SairGrp->click();
        });
        cab.TFrameBotoesDeBaixo1->Btn_Incluir->click();
        // The two refused codes and the save without a code must add nothing, so the header holds
        // just P and A.
        ASSERT_EQ(cab.ClientDataSet->recordCount(), 2);
        escolhe(cab.RgBaixa, 0);
        script.answer(ui::Button::Yes);
        cab.TFrameBotoesDeBaixo1->Btn_Salvar->click();
    });
    EXPECT_EQ(script.lastText(), "Atendimento realizado com sucesso.");
    // A owes no product; its raw material is consumed for the 2 typed; P took no part.
    EXPECT_EQ(gravado("select CDMRC, DTENTREGA, cast(QUANTIDADE as integer), cast(SALDO as integer), "
                      "cast(QUANTPARCIAL as integer), OBS from MERCORDEMSERVICO order by CDMRC"),
              (QStringList{"A|" + QDate::currentDate().toString("yyyy-MM-dd") + "|0|-2|2|URGENTE", "P|2026-12-20|10|10|0|<null>"}));
    // The movement is the 3 x 2 = 6 of B that A takes. The item was never owed, so it has
    // QUANTIDADE 0 and its SALDO goes from 0 to -2, while P keeps its 10 and holds the order at
    // "PN".
    EXPECT_EQ(movimentos(), QStringList{"56|B|6|5|001|2026-12-10"});
    EXPECT_EQ(situacao(), "PN");
}

// QUANTIDADE 5 with SALDO 0 is the state after raw material was consumed without making the
// products: 5 are still to be created and nothing is left to consume.
TEST_F(OrdemMontagemTest, AnOrderWithNoRawMaterialLeftWarnsAndItsFinalOnlyMakesTheProducts)
{
    tdb.exec("update MERCORDEMSERVICO set QUANTIDADE = 5, SALDO = 0; update CABORDEMSERVICO set OBSATENDIMENTO = 'X.'");
    noCabecalho(5, [&](TFrm_CabOrdemServico& cab) {
        escolhe(cab.RgBaixa, 0);
        // The warning comes from choosing the option, before any attempt to save.
        EXPECT_EQ(script.lastText(), "Esta ordem de montagem já deu baixa em todas as matérias primas. Somente o atendimento "
                                     "final pode ser feito a fim de criar os produtos que estão no saldo.");
        // A final takes everything still owed, so the choice of what to post disappears and no
        // further product can be included.
        escolhe(cab.RgAtendimento, 1);
        EXPECT_FALSE(cab.RgBaixa->isVisible());
        EXPECT_FALSE(cab.TFrameBotoesDeBaixo1->Btn_Incluir->isEnabled());
        script.answer(ui::Button::Yes);
        cab.TFrameBotoesDeBaixo1->Btn_Salvar->click();
    });
    // Only the entry of the 5 products is posted. Any 56 here would take the same material out of
    // stock a second time.
    EXPECT_EQ(movimentos(), QStringList{"07|P|5|5|001|2026-12-10"});
    EXPECT_EQ(situacao(), "AS");
}

// The movement inserted beforehand stands for material consumed by an earlier partial. Deleting
// the item must not give it back to the stock.
TEST_F(OrdemMontagemTest, AnItemDeletionWritesItsSentenceAndCommitsAndItsMovementsStay)
{
    tdb.exec("update CABORDEMSERVICO set OBSATENDIMENTO = 'Antes.';"
             "insert into LANCAMOVIM (CDMRC, COR, LOJAORG, CDMOVIM, QUANTIDADE, NDCASS) values ('A', '', '001', '56', 8, '5')");
    noCabecalho(5, [&](TFrm_CabOrdemServico& cab) {
        script.answer(ui::Button::Yes);
        cab.TFrameBotoesDeBaixo1->Btn_Excluir->click();
        EXPECT_TRUE(script.texts().contains(
            "Deseja excluir PAINEL MONTADO ?, este registro será definitivamente excluído. Confirma ?"));
        EXPECT_EQ(cab.ClientDataSet->recordCount(), 0);
        // Committed before the header is left without saving.
        EXPECT_TRUE(itens().isEmpty());
        // Leaving by this button asks its own question, so it needs a second Yes after the one
        // that confirmed the deletion.
        script.answer(ui::Button::Yes);
        cab.TFrameBotoesDeBaixo1->Btn_Sair->click();
    });
    // The sentence is added after two blanks and keeps what was there. It names the product by its
    // code, whereas the question to the clerk used the description.
    EXPECT_EQ(historico(), "Antes.  No dia " + hoje() + " o produto P foi excluido pelo usuário ANA.");
    EXPECT_EQ(gravado("select CDMOVIM, CDMRC, cast(QUANTIDADE as integer) from LANCAMOVIM"), QStringList{"56|A|8"});
}

// Two ways for a save to go wrong are checked on the same order. An error partway must undo the
// movements, balances and item already written, and a second workstation must neither post twice
// nor overwrite what the first one did.
TEST_F(OrdemMontagemTest, AFailedOrConcurrentFulfilmentLeavesEverythingAsItWas)
{
    const QStringList saldosAntes = saldos();
    const QStringList itensAntes = itens();
    // A failure in the middle of the posting: the second component's movement is refused.
    tdb.exec("create exception E_TESTE_ORDEM 'falha forcada'");
    {
        // The trigger is sent as one statement through a Query because its body contains
        // semicolons, which in the text given to `tdb.exec` separate statements. Parameter parsing
        // is turned off so that the body is taken as written.
        Query gatilho(tdb.db());
        gatilho.setParamCheck(false);
        // B is the last movement of this order, after P and A. When it is refused, those two are
        // already posted in the same transaction, so an empty list afterwards proves that they
        // were rolled back.
        gatilho.setSql("create trigger TG_TESTE_ORDEM for LANCAMOVIM before insert as begin "
                       "if (new.CDMRC = 'B') then exception E_TESTE_ORDEM; end");
        gatilho.execSql();
        // The trigger takes effect for other connections only once its creation is committed.
        tdb.db().defaultTransaction().commit();
    }
    noCabecalho(5, [&](TFrm_CabOrdemServico& cab) {
        digitaParcial(cab, 0, "4");
        escolhe(cab.RgBaixa, 1);
        script.answer(ui::Button::Yes);
        cab.TFrameBotoesDeBaixo1->Btn_Salvar->click();
        // The header stays open after the failure so the clerk can try again; the test then leaves
        // it through the exit question.
        EXPECT_TRUE(cab.isVisible());
        script.answer(ui::Button::Yes);
        cab.TFrameBotoesDeBaixo1->Btn_Sair->click();
    });
    EXPECT_TRUE(movimentos().isEmpty());
    EXPECT_EQ(saldos(), saldosAntes);
    EXPECT_EQ(itens(), itensAntes);
    EXPECT_EQ(situacao(), "PN");
    EXPECT_EQ(historico(), "");
    // The trigger has to go before the second half, where a fulfilment of the same order does post
    // B.
    tdb.exec("drop trigger TG_TESTE_ORDEM");

    // Another workstation is fulfilling the order (not committed yet): this one posts nothing.
    auto outra = tdb.connectAgain();
    // The reference belongs to the second connection, so `outra` must stay alive until the commit
    // further down.
    Transaction& t2 = outra->defaultTransaction();
    ItemOrdemMontagem item;
    item.produto = "P";
    item.entrega = QDate(2026, 12, 20);
    // Calls the fulfilment directly, without forms, and leaves it uncommitted so that its rows
    // stay locked. The item carries only its product and delivery date; the 10 that ends up posted
    // comes from the stored row.
    TOrdemMontagem(t2, "BETO").Atende({5, "001", QDate(2026, 12, 10), {}, {}}, {item}, ModoAtendimento::Final);
    script.clearMessages();
    noCabecalho(5, [&](TFrm_CabOrdemServico& cab) {
        escolhe(cab.RgAtendimento, 1);
        script.answer(ui::Button::Yes);
        cab.TFrameBotoesDeBaixo1->Btn_Salvar->click();
        EXPECT_TRUE(cab.isVisible());
        // The save runs into the rows the other transaction holds. It must end with this message,
        // leaving the header open, and not wait or post anything.
        EXPECT_EQ(script.lastText(), "Este registro está sendo alterado em outra estação.\rAguarde um instante e grave de novo.");
        // The commit is made while this header is still open. The form therefore holds an order it
        // loaded as pending, and the next save can only refuse it by looking at the database
        // again.
        t2.commit();
        // Once the other one committed, the order is served.
        script.answer(ui::Button::Yes);
        cab.TFrameBotoesDeBaixo1->Btn_Salvar->click();
        EXPECT_EQ(script.lastText(), "Esta ordem de montagem já foi atendida.");
        script.answer(ui::Button::Yes);
        cab.TFrameBotoesDeBaixo1->Btn_Sair->click();
    });
    // One set of movements, and by one user: neither of the two attempts made from the form left a
    // row behind.
    EXPECT_EQ(movimentos(), (QStringList{"07|P|10|5|001|2026-12-10", "56|A|20|5|001|2026-12-10", "56|B|60|5|001|2026-12-10"}));
    EXPECT_EQ(gravado("select distinct USUARIO from LANCAMOVIM"), QStringList{"BETO"});
}

// The order is opened through the list of served orders, the trailing 1 of the call. Everything
// that could change it must be disabled, while the history and the exit stay available.
TEST_F(OrdemMontagemTest, AServedOrderOpensReadOnlyWithItsHistory)
{
    tdb.exec("update CABORDEMSERVICO set STATUS = 'A', JAPRODUZIU = 'S', OBSATENDIMENTO = 'Primeira.  Segunda.'");
    noCabecalho(5, [&](TFrm_CabOrdemServico& cab) {
        auto* barra = cab.TFrameBotoesDeBaixo1;
        for (QWidget* w : std::initializer_list<QWidget*>{barra->Btn_Incluir, barra->Btn_Alterar, barra->Btn_Excluir,
                                                          barra->Btn_Salvar, cab.Dtp_Data, cab.Edt_ObsEncarregado,
                                                          cab.Edt_ObsMontador, cab.Dbg_Grid})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_TRUE(cab.BtnHistorico->isEnabled());
        EXPECT_TRUE(barra->Btn_Sair->isEnabled());
        EXPECT_FALSE(cab.RgBaixa->isVisible());
        // The served order is shown as a final, option 1, with the stock choice hidden as when a
        // final is chosen by hand.
        EXPECT_EQ(cab.RgAtendimento->ItemIndex(), 1);
        script.onForm<TFrm_HistoricoOrdem>([&](TFrm_HistoricoOrdem& h) {
            EXPECT_EQ(h.windowTitle(), "Histórico de operações da ordem de montagem");
            EXPECT_EQ(h.Memo1->toPlainText(), "Primeira.  Segunda.");
            // Typing into the history must have no effect: neither the form nor leaving the order
            // may store it, which the check after the header is closed confirms.
            QTest::keyClicks(h.Memo1, "apagar");
            h.BtnSair->click();
        });
        cab.BtnHistorico->click();
        script.answer(ui::Button::Yes);
        barra->Btn_Sair->click();
    }, 1);
    EXPECT_EQ(historico(), "Primeira.  Segunda.");
    EXPECT_TRUE(movimentos().isEmpty());
}

// Orders 4 and 5 are pending and 6 is served, all in store 001; order 8 belongs to store 002 and
// must never appear. Its PEDIDOS of '1' would put it first after the sort, so a lost store filter
// shows at once.
TEST_F(OrdemMontagemTest, TheListShowsTheStoresOrdersBySituationColouredAndSortsOnATitleClick)
{
    tdb.exec("update CABORDEMSERVICO set PEDIDOS = '7,9' where ORDEM = 5;"
             "insert into CABORDEMSERVICO (ORDEM, CDLOJA, DTORDEM, STATUS, PEDIDOS) values (4, '001', '2026-12-01', 'P', '9');"
             "insert into CABORDEMSERVICO (ORDEM, CDLOJA, DTORDEM, STATUS, PEDIDOS) values (6, '001', '2026-12-02', 'A', '3');"
             "insert into CABORDEMSERVICO (ORDEM, CDLOJA, DTORDEM, STATUS, PEDIDOS) values (8, '002', '2026-12-03', 'P', '1')");
    naLista<TFrm_ConsCabOrdemServico>("OrdemMontagem", [&](TFrm_ConsCabOrdemServico& lista) {
        EXPECT_EQ(lista.windowTitle(), "Ordem de montagem da empresa:  001   -  LOJA UM");
        EXPECT_EQ(titulosGrade(lista), (QStringList{"Ordem", "Pedidos desta ordem", "Data", "Cadastrado Por", "Em",
                                                    "Alterado Por", "Em", "Status"}));
        // Nothing can be included from this list; an assembly order is created from the sales
        // orders, as a later test does.
        EXPECT_FALSE(lista.TFrameBase1->TbIncluir->isVisible());
        EXPECT_EQ(numeros(lista), "4,5");
        // Situation 0 lists the pending orders, 1 the served ones and 2 both. Going back to 0 and
        // 2 shows that each choice replaces the previous filter instead of adding to it. The
        // sequence ends on 2 because the colour checks need both kinds in view.
        const struct {
            int situacao;
            const char* ordens;
        } casos[] = {{1, "6"}, {2, "4,5,6"}, {0, "4,5"}, {2, "4,5,6"}};
        for (const auto& c : casos) {
            escolhe(lista.RgSituacao, c.situacao);
            EXPECT_EQ(numeros(lista), c.ordens) << c.situacao;
        }
        // Row 0 is order 4, pending and red; row 2 is order 6, served and navy.
        EXPECT_EQ(lista.CorTextoLinha(0), QColor(Qt::red));
        EXPECT_EQ(lista.CorTextoLinha(2), QColor(0, 0, 0x80));
        // The title of "Pedidos desta ordem": the list in that order, still the store's and the
        // situation's, and the column search on it.
        QString pesquisa;
        // Clicking a title sorts the list and also opens the column search, so the handler must be
        // in place before the click. It notes which column the search is for and closes it.
        script.onForm<TFrm_PesqGeral>([&](TFrm_PesqGeral& p) {
            pesquisa = p.Lbl_Pesquisa->text();
            p.close();
        });
        QHeaderView* h = lista.Dbg_Grid->horizontalHeader();
        // Section 1 is the second column. The position is taken from the header itself, a few
        // pixels inside the section, so it holds whatever the column widths are.
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(1) + 5, h->height() / 2));
        EXPECT_EQ(script.pendingForms(), 0);
        EXPECT_EQ(pesquisa, "Pedidos desta ordem");
        // PEDIDOS is sorted as text: '3', '7,9', '9', which gives orders 6, 5 and 4.
        EXPECT_EQ(numeros(lista), "6,5,4");
        lista.close();
    });
}

// A deletion touches the order, its items, the sales orders it was made from and the audit table,
// and these must change together or not at all. Sales order 3 belongs to order 6 and is there to
// show that only the links of the deleted order are released.
TEST_F(OrdemMontagemTest, DeletingAPendingOrderFreesItsSalesOrdersKeepsItsMovementsAndIsAudited)
{
    tdb.exec("insert into CABORDEMSERVICO (ORDEM, CDLOJA, DTORDEM, STATUS) values (4, '001', '2026-12-01', 'P');"
             "insert into CABORDEMSERVICO (ORDEM, CDLOJA, DTORDEM, STATUS, PEDIDOS) values (6, '001', '2026-12-02', 'A', '3');"
             "insert into MERCORDEMSERVICO (ORDEM, CDMRC, QUANTIDADE, SALDO) values (6, 'P', 0, 0);"
             "insert into CABPEDVENDAS (NPEDIDO, CDLOJA, SITUACAO, ORDEM, FABRICACAO) values (7, '001', 'P', 5, 'F');"
             "insert into CABPEDVENDAS (NPEDIDO, CDLOJA, SITUACAO, ORDEM, FABRICACAO) values (9, '001', 'P', 5, 'F');"
             "insert into CABPEDVENDAS (NPEDIDO, CDLOJA, SITUACAO, ORDEM, FABRICACAO) values (3, '001', 'A', 6, 'F');"
             "insert into LANCAMOVIM (CDMRC, COR, LOJAORG, CDMOVIM, QUANTIDADE, NDCASS) values ('P', '', '001', '07', 4, '5')");
    // Reads the five tables that matter into one list, so a single comparison shows whether a
    // refused or failed deletion changed any of them.
    auto estado = [&] {
        return gravado("select ORDEM, STATUS from CABORDEMSERVICO order by ORDEM")
               + gravado("select ORDEM, CDMRC from MERCORDEMSERVICO order by ORDEM")
               + gravado("select NPEDIDO, ORDEM, FABRICACAO from CABPEDVENDAS order by NPEDIDO")
               + gravado("select TELA, OBS from USUARIOFEZ") + gravado("select CDMOVIM, NDCASS from LANCAMOVIM");
    };
    const QStringList antes = estado();
    // `situacao` must be the one in which the list shows the order, otherwise it cannot be
    // located. `confirma` says whether the question is expected: a served order is refused before
    // it is asked.
    auto exclui = [&](int situacao, int ordem, bool confirma) {
        naLista<TFrm_ConsCabOrdemServico>("OrdemMontagem", [&](TFrm_ConsCabOrdemServico& lista) {
            escolhe(lista.RgSituacao, situacao);
            ASSERT_TRUE(lista.Qr_Lista->locate("ORDEM", ordem));
            if (confirma)
                script.answer(ui::Button::Yes);
            QTest::keyClick(lista.Dbg_Grid, Qt::Key_Delete);
            lista.close();
        });
    };

    // A served order is refused.
    exclui(1, 6, false);
    EXPECT_EQ(script.lastText(), "Esta ordem de montagem já foi atendida.");
    EXPECT_EQ(estado(), antes);

    // A failure before the commit (the audit row refused) leaves everything as it was.
    tdb.exec("create exception E_TESTE_AUDITORIA 'falha forcada'");
    {
        Query gatilho(tdb.db());
        gatilho.setParamCheck(false);
        // Refusing the audit row shows that it is written in the same transaction as the deletion:
        // if it fails, the order, its items and its sales links must still be there.
        gatilho.setSql("create trigger TG_TESTE_AUDITORIA for USUARIOFEZ before insert as begin "
                       "exception E_TESTE_AUDITORIA; end");
        gatilho.execSql();
        tdb.db().defaultTransaction().commit();
    }
    exclui(0, 5, true);
    EXPECT_EQ(estado(), antes);
    // Without the trigger the same deletion, on the same data, is expected to go through.
    tdb.exec("drop trigger TG_TESTE_AUDITORIA");

    script.clearMessages();
    exclui(0, 5, true);
    EXPECT_EQ(script.texts().value(0), "Deseja excluir a ordem de montagem nº : 5 ?");
    EXPECT_EQ(gravado("select ORDEM from CABORDEMSERVICO order by ORDEM"), (QStringList{"4", "6"}));
    EXPECT_EQ(gravado("select ORDEM from MERCORDEMSERVICO"), QStringList{"6"});
    // Sales orders 7 and 9 lose both the order number and the F mark. An F keeps a sales order out
    // of the assembly chooser in a later test, so clearing it lets them be chosen again.
    EXPECT_EQ(gravado("select NPEDIDO, ORDEM, FABRICACAO from CABPEDVENDAS order by NPEDIDO"),
              (QStringList{"3|6|F", "7|<null>|<null>", "9|<null>|<null>"}));
    EXPECT_EQ(gravado("select CDMOVIM, NDCASS from LANCAMOVIM"), QStringList{"07|5"});
    exclui(0, 4, true);
    // Order 4 has no sales orders, so its sentence ends right after "pedido(s) ", trailing blank
    // included.
    EXPECT_EQ(gravado("select TELA, USUARIO, OBS from USUARIOFEZ order by DATA"),
              (QStringList{"Tela ordens de montagem|ANA|Excluiu a ordem de montagem 5,  com o(s) pedido(s) 7,9",
                           "Tela ordens de montagem|ANA|Excluiu a ordem de montagem 4,  com o(s) pedido(s) "}));
}

// The report works from the pending SALDO, set to 4 here, and not from the quantity of 10. P then
// needs 4 x 2 = 8 A and 8 x 3 = 24 B. C is also a component of P but has no equipment, so it
// appears on no page.
TEST_F(OrdemMontagemTest, TheCuttingProgrammeListsEachEquipmentsRawMaterialOnItsOwnPage)
{
    // P = 2 x A (S1) + 1 x C (no equipment); A = 3 x B (S2); Q = 1 x A, due the next day.
    tdb.exec("insert into EQUIPAMENTOS (CDEQUIP, DESCEQUIP) values ('S1', 'SERRA UM');"
             "insert into EQUIPAMENTOS (CDEQUIP, DESCEQUIP) values ('S2', 'SERRA DOIS');"
             "update MERCAD set CDEQUIP = 'S1' where CDMRC = 'A';"
             "update MERCAD set CDEQUIP = 'S2' where CDMRC = 'B';"
             "insert into MERCAD (CDMRC, DESCRMERC, STATUS) values ('C', 'CHAPA', 'A');"
             "insert into MERCAD (CDMRC, DESCRMERC, STATUS) values ('Q', 'QUADRO', 'A');"
             "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST) values ('C', '', '001', 'A', 5);"
             "insert into COMPOSICAOMRC (CDMRC, CDMRC1, QTDE) values ('P', 'C', 1);"
             "insert into COMPOSICAOMRC (CDMRC, CDMRC1, QTDE) values ('Q', 'A', 1);"
             "update MERLOJ set SDATEST = 10 where CDMRC = 'B';"
             "update MERCORDEMSERVICO set SALDO = 4;"
             "insert into MERCORDEMSERVICO (ORDEM, CDMRC, DTENTREGA, QUANTIDADE, SALDO) values (5, 'Q', '2026-12-21', 1, 1);"
             "insert into TEMPENCARREGADO (USUARIO, CDMRC, QTDE) values ('BETO', 'A', 1)");
    const struct {
        // Both ends are included. The first period takes only P, due on the 20th; the second adds
        // Q, due on the 21st, whose 1 A brings the totals to 8 + 1 = 9 A and 24 + 3 = 27 B. The
        // last column is stock less need, so B gives 10 - 24 = -14, printed in red.
        QDate de, ate;
        QList<QStringList> paginas;
    } casos[] = {
        // Equal dates take the items due that day.
        {QDate(2026, 12, 20), QDate(2026, 12, 20),
         {{"[SERRA UM]", "A|ARMACAO|8,00|100,00|92,00"}, {"[SERRA DOIS]", "B|BARRA|24,00|10,00|-14,00#red"}}},
        // A component of two items and two paths: one line with the sum.
        {QDate(2026, 12, 20), QDate(2026, 12, 21),
         {{"[SERRA UM]", "A|ARMACAO|9,00|100,00|91,00"}, {"[SERRA DOIS]", "B|BARRA|27,00|10,00|-17,00#red"}}},
        {QDate(2026, 12, 22), QDate(2026, 12, 31), {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ate.toString().toStdString());
        script.clearMessages();
        QList<QStringList> paginas;
        naLista<TFrm_RelProgramaDeCorte>("RelatorioCorte", [&](TFrm_RelProgramaDeCorte& r) {
            EXPECT_EQ(r.windowTitle(), "Programa de corte");
            EXPECT_EQ(r.TFrame11->Label1->text(), "Relatório de corte ");
            digitaData(r.DtInicial, c.de);
            digitaData(r.DtFinal, c.ate);
            // Stops the case here if the typed digits did not give the intended date, before a
            // wrong period shows up as wrong pages.
            ASSERT_EQ(r.DtFinal->date(), c.ate);
            // No preview opens for a period without items. Registering the handler in that case
            // would leave it pending and fail the check below.
            if (!c.paginas.isEmpty())
                capturaPrevia(paginas);
            r.TFrame11->TBLISTAR->click();
            EXPECT_EQ(script.pendingForms(), 0);
            // The waiting label and the button must return to their resting state in the empty
            // case as well as after a printed report.
            EXPECT_FALSE(r.LblAguarde->isVisible());
            EXPECT_TRUE(r.TFrame11->TBLISTAR->isEnabled());
            r.close();
        });
        EXPECT_EQ(paginas, c.paginas);
        if (c.paginas.isEmpty())
            EXPECT_EQ(script.lastText(), "Não foi encontrado saldo de matéria prima a ser feito no período informado.");
        // The user's work rows are gone; another user's stay.
        EXPECT_EQ(insumosDosUsuarios(), QStringList{"BETO|A"});
    }
}

// With a SALDO of 5 the needs are 5 x 2 = 10 A, 10 x 3 = 30 B and 5 C. With a SALDO of 0 the
// expected figures are those of a single unit: 2 A, 6 B and 1 C. D is part of P but gets no line,
// having no stock row in the store.
TEST_F(OrdemMontagemTest, TheSuppliesSummarySumsTheOrdersRawMaterialAgainstTheStockAndPostsNothing)
{
    // P = 2 x A + 1 x C; A = 3 x B; D has no row in the store.
    tdb.exec("insert into MERCAD (CDMRC, DESCRMERC, STATUS) values ('C', 'CHAPA', 'A');"
             "insert into MERCAD (CDMRC, DESCRMERC, STATUS) values ('D', 'DOBRADICA', 'A');"
             "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST) values ('C', '', '001', 'A', 5);"
             "insert into COMPOSICAOMRC (CDMRC, CDMRC1, QTDE) values ('P', 'C', 1);"
             "insert into COMPOSICAOMRC (CDMRC, CDMRC1, QTDE) values ('P', 'D', 1);"
             "update CABORDEMSERVICO set OBS = 'CONFERIR MEDIDAS';"
             "insert into TEMPENCARREGADO (USUARIO, CDMRC, QTDE) values ('BETO', 'A', 1)");
    const struct {
        int saldo;
        QStringList linhas;
    } casos[] = {
        {5, {"A|ARMACAO|10,00|100,00|90,00", "B|BARRA|30,00|100,00|70,00", "C|CHAPA|5,00|5,00|0,00"}},
        {0, {"A|ARMACAO|2,00|100,00|98,00", "B|BARRA|6,00|100,00|94,00", "C|CHAPA|1,00|5,00|4,00"}},
    };
    for (const auto& c : casos) {
        tdb.exec(QStringLiteral("update MERCORDEMSERVICO set SALDO = %1").arg(c.saldo));
        // Twice: the same figures, and nothing posted.
        for (int vez = 0; vez < 2; ++vez) {
            QList<QStringList> paginas;
            QStringList cabecalho;
            naLista<TFrm_ConsCabOrdemServico>("OrdemMontagem", [&](TFrm_ConsCabOrdemServico& lista) {
                script.onForm<TFrm_RelEscolhaComposicao>([&](TFrm_RelEscolhaComposicao& f) {
                    // Option 0 prints the supplies summary; option 1, used by a later test, prints
                    // the assembly sheet.
                    escolhe(f.RgImprime, 0);
                    capturaPrevia(paginas);
                    f.spdImprimir->click();
                    // The captured preview keeps only the detail lines, so the page's full texts
                    // are read from the report itself to check the headings and the absence of D.
                    cabecalho = f.QuickRep2.document().pages.at(0).texts();
                });
                // On this list Shift opens the choice of what to print for the current order.
                QTest::keyClick(lista.Dbg_Grid, Qt::Key_Shift);
                EXPECT_EQ(principal->ContextoMenu, "Ordem");
                lista.close();
            });
            for (const char* texto : {"INSUMOS", "001   -  LOJA UM", "Ordem de Montagem nº 5", "CONFERIR MEDIDAS",
                                      "PEDIDOS DESTA ORDEM:  7,9"})
                EXPECT_TRUE(cabecalho.contains(QString::fromUtf8(texto))) << texto;
            // A single page is expected: this summary is not split by equipment as the cutting
            // programme is.
            EXPECT_EQ(paginas, QList<QStringList>{c.linhas});
            EXPECT_FALSE(cabecalho.contains("DOBRADICA"));
            EXPECT_TRUE(movimentos().isEmpty());
            EXPECT_EQ(insumosDosUsuarios(), QStringList{"BETO|A"});
        }
    }

    // The empty cases.
    naLista<TFrm_ConsCabOrdemServico>("OrdemMontagem", [&](TFrm_ConsCabOrdemServico& lista) {
        tdb.exec("delete from MERCORDEMSERVICO");
        // Three kinds of emptiness have three answers: an order without items, an item such as B
        // that has no composition, and a list without orders. The item is inserted while the form
        // is open, so the second click must read the database again.
        script.onForm<TFrm_RelEscolhaComposicao>([&](TFrm_RelEscolhaComposicao& f) {
            escolhe(f.RgImprime, 0);
            f.spdImprimir->click();
            EXPECT_EQ(script.lastText(), "Arquivo Vazio.");
            tdb.exec("insert into MERCORDEMSERVICO (ORDEM, CDMRC, QUANTIDADE, SALDO) values (5, 'B', 1, 1)");
            f.spdImprimir->click();
            EXPECT_EQ(script.lastText(), "Relatório sem dados.");
            f.close();
        });
        QTest::keyClick(lista.Dbg_Grid, Qt::Key_Shift);
        // There are no served orders, so the list is empty and Shift must answer with a message
        // without opening the form.
        escolhe(lista.RgSituacao, 1);
        QTest::keyClick(lista.Dbg_Grid, Qt::Key_Shift);
        EXPECT_EQ(script.lastText(), "Arquivo vazio.");
        lista.close();
    });
}

// Marks the chooser's rows whose text starts with one of `inicios`, from the keyboard.
void MarcaLinhasOrdem(TFrm_EscolhaLocal& e, const QStringList& inicios)
{
    // An empty `inicios` marks nothing. Space toggles the mark, so a row that matched two of the
    // prefixes would end up unmarked. Callers add a blank, as in "7 ", so that the prefix stands
    // for the whole number and not for one that merely begins with it.
    for (int i = 0; i < e.ChkLojas->count(); ++i)
        for (const QString& inicio : inicios)
            if (e.ChkLojas->item(i)->text().startsWith(inicio)) {
                e.ChkLojas->setFocus();
                // Space acts on the current row, so the row is made current before the key is
                // sent.
                e.ChkLojas->setCurrentRow(i);
                QTest::keyClick(e.ChkLojas, Qt::Key_Space);
            }
}

// Sales orders 7 and 9 both ask for A, and 11 is left unmarked on purpose. Order 12 already has
// the F mark and must not be offered. The planning row of BETO is there to show that only the
// current user's rows are rewritten.
TEST_F(OrdemMontagemTest, MarkedSalesOrdersBecomeOneAssemblyOrderInOneCommit)
{
    tdb.exec("delete from MERCORDEMSERVICO; delete from CABORDEMSERVICO;"
             "insert into CLIENTES (CDCLIE, NOME, STATUS) values (3, 'MARIA', 'A');"
             "insert into CABPEDVENDAS (NPEDIDO, CDLOJA, CDCLIE, SITUACAO, DTPEDIDO) values (7, '001', 3, 'P', current_date);"
             "insert into CABPEDVENDAS (NPEDIDO, CDLOJA, CDCLIE, SITUACAO, DTPEDIDO) values (9, '001', 3, 'P', current_date);"
             "insert into CABPEDVENDAS (NPEDIDO, CDLOJA, CDCLIE, SITUACAO, DTPEDIDO) values (11, '001', 3, 'P', current_date);"
             "insert into CABPEDVENDAS (NPEDIDO, CDLOJA, CDCLIE, SITUACAO, DTPEDIDO, FABRICACAO) "
             "values (12, '001', 3, 'P', current_date, 'F');"
             "insert into MERCPEDVENDAS (NPEDIDO, CDMRC, COR, QTPEDIDA, DTENTREGA) values (7, 'A', '', 5, '2026-05-10');"
             "insert into MERCPEDVENDAS (NPEDIDO, CDMRC, COR, QTPEDIDA, DTENTREGA) values (9, 'A', '', 3, '2026-05-12');"
             "insert into MERCPEDVENDAS (NPEDIDO, CDMRC, COR, QTPEDIDA, DTENTREGA) values (11, 'B', '', 2, '2026-05-13');"
             "update MERCAD set GRUPO = 'G1', CDMRCFRN = 'ARM-01' where CDMRC = 'A';"
             "insert into TEMPMONTAGEM (USUARIO, CDMRC, OP) values ('BETO', 'A', 99)");
    // Covers the order, its items, the links on the sales orders and the planning rows, so the
    // attempt with nothing marked and the failed one can both be compared with the starting point.
    auto estado = [&] {
        return gravado("select ORDEM, CDLOJA, STATUS, PEDIDOS from CABORDEMSERVICO")
               + gravado("select ORDEM, CDMRC, DTENTREGA, cast(QUANTIDADE as integer), cast(QUANTPREV as integer), "
                         "cast(SALDO as integer) from MERCORDEMSERVICO")
               + gravado("select NPEDIDO, ORDEM, FABRICACAO from CABPEDVENDAS order by NPEDIDO")
               + gravado("select USUARIO, CDMRC, ESTATUAL, DIFERENCA, OP, PREVESTFINAL, ESTREALFINAL from TEMPMONTAGEM "
                         "order by USUARIO");
    };
    const QStringList antes = estado();
    // `marcados` empty: Ok with nothing marked, then Sair.
    auto cria = [&](const QStringList& marcados) {
        naLista<TFrm_ConsPedVendas>("PedidosClientes", [&](TFrm_ConsPedVendas& lista) {
            script.onForm<TFrm_EscolhaLocal>([&](TFrm_EscolhaLocal& e) {
                EXPECT_EQ(e.LblTitulo->text(), "Escolha os pedidos para montagem");
                QStringList linhas;
                for (int i = 0; i < e.ChkLojas->count(); ++i)
                    linhas << e.ChkLojas->item(i)->text();
                // The number is padded to a fixed width before the customer's name. Order 12 is
                // not among the rows.
                EXPECT_EQ(linhas, (QStringList{"7           MARIA", "9           MARIA", "11          MARIA"}));
                MarcaLinhasOrdem(e, marcados);
                e.TFrame21->Btn_Salvar->click();
                // The chooser closes itself when the order is created. If it is still open, the
                // save did not go through, and the test leaves by the exit button so that the list
                // can be closed.
                if (e.isVisible())
                    e.TFrame21->_SairGrp->click();
            });
            lista.BtnTransfere->click();
            EXPECT_EQ(script.pendingForms(), 0);
            lista.close();
        });
    };

    cria({});
    EXPECT_EQ(script.lastText(), "Você não selecionou nenhum pedido.");
    EXPECT_EQ(estado(), antes);

    // A failure in the middle (the second line refused) leaves nothing.
    tdb.exec("create exception E_TESTE_CRIACAO 'falha forcada'");
    {
        Query gatilho(tdb.db());
        gatilho.setParamCheck(false);
        // The refusal falls on one of the two marked sales orders, so the creation fails when it
        // comes to link order 9. No order, item, link or planning row may remain from it.
        gatilho.setSql("create trigger TG_TESTE_CRIACAO for CABPEDVENDAS before update as begin "
                       "if (new.NPEDIDO = 9) then exception E_TESTE_CRIACAO; end");
        gatilho.execSql();
        tdb.db().defaultTransaction().commit();
    }
    cria({"7 ", "9 "});
    EXPECT_EQ(estado(), antes);
    tdb.exec("drop trigger TG_TESTE_CRIACAO");

    script.clearMessages();
    cria({"7 ", "9 "});
    // The number is read back, not assumed, and then used in the message, the links and the
    // planning rows, which must agree on it.
    const QString ordem = gravado("select ORDEM from CABORDEMSERVICO").value(0);
    ASSERT_FALSE(ordem.isEmpty());
    EXPECT_EQ(script.lastText(), "Os pedidos que foram selecionados estão na ordem de montagem de numero: " + ordem
                                     + " da empresa: 001   -  LOJA UM");
    EXPECT_EQ(gravado("select CDLOJA, STATUS, PEDIDOS, USUARIOCAD from CABORDEMSERVICO"), QStringList{"001|P|7,9|ANA"});
    // The two lines of A become one item of 5 + 3 = 8 with the later of the two delivery dates.
    // The quantity, the planned quantity and the balance start equal.
    EXPECT_EQ(gravado("select CDMRC, DTENTREGA, cast(QUANTIDADE as integer), cast(QUANTPREV as integer), cast(SALDO as integer) "
                      "from MERCORDEMSERVICO"),
              QStringList{"A|2026-05-12|8|8|8"});
    EXPECT_EQ(gravado("select NPEDIDO, ORDEM, FABRICACAO from CABPEDVENDAS order by NPEDIDO"),
              (QStringList{"7|" + ordem + "|F", "9|" + ordem + "|F", "11|<null>|<null>", "12|<null>|F"}));
    // The planning rows: every ordered quantity 0, so the stock alone decides; another user's row stays.
    EXPECT_EQ(gravado("select USUARIO, CDMRC, CDLOJA, GRUPAO, APELIDO, ORDEM, ESTATUAL, MEDIA, SUGESTMINIMO, DIFERENCA, OP, "
                      "PREVESTFINAL, ESTREALFINAL from TEMPMONTAGEM order by USUARIO"),
              (QStringList{"ANA|A|001|G1|ARM|" + ordem + "|100|0.00|0.00|100|-100|0|100", "BETO|A|<null>|<null>|<null>|<null>|"
                                                                                           "<null>|<null>|<null>|<null>|99|<null>|<null>"}));
}

// X1 and X2 share group G1 in the proportion 3 to 1, so MEDIA is 75 and 25. Multiplied by the
// group's minimum of 10 this gives 750 and 250. X3 is alone in its group and takes 100.
TEST_F(OrdemMontagemTest, ThePlanningSharesEachGroupsMinimumStockByTheOrderedQuantities)
{
    tdb.exec("insert into GRUPOMONTAGEM (GRUPO, DESCRICAO, ESTMIN) values ('G1', 'QUADROS', 10);"
             "insert into TEMPMONTAGEM (USUARIO, CDMRC, GRUPAO, ESTATUAL, QTDEPEDIDA) values ('ANA', 'X1', 'G1', 100, 3);"
             "insert into TEMPMONTAGEM (USUARIO, CDMRC, GRUPAO, ESTATUAL, QTDEPEDIDA) values ('ANA', 'X2', 'G1', 0, 1);"
             "insert into TEMPMONTAGEM (USUARIO, CDMRC, GRUPAO, ESTATUAL, QTDEPEDIDA) values ('ANA', 'X3', 'G9', 4, 2);"
             "insert into TEMPMONTAGEM (USUARIO, CDMRC, GRUPAO, ESTATUAL, QTDEPEDIDA) values ('BETO', 'X1', 'G1', 100, 3)");
    // For X1, DIFERENCA is 100 - 750 = -650, OP is the 3 ordered plus 650 = 653, PREVESTFINAL is
    // 100 + 653 - 3 = 750 and ESTREALFINAL is 100 - 3 = 97. Results may be negative: X3 has 4 in
    // stock, no minimum and 2 ordered, so its OP is 2 - 4 = -2. The same figures for BETO must
    // remain null.
    CalculaPlanejamentoMontagem(dm->IBTransactionQuiroval, "ANA", 5);
    dm->IBTransactionQuiroval.commitRetaining();
    EXPECT_EQ(gravado("select USUARIO, CDMRC, MEDIA, SUGESTMINIMO, CORRECAO, DIFERENCA, OP, PREVESTFINAL, ESTREALFINAL, ORDEM "
                      "from TEMPMONTAGEM order by USUARIO, CDMRC"),
              (QStringList{"ANA|X1|75.00|750.00|750|-650|653|750|97|5", "ANA|X2|25.00|250.00|250|-250|251|250|-1|5",
                           // No GRUPOMONTAGEM row: a minimum of 0.
                           "ANA|X3|100.00|0.00|0|4|-2|0|2|5",
                           "BETO|X1|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>"}));
    // An order list longer than PEDIDOS holds is refused before anything is written.
    QList<int> muitos;
    // Twelve numbers of nine digits with eleven commas between them make a text of 119 characters.
    for (int i = 0; i < 12; ++i)
        muitos << 100000000 + i;
    EXPECT_THROW(CriaOrdemDosPedidos(dm->IBTransactionQuiroval, "ANA", "001", muitos), ErroDeEntrada);
    // Committing after the refusal brings out anything written before the exception; the count of
    // 1 is the order seeded by the fixture.
    dm->IBTransactionQuiroval.commitRetaining();
    EXPECT_EQ(gravado("select count(*) from CABORDEMSERVICO"), QStringList{"1"});
}

// The sheet is printed by product group, so P is given a group here. The path goes from the list
// through the print choice to the group chooser and then the preview, each handler being
// registered by the one before it.
TEST_F(OrdemMontagemTest, TheAssemblySheetPrintsTheMarkedGroupsOfTheOrder)
{
    tdb.exec("insert into GRUPO (CDGRUPO, DESCRGRUPO) values ('01', 'PAINEIS');"
             "update MERCAD set CDGRUPO = '01', VENDASN = 'S' where CDMRC = 'P';"
             "update CABORDEMSERVICO set OBSMONTADOR = 'USAR COLA BRANCA'");
    auto imprime = [&](std::function<void(TFrm_EscolhaLocal&)> escolhe) {
        naLista<TFrm_ConsCabOrdemServico>("OrdemMontagem", [&](TFrm_ConsCabOrdemServico& lista) {
            script.onForm<TFrm_RelEscolhaComposicao>([&](TFrm_RelEscolhaComposicao& f) {
                // The lambda's parameter has the same name as the fixture's helper and hides it,
                // so the helper has to be called through `this`.
                this->escolhe(f.RgImprime, 1);
                script.onForm<TFrm_EscolhaLocal>(escolhe);
                f.spdImprimir->click();
                EXPECT_EQ(principal->ContextoMenu, "Ordem");
                f.close();
            });
            QTest::keyClick(lista.Dbg_Grid, Qt::Key_Shift);
            EXPECT_EQ(script.pendingForms(), 0);
            lista.close();
        });
    };
    // Declared outside the handlers because it is filled in while the preview is open and read
    // only after the forms have closed.
    QStringList folha;
    imprime([&](TFrm_EscolhaLocal& e) {
        EXPECT_EQ(e.LblTitulo->text(), "Assinale os Grupos da ordem escolhida a imprimir.");
        ASSERT_EQ(e.ChkLojas->count(), 1);
        EXPECT_EQ(e.ChkLojas->item(0)->text(), "01 PAINEIS");
        e.TFrame21->Btn_Salvar->click();
        // With no group marked the chooser refuses and stays open, which lets the same form be
        // used for the successful attempt.
        EXPECT_EQ(script.lastText(), "Você não definiu nenhum grupo.");
        MarcaLinhasOrdem(e, {"01"});
        // Registered only now, since the refused attempt above must not open a preview.
        script.onForm<report::ReportPreview>([&](report::ReportPreview& p) {
            folha = p.document().texts();
            p.BtnFechar->click();
        });
        e.TFrame21->Btn_Salvar->click();
        EXPECT_FALSE(e.isVisible());
    });
    EXPECT_TRUE(folha.contains(principal->NomeEmpresa)) << principal->NomeEmpresa.toStdString();
    for (const char* texto : {"MONTAGEM", "Ordem de Montagem nº 5", "PEDIDOS DESTA ORDEM:  7,9",
                              "USAR COLA BRANCA", "P", "PAINEL MONTADO", "10,00", "20/12/2026"})
        EXPECT_TRUE(folha.contains(QString::fromUtf8(texto))) << texto;

    // Products without a composition: the message, no sheet.
    tdb.exec("delete from COMPOSICAOMRC");
    // Earlier messages are dropped because the final check compares the complete list of texts,
    // proving that this one is the only message shown.
    script.clearMessages();
    // The handler still has to run, as the helper expects no form to be left pending, but the
    // chooser must not be visible when it does.
    imprime([](TFrm_EscolhaLocal& e) { EXPECT_FALSE(e.isVisible()); });
    EXPECT_EQ(script.texts(), QStringList{"Esta ordem de montagem não tem produtos com insumos em sua composição."});
}

} // namespace
