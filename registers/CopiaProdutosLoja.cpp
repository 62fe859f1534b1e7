/*
 * Holds the store form's arithmetic on percentages and the copying of product rows between stores.
 * For a copy, ProdutosDaLoja reads the source store's rows into a list, and CopiaProdutoParaLoja
 * is then called for each of them with the new store's code. Both work inside the caller's
 * transaction and neither commits, so the caller decides whether the whole copy stands.
 */
#include "registers/CopiaProdutosLoja.h"

#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/UpdateSql.h"
#include "db/BrLocale.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

std::optional<double> LePercentual(const QString& texto)
{
    return br::leNumero(texto);
}

QString MostraPercentual(double valor)
{
    const double absoluto = std::fabs(valor);
    // Counts the digits before the comma. For 12.5 the logarithm is about 1.1, floored to 1, plus
    // 1 gives 2. Values under 1 are set to one digit apart, as zero has no logarithm and fractions
    // have a negative one.
    int inteiros = absoluto < 1 ? 1 : static_cast<int>(std::floor(std::log10(absoluto))) + 1;
    // A value of 5 would leave 3 decimals and is cut to 2; 1234 leaves 0, and 12345 would give -1
    // and is raised to 0.
    const int decimais = std::clamp(4 - inteiros, 0, 2);
    return br::number(valor, decimais);
}

EncargosSociais CalculaEncargos(const QList<double>& grupo1, const QList<double>& grupo2, double multaFgts)
{
    EncargosSociais e;
    for (double v : grupo1)
        e.grupo1 += v;
    for (double v : grupo2)
        e.grupo2 += v;
    // Groups of 40 and 20 give 40 x 20 / 100 = 8; with a fine of 4 the total is 72.
    e.reincidencia = e.grupo1 * e.grupo2 / 100.0;
    e.totalGeral = e.grupo1 + e.grupo2 + e.reincidencia + multaFgts;
    return e;
}

bool CustoComercializacaoExcede(const QList<double>& custos)
{
    qint64 centavos = 0;
    // Each part is rounded to whole cents before it is added, so binary fractions cannot pile up.
    for (double v : custos)
        centavos += qRound64(v * 100.0);
    // Exactly 99,00 passes: 49,50 twice is 9900, while 49,50 and 49,51 make 9901 and exceed.
    return centavos > 9900;
}

QList<ProdutoDaLoja> ProdutosDaLoja(Transaction& transacao, const QString& loja)
{
    // Read whole before any insert, so that the rows being added are never part of the reading.
    QList<ProdutoDaLoja> produtos;
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral("select CDMRC, COR from MERLOJ where LOJA = :LOJA"));
    q.setParam(QStringLiteral("LOJA"), loja);
    for (q.open(); !q.eof(); q.next())
        produtos.append({q.fieldByName(QStringLiteral("CDMRC")).asString(), q.fieldByName(QStringLiteral("COR")).asString()});
    q.close();
    return produtos;
}

int CopiaProdutoParaLoja(Transaction& transacao, const ProdutoDaLoja& produto, const QString& lojaNova,
                         const QString& usuario, const QDate& hoje)
{
    // These columns are both named in the insert and set to 0 further down from this one array, so
    // a new counter needs adding only here.
    static const char* const zerados[] = {"SDINEST", "SDATEST", "CMPPER", "VNDPER", "CRTPER", "DEVPER", "DEVFOR", "ESTFISICO",
                                          "ESTMAX", "QTFABRIC", "ESTMIN", "PEDCLIE", "PEDFORN", "TRCPER", "PRECOMEDIO"};
    QStringList colunas{QStringLiteral("CDMRC"), QStringLiteral("COR"), QStringLiteral("LOJA"), QStringLiteral("STATUS"),
                        QStringLiteral("DTINPER"), QStringLiteral("DTSLIN"), QStringLiteral("ULTATUAL"), QStringLiteral("USUARIO")};
    for (const char* z : zerados)
        colunas << QString::fromLatin1(z);
    // Named with no value: they start empty in the new store.
    const QStringList vazias{QStringLiteral("DTBALANCO"), QStringLiteral("DTULTRJ"), QStringLiteral("DTULVND"),
                             QStringLiteral("DUAJINV"), QStringLiteral("MARCA"), QStringLiteral("PRBASEANT"),
                             QStringLiteral("PRBASEVND"), QStringLiteral("TPMDREP")};
    const QStringList todas = colunas + vazias;

    Query q(transacao.database(), transacao);
    q.setSql(insertStatement(QStringLiteral("MERLOJ"), todas));
    q.setParam(QStringLiteral("CDMRC"), produto.cdmrc);
    q.setParam(QStringLiteral("COR"), produto.cor);
    q.setParam(QStringLiteral("LOJA"), lojaNova);
    q.setParam(QStringLiteral("STATUS"), QStringLiteral("A"));
    for (const char* d : {"DTINPER", "DTSLIN", "ULTATUAL"})
        q.setParam(QString::fromLatin1(d), hoje);
    q.setParam(QStringLiteral("USUARIO"), usuario);
    for (const char* z : zerados)
        q.setParam(QString::fromLatin1(z), 0);
    // Every named parameter gets a value, and an empty QVariant is what stores NULL in these
    // columns.
    for (const QString& v : vazias)
        q.setParam(v, QVariant());
    q.execSql();
    return q.rowsAffected();
}
