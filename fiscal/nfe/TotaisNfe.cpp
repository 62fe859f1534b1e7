#include "fiscal/nfe/TotaisNfe.h"

namespace nfe {

RegistroNfe RegistroW02(const TotaisNfe& t, LayoutTotais layout)
{
    RegistroNfe r(QStringLiteral("W02"));
    if (layout == LayoutTotais::V200) {
        r.fixo(t.vBC).fixo(t.vICMS).fixo(t.vBCST).fixo(t.vST).fixo(t.vProd).fixo(t.vFrete).fixo(t.vSeg).fixo(t.vDesc);
        return r.fixo(t.vII).fixo(t.vIPI).fixo(t.vPIS).fixo(t.vCOFINS).fixo(t.vOutro).fixo(t.vNF);
    }
    r.fixo(t.vBC).fixo(t.vICMS).fixo(t.vICMSDeson);
    if (layout != LayoutTotais::V310)
        r.fixo(t.vFCPUFDest).fixo(t.vICMSUFDest).fixo(t.vICMSUFRemet);
    if (layout == LayoutTotais::V400)
        r.fixo(t.vFCP);
    r.fixo(t.vBCST).fixo(t.vST);
    if (layout == LayoutTotais::V400)
        r.fixo(t.vFCPST).fixo(t.vFCPSTRet);
    r.fixo(t.vProd).fixo(t.vFrete).fixo(t.vSeg).fixo(t.vDesc).fixo(t.vII).fixo(t.vIPI);
    if (layout == LayoutTotais::V400)
        r.fixo(t.vIPIDevol);
    r.fixo(t.vPIS).fixo(t.vCOFINS).fixo(t.vOutro).fixo(t.vNF).fixo(t.vTotTrib);
    return r.fecha();
}

} // namespace nfe
