/*
 * Turns one message into an argument list, runs the mail program with it and reports the outcome
 * with a text for the user. The attachments are checked before anything starts; then the calling
 * thread waits for the program, up to eight seconds in all. A program that ends in that time is
 * judged by its exit code, and one still running counts as success. The program's name is shared
 * by the whole process, so a change affects later sends.
 */
#include "platform/Mail.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

namespace mail {

namespace {

QString g_program;

// How long the call waits for the mail program. Its refusals come at once; a program still open
// after that (a mail client started with its compose window) has taken the message and keeps
// running on its own.
constexpr int kStartMs = 5000;
constexpr int kFinishMs = 3000;

QString reason(int code)
{
    switch (code) {
    case 1: return QStringLiteral("a mensagem foi recusada pelo programa de e-mail");
    case 2: return QStringLiteral("um dos anexos não foi encontrado");
    case 3: return QStringLiteral("não há programa de e-mail configurado neste computador");
    case 4: return QStringLiteral("o programa de e-mail não conseguiu abrir a mensagem");
    default: return QStringLiteral("o programa de e-mail terminou com o código %1").arg(code);
    }
}

} // namespace

void setProgram(const QString& p) { g_program = p; }

QString program() { return g_program.isEmpty() ? QStringLiteral("xdg-email") : g_program; }

QStringList arguments(const Message& m)
{
    // Options whose value is blank are left out, so recipients {" a@b ", ""} give just --to a@b.
    // Subject and body are tested trimmed but passed as written.
    QStringList args{QStringLiteral("--utf8")};
    auto add = [&](const char* option, const QString& value) {
        if (!value.trimmed().isEmpty())
            args << QString::fromLatin1(option) << value;
    };
    for (const QString& a : m.to)
        add("--to", a.trimmed());
    for (const QString& a : m.cc)
        add("--cc", a.trimmed());
    for (const QString& a : m.bcc)
        add("--bcc", a.trimmed());
    add("--subject", m.subject);
    add("--body", m.body);
    // Paths go in unchanged, so that the program gets the same path that send checked.
    for (const QString& f : m.attachments)
        args << QStringLiteral("--attach") << f;
    return args;
}

Result send(const Message& m)
{
    Result r;
    for (const QString& f : m.attachments) {
        if (!QFileInfo(f).isFile()) {
            // The same code that reason() knows for a missing attachment, here set without
            // starting the program.
            r.code = 2;
            r.error = QStringLiteral("O anexo %1 não foi encontrado.").arg(f);
            return r;
        }
    }
    // On the heap and owned by the application, because the process may outlive this call; the
    // paths that see it end or fail to start delete it themselves.
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProgram(program());
    process->setArguments(arguments(m));
    process->setStandardInputFile(QProcess::nullDevice());
    process->start();
    if (!process->waitForStarted(kStartMs)) {
        r.code = -1;
        r.error = QStringLiteral("O programa de e-mail (%1) não pôde ser aberto.").arg(program());
        delete process;
        return r;
    }
    if (!process->waitForFinished(kFinishMs)) {
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        r.ok = true;
        return r;
    }
    // A crash has no usable exit code, so it becomes -1 and can't pass for success.
    r.code = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
    r.ok = r.code == 0;
    if (!r.ok) {
        const QString detail = QString::fromLocal8Bit(process->readAllStandardError()).trimmed();
        r.error = QStringLiteral("O e-mail não foi entregue ao programa de e-mail: %1.").arg(reason(r.code));
        if (!detail.isEmpty())
            r.error += QLatin1Char('\r') + detail;
    }
    delete process;
    return r;
}

} // namespace mail
