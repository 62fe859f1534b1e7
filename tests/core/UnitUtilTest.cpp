/*
 * Checks the utility functions behind message boxes, balloon tips, one-field database lookups,
 * Brazilian documents and formats, text and amounts in words, and controls on panels. Many tests
 * walk a local table of inputs and expected results, with SCOPED_TRACE naming the failing row.
 * Where a function may open a box, a UiScript created beforehand supplies the answer or records
 * the message, so a test can also require silence. The lookups run against rows inserted before
 * each test of their fixture. The tip tests share process-wide state, the hint switch and
 * JanelaDicas, so their fixture sets the switch and resets it afterwards.
 */
#include "core/UnitUtil.h"

#include "db/DbError.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/UiScript.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using ui::Button;

namespace {

// A CPF mask with nothing typed in it: three groups of 3 blanks and one of 2, with the separators
// in place, 14 characters in all. It is not an empty string, so the functions under test have to
// recognise it as "no value" by themselves.
const QString kCpfVazio = QStringLiteral("   .   .   -  ");
// The same for the CNPJ mask: groups of 2, 3, 3, 4 and 2 blanks plus four separators, 18
// characters. The two blank masks are not interchangeable, as VerificaCpfCnpj below refuses the
// CPF one when asked for a "Cgc".
const QString kCnpjVazio = QStringLiteral("  .   .   /    -  ");

} // namespace

// ------------------------------------------------------------------ message box

TEST(UnitUtilAviso, ShowsTheCodesButtonsAndIconAndGivesTheExpectedAnswer)
{
    // One box: the button and icon codes passed in, the buttons and icon that must be shown for
    // them, the answer given, and the value AvisoUsuario must return for that answer.
    struct Caso {
        const char* botoes;
        const char* icone;
        ui::Buttons mostrados;
        ui::Icon icon;
        Button resposta;
        bool resultado;
    };
    // The result depends on the answer and on the style. Yes and Ok give true, No, Cancel and
    // Abort give false, but Retry is true beside Cancel and false beside Abort and Ignore, where
    // Ignore is the true one. An unknown button code such as "ZZ" falls back to Ok and Cancel. The
    // two fallbacks add up: "sn" with "p" starts from Ok and Cancel, then the unknown icon moves
    // it one style on, to Abort, Retry and Ignore. "RC" with an unknown icon keeps its own
    // buttons.
    const Caso casos[] = {
        {"SN", "P", Button::Yes | Button::No, ui::Icon::Question, Button::Yes, true},
        {"SN", "P", Button::Yes | Button::No, ui::Icon::Question, Button::No, false},
        {"OK", "I", Button::Ok, ui::Icon::Information, Button::Ok, true},
        {"OK", "S", Button::Ok, ui::Icon::Critical, Button::Ok, true},
        {"OK", "E", Button::Ok, ui::Icon::Warning, Button::Ok, true},
        {"OK", "A", Button::Ok, ui::Icon::Warning, Button::Ok, true},
        {"OK", "P", Button::Ok, ui::Icon::Question, Button::Ok, true},
        {"OC", "I", Button::Ok | Button::Cancel, ui::Icon::Information, Button::Ok, true},
        {"OC", "I", Button::Ok | Button::Cancel, ui::Icon::Information, Button::Cancel, false},
        {"RC", "E", Button::Retry | Button::Cancel, ui::Icon::Warning, Button::Retry, true},
        {"RC", "E", Button::Retry | Button::Cancel, ui::Icon::Warning, Button::Cancel, false},
        {"ARI", "S", Button::Abort | Button::Retry | Button::Ignore, ui::Icon::Critical, Button::Ignore, true},
        {"ARI", "S", Button::Abort | Button::Retry | Button::Ignore, ui::Icon::Critical, Button::Retry, false},
        {"ARI", "S", Button::Abort | Button::Retry | Button::Ignore, ui::Icon::Critical, Button::Abort, false},
        {"ZZ", "I", Button::Ok | Button::Cancel, ui::Icon::Information, Button::Ok, true},
        {"ZZ", "I", Button::Ok | Button::Cancel, ui::Icon::Information, Button::Cancel, false},
        // An icon code outside the table shifts the buttons to the next style, no icon.
        {"OK", "X", Button::Ok | Button::Cancel, ui::Icon::None, Button::Ok, true},
        {"OK", "X", Button::Ok | Button::Cancel, ui::Icon::None, Button::Cancel, false},
        {"OC", "X", Button::Abort | Button::Retry | Button::Ignore, ui::Icon::None, Button::Ignore, true},
        {"ARI", "X", Button::Yes | Button::No | Button::Cancel, ui::Icon::None, Button::Yes, true},
        {"ARI", "X", Button::Yes | Button::No | Button::Cancel, ui::Icon::None, Button::Cancel, false},
        {"SN", "X", Button::Retry | Button::Cancel, ui::Icon::None, Button::Retry, true},
        {"RC", "X", Button::Retry | Button::Cancel, ui::Icon::None, Button::Cancel, false},
        // Codes are compared exactly: lower case is outside both tables.
        {"sn", "p", Button::Abort | Button::Retry | Button::Ignore, ui::Icon::None, Button::Ignore, true},
        {"ok", "I", Button::Ok | Button::Cancel, ui::Icon::Information, Button::Ok, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.botoes) + "/" + c.icone);
        UiScript script;
        // The answer has to be queued before the call, since AvisoUsuario returns a value that
        // already depends on it.
        script.answer(c.resposta);
        EXPECT_EQ(AvisoUsuario(QStringLiteral("Confirma ?"), QString::fromLatin1(c.botoes),
                               QString::fromLatin1(c.icone)), c.resultado);
        // ASSERT, not EXPECT: the next line indexes the first message and would read past an empty
        // list. A failure here leaves the whole test, so the remaining rows are not run.
        ASSERT_EQ(script.messages().size(), 1u);
        const ui::Message& m = script.messages()[0].message;
        EXPECT_EQ(m.title, QStringLiteral("Aviso ao usuário"));
        EXPECT_EQ(m.text, QStringLiteral("Confirma ?"));
        EXPECT_EQ(m.buttons, c.mostrados);
        EXPECT_EQ(m.icon, c.icon);
    }
}

// ------------------------------------------------------------------ balloon tips

class UnitUtilDicas : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The switch is set before any test body calls CriaJanelaDicas, because with "N" no tip
        // window is created and the tests that dereference JanelaDicas would have nothing to work
        // on.
        DefineMostraHint(QStringLiteral("S"));
        form = std::make_unique<QWidget>();
        form->resize(300, 200);
        grade = new QLineEdit(form.get());
        grade->setGeometry(10, 10, 200, 25);
        // Shown after grade was added, so that grade becomes visible along with its parent. A
        // child added after this call stays hidden until it is shown itself, which
        // AddsNothingWithoutAWindowOrAClientArea relies on.
        form->show();
    }
    // The hint switch outlives the fixture, so it is put back to an empty setting here; otherwise
    // the value left by one test would reach the next tests in the process. The form is still
    // alive at this point and goes with the fixture's members.
    void TearDown() override { DefineMostraHint(QString()); }

    // Owns the form and, through Qt's parent link, grade and the other controls the tests create
    // on it. Tests may reset it early to see what happens when a form goes away.
    std::unique_ptr<QWidget> form;
    QLineEdit* grade = nullptr;
};

// The tip is stored in the window as data and also written to the control's tooltip. The carriage
// return inside the text must come out as an HTML line break, so "campo para \rcolocar" turns into
// "campo para <br>colocar", with the blank before it kept. The duration is in milliseconds, so
// 10000 keeps the tip up for ten seconds.
TEST_F(UnitUtilDicas, AddsTheTipWithIconTitleAndBrokenLines)
{
    CriaJanelaDicas(form.get());
    ASSERT_TRUE(JanelaDicas);
    AdicionaDica(grade, 1, QStringLiteral("Clique no título do campo para \rcolocar na ordem desejada"),
                 QStringLiteral("Informação"));
    const TJanelaDicas::Dica* d = JanelaDicas->dica(grade);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->icone, 1);
    EXPECT_EQ(d->titulo, QStringLiteral("Informação"));
    EXPECT_TRUE(grade->toolTip().contains(QStringLiteral("Informação")));
    EXPECT_TRUE(grade->toolTip().contains(QStringLiteral("campo para <br>colocar")));
    EXPECT_EQ(grade->toolTipDuration(), 10000);
}

// Out-of-range input is adjusted rather than rejected: the tip is still added, a title of 300
// characters is kept to its first 255 places, and icon number 7 is stored as 0.
TEST_F(UnitUtilDicas, CutsTheTitleAndRefusesUnknownIcons)
{
    CriaJanelaDicas(form.get());
    AdicionaDica(grade, 7, QStringLiteral("texto"), QString(300, u'T'));
    const TJanelaDicas::Dica* d = JanelaDicas->dica(grade);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->titulo.size(), 255);
    EXPECT_EQ(d->icone, 0);
}

// Three kinds of control must be passed over: a null pointer, a control that was never shown, and
// one that is shown but measures 0 by 0. The null case passes if the call simply returns, since
// there is no control to ask about afterwards.
TEST_F(UnitUtilDicas, AddsNothingWithoutAWindowOrAClientArea)
{
    CriaJanelaDicas(form.get());
    auto* semJanela = new QLineEdit(form.get());   // created after the form was shown: no window yet
    auto* semArea = new QLineEdit(form.get());
    semArea->setGeometry(0, 0, 0, 0);
    semArea->show();
    for (QWidget* w : {static_cast<QWidget*>(nullptr), static_cast<QWidget*>(semJanela),
                       static_cast<QWidget*>(semArea)}) {
        AdicionaDica(w, 1, QStringLiteral("texto"), QStringLiteral("Informação"));
        if (w) {
            EXPECT_EQ(JanelaDicas->dica(w), nullptr);
            EXPECT_TRUE(w->toolTip().isEmpty());
        }
    }
}

// With the switch at "N", CriaJanelaDicas creates nothing and AdicionaDica must cope with
// JanelaDicas being null. Once the switch is back to "S" a window appears, and destroying its form
// must leave JanelaDicas null again rather than pointing at a dead object.
TEST_F(UnitUtilDicas, MostraHintNSwitchesThemOffAndAClosedFormLeavesNoWindow)
{
    DefineMostraHint(QStringLiteral("N"));
    CriaJanelaDicas(form.get());
    EXPECT_FALSE(JanelaDicas);
    AdicionaDica(grade, 1, QStringLiteral("texto"), QStringLiteral("Informação"));
    EXPECT_TRUE(grade->toolTip().isEmpty());

    DefineMostraHint(QStringLiteral("S"));
    CriaJanelaDicas(form.get());
    EXPECT_TRUE(JanelaDicas);
    // Deletes grade as well, being a child of the form, so the fixture's pointer to it dangles
    // from here on and must not be used.
    form.reset();
    EXPECT_FALSE(JanelaDicas);
}

// JanelaDicas follows the latest call to CriaJanelaDicas, and AdicionaDica writes to whatever it
// points to then. The earlier window is not destroyed by the switch: it stays alive with its own
// form and can still be asked, which shows that the new tip did not land there.
TEST_F(UnitUtilDicas, TheFormShownLastReceivesTheTips)
{
    CriaJanelaDicas(form.get());
    TJanelaDicas* primeira = JanelaDicas;
    QWidget outro;
    outro.resize(200, 100);
    auto* edit = new QLineEdit(&outro);
    edit->setGeometry(5, 5, 100, 25);
    outro.show();
    CriaJanelaDicas(&outro);
    AdicionaDica(edit, 1, QStringLiteral("texto"), QStringLiteral("Informação"));
    EXPECT_NE(JanelaDicas.data(), primeira);
    EXPECT_EQ(JanelaDicas->form(), &outro);
    EXPECT_TRUE(JanelaDicas->dica(edit));
    EXPECT_EQ(primeira->dica(edit), nullptr);
}

// ------------------------------------------------------------------ one-field lookups

class UnitUtilBusca : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The rows are chosen for their edge cases. The key ' 002' starts with a blank, '003' has
        // no other field filled and so yields nulls, CODBAI and CODCONTA are given as numbers
        // while CDMRC and CDCOM are text, and accounts 3 and 4 belong to different stores.
        banco.exec(QStringLiteral(
            "insert into MERCAD (CDMRC, DESCRMERC, CUSTO, DATACAD) values ('001', 'PARAFUSO', 12.5, '2024-03-09 10:20:30');"
            "insert into MERCAD (CDMRC, DESCRMERC, CUSTO) values (' 002', 'PORCA', 0.25);"
            "insert into MERCAD (CDMRC) values ('003');"
            "insert into BAIRRO (CODBAI, BAIRRO) values (7, 'CENTRO');"
            "insert into COMIS (CDCOM, CDLOJA, NOME, NOMECOMIS) values ('001', '001', 'JOAO', 'JOAO');"
            "insert into CONTA (CODCONTA, CDLOJA, DESCRCONTA, TIPO) values (3, '001', 'CAIXA', 'C');"
            "insert into CONTA (CODCONTA, CDLOJA, DESCRCONTA, TIPO) values (4, '002', 'BANCO', 'C')"));
    }
    TestDatabase banco;
};

TEST_F(UnitUtilBusca, ReadsOneFieldByItsKey)
{
    enum Rotina { Campo, Numerico, SemTrim };
    struct Caso { Rotina rotina; const char* campo; const char* chave; const char* tabela; const char* valor; const char* esperado; };
    // BuscaCampo trims the key: " 001 " finds '001', but " 002" becomes "002" and misses the
    // stored ' 002'. BuscaCampoSemTrim sends the key as it is, so the two results swap.
    // BuscaCampoNumerico compares by number, so " 1 " finds '001'. A missing row and a null field
    // both give an empty string. Values come back as Brazilian text: 12.5 as "12,5" and the date
    // as day/month/year with the time.
    const Caso casos[] = {
        {Campo, "DESCRMERC", "CDMRC", "MERCAD", " 001 ", "PARAFUSO"},
        {SemTrim, "DESCRMERC", "CDMRC", "MERCAD", " 001 ", ""},
        {SemTrim, "DESCRMERC", "CDMRC", "MERCAD", " 002", "PORCA"},
        {Campo, "DESCRMERC", "CDMRC", "MERCAD", " 002", ""},
        {Campo, "NOME", "CDCOM", "COMIS", "0011", ""},                // not cut to the column's 3 characters
        {Campo, "DESCRMERC", "CDMRC", "MERCAD", "999", ""},
        {Campo, "DESCRMERC", "CDMRC", "MERCAD", "003", ""},           // null field
        {Campo, "CUSTO", "CDMRC", "MERCAD", "001", "12,5"},
        {Campo, "DATACAD", "CDMRC", "MERCAD", "001", "09/03/2024 10:20:30"},
        {Campo, "BAIRRO", "CODBAI", "BAIRRO", " 7 ", "CENTRO"},
        {Campo, "NOME", "CDCOM", "COMIS", "1", ""},                   // as text "1" is not "001"
        {Numerico, "NOME", "CDCOM", "COMIS", " 1 ", "JOAO"},          // as a number it is
        {Numerico, "BAIRRO", "CODBAI", "BAIRRO", "7", "CENTRO"},
        {Numerico, "BAIRRO", "CODBAI", "BAIRRO", "8", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.campo) + " = [" + c.valor + "]");
        const QString campo = QString::fromLatin1(c.campo), chave = QString::fromLatin1(c.chave),
                      tabela = QString::fromLatin1(c.tabela), valor = QString::fromLatin1(c.valor);
        QString r;
        switch (c.rotina) {
        case Campo: r = BuscaCampo(campo, chave, tabela, banco.db(), valor); break;
        case Numerico: r = BuscaCampoNumerico(campo, chave, tabela, banco.db(), valor); break;
        case SemTrim: r = BuscaCampoSemTrim(campo, chave, tabela, banco.db(), valor); break;
        }
        EXPECT_EQ(r, QString::fromLatin1(c.esperado));
    }
}

TEST_F(UnitUtilBusca, ValueLookupGivesTheNumberOrZero)
{
    struct Caso { const char* valor; double esperado; };
    // The key is trimmed here too, so " 001" finds 12.5. An unknown key, an empty key and a null
    // CUSTO all give 0, which means a caller cannot tell them from a cost that really is zero.
    const Caso casos[] = {{"001", 12.5}, {" 001", 12.5}, {"999", 0}, {"", 0}, {"003", 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor);
        EXPECT_DOUBLE_EQ(BuscaValor(QStringLiteral("CUSTO"), QStringLiteral("CDMRC"), QStringLiteral("MERCAD"),
                                    banco.db(), QString::fromLatin1(c.valor)), c.esperado);
    }
}

TEST_F(UnitUtilBusca, NumericLookupWithTheStoreOfTheAccount)
{
    // The two last arguments add a second condition, field and value, to the numeric key. Account
    // 4 exists, but in store '002', so asking for it with CDLOJA '001' must find nothing.
    auto conta = [&](const char* codigo) {
        return BuscaCampoNumerico(QStringLiteral("DESCRCONTA"), QStringLiteral("CODCONTA"), QStringLiteral("CONTA"),
                                  banco.db(), QString::fromLatin1(codigo), QStringLiteral("CDLOJA"),
                                  QStringLiteral("001"));
    };
    EXPECT_EQ(conta("3"), QStringLiteral("CAIXA"));
    EXPECT_EQ(conta("4"), QString());
}

// Three outcomes are kept apart: a blank key returns an empty result without touching the
// database, a failing statement raises DbError instead of looking like "not found", and a
// hostile-looking key value is compared as plain text. BuscaCampo counts two blanks as an empty
// key because it trims first; BuscaCampoSemTrim is given a truly empty one.
TEST_F(UnitUtilBusca, AnEmptyKeyRunsNoStatementAndErrorsReachTheCaller)
{
    // No statement: an unknown table would fail.
    EXPECT_EQ(BuscaCampo(QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("NAOEXISTE"), banco.db(), QStringLiteral("  ")), QString());
    EXPECT_EQ(BuscaValor(QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("NAOEXISTE"), banco.db(), QString()), 0.0);
    EXPECT_EQ(BuscaCampoSemTrim(QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("NAOEXISTE"), banco.db(), QString()), QString());

    EXPECT_THROW(BuscaCampo(QStringLiteral("NAOEXISTE"), QStringLiteral("CDMRC"), QStringLiteral("MERCAD"), banco.db(), QStringLiteral("001")), DbError);
    // The key column is numeric, so "abc" cannot be compared with it. That must surface as an
    // error, not as an empty result.
    EXPECT_THROW(BuscaCampoNumerico(QStringLiteral("BAIRRO"), QStringLiteral("CODBAI"), QStringLiteral("BAIRRO"), banco.db(), QStringLiteral("abc")), DbError);
    // Names are never taken from anything but identifiers.
    EXPECT_THROW(BuscaCampo(QStringLiteral("DESCRMERC"), QStringLiteral("CDMRC"), QStringLiteral("MERCAD; delete from MERCAD"),
                            banco.db(), QStringLiteral("001")), DbError);
    // In SQL two dashes start a comment, so a field name like this one, pasted into a statement,
    // would cut off whatever follows it. It has to be refused as a name.
    EXPECT_THROW(BuscaCampo(QStringLiteral("DESCRMERC from MERCAD --"), QStringLiteral("CDMRC"), QStringLiteral("MERCAD"),
                            banco.db(), QStringLiteral("001")), DbError);
    // The key value is data, never SQL.
    EXPECT_EQ(BuscaCampo(QStringLiteral("DESCRMERC"), QStringLiteral("CDMRC"), QStringLiteral("MERCAD"), banco.db(),
                         QStringLiteral("' or ''='")), QString());
}

// ------------------------------------------------------------------ documents and formats

TEST(UnitUtilDocumentos, CpfCheckDigits)
{
    struct Caso { const char* cpf; bool valido; };
    // Each check digit is 11 less the remainder by 11 of a weighted sum, or 0 when that remainder
    // is below 2. For 529982247 the weights 10 down to 2 give 295, remainder 9, digit 2. With that
    // 2 appended, weights 11 down to 2 give 347, remainder 6, digit 5, hence 25. In 704999622 the
    // first sum is 298, remainder 1, so the digit is 0. Blanks around the number are dropped,
    // blanks inside it are not.
    const Caso casos[] = {
        {"52998224725", true},
        {" 52998224725 ", true},
        {"29141777638", true},     // both remainders 2 or more
        {"81241586810", true},     // second remainder below 2
        {"70499962206", true},     // first remainder below 2
        {"94208093900", true},     // both below 2
        // Eleven times one digit meets both check digits and is no one's number.
        {"00000000000", false},
        {"11111111111", false},
        {"22222222222", false},
        {"99999999999", false},
        {" 55555555555 ", false},
        {"AAAAAAAAAAA", false},    // letters counting as 0: eleven zeros
        {"00000000191", true},     // mostly zeros, yet a number with its check digits
        {"11111111192", false},
        {"12045678911", true},
        {"12A45678911", false},    // a letter is no digit (it counted as 0: 12045678911)
        // A group left blank in the mask is no run of zeros.
        {"12300078902", true},
        {"123   78902", false},
        {"12345678 62", false},
        {"52998224735", false},    // first check digit wrong
        {"52998224724", false},    // second check digit wrong
        {"5299822472", false},
        {"529982247250", false},
        {"529.982.247-25", false}, // masked: not 11 characters
        {"", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cpf);
        EXPECT_EQ(ValidaCpf(QString::fromLatin1(c.cpf)), c.valido);
    }
}

// The weights run 5 to 2 and then 9 to 2 over the first twelve places; the second digit uses 6 to
// 2 and 9 to 2 over thirteen. For 12ABC34501DE, with A 17, B 18, C 19, D 20 and E 21, the sums are
// 459, remainder 8, digit 3, and 424, remainder 6, digit 5. In 1122A3330001 the A adds 17 times 9,
// giving 237, remainder 6 and digit 5, so the 4 that a zero would give is refused.
TEST(UnitUtilDocumentos, CnpjCheckDigits)
{
    struct Caso { const char* cnpj; bool valido; };
    const Caso casos[] = {
        {"11222333000181", true},
        {"72653299452095", true},
        {"08839806461403", true},  // first remainder below 2
        {"60919423172420", true},  // second remainder below 2
        {"11345285578200", true},  // both below 2
        // Fourteen zeros meet both check digits and are no one's number.
        {"00000000000000", false},
        // Letters in the first twelve places are worth their code less 48 ("A" 17, "Z" 42).
        {"12ABC34501DE35", true},
        {"12ABC34501DE36", false},
        {"12abc34501de35", true},  // typed in lower case
        {"AB1CD2EF3GH490", true},
        {"ZZZZZZZZZZZZ62", true},
        {"ZZZZZZZZZZZZ63", false},
        {"1122A333000142", false},  // no longer a letter counted as 0
        {"12ABC34501DE3A", false},  // a letter in a check digit
        {"12ABC34501DEA5", false},
        {"12ABC34501D#35", false},
        {"12ÁBC34501DE35", false},
        {"11222333000191", false},
        {"11222333000182", false},
        {"1122233300018", false},
        {"112223330001811", false},
        {"11.222.333/0001-81", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cnpj);
        // UTF-8 rather than Latin-1, because one row holds an accented letter. Read as Latin-1 its
        // two bytes would become two characters, and the row would fail for its length instead of
        // its letter.
        EXPECT_EQ(ValidaCnpj(QString::fromUtf8(c.cnpj)), c.valido);
    }
}

// Separators and blanks go, letters stay and are raised to upper case, so a CNPJ typed in mixed
// case compares equal to its stored form. A blank mask leaves nothing at all.
TEST(UnitUtilDocumentos, CaracteresCnpjKeepLettersInUpperCase)
{
    struct Caso { const char* texto; const char* caracteres; };
    const Caso casos[] = {
        {"11.222.333/0001-81", "11222333000181"},
        {"12.abc.345/01De-35", "12ABC34501DE35"},
        {" 12ABC34501DE35 ", "12ABC34501DE35"},
        {"  .   .   /    -  ", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(CaracteresCnpj(QString::fromLatin1(c.texto)), QString::fromLatin1(c.caracteres));
    }
}

// The kinds treat an unfilled mask differently. "Cpf" keeps the blanks of its digit places, so a
// blank mask gives eleven blanks and not an empty string, while a blank "Plano" gives an empty
// one. The length of a CPF result therefore says nothing about whether it was filled in. An
// unknown kind yields an empty string.
TEST(UnitUtilDocumentos, TiraMascaraTakesTheMaskPositions)
{
    struct Caso { const char* texto; const char* tipo; const char* digitos; };
    const Caso casos[] = {
        {"11.222.333/0001-81", "Cgc", "11222333000181"},
        {"12.abc.345/01de-35", "Cgc", "12ABC34501DE35"},
        {"529.982.247-25", "Cpf", "52998224725"},
        {"   .   .   -  ", "Cpf", "           "},
        {"01310-100", "Cep", "01310100"},
        {"01.02.03.0004", "Plano", "0102030004"},
        {"  .  .  .    ", "Plano", ""},
        {"529.982.247-25", "Xyz", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.texto) + " " + c.tipo);
        EXPECT_EQ(TiraMascara(QString::fromLatin1(c.texto), QString::fromLatin1(c.tipo)), QString::fromLatin1(c.digitos));
    }
}

// Leaving the field empty, or with its own blank mask, is accepted silently; a partly filled mask
// such as 529 and nothing else is an error. The blank CPF mask checked as "Cgc" is refused because
// it is not the blank CNPJ mask. A kind other than these two, here "Cep", is accepted whatever the
// text.
TEST(UnitUtilDocumentos, VerificaCpfCnpjOnExit)
{
    struct Caso { QString texto; const char* tipo; bool aceito; const char* mensagem; };
    const Caso casos[] = {
        {QString(), "Cpf", true, nullptr},
        {QString(), "Cgc", true, nullptr},
        {kCpfVazio, "Cpf", true, nullptr},
        {QStringLiteral("529.982.247-25"), "Cpf", true, nullptr},
        {QStringLiteral("529.982.247-24"), "Cpf", false, "CPF inválido."},
        {QStringLiteral("529.   .   -  "), "Cpf", false, "CPF inválido."},
        {kCnpjVazio, "Cgc", true, nullptr},
        {QLatin1Char(' ') + kCnpjVazio, "Cgc", true, nullptr},
        {QStringLiteral("11.222.333/0001-81"), "Cgc", true, nullptr},
        {QStringLiteral("11.222.333/0001-82"), "Cgc", false, "CNPJ inválido."},
        {QStringLiteral("12.ABC.345/01DE-35"), "Cgc", true, nullptr},
        {QStringLiteral("12.ABC.345/01DE-36"), "Cgc", false, "CNPJ inválido."},
        {kCpfVazio, "Cgc", false, "CNPJ inválido."},
        {QStringLiteral("qualquer"), "Cep", true, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE((c.texto + QLatin1Char(' ') + QLatin1String(c.tipo)).toStdString());
        UiScript script;
        EXPECT_EQ(VerificaCpfCnpj(c.texto, QString::fromLatin1(c.tipo)), c.aceito);
        // A null message means the row must pass without a box, so silence is checked as strictly
        // as the wording of the complaint is for the others.
        if (!c.mensagem) {
            EXPECT_TRUE(script.messages().empty());
            continue;
        }
        ASSERT_EQ(script.messages().size(), 1u);
        const ui::Message& m = script.messages()[0].message;
        EXPECT_EQ(m.text, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(m.title, QStringLiteral("Aviso ao usuário"));
        EXPECT_EQ(m.icon, ui::Icon::Information);
        EXPECT_EQ(m.buttons, ui::Buttons(Button::Ok));
    }
}

// Text that is already masked must come back unchanged, so formatting twice is harmless. Too short
// input differs by function: FormataCpf and FormataCep return an empty string with their box,
// while FormataCnpj returns the text as typed. Phones split as 2, 4 and 4 digits for ten and 2, 5
// and 4 for eleven, and an empty one still gives the bare "()-".
TEST(UnitUtilDocumentos, FormattersBuildTheMaskOrComplain)
{
    using Formatador = QString (*)(const QString&);
    // The formatters share one signature, so the row carries the function itself and a single loop
    // can run them all.
    struct Caso { Formatador f; QString texto; QString esperado; const char* mensagem; };
    const Caso casos[] = {
        {FormataCpf, QString(), QString(), nullptr},
        {FormataCpf, kCpfVazio, QString(), nullptr},
        {FormataCpf, QStringLiteral("52998224725"), QStringLiteral("529.982.247-25"), nullptr},
        {FormataCpf, QStringLiteral("529.982.247-25"), QStringLiteral("529.982.247-25"), nullptr},
        {FormataCpf, QStringLiteral("5299822"), QString(), "CPF tem que ter 11 (onze) números."},
        // A person without CPF is stored as eleven blanks: empty, no box.
        {FormataCpf, QString(11, u' '), QString(), nullptr},
        {FormataCnpj, QString(), QString(), nullptr},
        {FormataCnpj, kCnpjVazio, QString(), nullptr},
        {FormataCnpj, QString(14, u' '), QString(), nullptr},
        {FormataCnpj, QStringLiteral("11222333000181"), QStringLiteral("11.222.333/0001-81"), nullptr},
        {FormataCnpj, QStringLiteral("11.222.333/0001-81"), QStringLiteral("11.222.333/0001-81"), nullptr},
        {FormataCnpj, QStringLiteral("112.223"), QStringLiteral("112.223"), "CNPJ tem que ter 14 (quatorze) numeros."},
        {FormataCnpj, QStringLiteral("12abc34501de35"), QStringLiteral("12.ABC.345/01DE-35"), nullptr},
        {FormataCnpj, QStringLiteral("12.ABC.345/01DE-35"), QStringLiteral("12.ABC.345/01DE-35"), nullptr},
        {FormataCep, QStringLiteral("     -   "), QString(), nullptr},
        {FormataCep, QStringLiteral("    -  "), QString(), nullptr},
        {FormataCep, QStringLiteral("   "), QString(), nullptr},
        {FormataCep, QStringLiteral("01310100"), QStringLiteral("01310-100"), nullptr},
        {FormataCep, QStringLiteral("01310-100"), QStringLiteral("01310-100"), nullptr},
        {FormataCep, QStringLiteral("1310-100"), QString(), "CEP tem que ter 8 (oito) numeros e o digitado está assim: 1310-100"},
        {FormataTelefone, QStringLiteral("1133334444"), QStringLiteral("(11)3333-4444"), nullptr},
        {FormataTelefone, QString(), QStringLiteral("()-"), nullptr},
        {FormataTelefone, QStringLiteral("19987654321"), QStringLiteral("(19)98765-4321"), nullptr},
        // Stored already masked: shown as it is, not masked again.
        {FormataTelefone, QStringLiteral("(19) 98765-4321"), QStringLiteral("(19) 98765-4321"), nullptr},
        {FormataDiaMes, QStringLiteral("  -  "), QString(), nullptr},
        {FormataDiaMes, QStringLiteral("  /  "), QString(), nullptr},
        {FormataDiaMes, QStringLiteral(" "), QString(), nullptr},
        {FormataDiaMes, QStringLiteral("25/12"), QStringLiteral("25/12"), nullptr},
        {FormataDiaMes, QStringLiteral("2512"), QStringLiteral("25/12"), nullptr},
        {FormataDiaMes, QStringLiteral("2 /  "), QStringLiteral("2/"), nullptr},
        {FormataPlano, QStringLiteral("        . "), QString(), nullptr},
        {FormataPlano, QStringLiteral("          "), QString(), nullptr},
        {FormataPlano, QStringLiteral("0102030004"), QStringLiteral("01.02.03.0004"), nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(("[" + c.texto + "]").toStdString());
        UiScript script;
        EXPECT_EQ(c.f(c.texto), c.esperado);
        if (!c.mensagem) {
            EXPECT_TRUE(script.messages().empty());
            continue;
        }
        ASSERT_EQ(script.messages().size(), 1u);
        EXPECT_EQ(script.messages()[0].message.text, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(script.messages()[0].message.buttons, ui::Buttons(Button::Ok));
    }
}

// A number opening a remark marks the rule that the row breaks, and the rows after it belong to
// the same rule until the next number. The length limit is inclusive: 41 characters before "@" and
// 9 from it on make 50 and pass, one more fails. Three letters after the last point are accepted
// with one point after "@" and refused with two, which is why "empresa.c.com" fails and
// "empresa.com.br" passes.
TEST(UnitUtilDocumentos, EmailRules)
{
    struct Caso { const char* email; bool valido; };
    const Caso casos[] = {
        {"joao@empresa.com", true},
        {"joao@empresa.com.br", true},       // two after the last ".", two "." after "@"
        {"joao@empresa.br", true},
        {"joao_silva.1@x9.com", true},
        {"jo-ao@empresa.com", true},
        {"abcdefghijklmnopqrstuvwxyz0123456789abcde@empr.com", true},  // 50 characters
        {"abcdefghijklmnopqrstuvwxyz0123456789abcdef@empr.com", false}, // 51
        {"", false},
        {"@empresa.com", false},             // 1: first character
        {".joao@empresa.com", false},
        {"-joao@empresa.com", false},
        {"joaoempresa.com", false},          // 2: no "@"
        {"jo@ao@empresa.com", false},        //    two
        {"joaO@empresa.com", false},         // 3: upper case before "@"
        {"joao@Empresa.com", false},         //    after it
        {"joao_@empresa.com", false},
        {"joao@", false},
        {"jo.-ao@empresa.com", false},       // 4
        {"jo--ao@empresa.com", false},
        {"jo..ao@empresa.com", false},
        {"jo-.ao@empresa.com", false},
        {"joao@empresa", false},             // 5: no "."
        {"joao@empresa.com.", false},        // 6: last
        {"joao@empresa.co.m", false},        //    second last
        {"joao@a.b.c.br", false},            // 7: three "." after "@"
        {"joao@empresa.info", false},        // 8: four after the last "."
        {"joao@empresa.c.com", false},       //    three with two "." after "@"
        {"joao.silva@empresa", false},       //    no "." after "@"
        {"joao@empresa_.com", false},        // 9: before the last "."
        {"joao@empresa.Com", false},         //    after it
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.email);
        EXPECT_EQ(ValidaEmail(QString::fromLatin1(c.email)), c.valido);
    }
}

TEST(UnitUtilDocumentos, InterstatePairsAndDates)
{
    struct Uf { const char* a; const char* b; bool r; };
    // The codes are compared exactly: "SP" with "SP" is true, yet "sp" with "SP" is false, so
    // callers must pass upper case.
    const Uf ufs[] = {{"MG", "SP", false}, {"BA", "RJ", true}, {"SP", "SP", true}, {"TO", "RJ", true},
                      {"RJ", "SP", false}, {"BA", "MG", false}, {"sp", "SP", false}};
    for (const Uf& c : ufs) {
        SCOPED_TRACE(std::string(c.a) + c.b);
        EXPECT_EQ(VerificaUfInterestadual(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.r);
    }
    struct Data { const char* texto; bool r; };
    // The order is day, month, year, with one-digit days and months and two-digit years allowed.
    // The calendar is checked as well, so 29/02 passes in 2024, a leap year, and fails in 2023. A
    // blank mask is not a date.
    const Data datas[] = {{"31/12/2024", true}, {"29/02/2024", true}, {"1/2/2024", true}, {"01/02/24", true},
                          {"29/02/2023", false}, {"32/01/2024", false}, {"01/13/2024", false},
                          {"  /  /    ", false}, {"", false}, {"abc", false}, {"2024-01-01", false}};
    for (const Data& c : datas) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(EhData(QString::fromLatin1(c.texto)), c.r);
    }
}

// ------------------------------------------------------------------ text, dates, amounts

TEST(UnitUtilTextos, CompletaStr)
{
    struct Caso { const char* texto; const char* filler; const char* lado; int tam; const char* r; };
    // The filler is added whole until the text is at least as long as asked, so the result can
    // overshoot: "AB" with "xy" goes from 2 to 4 to 6 characters for a size of 5. Text already
    // long enough is returned uncut, and an empty filler returns the text as it is instead of
    // looping.
    const Caso casos[] = {
        {"7", "0", "F", 3, "007"}, {"AB", "xy", "A", 5, "ABxyxy"}, {"12345", "0", "F", 3, "12345"},
        {"7", "", "F", 3, "7"},    {"", "0", "F", 6, "000000"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(CompletaStr(QString::fromLatin1(c.texto), QString::fromLatin1(c.filler),
                              QString::fromLatin1(c.lado), c.tam), QString::fromLatin1(c.r));
    }
    UiScript script;
    EXPECT_EQ(CompletaStr(QStringLiteral("7"), QStringLiteral("0"), QStringLiteral("T"), 3), QString());
    ASSERT_EQ(script.messages().size(), 1u);
    EXPECT_EQ(script.lastText(), QStringLiteral("Favor indicar se deseja completar para a (F)rente ou para (T)rás"));
    EXPECT_EQ(script.messages()[0].message.icon, ui::Icon::Information);
}

TEST(UnitUtilTextos, RemoveAndReplaceCharacters)
{
    QString longo;
    for (int i = 0; i < 100; ++i)
        longo += QStringLiteral("ab.");
    ASSERT_EQ(longo.size(), 300);
    // The expected value is computed on a copy because QString::remove changes the string it is
    // called on. The input has 100 points in 300 characters, so all of them must go and 200
    // characters remain.
    EXPECT_EQ(RemoveCaractere(longo, QStringLiteral(".")), QString(longo).remove(u'.'));
    EXPECT_EQ(RemoveCaractere(QStringLiteral("1.234.567,89"), QStringLiteral(".")), QStringLiteral("1234567,89"));
    EXPECT_EQ(RemoveCaractere(QString(), QStringLiteral(".")), QString());
    EXPECT_EQ(TrocaCaractere(QStringLiteral("a-b-c"), QStringLiteral("-"), QStringLiteral("/")), QStringLiteral("a/b/c"));
}

TEST(UnitUtilTextos, RemoveAcentos)
{
    struct Caso { const char* texto; const char* r; };
    // Characters have three fates: those in the accent table are replaced by a plain letter, those
    // in the symbol table are dropped, and the rest pass through untouched, digits, blanks and
    // some punctuation included. "Ação Única!" shows the first two, losing its accents and its
    // exclamation mark.
    const Caso casos[] = {
        {"Ação Única!", "Acao Unica"},
        {"ÚLTIMO ÙNICO ÜBER", "ULTIMO UNICO UBER"},
        {"joao@email.com", "joaoemail.com"},
        {"áàãâäÁÀÃÂÄéèÉÈíìÍÌÊêóòöõôÓÒÖÕÔúùüÚÙÜçÇñÑ", "aaaaaAAAAAeeEEiiIIEeoooooOOOOOuuuUUUcCnN"},
        {"<>!@#$%¨&*()_+={}[]?;:|\"~^´`æÆøØ£ƒªº¿®½¼ßµþýÝ", ""},
        {"ûÎ 1-2/3.4,5", "ûÎ 1-2/3.4,5"},    // not in the tables
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(RemoveAcentos(QString::fromUtf8(c.texto)), QString::fromUtf8(c.r));
    }
}

TEST(UnitUtilTextos, MonthNamesAndDates)
{
    const char* nomes[] = {"janeiro", "fevereiro", "março", "abril", "maio", "junho", "julho", "agosto",
                           "setembro", "outubro", "novembro", "dezembro"};
    for (int m = 1; m <= 12; ++m) {
        EXPECT_EQ(NomeDoMes(QString::number(m)), QString::fromUtf8(nomes[m - 1]));
        // The same month with two digits: 3 is passed as "03". Both spellings are accepted, but
        // not a third digit, as "001" below shows.
        EXPECT_EQ(NomeDoMes(QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'))), QString::fromUtf8(nomes[m - 1]));
    }
    for (const char* outro : {"13", "0", "001", ""})
        EXPECT_EQ(NomeDoMes(QString::fromLatin1(outro)), QString()) << outro;

    struct Mes { QDate d; int dias; };
    for (const Mes& c : {Mes{QDate(2024, 2, 10), 29}, Mes{QDate(2023, 2, 1), 28}, Mes{QDate(2024, 4, 30), 30},
                         Mes{QDate(2024, 12, 31), 31}})
        EXPECT_EQ(DiasNoMes(c.d), c.dias);

    // January 31 plus 30 days crosses a leap February: 29 days lead to February 29 and the
    // thirtieth to March 1. The text form of the date goes through the same day/month/year
    // reading, and a blank mask throws instead of yielding an invalid date.
    EXPECT_EQ(SomaDias(30, QDate(2024, 1, 31)), QDate(2024, 3, 1));
    EXPECT_EQ(SomaDias(-1, QDate(2024, 3, 1)), QDate(2024, 2, 29));
    EXPECT_EQ(SomaDias(1, QStringLiteral("31/12/2024")), QDate(2025, 1, 1));
    EXPECT_THROW(SomaDias(1, QStringLiteral("  /  /    ")), std::invalid_argument);

    struct Entre { const char* a; const char* b; int dias; };
    // The result is the first date less the second, so it is negative when the first is the
    // earlier one. From 28/02/2024 to 01/03/2024 there are 2 days, because of February 29.
    for (const Entre& c : {Entre{"10/01/2024", "01/01/2024", 9}, Entre{"01/01/2024", "10/01/2024", -9},
                           Entre{"01/03/2024", "28/02/2024", 2}, Entre{"01/01/2025", "31/12/2024", 1}})
        EXPECT_EQ(DiasEntre(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.dias) << c.a << " " << c.b;
    EXPECT_THROW(DiasEntre(QStringLiteral("31/02/2024"), QStringLiteral("01/01/2024")), std::invalid_argument);
}

TEST(UnitUtilTextos, CentenaPorExtenso)
{
    struct Caso { const char* digitos; const char* r; };
    // The input is a group of three digits with its leading zeros. A round hundred is "cem", but
    // "Cento" once something follows it. 10 to 19 are single words, so "119" reads its last two
    // digits together, while zero digits add neither a word nor an "e": "305" skips the tens and
    // "540" the units.
    const Caso casos[] = {
        {"015", "Quinze"}, {"110", "Cento e Dez"}, {"101", "Cento e Um"}, {"100", "cem"}, {"000", ""},
        {"010", "Dez"},    {"011", "Onze"},        {"019", "Dezenove"},   {"020", "Vinte"}, {"021", "Vinte e Um"},
        {"001", "Um"},     {"200", "Duzentos"},    {"119", "Cento e Dezenove"}, {"305", "Trezentos e Cinco"},
        {"999", "Novecentos e Noventa e Nove"}, {"540", "Quinhentos e Quarenta"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitos);
        EXPECT_EQ(CentenaPorExtenso(QString::fromLatin1(c.digitos)), QString::fromUtf8(c.r));
    }
}

TEST(UnitUtilTextos, ValorPorExtenso)
{
    struct Caso { double valor; const char* r; };
    // The amount is rounded to the cent and then split into thousands, units and cents: 1234.56 is
    // read as 1, 234 and 56. A group of zero is left out, so 2000 goes straight from "Mil" to
    // "Reais". 0.999 rounds to 1.00 and takes the singular. The nextafter row is the smallest
    // double above 999999.99, which must still be accepted since it rounds to the same cents.
    const Caso casos[] = {
        {0.01, "Um Centavo"},
        {0.5, "Cinquenta Centavos"},
        {1, "Um Real"},
        {1.01, "Um Real, e Um Centavo"},
        {2.5, "Dois Reais, e Cinquenta Centavos"},
        {100, "cem Reais"},
        {1005, "Um Mil, Cinco Reais"},
        {1001, "Um Mil, Um Reais"},
        {1234.56, "Um Mil, Duzentos e Trinta e Quatro Reais, e Cinquenta e Seis Centavos"},
        {2000, "Dois Mil Reais"},
        {2000.01, "Dois Mil Reais, e Um Centavo"},
        {100100, "cem Mil, cem Reais"},
        {0.999, "Um Real"},                  // rounded to the cent
        {999999.99, "Novecentos e Noventa e Nove Mil, Novecentos e Noventa e Nove Reais, e Noventa e Nove Centavos"},
        {std::nextafter(999999.99, 1e7), "Novecentos e Noventa e Nove Mil, Novecentos e Noventa e Nove Reais, e Noventa e Nove Centavos"},
        {0, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor);
        UiScript script;
        EXPECT_EQ(ValorPorExtenso(c.valor), QString::fromUtf8(c.r));
        EXPECT_TRUE(script.messages().empty());
    }
    // The limit applies to the rounded amount: 999999.996 becomes 1000000.00 and is out of range
    // although it is below a million as given. Out of range gives one box and an empty string,
    // whereas 0 above gives an empty string without a box.
    for (double fora : {1000000.0, 999999.996, -0.01, -5.0}) {
        SCOPED_TRACE(fora);
        UiScript script;
        EXPECT_EQ(ValorPorExtenso(fora), QString());
        ASSERT_EQ(script.messages().size(), 1u);
        EXPECT_EQ(script.lastText(), QStringLiteral(
            "O valor está fora do intervalo permitido.O número deve ser maior ou igual a zero e menor que 999.999,99."
            " Se não for corrigido o número não será escrito por extenso."));
    }
}

// ------------------------------------------------------------------ panels

TEST(UnitUtilPaineis, LimpaPainelClearsTheControlsPlacedOnThePanel)
{
    // Built on the stack without a layout or a show call. The controls are its children and are
    // destroyed with it.
    QWidget painel;
    auto* edit = new QLineEdit(QStringLiteral("texto"), &painel);
    auto* mascara = new QLineEdit(&painel);
    mascara->setInputMask(QStringLiteral("99999-999"));
    mascara->setText(QStringLiteral("01310100"));
    auto* memo = new QPlainTextEdit(QStringLiteral("memo"), &painel);
    auto* rico = new QTextEdit(QStringLiteral("rico"), &painel);
    auto* marca = new QCheckBox(&painel);
    marca->setChecked(true);
    auto* radios = new QGroupBox(&painel);
    auto* r1 = new QRadioButton(radios);
    auto* r2 = new QRadioButton(radios);
    r2->setChecked(true);
    auto* subPainel = new QWidget(&painel);
    // One level further down than the other edits. It must keep its text, because LimpaPainel
    // clears the edits placed directly on the panel and does not descend into a plain nested
    // widget, although it does reach the radio buttons inside a group box.
    auto* interno = new QLineEdit(QStringLiteral("fica"), subPainel);

    LimpaPainel(&painel);
    EXPECT_TRUE(edit->text().isEmpty());
    // QLineEdit::text() leaves out the blanks of an input mask but keeps its separators, so an
    // emptied "99999-999" reads as "-" and never as an empty string.
    EXPECT_EQ(mascara->text(), QStringLiteral("-"));
    EXPECT_TRUE(memo->toPlainText().isEmpty());
    EXPECT_TRUE(rico->toPlainText().isEmpty());
    EXPECT_FALSE(marca->isChecked());
    EXPECT_FALSE(r1->isChecked());
    EXPECT_FALSE(r2->isChecked());
    // Qt does not let the checked button of an exclusive group be unchecked directly, so clearing
    // needs autoExclusive switched off for a moment. This makes sure it is on again, or the two
    // buttons could later be checked together.
    EXPECT_TRUE(r2->autoExclusive());
    EXPECT_EQ(interno->text(), QStringLiteral("fica"));
}

TEST(UnitUtilPaineis, HabilitaGrupoSwitchesControlsAndTheirBackground)
{
    QGroupBox grupo;
    auto* edit = new QLineEdit(&grupo);
    auto* combo = new QComboBox(&grupo);
    auto* data = new QDateEdit(&grupo);
    auto* botao = new QPushButton(&grupo);
    auto* marca = new QCheckBox(&grupo);
    // Taken before the first call to HabilitaGrupo, so it is the button's own colour to compare
    // with after both calls.
    const QColor corDoBotao = botao->palette().color(QPalette::Button);
    const QColor face = QApplication::palette().color(QPalette::Button);

    // Disabling comes first because new controls start out enabled; the second pass then shows
    // that the state and the white background are restored after a real change.
    for (bool habilita : {false, true}) {
        SCOPED_TRACE(habilita);
        HabilitaGrupo(&grupo, habilita);
        for (QWidget* w : {static_cast<QWidget*>(edit), static_cast<QWidget*>(combo), static_cast<QWidget*>(data)}) {
            EXPECT_EQ(w->isEnabled(), habilita);
            EXPECT_EQ(w->palette().color(QPalette::Base), habilita ? QColor(Qt::white) : face);
        }
        EXPECT_EQ(botao->isEnabled(), habilita);
        EXPECT_EQ(botao->palette().color(QPalette::Button), corDoBotao);
        // The check box keeps its state even while the rest is disabled. That rules out disabling
        // the group box itself, since Qt would then disable all its children along with it.
        EXPECT_TRUE(marca->isEnabled());
    }
}

// What a numeric edit with decimals shows after keys typed: a first point is the decimal comma, a
// comma typed after three digits turns that first one back into a thousands point, a second decimal
// comma and letters are refused; a point typed before the comma is a thousands point.
TEST(UnitUtilTeclasNumericas, APointOrCommaTypedComesOutAsABrazilianNumber)
{
    const struct {
        const char* inicial;
        int cursor;
        const char* teclas;
        const char* mostrado;
    } casos[] = {
        {"", 0, "1.5", "1,5"},
        {"", 0, "1.234,56", "1.234,56"},
        {"", 0, "1.234.567,89", "1.234.567,89"},
        {"", 0, "12,5,3", "12,53"},
        {"", 0, "1,23.4", "1,234"},
        {"", 0, "2a-b9", "29"},
        {"", 0, ",75", ",75"},
        {"1234,56", 1, ".", "1.234,56"},
        {"1234,56", 1, ",", "1234,56"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.teclas);
        QLineEdit e;
        AceitaSoNumeros(&e, true);
        e.setText(QString::fromLatin1(c.inicial));
        // Has to follow setText, which moves the cursor to the end. The rows starting from
        // "1234,56" need it after the 1, where a point is accepted as a thousands mark and a
        // second comma is not.
        e.setCursorPosition(c.cursor);
        QTest::keyClicks(&e, c.teclas);
        EXPECT_EQ(e.text(), c.mostrado);
    }
    // Without decimals only digits go in.
    QLineEdit codigo;
    AceitaSoNumeros(&codigo, false);
    QTest::keyClicks(&codigo, "12.3,4");
    EXPECT_EQ(codigo.text(), "1234");
}
