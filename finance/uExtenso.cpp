/*
 * Writes an amount of money in Portuguese words. ExtensoValor rounds to whole centavos and hands
 * them to ExtensoCentavos, which cuts the number into five groups of three digits and one of two,
 * has ExtensoGrupo word each group that is not zero, and then joins the groups with scale words
 * and connectors. Surplus blanks are allowed while joining and removed at the end.
 */
#include "finance/uExtenso.h"

#include <QStringList>

#include <cmath>

namespace {

struct PalavraExtenso {
    int valor;
    const char* palavra;
};

// From the largest down: the scan of a group takes each row it still holds once.
const PalavraExtenso kNumerosExtenso[] = {
    {900, "NOVECENTOS"}, {800, "OITOCENTOS"}, {700, "SETECENTOS"}, {600, "SEISCENTOS"}, {500, "QUINHENTOS"},
    {400, "QUATROCENTOS"}, {300, "TREZENTOS"}, {200, "DUZENTOS"}, {100, "CENTO"}, {90, "NOVENTA"},
    {80, "OITENTA"}, {70, "SETENTA"}, {60, "SESSENTA"}, {50, "CINQUENTA"}, {40, "QUARENTA"}, {30, "TRINTA"},
    {20, "VINTE"}, {19, "DEZENOVE"}, {18, "DEZOITO"}, {17, "DEZESSETE"}, {16, "DEZESSEIS"}, {15, "QUINZE"},
    {14, "QUATORZE"}, {13, "TREZE"}, {12, "DOZE"}, {11, "ONZE"}, {10, "DEZ"}, {9, "NOVE"}, {8, "OITO"},
    {7, "SETE"}, {6, "SEIS"}, {5, "CINCO"}, {4, "QUATRO"}, {3, "TRES"}, {2, "DOIS"}, {1, "UM"},
};

// Scale words of the six groups: trillions, billions, millions, thousands, reais, centavos.
const char* const kEscalaSingular[] = {"TRILHÃO", "BILHÃO", "MILHÃO", "MIL", "REAL", "CENTAVO"};
const char* const kEscalaPlural[] = {"TRILHÕES", "BILHÕES", "MILHÕES", "MIL", "REAIS", "CENTAVOS"};

constexpr qint64 kMaiorCentavosExtenso = 99999999999999999LL;   // 999.999.999.999.999,99

} // namespace

// 345 takes TREZENTOS, leaving 45, then QUARENTA, then CINCO. 0 gives an empty text, and 100 gives
// CENTO, which ExtensoCentavos turns into CEM.
QString ExtensoGrupo(int n)
{
    QStringList palavras;
    for (const PalavraExtenso& p : kNumerosExtenso) {
        if (p.valor <= n && n < 2 * p.valor) {
            palavras << QString::fromUtf8(p.palavra);
            n -= p.valor;
        }
    }
    return palavras.join(QStringLiteral(" E "));
}

QString ExtensoCentavos(qint64 centavos)
{
    if (centavos <= 0 || centavos > kMaiorCentavosExtenso)
        return QString();
    const qint64 reais = centavos / 100;
    // Padding to 17 digits fixes the group borders: 120000 becomes 000 000 000 001 200 00, that is
    // 1 thousand and 200 reais.
    const QString digitos = QStringLiteral("%1").arg(centavos, 17, 10, QLatin1Char('0'));
    int valor[6];
    QString palavras[6];
    bool plural[6] = {};
    bool presente[6] = {};
    int contagem = 0;
    for (int g = 0; g < 6; ++g) {
        valor[g] = digitos.mid(g * 3, g == 5 ? 2 : 3).toInt();
        if (valor[g] > 0) {
            palavras[g] = ExtensoGrupo(valor[g]);
            plural[g] = valor[g] > 1;
            presente[g] = true;
            // Counts the groups of reais only; the connector and the "DE" below depend on it.
            if (g < 5)
                ++contagem;
        }
    }
    // REAIS is written even when the units group is empty ("DOIS MIL REAIS").
    if (valor[4] == 0 && reais > 0) {
        presente[4] = true;
        palavras[4] = QStringLiteral(" ");
        plural[4] = true;
    }
    // 1001 has 1 in its units group but still needs REAIS.
    if (reais > 1)
        plural[4] = true;

    auto proximo = [&](int g) {
        for (int n = g + 1; n < 5; ++n)
            if (presente[n])
                return n;
        return 5;
    };
    QString r;
    for (int g = 0; g < 6; ++g) {
        if (g < 5 && !presente[g])
            continue;
        if (palavras[g] == QLatin1String("CENTO"))
            palavras[g] = QStringLiteral("CEM");
        if (!palavras[g].isEmpty())
            r += palavras[g] + QLatin1Char(' ')
                 + QString::fromUtf8(plural[g] ? kEscalaPlural[g] : kEscalaSingular[g]) + QLatin1Char(' ');
        if (g < 5) {
            const int n = proximo(g);
            if (!palavras[n].isEmpty() && palavras[n] != QLatin1String(" ")) {
                // "E" needs a round or small next group: 1200 gives "UM MIL E DUZENTOS", 1250
                // gives "UM MIL, DUZENTOS E CINQUENTA".
                const bool e = (contagem == 2 || g == 3) && (valor[n] <= 100 || valor[n] % 100 == 0);
                r += e ? QStringLiteral("E ") : QStringLiteral(", ");
            }
        }
        if (contagem == 1 && reais > 0 && g <= 2)
            r += QStringLiteral(" DE ");
        if (g == 4 && !palavras[5].isEmpty() && reais > 0) {
            // Drops the connector just added before the centavos; "E " and ", " must both stay two
            // characters long.
            r.chop(2);
            r += QStringLiteral(" E ");
        }
    }
    while (r.contains(QLatin1String("  ")))
        r.replace(QLatin1String("  "), QLatin1String(" "));
    r.replace(QLatin1String(" ,"), QLatin1String(","));
    return r;
}

QString ExtensoValor(double valor)
{
    // 0.29 * 100 falls just below 29 in a double, so truncating would lose a centavo.
    const double centavos = std::round(valor * 100.0);
    // Written as a negated test so that NaN is refused too. As a double the limit rounds up to
    // 10^17, which ExtensoCentavos still refuses.
    if (!(centavos >= 0 && centavos <= double(kMaiorCentavosExtenso)))
        return QString();
    return ExtensoCentavos(static_cast<qint64>(centavos));
}
