// The CNPJ lookup read from a result text of our own making (each value after its label, a long
// name cut to its column) and imported into the client editor, the page opened only as an https
// link on the host of the installation's setting; the lookup's own browser on request and result
// pages of our own making (local files, a loopback port that refuses); and the products of a
// client linked from the editor's products page.
#include "tests/partners/AmbienteClientes.h"

#include "core/UnitUtil.h"
#include "partners/TelaForn.h"
#include "partners/Unit_ConsultaCnpjReceita.h"
#include "partners/Unit_ConsultaReceitaf.h"
#include "partners/Unt_DetalhesProdClientes.h"
#include "platform/Links.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <unistd.h>

namespace {

// 83 characters long. The tests expect its first 60 in the name edits, which is the text up to
// "BOA VISTA DO". A shorter name would pass even if nothing cut it.
const QString kNomeLongoCnpj = QStringLiteral("COMERCIO DE FERRAGENS E MATERIAIS DE CONSTRUCAO BOA VISTA DO INTERIOR PAULISTA LTDA");

// A result page's text as the revenue's page shows it: each label on a line, its value on the next.
QString ResultadoCnpjExemplo()
{
    // The irregular lines are deliberate and the tests lean on them: one line ends in CR LF, one
    // label and its value have blanks around them, SITUAÇÃO CADASTRAL comes twice with different
    // values (SUSPENSA, then ATIVA), and a second TELEFONE closes the text with no value after it.
    // NÚMERO DE INSCRIÇÃO and DATA DA SITUAÇÃO CADASTRAL also contain shorter labels, so a lookup
    // by part of a line would pick up the wrong value.
    return QStringLiteral("REPÚBLICA FEDERATIVA DO BRASIL\n"
                          "COMPROVANTE DE INSCRIÇÃO E DE SITUAÇÃO CADASTRAL\n"
                          "NÚMERO DE INSCRIÇÃO\n"
                          "11.222.333/0001-81\n"
                          "MATRIZ\n"
                          "COMPROVANTE DE INSCRIÇÃO E DE SITUAÇÃO CADASTRAL DATA DE ABERTURA\n"
                          "01/02/2003\n"
                          "SITUAÇÃO CADASTRAL\n"
                          "SUSPENSA\n"
                          "NOME EMPRESARIAL\n"
                          "%1\n"
                          "TÍTULO DO ESTABELECIMENTO (NOME DE FANTASIA)\n"
                          "FERRAGENS BOA VISTA\n"
                          "LOGRADOURO\n"
                          "AVENIDA DOS ANDRADAS\r\n"
                          "NÚMERO\n"
                          "1500\n"
                          "COMPLEMENTO\n"
                          "SALA 2\n"
                          "CEP\n"
                          "13.010-050\n"
                          "BAIRRO/DISTRITO\n"
                          "JARDIM SÃO PAULO\n"
                          "  MUNICÍPIO  \n"
                          "   CAMPINAS DO SUL   \n"
                          "UF\n"
                          "SP\n"
                          "ENDEREÇO ELETRÔNICO\n"
                          "contato@boavista.com.br\n"
                          "TELEFONE\n"
                          "(19) 3232-1000 / (19) 3232-2000\n"
                          "SITUAÇÃO CADASTRAL\n"
                          "ATIVA\n"
                          "DATA DA SITUAÇÃO CADASTRAL\n"
                          "03/11/2005\n"
                          "TELEFONE")
        .arg(kNomeLongoCnpj);
}

// The lookup without its embedded browser (Chromium's helper process not found): the pasted text.
class SemNavegadorCnpj {
public:
    // Both members are read in the initialiser list, before the body overwrites the variable, so
    // they hold the state found on entry. The override must be in place before a lookup form is
    // built, since the form then finds no helper process and turns to the pasted text.
    SemNavegadorCnpj() : tinha_(qEnvironmentVariableIsSet(kVariavel)), antes_(qgetenv(kVariavel))
    {
        qputenv(kVariavel, "/nao/existe/QtWebEngineProcess");
    }
    ~SemNavegadorCnpj()
    {
        // A variable that was not set is removed again instead of being set to an empty value,
        // because the two states can be told apart by whoever reads the environment next.
        if (tinha_)
            qputenv(kVariavel, antes_);
        else
            qunsetenv(kVariavel);
    }

private:
    static constexpr const char* kVariavel = "QTWEBENGINE_PROCESS_PATH";
    // Whether the variable existed at all; antes_ alone is not asked, as an empty value and a
    // missing one would look alike in it.
    bool tinha_;
    QByteArray antes_;
};

// The lookup with pasted text, on a database that holds one company (client 4) and what the import
// and the products page look up. Links meant for the desktop's browser end up in abertos, so a
// test can check the exact address and nothing leaves the program.
class ConsultaCnpjProdutosTest : public AmbienteClientes {
protected:
    ConsultaCnpjProdutosTest()
    {
        // The rows are chosen against the sample result: the district is registered without its
        // accent and must still match JARDIM SÃO PAULO, while the city CAMPINAS must not match
        // CAMPINAS DO SUL. P3 is inactive, so the product lookup has something to leave out, and
        // P2 already belongs to client 2, which must not stop client 1 from getting it.
        tdb.exec("insert into CLIENTES (CDCLIE, NOME, FANTASIA, TIPO, STATUS, CGC) values (4, 'EMPRESA SA', 'EMPRESA', 'J', 'A', '11222333000181');"
                 "insert into ESTADO (CDEST, DESCREST) values ('SP', 'SAO PAULO');"
                 "insert into BAIRRO (CODBAI, BAIRRO) values (7, 'JARDIM SAO PAULO');"
                 "insert into CIDADE (CODCID, CIDADE, ESTADO) values (1, 'CAMPINAS', 'SP');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS) values ('P1', 'PARAFUSO', 'A');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS) values ('P2', 'PORCA', 'A');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS) values ('P3', 'ARRUELA', 'I');"
                 "insert into PRODUTOSCLIENTE (CDCLIE, CDMRC) values (2, 'P2')");
        // The opener is shared by the whole program and this one captures the fixture, so the
        // destructor has to take it away again before abertos is gone. Returning true tells the
        // caller that the link was opened.
        DefineAbridorDeLinks([this](const QUrl& u) {
            abertos << u;
            return true;
        });
    }
    ~ConsultaCnpjProdutosTest() override { DefineAbridorDeLinks({}); }

    // Writes the host into the settings file under the test's local path for c:\tolvar. It has to
    // run before the lookup opens its page. The QSettings object writes the file out when it is
    // destroyed at the end of the function, so the value is on disk once the call returns.
    void hostReceita(const QString& host)
    {
        const QString arquivo = caminhos::local(QStringLiteral("c:\\tolvar\\conexao.ini"));
        QDir().mkpath(QFileInfo(arquivo).absolutePath());
        QSettings s(arquivo, QSettings::IniFormat);
        s.setValue(QStringLiteral("receita/host"), host);
    }

    // The links handed to the desktop's browser, in order; its size also shows how often the page
    // was opened.
    QList<QUrl> abertos;
    // As a member it is built before the constructor's body runs and before a test creates a form,
    // and it restores the environment only after the fixture's destructor body.
    SemNavegadorCnpj semNavegador;
};

// Reads the sample with "Dados" alone, without importing it, so the edits of the lookup form are
// compared one by one with the text.
TEST_F(ConsultaCnpjProdutosTest, TheResultTextFillsEachEditWithTheValueAfterItsLabel)
{
    TFrm_DetalhesClientes editor;
    TFrm_ConsultaCnpjReceita f(&editor);
    // A marker to recognise an edit that was left alone. The next line takes the label NÚMERO and
    // its 1500 out of the text, while NÚMERO DE INSCRIÇÃO stays; "ANTES" surviving shows that the
    // longer label is not taken for the shorter one.
    f.Edit_Numero->setText("ANTES");
    f.Memo_Dados->setPlainText(ResultadoCnpjExemplo().replace(QStringLiteral("NÚMERO\n1500\n"), QString()));
    f.BitBtn_Dados->click();
    const struct {
        QLineEdit* edit;
        QString valor;
    } casos[] = {
        {f.Edit_Nome, kNomeLongoCnpj.left(60)},   // cut to the width of its column
        {f.Edit_Inscricao, "11.222.333/0001-81"},
        {f.Edit_Endereco, "AVENIDA DOS ANDRADAS"},
        {f.Edit_Numero, "ANTES"},                 // a label the page does not show leaves its edit
        {f.Edit_Complemento, "SALA 2"},
        {f.Edit_Cep, "13.010-050"},
        {f.Edit_Bairro, "JARDIM SÃO PAULO"},
        {f.Edit_Minicipio, "CAMPINAS DO SUL"},    // blanks around the label and the value go
        {f.Edit_UF, "SP"},
        {f.edt_Fantasia, "FERRAGENS BOA VISTA"},
        {f.edt_email, "contato@boavista.com.br"},
        {f.Edit4, "01/02/2003"},
        {f.edt_fone, "(19) 3232-1000 / (19) 3232-2000"},   // the label on the last line sets nothing
        {f.Edit6, "ATIVA"},                       // the value after the last occurrence
        {f.Edit7, "03/11/2005"},
        {f.Edit8, ""},
    };
    // The object name in the message tells which edit failed, as the rows of the table share one
    // check.
    for (const auto& c : casos)
        EXPECT_EQ(c.edit->text(), c.valor) << c.edit->objectName().toStdString();
}

// The whole way from the client editor: its button opens the lookup, the handler pastes and reads
// the result, BitBtn2 carries it back, and the checks after the click look at what the editor
// received.
TEST_F(ConsultaCnpjProdutosTest, TheEditorsCnpjOpensThePageAndTheImportFillsTheCompanyPage)
{
    hostReceita("cnpj.exemplo.gov.br");
    noEditor(4, [&](TFrm_DetalhesClientes& f) {
        // A city code is put in beforehand so that the empty code expected at the end proves that
        // the import clears it. Otherwise the editor would show the name CAMPINAS DO SUL beside
        // the code of CAMPINAS.
        f.Edt_CidRes2->setText("1");
        // The handler is registered before the click that opens the form, because the click
        // returns only when the lookup is done with. pendingForms() at 0 afterwards shows that the
        // form really came up and the checks inside the handler ran.
        script.onForm<TFrm_ConsultaCnpjReceita>([&](TFrm_ConsultaCnpjReceita& c) {
            EXPECT_EQ(c.windowTitle(), "Consulta CNPJ na Receita Federal");
            EXPECT_EQ(c.Edit_CNPJ->text(), "11222333000181");
            // Shown with a CNPJ, the page opens at once in the desktop's browser, and the form
            // waits for its text.
            EXPECT_TRUE(c.UsaTextoColado());
            EXPECT_TRUE(c.BitBtn_Dados->isVisible());
            // A failed ASSERT leaves the handler here, before abertos[0] is read from an empty
            // list.
            ASSERT_EQ(abertos.size(), 1);
            EXPECT_EQ(abertos[0].toString(), "https://cnpj.exemplo.gov.br/PessoaJuridica/CNPJ/cnpjreva/Cnpjreva_Solicitacao2.asp");
            EXPECT_EQ(c.PageControl->currentWidget(), c.TabSheet_Dados);
            c.Memo_Dados->setPlainText(ResultadoCnpjExemplo());
            c.BitBtn_Dados->click();
            c.BitBtn2->click();
        });
        f.Btn_ConsultaCNPJReceita->click();
        EXPECT_EQ(script.pendingForms(), 0);
        // Only the digits are compared, so the punctuation that the edit shows does not matter.
        EXPECT_EQ(SoDigitos(f.Edt_Cgc->text()), "11222333000181");
        EXPECT_EQ(f.Edt_Nome2->text(), kNomeLongoCnpj.left(60));
        EXPECT_EQ(f.Edt_fantasia->text(), "FERRAGENS BOA VISTA");
        // The address is split after its first blank: "AVENIDA DOS ANDRADAS" gives the type
        // "AVENIDA ", blank included, and the street "DOS ANDRADAS".
        EXPECT_EQ(f.Edt_Lograj->currentText(), "AVENIDA ");
        EXPECT_EQ(f.Edt_EndRes2->text(), "DOS ANDRADAS");
        EXPECT_EQ(f.Edt_Numeroj->text(), "1500");
        EXPECT_EQ(f.Edt_Complementoj->text(), "SALA 2");
        EXPECT_EQ(SoDigitos(f.Edt_CepRes2->text()), "13010050");
        EXPECT_EQ(f.Edt_EstRes2->text(), "SP");
        EXPECT_EQ(f.LblUfJur->text(), "SAO PAULO");
        EXPECT_EQ(f.Edt_Email2->text(), "contato@boavista.com.br");
        // The single telephone value holds two numbers parted by a slash. The first, (19)
        // 3232-1000, goes to the telephone and the second, (19) 3232-2000, to the mobile.
        EXPECT_EQ(SoDigitos(f.Edt_Foneres2->text()), "1932321000");
        EXPECT_EQ(SoDigitos(f.Edt_CelRes2->text()), "1932322000");
        // The district registered without its accent is found; the city of another name is not.
        EXPECT_EQ(f.LblBaiJur->text(), "JARDIM SÃO PAULO");
        EXPECT_EQ(f.Edt_BaiRes2->text(), "7");
        EXPECT_EQ(f.LblCidJur->text(), "CAMPINAS DO SUL");
        EXPECT_EQ(f.Edt_CidRes2->text(), "");
    });
    // The import fills the edits and saves nothing: the stored name stays as it was until the
    // clerk saves the client.
    EXPECT_EQ(gravado("select NOME from CLIENTES where CDCLIE = 4"), QStringList{"EMPRESA SA"});
}

// A CNPJ with letters reaches the revenue's page as its fourteen characters, in upper case.
TEST_F(ConsultaCnpjProdutosTest, AnAlphanumericCnpjIsLookedUpWithItsLetters)
{
    // Twelve letters or digits followed by two check digits, stored without punctuation. The
    // editor shows it as 12.ABC.345/01DE-35, and the lookup must receive the bare fourteen
    // characters with no letter dropped.
    tdb.exec("update CLIENTES set CGC = '12ABC34501DE35' where CDCLIE = 4");
    hostReceita("cnpj.exemplo.gov.br");
    noEditor(4, [&](TFrm_DetalhesClientes& f) {
        EXPECT_EQ(f.Edt_Cgc->displayText(), "12.ABC.345/01DE-35");
        script.onForm<TFrm_ConsultaCnpjReceita>([&](TFrm_ConsultaCnpjReceita& c) {
            EXPECT_EQ(c.Edit_CNPJ->text(), "12ABC34501DE35");
            // Closed without reading or importing; the page was already opened when the form was
            // shown, which is the one link counted below.
            c.close();
        });
        f.Btn_ConsultaCNPJReceita->click();
        EXPECT_EQ(script.pendingForms(), 0);
        EXPECT_EQ(abertos.size(), 1);
    });
}

// A CNPJ typed into the lookup's box in lower case: its letters in upper case, a letter refused in
// the check places; the page opens and the pasted result brings the letters into the editor.
TEST_F(ConsultaCnpjProdutosTest, ALowerCaseCnpjTypedInTheBoxIsLookedUpInUpperCase)
{
    // With no CNPJ in the client the lookup comes up with an empty box and opens nothing by
    // itself, so the single link checked later can only come from the click on BitBtn_Home.
    tdb.exec("update CLIENTES set CGC = null where CDCLIE = 4");
    hostReceita("cnpj.exemplo.gov.br");
    noEditor(4, [&](TFrm_DetalhesClientes& f) {
        script.onForm<TFrm_ConsultaCnpjReceita>([&](TFrm_ConsultaCnpjReceita& c) {
            EXPECT_EQ(c.Edit_CNPJ->text(), "");
            EXPECT_TRUE(abertos.isEmpty());
            // The first twelve characters are accepted and raised to 12ABC34501DE. The "x" would
            // be the thirteenth, a check place where only digits go, so it is dropped and the "35"
            // typed next completes the number.
            QTest::keyClicks(c.Edit_CNPJ, "12abc34501dex");
            EXPECT_EQ(c.Edit_CNPJ->text(), "12ABC34501DE");
            QTest::keyClicks(c.Edit_CNPJ, "35");
            EXPECT_EQ(c.Edit_CNPJ->text(), "12ABC34501DE35");
            QTest::mouseClick(c.BitBtn_Home, Qt::LeftButton);
            ASSERT_EQ(abertos.size(), 1);
            QString resultado = ResultadoCnpjExemplo();
            // The sample carries a numeric CNPJ; it is swapped for the punctuated alphanumeric one
            // so that the editor's value can be seen to come from the pasted text, the client
            // having none.
            c.Memo_Dados->setPlainText(resultado.replace("11.222.333/0001-81", "12.ABC.345/01DE-35"));
            QTest::mouseClick(c.BitBtn_Dados, Qt::LeftButton);
            QTest::mouseClick(c.BitBtn2, Qt::LeftButton);
        });
        QTest::mouseClick(f.Btn_ConsultaCNPJReceita, Qt::LeftButton);
        EXPECT_EQ(script.pendingForms(), 0);
        EXPECT_EQ(f.Edt_Cgc->displayText(), "12.ABC.345/01DE-35");
        EXPECT_EQ(f.Edt_Nome2->text(), kNomeLongoCnpj.left(60));
    });
}

// The same sample through the suppliers' form, which writes to other edits of another editor. The
// expected values match those of the client's import, so a change to the shared reading should
// keep both tests in step.
TEST_F(ConsultaCnpjProdutosTest, TheSuppliersLookupFillsTheSupplierEditorsFields)
{
    TFrm_DetalhesFornec editor;
    // As in the client's test, a code that the import has to clear, since the city of the result
    // is not registered.
    editor.Edt_Cidade->setText("1");
    TFrm_ConsultaReceitaf c(&editor);
    c.Memo_Dados->setPlainText(ResultadoCnpjExemplo());
    c.BitBtn_Dados->click();
    c.BitBtn2->click();
    EXPECT_EQ(SoDigitos(editor.Edt_Cgc->text()), "11222333000181");
    EXPECT_EQ(editor.Edt_Razao->text(), kNomeLongoCnpj.left(60));
    EXPECT_EQ(editor.Edt_fantasia->text(), "FERRAGENS BOA VISTA");
    EXPECT_EQ(editor.edt_logra->currentText(), "AVENIDA ");
    EXPECT_EQ(editor.Edt_End->text(), "DOS ANDRADAS");
    EXPECT_EQ(editor.edt_numero->text(), "1500");
    EXPECT_EQ(editor.edt_complemento->text(), "SALA 2");
    EXPECT_EQ(SoDigitos(editor.Edt_Cep->text()), "13010050");
    EXPECT_EQ(editor.Edt_Estado->text(), "SP");
    EXPECT_EQ(editor.LblUfRes->text(), "SAO PAULO");
    EXPECT_EQ(editor.Edt_Email->text(), "contato@boavista.com.br");
    EXPECT_EQ(SoDigitos(editor.edt_Telef->text()), "1932321000");
    EXPECT_EQ(SoDigitos(editor.edt_Cel1->text()), "1932322000");
    EXPECT_EQ(editor.LblBaiRes->text(), "JARDIM SÃO PAULO");
    EXPECT_EQ(editor.edt_Bairro->text(), "7");
    EXPECT_EQ(editor.LblCidRes->text(), "CAMPINAS DO SUL");
    EXPECT_EQ(editor.Edt_Cidade->text(), "");
}

// The edit is set by hand and imported without reading a text, which leaves the split as the only
// thing tested.
TEST_F(ConsultaCnpjProdutosTest, AnAddressSplitsIntoStreetTypeAndStreetAtItsFirstBlank)
{
    TFrm_DetalhesClientes editor;
    const struct {
        const char* endereco;
        const char* tipo;
        // "RUA DAS FLORES" is cut after its first blank into "RUA " and "DAS FLORES". "RODOVIA"
        // has no blank, so all of it is the street and the type is empty. The editor is shared by
        // both rows, so the second also shows that the "RUA " left by the first is removed.
        const char* rua;
    } casos[] = {{"RUA DAS FLORES", "RUA ", "DAS FLORES"}, {"RODOVIA", "", "RODOVIA"}};
    for (const auto& c : casos) {
        TFrm_ConsultaCnpjReceita f(&editor);
        f.Edit_Endereco->setText(c.endereco);
        f.BitBtn2->click();
        EXPECT_EQ(editor.Edt_Lograj->currentText(), c.tipo);
        EXPECT_EQ(editor.Edt_EndRes2->text(), c.rua);
    }
}

// The setting may name a host and nothing else. A path, a user, a port, a script address or an
// empty value each give an invalid address, and the valid one is checked to use https.
TEST_F(ConsultaCnpjProdutosTest, OnlyAPlainHostNameOfTheSettingIsOpenedOverHttps)
{
    const struct {
        const char* host;
        bool valido;
    } casos[] = {{"servicos.receita.fazenda.gov.br", true}, {"exemplo.gov.br/outra", false}, {"usuario@exemplo.gov.br", false},
                 {"exemplo.gov.br:8080", false},             {"javascript:alert(1)", false}, {"", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.host);
        const QUrl u = PaginaCnpjReceita(QString::fromLatin1(c.host));
        EXPECT_EQ(u.isValid(), c.valido);
        if (c.valido) {
            EXPECT_EQ(u.scheme(), "https");
        }
    }
    // The same rule seen from the form: with a host that carries a path the button opens no link
    // and the clerk gets a message. The form is built without an editor, which is enough as
    // nothing is imported.
    hostReceita("exemplo.gov.br/../x");
    TFrm_ConsultaCnpjReceita f(nullptr);
    f.BitBtn_Home->click();
    EXPECT_TRUE(abertos.isEmpty());
    EXPECT_EQ(script.texts(), QStringList{"O endereço da página da Receita Federal nas configurações não é válido."});
}

// The revenue's pages as the lookup meets them, written as local files: the request page with its
// CNPJ field, a challenge the user must answer before the form goes (a box to tick) and the
// submit; the result page with each label over its value, the inscription being the CNPJ the
// request sent.
class ConsultaCnpjNavegadorTest : public AmbienteClientes {
protected:
    ConsultaCnpjNavegadorTest()
    {
        DefineAbridorDeLinks([this](const QUrl& u) {
            abertos << u;
            return true;
        });
        // The folders repeat the path of the revenue's address, because the form tells the request
        // page from the result page by the address.
        const QString pasta = dir.path() + QStringLiteral("/PessoaJuridica/CNPJ/cnpjreva");
        QDir().mkpath(pasta);
        // The inputs are placed at fixed pixels so that a test can click them by coordinates: the
        // box covers x 20 to 80 and the submit x 120 to 220, both y 20 to 60. An unanswered
        // challenge cancels the submit and writes to "aviso", which is how a test sees that the
        // form tried to send. The form uses GET, so the fields travel in the address, where the
        // result page finds the CNPJ.
        escreve(pasta + QStringLiteral("/Cnpjreva_Solicitacao2.asp.html"), QStringLiteral(R"html(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Emissão de Comprovante de Inscrição e de Situação Cadastral</title>
<style>body { margin: 0 } input { position: absolute; top: 20px; height: 40px }</style></head>
<body>
<form name="frmConsulta" method="get" action="Cnpjreva_Comprovante.asp.html" onsubmit="return respondido()">
<input type="hidden" name="origem" value="comprovante">
<input type="text" name="cnpj" maxlength="18" style="left: 300px; width: 200px">
<input type="checkbox" id="desafio" name="desafio" style="left: 20px; width: 60px">
<input type="submit" name="submit1" value="submit1" style="left: 120px; width: 100px">
</form>
<p id="aviso" style="margin-top: 100px"></p>
<script>
function respondido() {
    if (document.getElementById('desafio').checked)
        return true;
    document.getElementById('aviso').textContent = 'Responda ao desafio.';
    return false;
}
</script>
</body></html>
)html"));
        // The result page, laid out in table cells and blocks as the revenue's is.
        QString resultado = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Comprovante</title></head><body>\n"
                                           "<!-- comprovante-de-teste -->\n<table>\n");
        // The labels come from the form's own table of fields, so the page built here marks as
        // labels exactly the lines that the form looks for.
        QStringList rotulos;
        const TFrm_ConsultaCnpjReceita campos(nullptr);
        for (const CampoReceita& c : campos.CamposReceita())
            rotulos << c.rotulo;
        // CR LF is tried before LF alone, which keeps the CR of the street's line from ending up
        // in the page.
        const QStringList linhas = ResultadoCnpjExemplo().split(QRegularExpression(QStringLiteral("\r\n|\n")));
        // A label takes the following line into its own cell: for "UF" the cell holds "UF", a line
        // break and "SP", and the extra ++i then skips "SP" so that it is not written twice.
        for (int i = 0; i < linhas.size(); ++i) {
            const QString linha = linhas[i].toHtmlEscaped();
            // Lines that are no label get a cell of their own. So does the last line even when it
            // is a label, as the closing TELEFONE is, because there is no next line to take as its
            // value.
            if (!rotulos.contains(linhas[i].trimmed()) || i + 1 == linhas.size()) {
                resultado += QStringLiteral("<tr><td><b>%1</b></td></tr>\n").arg(linha);
                continue;
            }
            // The sample's own number is left out here; the script at the end of the page puts in
            // the one from the address. A CNPJ read from this page therefore proves what the
            // request really sent.
            const QString valor = linhas[i].trimmed() == QStringLiteral("NÚMERO DE INSCRIÇÃO")
                                      ? QStringLiteral("<b id=\"inscricao\"></b>")
                                      : QStringLiteral("<b>%1</b>").arg(linhas[i + 1].toHtmlEscaped());
            // Both texts are given in one arg() call, so a percent sign in the first could not be
            // taken for a place marker when the second is filled in.
            resultado += QStringLiteral("<tr><td><font size=\"1\">%1</font><br>%2</td></tr>\n").arg(linha, valor);
            ++i;
        }
        resultado += QStringLiteral("</table>\n<script>document.getElementById('inscricao').textContent = "
                                    "new URLSearchParams(location.search).get('cnpj');</script>\n</body></html>\n");
        escreve(pasta + QStringLiteral("/Cnpjreva_Comprovante.asp.html"), resultado);
        // Replaces the page's address for the whole program, so forms created from here on load
        // the local file; the destructor sets it back along with the link opener.
        DefinePaginaCnpjReceita(QUrl::fromLocalFile(pasta + QStringLiteral("/Cnpjreva_Solicitacao2.asp.html")));
    }
    ~ConsultaCnpjNavegadorTest() override
    {
        DefinePaginaCnpjReceita({});
        DefineAbridorDeLinks({});
    }

    // Returns nothing because ASSERT_TRUE needs a void function. The text goes out as UTF-8, the
    // charset that the pages declare, and the file is closed on return.
    static void escreve(const QString& arquivo, const QString& texto)
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto.toUtf8());
    }

    // What a script gives on the form's page, waited for.
    static QVariant naPagina(TConsultaCnpj& c, const QString& script)
    {
        // The page answers through a callback, later and from the event loop, so the wait has to
        // keep processing events. The separate flag is needed because a script may rightly give an
        // empty value, which could not be told from no answer yet.
        QVariant valor;
        bool veio = false;
        c.WebBrowser->page()->runJavaScript(script, [&](const QVariant& v) {
            valor = v;
            veio = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return veio; }, 5000)) << script.toStdString();
        return valor;
    }

    // A click of the user at a point of the page.
    static void clicaNaPagina(TConsultaCnpj& c, QPoint ponto)
    {
        // The web view hands its input to an inner widget, its focus proxy; a click sent to the
        // view itself might not reach the page. The view is the fallback while there is no proxy.
        QWidget* alvo = c.WebBrowser->focusProxy() ? c.WebBrowser->focusProxy() : c.WebBrowser;
        QTest::mouseClick(alvo, Qt::LeftButton, {}, ponto);
    }

    // Holds the pages and is removed with its contents when the fixture ends.
    QTemporaryDir dir;
    // Links passed to the desktop's browser. It stays empty as long as the form's own browser does
    // the work.
    QList<QUrl> abertos;
};

// The full round in the embedded browser: the form fills and sends the request, the page refuses
// it until the box is ticked, the user sends it again, and the result is read without a click on
// "Dados" and then imported.
TEST_F(ConsultaCnpjNavegadorTest, TheRequestIsFilledAndSentAndTheResultPageIsReadIntoTheEditor)
{
    noEditor(1, [&](TFrm_DetalhesClientes& f) {
        script.onForm<TFrm_ConsultaCnpjReceita>([&](TFrm_ConsultaCnpjReceita& c) {
            // Without a CNPJ in the editor nothing loads until "Acessar".
            EXPECT_EQ(c.Edit_CNPJ->text(), "");
            EXPECT_EQ(c.WebBrowser, nullptr);
            EXPECT_FALSE(c.UsaTextoColado());
            EXPECT_FALSE(c.BitBtn_Dados->isVisible());
            QTest::keyClicks(c.Edit_CNPJ, "11222333000181");
            QTest::mouseClick(c.BitBtn_Home, Qt::LeftButton);
            ASSERT_NE(c.WebBrowser, nullptr);
            EXPECT_EQ(c.PageControl->currentWidget(), c.TabSheet_Receita);

            // The request page: its elements listed, the CNPJ filled, the submit clicked; the
            // page holds it back until the challenge is answered.
            ASSERT_TRUE(QTest::qWaitFor([&] { return c.Memo_Dados->toPlainText().contains("submit1 >> submit1"); }, 10000));
            // One "name >> value" line per element. The CNPJ is still empty because the list is
            // made before the field is filled, and the box shows "on", the value a checkbox has
            // when none is given, ticked or not.
            EXPECT_EQ(c.Memo_Dados->toPlainText(), "origem >> comprovante\ncnpj >> \ndesafio >> on\nsubmit1 >> submit1");
            EXPECT_TRUE(c.Edit_url->text().endsWith("/Cnpjreva_Solicitacao2.asp.html")) << c.Edit_url->text().toStdString();
            // Text in "aviso" means that the submit was clicked and the page held it back, so the
            // CNPJ must already be in its field.
            ASSERT_TRUE(QTest::qWaitFor([&] { return naPagina(c, "document.getElementById('aviso').textContent").toString() != ""; }, 5000));
            EXPECT_EQ(naPagina(c, "document.forms[0].cnpj.value").toString(), "11222333000181");
            EXPECT_FALSE(c.Panel_Carregando->isVisible());
            EXPECT_TRUE(QTest::qWaitFor([&] { return c.Memo_Codigo->toPlainText().contains("name=\"frmConsulta\""); }, 5000));

            // The user answers the challenge and sends the request.
            clicaNaPagina(c, {50, 40});
            // The click is handled by the page in its own time. Sending before the box is seen
            // ticked could meet the refusal again.
            ASSERT_TRUE(QTest::qWaitFor([&] { return naPagina(c, "document.getElementById('desafio').checked").toBool(); }, 5000));
            clicaNaPagina(c, {170, 40});

            // The result page is recognised by its address and read.
            ASSERT_TRUE(QTest::qWaitFor([&] { return c.Edit_Nome->text() != ""; }, 10000));
            // The question mark after the file name shows that the page was reached by the GET
            // request and not by opening the file directly.
            EXPECT_TRUE(c.Edit_url->text().contains("Cnpjreva_Comprovante.asp.html?")) << c.Edit_url->text().toStdString();
            EXPECT_TRUE(c.Edit_url->text().contains("cnpj=11222333000181"));
            // Bare digits, not the sample's 11.222.333/0001-81: the page repeats the number it was
            // sent.
            EXPECT_EQ(c.Edit_Inscricao->text(), "11222333000181");
            EXPECT_EQ(c.Edit_Minicipio->text(), "CAMPINAS DO SUL");
            EXPECT_EQ(c.Edit6->text(), "ATIVA");
            // The text of the result has taken the place of the list of elements that the request
            // page left in the memo.
            EXPECT_TRUE(c.Memo_Dados->toPlainText().startsWith("REPÚBLICA FEDERATIVA DO BRASIL\n"));
            // "Código Fonte" shows the result page's own source.
            ASSERT_TRUE(QTest::qWaitFor([&] { return c.Memo_Codigo->toPlainText().contains("comprovante-de-teste"); }, 5000));
            // The file begins with a DOCTYPE line, but the source shown starts at the html
            // element.
            EXPECT_TRUE(c.Memo_Codigo->toPlainText().startsWith("<html>"));
            EXPECT_FALSE(c.Panel_Carregando->isVisible());
            EXPECT_TRUE(abertos.isEmpty());
            EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join(" | ").toStdString();
            QTest::mouseClick(c.BitBtn2, Qt::LeftButton);
        });
        QTest::mouseClick(f.Btn_ConsultaCNPJReceita, Qt::LeftButton);
        EXPECT_EQ(script.pendingForms(), 0);
        EXPECT_EQ(SoDigitos(f.Edt_Cgc->text()), "11222333000181");
        EXPECT_EQ(f.Edt_Nome2->text(), kNomeLongoCnpj.left(60));
        EXPECT_EQ(f.Edt_Lograj->currentText(), "AVENIDA ");
        EXPECT_EQ(f.Edt_EndRes2->text(), "DOS ANDRADAS");
        EXPECT_EQ(SoDigitos(f.Edt_CepRes2->text()), "13010050");
        // This fixture adds no district rows, so the name finds no code and the edit stays empty.
        EXPECT_EQ(f.Edt_BaiRes2->text(), "");
        EXPECT_EQ(f.LblCidJur->text(), "CAMPINAS DO SUL");
        EXPECT_EQ(SoDigitos(f.Edt_CelRes2->text()), "1932322000");
    });
}

// A CNPJ typed in lower case reaches the request page, and the result, with its letters in upper case.
TEST_F(ConsultaCnpjNavegadorTest, ALowerCaseCnpjTypedInTheBoxFillsThePageWithItsLetters)
{
    noEditor(1, [&](TFrm_DetalhesClientes& f) {
        script.onForm<TFrm_ConsultaCnpjReceita>([&](TFrm_ConsultaCnpjReceita& c) {
            QTest::keyClicks(c.Edit_CNPJ, "12abc34501de35");
            EXPECT_EQ(c.Edit_CNPJ->text(), "12ABC34501DE35");
            QTest::mouseClick(c.BitBtn_Home, Qt::LeftButton);
            ASSERT_NE(c.WebBrowser, nullptr);
            // Until the page has loaded the script finds no such element and gives no text, so
            // this one wait covers the loading, the filling and the refused submit.
            ASSERT_TRUE(QTest::qWaitFor([&] { return naPagina(c, "document.getElementById('aviso').textContent").toString() != ""; }, 10000));
            EXPECT_EQ(naPagina(c, "document.forms[0].cnpj.value").toString(), "12ABC34501DE35");
            clicaNaPagina(c, {50, 40});
            ASSERT_TRUE(QTest::qWaitFor([&] { return naPagina(c, "document.getElementById('desafio').checked").toBool(); }, 5000));
            clicaNaPagina(c, {170, 40});
            ASSERT_TRUE(QTest::qWaitFor([&] { return c.Edit_Nome->text() != ""; }, 10000));
            // The letters must survive three steps: typed into the box, filled into the page and
            // sent in the address. The next check adds the way back from the result page.
            EXPECT_TRUE(c.Edit_url->text().contains("cnpj=12ABC34501DE35")) << c.Edit_url->text().toStdString();
            EXPECT_EQ(c.Edit_Inscricao->text(), "12ABC34501DE35");
            QTest::mouseClick(c.BitBtn2, Qt::LeftButton);
        });
        QTest::mouseClick(f.Btn_ConsultaCNPJReceita, Qt::LeftButton);
        EXPECT_EQ(script.pendingForms(), 0);
        EXPECT_EQ(f.Edt_Cgc->displayText(), "12.ABC.345/01DE-35");
    });
}

// Here the form's action is its own page and nothing holds the submit back, so each sending would
// bring the request page again.
TEST_F(ConsultaCnpjNavegadorTest, ARequestPageThatComesBackIsFilledAgainButSentOnlyOnce)
{
    // A page that sends the request to itself, as the revenue's returns it when the challenge was
    // not answered: sent again and again, the form would never stop loading it.
    const QString pasta = dir.path() + QStringLiteral("/volta/PessoaJuridica/CNPJ/cnpjreva");
    QDir().mkpath(pasta);
    escreve(pasta + QStringLiteral("/Cnpjreva_Solicitacao2.asp.html"),
            QStringLiteral("<html><body><form method=\"get\" action=\"Cnpjreva_Solicitacao2.asp.html\">"
                           "<input name=\"cnpj\"><input type=\"submit\" name=\"submit1\" value=\"submit1\"></form></body></html>"));
    // Set after the fixture's constructor has named its own page and before the form is shown,
    // which is when the address is used.
    DefinePaginaCnpjReceita(QUrl::fromLocalFile(pasta + QStringLiteral("/Cnpjreva_Solicitacao2.asp.html")));
    TFrm_DetalhesClientes editor;
    TFrm_ConsultaCnpjReceita c(&editor);
    c.Edit_CNPJ->setText("11222333000181");
    // Attached before show(), so that the first address is counted too.
    QSignalSpy enderecos(c.Edit_url, &QLineEdit::textChanged);
    c.show();   // shown with a CNPJ, the page opens at once
    ASSERT_NE(c.WebBrowser, nullptr);
    // Two lists in the memo mean two loads: the first page is listed, filled and sent, and the
    // page that comes back is listed and filled once more.
    ASSERT_TRUE(QTest::qWaitFor([&] { return c.Memo_Dados->toPlainText().count("submit1 >> submit1") == 2; }, 10000));
    // Leaves time for a third load to show up. Without this pause the count of 2 below could be
    // checked before a repeated sending had arrived.
    QTest::qWait(400);
    ASSERT_EQ(enderecos.count(), 2);
    // The pair submit1=submit1 is in the address only because the button itself was clicked; a
    // form sent by script would leave the button's name out.
    EXPECT_TRUE(c.Edit_url->text().contains("cnpj=11222333000181&submit1=submit1")) << c.Edit_url->text().toStdString();
    EXPECT_EQ(naPagina(c, "document.forms[0].cnpj.value").toString(), "11222333000181");
    // The CNPJ is empty in the second list as well, since the returned page starts with a blank
    // field and is again listed before it is filled.
    EXPECT_EQ(c.Memo_Dados->toPlainText(), "cnpj >> \nsubmit1 >> submit1\ncnpj >> \nsubmit1 >> submit1");
}

// The other way into pasted text: the embedded browser starts, but its page fails to load. The
// supplier's form is used, and the user goes on by hand to the import.
TEST_F(ConsultaCnpjNavegadorTest, APageThatCannotBeReachedLeavesThePastedTextAsTheWay)
{
    // A loopback port nobody listens on: the connection is refused at once, no network involved.
    quint16 porta = 0;
    {
        // The system picks a free port, and the server is closed at the end of this block, so the
        // address built below points to a port that was just released.
        QTcpServer livre;
        ASSERT_TRUE(livre.listen(QHostAddress::LocalHost));
        porta = livre.serverPort();
    }
    const QUrl pagina(QStringLiteral("http://127.0.0.1:%1/PessoaJuridica/CNPJ/cnpjreva/Cnpjreva_Solicitacao2.asp").arg(porta));
    DefinePaginaCnpjReceita(pagina);
    TFrm_DetalhesFornec editor;
    TFrm_ConsultaReceitaf c(&editor);
    c.show();
    // Shown without a CNPJ, the form creates no browser until "Acessar" is clicked.
    EXPECT_EQ(c.WebBrowser, nullptr);
    QTest::keyClicks(c.Edit_CNPJ, "11222333000181");
    QTest::mouseClick(c.BitBtn_Home, Qt::LeftButton);
    // The refusal reaches the form through the event loop, so the switch to pasted text has to be
    // waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return c.UsaTextoColado(); }, 10000));
    EXPECT_TRUE(c.Panel_Colar->isVisible());
    EXPECT_TRUE(c.BitBtn_Dados->isVisible());
    EXPECT_TRUE(c.BitBtn_Dados->isEnabled());
    EXPECT_FALSE(c.Panel_Carregando->isVisible());
    // The address stays on show after the failure, and the button hands the same one to the
    // desktop's browser.
    EXPECT_EQ(c.Edit_url->text(), pagina.toString());
    EXPECT_EQ(c.Edit_Nome->text(), "");
    QTest::mouseClick(c.BitBtn_Navegador, Qt::LeftButton);
    EXPECT_EQ(abertos, QList<QUrl>{pagina});
    EXPECT_EQ(c.PageControl->currentWidget(), c.TabSheet_Dados);
    // The user pastes the result page's text from the desktop's browser and reads it.
    c.Memo_Dados->clear();
    // The text goes in through the clipboard and Ctrl+V, as the user would do it, which also
    // proves that the memo takes keyboard input in this state.
    QGuiApplication::clipboard()->setText(ResultadoCnpjExemplo());
    QTest::keyClick(c.Memo_Dados, Qt::Key_V, Qt::ControlModifier);
    QTest::mouseClick(c.BitBtn_Dados, Qt::LeftButton);
    EXPECT_EQ(c.Edit_Nome->text(), kNomeLongoCnpj.left(60));
    EXPECT_EQ(c.Edit_Inscricao->text(), "11.222.333/0001-81");
    QTest::mouseClick(c.BitBtn2, Qt::LeftButton);
    EXPECT_EQ(editor.Edt_Razao->text(), kNomeLongoCnpj.left(60));
    EXPECT_EQ(editor.edt_numero->text(), "1500");
}

// Chromium refuses to run as root with its sandbox on, so the form must decide before starting it.
// The test builds the form under both settings and never loads a page.
TEST_F(ConsultaCnpjNavegadorTest, AsRootWithChromiumsSandboxOnTheBrowserIsNotStartedAndTheTextIsPasted)
{
    // Chromium would end the whole program there; the sandbox stays the user's to switch off.
    const QByteArray sandbox = qgetenv("QTWEBENGINE_DISABLE_SANDBOX"), opcoes = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    {
        TFrm_ConsultaCnpjReceita c(nullptr);
        // The expected value follows the user who runs the tests: as root the form must use pasted
        // text, as an ordinary user it must not. The test is thus valid in both cases.
        EXPECT_EQ(c.UsaTextoColado(), geteuid() == 0);
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-sandbox");
        // A second form is needed to see the changed flags. With --no-sandbox the embedded browser
        // is allowed, even for root.
        TFrm_ConsultaCnpjReceita semSandbox(nullptr);
        EXPECT_FALSE(semSandbox.UsaTextoColado());
    }
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", sandbox);
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", opcoes);
}

// Without the page's own renderer nothing opens the page: the form says so, and the button of the
// desktop's browser is the way on.
TEST_F(ConsultaCnpjNavegadorTest, WithoutItsOwnPageTheFormSaysItCouldNotOpenItAndOffersTheDesktopsBrowser)
{
    // Kept as a byte array because a null one means that the variable was not set, which the end
    // of the test uses to choose between removing it and writing it back.
    const QByteArray processo = qgetenv("QTWEBENGINE_PROCESS_PATH");
    qputenv("QTWEBENGINE_PROCESS_PATH", dir.filePath(QStringLiteral("nao-existe")).toLocal8Bit());
    {
        // Built after the path has been pointed at a file that does not exist; the block destroys
        // the form before the variable is restored.
        TFrm_ConsultaCnpjReceita c(nullptr);
        c.show();
        EXPECT_TRUE(c.UsaTextoColado());
        EXPECT_EQ(c.WebBrowser, nullptr);
        EXPECT_EQ(c.Lbl_Colar->text(),
                  "Não foi possível abrir a página da Receita Federal nesta janela. Clique em \"Abrir no navegador\" (se "
                  "nenhum navegador abrir, abra num navegador o endereço abaixo), faça a consulta, selecione todo o texto da "
                  "página do comprovante, copie-o, cole-o na aba \"Dados\" e clique em \"Dados\".");
        EXPECT_TRUE(c.BitBtn_Navegador->isVisible());
        QTest::mouseClick(c.BitBtn_Navegador, Qt::LeftButton);
        EXPECT_EQ(abertos.size(), 1);
        // The tab the text is pasted on shows the way and the address too.
        EXPECT_EQ(c.PageControl->currentWidget(), c.TabSheet_Dados);
        EXPECT_TRUE(c.Lbl_Colar->isVisible());
        EXPECT_TRUE(c.Edit_url->isVisible());
        EXPECT_FALSE(c.Edit_url->text().isEmpty());

        // A desktop without a browser that takes the page: the clerk is told, with the address.
        DefineAbridorDeLinks([](const QUrl&) { return false; });
        // Drops earlier messages, so the single one expected next belongs to the click that
        // follows.
        script.clearMessages();
        QTest::mouseClick(c.BitBtn_Navegador, Qt::LeftButton);
        ASSERT_EQ(script.texts().size(), 1);
        EXPECT_TRUE(script.texts().first().startsWith("Não foi possível abrir a página da Receita Federal no navegador do computador."));
        // The message repeats the address, so the clerk can type it into a browser elsewhere.
        EXPECT_TRUE(script.texts().first().contains(c.Edit_url->text()));
    }
    if (processo.isNull())
        qunsetenv("QTWEBENGINE_PROCESS_PATH");
    else
        qputenv("QTWEBENGINE_PROCESS_PATH", processo);
}

// Goes through the four codes on the products page and then the lookup of products, and compares
// the table at the end, so a refused code that was saved after all would show up as an extra row.
TEST_F(ConsultaCnpjProdutosTest, AProductIsLinkedToTheClientOnceAndOnlyWhenItExists)
{
    noEditor(1, [&](TFrm_DetalhesClientes& f) {
        f.PageControle->setCurrentWidget(f.TsProdutos);
        // Lets the events caused by the change of page be handled before its button is used.
        QCoreApplication::processEvents();
        struct Caso {
            const char* codigo;
            const char* mensagem;   // null: linked
        };
        // The order matters: "p1" is linked first, stored as P1, and only then can "P1" be refused
        // as a repeat.
        const Caso casos[] = {
            {"", "O código do produto não pode ser deixado em branco."},
            {"ZZ", "O código do produto não foi cadastrado."},
            {"p1", nullptr},
            {"P1", "Este produto já está cadastrado neste cliente."},
        };
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.codigo);
            script.clearMessages();
            script.onForm<TFrm_DetalhesProdClientes>([&](TFrm_DetalhesProdClientes& d) {
                digita(d.Edt_CdMrc, QString::fromLatin1(c.codigo));
                d.TFrame21->Btn_Salvar->click();
                // After a refusal the form stays open and has to be left through its exit button.
                // In the accepted case saving closes it, so nothing more is clicked.
                if (c.mensagem) {
                    EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(c.mensagem)});
                    d.TFrame21->_SairGrp->click();
                }
            });
            f.BtnIncluirProduto->click();
            EXPECT_EQ(script.pendingForms(), 0);
        }
        EXPECT_EQ(f.Qr_ProdCli->fieldByName("DESCRMERC").asString(), "PARAFUSO");

        // The lookup offers the active products only, and its choice is linked.
        script.onForm<TFrm_DetalhesProdClientes>([&](TFrm_DetalhesProdClientes& d) {
            // Registered from inside the first handler because the lookup opens on top of the
            // product form, and before the click on BtnMercIni that brings it up.
            script.onForm<TFrm_TelaCampo>([&](TFrm_TelaCampo& t) {
                EXPECT_EQ(t.windowTitle(), "Produtos");
                EXPECT_FALSE(t.IBQuery1->locate("CDMRC", "P3"));
                // This search must come last: it leaves the query on P2, and Escolha() takes the
                // current row.
                EXPECT_TRUE(t.IBQuery1->locate("CDMRC", "P2"));
                t.Escolha();
            });
            d.BtnMercIni->click();
            EXPECT_EQ(d.Edt_CdMrc->text(), "P2");
            EXPECT_EQ(d.LblDsProduto->text(), "PORCA");
            d.TFrame21->Btn_Salvar->click();
        });
        f.BtnIncluirProduto->click();
        EXPECT_EQ(script.pendingForms(), 0);
    });
    // Client 1 has each product once, which shows that the refused codes wrote nothing, and P2 now
    // belongs to two clients: the repeat is judged per client.
    EXPECT_EQ(gravado("select CDCLIE, CDMRC from PRODUTOSCLIENTE order by CDCLIE, CDMRC"), (QStringList{"1|P1", "1|P2", "2|P2"}));
}

} // namespace
