// The item loop of the NF-e writers: the I and H records byte for byte, the item table, the sums,
// the destination lookup, the items of the sale's own store in their order, and an item whose
// ICMS situation no rule settles, which stops the note.
#include "tests/fiscal/AmbienteNfe.h"

namespace {

using nfe::EscritorNfe;

using ItensNfe = AmbienteNfe;

struct CasoI {
    const char* nome;
    EscritorNfe escritor;
    QVariantMap item;
    const char* registroI;
};

class RegistroINfeTest : public ItensNfe, public ::testing::WithParamInterface<CasoI> {};

TEST_P(RegistroINfeTest, ByteForByte)
{
    // A non-contributor: every CFOP, the dotted one too, settles the item's ICMS code.
    cliente({{QStringLiteral("INDIEDEST"), QStringLiteral("9")}});
    item(1, GetParam().item);
    EXPECT_EQ(registros(nota(GetParam().escritor), QStringLiteral("I")), QStringList{QString::fromUtf8(GetParam().registroI)});
}

INSTANTIATE_TEST_SUITE_P(
    Itens, RegistroINfeTest,
    ::testing::Values(
        CasoI{"Reference", EscritorNfe::Nfe400, {},
              "I|A1|SEM GTIN|ACIDO Embalagem :1L|28070010||5102|UN|2.5000|10.0000|25.00|SEM GTIN|UN|2.5000|10.0000|||||1||||"},
        CasoI{"DiscountAndClientOrder", EscritorNfe::Corvanti,
              {{"QUANTIDADE", 4}, {"DESCONTO", 0.5}, {"XPED", " 123 "}, {"NITEMPED", "1"}},
              "I|A1|SEM GTIN|ACIDO Embalagem :1L|28070010||5102|UN|4.0000|10.0000|40.00|SEM GTIN|UN|4.0000|10.0000|||2.00||1|123|1||"},
        CasoI{"Nova310", EscritorNfe::Nfe310Nova, {},
              "I|A1||ACIDO Embalagem :1L|28070010||5102|UN|2.5000|10.0000|25.00||UN|2.5000|10.0000|||||1||||"},
        CasoI{"Old310UnitFromTheProduct", EscritorNfe::Nfe310, {},
              "I|A1||ACIDO Embalagem :1L|28070010||5102|LT|2.5000|10.0000|25.00||LT|2.5000|10.0000|||||1||||"},
        CasoI{"SubLimitFiveEmptyFields", EscritorNfe::SubLimite, {},
              "I|A1|SEM GTIN|ACIDO Embalagem :1L|28070010|||5102|UN|2.5000|10.0000|25.00|SEM GTIN|UN|2.5000|10.0000|||||1||||"},
        CasoI{"FreightInsuranceOther", EscritorNfe::Fandrovia,
              {{"QUANTIDADE", 1.234}, {"FRETE", 10}, {"VALSEGURO", 1.5}, {"OUTRASDESP", 0}},
              "I|A1|SEM GTIN|ACIDO Embalagem :1L|28070010||5102|UN|1.2340|10.0000|12.34|SEM GTIN|UN|1.2340|10.0000|10.00|1.50|||1||||"},
        CasoI{"NoColourNoUnitDottedCfop", EscritorNfe::Pardumix,
              {{"COR", QVariant()}, {"UNIDADE", QVariant()}, {"CFOP", "5.102"}},
              "I|A1|SEM GTIN|ACIDO|28070010||5102|LT|2.5000|10.0000|25.00|SEM GTIN|LT|2.5000|10.0000|||||1||||"},
        // Packed in its unit: the description says nothing more.
        CasoI{"PackagingThatIsTheUnit", EscritorNfe::Nfe400, {{"COR", "UN"}},
              "I|A1|SEM GTIN|ACIDO|28070010||5102|UN|2.5000|10.0000|25.00|SEM GTIN|UN|2.5000|10.0000|||||1||||"}),
    [](const ::testing::TestParamInfo<CasoI>& i) { return std::string(i.param.nome); });

struct CasoH {
    const char* nome;
    EscritorNfe escritor;
    const char* ufLoja;
    const char* ufCliente;
    QVariantMap item;
    const char* registroH;
};

class RegistroHNfeTest : public ItensNfe, public ::testing::WithParamInterface<CasoH> {};

TEST_P(RegistroHNfeTest, ByteForByte)
{
    const CasoH& c = GetParam();
    loja({{QStringLiteral("ESTADO"), QString::fromLatin1(c.ufLoja)}});
    cliente({{QStringLiteral("ESTRES"), QString::fromLatin1(c.ufCliente)}});
    item(1, c.item);
    EXPECT_EQ(registros(nota(c.escritor), QStringLiteral("H")), QStringList{QString::fromUtf8(c.registroH)});
}

INSTANTIATE_TEST_SUITE_P(
    Itens, RegistroHNfeTest,
    ::testing::Values(
        CasoH{"ShortWriter", EscritorNfe::Pardumix, "RJ", "SP", {}, "H|1||"},
        CasoH{"InterstateNoUnData", EscritorNfe::Nfe400, "RJ", "SP", {{"CFOP", "6102"}}, "H|1||"},
        CasoH{"RjToRjCode101", EscritorNfe::Nfe400, "RJ", "RJ", {}, "H|1||"},
        CasoH{"SubLimitFcp", EscritorNfe::SubLimite, "RJ", "RJ", {{"QUANTIDADE", 2}, {"PRUNIT", 50}, {"FRETE", 10}},
              "H|1|FCP - R$ : 2.20|"},
        CasoH{"SubLimitSubstitutionNoFcp", EscritorNfe::SubLimite, "RJ", "RJ",
              {{"QUANTIDADE", 2}, {"PRUNIT", 50}, {"FRETE", 10}, {"CFOP", "5405"}}, "H|1||"},
        // Outside RJ the same forms, without the FCP one.
        CasoH{"StoreOutsideRjSameState", EscritorNfe::SubLimite, "SP", "SP", {{"ICMS", 18}}, "H|1||"},
        // A class text whose values are empty is no text.
        CasoH{"StoreOutsideRjInterstate", EscritorNfe::Fandrovia, "SP", "RJ", {}, "H|1||"}),
    [](const ::testing::TestParamInfo<CasoH>& i) { return std::string(i.param.nome); });

TEST_F(ItensNfe, AControlledSubstanceAsTheSecondItem)
{
    banco.exec(QStringLiteral(
        "insert into MERCAD (CDMRC, DESCRMERC, CDUND, RISCO, GRUPOEMB, NOMECONTROLADO, CONCENTRACAO, DENSIDADE, NCM1)"
        " values ('B2', 'SULFURICO', 'KG', ' 8 ', 'II', 'ACIDO SULFURICO', 98, 1, '28070010');"
        "insert into MERCAD (CDMRC, DESCRMERC, CDUND, ONU, ONUSUB, RISCO, GRUPOEMB, NOMECONTROLADO, CONCENTRACAO,"
        " DENSIDADE, NCM1) values ('C3', 'NITRICO', 'KG', '2031', '5.1', '8', 'I', 'ACIDO NITRICO', 65, 1.4, '28080010');"
        "insert into IMPOSTOMERC (CDMRC, NCM, ESPECIETRIB) values ('B2', '28070010', '102');"
        "insert into IMPOSTOMERC (CDMRC, NCM, ESPECIETRIB) values ('C3', '28080010', '102')"));
    item(1);
    item(2, {{QStringLiteral("CDMRC"), QStringLiteral("B2")}});
    item(3, {{QStringLiteral("CDMRC"), QStringLiteral("C3")}});
    EXPECT_EQ(registros(nota(EscritorNfe::Nfe400), QStringLiteral("H")),
              (QStringList{QStringLiteral("H|1||"),
                           QStringLiteral("H|2|Risco 8 Grupo Emb. II Nome controlado: ACIDO SULFURICO  Concentracao: 98  "
                                          "Densidade :1  NCM: 28070010|"),
                           QStringLiteral("H|3|ONU Class 2031  Sub-Class 5.1 Risco 8 Grupo Emb. I Nome controlado: ACIDO "
                                          "NITRICO  Concentracao: 65  Densidade :1,4  NCM: 28080010|")}));
}

TEST_F(ItensNfe, TheSalesOwnItemsInTheirOrderWithTheirSlotsAndSums)
{
    // Another store's sale under the same number is not this note's.
    banco.exec(QStringLiteral("insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDCLIE) values ('002', 100, 'V', 10);"
                              "insert into MERCVENDAS (CDLOJA, NBOLETO, TBOLETO, ITEM, CDMRC, QUANTIDADE, PRUNIT, CFOP)"
                              " values ('002', 100, 'V', 1, 'A1', 99, 1, '5102')"));
    item(2, {{QStringLiteral("QUANTIDADE"), 2}, {QStringLiteral("PRUNIT"), 50}, {QStringLiteral("DESCONTO"), 1},
             {QStringLiteral("FRETE"), 10}});
    item(1, {{QStringLiteral("DESCONTO"), 0.5}});
    regimeDoBotao(EscritorNfe::SubLimite);
    nfe::NotaVendaNfe nota(EscritorNfe::SubLimite, banco.db(), {QStringLiteral("001"), 100}, &relogio);
    for (int vez = 0; vez < 2; ++vez) {   // a second run of the same note gives the same note
        const QStringList linhas = conferidaVenda(nota.monta(QStringLiteral("42"))).linhas();
        // Each item: H, I, M, N, N02 and its PIS and COFINS lines; then W, W02, X, X26, and a sale
        // without instalments has no invoice: the payment (Y, YA: none) and Z.
        ASSERT_EQ(linhas.size(), 9 + 2 * 9 + 7);
        EXPECT_EQ(linhas.mid(9, 5), (QStringList{QStringLiteral("H|1|FCP - R$ : 0.48|"),
                                                 QStringLiteral("I|A1|SEM GTIN|ACIDO Embalagem :1L|28070010|||5102|UN|"
                                                                "2.5000|10.0000|25.00|SEM GTIN|UN|2.5000|10.0000|||1.25||1||||"),
                                                 QStringLiteral("M||"), QStringLiteral("N|"),
                                                 // The base less the item's discount: 25,00 - 1,25.
                                                 QStringLiteral("N02|0|00|3|23.75|18.00|4.28|2.00|0.48|")}));
        EXPECT_EQ(linhas[18], QStringLiteral("H|2|FCP - R$ : 2.16|"));
        EXPECT_TRUE(linhas[19].contains(QStringLiteral("|2.0000|50.0000|100.00|")));
        EXPECT_DOUBLE_EQ(nota.somas().desconto, 3.25);
        EXPECT_DOUBLE_EQ(nota.somas().fcp, 0.475 + 2.16);
        ASSERT_EQ(nota.produtos().size(), 2u);
        EXPECT_EQ(nota.produtos()[1].id, 2);
        EXPECT_EQ(nota.produtos()[1].nome, QStringLiteral("ACIDO Embalagem :1L"));
        EXPECT_EQ(nota.produtos()[1].valorTotal, QStringLiteral("100.00"));
        EXPECT_EQ(nota.produtos()[1].linha, linhas[19]);
    }
}

TEST_F(ItensNfe, TheTaxRecordsFillTheSlotsInTheirOrder)
{
    item(1);
    nfe::NotaVendaNfe nota(EscritorNfe::Nfe400, banco.db(), {QStringLiteral("001"), 100}, &relogio);
    nota.defineTributosDoItem([](nfe::NotaVendaNfe&, nfe::ItemNfe& i) {
        EXPECT_EQ(i.cfop, QStringLiteral("5102"));
        EXPECT_EQ(i.situacao, QStringLiteral("101"));
        EXPECT_EQ(i.ncm, QStringLiteral("28070010"));
        EXPECT_EQ(i.pis, QStringLiteral("01"));
        for (size_t k = 4; k < i.vagas.size(); ++k)
            i.vagas[k] = nfe::RegistroNfe();
        // A group that takes the PIS and COFINS records away takes their figures with them.
        i.valores.vPIS = i.valores.vCOFINS = Decimal();
        i.vagas[1] = nfe::RegistroNfe(QStringLiteral("M")).vazio();
        i.vagas[2] = nfe::RegistroNfe(QStringLiteral("N"));
        i.vagas[7] = nfe::RegistroNfe(QStringLiteral("Q10")).vazios(2);
        i.vagas[5] = nfe::RegistroNfe(QStringLiteral("Q"));
    });
    const QStringList linhas = conferidaVenda(nota.monta(QStringLiteral("42"))).linhas();
    // After W02 the free issuer's sharing totals W04c, W04e and W04g; a sale without instalments has
    // no invoice (Y, Y02), its payment none (YA, YA01).
    ASSERT_EQ(linhas.size(), 9 + 7 + 10);
    EXPECT_EQ(linhas.mid(11, 5), (QStringList{QStringLiteral("M||"), QStringLiteral("N|"), QStringLiteral("N10c|0|101|0.00|0.00|"),
                                           QStringLiteral("Q|"), QStringLiteral("Q10|||")}));
}

// The unit an item goes out in: the one the clerk gave it, or the product's as the units' register
// names it (never the code, nor the placeholder "UND" an order's item starts with), in every writer.
TEST_F(ItensNfe, TheItemsUnitIsTheOneItWasSoldInOrItsProducts)
{
    banco.exec(QStringLiteral("insert into UNIDADE (CDUND, DESCRUND) values ('000', 'UN');"
                              "update MERCAD set CDUND = '000' where CDMRC = 'A1'"));
    banco.db().defaultTransaction().commitRetaining();
    const struct {
        QVariant unidade;   // MERCVENDAS.UNIDADE
        const char* cdund;  // MERCAD.CDUND
        const char* uCom;
    } casos[] = {
        {QStringLiteral("UND"), "000", "UN"}, {QVariant(), "000", "UN"}, {QStringLiteral("CX"), "000", "CX"},
        {QStringLiteral("und"), "LT", "LT"},
        // No unit of the product's: the packaging the item is counted in ("1L").
        {QString(), "", "1L"}, {QStringLiteral("UND"), "001", "001"}, {QStringLiteral("UND"), "000", "1L"},
    };
    item(1);
    for (const auto& c : casos) {
        if (QLatin1String(c.cdund) == QLatin1String(""))
            banco.exec(QStringLiteral("delete from UNIDADE"));
        altera(QStringLiteral("MERCVENDAS"), QStringLiteral("ITEM = 1"), {{QStringLiteral("UNIDADE"), c.unidade}});
        altera(QStringLiteral("MERCAD"), QStringLiteral("CDMRC = 'A1'"), {{QStringLiteral("CDUND"), QLatin1String(c.cdund)}});
        for (const EscritorNfe escritor : {EscritorNfe::Nfe400, EscritorNfe::SubLimite, EscritorNfe::Pardumix, EscritorNfe::Nfe310Nova}) {
            const nfe::RegistroNfe i = nota(escritor).registro(QStringLiteral("I"));
            // uCom, after CFOP: the general 4.00 line has one field more before it.
            const int campo = nfe::LayoutDoEscritor(escritor) == nfe::LayoutNfe::V400 ? 8 : 7;
            EXPECT_EQ(i.campo(campo), QLatin1String(c.uCom)) << i.linha().toStdString() << " unit " << c.unidade.toString().toStdString();
        }
    }
}

TEST(DestinoNfeTest, TheStatesRowOrWhatTheRunHeld)
{
    const auto confere = [](const nfe::DestinoNfe& d, const char* texto, int fcp, const char* interna) {
        EXPECT_EQ(d.fcpTexto, QLatin1String(texto));
        EXPECT_EQ(d.fcp, fcp);
        EXPECT_EQ(d.aliquotaInterna, QLatin1String(interna));
    };
    confere(nfe::ConsultaDestino(QStringLiteral("RJ")), "2.00", 2, "20.00");
    confere(nfe::ConsultaDestino(QStringLiteral("RO")), "2.00", 2, "17.50");
    confere(nfe::ConsultaDestino(QStringLiteral("AL")), "1.00", 1, "18.00");
    confere(nfe::ConsultaDestino(QStringLiteral("SP")), "0.00", 0, "18.00");
    confere(nfe::ConsultaDestino(QStringLiteral("EX")), "0.00", 0, "");
    for (const char* fora : {"", "rj", "XX"})
        confere(nfe::ConsultaDestino(QLatin1String(fora)), "0.00", 0, "0");
    confere(nfe::ConsultaDestino(QStringLiteral("rj"), nfe::ConsultaDestino(QStringLiteral("BA"))), "2.00", 2, "18.00");
}

TEST_F(ItensNfe, EachRunLooksTheClientsStateUpAndSharesNothing)
{
    cliente({{QStringLiteral("ESTRES"), QStringLiteral("RO")}});
    item(1, {{QStringLiteral("CFOP"), QStringLiteral("6102")}});
    nfe::NotaVendaNfe completa(EscritorNfe::Nfe400, banco.db(), {QStringLiteral("001"), 100}, &relogio);
    conferidaVenda(completa.monta(QStringLiteral("42")));
    EXPECT_EQ(completa.destino().aliquotaInterna, QStringLiteral("17.50"));
    EXPECT_DOUBLE_EQ(completa.somas().fcp, 0.5);
    // The short writer looks the state up for its own destination share, and sums no FCP of the item.
    cliente({{QStringLiteral("ESTRES"), QStringLiteral("AL")}});
    nfe::NotaVendaNfe curta(EscritorNfe::Pardumix, banco.db(), {QStringLiteral("001"), 100}, &relogio);
    conferidaVenda(curta.monta(QStringLiteral("42")));
    EXPECT_EQ(curta.destino().aliquotaInterna, QStringLiteral("18.00"));
    EXPECT_DOUBLE_EQ(curta.somas().fcp, 0);
    EXPECT_EQ(curta.destinatario().uf, QStringLiteral("AL"));
}

// Whoever buys, under whatever CFOP, the item goes under the product's own CSOSN in every writer: the
// credit of 101 only to a contributor buying to resell (5102, not 5949), the others the same item
// without it (102).
TEST_F(ItensNfe, EveryWriterDeclaresTheProductsCsosnAndTheCreditOnlyToAResellingContributor)
{
    loja({{QStringLiteral("PERCENTUAL"), 2}});
    item(1);
    item(2, {{QStringLiteral("CFOP"), QStringLiteral("5949")}});
    const struct {
        const char* indicador;
        QStringList esperado;
    } casos[] = {
        {"1", {"N10c|0|101|2.00|0.50|", "N10d|0|102|"}},
        {"9", {"N10d|0|102|", "N10d|0|102|"}},
        {"", {"N10d|0|102|", "N10d|0|102|"}},
    };
    for (const auto& c : casos) {
        cliente({{QStringLiteral("INDIEDEST"), QString::fromLatin1(c.indicador)},
                 {QStringLiteral("INSCEST"), *c.indicador ? QStringLiteral("88765432") : QString()}});
        for (const EscritorNfe escritor : {EscritorNfe::Nfe400, EscritorNfe::Corvanti, EscritorNfe::Fandrovia,
                                           EscritorNfe::Pardumix, EscritorNfe::Nfe310Nova, EscritorNfe::Nfe310}) {
            SCOPED_TRACE(std::string("indicator ") + c.indicador + " writer " + std::to_string(static_cast<int>(escritor)));
            const nfe::ArquivoNfe a = nota(escritor);
            EXPECT_EQ(registros(a, QStringLiteral("N10c")) + registros(a, QStringLiteral("N10d")), c.esperado);
        }
    }
}

} // namespace
