/*
 * Maps an item's PIS or COFINS situation code to its records, the code alone choosing the branch
 * and slots it does not fill staying empty lines.
 */
#include "fiscal/nfe/PisCofinsNfe.h"

#include "fiscal/nfe/FormasNfe.h"

#include <QStringList>

namespace nfe {

PisCofinsNfe GrupoPisCofins(PisCofinsNfe::Tributo tributo, const QString& codigo, double liquido,
                            std::optional<double> declarado)
{
    const bool pis = tributo == PisCofinsNfe::Pis;
    const QString cabeca = pis ? QStringLiteral("Q") : QStringLiteral("S");
    static const QStringList isentos{QStringLiteral("04"), QStringLiteral("06"), QStringLiteral("07"),
                                     QStringLiteral("08"), QStringLiteral("09")};
    PisCofinsNfe g;
    if (codigo == QLatin1String("01") || codigo == QLatin1String("02")) {
        // The product's own code, and the value beside the base it is computed on.
        const QString valor = DecimalNfe(declarado ? *declarado : liquido * (pis ? 0.65 : 3.0) / 100);
        // On a base of 200 the rates give 1.30 for PIS and 6.00 for COFINS. A declared value
        // replaces only the amount; the base and rate fields are still written from `liquido` and
        // the fixed rate.
        g.linhas[0] = RegistroNfe(cabeca);
        g.linhas[1] = RegistroNfe(cabeca + QStringLiteral("02"))
                          .fixo(codigo)
                          .fixo(DecimalNfe(liquido))
                          .fixo(pis ? QStringLiteral("0.65") : QStringLiteral("3.00"))
                          .fixo(valor);
        // Read back from the text, so a total summing this value agrees with the record, rounding
        // included.
        g.valorEscrito = valor.toDouble();
    } else if (isentos.contains(codigo)) {
        g.linhas[0] = RegistroNfe(cabeca);
        g.linhas[1] = RegistroNfe(cabeca + QStringLiteral("04")).fixo(codigo);
    } else if (codigo == QLatin1String("99")) {
        g.linhas[0] = RegistroNfe(cabeca);
        g.linhas[1] = RegistroNfe(cabeca + QStringLiteral("05")).fixo(QStringLiteral("99")).fixo(QStringLiteral("0.00"));
        // Only code "99" fills the third slot; `valorEscrito` stays 0 here, as for the untaxed
        // codes.
        g.linhas[2] = RegistroNfe(pis ? QStringLiteral("Q10") : QStringLiteral("S09"))
                          .fixo(QStringLiteral("0.0000"))
                          .fixo(QStringLiteral("0.0000"));
    }
    return g;
}

} // namespace nfe
