#pragma once
// The totals line W02 of an NF-e, read by position: one table of named fields per layout, so that
// every total sits in its own field whatever the writer.
#include "fiscal/nfe/RegistroNfe.h"

#include <vector>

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

// "W02" and the layout's fields in their order: the general 4.00 with the three sharing totals after
// vTotTrib (23 fields), the free issuer's 4.00 without the three sharing totals (20), 3.10 (16) and 2.00 (14:
// vBC, vICMS, vBCST, vST, vProd ... vOutro, vNF; no closing "|").
RegistroNfe RegistroW02(const TotaisNfe& t, LayoutNfe layout);
// The free issuer's 4.00 keeps the sharing totals in records of their own after W02: W04c, W04e and
// W04g.
std::vector<RegistroNfe> RegistrosPartilhaW04(const TotaisNfe& t);

} // namespace nfe
