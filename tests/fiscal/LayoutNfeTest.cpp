// Every NF-e writer's whole file read back against the public layout it targets, on a note of
// several items (taxed with the poverty fund, exempt, with IPI, with a discount and freight) and ten
// instalments: each line a known record with exactly its layout's fields, and W02's products and
// total equal to what the items add up to.
#include "tests/fiscal/AmbienteNfe.h"

#include "fiscal/nfe/NotaOutraMovimentacaoNfe.h"

#include <QRegularExpression>

namespace {

using nfe::EscritorNfe;
using nfe::LayoutNfe;

// The writer, the layout its file must follow, and the ICMS code of the IPI item (one its writer
// has a record for: CSOSN 202 carries the IPI records where the writer writes them).
struct CasoLayout {
    EscritorNfe escritor;
    LayoutNfe layout;
    const char* codigoIpi;
    const char* nome;
};

class LayoutNfeTest : public AmbienteNfe {
protected:
    LayoutNfeTest()
    {
        banco.exec(QStringLiteral(
            "insert into MEIOPGTO (CDMPG, DESCRMEIO) values ('BOL', 'BOLETO');"
            "update OPFISCAL set USAPIS = 'S', USACOFINS = 'S' where CFOP = '5102';"
            "insert into MERCAD (CDMRC, DESCRMERC, CDUND) values ('T1', 'TINTA', 'GL');"
            "insert into MERCAD (CDMRC, DESCRMERC, CDUND) values ('X1', 'LIVRO', 'UN');"
            "insert into MERCAD (CDMRC, DESCRMERC, CDUND) values ('P1', 'MOTOR', 'PC');"
            "insert into MERCAD (CDMRC, DESCRMERC, CDUND) values ('D1', 'DILUENTE', 'LT');"
            "insert into IMPOSTOMERC (CDMRC, NCM, CST, ESPECIETRIB, ORIGMERC, TIPOPIS, ESPECIECOFINS) values"
            " ('T1', '32081010', '00', '00', '0', '01', '01');"
            "insert into IMPOSTOMERC (CDMRC, NCM, CST, ESPECIETRIB, ORIGMERC, TIPOPIS, ESPECIECOFINS) values"
            " ('X1', '49019900', '40', '40', '0', '07', '07');"
            "insert into IMPOSTOMERC (CDMRC, NCM, CST, ESPECIETRIB, ORIGMERC, TIPOPIS, ESPECIECOFINS) values"
            " ('P1', '85015110', '60', '60', '0', '99', '99');"
            "insert into IMPOSTOMERC (CDMRC, NCM, CST, ESPECIETRIB, ORIGMERC, TIPOPIS, ESPECIECOFINS) values"
            " ('D1', '38140000', '90', '90', '0', '01', '01')"));
        // The sale: 2 x 50 of T1, 1 x 30 of X1, 3 x 10 of P1, 4 x 25 of D1 less 1.50 each with 12 of
        // freight: 260 of products, 6 of discount, 266 in all, in ten instalments of 26.60.
        venda({{QStringLiteral("SUBTOTAL"), 260}, {QStringLiteral("FRETE"), 12}, {QStringLiteral("TOTBOLETO"), 266},
               {QStringLiteral("DESCACRES"), 6}, {QStringLiteral("PRAZO1"), 30}, {QStringLiteral("CONTAFRETE"), QStringLiteral("0")}});
        itens(QStringLiteral("V"), 100);
        for (int n = 1; n <= 10; ++n) {
            Query q(banco.db());
            q.setSql(QStringLiteral("insert into PARCVENDAS (CDLOJA, NBOLETO, NPARCELA, DTVENC, VALOR, CDMPG) values"
                                    " ('001', 100, :N, :D, 26.6, 'BOL')"));
            q.setParam(QStringLiteral("N"), n);
            q.setParam(QStringLiteral("D"), QDate(2024, 3, 10).addMonths(n));
            q.execSql();
        }
        // The other movement: the same items, 5.00 of IPI returned on the motor.
        banco.exec(QStringLiteral(
            "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDCLIE, CDMOVIM, CFOP, TIPONFE, FIMEMISSAO, TOTBOLETO,"
            " FRETE, OUTRASDESP, CONTAFRETE, NFE, OBS) values ('001', 200, 'C', 10, '15', '5102', '1', '1', 265, 12, 5,"
            " '0', 0, 'DEVOLUCAO DE DEMONSTRACAO')"));
        itens(QStringLiteral("C"), 200);
        banco.db().defaultTransaction().commitRetaining();
    }

    void itens(const QString& tboleto, int nboleto)
    {
        const auto linha = [&](int n, const char* cdmrc, double q, double u, const QVariantMap& mais) {
            QVariantMap v{{QStringLiteral("NBOLETO"), nboleto}, {QStringLiteral("TBOLETO"), tboleto},
                          {QStringLiteral("CDMRC"), QLatin1String(cdmrc)}, {QStringLiteral("QUANTIDADE"), q},
                          {QStringLiteral("PRUNIT"), u}, {QStringLiteral("ICMS"), 18}};
            for (auto it = mais.begin(); it != mais.end(); ++it)
                v.insert(it.key(), it.value());
            item(n, v);
        };
        linha(1, "T1", 2, 50, {});
        linha(2, "X1", 1, 30, {});
        linha(3, "P1", 3, 10, {{QStringLiteral("ICMS"), 0}, {QStringLiteral("IPIVALOR"), 5}});
        linha(4, "D1", 4, 25, {{QStringLiteral("DESCONTO"), 1.5}, {QStringLiteral("FRETE"), 12}});
    }

    // The file of a writer read back: its layout, and what the checker finds wrong in it.
    void confereTudo(const nfe::ArquivoNfe& arquivo, const CasoLayout& c)
    {
        EXPECT_EQ(arquivo.layout(), c.layout);
        EXPECT_TRUE(Nenhum(ProblemasDeLayoutNfe(arquivo.linhas(), arquivo.layout())));
        EXPECT_TRUE(Nenhum(ProblemasDeTotaisNfe(arquivo.linhas(), arquivo.layout())));
        EXPECT_EQ(registros(arquivo, QStringLiteral("I")).size(), 4);
    }
    void codigoIpi(const char* codigo)
    {
        // CST holds the two-digit codes only; a CSOSN is the product's ESPECIETRIB.
        QVariantMap v{{QStringLiteral("ESPECIETRIB"), QLatin1String(codigo)}};
        if (qstrlen(codigo) == 2)
            v.insert(QStringLiteral("CST"), QLatin1String(codigo));
        altera(QStringLiteral("IMPOSTOMERC"), QStringLiteral("CDMRC = 'P1'"), v);
    }
};

class LayoutVendaNfeTest : public LayoutNfeTest, public ::testing::WithParamInterface<CasoLayout> {};

TEST_P(LayoutVendaNfeTest, EveryLineHasItsLayoutsFieldsAndTheTotalsAddUp)
{
    const CasoLayout& c = GetParam();
    // Every writer declares the product's own code of a Simples store, its CSOSN.
    banco.exec(QStringLiteral("update IMPOSTOMERC set ESPECIETRIB = case CDMRC when 'T1' then '101' when 'X1' then '400'"
                                  " else '900' end where CDMRC in ('T1', 'X1', 'D1')"));
    codigoIpi(c.codigoIpi);
    const nfe::ArquivoNfe arquivo = nota(c.escritor);
    confereTudo(arquivo, c);
    const bool cobranca = c.escritor != EscritorNfe::Nfe310;
    EXPECT_EQ(registros(arquivo, QStringLiteral("Y07")).size(), cobranca ? 10 : 0);
    // The IPI of the CSOSN 202 item in records of its own, after its ICMS line.
    const QStringList linhas = arquivo.linhas();
    const qsizetype n10f = linhas.indexOf(QRegularExpression(QStringLiteral("^N10f\\|.*")));
    if (nfe::Layout310(c.escritor)) {
        ASSERT_GT(n10f, 0);
        EXPECT_EQ(linhas.value(n10f + 1), QStringLiteral("O|0||||999|"));
        EXPECT_EQ(linhas.value(n10f + 2), QStringLiteral("O08|53|"));
    }
    // The free issuer's layout keeps the sharing totals after W02 in every writer of it.
    const bool partilha = c.layout == LayoutNfe::V400Simples;
    EXPECT_EQ(registros(arquivo, QStringLiteral("W04c")).size(), partilha ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Escritores, LayoutVendaNfeTest,
    ::testing::Values(CasoLayout{EscritorNfe::Nfe400, LayoutNfe::V400Simples, "202", "Nfe400"},
                      CasoLayout{EscritorNfe::Corvanti, LayoutNfe::V400Simples, "202", "Corvanti"},
                      CasoLayout{EscritorNfe::Fandrovia, LayoutNfe::V400Simples, "202", "Fandrovia"},
                      CasoLayout{EscritorNfe::SubLimite, LayoutNfe::V400, "60", "SubLimite"},
                      CasoLayout{EscritorNfe::Pardumix, LayoutNfe::V400Simples, "202", "Pardumix"},
                      CasoLayout{EscritorNfe::Nfe310Nova, LayoutNfe::V310, "202", "Nfe310Nova"},
                      CasoLayout{EscritorNfe::Nfe310, LayoutNfe::V310, "202", "Nfe310"}),
    [](const ::testing::TestParamInfo<CasoLayout>& i) { return std::string(i.param.nome); });

class LayoutOutraMovimentacaoNfeTest : public LayoutNfeTest, public ::testing::WithParamInterface<CasoLayout> {};

TEST_P(LayoutOutraMovimentacaoNfeTest, EveryLineHasItsLayoutsFieldsAndTheTotalsAddUp)
{
    const CasoLayout& c = GetParam();
    // The movement writes the codes of the issuing store's regime: a Simples store's CSOSN, the CST of
    // a store over the sub-limit or of the normal regime.
    if (c.layout == LayoutNfe::V400Simples) {
        loja({{QStringLiteral("TP1"), QStringLiteral("1")}});
        banco.exec(QStringLiteral("update IMPOSTOMERC set ESPECIETRIB = case CDMRC when 'T1' then '101' when 'X1' then '400'"
                                  " else '900' end where CDMRC in ('T1', 'X1', 'D1')"));
    } else {
        loja({{QStringLiteral("TP1"), c.escritor == EscritorNfe::SubLimite ? QStringLiteral("2") : QStringLiteral("3")}});
    }
    codigoIpi(c.codigoIpi);
    nfe::NotaOutraMovimentacaoNfe n(c.escritor, banco.db(), {QStringLiteral("001"), 200}, &relogio);
    const nfe::ArquivoNfe arquivo = n.monta(QStringLiteral("42"));
    confereTudo(arquivo, c);
    // The IPI returned: in UA (and UA03 in the free issuer's layout) and in W02, no W12a.
    EXPECT_TRUE(Nenhum(registros(arquivo, QStringLiteral("W12a"))));
    if (c.layout == LayoutNfe::V400Simples) {
        EXPECT_EQ(registros(arquivo, QStringLiteral("UA03")), QStringList{QStringLiteral("UA03|5.00|")});
    } else if (c.layout == LayoutNfe::V400) {
        EXPECT_EQ(registros(arquivo, QStringLiteral("UA")), QStringList{QStringLiteral("UA|100.00|5.00|")});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Escritores, LayoutOutraMovimentacaoNfeTest,
    ::testing::Values(CasoLayout{EscritorNfe::Nfe400, LayoutNfe::V400Simples, "202", "Nfe400"},
                      CasoLayout{EscritorNfe::Corvanti, LayoutNfe::V400Simples, "202", "Corvanti"},
                      CasoLayout{EscritorNfe::Fandrovia, LayoutNfe::V400Simples, "202", "Fandrovia"},
                      CasoLayout{EscritorNfe::SubLimite, LayoutNfe::V400, "202", "SubLimite"},
                      CasoLayout{EscritorNfe::Pardumix, LayoutNfe::V400Simples, "202", "Pardumix"},
                      CasoLayout{EscritorNfe::Nfe310Nova, LayoutNfe::V310, "60", "Nfe310Nova"},
                      CasoLayout{EscritorNfe::Nfe310, LayoutNfe::V310, "60", "Nfe310"}),
    [](const ::testing::TestParamInfo<CasoLayout>& i) { return std::string(i.param.nome); });

// The checker itself: a record short of its fields, an unknown one, a line without its closing
// "|", a note count that lies, a total that is not the items' sum and a field out of its form (a
// document, a code, a number) are each told.
TEST(ConferenciaLayoutNfe, TellsEachFault)
{
    const QStringList bom{QStringLiteral("NOTAFISCAL|1|"), QStringLiteral("A|4.00|NFe|"),
                          // cProd ... vProd, cEANTrib ... vUnTrib, the four amounts, indTot, xPed, nItemPed, nFCI
                          QStringLiteral("I|A1|SEM GTIN|ACIDO|28070010||5102|UN|2.0000|10.0000|20.00|SEM GTIN|UN|"
                                         "2.0000|10.0000|||||1||||"),
                          QStringLiteral("W02|") + QStringLiteral("0.00|").repeated(8) + QStringLiteral("20.00|") +
                              QStringLiteral("0.00|").repeated(9) + QStringLiteral("20.00|0.00|")};
    EXPECT_TRUE(Nenhum(ProblemasDeLayoutNfe(bom, LayoutNfe::V400Simples)));
    EXPECT_TRUE(Nenhum(ProblemasDeTotaisNfe(bom, LayoutNfe::V400Simples)));
    const struct {
        int linha;
        QString texto;
        bool totais;
    } faltas[] = {{0, QStringLiteral("NOTAFISCAL|2|"), false},
                  {1, QStringLiteral("A|4.00|"), false},
                  {1, QStringLiteral("A|4.00|NFe"), false},
                  {1, QStringLiteral("AX|4.00|NFe|"), false},
                  {2, QString(bom[2]).replace(QStringLiteral("|20.00|"), QStringLiteral("|21.00|")), true},
                  // Fields a validator reads (-1: a line added to the note): totals with blanks or
                  // empty, punctuated documents, blanks for a number, a letter in a check digit, an
                  // exempt recipient with a registration, a sale not in person without indIntermed.
                  {3, QString(bom[3]).replace(QStringLiteral("W02|0.00|"), QStringLiteral("W02|6.00   |")), false},
                  {3, QString(bom[3]).replace(QStringLiteral("W02|0.00|"), QStringLiteral("W02||")), false},
                  {3, QString(bom[3]).replace(QStringLiteral("W02|0.00|"), QStringLiteral("W02|0.0|")), false},
                  {-1, QStringLiteral("E03|123.456.789-09|"), false},
                  {-1, QStringLiteral("E02|12.ABC.345/01DE-35|"), false},
                  {-1, QStringLiteral("E02|12ABC34501DEA5|"), false},
                  {-1, QStringLiteral("E|ACME LTDA|1|88765432| | |compras@acme.com.br|"), false},
                  {-1, QStringLiteral("E|ACME LTDA|2|88765432|||compras@acme.com.br|"), false},
                  {-1, QStringLiteral("E05|RUA|1||CENTRO|3304557|RIO|RJ|20040-002|1058|BRASIL|2122334455|"), false},
                  {-1, QStringLiteral("B|33||VENDA|55|0|42|2024-03-05T09:30:00-03:00||1|1|3304557|1|1||1|1|1|3||0|4.00|||"), false},
                  // Codes out of their fixed width, numbers out of their type's form, "ISENTO" or no
                  // registration where 4.00 wants the other.
                  {-1, QStringLiteral("B|33||VENDA|55|0|42|2024-03-05T09:30:00-03:00||1|1|3304557|1|1||1|5|1|3|0|0|4.00|||"), false},
                  {-1, QStringLiteral("N06|0| 40|||"), false},
                  // The retained substitution without the rate borne, which the schema requires.
                  {-1, QStringLiteral("N10g|0|500|50.00||9.00||||"), false},
                  {-1, QStringLiteral("N02|10|00|3|100.00|18.00|18.00|||"), false},
                  {-1, QStringLiteral("N02|0|00|4|100.00|18.00|18.00|||"), false},
                  {-1, QStringLiteral("N02|0|00|3|100.00|18.00|18.0|||"), false},
                  {-1, QStringLiteral("Q02|1|20.00|1.6500|0.33|"), false},
                  {-1, QStringLiteral("X|5|"), false},
                  {-1, QStringLiteral("X26|3|CAIXA|LB|1-3|12.5|13.000|"), false},
                  {2, QString(bom[2]).replace(QStringLiteral("|UN|2.0000|10.0000|20.00|"), QStringLiteral("|UN|2.00000|10.0000|20.00|")), false},
                  {-1, QStringLiteral("E|ACME LTDA|9|ISENTO|||compras@acme.com.br|"), false},
                  {-1, QStringLiteral("E|ACME LTDA|1|ISENTO|||compras@acme.com.br|"), false},
                  {-1, QStringLiteral("E|ACME LTDA|1||||compras@acme.com.br|"), false}};
    // Their sound forms pass.
    EXPECT_TRUE(Nenhum(ProblemasDeLayoutNfe(
        bom + QStringList{QStringLiteral("E02|12ABC34501DE35|"), QStringLiteral("E|ACME LTDA|9||||compras@acme.com.br|"),
                          QStringLiteral("B|33||VENDA|55|0|42|2024-03-05T09:30:00-03:00||1|1|3304557|1|1||1|1|1|3|0|0|4.00|||"),
                          QStringLiteral("N02|0|00|3|100.00|18.00|18.00|||"), QStringLiteral("N06|0|40|||"),
                          QStringLiteral("Q02|01|20.00|1.6500|0.33|"), QStringLiteral("X|9|"),
                          QStringLiteral("X26|3|CAIXA|LB|1-3|12.500|13.000|")},
        LayoutNfe::V400Simples)));
    for (const auto& f : faltas) {
        QStringList l = bom;
        if (f.linha < 0)
            l << f.texto;
        else
            l[f.linha] = f.texto;
        const QStringList p = f.totais ? ProblemasDeTotaisNfe(l, LayoutNfe::V400Simples)
                                       : ProblemasDeLayoutNfe(l, LayoutNfe::V400Simples);
        EXPECT_FALSE(p.isEmpty()) << f.texto.toStdString();
    }
}

} // namespace
