// The purchase list on a real database, opened from its menu entry and from the supplier form: the
// store's purchases, the include, the print "Compra de Fornecedor" on real rows, the consultation
// mode, and the delete that gives back everything the posting wrote.
#include "tests/purchases/AmbienteCompras.h"

#include "core/MenuPrincipal.h"
#include "finance/TitulosPagar.h"
#include "partners/TelaForn.h"
#include "platform/Report.h"
#include "platform/ReportPreview.h"
#include "purchases/Unt_ConsultaCabCompras.h"

#include <QHeaderView>

namespace {

// Adds average costs and two more purchases to the shared data, then checks the list by snapshots:
// estado is taken, compra31 posts a purchase, the list is driven, and estado is compared again.
// The list's callbacks run inside its modal loop and end by closing it.
class ConsultaCabComprasTest : public AmbienteCompras {
protected:
    ConsultaCabComprasTest()
    {
        RegistraJanelasCompras();
        // The first update sets CMPPER to 0 on every row and the second gives P1 AZUL of store 001
        // its 10, so their order matters. Note 600 is another supplier's in store 001 and note 700
        // is supplier 10's in store 002; they show whether a list filters by store or by supplier.
        tdb.exec("update MERLOJ set CMPPER = 0;"
                 "update MERLOJ set CMPPER = 10, PRECOMEDIO = 5 where CDMRC = 'P1' and COR = 'AZUL' and LOJA = '001';"
                 "insert into MOVIM (CDMOVIM, DESCRMOVIM, E_S) values ('01', 'COMPRA', 'E');"
                 "insert into CABCOMPRAS (CDFRN, NDOCUM, CDLOJA, DTEMISSAO) values (11, '600', '001', '2026-02-01');"
                 "insert into CABCOMPRAS (CDFRN, NDOCUM, CDLOJA, DTEMISSAO) values (10, '700', '002', '2026-03-01')");
        script.clearMessages();
    }
    // What a purchase changes and its delete must give back.
    QStringList estado()
    {
        // Every row query has an order by, because the lists are compared element by element.
        // LANCAMOVIM, MERCCOMPRAS and PARCCOMPRAS are compared by row count alone. The status of a
        // payable, the returns and the account movements are left out, so a payment or a return
        // does not alter the snapshot and has to be checked separately.
        QStringList r;
        r << gravado("select LOJA, CDMRC, COR, SDATEST, CMPPER, PEDFORN from MERLOJ order by LOJA, CDMRC, COR");
        r << gravado("select NPEDIDO, CDMRC, COR, QUANTATEND, SITUACAO from MERCPEDFORNEC order by SEQUENCIA");
        r << gravado("select NPEDIDO, SITUACAO from CABPEDFORN order by NPEDIDO");
        r << gravado("select CDFRN, PARCELA, VLTIT from CONTASAPAGAR order by SEQUENCIA");
        r << gravado("select count(*) from LANCAMOVIM");
        r << gravado("select CDFRN, NDOCUM from CABCOMPRAS order by CDFRN, NDOCUM");
        r << gravado("select count(*) from MERCCOMPRAS");
        r << gravado("select count(*) from PARCCOMPRAS");
        return r;
    }
    // Purchase 31 of supplier 10 from order 100 plus a hand-made item, paid, freight to carrier 20.
    void compra31()
    {
        // salva runs the second callback first: order 100 is loaded into the header, then the
        // products step adds 3 of P2 at 1. Only P1 AZUL comes over from the order, with 10 - 4 = 6
        // units, which with the hand-made item makes the two rows checked below.
        salva([](TFrm_DetalhesCabCompras& f) { item(f, "P2", "", 3, 1, "N"); }, [](TFrm_DetalhesCabCompras& f) {
            digitaESai(f.Edt_Pedido, QStringLiteral("100"));
            f.BtncarregaPedido->click();
        });
        // A failed ASSERT returns from this helper and not from the calling test, which goes on.
        ASSERT_EQ(gravado("select count(*) from MERCCOMPRAS where NDOCUM = '31'"), QStringList{"2"});
    }
    void naListaDeCompras(std::function<void(TFrm_ConsultaCabCompras&)> drive)
    {
        naLista<TFrm_ConsultaCabCompras>(QStringLiteral("RecebimentoNotas"), std::move(drive));
    }
    static bool posiciona(TFrm_ConsultaCabCompras& l, const char* nota)
    {
        // Besides reporting success, locate moves the list to the row, and the delete and the
        // print act on that row. The note number is enough as a key because the test data uses
        // each one once.
        return l.Qr_Lista->locate(QStringLiteral("NDOCUM"), QString::fromLatin1(nota));
    }
};

TEST_F(ConsultaCabComprasTest, TheMenuListsTheStoresPurchasesWithTheirItemsAndIncludesANewOne)
{
    compra31();
    naListaDeCompras([&](TFrm_ConsultaCabCompras& l) {
        EXPECT_EQ(l.windowTitle(), "Recebimento de notas fiscais: 001   -  LOJA UM");
        EXPECT_EQ(principal->ContextoMenu, "RecebimentodeNotasFiscaisDeCompras");
        QStringList notas;
        for (l.Qr_Lista->first(); !l.Qr_Lista->eof(); l.Qr_Lista->next())
            notas << l.Qr_Lista->fieldByName("NDOCUM").asString();
        // Note 700 is missing because it belongs to store 002. Note 31 keeps the entry's default
        // issue date, the day of the run, and so comes ahead of February's 600 and January's 555.
        EXPECT_EQ(notas, QStringList({"31", "600", "555"}));
        ASSERT_TRUE(posiciona(l, "31"));
        // The items query follows the list's current row: one line from order 100 and one made by
        // hand.
        EXPECT_EQ(l.qry_Mercad->recordCount(), 2);
        // isVisibleTo tells whether the button itself was hidden, whatever the state of the
        // windows above it.
        EXPECT_FALSE(l.TFrameBase1->TbAlterar->isVisibleTo(&l));
        // The handler has to be in place before the Insert key, since the entry opens modally
        // inside that key press.
        script.onForm<TFrm_DetalhesCabCompras>([&](TFrm_DetalhesCabCompras& f) {
            EXPECT_EQ(f.windowTitle(), "Inclusão de Compras");
            EXPECT_EQ(f.ComboEmpresa->text(), "001");
            EXPECT_EQ(f.Edt_Pgto->text(), "1");
            EXPECT_EQ(f.CbxFrete->currentText(), "1 - Por conta do emitente");
            EXPECT_EQ(f.Dtp_Emissao->date(), QDate::currentDate());
            sai(f);
        });
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Insert);
        // Zero pending forms proves that the handler ran; without this, an entry that did not open
        // would skip its checks unnoticed.
        EXPECT_EQ(script.pendingForms(), 0);
        l.close();
    });
}

TEST_F(ConsultaCabComprasTest, TheDeleteGivesBackEverythingThePostingWrote)
{
    const QStringList antes = estado();
    compra31();
    // Guards the final comparison: had the posting changed nothing, the delete would seem to
    // restore everything.
    EXPECT_NE(estado(), antes);
    naListaDeCompras([&](TFrm_ConsultaCabCompras& l) {
        ASSERT_TRUE(posiciona(l, "31"));
        script.clearMessages();
        // The first round uses the Delete key and answers No, which must leave the purchase in
        // place; the second uses the button and answers Yes, so both ways in are covered.
        script.answer(ui::Button::No);
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Delete);
        EXPECT_EQ(script.texts(), QStringList{"Deseja excluir a compra do documento 31 do fornecedor ACME INDUSTRIA LTDA ?"});
        EXPECT_EQ(gravado("select count(*) from CABCOMPRAS where NDOCUM = '31'"), QStringList{"1"});
        script.answer(ui::Button::Yes);
        l.TFrameBase1->TbExcluir->click();
        l.close();
    });
    EXPECT_EQ(estado(), antes);
    // Exactly one log row is expected, so the refused first attempt left none. The amount is 1000
    // for the note, 50 freight and 3 IPI.
    EXPECT_EQ(gravado("select USUARIO, TELA, OBS from USUARIOFEZ"),
              QStringList{"ANA|Tela Compras|Excluiu a Nota fiscal nº 31, do fornecedor ACME INDUSTRIA LTDA,  no valor de R$ "
                          "1.053,00"});
}

// Another supplier's return of a note of the same number is not this purchase's: the deletion goes
// on to its question (answered No here).
TEST_F(ConsultaCabComprasTest, AReturnOfItsSupplierOrAPaidInstalmentRefusesTheDelete)
{
    compra31();
    struct Caso {
        const char* nome;
        const char* prepara;
        const char* desfaz;
        const char* mensagem;
    };
    // Each case prepares one obstacle, names the message expected and undoes it. The first two
    // differ only in the supplier of the return, 10 against 11, which shows that a return is
    // matched by supplier as well as by note number.
    const Caso casos[] = {
        {"devolução do fornecedor", "insert into CABDEVCOMPRAS (CDLOJA, NBOLETO, CDFRN, NF, DTDEVOL) values ('001', 1, 10, '31', '2026-03-01')",
         "delete from CABDEVCOMPRAS", "Esta compra já tem uma devolução e não poderá ser deletada."},
        {"devolução de outro fornecedor", "insert into CABDEVCOMPRAS (CDLOJA, NBOLETO, CDFRN, NF, DTDEVOL) values ('001', 1, 11, '31', '2026-03-01')",
         "delete from CABDEVCOMPRAS", "Deseja excluir a compra do documento 31 do fornecedor ACME INDUSTRIA LTDA ?"},
        {"parcela do fornecedor paga", "update CONTASAPAGAR set SITUACAO = 'P' where CDFRN = 10 and PARCELA = 1",
         "update CONTASAPAGAR set SITUACAO = 'A'",
         "Já existe parcela liquidada para esta compra. Para consultar clique em visualizar."},
        {"frete do transportador pago", "update CONTASAPAGAR set SITUACAO = 'P' where CDFRN = 20",
         "update CONTASAPAGAR set SITUACAO = 'A'",
         "Já existe parcela liquidada para esta compra. Para consultar clique em visualizar."},
    };
    const QStringList gravada = estado();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        tdb.exec(QString::fromUtf8(c.prepara));
        // Taken after the case's own change, so the comparison below measures just what the click
        // on delete did.
        const QStringList comRecusa = estado();
        naListaDeCompras([&](TFrm_ConsultaCabCompras& l) {
            ASSERT_TRUE(posiciona(l, "31"));
            script.clearMessages();
            const QString mensagem = QString::fromUtf8(c.mensagem);
            // An answer is queued only where the question is expected; in a refusal it would stay
            // in the queue and fail the check on pending answers.
            if (mensagem.startsWith(QLatin1String("Deseja")))
                script.answer(ui::Button::No);
            l.TFrameBase1->TbExcluir->click();
            EXPECT_EQ(script.texts(), QStringList{mensagem});
            EXPECT_EQ(script.pendingAnswers(), 0);
            l.close();
        });
        EXPECT_EQ(estado(), comRecusa);
        tdb.exec(QString::fromUtf8(c.desfaz));
    }
    EXPECT_EQ(estado(), gravada);
}

// While the clerk answers the question, another workstation pays an instalment (the supplier's or
// the carrier's freight) or returns the note: the deletion is refused with the list's message and
// neither the purchase nor the other workstation's work loses anything.
TEST_F(ConsultaCabComprasTest, APaymentOrAReturnElsewhereDuringTheQuestionStopsTheDelete)
{
    compra31();
    // Works on a second connection with its own transaction and commits before returning, so the
    // list's deletion meets data that is already committed.
    auto naOutraEstacao = [&](const std::function<void(Transaction&)>& faz) {
        auto outra = tdb.connectAgain();
        Transaction& t = outra->defaultTransaction();
        faz(t);
        t.commit();
    };
    auto paga = [&](int credor) {
        // The lambda is returned and runs later, so it copies credor and naOutraEstacao;
        // references to them could outlive the call to paga.
        return [this, credor, naOutraEstacao] {
            // The title is looked up when the lambda runs, not when the table of cases is built.
            // It takes the creditor's lowest SEQUENCIA, which for supplier 10 means one of its
            // instalments.
            const qint64 titulo =
                gravado(QStringLiteral("select first 1 SEQUENCIA from CONTASAPAGAR where CDFRN = %1 order by SEQUENCIA").arg(credor))
                    .value(0)
                    .toLongLong();
            naOutraEstacao([&](Transaction& t) {
                BaixaPagar b;
                b.data = QDate::currentDate();
                // The amount is read inside the paying transaction, so the title is settled for
                // what it owes at that moment.
                b.pago = ValorAPagarDoTitulo(t, titulo);
                b.conta = 7;
                b.historico = QStringLiteral("PAGAMENTO");
                LiquidaTituloPagar(t, titulo, b, {QStringLiteral("001"), QStringLiteral("CAIXA"), QDateTime::currentDateTime()});
            });
        };
    };
    const struct {
        const char* nome;
        std::function<void()> meanwhile;
        const char* mensagem;
        const char* desfaz;
    } casos[] = {
        {"parcela do fornecedor paga", paga(10), "Já existe parcela liquidada para esta compra. Para consultar clique em visualizar.",
         "update CONTASAPAGAR set SITUACAO = 'A', DTPAG = null; delete from MOVCCORRENTE"},
        {"frete do transportador pago", paga(20), "Já existe parcela liquidada para esta compra. Para consultar clique em visualizar.",
         "update CONTASAPAGAR set SITUACAO = 'A', DTPAG = null; delete from MOVCCORRENTE"},
        {"devolução da nota",
         [&] {
             naOutraEstacao([](Transaction& t) {
                 Query q(t.database(), t);
                 q.setSql(QStringLiteral("insert into CABDEVCOMPRAS (CDLOJA, NBOLETO, CDFRN, NF, DTDEVOL) "
                                         "values ('001', 5, 10, '31', current_date)"));
                 q.execSql();
             });
         },
         "Esta compra já tem uma devolução e não poderá ser deletada.", "delete from CABDEVCOMPRAS"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QStringList gravada = estado();
        const QStringList pagamentos = gravado("select count(*) from MOVCCORRENTE");
        naListaDeCompras([&](TFrm_ConsultaCabCompras& l) {
            ASSERT_TRUE(posiciona(l, "31"));
            script.clearMessages();
            // The callback runs while the question is open, after the list has made its first
            // checks and before Yes comes back.
            script.answer(ui::Button::Yes, c.meanwhile);
            l.TFrameBase1->TbExcluir->click();
            // The question followed by the refusal shows that the conditions are tested again
            // after the answer.
            EXPECT_EQ(script.texts(), (QStringList{"Deseja excluir a compra do documento 31 do fornecedor ACME INDUSTRIA LTDA ?",
                                                   QString::fromUtf8(c.mensagem)}));
            l.close();
        });
        // The purchase stands whole; what the other workstation wrote stays.
        EXPECT_EQ(estado(), gravada);
        // The log must be empty as well: a refused deletion may not leave a record of having
        // deleted the note.
        EXPECT_EQ(gravado("select count(*) from USUARIOFEZ"), QStringList{"0"});
        // The prefix stops before the accented letters, so the comparison of bytes involves plain
        // ASCII.
        if (QByteArray(c.nome).startsWith("devol"))
            EXPECT_EQ(gravado("select NF from CABDEVCOMPRAS"), QStringList{"31"});
        else {
            // estado does not include the status of a title, so the other workstation's payment is
            // confirmed here: one title paid and a new account movement.
            EXPECT_EQ(gravado("select count(*) from CONTASAPAGAR where SITUACAO = 'P'"), QStringList{"1"});
            EXPECT_NE(gravado("select count(*) from MOVCCORRENTE"), pagamentos);
        }
        // Removes the payment or the return so that the next case starts with the same open
        // purchase.
        tdb.exec(QString::fromUtf8(c.desfaz));
    }
}

TEST_F(ConsultaCabComprasTest, ThePrintShowsItemsAndInstalmentsWithTheirSumsTwiceAlike)
{
    compra31();
    naListaDeCompras([&](TFrm_ConsultaCabCompras& l) {
        ASSERT_TRUE(posiciona(l, "31"));
        script.onForm<report::ReportPreview>([](report::ReportPreview& p) { p.BtnFechar->click(); });
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Shift);
        EXPECT_EQ(script.pendingForms(), 0);
        // Kept as a separate object, because the second print below is compared with it.
        const report::Document primeiro = l.QuickRep1.document();
        EXPECT_EQ(faixas(primeiro, "QRBand1").value(0).section('|', 0, 0), principal->NomeEmpresa);
        EXPECT_TRUE(primeiro.pages[0].contains("ACME INDUSTRIA LTDA"));
        EXPECT_TRUE(primeiro.pages[0].contains("11.222.333/0001-81") || primeiro.pages[0].contains("11222333000181"));
        // P1 comes to 6 x 12,50 = 75,00 less 6 x 0,50 = 3,00 of discount, that is 72,00; P2 is 3 x
        // 1,00. PORCA is printed although the item was entered as PARAFUSO, so the description
        // does not come from the entry's item.
        EXPECT_EQ(faixas(primeiro, "DetalheItens"),
                  QStringList({"P1|AZUL|PARAFUSO||6|12,50|3,00|72,00", "P2||PORCA||3|1,00|0,00|3,00"}));
        // The items' total is 72,00 + 3,00 = 75,00. It is independent of the 1000 typed as the
        // note's value.
        EXPECT_EQ(faixas(primeiro, "RodapeItens").value(0).section('|', 0, 2), "TOTAL DOS PRODUTOS (R$)|3,00|75,00");
        EXPECT_EQ(faixas(primeiro, "DetalheParcelas").size(), 3);
        // The note's 1.053,00: the order line's IPI of 3,00 in the header's.
        EXPECT_EQ(faixas(primeiro, "RodapeParcelas"), QStringList{"TOTAL DOS VENCIMENTOS (R$)|1.053,00"});
        // A second print starts its sums from zero.
        script.onForm<report::ReportPreview>([](report::ReportPreview& p) { p.BtnFechar->click(); });
        // The first print came from the Shift key and this one from the button; equal footers show
        // that the sums did not carry over, which would have given 150,00 for the items.
        l.TFrameBase1->Tblistar->click();
        EXPECT_EQ(faixas(l.QuickRep1.document(), "RodapeItens"), faixas(primeiro, "RodapeItens"));
        EXPECT_EQ(faixas(l.QuickRep1.document(), "RodapeParcelas"), faixas(primeiro, "RodapeParcelas"));
        l.close();
    });
}

TEST_F(ConsultaCabComprasTest, TheSupplierFormsPurchasesOnlyConsult)
{
    compra31();
    // None: told, and no list.
    ConsultaComprasFornecedor()(20, QStringLiteral("RAPIDO"));
    EXPECT_EQ(script.lastText(), "Arquivo vazio.");
    EXPECT_EQ(script.pendingForms(), 0);
    const QStringList gravada = estado();
    script.onForm<TFrm_ConsultaCabCompras>([&](TFrm_ConsultaCabCompras& l) {
        EXPECT_EQ(l.windowTitle(), "Compras realizadas de: ACME");
        QStringList notas;
        for (l.Qr_Lista->first(); !l.Qr_Lista->eof(); l.Qr_Lista->next())
            notas << l.Qr_Lista->fieldByName("NDOCUM").asString();
        // Note 700 of store 002 appears here, unlike in the menu's list, while supplier 11's note
        // 600 does not.
        EXPECT_EQ(notas, QStringList({"31", "700", "555"})) << "every store, newest first";
        for (TBotaoPainel* b : {l.TFrameBase1->TbIncluir, l.TFrameBase1->TbExcluir, l.TFrameBase1->Tblistar})
            EXPECT_FALSE(b->isVisibleTo(&l));
        EXPECT_EQ(l.TFrameBase1->TbFechar->x(), 800);
        script.clearMessages();
        // Puts a purchase under the cursor, so the Delete key has something it could act on and
        // its silence means something.
        l.Qr_Lista->first();
        for (Qt::Key tecla : {Qt::Key_Insert, Qt::Key_Delete, Qt::Key_Shift})
            QTest::keyClick(l.Dbg_Grid, tecla);
        EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join('|').toStdString();
        EXPECT_EQ(script.pendingForms(), 0);
        // A title click keeps the supplier, and takes the current store, as bound values.
        script.onForm([](QDialog& pesquisa) { pesquisa.close(); });
        // The click goes to the header's viewport, which is what receives the mouse in a Qt item
        // view, 5 pixels inside the fifth column.
        QTest::mouseClick(l.Dbg_Grid->horizontalHeader()->viewport(), Qt::LeftButton, {},
                          QPoint(l.Dbg_Grid->horizontalHeader()->sectionViewportPosition(4) + 5, 5));
        EXPECT_EQ(script.pendingForms(), 0);
        notas.clear();
        for (l.Qr_Lista->first(); !l.Qr_Lista->eof(); l.Qr_Lista->next())
            notas << l.Qr_Lista->fieldByName("NDOCUM").asString();
        // The new query adds the current store to the supplier, so note 700 drops out and the two
        // notes of store 001 remain.
        EXPECT_EQ(notas, QStringList({"31", "555"}));
        // The store code is absent from the SQL text as a quoted literal, so it must reach the
        // query as a parameter.
        EXPECT_FALSE(l.Qr_Lista->sqlText().contains("'001'"));
        l.close();
    });
    // This call opens the list and runs the handler registered above; the name given here is the
    // one its title shows.
    ConsultaComprasFornecedor()(10, QStringLiteral("ACME"));
    EXPECT_EQ(script.pendingForms(), 0);
    // Neither the keys nor the title click changed anything in the stored data.
    EXPECT_EQ(estado(), gravada);
}

} // namespace
