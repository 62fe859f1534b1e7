#include "platform/Links.h"

#include <QDesktopServices>

namespace {

AbridorDeLinks& AbridorDeLinksAtual()
{
    static AbridorDeLinks abridor;
    return abridor;
}

} // namespace

QUrl LinkEmail(const QString& endereco)
{
    const QString e = endereco.trimmed();
    if (e.isEmpty())
        return {};
    QUrl link;
    link.setScheme(QStringLiteral("mailto"));
    // The whole address is the path: '?' or '&' in it are encoded, never read as headers.
    link.setPath(e, QUrl::DecodedMode);
    return link;
}

QUrl LinkEmails(const QStringList& enderecos)
{
    QByteArrayList partes;
    for (const QString& endereco : enderecos) {
        const QString e = endereco.trimmed();
        // What an address may carry unencoded in a mailto's recipients; ';' only between them.
        if (!e.isEmpty())
            partes << QUrl::toPercentEncoding(e, QByteArrayLiteral("!$'()*+,:@"), QByteArrayLiteral(";"));
    }
    if (partes.isEmpty())
        return {};
    return QUrl::fromEncoded(QByteArrayLiteral("mailto:") + partes.join(';'), QUrl::StrictMode);
}

QUrl LinkSite(const QString& site)
{
    const QString s = site.trimmed();
    if (s.isEmpty())
        return {};
    // Tolerant parsing encodes blanks and quotes; the scheme is always ours.
    const QUrl link(QStringLiteral("http://") + s, QUrl::TolerantMode);
    if (!link.isValid() || link.scheme() != QLatin1String("http") || link.host().isEmpty())
        return {};
    return link;
}

void DefineAbridorDeLinks(AbridorDeLinks abridor)
{
    AbridorDeLinksAtual() = std::move(abridor);
}

bool AbreLink(const QUrl& link)
{
    if (!link.isValid())
        return false;
    if (AbridorDeLinksAtual())
        return AbridorDeLinksAtual()(link);
    return QDesktopServices::openUrl(link);
}
