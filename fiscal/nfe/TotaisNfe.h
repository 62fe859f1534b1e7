#pragma once
// The totals line W02 of an NF-e, read by position: one table of named fields per layout, so that
// every total sits in its own field whatever the writer.
#include "db/Decimal.h"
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

// The money of a note, exact, in cents: every figure below is a Decimal of two places.
Decimal CentavosNfe(qint64 centavos);
// Any Decimal in cents, half away from zero (0 past the range).
qint64 EmCentavosNfe(const Decimal& valor);
// "1234.50", "-0.50": the layout's two-decimal form of an exact amount.
QString TextoDecimalNfe(const Decimal& valor);
// The value of a quantity at a unit price (or a unit discount), rounded to the cent once, half away
// from zero: 2.5 x 10.00 is 25.00, 2.5 x 0.01 is 0.03.
Decimal ValorDaQuantidadeNfe(double quantidade, const Decimal& unitario);
// A rate in per cent (to the hundredth) of an amount, half away from zero: 12 % of 109.00 is 13.08
// (IcmsDaBaseVenda).
Decimal ValorDaAliquotaNfe(const Decimal& base, double aliquota);

// A figure of the note's header (a discount, freight, insurance, other expenses, IPI) shared among
// its items in proportion to their `valores`, as the sale shares it (PartilhaPorValorVenda): the
// last item takes what rounding leaves, so that the shares add up to the figure exactly.
std::vector<Decimal> PartilhaPorValorNfe(const Decimal& figura, const std::vector<Decimal>& valores);

// One item's figures as its records write them (I, M, N.., O, Q, S and NA): what the note's totals
// add up. Any document's writer fills one per item and lets TotaisDosItensNfe make its W02.
struct ValoresItemNfe {
    Decimal vProd, vDesc, vFrete, vSeg, vOutro;            // I
    Decimal vTotTrib;                                       // M
    Decimal vBC, vICMS, vICMSDeson, vFCP;                   // the ICMS record
    Decimal vBCST, vST, vFCPST, vFCPSTRet;
    Decimal vII, vIPI, vIPIDevol;                           // P, O07
    Decimal vPIS, vCOFINS;                                  // Q02, S02
    Decimal vFCPUFDest, vICMSUFDest, vICMSUFRemet;          // NA
};
// A figure as its record wrote it ("12.60", empty for none), for the totals: 0 for an empty field.
Decimal DecimalEscritoNfe(const QString& escrito);

// The share of a figure that `parte` of `todo` units take, to the cent, half away from zero (0 when
// `todo` is not positive): 5 of 10 of 4.54 is 2.27, 1 of 3 of 10.00 is 3.33. Every field of an item's
// figures alike: what a return of part of an item takes back of what its note declared.
Decimal ParteDaQuantidadeNfe(const Decimal& figura, double parte, double todo);
ValoresItemNfe ParteDosValoresNfe(const ValoresItemNfe& valores, double parte, double todo);
// What a return of `parte` of an item's `todo` units takes back of the figures its note declared,
// when the item's earlier returns took `antes` units and `tomado` of the figures: each field in
// proportion (ParteDosValoresNfe), the value the units at `unitario`; the return that brings the
// units returned to `todo` takes what the earlier ones left, so that all of an item's returns
// together take back, to the cent, what its note declared.
ValoresItemNfe ParteDevolvidaNfe(const ValoresItemNfe& declarado, double todo, double antes, const ValoresItemNfe& tomado,
                                 double parte, const Decimal& unitario);

// Field by field, the sum of the items.
ValoresItemNfe SomaDosItensNfe(const std::vector<ValoresItemNfe>& itens);
// The note's total from its summed figures: vProd - vDesc - vICMSDeson + vST + vFCPST + vFrete + vSeg
// + vOutro + vII + vIPI + vIPIDevol.
Decimal TotalDaNotaNfe(const ValoresItemNfe& soma);
// The W02 totals of the items: every total the sum of the same field of the items, vNF by the
// formula above.
TotaisNfe TotaisDosItensNfe(const std::vector<ValoresItemNfe>& itens);

} // namespace nfe
