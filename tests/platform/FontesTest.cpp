// The program draws every family a window or report names with the table's TrueType files, whatever
// other fonts the machine has (the tests run among Ghostscript's, Noto's and DejaVu's, as a desktop
// with a printer has them): the layout, the screen and the PDF take the same file.
#include "platform/Fontes.h"
#include "platform/Report.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A family name as a window or report asks for it, and the family expected to draw it.
struct FamiliaPedida {
    QString pedida;
    QString familia;
};

// Joins both tables: each substitute with the family it stands for, then each installed family
// paired with itself, since asking for it by its own name must also work. The second call
// overwrites n, so each loop has to run before the next table is fetched.
std::vector<FamiliaPedida> familiasPedidas()
{
    std::vector<FamiliaPedida> todas;
    int n = 0;
    const fontes::Substituta* s = fontes::substitutas(&n);
    for (int i = 0; i < n; ++i)
        todas.push_back({QString::fromLatin1(s[i].pedida), QString::fromLatin1(s[i].familia)});
    const fontes::FamiliaInstalada* f = fontes::familias(&n);
    for (int i = 0; i < n; ++i)
        todas.push_back({QString::fromLatin1(f[i].familia), QString::fromLatin1(f[i].familia)});
    return todas;
}

// Tells whether the table marks the family as fixed pitch; a name not in the table counts as
// proportional.
bool fixa(const QString& familia)
{
    int n = 0;
    const fontes::FamiliaInstalada* f = fontes::familias(&n);
    for (int i = 0; i < n; ++i)
        if (familia == QLatin1String(f[i].familia))
            return f[i].fixa;
    return false;
}

// The fonts a PDF embeds, as poppler's pdffonts lists them: name, type, embedded.
struct FontePdf {
    QString nome, tipo;
    bool embutida = false;
};

// Runs pdffonts and parses its listing. The raw output also goes to saida, so that a failed check
// can show what the tool printed; if the tool gives nothing, the list comes back empty and the
// caller's count fails.
std::vector<FontePdf> fontesDoPdf(const QString& arquivo, QString* saida)
{
    QProcess p;
    p.start(QStandardPaths::findExecutable(QStringLiteral("pdffonts")), {arquivo});
    p.waitForFinished(30000);
    *saida = QString::fromUtf8(p.readAllStandardOutput());
    std::vector<FontePdf> fontes;
    const QStringList linhas = saida->split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // name  type  encoding  emb sub uni object ID, after two heading lines
    static const QRegularExpression re(QStringLiteral("^(\\S+)\\s+(.+?)\\s+(\\S+)\\s+(yes|no)\\s+(yes|no)\\s+(yes|no)\\s+\\d+\\s+\\d+$"));
    // The type is matched lazily because it can contain blanks, as in "Type 1"; the encoding and
    // the three yes/no columns after it fix where it ends. Group 4 is the first of those three,
    // the embedded flag. Lines of another shape are skipped.
    for (const QString& l : linhas.mid(2)) {
        const auto m = re.match(l.trimmed());
        if (m.hasMatch())
            fontes.push_back({m.captured(1), m.captured(2), m.captured(4) == QLatin1String("yes")});
    }
    return fontes;
}

TEST(FontesTest, TheProgramsOwnFontsAreTheOnesInUse)
{
    // Missing files are collected first, so that one failure names them all.
    QStringList faltando;
    int n = 0;
    const fontes::FamiliaInstalada* f = fontes::familias(&n);
    for (int i = 0; i < n; ++i)
        for (const char* arquivo : f[i].arquivos)
            if (!QFile::exists(QString::fromLatin1(arquivo)))
                faltando << QString::fromLatin1(arquivo);
    EXPECT_TRUE(faltando.isEmpty()) << faltando.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(fontes::fontesDoPrograma());
    // Nothing of the machine's own folders: whatever a font chooser offers is drawn with a table family.
    QStringList instaladas;
    for (int i = 0; i < n; ++i)
        instaladas << QString::fromLatin1(f[i].familia);
    // Compares the family Qt resolves to, not the name offered, because a listed name may be an
    // alias that is drawn with another family.
    for (const QString& familia : QFontDatabase::families())
        EXPECT_TRUE(instaladas.contains(QFontInfo(QFont(familia)).family())) << familia.toStdString();
}

class FamiliaTest : public ::testing::TestWithParam<FamiliaPedida> {};

TEST_P(FamiliaTest, TheNamedFamilyIsDrawnWithItsTableFamilyOnScreenAndInThePdf)
{
    const FamiliaPedida& caso = GetParam();
    EXPECT_EQ(fontes::familiaReal(caso.pedida), caso.familia);
    // Bold is checked apart, because a family may resolve correctly while its bold face is
    // missing.
    for (const bool negrito : {false, true}) {
        QFont pedida(caso.pedida, 10);
        pedida.setBold(negrito);
        const QFontInfo info(pedida);
        EXPECT_EQ(info.family(), caso.familia) << caso.pedida.toStdString();
        EXPECT_EQ(info.bold(), negrito) << caso.pedida.toStdString();
        if (fixa(caso.familia)) {
            EXPECT_TRUE(info.fixedPitch()) << caso.pedida.toStdString();
            const QFontMetricsF m(pedida);
            // The narrowest and widest letters must advance equally, which tests the metrics
            // themselves and not just the fixed-pitch flag.
            EXPECT_DOUBLE_EQ(m.horizontalAdvance(QLatin1Char('i')), m.horizontalAdvance(QLatin1Char('W')));
        }
    }

    const QString pdffonts = QStandardPaths::findExecutable(QStringLiteral("pdffonts"));
    ASSERT_FALSE(pdffonts.isEmpty()) << "pdffonts (poppler-utils) is not installed";
    report::Report rel;
    rel.documentTitle = QStringLiteral("Fonte");
    rel.font = QFont(caso.pedida, 10);
    // The accented letters matter: if the chosen font lacked one, a fallback font would be
    // embedded too, and the check for exactly one font below would fail.
    rel.pageHeader(40).addLabel(QStringLiteral("Relatório em %1: ação, preço").arg(caso.pedida), 0, 10);
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("fonte.pdf"));
    QString erro;
    ASSERT_TRUE(rel.exportPdf(arquivo, &erro)) << erro.toStdString();
    QString saida;
    const std::vector<FontePdf> usadas = fontesDoPdf(arquivo, &saida);
    ASSERT_EQ(usadas.size(), 1u) << saida.toStdString();
    // Font names inside a PDF carry no blanks, so "Liberation Sans" is sought as "LiberationSans".
    // It is sought anywhere in the name because an embedded subset has a prefix and a bold face a
    // suffix.
    QString semEspacos = caso.familia;
    semEspacos.remove(QLatin1Char(' '));
    EXPECT_TRUE(usadas[0].nome.contains(semEspacos)) << saida.toStdString();
    EXPECT_TRUE(usadas[0].tipo.startsWith(QLatin1String("TrueType"))) << saida.toStdString();
    EXPECT_TRUE(usadas[0].embutida) << saida.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Tabela, FamiliaTest, ::testing::ValuesIn(familiasPedidas()),
                         [](const ::testing::TestParamInfo<FamiliaPedida>& i) {
                             // Test names may hold only letters, digits and underscores and must
                             // be unique. The index keeps apart names that become equal once
                             // cleaned: "Courier New" at index 3 would be "3_Courier_New".
                             QString nome = i.param.pedida;
                             nome.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"));
                             return QStringLiteral("%1_%2").arg(i.index).arg(nome).toStdString();
                         });

TEST(FontesTest, AnUnknownFamilyIsDrawnWithTheStandardOrTheFixedFamily)
{
    EXPECT_EQ(fontes::familiaReal(QStringLiteral("Cantarell")), QStringLiteral("Liberation Sans"));
    // The second argument asks for a fixed-pitch family when the name is unknown; without it, as
    // above, the standard family is given.
    EXPECT_EQ(fontes::familiaReal(QStringLiteral("Draft 10cpi"), true), fontes::familiaFixa());
    // Blanks around the name and its letter case are ignored in the lookup.
    EXPECT_EQ(fontes::familiaReal(QStringLiteral(" courier new ")), QStringLiteral("Liberation Mono"));
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("Cantarell"))).family(), QStringLiteral("Liberation Sans"));
    QFont fixa(QStringLiteral("Draft 10cpi"));
    // Through QFont there is no such argument, so the style hint is what carries the wish for
    // fixed pitch.
    fixa.setStyleHint(QFont::TypeWriter);
    EXPECT_TRUE(QFontInfo(fixa).fixedPitch());
    EXPECT_TRUE(QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).fixedPitch());
}

} // namespace
