// The closing records of an NF-e: transport, billing and payment, and the additional information,
// byte for byte in each writer; and the whole file of every writer, with a memo that holds a pipe
// and a line break.
#include "tests/fiscal/AmbienteNfe.h"

#include "fiscal/nfe/AvisosNfe.h"

#include <QRegularExpression>

namespace {

using nfe::EscritorNfe;

class FechamentoNfe : public AmbienteNfe {
protected:
    FechamentoNfe()
    {
        banco.exec(QStringLiteral(
            "insert into MEIOPGTO (CDMPG, DESCRMEIO) values ('BOL', 'BOLETO');"
            "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, INSCEST, LOGRADOURO, ENDERECO, NUMERO, COMPLEMENTO, CDCID,"
            " CDUF, CGC, CPF) values (7, ' TRANSLOG LTDA ', 'TRANSLOG', ' 112233 ', 'AV', ' BRASIL ', '500', NULL, 2,"
            " 'SP', '11222333000144', NULL)"));
        item(1);
    }
    void parcela(int numero, const char* vencimento, double valor, const char* meio = "BOL")
    {
        Query q(banco.db());
        q.setSql(QStringLiteral("insert into PARCVENDAS (CDLOJA, NBOLETO, NPARCELA, DTVENC, VALOR, CDMPG) values"
                                " ('001', 100, :N, :D, :V, :M)"));
        q.setParam(QStringLiteral("N"), numero);
        q.setParam(QStringLiteral("D"), QDate::fromString(QLatin1String(vencimento), Qt::ISODate));
        q.setParam(QStringLiteral("V"), valor);
        q.setParam(QStringLiteral("M"), QLatin1String(meio));
        q.execSql();
        banco.db().defaultTransaction().commitRetaining();
    }
    // The lines after W02.
    QStringList depoisDosTotais(EscritorNfe escritor)
    {
        const QStringList l = nota(escritor).linhas();
        const qsizetype w02 = l.indexOf(QRegularExpression(QStringLiteral("^W02\\|.*")));
        EXPECT_GT(w02, 0);
        return l.mid(w02 + 1);
    }
    QStringList comTag(const QStringList& linhas, const QString& tag)
    {
        QStringList r;
        for (const QString& l : linhas)
            if (l.section(QLatin1Char('|'), 0, 0) == tag)
                r << l;
        return r;
    }
};

TEST_F(FechamentoNfe, FreightModeCarrierAndVolumes)
{
    const std::pair<const char*, const char*> modos[] = {{"0", "X|0|"}, {"1", "X|1|"}, {"", "X|1|"}, {"2", "X|9|"}};
    for (const auto& [conta, x] : modos) {
        venda({{QStringLiteral("CONTAFRETE"), QString::fromLatin1(conta)}});
        EXPECT_EQ(depoisDosTotais(EscritorNfe::SubLimite).value(0), QLatin1String(x)) << '"' << conta << '"';
    }
    // No carrier: X then X26 (GeraNfeTxt310: X alone), after the sharing totals of the 4.00 writers.
    EXPECT_EQ(depoisDosTotais(EscritorNfe::Pardumix).mid(3, 2), (QStringList{"X|9|", "X26|||||0.000|0.000|"}));
    EXPECT_EQ(depoisDosTotais(EscritorNfe::Nfe310).value(1).left(2), QStringLiteral("Z|"));

    venda({{QStringLiteral("CDTRANSPORTADOR"), QStringLiteral("7")}, {QStringLiteral("QTDE"), 3},
           {QStringLiteral("ESPECIE"), QStringLiteral("CAIXA")}, {QStringLiteral("EMBALAGEMMARCA"), QStringLiteral("LB")},
           {QStringLiteral("EMBALAGEMNUMERACAO"), QStringLiteral("1-3")}, {QStringLiteral("PLIQUIDO"), 12.5},
           {QStringLiteral("PBRUTO"), 13}});
    // After the free issuer's sharing totals W04c, W04e and W04g.
    EXPECT_EQ(depoisDosTotais(EscritorNfe::Fandrovia).mid(3, 4),
              (QStringList{"X|9|", "X03|TRANSLOG LTDA|112233|AV BRASIL 500|SAO PAULO|SP|", "X04|11222333000144|",
                           "X26|3|CAIXA|LB|1-3|12.500|13.000|"}));
    // A carrier with an alphanumeric CNPJ, kept punctuated in lower case: its letters in upper case.
    banco.exec(QStringLiteral("update FORNEC set CGC = '12.abc.345/01de-35'"));
    for (const EscritorNfe escritor : {EscritorNfe::Fandrovia, EscritorNfe::Nfe400, EscritorNfe::Nfe310Nova})
        EXPECT_EQ(comTag(depoisDosTotais(escritor), QStringLiteral("X04")), QStringList{"X04|12ABC34501DE35|"});
    // A carrier kept with a CPF, its address all empty; weights keep their three decimals at any size.
    banco.exec(QStringLiteral("update FORNEC set CGC = NULL, CPF = '12345678909', LOGRADOURO = NULL, ENDERECO = '',"
                              " NUMERO = NULL, COMPLEMENTO = ' '"));
    venda({{QStringLiteral("PLIQUIDO"), 123456.789}, {QStringLiteral("PBRUTO"), QVariant()}});
    EXPECT_EQ(depoisDosTotais(EscritorNfe::Nfe310Nova).mid(1, 3),
              (QStringList{"X03|TRANSLOG LTDA|112233||SAO PAULO|SP|", "X04||", "X26|3|CAIXA|LB|1-3|123456.789|0.000|"}));
}

struct CasoCobranca {
    EscritorNfe escritor;
    QStringList aVista;   // the billing and payment lines, PRAZO1 null
    QStringList aPrazo;   // the payment lines with PRAZO1 30
};

TEST_F(FechamentoNfe, InvoiceInstalmentsAndPaymentsOfEachWriter)
{
    venda({{QStringLiteral("TOTBOLETO"), 1234567.89}, {QStringLiteral("DESCACRES"), -10}});
    parcela(10, "2024-05-10", 1234567.89);
    parcela(2, "2024-04-10", 0.5);
    parcela(1, "2024-03-10", 150);
    parcela(3, "2024-06-10", 99, "XXX");   // its payment means has no row: not an instalment of the note
    const QStringList y07{"Y07|001|2024-03-10|150.00|", "Y07|002|2024-04-10|0.50|", "Y07|010|2024-05-10|1234567.89|"};
    // An amount added to the sale (a negative discount) is no discount of the invoice.
    const QStringList y{"Y|", "Y02|42|1234567.89|0.00|1234567.89|"};
    // The free issuer's payment: one YA with its empty change holding every instalment, YA01 with an
    // empty indicator; each by its means (a bank slip, "15", on terms too), never "90", no payment.
    const QStringList ya15{"YA||", "YA01||15|150.00|", "YA01||15|0.50|", "YA01||15|1234567.89|"};
    const QStringList ya16 = ya15;
    // The general layout's Y has the change too.
    const QStringList yGeral{"Y||", y[1]};
    const CasoCobranca casos[] = {
        {EscritorNfe::Nfe400, y + y07 + ya15, ya16},
        {EscritorNfe::Corvanti, y + y07 + ya15, ya16},
        {EscritorNfe::Fandrovia, y + y07 + ya15, ya16},
        {EscritorNfe::Pardumix, y + y07 + ya15, ya16},
        {EscritorNfe::SubLimite, yGeral + y07 + QStringList{"YA|0|15|150.00|||||", "YA|0|15|0.50|||||", "YA|0|15|1234567.89|||||"},
         {"YA|1|99|150.00|||||", "YA|1|99|0.50|||||", "YA|1|99|1234567.89|||||"}},
        {EscritorNfe::Nfe310Nova, {"Y07|1|2024-03-10|150.00|", "Y07|2|2024-04-10|0.50|", "Y07|10|2024-05-10|1234567.89|"}, {}},
        {EscritorNfe::Nfe310, {}, {}},
    };
    const auto cobranca = [this](EscritorNfe escritor) {
        QStringList l;
        for (const QString& linha : depoisDosTotais(escritor))
            if (linha.startsWith(QLatin1Char('Y')))
                l << linha;
        return l;
    };
    for (const CasoCobranca& c : casos) {
        venda({{QStringLiteral("PRAZO1"), QVariant()}});
        EXPECT_EQ(cobranca(c.escritor), c.aVista) << static_cast<int>(c.escritor);
        venda({{QStringLiteral("PRAZO1"), 0}});
        EXPECT_EQ(cobranca(c.escritor), c.aVista) << static_cast<int>(c.escritor);
        venda({{QStringLiteral("PRAZO1"), 30}});
        QStringList pagamentos;
        for (const QString& linha : cobranca(c.escritor))
            if (linha.startsWith(QLatin1String("YA")))
                pagamentos << linha;
        EXPECT_EQ(pagamentos, c.aPrazo) << static_cast<int>(c.escritor);
    }
    // GeraNfeTxt310Nova's invoice sits between the items and the totals.
    const QStringList nova = nota(EscritorNfe::Nfe310Nova).linhas();
    const qsizetype w = nova.indexOf(QStringLiteral("W|"));
    EXPECT_EQ(nova.mid(w - 2, 2), (QStringList{"Y|", "Y02|100|1234567.89|0.00|1234567.89|"}));

    // Without instalments (an operation that posts no finance, a bonus), no invoice, and every 4.00
    // writer declares no payment, as the schema requires a payment group: means "90", 0,00, neither
    // in cash nor on terms (no indPag). The general layout's Y is its payment group's.
    banco.exec(QStringLiteral("delete from PARCVENDAS"));
    const QStringList semPagamento{"YA||", "YA01||90|0.00|"};
    for (const auto& [escritor, esperado] :
         {std::pair{EscritorNfe::Nfe400, semPagamento}, {EscritorNfe::Corvanti, semPagamento},
          {EscritorNfe::Fandrovia, semPagamento}, {EscritorNfe::Pardumix, semPagamento},
          {EscritorNfe::SubLimite, QStringList{"Y||", "YA||90|0.00|||||"}}})
        EXPECT_EQ(cobranca(escritor), esperado) << static_cast<int>(escritor);
    EXPECT_EQ(cobranca(EscritorNfe::Nfe310Nova), QStringList());
    EXPECT_FALSE(nota(EscritorNfe::Nfe310Nova).linhas().contains(QStringLiteral("Y|")));
}

TEST_F(FechamentoNfe, TheSimplesStatementByTheRecipientsRegistration)
{
    // The credit its CSOSN 101 item grants: 2,50 % of 1 000,00; not the store's 4 % of the sale.
    loja({{QStringLiteral("PERCICMS"), 4}, {QStringLiteral("PERCENTUAL"), 2.5}});
    venda({{QStringLiteral("TOTBOLETO"), 1000}, {QStringLiteral("SUBTOTAL"), 1000}});
    banco.exec(QStringLiteral("update MERCVENDAS set QUANTIDADE = 100, PRUNIT = 10"));
    const QString credito = QStringLiteral(
        "DOCUMENTO EMITIDO POR ME OU EPP OPTANTE PELO SIMPLES NACIONAL E NAO GERA DIREITO A CREDITO FISCAL DE IPI. "
        "PERMITE O APROVEITAMENTO DO CREDITO DE ICMS NO VALOR DE R$ : 25,00 CORRESPONDENTE A ALIQUOTA DE 2,50%, NOS "
        "TERMOS DO ART. 23 DA LC 123/2006.");
    const QString simples = QStringLiteral("DOCUMENTO EMITIDO POR ME OU EPP OPTANTE PELO SIMPLES NACIONAL.");
    const auto z = [this](EscritorNfe escritor) { return nota(escritor).registro(QStringLiteral("Z")).campo(2); };
    EXPECT_TRUE(z(EscritorNfe::Nfe400).contains(credito + QLatin1Char(' ') + nfe::AvisoConsumidorRj()));
    EXPECT_TRUE(z(EscritorNfe::Nfe310).contains(credito + QStringLiteral("  ")));   // as built, its closing blank kept
    cliente({{QStringLiteral("INSCEST"), QStringLiteral("   ")}});
    // Blanks are no registration: no contributor takes the credit, which the item then does not grant.
    EXPECT_TRUE(z(EscritorNfe::Nfe400).contains(simples + QLatin1Char(' ') + nfe::AvisoConsumidorRj()));
    EXPECT_FALSE(z(EscritorNfe::Nfe310).contains(QStringLiteral("SIMPLES")));
    cliente({{QStringLiteral("INSCEST"), QString()}});
    EXPECT_TRUE(z(EscritorNfe::Nfe400).contains(simples + QLatin1Char(' ') + nfe::AvisoConsumidorRj()));
    cliente({{QStringLiteral("TIPO"), QStringLiteral("F")}, {QStringLiteral("INSCEST"), QStringLiteral("88765432")}});
    EXPECT_TRUE(z(EscritorNfe::Corvanti).contains(simples));
    EXPECT_FALSE(z(EscritorNfe::Nfe310Nova).contains(QStringLiteral("SIMPLES")));
}

TEST_F(FechamentoNfe, EachWritersAdditionalInformation)
{
    cliente({{QStringLiteral("TIPO"), QStringLiteral("F")}});
    venda({{QStringLiteral("OBS"), QStringLiteral(" MEMO ")}, {QStringLiteral("OBS1"), QStringLiteral("O1")},
           {QStringLiteral("OBS2"), QStringLiteral("O2")}, {QStringLiteral("OBS3"), QStringLiteral("O3")},
           {QStringLiteral("OBS4"), QStringLiteral("O4")}, {QStringLiteral("OBS5"), QStringLiteral("O5")},
           {QStringLiteral("PEDIDOCLIENTE"), QStringLiteral(" P9 ")}});
    parcela(1, "2024-03-10", 1234.5);
    parcela(2, "2024-04-10", 4.5);
    const QString sn = QStringLiteral("DOCUMENTO EMITIDO POR ME OU EPP OPTANTE PELO SIMPLES NACIONAL.");
    const QString av = nfe::AvisoConsumidorRj() + QLatin1Char(' ') + nfe::AvisoAssembleiaRj();
    const QString emb = QStringLiteral(
        "Declaramos que o(s) produto(s) desta nota fiscal estao adequadamente acondicionados para suportar os riscos "
        "normais de carregamento, descarregamento, transbordo e transporte a que atende a regulamentacao em vigor.");
    const std::pair<EscritorNfe, QString> casos[] = {
        {EscritorNfe::Nfe400, "Z||MEMO O1 O2 O3 O4 " + sn + ' ' + av + " - P9 " + emb},
        {EscritorNfe::Corvanti, "Z||MEMO " + sn + " O1 O2 O3 O4 " + av + " - P9  " + emb},
        {EscritorNfe::Fandrovia, "Z||" + sn + " O1 O2 O3 O4 O5 " + av + " - P9 MEMO " + emb},
        {EscritorNfe::SubLimite, "Z||" + sn + " O1 O2 O3 O4 O5 " + av + " - P9 MEMO " + emb},
        {EscritorNfe::Pardumix, "Z||MEMO " + sn + " O1 O2 O3 O4 " + av + " - P9"},
        {EscritorNfe::Nfe310Nova, "Z||O1 O2 O3 O4 O5 " + av + " - P9 MEMO"},
        {EscritorNfe::Nfe310, "Z||Vencimento(s)  10/03/2024 R$ 1.234,50  10/04/2024 R$ 4,50   O1 O2 O3 O4 O5 " + av + " - P9"},
    };
    for (const auto& [escritor, z] : casos) {
        const QStringList linhas = nota(escritor).linhas();
        EXPECT_EQ(linhas.last(), z + QLatin1Char('|')) << static_cast<int>(escritor);
    }
    EXPECT_EQ(nfe::AvisoConsumidorRj().size(), 93);
    EXPECT_EQ(nfe::AvisoAssembleiaRj().size(), 90);
}

TEST_F(FechamentoNfe, EveryWriterEndsWithOneZLineWhateverTheMemoHolds)
{
    cliente({{QStringLiteral("ESTRES"), QStringLiteral("MG")}, {QStringLiteral("CONSUMIDOR"), QStringLiteral("S")}});
    item(2, {{QStringLiteral("CFOP"), QStringLiteral("6102")}, {QStringLiteral("QUANTIDADE"), 1}});
    banco.exec(QStringLiteral("update MERCVENDAS set CFOP = '6102'"));
    venda({{QStringLiteral("OBS"), QStringLiteral("LINHA 1|X\r\nW02|9 ") + QString(6000, QLatin1Char('A'))},
           {QStringLiteral("CDTRANSPORTADOR"), QStringLiteral("7")}});
    parcela(1, "2024-03-10", 10);
    parcela(2, "2024-04-10", 15);
    for (const EscritorNfe escritor : {EscritorNfe::Nfe400, EscritorNfe::Corvanti, EscritorNfe::Fandrovia, EscritorNfe::SubLimite,
                                       EscritorNfe::Pardumix, EscritorNfe::Nfe310Nova, EscritorNfe::Nfe310}) {
        const nfe::ArquivoNfe arquivo = nota(escritor);
        const QStringList linhas = arquivo.linhas();
        EXPECT_EQ(comTag(linhas, QStringLiteral("W02")).size(), 1);
        EXPECT_EQ(comTag(linhas, QStringLiteral("H")).size(), 2);
        // The destination share in every 4.00 writer.
        EXPECT_EQ(comTag(linhas, QStringLiteral("NA")).size(), nfe::Layout310(escritor) ? 0 : 2);
        EXPECT_EQ(comTag(linhas, QStringLiteral("X03")).size(), 1);
        const QString z = linhas.last();
        EXPECT_TRUE(z.startsWith(QLatin1String("Z||")));
        EXPECT_EQ(z.count(QLatin1Char('|')), 3) << "the memo's pipe is blanked";
        if (escritor != EscritorNfe::Nfe310) {   // the one writer without the memo
            EXPECT_TRUE(z.contains(QLatin1String("LINHA 1 X  W02 9 AAA"))) << static_cast<int>(escritor);
            EXPECT_EQ(z.size(), 3 + 5000 + 1) << "cut to the additional information's 5 000 characters";
        }
        const QByteArray bytes = arquivo.bytes();
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        EXPECT_EQ(bytes.count('\n'), linhas.size());
    }
}

} // namespace
