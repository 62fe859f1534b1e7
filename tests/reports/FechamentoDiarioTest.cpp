/*
 * Checks the daily closing at 70% and 80%, the billing by installer and the menu places of the two
 * closings, by reading back what the reports print. A test first stores sales and instalments with
 * venda and parcela, then opens a window by its menu entry through naJanela. Inside that callback
 * it sets the period and codes, previews the report through lista, and compares the bands, whose
 * columns faixas joins with '|'. Messages are read from script, which is cleared before the action
 * under test so that only the new text is compared. Amounts were picked so that rounding each line
 * and rounding a sum give different cents.
 */
#include "tests/reports/AmbienteFaturamento.h"

#include "core/MenuPrincipal.h"
#include "reports/Unt_Rel1BoletoVendas.h"
#include "reports/Unt_RelBoletoVendas2.h"
#include "reports/Unt_RelBoletoVendas3.h"
#include "tests/support/MargemRelatorio.h"

#include <QFont>

namespace {

class FechamentoDiarioTest : public AmbienteFaturamento {
protected:
    // A template because the windows are separate classes that merely share the member names
    // TFrame11 and QuickRep1. The result is a reference obtained from the window's own report, so
    // read it inside the callback, while that window exists.
    template <class Janela>
    const report::Document& lista(Janela& f)
    {
        visualiza(f.TFrame11);
        return f.QuickRep1.document();
    }
    // The tips of the example: two of 10,01 for representative 001, one of 0, one empty, one
    // negative for 002; a sale without a representative and one whose code is not registered.
    void gorjetas()
    {
        // The total includes the tip, so the sub total is derived: 110,01 - 10,01 = 100,00. This
        // is the only sale here given supplier 7, which is why the supplier filter must list
        // exactly one line.
        venda({.nboleto = 21, .data = "2024-03-02", .total = "110.01", .cdcom = "'001'", .frete = "10.01", .cdfrn = "7"});
        venda({.nboleto = 22, .data = "2024-03-03", .total = "50.01", .cdcom = "'001'", .frete = "10.01"});
        venda({.nboleto = 23, .data = "2024-03-04", .total = "80", .cdcom = "'002'", .frete = "0"});
        // With no tip given the tip column prints empty, while the sale above, with a tip of 0,
        // prints 0,00.
        venda({.nboleto = 24, .data = "2024-03-05", .total = "60", .cdcom = "'002'"});
        // A negative tip raises the sub total above the total: 40 - (-5) = 45,00.
        venda({.nboleto = 25, .data = "2024-03-06", .total = "40", .cdcom = "'002'", .frete = "-5"});
        venda({.nboleto = 26, .data = "2024-03-07", .total = "30", .cdcom = "null", .frete = "2"});
        venda({.nboleto = 27, .data = "2024-03-08", .total = "20", .cdcom = "'099'", .frete = "2"});
        // The third argument is the payment means: "1" is counted under DINHEIRO and "2" under
        // CARTAO. Sales 23 to 25 get no instalment, so the payment total is not expected to match
        // the sales total.
        parcela(21, 1, "1", "110.01");
        parcela(22, 1, "2", "50.01");
        parcela(26, 1, "1", "30");
        parcela(27, 1, "1", "20");
    }
    // The money columns of a sale line: sub total, tip, total, the two shares.
    static QStringList valores(const QStringList& linhas)
    {
        // Keeps column 1, the sale number, and everything from column 6 on. The text columns
        // between them are left out, so a change of names does not disturb the comparison of the
        // amounts.
        QStringList r;
        for (const QString& l : linhas)
            r << l.section('|', 1, 1) + QLatin1Char(' ') + l.section('|', 6);
        return r;
    }
};

TEST_F(FechamentoDiarioTest, TheTipIsSplitAtTheWindowsRateAndItsSumsAddThePrintedShares)
{
    gorjetas();
    naJanela<TFrm_RelBoletoVendas2>("RelFechamentoDiario70", [&](TFrm_RelBoletoVendas2& f) {
        EXPECT_EQ(f.windowTitle(), "Vendas da empresa: 001   -  LOJA UM");
        EXPECT_EQ(f.TFrame11->Label1->text(), "Vendas 70% ");
        EXPECT_EQ(f.TFrame11->Label1->font().pointSize(), 12);
        marco(f);
        const report::Document& doc = lista(f);
        // At 70% a tip of 10,01 gives 7,007, printed 7,01, and leaves 3,00. Sales 26 and 27 are
        // absent because neither has a registered representative.
        EXPECT_EQ(valores(faixas(doc, "bandavendas")),
                  (QStringList{"21 100,00|10,01|110,01|7,01|3,00", "22 40,00|10,01|50,01|7,01|3,00",
                               "23 80,00|0,00|80,00|0,00|0,00", "24 60,00||60,00|0,00|0,00",
                               "25 45,00|-5,00|40,00|0,00|0,00"}));
        // The total is 110,01 + 50,01 + 80 + 60 + 40 = 340,02, and the shares are 7,01 + 7,01 and
        // 3,00 + 3,00.
        EXPECT_EQ(faixas(doc, "FooterVendas")[0].section('|', 0, 3), "Total |340,02|14,02|6,00");
        // Each representative's share adds the lines' as they print (7,01 + 7,01, never the 14,01 of
        // the unrounded 14,014), and a negative tip, which prints 0,00 on its line, adds nothing.
        EXPECT_EQ(faixas(doc, "BandaVendedores"),
                  (QStringList{"ANA REPRESENTANTE|160,02|14,02", "BRUNO VENDAS|180,00|0,00"}));
        // The instalments of the sales without a known representative count too.
        EXPECT_EQ(faixas(doc, "bandaMeiosPgto"), (QStringList{"CARTAO|50,01", "DINHEIRO|160,01"}));
        EXPECT_EQ(faixas(doc, "FooterMeios"), QStringList{"Total R$|210,02"});
        EXPECT_EQ(f.LblTipoRel->text(), "Vendas 70% ");
        // Printed again: the same sums.
        const report::Document& outra = f.QuickRep1.prepare();
        // Preparing the report again must start its sums from zero; sums carried over from the
        // first pass would print 680,04 as the total.
        EXPECT_EQ(faixas(outra, "FooterVendas")[0].section('|', 0, 3), "Total |340,02|14,02|6,00");
        EXPECT_EQ(faixas(outra, "FooterMeios"), QStringList{"Total R$|210,02"});
        f.TFrame11->TBFECHAR->click();
    });
    naJanela<TFrm_RelBoletoVendas3>("RelFechamentoDiario80", [&](TFrm_RelBoletoVendas3& f) {
        EXPECT_EQ(f.TFrame11->Label1->text(), "Vendas 80% ");
        marco(f);
        const report::Document& doc = lista(f);
        // The same tip at 80% gives 8,008, printed 8,01, and leaves 2,00.
        EXPECT_EQ(valores(faixas(doc, "bandavendas")).first(), "21 100,00|10,01|110,01|8,01|2,00");
        EXPECT_EQ(f.LblTipoRel->text(), "Vendas 80% ");
        f.TFrame11->TBFECHAR->click();
    });
}

TEST_F(FechamentoDiarioTest, TheRangeNeedsBothCodesAndTheFilterLineNamesWhatIsFilled)
{
    gorjetas();
    // One row per filter: the codes typed, the number of sale lines expected and the exact filter
    // line. With only one end of the range filled all five listed sales stay and the filter line
    // does not mention representatives; 002 to 002 leaves sales 23, 24 and 25.
    const struct {
        const char* caso;
        const char* inicial;
        const char* final;
        const char* fornecedor;
        int linhas;
        const char* linha;
    } casos[] = {
        {"first code only", "002", "", "", 5, "Periodo 01/03/2024 a 31/03/2024"},
        {"last code only", "", "001", "", 5, "Periodo 01/03/2024 a 31/03/2024"},
        {"both", "002", "002", "", 3, ". Representantes entre  002 e 002Periodo 01/03/2024 a 31/03/2024"},
        {"supplier", "", "", "7", 1, "Fornecedor = 7.Periodo 01/03/2024 a 31/03/2024"},
    };
    naJanela<TFrm_RelBoletoVendas2>("RelFechamentoDiario70", [&](TFrm_RelBoletoVendas2& f) {
        marco(f);
        // The cases share one window, so each pass types all three codes, the empty ones included,
        // to wipe what the previous case left.
        for (const auto& c : casos) {
            SCOPED_TRACE(c.caso);
            codigo(f.Edt_CdCom, QString::fromLatin1(c.inicial));
            codigo(f.Edt_CdCom1, QString::fromLatin1(c.final));
            codigo(f.Edt_CdFrn, QString::fromLatin1(c.fornecedor));
            // The preview runs before the filter line is read, so that the text belongs to this
            // case.
            EXPECT_EQ(faixas(lista(f), "bandavendas").size(), c.linhas);
            EXPECT_EQ(f.QrLblParametros->text(), QString::fromLatin1(c.linha));
        }
        // A representative range leaves the sales without one out of the payment means too.
        codigo(f.Edt_CdFrn, QString());
        codigo(f.Edt_CdCom, "001");
        codigo(f.Edt_CdCom1, "001");
        // Cash drops from 160,01 to 110,01 because the 30 of sale 26 and the 20 of sale 27 go; the
        // card amount stays, as sale 22 belongs to 001.
        EXPECT_EQ(faixas(lista(f), "bandaMeiosPgto"), (QStringList{"CARTAO|50,01", "DINHEIRO|110,01"}));
        f.TFrame11->TBFECHAR->click();
    });
}

TEST_F(FechamentoDiarioTest, NothingFoundOrAnotherRepresentativeListsNothing)
{
    gorjetas();
    naJanela<TFrm_RelBoletoVendas2>("RelFechamentoDiario70", [&](TFrm_RelBoletoVendas2& f) {
        // The sales are all in March, so May finds none.
        periodo(f, QDate(2024, 5, 1), QDate(2024, 5, 31));
        script.clearMessages();
        f.TFrame11->TBLISTAR->click();
        EXPECT_EQ(script.texts(), QStringList{"Não foram encontrados registros. Para este relatório é necessário que as vendas "
                                              "tenham um representante associado. Verifique."});
        // A user bound to 007: 001 in either edit is refused on leaving it and at Visualizar.
        DmQuiroval->CdComUsuario = QStringLiteral("007");
        marco(f);
        script.clearMessages();
        codigo(f.Edt_CdCom, "001");
        EXPECT_EQ(script.texts(), QStringList{"Código do representante não autorizado."});
        EXPECT_TRUE(f.Edt_CdCom->hasFocus());
        // The user's own code is accepted in the first edit, so the next refusal can come only
        // from the second one.
        codigo(f.Edt_CdCom, "007");
        script.clearMessages();
        codigo(f.Edt_CdCom1, "001");
        EXPECT_EQ(script.texts(), QStringList{"Código do representante não autorizado."});
        EXPECT_TRUE(f.Edt_CdCom1->hasFocus());
        script.clearMessages();
        // The second edit still holds 001. The click must check it again and stop there: exactly
        // one message, and no complaint about missing records.
        f.TFrame11->TBLISTAR->click();
        EXPECT_EQ(script.texts(), QStringList{"Código do representante não autorizado."});
        EXPECT_TRUE(f.Edt_CdCom1->hasFocus());
        // The restriction was set on DmQuiroval and not on the window, so it is lifted before
        // closing.
        DmQuiroval->CdComUsuario.clear();
        f.TFrame11->TBFECHAR->click();
    });
}

TEST_F(FechamentoDiarioTest, TheInstallersCommissionIsAtTheirCurrentRateRoundedOnTheLine)
{
    // The sale carries a rate of 9, yet its line must print 5,00, the installer's registered rate:
    // 5% of 10,07 is 0,5035, printed 0,50.
    venda({.nboleto = 31, .data = "2024-03-02", .total = "10.07", .perccomis = "9", .cdinst = "'I1'"});
    venda({.nboleto = 32, .data = "2024-03-03", .total = "10.07", .cdinst = "'I1'"});
    venda({.nboleto = 33, .data = "2024-03-04", .total = "40", .cdinst = "'I2'"});
    venda({.nboleto = 34, .data = "2024-03-05", .total = "25", .cdinst = "'I9'"});
    venda({.nboleto = 35, .data = "2024-03-06", .total = "15"});
    parcela(31, 1, "1", "10.07");
    parcela(34, 1, "2", "25");
    parcela(35, 1, "2", "15");
    naJanela<TFrm_Rel1BoletoVendas>("RelFaturamentoInstalador", [&](TFrm_Rel1BoletoVendas& f) {
        EXPECT_EQ(f.TFrame11->Label1->text(), "Vendas ");
        EXPECT_EQ(f.pos(), QPoint(105, 113));
        marco(f);
        const report::Document& doc = lista(f);
        QStringList comissoes;
        for (const QString& l : faixas(doc, "bandavendas"))
            comissoes << l.section('|', 1, 1) + QLatin1Char(' ') + l.section('|', 7);
        EXPECT_EQ(comissoes, (QStringList{"31 10,07|5,00|0,50", "32 10,07|5,00|0,50", "33 40,00|0,00|0,00"}));
        // The average is 60,14 / 3 = 20,0467, printed 20,05. Taking 5% of the summed 20,14 would
        // give 1,01; adding the printed lines gives 1,00.
        EXPECT_EQ(faixas(doc, "FooterVendas")[0].section('|', 0, 6),
                  "Total |Número de vendas :|3|Média de vendas R$|20,05|60,14|1,00");
        // The installer's commission is the sum of its lines, as the list's total: 0,50 + 0,50.
        EXPECT_EQ(faixas(doc, "BandaVendedores"), (QStringList{"IVO INSTALADOR|20,14|1,00", "JOAO SEM TAXA|40,00|0,00"}));
        // The 40,00 on card is 25 + 15 from sales 34 and 35, which the list leaves out for want of
        // a registered installer. It is not sale 33, which has no instalment.
        EXPECT_EQ(faixas(doc, "bandaMeiosPgto"), (QStringList{"CARTAO|40,00", "DINHEIRO|10,07"}));
        EXPECT_EQ(f.LblTipoRel->text(), "Faturamento por instalador");

        // The installer's rate of today changes a past sale's commission; one sale: its own average.
        tdb.exec("update INSTALADOR set PERCCOMIS = 10 where CDINST = 'I1'");
        codigo(f.Edt_CdInst, "I1");
        EXPECT_EQ(f.LblComis->text(), "IVO INSTALADOR");
        // A single day keeps sale 31 and drops sale 32 of the 3rd. At the new rate, 10% of 10,07
        // is 1,007, printed 1,01.
        periodo(f, QDate(2024, 3, 2), QDate(2024, 3, 2));
        const report::Document& uma = lista(f);
        EXPECT_EQ(faixas(uma, "bandavendas")[0].section('|', 8), "10,00|1,01");
        EXPECT_EQ(faixas(uma, "FooterVendas")[0].section('|', 2, 6), "1|Média de vendas R$|10,07|10,07|1,01");
        EXPECT_EQ(f.QrLblParametros->text(), "Instalador = I1.Periodo 02/03/2024 a 02/03/2024");

        script.clearMessages();
        codigo(f.Edt_CdInst, "I7");
        EXPECT_EQ(script.texts(), QStringList{"O código do instalador não foi encontrado."});
        // Emptied so that the next run finds nothing because of the period and not because of the
        // unknown code.
        f.Edt_CdInst->clear();
        enter(f.Edt_CdInst);
        periodo(f, QDate(2024, 5, 1), QDate(2024, 5, 31));
        script.clearMessages();
        f.TFrame11->TBLISTAR->click();
        EXPECT_EQ(script.texts(), QStringList{"Não foram encontrados registros. Verifique."});
        f.TFrame11->TBFECHAR->click();
    });
}

// Forty sales of long values, two pages, a long accented client and installer: every figure stands
// inside the page, and the list's commission total and the installer's block are both the sum of
// the forty line commissions (5 % of 98.765.432,10 is 4.938.271,605, printed ,61), 0,20 above the 5 %
// of the whole.
TEST_F(FechamentoDiarioTest, TheInstallersTotalsAreTheSumsOfTheirPrintedLinesInsideThePage)
{
    tdb.exec("insert into CLIENTES (CDCLIE, NOME, FANTASIA, STATUS) values (17, 'CONSTRUÇÕES E INSTALAÇÕES ELÉTRICAS"
             " SÃO JOÃO DO ARAGUAIA LTDA', 'ARAGUAIA', 'A');"
             "update INSTALADOR set NOMEINST = 'JOSÉ APARECIDO DA CONCEIÇÃO ARAÚJO FILHO' where CDINST = 'I1'");
    // Identical sales numbered 1000 to 1039, so every line must print the same three figures and
    // each total is forty times one line.
    for (int n = 0; n < 40; ++n)
        venda({.nboleto = 1000 + n, .data = "2024-03-04", .total = "98765432.10", .cdclie = 17, .cdinst = "'I1'"});
    naJanela<TFrm_Rel1BoletoVendas>("RelFaturamentoInstalador", [&](TFrm_Rel1BoletoVendas& f) {
        marco(f);
        const report::Document& doc = lista(f);
        EXPECT_GE(doc.pageCount(), 2);
        const QStringList linhas = faixas(doc, "bandavendas");
        // Checked first because the loop below would pass on an empty list.
        ASSERT_EQ(linhas.size(), 40);
        for (const QString& l : linhas)
            EXPECT_EQ(l.section('|', 7), "98.765.432,10|5,00|4.938.271,61") << l.toStdString();
        // 40 times 4.938.271,61 is 197.530.864,40.
        EXPECT_EQ(faixas(doc, "FooterVendas")[0].section('|', 2, 6),
                  "40|Média de vendas R$|98.765.432,10|3.950.617.284,00|197.530.864,40");
        EXPECT_EQ(faixas(doc, "BandaVendedores"), QStringList{"JOSÉ APARECIDO DA CONCEIÇÃO ARAÚJO FILHO|3.950.617.284,00|197.530.864,40"});
        EXPECT_EQ(faixas(doc, "FooterVendedores")[0].section('|', 0, 2), "Totais R$|3.950.617.284,00|197.530.864,40");
        EXPECT_EQ(ForaDaMargemDireita(doc), QStringList());
        f.TFrame11->TBFECHAR->click();
    });
}

TEST_F(FechamentoDiarioTest, TheTwoClosingsFollowTheLastEntryOfTheSalesReports)
{
    // Appended after the last sub-entry, so that no stored right moves.
    const auto antes = PosicaoEntradaMenu(QStringLiteral("RelFaturamentoClientesMenu"));
    const auto de70 = PosicaoEntradaMenu(QStringLiteral("RelFechamentoDiario70"));
    const auto de80 = PosicaoEntradaMenu(QStringLiteral("RelFechamentoDiario80"));
    // Stops here if an entry is missing, since the positions are dereferenced below.
    ASSERT_TRUE(antes && de70 && de80);
    EXPECT_EQ(*de70, (PosicaoMenu{antes->principal, antes->menu, antes->submenu + 1}));
    EXPECT_EQ(*de80, (PosicaoMenu{antes->principal, antes->menu, antes->submenu + 2}));
    // A fixed position as anchor: the two relative checks above would still hold if the whole
    // group had moved together.
    EXPECT_EQ(PosicaoEntradaMenu(QStringLiteral("RelFaturamentoOrcamentos")), (PosicaoMenu{6, 9, 28}));
}

} // namespace
