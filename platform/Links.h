#pragma once
// E-mail and web links handed to the desktop's opener. Every mail and site button of the system
// builds its link here, so no typed character can add a header, a second recipient or another
// scheme to what the desktop opens.
#include <QString>
#include <QUrl>

#include <functional>

// "mailto:" and the trimmed address, as one encoded URL: no character of the address (blanks,
// quotes, '?', '&') can add a header or a second target. Invalid for an empty address.
QUrl LinkEmail(const QString& endereco);
// One "mailto:" for several recipients: the trimmed addresses joined by ";", each one encoded
// (accents as UTF-8, '&', '=', '?', '#', '%' and blanks percent-encoded), so that the mail program
// opens one message to all of them and no address can add a header. Empty addresses are left
// out; invalid when none is left.
QUrl LinkEmails(const QStringList& enderecos);
// "http://" and the trimmed site text, as one encoded URL; invalid when the text gives no host.
QUrl LinkSite(const QString& site);

// What hands a link to the desktop (QDesktopServices::openUrl, never a shell). Tests put their
// own in its place; an empty function brings the desktop's back.
using AbridorDeLinks = std::function<bool(const QUrl&)>;
void DefineAbridorDeLinks(AbridorDeLinks abridor);
// Hands a valid link to the opener; false when the link is invalid or the opener refused it.
bool AbreLink(const QUrl& link);
