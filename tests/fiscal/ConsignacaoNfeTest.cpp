// The NF-e text of consignments and consignment returns on a real database, with the files read
// back against the 4.00 layout of the store's notes: the number taken once and stamped on the
// document's own row in one commit with the file, ordinary exit notes to the other store, the
// document's CFOP with each item's rate and the table's quantity and price, the records of the
// store's regime, PIS and COFINS by the consignment's kinds or the return's switches, the totals as
// the sums of the items as written, freight and carrier.
#include "tests/fiscal/AmbienteNfe200.h"

#include "core/VXSystem.h"
#include "fiscal/nfe/AvisosNfe.h"
#include "fiscal/nfe/NotaConsignacaoNfe.h"
#include "platform/Caminhos.h"
#include "tests/support/UiScript.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using nfe::DocumentoConsignacaoNfe;

// The access key of consignment 5's note.
#define CHAVE_CONSIG_5 "33240312345678000195550010000000051000000051"

// Consignment notes are tested along two routes. exporta() runs the whole export from a list's
// row, and its effects are read back with estado() from the database, bytes() from the file and
// script.texts() from the messages; linhas() builds the note directly under a given number and
// returns its records. Both depend on the rows the constructor seeds: consignment 5 and return 8
// have an item, consignment 3 and return 7 have none. Tests alter those rows before building, so
// loops that run several cases on one database begin each case by resetting columns.
class ConsignacaoNfeTest : public AmbienteNfe200 {
protected:
    // Tests rely on these exact figures, so a change here moves many expected lines. Consignment 5
    // sends 6 of K1 at 2.5 (15.00) and return 8 gives back 2 of them (5.00).
    ConsignacaoNfeTest()
    {
        // Several values are stored differently from how the tests expect them written. The items'
        // CFOP 5102 differs from the documents' 5917 and 5918, which shows whose code reaches the
        // note; the carrier's ' 5566 ' is expected as 5566 and its fifteen-digit CGC cut to
        // 11222333000181; the bar in K2's description must become a space, because the bar
        // separates fields. The LANCAMOVIM rows exist so that estado() can show their NF left
        // alone.
        sql(QStringLiteral(
            "insert into LOJA (CDLOJA, RAZAO, FANTASIA, INSCEST, CGC, ENDERECO, NUMERO, COMPLEMENTO, CODBAI, CODCID, ESTADO,"
            " CEP, TELEFONE, PROXNFE) values ('002', 'FILIAL NITEROI LTDA', 'FILIAL', '99887766', '98.765.432/0001-10',"
            " 'RUA DA CONCEICAO', 45, 'LOJA 3', 2, 2, 'SP', '24020-070', '2126001234', 90);"
            "update LOJA set TP1 = '3' where CDLOJA = '001';"
            "insert into OPFISCAL (CFOP, DESCROP) values ('5917', 'REMESSA EM CONSIGNACAO');"
            "insert into OPFISCAL (CFOP, DESCROP, USAPIS, USACOFINS) values ('5918', 'DEVOLUCAO DE CONSIGNACAO', 'S', 'S');"
            "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO, INSCEST, CGC, LOGRADOURO, ENDERECO, NUMERO, COMPLEMENTO, CDCID, CDUF)"
            " values (8, ' TRANSPORTES RAPIDO LTDA ', 'RAPIDO', 'T', ' 5566 ', '112223330001819', ' AV ', 'BRASIL ', ' 900', 'KM 2', 2, 'SP ');"
            "insert into MERCAD (CDMRC, DESCRMERC, CDUND, CUSTO) values ('K1', 'caneta esferográfica', 'UN', 1.1);"
            "insert into MERCAD (CDMRC, DESCRMERC, CDUND, CUSTO) values ('K2', 'LAPIS|GRAFITE', 'CX', 0.4);"
            "insert into IMPOSTOMERC (CDMRC, NCM, ESPECIETRIB, ORIGMERC, TIPOPIS, ESPECIECOFINS) values"
            " ('K1', '96081000', '00', '0', '01', '01');"
            "insert into IMPOSTOMERC (CDMRC, NCM, ESPECIETRIB, ORIGMERC, TIPOPIS, ESPECIECOFINS) values"
            " ('K2', '96091000', '40', '1', '04', '06');"
            // Consignment 3 has no items; 5 carries K1.
            "insert into CABCONSIG (NDOCUM, DTDOCUM, LOJAORIG, LOJADEST, CFOP, CONTAFRETE, SITUACAO, NFE) values"
            " (3, '2024-03-01', '001', '002', '5917', '0', 'P', 0);"
            "insert into CABCONSIG (NDOCUM, DTDOCUM, LOJAORIG, LOJADEST, CFOP, CONTAFRETE, SITUACAO, NFE, CHV_NFE) values"
            " (5, '2024-03-02', '001', '002', '5917', '0', 'P', 0, '" CHAVE_CONSIG_5 "');"
            "insert into CONSIG_ITENS (NDOCUM, CDMRC, QUANTIDADE, QTDE_DEVOL, CUSTO, ICMS, CFOP) values"
            " ('5', 'K1', 6, 2, 2.5, 12, '5102');"
            // Return 7 has no items; 8 gives back 2 of K1 of consignment 5.
            "insert into CABDEVCONSIG (NDOCUM, NDOCUM1, DTDOCUM, LOJAORIG, LOJADEST, CFOP, VENDE) values"
            " (7, 5, '2024-03-03', '001', '002', '5918', 'N');"
            "insert into CABDEVCONSIG (NDOCUM, NDOCUM1, DTDOCUM, LOJAORIG, LOJADEST, CFOP, VENDE) values"
            " (8, 5, '2024-03-04', '001', '002', '5918', 'N');"
            "insert into DEVCONSIG_ITENS (NDOCUM, NDOCUM1, CDMRC, QUANTIDADE, QTDE_DEVOL, PRUNIT, ICMS, CFOP) values"
            " ('8', 5, 'K1', 6, 2, 2.5, 12, '5102');"
            "insert into LANCAMOVIM (LOJAORG, NDCASS, CDMOVIM, CDMRC, QUANTIDADE, NF) values ('001', '5', '71', 'K1', 6, '777');"
            "insert into LANCAMOVIM (LOJAORG, NDCASS, CDMOVIM, CDMRC, QUANTIDADE, NF) values ('001', '8', '22', 'K1', 2, '778')"));
    }

    // The export as the list's button runs it, on the list's row of the document.
    enum class Lista { Consignacao, DevolucaoUmaNota, DevolucaoVariasNotas };
    // Both return kinds read CABDEVCONSIG and go through the same call. ASSERT_TRUE leaves only
    // this function when the row is not found, so a calling test carries on with its own checks.
    void exporta(Lista tipo, int ndocum)
    {
        Query lista(banco.db());
        lista.setSql(tipo == Lista::Consignacao ? QStringLiteral("select * from CABCONSIG order by NDOCUM")
                                                : QStringLiteral("select * from CABDEVCONSIG order by NDOCUM"));
        lista.open();
        ASSERT_TRUE(lista.locate(QStringLiteral("NDOCUM"), ndocum));
        // The refusal cases also run through here: their message is read from script.texts() once
        // the call is back.
        protegido([&] {
            if (tipo == Lista::Consignacao)
                nfe::GeraNfeConsignacao(lista, QStringLiteral("001"));
            else
                nfe::GeraNfeDevolucaoConsignacao(lista, QStringLiteral("001"));
        });
        // The export receives the list's own open query, so it must not leave the cursor on
        // another row.
        EXPECT_EQ(lista.fieldByName(QStringLiteral("NDOCUM")).asInteger(), ndocum) << "the list stays on the document";
    }
    // A snapshot of every column an export might touch, one text per row, such as "CONSIG 5 42".
    // Comparing it before and after catches a write to a wrong row as well as a missing one.
    QStringList estado()
    {
        // The coalesce to -1 keeps a null number visible and distinct from 0; without it the null
        // would turn the whole concatenated text into null.
        return gravado(QStringLiteral("select 'LOJA ' || CDLOJA || ' ' || coalesce(PROXNFE, -1) from LOJA"
                                      " union all select 'CONSIG ' || NDOCUM || ' ' || coalesce(NFE, -1) from CABCONSIG"
                                      " union all select 'DEV ' || NDOCUM || ' ' || coalesce(NFE, -1) from CABDEVCONSIG"
                                      " union all select 'MOV ' || NDCASS || ' ' || CDMOVIM || ' ' || NF from LANCAMOVIM"));
    }
    // Builds the note without going through a list. The number 42 is handed to monta(), so the
    // store's PROXNFE plays no part, and the totals are checked for every note built this way,
    // whatever the test looks at afterwards.
    QStringList linhas(DocumentoConsignacaoNfe tipo, int ndocum)
    {
        // With the fixture's clock the moment of issue is fixed, which lets tests compare whole B
        // records.
        nfe::NotaConsignacaoNfe nota(banco.db(), tipo, QStringLiteral("001"), ndocum, &relogio);
        const nfe::ArquivoNfe a = conferido(nota.monta(QStringLiteral("42")));
        EXPECT_TRUE(Nenhum(ProblemasDeTotaisNfe(a.linhas(), a.layout())));
        return a.linhas();
    }
};

TEST_F(ConsignacaoNfeTest, EachListNumbersOnlyItsDocumentsRowAndAReexportReusesTheNumber)
{
    // Every note of the store in the folder of its sales' notes.
    const QString gerado = QStringLiteral("Arquivo :    < 42.TXT  >    gerado na pasta C:\\TOLVARNFE\\TODASEMPRESAS\\NF_E\\");
    // numerada is the document's row as estado() prints it once numbered; its first two words pick
    // out the row that has to change.
    const struct {
        const char* nome;
        Lista lista;
        int ndocum;
        QString numerada, mensagem;
    } casos[] = {
        {"consignação", Lista::Consignacao, 5, "CONSIG 5 42", gerado},
        {"devolução de uma nota", Lista::DevolucaoUmaNota, 8, "DEV 8 42", gerado},
        {"devolução de várias notas", Lista::DevolucaoVariasNotas, 8, "DEV 8 42", gerado},
    };
    // Holds the first return's file without its moment of issue, to be compared with the file of
    // the second return list.
    QByteArray devolucao;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case starts unnumbered. Consignments get 0 and returns null, so both ways of having
        // no number are covered. PROXNFE holds the last number taken: 41 here gives note 42.
        sql(QStringLiteral("update LOJA set PROXNFE = 41 where CDLOJA = '001'; update CABCONSIG set NFE = 0;"
                           "update CABDEVCONSIG set NFE = null"));
        // Without this, a file left by the previous case could pass for the one this case has to
        // write.
        QFile::remove(arquivo(42));
        const QStringList antes = estado();
        script.clearMessages();
        exporta(c.lista, c.ndocum);
        EXPECT_EQ(script.texts(), QStringList{c.mensagem});
        // The expected state is the earlier snapshot with two edits, the store's counter from 41
        // to 42 and the document's own row. Any other difference fails the comparison, including
        // one in store 002's counter or in a stock movement.
        QStringList esperado = antes;
        esperado.replaceInStrings(QStringLiteral("LOJA 001 41"), QStringLiteral("LOJA 001 42"));
        // The trailing blank keeps "CONSIG 5 " from also matching a document numbered 50.
        const QString linhaDoc = c.numerada.section(u' ', 0, 1) + QLatin1Char(' ');
        for (QString& l : esperado)
            if (l.startsWith(linhaDoc))
                l = c.numerada;
        EXPECT_EQ(estado(), esperado) << "only the store's counter and the document's NFE; no stock row";
        const QByteArray b = bytes(42);
        EXPECT_TRUE(b.startsWith("NOTAFISCAL|1|\r\nA|4.00|NFe|\r\nB|"));
        EXPECT_TRUE(b.endsWith("\r\n"));
        // The literal is split after \xE1 because a hex escape takes in every hex digit that
        // follows, and the f of "fica" is one.
        EXPECT_TRUE(b.contains("|caneta esferogr\xE1" "fica|")) << "Windows-1252";
        // The export stamps the current day, unlike linhas(), which works with the fixture's
        // clock.
        const QString hoje = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        EXPECT_TRUE(b.contains(QStringLiteral("|55|0|42|%1T").arg(hoje).toLatin1())) << "issued now";
        // Skipping empty parts drops the one that follows the final line break, which is not a
        // record.
        EXPECT_TRUE(Nenhum(ProblemasDeLayoutNfe(QString::fromLatin1(b).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts),
                                                nfe::LayoutNfe::V400Simples)));

        // Cutting the file to 3 bytes marks it: a second export that writes gives it back its full
        // size, and one that refuses leaves the 3 bytes.
        QFile::resize(arquivo(42), 3);
        script.clearMessages();
        // NFE is not reset before this second run, so it finds 42 on the document and has to reuse
        // it instead of moving the counter to 43.
        exporta(c.lista, c.ndocum);
        EXPECT_EQ(estado(), esperado) << "the same number, nothing changed";
        // Consignment 5 has its key from the seed, and the first export went through while NFE was
        // 0. It is the key together with the stamped number that makes the second export refuse.
        if (c.lista == Lista::Consignacao) {
            // The consignment's note is authorised (its key is recorded): no second file of it.
            EXPECT_EQ(bytes(42).size(), 3);
            EXPECT_EQ(script.texts(),
                      QStringList{QStringLiteral("A NF-e 42 desta consignação já foi autorizada (chave " CHAVE_CONSIG_5 "): ela "
                                                 "não é gerada de novo e nada foi gravado. Para corrigi-la, emita uma carta "
                                                 "de correção ou cancele-a no programa emissor.")});
            continue;
        }
        // Only the sizes are compared, since the two exports may carry different times; the stamp
        // has a fixed width, so the length is unaffected.
        EXPECT_EQ(bytes(42).size(), b.size()) << "the file written again";
        EXPECT_EQ(script.texts(), QStringList{c.mensagem});
        {
            // The same file but for the moment of issue.
            const QByteArray semHora = QByteArray(b).replace(b.indexOf("|42|") + 4, 25, "");
            // The time is cut out as the 25 characters after "|42|", the length of a stamp such as
            // 2024-03-10T14:05:09-03:00. The first return list stores the remainder and the second
            // has to match it.
            if (devolucao.isEmpty())
                devolucao = semHora;
            else
                EXPECT_EQ(semHora, devolucao) << "both return lists write the same file";
        }
    }
}

TEST_F(ConsignacaoNfeTest, AFailedExportKeepsNothingAndLeavesNoFile)
{
    // Each prepara breaks one thing the note needs: a district code with no row, a missing city,
    // an ICMS code that has no record, or a CST in a store whose regime requires a CSOSN. The
    // message is the same for a consignment and for a return.
    const struct {
        const char* nome;
        const char* prepara;
        QString mensagem;
    } casos[] = {
        {"loja sem bairro", "update LOJA set CODBAI = 99 where CDLOJA = '001'",
         QStringLiteral("A loja 001 (LUMBRANO) não tem o bairro ou a cidade no cadastro: a Nf-e não foi gerada.")},
        {"loja sem cidade", "update LOJA set CODCID = null where CDLOJA = '001'",
         QStringLiteral("A loja 001 (LUMBRANO) não tem o bairro ou a cidade no cadastro: a Nf-e não foi gerada.")},
        {"código de ICMS sem registro", "update IMPOSTOMERC set ESPECIETRIB = '20' where CDMRC = 'K1'",
         QStringLiteral("O produto K1 (caneta esferográfica) tem a situação tributária do ICMS \"20\", para a qual a Nf-e "
                        "de uma loja do regime normal ou acima do sublimite não tem registro: escolha o código no "
                        "campo \"CST\" da aba \"ICMS / IPI\" do cadastro do produto e gere de novo: a Nf-e não "
                        "foi gerada.")},
        {"CST numa loja do Simples", "update LOJA set TP1 = '1' where CDLOJA = '001'",
         QStringLiteral("O produto K1 (caneta esferográfica) tem a situação tributária do ICMS \"00\", para a qual a Nf-e "
                        "de uma loja do Simples Nacional não tem registro: escolha o código no campo \"CSOSN\" da "
                        "aba \"ICMS / IPI\" do cadastro do produto e gere de novo: a Nf-e não foi gerada.")},
    };
    for (const auto& c : casos) {
        for (Lista lista : {Lista::Consignacao, Lista::DevolucaoUmaNota}) {
            SCOPED_TRACE(c.nome);
            // Restores every column that a prepara above changes; a new case that touches another
            // column has to add it here, or its damage carries over into the cases after it.
            sql(QStringLiteral("update LOJA set CODBAI = 1, CODCID = 1, TP1 = '3' where CDLOJA = '001';"
                               "update IMPOSTOMERC set ESPECIETRIB = '00' where CDMRC = 'K1'"));
            sql(QString::fromUtf8(c.prepara));
            // Taken after the damage is done, so the comparison below shows only what the export
            // itself wrote.
            const QStringList antes = estado();
            script.clearMessages();
            exporta(lista, lista == Lista::Consignacao ? 5 : 8);
            EXPECT_EQ(estado(), antes);
            // Hidden files are listed too, so a leftover under a hidden name would also fail the
            // test.
            EXPECT_TRUE(QDir(pasta()).entryList(QDir::Files | QDir::Hidden).isEmpty());
            EXPECT_EQ(script.texts(), QStringList{c.mensagem});
        }
    }
}

TEST_F(ConsignacaoNfeTest, TheIdentificationIssuerAndTheRecipientStoreFollowTheirRows)
{
    // The day of the fixture's clock, not today: these notes are built through linhas().
    const QString hoje = QStringLiteral("2024-03-10");
    // The gaps are the issuer's state code (33 for RJ, 35 for SP), the description of the
    // document's CFOP, the day, and the destination: 1 within the state, 2 to another. Cases that
    // change only ESTADO keep the city code 3304557, as the store's city row is the same.
    const QString b = QStringLiteral("B|%1||%2|55|0|42|%3T14:05:09-03:00||1|%4|3304557|1|1||1|1|0|9|0|0|4.00|||");
    // linha is the only record expected under tag, and an empty one means the tag must be absent.
    // A return differs from a consignment in B by purpose 4 in place of 1, and CFOP 1918 also
    // turns the exit (1) into an entry (0). A carrier code without a supplier row drops X03 and
    // does not stop the note.
    const struct {
        const char* nome;
        DocumentoConsignacaoNfe tipo;
        const char* prepara;
        const char* tag;
        QString linha;
    } casos[] = {
        {"consignação no RJ para SP", DocumentoConsignacaoNfe::Consignacao, "", "B",
         b.arg("33", "REMESSA EM CONSIGNACAO", hoje, "2")},
        {"consignação de loja de SP para SP", DocumentoConsignacaoNfe::Consignacao,
         "update LOJA set ESTADO = 'SP' where CDLOJA = '001'", "B", b.arg("35", "REMESSA EM CONSIGNACAO", hoje, "1")},
        {"devolução de loja de SP, uma saída", DocumentoConsignacaoNfe::Devolucao,
         "update LOJA set ESTADO = 'SP' where CDLOJA = '001'", "B",
         QString(b.arg("35", "DEVOLUCAO DE CONSIGNACAO", hoje, "1")).replace(QStringLiteral("|1|1||1|1|0|"), QStringLiteral("|1|1||1|4|0|"))},
        {"devolução de entrada", DocumentoConsignacaoNfe::Devolucao,
         "insert into OPFISCAL (CFOP, DESCROP) values ('1918', 'DEVOLUCAO DE CONSIGNACAO RECEBIDA');"
         "update CABDEVCONSIG set CFOP = '1918' where NDOCUM = 8",
         "B", QStringLiteral("B|33||DEVOLUCAO DE CONSIGNACAO RECEBIDA|55|0|42|%1T14:05:09-03:00||0|2|3304557|1|1||1|4|0|9|0|0|4.00|||")
                  .arg(hoje)},
        {"a consignação não é devolução", DocumentoConsignacaoNfe::Consignacao, "", "BA02", QString()},
        {"a nota da consignação devolvida", DocumentoConsignacaoNfe::Devolucao, "", "BA02", "BA02|" CHAVE_CONSIG_5 "|"},
        {"emitente do regime normal", DocumentoConsignacaoNfe::Devolucao, "", "C",
         "C|LUMBRANO QUIMICA LTDA|LUMBRANO|77123456||||3|"},
        {"CNPJ do emitente", DocumentoConsignacaoNfe::Consignacao, "", "C02", "C02|12345678000195|"},
        {"loja de destino", DocumentoConsignacaoNfe::Consignacao, "", "E", "E|FILIAL NITEROI LTDA|1|99887766||||"},
        {"nome com barra", DocumentoConsignacaoNfe::Devolucao, "update LOJA set RAZAO = 'FILIAL|NITEROI' where CDLOJA = '002'",
         "E", "E|FILIAL NITEROI|1|99887766||||"},
        {"CNPJ do destino", DocumentoConsignacaoNfe::Consignacao, "", "E02", "E02|98765432000110|"},
        {"endereço do destino", DocumentoConsignacaoNfe::Devolucao, "", "E05",
         "E05|RUA DA CONCEICAO|45|LOJA 3|BELA VISTA|3550308|SAO PAULO|SP|24020070|1058|BRASIL|2126001234|"},
        {"frete do emitente", DocumentoConsignacaoNfe::Consignacao, "", "X", "X|0|"},
        {"frete do destinatário", DocumentoConsignacaoNfe::Consignacao, "update CABCONSIG set CONTAFRETE = '1'", "X", "X|1|"},
        {"transportador", DocumentoConsignacaoNfe::Consignacao,
         "update CABCONSIG set CONTAFRETE = '1', CDTRANSPORTADOR = '8'", "X03",
         "X03|TRANSPORTES RAPIDO LTDA|5566|AV BRASIL 900 KM 2|SAO PAULO|SP|"},
        {"CNPJ do transportador", DocumentoConsignacaoNfe::Consignacao, "update CABCONSIG set CDTRANSPORTADOR = '8'", "X04",
         "X04|11222333000181|"},
        {"transportador que não é fornecedor", DocumentoConsignacaoNfe::Consignacao,
         "update CABCONSIG set CDTRANSPORTADOR = '77'", "X03", QString()},
        {"sem transportador", DocumentoConsignacaoNfe::Consignacao, "", "X04", QString()},
        {"devolução sem frete", DocumentoConsignacaoNfe::Devolucao, "", "X", "X|0|"},
        {"sem pagamento", DocumentoConsignacaoNfe::Consignacao, "", "YA01", "YA01||90|0.00|"},
        {"avisos", DocumentoConsignacaoNfe::Devolucao, "", "Z",
         "Z||" + nfe::AvisoConsumidorRj() + ' ' + nfe::AvisoAssembleiaRj() + '|'},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // The reset does not cover return 8's CFOP: the entry case leaves it at 1918 for those
        // that follow, and none of them reads a B record. A new case that checks a return's B
        // belongs before it or needs the CFOP put back.
        banco.exec(QStringLiteral("update LOJA set ESTADO = 'RJ' where CDLOJA = '001';"
                                  "update LOJA set RAZAO = 'FILIAL NITEROI LTDA' where CDLOJA = '002';"
                                  "update CABCONSIG set CONTAFRETE = '0', CDTRANSPORTADOR = null"));
        if (*c.prepara)
            banco.exec(QString::fromUtf8(c.prepara));
        const QStringList esperado = c.linha.isEmpty() ? QStringList() : QStringList{c.linha};
        const QStringList l = linhas(c.tipo, c.tipo == DocumentoConsignacaoNfe::Consignacao ? 5 : 8);
        // The whole list is compared, so a record written twice fails just as a wrong one does.
        EXPECT_EQ(comTag(l, QString::fromLatin1(c.tag)), esperado);
        // In the case that names a carrier, CONTAFRETE is also '1', and the freight record has to
        // keep that payer beside the carrier's data.
        if (QLatin1String(c.tag) == QLatin1String("X03") && !c.linha.isEmpty())
            EXPECT_EQ(comTag(l, "X"), QStringList{"X|1|"});
    }
    // A return never names the carrier.
    banco.exec(QStringLiteral("update CABCONSIG set CDTRANSPORTADOR = '8'"));
    // The carrier was set on all consignments, including 5, whose goods return 8 gives back, so
    // one taken over from the consignment would show up here.
    EXPECT_TRUE(comTag(linhas(DocumentoConsignacaoNfe::Devolucao, 8), "X03").isEmpty());
}

TEST_F(ConsignacaoNfeTest, ItemsCarryTheTablesQuantityAndPriceAndTheirTaxGroups)
{
    // The consignment's 15.00 gives ICMS 1.80 at 12 %, PIS 0.0975 written 0.10 and COFINS 0.45;
    // the return's 5.00 gives 0.60, 0.0325 written 0.03, and 0.15. PIS 02 writes no line on a
    // consignment but a full Q02 on a return. On returns the operation's switches decide first,
    // and a lower-case 's' does not count as on. Codes 60 and 500 multiply the unit's withheld
    // values by the note's quantity: 25 and 4.5 become 50.00 and 9.00 for 2 units, 150.00 and
    // 27.00 for 6.
    const struct {
        const char* nome;
        DocumentoConsignacaoNfe tipo;
        const char* prepara;
        QStringList linhas;   // I, then what follows N
    } casos[] = {
        {"consignação, PIS e COFINS 01", DocumentoConsignacaoNfe::Consignacao, "",
         {"I|K1|SEM GTIN|caneta esferográfica|96081000||5917|UN|6.0000|2.5000|15.00|SEM GTIN|UN|6.0000|2.5000|||||1||||",
          "N02|0|00|3|15.00|12.00|1.80|||", "Q|", "Q02|01|15.00|0.65|0.10|", "S|", "S02|01|15.00|3.00|0.45|"}},
        {"consignação, PIS 02 sem linhas", DocumentoConsignacaoNfe::Consignacao,
         "update IMPOSTOMERC set TIPOPIS = '02', ESPECIECOFINS = '99' where CDMRC = 'K1'",
         {"I|K1|SEM GTIN|caneta esferográfica|96081000||5917|UN|6.0000|2.5000|15.00|SEM GTIN|UN|6.0000|2.5000|||||1||||",
          "N02|0|00|3|15.00|12.00|1.80|||", "S|", "S05|99|0.00|", "S09|0.0000|0.0000|"}},
        {"devolução: a quantidade devolvida", DocumentoConsignacaoNfe::Devolucao, "",
         {"I|K1|SEM GTIN|caneta esferográfica|96081000||5918|UN|2.0000|2.5000|5.00|SEM GTIN|UN|2.0000|2.5000|||||1||||",
          "N02|0|00|3|5.00|12.00|0.60|||", "Q|", "Q02|01|5.00|0.65|0.03|", "S|", "S02|01|5.00|3.00|0.15|"}},
        {"devolução sem PIS na operação", DocumentoConsignacaoNfe::Devolucao, "update OPFISCAL set USAPIS = 'N' where CFOP = '5918'",
         {"I|K1|SEM GTIN|caneta esferográfica|96081000||5918|UN|2.0000|2.5000|5.00|SEM GTIN|UN|2.0000|2.5000|||||1||||",
          "N02|0|00|3|5.00|12.00|0.60|||", "S|", "S02|01|5.00|3.00|0.15|"}},
        {"devolução sem os dois", DocumentoConsignacaoNfe::Devolucao,
         "update OPFISCAL set USAPIS = null, USACOFINS = 's' where CFOP = '5918'",
         {"I|K1|SEM GTIN|caneta esferográfica|96081000||5918|UN|2.0000|2.5000|5.00|SEM GTIN|UN|2.0000|2.5000|||||1||||",
          "N02|0|00|3|5.00|12.00|0.60|||"}},
        {"devolução, PIS 02 com o código do produto", DocumentoConsignacaoNfe::Devolucao,
         "update IMPOSTOMERC set TIPOPIS = '02', ESPECIECOFINS = '07' where CDMRC = 'K1'",
         {"I|K1|SEM GTIN|caneta esferográfica|96081000||5918|UN|2.0000|2.5000|5.00|SEM GTIN|UN|2.0000|2.5000|||||1||||",
          "N02|0|00|3|5.00|12.00|0.60|||", "Q|", "Q02|02|5.00|0.65|0.03|", "S|", "S04|07|"}},
        {"60 sobre a quantidade da nota", DocumentoConsignacaoNfe::Devolucao,
         "update IMPOSTOMERC set ESPECIETRIB = '60', CUSTOSUBST = 1.1, VLRICMSST = 0.3, TIPOPIS = null, ESPECIECOFINS = null"
         " where CDMRC = 'K1'",
         {"I|K1|SEM GTIN|caneta esferográfica|96081000||5918|UN|2.0000|2.5000|5.00|SEM GTIN|UN|2.0000|2.5000|||||1||||", "N08|0|60|2.20|0.00|0.60||||||||"}},
        {"60: a base retida da unidade e a alíquota suportada", DocumentoConsignacaoNfe::Devolucao,
         "update IMPOSTOMERC set ESPECIETRIB = '60', CUSTOSUBST = 25, VLRICMSST = 4.5, ICMSSUBSTITUICAO = 18, TIPOPIS = null,"
         " ESPECIECOFINS = null where CDMRC = 'K1'",
         {"I|K1|SEM GTIN|caneta esferográfica|96081000||5918|UN|2.0000|2.5000|5.00|SEM GTIN|UN|2.0000|2.5000|||||1||||", "N08|0|60|50.00|18.00|9.00||||||||"}},
        {"500 de uma loja do Simples", DocumentoConsignacaoNfe::Consignacao,
         "update IMPOSTOMERC set ESPECIETRIB = '500', CUSTOSUBST = 25, VLRICMSST = 4.5, ICMSSUBSTITUICAO = 18, TIPOPIS = null,"
         " ESPECIECOFINS = null where CDMRC = 'K1';"
         "update LOJA set TP1 = '1' where CDLOJA = '001'",
         {"I|K1|SEM GTIN|caneta esferográfica|96081000||5917|UN|6.0000|2.5000|15.00|SEM GTIN|UN|6.0000|2.5000|||||1||||", "N10g|0|500|150.00|18.00|27.00||||"}},
        // A consignment is no sale for resale: no buyer takes the credit of a 101 product.
        {"101 de uma loja do Simples sem o crédito", DocumentoConsignacaoNfe::Consignacao,
         "update IMPOSTOMERC set ESPECIETRIB = '101', TIPOPIS = null, ESPECIECOFINS = null where CDMRC = 'K1';"
         "update LOJA set PERCENTUAL = 2, TP1 = '1' where CDLOJA = '001'",
         {"I|K1|SEM GTIN|caneta esferográfica|96081000||5917|UN|6.0000|2.5000|15.00|SEM GTIN|UN|6.0000|2.5000|||||1||||", "N10d|0|102|"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // The substitution values are cleared as well, since a case that sets only some of them
        // expects the others empty: code 60 without ICMSSUBSTITUICAO is written with rate 0.00.
        banco.exec(QStringLiteral("update IMPOSTOMERC set ESPECIETRIB = '00', TIPOPIS = '01', ESPECIECOFINS = '01',"
                                  " VLRICMSST = null, CUSTOSUBST = null, ICMSSUBSTITUICAO = null where CDMRC = 'K1';"
                                  "update OPFISCAL set USAPIS = 'S', USACOFINS = 'S' where CFOP = '5918';"
                                  "update LOJA set PERCENTUAL = null, TP1 = '3'"));
        banco.exec(QString::fromUtf8(c.prepara));
        const QStringList l = linhas(c.tipo, c.tipo == DocumentoConsignacaoNfe::Consignacao ? 5 : 8);
        // Comparing the item line together with everything after N also proves that no unexpected
        // tax group was added.
        EXPECT_EQ(comTag(l, "I") + aposN(l), c.linhas);
        // Checks the order of the item's opening records, H, I, M and N, which the comparison
        // above does not see.
        EXPECT_EQ(l.mid(l.indexOf(QStringLiteral("H|1||")), 4), QStringList({"H|1||", comTag(l, "I").value(0), "M||", "N|"}));
    }
}

TEST_F(ConsignacaoNfeTest, TheTotalsAreTheSumOfTheItemsInProductOrderAndAnEmptyDocumentCarriesZeros)
{
    // Consignment 3 and return 7 have a header and no items. The first pair is spelled out so that
    // the type of the list can be deduced from it.
    for (const auto& [tipo, vazio] : {std::pair{DocumentoConsignacaoNfe::Consignacao, 3}, {DocumentoConsignacaoNfe::Devolucao, 7}}) {
        const QStringList l = linhas(tipo, vazio);
        for (const char* tag : {"H", "I", "M", "N", "Q", "S"})
            EXPECT_TRUE(comTag(l, QLatin1String(tag)).isEmpty()) << tag;
        // The totals record is written even without items, with each amount as 0.00.
        EXPECT_EQ(comTag(l, "W02"),
                  QStringList{"W02|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|"});
    }

    // A second product, coded before K1 in the table but after it in product order.
    sql(QStringLiteral("insert into CONSIG_ITENS (NDOCUM, CDMRC, QUANTIDADE, QTDE_DEVOL, CUSTO, ICMS) values ('5', 'K2', 3.1, 0, 2.5, 0);"
                       "insert into DEVCONSIG_ITENS (NDOCUM, NDOCUM1, CDMRC, QUANTIDADE, QTDE_DEVOL, PRUNIT, ICMS) values"
                       " ('8', 5, 'K2', 3.1, 3.1, 2.5, 0);"
                       "update DEVCONSIG_ITENS set QTDE_DEVOL = 6 where CDMRC = 'K1'"));
    // K1's returned quantity was raised to 6 so that both documents hold the same goods, 6 x 2.5 =
    // 15.00 and 3.1 x 2.5 = 7.75, and one expected totals record of 22.75 serves both.
    for (DocumentoConsignacaoNfe tipo : {DocumentoConsignacaoNfe::Consignacao, DocumentoConsignacaoNfe::Devolucao}) {
        const QStringList l = linhas(tipo, tipo == DocumentoConsignacaoNfe::Consignacao ? 5 : 8);
        const QStringList itens = comTag(l, "I");
        ASSERT_EQ(itens.size(), 2);
        EXPECT_TRUE(itens[0].startsWith("I|K1|"));
        // Field 6 is the CFOP, 5917 or 5918 depending on the document; it is copied from the line
        // itself, so this comparison leaves it unchecked.
        EXPECT_EQ(itens[1].section(u'|', 3, 10), "LAPIS GRAFITE|96091000||" + itens[1].section(u'|', 6, 6) + "|CX|3.1000|2.5000|7.75");
        EXPECT_EQ(comTag(l, "H"), QStringList({"H|1||", "H|2||"}));
        // Only K1 is taxed: base 15.00, ICMS 1.80, PIS 0.10 and COFINS 0.45. K2, with ICMS code
        // 40, enters the goods and the note's total alone.
        EXPECT_EQ(comTag(l, "W02"),
                  QStringList{"W02|15.00|1.80|0.00|0.00|0.00|0.00|0.00|0.00|22.75|0.00|0.00|0.00|0.00|0.00|0.00|0.10|0.45|0.00|22.75|0.00|"})
            << "PIS of K1 and COFINS of K1; the untaxed K2 adds nothing";
    }
}

TEST_F(ConsignacaoNfeTest, TheGoodsValueIsTheSumOfTheItemsAsWrittenNotTheRoundingOfTheSum)
{
    // Two items of 1,5 × 0,33: 0,50 each as written (0,495 rounded), so the note's 1,00 and not 0,99.
    sql(QStringLiteral("insert into CONSIG_ITENS (NDOCUM, CDMRC, QUANTIDADE, QTDE_DEVOL, CUSTO, ICMS) values ('3', 'K1', 1.5, 0, 0.33, 0);"
                       "insert into CONSIG_ITENS (NDOCUM, CDMRC, QUANTIDADE, QTDE_DEVOL, CUSTO, ICMS) values ('3', 'K2', 1.5, 0, 0.33, 0);"
                       "update IMPOSTOMERC set TIPOPIS = null, ESPECIECOFINS = null"));
    // Document 3 is seeded without items, so the two rows just inserted are all it has.
    const QStringList l = linhas(DocumentoConsignacaoNfe::Consignacao, 3);
    const QStringList itens = comTag(l, "I");
    ASSERT_EQ(itens.size(), 2);
    // 0.495 lies exactly on the half cent, so this also fixes that a half is rounded up.
    for (const QString& i : itens)
        EXPECT_EQ(i.section(u'|', 10, 10), "0.50");
    EXPECT_EQ(comTag(l, "W02").value(0).section(u'|', 9, 9), "1.00") << "vProd";
    EXPECT_EQ(comTag(l, "W02").value(0).section(u'|', 19, 19), "1.00") << "vNF";
}

// A return is a return of the consignments' notes: one reference per consignment its items come
// from (the header's for a return of one note), in their order; a consignment without its key is
// refused before anything is numbered.
TEST_F(ConsignacaoNfeTest, AReturnReferencesEachConsignmentItReturnsAndIsRefusedWithoutItsKey)
{
    const QString chave4 = QStringLiteral("33240312345678000195550010000000041000000047");
    // Return 8 keeps consignment 5 on its header while the new item points to 4 through its own
    // NDOCUM1, so one return now covers two consignments.
    sql(QStringLiteral("insert into CABCONSIG (NDOCUM, DTDOCUM, LOJAORIG, LOJADEST, CFOP, CONTAFRETE, SITUACAO, NFE, CHV_NFE)"
                       " values (4, '2024-03-01', '001', '002', '5917', '0', 'P', 0, '%1');"
                       "insert into DEVCONSIG_ITENS (NDOCUM, NDOCUM1, CDMRC, QUANTIDADE, QTDE_DEVOL, PRUNIT, ICMS, CFOP) values"
                       " ('8', 4, 'K2', 1, 1, 0.4, 0, '5102')")
            .arg(chave4));
    // Consignment 4 comes first although the header names 5 and the row of 4 was added last: the
    // references follow the items' consignment numbers.
    EXPECT_EQ(comTag(linhas(DocumentoConsignacaoNfe::Devolucao, 8), "BA02"),
              QStringList({"BA02|" + chave4 + "|", QStringLiteral("BA02|" CHAVE_CONSIG_5 "|")}));
    EXPECT_EQ(comTag(linhas(DocumentoConsignacaoNfe::Devolucao, 7), "BA02"), QStringList{"BA02|" CHAVE_CONSIG_5 "|"})
        << "an empty return names its consignment on its header";

    // Consignment 5 keeps its key, so a single missing one among several is enough to refuse the
    // whole return.
    sql(QStringLiteral("update CABCONSIG set CHV_NFE = null where NDOCUM = 4"));
    const QStringList antes = estado();
    script.clearMessages();
    exporta(Lista::DevolucaoUmaNota, 8);
    EXPECT_EQ(estado(), antes) << "nothing numbered";
    // The folder must be empty outright, which holds because the calls before this one went
    // through linhas() and not through an export.
    EXPECT_TRUE(QDir(pasta()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    // An assertion and not an expectation, because the next line reads element 0.
    ASSERT_EQ(script.texts().size(), 1);
    // The message has to name 4, the consignment without a key, and not the header's 5; the blank
    // after the number rules out one that merely begins with 4.
    EXPECT_TRUE(script.texts()[0].startsWith(QStringLiteral("A consignação 4 "))) << script.texts()[0].toStdString();
}

} // namespace
