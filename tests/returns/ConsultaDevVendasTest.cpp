// The sales-return list from its menu entry on a real database: the current store's returns of
// both kinds, the empty list, the alteration filling the editor, the deletion with every reversal
// (refused, done and failing), the keys, and the printed return from the list and from the
// client's returns window.
#include "tests/returns/AmbienteDevolucaoVenda.h"

#include "partners/Unt_ConsultaDevVendasClientes.h"
#include "platform/Report.h"
#include "platform/ReportPreview.h"
#include "core/VXSystem.h"
#include "platform/Caminhos.h"
#include "returns/ImpressaoDevolucaoVenda.h"
#include "returns/Unt_consultadevVendas.h"

#include "tests/fiscal/ConferenciaLayoutNfe.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Each test starts from returns written by the same service the program uses, not by the editor,
// so a fault in the editor cannot hide one in the list. Printed returns are read as plain strings,
// which lets two prints be compared whole.
class ConsultaDevVendasTest : public AmbienteDevolucaoVenda {
protected:
    // The transaction that GravaDevolucaoVenda writes in and that devolucaoUn then commits.
    Transaction& t() { return dm->IBTransactionQuiroval; }
    // A return of sale 500 posted by the service: 2 of P1 in UN, optionally 1 of P3, discounting
    // instalments 1 and 3 when asked.
    int devolucaoUn(bool comP3 = true, bool descontos = true)
    {
        CabecalhoDevolucaoVenda c = cabecalhoDaVenda500();
        // The letter D marks a return that discounts receivables. The alteration test relies on it
        // when it expects ChkDesconta to be ticked.
        c.poe(QStringLiteral("TIPOCRED"), (descontos) ? QStringLiteral("D") : QStringLiteral(""));
        c.poe(QStringLiteral("OBS"), QStringLiteral("CAIXA AMASSADA"));
        // Prices go in as whole cents: 1175 is 11.75, so two units come to 23.50.
        QList<ItemDevolucaoVenda> itens{{2, QStringLiteral("P1"), QStringLiteral("UN"), 2, 1175, 12, QStringLiteral("1202")}};
        // P3 covers what P1 does not: an empty unit and a fractional quantity. 1.5 at 2.20 gives
        // 3.30, and the two items together 26.80.
        if (comP3)
            itens << ItemDevolucaoVenda{3, QStringLiteral("P3"), QStringLiteral(""), 1.5, 220, 7, QStringLiteral("1202")};
        QList<DescontoDevolucaoVenda> d;
        // 71 and 73 are the SEQUENCIA of the receivables, 1 and 3 their instalment numbers. The
        // discounts of 10.00 and 13.50 add up to 23.50, which is the value of the P1 item alone.
        if (descontos)
            d = {{71, 1, QStringLiteral("Devolução de venda "), 1000, QStringLiteral("01"), QDate(2026, 4, 2)},
                 {73, 3, QStringLiteral("Devolução de venda "), 1350, QStringLiteral("01"), QDate(2026, 6, 2)}};
        const int n = GravaDevolucaoVenda(t(), c, itens, d);
        // Committed so that other transactions can see the return. The retaining form leaves this
        // transaction active for the datasets that work in it.
        t().commitRetaining();
        return n;
    }
    // Gives one string for each band of that name, its texts joined by a bar. A band that was not
    // printed gives an empty list, not an error.
    static QStringList textos(const report::Document& doc, const QString& banda)
    {
        QStringList out;
        for (const report::PrintedBand* b : doc.bandsNamed(banda))
            out << b->textList().join('|');
        return out;
    }
    // The preview the action opens, its pages' bands read.
    QStringList imprime(const std::function<void()>& acao)
    {
        QStringList r;
        // The handler has to be in place before acao() runs, because the preview opens inside that
        // call and must be read and closed from there.
        script.onForm<report::ReportPreview>([&](report::ReportPreview& p) {
            const report::Document& doc = p.document();
            // Each band name adds exactly one entry, empty when the band is absent, and the title
            // check adds a fifth. The positions are therefore fixed: 0 items, 1 item total, 2
            // discounts, 3 discount total, 4 the title on the first page.
            for (const char* b : {"QRSubDetail1", "QRBandTotalProdutos", "QRSubDetail2", "QRBandTotalParcelas"})
                r << textos(doc, QLatin1String(b)).join(QStringLiteral(" / "));
            r << QString::number(doc.pages[0].contains(QStringLiteral("Devolução de vendas")));
            p.BtnFechar->click();
        });
        acao();
        // Without this check an action that opened no preview would only return an empty list, and
        // the cause would be hard to see.
        EXPECT_EQ(script.pendingForms(), 0);
        return r;
    }
};

TEST_F(ConsultaDevVendasTest, TheListShowsTheStoresReturnsOfBothKindsAndEachButtonOnAnEmptyListSaysSo)
{
    // This first visit comes before any return is posted, so it needs no deletion to find the list
    // empty.
    naListaDevolucoes([&](TFrm_ConsultaDevVendas& l) {
        EXPECT_EQ(l.windowTitle(), "Devolução de vendas de uma nota da empresa: 001");
        for (TBotaoPainel* b : {l.TFrameBase1->TbAlterar, l.TFrameBase1->TbExcluir, l.TFrameBase1->Tblistar}) {
            // Cleared for each button, so that each one is held to exactly one message of its own.
            script.clearMessages();
            b->click();
            EXPECT_EQ(script.texts(), QStringList{"Arquivo vazio."});
        }
        script.clearMessages();
        // Image1 is what starts the NF-e export. Comparing the whole list of messages also shows
        // that "Gerar Nf-E ?" was not asked.
        l.Image1->click();
        EXPECT_EQ(script.texts(), QStringList{"Arquivo vazio."}) << "nothing asked, nothing numbered";
    });
    const int um = devolucaoUn(false, false);
    // Return 901 belongs to store 001 and carries a note text instead of a sale number, as a
    // return of several notes does. Return 902 belongs to store 002, so it must be missing from
    // the first list and alone in the second.
    tdb.exec("insert into CABDEVVENDAS (CDLOJA, NBOLETO, NF, DTDEVOL, CDCLIE, TOTBOLETO) values ('001', 901, 'NV-77', '2026-03-11', 4, 5);"
             "insert into CABDEVVENDAS (CDLOJA, NBOLETO, NF, DTDEVOL, CDCLIE, TOTBOLETO) values ('002', 902, '600', '2026-03-12', 4, 6)");
    // Walks the list's own dataset, so it also moves the window's current row. Going back to the
    // first row at the end matters, because the item count checked afterwards follows the current
    // return.
    auto numeros = [](TFrm_ConsultaDevVendas& l) {
        QStringList r;
        for (l.Qr_CabDevVendas->first(); !l.Qr_CabDevVendas->eof(); l.Qr_CabDevVendas->next())
            r << l.Qr_CabDevVendas->fieldByName("NBOLETO").asString() + "|" + l.Qr_CabDevVendas->fieldByName("NOME").asString();
        l.Qr_CabDevVendas->first();
        return r;
    };
    naListaDevolucoes([&](TFrm_ConsultaDevVendas& l) {
        EXPECT_EQ(numeros(l), (QStringList{QStringLiteral("%1|MARIA DA SILVA ME").arg(um), "901|JOSE SOUZA"}));
        // The list stands on the first return, which was posted without P3 and so has one item.
        EXPECT_EQ(l.qry_Mercad->recordCount(), 1) << "the items of the current return";
    });
    // The store is changed between two openings of the list, so the second opening has to filter
    // by the new choice.
    principal->ComboEmpresa->setCurrentIndex(1);
    naListaDevolucoes([&](TFrm_ConsultaDevVendas& l) { EXPECT_EQ(numeros(l), QStringList{"902|JOSE SOUZA"}); });
}

TEST_F(ConsultaDevVendasTest, AlterarFillsTheEditorFromTheReturnAndIncluirOpensANewOne)
{
    const int numero = devolucaoUn();
    // Written straight to the stored row after the posting, so the editor has to load what the
    // database holds.
    tdb.exec(QStringLiteral("update CABDEVVENDAS set CONTAFRETE = '1', TIPO = '1' where NBOLETO = %1").arg(numero));
    naListaDevolucoes([&](TFrm_ConsultaDevVendas& l) {
        abreEditor(l, false, [&](TFrm_CabDevVendas& f) {
            EXPECT_EQ(f.windowTitle(), "Alteração de devolução de vendas");
            EXPECT_EQ(f.LblBoleto->text(), QString::number(numero));
            EXPECT_EQ(f.Edt_Venda->text(), "500");
            EXPECT_TRUE(f.ChkDesconta->isChecked());
            EXPECT_EQ(f.RgFretePorConta->ItemIndex(), 1);
            EXPECT_EQ(f.Edt_Pgto->text(), "1");
            EXPECT_EQ(f.Edt_Transportador->text(), "8");
            EXPECT_EQ(f.Edt_CfOp1->text(), "1202");
            EXPECT_EQ(f.Edt_Nf->text(), "4455");
            EXPECT_EQ(f.Edt_Obs->text(), "CAIXA AMASSADA");
            // An alteration stays tied to its sale and its date, so the controls that choose them
            // are locked.
            for (QWidget* w : std::initializer_list<QWidget*>{f.GpCompra, f.Edt_Venda, f.BtnVenda, f.Dtp_Devolucao})
                EXPECT_FALSE(w->isEnabled());
            // Each line reads item number, product, unit, quantity and price. The empty unit of P3
            // must come back empty, and the two titles are the discounted instalments 1 and 3.
            EXPECT_EQ(linhasItens(f), (QStringList{"2|P1|UN|2|11.75", "3|P3||1.5|2.2"}));
            EXPECT_EQ(f.ClientDataSetTit->recordCount(), 2);
            sai(f);
        });
        // Insert in the grid opens a new return.
        script.onForm<TFrm_CabDevVendas>([&](TFrm_CabDevVendas& f) {
            EXPECT_EQ(f.windowTitle(), "Inclusão de devolução de vendas de uma nota ");
            // A return gets its number when it is written, so a new one has none to show.
            EXPECT_TRUE(f.LblBoleto->text().isEmpty());
            EXPECT_EQ(f.Edt_Icms->text(), "0,00");
            sai(f);
        });
        l.Dbg_Grid->setFocus();
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Insert);
        EXPECT_EQ(script.pendingForms(), 0);
    });
}

TEST_F(ConsultaDevVendasTest, TheDeletionTakesBackEveryPostingOnlyOnYesAndAFailureLeavesItAll)
{
    // The state before the return exists. The deletion at the end has to bring everything that
    // tudo() reads back to exactly this.
    const QStringList inicio = tudo();
    const int numero = devolucaoUn(false);
    // These three checks prove that stock and discounts really were posted. Without them the final
    // comparison could pass with nothing to reverse.
    ASSERT_EQ(saldo("P1", "UN"), "42|2");
    ASSERT_EQ(descontoDe(71), "10.00");
    ASSERT_EQ(descontoDe(73), "13.50");
    ddl("create exception E_FALHA_EXCLUSAO 'falha forçada'");
    // The trigger refuses to delete a return header only while movement 99 exists. That row works
    // as a switch: the same open window can see the deletion fail and then, once the row is gone,
    // succeed.
    ddl("create trigger T_FALHA_EXCLUSAO for CABDEVVENDAS before delete as begin "
        "if (exists(select 1 from MOVIM where CDMOVIM = '99')) then exception E_FALHA_EXCLUSAO; end");
    tdb.exec("insert into MOVIM (CDMOVIM, DESCRMOVIM, E_S) values ('99', 'FALHA', 'E')");
    // Taken with the switch row in place. Both the answer No and the failed deletion must leave
    // this state.
    const QStringList comFalha = tudo();
    naListaDevolucoes([&](TFrm_ConsultaDevVendas& l) {
        const QString pergunta = QStringLiteral("Deseja excluir a devolução nº %1 ?").arg(numero);
        // The answer is queued before the key press, because the question is asked and answered
        // while the key is being handled.
        script.answer(ui::Button::No);
        l.Dbg_Grid->setFocus();
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Delete);
        EXPECT_EQ(script.lastText(), pergunta);
        EXPECT_EQ(tudo(), comFalha);
        script.clearMessages();
        script.answer(ui::Button::Yes);
        l.TFrameBase1->TbExcluir->click();
        // Either the exception's name or its text will do, since the wording around a database
        // error is not what is tested.
        EXPECT_TRUE(script.lastText().contains("E_FALHA_EXCLUSAO") || script.lastText().contains("falha"))
            << script.texts().join('|').toStdString();
        // Any reversal of stock or discount made before the header's deletion failed must have
        // been undone with it.
        EXPECT_EQ(tudo(), comFalha);
        tdb.exec("delete from MOVIM where CDMOVIM = '99'");
        // The same window is used again without choosing the row anew, so the failure must also
        // have left the list standing on the return.
        script.answer(ui::Button::Yes);
        l.TFrameBase1->TbExcluir->click();
        EXPECT_EQ(l.Qr_CabDevVendas->recordCount(), 0);
    });
    EXPECT_EQ(tudo(), inicio);
    EXPECT_EQ(descontoDe(73), "0.00") << "a receivable in a situation other than received gets its discount back too";
}

// A discounted receivable received at another workstation while the question waits keeps its
// discount, and the return stands whole: its receipt was made for what it owed with it.
TEST_F(ConsultaDevVendasTest, AReceivableReceivedElsewhereDuringTheQuestionStopsTheDelete)
{
    const int numero = devolucaoUn(false);
    const QStringList gravada = tudo();
    naListaDevolucoes([&](TFrm_ConsultaDevVendas& l) {
        // The change is made while the question is open, after the list has read the return and
        // before the deletion begins. It uses a second connection and commits there, so a deletion
        // relying on what was read earlier would miss it.
        script.answer(ui::Button::Yes, [&] {
            auto outra = tdb.connectAgain();
            Transaction& t2 = outra->defaultTransaction();
            Query q(*outra, t2);
            q.setSql("update CONTASARECEBER set SITUACAO = 'R', DTREC = current_date, VLRECEBIDO = 190 where SEQUENCIA = 71");
            q.execSql();
            t2.commit();
        });
        l.Dbg_Grid->setFocus();
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Delete);
        // The whole list is compared: the question was asked first, and the refusal came after the
        // Yes.
        EXPECT_EQ(script.texts(), (QStringList{QStringLiteral("Deseja excluir a devolução nº %1 ?").arg(numero),
                                               "Já existe parcela liquidada para esta devolução."}));
        EXPECT_EQ(l.Qr_CabDevVendas->recordCount(), 1);
    });
    // This comparison holds even though receivable 71 was received in between, so its discount and
    // its receipt are read separately below.
    EXPECT_EQ(tudo(), gravada);
    EXPECT_EQ(descontoDe(71), "10.00");
    EXPECT_EQ(gravado("select SITUACAO, VLRECEBIDO from CONTASARECEBER where SEQUENCIA = 71"), QStringList{"R|190.00"});
}

TEST_F(ConsultaDevVendasTest, ThePrintShowsItemsSumsAndDiscountsTheSameEachTimeAndFromTheClientsWindow)
{
    const int semDesconto = devolucaoUn(true, false);
    naListaDevolucoes([&](TFrm_ConsultaDevVendas& l) {
        // The total line sums quantities and values: 2 + 1.5 = 3.5 and 23.50 + 3.30 = 26.80. With
        // no discounts, the entries for the instalments and their total stay empty, while their
        // column titles still print with the item total.
        const QStringList esperado{
            "P1|UN|PARAFUSO|2|11,75|23,50 / P3||ARRUELA|1,5|2,20|3,30",
            "TOTAL PRODUTOS (R$)|3,5|26,80|TÍTULOS|Parcela|Data do vencimento|Valor descontado", "", "", "1"};
        // Printed twice from the same window to catch sums carried over. A total not reset would
        // show 53,60 the second time.
        for (int vez = 0; vez < 2; ++vez) {
            SCOPED_TRACE(vez);
            EXPECT_EQ(imprime([&] { l.TFrameBase1->Tblistar->click(); }), esperado);
        }
        // Shift in the grid prints too.
        const QStringList pelaTecla = imprime([&] {
            l.Dbg_Grid->setFocus();
            QTest::keyClick(l.Dbg_Grid, Qt::Key_Shift);
        });
        EXPECT_EQ(pelaTecla, esperado);
    });
    const int comDesconto = devolucaoUn(false, true);
    naListaDevolucoes([&](TFrm_ConsultaDevVendas& l) {
        // The list now holds two returns, so the one with discounts has to be chosen before
        // printing.
        ASSERT_TRUE(l.Qr_CabDevVendas->locate(QStringLiteral("NBOLETO"), comDesconto));
        const QStringList impresso = imprime([&] { l.TFrameBase1->Tblistar->click(); });
        ASSERT_EQ(impresso.size(), 5);
        EXPECT_EQ(impresso[0], "P1|UN|PARAFUSO|2|11,75|23,50");
        // Each discount prints its instalment, due date and value: 1000 cents due on 2026-04-02
        // becomes 02/04/2026 and 10,00. The total is 10,00 + 13,50 = 23,50.
        EXPECT_EQ(impresso[2], "1|02/04/2026|10,00 / 3|02/06/2026|13,50");
        EXPECT_EQ(impresso[3], "TOTAL DAS PARCELAS (R$)|23,50");
    });

    // The client's returns window prints the return of its current row the same way: the print is
    // the one the returns subsystem hands in when it registers its windows, as the program does.
    RegistraJanelasDevolucaoVendas();
    // The window is opened for client 3, and its list must contain the return of sale 500 printed
    // above.
    TFrm_ConsultaDevVendasClientes clientes(3);
    ASSERT_TRUE(clientes.AbreOuAvisa());
    ASSERT_TRUE(clientes.Qr_Lista->locate(QStringLiteral("NBOLETO"), semDesconto));
    const QStringList doCliente = imprime([&] { clientes.TFrameBase1->Tblistar->click(); });
    EXPECT_EQ(doCliente, (QStringList{"P1|UN|PARAFUSO|2|11,75|23,50 / P3||ARRUELA|1,5|2,20|3,30",
                                      "TOTAL PRODUTOS (R$)|3,5|26,80|TÍTULOS|Parcela|Data do vencimento|Valor descontado",
                                      "", "", "1"}));
    // Empties the print hook filled by the registration, so that it does not outlast this test.
    ImprimeDevolucaoCliente() = {};
}

TEST_F(ConsultaDevVendasTest, ItemsThatCannotBeReadAreToldAndNoPreviewOpens)
{
    const int numero = devolucaoUn(false, false);
    TImpressaoDevolucaoVenda impressao(dm->DbQuiroval);
    // The index goes first, because the database refuses to drop a column that an index still
    // uses. Without DESCRMERC the items can no longer be read.
    ddl("drop index IDX_MERCDESCX");
    ddl("alter table MERCAD drop DESCRMERC");
    script.clearMessages();
    impressao.Imprime(QStringLiteral("001"), numero, QStringLiteral("001   -  CENTRO"));
    EXPECT_FALSE(script.texts().isEmpty());
    EXPECT_EQ(script.pendingForms(), 0);
}

TEST_F(ConsultaDevVendasTest, DuplicataAsksThenWritesTheReturnNoteOfTheReturnTheListStandsOn)
{
    QTemporaryDir raiz;
    // Windows paths are mapped below this temporary folder, with the drive letter as a directory:
    // C:\TOLVARNFE becomes C/TOLVARNFE under it.
    caminhos::defineRaiz(raiz.path());
    PastaExe = QStringLiteral("C:\\tolvar\\");
    QDir(raiz.path()).mkpath(QStringLiteral("C/TOLVARNFE/TODASEMPRESAS/NF_E"));
    // PROXNFE holds the last number used, not the next: from 41 the export takes 42, names the
    // file 42.TXT and leaves 42 in the store.
    tdb.exec("insert into ESTADO (CDEST, CDIBGE, DESCREST) values ('RJ', '33', 'RIO DE JANEIRO');"
             "insert into CIDADE (CODCID, CIDADE, CODNFE) values (1, 'RIO DE JANEIRO', 3304557);"
             "insert into BAIRRO (CODBAI, BAIRRO) values (1, 'CENTRO');"
             "update LOJA set ESTADO = 'RJ', CODBAI = 1, CODCID = 1, PROXNFE = 41, TP1 = '3' where CDLOJA = '001';"
             "update IMPOSTOMERC set CST = '00', ESPECIETRIB = '102', ORIGMERC = '0', NCM = '73181500';"
             "update CLIENTES set ESTRES = 'RJ' where CDCLIE = 3");
    // A neighbour with one item. The return to be exported has two, so an export of the wrong row
    // would show.
    devolucaoUn(false, false);
    const int segunda = devolucaoUn(true, false);
    const QString arquivo = raiz.path() + QStringLiteral("/C/TOLVARNFE/TODASEMPRESAS/NF_E/42.TXT");
    // Gives the number stamped on the return, with 0 for none, and then the store's counter. An
    // export must change both or neither.
    auto nfe = [&] {
        return gravado(QStringLiteral("select coalesce(NFE, 0) from CABDEVVENDAS where NBOLETO = %1 union all "
                                      "select PROXNFE from LOJA where CDLOJA = '001'").arg(segunda));
    };
    const QString chave = QStringLiteral("33260312345678000195550010000077881000077889");
    naListaDevolucoes([&](TFrm_ConsultaDevVendas& l) {
        ASSERT_TRUE(l.Qr_CabDevVendas->locate(QStringLiteral("NBOLETO"), segunda));
        script.clearMessages();
        script.answer(ui::Button::No);
        QTest::mouseClick(l.Image1, Qt::LeftButton);
        EXPECT_EQ(script.texts(), QStringList{"Gerar Nf-E ?"});
        EXPECT_EQ(nfe(), QStringList({"0", "41"}));
        EXPECT_FALSE(QFile::exists(arquivo));

        // The sale returned has no key yet: refused, nothing numbered or stamped.
        script.answer(ui::Button::Yes);
        QTest::mouseClick(l.Image1, Qt::LeftButton);
        EXPECT_EQ(script.lastText(), QStringLiteral("A venda 500 não tem a chave de acesso da NF-e, que a devolução %1 "
                                                    "referencia: a Nf-e não foi gerada.\rRegistre a chave de acesso da "
                                                    "venda 500 em Vendas > Espelho venda (botão \"Chave NF-e\", ou \"XML "
                                                    "autorizados\" com o XML que o programa emissor gravou) e gere de novo.")
                                         .arg(segunda));
        EXPECT_EQ(nfe(), QStringList({"0", "41"}));
        EXPECT_FALSE(QFile::exists(arquivo));

        tdb.exec(QStringLiteral("update CABVENDAS set CHV_NFE = '%1' where CDLOJA = '001' and NBOLETO = 500").arg(chave));
        t().commitRetaining();
        // Chosen again so that the export does not depend on where the refusal and the commit left
        // the list.
        ASSERT_TRUE(l.Qr_CabDevVendas->locate(QStringLiteral("NBOLETO"), segunda));
        script.answer(ui::Button::Yes);
        QTest::mouseClick(l.Image1, Qt::LeftButton);
        // The message shows the Windows path, although the file itself lies under the temporary
        // folder.
        EXPECT_EQ(script.lastText(), "Arquivo :    < 42.TXT  >    gerado na pasta C:\\TOLVARNFE\\TODASEMPRESAS\\NF_E\\");
        EXPECT_EQ(nfe(), QStringList({"42", "42"}));
        EXPECT_EQ(l.NumeroAtual(), segunda) << "a second press writes the same return again";
        EXPECT_EQ(l.Qr_CabDevVendas->fieldByName("NFE").asInteger(), 42);
        EXPECT_EQ(l.qry_Mercad->recordCount(), 2) << "the items of the exported return";
    });
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Records end in CR LF, and the empty piece after the last one is dropped. Index 1 is then the
    // A record and index 2 the B record.
    const QStringList linhas = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    EXPECT_TRUE(Nenhum(ProblemasDeLayoutNfe(linhas, nfe::LayoutNfe::V400Simples)));
    EXPECT_TRUE(Nenhum(ProblemasDeTotaisNfe(linhas, nfe::LayoutNfe::V400Simples)));
    EXPECT_EQ(linhas.value(1), "A|4.00|NFe|");
    EXPECT_TRUE(linhas.contains("BA02|" + chave + "|")) << "the sale's key";
    const QString b = linhas.value(2);
    // Section 0 is the record's name, so section 9 is its ninth field.
    EXPECT_EQ(b.section(u'|', 9, 9), "0") << "an entry";
    EXPECT_EQ(b.section(u'|', 16, 16), "4") << "a return";
    // 2 × 11,75 and 1,5 × 2,20 take back what the sale's note declared of them: an internal sale of
    // RJ at 18 % with the poverty fund's 2 %, whatever rate the sale's rows kept.
    EXPECT_TRUE(linhas.contains("N02|0|00|3|23.50|18.00|4.23|2.00|0.47|")) << linhas.join(u'\n').toStdString();
    // Both taxes are rounded to cents per item. For P1, 23.50 gives 4.23 at 18 % and 0.47 at 2 %.
    // For P3, 3.30 gives 0.594, written 0.59, and 0.066, written 0.07.
    EXPECT_TRUE(linhas.contains("N02|0|00|3|3.30|18.00|0.59|2.00|0.07|"));
    // The root is reset before the temporary folder is removed, so that later tests do not write
    // to a path that is gone.
    caminhos::defineRaiz(QString());
}

} // namespace
