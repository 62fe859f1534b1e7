// The two commission reports on a real database, opened from their menu entries and driven by
// keys and clicks: the received receivables by due date with their net values and commissions,
// the items by sale date with their own percentages, the analytic and synthetic forms, the pages
// of the representatives and of the grand totals, and a user tied to a representative.
#include "tests/registers/AmbienteCadastros.h"

#include "core/UntFrameRelatorios.h"
#include "registers/FuncBase.h"
#include "reports/JanelasRelatoriosComissao.h"
#include "reports/Unt_RelComissaoVendedor.h"
#include "reports/unt_relComissaoProdutos.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QRadioButton>

namespace {

// Holds the data and the steps shared by the commission tests. The constructor writes sales and
// receivables in which each row tests one rule; naJanela opens a report from its menu entry, types
// March 2024 and closes the window after the test's own steps; lista runs the report and returns
// the pages its preview showed. The tests then compare the printed bands, read with faixas as
// texts joined by "|", and use paginas to see where a band fell.
class ComissaoTest : public AmbienteCadastros {
protected:
    ComissaoTest()
    {
        RegistraRelatoriosComissao();
        principal->ComboEmpresa->addItem(QStringLiteral("001   -  LOJA UM"));
        principal->ComboEmpresa->setCurrentIndex(0);
        // The two reports read these rows differently. The one by payment takes its rate from the
        // sale's PERCCOMIS, the one by product from the item's COMISSAOPRODVENDA, so sale 1 shows
        // 10 % in the first and 5 % on its P1 item in the second. P2 has no rate in sale 1, which
        // covers an item without commission. User ANA starts without a representative and may list
        // everybody's.
        tdb.exec("insert into COMIS (CDCOM, CDLOJA, NOMECOMIS, STATUS, BANCO, AGENCIA)"
                 " values ('007', '001', 'ANA PAULA', 'A', 'BANCO DO BRASIL', '1234-5');"
                 "insert into COMIS (CDCOM, CDLOJA, NOMECOMIS, STATUS, BANCO, AGENCIA)"
                 " values ('008', '001', 'BRUNO', 'A', 'ITAU', '0987');"
                 "insert into USUARIO (USUARIO, DTCADASTRO) values ('ANA', '2024-01-01');"
                 "insert into CLIENTES (CDCLIE, NOME, STATUS, CDCOM) values (10, 'CLIENTE DEZ', 'A', '007');"
                 "insert into CLIENTES (CDCLIE, NOME, STATUS, CDCOM) values (11, 'CLIENTE ONZE', 'A', '008');"
                 "insert into MEIOPGTO (CDMPG, DESCRMEIO, DEBCREDITO) values ('DEB', 'CARTAO DEBITO', 'D');"
                 "insert into MEIOPGTO (CDMPG, DESCRMEIO, DEBCREDITO) values ('CRE', 'CARTAO CREDITO', 'C');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS) values ('P1', 'PARAFUSO SEXTAVADO', 'A');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS) values ('P2', 'PORCA', 'A');"
                 // Sale 1 of 007 at 10 %, with two items.
                 "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, DTVND, CDCLIE, CDCOM, PERCCOMIS, PEDIDOS, TOTBOLETO, NF)"
                 " values ('001', 1, 'V', '2024-03-02', 10, '007', 10, '55', 250, 901);"
                 "insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, TBOLETO, CDMRC, QUANTIDADE, PRUNIT, COMISSAOPRODVENDA)"
                 " values ('001', 1, 1, 'V', 'P1', 3, 10, 5);"
                 "insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, TBOLETO, CDMRC, QUANTIDADE, PRUNIT)"
                 " values ('001', 1, 2, 'V', 'P2', 2, 5);"
                 // Sale 2 of 008 at 1 %, dated before the period, without items.
                 "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, DTVND, CDCLIE, CDCOM, PERCCOMIS, PEDIDOS, TOTBOLETO, NF)"
                 " values ('001', 2, 'V', '2024-02-20', 11, '008', 1, '66', 66.60, 902);"
                 // Sale 3 of 008: its total is not its items' total.
                 "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, DTVND, CDCLIE, CDCOM, PERCCOMIS, TOTBOLETO, NF)"
                 " values ('001', 3, 'V', '2024-03-20', 11, '008', 2, 40, 903);"
                 "insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, TBOLETO, CDMRC, QUANTIDADE, PRUNIT, COMISSAOPRODVENDA)"
                 " values ('001', 3, 1, 'V', 'P1', 3, 10, 5);"
                 // Sale 4 of 008 without items.
                 "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, DTVND, CDCLIE, CDCOM, PERCCOMIS, TOTBOLETO, NF)"
                 " values ('001', 4, 'V', '2024-03-21', 11, '008', 2, 15, 904);"
                 // An other movement of 007, and store 002's sale under the number of sale 1.
                 "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, DTVND, CDCLIE, CDCOM, PERCCOMIS, TOTBOLETO, NF)"
                 " values ('001', 5, 'C', '2024-03-04', 10, '007', 10, 70, 905);"
                 "insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, TBOLETO, CDMRC, QUANTIDADE, PRUNIT, COMISSAOPRODVENDA)"
                 " values ('001', 5, 1, 'C', 'P2', 7, 10, 50);"
                 "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, DTVND, CDCLIE, CDCOM, PERCCOMIS, TOTBOLETO, NF)"
                 " values ('002', 1, 'V', '2024-03-03', 10, '007', 10, 500, 1901);"
                 "insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, TBOLETO, CDMRC, QUANTIDADE, PRUNIT, COMISSAOPRODVENDA)"
                 " values ('002', 1, 1, 'V', 'P2', 100, 5, 5);");
        // Each text is a value list in the column order of the insert below. The net value
        // expected is the title less discount plus interest, with the fee taken off for a 'D'
        // means of payment and added otherwise: title 1 gives 100 - 2 = 98, title 2 gives 100 + 2
        // = 102. Title 3 names 'ZZZ', which MEIOPGTO does not hold, and must still be listed: 50 -
        // 5 + 3 + 1 = 49. Title 1's null discount and interest count as zero.
        const char* titulos[] = {
            "1, '001', 1, '901/1', '2024-03-05', 'R', 100, null, null, 2, 'DEB'",
            "2, '001', 1, '901/2', '2024-03-10', 'R', 100, 0, 0, 2, 'CRE'",
            "3, '001', 1, '901/3', '2024-03-15', 'R', 50, 5, 3, 1, 'ZZZ'",
            "4, '001', 1, '901/4', '2024-03-12', 'A', 70, 0, 0, 0, 'CRE'",   // open
            "5, '001', 1, '901/5', '2024-04-01', 'R', 80, 0, 0, 0, 'CRE'",   // due after the period
            "6, '001', 2, '902/1', '2024-03-08', 'R', 33.30, 0, 0, 0, 'CRE'",
            "7, '001', 2, '902/2', '2024-03-09', 'R', 33.30, 0, 0, 0, 'CRE'",
            "8, '002', 1, '1901/1', '2024-03-06', 'R', 500, 0, 0, 0, 'CRE'",  // store 002's
            "9, '001', 5, '905/1', '2024-03-06', 'R', 70, 0, 0, 0, 'CRE'",    // the other movement's
        };
        for (const char* t : titulos)
            tdb.exec(QStringLiteral("insert into CONTASARECEBER (SEQUENCIA, CDLOJA, NBOLETO, NTITULO, DTVNC, SITUACAO, VLTIT,"
                                    " DESCONTO, JUROS, TAXAS, CDMPG) values (%1)").arg(QLatin1String(t)));
        // The tests compare the complete list of messages, so it has to start empty.
        script.clearMessages();
    }

    // Runs a test's steps in a freshly opened report window. The start state is checked first,
    // because typing the period overwrites the default dates. The window is closed here after
    // drive returns, so drive must leave it open.
    template <class Janela>
    void naJanela(const char* entrada, std::function<void(Janela&)> drive)
    {
        naLista<Janela>(QString::fromLatin1(entrada), [&](Janela& j) {
            EXPECT_EQ(j.pos(), QPoint(105, 113));
            EXPECT_TRUE(j.LblDsVendedor1->text().isEmpty());
            EXPECT_EQ(j.Dtp_Data1->date(), QDate::currentDate());
            digitaData(j.Dtp_Data1, QDate(2024, 3, 1));
            digitaData(j.Dtp_Data2, QDate(2024, 3, 31));
            drive(j);
            j.TFrame11->TBFECHAR->click();
        });
    }
    // Types a date the way a user does, one section at a time. Selecting the section first makes
    // the digits replace its old value; 1 March 2024 is typed as "01", "03" and "2024".
    static void digitaData(QDateEdit* d, const QDate& data)
    {
        d->setFocus();
        const std::pair<QDateTimeEdit::Section, const char*> partes[] = {
            {QDateTimeEdit::DaySection, "dd"}, {QDateTimeEdit::MonthSection, "MM"}, {QDateTimeEdit::YearSection, "yyyy"}};
        for (const auto& [secao, formato] : partes) {
            d->setSelectedSection(secao);
            QTest::keyClicks(d, data.toString(QString::fromLatin1(formato)));
        }
        // A fatal check leaves just this function: naJanela carries on with its steps, so later
        // failures may merely follow from a date that was not taken.
        ASSERT_EQ(d->date(), data);
    }
    // Replaces the code by keystrokes and presses Enter, so the window's own check on leaving the
    // edit runs. The old text is deleted separately, so an empty code works too: nothing is typed
    // and the edit is left blank.
    static void representante(QLineEdit* e, const char* codigo)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, QString::fromLatin1(codigo));
        enter(e);
    }
    // A click on the option's circle.
    static void escolhe(TRadioGroup* g, int item)
    {
        // The item number is the button's position among the group's children, so it relies on the
        // buttons having been created in item order.
        QRadioButton* b = g->findChildren<QRadioButton*>().at(item);
        // Without a position the click would go to the middle of the widget, which on a wide
        // button can lie beyond its text and miss.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
    }
    // "Visualizar" clicked: the preview's pages, the preview closed.
    report::Document lista(TFiltroComissao& j, std::function<void()> clica = {})
    {
        // The handler is set up before the click, because it must be waiting when the preview
        // opens. It copies the document before closing the preview, so the result does not depend
        // on that window any longer.
        report::Document doc;
        script.onForm<report::ReportPreview>([&](report::ReportPreview& p) {
            doc = p.document();
            p.close();
        });
        // A test can start the listing by another route, such as a key; without one, the button is
        // clicked.
        if (clica)
            clica();
        else
            j.TFrame11->TBLISTAR->click();
        // If no preview opened, the handler is still pending and the messages shown instead go
        // into the failure text. The check cannot be a fatal one, since those need a function
        // returning void; the caller then gets an empty document.
        EXPECT_EQ(script.pendingForms(), 0) << "no preview: " << script.texts().join(" / ").toStdString();
        // The preview took the activation; closed, it hands it back to the window.
        j.activateWindow();
        // Without this, the next keys and focus changes in the same test might not reach the
        // window.
        QApplication::setActiveWindow(&j);
        return doc;
    }
    // The page each band of that name printed on.
    static QList<int> paginas(const report::Document& d, const char* banda)
    {
        // One entry for each printed band, not for each page: a band printed twice on page 1 gives
        // 1, 1. Comparing the list therefore checks the count as well as the place.
        QList<int> r;
        for (const report::Page& p : d.pages)
            for (const report::PrintedBand& b : p.bands)
                if (b.name == QLatin1String(banda))
                    r << p.number;
        return r;
    }
};

// Lists titles by due date and not by sale date: sale 2 is from February, yet its titles due on 8
// and 9 March belong here. Left out are the open title 4, title 5 due in April, title 8 of the
// other store and title 9, whose sale is of kind 'C'.
TEST_F(ComissaoTest, ReceivablesByDueDateGiveTheirNetValuesCommissionsAndPagesInBothForms)
{
    // The last three columns are net value, rate and commission: 98,00 at 10 % is 9,80. For 33,30
    // at 1 % the exact 0,333 is printed as 0,33.
    const QStringList linhas{"901/1|55|05/03/2024|CLIENTE DEZ|98,00|10,00|9,80",
                             "901/2|55|10/03/2024|CLIENTE DEZ|102,00|10,00|10,20",
                             "901/3|55|15/03/2024|CLIENTE DEZ|49,00|10,00|4,90",
                             "902/1|66|08/03/2024|CLIENTE ONZE|33,30|1,00|0,33",
                             "902/2|66|09/03/2024|CLIENTE ONZE|33,30|1,00|0,33"};
    // The items of sale 1 are expected under each of its three titles, six lines in all, while
    // sale 2 has none to print. The last column is the item's own rate, blank for P2; it does not
    // enter the commission here.
    const QStringList itensVenda1{"P1|PARAFUSO SEXTAVADO|3|10,00|30,00|5,00", "P2|PORCA|2|5,00|10,00|"};
    const struct {
        const char* nome;
        int forma;
        const char* descricao;
        QStringList itens;
    } casos[] = {
        {"analytic", 0, "Analitico no periodo 01/03/2024 a 31/03/2024", itensVenda1 + itensVenda1 + itensVenda1},
        {"synthetic", 1, "Sintético no periodo 01/03/2024 a 31/03/2024", {}},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nome);
        naJanela<TFrm_RelComissaoVendedor>("RelComissaoPagamento", [&](TFrm_RelComissaoVendedor& j) {
            EXPECT_EQ(j.windowTitle(), QStringLiteral("Comissão de representante"));
            escolhe(j.RgRelatorio, k.forma);
            for (int vez = 0; vez < 2; ++vez) {   // listed again, the same totals
                const report::Document d = lista(j);
                EXPECT_TRUE(d.texts().contains(QString::fromUtf8(k.descricao)));
                EXPECT_TRUE(d.texts().contains(QStringLiteral("Comissão de vendas por data de pagamento")));
                EXPECT_TRUE(d.texts().contains(QStringLiteral("LOJA EXEMPLO")));
                // The form changes only what stands under the lines, so both cases share this
                // expectation.
                EXPECT_EQ(faixas(d, QStringLiteral("BandaDetalhe")), linhas);
                EXPECT_EQ(faixas(d, QStringLiteral("SubProdutos")), k.itens);
                // The item captions under every line of the analytic form, with or without items.
                EXPECT_EQ(faixas(d, QStringLiteral("FilhoVenda")).size(), k.itens.isEmpty() ? 0 : 5);
                EXPECT_EQ(faixas(d, QStringLiteral("GrupoVendedor")),
                          (QStringList{"Vendedor: ANA PAULA   BANCO DO BRASIL   1234-5|Nº Venda|Pedido|Data|Cliente|Valor|Comissão|Comissão R$",
                                       "Vendedor: BRUNO   ITAU   0987|Nº Venda|Pedido|Data|Cliente|Valor|Comissão|Comissão R$"}));
                const QStringList rodapes = faixas(d, QStringLiteral("FooterVendedor"));
                // Fatal, because the next checks index both entries; it leaves the lambda, and the
                // window is still closed afterwards.
                ASSERT_EQ(rodapes.size(), 2);
                // 98 + 102 + 49 = 249 and 9,80 + 10,20 + 4,90 = 24,90. Only the start is compared,
                // as the rest of the band is blanks to be filled in by hand.
                EXPECT_TRUE(rodapes[0].startsWith(QStringLiteral("Total do representante |249,00|24,90|Data  ___/____/_____|Conta Corrente:")))
                    << rodapes[0].toStdString();
                // The printed 0,33 + 0,33, for the representative as overall.
                EXPECT_TRUE(rodapes[1].startsWith(QStringLiteral("Total do representante |66,60|0,66|"))) << rodapes[1].toStdString();
                // 249,00 + 66,60 = 315,60 and 24,90 + 0,66 = 25,56. The sum is made from rounded
                // lines; 1 % of 66,60 taken at once would round to 0,67 and give 25,57.
                EXPECT_EQ(faixas(d, QStringLiteral("QRBand5")), QStringList{"Total Geral|315,60|25,56"});
                // Laying the same report out again directly must start its sums afresh; totals
                // carried over would double to 631,20 and 51,12.
                EXPECT_EQ(faixas(j.QuickRep1.prepare(), QStringLiteral("QRBand5")), QStringList{"Total Geral|315,60|25,56"});
                // Each representative on a page of his own, and the grand totals on one more.
                EXPECT_EQ(paginas(d, "GrupoVendedor"), (QList<int>{1, 2}));
                EXPECT_EQ(paginas(d, "QRBand5"), QList<int>{3});
            }
        });
    }
}

// Covers both outcomes of the code filter, and that Page Down in the code edit lists just as the
// button does.
TEST_F(ComissaoTest, TheRepresentativeCodeNarrowsTheListAndAnUnknownOneFindsNothing)
{
    naJanela<TFrm_RelComissaoVendedor>("RelComissaoPagamento", [&](TFrm_RelComissaoVendedor& j) {
        representante(j.Edt_CdCom1, "008");
        // A known code passes the check on leaving the edit without a message.
        EXPECT_TRUE(script.texts().isEmpty());
        escolhe(j.RgRelatorio, 1);
        // Page Down in the edit lists.
        const report::Document d = lista(j, [&] { QTest::keyClick(j.Edt_CdCom1, Qt::Key_PageDown); });
        EXPECT_EQ(faixas(d, QStringLiteral("BandaDetalhe")),
                  (QStringList{"902/1|66|08/03/2024|CLIENTE ONZE|33,30|1,00|0,33", "902/2|66|09/03/2024|CLIENTE ONZE|33,30|1,00|0,33"}));
        EXPECT_EQ(faixas(d, QStringLiteral("QRBand5")), QStringList{"Total Geral|66,60|0,66"});
        // An unknown code is not told on leaving: it finds nothing.
        representante(j.Edt_CdCom1, "999");
        EXPECT_TRUE(script.texts().isEmpty());
        // Clicked directly and not through lista, which would wait for a preview and fail: an
        // empty result gives a message instead.
        j.TFrame11->TBLISTAR->click();
        EXPECT_EQ(script.texts(), QStringList{"Não foram encontrados registros."});
    });
}

// A line's commission to the cent, in both commission reports: 5 % of 0,30 is 0,015, which goes up,
// as the rules round it (a floating-point reading held it as 0,01499...).
TEST_F(ComissaoTest, ALinesCommissionRoundsItsHalfCentUp)
{
    // Both rates are 5, the sale's and the item's, so each report meets the same half cent
    // although it reads a different column. The title has no discount, interest or fee, which
    // keeps its net value at exactly 0,30.
    tdb.exec("insert into COMIS (CDCOM, CDLOJA, NOMECOMIS, STATUS) values ('009', '001', 'CARLA', 'A');"
             "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, DTVND, CDCLIE, CDCOM, PERCCOMIS, PEDIDOS, TOTBOLETO, NF)"
             " values ('001', 6, 'V', '2024-03-02', 10, '009', 5, '77', 0.30, 906);"
             "insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, TBOLETO, CDMRC, QUANTIDADE, PRUNIT, COMISSAOPRODVENDA)"
             " values ('001', 6, 1, 'V', 'P1', 1, 0.30, 5);"
             "insert into CONTASARECEBER (SEQUENCIA, CDLOJA, NBOLETO, NTITULO, DTVNC, SITUACAO, VLTIT, DESCONTO, JUROS, TAXAS,"
             " CDMPG) values (10, '001', 6, '906/1', '2024-03-07', 'R', 0.30, 0, 0, 0, 'CRE')");
    naJanela<TFrm_RelComissaoVendedor>("RelComissaoPagamento", [&](TFrm_RelComissaoVendedor& j) {
        // Narrowing to the new representative keeps the fixture's other rows out, so the total is
        // this one line's.
        representante(j.Edt_CdCom1, "009");
        escolhe(j.RgRelatorio, 1);
        const report::Document d = lista(j);
        EXPECT_EQ(faixas(d, QStringLiteral("BandaDetalhe")), QStringList{"906/1|77|07/03/2024|CLIENTE DEZ|0,30|5,00|0,02"});
        // The total adds the rounded line and so shows 0,02 too.
        EXPECT_EQ(faixas(d, QStringLiteral("QRBand5")), QStringList{"Total Geral|0,30|0,02"});
    });
    // The item's own rate, in the commission by product.
    naJanela<TFrm_RelComissaoProdutos>("RelComissaoProdutos", [&](TFrm_RelComissaoProdutos& j) {
        representante(j.Edt_CdCom1, "009");
        // The analytic form is needed here, since the synthetic one prints no item lines.
        escolhe(j.RgRelatorio, 0);
        const report::Document d = lista(j);
        EXPECT_EQ(faixas(d, QStringLiteral("SubProdutos")), QStringList{"P1|PARAFUSO SEXTAVADO|1|0,30|0,30|5,00|0,02"});
    });
}

// Lists by sale date, so February's sale 2 drops out and sales 1, 3 and 4 remain. Sale 4 has no
// items and must still appear, with a footer of zeros in the analytic form.
TEST_F(ComissaoTest, ItemsCommissionsPerSaleRepresentativeAndOptionalGrandTotals)
{
    // P1 earns 3 x 10,00 = 30,00 at 5 %, which is 1,50; P2 has no rate and earns 0,00, so sale 1
    // closes at 40,00 and 1,50. The synthetic form prints the sale's own total instead, 250,00 for
    // the same sale.
    const struct {
        const char* nome;
        int forma;
        QStringList vendas, itens, rodapesVenda;
    } casos[] = {
        {"analytic", 0,
         {"901|1|02/03/2024|CLIENTE DEZ", "903|3|20/03/2024|CLIENTE ONZE", "904|4|21/03/2024|CLIENTE ONZE"},
         {"P1|PARAFUSO SEXTAVADO|3|10,00|30,00|5,00|1,50", "P2|PORCA|2|5,00|10,00||0,00",
          "P1|PARAFUSO SEXTAVADO|3|10,00|30,00|5,00|1,50"},
         {"40,00|1,50", "30,00|1,50", "0,00|0,00"}},
        {"synthetic", 1,
         {"901|1|02/03/2024|CLIENTE DEZ|250,00", "903|3|20/03/2024|CLIENTE ONZE|40,00", "904|4|21/03/2024|CLIENTE ONZE|15,00"},
         {}, {}},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nome);
        naJanela<TFrm_RelComissaoProdutos>("RelComissaoProdutos", [&](TFrm_RelComissaoProdutos& j) {
            EXPECT_EQ(j.windowTitle(), QStringLiteral("Comissão por produtos"));
            // Item 1 is "Não", the choice the window opens with, so the first listing below runs
            // without touching the group.
            EXPECT_EQ(j.RgTotalGeral->ItemIndex(), 1);
            escolhe(j.RgRelatorio, k.forma);
            // "Não" first: no grand totals; then "Sim", twice: only this listing's totals.
            report::Document d = lista(j);
            EXPECT_TRUE(faixas(d, QStringLiteral("BandaSumario")).isEmpty());
            escolhe(j.RgTotalGeral, 0);
            ASSERT_EQ(j.RgTotalGeral->ItemIndex(), 0);
            for (int vez = 0; vez < 2; ++vez) {
                d = lista(j);
                EXPECT_EQ(faixas(d, QStringLiteral("BandaDetalhe")), k.vendas);
                EXPECT_EQ(faixas(d, QStringLiteral("SubProdutos")), k.itens);
                EXPECT_EQ(faixas(d, QStringLiteral("FooterProdutos")), k.rodapesVenda);
                // One caption band for each of the three sales, including sale 4 without items.
                EXPECT_EQ(faixas(d, QStringLiteral("CabProdutos")).size(), k.itens.isEmpty() ? 0 : 3);
                // value(0) gives an empty text when the band is missing, so the check below fails
                // instead of reading past the end.
                const QString cabecalho = faixas(d, QStringLiteral("QRBand1")).value(0);
                EXPECT_EQ(cabecalho.contains(QStringLiteral("Total R$")), k.forma == 1) << cabecalho.toStdString();
                EXPECT_EQ(faixas(d, QStringLiteral("GrupoVendedor")), (QStringList{"Vendedor|ANA PAULA", "Vendedor|BRUNO"}));
                const QStringList rodapes = faixas(d, QStringLiteral("FooterVendedor"));
                ASSERT_EQ(rodapes.size(), 2);
                // The items' value, not the sales' totals.
                EXPECT_TRUE(rodapes[0].startsWith(QStringLiteral("Total do representante |40,00|1,50|"))) << rodapes[0].toStdString();
                // Sale 3 brings 30,00 and sale 4 nothing; their own totals would have made 40 + 15
                // = 55. The synthetic form must reach the same sums although it prints no items.
                EXPECT_TRUE(rodapes[1].startsWith(QStringLiteral("Total do representante |30,00|1,50|"))) << rodapes[1].toStdString();
                // 40,00 + 30,00 and 1,50 + 1,50. A second listing that kept the first one's sums
                // would show 140,00 and 6,00.
                EXPECT_EQ(faixas(d, QStringLiteral("BandaSumario")), QStringList{"Total Geral|70,00|3,00"});
                EXPECT_EQ(faixas(j.QuickRep1.prepare(), QStringLiteral("BandaSumario")), QStringList{"Total Geral|70,00|3,00"});
                // After one page for each of the two representatives.
                EXPECT_EQ(paginas(d, "BandaSumario"), QList<int>{3});
            }
        });
    }
}

// A tied user must enter his own code: an empty one, which otherwise lists everybody, is refused
// just like another representative's.
TEST_F(ComissaoTest, AUserTiedToARepresentativeListsOnlyHisOwnCommissions)
{
    // The tie is set in the data module and in the user's row, so that both places agree.
    dm->CdComUsuario = QStringLiteral("007");
    tdb.exec("update USUARIO set CDCOM = '007' where USUARIO = 'ANA'");
    const auto confere = [&](TFiltroComissao& j, const QStringList& esperadas) {
        // Another code, or none, is refused on leaving the edit and at "Visualizar".
        for (const char* codigo : {"008", ""}) {
            // Cleared before each step, so the comparison shows that this step alone gave exactly
            // one message.
            script.clearMessages();
            representante(j.Edt_CdCom1, codigo);
            EXPECT_EQ(script.texts(), QStringList{"Código do representante não autorizado."}) << codigo;
            // The refused edit keeps the focus, so the user stays on the code until it is
            // accepted.
            EXPECT_TRUE(j.Edt_CdCom1->hasFocus());
            script.clearMessages();
            // The button repeats the check by itself; no preview may open, so lista is not used.
            j.TFrame11->TBLISTAR->click();
            EXPECT_EQ(script.texts(), QStringList{"Código do representante não autorizado."}) << codigo;
        }
        script.clearMessages();
        representante(j.Edt_CdCom1, "007");
        EXPECT_TRUE(script.texts().isEmpty());
        // No form is chosen, so the listing runs in the one the window opens with.
        EXPECT_EQ(faixas(lista(j), QStringLiteral("BandaDetalhe")), esperadas);
    };
    naJanela<TFrm_RelComissaoVendedor>("RelComissaoPagamento", [&](TFrm_RelComissaoVendedor& j) {
        confere(j, {"901/1|55|05/03/2024|CLIENTE DEZ|98,00|10,00|9,80", "901/2|55|10/03/2024|CLIENTE DEZ|102,00|10,00|10,20",
                    "901/3|55|15/03/2024|CLIENTE DEZ|49,00|10,00|4,90"});
    });
    naJanela<TFrm_RelComissaoProdutos>("RelComissaoProdutos", [&](TFrm_RelComissaoProdutos& j) {
        // Of the three sales in the period just sale 1 is his. The line ends without the sale's
        // total, as in the analytic form.
        confere(j, {"901|1|02/03/2024|CLIENTE DEZ"});
    });
}

} // namespace
