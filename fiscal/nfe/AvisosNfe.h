#pragma once
// The fixed notices of the additional information of a note issued in Rio de Janeiro: the state's
// consumer-protection body and its legislative assembly, each one line (acronym, telephone,
// address, post code, city, state). Kept here alone so every NF-e text writes the same lines.
#include "db/BrLocale.h"

#include <QString>

namespace nfe {

inline QString AvisoConsumidorRj()
{
    return QStringLiteral("PROCON-RJ TEL. 151 - RUA DA AJUDA, 5 - 6 ANDAR - CENTRO - CEP 20040-000 - RIO DE JANEIRO - RJ");
}

inline QString AvisoAssembleiaRj()
{
    return QStringLiteral("ALERJ TEL. 0800-0220008 PRACA XV DE NOVEMBRO, CENTRO - CEP 20010-090 - RIO DE JANEIRO - RJ");
}

// The notices a note of a store of `uf` closes its text with: Rio de Janeiro's law, so a store of
// another state writes none.
inline QString AvisosDoEstadoNfe(const QString& uf)
{
    return uf.trimmed() == QLatin1String("RJ") ? AvisoConsumidorRj() + QLatin1Char(' ') + AvisoAssembleiaRj() : QString();
}

// The Simples Nacional statement every note of an optant carries (below or over the sub-limit; a
// store of the normal regime states none): where its items grant a credit (`credito`, the sum of
// their vCredICMSSN, at the store's `percentual`), the credit the buyer may take; otherwise the
// plain statement. Without the closing blank.
inline QString DeclaracaoSimplesNfe(bool optante, double credito, double percentual)
{
    if (!optante)
        return QString();
    if (credito > 0)
        return QStringLiteral("DOCUMENTO EMITIDO POR ME OU EPP OPTANTE PELO SIMPLES NACIONAL E NAO GERA DIREITO A "
                              "CREDITO FISCAL DE IPI. PERMITE O APROVEITAMENTO DO CREDITO DE ICMS NO VALOR DE R$ : ") +
               br::number(credito, 2) + QStringLiteral(" CORRESPONDENTE A ALIQUOTA DE ") + br::number(percentual, 2) +
               QStringLiteral("%, NOS TERMOS DO ART. 23 DA LC 123/2006.");
    return QStringLiteral("DOCUMENTO EMITIDO POR ME OU EPP OPTANTE PELO SIMPLES NACIONAL.");
}

} // namespace nfe
