// Lines of business and sales areas: each list opened from its menu entry and printed, its rows
// included (duplicates and empty texts refused), altered and deleted, a row kept while clients or
// suppliers carry it, and both dialogs as the include form of a lookup.
#include "tests/registers/AmbienteCadastros.h"

#include "partners/Ramo.h"
#include "partners/JanelasRamosEAreas.h"
#include "partners/TelaRam.h"
#include "partners/Unt_Area.h"
#include "partners/Unt_DetalhesAreas.h"

#include <QLineEdit>

namespace {

// What differs between the two registers.
struct TabelaCliente {
    // The key of the menu entry, passed to naLista to open the register's list. The table and
    // column names that follow are spliced into the SQL used to read back what was stored.
    const char* entrada;
    const char* tabela;
    const char* codigo;
    const char* nome;
    const char* inclusao;
    const char* alteracao;
    // Given when the code edit is left with a code that already exists. A save started while the
    // focus is still in that edit shows the same text, because the exit test runs before the save.
    const char* repetidoAoSair;
    const char* repetidoAoSalvar;
    const char* nomeVazio;
    const char* pergunta;       // the deletion question, before the description
    bool nomeDeBrancosGrava;    // a description of blanks is stored as typed
};

// The tests that walk this table run the same steps on both registers, so a difference in
// behaviour belongs here as data and not as a branch on the entry name.
const TabelaCliente kTabelasCliente[] = {
    {"RamosAtividade", "RAMO", "CDRAT", "DESCRRAT", "Inclusão de ramo de atividade", "Alteração de ramo de atividade",
     "Ramo de atividade já cadastrado", "Ramo de atividade já foi cadastrado.",
     "O campo ramo de atividade não pode ser deixado em branco.", "Deseja Excluir ", false},
    {"AreasVenda", "AREA", "CDAREA", "DESCRAREA", "Inclusão de áreas de venda", "Alteração de áreas de venda",
     "O código da área já foi cadastrado", "O código da área já foi cadastrada.",
     "O campo descrição não pode ser deixado em branco.", "Deseja excluir ", true},
};

// Each register starts with one row, and both use the code A1. The shared code lets one set of
// steps serve both tables and exposes a usage check that looks at the wrong column.
class RamoAtividadeTest : public AmbienteCadastros {
protected:
    RamoAtividadeTest()
    {
        // Done before any test opens a list, since naLista goes through the menu entries.
        RegistraJanelasRamosEAreas();
        tdb.exec("insert into RAMO (CDRAT, DESCRRAT) values ('A1', 'VAREJO');"
                 "insert into AREA (CDAREA, DESCRAREA) values ('A1', 'CENTRO')");
    }
    static QString u(const char* texto) { return QString::fromUtf8(texto); }
    // For lines of business this builds "select CDRAT, DESCRRAT from RAMO order by CDRAT". The
    // order by the code is what lets a test pick a row by its position.
    QString todos(const TabelaCliente& c)
    {
        return QStringLiteral("select %1, %2 from %3 order by %1").arg(c.codigo, c.nome, c.tabela);
    }
    // The cast is unchecked, so this helper and the next may be given only dialogs derived from
    // TDetalheCodigoENome.
    static QLineEdit* codigo(TDetalheCadastro& d) { return static_cast<TDetalheCodigoENome&>(d).Edt_Codigo; }
    static QLineEdit* nome(TDetalheCadastro& d) { return static_cast<TDetalheCodigoENome&>(d).Edt_Nome; }
    // Leaves an open dialog by its exit button. The answer is queued first because the question
    // about leaving is asked during the click.
    void sai(TDetalheCadastro& d)
    {
        script.answer(ui::Button::Yes);
        d.TFrame21->_SairGrp->click();
    }
};

TEST_F(RamoAtividadeTest, EachMenuEntryOpensItsListInTheEditionColoursAndPrintsIt)
{
    const struct {
        const char* entrada;
        const char* titulo;
        const char* barra;
        const char* sql;
        const char* relatorio;
        // Compared exactly, letter case included. For areas the opening query writes DESCRArea and
        // the sorted one DescrArea, so this text cannot be built by adding an order to `sql`.
        const char* ordenada;   // after a click on the description's title
    } casos[] = {
        {"RamosAtividade", "Cadastro de ramos de atividade", "Ramos de atividade ",
         "Select RAMO.CDRAT, RAMO.DescrRat from RAMO ", "Relatório de Ramos de Atividade",
         "Select RAMO.CDRAT, RAMO.DescrRat from RAMO Order by DESCRRAT"},
        {"AreasVenda", "Cadastro de áreas de venda", "Áreas de venda ", "Select Area.CdArea, Area.DESCRArea from Area ",
         "Relatório de áreas de venda", "Select Area.CdArea, Area.DescrArea from Area order by DESCRAREA"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.entrada);
        naLista<TListaCadastro>(c.entrada, [&](TListaCadastro& l) {
            confereAbertura(l, u(c.titulo), u(c.barra), c.sql, {"Código", "Descrição"});
            const report::Document& doc = imprime(l);
            confereImpressao(doc, u(c.relatorio), {"Código", "Descrição"});
            // One detail band for the single seeded row.
            EXPECT_EQ(faixas(doc, "Detalhe").size(), 1);

            // A title click sorts by the column even when the search is left at once.
            script.onForm<QDialog>([](QDialog& pesquisa) { pesquisa.reject(); });
            l.Dbg_GridTitleClick(1);
            EXPECT_EQ(l.Qr_Lista->sqlText(), c.ordenada);
            QTest::keyClick(l.Dbg_Grid, Qt::Key_Escape);
            EXPECT_FALSE(l.isVisible());
        });
    }
}

TEST_F(RamoAtividadeTest, EachListIncludesAltersAndDeletesThroughItsDialog)
{
    for (const TabelaCliente& c : kTabelasCliente) {
        SCOPED_TRACE(c.entrada);
        // The steps build on each other: the row included first is the one altered and then
        // deleted, with the list's cursor resting on it throughout.
        naLista<TListaCadastro>(c.entrada, [&](TListaCadastro& l) {
            script.onForm<TDetalheCadastro>([&](TDetalheCadastro& d) {
                EXPECT_EQ(d.windowTitle(), u(c.inclusao));
                EXPECT_TRUE(codigo(d)->hasFocus());
                EXPECT_EQ(codigo(d)->maxLength(), 3);
                // Each refusal is its message alone and leaves the dialog open with the focus named.
                const struct {
                    const char* codigo;
                    const char* nome;
                    bool sai;            // Enter in the code edit before the save
                    QStringList mensagens;
                    // The edit that must hold the focus after the refusal, given as one of the
                    // fixture's helpers. The name `codigo` closing each row below is that helper,
                    // not the field of this struct.
                    QLineEdit* (*foco)(TDetalheCadastro&);
                } recusas[] = {
                    // Saved from the code edit, its exit test runs first, as on leaving it.
                    {"a1", "X", true, {u(c.repetidoAoSair), u(c.repetidoAoSair)}, codigo},
                    {"A1", "", false, {u(c.repetidoAoSair)}, codigo},
                    {" ", "X", false, {"O campo código não pode ser deixado em branco."}, codigo},
                };
                // In the first case Enter runs the exit test and the save runs it again, hence two
                // equal messages; the lower-case "a1" still clashes with A1. The second case also
                // has an empty description, yet only the repeated code is reported, so the code is
                // checked first. In the third a single blank counts as an empty code.
                for (const auto& r : recusas) {
                    SCOPED_TRACE(r.codigo);
                    script.clearMessages();
                    codigo(d)->setFocus();
                    codigo(d)->clear();
                    nome(d)->setText(r.nome);
                    digita(codigo(d), r.codigo);
                    if (r.sai)
                        enter(codigo(d));
                    // The key is sent to the description edit without moving the focus, so the
                    // code edit is still the one being left when the save begins.
                    QTest::keyClick(nome(d), Qt::Key_PageDown);   // Page Down saves
                    EXPECT_EQ(script.texts(), r.mensagens);
                    EXPECT_TRUE(r.foco(d)->hasFocus());
                    EXPECT_TRUE(d.isVisible());
                }
                // Answering No must keep the dialog open, because the inclusion below goes on in
                // the same one.
                script.answer(ui::Button::No);
                QTest::keyClick(nome(d), Qt::Key_Escape);
                EXPECT_EQ(script.lastText(), "Deseja sair ?");
                EXPECT_TRUE(d.isVisible());

                codigo(d)->clear();
                digita(codigo(d), "n9x2");   // three characters at most
                nome(d)->clear();
                digita(nome(d), "novo ramo");
                d.TFrame21->Btn_Salvar->click();
            });
            l.TFrameBase1->TbIncluir->click();
            // N9X sorts after the seeded A1, so the new row is at index 1. The text typed in lower
            // case is stored in capitals, and the fourth character of the code is lost.
            EXPECT_EQ(gravado(todos(c)).value(1), "N9X|NOVO RAMO");
            // The list must end up on the new row, since the Return and Delete keys below act on
            // the current one.
            EXPECT_EQ(l.Qr_Lista->fieldByName(c.codigo).asString(), "N9X");

            // Alteration: the code stays, only the description changes.
            script.onForm<TDetalheCadastro>([&](TDetalheCadastro& d) {
                EXPECT_EQ(d.windowTitle(), u(c.alteracao));
                EXPECT_EQ(codigo(d)->text(), "N9X");
                EXPECT_FALSE(codigo(d)->isEnabled());
                EXPECT_TRUE(nome(d)->hasFocus());
                nome(d)->clear();
                digita(nome(d), "outro");
                d.TFrame21->Btn_Salvar->click();
            });
            QTest::keyClick(l.Dbg_Grid, Qt::Key_Return);
            EXPECT_EQ(gravado(todos(c)).value(1), "N9X|OUTRO");

            // Deletion: No keeps the row, Yes deletes it, with no audit row.
            script.clearMessages();
            script.answer(ui::Button::No);
            QTest::keyClick(l.Dbg_Grid, Qt::Key_Delete);
            script.answer(ui::Button::Yes);
            l.TFrameBase1->TbExcluir->click();
            // One question from the Delete key, answered No, and one from the button, answered
            // Yes. QStringList(2, x) holds x twice.
            EXPECT_EQ(script.texts(), QStringList(2, u(c.pergunta) + "OUTRO ?"));
            EXPECT_EQ(gravado(todos(c)).size(), 1);
            // The query has no filter, so it covers the inclusion and the alteration as well as
            // the deletion.
            EXPECT_TRUE(gravado("select OBS from USUARIOFEZ").isEmpty());
            l.close();
        });
    }
}

TEST_F(RamoAtividadeTest, ADescriptionOfBlanksIsStoredAsTypedOnlyForAreas)
{
    for (const TabelaCliente& c : kTabelasCliente) {
        SCOPED_TRACE(c.entrada);
        // The script serves both rounds of the loop, so a message left from the first would make
        // the second fail.
        script.clearMessages();
        naLista<TListaCadastro>(c.entrada, [&](TListaCadastro& l) {
            script.onForm<TDetalheCadastro>([&](TDetalheCadastro& d) {
                digita(codigo(d), "B2");
                digita(nome(d), "  ");
                d.TFrame21->Btn_Salvar->click();
                if (!c.nomeDeBrancosGrava) {
                    EXPECT_EQ(script.texts(), QStringList{u(c.nomeVazio)});
                    // The refused dialog is still open and has to be left here, or the click that
                    // opened it would not return.
                    sai(d);
                } else {
                    EXPECT_TRUE(script.texts().isEmpty()) << script.lastText().toStdString();
                }
            });
            l.TFrameBase1->TbIncluir->click();
            l.close();
        });
        // The brackets make the stored blanks visible: two typed blanks come back as "[  ]". For
        // lines of business no row was written, so the result is an empty list.
        EXPECT_EQ(gravado(QStringLiteral("select '[' || %1 || ']' from %2 where %3 = 'B2'").arg(c.nome, c.tabela, c.codigo)),
                  c.nomeDeBrancosGrava ? QStringList{"[  ]"} : QStringList{});
    }
}

TEST_F(RamoAtividadeTest, ARowIsKeptWhileAClientOrSupplierCarriesIt)
{
    const struct {
        const char* entrada;
        // The statement that makes a client or supplier carry A1. Some cases put A1 in the column
        // of the other register, which must not hold the row back.
        const char* uso;
        const char* mensagem;   // the refusal, or the question when the row may go
    } casos[] = {
        {"RamosAtividade", "insert into FORNEC (CDFRN, FANTASIAFORNEC, RAZAO, CDRAT) values (1, 'F', 'F', 'A1')",
         "Existem fornecedores com este ramo de atividade. A exclusão não será realizada.."},
        // A line of business of clients only was deleted before, leaving the clients pointing at nothing.
        {"RamosAtividade", "insert into CLIENTES (CDCLIE, NOME, CDRAT) values (1, 'ANA', 'A1')",
         "Existem clientes com este ramo de atividade. A exclusão não será realizada."},
        {"RamosAtividade", "insert into CLIENTES (CDCLIE, NOME, CDAREA) values (1, 'ANA', 'A1')", "Deseja Excluir VAREJO ?"},
        {"AreasVenda", "insert into CLIENTES (CDCLIE, NOME, CDAREA, STATUS) values (1, 'ANA', 'A1', 'I')",
         "Existem clientes com esta área. A exclusão não será realizada."},
        {"AreasVenda", "insert into FORNEC (CDFRN, FANTASIAFORNEC, RAZAO, CDRAT) values (1, 'F', 'F', 'A1')",
         "Deseja excluir CENTRO ?"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.uso);
        // Each case starts from the same two rows, because an earlier one may have deleted its row
        // or left a client or supplier behind. Those who carry the codes are removed before the
        // codes themselves.
        tdb.exec("delete from CLIENTES; delete from FORNEC; delete from RAMO; delete from AREA;"
                 "insert into RAMO (CDRAT, DESCRRAT) values ('A1', 'VAREJO');"
                 "insert into AREA (CDAREA, DESCRAREA) values ('A1', 'CENTRO')");
        tdb.exec(c.uso);
        // The expected text decides the outcome: a message starting with "Existem" means the row
        // stays. A refusal worded differently would be taken for the question here.
        const bool recusa = QString::fromUtf8(c.mensagem).startsWith("Existem");
        script.clearMessages();
        naLista<TListaCadastro>(c.entrada, [&](TListaCadastro& l) {
            // A refusal asks nothing, so an answer is queued only when the deletion question is
            // due.
            if (!recusa)
                script.answer(ui::Button::Yes);
            QTest::keyClick(l.Dbg_Grid, Qt::Key_Delete);
            EXPECT_EQ(script.texts(), QStringList{u(c.mensagem)});
            l.close();
        });
        const QString tabela = QString::fromUtf8(c.entrada) == "AreasVenda" ? "AREA" : "RAMO";
        EXPECT_EQ(gravado("select count(*) from " + tabela), QStringList{recusa ? "1" : "0"});
    }
}

TEST_F(RamoAtividadeTest, BothDialogsAreTheIncludeFormOfALookup)
{
    // Each case names the lookup's dataset, its query, the code and description columns, a
    // function that creates the dialog, and the title expected. The function also sets the
    // dialog's global pointer.
    const InclusaoPelaPesquisa casos[] = {
        {&TDmQuiroval::Qr_Ramo, "select * from Ramo order by DescrRat", "CDRAT", "DESCRRAT",
         [] { return Frm_DetalhesRam = new TFrm_DetalhesRam; }, "Inclusão de Ramos de Atividade"},
        {&TDmQuiroval::Qr_Area, "select * from Area order by DescrArea", "CDAREA", "DESCRAREA",
         [] { return Frm_DetalhesArea = new TFrm_DetalhesArea; }, "Inclusão de Areas"},
    };
    for (const auto& c : casos)
        incluiCodigoENomePelaPesquisa(c);
    // The creating functions set these pointers, so finding them null shows that they were reset
    // once the dialogs were done.
    EXPECT_EQ(Frm_DetalhesRam, nullptr);
    EXPECT_EQ(Frm_DetalhesArea, nullptr);
}

} // namespace
