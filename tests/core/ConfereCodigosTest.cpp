// The one code check of the editors and the report filters, on real tables: each kind of lookup,
// a blank name counted as missing, a further condition on the row, and the first missing code
// stopping the check.
#include "core/ConfereCodigos.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/UiScript.h"

#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

// Google Test builds a new fixture for each test, so both tests start from the same five rows and
// an empty message list.
class ConfereCodigosTest : public ::testing::Test {
protected:
    ConfereCodigosTest()
    {
        // The rows are picked for their edge cases: a group code stored with a trailing blank, two
        // suppliers that differ in TIPO, and a state whose name is nothing but blanks.
        tdb.exec("insert into GRUPO (CDGRUPO, DESCRGRUPO) values ('02 ', 'VIDRARIA');"
                 "insert into BAIRRO (CODBAI, BAIRRO) values (3, 'CENTRO');"
                 "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (5, 'TRANSLOG', 'TL', 'T');"
                 "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (6, 'FABRICA', 'FB', 'F');"
                 "insert into ESTADO (CDEST, DESCREST) values ('SP', '  ')");
    }
    TestDatabase tdb;
    UiScript script;
};

TEST_F(ConfereCodigosTest, EachCodeIsLookedUpAsItsKindSays)
{
    // The last column has three outcomes: a name means the code passes and the label shows it, an
    // empty string means it passes with an empty label, and null means it is refused. The code "
    // 02" is refused under SemTrim but finds VIDRARIA under Texto, and "3a" is refused under
    // Numero because it is not a number.
    const struct {
        BuscaCodigo busca;
        const char* campo;
        const char* chave;
        const char* tabela;
        const char* codigo;
        bool soTransportador;
        const char* nome;   // null: refused
    } casos[] = {
        // The database pads with blanks: only a leading blank tells the two apart.
        {BuscaCodigo::SemTrim, "DescrGrupo", "CdGrupo", "Grupo", "02 ", false, "VIDRARIA"},
        {BuscaCodigo::SemTrim, "DescrGrupo", "CdGrupo", "Grupo", " 02", false, nullptr},
        {BuscaCodigo::Texto, "DescrGrupo", "CdGrupo", "Grupo", " 02", false, "VIDRARIA"},
        {BuscaCodigo::Numero, "Bairro", "CodBai", "Bairro", " 3", false, "CENTRO"},
        {BuscaCodigo::Numero, "Bairro", "CodBai", "Bairro", "3a", false, nullptr},
        {BuscaCodigo::Numero, "RAZAO", "CDFRN", "FORNEC", "5", true, "TRANSLOG"},
        {BuscaCodigo::Numero, "RAZAO", "CDFRN", "FORNEC", "6", true, nullptr},
        {BuscaCodigo::Numero, "RAZAO", "CDFRN", "FORNEC", "6", false, "FABRICA"},
        // A row whose name is blank names nothing.
        {BuscaCodigo::Texto, "DescrEst", "CdEst", "Estado", "SP", false, nullptr},
        // An empty code passes and empties its label.
        {BuscaCodigo::Texto, "DescrEst", "CdEst", "Estado", "  ", false, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tabela) + " [" + c.codigo + "]");
        // The script is shared by the whole table, so without this a refusal from an earlier case
        // would still be in the list compared below.
        script.clearMessages();
        QLineEdit edit;
        // A text that no lookup returns, so a label left untouched shows up as a failure, both for
        // refused codes and for the empty one.
        QLabel rotulo(QStringLiteral("ANTES"));
        edit.setText(QString::fromLatin1(c.codigo));
        CodigoConferido codigo{&edit, &rotulo, QString::fromLatin1(c.campo), QString::fromLatin1(c.chave),
                               QString::fromLatin1(c.tabela), c.busca, QStringLiteral("Código não encontrado.")};
        // The further condition decides supplier 6: its row exists, but with TIPO 'F' it is
        // refused here, while the case without the condition finds FABRICA.
        if (c.soTransportador) {
            codigo.filtroCampo = QStringLiteral("TIPO");
            codigo.filtroValor = QStringLiteral("T");
        }
        QStringList recusas;
        // The callback records the text of the edit it was handed together with the reason, which
        // proves that the refusal names the right field.
        const bool passou = ConfereCodigos({codigo}, tdb.db(), [&](const CodigoConferido& r, const QString& motivo) {
            recusas << r.edit->text() + "|" + motivo;
        });
        EXPECT_EQ(passou, c.nome != nullptr);
        // A refused code must empty its label too, or the name of the previous code would stay
        // beside a code that does not exist.
        EXPECT_EQ(rotulo.text(), QString::fromLatin1(c.nome ? c.nome : ""));
        if (c.nome) {
            EXPECT_TRUE(script.texts().isEmpty());
            EXPECT_TRUE(recusas.isEmpty());
        } else {
            // Exact lists are compared, so a message shown twice or a second callback also fails.
            // The recorded text is the raw one, leading blank included.
            EXPECT_EQ(script.texts(), QStringList{"Código não encontrado."});
            EXPECT_EQ(recusas, QStringList{QString::fromLatin1(c.codigo) + "|Código não encontrado."});
        }
    }
}

TEST_F(ConfereCodigosTest, TheFirstMissingCodeStopsTheCheckAndTheGivenValueIsTheOneLookedUp)
{
    QLineEdit grupo, bairro, mascarado;
    QLabel rotuloGrupo, rotuloBairro(QStringLiteral("ANTES")), rotuloMascarado;
    grupo.setText(QStringLiteral("99"));
    bairro.setText(QStringLiteral("3"));
    mascarado.setText(QStringLiteral("__3__"));
    CodigoConferido g{&grupo, &rotuloGrupo, "DescrGrupo", "CdGrupo", "Grupo", BuscaCodigo::Texto, "Grupo não encontrado."};
    g.bipa = true;
    const CodigoConferido b{&bairro, &rotuloBairro, "Bairro", "CodBai", "Bairro", BuscaCodigo::Numero, "Bairro não encontrado."};
    // Without a callback the check still shows the message and returns false.
    EXPECT_FALSE(ConfereCodigos({g, b}, tdb.db()));
    EXPECT_EQ(script.texts(), QStringList{"Grupo não encontrado."});
    // District 3 does exist, so this label would read CENTRO had the check gone on past group 99.
    EXPECT_EQ(rotuloBairro.text(), "ANTES") << "the check stopped at the group";

    script.clearMessages();
    CodigoConferido m{&mascarado, &rotuloMascarado, "Bairro", "CodBai", "Bairro", BuscaCodigo::Numero, "Bairro não encontrado."};
    // The edit holds "__3__", which is no number; the value given here is looked up instead, and
    // the label still fills with CENTRO.
    m.valor = QStringLiteral("3");
    EXPECT_TRUE(ConfereCodigos({b, m}, tdb.db()));
    EXPECT_EQ(rotuloBairro.text() + "|" + rotuloMascarado.text(), "CENTRO|CENTRO");
    EXPECT_TRUE(script.texts().isEmpty());
}

} // namespace
