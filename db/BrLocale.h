#pragma once
// Every number, amount and date the user sees is formatted for Brazil, whatever the machine's locale.
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QByteArray>
#include <QTime>

#include <optional>

namespace br {

const QLocale& locale();

// A number with the given decimals; thousands separators when asked ("1.234,50").
QString number(double value, int decimals, bool thousands = true);
// A number as the reports write it, with thousands separators: rounded to `precision` significant
// digits, then shown with `decimals` decimals (digits past the precision printed as zeros); a value
// with more integer digits than the precision in the scientific form ("1,234568E7"). Amounts take
// precision 14 or 15, percentages 7.
QString numberPrecision(double value, int precision, int decimals);
// The whole number nearest to a floating value, a half going to the even neighbour (2,5 -> 2).
qint64 wholeEven(double value);
// The shortest general form ("1234,5").
QString general(double value);
// The classic display formats: "#,##0.00", ",0.00", "0.000", "0", "R$ #,##0.00".
QString formatFloat(const QString& format, double value);
// Date formats written "dd/mm/yyyy", "dd/mm/yy hh:nn" and the like.
QString formatDateTime(const QString& format, const QDateTime& value);
QString date(const QDate& d);           // dd/MM/yyyy
QString dateTime(const QDateTime& dt);  // dd/MM/yyyy hh:mm:ss
QString time(const QTime& t);           // hh:mm:ss

// ------------------------------------------------------------ reading numbers
// An amount or quantity as typed or pasted in Brazil: an optional sign, digits with '.' only as
// the thousands separator (groups of three) and ',' as the decimal comma ("1.234,56", "-0,5",
// "1234"). An empty text is 0. Anything else ("1.5", "1e30", "inf", "1.2.3", more than 15
// integer digits) is refused: nullopt.
std::optional<double> leNumero(const QString& texto);
// The message for a number leNumero refused.
QString mensagemNumeroInvalido(const QString& texto);
// A percentage rate as typed ("17,5", "18") or shown, kept to its two decimals as the rate columns
// hold it (17,555 gives 17,56); nullopt where leNumero refuses the text.
std::optional<double> leTaxa(const QString& texto);
// A rate kept to the two decimals the rate columns hold (17,555 gives 17,56; 17,5 stays 17,5).
double taxaGravada(double valor);
// A rate as a clerk reads it in an edit: a whole rate without decimals ("18"), any other with its two
// ("17,50"), so that a rate with decimals is never shown, and then kept, rounded to a whole one.
QString taxa(double valor);

// ------------------------------------------------------------ texts the database keeps
// The database stores one Windows-1252 byte a character, as the workstations always did.
QString deWindows1252(const QByteArray& bytes);
// Characters Windows-1252 cannot hold become '?'; textoGravavel refuses them before a save.
QByteArray paraWindows1252(const QString& texto);
bool cabeEmWindows1252(char32_t c);
// Upper case that stays inside Windows-1252: "µ" is kept instead of turning Greek.
QString maiusculas(const QString& texto);
// The text as it is saved: typographic quotes and dashes become their plain forms. The
// characters that still do not fit are put (each once) into `recusados`, empty when all fit.
QString textoGravavel(const QString& texto, QString* recusados);
// "Os caracteres ... não podem ser gravados. Retire-os do texto."
QString mensagemCaracteresRecusados(const QString& recusados);

} // namespace br
