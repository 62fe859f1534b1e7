#include "core/CamposTela.h"

#include "core/CurencyEdit.h"
#include "core/Documentos.h"
#include "core/ErroAplicacao.h"
#include "core/MontaTela.h"
#include "core/TelaPar.h"
#include "db/BrLocale.h"
#include "db/Decimal.h"
#include "db/Field.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// What a save wrote, as text: a decimal with its scale ("1234.50"), a date ISO, a null "<nulo>".
QString EscritoCampos(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return QStringLiteral("<nulo>");
    if (v.canConvert<Decimal>() && v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>().toString();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(Qt::ISODate);
    return v.toString();
}

// Types `texto` key by key; an accented letter as the key of a Brazilian keyboard gives it (the text of
// the key event), which the ASCII key table of the test library has not.
void DigitaCampos(QWidget* w, const QString& texto)
{
    // One key a character, a character beyond the basic plane (an emoji) as one key too.
    for (const char32_t c : texto.toUcs4()) {
        if (c < 128)
            QTest::keyClick(w, static_cast<char>(c));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString::fromUcs4(&c, 1), Qt::NoModifier);
    }
}

}  // namespace

// Each form: a stored value shown as the clerk reads it, and what the clerk types written as the
// column keeps it (keys typed into the real edit, masks included).
TEST(CamposTela, ShowsTheStoredValueAndWritesWhatIsTypedByItsForm)
{
    struct Caso {
        FormaCampo forma;
        const char* mascara;   // nullptr: a plain line edit
        QVariant guardado;
        const char* mostrado;
        const char* digitado;
        const char* escrito;
    };
    const Caso casos[] = {
        {FormaCampo::Texto, nullptr, QStringLiteral("Rua Ávila"), "Rua Ávila", "Açaí 7", "Açaí 7"},
        {FormaCampo::SemAcentos, nullptr, QStringLiteral("São João"), "São João", "Conceição", "Conceicao"},
        {FormaCampo::Numero, nullptr, QStringLiteral("12"), "12", " 305 ", "305"},
        {FormaCampo::Numero, nullptr, QVariant(), "", "   ", "<nulo>"},
        {FormaCampo::Aparado, nullptr, QStringLiteral(" CX 1"), " CX 1", "  A7  ", "A7"},
        {FormaCampo::Aparado, nullptr, QVariant(), "", "   ", ""},
        {FormaCampo::AparadoOuNulo, nullptr, QStringLiteral("5102"), "5102", " 5949 ", "5949"},
        {FormaCampo::AparadoOuNulo, nullptr, QStringLiteral("OBS"), "OBS", "  ", "<nulo>"},
        {FormaCampo::Inteiro, nullptr, 4102, "4102", "77", "77"},
        {FormaCampo::Inteiro, nullptr, QVariant(), "", "7x", "<nulo>"},
        // A whole number kept in a numeric column (volumes) shows without its decimals.
        {FormaCampo::Inteiro, nullptr, QVariant::fromValue(Decimal(300, 2)), "3", "12", "12"},
        {FormaCampo::Digitos, "(99) 9999-9999", QStringLiteral("1133334444"), "(11) 3333-4444", "2122223333", "2122223333"},
        {FormaCampo::Cpf, "999.999.999-99", QStringLiteral("52998224725"), "529.982.247-25", "11144477735", "11144477735"},
        {FormaCampo::Cpf, "999.999.999-99", QStringLiteral("           "), "   .   .   -  ", "", "           "},
        {FormaCampo::Cnpj, kMascaraCnpj, QStringLiteral("12ABC34501DE35"), "12.ABC.345/01DE-35", "ab1c2d3e000145", "AB1C2D3E000145"},
        {FormaCampo::Cep, "99999-999", QStringLiteral("01310100"), "01310-100", "20040030", "20040030"},
        {FormaCampo::Mascara, "99999-999", QStringLiteral("01310-100"), "01310-100", "", "     -   "},
        {FormaCampo::MascaraOuNulo, "(99) 9999-9999", QStringLiteral("(11) 3333-4444"), "(11) 3333-4444", "", "<nulo>"},
        {FormaCampo::Valor, nullptr, QVariant::fromValue(Decimal(123450, 2)), "1.234,50", "1.234,5", "1234.50"},
        {FormaCampo::Valor, nullptr, QVariant(), "", "12,3x", "<nulo>"},
        {FormaCampo::Valor, nullptr, QVariant(), "", "", "0.00"},
        // The typed digits exactly, rounded half up once: as a double 1234,505 would round down.
        {FormaCampo::Valor, nullptr, QVariant(), "", "1.234,505", "1234.51"},
        {FormaCampo::Valor, nullptr, QVariant(), "", "98.765.432.109,99", "98765432109.99"},
        {FormaCampo::ValorOuNulo, nullptr, QVariant::fromValue(Decimal(98765, 2)), "987,65", "", "<nulo>"},
        {FormaCampo::ValorOuNulo, nullptr, QVariant(), "", "0,5", "0.50"},
        {FormaCampo::ValorOuNulo, nullptr, QVariant(), "", "-2,125", "-2.13"},
        {FormaCampo::Taxa, nullptr, QVariant::fromValue(Decimal(1750, 2)), "17,50", "12,5", "12.50"},
        {FormaCampo::Taxa, nullptr, 18, "18", "", "<nulo>"},
        {FormaCampo::Data, "99/99/9999", QDate(2026, 12, 17), "17/12/2026", "01032027", "2027-03-01"},
        {FormaCampo::Data, "99/99/9999", QVariant(), "  /  /    ", "31022026", "<nulo>"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QStringLiteral("forma %1, guardado %2").arg(static_cast<int>(c.forma)).arg(c.guardado.toString()).toStdString());
        QWidget janela;
        QLineEdit* e = c.mascara ? CriaMascaraTela(&janela, "Edt_Campo", c.mascara) : new QLineEdit(&janela);
        const CampoTela campo{e, "COLUNA", c.forma};
        MostraCampoTela(campo, c.guardado);
        EXPECT_EQ(e->displayText(), QString::fromUtf8(c.mostrado));
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        e->setCursorPosition(0);
        DigitaCampos(e, QString::fromUtf8(c.digitado));
        EXPECT_EQ(EscritoCampos(ValorCampoTela(campo)), QString::fromUtf8(c.escrito));
    }
}

// Money in the currency edit of the documents, and a label's text (a series, a number from a counter).
TEST(CamposTela, MoneyInACurrencyEditAndTextInALabel)
{
    const struct {
        FormaCampo forma;
        QVariant guardado;
        const char* mostrado;
        const char* digitado;
        const char* escrito;
    } moedas[] = {
        {FormaCampo::Valor, QVariant::fromValue(Decimal(123450, 2)), "1.234,50", "12,35", "12.35"},
        {FormaCampo::Valor, QVariant(), "", "", "0.00"},
        {FormaCampo::ValorOuNulo, QVariant::fromValue(Decimal(-510, 2)), "-5,10", "", "<nulo>"},
    };
    for (const auto& c : moedas) {
        SCOPED_TRACE(c.mostrado);
        QWidget janela;
        auto* moeda = new TCurencyEdit(&janela);
        const CampoTela campo{moeda, "VALOR", c.forma};
        MostraCampoTela(campo, c.guardado);
        EXPECT_EQ(moeda->text(), QString::fromUtf8(c.mostrado));
        moeda->selectAll();
        QTest::keyClick(moeda, Qt::Key_Delete);
        DigitaCampos(moeda, QString::fromUtf8(c.digitado));
        EXPECT_EQ(EscritoCampos(ValorCampoTela(campo)), QString::fromUtf8(c.escrito));
    }

    QWidget janela;
    auto* serie = new QLabel(&janela);
    MostraCampoTela({serie, "SERIE", FormaCampo::Aparado}, QStringLiteral(" 2 "));
    EXPECT_EQ(serie->text(), QStringLiteral(" 2 "));
    EXPECT_EQ(EscritoCampos(ValorCampoTela({serie, "SERIE", FormaCampo::Aparado})), QStringLiteral("2"));
    serie->setText(QStringLiteral("  "));
    EXPECT_EQ(EscritoCampos(ValorCampoTela({serie, "SERIE", FormaCampo::AparadoOuNulo})), QStringLiteral("<nulo>"));
}

TEST(CamposTela, TheOtherWidgetsChoicesAndThePageThatWritesAColumn)
{
    QWidget janela;
    auto* lista = new QComboBox(&janela);
    lista->setEditable(true);
    lista->addItems({QStringLiteral("RUA"), QStringLiteral("AVENIDA")});
    auto* obs = new QPlainTextEdit(&janela);
    auto* marca = new QCheckBox(&janela);
    auto* grupo = new TRadioGroup(QStringLiteral("Tipo"), {QStringLiteral("Física"), QStringLiteral("Jurídica")}, &janela);
    auto* nome = new QLineEdit(&janela);
    bool pessoa = true;
    const QList<CampoTela> campos{{lista, "LOGRADOURO", FormaCampo::Lista},
                                  {obs, "OBS", FormaCampo::Observacao},
                                  {marca, "ATIVO", FormaCampo::Marca},
                                  CampoEscolhaTela(grupo, "TIPO", {QStringLiteral("F"), QStringLiteral("J")}, 0),
                                  SoQuandoTela({nome, "NOMEPESSOA"}, [&] { return pessoa; })};

    MostraCampoTela(campos[0], QStringLiteral("TRAVESSA"));
    MostraCampoTela(campos[1], QStringLiteral("linha 1\nlinha 2"));
    MostraCampoTela(campos[2], QStringLiteral("S"));
    MostraCampoTela(campos[3], QStringLiteral("J"));
    MostraCampoTela(campos[4], QStringLiteral("Ana Ribeiro"));
    EXPECT_EQ(lista->currentText(), QStringLiteral("TRAVESSA"));
    EXPECT_EQ(obs->toPlainText(), QStringLiteral("linha 1\nlinha 2"));
    EXPECT_TRUE(marca->isChecked());
    EXPECT_EQ(grupo->ItemIndex(), 1);

    // A code none of the choices has shows the default one.
    MostraCampoTela(campos[3], QStringLiteral("X"));
    EXPECT_EQ(grupo->ItemIndex(), 0);

    janela.show();
    QTest::keyClick(marca, Qt::Key_Space);
    const ValoresCadastro pessoaFisica = ValoresCamposTela(campos);
    ASSERT_EQ(pessoaFisica.size(), 5);
    EXPECT_EQ(pessoaFisica[0].first, QStringLiteral("LOGRADOURO"));
    EXPECT_EQ(pessoaFisica[0].second.toString(), QStringLiteral("TRAVESSA"));
    EXPECT_EQ(pessoaFisica[2].second.toString(), QStringLiteral("N"));
    EXPECT_EQ(pessoaFisica[3].second.toString(), QStringLiteral("F"));
    EXPECT_EQ(pessoaFisica[4].second.toString(), QStringLiteral("Ana Ribeiro"));

    // The firm's page: the person's own column is cleared, whatever its edit still shows.
    pessoa = false;
    EXPECT_TRUE(ValoresCamposTela(campos)[4].second.isNull());
    grupo->setItemIndex(-1);
    EXPECT_TRUE(ValorCampoTela(campos[3]).isNull());

    DeclaraColunasCamposTela(&janela, QStringLiteral("CLIENTES"), campos);
    EXPECT_EQ(nome->property("colunaCadastro").toString(), QStringLiteral("NOMEPESSOA"));
    EXPECT_EQ(janela.property("tabelaCadastro").toString(), QStringLiteral("CLIENTES"));
}

// The text rule of every save is the table's own: typed quotes and dashes folded, a character the
// database cannot hold refused by name with the field (and its page) in front, whatever the form.
TEST(CamposTela, EveryTextKeepsTheTextRuleOfTheSaveAndAListOfCodesKeepsAStoredCodeItDoesNotHave)
{
    QWidget janela;
    auto* abas = new QTabWidget(&janela);
    auto* primeira = new QWidget;
    auto* segunda = new QWidget;
    abas->addTab(primeira, QStringLiteral("Dados"));
    abas->addTab(segunda, QStringLiteral("Outros"));
    auto* nome = new QLineEdit(primeira);
    auto* obs = new QPlainTextEdit(segunda);
    auto* proprio = new QLineEdit(segunda);
    const QList<CampoTela> campos{{nome, "NOME", FormaCampo::Texto},
                                  {obs, "OBS", FormaCampo::Observacao},
                                  CampoProprioTela(
                                      proprio, "CONTATO", [proprio](const QVariant& v) { proprio->setText(v.toString()); },
                                      [proprio]() -> QVariant { return proprio->text().trimmed(); })};
    janela.show();
    DigitaCampos(nome, QString::fromUtf8("‘Ana’ – loja"));
    EXPECT_EQ(ValoresCamposTela(campos)[0].second.toString(), QStringLiteral("'Ana' - loja"));

    const struct {
        QWidget* campo;
        QString texto;
    } recusados[] = {{obs, QString::fromUtf8("caixa Ω")}, {proprio, QString::fromUtf8("João 😀")}};
    for (const auto& r : recusados) {
        SCOPED_TRACE(r.texto.toStdString());
        obs->clear();
        proprio->clear();
        abas->setCurrentWidget(segunda);
        r.campo->setFocus();
        DigitaCampos(r.campo, r.texto);
        abas->setCurrentWidget(primeira);
        nome->setFocus();
        try {
            ValoresCamposTela(campos);
            ADD_FAILURE() << "accepted";
        } catch (const ErroDeEntrada& e) {
            QString recusa;
            br::textoGravavel(r.texto, &recusa);
            EXPECT_EQ(e.mensagem(), br::mensagemCaracteresRecusados(recusa));
        }
        EXPECT_EQ(abas->currentWidget(), segunda);
        EXPECT_EQ(janela.focusWidget(), r.campo);
    }

    // A list of codes: a stored code none of its items has shows none chosen and is written as null,
    // never as the first item's code.
    auto* frete = new QComboBox(&janela);
    frete->addItems({QStringLiteral("0 - Emitente"), QStringLiteral("1 - Destinatário"), QStringLiteral("9 - Sem frete")});
    const CampoTela tipo = CampoEscolhaTela(frete, "TPFRETE", {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("9")});
    MostraCampoTela(tipo, QStringLiteral("9"));
    EXPECT_EQ(frete->currentIndex(), 2);
    EXPECT_EQ(ValorCampoTela(tipo).toString(), QStringLiteral("9"));
    MostraCampoTela(tipo, QVariant());
    EXPECT_EQ(frete->currentIndex(), -1);
    EXPECT_TRUE(ValorCampoTela(tipo).isNull());
}

// A calendar edit under the date form: the stored date shown, the date typed by its sections written;
// a null column leaves the date it shows (a calendar edit always shows one).
TEST(CamposTela, ADateInACalendarEdit)
{
    QWidget janela;
    auto* data = new QDateEdit(&janela);
    data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    data->setDate(QDate(2026, 1, 2));
    const CampoTela campo{data, "DTEMISSAO", FormaCampo::Data};
    MostraCampoTela(campo, QDate(2025, 11, 30));
    EXPECT_EQ(data->text(), "30/11/2025");
    MostraCampoTela(campo, QVariant());
    EXPECT_EQ(data->text(), "30/11/2025");
    data->setFocus();
    data->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(data, QStringLiteral("05122025"));
    EXPECT_EQ(EscritoCampos(ValorCampoTela(campo)), "2025-12-05");
}
