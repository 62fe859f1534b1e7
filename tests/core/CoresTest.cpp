// Colour and style texts as the users' settings store them.
#include "core/Cores.h"

#include <gtest/gtest.h>

TEST(CoresTest, EveryStandardNameReadsAndWritesBackUnchanged)
{
    const QStringList nomes = NomesDeCores();
    ASSERT_TRUE(nomes.contains("clInfoBk"));
    for (const QString& nome : nomes) {
        bool ok = false;
        const TCor valor = TextoParaCor(nome, &ok);
        EXPECT_TRUE(ok) << nome.toStdString();
        EXPECT_EQ(CorParaTexto(valor), nome) << nome.toStdString();
    }
}

TEST(CoresTest, TextsOfValuesAndTheirReading)
{
    struct Case {
        const char* texto;
        bool ok;
        TCor valor;
        const char* escrito;   // what writing the value gives back
    };
    const Case cases[] = {
        {"$00D4D4D4", true, 0x00D4D4D4, "$00D4D4D4"},
        {"$00123456", true, 0x00123456, "$00123456"},
        {"$00800000", true, cores::clNavy, "clNavy"},       // a value with a name is written by its name
        {"clinfobk", true, cores::clInfoBk, "clInfoBk"},    // names are read in any case
        {"-16777192", true, cores::clInfoBk, "clInfoBk"},   // the signed number of a system colour
        {"8421504", true, cores::clGray, "clGray"},
        {"", false, cores::clBlack, "clBlack"},
        {"azul", false, cores::clBlack, "clBlack"},
        {"$XYZ", false, cores::clBlack, "clBlack"},
    };
    for (const Case& c : cases) {
        bool ok = !c.ok;
        EXPECT_EQ(TextoParaCor(c.texto, &ok), c.valor) << c.texto;
        EXPECT_EQ(ok, c.ok) << c.texto;
        EXPECT_EQ(CorParaTexto(c.valor), c.escrito) << c.texto;
    }
    // What is painted: the plain value's red, green and blue; a system colour the desktop's own.
    EXPECT_EQ(CorQt(0x00563412), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(ValorDaCor(QColor(0x12, 0x34, 0x56)), 0x00563412u);
    EXPECT_FALSE(CorDoTexto("azul").isValid());
}

TEST(CoresTest, FontStyleTexts)
{
    struct Case {
        const char* texto;
        int atual;
        int estilo;
    };
    const Case cases[] = {
        {"Bold", 0, EstiloNegrito},
        {"Italic", 0, EstiloItalico},
        {"Bold..Italic", 0, EstiloNegrito | EstiloItalico},
        {"Normal", EstiloNegrito, 0},
        {"bold", EstiloItalico, EstiloItalico},   // any other text keeps the style as it was
        {"", EstiloNegrito, EstiloNegrito},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EstiloDoTexto(c.texto, c.atual), c.estilo) << c.texto;
    for (int estilo = 0; estilo < 4; ++estilo)
        EXPECT_EQ(EstiloDoTexto(TextoDoEstilo(estilo), -1), estilo);
}
