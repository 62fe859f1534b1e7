// The bar-code label windows from their menu entries: the checks of a new line, the brand's tag
// one line per copy, and the jobs written to the device of the chosen port.
#include "tests/registers/AmbienteCadastros.h"

#include "db/MemTable.h"
#include "stock/JanelasEstoque.h"
#include "stock/TelaEtiquetas.h"
#include "platform/ReportPreview.h"
#include <QGroupBox>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QSettings>

#include <algorithm>

namespace {

class TelaEtiquetasTest : public AmbienteCadastros {
protected:
    // Prepares one company, two ports backed by plain files, and three products, of which C3 is
    // registered just in store 002.
    TelaEtiquetasTest()
    {
        RegistraJanelasEstoque();
        principal->ComboEmpresa->clear();
        // The store code is the start of this text, and the name after the dash is what the tags
        // print.
        principal->ComboEmpresa->addItem("001   -  CENTRAL");
        principal->ComboEmpresa->setCurrentIndex(0);
        QDir().mkpath(raiz.path() + "/C/tolvar");
        // The windows look up a port's device in this settings file, so pointing the entries at
        // files in the test folder lets the tests read back what would go to the printer.
        QSettings s(caminhos::local("c:\\tolvar\\conexao.ini"), QSettings::IniFormat);
        // The ports' devices exist, as on a workstation with the printers attached.
        for (const char* porta : {"COM1", "LPT1"}) {
            s.setValue(QStringLiteral("portas/") + porta, dispositivo(porta));
            // Opening for writing creates the empty file, and the temporary object closes it at
            // once. The file must exist, since printing to a device that does not is refused.
            QFile(dispositivo(porta)).open(QIODevice::WriteOnly);
        }
        tdb.exec("insert into MERCAD (CDMRC, DESCRMERC, CDMRCFRN, PRVENDA1) values ('A1', 'CAMISA POLO', 'R-1', 49.9);"
                 "insert into MERCAD (CDMRC, DESCRMERC, PRVENDA1) values ('B2', 'BONE', 10);"
                 "insert into MERCAD (CDMRC, DESCRMERC, PRVENDA1) values ('C3', 'MEIA', 5);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS) values ('A1', 'UN', '001', 'A');"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS) values ('B2', 'UN', '001', 'A');"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS) values ('C3', 'UN', '002', 'A')");
        script.clearMessages();
    }
    QString dispositivo(const char* porta) { return raiz.path() + "/porta-" + porta; }
    // Gives an empty result both for an untouched device and for one that cannot be read, so an
    // empty answer means that no job was written.
    QByteArray escrito(const char* porta)
    {
        QFile f(dispositivo(porta));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Adds one line as a user would and returns the messages this attempt gave; an empty list
    // means the line was accepted.
    QStringList inclui(TEtiquetasPpla& e, const char* codigo, const char* qtde)
    {
        script.clearMessages();
        e.Edt_Merc->setText(codigo);
        // setText does not leave the field, so the product check is called by hand. Clearing the
        // description first keeps the preceding product's text from passing for this one's, and
        // with no code it stays blank.
        e.lbldsproduto->clear();
        if (*codigo)
            e.Edt_MercExit();
        e.edt_quantidade->setText(qtde);
        e.Button1->click();
        return script.texts();
    }
};

// Follows the clothes window through refused lines, accepted lines, a declined print, a real print
// and a print to a port whose device is missing.
TEST_F(TelaEtiquetasTest, ClothesTagsRefuseBadLinesAndGoToTheChosenPort)
{
    script.onForm<TFrm_EtiquetasRoupas>([&](TFrm_EtiquetasRoupas& e) {
        EXPECT_EQ(e.windowTitle(), "Etiquetas de código de barras para roupas com 3 linhas");
        EXPECT_EQ(e.PortaEscolhida(), "LPT1");
        // C3 exists as a product but has no row for store 001, so it passes the first checks and
        // is refused for the company.
        const struct { const char* codigo; const char* qtde; const char* mensagem; } recusas[] = {
            {"", "1", "Produto em branco"},
            {"A1", "", "Informe a quantidade"},
            {"A1", "0", "Quantidade menor ou igual a zero"},
            {"C3", "1", "Este produto não foi cadastrado na empresa atual."},
        };
        for (const auto& r : recusas) {
            SCOPED_TRACE(r.mensagem);
            // value(0) gives an empty string when there was no message, so a line wrongly accepted
            // shows up as a failed comparison and not as a crash.
            EXPECT_EQ(inclui(e, r.codigo, r.qtde).value(0), r.mensagem);
        }
        EXPECT_EQ(e.Etiquetas->recordCount(), 0);
        EXPECT_EQ(inclui(e, "A1", "1"), QStringList{});
        // Two copies of B2 stay on one line of this list, which is why Linhas() has two entries
        // and not three. An accepted line also sets the quantity back to 1.
        EXPECT_EQ(inclui(e, "B2", "2"), QStringList{});
        EXPECT_EQ(e.edt_quantidade->text(), "1");
        ASSERT_EQ(e.Linhas().size(), 2);
        EXPECT_EQ(e.Linhas()[0].referencia, "R-1");
        EXPECT_EQ(e.Linhas()[0].preco, 49.9);

        // The same button is pressed twice, first declined and then confirmed, to show that the
        // device stays empty until the user agrees.
        script.answer(ui::Button::No);
        e.Button3->click();
        EXPECT_TRUE(escrito("LPT1").isEmpty());
        script.answer(ui::Button::Yes);
        e.Button3->click();
        // The expected bytes come from the same builder the window can use, so this proves what
        // reaches the port. The literal start checked next pins the format itself.
        EXPECT_EQ(escrito("LPT1"), JobsEtiquetaRoupas(e.Linhas(), ModeloEtiquetaRoupa::TresLinhas, "001   -  CENTRAL"));
        // The literal is split after \x02 because the c that follows is a hexadecimal digit and
        // would otherwise be read as part of the escape.
        EXPECT_TRUE(escrito("LPT1").startsWith("\x02L\r\n\x02" "c0000\r\nH16\r\n101100002500010CENTRAL\r\n"));
        // Lines of one and two copies give two job starts, one for each line and not one for each
        // copy.
        EXPECT_EQ(escrito("LPT1").count("\x02L"), 2);
        // A port the setting points nowhere useful: the error is told, nothing claims success.
        e.Portas->button(1)->setChecked(true);
        // The temporary QSettings is destroyed at the end of the statement, which writes the entry
        // to disk before the next click. The path lies in a folder that does not exist.
        QSettings(caminhos::local("c:\\tolvar\\conexao.ini"), QSettings::IniFormat)
            .setValue("portas/COM2", raiz.path() + "/nao/existe");
        script.clearMessages();
        script.answer(ui::Button::Yes);
        e.Button3->click();
        EXPECT_TRUE(script.lastText().contains("A PORTA COM2 (")) << script.lastText().toStdString();
        EXPECT_TRUE(script.lastText().contains("NÃO FOI ENCONTRADA NESTE COMPUTADOR")) << script.lastText().toStdString();
        // A failed print must not leave a new file behind in place of the device.
        EXPECT_FALSE(QFile::exists(raiz.path() + "/nao/existe"));
        e.Button4->click();
    });
    EXPECT_TRUE(ExecutaEntradaMenu(*principal, "EtiquetasRoupas3Linhas"));
    EXPECT_EQ(script.pendingForms(), 0);
}

// Covers two ways of filling the list: jewellery keeps the copies as a quantity on one line, while
// the brand's tag turns three copies into three lines of one.
TEST_F(TelaEtiquetasTest, JewelleryLabelsAddOnceFromTheKeyboardAndTheBrandTagGoesOneLinePerCopy)
{
    script.onForm<TFrm_Etiquetasjoias>([&](TFrm_Etiquetasjoias& e) {
        EXPECT_EQ(e.PortaEscolhida(), "COM1");
        // The window is shown explicitly because the quantity field has to take the keyboard focus
        // before Enter is pressed in it.
        e.show();
        e.Edt_Merc->setText("A1");
        e.Edt_MercExit();
        e.edt_quantidade->setFocus();
        e.edt_quantidade->setText("2");
        enter(e.edt_quantidade);
        // Events still waiting after Enter are handled before the count, so a second addition
        // arriving late would be seen here.
        QCoreApplication::processEvents();
        ASSERT_EQ(e.Etiquetas->recordCount(), 1);
        EXPECT_EQ(e.Linhas()[0].quantidade, 2);
        script.answer(ui::Button::Yes);
        e.Button3->click();
        // The two copies appear as the same text twice, with the price 49.9 written as 4990,
        // without a separator.
        EXPECT_EQ(escrito("COM1").count("101100000050089QV4990JO\r\n"), 2);
        e.Button4->click();
    });
    EXPECT_TRUE(ExecutaEntradaMenu(*principal, "EtiquetasJoias"));
    script.onForm<TFrm_EtiquetasRoupas3>([&](TFrm_EtiquetasRoupas3& e) {
        EXPECT_EQ(inclui(e, "A1", "3"), QStringList{});
        // Three copies give three records, and the last one, like a single tag, has quantity 1.
        EXPECT_EQ(e.Etiquetas->recordCount(), 3);
        EXPECT_EQ(e.Linhas()[2].quantidade, 1);
        e.Button4->click();
    });
    EXPECT_TRUE(ExecutaEntradaMenu(*principal, "EtiquetaSurfWear"));
    EXPECT_EQ(script.pendingForms(), 0);
}

// The ink-jet window prints four labels to a row and the shelf window three. The first part also
// checks the rows left in ETIQUETA.
TEST_F(TelaEtiquetasTest, SheetLabelsGoThroughTheWorkTableInCodeOrderFourOrThreeToARow)
{
    // Sets up an inactive product, a description too long for the label and a leftover row from
    // another print run. A1 and C3 are made active because the fixture inserts them without a
    // status.
    tdb.exec("insert into MERCAD (CDMRC, DESCRMERC, PRVENDA1, STATUS) values "
             "('D4', 'TOALHA DE BANHO FELPUDA GIGANTE AZUL CLARO LISA', 12.5, 'A');"
             "insert into MERCAD (CDMRC, DESCRMERC, PRVENDA1, STATUS) values ('E5', 'INATIVO', 1, 'I');"
             "insert into ETIQUETA (CDMRC, DESCRMERC, QTDE, PRUNIT) values ('X', 'DE OUTRA IMPRESSAO', 1, 1);"
             "update MERCAD set STATUS = 'A' where CDMRC in ('A1', 'C3')");
    script.onForm<TFrm_RelEtiqJt>([&](TFrm_RelEtiqJt& e) {
        // isVisibleTo tells whether the group would show if its window did, so the answer does not
        // depend on the window being on screen.
        EXPECT_FALSE(e.RgPorta->isVisibleTo(&e));
        script.clearMessages();
        e.Edt_Merc->setText("E5");
        EXPECT_FALSE(e.Edt_MercExit());
        EXPECT_EQ(script.texts(), QStringList{"O produto não foi cadastrado"});
        // C3 has no row in this store; these labels take any active product.
        EXPECT_EQ(inclui(e, "D4", "2"), QStringList{});
        EXPECT_EQ(inclui(e, "C3", "1"), QStringList{});
        EXPECT_EQ(inclui(e, "A1", "2"), QStringList{});
        script.onForm<report::ReportPreview>([](report::ReportPreview& p) { p.BtnFechar->click(); });
        script.answer(ui::Button::Yes);
        e.Button3->click();
        // The leftover X row is gone, each copy has its own row with quantity 1, and the long
        // description is cut to 30 characters. The lines were typed as D4, C3, A1, so the report's
        // order comes from the code.
        EXPECT_EQ(gravado("select CDMRC, DESCRMERC, QTDE, PRUNIT from ETIQUETA order by CDMRC"),
                  (QStringList{"A1|CAMISA POLO|1|49.90", "A1|CAMISA POLO|1|49.90", "C3|MEIA|1|5.00",
                               "D4|TOALHA DE BANHO FELPUDA GIGANT|1|12.50", "D4|TOALHA DE BANHO FELPUDA GIGANT|1|12.50"}));
        const QStringList linhas = faixas(e.Relatorio.document(), "Detalhe");
        // Five labels fill one row of four, A1, A1, C3 and D4, and leave the second D4 for the
        // next row.
        ASSERT_EQ(linhas.size(), 2);
        EXPECT_TRUE(linhas[0].startsWith("VELSARIN|TROCA EM 15 DIAS|____/____/____|A1|A1|CAMISA POLO|R$ 49,90|VELSARIN"))
            << linhas[0].toStdString();
        // A label has seven texts, so the three unused cells of the second row leave 21 empty
        // ones.
        EXPECT_EQ(linhas[1], "VELSARIN|TROCA EM 15 DIAS|____/____/____|D4|D4|TOALHA DE BANHO FELPUDA GIGANT|R$ 12,50"
                             + QString("|").repeated(21));
        e.Button4->click();
    });
    EXPECT_TRUE(ExecutaEntradaMenu(*principal, "EtiquetaJatoTinta"));
    script.onForm<TFrm_RelEtiqGondola>([&](TFrm_RelEtiqGondola& e) {
        EXPECT_EQ(e.windowTitle(), "Etiquetas para Gôndolas");
        EXPECT_EQ(inclui(e, "D4", "1"), QStringList{});
        script.onForm<report::ReportPreview>([](report::ReportPreview& p) { p.BtnFechar->click(); });
        script.answer(ui::Button::Yes);
        e.Button3->click();
        // Three labels of three texts fit in a row, so two unused cells give six bars. The labels
        // of the preceding window do not come back, and the price prints as 12,5 without a fixed
        // second decimal.
        EXPECT_EQ(faixas(e.Relatorio.document(), "Detalhe"),
                  QStringList{"TOALHA DE BANHO FELPUDA GIGANT|12,5|D4||||||"});
        e.Button4->click();
    });
    EXPECT_TRUE(ExecutaEntradaMenu(*principal, "EtiquetaGondola"));
    EXPECT_EQ(script.pendingForms(), 0);
}

// The brand's tag on an ordinary printer: two tags across a 93 x 65 mm sheet, one tag per line of
// the list, its texts where the layout puts them from the tag's corner.
TEST_F(TelaEtiquetasTest, TheBrandTagGoesThroughItsReportTwoAcrossOnItsOwnPaper)
{
    // Queues the whole session: a declined print, a print through the report, and a print through
    // the port with the other standard chosen.
    script.onForm<TFrm_EtiquetasRoupas3>([&](TFrm_EtiquetasRoupas3& e) {
        EXPECT_EQ(e.PadraoEscolhido(), "PPLB");
        EXPECT_TRUE(e.Padroes->button(1)->isEnabled());
        EXPECT_EQ(inclui(e, "A1", "2"), QStringList{});
        EXPECT_EQ(inclui(e, "B2", "1"), QStringList{});
        // No preview handler is queued for this attempt, because a declined print should open
        // nothing.
        script.answer(ui::Button::No);
        e.Button3->click();
        report::Document doc;
        script.onForm<report::ReportPreview>([&](report::ReportPreview& p) {
            // The document is copied inside the handler because the preview and what it holds may
            // not outlast the closing of the window.
            doc = p.document();
            p.BtnFechar->click();
        });
        script.answer(ui::Button::Yes);
        e.Button3->click();
        EXPECT_TRUE(escrito("LPT1").isEmpty());
        EXPECT_EQ(e.Etiquetas->recordCount(), 3);   // printing keeps the list

        // Three tags at two to a sheet need two pages.
        ASSERT_EQ(doc.pageCount(), 2);
        EXPECT_EQ(doc.pages[0].size, QSizeF(93, 65));
        const auto tags = doc.bandsNamed("DetailBand1");
        // The second tag starts at 48, three millimetres after the first ends at 2 + 43 = 45. BONE
        // has no supplier reference, which leaves an empty text between two bars.
        const struct { int page; double left; const char* texts; } where[] = {
            {0, 2, "MIRDOVA|Prazo de troca em ate|15 dias com a etiqueta|Ref:|A1|CAMISA POLO|R-1|Ref:|A1|Ref:|A1|R$|49,90"},
            {0, 48, "MIRDOVA|Prazo de troca em ate|15 dias com a etiqueta|Ref:|A1|CAMISA POLO|R-1|Ref:|A1|Ref:|A1|R$|49,90"},
            {1, 2, "MIRDOVA|Prazo de troca em ate|15 dias com a etiqueta|Ref:|B2|BONE||Ref:|B2|Ref:|B2|R$|10,00"},
        };
        // The loop indexes the table of expected tags by the printed tag's position, so both must
        // have the same length before it starts.
        ASSERT_EQ(tags.size(), std::size(where));
        for (size_t i = 0; i < tags.size(); ++i) {
            SCOPED_TRACE(i + 1);
            const report::PrintedBand& tag = *tags[i];
            const auto onPage = doc.pages[static_cast<size_t>(where[i].page)].bandsNamed("DetailBand1");
            // Bands are compared by address, not by content. The two copies of A1 have the same
            // texts, so only identity can show that a band is on its expected page.
            EXPECT_NE(std::find(onPage.begin(), onPage.end(), tags[i]), onPage.end());
            EXPECT_NEAR(tag.rect.x(), where[i].left, 1e-9);
            EXPECT_NEAR(tag.rect.y(), 1, 1e-9);
            EXPECT_NEAR(tag.rect.width(), 43, 1e-9);
            EXPECT_NEAR(tag.rect.height(), 63, 1e-9);
            EXPECT_EQ(tag.textList().join('|'), where[i].texts);
            // Lefts and tops from the tag's corner: the brand, the code after its "Ref:", the price.
            const struct { int text; double left, top, points; } at[] = {
                {0, 2.9, 6.9, 10}, {1, 2.6, 13.6, 6}, {4, 7.4, 23.4, 6}, {5, 2.6, 28.3, 6},
                {6, 2.6, 32.9, 6}, {10, 7.4, 50.0, 6}, {11, 27.9, 50.0, 6}, {12, 31.2, 50.0, 6},
            };
            for (const auto& a : at) {
                SCOPED_TRACE(a.text);
                const report::TextBox& t = tag.texts[static_cast<size_t>(a.text)];
                EXPECT_NEAR(t.rect.x(), where[i].left + a.left, 1e-9);
                EXPECT_NEAR(t.rect.y(), 1 + a.top, 1e-9);
                EXPECT_EQ(t.font.family(), "Arial");
                EXPECT_TRUE(t.font.bold());
                EXPECT_EQ(t.font.pointSizeF(), a.points);
            }
        }
        // "PPLA" still sends the tags to the port.
        e.Padroes->button(0)->setChecked(true);
        script.answer(ui::Button::Yes);
        e.Button3->click();
        // The list is still the one already printed, so the port gets the same three tags without
        // their being typed again.
        EXPECT_EQ(escrito("LPT1"), JobsEtiquetaRoupas(e.Linhas(), ModeloEtiquetaRoupa::Marca, "001   -  CENTRAL"));
        e.Button4->click();
    });
    EXPECT_TRUE(ExecutaEntradaMenu(*principal, "EtiquetaSurfWear"));
    EXPECT_EQ(script.pendingForms(), 0);
}

} // namespace
