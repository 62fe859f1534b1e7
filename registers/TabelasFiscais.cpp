/*
 * Filters the keys typed into number edits and converts decimals between text and value.
 * AceitaTeclas attaches a filter that lives as long as its edit. DecimalVirgula wraps
 * LeDecimalVirgula and turns its false result into an exception, while DecimalParaEdicao goes the
 * other way, from a stored value to text.
 */
#include "registers/TabelasFiscais.h"

#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/UnitUtil.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/BrLocale.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>

#include <stdexcept>

namespace {

class TFiltroTeclas : public QObject {
public:
    TFiltroTeclas(QLineEdit* edit, const QString& aceitos, bool pontoEmVirgula, bool enterBipa)
        : QObject(edit), aceitos_(aceitos), pontoEmVirgula_(pontoEmVirgula), enterBipa_(enterBipa)
    {
        // The edit is also the parent, so the filter is destroyed with it.
        edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Returning false hands the event to the edit; returning true drops it.
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (!enterBipa_)
                return false;
            QApplication::beep();
            return true;
        }
        // Tested before the accepted set, otherwise shortcuts such as Ctrl+C would beep.
        if (k->key() == Qt::Key_Backspace || k->text().isEmpty() || !k->text().at(0).isPrint()
            || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        const QChar c = k->text().at(0);
        if (c == QLatin1Char('.') && pontoEmVirgula_) {
            // Inserted directly, so the comma enters even when `aceitos` does not list it. The
            // original "." must then be dropped, or both would appear.
            static_cast<QLineEdit*>(watched)->insert(QStringLiteral(","));
            return true;
        }
        if (aceitos_.contains(c))
            return false;
        QApplication::beep();
        return true;
    }

private:
    QString aceitos_;
    bool pontoEmVirgula_;
    bool enterBipa_;
};

} // namespace

void AceitaTeclas(QLineEdit* edit, const QString& aceitos, bool pontoEmVirgula, bool enterBipa)
{
    // Not a leak: the constructor parents the filter to the edit. A second call adds another
    // filter beside the first.
    new TFiltroTeclas(edit, aceitos, pontoEmVirgula, enterBipa);
}

bool LeDecimalVirgula(const QString& texto, double* valor)
{
    // Blank is no number here; everything else as every amount of the system is read.
    const std::optional<double> lido = texto.trimmed().isEmpty() ? std::nullopt : br::leNumero(texto);
    if (lido)
        *valor = *lido;
    return lido.has_value();
}

double DecimalVirgula(const QString& texto, const QString& campo)
{
    double v = 0;
    // The caller must be ready to catch this; the message quotes the text without its outer
    // blanks.
    if (!LeDecimalVirgula(texto, &v))
        throw std::invalid_argument(QStringLiteral("'%1' não é um valor válido para %2.").arg(texto.trimmed(), campo).toStdString());
    return v;
}

QString DecimalParaEdicao(const QVariant& valor)
{
    return br::general(dbvalue::toDouble(valor));
}
