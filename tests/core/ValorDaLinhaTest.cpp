// The value of a document's line, the one rule of every grid and printed document: each product
// exact and rounded once to the cent, a negative price or discount counting nothing, and a total
// that adds the lines as they show.
#include "core/ValorDaLinha.h"
#include "db/Field.h"
#include "db/MemTable.h"

#include <gtest/gtest.h>

namespace {

Decimal D(const char* texto)
{
    return *Decimal::parse(QString::fromLatin1(texto));
}

struct CasoLinha {
    const char* preco;
    const char* desconto;
    const char* quantidade;
    const char* valor;
};

TEST(ValorDaLinha, EachProductIsExactAndRoundedOnceToTheCent)
{
    const CasoLinha casos[] = {
        {"98765.43", "0", "346.5", "34222221.50"},     // 34.222.221,495: a floating product gives ,49
        {"10.00", "0.01", "2.5", "24.97"},             // 25,00 less 0,025 rounded: the note's vProd and vDesc
        {"98.7654", "0", "346.5", "34222.21"},         // a purchase's four places: 34.222,2111
        {"0.005", "0", "1", "0.01"},                   // half a cent goes up
        {"-4.00", "0", "1", "0.00"},                   // a negative price counts nothing
        {"3.00", "-2.00", "1", "3.00"},                // nor a negative discount
        {"99999999.99", "0", "999.999", "99999899990.00"},
    };
    for (const CasoLinha& c : casos) {
        SCOPED_TRACE(c.preco);
        EXPECT_EQ(ValorDaLinha(D(c.preco), D(c.desconto), D(c.quantidade)), D(c.valor));
    }
    EXPECT_EQ(FormataValorDaLinha(ValorDaLinha(D("98765.43"), D("0"), D("346.5"))), "34.222.221,50");
    EXPECT_EQ(FormataValorDaLinha(D("-1234.5")), "-1.234,50");
}

// A line table's floating columns read as the decimals they show: the quantity at six places, the
// price and discount at the places the document keeps (a sale's cents, a purchase's four); a total
// adds the lines at the cent.
TEST(ValorDaLinha, AFloatingColumnIsReadAtThePlacesTheDocumentKeeps)
{
    MemTable t;
    t.addFieldDef(QStringLiteral("PRUNIT"), FieldType::Float);
    t.addFieldDef(QStringLiteral("DESCONTO"), FieldType::Float);
    t.addFieldDef(QStringLiteral("QTDE"), FieldType::Float);
    t.addFieldDef(QStringLiteral("VALOR"), FieldType::Decimal, 18, 2);
    t.createDataSet();
    t.append();
    t.fieldByName(QStringLiteral("PRUNIT")) = 98.7654;
    t.fieldByName(QStringLiteral("DESCONTO")) = 0.0;
    t.fieldByName(QStringLiteral("QTDE")) = 346.5;
    t.fieldByName(QStringLiteral("VALOR")) = QVariant::fromValue(D("12.345"));
    t.post();
    EXPECT_EQ(ValorDaLinha(t, "PRUNIT", "DESCONTO", "QTDE", 4), D("34222.21"));
    EXPECT_EQ(ValorDaLinha(t, "PRUNIT", nullptr, "QTDE"), D("34223.81"));   // 98,77 x 346,5 = 34.223,805
    EXPECT_EQ(ExatoDaLinha(t.fieldByName(QStringLiteral("QTDE"))), D("346.5"));
    Decimal soma(0, 2);
    SomaDaLinha(soma, D("0.005"));
    SomaDaLinha(soma, D("0.005"));
    EXPECT_EQ(soma, D("0.02")) << "each line at the cent as it shows, then added";
}

} // namespace
