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
