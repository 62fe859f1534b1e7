// The EFD ICMS/IPI file of purchases posted as the clerk posts them, imported from the suppliers'
// NF-e files and typed in the purchase entry: block C in the codes of the file's own version, each
// item as its note gives it, the analytic records of every note and block E's settlement, the
// participants by their kind, and a purchase the file cannot declare named to the clerk.
#include "tests/purchases/AmbienteCompras.h"
#include "tests/purchases/NotaXmlTeste.h"

#include "fiscal/efd/CarregaTxt.h"
#include "fiscal/efd/FormasEfd.h"
#include "fiscal/efd/Unt_Sintegra.h"
#include "purchases/RegrasCompras.h"
#include "platform/ReportText.h"
#include "tests/fiscal/VerificadorEfd.h"

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// The access key of a test note: state, year and month, the issuer's document in fourteen places,
// model, series, number, emission form, code and check digit.
QString ChaveNota(const char* aamm, const char* emitente, int numero)
{
    return QStringLiteral("35") + QLatin1String(aamm) + QLatin1String(emitente) + QStringLiteral("55001") +
           QStringLiteral("%1").arg(numero, 9, 10, QLatin1Char('0')) + QStringLiteral("1") +
           QStringLiteral("%1").arg(numero, 8, 10, QLatin1Char('0')) + QStringLiteral("0");
}

class EfdComprasTest : public AmbienteCompras {
protected:
    EfdComprasTest()
    {
        RegistraJanelaEfd();
        tdb.exec("insert into ESTADO (CDEST, CDIBGE, DESCREST) values ('SP', '35', 'SAO PAULO');"
                 "insert into CIDADE (CODCID, CIDADE, CODNFE) values (1, 'SAO PAULO', 3550308);"
                 "insert into BAIRRO (CODBAI, BAIRRO) values (1, 'CENTRO');"
                 "update LOJA set RAZAO = 'LOJA UM COMERCIO LTDA', CGC = '33.000.167/0001-01', ESTADO = 'SP', INSCEST = '110042490114',"
                 " CODCID = 1, PERFIL = 'A', IND_ATIV = '1', CEP = '01001-000', ENDERECO = 'PRACA DA SE', NUMERO = 1, CODBAI = 1,"
                 " CONT_NOME = 'CARLA CONTADORA', CONT_CPF = '123.456.789-09', CONT_CRC = 'SP-123456/O-1', CONT_CODCID = 1,"
                 " CONT_EMAIL = 'carla@contab.com.br' where CDLOJA = '001';"
                 "update FORNEC set INSCEST = '110042490114', CDCID = 1, ENDERECO = 'RUA DAS FABRICAS', NUMERO = '10'"
                 " where CDFRN = 10;"
                 // A person, and a company whose register also keeps its partner's CPF.
                 "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO, STATUS, CPF, ENDERECO, CDCID)"
                 " values (12, 'JOSE PRODUTOR RURAL', 'JOSE', 'F', 'A', '52998224725', 'SITIO BOA VISTA', 1);"
                 "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO, STATUS, CGC, CPF, ENDERECO, CDCID)"
                 " values (13, 'GAMA DISTRIBUIDORA LTDA', 'GAMA', 'F', 'A', '44555666000181', '11144477735', 'AV DOS ATACADOS', 1);"
                 "insert into UNIDADE (CDUND, DESCRUND) values ('UN', 'UNIDADE');"
                 "update MERCAD set CDUND = 'UN';"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, CDUND) values ('P3', 'ARRUELA', 'A', 'UN');"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, PEDFORN) values ('P3', '', '001', 'A', 0, 0);"
                 // A store of the Simples Nacional issues under a CSOSN; the register keeps the
                 // product's regular CST beside it, or not at all.
                 "insert into IMPOSTOMERC (CDMRC, NCM, ORIGMERC, ESPECIETRIB, CST) values ('P1', '73181500', '0', '500', '60');"
                 "insert into IMPOSTOMERC (CDMRC, NCM, ORIGMERC, ESPECIETRIB, CST) values ('P2', '73181600', '1', '00 ', '00');"
                 "insert into IMPOSTOMERC (CDMRC, NCM, ORIGMERC, ESPECIETRIB) values ('P3', '73182200', '2', '101');"
                 // The orders the notes deliver, their lines known by the suppliers' codes.
                 "insert into CABPEDFORN (NPEDIDO, CDFRN, CDLOJA, SITUACAO, PRAZO1) values (120, 10, '001', 'P', 30);"
                 "insert into CABPEDFORN (NPEDIDO, CDFRN, CDLOJA, SITUACAO, PRAZO1) values (121, 12, '001', 'P', 30);"
                 "insert into CABPEDFORN (NPEDIDO, CDFRN, CDLOJA, SITUACAO, PRAZO1) values (122, 13, '001', 'P', 30)");
        for (int pedido : {120, 121, 122})
            for (const char* linha : {"'P1', 'AZUL', 'A-1', 1000000, 0.1235", "'P2', '', 'B-2', 1000000, 10",
                                      "'P2', '', 'B-3', 1000000, 100", "'P2', '', 'B-4', 1000000, 50",
                                      "'P3', '', 'C-3', 1000000, 2.5"})
                tdb.exec(QStringLiteral("insert into MERCPEDFORNEC (SEQUENCIA, NPEDIDO, CDFRN, CDLOJA, CDMRC, COR, CDMRCFRN, QUANTPED, "
                                        "PRUNIT, SITUACAO) values (%1, %2, %3, '001', %4, 'P')")
                             .arg(++sequencia)
                             .arg(pedido)
                             .arg(pedido == 120 ? 10 : pedido == 121 ? 12 : 13)
                             .arg(QLatin1String(linha)));
        script.clearMessages();
    }

    // A note of supplier 10 (or of `emitente`) with one duplicate, its items and totals.
    static NotaXml nota(int numero, const QString& itens, const QString& total, const char* aamm = "1403")
    {
        NotaXml n;
        n.processada = true;
        n.numero = QString::number(numero);
        n.chave = ChaveNota(aamm, "11222333000181", numero);
        n.emissao = QLatin1String(aamm) == QLatin1String("1403") ? QStringLiteral("<dhEmi>2014-03-05T10:20:30-03:00</dhEmi>")
                                                                 : QStringLiteral("<dEmi>2011-12-20</dEmi>");
        n.itens = itens;
        n.total = total;
        n.cobranca = QStringLiteral("<cobr><dup><nDup>001</nDup><dVenc>2014-04-04</dVenc><vDup>10.00</vDup></dup></cobr>");
        return n;
    }
    // Imports the note into a new purchase, delivering `pedido`, picks the form's freight code
    // `frete` (its position in the list) and saves it, paid.
    void importaESalva(const NotaXml& n, const QString& pedido, int frete = 1)
    {
        const QString caminho = pasta.filePath(QStringLiteral("nota%1.xml").arg(n.numero));
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(n.xml());
        f.close();
        abreCompra([&](TFrm_DetalhesCabCompras& c) {
            digita(c.Edt_Pedido, pedido);
            script.chooseFile(caminho);
            QTest::mouseClick(c.sbCarregarXML, Qt::LeftButton);
            c.CbxFrete->setFocus();
            QTest::keyClick(c.CbxFrete, Qt::Key_Home);
            for (int i = 0; i < frete; ++i)
                QTest::keyClick(c.CbxFrete, Qt::Key_Down);
            EXPECT_EQ(c.CbxFrete->currentIndex(), frete);
            salvaImportada(c);
        });
        ASSERT_EQ(gravado(QStringLiteral("select count(*) from CABCOMPRAS where NDOCUM = '%1'").arg(n.numero)), QStringList{"1"})
            << script.texts().join('|').toStdString();
    }
    // The file of the store's month.
    QStringList gera(const QDate& inicio)
    {
        efd::CarregaTxt g(tdb.db(), QStringLiteral("001"), inicio, inicio.addMonths(1).addDays(-1));
        const QString arquivo = pasta.filePath(QStringLiteral("efd.txt"));
        g.Gera(arquivo);
        semChave = g.ComprasSemChave();
        QFile f(arquivo);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QStringList l = report::fromWindows1252(f.readAll()).split(QStringLiteral("\r\n"));
        l.removeAll(QString());
        return l;
    }
    static QStringList comCodigo(const QStringList& linhas, const char* codigo)
    {
        return linhas.filter(QRegularExpression(QStringLiteral("^\\|%1\\|").arg(QLatin1String(codigo))));
    }
    // Field `n` (REG is 1) of a line.
    static QString campo(const QString& linha, int n) { return linha.section(QLatin1Char('|'), n, n); }
    // The lines of the note that holds `chave`: its C100 and the C170 and C190 below it.
    static QStringList daNota(const QStringList& linhas, const QString& chave)
    {
        QStringList r;
        bool dentro = false;
        for (const QString& l : linhas) {
            if (l.startsWith(QLatin1String("|C100|")))
                dentro = campo(l, 9) == chave;
            else if (!l.startsWith(QLatin1String("|C170|")) && !l.startsWith(QLatin1String("|C190|")))
                dentro = false;
            if (dentro)
                r << l;
        }
        return r;
    }

    const VerificadorEfd verificador{QStringLiteral(TOLVAR_SOURCE_DIR "/tests/fiscal/dados/efd-icms-ipi.json")};
    QTemporaryDir pasta;
    QStringList semChave;
    int sequencia = 1000;
};

// The empty fields after an item's ICMS-ST amount in the layout of 2014: IND_APUR to COD_CTA.
const QString kFimC170(19, QLatin1Char('|'));

const char* const kTotalUmItem = "<vBC>0</vBC><vICMS>0</vICMS><vProd>10.00</vProd><vIPI>0</vIPI>";

// The form's four freight codes ("0 - Por conta de terceiros", "1 - Por conta do emitente", "2 -
// Por conta do destinatário", "3 - Sem cobrança de frete") in the codes of each file's version:
// as they are until 2011 (none as 9), then the sender (the issuer) 0, the recipient 1, a third
// party 2, none 9.
TEST_F(EfdComprasTest, TheFreightCodesOfTheFormGoInTheCodesOfTheFilesVersion)
{
    const struct {
        int frete;
        const char* ate2011;
        const char* desde2012;
    } casos[] = {{0, "0", "2"}, {1, "1", "0"}, {2, "2", "1"}, {3, "9", "9"}};
    int numero = 500;
    for (const auto& c : casos)
        for (const char* aamm : {"1403", "1112"}) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.frete).arg(QLatin1String(aamm)).toStdString());
            importaESalva(nota(++numero, ItemXml("B-2", "PORCA", "1.0000", "10.00", "<ICMS40><orig>0</orig><CST>40</CST></ICMS40>",
                                                 "", "10.00"),
                               QLatin1String(kTotalUmItem), aamm),
                          QStringLiteral("120"), c.frete);
        }
    for (const auto& [inicio, versao] : {std::pair{QDate(2014, 3, 1), "008"}, std::pair{QDate(2011, 12, 1), "004"}}) {
        SCOPED_TRACE(versao);
        const QStringList arquivo = gera(inicio);
        EXPECT_EQ(campo(arquivo.value(0), 2), QLatin1String(versao));
        EXPECT_EQ(verificador.Verifica(arquivo), QStringList());
        QStringList fretes, esperados;
        for (const QString& c100 : comCodigo(arquivo, "C100"))
            fretes << campo(c100, 8) + QLatin1Char('=') + campo(c100, 17);
        int n = 500;
        for (const auto& c : casos)
            for (const char* aamm : {"1403", "1112"}) {
                ++n;
                if ((QLatin1String(aamm) == QLatin1String("1403")) == (inicio.year() == 2014))
                    esperados << QStringLiteral("%1=%2").arg(n).arg(QLatin1String(inicio.year() == 2014 ? c.desde2012 : c.ate2011));
            }
        EXPECT_EQ(fretes, esperados);
    }
}

// One note with a price of five decimals, an item of a product kept with a CSOSN, exit CFOPs
// of the supplier, two items of one CST, CFOP and rate and the note's IPI; a person's note and a
// company's whose register keeps a CPF too; and a purchase typed without a key in the month.
TEST_F(EfdComprasTest, EachNoteGivesItsItemsAnalyticRecordsAndTheMonthsSettlement)
{
    const QString itens =
        // 1000 x 0,12345 is the note's 123,45; the price is kept with four decimals (0,1235).
        ItemXml("A-1", "PARAFUSO", "1000.0000", "0.12345", "<ICMS60><orig>0</orig><CST>60</CST></ICMS60>", "", "123.45", "5405")
        + ItemXml("B-3", "PORCA", "2.0000", "100.00",
                  "<ICMS00><orig>1</orig><CST>00</CST><vBC>200.00</vBC><pICMS>12.00</pICMS><vICMS>24.00</vICMS></ICMS00>",
                  "<IPITrib><pIPI>5.00</pIPI><vIPI>10.00</vIPI></IPITrib>", "200.00", "6102")
        + ItemXml("B-4", "PORCA", "1.0000", "50.00",
                  "<ICMS00><orig>1</orig><CST>00</CST><vBC>50.00</vBC><pICMS>12.00</pICMS><vICMS>6.00</vICMS></ICMS00>", "",
                  "50.00", "6102")
        + ItemXml("C-3", "ARRUELA", "3.0000", "2.50", "<ICMSSN101><orig>2</orig><CSOSN>101</CSOSN></ICMSSN101>", "", "7.50",
                  "5102");
    importaESalva(nota(601, itens,
                       QStringLiteral("<vBC>250.00</vBC><vICMS>30.00</vICMS><vProd>380.95</vProd><vIPI>10.00</vIPI>")),
                  QStringLiteral("120"));
    EXPECT_EQ(gravado("select ITEM, VLITEM, BASEICMS, VALORICMS from MERCCOMPRAS where NDOCUM = '601' order by ITEM"),
              QStringList({"1|123.45|0.00|0.00", "2|200.00|200.00|24.00", "3|50.00|50.00|6.00", "4|7.50|0.00|0.00"}));

    NotaXml pessoa = nota(602, ItemXml("B-2", "PORCA", "1.0000", "10.00", "<ICMS40><orig>0</orig><CST>40</CST></ICMS40>", "",
                                       "10.00"),
                          QLatin1String(kTotalUmItem));
    pessoa.emitente = QStringLiteral("<emit><CPF>52998224725</CPF><xNome>JOSE PRODUTOR RURAL</xNome></emit>");
    pessoa.chave = ChaveNota("1403", "52998224725000", 602);
    importaESalva(pessoa, QStringLiteral("121"));
    NotaXml gama = pessoa;
    gama.numero = QStringLiteral("603");
    gama.emitente = QStringLiteral("<emit><CNPJ>44555666000181</CNPJ><xNome>GAMA DISTRIBUIDORA LTDA</xNome></emit>");
    gama.chave = ChaveNota("1403", "44555666000181", 603);
    importaESalva(gama, QStringLiteral("122"));

    // A purchase typed by hand in the month: no access key to declare it by.
    salva([](TFrm_DetalhesCabCompras& f) {
        incluiItem(f, QStringLiteral("P2"), QString(), 1000, 0.1235, QStringLiteral("PORCA"));
        MemTable& t = *f.ClientDataSetProdutos;
        t.edit();
        t.fieldByName("PERCICMS") = 18.0;
        t.fieldByName("DESCONTO") = 0.01;
        t.post();
    }, [&](TFrm_DetalhesCabCompras& f) {
        digitaESai(f.Edt_Fornec, QStringLiteral("11"));
        digitaData(f.Dtp_Emissao, QDate(2014, 3, 20));
    });
    // Its item's values worked from what was typed: 1000 x 0,1235, less 1000 x 0,01, at 18 %.
    EXPECT_EQ(gravado("select VLITEM, BASEICMS, VALORICMS from MERCCOMPRAS where NDOCUM = '31'"),
              QStringList{"123.50|113.50|20.43"});

    const QStringList arquivo = gera(QDate(2014, 3, 1));
    EXPECT_EQ(verificador.Verifica(arquivo), QStringList());
    EXPECT_EQ(daNota(arquivo, ChaveNota("1403", "11222333000181", 601)),
              (QStringList{
                  "|C100|0|1|F10|55|00|1|601|" + ChaveNota("1403", "11222333000181", 601) + "|05032014|" +
                      QDate::currentDate().toString(QStringLiteral("ddMMyyyy")) +
                      "|390,95|1|0,00|0,00|380,95|0|0,00|0,00|0,00|250,00|30,00|0,00|0,00|10,00|0,00|0,00|0,00|0,00|",
                  // The regular CST kept beside the CSOSN; the ST sale's entry is the purchase for resale under it.
                  "|C170|1|P1|PARAFUSO|1000,00000|UN|123,45|0,00|1|060|1403||0,00|0,00|0,00|0,00|0,00|0,00|" +
                      kFimC170,
                  "|C170|2|P2|PORCA|2,00000|UN|200,00|0,00|1|100|2102||200,00|12,00|24,00|0,00|0,00|0,00|" +
                      kFimC170,
                  "|C170|3|P2|PORCA|1,00000|UN|50,00|0,00|1|100|2102||50,00|12,00|6,00|0,00|0,00|0,00|" +
                      kFimC170,
                  // A CSOSN without a CST kept: other situations.
                  "|C170|4|P3|ARRUELA|3,00000|UN|7,50|0,00|1|290|1102||0,00|0,00|0,00|0,00|0,00|0,00|" +
                      kFimC170,
                  "|C190|060|1403|0,00|123,45|0,00|0,00|0,00|0,00|0,00|0,00||",
                  "|C190|100|2102|12,00|260,00|250,00|30,00|0,00|0,00|0,00|10,00||",
                  "|C190|290|1102|0,00|7,50|0,00|0,00|0,00|0,00|0,00|0,00||"}));
    // The month's credit is the notes' ICMS; no exit, so it is carried over.
    EXPECT_EQ(comCodigo(arquivo, "E110"),
              QStringList{"|E110|0,00|0,00|0,00|0,00|30,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|30,00|0,00|"});
    EXPECT_EQ(comCodigo(arquivo, "E100"), QStringList{"|E100|01032014|31032014|"});
    // One document a participant, by its kind; the typed purchase's supplier keeps none.
    QStringList documentos;
    for (const QString& l : comCodigo(arquivo, "0150"))
        documentos << campo(l, 2) + QLatin1Char('|') + campo(l, 5) + QLatin1Char('|') + campo(l, 6);
    EXPECT_EQ(documentos, (QStringList{"F10|11222333000181|", "F12||52998224725", "F13|44555666000181|"}));
    EXPECT_EQ(semChave, QStringList{"nota 31 de 11 - BETA COMERCIO SA (20/03/2014)"});

    // The clerk writes the month through the window: the file, and the purchase left out, named.
    script.onForm<TFrm_Sintegra>([&](TFrm_Sintegra& j) {
        for (auto [edit, dia] : {std::pair{j.Data1, QDate(2014, 3, 1)}, std::pair{j.Data2, QDate(2014, 3, 31)}}) {
            edit->setFocus();
            edit->setSelectedSection(QDateTimeEdit::DaySection);
            QTest::keyClicks(edit, dia.toString(QStringLiteral("ddMMyyyy")));
        }
        script.clearMessages();
        script.chooseFile(pasta.filePath(QStringLiteral("marco.txt")));
        j.TFrame21->Btn_Salvar->click();
        j.TFrame21->_SairGrp->click();
    });
    EXPECT_TRUE(ExecutaEntradaMenu(*principal, QStringLiteral("Efd")));
    ASSERT_EQ(script.texts().size(), 2) << script.texts().join('|').toStdString();
    EXPECT_EQ(script.texts().at(1), "As compras abaixo não têm a chave de acesso da NF-e gravada e ficaram fora do bloco C do "
                                    "arquivo:\rnota 31 de 11 - BETA COMERCIO SA (20/03/2014)");
    QFile marco(pasta.filePath(QStringLiteral("marco.txt")));
    ASSERT_TRUE(marco.open(QIODevice::ReadOnly));
    EXPECT_EQ(report::fromWindows1252(marco.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts), arquivo);
}

// The value forms behind those lines, for what the postings above do not reach.
TEST(FormasEfdCompra, FreightCstAndEntryCfop)
{
    const struct {
        const char* compra;
        int versao;
        const char* arquivo;
    } fretes[] = {{"0", 4, "0"}, {"1", 4, "1"}, {"2", 4, "2"}, {"3", 4, "9"}, {"9", 4, "9"}, {"", 4, "9"},
                  {"0", 5, "2"}, {"1", 5, "0"}, {"2", 5, "1"}, {"3", 5, "9"}, {"9", 20, "9"}, {"", 20, "9"}};
    for (const auto& f : fretes)
        EXPECT_EQ(efd::IndicadorFreteEfd(QLatin1String(f.compra), f.versao), QLatin1String(f.arquivo)) << f.compra << " " << f.versao;
    const struct {
        const char *origem, *cst, *codigo, *esperado;
    } csts[] = {{"0", "60", "500", "060"}, {"2", "", "101", "290"}, {"", "", "", "090"}, {"1", "", "60 ", "160"},
                {"", "0", "102", "000"},   {"3", "", "000", "000"}, {"0", "", "900", "090"}};
    for (const auto& c : csts)
        EXPECT_EQ(efd::CstIcmsEfd(QLatin1String(c.origem), QLatin1String(c.cst), QLatin1String(c.codigo)), QLatin1String(c.esperado))
            << c.cst << "/" << c.codigo;
    const struct {
        const char *nota, *entrada;
    } cfops[] = {{"5102", "1102"}, {"6.102", "2102"}, {"7101", "3101"}, {"5405", "1403"}, {"6404", "2403"}, {"5402", "1401"},
                 {"5401", "1401"}, {"1102", "1102"}, {"2.403", "2403"}, {"5910", "1910"}, {"", ""}};
    for (const auto& c : cfops)
        EXPECT_EQ(CfopEntradaCompra(QLatin1String(c.nota)), QLatin1String(c.entrada)) << c.nota;
}

} // namespace
