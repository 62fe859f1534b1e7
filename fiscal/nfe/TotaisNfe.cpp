#include "fiscal/nfe/TotaisNfe.h"

namespace nfe {

RegistroNfe RegistroW02(const TotaisNfe& t, LayoutNfe layout)
{
    RegistroNfe r(QStringLiteral("W02"));
    if (layout == LayoutNfe::V200) {
        r.fixo(t.vBC).fixo(t.vICMS).fixo(t.vBCST).fixo(t.vST).fixo(t.vProd).fixo(t.vFrete).fixo(t.vSeg).fixo(t.vDesc);
        return r.fixo(t.vII).fixo(t.vIPI).fixo(t.vPIS).fixo(t.vCOFINS).fixo(t.vOutro).fixo(t.vNF);
    }
    const bool v310 = layout == LayoutNfe::V310;
    r.fixo(t.vBC).fixo(t.vICMS).fixo(t.vICMSDeson);
    if (layout == LayoutNfe::V400)
        r.fixo(t.vFCPUFDest).fixo(t.vICMSUFDest).fixo(t.vICMSUFRemet);
    if (!v310)
        r.fixo(t.vFCP);
    r.fixo(t.vBCST).fixo(t.vST);
    if (!v310)
        r.fixo(t.vFCPST).fixo(t.vFCPSTRet);
    r.fixo(t.vProd).fixo(t.vFrete).fixo(t.vSeg).fixo(t.vDesc).fixo(t.vII).fixo(t.vIPI);
    if (!v310)
        r.fixo(t.vIPIDevol);
    r.fixo(t.vPIS).fixo(t.vCOFINS).fixo(t.vOutro).fixo(t.vNF).fixo(t.vTotTrib);
    return r.fecha();
}

std::vector<RegistroNfe> RegistrosPartilhaW04(const TotaisNfe& t)
{
    return {RegistroNfe(QStringLiteral("W04c")).fixo(t.vFCPUFDest), RegistroNfe(QStringLiteral("W04e")).fixo(t.vICMSUFDest),
            RegistroNfe(QStringLiteral("W04g")).fixo(t.vICMSUFRemet)};
}

} // namespace nfe
