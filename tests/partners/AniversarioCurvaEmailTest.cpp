// The client reports and the e-mail to clients, each opened from its menu entry on real rows: the
// ABC ranking of a period's sales with its shares, the birthdays of a day-and-month window, and
// the one mail link of the marked clients; bad day-month boxes stop with a message.
#include "tests/registers/AmbienteCadastros.h"

#include "core/UntFrameRelatorios.h"
#include "core/Unt_FrameSalvaESai.h"
#include "db/MemTable.h"
#include "partners/RelatoriosClientes.h"
#include "partners/Unt_EnviaEmail.h"
#include "partners/Unt_RelAniversario.h"
#include "partners/Unt_RelCurvaAbcCliente.h"
#include "platform/Links.h"

#include <QComboBox>
#include <QPushButton>
#include <QDateEdit>
#include <QTableView>

namespace {

// Opens the client reports and the client e-mail window from their menu entries and compares what
// they print or send with rows inserted just before. CurvaAbcAniversarioTest seeds the store and
// address codes and offers cliente() and venda() to add rows; two further fixtures derive from it
// with clients of their own. A report test fills the window's boxes, calls Monta(), and on success
// prepares the document and reads its bands back as lines of text through TextosDaBandaClientes.
// Messages pile up in script, so a test that compares them after an earlier step clears them
// first.
QStringList TextosDaBandaClientes(const report::Document& doc, const char* banda)
{
    QStringList r;
    // A printed band gives one entry, so the size of the list is the number of rows printed. An
    // empty text still takes its place, which shows as two bars side by side, as in "2|BETO||".
    for (const report::PrintedBand* b : doc.bandsNamed(QString::fromLatin1(banda)))
        r << b->textList().join(QLatin1Char('|'));
    return r;
}

// Base fixture of the report and e-mail tests. It inserts no client, so a test or a derived
// fixture decides which ones exist and may use the codes from 1 up.
class CurvaAbcAniversarioTest : public AmbienteCadastros {
protected:
    CurvaAbcAniversarioTest()
    {
        RegistraRelatoriosClientes();
        // The combo is left with one store, 001, and the reports run for it. The ABC test counts
        // on that when it expects the sales of store 002 to be left out.
        principal->ComboEmpresa->clear();
        principal->ComboEmpresa->addItem(QStringLiteral("001   -  LOJA UM"));
        // State SP, city 7 and district 3 are the codes in ANA's address in AniversariantesTest,
        // and the ones the lookup test expects to find with these names.
        tdb.exec("insert into ESTADO (CDEST, DESCREST) values ('SP', 'SAO PAULO');"
                 "insert into CIDADE (CODCID, CIDADE, ESTADO) values (7, 'CAMPINAS', 'SP');"
                 "insert into BAIRRO (CODBAI, BAIRRO) values (3, 'CENTRO')");
    }
    // The link opener outlives the fixture object, and EnviaEmailTest installs one that captures
    // this. Putting an empty function in its place keeps a later test from calling into a
    // destroyed fixture.
    ~CurvaAbcAniversarioTest() override { DefineAbridorDeLinks({}); }

    // Both extra and valores are spliced into the statement, so each starts with a comma and they
    // list the same columns in the same order. With ", CDCOM" and ", 'R1'" the row becomes
    // (CDCLIE, NOME, CDCOM) values (1, 'DO RUI', 'R1'). Text goes in as it is, so a name may hold
    // no apostrophe.
    void cliente(int codigo, const char* nome, const char* extra = "", const char* valores = "")
    {
        tdb.exec(QString::fromUtf8("insert into CLIENTES (CDCLIE, NOME%1) values (%2, '%3'%4)")
                     .arg(QString::fromUtf8(extra)).arg(codigo).arg(QString::fromUtf8(nome), QString::fromUtf8(valores)));
    }
    // The total is placed without quotes and must be written as an SQL number; the date is quoted,
    // year first. The pair tipo and loja decides whether the ABC report counts the sale: it takes
    // 'V' of the chosen store.
    void venda(const char* loja, int numero, const char* tipo, int cliente, const char* data, const char* total)
    {
        tdb.exec(QStringLiteral("insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDCLIE, DTVND, TOTBOLETO)"
                                " values ('%1', %2, '%3', %4, '%5', %6)")
                     .arg(QString::fromLatin1(loja)).arg(numero).arg(QString::fromLatin1(tipo)).arg(cliente)
                     .arg(QString::fromLatin1(data), QString::fromLatin1(total)));
    }

    // The ABC listing of the period from the menu entry's window; its pages, or none after a message.
    std::optional<report::Document> curvaAbc(QDate de, QDate ate)
    {
        std::optional<report::Document> doc;
        naLista<TFrm_RelCurvaAbcCliente>(QStringLiteral("RelCurvaAbcClientes"), [&](TFrm_RelCurvaAbcCliente& f) {
            f.Dtp_Data1->setDate(de);
            f.Dtp_Data2->setDate(ate);
            // A refused report leaves doc empty, so a caller must test the optional before it
            // reads pages. The window is closed on both paths.
            if (f.Monta())
                doc = f.QuickRep1.prepare();
            f.close();
        });
        return doc;
    }
};

// In store 001 BETO sold 300, ANA 100 + 50 = 150 and CAIO 0, together 450. The shares follow as
// 300/450 = 66,67 and 150/450 = 33,33. DORA has a sale in store 002 alone and must not be printed.
TEST_F(CurvaAbcAniversarioTest, TheAbcCurveRanksTheStoresClientsByTheirPeriodsSales)
{
    cliente(1, "ANA");
    cliente(2, "BETO");
    cliente(3, "CAIO");
    cliente(4, "DORA");
    // This sale and the next fall on the first and the last day of the period, so ANA reaches 150
    // only if both end dates are included.
    venda("001", 1, "V", 1, "2026-03-01", "100");
    venda("001", 2, "V", 1, "2026-03-31", "50");
    venda("001", 3, "V", 2, "2026-03-15", "300");
    venda("001", 4, "V", 3, "2026-03-10", "0");
    // Not counted: another store, another kind of movement, outside the period.
    venda("002", 5, "V", 4, "2026-03-10", "900");
    // ANA is a client of the report, yet her sale in the other store must not count: the total
    // would be 1050 instead of 150.
    venda("002", 6, "V", 1, "2026-03-10", "900");
    venda("001", 7, "D", 1, "2026-03-10", "70");
    // One day after the period, and on the next line one day before it. If either counted, BETO
    // would show 380,00 instead of 300,00.
    venda("001", 8, "V", 2, "2026-04-01", "80");
    venda("001", 9, "V", 2, "2026-02-28", "80");

    // "Visualizar" previews the report.
    naLista<TFrm_RelCurvaAbcCliente>(QStringLiteral("RelCurvaAbcClientes"), [&](TFrm_RelCurvaAbcCliente& f) {
        EXPECT_EQ(f.TFrame11->Label1->text(), QStringLiteral("Estatistica de Clientes "));
        EXPECT_EQ(f.Dtp_Data1->date(), QDate::currentDate());
        // The handler has to be queued before TBLISTAR is clicked, since that click opens the
        // preview.
        script.onForm<report::ReportPreview>([](report::ReportPreview& p) { p.close(); });
        f.Dtp_Data1->setDate(QDate(2026, 3, 1));
        f.Dtp_Data2->setDate(QDate(2026, 3, 31));
        f.TFrame11->TBLISTAR->click();
        EXPECT_EQ(TextosDaBandaClientes(f.QuickRep1.document(), "BandaDetalhes").size(), 3);
        f.close();
    });

    const auto doc = curvaAbc(QDate(2026, 3, 1), QDate(2026, 3, 31));
    ASSERT_TRUE(doc);
    EXPECT_TRUE(doc->pages[0].contains(QStringLiteral("Periodo de 01/03/2026 a 31/03/2026")));
    EXPECT_TRUE(doc->pages[0].contains(QStringLiteral("LOJA EXEMPLO")));
    // The fields are code, name, number of sales, total and share in percent, ordered from the
    // largest total down. A sale of zero still gives CAIO his line.
    EXPECT_EQ(TextosDaBandaClientes(*doc, "BandaDetalhes"),
              (QStringList{"2|BETO|1|300,00|66,67", "1|ANA|2|150,00|33,33", "3|CAIO|1|0,00|0,00"}));
    EXPECT_EQ(TextosDaBandaClientes(*doc, "BandaSumario"), QStringList{"Total Geral|450,00"});

    // One day; a period whose sales all total zero gives shares of 0,00.
    const auto dia = curvaAbc(QDate(2026, 3, 10), QDate(2026, 3, 10));
    ASSERT_TRUE(dia);
    // On 10 March store 001 has just CAIO's zero sale of kind 'V', so the sum to divide by is 0
    // and the share must still print.
    EXPECT_EQ(TextosDaBandaClientes(*dia, "BandaDetalhes"), QStringList{"3|CAIO|1|0,00|0,00"});
    EXPECT_EQ(TextosDaBandaClientes(*dia, "BandaSumario"), QStringList{"Total Geral|0,00"});

    // Dates the wrong way round find nothing.
    script.clearMessages();
    EXPECT_FALSE(curvaAbc(QDate(2026, 3, 31), QDate(2026, 3, 1)));
    EXPECT_EQ(script.texts(), QStringList{"Arquivo vazio."});
}

TEST(CurvaAbcAniversarioRegras, DayMonthBoxesAndTheWindow)
{
    // The year is unknown, so 29/02 is accepted. A blank in a digit's place refuses the box: "1
    // /03" is not read as 1 March.
    const struct {
        const char* texto;
        bool valido;
    } caixas[] = {{"15/03", true}, {"29/02", true}, {"  /  ", false}, {"1 /03", false},
                  {"32/01", false}, {"31/04", false}, {"10/13", false}, {"00/05", false}};
    for (const auto& c : caixas)
        EXPECT_EQ(LeDiaMes(QString::fromLatin1(c.texto)).has_value(), c.valido) << c.texto;

    const DiaMes de{1, 3}, ate{31, 3};
    // The year of birth plays no part. Day 31 lies in 1 to 31 and month 3 in 3 to 3; on 1 April
    // the month 4 falls outside.
    EXPECT_TRUE(DentroDaJanelaDiaMes(QDate(1980, 3, 31), de, ate));
    EXPECT_FALSE(DentroDaJanelaDiaMes(QDate(1980, 4, 1), de, ate));
    EXPECT_FALSE(DentroDaJanelaDiaMes(QDate(), {1, 1}, {31, 12}));   // no birth date, no birthday
    // The two ranges apply each on its own: 15/01 to 10/02 holds no day.
    EXPECT_FALSE(DentroDaJanelaDiaMes(QDate(1980, 1, 20), {15, 1}, {10, 2}));
    // Day 5 is below the first limit of 15, and day 20 above was over the last limit of 10. With
    // the first day greater than the last, no day can meet both.
    EXPECT_FALSE(DentroDaJanelaDiaMes(QDate(1980, 2, 5), {15, 1}, {10, 2}));
}

TEST_F(CurvaAbcAniversarioTest, AUserTiedToARepresentativeSeesOnlyThatRepresentativesClientsInTheReportsAndLookups)
{
    // The CDCOM of the USUARIO row is what ties the session's user ANA to R1; nothing else in the
    // test tells the windows about a representative.
    tdb.exec("insert into COMIS (CDCOM, CDLOJA, NOMECOMIS) values ('R1', '001', 'RUI');"
             "insert into COMIS (CDCOM, CDLOJA, NOMECOMIS) values ('R2', '001', 'RITA');"
             "insert into USUARIO (USUARIO, DTCADASTRO, CDCOM) values ('ANA', '2026-01-01', 'R1')");
    cliente(1, "DO RUI", ", CDCOM, NASCIMENTO, STATUS", ", 'R1', '1980-03-15', 'A'");
    cliente(2, "DA RITA", ", CDCOM, NASCIMENTO, STATUS", ", 'R2', '1981-03-16', 'A'");
    venda("001", 1, "V", 1, "2026-03-01", "100");
    venda("001", 2, "V", 2, "2026-03-02", "300");

    const auto abc = curvaAbc(QDate(2026, 3, 1), QDate(2026, 3, 31));
    ASSERT_TRUE(abc);
    // The share is worked out over the clients the user may see: 100 of 100 is 100,00, although
    // the store sold 400 in the period.
    EXPECT_EQ(TextosDaBandaClientes(*abc, "BandaDetalhes"), QStringList{"1|DO RUI|1|100,00|100,00"});

    naLista<TFrm_RelAniversario>(QStringLiteral("RelAniversariantes"), [&](TFrm_RelAniversario& f) {
        QTest::keyClicks(f.Datai, QStringLiteral("0101"));
        QTest::keyClicks(f.Dataf, QStringLiteral("3112"));
        ASSERT_TRUE(f.Monta());
        QStringList aniversariantes;
        for (const QString& linha : TextosDaBandaClientes(f.QuickRep1.prepare(), "QRBand7"))
            aniversariantes << linha.section(QLatin1Char('|'), 0, 1);
        EXPECT_EQ(aniversariantes, QStringList{"1|DO RUI"});

        // The filter's client lookup offers the user's clients only.
        EXPECT_EQ(oferecidosNaPesquisa("CDCLIE", [&] { f.BtnCliente1->click(); }), QStringList{"1"});
        f.close();
    });
}

// The four clients differ in what the listing has to decide on: ANA has a full address, BETO is
// inactive, CASA LTDA is a company and DORA has no birth date. Their birthdays, 02/03, 15/03 and
// 04/07, put BETO before ANA, so an order by code would show up as an error.
class AniversariantesTest : public CurvaAbcAniversarioTest {
protected:
    AniversariantesTest()
    {
        cliente(1, "ANA", ", TIPO, CPF, NASCIMENTO, STATUS, ESTRES, CIDRES, BAIRES, CEPRES, LOGRADOURO, ENDRES, NUMERO,"
                          " COMPLEMENTO, FONERES, CELRES, EMAIL",
                ", 'F', '12345678909', '1980-03-15', 'A', 'SP', 7, 3, '13010000', 'RUA', 'DAS FLORES', '12', 'AP 3',"
                " '1933334444', '19988887777', 'ana@exemplo.com.br'");
        cliente(2, "BETO", ", TIPO, NASCIMENTO, STATUS, ESTRES", ", 'F', '1990-03-02', 'I', 'MG'");
        cliente(3, "CASA LTDA", ", TIPO, CGC, NASCIMENTO, STATUS", ", 'J', '11222333000181', '2001-07-04', 'A'");
        cliente(4, "DORA", ", TIPO, STATUS", ", 'F', 'A'");
    }
    // The listing of the window from the menu entry: the detail lines printed, or none after a message.
    std::optional<QStringList> lista(const char* de, const char* ate, std::function<void(TFrm_RelAniversario&)> filtros = {})
    {
        std::optional<QStringList> linhas;
        naLista<TFrm_RelAniversario>(QStringLiteral("RelAniversariantes"), [&](TFrm_RelAniversario& f) {
            EXPECT_EQ(f.TFrame11->Label1->text(), QStringLiteral("Aniversariantes "));
            QTest::keyClicks(f.Datai, QString::fromLatin1(de));
            QTest::keyClicks(f.Dataf, QString::fromLatin1(ate));
            // Runs after the dates are typed and before Monta(), so the filter boxes are filled
            // when the report is built.
            if (filtros)
                filtros(f);
            if (f.Monta())
                linhas = TextosDaBandaClientes(f.QuickRep1.prepare(), "QRBand7");
            f.close();
        });
        return linhas;
    }
};

TEST_F(AniversariantesTest, TheWindowListsTheBirthdaysByMonthAndDay)
{
    const auto todos = lista("0101", "3112");
    ASSERT_TRUE(todos);
    // Inactive clients and companies are listed; a client without a birth date never is.
    EXPECT_EQ(*todos, (QStringList{
                          "2|BETO||    Nº  |||MG||||02/03/1990|E-Mail :|",
                          QString::fromUtf8("1|ANA|123.456.789-09|RUA  DAS FLORES  Nº 12 AP 3|CENTRO|CAMPINAS|SP|13010-000|"
                                            "1933334444|19988887777|15/03/1980|E-Mail :|ana@exemplo.com.br"),
                          "3|CASA LTDA|11.222.333/0001-81|    Nº  |||||||04/07/2001|E-Mail :|",
                      }));
    // ANA's line is taken from the full listing, at index 1, and must come back unchanged both for
    // the single day 15/03 and for the state SP. BETO is in MG and CASA LTDA has no state.
    EXPECT_EQ(lista("1503", "1503"), QStringList{todos->at(1)});
    EXPECT_EQ(lista("0101", "3112", [](TFrm_RelAniversario& f) { f.Edt_EstEntr->setText("SP"); }), QStringList{todos->at(1)});

    script.clearMessages();
    EXPECT_FALSE(lista("1501", "1002"));
    EXPECT_EQ(script.texts(), QStringList{"Não foram encontrados clientes com os dados informados."});

    // A code that does not exist stops with its message.
    script.clearMessages();
    EXPECT_FALSE(lista("0101", "3112", [](TFrm_RelAniversario& f) { f.Edt_CdClie->setText("99"); }));
    EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8("O código do cliente não foi encontrado.")});
}

// The message names the box at fault. "31" leaves the month blank, 32/02 has no such day and 01/13
// no such month; an empty box is refused too and does not mean an open limit.
TEST_F(AniversariantesTest, AnEmptyOrImpossibleDayMonthBoxStopsWithAMessage)
{
    const struct {
        const char* de;
        const char* ate;
        const char* mensagem;
    } casos[] = {
        {"", "3112", "Informe um dia/mês inicial válido (dd/mm)."},
        {"0101", "31", "Informe um dia/mês final válido (dd/mm)."},
        {"3202", "3112", "Informe um dia/mês inicial válido (dd/mm)."},
        {"0101", "0113", "Informe um dia/mês final válido (dd/mm)."},
    };
    for (const auto& c : casos) {
        script.clearMessages();
        EXPECT_FALSE(lista(c.de, c.ate)) << c.de << " " << c.ate;
        EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(c.mensagem)}) << c.de << " " << c.ate;
    }
}

TEST_F(AniversariantesTest, EachLookupFillsItsBoxAndLabel)
{
    tdb.exec("insert into COMIS (CDCOM, CDLOJA, NOMECOMIS) values ('R1', '001', 'RUI')");
    naLista<TFrm_RelAniversario>(QStringLiteral("RelAniversariantes"), [&](TFrm_RelAniversario& f) {
        const struct {
            QPushButton* botao;
            QLineEdit* edit;
            QLabel* rotulo;
            const char* titulo;
            const char* chave;
            const char* descricao;
            // Number of rows the lookup must offer. For clients it is 3 of the 4 inserted, BETO
            // being inactive.
            int linhas;
        } casos[] = {
            {f.BtnEstOutro1, f.Edt_EstEntr, f.LblUfOutros1, "Estados", "SP", "SAO PAULO", 1},
            {f.BtnCidOutro1, f.Edt_CidEntr, f.LblCidadeOutros1, "Cidades", "7", "CAMPINAS", 1},
            {f.BtnBaiOutro1, f.Edt_baiEntr, f.LblBaiOutros1, "Bairros", "3", "CENTRO", 1},
            // Only active clients are offered.
            {f.BtnCliente1, f.Edt_CdClie, f.LblCliente1, "Clientes", "3", "CASA LTDA", 3},
            {f.BtnComissionado1, f.Edt_CdCom, f.LblComissionado1, "Representantes", "R1", "RUI", 1},
        };
        for (const auto& c : casos) {
            SCOPED_TRACE(c.titulo);
            script.onForm<TFrm_TelaCampo>([&](TFrm_TelaCampo& t) {
                EXPECT_EQ(t.windowTitle(), QString::fromUtf8(c.titulo));
                EXPECT_FALSE(t.spdIncluir->isVisibleTo(&t));
                EXPECT_EQ(t.IBQuery1->recordCount(), c.linhas);
                // CampoChave names the key column of the open lookup, which lets one loop pick
                // rows from different tables.
                EXPECT_TRUE(t.IBQuery1->locate(t.CampoChave, QString::fromUtf8(c.chave)));
                t.Escolha();
            });
            c.botao->click();
            EXPECT_EQ(script.pendingForms(), 0);
            EXPECT_EQ(c.edit->text(), QString::fromUtf8(c.chave));
            EXPECT_EQ(c.rotulo->text(), QString::fromUtf8(c.descricao));
        }
        f.close();
    });
}

// Six clients, of whom four reach the list. The opener installed here stores the links in abertos,
// so a test can count and read them.
class EnviaEmailTest : public CurvaAbcAniversarioTest {
protected:
    EnviaEmailTest()
    {
        cliente(1, "ANA", ", EMAIL, TIPO, NASCIMENTO, STATUS", ", 'ana+loja@exemplo.com.br', 'F', '1980-03-15', 'A'");
        cliente(2, "BRUNO", ", EMAIL, TIPO, STATUS", ", 'bruno&cia@exemplo.com', 'F', 'A'");
        cliente(3, "CASA LTDA", ", EMAIL, TIPO, NASCIMENTO, STATUS", ", 'casa@exemplo.com', 'J', '2000-03-10', 'A'");
        cliente(4, "JOÃO", ", EMAIL, TIPO, NASCIMENTO, STATUS", ", 'joão@exemplo.com.br', 'F', '1975-03-20', 'A'");
        // Not listed: an address the check refuses, an inactive client.
        cliente(5, "ERRADO", ", EMAIL, TIPO, STATUS", ", 'sem-arroba.com', 'F', 'A'");
        cliente(6, "INATIVO", ", EMAIL, TIPO, STATUS", ", 'inativo@exemplo.com', 'F', 'I'");
        DefineAbridorDeLinks([this](const QUrl& u) {
            abertos << u;
            return true;
        });
    }
    // Column 0 holds the mark and column 1 the name; joined, a marked ANA reads "XANA", which
    // checks both at once.
    static QStringList nomes(TFrm_EnviaEmail& f)
    {
        QStringList r;
        for (int i = 0; i < f.Modelo->rowCount(); ++i)
            r << f.Modelo->data(f.Modelo->index(i, 0)).toString() + f.Modelo->data(f.Modelo->index(i, 1)).toString();
        return r;
    }
    QList<QUrl> abertos;
};

TEST_F(EnviaEmailTest, TheMarkedClientsGetOneMailLink)
{
    naLista<TFrm_EnviaEmail>(QStringLiteral("EmailClientes"), [&](TFrm_EnviaEmail& f) {
        EXPECT_EQ(nomes(f), (QStringList{"XANA", "XBRUNO", "XCASA LTDA", QString::fromUtf8("XJOÃO")}));
        QTest::keyClicks(f.Edt_nome, "CA");
        // Typing moves the current row and does not filter. The rows are ANA, BRUNO, CASA LTDA,
        // JOÃO, so position 2 is the third row, counted from 0.
        EXPECT_EQ(f.ClientDataSet->recNo(), 2);
        // Unmarking by a double click on the current row.
        f.DBGrid1DblClick();
        f.TFrame21->Btn_Salvar->click();
        ASSERT_EQ(abertos.size(), 1);
        // CASA LTDA, just unmarked, is absent. Inside an address '&' becomes %26 and ã its UTF-8
        // bytes %C3%A3, while '+' and the ';' between addresses stay as they are.
        EXPECT_EQ(abertos[0].toEncoded(),
                  QByteArray("mailto:ana+loja@exemplo.com.br;bruno%26cia@exemplo.com;jo%C3%A3o@exemplo.com.br"));

        f.SpeedButton3->click();
        // No row is marked after SpeedButton3, so the click gives a message and abertos stays at
        // one link.
        f.TFrame21->Btn_Salvar->click();
        EXPECT_EQ(script.lastText(), QStringLiteral("Nenhum e-mail foi selecionado."));
        EXPECT_EQ(abertos.size(), 1);

        // The March birthdays of persons, every kept row marked again; no birth date, no birthday.
        QTest::keyClicks(f.Datai, "0103");
        QTest::keyClicks(f.Dataf, "3103");
        // From 01/03 to 31/03 the dates of ANA, CASA LTDA and JOÃO fit. CASA LTDA drops out as a
        // company, BRUNO for want of a birth date.
        f.BtnPesquisa->click();
        EXPECT_EQ(nomes(f), (QStringList{"XANA", QString::fromUtf8("XJOÃO")}));
        // The boxes are emptied first because keyClicks types into what they already hold.
        f.Datai->clear();
        f.Dataf->clear();
        QTest::keyClicks(f.Datai, "0101");
        QTest::keyClicks(f.Dataf, "3112");
        f.BtnPesquisa->click();
        EXPECT_EQ(nomes(f), (QStringList{"XANA", QString::fromUtf8("XJOÃO")}));

        // A bad box keeps the list as it was.
        script.clearMessages();
        f.Dataf->clear();
        f.BtnPesquisa->click();
        EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8("Informe um dia/mês final válido (dd/mm).")});
        EXPECT_EQ(nomes(f).size(), 2);
        f.close();
    });
}

TEST_F(EnviaEmailTest, WithoutClientsWithAnAddressTheWindowDoesNotOpen)
{
    tdb.exec("update CLIENTES set STATUS = 'I'");
    // The entry is run directly and not through naLista, as no window comes up. It still returns
    // true: the message counts as having handled the entry.
    EXPECT_TRUE(ExecutaEntradaMenu(*principal, QStringLiteral("EmailClientes")));
    EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8("Não foi encontrado nenhum cliente com email cadastrado.")});
}

} // namespace
