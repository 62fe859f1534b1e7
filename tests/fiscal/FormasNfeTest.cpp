// The NF-e number and date forms and the record writer on their own: the same texts whatever the
// workstation's decimal separator, ties rounded on the value's decimal text, large amounts whole.
#include "fiscal/nfe/FormasNfe.h"
#include "fiscal/nfe/RegistroNfe.h"
#include "platform/Windows1252.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace {

struct CasoForma {
    double valor;
    const char* decimal;      // two places
    const char* quatro;       // four places
};

constexpr CasoForma kFormas[] = {
    {1234.5, "1234.50", "1234.5000"},
    {0, "0.00", "0.0000"},
    {0.05, "0.05", "0.0500"},
    {-10, "-10.00", "-10.0000"},
    {-0.5, "-0.50", "-0.5000"},
    {2, "2.00", "2.0000"},
    {3, "3.00", "3.0000"},
    {0.004, "0.00", "0.0040"},
    {-0.004, "0.00", "-0.0040"},
    {0.125, "0.13", "0.1250"},
    {2.675, "2.68", "2.6750"},
    {-2.675, "-2.68", "-2.6750"},
    {1.005, "1.01", "1.0050"},
    {1.234, "1.23", "1.2340"},
    {12.3456, "12.35", "12.3456"},
    {0.00005, "0.00", "0.0001"},
    {1.1 * 3, "3.30", "3.3000"},
    {123456789.126, "123456789.13", "123456789.1260"},
    {1234567890.4, "1234567890.40", "1234567890.4000"},
    {99999999999.995, "100000000000.00", "99999999999.9950"},
    {1e20, "100000000000000000000.00", "100000000000000000000.0000"},
};

TEST(FormasNfeTest, NumberFormsAreTheSameWithEitherDecimalSeparator)
{
    // Keeps the process-wide default locale that the loop replaces. The loop uses EXPECT, which
    // lets the test go on after a failure, so the restoring line at the end is still reached.
    const QLocale antes;
    for (const QLocale& local : {QLocale(QLocale::Portuguese, QLocale::Brazil), QLocale::c()}) {
        QLocale::setDefault(local);
        for (const CasoForma& c : kFormas) {
            EXPECT_EQ(nfe::DecimalNfe(c.valor), QLatin1String(c.decimal)) << c.valor << " " << local.name().toStdString();
            EXPECT_EQ(nfe::QuatroCasasNfe(c.valor), QLatin1String(c.quatro)) << c.valor << " " << local.name().toStdString();
        }
        // Emptiness is decided on the rounded amount: 0.004 rounds to 0.00 and gives an empty
        // text, 0.005 rounds up and gives 0.01.
        EXPECT_EQ(nfe::DecimalOuVazio(0), QString());
        EXPECT_EQ(nfe::DecimalOuVazio(0.004), QString());
        EXPECT_EQ(nfe::DecimalOuVazio(0.005), QStringLiteral("0.01"));
        EXPECT_EQ(nfe::NumeroNfe(1234567), QStringLiteral("1234567"));
    }
    QLocale::setDefault(antes);
}

// An access key keeps its digits, and letters only in the places of the issuer's CNPJ (7 to 20).
TEST(FormasNfeTest, AnAccessKeyKeepsTheLettersOfTheIssuersCnpj)
{
    // Places are counted on the characters kept, not on those typed: in the second row the e is
    // the 21st character typed but the 18th of the key, so it stays, in upper case. In the third
    // row the A after 33 would be place 3 and the X near the end falls past place 20, so both go.
    const struct {
        const char* texto;
        const char* chave;
    } casos[] = {
        {"33240311222333000144550010000001001234567890", "33240311222333000144550010000001001234567890"},
        {"3324 0312ab.c345/01de-35 5500100000010012345678 90", "33240312ABC34501DE35550010000001001234567890"},
        {"33A240312ABC34501DE35550010000001001234567X890", "33240312ABC34501DE35550010000001001234567890"},
        {"", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(nfe::ChaveAcessoNfe(QString::fromLatin1(c.texto)), QLatin1String(c.chave)) << c.texto;
}

TEST(FormasNfeTest, DatesTimesAndOffsets)
{
    EXPECT_EQ(nfe::DataNfe(QDate(2024, 3, 5)), QStringLiteral("2024-03-05"));
    // The argument is seconds east of UTC; 5 * 3600 + 1800 is 19800, five and a half hours, and
    // zero takes a plus sign.
    EXPECT_EQ(nfe::DeslocamentoNfe(-3 * 3600), QStringLiteral("-03:00"));
    EXPECT_EQ(nfe::DeslocamentoNfe(-2 * 3600), QStringLiteral("-02:00"));
    EXPECT_EQ(nfe::DeslocamentoNfe(0), QStringLiteral("+00:00"));
    EXPECT_EQ(nfe::DeslocamentoNfe(5 * 3600 + 1800), QStringLiteral("+05:30"));
    EXPECT_EQ(nfe::DataHoraNfe(QDateTime(QDate(2024, 1, 2), QTime(7, 8, 9), Qt::OffsetFromUTC, -5 * 3600)),
              QStringLiteral("2024-01-02T07:08:09-05:00"));
    const nfe::RelogioFixoNfe relogio(QDateTime(QDate(2024, 3, 10), QTime(14, 5, 9), Qt::OffsetFromUTC, -3 * 3600));
    EXPECT_EQ(nfe::DataHoraNfe(relogio.agora()), QStringLiteral("2024-03-10T14:05:09-03:00"));
}

TEST(RegistroNfeTest, TextsOfTheDatabaseStayOneFieldTheLayoutsPiecesAreWrittenAsGiven)
{
    nfe::RegistroNfe r(QStringLiteral("E"));
    // Each pipe or control character becomes one blank, so " | " turns into three blanks and the
    // line break into two. The closing pipe of fecha() follows the empty field, hence the two
    // pipes at the end.
    r.texto(QStringLiteral("ACME | LTDA\r\nW02|1\t2")).fixo(QStringLiteral("1")).vazio().fecha();
    EXPECT_EQ(r.linha(), QStringLiteral("E|ACME   LTDA  W02 1 2|1||"));
    EXPECT_EQ(r.quantidade(), 3) << "the fields after the tag; the closing \"|\" is none";
    EXPECT_EQ(r.campo(1), QStringLiteral("ACME   LTDA  W02 1 2"));
    EXPECT_EQ(r.campo(9), QString());
    EXPECT_EQ(nfe::AparaControles(QStringLiteral(" \t VENDA  \r\n")), QStringLiteral("VENDA"));

    // Without a layout argument the file adds no closing pipe: Z stays bare. An empty record still
    // takes its own line. The bytes are Windows-1252, one per character, with CR LF after each
    // line.
    nfe::ArquivoNfe arquivo;
    arquivo.adiciona(nfe::RegistroNfe(QStringLiteral("C")).texto(QStringLiteral("AÇÃO € LTDA")));
    arquivo.adiciona(nfe::RegistroNfe());
    arquivo.adiciona(nfe::RegistroNfe(QStringLiteral("Z")));
    EXPECT_EQ(arquivo.bytes(), QByteArray("C|A\xC7\xC3O \x80 LTDA\r\n\r\nZ\r\n"));
    EXPECT_EQ(arquivo.linhas(), (QStringList{QStringLiteral("C|AÇÃO € LTDA"), QString(), QStringLiteral("Z")}));
    EXPECT_EQ(arquivo.registro(QStringLiteral("Z")).linha(), QStringLiteral("Z"));
    EXPECT_TRUE(arquivo.registro(QStringLiteral("Y")).linhaVazia());

    // In 3.10 and 4.00 every field, the last too, is followed by "|", once.
    nfe::ArquivoNfe v400(nfe::LayoutNfe::V400);
    v400.adiciona(nfe::RegistroNfe(QStringLiteral("N")));
    // This record is already closed, and the file must not add a second pipe; N and Z, left open,
    // get theirs from the file.
    v400.adiciona(nfe::RegistroNfe(QStringLiteral("X")).fixo(QStringLiteral("1")).fecha());
    v400.adiciona(nfe::RegistroNfe(QStringLiteral("Z")).vazio().texto(QStringLiteral("OBS")));
    EXPECT_EQ(v400.linhas(), (QStringList{QStringLiteral("N|"), QStringLiteral("X|1|"), QStringLiteral("Z||OBS|")}));
}

} // namespace
