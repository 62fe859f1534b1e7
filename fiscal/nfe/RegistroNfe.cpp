/*
 * Builds records field by field and gathers them into the file's lines. Fields are kept in call
 * order, so the order of the calls is the layout. Adding a record copies it, trims its free-text
 * fields and closes it where the layout asks; lines and bytes then follow the order of adding.
 */
#include "fiscal/nfe/RegistroNfe.h"

#include "platform/Windows1252.h"

namespace nfe {

// Replaces one for one, so the length holds and a value cannot start a new field or line: "A|B"
// becomes "A B".
QString CampoLimpo(const QString& valor)
{
    QString limpo = valor;
    for (QChar& c : limpo)
        if (c.unicode() < 32 || c == QLatin1Char('|'))
            c = QLatin1Char(' ');
    return limpo;
}

QString AparaControles(const QString& valor)
{
    qsizetype inicio = 0, fim = valor.size();
    while (inicio < fim && valor[inicio].unicode() <= 32)
        ++inicio;
    while (fim > inicio && valor[fim - 1].unicode() <= 32)
        --fim;
    return valor.mid(inicio, fim - inicio);
}

RegistroNfe& RegistroNfe::texto(const QString& valor)
{
    // Taken before the append, this is the new field's own index; trimming later touches only
    // these.
    textos_.push_back(static_cast<int>(campos_.size()));
    campos_ << CampoLimpo(valor);
    return *this;
}

RegistroNfe& RegistroNfe::fixo(const QString& valor)
{
    campos_ << valor;
    return *this;
}

RegistroNfe& RegistroNfe::vazios(int n)
{
    for (int i = 0; i < n; ++i)
        campos_ << QString();
    return *this;
}

QString RegistroNfe::linha() const
{
    const QString l = campos_.join(QLatin1Char('|'));
    return fechado_ ? l + QLatin1Char('|') : l;
}

const QString& RegistroNfe::tag() const
{
    // Static because a reference to it is returned.
    static const QString semTag;
    return campos_.isEmpty() ? semTag : campos_.first();
}

void RegistroNfe::aparaTextos()
{
    for (int i : textos_)
        campos_[i] = AparaControles(campos_[i]);
}

void ArquivoNfe::adiciona(const RegistroNfe& registro)
{
    registros_.push_back(registro);
    // The schema's strings neither begin nor end with a blank.
    registros_.back().aparaTextos();
    // An empty record stays unclosed, or it would print a lone "|".
    if (layout_ != LayoutNfe::V200 && !registro.linhaVazia())
        registros_.back().fecha();
}

QStringList ArquivoNfe::linhas() const
{
    QStringList l;
    for (const RegistroNfe& r : registros_)
        l << r.linha();
    return l;
}

RegistroNfe ArquivoNfe::registro(const QString& tag) const
{
    for (const RegistroNfe& r : registros_)
        if (!r.linhaVazia() && r.tag() == tag)
            return r;
    return RegistroNfe();
}

QByteArray ArquivoNfe::bytes() const
{
    return report::windows1252Lines(linhas());
}

} // namespace nfe
