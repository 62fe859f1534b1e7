/*
 * Finds the tax figures of a destination by scanning a constant table from the top and returning
 * the first row whose code matches.
 */
#include "fiscal/nfe/DestinoNfe.h"

namespace nfe {

namespace destinonfe {

struct LinhaDestino {
    const char* uf;
    // A whole percentage, since the lookup makes its text by appending ".00": 2 becomes "2.00".
    int fcp;
    const char* aliquotaInterna;
};

constexpr LinhaDestino kDestinos[] = {
    {"AC", 2, "17.00"}, {"AL", 1, "18.00"}, {"AM", 2, "18.00"}, {"AP", 0, "18.00"}, {"BA", 2, "18.00"},
    {"CE", 2, "18.00"}, {"DF", 2, "18.00"}, {"ES", 0, "17.00"}, {"GO", 2, "17.00"}, {"MA", 2, "18.00"},
    {"MT", 2, "17.00"}, {"MS", 2, "17.00"}, {"MG", 2, "18.00"}, {"PA", 0, "17.00"}, {"PB", 2, "18.00"},
    {"PR", 2, "18.00"}, {"PE", 2, "18.00"}, {"PI", 1, "18.00"}, {"RN", 2, "18.00"}, {"RS", 2, "18.00"},
    {"RJ", 2, "20.00"}, {"RO", 2, "17.50"}, {"RR", 2, "17.00"}, {"SC", 0, "17.00"}, {"SP", 0, "18.00"},
    {"SE", 2, "18.00"}, {"TO", 2, "18.00"}, {"EX", 0, ""},
};

} // namespace destinonfe

DestinoNfe ConsultaDestino(const QString& uf, const DestinoNfe& atual)
{
    // "RJ" returns "2.00", 2 and "20.00"; "EX" matches too, with an empty internal rate rather
    // than the default "0".
    for (const destinonfe::LinhaDestino& l : destinonfe::kDestinos)
        if (uf == QLatin1String(l.uf))
            return {QStringLiteral("%1.00").arg(l.fcp), l.fcp, QString::fromLatin1(l.aliquotaInterna)};
    return atual;
}

} // namespace nfe
