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

// The 14 characters of a CNPJ, punctuated (99.999.999/9999-99) or not: its digits and letters, the
// letters in upper case; a shorter text gives what it holds.
QString CnpjDaLoja(const QString& cgc);
// The 8 digits of a CEP kept as 99999-999 or as digits.
QString CepDaLoja(const QString& cep);
// The digits of a document, phone or code field (CPF, state registration, NCM), at most `maximo`
// of them (0: all); the file takes such fields without punctuation.
QString DigitosEfd(const QString& texto, int maximo = 0);
// A phone's digits (area code and number, at most 11), up to an extension written after a letter
// ("(21) 2233-4455 R12" "2122334455").
QString FoneEfd(const QString& texto);
// CST_ICMS of an item: the goods' origin (one digit, "0" when none is kept) before the two-digit
// code of the regular regime (table B): the product's CST, else its tax code when that is a CST
// ("60 "). A Simples Nacional code (CSOSN: 101 to 900) says nothing in table B, so a product kept
// with one and no CST is in other situations ("90"), as one without any code; a three-digit code
// that is no CSOSN holds its origin already and goes as it is.
QString CstIcmsEfd(const QString& origem, const QString& cst, const QString& codigo);
// C100's IND_FRT in layout `versao` (0000's COD_VER as a number) of the purchase form's freight
// code: "0" by a third party, "1" by the issuer, "2" by the recipient, "3" no freight charged (the
// codes of the first layouts, "9" once stored for none). Until 2011 the file takes them as they are
// (none as "9"); from 2012 on the issuer (the sender) is "0", the recipient "1", a third party "2"
// and none "9". A purchase kept without a code has no freight known: "9".
QString IndicadorFreteEfd(const QString& codigoCompra, int versao);

// The layout version (0000's COD_VER, "007", "018") of the period that begins on `inicio`: the
// version in force on that day, by the published table of versions by period; a day before the
// first version takes the first.
QString VersaoLeiauteEfd(const QDate& inicio);

} // namespace efd
