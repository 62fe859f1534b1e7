// The other-movement list, its item form and its mirror with real widgets on a real database: the
// deletion that gives the stock back (or not, as the movement was stored), a deletion that fails
// halfway, what the list shows and searches, the header filled from a stored row, the item form's
// duplicates, prices, defaults and checks, and the printed mirror.
#include "tests/sales/AmbienteCortesia.h"

#include "core/PesqGeral.h"
#include "platform/ReportPreview.h"
#include "sales/EspelhoCortesia.h"
#include "sales/GeracaoNfeVenda.h"

#include <QDir>
#include <QRadioButton>
#include <QToolButton>

namespace {

// Adds nothing to AmbienteCortesia. It gives these tests a suite name of their own and a base for
// the parameterised fixture below, so both kinds of test run in the same environment.
class ConsCabCortesiasTest : public AmbienteCortesia {};

// One deletion case. The members are positional in the aggregate initialisers at
// INSTANTIATE_TEST_SUITE_P, so their order matters there.
struct CasoExclusao {
    const char* codigo;
    // False makes the test pick the second option of rg1 before saving, so the movement is stored
    // without touching the stock and its deletion has nothing to give back.
    bool movimenta;
};

// TEST_P needs a fixture that carries the parameter. Joining WithParamInterface to the plain
// fixture keeps the TEST_F tests free of it.
class ConsCabCortesiasExclusaoTest : public ConsCabCortesiasTest, public ::testing::WithParamInterface<CasoExclusao> {};

// Stores a two-item movement, checks the balances it left, then deletes it from a freshly opened
// list. The two items differ in product, colour and quantity, so a return booked on the wrong row
// or with the wrong quantity shows up in the final balances.
TEST_P(ConsCabCortesiasExclusaoTest, DeletingAMovementGivesItsStockBackOnItsOwnColourRows)
{
    const CasoExclusao c = GetParam();
    int numero = 0;
    naListaCortesias([&](TFrm_ConsCabCortesias& l) {
        abreCabecalho(script, l, true, [&](TFrm_CabCortesia& f) {
            codigos(f, QString::fromLatin1(c.codigo));
            if (!c.movimenta)
                f.rg1->Item(1)->click();
            incluiItem(f, QStringLiteral("P1"), QStringLiteral("VM"), QStringLiteral("4"));
            incluiItem(f, QStringLiteral("P3"), QStringLiteral("UN"), QStringLiteral("6"));
            salva(f);
            // The number must be read inside the callback, while the form still exists. It is kept
            // outside the lambdas because the second list needs it to find the row.
            numero = f.LblBoleto->text().toInt();
        });
    });
    // The code decides the direction: "02" adds to the stock and "55" takes from it. From 40 and
    // 50, quantities 4 and 6 give 44 and 56 for an entry, 36 and 44 for an exit.
    const bool entrada = QLatin1String(c.codigo) == QLatin1String("02");
    if (c.movimenta) {
        EXPECT_EQ(saldo("P1", "VM"), entrada ? "44" : "36");
        EXPECT_EQ(saldo("P3", "UN"), entrada ? "56" : "44");
    }
    naListaCortesias([&](TFrm_ConsCabCortesias& l) {
        // A failed ASSERT inside a lambda leaves only the lambda, not the test, so the checks
        // after it would still run and fail as well.
        ASSERT_TRUE(l.Qr_CabCortesia->locate(QStringLiteral("NBOLETO"), numero));
        // The answer is queued before the key press because the question is raised and answered
        // while the key is being handled. The same order holds wherever script.answer appears in
        // these tests.
        script.answer(ui::Button::Yes);
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Delete);
        EXPECT_EQ(script.lastText(), QStringLiteral("Deseja excluir movimentação nº %1 ?").arg(numero));
        EXPECT_FALSE(l.LblStatus->isVisible());
        EXPECT_TRUE(l.Qr_CabCortesia->isEmpty());
    });
    // All three cases must end at the starting balances. If the deletion gave stock back without
    // looking at how the movement was stored, the {"55", false} case would end at 44 and 56.
    EXPECT_EQ(saldo("P1", "VM"), "40");
    EXPECT_EQ(saldo("P3", "UN"), "50");
    EXPECT_EQ(saldo("P1", "AZ"), "100") << "the product's other colour is not touched";
    // Counts cannot be negative, so a sum of zero proves that each of the four tables is empty:
    // header, items, stock entries and user log. RDB$DATABASE is Firebird's one-row table, used
    // here to get a single result row.
    EXPECT_EQ(gravado("select (select count(*) from CABVENDAS) + (select count(*) from MERCVENDAS) + "
                      "(select count(*) from LANCAMOVIM) + (select count(*) from USUARIOFEZ) from RDB$DATABASE"),
              QStringList{"0"});
}

INSTANTIATE_TEST_SUITE_P(Codigos, ConsCabCortesiasExclusaoTest,
                         ::testing::Values(CasoExclusao{"55", true}, CasoExclusao{"02", true}, CasoExclusao{"55", false}));

// Forces an error in the middle of the deletion and compares snapshots of the database from before
// and after, so a partial commit of any step covered by the snapshot is noticed.
TEST_F(ConsCabCortesiasTest, ADeletionThatFailsHalfwayLeavesEverythingAsItWas)
{
    gravaMovimento(QStringLiteral("55"), QStringLiteral("5"));
    // The exception has to exist before the trigger, whose body names it.
    ddl("create exception E_FALHA_EXCLUSAO 'falha forçada'");
    // The trigger fires when the deletion reaches the header row. Whatever the same operation had
    // already deleted or given back must then be undone with it.
    ddl("create trigger T_FALHA_EXCLUSAO for CABVENDAS before delete as begin exception E_FALHA_EXCLUSAO; end");
    // Taken after the movement is stored and the trigger is in place, so the attempted deletion is
    // the only thing that can make the two snapshots differ.
    const QStringList antes = tudo();
    naListaCortesias([&](TFrm_ConsCabCortesias& l) {
        script.answer(ui::Button::Yes);
        l.TFrameBase1->TbExcluir->click();
        // Either the exception's name or the unaccented part of its text is enough, which keeps
        // the check independent of how the accented letters come through in the error message.
        EXPECT_TRUE(script.lastText().contains("E_FALHA_EXCLUSAO") || script.lastText().contains("falha"))
            << script.texts().join('|').toStdString();
        EXPECT_FALSE(l.LblStatus->isVisible());
    });
    EXPECT_EQ(tudo(), antes);
    // 100 less the 5 of the movement. A balance of 100 here would mean the stock was returned
    // although the movement still exists.
    EXPECT_EQ(saldo("P1", "AZ"), "95");
}

TEST_F(ConsCabCortesiasTest, TheListKeepsToTheStoresMovementsWithACodeAndItsPanelFollowsTheCurrentRow)
{
    const int primeira = gravaMovimento(QStringLiteral("55"), QStringLiteral("5"));
    const int segunda = gravaMovimento(QStringLiteral("02"), QStringLiteral("3"), true, QStringLiteral("P3"),
                                       QStringLiteral("UN"));
    // The movement is saved while its code is still registered and the code is deleted afterwards,
    // which leaves a stored header whose CDMOVIM has no match in MOVIM. The list must leave it
    // out.
    const int semCodigo = gravaMovimento(QStringLiteral("57"), QStringLiteral("1"));
    tdb.exec("delete from MOVIM where CDMOVIM = '57'");
    // Another store's movement and a sale of this store are not other movements of this store.
    tdb.exec(QStringLiteral("insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDMOVIM, DTVND) values ('002', 900, 'C', '55', "
                            "current_date);"
                            "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, DTVND) values ('001', 901, 'V', current_date)"));
    naListaCortesias([&](TFrm_ConsCabCortesias& l) {
        EXPECT_EQ(l.windowTitle(), "Outras movimentações da empresa: 001   -  CENTRO");
        EXPECT_EQ(l.TFrameBase1->Label1->text(), "Outras movimentações ");
        QStringList listados;
        for (l.Qr_CabCortesia->first(); !l.Qr_CabCortesia->eof(); l.Qr_CabCortesia->next())
            listados << l.Qr_CabCortesia->fieldByName("NBOLETO").asString();
        // Compared as a whole and in order: the later movement comes first, and an extra row such
        // as 900 or 901 would fail the comparison too.
        EXPECT_EQ(listados, (QStringList{QString::number(segunda), QString::number(primeira)}));
        EXPECT_FALSE(listados.contains(QString::number(semCodigo)));

        // The loop above left the query past its last row, so it has to return to the first one
        // before the panel is checked.
        l.Qr_CabCortesia->first();
        EXPECT_EQ(l.qry_Mercad->fieldByName("CDMRC").asString(), "P3");
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Down);
        EXPECT_EQ(l.qry_Mercad->fieldByName("CDMRC").asString(), "P1");
        // 5 units at 2,50.
        EXPECT_EQ(l.qry_Mercad->fieldByName("TOTAL").displayText(), "12,50");
        auto* proximo = l.DBNavigator1->findChild<QToolButton*>(QStringLiteral("Próximo"));
        ASSERT_TRUE(proximo);
        // The cursor is already on the second of two rows, so one more step goes past the end
        // instead of to another movement.
        proximo->click();
        EXPECT_TRUE(l.Qr_CabCortesia->eof());
        EXPECT_FALSE(l.qry_Mercad->active()) << "past the end the item panel is empty";

        // The column search offers only this store's other movements.
        QStringList oferecidos;
        // The handler must be registered before the title click that opens the search form. It
        // walks the list's own query while that form is open and only collects the numbers,
        // leaving the comparison for after the form has closed.
        script.onForm<TFrm_PesqGeral>([&](TFrm_PesqGeral& p) {
            Query& q = *l.Qr_CabCortesia;
            for (q.first(); !q.eof(); q.next())
                oferecidos << q.fieldByName("NBOLETO").asString();
            p.close();
        });
        l.Dbg_GridTitleClick(0);
        // Zero pending forms proves that the search form really opened and the handler ran.
        EXPECT_EQ(script.pendingForms(), 0);
        // Only the set of movements matters here, so both lists are sorted. They are sorted as
        // text, which is harmless because both sides follow the same rule.
        oferecidos.sort();
        QStringList esperados{QString::number(primeira), QString::number(segunda)};
        esperados.sort();
        EXPECT_EQ(oferecidos, esperados);

        // The writers' buttons run their writers; the hidden ones stay hidden.
        for (QPushButton* b : {l.Button5, l.Button4, l.Button2, l.Button6})
            EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();
        // isVisibleTo asks whether the button would show if the list were shown, so the answer
        // comes from the button's own state and not from whether the window is on screen.
        EXPECT_FALSE(l.Button1->isVisibleTo(&l));
        EXPECT_FALSE(l.Button3->isVisibleTo(&l));
    });
}

// The clerk's NF-e of a movement: "Pard." numbers it, stamps its own stock rows and writes the file.
TEST_F(ConsCabCortesiasTest, TheNfeButtonNumbersTheMovementAndWritesItsFile)
{
    const int numero = gravaMovimento(QStringLiteral("55"), QStringLiteral("5"));
    // Firebird's "update or insert ... matching" works whether or not the product already has a
    // tax row.
    tdb.exec("update or insert into IMPOSTOMERC (CDMRC, NCM, ESPECIETRIB, ORIGMERC) values ('P1', '73181500', '102', '0') matching (CDMRC)");
    // A Simples store: its products' CSOSN.
    tdb.exec("update LOJA set TP1 = '1'");
    const QString pasta = raiz.path() + QStringLiteral("/C/TOLVARNFEPARDUMIX/TODASEMPRESAS/NF_E");
    ASSERT_TRUE(QDir().mkpath(pasta));
    naListaCortesias([&](TFrm_ConsCabCortesias& l) {
        script.answer(ui::Button::Yes);
        QTest::mouseClick(l.Button2, Qt::LeftButton);
        EXPECT_EQ(script.lastText(),
                  QStringLiteral("Arquivo :    < 1.TXT  >    gerado na pasta C:\\TOLVARNFEPARDUMIX\\TODASEMPRESAS\\NF_E\\"));
    });
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files), QStringList{"1.TXT"});
    // With "distinct", a single "1" proves that all stock rows of the movement carry the same
    // number. A row left unstamped would appear as a second result.
    EXPECT_EQ(gravado(QStringLiteral("select distinct NF from LANCAMOVIM where NDCASS = '%1'").arg(numero)), QStringList{"1"});
    EXPECT_EQ(gravado(QStringLiteral("select NFE from CABVENDAS where NBOLETO = %1").arg(numero)), QStringList{"1"});
}

// Puts a recording lambda in the place of a writer to see when the button calls it and which
// movement and store it is handed.
TEST_F(ConsCabCortesiasTest, ARegisteredWriterGetsTheCurrentRowAfterTheQuestion)
{
    const int numero = gravaMovimento(QStringLiteral("55"), QStringLiteral("5"));
    QStringList vistos;
    // The lambda only notes what it receives and writes no file, so the test can tell whether and
    // with what data it was called.
    RegistraGeradorNfeOutraMovimentacao(ModeloNfeVenda::SimplesCorvanti, [&](VendaParaNfe& d) {
        vistos << d.venda.fieldByName("NBOLETO").asString() + QLatin1Char('|') + d.empresa.fieldByName("CDLOJA").asString()
                      + QLatin1Char('|') + QString::number(d.produtos.recordCount());
    });
    naListaCortesias([&](TFrm_ConsCabCortesias& l) {
        ASSERT_TRUE(l.Button5->isEnabled());
        script.answer(ui::Button::No);
        l.Button5->click();
        EXPECT_EQ(script.lastText(), "Gerar Nf-E ?");
        // Answering No must stop before the writer is reached, so nothing has been recorded yet.
        EXPECT_TRUE(vistos.isEmpty());
        script.answer(ui::Button::Yes);
        l.Button5->click();
    });
    // The lambda registered above refers to the local list "vistos", so the usual writers are
    // registered again before the test ends and that list is gone.
    nfe::RegistraEscritoresNfe();
    // Two clicks leave one entry, because only the one answered Yes reached the writer.
    EXPECT_EQ(vistos, QStringList{QString::number(numero) + QStringLiteral("|001|0")});
}

// Gives the stored row a recognisable value in nearly every header column, opens it for
// alteration, compares the controls and saves without changes. A column that is loaded wrongly
// fails the first half, one that is written back wrongly fails the second.
TEST_F(ConsCabCortesiasTest, AlterarFillsEveryHeaderControlFromTheStoredRow)
{
    const int numero = gravaMovimento(QStringLiteral("55"), QStringLiteral("5"));
    tdb.exec(QStringLiteral("update CABVENDAS set NF = 321, CDLOJA3 = '002', HORASAIDA = '0930', DTSAIDA = '2026-03-04', "
                            "CDTRANSPORTADOR = '8', CDFRN = 9, CFOP = '5949', FRETE = 1234.5, OUTRASDESP = 2.25, QTDE = 3, "
                            "ESPECIE = 'CAIXA', PBRUTO = 10.5, PLIQUIDO = 9.25, EMBALAGEMMARCA = 'ACME', "
                            "EMBALAGEMNUMERACAO = '1-3', CHAVENFEREFERENCIA1 = 'K1', CHAVENFEREFERENCIA4 = 'K4', "
                            "FIMEMISSAO = '4', CONTAFRETE = '1', CLIFOR = 'F', TIPONFE = '0', APAGACORT = '1', "
                            "OBS = 'ENTREGAR NA PORTARIA', DTVND = '2026-03-02' where NBOLETO = %1")
                 .arg(numero));
    naListaCortesias([&](TFrm_ConsCabCortesias& l) {
        abreCabecalho(script, l, false, [&](TFrm_CabCortesia& f) {
            EXPECT_EQ(f.windowTitle(), "Alteração de outras saídas ");
            EXPECT_EQ(f.LblBoleto->text(), QString::number(numero));
            // The position in this list is what ties a control to its expected text, so a control
            // added here needs its value at the same place in the list below.
            const QStringList textos{f.LblNotaFiscal->text(), f.edt_cdloja3->text(), f.lbllocal->text(),
                                     f.Edt_Horasaida->text(), f.Dt_Saida->text(), f.Edt_Transportador->text(),
                                     f.LblNome->text(), f.Edt_CdFrn->text(), f.LblFornecedor->text(),
                                     f.Edt_cliente->text(), f.Edt_Motivo->text(), f.Edt_CfOp->text(), f.Edt_CdCom->text(),
                                     f.Dtp_Venda->text(), f.LblTotal->text(), f.Edt_Frete->text(), f.Edt_Ipi->text(),
                                     f.edt_QtdeVolume->text(), f.edt_EspecieVolume->text(), f.Edt_Pbruto->text(),
                                     f.Edt_Pliquido->text(), f.edt_MarcaVolume->text(), f.edt_NumeroVolume->text(),
                                     f.edt_NfeRef[0]->text(), f.edt_NfeRef[3]->text(), f.Cbx_Finalidade->currentText(),
                                     Frm_fichacortesia->Texto(), f.Edt_Icms->text()};
            // The texts are the displayed forms of the stored values: '0930' becomes 09:30, 1234.5
            // becomes 1.234,50, and the weights get three decimals, 10.5 becoming 10,500.
            // OUTRASDESP is shown in Edt_Ipi, hence its 2,25.
            EXPECT_EQ(textos, (QStringList{"321", "002", "FILIAL", "09:30", "04/03/2026", "8", "TRANSPORTES RAPIDO LTDA", "9",
                                           "FORJA", "3", "55", "5949", "11", "02/03/2026", "12,50", "1.234,50", "2,25", "3",
                                           "CAIXA", "10,500", "9,250", "ACME", "1-3", "K1", "K4",
                                           "4 - Devolução / Retorno", "ENTREGAR NA PORTARIA", "12"}));
            // The stored codes map to option positions: CONTAFRETE '1' to 1, CLIFOR 'F' to 1,
            // TIPONFE '0' to 0 and APAGACORT '1' to 1.
            EXPECT_EQ(f.RgFretePorConta->ItemIndex(), 1);
            EXPECT_EQ(f.RgCliFor->ItemIndex(), 1);
            EXPECT_EQ(f.RgTipoNfe->ItemIndex(), 0);
            EXPECT_EQ(f.rg1->ItemIndex(), 1);
            EXPECT_FALSE(f.Edt_cliente->isEnabled());
            EXPECT_FALSE(f.BtnCliente->isEnabled());
            EXPECT_FALSE(f.BtnComis->isEnabled());
            // Saved untouched, the row keeps what it held.
            salva(f);
        });
    });
    // The displayed forms must turn back into the stored ones, so 09:30 is 0930 again and 1.234,50
    // is 1234.500. USUARIOALT was not part of the update above; saving fills it with the user's
    // name.
    EXPECT_EQ(gravado(QStringLiteral("select NF, CDLOJA3, HORASAIDA, DTSAIDA, FRETE, FIMEMISSAO, CONTAFRETE, CLIFOR, TIPONFE, "
                                     "APAGACORT, OBS, USUARIOALT from CABVENDAS where NBOLETO = %1")
                          .arg(numero)),
              QStringList{"321|002|0930|2026-03-04|1234.500|4|1|F|0|1|ENTREGAR NA PORTARIA|ANA"});
}

// Covers the two duplicate checks on a stored movement first, one against the table in memory and
// one against the database, then runs the defaults and required fields through new movements that
// are left without saving.
TEST_F(ConsCabCortesiasTest, TheItemFormRefusesDuplicatesProposesPricesAndDefaultsAndChecksItsFields)
{
    const int numero = gravaMovimento(QStringLiteral("55"), QStringLiteral("5"));
    naListaCortesias([&](TFrm_ConsCabCortesias& l) {
        abreCabecalho(script, l, false, [&](TFrm_CabCortesia& f) {
            // A product already in the table, in another colour: refused on leaving it.
            script.onForm<TFrm_DetalhesMercCortesia>([&](TFrm_DetalhesMercCortesia& d) {
                EXPECT_EQ(d.LblBoleto->text(), QString::number(numero));
                // Typed in lower case on purpose: it must still be recognised as the P1 already in
                // the table.
                digitaESai(d.Edt_Mercadoria, QStringLiteral("p1"));
                EXPECT_EQ(script.lastText(), "Este produto já está incluso nesta cortesia.");
                EXPECT_TRUE(d.Edt_Mercadoria->text().isEmpty());
                EXPECT_TRUE(d.Edt_Mercadoria->hasFocus());
                d._SairGrp->click();
            });
            // This click opens the item form, so the handler above has to be registered first. The
            // same goes for each later Btn_Incluir.
            f.TFrameBotoesDeBaixo1->Btn_Incluir->click();
            // The same product and colour stored for the document: refused on saving.
            f.ClientDataSet->emptyTable();
            script.clearMessages();
            script.onForm<TFrm_DetalhesMercCortesia>([&](TFrm_DetalhesMercCortesia& d) {
                // The table in memory has just been emptied, so P1 gets past the check made on
                // leaving the field. The row stored in the database is what makes the save refuse
                // it.
                escolheProduto(d, QStringLiteral("P1"), QStringLiteral("AZ"));
                digitaESai(d.Edt_Qtde, QStringLiteral("2"));
                d.Btn_SalvarGrp->click();
                EXPECT_EQ(script.lastText(), "O código de produto já cadastrado nesta venda.");
                EXPECT_TRUE(d.isVisible());
                // The refused save leaves the item form open, so it has to be closed here for the
                // outer form to continue.
                d._SairGrp->click();
            });
            f.TFrameBotoesDeBaixo1->Btn_Incluir->click();
            EXPECT_TRUE(f.ClientDataSet->isEmpty());
            script.answer(ui::Button::Yes);
            f.TFrameBotoesDeBaixo1->Btn_Sair->click();
        });
    });

    // Prices, ICMS and CFOP defaults, the total and the checks, in a new movement.
    struct Caso {
        // True picks the second option of RgCusto, which changes the proposed price: P1 is offered
        // at 2,50 without it and at 4,00 with it.
        bool venda;
        const char* produto;
        const char* cor;
        // An empty string leaves the header field as the form filled it. "0" is a real value that
        // is typed in, and it makes the item take its product's own rate.
        const char* icmsCabecalho;
        const char* cfopCabecalho;
        const char* preco;
        const char* icms;
        // The CFOP expected in the item. One typed in the header wins, as 5949 does over the 5910
        // that P1 gets otherwise; with neither, the field stays empty.
        const char* cfop;
    };
    const Caso casos[] = {
        {false, "P1", "AZ", "", "", "2,50", "12", "5910"},        // the client's ICMS is the header's
        {true, "P1", "AZ", "", "5949", "4,00", "12", "5949"},
        {true, "P2", "UN", "", "", "0,00", "12", ""},             // inactive: 0,00
        {false, "P3", "UN", "0", "", "1,20", "4", ""},            // header 0: the product's rate
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.produto);
        naListaCortesias([&](TFrm_ConsCabCortesias& l) {
            abreCabecalho(script, l, true, [&](TFrm_CabCortesia& f) {
                codigos(f, QStringLiteral("55"));
                // Tests the first character, which is the terminator for an empty string, so an
                // empty entry types nothing.
                if (*c.icmsCabecalho)
                    f.Edt_Icms->setText(QLatin1String(c.icmsCabecalho));
                if (*c.cfopCabecalho)
                    digitaESai(f.Edt_CfOp, QLatin1String(c.cfopCabecalho));
                // The option has to be chosen before the item form opens, because the price is
                // proposed when the product is picked there.
                if (c.venda)
                    f.RgCusto->Item(1)->click();
                script.onForm<TFrm_DetalhesMercCortesia>([&](TFrm_DetalhesMercCortesia& d) {
                    escolheProduto(d, QLatin1String(c.produto), QLatin1String(c.cor));
                    EXPECT_EQ(d.Edt_Cor->text(), QLatin1String(c.cor));
                    EXPECT_EQ(d.Edt_PrUnit->text(), QLatin1String(c.preco));
                    EXPECT_EQ(d.Edt_Icms->text(), QLatin1String(c.icms));
                    EXPECT_EQ(d.Edt_CfOp->text(), QLatin1String(c.cfop));
                    script.clearMessages();
                    // Nothing but the product has been chosen yet. The quantity is checked before
                    // the price, so its message comes first and the form stays open for the next
                    // attempt.
                    d.Btn_SalvarGrp->click();
                    EXPECT_EQ(script.lastText(), "O campo quantidade não foi preenchido.");
                    digitaESai(d.Edt_Qtde, QStringLiteral("3"));
                    // The proposed price has to be cleared by hand, otherwise the check for a
                    // missing price would not be reached.
                    digitaESai(d.Edt_PrUnit, QString());
                    d.Btn_SalvarGrp->click();
                    EXPECT_EQ(script.lastText(), "O preço não foi preenchido.");
                    digitaESai(d.Edt_PrUnit, QStringLiteral("2,00"));
                    digitaESai(d.Edt_IpiValor, QStringLiteral("0,60"));
                    // 3 x 2,00 plus 0,60 of IPI. The IPI is added once to the line, not per unit.
                    EXPECT_EQ(d.LblPrecoVenda->text(), "6,60");
                    d.Btn_SalvarGrp->click();
                });
                f.TFrameBotoesDeBaixo1->Btn_Incluir->click();
                EXPECT_EQ(f.LblTotal->text(), "6,60");
                script.answer(ui::Button::Yes);
                f.TFrameBotoesDeBaixo1->Btn_Sair->click();
            });
        });
    }
    // An empty product.
    naListaCortesias([&](TFrm_ConsCabCortesias& l) {
        abreCabecalho(script, l, true, [&](TFrm_CabCortesia& f) {
            script.onForm<TFrm_DetalhesMercCortesia>([&](TFrm_DetalhesMercCortesia& d) {
                d.Btn_SalvarGrp->click();
                // With every field still untouched, the product is the first one reported.
                EXPECT_EQ(script.lastText(), "O campo produto não pode ser deixado em branco.");
                d._SairGrp->click();
            });
            f.TFrameBotoesDeBaixo1->Btn_Incluir->click();
            script.answer(ui::Button::Yes);
            f.TFrameBotoesDeBaixo1->Btn_Sair->click();
        });
    });
}

// Follows one movement through three prints: right after saving, again from the list, and once
// more after its items are gone.
TEST_F(ConsCabCortesiasTest, TheMirrorPricesEachLineWithItsFreightAndSumsWithTheIpiReturned)
{
    int numero = 0;
    naListaCortesias([&](TFrm_ConsCabCortesias& l) {
        abreCabecalho(script, l, true, [&](TFrm_CabCortesia& f) {
            codigos(f, QStringLiteral("55"));
            // The last argument runs on the item form, which lets this line get a freight of 0,50
            // per unit while the second item keeps none.
            incluiItem(f, QStringLiteral("P1"), QStringLiteral("AZ"), QStringLiteral("4"),
                       [&](TFrm_DetalhesMercCortesia& d) { digitaESai(d.Edt_Frete, QStringLiteral("0,50")); });
            incluiItem(f, QStringLiteral("P3"), QStringLiteral("UN"), QStringLiteral("2"));
            digitaESai(f.Edt_Ipi, QStringLiteral("3,75"));
            Frm_fichacortesia->DefineTexto(QStringLiteral("FRAGIL"));
            // Printed at once after the save.
            script.onForm<report::ReportPreview>([](report::ReportPreview& p) { p.BtnFechar->click(); });
            // Answers the question about printing that follows the save. The preview handler is
            // registered before the click because the preview opens within it.
            script.answer(ui::Button::Yes);
            f.TFrameBotoesDeBaixo1->Btn_Salvar->click();
            numero = f.LblBoleto->text().toInt();
        });
        EXPECT_EQ(script.pendingForms(), 0);
        const report::Document& doc = l.Espelho->QuickRep1.document();
        const QStringList linhas = faixas(doc, QStringLiteral("DetailBand1"));
        // The lines below index both entries, so a wrong count has to stop the lambda here.
        ASSERT_EQ(linhas.size(), 2);
        // (2,50 + 0,50) x 4 and (1,20 + 0) x 2
        EXPECT_TRUE(linhas[0].startsWith("P1|PARAFUSO|4|2,50|12,00|AZ|5910|0,50")) << linhas[0].toStdString();
        EXPECT_TRUE(linhas[0].contains("ACME") && linhas[0].contains("F-P1") && linhas[0].contains("L1"));
        EXPECT_TRUE(linhas[1].startsWith("P3|ARRUELA|2|1,20|2,40|UN")) << linhas[1].toStdString();
        const QStringList soma = faixas(doc, QStringLiteral("SummaryBand1"));
        ASSERT_EQ(soma.size(), 1);
        // 12,00 + 2,40. The 3,75 typed in the header is not part of this sum and is looked for
        // separately in the same band.
        EXPECT_TRUE(soma[0].contains("|14,40|")) << soma[0].toStdString();
        EXPECT_TRUE(soma[0].contains("3,75") && soma[0].contains("FRAGIL")) << soma[0].toStdString();
        // value(0) yields an empty string when the band was not printed, so the expectations fail
        // instead of reading out of range.
        const QString topo = faixas(doc, QStringLiteral("QRBand1")).value(0);
        EXPECT_TRUE(topo.contains("MARIA") && topo.contains("BRINDE") && topo.contains(QString::number(numero)))
            << topo.toStdString();

        // Printed from the list, the sums start from zero again.
        script.onForm<report::ReportPreview>([](report::ReportPreview& p) { p.BtnFechar->click(); });
        // Shift on the grid prints the current movement. Had the sums carried over from the first
        // print, the total would be 28,80.
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Shift);
        EXPECT_TRUE(faixas(l.Espelho->QuickRep1.document(), QStringLiteral("SummaryBand1")).value(0).contains("|14,40|"));

        // A movement without items: told, and no preview.
        tdb.exec(QStringLiteral("delete from MERCVENDAS where NBOLETO = %1").arg(numero));
        // The expectation below compares the whole list of messages, so the earlier ones have to
        // be cleared first.
        script.clearMessages();
        // No preview handler is registered this time, since only the message is expected. The
        // items were deleted directly in the database with the list open, so printing has to
        // notice it from there.
        l.TFrameBase1->Tblistar->click();
        EXPECT_EQ(script.texts(), QStringList{"Não tem produtos"});
    });
}

} // namespace
