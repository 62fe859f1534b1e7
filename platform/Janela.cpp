/*
 * Measures the width captions need and makes windows fit both their texts and the screen. One
 * measuring function serves the repair pass, which widens controls or shrinks their font, and the
 * check, which lists captions still cut and changes nothing. Fitting a window repairs captions
 * first, then compares the wanted size with the screen area less the frame, and moves the content
 * into a scroll area if it is too large. Later calls find that scroll area by its name and do not
 * build another. Sizes are read as they stand, so layouts must have run before.
 */
#include "platform/Janela.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <map>

namespace ui {

namespace {

const QString kRolagemJanela = QStringLiteral("RolagemJanela");
// Room a push button's frame and margins take beside its caption.
constexpr int kFolgaBotaoJanela = 8;
// Room a group box's title takes beside its text.
constexpr int kFolgaGrupoJanela = 16;
// The smallest face a caption is shrunk to.
constexpr qreal kMenorFonteJanela = 6.0;

// The caption as drawn: "&" marks the accelerator and is not shown ("&&" shows one).
QString semAcelerador(const QString& texto)
{
    QString r;
    r.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        // The mark is skipped and what follows is copied unread, so "&Sim" gives "Sim" and "A &&
        // B" gives "A & B". A "&" at the very end has nothing to mark and stays.
        if (texto[i] == QLatin1Char('&') && i + 1 < texto.size())
            ++i;
        r += texto[i];
    }
    return r;
}

int larguraDasLinhas(const QFontMetrics& fm, const QString& texto)
{
    int maior = 0;
    for (const QString& linha : texto.split(QLatin1Char('\n')))
        maior = std::max(maior, fm.horizontalAdvance(linha));
    return maior;
}

bool textoSimples(const QLabel* l)
{
    return !l->text().isEmpty() && !l->wordWrap() && l->textFormat() != Qt::RichText &&
           !(l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()));
}

// Buttons made of a captioned panel (the bars' buttons) say so with this property.
bool botaoDePainel(const QWidget* w)
{
    return w->property("botaoDePainel").toBool();
}

// The width the control's caption needs, or -1 when it has none to show.
int larguraNecessaria(const QWidget* w)
{
    if (const auto* l = qobject_cast<const QLabel*>(w)) {
        if (!textoSimples(l))
            return -1;
        const QFontMetrics fm = l->fontMetrics();
        // A label treats "&" as a mark only when it has a buddy; without one the sign is drawn and
        // takes width.
        const QString texto = l->buddy() ? semAcelerador(l->text()) : l->text();
        // A negative indent means automatic, worked out as QLabel does: half the width of an "x"
        // with a frame, nothing without.
        int recuo = l->indent();
        if (recuo < 0)
            recuo = l->frameWidth() > 0 ? fm.horizontalAdvance(QLatin1Char('x')) / 2 : 0;
        return larguraDasLinhas(fm, texto) + 2 * l->frameWidth() + 2 * l->margin() + recuo;
    }
    // Tested before the general button case, which would match these too but leaves no room for
    // the indicator; the size hint includes it.
    if (qobject_cast<const QRadioButton*>(w) || qobject_cast<const QCheckBox*>(w)) {
        const auto* b = static_cast<const QAbstractButton*>(w);
        return b->text().isEmpty() ? -1 : b->sizeHint().width();
    }
    if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
        if (b->text().isEmpty())
            return -1;
        // A 16-pixel icon adds 20, so with a caption of 50 the button needs 50 + 8 + 20 = 78.
        const int icone = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
        return larguraDasLinhas(b->fontMetrics(), semAcelerador(b->text())) + kFolgaBotaoJanela + icone;
    }
    if (const auto* g = qobject_cast<const QGroupBox*>(w)) {
        if (g->title().isEmpty())
            return -1;
        return g->fontMetrics().horizontalAdvance(semAcelerador(g->title())) + kFolgaGrupoJanela;
    }
    return -1;
}

bool contemWidget(const QLayout* layout, const QWidget* w)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == w)
            return true;
        if (item->layout() && contemWidget(item->layout(), w))
            return true;
    }
    return false;
}

// Placed by a layout: its width is the layout's business.
bool noLayout(const QWidget* w)
{
    const QWidget* pai = w->parentWidget();
    return pai && pai->layout() && contemWidget(pai->layout(), w);
}

// Not on screen: hidden somewhere up to the window (a tab's other pages included).
bool ocultoAte(const QWidget* w, const QWidget* janela)
{
    // isHidden rather than isVisible: before the window is first shown nothing is visible, yet its
    // controls can already be checked. The window itself is not asked.
    for (const QWidget* x = w; x && x != janela; x = x->parentWidget()) {
        if (x->isHidden())
            return true;
        if (x->isWindow())
            return true;
    }
    return false;
}

// The parts of composite controls (combo boxes, spin boxes, grids, the scroll area) are theirs.
bool parteDeControle(const QWidget* w, const QWidget* janela)
{
    for (const QWidget* x = w->parentWidget(); x && x != janela; x = x->parentWidget()) {
        if (x->inherits("QComboBox") || x->inherits("QAbstractSpinBox") || x->inherits("QAbstractItemView") ||
            x->inherits("QCalendarWidget") || x->inherits("QLineEdit"))
            return true;
        if (botaoDePainel(x))
            return true;
    }
    return false;
}

// What a neighbour shows on the parent: a plain label only its text (its box may reach past it,
// blank), anything else its whole box.
QRect areaOcupada(const QWidget* w)
{
    const auto* l = qobject_cast<const QLabel*>(w);
    if (!l || !textoSimples(l) || !l->pixmap().isNull() || l->frameWidth() > 0 || l->autoFillBackground() ||
        botaoDePainel(l))
        return w->geometry();
    // The text's rectangle is in the label's coordinates. It is moved to the parent's, where
    // neighbours are compared, and cut to the box, outside which nothing is drawn.
    return l->fontMetrics()
        .boundingRect(l->contentsRect(), static_cast<int>(l->alignment()), l->text())
        .translated(w->pos())
        .intersected(w->geometry());
}

// Whether the control could take this rectangle: inside the parent sideways, and clear of what its
// visible siblings occupy. Top and bottom are not held against the parent, because the callers
// move only the left and right edges.
bool livre(const QWidget* w, const QRect& r)
{
    const QWidget* pai = w->parentWidget();
    if (!pai || r.left() < 0 || r.right() >= pai->width())
        return false;
    for (const QObject* o : pai->children()) {
        const auto* irmao = qobject_cast<const QWidget*>(o);
        if (!irmao || irmao == w || irmao->isHidden() || irmao->isWindow())
            continue;
        // Background pictures spread under everything and are no neighbour.
        if (irmao->geometry().contains(w->geometry()))
            continue;
        if (areaOcupada(irmao).intersects(r))
            return false;
    }
    return true;
}

int larguraDoControle(const QWidget* w);

// Shrinks a step at a time and measures again after each, until the caption fits, the smallest
// face is reached or 40 steps are done. A font set in points has no pixel size and goes down by
// halves: from 8 points to 7.5, 7, 6.5 and 6, where it stops.
void encolheFonte(QWidget* w)
{
    QFont f = w->font();
    for (int i = 0; i < 40 && larguraDoControle(w) > w->width(); ++i) {
        if (f.pixelSize() > 0) {
            if (f.pixelSize() <= kMenorFonteJanela)
                break;
            f.setPixelSize(f.pixelSize() - 1);
        } else {
            if (f.pointSizeF() - 0.5 < kMenorFonteJanela)
                break;
            f.setPointSizeF(f.pointSizeF() - 0.5);
        }
        w->setFont(f);
        // The layout remembers the minimum size worked out with the old font; it has to be dropped
        // for the next measure to see the smaller one.
        if (w->layout())
            w->layout()->invalidate();
    }
}

// The width a placed box needs: its caption, and what its own layout must have.
int larguraDoControle(const QWidget* w)
{
    int necessaria = larguraNecessaria(w);
    if (w->layout() && !w->isWindow())
        necessaria = std::max(necessaria, w->layout()->totalMinimumSize().width());
    return necessaria;
}

// Does nothing when the caption fits, or when there is none and the need is -1. A label may still
// grow after shrinking was not enough, while any other control grows only into free room and
// otherwise just shrinks its font.
void ajustaLegenda(QWidget* w)
{
    const int necessaria = larguraDoControle(w);
    if (necessaria <= w->width())
        return;
    const int falta = necessaria - w->width();
    const QRect g = w->geometry();
    if (qobject_cast<QLabel*>(w) && !botaoDePainel(w)) {
        // A label sizes itself to its text, towards its alignment, and stays inside its parent.
        QRect r = g;
        // The edge the text is aligned to stays put. A centred label short of 21 pixels moves its
        // left edge by 10 and its right by 11, so the odd pixel is not lost.
        const Qt::Alignment a = static_cast<QLabel*>(w)->alignment();
        if (a & Qt::AlignRight)
            r.setLeft(r.left() - falta);
        else if (a & Qt::AlignHCenter)
            r.adjust(-falta / 2, 0, falta - falta / 2, 0);
        else
            r.setRight(r.right() + falta);
        if (const QWidget* pai = w->parentWidget()) {
            if (r.right() >= pai->width())
                r.moveRight(pai->width() - 1);
            // Comes last, so that a label wider than its parent starts at the left edge and loses
            // its end, not its beginning.
            if (r.left() < 0)
                r.moveLeft(0);
        }
        // Grown over a neighbour the label would hide it: a smaller face first, as far as it goes.
        if (!livre(w, r)) {
            encolheFonte(w);
            if (larguraDoControle(w) <= w->width())
                return;
            // Counted afresh from the original box, since r was sized for the larger face.
            const int resta = larguraDoControle(w) - w->width();
            r = g;
            if (a & Qt::AlignRight)
                r.setLeft(r.left() - resta);
            else if (a & Qt::AlignHCenter)
                r.adjust(-resta / 2, 0, resta - resta / 2, 0);
            else
                r.setRight(r.right() + resta);
        }
        w->setGeometry(r);
        return;
    }
    for (const QRect& r : {g.adjusted(0, 0, falta, 0), g.adjusted(-falta, 0, 0, 0),
                           g.adjusted(-falta / 2, 0, falta - falta / 2, 0)}) {
        if (livre(w, r)) {
            w->setGeometry(r);
            return;
        }
    }
    encolheFonte(w);
}

void moveParaDentro(QWidget* janela, const QRect& area)
{
    const QSize total = janela->size().grownBy(kMolduraJanela);
    int x = janela->x();
    int y = janela->y();
    // The outer max wins when the window is larger than the area, so its left and top, with the
    // title bar, stay on screen. In an area from 0 to 1365, a window 500 wide with its frame moves
    // from x 1000 to 866.
    x = std::max(area.left(), std::min(x, area.right() + 1 - total.width()));
    y = std::max(area.top(), std::min(y, area.bottom() + 1 - total.height()));
    if (QPoint(x, y) != janela->pos())
        janela->move(x, y);
}

} // namespace

QRect screenArea(const QWidget* window)
{
    const QScreen* tela = window ? window->screen() : nullptr;
    if (!tela)
        tela = QGuiApplication::primaryScreen();
    return tela ? tela->availableGeometry() : QRect(0, 0, 1366, 768);
}

void fitCaptions(QWidget* window)
{
    if (!window)
        return;
    // Controls widened earlier in the loop count with their new box when later ones look for room.
    // Hidden pages are not skipped, so their captions are fitted before they are shown.
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->isWindow() || noLayout(w) || parteDeControle(w, window))
            continue;
        ajustaLegenda(w);
    }
}

QStringList cutCaptions(const QWidget* window)
{
    QStringList cortados;
    if (!window)
        return cortados;
    // Unlike in fitCaptions, controls placed by a layout are measured here too, since a layout can
    // also leave a caption too little width.
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (ocultoAte(w, window) || parteDeControle(w, window))
            continue;
        if (const auto* abas = qobject_cast<const QTabBar*>(w)) {
            for (int i = 0; i < abas->count(); ++i) {
                if (!abas->isTabVisible(i))
                    continue;   // a hidden tab shows no caption
                const QString texto = semAcelerador(abas->tabText(i));
                const int necessaria = abas->fontMetrics().horizontalAdvance(texto);
                if (necessaria > abas->tabRect(i).width())
                    cortados << QStringLiteral("QTabBar: %1 (%2 > %3)").arg(texto).arg(necessaria).arg(abas->tabRect(i).width());
            }
            continue;
        }
        const int necessaria = larguraNecessaria(w);
        if (necessaria > w->width()) {
            QString texto;
            if (const auto* l = qobject_cast<const QLabel*>(w))
                texto = l->text();
            else if (const auto* b = qobject_cast<const QAbstractButton*>(w))
                texto = b->text();
            else if (const auto* g = qobject_cast<const QGroupBox*>(w))
                texto = g->title();
            cortados << QStringLiteral("%1 %2: %3 (%4 > %5)")
                            .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), texto.trimmed())
                            .arg(necessaria)
                            .arg(w->width());
        }
    }
    return cortados;
}

void fitToScreen(QWidget* window, const QRect& area)
{
    if (!window)
        return;
    fitCaptions(window);
    if (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const QSize cabe = area.size().shrunkBy(kMolduraJanela);
    auto* rolagem = window->findChild<QScrollArea*>(kRolagemJanela, Qt::FindDirectChildrenOnly);
    QSize desejado = window->size();
    // On a repeated call the window may already be smaller than its content; the designed size was
    // kept as the content's minimum.
    if (rolagem && rolagem->widget())
        desejado = rolagem->widget()->minimumSize();
    else if (window->layout())
        desejado = desejado.expandedTo(window->layout()->totalMinimumSize());
    if (desejado.width() <= cabe.width() && desejado.height() <= cabe.height()) {
        if (!rolagem && window->size() != desejado)
            window->resize(desejado);
        moveParaDentro(window, area);
        return;
    }
    if (!rolagem) {
        // The content keeps its designed size inside a scroll area that the window shrinks to.
        rolagem = new QScrollArea;
        rolagem->setObjectName(kRolagemJanela);
        rolagem->setFrameShape(QFrame::NoFrame);
        rolagem->setWidgetResizable(true);
        rolagem->viewport()->setAutoFillBackground(false);
        auto* conteudo = new QWidget;
        conteudo->setObjectName(QStringLiteral("ConteudoJanela"));
        // setParent hides a widget and may lose its place, so position and visibility are noted
        // before anything moves.
        std::map<QWidget*, std::pair<QRect, bool>> antes;
        for (QWidget* filho : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!filho->isWindow())
                antes[filho] = {filho->geometry(), filho->isHidden()};
        // Must come before the window receives its new layout below: Qt refuses a second layout on
        // a widget that still has one.
        if (QLayout* l = window->layout())
            conteudo->setLayout(l);   // takes the layout with the widgets it places
        for (const auto& [filho, estado] : antes) {
            if (filho->parentWidget() != conteudo) {
                filho->setParent(conteudo);
                filho->setGeometry(estado.first);
            }
        }
        for (const auto& [filho, estado] : antes)
            filho->setVisible(!estado.second);
        // The scroll area resizes its content to the viewport; this minimum stops it at the
        // designed size and so makes the bars appear.
        conteudo->setMinimumSize(desejado);
        conteudo->resize(desejado);
        rolagem->setWidget(conteudo);
        auto* layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(rolagem);
        rolagem->show();
    }
    // A form of fixed size would refuse the resize that follows.
    window->setMinimumSize(0, 0);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // Room for the scroll bar across the side that scrolls, where the screen has it.
    QSize tamanho = desejado;
    const int barra = rolagem->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // A vertical bar takes width, and without the addition it would bring a horizontal one as
    // well. With 1300 by 700 available, content of 800 by 900 and a bar of 16, the wish is 816 by
    // 900 and the window becomes 816 by 700.
    if (desejado.height() > cabe.height())
        tamanho.rwidth() += barra;
    if (desejado.width() > cabe.width())
        tamanho.rheight() += barra;
    window->resize(tamanho.boundedTo(cabe));
    moveParaDentro(window, area);
}

} // namespace ui
