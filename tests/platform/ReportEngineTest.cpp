// The band engine over real rows: small reports laid out into pages, asserted on the page model.
#include "db/Query.h"
#include "platform/Report.h"
#include "platform/ReportCheck.h"
#include "platform/ReportLayout.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>
#include "tests/support/Impressao.h"

// Texts read as texts in a failure's report.

namespace {

using report::Band;
using report::BandKind;
using report::Document;
using report::PrintedBand;

// A4 portrait in millimetres: 20 mm of page header, 10 of column header and 10 of page footer
// leave 237 mm of body on each page: 23 detail lines of 10 mm.
class ReportEngineTest : public ::testing::Test {
protected:
    // The representatives and clients exist before any sale is queued, because sales() joins on
    // COMIS. The print time is fixed so that date and time items have a known text: 15/03/2024 and
    // 14:30:05.
    ReportEngineTest()
    {
        tdb.exec("insert into COMIS (CDCOM, CDLOJA, NOMECOMIS) values ('001', '001', 'ANA');"
                 "insert into COMIS (CDCOM, CDLOJA, NOMECOMIS) values ('002', '001', 'BRUNO');"
                 "insert into COMIS (CDCOM, CDLOJA, NOMECOMIS) values ('003', '001', 'CARLA');"
                 "insert into CLIENTES (CDCLIE, NOME) values (1, 'CLIENTE UM');"
                 "insert into CLIENTES (CDCLIE, NOME) values (2, 'CLIENTE DOIS')");
        rel.units = report::Units::Millimetres;
        rel.setPrintTime(QDateTime(QDate(2024, 3, 15), QTime(14, 30, 5)));
    }

    // Only queues the insert; the row reaches the database when query() next runs. cdcom should be
    // one of the three seeded codes, since the join in sales() drops a sale without a
    // representative. The total is written with two decimals and a point, whatever its size.
    void sale(int n, const char* cdcom, const QDate& day, double total, int client = 1)
    {
        pending << (QStringLiteral("insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDCOM, CDCLIE, DTVND, TOTBOLETO)"
                                   " values ('001', %1, 'V', '%2', %3, '%4', %5)")
                     .arg(n).arg(QString::fromLatin1(cdcom)).arg(client).arg(day.toString(Qt::ISODate))
                     .arg(total, 0, 'f', 2));
    }
    // Queued behind the sales in the same list, so an item goes in after its sale as long as the
    // test calls sale() first.
    void item(int sale, int item, const char* product, double quantity, double price)
    {
        pending << (QStringLiteral("insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, CDMRC, QUANTIDADE, PRUNIT)"
                                   " values ('001', %1, %2, '%3', %4, %5)")
                     .arg(sale).arg(item).arg(QString::fromLatin1(product)).arg(quantity).arg(price, 0, 'f', 2));
    }
    // Flushes the queued rows, then opens a new query that sees them. Rows queued after this call
    // stay out of the returned query. The reference stays good for the whole test, because later
    // calls add to the vector without moving the Query objects themselves.
    Query& query(const QString& sql)
    {
        if (!pending.isEmpty())
            tdb.exec(pending.join(';'));
        // Without this a second query() in the same test would insert the same rows again.
        pending.clear();
        queries.push_back(std::make_unique<Query>(tdb.db()));
        queries.back()->setSql(sql);
        queries.back()->open();
        return *queries.back();
    }
    // Groups break where a value changes from one row to the next, so the rows of a
    // representative, and of a client within it, have to arrive together. The order by clause
    // guarantees that.
    Query& sales()
    {
        return query("select V.NBOLETO, V.CDCOM, C.NOMECOMIS, V.CDCLIE, V.DTVND, V.TOTBOLETO"
                     " from CABVENDAS V join COMIS C on C.CDCOM = V.CDCOM order by V.CDCOM, V.CDCLIE, V.NBOLETO");
    }
    // These three heights are what the page arithmetic of the tests rests on: with 10 mm margins,
    // 297 - 20 - 20 - 10 - 10 = 237 mm of body. Changing one of them changes the expected lines
    // per page.
    void pageFrame()
    {
        rel.pageHeader(20).addLabel("Vendas", 0, 2).fullWidth().alignCenter();
        rel.columnHeader(10).addLabel("Venda", 0, 2);
        Band& foot = rel.pageFooter(10);
        foot.addSystemData(report::SysKind::PageNumber, 150, 2).prefix = "Página ";
        foot.addSystemData(report::SysKind::PageCount, 175, 2).prefix = "de ";
    }
    // The texts of one item over every printed occurrence of a band.
    static QStringList column(const Document& doc, const QString& band, const QString& item)
    {
        QStringList out;
        // An occurrence without the item adds nothing, so the list can be shorter than the number
        // of bands printed.
        for (const PrintedBand* b : doc.bandsNamed(band))
            if (const report::TextBox* t = b->text(item))
                out << t->text;
        return out;
    }
    // The names of the bands of the body, in print order over all pages.
    static QStringList flow(const Document& doc)
    {
        // Each entry is the band's name and its first text, as in "Detalhe 1", or the name alone
        // for a band without texts. A test therefore adds the field it wants to see first. Page
        // headers, column headers and page footers are left out, so page breaks don't disturb the
        // sequence.
        QStringList out;
        for (const report::Page& p : doc.pages)
            for (const PrintedBand& b : p.bands)
                if (b.kind != BandKind::PageHeader && b.kind != BandKind::ColumnHeader && b.kind != BandKind::PageFooter)
                    out << b.name + (b.texts.empty() ? QString() : QLatin1Char(' ') + b.texts.front().text);
        return out;
    }

    // Members are destroyed in reverse order: the report goes first, then the queries it reads,
    // and the database last. Keep this order when adding members.
    TestDatabase tdb;
    QStringList pending;   // rows inserted in one go when the first query opens
    // Held by pointer so that growth of the vector leaves the references handed out by query()
    // valid.
    std::vector<std::unique_ptr<Query>> queries;
    report::Report rel;
};

// Fifty rows of 10 mm at 23 to a page give 23 + 23 + 4, so the run has two full pages and a short
// last one.
TEST_F(ReportEngineTest, PageBreaksRepeatTheHeadersAndNumberThePages)
{
    for (int n = 1; n <= 50; ++n)
        sale(n, "001", QDate(2024, 3, 1), n);
    pageFrame();
    rel.detail(sales(), 10).addField("NBOLETO", 0, 1);

    const Document& doc = rel.prepare();
    ASSERT_EQ(doc.pageCount(), 3);
    QStringList all;
    for (int i = 0; i < 50; ++i)
        all << QString::number(i + 1);
    // Each row is printed once and in order: a break neither loses the row that didn't fit nor
    // repeats it.
    EXPECT_EQ(column(doc, "Detalhe", "NBOLETO"), all);
    // Indexed by page number less one, as pages are numbered from 1.
    const int perPage[] = {23, 23, 4};
    for (const report::Page& p : doc.pages) {
        SCOPED_TRACE(p.number);
        const QStringList names = p.bandNames();
        EXPECT_EQ(names.mid(0, 2), (QStringList{"CabecalhoPagina", "CabecalhoColunas"}));
        EXPECT_EQ(names.back(), "RodapePagina");
        EXPECT_EQ(static_cast<int>(p.bandsNamed("Detalhe").size()), perPage[p.number - 1]);
        EXPECT_TRUE(p.contains(QStringLiteral("Página %1").arg(p.number)));
        // The first page already shows the final count, which is known only once all the rows have
        // been laid out.
        EXPECT_TRUE(p.contains("de 3"));
        // Details start at 10 + 20 + 10 = 40 mm, so the 23rd ends at 270. The limit is 277, where
        // the page footer begins; a 24th would end at 280.
        for (const PrintedBand* d : p.bandsNamed("Detalhe"))
            EXPECT_LE(d->rect.bottom(), 297.0 - 10 - 10 + 1e-6);
        // The footer sits on the bottom margin, 297 - 10, even on the last page, where four lines
        // leave most of the body blank.
        EXPECT_NEAR(p.bandsNamed("RodapePagina").front()->rect.bottom(), 287.0, 1e-6);
    }
}

// 23 lines fill a page: a summary of 15 mm after them would stand alone on the next page; kept
// with the last detail, that line goes over with it. With room left, nothing moves.
TEST_F(ReportEngineTest, ASummaryKeptWithTheLastDetailTakesThatLineToItsPage)
{
    for (int n = 1; n <= 23; ++n)
        sale(n, "001", QDate(2024, 3, 1), n);
    pageFrame();
    rel.detail(sales(), 10).addField("NBOLETO", 0, 1);
    rel.summary(15).addLabel("Total", 0, 1);
    // The size of porPagina is also the expected page count, so a page holding only the summary
    // needs its 0 written out.
    struct Caso {
        bool junto;
        int linhas;
        std::vector<int> porPagina;
    };
    for (const Caso& c : {Caso{false, 23, {23, 0}}, Caso{true, 23, {22, 1}}, Caso{true, 20, {20}}}) {
        SCOPED_TRACE(std::to_string(c.junto) + " " + std::to_string(c.linhas));
        rel.summaryWithLastDetail = c.junto;
        // This deletes rows for good, so the shorter case has to come last. The report then gets a
        // new query opened over the 20 rows that remain.
        if (c.linhas < 23) {
            tdb.exec(QStringLiteral("delete from CABVENDAS where NBOLETO > %1").arg(c.linhas));
            rel.setDataSet(&sales());
        }
        const Document& doc = rel.prepare();
        ASSERT_EQ(doc.pageCount(), static_cast<int>(c.porPagina.size()));
        for (const report::Page& p : doc.pages)
            EXPECT_EQ(static_cast<int>(p.bandsNamed("Detalhe").size()), c.porPagina[size_t(p.number - 1)]);
        EXPECT_TRUE(doc.pages.back().contains("Total"));
    }
}

// The title stands between the page header and the column header. With the first header, 237 - 15
// = 222 mm hold 22 lines; without it, 242 mm hold 24. Either way 30 rows end on the second page,
// so both cases compare the same two pages.
TEST_F(ReportEngineTest, HeaderOnTheFirstPageAndFooterOnTheLastAreOptions)
{
    for (int n = 1; n <= 30; ++n)
        sale(n, "001", QDate(2024, 3, 1), n);
    pageFrame();
    rel.title(15).addLabel("Título", 0, 0);
    rel.detail(sales(), 10).addField("NBOLETO", 0, 1);

    struct Case { bool firstHeader, lastFooter; QStringList firstPage; QString lastBand; };
    const Case cases[] = {
        {true, true, {"CabecalhoPagina", "Titulo", "CabecalhoColunas"}, "RodapePagina"},
        {false, false, {"Titulo", "CabecalhoColunas", "Detalhe"}, "Detalhe"},
    };
    for (const Case& c : cases) {
        rel.firstPageHeader = c.firstHeader;
        rel.lastPageFooter = c.lastFooter;
        const Document& doc = rel.prepare();
        ASSERT_EQ(doc.pageCount(), 2);
        EXPECT_EQ(doc.pages[0].bandNames().mid(0, 3), c.firstPage);
        // Each option touches one end of the run: the first page keeps its footer and the second
        // its header in both cases.
        EXPECT_EQ(doc.pages[0].bandNames().back(), "RodapePagina");
        EXPECT_EQ(doc.pages[1].bandNames().front(), "CabecalhoPagina");
        EXPECT_EQ(doc.pages[1].bandNames().back(), c.lastBand);
    }
}

// A group's end shows only when the next row has another key, yet its footer must print values of
// the row before. Hence "FooterVendedor 2" after sales 1 and 2, not 3, while the header names the
// representative of the row that opens the group.
TEST_F(ReportEngineTest, GroupFootersShowTheLastRowAndHeadersTheFirst)
{
    sale(1, "001", QDate(2024, 3, 1), 10);
    sale(2, "001", QDate(2024, 3, 2), 20);
    sale(3, "002", QDate(2024, 3, 3), 5);
    sale(4, "002", QDate(2024, 3, 4), 7);
    sale(5, "003", QDate(2024, 3, 5), 1);
    Query& q = sales();
    double total = 0;
    auto& vendedor = rel.addGroup("CDCOM");
    Band& cab = vendedor.header(8);
    cab.name = "GrupoVendedor";
    cab.addField("NOMECOMIS", 0, 0);
    Band& rod = vendedor.footer(8);
    rod.name = "FooterVendedor";
    rod.addField("NBOLETO", 0, 0);
    report::Label& lblTotal = rod.addLabel("", 100, 0);
    lblTotal.name = "LblTotal";
    // The running total passes through three events: each detail adds its row before printing, the
    // footer copies the sum into its label before printing, and then clears it after printing.
    // Clearing it any earlier would print zero.
    rod.beforePrint = [&](Band&, bool&) { lblTotal.setText(QString::number(total)); };
    rod.afterPrint = [&](Band&, bool) { total = 0; };
    Band& det = rel.detail(q, 6);
    det.addField("NBOLETO", 0, 0);
    // Reads the data set directly, so the event has to run while the row being printed is still
    // the current one.
    det.beforePrint = [&](Band&, bool&) { total += q.fieldByName("TOTBOLETO").asFloat(); };

    const Document& doc = rel.prepare();
    EXPECT_EQ(flow(doc), (QStringList{"GrupoVendedor ANA", "Detalhe 1", "Detalhe 2", "FooterVendedor 2",
                                      "GrupoVendedor BRUNO", "Detalhe 3", "Detalhe 4", "FooterVendedor 4",
                                      "GrupoVendedor CARLA", "Detalhe 5", "FooterVendedor 5"}));
    // 10 + 20, 5 + 7 and 1: each sum starts from zero after the footer before it.
    EXPECT_EQ(column(doc, "FooterVendedor", "LblTotal"), (QStringList{"30", "12", "1"}));
}

// Client 2 has the last sale of representative 001 and both sales of 002. CDCLIE doesn't change
// between sales 2 and 3, yet the inner group must close and reopen there because the outer one
// breaks.
TEST_F(ReportEngineTest, NestedGroupsCloseInsideOutAndBreakOnFieldsOrExpressions)
{
    sale(1, "001", QDate(2024, 3, 1), 10, 1);
    sale(2, "001", QDate(2024, 3, 1), 10, 2);
    sale(3, "002", QDate(2024, 3, 1), 10, 2);
    sale(4, "002", QDate(2024, 3, 1), 10, 2);
    Query& q = sales();
    // The order of the addGroup() calls sets the nesting: the first group added is the outermost.
    auto& outer = rel.addGroup("CDCOM");
    // The bands of a group take their names from it, giving RepCabecalho and RepRodape in the
    // expected list.
    outer.name = "Rep";
    outer.header(5).addField("CDCOM", 0, 0);
    outer.footer(5).addField("CDCOM", 0, 0);
    auto& inner = rel.addGroup("CDCLIE");
    inner.name = "Cli";
    inner.header(5).addField("CDCLIE", 0, 0);
    inner.footer(5).addField("CDCLIE", 0, 0);
    rel.detail(q, 5).addField("NBOLETO", 0, 0);
    // At the break between sales 2 and 3 the inner footer prints before the outer one, and the
    // outer header before the inner one.
    const QStringList expected{"RepCabecalho 001", "CliCabecalho 1", "Detalhe 1", "CliRodape 1",
                               "CliCabecalho 2", "Detalhe 2", "CliRodape 2", "RepRodape 001",
                               "RepCabecalho 002", "CliCabecalho 2", "Detalhe 3", "Detalhe 4", "CliRodape 2",
                               "RepRodape 002"};
    EXPECT_EQ(flow(rel.prepare()), expected);

    // The same breaks from a key computed at run time and from two fields at once.
    outer.fields.clear();
    // The name changes on the same row as CDCOM, from ANA to BRUNO, so the expected sequence
    // holds. The field list is emptied first, leaving the expression as the key.
    outer.expression = [&q] { return q.fieldByName("NOMECOMIS").asString(); };
    // With two fields in the key, a change in either one breaks the group: CDCLIE between sales 1
    // and 2, CDCOM between 2 and 3.
    inner.fields = "CDCOM;CDCLIE";
    EXPECT_EQ(flow(rel.prepare()), expected);
}

// Sale 2 has no items on purpose, to show a master row whose sub-detail is empty. The second
// section runs over its own data set once the main one has finished.
TEST_F(ReportEngineTest, SubDetailsPerMasterRowAndSectionsThatFollow)
{
    sale(1, "001", QDate(2024, 3, 1), 30);
    sale(2, "002", QDate(2024, 3, 2), 0);
    sale(3, "002", QDate(2024, 3, 3), 8);
    item(1, 1, "P1", 1, 10);
    item(1, 2, "P2", 2, 10);
    item(3, 1, "P3", 4, 2);
    Query& q = query("select NBOLETO, CDCOM from CABVENDAS order by NBOLETO");
    // Left closed here; it is opened again for each master row by openForMaster, with that row's
    // number as the parameter.
    Query itens(tdb.db());
    itens.setSql("select CDMRC from MERCVENDAS where NBOLETO = :BOLETO order by ITEM");
    Query& reps = query("select CDCOM, count(*) as VENDAS from CABVENDAS group by CDCOM order by CDCOM");

    rel.detail(q, 5).addField("NBOLETO", 0, 0);
    rel.detail().child(5).addLabel("Itens", 0, 0);
    // The main section's footer waits for the sub-details of the last master row, so it comes
    // after "SubDetalhe P3".
    rel.main().footer(5).addLabel("Fim das vendas", 0, 0);
    report::Section& sub = rel.main().addSubDetail(itens);
    // Sale 2 therefore goes straight from its child band to the next sale.
    sub.printIfEmpty = false;
    // Called with the master on its current row. The query is closed before the parameter changes
    // and then reopened, so that it holds the items of this sale and not those of the one before.
    sub.openForMaster = [&](DataSet&) {
        itens.close();
        itens.setParam("BOLETO", q.fieldByName("NBOLETO").asInteger());
        itens.open();
    };
    sub.detail(5).addField("CDMRC", 10, 0);
    // Added to the report and not to the main section, so it runs once after that section's footer
    // instead of once per sale.
    report::Section& porRep = rel.addSection(reps);
    porRep.header(5).addLabel("Representantes", 0, 0);
    porRep.detail(5).addField("CDCOM", 0, 0);
    porRep.footer(5).addLabel("Fim dos representantes", 0, 0);

    EXPECT_EQ(flow(rel.prepare()),
              (QStringList{"Detalhe 1", "DetalheFilho Itens", "SubDetalhe P1", "SubDetalhe P2",
                           "Detalhe 2", "DetalheFilho Itens",
                           "Detalhe 3", "DetalheFilho Itens", "SubDetalhe P3",
                           "Rodape Fim das vendas",
                           "Cabecalho Representantes", "SubDetalhe 001", "SubDetalhe 002",
                           "Rodape Fim dos representantes"}));

    // A sub-detail whose data set stays closed prints nothing (the synthetic form of a report).
    sub.openForMaster = [&](DataSet&) { itens.close(); };
    const QStringList names = flow(rel.prepare());
    // The representatives also print as SubDetalhe, followed by a code such as 001; the P of the
    // product codes keeps them out of this count.
    EXPECT_EQ(names.filter("SubDetalhe P").size(), 0);
    // The filter matches parts of a name: "SubDetalhe 001" counts, while "DetalheFilho Itens"
    // doesn't, because of the space after "Detalhe".
    EXPECT_EQ(names.filter("Detalhe ").size(), 5);   // three sales and two representatives
}

// Reports add up totals in the events of a detail even when they hide it, so hiding the band must
// not skip them. Four sales of 1, 2, 3 and 4 have to reach the summary as 10 in each case.
TEST_F(ReportEngineTest, ASuppressedDetailStillRunsItsEventsForEveryRow)
{
    for (int n = 1; n <= 4; ++n)
        sale(n, "001", QDate(2024, 3, n), n);
    Query& q = sales();
    Band& det = rel.detail(q, 6);
    det.addField("NBOLETO", 0, 0);
    report::Label& lbl = rel.summary(6).addLabel("", 0, 0);
    double total = 0;
    // Counts the rows whose AfterPrint was told that the band did not print.
    int after = 0;
    int childEvents = 0;
    det.child(6).addLabel("filho", 0, 0);
    det.child().beforePrint = [&](Band&, bool&) { ++childEvents; };
    rel.summary().beforePrint = [&](Band&, bool&) { lbl.setText(QString::number(total)); };
    // Clears the sum for the next case, since all three run on the same report.
    rel.summary().afterPrint = [&](Band&, bool) { total = 0; };

    // Each way a report keeps a band from printing: never printed, cleared in BeforePrint, height 0.
    struct Case { const char* how; std::function<void()> setUp; bool childPrints; };
    // Height 0 differs from the other two: the detail leaves no band on the page but still counts
    // as printed, so its child band prints and AfterPrint receives true. When the band is hidden
    // or its print flag cleared, the child's BeforePrint still runs but the child doesn't print.
    const Case cases[] = {
        {"never printed", [&] { det.visible = false; }, false},
        {"print cleared", [&] { det.beforePrint = [&](Band&, bool& print) { total += q.fieldByName("TOTBOLETO").asFloat(); print = false; }; }, false},
        {"height 0", [&] { det.beforePrint = [&](Band& b, bool&) { total += q.fieldByName("TOTBOLETO").asFloat(); b.height = 0; }; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Puts back what the previous case changed. setUp() has to run after these lines, because
        // two of the cases replace beforePrint; their handlers repeat the addition for that
        // reason.
        det.visible = true;
        det.height = 6;
        det.beforePrint = [&](Band&, bool&) { total += q.fieldByName("TOTBOLETO").asFloat(); };
        det.afterPrint = [&](Band&, bool printed) { after += printed ? 0 : 1; };
        after = 0;
        childEvents = 0;
        c.setUp();
        const Document& doc = rel.prepare();
        EXPECT_TRUE(doc.bandsNamed("Detalhe").empty());
        EXPECT_EQ(column(doc, "Sumario", ""), QStringList{"10"});
        EXPECT_EQ(childEvents, 4);
        EXPECT_EQ(doc.bandsNamed("DetalheFilho").size(), c.childPrints ? 4u : 0u);
        // Four rows reported as not printed when the detail is hidden or cleared, none when it
        // merely has no height.
        EXPECT_EQ(after, c.childPrints ? 0 : 4);
    }
}

// The memo is in a child band, so the stretch must move a band of the next row and not just
// something within the same band.
TEST_F(ReportEngineTest, AMemoStretchesItsBandAndPushesTheNextOneDown)
{
    sale(1, "001", QDate(2024, 3, 1), 1);
    sale(2, "001", QDate(2024, 3, 2), 2);
    Query& q = sales();
    // Trimmed because the wrapped lines are later joined with single spaces and compared with this
    // text; a trailing space would not survive that.
    const QString longText = QString("negociado em três parcelas iguais com entrada no ato ").repeated(6).trimmed();
    Band& det = rel.detail(q, 6);
    det.addField("NBOLETO", 0, 0);
    Band& nota = det.child(6);
    report::Label& memo = nota.addMemo("", 20, 1, 60);
    memo.name = "Memo";
    // The text is set before the band is measured, so the height follows the row's own text. The
    // second sale has none and clears print, which leaves a single note in the document.
    nota.beforePrint = [&](Band&, bool& print) {
        memo.setText(q.fieldByName("NBOLETO").asInteger() == 1 ? longText : QString());
        print = !memo.text().isEmpty();
    };

    const Document& doc = rel.prepare();
    const auto notes = doc.bandsNamed("DetalheFilho");
    ASSERT_EQ(notes.size(), 1u);
    const report::TextBox* t = notes[0]->text("Memo");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->text, longText);
    EXPECT_GT(t->lines.size(), 3);
    // Lines break at spaces and lose no word: joined again, they give the whole text.
    EXPECT_EQ(t->lines.join(' '), longText);
    EXPECT_NEAR(t->rect.height(), t->lines.size() * t->lineHeight, 1e-6);
    EXPECT_GT(notes[0]->rect.height(), 6.0);
    // The stretched band ends exactly where its text does, with no space added below.
    EXPECT_NEAR(notes[0]->rect.bottom(), t->rect.bottom(), 1e-6);
    // The second sale's line starts right under the stretched band.
    const auto lines = doc.bandsNamed("Detalhe");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(lines[1]->rect.top(), notes[0]->rect.bottom(), 1e-6);
}

TEST_F(ReportEngineTest, SummaryAndGroupsOnNewPages)
{
    // Sales 1 and 2 belong to ANA and sale 3 to BRUNO.
    for (int n = 1; n <= 3; ++n)
        sale(n, n < 3 ? "001" : "002", QDate(2024, 3, n), n);
    pageFrame();
    auto& rep = rel.addGroup("CDCOM");
    rep.forceNewPage = true;
    rep.header(8).addField("NOMECOMIS", 0, 0);
    rel.detail(sales(), 8).addField("NBOLETO", 0, 0);
    rel.summary(8).addLabel("Total Geral", 0, 0);
    rel.summary().forceNewPage = true;

    const Document& doc = rel.prepare();
    // One page for each group and one for the summary. The first group starts on page one: its
    // forced break doesn't leave an empty page before it.
    ASSERT_EQ(doc.pageCount(), 3);
    EXPECT_TRUE(doc.pages[0].contains("ANA"));
    EXPECT_FALSE(doc.pages[0].contains("BRUNO"));
    EXPECT_TRUE(doc.pages[1].contains("BRUNO"));
    EXPECT_FALSE(doc.pages[1].contains("Total Geral"));
    EXPECT_EQ(doc.pages[2].bandNames(),
              (QStringList{"CabecalhoPagina", "CabecalhoColunas", "Sumario", "RodapePagina"}));
}

TEST_F(ReportEngineTest, GroupHeadersRepeatOnEveryPageTheirGroupReaches)
{
    // The first page takes the 10 mm group header and 22 lines, 230 mm in all. Three of ANA's 25
    // lines go over, and BRUNO's group follows them on the second page.
    for (int n = 1; n <= 30; ++n)
        sale(n, n <= 25 ? "001" : "002", QDate(2024, 3, 1), n);
    pageFrame();
    auto& rep = rel.addGroup("CDCOM");
    rep.repeatHeader = true;
    rep.header(10).addField("NOMECOMIS", 0, 0);
    rel.detail(sales(), 10).addField("NBOLETO", 0, 0);
    const Document& doc = rel.prepare();
    ASSERT_EQ(doc.pageCount(), 2);
    // A group without a name of its own gives its header the name Grupo1Cabecalho.
    EXPECT_EQ(doc.pages[1].bandNames().mid(0, 3), (QStringList{"CabecalhoPagina", "CabecalhoColunas", "Grupo1Cabecalho"}));
    // ANA and not BRUNO: the repeated header belongs to the group still open at the break, not to
    // the next one to start.
    EXPECT_EQ(doc.pages[1].bands[2].texts.front().text, "ANA");
}

// A report is commonly prepared again, for instance to print after a preview. Both sums live
// outside the report, so a second run matches only if the events leave them at zero.
TEST_F(ReportEngineTest, PrintingTwiceGivesTheSamePagesAndTotals)
{
    for (int n = 1; n <= 40; ++n)
        sale(n, n % 3 == 0 ? "002" : "001", QDate(2024, 3, 1 + n % 20), n * 1.5);
    Query& q = query("select V.NBOLETO, V.CDCOM, C.NOMECOMIS, V.TOTBOLETO from CABVENDAS V"
                     " join COMIS C on C.CDCOM = V.CDCOM order by V.CDCOM, V.NBOLETO");
    pageFrame();
    double grupo = 0, geral = 0;
    auto& rep = rel.addGroup("CDCOM");
    rep.header(8).addField("NOMECOMIS", 0, 0);
    report::Label& lblGrupo = rep.footer(8).addLabel("", 100, 0);
    rep.footer().beforePrint = [&](Band&, bool&) { lblGrupo.setText(QString::number(grupo, 'f', 2)); };
    // The group sum is cleared after each group footer and the grand total after the summary;
    // otherwise the second run would show 2460.00 at the end.
    rep.footer().afterPrint = [&](Band&, bool) { grupo = 0; };
    Band& det = rel.detail(q, 8);
    det.addField("TOTBOLETO", 100, 0, 30).format(",0.00").alignRight();
    det.beforePrint = [&](Band&, bool&) { grupo += q.fieldByName("TOTBOLETO").asFloat(); geral += q.fieldByName("TOTBOLETO").asFloat(); };
    report::Label& lblGeral = rel.summary(8).addLabel("", 100, 0);
    rel.summary().beforePrint = [&](Band&, bool&) { lblGeral.setText(QString::number(geral, 'f', 2)); };
    rel.summary().afterPrint = [&](Band&, bool) { geral = 0; };

    // Both results are copied into values, so the comparison doesn't depend on what the second run
    // does to the document returned by the first.
    const Document first = rel.prepare();
    const Document second = rel.prepare();
    // Forty lines of 8 mm need 320 mm, so the comparison takes in at least one page break.
    EXPECT_GT(first.pageCount(), 1);
    EXPECT_TRUE(first == second);
    // 1.5 times the sum of 1 to 40, which is 820, gives 1230.
    EXPECT_EQ(column(second, "Sumario", ""), QStringList{"1230.00"});
}

// One row printed through many items, each showing one rule of placement or format. The same
// amount is printed three times at different widths; the two narrow items get names of their own
// so that each can be looked up.
TEST_F(ReportEngineTest, TextsFollowTheirWidthsAlignmentsFormatsAndEvents)
{
    sale(1, "001", QDate(2024, 3, 9), 1234567.5);
    Query& q = sales();
    Band& det = rel.detail(q, 10);
    det.addField("DTVND", 0, 0).format("dd/mm/yy").name = "Data";
    report::DataField& valor = det.addField("TOTBOLETO", 150, 0, 40);
    valor.format(",0.00").alignRight();
    report::DataField& estreito = det.addField("TOTBOLETO", 150, 5, 8);
    estreito.format(",0.00").alignRight().named("Estreito");
    det.addField("NOMECOMIS", 100, 0, 10).named("Nome");
    // May grow beyond its 8 mm. Being right-aligned it keeps its right edge at 108 mm from the
    // margin and widens to the left.
    det.addField("TOTBOLETO", 100, 5, 8).format(",0.00").alignRight().grow().named("Cresce");
    // Placed without a width: for a right-aligned label the position is then where the text ends,
    // not where it starts.
    report::Label& qtde = det.addLabel("Qtde", 80, 0);
    qtde.alignRight();
    det.addSystemData(report::SysKind::Date, 0, 5).named("Hoje");
    det.addSystemData(report::SysKind::Time, 30, 5).named("Hora");
    report::Label& oculto = det.addLabel("oculto", 0, 8);
    det.addLabel("Título", 0, 8).bold().italic().fontSize(14).named("Titulo");
    // Set after several items were added and still applied to them: "Data" prints at 7 points.
    // Fonts are resolved when printing, and an item's own size, like the 14 of "Titulo", comes
    // before the band's.
    det.font = QFont("Courier New", 7);
    det.addLabel("da banda", 50, 8).named("DaBanda");
    det.beforePrint = [&](Band&, bool&) {
        qtde.left = 60;          // moved at run time, as the options of a report do
        oculto.visible = false;
    };

    const Document& doc = rel.prepare();
    const PrintedBand& b = *doc.bandsNamed("Detalhe").front();
    EXPECT_EQ(b.text("Data")->text, "09/03/24");
    const report::TextBox* v = b.text("TOTBOLETO");
    EXPECT_EQ(v->text, "1.234.567,50");
    // The page model counts from the edge of the paper: 10 mm of margin, 150 of position and 40 of
    // width.
    EXPECT_NEAR(v->rect.right(), 10 + 150 + 40, 1e-6);
    // Too narrow: an amount is never cut; it prints whole, in a smaller size, from its box's right edge.
    const report::TextBox* e = b.text("Estreito");
    EXPECT_EQ(e->text, "1.234.567,50");
    EXPECT_EQ(e->lines, QStringList{"1.234.567,50"});
    EXPECT_LT(e->font.pointSizeF(), v->font.pointSizeF());
    EXPECT_NEAR(e->rect.right(), 10 + 150 + 8, 1e-6);
    const report::TextBox* n = b.text("Nome");
    EXPECT_TRUE(QString("ANA").startsWith(n->lines[0]));
    // The box keeps its placed width even when the name is cut to fit in it.
    EXPECT_NEAR(n->rect.width(), 10, 1e-6);
    // Grown with its text, a right-aligned label ends where it was placed, or at its box's edge.
    const report::TextBox* t = b.text("");
    EXPECT_EQ(t->text, "Qtde");
    // Follows the position set in BeforePrint, 60, and not the 80 given when the label was added.
    EXPECT_NEAR(t->rect.right(), 10 + 60, 1e-6);
    const report::TextBox* g = b.text("Cresce");
    EXPECT_EQ(g->lines, QStringList{"1.234.567,50"});
    EXPECT_NEAR(g->rect.right(), 10 + 100 + 8, 1e-6);
    EXPECT_GT(g->rect.width(), 8);
    EXPECT_EQ(b.text("Hoje")->text, "15/03/2024");
    EXPECT_EQ(b.text("Hora")->text, "14:30:05");
    EXPECT_FALSE(b.textList().contains("oculto"));
    const QFont titulo = b.text("Titulo")->font;
    EXPECT_TRUE(titulo.bold());
    EXPECT_TRUE(titulo.italic());
    EXPECT_EQ(titulo.pointSizeF(), 14);
    EXPECT_EQ(b.text("DaBanda")->font.family(), "Courier New");
    EXPECT_EQ(b.text("Data")->font.pointSizeF(), 7);
}

TEST_F(ReportEngineTest, AReportWithoutDataPrintsItsDetailOnceAndPaperFollowsTheSettings)
{
    rel.paper = report::Paper::Letter;
    rel.orientation = report::Orientation::Landscape;
    // The vertical margins come first, then the horizontal ones: the band below starts at x = 8, y
    // = 5 and is 279.4 - 16 mm wide.
    rel.margins = {5, 5, 8, 8};
    // Without a data set there are no rows to loop over, and the detail prints exactly once.
    rel.detail(30).addLabel("Boleto", 0, 0);
    rel.detail().addFrame(0, 0, 100, 30);
    rel.detail().addHLine(0, 15);
    const Document& doc = rel.prepare();
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_TRUE(doc.landscape);
    EXPECT_NEAR(doc.pages[0].size.width(), 279.4, 1e-6);
    EXPECT_NEAR(doc.pages[0].size.height(), 215.9, 1e-6);
    const PrintedBand& b = doc.pages[0].bands.front();
    EXPECT_EQ(b.textList(), QStringList{"Boleto"});
    EXPECT_EQ(b.rect, QRectF(8, 5, 279.4 - 16, 30));
    ASSERT_EQ(b.frames.size(), 1u);
    EXPECT_EQ(b.frames[0].rect, QRectF(8, 5, 100, 30));
    ASSERT_EQ(b.lines.size(), 1u);
    // A line given no length runs to the right edge of its band, 279.4 - 8; its height on the page
    // is 5 + 15.
    EXPECT_EQ(b.lines[0].to, QPointF(279.4 - 8, 20));

    // A picture where it was placed; a missing picture file prints nothing.
    QImage logo(40, 20, QImage::Format_RGB32);
    // A new QImage has undefined pixels; filling it makes the later comparison of images
    // meaningful.
    logo.fill(Qt::red);
    rel.detail().addPicture(logo, 110, 2, 40, 20);
    report::Picture& semArquivo = rel.detail().addPicture(QImage(), 160, 2, 40, 20);
    EXPECT_FALSE(semArquivo.load("C:\\tolvar\\Sistema\\nao-existe.bmp"));
    // Refers into the document the report holds, so it is read here, before the next prepare().
    const PrintedBand& comFoto = rel.prepare().pages[0].bands.front();
    ASSERT_EQ(comFoto.pictures.size(), 1u);
    EXPECT_EQ(comFoto.pictures[0].rect, QRectF(8 + 110, 5 + 2, 40, 20));
    EXPECT_EQ(comFoto.pictures[0].image, logo);

    // In the pack's pixels, 96 to the inch.
    rel.units = report::Units::Pixels;
    rel.detail().height = 96;
    // 96 pixels make one inch, 25.4 mm: the units change how the layout is given, while the page
    // model stays in millimetres.
    EXPECT_NEAR(rel.prepare().pages[0].bands.front().rect.height(), 25.4, 1e-6);
}

// The first run has no title, so beforePrint calls it off. No row is printed, but afterPrint still
// runs, with page number 0; an event that releases something there can count on it in both runs.
TEST_F(ReportEngineTest, TheReportsOwnEventsFrameTheRun)
{
    sale(1, "001", QDate(2024, 3, 1), 1);
    rel.detail(sales(), 10).addField("NBOLETO", 0, 0);
    QStringList events;
    rel.beforePrint = [&](report::Report& r, bool& print) {
        events << "antes";
        print = !r.documentTitle.isEmpty();
    };
    rel.afterPrint = [&](report::Report& r) { events << QStringLiteral("depois %1").arg(r.pageNumber()); };
    rel.detail().afterPrint = [&](Band&, bool) { events << "linha"; };
    EXPECT_EQ(rel.prepare().pageCount(), 0);   // the run was called off
    rel.documentTitle = "Vendas";
    EXPECT_EQ(rel.prepare().pageCount(), 1);
    EXPECT_EQ(events, (QStringList{"antes", "depois 0", "antes", "linha", "depois 1"}));
}

} // namespace

namespace {

// A sheet of labels: a custom paper of 100 x 80 mm, 5 mm margins, three columns 2 mm apart
// ((90 - 4) / 3 mm wide each); 10 mm of page header leave 60 mm for lines of 25 mm bands.
TEST_F(ReportEngineTest, DetailColumnsFillAcrossThenDownThenOntoTheNextPage)
{
    for (int n = 1; n <= 7; ++n)
        sale(n, "001", QDate(2024, 3, n), n);
    Query& q = sales();
    rel.paper = report::Paper::Custom;
    rel.customPaper = QSizeF(100, 80);
    rel.margins = {5, 5, 5, 5};
    // The gaps come off before the width is shared out: (90 - 2 x 2) / 3, about 28.67 mm for each
    // column.
    rel.columns = 3;
    rel.columnGap = 2;
    rel.pageHeader(10).addLabel("Etiquetas", 0, 0).fullWidth().alignCenter();
    Band& det = rel.detail(q, 25);
    det.addField("NBOLETO", 1, 1);
    det.addHLine(0, 20);
    // The second label is taller: its line is as tall as it.
    det.beforePrint = [&](Band& b, bool&) { b.height = q.fieldByName("NBOLETO").asInteger() == 2 ? 30 : 25; };
    rel.summary(8).addLabel("Fim", 0, 0);
    const Document& doc = rel.prepare();

    const double w = 86.0 / 3;
    EXPECT_NEAR(rel.columnWidth(), w, 1e-9);
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(doc.pages[0].size, QSizeF(100, 80));
    // The body runs from 15 to 75 mm. The first line takes the height of its tallest label and
    // ends at 45, the second ends at 70, and another 25 mm would reach 95, so the seventh label
    // starts the next page.
    const struct { int page; double x, y, h; } where[] = {
        {0, 5, 15, 25}, {0, 5 + w + 2, 15, 30}, {0, 5 + 2 * (w + 2), 15, 25},   // a line of three
        {0, 5, 45, 25}, {0, 5 + w + 2, 45, 25}, {0, 5 + 2 * (w + 2), 45, 25},   // under the tallest
        {1, 5, 15, 25},                                                            // 45 + 30 > 75
    };
    std::vector<const PrintedBand*> labels;
    std::vector<int> pageOf;
    for (int p = 0; p < doc.pageCount(); ++p)
        for (const PrintedBand* b : doc.pages[static_cast<size_t>(p)].bandsNamed("Detalhe")) {
            labels.push_back(b);
            pageOf.push_back(p);
        }
    // Stops here if the count is wrong, since the loop below uses one index for labels, pageOf and
    // where.
    ASSERT_EQ(labels.size(), std::size(where));
    for (size_t i = 0; i < labels.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(pageOf[i], where[i].page);
        EXPECT_NEAR(labels[i]->rect.x(), where[i].x, 1e-9);
        EXPECT_NEAR(labels[i]->rect.y(), where[i].y, 1e-9);
        EXPECT_NEAR(labels[i]->rect.width(), w, 1e-9);
        EXPECT_NEAR(labels[i]->rect.height(), where[i].h, 1e-9);
        // Row numbers match the position in the list, which shows that a line is filled across
        // before the next one starts.
        EXPECT_EQ(labels[i]->textList(), QStringList{QString::number(i + 1)});
        // Positions within the band count from its column, not from the page margin.
        EXPECT_NEAR(labels[i]->texts[0].rect.x(), where[i].x + 1, 1e-9);
        // A line without a length ends at its column's edge.
        ASSERT_EQ(labels[i]->lines.size(), 1u);
        EXPECT_NEAR(labels[i]->lines[0].to.x(), where[i].x + w, 1e-9);
    }
    // The page header keeps the whole width; the summary starts under the unfinished line.
    for (const report::Page& p : doc.pages) {
        EXPECT_EQ(p.bands.front().kind, BandKind::PageHeader);
        EXPECT_EQ(p.bands.front().rect, QRectF(5, 5, 90, 10));
    }
    const PrintedBand& summary = doc.pages[1].bands.back();
    EXPECT_EQ(summary.kind, BandKind::Summary);
    // The single label of the second page ends at 15 + 25 = 40. The summary starts there, not
    // beside it in the second column, and takes the full 90 mm.
    EXPECT_EQ(summary.rect, QRectF(5, 40, 90, 8));
}

// A text in a fixed width on paper: a figure (amount, quantity, date, number) shrinks to fit, down
// to the floor, and past it prints whole over its box's free side; a text is cut at its end,
// whatever its alignment. The report font is Arial 10: its floor is 6 points.
struct CaixaDeTexto {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* nome;
    const char* texto;
    double largura;         // millimetres
    report::Align alinhamento;
    // Compared as a start, because the exact place of a cut depends on the font's measures:
    // "Repres" accepts a line that keeps a few letters more.
    const char* desenhado;  // the drawn line
    double pontos;          // the drawn size: 10 kept, 6 the floor, 0 between the two
};

// GoogleTest finds this by the type's namespace and uses it in failure messages in place of a dump
// of the struct's bytes.
void PrintTo(const CaixaDeTexto& c, std::ostream* os) { *os << c.nome; }

constexpr auto kEsq = report::Align::Left;
constexpr auto kDir = report::Align::Right;
constexpr auto kCentro = report::Align::Center;

// Separators, slashes, parentheses and a currency sign leave a text a figure. Letters in a code
// make it a text, so "AB-1234567890" is cut at full size although most of it is digits.
const CaixaDeTexto kCaixas[] = {
    {"AmountThatFitsKeepsItsSize", "1.234,50", 40, kDir, "1.234,50", 10},
    {"AmountABitWideShrinks", "1.524.024.565,21", 24, kDir, "1.524.024.565,21", 0},
    {"AmountFarTooWidePrintsWholeAtTheFloor", "45.787.227.839,90", 10, kDir, "45.787.227.839,90", 6},
    {"LeftAlignedQuantityShrinks", "12.344,50", 12, kEsq, "12.344,50", 0},
    {"DateIsAFigureToo", "17/12/2026", 12, kCentro, "17/12/2026", 0},
    {"NegativeAmountInParentheses", "(1.234.567,89)", 15, kDir, "(1.234.567,89)", 0},
    {"AmountWithCurrencySign", "R$ 123.457,78", 16, kDir, "R$ 123.457,78", 0},
    {"RightAlignedCaptionKeepsItsStart", "Desconto Unitário", 16, kDir, "Desconto", 10},
    {"CentredCaptionKeepsItsStart", "Representante comercial", 20, kCentro, "Repres", 10},
    {"CodeWithLettersIsAText", "AB-1234567890", 10, kEsq, "AB-1", 10},
};

class CaixaDeTextoTest : public ::testing::TestWithParam<CaixaDeTexto> {};

TEST_P(CaixaDeTextoTest, AFigureIsNeverCutAndATextKeepsItsStart)
{
    const CaixaDeTexto& c = GetParam();
    report::Report rel;
    rel.units = report::Units::Millimetres;
    // The floor expected in the table belongs to this font size, so both are set here rather than
    // left to the report's default.
    rel.font = QFont("Arial", 10);
    Band& faixa = rel.detail(10);
    faixa.name = "Faixa";
    // A neighbour to the left, on the same baseline.
    faixa.addLabel("Total", 0, 2);
    report::Label& caixa = faixa.addLabel(QString::fromUtf8(c.texto), 60, 2, c.largura);
    caixa.alignment = c.alinhamento;
    caixa.named("Caixa");
    const Document& doc = rel.prepare();
    const PrintedBand& b = *doc.bandsNamed("Faixa").front();
    const report::TextBox* t = b.text("Caixa");
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->lines.size(), 1);
    // A cut ends between words or inside one; the start is what a reader needs.
    const QString desenhado = QString::fromUtf8(c.desenhado);
    EXPECT_TRUE(t->lines[0].startsWith(desenhado)) << t->lines[0].toStdString();
    // Whatever is drawn must be the beginning of the text; a figure drawn whole satisfies this as
    // well.
    EXPECT_TRUE(t->text.startsWith(t->lines[0]));
    // The box stays where the layout put it, whatever is drawn over its sides.
    EXPECT_NEAR(t->rect.left(), 10 + 60, 1e-6);
    EXPECT_NEAR(t->rect.width(), c.largura, 1e-6);
    const double pontos = t->font.pointSizeF();
    // Zero stands for a size that depends on the font's measures, so only its bounds are checked:
    // below 10 and above the floor.
    if (c.pontos > 0) {
        EXPECT_DOUBLE_EQ(pontos, c.pontos);
    } else {
        EXPECT_LT(pontos, 10);
        EXPECT_GT(pontos, report::kFigureFloorPoints);
    }
    report::MetricsCache metrics;
    const double largura = metrics.of(t->font).width(t->lines[0]);
    // Above the floor the line must fit its box, whether kept, shrunk or cut. At the floor it must
    // be wider than the box; otherwise a larger size would have done and the shrinking went too
    // far.
    if (pontos > report::kFigureFloorPoints)
        EXPECT_LE(largura, c.largura + 1e-6);
    else
        EXPECT_GT(largura, c.largura);
    // A smaller figure stands on the baseline of the text beside it.
    const report::TextBox* vizinho = &b.texts.front();
    // The baseline is the box's top plus the drop plus the font's ascent. Both labels share the
    // same top, so a smaller font, with its smaller ascent, needs a larger drop to line up.
    EXPECT_NEAR(t->rect.top() + t->drop + metrics.of(t->font).ascent(),
                vizinho->rect.top() + vizinho->drop + metrics.of(vizinho->font).ascent(), 1e-6);
    EXPECT_TRUE(report::clippedTexts(doc).empty()) << report::describe(report::clippedTexts(doc)).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Casos, CaixaDeTextoTest, ::testing::ValuesIn(kCaixas),
                         [](const auto& info) { return std::string(info.param.nome); });

// The check of the laid-out pages finds what a reader would misread: an amount drawn without its
// first digits, a caption drawn without its first letter; a caption cut at its end reads as itself.
TEST(ClippedTextsTest, AFigureThatLostADigitAndATextThatLostItsStartAreFound)
{
    struct Caso { const char* texto; QStringList desenhado; bool achado; bool figura; };
    // A figure counts as clipped if it loses a digit at either end, as "12.344,5" does. A caption
    // must keep its start, so an empty line is found for "Desconto" but not for a blank text.
    // Wrapped lines count together, so a text split in two is whole.
    const Caso casos[] = {
        {"1.524.024.565,21", {"024.565,21"}, true, true},
        {"1.524.024.565,21", {"1.524.024.565,21"}, false, true},
        {"12.344,50", {"12.344,5"}, true, true},
        {"Desconto Unitário", {"esconto Unitário"}, true, false},
        {"Desconto Unitário", {"Desconto Uni"}, false, false},
        {"Desconto", {""}, true, false},
        {"Observação longa em duas linhas", {"Observação longa", "em duas linhas"}, false, false},
        {"   ", {""}, false, false},
    };
    // The page model is built by hand with just texts and lines, so the check is tested apart from
    // the engine and from the fonts installed.
    Document doc;
    report::Page page;
    page.number = 1;
    PrintedBand band;
    band.name = "Faixa";
    for (const Caso& c : casos) {
        report::TextBox t;
        t.text = QString::fromUtf8(c.texto);
        t.lines = c.desenhado;
        band.texts.push_back(t);
    }
    page.bands.push_back(band);
    doc.pages.push_back(page);
    const auto achados = report::clippedTexts(doc);
    // Built in the order of the cases and compared index by index, so the check has to report its
    // findings in the order the texts stand in the band.
    std::vector<report::ClippedText> esperados;
    for (const Caso& c : casos)
        if (c.achado)
            esperados.push_back({1, "Faixa", QString::fromUtf8(c.texto), c.desenhado.join(' '), c.figura});
    ASSERT_EQ(achados.size(), esperados.size()) << report::describe(achados).toStdString();
    for (size_t i = 0; i < achados.size(); ++i) {
        EXPECT_EQ(achados[i].text, esperados[i].text);
        EXPECT_EQ(achados[i].drawn, esperados[i].drawn);
        EXPECT_EQ(achados[i].figure, esperados[i].figure);
        EXPECT_EQ(achados[i].band, "Faixa");
    }
}

} // namespace
