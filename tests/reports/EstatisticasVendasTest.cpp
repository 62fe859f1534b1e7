// The sales statistics: the ABC curve of products on the user's work table, the products each
// client bought, the shares by supplier and by group, and the items sold off the register price.
#include "tests/reports/AmbienteRelatorios.h"

#include "core/TelaPar.h"
#include "core/UnitTelaCampo.h"
#include "registers/Unt_Detalhescarro.h"
#include "reports/Unt_RelCurvaAbc.h"
#include "reports/Unt_RelVendasPorCliente.h"
#include "reports/Unt_RelVendasPorFornecedor.h"
#include "reports/Unt_RelVendasPorGrupo.h"
#include "reports/Unt_RelVendasPorProduto4.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The fixture fills one register that all the sales statistics share, and each test adds its own
// sales through vende before it opens a window from its menu entry. The rows are chosen to
// collide: two clients and two suppliers carry the same name under different codes, and product D4
// has no supplier, group or subgroup, so the reports show whether they gather by name and what
// they print when there is none.
class EstatisticasVendasTest : public AmbienteRelatorios {
protected:
    EstatisticasVendasTest()
    {
        // Clients 11 and 12 share NOME but not FANTASIA, and suppliers 21 and 22 share RAZAO but
        // not FANTASIAFORNEC. The tests below count on both pairs, so giving them distinct names
        // changes the expected groups and shares. PRVENDA1 is the register price that the
        // off-price report compares against.
        tdb.exec("insert into CLIENTES (CDCLIE, NOME, FANTASIA, STATUS, ESTRES, CIDRES, BAIRES)"
                 " values (11, 'ARANDU COMERCIO', 'ARANDU', 'A', 'PR', 41, 7);"
                 "insert into CLIENTES (CDCLIE, NOME, FANTASIA, STATUS, ESTRES) values (12, 'ARANDU COMERCIO', 'ARANDU FILIAL', 'A', 'SC');"
                 "insert into CLIENTES (CDCLIE, NOME, FANTASIA, STATUS, ESTRES) values (13, 'CAVIUNA SA', 'CAVIUNA', 'A', 'SC');"
                 "insert into ESTADO (CDEST, DESCREST) values ('PR', 'PARANA');"
                 "insert into CIDADE (CODCID, CIDADE) values (41, 'CURITIBA');"
                 "insert into BAIRRO (CODBAI, BAIRRO) values (7, 'CENTRO');"
                 "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (21, 'FERRO SA', 'FERRO UM', 'F');"
                 "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (22, 'FERRO SA', 'FERRO DOIS', 'F');"
                 "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (23, 'LUMEN LTDA', 'LUMEN', 'F');"
                 "insert into GRUPO (CDGRUPO, DESCRGRUPO) values ('G1', 'FERRAGENS');"
                 "insert into GRUPO (CDGRUPO, DESCRGRUPO) values ('G2', 'ILUMINACAO');"
                 "insert into SUBGRUPO (CDSGRUPO, DESCRSGRUPO) values ('S1', 'PARAFUSOS');"
                 "insert into SUBGRUPO (CDSGRUPO, DESCRSGRUPO) values ('S2', 'LAMPADAS');"
                 "insert into COMIS (CDCOM, NOMECOMIS, CDLOJA) values ('002', 'DAMIANA ROSA', '001');"
                 "insert into COMIS (CDCOM, NOMECOMIS, CDLOJA) values ('003', 'EVARISTO LIMA', '001');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, VENDASN, CDFRN, CDGRUPO, CDSGRUP, PRVENDA1)"
                 " values ('A1', 'ARRUELA LISA', 'A', 'S', 21, 'G1', 'S1', 10);"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, VENDASN, CDFRN, CDGRUPO, CDSGRUP, PRVENDA1)"
                 " values ('B2', 'BUCHA NYLON', 'A', 'S', 22, 'G1', 'S1', 2);"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, VENDASN, CDFRN, CDGRUPO, CDSGRUP, PRVENDA1)"
                 " values ('C3', 'CALHA LED', 'A', 'S', 23, 'G2', 'S2', 10.2);"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, VENDASN, PRVENDA1) values ('D4', 'DIVERSOS', 'A', 'S', 1)");
        // Tests compare script.texts() with a whole list, so anything told during the set-up has
        // to be dropped here.
        script.clearMessages();
    }
    // One sold item. preco, desconto and custo are all per unit: 4 units at 10 with a desconto of
    // 0,5 are worth 4 x 9,50 = 38,00.
    struct ItemTeste {
        const char* produto;
        double quantidade, preco, desconto, custo;
    };
    // Writes a sale header and its items under the same store, number and movement type, which is
    // how the items find their header. Items are numbered from 1 in list order, so the same
    // product may appear twice in one sale as two separate items.
    void vende(const char* loja, int numero, const QDate& data, int cliente, std::initializer_list<ItemTeste> itens,
               const char* tipo = "V", const char* representante = "002")
    {
        venda(loja, numero, data, {{"CDCLIE", cliente}, {"CDCOM", QString::fromLatin1(representante)}}, tipo);
        int item = 1;
        for (const ItemTeste& i : itens)
            itemVenda(loja, numero, item++, i.produto, i.quantidade, i.preco, i.desconto, i.custo, {}, tipo);
    }
    template <class Janela>
    static void periodo(Janela& j, QDateEdit* de, QDateEdit* ate)
    {
        // Both ends belong to the period: sales of 31/03/2024 are expected in the reports, and one
        // of 01/04/2024 is not.
        digitaData(de, QDate(2024, 3, 1));
        digitaData(ate, QDate(2024, 3, 31));
    }
    // The report of the window at `entrada` over March, with the cost and sale columns where it has
    // them: its lines in `faixa` and its summary.
    template <class Janela>
    void confereValores(const char* entrada, QDateEdit* Janela::*de, QDateEdit* Janela::*ate, report::Report Janela::*rel,
                        const char* faixa, const QStringList& linhas, const QString& sumario,
                        const char* faixaSumario = "Sumario")
    {
        // The window's name goes into the trace because four report windows run through this same
        // body, and a failed comparison would not tell which one it came from.
        SCOPED_TRACE(entrada);
        // The date edits and the report arrive as pointers to members, since the windows name them
        // differently (Dtp_Data1 or data1, QuickRep1 or QckRelPosicao); j.*de picks the one of the
        // window just opened.
        naJanela<Janela>(entrada, [&](Janela& j) {
            periodo(j, j.*de, j.*ate);
            // The radio groups are looked up by name at run time because some of the windows have
            // no such member, and naming it would not compile for them. findChild returns null
            // there and the window is printed with its usual columns.
            for (const char* nome : {"RgCusto", "RgVenda"})
                if (auto* g = j.template findChild<TRadioGroup*>(QString::fromLatin1(nome)))
                    marca(g, 0);
            visualiza(j.TFrame11);
            EXPECT_EQ(faixas((j.*rel).document(), faixa), linhas);
            // The list of one element also checks that the summary band is printed exactly once.
            EXPECT_EQ(faixas((j.*rel).document(), faixaSumario), QStringList{sumario});
            j.close();
        });
    }
    int linhasCurva(const char* usuario)
    {
        // Counts straight from the work table, so it can be asked while the preview is still open
        // as well as after it.
        return gravado(QStringLiteral("select count(*) from TEMPCURVAABC where USUARIO = '%1'").arg(usuario)).value(0).toInt();
    }
};

// The window fills TEMPCURVAABC with one row per product for the current user, prints from it and
// empties it again. The test looks at the table before, during and after the preview, and then at
// the two orders.
TEST_F(EstatisticasVendasTest, TheAbcCurveRanksByValueOrQuantityOnTheUsersOwnRows)
{
    // ANA's row stands for what an earlier run left behind and has to disappear; BETO's belongs to
    // another user and has to survive every run.
    tdb.exec("insert into TEMPCURVAABC (USUARIO, CDMRC, CDLOJA, QTDE, VALOR) values ('BETO', 'A1', '001', 9, 99);"
             "insert into TEMPCURVAABC (USUARIO, CDMRC, CDLOJA, QTDE, VALOR) values ('ANA', 'D4', '001', 1, 1)");
    // A1 is worth 2,5 x 10 = 25,00, B2 3,5 x (2,50 - 0,50) = 7,00 and C3 8,00, which makes 40,00
    // in all and shares of 62,50, 17,50 and 20,00.
    vende("001", 1, QDate(2024, 3, 5), 11, {{"A1", 2.5, 10, 0, 0}, {"B2", 3.5, 2.5, 0.5, 0}});
    vende("001", 2, QDate(2024, 3, 31), 13, {{"C3", 1, 8, 0, 0}});
    vende("001", 3, QDate(2024, 3, 6), 11, {{"D4", 50, 1, 0, 0}}, "C");   // another movement
    vende("002", 1, QDate(2024, 3, 5), 11, {{"D4", 60, 1, 0, 0}});        // another store
    vende("001", 4, QDate(2024, 4, 1), 11, {{"D4", 70, 1, 0, 0}});        // after the end

    naJanela<TFrm_RelCurvaAbc>("RelCurvaAbcProdutos", [&](TFrm_RelCurvaAbc& j) {
        EXPECT_EQ(j.windowTitle(), "Curva Abc da empresa: 001   -  LOJA EXEMPLO");
        EXPECT_EQ(j.TFrame11->Label1->text(), "Curva ABC  ");
        // Nothing in the period: the message, and the user's stale rows are gone.
        script.clearMessages();
        // The period has not been typed yet, and the dates the window opens with cover none of the
        // sales above.
        j.TFrame11->TBLISTAR->click();
        EXPECT_EQ(script.texts(), QStringList{"Não foram encontrados registros."});
        EXPECT_EQ(linhasCurva("ANA"), 0);

        periodo(j, j.Dtp_Data1, j.Dtp_Data2);
        // Starts at -1 so that a preview that never opened cannot be taken for one that found an
        // empty table.
        int durante = -1;
        // The handler has to be queued before the click, because the click does its work with the
        // preview open and the rows can be counted at no later moment: they are deleted once it
        // closes.
        script.onForm<report::ReportPreview>([&](report::ReportPreview& p) {
            durante = linhasCurva("ANA");
            p.BtnFechar->click();
        });
        j.TFrame11->TBLISTAR->click();
        EXPECT_EQ(durante, 3);
        EXPECT_EQ(linhasCurva("ANA"), 0);
        EXPECT_EQ(linhasCurva("BETO"), 1);
        // Quantities print without decimals and a tie goes to the even number: 2,5 prints as 2 and
        // 3,5 as 4.
        EXPECT_EQ(faixas(j.QuickRep1.document(), "BandaDetalhes"),
                  (QStringList{"A1|ARRUELA LISA|2|25,00|62,50", "C3|CALHA LED|1|8,00|20,00", "B2|BUCHA NYLON|4|7,00|17,50"}));
        EXPECT_EQ(faixas(j.QuickRep1.document(), "BandaSumario"), QStringList{"Total dos produtos|7|40,00"});
        EXPECT_EQ(j.QrLblParametros->text(), "Periodo de 01/03/2024 a 31/03/2024");

        // By quantity the share is still the share of value.
        marca(j.RgOrdem, 0);
        visualiza(j.TFrame11);
        // The order follows the quantities 3,5, 2,5 and 1, while values and shares stay those of
        // the first run.
        EXPECT_EQ(faixas(j.QuickRep1.document(), "BandaDetalhes"),
                  (QStringList{"B2|BUCHA NYLON|4|7,00|17,50", "A1|ARRUELA LISA|2|25,00|62,50", "C3|CALHA LED|1|8,00|20,00"}));
        j.close();
    });
}

// Each case fills one or two filter fields and checks both the text added to the parameters line
// and how many products remain. The sale holds one product of G1 and S1 and one of G2 and S2, so
// the line count tells whether the filter took effect.
TEST_F(EstatisticasVendasTest, TheAbcCurveGroupFiltersWriteTheirPieces)
{
    vende("001", 1, QDate(2024, 3, 5), 11, {{"A1", 2, 10, 0, 0}, {"C3", 1, 8, 0, 0}});
    // An empty name in edits means there is no second field to fill. A final code given alone
    // selects just that code and is not an upper limit: S2 alone leaves one line, where "up to S2"
    // would leave two.
    const struct {
        const char* edits[2];
        const char* codigos[2];
        const char* fim;
        int linhas;
    } casos[] = {
        {{"Edt_Grupofinal", ""}, {"G2", ""}, ", Grupo G2", 1},
        {{"Edt_Grupo", ""}, {"G1", ""}, ". Grupo G1", 1},
        {{"Edt_sgrupo", "Edt_sgrupoFinal"}, {"S1", "S2"}, ". Grupos entre  S1 e S2", 2},
        {{"Edt_sgrupoFinal", ""}, {"S2", ""}, ", SubGrupo S2", 1},
        {{"Edt_cliente", ""}, {"11", ""}, ". Cliente ARANDU", 2},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fim);
        // The window is opened anew for each case, so no filter typed in one case is still there
        // in the next.
        naJanela<TFrm_RelCurvaAbc>("RelCurvaAbcProdutos", [&](TFrm_RelCurvaAbc& j) {
            periodo(j, j.Dtp_Data1, j.Dtp_Data2);
            for (int i = 0; i < 2; ++i)
                if (*c.edits[i])
                    codigo(j.findChild<QLineEdit*>(c.edits[i]), QString::fromLatin1(c.codigos[i]));
            visualiza(j.TFrame11);
            // Only the ending is compared, since the period comes first in the text. The client
            // appears by FANTASIA, ARANDU, and not by NOME.
            EXPECT_TRUE(j.QrLblParametros->text().endsWith(QString::fromUtf8(c.fim))) << j.QrLblParametros->text().toStdString();
            EXPECT_EQ(faixas(j.QuickRep1.document(), "BandaDetalhes").size(), c.linhas);
            j.close();
        });
    }
}

// A product line adds its items after rounding each to a whole number, while the client and
// general totals add the quantities as sold. The two can therefore differ on the same page.
TEST_F(EstatisticasVendasTest, ProductsBoughtByClientCountRoundedItemsPerClientName)
{
    vende("001", 1, QDate(2024, 3, 5), 11, {{"A1", 1.5, 10, 0, 4}, {"A1", 2.5, 10, 1, 4}});
    vende("001", 2, QDate(2024, 3, 6), 12, {{"B2", 1, 3, 0, 1}});   // the same name as client 11
    // Two items of 1,5 round to 2 each, so the line prints 4, but the client's total is the true
    // 3.
    vende("001", 3, QDate(2024, 3, 7), 13, {{"A1", 1.5, 10, 0, 4}, {"A1", 1.5, 10, 0, 4}}, "V", "003");
    vende("001", 4, QDate(2024, 3, 7), 13, {{"A1", 9, 10, 0, 4}}, "C");
    naJanela<TFrm_RelVendasPorCliente>("RelVendasPorCliente", [&](TFrm_RelVendasPorCliente& j) {
        EXPECT_EQ(j.windowTitle(), "Produtos comprados por clientes");
        EXPECT_EQ(j.TFrame11->Label1->text(), "Produtos comprados por cliente  ");
        periodo(j, j.data1, j.data2);
        visualiza(j.TFrame11);
        const report::Document& d = j.QckRelPosicao.document();
        // Clients 11 and 12 fall under one heading because they share a name: 4 + 1 gives a single
        // footer of 5. The general total is 5 + 3 = 8, and the 9 units of movement C are in none
        // of these.
        EXPECT_EQ(faixas(d, "BandaDetalhe"), (QStringList{"A1|ARRUELA LISA|4", "B2|BUCHA NYLON|1", "A1|ARRUELA LISA|4"}));
        EXPECT_EQ(faixas(d, "FooterClientes"), (QStringList{"Total do cliente|5", "Total do cliente|3"}));
        EXPECT_EQ(faixas(d, "Sumario"), QStringList{"TOTAL GERAL|8"});
        EXPECT_EQ(j.QrLblParametros->text(), "Vendas entre 01/03/2024 e 31/03/2024");

        // The two groups add the cost and sale columns: 3 units at a cost of 4 give 12,00 and at a
        // price of 10 give 30,00, both on the true quantity and not on the printed 4.
        marca(j.RgCusto, 0);
        marca(j.RgVenda, 0);
        codigo(j.Edt_CdCom1, "003");
        visualiza(j.TFrame11);
        EXPECT_EQ(faixas(j.QckRelPosicao.document(), "BandaDetalhe"), QStringList{"A1|ARRUELA LISA|4|12,00|30,00"});
        EXPECT_EQ(faixas(j.QckRelPosicao.document(), "FooterClientes"), QStringList{"Total do cliente|3|12,00|30,00"});
        EXPECT_EQ(j.QrLblParametros->text(), "Vendas entre 01/03/2024 e 31/03/2024. Representante  EVARISTO LIMA");

        // The representative has to be emptied first, or the filter on 003 would still hold and
        // client 11, sold to by 002, would have no lines.
        j.Edt_CdCom1->clear();
        codigo(j.Edt_Estado, "PR");
        codigo(j.Edt_Cidade, "41");
        codigo(j.Edt_bairro, "7");
        codigo(j.Edt_Cliente, "11");
        visualiza(j.TFrame11);
        // The client filter is applied but adds nothing to the parameters line, which ends at the
        // district. The cost and sale columns are still on from the previous run.
        EXPECT_EQ(j.QrLblParametros->text(),
                  "Vendas entre 01/03/2024 e 31/03/2024. Estado= PARANA. Cidade= CURITIBA. Bairro= CENTRO");
        EXPECT_EQ(faixas(j.QckRelPosicao.document(), "BandaDetalhe"), QStringList{"A1|ARRUELA LISA|4|16,00|37,50"});
        j.close();
    });
}

// The divisor is the sales of the whole store in the period, of any movement type and before the
// filters, so a filtered line keeps the share it had on the full page.
TEST_F(EstatisticasVendasTest, SharesDivideTheStoresWholeSales)
{
    vende("001", 1, QDate(2024, 3, 5), 11, {{"A1", 3, 10, 0, 0}, {"B2", 5, 2, 0, 0}, {"C3", 2, 15, 0, 0}});
    vende("001", 2, QDate(2024, 3, 6), 11, {{"D4", 10, 1, 0, 0}}, "C");   // another movement counts too
    vende("002", 1, QDate(2024, 3, 6), 11, {{"A1", 99, 1, 0, 0}});
    // Store total 30 + 10 + 30 + 10 = 80.
    naJanela<TFrm_RelVendasPorFornecedor>("RelVendasPorFornecedor", [&](TFrm_RelVendasPorFornecedor& j) {
        EXPECT_EQ(j.TFrame11->Label1->text(), "Vendas por fornecedor  %");
        periodo(j, j.data1, j.data2);
        visualiza(j.TFrame11);
        // Suppliers 21 and 22 print as one line because they share a name: 30,00 + 10,00 of 80,00
        // is 50,00 %. D4 has no supplier and prints under an empty name, so that the shares still
        // reach 100,00.
        EXPECT_EQ(faixas(j.QckRelPosicao.document(), "BandaDetalhe"),
                  (QStringList{"|10,00|10|12,50", "FERRO SA|40,00|8|50,00", "LUMEN LTDA|30,00|2|37,50"}));
        EXPECT_EQ(faixas(j.QckRelPosicao.document(), "Sumario"), QStringList{"TOTAL GERAL|80,00|20,00|100,00"});

        codigo(j.Edt_FornecIni, "23");
        visualiza(j.TFrame11);
        // 30,00 is still divided by 80,00, giving 37,50 and not 100,00, although this is now the
        // one line on the page.
        EXPECT_EQ(faixas(j.QckRelPosicao.document(), "BandaDetalhe"), QStringList{"LUMEN LTDA|30,00|2|37,50"});
        EXPECT_EQ(j.QrLblParametros->text(), "Vendas entre 01/03/2024 e 31/03/2024. Fornecedor 23");
        // Emptied so that the product is the one filter left; B2 belongs to supplier 22 and would
        // not be found under 23.
        j.Edt_FornecIni->clear();
        codigo(j.Edt_MercIni, "B2");
        visualiza(j.TFrame11);
        EXPECT_EQ(faixas(j.QckRelPosicao.document(), "BandaDetalhe"), QStringList{"FERRO SA|10,00|5|12,50"});
        EXPECT_EQ(j.QrLblParametros->text(), "Vendas entre 01/03/2024 e 31/03/2024 e produto B2");
        j.close();
    });
    naJanela<TFrm_RelVendasPorGrupo>("RelVendasPorGrupo", [&](TFrm_RelVendasPorGrupo& j) {
        periodo(j, j.data1, j.data2);
        visualiza(j.TFrame11);
        EXPECT_EQ(faixas(j.QckRelPosicao.document(), "BandaDetalhe"),
                  (QStringList{"|10,00|10,00|12,50", "FERRAGENS|40,00|8,00|50,00", "ILUMINACAO|30,00|2,00|37,50"}));

        // A group included from the lookup is the one chosen.
        script.onForm<TFrm_TelaCampo>([](TFrm_TelaCampo& t) { t.spdIncluir->click(); });
        // This second form is opened from inside the first, so both handlers have to be waiting
        // before the button is pressed.
        script.onForm<TDetalheCodigoENome>([](TDetalheCodigoENome& d) {
            EXPECT_EQ(d.windowTitle(), "Inclusão de grupos");
            digita(d.Edt_Codigo, "g9");
            digita(d.Edt_Nome, "Novos");
            d.TFrame21->Btn_Salvar->click();
        });
        // The new group is typed as g9 and Novos and comes back to the window in capitals, in the
        // code field and in the label beside it.
        QTest::mouseClick(j.findChild<QPushButton*>("BtnGrupo"), Qt::LeftButton);
        // Zero pending forms proves that the lookup and the inclusion form both really opened.
        EXPECT_EQ(script.pendingForms(), 0);
        EXPECT_EQ(j.Edt_Grupo->text(), "G9");
        EXPECT_EQ(j.LblDescGrupo->text(), "NOVOS");
        j.close();
    });
}

// Each item's value is its quantity times its price in exact decimals, rounded half up once (in
// floating point 346,5 x 98.765,43 is 34.222.221,4949..., 1,5 x 0,35 is 0,5249... and 346,5 x 12,35
// is 4.279,2749...), a line adds its items as rounded and each total adds the lines it prints.
TEST_F(EstatisticasVendasTest, EachItemIsTheExactProductAndEachTotalTheSumOfThePrintedLines)
{
    // The prices put products on or next to half a cent, where binary floating point falls just
    // below the tie and would round down.
    vende("001", 1, QDate(2024, 3, 5), 11, {{"A1", 346.5, 98765.43, 0, 12.35}, {"C3", 1.5, 0.35, 0, 0.15}});
    vende("001", 2, QDate(2024, 3, 6), 13, {{"C3", 1.5, 0.45, 0.1, 0.15}});
    // A1: 34.222.221,50 at a cost of 4.279,28; C3: 0,53 twice (0,45 less 0,10 of discount the second
    // time), at a cost of 0,23 each.
    confereValores<TFrm_RelCurvaAbc>("RelCurvaAbcProdutos", &TFrm_RelCurvaAbc::Dtp_Data1, &TFrm_RelCurvaAbc::Dtp_Data2,
                                     &TFrm_RelCurvaAbc::QuickRep1, "BandaDetalhes",
                                     {"A1|ARRUELA LISA|346|34.222.221,50|100,00", "C3|CALHA LED|3|1,06|0,00"},
                                     "Total dos produtos|350|34.222.222,56", "BandaSumario");
    // C3 prints 0,53 for each client. The cost total is 4.279,28 + 0,23 + 0,23 = 4.279,74, where
    // the unrounded costs would give 4.279,725 and print 4.279,73. Quantities go the other way:
    // the total of 350 is 349,5 rounded, not the sum of the printed 346, 2 and 2.
    confereValores<TFrm_RelVendasPorCliente>(
        "RelVendasPorCliente", &TFrm_RelVendasPorCliente::data1, &TFrm_RelVendasPorCliente::data2,
        &TFrm_RelVendasPorCliente::QckRelPosicao, "BandaDetalhe",
        {"A1|ARRUELA LISA|346|4.279,28|34.222.221,50", "C3|CALHA LED|2|0,23|0,53", "C3|CALHA LED|2|0,23|0,53"},
        "TOTAL GERAL|350|4.279,74|34.222.222,56");
    // C3 is 0,53 + 0,53 = 1,06, where rounding after adding would give 1,05. Its share of 34
    // million is too small for two decimals and prints as 0,00.
    confereValores<TFrm_RelVendasPorFornecedor>(
        "RelVendasPorFornecedor", &TFrm_RelVendasPorFornecedor::data1, &TFrm_RelVendasPorFornecedor::data2,
        &TFrm_RelVendasPorFornecedor::QckRelPosicao, "BandaDetalhe",
        {"FERRO SA|34.222.221,50|346,5|100,00", "LUMEN LTDA|1,06|3|0,00"}, "TOTAL GERAL|34.222.222,56|349,50|100,00");
    confereValores<TFrm_RelVendasPorGrupo>(
        "RelVendasPorGrupo", &TFrm_RelVendasPorGrupo::data1, &TFrm_RelVendasPorGrupo::data2,
        &TFrm_RelVendasPorGrupo::QckRelPosicao, "BandaDetalhe",
        {"FERRAGENS|34.222.221,50|346,50|100,00", "ILUMINACAO|1,06|3,00|0,00"}, "TOTAL GERAL|34.222.222,56|349,50|100,00");
}

// The rule is checked first on the function alone and then through the window. An item is listed
// when its price less discount differs from the register price, and its difference is multiplied
// by the quantity.
TEST_F(EstatisticasVendasTest, ItemsOffTheRegisterPriceAreComparedExactly)
{
    // imprime is false when the net price equals the register price, as 10,30 - 0,10 does with
    // 10,20, and also when the quantity is zero even though the prices differ. total carries a
    // sign: 4 x (9,50 - 10,00) is -2,00.
    const struct {
        double quantidade, preco, desconto, cadastro;
        bool imprime;
        double liquido, total;
    } casos[] = {
        {4, 10, 0.5, 10, true, 9.5, -2},
        {2, 12, 0, 10, true, 12, 4},
        {1, 10, 0, 10, false, 10, 0},
        {1, 10.30, 0.10, 10.200, false, 10.2, 0},
        {0, 12, 0, 10, false, 12, 0},
        // 3 x 0,005 is 0,015 to the cent half up, whatever floating point makes of it; 12.345,678 x 0,005.
        {3, 10.005, 0, 10, true, 10.005, 0.02},
        {12345.678, 10.005, 0, 10, true, 10.005, 61.73},
    };
    for (const auto& c : casos) {
        const DiferencaPreco d = CalculaDiferencaPreco(c.quantidade, c.preco, c.desconto, c.cadastro);
        EXPECT_EQ(d.imprime, c.imprime) << c.preco;
        EXPECT_DOUBLE_EQ(d.liquido, c.liquido) << c.preco;
        EXPECT_NEAR(d.total, c.total, 1e-9) << c.preco;
    }

    // A1 is sold twice in this sale, once at 9,50 and once at the register price of 10,00, so one
    // of its two items may be listed. C3 comes to exactly 10,20 after the discount and must stay
    // out.
    vende("001", 1, QDate(2024, 3, 5), 11, {{"A1", 4, 10, 0.5, 0}, {"B2", 2, 4, 0, 0}, {"A1", 1, 10, 0, 0}});
    vende("001", 2, QDate(2024, 3, 6), 13, {{"C3", 1, 10.30, 0.10, 0}});
    naJanela<TFrm_RelVendasPorProduto4>("RelPrecoDiferente", [&](TFrm_RelVendasPorProduto4& j) {
        EXPECT_EQ(j.windowTitle(), "Produtos vendidos com valor diferente do  cadastro da empresa: 001   -  LOJA EXEMPLO");
        EXPECT_EQ(j.TFrame11->Label1->text(), "Produtos com dif. preço ");
        periodo(j, j.data1, j.data2);
        visualiza(j.TFrame11);
        EXPECT_EQ(faixas(j.QckRelPosicao.document(), "BandaDetalhe"),
                  (QStringList{"A1|ARRUELA LISA|FERRO UM|4,00|9,50|10,00|-2,00|1", "B2|BUCHA NYLON|FERRO DOIS|2,00|4,00|2,00|4,00|1"}));
        // The differences are added with their signs: -2,00 + 4,00 = 2,00.
        EXPECT_EQ(faixas(j.QckRelPosicao.document(), "Sumario"), QStringList{"Total dos produtos|2,00"});

        // A final supplier given alone means that supplier and not "up to 22", which would also
        // keep A1 of supplier 21.
        codigo(j.Edt_FornecFim, "22");
        visualiza(j.TFrame11);
        EXPECT_EQ(j.QrLblParametros->text(), "Vendas entre 01/03/2024 e 31/03/2024, fornecedor 22");
        EXPECT_EQ(faixas(j.QckRelPosicao.document(), "BandaDetalhe").size(), 1);

        // With a code bound to the user, leaving the representative empty is refused as soon as
        // the field is left, before any report is asked for, and the focus goes back to the field.
        dm->CdComUsuario = QStringLiteral("002");
        script.clearMessages();
        codigo(j.Edt_CdCom1, QString());
        EXPECT_EQ(script.texts(), QStringList{"Código do representante não autorizado."});
        EXPECT_TRUE(j.Edt_CdCom1->hasFocus());
        // The binding is undone here so that it does not outlast this check.
        dm->CdComUsuario.clear();
        j.close();
    });
}

} // namespace
