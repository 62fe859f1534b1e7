// The common flow of list and detail forms, driven end to end on a small register of cities
// against a real database: keys, include, alter, in-use refusal, audited deletion, the printed
// list, the audit texts, and the window kept inside the screen.
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/PesqGeral.h"
#include "core/UsuarioFez.h"
#include "db/DataSetModel.h"
#include "db/Query.h"
#include "platform/Caminhos.h"
#include "platform/ReportPreview.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/UiScript.h"

#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include "tests/support/Impressao.h"


namespace {

// ------------------------------------------------------------------ a register written as registers are

class TFrm_DetalhesCidTeste : public TDetalheCadastro {
public:
    // The base form works from the values set here: which table and key to write, which edit feeds
    // which column, and what to check before saving. The edits are created with this as parent, so
    // Qt frees them with the dialog.
    TFrm_DetalhesCidTeste()
    {
        Edt_Cidade = new QLineEdit(this);
        Edt_CodNfe = new QLineEdit(this);
        Edt_Estado = new QLineEdit(this);
        Edt_Cidade->setGeometry(10, 10, 200, 22);
        Edt_CodNfe->setGeometry(10, 40, 80, 22);
        Edt_Estado->setGeometry(10, 70, 120, 22);
        (new QLabel("Cidade:", this))->setBuddy(Edt_Cidade);
        (new QLabel("&Estado", this))->setBuddy(Edt_Estado);
        // The button bar goes below the last edit, which ends at 70 + 22 = 92, so the bar at 100
        // covers nothing.
        TFrame21->move(0, 100);
        resize(611, 150);
        Tabela = "CIDADE";
        CampoChave = "CODCID";
        // The flags decide what reaches the column: "São Paulo" typed in the city edit is stored
        // as SAO PAULO, and a blank CODNFE is stored as null. Estado has no flag and keeps its
        // case and accents, which the character test relies on.
        Campos = {{Edt_Cidade, "CIDADE", CampoDetalhe::SemAcentos | CampoDetalhe::Maiusculas},
                  {Edt_CodNfe, "CODNFE", CampoDetalhe::NuloSeVazio},
                  {Edt_Estado, "ESTADO"}};
        // Order matters: with both edits blank the user is told about the city, the first entry.
        Obrigatorios = {{Edt_Cidade, "O campo cidade não pode ser deixado em branco."},
                        {Edt_Estado, "O campo estado não pode ser deixado em branco."}};
        MensagemFalhaGravacao = "A Cidade digitada já existe.";
        CampoLocaliza = "CIDADE";
        // Lets the Up key go back to the previous edit, as the insert test does from Edt_CodNfe to
        // Edt_Cidade.
        SetaAcimaVolta = true;
    }
    QLineEdit* Edt_Cidade;
    QLineEdit* Edt_CodNfe;
    QLineEdit* Edt_Estado;

protected:
    // Returns the refusal to show, or an empty string when the save may go on.
    QString Duplicidade() override
    {
        // Asked only when including: a row being altered without a new name would find itself and
        // be refused as its own duplicate.
        if (Inclusao() && Existe("CIDADE", "CIDADE = :CIDADE", {{"CIDADE", Edt_Cidade->text().trimmed()}}))
            return "A cidade já foi cadastrada.";
        return {};
    }
};

// A register whose key the user types.
class TFrm_DetalhesEstTeste : public TDetalheCadastro {
public:
    TFrm_DetalhesEstTeste()
    {
        Edt_Codigo = new QLineEdit(this);
        Edt_Nome = new QLineEdit(this);
        Edt_Nome->move(0, 30);
        TFrame21->move(0, 60);
        Tabela = "ESTADO";
        CampoChave = "CDEST";
        // The key comes from Edt_Codigo and not from the database, so the form also needs to know
        // which edit holds it and what to say when the typed key is already taken.
        ChaveDoBanco = false;
        Edt_Chave = Edt_Codigo;
        MensagemChaveExistente = "Estado já Cadastrado";
        // The key is listed among the fields too, since an include has to write the typed CDEST
        // along with the name.
        Campos = {{Edt_Codigo, "CDEST"}, {Edt_Nome, "DESCREST"}};
    }
    QLineEdit* Edt_Codigo;
    QLineEdit* Edt_Nome;
};

// A list over a query it does not own: the tests pass the data module's Qr_Cidade, so the form
// must be gone before that module is. Most of the class is data for the base form; only the audit
// text and the choice of editor are code.
class TFrm_CidadeTeste : public TListaCadastro {
public:
    explicit TFrm_CidadeTeste(Query& q) : TListaCadastro(q)
    {
        setWindowTitle("Cadastro de cidades");
        Tabela = "Cidade";
        SqlLista = "Select * from Cidade order by codcid";
        // Ends in a space because the column name is put right after it: a click on the city title
        // gives "Select * from Cidade order by CIDADE".
        SqlOrdenada = "Select * from Cidade order by ";
        TituloBarra = "Cidades ";
        // The position here is the column number used elsewhere: title click 1 and header 1 both
        // mean CIDADE.
        Colunas = {{"CODCID", "Código"}, {"CIDADE", "Cidade"}, {"ESTADO", "Estado"}};
        CampoChave = "CODCID";
        CampoDescricao = "CIDADE";
        CaptionInclusao = "Inclusão de cidades";
        CaptionAlteracao = "Alteração de cidades";
        // Each entry holds a table, a condition on the key of the current city and the refusal to
        // show. A client can refer to a city through two columns, so clientes is checked twice; a
        // client with only CIDCOB filled is caught by the second entry.
        VerificacoesUso = {
            {"clientes", "CidRes=:CidRes", "Existem clientes com esta cidade. A exclusão não será realizada."},
            {"clientes", "CidCob=:CidCob", "Existem clientes com esta cidade. A exclusão não será realizada."},
            {"fornec", "cdCid=:cdCid", "Existem fornecedores com esta cidade. A exclusão não será realizada."}};
        // The limit becomes the maximum length of the search edit, 30 for a search by Cidade.
        LimitePesquisa = {{"Cidade", 30}};
        TituloRelatorio = "Relatório de Cidades";
        // The printed order differs from the grid: the name comes first, so a printed row reads
        // "CIDADE 001|1".
        ColunasRelatorio = {{"CIDADE", "Nome da Cidade", 300}, {"CODCID", "Código", 100}};
    }
    // The audit text of an agency sale names its client uncut: longer than the column.
    RegistroAuditoria AuditoriaExclusao() override
    {
        // Repeating the name ten times makes the text too long on purpose: CAMPINAS gives 80
        // characters of name after a 44-character opening, already past the 120 that are stored.
        return AuditoriaExclusaoVendaTerceiros(ChaveAtual().value(0).toString(), DescricaoAtual().repeated(10), 1234.5);
    }

protected:
    TDetalheCadastro* CriaDetalhe() override { return new TFrm_DetalhesCidTeste; }
};

// An installation in a temporary folder, its data module and main window on a fresh database.
class ListaCadastroTest : public ::testing::Test {
protected:
    // The order matters: the folder, the ini file and the database copy are in place before the
    // data module is built, and DmQuiroval points to that module before the main window is
    // created.
    ListaCadastroTest()
    {
        caminhos::defineRaiz(raiz.path());
        QDir(raiz.path()).mkpath("C/Tolvar/TodasEmpresas/Dados");
        QFile ini(raiz.path() + "/C/Tolvar/Tolvar.ini");
        EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
        // Nineteen lines, all empty but the seventh (index 6), joined with CRLF.
        QStringList linhas(19);
        linhas[6] = "1";
        ini.write(linhas.join("\r\n").toLatin1());
        // Closed here so that the text is on disk before anything reads the file.
        ini.close();
        EXPECT_TRUE(QFile::copy(fonte.path(), raiz.path() + "/C/Tolvar/TodasEmpresas/Dados/Estoque.fdb"));
        dm = std::make_unique<TDmQuiroval>();
        DmQuiroval = dm.get();
        principal = std::make_unique<TFrm_principal>();
        principal->Lblusuario->setText("ANA");
        principal->NomeEmpresa = "LOJA EXEMPLO";
        // The name matches the one just put in Lblusuario, which the deletion test later finds in
        // the audit row. The focus colour is the yellow that the insert test expects on the
        // focused edit.
        exec("insert into USUARIO (USUARIO, DTCADASTRO, CORLINHA1, CORLINHA2, CORFOCO) values ('ANA', current_date, 'clSilver', 'clWhite', 'clYellow')");
        // Drops whatever was shown during the set-up, so that each test counts its messages from
        // zero.
        script.clearMessages();
    }
    // Takes things down in the reverse order of use: the list works on a query of the data module,
    // so it goes first, and the global pointer is cleared before the module it points to is freed.
    ~ListaCadastroTest() override
    {
        // The pointer is already null when the form has deleted itself, as after Esc, so it is not
        // deleted twice.
        if (lista)
            delete lista.data();
        principal.reset();
        DmQuiroval = nullptr;
        dm.reset();
        caminhos::defineRaiz(QString());
    }
    // Runs one statement and commits it while keeping the transaction going, so other connections
    // see the change and a list already open stays usable.
    void exec(const QString& sql)
    {
        dm->DbQuiroval.execute(sql);
        dm->IBTransactionQuiroval.commitRetaining();
    }
    // Reads through the application's own connection, unlike comprometido. Each row becomes one
    // string with its fields joined by '|', a null showing as <null> so that it differs from an
    // empty text.
    QStringList linhas(const QString& sql)
    {
        Query q(dm->DbQuiroval);
        q.setSql(sql);
        QStringList out;
        for (q.open(); !q.eof(); q.next()) {
            QStringList campos;
            for (int i = 0; i < q.fieldCount(); ++i)
                campos << (q.field(i).isNull() ? QString("<null>") : q.field(i).asString());
            out << campos.join('|');
        }
        return out;
    }
    // Another workstation's view: only what was committed.
    QStringList comprometido(const QString& sql)
    {
        // A new connection for each call, so nothing the application has left uncommitted can show
        // up in the result.
        Database outra;
        outra.setDatabaseName(dm->DbQuiroval.databaseName());
        outra.setUserName(TestDatabase::user());
        outra.setPassword(TestDatabase::password());
        outra.open();
        Query q(outra);
        q.setSql(sql);
        QStringList out;
        // Only the first field is kept, so callers join columns in the SQL with ||. One null makes
        // such a joined text null as a whole, hence the coalesce around CODNFE in the queries.
        for (q.open(); !q.eof(); q.next())
            out << q.field(0).asString();
        return out;
    }
    // Rows a test needs should be inserted before this call. A failed ASSERT here ends only this
    // helper, not the test that called it.
    void abre()
    {
        lista = new TFrm_CidadeTeste(*dm->Qr_Cidade);
        lista->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(lista));
    }
    // A dialog opened by the key runs inside this call, so the onForm handlers and answers it
    // needs must be queued beforehand.
    void tecla(Qt::Key k) { QTest::keyClick(lista->Dbg_Grid, k); }
    void cidades(int n)
    {
        // Pads the number to three digits, 5 giving "CIDADE 005", so the names sort in the same
        // order as the rows were inserted.
        for (int i = 1; i <= n; ++i)
            exec(QString("insert into CIDADE (CIDADE, ESTADO) values ('CIDADE %1', 'SP')").arg(i, 3, 10, QChar('0')));
    }

    // Declared first and so destroyed last: the folder is removed only after the members that may
    // still hold files in it.
    QTemporaryDir raiz;
    TestDatabase fonte;
    UiScript script;
    std::unique_ptr<TDmQuiroval> dm;
    std::unique_ptr<TFrm_principal> principal;
    // Owns nothing, but turns null when the form is deleted, which lets the Esc test check that
    // the form is gone.
    QPointer<TFrm_CidadeTeste> lista;
};

// Two cities are enough to see both line colours, one on an even and one on an odd row.
TEST_F(ListaCadastroTest, ShowingLaysOutTheListAndPaintsTheRows)
{
    cidades(2);
    abre();
    EXPECT_EQ(dm->Qr_Cidade->sqlText(), "Select * from Cidade order by codcid");
    EXPECT_EQ(lista->TFrameBase1->Label1->text(), "Cidades ");
    EXPECT_EQ(lista->size(), QSize(922, 618));
    EXPECT_EQ(lista->Dbg_Grid->geometry(), QRect(1, 58, 912, 525));
    EXPECT_EQ(lista->TFrameBase1->TbIncluir->x(), 575);
    EXPECT_EQ(lista->TFrameBase1->TbFechar->x(), 826);
    EXPECT_EQ(lista->TFrameBase1->width(), lista->width());
    EXPECT_EQ(lista->Modelo->headerData(1, Qt::Horizontal).toString(), "Cidade");
    EXPECT_EQ(lista->Dbg_GridDrawColumnCell(0), principal->CorLinha1);
    EXPECT_EQ(lista->Dbg_GridDrawColumnCell(1), principal->CorLinha2);
    // Without this, two equal colours would satisfy the two checks above even if the rows did not
    // alternate.
    EXPECT_NE(principal->CorLinha1, principal->CorLinha2);
}

TEST_F(ListaCadastroTest, InsertIncludesEnterAltersWithTheirChecks)
{
    exec("insert into CIDADE (CIDADE, CODNFE, ESTADO) values ('CAMPINAS', 3509502, 'SP')");
    abre();

    // Insert: a blank city, then a duplicate, are refused with the dialog open; then it saves.
    script.onForm<TFrm_DetalhesCidTeste>([&](TFrm_DetalhesCidTeste& d) {
        EXPECT_EQ(d.windowTitle(), "Inclusão de cidades");
        EXPECT_TRUE(d.Inclusao());
        EXPECT_TRUE(d.Edt_Cidade->hasFocus());
        EXPECT_EQ(d.Edt_Cidade->palette().color(QPalette::Base), QColor(Qt::yellow));
        // Saved with all edits blank: both required fields are missing and the first in the list
        // is the one told.
        d.TFrame21->Btn_Salvar->click();
        EXPECT_EQ(script.lastText(), "O campo cidade não pode ser deixado em branco.");
        QTest::keyClicks(d.Edt_Cidade, "CAMPINAS");
        QTest::keyClick(d.Edt_Cidade, Qt::Key_Return);
        EXPECT_TRUE(d.Edt_CodNfe->hasFocus());
        EXPECT_EQ(d.Edt_Cidade->palette().color(QPalette::Base), QColor(Qt::white));
        // Return went forward to Edt_CodNfe and Up comes back, since SetaAcimaVolta is set.
        QTest::keyClick(d.Edt_CodNfe, Qt::Key_Up);
        EXPECT_TRUE(d.Edt_Cidade->hasFocus());
        // Estado is filled so that the required fields pass and the duplicate check is what
        // refuses CAMPINAS.
        d.Edt_Estado->setText("SP");
        d.TFrame21->Btn_Salvar->click();
        EXPECT_EQ(script.lastText(), "A cidade já foi cadastrada.");
        EXPECT_TRUE(d.isVisible());
        d.Edt_Cidade->setText("São Paulo");
        // This time a real mouse click on the widget lying over the button, which must save just
        // as click() does.
        QTest::mouseClick(d.TFrame21->Btn_Salvar->Cobertura, Qt::LeftButton);
    });
    tecla(Qt::Key_Insert);
    // Shows that the dialog did open; had it not, the checks inside the handler would have been
    // skipped without a failure.
    EXPECT_EQ(script.pendingForms(), 0);
    // The typed "São Paulo" arrives as SAO PAULO, and the untouched CODNFE as null rather than
    // zero or blank.
    EXPECT_EQ(comprometido("select CIDADE || '|' || coalesce(cast(CODNFE as varchar(10)), 'null') || '|' || ESTADO from CIDADE order by CODCID"),
              (QStringList{"CAMPINAS|3509502|SP", "SAO PAULO|null|SP"}));

    // Enter: the current row in the edits; Page Down saves the change of that row only.
    dm->Qr_Cidade->first();
    script.onForm<TFrm_DetalhesCidTeste>([&](TFrm_DetalhesCidTeste& d) {
        EXPECT_EQ(d.windowTitle(), "Alteração de cidades");
        EXPECT_EQ(d.Edt_Cidade->text(), "CAMPINAS");
        EXPECT_EQ(d.Edt_CodNfe->text(), "3509502");
        // Clearing a filled CODNFE must write null over the 3509502 already stored, not leave it
        // there.
        d.Edt_CodNfe->clear();
        d.Edt_Estado->setText("MG");
        QTest::keyClick(d.Edt_Estado, Qt::Key_PageDown);
    });
    tecla(Qt::Key_Return);
    EXPECT_EQ(comprometido("select CIDADE || '|' || coalesce(cast(CODNFE as varchar(10)), 'null') || '|' || ESTADO from CIDADE order by CODCID"),
              (QStringList{"CAMPINAS|null|MG", "SAO PAULO|null|SP"}));
    EXPECT_EQ(dm->Qr_Cidade->fieldByName("CIDADE").asString(), "CAMPINAS");   // placed on the saved row

    // Esc asks; No stays, Yes leaves without saving. A double click alters too.
    script.onForm<TFrm_DetalhesCidTeste>([&](TFrm_DetalhesCidTeste& d) {
        d.Edt_Estado->setText("RJ");
        // The answer is queued before the key because the question is shown and closed inside
        // keyClick.
        script.answer(ui::Button::No);
        QTest::keyClick(d.Edt_Estado, Qt::Key_Escape);
        EXPECT_TRUE(d.isVisible());
        script.answer(ui::Button::Yes);
        QTest::mouseClick(d.TFrame21->_SairGrp, Qt::LeftButton);
    });
    // The signal is emitted directly, which spares working out where the row is painted.
    Q_EMIT lista->Dbg_Grid->doubleClicked(lista->Dbg_Grid->currentIndex());
    // Only the last two texts count here, as the script still holds the refusals from the insert
    // part.
    EXPECT_EQ(script.texts().mid(script.texts().size() - 2), (QStringList{"Deseja sair ?", "Deseja sair ?"}));
    EXPECT_EQ(comprometido("select ESTADO from CIDADE where CIDADE = 'CAMPINAS'"), QStringList{"MG"});
}

// Another connection changes or deletes the row between its reading into the editor and the save.
// Both cases must refuse, write nothing and leave the editor open.
TEST_F(ListaCadastroTest, ARowDeletedOrChangedAtAnotherWorkstationIsNotSavedOver)
{
    const struct {
        const char* descricao;
        const char* outraEstacao;
        const char* mensagem;
        // What the table holds after the refusal. An empty text means no row, and also selects
        // which of the two endings below is run.
        const char* depois;
    } casos[] = {
        {"deleted", "delete from CIDADE where CIDADE = 'CAMPINAS'",
         "Este registro foi excluído em outra estação e não pôde ser gravado.", ""},
        {"changed", "update CIDADE set ESTADO = 'RJ' where CIDADE = 'CAMPINAS'",
         "Este registro foi alterado em outra estação depois que esta tela foi aberta.\r"
         "Nada foi gravado: feche a tela e altere-o de novo.",
         "CAMPINAS|RJ"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.descricao);
        exec("delete from CIDADE");
        exec("insert into CIDADE (CIDADE, ESTADO) values ('CAMPINAS', 'SP')");
        abre();
        script.clearMessages();
        script.onForm<TFrm_DetalhesCidTeste>([&](TFrm_DetalhesCidTeste& d) {
            Database outra;
            outra.setDatabaseName(dm->DbQuiroval.databaseName());
            outra.setUserName(TestDatabase::user());
            outra.setPassword(TestDatabase::password());
            outra.execute(QString::fromUtf8(c.outraEstacao));
            // Committed before the save is tried, so the save meets a finished change and not a
            // row still held by an open transaction.
            outra.defaultTransaction().commit();
            d.Edt_Estado->setText("MG");
            d.TFrame21->Btn_Salvar->click();
            EXPECT_TRUE(d.isVisible());
            // The editor stays open after the refusal, and leaving it asks for confirmation; the
            // Yes is queued for that question.
            script.answer(ui::Button::Yes);
            d.TFrame21->_SairGrp->click();
        });
        tecla(Qt::Key_Return);
        // The refusal is the first text, followed by the question on leaving. value(0) gives an
        // empty string if nothing was shown, so the check fails instead of crashing.
        EXPECT_EQ(script.texts().value(0), QString::fromUtf8(c.mensagem));
        EXPECT_EQ(comprometido("select CIDADE || '|' || ESTADO from CIDADE"),
                  *c.depois ? QStringList{c.depois} : QStringList());

        // As the refusal says: the editor closed, Alterar again from the list still open reads the
        // row as stored now, and that save goes through; a deleted row opens no editor.
        script.clearMessages();
        if (*c.depois) {
            // Filled inside the handler and compared outside it: if no editor opened it would stay
            // empty and the comparison with RJ would fail.
            QString lido;
            script.onForm<TFrm_DetalhesCidTeste>([&](TFrm_DetalhesCidTeste& d) {
                lido = d.Edt_Estado->text();
                // Selecting the text first makes the typing replace it; otherwise the edit could
                // end up holding both states.
                d.Edt_Estado->selectAll();
                QTest::keyClicks(d.Edt_Estado, "MG");
                QTest::mouseClick(d.TFrame21->Btn_Salvar, Qt::LeftButton);
            });
            QTest::mouseClick(lista->TFrameBase1->TbAlterar, Qt::LeftButton);
            EXPECT_EQ(lido, "RJ");
            EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join('|').toStdString();
            EXPECT_EQ(comprometido("select CIDADE || '|' || ESTADO from CIDADE"), QStringList{"CAMPINAS|MG"});
        } else {
            QTest::mouseClick(lista->TFrameBase1->TbAlterar, Qt::LeftButton);
            EXPECT_EQ(script.texts(), QStringList{"Este registro foi excluído ou alterado em outra estação e não está mais nesta lista."});
            EXPECT_TRUE(comprometido("select CIDADE from CIDADE").isEmpty());
        }
        // The next round's abre puts a new form in the same pointer, which does not own the old
        // one; without this the old list would stay alive on the same query.
        delete lista.data();
    }
}

TEST_F(ListaCadastroTest, TextsAreSavedAsTheDatabaseKeepsThemOrRefusedNamingTheCharacters)
{
    // What is typed, what must be stored, and the characters the refusal must name. Curly quotes
    // and the long dash are stored as their plain forms, while accents, µ and € stay as typed. The
    // emoji takes two units in a QString but must be named once, as one character.
    const struct {
        const char* digitado;
        const char* gravado;   // nullptr: refused
        const char* recusados;
    } casos[] = {
        {"São José", "São José", ""},
        {"5 µm", "5 µm", ""},
        {"10 €", "10 €", ""},
        {"“ok” – sim", "\"ok\" - sim", ""},
        {"ok 😀", nullptr, "\"😀\""},
    };
    exec("insert into CIDADE (CIDADE, ESTADO) values ('CAMPINAS', 'SP')");
    abre();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        script.clearMessages();
        dm->Qr_Cidade->first();
        script.onForm<TFrm_DetalhesCidTeste>([&](TFrm_DetalhesCidTeste& d) {
            // Uses Estado because the city edit would strip accents and raise case, hiding what
            // the storing itself does to the text.
            d.Edt_Estado->setText(QString::fromUtf8(c.digitado));
            d.TFrame21->Btn_Salvar->click();
            // A successful save closes the dialog by itself; only the refused case has to be left
            // by hand.
            if (!c.gravado) {
                EXPECT_TRUE(d.isVisible());
                script.answer(ui::Button::Yes);
                d.TFrame21->_SairGrp->click();
            }
        });
        tecla(Qt::Key_Return);
        if (c.gravado) {
            EXPECT_TRUE(script.texts().isEmpty()) << script.lastText().toStdString();
            EXPECT_EQ(comprometido("select ESTADO from CIDADE"), QStringList{QString::fromUtf8(c.gravado)});
        } else {
            EXPECT_EQ(script.texts().value(0),
                      QStringLiteral("Os caracteres %1 não podem ser gravados.\rRetire-os do texto.").arg(QString::fromUtf8(c.recusados)));
        }
    }
}

// Edits that let the clerk type more than their columns hold: the save names the field and its
// limit, the field takes the focus, nothing is cut or written, and the same goes for a window that
// writes its own statement (the general error handler names its edit).
TEST_F(ListaCadastroTest, ATextLongerThanItsColumnIsToldNamingTheFieldAndNothingIsWritten)
{
    // The texts are just over their limits: 63 characters for a column of 60, and 18 for one of
    // 17. The field name comes from the label without its marks, so "Cidade:" is told as Cidade
    // and "&Estado" as Estado.
    const struct {
        const char* edit;
        const char* digitado;
        const char* mensagem;
    } casos[] = {
        {"Edt_Cidade", "SAO JOSE DO RIO PRETO DO NORTE A SAO JOSE DO RIO PRETO DO NORTE",
         "O campo \"Cidade\" aceita no máximo 60 caracteres."},
        {"Edt_Estado", "SAO PAULO DO NORTE", "O campo \"Estado\" aceita no máximo 17 caracteres."},
    };
    exec("insert into CIDADE (CIDADE, ESTADO) values ('CAMPINAS', 'SP')");
    abre();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.edit);
        script.clearMessages();
        dm->Qr_Cidade->first();
        // Set inside the handler and tested after it, so it also fails if the dialog never opened.
        bool focado = false;
        script.onForm<TFrm_DetalhesCidTeste>([&](TFrm_DetalhesCidTeste& d) {
            QLineEdit* e = QString(c.edit) == "Edt_Cidade" ? d.Edt_Cidade : d.Edt_Estado;
            e->selectAll();
            // The keys are sent to the edit without giving it the focus, so for Edt_Estado the
            // focus seen below comes from the refusal.
            QTest::keyClicks(e, QString::fromUtf8(c.digitado));
            QTest::keyClick(&d, Qt::Key_PageDown);
            EXPECT_TRUE(d.isVisible());
            // Read before leaving, while the dialog is still on screen.
            focado = e->hasFocus();
            script.answer(ui::Button::Yes);
            d.TFrame21->_SairGrp->click();
        });
        tecla(Qt::Key_Return);
        EXPECT_EQ(script.texts().value(0), QString::fromUtf8(c.mensagem));
        EXPECT_TRUE(focado);
        EXPECT_EQ(comprometido("select CIDADE || '|' || ESTADO from CIDADE"), QStringList{"CAMPINAS|SP"});
    }

    // A window of its own statements: the edit named for the column.
    QDialog janela;
    // The error handler finds the edit by its object name, made of Edt_ and the column, and takes
    // the wording from the label that has it as buddy: "Nome do estado", not the column name.
    auto* rotulo = new QLabel("Nome do estado", &janela);
    auto* edit = new QLineEdit(&janela);
    edit->setObjectName("Edt_Estado");
    rotulo->setBuddy(edit);
    janela.show();
    janela.activateWindow();
    // An edit has the focus only in an active window, so without this wait the last focus check
    // could fail for no fault of the handler.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    script.clearMessages();
    // The failure of the statement ends inside protegido as a message, and the test goes on after
    // it.
    protegido([&] {
        Query q(dm->DbQuiroval, dm->IBTransactionQuiroval);
        q.setSql("update CIDADE set ESTADO = :ESTADO");
        // Eighteen letters, one more than the column holds.
        q.setParam("ESTADO", QString(18, u'S'));
        q.execSql();
    });
    EXPECT_EQ(script.texts().value(0), QStringLiteral("O campo \"Nome do estado\" aceita no máximo 17 caracteres."));
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(linhas("select ESTADO from CIDADE"), QStringList{"SP"});
}

TEST_F(ListaCadastroTest, ATypedKeyIsTestedWhenItsEditIsLeftAndKeptWhenAltering)
{
    exec("insert into ESTADO (CDEST, DESCREST) values ('SP', 'SAO PAULO')");
    auto* inclusao = new TFrm_DetalhesEstTeste;
    inclusao->setWindowTitle("Inclusão de estados");
    script.onForm<TFrm_DetalhesEstTeste>([&](TFrm_DetalhesEstTeste& d) {
        EXPECT_TRUE(d.Edt_Codigo->hasFocus());
        QTest::keyClicks(d.Edt_Codigo, "SP");
        // Return leaves the edit, and leaving it is what tests the key, well before any save. The
        // events are then processed so that the focus has settled back before it is checked.
        QTest::keyClick(d.Edt_Codigo, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(script.texts(), QStringList{"Estado já Cadastrado"});
        EXPECT_TRUE(d.Edt_Codigo->hasFocus());
        d.Edt_Codigo->setText("RJ");
        d.Edt_Nome->setText("RIO DE JANEIRO");
        d.TFrame21->Btn_Salvar->click();
    });
    ui::modal(inclusao);
    EXPECT_EQ(comprometido("select CDEST || DESCREST from ESTADO order by CDEST"),
              (QStringList{"RJRIO DE JANEIRO", "SPSAO PAULO"}));

    auto* alteracao = new TFrm_DetalhesEstTeste;
    alteracao->setWindowTitle("Alteração de estados");
    // Setting the key before the form is shown makes it an alteration: the key edit is then
    // disabled and the focus starts on the name.
    alteracao->ChaveAlterada = {"SP"};
    script.onForm<TFrm_DetalhesEstTeste>([&](TFrm_DetalhesEstTeste& d) {
        EXPECT_FALSE(d.Edt_Codigo->isEnabled());
        EXPECT_TRUE(d.Edt_Nome->hasFocus());
        // A disabled edit refuses typing but still takes setText.
        d.Edt_Codigo->setText("SP");
        d.Edt_Nome->setText("SAO PAULO (SP)");
        d.TFrame21->Btn_Salvar->click();
    });
    ui::modal(alteracao);
    EXPECT_EQ(comprometido("select CDEST || DESCREST from ESTADO order by CDEST"),
              (QStringList{"RJRIO DE JANEIRO", "SPSAO PAULO (SP)"}));
}

TEST_F(ListaCadastroTest, DeleteIsRefusedWhileInUseAndThenWritesItsAuditRowInTheSameCommit)
{
    exec("insert into CIDADE (CODCID, CIDADE, ESTADO) values (7, 'CAMPINAS', 'SP')");
    // Only CIDCOB is filled, so the refusal comes from the second check on clientes.
    exec("insert into CLIENTES (CDCLIE, NOME, CIDCOB) values (1, 'CLIENTE', 7)");
    abre();

    tecla(Qt::Key_Delete);
    // The refusal is the only text: the user is not asked to confirm a deletion that cannot be
    // done.
    EXPECT_EQ(script.texts(), QStringList{"Existem clientes com esta cidade. A exclusão não será realizada."});

    exec("update CLIENTES set CIDCOB = null");
    script.clearMessages();
    script.answer(ui::Button::No);
    tecla(Qt::Key_Delete);
    EXPECT_EQ(script.texts(), QStringList{"Deseja Excluir CAMPINAS ?"});
    EXPECT_EQ(script.messages()[0].message.buttons, ui::Button::Yes | ui::Button::No);
    EXPECT_EQ(comprometido("select CIDADE from CIDADE"), QStringList{"CAMPINAS"});

    // One second of slack on each side, because the stored time is read below only to the second:
    // a row written at 10:00:05.300 reads back as 10:00:05.
    const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);
    script.answer(ui::Button::Yes);
    tecla(Qt::Key_Delete);
    EXPECT_TRUE(comprometido("select CIDADE from CIDADE").isEmpty());
    EXPECT_TRUE(dm->Qr_Cidade->isEmpty());
    // The text longer than its column is cut to it, and no longer takes the deletion down.
    const QString obs = AuditoriaExclusaoVendaTerceiros("7", QString("CAMPINAS").repeated(10), 1234.5).obs;
    // Makes sure the text really is too long; otherwise the comparison with its first 120
    // characters would prove nothing about the cut.
    ASSERT_GT(obs.size(), 120);
    EXPECT_EQ(comprometido("select USUARIO || '|' || TELA || '|' || OBS from USUARIOFEZ"),
              QStringList{"ANA|Tela Vendas|" + obs.left(120)});
    const QStringList quando = comprometido("select DATA from USUARIOFEZ");
    ASSERT_EQ(quando.size(), 1);
    // The first 19 characters are the date and time down to the seconds; any fraction after them
    // is dropped.
    const QDateTime data = QDateTime::fromString(quando[0].left(19), Qt::ISODate);
    EXPECT_TRUE(data >= antes && data <= QDateTime::currentDateTime().addSecs(1)) << quando[0].toStdString();

    script.clearMessages();
    tecla(Qt::Key_Return);
    EXPECT_EQ(script.texts(), QStringList{"Arquivo vazio."});
}

// A trigger makes the delete itself fail after the user has said Yes. The audit row must disappear
// with it, and the list must still stand on the city.
TEST_F(ListaCadastroTest, AFailedDeletionLeavesNeitherTheRowNorItsAuditRow)
{
    exec("insert into CIDADE (CODCID, CIDADE, ESTADO) values (7, 'CAMPINAS', 'SP')");
    exec("create exception E_TESTE 'exclusao recusada'");
    exec("create trigger T_TESTE for CIDADE before delete as begin exception E_TESTE; end");
    abre();
    script.answer(ui::Button::Yes);
    tecla(Qt::Key_Delete);
    // The question and then the database error.
    EXPECT_EQ(script.texts().size(), 2);
    EXPECT_TRUE(script.lastText().contains("E_TESTE")) << script.lastText().toStdString();
    EXPECT_EQ(linhas("select CIDADE from CIDADE"), QStringList{"CAMPINAS"});
    // Read through the application's own connection, where an audit row left behind without a
    // commit could still show; another connection would miss it.
    EXPECT_TRUE(linhas("select OBS from USUARIOFEZ").isEmpty());
    EXPECT_EQ(dm->Qr_Cidade->fieldByName("CIDADE").asString(), "CAMPINAS");
}

TEST_F(ListaCadastroTest, AnEmptyListSaysSoAndEscCloses)
{
    abre();
    // Alter, delete and print each need a current row, so all three must stop with the same
    // message.
    for (Qt::Key k : {Qt::Key_Return, Qt::Key_Delete, Qt::Key_Shift}) {
        script.clearMessages();
        tecla(k);
        EXPECT_EQ(script.texts(), QStringList{"Arquivo vazio."}) << k;
    }
    // Filled by hand so that the check at the end can see that closing the list clears it.
    principal->TabelaPesquisa = "Cidade";
    tecla(Qt::Key_Escape);
    // The form is deleted by a deferred event, which ordinary event processing may leave waiting;
    // this carries it out now, so that the pointer can be checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(lista);
    EXPECT_FALSE(dm->Qr_Cidade->active());
    EXPECT_TRUE(principal->TabelaPesquisa.isEmpty());
}

TEST_F(ListaCadastroTest, TitleClickSortsByTheColumnAndOpensTheSearch)
{
    // Inserted against the alphabet: ALFA comes first only if the list was really sorted by name
    // and not by key.
    exec("insert into CIDADE (CIDADE, ESTADO) values ('ZETA', 'AC')");
    exec("insert into CIDADE (CIDADE, ESTADO) values ('ALFA', 'BA')");
    abre();
    script.onForm<TFrm_PesqGeral>([&](TFrm_PesqGeral& p) {
        EXPECT_EQ(p.Lbl_Pesquisa->text(), "Cidade");
        EXPECT_EQ(p.Lbl1_Pesquisa->text(), "CIDADE");
        EXPECT_EQ(p.Ed_pesquisa->maxLength(), 30);
        EXPECT_EQ(principal->QueryPesquisa, dm->Qr_Cidade);
        EXPECT_EQ(principal->TabelaPesquisa, "Cidade");
        EXPECT_EQ(principal->OrdemPesquisa, " Order by CIDADE");
        p.reject();
    });
    lista->Dbg_GridTitleClick(1);
    EXPECT_EQ(script.pendingForms(), 0);
    // The search was cancelled, yet the order chosen by the click stays.
    EXPECT_EQ(dm->Qr_Cidade->sqlText(), "Select * from Cidade order by CIDADE");
    EXPECT_EQ(dm->Qr_Cidade->fieldByName("CIDADE").asString(), "ALFA");
}

TEST_F(ListaCadastroTest, ShiftPreviewsThePrintedListPageByPage)
{
    cidades(70);
    abre();
    // From the first row four steps down lead to CIDADE 005, the row looked for after the print.
    for (int i = 0; i < 4; ++i)
        tecla(Qt::Key_Down);
    script.onForm<report::ReportPreview>([](report::ReportPreview& p) {
        EXPECT_TRUE(p.LblPagina->text().startsWith("Página 1 de "));
        p.BtnFechar->click();
    });
    tecla(Qt::Key_Shift);
    EXPECT_EQ(script.pendingForms(), 0);
    // After the print the clerk is still on the row chosen before it.
    script.clearMessages();
    // The delete question serves only to read which row is current, since it names the city; No
    // leaves the row in place.
    script.answer(ui::Button::No);
    tecla(Qt::Key_Delete);
    EXPECT_EQ(script.texts(), QStringList{"Deseja Excluir CIDADE 005 ?"});

    const report::Document& doc = lista->QuickRep1.document();
    // Seventy rows must not fit on one page, or the checks of the repeated headings would cover a
    // single page.
    ASSERT_GE(doc.pageCount(), 2);
    for (const report::Page& pagina : doc.pages) {
        EXPECT_TRUE(pagina.contains("LOJA EXEMPLO"));
        EXPECT_TRUE(pagina.contains("Relatório de Cidades"));
        EXPECT_TRUE(pagina.contains("Página :"));
        EXPECT_TRUE(pagina.contains("Nome da Cidade"));
    }
    QStringList detalhes;
    for (const report::PrintedBand* b : doc.bandsNamed("Detalhe"))
        detalhes << b->textList().join('|');
    // One band for each city, so no row is lost or printed twice where a page ends.
    ASSERT_EQ(detalhes.size(), 70);
    EXPECT_EQ(detalhes.first(), "CIDADE 001|1");
    EXPECT_EQ(detalhes.last(), "CIDADE 070|70");
    const auto sumario = doc.bandsNamed("Sumario");
    ASSERT_EQ(sumario.size(), 1u);
    EXPECT_EQ(sumario[0]->textList().join('|'), "Quantidade de Registros :|70");
    // The total belongs on the last page, after all the rows.
    EXPECT_TRUE(doc.pages.back().contains("Quantidade de Registros :"));
}

TEST(UsuarioFezTest, AuditTextsAsTheScreensWriteThem)
{
    // It has 38 characters, so it shows where each text cuts the name: the client deletion at 20,
    // leaving the space after NOME, the cancelled order at 30, and the agency sale not at all.
    const QString nome30 = "CLIENTE COM UM NOME MUITO LONGO DEMAIS";
    const struct {
        RegistroAuditoria r;
        const char* tela;
        const char* obs;
    } casos[] = {
        {AuditoriaExclusaoCliente("12", nome30), "Tela Cadastro de clientes", "Excluiu o cliente nº 12 CLIENTE COM UM NOME "},
        {AuditoriaExclusaoCfop("5102"), "Tela cfop", "Excluiu CFOP nº 5102"},
        {AuditoriaAlteracaoCodigoProduto("A1", "B2"), "Tela alteração de código de produto", "Alterou o produto nº A1 para B2"},
        {AuditoriaImportacaoProduto(QString(40, 'X')), "Importar produtos", "Importou o produto nº XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX"},
        {AuditoriaExclusaoMovimentoEstoque("P1", "51", 3.6), "Tela Movimentação de estoque", "Excluiu o produto P1, Tipo : 51, Qtde 4"},
        {AuditoriaExclusaoMovimentoEstoque("P1", "01", 1500), "Tela Movimentação de estoque", "Excluiu o produto P1, Tipo : 01, Qtde 1.500"},
        {AuditoriaExclusaoContaCorrente("BANCO DO BRASIL CONTA", QDate(2024, 3, 9), 1234567.891), "Tela conta corrente",
         "Excluiu da conta BANCO DO BRASIL, Data 09/03/2024, R$ 1.234.567,89"},
        {AuditoriaExclusaoContaReceber("77", "ANA", 10), "Tela Contas a receber",
         "Excluiu o contas a receber nº 77, do cliente ANA,  no valor de R$ 10,00"},
        {AuditoriaExclusaoContaPagar("T9", "JOSE", 0.5), "Tela Contas a pagar",
         "Excluiu o titulo nº T9,  do credor JOSE,  no valor de R$ 0,50"},
        {AuditoriaCancelamentoPedidoVenda("5", nome30), "Tela Pedidos de Venda",
         "Cancelou o pedido nº 5, do cliente CLIENTE COM UM NOME MUITO LONG."},
        {AuditoriaExclusaoOrdemMontagem("3", "1, 2"), "Tela ordens de montagem",
         "Excluiu a ordem de montagem 3,  com o(s) pedido(s) 1, 2"},
        {AuditoriaNotaEspelho("8", "ANA", 99), "Tela ESPELHO", "Gerou a nota do espelho 8, do cliente ANA,  no valor de R$ 99,00"},
        {AuditoriaExclusaoVendaTerceiros("4", nome30, 1), "Tela Vendas",
         "Excluiu venda de terceiros nº 4, do cliente CLIENTE COM UM NOME MUITO LONGO DEMAIS,  no valor de R$ 1,00"},
        {AuditoriaExclusaoCompra("NF1", "FORN", 2), "Tela Compras",
         "Excluiu a Nota fiscal nº NF1, do fornecedor FORN,  no valor de R$ 2,00"},
        {AuditoriaExclusaoConsignacao("321"), "Tela Consignação", "Excluiu a consignação de Nota fiscal nº 321"},
    };
    // The amounts follow Brazilian writing, 1234567.891 giving 1.234.567,89, and quantities are
    // rounded to whole numbers, 3.6 giving 4.
    for (const auto& c : casos) {
        EXPECT_EQ(c.r.tela, QString::fromUtf8(c.tela));
        EXPECT_EQ(c.r.obs, QString::fromUtf8(c.obs));
    }
    // This text is cut to 120 by the function itself, unlike the agency sale, whose text is longer
    // when returned and is cut on writing.
    EXPECT_EQ(AuditoriaConsolidacaoEstoque(QString(200, 'P')).obs.size(), 120);
}

TEST(GuardaJanelaTest, AWindowMovedOffTheScreenComesBackInside)
{
    const QRect tela(0, 0, 1024, 768);
    const struct {
        QRect janela;
        QPoint esperado;
    } casos[] = {
        {{-30, -5, 400, 300}, {0, 0}},
        {{900, 600, 400, 300}, {624, 468}},
        {{100, 100, 400, 300}, {100, 100}},
        {{-10, 10, 2000, 300}, {0, 10}},   // wider than the screen: its left edge shows
    };
    // A window past the right or bottom edge is pulled back by its own size: 1024 - 400 = 624 and
    // 768 - 300 = 468. For the 2000-wide one the same sum gives -976, so the left limit of 0 has
    // to win. A window already inside is not moved.
    for (const auto& c : casos)
        EXPECT_EQ(TGuardaJanela::DentroDaTela(c.janela, tela), c.esperado) << c.janela.x() << "," << c.janela.y();
}

TEST_F(ListaCadastroTest, AMovedOrMinimisedFormIsKeptAndRecorded)
{
    abre();
    lista->move(-40, -40);
    // The position is checked only after pending events have run, so that a correction made in
    // answer to the move is in effect. The frame is measured, so the title bar must be on screen
    // too.
    QCoreApplication::processEvents();
    EXPECT_GE(lista->frameGeometry().x(), 0);
    EXPECT_GE(lista->frameGeometry().y(), 0);
    lista->setWindowState(Qt::WindowMinimized);
    QCoreApplication::processEvents();
    EXPECT_EQ(principal->FormMinimizado, lista.data());
}

} // namespace
