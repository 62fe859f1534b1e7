#pragma once
// The NF-e import text file: one note per file, one record per line, the record's tag followed by
// its fields, each after one "|". The state's issuing program reads the fields by position, so a
// record is kept as its list of fields and joined in one place only.
//
// Layouts 3.10 and 4.00 follow every field with "|", so an importer that counts fields finds each
// record whole; layout 2.00, of which no public description is at hand, keeps the shapes its writers
// have always given it.
//
// A text that comes from the database or from a user goes in through `texto`, which writes every
// "|" and every character below 32 as a blank: a pipe or a line break in a name or a memo would
// otherwise add fields, or whole records, to a fiscal document. A note's file (`ArquivoNfe`) takes
// those texts without blanks at their ends, as the schema's strings take them. The layout's own pieces (tags,
// fixed codes, the number and date forms) go in through `fixo` as they are.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace nfe {

// The layout a writer targets: 3.10, 4.00 and the free issuer's 4.00 variant (the sharing totals in
// W04c, W04e and W04g, the payment in YA and YA01). 2.00 is no writer's any more; the record builders
// keep its shapes.
enum class LayoutNfe { V200, V310, V400, V400Simples };

class RegistroNfe {
public:
    // An empty line: the layout writes one for an item's record slot that stays empty.
    RegistroNfe() = default;
    explicit RegistroNfe(const QString& tag) { campos_ << tag; }

    RegistroNfe& texto(const QString& valor);
    RegistroNfe& fixo(const QString& valor);
    RegistroNfe& vazio() { return fixo(QString()); }
    // `n` empty fields: the layout's fields for which the system has no value.
    RegistroNfe& vazios(int n);
    // Field n (1, the first after the tag) given again, as a fixed value: a figure known only once
    // the records after it are built.
    RegistroNfe& troca(int n, const QString& valor)
    {
        if (n > 0 && n < campos_.size())
            campos_[n] = valor;
        return *this;
    }
    // The closing "|" after the last field.
    RegistroNfe& fecha()
    {
        fechado_ = true;
        return *this;
    }

    bool linhaVazia() const { return campos_.isEmpty(); }
    // The fields given through `texto` without blanks and control characters at their ends.
    void aparaTextos();
    const QString& tag() const;
    // Field n of the record (0 is the tag); empty past the last field.
    QString campo(int n) const { return campos_.value(n); }
    // The fields after the tag.
    int quantidade() const { return static_cast<int>(campos_.size()) - 1; }
    QString linha() const;

private:
    QStringList campos_;
    std::vector<int> textos_;   // the places of the fields given through `texto`
    bool fechado_ = false;
};

// A text of the database or of a user as a field: "|" and the characters below 32 as blanks.
QString CampoLimpo(const QString& valor);
// Blanks and control characters (every character of code 32 or below) cut at both ends.
QString AparaControles(const QString& valor);

// The lines of one note, in their order, in the layout of its writer.
class ArquivoNfe {
public:
    explicit ArquivoNfe(LayoutNfe layout = LayoutNfe::V200) : layout_(layout) {}
    LayoutNfe layout() const { return layout_; }
    // In 3.10 and 4.00 the record gets its closing "|"; its texts are trimmed.
    void adiciona(const RegistroNfe& registro);
    const std::vector<RegistroNfe>& registros() const { return registros_; }
    QStringList linhas() const;
    // The first record with this tag, or an empty line when there is none.
    RegistroNfe registro(const QString& tag) const;
    // The file's bytes: Windows-1252, every line (the last too) ended by CR LF, no byte-order mark.
    QByteArray bytes() const;

private:
    LayoutNfe layout_;
    std::vector<RegistroNfe> registros_;
};

} // namespace nfe
