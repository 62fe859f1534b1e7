// The address book, the commitments and their types: each list opened from its menu entry; an
// address-book entry included, altered and deleted with its code check; its links handed to the
// desktop as one encoded URL; commitments numbered from the configuration counter across two
// workstations; a user tied to a representative seeing only that representative's commitments.
#include "tests/registers/AmbienteCadastros.h"

#include "core/Contadores.h"
#include "core/PesqGeral.h"
#include "core/UnitTelaCampo.h"
#include "platform/Links.h"
#include "registers/Agenda.h"
#include "core/MontaTela.h"
#include "registers/TelaAgd.h"
#include "registers/TelaBai.h"
#include "registers/TelaCompromisso.h"
#include "registers/Unt_Compromisso.h"
#include "registers/Unt_DetalhesTpCompromisso.h"
#include "registers/Unt_Tpcompromisso.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolButton>

namespace {

// The tests drive the real lists and editors by keys and clicks. naLista opens a list from its
// menu entry and runs the given function while it is open. An editor is modal, so its
// script.onForm handler and the answers to its questions must be queued before the key or click
// that opens it, and what was saved is then read back with gravado. An ASSERT inside one of these
// functions leaves only that function, not the test.
class AgendaTest : public AmbienteCadastros {
protected:
    // The lists are worked from the grid's keys: Insert includes, Return alters, Delete deletes,
    // Shift prints and Escape closes.
    void tecla(TListaCadastro& l, Qt::Key k) { QTest::keyClick(l.Dbg_Grid, k); }
    void sai(TDetalheCadastro& d)
    {
        // The exit button asks "Deseja sair ?" within the click itself, so the answer has to be
        // waiting.
        script.answer(ui::Button::Yes);
        d.TFrame21->_SairGrp->click();
    }
    // The key column of the rows the list shows, in its order.
    static QStringList linhas(TListaCadastro& l, const char* campo = "SEQUENCIA")
    {
        QStringList r;
        Query& q = *l.Qr_Lista;
        for (q.first(); !q.eof(); q.next())
            r << q.fieldByName(campo).asString();
        // Goes back to the first row, since the loop leaves the query at its end and a following
        // Return or Delete would have no row to act on.
        q.first();
        return r;
    }
    // The commitment counter starts at 10, so the first one saved gets 11. Representative 1 is
    // active and 2 inactive, which the tests use for the checks that refuse or accept an inactive
    // one.
    static void seedCompromissos(TestDatabase& tdb)
    {
        tdb.exec("insert into CONFIG (SEQPROD, SEQAGENDA) values (0, 10);"
                 "insert into COMIS (CDCOM, CDLOJA, NOMECOMIS, STATUS) values ('1', '001', 'ZE', 'A');"
                 "insert into COMIS (CDCOM, CDLOJA, NOMECOMIS, STATUS) values ('2', '001', 'LU', 'I');"
                 "insert into TIPOCOMPROMISSO (CDTP, DESCRTP) values ('VIS', 'VISITA');"
                 "insert into TIPOCOMPROMISSO (CDTP, DESCRTP) values ('REU', 'REUNIAO')");
    }
};

TEST_F(AgendaTest, EachMenuEntryOpensItsList)
{
    seedCompromissos(tdb);
    tdb.exec("insert into AGENDA (NOME, TELEFONE, CELULAR, RADIO) values ('ANA', '1133334444', '11999998888', '55*1')");
    // A null linha means the printed rows are not compared, only the heading and the summary.
    const struct {
        const char* entrada;
        const char* titulo;
        const char* barra;
        QStringList grade;
        const char* relatorio;   // null: the list prints nothing
        QStringList cabecalhos;
        const char* linha;
    } casos[] = {
        {"AgendaEnderecos", "Cadastro na agenda de endereços", "Agenda de endereços ", {"Nome", "Telefone", "Celular", "Rádio"},
         "Relatório agenda de endereços", {"Nome", "Telefone", "Celular"}, "ANA|1133334444|11999998888"},
        {"TiposCompromisso", "Cadastro de tipos de compromisso", "Tipos de Compromissos  ", {"Código", "Compromisso"},
         "Relatório de tipos de compromisso", {"Código", "Tipo de compromisso"}, nullptr},
        {"AgendaCompromissos", "Cadastro na agenda de compromissos", "Agenda de compromisso ",
         {"Sequência", "Status", "Data", "Hora", "Tipo de compromisso", "Representante", "Compromisso",
          "Local do compromisso", "Duração", "Cadastrado por", "Em", "Alterado por", "Em"},
         nullptr, {}, nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.entrada);
        naLista<TListaCadastro>(c.entrada, [&](TListaCadastro& l) {
            EXPECT_EQ(l.windowTitle(), QString::fromUtf8(c.titulo));
            EXPECT_EQ(l.TFrameBase1->Label1->text(), QString::fromUtf8(c.barra));
            EXPECT_EQ(l.TFrameBase1->cor(), CorMarca);
            EXPECT_EQ(titulosGrade(l), c.grade);
            if (c.relatorio) {
                const report::Document& doc = imprime(l);
                const QStringList cabecalho = faixas(doc, "QRBand1");
                // Stops here when the heading band is missing, since the next lines read its first
                // element.
                ASSERT_EQ(cabecalho.size(), 1);
                EXPECT_TRUE(cabecalho[0].startsWith("LOJA EXEMPLO|"));
                EXPECT_TRUE(cabecalho[0].contains(QString::fromUtf8(c.relatorio)));
                // The column headings are the last texts of the band, after the store name and the
                // report title.
                EXPECT_TRUE(cabecalho[0].endsWith(c.cabecalhos.join('|'))) << cabecalho[0].toStdString();
                if (c.linha) {
                    EXPECT_EQ(faixas(doc, "Detalhe"), QStringList{c.linha});
                }
                EXPECT_EQ(faixas(doc, "Sumario").size(), 1);
            } else {
                // No printed list: the button is hidden and Shift opens nothing.
                EXPECT_TRUE(l.TFrameBase1->Tblistar->isHidden());
                tecla(l, Qt::Key_Shift);
            }
            tecla(l, Qt::Key_Escape);
        });
    }
    // The telephones show through their masks.
    naLista<TFrm_Agenda>("AgendaEnderecos", [&](TFrm_Agenda& l) {
        // Ten digits show as 4 + 4 after the area code and eleven as 5 + 4. The radio number is
        // not a telephone and shows as stored.
        const QStringList esperado{"ANA", "(11) 3333-4444", "(11) 99999-8888", "55*1"};
        for (int coluna = 0; coluna < 4; ++coluna) {
            const QModelIndex i = l.Modelo->index(0, coluna);
            // The model still holds the bare digits and the mask is put on by the column's
            // delegate, so the test asks the delegate for the text. The cast needs each of these
            // columns to have a delegate derived from QStyledItemDelegate.
            auto* d = static_cast<QStyledItemDelegate*>(l.Dbg_Grid->itemDelegateForIndex(i));
            EXPECT_EQ(d->displayText(i.data(), QLocale()), esperado[coluna]);
        }
        l.close();
    });
}

TEST_F(AgendaTest, AnAddressBookEntryIsIncludedAlteredAndDeletedWithItsCodesChecked)
{
    // One known code in each lookup table: district 5, city 7 and state SP. Other codes typed
    // below are therefore not found.
    tdb.exec("insert into BAIRRO (CODBAI, BAIRRO) values (5, 'CENTRO');"
             "insert into CIDADE (CODCID, CIDADE, ESTADO) values (7, 'CAMPINAS', 'SP');"
             "insert into ESTADO (CDEST, DESCREST) values ('SP', 'SAO PAULO')");
    const QString sql = "select NOME, TELEFONE, FAX, CELULAR, CDBAI, CDCID, CDUF, CEP, EMAIL, SITE, LOGRADOURO, OBS "
                        "from AGENDA order by SEQUENCIA";
    naLista<TFrm_Agenda>("AgendaEnderecos", [&](TFrm_Agenda& l) {
        script.onForm<TFrm_DetalhesAgd>([&](TFrm_DetalhesAgd& d) {
            EXPECT_EQ(d.windowTitle(), "Inclusão na agenda de endereços");
            EXPECT_TRUE(d.Edt_Nome->hasFocus());
            // The name is still empty, so the save is refused and the editor stays open for the
            // steps that follow.
            d.TFrame21->Btn_Salvar->click();
            EXPECT_EQ(script.lastText(), "O campo nome não pode ser deixado em branco.");
            EXPECT_NE(script.messages().back().message.title, "Aviso ao usuário");   // a plain box
            digita(d.Edt_Nome, "maria silva");
            enter(d.Edt_Nome);
            EXPECT_TRUE(d.edt_Telef->hasFocus());
            digita(d.edt_Telef, "1133334444");
            d.Edt_Celular->setFocus();
            // Typing in a masked box starts at the cursor, so it is put at the beginning for the
            // digits to fill the mask from its first position.
            d.Edt_Celular->home(false);
            digita(d.Edt_Celular, "11999998888");
            d.edt_logra->setEditText("RUA");
            digita(d.Edt_Estado, "sp");
            d.Edt_Estado->setFocus();
            enter(d.Edt_Estado);
            EXPECT_EQ(d.LblUf->text(), "SAO PAULO");
            digita(d.EDT_BAIRRO1, "5x");   // letters cannot be typed in a code
            EXPECT_EQ(d.EDT_BAIRRO1->text(), "5");
            // City 9 is not registered. Enter looks the code up, tells that it is missing and
            // keeps the focus in the box.
            d.Edt_Cidade->setText("9");
            d.Edt_Cidade->setFocus();
            enter(d.Edt_Cidade);
            EXPECT_EQ(script.lastText(), "O código da cidade não foi encontrado.");
            EXPECT_TRUE(d.Edt_Cidade->hasFocus());
            // The district's label is already filled, although Enter was pressed only in the state
            // and city boxes.
            EXPECT_EQ(d.LblBairro->text(), "CENTRO");
            // PageDown saves only when every code is found.
            script.clearMessages();
            // The city is still 9, so the same check stops the save and the editor remains.
            QTest::keyClick(d.Edt_Cidade, Qt::Key_PageDown);
            EXPECT_EQ(script.texts(), QStringList{"O código da cidade não foi encontrado."});
            EXPECT_TRUE(d.isVisible());
            d.Edt_Cidade->setText("7");
            // A postal code with seven digits is told when left, and saved as typed.
            d.Edt_Cep->setFocus();
            // Seven digits leave the last position of the mask blank, and the row is later saved
            // with "12345-67 ", blank included. The message only warns and holds the focus; it
            // does not block the Salvar button.
            digita(d.Edt_Cep, "1234567");
            enter(d.Edt_Cep);
            EXPECT_TRUE(script.lastText().startsWith("CEP tem que ter 8 (oito) numeros")) << script.lastText().toStdString();
            EXPECT_TRUE(d.Edt_Cep->hasFocus());
            // Each field has its own text rule when saved: the e-mail goes to lower case, the site
            // stays in upper case, and the memo loses its outer spaces and line break.
            d.Edt_Email->setText("Maria@Exemplo.com.br");
            d.Edt_Site->setText("WWW.EXEMPLO.COM.BR");
            d.Memo1->setPlainText("  cliente antiga  \n");
            d.TFrame21->Btn_Salvar->click();
        });
        // The key returns only after the editor has closed, so the handler above has run to its
        // end by the next line.
        tecla(l, Qt::Key_Insert);
        // Without district or city the codes are null; the empty CEP keeps its mask.
        script.onForm<TFrm_DetalhesAgd>([&](TFrm_DetalhesAgd& d) {
            digita(d.Edt_Nome, "JOSE");
            // Blank codes pass the check that PageDown makes, since only a code that was filled in
            // has to exist.
            QTest::keyClick(d.Edt_Nome, Qt::Key_PageDown);
        });
        tecla(l, Qt::Key_Insert);
        EXPECT_EQ(gravado(sql), (QStringList{"MARIA SILVA|1133334444||11999998888|5|7|SP|12345-67 |maria@exemplo.com.br|"
                                             "WWW.EXEMPLO.COM.BR|RUA|cliente antiga",
                                             "JOSE||||<null>|<null>||     -   ||||"}));
        // After a save the list stands on the row just included, not on its first one.
        EXPECT_EQ(l.Qr_Lista->fieldByName("NOME").asString(), "JOSE");

        // Altering: the boxes and the labels come from the row; the Salvar button saves without
        // the code check.
        ASSERT_TRUE(l.Qr_Lista->locate("NOME", "MARIA SILVA"));
        // Clears the messages of the inclusion, so that the empty list checked after the
        // alteration speaks for that save alone.
        script.clearMessages();
        script.onForm<TFrm_DetalhesAgd>([&](TFrm_DetalhesAgd& d) {
            EXPECT_EQ(d.windowTitle(), "Alteração na agenda de endereços");
            EXPECT_EQ(d.edt_Telef->text(), "(11) 3333-4444");
            EXPECT_EQ(d.LblBairro->text(), "CENTRO");
            EXPECT_EQ(d.LblCidade->text(), "CAMPINAS");
            EXPECT_EQ(d.Memo1->toPlainText(), "cliente antiga");
            // City 99 does not exist, yet it is saved: this button skips the check that stopped
            // PageDown above.
            d.Edt_Cidade->setText("99");
            d.Edt_Cep->setText("13010000");
            d.Edt_Nome->setText("MARIA S");
            d.TFrame21->Btn_Salvar->click();
        });
        tecla(l, Qt::Key_Return);
        EXPECT_TRUE(script.texts().isEmpty()) << script.lastText().toStdString();
        EXPECT_EQ(gravado("select NOME, CDCID, CEP from AGENDA order by SEQUENCIA"),
                  (QStringList{"MARIA S|99|13010-000", "JOSE|<null>|     -   "}));
        EXPECT_EQ(l.Qr_Lista->fieldByName("NOME").asString(), "MARIA S");

        // Deleting asks by name and writes no audit row.
        script.answer(ui::Button::Yes);
        // The list still stands on the altered row, so that is the one deleted and JOSE remains.
        tecla(l, Qt::Key_Delete);
        EXPECT_EQ(script.lastText(), "Deseja Excluir MARIA S ?");
        EXPECT_EQ(gravado("select NOME from AGENDA"), QStringList{"JOSE"});
        EXPECT_TRUE(gravado("select OBS from USUARIOFEZ").isEmpty());
        l.close();
    });
}

TEST_F(AgendaTest, MailAndSiteGoToTheDesktopAsOneEncodedUrl)
{
    // Collects the addresses in place of the desktop, so no browser or mail program starts. The
    // function keeps a reference to this local list and must be taken out again before the test
    // ends.
    QList<QUrl> abertos;
    DefineAbridorDeLinks([&](const QUrl& u) {
        abertos << u;
        return true;
    });
    // Each case presses one button. The expected address is compared in its encoded form: spaces
    // become %20 and quotes %22. The site's host goes to lower case while its path keeps the case
    // typed, and a '?' stays a query mark in a site but becomes %3F in a mail address.
    const struct {
        const char* email;
        const char* site;
        bool mail;              // the mail button, else the site button
        const char* aberto;     // null: nothing opened
        const char* mensagem;   // null: no message
    } casos[] = {
        {"jo \"x\" ze@exemplo.com.br", "", true, "mailto:jo%20%22x%22%20ze@exemplo.com.br", nullptr},
        // A '?' cannot start headers of the message.
        {"ana?cc=x@exemplo.com", "", true, "mailto:ana%3Fcc=x@exemplo.com", nullptr},
        {"ANA@EXEMPLO.COM", "", true, nullptr, nullptr},   // fails the address check: nothing at all
        {"", "", true, nullptr, "Por favor informe um e-mail válido."},
        {"", "WWW.EXEMPLO.COM.BR/A B\"C", false, "http://www.exemplo.com.br/A%20B%22C", nullptr},
        {"", "WWW.EXEMPLO.COM.BR/?q=1&x=\"2\"", false, "http://www.exemplo.com.br/?q=1&x=%222%22", nullptr},
        {"", "WWW.EXEMPLO COM", false, nullptr, "O endereço do site não é válido."},
        {"", "  ", false, nullptr, "Por favor, digite o endereço do site."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mail ? c.email : c.site);
        abertos.clear();
        script.clearMessages();
        // The form is put in its global pointer as well as in the local one, as the tests that
        // open an editor without its list do.
        auto* d = Frm_DetalhesAgd = new TFrm_DetalhesAgd;
        d->setWindowTitle("Inclusão na agenda de endereços");
        // Queued before ui::modal, which does not return until the form closes.
        script.onForm<TFrm_DetalhesAgd>([&](TFrm_DetalhesAgd& f) {
            f.Edt_Email->setText(QString::fromUtf8(c.email));
            f.Edt_Site->setText(QString::fromUtf8(c.site));
            (c.mail ? f.BtnEnviar : f.BtnSite)->click();
            sai(f);
        });
        ui::modal(d);
        if (c.aberto) {
            // One click hands over exactly one address. Stopping here also protects the read of
            // the first element.
            ASSERT_EQ(abertos.size(), 1);
            EXPECT_EQ(abertos[0].toString(QUrl::FullyEncoded), c.aberto);
        } else {
            EXPECT_TRUE(abertos.isEmpty());
        }
        // Leaving through sai always adds the exit question, so it ends the expected list, and a
        // message from the button comes before it.
        QStringList esperadas{"Deseja sair ?"};
        if (c.mensagem)
            esperadas.prepend(QString::fromUtf8(c.mensagem));
        EXPECT_EQ(script.texts(), esperadas);
        // Forms closed in this loop are deleted later by the event loop, which does not get to run
        // between cases. This carries out the pending deletions before the next form takes the
        // global pointer.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Removes the function that refers to the local list.
    DefineAbridorDeLinks({});
}

TEST_F(AgendaTest, CommitmentsAreNumberedByTheCounterWithoutGapOrRepeatAcrossWorkstations)
{
    seedCompromissos(tdb);
    const QString sql = "select SEQUENCIA, DATA, HORA, CDCOM, CDTP, TIPO, COMPROMISSO, USUARIOCAD, OBS from COMPROMISSO "
                        "order by SEQUENCIA";
    // A second connection to the same database plays the other workstation.
    auto outra = tdb.connectAgain();
    const QString hoje = QDate::currentDate().toString(Qt::ISODate);
    naLista<TFrm_Compromisso>("AgendaCompromissos", [&](TFrm_Compromisso& l) {
        script.onForm<TFrm_DetalhesCompromisso>([&](TFrm_DetalhesCompromisso& d) {
            EXPECT_EQ(d.windowTitle(), "Inclusão na agenda de compromissos");
            EXPECT_TRUE(d.Edt_Hora->hasFocus());
            EXPECT_EQ(d.Dtp_Compromisso->date(), QDate::currentDate());
            EXPECT_EQ(d.edt_Status->currentText(), "PENDENTE");
            // The three required boxes, in order.
            const QStringList obrigatorios{"O campo hora não pode ser deixado em branco.",
                                           "O campo tipo de compromisso não pode ser deixado em branco.",
                                           "O campo representante não pode ser deixado em branco."};
            // Nothing is filled in, so only the hour is asked for. Each later click gets one box
            // further and gives one message.
            d.TFrame21->Btn_Salvar->click();
            // Three digits are not a complete hour. The "0" typed next completes 09:30.
            digita(d.Edt_Hora, "093");
            d.TFrame21->Btn_Salvar->click();
            EXPECT_EQ(script.lastText(), "A hora digitada não é válida.");
            digita(d.Edt_Hora, "0");
            d.TFrame21->Btn_Salvar->click();
            d.Edt_CdTp->setText("VIS");
            d.TFrame21->Btn_Salvar->click();
            EXPECT_EQ(script.texts(), (QStringList{obrigatorios[0], "A hora digitada não é válida.", obrigatorios[1],
                                                   obrigatorios[2]}));
            // An inactive representative is refused for a new commitment, and PageDown does not save.
            script.clearMessages();
            d.Edt_CdCom->setFocus();
            // Representative 2 exists but is inactive, and the message covers both reasons.
            digita(d.Edt_CdCom, "2");
            enter(d.Edt_CdCom);
            EXPECT_EQ(script.lastText(), "O código do representante não foi encontrado ou então pode estar como inativo.");
            EXPECT_TRUE(d.Edt_CdCom->hasFocus());
            QTest::keyClick(d.Edt_CdCom, Qt::Key_PageDown);
            EXPECT_TRUE(d.isVisible());
            d.Edt_CdCom->setText("1");
            digita(d.Edt_Compromisso, "visitar cliente");
            d.Memo1->setPlainText(" levar amostras ");
            // PageDown looks the codes up before saving, which is why the label of representative
            // 1 is filled although the code was set without Enter.
            QTest::keyClick(d.Edt_Compromisso, Qt::Key_PageDown);
            EXPECT_EQ(d.LblComis->text(), "ZE");
            // The counter was seeded with 10, so this is 11.
            EXPECT_EQ(d.SequenciaGravada(), 11);
        });
        tecla(l, Qt::Key_Insert);
        EXPECT_EQ(linhas(l), QStringList{"11"});

        // Another workstation takes the next number and has not committed yet: this save fails at
        // once, saves nothing and keeps the editor open; once the other commits, it takes 13.
        Transaction outraTr(*outra);
        // The other transaction advances the counter to 12 and stays open, so the CONFIG row is
        // held by an uncommitted change.
        outraTr.start();
        ASSERT_EQ(AvancaContador(outraTr, "SEQAGENDA"), 12);
        script.clearMessages();
        script.onForm<TFrm_DetalhesCompromisso>([&](TFrm_DetalhesCompromisso& d) {
            digita(d.Edt_Hora, "1400");
            d.Edt_CdTp->setText("REU");
            d.Edt_CdCom->setText("1");
            d.TFrame21->Btn_Salvar->click();
            // The save has to fail at once instead of waiting: both connections run in this same
            // thread, and a wait would block the very code that commits the other one.
            EXPECT_FALSE(script.texts().isEmpty());
            EXPECT_TRUE(d.isVisible());
            // The query uses the other connection's own transaction, so commitment 12 and the
            // counter that gave its number are committed together.
            Query q(*outra, outraTr);
            q.setSql("insert into COMPROMISSO (SEQUENCIA, DATA, HORA, CDCOM, CDTP, COMPROMISSO, TIPO) "
                     "values (12, current_date, '1000', '1', 'VIS', 'OUTRA ESTACAO', 'PENDENTE')");
            q.execSql();
            outraTr.commit();
            script.clearMessages();
            // Same editor, same data: the failed attempt used up no number, and this one reads the
            // committed 12 and takes 13.
            d.TFrame21->Btn_Salvar->click();
            EXPECT_TRUE(script.texts().isEmpty()) << script.lastText().toStdString();
        });
        tecla(l, Qt::Key_Insert);
        // The hour is stored as four digits without the colon. Row 12 was inserted directly, so
        // its user and notes are null, while an empty memo saved by the editor is an empty text.
        EXPECT_EQ(gravado(sql), (QStringList{"11|" + hoje + "|0930|1|VIS|PENDENTE|VISITAR CLIENTE|ANA|levar amostras",
                                             "12|" + hoje + "|1000|1|VIS|PENDENTE|OUTRA ESTACAO|<null>|<null>",
                                             "13|" + hoje + "|1400|1|REU|PENDENTE||ANA|"}));
        EXPECT_EQ(gravado("select SEQAGENDA from CONFIG"), QStringList{"13"});

        // Altering keeps the number, stamps the user and lets an inactive representative stay.
        tdb.exec("update COMPROMISSO set CDCOM = '2' where SEQUENCIA = 11");
        // Runs the list's query again, so that it shows the representative just changed directly
        // in the database.
        l.RgSituacaoClick();
        ASSERT_TRUE(l.Qr_Lista->locate("SEQUENCIA", 11));
        script.clearMessages();
        script.onForm<TFrm_DetalhesCompromisso>([&](TFrm_DetalhesCompromisso& d) {
            EXPECT_EQ(d.windowTitle(), "Alteração na agenda de Compromisso");
            EXPECT_TRUE(d.edt_Status->hasFocus());
            // The stored "0930" comes back through the box's mask, which puts a blank in front and
            // the colon inside.
            EXPECT_EQ(d.Edt_Hora->text(), " 09:30");
            EXPECT_EQ(d.LblComis->text(), "LU");
            d.edt_Status->setEditText("CUMPRIDO");
            // PageDown makes the same lookup that refused representative 2 in the inclusion, but
            // an alteration accepts the inactive one.
            QTest::keyClick(d.Edt_Compromisso, Qt::Key_PageDown);
        });
        tecla(l, Qt::Key_Return);
        EXPECT_TRUE(script.texts().isEmpty()) << script.lastText().toStdString();
        EXPECT_EQ(gravado("select SEQUENCIA, TIPO, CDCOM, USUARIOALT from COMPROMISSO where SEQUENCIA = 11"),
                  QStringList{"11|CUMPRIDO|2|ANA"});

        // Deleting asks for the number.
        l.DefineRgSituacao(3);
        // Option 3 shows every status. Commitment 11 is now CUMPRIDO and would be missing from the
        // list of pending ones.
        l.RgSituacaoClick();
        ASSERT_TRUE(l.Qr_Lista->locate("SEQUENCIA", 13));
        script.answer(ui::Button::Yes);
        tecla(l, Qt::Key_Delete);
        EXPECT_EQ(script.lastText(), "Deseja Excluir 13 ?");
        EXPECT_EQ(linhas(l), (QStringList{"11", "12"}));
        l.close();
    });
    // Deleting 13 does not turn the counter back, so its number is not given out again.
    EXPECT_EQ(gravado("select SEQAGENDA from CONFIG"), QStringList{"13"});
}

TEST_F(AgendaTest, ACommitmentKeepsTheTextRuleOfEverySave)
{
    seedCompromissos(tdb);
    naLista<TFrm_Compromisso>("AgendaCompromissos", [&](TFrm_Compromisso& l) {
        script.onForm<TFrm_DetalhesCompromisso>([&](TFrm_DetalhesCompromisso& d) {
            digita(d.Edt_Hora, "0930");
            d.Edt_CdTp->setText("VIS");
            d.Edt_CdCom->setText("1");
            // The curly quotes, the accents and the "µ" are accepted, so the refusal below comes
            // from the memo alone.
            d.Edt_Compromisso->setText(QString::fromUtf8("medir 5 µm “já”"));
            d.Memo1->setPlainText(QString::fromUtf8("ok 😀"));
            d.TFrame21->Btn_Salvar->click();
            // Refused before anything is written; the memo that holds it has the focus.
            EXPECT_TRUE(script.lastText().contains(QString::fromUtf8("😀"))) << script.lastText().toStdString();
            EXPECT_TRUE(d.isVisible());
            EXPECT_TRUE(d.Memo1->hasFocus());
            // A refused text leaves no row behind, not even one without its notes.
            EXPECT_EQ(gravado("select count(*) from COMPROMISSO where HORA = '0930'"), QStringList{"0"});
            // With the emoji gone, the same editor saves. The long dash is one of the characters
            // that has a plain equivalent.
            d.Memo1->setPlainText(QString::fromUtf8("ok – até já"));
            script.clearMessages();
            d.TFrame21->Btn_Salvar->click();
            EXPECT_TRUE(script.texts().isEmpty()) << script.lastText().toStdString();
        });
        tecla(l, Qt::Key_Insert);
        l.close();
    });
    // "µ" stays itself when upper-cased; typographic quotes and dashes are folded.
    EXPECT_EQ(gravado("select COMPROMISSO, OBS from COMPROMISSO where HORA = '0930'"),
              QStringList{QString::fromUtf8("MEDIR 5 µM \"JÁ\"|ok - até já")});
}

TEST_F(AgendaTest, AUserTiedToARepresentativeSeesOnlyThatRepresentativesCommitments)
{
    seedCompromissos(tdb);
    const QDate hoje = QDate::currentDate();
    const QString h = hoje.toString(Qt::ISODate);
    const QString ontem = hoje.addDays(-1).toString(Qt::ISODate);
    // %1 is today and %2 yesterday. Representatives 1 and 2 have commitments on both days and in
    // several statuses. Commitment 6 has no type and is expected in none of the lists, not even
    // for a user free to see everything.
    tdb.exec(QString("insert into USUARIO (USUARIO, DTCADASTRO, CDCOM) values ('ANA', current_date, '1');"
                     "insert into COMPROMISSO (SEQUENCIA, DATA, HORA, CDCOM, CDTP, COMPROMISSO, TIPO) values (1, '%1', '0800', '1', 'VIS', 'VISITA A', 'PENDENTE');"
                     "insert into COMPROMISSO (SEQUENCIA, DATA, HORA, CDCOM, CDTP, COMPROMISSO, TIPO) values (2, '%1', '0900', '2', 'VIS', 'VISITA B', 'PENDENTE');"
                     "insert into COMPROMISSO (SEQUENCIA, DATA, HORA, CDCOM, CDTP, COMPROMISSO, TIPO) values (3, '%2', '1000', '1', 'REU', 'REUNIAO C', 'CUMPRIDO');"
                     "insert into COMPROMISSO (SEQUENCIA, DATA, HORA, CDCOM, CDTP, COMPROMISSO, TIPO) values (4, '%2', '1100', '2', 'REU', 'REUNIAO D', 'CANCELADO');"
                     "insert into COMPROMISSO (SEQUENCIA, DATA, HORA, CDCOM, CDTP, COMPROMISSO, TIPO) values (5, '%1', '1200', '1', 'VIS', 'VISITA E', 'ADIADO');"
                     "insert into COMPROMISSO (SEQUENCIA, DATA, HORA, CDCOM, CDTP, COMPROMISSO, TIPO) values (6, '%1', '1300', '1', null, 'SEM TIPO', 'PENDENTE')")
                 .arg(h, ontem));
    // The lists run by date and then hour, so yesterday's 3 and 4 come before today's 1, 2 and 5.
    // An empty representative leaves the user untied, and both representatives' rows appear.
    const struct {
        const char* representante;   // the user's USUARIO.CDCOM
        QStringList pendentes, todos, reunioes, pendentesNaBusca;
    } casos[] = {
        {"1", {"1"}, {"3", "1", "5"}, {"3"}, {"1"}},
        {"", {"1", "2"}, {"3", "4", "1", "2", "5"}, {"3", "4"}, {"1", "2"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.representante);
        // The tie is changed before the list opens, and each case opens a new list.
        tdb.exec(QString("update USUARIO set CDCOM = '%1'").arg(c.representante));
        naLista<TFrm_Compromisso>("AgendaCompromissos", [&](TFrm_Compromisso& l) {
            // The list opens on the pending ones with today as its start date.
            EXPECT_EQ(l.RgSituacaoIndice(), 0);
            EXPECT_EQ(l.Data1->date(), hoje);
            EXPECT_EQ(linhas(l), c.pendentes);
            l.DefineRgSituacao(3);
            // Choosing the situation does not apply the start date: yesterday's commitments appear
            // although Data1 is still today.
            l.RgSituacaoClick();
            EXPECT_EQ(linhas(l), c.todos);

            // Rows coloured by status; a status of another word keeps the grid's colour.
            const auto cor = [&](int sequencia) {
                // Moves the query to the commitment and uses its record number directly as the row
                // of the model, so both must count from zero.
                l.Qr_Lista->locate("SEQUENCIA", sequencia);
                return l.Modelo->index(l.Qr_Lista->recNo(), 1).data(Qt::ForegroundRole);
            };
            // Commitment 3 is CUMPRIDO and blue, 1 is PENDENTE and black. The ADIADO of 5 gives no
            // colour at all, which leaves the choice to the grid.
            EXPECT_EQ(cor(3).value<QColor>(), QColor(Qt::blue));
            EXPECT_EQ(cor(1).value<QColor>(), QColor(Qt::black));
            EXPECT_FALSE(cor(5).isValid());

            // The date search from yesterday to today, with and without the type box.
            l.Data1->setDate(hoje.addDays(-1));
            // Setting the option alone does not search; the button does. Commitments 3 and 4 are
            // the only ones of type REU and neither is pending, so the result is empty for both
            // users.
            l.DefineRgSituacao(0);
            l.Edt_CdTp->setText("REU");
            l.BtnPesquisa2->click();
            EXPECT_TRUE(linhas(l).isEmpty());
            l.DefineRgSituacao(3);
            l.BtnPesquisa2->click();
            EXPECT_EQ(linhas(l), c.reunioes);
            l.Edt_CdTp->clear();
            // Option 1 keeps the CUMPRIDO ones, which is 3 alone. Commitment 4 is CANCELADO, so
            // the untied user gets the same single row.
            l.DefineRgSituacao(1);
            l.BtnPesquisa2->click();
            EXPECT_EQ(linhas(l), QStringList{"3"});
            l.DefineRgSituacao(0);
            l.BtnPesquisa2->click();
            EXPECT_EQ(linhas(l), c.pendentesNaBusca);
            // A range whose start is after its end shows nothing.
            l.Data1->setDate(hoje.addDays(1));
            // The start is tomorrow, so even today's pending commitments are left out.
            l.BtnPesquisa2->click();
            EXPECT_TRUE(linhas(l).isEmpty());

            // The column search stays within the user's representative.
            l.DefineRgSituacao(3);
            // Brings all rows back after the empty date search, before the search by column.
            l.RgSituacaoClick();
            script.onForm<TFrm_PesqGeral>([&](TFrm_PesqGeral& p) {
                p.Ed_pesquisa->setText("REUNIAO");
                p.BtnProcura->click();
                p.BtnSair->click();
            });
            // Column 6, counting from zero, is "Compromisso". The text REUNIAO matches 3 and 4,
            // and the tied user must still get only 3.
            l.Dbg_GridTitleClick(6);
            EXPECT_EQ(linhas(l), c.reunioes);
            l.close();
        });
    }
}

TEST_F(AgendaTest, ACommitmentTypeIsUniqueAndCannotBeDeletedWhileInUse)
{
    seedCompromissos(tdb);
    // Puts type VIS in use, while REU stays without commitments.
    tdb.exec("insert into COMPROMISSO (SEQUENCIA, DATA, HORA, CDCOM, CDTP, COMPROMISSO) values (1, current_date, '0800', '1', 'VIS', 'X')");
    naLista<TFrm_TpCompromisso>("TiposCompromisso", [&](TFrm_TpCompromisso& l) {
        EXPECT_EQ(l.lbl_totitens->text(), "2");
        script.onForm<TFrm_DetalhesTpCompromisso>([&](TFrm_DetalhesTpCompromisso& d) {
            EXPECT_EQ(d.windowTitle(), "Inclusão de tipos de compromisso");
            EXPECT_TRUE(d.Edt_Codigo->hasFocus());
            // The code is put in upper case, so "vis" meets the registered VIS.
            digita(d.Edt_Codigo, "vis");
            enter(d.Edt_Codigo);
            EXPECT_EQ(script.lastText(), "O código do tipo de compromisso já foi cadastrado");
            EXPECT_TRUE(d.Edt_Codigo->hasFocus());
            // The duplicate is checked again on saving, so ignoring the first message does not get
            // past it.
            d.TFrame21->Btn_Salvar->click();
            d.Edt_Codigo->clear();
            d.TFrame21->Btn_Salvar->click();
            digita(d.Edt_Codigo, "tel");
            // The code is now valid and new, so the save goes on to the next requirement, the
            // description.
            d.TFrame21->Btn_Salvar->click();
            EXPECT_EQ(script.texts(), (QStringList{"O código do tipo de compromisso já foi cadastrado",
                                                   "O código do tipo de compromisso já foi cadastrado",
                                                   "O campo código não pode ser deixado em branco.",
                                                   "O campo tipo de compromisso não pode ser deixado em branco."}));
            digita(d.Edt_Nome, "telefonema");
            QTest::keyClick(d.Edt_Nome, Qt::Key_PageDown);
        });
        tecla(l, Qt::Key_Insert);
        // The list stands on the new type, and the Return further down alters that one.
        EXPECT_EQ(l.Qr_Lista->fieldByName("CDTP").asString(), "TEL");

        script.onForm<TFrm_DetalhesTpCompromisso>([&](TFrm_DetalhesTpCompromisso& d) {
            // The code is the key and is closed in an alteration, so the focus goes to the
            // description.
            EXPECT_FALSE(d.Edt_Codigo->isEnabled());
            EXPECT_TRUE(d.Edt_Nome->hasFocus());
            d.Edt_Nome->setText("LIGACAO");
            d.TFrame21->Btn_Salvar->click();
        });
        tecla(l, Qt::Key_Return);
        EXPECT_EQ(gravado("select CDTP, DESCRTP from TIPOCOMPROMISSO order by CDTP"),
                  (QStringList{"REU|REUNIAO", "TEL|LIGACAO", "VIS|VISITA"}));

        script.clearMessages();
        ASSERT_TRUE(l.Qr_Lista->locate("CDTP", "VIS"));
        // No answer is queued, because a type in use is refused before the confirmation is asked.
        tecla(l, Qt::Key_Delete);
        EXPECT_EQ(script.texts(),
                  QStringList{"Existem compromissos agendados com este tipo de compromisso. A exclusão não será realizada."});
        ASSERT_TRUE(l.Qr_Lista->locate("CDTP", "REU"));
        script.answer(ui::Button::Yes);
        tecla(l, Qt::Key_Delete);
        EXPECT_EQ(script.lastText(), "Deseja Excluir REUNIAO ?");
        // Two seeded types plus TEL, less REU.
        EXPECT_EQ(l.lbl_totitens->text(), "2");
        l.close();
    });
    EXPECT_EQ(gravado("select CDTP from TIPOCOMPROMISSO order by CDTP"), (QStringList{"TEL", "VIS"}));
}

TEST_F(AgendaTest, TheLookupsFillTheCodeBoxesAndTheirLabels)
{
    seedCompromissos(tdb);
    tdb.exec("insert into BAIRRO (CODBAI, BAIRRO) values (5, 'CENTRO')");
    // The district lookup's "Incluir" registers a district, and the lookup takes it.
    auto* d = Frm_DetalhesAgd = new TFrm_DetalhesAgd;
    d->setWindowTitle("Inclusão na agenda de endereços");
    // The handlers are nested in the order the windows open: the editor, its lookup, and the
    // district editor opened from the lookup. Each one is queued before the click that needs it.
    script.onForm<TFrm_DetalhesAgd>([&](TFrm_DetalhesAgd& f) {
        script.onForm<TFrm_TelaCampo>([&](TFrm_TelaCampo& t) {
            EXPECT_EQ(t.windowTitle(), "Bairros");
            EXPECT_TRUE(t.spdIncluir->isVisible());
            t.spdIncluir->click();
        });
        script.onForm<TDetalheCadastro>([&](TDetalheCadastro& b) {
            EXPECT_EQ(b.windowTitle(), "Inclusão de Bairros");
            // The handler was registered for the base editor type, so the district's own box is
            // reached by a cast. It holds because this lookup opens the district editor.
            digita(static_cast<TFrm_DetalhesBai&>(b).Edt_Bairro, "vila nova");
            b.TFrame21->Btn_Salvar->click();
        });
        f.BtnBaiRes->click();
        // The new district gets code 1 although 5 is already in the table, so the number does not
        // follow the highest code there.
        EXPECT_EQ(f.EDT_BAIRRO1->text(), "1");
        EXPECT_EQ(f.LblBairro->text(), "VILA NOVA");
        // The focus returns to the code box that the lookup filled.
        EXPECT_EQ(f.focusWidget(), f.EDT_BAIRRO1);
        sai(f);
    });
    ui::modal(d);
    // Carries out the deletions still pending, after which the district editor's global pointer
    // must be null again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Frm_DetalhesBai, nullptr);

    // The representative lookup lists the active ones only and hides "Incluir".
    auto* c = Frm_DetalhesCompromisso = new TFrm_DetalhesCompromisso;
    c->setWindowTitle("Inclusão na agenda de compromissos");
    script.onForm<TFrm_DetalhesCompromisso>([&](TFrm_DetalhesCompromisso& f) {
        script.onForm<TFrm_TelaCampo>([&](TFrm_TelaCampo& t) {
            EXPECT_EQ(t.windowTitle(), "Representante");
            EXPECT_FALSE(t.spdIncluir->isVisible());
            // Of the two seeded representatives only ZE is active, so the row chosen next is
            // certain.
            EXPECT_EQ(t.IBQuery1->recordCount(), 1);
            t.Escolha();
        });
        f.BtnComis->click();
        EXPECT_EQ(f.Edt_CdCom->text(), "1");
        EXPECT_EQ(f.LblComis->text(), "ZE");
        script.onForm<TFrm_TelaCampo>([&](TFrm_TelaCampo& t) {
            EXPECT_EQ(t.windowTitle(), "Tipo de compromisso");
            // VIS is last whether the types are ordered by code or by description, so the choice
            // does not depend on which one the lookup uses.
            t.IBQuery1->last();
            t.Escolha();
        });
        f.btn1->click();
        EXPECT_EQ(f.Edt_CdTp->text(), "VIS");
        EXPECT_EQ(f.LblTp->text(), "VISITA");
        sai(f);
    });
    ui::modal(c);
    // The main window keeps the name of the table last searched, here from the second lookup.
    EXPECT_EQ(principal->TabelaPesquisa, "TipoCompromisso");
}

} // namespace
