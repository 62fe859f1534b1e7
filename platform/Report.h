#pragma once
// The band-report engine that stands in for the report pack every report, list and printed form of
// the system was written for.
//
// A report is a stack of bands: a title (once), a page header (every page), a column header, the
// sections of data (the main one and any that follow it, each over its own data set, with group
// headers and footers, a detail band per row, child bands under a band, sub-details reopened per
// master row, a header and a footer of its own), a summary and a page footer. A band holds items
// placed in report units from its top-left corner. Band events run as the report prints:
// BeforePrint may change texts, visibility, positions and heights, or suppress the band for this
// row; AfterPrint follows every occurrence, printed or not. prepare() lays the report out once into
// pages (platform/ReportPage.h) that feed the preview, the printer, the PDF and the text export.
//
//     report::Report rel;
//     rel.paper = report::Paper::A4;
//     rel.pageHeader(40).addLabel("Relatório de vendas", 0, 4).alignCenter().fullWidth().bold();
//     auto& vendedor = rel.addGroup("CDCOM");
//     vendedor.header(18).addField("NOMECOMIS", 0, 2);
//     auto& linha = rel.detail(Qr_Boleto, 16);
//     linha.addField("TOTBOLETO", 600, 0, 100).format(",0.00").alignRight();
//     linha.beforePrint = [&](report::Band&, bool& imprime) { total += ...; };
//     rel.preview();
//
// tests/platform/ReportExampleTest.cpp is the worked example that report windows copy.
#include "platform/ReportPage.h"

#include <QDateTime>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class DataSet;
class Field;
class QWidget;

namespace report {

// Custom: the report's customPaper size (labels, tags).
enum class Paper { A4, Letter, Legal, Custom };
enum class Orientation { Portrait, Landscape };
// Pixels are the pack's screen pixels at zoom 100 (1/96 inch), in which the system's layouts give
// their lefts, tops and heights; some layouts are given in millimetres.
enum class Units { Pixels, Millimetres };
enum class SysKind { Date, Time, DateTime, PageNumber, PageCount };

class Band;
class Group;
class Report;
class Section;
class Engine;

class Item {
public:
    virtual ~Item();
    Item(const Item&) = delete;
    Item& operator=(const Item&) = delete;

    QString name;
    double left = 0, top = 0;        // report units from the band's top-left corner
    // A width of 0 makes a text as wide as itself (a right-aligned one then ends at left, a centred
    // one is centred on it) and a line as long as the band. In a fixed width a text is cut at its
    // end when printed, whatever its alignment, never in the text export; a figure (an amount, a
    // quantity, a date) is never cut: it shrinks to fit, down to a readable floor, and past that
    // prints whole over its box's free side. A height of 0 is one line of the font.
    double width = 0, height = 0;
    bool visible = true;             // printed while visible

    Band& band() const { return *band_; }
    Item& at(double l, double t) { left = l; top = t; return *this; }
    Item& named(const QString& n) { name = n; return *this; }

protected:
    explicit Item(Band& band) : band_(&band) {}

private:
    Band* band_;
};

class TextItem : public Item {
public:
    Align alignment = Align::Left;
    bool wordWrap = false;    // breaks into lines within its width
    bool stretch = false;     // a wrapped text grows its band until every line shows
    bool span = false;        // the band's whole width (titles centred across the page)
    // Grows and shrinks with its text from its box: a right-aligned text keeps the box's right
    // edge, a centred one its centre; nothing is cut.
    bool autoSize = false;
    std::optional<QFont> font; // unset: the band's font, else the report's
    QColor color = Qt::black;

    // What the item prints now (after the band's BeforePrint).
    virtual QString text() const = 0;
    QFont effectiveFont() const;

    TextItem& alignLeft() { alignment = Align::Left; return *this; }
    TextItem& alignRight() { alignment = Align::Right; return *this; }
    TextItem& alignCenter() { alignment = Align::Center; return *this; }
    TextItem& fullWidth() { span = true; return *this; }
    TextItem& grow() { autoSize = true; return *this; }
    TextItem& wrap(bool stretchBand = true) { wordWrap = true; stretch = stretchBand; return *this; }
    TextItem& bold(bool on = true);
    TextItem& italic(bool on = true);
    TextItem& underline(bool on = true);
    TextItem& fontSize(double points);
    TextItem& fontFamily(const QString& family);
    TextItem& textColor(const QColor& c) { color = c; return *this; }

protected:
    using Item::Item;
};

// A fixed text; report events change it with setText.
class Label : public TextItem {
public:
    explicit Label(Band& band, QString caption = {}) : TextItem(band), caption_(std::move(caption)) {}
    QString text() const override { return caption_; }
    void setText(const QString& t) { caption_ = t; }

private:
    QString caption_;
};

// A field of a data set: the band's section data set unless one is given. The field's own display
// format applies unless the item sets one (",0.00", "dd/mm/yyyy", the quantity format ...).
class DataField : public TextItem {
public:
    DataField(Band& band, DataSet* dataSet, QString fieldName)
        : TextItem(band), dataSet(dataSet), fieldName(std::move(fieldName)) {}
    DataSet* dataSet;
    QString fieldName;
    QString displayFormat;
    QString text() const override;
    Field& field() const;
    DataField& format(const QString& f) { displayFormat = f; return *this; }
};

// A text computed when the band prints.
class Expression : public TextItem {
public:
    Expression(Band& band, std::function<QString()> compute) : TextItem(band), compute(std::move(compute)) {}
    std::function<QString()> compute;
    QString text() const override { return compute ? compute() : QString(); }
};

// The print date or time, the page number or the page count, after an optional prefix.
class SystemData : public TextItem {
public:
    SystemData(Band& band, SysKind kind) : TextItem(band), kind(kind) {}
    SysKind kind;
    QString prefix;
    QString text() const override;
};

class Shape : public Item {
public:
    enum class Kind { HorizontalLine, VerticalLine, Rectangle };
    Shape(Band& band, Kind kind) : Item(band), kind(kind) {}
    Kind kind;
    double penWidth = 0.25;   // millimetres
    QColor pen = Qt::black;
    QColor fill;              // rectangles only; invalid: not filled
};

class Picture : public Item {
public:
    Picture(Band& band, QImage image) : Item(band), image(std::move(image)) {}
    QImage image;             // a null image prints nothing
    bool keepAspect = true;
    // Loads a picture file by its Windows path; a missing file leaves the picture empty.
    bool load(const QString& windowsPath);
};

class Band {
public:
    Band(Report& report, Section* section, BandKind kind, QString name);
    ~Band();
    Band(const Band&) = delete;
    Band& operator=(const Band&) = delete;

    QString name;
    double height = 0;            // report units; 0 prints nothing unless an item stretches it
    bool visible = true;          // false: never printed, its events still run for every row
    bool forceNewPage = false;    // starts a new page before printing (may be set in BeforePrint)
    std::optional<QFont> font;
    struct Frame {
        bool top = false, bottom = false, left = false, right = false;
        double width = 0.25;      // millimetres
    } frame;

    // Runs before each occurrence; clearing print suppresses this occurrence.
    std::function<void(Band&, bool& print)> beforePrint;
    // Runs after each occurrence, printed or not.
    std::function<void(Band&, bool printed)> afterPrint;

    BandKind kind() const { return kind_; }
    Report& report() const { return *report_; }
    Section* section() const { return section_; }
    // The data set its fields read: its section's, else the report's main one.
    DataSet* dataSet() const;

    Label& addLabel(const QString& text, double left, double top, double width = 0, double height = 0);
    DataField& addField(const QString& field, double left, double top, double width = 0, double height = 0);
    DataField& addField(DataSet& dataSet, const QString& field, double left, double top, double width = 0,
                        double height = 0);
    Expression& addExpression(std::function<QString()> compute, double left, double top, double width = 0,
                              double height = 0);
    SystemData& addSystemData(SysKind kind, double left, double top, double width = 0, double height = 0);
    // A text in lines within its width that grows the band as it needs.
    Label& addMemo(const QString& text, double left, double top, double width, double height = 0);
    // Lines and frames without a length reach the band's edge, also when the band stretches.
    Shape& addHLine(double left, double top, double width = 0);
    Shape& addVLine(double left, double top, double height = 0);
    Shape& addFrame(double left, double top, double width = 0, double height = 0);
    Picture& addPicture(const QImage& image, double left, double top, double width, double height);

    // The child band printed right under this one when this one prints (made at the first call).
    Band& child(double height = -1);
    Band* childBand() const { return child_.get(); }

    const std::vector<std::unique_ptr<Item>>& items() const { return items_; }
    Item* item(const QString& name) const;

private:
    template <class T, class... A> T& add(A&&... args);
    Report* report_;
    Section* section_;
    BandKind kind_;
    std::vector<std::unique_ptr<Item>> items_;
    std::unique_ptr<Band> child_;
};

// Breaks on the values of one or more fields, or on a computed key; set at design or at run time.
class Group {
public:
    Group(Report& report, Section& section, QString fields);
    ~Group();

    QString name;
    QString fields;                         // "CDCOM" or "CDCOM;TERMINAL"
    std::function<QVariant()> expression;   // a computed key, used instead of the fields when set
    bool forceNewPage = false;              // each group starts on a new page
    bool repeatHeader = false;              // the header prints again at the top of each new page

    // The header prints with the data set on the group's first row, the footer on its last.
    Band& header(double height = -1);
    Band& footer(double height = -1);
    Band* headerBand() const { return header_.get(); }
    Band* footerBand() const { return footer_.get(); }

private:
    Report* report_;
    Section* section_;
    std::unique_ptr<Band> header_, footer_;
};

// Rows of one data set: a detail band per row inside its groups, between a header and a footer of
// its own. Sub-details run for every row of their master; a closed data set prints nothing.
class Section {
public:
    Section(Report& report, Section* master, DataSet* dataSet);
    ~Section();

    DataSet* dataSet;
    bool printIfEmpty = true;    // header and footer print for an open data set without rows

    Band& header(double height = -1);
    Band& detail(double height = -1);
    Band& footer(double height = -1);
    Band* headerBand() const { return header_.get(); }
    Band* detailBand() const { return detail_.get(); }
    Band* footerBand() const { return footer_.get(); }

    // Groups nest in the order they are added: the first is the outermost.
    Group& addGroup(const QString& fields);
    Group& addGroup(std::function<QVariant()> key);
    const std::vector<std::unique_ptr<Group>>& groups() const { return groups_; }

    Section& addSubDetail(DataSet& dataSet);
    // Runs for each master row before a sub-detail prints: the place to reopen its data set on
    // the master's key.
    std::function<void(DataSet&)> openForMaster;
    const std::vector<std::unique_ptr<Section>>& subDetails() const { return subDetails_; }
    Section* master() const { return master_; }

private:
    Band& make(std::unique_ptr<Band>& slot, BandKind kind, const char* name, double height);
    Report* report_;
    Section* master_;
    std::unique_ptr<Band> header_, detail_, footer_;
    std::vector<std::unique_ptr<Group>> groups_;
    std::vector<std::unique_ptr<Section>> subDetails_;
};

class Report {
public:
    Report();
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    QString documentTitle;                   // the print job's and the PDF's title
    Paper paper = Paper::A4;
    QSizeF customPaper;                      // millimetres, portrait: the paper when paper is Custom
    Orientation orientation = Orientation::Portrait;
    Units units = Units::Pixels;
    struct Margins { double top = 10, bottom = 10, left = 10, right = 10; } margins;   // millimetres
    // The detail bands in columns (a sheet of labels): each row's band goes to the next column
    // across, then the next line down starts under the tallest band of the line. The columns share
    // the width between the margins, columnGap millimetres apart; every other band (sub-details and
    // child bands too) keeps the whole width and starts below the line of columns.
    int columns = 1;
    double columnGap = 0;                    // millimetres
    QFont font;                              // the report's font (Arial 10): items without one use it
    bool firstPageHeader = true;             // the page header prints on the first page too
    bool lastPageFooter = true;              // the page footer prints on the last page too
    // The summary never stands alone on a page: when it would not fit under the main detail's last
    // row, that row goes to the next page with it.
    bool summaryWithLastDetail = false;
    int zoom = 0;                            // the preview's zoom when it opens; 0: the page's width
    bool previewMaximized = false;

    std::function<void(Report&, bool& print)> beforePrint;
    std::function<void(Report&)> afterPrint;

    // Bands made at the first call; a height of 0 or more sets it.
    Band& title(double height = -1);
    Band& pageHeader(double height = -1);
    Band& columnHeader(double height = -1);
    Band& summary(double height = -1);       // summary().forceNewPage prints it on a page of its own
    Band& pageFooter(double height = -1);
    Band* band(BandKind kind) const;

    // The main section; detail() binds it to its data set (a report without one prints its
    // detail once, as a printed form does).
    Section& main() { return *main_; }
    Band& detail(DataSet& dataSet, double height = -1);
    Band& detail(double height = -1) { return main_->detail(height); }
    void setDataSet(DataSet* dataSet);
    DataSet* dataSet() const;
    Group& addGroup(const QString& fields) { return main_->addGroup(fields); }
    Group& addGroup(std::function<QVariant()> key) { return main_->addGroup(std::move(key)); }
    // A section that prints after the main one (and after the sections added before it).
    Section& addSection(DataSet& dataSet);
    const std::vector<std::unique_ptr<Section>>& sections() const { return sections_; }

    // Lays the report out: runs every event and makes the pages.
    const Document& prepare();
    bool prepared() const { return prepared_; }
    const Document& document() const { return *document_; }
    // The page being laid out (events read it); after prepare, the page count.
    int pageNumber() const;
    // From an event: the next band that prints starts a new page.
    void newPage();
    // The date and time the system data print; unset, the moment prepare starts.
    void setPrintTime(const QDateTime& when) { fixedTime_ = when; }
    QDateTime printTime() const { return printTime_; }

    QSizeF paperSize() const;                // millimetres, orientation applied
    double columnWidth() const;              // millimetres: a detail band's width in its column
    double millimetres(double units) const;  // report units to millimetres

    // Each output lays the report out again, over the data sets as they stand, then shows or
    // writes the pages; the free functions of ReportPaint.h and ReportText.h take pages already
    // laid out. Files are local paths (caminhos::local maps the system's Windows paths).
    int preview(QWidget* parent = nullptr);   // the modal preview
    bool print(QWidget* parent = nullptr);    // the print dialog, then the printer
    bool exportPdf(const QString& localFile, QString* error = nullptr);
    bool exportText(const QString& localFile, QString* error = nullptr);

private:
    friend class Engine;
    Band& make(BandKind kind, const char* name, double height);
    // Lays the report out as prepare does, telling pageDone of each page finished before the last;
    // its false stops the layout there, and layOut returns false.
    bool layOut(const std::function<bool(int pagesDone)>& pageDone);
    std::vector<std::unique_ptr<Band>> bands_;
    std::unique_ptr<Section> main_;
    std::vector<std::unique_ptr<Section>> sections_;
    std::unique_ptr<Document> document_;
    Engine* engine_ = nullptr;               // while laying out
    bool prepared_ = false;
    bool pendingNewPage_ = false;
    std::optional<QDateTime> fixedTime_;
    QDateTime printTime_;
};

} // namespace report
