#include "fiscal/nfe/TotaisNfe.h"

#include "fiscal/nfe/FormasNfe.h"
#include "sales/RegrasVendas.h"

#include <QRegularExpression>

#include <cmath>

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

namespace totaisnfe {

// Half away from zero division of an exact sum by a positive divisor.
// Every figure of an item's values, in one order.
std::vector<Decimal*> Campos(ValoresItemNfe& v)
{
    return {&v.vProd,     &v.vDesc,     &v.vFrete,    &v.vSeg,  &v.vOutro,      &v.vTotTrib,   &v.vBC,   &v.vICMS,
            &v.vICMSDeson, &v.vFCP,     &v.vBCST,     &v.vST,   &v.vFCPST,      &v.vFCPSTRet,  &v.vII,   &v.vIPI,
            &v.vIPIDevol, &v.vPIS,      &v.vCOFINS,   &v.vFCPUFDest, &v.vICMSUFDest, &v.vICMSUFRemet};
}

qint64 DivideArredondado(__int128 valor, __int128 divisor)
{
    __int128 q = valor / divisor;
    const __int128 r = valor % divisor;
    if (2 * (r < 0 ? -r : r) >= divisor)
        q += valor < 0 ? -1 : 1;
    return static_cast<qint64>(q);
}

} // namespace totaisnfe

Decimal CentavosNfe(qint64 centavos)
{
    return Decimal(centavos, 2);
}

qint64 EmCentavosNfe(const Decimal& valor)
{
    const std::optional<Decimal> d = valor.rescaled(2);
    return d ? d->units() : 0;
}

QString TextoDecimalNfe(const Decimal& valor)
{
    return CentavosNfe(EmCentavosNfe(valor)).toString();
}

Decimal ValorDaQuantidadeNfe(double quantidade, const Decimal& unitario)
{
    // The quantity at six places, as the items keep it.
    const std::optional<Decimal> q = Decimal::fromDouble(quantidade, 6);
    if (!q)
        return CentavosNfe(0);
    return CentavosNfe(totaisnfe::DivideArredondado(static_cast<__int128>(q->units()) * EmCentavosNfe(unitario), 1000000));
}

Decimal ValorDaAliquotaNfe(const Decimal& base, double aliquota)
{
    // The sale's own rounding: its window shows the ICMS and the substitution the note declares.
    return IcmsDaBaseVenda(base, aliquota);
}

std::vector<Decimal> PartilhaPorValorNfe(const Decimal& figura, const std::vector<Decimal>& valores)
{
    // The sale's own sharing: its window computes the substitution on the same shares.
    return PartilhaPorValorVenda(figura, valores);
}

Decimal ParteDaQuantidadeNfe(const Decimal& figura, double parte, double todo)
{
    const std::optional<Decimal> p = Decimal::fromDouble(parte, 6);
    const std::optional<Decimal> t = Decimal::fromDouble(todo, 6);
    if (!p || !t || t->units() <= 0)
        return CentavosNfe(0);
    return CentavosNfe(
        totaisnfe::DivideArredondado(static_cast<__int128>(EmCentavosNfe(figura)) * p->units(), t->units()));
}

ValoresItemNfe ParteDosValoresNfe(const ValoresItemNfe& v, double parte, double todo)
{
    ValoresItemNfe r = v;
    for (Decimal* campo : totaisnfe::Campos(r))
        *campo = ParteDaQuantidadeNfe(*campo, parte, todo);
    return r;
}

ValoresItemNfe ParteDevolvidaNfe(const ValoresItemNfe& declarado, double todo, double antes, const ValoresItemNfe& tomado,
                                 double parte, const Decimal& unitario)
{
    if (todo <= 0 || antes + parte < todo - 1e-9) {
        ValoresItemNfe r = ParteDosValoresNfe(declarado, parte, todo);
        r.vProd = ValorDaQuantidadeNfe(parte, unitario);
        return r;
    }
    ValoresItemNfe r = declarado;
    ValoresItemNfe outras = tomado;
    const std::vector<Decimal*> campos = totaisnfe::Campos(r);
    const std::vector<Decimal*> deixados = totaisnfe::Campos(outras);
    for (std::size_t k = 0; k < campos.size(); ++k)
        *campos[k] = CentavosNfe(EmCentavosNfe(*campos[k]) - EmCentavosNfe(*deixados[k]));
    return r;
}

Decimal DecimalEscritoNfe(const QString& escrito)
{
    return Decimal::parse(escrito.isEmpty() ? QStringLiteral("0") : escrito).value_or(CentavosNfe(0));
}

ValoresItemNfe SomaDosItensNfe(const std::vector<ValoresItemNfe>& itens)
{
    const auto campos = [](ValoresItemNfe& v) { return totaisnfe::Campos(v); };
    ValoresItemNfe soma;
    std::vector<Decimal*> destino = campos(soma);
    std::vector<qint64> centavos(destino.size(), 0);
    for (const ValoresItemNfe& item : itens) {
        ValoresItemNfe copia = item;
        const std::vector<Decimal*> origem = campos(copia);
        for (size_t k = 0; k < origem.size(); ++k)
            centavos[k] += EmCentavosNfe(*origem[k]);
    }
    for (size_t k = 0; k < destino.size(); ++k)
        *destino[k] = CentavosNfe(centavos[k]);
    return soma;
}

Decimal TotalDaNotaNfe(const ValoresItemNfe& s)
{
    const auto c = [](const Decimal& d) { return EmCentavosNfe(d); };
    return CentavosNfe(c(s.vProd) - c(s.vDesc) - c(s.vICMSDeson) + c(s.vST) + c(s.vFCPST) + c(s.vFrete) + c(s.vSeg) +
                       c(s.vOutro) + c(s.vII) + c(s.vIPI) + c(s.vIPIDevol));
}

TotaisNfe TotaisDosItensNfe(const std::vector<ValoresItemNfe>& itens)
{
    const ValoresItemNfe s = SomaDosItensNfe(itens);
    const auto d = [](const Decimal& v) { return TextoDecimalNfe(v); };
    TotaisNfe t;
    t.vBC = d(s.vBC);
    t.vICMS = d(s.vICMS);
    t.vICMSDeson = d(s.vICMSDeson);
    t.vFCP = d(s.vFCP);
    t.vBCST = d(s.vBCST);
    t.vST = d(s.vST);
    t.vFCPST = d(s.vFCPST);
    t.vFCPSTRet = d(s.vFCPSTRet);
    t.vProd = d(s.vProd);
    t.vFrete = d(s.vFrete);
    t.vSeg = d(s.vSeg);
    t.vDesc = d(s.vDesc);
    t.vII = d(s.vII);
    t.vIPI = d(s.vIPI);
    t.vIPIDevol = d(s.vIPIDevol);
    t.vPIS = d(s.vPIS);
    t.vCOFINS = d(s.vCOFINS);
    t.vOutro = d(s.vOutro);
    t.vNF = d(TotalDaNotaNfe(s));
    t.vTotTrib = d(s.vTotTrib);
    t.vFCPUFDest = d(s.vFCPUFDest);
    t.vICMSUFDest = d(s.vICMSUFDest);
    t.vICMSUFRemet = d(s.vICMSUFRemet);
    return t;
}

} // namespace nfe
