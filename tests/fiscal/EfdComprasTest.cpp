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
#include "sales/LancamentoVenda.h"
#include "platform/ReportText.h"
#include "fiscal/efd/VerificadorEfd.h"
#include "tests/fiscal/LinhasEfd.h"

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

using linhasefd::campo;
using linhasefd::comCodigo;
using linhasefd::daNota;

// The access key of a test note: state, year and month, the issuer's document in fourteen places,
// model, series, number, emission form, code and check digit (the import refuses a key whose check
// digit is wrong: it once ended every test key in 0).
QString ChaveNota(const char* aamm, const char* emitente, int numero, int serie = 1, const char* modelo = "55")
{
    return ChaveNotaXml(emitente, numero, aamm, serie, modelo);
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
    // `frete` (its position in the list), types the day the goods came in (`entrada`; two days
    // after a note of March 2014 or of December 2011 when none is given) and saves it, paid.
    void importaESalva(const NotaXml& n, const QString& pedido, int frete = 1, QDate entrada = {})
    {
        if (!entrada.isValid())
            entrada = n.emissao.contains(QLatin1String("2014-03-05")) ? QDate(2014, 3, 7) : QDate(2011, 12, 22);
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
            digitaData(c.Dtp_Entrada, entrada);
            salvaImportada(c);
        });
        ASSERT_EQ(gravado(QStringLiteral("select count(*) from CABCOMPRAS where NDOCUM = '%1'").arg(n.numero)), QStringList{"1"})
            << script.texts().join('|').toStdString();
    }
    // A purchase typed by the clerk from its paper copy: note `numero` of supplier 10 with the
    // model, series and key typed, issued on 20/03/2014 and entered on `entrada` (21/03/2014 when
    // none is given), one item of 2 x `preco` of P2 at 12 % (the supplier's CFOP 5102), paid at 30
    // days; saved when `salvar` (the question answered), else only tried. The messages of the save.
    QStringList digitaCompra(const QString& chave, const char* modelo, const char* serie, bool salvar, int numero = 31,
                             double preco = 100, QDate entrada = {})
    {
        if (!entrada.isValid())
            entrada = QDate(2014, 3, 21);
        script.clearMessages();
        abreCompra([&](TFrm_DetalhesCabCompras& f) {
            digitaESai(f.Edt_nota, QString::number(numero));
            digitaESai(f.Edt_Modelo, QLatin1String(modelo));
            digitaESai(f.Edt_serie, QLatin1String(serie));
            f.Edt_Chave->setFocus();
            QTest::keyClicks(f.Edt_Chave, chave);
            digitaESai(f.Edt_Fornec, QStringLiteral("10"));
            digitaData(f.Dtp_Emissao, QDate(2014, 3, 20));
            digitaData(f.Dtp_Entrada, entrada);
            digitaESai(f.Edt_Valor, QString::number(2 * preco));
            QTest::keyClick(f.RgPagar->Item(0), Qt::Key_Space);
            f.PageControl1->setCurrentWidget(f.TabCobranca);
            digitaESai(f.Edt_Prazo[0], QStringLiteral("30"));
            f.ListaProdutos = [&](TFrm_DetalhesCabCompras& h, const QString&) {
                incluiItem(h, QStringLiteral("P2"), QString(), 2, preco, QStringLiteral("PORCA"));
                MemTable& t = *h.ClientDataSetProdutos;
                t.edit();
                t.fieldByName("PERCICMS") = 12.0;
                t.fieldByName("CFOP") = QStringLiteral("5102");
                t.post();
            };
            f.ListaParcelas = [](TFrm_DetalhesCabCompras&, const QString&) {};
            f.Mercadorias->click();
            script.answer(ui::Button::Yes);
            f.Parcelas->click();
            if (salvar) {
                script.answer(ui::Button::Yes);   // Confirma a gravação ?
                script.answer(ui::Button::No);    // no print
            }
            script.clearMessages();
            f.Salvar->click();
            respostas = script.texts();
            if (f.isVisible())
                sai(f);
        });
        return respostas;
    }
    // The file of the store's month.
    QStringList gera(const QDate& inicio)
    {
        efd::CarregaTxt g(tdb.db(), QStringLiteral("001"), inicio, inicio.addMonths(1).addDays(-1));
        const QString arquivo = pasta.filePath(QStringLiteral("efd.txt"));
        g.Gera(arquivo);
        // The settlement kept, as the window commits it.
        tdb.db().defaultTransaction().commit();
        semChave = g.ComprasSemChave();
        QFile f(arquivo);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QStringList l = report::fromWindows1252(f.readAll()).split(QStringLiteral("\r\n"));
        l.removeAll(QString());
        return l;
    }

    const VerificadorEfd verificador{QStringLiteral(TOLVAR_SOURCE_DIR "/fiscal/efd/dados/efd-icms-ipi.json")};
    QTemporaryDir pasta;
    QStringList semChave;
    QStringList respostas;
    int sequencia = 1000;
};

// The empty fields after an item's ICMS-ST amount in the layout of 2014: IND_APUR to COD_CTA.
const QString kFimC170(19, QLatin1Char('|'));

// The questions of a save that goes through.
const QStringList kGravada{"Confirma a gravação ?", "Deseja imprimir a compra agora ?"};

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
    pessoa.chave = ChaveNota("1403", "00052998224725", 602);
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
        digitaData(f.Dtp_Entrada, QDate(2014, 3, 21));
    });
    // Its item's values worked from what was typed: 1000 x 0,1235, less 1000 x 0,01, at 18 %.
    EXPECT_EQ(gravado("select VLITEM, BASEICMS, VALORICMS from MERCCOMPRAS where NDOCUM = '31'"),
              QStringList{"123.50|113.50|20.43"});
    EXPECT_EQ(gravado("select DTEMISSAO, DTENTR from CABCOMPRAS where NDOCUM = '31'"), QStringList{"2014-03-20|2014-03-21"});

    const QStringList arquivo = gera(QDate(2014, 3, 1));
    EXPECT_EQ(verificador.Verifica(arquivo), QStringList());
    EXPECT_EQ(daNota(arquivo, ChaveNota("1403", "11222333000181", 601)),
              (QStringList{
                  "|C100|0|1|F10|55|00|1|601|" + ChaveNota("1403", "11222333000181", 601) + "|05032014|07032014" +
                      "|390,95|1|0,00|0,00|380,95|0|0,00|0,00|0,00|250,00|30,00|0,00|0,00|10,00|0,00|0,00|0,00|0,00|",
                  // The regular CST kept beside the CSOSN; the ST sale's entry is the purchase for resale under it.
                  "|C170|1|P1|PARAFUSO|1000,00000|UN|123,45|0,00|0|060|1403||0,00|0,00|0,00|0,00|0,00|0,00|" +
                      kFimC170,
                  "|C170|2|P2|PORCA|2,00000|UN|200,00|0,00|0|100|2102||200,00|12,00|24,00|0,00|0,00|0,00|" +
                      kFimC170,
                  "|C170|3|P2|PORCA|1,00000|UN|50,00|0,00|0|100|2102||50,00|12,00|6,00|0,00|0,00|0,00|" +
                      kFimC170,
                  // A CSOSN without a CST kept: other situations.
                  "|C170|4|P3|ARRUELA|3,00000|UN|7,50|0,00|0|290|1102||0,00|0,00|0,00|0,00|0,00|0,00|" +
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

// A purchase typed from the paper copy, its key typed as the DANFE prints it (in groups of four):
// the key is kept, and the note is in block C with its credit in the month's settlement (the key
// field was read-only, so a typed purchase was always left out with its credit). A key of another
// note is refused at the save, saying which part disagrees, and nothing is saved.
TEST_F(EfdComprasTest, ATypedPurchaseKeepsItsKeyAndAKeyOfAnotherNoteIsRefused)
{
    const QString chave = ChaveNota("1403", "11222333000181", 31);
    const QString outroDigito = chave.left(43) + QString::number((chave.right(1).toInt() + 1) % 10);
    const struct {
        const char* nome;
        QString chave;
        const char* modelo;
        const char* serie;
        QString mensagem;
    } recusas[] = {
        {"check digit", outroDigito, "55", "1",
         "O dígito verificador da chave de acesso " + outroDigito + " não confere: a chave foi digitada ou lida errada."},
        {"issuer", ChaveNota("1403", "44555666000181", 31), "55", "1",
         "O CNPJ/CPF do emitente na chave de acesso (44555666000181) não é o do fornecedor (11222333000181)."},
        {"model", chave, "01", "1", "O modelo na chave de acesso (55) não é o modelo da nota (01)."},
        {"series", chave, "55", "2", "A série na chave de acesso (1) não é a série da nota (2)."},
        {"number", ChaveNota("1403", "11222333000181", 32), "55", "1",
         "O número na chave de acesso (32) não é o número da nota (31)."},
        {"43 places", chave.left(43), "55", "1",
         "A chave de acesso da NF-e tem 44 dígitos (a informada tem 43 caracteres: " + chave.left(43) + ")."},
    };
    for (const auto& r : recusas) {
        SCOPED_TRACE(r.nome);
        EXPECT_EQ(digitaCompra(r.chave, r.modelo, r.serie, false), QStringList{r.mensagem});
        EXPECT_EQ(gravado("select count(*) from CABCOMPRAS where NDOCUM = '31'"), QStringList{"0"});
    }

    // In groups of four, as the DANFE prints it: kept as its 44 places.
    QString agrupada;
    for (int i = 0; i < 44; i += 4)
        agrupada += chave.mid(i, 4) + (i < 40 ? QStringLiteral(" ") : QString());
    EXPECT_EQ(digitaCompra(agrupada, "55", "1", true), kGravada);
    EXPECT_EQ(gravado("select CHV_NFE, DTEMISSAO, DTENTR from CABCOMPRAS where NDOCUM = '31'"),
              QStringList{chave + "|2014-03-20|2014-03-21"});
    const QStringList arquivo = gera(QDate(2014, 3, 1));
    EXPECT_EQ(verificador.Verifica(arquivo), QStringList());
    EXPECT_TRUE(semChave.isEmpty());
    const QStringList nota = daNota(arquivo, chave);
    ASSERT_EQ(nota.size(), 3) << arquivo.join('\n').toStdString();
    EXPECT_TRUE(nota[0].startsWith("|C100|0|1|F10|55|00|1|31|" + chave + "|20032014|21032014|200,00|"));
    EXPECT_EQ(nota[2], "|C190|100|1102|12,00|200,00|200,00|24,00|0,00|0,00|0,00|0,00||");
    EXPECT_EQ(comCodigo(arquivo, "E110"),
              QStringList{"|E110|0,00|0,00|0,00|0,00|24,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|24,00|0,00|"});
}

// The credit a month carries over is the next month's earlier balance: kept when the month's file
// is written, it goes on through a month with only a purchase and a month without documents (every
// month once started from zero).
TEST_F(EfdComprasTest, AMonthsCreditIsCarriedToTheNextMonthsThroughTheirFiles)
{
    EXPECT_EQ(digitaCompra(ChaveNota("1403", "11222333000181", 31), "55", "1", true), kGravada);
    EXPECT_EQ(comCodigo(gera(QDate(2014, 3, 1)), "E110"),
              QStringList{"|E110|0,00|0,00|0,00|0,00|24,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|24,00|0,00|"});
    // April: a purchase of 2 x 25,00 at 12 %, issued in March and entered in April.
    EXPECT_EQ(digitaCompra(ChaveNota("1403", "11222333000181", 32), "55", "1", true, 32, 25, QDate(2014, 4, 2)), kGravada);
    const QStringList abril = gera(QDate(2014, 4, 1));
    EXPECT_EQ(verificador.Verifica(abril), QStringList());
    EXPECT_EQ(comCodigo(abril, "E110"),
              QStringList{"|E110|0,00|0,00|0,00|0,00|6,00|0,00|0,00|0,00|24,00|0,00|0,00|0,00|30,00|0,00|"});
    const QStringList maio = gera(QDate(2014, 5, 1));
    EXPECT_EQ(verificador.Verifica(maio), QStringList());
    EXPECT_EQ(comCodigo(maio, "E110"),
              QStringList{"|E110|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|30,00|0,00|0,00|0,00|30,00|0,00|"});
    EXPECT_EQ(gravado("select DTINICIAL || '|' || DTFINAL || '|' || SLDCREDORANT || '|' || SLDCREDORTRANSP from APURACAOICMS "
                      "where CDLOJA = '001' order by DTINICIAL"),
              (QStringList{"2014-03-01|2014-03-31|0.00|24.00", "2014-04-01|2014-04-30|24.00|30.00",
                           "2014-05-01|2014-05-31|30.00|30.00"}));
}

// An entry belongs to the month of its entry date: a note issued on 28/02 and entered on 03/03 is
// in March's file (it was in February's, with an entry date after the period's end), its supplier
// and its items declared there; and an item's discount on the note is written in C170 (it was 0,00).
TEST_F(EfdComprasTest, ANoteEnteredAfterItsMonthIsInTheMonthOfItsEntryWithItsItemsDiscount)
{
    NotaXml n = nota(701,
                     ItemXml("B-3", "PORCA", "2.0000", "100.00",
                             "<ICMS00><orig>1</orig><CST>00</CST><vBC>195.00</vBC><pICMS>12.00</pICMS><vICMS>23.40</vICMS></ICMS00>",
                             "", "200.00", "6102")
                         .replace(QStringLiteral("</prod>"), QStringLiteral("<vDesc>5.00</vDesc></prod>")),
                     QStringLiteral("<vBC>195.00</vBC><vICMS>23.40</vICMS><vProd>200.00</vProd><vDesc>5.00</vDesc>"));
    n.emissao = QStringLiteral("<dhEmi>2014-02-28T16:00:00-03:00</dhEmi>");
    n.chave = ChaveNota("1402", "11222333000181", 701);
    importaESalva(n, QStringLiteral("120"), 1, QDate(2014, 3, 3));
    EXPECT_EQ(gravado("select VLITEM, VLDESC from MERCCOMPRAS where NDOCUM = '701'"), QStringList{"200.00|5.00"});

    const QStringList fevereiro = gera(QDate(2014, 2, 1));
    EXPECT_EQ(verificador.Verifica(fevereiro), QStringList());
    EXPECT_TRUE(comCodigo(fevereiro, "C100").isEmpty());
    EXPECT_TRUE(comCodigo(fevereiro, "0150").isEmpty()) << "no participant that no record names";
    EXPECT_TRUE(comCodigo(fevereiro, "0200").isEmpty());

    const QStringList marco = gera(QDate(2014, 3, 1));
    EXPECT_EQ(verificador.Verifica(marco), QStringList());
    EXPECT_EQ(daNota(marco, n.chave),
              (QStringList{"|C100|0|1|F10|55|00|1|701|" + n.chave +
                               "|28022014|03032014|195,00|1|5,00|0,00|200,00|0|0,00|0,00|0,00|195,00|23,40|0,00|0,00|0,00|0,00|0,00|"
                               "0,00|0,00|",
                           "|C170|1|P2|PORCA|2,00000|UN|200,00|5,00|0|100|2102||195,00|12,00|23,40|0,00|0,00|0,00|" + kFimC170,
                           "|C190|100|2102|12,00|195,00|195,00|23,40|0,00|0,00|0,00|0,00||"}));
    EXPECT_EQ(campo(comCodigo(marco, "0150").value(0), 2), "F10");
    EXPECT_EQ(comCodigo(marco, "0200").size(), 1);
}

// The store's own notes: a month with a purchase of 200,00 at 12 % (credit 24,00) and two sales of
// 100,00, one in the state at 18 % and one to another state at 12 % (debits 30,00), posted as the
// sales window posts them and exported with their keys, declares 6,00 of ICMS due, and its
// obligation; each sale a C100 of the store's own issue with its analytic records from the note's
// own figures (its PIS and COFINS too) and no items, a cancelled note its key only. A sale without
// a key stays out.
TEST_F(EfdComprasTest, TheStoresOwnNotesDebitTheMonthAndItsIcmsDueIsDeclared)
{
    EXPECT_EQ(digitaCompra(ChaveNota("1403", "11222333000181", 31), "55", "1", true), kGravada);
    tdb.exec("update LOJA set TP1 = '3' where CDLOJA = '001';"
             "insert into ESTADO (CDEST, CDIBGE, DESCREST) values ('RJ', '33', 'RIO DE JANEIRO');"
             "insert into CIDADE (CODCID, CIDADE, CODNFE) values (2, 'RIO DE JANEIRO', 3304557);"
             "insert into OPFISCAL (CFOP, DESCROP) values ('5102', 'VENDA DE MERCADORIA');"
             "insert into OPFISCAL (CFOP, DESCROP) values ('6102', 'VENDA DE MERCADORIA FORA DO ESTADO');"
             "insert into CLIENTES (CDCLIE, NOME, TIPO, CGC, INSCEST, INDIEDEST, ENDRES, NUMERO, BAIRES, CIDRES, ESTRES, CEPRES,"
             " CONSUMIDOR) values (20, 'ALFA COMERCIO LTDA', 'J', '98765432000110', '110042490114', '1', 'RUA UM', '1', 1, 1, 'SP',"
             " '01001000', 'N');"
             "insert into CLIENTES (CDCLIE, NOME, TIPO, CGC, INSCEST, INDIEDEST, ENDRES, NUMERO, BAIRES, CIDRES, ESTRES, CEPRES,"
             " CONSUMIDOR) values (21, 'BETA COMERCIO LTDA', 'J', '11444777000161', '88765432', '1', 'RUA DOIS', '2', 1, 2, 'RJ',"
             " '20040002', 'N');"
             "insert into MERCAD (CDMRC, DESCRMERC, STATUS, CDUND) values ('P4', 'PARAFUSO', 'A', 'UN');"
             "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, PEDFORN) values ('P4', '', '001', 'A', 10, 0);"
             "insert into IMPOSTOMERC (CDMRC, NCM, ORIGMERC, ESPECIETRIB, CST, TIPOPIS, ESPECIECOFINS)"
             " values ('P4', '73181500', '0', '00', '00', '01', '01')");
    const auto vende = [&](int numero, int cliente, const char* cfop, double icms, const QString& chave) {
        tdb.exec(QStringLiteral("insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDCLIE, CFOP, DTVND, DTSAIDA, TIPO, NFE, SUBTOTAL,"
                                " TOTBOLETO) values ('001', %1, 'V', %2, '%3', '2014-03-10', '2014-03-11', '1', 0, 100, 100)")
                     .arg(numero)
                     .arg(cliente)
                     .arg(QLatin1String(cfop)));
        VendaLancada v;
        v.loja = QStringLiteral("001");
        v.numero = numero;
        v.data = QDate(2014, 3, 10);
        v.cliente = cliente;
        v.usuario = QStringLiteral("ANA");
        v.momento = QDateTime(QDate(2014, 3, 10), QTime(9, 0));
        v.dePedidos = true;
        v.gerarFinanceiro = false;
        ItemVendaLancado i;
        i.item = 1;
        i.produto = QStringLiteral("P4");
        i.loja = QStringLiteral("001");
        i.unidade = QStringLiteral("UN");
        i.quantidade = 1;
        i.preco = 100;
        i.icms = icms;
        i.cfop = QLatin1String(cfop);
        v.itens = {i};
        LancaVenda(tdb.db().defaultTransaction(), v);
        // The export numbers the note; the clerk records the key it got.
        tdb.exec(QStringLiteral("update CABVENDAS set NFE = %1, CHV_NFE = '%2' where CDLOJA = '001' and NBOLETO = %3")
                     .arg(QString::number(numero - 900), chave)
                     .arg(numero));
        tdb.db().defaultTransaction().commitRetaining();
    };
    const QString dentro = ChaveNota("1403", "33000167000101", 1);
    const QString fora = ChaveNota("1403", "33000167000101", 2);
    const QString cancelada = ChaveNota("1403", "33000167000101", 3);
    vende(901, 20, "5102", 18, dentro);
    vende(902, 21, "6102", 18, fora);
    vende(903, 20, "5102", 18, cancelada);
    // The second sale's freight by the store (the note's mode 0), paid in cash.
    tdb.exec("update CABVENDAS set CANCELADO = 'S' where NBOLETO = 903;"
             "update CABVENDAS set CONTAFRETE = '0', TIPO = '0' where NBOLETO = 902;"
             "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDCLIE, DTVND) values ('001', 904, 'V', 21, '2014-03-12')");

    efd::CarregaTxt g(tdb.db(), QStringLiteral("001"), QDate(2014, 3, 1), QDate(2014, 3, 31));
    g.vencimentoIcms = QDate(2014, 4, 9);
    g.codigoReceita = QStringLiteral("046-2");
    const QString caminho = pasta.filePath(QStringLiteral("proprias.txt"));
    g.Gera(caminho);
    tdb.db().defaultTransaction().commit();
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList arquivo = report::fromWindows1252(f.readAll()).split(QStringLiteral("\r\n"));
    arquivo.removeAll(QString());

    EXPECT_EQ(verificador.Verifica(arquivo), QStringList());
    EXPECT_EQ(daNota(arquivo, dentro),
              (QStringList{"|C100|1|0|C20|55|00|1|1|" + dentro +
                               "|10032014|11032014|100,00|1|0,00|0,00|100,00|1|0,00|0,00|0,00|100,00|18,00|0,00|0,00|0,00|0,65|3,00|"
                               "0,00|0,00|",
                           "|C190|000|5102|18,00|100,00|100,00|18,00|0,00|0,00|0,00|0,00||"}));
    EXPECT_EQ(daNota(arquivo, fora).value(1), "|C190|000|6102|12,00|100,00|100,00|12,00|0,00|0,00|0,00|0,00||");
    EXPECT_EQ(campo(daNota(arquivo, fora).value(0), 13) + campo(daNota(arquivo, fora).value(0), 17), "00")
        << "IND_PGTO in cash, IND_FRT by the issuer";
    EXPECT_EQ(daNota(arquivo, cancelada), QStringList{"|C100|1|0||55|02|1|3|" + cancelada + QString(21, QLatin1Char('|'))});
    EXPECT_EQ(comCodigo(arquivo, "C100").size(), 4) << "the purchase and the three exported notes";
    EXPECT_EQ(comCodigo(arquivo, "C170").size(), 1) << "only the purchase's item";
    EXPECT_EQ(comCodigo(arquivo, "E110"),
              QStringList{"|E110|30,00|0,00|0,00|0,00|24,00|0,00|0,00|0,00|0,00|6,00|0,00|6,00|0,00|0,00|"});
    EXPECT_EQ(comCodigo(arquivo, "E116"), QStringList{"|E116|000|6,00|09042014|046-2|||||032014|"});
    QStringList participantes;
    for (const QString& l : comCodigo(arquivo, "0150"))
        participantes << campo(l, 2);
    EXPECT_EQ(participantes, (QStringList{"F10", "C20", "C21"}));
    // The note's rates stay on the sale as its export left them: the file only reads.
    EXPECT_EQ(gravado("select ICMS from MERCVENDAS where NBOLETO in (901, 902) order by NBOLETO"), (QStringList{"18.00", "18.00"}));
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
