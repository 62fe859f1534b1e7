#pragma once
// Reading an EFD file's lines in the tests: the records of one type, a field of a line, and the
// lines of one note.
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace linhasefd {

inline QStringList comCodigo(const QStringList& linhas, const char* codigo)
{
    return linhas.filter(QRegularExpression(QStringLiteral("^\\|%1\\|").arg(QLatin1String(codigo))));
}

// Field `n` (REG is 1) of a line.
inline QString campo(const QString& linha, int n) { return linha.section(QLatin1Char('|'), n, n); }

// The lines of the note that holds `chave`: its C100 and the C170 and C190 below it.
inline QStringList daNota(const QStringList& linhas, const QString& chave)
{
    QStringList r;
    bool dentro = false;
    for (const QString& l : linhas) {
        if (l.startsWith(QLatin1String("|C100|")))
            dentro = campo(l, 9) == chave;
        else if (!l.startsWith(QLatin1String("|C170|")) && !l.startsWith(QLatin1String("|C190|")))
            dentro = false;
        if (dentro)
            r << l;
    }
    return r;
}

} // namespace linhasefd
