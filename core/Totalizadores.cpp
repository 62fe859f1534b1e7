/*
 * Lays a text panel over a clickable picture and closes on a left button released on that picture.
 * The click sets saindo_ and calls close(), which Qt turns into reject(); with the flag still
 * false reject() does nothing, so the box stays. Closing frees the object, and its destructor
 * clears the global pointer.
 */
#include "core/Totalizadores.h"

#include <QLabel>
#include <QMouseEvent>
#include <QStyle>
#include <QVBoxLayout>

TFrm_Totalizadores* Frm_Totalizadores = nullptr;

TFrm_Totalizadores::TFrm_Totalizadores(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("Frm_Totalizadores"));
    // The box must therefore be created with new, and not used by the caller after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString());

    Panel1 = new QLabel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAlignment(Qt::AlignCenter);
    // Without this the label would not paint the Window colour set below.
    Panel1->setAutoFillBackground(true);
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    QPalette p = Panel1->palette();
    p.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xE1));     // the information colour
    p.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80)); // navy
    Panel1->setPalette(p);
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(21);
    Panel1->setFont(f);

    auto* faixa = new QWidget(this);
    auto* faixaLayout = new QHBoxLayout(faixa);
    faixaLayout->setContentsMargins(4, 2, 4, 2);
    Image3 = new QLabel(faixa);
    Image3->setObjectName(QStringLiteral("Image3"));
    Image3->setPixmap(style()->standardIcon(QStyle::SP_DialogCloseButton).pixmap(32, 32));
    Image3->setCursor(Qt::PointingHandCursor);
    // A QLabel has no click signal, so the click is caught in eventFilter.
    Image3->installEventFilter(this);
    faixaLayout->addStretch();
    faixaLayout->addWidget(Image3);
    faixaLayout->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1, 1);
    layout->addWidget(faixa);
    resize(442, 132);
}

TFrm_Totalizadores::~TFrm_Totalizadores()
{
    // A newer box may already own the global, and then it is left alone.
    if (Frm_Totalizadores == this)
        Frm_Totalizadores = nullptr;
}

void TFrm_Totalizadores::Image3Click()
{
    // Set before close(), which calls reject() at once and would be refused otherwise.
    saindo_ = true;
    close();
}

void TFrm_Totalizadores::reject()
{
    // Esc and the window manager's close request leave the box open.
    if (saindo_)
        QDialog::reject();
}

bool TFrm_Totalizadores::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Image3 && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Image3Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
