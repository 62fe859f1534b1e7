// Districts, cities and states: each list opened from its menu entry, printed, fed through its
// dialog, and its rows deleted only when nothing names them; the dialogs as the "Incluir" form of
// a lookup.
#include "tests/registers/AmbienteCadastros.h"

#include "core/UnitTelaCampo.h"
#include "registers/Bairro.h"
#include "registers/Cidade.h"
#include "registers/Estado.h"
#include "registers/TelaBai.h"
#include "registers/TelaCid.h"
#include "registers/TelaEst.h"

#include <QLabel>
#include <QLineEdit>

namespace {

// Exercises the district, city and state registers through their lists and dialogs, and checks
// what reaches the test database. A test seeds rows through tdb, opens a list by its menu entry
// with naLista, and queues on script the handlers and answers for the windows to come. Only then
// does it send the key to the grid, because the dialog opened by that key is served by the queued
// handler before the key call returns. What was stored is read back with gravado as fields joined
// by '|'. The last test runs the same dialogs from inside a lookup window instead of a list.
class EnderecosTest : public AmbienteCadastros {
protected:
    // The keys go to the grid, which has to be the receiver for them to act on the list: Insert
    // opens an empty dialog, Return opens it on the current row, Delete starts a deletion and
    // Escape closes the list.
    void tecla(TListaCadastro& l, Qt::Key k) { QTest::keyClick(l.Dbg_Grid, k); }
    // Leaves a dialog that refused to save.
    void sai(TDetalheCadastro& d)
    {
        // The answer has to be waiting before the click, because the question about leaving is
        // raised while the click is still being handled.
        script.answer(ui::Button::Yes);
        d.TFrame21->_SairGrp->click();
    }
};

// One loop body serves the three lists through their common base TListaCadastro; whatever differs
// between them stands in the table of cases.
TEST_F(EnderecosTest, EachMenuEntryOpensItsListAndPrintsIt)
{
    // One row in each table, with fixed codes, so that the single printed line of each report is
    // known beforehand.
    tdb.exec("insert into BAIRRO (CODBAI, BAIRRO) values (5, 'CENTRO');"
             "insert into CIDADE (CODCID, CIDADE, CODNFE, ESTADO) values (7, 'CAMPINAS', 3509502, 'SP');"
             "insert into ESTADO (CDEST, DESCREST, CDIBGE) values ('SP', 'SAO PAULO', '35')");
    const struct {
        const char* entrada;
        const char* titulo;
        const char* barra;
        const char* sql;
        QStringList grade;
        const char* relatorio;
        QStringList cabecalhos;
        // The fields in the order of the report, which need not be that of the grid: districts
        // show the code first in the grid but print as "CENTRO|5".
        const char* linha;
    } casos[] = {
        {"Bairros", "Cadastro de bairros", "Bairros ", "Select * from Bairro order by codbai", {"Código", "Bairro"},
         "Relatório de Bairros", {"Nome do Bairro", "Código"}, "CENTRO|5"},
        {"Cidades", "Cadastro de cidades", "Cidades ", "Select * from Cidade order by codcid",
         {"Código", "Cidade", "Estado", "Código nacional da cidade"}, "Relatório de Cidades", {"Nome da Cidade", "Código"},
         "CAMPINAS|7"},
        {"Estados", "Cadastro de estados", "Estados ", "Select * from Estado order by cdest", {"Sigla", "Estado", "Cód. IBGE"},
         "Relatório de Estados", {"Sigla", "Estado", "IBGE"}, "SP|SAO PAULO|35"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.entrada);
        naLista<TListaCadastro>(c.entrada, [&](TListaCadastro& l) {
            confereAbertura(l, QString::fromUtf8(c.titulo), QString::fromUtf8(c.barra), c.sql, c.grade);
            const report::Document& doc = imprime(l);
            confereImpressao(doc, QString::fromUtf8(c.relatorio), c.cabecalhos);
            // Comparing the whole list also fixes the number of detail bands: one seeded row, one
            // band.
            EXPECT_EQ(faixas(doc, "Detalhe"), QStringList{c.linha});
            EXPECT_EQ(l.QuickRep1.paper, report::Paper::Letter);
            tecla(l, Qt::Key_Escape);
        });
    }
}

// Three dialogs run on the same list, one after another: a new district, a repeated one and an
// alteration. Each starts from the rows and the current position left by the one before.
TEST_F(EnderecosTest, ADistrictIsStoredWithoutAccentsOnceAndTheListStandsOnIt)
{
    // The code is left out here and reads back as 1, which is why the district added below is
    // expected to be 2.
    tdb.exec("insert into BAIRRO (BAIRRO) values ('ALTO')");
    naLista<TFrm_Bairro>("Bairros", [&](TFrm_Bairro& l) {
        script.onForm<TFrm_DetalhesBai>([&](TFrm_DetalhesBai& d) {
            EXPECT_EQ(d.windowTitle(), "Inclusão de bairros");
            EXPECT_TRUE(d.Edt_Bairro->hasFocus());
            // Saving with the field still empty is refused and leaves the dialog open, so the same
            // handler can go on and type a name.
            d.TFrame21->Btn_Salvar->click();
            EXPECT_EQ(script.lastText(), "O campo bairro não pode ser deixado em branco.");
            digita(d.Edt_Bairro, QString::fromUtf8("são joão"));
            // The edit only turns the letters into capitals. The accents are still there and go
            // away in the stored value, "SAO JOAO".
            EXPECT_EQ(d.Edt_Bairro->text(), QString::fromUtf8("SÃO JOÃO"));
            d.TFrame21->Btn_Salvar->click();
        });
        tecla(l, Qt::Key_Insert);
        EXPECT_EQ(gravado("select CODBAI, BAIRRO from BAIRRO order by CODBAI"), (QStringList{"1|ALTO", "2|SAO JOAO"}));
        // The list stands on the new row, although the stored name is not the typed one.
        EXPECT_EQ(l.Qr_Lista->fieldByName("BAIRRO").asString(), "SAO JOAO");

        // The same name typed again, accents and all, is the same district.
        script.onForm<TFrm_DetalhesBai>([&](TFrm_DetalhesBai& d) {
            digita(d.Edt_Bairro, QString::fromUtf8("SÃO JOÃO"));
            d.TFrame21->Btn_Salvar->click();
            // The refusal shows that the typed name is compared in its stored form: "SÃO JOÃO" has
            // to meet the row "SAO JOAO".
            EXPECT_EQ(script.lastText(), "O bairro já foi cadastrado.");
            EXPECT_TRUE(d.isVisible());
            // A refused dialog stays open, so the handler has to leave it before the list can be
            // used again.
            sai(d);
        });
        tecla(l, Qt::Key_Insert);

        script.onForm<TFrm_DetalhesBai>([&](TFrm_DetalhesBai& d) {
            EXPECT_EQ(d.windowTitle(), "Alteração de bairros");
            EXPECT_EQ(d.Edt_Bairro->text(), "SAO JOAO");
            // With the old name selected the typing replaces it; the row is expected to hold "JOAO
            // XXIII" and nothing of "SAO JOAO".
            d.Edt_Bairro->selectAll();
            digita(d.Edt_Bairro, QString::fromUtf8("JOÃO XXIII"));
            d.TFrame21->Btn_Salvar->click();
        });
        tecla(l, Qt::Key_Return);
        EXPECT_EQ(gravado("select CODBAI, BAIRRO from BAIRRO order by CODBAI"), (QStringList{"1|ALTO", "2|JOAO XXIII"}));
        EXPECT_EQ(l.Qr_Lista->fieldByName("CODBAI").asInteger(), 2);
        l.close();
    });
}

// A city is a repeat only when both name and state match a stored row, whatever the case of the
// letters typed.
TEST_F(EnderecosTest, ACityNameRepeatsAcrossStatesButNotWithinOne)
{
    tdb.exec("insert into CIDADE (CIDADE, CODNFE, ESTADO) values ('CAMPINAS', 3509502, 'SP')");
    // The order of the cases matters, since all of them work on one table: the first stores a
    // Campinas for GO, and that makes the third a repeat. Only the first and the fourth save,
    // which gives the codes 2 and 3 after the seeded 1.
    const struct {
        const char* cidade;
        const char* codigo;
        const char* estado;
        const char* recusa;    // the message, or null when it saves
    } casos[] = {
        {"Campinas", "", "GO", nullptr},                    // another state's Campinas
        {"CAMPINAS", "", "SP", "A cidade já foi cadastrada."},
        {"campinas", "", "GO", "A cidade já foi cadastrada."},   // now GO has one too
        {"Ribeirão Preto", "35a43402", "SP", nullptr},     // letters cannot be typed in the IBGE code
        {"", "", "SP", "O campo cidade não pode ser deixado em branco."},
        {"ARARAS", "", "", "O campo estado não pode ser deixado em branco."},
    };
    naLista<TFrm_Cidade>("Cidades", [&](TFrm_Cidade& l) {
        for (const auto& c : casos) {
            SCOPED_TRACE(c.cidade);
            // The messages are compared as a whole list below, so those of the case before must go
            // first.
            script.clearMessages();
            script.onForm<TFrm_DetalhesCid>([&](TFrm_DetalhesCid& d) {
                EXPECT_EQ(d.windowTitle(), "Inclusão de cidades");
                EXPECT_TRUE(d.Edt_Cidade->hasFocus());
                digita(d.Edt_Cidade, QString::fromUtf8(c.cidade));
                // Return moves on even from an empty name, as the fifth case shows: a blank city
                // is refused by the save, not on leaving the field.
                QTest::keyClick(d.Edt_Cidade, Qt::Key_Return);
                EXPECT_TRUE(d.Edt_CodNfe->hasFocus());
                // In the fourth case the keys "35a43402" leave 3543402 in the edit, the value read
                // back after the loop.
                digita(d.Edt_CodNfe, c.codigo);
                digita(d.Edt_Estado, c.estado);
                d.TFrame21->Btn_Salvar->click();
                if (c.recusa) {
                    EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(c.recusa)});
                    sai(d);
                } else {
                    EXPECT_TRUE(script.texts().isEmpty()) << script.lastText().toStdString();
                }
            });
            tecla(l, Qt::Key_Insert);
        }
        // Six dialogs add just two rows. An IBGE code left empty is stored as null, not as an
        // empty text.
        EXPECT_EQ(gravado("select CODCID, CIDADE, CODNFE, ESTADO from CIDADE order by CODCID"),
                  (QStringList{"1|CAMPINAS|3509502|SP", "2|CAMPINAS|<null>|GO", "3|RIBEIRAO PRETO|3543402|SP"}));
        // The last two cases were refused, so the list still stands on the row saved by the
        // fourth.
        EXPECT_EQ(l.Qr_Lista->fieldByName("CODCID").asInteger(), 3);

        // Altering fills the dialog from the current row and writes that row only.
        l.Qr_Lista->locate("CODCID", 2);
        script.onForm<TFrm_DetalhesCid>([&](TFrm_DetalhesCid& d) {
            EXPECT_EQ(d.windowTitle(), "Alteração de cidades");
            // The name would not tell the rows apart, as 1 and 2 are both CAMPINAS; the state
            // shows that the dialog was filled from row 2.
            EXPECT_EQ(d.Edt_Estado->text(), "GO");
            d.Edt_CodNfe->setText("5204003");
            d.TFrame21->Btn_Salvar->click();
        });
        tecla(l, Qt::Key_Return);
        EXPECT_EQ(gravado("select CODNFE from CIDADE where CODCID = 2"), QStringList{"5204003"});
        l.close();
    });
}

// The code is the key and is typed by the user, so it is tested as soon as the field is left, and
// the save does not repeat that test.
TEST_F(EnderecosTest, AStateIsTypedByItsCodeAndTheCodeIsCheckedWhenLeft)
{
    tdb.exec("insert into ESTADO (CDEST, DESCREST, CDIBGE) values ('SP', 'SAO PAULO', '35')");
    naLista<TFrm_Estado>("Estados", [&](TFrm_Estado& l) {
        script.onForm<TFrm_DetalhesEst>([&](TFrm_DetalhesEst& d) {
            EXPECT_TRUE(d.Edt_Codigo->hasFocus());
            digita(d.Edt_Codigo, "sp");
            // "sp" is found as the stored "SP", and the message comes before any attempt to save.
            enter(d.Edt_Codigo);
            EXPECT_EQ(script.texts(), QStringList{"Estado já Cadastrado"});
            EXPECT_TRUE(d.Edt_Codigo->hasFocus());
            // The refused code stays in the edit, so it is emptied before another one is typed.
            d.Edt_Codigo->clear();
            digita(d.Edt_Codigo, "mg");
            enter(d.Edt_Codigo);
            EXPECT_TRUE(d.Edt_Nome->hasFocus());
            // Up goes back to the code, which is then left a second time. Being free, it must
            // raise no message on either occasion.
            QTest::keyClick(d.Edt_Nome, Qt::Key_Up);
            EXPECT_TRUE(d.Edt_Codigo->hasFocus());
            enter(d.Edt_Codigo);
            digita(d.Edt_Nome, "minas gerais");
            QTest::keyClick(d.Edt_Nome, Qt::Key_Return);
            digita(d.Edt_CdIbge, "31");
            // Page Down saves straight from the last field, with no click on the button.
            QTest::keyClick(d.Edt_CdIbge, Qt::Key_PageDown);
        });
        tecla(l, Qt::Key_Insert);
        // Still the single message about "sp": neither leaving "mg" twice nor saving it added
        // another.
        EXPECT_EQ(script.texts(), QStringList{"Estado já Cadastrado"});
        EXPECT_EQ(l.Qr_Lista->fieldByName("CDEST").asString(), "MG");

        // Altering: the code stays; Esc asks before leaving without saving.
        script.onForm<TFrm_DetalhesEst>([&](TFrm_DetalhesEst& d) {
            EXPECT_FALSE(d.Edt_Codigo->isEnabled());
            EXPECT_TRUE(d.Edt_Nome->hasFocus());
            d.Edt_CdIbge->setText("99");
            // Answered No, the question returns to the open dialog, and the handler goes on to
            // replace the 99 and save.
            script.answer(ui::Button::No);
            QTest::keyClick(d.Edt_Nome, Qt::Key_Escape);
            EXPECT_EQ(script.lastText(), "Deseja sair ?");
            d.Edt_CdIbge->setText("31");
            d.Edt_Nome->setText("MINAS");
            QTest::keyClick(d.Edt_Nome, Qt::Key_PageDown);
        });
        tecla(l, Qt::Key_Return);

        // The save neither requires a code nor tests it again.
        script.onForm<TFrm_DetalhesEst>([&](TFrm_DetalhesEst& d) {
            d.Edt_Nome->setText("SEM SIGLA");
            d.TFrame21->Btn_Salvar->click();
        });
        tecla(l, Qt::Key_Insert);
        // coalesce would show a null as "<null>", so the blank after SEM SIGLA is an empty text,
        // unlike the empty code of a city. The row without a code sorts first.
        EXPECT_EQ(gravado("select CDEST, DESCREST, coalesce(CDIBGE, '<null>') from ESTADO order by CDEST"),
                  (QStringList{"|SEM SIGLA|", "MG|MINAS|31", "SP|SAO PAULO|35"}));
        l.close();
    });
}

// Each case puts one row in each register, adds the rows that name it and tries to delete it. Not
// every table that names a row holds it back: shops do not hold a district or a city, and
// suppliers and agendas do not hold a state.
TEST_F(EnderecosTest, DeletionIsRefusedWhileAnotherRegisterNamesTheRow)
{
    // The codes 5, 7 and 'SP' are fixed because the inserts of the cases refer to them.
    const char* base = "insert into BAIRRO (CODBAI, BAIRRO) values (5, 'CENTRO');"
                       "insert into CIDADE (CODCID, CIDADE, ESTADO) values (7, 'CAMPINAS', 'SP');"
                       "insert into ESTADO (CDEST, DESCREST) values ('SP', 'SAO PAULO')";
    // Exactly one of recusa and pergunta is set in a case. recusa decides the flow below: set, the
    // row must survive; null, the question is answered Yes and the row must go.
    const struct {
        const char* entrada;
        const char* uso;
        const char* recusa;    // null: deleted after the question
        const char* pergunta;
        const char* restante;
    } casos[] = {
        {"Bairros", "insert into CLIENTES (CDCLIE, NOME, BAICOB) values (1, 'ANA', 5)",
         "Existem clientes com este bairro. A exclusão não será realizada.", nullptr, "select BAIRRO from BAIRRO"},
        {"Bairros", "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, CDBAI) values (1, 'F', 'F', 5)",
         "Existem fornecedores com este bairro. A exclusão não será realizada.", nullptr, "select BAIRRO from BAIRRO"},
        {"Bairros", "insert into AGENDA (NOME, CDBAI) values ('ANA', 5)",
         "Existem agendas com este bairro. A exclusão não será realizada.", nullptr, "select BAIRRO from BAIRRO"},
        {"Bairros", "insert into LOJA (CDLOJA, CODBAI) values ('001', 5);"
                    "insert into COMIS (CDCOM, CDLOJA, NOMECOMIS, BAIRRO) values ('1', '001', 'ZE', '5')",
         nullptr, "Deseja Excluir CENTRO ?", "select BAIRRO from BAIRRO"},
        {"Cidades", "insert into CLIENTES (CDCLIE, NOME, CIDENTR) values (1, 'ANA', 7)",
         "Existem clientes com esta cidade. A exclusão não será realizada.", nullptr, "select CIDADE from CIDADE"},
        {"Cidades", "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, CDCID) values (1, 'F', 'F', 7)",
         "Existem fornecedores com esta cidade. A exclusão não será realizada.", nullptr, "select CIDADE from CIDADE"},
        {"Cidades", "insert into AGENDA (NOME, CDCID) values ('ANA', 7)",
         "Existem agendas com esta cidade. A exclusão não será realizada.", nullptr, "select CIDADE from CIDADE"},
        {"Cidades", "insert into LOJA (CDLOJA, CODCID) values ('001', 7)", nullptr, "Deseja Excluir CAMPINAS ?",
         "select CIDADE from CIDADE"},
        {"Estados", "insert into CLIENTES (CDCLIE, NOME, ESTENTR) values (1, 'ANA', 'SP')",
         "Existem clientes com este estado. A exclusão não será realizada.", nullptr, "select CDEST from ESTADO"},
        {"Estados", "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, CDUF) values (1, 'F', 'F', 'SP');"
                    "insert into AGENDA (NOME, CDUF) values ('ANA', 'SP')",
         nullptr, "Deseja Excluir SAO PAULO ?", "select CDEST from ESTADO"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.uso);
        // Everything is emptied for each case, the rows that name others before the registers they
        // name, so that no use left by one case can block the next.
        tdb.exec("delete from CLIENTES; delete from FORNEC; delete from AGENDA; delete from COMIS; delete from LOJA;"
                 "delete from BAIRRO; delete from CIDADE; delete from ESTADO");
        tdb.exec(base);
        tdb.exec(c.uso);
        script.clearMessages();
        naLista<TListaCadastro>(c.entrada, [&](TListaCadastro& l) {
            if (!c.recusa)
                script.answer(ui::Button::Yes);
            tecla(l, Qt::Key_Delete);
            // A single message is expected either way, so a refusal comes instead of the question
            // and not after it.
            EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(c.recusa ? c.recusa : c.pergunta)});
            EXPECT_EQ(l.Qr_Lista->isEmpty(), !c.recusa);
            l.close();
        });
        EXPECT_EQ(gravado(c.restante).size(), c.recusa ? 1 : 0);
        // None of these deletions, done or refused, may leave an entry in USUARIOFEZ.
        EXPECT_TRUE(gravado("select OBS from USUARIOFEZ").isEmpty());
    }
}

// The lookup window opens the register's dialog through its "Incluir" button. Once the new row is
// saved, the lookup takes it as the choice and closes by itself.
TEST_F(EnderecosTest, EachDialogIsTheIncluirOfItsLookupAndTheLookupTakesTheNewRow)
{
    tdb.exec("insert into BAIRRO (BAIRRO) values ('ALTO');"
             "insert into CIDADE (CIDADE, ESTADO) values ('ARARAS', 'SP');"
             "insert into ESTADO (CDEST, DESCREST) values ('AC', 'ACRE')");
    const struct {
        // A pointer to member lets the table name the query without an object; it is applied to dm
        // when the case runs.
        Query* TDmQuiroval::*consulta;
        const char* sql;
        const char* chave;
        const char* descricao;
        // Creates the dialog and also sets its global pointer, the one tested for null at the end.
        std::function<TDetalheCadastro*()> cria;
        const char* caption;
        std::function<void(TDetalheCadastro&)> preenche;
        // For districts and cities this is the generated code, 2 after the seeded 1; for states it
        // is the typed code itself.
        const char* chaveEscolhida;
        const char* descricaoEscolhida;
    } casos[] = {
        {&TDmQuiroval::Qr_Bairro, "select * from Bairro order by Bairro", "CODBAI", "BAIRRO",
         [] { return Frm_DetalhesBai = new TFrm_DetalhesBai; }, "Inclusão de bairros",
         [](TDetalheCadastro& d) { digita(static_cast<TFrm_DetalhesBai&>(d).Edt_Bairro, QString::fromUtf8("São José")); },
         "2", "SAO JOSE"},
        {&TDmQuiroval::Qr_Cidade, "select * from Cidade order by Cidade", "CODCID", "CIDADE",
         [] { return Frm_DetalhesCid = new TFrm_DetalhesCid; }, "Inclusão de cidades",
         [](TDetalheCadastro& d) {
             // The cast holds because cria in the same case builds exactly this class.
             auto& c = static_cast<TFrm_DetalhesCid&>(d);
             digita(c.Edt_Cidade, QString::fromUtf8("Jundiaí"));
             digita(c.Edt_Estado, "SP");
         },
         "2", "JUNDIAI"},
        {&TDmQuiroval::Qr_Estado, "select * from Estado order by cdest", "CDEST", "DESCREST",
         [] { return Frm_DetalhesEst = new TFrm_DetalhesEst; }, "Inclusão de estados",
         [](TDetalheCadastro& d) {
             auto& e = static_cast<TFrm_DetalhesEst&>(d);
             digita(e.Edt_Codigo, "MG");
             digita(e.Edt_Nome, "MINAS GERAIS");
         },
         "MG", "MINAS GERAIS"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caption);
        // The edit and the label receive the chosen key and description. They are declared before
        // the lookup so that they exist all through its modal run.
        QLineEdit edit;
        QLabel rotulo;
        auto* t = Frm_TelaCampo = new TFrm_TelaCampo;
        Query* q = dm.get()->*c.consulta;
        // The query belongs to the shared data module, so it is closed before this case gives it
        // its own SQL, and opened again only when the columns are set.
        q->close();
        t->DefineQuery(q);
        q->setSql(c.sql);
        t->LimpaColunas();
        t->AdicionaColuna(c.chave, "Código");
        t->AdicionaColuna(c.descricao, "Nome");
        t->CampoChave = c.chave;
        t->CampoDescricao = c.descricao;
        t->EditDestino = &edit;
        t->LabelDestino = &rotulo;
        TDetalheCadastro* inclusao = c.cria();
        inclusao->setWindowTitle(QString::fromUtf8(c.caption));
        t->FormInclusao = inclusao;
        q->open();
        // Two handlers, served in the order of the windows: the first clicks "Incluir" in the
        // lookup, and that click opens the dialog handled by the second.
        script.onForm<TFrm_TelaCampo>([](TFrm_TelaCampo& w) { w.spdIncluir->click(); });
        script.onForm<TDetalheCadastro>([&](TDetalheCadastro& d) {
            c.preenche(d);
            d.TFrame21->Btn_Salvar->click();
        });
        // No row is picked by hand, so Accepted can only come from the save in the dialog.
        EXPECT_EQ(ui::modal(t), QDialog::Accepted);
        EXPECT_EQ(script.pendingForms(), 0);
        EXPECT_EQ(edit.text(), c.chaveEscolhida);
        EXPECT_EQ(rotulo.text(), c.descricaoEscolhida);
        // Qt frees an object given to deleteLater when this event is delivered. No event loop runs
        // between the cases, so it is delivered by hand before the next case and before the
        // pointers below are tested.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The globals set by cria must be null again, so that no dialog leaves a pointer behind after
    // its use.
    EXPECT_EQ(Frm_DetalhesBai, nullptr);
    EXPECT_EQ(Frm_DetalhesCid, nullptr);
    EXPECT_EQ(Frm_DetalhesEst, nullptr);
}

} // namespace
