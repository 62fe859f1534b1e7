// The several-note returns list from its menu entry on a real database: the same returns as the
// one-note list, Insert into the several-note editor, Enter into the one-note editor, its own
// page header, and the same NF-e file as the one-note list's.
#include "tests/returns/AmbienteDevolucaoVenda.h"

#include "core/VXSystem.h"
#include "platform/Caminhos.h"
#include "platform/Report.h"
#include "platform/ReportPreview.h"
#include "returns/Unt_CabDevVendasv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Both kinds of return are posted by one helper that differs only in the note text and the
// variasNotas flag, so any difference a test sees comes from the kind.
class ConsultaDevVendasvTest : public AmbienteDevolucaoVenda {
protected:
    // Closes the list once drive is done, so the test bodies never have to. Checks made after the
    // call see the database with the window already closed.
    void naListaV(const std::function<void(TFrm_ConsultaDevVendasV&)>& drive)
    {
        naLista<TFrm_ConsultaDevVendasV>(QStringLiteral("DevolucaoVendasVariasNotas"), [&](TFrm_ConsultaDevVendasV& l) {
            drive(l);
            l.close();
        });
    }
    // Three boxes of P1 returned; sale 500 sold six, so that both kinds of return fit in it.
    int devolucaoDe(const QString& nf, bool variasNotas)
    {
        // Two returns of three boxes use up the six exactly: 3 + 3 = 6.
        tdb.exec("update MERCVENDAS set QUANTIDADE = 6 where CDLOJA = '001' and NBOLETO = 500 and ITEM = 1");
        CabecalhoDevolucaoVenda c = cabecalhoDaVenda500();
        c.poe(QStringLiteral("NF"), nf);
        c.variasNotas = variasNotas;
        // The item comes from sale 500, as the several-note item dialog notes it.
        const int n = GravaDevolucaoVenda(dm->IBTransactionQuiroval, c, {{0, "P1", "CX", 3, 1250, 18, "1202", 500}}, {});
        dm->IBTransactionQuiroval.commitRetaining();
        return n;
    }
};

TEST_F(ConsultaDevVendasvTest, TheListOpensEachEditorByItsKeyAndPrintsItsOwnHeader)
{
    naListaV([&](TFrm_ConsultaDevVendasV& l) {
        EXPECT_EQ(l.windowTitle(), "Devolução de vendas de várias notas da empresa: 001");
        // There is no visible alteration button here, which is why the test reaches the editor
        // with Enter.
        EXPECT_FALSE(l.TFrameBase1->TbAlterar->isVisible());
        script.clearMessages();
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Return);
        l.Image1->click();
        // One message comes from Enter and one from the NF-e image, with no question in between.
        EXPECT_EQ(script.texts(), QStringList({"Arquivo vazio.", "Arquivo vazio."}));
    });
    const int uma = devolucaoDe(QStringLiteral("500"), false);
    const int varias = devolucaoDe(QStringLiteral("NV-77"), true);
    // Each return adds 3 to both figures, as the deletion below shows when it takes one of them
    // back to 103|8.
    EXPECT_EQ(saldo("P1", "CX"), "106|11");
    naListaV([&](TFrm_ConsultaDevVendasV& l) {
        ASSERT_TRUE(l.Qr_CabDevVendas->locate(QStringLiteral("NBOLETO"), uma));
        script.onForm<TFrm_CabDevVendas>([&](TFrm_CabDevVendas& f) {
            EXPECT_EQ(f.windowTitle(), "Alteração de devolução de vendas");
            EXPECT_EQ(f.LblBoleto->text(), QString::number(uma));
            sai(f);
        });
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Return);
        EXPECT_EQ(script.pendingForms(), 0);

        ASSERT_TRUE(l.Qr_CabDevVendas->locate(QStringLiteral("NBOLETO"), varias));
        script.clearMessages();
        script.onForm<TFrm_CabDevVendas>([&](TFrm_CabDevVendas& f) {
            // NV-77 is not the number of a sale. The editor must show the text as it is and, as
            // checked after it closes, must not complain that the sale is not registered.
            EXPECT_EQ(f.Edt_Venda->text(), "NV-77");
            sai(f);
        });
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Return);
        EXPECT_FALSE(script.texts().contains("A venda não foi cadastrada."));

        script.onForm<TFrm_CabDevVendasv>([&](TFrm_CabDevVendasv& f) {
            EXPECT_EQ(f.windowTitle(), "Inclusão de devolução de vendas de várias notas ");
            EXPECT_TRUE(f.LblBoleto->text().isEmpty());
            EXPECT_FALSE(f.GpCompra->isEnabled());
            // Queued for the question that leaving the editor may ask, as the click on Btn_Sair
            // runs inside this handler.
            script.answer(ui::Button::Yes);
            f.TFrameBotoesDeBaixo1->Btn_Sair->click();
        });
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Insert);
        EXPECT_EQ(script.pendingForms(), 0);

        ASSERT_TRUE(l.Qr_CabDevVendas->locate(QStringLiteral("NBOLETO"), varias));
        script.onForm<report::ReportPreview>([&](report::ReportPreview& p) {
            // The header is this list's own: it names the sale note and has no observation line.
            const report::Page& pagina = p.document().pages[0];
            EXPECT_TRUE(pagina.contains(QStringLiteral("Boleto de Venda:")));
            EXPECT_TRUE(pagina.contains(QStringLiteral("NV-77")));
            EXPECT_FALSE(pagina.contains(QStringLiteral("Observação :")));
            p.BtnFechar->click();
        });
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Shift);
        EXPECT_EQ(script.pendingForms(), 0);

        // The row is chosen again before each step, so that a reload after an editor, a print or a
        // refused deletion cannot send the next key to the other return.
        ASSERT_TRUE(l.Qr_CabDevVendas->locate(QStringLiteral("NBOLETO"), varias));
        script.answer(ui::Button::No);
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Delete);
        EXPECT_EQ(saldo("P1", "CX"), "106|11") << "No changes nothing";
        ASSERT_TRUE(l.Qr_CabDevVendas->locate(QStringLiteral("NBOLETO"), varias));
        script.answer(ui::Button::Yes);
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Delete);
        // Only the chosen return is reversed: 106 - 3 = 103 and 11 - 3 = 8. The other return keeps
        // its three boxes in stock.
        EXPECT_EQ(saldo("P1", "CX"), "103|8");
    });
    // Stock entries carry the return's number in NDCASS, and none may remain after the deletion.
    EXPECT_EQ(gravado(QStringLiteral("select count(*) from LANCAMOVIM where NDCASS = '%1'").arg(varias)), QStringList{"0"});
}

TEST_F(ConsultaDevVendasvTest, BothListsWriteTheSameNfeFileOfAReturnReferencingTheSaleOfItsItems)
{
    QTemporaryDir raiz;
    caminhos::defineRaiz(raiz.path());
    PastaExe = QStringLiteral("C:\\tolvar\\");
    QDir(raiz.path()).mkpath(QStringLiteral("C/TOLVARNFE/TODASEMPRESAS/NF_E"));
    tdb.exec("insert into ESTADO (CDEST, CDIBGE, DESCREST) values ('RJ', '33', 'RIO DE JANEIRO');"
             "insert into CIDADE (CODCID, CIDADE, CODNFE) values (1, 'RIO DE JANEIRO', 3304557);"
             "insert into BAIRRO (CODBAI, BAIRRO) values (1, 'CENTRO');"
             "update LOJA set ESTADO = 'RJ', CODBAI = 1, CODCID = 1, PROXNFE = 41, TP1 = '3' where CDLOJA = '001';"
             "update IMPOSTOMERC set ESPECIETRIB = '102', CST = '00', ORIGMERC = '0', NCM = '73181500';"
             "update CABVENDAS set CHV_NFE = '33260312345678000195550010000077881000077889' where CDLOJA = '001' and NBOLETO = 500");
    const int varias = devolucaoDe(QStringLiteral("NV-77"), true);
    EXPECT_EQ(gravado(QStringLiteral("select NBOLETOVENDA from DEVMERCVENDAS where NBOLETO = %1").arg(varias)), QStringList{"500"})
        << "the item keeps the sale it comes from";
    const QString arquivo = raiz.path() + QStringLiteral("/C/TOLVARNFE/TODASEMPRESAS/NF_E/42.TXT");
    // A generic lambda, because the two list windows are different classes that offer the same
    // Qr_CabDevVendas and Image1.
    auto exporta = [&](auto& l) {
        EXPECT_TRUE(l.Qr_CabDevVendas->locate(QStringLiteral("NBOLETO"), varias));
        script.answer(ui::Button::Yes);
        QTest::mouseClick(l.Image1, Qt::LeftButton);
        QFile f(arquivo);
        // A file that cannot be opened gives an empty array, which skips the cut below. The cut
        // removes the 25 characters after the note number, the length of a date and time with its
        // offset, such as 2026-03-12T10:20:30-03:00.
        QByteArray b = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        // The same file but for the moment of issue.
        return b.isEmpty() ? b : b.replace(b.indexOf("|42|") + 4, 25, "");
    };
    QByteArray daqui, daOutra;
    naListaV([&](TFrm_ConsultaDevVendasV& l) { daqui = exporta(l); });
    // Removed so that the second list has to write the file itself, not leave the first one's to
    // be read again.
    QFile::remove(arquivo);
    naListaDevolucoes([&](TFrm_ConsultaDevVendas& l) { daOutra = exporta(l); });
    // Two failed exports would both be empty and so equal, hence this check before the comparison.
    EXPECT_FALSE(daqui.isEmpty());
    EXPECT_EQ(daqui, daOutra);
    EXPECT_TRUE(daqui.contains("\r\nBA02|33260312345678000195550010000077881000077889|\r\n")) << "the sale of the item";
    // Two exports of one return use one number: the second list writes 42 again and the counter
    // does not move to 43.
    EXPECT_EQ(gravado("select PROXNFE from LOJA where CDLOJA = '001'"), QStringList{"42"});
    caminhos::defineRaiz(QString());
}

} // namespace
