// The client editor's history windows on real rows: each lists only its client's rows (a sale
// without a known representative included, a document number repeated in another store not
// mixed in), the receivables totals count a missing interest, discount or value as zero, every
// column title searches without leaving the client, and a client without rows gets
// "Arquivo vazio." instead of the window.
#include "tests/partners/AmbienteClientes.h"

#include "core/PesqGeral.h"
#include "orders/JanelasPedidos.h"
#include "partners/ConsultaDadosCli.h"
#include "partners/Unt_ConsultaContasAReceberCliente.h"
#include "core/ImpressaoVendaUnica.h"
#include "partners/Unt_ConsultaDevVendasClientes.h"
#include "partners/Unt_ConsultaOrcamentosClientes.h"
#include "partners/Unt_ConsultaPedidosClientes.h"
#include "partners/Unt_ConsultaVendasClientes.h"
#include "sales/Unt_ConsultaCabVendas.h"

#include <QComboBox>

namespace {

// Gives the day `dias` away from today as an ISO date already wrapped in single quotes, so it can
// be spliced straight into an insert. Dates relative to today keep a title overdue, due or still
// to come on whatever day the test runs; if today is 2026-03-10, -1 gives '2026-03-09', quotes
// included.
QString diaHistorico(int dias)
{
    return QLatin1Char('\'') + QDate::currentDate().addDays(dias).toString(Qt::ISODate) + QLatin1Char('\'');
}

// GoogleTest builds a new fixture object for each test, so the constructor seeds the rows again
// every time. Client 1 is the one whose windows are checked, client 2 owns the rows that must stay
// out of them, and client 3 has a receivable but no sale, order, return or coded data. A row added
// for client 1 changes the exact lists and totals expected below.
class HistoricoClienteTest : public AmbienteClientes {
protected:
    HistoricoClienteTest()
    {
        // These rows carry fixed dates because the tests depend on their order, not on their
        // distance from today. The receivables are inserted by the second call, since overdue and
        // not yet due are judged against the current day.
        tdb.exec("insert into CLIENTES (CDCLIE, NOME, FANTASIA, TIPO, STATUS) values (3, 'SEM NADA', 'NADA', 'F', 'A');"
                 "insert into MERCAD (CDMRC, DESCRMERC) values ('P1', 'PARAFUSO');"
                 "insert into MERCAD (CDMRC, DESCRMERC) values ('P2', 'PORCA');"
                 "insert into COMIS (CDCOM, CDLOJA, NOMECOMIS) values ('R1', '001', 'RUI');"
                 // Sales: a known, an unknown and no representative; the same number at store 002 is client 2's.
                 "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDCLIE, CDCOM, DTVND) values ('001', 10, 'V', 1, 'R1', '2026-03-01');"
                 "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDCLIE, CDCOM, DTVND, CANCELADO) values ('001', 11, 'V', 1, 'ZZ', '2026-03-05', 'S');"
                 "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDCLIE, DTVND) values ('001', 12, 'V', 1, '2026-03-03');"
                 "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDCLIE, CDCOM, DTVND) values ('002', 10, 'V', 2, 'R1', '2026-03-09');"
                 "insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, CDMRC, QUANTIDADE, PRUNIT) values ('001', 10, 1, 'P1', 2, 1.5);"
                 "insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, CDMRC, QUANTIDADE, PRUNIT) values ('001', 11, 1, 'P2', 1, 3);"
                 "insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, CDMRC, QUANTIDADE, PRUNIT) values ('001', 12, 1, 'P1', 4, 1.5);"
                 "insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, CDMRC, QUANTIDADE, PRUNIT) values ('002', 10, 1, 'P2', 9, 3);"
                 // Orders: only pending headers count, whatever the item's situation.
                 "insert into CABPEDVENDAS (NPEDIDO, CDCLIE, CDLOJA, SITUACAO, DTPEDIDO) values (1, 1, '001', 'P', '2026-01-10');"
                 "insert into CABPEDVENDAS (NPEDIDO, CDCLIE, CDLOJA, SITUACAO, DTPEDIDO) values (2, 1, '001', 'F', '2026-01-20');"
                 "insert into CABPEDVENDAS (NPEDIDO, CDCLIE, CDLOJA, SITUACAO, DTPEDIDO) values (3, 1, '002', 'P', '2026-02-01');"
                 "insert into CABPEDVENDAS (NPEDIDO, CDCLIE, CDLOJA, SITUACAO, DTPEDIDO) values (4, 2, '001', 'P', '2026-02-05');"
                 "insert into MERCPEDVENDAS (NPEDIDO, CDMRC, COR, QTPEDIDA, SITUACAO) values (1, 'P1', '', 5, 'A');"
                 "insert into MERCPEDVENDAS (NPEDIDO, CDMRC, COR, QTPEDIDA, SITUACAO) values (2, 'P1', '', 5, 'F');"
                 "insert into MERCPEDVENDAS (NPEDIDO, CDMRC, COR, QTPEDIDA, SITUACAO) values (3, 'P2', '', 1, 'F');"
                 "insert into MERCPEDVENDAS (NPEDIDO, CDMRC, COR, QTPEDIDA, SITUACAO) values (4, 'P1', '', 2, 'A');"
                 // Returns numbered 7 at both stores, of different clients.
                 "insert into CABDEVVENDAS (CDLOJA, NBOLETO, CDCLIE, DTDEVOL, NF, NF1) values ('001', 7, 1, '2026-04-01', '55', '55');"
                 "insert into CABDEVVENDAS (CDLOJA, NBOLETO, CDCLIE, DTDEVOL, NF, NF1) values ('002', 7, 2, '2026-04-02', '66', '66');"
                 "insert into DEVMERCVENDAS (NBOLETO, CDMRC, COR, ITEM, CDLOJA, PRUNIT, QUANTIDADE) values (7, 'P1', '', 1, '001', 1.5, 1);"
                 "insert into DEVMERCVENDAS (NBOLETO, CDMRC, COR, ITEM, CDLOJA, PRUNIT, QUANTIDADE) values (7, 'P2', '', 1, '002', 3, 1);"
                 // Quotes of two clients.
                 "insert into CABORCVENDAS (NORCAMENTO, CDCLIE, CDLOJA) values (100, 1, '001');"
                 "insert into CABORCVENDAS (NORCAMENTO, CDCLIE, CDLOJA) values (101, 2, '001');"
                 "insert into MERCORC (NORCAMENTO, SEQCADASTRO, CDMRC, DESCRICAO, PRUNIT, QTORCAMENTO) values (100, 1, 'P2', 'PORCA', 3, 1);"
                 "insert into MERCORC (NORCAMENTO, SEQCADASTRO, CDMRC, DESCRICAO, PRUNIT, QTORCAMENTO) values (100, 2, 'P1', 'PARAFUSO', 1.5, 2);"
                 "insert into MERCORC (NORCAMENTO, SEQCADASTRO, CDMRC, DESCRICAO, PRUNIT, QTORCAMENTO) values (101, 1, 'P1', 'PARAFUSO', 1.5, 7);"
                 // Coded data of client 1.
                 "insert into DADOSCLI (CDCLIE, CODIGO, ATIVIDADE, ISO) values (1, '02', 'LABORATORIO', 'S');"
                 "insert into DADOSCLI (CDCLIE, CODIGO, ATIVIDADE, ISO) values (1, '01', 'INDUSTRIA', 'N');"
                 "insert into DADOSCLI (CDCLIE, CODIGO, ATIVIDADE, ISO) values (2, '01', 'OUTRA', 'I')");
        // Receivables: interest, discount or value missing in turn.
        tdb.exec(QStringLiteral(
                     "insert into CONTASARECEBER (SEQUENCIA, CDCLIE, CDLOJA, SITUACAO, DTVNC, VLTIT, JUROS, DESCONTO) values (1, 1, '001', 'A', %1, 100, null, 10);"
                     "insert into CONTASARECEBER (SEQUENCIA, CDCLIE, CDLOJA, SITUACAO, DTVNC, VLTIT, JUROS, DESCONTO) values (2, 1, '001', 'A', %2, 50, 5, null);"
                     "insert into CONTASARECEBER (SEQUENCIA, CDCLIE, CDLOJA, SITUACAO, DTVNC, VLTIT, JUROS, DESCONTO) values (3, 1, '002', 'A', null, 20, null, null);"
                     "insert into CONTASARECEBER (SEQUENCIA, CDCLIE, CDLOJA, SITUACAO, DTVNC, VLTIT, JUROS, DESCONTO) values (4, 1, '001', 'R', %1, 1000, 234.5, null);"
                     "insert into CONTASARECEBER (SEQUENCIA, CDCLIE, CDLOJA, SITUACAO, DTVNC, VLTIT, JUROS, DESCONTO) values (5, 1, '001', 'A', %3, null, 3, 1);"
                     "insert into CONTASARECEBER (SEQUENCIA, CDCLIE, CDLOJA, SITUACAO, DTVNC, VLTIT, JUROS, DESCONTO) values (6, 2, '001', 'A', %1, 999, 0, 0);"
                     "insert into CONTASARECEBER (SEQUENCIA, CDCLIE, CDLOJA, SITUACAO, DTVNC, VLTIT, JUROS, DESCONTO) values (7, 3, '001', 'R', %1, 40, null, 2)")
                     .arg(diaHistorico(-1), diaHistorico(0), diaHistorico(1)));
    }

    // Every column title of the window opens the search, whose whole-list search runs over the
    // window's query for the same client without an error; the rows stay those of `linhas`.
    void pesquisaCadaColuna(TListaCadastro& lista, const QString& titulo, const QStringList& linhas)
    {
        // Works on the window as it stands open, so it is called from inside that window's own
        // handler. SCOPED_TRACE adds the column title to a failure, which otherwise would not tell
        // which of the columns broke.
        for (int c = 0; c < lista.Modelo->columnCount(); ++c) {
            const QString nome = lista.Modelo->headerData(c, Qt::Horizontal).toString();
            SCOPED_TRACE(nome.toStdString());
            // The handler is queued before the title is clicked because the search dialog opens
            // and closes within that click. A count of zero pending forms afterwards proves that
            // the column really opened the dialog.
            script.onForm<TFrm_PesqGeral>([](TFrm_PesqGeral& p) {
                p.BtnProcura->click();
                p.BtnSair->click();
            });
            lista.Dbg_GridTitleClick(c);
            EXPECT_EQ(script.pendingForms(), 0);
            // Messages pile up in the script until they are cleared, so this also fails on a
            // message shown earlier in the same test. Call the helper only while the message list
            // is empty.
            EXPECT_EQ(script.texts(), QStringList{});
            QStringList achadas = coluna(lista, titulo);
            // A title click may reorder the grid, so the values are compared sorted. The caller
            // must pass `linhas` in ascending text order with repeated values kept; a search that
            // dropped or added a row changes the list even when the distinct values stay the same.
            achadas.sort();
            EXPECT_EQ(achadas, linhas);
        }
    }
};

TEST_F(HistoricoClienteTest, ReceivablesTotalsCountAMissingInterestDiscountOrValueAsZero)
{
    struct Caso {
        int cliente;
        double atrasado, aVencer, aberto, recebido;
    };
    // Each title counts as value plus interest minus discount. For client 1 the overdue title
    // gives 100 + 0 - 10 = 90; today's gives 50 + 5 - 0 = 55 and tomorrow's 0 + 3 - 1 = 2,
    // together 57 still to fall due. The undated 20 brings the open total to 90 + 57 + 20 = 167,
    // and the received title gives 1000 + 234.5 = 1234.5. Client 3 has 40 + 0 - 2 = 38 received.
    const Caso casos[] = {
        {1, 90, 57, 167, 1234.5},   // a title without a due date counts only in the open total
        {3, 0, 0, 0, 38},           // only received titles
        {2, 999, 0, 999, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cliente);
        // The reference day is an argument, and a title due on that very day counts as still to
        // fall due, not as overdue. The seed uses the same clock, so both sides agree on what
        // today is.
        const TotaisContasAReceber t = SomaContasAReceber(*dm->IbqAux, c.cliente, QDate::currentDate());
        EXPECT_DOUBLE_EQ(t.atrasado, c.atrasado);
        EXPECT_DOUBLE_EQ(t.aVencer, c.aVencer);
        EXPECT_DOUBLE_EQ(t.aberto, c.aberto);
        EXPECT_DOUBLE_EQ(t.recebido, c.recebido);
    }
}

TEST_F(HistoricoClienteTest, TheReceivablesWindowShowsTheClientsTitlesTotalsAndColours)
{
    noEditor(1, [&](TFrm_DetalhesClientes& f) {
        // The expectations sit in a handler that runs when the button further down opens the
        // window. Registering it after the click would be too late, because the window is closed
        // again before the click returns.
        script.onForm<TFrm_ConsultaContasAReceberCliente>([&](TFrm_ConsultaContasAReceberCliente& w) {
            EXPECT_EQ(w.windowTitle(), "Contas a receber de : COMPRADOR");
            // The same sums as in the totals test, now as text with a decimal comma and a dot for
            // thousands.
            EXPECT_EQ(w.LblAtrasado->text(), "90,00");
            EXPECT_EQ(w.LblAVencer->text(), "57,00");
            EXPECT_EQ(w.LblAberto->text(), "167,00");
            EXPECT_EQ(w.lblreceb->text(), "1.234,50");
            EXPECT_FALSE(w.TFrameBase1->Tblistar->isVisible());
            EXPECT_FALSE(w.TFrameBase1->TbIncluir->isVisible());
            // By situation and due date: the undated title first, then yesterday, today, tomorrow.
            EXPECT_EQ(coluna(w, "Data do vencimento"), (QStringList{"", QDate::currentDate().addDays(-1).toString("dd/MM/yyyy"),
                                                                    QDate::currentDate().toString("dd/MM/yyyy"),
                                                                    QDate::currentDate().addDays(1).toString("dd/MM/yyyy"),
                                                                    QDate::currentDate().addDays(-1).toString("dd/MM/yyyy")}));
            // The rows are titles 3, 1, 2, 5 and 4, with situation A ahead of R. Red marks the
            // undated and the overdue title, blue those due today and tomorrow, navy the received
            // one. The undated title is red although it is not part of the overdue total.
            const QColor cores[] = {Qt::red, Qt::red, Qt::blue, Qt::blue, clNavy};
            for (int r = 0; r < 5; ++r)
                EXPECT_EQ(w.CorTextoLinha(r), cores[r]) << r;
            // A missing value is shown as an empty cell, not as 0,00, even though the totals count
            // it as zero.
            EXPECT_EQ(coluna(w, "Valor do título"), (QStringList{"20,00", "100,00", "50,00", "", "1.000,00"}));
            // Client 1 has four titles at store 001 and one at 002. The titles of clients 2 and 3
            // are all at 001, so one slipping in would show as an extra "001".
            pesquisaCadaColuna(w, "Local", {"001", "001", "001", "001", "002"});
            w.close();
        });
        f.BtnFinanceiro->click();
        // Without this check the test would pass even if the button opened nothing, since the
        // expectations inside the handler would simply not run.
        EXPECT_EQ(script.pendingForms(), 0);
    });
}

TEST_F(HistoricoClienteTest, TheSalesWindowListsEverySaleOfTheClientWithOrWithoutAKnownRepresentative)
{
    noEditor(1, [&](TFrm_DetalhesClientes& f) {
        script.onForm<TFrm_ConsultaVendasClientes>([&](TFrm_ConsultaVendasClientes& w) {
            EXPECT_EQ(w.windowTitle(), "Venda de: COMPRADOR");
            // Newest sale first: 5, 3 and 1 March. Client 2's sale of 9 March would head the list
            // if the client filter were lost.
            EXPECT_EQ(coluna(w, "Venda nº"), (QStringList{"11", "12", "10"}));
            // Sale 11 names a representative who is not in COMIS and sale 12 names none. Both must
            // appear with an empty name; a join that demands a match would drop them and leave
            // sale 10 alone.
            EXPECT_EQ(coluna(w, "Representante"), (QStringList{"", "", "RUI"}));
            EXPECT_EQ(coluna(w, "Empresa"), (QStringList{"LOJA UM", "LOJA UM", "LOJA UM"}));
            // The grid has one row per item. Items matched by sale number alone would give sale 10
            // a second row with the PORCA sold at store 002, so the store has to be part of the
            // match.
            EXPECT_EQ(coluna(w, "Descrição"), (QStringList{"PORCA", "PARAFUSO", "PARAFUSO"}));
            // A cancelled NF-e is written red, the others navy, on the grid's own background.
            EXPECT_EQ(w.CorTextoLinha(0), QColor(Qt::red));
            EXPECT_EQ(w.CorTextoLinha(1), clNavy);
            EXPECT_FALSE(w.Dbg_GridDrawColumnCell(1).isValid());
            pesquisaCadaColuna(w, "Venda nº", {"10", "11", "12"});
            QTest::keyClick(w.Dbg_Grid, Qt::Key_Escape);
        });
        f.BtnVendas->click();
        EXPECT_EQ(script.pendingForms(), 0);
    });
}

// Shift in the grid prints the current row's sale as the sales list prints it: the sale of the
// current store, not the same number of another store; the grid is read again, unsorted.
TEST_F(HistoricoClienteTest, TheSalesWindowPrintsTheSaleOfTheCurrentRow)
{
    RegistraConsultaVendas();
    // The seed does not set TIPOOPER on the items, so this test fills it in before the window is
    // opened and the sale printed.
    tdb.exec("update MERCVENDAS set TIPOOPER = 'V'");
    // The entry begins with the store code. Selecting it makes 001 the current store, which
    // decides between the two sales numbered 10.
    principal->ComboEmpresa->addItem(QStringLiteral("001   -  LOJA UM"));
    principal->ComboEmpresa->setCurrentIndex(0);
    noEditor(1, [&](TFrm_DetalhesClientes& f) {
        script.onForm<TFrm_ConsultaVendasClientes>([&](TFrm_ConsultaVendasClientes& w) {
            EXPECT_TRUE(w.TFrameBase1->Tblistar->isEnabled());
            // The arrow keys below count rows, so the order is asserted first: two steps down from
            // row 0 reach sale 10. A failed ASSERT returns from this lambda alone, and the rest of
            // the test still runs.
            ASSERT_EQ(coluna(w, "Venda nº"), (QStringList{"11", "12", "10"}));
            w.Dbg_Grid->setFocus();
            QTest::keyClick(w.Dbg_Grid, Qt::Key_Down);
            QTest::keyClick(w.Dbg_Grid, Qt::Key_Down);
            QStringList impresso;
            // The preview opens while the Shift key press is being handled, so its handler is
            // nested here and queued before the key. The texts are copied out before the preview
            // closes, because the checks come after it is gone.
            script.onForm<report::ReportPreview>([&](report::ReportPreview& p) {
                for (const auto& pagina : p.document().pages)
                    impresso << pagina.texts();
                p.close();
            });
            QTest::keyClick(w.Dbg_Grid, Qt::Key_Shift);
            EXPECT_EQ(script.pendingForms(), 0);
            // Sale 10 of store 001 holds the screws; sale 10 of store 002, another client's nuts.
            EXPECT_TRUE(impresso.contains("PARAFUSO")) << impresso.join("|").toStdString();
            EXPECT_FALSE(impresso.contains("PORCA")) << impresso.join("|").toStdString();
            // Reading the grid again puts the current row back at the top, so sale 10 is no longer
            // the selected one. The numbers are then compared sorted, as the new order is not part
            // of the rule.
            EXPECT_EQ(w.Dbg_Grid->currentIndex().row(), 0);
            QStringList vendas = coluna(w, "Venda nº");
            vendas.sort();
            EXPECT_EQ(vendas, (QStringList{"10", "11", "12"}));
            QTest::keyClick(w.Dbg_Grid, Qt::Key_Escape);
        });
        f.BtnVendas->click();
        EXPECT_EQ(script.pendingForms(), 0);
    });
    // ImprimeVendaUnica() hands out a reference to something that outlives this test, so it is
    // emptied here for the tests that follow in the same process.
    ImprimeVendaUnica() = {};
}

TEST_F(HistoricoClienteTest, TheOrdersReturnsAndCodedDataWindowsListOnlyTheClientsRows)
{
    noEditor(1, [&](TFrm_DetalhesClientes& f) {
        script.onForm<TFrm_ConsultaPedidosClientes>([&](TFrm_ConsultaPedidosClientes& w) {
            EXPECT_EQ(w.windowTitle(), "Pedidos de Venda em Aberto de: COMPRADOR");
            // Order 2 is left out because its header has situation F, and order 4 because it
            // belongs to client 2.
            EXPECT_EQ(coluna(w, "Pedido nº"), (QStringList{"3", "1"}));
            // The column shows the item's situation, not the header's: order 3 is pending in its
            // header while its item is F, and it is still listed.
            EXPECT_EQ(coluna(w, "Situação"), (QStringList{"F", "A"}));
            pesquisaCadaColuna(w, "Pedido nº", {"1", "3"});
            w.close();
        });
        f.BtnPedidos->click();
        // Each window's handler is queued after the previous window has closed, so the three are
        // checked one at a time within a single visit to the editor.
        script.onForm<TFrm_ConsultaDevVendasClientes>([&](TFrm_ConsultaDevVendasClientes& w) {
            EXPECT_EQ(w.windowTitle(), "Devoluções de: COMPRADOR");
            // Return 7 also exists at store 002 for client 2 with product P2. Joining header and
            // items by number alone would bring that item in here.
            EXPECT_EQ(coluna(w, "Código"), QStringList{"P1"});
            EXPECT_EQ(coluna(w, "Empresa"), QStringList{"LOJA UM"});
            pesquisaCadaColuna(w, "Código", {"P1"});
            w.close();
        });
        f.Btn_Devol->click();
        script.onForm<TFrm_ConsultaDadoscli>([&](TFrm_ConsultaDadoscli& w) {
            EXPECT_EQ(w.windowTitle(), "COMPRADOR");
            // The rows were inserted in the opposite order, so the list has to sort them to pass.
            EXPECT_EQ(coluna(w, "Atividade"), (QStringList{"INDUSTRIA", "LABORATORIO"}));
            EXPECT_EQ(coluna(w, "ISO 9000 <Sim/Não/Implantação>"), (QStringList{"N", "S"}));
            pesquisaCadaColuna(w, "Atividade", {"INDUSTRIA", "LABORATORIO"});
            w.close();
        });
        f.Button1->click();
        EXPECT_EQ(script.pendingForms(), 0);
    });
    // Two rows of client 1 and one of client 2 are still there, so viewing and searching the coded
    // data neither added nor removed any.
    EXPECT_EQ(gravado("select count(*) from DADOSCLI"), QStringList{"3"});
}

TEST_F(HistoricoClienteTest, TheQuoteItemsWindowListsEveryClientsItemsByProductThenQuote)
{
    // This window is opened directly, not from a client's editor, and nothing narrows it to one
    // client. The global pointer is set along with the local one, and AbreConsulta must succeed
    // before the window is shown.
    auto* w = Frm_ConsultaOrcamentosClientes = new TFrm_ConsultaOrcamentosClientes;
    ASSERT_TRUE(w->AbreConsulta());
    script.onForm<TFrm_ConsultaOrcamentosClientes>([&](TFrm_ConsultaOrcamentosClientes& j) {
        EXPECT_EQ(coluna(j, "Código"), (QStringList{"P1", "P1", "P2"}));
        // Quote 100 was seeded with P2 as its first item, so P1 at the top proves that the product
        // decides the order and not the sequence of entry. The quote number then separates the two
        // P1 rows.
        EXPECT_EQ(coluna(j, "Orçamento nº"), (QStringList{"100", "101", "100"}));
        EXPECT_EQ(coluna(j, "Cliente"), (QStringList{"COMPRADOR LTDA", "OUTRO SA", "COMPRADOR LTDA"}));
        EXPECT_FALSE(j.TFrameBase1->Tblistar->isVisible());
        pesquisaCadaColuna(j, "Orçamento nº", {"100", "100", "101"});
        j.close();
    });
    ui::modal(w);
    EXPECT_EQ(script.pendingForms(), 0);
}

TEST_F(HistoricoClienteTest, AClientWithoutRowsGetsArquivoVazioAndNoWindow)
{
    noEditor(3, [&](TFrm_DetalhesClientes& f) {
        // The receivables button is left out because client 3 does have a title, the received one
        // of 40.
        for (QPushButton* b : {f.BtnPedidos, f.BtnVendas, f.Btn_Devol, f.Button1}) {
            SCOPED_TRACE(b->objectName().toStdString());
            // Cleared for each button, so the single message expected below can come from this
            // click alone.
            script.clearMessages();
            b->click();
            EXPECT_EQ(script.texts(), QStringList{"Arquivo vazio."});
        }
        EXPECT_EQ(script.pendingForms(), 0);
    });
}

TEST_F(HistoricoClienteTest, ThePendingOrdersWindowPrintsTheOrderOfTheCurrentRow)
{
    RegistraJanelasPedidos();
    noEditor(1, [&](TFrm_DetalhesClientes& f) {
        script.onForm<TFrm_ConsultaPedidosClientes>([&](TFrm_ConsultaPedidosClientes& w) {
            EXPECT_TRUE(w.TFrameBase1->Tblistar->isEnabled());
            // The window lists order 3 before order 1, so the cursor is moved explicitly. Printing
            // from the first row would give the nuts of order 3.
            ASSERT_TRUE(w.Qr_Lista->locate("NPEDIDO", 1));
            QStringList impresso;
            script.onForm<report::ReportPreview>([&](report::ReportPreview& p) {
                for (const auto& pagina : p.document().pages)
                    impresso << pagina.texts();
                p.close();
            });
            w.TFrameBase1->Tblistar->click();
            EXPECT_EQ(script.pendingForms(), 0);
            // Order 1 holds the screws; order 3, of the same client, the nuts.
            EXPECT_TRUE(impresso.contains("PARAFUSO")) << impresso.join("|").toStdString();
            EXPECT_FALSE(impresso.contains("PORCA"));
            w.close();
        });
        f.BtnPedidos->click();
        EXPECT_EQ(script.pendingForms(), 0);
    });
}

} // namespace
