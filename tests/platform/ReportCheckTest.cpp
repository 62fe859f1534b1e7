// Texts that run into each other on a laid-out page: two texts of a band placed on one line, in
// the report's font, each with its width and alignment, crossing or clear of each other.
#include "platform/Report.h"
#include "platform/ReportCheck.h"

#include <gtest/gtest.h>
#include "tests/support/Impressao.h"

namespace {

struct Texto {
    const char* texto;
    double left, top, width;
    report::Align align;
};

struct Caso {
    const char* nome;
    Texto a, b;
    bool cruzam;
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

constexpr auto L = report::Align::Left;
constexpr auto R = report::Align::Right;
constexpr auto C = report::Align::Center;

const Caso kCasos[] = {
    // The purchase print's tax labels, 148 px apart without a width: the first is wider.
    {"LabelsWithoutWidthCross", {"Báse de Cálculo do ICMS", 0, 0, 0, L}, {"Valor do ICMS", 148, 0, 0, L}, true},
    {"LabelsFarApart", {"Báse de Cálculo do ICMS", 0, 0, 0, L}, {"Valor do ICMS", 200, 0, 0, L}, false},
    // The next line down shares less than half a line with this one.
    {"NextLineDown", {"Báse de Cálculo do ICMS", 0, 0, 0, L}, {"Valor do ICMS", 60, 14, 0, L}, false},
    {"HalfALineDownStillTheSameLine", {"Báse de Cálculo do ICMS", 0, 0, 0, L}, {"Valor do ICMS", 60, 6, 0, L}, true},
    // A fixed width cuts its text, so it never reaches past its box.
    {"CutToItsBox", {"DESCRIÇÃO MUITO LONGA DO PRODUTO", 0, 0, 80, L}, {"12,50", 82, 0, 0, L}, false},
    // A right-aligned value inks only the end of its box.
    {"RightAlignedValueLeavesItsStartFree", {"Total", 0, 0, 0, L}, {"1.234,50", 0, 0, 200, R}, false},
    {"RightAlignedValueReachesTheLabel", {"Total dos produtos", 0, 0, 0, L}, {"1.234.567,50", 0, 0, 120, R}, true},
    // A centred title wider than twice its centre's distance from the margin starts left of it.
    {"CentredHeadingOverALabel", {"RELATÓRIO DE VENDAS", 30, 0, 0, C}, {"Página", 0, 0, 0, L}, true},
    // Blanks at the end of a label are not ink.
    {"TrailingBlanksDoNotCount", {"Icms R$          ", 0, 0, 0, L}, {"10,00", 60, 0, 0, L}, false},
};

class ReportCheckTest : public ::testing::TestWithParam<Caso> {};

TEST_P(ReportCheckTest, TextsOnOneLineOfABandCrossOrNot)
{
    const Caso& c = GetParam();
    report::Report rel;
    report::Band& faixa = rel.detail(40);
    faixa.name = QStringLiteral("Faixa");
    for (const Texto& t : {c.a, c.b})
        faixa.addLabel(QString::fromUtf8(t.texto), t.left, t.top, t.width).alignment = t.align;
    const auto achados = report::overlappingTexts(rel.prepare());
    if (!c.cruzam) {
        EXPECT_TRUE(achados.empty()) << report::describe(achados).toStdString();
        return;
    }
    ASSERT_EQ(achados.size(), 1u);
    EXPECT_EQ(achados[0].page, 1);
    EXPECT_EQ(achados[0].band, "Faixa");
    EXPECT_EQ(achados[0].first, QString::fromUtf8(c.a.texto).trimmed());
    EXPECT_EQ(achados[0].second, QString::fromUtf8(c.b.texto).trimmed());
    EXPECT_GT(achados[0].millimetres, 0.0);
}

INSTANTIATE_TEST_SUITE_P(Casos, ReportCheckTest, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.nome); });

} // namespace

// What the report windows' walk holds against a laid-out report: a total that is not the sum of the
// money lines printed above it, and ink left of the page's margin; the sound ones beside them pass.
#include "db/MemTable.h"
#include "tests/support/MargemRelatorio.h"

namespace {

struct CasoTotal {
    const char* nome;
    const char* total;     // what the summary prints under the lines 1,00, 2,00 and 34.222.221,50
    const char* outro;     // a second column's total, its lines 0,53 each
    QStringList achados;
};

TEST(VistoriaRelatorioTest, TheWalkTellsATotalThatIsNotTheSumOfItsLines)
{
    const CasoTotal casos[] = {
        {"both sums", "34.222.224,50", "1,59", {}},
        {"a cent apart", "34.222.224,49", "1,59", {"Sumario: 34.222.224,49 e as linhas somam 34.222.224,50"}},
        {"the other column", "34.222.224,50", "1,58", {"Sumario: 1,58 e as linhas somam 1,59"}},
        // A zero is the total of another kind of line, none printed.
        {"a zero", "0,00", "1,59", {}},
    };
    for (const CasoTotal& c : casos) {
        MemTable t;
        t.addFieldDef("VALOR", FieldType::String, 20);
        t.addFieldDef("OUTRO", FieldType::String, 20);
        t.createDataSet();
        for (const char* v : {"1,00", "2,00", "34.222.221,50"}) {
            t.append();
            t.fieldByName("VALOR").setValue(QString::fromLatin1(v));
            t.fieldByName("OUTRO").setValue(QStringLiteral("0,53"));
            t.post();
        }
        report::Report rel;
        report::Band& det = rel.detail(t, 16);
        det.name = QStringLiteral("Detalhe");
        det.addField("VALOR", 400, 0, 150).alignRight();
        det.addField("OUTRO", 600, 0, 100).alignRight();
        report::Band& soma = rel.summary(20);
        soma.name = QStringLiteral("Sumario");
        soma.addLabel(QString::fromLatin1(c.total), 400, 2, 150).alignRight();
        soma.addLabel(QString::fromLatin1(c.outro), 600, 2, 100).alignRight();
        EXPECT_EQ(TotaisForaDaSoma(rel.prepare()), c.achados) << c.nome;
    }
}

TEST(VistoriaRelatorioTest, TheWalkTellsInkLeftOfTheMargin)
{
    MemTable t;
    t.addFieldDef("CODIGO", FieldType::Integer);
    t.createDataSet();
    t.append();
    t.fieldByName("CODIGO").setValue(987654);
    t.post();
    report::Report rel;
    report::Band& cab = rel.pageHeader(30);
    cab.name = QStringLiteral("Cabecalho");
    // A bold heading right-aligned on a column 50 wide, wider than its column; one 64 wide holds it.
    cab.addLabel(QStringLiteral("Código"), 50, 2).alignRight().bold().fontSize(12);
    cab.addLabel(QStringLiteral("Cliente"), 64, 16, 0).alignRight().bold();
    rel.detail(t, 16).addField("CODIGO", 0, 0, 64).alignRight();
    const QStringList fora = ForaDaMargemEsquerda(rel.prepare());
    ASSERT_EQ(fora.size(), 1) << fora.join('\n').toStdString();
    EXPECT_TRUE(fora[0].startsWith(QStringLiteral("Cabecalho: \"Código\" "))) << fora[0].toStdString();
    EXPECT_TRUE(fora[0].endsWith(QStringLiteral(" mm antes da margem"))) << fora[0].toStdString();
}

} // namespace
