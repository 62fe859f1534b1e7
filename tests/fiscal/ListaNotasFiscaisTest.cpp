// The note lists: the issue in ascending number order per store with the paper question and, on a
// sale's note, the links and the sale's finance posted once; the refusals; the delete of pending
// notes with their rows and links; the status filter, the number labels, the column search with
// the store bound; the other notes' CFOP print and the direct header print.
#include "tests/fiscal/AmbienteNotasFiscais.h"

#include "core/UntAjuda.h"
#include "registers/FuncBase.h"

#include <QTextEdit>

#include <QFileInfo>
#include <QPrinter>
#include <QRadioButton>

namespace {

// The tests drive the lists with key presses and clicks. What a question or form needs is queued
// on script before the action that opens it, and the callback given to naListaDeVendas or
// naListaDeOutras ends by clicking TbFechar. Results are then read back with gravado, which gives
// one string per row, its columns joined by a vertical bar and a null spelled out.
class ListaNotasFiscaisTest : public AmbienteNotasFiscais {
protected:
    // Moves the grid's current row to the note, with the arrow keys.
    template <class Lista>
    static void vaiPara(Lista& l, int nf)
    {
        // Starting from the first row makes the result independent of where the cursor was. The
        // walk stops at the note or after 20 steps, so a list with the note further down than that
        // would fail here.
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < 20 && l.NotaAtual().nf != nf; ++i)
            QTest::keyClick(l.Dbg_Grid, Qt::Key_Down);
        // A failed ASSERT returns from this helper alone. The calling test goes on with whatever
        // row is current, so later failures in it may only be an echo of this one.
        ASSERT_EQ(l.NotaAtual().nf, nf);
    }
    // Answers the issue's two questions and closes the preview; the pages it showed go to `paginas`.
    void respondeEmissao(ui::Button papel, report::Document* paginas = nullptr)
    {
        // The three replies are queued in the order the issue asks for them: the confirmation, the
        // preview, then the paper question. It has to be called before the click or key that
        // starts the issue.
        script.answer(ui::Button::Yes);
        script.onForm<report::ReportPreview>([paginas](report::ReportPreview& p) {
            if (paginas)
                *paginas = p.document();
            // The document is copied before this click, so the test can examine the pages after
            // the preview is gone. The variable behind paginas must still be alive when the
            // preview opens, which happens after respondeEmissao has returned.
            p.BtnFechar->click();
        });
        script.answer(papel);
    }
    void naListaDeVendas(std::function<void(TFrm_NotasFiscais&)> drive)
    {
        naLista<TFrm_NotasFiscais>(QStringLiteral("EmissaoNotaFiscal"), std::move(drive));
    }
    void naListaDeOutras(std::function<void(TFrm_NotasFiscaisOut&)> drive)
    {
        naLista<TFrm_NotasFiscaisOut>(QStringLiteral("OutrasNotasFiscais"), std::move(drive));
    }
    QString status(int nf, const char* tabela = "CABNOTAFISCAL", const char* loja = "001")
    {
        // The two-argument arg fills the table and the store together, and the second call fills
        // the number. With no matching note the list is empty and value(0) gives an empty string,
        // which matches none of the expected letters.
        return gravado(QStringLiteral("select STATUS from %1 where CDLOJA = '%2' and NF = %3").arg(tabela, loja).arg(nf)).value(0);
    }
    // A receivable of the sale that its save stamped, and its stock exit.
    void insereVinculosDaVenda()
    {
        // The receivable starts without NTITULO. The two stock rows carry the same document
        // number, 900, in different stores, so linking by number without the store would wrongly
        // touch the row of store 002.
        tdb.exec("insert into CONTASARECEBER (CDLOJA, NBOLETO, PARCELA, VLTIT, SITUACAO) values ('001', 900, 1, 10, 'A');"
                 "insert into LANCAMOVIM (CDMRC, LOJAORG, CDMOVIM, NDCASS, QUANTIDADE) values ('P01', '001', '51', '900', 1);"
                 "insert into LANCAMOVIM (CDMRC, LOJAORG, CDMOVIM, NDCASS, QUANTIDADE) values ('P01', '002', '51', '900', 1)");
    }
    void insereParcelas(int nf, const char* segundaMeio = "DEP", const char* segundaConta = "5")
    {
        // The two instalments take different roads when the finance is posted: BOL becomes a
        // receivable and DEP a movement of the account. The second one's means and account are
        // parameters so that a test can spoil it. The means goes in quoted but the account does
        // not, which is why the text null can be passed as an SQL null.
        tdb.exec(QStringLiteral("insert into PARCNOTAFISCAL (CDLOJA, NBOLETO, NF, NPARCELA, CDMPG, CODCONTA, DTVENC, VALOR) values "
                                "('001', 900, %1, 1, 'BOL', 5, '2027-01-15', 810.20);"
                                "insert into PARCNOTAFISCAL (CDLOJA, NBOLETO, NF, NPARCELA, CDMPG, CODCONTA, DTVENC, VALOR) values "
                                "('001', 900, %1, 2, '%2', %3, '2027-02-15', 810.20)")
                     .arg(nf)
                     .arg(QString::fromLatin1(segundaMeio), QString::fromLatin1(segundaConta)));
    }
};

// Three pending notes set up the order rule: 41 and 42 in store 001 and 40 in store 002. Note 42
// is refused because 41 is waiting, while 41 goes through although 40 is lower, since 40 belongs
// to the other store.
TEST_F(ListaNotasFiscaisTest, NotesAreIssuedInAscendingOrderPerStoreAndTheSaleIsLinkedToTheNote)
{
    tdb.exec("delete from CABNOTAFISCAL");
    insereNota(41);
    insereNota(42, "P", "001", 901);
    insereNota(40, "P", "002");
    tdb.exec("insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDCLIE) values ('001', 901, 'V', 50)");
    insereItens(2, {}, "MERCNOTAFISCAL", 41);
    insereVinculosDaVenda();
    // Agency sale 900 of the store: its commission keeps its own note.
    tdb.exec("insert into CONTASARECEBER (CDLOJA, NBOLETO, PARCELA, VLTIT, SITUACAO, NTITULO, ORIGEM) values ('001', 900, 1, 4, 'A', '88', 'T')");
    naListaDeVendas([&](TFrm_NotasFiscais& l) {
        EXPECT_EQ(l.windowTitle(), QString::fromUtf8("Emissão / cancelamento de nota fiscal"));
        EXPECT_EQ(l.TFrameBase1->Label1->text(), "Notas fiscais de venda ");
        EXPECT_EQ(l.LBlNota1->text(), "000123");
        EXPECT_EQ(l.LblNota2->text(), "000500");
        EXPECT_EQ(l.Modelo->rowCount(), 2);
        vaiPara(l, 42);
        l.TFrameBase1->Tblistar->click();
        // The list holds this one message, so the refusal comes before the confirmation question
        // is asked.
        EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8("Foi encontrada nota pendente com numeração abaixo desta. "
                                                                "A ordem de impressão é da menor para a maior.")});
        vaiPara(l, 41);
        script.clearMessages();
        report::Document paginas;
        respondeEmissao(ui::Button::Yes, &paginas);
        // Shift alone in the grid issues the current note.
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Shift);
        // No answer left over means both questions were really asked; the texts that follow also
        // fix their order.
        EXPECT_EQ(script.pendingAnswers(), 0);
        EXPECT_EQ(script.texts(), QStringList({QString::fromUtf8("Confirma a emissão da nota fiscal ?"),
                                               QString::fromUtf8("A nota foi impressa corretamente ?")}));
        ASSERT_EQ(paginas.pageCount(), 1);
        // One detail band per item: note 41 was given two.
        EXPECT_EQ(paginas.pages[0].bandsNamed("BandaDetalhe").size(), 2u);
        // Still on "Pendentes": the issued note left the list.
        EXPECT_EQ(l.Modelo->rowCount(), 1);
        l.TFrameBase1->TbFechar->click();
    });
    EXPECT_EQ(status(41), "E");
    EXPECT_EQ(status(40, "CABNOTAFISCAL", "002"), "P");
    // The sale gets the note's number and type, but FINANCEIRONOTA stays null: this test leaves
    // GERARFINANCEIRO as the fixture has it, and the posting by note is what the next tests turn
    // on with 'N'.
    EXPECT_EQ(gravado("select TIPONOTA, NF, FINANCEIRONOTA from CABVENDAS where NBOLETO = 900"), QStringList{"2|41|<null>"});
    // Both receivables belong to number 900 of store 001. The sale's own goes from null to 41, and
    // the one with ORIGEM 'T' keeps 88.
    EXPECT_EQ(gravado("select NTITULO from CONTASARECEBER order by NTITULO"), (QStringList{"41", "88"}));
    EXPECT_EQ(gravado("select LOJAORG, NF from LANCAMOVIM order by LOJAORG"), QStringList({"001|41", "002|<null>"}));
}

// With GERARFINANCEIRO at 'N' the issue itself creates the sale's finance, and FINANCEIRONOTA 'S'
// on the sale records that it was done. A second note of the same sale must find that mark and
// post nothing more.
TEST_F(ListaNotasFiscaisTest, UnderNoteFinanceTheFirstIssuePostsTheSalesInstalmentsOnce)
{
    tdb.exec("update PARAMETROS set GERARFINANCEIRO = 'N'");
    // Store 002's sale of the same number, with a representative of its own, is another document.
    tdb.exec("insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDCLIE, CDCOM) values ('002', 900, 'V', 50, '09')");
    insereParcelas(123);
    naListaDeVendas([&](TFrm_NotasFiscais& l) {
        respondeEmissao(ui::Button::Yes);
        l.TFrameBase1->Tblistar->click();
        l.TFrameBase1->TbFechar->click();
    });
    EXPECT_EQ(gravado("select CDLOJA, FINANCEIRONOTA from CABVENDAS order by CDLOJA"), QStringList({"001|S", "002|<null>"}));
    // The values follow the column list of the query below. Representative 07 comes from store
    // 001's sale; 09 here would mean the sale had been looked up by number without its store.
    const QStringList titulo = {"001|123|2026-12-10|900|1|BOL|2027-01-15|810.20|0.00|0.00|5|1101|A|VENDA DE PRODUTO|50|07|ANA"};
    const char* sqlTitulos = "select CDLOJA, NTITULO, DTITULO, NBOLETO, PARCELA, CDMPG, DTVNC, VLTIT, DESCONTO, VLRECEBIDO, "
                             "CODCONTA, CDPLAN, SITUACAO, HISTCR, CDCLIE, CDCOM, USUARIOCAD from CONTASARECEBER";
    EXPECT_EQ(gravado(sqlTitulos), titulo);
    // The second instalment, paid by DEP, goes straight into account 5 as a credit on its due
    // date, and has no receivable.
    const QStringList lancamento = {"5|VENDA DE PRODUTO|900|2027-02-15|810.20|C|1102|001"};
    const char* sqlLancamentos = "select CDCC, HISTORICO, NDOCUM, DATA, VALOR, DC, CDPLAN, LOJA from MOVCCORRENTE";
    EXPECT_EQ(gravado(sqlLancamentos), lancamento);
    EXPECT_EQ(gravado("select count(*) from CONTASARECEBER where SEQUENCIA > 0").value(0), "1");

    // Cancelled afterwards, and a new note of the sale issued: the finance stays as posted.
    tdb.exec("update CABNOTAFISCAL set STATUS = 'C'");
    // Note 124 has instalments of its own, so a repeated posting would show up as a second
    // receivable and a second movement.
    insereNota(124);
    insereParcelas(124);
    naListaDeVendas([&](TFrm_NotasFiscais& l) {
        respondeEmissao(ui::Button::Yes);
        l.TFrameBase1->Tblistar->click();
        l.TFrameBase1->TbFechar->click();
    });
    EXPECT_EQ(status(124), "E");
    EXPECT_EQ(gravado("select count(*) from CONTASARECEBER").value(0), "1");
    EXPECT_EQ(gravado(sqlLancamentos), lancamento);
    // The receivable is not duplicated but it does follow the sale: its title number passes from
    // 123 to the new note, 124.
    EXPECT_EQ(gravado("select NTITULO from CONTASARECEBER").value(0), "124");
}

// Another workstation issues a note of the same sale while "A nota foi impressa corretamente ?"
// waits: still saving, this issue fails on the sale's lock and writes nothing, the note pending;
// once it committed the sale's finance, this issue posts none of its own.
TEST_F(ListaNotasFiscaisTest, ANoteOfTheSameSaleIssuedElsewhereMeanwhilePostsTheFinanceOnce)
{
    tdb.exec("update PARAMETROS set GERARFINANCEIRO = 'N'");
    insereParcelas(123);
    // A second connection stands in for the other workstation. It lives outside the loop because
    // its transaction spans the list's whole run and is ended only afterwards in the first pass.
    auto outra = tdb.connectAgain();
    for (const bool grava : {false, true}) {
        SCOPED_TRACE(grava ? "committed" : "being saved");
        naListaDeVendas([&](TFrm_NotasFiscais& l) {
            script.clearMessages();
            script.answer(ui::Button::Yes);
            script.onForm<report::ReportPreview>([](report::ReportPreview& p) { p.BtnFechar->click(); });
            // The callback runs while the paper question is open, after the issue has begun and
            // before it saves. In the first pass the update stays uncommitted and holds the sale's
            // row; in the second it is committed and the row is free but already marked.
            script.answer(ui::Button::Yes, [&] {
                outra->execute(QStringLiteral("update CABVENDAS set FINANCEIRONOTA = 'S' where CDLOJA = '001' and NBOLETO = 900"));
                if (grava)
                    outra->defaultTransaction().commit();
            });
            l.TFrameBase1->Tblistar->click();
            EXPECT_EQ(script.pendingAnswers(), 0);
            l.TFrameBase1->TbFechar->click();
        });
        if (!grava) {
            EXPECT_EQ(status(123), "P");
            // This releases the row and discards the mark, so the second pass starts from a sale
            // whose finance is still unposted.
            outra->defaultTransaction().rollback();
        }
        // The other connection sets the mark without inserting any finance, so zero rows is right
        // in both passes: a row here could only have come from this issue.
        EXPECT_EQ(gravado("select count(*) from CONTASARECEBER").value(0), "0");
        EXPECT_EQ(gravado("select count(*) from MOVCCORRENTE").value(0), "0");
    }
    EXPECT_EQ(status(123), "E");
    // The finance is skipped but the rest of the issue is not: the sale still receives the note's
    // number.
    EXPECT_EQ(gravado("select FINANCEIRONOTA, NF from CABVENDAS where NBOLETO = 900").value(0), "S|123");
}

// Each case stops the issue at a different point: before the questions, at the paper question, or
// while saving. The expected state is the same for all of them, so the checks after the list
// closes are shared.
TEST_F(ListaNotasFiscaisTest, ARefusedOrFailedIssueWritesNothingAndLeavesTheNotePending)
{
    tdb.exec("update PARAMETROS set GERARFINANCEIRO = 'N'");
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        // Compared only in the cases that stop before the questions; the others leave it empty.
        QStringList mensagens;
        bool pergunta;      // the issue gets to its questions
        ui::Button papel;
    };
    const QString semConta = QString::fromUtf8("A parcela 2 da nota (meio de pagamento DEP) não tem conta. Informe a conta da "
                                               "parcela na nota antes de emiti-la.");
    // In the ZZZ case the first instalment is sound and the second is not. The zero counts below
    // therefore also show that nothing of the first one remains after the failure.
    const Caso casos[] = {
        {"não no papel", [&] { insereParcelas(123); }, {}, true, ui::Button::No},
        {"meio inexistente no meio da gravação", [&] { insereParcelas(123, "ZZZ"); }, {}, true, ui::Button::Yes},
        {"parcela sem conta", [&] { insereParcelas(123, "DEP", "null"); }, {semConta}, false, ui::Button::No},
        {"numeração digitada", [&] { tdb.exec("update PARAMETROS set TIPONOTA = '1'"); },
         {QString::fromUtf8("Nas configurações está marcado que a nota fiscal esta sendo emitida manualmente.")}, false,
         ui::Button::No},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Undoes the previous case. Left in place, its instalments would mix with the new ones,
        // and a TIPONOTA of '1' would refuse the issue before the condition under test is reached.
        // It must run before prepara.
        tdb.exec("delete from PARCNOTAFISCAL; update PARAMETROS set TIPONOTA = '2'");
        c.prepara();
        naListaDeVendas([&](TFrm_NotasFiscais& l) {
            script.clearMessages();
            if (c.pergunta)
                respondeEmissao(c.papel);
            l.TFrameBase1->Tblistar->click();
            if (!c.pergunta)
                EXPECT_EQ(script.texts(), c.mensagens);
            // In the cases with questions this proves the preview was opened.
            EXPECT_EQ(script.pendingForms(), 0);
            l.TFrameBase1->TbFechar->click();
        });
        EXPECT_EQ(status(123), "P");
        EXPECT_EQ(gravado("select count(*) from CONTASARECEBER").value(0), "0");
        EXPECT_EQ(gravado("select count(*) from MOVCCORRENTE").value(0), "0");
        // Both columns are folded into one text: "0" means the sale has neither a note number nor
        // the finance mark.
        EXPECT_EQ(gravado("select coalesce(NF, 0) || coalesce(FINANCEIRONOTA, '') from CABVENDAS").value(0), "0");
    }
}

// The fixture's pending note 123 is joined by 120, issued, and 121, cancelled. The first two
// button positions after "Pendentes" show those, where both issue and delete are refused; the test
// then returns to position 0 and deletes 123.
TEST_F(ListaNotasFiscaisTest, IssuedAndCancelledNotesAreRefusedAndOnlyPendingOnesDeleted)
{
    insereNota(120, "E");
    insereNota(121, "C");
    insereItens(2, {}, "MERCNOTAFISCAL", 123);
    insereParcelas(123);
    tdb.exec("update PARAMETROS set TIPONOTA = '1';"
             "update CABVENDAS set NF = 123, TIPONOTA = '1';"
             "insert into CONTASARECEBER (CDLOJA, NBOLETO, PARCELA, VLTIT, SITUACAO, NTITULO) values ('001', 900, 1, 10, 'A', '123');"
             // An agency sale of the same number whose own note has that number too.
             "insert into CONTASARECEBER (CDLOJA, NBOLETO, PARCELA, VLTIT, SITUACAO, NTITULO, ORIGEM) values ('001', 900, 1, 4, 'A', '123', 'T');"
             "insert into NUMEROSNOTAFISCAL (CDLOJA, NF) values ('001', 123)");
    naListaDeVendas([&](TFrm_NotasFiscais& l) {
        for (int situacao : {1, 2}) {
            SCOPED_TRACE(situacao);
            QTest::mouseClick(l.RgSituacao->findChildren<QRadioButton*>().at(situacao), Qt::LeftButton);
            ASSERT_EQ(l.Modelo->rowCount(), 1);
            EXPECT_EQ(l.NotaAtual().nf, situacao == 1 ? 120 : 121);
            script.clearMessages();
            // With typed numbering the issue is refused for that reason, whatever the note's
            // status. Type '2' lets it reach the status check whose messages are compared here.
            tdb.exec("update PARAMETROS set TIPONOTA = '2'");
            l.TFrameBase1->Tblistar->click();
            EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(situacao == 1 ? "Esta nota já foi emitada."
                                                                                  : "Somente notas fiscais pendentes podem ser emitidas.")});
            script.clearMessages();
            QTest::keyClick(l.Dbg_Grid, Qt::Key_Delete);
            EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8("Somente notas fiscais pendentes podem ser excluídas.")});
        }
        tdb.exec("update PARAMETROS set TIPONOTA = '1'");
        QTest::mouseClick(l.RgSituacao->findChildren<QRadioButton*>().at(0), Qt::LeftButton);
        script.clearMessages();
        script.answer(ui::Button::Yes);
        l.TFrameBase1->TbExcluir->click();
        EXPECT_EQ(script.texts(), QStringList{"Deseja excluir a nota 123?"});
        EXPECT_EQ(l.Modelo->rowCount(), 0);
        l.TFrameBase1->TbFechar->click();
    });
    EXPECT_EQ(gravado("select NF from CABNOTAFISCAL order by NF"), QStringList({"120", "121"}));
    EXPECT_EQ(gravado("select count(*) from MERCNOTAFISCAL").value(0), "0");
    EXPECT_EQ(gravado("select count(*) from PARCNOTAFISCAL").value(0), "0");
    // Ordered by amount, the row of 4 comes first: it has ORIGEM 'T' and keeps 123 even though
    // that equals the deleted note's number. The sale's own row of 10 loses its title number.
    EXPECT_EQ(gravado("select coalesce(NTITULO, '-') from CONTASARECEBER order by VLTIT"), (QStringList{"123", "-"}));
    // The sale is released as well: "0-" stands for no number and no type, so it no longer points
    // at the deleted note.
    EXPECT_EQ(gravado("select coalesce(NF, 0) || coalesce(TIPONOTA, '-') from CABVENDAS"), QStringList{"0-"});
    EXPECT_EQ(gravado("select count(*) from NUMEROSNOTAFISCAL").value(0), "0") << "the deleted note's number may be typed again";
}

// Numbers are repeated across stores and statuses so that a filter missing the store or the status
// changes a count. Store 001 has 10 and 11 pending, 8 cancelled and 5 issued; store 002 has 9
// pending and another 5 issued.
TEST_F(ListaNotasFiscaisTest, OtherNotesIssueByStoreAndNumberAndTheirCfopPrintWritesNoSaleNote)
{
    tdb.exec("update PARAMETROS set TIPONOTACFOP = 'C'");
    insereNotaOutra(10);
    insereNotaOutra(11, "P", "001", 902);
    insereNotaOutra(9, "P", "002");
    insereNotaOutra(8, "C");
    insereNotaOutra(5, "E", "001", 903);
    insereNotaOutra(5, "E", "002", 904);
    tdb.exec("update CABNOTAFISCALOUT set VALFRETE = 33");
    insereItens(3, {}, "MERCNOTAFISCALOUT", 10);
    // Four items under the same number in the other store: the print must show 3 detail bands, not
    // 4 or 7.
    insereItens(4, {}, "MERCNOTAFISCALOUT", 10, "002");
    // The whole table is kept as text before the list opens, so a change to any column of a sale's
    // note shows up in the comparison at the end.
    const QStringList notaVenda = gravado("select * from CABNOTAFISCAL");
    naListaDeOutras([&](TFrm_NotasFiscaisOut& l) {
        EXPECT_EQ(l.windowTitle(), "Outras notas fiscais");
        EXPECT_EQ(l.TFrameBase1->Label1->text(), "Outras notas fiscais ");
        EXPECT_EQ(l.LBlNota1->text(), "000123");
        ASSERT_EQ(l.Modelo->rowCount(), 2);
        vaiPara(l, 11);
        l.TFrameBase1->Tblistar->click();
        EXPECT_EQ(script.texts().value(0), QString::fromUtf8("Foi encontrada nota pendente com numeração abaixo desta. "
                                                             "A ordem de impressão é da menor para a maior."));
        vaiPara(l, 10);
        // No at the paper question keeps it pending; Yes issues it.
        report::Document paginas;
        respondeEmissao(ui::Button::No, &paginas);
        l.TFrameBase1->Tblistar->click();
        EXPECT_EQ(paginas.pages.at(0).bandsNamed("BandaDetalhe").size(), 3u);
        EXPECT_EQ(status(10, "CABNOTAFISCALOUT"), "P");
        // After the No the cursor is still on note 10, so the same click can be repeated without
        // finding the row again.
        respondeEmissao(ui::Button::Yes);
        l.TFrameBase1->Tblistar->click();
        EXPECT_EQ(status(10, "CABNOTAFISCALOUT"), "E");

        // "Canceladas" lists this store's cancelled notes.
        QTest::mouseClick(l.RgSituacao->findChildren<QRadioButton*>().at(2), Qt::LeftButton);
        ASSERT_EQ(l.Modelo->rowCount(), 1);
        EXPECT_EQ(l.NotaAtual().nf, 8);
        // The direct header print, into a PDF.
        const QList<TextoDireto> textos = l.CabecalhoDireto();
        ASSERT_FALSE(textos.isEmpty());
        // The first text is the note's number filled with zeros to six digits: 8 becomes 000008.
        EXPECT_EQ(textos[0].texto, "000008");
        EXPECT_EQ(textos[1].posicao, QPoint(630, 30));
        EXPECT_EQ(textos[2].posicao, QPoint(0, 105));
        EXPECT_EQ(textos[2].texto, "VENDA DE MERCADORIA");
        EXPECT_EQ(textos.last().posicao.y(), 235);
        QPrinter impressora(QPrinter::HighResolution);
        // Output goes to a PDF in the test's own folder, so no printer is needed. The size check
        // shows that something was written, while the positions are covered by the checks above.
        impressora.setOutputFormat(QPrinter::PdfFormat);
        const QString pdf = raiz.filePath("direto.pdf");
        impressora.setOutputFileName(pdf);
        l.ImprimeDireto(impressora);
        EXPECT_GT(QFileInfo(pdf).size(), 0);
        l.TFrameBase1->TbFechar->click();
    });
    // The CFOP form over the other note stored its totals there, nothing on the sale's note.
    EXPECT_EQ(gravado("select * from CABNOTAFISCAL"), notaVenda);
    EXPECT_EQ(gravado("select VALTOTNOTA from CABNOTAFISCALOUT where CDLOJA = '001' and NF = 10"), QStringList{"733.00"});
}

// Both lists run the same checks through their common base, TListaNotasFiscais. Both families have
// a note 123, and answering No leaves each one pending.
TEST_F(ListaNotasFiscaisTest, TheHiddenSecondCommandIssuesOnTheSixLineForm)
{
    insereNotaOutra(123);
    auto confere = [&](TListaNotasFiscais& l) {
        EXPECT_FALSE(l.Image7->isVisible());
        report::Document paginas;
        respondeEmissao(ui::Button::No, &paginas);
        // The control is not visible, so it is clicked through its method and not with the mouse.
        l.Image7->click();
        ASSERT_EQ(paginas.pageCount(), 1);
        // The amount in words tells which table was read: 1500 for the sale's note and 700 for the
        // other one.
        EXPECT_EQ(paginas.bandsNamed("Cabecalho").at(0)->text("lblextenso")->text, ValorPorExtenso(l.NotaAtual().familia == FamiliaNota::Venda ? 1500 : 700));
        EXPECT_FALSE(paginas.bandsNamed("sumario").at(0)->text("LblInfo1"));
        l.TFrameBase1->TbFechar->click();
    };
    naListaDeVendas([&](TFrm_NotasFiscais& l) { confere(l); });
    naListaDeOutras([&](TFrm_NotasFiscaisOut& l) { confere(l); });
    EXPECT_EQ(status(123), "P");
    EXPECT_EQ(status(123, "CABNOTAFISCALOUT"), "P");
}

// The search condition is shared through the main window, so it must carry the :LOJA placeholder
// and not the store's code, and the query must still have 001 bound to it after the search.
TEST_F(ListaNotasFiscaisTest, TheColumnSearchKeepsTheStoreAsABoundParameter)
{
    naListaDeVendas([&](TFrm_NotasFiscais& l) {
        // The search dialog is dismissed without a choice, so the list must come back with its one
        // note.
        script.onForm<QDialog>([](QDialog& d) { d.reject(); });
        l.Dbg_GridTitleClick(2);
        EXPECT_FALSE(principal->CondicaoPesquisa.contains("001"));
        EXPECT_TRUE(principal->CondicaoPesquisa.contains(":LOJA"));
        EXPECT_EQ(l.Qr_Lista->paramByName("LOJA").value().toString(), "001");
        EXPECT_EQ(l.Modelo->rowCount(), 1);
        // F2: the notes' own instructions.
        script.onForm<TFrmAjuda>([](TFrmAjuda& a) {
            EXPECT_EQ(a.windowTitle(), "Tela de ajuda: Tela de notas fiscais ");
            EXPECT_TRUE(a.Texto->toPlainText().startsWith(QString::fromUtf8("Aqui você inclui altera, cancela")));
            a.reject();
        });
        QTest::keyClick(l.Dbg_Grid, Qt::Key_F2);
        // Nothing left in the queue confirms that the search dialog and the help form both opened;
        // otherwise the checks inside the help handler would be skipped silently.
        EXPECT_EQ(script.pendingForms(), 0);
        l.TFrameBase1->TbFechar->click();
    });
}

} // namespace
