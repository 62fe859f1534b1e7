// The payables report and its three variants on a real database: the amounts and their totals in
// both formats, the period column and grouping by classification and situation, the days, the
// filter line, the creditor types, the store scope of each variant and the text files.
#include "tests/reports/AmbienteRelatoriosEstoque.h"

#include "reports/JanelasRelatorios.h"
#include "reports/Unt_RelContasAPagar.h"
#include "reports/Unt_RelContasAPagar1.h"
#include "reports/Unt_RelContasAPagar2.h"
#include "reports/Unt_RelContasAPagar3.h"

#include <QFile>

#include <algorithm>

namespace {

// Fills CONTASAPAGAR with a few titles, runs four payables windows over them and checks the
// laid-out bands or the text files written. titulo inserts one row from a Titulo, of which a test
// sets only the fields it is about. relatorio opens a window, types the dates, runs the test's
// lambda and closes; empresa is its short form for the current store. Laid-out runs are read with
// detalhes and rodapes, exported ones by calling exporta and then arquivo.
const QDate kPagarInicio(2024, 3, 1);
const QDate kPagarFim(2024, 3, 31);

class ContasPagarTest : public AmbienteRelatoriosEstoque {
protected:
    ContasPagarTest()
    {
        RegistraRelatoriosVendasFinancas();
        // update or insert works whether or not the store rows already exist. The creditors have
        // one TIPO each, F, T and C, and 7 and 9 also have the CGC and CPF that the detail lines
        // print.
        tdb.exec("update or insert into LOJA (CDLOJA) values ('001') matching (CDLOJA);"
                 "update or insert into LOJA (CDLOJA) values ('002') matching (CDLOJA);"
                 "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO, CGC, CPF) values (7, 'ACO FORTE LTDA', 'ACO FORTE', 'F',"
                 " '11222333000181', '');"
                 "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (8, 'RAPIDO TRANSPORTES', 'RAPIDO', 'T');"
                 "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO, CPF) values (9, 'JOAO CREDOR', 'OUTRO CREDOR', 'C',"
                 " '12345678901');"
                 "insert into CENTROCUSTO (CDCUSTO, DESCRCUSTO) values ('001', 'ADMINISTRATIVO');"
                 "insert into PLANODECONTAS (CDPLAN, DESCRPLAN) values ('0202020002', 'ALUGUEL')");
        script.clearMessages();
    }

    // The defaults describe an open title of creditor 7 in store 001, issued and due inside the
    // default March period. Tests name the fields they change, and designated initializers must
    // follow the declaration order, so moving a field here can stop the calls from compiling.
    struct Titulo {
        int credor = 7;
        const char* loja = "001";
        const char* situacao = "A";
        QDate emissao = QDate(2024, 3, 1);
        QDate vencimento = QDate(2024, 3, 10);
        QDate pagamento{};
        const char* valor = "100";
        const char* juros = "0";
        const char* taxas = "0";
        const char* desconto = "0";
        const char* duvidoso = "";
        const char* titulo = "P1";
    };
    // arg fills the lowest-numbered places first, so the first call takes %1 to %9 and the second
    // %10 to %12. Place %12 is used three times: title P1 also gets HIST P1 and D-P1. Amounts go
    // in unquoted and must be valid SQL numbers.
    void titulo(const Titulo& t)
    {
        // The quotes are added here and not in the statement, so that an invalid date can become a
        // bare null.
        const auto data = [](const QDate& d) { return d.isValid() ? QStringLiteral("'%1'").arg(d.toString(Qt::ISODate)) : QStringLiteral("null"); };
        tdb.exec(QStringLiteral("insert into CONTASAPAGAR (CDFRN, CDLOJA, SITUACAO, DTITULO, DTVENC, DTPAG, VLTIT, JUROS, TAXAS, DESCONTO,"
                                " DUVIDOSO, NTITULO, HISTORICO, NDUPLIC, CDCUSTO, CDPLAN) values (%1, '%2', '%3', %4, %5, %6, %7, %8, %9,"
                                " %10, '%11', '%12', 'HIST %12', 'D-%12', '001', '0202020002')")
                     .arg(QString::number(t.credor), QString::fromLatin1(t.loja), QString::fromLatin1(t.situacao), data(t.emissao),
                          data(t.vencimento), data(t.pagamento), QString::fromLatin1(t.valor), QString::fromLatin1(t.juros),
                          QString::fromLatin1(t.taxas))
                     .arg(QString::fromLatin1(t.desconto), QString::fromLatin1(t.duvidoso), QString::fromLatin1(t.titulo)));
    }

    // Janela cannot be deduced from a lambda, so each call names the class, which has to match the
    // window that entrada opens.
    template <class Janela>
    void relatorio(const char* entrada, std::function<void(Janela&)> drive, const QDate& inicio = kPagarInicio,
                   const QDate& fim = kPagarFim)
    {
        naJanela<Janela>(entrada, [&](Janela& f) {
            digitaData(f.Dtp_Data1, inicio);
            digitaData(f.Dtp_Data2, fim);
            drive(f);
            f.close();
        });
    }
    void empresa(std::function<void(TFrm_RelContasAPagar&)> drive, const QDate& inicio = kPagarInicio, const QDate& fim = kPagarFim)
    {
        relatorio<TFrm_RelContasAPagar>("RelContasPagar", std::move(drive), inicio, fim);
    }
    // One text per detail band, its fields joined by a bar, so section picks a column by number:
    // in the current store's layout 1 is the title, 8 the amount and 9 the days.
    static QStringList detalhes(TRelatorioContasAPagar& f) { return faixas(f.QuickRep1.document(), "BandaDetalhes"); }
    static QStringList rodapes(TRelatorioContasAPagar& f) { return faixas(f.QuickRep1.document(), "Footergrupo"); }
    // simplified turns the column padding into single spaces and zero-length lines are dropped, so
    // an index such as value(2) does not count them. A file that cannot be opened gives an empty
    // list, just as an empty one does.
    QStringList arquivo(const char* nome)
    {
        QFile f(raiz.filePath(QString::fromLatin1(nome)));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList r;
        for (const QString& l : QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            r << l.simplified();
        return r;
    }
    // The text variant run into the file.
    void exporta(TRelatorioContasAPagar& f, const char* nome)
    {
        // Set before the click, so that the file name is ready when the listing asks for it.
        script.chooseFile(raiz.filePath(QString::fromLatin1(nome)));
        f.TFrame11->TBLISTAR->click();
    }
};

TEST_F(ContasPagarTest, TheAmountAddsToBothTotalsInEitherFormat)
{
    // 100 + 10 + 2 - 5 = 107,00, and with the 50 of the next title the total is 157,00. The third
    // is due one day after the period and must stay out.
    titulo({.valor = "100", .juros = "10", .taxas = "2", .desconto = "5"});
    titulo({.credor = 9, .vencimento = QDate(2024, 3, 12), .valor = "50", .titulo = "P2"});
    titulo({.vencimento = QDate(2024, 4, 1), .valor = "900", .titulo = "ABRIL"});
    empresa([&](TFrm_RelContasAPagar& f) {
        EXPECT_EQ(f.windowTitle(), "Relatório de contas a pagar da empresa: 001   -  LOJA UM");
        EXPECT_EQ(f.TFrame11->Label1->text(), "Relatório contas a pagar ");
        EXPECT_TRUE(f.Edt_ComisIni->isHidden());
        escolhe(f.RgClassificado, 0);
        // Run twice in one window, so a total not reset between runs would show as 314,00.
        for (int vez = 0; vez < 2; ++vez) {
            visualiza(f.TFrame11);
            const QStringList d = detalhes(f);
            ASSERT_EQ(d.size(), 2);
            // Stops after the amount: the next column holds the days, which are tested apart with
            // dates set from today.
            EXPECT_TRUE(d.value(0).startsWith("ACO FORTE|P1||ALUGUEL||01/03/2024|10/03/2024||107,00|")) << d.value(0).toStdString();
            EXPECT_TRUE(d.value(0).contains("CNPJ:|11222333000181"));
            EXPECT_TRUE(d.value(1).contains("CPF:|12345678901"));
            EXPECT_EQ(rodapes(f), (QStringList{"Total do fornecedor |107,00", "Total do fornecedor |50,00"}));
            EXPECT_TRUE(linhas(f.QuickRep1.document()).contains("Total Geral 157,00"));
            EXPECT_TRUE(linhas(f.QuickRep1.document()).contains("Classificado por: Fornecedor"));
        }
        escolhe(f.RgEscolha, 0);
        visualiza(f.TFrame11);
        EXPECT_EQ(detalhes(f), QStringList());
        EXPECT_EQ(rodapes(f), (QStringList{"ACO FORTE|107,00", "OUTRO CREDOR|50,00"}));
        const QStringList p = linhas(f.QuickRep1.document());
        EXPECT_TRUE(p.contains("Total Geral 157,00")) << p.join("\n").toStdString();
        EXPECT_FALSE(p.join("\n").contains("Data Venc"));
        EXPECT_TRUE(p.join("\n").contains("Data A Pagar"));
    });
}

TEST_F(ContasPagarTest, TheClassificationAndSituationChooseThePeriodAndTheGroups)
{
    // The titles differ in which dates fall in March: for PAGO only the payment, for PAGOABR the
    // issue and due dates but not the payment, for ABERTO the issue and due dates with no payment.
    // The rows listed thus tell which column the period was applied to.
    titulo({.situacao = "P", .emissao = QDate(2024, 2, 10), .vencimento = QDate(2024, 2, 25), .pagamento = QDate(2024, 3, 5),
            .valor = "70", .titulo = "PAGO"});
    titulo({.situacao = "P", .emissao = QDate(2024, 3, 2), .vencimento = QDate(2024, 3, 20), .pagamento = QDate(2024, 4, 2),
            .valor = "30", .titulo = "PAGOABR"});
    titulo({.emissao = QDate(2024, 3, 3), .vencimento = QDate(2024, 3, 15), .valor = "20", .titulo = "ABERTO"});
    empresa([&](TFrm_RelContasAPagar& f) {
        escolhe(f.RgRecebido, 1);
        visualiza(f.TFrame11);
        QStringList p = linhas(f.QuickRep1.document());
        EXPECT_TRUE(p.join("\n").contains("Contas Pagas"));
        EXPECT_TRUE(p.contains("Classificado por: Data de pagamento"));
        EXPECT_TRUE(p.contains("05/03/2024")) << p.join("\n").toStdString();
        EXPECT_EQ(detalhes(f).size(), 1);
        EXPECT_TRUE(detalhes(f).value(0).contains("|PAGO|"));
        EXPECT_TRUE(p.join("\n").contains("Data Pgto Pago"));

        // By registration date: open and paid together, the caption kept from the run before.
        escolhe(f.RgClassificado, 4);
        visualiza(f.TFrame11);
        p = linhas(f.QuickRep1.document());
        EXPECT_TRUE(p.join("\n").contains("Contas Pagas"));
        EXPECT_TRUE(p.contains("Classificado por: Data do título"));
        QStringList titulos;
        for (const QString& l : detalhes(f))
            titulos << l.section('|', 1, 1);
        // PAGO was issued on 10 February and drops out; the others come in order of issue, 2 March
        // then 3 March.
        EXPECT_EQ(titulos, (QStringList{"PAGOABR", "ABERTO"}));
        EXPECT_TRUE(p.join("\n").contains("Data Pgto Pago"));
    });
}

TEST_F(ContasPagarTest, TheDaysRunFromTheDateTheSituationNeedsToTheDueDate)
{
    const QDate hoje = QDate::currentDate();
    // All three titles are issued today, so a period on the issue date takes them in even when one
    // has no due date.
    titulo({.emissao = hoje, .vencimento = hoje.addDays(1), .titulo = "AMANHA"});
    titulo({.emissao = hoje, .vencimento = QDate(), .titulo = "SEMVENC"});
    titulo({.situacao = "P", .emissao = hoje, .vencimento = hoje.addDays(-5), .pagamento = hoje.addDays(-2), .titulo = "ATRASO"});
    // Due on the 10th and paid on the 7th: 10 - 7 = 3, so an early payment is positive and today's
    // date plays no part.
    EXPECT_EQ(DiasTituloPagarRel(true, QDate(2024, 3, 10), QDate(2024, 3, 7), hoje), "3");
    empresa([&](TFrm_RelContasAPagar& f) {
        escolhe(f.RgClassificado, 4);
        visualiza(f.TFrame11);
        const QStringList d = detalhes(f);
        // Finds the title by its number, so row order does not matter, and gives ? for a missing
        // one, which no expected value equals.
        const auto dias = [&d](const char* titulo) {
            for (const QString& l : d)
                if (l.section('|', 1, 1) == QLatin1String(titulo))
                    return l.section('|', 9, 9);
            return QStringLiteral("?");
        };
        EXPECT_EQ(dias("AMANHA"), "1") << d.join("\n").toStdString();
        EXPECT_EQ(dias("SEMVENC"), "0");
        escolhe(f.RgRecebido, 1);
        escolhe(f.RgClassificado, 1);
        visualiza(f.TFrame11);
        // Due 5 days ago and paid 2 days ago: -5 - (-2) = -3, so a late payment is negative.
        EXPECT_EQ(detalhes(f).value(0).section('|', 9, 9), "-3") << detalhes(f).value(0).toStdString();
    }, hoje.addDays(-10), hoje.addDays(10));
}

TEST_F(ContasPagarTest, TheFilterLineAndTheDoubtfulChoice)
{
    titulo({.duvidoso = "S", .titulo = "DUV"});
    titulo({.duvidoso = "N", .titulo = "NAO"});
    titulo({.titulo = "VAZIO"});
    empresa([&](TFrm_RelContasAPagar& f) {
        // titulo puts every title in cost centre 001, so this filter changes the text and removes
        // no row.
        codigo(f.Edt_Centro, "001");
        visualiza(f.TFrame11);
        EXPECT_EQ(f.TextoFiltro(), "Filtro: Centro de custo= 001. Data entre  01/03/2024 e 31/03/2024");
        EXPECT_EQ(detalhes(f).size(), 3);
        // Item 1 drops only the title marked S; the one marked N and the one left unmarked stay, 3
        // - 1 = 2. Item 2 further down does the reverse and keeps DUV alone.
        escolhe(f.RgDuvidosos, 1);
        visualiza(f.TFrame11);
        EXPECT_TRUE(f.TextoFiltro().startsWith("Filtro: Sem duvidososCentro de custo= 001"));
        EXPECT_EQ(detalhes(f).size(), 2);
        escolhe(f.RgDuvidosos, 2);
        codigo(f.Edt_fornIni, "7");
        EXPECT_EQ(f.LblFornIni->text(), "ACO FORTE");
        visualiza(f.TFrame11);
        EXPECT_EQ(f.TextoFiltro(), "Filtro: duvidososCentro de custo= 001. Data entre  01/03/2024 e 31/03/2024. Fornecedor 7");
        ASSERT_EQ(detalhes(f).size(), 1);
        EXPECT_TRUE(detalhes(f).value(0).contains("|DUV|"));

        script.clearMessages();
        escolhe(f.RgRecebido, 1);
        f.TFrame11->TBLISTAR->click();
        EXPECT_EQ(script.texts(), QStringList{"Não foram encontrados lançamentos pagos."});
    });
}

TEST_F(ContasPagarTest, TheCreditorTypesOfEachVariant)
{
    titulo({.titulo = "FORN"});
    titulo({.credor = 8, .titulo = "TRANSP"});
    titulo({.credor = 9, .titulo = "OUTRO"});
    empresa([&](TFrm_RelContasAPagar& f) {
        // Items 0 to 2 each pick one creditor TIPO: F, C and T in that order. Item 3 takes all
        // three.
        struct { int item; QStringList titulos; } casos[] = {
            {0, {"FORN"}}, {1, {"OUTRO"}}, {2, {"TRANSP"}}, {3, {"FORN", "TRANSP", "OUTRO"}}};
        for (const auto& c : casos) {
            escolhe(f.RgCredor, c.item);
            visualiza(f.TFrame11);
            QStringList t;
            for (const QString& l : detalhes(f))
                t << l.section('|', 1, 1);
            std::sort(t.begin(), t.end());
            QStringList esperado = c.titulos;
            std::sort(esperado.begin(), esperado.end());
            EXPECT_EQ(t, esperado) << c.item;
        }
    });
    relatorio<TFrm_RelContasAPagar3>("RelContasPagarTxtEmpresa", [&](TFrm_RelContasAPagar3& f) {
        EXPECT_EQ(f.RgCredor->count(), 3);
        // Item 2, set from the start, exports all types here, while in the window above it means
        // carriers only, so an index cannot be carried over between these variants.
        EXPECT_EQ(f.RgCredor->ItemIndex(), 2);
        EXPECT_FALSE(f.Edt_ComisIni->isHidden());
        exporta(f, "todos.txt");
        escolhe(f.RgCredor, 0);
        exporta(f, "fornecedores.txt");
    });
    const QString todos = arquivo("todos.txt").join("\n");
    for (const char* t : {"FORN", "TRANSP", "OUTRO"})
        EXPECT_TRUE(todos.contains(QString::fromLatin1(t))) << t << "\n" << todos.toStdString();
    EXPECT_FALSE(arquivo("fornecedores.txt").join("\n").contains("TRANSP"));
}

TEST_F(ContasPagarTest, TheStoreScopeOfTheAllStoresVariants)
{
    titulo({.titulo = "LOJA1"});
    titulo({.loja = "002", .titulo = "LOJA2"});
    titulo({.loja = "003", .titulo = "SEMLOJA"});   // its store has no register row
    relatorio<TFrm_RelContasAPagar1>("RelContasPagarTodas", [&](TFrm_RelContasAPagar1& f) {
        EXPECT_EQ(f.windowTitle(), "Relatório de contas a pagar de todas as empresas ");
        escolhe(f.RgClassificado, 0);
        visualiza(f.TFrame11);
        QStringList d = detalhes(f);
        // The title of store 003 is absent from this layout, which needs the store's register row;
        // the text variant below keeps it and totals 3 x 100 = 300,00.
        ASSERT_EQ(d.size(), 2) << d.join("\n").toStdString();
        EXPECT_TRUE(d.value(0).startsWith("001|ACO FORTE|LOJA1|"));
        EXPECT_TRUE(d.value(1).startsWith("002|ACO FORTE|LOJA2|"));
        // One footer for both stores: the group is the creditor, 100 + 100 = 200,00.
        EXPECT_EQ(rodapes(f), QStringList{"Total do fornecedor |200,00"});
        EXPECT_FALSE(d.value(0).contains("CNPJ"));
        EXPECT_TRUE(d.value(0).contains("Centro de custo :|ADMINISTRATIVO"));
    });
    relatorio<TFrm_RelContasAPagar2>("RelContasPagarTxtTodas", [&](TFrm_RelContasAPagar2& f) {
        EXPECT_FALSE(f.RgEscolha->isVisible());
        exporta(f, "todas.txt");
        EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join(" / ").toStdString();
        EXPECT_TRUE(f.isVisible());
    });
    const QStringList todas = arquivo("todas.txt");
    EXPECT_TRUE(todas.join("\n").contains("003 ACO FORTE SEMLOJA")) << todas.join("\n").toStdString();
    EXPECT_TRUE(todas.contains("Data de vencimento"));
    EXPECT_TRUE(todas.contains("Total Geral 300,00"));
    EXPECT_FALSE(todas.join("\n").contains("LOJA UM"));
    EXPECT_FALSE(todas.join("\n").contains("Filtro"));
}

TEST_F(ContasPagarTest, TheCurrentStoreTextFileInBothFormats)
{
    titulo({.titulo = "ABERTO"});
    titulo({.loja = "002", .titulo = "OUTRALJ"});
    relatorio<TFrm_RelContasAPagar3>("RelContasPagarTxtEmpresa", [&](TFrm_RelContasAPagar3& f) {
        escolhe(f.RgEscolha, 0);
        exporta(f, "sintetico.txt");
        escolhe(f.RgEscolha, 1);
        exporta(f, "analitico.txt");
        escolhe(f.RgClassificado, 4);
        exporta(f, "cadastro.txt");
        script.clearMessages();
        // Neither title is paid, so the paid listing ends in the message and leaves no text in
        // vazio.txt.
        escolhe(f.RgRecebido, 1);
        escolhe(f.RgClassificado, 1);
        exporta(f, "vazio.txt");
        EXPECT_EQ(script.texts(), QStringList{"Não foram encontrados lançamentos pagos."});
    });
    const QStringList sintetico = arquivo("sintetico.txt");
    EXPECT_EQ(sintetico, (QStringList{"Contas a Pagar", "Classificado : vencimento", "10/03/2024 100,00", "Total Geral 100,00"}));
    const QStringList analitico = arquivo("analitico.txt");
    // Index 2 is the column heading, after the title and classification lines; under
    // classification 4 the same line gains a Data Pgto column.
    EXPECT_EQ(analitico.value(2), "LJ Fornecedor Doc Conta Plano de Contas MPG Data Doc Data Venc A Pagar Dias Centro de custo")
        << analitico.join("\n").toStdString();
    EXPECT_TRUE(analitico.contains("Vencimento"));
    EXPECT_FALSE(analitico.join("\n").contains("OUTRALJ"));
    EXPECT_TRUE(arquivo("cadastro.txt").value(2).contains("Data Venc Data Pgto A Pagar")) << arquivo("cadastro.txt").join("\n").toStdString();
    EXPECT_TRUE(arquivo("vazio.txt").isEmpty());
}

} // namespace
