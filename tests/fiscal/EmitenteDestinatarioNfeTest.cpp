// The issuer and recipient records of every writer, byte for byte, with the recipient's values the
// later records read; and a sale whose client has no row, which no writer turns into a note.
#include "tests/fiscal/AmbienteNfe.h"

namespace {

using nfe::EscritorNfe;

// One row of the table. The maps hold only what differs from the fixture's rows, so an empty map
// means those rows are used as they are. Expected lines and kept values stand apart because they
// can disagree: a company kept as "isento" with indicator 1 goes out with 9 and no registration,
// yet "isento" and 1 are what is kept.
struct CasoPartes {
    // Becomes the test's name suffix through the lambda at the end of the table, so it must be
    // unique there and hold only letters, digits and underscores, or Google Test rejects the
    // suite.
    const char* nome;
    EscritorNfe escritor;
    QVariantMap loja;         // LOJA columns changed from the fixture
    QVariantMap cliente;      // CLIENTES columns changed
    QStringList linhas;       // C, C02, C05, E, E02 or E03, E05
    // Filled by position: registration, state, consumer mark, indicator. All four are strings, so
    // two swapped values still compile.
    nfe::DestinatarioNfe guardado;
};

// WithParamInterface adds the parameter to a fixture that is also used without one, by the TEST_F
// at the end.
class EmitenteDestinatarioNfeTest : public AmbienteNfe, public ::testing::WithParamInterface<CasoPartes> {};

TEST_P(EmitenteDestinatarioNfeTest, SixLinesAndTheKeptValues)
{
    const CasoPartes& c = GetParam();
    // Row changes must come before monta(), which has to find them in the database.
    if (!c.loja.isEmpty())
        loja(c.loja);
    if (!c.cliente.isEmpty())
        cliente(c.cliente);
    regimeDoBotao(c.escritor);
    // The key is store and sale. The note stays a named object because destinatario() is read from
    // it after monta() has run; 42 is the note's number.
    nfe::NotaVendaNfe nota(c.escritor, banco.db(), {QStringLiteral("001"), 100}, &relogio);
    const QStringList linhas = conferidaVenda(nota.monta(QStringLiteral("42"))).linhas();
    // Skips the three lines ahead of the issuer (NOTAFISCAL, A and B), so index 3 is the C record.
    // mid() stops at the end of the list, so a note that is too short shows up as a mismatch and
    // not as a read past the end.
    EXPECT_EQ(linhas.mid(3, c.linhas.size()), c.linhas);
    // The kept registration is the column's text, not the line's: "88.765.432" stays punctuated
    // here while the E record carries 88765432. The 3.10 cases expect a registration at most, with
    // no state, consumer mark or indicator.
    EXPECT_EQ(nota.destinatario().inscricao, c.guardado.inscricao);
    EXPECT_EQ(nota.destinatario().uf, c.guardado.uf);
    EXPECT_EQ(nota.destinatario().consumidor, c.guardado.consumidor);
    EXPECT_EQ(nota.destinatario().indicador, c.guardado.indicador);
}

// The last field is the tax regime: the SubLimite case expects 2 there, and a store with TP1 3
// gives 3 in the new 3.10 layout. The 3.10 cases spell their C line out, so an edit here does not
// reach them.
const QString kC400 = QStringLiteral("C|LUMBRANO QUIMICA LTDA|LUMBRANO|77123456||||1|");
const QString kC02 = QStringLiteral("C02|12345678000195|");
const QString kC05 = QStringLiteral("C05|AV RIO BRANCO|156|SALA 4|CENTRO|3304557|RIO DE JANEIRO|RJ|20040002|1058|BRASIL|2122334455|");
// E02 carries a CNPJ and is also expected when TIPO is null or "X"; only TIPO "F" leads to E03
// with a CPF.
const QString kE02 = QStringLiteral("E02|98765432000110|");
const QString kE03 = QStringLiteral("E03|12345678909|");
// The state does not come from the city: with CIDRES 99 the city's code and name go blank while RJ
// stays. A null LOGRADOURO also drops the space after it, giving "DAS FLORES" and not " DAS
// FLORES".
const QString kE05 = QStringLiteral("E05|RUA DAS FLORES|12|LOJA B|BELA VISTA|3550308|SAO PAULO|RJ|22041001|1058|BRASIL|2133445566|");
// The two spaces after RUA are what the older 3.10 writer puts out, and only that one; the new
// 3.10 layout shares kE05. Tidying them breaks the byte comparison.
const QString kE05_310 =
    QStringLiteral("E05|RUA  DAS FLORES|12|LOJA B|BELA VISTA|3550308|SAO PAULO|RJ|22041001|1058|BRASIL|2133445566|");

// In the 4.00 cases INDIEDEST decides: 1 sends the registration if it has digits, 2 from a company
// sends 2 without it, and a person goes out as 9 even when 2 is kept. The older 3.10 writer goes
// by TIPO and INSCEST instead: a company with INDIEDEST 9 and a registration still gets 1, a blank
// registration gives 9, and an unknown type leaves both fields empty. The 3.10 lines also carry no
// e-mail.
INSTANTIATE_TEST_SUITE_P(
    Registros, EmitenteDestinatarioNfeTest,
    ::testing::Values(
        CasoPartes{"CompanyIndicator1", EscritorNfe::Nfe400, {}, {},
                   {kC400, kC02, kC05, QStringLiteral("E|ACME INDUSTRIA LTDA|1|88765432|||compras@acme.com.br|"), kE02, kE05},
                   {QStringLiteral("88765432"), QStringLiteral("RJ"), QStringLiteral("N"), QStringLiteral("1")}},
        CasoPartes{"CompanyIndicator2", EscritorNfe::Corvanti, {}, {{"INDIEDEST", "2"}, {"CONSUMIDOR", "S"}},
                   {kC400, kC02, kC05, QStringLiteral("E|ACME INDUSTRIA LTDA|2||||compras@acme.com.br|"), kE02, kE05},
                   {QStringLiteral("88765432"), QStringLiteral("RJ"), QStringLiteral("S"), QStringLiteral("2")}},
        CasoPartes{"EmptyEmail", EscritorNfe::Fandrovia, {}, {{"EMAIL4", QVariant()}},
                   {kC400, kC02, kC05, QStringLiteral("E|ACME INDUSTRIA LTDA|1|88765432||||"), kE02, kE05},
                   {QStringLiteral("88765432"), QStringLiteral("RJ"), QStringLiteral("N"), QStringLiteral("1")}},
        CasoPartes{"PersonIndicator9ShortWriter", EscritorNfe::Pardumix, {}, {{"TIPO", "F"}, {"INDIEDEST", "9"}},
                   {kC400, kC02, kC05, QStringLiteral("E|ACME INDUSTRIA LTDA|9||||compras@acme.com.br|"), kE03, kE05},
                   // The state and the consumer mark for its destination share.
                   {QString(), QStringLiteral("RJ"), QStringLiteral("N"), QStringLiteral("9")}},
        // 4.00 takes a registration (digits) only from a contributor: "ISENTO" is none, whatever
        // the kept indicator.
        CasoPartes{"CompanyKeptExemptIndicator9", EscritorNfe::Nfe400, {}, {{"INDIEDEST", "9"}, {"INSCEST", "ISENTO"}},
                   {kC400, kC02, kC05, QStringLiteral("E|ACME INDUSTRIA LTDA|9||||compras@acme.com.br|"), kE02, kE05},
                   {QStringLiteral("ISENTO"), QStringLiteral("RJ"), QStringLiteral("N"), QStringLiteral("9")}},
        CasoPartes{"CompanyKeptExemptIndicator1", EscritorNfe::Pardumix, {}, {{"INDIEDEST", "1"}, {"INSCEST", "isento"}},
                   {kC400, kC02, kC05, QStringLiteral("E|ACME INDUSTRIA LTDA|9||||compras@acme.com.br|"), kE02, kE05},
                   {QStringLiteral("isento"), QStringLiteral("RJ"), QStringLiteral("N"), QStringLiteral("1")}},
        CasoPartes{"SubLimitNoTypeGetsCnpj", EscritorNfe::SubLimite, {}, {{"TIPO", QVariant()}},
                   {QStringLiteral("C|LUMBRANO QUIMICA LTDA|LUMBRANO|77123456||||2|"), kC02, kC05,
                    QStringLiteral("E|ACME INDUSTRIA LTDA|1|88765432|||compras@acme.com.br|"), kE02, kE05},
                   {QStringLiteral("88765432"), QStringLiteral("RJ"), QStringLiteral("N"), QStringLiteral("1")}},
        // A store kept without punctuation gives the same digits.
        CasoPartes{"StreetAndCepForms", EscritorNfe::Nfe400, {{"CGC", "12345678000195"}, {"CEP", "20040002"}},
                   {{"LOGRADOURO", QVariant()}, {"CEPRES", "22041001"}, {"BAIRES", QVariant()}, {"CIDRES", 99}},
                   {kC400, kC02, kC05, QStringLiteral("E|ACME INDUSTRIA LTDA|1|88765432|||compras@acme.com.br|"), kE02,
                    QStringLiteral("E05|DAS FLORES|12|LOJA B||||RJ|22041001|1058|BRASIL|2133445566|")},
                   {QStringLiteral("88765432"), QStringLiteral("RJ"), QStringLiteral("N"), QStringLiteral("1")}},
        CasoPartes{"Nova310Company", EscritorNfe::Nfe310Nova, {}, {},
                   {QStringLiteral("C|LUMBRANO QUIMICA LTDA|LUMBRANO|77123456||||1|"), kC02, kC05,
                    QStringLiteral("E|ACME INDUSTRIA LTDA|1|88765432||||"), kE02, kE05},
                   {QStringLiteral("88765432"), QString(), QString(), QString()}},
        // A consumer with a CPF is no contributor: "9", never "isento" (2).
        CasoPartes{"Nova310PersonIsIndicator9", EscritorNfe::Nfe310Nova, {{"TP1", "3"}}, {{"TIPO", "F"}, {"INDIEDEST", "2"}},
                   {QStringLiteral("C|LUMBRANO QUIMICA LTDA|LUMBRANO|77123456||||3|"), kC02, kC05,
                    QStringLiteral("E|ACME INDUSTRIA LTDA|9|||||"), kE03, kE05},
                   {QString(), QString(), QString(), QString()}},
        CasoPartes{"Old310CompanyWithRegistration", EscritorNfe::Nfe310, {}, {{"INDIEDEST", "9"}},
                   {QStringLiteral("C|LUMBRANO QUIMICA LTDA|LUMBRANO|77123456||||1|"), kC02, kC05,
                    QStringLiteral("E|ACME INDUSTRIA LTDA|1|88765432||||"), kE02, kE05_310},
                   {QStringLiteral("88765432"), QString(), QString(), QString()}},
        CasoPartes{"Old310CompanyWithoutRegistration", EscritorNfe::Nfe310, {}, {{"INSCEST", " "}},
                   {QStringLiteral("C|LUMBRANO QUIMICA LTDA|LUMBRANO|77123456||||1|"), kC02, kC05,
                    QStringLiteral("E|ACME INDUSTRIA LTDA|9|||||"), kE02, kE05_310},
                   {QString(), QString(), QString(), QString()}},
        CasoPartes{"Old310PersonIsIndicator9", EscritorNfe::Nfe310, {}, {{"TIPO", "F"}},
                   {QStringLiteral("C|LUMBRANO QUIMICA LTDA|LUMBRANO|77123456||||1|"), kC02, kC05,
                    QStringLiteral("E|ACME INDUSTRIA LTDA|9|||||"), kE03, kE05_310},
                   {QString(), QString(), QString(), QString()}},
        // The 4.00 writers: a consumer kept as "isento" goes out as no contributor; documents and
        // registrations without punctuation, a CNPJ with its letters in upper case.
        CasoPartes{"PersonKeptAsExemptIsIndicator9", EscritorNfe::Nfe400, {},
                   {{"TIPO", "F"}, {"INDIEDEST", "2"}, {"INSCEST", QVariant()}},
                   {kC400, kC02, kC05, QStringLiteral("E|ACME INDUSTRIA LTDA|9||||compras@acme.com.br|"), kE03, kE05},
                   {QString(), QStringLiteral("RJ"), QStringLiteral("N"), QStringLiteral("2")}},
        CasoPartes{"AlphanumericCnpjAndPunctuatedRegistrations", EscritorNfe::Nfe400,
                   {{"CGC", "12.ABC.345/01DE-35"}, {"INSCEST", "77.123.456"}, {"TELEFONE", "(21) 2233-4455"}},
                   {{"CGC", "AB1CD2EF3GH490"}, {"INSCEST", "88.765.432"}, {"FONERES", "(21) 3344-5566"}},
                   {kC400, QStringLiteral("C02|12ABC34501DE35|"), kC05,
                    QStringLiteral("E|ACME INDUSTRIA LTDA|1|88765432|||compras@acme.com.br|"), QStringLiteral("E02|AB1CD2EF3GH490|"),
                    kE05},
                   {QStringLiteral("88.765.432"), QStringLiteral("RJ"), QStringLiteral("N"), QStringLiteral("1")}},
        CasoPartes{"Old310OtherType", EscritorNfe::Nfe310, {}, {{"TIPO", "X"}},
                   {QStringLiteral("C|LUMBRANO QUIMICA LTDA|LUMBRANO|77123456||||1|"), kC02, kC05,
                    QStringLiteral("E|ACME INDUSTRIA LTDA||||||"), kE02, kE05_310},
                   {QString(), QString(), QString(), QString()}}),
    [](const ::testing::TestParamInfo<CasoPartes>& i) { return std::string(i.param.nome); });

// Runs on the plain fixture, so a test filter on EmitenteDestinatarioNfeTest does not pick it up.
TEST_F(AmbienteNfe, ASaleWhoseClientHasNoRowIsNoNote)
{
    // Only the sale's client code changes; no client 77 is added, so the lookup finds nothing.
    venda({{QStringLiteral("CDCLIE"), 77}});
    // Both layouts must refuse with the same sentence, which names the client from the sale's row
    // (77) and the sale itself (100).
    for (const EscritorNfe escritor : {EscritorNfe::Nfe400, EscritorNfe::Pardumix, EscritorNfe::Nfe310})
        EXPECT_EQ(recusa(escritor), QStringLiteral("O cliente 77 da venda 100 não está cadastrado: a Nf-e não foi gerada."));
}

} // namespace
