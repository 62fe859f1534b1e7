// The shared queries against the real schema: every text prepares, and the queries that carry
// calculated fields give those fields the columns they read.
#include "core/ConsultasCompartilhadas.h"
#include "db/Query.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QString>
#include <QStringList>

namespace {

// Compares names exactly, case included, and returns null when none matches. The pointer leads
// into the shared list itself, so callers depend on that list outliving this call.
const ConsultaCompartilhada* procura(const QString& nome)
{
    for (const ConsultaCompartilhada& c : consultasCompartilhadas())
        if (nome == QLatin1String(c.nome))
            return &c;
    return nullptr;
}

TEST(ConsultasCompartilhadasTest, AllPrepareWithDistinctNames)
{
    const auto& consultas = consultasCompartilhadas();
    QSet<QString> nomes;
    for (const ConsultaCompartilhada& c : consultas)
        nomes.insert(QString::fromLatin1(c.nome));
    // The two counts work together: a repeated name would leave the list at 111 but the set at
    // 110. Adding or removing a query means changing both numbers.
    EXPECT_EQ(consultas.size(), 111u);
    EXPECT_EQ(nomes.size(), 111);

    TestDatabase tdb;
    QStringList falhas;
    for (const ConsultaCompartilhada& c : consultas) {
        Query q(tdb.db());
        q.setSql(QString::fromUtf8(c.sql));
        try {
            // Preparing makes the database check the tables and columns of the text without
            // running it, so no rows are needed. Errors are caught one query at a time so that a
            // single run reports every broken text with its name.
            q.prepare();
        }
        catch (const std::exception& e) {
            falhas << QStringLiteral("%1: %2").arg(QLatin1String(c.nome), QString::fromUtf8(e.what()));
        }
    }
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join(QLatin1Char('\n')).toStdString();
}

TEST(ConsultasCompartilhadasTest, CalculatedFieldsFindTheirColumns)
{
    // Each entry pairs a query with the columns its calculated fields read; renaming or dropping
    // one of these in the SQL fails here.
    const struct { const char* consulta; QStringList colunas; } casos[] = {
        {"Qr_Merloj", {"SDATEST", "PEDCLIE"}},
        {"Qr_MerlojAtivas", {"ESTFISICO", "SDATEST", "PRECOMEDIO", "PEDCLIE", "DISPONIVEL"}},
        {"Qr_ComposicaoMrc", {"QTDE", "CUSTO"}},
        {"Qr_MercPedForn", {"PRUNIT", "QUANTPED", "QUANTATEND", "IPI", "DESCONTO"}},
        {"Qr_ContasAPagar", {"VLTIT", "DESCONTO", "JUROS", "TAXAS"}},
        {"Qr_MercCompras", {"PRUNIT", "QUANTFAT", "DESCONTORATEIO", "DESCONTO", "IPI"}},
        {"Qr_ParcCompras", {"CDMPG", "CODCONTA"}},
        {"Qr_ProdDevCompras", {"QUANTIDADE", "PRUNIT"}},
        {"Qr_CabOrcVendas", {"NORCAMENTO"}},
        {"Qr_MercOrc", {"PRUNIT", "QTORCAMENTO", "DESCONTO"}},
        {"Qr_MercPedVendas", {"PRUNIT", "QTPEDIDA", "DESCONTO", "IPI"}},
        {"Qr_MercNota", {"QUANTIDADE", "PRUNIT"}},
    };
    TestDatabase tdb;
    for (const auto& caso : casos) {
        const ConsultaCompartilhada* c = procura(QLatin1String(caso.consulta));
        // An assertion that ends the test, because the pointer is dereferenced just below.
        ASSERT_NE(c, nullptr) << caso.consulta;
        Query q(tdb.db());
        q.setSql(QString::fromUtf8(c->sql));
        q.prepare();
        // The fields are known once the query is prepared, so it is never opened on the empty
        // tables.
        for (const QString& coluna : caso.colunas)
            EXPECT_NE(q.findField(coluna), nullptr) << caso.consulta << " lacks " << coluna.toStdString();
    }
}

} // namespace
