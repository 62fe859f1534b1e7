#pragma once
// What the windows of the fiscal tables (fiscal classifications, CFOP, ICMS rates, fiscal
// printers) share: the key filter of their number edits, the reading of a decimal typed with a
// comma, and a list whose deletion question is its own.
#include "core/ListaCadastro.h"

#include <QString>

class QLineEdit;

// Lets through only the characters of `aceitos` and Backspace; `pontoEmVirgula` types a "." as
// ","; `enterBipa` drops Enter too. Anything else beeps and is dropped. Keys that type nothing
// (arrows, Page Down, Esc, Ctrl combinations) go on as usual.
void AceitaTeclas(QLineEdit* edit, const QString& aceitos, bool pontoEmVirgula = false, bool enterBipa = false);

// A number written with "," as the decimal separator and no thousands separator ("17,5", "3",
// ",5"); false for anything else (two commas, a lone comma, a point, letters), with the value
// left untouched.
bool LeDecimalVirgula(const QString& texto, double* valor);
// The same, throwing a message that names the field when the text is not such a number: the
// save fails before anything is written.
double DecimalVirgula(const QString& texto, const QString& campo);

// A number as the dialogs show it for editing: plain, comma for decimals, no thousands ("17,5",
// "0" for null).
QString DecimalParaEdicao(const QVariant& valor);

// The fiscal tables' lists: the common flow (each may ask its own deletion question).
class TListaFiscal : public TListaCadastro {
    Q_OBJECT
public:
    using TListaCadastro::TListaCadastro;
};
