#include "fiscal/nfe/IcmsNfe.h"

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

double TributoAproximado(double liquido, double percentual)
{
    return percentual > 0 ? std::trunc(liquido * percentual / 100 / 0.01 + 0.5) * 0.01 : 0;
}

SubgrupoIcms SubgrupoDoCodigo(const QString& situacao, bool comIpi)
{
    const QString t = situacao.trimmed();
    if (comIpi && t == QLatin1String("202"))
        return SubgrupoIcms::N10f;
    if (t == QLatin1String("40") || t == QLatin1String("41") || t == QLatin1String("50"))
        return SubgrupoIcms::N06;
    if (t == QLatin1String("60"))
        return SubgrupoIcms::N08;
    if (situacao == QLatin1String("101"))
        return SubgrupoIcms::N10c;
    if (situacao == QLatin1String("102") || situacao == QLatin1String("400"))
        return SubgrupoIcms::N10d;
    if (t == QLatin1String("90"))
        return SubgrupoIcms::N10;
    if (t == QLatin1String("00"))
        return SubgrupoIcms::N02;
    if (t == QLatin1String("500"))
        return SubgrupoIcms::N10g;
    if (t == QLatin1String("10"))
        return SubgrupoIcms::N03;
    return SubgrupoIcms::Nenhum;
}

RegistroNfe RegistroN02(const IcmsN02& v)
{
    RegistroNfe r(QStringLiteral("N02"));
    r.texto(v.origem).texto(v.cst).fixo(QStringLiteral("3")).fixo(v.base).fixo(v.aliquota).fixo(v.valor);
    if (!v.percentualFcp.isEmpty() || !v.valorFcp.isEmpty())
        r.fixo(v.percentualFcp).fixo(v.valorFcp).fecha();
    else if (v.fechado)
        r.fecha();
    return r;
}

RegistroNfe RegistroN03(const IcmsN03& v)
{
    RegistroNfe r(QStringLiteral("N03"));
    r.texto(v.origem).fixo(QStringLiteral("10")).fixo(QStringLiteral("1")).fixo(v.base).fixo(v.aliquota).fixo(v.valor);
    r.fixo(QStringLiteral("5")).vazio().vazio().fixo(v.baseSt).fixo(v.aliquotaSt).fixo(v.valorSt).fecha();
    return r;
}

RegistroNfe RegistroN06(const IcmsN06& v)
{
    RegistroNfe r(QStringLiteral("N06"));
    r.texto(v.origem).texto(v.cst);
    return v.curto ? r : r.vazio().vazio().fecha();
}

RegistroNfe RegistroN08(const IcmsN08& v)
{
    return RegistroNfe(QStringLiteral("N08")).texto(v.origem).texto(v.cst).fixo(v.baseStRetido).fixo(v.valorStRetido);
}

RegistroNfe RegistroN10(const IcmsN10& v)
{
    RegistroNfe r(QStringLiteral("N10"));
    r.texto(v.origem).texto(v.cst).fixo(QStringLiteral("3")).vazio().fixo(v.base).fixo(v.aliquota).fixo(v.valor);
    for (int i = 0; i < 6; ++i)
        r.vazio();
    return r.fecha();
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

RegistroNfe RegistroN10f(const IcmsN10f& v)
{
    RegistroNfe r(QStringLiteral("N10f"));
    r.fixo(QStringLiteral("0")).texto(v.csosn).fixo(QStringLiteral("4")).fixo(QStringLiteral("100.00")).vazio();
    r.fixo(v.baseSt).fixo(v.aliquotaSt).fixo(v.valorSt);
    r.fixo(QStringLiteral("O")).fixo(QStringLiteral("0")).vazio().vazio().vazio().fixo(QStringLiteral("999"));
    return r.fixo(QStringLiteral("O08")).fixo(QStringLiteral("53")).fecha();
}

RegistroNfe RegistroN10g(const IcmsN10g& v)
{
    RegistroNfe r(QStringLiteral("N10g"));
    r.texto(v.origem).texto(v.csosn);
    if (v.vazioAposCodigo)
        r.vazio();
    return r.fixo(v.baseStRetido).fixo(v.valorStRetido);
}

RegistroNfe RegistroN10h(const IcmsN10h& v)
{
    return RegistroNfe(QStringLiteral("N10h"))
        .texto(v.origem)
        .texto(v.csosn)
        .fixo(QStringLiteral("3"))
        .fixo(v.base)
        .fixo(QStringLiteral("00"))
        .fixo(v.aliquota)
        .fixo(v.valor);
}

} // namespace nfe
