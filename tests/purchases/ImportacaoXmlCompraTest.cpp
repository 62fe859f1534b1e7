// The purchase entry filled from a supplier's NF-e file: the reading rules, the refusals, the
// items matched to the typed orders, the duplicates, the access key and the registration of a
// missing supplier, on XML files written by the tests themselves.
#include "tests/purchases/AmbienteCompras.h"
#include "tests/purchases/NotaXmlTeste.h"

#include "core/ErroAplicacao.h"
#include "core/MenuPrincipal.h"
#include "db/Field.h"
#include "purchases/ImportacaoXmlCompra.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

namespace {

// ------------------------------------------------------------------ the reading rules

TEST(RegrasXmlCompra, CodesNumbersDatesAndPrices)
{
    // Each rule is a prefix and the number of characters to compare. "BR1QX123456789" also begins
    // with BR1, but it must follow the BR1QX rule: cut to 12 it is "BR1QX1234567", equal to the
    // order's code without its blank, while 13 characters would not match. Under WT:8 the note's
    // code becomes "WT123456", so the seven characters of "WT12345" do not match.
    const QList<PrefixoCodigoFornecedor> entregues = LePrefixosCodigoFornecedor(QStringLiteral("BR1QX:12,WTWA:13,BR1:13,WT:8"));
    const struct {
        const char* nota;
        const char* pedido;
        bool confere;
    } codigos[] = {
        {"BR1QX123456789", "BR1QX 1234567", true},   // 12 characters against 13 without the blank
        {"br1qx123456789", "BR1QX1234567", true},
        {"BR1QX123456789", "BR1QX1234568", false},
        {"WT12345678901", "WT123456", true},
        {"WT12345678901", "WT12345", false},
        {"ABC-1", "abc-1", true},                     // no rule: the whole code, any case
        {"ABC-1", "ABC-10", false},
        {"ABC-1", "ABC -1", false},                   // blanks count without a rule
    };
    for (const auto& c : codigos)
        EXPECT_EQ(CodigoDoPedidoConfere(QString::fromLatin1(c.nota), QString::fromLatin1(c.pedido), entregues), c.confere)
            << c.nota << " / " << c.pedido;
    // An empty list compares whole codes.
    EXPECT_FALSE(CodigoDoPedidoConfere(QStringLiteral("WT12345678901"), QStringLiteral("WT123456"), {}));
    // Reads the rules in force, which without a setting are the four delivered ones. The cases
    // above pass their own list and do not depend on it.
    EXPECT_EQ(PrefixosCodigoFornecedor().size(), 4) << "the delivered rules without a setting";

    // The tolerance is 2 % of the order's price, both ways and with the limit included: against
    // 10, the prices 10.20 and 9.80 pass while 10.201 and 9.79 differ. With an order price of 0 a
    // positive price differs, and 0 against 0 does not.
    const struct {
        double nota, pedido;
        bool difere;
    } precos[] = {{10.20, 10, false}, {10.201, 10, true}, {9.80, 10, false}, {9.79, 10, true}, {5, 0, true}, {0, 0, false}};
    for (const auto& p : precos)
        EXPECT_EQ(PrecoDifereDoPedido(p.nota, p.pedido), p.difere) << p.nota << " / " << p.pedido;

    // The date is taken as the note writes it, with the time and the offset left aside.
    EXPECT_EQ(DataDaNota(QStringLiteral("2014-03-05T10:20:30-03:00")), QDate(2014, 3, 5));
    EXPECT_EQ(DataDaNota(QStringLiteral("2011-12-31")), QDate(2011, 12, 31));
    // An impossible or missing date gives an invalid QDate and no exception, so it is for the
    // caller to test isValid().
    EXPECT_FALSE(DataDaNota(QStringLiteral("2011-02-30")).isValid());
    EXPECT_FALSE(DataDaNota(QString()).isValid());
    // The note's point becomes the comma used on the screen; the decimals are kept as written.
    EXPECT_EQ(DecimalDaNota(QStringLiteral("1234.50")), QStringLiteral("1234,50"));
    bool ok = false;
    EXPECT_EQ(ValorDaNota(QStringLiteral("2.0000"), &ok), 2.0);
    // Empty text gives no value but leaves ok true, so an absent optional tag can be told from a
    // malformed number, which sets ok to false.
    EXPECT_FALSE(ValorDaNota(QString(), &ok).has_value());
    EXPECT_TRUE(ok);
    ValorDaNota(QStringLiteral("12,5"), &ok);
    EXPECT_FALSE(ok) << "the file writes its numbers with a point";
}

TEST(RegrasXmlCompra, TheReaderAnswersPathsAndRefusesWhatANoteNeverHolds)
{
    // The note is wrapped in nfeProc and NFe, as a processed file is, so that finding infNFe below
    // the root is tested too.
    const NoXmlNfe d = LeXmlNfe("<nfeProc><NFe><infNFe><ide><nNF>12</nNF></ide><det><prod><xProd>A</xProd></prod></det>"
                                "<det><prod><xProd>B</xProd></prod></det></infNFe></NFe></nfeProc>");
    const NoXmlNfe* inf = InfNfeDoXml(d);
    // Stops the test here, since the next lines dereference the pointer.
    ASSERT_TRUE(inf);
    EXPECT_EQ(inf->le(QStringLiteral("ide/nNF")), QStringLiteral("12"));
    // A missing last element and a missing whole branch both read as empty text: a caller need not
    // check each level, but it cannot tell an absent tag from an empty one.
    EXPECT_EQ(inf->le(QStringLiteral("ide/serie")), QString());
    EXPECT_EQ(inf->le(QStringLiteral("emit/enderEmit/xBairro")), QString());
    // Repeated elements come back in document order, so index 1 is product B. The size is asserted
    // first because that index is used next.
    ASSERT_EQ(inf->todos(QStringLiteral("det")).size(), 2u);
    EXPECT_EQ(inf->todos(QStringLiteral("det"))[1]->le(QStringLiteral("prod/xProd")), QStringLiteral("B"));
    EXPECT_FALSE(ProtocoloDoXml(d));

    // In order: an entity declared in the file, an external DTD, a root left unclosed, an empty
    // file, and a file whose blanks alone fill the size limit, so that its tags take it past.
    const QByteArray recusados[] = {
        "<!DOCTYPE NFe [<!ENTITY x \"yyyy\">]><NFe><infNFe><ide><nNF>&x;</nNF></ide></infNFe></NFe>",
        "<!DOCTYPE NFe SYSTEM \"file:///etc/passwd\"><NFe/>",
        "<NFe><infNFe><ide><nNF>1</nNF></ide></infNFe>",
        "",
        QByteArray("<NFe>") + QByteArray(kTamanhoMaximoXmlNfe, ' ') + "</NFe>",
    };
    // The text is cut to 60 characters so that a failure on the oversized file does not print all
    // of it.
    for (const QByteArray& r : recusados)
        EXPECT_THROW(LeXmlNfe(r), ErroDeEntrada) << r.left(60).toStdString();

    // The marker is recognised in any letter case, on the last line of a longer file or in a file
    // of a single line.
    EXPECT_TRUE(XmlEhConsulta("<retConsSitNFe/>\n<x>ResultadoConsulta</x>"));
    EXPECT_TRUE(XmlEhConsulta("<a>resultadoconsulta</a>"));
    EXPECT_FALSE(XmlEhConsulta("<NFe><infNFe/></NFe>\n"));
}

// ------------------------------------------------------------------ the import on the entry

const QString kTresDuplicatasXml = QStringLiteral(
    "<cobr><fat><nFat>4321</nFat></fat>"
    "<dup><nDup>001</nDup><dVenc>2014-04-04</dVenc><vDup>400.00</vDup></dup>"
    "<dup><nDup>002</nDup><dVenc>2014-05-04</dVenc><vDup>400.00</vDup></dup>"
    "<dup><nDup>003</nDup><dVenc>2014-06-03</dVenc><vDup>434.50</vDup></dup></cobr>");

// Fixture for the import on the entry window. It adds to the purchase environment an order with
// lines for the different matching outcomes, writes each note to a numbered file, answers the file
// dialog with it and turns the window's in-memory tables into strings that can be compared.
class ImportacaoXmlCompraTest : public AmbienteCompras {
protected:
    ImportacaoXmlCompraTest()
    {
        // The store's CNPJ is punctuated while the notes carry bare digits, so comparing them must
        // ignore punctuation. The order of the 110 lines matters: WT12345 comes before WT123456 to
        // catch a match on too short a code, and DUP1 stands on two lines to show which of them
        // wins. P2 gets no PRVENDA1 here, and product 7 has a one-digit code on purpose.
        tdb.exec("update LOJA set CGC = '33.000.167/0001-01' where CDLOJA = '001';"
                 "update FORNEC set CGC = '77888999000181' where CDFRN = 20;"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, PRVENDA1) values ('7', 'DIVERSOS', 'A', 1);"
                 "update MERCAD set PRVENDA1 = 19.9 where CDMRC = 'P1';"
                 "insert into ESTADO (CDEST, DESCREST) values ('SP', 'SAO PAULO');"
                 // Order 110: supplier 10, store 001, its lines in the order they are read.
                 "insert into CABPEDFORN (NPEDIDO, CDFRN, CDLOJA, SITUACAO, PRAZO1) values (110, 10, '001', 'P', 30);"
                 "insert into MERCPEDFORNEC (NPEDIDO, CDFRN, CDLOJA, CDMRC, COR, CDMRCFRN, QUANTPED, PRUNIT, SITUACAO)"
                 " values (110, 10, '001', 'P1', 'AZUL', 'BR1QX 1234567', 2, 10, 'P');"
                 "insert into MERCPEDFORNEC (NPEDIDO, CDFRN, CDLOJA, CDMRC, COR, CDMRCFRN, QUANTPED, PRUNIT, SITUACAO)"
                 " values (110, 10, '001', 'P1', 'VERDE', 'WT12345', 1, 4, 'P');"
                 "insert into MERCPEDFORNEC (NPEDIDO, CDFRN, CDLOJA, CDMRC, COR, CDMRCFRN, QUANTPED, PRUNIT, SITUACAO)"
                 " values (110, 10, '001', 'P2', '', 'WT123456', 1, 5, 'P');"
                 "insert into MERCPEDFORNEC (NPEDIDO, CDFRN, CDLOJA, CDMRC, COR, CDMRCFRN, QUANTPED, PRUNIT, SITUACAO)"
                 " values (110, 10, '001', '7', '', 'abc-1', 1, 3, 'P');"
                 "insert into MERCPEDFORNEC (NPEDIDO, CDFRN, CDLOJA, CDMRC, COR, CDMRCFRN, QUANTPED, PRUNIT, SITUACAO)"
                 " values (110, 10, '001', 'P1', 'VERDE', 'DUP1', 1, 8, 'P');"
                 "insert into MERCPEDFORNEC (NPEDIDO, CDFRN, CDLOJA, CDMRC, COR, CDMRCFRN, QUANTPED, PRUNIT, SITUACAO)"
                 " values (110, 10, '001', 'P2', '', 'DUP1', 1, 8, 'P');"
                 // A purchase of note 556 of supplier 10 entered in the other store.
                 "insert into CABCOMPRAS (CDFRN, NDOCUM, CDLOJA, DTEMISSAO) values (10, '556', '002', '2026-01-06')");
        // Tests compare the whole list of messages, so nothing from the set-up may stay in it.
        script.clearMessages();
    }

    QString arquivo(const QByteArray& conteudo)
    {
        // A new name per call: the counter gives nota1.xml, nota2.xml and so on, and a test can
        // work out the path of the last file from arquivos.
        const QString caminho = pasta.filePath(QStringLiteral("nota%1.xml").arg(++arquivos));
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // The destructor closes the file on return, so its content is on disk before the window
        // opens the path.
        f.write(conteudo);
        return caminho;
    }
    // Types the order and loads the file as the clerk does.
    void carrega(TFrm_DetalhesCabCompras& f, const QByteArray& conteudo, const QString& pedido = QStringLiteral("110"))
    {
        // An order number already in the field is not typed again, so a test may load the order
        // first and import afterwards.
        if (f.Edt_Pedido->text() != pedido)
            digita(f.Edt_Pedido, pedido);
        // The answer must be queued before the click, because the dialog asks for it while the
        // click is being handled.
        script.chooseFile(arquivo(conteudo));
        QTest::mouseClick(f.sbCarregarXML, Qt::LeftButton);
    }
    // Walks the table from the first record to the end and leaves the cursor there. Values come as
    // plain text: 10.2000 reads as "10.2", and an empty field leaves nothing between its bars.
    static QStringList linhas(MemTable& t, std::initializer_list<const char*> campos)
    {
        QStringList r;
        for (t.first(); !t.eof(); t.next()) {
            QStringList c;
            for (const char* campo : campos)
                c << t.fieldByName(QLatin1String(campo)).asString();
            r << c.join(QLatin1Char('|'));
        }
        return r;
    }
    static QStringList itensXml(TFrm_DetalhesCabCompras& f)
    {
        // This order of columns is the key to the expected strings: the sixth is the order's
        // price, the seventh whether the note's price differs from it, and the last the selling
        // price.
        return linhas(*f.ClientDataSetProdutos, {"ITEM", "CDMRC", "CDMRCFRN", "nPedido", "COR", "PrUnitPed", "PrUnitPedDif",
                                                 "DESCRMERC", "QUANTFAT", "PRUNIT", "PERCICMS", "IPI", "PERCIPI", "PRVENDA"});
    }
    static QStringList parcelasXml(TFrm_DetalhesCabCompras& f)
    {
        // An empty last column means that the instalment has no carrier.
        return linhas(*f.ClientDataSetParcelas,
                      {"NPARCELA", "NDOCUM", "CDFRN", "CDLOJA", "CODCONTA", "DTVENCIM", "VALOR", "CDMPG", "CDFRNFRETE"});
    }

    QTemporaryDir pasta;
    int arquivos = 0;
};

// The bare notes here have an Id that is no key ("NFe3514"): only the processed one brings a key.
TEST_F(ImportacaoXmlCompraTest, BareAndProcessedNotesFillTheSameEntryOnlyTheProcessedOneTheKey)
{
    struct Caso {
        bool processada;
        const char* emissao;
        QDate data;
    };
    // The first two cases write the issue date with time and offset, the third in the older
    // date-only tag. The rest of the expected entry is the same, apart from the key and the terms.
    const Caso casos[] = {{false, "<dhEmi>2014-03-05T10:20:30-03:00</dhEmi>", QDate(2014, 3, 5)},
                          {true, "<dhEmi>2014-03-05T10:20:30-03:00</dhEmi>", QDate(2014, 3, 5)},
                          {false, "<dEmi>2011-12-31</dEmi>", QDate(2011, 12, 31)}};
    // Holds the item and instalment rows of the first case, which the later ones must repeat
    // exactly.
    QStringList primeiro;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.emissao);
        NotaXml n;
        n.processada = c.processada;
        n.emissao = QString::fromLatin1(c.emissao);
        // One item per outcome: a prefix rule with a blank in the order's code, a prefix rule with
        // a similar shorter code on the order, a whole code in another case, a code on two order
        // lines, and a code the order does not have.
        n.itens = ItemXml("BR1QX123456789", "PARAFUSO DA NOTA", "2.0000", "10.2000")
                  + ItemXml("WT12345678901", "PORCA DA NOTA", "1.0000", "5.1005", "<ICMSSN102><CSOSN>102</CSOSN></ICMSSN102>", "")
                  + ItemXml("ABC-1", "SERVICO AVULSO", "1.0000", "3.00")
                  + ItemXml("DUP1", "ARRUELA", "1.0000", "8.00")
                  + ItemXml("ZZZ9", "SEM PEDIDO", "1.0000", "1.00");
        n.cobranca = kTresDuplicatasXml;
        abreCompra([&](TFrm_DetalhesCabCompras& f) {
            script.clearMessages();
            carrega(f, n.xml());
            EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join('|').toStdString();
            // carrega has just raised arquivos, so it is the number of the file now loaded.
            EXPECT_EQ(f.LblXml->text(), QStringLiteral("Xml: ") + pasta.filePath(QStringLiteral("nota%1.xml").arg(arquivos)));
            EXPECT_EQ(f.Dtp_Emissao->date(), c.data);
            EXPECT_DOUBLE_EQ(f.Edt_Valor->Value(), 1234.5);
            EXPECT_EQ(f.Edt_Chave->text(),
                      c.processada ? QStringLiteral("35140311222333000181550010000043211000043210") : QString());
            QStringList cabecalho{f.Edt_Fornec->text(), f.LblFornecedor1->text(), f.Edt_nota->text(), f.Edt_Modelo->text(),
                                  f.Edt_serie->text(), f.Edt_CfOp->text()};
            // The amounts are compared as numbers, so the display format of the fields does not
            // matter here.
            for (TCurencyEdit* e : {f.Edt_BaseIcms, f.Edt_ValIcms, f.Edt_Frete, f.Edt_ValSeguro, f.Edt_Desconto,
                                    f.edt_ValIpi, f.Edt_ValPis, f.Edt_ValCofins})
                cabecalho << QString::number(e->Value());
            EXPECT_EQ(cabecalho, QStringList({"10", "ACME INDUSTRIA LTDA", "4321", "55", "1", "1102", "100", "18", "50",
                                              "1.5", "2.25", "1.02", "3.1", "4.2"}));
            // The IPI of 1.02 is 5 % of 2 x 10.20. Item 5 has no order line, so its order number
            // is empty and its order price is 0, which counts as a difference. Items 2 and 4 end
            // empty because P2 has no selling price.
            EXPECT_EQ(itensXml(f),
                      QStringList({// the first 12 characters against the order's code without its blank; 2 % above
                                   "1|P1|BR1QX 1234567|110|AZUL|10|False|PARAFUSO|2|10.2|18|1.02|5|19.9",
                                   // WT123456, not WT12345; 2,01 % above; a group outside the six, no IPI
                                   "2|P2|WT123456|110||5|True|PORCA|1|5.1005||0|0|",
                                   // the whole code in any case; a one-digit product shows the note's text
                                   "3|7|ABC-1|110||3|False|SERVICO AVULSO|1|3|18|1.02|5|1",
                                   // two order lines match: the one read last
                                   "4|P2|DUP1|110||8|False|PORCA|1|8|18|1.02|5|",
                                   "5||ZZZ9|||0|True|SEM PEDIDO|1|1|18|1.02|5|"}));
            // One past the five items read, so an item added by hand does not take a number
            // already in use.
            EXPECT_EQ(f.ProximoItem, 6);
            // NDOCUM comes from the duplicate's own number and not from the note's. The three
            // values add up to the note's 1234.50.
            EXPECT_EQ(parcelasXml(f), QStringList({"1|001|10|001|7|2014-04-04|400|BOL|", "2|002|10|001|7|2014-05-04|400|BOL|",
                                                   "3|003|10|001|7|2014-06-03|434.5|BOL|"}));
            // The terms are the days from issue to due date: from 5 March 2014 to 4 April, 4 May
            // and 3 June are 30, 60 and 90. The note issued in 2011 gives other terms and is left
            // out.
            if (c.data == QDate(2014, 3, 5)) {
                EXPECT_EQ(f.Prazos().mid(0, 3), QStringList({"30", "60", "90"}));
            }
            // The duplicates already serve as confirmed instalments, so saving is offered without
            // building them first.
            EXPECT_TRUE(f.Salvar->isVisibleTo(&f));
            EXPECT_TRUE(f.ParcelasConfirmadas);
            if (primeiro.isEmpty())
                primeiro = itensXml(f) + parcelasXml(f);
            else
                EXPECT_EQ(itensXml(f) + parcelasXml(f), primeiro);
            sai(f);
        });
    }
}

// The note is the supplier's exit: the purchase is the entry of the same operation, on its items and
// on its header (the last item's), as the fiscal file declares it; an entry code stays as it is.
TEST_F(ImportacaoXmlCompraTest, ThePurchaseTakesTheEntryCfopOfTheSuppliersExitCfop)
{
    // Both items carry the same taxes, so the CFOP is what sets the two apart on the fiscal side.
    const char* kIcms = "<ICMS00><orig>0</orig><pICMS>18.00</pICMS></ICMS00>";
    const char* kIpi = "<IPITrib><pIPI>5.00</pIPI><vIPI>1.02</vIPI></IPITrib>";
    // Mostly the first digit moves, 5 to 1 and 6 to 2, but 6405 becomes 2403, so changing that
    // digit is not enough. A code written with a point, "5.102", is read as 5102. In each case the
    // header repeats the code of the second item.
    const struct {
        const char* primeiro;
        const char* segundo;
        const char* itens;
        const char* cabecalho;
    } casos[] = {{"5102", "6405", "1102|2403", "2403"}, {"6102", "5.102", "2102|1102", "1102"}, {"1102", "5910", "1102|1910", "1910"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.itens);
        NotaXml n;
        n.itens = ItemXml("BR1QX123456789", "PARAFUSO DA NOTA", "2.0000", "10.2000", kIcms, kIpi, "", c.primeiro)
                  + ItemXml("ZZZ9", "SEM PEDIDO", "1.0000", "1.00", kIcms, kIpi, "", c.segundo);
        n.cobranca = kTresDuplicatasXml;
        abreCompra([&](TFrm_DetalhesCabCompras& f) {
            carrega(f, n.xml());
            EXPECT_EQ(linhas(*f.ClientDataSetProdutos, {"CFOP"}).join(QLatin1Char('|')), QLatin1String(c.itens));
            EXPECT_EQ(f.Edt_CfOp->text(), QLatin1String(c.cabecalho));
            sai(f);
        });
    }
}

// A bare note carries its access key in infNFe's Id ("NFe" and the 44 places): it is kept, and saved
// with the purchase, as the authorisation's key of a processed note is (that one first); an Id of
// another form gives no key.
TEST_F(ImportacaoXmlCompraTest, ABareNoteKeepsTheKeyOfItsIdAndAProcessedOneTheAuthorisations)
{
    const QString daNota = QStringLiteral("35140311222333000181550010000043211000043210");
    // In the processed case the Id and the authorisation's key end differently, which shows which
    // of them wins. Letters are accepted in the issuer's places but not in the last place, and a
    // prefix other than NFe gives no key even with 44 good digits after it.
    const struct {
        bool processada;
        QString id;
        QString chave;
    } casos[] = {{false, QStringLiteral("NFe") + daNota, daNota},
                 // the letters an alphanumeric CNPJ puts in the issuer's places
                 {false, QStringLiteral("NFe35140312ABC34501DE35550010000043211000043210"),
                  QStringLiteral("35140312ABC34501DE35550010000043211000043210")},
                 {true, QStringLiteral("NFe35140311222333000181550010000043219999999999"), daNota},
                 {false, QStringLiteral("NFe3514031122233300018155001000004321100004321"), QString()},   // 43 places
                 {false, QStringLiteral("CTe") + daNota, QString()},
                 {false, QStringLiteral("NFe3514031122233300018155001000004321100004321X"), QString()}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.id.toStdString());
        NotaXml n;
        n.processada = c.processada;
        n.id = c.id;
        n.itens = ItemXml("DUP1", "ARRUELA", "1.0000", "8.00");
        abreCompra([&](TFrm_DetalhesCabCompras& f) {
            carrega(f, n.xml());
            EXPECT_EQ(f.Edt_Chave->text(), c.chave);
            sai(f);
        });
    }
    NotaXml n;
    n.id = QStringLiteral("NFe") + daNota;
    // The amounts agree so that the purchase can be saved: 4 x 5.00 is the note's 20.00 and the
    // value of its single duplicate.
    n.itens = ItemXml("WT12345678901", "PORCA DA NOTA", "4.0000", "5.00");
    n.total = QStringLiteral("<vProd>20.00</vProd>");
    n.cobranca = QStringLiteral("<cobr><dup><nDup>A1</nDup><dVenc>2014-04-04</dVenc><vDup>20.00</vDup></dup></cobr>");
    abreCompra([&](TFrm_DetalhesCabCompras& f) {
        carrega(f, n.xml());
        salvaImportada(f);
    });
    // Read from the table, so the key is shown to be stored and not just displayed.
    EXPECT_EQ(gravado("select CHV_NFE from CABCOMPRAS where NDOCUM = '4321'"), QStringList{daNota});
}

TEST_F(ImportacaoXmlCompraTest, WhatIsRefusedStopsBeforeAnyItemIsRead)
{
    // A sound note on which the others are based: the copies change one thing each, so a refusal
    // has a single cause.
    NotaXml boa;
    boa.itens = ItemXml("DUP1", "ARRUELA", "1.0000", "8.00");
    boa.cobranca = kTresDuplicatasXml;
    NotaXml repetida = boa;
    repetida.numero = QStringLiteral("556");
    NotaXml numeroRuim = boa;
    numeroRuim.total = QStringLiteral("<vProd>12,50</vProd>");
    NotaXml semEmitente = boa;
    semEmitente.emitente = QStringLiteral("<emit><xNome>SEM DOCUMENTO</xNome></emit>");
    const QByteArray xmlBom = boa.xml();
    struct Caso {
        const char* nome;
        QByteArray conteudo;
        const char* mensagem;
        // Whether the note number typed beforehand is gone after the refusal. It is cleared for a
        // consultation file, a file without infNFe and a note already entered, and kept for the
        // other three.
        bool notaVazia;
    };
    // The consultation case is a whole sound note with one line added, so that last line alone
    // must refuse it. The DOCTYPE case drops the first line of the file, because an XML
    // declaration may stand only at the very start.
    const Caso casos[] = {
        {"consulta na última linha", xmlBom + "\n<retorno>ResultadoConsulta</retorno>",
         "Xml é de Consulta. Não é Danfe de Compra. Verifique...", true},
        {"sem infNFe", "<NFe><outra/></NFe>", "Não foi possivel ler o cabeçalho da xml. Verifique...", true},
        {"DOCTYPE", "<!DOCTYPE NFe [<!ENTITY e \"x\">]>" + xmlBom.mid(xmlBom.indexOf('\n') + 1),
         "O arquivo XML declara um DOCTYPE ou entidades e não foi aceito.", false},
        {"já entrada em outra loja", repetida.xml(), "Este documento já foi cadastrado para este fornecedor.", true},
        {"emitente sem CNPJ nem CPF", semEmitente.xml(), "O emitente da nota não tem CNPJ nem CPF. Verifique...", false},
        {"total que não é número", numeroRuim.xml(), "O valor \"12,50\" da nota não é um número. Verifique...", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        abreCompra([&](TFrm_DetalhesCabCompras& f) {
            // Puts a number in the field, so that a cleared field can be told from an untouched
            // one.
            digitaESai(f.Edt_nota, QStringLiteral("77"));
            script.clearMessages();
            carrega(f, c.conteudo);
            // The whole list is compared, so a second message would fail the test too.
            EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(c.mensagem)});
            EXPECT_EQ(f.Edt_nota->text().isEmpty(), c.notaVazia);
            EXPECT_TRUE(f.ClientDataSetProdutos->isEmpty());
            EXPECT_TRUE(f.ClientDataSetParcelas->isEmpty());
            EXPECT_FALSE(f.Salvar->isVisibleTo(&f));
            sai(f);
        });
    }
    // The order number first; a cancelled dialog changes nothing.
    abreCompra([&](TFrm_DetalhesCabCompras& f) {
        // Requests are counted from here because the script still holds those of the refusals
        // above.
        const size_t pedidos = script.fileRequests().size();
        digitaESai(f.Edt_nota, QStringLiteral("77"));
        QTest::mouseClick(f.sbCarregarXML, Qt::LeftButton);
        EXPECT_EQ(script.lastText(), QStringLiteral("Obrigatório informar número do pedido"));
        EXPECT_TRUE(f.Edt_Pedido->hasFocus());
        // Without an order number the file dialog is not even opened.
        EXPECT_EQ(script.fileRequests().size(), pedidos);
        digita(f.Edt_Pedido, QStringLiteral("110"));
        // An empty path is how the script cancels the dialog.
        script.chooseFile(QString());
        script.clearMessages();
        QTest::mouseClick(f.sbCarregarXML, Qt::LeftButton);
        // The dialog did open this time; asserted because back() on the next line needs a request
        // to exist.
        ASSERT_EQ(script.fileRequests().size(), pedidos + 1);
        EXPECT_EQ(script.fileRequests().back().caption, QStringLiteral("Arquivo XML"));
        EXPECT_TRUE(script.texts().isEmpty());
        EXPECT_TRUE(f.LblXml->text().isEmpty());
        sai(f);
    });
}

TEST_F(ImportacaoXmlCompraTest, AnotherFirmsNoteIsImportedOnlyOnConfirmationAndANoteWithoutBillingKeepsSaveHidden)
{
    NotaXml n;
    n.processada = true;
    // Differs from the CNPJ of store 001, so the import has to ask before it goes on.
    n.destino = QStringLiteral("44555666000181");
    n.itens = ItemXml("DUP1", "ARRUELA", "1.0000", "8.00");
    for (const ui::Button resposta : {ui::Button::No, ui::Button::Yes}) {
        abreCompra([&](TFrm_DetalhesCabCompras& f) {
            // Queued before the load, which asks the question while it runs.
            script.answer(resposta);
            carrega(f, n.xml());
            ASSERT_FALSE(script.texts().isEmpty());
            // The question shows both numbers, the note's and the store's, the latter as bare
            // digits although it is registered with punctuation.
            EXPECT_TRUE(script.texts()[0].contains(QStringLiteral("44555666000181")));
            EXPECT_TRUE(script.texts()[0].contains(QStringLiteral("33000167000101")));
            EXPECT_EQ(f.ClientDataSetProdutos->recordCount(), resposta == ui::Button::Yes ? 1 : 0);
            // The access key follows the answer like the items do: a refused note leaves no trace
            // of it in the entry.
            EXPECT_EQ(f.Edt_Chave->text().isEmpty(), resposta == ui::Button::No);
            // No duplicates: no instalments and no save until the clerk builds them.
            EXPECT_TRUE(f.ClientDataSetParcelas->isEmpty());
            EXPECT_FALSE(f.Salvar->isVisibleTo(&f));
            EXPECT_FALSE(f.ParcelasConfirmadas);
            sai(f);
        });
    }
}

TEST_F(ImportacaoXmlCompraTest, AMissingSupplierAndCarrierAreRegisteredOnceAndARefusedOneLeavesNothing)
{
    NotaXml n;
    n.emitente = QStringLiteral(
        "<emit><CNPJ>44555666000181</CNPJ><xNome>NOVA FABRICA LTDA</xNome><xFant>NOVA</xFant>"
        "<enderEmit><xLgr>RUA DAS FLORES</xLgr><nro>120</nro><xCpl>SALA 2</xCpl><xBairro>Vila Nova</xBairro>"
        "<cMun>3550308</cMun><xMun>SAO PAULO</xMun><UF>SP</UF><CEP>01234567</CEP><fone>1133334444</fone></enderEmit>"
        "<IE>123456789</IE></emit>");
    // This CNPJ is also that of store 001, but no row of FORNEC has it, so the carrier counts as
    // missing. The carrier has no trade name, district or municipality code, which shows in the
    // row read below.
    n.transporte = QStringLiteral("<transp><modFrete>0</modFrete><transporta><CNPJ>33000167000101</CNPJ>"
                                  "<xNome>VELOZ CARGAS</xNome><xEnder>AV BRASIL 9</xEnder><xMun>Campinas</xMun><UF>SP</UF>"
                                  "</transporta></transp>");
    n.itens = ItemXml("DUP1", "ARRUELA", "1.0000", "8.00");
    n.cobranca = kTresDuplicatasXml;
    // The first turn registers both; the second must find them by CNPJ and show no message.
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        abreCompra([&](TFrm_DetalhesCabCompras& f) {
            script.clearMessages();
            carrega(f, n.xml());
            const QStringList avisos = vez == 0 ? QStringList{"CNPJ do fornecedor não encontrado. Cadastro realizado",
                                                              "CNPJ do transportador não encontrado. Cadastro realizado"}
                                                : QStringList{};
            EXPECT_EQ(script.texts(), avisos);
            EXPECT_EQ(f.LblFornecedor1->text(), QStringLiteral("NOVA FABRICA LTDA"));
            EXPECT_EQ(f.LblNome->text(), QStringLiteral("VELOZ CARGAS"));
            EXPECT_EQ(f.ClientDataSetProdutos->recordCount(), 1);
            script.clearMessages();
            sai(f);
        });
    }
    // The left joins keep the carrier, which has no district. District and city names are stored
    // in capitals, a missing trade name takes the company name, and the carrier's missing CEP
    // reads as eight blanks.
    EXPECT_EQ(gravado("select f.TIPO, f.RAZAO, f.FANTASIAFORNEC, f.CGC, f.ENDERECO, f.NUMERO, f.COMPLEMENTO, b.BAIRRO, "
                      "c.CIDADE, c.CODNFE, f.CDUF, f.CEP, f.INSCEST, f.TELEFONE from FORNEC f left join BAIRRO b on b.CODBAI = "
                      "f.CDBAI left join CIDADE c on c.CODCID = f.CDCID where f.CGC in ('44555666000181', '33000167000101') "
                      "order by f.CDFRN"),
              QStringList({"F|NOVA FABRICA LTDA|NOVA|44555666000181|RUA DAS FLORES|120|SALA 2|VILA NOVA|SAO PAULO|3550308|SP|"
                           "01234567|123456789|1133334444",
                           "T|VELOZ CARGAS|VELOZ CARGAS|33000167000101|AV BRASIL 9|||<null>|CAMPINAS|<null>|SP|        ||"}));
    // Still one after two imports: the district is reused and not added again.
    EXPECT_EQ(gravado("select count(*) from BAIRRO where BAIRRO = 'VILA NOVA'"), QStringList{"1"});
    // SAO PAULO from the supplier and CAMPINAS from the carrier.
    EXPECT_EQ(gravado("select count(*) from CIDADE"), QStringList{"2"});

    // A CNPJ that fails its check digits: the two-line message and no supplier, district or city.
    NotaXml ruim = n;
    // Changing the last digit from 1 to 2 breaks the check digits and nothing else.
    ruim.emitente.replace(QStringLiteral("44555666000181"), QStringLiteral("44555666000182"));
    // A district not registered before, so that its absence at the end proves that nothing was
    // left by the refused supplier.
    ruim.emitente.replace(QStringLiteral("Vila Nova"), QStringLiteral("Jardim Recusado"));
    abreCompra([&](TFrm_DetalhesCabCompras& f) {
        carrega(f, ruim.xml());
        // The two lines of the message are parted by a carriage return alone.
        EXPECT_EQ(script.lastText(), QStringLiteral("Erro no cadastro automático do Fornecedor\r"
                                                    "Saia, cadastre fornecedor manualmente e volte a importação desta XML"));
        EXPECT_TRUE(f.Edt_Fornec->text().isEmpty());
        EXPECT_TRUE(f.ClientDataSetProdutos->isEmpty());
        // The supplier window's global pointer is null again, so the failed registration leaves no
        // such window behind.
        EXPECT_EQ(Frm_DetalhesFornec, nullptr);
        sai(f);
    });
    EXPECT_EQ(gravado("select count(*) from FORNEC where CGC = '44555666000182'"), QStringList{"0"});
    EXPECT_EQ(gravado("select count(*) from BAIRRO where BAIRRO = 'JARDIM RECUSADO'"), QStringList{"0"});
}

// A municipality's name is shared by several states: the supplier is registered in the city of the
// note's code, not in the first city of that name.
TEST_F(ImportacaoXmlCompraTest, TheSuppliersCityIsTheOneOfTheNotesCodeWhereNamesRepeat)
{
    // The city in PB has the lower code and is inserted first, so a search by name alone would be
    // likely to give 11. The note's 4302303 belongs to city 12 in RS.
    tdb.exec("insert into CIDADE (CODCID, CIDADE, CODNFE, ESTADO) values (11, 'BOM JESUS', 2502706, 'PB');"
             "insert into CIDADE (CODCID, CIDADE, CODNFE, ESTADO) values (12, 'BOM JESUS', 4302303, 'RS');"
             "insert into ESTADO (CDEST, DESCREST, CDIBGE) values ('RS', 'RIO GRANDE DO SUL', '43');");
    NotaXml n;
    n.emitente = QStringLiteral(
        "<emit><CNPJ>44555666000181</CNPJ><xNome>FABRICA GAUCHA LTDA</xNome><xFant>GAUCHA</xFant>"
        "<enderEmit><xLgr>RUA DAS FLORES</xLgr><nro>120</nro><xBairro>Centro</xBairro>"
        "<cMun>4302303</cMun><xMun>BOM JESUS</xMun><UF>RS</UF><CEP>95290000</CEP></enderEmit><IE>123456789</IE></emit>");
    n.itens = ItemXml("DUP1", "ARRUELA", "1.0000", "8.00");
    n.cobranca = kTresDuplicatasXml;
    abreCompra([&](TFrm_DetalhesCabCompras& f) {
        carrega(f, n.xml());
        EXPECT_EQ(script.texts(), QStringList{"CNPJ do fornecedor não encontrado. Cadastro realizado"});
        script.clearMessages();
        sai(f);
    });
    EXPECT_EQ(gravado("select f.CDCID || '|' || f.CDUF from FORNEC f where f.CGC = '44555666000181'"), QStringList{"12|RS"});
    // Both rows were seeded above: the city was found, and no third one was created.
    EXPECT_EQ(gravado("select count(*) from CIDADE"), QStringList{"2"});
}

// A supplier, a carrier and a store with alphanumeric CNPJs: the note is the store's own (no
// question), the supplier and the carrier are registered with their letters and found by them on
// the next import.
TEST_F(ImportacaoXmlCompraTest, AnAlphanumericCnpjIsReadRegisteredAndFoundAgain)
{
    // Punctuated here and bare in the note, as with the numeric ones, so the letters must survive
    // when the punctuation is removed.
    tdb.exec("update LOJA set CGC = '12.ABC.345/01DE-35' where CDLOJA = '001'");
    NotaXml n;
    n.destino = QStringLiteral("12ABC34501DE35");
    n.emitente = QStringLiteral(
        "<emit><CNPJ>AB1CD2EF3GH490</CNPJ><xNome>FABRICA ALFA LTDA</xNome><xFant>ALFA</xFant>"
        "<enderEmit><xLgr>RUA DAS FLORES</xLgr><nro>120</nro><xBairro>Vila Nova</xBairro>"
        "<cMun>3550308</cMun><xMun>SAO PAULO</xMun><UF>SP</UF><CEP>01234567</CEP></enderEmit><IE>123456789</IE></emit>");
    n.transporte = QStringLiteral("<transp><modFrete>0</modFrete><transporta><CNPJ>TR4NSP0RTE0115</CNPJ>"
                                  "<xNome>CARGAS ALFA</xNome><xEnder>AV BRASIL 9</xEnder><UF>SP</UF></transporta></transp>");
    n.itens = ItemXml("DUP1", "ARRUELA", "1.0000", "8.00");
    n.cobranca = kTresDuplicatasXml;
    // Keeps the carrier's code from the first turn to compare with the second.
    QString transportador;
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        abreCompra([&](TFrm_DetalhesCabCompras& f) {
            script.clearMessages();
            carrega(f, n.xml());
            const QStringList avisos = vez == 0 ? QStringList{"CNPJ do fornecedor não encontrado. Cadastro realizado",
                                                              "CNPJ do transportador não encontrado. Cadastro realizado"}
                                                : QStringList{};
            EXPECT_EQ(script.texts(), avisos);
            EXPECT_EQ(f.LblFornecedor1->text(), QStringLiteral("FABRICA ALFA LTDA"));
            EXPECT_EQ(f.LblNome->text(), QStringLiteral("CARGAS ALFA"));
            EXPECT_FALSE(f.Edt_Transportador->text().isEmpty());
            // The same code again means that the carrier was found and not registered a second
            // time.
            if (vez == 1)
                EXPECT_EQ(f.Edt_Transportador->text(), transportador);
            transportador = f.Edt_Transportador->text();
            EXPECT_EQ(f.ClientDataSetProdutos->recordCount(), 1);
            script.clearMessages();
            sai(f);
        });
    }
    // Exactly two rows after two imports, with the letters of both numbers stored as the note
    // gives them.
    EXPECT_EQ(gravado("select TIPO, RAZAO, CGC from FORNEC where RAZAO in ('FABRICA ALFA LTDA', 'CARGAS ALFA') order by CDFRN"),
              (QStringList{"F|FABRICA ALFA LTDA|AB1CD2EF3GH490", "T|CARGAS ALFA|TR4NSP0RTE0115"}));
}

TEST_F(ImportacaoXmlCompraTest, TheSavedImportBooksTheDuplicatesToTheSupplierNotTheCarrier)
{
    NotaXml n;
    n.processada = true;
    // This is the CNPJ given to supplier 20 in the fixture, so the carrier is found and not
    // registered.
    n.transporte = QStringLiteral("<transp><transporta><CNPJ>77888999000181</CNPJ><xNome>RAPIDO</xNome></transporta></transp>");
    n.itens = ItemXml("WT12345678901", "PORCA DA NOTA", "4.0000", "5.00");
    // Goods of 20.00 and freight of 10.00 make 30.00, the sum of the two duplicates of 15.00.
    n.total = QStringLiteral("<vProd>20.00</vProd><vFrete>10.00</vFrete>");
    n.cobranca = QStringLiteral("<cobr><dup><nDup>A1</nDup><dVenc>2014-04-04</dVenc><vDup>15.00</vDup></dup>"
                                "<dup><nDup>A2</nDup><dVenc>2014-05-04</dVenc><vDup>15.00</vDup></dup></cobr>");
    abreCompra([&](TFrm_DetalhesCabCompras& f) {
        carrega(f, n.xml());
        EXPECT_EQ(f.Edt_Transportador->text(), QStringLiteral("20"));
        // The name shown is the one in the register, not the shorter one in the note.
        EXPECT_EQ(f.LblNome->text(), QStringLiteral("RAPIDO TRANSPORTES"));
        // Chooses the first option of RgPagar from the keyboard; the payables checked below depend
        // on it.
        QTest::keyClick(f.RgPagar->Item(0), Qt::Key_Space);
        // An empty function in place of the items list lets the click on Mercadorias return
        // without anyone having to work that list.
        f.ListaProdutos = [](TFrm_DetalhesCabCompras&, const QString&) {};
        f.Mercadorias->click();
        EXPECT_EQ(f.ClientDataSetProdutos->recordCount(), 1) << "the order's lines are not loaded over the note's";
        // Answers are used in the order the questions come, so these two must be queued in this
        // order before the click.
        script.answer(ui::Button::Yes);   // Confirma a gravação ?
        script.answer(ui::Button::No);    // no print
        f.Salvar->click();
        // Saving may already have closed the window, so it is left only if it still shows.
        if (f.isVisible())
            sai(f);
    });
    // The freight is inside the duplicates, so both payables belong to supplier 10 on the purchase
    // account, although the note names a carrier.
    EXPECT_EQ(gravado("select CDFRN, PARCELA, VLTIT, CDPLAN from CONTASAPAGAR order by PARCELA"),
              QStringList({"10|1|15.00|2.1.1", "10|2|15.00|2.1.1"}));
    EXPECT_EQ(gravado("select CHV_NFE, MODELO from CABCOMPRAS where NDOCUM = '4321'"),
              QStringList{"35140311222333000181550010000043211000043210|55"});

    // The clerk adds a term: the instalments are made again from the terms, and only the freight's
    // own instalment goes to the carrier, on the freight account.
    n.numero = QStringLiteral("4322");
    abreCompra([&](TFrm_DetalhesCabCompras& f) {
        carrega(f, n.xml());
        QTest::keyClick(f.RgPagar->Item(0), Qt::Key_Space);
        f.ListaProdutos = [](TFrm_DetalhesCabCompras&, const QString&) {};
        f.ListaParcelas = [](TFrm_DetalhesCabCompras&, const QString&) {};
        f.Mercadorias->click();
        f.PageControl1->setCurrentWidget(f.TabCobranca);
        // The duplicates gave two terms, 30 and 60 days; this fills the third.
        digitaESai(f.Edt_Prazo[2], QStringLiteral("90"));
        // Changed terms no longer match the instalments, so saving is withdrawn until they are
        // built again.
        EXPECT_FALSE(f.Salvar->isVisibleTo(&f));
        script.answer(ui::Button::Yes);   // new instalments from the changed terms
        f.Parcelas->click();
        script.answer(ui::Button::Yes);
        script.answer(ui::Button::No);
        f.Salvar->click();
        if (f.isVisible())
            sai(f);
    });
    // The goods are now split by the three terms, 6.66 + 6.67 + 6.67 = 20.00 with the rounding
    // taken by the first, and the 10.00 of freight becomes a fourth payable to carrier 20.
    EXPECT_EQ(gravado("select CDFRN, PARCELA, VLTIT, CDPLAN from CONTASAPAGAR where NTITULO = '4322' order by PARCELA"),
              QStringList({"10|1|6.66|2.1.1", "10|2|6.67|2.1.1", "10|3|6.67|2.1.1", "20|4|10.00|2.1.2"}));
}

// A processed NF-e 4.00 as issuers write it, with other expenses, IPI and two duplicates: stored
// with the note's total and with the duplicates as its instalments; the terms the order had
// loaded past the duplicates go.
TEST_F(ImportacaoXmlCompraTest, ANoteWithOtherExpensesIsStoredWithItsWholeTotalAndItsDuplicatesAsTheTerms)
{
    // Four terms on the order against two duplicates in the note, so the last two have something
    // to lose.
    tdb.exec("update CABPEDFORN set PRAZO2 = 60, PRAZO3 = 90, PRAZO4 = 120 where NPEDIDO = 110");
    // The file is read from the source tree, whose path comes in as a compile-time macro, so the
    // test does not depend on the working directory.
    QFile arquivoNota(QStringLiteral(TOLVAR_SOURCE_DIR "/tests/purchases/dados/NFe400OutrasDespesas.xml"));
    ASSERT_TRUE(arquivoNota.open(QIODevice::ReadOnly));
    const QByteArray nota = arquivoNota.readAll();
    abreCompra([&](TFrm_DetalhesCabCompras& f) {
        // The order is loaded before the import, and since carrega finds 110 in the field it does
        // not type it again.
        digitaESai(f.Edt_Pedido, QStringLiteral("110"));
        f.BtncarregaPedido->click();
        // Confirms the starting point: without these four terms the check after the import would
        // prove nothing.
        ASSERT_EQ(f.Prazos().mid(0, 4), QStringList({"30", "60", "90", "120"}));
        script.clearMessages();
        carrega(f, nota);
        EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join('|').toStdString();
        EXPECT_EQ(f.Edt_ValOutrasDesp->text(), QStringLiteral("12,34"));
        // 1000,00 of goods + 50,00 of IPI + 12,34 of other expenses = 1.062,34.
        EXPECT_EQ(f.LblTotalNota->text(), QStringLiteral("1.062,34"));
        EXPECT_EQ(f.Prazos().mid(0, 4), QStringList({"30", "60", "", ""}));
        salvaImportada(f);
    });
    // The two terms that were dropped are stored as null, not as 0.
    EXPECT_EQ(gravado("select SUBTOTALNF, IPI, OUTRASDESP, TOTALNOTA, PRAZO1, PRAZO2, PRAZO3, PRAZO4, CHV_NFE from CABCOMPRAS "
                      "where NDOCUM = '8765'"),
              QStringList{"1000.00|50.00|12.34|1062.34|30|60|<null>|<null>|35260311222333000181550010000087651000087652"});
    // 2 x 531.17 = 1062.34: the duplicates cover the whole total, expenses and IPI included.
    EXPECT_EQ(gravado("select PARCELA, VALOR, DTVENCIM from PARCCOMPRAS where NDOCUM = '8765' order by PARCELA"),
              QStringList({"1|531.17|2026-04-01", "2|531.17|2026-05-01"}));
    EXPECT_EQ(gravado("select sum(VLTIT) from CONTASAPAGAR where NTITULO = '8765'"), QStringList{"1062.34"});
}

// Files no issuer writes: each is refused with its message before anything of it is taken or
// registered (their issuer is not registered yet), and the entry goes on working.
TEST_F(ImportacaoXmlCompraTest, AHostileOrBrokenFileIsRefusedWholeAndTheProgramGoesOn)
{
    // The issuer, its district and its city are not registered, so anything registered before the
    // refusal would change the counts taken below.
    NotaXml base;
    base.emitente = QStringLiteral("<emit><CNPJ>44555666000181</CNPJ><xNome>NOVA FABRICA LTDA</xNome>"
                                   "<enderEmit><xBairro>Vila Nova</xBairro><cMun>3550308</cMun><xMun>SAO PAULO</xMun>"
                                   "</enderEmit></emit>");
    base.itens = ItemXml("DUP1", "ARRUELA", "1.0000", "8.00");
    base.cobranca = kTresDuplicatasXml;
    // Swaps a piece of the sound note's text for another. It first checks that the piece is there,
    // since a replacement that finds nothing would leave a sound file. All occurrences change: the
    // 400.00 duplicate stands twice.
    auto com = [&](const QString& de, const QString& para) {
        const QByteArray x = base.xml();
        EXPECT_TRUE(x.contains(de.toUtf8())) << de.toStdString();
        return QByteArray(x).replace(de.toUtf8(), para.toUtf8());
    };
    const QString naoNumero = QStringLiteral("O valor \"%1\" da nota não é um número. Verifique...");
    struct Caso {
        const char* nome;
        QByteArray conteudo;
        QString mensagem;
    };
    // The nested elements are not closed either, yet the message is about depth, so reading stops
    // at the limit. The three length cases are one character too long: 11 against 10 for the note
    // and duplicate numbers, 21 against 20 for the product code.
    const Caso casos[] = {
        {"a million nested elements", QByteArray("<NFe>") + QByteArray("<a>").repeated(1000000),
         QString::fromUtf8("O arquivo XML aninha seus elementos em mais de 64 níveis: não é uma NF-e e não foi aceito.")},
        {"a negative quantity", com("<qCom>1.0000</qCom>", "<qCom>-2.0000</qCom>"), naoNumero.arg("-2.0000")},
        {"an exponent", com("<vProd>1234.50</vProd>", "<vProd>1e20</vProd>"), naoNumero.arg("1e20")},
        {"an exponent with decimals", com("<vUnCom>8.00</vUnCom>", "<vUnCom>1.5E1</vUnCom>"), naoNumero.arg("1.5E1")},
        {"thousands separators", com("<vDup>400.00</vDup>", "<vDup>1,234.50</vDup>"), naoNumero.arg("1,234.50")},
        {"fourteen integer digits", com("<vDup>434.50</vDup>", "<vDup>12345678901234.00</vDup>"),
         naoNumero.arg("12345678901234.00")},
        {"a note number longer than its field", com("<nNF>4321</nNF>", "<nNF>12345678901</nNF>"),
         QString::fromUtf8("O número da nota \"12345678901\" da nota tem mais de 10 caracteres e não cabe no cadastro. "
                           "Verifique...")},
        {"a product code longer than its field", com("<cProd>DUP1</cProd>", "<cProd>DUP1DUP1DUP1DUP1DUP1X</cProd>"),
         QString::fromUtf8("O código do produto \"DUP1DUP1DUP1DUP1DUP1X\" da nota tem mais de 20 caracteres e não cabe no "
                           "cadastro. Verifique...")},
        {"a duplicate number longer than its field", com("<nDup>002</nDup>", "<nDup>00000000002</nDup>"),
         QString::fromUtf8("O número da duplicata \"00000000002\" da nota tem mais de 10 caracteres e não cabe no cadastro. "
                           "Verifique...")},
    };
    // Three counts in one string, taken once before the cases and compared after each of them.
    const QStringList cadastros = gravado("select (select count(*) from FORNEC) || '|' || (select count(*) from BAIRRO) || '|' "
                                          "|| (select count(*) from CIDADE) from RDB$DATABASE");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        abreCompra([&](TFrm_DetalhesCabCompras& f) {
            digitaESai(f.Edt_nota, QStringLiteral("77"));
            script.clearMessages();
            carrega(f, c.conteudo);
            EXPECT_EQ(script.texts(), QStringList{c.mensagem});
            // The typed number stays: these files are refused before the entry is touched.
            EXPECT_EQ(f.Edt_nota->text(), QStringLiteral("77"));
            EXPECT_TRUE(f.Edt_Fornec->text().isEmpty());
            EXPECT_TRUE(f.ClientDataSetProdutos->isEmpty());
            EXPECT_TRUE(f.ClientDataSetParcelas->isEmpty());
            EXPECT_FALSE(f.Salvar->isVisibleTo(&f));
            sai(f);
        });
        EXPECT_EQ(gravado("select (select count(*) from FORNEC) || '|' || (select count(*) from BAIRRO) || '|' "
                          "|| (select count(*) from CIDADE) from RDB$DATABASE"),
                  cadastros);
    }
    // The same entry then takes a sound note.
    abreCompra([&](TFrm_DetalhesCabCompras& f) {
        // The default note with one item of the order; it has no billing, which does not stop the
        // items from loading.
        NotaXml boa;
        boa.itens = ItemXml("DUP1", "ARRUELA", "1.0000", "8.00");
        carrega(f, boa.xml());
        EXPECT_EQ(f.ClientDataSetProdutos->recordCount(), 1);
        sai(f);
    });
}

// A user without the right to a register the import would write into is told what to register,
// and nothing is registered.
TEST_F(ImportacaoXmlCompraTest, WithoutTheRegistersRightsTheImportRegistersNothingAndNamesWhatIsMissing)
{
    NotaXml n;
    n.emitente = QStringLiteral("<emit><CNPJ>44555666000181</CNPJ><xNome>NOVA FABRICA LTDA</xNome>"
                                "<enderEmit><xBairro>Vila Nova</xBairro><cMun>3550308</cMun><xMun>SAO PAULO</xMun>"
                                "</enderEmit></emit>");
    n.itens = ItemXml("DUP1", "ARRUELA", "1.0000", "8.00");
    n.cobranca = kTresDuplicatasXml;
    // Its issuer is the default one, already registered, so the carrier and its city are what is
    // missing.
    NotaXml transportada;
    transportada.transporte = QStringLiteral("<transp><transporta><CNPJ>33000167000101</CNPJ><xNome>VELOZ CARGAS</xNome>"
                                             "<xMun>Campinas</xMun></transporta></transp>");
    transportada.itens = n.itens;
    // Withdraws a right from the user by adding a row to ACESSO. The position is looked up by the
    // entry's name, so the test follows the menu if the entry moves.
    auto nega = [&](const char* entrada) {
        const std::optional<PosicaoMenu> p = PosicaoEntradaMenu(QLatin1String(entrada));
        ASSERT_TRUE(p) << entrada;
        tdb.exec(QStringLiteral("insert into ACESSO (USUARIO, MENU_PRINCIPAL, MENU, SUBMENU) values ('ANA', %1, %2, %3)")
                     .arg(p->principal)
                     .arg(p->menu)
                     .arg(p->submenu));
    };
    // Denials add up, as no row is removed between cases: the second message therefore names
    // supplier and district. The third names the city alone, so a carrier does not need the
    // supplier's right. The first part of each message lists all that is missing from the
    // registers, not just what the user may not register.
    const struct {
        const char* negada;
        const NotaXml* nota;
        const char* mensagem;
    } casos[] = {
        {"FornecedoresProdutos", &n,
         "Cadastre o fornecedor NOVA FABRICA LTDA (CNPJ 44555666000181), o bairro VILA NOVA e a cidade SAO PAULO antes de "
         "importar esta XML: o usuário não tem permissão para cadastrar fornecedor."},
        {"Bairros", &n,
         "Cadastre o fornecedor NOVA FABRICA LTDA (CNPJ 44555666000181), o bairro VILA NOVA e a cidade SAO PAULO antes de "
         "importar esta XML: o usuário não tem permissão para cadastrar fornecedor e bairro."},
        {"Cidades", &transportada,
         "Cadastre o transportador VELOZ CARGAS (CNPJ 33000167000101) e a cidade CAMPINAS antes de importar esta XML: o "
         "usuário não tem permissão para cadastrar cidade."},
    };
    const QString sqlCadastros = QStringLiteral("select (select count(*) from FORNEC) || '|' || (select count(*) from BAIRRO) "
                                                "|| '|' || (select count(*) from CIDADE) from RDB$DATABASE");
    const QStringList cadastros = gravado(sqlCadastros);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.negada);
        nega(c.negada);
        abreCompra([&](TFrm_DetalhesCabCompras& f) {
            script.clearMessages();
            carrega(f, c.nota->xml());
            EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(c.mensagem)});
            EXPECT_TRUE(f.ClientDataSetProdutos->isEmpty());
            EXPECT_FALSE(f.Salvar->isVisibleTo(&f));
            sai(f);
        });
        // The district and the city, which the user may still register in the first case, are not
        // registered either: it is all or nothing.
        EXPECT_EQ(gravado(sqlCadastros), cadastros);
    }
}

TEST_F(ImportacaoXmlCompraTest, AnIssuerWithoutCnpjIsFoundByItsCpf)
{
    // The row has a CPF and no CNPJ, so the search must go by the CPF.
    tdb.exec("insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO, STATUS, CPF)"
             " values (12, 'JOSE PRODUTOR RURAL', 'JOSE', 'F', 'A', '52998224725')");
    NotaXml n;
    n.emitente = QStringLiteral("<emit><CPF>52998224725</CPF><xNome>JOSE PRODUTOR RURAL</xNome></emit>");
    n.itens = ItemXml("DUP1", "ARRUELA", "1.0000", "8.00");
    abreCompra([&](TFrm_DetalhesCabCompras& f) {
        carrega(f, n.xml());
        // No message means that no registration was attempted.
        EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join('|').toStdString();
        // Code 12 is the row inserted above, not a new supplier of the same name.
        EXPECT_EQ(f.Edt_Fornec->text() + "|" + f.LblFornecedor1->text(), QStringLiteral("12|JOSE PRODUTOR RURAL"));
        EXPECT_EQ(f.ClientDataSetProdutos->recordCount(), 1);
        sai(f);
    });
}

} // namespace
