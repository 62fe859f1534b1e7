/*
 * Exercises the billing by representative from the filters of its window to the printed bands, the
 * text export and the closing marks it writes to the database. Each test stores its sales, opens
 * the window with a callback that sets filters and lists, and compares band lines whose fields are
 * joined by '|'. Messages, previews, file choices and yes/no answers pass through one shared
 * script, so a reply has to be queued before the click that needs it. The last tests hold the
 * report against the commission by product and run a table of commission roundings on the same
 * fixture.
 */
#include "tests/reports/AmbienteFaturamento.h"

#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "db/Database.h"
#include "reports/JanelasRelatoriosComissao.h"
#include "reports/Unt_RelBoletoVendas.h"
#include "reports/unt_relComissaoProdutos.h"
#include "returns/DevolucaoVenda.h"
#include "tests/returns/CabecalhoDevolucaoTeste.h"

#include <QFile>
#include <QFont>
#include <QScreen>

#include <utility>
#include <vector>

namespace {

// Adds to the shared environment the opening of this one window, a standard set of sales and a
// reader of committed closing marks. The parameterized commission cases at the end derive from it
// too.
class FaturamentoRepresentanteTest : public AmbienteFaturamento {
protected:
    void janela(std::function<void(TFrm_RelBoletoVendas&)> drive)
    {
        naJanela<TFrm_RelBoletoVendas>("RelFaturamentoRepresentante", std::move(drive));
    }
    // "Visualizar" with the preview closed at once; the laid-out pages of the preview.
    const report::Document& lista(TFrm_RelBoletoVendas& f)
    {
        visualiza(f.TFrame11);
        return f.QuickRep1.document();
    }
    // The sales of the example: store 001 in March 2024, two representatives, three terminals, and
    // a sale of another store.
    void vendasDoExemplo()
    {
        venda({.nboleto = 11, .data = "2024-03-02", .total = "100", .perccomis = "5", .cdcom = "'001'", .terminal = "'1'"});
        venda({.nboleto = 12, .data = "2024-03-05", .total = "300", .perccomis = "2", .cdcom = "'001'", .terminal = "'2'",
               .cdclie = 16, .cfop = "'6102'", .nfe = "3021"});
        // An NF-e number of 0 prints as 0, but the NF-e option treats the sale as having none.
        venda({.nboleto = 13, .data = "2024-03-07", .total = "500", .perccomis = "0", .cdcom = "'002'", .terminal = "'1'",
               .nfe = "0"});
        // The one sale of the example with a closing mark, which closing option 1 must pick alone.
        venda({.nboleto = 14, .data = "2024-03-09", .total = "100", .cdcom = "'002'", .terminal = "'1'", .cdclie = 16,
               .fechamento = "'X'"});
        // Same month but store 002: if it were counted, the total would be 1.900,00 over five
        // sales instead of 1.000,00 over four.
        venda({.nboleto = 15, .loja = "002", .data = "2024-03-09", .total = "900", .perccomis = "5"});
    }
    // The mark as another connection reads it: what was committed.
    QString fechamento(int nboleto, const char* loja = "001")
    {
        // A new connection is needed because the one that wrote a row also sees its own
        // uncommitted changes.
        auto outra = tdb.connectAgain();
        outra->open();
        const QVariantMap linha =
            BuscaLinha(*outra, QStringLiteral("select coalesce(FECHAMENTO, '<null>') from CABVENDAS where NBOLETO = :N and CDLOJA = :L"),
                       {{QStringLiteral("N"), nboleto}, {QStringLiteral("L"), QString::fromLatin1(loja)}});
        return linha.isEmpty() ? QStringLiteral("<none>") : linha.first().toString();
    }
};

TEST_F(FaturamentoRepresentanteTest, TheStoresSalesAreCountedAveragedAndTotalledPerRepresentativeAndTerminal)
{
    vendasDoExemplo();
    janela([&](TFrm_RelBoletoVendas& f) {
        EXPECT_EQ(f.windowTitle(), "Vendas da empresa: 001   -  LOJA UM");
        EXPECT_EQ(f.TFrame11->Label1->text(), "Vendas ");
        EXPECT_EQ(f.TFrame11->Label1->font().pointSize(), 12);
        EXPECT_EQ(f.pos(), QPoint(105, 113));
        // The window opens on today's date, so the March sales need marco(f) before the first
        // listing.
        EXPECT_EQ(f.Dtp_Data1->date(), QDate::currentDate());
        marco(f);
        const report::Document& doc = lista(f);
        // A sale without an NF-e number leaves that field empty, as between 511 and 5102, so the
        // fields after it keep their positions.
        EXPECT_EQ(faixas(doc, "bandavendas"),
                  (QStringList{"02/03/2024|11|T11|511||5102|MERCADO QUINZE LTDA|ANA REPRESENTANTE|100,00",
                               "05/03/2024|12|T12|512|3021|6102|PADARIA DEZESSEIS ME|ANA REPRESENTANTE|300,00",
                               "07/03/2024|13|T13|513|0|5102|MERCADO QUINZE LTDA|BRUNO VENDAS|500,00",
                               "09/03/2024|14|T14|514||5102|PADARIA DEZESSEIS ME|BRUNO VENDAS|100,00"}));
        const QStringList esperado{"Total |Número de vendas :|4|Média de vendas R$|250,00|1.000,00"};
        // Only the first six fields of the footer are compared; anything after the total lies
        // outside this check.
        const auto rodape = [&](const report::Document& d) {
            QStringList r;
            for (const QString& l : faixas(d, "FooterVendas"))
                r << l.section('|', 0, 5);
            return r;
        };
        EXPECT_EQ(rodape(doc), esperado);
        // One line per representative and terminal: terminal, name, value, commission, share,
        // count. The share is of 1.000,00, so 300,00 gives 30,00. The count covers the
        // representative over both terminals, which is why ANA shows 2 on each of her two lines.
        const QStringList representantes{"1|ANA REPRESENTANTE|100,00|5,00|10,00|2", "2|ANA REPRESENTANTE|300,00|6,00|30,00|2",
                                         "1|BRUNO VENDAS|600,00|0,00|60,00|2"};
        EXPECT_EQ(faixas(doc, "BandaVendedores"), representantes);
        // The commission is 100,00 at 5 % plus 300,00 at 2 %, 5,00 + 6,00; BRUNO's sales add
        // nothing.
        EXPECT_EQ(faixas(doc, "FooterVendedores"), QStringList{"Totais R$|1.000,00|11,00"});
        EXPECT_EQ(f.LblTipoRel->text(), "Faturamento por representante");
        EXPECT_EQ(f.QrLblEmpresa->text(), principal->NomeEmpresa);   // as the commit left it
        EXPECT_EQ(f.QrLblParametros->text(), "Periodo 01/03/2024 a 31/03/2024");
        // Printed again from the preview: the same figures.
        const report::Document& outra = f.QuickRep1.prepare();
        // Sums carried over from the first layout would double the total to 2.000,00 here.
        EXPECT_EQ(rodape(outra), esperado);
        EXPECT_EQ(faixas(outra, "BandaVendedores"), representantes);
        EXPECT_EQ(faixas(outra, "FooterVendedores"), QStringList{"Totais R$|1.000,00|11,00"});
        f.TFrame11->TBFECHAR->click();
    });
}

TEST_F(FaturamentoRepresentanteTest, TheOptionsAndTheCfopNarrowWhatTheirPartsSay)
{
    vendasDoExemplo();
    janela([&](TFrm_RelBoletoVendas& f) {
        marco(f);
        // The CFOP narrows the representatives and their counts, not the sale lines.
        codigo(f.Edt_CfOp1, "5102");
        EXPECT_EQ(f.LblOperacao1->text(), "VENDA DE MERCADORIA");
        const report::Document& doc = lista(f);
        EXPECT_EQ(faixas(doc, "bandavendas").size(), 4);
        // Sale 12 has CFOP 6102, so ANA's line for terminal 2 goes and her count drops from 2 to
        // 1. The share still divides by the whole 1.000,00 and not by the 700,00 left: 100,00
        // stays at 10,00.
        EXPECT_EQ(faixas(doc, "BandaVendedores"),
                  (QStringList{"1|ANA REPRESENTANTE|100,00|5,00|10,00|1", "1|BRUNO VENDAS|600,00|0,00|60,00|2"}));
        // The window keeps its filters between listings, so the CFOP has to be emptied before the
        // next option is tried alone.
        f.Edt_CfOp1->clear();
        enter(f.Edt_CfOp1);

        // Only sales with an NF-e: 13 (NFE 0) and the ones without are left out, still counted.
        escolhe(f.RgNfe, 0);
        const report::Document& nfe = lista(f);
        EXPECT_EQ(faixas(nfe, "bandavendas").size(), 1);
        // Unlike the CFOP, this option narrows the total behind the share as well: 300,00 of
        // 300,00 is 100,00. The count of 2 still includes sale 11, which has no NF-e.
        EXPECT_EQ(faixas(nfe, "BandaVendedores"), QStringList{"2|ANA REPRESENTANTE|300,00|6,00|100,00|2"});
        // Back to 1 so that the terminal figures below take in the sales without an NF-e.
        escolhe(f.RgNfe, 1);

        // No sale line, the footer's figures unchanged; the terminal filter named once.
        escolhe(f.RgBoleto, 1);
        codigo(f.Edt_Terminal, "1");
        const report::Document& semLinhas = lista(f);
        EXPECT_TRUE(faixas(semLinhas, "bandavendas").isEmpty());
        // Terminal 1 holds sales 11, 13 and 14: 100 + 500 + 100 = 700,00, and 700,00 / 3 is
        // 233,33.
        EXPECT_EQ(faixas(semLinhas, "FooterVendas")[0].section('|', 0, 5),
                  "Total |Número de vendas :|3|Média de vendas R$|233,33|700,00");
        EXPECT_EQ(f.QrLblParametros->text(), "Terminal = 1  Periodo 01/03/2024 a 31/03/2024");

        // Representative 007 and client 15.
        f.Edt_Terminal->clear();
        codigo(f.Edt_CdCom, "007");
        EXPECT_EQ(f.LblComis->text(), "CARLA SETE");
        codigo(f.Edt_clienteini, "15");
        EXPECT_EQ(f.LblDsClienteIni->text(), "MERCADO QUINZE");
        // The example has no sale of 007 and lista needs a preview to open, so this sale is stored
        // while the window is already up to give the two filters something to find.
        venda({.nboleto = 16, .data = "2024-03-20", .total = "70", .cdcom = "'007'"});
        lista(f);
        EXPECT_EQ(f.QrLblParametros->text(), "Representante = 007.Cliente = 15.Periodo 01/03/2024 a 31/03/2024");
        f.TFrame11->TBFECHAR->click();
    });
}

TEST_F(FaturamentoRepresentanteTest, NullClosingMarksBecomeEmptyInEveryStoreBeforeTheClosingOptionSelects)
{
    vendasDoExemplo();
    venda({.nboleto = 17, .data = "2024-03-12", .total = "40", .fechamento = "null"});
    // Another store and another year: no listing here can show this sale, yet its mark must be
    // emptied all the same.
    venda({.nboleto = 18, .loja = "002", .data = "2023-01-12", .fechamento = "null"});
    // Option 0 takes the sales with an empty mark, 1 the marked ones, 2 both. Sale 17 is stored
    // with a null mark and must appear under 0, the first case run, so the nulls have to be
    // emptied before the selection is made.
    const struct {
        int opcao;
        QList<int> vendas;
    } casos[] = {{0, {11, 12, 13, 17}}, {1, {14}}, {2, {11, 12, 13, 14, 17}}};
    janela([&](TFrm_RelBoletoVendas& f) {
        marco(f);
        for (const auto& c : casos) {
            SCOPED_TRACE(c.opcao);
            escolhe(f.rg1, c.opcao);
            QList<int> listadas;
            for (const QString& l : faixas(lista(f), "bandavendas"))
                listadas << l.section('|', 1, 1).toInt();
            EXPECT_EQ(listadas, c.vendas);
        }
        f.TFrame11->TBFECHAR->click();
    });
    // Committed: another connection reads it.
    EXPECT_EQ(fechamento(17), "");
    EXPECT_EQ(fechamento(18, "002"), "");
    // A mark that already holds a value is left as it was; only nulls are replaced.
    EXPECT_EQ(fechamento(14), "X");
}

TEST_F(FaturamentoRepresentanteTest, EachCodeThatNamesNothingIsToldAndKeepsTheFocus)
{
    // The edit is held as a pointer to member, so one loop serves all the filters. Each text is a
    // code that the test data does not hold, paired with the message of that filter's own exit
    // check.
    const struct {
        const char* caso;
        QLineEdit* TFrm_RelBoletoVendas::*edit;
        const char* texto;
        const char* mensagem;
    } casos[] = {
        {"CFOP", &TFrm_RelBoletoVendas::Edt_CfOp1, "5999", "Operação não cadastrada."},
        {"representative", &TFrm_RelBoletoVendas::Edt_CdCom, "099", "O código do representante não foi encontrado."},
        {"client", &TFrm_RelBoletoVendas::Edt_clienteini, "99", "O cliente não foi cadastrado."},
        {"state", &TFrm_RelBoletoVendas::Edt_EstEntr, "RJ", "O código do estado não foi encontrado."},
        {"district", &TFrm_RelBoletoVendas::Edt_BaiEntr, "49", "O código do bairro não foi encontrado."},
        {"city", &TFrm_RelBoletoVendas::Edt_CidEntr, "39", "O código da cidade não foi encontrado."},
        {"activity", &TFrm_RelBoletoVendas::Edt_CdRat, "R9", "O código do ramo de atividade não foi encontrado."},
        {"user", &TFrm_RelBoletoVendas::Edt_Usuario, "ZECA", "O usuário não foi cadastrado."},
    };
    janela([&](TFrm_RelBoletoVendas& f) {
        for (const auto& c : casos) {
            SCOPED_TRACE(c.caso);
            script.clearMessages();
            QLineEdit* e = f.*c.edit;
            codigo(e, QString::fromLatin1(c.texto));
            EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(c.mensagem)});
            EXPECT_TRUE(e->hasFocus());
            // Emptied before the next case, since a refused code left in the edit could be told
            // again when the focus moves on and would then spoil that case's single expected
            // message.
            e->clear();
            enter(e);
        }
        EXPECT_TRUE(f.Edt_CfOp1->text().isEmpty());
        // The CFOP is emptied by its refusal.
        codigo(f.Edt_CfOp1, "5999");
        EXPECT_TRUE(f.Edt_CfOp1->text().isEmpty());
        // An emptied edit clears its label; a user typed in lower case is taken as stored.
        codigo(f.Edt_EstEntr, "MG");
        EXPECT_EQ(f.LblUfOutros1->text(), "MINAS GERAIS");
        codigo(f.Edt_EstEntr, QString());
        EXPECT_TRUE(f.LblUfOutros1->text().isEmpty());
        script.clearMessages();
        codigo(f.Edt_Usuario, "beto");
        EXPECT_EQ(f.Edt_Usuario->text(), "BETO");
        EXPECT_TRUE(script.texts().isEmpty());
        // A comma in the client's whole-number code is dropped.
        f.Edt_clienteini->setFocus();
        digita(f.Edt_clienteini, "1,6");
        EXPECT_EQ(f.Edt_clienteini->text(), "16");
        f.TFrame11->TBFECHAR->click();
    });
}

TEST_F(FaturamentoRepresentanteTest, AUserBoundToARepresentantListsOnlyThatOne)
{
    vendasDoExemplo();
    venda({.nboleto = 19, .data = "2024-03-22", .total = "80", .cdcom = "'007'", .fechamento = "null"});
    // 008 exists in COMIS, as 001 does, so their refusals below come from the user's binding and
    // not from an unknown code.
    tdb.exec("insert into COMIS (CDCOM, CDLOJA, NOMECOMIS) values ('008', '001', 'DANI OITO')");
    // The binding sits on the shared data module rather than on the window, so it is set before
    // the window opens and cleared once the test is done; left behind, it could restrict the tests
    // that follow.
    DmQuiroval->CdComUsuario = QStringLiteral("007");
    janela([&](TFrm_RelBoletoVendas& f) {
        marco(f);
        for (const char* texto : {"", "008", "001"}) {
            SCOPED_TRACE(texto);
            script.clearMessages();
            codigo(f.Edt_CdCom, QString::fromLatin1(texto));
            // The empty text is refused as well: for a bound user, no filter would mean the sales
            // of every representative.
            EXPECT_EQ(script.texts().last(), "Código do representante não autorizado.");
            EXPECT_TRUE(f.Edt_CdCom->hasFocus());
        }
        // Visualizar with the edit empty: refused before anything is written.
        f.Edt_CdCom->clear();
        script.clearMessages();
        f.TFrame11->TBLISTAR->click();
        EXPECT_EQ(script.texts(), QStringList{"Código do representante não autorizado."});
        // The null mark survives, which shows that the authorization check comes before the update
        // of the marks. In the other order, a refused listing would already have changed sales in
        // the database.
        EXPECT_EQ(fechamento(19), "<null>");
        codigo(f.Edt_CdCom, "007");
        const report::Document& doc = lista(f);
        // The store's other sales belong to 001 and 002, so sale 19 is the only line left.
        EXPECT_EQ(faixas(doc, "bandavendas").size(), 1);
        f.TFrame11->TBFECHAR->click();
    });
    DmQuiroval->CdComUsuario.clear();
}

TEST_F(FaturamentoRepresentanteTest, NoSaleIsToldAndNothingShows)
{
    vendasDoExemplo();
    janela([&](TFrm_RelBoletoVendas& f) {
        // The example's sales all fall in March 2024, so May leaves the selection empty without
        // any other filter.
        periodo(f, QDate(2024, 5, 1), QDate(2024, 5, 31));
        script.clearMessages();
        f.TFrame11->TBLISTAR->click();   // no preview is scripted: one would fail the test
        EXPECT_EQ(script.texts(), QStringList{"Não foram encontrados registros. Verifique."});
        // A user whose name is longer than the sales keep finds no sale, and no error.
        tdb.exec("insert into USUARIO (USUARIO, DTCADASTRO) values ('FERNANDA_LONGA', '2024-01-04')");
        // Back to March, where there are sales, so that only the user filter can empty the result.
        marco(f);
        codigo(f.Edt_Usuario, "FERNANDA_LONGA");
        script.clearMessages();
        f.TFrame11->TBLISTAR->click();
        EXPECT_EQ(script.texts(), QStringList{"Não foram encontrados registros. Verifique."});
        f.TFrame11->TBFECHAR->click();
    });
}

TEST_F(FaturamentoRepresentanteTest, TheTextFileHoldsEverySaleLineAndAsksBeforeReplacing)
{
    vendasDoExemplo();
    const QString arquivo = raiz.filePath("faturamento.txt");
    // Each call opens a fresh window, queues the file name and, where a question is due, its
    // answer, and then lists. RgBoleto at 1 drops the sale lines from the printed report, but the
    // text file must still hold them. An empty name stands for a cancelled file dialog.
    const auto exporta = [&](const QString& escolhido, std::optional<ui::Button> resposta) {
        janela([&](TFrm_RelBoletoVendas& f) {
            marco(f);
            escolhe(f.RgBoleto, 1);
            escolhe(f.RgTXT, 0);
            script.chooseFile(escolhido);
            if (resposta)
                script.answer(*resposta);
            f.TFrame11->TBLISTAR->click();
            f.TFrame11->TBFECHAR->click();
        });
    };
    exporta(QString(), std::nullopt);   // cancelled
    EXPECT_FALSE(QFile::exists(arquivo));
    // The test stops here if no file was asked for, because back() on an empty container is
    // undefined.
    ASSERT_FALSE(script.fileRequests().empty());
    EXPECT_EQ(script.fileRequests().back().caption, "Exportar relatório para :");
    EXPECT_EQ(script.fileRequests().back().filter, "*.txt");

    // The file does not exist yet, so no question is expected and no answer is queued.
    exporta(arquivo, std::nullopt);
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList texto = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    f.close();
    QStringList dobradas;
    // simplified() folds the padding between columns into single spaces, so column widths are not
    // checked and empty columns vanish: sale 11, without an NF-e, reads "11 5102" where sale 12
    // reads "12 3021 6102".
    for (const QString& l : texto)
        dobradas << l.simplified();
    EXPECT_EQ(dobradas, (QStringList{"Data Venda NF-e CFOP Cliente Representante Venda Comissao % Vendas",
                                     "02/03/2024 11 5102 MERCADO QUINZE LTDA ANA REPRESENTANTE 100,00",
                                     "05/03/2024 12 3021 6102 PADARIA DEZESSEIS ME ANA REPRESENTANTE 300,00",
                                     "07/03/2024 13 0 5102 MERCADO QUINZE LTDA BRUNO VENDAS 500,00",
                                     "09/03/2024 14 5102 PADARIA DEZESSEIS ME BRUNO VENDAS 100,00",
                                     "Totais Vendas 4 Total Media de vendas R$ / Total vendido 250,00 1.000,00",
                                     "Representantes",
                                     "Nome Valor (R$) Comissao % Vendas",
                                     "ANA REPRESENTANTE 100,00 5,00 10,00 2",
                                     "ANA REPRESENTANTE 300,00 6,00 30,00 2",
                                     "BRUNO VENDAS 600,00 0,00 60,00 2",
                                     "Totais R$ 1.000,00 11,00"}));

    // The file exists: "Não" leaves it as it was, "Sim" replaces it.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Known content that no export could produce, so a "No" can be checked byte for byte.
    f.write("antigo\r\n");
    f.close();
    exporta(arquivo, ui::Button::No);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("antigo\r\n"));
    f.close();
    // Cleared so that the question looked for below can only come from this last export.
    script.clearMessages();
    exporta(arquivo, ui::Button::Yes);
    EXPECT_TRUE(script.texts().join(' ').contains("Atenção esse arquivo já exite deseja substituir?"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).trimmed().startsWith("Data"));
}

TEST_F(FaturamentoRepresentanteTest, TheFrameKeepsTheWindowOnScreenListsOnPageDownAndLooksUp)
{
    vendasDoExemplo();
    janela([&](TFrm_RelBoletoVendas& f) {
        // Negative coordinates push the window past the top left corner. The pending events have
        // to run before the correction shows in the frame's geometry.
        f.move(-50, -30);
        QCoreApplication::processEvents();
        EXPECT_GE(f.frameGeometry().x(), 0);
        EXPECT_GE(f.frameGeometry().y(), 0);
        // Minimizing has to leave the main window pointing at this form through FormMinimizado;
        // the state change is delivered as an event, so the queue is processed before the check.
        f.setWindowState(Qt::WindowMinimized);
        QCoreApplication::processEvents();
        EXPECT_EQ(principal->FormMinimizado, &f);
        f.setWindowState(Qt::WindowNoState);

        marco(f);
        // The lookup writes the code and the name; closed without a choice, nothing changes.
        script.onForm<TFrm_TelaCampo>([](TFrm_TelaCampo& t) {
            EXPECT_EQ(t.windowTitle(), "Representantes");
            EXPECT_FALSE(t.spdIncluir->isVisible());
            // The choice is made from the current row, so the cursor has to stand on 002 before
            // Escolha is called.
            ASSERT_TRUE(t.IBQuery1->locate("CDCOM", "002"));
            t.Escolha();
        });
        f.findChild<QPushButton*>("BtnCdCom1")->click();
        EXPECT_EQ(f.Edt_CdCom->text(), "002");
        EXPECT_EQ(f.LblComis->text(), "BRUNO VENDAS");
        // Queued before the click, because the lookup opens while the click is being handled.
        script.onForm<TFrm_TelaCampo>([](TFrm_TelaCampo& t) { t.close(); });
        f.findChild<QPushButton*>("BtnCdCom1")->click();
        EXPECT_EQ(f.Edt_CdCom->text(), "002");
        EXPECT_EQ(f.LblComis->text(), "BRUNO VENDAS");
        // The users' lookup holds the names alone.
        QStringList usuarios;
        script.onForm<TFrm_TelaCampo>([&](TFrm_TelaCampo& t) {
            EXPECT_EQ(t.IBQuery1->fieldCount(), 1);
            for (t.IBQuery1->first(); !t.IBQuery1->eof(); t.IBQuery1->next())
                usuarios << t.IBQuery1->fieldByName("USUARIO").asString();
            t.close();
        });
        f.findChild<QPushButton*>("BitBtn1")->click();
        EXPECT_EQ(usuarios, (QStringList{"ANA", "BETO"}));

        // Page Down lists from a filter without its exit check.
        QApplication::setActiveWindow(&f);
        // hasFocus() is true only inside the active window, hence the activation just before the
        // focus is set.
        f.Edt_EstEntr->setFocus();
        digita(f.Edt_EstEntr, "RJ");
        script.clearMessages();
        script.onForm<report::ReportPreview>([](report::ReportPreview& p) { p.BtnFechar->click(); });
        // RJ would be refused by the exit check, but the key leaves the focus in the edit, so that
        // message does not come and only the empty result is told.
        QTest::keyClick(f.Edt_EstEntr, Qt::Key_PageDown);
        // The preview handler queued above is still waiting, since no preview opened. The second
        // Page Down, with the state emptied, uses it up and the number falls to 0.
        EXPECT_EQ(script.pendingForms(), 1);   // RJ names no client's state: nothing found
        EXPECT_EQ(script.texts(), QStringList{"Não foram encontrados registros. Verifique."});
        EXPECT_TRUE(f.Edt_EstEntr->hasFocus());
        f.Edt_EstEntr->clear();
        QTest::keyClick(f.Edt_EstEntr, Qt::Key_PageDown);
        EXPECT_EQ(script.pendingForms(), 0);
        // Representative 002 is still in its edit from the lookup, so the listing holds BRUNO's
        // sales 13 and 14 instead of all four.
        EXPECT_EQ(faixas(f.QuickRep1.document(), "bandavendas").size(), 2);
        // Esc closes.
        QTest::keyClick(f.Edt_EstEntr, Qt::Key_Escape);
    });
}

} // namespace

namespace {

// The first day's sale: 104,50 of goods (two items) less 1,00 on the header, 2,00 of freight, a return
// of 31,80, representative at 5 %. Its commission base is 104,50 - 1,00 - 31,80 = 71,70, whose 5 % is
// 3,585: both the billing by representative and the commission by product print 3,59, the latter as
// the items' 2,06 and 1,53 (the base shared by their values, 60,00 and 44,50). The return as the
// stored row gives it, and as the return of one note saves it (its rows name the sale), alike.
TEST_F(FaturamentoRepresentanteTest, TheCommissionReportsAgreeOnOneBase)
{
    RegistraRelatoriosComissao();
    // The header total includes the freight: 104,50 - 1,00 + 2,00 = 105,50. The representative,
    // the header and both items carry the same 5 %, so a difference between the two reports could
    // come only from the base or from its rounding.
    tdb.exec("update COMIS set PERCCOMIS = 5 where CDCOM = '001';"
             "insert into MERCAD (CDMRC, DESCRMERC, STATUS) values ('P1', 'PARAFUSO', 'A');"
             "insert into MERCAD (CDMRC, DESCRMERC, STATUS) values ('P2', 'PORCA', 'A');"
             "insert into CABVENDAS (NBOLETO, CDLOJA, TBOLETO, DTVND, TOTBOLETO, DESCACRES, FRETE, PERCCOMIS, CDCOM, TERMINAL,"
             " CDCLIE, CFOP, FECHAMENTO, USUARIOCAD, NF) values (1, '001', 'V', '2024-03-04', 105.50, 1.00, 2.00, 5, '001', '1',"
             " 15, '5102', '', 'ANA', 101);"
             "insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, TBOLETO, CDMRC, COR, QUANTIDADE, PRUNIT, DESCONTO, COMISSAOPRODVENDA)"
             " values ('001', 1, 1, 'V', 'P1', '', 2, 30.00, 0, 5);"
             "insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, TBOLETO, CDMRC, COR, QUANTIDADE, PRUNIT, DESCONTO, COMISSAOPRODVENDA)"
             " values ('001', 1, 2, 'V', 'P2', '', 1, 44.50, 0, 5);");
    // The functions are only stored here and run inside the loop, so each return is written after
    // the tables have been emptied.
    const std::pair<const char*, std::function<void()>> devolucoes[] = {
        {"linha gravada com a venda",
         [&] {
             // The return has its own number, 51; what ties it to the sale is NBOLETOVENDA = 1 on
             // its item.
             tdb.exec("insert into CABDEVVENDAS (CDLOJA, NBOLETO, CDCLIE, DTDEVOL, NF, TOTBOLETO) values ('001', 51, 15,"
                      " '2024-03-05', '9', 31.80);"
                      "insert into DEVMERCVENDAS (NBOLETO, CDMRC, COR, ITEM, CDLOJA, NBOLETOVENDA, PRUNIT, QUANTIDADE)"
                      " values (51, 'P2', '', 1, '001', 1, 31.80, 1)");
         }},
        {"devolução de uma nota pela regra dos editores",
         [&] {
             CabecalhoDevolucaoVenda c =
                 CabecalhoDevolucaoTeste(QStringLiteral("1"), QDate(2024, 3, 5), 15, QStringLiteral("ANA"));
             c.poe(QStringLiteral("TIPOCRED"), QStringLiteral(""));
             // The price goes in as cents, 3180 for 31,80, the same value as in the row written
             // directly above, so both ways must lead to the same base.
             GravaDevolucaoVenda(dm->IBTransactionQuiroval, c, {{2, "P2", "", 1, 3180}}, {});
             dm->IBTransactionQuiroval.commitRetaining();
         }},
    };
    for (const auto& [nome, devolve] : devolucoes) {
        SCOPED_TRACE(nome);
        // The return of the previous round has to go: with both stored, 31,80 would come off twice
        // and the base would be 39,90 instead of 71,70.
        tdb.exec("delete from DEVMERCVENDAS; delete from CABDEVVENDAS");
        devolve();
        janela([&](TFrm_RelBoletoVendas& f) {
            marco(f);
            const report::Document& doc = lista(f);
            // The value column keeps the full 105,50, with the freight in and the return not
            // deducted; only the commission is taken on the reduced base.
            EXPECT_EQ(faixas(doc, "BandaVendedores"), QStringList{"1|ANA REPRESENTANTE|105,50|3,59|100,00|1"});
            EXPECT_EQ(faixas(doc, "FooterVendedores"), QStringList{"Totais R$|105,50|3,59"});
            f.TFrame11->TBFECHAR->click();
        });
        naJanela<TFrm_RelComissaoProdutos>("RelComissaoProdutos", [&](TFrm_RelComissaoProdutos& j) {
            marco(j);
            visualiza(j.TFrame11);
            const report::Document& doc = j.QuickRep1.document();
            // P1 bears 60,00 / 104,50 of the base of 71,70, about 41,17, and 5 % of that is 2,06.
            // P2 bears the other 30,53, which gives 1,53. The values shown stay those of the sale,
            // not lowered by the return.
            EXPECT_EQ(faixas(doc, "SubProdutos"),
                      (QStringList{"P1|PARAFUSO|2|30,00|60,00|5,00|2,06", "P2|PORCA|1|44,50|44,50|5,00|1,53"}));
            // The goods before the header's 1,00 is taken off, and the sum of the two rounded
            // commissions, 2,06 + 1,53.
            EXPECT_EQ(faixas(doc, "FooterProdutos"), QStringList{"104,50|3,59"});
            j.close();
        });
    }
}

// The commission of each representative to the cent: each sale's commission the exact product of its
// base (here its goods, the total without freight) and its own rate rounded half up to the cent, as
// every commission report takes it, and the representative's their sum; never a product cut to four
// places, nor a half cent lost to a floating-point reading.
struct CasoComissao {
    const char* nome;
    // Amounts and rates are written as decimal text, so the case itself does not bring in the
    // binary rounding it is meant to catch.
    std::vector<std::pair<const char*, const char*>> vendas;   // total and rate of ANA's sales on terminal 1
    const char* linha;                                         // ANA's line
    const char* rodape;
};

// googletest finds this overload by argument-dependent lookup and shows the case's name in its
// messages instead of dumping the bytes of the struct.
void PrintTo(const CasoComissao& c, std::ostream* os) { *os << c.nome; }

// Joins the window and sales helpers of the fixture to the parameter that TEST_P reads through
// GetParam().
class ComissaoRepresentanteTest : public FaturamentoRepresentanteTest, public ::testing::WithParamInterface<CasoComissao> {};

TEST_P(ComissaoRepresentanteTest, TheCommissionIsTheExactProductRoundedToTheCent)
{
    // Raised before each use, so a case's sales are numbered from 21 upwards and no two share a
    // number.
    int numero = 20;
    for (const auto& [total, taxa] : GetParam().vendas)
        venda({.nboleto = ++numero, .data = "2024-03-04", .total = total, .perccomis = taxa});
    janela([&](TFrm_RelBoletoVendas& f) {
        marco(f);
        const report::Document& doc = lista(f);
        // A case's sales all fall on one representative and one terminal, so exactly one line is
        // expected, with a share of 100,00, and the footer has to repeat its value and commission.
        EXPECT_EQ(faixas(doc, "BandaVendedores"), QStringList{QString::fromUtf8(GetParam().linha)});
        EXPECT_EQ(faixas(doc, "FooterVendedores"), QStringList{QString::fromUtf8(GetParam().rodape)});
        f.TFrame11->TBFECHAR->click();
    });
}

// The last argument makes nome the test's name, so each has to be unique and hold only letters,
// digits or underscores, as googletest demands. In the four-sale case, rounding just the sum would
// turn 1,64502 into 1,65, which is how the expected 1,64 tells the two methods apart.
INSTANTIATE_TEST_SUITE_P(
    Comissoes, ComissaoRepresentanteTest,
    ::testing::Values(
        // 46.975.306,635: the half cent goes up.
        CasoComissao{"AHalfCentOfALargeSale", {{"1879012265.40", "2.5"}},
                     "1|ANA REPRESENTANTE|1.879.012.265,40|46.975.306,64|100,00|1",
                     "Totais R$|1.879.012.265,40|46.975.306,64"},
        // Four times 0,411255, each sale's 0,41: 1,64, as the four sales' own commissions add up.
        CasoComissao{"FourSalesEachRoundedToItsCent",
                     {{"12.35", "3.33"}, {"12.35", "3.33"}, {"12.35", "3.33"}, {"12.35", "3.33"}},
                     "1|ANA REPRESENTANTE|49,40|1,64|100,00|4", "Totais R$|49,40|1,64"},
        // 0,015, which a floating-point reading holds as 0,01499...
        CasoComissao{"ASmallHalfCent", {{"0.30", "5"}}, "1|ANA REPRESENTANTE|0,30|0,02|100,00|1", "Totais R$|0,30|0,02"}),
    [](const auto& info) { return std::string(info.param.nome); });

} // namespace
