#pragma once
// The address-book editor: includes or alters one contact. Its code boxes (state, district, city)
// are checked against their registers when left and by PageDown; its buttons hand the e-mail
// address to the mail program and the site to the browser.
#include "registers/DetalhesCadastro.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;

class TFrm_DetalhesAgd : public TDetalheComCodigos {
public:
    explicit TFrm_DetalhesAgd(QWidget* parent = nullptr);
    ~TFrm_DetalhesAgd() override;

    QTabWidget* PageControl1;
    QWidget* TabDados;          // "Dados Cadastrais"
    QWidget* TabObs;            // "Observações"
    QLineEdit* Edt_Nome;
    QLineEdit* edt_Telef;
    QLineEdit* edt_Fax;
    QLineEdit* Edt_Celular;
    QLineEdit* Edt_Radio;
    QLineEdit* Edt_Contato;
    QComboBox* edt_logra;
    QLineEdit* Edt_End;
    QLineEdit* edt_numero;
    QLineEdit* edt_complemento;
    QLineEdit* EDT_BAIRRO1;
    QLabel* LblBairro;
    QToolButton* BtnBaiRes;
    QLineEdit* Edt_Cidade;
    QLabel* LblCidade;
    QToolButton* BtnCidRes;
    QLineEdit* Edt_Estado;
    QLabel* LblUf;
    QToolButton* BtnEstRes;
    QLineEdit* Edt_Cep;
    QLineEdit* Edt_Site;
    QToolButton* BtnSite;
    QLineEdit* Edt_Email;
    QToolButton* BtnEnviar;
    QPlainTextEdit* Memo1;

    // ------------------------------------------------------------ handlers
    void FormShow();
    // The code check: the names of the typed state, district and city into their labels; false
    // (after the message, the focus in the box) at the first code its register lacks.
    bool Descricoesf2() override;
    void Edt_CepExit();
    void BtnEnviarClick();
    void BtnSiteClick();
    void BtnBaiResClick();
    void BtnCidResClick();
    void BtnEstResClick();
    void Salvar() override;

protected:
    QVariantMap Valores() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The CEP box as typed, without the blanks of its mask: empty when nothing was typed.
    bool CepDigitado() const;
    void CriaDicas();
    bool mostrado_ = false;
};

extern TFrm_DetalhesAgd* Frm_DetalhesAgd;
