// The client's contacts and optical prescriptions, from the client editor: included, refused
// with their messages (nothing written), altered without touching the key, deleted one row only,
// and the contact printed as a one-page service order.
#include "tests/partners/AmbienteClientes.h"

#include "partners/ConsultaGrau.h"
#include "partners/ContatosCli.h"
#include "partners/UNT_DETALHESCONTATOSCli.h"
#include "partners/Unt_Detalhesgrau.h"
#include "platform/ReportPage.h"
#include "registers/FuncBase.h"

#include <QDateEdit>
#include <QRadioButton>
#include <QTabWidget>

namespace {

class ContatosGrauTest : public AmbienteClientes {
protected:
    ContatosGrauTest()
    {
        // Client 2 gets a contact with SEQ 1, the same number the tests give client 1. A duplicate
        // check, list or delete that looked at SEQ without CDCLIE would therefore show up. Phones
        // are stored as bare digits, so the printed punctuation has to come from the report.
        tdb.exec("update CLIENTES set LOGRADOURO = 'RUA', ENDRES = 'DAS FLORES', NUMERO = '12', COMPLEMENTO = '', FONERES = '1932345678',"
                 " CELRES = '1999887766', BAIRES = 1, CIDRES = 1, ESTRES = 'SP', CEPRES = '13000123' where CDCLIE = 1;"
                 "insert into BAIRRO (CODBAI, BAIRRO) values (1, 'CENTRO');"
                 "insert into CIDADE (CODCID, CIDADE, ESTADO) values (1, 'CAMPINAS', 'SP');"
                 "insert into ESTADO (CDEST, DESCREST) values ('SP', 'SAO PAULO');"
                 "insert into COMIS (CDCOM, CDLOJA, NOMECOMIS) values ('R1', '001', 'RUI');"
                 "insert into CONTATOSCLI (CDCLIE, SEQ, ASSUNTO) values (2, '1', 'DO OUTRO')");
    }

    // The contact list of client 1, from the editor's button.
    void nosContatos(std::function<void(TFrm_ContatosCli&)> drive)
    {
        // Two handlers are nested: the outer one drives the editor, the inner one the list that
        // its button opens. drive runs while the list is open, and the close after it lets the
        // click return.
        noEditor(1, [&](TFrm_DetalhesClientes& f) {
            script.onForm<TFrm_ContatosCli>([&](TFrm_ContatosCli& l) {
                EXPECT_EQ(l.windowTitle(), "Contatos de: COMPRADOR");
                drive(l);
                l.close();
            });
            f.Btn_Contatos->click();
            // Zero pending forms shows that the list did open. Without this, a button that opened
            // nothing would skip all the expectations in drive and the test would still pass.
            EXPECT_EQ(script.pendingForms(), 0);
        });
    }
    void nasReceitas(std::function<void(TFrm_ConsultaGrau&)> drive)
    {
        noEditor(1, [&](TFrm_DetalhesClientes& f) {
            script.onForm<TFrm_ConsultaGrau>([&](TFrm_ConsultaGrau& l) {
                EXPECT_EQ(l.windowTitle(), "Dioptria de: COMPRADOR");
                drive(l);
                l.close();
            });
            // Prescriptions are reached by Ctrl+G sent to the editor itself, not by a button as
            // contacts are.
            QTest::keyClick(&f, Qt::Key_G, Qt::ControlModifier);
            EXPECT_EQ(script.pendingForms(), 0);
        });
    }
};

TEST_F(ContatosGrauTest, AContactIsIncludedRefusedAlteredPrintedAndDeleted)
{
    nosContatos([&](TFrm_ContatosCli& l) {
        struct Inclusao {
            const char* seq;
            const char* termino;
            bool fechado;
            const char* mensagem;   // null: saved
        };
        // The order of the rows matters. The second saves SEQ 1, so the third is refused as a
        // duplicate. The fourth is refused for its date and must leave SEQ 2 free, or the fifth
        // could not save it.
        const Inclusao casos[] = {
            {"", "", false, "O campo sequência não pode ser deixado em branco."},
            {"1", "", false, nullptr},
            {"1", "", false, "Cliente + sequência já foi cadastrados"},
            {"2", "31022026", true, "A data de término 31/02/2026 não é uma data válida."},
            {"2", "15032026", true, nullptr},
        };
        for (const Inclusao& c : casos) {
            SCOPED_TRACE(c.seq + std::string("/") + c.termino);
            // texts() is compared as a whole list below, so messages from the previous case must
            // be dropped first.
            script.clearMessages();
            script.onForm<TFrm_DETALHESCONTATOSCLI>([&](TFrm_DETALHESCONTATOSCLI& d) {
                EXPECT_EQ(d.windowTitle(), "Inclusão");
                EXPECT_EQ(d.Dtp_Dataa->date(), QDate::currentDate());
                EXPECT_TRUE(d.Edt_Seq->isEnabled());
                // In the first case only the letter is typed, and the field must still count as
                // blank.
                digita(d.Edt_Seq, QString::fromLatin1(c.seq) + "x");   // a letter is refused
                d.Edt_Assunto->setText("assunto " + QString::fromLatin1(c.seq));
                d.Edt_Analista->setText("ana");
                d.Edt_Obs1->setText("primeira nota");
                d.Edt_Obs7->setText("setima nota");
                // Only the first contact gets a time: 1030 reads back as 10:30 when it is altered.
                // The second leaves the field untouched and is stored as the empty mask, "  :  ".
                if (QString::fromLatin1(c.seq) == "1")
                    d.Edt_Hora->setText("1030");
                // The digits are day, month and year: 15032026 is stored as 2026-03-15, while
                // 31022026 is refused because February has no 31st.
                d.Dtp_Datat->setText(QString::fromLatin1(c.termino));
                // Index 0 is stored and listed as S, index 1 as N.
                d.RgFechado->setItemIndex(c.fechado ? 0 : 1);
                d.TFrame21->Btn_Salvar->click();
                // A refused save leaves the dialog open, so the handler has to leave it before the
                // click that opened it can return.
                if (c.mensagem) {
                    EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(c.mensagem)});
                    d.TFrame21->_SairGrp->click();
                }
            });
            l.TFrameBase1->TbIncluir->click();
            EXPECT_EQ(script.pendingForms(), 0);
        }
        // Five attempts leave two rows, so the three refusals wrote nothing. Client 2's contact is
        // not listed either.
        EXPECT_EQ(coluna(l, "Seq."), (QStringList{"1", "2"}));
        EXPECT_EQ(coluna(l, "Fechado <S/N>"), (QStringList{"N", "S"}));

        // Altering keeps the subject and the key.
        ASSERT_TRUE(l.Qr_Lista->locate("SEQ", "1"));
        script.onForm<TFrm_DETALHESCONTATOSCLI>([&](TFrm_DETALHESCONTATOSCLI& d) {
            EXPECT_EQ(d.windowTitle(), "Alteração");
            EXPECT_FALSE(d.Edt_Seq->isEnabled());
            // The subject was entered in lower case and comes back in capitals.
            EXPECT_EQ(d.Edt_Assunto->text(), "ASSUNTO 1");
            EXPECT_EQ(d.Edt_Hora->text(), "10:30");
            EXPECT_EQ(d.RgFechado->ItemIndex(), 1);
            // Only the second note is changed. The first and seventh must survive the save, which
            // the printed order checks below.
            d.Edt_Obs2->setText("segunda");
            d.TFrame21->Btn_Salvar->click();
        });
        l.TFrameBase1->TbAlterar->click();

        // The service order: one page for the current contact.
        ASSERT_TRUE(l.Qr_Lista->locate("SEQ", "1"));
        script.clearMessages();
        script.onForm<report::ReportPreview>([](report::ReportPreview& p) { p.BtnFechar->click(); });
        l.TFrameBase1->Tblistar->click();
        EXPECT_EQ(script.pendingForms(), 0);
        // The document belongs to the list's service order and is read after the preview has been
        // closed.
        const report::Document& doc = l.OrdemDeServico().document();
        EXPECT_EQ(doc.pageCount(), 1);
        const QStringList textos = doc.texts();
        // Each string must equal one whole printed text. The address joins LOGRADOURO, ENDRES and
        // NUMERO, with nothing added for the empty COMPLEMENTO, and 1932345678 prints as
        // (19)3234-5678.
        for (const char* t : {"Ordem de serviço", "COMPRADOR LTDA", "RUA DAS FLORES 12", "(19)3234-5678", "(19)9988-7766",
                              "CENTRO     Cidade : CAMPINAS SP Cep : 13000123", "ANA", "ASSUNTO 1", "PRIMEIRA NOTA", "SEGUNDA",
                              "SETIMA NOTA"})
            EXPECT_TRUE(textos.contains(QString::fromUtf8(t))) << t << " in " << textos.join(" | ").toStdString();

        // Deleting asks, and takes only this client's contact.
        ASSERT_TRUE(l.Qr_Lista->locate("SEQ", "1"));
        // The answer is queued first because the question is asked during the click.
        script.answer(ui::Button::Yes);
        l.TFrameBase1->TbExcluir->click();
        EXPECT_EQ(script.lastText(), "Deseja excluir este lançamento  ?");
    });
    // The query has no client filter, so it also proves that client 2's SEQ 1 outlived the
    // deletion of client 1's. A note left blank in the dialog is stored as an empty string, while
    // columns never written read as <null>.
    EXPECT_EQ(gravado("select CDCLIE, SEQ, ASSUNTO, ANALISTA, OBS1, OBS2, OBS7, DATAA, DATAT, FECHADO, HORA from CONTATOSCLI"
                      " order by CDCLIE, SEQ"),
              (QStringList{"1|2|ASSUNTO 2|ANA|PRIMEIRA NOTA||SETIMA NOTA|" + QDate::currentDate().toString(Qt::ISODate)
                               + "|2026-03-15|S|  :  ",
                           "2|1|DO OUTRO|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>"}));
}

TEST_F(ContatosGrauTest, APrescriptionIsStoredAsTypedAlteredOnItsKeyAndDeletedAlone)
{
    // The other client's prescription of the same day and TSO, at a time of day the picker does not show.
    tdb.exec("insert into GRAU (CDCLIE, DATA, TSO, DATARECEITA, MEDICO) values (2, '2026-05-04 10:15:00', 'T1', '2026-05-04 10:15:00', 'DR OUTRO');"
             "insert into GRAU (CDCLIE, DATA, TSO, DATARECEITA, MEDICO, CDCOM) values (1, '2026-05-04 10:15:00', 'T1', '2026-05-03 09:00:00', 'DR UM', 'R1')");
    nasReceitas([&](TFrm_ConsultaGrau& l) {
        // Two stored prescriptions share T1, but only client 1's is listed.
        EXPECT_EQ(coluna(l, "Nº do TSO"), QStringList{"T1"});
        // A new one: the TSO is required, a typed value is stored as typed, an unknown representative told but kept.
        script.onForm<TFrm_Detalhesgrau>([&](TFrm_Detalhesgrau& d) {
            EXPECT_EQ(d.windowTitle(), "Inclusão");
            EXPECT_TRUE(d.Dtp_Data->isEnabled());
            EXPECT_TRUE(d.LblComis->text().isEmpty());
            d.Dtp_Data->setDate(QDate(2026, 6, 1));
            d.Dtp_DataReceita->setDate(QDate(2026, 5, 30));
            // The refusal keeps the dialog open, and the same handler goes on to fill it in and
            // save again.
            d.TFrame21->Btn_Salvar->click();
            EXPECT_EQ(script.lastText(), "O campo Nº do TSO não pode ser deixado em branco.");
            digita(d.Edt_Tso, "t2");
            digita(d.Edit("ODESFL"), "+1,25");
            digita(d.Edit("CYLL"), "-0,75");
            // The field keeps two characters: 123 is stored as 12.
            digita(d.Edit("PRISMAL"), "123");
            d.Edit("MEDICO")->setText("dra nova");
            d.Edt_CdCom1->setText("X9");
            // The lookup is called directly. It returns false and tells the user, yet the save
            // that follows still stores X9.
            EXPECT_FALSE(d.DescricoesF2());
            EXPECT_EQ(script.lastText(), "O código do representante não foi encontrado.");
            d.TFrame21->Btn_Salvar->click();
        });
        l.TFrameBase1->TbIncluir->click();
        EXPECT_EQ(coluna(l, "Nº do TSO"), (QStringList{"T1", "T2"}));

        // Altering the stored one: the key stays, the moments are written back unchanged.
        ASSERT_TRUE(l.Qr_Lista->locate("TSO", "T1"));
        script.onForm<TFrm_Detalhesgrau>([&](TFrm_Detalhesgrau& d) {
            EXPECT_EQ(d.windowTitle(), "Alteração");
            EXPECT_FALSE(d.Dtp_Data->isEnabled());
            EXPECT_FALSE(d.Edt_Tso->isEnabled());
            EXPECT_EQ(d.Edit("MEDICO")->text(), "DR UM");
            EXPECT_EQ(d.LblComis->text(), "RUI");
            // This row is deleted before the final read, so its stored times are checked by
            // AlteringAPrescriptionKeepsItsStoredMoments instead.
            d.Edit("ADD1")->setText("+2,00");
            d.TFrame21->Btn_Salvar->click();
        });
        l.TFrameBase1->TbAlterar->click();

        // Including the same day and TSO again is told, and nothing is written.
        script.onForm<TFrm_Detalhesgrau>([&](TFrm_Detalhesgrau& d) {
            // Same day and TSO as the prescription included above, so the pair is already taken
            // for this client.
            d.Dtp_Data->setDate(QDate(2026, 6, 1));
            digita(d.Edt_Tso, "T2");
            d.TFrame21->Btn_Salvar->click();
            EXPECT_EQ(script.lastText(), "Este cliente já tem uma receita com esta data da consulta e este Nº do TSO.");
            d.TFrame21->_SairGrp->click();
        });
        l.TFrameBase1->TbIncluir->click();

        ASSERT_TRUE(l.Qr_Lista->locate("TSO", "T1"));
        script.answer(ui::Button::Yes);
        // Here the deletion starts from the Delete key on the grid and must ask the same question
        // as the contacts' button.
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Delete);
        EXPECT_EQ(script.lastText(), "Deseja excluir este lançamento  ?");
        EXPECT_EQ(coluna(l, "Nº do TSO"), QStringList{"T2"});
    });
    // Dates chosen in the pickers are stored at midnight. Client 2's row has the same DATA and TSO
    // as the deleted one and must remain, which shows that the delete also matches the client.
    EXPECT_EQ(gravado("select CDCLIE, DATA, TSO, DATARECEITA, ODESFL, CYLL, PRISMAL, MEDICO, CDCOM, ADD1 from GRAU order by CDCLIE"),
              (QStringList{"1|2026-06-01 00:00:00.000|T2|2026-05-30 00:00:00.000|+1,25|-0,75|12|DRA NOVA|X9|",
                           "2|2026-05-04 10:15:00.000|T1|2026-05-04 10:15:00.000|<null>|<null>|<null>|DR OUTRO|<null>|<null>"}));
}

TEST_F(ContatosGrauTest, AlteringAPrescriptionKeepsItsStoredMoments)
{
    // Both times differ from midnight on purpose: a save that rebuilt them from the date alone
    // would give 00:00:00 and fail the last check.
    tdb.exec("insert into GRAU (CDCLIE, DATA, TSO, DATARECEITA) values (1, '2026-05-04 10:15:00', 'T1', '2026-05-03 09:00:00')");
    nasReceitas([&](TFrm_ConsultaGrau& l) {
        script.onForm<TFrm_Detalhesgrau>([&](TFrm_Detalhesgrau& d) {
            d.Edit("ALT")->setText("18");
            d.TFrame21->Btn_Salvar->click();
        });
        // There is a single prescription, so it is altered without locating it first.
        l.TFrameBase1->TbAlterar->click();
        EXPECT_EQ(script.texts(), QStringList{});
    });
    EXPECT_EQ(gravado("select DATA, DATARECEITA, ALT from GRAU"), QStringList{"2026-05-04 10:15:00.000|2026-05-03 09:00:00.000|18"});
}

TEST_F(ContatosGrauTest, ANewClientsPrescriptionsOpenAfterItsSaveInAnOpticiansInstallation)
{
    // GRAU is set to 'S' before the client list opens. The sequence restarts at 10, clear of the
    // codes 1 and 2 used by the fixture.
    tdb.exec("delete from CONFIG; insert into CONFIG (SEQPROD, GRAU) values (0, 'S'); alter sequence GEN_CLIENTE restart with 10");
    naLista<TFrm_clientes>("Clientes", [&](TFrm_clientes& l) {
        script.onForm<TFrm_DetalhesClientes>([&](TFrm_DetalhesClientes& f) {
            // Before its save the client has no code for a prescription to name.
            QTest::keyClick(&f, Qt::Key_G, Qt::ControlModifier);
            EXPECT_EQ(script.texts(), QStringList{"A dioptria só poderá ser incluída após o cliente ter sido cadastrado."});
            f.DbRgTipoCliente->findChildren<QRadioButton*>().at(1)->click();
            f.PageControle->setCurrentWidget(f.TsPessoaJuridica);
            QCoreApplication::processEvents();
            f.Edt_Cgc->setText("11444777000161");
            f.Edt_Nome2->setText("OTICA NOVA LTDA");
            f.Edt_fantasia->setText("OTICA NOVA");
            f.Edt_InscEst->setText("ISENTO");
            script.clearMessages();
            // Queued before the save because the prescriptions must open during it, without
            // another key or click. The editor is still alive then, so its new code can be
            // compared with the one the list received.
            script.onForm<TFrm_ConsultaGrau>([&](TFrm_ConsultaGrau& g) {
                EXPECT_EQ(g.windowTitle(), "Dioptria de: OTICA NOVA");
                EXPECT_EQ(g.Cliente, f.CodigoCliente());
                EXPECT_TRUE(g.Qr_Lista->isEmpty());
                g.close();
            });
            f.Btn_Salvar->click();
            EXPECT_EQ(script.texts(), QStringList{});
        });
        l.TFrameBase1->TbIncluir->click();
        l.close();
    });
    // Checked once at the end, this covers both the editor and the prescriptions opened by its
    // save.
    EXPECT_EQ(script.pendingForms(), 0);
    EXPECT_EQ(gravado("select NOME from CLIENTES where CGC = '11444777000161'"), QStringList{"OTICA NOVA LTDA"});
}

} // namespace
