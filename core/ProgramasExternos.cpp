/*
 * Turns a settings key into a program and its arguments and starts it through lancadorExterno(),
 * the one replaceable pair of functions that both opening functions use.
 */
#include "core/ProgramasExternos.h"

#include "platform/Caminhos.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>

namespace {

QString padrao(const QString& chave)
{
    if (chave == QLatin1String("planilha"))
        return QStringLiteral("libreoffice --calc");
    if (chave == QLatin1String("editor"))
        return QStringLiteral("libreoffice --writer");
    if (chave == QLatin1String("calculadora"))
        return QStringLiteral("gnome-calculator");
    // An empty command means that no program is assigned, which callers see as an empty list.
    return QString();
}

} // namespace

LancadorExterno& lancadorExterno()
{
    static LancadorExterno l{
        [](const QString& programa, const QStringList& argumentos) { return QProcess::startDetached(programa, argumentos); },
        [](const QUrl& url) { return QDesktopServices::openUrl(url); },
    };
    return l;
}

QStringList ComandoExterno(const QString& chave)
{
    QSettings s(caminhos::conexaoIni(), QSettings::IniFormat);
    // The default applies only when the entry is absent; an entry present but blank gives an empty
    // list.
    const QString comando = s.value(QStringLiteral("programas/") + chave, padrao(chave)).toString();
    return QProcess::splitCommand(comando);
}

bool AbreProgramaExterno(const QString& chave)
{
    QStringList comando = ComandoExterno(chave);
    if (comando.isEmpty())
        return false;
    const QString programa = comando.takeFirst();
    return lancadorExterno().inicia(programa, comando);
}

bool AbreArquivoExterno(const QString& caminhoWindows, const QString& chave)
{
    const QString arquivo = caminhos::local(caminhoWindows);
    if (!QFileInfo(arquivo).isFile())
        return false;
    QStringList comando = ComandoExterno(chave);
    if (comando.isEmpty())
        return lancadorExterno().abre(QUrl::fromLocalFile(QFileInfo(arquivo).absoluteFilePath()));
    const QString programa = comando.takeFirst();
    // Added after the split, so a path with spaces stays one argument: "libreoffice --calc"
    // becomes libreoffice, --calc, and the path.
    comando << arquivo;
    return lancadorExterno().inicia(programa, comando);
}
