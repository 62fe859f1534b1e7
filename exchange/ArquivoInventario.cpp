/*
 * Turns one inventory record into a line of fixed positions and back. Both directions count on the
 * same offsets: store at 0, date at 4, product at 15, quantity at 30, status at 46 and colour from
 * 48, so a width changed in one must change in the other.
 */
#include "exchange/ArquivoInventario.h"

#include "exchange/ArquivoMovimento.h"

#include <QRegularExpression>

#include <cmath>

QString EscreveRegistroInventario(const RegistroInventario& r)
{
    // The form pads but does not cut, so an overflow shows in the length: 12345678,500000 just
    // fills the 15.
    const QString quantidade = FormaQuantidadeMovimento(r.quantidade, 15);
    if (quantidade.size() > 15)
        throw ErroArquivoMovimento(QStringLiteral("O saldo do produto %1 (%2) não cabe no arquivo de inventário.")
                                       .arg(r.produto.trimmed(), quantidade.trimmed()));
    return r.loja.leftJustified(3, QLatin1Char(' '), true) + QLatin1Char(',') + r.data.toString(QStringLiteral("dd/MM/yyyy"))
           + QLatin1Char(',') + r.produto.leftJustified(14, QLatin1Char(' '), true) + QLatin1Char(',') + quantidade
           + QLatin1Char(',') + r.status.leftJustified(1, QLatin1Char(' '), true) + QLatin1Char(',') + r.cor;
}

RegistroInventario LeRegistroInventario(const QString& linha)
{
    RegistroInventario r;
    r.loja = linha.mid(0, 3).trimmed();
    r.produto = linha.mid(15, 14).trimmed();
    const QString dataTexto = linha.mid(4, 10).trimmed();
    r.data = QDate::fromString(dataTexto, QStringLiteral("dd/MM/yyyy"));
    if (!r.data.isValid())
        throw ErroArquivoMovimento(QStringLiteral("A data \"%1\" do inventário não é válida.").arg(dataTexto));
    QString q = linha.mid(30, 15).trimmed();
    // Dots are dropped as thousands separators: "1.234,5" becomes "1234,5" and is read as 1234.5.
    q.remove(QLatin1Char('.'));
    static const QRegularExpression numero(QStringLiteral("^[-+]?\\d+(,\\d*)?$"));
    if (!numero.match(q).hasMatch())
        throw ErroArquivoMovimento(QStringLiteral("A quantidade \"%1\" do inventário não é válida.").arg(q));
    r.quantidade = std::round(q.replace(QLatin1Char(','), QLatin1Char('.')).toDouble() * 1e6) / 1e6;
    r.status = linha.mid(46, 1).trimmed();
    // The comma alone sets comCor, so a row with an empty colour stays distinct from a record that
    // names none.
    if (linha.size() > 47 && linha.at(47) == QLatin1Char(',')) {
        r.comCor = true;
        r.cor = linha.mid(48);
    }
    return r;
}
