// The client reports: the client sheet previewed and written on the text export's character grid,
// the wide client list with every column in its place, and the clients without purchases for more
// than a number of days, each with its filters and messages.
#include "tests/registers/AmbienteCadastros.h"

#include "partners/UntClientes.h"
#include "partners/Unt_Rel2FichaCliente.h"
#include "partners/Unt_RelClientesSemComprar.h"
#include "partners/Unt_RelFichaCliente.h"
#include "core/UntFrameRelatorios.h"
#include "platform/Janela.h"
#include "platform/ReportText.h"
#include "registers/FuncBase.h"

#include <QDateEdit>
#include <QFile>
#include <QRadioButton>

namespace {

// Drives the three client report windows as a user would, against a small set of rows written anew
// for each test. The constructor seeds three clients that differ in what the filters look at, then
// registers the windows. Each test queues a handler on the shared script, opens a window through
// its hook, a button or a menu entry, and checks the query, the text file or the preview document.
// Handlers and scripted answers must be queued before the action that needs them, because the
// window is driven while that action is still running.
class RelatoriosClientesTest : public AmbienteCadastros {
protected:
    RelatoriosClientesTest()
    {
        // Register dates are relative to the day of the run because the sheet's date field starts
        // at today: client 1 falls inside that filter, clients 2 and 3, registered yesterday, fall
        // outside it.
        const QString hoje = QDate::currentDate().toString(Qt::ISODate);
        const QString ontem = QDate::currentDate().addDays(-1).toString(Qt::ISODate);
        // The gaps are deliberate data. Client 1 is complete, with R1 in CDCOM and R2 in CDCOM2;
        // client 2 has R2 in CDCOM1 and no address; client 3 is inactive, with a 3-digit CNPJ and
        // a 4-digit CEP. Changing a row shifts the expected lists of several tests.
        tdb.exec(QStringLiteral(
                     "insert into BAIRRO (CODBAI, BAIRRO) values (1, 'CENTRO');"
                     "insert into CIDADE (CODCID, CIDADE, ESTADO) values (1, 'CAMPINAS', 'SP');"
                     "insert into ESTADO (CDEST, DESCREST) values ('SP', 'SAO PAULO');"
                     "insert into ESTADO (CDEST, DESCREST) values ('RJ', 'RIO DE JANEIRO');"
                     "insert into RAMO (CDRAT, DESCRRAT) values ('R01', 'COMERCIO');"
                     "insert into COMIS (CDCOM, CDLOJA, NOMECOMIS, NOME) values ('R1', '001', 'RUI', 'RUI ALVES');"
                     "insert into COMIS (CDCOM, CDLOJA, NOMECOMIS, NOME) values ('R2', '001', 'RITA', 'RITA MELO');"
                     "insert into COMIS (CDCOM, CDLOJA, NOMECOMIS, NOME) values ('R3', '001', 'BRUNO', 'BRUNO DIAS');"
                     "insert into CLIENTES (CDCLIE, NOME, TIPO, CGC, INSCEST, LOGRADOURO, ENDRES, NUMERO, COMPLEMENTO,"
                     " BAIRES, CIDRES, ESTRES, CEPRES, FANTASIA, EMAIL, HTTP, FONERES, CELRES, FAXRES, CDCOM, CDCOM2,"
                     " CADASTRO, STATUS, SEXO, NASCIMENTO, CDRAT, CDAREA)"
                     " values (1, 'ACME COMERCIO LTDA', 'J', '11222333000181', '123456', 'RUA', 'DAS FLORES', '12', 'SALA 2',"
                     " 1, 1, 'SP', '13000123', 'ACME', 'contato@acme.com.br', 'www.acme.com.br', '1932345678', '19987654321',"
                     " '1932345679', 'R1', 'R2', '%1', 'A', 'M', '1980-06-15', 'R01', 'A1');"
                     "insert into CLIENTES (CDCLIE, NOME, TIPO, CPF, IDENTIDADE, CDCOM1, CADASTRO, STATUS, ESTRES)"
                     " values (2, 'BEATRIZ SOUZA', 'F', '52998224725', 'MG-123', 'R2', '%2', 'A', 'RJ');"
                     "insert into CLIENTES (CDCLIE, NOME, TIPO, CGC, CEPRES, CADASTRO, STATUS) values"
                     " (3, 'CARLOS INATIVO', 'J', '123', '1300', '%2', 'I');"
                     "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDCLIE, CDCOM, DTVND) values ('001', 1, 'V', 1, 'R2', '2026-01-01');"
                     "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDCLIE, CDCOM, DTVND) values ('002', 2, 'C', 1, 'R3', '2026-02-01')")
                     .arg(hoje, ontem));
        RegistraJanelasClientes();
        RegistraRelatoriosFichaCliente();
        // Tests compare the whole list of messages, so whatever the setup produced must not be
        // left in it.
        script.clearMessages();
    }
    ~RelatoriosClientesTest() override
    {
        // The hooks are static members and the menu entry is registered globally, so both would
        // outlive the fixture and reach the next test.
        TFrm_clientes::AbreFichaClientes = nullptr;
        TFrm_clientes::AbreListaClientes = nullptr;
        RemoveEntradaMenu(QStringLiteral("RelClientesSemComprar"));
    }

    // A line of the character grid: each text from its column (counted from 1).
    static QString grade(std::initializer_list<std::pair<int, QString>> celulas)
    {
        // Pads up to the column before each text, then appends it: after "Nome" at 1, a text at 53
        // finds the line widened to 52 characters. Columns must come in ascending order, since
        // padding never shortens a line already past the column.
        QString linha;
        // Empty texts are skipped together with their padding, so an expected line ends at its
        // last text and has no trailing blanks.
        for (const auto& [coluna, texto] : celulas)
            if (!texto.isEmpty())
                linha = linha.leftJustified(coluna - 1, QLatin1Char(' ')) + texto;
        return linha;
    }
    // Returns the lines of a written report, split strictly on CR LF, so a file with bare line
    // feeds would come back as one line and fail the size checks.
    QStringList arquivo(const QString& nome)
    {
        QFile f(raiz.filePath(nome));
        // A file that can't be opened is reported here but does not stop the helper; it then
        // returns an empty list, and the caller's size check fails too.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nome.toStdString();
        QStringList linhas = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
        // The terminator of the last line leaves one empty piece after the split; only that one is
        // dropped, so a blank line inside or before the end still counts.
        if (!linhas.isEmpty() && linhas.last().isEmpty())
            linhas.removeLast();
        return linhas;
    }
    // Collects the client codes in the order of the query, which lets the same comparison check
    // both filter and sorting. The query is left at its end, so a caller that needs a row must
    // position it again.
    static QStringList codigos(Query& q)
    {
        QStringList r;
        for (q.first(); !q.eof(); q.next())
            r << q.fieldByName(QStringLiteral("CDCLIE")).asString();
        return r;
    }
    // Picks the option by its position among the group's child buttons and clicks it, so the
    // group's own reactions run as for a user. The position must exist, as at() does not tolerate
    // one out of range.
    static void escolhe(TRadioGroup* g, int item) { g->findChildren<QRadioButton*>().at(item)->click(); }
    // Runs one window from opening to destruction. The handler is moved into the script first,
    // since the opening call is what triggers it.
    template <class Form>
    void naJanela(std::function<void(Form&)> drive, std::function<void()> abre)
    {
        script.onForm<Form>(std::move(drive));
        abre();
        // A handler still waiting means the window never opened; without this check the
        // expectations inside it would be skipped and the test would pass.
        EXPECT_EQ(script.pendingForms(), 0);
        // Deletions posted with deleteLater wait for an event loop that a test body doesn't return
        // to, so they are delivered here, before the next window opens.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void naFicha(std::function<void(TFrm_RelFichaCliente&)> drive)
    {
        // The two trailing blanks belong to the caption and are compared as they stand; the wide
        // list's caption carries one.
        naJanela<TFrm_RelFichaCliente>(std::move(drive), [] { TFrm_clientes::AbreFichaClientes(QStringLiteral("Relatório de clientes  ")); });
    }
};

TEST_F(RelatoriosClientesTest, TheClientListsPrintButtonOpensTheSheetWithItsLabel)
{
    // The list offers two ways out: Tblistar leads to the sheet and Panel1 to the wide list. Each
    // handler is queued just before its own click, so a button wired to the wrong window fails its
    // test.
    naLista<TFrm_clientes>("Clientes", [&](TFrm_clientes& l) {
        EXPECT_TRUE(l.TFrameBase1->Tblistar->isEnabled());
        EXPECT_TRUE(l.Panel1->isEnabled());
        script.onForm<TFrm_RelFichaCliente>([](TFrm_RelFichaCliente& f) {
            EXPECT_EQ(f.windowTitle(), "Ficha de Clientes");
            EXPECT_EQ(f.TFrame11->Label1->text(), "Relatório de clientes  ");
            EXPECT_EQ(f.Data->date(), QDate::currentDate());
            EXPECT_EQ(ui::cutCaptions(f.Panel1), QStringList());
            f.close();
        });
        l.TFrameBase1->Tblistar->click();
        script.onForm<TFrm_Rel2FichaCliente>([](TFrm_Rel2FichaCliente& f) {
            EXPECT_EQ(f.windowTitle(), "Todos os clientes");
            EXPECT_EQ(f.TFrame11->Label1->text(), "Relatório de clientes ");
            EXPECT_EQ(ui::cutCaptions(f.Panel1), QStringList());
            f.close();
        });
        l.Panel1->click();
        l.close();
    });
}

// Covers the whole path from the listing button to the bytes on disk, including what a second run
// does when the file already exists.
TEST_F(RelatoriosClientesTest, TheSheetsTextFileHoldsEveryClientOnTheCharacterGrid)
{
    naFicha([&](TFrm_RelFichaCliente& f) {
        // Option 0 sends the sheet to a text file and lifts the register date filter, which is why
        // the clients registered yesterday appear as well.
        escolhe(f.RgTxt, 0);
        // The file name is queued ahead of the listing call, which asks for it while it runs.
        script.chooseFile(raiz.filePath("ficha.txt"));
        f.TFrame11TbListarClick();
        // The CNPJ of the wrong length is refused by its formatting while the file is prepared.
        EXPECT_EQ(script.texts(), QStringList{"CNPJ tem que ter 14 (quatorze) numeros."});
        f.close();
    });
    const QStringList linhas = arquivo("ficha.txt");
    // One heading and three clients: without a status filter the inactive client is listed too.
    // The assertion must stop the test, as the lines below are read by index.
    ASSERT_EQ(linhas.size(), 4);
    EXPECT_EQ(linhas[0], grade({{1, "Nome"}, {53, "Endereco"}, {138, "Bairro"}, {170, "Cidade"}, {207, "Estado"}, {216, "Cep"},
                                {226, "Tipo"}, {232, "Fantasia"}, {286, "Codigo"}, {300, "CNPJ"}, {327, "INSCRICAO"},
                                {355, "CPF"}, {384, "EMAIL"}, {447, "SITE"}, {509, "TELEFONE"}, {544, "CELULAR"}, {580, "FAX"}}));
    // Every register date, ordered by name; the phones through their mask when they have ten digits.
    EXPECT_EQ(linhas[1], grade({{1, "ACME COMERCIO LTDA"}, {53, "RUA  DAS FLORES 12 SALA 2"}, {138, "CENTRO"}, {170, "CAMPINAS"},
                                {207, "SP"}, {216, "13000-123"}, {226, "J"}, {232, "ACME"}, {286, "1"}, {300, "11222333000181"},
                                {327, "123456"}, {384, "contato@acme.com.br"}, {447, "www.acme.com.br"},
                                {509, "(19) 3234-5678"}, {544, "19987654321"}, {580, "(19) 3234-5679"}}));
    // No address, district, city or CEP: the client is still listed, the CEP a lone dash.
    EXPECT_EQ(linhas[2], grade({{1, "BEATRIZ SOUZA"}, {53, "    "}, {207, "RJ"}, {216, "-"}, {226, "F"}, {286, "2"},
                                {355, "52998224725"}}));
    // The CEP mask puts its dash after the fifth digit and keeps it when digits are missing, so
    // 13000123 gives "13000-123", 1300 gives "1300-" and none gives "-". The CNPJ refused by the
    // formatting is still written as stored.
    EXPECT_EQ(linhas[3], grade({{1, "CARLOS INATIVO"}, {53, "    "}, {216, "1300-"}, {226, "J"}, {286, "3"}, {300, "123"}}));

    // An existing file kept: nothing is written over it.
    naFicha([&](TFrm_RelFichaCliente& f) {
        escolhe(f.RgTxt, 0);
        // The filter makes a rewrite visible: with only active clients the file would have a
        // heading and two lines, 3 in all, against the 4 expected after the answer No.
        f.Edt_Status->setText("A");
        script.chooseFile(raiz.filePath("ficha.txt"));
        script.answer(ui::Button::No);
        f.TFrame11TbListarClick();
        f.close();
    });
    EXPECT_EQ(arquivo("ficha.txt").size(), 4);
}

// Leaves the output option at its initial value, which is the preview, and the date at today.
TEST_F(RelatoriosClientesTest, ThePreviewShowsTheClientsRegisteredFromTheDateWithTheirRepresentatives)
{
    naFicha([&](TFrm_RelFichaCliente& f) {
        // The preview closes itself through its own button; the listing call can then return and
        // the document stays readable from the report.
        script.onForm<report::ReportPreview>([](report::ReportPreview& p) { p.BtnFechar->click(); });
        f.TFrame11TbListarClick();
        EXPECT_EQ(script.pendingForms(), 0);
        // The checks read the report's document rather than the preview window, which is already
        // closed by now.
        const report::Document& doc = f.QuickRep1.document();
        ASSERT_EQ(faixas(doc, "QRBand7").size(), 1) << "only the client registered today";
        const QString ficha = faixas(doc, "QRBand7")[0];
        // Each text is searched within the band, whose fields are joined by a bar. "RUI /  / RITA"
        // shows the three representative columns in order, the middle one blank because client 1
        // has no CDCOM1. BRUNO comes from the sale of 2026-02-01, later than RITA's of 2026-01-01,
        // although its store and kind differ.
        for (const char* texto : {"ACME COMERCIO LTDA", "11.222.333/0001-81", "RUA  DAS FLORES 12 SALA 2", "CENTRO", "CAMPINAS",
                                  "13000-123", "(19) 3234-5678", "E-Mail :|contato@acme.com.br",
                                  "Representantes do cadastro :|RUI /  / RITA",
                                  // The latest sale of any store or kind.
                                  "Representante da última venda :|BRUNO"})
            EXPECT_TRUE(ficha.contains(QString::fromUtf8(texto))) << texto << "\n" << ficha.toStdString();
        EXPECT_TRUE(doc.pages[0].contains("LOJA EXEMPLO"));
        EXPECT_TRUE(faixas(doc, "QRBand3")[0].endsWith("|1"));
        f.close();
    });
}

TEST_F(RelatoriosClientesTest, TheSheetsFiltersAndCodeChecks)
{
    naFicha([&](TFrm_RelFichaCliente& f) {
        escolhe(f.RgTxt, 0);   // every register date
        // Each row fills one filter and gives the codes expected in name order. R2 finds client 1
        // through CDCOM2 and client 2 through CDCOM1, so the filter looks beyond the main
        // representative; R1 finds client 1 through CDCOM.
        const struct {
            const char* caso;
            QLineEdit* edit;
            const char* texto;
            QStringList esperado;
        } casos[] = {
            {"active", f.Edt_Status, "A", {"1", "2"}},
            {"inactive", f.Edt_Status, "I", {"3"}},
            {"second representative", f.Edt_CdCom, "R2", {"1", "2"}},
            {"first representative", f.Edt_CdCom, "R1", {"1"}},
            {"state", f.Edt_EstEntr, "RJ", {"2"}},
            {"city", f.Edt_CidEntr, "1", {"1"}},
            {"line of business", f.Edt_CdRat, "R01", {"1"}},
        };
        for (const auto& c : casos) {
            SCOPED_TRACE(c.caso);
            // Filters add up, so a value left from the previous row would narrow this one and hide
            // which filter produced the result.
            for (QLineEdit* e : {f.Edt_Status, f.Edt_CdCom, f.Edt_EstEntr, f.Edt_CidEntr, f.Edt_CdRat})
                e->clear();
            c.edit->setText(QString::fromUtf8(c.texto));
            // MontaConsulta both builds and opens the query, and returns true only when clients
            // were found; the codes are read straight from it without listing anything.
            ASSERT_TRUE(f.MontaConsulta());
            EXPECT_EQ(codigos(*f.Qr_Relatorio), c.esperado);
        }
        f.Edt_CdCom->clear();
        // No client has status X. An empty result is answered with false and a message, not with
        // an empty report.
        f.Edt_Status->setText("X");
        script.clearMessages();
        EXPECT_FALSE(f.MontaConsulta());
        EXPECT_EQ(script.lastText(), "Não foram encontrados clientes com os dados informados.");
        f.Edt_Status->clear();
        // By CEP, "1300" comes before "13000123" as text, so client 1 is last, whereas by name it
        // came first. The place of the client without a CEP is not checked beyond that.
        escolhe(f.RgOrdem, 1);
        ASSERT_TRUE(f.MontaConsulta());
        EXPECT_EQ(codigos(*f.Qr_Relatorio).last(), "1") << "ordered by CEP";

        // The codes are checked in order; the first unknown one keeps the focus.
        f.Edt_EstEntr->setText("SP");
        f.Edt_CidEntr->setText("1");
        EXPECT_TRUE(f.DescricoesF2());
        EXPECT_EQ(f.LblUfOutros1->text(), "SAO PAULO");
        EXPECT_EQ(f.LblCidadeOutros1->text(), "CAMPINAS");
        // The rows follow the order of the checks. Since checking stops at the first unknown code,
        // every other field must hold a valid or empty value for a row to reach its own message.
        // "1,2" covers a city code that is no whole number: it gets the ordinary message of a code
        // not found.
        const struct {
            QLineEdit* edit;
            const char* texto;
            const char* mensagem;
        } erros[] = {
            {f.Edt_EstEntr, "XX", "O código do estado não foi encontrado."},
            {f.Edt_CidEntr, "1,2", "O código da cidade não foi encontrado."},
            {f.Edt_CdCom, "R9", "O código do representante não foi encontrado."},
            {f.Edt_CdArea1, "ZZ", "O código da área não foi encontrado."},
        };
        for (const auto& e : erros) {
            SCOPED_TRACE(e.mensagem);
            // The earlier value is put back after the row; leaving "XX" in the state would make
            // each later row stop at the state's message.
            const QString antes = e.edit->text();
            e.edit->setText(QString::fromUtf8(e.texto));
            script.clearMessages();
            EXPECT_FALSE(f.DescricoesF2());
            // Comparing the full list also proves that a single message appears, so no later check
            // ran after the failing one.
            EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(e.mensagem)});
            e.edit->setText(antes);
        }
        f.close();
    });
}

TEST_F(RelatoriosClientesTest, EachLookupButtonWritesTheChosenCodeAndName)
{
    naFicha([&](TFrm_RelFichaCliente& f) {
        // Each row ties a button to the lookup it opens, the key column and value to find there,
        // and the field and label that receive the choice. The value is a QVariant because some
        // codes are numbers and others text.
        const struct {
            QPushButton* botao;
            const char* titulo;
            const char* chave;
            QVariant valor;
            QLineEdit* edit;
            QLabel* rotulo;
            const char* escolha;
        } casos[] = {
            {f.BtnEstOutro1, "Estados", "CDEST", "RJ", f.Edt_EstEntr, f.LblUfOutros1, "RJ|RIO DE JANEIRO"},
            {f.BtnCidOutro1, "Cidades", "CODCID", 1, f.Edt_CidEntr, f.LblCidadeOutros1, "1|CAMPINAS"},
            {f.BtnCliente1, "Clientes", "CDCLIE", 2, f.Edt_CdClie, f.LblCliente1, "2|BEATRIZ SOUZA"},
            {f.BtnComissionado1, "Representantes", "CDCOM", "R2", f.Edt_CdCom, f.LblComissionado1, "R2|RITA"},
            {f.BtnRamo1, "Ramos de Atividades", "CDRAT", "R01", f.Edt_CdRat, f.LblRamo, "R01|COMERCIO"},
        };
        for (const auto& c : casos) {
            SCOPED_TRACE(c.titulo);
            script.onForm<TFrm_TelaCampo>([&](TFrm_TelaCampo& t) {
                EXPECT_EQ(t.windowTitle(), QString::fromUtf8(c.titulo));
                // Lookups opened from the report's filters only choose; the button for including a
                // new record stays hidden.
                EXPECT_FALSE(t.spdIncluir->isVisible());
                // The row is found by its key rather than by position, so the lookup's sort order
                // doesn't matter here.
                ASSERT_TRUE(t.IBQuery1->locate(QString::fromLatin1(c.chave), c.valor));
                t.Escolha();
            });
            c.botao->click();
            EXPECT_EQ(script.pendingForms(), 0);
            // Code and name are joined so that one comparison catches either going to the wrong
            // control. The representative's label takes NOMECOMIS, "RITA", not the full name.
            EXPECT_EQ(c.edit->text() + QLatin1Char('|') + c.rotulo->text(), QString::fromUtf8(c.escolha));
            // Destroys the closed lookup before the next row opens another of the same class.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        f.close();
    });
}

// The keys go to different fields, which shows that the window handles them rather than one edit.
TEST_F(RelatoriosClientesTest, PageDownChecksTheCodesBeforeListingAndEscCloses)
{
    naFicha([&](TFrm_RelFichaCliente& f) {
        f.Edt_EstEntr->setText("XX");
        QTest::keyClick(f.Edt_EstEntr, Qt::Key_PageDown);
        EXPECT_EQ(script.texts(), QStringList{"O código do estado não foi encontrado."});
        // Together with the single message above, this shows the wrong code stopped the listing
        // before any output was asked for.
        EXPECT_TRUE(script.fileRequests().empty());
        f.Edt_EstEntr->setText("SP");
        script.onForm<report::ReportPreview>([](report::ReportPreview& p) { p.BtnFechar->click(); });
        QTest::keyClick(f.Edt_CdCom, Qt::Key_PageDown);
        EXPECT_EQ(script.pendingForms(), 0) << "the sheet was previewed";
        // The label is filled by the same code check, so its text confirms that the check ran
        // ahead of the preview.
        EXPECT_EQ(f.LblUfOutros1->text(), "SAO PAULO");
        QTest::keyClick(f.Edt_CdCom, Qt::Key_Escape);
        EXPECT_FALSE(f.isVisible());
    });
}

// Unlike the sheet, this list has no output option to choose here: listing goes to the text file.
// It also masks the CNPJ and CPF, and leaves out the inactive client without a status filter.
TEST_F(RelatoriosClientesTest, TheWideListWritesEveryColumnOfTheActiveClients)
{
    naJanela<TFrm_Rel2FichaCliente>(
        [&](TFrm_Rel2FichaCliente& f) {
            script.chooseFile(raiz.filePath("todos.txt"));
            f.TFrame11TbListarClick();
            f.close();
        },
        [] { TFrm_clientes::AbreListaClientes(QStringLiteral("Relatório de clientes ")); });
    const QStringList linhas = arquivo("todos.txt");
    ASSERT_EQ(linhas.size(), 4) << "title, the two active clients, the count";
    // Some columns serve both kinds of client: CNPJ or CPF at 66, and the state registration or
    // the identity at 97. Client 1 shows the first of each pair, client 2 the second.
    EXPECT_EQ(linhas[0], grade({{2, "Codigo"}, {12, "Nome/Razao"}, {66, "CNPJ/CPF"}, {97, "Inscr/Ident"}, {117, "Endereco"},
                                {203, "Bairro"}, {235, "Cidade"}, {262, "Estado"}, {271, "Cep"}, {281, "Fantasia"},
                                {368, "Telefone"}, {387, "Celular"}, {406, "Fax"}, {422, "F/J"}, {439, "Sexo"},
                                {446, "Nascimento"}, {463, "Email"}}));
    // Phones and CEP as stored.
    EXPECT_EQ(linhas[1], grade({{2, "1"}, {12, "ACME COMERCIO LTDA"}, {66, "11.222.333/0001-81"}, {97, "123456"},
                                {117, "RUA DAS FLORES 12 SALA 2"}, {203, "CENTRO"}, {235, "CAMPINAS"}, {262, "SP"},
                                {271, "13000123"}, {281, "ACME"}, {368, "1932345678"}, {387, "19987654321"},
                                {406, "1932345679"}, {422, "J"}, {439, "M"}, {446, "15/06/1980"}, {463, "contato@acme.com.br"}}));
    // The address is three blanks, the separators between its four empty parts; the sheet writes
    // four because it puts two after the street type, as in "RUA  DAS FLORES".
    EXPECT_EQ(linhas[2], grade({{2, "2"}, {12, "BEATRIZ SOUZA"}, {66, "529.982.247-25"}, {97, "MG-123"}, {117, "   "},
                                {262, "RJ"}, {422, "F"}}));
    // "Registros :" starts at 2 and is 11 characters long, ending at 12; the count starts at 14,
    // after one blank.
    EXPECT_EQ(linhas[3], grade({{2, "Registros :"}, {14, "2"}}));
}

TEST_F(RelatoriosClientesTest, AUserTiedToARepresentativeSeesNoneOfAnothersClientsInAnyReportOrLookup)
{
    // Client 1 is R1's, 2 only names R2 as its second one, 3 has none.
    tdb.exec("insert into USUARIO (USUARIO, DTCADASTRO, CDCOM) values ('BETO', '2026-01-01', 'R1');"
             "update CLIENTES set CDCOM = 'R2' where CDCLIE = 3");
    // The user is taken from this label, so it must be set before the windows build their queries.
    principal->Lblusuario->setText("BETO");
    naFicha([&](TFrm_RelFichaCliente& f) {
        ASSERT_TRUE(f.MontaConsulta());
        EXPECT_EQ(codigos(*f.Qr_Relatorio), QStringList{"1"});
        // The filter's client lookup, too.
        EXPECT_EQ(oferecidosNaPesquisa("CDCLIE", [&] { f.BtnCliente1->click(); }), QStringList{"1"});
        f.close();
    });
    naJanela<TFrm_Rel2FichaCliente>(
        [&](TFrm_Rel2FichaCliente& f) {
            ASSERT_TRUE(f.MontaConsulta());
            // Without the restriction this list holds clients 1 and 2, so the missing client 2 is
            // the effect of the user's representative.
            EXPECT_EQ(codigos(*f.Qr_Relatorio), QStringList{"1"});
            f.close();
        },
        [] { TFrm_clientes::AbreListaClientes(QStringLiteral("Relatório de clientes ")); });
    // Makes client 3 eligible as well. None of the three has a last purchase, so each would be
    // listed for any number of days, and only the restriction can remove clients 2 and 3.
    tdb.exec("update CLIENTES set STATUS = 'A'");
    script.onForm<TFrm_RelClientesSemComprar>([&](TFrm_RelClientesSemComprar& f) {
        // The number of days can't stay empty, as the report refuses to run without it; its value
        // doesn't affect clients that never bought.
        f.EdtQtde->setText("1");
        ASSERT_TRUE(f.MontaConsulta());
        EXPECT_EQ(codigos(*f.Qr_clientes), QStringList{"1"});
        f.close();
    });
    // The entry is run only now because it opens the window that the handler queued above is
    // waiting for.
    EXPECT_TRUE(ExecutaEntradaMenu(*principal, QStringLiteral("RelClientesSemComprar")));
    EXPECT_EQ(script.pendingForms(), 0);
}

TEST_F(RelatoriosClientesTest, TheWideListsRangesTakeBothEndsOrTheInitialCodeOnly)
{
    naJanela<TFrm_Rel2FichaCliente>(
        [&](TFrm_Rel2FichaCliente& f) {
            // In the range 1 to 3, client 3 is missing because it is inactive, not because the end
            // is left out: R1 to R1 finds its client. An initial code alone means just that code,
            // not "from there on", and a final code alone filters nothing. For states, Edt_EstEntr
            // is the start and Edt_EstCob the end.
            const struct {
                const char* caso;
                QLineEdit* inicial;
                const char* de;
                QLineEdit* final_;
                const char* ate;
                QStringList esperado;
            } casos[] = {
                {"range of clients", f.Edt_CdClie, "1", f.Edt_Cdclie2, "3", {"1", "2"}},
                {"initial only", f.Edt_CdClie, "2", f.Edt_Cdclie2, "", {"2"}},
                {"final only is ignored", f.Edt_CdClie, "", f.Edt_Cdclie2, "1", {"1", "2"}},
                {"states by text", f.Edt_EstEntr, "RJ", f.Edt_EstCob, "SP", {"1", "2"}},
                {"representatives", f.Edt_CdCom, "R1", f.Edt_CdCom2, "R1", {"1"}},
            };
            for (const auto& c : casos) {
                SCOPED_TRACE(c.caso);
                // All three ranges are emptied, since they combine with one another.
                for (QLineEdit* e : {f.Edt_CdClie, f.Edt_Cdclie2, f.Edt_EstEntr, f.Edt_EstCob, f.Edt_CdCom, f.Edt_CdCom2})
                    e->clear();
                c.inicial->setText(QString::fromUtf8(c.de));
                c.final_->setText(QString::fromUtf8(c.ate));
                ASSERT_TRUE(f.MontaConsulta());
                EXPECT_EQ(codigos(*f.Qr_Relatorio), c.esperado);
            }
            f.Edt_CdCom->clear();
            f.Edt_CdCom2->clear();
            // An inverted range is not swapped: no code is at least 2 and at most 1, so the result
            // is the message of no clients found.
            f.Edt_CdClie->setText("2");
            f.Edt_Cdclie2->setText("1");
            script.clearMessages();
            EXPECT_FALSE(f.MontaConsulta());
            EXPECT_EQ(script.lastText(), "Não foram encontrados clientes com os dados informados.");
            // The final codes are checked on their own, with their own messages.
            f.Edt_CdClie->clear();
            f.Edt_Cdclie2->clear();
            // The text differs from the sheet's message for an unknown state, so the two windows
            // can't share one expected string.
            f.Edt_EstCob->setText("XX");
            script.clearMessages();
            EXPECT_FALSE(f.DescricoesF2());
            EXPECT_EQ(script.lastText(), "A sigla do estado não foi encontrada.");
            f.Edt_EstCob->clear();
            f.Edt_CdCom2->setText("R2");
            EXPECT_TRUE(f.DescricoesF2());
            // This label takes the full name from NOME, while the sheet's lookup writes the
            // shorter NOMECOMIS.
            EXPECT_EQ(f.LblComissionado2->text(), "RITA MELO");
            f.close();
        },
        [] { TFrm_clientes::AbreListaClientes(QStringLiteral("Relatório de clientes ")); });
}

TEST_F(RelatoriosClientesTest, TheClientsWithoutPurchasesComeByRepresentative)
{
    // A fixed date keeps the limit independent of the day of the run.
    const QDate hoje(2026, 6, 30);
    // Sets up both sides of the limit of 20/06, which is 30/06 less 10 days. Client 2 bought
    // before it; clients 1 and 5 bought exactly on it; client 4 never bought and has no
    // representative; client 3 never bought either but is inactive.
    tdb.exec("update CLIENTES set ULTCMP = '2026-06-20', CDCOM = 'R2', FONERES = '1132221111' where CDCLIE = 1;"
             "update CLIENTES set ULTCMP = '2026-06-10', CDCOM = 'R1' where CDCLIE = 2;"
             "update CLIENTES set ULTCMP = null where CDCLIE = 3;"
             "insert into CLIENTES (CDCLIE, NOME, STATUS) values (4, 'DANIEL NUNCA', 'A');"
             "insert into CLIENTES (CDCLIE, NOME, STATUS, ULTCMP, CDCOM) values (5, 'ELISA NO LIMITE', 'A', '2026-06-20', 'R1')");
    script.onForm<TFrm_RelClientesSemComprar>([&](TFrm_RelClientesSemComprar& f) {
        EXPECT_EQ(f.windowTitle(), "Clientes que não compram a mais de x dias");
        EXPECT_EQ(f.TFrame11->Label1->text(), "Clientes sem comprar à ");
        // Must be set before listing, as the limit is counted back from this field.
        f.Hoje = hoje;
        // With the number of days still empty the listing ends in a message, and no preview is
        // queued because none should open.
        f.TFrame11TbListarClick();
        EXPECT_EQ(script.lastText(), "Digite a quantidade de dias desejada. ");

        f.EdtQtde->setText("10");
        script.onForm<report::ReportPreview>([](report::ReportPreview& p) { p.BtnFechar->click(); });
        f.TFrame11TbListarClick();
        const report::Document& doc = f.QuickRep1.document();
        EXPECT_TRUE(doc.pages[0].contains("Relatório com clientes que não compram à mais de 10 dias"));
        // Never bought, or before 20/06: the one who bought on that day and the inactive one are out.
        EXPECT_EQ(faixas(doc, "QRGroup1"), (QStringList{"Representante|", "Representante|RUI"}));
        // The last field is the date of the last purchase, blank for the client who never bought.
        EXPECT_EQ(faixas(doc, "QRBand7"), (QStringList{"4|DANIEL NUNCA||", "2|BEATRIZ SOUZA||10/06/2026"}));

        // The city's name follows its code digit by digit.
        digita(f.Edt_Cidade, QStringLiteral("1"));
        EXPECT_EQ(f.LblCidade->text(), "CAMPINAS");
        script.clearMessages();
        // No city answers to the new text; the cleared messages and the full comparison show that
        // typing it warns exactly once.
        digita(f.Edt_Cidade, QStringLiteral("2"));
        EXPECT_EQ(script.texts(), QStringList{"O código da cidade não foi encontrado."});
        f.Edt_Cidade->clear();

        // Zero is accepted, unlike an empty field, and moves the limit to 30/06, so clients 1 and
        // 5 now qualify too. The state then leaves client 2, the only one in RJ.
        f.EdtQtde->setText("0");
        f.Edt_Estado->setText("RJ");
        ASSERT_TRUE(f.DescricoesF2());
        ASSERT_TRUE(f.MontaConsulta());
        EXPECT_EQ(codigos(*f.Qr_clientes), QStringList{"2"});
        // The report's line of parameters shows the state's name, not the code typed.
        EXPECT_EQ(f.LblParametros->text(), ". Estado= RIO DE JANEIRO");
        f.Edt_Estado->clear();
        // R3 appears in a sale but in no client's record, so this filter finds nobody.
        f.Edt_CdCom->setText("R3");
        script.clearMessages();
        EXPECT_FALSE(f.MontaConsulta());
        EXPECT_EQ(script.lastText(), "Não foram encontrados registros.");
        f.close();
    });
    // Opens the window for the handler queued above; the check after it fails if the menu entry
    // opened nothing.
    EXPECT_TRUE(ExecutaEntradaMenu(*principal, QStringLiteral("RelClientesSemComprar")));
    EXPECT_EQ(script.pendingForms(), 0);
}

} // namespace
