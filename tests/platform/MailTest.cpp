// The mail door: the message reaches the mail program as its arguments, one value each.
#include "platform/Mail.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include "tests/support/Impressao.h"

// Texts read as texts in a failure's report.

namespace {

// A stand-in for the mail program: writes the arguments it got, NUL-separated, and ends with the
// given code.
class MailTest : public ::testing::Test {
protected:
    // Writes the script and makes it the mail program. The script empties its record before adding
    // to it, so each run leaves only its own arguments, and a run without arguments still leaves a
    // file.
    void standIn(int exitCode)
    {
        const QString script = dir.filePath("email");
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // NUL is the one character an argument cannot contain, so a body with line breaks is still
        // read back as one value.
        f.write(QStringLiteral("#!/bin/sh\n: > '%1'\nfor a in \"$@\"; do printf '%s\\0' \"$a\" >> '%1'; done\nexit %2\n")
                    .arg(received(), QString::number(exitCode)).toUtf8());
        // Closed before it is run: the text must be on disk, and Linux refuses to execute a file
        // still open for writing.
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        mail::setProgram(script);
    }
    QString received() const { return dir.filePath("recebido"); }
    QStringList arguments() const
    {
        QFile f(received());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList out = QString::fromUtf8(f.readAll()).split(QChar(u'\0'));
        // Every argument ends with a NUL, so the split yields one empty piece too many: two
        // arguments give three pieces.
        out.removeLast();
        return out;
    }
    // Creates the file as well as naming it, since send() refuses an attachment that does not
    // exist.
    QString attachment(const QString& name)
    {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write("%PDF");
        return f.fileName();
    }
    // The program setting outlives the fixture, so it is reset here, before dir removes the script
    // it points to.
    ~MailTest() override { mail::setProgram(QString()); }
    QTemporaryDir dir;
};

TEST_F(MailTest, EveryPartOfTheMessageIsAnArgumentOfItsOwn)
{
    standIn(0);
    mail::Message m;
    // The second recipient looks like an option; it must stay the value after its own "--to".
    m.to << "cliente@exemplo.com.br" << "--bcc=intruso@x";
    m.cc << "copia@exemplo.com.br";
    // A shell would expand or split this text. Arriving unchanged shows that none interprets it on
    // the way.
    m.subject = "Orçamento $(rm -rf ~) `id` 'x' --attach /etc/passwd";
    m.body = "\nBom Dia\n \nEm anexo orçamento solicitado; echo ok | cat";
    m.attachments << attachment("Orcamento 12.pdf") << attachment("-tabela.pdf");
    const mail::Result r = mail::send(m);
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(arguments(), (QStringList{"--utf8", "--to", "cliente@exemplo.com.br", "--to", "--bcc=intruso@x",
                                        "--cc", "copia@exemplo.com.br", "--subject", m.subject, "--body", m.body,
                                        "--attach", m.attachments[0], "--attach", m.attachments[1]}));
}

TEST_F(MailTest, EmptyPartsAreLeftOut)
{
    mail::Message m;
    m.to << "a@b.c";
    // This is the function that builds the list, not the fixture's arguments(), which reads what
    // the script recorded; no program runs here.
    EXPECT_EQ(mail::arguments(m), (QStringList{"--utf8", "--to", "a@b.c"}));
}

TEST_F(MailTest, AMissingAttachmentIsRefusedBeforeTheProgramRuns)
{
    standIn(0);
    mail::Message m;
    m.to << "a@b.c";
    // One attachment exists and one does not, so a single missing file is enough to refuse the
    // whole message.
    m.attachments << attachment("existe.pdf") << dir.filePath("falta.pdf");
    const mail::Result r = mail::send(m);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(dir.filePath("falta.pdf")));
    // The script creates this file as its first act, so its absence proves that the program was
    // not started.
    EXPECT_FALSE(QFile::exists(received()));
}

TEST_F(MailTest, AFailureOfTheMailProgramIsReported)
{
    struct Case { int exit; const char* words; };
    // Codes 3 and 4 have wording of their own; another code, such as 9, is reported by its number.
    const Case cases[] = {{3, "não há programa de e-mail"}, {4, "não conseguiu abrir"}, {9, "código 9"}};
    mail::Message m;
    m.to << "a@b.c";
    for (const Case& c : cases) {
        standIn(c.exit);
        const mail::Result r = mail::send(m);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.code, c.exit);
        EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.words))) << r.error.toStdString();
    }
    mail::setProgram(dir.filePath("nao-existe"));
    const mail::Result r = mail::send(m);
    EXPECT_FALSE(r.ok);
    // A program that could not be started has no exit code; -1 tells that apart from the codes
    // above.
    EXPECT_EQ(r.code, -1);
    EXPECT_FALSE(r.error.isEmpty());
}

} // namespace
