/*
 * Checks exact decimal arithmetic through text: operands are parsed, or built from an unscaled
 * integer and a scale, then multiplied or added, and the optional result is compared with the
 * expected digits or with no value when it does not fit.
 */
#include "db/Decimal.h"

#include <gtest/gtest.h>

namespace {

struct CasoProduto {
    const char* a;
    const char* b;
    int escala;
    const char* esperado;   // nullptr: past the range
};

// Products the reports print: a price times a quantity, rounded once, halves away from zero.
const CasoProduto kProdutos[] = {
    {"346.50", "98765.43", 2, "34222221.50"},     // 34.222.221,495 in floating point prints ,49
    {"-346.50", "98765.43", 2, "-34222221.50"},
    {"0.333", "1", 2, "0.33"},
    {"1879012265.40", "0.05", 2, "93950613.27"},
    {"12.5", "3", 3, "37.500"},
    {"2.5", "0.5", 0, "1"},
    {"922337203685477.580", "100", 3, nullptr},
};

TEST(DecimalTest, TheProductIsExactAndRoundedOnceToItsScale)
{
    for (const CasoProduto& c : kProdutos) {
        // The scale asked for is the result's own, so 12.5 x 3 at scale 3 gives 37.500.
        const auto p = Decimal::parse(QString::fromLatin1(c.a))->times(*Decimal::parse(QString::fromLatin1(c.b)), c.escala);
        if (!c.esperado)
            EXPECT_FALSE(p.has_value()) << c.a << " x " << c.b;
        else {
            ASSERT_TRUE(p.has_value()) << c.a << " x " << c.b;
            EXPECT_EQ(p->toString().toStdString(), c.esperado) << c.a << " x " << c.b;
        }
    }
}

TEST(DecimalTest, TheSumKeepsTheLargerScaleAndRefusesAnOverflow)
{
    EXPECT_EQ(Decimal::parse(QStringLiteral("0.1"))->plus(*Decimal::parse(QStringLiteral("0.205")))->toString(), QStringLiteral("0.305"));
    // -150 at scale 2 is -1.50; the 1 becomes 100 at that scale, and -150 + 100 = -50 reads -0.50.
    EXPECT_EQ(Decimal(-150, 2).plus(Decimal(1, 0))->toString(), QStringLiteral("-0.50"));
    EXPECT_FALSE(Decimal(9223372036854775807LL, 0).plus(Decimal(1, 0)).has_value());
}

} // namespace
