// The store's settings as one typed row: each column in its own field, the store bound, another
// store's row never read, and a store without a row (or with empty numbers) reading as the defaults.
#include "core/ParametrosLoja.h"
#include "db/Database.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs LeParametrosLoja in a short transaction of its own. Nothing is written, so it ends in a
// rollback, and the result is returned by value and stays usable afterwards.
ParametrosLoja lido(TestDatabase& tdb, const QString& loja)
{
    Transaction t(tdb.db());
    t.start();
    ParametrosLoja p = LeParametrosLoja(t, loja);
    t.rollback();
    return p;
}

// Store 002 has a row with other values in some of the same columns, so a read that did not bind
// the store could show "outra", 3, 8 or XXX here.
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
    // Numbers come back as optionals, which keeps an empty column apart from a stored 0. The note
    // number is the 64-bit one.
    EXPECT_EQ(p.modeloImpressora, std::optional<int>(7));
    EXPECT_EQ(p.registrosNotaFiscal, std::optional<int>(12));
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
    // The code was passed with a blank on both sides, " 002 ", and must still find the row stored
    // as 002.
    EXPECT_TRUE(outra.existe);
    EXPECT_EQ(outra.validade, QStringLiteral("outra"));
    EXPECT_EQ(outra.modeloImpressora, std::optional<int>(3));
    EXPECT_EQ(outra.numeroNotaFiscal, std::optional<qint64>(8));
    EXPECT_EQ(outra.chequeVista, QStringLiteral("XXX"));
    // REGISTROSNOTAFISCAL, CHEQUEPRE and PRAZOENTREGA are left out of the insert for 002. A number
    // then reads as no value and a text as the empty string, with nothing carried over from store
    // 001's 12, CHP and 20 dias.
    EXPECT_FALSE(outra.registrosNotaFiscal.has_value());
    EXPECT_TRUE(outra.chequePre.isEmpty());
    EXPECT_TRUE(outra.prazoEntrega.isEmpty());
}

TEST(ParametrosLoja, AStoreWithoutARowOrWithEmptyNumbersReadsAsTheDefaults)
{
    TestDatabase tdb;
    tdb.exec("insert into PARAMETROS (CDLOJA, VALIDADE) values ('001', '15 dias')");

    // The field existe is what tells the two cases of this test apart: store 009 has no row, while
    // 001 below has one that is nearly empty. The numbers checked read the same in both.
    const ParametrosLoja semLinha = lido(tdb, QStringLiteral("009"));
    EXPECT_FALSE(semLinha.existe);
    EXPECT_TRUE(semLinha.validade.isEmpty());
    EXPECT_FALSE(semLinha.modeloImpressora.has_value());
    EXPECT_FALSE(semLinha.numeroNotaFiscal.has_value());
    EXPECT_FALSE(semLinha.registrosNotaFiscal.has_value());

    const ParametrosLoja vazia = lido(tdb, QStringLiteral("001"));
    EXPECT_TRUE(vazia.existe);
    EXPECT_FALSE(vazia.modeloImpressora.has_value()) << "an empty printer model is no model, not model 0";
    EXPECT_FALSE(vazia.numeroNotaFiscal.has_value());
}

// One column each, over three stores whose rows give every column a value of its own (the third
// leaves the codes and numbers empty), so that a field read from another column fails; the flags
// read true for "S" only.
struct CampoLoja {
    // Also used as the name of the generated test, so it must stay unique in the table and hold
    // just letters, digits or underscores.
    const char* coluna;
    // These go into the insert as they stand, so a text carries its own quotes and null is written
    // without them.
    const char* valores[3];                         // SQL literals for stores 001, 002, 003
    // Turns the field into text, so that strings, optional numbers and flags can share one
    // comparison. It has the same name as the free function lido, which is the one that reads the
    // row.
    std::function<QString(const ParametrosLoja&)> lido;
    const char* esperados[3];
};

// Puts a flag into the form that the expected values of the table use.
QString simNao(bool s)
{
    return s ? QStringLiteral("S") : QStringLiteral("N");
}

// A flag has just two values, so the flags are told apart by their pattern over the three stores:
// SSN, SNS, NSS, SNN and NSN. Two flags swapped by mistake differ in at least one store. The
// lower-case 's' of MOSTRAPEDIDOS and the null of RATEIOCOMPRAS both read as N. A new flag needs a
// pattern not yet taken.
const CampoLoja kCamposLoja[] = {
    {"CDMPGRECNF", {"'RC1'", "'RC2'", "null"}, [](const ParametrosLoja& p) { return p.cdMpgRecNf; }, {"RC1", "RC2", ""}},
    {"CDMPGVENDA", {"'VD1'", "'VD2'", "null"}, [](const ParametrosLoja& p) { return p.cdMpgVenda; }, {"VD1", "VD2", ""}},
    {"CDPLANCOMPRA", {"'0101'", "'0201'", "null"}, [](const ParametrosLoja& p) { return p.cdPlanCompra; }, {"0101", "0201", ""}},
    {"CDPLANFRETE", {"'0102'", "'0202'", "null"}, [](const ParametrosLoja& p) { return p.cdPlanFrete; }, {"0102", "0202", ""}},
    {"CLIENTESDIVERSOS", {"11", "21", "null"}, [](const ParametrosLoja& p) { return TextoDoParametro(p.clientesDiversos); },
     {"11", "21", ""}},
    {"CODCONTACAIXA", {"12", "22", "null"}, [](const ParametrosLoja& p) { return TextoDoParametro(p.codContaCaixa); },
     {"12", "22", ""}},
    {"CODCONTACOMPRA", {"13", "23", "null"}, [](const ParametrosLoja& p) { return TextoDoParametro(p.codContaCompra); },
     {"13", "23", ""}},
    {"CODCONTAVENDA", {"14", "24", "null"}, [](const ParametrosLoja& p) { return TextoDoParametro(p.codContaVenda); },
     {"14", "24", ""}},
    {"DIASCHEQUESUPERIOR", {"15", "25", "null"}, [](const ParametrosLoja& p) { return TextoDoParametro(p.diasChequeSuperior); },
     {"15", "25", ""}},
    {"DIASCHEQUEINFERIOR", {"16", "26", "null"}, [](const ParametrosLoja& p) { return TextoDoParametro(p.diasChequeInferior); },
     {"16", "26", ""}},
    {"DIASCHEQUEINTERESTADUALSUP", {"'17'", "'27'", "null"}, [](const ParametrosLoja& p) { return p.diasChequeInterestadualSup; },
     {"17", "27", ""}},
    {"DIASCHEQUEINTERESTADUALINF", {"'18'", "'28'", "null"}, [](const ParametrosLoja& p) { return p.diasChequeInterestadualInf; },
     {"18", "28", ""}},
    {"REGISTROSNOTAFISCAL", {"19", "29", "null"}, [](const ParametrosLoja& p) { return TextoDoParametro(p.registrosNotaFiscal); },
     {"19", "29", ""}},
    {"NOTAFISCAL1", {"'000031'", "'000032'", "null"}, [](const ParametrosLoja& p) { return p.notaFiscal1; }, {"000031", "000032", ""}},
    {"MODELO", {"'1'", "'2'", "null"}, [](const ParametrosLoja& p) { return p.modelo; }, {"1", "2", ""}},
    {"DECIMAIS", {"',0.00'", "',0.000'", "null"}, [](const ParametrosLoja& p) { return p.decimais; }, {",0.00", ",0.000", ""}},
    {"ALTERAORC", {"'S'", "'S'", "'N'"}, [](const ParametrosLoja& p) { return simNao(p.alteraOrc); }, {"S", "S", "N"}},
    {"MONTAPRODUTOS", {"'S'", "'N'", "'S'"}, [](const ParametrosLoja& p) { return simNao(p.montaProdutos); }, {"S", "N", "S"}},
    {"EXECUTAALTERADADOS", {"'N'", "'S'", "'S'"}, [](const ParametrosLoja& p) { return simNao(p.executaAlteraDados); },
     {"N", "S", "S"}},
    {"MOSTRAPEDIDOS", {"'S'", "'N'", "'s'"}, [](const ParametrosLoja& p) { return simNao(p.mostraPedidos); }, {"S", "N", "N"}},
    {"RATEIOCOMPRAS", {"'N'", "'S'", "null"}, [](const ParametrosLoja& p) { return simNao(p.rateioCompras); }, {"N", "S", "N"}},
};

class CamposParametrosLoja : public ::testing::TestWithParam<CampoLoja> {};

// Every case fills all the columns of the table for the three stores and then checks its own
// column. With just the tested column filled, a field read from the wrong place would show as
// empty and not as another column's value.
TEST_P(CamposParametrosLoja, EachStoreReadsItsOwnValueOfTheColumn)
{
    TestDatabase tdb;
    QStringList colunas;
    for (const CampoLoja& c : kCamposLoja)
        colunas << QString::fromLatin1(c.coluna);
    const char* const lojas[] = {"001", "002", "003"};
    for (int i = 0; i < 3; ++i) {
        // The store code goes first because CDLOJA leads the column list. The other values follow
        // in the order of kCamposLoja, the same order that built colunas, which keeps names and
        // values paired.
        QStringList valores{QStringLiteral("'%1'").arg(QLatin1String(lojas[i]))};
        for (const CampoLoja& c : kCamposLoja)
            valores << QString::fromLatin1(c.valores[i]);
        tdb.exec(QStringLiteral("insert into PARAMETROS (CDLOJA, %1) values (%2)").arg(colunas.join(u", "), valores.join(u", ")));
    }
    const CampoLoja& c = GetParam();
    // In c.lido(lido(...)) the inner call reads the store's row and the outer one picks the field
    // under test.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(c.lido(lido(tdb, QLatin1String(lojas[i]))), QLatin1String(c.esperados[i])) << lojas[i];
    // The expected value comes from a default-built ParametrosLoja, so it follows the struct if a
    // default changes.
    EXPECT_EQ(c.lido(lido(tdb, QStringLiteral("009"))), c.lido(ParametrosLoja())) << "a store without a row";
}

// Names each case after its column, so that a failure tells which field was misread.
INSTANTIATE_TEST_SUITE_P(ParametrosLoja, CamposParametrosLoja, ::testing::ValuesIn(kCamposLoja),
                         [](const ::testing::TestParamInfo<CampoLoja>& info) { return std::string(info.param.coluna); });

} // namespace
