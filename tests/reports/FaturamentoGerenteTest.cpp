/*
 * Drives the manager's sales window through its two outputs, the previewed report and a plain list
 * sent to the LPT1 port. The port is replaced by an ordinary file: the fixture's settings point
 * LPT1 at it, portaPronta creates or empties it before a print, and impresso and vendasImpressas
 * read back what was written. Sales come from vendasDosGerentes when managers matter and from
 * plain venda calls when they do not. The tests cover rounding, how far each filter reaches, the
 * exact bytes of the list, a port that is absent and a user bound to a code.
 */
#include "tests/reports/AmbienteFaturamento.h"

#include "core/Unt_FrameBase.h"
#include "platform/Caminhos.h"
#include "reports/Unt_RelBoletoVendas8.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QSettings>
#include <QTest>

#include <functional>
#include <initializer_list>

namespace {

class FaturamentoGerenteTest : public AmbienteFaturamento {
protected:
    FaturamentoGerenteTest()
    {
        // 002 manages at 5 %, 003 without a rate.
        tdb.exec("update COMIS set COMISSAOGERENTE = 5 where CDCOM = '002';"
                 "insert into COMIS (CDCOM, CDLOJA, NOMECOMIS, GERENTE) values ('003', '001', 'DORA GERENTE', 'S')");
        QDir().mkpath(raiz.path() + "/C/tolvar");
        // The window finds its port through this settings file, so the entry has to be written
        // before a test prints.
        QSettings s(caminhos::local("c:\\tolvar\\conexao.ini"), QSettings::IniFormat);
        s.setValue("portas/LPT1", porta());
    }
    QString porta() const { return raiz.filePath("lpt1"); }
    // The port's device there and empty.
    void portaPronta() const
    {
        // Opening for writing both creates the file and cuts it to nothing, so text from an
        // earlier print cannot be mistaken for the new one.
        QFile f(porta());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QByteArray impresso() const
    {
        // The marker keeps an absent port apart from an empty one, since both would otherwise read
        // as no bytes.
        QFile f(porta());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<sem porta>");
    }
    // The sale numbers the port list printed.
    QStringList vendasImpressas() const
    {
        // A sale line is a date, exactly four spaces and the number. The heading also starts with
        // a date but has the store's name after it, so it does not match.
        static const QRegularExpression linha(QStringLiteral("^\\d\\d/\\d\\d/\\d{4}    (\\d+) "));
        QStringList r;
        for (const QString& l : QString::fromLatin1(impresso()).split(QStringLiteral("\r\n")))
            if (const auto m = linha.match(l); m.hasMatch())
                r << m.captured(1);
        return r;
    }
    // The sale has to exist before its manager can be set. cdger goes into the statement as it is,
    // so the caller supplies the SQL quotes: "'002'" for a code, "''" for an empty one.
    void vendaDoGerente(const Venda& v, const char* cdger)
    {
        venda(v);
        tdb.exec(QStringLiteral("update CABVENDAS set CDGER = %1 where NBOLETO = %2").arg(QString::fromLatin1(cdger)).arg(v.nboleto));
    }
    // Three sales of 10,09 managed by 002 (one without CFOP), one of 200 by 003 and one whose
    // manager is empty; ANA represents 71, 72 and 75, CARLA 73 and 74.
    void vendasDosGerentes()
    {
        vendaDoGerente({.nboleto = 71, .data = "2024-03-02", .total = "10.09", .perccomis = "10", .cdcom = "'001'"}, "'002'");
        vendaDoGerente({.nboleto = 72, .data = "2024-03-03", .total = "10.09", .perccomis = "10", .cdcom = "'001'", .cfop = "''"},
                       "'002'");
        vendaDoGerente({.nboleto = 73, .data = "2024-03-04", .total = "10.09", .perccomis = "10", .cdcom = "'007'", .cdclie = 16,
                        .cfop = "'6102'"},
                       "'002'");
        vendaDoGerente({.nboleto = 74, .data = "2024-03-05", .total = "200", .perccomis = "10", .cdcom = "'007'", .cdclie = 16},
                       "'003'");
        vendaDoGerente({.nboleto = 75, .data = "2024-03-06", .total = "50", .perccomis = "10", .cdcom = "'001'"}, "''");
        // Sales 72 and 73 get no instalment, so the payment section adds up to 260,09 = 10,09 +
        // 200,00 + 50,00, which is not the total of the sale lines.
        parcela(71, 1, "1", "10.09");
        parcela(74, 1, "2", "200");
        parcela(75, 1, "1", "50");
    }
    void janela(std::function<void(TFrm_RelBoletoVendas8&)> drive)
    {
        naJanela<TFrm_RelBoletoVendas8>("RelFaturamentoGerente", std::move(drive));
    }
    // The window has two print buttons: its own TBLISTAR writes to the port, while the one inside
    // TFrame11 opens the preview.
    static void imprimePorta(TFrm_RelBoletoVendas8& f) { QTest::mouseClick(f.TBLISTAR->Cobertura, Qt::LeftButton); }
};

// The commission is rounded on each line and the footer adds the rounded values: 5 % of 10,09 is
// 0,5045, printed 0,50, and three of them make 1,50, where the unrounded sum would print 1,51.
TEST_F(FaturamentoGerenteTest, TheLinesCarryTheManagersCommissionRoundedOnEachLine)
{
    vendasDosGerentes();
    janela([&](TFrm_RelBoletoVendas8& f) {
        EXPECT_EQ(f.windowTitle(), "Faturamento do gerente da empresa: 001   -  LOJA UM");
        EXPECT_EQ(f.TFrame11->Label1->text(), "Vendas ");
        EXPECT_EQ(f.TFrame11->Label1->font().pointSize(), 12);
        QStringList legendas;
        for (const QLabel* l : f.Panel1->findChildren<QLabel*>())
            legendas << l->text();
        EXPECT_TRUE(legendas.contains("Gerente..............")) << legendas.join(" / ").toStdString();
        // These three controls must not exist in this window; findChild returns null for a name it
        // does not find.
        for (const char* ausente : {"Edt_Terminal", "rg1", "RgTXT"})
            EXPECT_EQ(f.findChild<QWidget*>(ausente), nullptr) << ausente;
        marco(f);
        visualiza(f.TFrame11);
        const report::Document& doc = f.QuickRep1.document();
        QStringList linhas;
        // Keeps the sale number and everything from the manager's name on, leaving out the columns
        // this test does not care about.
        for (const QString& l : faixas(doc, "bandavendas"))
            linhas << l.section('|', 1, 1) + QLatin1Char(' ') + l.section('|', 7);
        // The sale without a manager is left out; the rate-less manager's commission is "0,00".
        EXPECT_EQ(linhas, (QStringList{"71 BRUNO VENDAS|10,09|5,00|0,50", "72 BRUNO VENDAS|10,09|5,00|0,50",
                                       "73 BRUNO VENDAS|10,09|5,00|0,50", "74 DORA GERENTE|200,00||0,00"}));
        // 30,27 + 200,00 = 230,27 over four sales averages 57,5675, printed 57,57.
        EXPECT_EQ(faixas(doc, "FooterVendas")[0].section('|', 0, 6),
                  "Total |Número de vendas :|4|Média de vendas R$|57,57|230,27|1,50");
        // The payment total includes the 50,00 of sale 75, although that sale has no manager and
        // no line on the page.
        EXPECT_EQ(faixas(doc, "FooterMeios"), QStringList{"Total R$|260,09"});
        EXPECT_EQ(f.LblTipoRel->text(), "Faturamento por representante");
        EXPECT_EQ(f.QrLblParametros->text(), "Periodo 01/03/2024 a 31/03/2024");
        // Printed again from the preview: the same sums.
        const report::Document& outra = f.QuickRep1.prepare();
        // The sums have to start from zero on a second prepare(); if they were carried over, the
        // commission would read 3,00.
        EXPECT_EQ(faixas(outra, "FooterVendas")[0].section('|', 6, 6), "1,50");
        // The shares are taken over the 230,27 of the printed lines, not over the 260,09 paid, so
        // 86,85 and 26,10 add up to more than 100.
        EXPECT_EQ(faixas(outra, "bandaMeiosPgto"), (QStringList{"CARTAO|200,00|86,85", "DINHEIRO|60,09|26,10"}));
        f.TFrame11->TBFECHAR->click();
    });
}

// The filters do not reach the same parts. The manager narrows everything; the NF-e option narrows
// the lines and the representatives' amounts; the CFOP narrows the representatives and the port
// list. The payment amounts follow the manager alone, but their shares move with the total of the
// lines.
TEST_F(FaturamentoGerenteTest, TheFiltersActOnTheLinesTheSectionsAndThePortListEachAsItsOwn)
{
    vendasDosGerentes();
    // Each case lists what is expected in the four places: sale lines, representatives, payment
    // means and port list. Without a filter the port list already has one sale more than the
    // lines, 75, which has no manager. With NF-e the lines total 220,18, so 200,00 in cards goes
    // from 86,85 to 90,83 %.
    const struct Caso {
        const char* nome;
        const char* gerente;
        bool soComNfe;
        const char* cfop;
        QStringList vendas, representantes, meios, porta;
    } casos[] = {
        {"sem filtro", "", false, "", {"71", "72", "73", "74"},
         {"ANA REPRESENTANTE|70,18|7,02|30,48|3", "CARLA SETE|210,09|21,01|91,24|2"},
         {"CARTAO|200,00|86,85", "DINHEIRO|60,09|26,10"}, {"71", "72", "73", "74", "75"}},
        // "Nº de vendas" still counts every sale of the representative.
        {"gerente", "002", false, "", {"71", "72", "73"},
         {"ANA REPRESENTANTE|20,18|2,02|66,67|3", "CARLA SETE|10,09|1,01|33,33|2"},
         {"DINHEIRO|10,09|33,33"}, {"71", "72", "73"}},
        {"NF-e", "", true, "", {"71", "73", "74"},
         {"ANA REPRESENTANTE|60,09|6,01|27,29|3", "CARLA SETE|210,09|21,01|95,42|2"},
         {"CARTAO|200,00|90,83", "DINHEIRO|60,09|27,29"}, {"71", "72", "73", "74", "75"}},
        {"CFOP", "", false, "5102", {"71", "72", "73", "74"},
         {"ANA REPRESENTANTE|60,09|6,01|26,10|2", "CARLA SETE|200,00|20,00|86,85|1"},
         {"CARTAO|200,00|86,85", "DINHEIRO|60,09|26,10"}, {"71", "74", "75"}},
    };
    janela([&](TFrm_RelBoletoVendas8& f) {
        marco(f);
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nome);
            // One window serves all the cases, so the three filters are set every time, empty ones
            // included, to clear what the previous case left.
            codigo(f.Edt_CdCom, QString::fromLatin1(c.gerente));
            codigo(f.Edt_CfOp1, QString::fromLatin1(c.cfop));
            escolhe(f.RgNfe, c.soComNfe ? 0 : 1);
            visualiza(f.TFrame11);
            const report::Document& doc = f.QuickRep1.document();
            QStringList vendas;
            for (const QString& l : faixas(doc, "bandavendas"))
                vendas << l.section('|', 1, 1);
            EXPECT_EQ(vendas, c.vendas);
            EXPECT_EQ(faixas(doc, "BandaVendedores"), c.representantes);
            EXPECT_EQ(faixas(doc, "bandaMeiosPgto"), c.meios);
            // The port is emptied for each case, or the sale numbers of the earlier ones could
            // still be read.
            portaPronta();
            script.clearMessages();
            imprimePorta(f);
            EXPECT_EQ(script.texts(), QStringList{});
            EXPECT_EQ(vendasImpressas(), c.porta);
        }
        f.TFrame11->TBFECHAR->click();
    });
}

// Compares the whole list byte by byte, so spacing, line ends and the order of the parts all
// matter. Sale 17 falls one day after the period and must not appear.
TEST_F(FaturamentoGerenteTest, ThePortListIsWrittenLineByLineInTheCodePage)
{
    venda({.nboleto = 15, .data = "2024-03-01", .total = "1234.5"});
    venda({.nboleto = 16, .data = "2024-03-02", .total = "10"});
    venda({.nboleto = 17, .data = "2024-04-01", .total = "99"});
    portaPronta();
    janela([&](TFrm_RelBoletoVendas8& f) {
        // The heading prints the date and time, so the window's clock is replaced by a fixed one
        // before printing.
        f.Agora = [] { return QDateTime(QDate(2024, 3, 5), QTime(10, 15, 20)); };
        marco(f);
        imprimePorta(f);
        EXPECT_EQ(script.texts(), QStringList{});
        f.TFrame11->TBFECHAR->click();
    });
    const QByteArray regua(46, '-');
    QByteArray esperado = "05/03/2024     LOJA EXEMPLO\r\n"
                          "Periodo 01/03/2024 a 31/03/2024\r\n"
                          "10:15:20     FATURAMENTO\r\n"
                          "\r\n"
                          + regua + "\r\n"
                          "Data         Boleto                   Vl.Total\r\n"
                          + regua + "\r\n"
                          "01/03/2024    15 1.234,50\r\n"
                          "02/03/2024    16 10,00\r\n"
                          + regua + "\r\n"
                          "Total                       1.244,50\r\n";
    // The list ends with ten empty lines after the total.
    for (int i = 0; i < 10; ++i)
        esperado += "\r\n";
    EXPECT_EQ(impresso(), esperado);
}

TEST_F(FaturamentoGerenteTest, APortThatCannotBeOpenedIsToldAndTheWindowStaysUsable)
{
    venda({.nboleto = 15, .data = "2024-03-01", .total = "1234.5"});
    janela([&](TFrm_RelBoletoVendas8& f) {
        marco(f);
        imprimePorta(f);
        EXPECT_EQ(script.texts(), QStringList{"A porta LPT1 (" + porta() + ") não foi encontrada neste computador."});
        // The failed attempt must not create the file itself, or the next print would find a port
        // that was never there.
        EXPECT_FALSE(QFile::exists(porta()));
        // The device there, the same button prints.
        portaPronta();
        // Cleared so that the next list of messages holds just what the second print tells.
        script.clearMessages();
        imprimePorta(f);
        EXPECT_EQ(script.texts(), QStringList{});
        EXPECT_EQ(vendasImpressas(), QStringList{"15"});
        // No sale in the period: told, nothing printed.
        portaPronta();
        periodo(f, QDate(2024, 5, 1), QDate(2024, 5, 31));
        imprimePorta(f);
        EXPECT_EQ(script.texts(), QStringList{"Não foram encontrados registros. Verifique."});
        // An empty result, and not the marker for an absent port, shows that the file was there
        // and nothing was written to it.
        EXPECT_EQ(impresso(), QByteArray());
        f.TFrame11->TBFECHAR->click();
    });
}

// For a user bound to a code the manager field is compulsory, and both print buttons have to
// refuse while it is empty.
TEST_F(FaturamentoGerenteTest, AUserBoundToACodeMustFillItAsTheManager)
{
    vendasDosGerentes();
    portaPronta();
    // Set before the window is opened, so the restriction is already in force when it appears.
    DmQuiroval->CdComUsuario = QStringLiteral("002");
    janela([&](TFrm_RelBoletoVendas8& f) {
        marco(f);
        f.Edt_CdCom->clear();
        // Both outputs go through the same check: each must give the message, and give the focus
        // back to the field.
        for (const std::function<void()>& aciona : std::initializer_list<std::function<void()>>{
                 [&] { f.TFrame11->TBLISTAR->click(); }, [&] { imprimePorta(f); }}) {
            script.clearMessages();
            aciona();
            EXPECT_EQ(script.texts(), QStringList{"Código do representante não autorizado."});
            EXPECT_TRUE(f.Edt_CdCom->hasFocus());
        }
        // Neither refused attempt may have written to the port.
        EXPECT_EQ(impresso(), QByteArray());
        // With the bound code filled in, the report runs and shows the three sales managed by 002.
        codigo(f.Edt_CdCom, "002");
        visualiza(f.TFrame11);
        EXPECT_EQ(faixas(f.QuickRep1.document(), "bandavendas").size(), 3);
        f.TFrame11->TBFECHAR->click();
    });
    DmQuiroval->CdComUsuario.clear();
}

} // namespace
