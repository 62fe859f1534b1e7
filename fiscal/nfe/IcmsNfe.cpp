/*
 * Works out an item's ICMS figures and writes them as the record of its tax situation, in the
 * field order of each layout. CodigoIcmsDoItemNfe settles the code first and refuses one that has
 * no record; GrupoIcmsDoItemNfe then picks the record by subgroup, fills it and returns it with
 * the figures for the totals. AdicionaIcmsDoItemNfe puts the result in the file and hands those
 * figures to the item's sums. Fields are positional, so each Registro function fills unused places
 * with empties, and their number changes with the layout.
 */
#include "fiscal/nfe/IcmsNfe.h"

#include "core/ErroAplicacao.h"
#include "fiscal/nfe/FormasNfe.h"
#include "fiscal/nfe/TotaisNfe.h"

#include <QStringList>

#include <cmath>

namespace nfe {

namespace icmsnfe {

const QStringList& sulSudeste()
{
    static const QStringList ufs{QStringLiteral("SP"), QStringLiteral("RJ"), QStringLiteral("MG"), QStringLiteral("PR"),
                                 QStringLiteral("RS"), QStringLiteral("SC")};
    return ufs;
}

// Espírito Santo stands here and not with its Southeast neighbours, because the 7% rate covers it
// as a destination. The two lists share no state and together hold the 27 federative units, so a
// code in neither is taken as outside Brazil.
const QStringList& norteNordesteCentroOesteEs()
{
    static const QStringList ufs{
        QStringLiteral("AC"), QStringLiteral("AL"), QStringLiteral("AM"), QStringLiteral("AP"), QStringLiteral("BA"),
        QStringLiteral("CE"), QStringLiteral("DF"), QStringLiteral("ES"), QStringLiteral("GO"), QStringLiteral("MA"),
        QStringLiteral("MS"), QStringLiteral("MT"), QStringLiteral("PA"), QStringLiteral("PB"), QStringLiteral("PE"),
        QStringLiteral("PI"), QStringLiteral("RN"), QStringLiteral("RO"), QStringLiteral("RR"), QStringLiteral("SE"),
        QStringLiteral("TO")};
    return ufs;
}

} // namespace icmsnfe

// The order of the tests decides: a destination outside Brazil or one of the two CFOPs gives 0
// before the origin is looked at, and an origin of 1, 2, 3 or 8 gives 4 before the states are. So
// SP to BA is 7 with origin "0" but 4 with origin "1", and BA to SP is 12.
int AliquotaInterestadual(const QString& ufEmitente, const QString& ufDestino, const QString& origem,
                          const QString& cfop)
{
    using namespace icmsnfe;
    const bool destinoNoBrasil = sulSudeste().contains(ufDestino) || norteNordesteCentroOesteEs().contains(ufDestino);
    if (!destinoNoBrasil || cfop == QLatin1String("6404") || cfop == QLatin1String("5405"))
        return 0;
    if (origem == QLatin1String("1") || origem == QLatin1String("2") || origem == QLatin1String("3") ||
        origem == QLatin1String("8"))
        return 4;
    if (sulSudeste().contains(ufEmitente) && norteNordesteCentroOesteEs().contains(ufDestino))
        return 7;
    return 12;
}

// Rounds to the cent by adding half a cent and truncating: 59.90 at 31.45% is 18.83855, which
// becomes 18.84. A percentage of zero or less gives 0.
double TributoAproximado(double liquido, double percentual)
{
    return percentual > 0 ? std::trunc(liquido * percentual / 100 / 0.01 + 0.5) * 0.01 : 0;
}

double BaseIcmsNfe(double quantidade, double preco, double descontoUnitario, double acrescimos)
{
    return quantidade * (preco - descontoUnitario) + acrescimos;
}

QString AliquotaNfe(double aliquota)
{
    return DecimalNfe(aliquota);
}

QString ValorIcmsNfe(double base, double aliquota)
{
    return DecimalNfe(base * aliquota / 100);
}

// The substitution's ICMS is rounded to cents before the own ICMS, already a rounded text, is
// taken off, so the result agrees with the two written figures: 140.00 at 18% is 25.20, less
// "18.00" leaves "7.20". An own ICMS above it gives "0.00", never a negative amount.
QString ValorStLiquidoNfe(double baseSt, double aliquotaSt, const QString& icmsProprio)
{
    const double st = ValorIcmsNfe(baseSt, aliquotaSt).toDouble() - icmsProprio.toDouble();
    return DecimalNfe(st > 0 ? st : 0);
}

// Returns a code only when SubgrupoIcmsDoCodigo finds a record for it under this regime; otherwise
// it throws ErroDeEntrada, with a message that names the product, the code and the register field
// to correct (CSOSN for Simples, CST for the others). GrupoIcmsDoItemNfe relies on this having
// been done.
QString CodigoIcmsDoItemNfe(RegimeNfe regime, const QString& especieTrib, const QString& cst, bool contribuinte,
                            const QString& cfop, const QString& produto, const QString& descricao)
{
    const QString codigo = SituacaoIcmsDoItem(regime, especieTrib, cst, contribuinte, cfop);
    if (SubgrupoIcmsDoCodigo(regime, codigo) != SubgrupoIcms::Nenhum)
        return codigo;
    // Another item's code would declare this one under a situation that is not its own.
    const bool simples = regime == RegimeNfe::Simples;
    throw ErroDeEntrada(
        QStringLiteral("O produto %1 (%2) tem a situação tributária do ICMS \"%3\", para a qual a Nf-e de uma loja %4 não "
                       "tem registro: escolha o código no campo \"%5\" da aba \"ICMS / IPI\" do cadastro do produto e gere "
                       "de novo: a Nf-e não foi gerada.")
            .arg(AparaControles(produto), AparaControles(descricao), codigo,
                 simples ? QStringLiteral("do Simples Nacional") : QStringLiteral("do regime normal ou acima do sublimite"),
                 simples ? QStringLiteral("CSOSN") : QStringLiteral("CST")));
}

RegistroNfe RegistroN02(const IcmsN02& v, LayoutNfe layout)
{
    RegistroNfe r(QStringLiteral("N02"));
    r.texto(v.origem).texto(v.cst).fixo(QStringLiteral("3")).fixo(v.base).fixo(v.aliquota).fixo(v.valor);
    // Both 4.00 layouts write the two FCP places even when they are empty; 3.10 ends at the ICMS
    // value.
    if (layout == LayoutNfe::V400 || layout == LayoutNfe::V400Simples)
        return r.fixo(v.percentualFcp).fixo(v.valorFcp);
    if (layout == LayoutNfe::V310)
        return r;
    // One filled FCP field is enough to write both, so that the rate and the value keep their
    // places.
    if (!v.percentualFcp.isEmpty() || !v.valorFcp.isEmpty())
        r.fixo(v.percentualFcp).fixo(v.valorFcp).fecha();
    else if (v.fechado)
        r.fecha();
    return r;
}

RegistroNfe RegistroN03(const IcmsN03& v, LayoutNfe layout)
{
    const bool v400 = layout == LayoutNfe::V400 || layout == LayoutNfe::V400Simples;
    RegistroNfe r(QStringLiteral("N03"));
    r.texto(v.origem).fixo(QStringLiteral("10")).fixo(QStringLiteral("1")).fixo(v.base).fixo(v.aliquota).fixo(v.valor);
    // These empties hold the places of the own FCP; left out, the substitution's fields that
    // follow would move three places to the left.
    if (v400)
        r.vazios(3);   // vBCFCP, pFCP, vFCP
    r.fixo(QStringLiteral("5")).vazio().vazio().fixo(v.baseSt).fixo(v.aliquotaSt).fixo(v.valorSt);
    if (v400)
        r.vazios(3);   // vBCFCPST, pFCPST, vFCPST
    return layout == LayoutNfe::V200 ? r.fecha() : r;
}

RegistroNfe RegistroN06(const IcmsN06& v, LayoutNfe layout)
{
    RegistroNfe r(QStringLiteral("N06"));
    r.texto(v.origem).texto(v.cst);
    // The short form matters in this layout only; the later ones write their empties whatever
    // v.curto says.
    if (layout == LayoutNfe::V200)
        return v.curto ? r : r.vazio().vazio().fecha();
    // vICMSDeson, motDesICMS and, in the general 4.00, indDeduzDeson.
    return r.vazios(layout == LayoutNfe::V400 ? 3 : 2);
}

RetidoAntesNfe RetidoAntesDoProdutoNfe(double quantidade, double baseUnitaria, double icmsUnitario, double aliquotaSt)
{
    // The unit figure is brought to whole cents before it is multiplied: a unit base of 10.333
    // counts as 10.33, so 3 units give 30.99 and not 31.00. A figure that Decimal cannot take
    // counts as zero.
    const auto unidade = [](double v) { return CentavosNfe(EmCentavosNfe(Decimal::fromDouble(v, 2).value_or(CentavosNfe(0)))); };
    return {TextoDecimalNfe(ValorDaQuantidadeNfe(quantidade, unidade(baseUnitaria))), AliquotaNfe(aliquotaSt),
            TextoDecimalNfe(ValorDaQuantidadeNfe(quantidade, unidade(icmsUnitario)))};
}

RegistroNfe RegistroN08(const IcmsN08& v, LayoutNfe layout)
{
    RegistroNfe r(QStringLiteral("N08"));
    r.texto(v.origem).texto(v.cst).fixo(v.baseStRetido);
    if (layout == LayoutNfe::V200 || layout == LayoutNfe::V310)
        return r.fixo(v.valorStRetido);
    // 4.00 has the rate borne by the final consumer between the retained base and its ICMS.
    r.fixo(v.aliquotaSt).fixo(v.valorStRetido);
    return r.vazios(layout == LayoutNfe::V400 ? 8 : 7);
}

RegistroNfe RegistroN10(const IcmsN10& v, LayoutNfe layout)
{
    RegistroNfe r(QStringLiteral("N10"));
    r.texto(v.origem).texto(v.cst).fixo(QStringLiteral("3"));
    // Here the empty place comes before the base, while the later layouts have it after.
    if (layout == LayoutNfe::V200) {
        r.vazio().fixo(v.base).fixo(v.aliquota).fixo(v.valor);
        return r.vazios(6).fecha();
    }
    // The layout's order: the base, then its (empty) reduction.
    r.fixo(v.base).vazio().fixo(v.aliquota).fixo(v.valor);
    return r.vazios(layout == LayoutNfe::V310 ? 8 : 14);
}

RegistroNfe RegistroN10c(const IcmsN10c& v)
{
    return RegistroNfe(QStringLiteral("N10c"))
        .texto(v.origem)
        .texto(v.csosn)
        .fixo(v.percentualCredito)
        .fixo(v.valorCredito);
}

RegistroNfe RegistroN10d(const IcmsN10d& v)
{
    return RegistroNfe(QStringLiteral("N10d")).texto(v.origem).texto(v.csosn);
}

RegistroNfe RegistroN10f(const IcmsN10f& v, LayoutNfe layout)
{
    RegistroNfe r(QStringLiteral("N10f"));
    r.texto(v.origem).texto(v.csosn).fixo(QStringLiteral("4")).fixo(QStringLiteral("0.00")).vazio();
    r.fixo(v.baseSt).fixo(v.aliquotaSt).fixo(v.valorSt);
    // This layout carries the IPI fields on the same line as the ICMS. RegistrosIpiN10f returns
    // nothing for it and gives the separate O and O08 records for the others, so the two functions
    // must change together or the IPI would be written twice or not at all.
    if (layout == LayoutNfe::V200) {
        r.fixo(QStringLiteral("O")).fixo(QStringLiteral("0")).vazio().vazio().vazio().fixo(QStringLiteral("999"));
        return r.fixo(QStringLiteral("O08")).fixo(QStringLiteral("53")).fecha();
    }
    return layout == LayoutNfe::V310 ? r : r.vazios(3);   // vBCFCPST, pFCPST, vFCPST
}

std::vector<RegistroNfe> RegistrosIpiN10f(LayoutNfe layout)
{
    if (layout == LayoutNfe::V200)
        return {};
    RegistroNfe o(QStringLiteral("O"));
    if (layout == LayoutNfe::V310)
        o.fixo(QStringLiteral("0"));   // clEnq
    o.vazios(3).fixo(QStringLiteral("999"));
    return {o, RegistroNfe(QStringLiteral("O08")).fixo(QStringLiteral("53"))};
}

// Unlike the IPI of N10f, the value goes in O07 and its base and rate follow in O10, so the three
// records must stay together and in this order.
std::vector<RegistroNfe> RegistrosIpiTributadoNfe(LayoutNfe layout, const QString& base, const QString& aliquota,
                                                  const QString& valor)
{
    RegistroNfe o(QStringLiteral("O"));
    if (layout == LayoutNfe::V310)
        o.vazio();   // clEnq
    o.vazios(3).fixo(QStringLiteral("999"));
    return {o, RegistroNfe(QStringLiteral("O07")).fixo(QStringLiteral("50")).fixo(valor),
            RegistroNfe(QStringLiteral("O10")).fixo(base).fixo(aliquota)};
}

RegistroNfe RegistroN10g(const IcmsN10g& v, LayoutNfe layout)
{
    RegistroNfe r(QStringLiteral("N10g"));
    r.texto(v.origem).texto(v.csosn);
    if (layout == LayoutNfe::V200) {
        // GrupoIcmsDoItemNfe passes false for this flag, so the extra empty place appears only for
        // a caller that builds the record itself.
        if (v.vazioAposCodigo)
            r.vazio();
        return r.fixo(v.baseStRetido).fixo(v.valorStRetido);
    }
    r.fixo(v.baseStRetido);
    if (layout == LayoutNfe::V310)
        return r.fixo(v.valorStRetido);
    r.fixo(v.aliquotaSt).fixo(v.valorStRetido);   // pST between the base and the ICMS
    return r.vazios(layout == LayoutNfe::V400 ? 8 : 3);
}

// The code is fixed at 201, so the caller passes none. The record joins the substitution's fields
// of N10f with the credit of N10c, and the credit comes last.
RegistroNfe RegistroN10e(const IcmsN10e& v, LayoutNfe layout)
{
    RegistroNfe r(QStringLiteral("N10e"));
    // The margin method ("4") with no margin, as N10f.
    r.texto(v.origem).fixo(QStringLiteral("201")).fixo(QStringLiteral("4")).fixo(QStringLiteral("0.00")).vazio();
    r.fixo(v.baseSt).fixo(v.aliquotaSt).fixo(v.valorSt);
    if (layout != LayoutNfe::V310)
        r.vazios(3);   // vBCFCPST, pFCPST, vFCPST
    return r.fixo(v.percentualCredito).fixo(v.valorCredito);
}

// The credit is taken on the item's net value, not on an ICMS base.
Decimal CreditoSimplesNfe(const Decimal& liquido, double percentual)
{
    return ValorDaAliquotaNfe(liquido, percentual);
}

// The figures returned for the totals and the texts in the record come from the same Decimals, so
// the note's totals add up to what its items declare. The two lambdas set fields of r that the
// record is then built from, so they must run before the Registro call of their case.
IcmsDoItemNfe GrupoIcmsDoItemNfe(const EntradaIcmsNfe& e, LayoutNfe layout)
{
    IcmsDoItemNfe r;
    const QString& o = e.origem;
    // The code in its fixed width: a code kept with a blank (" 40") is still two digits.
    const QString codigo = e.codigo.trimmed();
    const QString base = TextoDecimalNfe(e.base);
    const QString aliquota = AliquotaNfe(e.aliquota);
    const QString icms = TextoDecimalNfe(e.icms);
    // The own ICMS of the records that declare it, the one rule the sale's window adds them by.
    if (DeclaraIcmsProprio(e.subgrupo)) {
        r.vBC = e.base;
        r.vICMS = e.icms;
    }
    const auto substituicao = [&] {
        // Worked in whole cents, so no binary fraction takes part: a base of 140.00 at 18% is
        // 2520, less an own ICMS of 1800 leaves 720, or 7.20. The own ICMS is deducted even for
        // N10f, whose record does not write it.
        const qint64 st = EmCentavosNfe(ValorDaAliquotaNfe(e.baseSt, e.aliquotaSt)) - EmCentavosNfe(e.icms);
        r.vBCST = e.baseSt;
        // A value given by the caller wins over the calculation, even when it is zero.
        r.vST = e.valorSt ? *e.valorSt : CentavosNfe(st > 0 ? st : 0);
    };
    const auto credito = [&] { r.credito = CreditoSimplesNfe(e.liquido, e.percentualCredito); };
    // A new subgroup needs its own case here: without one, r would go back with no record filled
    // in.
    switch (e.subgrupo) {
    case SubgrupoIcms::N02: {
        // The last field is v.fechado: false leaves a 2.00 record without FCP unclosed.
        IcmsN02 v{o, codigo, base, aliquota, icms, e.percentualFcp, e.valorFcp, false};
        r.registro = RegistroN02(v, layout);
        // Read back from the text handed to the record, so the total takes the figure in its
        // written form.
        r.vFCP = DecimalEscritoNfe(e.valorFcp);
        break;
    }
    case SubgrupoIcms::N03:
        substituicao();
        r.registro = RegistroN03({o, base, aliquota, icms, TextoDecimalNfe(r.vBCST), AliquotaNfe(e.aliquotaSt),
                                  TextoDecimalNfe(r.vST)},
                                 layout);
        break;
    case SubgrupoIcms::N06:
        r.registro = RegistroN06({o, codigo, false}, layout);
        break;
    case SubgrupoIcms::N08:
        // The retained figures arrive as finished text. The value is passed before the rate here,
        // although the 4.00 record writes the rate first.
        r.registro = RegistroN08({o, codigo, e.retido.base, e.retido.valor, e.retido.aliquota}, layout);
        break;
    case SubgrupoIcms::N10:
        r.registro = RegistroN10({o, codigo, base, aliquota, icms}, layout);
        break;
    case SubgrupoIcms::N10c:
        credito();
        r.registro = RegistroN10c({o, codigo, DecimalNfe(e.percentualCredito), TextoDecimalNfe(r.credito)});
        break;
    case SubgrupoIcms::N10d:
        r.registro = RegistroN10d({o, codigo});
        break;
    case SubgrupoIcms::N10e:
        // Code 201 needs both: the substitution's figures and the credit go into the one record.
        substituicao();
        credito();
        r.registro = RegistroN10e({o, TextoDecimalNfe(r.vBCST), AliquotaNfe(e.aliquotaSt), TextoDecimalNfe(r.vST),
                                   DecimalNfe(e.percentualCredito), TextoDecimalNfe(r.credito)},
                                  layout);
        r.ipi = RegistrosIpiN10f(layout);
        break;
    case SubgrupoIcms::N10f:
        substituicao();
        r.registro = RegistroN10f({o, TextoDecimalNfe(r.vBCST), AliquotaNfe(e.aliquotaSt), TextoDecimalNfe(r.vST), codigo},
                                  layout);
        r.ipi = RegistrosIpiN10f(layout);
        break;
    case SubgrupoIcms::N10g:
        r.registro = RegistroN10g({o, codigo, e.retido.base, e.retido.valor, false, e.retido.aliquota}, layout);
        break;
    case SubgrupoIcms::N10h:
        r.registro = RegistroN10h({o, codigo, base, aliquota, icms}, layout);
        break;
    case SubgrupoIcms::Nenhum:
        break;   // refused where the code is settled
    }
    return r;
}

// The IPI records, where there are any, go right after the ICMS record. The five figures are
// assigned and not added, so somas must belong to this one item; its other figures stay as the
// caller left them.
void AdicionaIcmsDoItemNfe(ArquivoNfe& arquivo, const IcmsDoItemNfe& icms, ValoresItemNfe& somas)
{
    arquivo.adiciona(icms.registro);
    for (const RegistroNfe& r : icms.ipi)
        arquivo.adiciona(r);
    somas.vBC = icms.vBC;
    somas.vICMS = icms.vICMS;
    somas.vFCP = icms.vFCP;
    somas.vBCST = icms.vBCST;
    somas.vST = icms.vST;
}

RegistroNfe RegistroN10h(const IcmsN10h& v, LayoutNfe layout)
{
    RegistroNfe r(QStringLiteral("N10h"));
    // No reduction of the base: pRedBC in the rate's form, "0.00".
    r.texto(v.origem).texto(v.csosn).fixo(QStringLiteral("3")).fixo(v.base).fixo(QStringLiteral("0.00")).fixo(v.aliquota);
    r.fixo(v.valor);
    // This layout ends at the ICMS value, with no places kept for the fields after it.
    if (layout == LayoutNfe::V200)
        return r;
    // The substitution fields and the credit stay empty.
    return r.vazios(layout == LayoutNfe::V310 ? 8 : 11);
}

} // namespace nfe
