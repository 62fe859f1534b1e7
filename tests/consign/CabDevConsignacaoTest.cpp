// The one-note consignment-return editor driven as a clerk does, opened by the list on a real
// database: the consignment typed and loaded, the checks of the consignment box and of the save,
// rows dropped, the leave questions, the alteration of a saved return, and the guards of the save.
#include "tests/consign/AmbienteDevConsig.h"
#include "tests/support/ReleTeste.h"

#include "db/Database.h"

#include <QAction>

namespace {

// Adds nothing to AmbienteDevConsig; the name of its own groups the tests and gives PeloRele a
// fixture to wrap, so the relayed test drives the editor with the same helpers.
class CabDevConsignacaoTest : public AmbienteDevConsig {};

// A workstation whose wire loses the answer of the return's commit (the tests' server through the
// tests' relay): told that it may have been done; the same Salvar after the return finds the return
// by its own stamp, and the consignment is never returned twice.
using ServidorCabDevConsignacao = PeloRele<CabDevConsignacaoTest>;

TEST_F(ServidorCabDevConsignacao, ADoubtfulInclusionSavedAgainIsPostedOnce)
{
    QStringList naQueda, depois;
    novaDevolucao([&](TFrm_CabDevConsignacao& f) {
        digitaConsignacao(f, "12");
        digitaESai(f.Edt_Nf, QStringLiteral("45"));
        naQueda = SalvaPerdendoAResposta(*dm, rele_, script, [&] { f.TFrameBotoesDeBaixo1->Btn_Salvar->click(); });
        // An ASSERT inside the lambda leaves the lambda, not the test; depois would then stay
        // empty and the comparison further down would fail as well.
        ASSERT_TRUE(f.isVisible()) << "the editor keeps what was typed";
        // The answer is queued ahead of the click that raises the question, because the box holds
        // the call until it is answered.
        script.answer(ui::Button::Ok);   // the earlier save was done
        salvaDevConsig(f);
        depois = script.texts();
        if (f.isVisible())
            saiDevConsig(f);
    });
    EXPECT_EQ(naQueda, QStringList{MensagemGravacaoTalvezFeita()});
    EXPECT_EQ(depois, (QStringList{"A gravação anterior foi feita: nada foi gravado de novo.",
                                   "Deseja imprimir a devolução de consignação agora ?"}));
    // One item row makes two stock movements, one for the store that gives and one for the store
    // that receives. Posted twice, the return would show 2 headers, 2 items and 4 movements.
    EXPECT_EQ(gravado("select count(*) from CABDEVCONSIG"), QStringList{"1"});
    EXPECT_EQ(gravado("select count(*) from DEVCONSIG_ITENS"), QStringList{"1"});
    EXPECT_EQ(gravado("select count(*) from LANCAMOVIM"), QStringList{"2"});
    // C01 held 10 and gives back the 7 outstanding, leaving 3; consignment 12 had 3 returned
    // before, so 3 + 7 = 10. A second posting would take these to -4 and 17.
    EXPECT_EQ(saldo("C01", "P1"), "3");
    EXPECT_EQ(devolvido(12, "P1"), "10");
}

TEST_F(CabDevConsignacaoTest, TheConsignmentLoadsWhatIsOutstandingAndTheSaveReturnsItAndClosesIt)
{
    novaDevolucao([&](TFrm_CabDevConsignacao& f) {
        EXPECT_EQ(f.windowTitle(), "Inclusão de devolução de consignação de estoque ");
        EXPECT_FALSE(f.DbDoc1->isVisible());
        EXPECT_EQ(f.Edt_Icms->text(), "0,00");
        EXPECT_TRUE(f.Edt_Data->hasFocus());
        digitaConsignacao(f, "12");
        // The fields are product, description, quantity outstanding, price, lot, a sixth value and
        // the CFOP. That sixth value is not the consignment's number: consignment 16 shows 12
        // there too. The 7 is what is left of 10 after 3 returned.
        EXPECT_EQ(linhas(f), QStringList{"P1|PARAFUSO|7|2,50|L1|12|5918"});
        EXPECT_EQ(f.LblTotalNota->text(), "17,50");
        // The stores change places: the consignee C01, which holds the goods, is the origin of the
        // return, and the sender 001 its destination.
        EXPECT_EQ(f.Edt_Loja->text(), "C01");
        EXPECT_EQ(f.LblDsFantasia->text(), "CONSIGNATARIO UM");
        EXPECT_EQ(f.Edt_LojaDest->text(), "001");
        EXPECT_EQ(f.LblDsFantasia1->text(), "LOJA UM");
        EXPECT_EQ(f.Edt_CdCom->text(), "005");
        EXPECT_EQ(f.LblComis->text(), "MARIA REPRESENTANTE");
        EXPECT_EQ(f.Edt_Icms->text(), "18,00");
        EXPECT_EQ(f.LblOperacao1->text(), "DEVOLUCAO DE CONSIGNACAO");
        for (QWidget* w : std::initializer_list<QWidget*>{f.Edt_Consig, f.Btn_Consig, f.Edt_Loja, f.Edt_LojaDest, f.Edt_CdCom})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        digitaESai(f.Edt_Nf, QStringLiteral("4x5"));
        EXPECT_EQ(f.Edt_Nf->text(), "45") << "the N.F. box takes digits only";
        salvaDevConsig(f);
        EXPECT_EQ(script.lastText(), "Deseja imprimir a devolução de consignação agora ?");
        EXPECT_FALSE(f.isVisible());
    });
    const int n = ultimaDevConsig();
    // NDOCUM is the return's own number and NDOCUM1 the consignment's. VENDE is N when the sale
    // question is left untouched, and SITUACAO stays null.
    EXPECT_EQ(gravado(QStringLiteral("select NDOCUM1, LOJAORIG, LOJADEST, CDCOM, NF, VENDE, ICMS, CFOP, SITUACAO "
                                     "from CABDEVCONSIG where NDOCUM = %1").arg(n)),
              QStringList{"12|C01|001|005|45|N|18.00|5918|<null>"});
    // The returned amount goes to QTDE_DEVOL; QUANTIDADE stays null in a return's item.
    EXPECT_EQ(gravado("select CDMRC, QUANTIDADE, QTDE_DEVOL, PRUNIT, LOTE from DEVCONSIG_ITENS"),
              QStringList{"P1|<null>|7|2.5000|L1"});
    // Ordered by the movement's key, so the order of writing is checked too: the receiving store
    // first, then the consignee, both with 7 x 2,50 = 17.50.
    EXPECT_EQ(gravado("select LOJAORG, CDMOVIM, QUANTIDADE, VALOR, NF from LANCAMOVIM order by IDLANCAMOVIM"),
              QStringList({"001|22|7|17.50|45", "C01|72|7|17.50|45"}));
    EXPECT_EQ(saldo("C01", "P1"), "3");
    EXPECT_EQ(saldo("001", "P1"), "27");
    EXPECT_EQ(devolvido(12, "P1"), "10");
    // What was returned now reaches the 10 sent, so the save itself closes the consignment, from P
    // to F.
    EXPECT_EQ(situacao(12), "F");
}

// The consignment went out under 5917 (a shipment); its return proposes the return's own operation,
// for the header and every item, by the store that issues the return's note (the current one): the
// consignee giving the goods back 5918, or 6918 across states; the sender taking them in with its own
// entry note 1918, or 2918.
TEST_F(CabDevConsignacaoTest, TheReturnProposesTheReturnsCfopByTheStoreThatIssuesIt)
{
    // Header and item both get 5917, so a code merely copied from the consignment would fail in
    // all four cases. 5918 and 1918 are not inserted here: the environment must already have them,
    // as the description check below needs a registered operation.
    tdb.exec("update CABCONSIG set CFOP = '5917' where NDOCUM = 12;"
             "update CONSIG_ITENS set CFOP = '5917' where NDOCUM = '12';"
             "insert into OPFISCAL (CFOP, DESCROP, TIPO) values ('5917', 'REMESSA EM CONSIGNACAO', 4);"
             "insert into OPFISCAL (CFOP, DESCROP, TIPO) values ('6918', 'DEVOLUCAO DE CONSIGNACAO FORA DO ESTADO', 4);"
             "insert into OPFISCAL (CFOP, DESCROP, TIPO) values ('2918', 'RETORNO DE CONSIGNACAO FORA DO ESTADO', 4)");
    const struct {
        const char* nome;
        int loja;                   // the store box: 0 the consignee C01, 1 the sender 001
        const char* estados;        // the states of 001 and C01
        const char* cfop;
    } casos[] = {
        {"o consignatário, no mesmo estado", 0, "update LOJA set ESTADO = 'RJ' where CDLOJA in ('001', 'C01')", "5918"},
        {"o consignatário, de outro estado", 0, "update LOJA set ESTADO = case CDLOJA when '001' then 'RJ' else 'SP' end", "6918"},
        {"o remetente, no mesmo estado", 1, "update LOJA set ESTADO = 'RJ' where CDLOJA in ('001', 'C01')", "1918"},
        {"o remetente, de outro estado", 1, "update LOJA set ESTADO = case CDLOJA when '001' then 'RJ' else 'SP' end", "2918"},
    };
    // Each pass sets both states again and leaves without saving, so consignment 12 is still open
    // for the next one. In the last, index 1 makes 001 the issuer, with RJ against SP, which gives
    // 2918.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        tdb.exec(QString::fromLatin1(c.estados));
        principal->ComboEmpresa->setCurrentIndex(c.loja);
        novaDevolucao([&](TFrm_CabDevConsignacao& f) {
            digitaConsignacao(f, "12");
            EXPECT_EQ(f.Edt_CfOp1->text(), c.cfop);
            EXPECT_FALSE(f.LblOperacao1->text().isEmpty()) << "a registered operation";
            EXPECT_EQ(linhas(f), QStringList{QStringLiteral("P1|PARAFUSO|7|2,50|L1|12|%1").arg(QLatin1String(c.cfop))});
            saiDevConsig(f);
        });
    }
}

TEST_F(CabDevConsignacaoTest, TheConsignmentBoxAndTheSaveRefuseWithTheirMessages)
{
    // Item values are product, sent, returned, price and lot. 13 is open but has 2 of 2 returned;
    // 14 is closed with 2 still out, so its refusal comes from the situation and not from the
    // quantities.
    consignacao(13, "001", "C01", "P", {{"P1", 2, 2, 1, "LZ"}});
    consignacao(14, "001", "C01", "F", {{"P1", 2, 0, 1, "LY"}});
    struct Caso {
        const char* nome;
        std::function<void(UiScript&, TFrm_CabDevConsignacao&)> passo;
        QStringList mensagens;
    };
    const Caso casos[] = {
        {"a closed consignment", [](UiScript&, TFrm_CabDevConsignacao& f) { digitaConsignacao(f, "14"); },
         {"Consignação inexistente ou já atendida."}},
        {"an unknown consignment", [](UiScript&, TFrm_CabDevConsignacao& f) { digitaConsignacao(f, "99"); },
         {"Consignação inexistente ou já atendida."}},
        {"the lookup closed with the box empty",
         [](UiScript& s, TFrm_CabDevConsignacao& f) {
             // The handler has to be registered before the click that opens the lookup; closing it
             // without a choice leaves the box empty, and that is what brings the message.
             s.onForm<TFrm_TelaCampo>([](TFrm_TelaCampo& t) {
                 EXPECT_EQ(t.windowTitle(), "Pesquisar por Loja");
                 t.close();
             });
             f.Btn_Consig->click();
         },
         {"Não é possivel gravar uma devolução de consignação sem o número da consignação."}},
        {"nothing outstanding",
         [](UiScript&, TFrm_CabDevConsignacao& f) {
             // Consignment 13 passes the box's check, as it is still P, and is told to have no
             // products; the save that follows is stopped for lack of rows.
             digitaConsignacao(f, "13");
             f.TFrameBotoesDeBaixo1->Btn_Salvar->click();
         },
         {"A consignação escolhida não tem produtos associados.", "Os produtos não foram incluidos."}},
        {"the save before any consignment",
         [](UiScript&, TFrm_CabDevConsignacao& f) { f.TFrameBotoesDeBaixo1->Btn_Salvar->click(); },
         {"A empresa de destino está igual á empresa de origem."}},
        {"the boxes' context item opens the consignment lookup",
         [](UiScript& s, TFrm_CabDevConsignacao& f) {
             s.onForm<TFrm_TelaCampo>([](TFrm_TelaCampo& t) {
                 EXPECT_EQ(t.windowTitle(), "Pesquisar por Loja");
                 t.close();
             });
             f.Edt_LojaDest->actions().value(0)->trigger();
         },
         {"Não é possivel gravar uma devolução de consignação sem o número da consignação."}},
        {"an item before any consignment",
         [](UiScript&, TFrm_CabDevConsignacao& f) { f.TFrameBotoesDeBaixo1->Btn_Incluir->click(); },
         {"Informe a empresa de destino."}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        novaDevolucao([&](TFrm_CabDevConsignacao& f) {
            script.clearMessages();
            c.passo(script, f);
            EXPECT_EQ(script.texts(), c.mensagens);
            EXPECT_EQ(f.Modelo->rowCount(), 0);
            saiDevConsig(f);
        });
    }
    EXPECT_EQ(gravado("select count(*) from CABDEVCONSIG"), QStringList{"0"});
    EXPECT_EQ(gravado("select NDOCUM, SITUACAO from CABCONSIG order by NDOCUM"), QStringList({"12|P", "13|P", "14|F"}));
}

TEST_F(CabDevConsignacaoTest, ADroppedRowIsNotReturnedAndAnEmptyReturnAsksTwiceBeforeLeaving)
{
    // The opening total is 5 x 3 for P1 plus (4 - 1) x 2 for P2 = 21,00; without P1, 6,00 is left.
    consignacao(16, "001", "C01", "P", {{"P1", 5, 0, 3, "LA"}, {"P2", 4, 1, 2, "LB"}});
    novaDevolucao([&](TFrm_CabDevConsignacao& f) {
        digitaConsignacao(f, "16");
        EXPECT_EQ(f.Modelo->rowCount(), 2);
        EXPECT_EQ(f.LblTotalNota->text(), "21,00");
        naLinha(f, "P1");
        script.answer(ui::Button::Yes);
        f.TFrameBotoesDeBaixo1->Btn_Excluir->click();
        // The two spaces before the question mark are where the document number would stand; an
        // inclusion has none yet.
        EXPECT_EQ(script.lastText(), "Deseja excluir o produto P1 do documento  ?");
        EXPECT_EQ(linhas(f), QStringList{"P2|PORCA|3|2,00|LB|12|5918"});
        EXPECT_EQ(f.LblTotalNota->text(), "6,00");
        salvaDevConsig(f);
    });
    EXPECT_EQ(gravado("select CDMRC, QTDE_DEVOL from DEVCONSIG_ITENS"), QStringList{"P2|3"});
    // P1 was not posted, so its 5 are still out and the consignment stays P although P2 is now
    // fully returned.
    EXPECT_EQ(devolvido(16, "P1"), "0");
    EXPECT_EQ(situacao(16), "P");

    novaDevolucao([&](TFrm_CabDevConsignacao& f) {
        script.clearMessages();
        // Two answers for two questions, in the order they come: leave, then lose the empty
        // return. No to the second calls the exit off.
        script.answer(ui::Button::Yes);
        script.answer(ui::Button::No);
        f.TFrameBotoesDeBaixo1->Btn_Sair->click();
        EXPECT_EQ(script.texts(), QStringList({"Deseja sair ?",
                                               "Esta devolução de consignação não tem produtos. Caso saia agora ela "
                                               "será excluída. Confirma ?"}));
        EXPECT_TRUE(f.isVisible()) << "No keeps the window";
        saiDevConsig(f);
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(gravado("select count(*) from CABDEVCONSIG"), QStringList{"1"});
}

TEST_F(CabDevConsignacaoTest, TheIcmsBoxIsRewrittenWithTwoDecimalsAndSavedWithThemOrNull)
{
    const std::pair<const char*, const char*> casos[] = {{"17", "17.00"}, {"17,5", "17.50"}, {"", "<null>"}};
    for (const auto& [digitado, gravadoIcms] : casos) {
        SCOPED_TRACE(digitado);
        consignacao(40, "001", "C01", "P", {{"P3", 3, 0, 1, "LI"}});
        novaDevolucao([&](TFrm_CabDevConsignacao& f) {
            digitaConsignacao(f, "40");
            digitaESai(f.Edt_Icms, QString::fromLatin1(digitado));
            // The empty case needs its own branch: leaving the box puts 0,00 there, so it is
            // cleared again by code for the save to meet an empty box and store null, not zero.
            if (*digitado) {
                EXPECT_EQ(f.Edt_Icms->text(), QString::fromLatin1(digitado).size() > 2 ? "17,50" : "17,00");
            } else {
                EXPECT_EQ(f.Edt_Icms->text(), "0,00");
                f.Edt_Icms->clear();   // a box emptied after it was left
            }
            salvaDevConsig(f);
        });
        EXPECT_EQ(gravado(QStringLiteral("select ICMS from CABDEVCONSIG where NDOCUM = %1").arg(ultimaDevConsig())),
                  QStringList{QString::fromLatin1(gravadoIcms)});
        // The next pass creates consignment 40 again, so its rows must go, items ahead of headers.
        // CONSIG_ITENS keeps NDOCUM as text, hence the quotes there and not in CABCONSIG.
        tdb.exec("delete from DEVCONSIG_ITENS; delete from CABDEVCONSIG; delete from LANCAMOVIM; "
                 "delete from CONSIG_ITENS where NDOCUM = '40'; delete from CABCONSIG where NDOCUM = 40");
    }
}

TEST_F(CabDevConsignacaoTest, AnAlterationStoresTheSaleAnswerAndTouchesNothingElse)
{
    const int n = devolve(12, ItensPendentesConsignacao(transacao(), 12));
    // A value put straight into NFE, to prove that the alteration does not wipe a column it does
    // not edit.
    tdb.exec(QStringLiteral("update CABDEVCONSIG set NFE = 901 where NDOCUM = %1").arg(n));
    // Taken after the NFE update and compared at the end; it cannot cover VENDE or OBS, which the
    // alteration does change.
    const QStringList antes = estadoDevConsig();
    naListaDevConsig([&](TFrm_ConsultaDevConsignacao& l) {
        // Registered first, run later: the Return key sent to the grid below is what opens the
        // editor.
        script.onForm<TFrm_CabDevConsignacao>([&](TFrm_CabDevConsignacao& f) {
            EXPECT_EQ(f.windowTitle(), "Alteração de devolução de consignação da empresa C01");
            EXPECT_EQ(f.DbDoc1->text(), QString::number(n));
            EXPECT_EQ(f.Edt_Consig->text(), "12");
            EXPECT_EQ(f.Edt_Icms->text(), "18,00");
            EXPECT_EQ(linhas(f), QStringList{"P1|PARAFUSO|7|2,50|L1|12|5918"});
            for (QWidget* w : std::initializer_list<QWidget*>{f.Edt_Consig, f.Edt_Nf, f.Edt_Icms, f.Edt_Loja, f.Edt_LojaDest,
                                                               f.TFrameBotoesDeBaixo1->Btn_Alterar,
                                                               f.TFrameBotoesDeBaixo1->Btn_Excluir})
                EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
            QTest::keyClick(f.RgVende->Item(0), Qt::Key_Space);
            f.MemoObs->setFocus();
            digita(f.MemoObs, QStringLiteral("conferido"));
            salvaDevConsig(f);
            EXPECT_FALSE(f.isVisible());
        });
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Return);
    });
    EXPECT_EQ(gravado(QStringLiteral("select VENDE, OBS, NFE, ICMS, NF from CABDEVCONSIG where NDOCUM = %1").arg(n)),
              QStringList{"S|conferido|901|18.00|77"});
    EXPECT_EQ(estadoDevConsig(), antes);
}

// The clerk opens the return from the list; another desk changes or deletes it and commits; the
// clerk's save is refused in words, the form keeps what was typed and the other's work stays.
TEST_F(CabDevConsignacaoTest, AReturnChangedAtAnotherDeskSinceTheListReadItIsNotSavedOver)
{
    // fica shows whose work survives: N|DA OUTRA MESA has the other desk's observation and the
    // sale answer as first saved, with neither the clerk's S nor conferido.
    const struct {
        const char* caso;
        const char* outra;     // what the other desk commits (%1 the number)
        QString mensagem;
        const char* fica;      // the stored answer and observation afterwards, empty for none
    } casos[] = {
        {"alterada", "update CABDEVCONSIG set OBS = 'DA OUTRA MESA' where NDOCUM = %1", RegistroLido::MensagemAlterado(),
         "N|DA OUTRA MESA"},
        {"excluída", "delete from DEVCONSIG_ITENS where NDOCUM = '%1'; delete from CABDEVCONSIG where NDOCUM = %1",
         RegistroLido::MensagemExcluido(), ""},
    };
    // The altered return stays in the database, so the second pass takes consignment 41 instead of
    // reusing 40.
    int consignacaoDoCaso = 40;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        const int c = consignacaoDoCaso++;
        consignacao(c, "001", "C01", "P", {{"P1", 4, 0, 2, "LA"}});
        const int n = devolve(c, {item("P1", 1, 2)});
        naListaDevConsig([&](TFrm_ConsultaDevConsignacao& l) {
            script.onForm<TFrm_CabDevConsignacao>([&](TFrm_CabDevConsignacao& f) {
                // Runs with the editor already open on the row the list read, so the save is where
                // the change is met. arg() replaces all the %1 marks, in both deletes of the
                // second case.
                tdb.exec(QString::fromLatin1(caso.outra).arg(n));
                QTest::keyClick(f.RgVende->Item(0), Qt::Key_Space);
                f.MemoObs->setFocus();
                digita(f.MemoObs, QStringLiteral("conferido"));
                script.clearMessages();
                f.TFrameBotoesDeBaixo1->Btn_Salvar->click();
                EXPECT_EQ(script.texts(), QStringList{caso.mensagem});
                EXPECT_TRUE(f.isVisible());
                EXPECT_EQ(f.RgVende->ItemIndex(), 0);
                EXPECT_EQ(f.MemoObs->toPlainText(), "conferido");
                saiDevConsig(f);
            });
            // The return of the first pass is still listed in the second; Ctrl+End goes to the
            // last row, where the new one is.
            QTest::keyClick(l.Dbg_Grid, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClick(l.Dbg_Grid, Qt::Key_Return);
        });
        EXPECT_EQ(gravado(QStringLiteral("select VENDE, OBS from CABDEVCONSIG where NDOCUM = %1").arg(n)),
                  *caso.fica ? QStringList{QString::fromLatin1(caso.fica)} : QStringList());
    }
}

TEST_F(CabDevConsignacaoTest, TheSaveTakesNoMoreThanIsOutstandingAndAFailedSaveKeepsNothing)
{
    const QStringList antes = estadoDevConsig();
    novaDevolucao([&](TFrm_CabDevConsignacao& f) {
        digitaConsignacao(f, "12");
        // The loaded row once more, as a second workstation's return would leave it.
        MemTable& t = *f.ClientDataSet;
        // Written straight into the editor's table, past the item box: 7 loaded plus 2 here make 9
        // of P1 against 7 outstanding. Neither row exceeds the limit alone, so the save has to add
        // up the rows of a product.
        t.append();
        t.fieldByName("CdMrc") = QStringLiteral("P1");
        t.fieldByName("QTDE_DEVOL") = 2.0;
        t.fieldByName("Preco") = 2.5;
        t.post();
        script.clearMessages();
        f.TFrameBotoesDeBaixo1->Btn_Salvar->click();
        EXPECT_TRUE(script.lastText().startsWith(kRestanteExcedidoDevConsig)) << script.lastText().toStdString();
        EXPECT_TRUE(script.lastText().contains(QStringLiteral("P1")));
        EXPECT_TRUE(f.isVisible());
        saiDevConsig(f);
    });
    EXPECT_EQ(estadoDevConsig(), antes);
}

// A line whose product ends in half a cent (346,5 x 98.765,43 = 34.222.221,495): the note's total
// is the line rounded once (a floating product gives ,49).
TEST_F(CabDevConsignacaoTest, AHalfCentLineMakesTheTotalRoundedOnce)
{
    consignacao(30, "001", "C01", "P", {{"P1", 346.5, 0, 1, "L1"}}, 346);
    // Replaces the price 1 the item was made with, before the editor loads the consignment.
    tdb.exec("update CONSIG_ITENS set CUSTO = 98765.43 where NDOCUM = '30'");
    novaDevolucao([&](TFrm_CabDevConsignacao& f) {
        digitaConsignacao(f, "30");
        EXPECT_EQ(f.LblTotalNota->text(), "34.222.221,50");
        salvaDevConsig(f);
    });
}

} // namespace
