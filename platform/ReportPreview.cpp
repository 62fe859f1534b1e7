#include "platform/ReportPreview.h"

#include "platform/Dialogs.h"
#include "platform/Report.h"
#include "platform/ReportPaint.h"
#include "platform/ReportText.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace report {

// One page drawn at the preview's zoom, on a sheet of white paper.
class PageView : public QWidget {
public:
    explicit PageView(QWidget* parent) : QWidget(parent) {}
    void display(const Page* page, double pixelsPerMm)
    {
        page_ = page;
        scale_ = pixelsPerMm;
        const QSizeF size = page ? page->size * pixelsPerMm : QSizeF();
        setFixedSize(size.toSize() + QSize(2 * kMargin, 2 * kMargin));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().dark());
        if (!page_)
            return;
        const QRectF sheet(kMargin, kMargin, page_->size.width() * scale_, page_->size.height() * scale_);
        p.fillRect(sheet, Qt::white);
        drawPage(p, *page_, scale_, sheet.topLeft());
    }

private:
    static constexpr int kMargin = 12;
    const Page* page_ = nullptr;
    double scale_ = 1;
};

namespace {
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
    connect(BtnUltima, &QPushButton::clicked, this, [this] { goToPage(doc_.pageCount() - 1); });
    connect(BtnImprimir, &QPushButton::clicked, this, [this] { printPages(); });
    connect(BtnPdf, &QPushButton::clicked, this, [this] { savePdf(); });
    connect(BtnTexto, &QPushButton::clicked, this, [this] { saveText(); });
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::accept);
    connect(CbZoom, &QComboBox::activated, this, [this](int i) {
        if (i == 0)
            fitWidth();
        else if (i == 1)
            fitPage();
        else
            setZoom(kZooms[i - 2]);
    });
    setZoom(100);
}

ReportPreview::~ReportPreview() = default;

void ReportPreview::goToPage(int index)
{
    if (doc_.pages.empty())
        return;
    page_ = std::clamp(index, 0, doc_.pageCount() - 1);
    refresh();
    scroll_->verticalScrollBar()->setValue(0);
}

void ReportPreview::setZoom(int percent)
{
    zoom_ = std::clamp(percent, 10, 400);
    const int at = static_cast<int>(std::find(std::begin(kZooms), std::end(kZooms), zoom_) - std::begin(kZooms));
    CbZoom->setCurrentIndex(at < static_cast<int>(std::size(kZooms)) ? at + 2 : -1);
    refresh();
}

void ReportPreview::fitWidth()
{
    if (doc_.pages.empty())
        return;
    const double mm = doc_.pages[static_cast<size_t>(page_)].size.width();
    const double available = scroll_->viewport()->width() - 40;
    zoom_ = std::clamp(static_cast<int>(available / (mm * logicalDpiX() / 25.4) * 100), 10, 400);
    refresh();
}

void ReportPreview::fitPage()
{
    if (doc_.pages.empty())
        return;
    const QSizeF mm = doc_.pages[static_cast<size_t>(page_)].size;
    const double perMm = logicalDpiX() / 25.4;
    const double z = std::min((scroll_->viewport()->width() - 40) / (mm.width() * perMm),
                              (scroll_->viewport()->height() - 40) / (mm.height() * perMm));
    zoom_ = std::clamp(static_cast<int>(z * 100), 10, 400);
    refresh();
}

void ReportPreview::refresh()
{
    const int count = doc_.pageCount();
    LblPagina->setText(QStringLiteral("Página %1 de %2").arg(count ? page_ + 1 : 0).arg(count));
    BtnPrimeira->setEnabled(page_ > 0);
    BtnAnterior->setEnabled(page_ > 0);
    BtnProxima->setEnabled(page_ + 1 < count);
    BtnUltima->setEnabled(page_ + 1 < count);
    view_->display(count ? &doc_.pages[static_cast<size_t>(page_)] : nullptr, zoom_ / 100.0 * logicalDpiX() / 25.4);
}

void ReportPreview::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_PageDown: goToPage(page_ + 1); return;
    case Qt::Key_PageUp: goToPage(page_ - 1); return;
    case Qt::Key_Home: goToPage(0); return;
    case Qt::Key_End: goToPage(doc_.pageCount() - 1); return;
    case Qt::Key_Plus: setZoom(zoom_ + 25); return;
    case Qt::Key_Minus: setZoom(zoom_ - 25); return;
    default: QDialog::keyPressEvent(e);
    }
}

bool ReportPreview::printPages()
{
    return printWithDialog(doc_, this);
}

QString ReportPreview::askFile(const QString& caption, const QString& filter, const QString& suffix)
{
    QString file = ui::saveFileName(this, caption, QString(), filter);
    if (!file.isEmpty() && QFileInfo(file).suffix().isEmpty())
        file += QLatin1Char('.') + suffix;
    return file;
}

bool ReportPreview::savePdf()
{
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
    const Document& doc = prepare();
    if (doc.pages.empty())
        return QDialog::Rejected;
    ReportPreview preview(doc, parent);
    preview.setZoom(zoom);
    if (previewMaximized)
        preview.setWindowState(Qt::WindowMaximized);
    return ui::modal(&preview);
}

} // namespace report
