#pragma once
// The number and date forms of the NF-e import text file. Pure functions: no workstation setting
// (decimal separator, grouping, time zone) takes part, except through the clock a caller passes.
//
// Amounts are rounded half away from zero on the value's shortest decimal text, the text that reads
// back as the same double (2.675 is "2.675", so it gives 2.68, not the 2.67 of its binary expansion).
// No size is refused and every amount keeps its decimals: the issuing program takes the value as
// written, so a cent lost on a large amount would be a wrong figure on a legal document.
#include <QDateTime>
#include <QString>

namespace nfe {

// Two decimals, "." before them, "-" in front of a negative value, no grouping: 1234.5 "1234.50",
// -0.5 "-0.50", 0.004 "0.00" (a value that rounds to zero has no sign).
QString DecimalNfe(double valor);
// Four decimals, the same way: 3 "3.0000", 1.234 "1.2340", 12.3456 "12.3456".
QString QuatroCasasNfe(double valor);
// Three decimals, the same way (weights): 12.5 "12.500", 0 "0.000".
QString PesoNfe(double valor);
// The NF-e decimal form, empty where it is "0.00" (the optional amounts of an item).
QString DecimalOuVazio(double valor);
// Whole numbers (the note's number, codes): decimal digits, no blanks, no grouping.
QString NumeroNfe(qint64 valor);

// An access key without its blanks or punctuation: its digits, and the letters (in upper case) that
// an issuer's alphanumeric CNPJ puts in places 7 to 20; a letter elsewhere is no part of a key.
QString ChaveAcessoNfe(const QString& texto);

// yyyy-mm-dd.
QString DataNfe(const QDate& data);
// The offset from UTC as the layout writes it: "-03:00", "+00:00".
QString DeslocamentoNfe(int segundos);
// Date, "T", hh:mm:ss and the offset of that moment.
QString DataHoraNfe(const QDateTime& momento);

// Where the writers read today's date, the time of day and the offset from UTC. The workstation's
// clock in the program; a fixed moment in tests.
class RelogioNfe {
public:
    virtual ~RelogioNfe() = default;
    // Now, local time with its offset.
    virtual QDateTime agora() const;
    // The workstation's offset from UTC at a local date and time (the exit of a sale).
    virtual int deslocamentoEm(const QDate& data, const QTime& hora) const;
};

// A clock that always reads one moment and one offset.
class RelogioFixoNfe : public RelogioNfe {
public:
    explicit RelogioFixoNfe(QDateTime momento) : momento_(std::move(momento)) {}
    QDateTime agora() const override { return momento_; }
    int deslocamentoEm(const QDate&, const QTime&) const override { return momento_.offsetFromUtc(); }

private:
    QDateTime momento_;
};

} // namespace nfe
