// The sales list's printouts on real rows: the header values the three share, the mirror and the
// trade bill as their previews show them (clicked from the list), and the collection sheet of the
// marked sales as composed text pages, printed to a PDF and read back.
#include "tests/sales/AmbienteConsultaVendas.h"

#include "core/UnitUtil.h"
#include "core/Unt_FrameBase.h"
#include "db/MemTable.h"
#include "platform/ReportPaint.h"
#include "platform/ReportPreview.h"
#include "sales/FICHAVND1.h"
#include "sales/ImpressaoVenda.h"
#include "sales/Unt_ConsultaCabVendas.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTabWidget>

namespace {

// Fixture for the printouts. It seeds one store, one client with three addresses, and four sales
// of 1.234,50 each. Sale 1 has two items and one instalment, sale 2 has two instalments and no
// item, and sales 3 and 4 have neither, so a test picks the sale whose rows suit what it checks.
// The expected texts below are derived from these rows, and changing a seed value means
// recomputing them.
class ImpressaoVendaTest : public AmbienteConsultaVendas {
protected:
    ImpressaoVendaTest()
    {
        // The same text as LOJA.RAZAO below, so the expected company name holds whichever of the
        // two a printout reads.
        principal->RazaoEmpresa = QStringLiteral("LUMBRANO COMERCIO LTDA");
        // Several values carry stray blanks ('AV BRASIL ', ' 100', ' TRANSPORTES RAPIDO ', ' RP-77
        // '), and the expected texts show where they are trimmed and where they are kept. The
        // client has both a CGC and a CPF, and its main, ENTR and COB addresses all differ, so a
        // value taken from the wrong column cannot pass by chance.
        tdb.exec("insert into BAIRRO (CODBAI, BAIRRO) values (1, 'CENTRO ');"
                 "insert into BAIRRO (CODBAI, BAIRRO) values (2, 'VILA NOVA');"
                 "insert into CIDADE (CODCID, CIDADE) values (1, 'SAO PAULO');"
                 "insert into CIDADE (CODCID, CIDADE) values (2, 'CAMPINAS');"
                 "insert into LOJA (CDLOJA, FANTASIA, RAZAO, ENDERECO, NUMERO, COMPLEMENTO, CEP, CODBAI, CODCID, ESTADO,"
                 " TELEFONE, FAX, CGC, INSCEST, EMAIL, HTTP) values ('001', 'LOJA UM', 'LUMBRANO COMERCIO LTDA',"
                 " 'AV BRASIL ', ' 100', 'LOJA 1 ', '01000000', 1, 1, 'SP', '1133334444', '1155556666',"
                 " '11222333000144', '123456', 'loja@x.com', 'www.x.com');"
                 "insert into PARAMETROS (CDLOJA, CHEQUEVISTA, CHEQUEPRE) values ('001', 'CHV', 'CHP');"
                 "insert into COMIS (CDCOM, CDLOJA, NOMECOMIS, STATUS) values ('R1', '001', 'ROBERTO', 'A');"
                 "insert into OPFISCAL (CFOP, DESCROP) values ('5102', 'VENDA DE MERCADORIA');"
                 "insert into MEIOPGTO (CDMPG, DESCRMEIO) values ('BOL', 'BOLETO');"
                 "insert into MEIOPGTO (CDMPG, DESCRMEIO) values ('DIN', 'DINHEIRO');"
                 "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO, TELEFONE, CELULAR)"
                 " values (8, ' TRANSPORTES RAPIDO ', 'RAPIDO', 'T', '1140004000', '11988887777');"
                 "insert into CLIENTES (CDCLIE, NOME, FANTASIA, TIPO, CGC, CPF, INSCEST, LOGRADOURO, ENDRES, NUMERO,"
                 " COMPLEMENTO, BAIRES, CIDRES, ESTRES, CEPRES, LOGRADOUROENTR, ENDENTR, NUMEROENTR, BAIENTR, CIDENTR,"
                 " ESTENTR, CEPENTR, LOGRADOUROCOB, ENDCOB, NUMEROCOB, BAICOB, CIDCOB, ESTCOB, CEPCOB)"
                 " values (3, 'MARIA DA SILVA ME', 'MARIA', 'J', '12345678000199', '12345678901', 'IE-9', 'RUA', 'DAS FLORES',"
                 " '10', 'SALA 2', 1, 1, 'SP', '01234567', 'AV', 'ENTREGA', '20', 2, 2, 'SP', '13000000',"
                 " 'RUA', 'COBRANCA', '30', 1, 2, 'SP', '13100000');"
                 "insert into COMPLCLI (CDCLIE, REGPOL, DATA1) values (3, ' RP-77 ', '2024-01-10');"
                 "insert into CABPEDVENDAS (NPEDIDO, CDLOJA, CDCLIE, SITUACAO, CONDICAO) values (500, '001', 3, 'A', '30/60 DIAS');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, MARCA, CDMRCFRN, PALET, PRAT) values ('P1', 'PARAFUSO', 'A', 'ACME', 'F-1', 'L1', 'R1');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS) values ('P2', 'PORCA', 'A');"
                 "insert into IMPOSTOMERC (CDMRC, NCM) values ('P1', '73181500');");
        // arg(n) fills both %1 places, the number and the days back from today, and %2 becomes the
        // invoice 701 to 704. The dates move with the day of the run, so a test that quotes an
        // issue date must first store a fixed one. The amounts agree with the total when DESCACRES
        // is taken off: 1200 + 30 - 10 + 4,50 + 10 = 1234,50.
        for (int n = 1; n <= 4; ++n)
            tdb.exec(QStringLiteral("insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDCLIE, DTVND, CFOP, CDCOM, NFE, NPEDIDO,"
                                    " CONTAFRETE, TOTBOLETO, SUBTOTAL, FRETE, DESCACRES, VALSEGURO, IPI, CDTRANSPORTADOR,"
                                    " USUARIOCAD, OBS) values ('001', %1, 'V', 3, dateadd(-%1 day to current_date), '5102', 'R1',"
                                    " %2, 500, '0', 1234.50, 1200, 30, 10, 4.5, 10, '8', 'ANA', 'OBSERVACOES')")
                         .arg(n)
                         .arg(700 + n));
        // The rows agree with the header of sale 1: the net items are 90 x 3 = 270 and 465 x 2 =
        // 930, together the SUBTOTAL of 1200, and their freights 20 + 10 make its FRETE of 30. The
        // instalments of sale 2, 600 + 634,50, again give 1234,50.
        tdb.exec("insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, CDMRC, COR, QUANTIDADE, PRUNIT, DESCONTO, FRETE, CFOP, TIPOOPER,"
                 " TBOLETO, NPEDIDO, XPED, NITEMPED) values ('001', 1, 1, 'P1', 'AZUL', 3, 100, 10, 20, '5102', 'V', 'V', 500, 'X9', '1');"
                 "insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, CDMRC, COR, QUANTIDADE, PRUNIT, DESCONTO, FRETE, CFOP, TIPOOPER,"
                 " TBOLETO) values ('001', 1, 2, 'P2', 'AZUL', 2, 465, 0, 10, '5102', 'V', 'V');"
                 "insert into PARCVENDAS (CDLOJA, NBOLETO, NPARCELA, CDMPG, VALOR, DTVENC) values ('001', 1, 1, 'BOL', 1234.50, '2024-02-10');"
                 "insert into PARCVENDAS (CDLOJA, NBOLETO, NPARCELA, CDMPG, VALOR, DTVENC) values ('001', 2, 1, 'BOL', 600, '2024-03-10');"
                 "insert into PARCVENDAS (CDLOJA, NBOLETO, NPARCELA, CDMPG, VALOR, DTVENC) values ('001', 2, 2, 'DIN', 634.50, '2024-04-10');");
        principal->AbreParametros();
        // The tests compare the whole list of messages, so anything said during the setup must be
        // dropped here.
        script.clearMessages();
    }
    // The print hook is global, and a test may set it to a lambda that captures its own locals by
    // reference. Left in place, it would be called after those locals are gone.
    ~ImpressaoVendaTest() override { ImprimeFichaCobranca = impressoraOriginal; }

    // The header values of sale `n` on the list's select.
    CabecalhoImpressaoVenda cabecalho(int n)
    {
        Query venda(dm->DbQuiroval), empresa(dm->DbQuiroval);
        // The list's select stops before its FROM, which is added here. The number alone
        // identifies the sale because the seed has a single store with one sale per number.
        venda.setSql(QString::fromLatin1(kSelectCabVendas)
                     + QStringLiteral(" from CABVENDAS left join CLIENTES on CLIENTES.CDCLIE = CABVENDAS.CDCLIE "
                                      "where CABVENDAS.NBOLETO = :N"));
        venda.setParam(QStringLiteral("N"), n);
        venda.open();
        AbreEmpresaVenda(empresa, QStringLiteral("001"));
        return CabecalhoDaVenda(dm->DbQuiroval, venda, empresa);
    }
    // The next preview's pages.
    void guardaPreview(report::Document& doc)
    {
        // Must be called before the click that opens the preview. The handler holds `doc` by
        // reference, so the document has to outlive the preview; it takes a copy of the pages and
        // then closes the form. Each call serves one preview, so a test that opens three registers
        // three.
        script.onForm<report::ReportPreview>([&doc](report::ReportPreview& p) {
            doc = p.document();
            p.reject();
        });
    }
    static QStringList textos(const report::Document& d) { return d.texts(); }
    // Matches a whole printed text, not a part of one: "290,00" is not found inside "1.290,00".
    // Checks on part of a text use filter() instead.
    static bool tem(const report::Document& d, const QString& t) { return d.texts().contains(t); }

    // Initialised while the fixture is built, before a test body can replace the hook, so it holds
    // the value to put back.
    std::function<bool(const report::Document&)> impressoraOriginal = ImprimeFichaCobranca;
};

// Checks all the values once on the seeded rows, then changes one stored value at a time and looks
// at the one header value that depends on it.
TEST_F(ImpressaoVendaTest, TheHeaderValuesFollowTheSaleTheClientAndTheStore)
{
    CabecalhoImpressaoVenda c = cabecalho(1);
    EXPECT_EQ(c.meioPagamento, QStringLiteral("BOLETO"));
    EXPECT_EQ(c.operacao, QStringLiteral("VENDA DE MERCADORIA"));
    EXPECT_EQ(c.representante, QStringLiteral("ROBERTO"));
    EXPECT_EQ(c.lojaNome, QStringLiteral("LUMBRANO COMERCIO LTDA"));
    // The street parts are trimmed and joined by single blanks, while the district in the next
    // value keeps its stored blank, hence the two blanks after CENTRO.
    EXPECT_EQ(c.lojaRua, QStringLiteral("AV BRASIL 100 LOJA 1"));
    EXPECT_EQ(c.lojaLugar, QStringLiteral("CENTRO  - CEP 01000000 - SAO PAULO - SP"));
    EXPECT_EQ(c.lojaTelefones, QStringLiteral("Telefone: (11)3333-4444 Fax:(11)5555-6666"));
    // The store's CNPJ and CEP are printed as stored; the client's document and CEP below get
    // their punctuation.
    EXPECT_EQ(c.lojaCnpj, QStringLiteral("CNPJ: 11222333000144"));
    EXPECT_EQ(c.lojaEmail, QStringLiteral("E-mail: loja@x.com"));
    // TIPO 'J' selects the CGC; the cases below show that 'F' and null select the CPF.
    EXPECT_EQ(c.clienteDocumento, QStringLiteral("12.345.678/0001-99"));
    EXPECT_EQ(c.clienteRua, QStringLiteral("RUA  DAS FLORES   10   SALA 2"));
    EXPECT_EQ(c.clienteBairro, QStringLiteral("CENTRO"));
    EXPECT_EQ(c.clienteCidade, QStringLiteral("SAO PAULO   SP - Cep: 01234-567"));
    EXPECT_EQ(c.clienteEndereco, QStringLiteral("RUA DAS FLORES, 10 - SALA 2 - CENTRO SAO PAULO SP 01234-567"));
    EXPECT_EQ(c.tipoFrete, QStringLiteral("CIF"));
    // Ties the words to the sale's total; the wording itself is not checked here.
    EXPECT_EQ(c.extenso, ValorPorExtenso(1234.50));

    // The ENTR columns with district 2 and city 2. The next text comes from the COB columns, with
    // district 1 and city 2, and its doubled blanks are part of the expected layout.
    const QString entrega = QStringLiteral("AV ENTREGA, 20 - VILA NOVA CAMPINAS SP 13000-000");
    const QString cobranca = QStringLiteral("RUA  COBRANCA, 30 - CENTRO CAMPINAS SP  13100-000");
    // One row of the table: the SQL that changes the seed, the header value to read afterwards and
    // the text it must have.
    struct Caso {
        const char* nome;
        const char* sql;
        std::function<QString(const CabecalhoImpressaoVenda&)> valor;
        QString esperado;
    };
    auto data = [](const CabecalhoImpressaoVenda& h) { return h.emissao; };
    auto fones = [](const CabecalhoImpressaoVenda& h) { return h.lojaTelefones; };
    auto doc = [](const CabecalhoImpressaoVenda& h) { return h.clienteDocumento; };
    auto ent = [](const CabecalhoImpressaoVenda& h) { return h.entrega; };
    auto cob = [](const CabecalhoImpressaoVenda& h) { return h.cobranca; };
    auto frete = [](const CabecalhoImpressaoVenda& h) { return h.tipoFrete; };
    const QString soTelefone = QStringLiteral("Telefone: (11)3333-4444");
    // The address cases read as a small rule. TIPOP3 and TIPOPP3 mark delivery, TIPOP2 and TIPOPP2
    // mark billing; the P columns stand for the ENTR address and the PP columns for the COB one.
    // So a delivery marked in TIPOPP3 alone prints the COB address, both marks print the ENTR one,
    // and no mark prints nothing. A fax of '()', '(0)' or '0' counts as no fax, and its label goes
    // too.
    const Caso casos[] = {
        {"issue date", "update CABVENDAS set DTVND = '2024-03-05' where NBOLETO = 1", data,
         QStringLiteral("Data de Emissão, 05 de março de 2024")},
        {"fax ()", "update LOJA set FAX = '()'", fones, soTelefone},
        {"fax (0)", "update LOJA set FAX = '(0)'", fones, soTelefone},
        {"fax 0", "update LOJA set FAX = '0'", fones, soTelefone},
        {"a person's CPF", "update CLIENTES set TIPO = 'F'", doc, QStringLiteral("123.456.789-01")},
        {"no kind: CPF", "update CLIENTES set TIPO = null", doc, QStringLiteral("123.456.789-01")},
        {"delivery mark on the first address wins", "update CLIENTES set TIPOP3 = 'X', TIPOPP3 = 'X'", ent, entrega},
        {"delivery on the second address", "update CLIENTES set TIPOPP3 = 'X'", ent, cobranca},
        {"no delivery mark", "update CLIENTES set TIPOP2 = 'X', TIPOPP2 = 'X'", ent, QString()},
        {"billing on the first address", "update CLIENTES set TIPOP2 = 'X', TIPOPP2 = 'X'", cob, entrega},
        {"billing on the second address", "update CLIENTES set TIPOPP2 = 'X'", cob, cobranca},
        {"no billing mark", "update CLIENTES set TIPOP3 = 'X'", cob, QString()},
        {"FOB", "update CABVENDAS set CONTAFRETE = '1'", frete, QStringLiteral("FOB")},
        {"no freight account", "update CABVENDAS set CONTAFRETE = null", frete, QStringLiteral("Sem frete")},
        {"missing operation", "update CABVENDAS set CFOP = '5999'", [](const CabecalhoImpressaoVenda& h) { return h.operacao; }, QString()},
        {"missing representative", "update CABVENDAS set CDCOM = 'ZZ'",
         [](const CabecalhoImpressaoVenda& h) { return h.representante; }, QString()},
        {"no instalment", "delete from PARCVENDAS", [](const CabecalhoImpressaoVenda& h) { return h.meioPagamento; }, QString()},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        // Clears the kind and the four address marks before each case, so a mark set by one case
        // cannot decide the next.
        tdb.exec("update CLIENTES set TIPO = 'J', TIPOP2 = null, TIPOP3 = null, TIPOPP2 = null, TIPOPP3 = null");
        tdb.exec(QString::fromUtf8(k.sql));
        EXPECT_EQ(k.valor(cabecalho(1)), k.esperado);
        // Undoes the store and sale changes after the check. The issue date and the deleted
        // instalments are not restored, so a new case that reads the payment means must stand
        // before the last one.
        tdb.exec("update LOJA set FAX = '1155556666'; update CABVENDAS set CFOP = '5102', CDCOM = 'R1', CONTAFRETE = '0'");
    }
    // A missing operation, representative or instalment gives an empty value without a message to
    // the user.
    EXPECT_TRUE(script.messages().empty()) << script.texts().join("|").toStdString();
}

// Opens mirror, bill and mirror again on one open list. A count carried over from the first mirror
// would show in the second as 10 items instead of 5.
TEST_F(ImpressaoVendaTest, TheMirrorPrintsTheItemsWithTheirFreightAndCountsOnlyItsOwnItemsEachTime)
{
    naConsulta([&](TFrm_ConsultaCabVendas& l) {
        vaiPara(l, 1);
        report::Document primeiro, conta, segundo;
        guardaPreview(primeiro);
        l.TFrameBase1->Tblistar->click();
        // A bill in between, and the mirror again.
        guardaPreview(conta);
        l.tbduplicata->click();
        guardaPreview(segundo);
        l.Dbg_Grid->setFocus();
        // Shift on the focused grid is the second way to the mirror, so this also covers the
        // keyboard route.
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Shift);
        // All three handlers were used. Were one still waiting, its document would be empty and
        // the checks below would fail for a less obvious reason.
        EXPECT_EQ(script.pendingForms(), 0);
        for (const report::Document* d : {&primeiro, &segundo}) {
            const QStringList t = textos(*d);
            EXPECT_TRUE(tem(*d, QStringLiteral("Espelho da Fatura")));
            EXPECT_TRUE(tem(*d, QStringLiteral("LUMBRANO COMERCIO LTDA")));
            // (100 - 10) x 3 + 20 and 465 x 2 + 10: the freight once.
            EXPECT_TRUE(tem(*d, QStringLiteral("290,00"))) << t.join("|").toStdString();
            EXPECT_TRUE(tem(*d, QStringLiteral("940,00")));
            // Quantities 3 + 2. The product total that follows leaves the freight out: 270 + 930 =
            // 1.200,00, although the item lines include it.
            EXPECT_TRUE(tem(*d, QStringLiteral("Qtd Total Itens: 5"))) << t.join("|").toStdString();
            EXPECT_TRUE(tem(*d, QStringLiteral("Total Produtos R$: 1.200,00")));
            EXPECT_TRUE(tem(*d, QStringLiteral("Total R$: 1.234,50")));
            EXPECT_TRUE(tem(*d, QStringLiteral("Transportadora: TRANSPORTES RAPIDO Tel :1140004000 Celular: 11988887777")));
            // REGPOL is trimmed and DATA1 is turned into day/month/year.
            EXPECT_TRUE(tem(*d, QStringLiteral("Reg.Pol. : RP-77 Data :10/01/2024")));
            EXPECT_TRUE(tem(*d, QStringLiteral("NCM: 73181500")));
            EXPECT_TRUE(tem(*d, QStringLiteral("UND")));
            // One line exactly, since P1 has a brand and P2 has none.
            EXPECT_TRUE(t.filter(QStringLiteral("Marca: ACME")).size() == 1);
            EXPECT_TRUE(tem(*d, QStringLiteral("RUA DAS FLORES, 10 - SALA 2 - CENTRO SAO PAULO SP 01234-567")));
        }
        // The bill: one line per instalment, their total, the amount in words.
        EXPECT_TRUE(tem(conta, QStringLiteral("DUPLICATA")));
        EXPECT_TRUE(tem(conta, QStringLiteral("BOLETO")));
        EXPECT_TRUE(tem(conta, QStringLiteral("10/02/2024")));
        EXPECT_TRUE(tem(conta, QStringLiteral("Total (R$): 1.234,50")));
        EXPECT_TRUE(tem(conta, ValorPorExtenso(1234.50)));
        EXPECT_EQ(conta.bandsNamed(QStringLiteral("Parcela")).size(), 1u);
    });
}

TEST_F(ImpressaoVendaTest, TheBillListsEveryInstalmentWithItsMeansAndTheirTotal)
{
    naConsulta([&](TFrm_ConsultaCabVendas& l) {
        // Sale 2 is the one with two instalments, of different means and values.
        vaiPara(l, 2);
        report::Document conta;
        guardaPreview(conta);
        l.tbduplicata->click();
        const auto linhas = conta.bandsNamed(QStringLiteral("Parcela"));
        // Stops before the indexing below if a line is missing. Inside the lambda an ASSERT leaves
        // only the lambda, not the whole test.
        ASSERT_EQ(linhas.size(), 2u);
        EXPECT_EQ(linhas[0]->textList(), (QStringList{"1", "10/03/2024", "BOLETO", "600,00"}));
        EXPECT_EQ(linhas[1]->textList(), (QStringList{"2", "10/04/2024", "DINHEIRO", "634,50"}));
        EXPECT_TRUE(tem(conta, QStringLiteral("Total (R$): 1.234,50")));
        EXPECT_TRUE(tem(conta, QStringLiteral("Nome do sacado:")));
        EXPECT_TRUE(tem(conta, QStringLiteral("MARIA DA SILVA ME")));
    });
}

// pdftotext's reading of a PDF; empty without poppler-utils.
QString TextoDoPdfFicha(const QString& arquivo)
{
    const QString ferramenta = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (ferramenta.isEmpty())
        return {};
    QProcess p;
    // "-layout" keeps the columns apart with blanks, which the caller's check of a whole
    // instalment line needs; the final "-" sends the text to standard output.
    p.start(ferramenta, {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), arquivo, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST_F(ImpressaoVendaTest, TheCollectionSheetPrintsThreeMarkedSalesAPageAndASaleMarkedTwiceTwice)
{
    std::vector<report::Document> impressos;
    // Stands in for the printer: it keeps the composed document and reports success. The fixture's
    // destructor puts the original back.
    ImprimeFichaCobranca = [&](const report::Document& d) {
        impressos.push_back(d);
        return true;
    };
    naConsulta([&](TFrm_ConsultaCabVendas& l) {
        l.BtnFichaCobranca->click();
        EXPECT_EQ(l.PageControl1->currentWidget(), l.TabFicha);
        // Printing with nothing marked gives the message and never reaches the hook, as the single
        // document counted after the list closes confirms.
        l.BtnFichaImp->click();
        EXPECT_EQ(script.texts(), QStringList{"Não há espelhos marcados"});
        // Each mark adds a row even when the sale is already marked, so sale 1 counts twice. Four
        // rows at three a page give two pages, the second holding the repeated sale 1.
        for (int venda : {1, 2, 3, 1}) {
            vaiPara(l, venda);
            l.BtnFichaMarca->click();
        }
        EXPECT_EQ(l.CdsFicha->recordCount(), 4);
        l.BtnFichaImp->click();
        // Marks stay until cleared; "Desmarca" takes the current one, "Limpa" all.
        l.BtnFichaDesmarca->click();
        EXPECT_EQ(l.CdsFicha->recordCount(), 3);
        l.BtnFichaLimpa->click();
        EXPECT_TRUE(l.CdsFicha->isEmpty());
    });
    // Checked before the document is used, because the references below need it to exist.
    ASSERT_EQ(impressos.size(), 1u);
    const report::Document& d = impressos[0];
    ASSERT_EQ(d.pageCount(), 2);
    EXPECT_EQ(d.pages[0].texts().filter(QStringLiteral("Espelho Nº: ")).size(), 3);
    EXPECT_EQ(d.pages[1].texts().filter(QStringLiteral("Espelho Nº: ")).size(), 1);
    // The blank after the 1 keeps a number such as 10 from matching.
    EXPECT_TRUE(d.pages[1].texts().filter(QStringLiteral("Espelho Nº: 1 ")).size() == 1);
    EXPECT_EQ(d.pages[0].texts().value(0), QStringLiteral("                       LUMBRANO COMERCIO LTDA"));
    EXPECT_TRUE(d.pages[0].contains(QStringLiteral("          BOLETO                         10/02/2024      1.234,50")));
    EXPECT_TRUE(d.pages[0].contains(QStringLiteral("Condição Pagto: 30/60 DIAS")));
    EXPECT_TRUE(d.pages[0].contains(QStringLiteral("C.N.P.J.:         12.345.678/0001-99")));
    EXPECT_TRUE(d.pages[0].contains(QStringLiteral("                                         Total:          1.234,50")));
    // The columns are lined up with blanks alone, which works only in a fixed-pitch font.
    // QFontInfo tells about the font really found on the machine, not the one asked for.
    const QFont fonte = d.pages[0].bands[0].texts[0].font;
    EXPECT_TRUE(QFontInfo(fonte).fixedPitch()) << fonte.family().toStdString();

    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("ficha.pdf"));
    QString erro;
    ASSERT_TRUE(report::writePdf(d, arquivo, &erro)) << erro.toStdString();
    const QString lido = TextoDoPdfFicha(arquivo);
    // The checks on the composed pages have already run by now; without the tool only the reading
    // of the PDF is left out.
    if (lido.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    // pdftotext ends each page with a form feed, so two of them mean two pages.
    EXPECT_EQ(lido.count(QLatin1Char('\f')), 2);
    EXPECT_TRUE(lido.contains(QStringLiteral("BOLETO                         10/02/2024      1.234,50"))) << lido.toStdString();
    // One heading for each marked sale, not one for each page.
    EXPECT_EQ(lido.count(QStringLiteral("LUMBRANO COMERCIO LTDA")), 4);
}

// The composition alone: the heading takes the previous sale's last blank line, and a sale's
// lines follow a fixed order.
TEST(FichaCobrancaTest, EachSaleStartsWithTheHeadingOnThePreviousSalesLastLine)
{
    // Needs no database or form: the sale is filled by hand and passed twice, so the join between
    // two sales can be checked line by line.
    FichaCobrancaVenda f;
    f.nome = QStringLiteral("CLIENTE");
    f.boleto = 7;
    f.nfe = QStringLiteral("88");
    f.data = QDate(2024, 2, 1);
    f.parcelas = {{QStringLiteral("UM NOME DE MEIO MUITO COMPRIDO"), QDate(2024, 3, 1), 10}, {QStringLiteral("DIN"), QDate(2024, 4, 1), 5.5}};
    const QList<QStringList> paginas = PaginasFichaCobranca(QStringLiteral("LOJA"), {f, f});
    ASSERT_EQ(paginas.size(), 1);
    const QStringList& p = paginas[0];
    ASSERT_EQ(p.size(), 1 + 2 * 17);
    EXPECT_EQ(p[0], QStringLiteral("                       LOJA"));
    EXPECT_EQ(p[6], QStringLiteral("Espelho Nº: 7     NF-e: 88     Dt.Espelho: 01/02/2024"));
    // Ten blanks, the means in 20 characters, eleven blanks, the due date, six blanks, the value.
    EXPECT_EQ(p[10], QStringLiteral("          UM NOME DE MEIO MUIT           01/03/2024      10,00"));
    EXPECT_EQ(p[11], QStringLiteral("          DIN                            01/04/2024      5,50"));
    EXPECT_EQ(p[13], QStringLiteral("                                         Total:          15,50"));
    EXPECT_EQ(p[17], QStringLiteral("                       LOJA")) << "the second sale's heading";
    // The last sale keeps its closing line, a single blank rather than an empty text, because no
    // heading follows to replace it.
    EXPECT_EQ(p.last(), QStringLiteral(" "));
}

TEST_F(ImpressaoVendaTest, AnEmptyListPrintsNothing)
{
    // Instalments and items go before the headers they belong to.
    tdb.exec("delete from PARCVENDAS; delete from MERCVENDAS; delete from CABVENDAS");
    naConsulta([&](TFrm_ConsultaCabVendas& l) {
        l.TFrameBase1->Tblistar->click();
        l.tbduplicata->click();
        l.BtnFichaMarca->click();
        // The mirror, the bill and the mark each refuse with the same message, one per click.
        EXPECT_EQ(script.texts(), (QStringList{"Arquivo vazio.", "Arquivo vazio.", "Arquivo vazio."}));
        EXPECT_EQ(script.pendingForms(), 0);
    });
}

} // namespace
