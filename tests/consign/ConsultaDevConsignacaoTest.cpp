// The one-note consignment-return list on a real database, opened from its menu entry: the
// current store's returns of both kinds, the refusals of several-note returns, the alteration
// prepared for the editor, the deletion, the printed return and its sums.
#include "tests/consign/AmbienteDevConsig.h"

#include "core/MenuPrincipal.h"
#include "core/PesqGeral.h"
#include "core/VXSystem.h"
#include "platform/Caminhos.h"
#include "platform/ReportPreview.h"

#include "tests/fiscal/ConferenciaLayoutNfe.h"

#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QHeaderView>

namespace {

// Three returns exist before a test starts: umaNota (one note, consignment 50), 900 (consignment
// number 0, the several-note kind) and 901, which goes to store 002. Tests count on this set, so
// another seeded return changes the expected lists and the count of 3.
class ConsultaDevConsignacaoTest : public AmbienteDevConsig {
protected:
    ConsultaDevConsignacaoTest()
    {
        // An item reads product, quantity, quantity already returned, unit cost and lot, so P1 has
        // 3 - 0 = 3 outstanding at 2,00.
        consignacao(50, "001", "C01", "P", {{"P1", 3, 0, 2, "LA"}, {"P2", 1, 0, 1.5, "LB"}, {"P3", 2, 0, 4, "LC"}}, 555);
        // Returning all that is pending closes consignment 50, which the deletion test relies on.
        // The number comes from devolve, so the tests format it into their expectations instead of
        // fixing it.
        umaNota = devolve(50, ItensPendentesConsignacao(transacao(), 50));
        // A several-note return of the same consignee, and a one-note return of another origin.
        tdb.exec("insert into CABDEVCONSIG (NDOCUM, NDOCUM1, DTDOCUM, LOJAORIG, LOJADEST, VENDE) "
                 "values (900, 0, '2026-03-04', 'C01', '001', 'N');"
                 "insert into CABDEVCONSIG (NDOCUM, NDOCUM1, DTDOCUM, LOJAORIG, LOJADEST, VENDE) "
                 "values (901, 12, '2026-03-04', '001', '002', 'N')");
        // Messages left by the seeding would otherwise show up in the tests that compare the whole
        // list of texts.
        script.clearMessages();
    }
    // Turns a row into "return|consignment" from columns 1 and 5, for example "900|0", so that one
    // comparison covers which returns are listed, their order and their kind.
    static QStringList listadas(TFrm_ConsultaDevConsignacao& l)
    {
        QStringList r;
        for (int i = 0; i < l.Modelo->rowCount(); ++i)
            r << l.TextoCelula(i, 1) + QLatin1Char('|') + l.TextoCelula(i, 5);
        return r;
    }
    // Walks down with real key presses, so the list follows its current row as it does for a user
    // and loads that return's items. Ctrl+Home comes first because an earlier call may have left
    // the cursor below the wanted row.
    static void naDevolucao(TFrm_ConsultaDevConsignacao& l, int numero)
    {
        l.Dbg_Grid->setFocus();
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < l.Modelo->rowCount(); ++i) {
            // The query's current record is compared before the Down key, so a match on the first
            // row needs no move.
            if (l.Qr_Lista->fieldByName(QStringLiteral("NDOCUM")).asInteger() == numero)
                return;
            QTest::keyClick(l.Dbg_Grid, Qt::Key_Down);
        }
        // ADD_FAILURE records the failure without stopping the test, so later checks then run on
        // the last row.
        ADD_FAILURE() << "no return " << numero;
    }
    // "Imprimir" with the preview closed at once; the summary's texts.
    QString imprimeDevConsig(TFrm_ConsultaDevConsignacao& l)
    {
        // The handler has to be queued before the click, since the preview opens during it. Zero
        // pending forms afterwards proves that a preview really came up. The document is read from
        // the list's own report, which still holds it once the preview is closed.
        script.onForm<report::ReportPreview>([](report::ReportPreview& p) { p.BtnFechar->click(); });
        l.TFrameBase1->Tblistar->click();
        EXPECT_EQ(script.pendingForms(), 0);
        return faixas(l.QuickRep1.document(), QStringLiteral("Sumario")).join(QLatin1Char('#'));
    }
    int umaNota = 0;
};

TEST_F(ConsultaDevConsignacaoTest, TheListShowsTheCurrentStoresReturnsAndRefusesSeveralNoteOnes)
{
    naListaDevConsig([&](TFrm_ConsultaDevConsignacao& l) {
        EXPECT_EQ(l.windowTitle(), "Devolução de consignação de uma nota ");
        EXPECT_EQ(l.TFrameBase1->Label1->text(), "Devolução de consignação ");
        EXPECT_EQ(titulosGrade(l).mid(0, 6), QStringList({"Data", "Devolução Nº", "N.F.", "NF-e", "Vende S/N", "Nº da consignação"}));
        // 901 is missing because its destination is 002, while the other two came back to 001, the
        // store current at the start.
        EXPECT_EQ(listadas(l), QStringList({QStringLiteral("%1|50").arg(umaNota), "900|0"}));
        naDevolucao(l, umaNota);
        EXPECT_EQ(l.ModeloItens->rowCount(), 3) << "the items of the current return";
        naDevolucao(l, 900);
        // 900 was inserted as a bare header, so an item count still at 3 would mean the grid kept
        // the items of the previous return.
        EXPECT_EQ(l.ModeloItens->rowCount(), 0);
        script.clearMessages();
        l.TFrameBase1->TbAlterar->click();
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Delete);
        // The exact list also shows that the Delete key asked no confirmation before refusing.
        EXPECT_EQ(script.texts(), QStringList({"Esta devolução não pode ser alterada por está rotina.",
                                               "Esta devolução não pode ser excluída por está rotina."}));
        EXPECT_EQ(script.pendingForms(), 0);
    });
    // Counted over all stores: umaNota, 900 and 901 are still there after the refused deletion.
    EXPECT_EQ(gravado("select count(*) from CABDEVCONSIG"), QStringList{"3"});

    // Another store chosen in the main window: only its returns.
    principal->ComboEmpresa->setCurrentIndex(1);
    naListaDevConsig([&](TFrm_ConsultaDevConsignacao& l) { EXPECT_EQ(listadas(l), QStringList{"901|12"}); });
}

TEST_F(ConsultaDevConsignacaoTest, ATitleClickOnTheStoresNameSearchesItAndKeepsTheCurrentStore)
{
    naListaDevConsig([&](TFrm_ConsultaDevConsignacao& l) {
        // Queued before the title click that opens the search form.
        script.onForm<TFrm_PesqGeral>([&](TFrm_PesqGeral& s) {
            EXPECT_EQ(s.Lbl1_Pesquisa->text(), "LOJA.FANTASIA") << "the store's table, not the return's";
            // The "contains" option is needed because "UM" stands at the end of "CONSIGNATARIO
            // UM", where a search on the start of the name would find nothing.
            for (QRadioButton* r : s.RgPesquisa->findChildren<QRadioButton*>())
                if (r->text() == QLatin1String("Contendo no Campo"))
                    QTest::mouseClick(r, Qt::LeftButton);
            // Both the consignee's name and the other store's hold "UM".
            QTest::keyClicks(s.Ed_pesquisa, "UM");
            QTest::keyClick(s.Ed_pesquisa, Qt::Key_Return);
        });
        QHeaderView* h = l.Dbg_Grid->horizontalHeader();
        // Confirms that section 7 is the store's name before clicking by position. A failed ASSERT
        // leaves the lambda, not the whole test.
        ASSERT_EQ(h->model()->headerData(7, Qt::Horizontal).toString(), "Nome Fantasia");
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(7) + 5, 5));
        EXPECT_EQ(script.pendingForms(), 0);
        EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join('|').toStdString();
        QStringList achadas = listadas(l), esperadas = {QStringLiteral("%1|50").arg(umaNota), "900|0"};
        // Both lists are sorted because the order after a search is not what is checked here. A
        // search that lost the store condition would add "901|12".
        achadas.sort();
        esperadas.sort();
        EXPECT_EQ(achadas, esperadas) << "only the current store's returns";
        EXPECT_FALSE(l.Qr_Lista->sqlText().contains("'C01'")) << "the store is a bound value";
    });
}

TEST_F(ConsultaDevConsignacaoTest, TheDeletionAsksThenTakesTheReturnBackAndReopensItsConsignment)
{
    EXPECT_EQ(situacao(50), "F");
    // A snapshot to compare after the answer No, which must leave the stored state exactly as it
    // was.
    const QStringList gravadoAntes = estadoDevConsig();
    naListaDevConsig([&](TFrm_ConsultaDevConsignacao& l) {
        naDevolucao(l, umaNota);
        // The answer is queued first because the question is put and answered inside the click.
        script.answer(ui::Button::No);
        l.TFrameBase1->TbExcluir->click();
        EXPECT_EQ(script.lastText(), QStringLiteral("Deseja excluir a devolução de consignação do documento %1 ?").arg(umaNota));
        EXPECT_EQ(estadoDevConsig(), gravadoAntes);
        script.answer(ui::Button::Yes);
        l.TFrameBase1->TbExcluir->click();
        // The same open list has to drop the deleted row by itself, without being opened again.
        EXPECT_EQ(listadas(l), QStringList{"900|0"});
    });
    EXPECT_EQ(situacao(50), "P");
    // The 3 units of P1 that the constructor returned are taken off again, so the whole quantity
    // is outstanding once more.
    EXPECT_EQ(devolvido(50, "P1"), "0");
    // Zero is the right total because 900 and 901 were inserted straight into the header table,
    // without stock movements.
    EXPECT_EQ(gravado("select count(*) from LANCAMOVIM"), QStringList{"0"});
}

TEST_F(ConsultaDevConsignacaoTest, ThePrintedReturnSumsItsItemsTheSameEveryTime)
{
    naListaDevConsig([&](TFrm_ConsultaDevConsignacao& l) {
        naDevolucao(l, umaNota);
        // The 6 checked below is the sum of the quantities, 3 + 1 + 2, not the number of item
        // lines, which is 3.
        const QString sumario = imprimeDevConsig(l);
        // 3 × 2,00 + 1 × 1,50 + 2 × 4,00.
        EXPECT_TRUE(sumario.startsWith(QStringLiteral("Itens :|6|"))) << sumario.toStdString();
        EXPECT_TRUE(sumario.contains(QStringLiteral("|15,50|"))) << sumario.toStdString();
        // The second print must start its sums from zero. Totals carried over from the first would
        // give 12 units and 31,00.
        EXPECT_EQ(imprimeDevConsig(l), sumario);
        const report::Document& doc = l.QuickRep1.document();
        // One band per item after two prints, so the second document replaced the first instead of
        // being appended to it.
        EXPECT_EQ(faixas(doc, QStringLiteral("DetalheItens")).size(), 3u);
        EXPECT_TRUE(doc.texts().contains(QStringLiteral("Relatório de devolução de consignacao de produtos entre empresas")));
        EXPECT_TRUE(doc.texts().contains(QStringLiteral("C01 - CONSIGNATARIO UM")));
        EXPECT_TRUE(doc.texts().contains(QStringLiteral("MARIA REPRESENTANTE")));
    });
    // Removes both returns listed for 001. 901 has origin 001 and stays, but it belongs to the
    // other store's list, so this one opens empty and printing answers with a message instead of a
    // preview.
    tdb.exec("delete from CABDEVCONSIG where LOJAORIG = 'C01'");
    naListaDevConsig([&](TFrm_ConsultaDevConsignacao& l) {
        l.TFrameBase1->Tblistar->click();
        EXPECT_EQ(script.lastText(), "Arquivo vazio.");
    });
}

TEST_F(ConsultaDevConsignacaoTest, TheEditorsSaveAnsweredYesPrintsTheSavedReturn)
{
    // A fresh consignment is needed because number 50 is already fully returned. The return of 4
    // at 2,50 gives the 10,00 expected in the summary.
    consignacao(51, "001", "C01", "P", {{"P1", 4, 0, 2.5, "LD"}});
    novaDevolucao([&](TFrm_CabDevConsignacao& f) {
        digitaConsignacao(f, "51");
        // Queued before the save, because the answer Yes opens the preview while the save is still
        // running.
        script.onForm<report::ReportPreview>([](report::ReportPreview& p) { p.BtnFechar->click(); });
        salvaDevConsig(f, ui::Button::Yes);
        EXPECT_FALSE(f.isVisible());
        // The report belongs to the list form, so that form must still exist after the editor has
        // closed. Its document is read directly, as going through imprimeDevConsig would print
        // again and hide what the save printed.
        ASSERT_NE(Frm_ConsultaDevConsignacao, nullptr);
        const QString sumario = faixas(Frm_ConsultaDevConsignacao->QuickRep1.document(), QStringLiteral("Sumario")).join('#');
        EXPECT_TRUE(sumario.startsWith(QStringLiteral("Itens :|4|"))) << sumario.toStdString();
        EXPECT_TRUE(sumario.contains(QStringLiteral("|10,00|"))) << sumario.toStdString();
    });
}

TEST_F(ConsultaDevConsignacaoTest, DuplicataAsksThenWritesTheNfeOfTheReturnTheListStandsOn)
{
    PastaExe = QStringLiteral("C:\\tolvar\\");
    // The path on drive C: is looked for under the directory C of the test's root, and the target
    // folder is made in advance.
    QDir(raiz.path()).mkpath(QStringLiteral("C/TOLVARNFE/TODASEMPRESAS/NF_E"));
    // The two stores get different counters, 41 and 70, so the result shows which one numbered the
    // note. P3 is updated rather than inserted because its tax row is already there. The key is 6
    // digits plus the document number padded to 38, which makes the 44 digits of an NF-e key.
    tdb.exec("insert into ESTADO (CDEST, CDIBGE, DESCREST) values ('MG', '31', 'MINAS GERAIS');"
             "insert into CIDADE (CODCID, CIDADE, CODNFE) values (3, 'BELO HORIZONTE', 3106200);"
             "insert into BAIRRO (CODBAI, BAIRRO) values (3, 'SAVASSI');"
             "update LOJA set ESTADO = 'MG', CODBAI = 3, CODCID = 3, PROXNFE = 41, TP1 = '3' where CDLOJA = 'C01';"
             "update LOJA set PROXNFE = 70 where CDLOJA = '001';"
             "insert into IMPOSTOMERC (CDMRC, ESPECIETRIB, ORIGMERC) values ('P1', '00', '0');"
             "insert into IMPOSTOMERC (CDMRC, ESPECIETRIB, ORIGMERC) values ('P2', '40', '0');"
             "update IMPOSTOMERC set ESPECIETRIB = '00', ORIGMERC = '0' where CDMRC = 'P3';"
             // Each consignment's note has its key, which its return references.
             "update CABCONSIG set CHV_NFE = '312403' || lpad(NDOCUM, 38, '0')");
    const QString arquivo = raiz.path() + QStringLiteral("/C/TOLVARNFE/TODASEMPRESAS/NF_E/42.TXT");
    // Queries again at each call, with a missing note number read as 0, so the same lambda serves
    // before and after.
    auto nfe = [&] { return gravado("select NDOCUM, coalesce(NFE, 0) from CABDEVCONSIG order by NDOCUM"); };
    const QStringList antes = nfe();
    // Taken before the note is generated, to show later that numbering the return leaves its stock
    // movements alone.
    const QStringList movimentos = gravado("select NDCASS, CDMOVIM, coalesce(NF, '') from LANCAMOVIM order by 1, 2");
    naListaDevConsig([&](TFrm_ConsultaDevConsignacao& l) {
        ASSERT_TRUE(l.Panel1->isEnabled());
        naDevolucao(l, umaNota);
        script.clearMessages();
        script.answer(ui::Button::No);
        QTest::mouseClick(l.Panel1, Qt::LeftButton);
        EXPECT_EQ(script.texts(), QStringList{"Gerar Nf-E ?"});
        EXPECT_EQ(nfe(), antes);

        script.answer(ui::Button::Yes);
        QTest::mouseClick(l.Panel1, Qt::LeftButton);
        EXPECT_EQ(script.lastText(), "Arquivo :    < 42.TXT  >    gerado na pasta C:\\TOLVARNFE\\TODASEMPRESAS\\NF_E\\");
        // The expected state is the old one with umaNota's row alone changed from 0 to 42, so a
        // number written on 900 or 901 fails too. Inside the loop, l is a row's text and hides the
        // list form of the same name.
        QStringList depois = antes;
        for (QString& l : depois)
            if (l == QStringLiteral("%1|0").arg(umaNota))
                l = QStringLiteral("%1|42").arg(umaNota);
        EXPECT_EQ(nfe(), depois);
        // The counter holds the last number used: 41 gives note 42 and stays at 42. The consignee
        // C01 issues the return, so the counter of 001 does not move.
        EXPECT_EQ(gravado("select CDLOJA, PROXNFE from LOJA where CDLOJA in ('001', 'C01') order by 1"),
                  QStringList({"001|70", "C01|42"}));
        EXPECT_EQ(gravado("select NDCASS, CDMOVIM, coalesce(NF, '') from LANCAMOVIM order by 1, 2"), movimentos);
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray b = f.readAll();
        const QStringList linhas = QString::fromLatin1(b).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        EXPECT_TRUE(Nenhum(ProblemasDeLayoutNfe(linhas, nfe::LayoutNfe::V400Simples)));
        EXPECT_TRUE(Nenhum(ProblemasDeTotaisNfe(linhas, nfe::LayoutNfe::V400Simples)));
        EXPECT_TRUE(b.contains("\r\nA|4.00|NFe|\r\nB|31||DEVOLUCAO DE CONSIGNACAO|55|0|42|"));
        EXPECT_EQ(linhas.value(2).section(u'|', 16, 16), "4") << "a return of the consignment's note";
        // The three items come from one consignment, so its key is referenced once, not once per
        // item.
        EXPECT_EQ(linhas.filter(QRegularExpression(QStringLiteral("^BA02\\|312403[0-9]{38}\\|$"))).size(), 1)
            << b.toStdString();
        EXPECT_TRUE(b.contains("\r\nE|LOJA UM LTDA|")) << b.toStdString();
        EXPECT_TRUE(b.contains("\r\nX|0|\r\n"));
        // Writing the number must not send the list back to its first row, and the items grid must
        // still show this return.
        EXPECT_EQ(l.Qr_Lista->fieldByName("NDOCUM").asInteger(), umaNota) << "the list stays on the return";
        EXPECT_EQ(l.ModeloItens->rowCount(), 3);
    });
}

} // namespace
