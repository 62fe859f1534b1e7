// The message and modal doors: a test answers questions and drives forms opened modally.
#include "db/BrLocale.h"
#include "platform/Dialogs.h"
#include "tests/support/UiScript.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QAbstractProxyModel>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <QMessageBox>
#include <QTest>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <optional>

namespace {

class AskName : public QDialog {
public:
    AskName()
    {
        auto* layout = new QVBoxLayout(this);
        edit = new QLineEdit(this);
        ok = new QPushButton("OK", this);
        layout->addWidget(edit);
        layout->addWidget(ok);
        // The dialog closes only through accept(), reached by a filled name and a Yes. Each click
        // therefore asks for exactly one message: the warning when the name is empty, the question
        // otherwise.
        connect(ok, &QPushButton::clicked, this, [this] {
            if (edit->text().isEmpty()) {
                ui::message("Aviso ao usuário", "Informe o nome.");
                return;
            }
            if (ui::message("Aviso ao usuário", "Confirma?", ui::Icon::Question, ui::Button::Yes | ui::Button::No) ==
                ui::Button::Yes)
                accept();
        });
    }
    // Public so that a script can type and click. Both widgets are children of the dialog, which
    // deletes them.
    QLineEdit* edit;
    QPushButton* ok;
};

TEST(DialogsTest, ScriptAnswersRecordsAndDrivesModalForms)
{
    UiScript script;
    // Answers are used in the order queued, one for each message: Ok for the empty name, then No
    // and Yes for the two questions.
    script.answer(ui::Button::Ok);
    script.answer(ui::Button::No);
    script.answer(ui::Button::Yes);
    // Must be registered before ui::modal(), which does not return until the form closes; the
    // function runs while the form is open.
    script.onForm<AskName>([](AskName& f) {
        f.ok->click();                 // empty: a message, stays open
        f.edit->setText("Maria");
        f.ok->click();                 // answered No: stays open
        f.ok->click();                 // answered Yes: accepted
    });
    AskName form;
    EXPECT_EQ(ui::modal(&form), QDialog::Accepted);
    ASSERT_EQ(script.messages().size(), 3u);
    EXPECT_EQ(script.texts(), (QStringList{"Informe o nome.", "Confirma?", "Confirma?"}));
    EXPECT_EQ(script.messages()[1].message.icon, ui::Icon::Question);
    EXPECT_EQ(script.messages()[1].answer, ui::Button::No);
    // Zero shows that the form function was used, not left waiting for a form that never opened.
    EXPECT_EQ(script.pendingForms(), 0);
}

TEST(DialogsTest, FileDialogsAreScriptedToo)
{
    UiScript script;
    script.chooseFile("/tmp/nota.xml");
    EXPECT_EQ(ui::openFileName(nullptr, "Abrir XML", QString(), "XML (*.xml)"), "/tmp/nota.xml");
    // The only queued path went to the open dialog above, so this call finds the queue empty.
    EXPECT_EQ(ui::saveFileName(nullptr, "Salvar"), QString());   // nothing queued: cancelled
    ASSERT_EQ(script.fileRequests().size(), 2u);
    EXPECT_EQ(script.fileRequests()[0].filter, "XML (*.xml)");
    EXPECT_TRUE(script.fileRequests()[1].confirmOverwrite);

    // A save dialog's extension goes onto a name chosen without one, and only then.
    script.chooseFile("/tmp/efd");
    script.chooseFile("/tmp/efd.dat");
    // The two queued names are taken in order: "/tmp/efd" gains ".txt", while "/tmp/efd.dat" keeps
    // the extension it has.
    EXPECT_EQ(ui::saveFileName(nullptr, "Salvar", "/tmp", "*.txt", "txt", false), "/tmp/efd.txt");
    EXPECT_EQ(ui::saveFileName(nullptr, "Salvar", "/tmp", "*.txt", "txt", false), "/tmp/efd.dat");
    // Requests pile up over the whole test, so index 2 is the first of these two saves, after the
    // open and the save above.
    EXPECT_EQ(script.fileRequests()[2].defaultSuffix, "txt");
    EXPECT_FALSE(script.fileRequests()[2].confirmOverwrite);
}

// The program's file dialog lists each file's date as Brazil writes it, whatever the machine's
// locale: the dates of a machine in English ("3/5/26 2:07 PM") are no date a clerk reads.
TEST(DialogsTest, TheFileDialogShowsDatesInPortuguese)
{
    QTemporaryDir pasta;
    const QString nome = pasta.filePath("vendas.txt");
    {
        QFile f(nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        ASSERT_TRUE(f.flush());   // written before its time is set
        // The values tell formats apart: 5 March shows whether day or month comes first, and 14:07
        // would read 2:07 on a twelve-hour clock.
        ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2026, 3, 5), QTime(14, 7)), QFileDevice::FileModificationTime));
    }
    QFileDialog dialogo(nullptr, "Abrir", pasta.path());
    ui::prepareFileDialog(dialogo);
    // Qt's own dialog is needed for what follows: the file system model and the proxy are looked
    // up inside it, and a native dialog would not use them.
    EXPECT_TRUE(dialogo.testOption(QFileDialog::DontUseNativeDialog));
    auto* arquivos = dialogo.findChild<QFileSystemModel*>();
    ASSERT_NE(arquivos, nullptr);
    ASSERT_NE(dialogo.proxyModel(), nullptr);
    QString mostrado;
    // QFileSystemModel gathers file details in the background, so events are processed until the
    // date appears. The limit of 100 rounds makes a missing date fail the test instead of hanging
    // it.
    for (int i = 0; i < 100 && mostrado.isEmpty(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Column 3 of the model is the modification date. The index is mapped through the proxy
        // because the view shows the proxy's text, not the source model's; it is taken afresh each
        // round since the rows may have changed.
        const QModelIndex linha = dialogo.proxyModel()->mapFromSource(arquivos->index(nome, 3));
        mostrado = linha.data().toString();
    }
    EXPECT_EQ(mostrado, "05/03/2026 14:07");
}

TEST(BrLocaleTest, NumbersAndDatesAreBrazilianWhateverTheMachine)
{
    struct Case { const char* format; double value; const char* expected; };
    // In the format the comma asks for grouping and the dot marks the decimals; the output swaps
    // them. Halves round away from zero here (2.5 gives "3"), a value that rounds to zero loses
    // its minus sign, and an empty format prints the digits without grouping.
    const Case cases[] = {
        {"#,##0.00", 1234.5, "1.234,50"},
        {",0.00", 1234567.891, "1.234.567,89"},
        {"0.000", 2.5, "2,500"},
        {"0", 2.5, "3"},
        {"R$ #,##0.00", -0.001, "R$ 0,00"},
        {"", 1234.5, "1234,5"},
        {"000", 7, "007"},
        {"00.00", 3.5, "03,50"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(br::formatFloat(c.format, c.value), QString::fromUtf8(c.expected)) << c.format;
    // In these formats "nn" is the minutes and "mm" the month.
    EXPECT_EQ(br::formatDateTime("dd/mm/yyyy hh:nn", QDateTime(QDate(2024, 3, 9), QTime(14, 5))), "09/03/2024 14:05");
    EXPECT_EQ(br::date(QDate(2024, 3, 9)), "09/03/2024");
}

} // namespace

TEST(BrLocaleTest, OneReaderForEveryTypedOrPastedAmount)
{
    // A dot only groups thousands, so "1.234" is 1234 while "1.5" is refused, its group being
    // short. Empty text reads as zero, but a lone "-" or "," is refused, and so are exponents and
    // a number of 16 digits.
    const struct {
        const char* texto;
        std::optional<double> valor;   // nullopt: refused
    } casos[] = {
        {"1.234,56", 1234.56}, {"1234,56", 1234.56}, {"-0,5", -0.5}, {",5", 0.5}, {"12", 12.0}, {"", 0.0},
        {" 7,25 ", 7.25}, {"1.234", 1234.0}, {"1.234.567,8", 1234567.8},
        {"1.5", std::nullopt}, {"1e30", std::nullopt}, {"inf", std::nullopt}, {"1.2.3", std::nullopt},
        {"12,3,4", std::nullopt}, {"-", std::nullopt}, {",", std::nullopt}, {"12a", std::nullopt},
        {"1234567890123456", std::nullopt},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        const std::optional<double> lido = br::leNumero(QString::fromUtf8(c.texto));
        // Must stop the case on a mismatch, because the comparison below dereferences both values
        // after testing only lido.
        ASSERT_EQ(lido.has_value(), c.valor.has_value());
        if (lido)
            EXPECT_DOUBLE_EQ(*lido, *c.valor);
    }
}

TEST(BrLocaleTest, ReportNumbersKeepTheirPrecisionAndWholeNumbersGoToEven)
{
    // The value is first rounded to precisao significant digits, then printed with casas decimals:
    // 123456.789 at 7 digits becomes 123456.8, hence "123.456,80". If the integer part needs more
    // digits than that, the exponent form is used: -99999.9 at 5 digits rounds to -100000, six
    // digits, hence "-1E5".
    const struct {
        double valor;
        int precisao, casas;
        const char* texto;
    } casos[] = {
        {12345.678, 7, 2, "12.345,68"},          // a percentage
        {12345678.90, 7, 2, "1,234568E7"},       // more integer digits than the precision
        {12345678.90, 15, 2, "12.345.678,90"},   // an amount
        {123456.789, 7, 2, "123.456,80"},        // the digit past the precision printed as zero
        {1234567.4, 7, 2, "1.234.567,00"},
        {-1234.5678, 14, 2, "-1.234,57"},
        {0.004, 7, 2, "0,00"},
        {0, 12, 0, "0"},
        {123.4, 5, 0, "123"},
        {-99999.9, 5, 2, "-1E5"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(br::numberPrecision(c.valor, c.precisao, c.casas), QString::fromUtf8(c.texto)) << c.valor;

    // Only exact halves go to the even neighbour (2.5 to 2, 3.5 to 4); other values go to the
    // nearest whole number. This differs from formatFloat with "0", which turns 2.5 into 3.
    const std::pair<double, qint64> inteiros[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {0.4, 0}, {-0.6, -1}, {7.51, 8}};
    for (const auto& [valor, inteiro] : inteiros)
        EXPECT_EQ(br::wholeEven(valor), inteiro) << valor;
}

TEST(BrLocaleTest, UpperCaseAndSavedTextStayInsideWindows1252)
{
    // The micro sign stays as it is because its capital is the Greek letter Mu, which Windows-1252
    // does not have.
    EXPECT_EQ(br::maiusculas(QString::fromUtf8("µm são josé")), QString::fromUtf8("µM SÃO JOSÉ"));
    QString recusados;
    // Curly quotes and the long dash are replaced by plain ones and not reported; the euro sign is
    // kept, since Windows-1252 has it.
    EXPECT_EQ(br::textoGravavel(QString::fromUtf8("‘a’ — b€"), &recusados), QString::fromUtf8("'a' - b€"));
    EXPECT_TRUE(recusados.isEmpty());
    br::textoGravavel(QString::fromUtf8("x 😀 y 😀 Ω"), &recusados);
    // Each refused character is listed once, in order of appearance. The emoji takes two UTF-16
    // units, so it has to be handled as a pair to come out whole.
    EXPECT_EQ(recusados, QString::fromUtf8("😀Ω"));
}

namespace {

// A short message keeps its whole title in sight: the box is as wide as the title and the title
// bar's buttons, whatever its text; the buttons speak Portuguese and give their answers.
TEST(DialogsTest, AMessageBoxIsWideEnoughForItsWholeTitle)
{
    ui::Message m;
    m.title = QStringLiteral("Aviso ao usuário");
    // Kept shorter than the title, so that the text cannot be what makes the box wide enough.
    m.text = QStringLiteral("Ok.");
    m.buttons = ui::Button::Yes | ui::Button::No;
    QMessageBox box;
    const auto respostas = ui::prepareMessageBox(box, m);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    // The wider of the two fonts is taken, so the check holds whichever of them draws the title;
    // the 100 pixels added below leave room for the title bar's buttons.
    const int titulo = std::max(QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(m.title),
                                box.fontMetrics().horizontalAdvance(m.title));
    EXPECT_GE(box.width(), titulo + 100);
    EXPECT_EQ(box.windowTitle(), m.title);
    QStringList textos;
    for (const auto& [botao, resposta] : respostas)
        textos << botao->text();
    // Sorted so that the comparison does not depend on the order in which the buttons were
    // returned.
    textos.sort();
    EXPECT_EQ(textos, (QStringList{QStringLiteral("&Não"), QStringLiteral("&Sim")}));
}

} // namespace
