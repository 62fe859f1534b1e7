#pragma once
// "Consulta CNPJ na Receita Federal": the revenue's public CNPJ page for an editor's company
// (TConsultaCnpj), and its form for the client editor. The page opens in the form's own browser
// (https, on the host of the installation's setting): the form fills the CNPJ on the request page
// and submits it, the user answers the page's challenge, and the result page's text is read: the
// values that follow the page's labels fill the form's edits, each cut to its edit's width.
// Where the embedded browser cannot start or the page cannot be reached there, the page opens in
// the desktop's browser and the user pastes the result page's text into "Dados" instead.
// "Importar Dados" copies the values into the editor.
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWebEngineLoadingInfo;
class QWebEngineProfile;
class QWebEngineView;
class QPushButton;
class QTabWidget;
class QWidget;
class TFrm_DetalhesClientes;

// The request page on `host`; invalid when the host is not a plain host name.
QUrl PaginaCnpjReceita(const QString& host);
// The host of the installation's setting ("receita/host" of its connection settings).
QString HostCnpjReceita();
// Tests open a request page of their own (a local file) in place of the revenue's; an empty
// address brings the setting's back.
void DefinePaginaCnpjReceita(const QUrl& pagina);

// One edit read from the result text: the value on the line after its label (the edit's hint).
struct CampoReceita {
    QLineEdit* edit;
    QString rotulo;
};
// Every label found alone on a line (trimmed, exact) gives its edit the next line, trimmed; a
// label on several lines keeps the value after its last one; a label not found leaves its edit.
void LeResultadoReceita(const QStringList& linhas, const QList<CampoReceita>& campos);

// The form both editors' lookups share; each one says how the values go into its editor.
class TConsultaCnpj : public QDialog {
    Q_OBJECT
public:
    explicit TConsultaCnpj(QWidget* parent = nullptr);
    ~TConsultaCnpj() override;

    QLineEdit* Edit_CNPJ;
    QPushButton* BitBtn_Home;      // "Acessar"
    QPushButton* BitBtn1;          // "Sair"
    QLineEdit* Edit_url;           // the address of the last page loaded
    QPushButton* BitBtn_Preencher; // the request page's fill, run by the form itself
    QPushButton* BitBtn_Dados;     // "Dados": reads the result page's text (or the pasted one)
    QPushButton* BitBtn_Codigo;    // the page's source, run by the form itself
    QTabWidget* PageControl;
    QWidget* TabSheet_Receita;
    QWebEngineView* WebBrowser = nullptr;   // made at the first access; null without the browser
    QLabel* Panel_Carregando;
    // The way without the embedded browser: what to do, and the desktop's browser on the page.
    QWidget* Panel_Colar;
    QLabel* Lbl_Colar;
    QPushButton* BitBtn_Navegador; // "Abrir no navegador"
    QWidget* TabSheet_Codigo;
    QPlainTextEdit* Memo_Codigo;
    QWidget* TabSheet_Dados;
    QPlainTextEdit* Memo_Dados;

    QLineEdit* Edit_Nome;
    QLineEdit* Edit_Inscricao;
    QLineEdit* Edit_Endereco;
    QLineEdit* Edit_Numero;
    QLineEdit* Edit_Complemento;
    QLineEdit* Edit_Cep;
    QLineEdit* Edit_Bairro;
    QLineEdit* Edit_Minicipio;
    QLineEdit* Edit_UF;
    QLineEdit* edt_Fantasia;
    QLineEdit* edt_email;
    QLineEdit* Edit4;
    QLineEdit* edt_fone;
    QLineEdit* Edit6;
    QLineEdit* Edit7;
    QLineEdit* Edit8;
    QLineEdit* Edit9;
    QPushButton* BitBtn2;          // "Importar Dados"

    // Every edit of the bottom panel with the page's label it is read after.
    QList<CampoReceita> CamposReceita() const;

    void BitBtn_HomeClick();
    // Before each navigation and when a page is complete, with the address of that page.
    void WebBrowserBeforeNavigate2();
    void WebBrowserDocumentComplete(const QUrl& endereco);
    void BitBtn_PreencherClick();
    void BitBtn_DadosClick();
    void BitBtn_CodigoClick();
    // True while a page loaded in the form's browser can be read.
    bool TemDocumento() const { return documento_; }
    // True when the values come from a text the user pastes (no embedded browser, or the page
    // could not be reached in it).
    bool UsaTextoColado() const { return colado_; }
    // "Importar Dados": the values into the editor, then the form closes.
    void BitBtn2Click();

    // The address from the character after its first blank (all of it without a blank), and up
    // to that blank included (empty without one): the street and its type.
    QString Rua() const;
    QString TipoDeRua() const;

protected:
    virtual void ImportaDados() = 0;
    // The code of a district, city or state name as the registers keep it (upper case, without
    // accents); empty when none has that name.
    static QString CodigoDoNome(const QString& campo, const QString& chave, const QString& tabela, const QString& nome);
    void showEvent(QShowEvent* event) override;

private:
    void CriaNavegador();
    void MudaCarregamento(const QWebEngineLoadingInfo& info);
    void PassaATextoColado();
    void VoltaAoNavegador();
    void AbreNoNavegador();
    QUrl PaginaSolicitacao();

    bool mostrada_ = false;
    bool navegadorDisponivel_ = false;
    bool colado_ = false;
    bool documento_ = false;
    // The submit of the request page is clicked once an access: a page that comes back (its
    // challenge not answered) gets the CNPJ again and waits for the user.
    bool enviaSolicitacao_ = false;
    // Counts the pages: what a page's script answers after the next one started is dropped.
    int geracao_ = 0;
    QWebEngineProfile* perfil_ = nullptr;
    QGridLayout* celulaPagina_ = nullptr;
};

class TFrm_ConsultaCnpjReceita : public TConsultaCnpj {
    Q_OBJECT
public:
    explicit TFrm_ConsultaCnpjReceita(TFrm_DetalhesClientes* editor, QWidget* parent = nullptr);
    ~TFrm_ConsultaCnpjReceita() override;

protected:
    void ImportaDados() override;

private:
    TFrm_DetalhesClientes* editor_;
};

extern TFrm_ConsultaCnpjReceita* Frm_ConsultaCnpjReceita;
