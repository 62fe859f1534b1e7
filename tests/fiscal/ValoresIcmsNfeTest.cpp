// The tax values of the NF-e text as the rules compute them, on sales and other movements posted by
// the system's own postings and read back by the layouts' field names: the ICMS base net of the
// discount and grown by the freight, rates with decimals, the substitution net of the item's own
// ICMS, the Simples records by the quantity, the general 4.00 totals line in its layout's order,
// the credit statement of the items, the payment means, and the texts trimmed.
#include "tests/fiscal/AmbienteNfe.h"

#include "fiscal/nfe/NotaOutraMovimentacaoNfe.h"
#include "sales/LancamentoVenda.h"
#include "sales/OutrasMovimentacoes.h"
#include "sales/RegrasVendas.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <map>
#include <ostream>
#include <string>
#include <tuple>

namespace {

using nfe::EscritorNfe;
using nfe::LayoutNfe;
using Campos = std::map<std::string, std::string>;

// The fields of one line by the names its layout gives them (public layouts in tests/fiscal/dados).
Campos LidoPeloLayout(const QString& linha, LayoutNfe layout)
{
    const char* arquivo = layout == LayoutNfe::V400          ? "nfe-txt-400.json"
                          : layout == LayoutNfe::V400Simples ? "nfe-txt-400-sebrae.json"
                                                             : "nfe-txt-310.json";
    QFile f(QStringLiteral(TOLVAR_SOURCE_DIR "/tests/fiscal/dados/") + QLatin1String(arquivo));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
    const QStringList valores = linha.split(QLatin1Char('|'));
    QStringList nomes;
    for (auto it = o.begin(); it != o.end(); ++it)
        if (it.value().toString().section(QLatin1Char('|'), 0, 0) == valores.first())
            nomes = it.value().toString().split(QLatin1Char('|'));
    EXPECT_EQ(nomes.size(), valores.size()) << linha.toStdString();
    Campos c;
    for (int i = 1; i < nomes.size() && i < valores.size(); ++i)
        if (!nomes[i].isEmpty())
            c[nomes[i].toStdString()] = valores[i].toStdString();
    return c;
}

// Only the fields a case names.
Campos Escolhidos(const Campos& todos, const Campos& nomes)
{
    Campos c;
    for (const auto& [nome, valor] : nomes) {
        (void)valor;
        const auto it = todos.find(nome);
        c[nome] = it == todos.end() ? "<ausente>" : it->second;
    }
    return c;
}

class ValoresIcmsNfeTest : public AmbienteNfe {
protected:
    ValoresIcmsNfeTest()
    {
        // A store and a client of SP (no rate of RJ forced), the product's stock, the payment means.
        loja({{QStringLiteral("ESTADO"), QStringLiteral("SP")}, {QStringLiteral("CODCID"), 2}, {QStringLiteral("PERCENTUAL"), 2.5},
              {QStringLiteral("PERCICMS"), 3.5}});
        cliente({{QStringLiteral("ESTRES"), QStringLiteral("SP")}});
        banco.exec(QStringLiteral(
            "insert into MERLOJ (CDMRC, COR, LOJA, SDATEST, PEDCLIE, PRUNIT, STATUS) values ('A1', '1L', '001', 50, 0, 4, 'A');"
            "insert into MEIOPGTO (CDMPG, DESCRMEIO, FINMEIO, CDPLAN, CARTAODC) values ('DIN', 'DINHEIRO', 'C', '0101010001', 'O');"
            "insert into MEIOPGTO (CDMPG, DESCRMEIO, FINMEIO, CDPLAN, CARTAODC) values ('CHV', 'CHEQUE A VISTA', 'C', '0101010001', 'O');"
            "insert into MEIOPGTO (CDMPG, DESCRMEIO, FINMEIO, CDPLAN, CARTAODC) values ('CCR', 'VISA', 'R', '0101040001', 'C');"
            "insert into MEIOPGTO (CDMPG, DESCRMEIO, FINMEIO, CDPLAN, CARTAODC) values ('CDB', 'MAESTRO', 'R', '0101040001', 'D');"
            "insert into MEIOPGTO (CDMPG, DESCRMEIO, FINMEIO, CDPLAN, CARTAODC) values ('BOL', 'BOLETO ITAU', 'R', '0101030001', 'O');"
            "insert into MEIOPGTO (CDMPG, DESCRMEIO, FINMEIO, CDPLAN, CARTAODC) values ('VAL', 'VALE TROCA', 'C', '0101010001', 'O');"
            "insert into PARAMETROS (CDLOJA, CHEQUEVISTA, CHEQUEPRE) values ('001', 'CHV', 'CHP')"));
        venda({{QStringLiteral("SUBTOTAL"), 25}, {QStringLiteral("TOTBOLETO"), 25}});
    }

    void imposto(const QVariantMap& v) { altera(QStringLiteral("IMPOSTOMERC"), QStringLiteral("CDMRC = 'A1'"), v); }

    // The sale 100 posted as the sales window posts a sale made from orders (the way an item carries
    // its freight): its items, its stock, its instalments.
    void lanca(QList<ItemVendaLancado> itens, const QList<ParcelaVendaLancada>& parcelas = {})
    {
        VendaLancada v;
        v.loja = QStringLiteral("001");
        v.numero = 100;
        v.data = QDate(2024, 3, 5);
        v.cliente = 10;
        v.usuario = QStringLiteral("ANA");
        v.momento = QDateTime(QDate(2024, 3, 5), QTime(9, 0));
        v.dePedidos = true;
        v.gerarFinanceiro = false;
        int n = 0;
        for (ItemVendaLancado& i : itens) {
            i.item = ++n;
            i.produto = QStringLiteral("A1");
            i.cor = QStringLiteral("1L");
            i.loja = QStringLiteral("001");
            i.unidade = QStringLiteral("UN");
        }
        v.itens = itens;
        v.parcelas = parcelas;
        LancaVenda(banco.db().defaultTransaction(), v);
        banco.db().defaultTransaction().commitRetaining();
    }
    static ItemVendaLancado itemVenda(double q, double u, double d, double f, QVariant icms,
                                      const QString& cfop = QStringLiteral("5102"))
    {
        ItemVendaLancado i;
        i.quantidade = q;
        i.preco = u;
        i.desconto = d;
        i.frete = f;
        i.icms = std::move(icms);
        i.cfop = cfop;
        return i;
    }
    static ParcelaVendaLancada parcela(int n, Centavos valor, const char* meio)
    {
        ParcelaVendaLancada p;
        p.parcela = n;
        p.loja = QStringLiteral("001");
        p.vencimento = QDate(2024, 3, 5);
        p.valor = valor;
        p.meio = QString::fromLatin1(meio);
        p.conta = 7;
        return p;
    }
    QString linha(const nfe::ArquivoNfe& a, const QString& tag) { return a.registro(tag).linha(); }
};

// One item through the posting and a writer: its ICMS record by the layout's names.
struct CasoIcms {
    const char* nome;
    EscritorNfe escritor;
    const char* uf;          // the store's and the client's state
    const char* codigo;      // IMPOSTOMERC.CST (sub-limit writer), ESPECIETRIB (3.10), or "" (by the CFOP)
    const char* cfop;
    double q, u, d, f;
    double icms;             // the rate the item keeps
    double taxaSt;           // IMPOSTOMERC.ICMSSUBSTITUICAO
    const char* tag;
    Campos esperado;
};

void PrintTo(const CasoIcms& c, std::ostream* os)
{
    *os << c.nome;
}

class ValoresIcmsNfeCasos : public ValoresIcmsNfeTest, public ::testing::WithParamInterface<CasoIcms> {};

TEST_P(ValoresIcmsNfeCasos, EachLineCarriesTheBaseRateAndValueTheRuleComputes)
{
    const CasoIcms& c = GetParam();
    loja({{QStringLiteral("ESTADO"), QString::fromLatin1(c.uf)}});
    cliente({{QStringLiteral("ESTRES"), QString::fromLatin1(c.uf)}});
    // CST holds the two-digit codes only.
    const QString codigo = QString::fromLatin1(c.codigo);
    imposto({{QStringLiteral("CST"), codigo.size() <= 2 ? codigo : QString()}, {QStringLiteral("ESPECIETRIB"), codigo},
             {QStringLiteral("ORIGMERC"), QStringLiteral("2")}, {QStringLiteral("ICMSSUBSTITUICAO"), c.taxaSt},
             {QStringLiteral("CUSTOSUBST"), 8}, {QStringLiteral("VLRICMSST"), 1.2}});
    // A two-digit code is a CST, of a store of the normal regime where the writer reads the product's code.
    if (codigo.size() == 2 && nfe::Layout310(c.escritor))
        loja({{QStringLiteral("TP1"), QStringLiteral("3")}});
    lanca({itemVenda(c.q, c.u, c.d, c.f, c.icms, QString::fromLatin1(c.cfop))});
    const nfe::ArquivoNfe a = nota(c.escritor);
    const QString l = linha(a, QString::fromLatin1(c.tag));
    ASSERT_FALSE(l.isEmpty()) << a.linhas().join('\n').toStdString();
    EXPECT_EQ(Escolhidos(LidoPeloLayout(l, nfe::LayoutDoEscritor(c.escritor)), c.esperado), c.esperado) << l.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ValoresIcmsNfeCasos,
    ::testing::Values(
        // 2,5 x 10,00 less 1,00 a unit plus 5,00 of freight: base 27,50, ICMS 3,30 at 12 %.
        CasoIcms{"Cst00DiscountAndFreight", EscritorNfe::SubLimite, "SP", "00", "5102", 2.5, 10, 1, 5, 12, 0, "N02",
                 {{"orig", "2"}, {"vBC", "27.50"}, {"pICMS", "12.00"}, {"vICMS", "3.30"}}},
        CasoIcms{"Cst00RateWithDecimals", EscritorNfe::SubLimite, "SP", "00", "5102", 2, 10, 0, 0, 17.5, 0, "N02",
                 {{"vBC", "20.00"}, {"pICMS", "17.50"}, {"vICMS", "3.50"}}},
        // Within RJ the rate is 18 and the poverty fund (2 %) is on the same base.
        CasoIcms{"Cst00WithinRjFcpOnTheSameBase", EscritorNfe::SubLimite, "RJ", "00", "5102", 2.5, 10, 1, 5, 12, 0, "N02",
                 {{"vBC", "27.50"}, {"pICMS", "18.00"}, {"vICMS", "4.95"}, {"pFCP", "2.00"}, {"vFCP", "0.55"}}},
        // 1 x 100,00, own 12 %, substitution 18 %: 18,00 less the own 12,00.
        CasoIcms{"Cst10SubstitutionNetOfTheOwnIcms", EscritorNfe::SubLimite, "SP", "10", "5102", 1, 100, 0, 0, 12, 18, "N03",
                 {{"vBC", "100.00"}, {"pICMS", "12.00"}, {"vICMS", "12.00"}, {"vBCST", "100.00"}, {"pICMSST", "18.00"},
                  {"vICMSST", "6.00"}}},
        CasoIcms{"Cst90DiscountAndFreight", EscritorNfe::SubLimite, "SP", "90", "5102", 2.5, 10, 1, 5, 12, 0, "N10",
                 {{"vBC", "27.50"}, {"pICMS", "12.00"}, {"vICMS", "3.30"}}},
        // The credit: 2,50 % of the items' 25,00.
        CasoIcms{"Csosn101Credit", EscritorNfe::Nfe400, "SP", "101", "5102", 2.5, 10, 0, 0, 0, 0, "N10c",
                 {{"orig", "2"}, {"pCredSN", "2.50"}, {"vCredICMSSN", "0.63"}}},
        // 8,00 and 1,20 retained a unit, 2,5 units.
        CasoIcms{"Csosn500RetainedByTheQuantity", EscritorNfe::Nfe400, "SP", "500", "5405", 2.5, 10, 0, 0, 0, 0, "N10g",
                 {{"vBCSTRet", "20.00"}, {"vICMSSTRet", "3.00"}}},
        // As for CST 10: base 27,50 at the substitution's 18 % (4,95) less the own 12 % (3,30).
        CasoIcms{"Csosn202SubstitutionNetOfTheOwnIcms", EscritorNfe::Nfe310, "SP", "202", "5102", 2.5, 10, 1, 5, 12, 18,
                 "N10f",
                 {{"orig", "2"}, {"modBCST", "4"}, {"pMVAST", "0.00"}, {"vBCST", "27.50"}, {"pICMSST", "18.00"},
                  {"vICMSST", "1.65"}}},
        CasoIcms{"Csosn202SubstitutionRateWithDecimals", EscritorNfe::Nfe310, "SP", "202", "5102", 2, 10, 0, 0, 12, 17.5,
                 "N10f", {{"vBCST", "20.00"}, {"pICMSST", "17.50"}, {"vICMSST", "1.10"}}},
        // A product without a substitution rate retains nothing, never a negative amount.
        CasoIcms{"Csosn202WithoutASubstitutionRate", EscritorNfe::Nfe310, "SP", "202", "5102", 2, 10, 0, 0, 12, 0, "N10f",
                 {{"vBCST", "20.00"}, {"pICMSST", "0.00"}, {"vICMSST", "0.00"}}},
        CasoIcms{"ShortWriterCst00DiscountAndFreight", EscritorNfe::Nfe310, "SP", "00", "5102", 2.5, 10, 1, 5, 17.5, 0, "N02",
                 {{"vBC", "27.50"}, {"pICMS", "17.50"}, {"vICMS", "4.81"}}}),
    [](const ::testing::TestParamInfo<CasoIcms>& i) { return std::string(i.param.nome); });

TEST_F(ValoresIcmsNfeTest, GeneralLayoutTotalsAreReadBackByTheLayoutsPositions)
{
    imposto({{QStringLiteral("CST"), QStringLiteral("00")}});
    lanca({itemVenda(2.5, 10, 0, 0, 12)});
    const QString w02 = linha(nota(EscritorNfe::SubLimite), QStringLiteral("W02"));
    // PIS "01" at 0,65 % and COFINS "02" on 25,00; no sharing of another state.
    EXPECT_EQ(Escolhidos(LidoPeloLayout(w02, LayoutNfe::V400),
                         {{"vBC", ""}, {"vICMS", ""}, {"vProd", ""}, {"vPIS", ""}, {"vNF", ""}, {"vFCPUFDest", ""}}),
              (Campos{{"vBC", "25.00"}, {"vICMS", "3.00"}, {"vProd", "25.00"}, {"vPIS", "0.16"}, {"vNF", "25.00"},
                      {"vFCPUFDest", "0.00"}}))
        << w02.toStdString();
}

TEST_F(ValoresIcmsNfeTest, TheDestinationShareIsOnTheRecordsOwnBaseFreightIncluded)
{
    // A store of RJ selling to a final consumer of MG (interstate 12 %, MG's 18 % and FCP 2 %).
    loja({{QStringLiteral("ESTADO"), QStringLiteral("RJ")}});
    cliente({{QStringLiteral("ESTRES"), QStringLiteral("MG")}, {QStringLiteral("CONSUMIDOR"), QStringLiteral("S")},
             {QStringLiteral("INDIEDEST"), QStringLiteral("9")}});
    imposto({{QStringLiteral("CST"), QStringLiteral("00")}, {QStringLiteral("ESPECIETRIB"), QStringLiteral("00")},
             {QStringLiteral("ORIGMERC"), QStringLiteral("0")}});
    lanca({itemVenda(2.5, 10, 1, 5, 12, QStringLiteral("6102"))});
    const nfe::ArquivoNfe a = nota(EscritorNfe::SubLimite);
    EXPECT_EQ(Escolhidos(LidoPeloLayout(linha(a, QStringLiteral("N02")), LayoutNfe::V400), {{"vBC", ""}, {"vICMS", ""}}),
              (Campos{{"vBC", "27.50"}, {"vICMS", "3.30"}}));
    // 27,50: the FCP 0,55 and the destination's 6 % difference 1,65.
    EXPECT_EQ(Escolhidos(LidoPeloLayout(linha(a, QStringLiteral("NA")), LayoutNfe::V400),
                         {{"vBCUFDest", ""}, {"vBCFCPUFDest", ""}, {"vFCPUFDest", ""}, {"vICMSUFDest", ""}}),
              (Campos{{"vBCUFDest", "27.50"}, {"vBCFCPUFDest", "27.50"}, {"vFCPUFDest", "0.55"}, {"vICMSUFDest", "1.65"}}))
        << linha(a, QStringLiteral("NA")).toStdString();
}

TEST_F(ValoresIcmsNfeTest, OtherMovementsFreightIsTheItemsNotAUnitsAndItsTotalsKeepTheLayoutsOrder)
{
    imposto({{QStringLiteral("ESPECIETRIB"), QStringLiteral("00")}, {QStringLiteral("CST"), QStringLiteral("00")}});
    // A store of the normal regime: its CST records.
    banco.exec(QStringLiteral("update LOJA set TP1 = '3' where CDLOJA = '001'"));
    banco.exec(QStringLiteral("insert into OPFISCAL (CFOP, DESCROP) values ('5949', 'OUTRA SAIDA')"));
    GravacaoOutraMovimentacao g;
    g.loja = QStringLiteral("001");
    g.usuario = QStringLiteral("ANA");
    g.colunas = {{QStringLiteral("CDCLIE"), 10},        {QStringLiteral("CFOP"), QStringLiteral("5949")},
                 {QStringLiteral("TIPONFE"), QStringLiteral("1")}, {QStringLiteral("FIMEMISSAO"), QStringLiteral("1")},
                 {QStringLiteral("APAGACORT"), QStringLiteral("1")}, {QStringLiteral("CONTAFRETE"), QStringLiteral("0")},
                 {QStringLiteral("FRETE"), 4},           {QStringLiteral("TOTBOLETO"), 30},
                 {QStringLiteral("SUBTOTAL"), 26},       {QStringLiteral("DTVND"), QDate(2024, 3, 5)}};
    ItemOutraMovimentacao i;
    i.item = 1;
    i.cdmrc = QStringLiteral("A1");
    i.cor = QStringLiteral("1L");
    i.quantidade = 2;
    i.prunit = 15;
    i.frete = 4;
    i.cfop = QStringLiteral("5.949");
    i.icms = 18;
    g.itens = {i};
    const int numero = GravaOutraMovimentacao(banco.db().defaultTransaction(), g);
    banco.db().defaultTransaction().commitRetaining();

    for (EscritorNfe escritor : {EscritorNfe::Nfe400, EscritorNfe::SubLimite}) {
        nfe::NotaOutraMovimentacaoNfe n(escritor, banco.db(), {QStringLiteral("001"), numero}, &relogio);
        const nfe::ArquivoNfe a = conferido(n.monta(QStringLiteral("42")));
        const LayoutNfe layout = nfe::LayoutDoEscritor(escritor);
        // 2 x 15,00 with 4,00 of freight on the item: base 34,00, ICMS 6,12 at 18 %.
        EXPECT_EQ(Escolhidos(LidoPeloLayout(linha(a, QStringLiteral("N02")), layout), {{"vBC", ""}, {"pICMS", ""}, {"vICMS", ""}}),
                  (Campos{{"vBC", "34.00"}, {"pICMS", "18.00"}, {"vICMS", "6.12"}}));
        EXPECT_EQ(Escolhidos(LidoPeloLayout(linha(a, QStringLiteral("W02")), layout),
                             {{"vBC", ""}, {"vICMS", ""}, {"vProd", ""}, {"vFrete", ""}, {"vNF", ""}}),
                  (Campos{{"vBC", "34.00"}, {"vICMS", "6.12"}, {"vProd", "30.00"}, {"vFrete", "4.00"}, {"vNF", "34.00"}}))
            << linha(a, QStringLiteral("W02")).toStdString();
    }
}

TEST_F(ValoresIcmsNfeTest, ARateTypedWithDecimalsReachesTheItemAndTheNote)
{
    imposto({{QStringLiteral("CST"), QStringLiteral("00")}});
    lanca({itemVenda(1, 100, 0, 0, 19.5)});
    EXPECT_EQ(gravado(QStringLiteral("select ICMS from MERCVENDAS where NBOLETO = 100")), QStringList{QStringLiteral("19.50")});
    const Campos n02 = LidoPeloLayout(linha(nota(EscritorNfe::SubLimite), QStringLiteral("N02")), LayoutNfe::V400);
    EXPECT_EQ(Escolhidos(n02, {{"pICMS", ""}, {"vICMS", ""}}), (Campos{{"pICMS", "19.50"}, {"vICMS", "19.50"}}));
}

TEST_F(ValoresIcmsNfeTest, TheSimplesStatementStatesTheItemsCreditAndNoneWithout)
{
    venda({{QStringLiteral("SUBTOTAL"), 75}, {QStringLiteral("TOTBOLETO"), 75}});
    lanca({itemVenda(2.5, 10, 0, 0, 0), itemVenda(1, 50, 0, 0, 0, QStringLiteral("5405"))});
    const QString z = linha(nota(EscritorNfe::Nfe400), QStringLiteral("Z"));
    // Only the CSOSN 101 item grants a credit: 2,50 % of 25,00, not the store's 3,50 % of the sale.
    EXPECT_TRUE(z.contains(QStringLiteral("CREDITO DE ICMS NO VALOR DE R$ : 0,63 CORRESPONDENTE A ALIQUOTA DE 2,50%")))
        << z.toStdString();

    banco.exec(QStringLiteral("update MERCVENDAS set CFOP = '5405' where NBOLETO = 100"));
    const QString semCredito = linha(nota(EscritorNfe::Nfe400), QStringLiteral("Z"));
    EXPECT_FALSE(semCredito.contains(QStringLiteral("CREDITO DE ICMS"))) << semCredito.toStdString();
    EXPECT_TRUE(semCredito.contains(QStringLiteral("DOCUMENTO EMITIDO POR ME OU EPP OPTANTE PELO SIMPLES NACIONAL.")));
}

TEST_F(ValoresIcmsNfeTest, ACashSaleNamesEachInstalmentsMeansAndNeverNoPaymentWithAValue)
{
    lanca({itemVenda(2.5, 10, 0, 0, 18)}, {parcela(1, 500, "DIN"), parcela(2, 400, "CHV"), parcela(3, 300, "CCR"),
                                          parcela(4, 200, "CDB"), parcela(5, 100, "BOL"), parcela(6, 1000, "VAL")});
    QStringList meios;
    for (const QString& l : registros(nota(EscritorNfe::Nfe400), QStringLiteral("YA01")))
        meios << l;
    EXPECT_EQ(meios, (QStringList{QStringLiteral("YA01||01|5.00|"), QStringLiteral("YA01||02|4.00|"),
                                  QStringLiteral("YA01||03|3.00|"), QStringLiteral("YA01||04|2.00|"),
                                  QStringLiteral("YA01||15|1.00|"), QStringLiteral("YA01||99|10.00|")}));
    imposto({{QStringLiteral("CST"), QStringLiteral("00")}});
    EXPECT_EQ(registros(nota(EscritorNfe::SubLimite), QStringLiteral("YA")).first(), QStringLiteral("YA|0|01|5.00|||||"));
}

TEST_F(ValoresIcmsNfeTest, TheShortWriterRefusesAProductWithoutItsTaxRow)
{
    banco.exec(QStringLiteral("delete from IMPOSTOMERC"));
    lanca({itemVenda(2.5, 10, 0, 0, 0)});
    EXPECT_EQ(recusa(EscritorNfe::Pardumix),
              QStringLiteral("O produto A1 (ACIDO) não tem os impostos cadastrados: a Nf-e não foi gerada."));
}

TEST_F(ValoresIcmsNfeTest, TextsGoOutWithoutBlanksAtTheirEnds)
{
    cliente({{QStringLiteral("LOGRADOURO"), QVariant()}});
    lanca({itemVenda(2.5, 10, 0, 0, 0)});
    const nfe::ArquivoNfe curta = nota(EscritorNfe::Pardumix);
    EXPECT_EQ(curta.registro(QStringLiteral("E05")).campo(1), QStringLiteral("DAS FLORES"));
    EXPECT_FALSE(curta.registro(QStringLiteral("Z")).campo(2).startsWith(QLatin1Char(' ')));
    // A product with no additional information: the field empty, not one blank.
    EXPECT_EQ(linha(nota(EscritorNfe::Nfe400), QStringLiteral("H")), QStringLiteral("H|1||"));
    imposto({{QStringLiteral("ESPECIETRIB"), QStringLiteral("102")}});
    const nfe::ArquivoNfe v310 = nota(EscritorNfe::Nfe310);
    EXPECT_EQ(linha(v310, QStringLiteral("C05")).section(QLatin1Char('|'), 1, 3), QStringLiteral("AV RIO BRANCO|156|SALA 4"));
}

// ------------------------------------------------------------------ a sale's note adds up

// A sale posted by the sales posting with its header as the sales window computes it (products,
// substitution and note total by the sales rules), then written by each writer: every W02 total the
// sum of the items' fields and vNF the layout's formula (the checker), vNF the sale's receivable
// total, and the figures of the case.
struct ItemCaso {
    double quantidade, preco, desconto, icms;
};
struct EsperadoCaso {
    const char* tag;
    int vez;             // which record of the tag, from 0
    const char* campo;   // by the layout's name
    const char* valor;
};
struct CasoNotaVenda {
    const char* nome;
    const char* regime;   // LOJA.TP1
    QVariantMap imposto;
    QVariantMap cliente;
    std::vector<ItemCaso> itens;
    const char* cfop;
    qint64 desconto, frete, seguro, outras, ipi;   // typed on the header, in cents
    std::vector<EscritorNfe> escritores;
    std::vector<EsperadoCaso> esperado;
};

class NotaVendaSomaNfe : public ValoresIcmsNfeTest, public ::testing::WithParamInterface<CasoNotaVenda> {};

TEST_P(NotaVendaSomaNfe, EveryTotalIsTheSumOfTheItemsAsWrittenAndTheNoteIsTheSalesTotal)
{
    const CasoNotaVenda& c = GetParam();
    loja({{QStringLiteral("TP1"), QLatin1String(c.regime)}});
    imposto(c.imposto);
    if (!c.cliente.isEmpty())
        cliente(c.cliente);
    QList<ItemVendaLancado> itens;
    QList<LinhaTotalVenda> linhas;
    QList<LinhaSubstituicaoVenda> substituidas;
    const auto centavos = [](double v) { return CentavosVenda(std::llround(v * 100)); };
    for (const ItemCaso& i : c.itens) {
        itens << itemVenda(i.quantidade, i.preco, i.desconto, 0, i.icms, QLatin1String(c.cfop));
        linhas << LinhaTotalVenda{i.quantidade, centavos(i.preco), centavos(i.desconto)};
        if (c.imposto.value(QStringLiteral("ESPECIETRIB")).toString() == QLatin1String("202"))
            substituidas << LinhaSubstituicaoVenda{linhas.last(), i.icms, c.imposto.value(QStringLiteral("ICMSSUBSTITUICAO")).toDouble()};
    }
    lanca(itens);
    ValoresDaNota v;
    v.produtos = TotalDosProdutosVenda(linhas);
    v.desconto = CentavosVenda(c.desconto);
    v.frete = CentavosVenda(c.frete);
    v.seguro = CentavosVenda(c.seguro);
    v.outrasDespesas = CentavosVenda(c.outras);
    v.ipi = CentavosVenda(c.ipi);
    CabecalhoPartilhaVenda cabecalho;
    cabecalho.desconto = v.desconto;
    cabecalho.frete = v.frete;
    cabecalho.seguro = v.seguro;
    cabecalho.outras = v.outrasDespesas;
    cabecalho.ipi = v.ipi;
    v.substituicao = SubstituicaoDaVenda(substituidas, cabecalho);
    const Decimal total = TotalDaNotaVenda(v);
    venda({{QStringLiteral("SUBTOTAL"), v.produtos.toDouble()}, {QStringLiteral("DESCACRES"), v.desconto.toDouble()},
           {QStringLiteral("FRETE"), v.frete.toDouble()},       {QStringLiteral("VALSEGURO"), v.seguro.toDouble()},
           {QStringLiteral("OUTRASDESP"), v.outrasDespesas.toDouble()}, {QStringLiteral("IPI"), v.ipi.toDouble()},
           {QStringLiteral("STRIB"), v.substituicao.toDouble()}, {QStringLiteral("TOTBOLETO"), total.toDouble()}});

    for (const EscritorNfe escritor : c.escritores) {
        SCOPED_TRACE(static_cast<int>(escritor));
        nfe::NotaVendaNfe n(escritor, banco.db(), {QStringLiteral("001"), 100}, &relogio);
        const nfe::ArquivoNfe a = conferidaVenda(n.monta(QStringLiteral("42")));
        const LayoutNfe layout = nfe::LayoutDoEscritor(escritor);
        EXPECT_EQ(LidoPeloLayout(a.registro(QStringLiteral("W02")).linha(), layout)["vNF"], total.toString().toStdString())
            << "the note's total is the sale's receivable total";
        for (const EsperadoCaso& e : c.esperado) {
            const QStringList l = registros(a, QLatin1String(e.tag));
            ASSERT_GT(l.size(), e.vez) << e.tag;
            EXPECT_EQ(LidoPeloLayout(l[e.vez], layout)[e.campo], e.valor) << e.tag << ' ' << e.vez << ' ' << e.campo;
        }
        // The figures the fiscal books take are the file's.
        const nfe::NotaDaVendaNfe figuras = nfe::ItensDaNotaVendaNfe(banco.db(), {QStringLiteral("001"), 100}, escritor);
        EXPECT_EQ(figuras.vNF.toString(), total.toString());
        ASSERT_EQ(figuras.itens.size(), static_cast<size_t>(registros(a, QStringLiteral("I")).size()));
        EXPECT_EQ(nfe::TextoDecimalNfe(figuras.soma.vICMS), QString::fromStdString(LidoPeloLayout(a.registro(QStringLiteral("W02")).linha(), layout)["vICMS"]));
        EXPECT_EQ(nfe::TextoDecimalNfe(figuras.soma.vDesc), QString::fromStdString(LidoPeloLayout(a.registro(QStringLiteral("W02")).linha(), layout)["vDesc"]));
    }
}

const std::vector<EscritorNfe> kTodosOsEscritores{EscritorNfe::Nfe400, EscritorNfe::Corvanti, EscritorNfe::Fandrovia,
                                                  EscritorNfe::SubLimite, EscritorNfe::Pardumix, EscritorNfe::Nfe310Nova,
                                                  EscritorNfe::Nfe310};
const QVariantMap kCst00{{"CST", "00"}};

INSTANTIATE_TEST_SUITE_P(
    Casos, NotaVendaSomaNfe,
    ::testing::Values(
        // 2 x 50,00 with 5,00 off a unit: the items' gross value beside their discount, W02 alike.
        CasoNotaVenda{"ItemDiscount", "3", kCst00, {}, {{2, 50, 5, 18}}, "5102", 0, 0, 0, 0, 0, kTodosOsEscritores,
                      {{"I", 0, "vProd", "100.00"}, {"I", 0, "vDesc", "10.00"}, {"N02", 0, "vBC", "90.00"},
                       {"N02", 0, "vICMS", "16.20"}, {"W02", 0, "vProd", "100.00"}, {"W02", 0, "vDesc", "10.00"}}},
        // Two items of 2,5 x 10,00 less 0,01 a unit: each 25,00 less 0,03, base 24,97.
        CasoNotaVenda{"TwoItemsRoundedEach", "3", kCst00, {}, {{2.5, 10, 0.01, 18}, {2.5, 10, 0.01, 18}}, "5102", 0, 0, 0, 0, 0,
                      kTodosOsEscritores,
                      {{"I", 1, "vDesc", "0.03"}, {"N02", 0, "vBC", "24.97"}, {"W02", 0, "vProd", "50.00"},
                       {"W02", 0, "vDesc", "0.06"}, {"W02", 0, "vNF", "49.94"}, {"W02", 0, "vICMS", "8.98"}}},
        // 10 x 3,00 and 1 x 20,00 at 18 % with 5,00 off the header: 3,00 and 2,00 on the items.
        CasoNotaVenda{"HeaderDiscount", "3", kCst00, {}, {{10, 3, 0, 18}, {1, 20, 0, 18}}, "5102", 500, 0, 0, 0, 0,
                      kTodosOsEscritores,
                      {{"I", 0, "vDesc", "3.00"}, {"I", 1, "vDesc", "2.00"}, {"N02", 0, "vBC", "27.00"},
                       {"W02", 0, "vDesc", "5.00"}, {"W02", 0, "vICMS", "8.10"}}},
        // 1,00 off three items of 10,00: 0,33, 0,33 and the rest, 0,34, on the last.
        CasoNotaVenda{"SharesAddUpToTheFigure", "3", kCst00, {}, {{1, 10, 0, 18}, {1, 10, 0, 18}, {1, 10, 0, 18}}, "5102",
                      100, 0, 0, 0, 0, kTodosOsEscritores,
                      {{"I", 0, "vDesc", "0.33"}, {"I", 1, "vDesc", "0.33"}, {"I", 2, "vDesc", "0.34"}, {"W02", 0, "vDesc", "1.00"}}},
        // 1 x 100,00 at 12 % with 4,00 freight, 3,00 insurance and 2,00 other expenses: base 109,00.
        CasoNotaVenda{"HeaderFreightInsuranceOther", "3", kCst00, {}, {{1, 100, 0, 12}}, "5102", 0, 400, 300, 200, 0,
                      kTodosOsEscritores,
                      {{"I", 0, "vFrete", "4.00"}, {"I", 0, "vSeg", "3.00"}, {"I", 0, "vOutro", "2.00"},
                       {"N02", 0, "vBC", "109.00"}, {"N02", 0, "vICMS", "13.08"}, {"W02", 0, "vFrete", "4.00"}}},
        // 10,00 of IPI: in the ICMS base of a final consumer, not of a reseller.
        CasoNotaVenda{"IpiToAConsumer", "3", kCst00,
                      {{"INDIEDEST", "9"}, {"CONSUMIDOR", "S"}, {"INSCEST", ""}}, {{1, 100, 0, 12}}, "5102", 0, 0, 0, 0, 1000,
                      kTodosOsEscritores,
                      {{"O07", 0, "vIPI", "10.00"}, {"N02", 0, "vBC", "110.00"}, {"N02", 0, "vICMS", "13.20"},
                       {"W02", 0, "vIPI", "10.00"}}},
        CasoNotaVenda{"IpiToAReseller", "3", kCst00, {}, {{1, 100, 0, 12}}, "5102", 0, 0, 0, 0, 1000, kTodosOsEscritores,
                      {{"O07", 0, "vIPI", "10.00"}, {"O10", 0, "vBC", "100.00"}, {"N02", 0, "vBC", "100.00"},
                       {"N02", 0, "vICMS", "12.00"}, {"W02", 0, "vIPI", "10.00"}}},
        // The Simples credit on the operation's value: 2,5 x (10,00 - 1,00) at 2,50 %.
        CasoNotaVenda{"Csosn101CreditOnTheNetValue", "1", {{"ESPECIETRIB", "101"}}, {}, {{2.5, 10, 1, 0}}, "5102", 0, 0, 0, 0, 0,
                      kTodosOsEscritores, {{"N10c", 0, "vCredICMSSN", "0.56"}}},
        // CSOSN 202: 2 x 10,00, own 12 %, substitution 17,5 %: 1,10, counted once.
        CasoNotaVenda{"Csosn202CountedOnce", "1", {{"ESPECIETRIB", "202"}, {"ICMSSUBSTITUICAO", 17.5}}, {}, {{2, 10, 0, 12}},
                      "5102", 0, 0, 0, 0, 0, kTodosOsEscritores,
                      {{"N10f", 0, "vICMSST", "1.10"}, {"W02", 0, "vST", "1.10"}, {"W02", 0, "vNF", "21.10"}}},
        // Retained before: 2,5 units of a retained base of 40,00.
        CasoNotaVenda{"Csosn500RetainedBase", "1",
                      {{"ESPECIETRIB", "500"}, {"CUSTOSUBST", 40}, {"VLRICMSST", 7}, {"ICMSSUBSTITUICAO", 18}}, {},
                      {{2.5, 50, 0, 0}}, "5405", 0, 0, 0, 0, 0, kTodosOsEscritores,
                      {{"N10g", 0, "vBCSTRet", "100.00"}, {"N10g", 0, "vICMSSTRet", "17.50"}}},
        CasoNotaVenda{"Cst60RetainedBase", "3", {{"CST", "60"}, {"CUSTOSUBST", 40}, {"VLRICMSST", 7}, {"ICMSSUBSTITUICAO", 18}},
                      {}, {{2.5, 50, 0, 0}}, "5405", 0, 0, 0, 0, 0, kTodosOsEscritores,
                      {{"N08", 0, "vBCSTRet", "100.00"}, {"N08", 0, "vICMSSTRet", "17.50"}}}),
    [](const ::testing::TestParamInfo<CasoNotaVenda>& i) { return std::string(i.param.nome); });

// A store of each regime through each sale writer: its CRT, the records of its regime and, over the
// sub-limit and in the normal regime, the ICMS computed (104,50 at 17,5 %: 18,29); the Simples
// statement only for a Simples optant, and no text of Rio de Janeiro for this store of SP.
TEST_F(ValoresIcmsNfeTest, EachWriterWritesTheStoresRegimeFromItsRegister)
{
    imposto({{QStringLiteral("CST"), QStringLiteral("00")}, {QStringLiteral("ESPECIETRIB"), QStringLiteral("102")}});
    lanca({itemVenda(1, 104.5, 0, 0, 17.5)});
    venda({{QStringLiteral("SUBTOTAL"), 104.5}, {QStringLiteral("TOTBOLETO"), 104.5}});
    cliente({{QStringLiteral("INDIEDEST"), QStringLiteral("9")}});   // the Simples writers' CSOSN 102
    const struct {
        const char* tp1;
        const char* crt;
        const char* registro;   // the item's ICMS record
        const char* vBC;
        const char* vICMS;
        bool declaracaoSimples;
    } regimes[] = {
        {"1", "1", "N10d", "0.00", "0.00", true},
        {"2", "2", "N02", "104.50", "18.29", true},
        {"3", "3", "N02", "104.50", "18.29", false},
    };
    for (const auto& r : regimes) {
        loja({{QStringLiteral("TP1"), QLatin1String(r.tp1)}});
        for (const EscritorNfe escritor : kTodosOsEscritores) {
            SCOPED_TRACE(std::string(r.tp1) + " " + std::to_string(static_cast<int>(escritor)));
            nfe::NotaVendaNfe n(escritor, banco.db(), {QStringLiteral("001"), 100}, &relogio);
            const nfe::ArquivoNfe a = conferidaVenda(n.monta(QStringLiteral("42")));
            const LayoutNfe layout = nfe::LayoutDoEscritor(escritor);
            EXPECT_EQ(LidoPeloLayout(linha(a, QStringLiteral("C")), layout)["CRT"], r.crt);
            ASSERT_EQ(registros(a, QLatin1String(r.registro)).size(), 1);
            if (QLatin1String(r.registro) == QLatin1String("N02"))
                EXPECT_EQ(Escolhidos(LidoPeloLayout(linha(a, QStringLiteral("N02")), layout),
                                     {{"CST", ""}, {"vBC", ""}, {"pICMS", ""}, {"vICMS", ""}}),
                          (Campos{{"CST", "00"}, {"vBC", r.vBC}, {"pICMS", "17.50"}, {"vICMS", r.vICMS}}));
            EXPECT_EQ(Escolhidos(LidoPeloLayout(linha(a, QStringLiteral("W02")), layout), {{"vBC", ""}, {"vICMS", ""}}),
                      (Campos{{"vBC", r.vBC}, {"vICMS", r.vICMS}}));
            const QString z = linha(a, QStringLiteral("Z"));
            // (The 3.10 writers state only a credit their items grant.)
            EXPECT_EQ(z.contains(QStringLiteral("OPTANTE PELO SIMPLES NACIONAL")), r.declaracaoSimples && !nfe::Layout310(escritor))
                << z.toStdString();
            EXPECT_FALSE(z.contains(QStringLiteral("PROCON-RJ")) || z.contains(QStringLiteral("ALERJ"))) << z.toStdString();
        }
    }
}

// ------------------------------------------------------------------ a Simples store bills what its note declares

// One product of each CSOSN, each 1 x 100,00 at an own 12 %, a substitution rate of 18 % (500: 80,00
// and 14,40 retained before) and the store's credit of 2,50 %, sold through GravaVenda with the
// header the sales window computes, to a contributor and to a final consumer, under CFOP 5102 and
// under the substitution's 5403 (5405 for the 500). Every writer of a Simples store declares each
// item under the product's own code, the credit (101, 201 as its own N10e) only to the contributor
// buying to resell, the same item without it otherwise; the substitution the window charges (201,
// 202, 203: 6,00 each) is the note's, and vNF, the invoice and the payment are the window's total.
TEST_F(ValoresIcmsNfeTest, ASimplesStoresSaleDeclaresWhatTheWindowBillsInEveryWriter)
{
    struct Produto {
        const char* codigo;
        const char* csosn;
    };
    const Produto produtos[] = {{"S101", "101"}, {"S102", "102"}, {"S201", "201"}, {"S202", "202"},
                                {"S203", "203"}, {"S500", "500"}, {"S900", "900"}};
    for (const Produto& p : produtos)
        banco.exec(QStringLiteral(
                       "insert into MERCAD (CDMRC, DESCRMERC, CDUND) values ('%1', 'PRODUTO %2', 'UN');"
                       "insert into MERLOJ (CDMRC, COR, LOJA, SDATEST, PEDCLIE, STATUS) values ('%1', 'UN', '001', 50, 0, 'A');"
                       "insert into IMPOSTOMERC (CDMRC, NCM, CST, ESPECIETRIB, ORIGMERC, ICMSSUBSTITUICAO, CUSTOSUBST, VLRICMSST)"
                       " values ('%1', '28070010', '00', '%2', '0', 18, 80, 14.4)")
                       .arg(QLatin1String(p.codigo), QLatin1String(p.csosn)));
    banco.exec(QStringLiteral(
        "insert into OPFISCAL (CFOP, DESCROP) values ('5403', 'VENDA COM SUBSTITUICAO TRIBUTARIA');"
        "insert into OPFISCAL (CFOP, DESCROP) values ('5405', 'VENDA DE MERCADORIA COM ST RETIDA');"
        "insert into CLIENTES (CDCLIE, NOME, TIPO, CPF, INDIEDEST, LOGRADOURO, ENDRES, NUMERO, BAIRES, CIDRES, ESTRES, CEPRES,"
        " CONSUMIDOR, STATUS) values (11, 'JOANA CONSUMIDORA', 'F', '12345678909', '9', 'RUA', 'DAS PEDRAS', '3', 2, 2, 'SP',"
        " '01310100', 'S', 'A')"));
    banco.db().defaultTransaction().commitRetaining();
    const auto linhaDe = [&](const QString& sql, const QVariantMap& parametros) {
        Query q(banco.db());
        q.setSql(sql);
        for (auto it = parametros.begin(); it != parametros.end(); ++it)
            q.setParam(it.key(), it.value());
        q.open();
        QVariantMap l;
        for (int i = 0; !q.eof() && i < q.fieldCount(); ++i)
            l.insert(q.field(i).name().toUpper(), q.field(i).value());
        return l;
    };
    const struct {
        int cliente;
        bool contribuinte;
        const char* cfop;   // the substitution items' (5405 for the 500 retained before)
    } vendas[] = {{10, true, "5102"}, {10, true, "5403"}, {11, false, "5102"}, {11, false, "5403"}};
    for (const auto& venda : vendas) {
        const bool credito = venda.contribuinte && QLatin1String(venda.cfop) == QLatin1String("5102");
        // The window's total: the products and the substitution of the codes that retain it.
        const QVariantMap cliente =
            linhaDe(QStringLiteral("select * from CLIENTES where CDCLIE = :C"), {{QStringLiteral("C"), venda.cliente}});
        ASSERT_EQ(ContribuinteDaVenda(cliente), venda.contribuinte);
        VendaLancada v;
        v.loja = QStringLiteral("001");
        v.data = QDate(2024, 3, 5);
        v.cliente = venda.cliente;
        v.usuario = QStringLiteral("ANA");
        v.momento = QDateTime(QDate(2024, 3, 5), QTime(9, 0));
        v.gerarFinanceiro = false;
        QList<LinhaSubstituicaoVenda> linhas;
        for (const Produto& p : produtos) {
            ItemVendaLancado i = itemVenda(1, 100, 0, 0, 12,
                                           QLatin1String(p.csosn) == QLatin1String("500") && *venda.cfop == '5' &&
                                                   QLatin1String(venda.cfop) != QLatin1String("5102")
                                               ? QStringLiteral("5405")
                                               : QLatin1String(venda.cfop));
            i.item = static_cast<int>(v.itens.size()) + 1;
            i.produto = QLatin1String(p.codigo);
            i.cor = QStringLiteral("UN");
            i.loja = QStringLiteral("001");
            i.unidade = QStringLiteral("UN");
            const std::optional<double> taxa = TaxaSubstituicaoDoItemVenda(
                RegimeIcms::Simples,
                linhaDe(QStringLiteral("select ESPECIETRIB, CST, ICMSSUBSTITUICAO from IMPOSTOMERC where CDMRC = :C"),
                        {{QStringLiteral("C"), i.produto}}),
                ContribuinteDaVenda(cliente), i.cfop);
            linhas << LinhaSubstituicaoVenda{{1, CentavosVenda(10000), CentavosVenda(0)}, 12, taxa.value_or(0), taxa.has_value()};
            v.itens << i;
        }
        ValoresDaNota valores;
        valores.produtos = CentavosVenda(70000);
        valores.substituicao = SubstituicaoDaVenda(linhas);
        const Decimal total = TotalDaNotaVenda(valores);
        EXPECT_EQ(total.toString(), QStringLiteral("718.00")) << "the substitution of 201, 202 and 203";
        v.parcelas = {parcela(1, std::llround(total.toDouble() * 100), "BOL")};
        v.parcelas[0].vencimento = QDate(2024, 4, 4);
        v.cabecalho = {{QStringLiteral("CFOP"), QLatin1String(venda.cfop)},
                       {QStringLiteral("DTVND"), v.data},
                       {QStringLiteral("DTSAIDA"), v.data},
                       {QStringLiteral("TIPO"), QStringLiteral("1")},
                       {QStringLiteral("CONTAFRETE"), QStringLiteral("2")},
                       {QStringLiteral("PRAZO1"), 30},
                       {QStringLiteral("SUBTOTAL"), valores.produtos.toDouble()},
                       {QStringLiteral("STRIB"), valores.substituicao.toDouble()},
                       {QStringLiteral("TOTBOLETO"), total.toDouble()}};
        const int numero = GravaVenda(banco.db().defaultTransaction(), v);
        banco.db().defaultTransaction().commitRetaining();

        for (const EscritorNfe escritor : kTodosOsEscritores) {
            SCOPED_TRACE(std::string("client ") + std::to_string(venda.cliente) + " CFOP " + venda.cfop + " writer " +
                         std::to_string(static_cast<int>(escritor)));
            nfe::NotaVendaNfe n(escritor, banco.db(), {QStringLiteral("001"), numero}, &relogio);
            const nfe::ArquivoNfe a = conferidaVenda(n.monta(QStringLiteral("42")));
            const LayoutNfe layout = nfe::LayoutDoEscritor(escritor);
            // Each item's ICMS record, in the items' order, by the layout's names.
            QStringList icms;
            for (const nfe::RegistroNfe& r : a.registros())
                if (r.tag().startsWith(QLatin1String("N10")))
                    icms << r.linha();
            ASSERT_EQ(icms.size(), 7) << a.linhas().join('\n').toStdString();
            const auto campos = [&](int k, const Campos& nomes) { return Escolhidos(LidoPeloLayout(icms[k], layout), nomes); };
            const auto tag = [&](int k) { return icms[k].section(QLatin1Char('|'), 0, 0).toStdString(); };
            const Campos st{{"vBCST", "100.00"}, {"pICMSST", "18.00"}, {"vICMSST", "6.00"}};
            EXPECT_EQ(tag(0), credito ? "N10c" : "N10d");
            EXPECT_EQ(campos(0, {{"CSOSN", ""}}), (Campos{{"CSOSN", credito ? "101" : "102"}}));
            if (credito)
                EXPECT_EQ(campos(0, {{"pCredSN", ""}, {"vCredICMSSN", ""}}), (Campos{{"pCredSN", "2.50"}, {"vCredICMSSN", "2.50"}}));
            EXPECT_EQ(icms[1], QStringLiteral("N10d|0|102|"));
            EXPECT_EQ(tag(2), credito ? "N10e" : "N10f");
            Campos c201 = st;
            c201["CSOSN"] = credito ? "201" : "202";
            if (credito) {
                c201["pCredSN"] = "2.50";
                c201["vCredICMSSN"] = "2.50";
            }
            EXPECT_EQ(campos(2, c201), c201);
            for (const auto& [k, codigo] : {std::pair{3, "202"}, {4, "203"}}) {
                Campos esperado = st;
                esperado["CSOSN"] = codigo;
                EXPECT_EQ(tag(k), "N10f");
                EXPECT_EQ(campos(k, esperado), esperado);
            }
            EXPECT_EQ(tag(5), "N10g");
            EXPECT_EQ(campos(5, {{"CSOSN", ""}, {"vBCSTRet", ""}, {"vICMSSTRet", ""}}),
                      (Campos{{"CSOSN", "500"}, {"vBCSTRet", "80.00"}, {"vICMSSTRet", "14.40"}}));
            EXPECT_EQ(tag(6), "N10h");
            EXPECT_EQ(campos(6, {{"CSOSN", ""}, {"vBC", ""}, {"pICMS", ""}, {"vICMS", ""}}),
                      (Campos{{"CSOSN", "900"}, {"vBC", "100.00"}, {"pICMS", "12.00"}, {"vICMS", "12.00"}}));
            // The note's total is the window's, and so are its invoice and its payment.
            EXPECT_EQ(Escolhidos(LidoPeloLayout(linha(a, QStringLiteral("W02")), layout),
                                 {{"vBC", ""}, {"vICMS", ""}, {"vST", ""}, {"vNF", ""}}),
                      (Campos{{"vBC", "100.00"}, {"vICMS", "12.00"}, {"vST", "18.00"}, {"vNF", total.toString().toStdString()}}));
            if (escritor != EscritorNfe::Nfe310)
                EXPECT_EQ(LidoPeloLayout(linha(a, QStringLiteral("Y02")), layout)["vLiq"], "718.00");
            if (!nfe::Layout310(escritor)) {
                const QString pagamento = linha(a, escritor == EscritorNfe::SubLimite ? QStringLiteral("YA") : QStringLiteral("YA01"));
                EXPECT_EQ(LidoPeloLayout(pagamento, layout)["vPag"], "718.00");
            }
            EXPECT_EQ(nfe::ItensDaNotaVendaNfe(banco.db(), {QStringLiteral("001"), numero}, escritor).vNF.toString(),
                      total.toString());
            // The statement states the credit its items grant, 2,50 + 2,50, and no other.
            const QString z = linha(a, QStringLiteral("Z"));
            EXPECT_EQ(z.contains(QStringLiteral("CREDITO DE ICMS NO VALOR DE R$ : 5,00 CORRESPONDENTE A ALIQUOTA DE 2,50%")),
                      credito)
                << z.toStdString();
        }
    }
}

// The goods left before the export: the note issued later writes no exit; an exit after the
// issue is written.
TEST_F(ValoresIcmsNfeTest, AnExitEarlierThanTheExportWritesNone)
{
    lanca({itemVenda(1, 10, 0, 0, 18)});
    for (const auto& [data, hora, saida] :
         {std::tuple{"2024-03-10", "1400", ""}, std::tuple{"2024-03-09", "2300", ""},
          std::tuple{"2024-03-10", "1406", "2024-03-10T14:06:00-03:00"}}) {
        venda({{QStringLiteral("DTSAIDA"), QLatin1String(data)}, {QStringLiteral("HORASAIDA"), QLatin1String(hora)}});
        for (const EscritorNfe escritor : {EscritorNfe::Nfe400, EscritorNfe::Corvanti, EscritorNfe::Fandrovia,
                                           EscritorNfe::SubLimite, EscritorNfe::Pardumix}) {
            nfe::NotaVendaNfe n(escritor, banco.db(), {QStringLiteral("001"), 100}, &relogio);
            const nfe::ArquivoNfe a = conferido(n.monta(QStringLiteral("42")));
            const Campos b = LidoPeloLayout(linha(a, QStringLiteral("B")), nfe::LayoutDoEscritor(escritor));
            EXPECT_EQ(b.at("dhEmi"), "2024-03-10T14:05:09-03:00");
            EXPECT_EQ(b.at("dhSaiEnt"), saida) << data << ' ' << hora;
        }
    }
}

} // namespace
