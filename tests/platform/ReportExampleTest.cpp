// The worked example of a report window's report, for the report windows to copy.
//
// A report window (TFrm_Rel...) owns its queries and its reports as members, lays each report out
// once in its constructor, as the form's design did, and binds the band events to handlers named
// as the form names them. "Visualizar" then:
//   1. zeroes the running totals the run starts from and fills the company label;
//   2. rebuilds the query from the filled filters, every value a named parameter, and builds the
//      filter line at the same time;
//   3. opens the query; no row: the report's message, and nothing is shown;
//   4. previews the report (QuickRep1.preview()), or exports it as text
//      (report::exportTextAs(QuickRep2, this)).
// The band handlers add to the running totals and fill the computed labels. The footer that prints
// a total sets it back to zero after printing it (AfterPrint), so that a second run starts again
// from zero; a total that adds printed amounts reads the printed text back.
#include "core/UnitUtil.h"
#include "db/Query.h"
#include "db/BrLocale.h"
#include "platform/Report.h"
#include "platform/ReportPreview.h"
#include "platform/ReportText.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/UiScript.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include "tests/support/Impressao.h"

// Texts read as texts in a failure's report.

namespace {

// Commission by representative: the sales of a period, one block per representative with the
// representative's totals, and the grand totals in the summary.
class TFrm_RelComissaoExemplo {
public:
    explicit TFrm_RelComissaoExemplo(Database& db) : Qr_Boleto(db) { MontaRelatorio(); }

    // Filters, as the window's edits hold them.
    QString Edt_CdCom;
    QDate Dtp_Data1, Dtp_Data2;
    QString NomeEmpresa = "LOJA EXEMPLO";

    Query Qr_Boleto;
    report::Report QuickRep1;
    report::Label* QrLblEmpresa = nullptr;
    report::Label* QrLblParametros = nullptr;
    report::Label* LblVendedor = nullptr;
    report::Label* LblComissao = nullptr;
    report::Label* LblTotalRep = nullptr;
    report::Label* LblComissaoRep = nullptr;
    report::Label* LblTotalGeral = nullptr;
    report::Label* LblComissaoGeral = nullptr;

    void TFrame11TbListarClick()
    {
        if (Monta())
            QuickRep1.preview();
    }

    bool Monta()
    {
        TotalRep = ComissaoRep = TotalGeral = ComissaoGeral = 0;
        QrLblEmpresa->setText(NomeEmpresa);

        Qr_Boleto.close();
        Qr_Boleto.sql().clear();
        Qr_Boleto.sql() << "select V.NBOLETO, V.DTVND, V.CDCOM, V.TOTBOLETO, V.PERCCOMIS, C.NOMECOMIS,"
                        << " L.NOME as CLIENTE"
                        << " from CABVENDAS V join COMIS C on C.CDCOM = V.CDCOM"
                        << " join CLIENTES L on L.CDCLIE = V.CDCLIE"
                        << " where V.TBOLETO = 'V' and V.DTVND between :Data1 and :Data2";
        QString filtro;
        if (!Edt_CdCom.trimmed().isEmpty()) {
            Qr_Boleto.sql() << " and V.CDCOM = :cdcom";
            filtro += "Representante = " + Edt_CdCom + ".";
        }
        filtro += "Periodo " + br::date(Dtp_Data1) + " a " + br::date(Dtp_Data2);
        Qr_Boleto.sql() << " order by V.CDCOM, V.DTVND, V.NBOLETO";
        Qr_Boleto.setParam("Data1", Dtp_Data1);
        Qr_Boleto.setParam("Data2", Dtp_Data2);
        if (!Edt_CdCom.trimmed().isEmpty())
            Qr_Boleto.setParam("cdcom", Edt_CdCom);
        Qr_Boleto.open();
        if (Qr_Boleto.isEmpty()) {
            AvisoUsuario("Não foram encontrados registros.", "OK", "I");
            return false;
        }
        QrLblParametros->setText(filtro);
        return true;
    }

private:
    // The design: paper, bands and items, positions in the pack's pixels.
    void MontaRelatorio()
    {
        QuickRep1.documentTitle = "Comissão por representante";
        QuickRep1.paper = report::Paper::Letter;
        QuickRep1.orientation = report::Orientation::Landscape;

        report::Band& cab = QuickRep1.pageHeader(90);
        cab.name = "QRBand1";
        QrLblEmpresa = &cab.addLabel("", 0, 4);
        QrLblEmpresa->fullWidth().alignCenter().bold().fontSize(14);
        cab.addLabel("Comissão por representante", 0, 28).fullWidth().alignCenter().bold().fontSize(12);
        QrLblParametros = &cab.addLabel("", 0, 50);
        QrLblParametros->fullWidth().alignCenter();
        cab.addLabel("Data ", 0, 4);
        cab.addSystemData(report::SysKind::Date, 40, 4);
        cab.addLabel("Hora", 0, 20);
        cab.addSystemData(report::SysKind::Time, 40, 20);
        cab.addLabel("Página :", 880, 4).alignRight();
        cab.addSystemData(report::SysKind::PageNumber, 920, 4).alignRight();
        cab.addHLine(0, 70);
        for (auto [texto, x] : {std::pair{"Data", 0}, {"Nº Venda", 100}, {"Cliente", 200}, {"Valor", 700},
                                {"Comissão R$", 880}})
            cab.addLabel(texto, x, 74).bold();
        cab.addHLine(0, 89);

        report::Group& vendedor = QuickRep1.addGroup("CDCOM");
        report::Band& GrupoVendedor = vendedor.header(24);
        GrupoVendedor.name = "GrupoVendedor";
        LblVendedor = &GrupoVendedor.addLabel("", 0, 4);
        LblVendedor->bold();
        GrupoVendedor.beforePrint = [this](report::Band& b, bool& p) { GrupoVendedorBeforePrint(b, p); };

        report::Band& BandaDetalhe = QuickRep1.detail(Qr_Boleto, 18);
        BandaDetalhe.name = "BandaDetalhe";
        BandaDetalhe.addField("DTVND", 0, 0);
        BandaDetalhe.addField("NBOLETO", 160, 0).alignRight();
        BandaDetalhe.addField("CLIENTE", 200, 0, 400);
        BandaDetalhe.addField("TOTBOLETO", 700, 0, 120).format(",0.00").alignRight();
        LblComissao = &BandaDetalhe.addLabel("", 880, 0, 120);
        LblComissao->alignRight();
        BandaDetalhe.beforePrint = [this](report::Band& b, bool& p) { BandaDetalheBeforePrint(b, p); };

        report::Band& FooterVendedor = vendedor.footer(24);
        FooterVendedor.name = "FooterVendedor";
        FooterVendedor.frame.top = true;
        FooterVendedor.addLabel("Total do representante ", 200, 4);
        LblTotalRep = &FooterVendedor.addLabel("", 700, 4, 120);
        LblTotalRep->alignRight();
        LblComissaoRep = &FooterVendedor.addLabel("", 880, 4, 120);
        LblComissaoRep->alignRight();
        FooterVendedor.beforePrint = [this](report::Band& b, bool& p) { FooterVendedorBeforePrint(b, p); };
        FooterVendedor.afterPrint = [this](report::Band&, bool) { TotalRep = ComissaoRep = 0; };

        report::Band& Sumario = QuickRep1.summary(24);
        Sumario.name = "Sumario";
        Sumario.addLabel("Total Geral", 200, 4).bold();
        LblTotalGeral = &Sumario.addLabel("", 700, 4, 120);
        LblTotalGeral->alignRight();
        LblComissaoGeral = &Sumario.addLabel("", 880, 4, 120);
        LblComissaoGeral->alignRight();
        Sumario.beforePrint = [this](report::Band&, bool&) {
            LblTotalGeral->setText(br::number(TotalGeral, 2));
            LblComissaoGeral->setText(br::number(ComissaoGeral, 2));
        };
        Sumario.afterPrint = [this](report::Band&, bool) { TotalGeral = ComissaoGeral = 0; };
    }

    void GrupoVendedorBeforePrint(report::Band&, bool&)
    {
        LblVendedor->setText("Vendedor: " + Qr_Boleto.fieldByName("NOMECOMIS").asString());
    }

    void BandaDetalheBeforePrint(report::Band&, bool&)
    {
        const double total = Qr_Boleto.fieldByName("TOTBOLETO").asFloat();
        const double comissao = total * (Qr_Boleto.fieldByName("PERCCOMIS").asFloat() / 100);
        TotalRep += total;
        TotalGeral += total;
        ComissaoRep += comissao;                     // unrounded
        LblComissao->setText(br::number(comissao, 2));
        // The grand commission adds what the line printed.
        ComissaoGeral += br::locale().toDouble(LblComissao->text());
    }

    void FooterVendedorBeforePrint(report::Band&, bool&)
    {
        LblTotalRep->setText(br::number(TotalRep, 2));
        LblComissaoRep->setText(br::number(ComissaoRep, 2));
    }

    double TotalRep = 0, ComissaoRep = 0, TotalGeral = 0, ComissaoGeral = 0;
};

class ReportExampleTest : public ::testing::Test {
protected:
    ReportExampleTest() : janela(tdb.db())
    {
        tdb.exec("insert into COMIS (CDCOM, CDLOJA, NOMECOMIS) values ('001', '001', 'ANA');"
                 "insert into COMIS (CDCOM, CDLOJA, NOMECOMIS) values ('002', '001', 'BRUNO');"
                 "insert into CLIENTES (CDCLIE, NOME) values (1, 'CLIENTE UM');"
                 "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDCOM, CDCLIE, DTVND, TOTBOLETO, PERCCOMIS)"
                 " values ('001', 1, 'V', '001', 1, '2024-03-04', 33.30, 1);"
                 "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDCOM, CDCLIE, DTVND, TOTBOLETO, PERCCOMIS)"
                 " values ('001', 2, 'V', '001', 1, '2024-03-05', 33.30, 1);"
                 "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDCOM, CDCLIE, DTVND, TOTBOLETO, PERCCOMIS)"
                 " values ('001', 3, 'V', '002', 1, '2024-03-06', 1500, 2);"
                 "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDCOM, CDCLIE, DTVND, TOTBOLETO, PERCCOMIS)"
                 " values ('001', 4, 'V', '002', 1, '2024-04-01', 999, 2)");
        janela.Dtp_Data1 = QDate(2024, 3, 1);
        janela.Dtp_Data2 = QDate(2024, 3, 31);
        janela.QuickRep1.setPrintTime(QDateTime(QDate(2024, 4, 2), QTime(9, 0)));
    }
    static QStringList texts(const report::Document& doc, const QString& band)
    {
        QStringList out;
        for (const report::PrintedBand* b : doc.bandsNamed(band))
            out << b->textList().join('|');
        return out;
    }
    TestDatabase tdb;
    TFrm_RelComissaoExemplo janela;
};

TEST_F(ReportExampleTest, ThePreviewShowsEachRepresentativeWithTotalsAndTheSummary)
{
    UiScript script;
    script.onForm<report::ReportPreview>([](report::ReportPreview& p) {
        EXPECT_EQ(p.LblPagina->text(), "Página 1 de 1");
        p.BtnFechar->click();
    });
    janela.TFrame11TbListarClick();
    EXPECT_EQ(script.pendingForms(), 0);
    const report::Document& doc = janela.QuickRep1.document();
    EXPECT_TRUE(doc.pages[0].contains("LOJA EXEMPLO"));
    EXPECT_TRUE(doc.pages[0].contains("Periodo 01/03/2024 a 31/03/2024"));
    EXPECT_EQ(texts(doc, "GrupoVendedor"), (QStringList{"Vendedor: ANA", "Vendedor: BRUNO"}));
    EXPECT_EQ(texts(doc, "BandaDetalhe"),
              (QStringList{"04/03/2024|1|CLIENTE UM|33,30|0,33", "05/03/2024|2|CLIENTE UM|33,30|0,33",
                           "06/03/2024|3|CLIENTE UM|1.500,00|30,00"}));
    // The representative's commission sums the unrounded lines, the grand one the printed lines.
    EXPECT_EQ(texts(doc, "FooterVendedor"),
              (QStringList{"Total do representante |66,60|0,67", "Total do representante |1.500,00|30,00"}));
    EXPECT_EQ(texts(doc, "Sumario"), QStringList{"Total Geral|1.566,60|30,66"});
}

TEST_F(ReportExampleTest, ASecondRunStartsTheTotalsFromZero)
{
    ASSERT_TRUE(janela.Monta());
    const report::Document first = janela.QuickRep1.prepare();
    EXPECT_TRUE(janela.QuickRep1.prepare() == first);
    EXPECT_EQ(texts(janela.QuickRep1.document(), "Sumario"), QStringList{"Total Geral|1.566,60|30,66"});
}

TEST_F(ReportExampleTest, AFilterNarrowsTheRowsAndAnEmptyResultShowsTheMessage)
{
    janela.Edt_CdCom = "002";
    ASSERT_TRUE(janela.Monta());
    const report::Document& doc = janela.QuickRep1.prepare();
    EXPECT_EQ(texts(doc, "GrupoVendedor"), QStringList{"Vendedor: BRUNO"});
    EXPECT_TRUE(doc.pages[0].contains("Representante = 002.Periodo 01/03/2024 a 31/03/2024"));

    UiScript script;
    janela.Edt_CdCom = "003";
    janela.TFrame11TbListarClick();
    EXPECT_EQ(script.texts(), QStringList{"Não foram encontrados registros."});
}

TEST_F(ReportExampleTest, TheSameReportExportsAsText)
{
    QTemporaryDir dir;
    UiScript script;
    script.chooseFile(dir.filePath("comissao"));
    ASSERT_TRUE(janela.Monta());
    ASSERT_TRUE(report::exportTextAs(janela.QuickRep1));
    QFile f(dir.filePath("comissao.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(f.readAll());
    EXPECT_TRUE(text.contains("Vendedor: ANA"));
    EXPECT_TRUE(text.contains("1.566,60"));
    EXPECT_TRUE(text.contains("30,66"));
}

} // namespace
