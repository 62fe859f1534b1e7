// The paper note on the pre-printed forms: positions in 1/96 inch from the sheet's corner, the
// paging after the parameters' item count with the lower part only after the last item, the
// instalment lines of both formats, the bottom number's rule per family, the six-line form's
// amount in words and the CFOP form's taxes, subtotals and totals.
#include "tests/fiscal/AmbienteNotasFiscais.h"

namespace {

// Tests change rows through tdb, have imprime lay the note out from the database again, and read
// the result by page, band and item name. Rows must therefore be in place before imprime is
// called, and a document already returned doesn't follow later updates.
class ImpressaoNotaFiscalTest : public AmbienteNotasFiscais {
protected:
    // Lays the note out on the form and returns its pages.
    report::Document imprime(FormularioNota formulario, FamiliaNota familia = FamiliaNota::Venda, int nf = 123,
                             TotaisNotaCfop* totais = nullptr)
    {
        // A fresh set of counters for each call, so several forms printed in one test start from
        // the same state.
        ContadoresImpressaoNota contadores;
        TImpressaoNotaFiscal impressao(dm->IBTransactionQuiroval, {familia, "001", 900, nf}, formulario, contadores);
        // Prepara has to come before prepare(), which lays the pages out. It can throw
        // ErroDeEntrada, for instance when the printer model has no layout row, and then no
        // document is returned.
        impressao.Prepara();
        report::Document doc = impressao.QuickRep1.prepare();
        // The totals are copied out after the pages are laid out, because impressao ends with this
        // call. Callers that pass no pointer skip this.
        if (totais)
            *totais = impressao.Totais;
        return doc;
    }
    // Gives the first item of that name in the page's bands of that name, or nullptr when either
    // the band or the item is absent. The pointer reaches into d, so a caller that keeps it must
    // also keep the document in a variable.
    static const report::TextBox* texto(const report::Document& d, int pagina, const char* banda, const char* item)
    {
        for (const report::PrintedBand* b : d.pages.at(size_t(pagina)).bandsNamed(QString::fromLatin1(banda)))
            if (const report::TextBox* t = b->text(QString::fromLatin1(item)))
                return t;
        return nullptr;
    }
    static QString textoDe(const report::Document& d, int pagina, const char* banda, const char* item)
    {
        // A missing item becomes a text no form prints, so a comparison fails with a readable
        // difference instead of dereferencing null.
        const report::TextBox* t = texto(d, pagina, banda, item);
        return t ? t->text : QStringLiteral("<ausente>");
    }
};

TEST_F(ImpressaoNotaFiscalTest, FieldsStandAtTheLayoutsPositionsFromTheSheetsCornerAndAmountsEndAtOneEdge)
{
    // The list holds the items' unit prices, chosen to give totals of very different lengths for
    // the right-edge check below.
    insereItens(3, {1, 1234567.5, 0.25});
    const report::Document d = imprime(FormularioNota::Simples);
    ASSERT_EQ(d.pageCount(), 1);
    const report::TextBox* nome = texto(d, 0, "Cabecalho", "QRDBText1");
    ASSERT_TRUE(nome);
    EXPECT_EQ(nome->text, "ACME COMERCIO LTDA");
    // Positions in the document are in millimetres. The tolerance of 0.05 is about a fifth of one
    // form unit (25.4 / 96 = 0.265 mm), so a shift by a single unit fails.
    EXPECT_NEAR(nome->rect.left(), 26.4, 0.05);
    EXPECT_NEAR(nome->rect.top(), 16.7, 0.05);
    EXPECT_EQ(textoDe(d, 0, "Cabecalho", "LblNf"), "000123");
    EXPECT_EQ(textoDe(d, 0, "Cabecalho", "LblX1"), "X");
    EXPECT_EQ(textoDe(d, 0, "Cabecalho", "LblNatureza"), "VENDA DE MERCADORIA");
    EXPECT_EQ(textoDe(d, 0, "Cabecalho", "LblEndereco1"), "RUA DAS FLORES 10, SALA 2");
    EXPECT_EQ(textoDe(d, 0, "Cabecalho", "Lblcidade"), "CAMPINAS");
    EXPECT_EQ(textoDe(d, 0, "Cabecalho", "QRDBText2"), "11.222.333/0001-81");

    // Every item total ends at its left + 21, whatever its length; the rate is the PJ one of
    // the store's state to the client's.
    const auto linhas = d.pages[0].bandsNamed("BandaDetalhe");
    ASSERT_EQ(linhas.size(), 3u);
    QStringList totais;
    for (const report::PrintedBand* l : linhas) {
        const report::TextBox* t = l->text("LblTotal");
        ASSERT_TRUE(t);
        totais << t->text;
        // The added 1.0 is an offset in millimetres on top of the converted form units: 1 + 661 x
        // 25.4 / 96 = 175.89. Checking the right edge rather than the left is what proves the
        // alignment, since the texts differ in width.
        EXPECT_NEAR(t->rect.right(), 1.0 + (640 + 21) * 25.4 / 96, 0.05);
        EXPECT_EQ(l->text("LblAliq")->text, "18");
    }
    // The figures fit quantities of 10, 11 and 12 with 0,05 off each unit: 11 x (1.234.567,50 -
    // 0,05) = 13.580.241,95, and 12 x (0,25 - 0,05) = 2,40.
    EXPECT_EQ(totais, QStringList({"9,50", "13.580.241,95", "2,40"}));

    const report::TextBox* total = texto(d, 0, "RodaPe", "LblTotalNota");
    const report::TextBox* totalNota = texto(d, 0, "RodaPe", "LblTotNota");
    ASSERT_TRUE(total && totalNota);
    // The lower part takes its amount from the note and does not add up the item lines, which come
    // to over 13 million here. The total below it is 1.500,00 + 80,00 + 30,00 + 10,40 = 1.620,40,
    // the costs being freight, insurance and other expenses.
    EXPECT_EQ(total->text, "1.500,00");
    EXPECT_EQ(totalNota->text, "1.620,40");
    EXPECT_NEAR(total->rect.right(), 1.0 + (600 + 57) * 25.4 / 96, 0.05);
    EXPECT_NEAR(totalNota->rect.right(), 1.0 + (700 + 57) * 25.4 / 96, 0.05);
    // Weights of the items' quantities; the carrier from the supplier register.
    EXPECT_EQ(textoDe(d, 0, "RodaPe", "LblPesoBruto"), ValorNota(2 * 33));
    EXPECT_EQ(textoDe(d, 0, "RodaPe", "LblTransportador"), "TRANSPORTES RAPIDOS SA");
    EXPECT_EQ(textoDe(d, 0, "RodaPe", "LblMunicipio"), "CAMPINAS");
    EXPECT_EQ(textoDe(d, 0, "sumario", "LblInfo1"), "PRIMEIRA OBSERVACAO");
}

TEST_F(ImpressaoNotaFiscalTest, ItemsPastThePageCountStartANewPageAndOnlyTheLastCarriesTheLowerPart)
{
    // The cases cover the edges of the paging: no item still gives one complete page, exactly 10
    // items at 10 per page open no empty second page, 23 items split into 10, 10 and 3, and a page
    // count of 0 means no limit, so 23 items stay on one page.
    struct Caso {
        int itens;
        int porPagina;
        int paginas;
    };
    // The forms of the Outras family need a note of their own under the same number. It is
    // inserted once, as the loop clears only the item tables.
    insereNotaOutra(123);
    for (const Caso c : {Caso{0, 10, 1}, Caso{10, 10, 1}, Caso{23, 10, 3}, Caso{23, 0, 1}}) {
        SCOPED_TRACE(c.itens);
        // Both item tables are emptied on every turn, otherwise the items of the previous case
        // would add to this one's count.
        tdb.exec(QStringLiteral("delete from MERCNOTAFISCAL; delete from MERCNOTAFISCALOUT;"
                                "update PARAMETROS set REGISTROSNOTAFISCAL = %1").arg(c.porPagina));
        insereItens(c.itens);
        // The two families read their items from different tables, so both get the same number and
        // one expectation serves all the forms.
        insereItens(c.itens, {}, "MERCNOTAFISCALOUT");
        for (auto [f, familia] : {std::pair{FormularioNota::Simples, FamiliaNota::Venda},
                                  std::pair{FormularioNota::SeisLinhas, FamiliaNota::Venda},
                                  std::pair{FormularioNota::Cfop, FamiliaNota::Venda},
                                  std::pair{FormularioNota::Simples, FamiliaNota::Outras},
                                  std::pair{FormularioNota::SeisLinhas, FamiliaNota::Outras}}) {
            const report::Document d = imprime(f, familia);
            // An ASSERT, because the loop below indexes the pages by the expected count and would
            // run past the end of a shorter document.
            ASSERT_EQ(d.pageCount(), c.paginas);
            for (int p = 0; p < c.paginas; ++p) {
                EXPECT_EQ(d.pages[size_t(p)].bandsNamed("Cabecalho").size(), 1u);
                EXPECT_EQ(d.pages[size_t(p)].bandsNamed("RodaPe").size(), p == c.paginas - 1 ? 1u : 0u);
                // The last page takes what is left: for 23 items and p = 2, min(10, 23 - 20) = 3.
                // A page count of 0 needs its own branch, since the minimum would then expect no
                // items at all.
                const size_t itens = c.porPagina == 0 ? size_t(c.itens) : size_t(std::min(c.porPagina, c.itens - p * c.porPagina));
                EXPECT_EQ(d.pages[size_t(p)].bandsNamed("BandaDetalhe").size(), itens);
            }
            EXPECT_EQ(d.pages.back().bandsNamed("sumario").size(), 1u);
        }
    }
}

TEST_F(ImpressaoNotaFiscalTest, TheBottomNumberFollowsTheConfigurationOnSaleNotesOnly)
{
    insereNotaOutra(123);
    // 'N' turns the bottom number off, yet only the Simples and SeisLinhas forms of a sale obey
    // it; the CFOP form and both forms of the other notes print the number regardless.
    tdb.exec("update CONFIG set NFNUMERO = 'N'");
    struct Caso {
        FormularioNota formulario;
        FamiliaNota familia;
        bool numero;
    };
    for (const Caso c : {Caso{FormularioNota::Simples, FamiliaNota::Venda, false},
                         Caso{FormularioNota::SeisLinhas, FamiliaNota::Venda, false},
                         Caso{FormularioNota::Cfop, FamiliaNota::Venda, true},
                         Caso{FormularioNota::Simples, FamiliaNota::Outras, true},
                         Caso{FormularioNota::SeisLinhas, FamiliaNota::Outras, true}}) {
        // The trace packs the pair into one number, form in the tens and family in the units, to
        // tell which case failed.
        SCOPED_TRACE(int(c.formulario) * 10 + int(c.familia));
        const report::Document d = imprime(c.formulario, c.familia);
        EXPECT_EQ(texto(d, 0, "RodaPe", "LblNf2") != nullptr, c.numero);
    }
    // A bottom number placed at 0 is left out of the other notes' forms.
    tdb.exec("update CONFIGURANOTAFISCAL set NUMERONOTABAIXOESQ = 0, SITTRIBESQ = 0");
    // Laid out again, as the positions are read from the configuration row at printing. The
    // NFNUMERO setting is still 'N' here, and the same form printed the number before the update,
    // so the zero position alone removes it.
    const report::Document d = imprime(FormularioNota::Simples, FamiliaNota::Outras);
    EXPECT_FALSE(texto(d, 0, "RodaPe", "LblNf2"));
    EXPECT_EQ(textoDe(d, 0, "Cabecalho", "LblX1"), "X");
    // The other note's own observations; the six-line form prints none.
    EXPECT_EQ(textoDe(d, 0, "sumario", "LblInfo1"), "OBSERVACAO DA OUTRA NOTA");
    EXPECT_FALSE(texto(imprime(FormularioNota::SeisLinhas, FamiliaNota::Outras), 0, "sumario", "LblInfo1"));
}

TEST_F(ImpressaoNotaFiscalTest, InstalmentLinesCharacterForCharacterOnlyForASaleAtMostSix)
{
    // Due days run from 11 to 17, so the date literal needs no zero padding. The third amount is
    // long, to show the thousands separators and its effect on the line.
    for (int n = 1; n <= 7; ++n)
        tdb.exec(QStringLiteral("insert into PARCNOTAFISCAL (CDLOJA, NBOLETO, NF, NPARCELA, CDMPG, CODCONTA, DTVENC, VALOR) "
                                "values ('001', 900, 123, %1, 'BOL', 5, '2027-01-%2', %3)")
                     .arg(n)
                     .arg(n + 10)
                     .arg(n == 3 ? QStringLiteral("1234567.89") : QString::number(n * 100)));
    // An instalment of an unregistered means is left out.
    tdb.exec("update PARCNOTAFISCAL set CDMPG = 'XX' where NPARCELA = 7");
    // The gap before R$ is written out line by line because it does not follow from the amount's
    // length: 200,00 has 15 spaces, 400,00 has 17 and 500,00 has 16. Don't replace these literals
    // with one computed width.
    const QStringList simples = {"1 - 11/01/2027 - " + QString(15, ' ') + "R$ 100,00",
                                 "2 - 12/01/2027 - " + QString(15, ' ') + "R$ 200,00",
                                 "3 - 13/01/2027 - " + QString(16, ' ') + "R$ 1.234.567,89",
                                 "4 - 14/01/2027 - " + QString(17, ' ') + "R$ 400,00",
                                 "5 - 15/01/2027 - " + QString(16, ' ') + "R$ 500,00",
                                 "6 - 16/01/2027 - " + QString(16, ' ') + "R$ 600,00"};
    const report::Document d = imprime(FormularioNota::Simples);
    QStringList lidas;
    // The six labels are read in order into one list, where a missing one shows up as the absent
    // marker in its own place.
    for (int i = 1; i <= 6; ++i)
        lidas << textoDe(d, 0, "RodaPe", QStringLiteral("LblPag%1").arg(i).toLatin1().constData());
    EXPECT_EQ(lidas, simples);

    // This form puts the instalments in the upper part, with the amount before the date and fixed
    // gaps of 5, 14 and 12 spaces whatever the amount's length.
    const report::Document s = imprime(FormularioNota::SeisLinhas);
    EXPECT_EQ(textoDe(s, 0, "Cabecalho", "LblPag3"),
              QString(5, ' ') + "3" + QString(14, ' ') + "R$ 1.234.567,89" + QString(12, ' ') + "13/01/2027");
    EXPECT_EQ(textoDe(s, 0, "Cabecalho", "LblPag1"),
              QString(5, ' ') + "1" + QString(14, ' ') + "R$ 100,00" + QString(12, ' ') + "11/01/2027");
    EXPECT_FALSE(texto(s, 0, "RodaPe", "LblPag1"));
    // The amount in words 55 units under the city, in the upper part.
    const report::TextBox* extenso = texto(s, 0, "Cabecalho", "lblextenso");
    const report::TextBox* cidade = texto(s, 0, "Cabecalho", "Lblcidade");
    ASSERT_TRUE(extenso && cidade);
    // The words spell the 1.500,00 of the products, not the 1.620,40 that includes the costs.
    EXPECT_EQ(extenso->text, ValorPorExtenso(1500));
    // Comparing two fields of the same band cancels the sheet offset, so only the distance of 55
    // units, 14.55 mm, is tested.
    EXPECT_NEAR(extenso->rect.top() - cidade->rect.top(), 55 * 25.4 / 96, 0.05);
    EXPECT_NEAR(extenso->rect.left(), cidade->rect.left(), 0.01);

    // Not a sale: no instalment line.
    tdb.exec("update CABVENDAS set TBOLETO = 'C'");
    // The instalment rows are still in the table, so their absence from the paper comes from the
    // sale's type alone.
    EXPECT_FALSE(texto(imprime(FormularioNota::Simples), 0, "RodaPe", "LblPag1"));
}

TEST_F(ImpressaoNotaFiscalTest, TheCfopFormComputesItsTaxesSubtotalsAndATotalWithTheCosts)
{
    // P01 carries substitution and no IPI, P02 and P03 share the same rates so that their
    // subtotals merge, and P04 gets no row here, to show an item without registered taxes.
    tdb.exec("insert into IMPOSTOMERC (CDMRC, ICMS, IPI, ICMSSUBSTITUICAO) values ('P01', 18, null, 40);"
             "insert into IMPOSTOMERC (CDMRC, ICMS, IPI, ICMSSUBSTITUICAO) values ('P02', 12, 10, null);"
             "insert into IMPOSTOMERC (CDMRC, ICMS, IPI, ICMSSUBSTITUICAO) values ('P03', 12, 10, null);"
             "insert into CLASFISC (CODIGO, DESCRCLAS) values ('8471', 'A')");
    // Items 1 to 3 are each worth 100,00 before discount and item 4 is worth 10,00. The quantities
    // 1, 2, 4 and 1 add up to the 8 used for the net weight at the end.
    tdb.exec("insert into MERCNOTAFISCAL (CDLOJA, NBOLETO, NF, ITEM, CDMRC, CFOP, CLASFISCAL, DESCONTO, PRUNIT, QUANTIDADE) values "
             "('001', 900, 123, 1, 'P01', '5409', '8471', 0, 100, 1);"
             "insert into MERCNOTAFISCAL (CDLOJA, NBOLETO, NF, ITEM, CDMRC, CFOP, DESCONTO, PRUNIT, QUANTIDADE) values "
             "('001', 900, 123, 2, 'P02', '5102', 1.5, 50, 2);"
             "insert into MERCNOTAFISCAL (CDLOJA, NBOLETO, NF, ITEM, CDMRC, CFOP, DESCONTO, PRUNIT, QUANTIDADE) values "
             "('001', 900, 123, 3, 'P03', '5102', 0, 25, 4);"
             "insert into MERCNOTAFISCAL (CDLOJA, NBOLETO, NF, ITEM, CDMRC, CFOP, DESCONTO, PRUNIT, QUANTIDADE) values "
             "('001', 900, 123, 4, 'P04', '5102', 0, 10, 1)");
    TotaisNotaCfop totais;
    const report::Document d = imprime(FormularioNota::Cfop, FamiliaNota::Venda, 123, &totais);
    // Only P01 has a substitution margin: 100,00 + 40 % = 140,00. The tax is 18 % of that less the
    // item's own ICMS, 25,20 - 18,00 = 7,20.
    EXPECT_EQ(textoDe(d, 0, "RodaPe", "LBlBaseSubst"), "140,00");
    EXPECT_EQ(textoDe(d, 0, "RodaPe", "LblValsubst"), "7,20");
    // 18 % of 100 and 12 % of 100 and of 100.
    EXPECT_EQ(textoDe(d, 0, "RodaPe", "LblValIcms"), "42,00");
    // The 10,00 of P04 is left out of the base because its rate is 0, and the discount of P02 does
    // not lower its 100,00.
    EXPECT_EQ(textoDe(d, 0, "RodaPe", "LblBaseIcms"), "300,00");
    // 10 % on P02 and 10 % on P03; the null rate of P01 counts as none.
    EXPECT_EQ(textoDe(d, 0, "RodaPe", "LblTotaIpi"), "20,00");
    // Items are grouped by CFOP and rate together: P02 and P03 merge into 200,00, while P04 has
    // the same CFOP but rate 0 and stands apart. The zero-rate group is listed here although the
    // ICMS base excludes it. The uneven spaces around the commas are part of the expected text.
    EXPECT_EQ(textoDe(d, 0, "RodaPe", "LblInfo1"),
              "5409 - 100,00 - 18,00% - 18,00  ,  5102 - 200,00 - 12,00% - 24,00,  5102 - 10,00 - 0,00% - 0,00");
    // Products 1.500,00 + IPI 20,00 + ST 7,20 + freight 80,00 + insurance 30,00 + other 10,40.
    EXPECT_EQ(textoDe(d, 0, "RodaPe", "LblTotNota"), "1.647,60");
    // The total handed back to the caller must agree with the printed one, so it is checked as a
    // number too.
    EXPECT_NEAR(totais.totalNota, 1647.60, 0.001);
    EXPECT_TRUE(totais.calculados);
    // The discount is per unit: 1,50 on two units.
    EXPECT_EQ(textoDe(d, 0, "sumario", "LblTotaldescontos"), "3,00");
    // The same note shows VENDA DE MERCADORIA on the Simples form; the CFOP form prints a
    // different text for the nature of the operation.
    EXPECT_EQ(textoDe(d, 0, "Cabecalho", "LblNatureza"), "Venda de produtos");
    const auto linhas = d.pages[0].bandsNamed("BandaDetalhe");
    ASSERT_EQ(linhas.size(), 4u);
    EXPECT_EQ(linhas[0]->text("LblAliq")->text, "18");
    // The line prints the description registered for class 8471, not the code stored in the item.
    EXPECT_EQ(linhas[0]->text("LblClasFiscal")->text, "A");
    // The IPI of the second item, 10 % of 2 x 50,00.
    EXPECT_EQ(linhas[1]->text("LblValor")->text, "10,00");
    // With no tax row for P04 the rate prints as 0 rather than blank.
    EXPECT_EQ(linhas[3]->text("LblAliq")->text, "0");
    // The carrier from the supplier register, as the other forms read it.
    EXPECT_EQ(textoDe(d, 0, "RodaPe", "LblTransportador"), "TRANSPORTES RAPIDOS SA");
    // Weights print also when 0.
    EXPECT_EQ(textoDe(d, 0, "RodaPe", "LblPesoLiq"), ValorNota(1.5 * 8));
}

TEST_F(ImpressaoNotaFiscalTest, AMissingLayoutRowIsRefusedNamingTheModel)
{
    tdb.exec("update PARAMETROS set MODELOIMPRESSORA = 99");
    ContadoresImpressaoNota contadores;
    // Built outside the try block and without imprime, so that only an error raised by Prepara
    // satisfies the test.
    TImpressaoNotaFiscal impressao(dm->IBTransactionQuiroval, {FamiliaNota::Venda, "001", 900, 123},
                                   FormularioNota::Simples, contadores);
    try {
        impressao.Prepara();
        // Reached only if Prepara returns normally. An exception of another type is not caught
        // below and fails the test as well.
        FAIL() << "printed on no layout";
    } catch (const ErroDeEntrada& e) {
        // The message must carry the model number, so the user can tell which layout is lacking.
        EXPECT_TRUE(e.mensagem().contains("99")) << e.mensagem().toStdString();
    }
}

TEST_F(ImpressaoNotaFiscalTest, TheRateIsThePfOneForANaturalPerson)
{
    insereItens(1);
    // The client's type alone moves the rate from the 18 of the first test to 12, and the same
    // document field now shows the CPF in place of the CNPJ.
    tdb.exec("update CLIENTES set TIPO = 'F', CPF = '52998224725'");
    const report::Document d = imprime(FormularioNota::Simples);
    EXPECT_EQ(d.pages[0].bandsNamed("BandaDetalhe").at(0)->text("LblAliq")->text, "12");
    EXPECT_EQ(textoDe(d, 0, "Cabecalho", "QRDBText2"), FormataCpf("52998224725"));
}

// Every item line of each form is the exact product rounded once: 346,5 x 98.765,43 =
// 34.222.221,495 prints 34.222.221,50 (a floating product gives ,49), over pages of items.
TEST_F(ImpressaoNotaFiscalTest, EachFormPrintsItsItemLinesExactToTheCent)
{
    tdb.exec("update PARAMETROS set REGISTROSNOTAFISCAL = 10");
    QStringList sql;
    // Products run from P01 to P23, padded to two digits; the remainder by 30 never wraps with 23
    // items.
    for (int i = 0; i < 23; ++i)
        sql << QStringLiteral("insert into MERCNOTAFISCAL (CDLOJA, NBOLETO, NF, ITEM, CDMRC, CFOP, DESCONTO, PRUNIT, QUANTIDADE,"
                              " SITTRIBUTARIA) values ('001', 900, 123, %1, 'P%2', '5102', 0, 98765.43, 346.5, '000')")
                   .arg(i + 1)
                   .arg((i % 30) + 1, 2, 10, QLatin1Char('0'));
    tdb.exec(sql.join(QLatin1Char(';')));
    for (FormularioNota f : {FormularioNota::Simples, FormularioNota::SeisLinhas, FormularioNota::Cfop}) {
        SCOPED_TRACE(static_cast<int>(f));
        const report::Document d = imprime(f);
        ASSERT_EQ(d.pageCount(), 3);
        QStringList totais;
        // The bands are gathered from the whole document, so lines on the second and third pages
        // are checked along with the first.
        for (const report::PrintedBand* l : d.bandsNamed("BandaDetalhe"))
            totais << l->text("LblTotal")->text;
        // Comparing with 23 copies of the text checks the number of lines and every amount at
        // once.
        EXPECT_EQ(totais, QStringList(23, QStringLiteral("34.222.221,50")));
    }
}

} // namespace
