/*
 * Gives forms their hints and the handling of their input controls. Tips go through one global
 * pointer: CriaJanelaDicas aims it at a form, and AdicionaDica then stores a tip there and sets it
 * as the control's rich-text tooltip, so that order matters. An application-wide filter shows the
 * remaining tooltips in its own style. Before a save, TextosGravaveis walks a screen's text edits,
 * normalises them and stops at the first one with refused characters. The rest clears or enables
 * groups of controls and, through a key filter, limits an edit to numbers.
 */
#include "core/UnitUtil.h"

#include "core/ErroAplicacao.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"

#include <algorithm>
#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolTip>

// ------------------------------------------------------------------ balloon tips

namespace {

// Only the exact value "N" turns balloon tips off in CriaJanelaDicas; any other value, the initial
// empty one included, leaves them on.
QString g_mostraHint;

QString htmlDaDica(const TJanelaDicas::Dica& d)
{
    QString html;
    // SP_CustomBase stands for "no icon" here, so an icon number outside 1 to 3 adds no picture.
    QStyle::StandardPixmap pixmap = QStyle::SP_CustomBase;
    switch (d.icone) {
    case 1: pixmap = QStyle::SP_MessageBoxInformation; break;
    case 2: pixmap = QStyle::SP_MessageBoxWarning; break;
    case 3: pixmap = QStyle::SP_MessageBoxCritical; break;
    default: break;
    }
    if (pixmap != QStyle::SP_CustomBase) {
        // The icon travels inside the HTML as base64 PNG, so the tooltip needs no image file or
        // resource.
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QApplication::style()->standardIcon(pixmap).pixmap(16, 16).save(&buffer, "PNG");
        html += QStringLiteral("<img src=\"data:image/png;base64,%1\"> ")
                    .arg(QString::fromLatin1(png.toBase64()));
    }
    if (!d.titulo.isEmpty())
        html += QStringLiteral("<b>%1</b>").arg(d.titulo.toHtmlEscaped());
    // The break separates a header from the text; a tip with neither icon nor title starts
    // directly with its text.
    if (!html.isEmpty())
        html += QStringLiteral("<br>");
    // Escaping has to come before the line breaks are put in, or the inserted <br> tags would show
    // as text.
    QString texto = d.texto.toHtmlEscaped();
    // The pair "\r\n" goes first: "a\r\nb" gives one break, whereas replacing the single
    // characters first would give two.
    texto.replace(QLatin1String("\r\n"), QLatin1String("<br>")).replace(QLatin1Char('\r'), QLatin1String("<br>"))
         .replace(QLatin1Char('\n'), QLatin1String("<br>"));
    // The <qt> wrapper makes Qt treat the tip as rich text even without icon or title; otherwise
    // the escaped entities would appear literally.
    return QStringLiteral("<qt>") + html + texto + QStringLiteral("</qt>");
}

// The application's hints: right-justified, shown for 10 seconds.
class EstiloDicas : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* obj, QEvent* ev) override
    {
        if (ev->type() != QEvent::ToolTip || !obj->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(obj);
        // Balloon tips and widgets with a duration of their own keep it.
        if (w->toolTip().isEmpty() || w->toolTipDuration() > 0)
            return false;
        // Plain text is escaped and wrapped to align it right; a tooltip that already looks like
        // rich text is passed on unchanged.
        const QString texto = Qt::mightBeRichText(w->toolTip()) ? w->toolTip()
            : QStringLiteral("<p align=\"right\">%1</p>").arg(w->toolTip().toHtmlEscaped());
        QToolTip::showText(static_cast<QHelpEvent*>(ev)->globalPos(), texto, w, QRect(), 10000);
        // Returning true ends the event here, so the widget does not show its own tooltip over
        // this one.
        return true;
    }
};

} // namespace

QPointer<TJanelaDicas> JanelaDicas;

void DefineMostraHint(const QString& valor)
{
    g_mostraHint = valor;
}

QString MostraHint()
{
    return g_mostraHint;
}

TJanelaDicas::TJanelaDicas(QWidget* form) : QObject(form) {}

QWidget* TJanelaDicas::form() const
{
    return static_cast<QWidget*>(parent());
}

void TJanelaDicas::adiciona(QWidget* controle, const Dica& dica)
{
    // Connected only on a control's first tip, so replacing a tip does not pile up connections.
    // The handler uses the pointer purely as a key, since the control is already being destroyed
    // when it runs.
    if (!dicas_.contains(controle))
        connect(controle, &QObject::destroyed, this, [this, controle] { dicas_.remove(controle); });
    dicas_.insert(controle, dica);
    controle->setToolTip(htmlDaDica(dica));
    // The positive duration also marks the control for EstiloDicas, which leaves such tooltips
    // alone.
    controle->setToolTipDuration(10000);
}

// Null when the control has no tip. The result points into dicas_, so it must not be kept across a
// later change to the tips.
const TJanelaDicas::Dica* TJanelaDicas::dica(const QWidget* controle) const
{
    auto it = dicas_.constFind(controle);
    return it == dicas_.constEnd() ? nullptr : &it.value();
}

void CriaJanelaDicas(QWidget* form)
{
    if (!form || g_mostraHint == QLatin1String("N")) {
        JanelaDicas = nullptr;
        return;
    }
    // A form shown again keeps its window and its tips.
    TJanelaDicas* janela = form->findChild<TJanelaDicas*>(QString(), Qt::FindDirectChildrenOnly);
    // The new object is a child of the form and is deleted with it, upon which the QPointer
    // becomes null and AdicionaDica does nothing.
    JanelaDicas = janela ? janela : new TJanelaDicas(form);
}

void AdicionaDica(QWidget* controle, int icone, const QString& texto, const QString& titulo)
{
    // A control whose window system widget is not yet created, or whose area is empty, gets no tip
    // and no error. Tips are therefore added once the form is being shown, not in its constructor.
    if (!controle || !JanelaDicas || !controle->testAttribute(Qt::WA_WState_Created) || controle->rect().isEmpty())
        return;
    TJanelaDicas::Dica d;
    d.icone = (icone >= 0 && icone <= 3) ? icone : 0;
    d.titulo = titulo.left(255);
    d.texto = texto;
    JanelaDicas->adiciona(controle, d);
}

void AplicaEstiloDicas()
{
    static bool aplicado = false;
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app || aplicado)
        return;
    // Set only once an application object exists, so a call made too early does not use up the
    // single installation. A second run would append the style sheet again.
    aplicado = true;
    app->installEventFilter(new EstiloDicas(app));
    app->setStyleSheet(app->styleSheet() + QStringLiteral(
        "\nQToolTip { background-color: #FFFFE1; color: black; border: 1px solid #808080;"
        " border-radius: 6px; padding: 4px; }"));
}

// ------------------------------------------------------------------ panels

namespace {

// Direct children only, so radios of a group nested inside this one are not counted as its own.
QList<QRadioButton*> radiosDoGrupo(QWidget* grupo)
{
    return grupo->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly);
}

bool ehGrupoDeRadios(QWidget* w)
{
    return qobject_cast<QGroupBox*>(w) && !radiosDoGrupo(w).isEmpty();
}

// Edits paint their background from Base and plain containers from Window, so both roles are set
// to serve either kind.
void pintaFundo(QWidget* w, const QColor& cor)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, cor);
    p.setColor(QPalette::Window, cor);
    w->setPalette(p);
}

} // namespace

// False means the caller must not go on saving: the error has been reported and the focus is
// already in the refused edit.
bool TextosGravaveis(QWidget* tela)
{
    const QString recusa = TextoNaoGravavel(tela);
    if (recusa.isEmpty())
        return true;
    TrataErro(ErroDeEntrada(recusa));
    return false;
}

void FocaCampoRecusado(QWidget* campo, const QWidget* tela)
{
    if (!campo)
        return;
    // The page that holds the edit comes to the front, so the user sees what to correct.
    for (QWidget* p = campo; p && p != tela; p = p->parentWidget())
        if (auto* pilha = qobject_cast<QStackedWidget*>(p->parentWidget())) {
            // A QTabWidget keeps its pages in an inner QStackedWidget. Switching through the tab
            // widget keeps the tab bar in step, and the climb continues so that nested pages all
            // come forward.
            if (auto* abas = qobject_cast<QTabWidget*>(pilha->parentWidget()))
                abas->setCurrentWidget(p);
            else
                pilha->setCurrentWidget(p);
        }
    campo->setFocus();
}

// Returns the message for the first edit with refused characters, or an empty string when all
// pass. Edits visited before that one may already have been rewritten in their storable form. Line
// edits with an input mask are skipped.
QString TextoNaoGravavel(QWidget* tela)
{
    if (!tela)
        return {};
    for (QWidget* w : tela->findChildren<QWidget*>()) {
        QString texto;
        auto* linha = qobject_cast<QLineEdit*>(w);
        auto* plano = qobject_cast<QPlainTextEdit*>(w);
        auto* rico = qobject_cast<QTextEdit*>(w);
        if (linha && linha->inputMask().isEmpty())
            texto = linha->text();
        else if (plano)
            texto = plano->toPlainText();
        else if (rico)
            texto = rico->toPlainText();
        else
            continue;
        QString recusados;
        const QString gravavel = br::textoGravavel(texto, &recusados);
        if (!recusados.isEmpty()) {
            FocaCampoRecusado(w, tela);
            return br::mensagemCaracteresRecusados(recusados);
        }
        // Unchanged text is not written back, which spares the edit's cursor, undo history and
        // change signals.
        if (gravavel == texto)
            continue;
        if (linha)
            linha->setText(gravavel);
        else if (plano)
            plano->setPlainText(gravavel);
        else
            rico->setPlainText(gravavel);
    }
    return {};
}

// Reaches only the panel's direct children, so edits inside a nested container keep their content;
// a group box with radios is the one container looked into.
void LimpaPainel(QWidget* painel)
{
    if (!painel)
        return;
    for (QWidget* w : painel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->clear();
        else if (auto* m = qobject_cast<QTextEdit*>(w))
            m->clear();
        else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
            m->clear();
        else if (auto* c = qobject_cast<QCheckBox*>(w))
            c->setChecked(false);
        else if (ehGrupoDeRadios(w)) {
            // Exclusive radios refuse to be all unchecked unless exclusivity is lifted meanwhile.
            for (QRadioButton* r : radiosDoGrupo(w)) {
                // The previous exclusivity is restored per button, so the group behaves as before
                // once it is cleared.
                const bool exclusivo = r->autoExclusive();
                r->setAutoExclusive(false);
                r->setChecked(false);
                r->setAutoExclusive(exclusivo);
            }
        }
    }
}

void HabilitaGrupo(QGroupBox* grupo, bool habilita)
{
    if (!grupo)
        return;
    const QColor fundo = habilita ? QColor(Qt::white) : QApplication::palette().color(QPalette::Button);
    for (QWidget* w : grupo->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        // Input controls change both state and background, push buttons only their state. Check
        // boxes, loose radio buttons and labels are left as they are.
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QDateTimeEdit*>(w)
            || ehGrupoDeRadios(w)) {
            w->setEnabled(habilita);
            pintaFundo(w, fundo);
        } else if (qobject_cast<QAbstractButton*>(w) && !qobject_cast<QCheckBox*>(w)
                   && !qobject_cast<QRadioButton*>(w)) {
            w->setEnabled(habilita);
        }
    }
}

QString VersaoWindows()
{
    return QStringLiteral("XP");
}

// ------------------------------------------------------------------ numeric edits

namespace {

class TFiltroTeclasNumericas : public QObject {
public:
    // The edit is the filter's parent, which ties their lifetimes and lets AceitaSoNumeros find
    // the filter again.
    TFiltroTeclasNumericas(QObject* edit, bool comDecimais) : QObject(edit), comDecimais_(comDecimais) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        return event->type() == QEvent::KeyPress && RecusaTeclaNumerica(watched, static_cast<QKeyEvent*>(event), comDecimais_);
    }

private:
    bool comDecimais_;
};

} // namespace

namespace {

// A point or comma typed into a number with decimals. A first separator is the decimal comma ("1.5"
// is 1,5); a second one after a comma followed by three digits shows that comma was a thousands point
// ("1.234,56" typed comes out as typed); once a thousands point stands, a point is a point; before a
// comma further right, a point is a thousands point; a second decimal comma is refused.
bool SeparadorTeclaNumerica(QLineEdit* e, QChar tecla)
{
    const QString t = e->text();
    // A selection counts as already removed: a comma inside it is in neither `antes` nor `depois`,
    // so it can be typed over.
    const int inicio = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
    const int fim = inicio + (e->hasSelectedText() ? static_cast<int>(e->selectedText().size()) : 0);
    QString antes = t.left(inicio);
    const QString depois = t.mid(fim);
    QString inserido;
    if (depois.contains(u',')) {
        if (tecla == u',')
            return false;
        // With the cursor after the 1 in "1234,56", a point gives "1.234,56".
        inserido = QStringLiteral(".");
    } else if (const int virgula = static_cast<int>(antes.lastIndexOf(u',')); virgula >= 0) {
        const QString grupo = antes.mid(virgula + 1);
        const bool milhar = grupo.size() == 3 && std::all_of(grupo.begin(), grupo.end(), [](QChar c) { return c.isDigit(); });
        // In "1,5" the group "5" is not three digits, so another separator is refused. In "1,234"
        // it is, so a comma gives "1.234," and a point "1.234.".
        if (!milhar || antes.left(virgula).contains(u','))
            return false;
        antes[virgula] = u'.';
        inserido = tecla == u',' ? QStringLiteral(",") : QStringLiteral(".");
    } else if (antes.contains(u'.')) {
        inserido = QString(tecla);
    } else {
        inserido = QStringLiteral(",");
    }
    // Typed over the whole text, so the edit tells it as typed (textEdited, undo).
    e->selectAll();
    e->insert(antes + inserido + depois);
    // Inserting the whole text leaves the cursor at the end; this puts it back right after the
    // separator.
    e->setCursorPosition(static_cast<int>(antes.size() + inserido.size()));
    return true;
}

} // namespace

// True means the key is consumed, either refused with a beep or already written by
// SeparadorTeclaNumerica; false lets the edit handle it. Shortcuts and keys without printable
// text, such as Backspace, pass.
bool RecusaTeclaNumerica(QObject* edit, const QKeyEvent* tecla, bool comDecimais)
{
    if (tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString t = tecla->text();
    if (t.isEmpty() || !t.at(0).isPrint())
        return false;
    const QChar c = t.at(0);
    if (t.size() == 1 && c >= u'0' && c <= u'9')
        return false;
    if (comDecimais && (t == QLatin1String(",") || t == QLatin1String("."))) {
        auto* e = qobject_cast<QLineEdit*>(edit);
        // On a widget that is not a QLineEdit nothing can be rewritten: a point is swallowed
        // silently and a comma goes through.
        if (!e)
            return t == QLatin1String(".");
        if (SeparadorTeclaNumerica(e, c))
            return true;
    }
    QApplication::beep();
    return true;
}

void AceitaSoNumeros(QWidget* edit, bool comDecimais)
{
    if (!edit)
        return;
    // A second call changes the rule: the filter set before gives way.
    for (QObject* filho : edit->findChildren<QObject*>(QString(), Qt::FindDirectChildrenOnly))
        if (dynamic_cast<TFiltroTeclasNumericas*>(filho))
            delete filho;
    edit->installEventFilter(new TFiltroTeclasNumericas(edit, comDecimais));
}
