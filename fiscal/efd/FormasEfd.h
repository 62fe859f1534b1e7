#pragma once
// The value forms of the EFD ICMS/IPI file. Pure functions: no workstation setting (decimal
// separator, grouping) takes part. Amounts are worked on their decimal value, rounded half away
// from zero, a comma before the decimals, no grouping, "-" before a negative value.
#include "db/Decimal.h"

#include <QDate>
#include <QString>

class Field;

namespace efd {

// ddmmyyyy; empty for an empty date.
QString DataEfd(const QDate& data);
// The value with `casas` decimals: 1234.5 "1234,50", -10 "-10,00", a value that rounds to zero "0,00".
QString ValorEfd(const Decimal& valor, int casas);
// The decimal value of a column: a NUMERIC as stored, a DOUBLE as its shortest decimal text (2.675
// is 2.675, not its binary expansion), an empty column as zero.
Decimal DecimalEfd(const Field& campo);
Decimal DecimalDeDouble(double valor);
// The exact product, rounded half away from zero to `casas` decimals. Throws ErroDeEntrada when it
// does not fit.
Decimal ProdutoEfd(const Decimal& a, const Decimal& b, int casas);

// The 14 digits of a CNPJ the store register keeps punctuated (99.999.999/9999-99): characters
// 1-2, 4-6, 8-10, 12-15 and 17-18; a shorter text gives what those positions hold.
QString CnpjDaLoja(const QString& cgc);
// The 8 digits of a CEP kept as 99999-999: characters 1-5 and 7-9.
QString CepDaLoja(const QString& cep);

// The layout version (0000's COD_VER, "007", "018") of the period that begins on `inicio`: the
// version in force on that day, by the published table of versions by period; a day before the
// first version takes the first.
QString VersaoLeiauteEfd(const QDate& inicio);

} // namespace efd
