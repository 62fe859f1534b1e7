/*
 * Maps stored Windows paths to folders under a local root, where each drive is a folder named by
 * its letter, and maps local paths back. Names are matched without regard to case, one folder at a
 * time, because the local file system may distinguish case. Database connection strings go through
 * the same mapping when they start with a drive.
 */
#include "platform/Caminhos.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace caminhos {

namespace {
QString g_raiz;
}

QString raiz()
{
    // A root set by defineRaiz wins over the environment variable, which wins over the home
    // folder; setting an empty root brings the other two back.
    if (!g_raiz.isEmpty())
        return g_raiz;
    const QString env = qEnvironmentVariable("TOLVAR_RAIZ");
    if (!env.isEmpty())
        return QDir::cleanPath(env);
    return QDir::homePath() + QStringLiteral("/.tolvar");
}

void defineRaiz(const QString& r)
{
    g_raiz = r.isEmpty() ? QString() : QDir::cleanPath(r);
}

// Appends one name to a local folder, taking an existing entry whose name differs only in case.
static QString junta(const QString& pasta, const QString& nome)
{
    if (nome.isEmpty() || nome == QLatin1String("."))
        return pasta;
    if (nome == QLatin1String(".."))
        return QFileInfo(pasta).path();
    // The exact name is tried first, so it wins where two entries differ just in case.
    const QString exato = pasta + QLatin1Char('/') + nome;
    if (QFileInfo::exists(exato))
        return exato;
    const QDir dir(pasta);
    for (const QString& entrada : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        if (entrada.compare(nome, Qt::CaseInsensitive) == 0)
            return pasta + QLatin1Char('/') + entrada;
    // Nothing matched: the name is kept as written, so a path for a new file can still be built.
    return exato;
}

// With the root "/r", "c:\dados\x.txt" becomes "/r/C/dados/x.txt", in the case of the entries
// found on disk. A path without a drive starts from the current folder.
QString local(const QString& caminhoWindows)
{
    QString p = caminhoWindows.trimmed();
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString pasta;
    static const QRegularExpression drive(QStringLiteral("^([A-Za-z]):/?"));
    const auto m = drive.match(p);
    if (m.hasMatch()) {
        pasta = junta(raiz(), m.captured(1).toUpper());
        p = p.mid(m.capturedLength());
    } else if (p.startsWith(QLatin1Char('/'))) {
        // A path of the local machine already.
        return QDir::cleanPath(p);
    } else {
        pasta = QDir::currentPath();
    }
    // A stored path stays under its drive's folder: ".." at the drive's top goes nowhere, as on
    // Windows, instead of climbing out of the installation.
    const QString topo = m.hasMatch() ? pasta : QString();
    for (const QString& nome : p.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (nome == QLatin1String("..") && !topo.isEmpty() && QDir::cleanPath(pasta) == QDir::cleanPath(topo))
            continue;
        pasta = junta(pasta, nome);
    }
    return QDir::cleanPath(pasta);
}

QString conexaoIni()
{
    return local(QStringLiteral("c:\\tolvar\\conexao.ini"));
}

// The reverse of local: under the root "/r", "/r/C/dados" gives "C:\dados" and "/r/C" gives "C:\".
// Elsewhere just the slashes are turned.
QString windows(const QString& caminhoLocal)
{
    const QString r = QDir::cleanPath(raiz()) + QLatin1Char('/');
    QString p = QDir::cleanPath(QFileInfo(caminhoLocal).absoluteFilePath());
    if (p.startsWith(r) && p.size() > r.size()) {
        QString resto = p.mid(r.size());
        const QString letra = resto.section(QLatin1Char('/'), 0, 0);
        if (letra.size() == 1 && letra[0].isLetter()) {
            resto = resto.mid(1);
            resto.replace(QLatin1Char('/'), QLatin1Char('\\'));
            return letra.toUpper() + QLatin1Char(':') + (resto.isEmpty() ? QStringLiteral("\\") : resto);
        }
    }
    return p.replace(QLatin1Char('/'), QLatin1Char('\\'));
}

bool existe(const QString& caminhoWindows)
{
    return QFileInfo::exists(local(caminhoWindows));
}

// Rewrites "\\srv\3050:C:\b.fdb" as "srv/3050:C:\b.fdb", the form the Firebird client expects.
QString conexaoFirebird(const QString& conexao)
{
    const QString c = conexao.trimmed();
    if (c.startsWith(QLatin1String("\\\\"))) {
        // \\host\rest: rest is "C:\path", or "port:C:\path" with a port after the host.
        // The host ends at the first backslash, or at the colon of "host/port:path".
        QString resto = c.mid(2);
        int fim = resto.indexOf(QLatin1Char('\\'));
        const int doisPontos = resto.indexOf(QLatin1Char(':'));
        // In "\\srv/3050:C:\b.fdb" the colon comes before the first backslash, so the host keeps
        // its port.
        if (doisPontos >= 0 && (fim < 0 || doisPontos < fim))
            fim = doisPontos;
        if (fim < 0)
            return resto;
        QString host = resto.left(fim);
        resto = resto.mid(fim + 1);
        static const QRegularExpression porta(QStringLiteral("^(\\d+):(.*)$"));
        const auto m = porta.match(resto);
        if (m.hasMatch() && !host.contains(QLatin1Char('/'))) {
            host += QLatin1Char('/') + m.captured(1);
            resto = m.captured(2);
        }
        return host + QLatin1Char(':') + resto;
    }
    static const QRegularExpression localDrive(QStringLiteral("^[A-Za-z]:[\\\\/]"));
    // A drive path is a local file and is mapped; anything else, such as an alias, passes
    // unchanged.
    if (localDrive.match(c).hasMatch())
        return local(c);
    return c;
}

} // namespace caminhos
