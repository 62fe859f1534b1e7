#pragma once
// The destination-state table of the full NF-e writers: for the client's state, the state's
// poverty-fund (FCP) percentage and its internal ICMS rate.
#include <QString>

namespace nfe {

// The looked-up values of a run; a run starts with "0.00", 0 and "0".
struct DestinoNfe {
    QString fcpTexto = QStringLiteral("0.00");   // written into records
    int fcp = 0;                                   // used in computations
    QString aliquotaInterna = QStringLiteral("0");
};

// The row of the state (compared exactly: the two upper-case letters, or "EX" abroad) over `atual`;
// a code outside the table leaves `atual` as it is.
DestinoNfe ConsultaDestino(const QString& uf, const DestinoNfe& atual = DestinoNfe());

} // namespace nfe
