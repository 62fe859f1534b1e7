/*
 * Looks up a company by its CNPJ on the revenue's public page and carries the answer into the
 * client editor. An access loads the request page in an embedded browser made on demand; the load
 * events then drive the rest: the request page is filled and submitted, the result page's text is
 * split into lines and matched against the labels kept in the edits' tooltips. Scripts answer
 * later, so each one remembers the page counter it was asked under and its answer is dropped once
 * the counter has moved. Without a usable browser, or after a failed request page, the form
 * switches to pasted text, which goes through the same line reader. The base class does all this
 * and leaves only the copy into the editor to its derived form.
 */
#include "partners/Unit_ConsultaCnpjReceita.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/UnitUtil.h"
#include "core/senha.h"
#include "partners/TelaClientes.h"
#include "platform/Caminhos.h"
#include "platform/Links.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSettings>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <unistd.h>

// Not owning: the form's destructor sets it back to null, but only when it still points to that
// very form.
TFrm_ConsultaCnpjReceita* Frm_ConsultaCnpjReceita = nullptr;

namespace {

const QString kHostReceitaPadrao = QStringLiteral("servicos.receita.fazenda.gov.br");
const QString kCaminhoSolicitacaoReceita = QStringLiteral("/PessoaJuridica/CNPJ/cnpjreva/Cnpjreva_Solicitacao2.asp");
// These two names are searched for anywhere in a loaded page's address and decide what the form
// does with it: the first one starts the fill, the second one the reading of the result.
const QString kMarcaSolicitacaoReceita = QStringLiteral("Cnpjreva_Solicitacao2.asp");
const QString kMarcaComprovanteReceita = QStringLiteral("Cnpjreva_Comprovante.asp");

QUrl& paginaCnpjDeTeste()
{
    // An empty QUrl is not valid, and that is what stands for "no page set": PaginaSolicitacao
    // then falls back to the setting's host.
    static QUrl pagina;
    return pagina;
}

// Chromium's helper process is what renders the pages; without it the engine would stop the whole
// program at the first page, so the form does not make its browser at all.
bool navegadorEmbutidoCnpjDisponivel()
{
    // A path given in the environment is the only candidate, so a wrong one there means no browser
    // even if the helper stands in one of the usual places. Without it, Qt's own directory and the
    // program's are both tried.
    QStringList candidatos;
    const QString indicado = qEnvironmentVariable("QTWEBENGINE_PROCESS_PATH");
    if (!indicado.isEmpty())
        candidatos << indicado;
    else
        candidatos << QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + QStringLiteral("/QtWebEngineProcess")
                   << QCoreApplication::applicationDirPath() + QStringLiteral("/QtWebEngineProcess");
    bool achou = false;
    for (const QString& c : candidatos) {
        const QFileInfo f(c);
        achou = achou || (f.isFile() && f.isExecutable());
    }
    if (!achou)
        return false;
    // As root Chromium refuses its sandbox and ends the whole program; the sandbox is switched off
    // only by whoever runs it so.
    if (geteuid() == 0) {
        // Any one of three signs is enough: the variable that disables the sandbox (whatever its
        // value), the switch inside Chromium's flags, or the switch as an argument of its own on
        // the command line.
        const QString semSandbox = QStringLiteral("--no-sandbox");
        return qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX") || qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").contains(semSandbox)
               || QCoreApplication::arguments().contains(semSandbox);
    }
    return true;
}

// The page's own alerts and questions go through the system's message box like every other.
class PaginaNavegadorCnpj : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    void javaScriptAlert(const QUrl&, const QString& msg) override { AvisoUsuario(msg, QStringLiteral("OK"), QStringLiteral("I")); }
    bool javaScriptConfirm(const QUrl&, const QString& msg) override { return AvisoUsuario(msg, QStringLiteral("OC"), QStringLiteral("P")); }
    // A prompt is answered as if cancelled, without showing anything; the page's script gets null.
    bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) override { return false; }
};

// A text as a JavaScript literal: whatever the text holds stays a string of the script.
QString literalJsCnpj(const QString& texto)
{
    // QJsonDocument takes an array or an object at its top, not a bare string, so the text is
    // wrapped in an array and the brackets are cut off again. 12ABC becomes ["12ABC"], 9 bytes;
    // the 7 from position 1 are "12ABC" with its quotes, and quotes or backslashes in the text
    // come out escaped.
    const QByteArray json = QJsonDocument(QJsonArray{texto}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(json.mid(1, json.size() - 2));
}

} // namespace

void DefinePaginaCnpjReceita(const QUrl& pagina)
{
    paginaCnpjDeTeste() = pagina;
}

QUrl PaginaCnpjReceita(const QString& host)
{
    // A host name only: no scheme, port, path, user or query can come in through the setting.
    static const QRegularExpression nome(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?(\\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)+$"));
    // At least one dot is required, so a single word such as "localhost" is refused, as is
    // "exemplo.gov.br:8080" for its colon. The empty QUrl returned then is what the callers test
    // with isValid().
    if (!nome.match(host.trimmed()).hasMatch())
        return {};
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(host.trimmed());
    url.setPath(kCaminhoSolicitacaoReceita);
    return url;
}

QString HostCnpjReceita()
{
    QSettings s(caminhos::conexaoIni(), QSettings::IniFormat);
    // The default stands in only for a missing key. A key present but empty comes back empty, and
    // PaginaCnpjReceita refuses it.
    return s.value(QStringLiteral("receita/host"), kHostReceitaPadrao).toString();
}

void LeResultadoReceita(const QStringList& linhas, const QList<CampoReceita>& campos)
{
    // Stops one line short of the end, since the last line has no line after it to be its value.
    // The step is one line, not two, so a value line is itself compared with the labels on the
    // next turn.
    for (int i = 0; i + 1 < linhas.size(); ++i) {
        const QString linha = linhas[i].trimmed();
        for (const CampoReceita& c : campos) {
            const QString rotulo = c.rotulo.trimmed();
            // The value is plain text: the edit keeps no more than its width.
            if (!rotulo.isEmpty() && rotulo == linha) {
                // setText works on these edits although they are read only; that flag stops the
                // user alone. The width is the edit's own maxLength, so the table in the
                // constructor also decides how much of a value is kept.
                c.edit->setText(linhas[i + 1].trimmed().left(c.edit->maxLength()));
                c.edit->setCursorPosition(0);   // a long name shows its beginning
            }
        }
    }
}

TConsultaCnpj::TConsultaCnpj(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Consulta CNPJ na Receita Federal"));
    auto* layout = new QVBoxLayout(this);

    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Cnpj"), this));
    Edit_CNPJ = new QLineEdit(this);
    Edit_CNPJ->setObjectName(QStringLiteral("Edit_CNPJ"));
    Edit_CNPJ->setMaxLength(14);
    // The CNPJ's characters without punctuation: letters or digits in its first twelve places (kept in
    // upper case), digits in the two check places.
    Edit_CNPJ->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9A-Za-z]{0,12}|[0-9A-Za-z]{12}[0-9]{0,2}")), Edit_CNPJ));
    ForcaMaiusculas(Edit_CNPJ);
    topo->addWidget(Edit_CNPJ);
    auto botao = [&](const char* nome, const char* texto) {
        auto* b = new QPushButton(QString::fromUtf8(texto), this);
        b->setObjectName(QString::fromLatin1(nome));
        // In a QDialog push buttons are auto-default, and Enter in the CNPJ edit would click one
        // of them.
        b->setAutoDefault(false);
        return b;
    };
    BitBtn_Home = botao("BitBtn_Home", "Acessar");
    BitBtn_Preencher = botao("BitBtn_Preencher", "Preencher");
    BitBtn_Dados = botao("BitBtn_Dados", "Dados");
    BitBtn_Codigo = botao("BitBtn_Codigo", "Codigo Fonte");
    BitBtn1 = botao("BitBtn1", "Sair");
    topo->addWidget(BitBtn_Home);
    topo->addWidget(BitBtn_Preencher);
    topo->addWidget(BitBtn_Dados);
    topo->addWidget(BitBtn_Codigo);
    topo->addStretch();
    topo->addWidget(BitBtn1);
    layout->addLayout(topo);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    // Made without a parent: addTab below hands it to the tab widget, which then owns it.
    TabSheet_Receita = new QWidget;
    TabSheet_Receita->setObjectName(QStringLiteral("TabSheet_Receita"));
    auto* receita = new QVBoxLayout(TabSheet_Receita);
    // The way by the desktop's browser stands above the tabs: it is read on "Dados", where the
    // text is pasted, as on the revenue's tab.
    Panel_Colar = new QWidget(this);
    Panel_Colar->setObjectName(QStringLiteral("Panel_Colar"));
    auto* colar = new QHBoxLayout(Panel_Colar);
    colar->setContentsMargins(0, 0, 0, 0);
    Lbl_Colar = new QLabel(Panel_Colar);
    Lbl_Colar->setWordWrap(true);
    colar->addWidget(Lbl_Colar, 1);
    BitBtn_Navegador = botao("BitBtn_Navegador", "Abrir no navegador");
    colar->addWidget(BitBtn_Navegador);
    layout->addWidget(Panel_Colar);
    Edit_url = new QLineEdit(this);
    Edit_url->setObjectName(QStringLiteral("Edit_url"));
    Edit_url->setReadOnly(true);
    layout->addWidget(Edit_url);
    // The browser and, over it, the notice of a page on its way share one cell.
    celulaPagina_ = new QGridLayout;
    Panel_Carregando = new QLabel(QStringLiteral("Carregando ..."), TabSheet_Receita);
    Panel_Carregando->setObjectName(QStringLiteral("Panel_Carregando"));
    Panel_Carregando->setAlignment(Qt::AlignCenter);
    // The label lies over the browser; without a filled background the page would show through the
    // text.
    Panel_Carregando->setAutoFillBackground(true);
    Panel_Carregando->setFrameShape(QFrame::Box);
    Panel_Carregando->setMinimumSize(160, 40);
    Panel_Carregando->hide();
    celulaPagina_->addWidget(Panel_Carregando, 0, 0, Qt::AlignCenter);
    receita->addLayout(celulaPagina_, 1);
    PageControl->addTab(TabSheet_Receita, QStringLiteral("Receita Federal"));
    // A tab holding only its memo.
    auto abaDeTexto = [this](QWidget*& aba, const char* nomeAba, QPlainTextEdit*& memo, const char* nomeMemo, const char* titulo) {
        // Both pointers come in by reference, so the form's own members are set here; they hold
        // nothing usable before this call.
        aba = new QWidget;
        aba->setObjectName(QString::fromLatin1(nomeAba));
        auto* l = new QVBoxLayout(aba);
        memo = new QPlainTextEdit(aba);
        memo->setObjectName(QString::fromLatin1(nomeMemo));
        l->addWidget(memo);
        PageControl->addTab(aba, QString::fromUtf8(titulo));
    };
    abaDeTexto(TabSheet_Codigo, "TabSheet_Codigo", Memo_Codigo, "Memo_Codigo", "Código Fonte");
    // Only the source memo is locked. The one of "Dados" must stay editable, because the user
    // pastes the result page's text there.
    Memo_Codigo->setReadOnly(true);
    abaDeTexto(TabSheet_Dados, "TabSheet_Dados", Memo_Dados, "Memo_Dados", "Dados");
    layout->addWidget(PageControl, 1);

    auto* painel = new QWidget(this);
    painel->setObjectName(QStringLiteral("Panel_Cadastro"));
    auto* g = new QGridLayout(painel);
    // One row for each edit of the bottom panel: the member to set, its object name, the caption
    // shown, the page's label and the greatest length. An edit added here is read from the page
    // only if CamposReceita lists it too.
    struct EditReceita {
        QLineEdit** edit;
        const char* nome;
        const char* legenda;
        const char* rotulo;
        int largura;
    };
    // The widths are those of the client editor's edits the values go to.
    const EditReceita edits[] = {
        {&Edit_Nome, "Edit_Nome", "Nome", "NOME EMPRESARIAL", 60},
        {&Edit_Inscricao, "Edit_Inscricao", "CNPJ", "NÚMERO DE INSCRIÇÃO", 18},
        {&Edit_Endereco, "Edit_Endereco", "Endereço", "LOGRADOURO", 53},
        {&Edit_Numero, "Edit_Numero", "Nº", "NÚMERO", 10},
        {&Edit_Complemento, "Edit_Complemento", "Compl.", "COMPLEMENTO", 20},
        {&Edit_Cep, "Edit_Cep", "Cep", "CEP", 10},
        {&Edit_Bairro, "Edit_Bairro", "Bairro", "BAIRRO/DISTRITO", 60},
        {&Edit_Minicipio, "Edit_Minicipio", "Municipio", "MUNICÍPIO", 60},
        {&Edit_UF, "Edit_UF", "UF", "UF", 2},
        {&edt_Fantasia, "edt_Fantasia", "Fantasia", "TÍTULO DO ESTABELECIMENTO (NOME DE FANTASIA)", 60},
        {&edt_email, "edt_email", "E-mail", "ENDEREÇO ELETRÔNICO", 50},
        {&Edit4, "Edit4", "Dt.Abertura", "COMPROVANTE DE INSCRIÇÃO E DE SITUAÇÃO CADASTRAL DATA DE ABERTURA", 10},
        {&edt_fone, "edt_fone", "Telefone", "TELEFONE", 40},
        {&Edit6, "Edit6", "Situção Cadastral", "SITUAÇÃO CADASTRAL", 40},
        {&Edit7, "Edit7", "Dt.Situação cadastral", "DATA DA SITUAÇÃO CADASTRAL", 10},
        {&Edit8, "Edit8", "CNAE Principal", "CÓDIGO E DESCRIÇÃO DA ATIVIDADE ECONÔMICA PRINCIPAL", 200},
        {&Edit9, "Edit9", "CNAE Secundário", "CÓDIGO E DESCRIÇÃO DAS ATIVIDADES ECONÔMICAS SECUNDÁRIAS", 200},
    };
    int i = 0;
    for (const EditReceita& e : edits) {
        auto* edit = new QLineEdit(painel);
        edit->setObjectName(QString::fromLatin1(e.nome));
        edit->setReadOnly(true);
        edit->setMaxLength(e.largura);
        // More than a hint: CamposReceita takes the label back from this tooltip, and it must
        // equal the page's line exactly, accents and capitals included. Changing the text stops
        // that value from being found.
        edit->setToolTip(QString::fromUtf8(e.rotulo));
        *e.edit = edit;
        // Three pairs of caption and edit fill a row. The eighth edit, i = 7, goes to row 2 with
        // its caption in column 2 and the edit in column 3.
        const int linha = i / 3, coluna = (i % 3) * 2;
        g->addWidget(new QLabel(QString::fromUtf8(e.legenda), painel), linha, coluna);
        g->addWidget(edit, linha, coluna + 1);
        ++i;
    }
    BitBtn2 = new QPushButton(QStringLiteral("Importar Dados"), painel);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setAutoDefault(false);
    // After the loop i is the number of edits, 17, so the button goes to row 17 / 3 + 1 = 6, just
    // below the last edits in row 5, under the rightmost edit column.
    g->addWidget(BitBtn2, i / 3 + 1, 5);
    layout->addWidget(painel);

    connect(BitBtn_Home, &QPushButton::clicked, this, &TConsultaCnpj::BitBtn_HomeClick);
    connect(BitBtn_Preencher, &QPushButton::clicked, this, &TConsultaCnpj::BitBtn_PreencherClick);
    connect(BitBtn_Dados, &QPushButton::clicked, this, &TConsultaCnpj::BitBtn_DadosClick);
    connect(BitBtn_Codigo, &QPushButton::clicked, this, &TConsultaCnpj::BitBtn_CodigoClick);
    connect(BitBtn_Navegador, &QPushButton::clicked, this, &TConsultaCnpj::AbreNoNavegador);
    connect(BitBtn2, &QPushButton::clicked, this, &TConsultaCnpj::BitBtn2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);

    // The form drives its fill and source steps by itself; "Dados" is the user's only where the
    // text is pasted.
    for (QPushButton* b : {BitBtn_Preencher, BitBtn_Dados, BitBtn_Codigo}) {
        b->setEnabled(false);
        b->hide();
    }
    // Has to come after the loop that hides the three buttons and after all widgets are made:
    // PassaATextoColado shows and enables "Dados" again, and the loop would undo that.
    navegadorDisponivel_ = navegadorEmbutidoCnpjDisponivel();
    if (navegadorDisponivel_) {
        Panel_Colar->hide();
        Edit_url->hide();
    } else {
        PassaATextoColado();
    }
    resize(980, 640);
}

TConsultaCnpj::~TConsultaCnpj()
{
    // The page goes before its profile, while the form is still whole for what it reports.
    delete WebBrowser;
    WebBrowser = nullptr;
    // The page is a child of the view and went with it; a profile must outlive the pages that use
    // it. Both pointers are still null if no access was made, and deleting null does nothing.
    delete perfil_;
}

QList<CampoReceita> TConsultaCnpj::CamposReceita() const
{
    QList<CampoReceita> campos;
    for (QLineEdit* e : {Edit_Nome, Edit_Inscricao, Edit_Endereco, Edit_Numero, Edit_Complemento, Edit_Cep, Edit_Bairro,
                         Edit_Minicipio, Edit_UF, edt_Fantasia, edt_email, Edit4, edt_fone, Edit6, Edit7, Edit8, Edit9})
        campos.append({e, e->toolTip()});
    return campos;
}

void TConsultaCnpj::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A show event comes again when a hidden or minimized form returns; only the first one may
    // start an access. A caller that fills Edit_CNPJ before showing the form gets the lookup
    // without a click.
    if (mostrada_)
        return;
    mostrada_ = true;
    if (!Edit_CNPJ->text().isEmpty())
        BitBtn_HomeClick();
}

QUrl TConsultaCnpj::PaginaSolicitacao()
{
    if (paginaCnpjDeTeste().isValid())
        return paginaCnpjDeTeste();
    return PaginaCnpjReceita(HostCnpjReceita());
}

void TConsultaCnpj::BitBtn_HomeClick()
{
    const QUrl pagina = PaginaSolicitacao();
    if (!pagina.isValid()) {
        AvisoUsuario(QStringLiteral("O endereço da página da Receita Federal nas configurações não é válido."), QStringLiteral("OK"),
                     QStringLiteral("I"));
        return;
    }
    if (!navegadorDisponivel_) {
        // The address is put in the edit and the same page opens in the desktop's browser; neither
        // the load events nor the submit flag play a part on this way.
        Edit_url->setText(pagina.toString());
        AbreNoNavegador();
        return;
    }
    CriaNavegador();
    // Set before the load, because the fill that runs when the page completes consumes it. This is
    // the only place that sets it, so each "Acessar" allows one submit.
    enviaSolicitacao_ = true;
    PageControl->setCurrentWidget(TabSheet_Receita);
    WebBrowser->load(pagina);
}

void TConsultaCnpj::CriaNavegador()
{
    // Later accesses reuse the same view and profile, so the signals are connected once and the
    // session's cookies last as long as the form.
    if (WebBrowser)
        return;
    // A profile of its own, kept in memory only: no cookie or page of the revenue's stays on disk.
    perfil_ = new QWebEngineProfile;
    WebBrowser = new QWebEngineView(TabSheet_Receita);
    WebBrowser->setObjectName(QStringLiteral("WebBrowser"));
    auto* pagina = new PaginaNavegadorCnpj(perfil_, WebBrowser);
    WebBrowser->setPage(pagina);
    celulaPagina_->addWidget(WebBrowser, 0, 0);
    // The browser was added after the notice and would otherwise be stacked above it, hiding it.
    Panel_Carregando->raise();
    connect(pagina, &QWebEnginePage::loadingChanged, this, &TConsultaCnpj::MudaCarregamento);
    connect(pagina, &QWebEnginePage::renderProcessTerminated, this, [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
        if (status == QWebEnginePage::NormalTerminationStatus)
            return;
        // The page died with its process: raising the counter drops answers still on their way,
        // and clearing documento_ keeps further scripts from being run on it. The user goes on
        // with pasted text until a page loads again.
        ++geracao_;
        documento_ = false;
        Panel_Carregando->hide();
        PassaATextoColado();
    });
}

void TConsultaCnpj::MudaCarregamento(const QWebEngineLoadingInfo& info)
{
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        WebBrowserBeforeNavigate2();
        break;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        WebBrowserDocumentComplete(info.url());
        break;
    case QWebEngineLoadingInfo::LoadStoppedStatus:
        // A stopped load leaves documento_ false, as its start had set it, so nothing is read from
        // the partial page.
        Panel_Carregando->hide();
        break;
    case QWebEngineLoadingInfo::LoadFailedStatus: {
        // Chromium's "aborted": another page took this one's place, and its own events follow.
        const int kAbortadaCnpj = -3;
        if (info.errorCode() == kAbortadaCnpj)
            break;
        // The browser shows its error page: an address of that page and its source only. A
        // request page that did not load (no connection, a refused certificate, the server's
        // error) leaves the pasted text as the way.
        ++geracao_;
        // The error page counts as a document, otherwise BitBtn_CodigoClick below would return at
        // once and its source would not be shown.
        documento_ = true;
        Panel_Carregando->hide();
        Edit_url->setText(info.url().toString());
        // Only the request page's failure changes the way of working; another page that fails
        // leaves the form in its present mode.
        if (info.url().toString().contains(kMarcaSolicitacaoReceita))
            PassaATextoColado();
        BitBtn_CodigoClick();
        break;
    }
    }
}

void TConsultaCnpj::WebBrowserBeforeNavigate2()
{
    // The counter moves at the start and again at the end of a load. With the start at 1 and the
    // end at 2, a script run on the finished page carries 2, and the next page's start makes it 3,
    // so a late answer no longer matches.
    ++geracao_;
    documento_ = false;
    Panel_Carregando->show();
    Panel_Carregando->raise();
}

void TConsultaCnpj::WebBrowserDocumentComplete(const QUrl& endereco)
{
    ++geracao_;
    // The method is public and can be called with no browser made; then there is no document, and
    // the three steps below return without touching the null pointer.
    documento_ = WebBrowser != nullptr;
    Panel_Carregando->hide();
    const QString texto = endereco.toString();
    Edit_url->setText(texto);
    // A page that loads after all brings the form back from the pasted text to its browser.
    if (colado_ && documento_)
        VoltaAoNavegador();
    if (texto.contains(kMarcaSolicitacaoReceita))
        BitBtn_PreencherClick();
    if (texto.contains(kMarcaComprovanteReceita))
        BitBtn_DadosClick();
    // Runs for every completed page, whichever mark its address has, so the source memo follows
    // the page on show.
    BitBtn_CodigoClick();
}

void TConsultaCnpj::BitBtn_PreencherClick()
{
    if (!documento_)
        return;
    // Taken and cleared before the script runs, so a request page that returns is filled but not
    // submitted. The script lists each value before it writes the CNPJ, so the list shows what the
    // page held. Both arguments go into the script in a single arg call, which does not look for
    // place markers inside the inserted text.
    const bool envia = enviaSolicitacao_;
    enviaSolicitacao_ = false;
    // Every element of every form, in order, is listed; "cnpj" gets the CNPJ; the submit is
    // clicked after the fill, so that the form sends the CNPJ wherever its field stands.
    const QString script = QStringLiteral(R"((function (cnpj, envia) {
    var linhas = [], botoes = [];
    for (var i = 0; i < document.forms.length; ++i) {
        var elementos = document.forms[i].elements;
        for (var j = 0; j < elementos.length; ++j) {
            var e = elementos[j];
            var valor = e.value === undefined || e.value === null ? '' : String(e.value);
            linhas.push((e.name || '') + ' >> ' + valor);
            if (valor === 'submit1')
                botoes.push(e);
            if (e.name === 'cnpj')
                e.value = cnpj;
        }
    }
    if (envia)
        for (var k = 0; k < botoes.length; ++k)
            botoes[k].click();
    return linhas;
})(%1, %2))")
                               .arg(literalJsCnpj(Edit_CNPJ->text()), envia ? QStringLiteral("true") : QStringLiteral("false"));
    const int geracao = geracao_;
    // The answer arrives after this method has returned, perhaps after the form is gone; the
    // guarded pointer turns null then and is tested before any member is used.
    QPointer<TConsultaCnpj> eu = this;
    // The application world sees the page's elements but not its script variables, so the page's
    // own code cannot clash with the names used here.
    WebBrowser->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld, [eu, geracao](const QVariant& r) {
        if (!eu || eu->geracao_ != geracao)
            return;
        for (const QVariant& linha : r.toList())
            eu->Memo_Dados->appendPlainText(linha.toString());
    });
}

void TConsultaCnpj::BitBtn_DadosClick()
{
    const auto le = [this](const QString& texto) {
        // "\r\n" must be tried first. Were "\r" matched alone, "CEP\r\n01.000-000" would split
        // with an empty line after the label, and that empty line would be read as the value.
        LeResultadoReceita(texto.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))), CamposReceita());
    };
    // The text the user pasted from the desktop's browser.
    if (colado_) {
        // Pasted text comes before any loaded page, since a failed load also leaves a document,
        // the browser's error page.
        le(Memo_Dados->toPlainText());
        return;
    }
    if (!documento_)
        return;
    const int geracao = geracao_;
    QPointer<TConsultaCnpj> eu = this;
    WebBrowser->page()->runJavaScript(QStringLiteral("document.documentElement ? document.documentElement.innerText : ''"),
                                      QWebEngineScript::ApplicationWorld, [eu, geracao, le](const QVariant& r) {
                                          if (!eu || eu->geracao_ != geracao)
                                              return;
                                          // Replaces the field list the fill step had appended, so
                                          // afterwards the memo holds just the text the values
                                          // were read from. The lambda uses the form through its
                                          // raw pointer, hence its call only after the check
                                          // above.
                                          eu->Memo_Dados->setPlainText(r.toString());
                                          le(r.toString());
                                      });
}

void TConsultaCnpj::BitBtn_CodigoClick()
{
    if (!documento_)
        return;
    const int geracao = geracao_;
    QPointer<TConsultaCnpj> eu = this;
    WebBrowser->page()->runJavaScript(QStringLiteral(R"((function () {
    var e = document.body;
    if (!e)
        return null;
    while (e.parentElement)
        e = e.parentElement;
    return e.outerHTML;
})())"),
                                      QWebEngineScript::ApplicationWorld, [eu, geracao](const QVariant& r) {
                                          // The script climbs from the body to the topmost element
                                          // and returns its present markup. A page without a body
                                          // answers null, and the memo then keeps its earlier
                                          // text.
                                          if (!eu || eu->geracao_ != geracao || r.isNull())
                                              return;
                                          eu->Memo_Codigo->setPlainText(r.toString());
                                      });
}

void TConsultaCnpj::PassaATextoColado()
{
    // Whether the page failed here or this build has no page of its own, nothing has opened it:
    // the clerk is told so, and opens it in the desktop's browser.
    colado_ = true;
    Lbl_Colar->setText(QStringLiteral("Não foi possível abrir a página da Receita Federal nesta janela. Clique em \"Abrir no "
                                      "navegador\" (se nenhum navegador abrir, abra num navegador o endereço abaixo), faça a "
                                      "consulta, selecione todo o texto da página do comprovante, copie-o, cole-o na aba "
                                      "\"Dados\" e clique em \"Dados\"."));
    BitBtn_Navegador->setVisible(true);
    Panel_Colar->show();
    Edit_url->show();
    // Enabling and showing are both needed: the constructor had disabled and hidden the button.
    BitBtn_Dados->setEnabled(true);
    BitBtn_Dados->show();
}

void TConsultaCnpj::VoltaAoNavegador()
{
    // The reverse of PassaATextoColado: whatever is shown or enabled there has to be hidden or
    // disabled here. BitBtn_Navegador goes with the panel that holds it, and text already in the
    // memos stays.
    colado_ = false;
    Panel_Colar->hide();
    Edit_url->hide();
    BitBtn_Dados->setEnabled(false);
    BitBtn_Dados->hide();
}

void TConsultaCnpj::AbreNoNavegador()
{
    // Checked here as well, because the button calls this method directly without passing through
    // BitBtn_HomeClick.
    const QUrl pagina = PaginaSolicitacao();
    if (!pagina.isValid()) {
        AvisoUsuario(QStringLiteral("O endereço da página da Receita Federal nas configurações não é válido."), QStringLiteral("OK"),
                     QStringLiteral("I"));
        return;
    }
    Edit_url->setText(pagina.toString());
    if (!AbreLink(pagina))
        AvisoUsuario(QStringLiteral("Não foi possível abrir a página da Receita Federal no navegador do computador.\rAbra num "
                                    "navegador o endereço\r%1\re cole o texto do comprovante na aba \"Dados\".")
                         .arg(pagina.toString()),
                     QStringLiteral("OK"), QStringLiteral("I"));
    // Reached whether or not the browser opened: either way the next step is to paste into this
    // memo, so it gets the focus.
    PageControl->setCurrentWidget(TabSheet_Dados);
    Memo_Dados->setFocus();
}

void TConsultaCnpj::BitBtn2Click()
{
    // The derived form copies first, then the dialog closes with Accepted; "Sair" closes it with
    // Rejected and copies nothing.
    ImportaDados();
    accept();
}

QString TConsultaCnpj::Rua() const
{
    const QString endereco = Edit_Endereco->text();
    const int branco = static_cast<int>(endereco.indexOf(QLatin1Char(' ')));
    // For "AV BRASIL" the blank is at 2, so mid(3) gives "BRASIL". The limit of 60 does not
    // shorten anything read from the page, as the edit itself holds at most 53 characters.
    return branco < 0 ? endereco : endereco.mid(branco + 1, 60);
}

QString TConsultaCnpj::TipoDeRua() const
{
    const QString endereco = Edit_Endereco->text();
    const int branco = static_cast<int>(endereco.indexOf(QLatin1Char(' ')));
    // The blank stays at the end: "AV BRASIL" gives "AV ". Together with Rua the two parts make up
    // the whole address again.
    return branco < 0 ? QString() : endereco.left(branco + 1);
}

QString TConsultaCnpj::CodigoDoNome(const QString& campo, const QString& chave, const QString& tabela, const QString& nome)
{
    QString codigo;
    // The search runs inside protegido and assigns codigo only if it finishes; otherwise the empty
    // string is returned. The name goes to upper case first and then loses its accents, to match
    // the registers' form.
    protegido([&] { codigo = BuscaCampo(campo, chave, tabela, DmQuiroval->DbQuiroval, RemoveAcentos(nome.toUpper())); });
    return codigo;
}

TFrm_ConsultaCnpjReceita::TFrm_ConsultaCnpjReceita(TFrm_DetalhesClientes* editor, QWidget* parent)
    : TConsultaCnpj(parent), editor_(editor)
{
    setObjectName(QStringLiteral("Frm_ConsultaCnpjReceita"));
}

TFrm_ConsultaCnpjReceita::~TFrm_ConsultaCnpjReceita()
{
    // Another form of this class may have taken the global pointer meanwhile, and it must not be
    // cleared for that one.
    if (Frm_ConsultaCnpjReceita == this)
        Frm_ConsultaCnpjReceita = nullptr;
}

void TFrm_ConsultaCnpjReceita::ImportaDados()
{
    // Without an editor nothing is copied, yet BitBtn2Click still closes the form.
    if (!editor_)
        return;
    TFrm_DetalhesClientes& e = *editor_;
    // Each value overwrites the editor's, also when it is empty: a label not found on the page
    // clears the matching field.
    e.Edt_Cgc->setText(Edit_Inscricao->text());
    e.Edt_Nome2->setText(Edit_Nome->text());
    e.Edt_fantasia->setText(edt_Fantasia->text());
    e.Edt_EndRes2->setText(Rua());
    e.Edt_Lograj->setEditText(TipoDeRua());
    e.Edt_Numeroj->setText(Edit_Numero->text());
    e.Edt_Complementoj->setText(Edit_Complemento->text());
    e.Edt_CepRes2->setText(RemoveCaractere(Edit_Cep->text(), QStringLiteral(".")));
    e.Edt_EstRes2->setText(Edit_UF->text());
    e.Edt_Email2->setText(edt_email->text());
    // One edit holds both phones, cut by position. In "(11) 3333-4444 / (11) 5555-6666" characters
    // 0 to 14 are the first number and a blank, and the second number starts at 17, after the
    // slash and its blank. With a single number mid(17) is past the end and gives an empty text.
    e.Edt_Foneres2->setText(edt_fone->text().mid(0, 15));
    e.Edt_CelRes2->setText(edt_fone->text().mid(17, 15));
    e.LblCidJur->setText(Edit_Minicipio->text());
    e.LblBaiJur->setText(Edit_Bairro->text());
    // The lookup runs the other way round for the state: the page gives its abbreviation, which is
    // matched with CdEst, and DescrEst comes back for the label. District and city below are
    // matched by name and give their codes.
    e.LblUfJur->setText(CodigoDoNome(QStringLiteral("DescrEst"), QStringLiteral("CdEst"), QStringLiteral("Estado"), Edit_UF->text()));
    // The editor gets the code here and the page's name in LblBaiJur. A name the register does not
    // have leaves the code empty while the label still shows it; the city below works alike.
    e.Edt_BaiRes2->setText(CodigoDoNome(QStringLiteral("CodBai"), QStringLiteral("Bairro"), QStringLiteral("Bairro"), Edit_Bairro->text()));
    e.Edt_CidRes2->setText(CodigoDoNome(QStringLiteral("CodCid"), QStringLiteral("Cidade"), QStringLiteral("Cidade"), Edit_Minicipio->text()));
}
