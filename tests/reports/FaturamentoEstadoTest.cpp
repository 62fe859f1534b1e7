/*
 * Drives the sales by state window over four sales of two clients in different states, and reads
 * the result from the printed page and from the text file it can write instead. Both tests start
 * from vendasPorEstado, set March through marco and then change one option at a time. The expected
 * numbers depend on a cancelled sale, a freight with three decimals and a sale of another movement
 * type, so the amounts of those sales cannot be changed alone.
 */
#include "tests/reports/AmbienteFaturamento.h"

#include "reports/Unt_Rel8BoletoVendas.h"

#include <QFile>

namespace {

class FaturamentoEstadoTest : public AmbienteFaturamento {
protected:
    void janela(std::function<void(TFrm_Rel8BoletoVendas&)> drive)
    {
        naJanela<TFrm_Rel8BoletoVendas>("RelFaturamentoEstado", std::move(drive));
    }
    // Client 15 lives in SP, 16 in MG: the MG sales come first, each state's in date order.
    void vendasPorEstado()
    {
        // The freight of 1,236 prints as 1,24, and that amount is taken off before the commission.
        venda({.nboleto = 41, .data = "2024-03-09", .total = "100", .perccomis = "10", .cdclie = 15, .frete = "1.236"});
        // Cancelled sales are not left out: this one is marked with S and still counts in the
        // totals, the average and the commission.
        venda({.nboleto = 42, .data = "2024-03-02", .total = "200", .perccomis = "10", .cdclie = 15, .cancelado = "'S'"});
        venda({.nboleto = 43, .data = "2024-03-05", .total = "300", .perccomis = "10", .cdclie = 16});
        venda({.nboleto = 44, .data = "2024-03-06", .total = "400", .cdclie = 16, .tboleto = "'C'"});
    }
};

TEST_F(FaturamentoEstadoTest, TheSalesComeByStateWithFreightStateAndCancellationMark)
{
    vendasPorEstado();
    janela([&](TFrm_Rel8BoletoVendas& f) {
        EXPECT_EQ(f.windowTitle(), "Vendas da empresa por estado: 001   -  LOJA UM");
        marco(f);
        visualiza(f.TFrame11);
        const report::Document& doc = f.QuickRep1.document();
        EXPECT_EQ(faixas(doc, "bandavendas"),
                  (QStringList{"05/03/2024|43||5102|PADARIA DEZESSEIS ME|ANA REPRESENTANTE|300,00||MG|",
                               "02/03/2024|42||5102|MERCADO QUINZE LTDA|ANA REPRESENTANTE|200,00||SP|S",
                               "09/03/2024|41||5102|MERCADO QUINZE LTDA|ANA REPRESENTANTE|100,00|1,24|SP|"}));
        EXPECT_EQ(faixas(doc, "FooterVendas")[0].section('|', 0, 5),
                  "Total |Número de vendas :|3|Média de vendas R$|200,00|600,00");
        // The commission leaves the freight out: 10 % of 300,00, 200,00 and 100,00 - 1,24.
        EXPECT_EQ(faixas(doc, "BandaVendedores"), QStringList{"1|ANA REPRESENTANTE|600,00|59,88|100,00|3"});
        EXPECT_EQ(f.LblTipoRel->text(), "NF-e por UF");
        EXPECT_EQ(f.QrLblParametros->text(), "Periodo 01/03/2024 a 31/03/2024");

        // Every movement: the other one joins the lines and the footer, not the representatives.
        escolhe(f.rgvenda, 1);
        visualiza(f.TFrame11);
        const report::Document& todos = f.QuickRep1.document();
        EXPECT_EQ(faixas(todos, "bandavendas").size(), 4);
        EXPECT_EQ(faixas(todos, "FooterVendas")[0].section('|', 0, 5),
                  "Total |Número de vendas :|4|Média de vendas R$|250,00|1.000,00");
        // The share falls to 60,00 because the divisor now includes the other movement, 600,00 of
        // 1.000,00, while the amount and the count of 3 stay.
        EXPECT_EQ(faixas(todos, "BandaVendedores"), QStringList{"1|ANA REPRESENTANTE|600,00|59,88|60,00|3"});
        f.TFrame11->TBFECHAR->click();
    });
}

TEST_F(FaturamentoEstadoTest, TheTextFileHoldsTheTenColumns)
{
    vendasPorEstado();
    const QString arquivo = raiz.filePath("estado.txt");
    janela([&](TFrm_Rel8BoletoVendas& f) {
        marco(f);
        codigo(f.Edt_EstEntr, "SP");
        escolhe(f.RgTXT, 0);
        // The file name has to be waiting before the click, which asks for it.
        script.chooseFile(arquivo);
        f.TFrame11->TBLISTAR->click();
        EXPECT_EQ(f.QrLblParametros->text(), "Estado = SP.Periodo 01/03/2024 a 31/03/2024");
        f.TFrame11->TBFECHAR->click();
    });
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList linhas;
    // simplified() reduces the column padding to single spaces, so widths are not checked and an
    // empty cell, such as the NF-e, leaves no trace.
    for (const QString& l : QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        linhas << l.simplified();
    EXPECT_EQ(linhas.mid(0, 3), (QStringList{"Data N. Venda NF-e CFOP Cliente Representante Valor Frete UF Cancelada",
                                             "02/03/2024 42 5102 MERCADO QUINZE LTDA ANA REPRESENTANTE 200,00 SP S",
                                             "09/03/2024 41 5102 MERCADO QUINZE LTDA ANA REPRESENTANTE 100,00 1,24 SP"}));
    // value(3) gives an empty text when the line is absent, so a short file fails here without
    // stopping the program.
    EXPECT_EQ(linhas.value(3), "Total N.Vendas : 2 Media de vendas R$ / Total 150,00 300,00");
}

} // namespace
