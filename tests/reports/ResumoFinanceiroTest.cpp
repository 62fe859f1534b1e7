// The daily financial summary driven through its window: a reference date typed, the store choice
// clicked, Visualizar pressed; the rows, the account lists, the totals and the column headings
// read from the printed pages.
#include "tests/reports/AmbienteRelatorios.h"

#include "registers/FuncBase.h"
#include "reports/Unt_RelResumo.h"

#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

// The tests insert rows dated by their distance in days from D, run the report and compare the
// printed text, so the expected column of a row follows from that distance.
class ResumoFinanceiroTest : public AmbienteRelatorios {
protected:
    // A day other than today, so that a column computed from today would show.
    const QDate D{2026, 3, 10};

    // A copy of the printed text, one list per band, that outlives the window. In rodapes the two
    // group footers are joined, and ordem holds the band names as printed, with neighbours of the
    // same name counted once.
    struct Impresso {
        QStringList linhas, bancos, caixas, sumario, cabecalho, rodapes, ordem;
    };
    // The window opened from its menu entry, the date typed, "Todas as empresas" clicked when
    // asked, Visualizar run from the bar or by Page Down in the date.
    Impresso resumo(const QDate& referencia, bool todas = false, bool pageDown = false)
    {
        // Filled by reference inside the callback and returned after the window is gone. An ASSERT
        // that fails in there leaves only the callback, so r can come back empty; callers that
        // index the rows check their number first.
        Impresso r;
        naJanela<TFrm_RelResumo>("RelResumoFinanceiro", [&](TFrm_RelResumo& j) {
            EXPECT_EQ(j.windowTitle(), QStringLiteral("Resumo financeiro diário"));
            EXPECT_EQ(j.TFrame11->Label1->text(), QStringLiteral("Resumo financeiro diário "));
            EXPECT_EQ(j.Data1->date(), QDate::currentDate());
            EXPECT_EQ(j.RgEscolha->ItemIndex(), 0);
            digitaData(j.Data1, referencia);
            // Return moves on from the date to the store choice. The focus lands on a button
            // inside the group, hence the test for an ancestor of the focused widget.
            QTest::keyClick(j.Data1, Qt::Key_Return);
            EXPECT_TRUE(j.RgEscolha->isAncestorOf(QApplication::focusWidget()));
            if (todas) {
                // value(1) gives null when there is no second button, and the ASSERT stops before
                // the pointer is used.
                QRadioButton* b = j.RgEscolha->findChildren<QRadioButton*>().value(1);
                ASSERT_NE(b, nullptr);
                // The click is aimed near the left edge, at the round mark: a radio button answers
                // on its mark and label, and the centre of a wide one may lie beyond them.
                QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
                EXPECT_EQ(j.RgEscolha->ItemIndex(), 1);
            }
            if (pageDown) {
                // The closing of the preview is arranged before the key is pressed, since the
                // preview opens while the key is handled. The focus then goes back to the date,
                // which Return had left.
                fechaPreview();
                j.Data1->setFocus();
                QTest::keyClick(j.Data1, Qt::Key_PageDown);
                EXPECT_EQ(script.pendingForms(), 0);
            } else {
                visualiza(j.TFrame11);
            }
            const report::Document& doc = j.QrResumo.document();
            r.linhas = faixas(doc, QStringLiteral("ContasEPedidos"));
            r.bancos = faixas(doc, QStringLiteral("Bancos"));
            r.caixas = faixas(doc, QStringLiteral("Caixas"));
            r.sumario = faixas(doc, QStringLiteral("Sumario"));
            r.cabecalho = faixas(doc, QStringLiteral("Cabecalho"));
            r.rodapes = faixas(doc, QStringLiteral("RodapeContas")) + faixas(doc, QStringLiteral("RodapeBancos"));
            // A band that fills many rows leaves one name, even across pages; a band that comes
            // back after another one is listed again.
            for (const report::Page& p : doc.pages)
                for (const QString& n : p.bandNames())
                    if (r.ordem.isEmpty() || r.ordem.last() != n)
                        r.ordem << n;
            QTest::keyClick(j.Data1, Qt::Key_Escape);
        });
        EXPECT_EQ(Frm_RelResumo, nullptr);
        return r;
    }
    // One counter numbers a test's receivables, payables and supplier order items, so no two of
    // them share a number.
    int proximo_ = 0;
    int seq() { return ++proximo_; }
    // A pending supplier order of the store dated `data` with one item.
    void pedidoFornecedor(int numero, const char* loja, const QDate& data, double pedida, double atendida, double preco,
                          double desconto, double ipi, const char* situacao = "P")
    {
        // The report values the item at its pending units times the net price with tax: 8 ordered,
        // 3 served, price 10, discount 1 and IPI 0,50 make 5 x 9,50 = 47,50. Discount and IPI are
        // both per unit here.
        insere("CABPEDFORN", {{"NPEDIDO", numero}, {"CDFRN", 1}, {"CDLOJA", QString::fromLatin1(loja)}, {"DTPEDIDO", data},
                              {"SITUACAO", QString::fromLatin1(situacao)}});
        insere("MERCPEDFORNEC", {{"SEQUENCIA", seq()}, {"NPEDIDO", numero}, {"CDFRN", 1}, {"CDLOJA", QString::fromLatin1(loja)},
                                 {"CDMRC", QStringLiteral("P1")}, {"QUANTPED", pedida}, {"QUANTATEND", atendida},
                                 {"PRUNIT", preco}, {"DESCONTO", desconto}, {"IPI", ipi}});
    }
    // Builds a row in the form faixas() returns it: name, eight columns, total. A trailing space
    // in a name is part of the comparison.
    static QString linha(const char* nome, const QStringList& colunas, const char* total)
    {
        return QString::fromUtf8(nome) + QLatin1Char('|') + colunas.join(QLatin1Char('|')) + QLatin1Char('|') +
               QString::fromLatin1(total);
    }
    // One zero for each column before the total: overdue by more than 90 days, overdue by up to
    // 90, the day itself, four steps of 30 days, and the future.
    static const QStringList& zeros()
    {
        static const QStringList z(8, QStringLiteral("0,00"));
        return z;
    }
};

TEST_F(ResumoFinanceiroTest, ColunasAndamComADataDeReferencia)
{
    // The due dates sit on both sides of the limits at -90, 0, 30, 90 and 120 days, so a limit
    // moved by one day changes two columns. Days -90 and -1 share a column, 20 + 300 = 320,00, and
    // so do 91 and 120, 8 + 9 = 17,00.
    const struct {
        int dias;
        double valor;
    } recebiveis[] = {{-91, 1}, {-90, 20}, {-1, 300}, {0, 4000}, {30, 5.5}, {31, 6}, {90, 7}, {91, 8}, {120, 9}, {121, 10}};
    for (const auto& t : recebiveis)
        receber(seq(), "001", D.addDays(t.dias), t.valor, {{"SITUACAO", QStringLiteral("A")}});
    // The fees: subtracted from a receivable, added to a payable.
    receber(seq(), "001", D.addDays(1), 100,
            {{"SITUACAO", QStringLiteral("A")}, {"JUROS", 2.0}, {"DESCONTO", 1.0}, {"TAXAS", 0.5}});
    // 50 + 2,00 - 1,00 + 0,50 = 51,50. The receivable above is 100 + 2,00 - 1,00 - 0,50 = 100,50,
    // which makes 106,00 with the 5,50 due on day 30.
    pagar(seq(), "001", D.addDays(-92), 50,
          {{"SITUACAO", QStringLiteral("A")}, {"JUROS", 2.0}, {"DESCONTO", 1.0}, {"TAXAS", 0.5}});
    // DUVIDOSO N counts like a value not given: the 70 stays in the ordinary row and the doubtful
    // one remains at zero.
    pagar(seq(), "001", D, 70, {{"SITUACAO", QStringLiteral("A")}, {"DUVIDOSO", QStringLiteral("N")}});
    pedidoFornecedor(1, "001", D.addDays(15), 8, 3, 10, 1, 0.5);

    const Impresso r = resumo(D, false, true);
    ASSERT_EQ(r.linhas.size(), 6);
    EXPECT_EQ(r.linhas[0], linha("Contas a receber",
                                 {"1,00", "320,00", "4.000,00", "106,00", "6,00", "7,00", "17,00", "10,00"}, "4.467,00"));
    EXPECT_EQ(r.linhas[1], linha("A receber duvidosos ", zeros(), "0,00"));
    EXPECT_EQ(r.linhas[2], linha("Contas a pagar", {"51,50", "0,00", "70,00", "0,00", "0,00", "0,00", "0,00", "0,00"}, "121,50"));
    EXPECT_EQ(r.linhas[3], linha("A Pagar duvidosos ", zeros(), "0,00"));
    EXPECT_EQ(r.linhas[4], linha("Pedido de clientes", zeros(), "0,00"));
    EXPECT_EQ(r.linhas[5], linha("Pedido a fornecedor", {"0,00", "0,00", "0,00", "47,50", "0,00", "0,00", "0,00", "0,00"}, "47,50"));

    ASSERT_EQ(r.cabecalho.size(), 1);
    // The limits are worked out from D: 90 days before 10/03/2026 is 10/12/2025, so the oldest
    // column ends on 09/12/2025, and the first 30 days end on 09/04/2026.
    EXPECT_TRUE(r.cabecalho[0].contains(QStringLiteral(
        "+ 90 dias|09/12/2025|Até 90 dias |10/12/2025|09/03/2026|10/03/2026|30 dias|11/03/2026|09/04/2026|60 dias|10/04/2026|"
        "09/05/2026|90 dias|10/05/2026|08/06/2026|120 dias|09/06/2026|08/07/2026|Futuro|Total")))
        << r.cabecalho[0].toStdString();
    EXPECT_TRUE(r.cabecalho[0].contains(QStringLiteral("LOJA EXEMPLO|Resumo financeiro diário")));
}

TEST_F(ResumoFinanceiroTest, SituacoesDuvidososEEmpresas)
{
    // With one date for all rows a single column fills. The amounts use different decimal places,
    // so a row counted by mistake can be told from the figure: 3000 is the receivable in situation
    // R, 40000 the one of store 002.
    const QDate dia = D.addDays(5);   // P4
    receber(seq(), "001", dia, 10, {{"SITUACAO", QStringLiteral("A")}});
    receber(seq(), "001", dia, 200, {{"SITUACAO", QStringLiteral("A")}, {"DUVIDOSO", QStringLiteral("S")}});
    receber(seq(), "001", dia, 3000, {{"SITUACAO", QStringLiteral("R")}});
    receber(seq(), "002", dia, 40000, {{"SITUACAO", QStringLiteral("A")}});
    pagar(seq(), "001", dia, 1, {{"SITUACAO", QStringLiteral("A")}});
    pagar(seq(), "001", dia, 20, {{"SITUACAO", QStringLiteral("A")}, {"DUVIDOSO", QStringLiteral("S")}});
    // Situation P keeps this payable out, although it is what brings an order in: receivables and
    // payables count in situation A, orders in P.
    pagar(seq(), "001", dia, 300, {{"SITUACAO", QStringLiteral("P")}});
    pagar(seq(), "002", dia, 4000, {{"SITUACAO", QStringLiteral("A")}, {"DUVIDOSO", QStringLiteral("S")}});
    // 10 ordered, 4 served, at 5,00 less 1,00 of discount: 29,00.
    pedido(1, "001", dia, {{"SITUACAO", QStringLiteral("P")}});
    // The discount is taken once from the line, 6 x 5,00 - 1,00. Taken per unit, as in the
    // supplier orders, it would leave 24,00.
    itemPedido(1, "P1", "", 10, 5, {{"QTATEND", 4.0}, {"DESCONTO", 1.0}});
    pedido(2, "002", dia, {{"SITUACAO", QStringLiteral("P")}});
    itemPedido(2, "P1", "", 2, 100);
    pedido(3, "001", dia, {{"SITUACAO", QStringLiteral("A")}});
    itemPedido(3, "P1", "", 7, 1000);
    pedidoFornecedor(1, "001", dia, 8, 3, 10, 1, 0.5);
    pedidoFornecedor(2, "002", dia, 1, 0, 600, 0, 0);
    pedidoFornecedor(3, "001", dia, 1, 0, 9000, 0, 0, "A");

    // The second case adds the rows of store 002: 40.000 to the receivables, 4.000 to the doubtful
    // payables, 2 x 100 to the customers' orders and 600 to the suppliers'.
    const struct {
        bool todas;
        const char *receber, *duvidosos, *pagar, *pagarDuvidosos, *clientes, *fornecedor;
    } casos[] = {
        {false, "10,00", "200,00", "1,00", "20,00", "29,00", "47,50"},
        {true, "40.010,00", "200,00", "1,00", "4.020,00", "229,00", "647,50"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.todas ? "Todas as empresas" : "Atual");
        const Impresso r = resumo(D, c.todas);
        ASSERT_EQ(r.linhas.size(), 6);
        const char* const nomes[] = {"Contas a receber", "A receber duvidosos ", "Contas a pagar",
                                     "A Pagar duvidosos ", "Pedido de clientes", "Pedido a fornecedor"};
        const char* const valores[] = {c.receber, c.duvidosos, c.pagar, c.pagarDuvidosos, c.clientes, c.fornecedor};
        for (int i = 0; i < 6; ++i) {
            // A copy, so the shared zeros stay unchanged. Index 3 is the column of days 1 to 30,
            // and the total repeats its value.
            QStringList colunas = zeros();
            colunas[3] = QString::fromLatin1(valores[i]);
            EXPECT_EQ(r.linhas[i], linha(nomes[i], colunas, valores[i]));
        }
    }
}

// Each order item's line to the cent, half up, once, the cells their sums and the row's total the
// sum of its cells as printed: in floating point 3 x 1,005 is 3,0149... and the total a cent off.
TEST_F(ResumoFinanceiroTest, CadaItemArredondaUmaVezEOTotalSomaAsColunasImpressas)
{
    // The exact lines add up to 3,015 + 3,005 + 0,125 = 6,145, which rounded only at the end would
    // print 6,15 instead of 6,03 + 0,13 = 6,16.
    pedido(1, "001", D.addDays(5), {{"SITUACAO", QStringLiteral("P")}});
    itemPedido(1, "P1", "", 3, 1.005);
    itemPedido(1, "P2", "", 3, 1.005, {{"DESCONTO", 0.01}});
    pedido(2, "001", D.addDays(40), {{"SITUACAO", QStringLiteral("P")}});
    itemPedido(2, "P1", "", 1, 0.125);
    pedidoFornecedor(1, "001", D.addDays(5), 3, 0, 1.0050, 0, 0);
    // The net price 2,105 must not be rounded before it is multiplied: 3 x 2,11 would give 6,33.
    pedidoFornecedor(2, "001", D.addDays(5), 5, 2, 2.1100, 0.0050, 0);
    receber(seq(), "001", D, 0.10, {{"SITUACAO", QStringLiteral("A")}, {"JUROS", 0.01}});
    const Impresso r = resumo(D);
    ASSERT_EQ(r.linhas.size(), 6);
    // 3,02 + (3,02 - 0,01); 0,125 is 0,13.
    EXPECT_EQ(r.linhas[4], linha("Pedido de clientes", {"0,00", "0,00", "0,00", "6,03", "0,13", "0,00", "0,00", "0,00"}, "6,16"));
    // 3 x 1,005 = 3,015 is 3,02; 3 x 2,105 = 6,315 is 6,32.
    EXPECT_EQ(r.linhas[5], linha("Pedido a fornecedor", {"0,00", "0,00", "0,00", "9,34", "0,00", "0,00", "0,00", "0,00"}, "9,34"));
    EXPECT_EQ(r.linhas[0], linha("Contas a receber", {"0,00", "0,00", "0,11", "0,00", "0,00", "0,00", "0,00", "0,00"}, "0,11"));
}

TEST_F(ResumoFinanceiroTest, SaldosDasContasEEstoqueACusto)
{
    // Account 4 is inserted first but printed last, so the list follows the account code, not
    // insertion or name. Account 5 is neither Banco nor Caixa and stays out of both lists and of
    // the available total.
    tdb.exec("insert into CONTA (CODCONTA, DESCRCONTA, TIPO, CDLOJA) values (4, 'BANCO DA OUTRA', 'Banco', '002');"
             "insert into CONTA (CODCONTA, DESCRCONTA, TIPO, CDLOJA) values (1, 'BANCO A', 'Banco', '001');"
             "insert into CONTA (CODCONTA, DESCRCONTA, TIPO, CDLOJA) values (2, 'BANCO SEM LANCAMENTOS', 'Banco', '001');"
             "insert into CONTA (CODCONTA, DESCRCONTA, TIPO, CDLOJA) values (3, 'CAIXA LOJA', 'Caixa', '001');"
             "insert into CONTA (CODCONTA, DESCRCONTA, TIPO, CDLOJA) values (5, 'APLICACAO', 'Aplicacao', '001');"
             "insert into MERCAD (CDMRC, DESCRMERC, STATUS, CUSTO) values ('P1', 'ATIVO', 'A', 2.5);"
             "insert into MERCAD (CDMRC, DESCRMERC, STATUS, CUSTO) values ('P2', 'ATIVO SEM ESTOQUE ATIVO', 'A', 1);"
             "insert into MERCAD (CDMRC, DESCRMERC, STATUS, CUSTO) values ('P3', 'INATIVO', 'I', 100);"
             "insert into MERLOJ (CDMRC, COR, LOJA, SDATEST, STATUS) values ('P1', '', '001', 10, 'A');"
             "insert into MERLOJ (CDMRC, COR, LOJA, SDATEST, STATUS) values ('P1', '', '002', 4, 'A');"
             "insert into MERLOJ (CDMRC, COR, LOJA, SDATEST, STATUS) values ('P2', '', '001', 3, 'I');"
             "insert into MERLOJ (CDMRC, COR, LOJA, SDATEST, STATUS) values ('P3', '', '001', 2, 'A')");
    lancamento(1, 1, "001", D.addDays(-10), 1000, "C");
    // A D entry is subtracted: 1.000 - 250,50 + 100 = 849,50. It counts although store 002 made
    // it, because the account's own store decides what is listed.
    lancamento(2, 1, "002", D.addDays(-5), 250.5, "D");     // another store's entry on the account
    lancamento(3, 1, "001", D.addDays(40), 100, "C");       // after the reference date: still counts
    lancamento(4, 3, "001", D, 300, "C");
    lancamento(5, 4, "002", D, 70, "C");
    lancamento(6, 5, "001", D, 5000, "C");

    // The stock is selected differently in the two cases. For the current store the status in
    // MERLOJ decides: 10 x 2,50 + 2 x 100 = 225,00, with P3 and without P2. For all stores the
    // status in MERCAD decides: 14 x 2,50 + 3 x 1 = 38,00, with P2 and without P3.
    const struct {
        bool todas;
        QStringList bancos;
        const char *disponivel, *estoque;
    } casos[] = {
        {false, {"BANCO A|849,50", "BANCO SEM LANCAMENTOS|0,00"}, "1.149,50", "225,00"},
        {true, {"BANCO A|849,50", "BANCO SEM LANCAMENTOS|0,00", "BANCO DA OUTRA|70,00"}, "1.219,50", "38,00"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.todas ? "Todas as empresas" : "Atual");
        const Impresso r = resumo(D, c.todas);
        EXPECT_EQ(r.bancos, c.bancos);
        EXPECT_EQ(r.caixas, QStringList{"CAIXA LOJA|300,00"});
        // The available total adds banks and cash, 849,50 + 300,00 = 1.149,50; the other store's
        // bank brings 70,00 more.
        EXPECT_EQ(r.sumario, (QStringList{QStringLiteral("Total disponível|%1|Estoque atual (Custo R$)|%2")
                                              .arg(QString::fromLatin1(c.disponivel), QString::fromLatin1(c.estoque))}));
        // Each footer closes one list and carries the heading of the next, so "Bancos" is printed
        // by the footer of the account rows and "Caixas" by that of the banks.
        EXPECT_EQ(r.rodapes, (QStringList{"Disponibilidade|Bancos", "Caixas"}));
        EXPECT_EQ(r.ordem, (QStringList{"Cabecalho", "ContasEPedidos", "RodapeContas", "Bancos", "RodapeBancos", "Caixas",
                                        "Sumario"}));
    }
}

TEST_F(ResumoFinanceiroTest, NovaExecucaoRecomecaDoZero)
{
    receber(seq(), "001", D, 12.34, {{"SITUACAO", QStringLiteral("A")}});
    tdb.exec("insert into CONTA (CODCONTA, DESCRCONTA, TIPO, CDLOJA) values (1, 'CAIXA LOJA', 'Caixa', '001')");
    lancamento(1, 1, "001", D, 10, "C");
    naJanela<TFrm_RelResumo>("RelResumoFinanceiro", [&](TFrm_RelResumo& j) {
        digitaData(j.Data1, D);
        visualiza(j.TFrame11);
        // Run again without closing the window: rows and sums kept from the first run would show
        // as 12 rows, 24,68 and 20,00.
        visualiza(j.TFrame11);
        const report::Document& doc = j.QrResumo.document();
        EXPECT_EQ(faixas(doc, QStringLiteral("ContasEPedidos")).size(), 6);
        // Section 3 is the day itself, after the name and the two overdue columns. value(0) gives
        // an empty text when the band is missing, so the check fails without reading out of range.
        EXPECT_EQ(faixas(doc, QStringLiteral("ContasEPedidos")).value(0).section('|', 3, 3), QStringLiteral("12,34"));
        EXPECT_EQ(faixas(doc, QStringLiteral("Caixas")), QStringList{"CAIXA LOJA|10,00"});
        EXPECT_EQ(faixas(doc, QStringLiteral("Sumario")).value(0).section('|', 1, 1), QStringLiteral("10,00"));
        j.close();
    });
}

} // namespace
