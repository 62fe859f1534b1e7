#pragma once
// "Configuração do Sistema": the point-of-sale parameters (PARAMETROSPDV) of the current store,
// the row the terminals of that store read. Opened by the menu entry "Parametros PDV Fiscal".
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class Query;

class TfrmConfig : public QDialog {
    Q_OBJECT
public:
    explicit TfrmConfig(QWidget* parent = nullptr);
    ~TfrmConfig() override;

    QTabWidget* PageControl1;
    QWidget* TabEmpresa;
    QWidget* TabSistema;
    QWidget* TabAnuncios;
    QWidget* TabMensagem;
    // "Empresa"
    QLineEdit* Edt_EmpresaBoleto;
    QLineEdit* Edt_End1Boleto;
    QLineEdit* Edt_End2Boleto;
    QLineEdit* Edt_Cnpj;
    QLineEdit* Edt_Ie;
    // "Sistema"
    QComboBox* Cmb_Porta;
    QLineEdit* Edt_Logotipo;
    QPushButton* Btn_Logotipo;
    QCheckBox* Chk_ModoTreino;
    QCheckBox* Chk_ModoRapido;
    QCheckBox* Chk_Colunas40;
    QCheckBox* Chk_ClienteNaVenda;
    QCheckBox* Chk_Gaveta;
    QCheckBox* Chk_Balanca;
    // "Anúncios"
    QLineEdit* Edt_Anuncio[5];
    QPushButton* Btn_Anuncio[5];
    // "Mensagem"
    QLineEdit* Edt_Mensagem;

    QPushButton* Btn_Ok;
    QPushButton* Btn_Cancelar;

    // ------------------------------------------------------------ handlers
    void FormShow();
    // Writes the whole row of the current store and commits; a refused write or commit keeps the
    // form open with what was typed.
    void Btn_OkClick();
    // Drops the pending edit: nothing of it reaches the database.
    void Btn_CancelarClick();
    // The picture dialog of a path field; a cancelled dialog changes nothing.
    void EscolheFigura(QLineEdit* campo);

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    // Opens the current store's row and puts it into editing (a new row when the store has none).
    void AbreRegistro();
    void PreencheControles();
    void CopiaControles();
    void Descarta();
    Query& qr() const;
    QString loja_;
    bool mostrado_ = false;
    bool encerrado_ = false;
};

extern TfrmConfig* frmConfig;
