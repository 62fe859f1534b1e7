/*
 * Shows a finished or still growing report one page at a time in a dialog, and sends it to the
 * printer, a PDF or a text file. Buttons, keys and the zoom list change only the page index or the
 * zoom percentage; refresh() then turns both into label, button states and a new drawing by the
 * page widget. Report::preview drives the dialog: it opens it from within the layout's progress
 * callback, announces more pages as they come, and marks the document complete before running it
 * modally. The dialog and its page widget borrow the document, which has to outlive them.
 */
#include "platform/ReportPreview.h"

#include "platform/Dialogs.h"
#include "platform/Report.h"
#include "platform/ReportPaint.h"
#include "platform/ReportText.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace report {

// One page drawn at the preview's zoom, on a sheet of white paper. It keeps the page's place, not
// the page: pages still being laid out move in memory as more are added.
class PageView : public QWidget {
public:
    explicit PageView(QWidget* parent) : QWidget(parent) {}
    // The widget takes the sheet's size in pixels plus the margin on each side: an A4 sheet of 210
    // x 297 mm at 96 dpi and 100% (about 3.78 pixels per mm) gives 794 x 1123, so 818 x 1147. With
    // no page at the index only the margins remain.
    void display(const Document& doc, int index, double pixelsPerMm)
    {
        doc_ = &doc;
        index_ = index;
        scale_ = pixelsPerMm;
        const Page* page = this->page();
        const QSizeF size = page ? sheetSize(*page) * pixelsPerMm : QSizeF();
        setFixedSize(size.toSize() + QSize(2 * kMargin, 2 * kMargin));
        // Two pages of the same size leave the widget's size unchanged, so the resize alone would
        // not repaint it.
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().dark());
        const Page* page = this->page();
        if (!page)
            return;
        const QSizeF size = sheetSize(*page);
        const QRectF sheet(kMargin, kMargin, size.width() * scale_, size.height() * scale_);
        p.fillRect(sheet, Qt::white);
        drawPage(p, *page, scale_, sheet.topLeft());
    }

private:
    // The paper, and past its right edge whatever a layout wider than the paper printed there (a
    // last column of prices): the view grows to it and the preview scrolls to it.
    static QSizeF sheetSize(const Page& page)
    {
        // Only the width can grow. On paper 210 mm wide, a text ending at 228 mm makes the sheet
        // 230 mm, the last 2 mm being a gap after it; blank texts don't count.
        double right = page.size.width();
        for (const PrintedBand& band : page.bands)
            for (const TextBox& t : band.texts)
                if (!t.text.isEmpty())
                    right = std::max(right, t.rect.right() + 2);
        return QSizeF(right, page.size.height());
    }
    // Looked up afresh at each use, so no pointer to a page is held while the document grows. Null
    // before the first display(), and for an index out of range, such as the -1 that refresh()
    // passes when there are no pages.
    const Page* page() const
    {
        return doc_ && index_ >= 0 && index_ < doc_->pageCount() ? &doc_->pages[static_cast<size_t>(index_)] : nullptr;
    }
    static constexpr int kMargin = 12;
    const Document* doc_ = nullptr;
    int index_ = -1;
    double scale_ = 1;
};

namespace {
// In the order of the zoom list, where they follow the two fit entries: the value at position n is
// list entry n + 2.
const int kZooms[] = {50, 75, 100, 150, 200};
}

ReportPreview::ReportPreview(const Document& doc, QWidget* parent) : QDialog(parent), doc_(doc)
{
    setWindowTitle(doc.title.isEmpty() ? QStringLiteral("Visualização do relatório") : doc.title);
    resize(1000, 760);

    BtnPrimeira = new QPushButton(QStringLiteral("Primeira"), this);
    BtnAnterior = new QPushButton(QStringLiteral("Anterior"), this);
    BtnProxima = new QPushButton(QStringLiteral("Próxima"), this);
    BtnUltima = new QPushButton(QStringLiteral("Última"), this);
    LblPagina = new QLabel(this);
    CbZoom = new QComboBox(this);
    CbZoom->addItem(QStringLiteral("Largura da página"));
    CbZoom->addItem(QStringLiteral("Página inteira"));
    for (int z : kZooms)
        CbZoom->addItem(QStringLiteral("%1%").arg(z));
    BtnImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    BtnPdf = new QPushButton(QStringLiteral("Salvar PDF"), this);
    BtnTexto = new QPushButton(QStringLiteral("Salvar texto"), this);
    BtnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    // In a dialog, push buttons are auto-default unless told otherwise, and Enter would then press
    // one of them.
    for (QPushButton* b : {BtnPrimeira, BtnAnterior, BtnProxima, BtnUltima, BtnImprimir, BtnPdf, BtnTexto, BtnFechar})
        b->setAutoDefault(false);

    auto* bar = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{BtnPrimeira, BtnAnterior, LblPagina, BtnProxima, BtnUltima, CbZoom})
        bar->addWidget(w);
    bar->addStretch();
    for (QWidget* w : std::initializer_list<QWidget*>{BtnImprimir, BtnPdf, BtnTexto, BtnFechar})
        bar->addWidget(w);

    scroll_ = new QScrollArea(this);
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    view_ = new PageView(scroll_);
    scroll_->setWidget(view_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(scroll_, 1);

    connect(BtnPrimeira, &QPushButton::clicked, this, [this] { goToPage(0); });
    connect(BtnAnterior, &QPushButton::clicked, this, [this] { goToPage(page_ - 1); });
    connect(BtnProxima, &QPushButton::clicked, this, [this] { goToPage(page_ + 1); });
    connect(BtnUltima, &QPushButton::clicked, this, [this] { goToPage(pageCount() - 1); });
    connect(BtnImprimir, &QPushButton::clicked, this, [this] { printPages(); });
    connect(BtnPdf, &QPushButton::clicked, this, [this] { savePdf(); });
    connect(BtnTexto, &QPushButton::clicked, this, [this] { saveText(); });
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::accept);
    // activated fires only on the user's choice, so the setCurrentIndex calls in setZoom() and
    // fitWidth() don't come back here. Entry 4, for example, is kZooms[2], 100%.
    connect(CbZoom, &QComboBox::activated, this, [this](int i) {
        if (i == 0)
            fitWidth();
        else if (i == 1)
            fitPage();
        else
            setZoom(kZooms[i - 2]);
    });
    // Has to come last: it ends in refresh(), which uses the label, the buttons and the page
    // widget.
    setZoom(100);
}

ReportPreview::~ReportPreview() = default;

// While pages are still coming, the count is what was last announced, never more than the document
// holds: 3 announced and 5 laid out give 3.
int ReportPreview::pageCount() const
{
    return ready_ < 0 ? doc_.pageCount() : std::min(ready_, doc_.pageCount());
}

// Any negative number means the document is complete, and only then do printing and saving become
// available. The page being read stays where it is; the refresh updates the count and the forward
// buttons.
void ReportPreview::setPagesReady(int pages)
{
    ready_ = pages;
    for (QPushButton* b : {BtnImprimir, BtnPdf, BtnTexto})
        b->setEnabled(pages < 0);
    refresh();
}

void ReportPreview::goToPage(int index)
{
    if (pageCount() == 0)
        return;
    // Callers may pass page_ - 1 or page_ + 1 unchecked: a step past either end stays on the first
    // or last ready page.
    page_ = std::clamp(index, 0, pageCount() - 1);
    refresh();
    scroll_->verticalScrollBar()->setValue(0);
}

void ReportPreview::setZoom(int percent)
{
    largura_ = false;
    zoom_ = std::clamp(percent, 10, 400);
    // A listed zoom selects its entry (75 is at position 1, so entry 3); another, such as 125,
    // finds nothing and leaves the list without a selection.
    const int at = static_cast<int>(std::find(std::begin(kZooms), std::end(kZooms), zoom_) - std::begin(kZooms));
    CbZoom->setCurrentIndex(at < static_cast<int>(std::size(kZooms)) ? at + 2 : -1);
    refresh();
}

void ReportPreview::fitWidth()
{
    // Set before the early return, so that a document without pages yet is still fitted at the
    // next resize or show.
    largura_ = true;
    CbZoom->setCurrentIndex(0);
    if (doc_.pages.empty())
        return;
    // The viewport's width as the layout gives it, its vertical scroll bar counted, so that the
    // page's right column shows without scrolling.
    if (layout())
        layout()->activate();
    const double mm = doc_.pages[static_cast<size_t>(page_)].size.width();
    // The 40 pixels cover the page widget's two 12-pixel margins and leave 16 spare.
    const double available = scroll_->width() - 2 * scroll_->frameWidth()
                             - scroll_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll_) - 40;
    // Dividing by the page's width in pixels at 100% gives the zoom: 900 pixels for a 210 mm page
    // at 96 dpi (about 794) give 113%. The cast rounds down, so the page does not outgrow the
    // space.
    zoom_ = std::clamp(static_cast<int>(available / (mm * logicalDpiX() / 25.4) * 100), 10, 400);
    refresh();
}

void ReportPreview::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    if (largura_)
        fitWidth();
}

// A fit asked for before the window was shown used the size it had then, so it is worked out again
// here.
void ReportPreview::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (largura_)
        fitWidth();
}

void ReportPreview::fitPage()
{
    if (doc_.pages.empty())
        return;
    const QSizeF mm = doc_.pages[static_cast<size_t>(page_)].size;
    const double perMm = logicalDpiX() / 25.4;
    // The tighter direction decides. A viewport of 960 x 700 and an A4 page at 96 dpi allow 1.15
    // across but 0.58 down, so the zoom is 58%.
    const double z = std::min((scroll_->viewport()->width() - 40) / (mm.width() * perMm),
                              (scroll_->viewport()->height() - 40) / (mm.height() * perMm));
    zoom_ = std::clamp(static_cast<int>(z * 100), 10, 400);
    refresh();
}

void ReportPreview::refresh()
{
    const int count = pageCount();
    LblPagina->setText(QStringLiteral("Página %1 de %2").arg(count ? page_ + 1 : 0).arg(count));
    BtnPrimeira->setEnabled(page_ > 0);
    BtnAnterior->setEnabled(page_ > 0);
    BtnProxima->setEnabled(page_ + 1 < count);
    BtnUltima->setEnabled(page_ + 1 < count);
    // From percentage to pixels per millimetre: 100% at 96 dpi is 96 / 25.4, about 3.78.
    view_->display(doc_, count ? page_ : -1, zoom_ / 100.0 * logicalDpiX() / 25.4);
}

void ReportPreview::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_PageDown: goToPage(page_ + 1); return;
    case Qt::Key_PageUp: goToPage(page_ - 1); return;
    case Qt::Key_Home: goToPage(0); return;
    case Qt::Key_End: goToPage(pageCount() - 1); return;
    // Steps from the current zoom, not to the next listed one: 113% becomes 138%. setZoom() keeps
    // the result within 10 to 400.
    case Qt::Key_Plus: setZoom(zoom_ + 25); return;
    case Qt::Key_Minus: setZoom(zoom_ - 25); return;
    default: QDialog::keyPressEvent(e);
    }
}

bool ReportPreview::printPages()
{
    // The button is disabled meanwhile, but this method is public and can be called without it.
    if (ready_ >= 0)
        return false;
    return printWithDialog(doc_, this);
}

QString ReportPreview::askFile(const QString& caption, const QString& filter, const QString& suffix)
{
    QString file = ui::saveFileName(this, caption, QString(), filter);
    // A name without a suffix gets the format's own, "vendas" becoming "vendas.pdf"; one typed
    // with another suffix is kept as it is. An empty name stays empty, which the callers take as
    // nothing chosen.
    if (!file.isEmpty() && QFileInfo(file).suffix().isEmpty())
        file += QLatin1Char('.') + suffix;
    return file;
}

// False covers three cases: pages still coming, no file chosen, and a failed write. Only the last
// shows a message.
bool ReportPreview::savePdf()
{
    if (ready_ >= 0)
        return false;
    const QString file = askFile(QStringLiteral("Salvar como PDF"), QStringLiteral("Arquivos PDF (*.pdf)"),
                                 QStringLiteral("pdf"));
    if (file.isEmpty())
        return false;
    QString error;
    if (writePdf(doc_, file, &error))
        return true;
    ui::message(QStringLiteral("Aviso"), QStringLiteral("Não foi possível gravar o arquivo %1.\r%2").arg(file, error),
                ui::Icon::Warning);
    return false;
}

bool ReportPreview::saveText()
{
    if (ready_ >= 0)
        return false;
    const QString file = askFile(QStringLiteral("Salvar como texto"), QStringLiteral("Arquivos de texto (*.txt)"),
                                 QStringLiteral("txt"));
    if (file.isEmpty())
        return false;
    QString error;
    if (writeText(doc_, file, &error))
        return true;
    ui::message(QStringLiteral("Aviso"), QStringLiteral("Não foi possível gravar o arquivo %1.\r%2").arg(file, error),
                ui::Icon::Warning);
    return false;
}

int Report::preview(QWidget* parent)
{
    // The preview opens with the first page and takes the others as they are laid out, so that a
    // report of many pages does not keep the user waiting for its last one.
    std::unique_ptr<ReportPreview> preview;
    bool streaming = false;
    QElapsedTimer sinceEvents;
    auto open = [&] {
        preview = std::make_unique<ReportPreview>(*document_, parent);
        if (zoom > 0)
            preview->setZoom(zoom);
        else
            preview->fitWidth();
        if (previewMaximized)
            preview->setWindowState(Qt::WindowMaximized);
    };
    // The callback's answer tells whether the preview is still wanted. When the window could not
    // be shown early it always answers true, and the dialog first appears in ui::modal below.
    const bool whole = layOut([&](int ready) {
        if (!preview) {
            open();
            preview->setPagesReady(ready);
            streaming = ui::showEarly(preview.get());
            if (!streaming)
                return true;
            // Lets the first page be painted and the user's clicks and keys be handled between
            // pages; closing the window here makes isVisible() false below.
            QCoreApplication::processEvents();
            sinceEvents.start();
        } else if (!streaming) {
            return true;
        } else if (sinceEvents.elapsed() >= 100) {
            // Often enough to page through what is there, seldom enough to cost nothing.
            preview->setPagesReady(ready);
            QCoreApplication::processEvents();
            sinceEvents.restart();
        }
        return preview->isVisible();
    });
    // Nothing is left to show when the layout did not complete, produced no pages, or the user
    // closed the early window, even after the last callback.
    if (!whole || document_->pages.empty() || (streaming && !preview->isVisible()))
        return QDialog::Rejected;
    // Reached without a window when the layout finished without calling back.
    if (!preview)
        open();
    // Ends the streaming state before the modal run, so that the last pages are counted and
    // printing and saving are enabled.
    preview->setPagesReady(-1);
    return ui::modal(preview.get());
}

} // namespace report
