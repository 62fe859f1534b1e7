#pragma once
// The ICMS records of an NF-e item: one builder per subgroup record, fed with the values already in
// their forms, so that every writer writes a subgroup the same way; the subgroup a situation code
// takes; and the interstate rate, the one place that knows it, for the ICMS group and the
// destination-share record alike.
#include "fiscal/nfe/RegistroNfe.h"
#include "fiscal/nfe/RegistrosComunsNfe.h"
#include "db/Decimal.h"

#include <optional>
#include <vector>

struct ValoresItemNfe;

namespace nfe {

// The interstate ICMS rate, in per cent, of an item sold by a store in `ufEmitente` to a client in
// another state `ufDestino` (Senate Resolutions 22/1989 and 13/2012): 4 for the imported origins "1",
// "2", "3" and "8"; 7 from the South and South-East (ES excepted) to the North, North-East,
// Centre-West and ES; 12 otherwise. 0 for a destination that is no Brazilian state ("EX", empty) and
// for the substitution CFOPs "5405" and "6404".
int AliquotaInterestadual(const QString& ufEmitente, const QString& ufDestino, const QString& origem,
                          const QString& cfop);

// The approximate taxes of an item worth `liquido` after its discount, under the store's percentage:
// to the cent, a half cent up (2.004 gives 2.00, 2.006 gives 2.01); 0 without a percentage.
double TributoAproximado(double liquido, double percentual);

// The ICMS base of an item: its value (quantity x unit price) less its unconditional discount
// (`descontoUnitario` on each unit), plus the freight, insurance and other expenses charged on it
// (`acrescimos`, the item's amounts). One base for the whole ICMS record, its FCP included.
double BaseIcmsNfe(double quantidade, double preco, double descontoUnitario, double acrescimos);
// A rate as the layout takes it, with its two decimals: 17.5 "17.50", 12 "12.00", 0 "0.00".
QString AliquotaNfe(double aliquota);
// The ICMS of a base at a rate, rounded to the cent: base 27.50 at 12 % "3.30".
QString ValorIcmsNfe(double base, double aliquota);
// The substitution a CST 10 item retains: the ICMS of the substitution base at the substitution
// rate, less the item's own ICMS as written (`icmsProprio`), never below zero: 100.00 at 18 % with
// an own ICMS of 12.00 gives "6.00".
QString ValorStLiquidoNfe(double baseSt, double aliquotaSt, const QString& icmsProprio);

// The substitution retained before (CST 60, CSOSN 500) of `quantidade` units: the product keeps the
// retained base (IMPOSTOMERC.CUSTOSUBST) and ICMS (VLRICMSST) of one unit, each to the cent, and the
// rate the final consumer bore (ICMSSUBSTITUICAO); the base and the ICMS are the quantity's, rounded
// once: 2 units of 25.00 and 4.50 at 18 % are "50.00", "18.00", "9.00".
struct RetidoAntesNfe {
    QString base, aliquota, valor;
};
RetidoAntesNfe RetidoAntesDoProdutoNfe(double quantidade, double baseUnitaria, double icmsUnitario, double aliquotaSt);

// The record of the item's ICMS group a code takes in the store's regime: the register's one rule.
using SubgrupoIcms = RegistroIcms;
inline SubgrupoIcms SubgrupoIcmsDoCodigo(RegimeNfe regime, const QString& codigo)
{
    return RegistroIcmsDoCodigo(regime, codigo);
}
using ::RetemSubstituicao;

// The code an item is declared under on a note of a store of `regime` to a buyer
// (SituacaoIcmsDoItem: the product's codes, the credit only to a contributor buying for resale or
// industrialisation); refuses (ErroDeEntrada) a code the regime has no record for, naming the
// product (`produto`, `descricao`), its code and the field of the product's register it is typed in.
QString CodigoIcmsDoItemNfe(RegimeNfe regime, const QString& especieTrib, const QString& cst, bool contribuinte,
                            const QString& cfop, const QString& produto, const QString& descricao);

struct IcmsN02 {
    QString origem, cst, base, aliquota, valor;
    QString percentualFcp, valorFcp;   // both empty: the record ends after the value
    bool fechado = false;              // 2.00: without the FCP fields, a closing "|" all the same
};
struct IcmsN03 {
    QString origem, base, aliquota, valor, baseSt, aliquotaSt, valorSt;
};
struct IcmsN06 {
    QString origem, cst;
    bool curto = false;   // 2.00: without the two empty fields and the closing "|"
};
struct IcmsN08 {
    QString origem, cst, baseStRetido, valorStRetido;
    QString aliquotaSt = {};   // 4.00 pST, the rate the final consumer bore (the schema requires it)
};
struct IcmsN10 {
    QString origem, cst, base, aliquota, valor;
};
struct IcmsN10c {
    QString origem, csosn, percentualCredito, valorCredito;
};
struct IcmsN10d {
    QString origem, csosn;
};
// CSOSN 202 (in 2.00 with the IPI group on the same line): the product's origin, the substitution base
// under the margin method ("4") with the margin that base carries: the item's base is not grown by
// any, so pMVAST is "0.00".
struct IcmsN10f {
    QString origem, baseSt, aliquotaSt, valorSt;
    QString csosn = QStringLiteral("202");   // 201 to 203, as stored
};
struct IcmsN10g {
    QString origem, csosn, baseStRetido, valorStRetido;
    bool vazioAposCodigo = false;   // 2.00: an empty field between the code and the base
    QString aliquotaSt = {};        // 4.00 pST, as for N08
};
// CSOSN 201: the substitution as N10f, and the Simples credit the buyer takes as N10c.
struct IcmsN10e {
    QString origem, baseSt, aliquotaSt, valorSt, percentualCredito, valorCredito;
};
// CSOSN 900: base, fixed "00", rate, value.
struct IcmsN10h {
    QString origem, csosn, base, aliquota, valor;
};

// Each record in its layout's fields; the fields for which the system has no value (the FCP of a
// substitution, the relieved ICMS, the effective rates) stay empty. Layout 2.00 keeps its writers'
// shapes.
RegistroNfe RegistroN02(const IcmsN02& v, LayoutNfe layout);
RegistroNfe RegistroN03(const IcmsN03& v, LayoutNfe layout);
RegistroNfe RegistroN06(const IcmsN06& v, LayoutNfe layout);
RegistroNfe RegistroN08(const IcmsN08& v, LayoutNfe layout);
RegistroNfe RegistroN10(const IcmsN10& v, LayoutNfe layout);
RegistroNfe RegistroN10c(const IcmsN10c& v);
RegistroNfe RegistroN10d(const IcmsN10d& v);
// In 2.00 the IPI records O and O08 follow on the N10f line; in 3.10 and 4.00 they are records of
// their own (RegistrosIpiN10f), as the importer reads one record a line.
RegistroNfe RegistroN10f(const IcmsN10f& v, LayoutNfe layout);
std::vector<RegistroNfe> RegistrosIpiN10f(LayoutNfe layout);
RegistroNfe RegistroN10g(const IcmsN10g& v, LayoutNfe layout);
// Its IPI records follow it as N10f's (RegistrosIpiN10f).
RegistroNfe RegistroN10e(const IcmsN10e& v, LayoutNfe layout);

// The Simples credit an item grants its buyer (CSOSN 101 and 201): the issuing store's rate
// (LOJA.PERCENTUAL) on the item's net value (vProd - vDesc), to the cent.
Decimal CreditoSimplesNfe(const Decimal& liquido, double percentual);

// What an item's ICMS group is built from, each figure settled by its writer: the code the item is
// declared under and its record, the own ICMS's base and value (the base at the rate, or what the
// item's own note declared), the substitution's base and rate, the net value and the store's credit
// rate of the Simples credit, the substitution retained before, and the FCP of an N02.
struct EntradaIcmsNfe {
    QString origem;
    QString codigo;
    SubgrupoIcms subgrupo = SubgrupoIcms::Nenhum;
    Decimal base;
    double aliquota = 0;
    Decimal icms;
    Decimal baseSt;
    double aliquotaSt = 0;
    // The substitution its own note declared (a return's share of it); empty: the rate on the base
    // less the own ICMS.
    std::optional<Decimal> valorSt;
    Decimal liquido;
    double percentualCredito = 0;
    RetidoAntesNfe retido;
    QString percentualFcp, valorFcp;   // both empty: N02 without its FCP fields
};
// The item's ICMS record in its layout, the IPI records that follow it (CSOSN 201 to 203), and its
// figures as written: the totals add exactly these. The substitution retained is the substitution
// rate on its base less the own ICMS, never below zero: the sale's rule (SubstituicaoDoItemVenda).
struct IcmsDoItemNfe {
    RegistroNfe registro;
    std::vector<RegistroNfe> ipi;
    Decimal vBC, vICMS, vFCP, vBCST, vST;
    Decimal credito;     // vCredICMSSN
};
IcmsDoItemNfe GrupoIcmsDoItemNfe(const EntradaIcmsNfe& e, LayoutNfe layout);
// Writes the item's ICMS group into `arquivo` (the record, then its IPI records) and keeps its
// figures as written in the item's sums, from which the note's totals add.
void AdicionaIcmsDoItemNfe(ArquivoNfe& arquivo, const IcmsDoItemNfe& icms, ValoresItemNfe& somas);

// The IPI group of an item that bears the tax (O, O07 with CST 50, O10): the item's IPI `valor` on
// its `base`, the rate the two give (four decimals), the legal framework "999". In 3.10 the O record
// starts with its (empty) class.
std::vector<RegistroNfe> RegistrosIpiTributadoNfe(LayoutNfe layout, const QString& base, const QString& aliquota,
                                                  const QString& valor);
RegistroNfe RegistroN10h(const IcmsN10h& v, LayoutNfe layout);

} // namespace nfe
