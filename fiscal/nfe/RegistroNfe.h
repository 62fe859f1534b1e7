#pragma once
// The NF-e import text file: one note per file, one record per line, the record's tag followed by
// its fields, each after one "|". The state's issuing program reads the fields by position, so a
// record is kept as its list of fields and joined in one place only.
//
// A text that comes from the database or from a user goes in through `texto`, which writes every
// "|" and every character below 32 as a blank: a pipe or a line break in a name or a memo would
// otherwise add fields, or whole records, to a fiscal document. The layout's own pieces (tags,
// fixed codes, the number and date forms) go in through `fixo` as they are.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace nfe {

class RegistroNfe {
public:
    // An empty line: the layout writes one for an item's record slot that stays empty.
    RegistroNfe() = default;
    explicit RegistroNfe(const QString& tag) { campos_ << tag; }

    RegistroNfe& texto(const QString& valor);
    RegistroNfe& fixo(const QString& valor);
    RegistroNfe& vazio() { return fixo(QString()); }
    // The closing "|" of the records whose layout shows one: an empty last field.
    RegistroNfe& fecha() { return vazio(); }

    bool linhaVazia() const { return campos_.isEmpty(); }
    const QString& tag() const;
    // Field n of the record (0 is the tag); empty past the last field.
    QString campo(int n) const { return campos_.value(n); }
    int quantidade() const { return static_cast<int>(campos_.size()); }
    QString linha() const { return campos_.join(QLatin1Char('|')); }

private:
    QStringList campos_;
};

// A text of the database or of a user as a field: "|" and the characters below 32 as blanks.
QString CampoLimpo(const QString& valor);
// Blanks and control characters (every character of code 32 or below) cut at both ends.
QString AparaControles(const QString& valor);

// The lines of one note, in their order.
class ArquivoNfe {
public:
    void adiciona(const RegistroNfe& registro) { registros_.push_back(registro); }
    const std::vector<RegistroNfe>& registros() const { return registros_; }
    QStringList linhas() const;
    // The first record with this tag, or an empty line when there is none.
    RegistroNfe registro(const QString& tag) const;
    // The file's bytes: Windows-1252, every line (the last too) ended by CR LF, no byte-order mark.
    QByteArray bytes() const;

private:
    std::vector<RegistroNfe> registros_;
};

} // namespace nfe
