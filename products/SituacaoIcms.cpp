/*
 * Turns a store's regime and a product's two stored codes into the code an item is declared under,
 * and that code into its record. The functions keep no state and feed one another: the regime
 * picks between the two codes, the buyer and the CFOP may lower a credit code, and the regime's
 * own table then gives the record. The two closing predicates classify that record for the totals.
 */
#include "products/SituacaoIcms.h"

#include <QStringList>

RegimeIcms RegimeDoTp1(const QString& tp1)
{
    const QString t = tp1.trimmed();
    if (t == QLatin1String("2"))
        return RegimeIcms::SubLimite;
    if (t == QLatin1String("3"))
        return RegimeIcms::Normal;
    return RegimeIcms::Simples;
}

QString CodigoIcmsDoProduto(RegimeIcms regime, const QString& especieTrib, const QString& cst)
{
    // The trim applies to whichever code the condition picks. A CST of blanks counts as empty, so
    // the normal regime with "  " and "102" yields "102".
    return (regime == RegimeIcms::Simples || cst.trimmed().isEmpty() ? especieTrib : cst).trimmed();
}

QString SituacaoIcmsDoItem(RegimeIcms regime, const QString& especieTrib, const QString& cst, bool contribuinte,
                           const QString& cfop)
{
    const QString codigo = CodigoIcmsDoProduto(regime, especieTrib, cst);
    if (regime != RegimeIcms::Simples)
        return codigo;
    static const QStringList revenda{QStringLiteral("5102"), QStringLiteral("6102"), QStringLiteral("5119"),
                                     QStringLiteral("6119"), QStringLiteral("5922"), QStringLiteral("6922")};
    // The dots are removed from a copy, so "5.102" matches "5102". A contributor buying under
    // "5.405" has no credit, and "101" becomes "102".
    const bool credito = contribuinte && revenda.contains(QString(cfop).remove(QLatin1Char('.')).trimmed());
    if (codigo == QLatin1String("101"))
        return credito ? codigo : QStringLiteral("102");
    if (codigo == QLatin1String("201"))
        return credito ? codigo : QStringLiteral("202");
    return codigo;
}

RegistroIcms RegistroIcmsDoCodigo(RegimeIcms regime, const QString& codigo)
{
    struct Registro {
        const char* codigo;
        RegistroIcms registro;
    };
    static constexpr Registro csosn[] = {
        {"101", RegistroIcms::N10c}, {"102", RegistroIcms::N10d}, {"103", RegistroIcms::N10d}, {"300", RegistroIcms::N10d},
        {"400", RegistroIcms::N10d}, {"201", RegistroIcms::N10e}, {"202", RegistroIcms::N10f}, {"203", RegistroIcms::N10f},
        {"500", RegistroIcms::N10g}, {"900", RegistroIcms::N10h},
    };
    static constexpr Registro cst[] = {
        {"00", RegistroIcms::N02}, {"10", RegistroIcms::N03}, {"40", RegistroIcms::N06}, {"41", RegistroIcms::N06},
        {"50", RegistroIcms::N06}, {"60", RegistroIcms::N08}, {"90", RegistroIcms::N10},
    };
    const QString t = codigo.trimmed();
    const auto procura = [&](const auto& tabela) {
        for (const Registro& r : tabela)
            if (t == QLatin1String(r.codigo))
                return r.registro;
        return RegistroIcms::Nenhum;
    };
    // Only the regime's own table is searched: "00" gives N02 under the normal regime and Nenhum
    // under Simples.
    return regime == RegimeIcms::Simples ? procura(csosn) : procura(cst);
}

bool RetemSubstituicao(RegistroIcms registro)
{
    return registro == RegistroIcms::N03 || registro == RegistroIcms::N10e || registro == RegistroIcms::N10f;
}

bool DeclaraIcmsProprio(RegistroIcms registro)
{
    return registro == RegistroIcms::N02 || registro == RegistroIcms::N03 || registro == RegistroIcms::N10 ||
           registro == RegistroIcms::N10h;
}
