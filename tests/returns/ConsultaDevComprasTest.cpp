// The purchase-return list opened from its menu entry on a real database: the store's returns of
// existing suppliers with the current one's lines, include and alter through the editor, the
// deletion with its reversal and its refusal, and the printed return.
#include "tests/returns/AmbienteDevCompras.h"

#include "db/Database.h"
#include "finance/TitulosPagar.h"
#include "core/VXSystem.h"
#include "platform/Report.h"

#include "tests/fiscal/ConferenciaLayoutNfe.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QToolButton>

namespace {

// Drives the purchase-return list with simulated clicks and keys, then compares message texts,
// grid cells, printed bands and table contents with fixed expectations. Tests that need a return
// save it with devolucaoGravada first and then open the list through naListaDev, whose callback
// acts on the open window and closes it at the end. Answers and form handlers are queued on script
// before the click or key that calls for them. Database checks compare snapshots from estadoDev
// taken before and after an action, with gravado for single values that those snapshots do not
// cover.
class ConsultaDevComprasTest : public AmbienteDevCompras {
protected:
    // The application's own default transaction, so a return saved through it is written on the
    // connection of dm.
    Transaction& t() { return dm->DbQuiroval.defaultTransaction(); }
    // Return of purchase 900: blue × 4, P2 × 2 and green × 5, one discount of 30,00 on instalment 2.
    int devolucaoGravada(bool comTitulo = true)
    {
        // Builds the header, takes the lines from the purchase itself and saves through
        // GravaDevolucaoCompra, the production routine, so later deletions and prints work on rows
        // shaped as the program writes them. Returns the number of the new return.
        DevolucaoCompra d;
        d.loja = QStringLiteral("001");
        d.poe(QStringLiteral("NF"), QStringLiteral("900"));
        d.poe(QStringLiteral("NF1"), QStringLiteral("77"));
        d.poe(QStringLiteral("DTDEVOL"), QDate(2026, 3, 1));
        d.poe(QStringLiteral("CDFRN"), 10);
        d.poe(QStringLiteral("MOTIVO1"), QStringLiteral("AVARIA"));
        d.poe(QStringLiteral("MOTIVO2"), QStringLiteral("NO TRANSPORTE"));
        // comTitulo switches two things that belong together: the 'D' in TIPOCRED here and the
        // title list passed to the save below. Change both or neither.
        d.poe(QStringLiteral("TIPOCRED"), comTitulo ? QStringLiteral("D") : QStringLiteral(""));
        // The lines come from what can be returned of purchase 900, in the order that call gives;
        // mid keeps the first three. A change to the purchase's seeded items therefore changes the
        // totals expected further down.
        QList<LinhaDevCompra> linhas = ItensDaCompraDevolvida(t(), d.loja, 10, QStringLiteral("900")).mid(0, 3);
        TituloDevCompra e;
        // 502 is the SEQUENCIA of the payable being discounted, and 3000 is the amount in cents,
        // printed later as 30,00.
        e.sequencia = 502;
        e.parcela = 2;
        e.valor = 3000;
        e.vencimento = QDate(2026, 4, 10);
        const int n = GravaDevolucaoCompra(t(), d, linhas, comTitulo ? QList<TituloDevCompra>{e} : QList<TituloDevCompra>{}, {},
                                           {}, QStringLiteral("ANA"), QDateTime::currentDateTime());
        // Without the commit, a second connection, such as the one that pays an instalment in a
        // later test, would not see the return.
        t().commit();
        return n;
    }
    void naListaDev(std::function<void(TFrm_ConsultaDevCompras&)> drive)
    {
        // Opens the list by the name of its menu entry rather than by constructing the form.
        naLista<TFrm_ConsultaDevCompras>(QStringLiteral("DevolucaoComprasCadastro"), std::move(drive));
    }
};

TEST_F(ConsultaDevComprasTest, AnEmptyListSaysSoAndAReturnOfARemovedSupplierIsNotListed)
{
    // The two rows miss the list for different reasons: number 90 is of store 001 but its supplier
    // 12 is deleted after the insert, while number 91 has the existing supplier 10 but belongs to
    // store 002.
    tdb.exec("insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (12, 'GAMA', 'GAMA', 'F');"
             "insert into CABDEVCOMPRAS (CDLOJA, NBOLETO, CDFRN, NF, DTDEVOL) values ('001', 90, 12, '5', '2026-01-01');"
             "delete from FORNEC where CDFRN = 12;"
             "insert into CABDEVCOMPRAS (CDLOJA, NBOLETO, CDFRN, NF, DTDEVOL) values ('002', 91, 10, '900', '2026-01-01')");
    naListaDev([&](TFrm_ConsultaDevCompras& l) {
        EXPECT_EQ(l.windowTitle(), "Devolução de compras da empresa: 001");
        EXPECT_EQ(l.Qr_Lista->recordCount(), 0);
        // Alter, delete and print must each stop at the message on an empty list. Messages are
        // cleared on every pass so that the exact comparison sees just the current button's text.
        for (TBotaoPainel* b : {l.TFrameBase1->TbAlterar, l.TFrameBase1->TbExcluir, l.TFrameBase1->Tblistar}) {
            script.clearMessages();
            b->click();
            EXPECT_EQ(script.texts(), QStringList{"Arquivo vazio."});
            EXPECT_EQ(script.pendingForms(), 0);
        }
        l.close();
    });
    // Both rows are still in the table, so the empty list above comes from its filter and not from
    // failed inserts.
    EXPECT_EQ(gravado("select count(*) from CABDEVCOMPRAS"), QStringList{"2"});
}

TEST_F(ConsultaDevComprasTest, IncludeAndAlterOpenTheEditorAsTheirModeWantsIt)
{
    const int n = devolucaoGravada();
    naListaDev([&](TFrm_ConsultaDevCompras& l) {
        ASSERT_EQ(l.Qr_Lista->recordCount(), 1);
        EXPECT_EQ(l.qry_Mercad->recordCount(), 3);
        // The goods 80,00 + 61,73 + 10,00 make 151,73, and the 12,00 of the last printed column
        // brings the return to 163,73.
        EXPECT_EQ(l.TextoCelula(0, 5), "163,73");
        script.onForm<TFrm_DetalhesCabDevCompras>([&](TFrm_DetalhesCabDevCompras& f) {
            EXPECT_EQ(f.windowTitle(), "Inclusão de devolução de compras ");
            EXPECT_EQ(f.Edt_Icms->text(), "0");
            EXPECT_EQ(f.Dtp_Data->date(), QDate::currentDate());
            EXPECT_EQ(f.LblBoleto->text(), "");
            // The answer is queued before Escape because leaving the inclusion asks for
            // confirmation while the key is being handled.
            script.answer(ui::Button::Yes);
            QTest::keyClick(f.Edt_Fornec, Qt::Key_Escape);
        });
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Insert);
        script.onForm<TFrm_DetalhesCabDevCompras>([&](TFrm_DetalhesCabDevCompras& f) {
            EXPECT_EQ(f.windowTitle(), "Alteração de Devolução de Compras");
            EXPECT_EQ(f.LblBoleto->text(), QString::number(n));
            EXPECT_EQ(f.Edt_Compra->text(), "900");
            // The purchase and the date identify what was returned, so an alteration shows them
            // but keeps them locked.
            EXPECT_FALSE(f.Edt_Compra->isEnabled());
            EXPECT_FALSE(f.BtnCompra->isEnabled());
            EXPECT_FALSE(f.Dtp_Data->isEnabled());
            EXPECT_TRUE(f.Ckbox->isChecked());
            EXPECT_EQ(f.LblFornecedor1->text(), "ACME");
            EXPECT_EQ(f.Edt_Motivo2->text(), "NO TRANSPORTE");
            EXPECT_EQ(f.Modelo->rowCount(), 3);
            EXPECT_EQ(f.ClientDataSetTit->recordCount(), 1);
            EXPECT_EQ(f.LblTotalNota->text(), "163,73");
            QTest::keyClick(f.Dbg_Grid, Qt::Key_Escape);
        });
        l.TFrameBase1->TbAlterar->click();
        // Zero pending forms proves that both queued handlers ran; otherwise their expectations
        // could be skipped unnoticed.
        EXPECT_EQ(script.pendingForms(), 0);
        l.close();
    });
}

TEST_F(ConsultaDevComprasTest, TheDeletionGivesBackEverythingOrIsRefusedForAPaidInstalment)
{
    // Two snapshots are needed: antes is what a successful deletion must restore, gravada is what
    // a declined or refused one must leave untouched.
    const QStringList antes = estadoDev();
    devolucaoGravada();
    const QStringList gravada = estadoDev();
    naListaDev([&](TFrm_ConsultaDevCompras& l) {
        script.answer(ui::Button::No);
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Delete);
        EXPECT_EQ(script.lastText(), QStringLiteral("Deseja excluir a devolução nº %1 ?").arg(ultimaDevolucao()));
        EXPECT_EQ(estadoDev(), gravada);
        // Instalment 501 is not the one this return discounts, which is 502. One paid instalment
        // anywhere in the purchase is enough to refuse the deletion.
        tdb.exec("update CONTASAPAGAR set SITUACAO = 'P' where SEQUENCIA = 501");
        script.answer(ui::Button::Yes);
        l.TFrameBase1->TbExcluir->click();
        EXPECT_EQ(script.lastText(), "Já existe parcela liquidada para esta compra.");
        EXPECT_EQ(estadoDev(), gravada);
        tdb.exec("update CONTASAPAGAR set SITUACAO = 'A'");
        script.answer(ui::Button::Yes);
        l.TFrameBase1->TbExcluir->click();
        EXPECT_EQ(l.Qr_Lista->recordCount(), 0);
        l.close();
    });
    QStringList depois = antes;
    // The reversal takes the 30,00 off again and leaves 0.00 in the discount that started as null.
    // This is the one difference allowed between the state before the return and the state after
    // its deletion.
    depois.replaceInStrings(QStringLiteral("502|<null>"), QStringLiteral("502|0.00"));
    EXPECT_EQ(estadoDev(), depois);
    EXPECT_EQ(gravado("select count(*) from USUARIOFEZ"), QStringList{"0"});
}

// An instalment of the purchase paid at another workstation while the question waits keeps the
// return whole and the payment standing: the discounted one paid and committed, or another one
// whose payment is still under way when the deletion runs.
TEST_F(ConsultaDevComprasTest, AnInstalmentPaidElsewhereDuringTheQuestionStopsTheDelete)
{
    devolucaoGravada();
    const QStringList gravada = estadoDev();
    const struct {
        qint64 titulo;
        bool confirmada;
        const char* mensagem;
    } casos[] = {
        {502, true, "Já existe parcela liquidada para esta compra."},
        {501, false, "Este registro está sendo alterado em outra estação.\rAguarde um instante e grave de novo."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.titulo);
        // The second connection has to outlive the list, since the unfinished payment is committed
        // only after the window closes.
        auto outra = tdb.connectAgain();
        Transaction& t2 = outra->defaultTransaction();
        naListaDev([&](TFrm_ConsultaDevCompras& l) {
            script.clearMessages();
            // The callback runs when the question is answered, which places the payment after the
            // deletion was requested and before it touches the database.
            script.answer(ui::Button::Yes, [&] {
                BaixaPagar b;
                b.data = QDate::currentDate();
                b.pago = ValorAPagarDoTitulo(t2, c.titulo);
                b.conta = 7;
                b.historico = QStringLiteral("PAGAMENTO");
                LiquidaTituloPagar(t2, c.titulo, b, {QStringLiteral("001"), QStringLiteral("CAIXA"), QDateTime::currentDateTime()});
                if (c.confirmada)
                    t2.commit();
            });
            QTest::keyClick(l.Dbg_Grid, Qt::Key_Delete);
            EXPECT_EQ(script.texts(), (QStringList{QStringLiteral("Deseja excluir a devolução nº %1 ?").arg(ultimaDevolucao()),
                                                   QString::fromUtf8(c.mensagem)}));
            l.close();
        });
        // Kept open until here so the conflict lasts through the whole deletion; committed now so
        // the payment can be checked below.
        if (!c.confirmada)
            t2.commit();
        EXPECT_EQ(estadoDev(), gravada);
        // The snapshot above stays equal although the title is now paid, so it does not reflect
        // SITUACAO; the payment needs this check of its own.
        EXPECT_EQ(gravado(QStringLiteral("select SITUACAO from CONTASAPAGAR where SEQUENCIA = %1").arg(c.titulo)), QStringList{"P"});
        EXPECT_EQ(gravado("select count(*) from MOVCCORRENTE"), QStringList{"1"});
        // Undoes the payment for the next case, which reuses the same return and again expects
        // exactly one row in MOVCCORRENTE.
        tdb.exec("update CONTASAPAGAR set SITUACAO = 'A', DTPAG = null; delete from MOVCCORRENTE");
    }
}

TEST_F(ConsultaDevComprasTest, ThePrintedReturnShowsItsLinesAndEntriesWithTheirSumsTwiceAlike)
{
    devolucaoGravada();
    naListaDev([&](TFrm_ConsultaDevCompras& l) {
        // This document is read again after the second print, so a reference given by imprime must
        // remain valid across prints.
        const report::Document& primeiro = imprime(l);
        EXPECT_EQ(faixas(primeiro, "QRBand1").value(0).section('|', 0, 0), principal->ComboEmpresa->currentText());
        EXPECT_TRUE(primeiro.pages[0].contains("Devolução de compra de fornecedor"));
        EXPECT_TRUE(primeiro.pages[0].contains("ACME"));
        EXPECT_TRUE(primeiro.pages[0].contains("NO TRANSPORTE"));
        // Rows are grouped by product, and the two P1 lines stay separate. The line total is not
        // price times quantity as printed: 5 × 12,35 would give 61,75, while the line carries
        // 61,73.
        EXPECT_EQ(faixas(primeiro, "DetalheLinhas"), QStringList({"P1|PARAFUSO|4|20,00|80,00|12,00", "P1|PARAFUSO|5|12,35|61,73|0,00",
                                                                  "P2|PORCA|2|5,00|10,00|0,00"}));
        EXPECT_EQ(faixas(primeiro, "RodapeLinhas").value(0).section('|', 0, 2), "TOTAL A DESCONTAR (R$)|151,73|12,00");
        EXPECT_TRUE(faixas(primeiro, "RodapeLinhas").value(0).contains("TÍTULOS"));
        EXPECT_EQ(faixas(primeiro, "DetalheTitulos"), QStringList{"2|10/04/2026|30,00"});
        EXPECT_EQ(faixas(primeiro, "RodapeTitulos"), QStringList{"TOTAL TITULOS (R$)|30,00"});
        const report::Document& segundo = imprime(l);
        EXPECT_EQ(faixas(segundo, "RodapeLinhas"), faixas(primeiro, "RodapeLinhas"));
        // A second print from the same window must start its sums afresh: totals carried over
        // would show 60,00 here.
        EXPECT_EQ(faixas(segundo, "RodapeTitulos"), QStringList{"TOTAL TITULOS (R$)|30,00"});
        l.close();
    });
    // With no titles left, the heading in the lines' footer still prints but no title row follows
    // it.
    tdb.exec("delete from DEVTITULOS");
    naListaDev([&](TFrm_ConsultaDevCompras& l) {
        const report::Document& semTitulos = imprime(l);
        EXPECT_TRUE(faixas(semTitulos, "RodapeLinhas").value(0).contains("TÍTULOS"));
        EXPECT_TRUE(faixas(semTitulos, "DetalheTitulos").isEmpty());
        l.close();
    });
}

TEST_F(ConsultaDevComprasTest, DuplicataWritesTheReturnNoteOfTheCurrentReturnAfterItsQuestion)
{
    PastaExe = QStringLiteral("C:\\tolvar\\Sistema\\");
    // The Windows drive C: is mapped to a folder C under the temporary root, so the target folder
    // has to be created there first.
    QDir(raiz.path()).mkpath(QStringLiteral("C/TOLVARNFE/TODASEMPRESAS/NF_E"));
    tdb.exec("insert into ESTADO (CDEST, CDIBGE, DESCREST) values ('RJ', '33', 'RIO DE JANEIRO');"
             "insert into CIDADE (CODCID, CIDADE, CODNFE) values (1, 'RIO DE JANEIRO', 3304557);"
             "insert into BAIRRO (CODBAI, BAIRRO) values (1, 'CENTRO');"
             "update LOJA set ESTADO = 'RJ', CODBAI = 1, CODCID = 1, PROXNFE = 41, TP1 = '3' where CDLOJA = '001';"
             "insert into IMPOSTOMERC (CDMRC, NCM, CST, ESPECIETRIB) values ('P1', '73181500', '00', '102');"
             "insert into IMPOSTOMERC (CDMRC, NCM, CST, ESPECIETRIB) values ('P2', '73181600', '00', '102');"
             // The rates the purchase credited: two of them.
             "update MERCCOMPRAS set PERCICMS = 12 where CDFRN = 10 and CDMRC = 'P1';"
             "update MERCCOMPRAS set PERCICMS = 18 where CDFRN = 10 and CDMRC = 'P2';"
             // An earlier return of the purchase, listed before it.
             "insert into CABDEVCOMPRAS (CDLOJA, NBOLETO, CDFRN, NF, DTDEVOL, NFE) values ('001', 90, 10, '900', '2026-02-28', 0)");
    const int n = devolucaoGravada();
    const QString arquivo = raiz.path() + QStringLiteral("/C/TOLVARNFE/TODASEMPRESAS/NF_E/42.TXT");
    const QString chave = QStringLiteral("35260211222333000181550010000009001000009005");
    naListaDev([&](TFrm_ConsultaDevCompras& l) {
        // The earlier return 90 is also listed, so the cursor is put on the new one explicitly;
        // the note is made for the current row.
        ASSERT_TRUE(l.Qr_Lista->locate(QStringLiteral("NBOLETO"), n));
        EXPECT_TRUE(l.Panel1->isEnabled());
        script.answer(ui::Button::No);
        l.Panel1->click();
        EXPECT_EQ(script.lastText(), "Gerar Nf-E ?");
        // The earlier return was seeded with NFE 0 and max ignores nulls, so this reads 0 until
        // some return is stamped with a number.
        EXPECT_EQ(gravado("select max(NFE) from CABDEVCOMPRAS"), QStringList{"0"});

        // The purchase has no key yet: refused, nothing numbered or stamped.
        script.answer(ui::Button::Yes);
        l.Panel1->click();
        EXPECT_EQ(script.lastText(), QStringLiteral("A compra 900 do fornecedor 10 não tem a chave de acesso da NF-e, que a "
                                                    "devolução %1 referencia: a Nf-e não foi gerada.\rRegistre a chave de "
                                                    "acesso da compra 900 do fornecedor 10 em Compras > Recebimento de notas "
                                                    "fiscais (botão \"Chave NF-e\", ou \"XML autorizados\" com o XML que o "
                                                    "programa emissor gravou) e gere de novo.")
                                         .arg(n));
        // Checks the stamp and the store's counter in one query: a refusal must not use up a
        // number, so PROXNFE stays at 41.
        EXPECT_EQ(gravado("select max(NFE) from CABDEVCOMPRAS union all select PROXNFE from LOJA where CDLOJA = '001'"),
                  QStringList({"0", "41"}));
        EXPECT_FALSE(QFile::exists(arquivo));

        tdb.exec(QStringLiteral("update CABCOMPRAS set CHV_NFE = '%1' where CDFRN = 10 and NDOCUM = '900'").arg(chave));
        t().commitRetaining();
        ASSERT_TRUE(l.Qr_Lista->locate(QStringLiteral("NBOLETO"), n));
        script.answer(ui::Button::Yes);
        l.Panel1->click();
        // PROXNFE held 41 and the note takes the next number, 42, which names the file, fills the
        // list's column and is written to the stock movements.
        EXPECT_EQ(script.lastText(), "Arquivo :    < 42.TXT  >    gerado na pasta C:\\TOLVARNFE\\TODASEMPRESAS\\NF_E\\");
        EXPECT_EQ(l.Qr_Lista->fieldByName(QStringLiteral("NBOLETO")).asInteger(), n) << "the list stays on the return";
        EXPECT_EQ(l.TextoCelula(l.Qr_Lista->recNo(), 4), "42");
        l.close();
    });
    // A single distinct value shows that all movements of this return carry the note's number,
    // with none left on an older one.
    EXPECT_EQ(gravado(QStringLiteral("select distinct NF from LANCAMOVIM where NDCASS = '%1'").arg(n)), QStringList{"42"});
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList linhas = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    EXPECT_TRUE(Nenhum(ProblemasDeLayoutNfe(linhas, nfe::LayoutNfe::V400Simples)));
    EXPECT_TRUE(Nenhum(ProblemasDeTotaisNfe(linhas, nfe::LayoutNfe::V400Simples)));
    EXPECT_TRUE(linhas.contains("BA02|" + chave + "|")) << "the purchase's key";
    // section counts from 0 and the record tag is field 0, so index 9 is the ninth field after the
    // tag.
    EXPECT_EQ(linhas.value(2).section(u'|', 9, 9), "1") << "an exit";
    EXPECT_EQ(linhas.value(2).section(u'|', 16, 16), "4") << "a return";
    QStringList aliquotas, ipi;
    for (const QString& l : linhas) {
        // Collects the rate from each N02 record in file order, so the two P1 lines at 12 must
        // come before the P2 line at 18.
        if (l.startsWith(QStringLiteral("N02|")))
            aliquotas << l.section(u'|', 5, 5);
        if (l.startsWith(QStringLiteral("UA03|")))
            ipi << l;
    }
    EXPECT_EQ(aliquotas, QStringList({"12.00", "12.00", "18.00"})) << "each item at the rate its purchase credited";
    EXPECT_FALSE(ipi.isEmpty()) << "the IPI returned in its own group";
}

} // namespace
