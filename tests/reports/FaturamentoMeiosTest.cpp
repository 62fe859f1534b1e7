/*
 * Checks the billing report that prints each client's own representative and splits the takings by
 * payment means. Each test stores its sales and instalments first, then drives the report window
 * inside a callback, lists March 2024 and compares the laid-out bands as text with fields joined
 * by '|'.
 */
#include "tests/reports/AmbienteFaturamento.h"

#include "core/UnitUtil.h"
#include "db/Database.h"
#include "reports/Unt_RelBoletoVendas5.h"

namespace {

class FaturamentoMeiosTest : public AmbienteFaturamento {
protected:
    void janela(std::function<void(TFrm_RelBoletoVendas5&)> drive)
    {
        naJanela<TFrm_RelBoletoVendas5>("RelFaturamentoRepresentanteClientes", std::move(drive));
    }
    const report::Document& lista(TFrm_RelBoletoVendas5& f)
    {
        visualiza(f.TFrame11);
        return f.QuickRep1.document();
    }
};

TEST_F(FaturamentoMeiosTest, EachLineShowsItsCommissionAndTheClientsOwnRepresentative)
{
    // Client 15 gets representative 002 while sale 51 keeps 001, so the sale line must name BRUNO
    // and the representatives' band ANA.
    tdb.exec("update CLIENTES set CDCOM = '002' where CDCLIE = 15");
    venda({.nboleto = 51, .data = "2024-03-02", .total = "1234.56", .perccomis = "3", .cdcom = "'001'", .terminal = "'1'"});
    venda({.nboleto = 52, .data = "2024-03-03", .total = "100", .perccomis = "0", .cdcom = "'001'", .terminal = "'2'",
           .cdclie = 16, .fechamento = "null"});
    janela([&](TFrm_RelBoletoVendas5& f) {
        marco(f);
        const report::Document& doc = lista(f);
        QStringList linhas;
        for (const QString& l : faixas(doc, "bandavendas"))
            linhas << l.section('|', 1, 1) + QLatin1Char(' ') + l.section('|', 7);
        // 1.234,56 at 3 % is 37,0368, printed as 37,04. Client 16 of sale 52 yields an empty
        // representative.
        EXPECT_EQ(linhas, (QStringList{"51 BRUNO VENDAS|1.234,56|3,00|37,04", "52 |100,00|0,00|0,00"}));
        EXPECT_EQ(faixas(doc, "FooterVendas")[0].section('|', 0, 6),
                  "Total |Número de vendas :|2|Média de vendas R$|667,28|1.334,56|37,04");
        // One row for the representative of both terminals, the clients' names aside.
        EXPECT_EQ(faixas(doc, "BandaVendedores"), QStringList{"ANA REPRESENTANTE|1.334,56|37,04|100,00|2"});
        EXPECT_EQ(f.QrLblParametros->text(), "Periodo 01/03/2024 a 31/03/2024");
        // The representative filter takes the sale's representative.
        codigo(f.Edt_CdCom, "002");
        script.clearMessages();
        f.TFrame11->TBLISTAR->click();
        EXPECT_EQ(script.texts(), QStringList{"Não foram encontrados registros. Verifique."});
        f.TFrame11->TBFECHAR->click();
    });
    auto outra = tdb.connectAgain();
    outra->open();
    // The listing turned the null closing mark of sale 52 into an empty one; a second connection
    // sees it only because that change was committed.
    EXPECT_EQ(BuscaLinha(*outra, QStringLiteral("select FECHAMENTO from CABVENDAS where NBOLETO = 52"), {}).value("FECHAMENTO"),
              QVariant(QString()));
}

TEST_F(FaturamentoMeiosTest, ThePaymentMeansShareTheSalesTotalWithEveryDocumentsInstalments)
{
    venda({.nboleto = 61, .data = "2024-03-02", .total = "1000", .perccomis = "2"});
    venda({.nboleto = 62, .data = "2024-03-04", .total = "100", .tboleto = "'C'"});
    parcela(61, 1, "1", "600");
    parcela(61, 2, "2", "400");
    parcela(62, 1, "1", "100");
    // The same number in another store: its instalments are not this store's.
    venda({.nboleto = 61, .loja = "002", .data = "2024-03-02", .total = "5000"});
    parcela(61, 1, "1", "5000", "002");
    // The shares divide by 1.000,00, the sales total without the 'C' document 62, though the
    // instalment of 62 still counts: 700 / 1000 is 70 % and 400 / 1000 is 40 %, so together they
    // pass 100 %.
    const QStringList meios{"CARTAO|400,00|40,00", "DINHEIRO|700,00|70,00"};
    janela([&](TFrm_RelBoletoVendas5& f) {
        marco(f);
        const report::Document& doc = lista(f);
        EXPECT_EQ(faixas(doc, "bandaMeiosPgto"), meios);
        // The footer adds up the instalments, 400,00 + 700,00, and not the sales.
        EXPECT_EQ(faixas(doc, "FooterMeios"), QStringList{"Total R$|1.100,00"});
        // Printed again from the preview: the same shares.
        EXPECT_EQ(faixas(f.QuickRep1.prepare(), "bandaMeiosPgto"), meios);
        f.TFrame11->TBFECHAR->click();
    });
}

} // namespace
