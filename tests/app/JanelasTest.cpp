// Every window the program opens, as a clerk sees it on a 1366 x 768 screen: inside the screen with
// every button reachable and no scroll bar of its own, and no caption cut at this machine's faces. Each menu entry with a window
// is opened; a list also opens its include and alter dialogs, and every window the lookups beside its
// code edits and its item form, over a few rows with long values.
#include "app/JanelasPrograma.h"
#include "core/ComandosChaveNfe.h"
#include "core/CurencyEdit.h"
#include "core/DTMQUIROVAL.h"
#include "core/FiltroRelatorio.h"
#include "core/GrupoRadio.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/Marca.h"
#include "core/MenuPrincipal.h"
#include "core/UnitTelaCampo.h"
#include "core/UntFrameBotoesDeBaixo.h"
#include "core/UntFrameRelatorios.h"
#include "core/Unt_FrameBase.h"
#include "db/DataSet.h"
#include "db/DataSetModel.h"
#include "db/Field.h"
#include "db/Query.h"
#include "platform/Caminhos.h"
#include "platform/Dialogs.h"
#include "platform/Janela.h"
#include "platform/Links.h"
#include "platform/ReportPreview.h"
#include "purchases/Unt_DetalhesCabCompras.h"
#include "purchases/Unt_DetalhesMercCompras1.h"
#include "tests/support/Impressao.h"
#include "tests/support/Linhas.h"
#include "tests/support/MargemRelatorio.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/UiScript.h"

#include <cmath>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QDir>
#include <QFile>
#include <QDialog>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSet>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

namespace {

const QRect kTela(0, 0, 1366, 768);

// Not on screen in the window: hidden itself or somewhere up to it (a tab's other pages).
bool JanelasOculto(const QWidget* w, const QWidget* janela)
{
    for (const QWidget* x = w; x && x != janela; x = x->parentWidget())
        if (x->isHidden() || x->isWindow())
            return true;
    return false;
}

// Inside a composite control (a combo box, a spin box, a grid, a bar's button): its own parts.
bool JanelasParteDeControle(const QWidget* w, const QWidget* janela)
{
    for (const QWidget* x = w->parentWidget(); x && x != janela; x = x->parentWidget())
        if (x->inherits("QComboBox") || x->inherits("QAbstractSpinBox") || x->inherits("QAbstractItemView") ||
            x->inherits("QCalendarWidget") || x->inherits("QLineEdit") || x->property("botaoDePainel").toBool())
            return true;
    return false;
}

QString JanelasNomeControle(const QWidget* w)
{
    QString texto;
    if (const auto* l = qobject_cast<const QLabel*>(w))
        texto = l->text();
    else if (const auto* b = qobject_cast<const QAbstractButton*>(w))
        texto = b->text();
    else if (const auto* g = qobject_cast<const QGroupBox*>(w))
        texto = g->title();
    texto = texto.trimmed();
    return QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName() +
           (texto.isEmpty() ? QString() : QStringLiteral(" \"") + texto + QLatin1Char('"'));
}

// A rectangle as the walk writes it: "x,y wxh".
QString JanelasRetangulo(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Where the window shows a widget's box: in the window's coordinates, cut by every widget that holds
// it (a scroll area's content outside its viewport, a band's child past the band's edge).
QRect JanelasRecorteNaJanela(const QWidget* w, const QWidget* janela)
{
    if (w == janela)
        return janela->rect();
    QRect r(w->mapTo(janela, QPoint(0, 0)), w->size());
    for (const QWidget* p = w->parentWidget(); p && p != janela; p = p->parentWidget())
        r &= QRect(p->mapTo(janela, QPoint(0, 0)), p->size());
    return r & janela->rect();
}

// What a plain label's text takes on its parent, by its font, alignment, margins and indent, whether
// its own box holds it or not; its whole box for any other control.
QRect JanelasAreaDoTexto(const QWidget* w)
{
    const auto* l = qobject_cast<const QLabel*>(w);
    if (!l || l->text().isEmpty() || l->wordWrap() || !l->pixmap().isNull() || l->frameWidth() > 0 ||
        l->autoFillBackground() || Qt::mightBeRichText(l->text()))
        return w->geometry();
    return l->fontMetrics().boundingRect(l->contentsRect(), static_cast<int>(l->alignment()), l->text()).translated(w->pos());
}

// What a control shows of itself on its parent: a plain label only its text (its box may be wider
// than the text and lie under its neighbour's blank), anything else its whole box.
QRect JanelasAreaVisivel(const QWidget* w)
{
    return JanelasAreaDoTexto(w).intersected(w->geometry());
}

// A control a clerk reads or works: a caption, a button, an edit, a box of choices.
bool JanelasControleFolha(const QWidget* w)
{
    if (const auto* l = qobject_cast<const QLabel*>(w))
        return !l->text().trimmed().isEmpty() && l->pixmap().isNull();
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w);
}

// A widget that draws something of its own around or under what it holds: a frame's lines, a group's
// frame and title, a tab's pane, a painted face, a picture, a grid. A bare holder of a layout draws
// nothing and is no obstacle.
bool JanelasDesenhado(const QWidget* w)
{
    if (JanelasControleFolha(w))
        return false;
    if (w->autoFillBackground() || qobject_cast<const QGroupBox*>(w) || qobject_cast<const QTabWidget*>(w) ||
        w->inherits("QAbstractItemView"))
        return true;
    if (const auto* l = qobject_cast<const QLabel*>(w); l && !l->pixmap().isNull())
        return true;
    const auto* f = qobject_cast<const QFrame*>(w);
    return f && f->frameShape() != QFrame::NoFrame && f->frameWidth() > 0;
}

// Whether a widget hides what lies under it: a painted face, a picture, a grid's cells.
bool JanelasOpaco(const QWidget* w)
{
    if (w->autoFillBackground() || w->inherits("QAbstractItemView"))
        return true;
    if (const auto* area = qobject_cast<const QAbstractScrollArea*>(w); area && area->viewport()->autoFillBackground())
        return true;
    const auto* l = qobject_cast<const QLabel*>(w);
    return l && !l->pixmap().isNull();
}

// Whether `a` is drawn above `b` (neither holding the other): of the two branches that lead to them
// from the widget holding both, the one raised later.
bool JanelasAcima(const QWidget* a, const QWidget* b)
{
    QList<const QWidget*> ramoA;
    for (const QWidget* x = a; x; x = x->parentWidget())
        ramoA.prepend(x);
    QList<const QWidget*> ramoB;
    for (const QWidget* x = b; x; x = x->parentWidget())
        ramoB.prepend(x);
    qsizetype i = 0;
    while (i < ramoA.size() && i < ramoB.size() && ramoA[i] == ramoB[i])
        ++i;
    if (i == 0 || i >= ramoA.size() || i >= ramoB.size())
        return false;
    const QObjectList& filhos = ramoA[i - 1]->children();
    return filhos.indexOf(ramoA[i]) > filhos.indexOf(ramoB[i]);
}

// Where a drawn widget leaves room for what is put on it: inside its frame and below a group's title.
QRect JanelasMioloNaJanela(const QWidget* w, const QWidget* janela)
{
    return w->contentsRect().translated(w->mapTo(janela, QPoint(0, 0))) & JanelasRecorteNaJanela(w, janela);
}

// Part of a list's or a report's bar of buttons (its panel, its picture).
bool JanelasNaBarra(const QWidget* w)
{
    for (const QWidget* x = w; x; x = x->parentWidget())
        if (qobject_cast<const TBarraBotoes*>(x))
            return true;
    return false;
}

// A text drawn straight on what lies under it: a caption, an option's text, a group's title, none of
// them filling its box.
bool JanelasTextoSemFace(const QWidget* w)
{
    if (w->autoFillBackground())
        return false;
    if (const auto* l = qobject_cast<const QLabel*>(w))
        return !l->text().trimmed().isEmpty() && l->pixmap().isNull() && l->frameWidth() == 0;
    return qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w) || qobject_cast<const QGroupBox*>(w);
}

// Two visible things of the window drawn over each other, wherever each sits: two controls (a caption
// of a bar over a caption of the window counts as much as two captions of one panel), a control
// under a painted panel, a picture or a grid that is not its own, and a control or a frame across
// the edge of a frame, a group or a band that is not its own (a photo's frame over the fields beside
// it, a total half on a bar and half off it).
QStringList JanelasSobrepostos(const QWidget* janela)
{
    struct Visto {
        const QWidget* w;
        QRect area;   // in the window, cut by what holds it
        bool folha;
    };
    QStringList achados;
    QList<Visto> vistos;
    for (const QWidget* w : janela->findChildren<QWidget*>()) {
        // Hidden, or on a tab's or a stack's other page: not on screen. A composite control's parts
        // (a combo's list, a grid's viewport and headers, a bar button's image) are the control itself.
        if (JanelasOculto(w, janela) || JanelasParteDeControle(w, janela) || w->width() <= 0 || w->height() <= 0)
            continue;
        // A scroll area's viewport is the area itself, which stands for it.
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(w->parentWidget()); area && area->viewport() == w)
            continue;
        const bool folha = JanelasControleFolha(w);
        if (!folha && !JanelasDesenhado(w))
            continue;
        const QRect area =
            JanelasAreaVisivel(w).translated(w->parentWidget()->mapTo(janela, QPoint(0, 0))) & JanelasRecorteNaJanela(w->parentWidget(), janela);
        // Scrolled out of its viewport, or past the edge of what holds it: nothing of it is shown.
        if (area.width() > 0 && area.height() > 0)
            vistos.append({w, area, folha});
    }
    const auto nome = [](const Visto& v) { return JanelasNomeControle(v.w); };
    for (qsizetype i = 0; i < vistos.size(); ++i) {
        for (qsizetype j = i + 1; j < vistos.size(); ++j) {
            const Visto& a = vistos[i];
            const Visto& b = vistos[j];
            // A control on its own frame, group or panel lies there by design.
            if (a.w->isAncestorOf(b.w) || b.w->isAncestorOf(a.w))
                continue;
            const QRect juntos = a.area.intersected(b.area);
            // A shared border line is no overlap.
            if (juntos.width() <= 2 || juntos.height() <= 2)
                continue;
            if (a.folha && b.folha) {
                achados << QStringLiteral("sobrepostos: %1 e %2 em %3").arg(nome(a), nome(b), JanelasRetangulo(juntos));
                continue;
            }
            // One wholly inside the other's frame: a caption put on a panel, a field the window puts
            // in a group (a group's frame is there to gather them), or a panel on a group, unless the
            // other paints over it. A field or a button of another holder inside any other frame is over
            // it (a photo's frame grown over the fields below it).
            bool dentro = false;
            for (const auto& [posto, base] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
                if (base->folha || !JanelasMioloNaJanela(base->w, janela).adjusted(-1, -1, 1, 1).contains(posto->area))
                    continue;
                dentro = true;
                // A caption may be kept under a panel that uncovers it while the window works (the
                // percentages' progress under their notes); a field the clerk would type into unseen may not.
                if (JanelasOpaco(base->w) && JanelasAcima(base->w, posto->w)) {
                    if (posto->w->focusPolicy() != Qt::NoFocus)
                        achados << QStringLiteral("escondido sob %1: %2").arg(JanelasNomeControle(base->w), JanelasNomeControle(posto->w));
                } else if (posto->folha && !JanelasTextoSemFace(posto->w) && !qobject_cast<const QGroupBox*>(base->w)) {
                    achados << QStringLiteral("sobre %1, que não o contém: %2").arg(JanelasNomeControle(base->w), JanelasNomeControle(posto->w));
                }
                break;
            }
            if (dentro)
                continue;
            // Half in and half out: across the frame's line or the band's edge.
            const Visto& base = a.folha ? b : a;
            const Visto& posto = a.folha ? a : b;
            // A list's bar leaves the strip below its buttons to the window: a control with a face of its
            // own (a grid, an edit, a button, a filled group) may cover it, and the bar draws its band only
            // where nothing covers it. A text without a face of its own would stand half on the bar's colour.
            if (JanelasNaBarra(base.w) && !JanelasTextoSemFace(posto.w))
                continue;
            achados << QStringLiteral("sobre a borda de %1: %2 em %3").arg(nome(base), nome(posto), JanelasRetangulo(juntos));
        }
    }
    return achados;
}

// A caption whose text passes the edge of what holds it (a band, a panel, a group): the part past the
// edge is not drawn, the text is read cut, often half under a band's edge.
QStringList JanelasTextosSobBorda(const QWidget* janela)
{
    QStringList achados;
    for (const QWidget* w : janela->findChildren<QWidget*>()) {
        if (!JanelasControleFolha(w) || JanelasOculto(w, janela) || JanelasParteDeControle(w, janela) || w->width() <= 0 ||
            w->height() <= 0)
            continue;
        // An option of a group is told by the group's own checks (outside its frame, squeezed).
        if (qobject_cast<const QAbstractButton*>(w) && qobject_cast<const QGroupBox*>(w->parentWidget()))
            continue;
        const QRect texto = JanelasAreaDoTexto(w).translated(w->parentWidget()->mapTo(janela, QPoint(0, 0)));
        // Wholly outside the window: an edit kept off the window to hold the focus, never shown.
        if (!texto.intersects(janela->rect()))
            continue;
        // In a scroll area's content: what its viewport cuts is reached by scrolling.
        bool rola = false;
        for (const QWidget* x = w->parentWidget(); x && x != janela && !rola; x = x->parentWidget())
            if (const auto* area = qobject_cast<const QAbstractScrollArea*>(x->parentWidget()))
                rola = area->viewport() == x;
        if (rola)
            continue;
        // The holder that cuts it: the nearest whose box, as the window shows it, leaves part of the text out.
        for (const QWidget* p = w->parentWidget(); p; p = p == janela ? nullptr : p->parentWidget()) {
            const QRect mostra = p == janela ? janela->rect() : JanelasRecorteNaJanela(p, janela);
            // A pixel of a face's leading or of a frame's line is no cut.
            if (!mostra.adjusted(-1, -1, 1, 1).contains(texto)) {
                achados << QStringLiteral("texto sob a borda de %1: %2 (%3 fora de %4)")
                               .arg(JanelasNomeControle(p), JanelasNomeControle(w), JanelasRetangulo(texto), JanelasRetangulo(mostra));
                break;
            }
        }
    }
    return achados;
}

// A group's options (radio buttons, check boxes) that lie outside its frame, wholly or in part.
QStringList JanelasOpcoesForaDoGrupo(const QWidget* janela)
{
    QStringList achados;
    for (const QGroupBox* g : janela->findChildren<QGroupBox*>()) {
        if (JanelasOculto(g, janela))
            continue;
        const QRect dentro = g->contentsRect().isValid() ? g->rect() : QRect();
        for (const QAbstractButton* b : g->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly)) {
            if (!qobject_cast<const QRadioButton*>(b) && !qobject_cast<const QCheckBox*>(b))
                continue;
            if (b->isHidden() || !dentro.contains(b->geometry()))
                achados << QStringLiteral("opção fora do grupo %1: %2").arg(JanelasNomeControle(g), JanelasNomeControle(b));
        }
    }
    return achados;
}

// A group whose frame is lower than what it holds: an option squeezed below its own circle (its
// bottom cut), or the group past the edge of what holds it.
QStringList JanelasGruposCortados(const QWidget* janela)
{
    QStringList achados;
    for (const QGroupBox* g : janela->findChildren<QGroupBox*>()) {
        if (JanelasOculto(g, janela) || JanelasParteDeControle(g, janela) || g->width() == 0)
            continue;
        // An option the group's height squeezes below its own circle or box: cut at the bottom.
        bool espremido = false;
        for (const QAbstractButton* b : g->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly)) {
            if (b->isHidden() || (!qobject_cast<const QRadioButton*>(b) && !qobject_cast<const QCheckBox*>(b)))
                continue;
            const int pede = b->style()->pixelMetric(qobject_cast<const QRadioButton*>(b) ? QStyle::PM_ExclusiveIndicatorHeight
                                                                                            : QStyle::PM_IndicatorHeight,
                                                     nullptr, b);
            if (b->height() + 1 < pede) {
                achados << QStringLiteral("grupo cortado: %1 (%2 > %3)").arg(JanelasNomeControle(g)).arg(pede).arg(b->height());
                espremido = true;
                break;
            }
        }
        if (espremido)
            continue;
        // Past the bottom or the side of what holds it (the window's edge cuts it).
        if (const QWidget* pai = g->parentWidget(); pai && !pai->inherits("QAbstractScrollArea") &&
                                                     !pai->rect().contains(g->geometry())) {
            achados << QStringLiteral("grupo cortado: %1 passa da borda de %2").arg(JanelasNomeControle(g), JanelasNomeControle(pai));
        }
    }
    return achados;
}

// A control drawn over a painted band that is not its own parent (a list's coloured bar): its text
// in the window's colour on the band's, cut where the band ends.
QStringList JanelasSobreFaixas(const QWidget* janela)
{
    const auto pintada = [](const QWidget* w) {
        if (w->autoFillBackground())
            return true;
        for (const QWidget* c : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (c->autoFillBackground() && !c->isHidden() && c->width() * c->height() * 10 >= w->width() * w->height() * 9)
                return true;
        return false;
    };
    const auto luz = [](const QColor& c) {
        const auto canal = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * canal(c.redF()) + 0.7152 * canal(c.greenF()) + 0.0722 * canal(c.blueF());
    };
    QStringList achados;
    for (const QWidget* w : janela->findChildren<QWidget*>()) {
        // Text drawn straight on what lies under it: a caption, an option's text.
        if (!(qobject_cast<const QLabel*>(w) || qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) ||
            w->autoFillBackground() || JanelasOculto(w, janela) || JanelasParteDeControle(w, janela) || !w->parentWidget())
            continue;
        const QRect area = JanelasAreaVisivel(w);
        for (const QWidget* irmao : w->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (irmao == w || irmao->isHidden() || irmao->isWindow() || JanelasControleFolha(irmao) ||
                irmao->inherits("QAbstractScrollArea") || !pintada(irmao))
                continue;
            const QRect juntos = area.intersected(irmao->geometry());
            if (juntos.width() <= 2 || juntos.height() <= 2)
                continue;
            // In a colour the band's hides (black on dark red).
            const double a = luz(w->palette().color(w->foregroundRole())), b = luz(irmao->palette().color(irmao->backgroundRole()));
            const double contraste = (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
            if (contraste < 3)
                achados << QStringLiteral("sobre a faixa %1: %2").arg(JanelasNomeControle(irmao), JanelasNomeControle(w));
        }
    }
    return achados;
}

// The letter Alt types for a caption ("Co&mpras": M), null without one ("&&" is a plain "&").
QChar JanelasLetraDoAtalho(const QString& texto)
{
    for (qsizetype i = 0; i + 1 < texto.size(); ++i) {
        if (texto.at(i) != QLatin1Char('&'))
            continue;
        if (texto.at(i + 1) == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return texto.at(i + 1).toUpper();
    }
    return QChar();
}

// Two things Alt and one letter reach at once, where Qt opens neither: two entries of one menu, and
// on the main window a title of its menu bar and a desktop button, or two buttons.
QStringList JanelasAtalhosRepetidos(const QWidget& principal, const QMenuBar& barra)
{
    QStringList achados;
    std::function<void(const QString&, const QList<QAction*>&, QHash<QChar, QString>&)> menu =
        [&](const QString& onde, const QList<QAction*>& acoes, QHash<QChar, QString>& letras) {
            for (QAction* a : acoes) {
                if (!a->isVisible() || a->isSeparator())
                    continue;
                const QString nome = QString(a->text()).remove(QLatin1Char('&')).trimmed();
                if (const QChar l = JanelasLetraDoAtalho(a->text()); !l.isNull()) {
                    if (letras.contains(l))
                        achados << QStringLiteral("tecla Alt+%1 de dois itens (%2): %3 e %4")
                                       .arg(l)
                                       .arg(onde.isEmpty() ? QStringLiteral("janela principal") : onde, letras.value(l), nome);
                    else
                        letras.insert(l, nome);
                }
                if (a->menu()) {
                    QHash<QChar, QString> doMenu;
                    menu(onde.isEmpty() ? nome : onde + QStringLiteral(" > ") + nome, a->menu()->actions(), doMenu);
                }
            }
        };
    QHash<QChar, QString> daJanela;
    menu(QString(), barra.actions(), daJanela);
    for (const QAbstractButton* b : principal.findChildren<QAbstractButton*>()) {
        if (JanelasOculto(b, &principal) || b->isWindow() || barra.isAncestorOf(b))
            continue;
        const QChar l = JanelasLetraDoAtalho(b->text());
        if (l.isNull())
            continue;
        const QString nome = QString(b->text()).remove(QLatin1Char('&')).trimmed();
        if (daJanela.contains(l))
            achados << QStringLiteral("tecla Alt+%1 de dois itens (janela principal): %2 e %3").arg(l).arg(daJanela.value(l), nome);
        else
            daJanela.insert(l, nome);
    }
    return achados;
}

// A sample of the widest value a mask admits: a digit where it takes one, a capital elsewhere.
QString JanelasAmostraDaMascara(const QString& mascara)
{
    QString amostra;
    const QString corpo = mascara.section(QLatin1Char(';'), 0, 0);
    for (qsizetype i = 0; i < corpo.size(); ++i) {
        const QChar c = corpo.at(i);
        if (c == QLatin1Char('\\') && i + 1 < corpo.size())
            amostra += corpo.at(++i);
        else if (QStringLiteral("90Dd#Hh").contains(c))
            amostra += QLatin1Char('0');
        else if (QStringLiteral("AaNnXxBb").contains(c))
            amostra += QLatin1Char('W');
        else if (!QStringLiteral("<>!{}[]").contains(c))
            amostra += c;
    }
    return amostra;
}

// The length of the value an edit without a mask always shows whole: a short code of fixed width
// (a store's, a group's, a CFOP), a document's number (CNPJ, CPF, CEP, state registration) and the
// NF-e key, at the length the edit takes; 0 for free text, which scrolls, and for a generator's
// codes, as long as their value.
int JanelasComprimentoFixo(const QLineEdit* e)
{
    static const QRegularExpression documento(QStringLiteral("(cgc|cnpj|cpf|cep|chave|inscest|insc_est)"),
                                              QRegularExpression::CaseInsensitiveOption);
    const int limite = e->maxLength();
    if (limite <= 5 || (limite <= 44 && documento.match(e->objectName()).hasMatch()))
        return limite;
    return 0;
}

// The edits too narrow for the value they show: a mask edit for a whole value of its mask, a date
// for its date, an amount for its current text and a thousand with its decimals.
QStringList JanelasCamposEstreitos(const QWidget* janela)
{
    QStringList achados;
    for (const QWidget* w : janela->findChildren<QWidget*>()) {
        if (JanelasOculto(w, janela) || JanelasParteDeControle(w, janela))
            continue;
        int necessaria = 0;
        if (const auto* d = qobject_cast<const QDateTimeEdit*>(w)) {
            necessaria = d->minimumSizeHint().width();
        } else if (const auto* e = qobject_cast<const QLineEdit*>(w)) {
            QStringList amostras{e->text()};
            if (!e->inputMask().isEmpty())
                amostras << JanelasAmostraDaMascara(e->inputMask());
            if (const auto* valor = qobject_cast<const TCurencyEdit*>(e))
                amostras << QStringLiteral("1.000,") + QString(std::max<int>(valor->DecimalPlaces(), 0), QLatin1Char('0'));
            // A value of a fixed length (a code, a document's number, the NF-e key): all its characters.
            else if (e->inputMask().isEmpty() && JanelasComprimentoFixo(e) > 0)
                amostras << QString(JanelasComprimentoFixo(e), QLatin1Char('0'));
            if (e->echoMode() != QLineEdit::Normal)
                continue;
            int texto = 0;
            for (const QString& a : amostras)
                texto = std::max(texto, e->fontMetrics().horizontalAdvance(a));
            if (texto == 0)
                continue;
            const QMargins m = e->textMargins();
            const int moldura = e->hasFrame() ? 2 * e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e) : 0;
            // The edit's own margin of two pixels a side, and the cursor.
            necessaria = texto + moldura + m.left() + m.right() + 4 + 1;
        }
        if (necessaria > w->width())
            achados << QStringLiteral("campo estreito: %1 (%2 > %3)").arg(JanelasNomeControle(w)).arg(necessaria).arg(w->width());
    }
    return achados;
}

// The headings a window's design leaves as the column's own name: initials a clerk reads as they
// are (the product list's CFOP).
bool JanelasTituloPeloNome(const QString& classe, const QString& titulo)
{
    static const QSet<std::pair<QString, QString>> peloNome{{QStringLiteral("TFrm_Produtos"), QStringLiteral("CFOP")}};
    return peloNome.contains({classe, titulo});
}

// A grid's headings as a clerk reads them: a heading that is the column's own name where no title
// was given, and a heading cut by its column.
QStringList JanelasTitulosDasGrades(const QWidget* janela)
{
    QStringList achados;
    for (const QTableView* g : janela->findChildren<QTableView*>()) {
        if (JanelasOculto(g, janela) || !g->model())
            continue;
        const auto* modelo = qobject_cast<const DataSetModel*>(g->model());
        const QHeaderView* cab = g->horizontalHeader();
        for (int c = 0; c < g->model()->columnCount(); ++c) {
            if (g->isColumnHidden(c) || cab->sectionSize(c) == 0)
                continue;
            const QString titulo = g->model()->headerData(c, Qt::Horizontal).toString();
            if (modelo && modelo->dataSet() && modelo->fieldIndexOf(c) >= 0) {
                const Field& f = modelo->dataSet()->field(modelo->fieldIndexOf(c));
                // A column name as the database writes it, where the window's design gives a caption (the
                // transfer its sale price).
                const QString classe = QString::fromLatin1(janela->metaObject()->className());
                const bool peloNome = classe == QLatin1String("TFrm_CabTransferencia") && titulo == QLatin1String("PRVENDA");
                if (!modelo->hasTitle(c) && titulo == f.name() && titulo == titulo.toUpper() && !peloNome &&
                    !JanelasTituloPeloNome(classe, titulo))
                    achados << QStringLiteral("título cru na grade %1: %2").arg(g->objectName(), titulo);
            }
            const int necessaria = cab->fontMetrics().horizontalAdvance(titulo) +
                                   2 * g->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, cab);
            if (!titulo.isEmpty() && necessaria > cab->sectionSize(c))
                achados << QStringLiteral("título cortado na grade %1: %2 (%3 > %4)")
                               .arg(g->objectName(), titulo)
                               .arg(necessaria)
                               .arg(cab->sectionSize(c));
        }
    }
    return achados;
}

// The buttons of the window's bars and panels that no key reaches, or whose key another takes.
QStringList JanelasBotoesSemTecla(const QWidget* janela)
{
    QStringList achados;
    QHash<QChar, const TBotaoPainel*> teclas;
    for (const TBotaoPainel* b : janela->findChildren<TBotaoPainel*>()) {
        if (JanelasOculto(b, janela) || b->width() == 0)
            continue;
        const QChar letra = b->Atalho();
        if (letra.isNull())
            achados << QStringLiteral("botão sem tecla: %1").arg(JanelasNomeControle(b));
        else if (teclas.contains(letra))
            achados << QStringLiteral("tecla Alt+%1 de dois botões: %2 e %3")
                           .arg(letra)
                           .arg(JanelasNomeControle(teclas.value(letra)), JanelasNomeControle(b));
        else
            teclas.insert(letra, b);
    }
    return achados;
}

// Everything the window walk holds against what a clerk sees on the window as it is shown.
QStringList JanelasOQueNaoSeVe(const QWidget* janela)
{
    return JanelasSobrepostos(janela) + JanelasOpcoesForaDoGrupo(janela) + JanelasGruposCortados(janela) + JanelasSobreFaixas(janela) +
           JanelasTextosSobBorda(janela) + JanelasCamposEstreitos(janela) + JanelasTitulosDasGrades(janela) + JanelasBotoesSemTecla(janela);
}

// The buttons of a window that sit just right of a line edit, as a lookup's button does.
QList<QAbstractButton*> JanelasBotoesAoLadoDeCaixas(QDialog& form)
{
    QList<QAbstractButton*> botoes;
    const QList<QLineEdit*> caixas = form.findChildren<QLineEdit*>();
    for (QAbstractButton* b : form.findChildren<QAbstractButton*>()) {
        if (!b->isVisibleTo(&form) || !b->isEnabled() || b->parentWidget()->inherits("QAbstractScrollArea"))
            continue;
        const QRect rb(b->mapTo(&form, QPoint(0, 0)), b->size());
        for (const QLineEdit* e : caixas) {
            if (!e->isVisibleTo(&form) || e->parentWidget() != b->parentWidget())
                continue;
            const QRect re(e->mapTo(&form, QPoint(0, 0)), e->size());
            const int vao = rb.left() - re.right();
            if (vao >= -2 && vao <= 12 && std::abs(rb.center().y() - re.center().y()) <= std::max(re.height(), rb.height()) / 2) {
                botoes << b;
                break;
            }
        }
    }
    return botoes;
}

// The totals that are not the sum of the lines above them, each under a caption that says what it
// adds (the README names the same): the order as placed beside its open value ("Total pedido antes
// (R$)", "Total geral antes (R$)"), the stock at cost under the financial summary's accounts
// ("Estoque atual (Custo R$)"), the notes' totals with their taxes under their items ("TOTAL GERAL
// (notas com impostos)"), the running balances of a bank statement ("Saldo") and of the cash flow
// ("Saldo acumulado"), and the markup of the totals under the lines' markups ("% Lucro").
const QStringList kOutrosTotais{QStringLiteral("LblTotalAntes"), QStringLiteral("LblTotalgeralantes"),
                                QStringLiteral("LblEstoqueAtual"), QStringLiteral("LblTotalNotas"),
                                QStringLiteral("LblSaldoConta"), QStringLiteral("LblSaldoAcumulado"),
                                QStringLiteral("TotalMarkup")};

// Everything the walk holds against a previewed report or document: a text past either margin, a
// total that is not the sum of its lines, a text of a band over another.
QStringList JanelasOQueNaoSeImprime(const report::Document& d)
{
    return ForaDaMargemDireita(d) + ForaDaMargemEsquerda(d) + TotaisForaDaSoma(d, kOutrosTotais) + TextosSobrepostos(d);
}

// The list bar of a window: a list's own, or the one it holds.
TFrameBase* JanelasBarraDaLista(QDialog* form)
{
    if (auto* lista = qobject_cast<TListaCadastro*>(form))
        return lista->TFrameBase1;
    return form->findChild<TFrameBase*>();
}

// Closes the window the walk opened, if it is still open, and lets its deleted children go.
int JanelasFecha(const QPointer<QDialog>& janela)
{
    if (janela)
        janela->done(QDialog::Rejected);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return QDialog::Rejected;
}

// A question answered with its first answer.
ui::Button JanelasPrimeiraResposta(const ui::Message& m)
{
    return m.buttons.testFlag(ui::Button::Ok) ? ui::Button::Ok : m.buttons.testFlag(ui::Button::Yes) ? ui::Button::Yes : ui::Button::Cancel;
}

// Answers every question with its first answer, opens each list's include dialog and, from every
// window, the dialogs its main buttons open (the lookups beside its code edits on each page, its
// item form), and writes down what a clerk could not see or reach.
class VistoriaJanelas : public ui::Handler {
public:
    VistoriaJanelas() : anterior_(ui::setHandler(this)) {}
    ~VistoriaJanelas() override { ui::setHandler(anterior_); }

    QStringList problemas;
    QStringList vistas;
    // With it, only the report windows are walked: each one's "Visualizar" is clicked over its
    // filters as they open, and what it previews is held against the right margin; the reports
    // previewed, by the menu entry that opened them.
    bool soRelatorios = false;
    QStringList relatorios;
    // With a folder (scripts/telas sets TOLVAR_TELAS), each window shown is written there as a PNG
    // named by the menu entry that opened it.
    QString pasta = qEnvironmentVariable("TOLVAR_TELAS");
    QString entrada;
    // Run on every window shown, before it closes.
    std::function<void(QDialog&, const QString&)> inspeciona;

    // The pages each report previewed, by its menu entry.
    QMap<QString, int> paginas;
    // The report windows whose "Visualizar" previewed nothing, with what they said instead.
    QStringList semRelatorio;
    // What a clerk types into a report window before "Visualizar", by its menu entry: each edit by
    // its object name, and the keys typed into it.
    QMap<QString, QList<std::pair<QString, QString>>> digita;
    // The options a clerk clicks there first, by its menu entry: each group by its object name, and
    // the option's place in it.
    QMap<QString, QList<std::pair<QString, int>>> escolhe;
    QStringList avisos;

    ui::Button message(const ui::Message& m) override
    {
        avisos << m.text;
        return JanelasPrimeiraResposta(m);
    }
    QString file(const ui::FileRequest&) override { return QString(); }

    int modal(QDialog* form) override
    {
        QPointer<QDialog> guarda(form);
        // A report as "Visualizar" lays it out: nothing of it past the right margin, on any page.
        if (auto* previa = qobject_cast<report::ReportPreview*>(form)) {
            relatorios << entrada;
            paginas[entrada] = previa->document().pageCount();
            for (const QString& fora : JanelasOQueNaoSeImprime(previa->document()))
                problemas << entrada + QStringLiteral(" (relatório): ") + fora;
            return QDialog::Rejected;
        }
        if (soRelatorios) {
            if (profundidade_ == 0 && qobject_cast<TFiltroRelatorio*>(form))
                if (auto* barra = form->findChild<TFrame1*>(); barra && barra->TBLISTAR->isEnabled()) {
                    form->show();
                    QCoreApplication::processEvents();
                    ++profundidade_;
                    const qsizetype antes = relatorios.size();
                    avisos.clear();
                    for (const auto& [nome, texto] : digita.value(entrada))
                        if (auto* e = form->findChild<QLineEdit*>(nome)) {
                            e->setFocus();
                            e->selectAll();
                            QTest::keyClicks(e, texto);
                        }
                    for (const auto& [nome, opcao] : escolhe.value(entrada))
                        if (auto* g = form->findChild<TRadioGroup*>(nome); g && g->Item(opcao))
                            QTest::mouseClick(g->Item(opcao), Qt::LeftButton, {}, QPoint(6, g->Item(opcao)->height() / 2));
                    barra->TBLISTAR->click();
                    QCoreApplication::processEvents();
                    --profundidade_;
                    if (relatorios.size() == antes)
                        semRelatorio << entrada + QStringLiteral(": ") + avisos.join(QStringLiteral(" / ")).trimmed();
                }
            return JanelasFecha(guarda);
        }
        form->show();
        QCoreApplication::processEvents();
        ui::fitToScreen(form, kTela);
        QCoreApplication::processEvents();
        const QString nome = QString::fromLatin1(form->metaObject()->className()) + QStringLiteral(" \"") +
                             form->windowTitle() + QLatin1Char('"');
        vistas << nome;
        confere(*form, nome);
        if (!pasta.isEmpty() && !entrada.isEmpty()) {
            // A dialog the window opened is named by its entry and its own class.
            const QString base = entrada + (profundidade_ > 0 ? QStringLiteral(" - ") + QString::fromLatin1(form->metaObject()->className())
                                                              : QString());
            QString arquivo = base;
            for (int n = 2; arquivos_.contains(arquivo); ++n)
                arquivo = base + QStringLiteral(" (%1)").arg(n);
            arquivos_.insert(arquivo);
            form->grab().save(pasta + QLatin1Char('/') + arquivo + QStringLiteral(".png"));
        }
        if (inspeciona)
            inspeciona(*form, nome);
        if (guarda && profundidade_ < 3 && !qobject_cast<TFrm_TelaCampo*>(form)) {
            preencheEAbre(*form);
            if (guarda)
                abreDialogos(*form);
        }
        // A list's include and alter dialogs, and the document a window's list bar includes (a sale, a purchase).
        if (profundidade_ == 0 && guarda) {
            TFrameBase* barra = JanelasBarraDaLista(form);
            if (barra && barra->TbIncluir->isVisibleTo(form) && barra->TbIncluir->isEnabled()) {
                ++profundidade_;
                barra->TbIncluir->click();
                --profundidade_;
            }
            // The first row altered, with the values it shows.
            bool linhas = false;
            for (const QTableView* g : form->findChildren<QTableView*>())
                linhas = linhas || (g->isVisibleTo(form) && g->model() && g->model()->rowCount() > 0);
            if (guarda && barra && linhas && barra->TbAlterar->isVisibleTo(form) && barra->TbAlterar->isEnabled()) {
                ++profundidade_;
                barra->TbAlterar->click();
                --profundidade_;
            }
        }
        return JanelasFecha(guarda);
    }

private:
    // The windows a document's panel buttons open once its header is typed: the purchase's products
    // and instalments ask for the note, the supplier and the total first. The clerk types those, by
    // keys, and opens each.
    void preencheEAbre(QDialog& form)
    {
        struct Preenchimento {
            const char* janela;
            std::vector<std::pair<const char*, const char*>> campos;
            std::vector<const char*> botoes;
        };
        static const Preenchimento preenchimentos[] = {
            {"TFrm_DetalhesCabCompras",
             {{"Edt_nota", "987654"}, {"Edt_Fornec", "45678"}, {"Edt_Valor", "12345,67"}},
             {"Mercadorias", "Parcelas"}},
        };
        for (const Preenchimento& p : preenchimentos) {
            if (QLatin1String(form.metaObject()->className()) != QLatin1String(p.janela))
                continue;
            QPointer<QDialog> guarda(&form);
            for (const auto& [campo, texto] : p.campos) {
                QLineEdit* e = form.findChild<QLineEdit*>(QLatin1String(campo));
                if (!guarda || !e || !e->isEnabled())
                    continue;
                e->setFocus();
                e->selectAll();
                QTest::keyClicks(e, QString::fromLatin1(texto));
                QTest::keyClick(e, Qt::Key_Return);
                QCoreApplication::processEvents();
            }
            ++profundidade_;
            for (const char* botao : p.botoes)
                if (guarda)
                    if (auto* b = form.findChild<TBotaoPainel*>(QLatin1String(botao)); b && b->isVisibleTo(&form) && b->isEnabled())
                        b->click();
            --profundidade_;
        }
    }

    // The dialogs a clerk opens from the window: first the choice the window asks first (a client's
    // kind opens its pages), then each lookup beside a code edit on each page, and the item form its
    // document bar's "Incluir" opens.
    void abreDialogos(QDialog& form)
    {
        ++profundidade_;
        QSet<QWidget*> grupos;
        for (QRadioButton* r : form.findChildren<QRadioButton*>())
            if (r->isChecked())
                grupos.insert(r->parentWidget());
        for (QRadioButton* r : form.findChildren<QRadioButton*>())
            if (!grupos.contains(r->parentWidget()) && r->isVisibleTo(&form) && r->isEnabled()) {
                grupos.insert(r->parentWidget());
                r->click();
            }
        QList<QTabWidget*> abas = form.findChildren<QTabWidget*>();
        QSet<QAbstractButton*> clicados;
        auto clicaBuscas = [&] {
            for (QAbstractButton* b : JanelasBotoesAoLadoDeCaixas(form)) {
                if (clicados.contains(b))
                    continue;
                clicados.insert(b);
                b->click();
                QCoreApplication::processEvents();
            }
        };
        clicaBuscas();
        if (auto* barra = form.findChild<TFrameBotoesDeBaixo*>(); barra && barra->isVisibleTo(&form) &&
                                                                 barra->Btn_Incluir->isVisibleTo(&form) &&
                                                                 barra->Btn_Incluir->isEnabled())
            barra->Btn_Incluir->click();
        for (QTabWidget* a : abas) {
            QPointer<QTabWidget> viva(a);
            for (int i = 0; viva && i < a->count(); ++i) {
                if (!a->isTabEnabled(i) || !a->isTabVisible(i))
                    continue;
                a->setCurrentIndex(i);
                QCoreApplication::processEvents();
                clicaBuscas();
            }
        }
        --profundidade_;
    }

    void confere(QDialog& form, const QString& nome)
    {
        const QRect moldura(form.pos(), form.size().grownBy(ui::kMolduraJanela));
        if (!kTela.contains(moldura))
            problemas << nome + QStringLiteral(": fora da tela");
        auto* rolagem = form.findChild<QScrollArea*>(QStringLiteral("RolagemJanela"));
        // A window the screen holds whole: no scroll bar of its own in front of its content.
        if (rolagem)
            problemas << nome + QStringLiteral(": com barra de rolagem (%1 x %2)")
                                    .arg(rolagem->widget()->minimumWidth())
                                    .arg(rolagem->widget()->minimumHeight());
        for (QWidget* w : form.findChildren<QWidget*>()) {
            const bool botao = qobject_cast<QAbstractButton*>(w) || w->property("botaoDePainel").toBool();
            if (!botao || !w->isVisibleTo(&form) || w->parentWidget()->property("botaoDePainel").toBool())
                continue;
            if (qobject_cast<QAbstractButton*>(w) && w->parentWidget()->inherits("QAbstractScrollArea"))
                continue;
            if (rolagem && rolagem->widget()->isAncestorOf(w))
                rolagem->ensureWidgetVisible(w, 0, 0);
            const QRect naJanela(w->mapTo(&form, QPoint(0, 0)), w->size());
            if (!form.rect().contains(naJanela))
                problemas << nome + QStringLiteral(": botão fora do alcance: ") + w->objectName();
        }
        // Every page of every tab, each laid out as it is shown.
        QStringList cortados = ui::cutCaptions(&form) + JanelasOQueNaoSeVe(&form);
        for (QTabWidget* abas : form.findChildren<QTabWidget*>()) {
            const int atual = abas->currentIndex();
            for (int i = 0; i < abas->count(); ++i) {
                if (!abas->isTabVisible(i))
                    continue;
                abas->setCurrentIndex(i);
                QCoreApplication::processEvents();
                cortados << ui::cutCaptions(&form) << JanelasOQueNaoSeVe(&form);
            }
            abas->setCurrentIndex(atual);
        }
        cortados.removeDuplicates();
        for (const QString& cortado : cortados)
            problemas << nome + QStringLiteral(": ") + cortado;
    }

    ui::Handler* anterior_;
    int profundidade_ = 0;
    QSet<QString> arquivos_;   // the PNGs written
};

class JanelasTest : public ::testing::Test {
protected:
    JanelasTest()
    {
        caminhos::defineRaiz(raiz.path());   // no settings file; the module waits for the test database
        // A spreadsheet or a page a report opens goes to no desktop program.
        DefineAbridorDeLinks([](const QUrl&) { return false; });
        dm = std::make_unique<TDmQuiroval>(TDmQuiroval::SemConexao{});
        tdb.pointAt(dm->DbQuiroval);
        dm->DbQuiroval.open();
        tdb.exec(QStringLiteral(
            // A few rows with long but real values, each field its own, so that grids and edits show them.
            "insert into LOJA (CDLOJA, FANTASIA, RAZAO, STATUS, TLOJA, CGC, INSCEST, ENDERECO, NUMERO, ESTADO, CEP, TELEFONE, "
            "CODCID, CODBAI) values ('001', 'LOJA CENTRO', 'LOJA CENTRO LTDA', 'A', 'P', '12.345.678/0001-95', '110.042.490.114', "
            "'AVENIDA BRIGADEIRO FARIA LIMA', 2048, 'SP', '01452-000', '(11) 3456-7890', 3550308, 41872);"
            "insert into USUARIO (USUARIO, SENHA, DTCADASTRO, GERENTE) values ('MASTER', 'x', current_date, '1');"
            "insert into GRUPO (CDGRUPO, DESCRGRUPO) values ('047', 'MATERIAIS ELETRICOS E ILUMINACAO');"
            // The supplier's chart account, whose name the supplier editor shows whole.
            "insert into PLANODECONTAS (CDPLAN, DESCRPLAN) values ('0201010001', 'COMPRAS DE MERCADORIAS PARA REVENDA');"
            // The cheque means, which the sales list and the receivables ask for before their windows.
            "insert into PARAMETROS (CDLOJA, CHEQUEVISTA, CHEQUEPRE) values ('001', 'CHV', 'CHP')"));
        // A client with an address, so that the e-mail to clients opens too.
        Cliente(1, "ANA CAROLINA DE OLIVEIRA BRAGANCA")
            .com("EMAIL", "ana@exemplo.com.br")
            .status("A")
            .tipo("F")
            .cpf("39053344705")
            .com("ENDRES", "RUA DOUTOR JOSE MARIA WHITAKER")
            .com("ESTRES", "SP")
            .com("CEPRES", "05622001")
            .com("FONE1", "(11)98765-4321")
            .grava(tdb);
        Cliente(987654, "COMERCIAL DE FERRAGENS SAO JOAQUIM LTDA")
            .fantasia("FERRAGENS SAO JOAQUIM")
            .status("A")
            .tipo("J")
            .com("CGC", "45987123000160")
            .com("INSCEST", "647.258.369.112")
            .com("ENDRES", "AVENIDA PRESIDENTE JUSCELINO KUBITSCHEK")
            .com("ESTRES", "RJ")
            .com("CEPRES", "22250040")
            .com("FONE1", "(21)2233-4455")
            .limite(125430.75)
            .grava(tdb);
        Fornecedor(45678, "DISTRIBUIDORA PAULISTA DE MATERIAIS ELETRICOS LTDA")
            .fantasia("DISTRIBUIDORA PAULISTA")
            .com("CGC", "61.543.210/0001-87")
            .com("INSCEST", "335.871.946.228")
            .status("A")
            .com("TELEFONE", "(11) 4002-8922")
            .com("CDUF", "SP")
            .com("CDPLAN", "0201010001")
            .tipo("F")   // listed among the suppliers, whose editor then opens it
            .grava(tdb);
        Produto("78912345678901")
            .descricao("CABO FLEXIVEL 2,5MM AZUL ROLO COM 100 METROS")
            .grupo("047")
            .fornecedor(45678)
            .com("CDMRCFRN", "CBF-25-AZ-100")
            .com("NCM1", "85444900")
            .com("UNIDADE1", "RL")
            .status("A")
            .custo(987.65432)
            .preco1(1234.567)
            .com("MARCA", "CONDUTORES BRASILEIROS")
            .grava(tdb);
        ProdutoNaLoja("78912345678901", "001")
            .descricao("CABO FLEXIVEL 2,5MM AZUL ROLO COM 100 METROS")
            .com("CDGRUPO", "047")
            .status("A")
            .saldo(12345.678)
            .com("ESTFISICO", 12346.5)
            .com("ESTMIN", 250.125)
            .com("ESTMAX", 99999.875)
            .precoUnitario(1234.567)
            .precoBase(876.54)
            .com("UNMED", "RL")
            .grava(tdb);
        dm->UsuarioLogado = QStringLiteral("MASTER");
        principal = std::make_unique<TFrm_principal>();
        principal->Lblusuario->setText(QStringLiteral("MASTER"));
        principal->ComboEmpresa->addItem(QStringLiteral("001   -  LOJA CENTRO"));
        principal->ComboEmpresa->setCurrentIndex(0);
        principal->TrataParametrosUsuario();
        principal->AbreParametros();
        CorMarca = QColor(0x00, 0x80, 0x80);
        NomeMarca = QStringLiteral("Fandrovia");
        RegistraJanelasDoPrograma();
    }
    ~JanelasTest() override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        principal.reset();
        dm.reset();
        caminhos::defineRaiz(QString());
        DefineAbridorDeLinks({});
    }

    // The names of the menu's commands that have a window registered.
    QStringList entradasComJanela() const
    {
        QStringList nomes;
        std::function<void(const QList<QAction*>&)> percorre = [&](const QList<QAction*>& acoes) {
            for (QAction* a : acoes) {
                if (a->menu())
                    percorre(a->menu()->actions());
                else if (EntradaMenuRegistrada(a->objectName()))
                    nomes << a->objectName();
            }
        };
        percorre(principal->Mnu_principal->actions());
        return nomes;
    }

    QTemporaryDir raiz;
    UiScript script;   // answers the data module's notice of the missing settings file
    TestDatabase tdb;
    std::unique_ptr<TDmQuiroval> dm;
    std::unique_ptr<TFrm_principal> principal;
};

TEST_F(JanelasTest, EveryWindowFitsA1366x768ScreenWithItsCaptionsWhole)
{
    const QStringList entradas = entradasComJanela();
    ASSERT_FALSE(entradas.isEmpty());
    VistoriaJanelas vistoria;
    if (!vistoria.pasta.isEmpty())
        QDir().mkpath(vistoria.pasta);
    for (const QString& entrada : entradas) {
        vistoria.entrada = entrada;
        ExecutaEntradaMenu(*principal, entrada);
    }
    // The desktop's own windows, which no menu entry opens.
    vistoria.entrada = QString::fromLatin1(NomePesquisaProduto);
    if (EntradaMenuRegistrada(QString::fromLatin1(NomePesquisaProduto)))
        ExecutaEntradaMenu(*principal, QString::fromLatin1(NomePesquisaProduto));
    // The lists and their include dialogs, the parameters, the users (the stock lists with no rows
    // to show and the menu's own actions open nothing).
    EXPECT_GT(vistoria.vistas.size(), entradas.size());
    EXPECT_EQ(vistoria.problemas, QStringList());
    // The main window itself: its menus and desktop buttons as Alt reaches them.
    principal->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(JanelasAtalhosRepetidos(*principal, *principal->Mnu_principal), QStringList());
}

// The characters a text column holds (0 for a column that is not text, or not found).
int JanelasLarguraColuna(Database& db, const QString& tabela, const QString& coluna)
{
    Query q(db);
    q.setSql(QStringLiteral("select F.RDB$FIELD_TYPE, F.RDB$CHARACTER_LENGTH from RDB$RELATION_FIELDS R "
                            "join RDB$FIELDS F on F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE "
                            "where R.RDB$RELATION_NAME = :TABELA and R.RDB$FIELD_NAME = :COLUNA"));
    q.setParam(QStringLiteral("TABELA"), tabela.toUpper());
    q.setParam(QStringLiteral("COLUNA"), coluna.toUpper());
    q.open();
    int largura = 0;
    if (!q.eof() && (q.field(0).asInteger() == 37 || q.field(0).asInteger() == 14))
        largura = q.field(1).asInteger();
    q.close();
    return largura;
}

// The longest code a lookup's key gives: a text key as many characters as its column holds; a whole
// number as many digits as every value of its type has (a generator's codes reach them all).
int JanelasCodigoMaisLongo(const Field& chave)
{
    switch (chave.type()) {
    case FieldType::String:
    case FieldType::FixedChar: return chave.size();
    case FieldType::SmallInt: return 4;
    case FieldType::Integer: return 9;
    case FieldType::BigInt: return 18;
    default: return 0;
    }
}

// Walks the windows of `entradas`: every edit that names its column (a register dialog's, an
// editor's) against that column's width, and every code edit against the longest code its lookup
// (opened by the button beside it, as a clerk opens it) can give. An edit narrower than its column
// cuts a stored value when it loads it (an untouched save then rewrites it cut); one wider lets the
// clerk type what the column cannot hold. A key typed in its own register may be shorter: its codes
// are born there. `antes` may change a window before it is measured.
struct JanelasMedidas {
    QStringList diferencas;
    int colunas = 0;
    int buscas = 0;
};

JanelasMedidas MedeCaixasDasJanelas(TFrm_principal& principal, Database& db, const QStringList& entradas,
                                    const std::function<void(QDialog&)>& antes = {})
{
    VistoriaJanelas vistoria;
    JanelasMedidas m;
    vistoria.inspeciona = [&](QDialog& form, const QString& nome) {
        if (antes)
            antes(form);
        if (auto* busca = qobject_cast<TFrm_TelaCampo*>(&form)) {
            QLineEdit* destino = busca->MaskEditDestino ? busca->MaskEditDestino.data() : busca->EditDestino.data();
            const Field* chave = busca->IBQuery1 ? busca->IBQuery1->findField(busca->CampoChave) : nullptr;
            if (!destino || !chave || !destino->inputMask().isEmpty())
                return;
            const int longo = JanelasCodigoMaisLongo(*chave);
            ++m.buscas;
            if (longo > 0 && destino->maxLength() < longo)
                m.diferencas << QStringLiteral("%1 (%2): %3 guarda %4, o código de %5 chega a %6")
                                    .arg(nome, destino->window()->metaObject()->className(), destino->objectName())
                                    .arg(destino->maxLength())
                                    .arg(busca->CampoChave.toUpper())
                                    .arg(longo);
            return;
        }
        for (const QLineEdit* e : form.findChildren<QLineEdit*>()) {
            const QString coluna = e->property("colunaCadastro").toString();
            if (coluna.isEmpty() || qobject_cast<const TCurencyEdit*>(e) || !e->inputMask().isEmpty())
                continue;
            QString tabela = e->property("tabelaCadastro").toString();
            if (tabela.isEmpty())
                tabela = form.property("tabelaCadastro").toString();
            const int largura = JanelasLarguraColuna(db, tabela, coluna);
            if (largura == 0)
                continue;
            ++m.colunas;
            const bool chave = form.property("chaveCadastro").toString().split(u';').contains(coluna, Qt::CaseInsensitive);
            if (chave ? e->maxLength() > largura : e->maxLength() != largura)
                m.diferencas << QStringLiteral("%1: %2 (%3.%4) guarda %5, a coluna %6")
                                    .arg(nome, e->objectName(), tabela.toUpper(), coluna.toUpper())
                                    .arg(e->maxLength())
                                    .arg(largura);
        }
    };
    for (const QString& entrada : entradas)
        ExecutaEntradaMenu(principal, entrada);
    return m;
}

TEST_F(JanelasTest, EveryEditHoldsWhatItsColumnAndItsLookupGive)
{
    const JanelasMedidas m = MedeCaixasDasJanelas(*principal, tdb.db(), entradasComJanela());
    EXPECT_GT(m.colunas, 250);
    EXPECT_GT(m.buscas, 60);
    EXPECT_EQ(m.diferencas, QStringList());
}

// The walk tells an edit narrowed on purpose, both a data edit and a code edit beside its lookup.
TEST_F(JanelasTest, TheEditWalkTellsAnEditNarrowerThanItsColumnOrItsLookup)
{
    // The window, the edit, the limit it is narrowed to, and how the walk tells it.
    struct Estreitada {
        const char* janela;
        const char* edit;
        int limite;
        const char* relato;
    };
    const Estreitada estreitadas[] = {
        {"TFrm_DetalhesClientes", "Edt_nome", 30, "Edt_nome (CLIENTES.NOME) guarda 30, a coluna"},
        {"TFrm_DetalhesClientes", "Edt_Transportador1", 3, "Edt_Transportador1 guarda 3, o código de CDFRN chega a 9"},
        {"TFrm_DetalhesFornec", "Edt_Razao", 20, "Edt_Razao (FORNEC.RAZAO) guarda 20, a coluna"},
        {"TFrm_DetalhesMrc", "Edt_Grupo", 1, "Edt_Grupo guarda 1, o código de CDGRUPO chega a 3"},
    };
    const JanelasMedidas m = MedeCaixasDasJanelas(
        *principal, tdb.db(), {QStringLiteral("Clientes"), QStringLiteral("FornecedoresProdutos"), QStringLiteral("Produtos")},
        [&](QDialog& form) {
            for (const Estreitada& e : estreitadas)
                if (QLatin1String(form.metaObject()->className()) == QLatin1String(e.janela))
                    if (auto* caixa = form.findChild<QLineEdit*>(QLatin1String(e.edit)))
                        caixa->setMaxLength(e.limite);
        });
    const std::string todas = m.diferencas.join(u'\n').toStdString();
    // Told in the include dialog, and again in the alter dialog where the list has a row to alter.
    for (const Estreitada& e : estreitadas)
        EXPECT_GE(m.diferencas.filter(QString::fromUtf8(e.relato)).size(), 1) << e.relato << "\n" << todas;
    EXPECT_EQ(m.diferencas.filter(QStringLiteral("Alteração do cliente")).size(), 1) << todas;
    // Nothing else is told: each difference is one of the narrowed edits.
    for (const QString& d : m.diferencas) {
        bool nossa = false;
        for (const Estreitada& e : estreitadas)
            nossa = nossa || d.contains(QLatin1String(e.edit) + QLatin1Char(' '));
        EXPECT_TRUE(nossa) << d.toStdString();
    }
}

// Every report window the menu opens, "Visualizar" clicked over its filters as they open (today's
// period) on documents of today with long values: each prints, nothing it lays out stands outside the
// margins, on any page, in the preview, on paper or in the PDF (one page model draws the three), and
// each total of a column of money lines is their sum.
TEST_F(JanelasTest, EveryReportTheWalkPreviewsPrintsInsideBothMarginsTotalsWhatItPrints)
{
    tdb.exec(QStringLiteral(
        "insert into COMIS (CDCOM, CDLOJA, NOMECOMIS, PERCCOMIS, STATUS) values ('R01', '001', 'MARIA APARECIDA DOS SANTOS"
        " FERREIRA', 2.5, 'A');"
        "insert into CENTROCUSTO (CDCUSTO, DESCRCUSTO) values ('009', 'ADMINISTRACAO GERAL DA MATRIZ SAO PAULO');"
        "insert into MEIOPGTO (CDMPG, DESCRMEIO) values ('BOL', 'BOLETO BANCARIO');"
        "insert into OPFISCAL (CFOP, DESCROP, TIPO) values ('5102', 'VENDA DE MERCADORIA ADQUIRIDA DE TERCEIROS', 4);"
        "insert into CABVENDAS (NBOLETO, CDLOJA, TBOLETO, DTVND, TOTBOLETO, FRETE, PERCCOMIS, CDCOM, TERMINAL, CDCLIE,"
        " CFOP, NFE, NF, NPEDTALAO, FECHAMENTO, USUARIOCAD, CANCELADO)"
        " values (1234567, '001', 'V', current_date, 98765432.10, 12345678.90, 2.5, 'R01', '1', 987654, '5102', 987654,"
        " 9876543, 'T123456', '', 'MASTER', 'S');"
        "insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, TBOLETO, CDMRC, COR, QUANTIDADE, PRUNIT, DESCONTO, PRCUSTO,"
        " COMISSAOPRODVENDA) values ('001', 1234567, 1, 'V', '78912345678901', 'RL', 12345.678, 1234.567, 12.34, 987.654, 2.5);"
        "insert into PARCVENDAS (CDLOJA, NBOLETO, NPARCELA, CDMPG, VALOR) values ('001', 1234567, 1, 'BOL', 98765432.10);"
        "insert into CABDEVVENDAS (CDLOJA, NBOLETO, CDCLIE, DTDEVOL, NF, NFE, CFOP, TOTBOLETO)"
        " values ('001', 7654321, 987654, current_date, '1234567', 987654, '1202', 98765432.10);"
        "insert into CABCOMPRAS (CDFRN, NDOCUM, CDLOJA, DTEMISSAO, DTENTR, SUBTOTALNF, TOTALNOTA, CFOP, CDCUSTO)"
        " values (45678, '987654', '001', current_date, current_date, 15240739.49, 15240739.49, '1102', '009');"
        "insert into MERCCOMPRAS (CDFRN, NDOCUM, ITEM, CDLOJA, CDMRC, COR, QUANTFAT, PRUNIT, DESCONTO, IPI)"
        " values (45678, '987654', 1, '001', '78912345678901', 'RL', 12345.678, 1234.5678, 0, 123456.78);"
        "insert into LANCAMOVIM (CDMRC, COR, LOJAORG, CDMOVIM, DTMVMRC, QUANTIDADE, VALOR, NDCASS, NF, CDFRN)"
        " values ('78912345678901', 'RL', '001', '01', current_date, 12345.678, 1234.5678, '987654', '987654', 45678);"
        "insert into CONTASAPAGAR (CDFRN, CDLOJA, SITUACAO, DTITULO, DTVENC, VLTIT, JUROS, TAXAS, DESCONTO, NTITULO,"
        " HISTORICO, NDUPLIC, CDCUSTO, CDPLAN) values (45678, '001', 'A', current_date, current_date, 98765432.10, 0,"
        " 0, 0, 'P1234567', 'PAGAMENTO DA DUPLICATA DE MATERIAIS ELETRICOS', 'D-1234567', '009', '0201010001');"
        "insert into CONTASARECEBER (CDLOJA, CDCLIE, NBOLETO, CDPLAN, VLTIT, JUROS, DESCONTO, TAXAS, DTITULO,"
        " DTVNC, SITUACAO) values ('001', 987654, 1234567, '0201010001', 98765432.10, 0, 0, 0, current_date, current_date,"
        " 'A');"
        "insert into CABPEDVENDAS (NPEDIDO, CDLOJA, DTPEDIDO, CDCLIE, SITUACAO) values (201, '001', current_date, 987654, 'P');"
        "insert into MERCPEDVENDAS (NPEDIDO, CDMRC, COR, QTPEDIDA, QTATEND, PRUNIT, DESCONTO, DTENTREGA)"
        " values (201, '78912345678901', 'RL', 12345.5, 1, 1234.567, 12.34, current_date)"));
    // What the report windows need to print two pages and more: a product in stock, a client with a
    // long accented name, forty sales of an installer and a representative with their items,
    // instalments and their titles open and received, forty quotes and eighty fiscal notes.
    tdb.exec(QStringLiteral(
        "update or insert into MOVIM (CDMOVIM, DESCRMOVIM, E_S) values ('01', 'ENTRADA POR COMPRA', 'E') matching (CDMOVIM);"
        "update or insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (45678, 'DISTRIBUIDORA DE MATERIAIS"
        " ELÉTRICOS DO NORDESTE', 'DISTRIBUIDORA NORDESTE', 'F') matching (CDFRN);"
        "update or insert into CLIENTES (CDCLIE, NOME, FANTASIA, STATUS, CDCOM) values (987654, 'CONSTRUÇÕES E INSTALAÇÕES"
        " ELÉTRICAS SÃO JOÃO DO ARAGUAIA LTDA', '', 'A', 'R01') matching (CDCLIE);"
        "insert into INSTALADOR (CDINST, CDLOJA, NOMEINST, PERCCOMIS) values ('I01', '001', 'JOSÉ APARECIDO DA CONCEIÇÃO"
        " ARAÚJO FILHO', 5);"
        "update or insert into GRUPO (CDGRUPO, DESCRGRUPO) values ('G01', 'MATERIAIS ELÉTRICOS DE INSTALAÇÃO PREDIAL')"
        " matching (CDGRUPO);"
        "update or insert into MERCAD (CDMRC, DESCRMERC, STATUS, TIPOPRODUTO, VENDASN, CDFRN, CDGRUPO, CUSTO, PRVENDA1,"
        " CDMRCFRN) values ('78912345678901', 'FIO DE COBRE FLEXÍVEL ANTICHAMA 2,5 MM ROLO COM 100 METROS AZUL', 'A', 'P',"
        " 'S', 45678, 'G01', 12.345, 98765.43, 'REF-1234567890') matching (CDMRC);"
        "update or insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, PRUNIT, PRBASE, PRFRN) values"
        " ('78912345678901', 'RL', '001', 'A', 346.5, 12.345, 98765.43, 12.345) matching (CDMRC, COR, LOJA);"
        "update or insert into IMPOSTOMERC (CDMRC, ICMS, IPI) values ('78912345678901', 18, 10) matching (CDMRC);"
        "update COMIS set COMISSAOGERENTE = 1.5 where CDCOM = 'R01';"
        "update or insert into PLANODECONTAS (CDPLAN, DESCRPLAN, RECEITA, RELATORIO) values ('0201010001',"
        " 'RECEITA DE VENDAS DE MERCADORIAS', 'S', 'S') matching (CDPLAN)"));
    // What the other report windows list: a client's birthday, a bank account with its entries, a
    // purchase without payables, a purchase order pending, a supplier who never bought, a stock below
    // its minimum, a return with its item, a cash withdrawal, a paid payable and the statements' chart.
    tdb.exec(QStringLiteral(
        "update CLIENTES set NASCIMENTO = '1980-06-15' where CDCLIE = 987654;"
        "insert into CONTA (CODCONTA, DESCRCONTA, TIPO, CDLOJA) values (101, 'BANCO DO NORDESTE AGÊNCIA CENTRO',"
        " 'CORRENTE', '001');"
        "update CABCOMPRAS set PAGAR = 'N';"
        "update or insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (45679, 'INDÚSTRIA DE CONDUTORES"
        " ELÉTRICOS DO VALE DO SÃO FRANCISCO', 'CONDUTORES DO VALE', 'F') matching (CDFRN);"
        "insert into CABPEDFORN (NPEDIDO, CDLOJA, CDFRN, DTPEDIDO, SITUACAO) values (501, '001', 45678, current_date, 'P');"
        "insert into MERCPEDFORNEC (SEQUENCIA, NPEDIDO, CDLOJA, CDFRN, CDMRC, COR, QUANTPED, QUANTATEND, PRUNIT, DESCONTO,"
        " DTPREVENTR, CDMRCFRN) values (gen_id(GEN_MERCPEDFORNEC, 1), 501, '001', 45678, '78912345678901', 'RL', 1000, 1,"
        " 98765.4325, 0.01, current_date, 'REF-1234567890');"
        "insert into CABPEDFORN (NPEDIDO, CDLOJA, CDFRN, DTPEDIDO, SITUACAO) values (502, '001', 45678, current_date, 'A');"
        "insert into MERCPEDFORNEC (SEQUENCIA, NPEDIDO, CDLOJA, CDFRN, CDMRC, COR, QUANTPED, QUANTATEND, PRUNIT, DESCONTO,"
        " DTPREVENTR, CDMRCFRN) values (gen_id(GEN_MERCPEDFORNEC, 1), 502, '001', 45678, '78912345678901', 'RL', 346.5, 346.5,"
        " 98765.4325, 0, current_date, 'REF-1234567890');"
        "insert into CABVENDAS (NBOLETO, CDLOJA, TBOLETO, DTVND, TOTBOLETO, CDCOM, TERMINAL, CDCLIE, CFOP, CDMOVIM, NF,"
        " USUARIOCAD) values (7654322, '001', 'C', current_date, 34222221.50, 'R01', '1', 987654, '5949', '01', 7654322,"
        " 'MASTER');"
        "update MERLOJ set ESTMIN = 1000, PEDFORN = 1, PEDCLIE = 2 where CDMRC = '78912345678901';"
        "insert into DEVMERCVENDAS (CDLOJA, NBOLETO, CDMRC, COR, ITEM, PRUNIT, QUANTIDADE) values ('001', 7654321,"
        " '78912345678901', 'RL', 1, 98765.43, 346.5);"
        "insert into ECF_DEMAIS_DOC (DTEMISSAO, VALOR, OBS) values (current_date, 98765432.10, 'SANGRIA PARA DEPÓSITO"
        " BANCÁRIO DO MOVIMENTO DO DIA');"
        "insert into CONTASAPAGAR (CDFRN, CDLOJA, SITUACAO, DTITULO, DTVENC, DTPAG, VLTIT, JUROS, TAXAS, DESCONTO, NTITULO,"
        " HISTORICO, CDPLAN) values (45678, '001', 'P', current_date, current_date, current_date, 98765432.10, 1.23, 0,"
        " 0.45, 'P7654321', 'PAGAMENTO DA DUPLICATA DE CONDUTORES', '0201010002');"
        "update or insert into PLANODECONTAS (CDPLAN, DESCRPLAN, RELATORIO, CABECALHO, SOMATORIO) values ('0201010002',"
        " 'DESPESAS COM FORNECEDORES DE MATERIAIS', '2', 'N', 'N') matching (CDPLAN)"));
    // The consignments to the branch, the agency sales with their items and instalments, and the
    // results statement's plan with a month of receivables and payables on its sub-accounts (the
    // month's sales and purchases above give its cost lines): its heads, sub-heads and accounts.
    tdb.exec(QStringLiteral("insert into LOJA (CDLOJA, FANTASIA, RAZAO, STATUS, TLOJA) values ('002', 'FILIAL DO ARAGUAIA"
                            " MATERIAIS ELÉTRICOS', 'FILIAL DO ARAGUAIA LTDA', 'A', 'F')"));
    const struct {
        const char* plano;
        const char* descricao;
        char nivel, soma;
    } planoDgr[] = {{"01", "RECEITA BRUTA DE VENDAS", '0', 'N'},
                    {"0101", "VENDAS DE MERCADORIAS E SERVIÇOS", '1', 'N'},
                    {"010101", "VENDAS A PRAZO POR BOLETO BANCÁRIO", '2', 'N'},
                    {"04", "RECEITA LÍQUIDA", '0', 'S'},
                    {"05", "CUSTO DAS MERCADORIAS VENDIDAS", '0', 'S'},
                    {"0501", "CUSTO DAS VENDAS DO PERÍODO", '1', 'S'},
                    {"050102", "COMPRAS DE MERCADORIAS PARA REVENDA", '2', 'S'},
                    {"050103", "ESTOQUE FINAL DO PERÍODO A CUSTO", '2', 'S'},
                    {"06", "LUCRO BRUTO", '0', 'S'},
                    {"07", "DESPESAS OPERACIONAIS", '0', 'N'},
                    {"0701", "DESPESAS COM FORNECEDORES E SERVIÇOS", '1', 'N'},
                    {"070101", "SERVIÇOS DE TERCEIROS PESSOA JURÍDICA", '2', 'N'},
                    {"08", "RESULTADO OPERACIONAL", '0', 'S'},
                    {"11", "RESULTADO LÍQUIDO DO PERÍODO", '0', 'S'}};
    for (const auto& l : planoDgr)
        tdb.exec(QStringLiteral("insert into PLANODECONTAS (CDPLAN, DESCRPLAN, RELATORIO, CABECALHO, SOMATORIO) values ('%1',"
                                " '%2', '0', '%3', '%4')")
                     .arg(QString::fromLatin1(l.plano), QString::fromUtf8(l.descricao), QChar::fromLatin1(l.nivel),
                          QChar::fromLatin1(l.soma)));
    for (int n = 0; n < 40; ++n) {
        const QString numero = QString::number(3000 + n);
        // The consignment, the agency sale and the statement's title of the turn, numbered apart.
        const QString outro = QString::number(5000 + n);
        const QString conta = QStringLiteral("%1").arg(n % 20 + 1, 4, 10, QLatin1Char('0'));
        tdb.exec(QStringLiteral(
                     "insert into CABVENDAS (NBOLETO, CDLOJA, TBOLETO, DTVND, TOTBOLETO, SUBTOTAL, FRETE, PERCCOMIS, CDCOM, CDINST,"
                     " CDGER, TERMINAL, CDCLIE, CFOP, NFE, NF, NPEDTALAO, FECHAMENTO, USUARIOCAD) values (%1, '001', 'V',"
                     " current_date, 98765432.10, 98765430.10, 2, 5, 'R01', 'I01', 'R01', '1', 987654, '5102', %1, %1, 'T%1', '',"
                     " 'MASTER');"
                     "insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, TBOLETO, CDMRC, COR, QUANTIDADE, PRUNIT, DESCONTO, PRCUSTO,"
                     " COMISSAOPRODVENDA, CFOP) values ('001', %1, 1, 'V', '78912345678901', 'RL', 1000, 98765.43, 0, 12.35, 5,"
                     " '5102');"
                     "insert into PARCVENDAS (CDLOJA, NBOLETO, NPARCELA, CDMPG, VALOR) values ('001', %1, 1, 'BOL', 98765432.10);"
                     "insert into CONTASARECEBER (CDLOJA, CDCLIE, NBOLETO, NTITULO, CDPLAN, CDMPG, VLTIT, JUROS, DESCONTO, TAXAS,"
                     " DTITULO, DTVNC, DTREC, SITUACAO, HISTCR, CDCOM) values ('001', 987654, %1, 'R%1', '0201010001', 'BOL',"
                     " 98765432.10, 0, 0, 0, current_date, current_date, current_date, 'R', 'VENDA DE PRODUTOS FRETE DE 2,00',"
                     " 'R01');"
                     "insert into CONTASARECEBER (CDLOJA, CDCLIE, NBOLETO, NTITULO, CDPLAN, CDMPG, VLTIT, JUROS, DESCONTO, TAXAS,"
                     " DTITULO, DTVNC, SITUACAO, HISTCR, CDCOM) values ('001', 987654, %1, 'A%1', '0201010001', 'BOL',"
                     " 98765432.10, 0, 0, 0, current_date, current_date, 'A', 'VENDA DE PRODUTOS FRETE DE 2,00', 'R01');"
                     "insert into CABORCVENDAS (NORCAMENTO, CDLOJA, DTORCAMENTO, CDCLIE, CDCOM, STATUS, TOTALG) values (%1, '001',"
                     " current_date, 987654, 'R01', 'PENDENTE', 98765432.10);"
                     "insert into CABNOTAFISCAL (CDLOJA, NBOLETO, NF, CDCLIE, CFOP, DTEMISSAO, DTSAIDA, STATUS, TOTPRODUTOS,"
                     " VALTOTNOTA) values ('001', %1, %1, 987654, '5102', current_date, current_date, 'E', 98765432.10,"
                     " 98765432.10);"
                     "insert into CABNOTAFISCAL (CDLOJA, NBOLETO, NF, CDCLIE, CFOP, DTEMISSAO, DTSAIDA, STATUS, TOTPRODUTOS,"
                     " VALTOTNOTA) values ('001', %1, %1 + 5000, 987654, '5102', current_date, current_date, 'P', 12345678.90,"
                     " 12345678.90);"
                     "insert into LANCAMOVIM (CDMRC, COR, LOJAORG, CDMOVIM, DTMVMRC, QUANTIDADE, VALOR, NDCASS, NF, CDFRN)"
                     " values ('78912345678901', 'RL', '001', '01', current_date, 346.5, 12.345, '%1', '%1', 45678);"
                     "insert into MERCORC (NORCAMENTO, SEQCADASTRO, CDMRC, DESCRICAO, MARCA, PRUNIT, QTORCAMENTO) values (%1,"
                     " 1, '78912345678901', 'FIO DE COBRE FLEXÍVEL ANTICHAMA 2,5 MM ROLO COM 100 METROS AZUL', 'RL', 98765.43,"
                     " 346.5);"
                     "insert into MOVCCORRENTE (CODMOV, CDCC, CDPLAN, DATA, DC, DRE, HISTORICO, LOJA, NDOCUM, VALOR) values (%1,"
                     " 101, '0201010001', current_date, 'C', 'S', 'DEPÓSITO DA VENDA %1 EM CHEQUE', '001', 'D%1', 98765432.10)")
                     .arg(numero));
        tdb.exec(QStringLiteral(
                     "insert into CABCONSIG (NDOCUM, CDCOM, DTDOCUM, LOJADEST, LOJAORIG, NF, SITUACAO, TIPO) values (%1, 'R01',"
                     " current_date, '002', '001', %1, 'P', 'S');"
                     "insert into CONSIG_ITENS (NDOCUM, CDMRC, CUSTO, QUANTIDADE, QTDE_DEVOL) values ('%1', '78912345678901',"
                     " 12.345, 346.5, 1.5);"
                     "insert into CABVENDAST (CDLOJA, NBOLETO, TBOLETO, DTVND, CDCOM, CDFRN, CDCLIE, TOTBOLETO, PERCCOMIS, PERC)"
                     " values ('001', %1, 'T', current_date, 'R01', 45678, 987654, 34222221.50, 2.5, 1.5);"
                     "insert into MERCVENDAST (CDLOJA, NBOLETO, ITEM, CDMRC, COR, PRUNIT, QUANTIDADE, TIPOOPER) values ('001', %1,"
                     " 1, '78912345678901', 'RL', 98765.43, 346.5, 'T');"
                     "insert into PARCVENDAST (CDLOJA, NBOLETO, NPARCELA, CDMPG, DTITULO, DTVENC, VALOR, VALORC) values ('001', %1,"
                     " 1, 'BOL', current_date, current_date, 34222221.50, 33366166.00)")
                     .arg(outro));
        // Twenty sub-accounts of revenue and twenty of expenses, each with its title of the month.
        const QString plano = (n < 20 ? QStringLiteral("010101") : QStringLiteral("070101")) + conta;
        tdb.exec(QStringLiteral("insert into PLANODECONTAS (CDPLAN, DESCRPLAN, RELATORIO, CABECALHO, SOMATORIO) values ('%1',"
                                " '%2 %3 DA FILIAL DO ARAGUAIA', '0', '3', 'N')")
                     .arg(plano, n < 20 ? QStringLiteral("VENDAS") : QStringLiteral("SERVIÇOS"), conta));
        tdb.exec(n < 20 ? QStringLiteral("insert into CONTASARECEBER (CDLOJA, CDCLIE, NBOLETO, NTITULO, CDPLAN, CDMPG, VLTIT,"
                                         " JUROS, DESCONTO, TAXAS, DTITULO, DTVNC, SITUACAO) values ('001', 987654, %1, 'G%1',"
                                         " '%2', 'BOL', 9876543.21, 0, 0, 0, current_date, current_date, 'A')")
                                .arg(outro, plano)
                        : QStringLiteral("insert into CONTASAPAGAR (CDFRN, CDLOJA, SITUACAO, DTITULO, DTVENC, VLTIT, JUROS, TAXAS,"
                                         " DESCONTO, NTITULO, HISTORICO, CDPLAN) values (45678, '001', 'A', current_date,"
                                         " current_date, 1234567.89, 0, 0, 0, 'G%1', 'SERVIÇOS DE MANUTENÇÃO ELÉTRICA', '%2')")
                                .arg(outro, plano));
    }
    VistoriaJanelas vistoria;
    vistoria.soRelatorios = true;
    const QString ano = QString::number(QDate::currentDate().year());
    vistoria.digita = {
        {QStringLiteral("RelEstoqueMenor"), {{QStringLiteral("Edtqtde"), QStringLiteral("1000")}}},
        {QStringLiteral("RelEstoqueMaior"), {{QStringLiteral("Edtqtde"), QStringLiteral("1")}}},
        {QStringLiteral("RelProdutosSemVender"), {{QStringLiteral("EdtQtde"), QStringLiteral("30")}}},
        {QStringLiteral("RelClientesSemComprar"), {{QStringLiteral("EdtQtde"), QStringLiteral("30")}}},
        {QStringLiteral("RelFornecedoresSemCompras"), {{QStringLiteral("EdtQtde"), QStringLiteral("30")}}},
        {QStringLiteral("RelVendasAnoRepresentante"), {{QStringLiteral("Edt_Ano"), ano}}},
        {QStringLiteral("RelAniversariantes"), {{QStringLiteral("Datai"), QStringLiteral("0101")}, {QStringLiteral("Dataf"), QStringLiteral("3112")}}},
        {QStringLiteral("RelContasCorrentes"), {{QStringLiteral("Edt_conta1"), QStringLiteral("101")}}},
        {QStringLiteral("RelFaturamentoDiario"), {{QStringLiteral("Edt_Mes"), QDate::currentDate().toString(QStringLiteral("MM"))},
                                                  {QStringLiteral("Edt_Ano"), ano}}},
    };
    // "Relatório em TXT ?" answered "Não": the report previews instead of writing its file.
    vistoria.escolhe = {{QStringLiteral("RelVendasComProduto"), {{QStringLiteral("RgTxt"), 1}}}};
    for (const QString& entrada : entradasComJanela()) {
        vistoria.entrada = entrada;
        ExecutaEntradaMenu(*principal, entrada);
    }
    // The billing, payables, purchases and sales reports among them, each of its own window.
    for (const char* visto : {"RelFaturamentoRepresentante", "RelFaturamentoEstado", "RelDevolucaoRepresentante",
                              "RelContasPagar", "RelComprasPorProduto", "RelVendasPorProduto"})
        EXPECT_TRUE(vistoria.relatorios.contains(QLatin1String(visto))) << visto << " not previewed";
    EXPECT_EQ(vistoria.problemas, QStringList());
    // The reports of the data above print two pages and more.
    for (const char* entrada : {"RelFaturamentoInstalador", "RelFaturamentoOrcamentos", "RelFaturamentoRepresentante",
                                "RelContasReceber", "RelComissaoPagamento", "RelNotasFiscaisFormulario", "RelFaturamentoGerente",
                                "RelConsignacao", "RelDgr", "RelVendasTerceiros"})
        EXPECT_GE(vistoria.paginas.value(QLatin1String(entrada)), 2) << entrada;
    // Every other report window prints: these still print nothing in the walk, each for its reason, and
    // one that comes to print leaves the list.
    const struct {
        const char* entrada;
        const char* porque;
    } semRelatorio[] = {
        // They write a text file, a spreadsheet or the port as they open, not a preview.
        {"RelPosicaoUltimoCusto", ""}, {"RelPosicaoPeriodoTxt", ""}, {"RelPlanilhaEstoque", ""},
        {"RelControladosEntradas", ""}, {"RelControladosSaidas", ""}, {"RelPlanilhaVendas", ""},
        {"RelPedidosComProduto", ""}, {"MapaResumo", ""},
        {"RelContasPagarTxtTodas", ""}, {"RelContasPagarTxtEmpresa", ""}, {"RelTotaisPlanoContas", ""},
        {"RelOrcamentosComProduto", ""},
    };
    QStringList esperados;
    for (const auto& s : semRelatorio)
        esperados << QString::fromUtf8(s.entrada) + QStringLiteral(": ") + QString::fromUtf8(s.porque);
    QStringList vistos = vistoria.semRelatorio;
    vistos.sort();
    esperados.sort();
    EXPECT_EQ(vistos, esperados);
}

TEST_F(JanelasTest, AWindowTallerThanTheScreenScrollsInsteadOfCuttingItsButtons)
{
    QDialog alta;
    alta.resize(984, 791);
    auto* rotulo = new QLabel(QStringLiteral("Nome do responsável pela empresa"), &alta);
    rotulo->setGeometry(10, 10, 40, 20);
    auto* sair = new QPushButton(QStringLiteral("Sair"), &alta);
    sair->setGeometry(880, 750, 90, 30);
    alta.show();
    ui::fitToScreen(&alta, kTela);
    QCoreApplication::processEvents();
    EXPECT_TRUE(kTela.contains(QRect(alta.pos(), alta.size().grownBy(ui::kMolduraJanela))));
    EXPECT_EQ(alta.width(), 984 + alta.style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    // The content keeps its size and its places; the button is reached by scrolling.
    auto* rolagem = alta.findChild<QScrollArea*>(QStringLiteral("RolagemJanela"));
    ASSERT_NE(rolagem, nullptr);
    EXPECT_EQ(rolagem->widget()->minimumSize(), QSize(984, 791));
    EXPECT_EQ(sair->geometry(), QRect(880, 750, 90, 30));
    EXPECT_TRUE(sair->isVisible());
    rolagem->ensureWidgetVisible(sair, 0, 0);
    EXPECT_TRUE(alta.rect().contains(QRect(sair->mapTo(&alta, QPoint(0, 0)), sair->size())));
    // The self-sizing label took its text's width.
    EXPECT_EQ(ui::cutCaptions(&alta), QStringList());

    // A window the screen holds keeps its size and comes inside the screen.
    QDialog pequena;
    pequena.resize(611, 157);
    pequena.move(1200, 700);
    ui::fitToScreen(&pequena, kTela);
    EXPECT_EQ(pequena.size(), QSize(611, 157));
    EXPECT_TRUE(kTela.contains(QRect(pequena.pos(), pequena.size().grownBy(ui::kMolduraJanela))));
    EXPECT_EQ(pequena.findChild<QScrollArea*>(), nullptr);

    // The window walk tells the tall one, whose scroll bar stands in front of its content, and not the small one.
    VistoriaJanelas vistoria;
    for (QDialog* d : {static_cast<QDialog*>(&pequena), static_cast<QDialog*>(&alta)})
        vistoria.modal(d);
    EXPECT_EQ(vistoria.problemas, QStringList{QStringLiteral("QDialog \"\": com barra de rolagem (984 x 791)")});
}

// What the walk holds against a window, each fault made on purpose in a small dialog: a caption
// over another, a choice outside its group, a date and a mask edit narrower than their value, a
// grid titled with a raw column name; the sound controls beside them are not told.
TEST_F(JanelasTest, TheWalkTellsWhatAClerkCannotSee)
{
    Cliente(2, "BRUNO").status("A").grava(tdb);
    QDialog d;
    d.resize(800, 500);
    auto* empresa = new QLabel(QStringLiteral("Empresa"), &d);
    empresa->setGeometry(10, 10, 120, 18);
    auto* marca = new QLabel(QStringLiteral("Marca:"), &d);
    marca->setGeometry(40, 12, 60, 18);
    auto* longe = new QLabel(QStringLiteral("Referência"), &d);
    longe->setGeometry(300, 10, 120, 18);
    auto* grupo = new QGroupBox(QStringLiteral("Contas a pagar"), &d);
    grupo->setGeometry(10, 40, 150, 40);
    auto* sim = new QRadioButton(QStringLiteral("Sim"), grupo);
    sim->setGeometry(8, 18, 60, 18);
    auto* nao = new QRadioButton(QStringLiteral("Não"), grupo);
    nao->setGeometry(8, 38, 60, 18);
    nao->setChecked(true);
    auto* data = new QDateEdit(QDate(2026, 12, 17), &d);
    data->setObjectName(QStringLiteral("Dtp_Saida"));
    data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    data->setGeometry(10, 100, 30, 22);
    auto* cep = new QLineEdit(&d);
    cep->setObjectName(QStringLiteral("Edt_Cep"));
    cep->setInputMask(QStringLiteral("99999-999; "));
    cep->setGeometry(10, 130, 30, 22);
    auto* nome = new QLineEdit(&d);
    nome->setGeometry(10, 160, 200, 22);
    // The NF-e key's 44 digits, empty, 28 pixels wide; a name of 62 characters is free text that scrolls.
    auto* chave = new QLineEdit(&d);
    chave->setObjectName(QStringLiteral("Edt_Chave"));
    chave->setMaxLength(44);
    chave->setGeometry(10, 190, 28, 22);
    auto* razao = new QLineEdit(&d);
    razao->setMaxLength(62);
    razao->setGeometry(10, 220, 200, 22);
    // A generator's code, as long as its value: empty, a narrow edit holds it.
    auto* numero = new QLineEdit(&d);
    numero->setObjectName(QStringLiteral("Edt_Numero"));
    numero->setMaxLength(9);
    numero->setGeometry(10, 250, 40, 22);
    // A panel button outside any bar, which no key reaches.
    auto* solto = new TBotaoPainel(QStringLiteral("    Gravar"), &d);
    solto->setObjectName(QStringLiteral("Btn_Gravar"));
    solto->setGeometry(10, 420, 90, 30);
    Query q(tdb.db());
    q.setSql(QStringLiteral("select CDCLIE, NOME from CLIENTES order by CDCLIE"));
    q.open();
    DataSetModel modelo(&q);
    auto* grade = new QTableView(&d);
    grade->setObjectName(QStringLiteral("Dbg_Grid"));
    grade->setGeometry(250, 100, 500, 300);
    modelo.bindView(grade);
    // A filter group lower than its title and its row of options, and one the window's bottom cuts.
    auto* baixo = new QGroupBox(QStringLiteral("Selecionar os registros"), &d);
    baixo->setObjectName(QStringLiteral("RgSituacao"));
    baixo->setGeometry(120, 420, 120, 16);
    auto* linha = new QHBoxLayout(baixo);
    linha->addWidget(new QRadioButton(QStringLiteral("Ativos"), baixo));
    auto* rodape = new QGroupBox(QStringLiteral("Selecionar os clientes"), &d);
    rodape->setObjectName(QStringLiteral("RgRodape"));
    rodape->setGeometry(250, 470, 200, 50);
    // Totals drawn black over a dark red band that is not theirs.
    auto* faixa = new QFrame(&d);
    faixa->setObjectName(QStringLiteral("Faixa"));
    faixa->setGeometry(460, 0, 300, 60);
    faixa->setAutoFillBackground(true);
    QPalette vermelha = faixa->palette();
    vermelha.setColor(QPalette::Window, QColor(0x80, 0, 0));
    faixa->setPalette(vermelha);
    auto* total = new QLabel(QStringLiteral("Total da nota R$"), &d);
    total->setGeometry(470, 50, 120, 18);
    total->raise();
    d.show();
    QCoreApplication::processEvents();
    const QStringList achados = JanelasOQueNaoSeVe(&d);
    const std::string todos = achados.join(u'\n').toStdString();
    for (const char* esperado : {"sobrepostos: QLabel  \"Empresa\" e QLabel  \"Marca:\"",
                                 "opção fora do grupo QGroupBox  \"Contas a pagar\": QRadioButton  \"Não\"",
                                 "campo estreito: QDateEdit Dtp_Saida", "campo estreito: QLineEdit Edt_Cep",
                                 "campo estreito: QLineEdit Edt_Chave", "título cru na grade Dbg_Grid: CDCLIE",
                                 "título cru na grade Dbg_Grid: NOME", "botão sem tecla: TBotaoPainel Btn_Gravar",
                                 "grupo cortado: QGroupBox RgSituacao \"Selecionar os registros\" (",
                                 "opção fora do grupo QGroupBox RgSituacao \"Selecionar os registros\": QRadioButton  \"Ativos\"",
                                 "grupo cortado: QGroupBox RgRodape \"Selecionar os clientes\" passa da borda de",
                                 "sobre a faixa QFrame Faixa: QLabel  \"Total da nota R$\"",
                                 "sobre a borda de QFrame Faixa: QLabel  \"Total da nota R$\""})
        EXPECT_EQ(achados.filter(QString::fromUtf8(esperado)).size(), 1) << esperado << "\n" << todos;
    EXPECT_EQ(achados.size(), 13) << todos;   // the edits hold their text, "Referência" is apart
}

// What lies across panels that are not its own, each made on purpose beside its sound form: a photo
// frame of a side panel over the fields the window puts below it, a total half on a painted bar and half
// off it, a caption of a band whose text passes the band's bottom, and a field wholly under a grid. Not
// told: a caption put on a panel, a frame's own fields, a field scrolled out of its area's view, a field
// on a tab's other page, a caption kept under a memo.
TEST_F(JanelasTest, TheWalkTellsWhatLiesAcrossAnotherPanelsEdge)
{
    QDialog d;
    d.resize(900, 560);
    // A control named and placed on its holder, painted where given a colour.
    const auto poe = [](auto* w, const char* nome, const QRect& onde, const QColor& cor = QColor()) {
        w->setObjectName(QLatin1String(nome));
        w->setGeometry(onde);
        if (cor.isValid()) {
            QPalette p = w->palette();
            p.setColor(QPalette::Window, cor);
            w->setPalette(p);
            w->setAutoFillBackground(true);
        }
        return w;
    };
    // The side panel's photo frame, taller than its row, over the window's price field.
    auto* painel = poe(new QWidget(&d), "Painel", QRect(10, 10, 320, 260));
    auto* foto = poe(new QFrame(painel), "Foto", QRect(0, 0, 304, 229));
    foto->setFrameShape(QFrame::Box);
    poe(new QLabel(QStringLiteral("Este produto não tem foto"), foto), "LblNaoTem", QRect(60, 100, 200, 20));
    poe(new QLineEdit(&d), "edt_Preco1", QRect(20, 200, 120, 22));
    // A bar painted dark red, a total half under its bottom edge, and a caption put wholly on it.
    poe(new QFrame(&d), "Barra", QRect(400, 0, 480, 76), QColor(0x80, 0, 0));
    poe(new QLabel(QStringLiteral("Total da nota R$"), &d), "LblTotal", QRect(410, 66, 140, 18));
    auto* titulo = poe(new QLabel(QStringLiteral("Produtos da compra"), &d), "Label1", QRect(410, 20, 160, 18));
    QPalette branco = titulo->palette();
    branco.setColor(QPalette::WindowText, Qt::white);
    titulo->setPalette(branco);
    // A band whose caption is taller than the band.
    auto* faixa = poe(new QFrame(&d), "Faixa", QRect(400, 100, 300, 12), QColor(0xe0, 0xe0, 0xe0));
    poe(new QLabel(QStringLiteral("Situação"), faixa), "LblSituacao", QRect(4, 2, 100, 18));
    // A field under a grid raised over it.
    poe(new QLineEdit(&d), "Edt_Escondido", QRect(420, 300, 100, 22));
    poe(new QTableView(&d), "Dbg_Grid", QRect(400, 250, 300, 120));
    // A caption under a memo that uncovers it while the window works.
    poe(new QLabel(QStringLiteral("Atualizando ..."), &d), "LblAviso2", QRect(20, 420, 200, 18));
    poe(new QTextEdit(&d), "Memo", QRect(10, 400, 300, 60));
    // A field scrolled out of its area's view, and one on a tab's other page.
    auto* rolagem = new QScrollArea(&d);
    rolagem->setGeometry(720, 120, 170, 100);
    auto* conteudo = new QWidget;
    conteudo->resize(150, 400);
    (new QLineEdit(conteudo))->setGeometry(10, 300, 120, 22);
    rolagem->setWidget(conteudo);
    auto* abas = new QTabWidget(&d);
    abas->setGeometry(400, 400, 300, 120);
    abas->addTab(new QWidget, QStringLiteral("Cadastro"));
    auto* outra = new QWidget;
    (new QLineEdit(outra))->setGeometry(-40, 10, 400, 22);
    abas->addTab(outra, QStringLiteral("Observações"));
    d.show();
    QCoreApplication::processEvents();
    QStringList achados = JanelasSobrepostos(&d) + JanelasTextosSobBorda(&d);
    const std::string todos = achados.join(u'\n').toStdString();
    for (const char* esperado : {"sobre QFrame Foto, que não o contém: QLineEdit edt_Preco1", "sobre a borda de QFrame Barra: QLabel LblTotal",
                                 "texto sob a borda de QFrame Faixa: QLabel LblSituacao", "escondido sob QTableView Dbg_Grid: QLineEdit Edt_Escondido"})
        EXPECT_EQ(achados.filter(QString::fromUtf8(esperado)).size(), 1) << esperado << "\n" << todos;
    EXPECT_EQ(achados.size(), 4) << todos;
}

// Alt and a letter that two things take: Qt then opens neither and only moves the focus, as Alt+C
// did between the menu "&Cadastros" and the desktop button "&Clientes".
TEST_F(JanelasTest, TheWalkTellsALetterThatTwoEntriesOrAMenuAndAButtonShare)
{
    QWidget janela;
    auto* barra = new QMenuBar(&janela);
    QMenu* cadastros = barra->addMenu(QStringLiteral("&Cadastros"));
    cadastros->addAction(QStringLiteral("Contas co&rrentes / Caixa"));
    cadastros->addAction(QStringLiteral("&Representantes"));
    cadastros->addAction(QStringLiteral("&Fornecedores"));
    barra->addMenu(QStringLiteral("&Financeiro"))->addAction(QStringLiteral("&Contas a receber"));
    barra->addMenu(QStringLiteral("Co&mpras"));
    auto* clientes = new QPushButton(QStringLiteral("&Clientes"), &janela);
    clientes->move(10, 40);
    auto* oculto = new QPushButton(QStringLiteral("Co&mpras"), &janela);
    oculto->hide();
    janela.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(JanelasAtalhosRepetidos(janela, *barra),
              (QStringList{"tecla Alt+R de dois itens (Cadastros): Contas correntes / Caixa e Representantes",
                           "tecla Alt+C de dois itens (janela principal): Cadastros e Clientes"}));
}

TEST_F(JanelasTest, GridColumnsShowTheirWidestValueAndStayInSight)
{
    const QString longo = QStringLiteral("OPERACAO DE VENDA DE MERCADORIA ADQUIRIDA DE TERCEIROS PARA ENTREGA FUTURA");
    tdb.exec(QStringLiteral("insert into OPFISCAL (CFOP, DESCROP, TIPO, USACOFINS, USAICMS, USAPIS) values ('5.102', '%1', 1, 'S', 'S', 'S')")
                 .arg(longo.left(60)));
    QPointer<QTableView> grade;
    int larguraDescricao = 0, necessaria = 0, totalColunas = 0;
    struct Captura : ui::Handler {
        std::function<int(QDialog*)> f;
        ui::Button message(const ui::Message&) override { return ui::Button::Ok; }
        int modal(QDialog* d) override { return f(d); }
        QString file(const ui::FileRequest&) override { return {}; }
    } captura;
    captura.f = [&](QDialog* d) {
        d->show();
        QCoreApplication::processEvents();
        if (auto* lista = qobject_cast<TListaCadastro*>(d)) {
            QTableView* g = lista->Dbg_Grid;
            larguraDescricao = g->columnWidth(1);
            necessaria = g->fontMetrics().horizontalAdvance(longo.left(60));
            for (int c = 0; c < g->model()->columnCount(); ++c)
                totalColunas += g->columnWidth(c);
            grade = g;
            totalColunas = totalColunas <= g->viewport()->width() ? 0 : totalColunas;
        }
        d->done(QDialog::Rejected);
        return QDialog::Rejected;
    };
    ui::Handler* anterior = ui::setHandler(&captura);
    ExecutaEntradaMenu(*principal, QStringLiteral("Cfop"));
    ui::setHandler(anterior);
    EXPECT_GE(larguraDescricao, necessaria);
    // Every column, the "Tipo" at the end included, within the grid.
    EXPECT_EQ(totalColunas, 0);
}

// The purchase's dialog of variants (reference, colour and size above the item's fields) shows the
// margin, the sale price and the three update choices each in its place, none over another nor
// over "Produto"; the report of a whole folder of authorised XML files scrolls in a window that
// fits the screen, its OK in sight, where a notice of its 40 lines would not.
TEST_F(JanelasTest, ThePurchasesVariantDialogShowsItsControlsApartAndTheXmlReportFitsTheScreen)
{
    TFrm_DetalhesCabCompras cabecalho;
    {
        TFrm_DetalhesMercCompras1 variante(cabecalho);
        variante.setWindowTitle(QStringLiteral("Inclusão de produtos da nota fiscal nº 12 do fornecedor DISTRIBUIDORA PAULISTA"));
        VistoriaJanelas vistoria;
        vistoria.inspeciona = [&](QDialog&, const QString&) {
            for (QWidget* w : std::initializer_list<QWidget*>{variante.Edt_Margem, variante.Edt_Venda, variante.Edt_Muda,
                                                              variante.Edt_MudaVenda, variante.Edt_Mudaforn, variante.Edt_Ref,
                                                              variante.Edt_Mercadoria})
                EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
            // The variant's lines stand above the product's.
            EXPECT_LT(variante.Edt_Tamanho->mapTo(&variante, QPoint(0, 0)).y(),
                      variante.Edt_Mercadoria->mapTo(&variante, QPoint(0, 0)).y());
        };
        ui::modal(&variante);
        ASSERT_FALSE(vistoria.vistas.isEmpty());
        EXPECT_TRUE(vistoria.vistas.first().startsWith(QStringLiteral("TFrm_DetalhesMercCompras1 "))) << vistoria.vistas.first().toStdString();
        EXPECT_EQ(vistoria.problemas, QStringList());
    }

    QStringList linhas{QStringLiteral("Registradas: nenhuma."), QStringLiteral("Não registradas:")};
    for (int i = 1; i <= 40; ++i)
        linhas << QStringLiteral("3526121122233300018155001%1-procNFe.xml: a NF-e não é de uma das lojas.")
                      .arg(i, 19, 10, QLatin1Char('0'));
    VistoriaJanelas vistoria;
    QString mostrado;
    vistoria.inspeciona = [&](QDialog& d, const QString&) {
        auto* texto = d.findChild<QPlainTextEdit*>(QStringLiteral("Memo_Relatorio"));
        ASSERT_NE(texto, nullptr);
        mostrado = texto->toPlainText();
        EXPECT_TRUE(kTela.contains(d.frameGeometry())) << d.width() << " x " << d.height();
        EXPECT_GT(texto->verticalScrollBar()->maximum(), 0) << "the lines scroll";
        auto* ok = d.findChild<QPushButton*>(QStringLiteral("Btn_Ok"));
        ASSERT_NE(ok, nullptr);
        EXPECT_TRUE(ok->isVisible() && d.rect().contains(QRect(ok->mapTo(&d, QPoint(0, 0)), ok->size())));
    };
    MostraRelatorioXmlAutorizados(linhas.join(QLatin1Char('\r')), nullptr);
    EXPECT_EQ(vistoria.avisos, QStringList());
    EXPECT_EQ(vistoria.problemas, QStringList());
    EXPECT_EQ(mostrado, linhas.join(QLatin1Char('\n')));
    // A few files are still told in a notice.
    MostraRelatorioXmlAutorizados(linhas.mid(0, 5).join(QLatin1Char('\r')), nullptr);
    EXPECT_EQ(vistoria.avisos, QStringList{linhas.mid(0, 5).join(QLatin1Char('\r'))});
}

} // namespace

// ------------------------------------------------------------------ the printed documents

namespace {

// Opens a document's list from its menu entry and prints its current row as the clerk does (the
// list bar's Listar), answering every question with its first answer; what the preview shows is
// kept by the entry, with what the walk holds against it.
class ImpressaoDocumentos : public ui::Handler {
public:
    ImpressaoDocumentos() : anterior_(ui::setHandler(this)) {}
    ~ImpressaoDocumentos() override { ui::setHandler(anterior_); }

    QString entrada;
    QStringList problemas;
    QStringList avisos;
    QMap<QString, report::Document> documentos;

    ui::Button message(const ui::Message& m) override
    {
        avisos << entrada + QStringLiteral(": ") + m.text;
        return JanelasPrimeiraResposta(m);
    }
    QString file(const ui::FileRequest&) override { return QString(); }

    int modal(QDialog* form) override
    {
        QPointer<QDialog> guarda(form);
        if (auto* previa = qobject_cast<report::ReportPreview*>(form)) {
            const report::Document& d = previa->document();
            documentos[entrada] = d;
            for (const QString& p : JanelasOQueNaoSeImprime(d))
                problemas << entrada + QStringLiteral(": ") + p;
            return QDialog::Rejected;
        }
        if (profundidade_ == 0) {
            form->show();
            QCoreApplication::processEvents();
            TFrameBase* barra = JanelasBarraDaLista(form);
            if (barra && barra->Tblistar->isEnabled()) {
                ++profundidade_;
                barra->Tblistar->click();
                QCoreApplication::processEvents();
                --profundidade_;
            }
        }
        return JanelasFecha(guarda);
    }

private:
    ui::Handler* anterior_;
    int profundidade_ = 0;
};

// Every document a list prints, over eighty lines of two pages and more whose products end in half
// a cent (346,5 x 98.765,43 = 34.222.221,495): each line prints 34.222.221,50 (a floating product
// gives ,49), each total is the sum of the lines it prints, nothing stands past the margins and no
// text of a band over another.
TEST_F(JanelasTest, EveryDocumentAListPrintsHasExactLinesTotalsOfThemAndNothingOverAnother)
{
    tdb.exec(QStringLiteral(
        "update or insert into MOVIM (CDMOVIM, DESCRMOVIM, E_S) values ('01', 'SAIDA POR CORTESIA', 'S') matching (CDMOVIM);"
        "update or insert into MEIOPGTO (CDMPG, DESCRMEIO) values ('CHV', 'CHEQUE A VISTA') matching (CDMPG);"
        "insert into CABORCVENDAS (NORCAMENTO, CDLOJA, DTORCAMENTO, CDCLIE, STATUS, TOTALG, CONDICAO, VALIDADE) values (9001,"
        " '001', current_date, 987654, 'PENDENTE', 2737777720.00, '30/60/90 DIAS', '10 DIAS');"
        "insert into CABPEDVENDAS (NPEDIDO, CDLOJA, DTPEDIDO, CDCLIE, SITUACAO) values (9002, '001', current_date, 987654, 'P');"
        "insert into CABVENDAS (NBOLETO, CDLOJA, TBOLETO, DTVND, TOTBOLETO, SUBTOTAL, CDCLIE, CFOP, NF, TERMINAL, USUARIOCAD)"
        " values (9003, '001', 'V', current_date, 2737777720.00, 2737777720.00, 987654, '5102', 9003, '1', 'MASTER');"
        "insert into PARCVENDAS (CDLOJA, NBOLETO, NPARCELA, CDMPG, VALOR, DTVENC) values ('001', 9003, 1, 'CHV', 2737777720.00,"
        " current_date);"
        "insert into CABVENDAST (CDLOJA, NBOLETO, TBOLETO, DTVND, CDFRN, CDCLIE, TOTBOLETO, PERCCOMIS, PERC) values ('001', 9004,"
        " 'T', current_date, 45678, 987654, 2737777720.00, 2.5, 1.5);"
        "insert into CABVENDAS (NBOLETO, CDLOJA, TBOLETO, DTVND, TOTBOLETO, SUBTOTAL, CDCLIE, CFOP, CDMOVIM, NF, TERMINAL,"
        " USUARIOCAD) values (8005, '001', 'C', current_date, 2737777720.00, 2737777720.00, 987654, '5949', '01', 9005, '1',"
        " 'MASTER');"
        "insert into CABDEVVENDAS (CDLOJA, NBOLETO, CDCLIE, DTDEVOL, NF, CFOP, TOTBOLETO) values ('001', 9006, 987654,"
        " current_date, '9003', '1202', 2737777720.00);"
        "insert into CABDEVCOMPRAS (CDLOJA, NBOLETO, CDFRN, DTDEVOL, NF, TOTBOLETO) values ('001', 9007, 45678, current_date,"
        " '9008', 2737777720.00);"
        "insert into CABCOMPRAS (CDFRN, NDOCUM, CDLOJA, DTEMISSAO, DTENTR, SUBTOTALNF, TOTALNOTA, CFOP) values (45678, '9008',"
        " '001', current_date, current_date, 2737777720.00, 2737777720.00, '1102');"
        "insert into CABPEDFORN (NPEDIDO, CDLOJA, CDFRN, DTPEDIDO, SITUACAO) values (9009, '001', 45678, current_date, 'P')"));
    for (int i = 1; i <= 80; ++i) {
        const QString produto = QStringLiteral("D%1").arg(i, 2, 10, QLatin1Char('0'));
        // Every third product with a technical text of three lines, which the quote prints under its rows.
        const QString tecnico = i % 3 == 0 ? QStringLiteral("'CONDUTOR DE COBRE ELETROLITICO, TEMPERA MOLE, CLASSE 5.' || ascii_char(13)"
                                                             " || ascii_char(10) || 'ISOLACAO EM PVC ANTICHAMA 70 GRAUS.' ||"
                                                             " ascii_char(13) || ascii_char(10) || 'NORMA NBR NM 247-3.'")
                                           : QStringLiteral("null");
        tdb.exec(QStringLiteral(
                     "insert into MERCAD (CDMRC, DESCRMERC, STATUS, TIPOPRODUTO, VENDASN, CDFRN, CDGRUPO, CDMRCFRN, MARCA, OBS)"
                     " values ('%1', 'CABO FLEXIVEL ANTICHAMA 2,5 MM ROLO COM 100 METROS COR %2', 'A', 'P', 'S', 45678, '047',"
                     " 'CBF-%1', 'CONDUTORES BRASILEIROS', %3);"
                     "insert into IMPOSTOMERC (CDMRC, ICMS, IPI, NCM) values ('%1', 18, 0, '85444900');"
                     "insert into MERCORC (NORCAMENTO, SEQCADASTRO, ITEM, CDMRC, DESCRICAO, MARCA, COR, PRUNIT, QTORCAMENTO, DESCONTO,"
                     " PRAZOENTREGA) values (9001, %2, %2, '%1', 'CABO FLEXIVEL ANTICHAMA 2,5 MM ROLO COM 100 METROS COR %2',"
                     " 'CONDUTORES', 'RL', 98765.43, 346.5, 0, '15 DIAS');"
                     "insert into MERCPEDVENDAS (NPEDIDO, CDMRC, COR, QTPEDIDA, QTATEND, PRUNIT, DESCONTO, DTENTREGA) values (9002,"
                     " '%1', 'RL', 346.5, 0, 98765.43, 0, current_date);"
                     "insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, TBOLETO, TIPOOPER, CDMRC, COR, QUANTIDADE, PRUNIT, DESCONTO,"
                     " FRETE, CFOP) values ('001', 9003, %2, 'V', 'V', '%1', 'RL', 346.5, 98765.43, 0, 0, '5102');"
                     "insert into MERCVENDAST (CDLOJA, NBOLETO, ITEM, CDMRC, COR, PRUNIT, QUANTIDADE, DESCONTO, TIPOOPER) values ('001',"
                     " 9004, %2, '%1', 'RL', 98765.43, 346.5, 0, 'T');"
                     "insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, TBOLETO, CDMRC, COR, QUANTIDADE, PRUNIT, DESCONTO, FRETE, CFOP)"
                     " values ('001', 8005, %2, 'C', '%1', 'RL', 346.5, 98765.43, 0, 0, '5949');"
                     "insert into DEVMERCVENDAS (CDLOJA, NBOLETO, CDMRC, COR, ITEM, PRUNIT, QUANTIDADE) values ('001', 9006, '%1', 'RL',"
                     " %2, 98765.43, 346.5);"
                     "insert into DEVMERC (CDLOJA, NBOLETO, CDMRC, COR, PRUNIT, QUANTIDADE, IPI, DESCONTO) values ('001', 9007, '%1',"
                     " 'RL', 98765.43, 346.5, 0, 0);"
                     "insert into MERCCOMPRAS (CDFRN, NDOCUM, ITEM, CDLOJA, CDMRC, COR, QUANTFAT, PRUNIT, DESCONTO, IPI) values (45678,"
                     " '9008', %2, '001', '%1', 'RL', 346.5, 98765.43, 0, 0);"
                     "insert into MERCPEDFORNEC (SEQUENCIA, NPEDIDO, CDLOJA, CDFRN, CDMRC, COR, QUANTPED, QUANTATEND, PRUNIT, DESCONTO,"
                     " IPI, DTPREVENTR, CDMRCFRN) values (gen_id(GEN_MERCPEDFORNEC, 1), 9009, '001', 45678, '%1', 'RL', 346.5, 0,"
                     " 98765.43, 0, 0, current_date, 'CBF-%1')")
                     .arg(produto)
                     .arg(i)
                     .arg(tecnico));
    }
    const struct {
        const char* entrada;
        int linhas;   // the lines of 34.222.221,50 the document prints
    } documentos[] = {
        {"OrcamentosClientes", 80},       {"PedidosClientes", 80},     {"EspelhoVenda", 80},
        {"VendaTerceiros", 80},           {"OutrasMovimentacoes", 80}, {"DevolucaoVendasUmaNota", 80},
        {"DevolucaoComprasCadastro", 80}, {"RecebimentoNotas", 80},    {"PedidosFornecedores", 80},
    };
    ImpressaoDocumentos impressao;
    for (const auto& d : documentos) {
        impressao.entrada = QString::fromLatin1(d.entrada);
        ExecutaEntradaMenu(*principal, impressao.entrada);
    }
    EXPECT_EQ(impressao.problemas, QStringList());
    for (const auto& d : documentos) {
        const QString entrada = QString::fromLatin1(d.entrada);
        ASSERT_TRUE(impressao.documentos.contains(entrada))
            << d.entrada << " printed nothing: " << impressao.avisos.join(QStringLiteral(" / ")).toStdString();
        const report::Document& doc = impressao.documentos[entrada];
        EXPECT_GE(doc.pageCount(), 2) << d.entrada << ": " << doc.texts().mid(0, 60).join(QStringLiteral(" | ")).toStdString();
        const QStringList textos = doc.texts();
        EXPECT_EQ(textos.count(QStringLiteral("34.222.221,50")), d.linhas) << d.entrada;
        EXPECT_EQ(textos.count(QStringLiteral("34.222.221,49")), 0) << d.entrada;
        EXPECT_TRUE(textos.join(QLatin1Char(' ')).contains(QStringLiteral("2.737.777.720,00")))
            << d.entrada << ": " << textos.join(QStringLiteral(" | ")).toStdString();
    }
}

} // namespace
