// Purchase quotes on a real database, opened from their menu entry and typed into as a clerk does:
// the new quote and its refusals, the alteration that replaces every item and fails as a whole,
// the renumbering, the quote emptied on leaving, the list's delete and print, and the supply
// authorisation read back from the spreadsheet file handed to the spreadsheet command.
#include "tests/purchases/AmbienteCompras.h"

#include "core/CurencyEdit.h"
#include "core/ProgramasExternos.h"
#include "core/UnitTelaCampo.h"
#include "core/UntFrameBotoesDeBaixo.h"
#include "db/Query.h"
#include "platform/Report.h"
#include "platform/ReportPreview.h"
#include "purchases/Unt_CabOrcCompras.h"
#include "purchases/Unt_ConsCabOrcCompras.h"
#include "purchases/Unt_DetalhesMercOrcCompras.h"

#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>

namespace {

// What a spreadsheet file holds, read back from its XML parts: each cell's text and look.
struct PlanilhaLida {
    // Look and text of one cell. The look is copied from the style the cell names, the text is set
    // later, so a bordered cell with no value still has an entry. The defaults also stand for a
    // cell that the sheet doesn't hold: empty text, no border, size 0.
    struct Celula {
        QString texto;
        // The two border flags are set for the thin line style only; another style reads as no
        // border.
        bool negrito = false, topo = false, direita = false, centro = false;
        QString fonte;
        double tamanho = 0;
    };
    // Keyed by the sheet's own reference, such as "A1".
    QMap<QString, Celula> celulas;
    QMap<QString, double> larguras;   // by column letter

    // `unzip -p` writes the named member to standard output, so nothing is extracted to disk. If
    // the program isn't found or the member doesn't exist, the result is empty and the parsers
    // below simply yield no cells, which is why the test that reads sheets first asserts that
    // unzip is installed.
    static QByteArray parte(const QString& arquivo, const char* nome)
    {
        QProcess z;
        z.start(QStandardPaths::findExecutable(QStringLiteral("unzip")), {QStringLiteral("-p"), arquivo, QLatin1String(nome)});
        z.waitForFinished();
        return z.readAllStandardOutput();
    }
    // Reads three parts in a fixed order: the shared strings, the styles, then the first sheet.
    // The sheet's cells refer to the other two by index, so both lists must be complete before the
    // first cell is met.
    explicit PlanilhaLida(const QString& arquivo)
    {
        // The position in this list is the index the cells use. That holds while each shared
        // string is one plain `t` element; a string split into formatted runs would take several
        // positions and shift those after it.
        QStringList textos;
        QXmlStreamReader s(parte(arquivo, "xl/sharedStrings.xml"));
        while (!s.atEnd())
            if (s.readNext() == QXmlStreamReader::StartElement && s.name() == QLatin1String("t"))
                textos << s.readElementText();
        // Fonts are gathered on their own first, since a cell style names its font by position and
        // not by content.
        struct Fonte {
            bool negrito = false;
            QString nome;
            double tamanho = 0;
        };
        QList<Fonte> fontes;
        QList<QPair<bool, bool>> bordas;   // top, right
        QList<Celula> estilos;
        QXmlStreamReader e(parte(arquivo, "xl/styles.xml"));
        // The collection being read. Element names repeat across the style part: `xf` occurs in
        // both cellStyleXfs and cellXfs, and only the latter may fill `estilos`, or every style
        // index of the sheet would be shifted.
        QString bloco;
        while (!e.atEnd()) {
            if (e.readNext() != QXmlStreamReader::StartElement)
                continue;
            // A view into the reader's own data, good only until the next read; `bloco` outlives
            // the step and therefore takes a copy.
            const QStringView n = e.name();
            const auto a = e.attributes();
            if (n == QLatin1String("fonts") || n == QLatin1String("borders") || n == QLatin1String("cellXfs") ||
                n == QLatin1String("cellStyleXfs"))
                bloco = n.toString();
            else if (n == QLatin1String("font") && bloco == QLatin1String("fonts"))
                fontes << Fonte{};
            else if (n == QLatin1String("b") && bloco == QLatin1String("fonts"))
                fontes.last().negrito = true;
            else if (n == QLatin1String("sz") && bloco == QLatin1String("fonts"))
                fontes.last().tamanho = a.value(QLatin1String("val")).toDouble();
            else if (n == QLatin1String("name") && bloco == QLatin1String("fonts"))
                fontes.last().nome = a.value(QLatin1String("val")).toString();
            else if (n == QLatin1String("border"))
                bordas << qMakePair(false, false);
            else if ((n == QLatin1String("top") || n == QLatin1String("right")) && bloco == QLatin1String("borders") &&
                     a.value(QLatin1String("style")) == QLatin1String("thin"))
                (n == QLatin1String("top") ? bordas.last().first : bordas.last().second) = true;
            else if (n == QLatin1String("xf") && bloco == QLatin1String("cellXfs")) {
                Celula c;
                // Indexes count from zero: fontId 2 takes the third font. A missing attribute
                // converts to 0 and so takes the first font, while an index past the end gives a
                // default font instead of failing.
                const Fonte f = fontes.value(a.value(QLatin1String("fontId")).toInt());
                c.negrito = f.negrito;
                c.fonte = f.nome;
                c.tamanho = f.tamanho;
                const auto b = bordas.value(a.value(QLatin1String("borderId")).toInt());
                c.topo = b.first;
                c.direita = b.second;
                // Appended before its `alignment` child arrives, which then marks the last style
                // as centred.
                estilos << c;
            } else if (n == QLatin1String("alignment") && bloco == QLatin1String("cellXfs"))
                estilos.last().centro = a.value(QLatin1String("horizontal")) == QLatin1String("center");
        }
        QXmlStreamReader f(parte(arquivo, "xl/worksheets/sheet1.xml"));
        // Kept between steps because a cell's value is a child element, met on a later pass than
        // the `c` that carries its reference, type and style.
        QString ref, tipo;
        int estilo = 0;
        while (!f.atEnd()) {
            if (f.readNext() != QXmlStreamReader::StartElement)
                continue;
            const auto a = f.attributes();
            if (f.name() == QLatin1String("col")) {
                // One `col` element may cover a range: min 2 and max 4 give B, C and D the same
                // width. The letter is reckoned from 'A', so 5 becomes E; this serves the
                // single-letter columns, 1 to 26.
                for (int c = a.value(QLatin1String("min")).toInt(); c <= a.value(QLatin1String("max")).toInt(); ++c)
                    larguras[QString(QChar(u'A' + c - 1))] = a.value(QLatin1String("width")).toDouble();
            } else if (f.name() == QLatin1String("c")) {
                ref = a.value(QLatin1String("r")).toString();
                tipo = a.value(QLatin1String("t")).toString();
                estilo = a.value(QLatin1String("s")).toInt();
                // Replaces the whole entry with a copy of the style, so it must come before the
                // text is set; the value step then touches `texto` alone.
                celulas[ref] = estilos.value(estilo);
            } else if (f.name() == QLatin1String("v")) {
                const QString v = f.readElementText();
                // For type "s" the value is a position in the shared strings, so a 3 means the
                // fourth string; with other types the value is the text itself.
                celulas[ref].texto = tipo == QLatin1String("s") ? textos.value(v.toInt()) : v;
            }
        }
    }
    // Looks up without inserting, so a cell that the file lacks gives an empty text.
    QString texto(const char* ref) const { return celulas.value(QLatin1String(ref)).texto; }
    Celula celula(const char* ref) const { return celulas.value(QLatin1String(ref)); }
};

// Fixture of the quote tests. It seeds quotes 40, 41 and 42 and swaps the external program
// launcher for one that only records, so a test can read the file that would have been opened
// without starting a spreadsheet program.
class OrcamentosCompraTest : public AmbienteCompras {
protected:
    OrcamentosCompraTest()
    {
        RegistraJanelasOrcamentosCompra();
        // The copy has to be taken before the two handlers are replaced, or there would be nothing
        // to restore.
        antigo = lancadorExterno();
        // Records the program and its arguments as one list, so `last()` is the final argument.
        // Returning true tells the caller that the start succeeded.
        lancadorExterno().inicia = [this](const QString& programa, const QStringList& argumentos) {
            iniciados << (QStringList{programa} + argumentos);
            return true;
        };
        // Files opened by URL land in the same record, as a list holding just the local path.
        lancadorExterno().abre = [this](const QUrl& url) {
            iniciados << QStringList{url.toLocalFile()};
            return true;
        };
        // The generator is set to 50 so that the first quote made by a test is number 51; `NORCA >
        // 50` then finds only what the test itself created. Quote 42 belongs to store 002 and must
        // stay out of the list of store 001.
        tdb.exec("update LOJA set RAZAO = 'LOJA UM COMERCIO LTDA', ENDERECO = 'RUA DO PORTO', NUMERO = 12, ESTADO = 'RJ',"
                 " CEP = '24000000', CGC = '11222333000181', INSCEST = '778899', CODCID = 5 where CDLOJA = '001';"
                 "insert into CIDADE (CODCID, CIDADE) values (5, 'NITEROI');"
                 "insert into ESTADO (CDEST, DESCREST) values ('RJ', 'RIO DE JANEIRO');"
                 "update FORNEC set CDUF = 'RJ', CDCID = 5, ENDERECO = 'AV BRASIL', NUMERO = '900' where CDFRN = 10;"
                 "update MERCAD set CDUND = 'UN' where CDMRC = 'P1';"
                 "set generator GEN_ORCCOMPRA to 50;"
                 // Quote 40: three items, terms 30 and 60, carrier 20; quote 41 without terms or carrier.
                 "insert into CABORCCOMPRA (NORCA, CDLOJA, CDFRN, CDTRANSP, OBS, DTORCA, FRETE, PRAZO1, PRAZO2)"
                 " values (40, '001', 10, 20, 'URGENTE', '2026-05-04', 12.5, 30, 60);"
                 "insert into MERCORCCOMPRA (NORCA, SEQCADASTRO, CDMRC, COR, QTDE) values (40, 1, 'P1', 'AZUL', 5);"
                 "insert into MERCORCCOMPRA (NORCA, SEQCADASTRO, CDMRC, COR, QTDE) values (40, 2, 'P1', 'VERDE', 6);"
                 "insert into MERCORCCOMPRA (NORCA, SEQCADASTRO, CDMRC, COR, QTDE) values (40, 3, 'P2', 'CX', 7);"
                 "insert into CABORCCOMPRA (NORCA, CDLOJA, CDFRN, OBS, DTORCA) values (41, '001', 11, 'SEM PRAZO', '2026-05-05');"
                 "insert into CABORCCOMPRA (NORCA, CDLOJA, CDFRN, DTORCA) values (42, '002', 11, '2026-05-06')");
        // Twenty-five items, more than the 20 item rows a short sheet keeps, to make the sheet
        // grow. The marker %1 stands twice and one `arg` fills both, so item 7 has quantity 7.
        for (int i = 1; i <= 25; ++i)
            tdb.exec(QStringLiteral("insert into MERCORCCOMPRA (NORCA, SEQCADASTRO, CDMRC, COR, QTDE) values (41, %1, 'P2', '', %1)")
                         .arg(i));
        // Drops what was recorded during the setup, so that a test sees only its own messages.
        script.clearMessages();
    }
    // The replaced handlers capture this fixture; putting the old launcher back keeps them from
    // being called after it is gone.
    ~OrcamentosCompraTest() override { lancadorExterno() = antigo; }
    // The stored items of a quote in sequence order, one string a row with the columns joined by a
    // bar, such as "1|P1|AZUL|5". It reads the table and not the editor's grid, so it shows what
    // was really saved.
    QStringList itens(int numero)
    {
        return gravado(QStringLiteral("select SEQCADASTRO, CDMRC, COR, QTDE from MERCORCCOMPRA where NORCA = %1 "
                                      "order by SEQCADASTRO")
                           .arg(numero));
    }
    // Opens the list by its menu entry and hands it to `drive`. Each test ends its drive with
    // `l.close()`.
    void naListaDeOrcamentos(std::function<void(TFrm_ConsCabOrcCompras&)> drive)
    {
        naLista<TFrm_ConsCabOrcCompras>(QStringLiteral("OrcamentoFornecedores"), std::move(drive));
    }
    // Opens the editor from the list: number 0 clicks the button for a new quote, another number
    // first moves the list to that quote and clicks the one for altering. A failed ASSERT here or
    // inside a drive leaves only that function, and the test goes on after it.
    void noEditor(TFrm_ConsCabOrcCompras& l, int numero, std::function<void(TFrm_CabOrcCompras&)> drive)
    {
        if (numero)
            ASSERT_TRUE(l.Qr_Lista->locate(QStringLiteral("NORCA"), numero));
        // Queued before the click, because the form opens during it.
        script.onForm<TFrm_CabOrcCompras>(std::move(drive));
        (numero ? l.TFrameBase1->TbAlterar : l.TFrameBase1->TbIncluir)->click();
        // Proves that the editor did open and was driven. Without this, an editor that failed to
        // appear would skip the checks in `drive` unnoticed.
        EXPECT_EQ(script.pendingForms(), 0);
    }
    // A copy by value, not a reference, so it keeps the handlers as they were.
    LancadorExterno antigo;
    // One entry for each program start or file opening, in order.
    QList<QStringList> iniciados;
};

// Goes through the refusals in the order the save raises them: no items, no supplier, no first
// term. Each gap is filled before the next save, so each refusal is met alone.
TEST_F(OrcamentosCompraTest, ANewQuoteIsTypedCheckedAndNumbered)
{
    naListaDeOrcamentos([&](TFrm_ConsCabOrcCompras& l) {
        QStringList numeros;
        for (l.Qr_Lista->first(); !l.Qr_Lista->eof(); l.Qr_Lista->next())
            numeros << l.Qr_Lista->fieldByName("NORCA").asString();
        EXPECT_EQ(numeros, QStringList({"40", "41"})) << "the current store's quotes only";
        noEditor(l, 0, [&](TFrm_CabOrcCompras& f) {
            EXPECT_TRUE(f.windowTitle().startsWith("Inclusão de orçamento da empresa: 001"));
            EXPECT_EQ(f.Edt_CdLoja->text(), "001");
            EXPECT_EQ(f.LblLocal->text(), "LOJA UM");
            f.TFrameBotoesDeBaixo1->Btn_Salvar->click();
            EXPECT_EQ(script.lastText(), "Você não cadastrou nenhum produto.");
            script.onForm<TFrm_DetalhesMercOrcCompras>([&](TFrm_DetalhesMercOrcCompras& d) {
                digitaESai(d.Edt_Merc, QStringLiteral("X9"));
                EXPECT_EQ(script.lastText(), "Este produto não foi cadastrado na empresa acima.");
                // P1/VERDE comes twice: with quantity 0 it is refused, then it is typed again with
                // 3,5. Four passes thus leave three items.
                const char* const linhas[][3] = {{"P1", "AZUL", "2"}, {"P1", "VERDE", "0"}, {"P1", "VERDE", "3,5"}, {"P2", "CX", "4"}};
                for (const auto& c : linhas) {
                    digitaESai(d.Edt_Merc, QString::fromLatin1(c[0]));
                    digitaESai(d.Edt_Cor, QString::fromLatin1(c[1]));
                    digitaESai(d.Edt_Qtde, QString::fromLatin1(c[2]));
                    // Cleared after typing and before the save, so the exact comparison below sees
                    // only what the save says.
                    script.clearMessages();
                    d.TFrame21->Btn_Salvar->click();
                    // An accepted line is recognised by the form emptying itself for the next one,
                    // with the quantity back at "0,00".
                    if (QLatin1String(c[2]) == QLatin1String("0"))
                        EXPECT_EQ(script.texts(), QStringList{"A quantidade não foi informada."});
                    else
                        EXPECT_TRUE(d.Edt_Merc->text().isEmpty() && d.Edt_Qtde->text() == "0,00");
                }
                d.reject();
            });
            // The key opens the item form, whose drive was queued just above; by the next line the
            // items are in the grid.
            QTest::keyClick(f.Dbg_Grid, Qt::Key_Insert);
            EXPECT_EQ(f.ClientDataSet->recordCount(), 3);
            // The supplier, then the first term, are asked for.
            const struct {
                QLineEdit* edit;
                const char* texto;
                const char* recusa;
            } passos[] = {{f.Edt_Fornec, "10", "Informe o fornecedor."}, {f.Edt_prazo[0], "30", "Digite o primeiro prazo."}};
            // The save comes first, to draw the refusal, and only then is the missing field typed.
            // The first pass asks for the supplier and the second for the term.
            for (const auto& p : passos) {
                script.clearMessages();
                f.TFrameBotoesDeBaixo1->Btn_Salvar->click();
                EXPECT_EQ(script.lastText(), QString::fromUtf8(p.recusa));
                digitaESai(p.edit, QString::fromLatin1(p.texto));
            }
            digitaESai(f.Edt_Obs, QStringLiteral("cotar ja"));
            // The answer must be waiting before the save, which asks about printing once the quote
            // has been accepted.
            script.answer(ui::Button::No);
            f.TFrameBotoesDeBaixo1->Btn_Salvar->click();
            EXPECT_EQ(script.lastText(), "Deseja imprimir o orçamento agora ?");
        });
        l.close();
    });
    // The note typed in small letters is stored in capitals, the untouched freight as 0.00, and
    // the carrier and second term left blank as null.
    EXPECT_EQ(gravado("select NORCA, CDLOJA, CDFRN, CDTRANSP, OBS, FRETE, PRAZO1, PRAZO2 from CABORCCOMPRA where NORCA > 50"),
              QStringList{"51|001|10|<null>|COTAR JA|0.00|30|<null>"});
    // The quantity typed with a decimal comma, 3,5, is stored as 3.5, and the refused line left no
    // gap in the numbering.
    EXPECT_EQ(itens(51), QStringList({"1|P1|AZUL|2", "2|P1|VERDE|3.5", "3|P2|CX|4"}));
}

// Makes the database refuse one item during a save, checks that the stored quote is untouched,
// then corrects the item in the same editor and saves again. The second half deletes the items one
// by one and leaves the empty quote.
TEST_F(OrcamentosCompraTest, AnAlterationReplacesTheItemsAsAWholeAndAnEmptiedQuoteGoesOnLeaving)
{
    // The seeded quantities, 25 at most, satisfy the constraint; the 100 typed later breaks it, so
    // the failure comes from the database and not from the form.
    tdb.exec("alter table MERCORCCOMPRA add constraint CK_ORCCOMPRA_TESTE check (QTDE < 100)");
    const QStringList antes = itens(40);
    naListaDeOrcamentos([&](TFrm_ConsCabOrcCompras& l) {
        noEditor(l, 40, [&](TFrm_CabOrcCompras& f) {
            EXPECT_EQ(f.Edt_Frete->text(), "12,50");
            // Nothing has been changed yet, so there is nothing to save.
            EXPECT_FALSE(f.TFrameBotoesDeBaixo1->Btn_Salvar->isEnabled());
            // The second of three goes; the third becomes the second.
            ASSERT_TRUE(f.ClientDataSet->locate(QStringLiteral("SeqCadastro"), 2));
            script.answer(ui::Button::Yes);
            QTest::keyClick(f.Dbg_Grid, Qt::Key_Delete);
            // A quantity the database refuses fails the whole save.
            ASSERT_TRUE(f.ClientDataSet->locate(QStringLiteral("SeqCadastro"), 2));
            // The product of an existing item is locked; what this drive changes is the quantity.
            // The line is now number 2, which was P2/CX with 7 before the deletion renumbered it.
            script.onForm<TFrm_DetalhesMercOrcCompras>([&](TFrm_DetalhesMercOrcCompras& d) {
                EXPECT_FALSE(d.Edt_Merc->isEnabled());
                digitaESai(d.Edt_Qtde, QStringLiteral("100"));
                d.TFrame21->Btn_Salvar->click();
                d.reject();
            });
            f.TFrameBotoesDeBaixo1->Btn_Alterar->click();
            // The texts checked after the save must come from the failed save, not from the
            // deletion's question.
            script.clearMessages();
            f.TFrameBotoesDeBaixo1->Btn_Salvar->click();
            EXPECT_FALSE(script.texts().isEmpty());
            // All three old rows are still there, the deleted one included: the removal of the old
            // items was undone together with the refused insert.
            EXPECT_EQ(itens(40), antes);
            // The failed save leaves the editor open with its changes, so the quantity alone needs
            // correcting, from 100 to 8.
            ASSERT_TRUE(f.ClientDataSet->locate(QStringLiteral("SeqCadastro"), 2));
            script.onForm<TFrm_DetalhesMercOrcCompras>([&](TFrm_DetalhesMercOrcCompras& d) {
                digitaESai(d.Edt_Qtde, QStringLiteral("8"));
                d.TFrame21->Btn_Salvar->click();
                d.reject();
            });
            f.TFrameBotoesDeBaixo1->Btn_Alterar->click();
            script.answer(ui::Button::No);
            f.TFrameBotoesDeBaixo1->Btn_Salvar->click();
        });
        // Item 2 was removed, item 3 took its number, and its quantity went from 7 to 8.
        EXPECT_EQ(itens(40), QStringList({"1|P1|AZUL|5", "2|P2|CX|8"}));
        // Emptied and left: the quote goes after the question.
        noEditor(l, 40, [&](TFrm_CabOrcCompras& f) {
            // Two items are left, and each deletion asks its own question. Going back to the first
            // record makes each pass delete a record that exists.
            for (int i = 0; i < 2; ++i) {
                f.ClientDataSet->first();
                script.answer(ui::Button::Yes);
                f.TFrameBotoesDeBaixo1->Btn_Excluir->click();
            }
            script.answer(ui::Button::Yes);
            f.TFrameBotoesDeBaixo1->Btn_Sair->click();
            EXPECT_EQ(script.lastText(),
                      "Você não cadastrou nenhum produto, se sair agora este orçamento será excluído, confirma exclusão ?");
        });
        l.close();
    });
    // Both the header and the item rows must be gone.
    EXPECT_EQ(gravado("select count(*) from CABORCCOMPRA where NORCA = 40"), QStringList{"0"});
    EXPECT_TRUE(itens(40).isEmpty());
}

// Uses the lookup twice from the same line, once choosing and once closing, then leaves the new
// quote without items, so nothing may remain in the database.
TEST_F(OrcamentosCompraTest, TheItemLookupListsTheActiveProductsOfTheQuotesStore)
{
    naListaDeOrcamentos([&](TFrm_ConsCabOrcCompras& l) {
        noEditor(l, 0, [&](TFrm_CabOrcCompras& f) {
            EXPECT_EQ(f.Edt_CdLoja->text(), "001");
            script.onForm<TFrm_DetalhesMercOrcCompras>([&](TFrm_DetalhesMercOrcCompras& d) {
                // The three packagings of store 001; store 002's blue P1 is not offered.
                script.onForm<TFrm_TelaCampo>([&](TFrm_TelaCampo& t) {
                    EXPECT_EQ(t.IBQuery1->recordCount(), 3);
                    ASSERT_TRUE(t.IBQuery1->locate(QStringLiteral("COR"), QStringLiteral("VERDE")));
                    QTest::keyClick(t.DBGrid, Qt::Key_Return);
                });
                // F3 opens the lookup on top of the item form, so its drive is queued from inside
                // the item form's own.
                QTest::keyClick(d.Edt_Merc, Qt::Key_F3);
                EXPECT_EQ(d.Edt_Merc->text() + QLatin1Char('/') + d.Edt_Cor->text(), "P1/VERDE");
                // Closed without a choice, the lookup leaves the line as it was.
                script.onForm<TFrm_TelaCampo>([](TFrm_TelaCampo& t) {
                    // Moves the lookup off the chosen record before closing, so that a lookup
                    // wrongly copying its current record would show in the line.
                    t.IBQuery1->first();
                    t.close();
                });
                QTest::keyClick(d.Edt_Merc, Qt::Key_F3);
                EXPECT_EQ(d.Edt_Merc->text() + QLatin1Char('/') + d.Edt_Cor->text(), "P1/VERDE");
                d.reject();
            });
            f.TFrameBotoesDeBaixo1->Btn_Incluir->click();
            // A quote with no items asks before it is left; Yes discards it.
            script.answer(ui::Button::Yes);
            f.TFrameBotoesDeBaixo1->Btn_Sair->click();
        });
        l.close();
    });
    EXPECT_EQ(gravado("select count(*) from CABORCCOMPRA where NORCA > 50"), QStringList{"0"});
}

// One pass through the list's own commands: a refused deletion, the printed quote, the spreadsheet
// for a short and a long quote, and a deletion that succeeds.
TEST_F(OrcamentosCompraTest, TheListDeletesPrintsAndBuildsTheSupplyAuthorisation)
{
    // Ties quote 41 to a purchase order, which is what blocks its deletion; quote 40 stays free
    // and is deleted at the end.
    tdb.exec("insert into CABPEDFORN (NPEDIDO, CDFRN, CDLOJA, SITUACAO, NORCA) values (300, 11, '001', 'P', 41)");
    naListaDeOrcamentos([&](TFrm_ConsCabOrcCompras& l) {
        ASSERT_TRUE(l.Qr_Lista->locate(QStringLiteral("NORCA"), 41));
        script.clearMessages();
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Delete);
        // The exact list shows that the refusal comes at once, with no confirmation asked first.
        EXPECT_EQ(script.texts(), QStringList{"Este orçamento está no pedido de compra 300. Exclusão não permitida."});

        ASSERT_TRUE(l.Qr_Lista->locate(QStringLiteral("NORCA"), 40));
        const report::Document& doc = imprime(l);
        const QString cabecalho = faixas(doc, "BandaCabecalho").value(0);
        for (const char* texto : {"RUA DO PORTO, nº 12, ", " CEP 24000000", "NITEROI - RJ", "40", "ACME", "30  60", "URGENTE"})
            EXPECT_TRUE(cabecalho.contains(QString::fromUtf8(texto))) << texto << " in " << cabecalho.toStdString();
        EXPECT_EQ(faixas(doc, "BandaDetalhe"), QStringList({"1|P1|AZUL|PARAFUSO|5", "2|P1|VERDE|PARAFUSO|6", "3|P2|CX|PORCA|7"}));

        // The sheet of 3 items, then of 25.
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty());
        l.TblistarExcel->click();
        ASSERT_EQ(iniciados.size(), 1);
        // The file name holds a space, "AF 40.xlsx", so a command line split at spaces would break
        // the path in two.
        EXPECT_EQ(iniciados[0].last(), l.ArquivoPlanilha) << "the file as one argument";
        EXPECT_TRUE(l.ArquivoPlanilha.endsWith("/AF 40.xlsx"));
        const PlanilhaLida tres(l.ArquivoPlanilha);
        EXPECT_EQ(tres.texto("A1"), "LOJA UM COMERCIO LTDA");
        EXPECT_EQ(tres.texto("A3"), "CNPJ: 11.222.333/0001-81     Incrição Estadual: 778899");
        EXPECT_EQ(tres.texto("F1"), QString::fromUtf8("AUTORIZAÇÃO DE FORNECIMENTO"));
        EXPECT_EQ(tres.texto("F3"), "Prazo de entrega: 30, 60");
        EXPECT_EQ(tres.texto("F4"), "Transportadora: RAPIDO");
        EXPECT_EQ(tres.texto("J1"), "AF Nº: 40");
        EXPECT_EQ(tres.texto("A7"), "Razão: ACME INDUSTRIA LTDA");
        EXPECT_EQ(tres.texto("A10"), "Cidade: NITEROI UF: RIO DE JANEIRO CEP: ");
        // Items start at row 20, one row each, so the third is on row 22.
        EXPECT_EQ(QStringList({tres.texto("A20"), tres.texto("B20"), tres.texto("C20"), tres.texto("D20"), tres.texto("E22")}),
                  QStringList({"1", "P1", "5", "UN", "PORCA"}));
        // The item area keeps at least 20 rows, 20 to 39. With three items the table still ends at
        // row 39, its closing line is the top border of row 40, and the payment terms follow on
        // row 41.
        EXPECT_EQ(tres.texto("A41"), "Cond. Pag:");
        EXPECT_EQ(tres.texto("F45"), "Total Pedido");
        EXPECT_EQ(tres.texto("H45"), "Data:");
        EXPECT_TRUE(tres.celula("K39").direita);
        EXPECT_TRUE(tres.celula("A40").topo);
        EXPECT_FALSE(tres.celula("A41").topo && tres.celula("A40").direita);
        EXPECT_TRUE(tres.celula("B18").centro && tres.celula("D21").centro);
        EXPECT_FALSE(tres.celula("E18").centro);
        const PlanilhaLida::Celula a1 = tres.celula("A1");
        EXPECT_TRUE(a1.negrito);
        EXPECT_EQ(a1.fonte, "Arial");
        EXPECT_EQ(a1.tamanho, 7.5);
        EXPECT_TRUE(tres.celula("E1").direita && tres.celula("A2").topo);
        // L is 40 on this sheet, so the range in the message begins at A43.
        EXPECT_FALSE(tres.celula("A43").negrito) << "A(L+3):D(L+5) are plain";
        EXPECT_FALSE(tres.celula("C42").negrito);
        EXPECT_TRUE(tres.celula("A42").negrito);
        // The stored width is slightly more than the one asked for, hence the tolerance of 1.
        EXPECT_NEAR(tres.larguras.value("E"), 45, 1) << "the file keeps the character width plus its padding";
        EXPECT_NEAR(tres.larguras.value("B"), 13, 1);

        ASSERT_TRUE(l.Qr_Lista->locate(QStringLiteral("NORCA"), 41));
        l.TblistarExcel->click();
        // The path is read again after the second click, since the list's field names the latest
        // file.
        const PlanilhaLida vinteCinco(l.ArquivoPlanilha);
        EXPECT_EQ(vinteCinco.texto("F3"), "Prazo de entrega: SEM PRAZO");
        EXPECT_EQ(vinteCinco.texto("F4"), "Transportadora: ");
        // Item 25 falls on row 20 + 24 = 44, past the 20 reserved rows. What follows moves down by
        // the five extra rows: the closing line from 40 to 45 and the payment terms from 41 to 46.
        EXPECT_EQ(vinteCinco.texto("A44"), "25");
        EXPECT_EQ(vinteCinco.texto("A46"), "Cond. Pag:");
        EXPECT_EQ(vinteCinco.texto("A50"), "Favorecido: ");
        EXPECT_TRUE(vinteCinco.celula("A45").topo);

        // An order-free quote goes.
        ASSERT_TRUE(l.Qr_Lista->locate(QStringLiteral("NORCA"), 40));
        script.answer(ui::Button::Yes);
        l.TFrameBase1->TbExcluir->click();
        EXPECT_EQ(script.lastText(), "Deseja excluir o orçamento número: 40 ?");
        l.close();
    });
    // Only quote 40 went: 41 is held by its order, and 42 belongs to the other store.
    EXPECT_EQ(gravado("select NORCA from CABORCCOMPRA order by NORCA"), QStringList({"41", "42"}));
    EXPECT_TRUE(itens(40).isEmpty());
}

// A supplier order naming the quote, written at another workstation while the question waits,
// keeps the quote and its items.
TEST_F(OrcamentosCompraTest, AnOrderNamingTheQuoteElsewhereDuringTheQuestionStopsTheDelete)
{
    const QStringList linhas = itens(40);
    naListaDeOrcamentos([&](TFrm_ConsCabOrcCompras& l) {
        ASSERT_TRUE(l.Qr_Lista->locate(QStringLiteral("NORCA"), 40));
        script.clearMessages();
        // The callback runs while the question is on screen, before the Yes is given. The order
        // therefore doesn't exist when the deletion starts but does when it is confirmed.
        script.answer(ui::Button::Yes, [&] {
            // A second connection with its own transaction plays the other workstation; the commit
            // is needed for the list's connection to be able to see the order.
            auto outra = tdb.connectAgain();
            Transaction& t = outra->defaultTransaction();
            Query q(*outra, t);
            q.setSql("insert into CABPEDFORN (NPEDIDO, CDFRN, CDLOJA, SITUACAO, NORCA) values (301, 10, '001', 'P', 40)");
            q.execSql();
            t.commit();
        });
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Delete);
        // The question comes first and the refusal after it, which shows that the orders are
        // checked again once the user has confirmed.
        EXPECT_EQ(script.texts(), (QStringList{"Deseja excluir o orçamento número: 40 ?",
                                               "Este orçamento está no pedido de compra 301. Exclusão não permitida."}));
        l.close();
    });
    EXPECT_EQ(gravado("select NORCA from CABORCCOMPRA order by NORCA"), QStringList({"40", "41", "42"}));
    // The items are compared with those read at the start, so a deletion that removed them and
    // kept the header would fail here.
    EXPECT_EQ(itens(40), linhas);
}

} // namespace
