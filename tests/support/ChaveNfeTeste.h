#pragma once
// The access key of a test note, with its check digit: the state's code, the year and month, the
// issuer's document in fourteen places, the model, the series, the number, the emission form 1 and
// the number again as its code (the imports and the key rule refuse a key whose digit is wrong).
#include "core/Documentos.h"

#include <QDate>
#include <QString>

inline QString ChaveNfeTeste(const QString& uf, const QString& aamm, const QString& emitente, int serie, int numero,
                             const QString& modelo = QStringLiteral("55"))
{
    const QString semDigito = uf + aamm + emitente + modelo + QStringLiteral("%1").arg(serie, 3, 10, QLatin1Char('0')) +
                              QStringLiteral("%1").arg(numero, 9, 10, QLatin1Char('0')) + QStringLiteral("1") +
                              QStringLiteral("%1").arg(numero, 8, 10, QLatin1Char('0'));
    return semDigito + QString::number(DigitoChaveNfe(semDigito));
}

// The same key of a note issued this month.
inline QString ChaveNfeDoMesTeste(const QString& uf, const QString& emitente, int serie, int numero)
{
    return ChaveNfeTeste(uf, QDate::currentDate().toString(QStringLiteral("yyMM")), emitente, serie, numero);
}
