// The consignment editor with real widgets on a real database: the header typed and checked, the
// products added through the item dialog, the save that posts them; the alteration that posts only
// what is new and takes a stored item back at once; and the failed save that leaves nothing.
#include "tests/consign/DevolucaoTeste.h"
#include "tests/consign/AmbienteConsignacao.h"
#include "tests/support/ReleTeste.h"

#include "consign/DevolucaoConsignacao.h"
#include "consign/Unt_CabConsignacao.h"
#include "consign/Unt_DetalhesMercConsig.h"
#include "core/ErroAplicacao.h"
#include "core/TelaPar.h"
#include "core/UntFrameBotoesDeBaixo.h"
#include "db/MemTable.h"

#include <QAction>
#include <QDateEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace {

// Types into the editor and its item dialog with real key presses. saiDoCodigo and saiCom clear
// the script's messages before they type, so what they return belongs to that one field and an
// empty list means that it was accepted.
class CabConsignacaoTest : public AmbienteConsignacao {
protected:
    // Types a product into the dialog, Enter through its fields, Enter in the price adds it.
    QStringList adiciona(TFrm_DetalhesMercConsig& i, const char* codigo, const char* qtde)
    {
        // A refused code ends the attempt here. Typing on would send the quantity to a dialog that
        // still waits for a valid product.
        const QStringList recusa = saiDoCodigo(i, codigo);
        if (!recusa.isEmpty())
            return recusa;
        // The quantity box already holds a text such as "0,00", so it is selected and the typing
        // replaces it.
        i.Edt_Qtde->selectAll();
        digita(i.Edt_Qtde, qtde);
        enter(i.Edt_Qtde);
        enter(i.Edt_PrVenda);
        // The messages have been gathered since the code was typed, so a refusal given at the
        // final Enter is returned too.
        return script.texts();
    }
    // The product's code typed and left with Enter; the messages it gave.
    QStringList saiDoCodigo(TFrm_DetalhesMercConsig& i, const char* codigo)
    {
        script.clearMessages();
        i.Edt_codigo->setFocus();
        i.Edt_codigo->clear();
        digita(i.Edt_codigo, codigo);
        enter(i.Edt_codigo);
        return script.texts();
    }
    // One text per item, such as "P1|5|2.5|17.5|5917". An item without ICMS and CFOP ends in two
    // bars with nothing between or after them, which shows a rate left unset apart from a rate of
    // 0.
    QStringList itensDaLista(TFrm_CabConsignacao& d)
    {
        QStringList r;
        for (const ItemConsignacao& i : d.ItensDaLista())
            r << i.produto + "|" + QString::number(i.quantidade) + "|" + QString::number(i.custo) + "|"
                     + i.icms.toString() + "|" + i.cfop;
        return r;
    }
    // The messages the field gave when left with Enter.
    QStringList saiCom(QWidget* campo, const QString& texto)
    {
        script.clearMessages();
        campo->setFocus();
        // Only line edits are emptied first. A date box is not a QLineEdit: its digits are typed
        // as ddMMyyyy over the date already there.
        if (auto* e = qobject_cast<QLineEdit*>(campo))
            e->clear();
        digita(campo, texto);
        enter(campo);
        return script.texts();
    }
    static void clica(TBotaoPainel* botao) { botao->click(); }
    // Shown as the list shows it, its first events handled.
    static void mostra(QDialog& d)
    {
        // Focus and other queued events are handled before the test goes on, because the checks
        // that follow ask which field has the focus.
        d.show();
        QCoreApplication::processEvents();
    }
};

// Follows one consignment from an empty editor to the rows it leaves in the database. Each field
// is first given a value that must be refused and then a good one, so the final save also proves
// that the refusals left nothing behind in the header.
TEST_F(CabConsignacaoTest, ATypedConsignmentWithItsProductsIsSavedAndPosted)
{
    TFrm_CabConsignacao d;
    d.PreparaInclusao();
    mostra(d);
    EXPECT_EQ(d.windowTitle(), "Inclusão de Consignação de estoque da empresa 001   -  MATRIZ");
    EXPECT_EQ(d.Edt_Icms->text(), "0");
    EXPECT_EQ(d.LblTotal->text(), "0,00");
    EXPECT_TRUE(d.Edt_Data->hasFocus());

    script.clearMessages();
    clica(d.FrameBotoes->Btn_Incluir);
    EXPECT_EQ(script.texts(), QStringList{"Informe a empresa de destino."});
    clica(d.FrameBotoes->Btn_Salvar);
    // The messages were not cleared between the two clicks, so the list holds the one from
    // "Incluir" followed by the one from "Salvar".
    EXPECT_EQ(script.texts(), (QStringList{"Informe a empresa de destino.", "Informe o empresa de destino."}));

    // A date after today is refused when left; three days ago is kept.
    d.Edt_Data->setFocus();
    const QDate amanha = QDate::currentDate().addDays(1), antes = QDate::currentDate().addDays(-3);
    EXPECT_EQ(saiCom(d.Edt_Data, amanha.toString("ddMMyyyy")),
              QStringList{"A data da consignação não pode ser maior do que a data do sistema."});
    // A refused date keeps the focus, so the clerk cannot move on with it.
    EXPECT_TRUE(d.Edt_Data->hasFocus());
    EXPECT_EQ(saiCom(d.Edt_Data, antes.toString("ddMMyyyy")), QStringList{});
    EXPECT_EQ(d.Edt_Data->date(), antes);

    // An unknown store and the origin itself leave the name empty and the rate at 0. The code c01,
    // typed in small letters, is found as C01 and brings its name and its PERCICMS, shown as 17,5.
    const struct { const char* codigo; const char* mensagem; const char* nome; const char* icms; } destinos[] = {
        {"9ZZ", "A empresa não foi cadastrada.", "", "0"},
        {"001", "A empresa de destino não pode ser igual a de origem. ", "", "0"},
        {"c01", nullptr, "CONSIGNADO UM", "17,5"},
    };
    for (const auto& c : destinos) {
        SCOPED_TRACE(c.codigo);
        EXPECT_EQ(saiCom(d.Edt_Loja, c.codigo), c.mensagem ? QStringList{c.mensagem} : QStringList{});
        EXPECT_EQ(d.LblDsFantasia->text(), c.nome);
        EXPECT_EQ(d.Edt_Icms->text(), c.icms);
    }
    // An accepted destination sends the focus on to the representative.
    EXPECT_TRUE(d.Edt_CdCom->hasFocus());
    EXPECT_EQ(saiCom(d.Edt_CdCom, "R99"),
              QStringList{"O código do representante não foi encontrado ou então ele pode estar como inativo."});
    EXPECT_EQ(saiCom(d.Edt_CdCom, "r07"), QStringList{});
    EXPECT_EQ(d.LblComis->text(), "RITA");
    // Digits only in the N.F. and the ICMS; Enter in the ICMS goes on to the CFOP, the rate kept with
    // its two decimals.
    EXPECT_EQ(saiCom(d.Edt_Nf, "45a21"), QStringList{});
    // The letter is dropped as it is typed and the digits around it are kept.
    EXPECT_EQ(d.Edt_Nf->text(), "4521");
    d.Edt_Icms->setFocus();
    // The cursor goes to the end without selecting, so the Enter that follows leaves the proposed
    // rate as it stands.
    d.Edt_Icms->end(false);
    enter(d.Edt_Icms);
    EXPECT_EQ(d.Edt_Icms->text(), "17,5");
    EXPECT_TRUE(d.Edt_Cfop->hasFocus());
    EXPECT_EQ(script.texts(), QStringList{});
    EXPECT_EQ(saiCom(d.Edt_Cfop, "5999"), QStringList{"Operação não cadastrada."});
    // A CFOP that is not registered is wiped from the box, unlike the date, which stays there to
    // be corrected.
    EXPECT_EQ(d.Edt_Cfop->text(), "");
    EXPECT_EQ(saiCom(d.Edt_Cfop, "5917"), QStringList{});
    EXPECT_EQ(d.LblCfop->text(), "REMESSA EM CONSIGNACAO");
    // Supplier 4 exists but has type F, so the lookup for a carrier does not find it. Supplier 3
    // has type T.
    EXPECT_EQ(saiCom(d.Edt_Transp, "4"), QStringList{"O código do transportador não foi encontrado."});
    EXPECT_EQ(saiCom(d.Edt_Transp, "3"), QStringList{});
    EXPECT_EQ(d.LblTransp->text(), "TRANSPORTES RAPIDOS");

    script.clearMessages();
    clica(d.FrameBotoes->Btn_Salvar);
    // The header is complete by now, so the missing products are the one thing left to stop the
    // save.
    EXPECT_EQ(script.texts(), QStringList{"Os produtos não foram incluidos."});

    // The dialog runs inside the click on "Incluir" further down, so its script has to be queued
    // first. The pendingForms check after the click proves that it ran.
    script.onForm<TFrm_DetalhesMercConsig>([&](TFrm_DetalhesMercConsig& i) {
        EXPECT_EQ(i.windowTitle(), "Inclusão de produtos da consignacao");
        EXPECT_EQ(adiciona(i, "P1", "5"), QStringList{});
        EXPECT_EQ(adiciona(i, "P2", "3"), QStringList{});
        i.Btn_Sair->click();
    });
    clica(d.FrameBotoes->Btn_Incluir);
    EXPECT_EQ(script.pendingForms(), 0);
    // The destination's and the editor's proposals: ICMS 17,5, CFOP 5917, each product's price.
    EXPECT_EQ(itensDaLista(d), (QStringList{"P1|5|2.5|17.5|5917", "P2|3|1.75|17.5|5917"}));
    // 5 × 2,50 = 12,50 and 3 × 1,75 = 5,25, which add up to 17,75.
    EXPECT_EQ(d.LblTotal->text(), "17,75");
    // The second option of each group is chosen, so that the M and the 1 stored below come from
    // the clicks and not from the starting choice.
    QTest::mouseClick(d.RgTipo->Item(1), Qt::LeftButton);
    QTest::mouseClick(d.RgFrete->Item(1), Qt::LeftButton);
    // The notes are on the second page, which must be in front before its box can take keys.
    d.PageControl1->setCurrentIndex(1);
    digita(d.MemoObs, "FEIRA DE MAIO");

    script.clearMessages();
    clica(d.FrameBotoes->Btn_Salvar);
    EXPECT_EQ(script.texts(), QStringList{});
    // Stops the test if nothing was saved, since the number is part of the movements expected
    // below.
    ASSERT_GT(d.NumeroGravado, 0);
    const QString n = QString::number(d.NumeroGravado);
    EXPECT_EQ(gravado("select DTDOCUM, LOJAORIG, LOJADEST, NF, NFE, CDCOM, ICMS, CFOP, CDTRANSPORTADOR, TIPO, "
                      "CONTAFRETE, SITUACAO, OBS, USUARIOCAD from CABCONSIG"),
              QStringList{antes.toString(Qt::ISODate) + " 00:00:00.000|001|C01|4521|0|R07|17.50|5917|3|M|1|P|FEIRA DE MAIO|ANA"});
    // Each product gives two movements: code 70 from the origin to the destination and code 20
    // with the two stores exchanged. VALOR is quantity times price, 5 × 2,50 = 12,50 for P1, and
    // NDCASS carries the consignment's number.
    EXPECT_EQ(gravado("select CDMRC, LOJAORG, LOJADES, CDMOVIM, QUANTIDADE, VALOR, NDCASS, NF from LANCAMOVIM "
                      "order by IDLANCAMOVIM"),
              (QStringList{"P1|001|C01|70|5|12.50|" + n + "|4521", "P1|C01|001|20|5|12.50|" + n + "|4521",
                           "P2|001|C01|70|3|5.25|" + n + "|4521", "P2|C01|001|20|3|5.25|" + n + "|4521"}));
    // P1 falls from 20 to 15 and P2 from 10 to 7, and C01 gets rows of its own with 5 and 3. The
    // CX row of P1 stays at 7, because the empty colour is the one that moves.
    EXPECT_EQ(saldos(), (QStringList{"P1||001|15", "P1||C01|5", "P1|CX|001|7", "P2||001|7", "P2||C01|3",
                                     "P3||001|5"}));
}

// A workstation whose wire loses the answer of its consignment's commit (the tests' server through
// the tests' relay): told that it may have been done; the same Salvar after the return finds the
// consignment by its own stamp and posts nothing twice.
using ServidorCabConsignacao = PeloRele<CabConsignacaoTest>;

TEST_F(ServidorCabConsignacao, ADoubtfulInclusionSavedAgainIsPostedOnce)
{
    TFrm_CabConsignacao d;
    d.PreparaInclusao();
    mostra(d);
    EXPECT_EQ(saiCom(d.Edt_Loja, "c01"), QStringList{});
    EXPECT_EQ(saiCom(d.Edt_CdCom, "r07"), QStringList{});
    EXPECT_EQ(saiCom(d.Edt_Cfop, "5917"), QStringList{});
    script.onForm<TFrm_DetalhesMercConsig>([&](TFrm_DetalhesMercConsig& i) {
        EXPECT_EQ(adiciona(i, "P1", "5"), QStringList{});
        i.Btn_Sair->click();
    });
    clica(d.FrameBotoes->Btn_Incluir);
    // The click is made while the relay loses the answer to the commit, so the editor cannot know
    // whether the consignment was stored and says so.
    EXPECT_EQ(SalvaPerdendoAResposta(*dm, rele_, script, [&] { clica(d.FrameBotoes->Btn_Salvar); }),
              QStringList{MensagemGravacaoTalvezFeita()});
    ASSERT_TRUE(d.isVisible()) << "the editor keeps what was typed";
    // This second click must recognise what the first one stored. If it posted again, there would
    // be two headers, four movements and P1 at 10 instead of 15.
    clica(d.FrameBotoes->Btn_Salvar);
    EXPECT_EQ(script.texts(), QStringList{"A gravação anterior foi feita: nada foi gravado de novo."});
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(gravado("select count(*) from CABCONSIG"), QStringList{"1"});
    EXPECT_EQ(gravado("select CDMRC, CDMOVIM, QUANTIDADE from LANCAMOVIM order by IDLANCAMOVIM"),
              (QStringList{"P1|70|5", "P1|20|5"}));
    EXPECT_EQ(saldos(), (QStringList{"P1||001|15", "P1||C01|5", "P1|CX|001|7", "P2||001|10", "P3||001|5"}));
}

// Opens the item dialog from a stored consignment and tries codes it must turn down. Two items at
// the end show that none of the attempts reached the list.
TEST_F(CabConsignacaoTest, TheItemDialogProposesChecksAndClears)
{
    const int n = consignacaoGravada();
    TFrm_CabConsignacao d;
    d.PreparaAlteracao(n);
    mostra(d);
    // The stored consignment's own ICMS is the editor's: 12 goes to every new item.
    script.onForm<TFrm_DetalhesMercConsig>([&](TFrm_DetalhesMercConsig& i) {
        // P3 has a stock row at 001 but an inactive one, and P9 does not exist. Both get the same
        // message and keep the focus on the code.
        for (const char* codigo : {"P3", "P9"}) {
            EXPECT_EQ(saiDoCodigo(i, codigo), QStringList{"O produto não está cadastrado na empresa."}) << codigo;
            EXPECT_TRUE(i.Edt_codigo->hasFocus());
        }
        // P1 is in the stored consignment, so it is refused as soon as its code is left, before a
        // quantity can be typed.
        EXPECT_EQ(saiDoCodigo(i, "P1"), QStringList{"O produto já foi consignado."});
        EXPECT_TRUE(i.Edt_codigo->hasFocus());
        // With the code emptied, the dialog's own save has to notice it, since no exit check has
        // run on a typed code.
        i.Edt_codigo->clear();
        script.clearMessages();
        i.Btn_Salvar->click();
        EXPECT_EQ(script.texts(), QStringList{"o código do produto está vazio."});
    });
    clica(d.FrameBotoes->Btn_Incluir);
    EXPECT_EQ(d.ItensDaLista().size(), 2);
}

// An alteration treats an item in two ways. One already stored is taken back in the database as
// soon as the clerk confirms, while one added in the open editor lives in the list until "Salvar".
// P2 goes through both.
TEST_F(CabConsignacaoTest, AnAlterationPostsTheNewProductAndTakesAStoredOneBackAtOnce)
{
    const int n = consignacaoGravada("F");
    const QString ns = QString::number(n);
    // The NFE is set behind the editor's back. Finding 31 again after the save shows that an
    // alteration keeps it and does not write the 0 of a new consignment.
    tdb.exec("update CABCONSIG set NFE = 31");
    TFrm_CabConsignacao d;
    d.PreparaAlteracao(n);
    mostra(d);
    EXPECT_EQ(d.windowTitle(), "Alteração de Consignação da empresa 001   -  MATRIZ");
    EXPECT_EQ(d.LblDocumento->text(), ns);
    EXPECT_EQ(d.Edt_Loja->text(), "C01");
    EXPECT_EQ(d.LblDsFantasia->text(), "CONSIGNADO UM");
    EXPECT_EQ(d.LblComis->text(), "RITA");
    // The second option stands for the stored F. Choosing the first one later is what turns it
    // into P.
    EXPECT_EQ(d.RgSituacao->ItemIndex(), 1);
    // The destination and the date are locked on a stored consignment, whose movements were
    // already posted with them.
    EXPECT_FALSE(d.Edt_Loja->isEnabled());
    EXPECT_FALSE(d.Edt_Data->isEnabled());
    EXPECT_EQ(d.LblTotal->text(), "17,75");

    // P2, stored: asked, then taken back and committed at once.
    ASSERT_TRUE(d.Itens->locate("CDMRC", "P2"));
    script.clearMessages();
    script.answer(ui::Button::Yes);
    clica(d.FrameBotoes->Btn_Excluir);
    EXPECT_EQ(script.texts(), QStringList{"Deseja excluir o produto P2 do documento " + ns + " ?"});
    // The item and both its movements are gone without a "Salvar". The 3 units are back at 001, 7
    // + 3 = 10, and the row at C01 stays with 0.
    EXPECT_EQ(gravado("select CDMRC from CONSIG_ITENS"), QStringList{"P1"});
    EXPECT_EQ(gravado("select CDMRC, CDMOVIM from LANCAMOVIM order by IDLANCAMOVIM"), (QStringList{"P1|70", "P1|20"}));
    EXPECT_EQ(saldos(), (QStringList{"P1||001|15", "P1||C01|5", "P1|CX|001|7", "P2||001|10", "P2||C01|0",
                                     "P3||001|5"}));

    // P2 again and P3 is not active: P2 added in the open editor, then removed: only the list.
    script.onForm<TFrm_DetalhesMercConsig>([&](TFrm_DetalhesMercConsig& i) {
        EXPECT_EQ(adiciona(i, "P2", "4"), QStringList{});
        // The same product is refused a second time, so the list below keeps the 4 of the first
        // attempt and is not raised to 5.
        EXPECT_EQ(adiciona(i, "P2", "1"), QStringList{"Produto já consignado."});
        i.Btn_Sair->click();
    });
    clica(d.FrameBotoes->Btn_Incluir);
    // P1 was stored without ICMS and CFOP and is shown that way. The new P2 takes the editor's 12
    // and 5917.
    EXPECT_EQ(itensDaLista(d), (QStringList{"P1|5|2.5||", "P2|4|1.75|12|5917"}));
    ASSERT_TRUE(d.Itens->locate("CDMRC", "P2"));
    script.answer(ui::Button::Yes);
    clica(d.FrameBotoes->Btn_Excluir);
    EXPECT_EQ(itensDaLista(d), QStringList{"P1|5|2.5||"});
    // Index 3 is P2 at store 001, after the three rows of P1. It still has 10, because the removed
    // item had not been posted.
    EXPECT_EQ(saldos().at(3), "P2||001|10");

    script.onForm<TFrm_DetalhesMercConsig>([&](TFrm_DetalhesMercConsig& i) {
        EXPECT_EQ(adiciona(i, "P2", "2"), QStringList{});
        i.Btn_Sair->click();
    });
    clica(d.FrameBotoes->Btn_Incluir);
    // Changes the situation from F back to P, which the stored header below must show.
    QTest::mouseClick(d.RgSituacao->Item(0), Qt::LeftButton);
    script.clearMessages();
    clica(d.FrameBotoes->Btn_Salvar);
    EXPECT_EQ(script.texts(), QStringList{});
    EXPECT_EQ(gravado("select SITUACAO, NFE, NF, LOJADEST, CDCOM, USUARIOALT from CABCONSIG"),
              QStringList{"P|31|777|C01|R07|ANA"});
    // The save leaves P1's ICMS and CFOP null: the editor's proposals go to the new item and not
    // to the one stored before.
    EXPECT_EQ(gravado("select CDMRC, QUANTIDADE, ICMS, CFOP from CONSIG_ITENS order by CDMRC"),
              (QStringList{"P1|5|<null>|<null>", "P2|2|12.00|5917"}));
    // Two movements of P1 from the first posting and two of the new P2. Posting the whole list
    // again would have given six.
    EXPECT_EQ(gravado("select count(*) from LANCAMOVIM"), QStringList{"4"});
    EXPECT_EQ(saldos(), (QStringList{"P1||001|15", "P1||C01|5", "P1|CX|001|7", "P2||001|8", "P2||C01|2",
                                     "P3||001|5"}));
}

TEST_F(CabConsignacaoTest, AReturnedItemStaysAndAnEmptyListSaysSo)
{
    const int n = consignacaoGravada();
    // One unit is marked as returned directly in the item, which is enough for the editor to
    // refuse its removal.
    tdb.exec("update CONSIG_ITENS set QTDE_DEVOL = 1 where CDMRC = 'P1'");
    TFrm_CabConsignacao d;
    d.PreparaAlteracao(n);
    mostra(d);
    ASSERT_TRUE(d.Itens->locate("CDMRC", "P1"));
    script.clearMessages();
    // No answer is queued for this click: the refusal comes without the question that precedes a
    // normal removal.
    clica(d.FrameBotoes->Btn_Excluir);
    EXPECT_EQ(script.texts(), QStringList{"Produto não pode ser excluido pois já houve devolução."});
    EXPECT_EQ(gravado("select count(*) from CONSIG_ITENS"), QStringList{"2"});

    // In a new consignment with no products there is no row to remove, and the button reports
    // that.
    TFrm_CabConsignacao vazia;
    vazia.PreparaInclusao();
    mostra(vazia);
    script.clearMessages();
    clica(vazia.FrameBotoes->Btn_Excluir);
    EXPECT_EQ(script.texts(), QStringList{"Arquivo Vazio."});
}

// Makes the save fail in two ways, by a locked row and by an error during the postings. In both,
// the tables must stay empty, the balances unchanged and the editor's list complete, so that the
// clerk can try again.
TEST_F(CabConsignacaoTest, ARefusedSaveLeavesTheDatabaseAsItWasAndTheListWhole)
{
    // The first case has nothing to prepare, because its lock must be held by a connection that is
    // still open during the save. That is done in the loop. The second leaves a trigger in the
    // database, so it has to come last.
    const struct { const char* oque; std::function<void()> falha; } casos[] = {
        {"a stock row locked at another workstation", [] {}},
        {"an error halfway", [&] {
             tdb.exec("create exception EX_CONSIG_TESTE 'falha de teste';");
             auto outra = tdb.connectAgain();
             // The trigger fails on P2, the second item, when the movements of P1 have already
             // been written. The save therefore has work of its own to undo.
             outra->execute("create trigger TG_CONSIG_TESTE for LANCAMOVIM before insert as begin "
                            "if (new.CDMRC = 'P2') then exception EX_CONSIG_TESTE; end");
             // The trigger takes effect for the editor's connection once it is committed.
             outra->defaultTransaction().commit();
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.oque);
        c.falha();
        auto outra = tdb.connectAgain();
        // An update that changes nothing still locks the row, and it stays locked for as long as
        // this transaction is open.
        if (QString(c.oque).startsWith("a stock"))
            outra->execute("update MERLOJ set SDATEST = SDATEST where CDMRC = 'P2' and LOJA = '001'");
        TFrm_CabConsignacao d;
        d.PreparaInclusao();
        mostra(d);
        saiCom(d.Edt_Loja, "002");
        // The items go straight into the list without the dialog, since the save is what is being
        // tried here.
        for (const char* p : {"P1", "P2"}) {
            ItemConsignacao i;
            i.produto = p;
            i.quantidade = 2;
            i.custo = 1;
            d.AdicionaItem(i);
        }
        script.clearMessages();
        clica(d.FrameBotoes->Btn_Salvar);
        EXPECT_EQ(script.texts().size(), 1);
        // The number stays 0, so no one can take the failed consignment for a stored one.
        EXPECT_EQ(d.NumeroGravado, 0);
        EXPECT_EQ(d.ItensDaLista().size(), 2);
        // Ends the lock of the first case. In the second there is nothing pending to undo.
        outra->defaultTransaction().rollback();
        for (const char* tabela : {"CABCONSIG", "CONSIG_ITENS", "LANCAMOVIM"})
            EXPECT_EQ(gravado(QStringLiteral("select count(*) from ") + tabela), QStringList{"0"}) << tabela;
        // P1 is back at 20 although it comes before the failing P2, and C01 and 002 have no rows
        // of their own.
        EXPECT_EQ(saldos(), (QStringList{"P1||001|20", "P1|CX|001|7", "P2||001|10", "P3||001|5"}));
    }
}

TEST_F(CabConsignacaoTest, TheDestinationsContextItemOpensItsLookupAndAnEmptyIcmsStoresNothing)
{
    TFrm_CabConsignacao d;
    d.PreparaInclusao();
    mostra(d);
    QStringList oferecidos;
    // The lookup opens inside the trigger of the menu action, so its script is queued before that.
    script.onForm<TFrm_TelaCampo>([&](TFrm_TelaCampo& t) {
        EXPECT_EQ(t.windowTitle(), "Pesquisar por Loja");
        EXPECT_FALSE(t.spdIncluir->isVisible());
        for (t.IBQuery1->first(); !t.IBQuery1->eof(); t.IBQuery1->next())
            oferecidos << t.IBQuery1->fieldByName("CDLOJA").asString();
        // Reading the offered stores left the query at its end, so it is moved back to 002 before
        // the choice, which takes the current row.
        ASSERT_TRUE(t.IBQuery1->locate("CDLOJA", "002"));
        t.Escolha();
    });
    ASSERT_EQ(d.MenuLoja->actions().size(), 1);
    EXPECT_EQ(d.MenuLoja->actions().first()->text(), "");
    d.MenuLoja->actions().first()->trigger();
    // Store 001 is missing from the offer because it is the origin, which the editor refuses as a
    // destination.
    EXPECT_EQ(oferecidos, (QStringList{"002", "C01"}));
    EXPECT_EQ(d.Edt_Loja->text(), "002");
    EXPECT_EQ(d.LblDsFantasia->text(), "FILIAL");
    ItemConsignacao i;
    i.produto = "P1";
    i.quantidade = 1;
    i.custo = 2.5;
    d.AdicionaItem(i);
    // A text the field's exit never saw: the save's own checks and an empty ICMS.
    d.Dbg_Grid->setFocus();
    // With the focus already on the grid, setText changes the box without its exit check. The save
    // has to find for itself that both stores are the same.
    d.Edt_Loja->setText("001");
    script.clearMessages();
    clica(d.FrameBotoes->Btn_Salvar);
    EXPECT_EQ(script.texts(), QStringList{"A empresa de destino está igual á empresa de origem."});
    d.Dbg_Grid->setFocus();
    d.Edt_Loja->setText("002");
    d.Edt_Icms->clear();
    clica(d.FrameBotoes->Btn_Salvar);
    // An emptied ICMS is stored as null and not as 0, so an absent rate can be told from a rate of
    // zero.
    EXPECT_EQ(gravado("select LOJADEST, ICMS from CABCONSIG"), QStringList{"002|<null>"});
}

// Shows where an item's rate and CFOP come from when the dialog's boxes are left empty, and what
// the dialog does with a quantity it cannot accept.
TEST_F(CabConsignacaoTest, TheItemDialogTakesTheEditorsProposalsAndRefusesEmptyQuantities)
{
    // A rate typed in the item dialog comes first: 12,75 beats the editor's 17,5. Otherwise the
    // editor's rate is used, 17,5 or 17,25, but an editor's 0 gives way to the product's own 18.
    // The CFOP follows the same line: the editor's 5917 if there is one, or else the product's
    // 5102.
    const struct {
        const char* icmsEditor;   // typed in the editor's ICMS; null: the destination's 17,5 as proposed
        const char* cfopEditor;
        const char* item;         // the item stored: product, quantity, price, ICMS, CFOP, batch
        const char* icmsItem = nullptr;   // typed in the item dialog; null: left empty
    } casos[] = {
        {nullptr, "", "P1|1234.5|2.5|17.5|5102|L-77"},
        {"0", "5917", "P1|1234.5|2.5|18|5917|L-77"},
        // A rate typed with its decimal comma keeps it, on the header and on the item (the comma
        // was refused: 17,25 became 1725).
        {"17,25", "5917", "P1|1234.5|2.5|17.25|5917|L-77"},
        {nullptr, "5917", "P1|1234.5|2.5|12.75|5917|L-77", "12,75"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.item);
        TFrm_CabConsignacao d;
        d.PreparaInclusao();
        mostra(d);
        saiCom(d.Edt_Loja, "C01");
        if (c.icmsEditor)
            saiCom(d.Edt_Icms, c.icmsEditor);
        // Looks at the first character, so an empty text leaves the CFOP box untouched.
        if (*c.cfopEditor)
            saiCom(d.Edt_Cfop, c.cfopEditor);
        EXPECT_EQ(d.Edt_Icms->text(), c.icmsEditor ? c.icmsEditor : "17,5");
        script.onForm<TFrm_DetalhesMercConsig>([&](TFrm_DetalhesMercConsig& i) {
            EXPECT_EQ(saiDoCodigo(i, "P1"), QStringList{});
            EXPECT_EQ(i.Edt_PrVenda->text(), "2,50");
            EXPECT_EQ(i.LblDescricao->text(), "CANETA AZUL");
            // Zero and a negative quantity get the same refusal, and the focus goes back to the
            // quantity.
            for (const char* vazia : {"0,00", "-1,00"}) {
                // The keys cannot type a minus: pasted, as a clerk may.
                i.Edt_Qtde->setText(vazia);
                script.clearMessages();
                i.Btn_Salvar->click();
                EXPECT_EQ(script.texts(), QStringList{"A quantidade está vazia."}) << vazia;
                EXPECT_TRUE(i.Edt_Qtde->hasFocus());
            }
            // The refused "-1,00" is still in the box and must be replaced as a whole. The new
            // text has a thousands point and a decimal comma and is read as 1234.5.
            i.Edt_Qtde->selectAll();
            digita(i.Edt_Qtde, "1.234,50");
            if (c.icmsItem) {
                i.Edt_Icms->setFocus();
                i.Edt_Icms->clear();
                digita(i.Edt_Icms, QString::fromLatin1(c.icmsItem));
                // The text is compared both before and after the box is left, because the comma
                // could be lost while typing or when the exit reformats the rate.
                EXPECT_EQ(i.Edt_Icms->text(), QString::fromLatin1(c.icmsItem));
                i.Edt_Lote->setFocus();
                QCoreApplication::processEvents();   // the rate's edit left before the batch is typed
                EXPECT_EQ(i.Edt_Icms->text(), QString::fromLatin1(c.icmsItem));
            }
            i.Edt_Lote->setFocus();
            // Typed in small letters, the batch is expected as L-77 in the item.
            digita(i.Edt_Lote, "l-77");
            script.clearMessages();
            // Enter in the batch adds the item, just as Enter in the price does in adiciona.
            enter(i.Edt_Lote);
            EXPECT_EQ(script.texts(), QStringList{});
            // Once an item is added the dialog is ready for the next: the code, batch, rate and
            // CFOP are emptied, the quantity returns to 0,00 and the focus to the code. The last
            // price stays on show.
            for (QLineEdit* e : {i.Edt_codigo, i.Edt_Lote, i.Edt_Icms, i.Edt_Cfop})
                EXPECT_EQ(e->text(), "") << e->objectName().toStdString();
            EXPECT_EQ(i.Edt_Qtde->text(), "0,00");
            EXPECT_EQ(i.Edt_PrVenda->text(), "2,50");
            EXPECT_TRUE(i.Edt_codigo->hasFocus());
            i.Btn_Sair->click();
        });
        clica(d.FrameBotoes->Btn_Incluir);
        QStringList itens;
        for (const ItemConsignacao& i : d.ItensDaLista())
            itens << i.produto + "|" + QString::number(i.quantidade) + "|" + QString::number(i.custo) + "|"
                         + i.icms.toString() + "|" + i.cfop + "|" + i.lote;
        EXPECT_EQ(itens, QStringList{c.item});
        // 1.234,5 × 2,50 = 3.086,25.
        EXPECT_EQ(d.LblTotal->text(), "3.086,25");
    }
}

// The postings move the rows of the empty colour: a product kept only in colours is refused by the
// dialog and by the posting, and P1, kept also in box (CX), moves its empty-colour rows only, so
// that the firm's stock of each product stays whole from the consignment to its return.
TEST_F(CabConsignacaoTest, AConsignmentNeverMakesStockOfAProductKeptInColours)
{
    // P4 has 6 and 4 units in two colours and no row with the empty colour, so a consignment would
    // have no row to take it from.
    tdb.exec("insert into MERCAD (CDMRC, DESCRMERC, PRVENDA1, CFOP, STATUS, VENDASN) values ('P4', 'CADERNO', 8, '5102', 'A', 'S');"
             "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST) values ('P4', 'AZ', '001', 'A', 6);"
             "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST) values ('P4', 'VD', '001', 'A', 4)");
    // Sums each product over its stores and colours and adds the CX balances. A consignment moves
    // goods from one store to another, so these figures must not change; a row created without a
    // matching fall would raise them.
    auto totais = [&] {
        return gravado("select CDMRC, sum(SDATEST) from MERLOJ group by CDMRC order by CDMRC")
               + gravado("select SDATEST from MERLOJ where COR = 'CX'");
    };
    const QStringList inteiros = totais();

    TFrm_CabConsignacao d;
    d.PreparaInclusao();
    mostra(d);
    saiCom(d.Edt_Loja, "C01");
    script.onForm<TFrm_DetalhesMercConsig>([&](TFrm_DetalhesMercConsig& i) {
        // The code is refused on leaving it, although P4 has 10 units in stock at 001.
        EXPECT_EQ(saiDoCodigo(i, "P4"), QStringList{"O produto P4 tem estoque só por embalagem e não pode ser consignado."});
        EXPECT_TRUE(i.Edt_codigo->hasFocus());
        EXPECT_EQ(adiciona(i, "P1", "5"), QStringList{});
        i.Btn_Sair->click();
    });
    clica(d.FrameBotoes->Btn_Incluir);
    EXPECT_EQ(itensDaLista(d).size(), 1);
    script.clearMessages();
    clica(d.FrameBotoes->Btn_Salvar);
    ASSERT_GT(d.NumeroGravado, 0);
    EXPECT_EQ(totais(), inteiros);
    // The first three rows are those of P1: 5 units went from 001 to C01 and the CX row kept its
    // 7.
    EXPECT_EQ(saldos().mid(0, 3), (QStringList{"P1||001|15", "P1||C01|5", "P1|CX|001|7"}));

    // The posting refuses P4 whichever door it came through, keeping nothing.
    ConsignacaoTeste c;
    c.data = QDate::currentDate();
    c.origem = "001";
    c.destino = "002";
    ItemConsignacao p4;
    p4.produto = "P4";
    p4.quantidade = 2;
    p4.custo = 8;
    const QStringList antes = gravado("select count(*) from CABCONSIG") + totais();
    // The call must throw. If it returns, the test fails here, and an exception of another type is
    // not caught and fails it too.
    try {
        GravaConsignacao(dm->IBTransactionQuiroval, c, {p4});
        ADD_FAILURE() << "the posting took a product kept only in colours";
    } catch (const ErroDeEntrada& e) {
        EXPECT_EQ(e.mensagem(), "O produto P4 tem estoque só por embalagem e não pode ser consignado.");
    }
    // Undoes what the refused posting may have written before it threw. The transaction is used
    // again below, and its commit would otherwise store those leftovers.
    dm->IBTransactionQuiroval.rollbackRetaining();
    EXPECT_EQ(gravado("select count(*) from CABCONSIG") + totais(), antes);

    // Returned in two parts: whole at every step, and closed by the last.
    for (double parte : {2.0, 3.0}) {
        DevolucaoTeste r;
        r.consignacao = d.NumeroGravado;
        r.data = QDate::currentDate();
        r.origem = "C01";
        r.destino = "001";
        ItemDevConsignacao i;
        i.produto = "P1";
        i.quantidade = parte;
        i.prunit = 2.5;
        GravaDevolucaoConsignacao(dm->IBTransactionQuiroval, r, {i}, "ANA", QDateTime::currentDateTime());
        dm->IBTransactionQuiroval.commitRetaining();
        EXPECT_EQ(totais(), inteiros) << parte;
    }
    // The row at C01 remains with 0, so the stock is back to where it began but for that one row.
    EXPECT_EQ(saldos().mid(0, 3), (QStringList{"P1||001|20", "P1||C01|0", "P1|CX|001|7"}));
    // Nothing in the test sets F: the return of the last 3 units closes the consignment.
    EXPECT_EQ(gravado("select SITUACAO from CABCONSIG"), QStringList{"F"});
}

} // namespace
