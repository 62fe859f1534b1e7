// The first three lines of a sale's NF-e text file, byte for byte under a fixed clock: the note
// count, the layout and the identification record of the 4.00 and 3.10 writers.
#include "tests/fiscal/AmbienteNfe.h"

namespace {

using nfe::EscritorNfe;

struct CasoIdentificacao {
    const char* nome;
    EscritorNfe escritor;
    QVariantMap venda;        // CABVENDAS columns changed from the fixture
    QVariantMap cliente;      // CLIENTES columns changed
    const char* registroB;
};

const QString kEmissao = QStringLiteral("2024-03-10T14:05:09-03:00");

class IdentificacaoNfeTest : public AmbienteNfe, public ::testing::WithParamInterface<CasoIdentificacao> {};

TEST_P(IdentificacaoNfeTest, RecordBByteForByte)
{
    const CasoIdentificacao& c = GetParam();
    if (!c.venda.isEmpty())
        venda(c.venda);
    if (!c.cliente.isEmpty())
        cliente(c.cliente);
    const QStringList linhas = nota(c.escritor).linhas();
    ASSERT_GE(linhas.size(), 3);
    EXPECT_EQ(linhas[0], QStringLiteral("NOTAFISCAL|1|"));
    // The free issuer's A has no item key.
    EXPECT_EQ(linhas[1], nfe::Layout310(c.escritor)               ? QStringLiteral("A|3.10|NFe||")
                         : c.escritor == EscritorNfe::SubLimite ? QStringLiteral("A|4.00|NFe||")
                                                                : QStringLiteral("A|4.00|NFe|"));
    EXPECT_EQ(linhas[2], QString::fromUtf8(c.registroB).replace(QStringLiteral("<EMI>"), kEmissao));
}

// The fixture's buyer is a registered contributor who resells: no final consumer (indFinal 0).
INSTANTIATE_TEST_SUITE_P(
    Registros, IdentificacaoNfeTest,
    ::testing::Values(
        CasoIdentificacao{"ExitDateAndTime", EscritorNfe::Nfe400, {{"DTSAIDA", "2024-03-10"}, {"HORASAIDA", "1530"}}, {},
                          "B|33||VENDA DE MERCADORIA|55|0|42|<EMI>|2024-03-10T15:30:00-03:00|1|1|3304557|1|1||1|1|0|3|0|0|4.00|||"},
        // The goods left before the file was exported: an exit earlier than the issue is none.
        CasoIdentificacao{"ExitEarlierThanTheIssueIsNone", EscritorNfe::Nfe400, {{"HORASAIDA", "0930"}}, {},
                          "B|33||VENDA DE MERCADORIA|55|0|42|<EMI>||1|1|3304557|1|1||1|1|0|3|0|0|4.00|||"},
        CasoIdentificacao{"ExitTheSameDayEarlierIsNone", EscritorNfe::Corvanti, {{"DTSAIDA", "2024-03-10"}, {"HORASAIDA", "1400"}},
                          {}, "B|33||VENDA DE MERCADORIA|55|0|42|<EMI>||1|1|3304557|1|1||1|1|0|3|0|0|4.00|||"},
        CasoIdentificacao{"FourBlanksNoExit", EscritorNfe::Corvanti, {}, {},
                          "B|33||VENDA DE MERCADORIA|55|0|42|<EMI>||1|1|3304557|1|1||1|1|0|3|0|0|4.00|||"},
        // A null time, or a time without a date, makes no exit.
        CasoIdentificacao{"NullTimeNoExit", EscritorNfe::Nfe400, {{"HORASAIDA", QVariant()}}, {},
                          "B|33||VENDA DE MERCADORIA|55|0|42|<EMI>||1|1|3304557|1|1||1|1|0|3|0|0|4.00|||"},
        CasoIdentificacao{"TimeWithoutDateNoExit", EscritorNfe::Pardumix,
                          {{"HORASAIDA", "0930"}, {"DTSAIDA", QVariant()}}, {},
                          "B|33||VENDA DE MERCADORIA|55|0|42|<EMI>||1|1|3304557|1|1||1|1|0|3|0|0|4.00|||"},
        CasoIdentificacao{"ThreeDigitTimeNoExit", EscritorNfe::SubLimite, {{"HORASAIDA", "930 "}}, {},
                          "B|33||VENDA DE MERCADORIA|55|0|42|<EMI>||1|1|3304557|1|1||1|1|0|3|0|0|4.00|||"},
        CasoIdentificacao{"CfopWithoutOperation", EscritorNfe::Nfe400, {{"CFOP", "5949"}}, {},
                          "B|33|||55|0|42|<EMI>||1|1|3304557|1|1||1|1|0|3|0|0|4.00|||"},
        CasoIdentificacao{"ClientInAnotherState", EscritorNfe::Fandrovia, {}, {{"ESTRES", "SP"}},
                          "B|33||VENDA DE MERCADORIA|55|0|42|<EMI>||1|2|3304557|1|1||1|1|0|3|0|0|4.00|||"},
        CasoIdentificacao{"ClientWithoutState", EscritorNfe::Nfe400, {}, {{"ESTRES", QVariant()}},
                          "B|33||VENDA DE MERCADORIA|55|0|42|<EMI>||1|2|3304557|1|1||1|1|0|3|0|0|4.00|||"},
        CasoIdentificacao{"Nova310OtherPaymentRepresentative010", EscritorNfe::Nfe310Nova, {{"TIPO", "2"}},
                          {{"CDCOM", "010"}, {"INDPRES", "9"}},
                          "B|33||VENDA DE MERCADORIA|1|55|0|42|<EMI>|<EMI>|1|1|3304557|1|1||1|1|0|9|0|3.10.23|||"},
        CasoIdentificacao{"Nova310CashClientPresence", EscritorNfe::Nfe310Nova, {{"TIPO", "0 "}}, {},
                          "B|33||VENDA DE MERCADORIA|0|55|0|42|<EMI>|<EMI>|1|1|3304557|1|1||1|1|1|1|0|3.10.23|||"},
        CasoIdentificacao{"Old310PresenceAlwaysThree", EscritorNfe::Nfe310, {{"TIPO", "2"}}, {{"CDCOM", "010"}},
                          "B|33||VENDA DE MERCADORIA|1|55|0|42|<EMI>|<EMI>|1|1|3304557|1|1||1|1|0|3|0|3.10.23|||"}),
    [](const ::testing::TestParamInfo<CasoIdentificacao>& i) { return std::string(i.param.nome); });

TEST_F(AmbienteNfe, TheOperationIsTrimmedInEveryLayout)
{
    banco.exec(QStringLiteral("update OPFISCAL set DESCROP = '  VENDA DE MERCADORIA ' where CFOP = '5102'"));
    EXPECT_EQ(nota(EscritorNfe::Nfe400).registro(QStringLiteral("B")).campo(3), QStringLiteral("VENDA DE MERCADORIA"));
    EXPECT_EQ(nota(EscritorNfe::Nfe310Nova).registro(QStringLiteral("B")).campo(3), QStringLiteral("VENDA DE MERCADORIA"));
}

TEST_F(AmbienteNfe, AClientNameWithAPipeAndALineBreakIsOneFieldWithBlanks)
{
    cliente({{QStringLiteral("NOME"), QStringLiteral("ACME|W02|1\r\nLTDA")}});
    const nfe::ArquivoNfe arquivo = nota(EscritorNfe::Nfe400);
    EXPECT_EQ(arquivo.registro(QStringLiteral("E")).linha(),
              QStringLiteral("E|ACME W02 1  LTDA|1|88765432|||compras@acme.com.br|"));
    EXPECT_EQ(registros(arquivo, QStringLiteral("W02")).size(), 1) << "only the note's own totals";
    EXPECT_EQ(arquivo.bytes().count("\r\n"), arquivo.linhas().size());
    EXPECT_EQ(arquivo.bytes().count('\n'), arquivo.linhas().size());
}

// indFinal follows the buyer in every 4.00 writer: a registered contributor who resells is no final
// consumer, as its ICMS base without the IPI says; one that buys for its own use, an exempt one and a
// person are.
TEST_F(AmbienteNfe, TheFinalConsumerIndicatorFollowsTheBuyer)
{
    item(1);
    const struct {
        const char* quem;
        QVariantMap cliente;
        const char* indFinal;
    } casos[] = {
        {"registered reseller", {{"INDIEDEST", "1"}, {"CONSUMIDOR", "N"}}, "0"},
        {"registered, for its own use", {{"INDIEDEST", "1"}, {"CONSUMIDOR", "S"}}, "1"},
        {"no contributor", {{"INDIEDEST", "9"}, {"CONSUMIDOR", "N"}}, "1"},
        {"registered without a registration", {{"INDIEDEST", "1"}, {"INSCEST", "ISENTO"}, {"CONSUMIDOR", "N"}}, "1"},
        {"a person", {{"TIPO", "F"}, {"INDIEDEST", "9"}, {"INSCEST", ""}, {"CONSUMIDOR", "N"}}, "1"},
    };
    for (const auto& c : casos) {
        cliente(c.cliente);
        for (const EscritorNfe escritor : {EscritorNfe::Nfe400, EscritorNfe::Corvanti, EscritorNfe::Fandrovia,
                                           EscritorNfe::SubLimite, EscritorNfe::Pardumix})
            // B: ... tpAmb, finNFe, indFinal, indPres.
            EXPECT_EQ(nota(escritor).registro("B").campo(17), QLatin1String(c.indFinal)) << c.quem << " writer "
                                                                                         << static_cast<int>(escritor);
    }
}

} // namespace
