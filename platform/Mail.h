#pragma once
// Mail with attachments through the desktop's mail program (xdg-email). The message goes to the
// program as its arguments, each value behind its own option and never through a shell, so no
// text of the message can change what the program does. The program opens its compose window with
// the message, and the user sends it from there.
#include <QString>
#include <QStringList>

namespace mail {

struct Message {
    QStringList to, cc, bcc;
    QString subject;
    QString body;
    QStringList attachments;   // local files
};

struct Result {
    bool ok = false;
    int code = 0;              // the mail program's exit code; -1 when it could not be started
    QString error;             // what went wrong, for the user
};

QStringList arguments(const Message& m);
// Hands the message to the mail program. Every attachment must exist.
Result send(const Message& m);

// The mail program; empty brings back xdg-email. Tests put a stand-in in its place.
void setProgram(const QString& program);
QString program();

} // namespace mail
