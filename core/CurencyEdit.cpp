#include "core/CurencyEdit.h"

#include "core/ConcluiEdicao.h"

#include "core/ErroAplicacao.h"
#include "db/BrLocale.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>

#include <algorithm>

namespace {

// The typed text as the edit reads it: digits and the comma kept, a point with one or two digits
// after it taken as the decimal comma, thousands points dropped; a '-' or '(' anywhere makes it
// negative. An emptied text is zero.
QString moedaTextoNormalizado(const QString& t, bool& negativo)
{
    negativo = t.contains(u'-') || t.contains(u'(');
    QString r;
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c.isDigit() || c == u',') {
            r += c;
        } else if (c == u'.') {
            const int depois = static_cast<int>(t.size()) - i - 1;
            if (depois == 1 || depois == 2)
                r += u',';          // a decimal point typed as a point
            else if (depois == 0)
                r += c;             // kept, and the text is then not a number
            // more than two after it: a thousands point, dropped
        }
    }
    if (r.isEmpty())
        r = QStringLiteral("0,00");
    return r;
}

// The normalized text as an exact number: digits, at most one comma, at least one digit.
std::optional<Decimal> moedaLeNormalizado(const QString& r, bool negativo)
{
    if (!br::leNumero(r))
        return std::nullopt;
    const std::optional<Decimal> d = Decimal::parse(r);
    if (!d)
        return std::nullopt;
    return negativo ? Decimal(-d->units(), d->scale()) : *d;
}

// Moving to another window or opening the context menu is not leaving the field.
bool focoPassageiro(Qt::FocusReason r)
{
    return r == Qt::PopupFocusReason || r == Qt::ActiveWindowFocusReason;
}

} // namespace

TCurencyEdit::TCurencyEdit(QWidget* parent) : QLineEdit(parent)
{
    resize(121, 25);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    posColor_ = palette().color(QPalette::Text);
    mostra();
}

double TCurencyEdit::Value() const
{
    // The text last shown stands for the number behind it (which may hold more decimals).
    if (text() == mostrado_)
        return value_;
    const std::optional<Decimal> lido = leitura();
    return lido ? lido->toDouble() : value_;
}

std::optional<Decimal> TCurencyEdit::leitura() const
{
    if (text() == mostrado_)
        return Decimal::fromDouble(value_, std::max<int>(2, decimalPlaces_) + 4);
    bool negativo = false;
    const QString r = moedaTextoNormalizado(text(), negativo);
    return moedaLeNormalizado(r, negativo);
}

std::optional<Decimal> TCurencyEdit::ValorExato(int escala) const
{
    const std::optional<Decimal> lido = leitura();
    return lido ? lido->rescaled(escala) : std::nullopt;
}

QString TCurencyEdit::NomeDoCampo() const
{
    return ::NomeDoCampo(this);
}

Decimal TCurencyEdit::LeValor(const QString& nome, int escala, bool naoNegativo)
{
    const QString campo = nome.isEmpty() ? NomeDoCampo() : nome;
    const std::optional<Decimal> valor = ValorExato(escala);
    if (!valor) {
        setFocus();
        throw ErroDeEntrada(QStringLiteral("%1: ").arg(campo) + br::mensagemNumeroInvalido(text()));
    }
    if (naoNegativo && valor->units() < 0) {
        setFocus();
        throw ErroDeEntrada(QStringLiteral("O campo \"%1\" não pode ser negativo.").arg(campo));
    }
    return *valor;
}

void TCurencyEdit::setValue(double value)
{
    value_ = value;
    mostra();
}

void TCurencyEdit::setDisplayFormat(const QString& format)
{
    displayFormat_ = format;
    mostra();
}

void TCurencyEdit::setDecimalPlaces(quint16 places)
{
    decimalPlaces_ = places;
    mostra();
}

void TCurencyEdit::setPosColor(const QColor& color)
{
    posColor_ = color;
    mostra();
}

void TCurencyEdit::setNegColor(const QColor& color)
{
    negColor_ = color;
    mostra();
}

void TCurencyEdit::mostra()
{
    displayFormat_ = QStringLiteral(",0.00");
    // Quantities typed with three decimals are shown with them, so that no digit typed is lost
    // to the display's rounding.
    const int decimais = std::max<int>(2, decimalPlaces_);
    setText(br::number(value_, decimais, true));
    mostrado_ = text();
    QPalette p = palette();
    p.setColor(QPalette::Text, value_ >= 0 ? posColor_ : negColor_);
    setPalette(p);
}

bool TCurencyEdit::aceitaTecla(QChar tecla, bool backspace) const
{
    const QString t = text();
    const int inicio = hasSelectedText() ? selectionStart() : cursorPosition();
    const int selecionados = hasSelectedText() ? static_cast<int>(selectedText().size()) : 0;

    if (!backspace && !tecla.isDigit() && tecla != u',' && tecla != u'-' && tecla != u'.')
        return false;
    if (tecla == u',' && t.contains(u','))
        return false;
    if (tecla == u'-') {
        if (t.contains(u'-') || inicio != 0)
            return false;
    } else if (t.contains(u'-') && inicio == 0 && selecionados == 0) {
        return false;   // nothing goes before the sign
    }
    if (backspace)
        return true;
    const QString novo = t.left(inicio) + tecla + t.mid(inicio + selecionados);
    const int virgula = static_cast<int>(novo.indexOf(u','));
    if (virgula >= 0 && novo.size() - virgula - 1 > decimalPlaces_)
        return false;
    if (novo.lastIndexOf(u'-') > 0)
        return false;
    return true;
}

void TCurencyEdit::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Enter never reaches the text, nor the form's default button: the forms move to the next
    // field with their own key handlers.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        event->accept();
        return;
    }
    const bool backspace = key == Qt::Key_Backspace;
    const QString texto = event->text();
    const bool atalho = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool caractere = !atalho && !texto.isEmpty() && texto.at(0).isPrint();
    if (backspace || caractere) {
        if (texto.size() > 1 || !aceitaTecla(backspace ? QChar() : texto.at(0), backspace)) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void TCurencyEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (focoPassageiro(event->reason()))
        return;
    selectAll();
    Q_EMIT OnEnter();
}

void TCurencyEdit::focusOutEvent(QFocusEvent* event)
{
    if (!focoPassageiro(event->reason())) {
        // A text left as it was shown is not read again: its rounding would replace the number.
        if (text() != mostrado_)
            leTexto();
        mostra();
    }
    QLineEdit::focusOutEvent(event);
    if (!focoPassageiro(event->reason()))
        Q_EMIT OnExit();
}

void TCurencyEdit::leTexto()
{
    bool negativo = false;
    const QString r = moedaTextoNormalizado(text(), negativo);
    setText(r);
    if (const std::optional<Decimal> lido = moedaLeNormalizado(r, negativo))
        value_ = lido->toDouble();
    else
        QApplication::beep();
}
