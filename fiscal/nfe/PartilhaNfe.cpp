#include "fiscal/nfe/PartilhaNfe.h"

#include "fiscal/nfe/FormasNfe.h"
#include "fiscal/nfe/IcmsNfe.h"

#include <QStringList>

namespace nfe {

namespace partilhanfe {

// The pairs of issuer and destination that carry the group: a store in RJ towards every other
// state, a store in SP towards RJ.
bool parComPartilha(const QString& emitente, const QString& destino)
{
    static const QStringList estados{
        QStringLiteral("AC"), QStringLiteral("AL"), QStringLiteral("AM"), QStringLiteral("AP"), QStringLiteral("BA"),
        QStringLiteral("CE"), QStringLiteral("DF"), QStringLiteral("ES"), QStringLiteral("GO"), QStringLiteral("MA"),
        QStringLiteral("MG"), QStringLiteral("MS"), QStringLiteral("MT"), QStringLiteral("PA"), QStringLiteral("PB"),
        QStringLiteral("PE"), QStringLiteral("PI"), QStringLiteral("PR"), QStringLiteral("RN"), QStringLiteral("RO"),
        QStringLiteral("RR"), QStringLiteral("RS"), QStringLiteral("SC"), QStringLiteral("SE"), QStringLiteral("SP"),
        QStringLiteral("TO")};
    if (emitente == QLatin1String("RJ"))
        return estados.contains(destino);
    return emitente == QLatin1String("SP") && destino == QLatin1String("RJ");
}

} // namespace partilhanfe

PartilhaNfe RegistroNa(const EntradaPartilhaNfe& e)
{
    PartilhaNfe p;
    if (e.consumidor != QLatin1String("S") || e.ufDestino == e.ufEmitente)
        return p;
    const bool sessenta = e.tabelaSessenta && e.situacao.trimmed() == QLatin1String("60");
    if (!sessenta && e.aliquotaIcms <= 0)
        return p;
    if (!partilhanfe::parComPartilha(e.ufEmitente, e.ufDestino))
        return p;
    // The interstate rate of the ICMS group, by the same states and origins; the substitution
    // CFOPs' zero is the ICMS group's own (it decides the general table above).
    const int interestadual = AliquotaInterestadual(e.ufEmitente, e.ufDestino, e.origem, QString());
    if (interestadual <= 0)
        return p;
    // The ICMS group's own base, so that the destination's share is of the same value.
    const double base = e.base;
    const double interna = e.destino.aliquotaInterna.toDouble();
    p.fcp = base * e.destino.fcp / 100;
    p.destino = base * (interna - interestadual) / 100;
    p.remetente = 0;
    const QString b = DecimalNfe(base);
    p.registro = RegistroNfe(QStringLiteral("NA"));
    p.registro.fixo(b).fixo(b).fixo(e.destino.fcpTexto).fixo(e.destino.aliquotaInterna);
    p.registro.fixo(AliquotaNfe(interestadual)).fixo(QStringLiteral("100"));
    p.registro.fixo(DecimalNfe(p.fcp)).fixo(DecimalNfe(p.destino)).fixo(DecimalNfe(p.remetente)).fecha();
    return p;
}

} // namespace nfe
