// The receivables report on a real database: the clerk types the filters and clicks Visualizar;
// the analytic value with the means' sign against the synthetic sum, the period column and the
// grouping by classification and situation, the all-stores member's store and days columns, the
// negotiation band, the filter line, the text file's client columns and the refusals.
#include "tests/reports/AmbienteRelatoriosEstoque.h"

#include "reports/JanelasRelatorios.h"
#include "reports/Unt_RelContasAReceber.h"
#include "reports/Unt_RelContasAReceber1.h"

#include <QFile>
#include <QLineEdit>

#include <algorithm>

namespace {

// Issue, due and receipt dates in the tests are picked around this month: the default due date, 10
// March, falls inside it, while a date of 25 February or 2 April has to be left out by whichever
// column the period filters.
const QDate kReceberInicio(2024, 3, 1);
const QDate kReceberFim(2024, 3, 31);

// The constructor seeds the registers that the printed lines draw on, but no title, so a test that
// inserts none gets an empty report. A test adds its receivables with titulo(), then passes a
// callback to relatorio() or todas(); both go through abre(), which opens the window, types the
// period, runs the callback and closes. The callback clicks the choices, and detalhes() and
// linhas() read back what the last run printed.
class ContasReceberTest : public AmbienteRelatoriosEstoque {
protected:
    ContasReceberTest()
    {
        RegistraRelatoriosVendasFinancas();
        // Stores go in with matching, so a row already present is kept instead of inserted twice;
        // the update touches no other column, and the window title still reads LOJA UM. DEB is
        // marked D and BOL C, which decides the sign of the fees in the analytic value. Client 1
        // has a CPF and a full address; client 2 has both a CGC and a CPF and no address, which
        // the text file test relies on.
        tdb.exec("update or insert into LOJA (CDLOJA) values ('001') matching (CDLOJA);"
                 "update or insert into LOJA (CDLOJA) values ('002') matching (CDLOJA);"
                 "insert into MEIOPGTO (CDMPG, DESCRMEIO, DEBCREDITO) values ('DEB', 'CARTAO DEBITO', 'D');"
                 "insert into MEIOPGTO (CDMPG, DESCRMEIO, DEBCREDITO) values ('BOL', 'BOLETO', 'C');"
                 "insert into CENTROCUSTO (CDCUSTO, DESCRCUSTO) values ('001', 'ADMINISTRATIVO');"
                 "insert into BAIRRO (CODBAI, BAIRRO) values (5, 'CENTRO');"
                 "insert into CIDADE (CODCID, CIDADE) values (7, 'CAMPINAS');"
                 "insert into CONTA (CODCONTA, DESCRCONTA, CDLOJA, TIPO) values (3, 'BANCO TRES', '001', 'Banco');"
                 "insert into CLIENTES (CDCLIE, NOME, FANTASIA, STATUS, CPF, LOGRADOURO, ENDRES, NUMERO, COMPLEMENTO, BAIRES,"
                 " CIDRES, ESTRES, CEPRES) values (1, 'FLORES COMERCIO LTDA', 'FLORES', 'A', '12345678901', 'RUA', 'DAS FLORES',"
                 " '12', 'SALA 2', 5, 7, 'SP', '13000123');"
                 "insert into CLIENTES (CDCLIE, NOME, FANTASIA, STATUS, CGC, CPF) values (2, 'BETA INDUSTRIA SA', 'BETA', 'A',"
                 " '11222333000181', '99988877766')");
        // Tests read the first message with value(0), so anything raised during the seeding has to
        // be gone before they start.
        script.clearMessages();
    }

    // The defaults describe an open title of 100,00 in store 001, paid by BOL and due on 10 March
    // 2024, so a test names just the fields it cares about. Designated initializers must follow
    // the declaration order below; moving a field here breaks the calls that name it.
    struct Titulo {
        int cliente = 1;
        const char* loja = "001";
        // A is an open title and R a received one; the situation choice in the window filters on
        // it.
        const char* situacao = "A";
        QDate emissao = QDate(2024, 3, 1);
        QDate vencimento = QDate(2024, 3, 10);
        // Left invalid on purpose: an open title has no receipt date, and titulo() stores an
        // invalid date as null.
        QDate recebimento{};
        // The amounts are text pasted into the statement as bare numbers, so they take a decimal
        // point, as in 73.70, and reach the database without passing through a double.
        const char* valor = "100";
        const char* meio = "BOL";
        const char* negociacao = "";
        const char* desconto = "0";
        const char* juros = "0";
        const char* taxas = "0";
        const char* titulo = "NF1";
    };
    // The first arg call fills %1 to %9 in one pass and the second fills %10 to %13. The title
    // number goes in three times, so NF1 also yields DOC-NF1 and DUP-NF1 on the printed line.
    // Texts are placed between quotes as they come: a value must hold neither a quote nor a
    // percent sign followed by a digit.
    void titulo(const Titulo& t)
    {
        // A valid date brings its own quotes, which is why %4, %5 and %6 have none in the
        // statement; with quotes there, null would turn into a text.
        const auto data = [](const QDate& d) { return d.isValid() ? QStringLiteral("'%1'").arg(d.toString(Qt::ISODate)) : QStringLiteral("null"); };
        tdb.exec(QStringLiteral("insert into CONTASARECEBER (CDCLIE, CDLOJA, SITUACAO, DTITULO, DTVNC, DTREC, VLTIT, DESCONTO, JUROS,"
                                " TAXAS, CDMPG, NEGOCIACAO, NTITULO, HISTCR, NDUPLIC, CODCONTA, DUPLICATA, NBOLETO)"
                                " values (%1, '%2', '%3', %4, %5, %6, %7, %8, %9, %10, '%11', '%12', '%13', 'PARCELA UNICA',"
                                " 'DOC-%13', 3, 'DUP-%13', 55)")
                     .arg(QString::number(t.cliente), QString::fromLatin1(t.loja), QString::fromLatin1(t.situacao), data(t.emissao),
                          data(t.vencimento), data(t.recebimento), QString::fromLatin1(t.valor), QString::fromLatin1(t.desconto),
                          QString::fromLatin1(t.juros))
                     .arg(QString::fromLatin1(t.taxas), QString::fromLatin1(t.meio), QString::fromUtf8(t.negociacao),
                          QString::fromLatin1(t.titulo)));
    }

    // Both report windows share this path because they have the same two date edits. The lambda
    // borrows the callback and the dates by reference, so it has to finish before abre() returns.
    // A failed ASSERT inside the callback leaves the callback alone, and the window is still
    // closed.
    template <class Janela>
    void abre(const char* entrada, std::function<void(Janela&)> drive, const QDate& inicio, const QDate& fim)
    {
        naJanela<Janela>(entrada, [&](Janela& f) {
            digitaData(f.Dtp_Data1, inicio);
            digitaData(f.Dtp_Data2, fim);
            drive(f);
            f.close();
        });
    }
    // The range comes last so that most tests can omit it and get March 2024.
    void relatorio(std::function<void(TFrm_RelContasAReceber&)> drive, const QDate& inicio = kReceberInicio,
                   const QDate& fim = kReceberFim)
    {
        abre<TFrm_RelContasAReceber>("RelContasReceber", std::move(drive), inicio, fim);
    }
    // There is no default range here: the days column counts from today, so the test passes a
    // period built on the current date.
    void todas(std::function<void(TFrm_RelContasAReceber1&)> drive, const QDate& inicio, const QDate& fim)
    {
        abre<TFrm_RelContasAReceber1>("RelContasReceberTodas", std::move(drive), inicio, fim);
    }
    // One string a printed title, its fields joined by a bar, taken from the document of the
    // latest analytic run; call it again after another visualiza().
    static QStringList detalhes(TFrm_RelContasAReceber& f) { return faixas(f.QckRelAnalitico.document(), "BandaDetalhes"); }
    // Looks for a fragment inside the lines, whereas QStringList::contains, also used in these
    // tests, needs a whole line to be equal. The text is read as UTF-8 because the expected
    // captions carry accents.
    static bool contem(const QStringList& linhas, const char* texto)
    {
        return std::any_of(linhas.cbegin(), linhas.cend(), [texto](const QString& l) { return l.contains(QString::fromUtf8(texto)); });
    }
};

// The same title gives two figures. With a means marked D the analytic value takes the fees off:
// 200 - 10 + 5 - 4 = 191,00. The synthetic sum adds them: 200 - 10 + 5 + 4 = 199,00.
TEST_F(ContasReceberTest, TheAnalyticValueFollowsTheMeansWhileTheSyntheticSumAddsTheFees)
{
    titulo({.valor = "200", .meio = "DEB", .desconto = "10", .juros = "5", .taxas = "4"});
    // Were this title let in, the analytic total would read 1091,00 instead of 191,00.
    titulo({.cliente = 2, .vencimento = QDate(2024, 4, 2), .valor = "900", .titulo = "NF9"});   // due in April: out
    relatorio([&](TFrm_RelContasAReceber& f) {
        EXPECT_EQ(f.windowTitle(), "Relatório de contas a receber da empresa: 001   -  LOJA UM");
        EXPECT_EQ(f.TFrame11->Label1->text(), "Relatório contas a receber ");
        // Index 1 groups by date, which is why the footer reads Total do dia; index 0 groups by
        // client.
        escolhe(f.RgClassificado, 1);
        visualiza(f.TFrame11);
        EXPECT_EQ(detalhes(f), (QStringList{"FLORES|55|NF1|BANCO TRES|DUP-NF1|DEB|01/03/2024|10/03/2024|191,00|Histórico :|"
                                            "PARCELA UNICA|Documento :|DOC-NF1"}));
        const QStringList pagina = linhas(f.QckRelAnalitico.document());
        EXPECT_TRUE(contem(pagina, "Contas a Receber")) << pagina.join("\n").toStdString();
        EXPECT_TRUE(pagina.contains("Total do dia 191,00"));
        EXPECT_TRUE(pagina.contains("Total Geral 191,00"));
        // The receipt column belongs to the report of received titles, so its caption must be
        // absent while open ones are listed.
        EXPECT_FALSE(contem(pagina, "Dt Rec"));

        // Index 0 switches to the synthetic report, which prints from QckRelSintetico;
        // QckRelAnalitico would still hold the earlier run.
        escolhe(f.RgEscolha, 0);
        escolhe(f.RgClassificado, 0);
        visualiza(f.TFrame11);
        const QStringList sintetico = linhas(f.QckRelSintetico.document());
        EXPECT_TRUE(sintetico.contains("1 FLORES 199,00")) << sintetico.join("\n").toStdString();
        EXPECT_TRUE(sintetico.contains("TOTAL GERAL 199,00"));
        EXPECT_TRUE(sintetico.contains("Classificado por: Cliente"));
        // A second run starts from zero totals and an empty table.
        visualiza(f.TFrame11);
        // Totals carried over from the first run would show here as 398,00.
        EXPECT_TRUE(linhas(f.QckRelSintetico.document()).contains("TOTAL GERAL 199,00"));
    });
}

// Index 1 of the classification follows the situation: the receipt date for received titles, the
// due date for open ones. That date both filters the period and groups the lines, while index 2
// takes the issue date and ignores the situation.
TEST_F(ContasReceberTest, TheSituationChoosesThePeriodColumnAndTheGrouping)
{
    // Received in March though due in February; received in April though due in March.
    titulo({.situacao = "R", .vencimento = QDate(2024, 2, 25), .recebimento = QDate(2024, 3, 20), .valor = "70", .titulo = "R1"});
    // Due inside March, so it would be listed if received titles were still filtered by their due
    // date.
    titulo({.situacao = "R", .vencimento = QDate(2024, 3, 15), .recebimento = QDate(2024, 4, 2), .valor = "80", .titulo = "R2"});
    titulo({.vencimento = QDate(2024, 3, 12), .valor = "30", .titulo = "A1"});
    relatorio([&](TFrm_RelContasAReceber& f) {
        escolhe(f.RgRecebido, 1);
        escolhe(f.RgClassificado, 1);
        visualiza(f.TFrame11);
        QStringList pagina = linhas(f.QckRelAnalitico.document());
        EXPECT_TRUE(contem(pagina, "Contas Recebidas")) << pagina.join("\n").toStdString();
        EXPECT_TRUE(pagina.contains("Classificado por: Data de recebimento"));
        EXPECT_TRUE(pagina.contains("20/03/2024"));
        EXPECT_TRUE(contem(pagina, "Dt Rec Recebido"));
        EXPECT_EQ(detalhes(f).size(), 1);
        // The bars on both sides tie the match to the title number, since DOC-R1 and DUP-R1 also
        // end in R1.
        EXPECT_TRUE(detalhes(f).value(0).contains("|R1|"));
        EXPECT_EQ(f.TextoFiltro(), "Filtro: Recebido. Data entre  01/03/2024 e 31/03/2024");

        // Back to open titles: R2 is due in March too, but its situation keeps it out and A1
        // stands alone.
        escolhe(f.RgRecebido, 0);
        visualiza(f.TFrame11);
        pagina = linhas(f.QckRelAnalitico.document());
        EXPECT_TRUE(pagina.contains("Classificado por: Data de vencimento"));
        EXPECT_TRUE(pagina.contains("12/03/2024"));
        EXPECT_FALSE(contem(pagina, "Dt Rec"));
        EXPECT_EQ(detalhes(f).size(), 1);
        EXPECT_TRUE(detalhes(f).value(0).contains("|A1|"));

        // The synthetic report by issue date: one line a day, open and received together.
        escolhe(f.RgEscolha, 0);
        escolhe(f.RgClassificado, 2);
        visualiza(f.TFrame11);
        const QStringList sintetico = linhas(f.QckRelSintetico.document());
        // The three titles keep the default issue date of 1 March, so they fall on one line: 70 +
        // 80 + 30 = 180,00.
        EXPECT_TRUE(sintetico.contains("01/03/2024 180,00")) << sintetico.join("\n").toStdString();
        EXPECT_TRUE(sintetico.contains("Classificado por: Data do título"));
    });
}

// A client registered without a fantasy name is named by its name, on its lines, its group's head and
// the synthetic line; the window tells which date its range bounds as the choices change.
TEST_F(ContasReceberTest, AClientWithoutAFantasyNameIsNamedAndTheWindowTellsWhichDateTheRangeBounds)
{
    // FANTASIA is not given and stays null, which makes the report fall back on NOME.
    tdb.exec("insert into CLIENTES (CDCLIE, NOME, STATUS) values (3, 'GAMA SERVICOS EIRELI', 'A')");
    titulo({.cliente = 3, .valor = "73.70", .titulo = "G1"});
    relatorio([&](TFrm_RelContasAReceber& f) {
        // Classification 2 wins over the situation, as the third row shows. The last row repeats
        // the first to prove that the label goes back after other choices, and it leaves the
        // window on open titles by client, the state that the run below the loop needs.
        const struct {
            int recebido, classificado;
            const char* periodo;
        } escolhas[] = {{0, 0, "Período da data de vencimento"}, {1, 0, "Período da data de recebimento"},
                        {1, 2, "Período da data de cadastro"},   {0, 1, "Período da data de vencimento"},
                        {1, 1, "Período da data de recebimento"}, {0, 0, "Período da data de vencimento"}};
        for (const auto& e : escolhas) {
            escolhe(f.RgRecebido, e.recebido);
            escolhe(f.RgClassificado, e.classificado);
            EXPECT_EQ(f.LblPeriodo->text(), QString::fromUtf8(e.periodo)) << e.recebido << ' ' << e.classificado;
        }
        visualiza(f.TFrame11);
        // The first two fields are enough here: the client's name, then the boleto number that
        // titulo() stores as 55.
        EXPECT_EQ(detalhes(f).value(0).section('|', 0, 1), "GAMA SERVICOS EIRELI|55");
        EXPECT_EQ(faixas(f.QckRelAnalitico.document(), "CabecalhoGrupo"), QStringList{"GAMA SERVICOS EIRELI"});
        EXPECT_EQ(faixas(f.QckRelAnalitico.document(), "RodapeGrupo"), QStringList{"Total do cliente|73,70"});
        escolhe(f.RgEscolha, 0);
        visualiza(f.TFrame11);
        EXPECT_TRUE(linhas(f.QckRelSintetico.document()).contains("3 GAMA SERVICOS EIRELI 73,70"))
            << linhas(f.QckRelSintetico.document()).join("\n").toStdString();
    });
}

// No title is inserted, so each click ends in a message and no preview opens; that is why the
// button is clicked directly. The filter text is still built on such a run and can be checked by
// itself.
TEST_F(ContasReceberTest, TheFilterLineNamesTheChoicesInItsOrder)
{
    relatorio([&](TFrm_RelContasAReceber& f) {
        escolhe(f.RgDuvidosos, 1);
        codigo(f.Edt_Centro, "001");
        EXPECT_EQ(f.LblCentro->text(), "ADMINISTRATIVO");
        f.TFrame11->TBLISTAR->click();
        EXPECT_EQ(f.TextoFiltro(), "Filtro: Sem duvidososCentro de custo= 001. A Receber. Data entre  01/03/2024 e 31/03/2024");
        EXPECT_EQ(script.texts().value(0), "Não foram encontrados lançamentos a receber.");

        // Without this, value(0) would return the message of the previous run again.
        script.clearMessages();
        // The choices add up: the doubtful filter and the cost centre set above are still active,
        // and the new ones take their fixed places in the text, with the account before the period
        // and the client and the means after it.
        escolhe(f.RgRecebido, 1);
        codigo(f.Edt_clienteini, "2");
        EXPECT_EQ(f.LblCliente->text(), "BETA INDUSTRIA SA");
        codigo(f.Edt_ContaIni, "3");
        codigo(f.Edt_Meiopgto, "DEB");
        f.TFrame11->TBLISTAR->click();
        EXPECT_EQ(f.TextoFiltro(), "Filtro: Sem duvidososCentro de custo= 001. Recebido. Conta corrente= 3. Data entre  "
                                   "01/03/2024 e 31/03/2024. Cliente= 2 e Meio de pagamento  DEB");
        EXPECT_EQ(script.texts().value(0), "Não foram encontrados lançamentos recebidos.");

        script.clearMessages();
        // By issue date the synthetic report joins open and received titles, so its message names
        // neither situation.
        escolhe(f.RgEscolha, 0);
        escolhe(f.RgClassificado, 2);
        f.TFrame11->TBLISTAR->click();
        EXPECT_EQ(script.texts().value(0), "Não foram encontrados lançamentos.");
    });
}

// A code missing from its register is refused as soon as it is typed, with no run of the report,
// and the focus goes back to the same edit.
TEST_F(ContasReceberTest, UnknownCodesAreRefusedInTheirOrder)
{
    struct Caso {
        // A pointer to member lets the table name an edit before a window exists; it is bound to
        // the open window inside the loop.
        QLineEdit* TFrm_RelContasAReceber::*edit;
        const char* codigo;
        const char* mensagem;
    };
    const Caso casos[] = {{&TFrm_RelContasAReceber::Edt_clienteini, "99", "O cliente não foi cadastrado."},
                          {&TFrm_RelContasAReceber::Edt_ContaIni, "99", "O código da conta corrente não foi encontrado."},
                          {&TFrm_RelContasAReceber::Edt_Meiopgto, "XX", "O código do meio de pagamento não foi encontrado."},
                          {&TFrm_RelContasAReceber::Edt_ComisIni, "999", "O representante não foi cadastrado."},
                          {&TFrm_RelContasAReceber::Edt_Centro, "999", "O código do centro de custo não foi encontrado."}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        script.clearMessages();
        // A fresh window for each case keeps a refused code from affecting the next one.
        relatorio([&](TFrm_RelContasAReceber& f) {
            QLineEdit* edit = f.*c.edit;
            codigo(edit, c.codigo);
            EXPECT_EQ(script.texts().value(0), QString::fromUtf8(c.mensagem));
            EXPECT_TRUE(edit->hasFocus());
            // Empties the refused code before abre() closes the window.
            edit->clear();
        });
    }
}

// Two titles of different days, one with a negotiation text and one without, show that the band
// depends on the title, while the history caption depends on a choice in the window.
TEST_F(ContasReceberTest, TheNegotiationAndTheHistoryLinePrintOnlyWhenAsked)
{
    titulo({.titulo = "N0"});
    titulo({.vencimento = QDate(2024, 3, 11), .negociacao = "PRIMEIRA LINHA\nSEGUNDA LINHA\nTERCEIRA LINHA", .titulo = "N3"});
    relatorio([&](TFrm_RelContasAReceber& f) {
        escolhe(f.RgClassificado, 1);
        visualiza(f.TFrame11);
        const QStringList negociacao = faixas(f.QckRelAnalitico.document(), "Negociacao");
        // One band for two titles: N0 has an empty negotiation and prints none. The ASSERT stops
        // the callback if the band is missing.
        ASSERT_EQ(negociacao.size(), 1);
        for (const char* l : {"PRIMEIRA LINHA", "SEGUNDA LINHA", "TERCEIRA LINHA"})
            EXPECT_TRUE(negociacao.value(0).contains(QString::fromLatin1(l))) << negociacao.value(0).toStdString();
        EXPECT_TRUE(contem(detalhes(f), "Histórico :"));

        escolhe(f.RgHistorico, 1);
        visualiza(f.TFrame11);
        for (const QString& l : detalhes(f))
            EXPECT_FALSE(l.contains("Histórico")) << l.toStdString();
        // The loop above would also pass over an empty list, so the count proves that both titles
        // were printed.
        EXPECT_EQ(detalhes(f).size(), 2);
    });
}

// Checks the same two lines in the report's own document first, then in the file, which holds the
// heading and captions but no totals.
TEST_F(ContasReceberTest, TheTextFileWritesTheClientsDocumentAndAddress)
{
    // The address helper is called directly with the seeded values of client 1; the postal code
    // 13000123 comes out as 13000-123.
    EXPECT_EQ(EnderecoContasReceberRel("RUA", "DAS FLORES", "12", "SALA 2", "CENTRO", "CAMPINAS", "SP", "13000123"),
              "RUA DAS FLORES 12 SALA 2  CENTRO -   CAMPINAS - SP CEP: 13000-123");
    titulo({.valor = "40"});
    // Client 2 has both documents, and the CGC 11222333000181 is the one expected. With no address
    // stored, the separators and the CEP caption remain around the empty parts.
    titulo({.cliente = 2, .vencimento = QDate(2024, 3, 12), .valor = "60", .titulo = "NF2"});
    relatorio([&](TFrm_RelContasAReceber& f) {
        escolhe(f.RgClassificado, 1);
        escolhe(f.RgTxt, 1);
        // The answer to the file dialog has to be queued before the click, because the dialog
        // opens during it.
        script.chooseFile(raiz.filePath("receber.txt"));
        f.TFrame11->TBLISTAR->click();
        // The text layout prints NOME, not FANTASIA as the analytic lines do. The field between
        // the due date and the value is empty for these open titles.
        EXPECT_EQ(faixas(f.QckRelTexto.document(), "DetalheTexto"),
                  (QStringList{"FLORES COMERCIO LTDA|NF1|BOL|01/03/2024|10/03/2024||40,00|12345678901|"
                               "RUA DAS FLORES 12 SALA 2  CENTRO -   CAMPINAS - SP CEP: 13000-123",
                               "BETA INDUSTRIA SA|NF2|BOL|01/03/2024|12/03/2024||60,00|11222333000181|      -    -  CEP: -"}));
    });
    QFile arquivo(raiz.filePath("receber.txt"));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(arquivo.readAll());
    EXPECT_TRUE(texto.contains("Contas a Receber"));
    EXPECT_TRUE(texto.contains("CNPJ CPF"));
    EXPECT_FALSE(texto.contains("Total"));
}

// Period and classification go together here: the titles were issued today but are due on other
// days or have no due date, so the issue date is what brings them into a range of one day.
TEST_F(ContasReceberTest, TheAllStoresMemberListsEveryStoreWithItsDays)
{
    const QDate hoje = QDate::currentDate();
    titulo({.emissao = hoje, .vencimento = hoje.addDays(3), .valor = "10", .titulo = "T3"});
    titulo({.loja = "002", .emissao = hoje, .vencimento = QDate(), .valor = "20", .titulo = "T0"});
    titulo({.loja = "002", .situacao = "R", .emissao = hoje, .vencimento = hoje.addDays(-4), .recebimento = hoje.addDays(-2),
            .valor = "30", .titulo = "T2"});
    // Counted by mistake, its 40,00 would raise the synthetic total at the end from 60,00 to
    // 100,00.
    titulo({.loja = "003", .emissao = hoje, .valor = "40", .titulo = "SEMLJ"});   // no store row: left out
    todas([&](TFrm_RelContasAReceber1& f) {
        EXPECT_EQ(f.windowTitle(), "Relatório de contas a receber: ");
        EXPECT_EQ(f.RgClassificado->ItemIndex(), 1);
        // This window has no text file choice and leaves the pointer null, so code shared by both
        // windows must test it before use.
        EXPECT_EQ(f.RgTxt, nullptr);
        // The window opens on index 1, by due date, and under that choice none of these titles
        // falls on today.
        escolhe(f.RgClassificado, 2);
        visualiza(f.TFrame11);
        // Open and received together, each with its store; the days from today to the due date.
        QStringList l = detalhes(f);
        ASSERT_EQ(l.size(), 3) << l.join("\n").toStdString();
        // Sorting makes the checks independent of the printed order: a line starts with its store,
        // and within store 002 T0 comes before T2.
        std::sort(l.begin(), l.end());
        EXPECT_TRUE(l.value(0).startsWith("001|FLORES|55|T3|")) << l.value(0).toStdString();
        EXPECT_TRUE(l.value(0).contains("|10,00|3|"));
        EXPECT_TRUE(l.value(1).startsWith("002|FLORES|55|T0|"));
        EXPECT_TRUE(l.value(1).contains("|20,00||"));   // no due date: the column stays empty
        EXPECT_TRUE(l.value(2).startsWith("002|FLORES|55|T2|"));
        EXPECT_TRUE(contem(linhas(f.QckRelAnalitico.document()), "A Receber"));
        // T2 is received and listed, yet the heading follows the situation chosen in the window,
        // which is still open titles.
        EXPECT_FALSE(contem(linhas(f.QckRelAnalitico.document()), "Recebido"));

        escolhe(f.RgRecebido, 1);
        visualiza(f.TFrame11);
        const QStringList recebidos = detalhes(f);
        // For the received list the days column is expected to read -2, not the -4 days between
        // today and the due date.
        EXPECT_TRUE(contem(recebidos, "|30,00|-2|")) << recebidos.join("\n").toStdString();

        // The synthetic report sums the same stores as the list.
        escolhe(f.RgEscolha, 0);
        escolhe(f.RgRecebido, 0);
        visualiza(f.TFrame11);
        // 10 + 20 + 30 = 60,00: both stores, open and received, and the title without a due date
        // as well.
        EXPECT_TRUE(linhas(f.QckRelSintetico.document()).contains("TOTAL GERAL 60,00"))
            << linhas(f.QckRelSintetico.document()).join("\n").toStdString();
    }, hoje, hoje);
}

// A user tied to a representative must enter that code before anything is listed, and then gets
// that representative's titles, not the store's.
TEST_F(ContasReceberTest, ARestrictedUserMustNameTheirRepresentative)
{
    tdb.exec("insert into COMIS (CDCOM, CDLOJA, NOMECOMIS, STATUS) values ('010', '001', 'DEZ', 'A')");
    dm->CdComUsuario = QStringLiteral("010");
    // The default title lies inside the period, so an empty result below comes from the
    // representative filter and not from the dates.
    titulo({});
    relatorio([&](TFrm_RelContasAReceber& f) {
        script.clearMessages();
        f.TFrame11->TBLISTAR->click();
        EXPECT_EQ(script.texts(), QStringList{"Código do representante não autorizado."});
        EXPECT_TRUE(f.Edt_ComisIni->hasFocus());
        script.clearMessages();
        codigo(f.Edt_ComisIni, "010");
        EXPECT_EQ(f.LblComis->text(), "DEZ");
        escolhe(f.RgClassificado, 1);
        f.TFrame11->TBLISTAR->click();
        // The title has no representative: nothing of the user's.
        EXPECT_EQ(script.texts(), QStringList{"Não foram encontrados lançamentos a receber."});
    });
}

} // namespace
