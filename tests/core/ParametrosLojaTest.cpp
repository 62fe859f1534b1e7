// The store's settings as one typed row: each column in its own field, the store bound, another
// store's row never read, and a store without a row (or with empty numbers) reading as the defaults.
#include "core/ParametrosLoja.h"
#include "db/Database.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

ParametrosLoja lido(TestDatabase& tdb, const QString& loja)
{
    Transaction t(tdb.db());
    t.start();
    ParametrosLoja p = LeParametrosLoja(t, loja);
    t.rollback();
    return p;
}

TEST(ParametrosLoja, ReadsEachColumnOfTheStoresOwnRow)
{
    TestDatabase tdb;
    tdb.exec("insert into PARAMETROS (CDLOJA, VALIDADE, PRAZOENTREGA, CONDICAO, FATMINIMO, MODELOIMPRESSORA, "
             "REGISTROSNOTAFISCAL, TIPONOTA, TIPONOTACFOP, GERARFINANCEIRO, NUMERONOTAFISCAL, NOTAFISCAL2, PRODAUTOMATICO, "
             "TAMDESCRPRODUTO, MARCAEMPRESAS, CHEQUEVISTA, CHEQUEPRE) values ('001', '15 dias', '20 dias', "
             "'28/56', '500,00', 7, 12, '1', 'C', 'N', 4321, '000099', '0', '1', 'S', 'CHV', 'CHP');"
             "insert into PARAMETROS (CDLOJA, VALIDADE, MODELOIMPRESSORA, NUMERONOTAFISCAL, CHEQUEVISTA) "
             "values ('002', 'outra', 3, 8, 'XXX');");

    const ParametrosLoja p = lido(tdb, QStringLiteral("001"));
    EXPECT_TRUE(p.existe);
    EXPECT_EQ(p.validade, QStringLiteral("15 dias"));
    EXPECT_EQ(p.prazoEntrega, QStringLiteral("20 dias"));
    EXPECT_EQ(p.condicao, QStringLiteral("28/56"));
    EXPECT_EQ(p.fatMinimo, QStringLiteral("500,00"));
    EXPECT_EQ(p.modeloImpressora, std::optional<int>(7));
    EXPECT_EQ(p.registrosNotaFiscal, 12);
    EXPECT_EQ(p.tipoNota, QStringLiteral("1"));
    EXPECT_EQ(p.tipoNotaCfop, QStringLiteral("C"));
    EXPECT_EQ(p.gerarFinanceiro, QStringLiteral("N"));
    EXPECT_EQ(p.numeroNotaFiscal, std::optional<qint64>(4321));
    EXPECT_EQ(p.notaFiscal2, QStringLiteral("000099"));
    EXPECT_EQ(p.prodAutomatico, QStringLiteral("0"));
    EXPECT_EQ(p.tamDescrProduto, QStringLiteral("1"));
    EXPECT_EQ(p.marcaEmpresas, QStringLiteral("S"));
    EXPECT_EQ(p.chequeVista, QStringLiteral("CHV"));
    EXPECT_EQ(p.chequePre, QStringLiteral("CHP"));

    // The other store's row, with its empty columns as the defaults.
    const ParametrosLoja outra = lido(tdb, QStringLiteral(" 002 "));
    EXPECT_TRUE(outra.existe);
    EXPECT_EQ(outra.validade, QStringLiteral("outra"));
    EXPECT_EQ(outra.modeloImpressora, std::optional<int>(3));
    EXPECT_EQ(outra.numeroNotaFiscal, std::optional<qint64>(8));
    EXPECT_EQ(outra.chequeVista, QStringLiteral("XXX"));
    EXPECT_EQ(outra.registrosNotaFiscal, 0);
    EXPECT_TRUE(outra.chequePre.isEmpty());
    EXPECT_TRUE(outra.prazoEntrega.isEmpty());
}

TEST(ParametrosLoja, AStoreWithoutARowOrWithEmptyNumbersReadsAsTheDefaults)
{
    TestDatabase tdb;
    tdb.exec("insert into PARAMETROS (CDLOJA, VALIDADE) values ('001', '15 dias')");

    const ParametrosLoja semLinha = lido(tdb, QStringLiteral("009"));
    EXPECT_FALSE(semLinha.existe);
    EXPECT_TRUE(semLinha.validade.isEmpty());
    EXPECT_FALSE(semLinha.modeloImpressora.has_value());
    EXPECT_FALSE(semLinha.numeroNotaFiscal.has_value());
    EXPECT_EQ(semLinha.registrosNotaFiscal, 0);

    const ParametrosLoja vazia = lido(tdb, QStringLiteral("001"));
    EXPECT_TRUE(vazia.existe);
    EXPECT_FALSE(vazia.modeloImpressora.has_value()) << "an empty printer model is no model, not model 0";
    EXPECT_FALSE(vazia.numeroNotaFiscal.has_value());
}

} // namespace
