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

// ------------------------------------------------------------------ message box

namespace {

struct Estilo {
    ui::Buttons botoes;
    ui::Button esperado;
};

// The classic message-box styles 0 to 6 with the answer that counts as agreement. An icon code
// outside the table shifts a style to the next one; the expected answer then follows the buttons
// actually shown, so that no box is left that the user cannot agree to.
Estilo estiloDaCaixa(int estilo)
{
    using ui::Button;
    switch (estilo) {
    case 0: return {Button::Ok, Button::Ok};
    case 1: return {Button::Ok | Button::Cancel, Button::Ok};
    case 2: return {Button::Abort | Button::Retry | Button::Ignore, Button::Ignore};
    case 3: return {Button::Yes | Button::No | Button::Cancel, Button::Yes};
    case 4: return {Button::Yes | Button::No, Button::Yes};
    default: return {Button::Retry | Button::Cancel, Button::Retry};   // 5, and 6 that has no match here
    }
}

} // namespace

bool AvisoUsuario(const QString& texto, const QString& botoes, const QString& icone)
{
    ui::Icon icon = ui::Icon::None;
    int estilo = 0;
    if (icone == QLatin1String("S"))
        icon = ui::Icon::Critical;
    else if (icone == QLatin1String("I"))
        icon = ui::Icon::Information;
    else if (icone == QLatin1String("E") || icone == QLatin1String("A"))
        icon = ui::Icon::Warning;
    else if (icone == QLatin1String("P"))
        icon = ui::Icon::Question;
    else
        estilo = 1;

    if (botoes == QLatin1String("SN"))
        estilo += 4;
    else if (botoes == QLatin1String("RC"))
        estilo += 5;
    else if (botoes == QLatin1String("ARI"))
        estilo += 2;
    else if (botoes != QLatin1String("OK"))
        estilo += 1;   // "OC" and any other code

    const Estilo e = estiloDaCaixa(estilo);
    return ui::message(QStringLiteral("Aviso ao usuário"), texto, icon, e.botoes) == e.esperado;
}

// ------------------------------------------------------------------ balloon tips

namespace {

QString g_mostraHint;

QString htmlDaDica(const TJanelaDicas::Dica& d)
{
    QString html;
    QStyle::StandardPixmap pixmap = QStyle::SP_CustomBase;
    switch (d.icone) {
    case 1: pixmap = QStyle::SP_MessageBoxInformation; break;
    case 2: pixmap = QStyle::SP_MessageBoxWarning; break;
    case 3: pixmap = QStyle::SP_MessageBoxCritical; break;
    default: break;
    }
    if (pixmap != QStyle::SP_CustomBase) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QApplication::style()->standardIcon(pixmap).pixmap(16, 16).save(&buffer, "PNG");
        html += QStringLiteral("<img src=\"data:image/png;base64,%1\"> ")
                    .arg(QString::fromLatin1(png.toBase64()));
    }
    if (!d.titulo.isEmpty())
        html += QStringLiteral("<b>%1</b>").arg(d.titulo.toHtmlEscaped());
    if (!html.isEmpty())
        html += QStringLiteral("<br>");
    QString texto = d.texto.toHtmlEscaped();
    texto.replace(QLatin1String("\r\n"), QLatin1String("<br>")).replace(QLatin1Char('\r'), QLatin1String("<br>"))
         .replace(QLatin1Char('\n'), QLatin1String("<br>"));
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
        const QString texto = Qt::mightBeRichText(w->toolTip()) ? w->toolTip()
            : QStringLiteral("<p align=\"right\">%1</p>").arg(w->toolTip().toHtmlEscaped());
        QToolTip::showText(static_cast<QHelpEvent*>(ev)->globalPos(), texto, w, QRect(), 10000);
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
    if (!dicas_.contains(controle))
        connect(controle, &QObject::destroyed, this, [this, controle] { dicas_.remove(controle); });
    dicas_.insert(controle, dica);
    controle->setToolTip(htmlDaDica(dica));
    controle->setToolTipDuration(10000);
}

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
    JanelaDicas = janela ? janela : new TJanelaDicas(form);
}

void AdicionaDica(QWidget* controle, int icone, const QString& texto, const QString& titulo)
{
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
    aplicado = true;
    app->installEventFilter(new EstiloDicas(app));
    app->setStyleSheet(app->styleSheet() + QStringLiteral(
        "\nQToolTip { background-color: #FFFFE1; color: black; border: 1px solid #808080;"
        " border-radius: 6px; padding: 4px; }"));
}

// ------------------------------------------------------------------ one-field lookups

namespace {

void exigeNomes(const QString& campo, const QString& chave, const QString& tabela)
{
    for (const QString* nome : {&campo, &chave, &tabela})
        if (!isSqlIdentifier(*nome))
            throw DbError(QStringLiteral("Nome inválido na consulta: %1").arg(*nome));
}

// One statement on a query of its own, freed before returning; `ler` takes the field of the row
// found. A text key is cast to the value's own length: a parameter typed as the key column
// would refuse a value longer than the column instead of finding no row.
template <class Leitura>
auto consultaUmCampo(const QString& campo, const QString& chave, const QString& tabela, Database& db,
                     const QString& valor, bool numerico, Leitura ler,
                     const QString& chaveExtra = QString(), const QVariant& valorExtra = QVariant())
{
    exigeNomes(campo, chave, tabela);
    if (!chaveExtra.isEmpty() && !isSqlIdentifier(chaveExtra))
        throw DbError(QStringLiteral("Nome inválido na consulta: %1").arg(chaveExtra));
    Query q(db);
    QString sql = QStringLiteral("select %1 from %2 where %3 = ").arg(campo, tabela, chave);
    sql += numerico ? QStringLiteral("cast(:VALOR as double precision)")
                    : QStringLiteral("cast(:VALOR as varchar(%1))").arg(valor.size());
    if (!chaveExtra.isEmpty())
        sql += QStringLiteral(" and %1 = :EXTRA").arg(chaveExtra);
    q.setSql(sql);
    q.setParam(QStringLiteral("VALOR"), valor);
    if (!chaveExtra.isEmpty())
        q.setParam(QStringLiteral("EXTRA"), valorExtra);
    q.open();
    using Resultado = decltype(ler(q.field(0)));
    return q.eof() ? Resultado() : ler(q.field(0));
}

// As the classic field's text on a Brazilian workstation: "12,5" with no trailing zeros,
// "31/12/2024"; null as empty.
QString comoTexto(const Field& f)
{
    if (f.isNull())
        return QString();
    if (f.type() == FieldType::Decimal) {
        QString t = f.asDecimal().toString(QLatin1Char(','));
        if (t.contains(u',')) {
            while (t.endsWith(u'0'))
                t.chop(1);
            if (t.endsWith(u','))
                t.chop(1);
        }
        return t;
    }
    if (f.type() == FieldType::Float)
        return br::general(f.asFloat());
    return f.displayText();
}

double comoNumero(const Field& f)
{
    return f.asFloat();
}

} // namespace

QString BuscaCampo(const QString& campo, const QString& chave, const QString& tabela, Database& db,
                   const QString& valor)
{
    const QString v = valor.trimmed();
    return v.isEmpty() ? QString() : consultaUmCampo(campo, chave, tabela, db, v, false, comoTexto);
}

QString BuscaCampoNumerico(const QString& campo, const QString& chave, const QString& tabela,
                           Database& db, const QString& valor)
{
    const QString v = valor.trimmed();
    return v.isEmpty() ? QString() : consultaUmCampo(campo, chave, tabela, db, v, true, comoTexto);
}

QString BuscaCampoNumerico(const QString& campo, const QString& chave, const QString& tabela,
                           Database& db, const QString& valor, const QString& chaveExtra,
                           const QVariant& valorExtra)
{
    const QString v = valor.trimmed();
    return v.isEmpty() ? QString()
                       : consultaUmCampo(campo, chave, tabela, db, v, true, comoTexto, chaveExtra, valorExtra);
}

QVariantMap BuscaLinha(Database& db, const QString& sql, const QVariantMap& parametros)
{
    QVariantMap linha;
    Query q(db);
    q.setSql(sql);
    for (auto it = parametros.begin(); it != parametros.end(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    if (!q.eof())
        for (int i = 0; i < q.fieldCount(); ++i)
            linha.insert(q.field(i).name().toUpper(), q.field(i).value());
    return linha;
}

std::vector<QVariantMap> BuscaLinhas(Database& db, const QString& sql, const QVariantMap& parametros)
{
    std::vector<QVariantMap> linhas;
    Query q(db);
    q.setSql(sql);
    for (auto it = parametros.begin(); it != parametros.end(); ++it)
        q.setParam(it.key(), it.value());
    for (q.open(); !q.eof(); q.next()) {
        QVariantMap linha;
        for (int i = 0; i < q.fieldCount(); ++i)
            linha.insert(q.field(i).name().toUpper(), q.field(i).value());
        linhas.push_back(std::move(linha));
    }
    return linhas;
}

double BuscaValor(const QString& campo, const QString& chave, const QString& tabela, Database& db,
                  const QString& valor)
{
    const QString v = valor.trimmed();
    return v.isEmpty() ? 0.0 : consultaUmCampo(campo, chave, tabela, db, v, false, comoNumero);
}

QString BuscaCampoSemTrim(const QString& campo, const QString& chave, const QString& tabela,
                          Database& db, const QString& valor)
{
    return valor.isEmpty() ? QString() : consultaUmCampo(campo, chave, tabela, db, valor, false, comoTexto);
}

QString SeStr(bool condicao, const QString& seVerdadeiro, const QString& seFalso)
{
    return condicao ? seVerdadeiro : seFalso;
}

QVariant SeVariant(bool condicao, const QVariant& seVerdadeiro, const QVariant& seFalso)
{
    return condicao ? seVerdadeiro : seFalso;
}

// ------------------------------------------------------------------ panels

namespace {

QList<QRadioButton*> radiosDoGrupo(QWidget* grupo)
{
    return grupo->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly);
}

bool ehGrupoDeRadios(QWidget* w)
{
    return qobject_cast<QGroupBox*>(w) && !radiosDoGrupo(w).isEmpty();
}

void pintaFundo(QWidget* w, const QColor& cor)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, cor);
    p.setColor(QPalette::Window, cor);
    w->setPalette(p);
}

} // namespace

bool TextosGravaveis(QWidget* tela)
{
    const QString recusa = TextoNaoGravavel(tela);
    if (recusa.isEmpty())
        return true;
    TrataErro(ErroDeEntrada(recusa));
    return false;
}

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
            // The page that holds the edit comes to the front, so the user sees what to correct.
            for (QWidget* p = w; p && p != tela; p = p->parentWidget())
                if (auto* pilha = qobject_cast<QStackedWidget*>(p->parentWidget())) {
                    if (auto* abas = qobject_cast<QTabWidget*>(pilha->parentWidget()))
                        abas->setCurrentWidget(p);
                    else
                        pilha->setCurrentWidget(p);
                }
            w->setFocus();
            return br::mensagemCaracteresRecusados(recusados);
        }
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
    const int inicio = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
    const int fim = inicio + (e->hasSelectedText() ? static_cast<int>(e->selectedText().size()) : 0);
    QString antes = t.left(inicio);
    const QString depois = t.mid(fim);
    QString inserido;
    if (depois.contains(u',')) {
        if (tecla == u',')
            return false;
        inserido = QStringLiteral(".");
    } else if (const int virgula = static_cast<int>(antes.lastIndexOf(u',')); virgula >= 0) {
        const QString grupo = antes.mid(virgula + 1);
        const bool milhar = grupo.size() == 3 && std::all_of(grupo.begin(), grupo.end(), [](QChar c) { return c.isDigit(); });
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
    e->setCursorPosition(static_cast<int>(antes.size() + inserido.size()));
    return true;
}

} // namespace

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
