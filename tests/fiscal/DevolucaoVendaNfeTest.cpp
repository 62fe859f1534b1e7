// The NF-e text of a sales return on a real database, with the file read back: the number taken
// once and stamped on the current store's row in one commit with the file, failures keeping
// nothing, the client as recipient, each item's own CFOP and rate, the ICMS subgroups, PIS and
// COFINS under the product's codes, the totals of what the items carry, freight and carrier.
#include "tests/fiscal/AmbienteNfe200.h"

#include "core/VXSystem.h"
#include "fiscal/nfe/AvisosNfe.h"
#include "fiscal/nfe/NotaDevolucaoVendaNfe.h"
#include "platform/Caminhos.h"
#include "tests/support/UiScript.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class DevolucaoVendaNfeTest : public AmbienteNfe200 {
protected:
    DevolucaoVendaNfeTest()
    {
        banco.exec(QStringLiteral(
            "insert into LOJA (CDLOJA, RAZAO, FANTASIA, PROXNFE) values ('002', 'FILIAL LTDA', 'FILIAL', 90);"
            "insert into OPFISCAL (CFOP, DESCROP) values ('5202', 'DEVOLUCAO DE VENDA');"
            "insert into OPFISCAL (CFOP, DESCROP) values ('1202', 'DEVOLUCAO DE VENDA');"
            "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO, INSCEST, CGC, LOGRADOURO, ENDERECO, NUMERO, COMPLEMENTO, CDCID, CDUF)"
            " values (8, ' TRANSPORTES RAPIDO LTDA ', 'RAPIDO', 'T', ' 5566 ', '112223330001819', ' AV ', 'BRASIL ', ' 900', 'KM 2', 2, 'SP ');"
            "insert into CABDEVVENDAS (CDLOJA, NBOLETO, CDCLIE, NF, DTDEVOL, CFOP, TIPO, TOTBOLETO, CONTAFRETE, NFE) values"
            " ('001', 7, 10, '100', '2024-03-08', '5202', '0', 100, '0', 0);"
            "insert into CABDEVVENDAS (CDLOJA, NBOLETO, CDCLIE, NF, DTDEVOL, CFOP, TIPO, TOTBOLETO, NFE) values"
            " ('001', 8, 10, '101', '2024-03-09', '5202', '0', 55.5, 0);"
            "insert into CABDEVVENDAS (CDLOJA, NBOLETO, CDCLIE, NF, DTDEVOL, CFOP, TIPO, TOTBOLETO, NFE) values"
            " ('002', 7, 10, '700', '2024-03-09', '5202', '0', 12, 0);"
            "insert into MERCAD (CDMRC, DESCRMERC, CDUND, CUSTO) values ('D1', 'sabão neutro', 'CX', 8);"
            "insert into IMPOSTOMERC (CDMRC, NCM, ESPECIETRIB, ORIGMERC, TIPOPIS, ESPECIECOFINS) values"
            " ('D1', '34022000', '00', '0', '99', '01');"
            "insert into DEVMERCVENDAS (NBOLETO, CDLOJA, ITEM, CDMRC, COR, QUANTIDADE, PRUNIT, CFOP, ICMS) values"
            " (7, '001', 1, 'D1', 'AZ', 2, 50, '5.202', 18)"));
    }

    // The export as the list's button runs it, on the list's row of the return.
    void exporta(int nboleto = 7)
    {
        Query lista(banco.db());
        lista.setSql(QStringLiteral("select * from CABDEVVENDAS where CDLOJA = '001' order by NBOLETO"));
        lista.open();
        ASSERT_TRUE(lista.locate(QStringLiteral("NBOLETO"), nboleto));
        protegido([&] { nfe::GeraNfeDevolucaoVenda(lista, QStringLiteral("001")); });
        EXPECT_EQ(lista.fieldByName(QStringLiteral("NBOLETO")).asInteger(), nboleto) << "the list stays on the return";
    }
    QStringList estado()
    {
        return gravado(QStringLiteral("select 'LOJA ' || CDLOJA || ' ' || coalesce(PROXNFE, -1) from LOJA"
                                      " union all select 'DEV ' || CDLOJA || ' ' || NBOLETO || ' ' || coalesce(NFE, -1)"
                                      " from CABDEVVENDAS"));
    }
    // The note of return 7 built in memory, under number 42 on the fixture's clock.
    QStringList linhas(int nboleto = 7)
    {
        nfe::NotaDevolucaoVendaNfe nota(banco.db(), QStringLiteral("001"), nboleto, &relogio);
        return conferido(nota.monta(QStringLiteral("42"))).linhas();
    }
};

TEST_F(DevolucaoVendaNfeTest, TheFirstExportNumbersOnlyTheStoresRowAndAReexportReusesTheNumber)
{
    exporta();
    EXPECT_EQ(script.texts(), QStringList{"Arquivo :    < 42.TXT  >    gerado na pasta \rC:\\tolvar\\Sistema\\NF_E"});
    const QStringList numerado = {"LOJA 001 42", "LOJA 002 90", "DEV 001 7 42", "DEV 001 8 0", "DEV 002 7 0"};
    EXPECT_EQ(estado(), numerado);
    const QByteArray b = bytes(42);
    EXPECT_TRUE(b.startsWith("NOTAFISCAL|1\r\nA|2.00|NFe\r\nB|")) << "no byte-order mark";
    EXPECT_TRUE(b.endsWith("\r\n"));
    EXPECT_TRUE(b.contains("|sab\xE3o neutro|")) << "Windows-1252";
    EXPECT_TRUE(b.contains(QStringLiteral("B|33||DEVOLUCAO DE VENDA|0|55|0|42|%1|||1|3304557|1|1||1|1|3|2.2.14\r\n")
                               .arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")))
                               .toLatin1()));

    QFile::resize(arquivo(42), 3);
    script.clearMessages();
    exporta();
    EXPECT_EQ(estado(), numerado) << "the same number, nothing changed";
    EXPECT_EQ(bytes(42), b) << "the file replaced";
    EXPECT_EQ(script.texts().size(), 1);
}

TEST_F(DevolucaoVendaNfeTest, AFailedExportKeepsNothingAndLeavesNoFile)
{
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        QString mensagem;
    };
    const Caso casos[] = {
        {"pasta NF_E impossível de criar",
         [this] {
             QDir(pasta()).removeRecursively();
             QFile ocupa(pasta());
             ASSERT_TRUE(ocupa.open(QIODevice::WriteOnly));
         },
         QStringLiteral("A pasta C:\\tolvar\\Sistema\\NF_E\\ não existe e não pôde ser criada: a Nf-e não foi gerada.")},
        // The name taken by a folder: the save fails once the number and the stamp are in the transaction.
        {"arquivo impossível de gravar", [this] { QDir(pasta()).mkpath(QStringLiteral("42.TXT")); },
         QString()},
        {"loja sem bairro", [this] { sql(QStringLiteral("update LOJA set CODBAI = 99 where CDLOJA = '001'")); },
         QStringLiteral("A loja 001 (LUMBRANO) não tem o bairro ou a cidade no cadastro: a Nf-e não foi gerada.")},
        {"loja sem cidade", [this] { sql(QStringLiteral("update LOJA set CODCID = null where CDLOJA = '001'")); },
         QStringLiteral("A loja 001 (LUMBRANO) não tem o bairro ou a cidade no cadastro: a Nf-e não foi gerada.")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QFile::remove(pasta());
        QDir(pasta()).removeRecursively();
        QDir().mkpath(pasta());
        sql(QStringLiteral("update LOJA set CODBAI = 1, CODCID = 1 where CDLOJA = '001'"));
        c.prepara();
        const QStringList antes = estado();
        script.clearMessages();
        exporta();
        EXPECT_EQ(estado(), antes);
        EXPECT_FALSE(QFileInfo(arquivo(42)).isFile());
        const QStringList restos = QDir(pasta()).entryList(QDir::Files | QDir::Hidden);
        EXPECT_TRUE(restos.isEmpty()) << restos.join(u' ').toStdString();
        ASSERT_EQ(script.texts().size(), 1);
        EXPECT_FALSE(script.lastText().startsWith(QStringLiteral("Arquivo :"))) << "no success message";
        if (!c.mensagem.isEmpty())
            EXPECT_EQ(script.lastText(), c.mensagem);
    }
}

TEST_F(DevolucaoVendaNfeTest, TheIdentificationIssuerAndRecipientFollowTheirRows)
{
    const QString hoje = QStringLiteral("2024-03-10");
    struct Caso {
        const char* nome;
        const char* prepara;
        const char* tag;
        QString linha;
    };
    const Caso casos[] = {
        {"à vista, CFOP de saída", "", "B", "B|33||DEVOLUCAO DE VENDA|0|55|0|42|" + hoje + "|||1|3304557|1|1||1|1|3|2.2.14"},
        {"CFOP de entrada", "update CABDEVVENDAS set CFOP = '1202' where NBOLETO = 7", "B",
         "B|33||DEVOLUCAO DE VENDA|0|55|0|42|" + hoje + "|||0|3304557|1|1||1|1|3|2.2.14"},
        {"a prazo", "update CABDEVVENDAS set TIPO = '1' where NBOLETO = 7", "B",
         "B|33||DEVOLUCAO DE VENDA|1|55|0|42|" + hoje + "|||1|3304557|1|1||1|1|3|2.2.14"},
        {"natureza longa", "update OPFISCAL set DESCROP = 'DEVOLUCAO DE VENDA DE MERCADORIA ADQUIRIDA' where CFOP = '5202'",
         "B", "B|33||DEVOLUCAO DE VENDA DE MERCADORIA AD|0|55|0|42|" + hoje + "|||1|3304557|1|1||1|1|3|2.2.14"},
        {"emitente", "", "C", "C|LUMBRANO QUIMICA LTDA|LUMBRANO|77123456||||1|"},
        {"CNPJ da loja", "", "C02", "C02|12345678000195"},
        {"endereço da loja", "", "C05",
         "C05|AV RIO BRANCO|156|SALA 4|CENTRO|3304557|RIO DE JANEIRO|RJ|20040002|1058|BRASIL|2122334455|"},
        {"cliente empresa", "", "E02", "E02|98765432000110"},
        {"cliente pessoa", "update CLIENTES set TIPO = 'F'", "E03", "E03|12345678909"},
        {"cliente sem tipo", "update CLIENTES set TIPO = null", "E02", "E02|98765432000110"},
        {"nome com barra e quebra", "update CLIENTES set NOME = 'ACME|INDUSTRIA' || ascii_char(10) || 'LTDA'", "E",
         "E|ACME INDUSTRIA LTDA|88765432|"},
        {"endereço do cliente", "", "E05",
         "E05|RUA  DAS FLORES|12|LOJA B|BELA VISTA|3550308|SAO PAULO|RJ|22041001|1058|BRASIL|2133445566|"},
        {"frete do emitente", "", "X", "X|0"},
        {"frete vazio", "update CABDEVVENDAS set CONTAFRETE = null where NBOLETO = 7", "X", "X|1"},
        {"transportador", "update CABDEVVENDAS set CDTRANSPORTADOR = '8' where NBOLETO = 7", "X03",
         "X03|TRANSPORTES RAPIDO LTDA|5566|AV BRASIL 900 KM 2|SP|SAO PAULO"},
        {"CNPJ do transportador", "update CABDEVVENDAS set CDTRANSPORTADOR = '8' where NBOLETO = 7", "X04", "X04|11222333000181"},
        {"transportador desconhecido", "update CABDEVVENDAS set CDTRANSPORTADOR = '77' where NBOLETO = 7", "X03", QString()},
        {"sem transportador", "update CABDEVVENDAS set CDTRANSPORTADOR = '' where NBOLETO = 7", "X04", QString()},
        {"avisos", "", "Z", "Z||" + nfe::AvisoConsumidorRj() + ' ' + nfe::AvisoAssembleiaRj()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        banco.exec(QStringLiteral("update CABDEVVENDAS set CFOP = '5202', TIPO = '0', CONTAFRETE = '0', CDTRANSPORTADOR = null;"
                                  "update CLIENTES set TIPO = 'J', NOME = 'ACME INDUSTRIA LTDA';"
                                  "update OPFISCAL set DESCROP = 'DEVOLUCAO DE VENDA'"));
        if (*c.prepara)
            banco.exec(QString::fromUtf8(c.prepara));
        const QStringList esperado = c.linha.isEmpty() ? QStringList() : QStringList{c.linha};
        EXPECT_EQ(comTag(linhas(), QString::fromLatin1(c.tag)), esperado);
    }
}

TEST_F(DevolucaoVendaNfeTest, EachItemCarriesItsOwnIcmsPisAndCofinsLines)
{
    struct Caso {
        const char* nome;
        const char* produto;   // IMPOSTOMERC and MERCAD of D1
        double quantidade, preco;
        QStringList linhas;
    };
    const Caso casos[] = {
        {"00 com PIS 99 e COFINS 01", "", 2, 50,
         {"N02|0|00|3|100.00|18.00|18.00|", "Q", "Q05|99|0.00", "Q10|0.0000|0.0000", "S", "S02|01|100.00|3.00|3.00"}},
        {"40, PIS 04", "update IMPOSTOMERC set ESPECIETRIB = '40', TIPOPIS = '04', ESPECIECOFINS = '04'", 2, 50,
         {"N06|0|40|||", "Q", "Q04|04", "S", "S04|04"}},
        {"60", "update IMPOSTOMERC set ESPECIETRIB = '60', VLRICMSST = 1.2, TIPOPIS = '', ESPECIECOFINS = '77'", 2, 50,
         {"N08|0|60|16.00|2.40"}},
        {"101", "update IMPOSTOMERC set ESPECIETRIB = '101', TIPOPIS = null, ESPECIECOFINS = null;"
                "update LOJA set PERCENTUAL = 2", 4, 25, {"N10c|0|101|2.00|2.00"}},
        {"102", "update IMPOSTOMERC set ESPECIETRIB = '102', TIPOPIS = null, ESPECIECOFINS = null", 2, 50, {"N10d|0|102"}},
        {"500", "update IMPOSTOMERC set ESPECIETRIB = '500', CUSTOSUBST = 4, VLRICMSST = 0.72, TIPOPIS = null,"
                " ESPECIECOFINS = null", 2, 50, {"N10g|0|500||8.00|1.44"}},
        {"90", "update IMPOSTOMERC set ESPECIETRIB = ' 90', TIPOPIS = '01', ESPECIECOFINS = null", 2, 50,
         {"N10|0|90|3||100.00|18.00|18.00|||||||", "Q", "Q02|01|100.00|0.65|0.65"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        banco.exec(QStringLiteral("update IMPOSTOMERC set ESPECIETRIB = '00', TIPOPIS = '99', ESPECIECOFINS = '01',"
                                  " VLRICMSST = null, CUSTOSUBST = null; update LOJA set PERCENTUAL = null"));
        if (*c.produto)
            banco.exec(QString::fromUtf8(c.produto));
        altera(QStringLiteral("DEVMERCVENDAS"), QStringLiteral("NBOLETO = 7"),
               {{QStringLiteral("QUANTIDADE"), c.quantidade}, {QStringLiteral("PRUNIT"), c.preco}});
        EXPECT_EQ(aposN(linhas()), c.linhas);
    }

    banco.exec(QStringLiteral("update IMPOSTOMERC set ESPECIETRIB = '00', TIPOPIS = '99', ESPECIECOFINS = '01'"));
    const QStringList l = linhas();
    EXPECT_EQ(comTag(l, "I"), QStringList{"I|D1||sabão neutro|34022000||5202|CX|2.0000|50.0000|100.00||CX|2.0000|50.0000|||||1"});
    EXPECT_EQ(l.mid(l.indexOf(QStringLiteral("H|1")), 4), QStringList({"H|1", comTag(l, "I").value(0), "M", "N"}));
    EXPECT_EQ(comTag(l, "W02"), QStringList{"W02|100.00|18.00|0.00|0.00|100.00|0.00|0.00|0.00|0.00|0.00|0.00|3.00|0.00|100.00"});

    // An unknown code stops the export before anything is numbered.
    banco.exec(QStringLiteral("update IMPOSTOMERC set ESPECIETRIB = '10'"));
    banco.db().defaultTransaction().commitRetaining();
    const QStringList antes = estado();
    exporta();
    EXPECT_EQ(script.lastText(), "O produto D1 (sabão neutro) tem a situação tributária do ICMS \"10\", para a qual a Nf-e não "
                                 "tem registro: a Nf-e não foi gerada.");
    EXPECT_EQ(estado(), antes);
    EXPECT_FALSE(QFile::exists(arquivo(42)));
}

TEST_F(DevolucaoVendaNfeTest, ItemsComeInTheirOrderCutAndWithTheirRealDecimalsAndAnEmptyReturnCarriesItsTotal)
{
    sql(QStringLiteral("insert into MERCAD (CDMRC, DESCRMERC, CDUND) values ('D2', '%1', 'UN');"
                       "insert into IMPOSTOMERC (CDMRC, NCM, ESPECIETRIB, ORIGMERC) values ('D2', '11', '40', '1');"
                       "insert into DEVMERCVENDAS (NBOLETO, CDLOJA, ITEM, CDMRC, COR, QUANTIDADE, PRUNIT, CFOP, ICMS) values"
                       " (7, '001', 0, 'D2', '', 0.126, 10, '1202', 0)")
            .arg(QString(70, u'X')));
    const QStringList l = linhas();
    const QStringList itens = comTag(l, "I");
    ASSERT_EQ(itens.size(), 2);
    EXPECT_EQ(itens[0], "I|D2||" + QString(70, u'X') + "|11||1202|UN|0.1260|10.0000|1.26||UN|0.1260|10.0000|||||1")
        << "item 0 first";
    EXPECT_EQ(comTag(l, "H"), QStringList({"H|1", "H|2"}));

    nfe::NotaDevolucaoVendaNfe nota(banco.db(), QStringLiteral("001"), 7, &relogio);
    conferido(nota.monta(QStringLiteral("42")));
    ASSERT_EQ(nota.itens().size(), 2u);
    EXPECT_EQ(nota.itens()[0].nome, QString(70, u'X'));
    EXPECT_EQ(nota.itens()[1].linha, itens[1]);

    // A description longer than the item's field is cut to 100, then trimmed.
    nfe::ArquivoNfe a;
    nfe::SomasItens200 somas;
    nfe::ItemNfe200 longo;
    longo.descricao = QString(99, u'D') + QStringLiteral(" E") + QString(19, u'F');
    longo.situacao = QStringLiteral("40");
    EXPECT_EQ(nfe::EscreveItemNfe200(a, 1, longo, somas).campo(3), QString(99, u'D'));

    const QStringList vazia = linhas(8);
    for (const char* tag : {"H", "I", "M", "N", "Q", "S"})
        EXPECT_TRUE(comTag(vazia, QLatin1String(tag)).isEmpty()) << tag;
    EXPECT_EQ(comTag(vazia, "W02"), QStringList{"W02|0.00|0.00|0.00|0.00|55.50|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|55.50"});
}

} // namespace
