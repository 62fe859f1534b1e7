// The document editors' common flow on a real database: the header filled from the list's row and
// kept as read, the checks, the one question, the rule inside the transaction, the commit, the list
// reopened on the saved row and the close; a refusal at any step writes nothing and keeps what the
// clerk typed.
#include "core/DTMQUIROVAL.h"
#include "core/EditorDocumento.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/UpdateSql.h"
#include "platform/Caminhos.h"
#include "tests/support/Impressao.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/UiScript.h"

#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

// A document of one header row: two lines of a message, saved by a rule of a few lines.
class EditorMensagem : public QDialog, public EditorDocumento {
public:
    // The edits must exist before DeclaraCabecalho receives their pointers. The click goes
    // straight into SalvaDocumento, which calls the overridden hooks below in its own order, so
    // the tests drive the whole flow through the button.
    EditorMensagem()
    {
        Edt_Linha1 = new QLineEdit(this);
        Edt_Linha1->setMaxLength(60);
        Edt_Linha2 = new QLineEdit(this);
        Edt_Linha2->setMaxLength(60);
        Btn_Salvar = new QPushButton(QStringLiteral("Salvar"), this);
        Btn_Salvar->setGeometry(0, 60, 80, 24);
        connect(Btn_Salvar, &QPushButton::clicked, this, [this] { SalvaDocumento(); });
        // Each edit is bound to a column of the row whose key is CODIGO. Both forms trim the text,
        // and the second also turns an empty text into null: " TROCADA " is stored as TROCADA, and
        // an emptied second line as null.
        DeclaraCabecalho(this, QStringLiteral("MENSAGENSNF"), {QStringLiteral("CODIGO")},
                         {{Edt_Linha1, "DESCR1", FormaCampo::Aparado}, {Edt_Linha2, "DESCR2", FormaCampo::AparadoOuNulo}});
    }

    QLineEdit* Edt_Linha1;
    QLineEdit* Edt_Linha2;
    QPushButton* Btn_Salvar;
    // Key of the row the editor was opened on. It is kept apart from the list because the list may
    // stand on another row by the time of the save.
    QString codigo;
    // When set, GravaDocumento throws after its update has run, which gives the rollback a real
    // write to undo.
    bool falhaNaRegra = false;
    // Names of the hooks in the order they ran, so a test can show that each ran once and that
    // none ran after a refusal.
    QStringList passos;

protected:
    void AoAbrir(const DataSet& linha) override { codigo = linha.fieldByName(QStringLiteral("CODIGO")).asString(); }
    // Returning false ends the save before the question is asked and before GravaDocumento is
    // called. A text of blanks alone counts as empty here.
    bool ConfereDocumento() override
    {
        passos << QStringLiteral("confere");
        if (!Edt_Linha1->text().trimmed().isEmpty())
            return true;
        AvisoUsuario(QStringLiteral("Informe a mensagem."), QStringLiteral("OK"), QStringLiteral("I"));
        return false;
    }
    // Works inside the transaction it is given and leaves the commit to the caller, so an
    // exception from any step here leaves nothing stored. The returned key is what the list is
    // placed on afterwards.
    QVariant GravaDocumento(Transaction& t) override
    {
        passos << QStringLiteral("grava");
        const ValoresCadastro valores = ValoresCabecalho();
        QStringList colunas;
        for (const auto& v : valores)
            colunas << v.first;
        // Must come before the update: it checks the row as first read against the row as stored
        // now, and throws if another station changed it. After the update it would be looking at
        // this editor's own values.
        if (CabecalhoLido())
            CabecalhoLido()->Confere(t, colunas);
        Query q(t.database(), t);
        q.setSql(updateStatement(QStringLiteral("MENSAGENSNF"), colunas, {QStringLiteral("CODIGO")}));
        for (const auto& [coluna, valor] : valores)
            q.setParam(coluna, valor);
        // The where clause takes the key under the OLD_ prefix, which keeps it apart from a new
        // value of the same column.
        q.setParam(QStringLiteral("OLD_CODIGO"), codigo);
        q.execSql();
        if (falhaNaRegra)
            throw ErroDeEntrada(QStringLiteral("Recusada pela regra."));
        return codigo;
    }
    void AposGravar(const QVariant&) override { passos << QStringLiteral("gravado"); }
    void AoRecusar(const std::exception&) override { passos << QStringLiteral("recusado"); }
    void FechaDocumento() override
    {
        passos << QStringLiteral("fecha");
        accept();
    }
};

class EditorDocumentoTest : public ::testing::Test {
protected:
    EditorDocumentoTest()
    {
        // The root is set before the data module is created, and SemConexao keeps that module from
        // connecting by itself, so it can be pointed at the test database and then opened.
        caminhos::defineRaiz(raiz.path());
        QDir::setCurrent(raiz.path());
        dm = std::make_unique<TDmQuiroval>(TDmQuiroval::SemConexao{});
        tdb.pointAt(dm->DbQuiroval);
        dm->DbQuiroval.open();
        principal = std::make_unique<TFrm_principal>();
        tdb.exec("insert into MENSAGENSNF (CODIGO, DESCR1, DESCR2) values ('A', 'PRIMEIRA', 'LINHA A2');"
                 "insert into MENSAGENSNF (CODIGO, DESCR1, DESCR2) values ('B', 'SEGUNDA', 'LINHA B2')");
        // Whatever was said during the setup is dropped, so the tests can compare the whole list
        // of messages.
        script.clearMessages();
    }
    ~EditorDocumentoTest() override
    {
        // The main window goes before the data module, the reverse of their creation. The former
        // folder is restored in this body because the temporary one is removed later, when the
        // members are destroyed.
        principal.reset();
        dm.reset();
        QDir::setCurrent(pastaAnterior);
        caminhos::defineRaiz(QString());
    }
    // Reads through a second connection, which sees committed rows only: a write still pending in
    // the editor's transaction would not show here.
    QStringList gravado()
    {
        auto outra = tdb.connectAgain();
        Query q(*outra);
        q.setSql(QStringLiteral("select CODIGO, DESCR1, DESCR2 from MENSAGENSNF order by CODIGO"));
        return LinhasDaConsulta(q);
    }
    // Types as a user would, through key events. The selection is erased with its own key press,
    // so an empty text still clears the field.
    static void digita(QLineEdit* e, const QString& texto)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, texto);
    }

    QTemporaryDir raiz;
    // Taken while the members are initialised, before the constructor's body changes the current
    // folder.
    QString pastaAnterior = QDir::currentPath();
    UiScript script;
    TestDatabase tdb;
    std::unique_ptr<TDmQuiroval> dm;
    std::unique_ptr<TFrm_principal> principal;
};

// Each case stops the save one step further on, and the last one goes through. The steps,
// messages, stored rows and visibility are compared after one click.
TEST_F(EditorDocumentoTest, TheSaveRunsItsStepsOnceAndARefusalWritesNothingAndKeepsWhatWasTyped)
{
    const QStringList guardado{"A|PRIMEIRA|LINHA A2", "B|SEGUNDA|LINHA B2"};
    const struct {
        const char* caso;
        const char* linha1;
        const char* linha2;
        std::optional<ui::Button> resposta;   // to "Confirma a gravação ?"; none: not asked
        bool falhaNaRegra;
        const char* outraEstacao;             // committed after the editor read the row
        QStringList passos;
        QStringList mensagens;
        QStringList gravado;
        bool fechado;
    } casos[] = {
        {"the checks refuse", "   ", "NOVA", std::nullopt, false, nullptr, {"confere"}, {"Informe a mensagem."}, guardado, false},
        {"the question declined", " TROCADA ", "NOVA", ui::Button::No, false, nullptr, {"confere"}, {"Confirma a gravação ?"},
         guardado, false},
        {"the rule throws after a write", "TROCADA", "NOVA", ui::Button::Yes, true, nullptr, {"confere", "grava", "recusado"},
         {"Confirma a gravação ?", "Recusada pela regra."}, guardado, false},
        {"changed at another workstation", "TROCADA", "NOVA", ui::Button::Yes, false,
         "update MENSAGENSNF set DESCR2 = 'DE LA' where CODIGO = 'B'", {"confere", "grava", "recusado"},
         {"Confirma a gravação ?", RegistroLido::MensagemAlterado()},
         {"A|PRIMEIRA|LINHA A2", "B|SEGUNDA|DE LA"}, false},
        {"saved", " TROCADA ", "", ui::Button::Yes, false, nullptr, {"confere", "grava", "gravado", "fecha"},
         {"Confirma a gravação ?"}, {"A|PRIMEIRA|LINHA A2", "B|TROCADA|<null>"}, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // The cases share one database, and an earlier one may leave row B changed, as the other
        // station's DE LA does. Each case therefore starts from the same row.
        tdb.exec("update MENSAGENSNF set DESCR1 = 'SEGUNDA', DESCR2 = 'LINHA B2' where CODIGO = 'B'");
        Query lista(dm->DbQuiroval, dm->IBTransactionQuiroval);
        lista.setSql(QStringLiteral("select * from MENSAGENSNF order by CODIGO"));
        lista.open();
        lista.locate(QStringLiteral("CODIGO"), QStringLiteral("B"));

        EditorMensagem editor;
        editor.falhaNaRegra = c.falhaNaRegra;
        // Reads the list's current row, so the list has to be placed on B first.
        editor.AbreDocumento(lista);
        EXPECT_EQ(editor.codigo, "B");
        EXPECT_EQ(editor.Edt_Linha1->text(), "SEGUNDA");
        EXPECT_EQ(editor.Edt_Linha2->text(), "LINHA B2");
        editor.show();
        lista.next();   // the clerk's list moved on; the save places it back on the document
        // Committed from its own connection after AbreDocumento, so the editor holds LINHA B2
        // while the table already holds DE LA. This is the difference that Confere finds.
        if (c.outraEstacao) {
            auto outra = tdb.connectAgain();
            Transaction t(*outra);
            t.start();
            ExecutaSql(t, QString::fromLatin1(c.outraEstacao));
            t.commit();
        }
        digita(editor.Edt_Linha1, QString::fromLatin1(c.linha1));
        digita(editor.Edt_Linha2, QString::fromLatin1(c.linha2));
        // An answer is prepared only where the question is expected; the case refused by the
        // checks never gets that far.
        if (c.resposta)
            script.answer(*c.resposta);
        QTest::mouseClick(editor.Btn_Salvar, Qt::LeftButton);

        EXPECT_EQ(editor.passos, c.passos);
        EXPECT_EQ(script.texts(), c.mensagens);
        script.clearMessages();
        EXPECT_EQ(gravado(), c.gravado);
        EXPECT_EQ(editor.isVisible(), !c.fechado);
        if (c.fechado) {
            EXPECT_EQ(lista.fieldByName(QStringLiteral("CODIGO")).asString(), "B");
            EXPECT_EQ(lista.fieldByName(QStringLiteral("DESCR1")).asString(), "TROCADA") << "the list reopened";
        } else {
            // Undone, not merely left uncommitted: the session itself reads the row as stored.
            Query propria(dm->DbQuiroval, dm->IBTransactionQuiroval);
            propria.setSql(QStringLiteral("select CODIGO, DESCR1, DESCR2 from MENSAGENSNF order by CODIGO"));
            EXPECT_EQ(LinhasDaConsulta(propria), c.gravado);
            // Compared with the text as typed, blanks included: the trimming applies to the values
            // to be stored, not to the edits.
            EXPECT_EQ(editor.Edt_Linha1->text(), QString::fromLatin1(c.linha1)) << "the form keeps what was typed";
            EXPECT_EQ(editor.Edt_Linha2->text(), QString::fromLatin1(c.linha2));
        }
    }
}

// After the list is reopened and before the close, the editor finds the list on the document it
// saved: what a print of the list's current row (the purchase's) relies on.
class EditorMensagemImpressa : public EditorMensagem {
public:
    QString linhaDaLista;

protected:
    // Runs after the commit and the reopening, while the form is still open. The text joins the
    // saved key with two columns read from the list, so it shows whether the two agree.
    void AposReabrir(const QVariant& documento) override
    {
        passos << QStringLiteral("reaberto");
        if (Query* l = ListaDocumento())
            linhaDaLista = documento.toString() + QLatin1Char('|') + l->fieldByName(QStringLiteral("CODIGO")).asString()
                           + QLatin1Char('|') + l->fieldByName(QStringLiteral("DESCR1")).asString();
    }
};

TEST_F(EditorDocumentoTest, AfterTheListIsReopenedTheEditorFindsItOnTheSavedDocumentBeforeItCloses)
{
    Query lista(dm->DbQuiroval, dm->IBTransactionQuiroval);
    lista.setSql(QStringLiteral("select * from MENSAGENSNF order by CODIGO"));
    lista.open();
    lista.locate(QStringLiteral("CODIGO"), QStringLiteral("B"));
    EditorMensagemImpressa editor;
    editor.AbreDocumento(lista);
    editor.show();
    // Moves the list to row A. If the save did not place it back, the text would be B|A|PRIMEIRA
    // instead of B|B|IMPRESSA.
    lista.first();
    digita(editor.Edt_Linha1, QStringLiteral("IMPRESSA"));
    script.answer(ui::Button::Yes);
    QTest::mouseClick(editor.Btn_Salvar, Qt::LeftButton);
    EXPECT_EQ(editor.passos, (QStringList{"confere", "grava", "gravado", "reaberto", "fecha"}));
    EXPECT_EQ(editor.linhaDaLista, "B|B|IMPRESSA");
}

} // namespace
