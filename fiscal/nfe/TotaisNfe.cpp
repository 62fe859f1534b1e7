#include "fiscal/nfe/TotaisNfe.h"

#include "fiscal/nfe/FormasNfe.h"

#include <QRegularExpression>

namespace nfe {

namespace {

// A total as the layout reads it: no blanks; a number with two decimals (or a whole number) as it
// is, any other number in the two-decimal form; empty only where the layout lets the total be
// absent, "0.00" elsewhere.
QString TotalW02(const QString& texto, bool opcional)
{
    static const QRegularExpression forma(QStringLiteral("^-?(0|[1-9][0-9]*)(\\.[0-9]{2})?$"));
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return opcional ? QString() : TotaisNfe::zero();
    if (forma.match(t).hasMatch())
        return t;
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? DecimalNfe(v) : (opcional ? QString() : TotaisNfe::zero());
}

} // namespace

RegistroNfe RegistroW02(const TotaisNfe& bruto, LayoutNfe layout)
{
    // The shares of the destination state and the approximate taxes may be absent; every other
    // total is required.
    TotaisNfe t = bruto;
    const bool v200 = layout == LayoutNfe::V200;
    for (QString* campo : {&t.vBC, &t.vICMS, &t.vICMSDeson, &t.vFCP, &t.vBCST, &t.vST, &t.vFCPST, &t.vFCPSTRet, &t.vProd,
                           &t.vFrete, &t.vSeg, &t.vDesc, &t.vII, &t.vIPI, &t.vIPIDevol, &t.vPIS, &t.vCOFINS, &t.vOutro, &t.vNF})
        *campo = TotalW02(*campo, false);
    for (QString* campo : {&t.vFCPUFDest, &t.vICMSUFDest, &t.vICMSUFRemet, &t.vTotTrib})
        *campo = TotalW02(*campo, !v200);
    RegistroNfe r(QStringLiteral("W02"));
    if (layout == LayoutNfe::V200) {
        r.fixo(t.vBC).fixo(t.vICMS).fixo(t.vBCST).fixo(t.vST).fixo(t.vProd).fixo(t.vFrete).fixo(t.vSeg).fixo(t.vDesc);
        return r.fixo(t.vII).fixo(t.vIPI).fixo(t.vPIS).fixo(t.vCOFINS).fixo(t.vOutro).fixo(t.vNF);
    }
    const bool v310 = layout == LayoutNfe::V310;
    r.fixo(t.vBC).fixo(t.vICMS).fixo(t.vICMSDeson);
    if (!v310)
        r.fixo(t.vFCP);
    r.fixo(t.vBCST).fixo(t.vST);
    if (!v310)
        r.fixo(t.vFCPST).fixo(t.vFCPSTRet);
    r.fixo(t.vProd).fixo(t.vFrete).fixo(t.vSeg).fixo(t.vDesc).fixo(t.vII).fixo(t.vIPI);
    if (!v310)
        r.fixo(t.vIPIDevol);
    r.fixo(t.vPIS).fixo(t.vCOFINS).fixo(t.vOutro).fixo(t.vNF).fixo(t.vTotTrib);
    // The TXT is read by position: the general layout keeps the sharing totals last, not where the
    // XML's ICMSTot has them.
    if (layout == LayoutNfe::V400)
        r.fixo(t.vFCPUFDest).fixo(t.vICMSUFDest).fixo(t.vICMSUFRemet);
    return r.fecha();
}

std::vector<RegistroNfe> RegistrosPartilhaW04(const TotaisNfe& t)
{
    // A record that is written holds its number.
    return {RegistroNfe(QStringLiteral("W04c")).fixo(TotalW02(t.vFCPUFDest, false)),
            RegistroNfe(QStringLiteral("W04e")).fixo(TotalW02(t.vICMSUFDest, false)),
            RegistroNfe(QStringLiteral("W04g")).fixo(TotalW02(t.vICMSUFRemet, false))};
}

} // namespace nfe
