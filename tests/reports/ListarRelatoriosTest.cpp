// "Visualizar" of the report windows that end their run through the filter base's shared end: the
// period typed, the preview shows the rows of the period; a period without any, the shared message
// and no preview.
#include "tests/reports/AmbienteRelatorios.h"
#include "tests/support/Linhas.h"

#include "core/FiltroRelatorio.h"

#include <QDateEdit>

namespace {

// One report window to try. The windows share a filter base but not the names of their date
// fields, so the names travel with the case.
struct CasoListar {
    // Also becomes the end of the test's name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char* nome;
    const char* entrada;
    // Object names of the first and last date fields. findChild compares them with case, so
    // "data1" and "Data1" are different fields.
    const char* de;
    const char* ate;
    QStringList mostra;   // texts the preview's lines hold
};

// GoogleTest finds this by the namespace of its argument, so it has to stay beside the struct;
// without it a failing case would be printed as raw bytes.
void PrintTo(const CasoListar& c, std::ostream* os) { *os << c.nome; }

class ListarRelatoriosTest : public AmbienteRelatorios, public ::testing::WithParamInterface<CasoListar> {
protected:
    // One set of rows in March 2024 feeds all the reports. The sale is 3 x 10 = 30,00. The order
    // is 10 x 5 = 50,00, with 4 delivered and 6 x 5 = 30,00 still open, which is why the order
    // reports expect different amounts.
    ListarRelatoriosTest()
    {
        Cliente(11, "ARANDU COMERCIO").fantasia("TUCANO").status("A").com("ESTRES", "PR").grava(tdb);
        Fornecedor(21, "FERRO SA").fantasia("FERRO UM").tipo("F").grava(tdb);
        tdb.exec("insert into GRUPO (CDGRUPO, DESCRGRUPO) values ('G1', 'FERRAGENS')");
        Produto("A1").descricao("ARRUELA LISA").status("A").com("VENDASN", "S").fornecedor(21).grupo("G1").preco1(10).grava(tdb);
        tdb.exec("insert into ECF_DEMAIS_DOC (DTEMISSAO, OBS, VALOR, TIPO) values ('2024-03-02', 'SANGRIA PARA BANCO', 50, 'SA')");
        venda("001", 1, QDate(2024, 3, 5), {{"CDCLIE", 11}, {"CDCOM", QStringLiteral("002")}});
        itemVenda("001", 1, 1, "A1", 3, 10);
        pedido(101, "001", QDate(2024, 3, 6), {{"CDCLIE", 11}, {"SITUACAO", QStringLiteral("P")}});
        itemPedido(101, "A1", "UN", 10, 5, {{"QTATEND", 4}, {"DTENTREGA", QDate(2024, 3, 20)}, {"OC", QStringLiteral("OC-9")}});
        script.clearMessages();
    }
};

}

TEST_P(ListarRelatoriosTest, ThePeriodsRowsArePreviewedAndAnEmptyPeriodIsTold)
{
    const CasoListar& c = GetParam();
    // Opened through the shared base type, so one test body can drive all the windows.
    naJanela<TFiltroRelatorio>(c.entrada, [&](TFiltroRelatorio& j) {
        auto* de = j.findChild<QDateEdit*>(QString::fromLatin1(c.de));
        auto* ate = j.findChild<QDateEdit*>(QString::fromLatin1(c.ate));
        // A wrong field name gives a null pointer, which is caught here before the dates are
        // typed.
        ASSERT_TRUE(de && ate);
        digitaData(de, QDate(2024, 3, 1));
        digitaData(ate, QDate(2024, 3, 31));
        QStringList vistas;
        // Queued before the click that opens the preview. The lines are copied out while the
        // preview exists, and closing it lets the click return.
        script.onForm<report::ReportPreview>([&](report::ReportPreview& p) {
            vistas = linhas(p.document());
            p.BtnFechar->click();
        });
        j.TFrame11->TBLISTAR->click();
        // Zero means that the preview did appear and used up the callback.
        EXPECT_EQ(script.pendingForms(), 0);
        EXPECT_EQ(script.texts(), QStringList());
        const QString pagina = vistas.join(QLatin1Char('\n'));
        for (const QString& texto : c.mostra)
            EXPECT_TRUE(pagina.contains(texto)) << texto.toStdString() << " in\n" << pagina.toStdString();

        // The second run uses the same window, so it also shows that nothing of March is left
        // over. No callback is queued this time, as no preview may open.
        digitaData(de, QDate(2024, 5, 1));
        digitaData(ate, QDate(2024, 5, 31));
        script.clearMessages();
        j.TFrame11->TBLISTAR->click();
        EXPECT_EQ(script.texts(), QStringList{"Não foram encontrados registros."});
        j.close();
    });
}

// The last argument names each test after its case, so a failure shows the window instead of an
// index.
INSTANTIATE_TEST_SUITE_P(
    Relatorios, ListarRelatoriosTest,
    ::testing::Values(CasoListar{"ProdutosPorCliente", "RelVendasPorCliente", "data1", "data2", {"ARANDU COMERCIO", "ARRUELA LISA"}},
                      CasoListar{"VendasPorFornecedor", "RelVendasPorFornecedor", "data1", "data2", {"FERRO SA", "30,00"}},
                      CasoListar{"VendasPorGrupo", "RelVendasPorGrupo", "data1", "data2", {"FERRAGENS", "30,00"}},
                      CasoListar{"Sangria", "RelSangria", "data1", "data2", {"SANGRIA PARA BANCO"}},
                      CasoListar{"PedidosVenda", "RelPedidosVenda", "Data1", "Data2", {"TUCANO", "ARRUELA LISA", "30,00"}},
                      CasoListar{"PedidosComSaldo", "RelPedidosComSaldo", "Data1", "Data2", {"TUCANO", "ARRUELA LISA"}},
                      CasoListar{"PedidosTotais", "RelPedidosTotais", "Data1", "Data2", {"TUCANO", "30,00"}},
                      CasoListar{"PedidosComOc", "RelPedidosComOC", "Data1", "Data2", {"TUCANO", "OC-9", "50,00"}},
                      CasoListar{"ProdutosPedidosVenda", "RelProdutosPedidosVenda", "Data1", "Data2", {"TUCANO", "ARRUELA LISA"}}),
    [](const ::testing::TestParamInfo<CasoListar>& i) { return std::string(i.param.nome); });
