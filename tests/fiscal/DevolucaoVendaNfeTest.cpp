// The NF-e text of a sales return on a real database, with the file read back against the 4.00
// layout of the store's notes: the number taken once and stamped on the current store's row in one
// commit with the file, failures keeping nothing, an entry note whose purpose is a return and that
// references the key of every sale returned, the client as recipient, each item's own CFOP and
// rate, the ICMS records of the store's regime, PIS and COFINS under the product's codes, the totals
// as the sums of the items, freight and carrier.
#include "tests/fiscal/AmbienteNfe200.h"
#include "tests/support/Impressao.h"

#include "core/VXSystem.h"
#include "core/BuscaCampo.h"
#include "fiscal/nfe/AvisosNfe.h"
#include "fiscal/nfe/EscritoresNfe.h"
#include "fiscal/nfe/ExportacaoNfe.h"
#include "fiscal/nfe/FichaEfdNfe.h"
#include "fiscal/nfe/NotaDevolucaoVendaNfe.h"
#include "platform/Caminhos.h"
#include "tests/support/UiScript.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Where the refusal sends the clerk to record a sale's key.
QString registreVenda(int venda)
{
    return QStringLiteral("Registre a chave de acesso da venda %1 em Vendas > Espelho venda (botão \"Chave NF-e\", ou \"XML "
                          "autorizados\" com o XML que o programa emissor gravou) e gere de novo.")
        .arg(venda);
}

const QString kChave100 = QStringLiteral("33240312345678000195550000000000411000000417");
const QString kChave101 = QStringLiteral("33240312345678000195550000000000421000000428");

class DevolucaoVendaNfeTest : public AmbienteNfe200 {
protected:
    DevolucaoVendaNfeTest()
    {
        banco.exec(QStringLiteral(
            "insert into LOJA (CDLOJA, RAZAO, FANTASIA, PROXNFE) values ('002', 'FILIAL LTDA', 'FILIAL', 90);"
            "insert into OPFISCAL (CFOP, DESCROP) values ('1202', 'DEVOLUCAO DE VENDA');"
            "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO, INSCEST, CGC, LOGRADOURO, ENDERECO, NUMERO, COMPLEMENTO, CDCID, CDUF)"
            " values (8, ' TRANSPORTES RAPIDO LTDA ', 'RAPIDO', 'T', ' 5566 ', '112223330001819', ' AV ', 'BRASIL ', ' 900', 'KM 2', 2, 'SP ');"
            "update CABVENDAS set CHV_NFE = '%1' where NBOLETO = 100;"
            "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDCLIE, CFOP, TIPO, NFE, CHV_NFE) values"
            " ('001', 101, 'V', 10, '5102', '1', 42, '%2');"
            "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDCLIE, CFOP, TIPO, NFE) values ('001', 102, 'V', 10, '5102', '1', 0);"
            "insert into CABDEVVENDAS (CDLOJA, NBOLETO, CDCLIE, NF, DTDEVOL, CFOP, TIPO, TOTBOLETO, CONTAFRETE, NFE) values"
            " ('001', 7, 10, '100', '2024-03-08', '1202', '0', 100, '0', 0);"
            "insert into CABDEVVENDAS (CDLOJA, NBOLETO, CDCLIE, NF, DTDEVOL, CFOP, TIPO, TOTBOLETO, NFE) values"
            " ('001', 8, 10, '101', '2024-03-09', '1202', '0', 55.5, 0);"
            "insert into CABDEVVENDAS (CDLOJA, NBOLETO, CDCLIE, NF, DTDEVOL, CFOP, TIPO, TOTBOLETO, NFE) values"
            " ('002', 7, 10, '700', '2024-03-09', '1202', '0', 12, 0);"
            "insert into MERCAD (CDMRC, DESCRMERC, CDUND, CUSTO) values ('D1', 'sabão neutro', 'CX', 8);"
            "insert into IMPOSTOMERC (CDMRC, NCM, CST, ESPECIETRIB, ORIGMERC, TIPOPIS, ESPECIECOFINS) values"
            " ('D1', '34022000', '00', '102', '0', '99', '01');"
            "insert into DEVMERCVENDAS (NBOLETO, CDLOJA, ITEM, CDMRC, COR, QUANTIDADE, PRUNIT, CFOP, ICMS) values"
            " (7, '001', 1, 'D1', 'AZ', 2, 50, '1.202', 18)").arg(kChave100, kChave101));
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
                                      " || ' ' || coalesce(NF1, '-')"
                                      " from CABDEVVENDAS"));
    }
    // Sale 100's note as its export keeps it, written now by the store's writer under number 41.
    void emiteVenda()
    {
        const QVariantMap l = BuscaLinha(banco.db(), QStringLiteral("select * from LOJA where CDLOJA = '001'"), {});
        nfe::NotaVendaNfe n(nfe::EscritorDaLojaNfe(l), banco.db(), {QStringLiteral("001"), 100}, &relogio);
        conferido(n.monta(QStringLiteral("41")));
        nfe::GravaFichaEfdNfe(banco.db().defaultTransaction(),
                              {QStringLiteral("001"), 100, QStringLiteral("V"), QStringLiteral("A venda 100")},
                              nfe::FichaDaNotaVendaNfe(n));
        banco.db().defaultTransaction().commitRetaining();
    }
    // The note of return 7 built in memory, under number 42 on the fixture's clock, read back
    // against its layout and its totals.
    QStringList linhas(int nboleto = 7)
    {
        nfe::NotaDevolucaoVendaNfe nota(banco.db(), QStringLiteral("001"), nboleto, &relogio);
        const nfe::ArquivoNfe a = conferido(nota.monta(QStringLiteral("42")));
        EXPECT_TRUE(Nenhum(ProblemasDeTotaisNfe(a.linhas(), a.layout())));
        return a.linhas();
    }
};

TEST_F(DevolucaoVendaNfeTest, TheFirstExportNumbersOnlyTheStoresRowAndAReexportReusesTheNumber)
{
    exporta();
    // Sale 100 was never exported here: the return says it took its items as today's writer builds them.
    EXPECT_EQ(script.texts(), (QStringList{nfe::MensagemVendasRefeitasNfe({100}),
                                           "Arquivo :    < 42.TXT  >    gerado na pasta C:\\TOLVARNFE\\TODASEMPRESAS\\NF_E\\"}));
    // The return's "NFe Entrada" is the NF-e's number from now on.
    const QStringList numerado = {"LOJA 001 42", "LOJA 002 90", "DEV 001 7 42 42", "DEV 001 8 0 -", "DEV 002 7 0 -"};
    EXPECT_EQ(estado(), numerado);
    const QByteArray b = bytes(42);
    EXPECT_TRUE(b.startsWith("NOTAFISCAL|1|\r\nA|4.00|NFe|\r\nB|")) << "no byte-order mark, layout 4.00";
    EXPECT_TRUE(b.endsWith("\r\n"));
    EXPECT_TRUE(b.contains("|sab\xE3o neutro|")) << "Windows-1252";
    EXPECT_TRUE(b.contains(("\r\nBA02|" + kChave100 + "|\r\n").toLatin1())) << "the sale's key";
    EXPECT_TRUE(Nenhum(ProblemasDeLayoutNfe(QString::fromLatin1(b).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts),
                                            nfe::LayoutNfe::V400Simples)));

    QFile::resize(arquivo(42), 3);
    script.clearMessages();
    exporta();
    EXPECT_EQ(estado(), numerado) << "the same number, nothing changed";
    EXPECT_EQ(bytes(42).size(), b.size()) << "the file written again";
    EXPECT_EQ(script.texts().size(), 2);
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
         QStringLiteral("A pasta C:\\TOLVARNFE\\TODASEMPRESAS\\NF_E\\ não existe e não pôde ser criada: a Nf-e não foi gerada.")},
        // The name taken by a folder: the save fails once the number and the stamp are in the transaction.
        {"arquivo impossível de gravar", [this] { QDir(pasta()).mkpath(QStringLiteral("42.TXT")); }, QString()},
        {"loja sem bairro", [this] { sql(QStringLiteral("update LOJA set CODBAI = 99 where CDLOJA = '001'")); },
         QStringLiteral("A loja 001 (LUMBRANO) não tem o bairro ou a cidade no cadastro: a Nf-e não foi gerada.")},
        {"loja sem cidade", [this] { sql(QStringLiteral("update LOJA set CODCID = null where CDLOJA = '001'")); },
         QStringLiteral("A loja 001 (LUMBRANO) não tem o bairro ou a cidade no cadastro: a Nf-e não foi gerada.")},
        {"venda sem chave", [this] { sql(QStringLiteral("update CABVENDAS set CHV_NFE = null where NBOLETO = 100")); },
         QStringLiteral("A venda 100 não tem a chave de acesso da NF-e, que a devolução 7 referencia: a Nf-e não foi "
                        "gerada.\r") + registreVenda(100)},
        {"chave de outro tamanho", [this] { sql(QStringLiteral("update CABVENDAS set CHV_NFE = '3324' where NBOLETO = 100")); },
         QStringLiteral("A venda 100 tem a chave de acesso \"3324\", que não tem 44 caracteres: a Nf-e da devolução 7 não "
                        "foi gerada.\r") + registreVenda(100)},
        {"venda de outro cliente", [this] { sql(QStringLiteral("update CABDEVVENDAS set NF = '555' where NBOLETO = 7")); },
         QStringLiteral("A venda 555 do cliente 10, que a devolução 7 referencia, não foi encontrada: a Nf-e da devolução "
                        "não foi gerada.")},
        {"item de venda sem chave",
         [this] { sql(QStringLiteral("update DEVMERCVENDAS set NBOLETOVENDA = 102 where NBOLETO = 7")); },
         QStringLiteral("A venda 102 não tem a chave de acesso da NF-e, que a devolução 7 referencia: a Nf-e não foi "
                        "gerada.\r") + registreVenda(102)},
        {"um item de venda e outro de nenhuma",
         [this] {
             sql(QStringLiteral("update DEVMERCVENDAS set NBOLETOVENDA = 101 where NBOLETO = 7;"
                                "insert into DEVMERCVENDAS (NBOLETO, CDLOJA, ITEM, CDMRC, COR, QUANTIDADE, PRUNIT, CFOP, ICMS)"
                                " values (7, '001', 2, 'D1', 'VD', 1, 10, '1202', 18)"));
         },
         QStringLiteral("O produto D1 (sabão neutro) da devolução 7 não diz de que venda veio: a Nf-e da devolução não foi "
                        "gerada.")},
        {"CSOSN numa loja do regime normal",
         [this] { sql(QStringLiteral("update LOJA set TP1 = '3'; update IMPOSTOMERC set CST = null where CDMRC = 'D1'")); },
         QStringLiteral("O produto D1 (sabão neutro) tem a situação tributária do ICMS \"102\", para a qual a Nf-e de uma "
                        "loja do regime normal ou acima do sublimite não tem registro: escolha o código no campo "
                        "\"CST\" da aba \"ICMS / IPI\" do cadastro do produto e gere de novo: a Nf-e não foi gerada.")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QFile::remove(pasta());
        QDir(pasta()).removeRecursively();
        QDir().mkpath(pasta());
        sql(QStringLiteral("update LOJA set CODBAI = 1, CODCID = 1, TP1 = '1' where CDLOJA = '001';"
                           "update CABVENDAS set CHV_NFE = '%1' where NBOLETO = 100;"
                           "update CABDEVVENDAS set NF = '100' where NBOLETO = 7;"
                           "delete from DEVMERCVENDAS where ITEM = 2;"
                           "update DEVMERCVENDAS set NBOLETOVENDA = 0; update IMPOSTOMERC set CST = '00'").arg(kChave100));
        c.prepara();
        const QStringList antes = estado();
        script.clearMessages();
        exporta();
        EXPECT_EQ(estado(), antes) << "nothing numbered or stamped";
        EXPECT_FALSE(QFileInfo(arquivo(42)).isFile());
        const QStringList restos = QDir(pasta()).entryList(QDir::Files | QDir::Hidden);
        EXPECT_TRUE(restos.isEmpty()) << restos.join(u' ').toStdString();
        ASSERT_EQ(script.texts().size(), 1);
        EXPECT_FALSE(script.lastText().startsWith(QStringLiteral("Arquivo :"))) << "no success message";
        if (!c.mensagem.isEmpty())
            EXPECT_EQ(script.lastText(), c.mensagem);
    }
}

TEST_F(DevolucaoVendaNfeTest, AnEntryReturnNoteOfTheClientReferencingTheSale)
{
    struct Caso {
        const char* nome;
        const char* prepara;
        const char* tag;
        QString linha;
    };
    const QString b = QStringLiteral("B|33||DEVOLUCAO DE VENDA|55|0|42|2024-03-10T14:05:09-03:00||0|1|3304557|1|1||1|4|");
    const Caso casos[] = {
        {"entrada, devolução, não presencial", "", "B", b + "0|9|0|0|4.00|||"},
        {"consumidor final", "update CLIENTES set CONSUMIDOR = 'S'", "B", b + "1|9|0|0|4.00|||"},
        {"cliente de outro estado", "update CLIENTES set ESTRES = 'SP'", "B",
         "B|33||DEVOLUCAO DE VENDA|55|0|42|2024-03-10T14:05:09-03:00||0|2|3304557|1|1||1|4|0|9|0|0|4.00|||"},
        {"a chave da venda", "", "BA02", "BA02|" + kChave100 + "|"},
        {"emitente do Simples", "", "C", "C|LUMBRANO QUIMICA LTDA|LUMBRANO|77123456||||1|"},
        {"emitente do regime normal", "update LOJA set TP1 = '3'", "C", "C|LUMBRANO QUIMICA LTDA|LUMBRANO|77123456||||3|"},
        {"CNPJ da loja", "", "C02", "C02|12345678000195|"},
        {"cliente contribuinte", "", "E", "E|ACME INDUSTRIA LTDA|1|88765432|||compras@acme.com.br|"},
        {"cliente pessoa", "update CLIENTES set TIPO = 'F'", "E03", "E03|12345678909|"},
        {"cliente empresa", "", "E02", "E02|98765432000110|"},
        {"nome com barra e quebra", "update CLIENTES set NOME = 'ACME|INDUSTRIA' || ascii_char(10) || 'LTDA'", "E",
         "E|ACME INDUSTRIA LTDA|1|88765432|||compras@acme.com.br|"},
        {"endereço do cliente", "", "E05",
         "E05|RUA DAS FLORES|12|LOJA B|BELA VISTA|3550308|SAO PAULO|RJ|22041001|1058|BRASIL|2133445566|"},
        {"frete do emitente", "", "X", "X|0|"},
        {"frete vazio", "update CABDEVVENDAS set CONTAFRETE = null where NBOLETO = 7", "X", "X|1|"},
        {"transportador", "update CABDEVVENDAS set CDTRANSPORTADOR = '8' where NBOLETO = 7", "X04", "X04|11222333000181|"},
        {"transportador desconhecido", "update CABDEVVENDAS set CDTRANSPORTADOR = '77' where NBOLETO = 7", "X03", QString()},
        {"sem pagamento", "", "YA01", "YA01||90|0.00|"},
        // The Simples statement, as the store's sales carry it.
        {"observação e avisos", "update CABDEVVENDAS set OBS = 'troca por defeito' where NBOLETO = 7", "Z",
         "Z||troca por defeito DOCUMENTO EMITIDO POR ME OU EPP OPTANTE PELO SIMPLES NACIONAL. " + nfe::AvisoConsumidorRj() +
             ' ' + nfe::AvisoAssembleiaRj() + '|'},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        banco.exec(QStringLiteral("update CABDEVVENDAS set CONTAFRETE = '0', CDTRANSPORTADOR = null, OBS = null;"
                                  "update CLIENTES set TIPO = 'J', NOME = 'ACME INDUSTRIA LTDA', CONSUMIDOR = 'N', ESTRES = 'RJ';"
                                  "update LOJA set TP1 = '1'"));
        if (*c.prepara)
            banco.exec(QString::fromUtf8(c.prepara));
        const QStringList esperado = c.linha.isEmpty() ? QStringList() : QStringList{c.linha};
        EXPECT_EQ(comTag(linhas(), QString::fromLatin1(c.tag)), esperado);
    }
}

TEST_F(DevolucaoVendaNfeTest, EachItemCarriesTheIcmsRecordOfTheStoresRegimeAndItsPisAndCofins)
{
    struct Caso {
        const char* nome;
        const char* regime;    // LOJA.TP1
        const char* produto;   // IMPOSTOMERC of D1
        double quantidade, preco, desconto;
        QStringList linhas;
    };
    const Caso casos[] = {
        {"Simples, 102", "1", "", 2, 50, 0,
         {"N10d|0|102|", "Q|", "Q05|99|0.00|", "Q10|0.0000|0.0000|", "S|", "S02|01|100.00|3.00|3.00|"}},
        // The goods come back: no buyer takes a credit of the return's operation.
        {"Simples, 101 sem o crédito", "1", "update IMPOSTOMERC set ESPECIETRIB = '101', TIPOPIS = null,"
         " ESPECIECOFINS = null; update LOJA set PERCENTUAL = 2.5", 2.5, 10, 1, {"N10d|0|102|"}},
        {"Simples, 500", "1", "update IMPOSTOMERC set ESPECIETRIB = '500', CUSTOSUBST = 4, VLRICMSST = 0.72,"
         " ICMSSUBSTITUICAO = 18, TIPOPIS = null, ESPECIECOFINS = null", 2, 50, 0, {"N10g|0|500|8.00|18.00|1.44||||"}},
        {"normal, 00", "3", "", 2, 50, 0,
         {"N02|0|00|3|100.00|18.00|18.00|||", "Q|", "Q05|99|0.00|", "Q10|0.0000|0.0000|", "S|", "S02|01|100.00|3.00|3.00|"}},
        {"normal, 00 com desconto", "3", "update IMPOSTOMERC set TIPOPIS = '01', ESPECIECOFINS = null", 2, 50, 5,
         {"N02|0|00|3|90.00|18.00|16.20|||", "Q|", "Q02|01|90.00|0.65|0.59|"}},
        {"normal, 40", "3", "update IMPOSTOMERC set CST = '40', TIPOPIS = '04', ESPECIECOFINS = '04'", 2, 50, 0,
         {"N06|0|40|||", "Q|", "Q04|04|", "S|", "S04|04|"}},
        {"normal, 60", "3", "update IMPOSTOMERC set CST = '60', CUSTOSUBST = 4, VLRICMSST = 1.2, ICMSSUBSTITUICAO = 17.5,"
         " TIPOPIS = '', ESPECIECOFINS = '77'", 2, 50, 0, {"N08|0|60|8.00|17.50|2.40||||||||"}},
        {"normal, 90", "3", "update IMPOSTOMERC set CST = '90', TIPOPIS = null, ESPECIECOFINS = null", 2, 50, 0,
         {"N10|0|90|3|100.00||18.00|18.00|||||||||||||||"}},
        {"normal, CST na coluna da espécie", "3", "update IMPOSTOMERC set CST = null, ESPECIETRIB = '41', TIPOPIS = null,"
         " ESPECIECOFINS = null", 2, 50, 0, {"N06|0|41|||"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        banco.exec(QStringLiteral("update IMPOSTOMERC set CST = '00', ESPECIETRIB = '102', TIPOPIS = '99', ESPECIECOFINS = '01',"
                                  " VLRICMSST = null, CUSTOSUBST = null, ICMSSUBSTITUICAO = null;"
                                  " update LOJA set PERCENTUAL = null, TP1 = '%1'")
                       .arg(QLatin1String(c.regime)));
        if (*c.produto)
            banco.exec(QString::fromUtf8(c.produto));
        altera(QStringLiteral("DEVMERCVENDAS"), QStringLiteral("NBOLETO = 7"),
               {{QStringLiteral("QUANTIDADE"), c.quantidade}, {QStringLiteral("PRUNIT"), c.preco},
                {QStringLiteral("DESCONTO"), c.desconto}});
        EXPECT_EQ(aposN(linhas()), c.linhas);
    }

    banco.exec(QStringLiteral("update IMPOSTOMERC set CST = '00', ESPECIETRIB = '102', TIPOPIS = '99', ESPECIECOFINS = '01';"
                              "update LOJA set TP1 = '3'; update DEVMERCVENDAS set QUANTIDADE = 2, PRUNIT = 50, DESCONTO = null"));
    const QStringList l = linhas();
    EXPECT_EQ(comTag(l, "I"),
              QStringList{"I|D1|SEM GTIN|sabão neutro|34022000||1202|CX|2.0000|50.0000|100.00|SEM GTIN|CX|2.0000|50.0000|||||1||||"});
    EXPECT_EQ(l.mid(l.indexOf(QStringLiteral("H|1||")), 4), QStringList({"H|1||", comTag(l, "I").value(0), "M||", "N|"}));
    EXPECT_EQ(comTag(l, "W02"),
              QStringList{"W02|100.00|18.00|0.00|0.00|0.00|0.00|0.00|0.00|100.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|3.00|0.00|100.00|0.00|"});
}

TEST_F(DevolucaoVendaNfeTest, AReturnOfSeveralNotesReferencesEverySaleOnceAndAddsUpItsItems)
{
    sql(QStringLiteral("insert into MERCAD (CDMRC, DESCRMERC, CDUND) values ('D2', '%1', 'UN');"
                       "insert into IMPOSTOMERC (CDMRC, NCM, ESPECIETRIB, ORIGMERC) values ('D2', '11', '400', '1');"
                       "update DEVMERCVENDAS set NBOLETOVENDA = 101 where NBOLETO = 7;"
                       "update CABDEVVENDAS set NF = 'NF9' where NBOLETO = 7;"
                       "insert into DEVMERCVENDAS (NBOLETO, CDLOJA, ITEM, CDMRC, COR, QUANTIDADE, PRUNIT, CFOP, ICMS, NBOLETOVENDA)"
                       " values (7, '001', 0, 'D2', '', 1.5, 0.33, '1202', 0, 100);"
                       "insert into DEVMERCVENDAS (NBOLETO, CDLOJA, ITEM, CDMRC, COR, QUANTIDADE, PRUNIT, CFOP, ICMS, NBOLETOVENDA)"
                       " values (7, '001', 2, 'D2', 'B', 1.5, 0.33, '1202', 0, 101)")
            .arg(QString(70, u'X')));
    const QStringList l = linhas();
    EXPECT_EQ(comTag(l, "BA02"), QStringList({"BA02|" + kChave100 + "|", "BA02|" + kChave101 + "|"}))
        << "one reference per sale, in the sales' order";
    const QStringList itens = comTag(l, "I");
    ASSERT_EQ(itens.size(), 3);
    EXPECT_EQ(itens[0], "I|D2|SEM GTIN|" + QString(70, u'X') + "|11||1202|UN|1.5000|0.3300|0.50|SEM GTIN|UN|1.5000|0.3300|||||1||||")
        << "item 0 first";
    EXPECT_EQ(comTag(l, "H"), QStringList({"H|1||", "H|2||", "H|3||"}));
    // 0,50 + 100,00 + 0,50: the sum of the items as written, not the rounding of the sum (100,99).
    EXPECT_EQ(comTag(l, "W02").value(0).section(u'|', 9, 9), QStringLiteral("101.00"));

    nfe::NotaDevolucaoVendaNfe nota(banco.db(), QStringLiteral("001"), 7, &relogio);
    conferido(nota.monta(QStringLiteral("42")));
    ASSERT_EQ(nota.itens().size(), 3u);
    EXPECT_EQ(nota.itens()[0].nome, QString(70, u'X'));
    EXPECT_EQ(nota.itens()[0].qtd, QStringLiteral("1.5000"));
    EXPECT_EQ(nota.itens()[0].valorTotal, QStringLiteral("0.50"));
    EXPECT_EQ(nota.itens()[2].linha, itens[2]);

    const QStringList vazia = linhas(8);
    for (const char* tag : {"H", "I", "M", "N", "Q", "S"})
        EXPECT_TRUE(comTag(vazia, QLatin1String(tag)).isEmpty()) << tag;
    EXPECT_EQ(comTag(vazia, "BA02"), QStringList{"BA02|" + kChave101 + "|"}) << "its N.F. names the sale";
}

// A return takes back what the sale's note declared of the units returned: the sale's own
// discount and its share of the header's, freight, insurance, other expenses and IPI, the base and
// the ICMS, whatever price the clerk kept on the return's row. Sale 100: A1 10 x 3,00 less 0,20 a
// unit and B1 1 x 20,00, 4,80 off the header (2,80 on A1); sale 101: A1 4 x 5,00.
TEST_F(DevolucaoVendaNfeTest, AReturnTakesBackWhatTheSalesNoteDeclaredInProportion)
{
    sql(QStringLiteral("update LOJA set TP1 = '3' where CDLOJA = '001';"
                       "update IMPOSTOMERC set TIPOPIS = null, ESPECIECOFINS = null where CDMRC = 'A1';"
                       "update IMPOSTOMERC set CST = '00' where CDMRC = 'A1';"
                       "insert into MERCAD (CDMRC, DESCRMERC, CDUND) values ('B1', 'BALDE', 'UN');"
                       "insert into IMPOSTOMERC (CDMRC, NCM, CST, ESPECIETRIB, ORIGMERC) values ('B1', '39241000', '00', '102', '0');"
                       "update CABVENDAS set DESCACRES = 4.8 where NBOLETO = 100;"
                       "insert into CABDEVVENDAS (CDLOJA, NBOLETO, CDCLIE, NF, DTDEVOL, CFOP, TIPO, TOTBOLETO, NFE) values"
                       " ('001', 20, 10, '100', '2024-03-10', '1202', '0', 0, 0)"));
    item(1, {{QStringLiteral("QUANTIDADE"), 10}, {QStringLiteral("PRUNIT"), 3}, {QStringLiteral("DESCONTO"), 0.2}});
    item(2, {{QStringLiteral("CDMRC"), QStringLiteral("B1")}, {QStringLiteral("COR"), QStringLiteral("")},
             {QStringLiteral("QUANTIDADE"), 1}, {QStringLiteral("PRUNIT"), 20}});
    item(1, {{QStringLiteral("NBOLETO"), 101}, {QStringLiteral("QUANTIDADE"), 4}, {QStringLiteral("PRUNIT"), 5}});

    struct Devolvido {
        double quantidade, preco;   // the return's row: the price the clerk kept
        int venda;                  // 0: the return's N.F.
    };
    struct Caso {
        const char* nome;
        const char* cabecalho;      // more of sale 100's header
        std::vector<Devolvido> itens;
        QStringList esperado;       // I from vProd on, the ICMS record and the IPI returned of each item, W02
    };
    // An internal sale of RJ declares the poverty fund, 2 % of its base: the return takes back its share.
    const QString w02 = QStringLiteral("W02|%1|%2|0.00|%3|0.00|0.00|0.00|0.00|%4|%5|%6|%7|0.00|0.00|%8|0.00|0.00|%9|%10|0.00|");
    const Caso casos[] = {
        {"metade do A1 da venda com desconto", "", {{5, 2.52, 0}},
         {"15.00|SEM GTIN|LT|5.0000|3.0000|||2.40||1||||", "N02|0|00|3|12.60|18.00|2.27|2.00|0.25|",
          w02.arg("12.60", "2.27", "0.25", "15.00", "0.00", "0.00", "2.40", "0.00", "0.00").arg("12.60")}},
        {"o A1 todo", "", {{10, 3, 0}},
         {"30.00|SEM GTIN|LT|10.0000|3.0000|||4.80||1||||", "N02|0|00|3|25.20|18.00|4.54|2.00|0.50|",
          w02.arg("25.20", "4.54", "0.50", "30.00", "0.00", "0.00", "4.80", "0.00", "0.00").arg("25.20")}},
        {"com frete, seguro, outras despesas e IPI", "FRETE = 4.8, VALSEGURO = 2.4, OUTRASDESP = 1.2, IPI = 2.4",
         {{5, 3, 0}},
         {"15.00|SEM GTIN|LT|5.0000|3.0000|1.40|0.70|2.40|0.35|1||||", "N02|0|00|3|15.05|18.00|2.71|2.00|0.30|", "UA|50.00|",
          "UA03|0.70|",
          w02.arg("15.05", "2.71", "0.30", "15.00", "1.40", "0.70", "2.40", "0.70", "0.35").arg("15.75")}},
        {"de duas vendas", "", {{5, 3, 100}, {2, 5, 101}},
         {"15.00|SEM GTIN|LT|5.0000|3.0000|||2.40||1||||", "N02|0|00|3|12.60|18.00|2.27|2.00|0.25|",
          "10.00|SEM GTIN|LT|2.0000|5.0000|||||1||||", "N02|0|00|3|10.00|18.00|1.80|2.00|0.20|",
          w02.arg("22.60", "4.07", "0.45", "25.00", "0.00", "0.00", "2.40", "0.00", "0.00").arg("22.60")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        sql(QStringLiteral("update CABVENDAS set FRETE = null, VALSEGURO = null, OUTRASDESP = null, IPI = null;"
                           "delete from DEVMERCVENDAS where NBOLETO = 20"));
        if (*c.cabecalho)
            sql(QStringLiteral("update CABVENDAS set %1 where NBOLETO = 100").arg(QLatin1String(c.cabecalho)));
        int n = 0;
        for (const Devolvido& d : c.itens) {
            Query q(banco.db());
            q.setSql(QStringLiteral("insert into DEVMERCVENDAS (NBOLETO, CDLOJA, ITEM, CDMRC, COR, QUANTIDADE, PRUNIT, CFOP,"
                                    " ICMS, NBOLETOVENDA) values (20, '001', :ITEM, 'A1', '1L', :Q, :P, '1202', 0, :V)"));
            // Each sale's item 1: the key keeps a row per sale item.
            q.setParam(QStringLiteral("ITEM"), 1 + (d.venda > 0 ? 0 : n++));
            q.setParam(QStringLiteral("Q"), d.quantidade);
            q.setParam(QStringLiteral("P"), d.preco);
            q.setParam(QStringLiteral("V"), d.venda);
            q.execSql();
        }
        banco.db().defaultTransaction().commitRetaining();
        const QStringList l = linhas(20);
        QStringList lido;
        for (const QString& linha : l) {
            const QString tag = linha.section(u'|', 0, 0);
            if (tag == QLatin1String("I"))
                lido << linha.section(u'|', 10);
            else if (tag.startsWith(QLatin1String("N0")) || tag.startsWith(QLatin1String("UA")) || tag == QLatin1String("W02"))
                lido << linha;
        }
        EXPECT_EQ(lido, c.esperado);
    }
}

// A sale under the substitution, to a reseller of another state: 2 x 50,00 of A1 at 12 % with 10,00
// of freight and 5,00 of IPI declares vBC 110,00, vICMS 13,20, vBCST 115,00 and vICMSST 7,50 (18 % of
// 115,00 less the own 13,20), PIS 0,65 and COFINS 3,00 on the 100,00. The return of one unit takes
// half of each figure the note declared (the substitution too, never recomputed on the return's own
// base), the IPI as IPI returned: vNF 50,00 + 5,00 + 3,75 + 2,50. A Simples store's CSOSN 202 alike.
TEST_F(DevolucaoVendaNfeTest, ASubstitutionSaleIsTakenBackAsItsNoteDeclaredIt)
{
    struct Caso {
        const char* nome;
        const char* regime;         // the store's and the product's codes
        QString icms;               // the return's ICMS record
        QStringList ipi;            // the IPI returned
        QString w02;
    };
    const Caso casos[] = {
        {"CST 10 do regime normal", "update LOJA set TP1 = '3'; update IMPOSTOMERC set CST = '10' where CDMRC = 'A1'",
         QStringLiteral("N03|0|10|1|55.00|12.00|6.60||||5|||57.50|18.00|3.75||||"), {"UA|50.00|", "UA03|2.50|"},
         QStringLiteral("W02|55.00|6.60|0.00|0.00|57.50|3.75|0.00|0.00|50.00|5.00|0.00|0.00|0.00|0.00|2.50|0.33|1.50|0.00|61.25|0.00|")},
        {"CST 10 acima do sublimite do Simples", "update LOJA set TP1 = '2'; update IMPOSTOMERC set CST = '10' where CDMRC = 'A1'",
         // In the layout of the store's sales, as every note of the store.
         QStringLiteral("N03|0|10|1|55.00|12.00|6.60||||5|||57.50|18.00|3.75||||"), {"UA|50.00|", "UA03|2.50|"},
         QStringLiteral("W02|55.00|6.60|0.00|0.00|57.50|3.75|0.00|0.00|50.00|5.00|0.00|0.00|0.00|0.00|2.50|0.33|1.50|0.00|61.25|0.00|")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        sql(QStringLiteral("delete from DEVMERCVENDAS; delete from MERCVENDAS;"
                           "update IMPOSTOMERC set CST = '00', ESPECIETRIB = '101', ICMSSUBSTITUICAO = 18 where CDMRC = 'A1';"
                           "update CLIENTES set ESTRES = 'SP', CIDRES = 2;"
                           "update CABVENDAS set FRETE = 10, IPI = 5 where NBOLETO = 100;"
                           "insert into OPFISCAL (CFOP, DESCROP) select '2202', 'DEVOLUCAO DE VENDA' from RDB$DATABASE"
                           " where not exists (select 1 from OPFISCAL where CFOP = '2202');"
                           "insert into DEVMERCVENDAS (NBOLETO, CDLOJA, ITEM, CDMRC, COR, QUANTIDADE, PRUNIT, CFOP, ICMS) values"
                           " (7, '001', 1, 'A1', '1L', 1, 50, '2202', 12)"));
        sql(QLatin1String(c.regime));
        item(1, {{QStringLiteral("QUANTIDADE"), 2}, {QStringLiteral("PRUNIT"), 50}, {QStringLiteral("ICMS"), 12},
                 {QStringLiteral("CFOP"), QStringLiteral("6102")}});
        const QStringList l = linhas(7);
        const QStringList icms = comTag(l, c.icms.section(u'|', 0, 0));
        EXPECT_EQ(icms, QStringList{c.icms});
        EXPECT_EQ(comTag(l, QStringLiteral("W02")), QStringList{c.w02});
        EXPECT_EQ(comTag(l, QStringLiteral("UA")) + comTag(l, QStringLiteral("UA03")), c.ipi);
        EXPECT_EQ(comTag(l, QStringLiteral("Q02")), QStringList{QStringLiteral("Q02|01|50.00|0.65|0.33|")});
    }
}

// Three units of A1 sold with a discount and the header's discount share, returned in parts: each
// part takes its share rounded on its own, and the return that completes the item takes what the
// others left, so that all of them together take back, field by field, what the sale's note
// declared (as one return of the three does), whichever return is exported first.
TEST_F(DevolucaoVendaNfeTest, TheReturnsOfAnItemTogetherTakeBackExactlyWhatItsNoteDeclared)
{
    sql(QStringLiteral("update LOJA set TP1 = '3' where CDLOJA = '001';"
                       "update IMPOSTOMERC set TIPOPIS = null, ESPECIECOFINS = null, CST = '00' where CDMRC = 'A1';"
                       "update CABVENDAS set DESCACRES = 1, FRETE = 0.1, VALSEGURO = 0.2, OUTRASDESP = 0.1, IPI = 0.1"
                       " where NBOLETO = 100;"
                       "delete from DEVMERCVENDAS"));
    item(1, {{QStringLiteral("QUANTIDADE"), 3}, {QStringLiteral("PRUNIT"), 3.35}, {QStringLiteral("DESCONTO"), 0.01}});
    // W02's figures of the notes of `partes` returns of the three units, numbered from 30, summed
    // field by field.
    auto somaDasNotas = [&](const std::vector<double>& partes) {
        sql(QStringLiteral("delete from DEVMERCVENDAS where NBOLETO >= 30; delete from CABDEVVENDAS where NBOLETO >= 30"));
        for (std::size_t k = 0; k < partes.size(); ++k) {
            Query q(banco.db());
            q.setSql(QStringLiteral("insert into CABDEVVENDAS (CDLOJA, NBOLETO, CDCLIE, NF, DTDEVOL, CFOP, TIPO, TOTBOLETO, NFE)"
                                    " values ('001', :N, 10, '100', '2024-03-10', '1202', '0', 0, 0)"));
            q.setParam(QStringLiteral("N"), static_cast<int>(30 + k));
            q.execSql();
            q.setSql(QStringLiteral("insert into DEVMERCVENDAS (NBOLETO, CDLOJA, ITEM, CDMRC, COR, QUANTIDADE, PRUNIT, CFOP, ICMS)"
                                    " values (:N, '001', 1, 'A1', '1L', :Q, 3.35, '1202', 0)"));
            q.setParam(QStringLiteral("N"), static_cast<int>(30 + k));
            q.setParam(QStringLiteral("Q"), partes[k]);
            q.execSql();
        }
        banco.db().defaultTransaction().commitRetaining();
        // The notes exported last to first: the one that completes the item is not the last built.
        std::vector<qint64> soma;
        for (int k = static_cast<int>(partes.size()) - 1; k >= 0; --k)
            for (const QString& l : linhas(30 + k)) {
                if (!l.startsWith(QLatin1String("W02|")))
                    continue;
                const QStringList campos = l.split(u'|');
                soma.resize(std::max(soma.size(), static_cast<std::size_t>(campos.size())));
                for (int c = 1; c < campos.size(); ++c)
                    soma[c] += std::llround(campos[c].toDouble() * 100);
            }
        return soma;
    };
    const std::vector<qint64> inteira = somaDasNotas({3});
    const struct {
        const char* nome;
        std::vector<double> partes;
    } casos[] = {
        {"1 + 1 + 1", {1, 1, 1}},
        {"2 + 1", {2, 1}},
        {"1 + 2", {1, 2}},
        {"0,5 + 2 + 0,5", {0.5, 2, 0.5}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(somaDasNotas(c.partes), inteira);
    }
    // Every figure alike: the substitution, the IPI returned, PIS and COFINS (0,07 + 0,14 of a PIS of
    // 0,22 would lose a cent).
    sql(QStringLiteral("update IMPOSTOMERC set TIPOPIS = '01', ESPECIECOFINS = '01', CST = '10', ICMSSUBSTITUICAO = 18"
                       " where CDMRC = 'A1';"
                       "update MERCVENDAS set ICMS = 12 where NBOLETO = 100;"
                       "update CLIENTES set ESTRES = 'SP', CIDRES = 2"));
    const std::vector<qint64> substituida = somaDasNotas({3});
    ASSERT_GE(substituida.size(), 17u);
    EXPECT_GT(substituida[6], 0) << "vST";
    EXPECT_GT(substituida[16], 0) << "vPIS";
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string("substituição, ") + c.nome);
        EXPECT_EQ(somaDasNotas(c.partes), substituida);
    }
}

// A sale of A1 CST 00, 1 x 100,00 at 18 % (a debit of 18,00 and the RJ poverty fund's 2,00), its
// product then moved to CST 60 and its row to 12 %: the return takes the note as it was issued,
// N02 CST 00 with the base, the rate and the ICMS it declared, and says nothing. A sale exported
// before its items were kept is taken as today's writer builds it, and the export says so.
TEST_F(DevolucaoVendaNfeTest, AReturnTakesTheSalesNoteAsItWasIssuedNotAsTheRegisterHoldsItToday)
{
    sql(QStringLiteral("update LOJA set TP1 = '3' where CDLOJA = '001';"
                       "update IMPOSTOMERC set CST = '00', TIPOPIS = '01', ESPECIECOFINS = '01' where CDMRC = 'A1';"
                       "delete from DEVMERCVENDAS;"
                       "insert into DEVMERCVENDAS (NBOLETO, CDLOJA, ITEM, CDMRC, COR, QUANTIDADE, PRUNIT, CFOP, ICMS) values"
                       " (7, '001', 1, 'A1', '1L', 1, 100, '1202', 18)"));
    item(1, {{QStringLiteral("QUANTIDADE"), 1}, {QStringLiteral("PRUNIT"), 100}, {QStringLiteral("ICMS"), 18}});
    const QString comoEmitida = QStringLiteral("N02|0|00|3|100.00|18.00|18.00|2.00|2.00|");
    ASSERT_EQ(comTag(linhas(), QStringLiteral("N02")), QStringList{comoEmitida}) << "the sale as its writer builds it now";
    emiteVenda();
    sql(QStringLiteral("update IMPOSTOMERC set CST = '60', TIPOPIS = '07', ESPECIECOFINS = '07' where CDMRC = 'A1';"
                       "update MERCVENDAS set ICMS = 12, PRUNIT = 90 where NBOLETO = 100"));
    const QStringList l = linhas();
    EXPECT_EQ(comTag(l, QStringLiteral("N02")), QStringList{comoEmitida});
    EXPECT_TRUE(comTag(l, QStringLiteral("N08")).isEmpty());
    EXPECT_EQ(comTag(l, QStringLiteral("I")).value(0).section(u'|', 10, 13), QStringLiteral("100.00|SEM GTIN|LT|1.0000"));
    // The PIS and COFINS the sale declared, whatever the register's codes say now.
    EXPECT_EQ(comTag(l, QStringLiteral("Q02")), QStringList{QStringLiteral("Q02|01|100.00|0.65|0.65|")});
    EXPECT_EQ(comTag(l, QStringLiteral("S02")), QStringList{QStringLiteral("S02|01|100.00|3.00|3.00|")});
    // The price the return's window proposes is the one the note declared.
    EXPECT_EQ(nfe::PrecoPagoNaVendaNfe(banco.db(), {QStringLiteral("001"), 100}, 1, QStringLiteral("A1"), QStringLiteral("1L"))
                  .value_or(Decimal()).toString(),
              QStringLiteral("100.00"));
    exporta();
    EXPECT_EQ(script.texts(), QStringList{"Arquivo :    < 42.TXT  >    gerado na pasta C:\\TOLVARNFE\\TODASEMPRESAS\\NF_E\\"})
        << "a sale kept as issued: nothing to say";

    // Without the kept items, today's writer: CST 60, nothing credited, and the export says so.
    sql(QStringLiteral("delete from NFEEFDITEM"));
    EXPECT_FALSE(comTag(linhas(), QStringLiteral("N08")).isEmpty());
    script.clearMessages();
    exporta();
    EXPECT_EQ(script.texts().value(0), nfe::MensagemVendasRefeitasNfe({100}));
}

// A Simples store's sale under the substitution as its note declared it (CSOSN 202: 2 x 50,00 with
// 10,00 of freight and 5,00 of IPI, vBCST 115,00 and vICMSST 7,50), kept as issued: the return of
// one unit takes half of each figure under CSOSN 202, whatever the register's code is now.
TEST_F(DevolucaoVendaNfeTest, ASimplesSubstitutionItemIsTakenBackUnderTheCodeItsNoteDeclared)
{
    sql(QStringLiteral("update LOJA set TP1 = '1' where CDLOJA = '001';"
                       "update IMPOSTOMERC set CST = '00', ESPECIETRIB = '102', TIPOPIS = '07', ESPECIECOFINS = '07'"
                       " where CDMRC = 'A1';"
                       "update CABVENDAS set FRETE = 10, IPI = 5 where NBOLETO = 100;"
                       "delete from DEVMERCVENDAS;"
                       "insert into DEVMERCVENDAS (NBOLETO, CDLOJA, ITEM, CDMRC, COR, QUANTIDADE, PRUNIT, CFOP, ICMS) values"
                       " (7, '001', 1, 'A1', '1L', 1, 50, '1202', 0);"
                       "insert into NFEEFDITEM (CDLOJA, TABELA, TBOLETO, NDOC, NITEM, ITEM, CDMRC, COR, UNIDADE, CFOP, ORIGEM,"
                       " CODIGOICMS, QUANTIDADE, PRECO, ALIQUOTA, ALIQUOTAFCP, ALIQUOTAST, VLPROD, VLDESC, VLFRETE, VLSEG,"
                       " VLOUTRO, VLTOTTRIB, VLBC, VLICMS, VLDESON, VLFCP, VLBCST, VLST, VLFCPST, VLFCPSTRET, VLII, VLIPI,"
                       " VLIPIDEVOL, VLPIS, VLCOFINS, VLFCPUFDEST, VLICMSUFDEST, VLICMSUFREMET) values ('001', 'CABVENDAS',"
                       " 'V', 100, 1, 1, 'A1', '1L', 'LT', '5401', '0', '202', 2, 50, 0, 0, 18, 100, 0, 10, 0, 0, 12.50, 0, 0,"
                       " 0, 0, 115, 7.50, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0)"));
    item(1, {{QStringLiteral("QUANTIDADE"), 2}, {QStringLiteral("PRUNIT"), 50}});
    const QStringList l = linhas();
    const QStringList icms = comTag(l, QStringLiteral("N10f"));
    ASSERT_EQ(icms.size(), 1) << l.join(u'\n').toStdString();
    EXPECT_TRUE(icms.front().startsWith(QStringLiteral("N10f|0|202|"))) << icms.front().toStdString();
    EXPECT_TRUE(icms.front().contains(QStringLiteral("|57.50|18.00|3.75|"))) << icms.front().toStdString();
    const QString w02 = comTag(l, QStringLiteral("W02")).value(0);
    EXPECT_EQ(w02.section(u'|', 5, 6), QStringLiteral("57.50|3.75")) << w02.toStdString();
    EXPECT_EQ(w02.section(u'|', 9, 10), QStringLiteral("50.00|5.00")) << w02.toStdString();
    EXPECT_EQ(w02.section(u'|', 15, 15), QStringLiteral("2.50")) << "the IPI returned: " << w02.toStdString();
    EXPECT_EQ(comTag(l, QStringLiteral("M")), QStringList{QStringLiteral("M|6.25|")});
}

// A store over the Simples sub-limit issues its sale with the button its sales window shows and its
// return with the return's writer: both notes are in one layout, read by the same reader, and
// declare the same regime and the same record of the item's CST.
TEST_F(DevolucaoVendaNfeTest, ASubLimitStoresSaleAndItsReturnAreReadByTheSameLayout)
{
    sql(QStringLiteral("update LOJA set TP1 = '2' where CDLOJA = '001'"));
    item(1);
    venda({{QStringLiteral("SUBTOTAL"), 25}, {QStringLiteral("TOTBOLETO"), 25}});
    const nfe::EscritorNfe escritor = nfe::EscritorDaLojaNfe({{QStringLiteral("TP1"), QStringLiteral("2")}});
    nfe::NotaVendaNfe notaVenda(escritor, banco.db(), {QStringLiteral("001"), 100}, &relogio);
    const nfe::ArquivoNfe saida = conferidaVenda(notaVenda.monta(QStringLiteral("41")));
    nfe::NotaDevolucaoVendaNfe devolucao(banco.db(), QStringLiteral("001"), 7, &relogio);
    const nfe::ArquivoNfe entrada = conferido(devolucao.monta(QStringLiteral("42")));
    EXPECT_EQ(saida.layout(), nfe::LayoutNfe::V400Simples);
    EXPECT_EQ(entrada.layout(), saida.layout());
    EXPECT_TRUE(Nenhum(ProblemasDeLayoutNfe(entrada.linhas(), saida.layout())));
    EXPECT_TRUE(Nenhum(ProblemasDeLayoutNfe(saida.linhas(), entrada.layout())));
    for (const QStringList& l : {saida.linhas(), entrada.linhas()}) {
        EXPECT_EQ(comTag(l, "C").value(0).section(u'|', 7, 7), QStringLiteral("2"));
        EXPECT_EQ(comTag(l, "N02").value(0).section(u'|', 0, 2), QStringLiteral("N02|0|00"));
        EXPECT_TRUE(comTag(l, "Z").value(0).contains(QStringLiteral("OPTANTE PELO SIMPLES NACIONAL"))) << l.join(u'\n').toStdString();
    }
}

} // namespace
