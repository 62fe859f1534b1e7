#pragma once
// The totals line W02 of an NF-e, read by position: one table of named fields per layout, so that
// every total sits in its own field whatever the writer.
#include "fiscal/nfe/RegistroNfe.h"

namespace nfe {

struct TotaisNfe {
    QString vBC = zero(), vICMS = zero(), vICMSDeson = zero();
    QString vFCPUFDest = zero(), vICMSUFDest = zero(), vICMSUFRemet = zero();
    QString vFCP = zero(), vBCST = zero(), vST = zero(), vFCPST = zero(), vFCPSTRet = zero();
    QString vProd = zero(), vFrete = zero(), vSeg = zero(), vDesc = zero();
    QString vII = zero(), vIPI = zero(), vIPIDevol = zero(), vPIS = zero(), vCOFINS = zero();
    QString vOutro = zero(), vNF = zero(), vTotTrib = zero();

    static QString zero() { return QStringLiteral("0.00"); }
};

enum class LayoutTotais {
    V400,           // 23 fields
    V310,           // 16 fields
    V310Partilha,   // 19 fields: the destination-share totals after vICMSDeson
    V200,           // 14 fields: vBC, vICMS, vBCST, vST, vProd ... vOutro, vNF; no closing "|"
};

// "W02" and the layout's fields in their order, with the closing "|" (none in 2.00).
RegistroNfe RegistroW02(const TotaisNfe& t, LayoutTotais layout);

} // namespace nfe
