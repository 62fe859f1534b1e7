// The consignment list from its menu entry on a real database: the situation filter over the
// current store's consignments only, the item grid's balance, the empty list, the deletion with
// its guard and audit row, the consignment sheet, and the editor opened for inclusion.
#include "tests/consign/DevolucaoTeste.h"
#include "tests/consign/AmbienteConsignacao.h"

#include "consign/DevolucaoConsignacao.h"
#include "consign/Unt_CabConsignacao.h"
#include "core/NotasEmitidas.h"
#include "core/RegistroLido.h"
#include "fiscal/nfe/ChavesNfe.h"
#include "tests/purchases/NotaXmlTeste.h"
#include "consign/Unt_ConsultaConsignacao.h"
#include "core/TelaPar.h"
#include "core/Unt_FrameBase.h"
#include "core/UntFrameBotoesDeBaixo.h"
#include "db/Query.h"
#include "core/VXSystem.h"
#include "platform/Caminhos.h"

#include "tests/fiscal/ConferenciaLayoutNfe.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Opens the consignment list for the tests below and turns its two grids into texts they can
// compare.
class ConsultaConsignacaoTest : public AmbienteConsignacao {
protected:
    ConsultaConsignacaoTest() { RegistraJanelasConsignacao(); }
    void naConsignacao(std::function<void(TFrm_ConsultaConsignacao&)> drive)
    {
        naLista<TFrm_ConsultaConsignacao>("Consignacao", [&](TFrm_ConsultaConsignacao& l) {
            drive(l);
            // Closed after the steps whatever they found: an ASSERT that fails inside drive
            // returns from drive alone and still arrives here, so the list does not stay open and
            // hold the test.
            l.close();
        });
    }
    // Gives number|situation, such as 12|F, for each row in the order shown, so a comparison
    // checks the sorting as well as the filter.
    static QStringList documentos(TFrm_ConsultaConsignacao& l)
    {
        QStringList r;
        for (int i = 0; i < l.Modelo->rowCount(); ++i)
            r << l.TextoCelula(i, 2) + "|" + l.TextoCelula(i, 0);
        return r;
    }
    static QStringList itensDaGrade(TFrm_ConsultaConsignacao& l)
    {
        QStringList r;
        for (int i = 0; i < l.ModeloItens->rowCount(); ++i) {
            QStringList c;
            for (int j = 0; j < l.ModeloItens->columnCount(); ++j)
                c << l.ModeloItens->data(l.ModeloItens->index(i, j)).toString();
            r << c.join('|');
        }
        return r;
    }
};

TEST_F(ConsultaConsignacaoTest, TheSituationFilterShowsOnlyTheStoresOwnConsignments)
{
    const int pendente = consignacaoGravada("P");
    const int fechada = consignacaoGravada("F");
    const int outra = consignacaoGravada("P");
    // X is neither P nor F, so this one can be seen only with option 2, which applies no situation
    // filter.
    tdb.exec(QStringLiteral("update CABCONSIG set SITUACAO = 'X' where NDOCUM = %1").arg(outra));
    // One day, so the note numbers order them: the last included first.
    tdb.exec(QStringLiteral("update CABCONSIG set NF = 100 - NDOCUM"));
    // Another store's consignment never shows.
    tdb.exec("insert into CABCONSIG (NDOCUM, DTDOCUM, LOJAORIG, LOJADEST, SITUACAO) values (900, '2026-01-05', '002', 'C01', 'P')");
    naConsignacao([&](TFrm_ConsultaConsignacao& l) {
        EXPECT_EQ(l.windowTitle(), "Consignação de produtos da empresa:  001   -  MATRIZ");
        EXPECT_EQ(l.TFrameBase1->Label1->text(), "Consignação de produtos  ");
        // The list opens on option 0, so the order 1, 2, 0 makes each click change the filter;
        // starting with 0 would pass even if the click did nothing.
        const struct { int opcao; QStringList vistos; } filtros[] = {
            {1, {QString::number(fechada) + "|F"}},
            {2, {QString::number(outra) + "|X", QString::number(fechada) + "|F", QString::number(pendente) + "|P"}},
            {0, {QString::number(pendente) + "|P"}},
        };
        for (const auto& f : filtros) {
            SCOPED_TRACE(f.opcao);
            QTest::mouseClick(l.RgSituacao->Item(f.opcao), Qt::LeftButton);
            EXPECT_EQ(documentos(l), f.vistos);
        }
        EXPECT_EQ(l.CorTextoLinha(0), QColor(Qt::red));
        script.clearMessages();
        l.Dbg_GridTitleClick(7);
        EXPECT_EQ(script.texts(), QStringList{"Esta coluna não pode ser ordenada."});
    });
}

TEST_F(ConsultaConsignacaoTest, AnEmptyListSaysSoForEveryButton)
{
    naConsignacao([&](TFrm_ConsultaConsignacao& l) {
        // No consignment was saved, and the three buttons share one message; clearing before each
        // click shows that each button gives it by itself.
        for (TBotaoPainel* b : {l.TFrameBase1->TbAlterar, l.TFrameBase1->Tblistar, l.TFrameBase1->TbExcluir}) {
            script.clearMessages();
            b->click();
            EXPECT_EQ(script.texts(), QStringList{"Arquivo vazio."});
        }
    });
}

TEST_F(ConsultaConsignacaoTest, TheItemGridAndTheSheetShowWhatIsLeft)
{
    const int n = consignacaoGravada();
    // Returned 5 of 12 leaves 7, worth 7 x 3,00 = 21,00; P2 keeps its 3 x 1,75 = 5,25. NDOCUM is
    // text in the items, hence the quotes.
    tdb.exec(QStringLiteral("update CONSIG_ITENS set QUANTIDADE = 12, QTDE_DEVOL = 5, CUSTO = 3 where CDMRC = 'P1' and NDOCUM = '%1'").arg(n));
    principal->FormatoDecimais = "0.00";
    naConsignacao([&](TFrm_ConsultaConsignacao& l) {
        EXPECT_EQ(itensDaGrade(l), (QStringList{QString::number(n) + "|P1|CANETA AZUL|12|5|7,00|3,00|21,00",
                                                QString::number(n) + "|P2|LAPIS PRETO|3|0|3,00|1,75|5,25"}));
        // Printed twice from the same list, because totals carried over from the first sheet would
        // show in the second as 30,00 and 52,50.
        for (int vez = 0; vez < 2; ++vez) {
            SCOPED_TRACE(vez);
            const report::Document& doc = imprime(l);
            EXPECT_EQ(faixas(doc, "Detalhe"), (QStringList{"P1|CANETA AZUL|12|5|7|3,00|21,00",
                                                           "P2|LAPIS PRETO|3|0|3|1,75|5,25"}));
            const QStringList sumario = faixas(doc, "Sumario");
            // Stops here if the band is missing, as first() on an empty list is undefined. The
            // 15,00 is the sum of what was sent, 12 + 3, while 26,25 is the value of what is left,
            // 21,00 + 5,25.
            ASSERT_EQ(sumario.size(), 1);
            EXPECT_EQ(sumario.first(), "Obs:|MOSTRUARIO DA FEIRA|Quantidade de Registros :|2|15,00|26,25");
            const QString cabecalho = faixas(doc, "QRBand1").value(0);
            for (const char* texto : {"Relatório de consignacao de produtos entre empresas", "001   -  MATRIZ",
                                      "C01   -  CONSIGNADO UM", "RITA", "777", "5917", "Env.", "Dev.", "Saldo"})
                EXPECT_TRUE(cabecalho.contains(texto)) << texto << " in " << cabecalho.toStdString();
        }
    });
}

TEST_F(ConsultaConsignacaoTest, TheDeletionIsGuardedAskedAuditedAndWhole)
{
    const int n = consignacaoGravada();
    const QString ns = QString::number(n);
    const QStringList antes = saldos();
    tdb.exec("update CONSIG_ITENS set QTDE_DEVOL = 1 where CDMRC = 'P2'");
    naConsignacao([&](TFrm_ConsultaConsignacao& l) {
        script.clearMessages();
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Delete);
        // The refusal is the sole message: this guard runs before the question, so nothing is
        // asked when the deletion cannot go on.
        EXPECT_EQ(script.texts(),
                  QStringList{"Esta consignação tem produtos com quantidade devolvida. A exclusão não será permitida."});
        EXPECT_EQ(gravado("select count(*) from CABCONSIG"), QStringList{"1"});
        // The list stays open, so the deletion that follows passes because the guard reads the
        // items afresh and not what the list loaded.
        tdb.exec("update CONSIG_ITENS set QTDE_DEVOL = 0");
        // No comes first and must leave the row for the second round to ask about again; Yes then
        // removes it.
        for (ui::Button resposta : {ui::Button::No, ui::Button::Yes}) {
            script.clearMessages();
            script.answer(resposta);
            l.TFrameBase1->TbExcluir->click();
            EXPECT_EQ(script.texts(), QStringList{"Deseja excluir a consignação do documento " + ns + " ?"});
        }
        EXPECT_EQ(l.Modelo->rowCount(), 0);
    });
    for (const char* tabela : {"CABCONSIG", "CONSIG_ITENS", "LANCAMOVIM"})
        EXPECT_EQ(gravado(QStringLiteral("select count(*) from ") + tabela), QStringList{"0"}) << tabela;
    // A single audit row: neither the guard's refusal nor the No wrote one. It names the note,
    // 777, not the document number.
    EXPECT_EQ(gravado("select USUARIO, TELA, OBS from USUARIOFEZ"),
              QStringList{"ANA|Tela Consignação|Excluiu a consignação de Nota fiscal nº 777"});
    // The destination's rows the consignment made stay, at zero.
    EXPECT_EQ(antes, (QStringList{"P1||001|15", "P1||C01|5", "P1|CX|001|7", "P2||001|7", "P2||C01|3", "P3||001|5"}));
    // The goods go back: 15 + 5 = 20 for P1 and 7 + 3 = 10 for P2 in 001, and C01 falls to 0. P3
    // and the P1|CX row, not in the consignment, keep their balances.
    EXPECT_EQ(saldos(), (QStringList{"P1||001|20", "P1||C01|0", "P1|CX|001|7", "P2||001|10", "P2||C01|0", "P3||001|5"}));
}

// A return of the consignment saved at another workstation while the question waits, committed
// or still under way, keeps the consignment whole and the return standing.
TEST_F(ConsultaConsignacaoTest, AReturnElsewhereDuringTheQuestionStopsTheDelete)
{
    const int n = consignacaoGravada();
    const QString ns = QString::number(n);
    for (const bool confirmada : {true, false}) {
        SCOPED_TRACE(confirmada);
        // A connection of its own, so its return can stay uncommitted while the list's session
        // tries the deletion. Made anew in each pass.
        auto outra = tdb.connectAgain();
        Transaction& t2 = outra->defaultTransaction();
        naConsignacao([&](TFrm_ConsultaConsignacao& l) {
            script.clearMessages();
            // The callback runs while the question is on the screen, so the return is saved after
            // the first guard has passed and before the Yes is acted on.
            script.answer(ui::Button::Yes, [&] {
                DevolucaoTeste r;
                r.consignacao = n;
                r.data = QDate::currentDate();
                r.origem = "C01";
                r.destino = "001";
                ItemDevConsignacao i;
                i.produto = "P2";
                i.quantidade = 1;
                i.prunit = 1.75;
                GravaDevolucaoConsignacao(t2, r, {i}, "BIA", QDateTime::currentDateTime());
                if (confirmada)
                    t2.commit();
            });
            QTest::keyClick(l.Dbg_Grid, Qt::Key_Delete);
            // Committed, the return is seen by a second reading of the items and the usual refusal
            // comes; uncommitted, its hold on the rows shows as the message of a record in use at
            // another station.
            EXPECT_EQ(script.texts(),
                      (QStringList{"Deseja excluir a consignação do documento " + ns + " ?",
                                   confirmada ? QStringLiteral("Esta consignação tem produtos com quantidade devolvida. "
                                                               "A exclusão não será permitida.")
                                              : QStringLiteral("Este registro está sendo alterado em outra estação.\r"
                                                               "Aguarde um instante e grave de novo.")}));
        });
        // Lets the pending return finish now that the deletion has been refused, so that both
        // passes end with the same stored rows.
        if (!confirmada)
            t2.commit();
        EXPECT_EQ(gravado("select count(*) from CABCONSIG"), QStringList{"1"});
        EXPECT_EQ(gravado("select CDMRC, QUANTIDADE, QTDE_DEVOL from CONSIG_ITENS order by CDMRC"),
                  (QStringList{"P1|5|0", "P2|3|1"}));
        EXPECT_EQ(gravado("select count(*) from USUARIOFEZ"), QStringList{"0"});
        EXPECT_EQ(gravado("select CDMRC, QTDE_DEVOL from DEVCONSIG_ITENS"), QStringList{"P2|1"});
        // The consignment made before the loop serves both passes; the return is removed and the
        // counts put back to 0, or the first guard would refuse the second pass without asking.
        tdb.exec("delete from DEVCONSIG_ITENS; delete from CABDEVCONSIG; update CONSIG_ITENS set QTDE_DEVOL = 0");
    }
}

// The consignment's key recorded at another desk while the question waits: its note is in force, so
// the deletion, read under the row's lock after the answer, is refused naming it; once the note's
// cancellation is recorded the same deletion goes on.
TEST_F(ConsultaConsignacaoTest, AKeyRecordedElsewhereDuringTheQuestionStopsTheDeleteUntilTheCancellation)
{
    const int n = consignacaoGravada();
    const QString ns = QString::number(n);
    // The store's CGC and the note number 16 are those the key below is made of, the punctuation
    // left out.
    tdb.exec(QStringLiteral("update LOJA set CGC = '11.222.333/0001-81' where CDLOJA = '001';"
                            "update CABCONSIG set NFE = 16 where NDOCUM = %1")
                 .arg(n));
    const QString chave = ChaveNotaXml("11222333000181", 16, "2612", 0);
    const QString refusal = QStringLiteral("A NF-e 16 da consignação %1 foi autorizada (chave %2) e está em vigor: cancele-a no "
                                           "programa emissor e registre o cancelamento antes de excluir.")
                                .arg(ns, chave);
    auto outra = tdb.connectAgain();
    Transaction& t2 = outra->defaultTransaction();
    naConsignacao([&](TFrm_ConsultaConsignacao& l) {
        script.clearMessages();
        script.answer(ui::Button::Yes, [&] {
            // Committed with the question still open, so a check made before asking could not have
            // seen this key.
            nfe::RegistraChaveNfe(t2, {NotaEmitida::Consignacao, QStringLiteral("001"), n},
                                  {chave, QString(), QDateTime(), QByteArray()});
            t2.commit();
        });
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Delete);
        EXPECT_EQ(script.texts(), (QStringList{"Deseja excluir a consignação do documento " + ns + " ?", refusal}));
        EXPECT_EQ(gravado("select count(*) from CABCONSIG"), QStringList{"1"});
        EXPECT_EQ(gravado("select count(*) from CONSIG_ITENS"), QStringList{"2"});
        EXPECT_EQ(gravado("select count(*) from USUARIOFEZ"), QStringList{"0"});
    });

    // The cancellation event, read at the other desk from the issuing program's folder.
    {
        QTemporaryDir pasta;
        QFile evento(QDir(pasta.path()).filePath(QStringLiteral("16-can.xml")));
        ASSERT_TRUE(evento.open(QIODevice::WriteOnly));
        evento.write(CancelamentoNotaXml(chave));
        evento.close();
        // The folder is read through t2, the other desk's connection, and exactly one event must
        // be taken in, or the deletion below would still be refused.
        ASSERT_EQ(nfe::LeXmlsAutorizadosNfe(t2, pasta.path()).registrados.size(), 1);
        // The reading commits through this desk's session; the other desk's own connection commits here.
        t2.commit();
    }
    naConsignacao([&](TFrm_ConsultaConsignacao& l) {
        script.clearMessages();
        script.answer(ui::Button::Yes);
        l.TFrameBase1->TbExcluir->click();
        EXPECT_EQ(script.texts(), QStringList{"Deseja excluir a consignação do documento " + ns + " ?"});
    });
    EXPECT_EQ(gravado("select count(*) from CABCONSIG"), QStringList{"0"});
}

// The clerk opens the consignment from the list; another desk changes or deletes it and commits;
// the clerk's save is refused in words, the form keeps what was typed and the other's work stays.
TEST_F(ConsultaConsignacaoTest, AConsignmentChangedAtAnotherDeskSinceTheListReadItIsNotSavedOver)
{
    // The stored P shows that the clerk's option 1 was not written, and the observation that
    // CONFERIDA was not added to it.
    const struct {
        const char* caso;
        const char* outra;     // what the other desk commits (%1 the number)
        QString mensagem;
        const char* fica;      // the stored situation and observation afterwards, empty for none
    } casos[] = {
        {"alterada", "update CABCONSIG set OBS = 'DA OUTRA MESA' where NDOCUM = %1", RegistroLido::MensagemAlterado(),
         "P|DA OUTRA MESA"},
        {"excluída", "delete from CONSIG_ITENS where NDOCUM = '%1'; delete from CABCONSIG where NDOCUM = %1",
         RegistroLido::MensagemExcluido(), ""},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        const int n = consignacaoGravada();
        naConsignacao([&](TFrm_ConsultaConsignacao& l) {
            script.onForm<TFrm_CabConsignacao>([&](TFrm_CabConsignacao& d) {
                tdb.exec(QString::fromLatin1(caso.outra).arg(n));
                QTest::keyClick(d.RgSituacao->Item(1), Qt::Key_Space);
                d.MemoObs->setFocus();
                digita(d.MemoObs, QStringLiteral(" CONFERIDA"));
                script.clearMessages();
                d.FrameBotoes->Btn_Salvar->click();
                EXPECT_EQ(script.texts(), QStringList{caso.mensagem});
                EXPECT_TRUE(d.isVisible());
                EXPECT_EQ(d.RgSituacao->ItemIndex(), 1);
                EXPECT_TRUE(d.MemoObs->toPlainText().contains(QLatin1String(" CONFERIDA")));
                EXPECT_EQ(d.NumeroGravado, 0);
                // The typed changes are still unsaved, so leaving asks; the Yes has to be queued
                // before the click.
                script.answer(ui::Button::Yes);
                d.FrameBotoes->Btn_Sair->click();
            });
            QTest::keyClick(l.Dbg_Grid, Qt::Key_Home, Qt::ControlModifier);
            QTest::keyClick(l.Dbg_Grid, Qt::Key_Return);
            // Proves that the editor did open: were the handler still waiting, the checks inside
            // it would not have run.
            EXPECT_EQ(script.pendingForms(), 0);
        });
        EXPECT_EQ(gravado(QStringLiteral("select SITUACAO, OBS from CABCONSIG where NDOCUM = %1").arg(n)),
                  *caso.fica ? QStringList{QString::fromLatin1(caso.fica)} : QStringList());
        // Empties both tables, so the next pass has its consignment alone in the list and
        // Ctrl+Home lands on it.
        tdb.exec(QStringLiteral("delete from CONSIG_ITENS; delete from CABCONSIG"));
    }
}

TEST_F(ConsultaConsignacaoTest, AnIncludedConsignmentShowsWithEverySituation)
{
    const int fechada = consignacaoGravada("F");
    naConsignacao([&](TFrm_ConsultaConsignacao& l) {
        // The list opens on the pending ones, so the closed consignment is not there yet.
        EXPECT_EQ(l.Modelo->rowCount(), 0);
        script.onForm<TFrm_CabConsignacao>([&](TFrm_CabConsignacao& d) {
            EXPECT_EQ(d.windowTitle(), "Inclusão de Consignação de estoque da empresa 001   -  MATRIZ");
            d.Edt_Loja->setFocus();
            digita(d.Edt_Loja, "002");
            enter(d.Edt_Loja);
            ItemConsignacao i;
            i.produto = "P2";
            i.quantidade = 1;
            i.custo = 1.75;
            d.AdicionaItem(i);
            d.FrameBotoes->Btn_Salvar->click();
        });
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Insert);
        // After an inclusion the list goes to option 2, so the closed consignment appears as well
        // and 2 rows are counted; the cursor stands on the new one.
        EXPECT_EQ(l.RgSituacao->ItemIndex(), 2);
        EXPECT_EQ(l.Modelo->rowCount(), 2);
        EXPECT_NE(l.Qr_Lista->fieldByName("NDOCUM").asInteger(), fechada);
        EXPECT_EQ(l.Qr_Lista->fieldByName("LOJADEST").asString(), "002");
        EXPECT_EQ(itensDaGrade(l).size(), 1);
    });
}

TEST_F(ConsultaConsignacaoTest, DuplicataAsksThenWritesTheNfeOfTheConsignmentTheListStandsOn)
{
    PastaExe = QStringLiteral("C:\\tolvar\\");
    // Drive C is played by a folder named C under raiz; the target folder is made beforehand for
    // the file to be written in.
    QDir(raiz.path()).mkpath(QStringLiteral("C/TOLVARNFE/TODASEMPRESAS/NF_E"));
    // PROXNFE holds the last number given, not the next: 41 here makes the note 42, and 42 is what
    // the store keeps afterwards. The state SP and its code 35 are what the B record must show.
    tdb.exec("insert into ESTADO (CDEST, CDIBGE, DESCREST) values ('SP', '35', 'SAO PAULO');"
             "insert into CIDADE (CODCID, CIDADE, CODNFE) values (2, 'SAO PAULO', 3550308);"
             "insert into BAIRRO (CODBAI, BAIRRO) values (2, 'BELA VISTA');"
             "update LOJA set ESTADO = 'SP', CODBAI = 2, CODCID = 2, PROXNFE = 41, TP1 = '3' where CDLOJA = '001';"
             "update IMPOSTOMERC set ESPECIETRIB = '00'");
    const int primeira = consignacaoGravada();
    // Two consignments, so that the note can be seen to go to the row the cursor is on and not to
    // the first in the table.
    const int segunda = consignacaoGravada();
    const QString arquivo = raiz.path() + QStringLiteral("/C/TOLVARNFE/TODASEMPRESAS/NF_E/42.TXT");
    // A variable named nfe does not hide the namespace in nfe::LayoutNfe below, since a name
    // before :: is looked up among namespaces and types.
    auto nfe = [&] { return gravado("select NDOCUM, NFE from CABCONSIG order by NDOCUM"); };
    const QStringList antes = nfe();
    naConsignacao([&](TFrm_ConsultaConsignacao& l) {
        ASSERT_TRUE(l.BitBtn1->isEnabled());
        l.Dbg_Grid->setFocus();
        // Stops at the end of the list too, so a missing consignment fails in the checks instead
        // of looping for ever.
        while (l.Qr_Lista->fieldByName("NDOCUM").asInteger() != segunda && !l.Qr_Lista->eof())
            QTest::keyClick(l.Dbg_Grid, Qt::Key_Down);
        script.clearMessages();
        script.answer(ui::Button::No);
        QTest::mouseClick(l.BitBtn1, Qt::LeftButton);
        EXPECT_EQ(script.texts(), QStringList{"Gerar Nf-E ?"});
        EXPECT_EQ(nfe(), antes);
        EXPECT_FALSE(QFile::exists(arquivo));

        script.answer(ui::Button::Yes);
        QTest::mouseClick(l.BitBtn1, Qt::LeftButton);
        EXPECT_EQ(script.lastText(), "Arquivo :    < 42.TXT  >    gerado na pasta C:\\TOLVARNFE\\TODASEMPRESAS\\NF_E\\");
        EXPECT_EQ(nfe(), QStringList({QString::number(primeira) + "|0", QString::number(segunda) + "|42"}));
        EXPECT_EQ(gravado("select PROXNFE from LOJA where CDLOJA = '001'"), QStringList{"42"});
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray b = f.readAll();
        // Latin-1 maps each byte to one character, so accented text cannot break the split into
        // records.
        const QStringList linhas = QString::fromLatin1(b).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        EXPECT_TRUE(Nenhum(ProblemasDeLayoutNfe(linhas, nfe::LayoutNfe::V400Simples)));
        EXPECT_TRUE(Nenhum(ProblemasDeTotaisNfe(linhas, nfe::LayoutNfe::V400Simples)));
        EXPECT_TRUE(b.contains("\r\nA|4.00|NFe|\r\nB|35||REMESSA EM CONSIGNACAO|55|0|42|")) << "the store's own state";
        EXPECT_EQ(linhas.value(2).section(u'|', 16, 16), "1") << "an ordinary note";
        EXPECT_TRUE(b.contains("\r\nE|JOANA SILVA|")) << b.toStdString();
        EXPECT_EQ(l.Qr_Lista->fieldByName("NDOCUM").asInteger(), segunda) << "the list stays on the consignment";
        EXPECT_EQ(l.Qr_Lista->fieldByName("NFE").asInteger(), 42);
    });
}

} // namespace
