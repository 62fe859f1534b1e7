// The main window's report services: the PDF in the program's pdf folder, the mail with its
// attachments (through a stand-in mail program) and list membership.
#include "core/ExportacaoRelatorio.h"
#include "core/VXSystem.h"
#include "db/Field.h"
#include "db/MemTable.h"
#include "platform/Caminhos.h"
#include "platform/Mail.h"
#include "platform/Report.h"
#include "tests/support/UiScript.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include "tests/support/Impressao.h"

// Texts read as texts in a failure's report.

namespace {

// Gives each test a temporary root that stands for the C: drive and a small report to export.
// PastaExe, the path root and the mail program are global, so whatever a test changes is put back
// when it ends.
class ExportacaoRelatorioTest : public ::testing::Test {
protected:
    ExportacaoRelatorioTest() : pastaExeAntes(PastaExe)
    {
        caminhos::defineRaiz(raiz.path());
        QDir(raiz.path()).mkpath("C/tolvar/Sistema");
        PastaExe = "C:\\tolvar\\Sistema\\";
        rel.pageHeader(20).addLabel("Orçamento", 0, 0);
    }
    // Runs before the members are destroyed, so the root stops pointing at the temporary folder
    // before QTemporaryDir deletes it.
    ~ExportacaoRelatorioTest() override
    {
        PastaExe = pastaExeAntes;
        caminhos::defineRaiz(QString());
        mail::setProgram(QString());
    }
    // The folder PastaExe names, as a path on the local disk; resto has to bring its own leading
    // slash.
    QString sistema(const QString& resto = QString()) const { return raiz.path() + "/C/tolvar/Sistema" + resto; }
    // The stand-in mail program writes the arguments it got, NUL-separated.
    void programaEmail(int saida)
    {
        QFile f(raiz.filePath("email"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The script empties its record first, so a second send does not add to the first one's
        // arguments. NUL ends each argument because a mail body holds line breaks. Both values go
        // in through one arg() call, so a percent sign in the path is not taken for a placeholder.
        f.write(QStringLiteral("#!/bin/sh\n: > '%1'\nfor a in \"$@\"; do printf '%s\\0' \"$a\" >> '%1'; done\nexit %2\n")
                    .arg(raiz.filePath("recebido"), QString::number(saida)).toUtf8());
        // Closing flushes the script to disk; Linux also refuses to run a file that is still open
        // for writing.
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        mail::setProgram(f.fileName());
    }
    QStringList recebido() const
    {
        QFile f(raiz.filePath("recebido"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // Each argument ends in NUL, so the split leaves one empty piece at the end: "a", NUL,
        // "b", NUL gives "a", "b" and "". Dropping only that last piece keeps arguments that are
        // really empty.
        QStringList out = QString::fromUtf8(f.readAll()).split(QChar(u'\0'));
        out.removeLast();
        return out;
    }

    QTemporaryDir raiz;
    QString pastaExeAntes;
    report::Report rel;
};

TEST_F(ExportacaoRelatorioTest, GeraPdfWritesTheFileItAnswersInsideThePdfFolder)
{
    // confirma says whether the user is told where the file went: mode "pdf" announces it, "Email"
    // stays silent. In the third row the backslashes become underscores and the leading dots go,
    // so "..\..\Windows\nota" ends as "_.._Windows_nota".
    struct Case { const char* nome; const char* modo; const char* arquivo; bool confirma; };
    const Case cases[] = {
        {"Lumbrano Orcamento 12", "pdf", "Lumbrano Orcamento 12", true},
        {"Pardumix Orcamento 7", "Email", "Pardumix Orcamento 7", false},
        // A document's text never leads the file out of the pdf folder.
        {"..\\..\\Windows\\nota", "pdf", "_.._Windows_nota", true},
        {"/etc/passwd", "Email", "_etc_passwd", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nome);
        // A new script for each case, so the messages checked belong to this export alone.
        UiScript script;
        const QString caminho = GeraPdf(rel, c.nome, c.modo);
        const QString esperado = "C:\\tolvar\\Sistema\\pdf\\" + QString::fromUtf8(c.arquivo) + ".pdf";
        EXPECT_EQ(caminho, esperado);
        // The path handed back is the file written: the mail finds its attachment.
        EXPECT_EQ(caminhos::local(caminho), sistema("/pdf/") + c.arquivo + ".pdf");
        EXPECT_TRUE(QFileInfo(caminhos::local(caminho)).isFile());
        if (c.confirma) {
            EXPECT_EQ(script.texts(), QStringList{"Arquivo gravado em " + esperado});
            EXPECT_EQ(script.messages()[0].message.title, QCoreApplication::applicationName());
        } else {
            EXPECT_TRUE(script.messages().empty());
        }
    }
    // Counts only files directly in the folder: four cases, four different names, none overwritten
    // or written elsewhere.
    EXPECT_EQ(QDir(sistema("/pdf")).entryList(QDir::Files).size(), 4);

    // This overload answers through its third parameter; the starting text proves that it was
    // replaced.
    QString saida = "antes";
    UiScript script;
    GeraPdf(rel, "Orcamento 3", saida, "Email");
    EXPECT_EQ(saida, "C:\\tolvar\\Sistema\\pdf\\Orcamento 3.pdf");
}

TEST_F(ExportacaoRelatorioTest, GeraPdfReportsAFailureAndAnswersNoPath)
{
    // No folder can be made where a file is named pdf.
    {
        // Opening for writing creates the file, and the block closes it before the export runs.
        QFile f(sistema("/pdf"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    UiScript script;
    EXPECT_EQ(GeraPdf(rel, "Orcamento 1", "pdf"), QString());
    EXPECT_EQ(script.texts(), QStringList{"Erro gravando pdf em C:\\tolvar\\Sistema\\pdf\\Orcamento 1.pdf"});

    // The export itself fails (a folder stands where the file goes): its error, and no success.
    QFile::remove(sistema("/pdf"));
    // The blocking file has to go first, or mkpath could not create the folder. A directory that
    // already has the PDF's name then makes the write itself fail.
    QDir().mkpath(sistema("/pdf/Orcamento 2.pdf"));
    script.clearMessages();
    QString saida = "antes";
    GeraPdf(rel, "Orcamento 2", saida, "pdf");
    // A failure clears the variable instead of leaving the old text, so a caller cannot attach a
    // stale path.
    EXPECT_EQ(saida, QString());
    EXPECT_EQ(script.texts(), QStringList{"Error exporting report"});
}

TEST_F(ExportacaoRelatorioTest, TheExportShowsThePageItIsWriting)
{
    MemTable linhas;
    linhas.addFieldDef("N", FieldType::Integer);
    linhas.createDataSet();
    for (int i = 1; i <= 3; ++i) {
        linhas.append();
        linhas.fieldByName("N") = i;
        linhas.post();
    }
    report::Report tres;
    report::Band& detalhe = tres.detail(linhas, 10);
    detalhe.addField(linhas, "N", 0, 0);
    int impressas = 0;
    // The counter is 0 at the first row and above 0 afterwards, so rows two and three each start a
    // page: three rows, three pages.
    detalhe.beforePrint = [&](report::Band& b, bool&) { b.forceNewPage = impressas++ > 0; };
    ASSERT_EQ(tres.prepare().pages.size(), 3u);

    // The window as it shows, and its line each time the bar moves.
    QStringList linhasMostradas;
    int ultimaDaBarra = -1;
    // An application-wide event filter sees the progress window even though GeraPdf creates it and
    // returns no pointer to it. Answering false lets every event go on to its receiver.
    struct Observa : QObject {
        std::function<void(QObject*)> aoMostrar;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::Show)
                aoMostrar(o);
            return false;
        }
    } observa;
    observa.aoMostrar = [&](QObject* o) {
        auto* janela = dynamic_cast<TFrm_Exportando*>(o);
        if (!janela)
            return;
        EXPECT_EQ(janela->windowTitle(), "Exporting...");
        ultimaDaBarra = janela->Barra->maximum();
        // The text at show time is recorded here, before the bar moves; the connection adds one
        // line for each later change of value. The label must therefore be updated before the bar,
        // or the recorded line would lag one page behind.
        linhasMostradas << janela->LblPagina->text();
        QObject::connect(janela->Barra, &QProgressBar::valueChanged, janela,
                         [&linhasMostradas, janela](int) { linhasMostradas << janela->LblPagina->text(); });
    };
    qApp->installEventFilter(&observa);
    UiScript script;
    const QString caminho = GeraPdf(tres, "Tres paginas", "Email");
    qApp->removeEventFilter(&observa);
    EXPECT_TRUE(QFileInfo(caminhos::local(caminho)).isFile());
    // The bar counts from 0, so three pages give a maximum of 2.
    EXPECT_EQ(ultimaDaBarra, 2);
    // The first entry, without a space before the 3, is the text the window opens with; the other
    // three come from the bar's changes.
    EXPECT_EQ(linhasMostradas, (QStringList{"Page... 1 of3", "Page... 1 of 3", "Page... 2 of 3", "Page... 3 of 3"}));
    EXPECT_TRUE(script.messages().empty());
}

TEST_F(ExportacaoRelatorioTest, EnviaEmailMapiHandsTheMailProgramEveryPart)
{
    programaEmail(0);
    UiScript script;
    const QString pdf = GeraPdf(rel, "Orcamento 5", "Email");
    const QString corpo = "\nBom Dia\n \nÀ \nCLIENTE UM\nEm anexo orçamento solicitado. ";
    // The empty attachment name is skipped without a message, unlike a named file that is missing.
    // The body, with its line breaks and accents, must arrive as one argument.
    EXPECT_TRUE(EnviaEmailMapi("cliente@exemplo.com.br", "Orçamento Solicitado", {pdf, ""}, corpo));
    EXPECT_TRUE(script.messages().empty());
    EXPECT_EQ(recebido(), (QStringList{"--utf8", "--to", "cliente@exemplo.com.br", "--subject", "Orçamento Solicitado",
                                       "--body", corpo, "--attach", sistema("/pdf/Orcamento 5.pdf")}));
}

TEST_F(ExportacaoRelatorioTest, EnviaEmailMapiLeavesOutAMissingAttachmentAndReportsARefusal)
{
    programaEmail(0);
    UiScript script;
    const QString pdf = GeraPdf(rel, "Orcamento 6", "Email");
    const QString falta = "C:\\tolvar\\Sistema\\pdf\\nada.pdf", falta2 = "C:\\tolvar\\Sistema\\pdf\\outro.pdf";
    // The file that is there goes; the user is told which one did not.
    EXPECT_TRUE(EnviaEmailMapi("a@b.c", "Assunto", {falta, pdf}, "corpo"));
    EXPECT_EQ(script.texts(), QStringList{"O anexo " + falta + " não foi encontrado e não irá no e-mail."});
    EXPECT_EQ(recebido(), (QStringList{"--utf8", "--to", "a@b.c", "--subject", "Assunto", "--body", "corpo", "--attach",
                                       sistema("/pdf/Orcamento 6.pdf")}));
    script.clearMessages();
    // With both files missing the message turns plural and names them together. The mail still
    // goes, without any --attach, and the answer is still true.
    EXPECT_TRUE(EnviaEmailMapi("a@b.c", "Assunto", {falta, falta2}, "corpo"));
    EXPECT_EQ(script.texts(), QStringList{"Os anexos " + falta + ", " + falta2 + " não foram encontrados e não irão no e-mail."});
    EXPECT_EQ(recebido(), (QStringList{"--utf8", "--to", "a@b.c", "--subject", "Assunto", "--body", "corpo"}));

    // Replaces the script with one that exits with 4: a non-zero exit makes the send answer false
    // and warn the user, though the attachment exists.
    programaEmail(4);
    script.clearMessages();
    EXPECT_FALSE(EnviaEmailMapi("a@b.c", "Assunto", {pdf}, "corpo"));
    ASSERT_EQ(script.messages().size(), 1u);
    EXPECT_EQ(script.messages()[0].message.title, "Aviso ao usuário");
    EXPECT_TRUE(script.lastText().contains("não conseguiu abrir a mensagem"));
}

TEST_F(ExportacaoRelatorioTest, TMAPIMailSortsRecipientsIntoCopies)
{
    programaEmail(0);
    TMAPIMail m;
    // The copy prefix is matched in either case and with or without a space after the colon; it is
    // stripped from the address. The empty entry is dropped, and since no body is set, no --body
    // is passed.
    m.Recipients = QStringList{"ana@x.com", "cc: bia@x.com", "BCC:caio@x.com", ""};
    m.Subject = "S";
    EXPECT_TRUE(m.Send());
    EXPECT_EQ(m.ResultCode(), 0);
    EXPECT_EQ(recebido(), (QStringList{"--utf8", "--to", "ana@x.com", "--cc", "bia@x.com", "--bcc", "caio@x.com",
                                       "--subject", "S"}));
}

TEST(ExisteNaListaTest, OnlyAnExactElementMatches)
{
    struct Case { QStringList lista; const char* texto; bool existe; };
    // No trimming and no case folding: "5102 " with its trailing space does not match "5102". An
    // empty text matches only where the list holds an empty element.
    const Case cases[] = {
        {{}, "5102", false},
        {{"5102", "5405"}, "5405", true},
        {{"5102 ", "5405"}, "5102", false},
        {{"abc"}, "ABC", false},
        {{"", "x"}, "", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExisteNaLista(c.lista, c.texto), c.existe) << c.texto;
}

TEST(NomeArquivoSimplesTest, ADocumentsTextBecomesAPlainFileName)
{
    struct Case { const char* nome; const char* simples; };
    // Each forbidden character becomes its own underscore, so the six between c and d give six. A
    // name left with nothing but dots and spaces falls back to "relatorio". Windows reserves
    // device names such as CON even with an extension, hence the underscore before "lpt1.txt".
    // Accents stay.
    const Case cases[] = {
        {"Lumbrano Orcamento 12", "Lumbrano Orcamento 12"},
        {"a/b:c*?\"<>|d", "a_b_c______d"},
        {"  ..  ", "relatorio"},
        {"..", "relatorio"},
        {"nota.", "nota"},
        {"CON", "_CON"},
        {"lpt1.txt", "_lpt1.txt"},
        {"Orçamento nº 5", "Orçamento nº 5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NomeArquivoSimples(QString::fromUtf8(c.nome)), QString::fromUtf8(c.simples)) << c.nome;
}

} // namespace
