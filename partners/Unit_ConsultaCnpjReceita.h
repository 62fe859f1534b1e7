#pragma once
// "Consulta CNPJ na Receita Federal": the revenue's public CNPJ page for an editor's company
// (TConsultaCnpj), and its form for the client editor. The page opens in the desktop's browser (https, on the host of the installation's
// setting); the user pastes the text of the result page into "Dados", and the values that follow
// the page's labels fill the form's edits, each cut to its edit's width. "Importar Dados" copies
// them into the editor.
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;
class TFrm_DetalhesClientes;

// The request page on `host`; invalid when the host is not a plain host name.
QUrl PaginaCnpjReceita(const QString& host);
// The host of the installation's setting ("receita/host" of its connection settings).
QString HostCnpjReceita();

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
    QLineEdit* Edit_url;
    QPushButton* BitBtn_Dados;     // "Dados": reads the pasted result text
    QTabWidget* PageControl;
    QWidget* TabSheet_Receita;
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
    void BitBtn_DadosClick();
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
    bool mostrada_ = false;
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
