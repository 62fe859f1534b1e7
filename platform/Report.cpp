/*
 * Builds the description of a report: a tree in which the report owns sections and page-level
 * bands, sections own groups, detail bands and sub-details, and bands own the items placed on
 * them. Bands are made the first time they are asked for, and later calls return the same one.
 * Fonts and data sets are not copied down the tree but looked up from item to band to report or
 * section when needed, so they may be set after the items are added. Data sets are kept as
 * pointers and must outlive their use by the report.
 */
#include "platform/Report.h"

#include "db/DataSet.h"
#include "db/BrLocale.h"
#include "platform/Caminhos.h"

#include <algorithm>

namespace report {

Item::~Item() = default;

// The nearest font wins: the item's own, then the band's, then the report's.
QFont TextItem::effectiveFont() const
{
    if (font)
        return *font;
    if (band().font)
        return *band().font;
    return band().report().font;
}

// Copies the whole effective font into the item before changing it. From then on the item no
// longer follows its band or report, so set their fonts first. The other style setters work alike
// and can be chained: after bold(true), fontSize(12) starts from the bold font.
TextItem& TextItem::bold(bool on)
{
    QFont f = effectiveFont();
    f.setBold(on);
    font = f;
    return *this;
}

TextItem& TextItem::italic(bool on)
{
    QFont f = effectiveFont();
    f.setItalic(on);
    font = f;
    return *this;
}

TextItem& TextItem::underline(bool on)
{
    QFont f = effectiveFont();
    f.setUnderline(on);
    font = f;
    return *this;
}

TextItem& TextItem::fontSize(double points)
{
    QFont f = effectiveFont();
    f.setPointSizeF(points);
    font = f;
    return *this;
}

TextItem& TextItem::fontFamily(const QString& family)
{
    QFont f = effectiveFont();
    f.setFamily(family);
    font = f;
    return *this;
}

// Unlike text(), which prints blank without a data set, this throws, since there is no field to
// return a reference to.
Field& DataField::field() const
{
    DataSet* ds = dataSet ? dataSet : band().dataSet();
    if (!ds)
        throw std::logic_error("campo de relatório sem conjunto de dados: " + fieldName.toStdString());
    return ds->fieldByName(fieldName);
}

QString DataField::text() const
{
    DataSet* ds = dataSet ? dataSet : band().dataSet();
    // With no data set, a closed one or no current record the field prints blank, so a report
    // without rows can still be laid out.
    if (!ds || !ds->active() || ds->recNo() < 0)
        return QString();
    const Field& f = ds->fieldByName(fieldName);
    if (f.isNull())
        return QString();
    if (displayFormat.isEmpty())
        return f.displayText();
    switch (f.type()) {
    case FieldType::Date:
    case FieldType::DateTime: return br::formatDateTime(displayFormat, f.asDateTime());
    // The formatter takes a date with the time, so a fixed date is joined to it; a format with
    // date parts would print that date.
    case FieldType::Time: return br::formatDateTime(displayFormat, QDateTime(QDate(1899, 12, 30), f.asTime()));
    default: break;
    }
    if (f.isNumeric())
        return br::formatFloat(displayFormat, f.asFloat());
    // A field that is neither date, time nor number ignores the display format.
    return f.displayText();
}

QString SystemData::text() const
{
    const Report& r = band().report();
    QString value;
    switch (kind) {
    case SysKind::Date: value = br::date(r.printTime().date()); break;
    case SysKind::Time: value = br::time(r.printTime().time()); break;
    case SysKind::DateTime: value = br::dateTime(r.printTime()); break;
    case SysKind::PageNumber: value = QString::number(r.pageNumber()); break;
    // Until the report is prepared the document's total isn't used and the current page number
    // takes its place: on page 3 the count reads 3.
    case SysKind::PageCount: value = QString::number(r.prepared() ? r.document().pageCount() : r.pageNumber()); break;
    }
    return prefix + value;
}

// A failed load also replaces the previous image with a null one.
bool Picture::load(const QString& windowsPath)
{
    image = QImage(caminhos::local(windowsPath));
    return !image.isNull();
}

// --- bands --------------------------------------------------------------------------------------

Band::Band(Report& report, Section* section, BandKind kind, QString name)
    : name(std::move(name)), report_(&report), section_(section), kind_(kind)
{
}

Band::~Band() = default;

// Bands made by the report itself have no section and use the main data set. A sub-detail's bands
// find their own section's data set first.
DataSet* Band::dataSet() const
{
    if (section_ && section_->dataSet)
        return section_->dataSet;
    return report_->dataSet();
}

template <class T, class... A>
T& Band::add(A&&... args)
{
    // The band owns the item through a pointer, so the returned reference stays valid while more
    // items are added.
    auto item = std::make_unique<T>(*this, std::forward<A>(args)...);
    T& ref = *item;
    items_.push_back(std::move(item));
    return ref;
}

static void place(Item& item, double left, double top, double width, double height)
{
    item.left = left;
    item.top = top;
    item.width = width;
    item.height = height;
}

Label& Band::addLabel(const QString& text, double left, double top, double width, double height)
{
    Label& l = add<Label>(text);
    place(l, left, top, width, height);
    return l;
}

DataField& Band::addField(const QString& field, double left, double top, double width, double height)
{
    // The null data set means "the band's", looked up each time the field is read; the overload
    // below ties the field to one data set instead. The field's name becomes the item's name, so
    // that item() can find it.
    DataField& f = add<DataField>(nullptr, field);
    f.name = field;
    place(f, left, top, width, height);
    return f;
}

DataField& Band::addField(DataSet& dataSet, const QString& field, double left, double top, double width,
                          double height)
{
    DataField& f = add<DataField>(&dataSet, field);
    f.name = field;
    place(f, left, top, width, height);
    return f;
}

Expression& Band::addExpression(std::function<QString()> compute, double left, double top, double width,
                                double height)
{
    Expression& e = add<Expression>(std::move(compute));
    place(e, left, top, width, height);
    return e;
}

SystemData& Band::addSystemData(SysKind kind, double left, double top, double width, double height)
{
    SystemData& s = add<SystemData>(kind);
    place(s, left, top, width, height);
    return s;
}

Label& Band::addMemo(const QString& text, double left, double top, double width, double height)
{
    Label& l = addLabel(text, left, top, width, height);
    l.wrap(true);
    return l;
}

Shape& Band::addHLine(double left, double top, double width)
{
    Shape& s = add<Shape>(Shape::Kind::HorizontalLine);
    place(s, left, top, width, 0);
    return s;
}

Shape& Band::addVLine(double left, double top, double height)
{
    Shape& s = add<Shape>(Shape::Kind::VerticalLine);
    place(s, left, top, 0, height);
    return s;
}

Shape& Band::addFrame(double left, double top, double width, double height)
{
    Shape& s = add<Shape>(Shape::Kind::Rectangle);
    place(s, left, top, width, height);
    return s;
}

Picture& Band::addPicture(const QImage& image, double left, double top, double width, double height)
{
    Picture& p = add<Picture>(image);
    place(p, left, top, width, height);
    return p;
}

// A negative height leaves the current one alone, so child() can also be used just to reach the
// band. The name is built from the parent's at creation: "Detalhe" gives "DetalheFilho".
Band& Band::child(double h)
{
    if (!child_)
        child_ = std::make_unique<Band>(*report_, section_, BandKind::Child, name + QStringLiteral("Filho"));
    if (h >= 0)
        child_->height = h;
    return *child_;
}

// Gives the first match in the order of adding, so a second field of the same name is not
// reachable here. Child bands are not searched.
Item* Band::item(const QString& n) const
{
    for (const auto& i : items_)
        if (i->name == n)
            return i.get();
    return nullptr;
}

// --- groups and sections ------------------------------------------------------------------------

Group::Group(Report& report, Section& section, QString f) : fields(std::move(f)), report_(&report), section_(&section) {}

Group::~Group() = default;

// The band's name is taken from the group's when it is made, as in "Grupo1Cabecalho"; renaming the
// group later doesn't change it. The footer follows the same rule.
Band& Group::header(double h)
{
    if (!header_)
        header_ = std::make_unique<Band>(*report_, section_, BandKind::GroupHeader, name + QStringLiteral("Cabecalho"));
    if (h >= 0)
        header_->height = h;
    return *header_;
}

Band& Group::footer(double h)
{
    if (!footer_)
        footer_ = std::make_unique<Band>(*report_, section_, BandKind::GroupFooter, name + QStringLiteral("Rodape"));
    if (h >= 0)
        footer_->height = h;
    return *footer_;
}

Section::Section(Report& report, Section* master, DataSet* ds) : dataSet(ds), report_(&report), master_(master) {}

Section::~Section() = default;

// Kind and name count only when the slot is empty; later calls can change just the height, and
// only with a value of zero or more.
Band& Section::make(std::unique_ptr<Band>& slot, BandKind kind, const char* n, double h)
{
    if (!slot)
        slot = std::make_unique<Band>(*report_, this, kind, QString::fromLatin1(n));
    if (h >= 0)
        slot->height = h;
    return *slot;
}

Band& Section::header(double h) { return make(header_, BandKind::SectionHeader, "Cabecalho", h); }
Band& Section::footer(double h) { return make(footer_, BandKind::SectionFooter, "Rodape", h); }

Band& Section::detail(double h)
{
    // Only the main section gives a Detail band; sections from addSection count as sub-details
    // here, even though they have no master.
    const bool sub = this != &report_->main();
    return make(detail_, sub ? BandKind::SubDetail : BandKind::Detail, sub ? "SubDetalhe" : "Detalhe", h);
}

Group& Section::addGroup(const QString& f)
{
    groups_.push_back(std::make_unique<Group>(*report_, *this, f));
    Group& g = *groups_.back();
    // Counted after the insertion, so numbering starts at Grupo1, and each section counts its own
    // groups.
    g.name = QStringLiteral("Grupo%1").arg(groups_.size());
    return g;
}

Group& Section::addGroup(std::function<QVariant()> key)
{
    // A group by computed key has no field names; the function alone supplies the key.
    Group& g = addGroup(QString());
    g.expression = std::move(key);
    return g;
}

Section& Section::addSubDetail(DataSet& ds)
{
    // This section becomes the master of the new one, whereas Report::addSection passes none.
    subDetails_.push_back(std::make_unique<Section>(*report_, this, &ds));
    return *subDetails_.back();
}

// --- the report ---------------------------------------------------------------------------------

Report::Report() : font(QStringLiteral("Arial"), 10), main_(std::make_unique<Section>(*this, nullptr, nullptr)),
                   document_(std::make_unique<Document>())
{
}

Report::~Report() = default;

Band* Report::band(BandKind kind) const
{
    for (const auto& b : bands_)
        if (b->kind() == kind)
            return b.get();
    return nullptr;
}

Band& Report::make(BandKind kind, const char* n, double h)
{
    // Looking the kind up first keeps a single band of each kind in the report.
    Band* b = band(kind);
    if (!b) {
        bands_.push_back(std::make_unique<Band>(*this, nullptr, kind, QString::fromLatin1(n)));
        b = bands_.back().get();
    }
    if (h >= 0)
        b->height = h;
    return *b;
}

Band& Report::title(double h) { return make(BandKind::Title, "Titulo", h); }
Band& Report::pageHeader(double h) { return make(BandKind::PageHeader, "CabecalhoPagina", h); }
Band& Report::columnHeader(double h) { return make(BandKind::ColumnHeader, "CabecalhoColunas", h); }
Band& Report::summary(double h) { return make(BandKind::Summary, "Sumario", h); }
Band& Report::pageFooter(double h) { return make(BandKind::PageFooter, "RodapePagina", h); }

Band& Report::detail(DataSet& ds, double h)
{
    // A second call with another data set switches the main section to it but keeps the same band
    // and its items.
    main_->dataSet = &ds;
    return main_->detail(h);
}

void Report::setDataSet(DataSet* ds) { main_->dataSet = ds; }
DataSet* Report::dataSet() const { return main_->dataSet; }

Section& Report::addSection(DataSet& ds)
{
    sections_.push_back(std::make_unique<Section>(*this, nullptr, &ds));
    return *sections_.back();
}

// Only records the request; no page is started here.
void Report::newPage() { pendingNewPage_ = true; }

QSizeF Report::paperSize() const
{
    QSizeF s;
    switch (paper) {
    case Paper::A4: s = QSizeF(210.0, 297.0); break;
    case Paper::Letter: s = QSizeF(215.9, 279.4); break;
    case Paper::Legal: s = QSizeF(215.9, 355.6); break;
    case Paper::Custom: s = customPaper; break;
    }
    // Custom paper is turned as well, so its size must be given upright. A4 in landscape gives 297
    // by 210.
    return orientation == Orientation::Landscape ? s.transposed() : s;
}

double Report::columnWidth() const
{
    const double whole = paperSize().width() - margins.left - margins.right;
    const int n = std::max(1, columns);
    // The gaps lie only between columns. With A4 upright, side margins of 10, two columns and a
    // gap of 5, each column is (190 - 5) / 2 = 92.5 wide. A column count below one is taken as
    // one.
    return n == 1 ? whole : (whole - (n - 1) * columnGap) / n;
}

double Report::millimetres(double u) const
{
    // Pixels count as 96 to the inch, so 48 gives 12.7; values in other units pass through
    // unchanged.
    return units == Units::Pixels ? u * 25.4 / 96.0 : u;
}

} // namespace report
