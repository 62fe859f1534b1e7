#pragma once
// The fixed notices of the additional information of a note issued in Rio de Janeiro: the state's
// consumer-protection body and its legislative assembly, each one line (acronym, telephone,
// address, post code, city, state). Kept here alone so every NF-e text writes the same lines.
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

} // namespace nfe
