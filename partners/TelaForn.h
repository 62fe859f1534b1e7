#pragma once
// The supplier editor: includes or alters one party of FORNEC (supplier of products, other
// creditor or carrier) together with its delivery and billing row in ENDFORNEC, on three pages.
// The mode is in the caption ("Inclu" / "Alter"). Its openers: the supplier list (include, or
// alter with the list's row copied in), the lookups of the document forms (as their "Incluir"
// form) and the purchase XML import, which fills the edits of a form it never shows and calls
// Btn_SalvarClick. A save writes both rows in one transaction, leaves DmQuiroval->Qr_Fornec on
// the saved party (and its number in the property TFrm_TelaCampo::ChaveIncluida) and closes.
#include "core/CamposTela.h"
#include "core/RegistroLido.h"
#include "core/UnitTelaCampo.h"
#include "partners/EditorParceiro.h"

#include <QDialog>

#include <functional>
#include <QList>
#include <QPointer>
#include <QString>

class Query;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QWidget;
class QPushButton;
class TRadioGroup;

class TFrm_DetalhesFornec : public TEditorParceiro {
    Q_OBJECT
public:
    explicit TFrm_DetalhesFornec(QWidget* parent = nullptr);
    ~TFrm_DetalhesFornec() override;

    // What the list does before showing the editor: the current row of `linha` (and the party's
    // ENDFORNEC row) copied into the controls, and the consultation buttons of the party's kind.
    void PreencheDaLista(Query& linha);
    // The list's include: no party yet, so the consultation buttons are hidden.
    void PreparaInclusao();

    // ------------------------------------------------------------ frame
    QPushButton* Btn_salvar;
    QPushButton* BtnFinanceiro;
    QPushButton* BtnPedidos;
    QPushButton* BtnCompras;
    QPushButton* BtnprodCompras;
    QPushButton* Btn_Sair;
    QWidget* TsFornecedor;
    QWidget* TsInformacoes;
    QWidget* TabSheet1;   // "Observações"

    // ------------------------------------------------------------ "Fornecedor"
    QLabel* LblCodigo;
    TRadioGroup* Rg_Tipo;      // "Fornecedor", "Outro fornecedor", "Transportador"
    TRadioGroup* RgStatus;     // "Ativo", "Inativo"
    QLineEdit* Edt_Cgc;
    QPushButton* Btn_ConsultaCNPJReceita;
    QLineEdit* Edt_Cpf;
    QLineEdit* Edt_Razao;
    QLineEdit* Edt_fantasia;
    QLineEdit* Edt_InscEst;
    QLineEdit* Edt_InscMuni;
    QLineEdit* Edt_Suframa;
    QComboBox* Cbx_IndIeDest;
    QLineEdit* Edt_PlanoDeContas;
    QPushButton* BtnPlano;
    QLabel* LblPlano;
    QLineEdit* Edt_Ramo;
    QPushButton* BtnSetor;
    QLabel* LblRamo;
    QLineEdit* Edt_Contato;
    QLineEdit* edt_Telef;
    QLineEdit* edt_Cel1;
    QLineEdit* edt_Fax;
    QLineEdit* Edt_Radio;
    QLineEdit* Edt_Cargo1;
    QLineEdit* Edt_contato2;
    QLineEdit* edt_tel2;
    QLineEdit* edt_Cel2;
    QLineEdit* Edt_Fax2;
    QLineEdit* Edt_Radio1;
    QLineEdit* Edt_Cargo2;
    QComboBox* edt_logra;
    QLineEdit* Edt_End;
    QLineEdit* edt_numero;
    QLineEdit* edt_complemento;
    QLineEdit* edt_Bairro;
    QPushButton* BtnBaiRes;
    QLabel* LblBaiRes;
    QLineEdit* Edt_Cidade;
    QPushButton* BtnCidRes;
    QLabel* LblCidRes;
    QLineEdit* Edt_Estado;
    QPushButton* BtnEstRes;
    QLabel* LblUfRes;
    QLineEdit* Edt_Cep;
    QLineEdit* Edt_Site;
    QPushButton* BtnSite;
    QLineEdit* Edt_Email;
    QPushButton* BtnEnviar;

    // ------------------------------------------------------------ "Informações Complementares"
    QLineEdit* Edt_Banco;
    QLineEdit* Edt_Nomeb;
    QLineEdit* Edt_Agencia;
    QLineEdit* Edt_Conta;
    QLineEdit* Edt_Banco2;
    QLineEdit* Edt_Nomeb1;
    QLineEdit* Edt_Agencia2;
    QLineEdit* Edt_conta2;
    QComboBox* Edt_LOGRADOUROENTR;
    QLineEdit* Edt_EndEntr;
    QLineEdit* Edt_NumeroEntr;
    QLineEdit* Edt_ComplementoEntr;
    QLineEdit* Edt_Baientr;
    QPushButton* BitBtn1;
    QLabel* LblBaiEntr;
    QLineEdit* Edt_CepEntr;
    QLineEdit* Edt_CidEntr;
    QPushButton* btncidentr;
    QLabel* LblCidEntr;
    QLineEdit* Edt_EstEntr;
    QPushButton* BitBtn3;
    QLabel* LblUfEntr;
    QLineEdit* Edt_ContEntr;
    QLineEdit* Edt_FoneEntr;
    QLineEdit* Edt_CelEntr;
    QLineEdit* Edt_FaxEntr;
    QLineEdit* Edt_Radio2;
    QComboBox* Edt_LogradouroCob;
    QLineEdit* Edt_EndCob;
    QLineEdit* Edt_NumeroCob;
    QLineEdit* Edt_ComplementoCob;
    QLineEdit* Edt_Baicob;
    QPushButton* BitBtn4;
    QLabel* LblBaiCob;
    QLineEdit* Edt_CepCob;
    QLineEdit* Edt_CidCob;
    QPushButton* BitBtn5;
    QLabel* LblCidCob;
    QLineEdit* Edt_EstCob;
    QPushButton* BitBtn6;
    QLabel* LblUfCob;
    QLineEdit* Edt_ContCob;
    QLineEdit* Edt_FoneCob;
    QLineEdit* Edt_CelCob;
    QLineEdit* Edt_FaxCob;
    QLineEdit* Edt_Radio3;

    // ------------------------------------------------------------ "Observações"
    QPlainTextEdit* Edt_Obs;

    // The popup menus of the code edits: one untitled item each, which opens the lookup of the
    // edit that was right-clicked.
    QMenu* PopupBairro;
    QMenu* PopupCidade;
    QMenu* PopupEstado;
    QMenu* PopupPlano;
    QMenu* PopupRamo;

    // ------------------------------------------------------------ handlers
    void FormShow() override;
    // The save. Shown, a refusal leaves the form open after its message; not shown (a save
    // called from code), the refusal is then raised to the caller as ErroDeEntrada carrying the
    // message, with nothing written.
    void Btn_SalvarClick() override;
    void Btn_SairClick() override;
    void BtnFinanceiroClick();
    void BtnPedidosClick();
    void BtnComprasClick();
    void BtnprodComprasClick();
    void BtnSiteClick();
    void BtnEnviarClick();
    // Only the codes of the page on top.
    bool DescricoesF2() override;
    void Edt_CgcExit();
    void Edt_CpfExit();
    // The revenue's CNPJ page for the typed CNPJ; "Importar Dados" fills this editor.
    void Btn_ConsultaCNPJReceitaClick();
    void EstadoDaCidadeFornec(QLineEdit* cidade);
    void CepExit(QLineEdit* edit);

    // The code lookups of the editor.
    enum class BuscaFornec { Ramo, Plano, Bairro, Cidade, Estado };
    void AbreBuscaFornec(BuscaFornec tipo, QLineEdit* edit, QLabel* rotulo);

protected:
    // The consultations by Ctrl and a letter, F2 on the chart of accounts.
    bool TeclaDoEditor(QWidget* campo, const QKeyEvent* tecla) override;
    void SaidaDeCampo(QWidget* edit) override;
    void PageControleChange(int pagina) override;
    void FechaTabelas() override;

private:
    RegistroLido lido_;   // the altered supplier as shown
    // The party's row and its delivery and billing row, each field declared once: the fill, the
    // save and the columns the checks name fields by come from them.
    QList<CampoTela> campos_, camposEndereco_;
    void DeclaraCampos();
    void MontaFornecedor();
    void MontaInformacoes();
    void MontaBarra();
    void LigaBuscas();
    void Dicas();
    // A refusal of the save: the message, the page of the edit and the focus on it.
    void Recusa(QWidget* edit, const QString& mensagem, bool simples);
    bool Salva();
    void Grava(QString& codigo);
    // The party the consultation windows show: the editor's number and its trade name.
    QString CodigoParte() const;
    QString FantasiaParte() const;

    QList<QLineEdit*> codigos_;     // edits whose exit runs the code check
    QList<QLineEdit*> ceps_;
    QPointer<QLineEdit> alvoPopup_;
    QString recusa_;
};

extern TFrm_DetalhesFornec* Frm_DetalhesFornec;

// The kind offered by a supplier lookup of a document form.
// The purchase list of one supplier ("Compras"), which the purchases register: the supplier's
// code and trade name. Empty until then (the button stays disabled).
std::function<void(int fornecedor, const QString& fantasia)>& ConsultaComprasFornecedor();

enum class SelecaoFornec { Fornecedores, Transportadores, OutrosCredores, Todos };

// The columns of a supplier lookup: the code, the legal and the trade name, with the CNPJ
// (`Documentos`) or without it (`Nomes`); a carrier's legal name, trade name and CNPJ
// (`Transporte`); the legal name alone (`Razao`).
enum class ColunasBuscaFornec { Documentos, Nomes, Transporte, Razao };

// The supplier lookup of every window over the data module's supplier query: the parties of
// that kind (`soAtivos`: the active ones only), by legal name, the number as its key and the trade
// name (the legal name but with `Documentos`) into the label; captioned "Fornecedores",
// "Transportadores" or "Outros Fornecedores" after the kind, its column search "Pesquisa em ..."
// the same, narrowed as the list is. A window whose lookup differs in a detail changes it on the
// value returned.
BuscaTelaCampo BuscaFornecedoresDocumento(SelecaoFornec selecao, ColunasBuscaFornec colunas, bool soAtivos = false);

// Shows the lookup with the supplier editor as its "Incluir", captioned `captionInclusao` under
// the right of the list of `cadastro` (the suppliers of products, the carriers or the other
// suppliers; `Todos`: the suppliers of products); the chosen (or new) party's number goes into
// `edit` and its description into `rotulo`. With `comoNaLista` the editor starts as the list
// starts a new party (PreparaInclusao). True when a row was chosen.
bool AbreBuscaFornecedores(const BuscaTelaCampo& busca, QLineEdit* edit, QLabel* rotulo, SelecaoFornec cadastro,
                           const QString& captionInclusao, bool comoNaLista = true);

// The supplier lookup of the finance and maintenance forms: the parties of that kind in the lookup window,
// the editor as its "Incluir" form under `captionInclusao` ("Inclusão de Fornecedores", ...);
// the chosen (or new) party's number goes into `edit` and its legal name into `rotulo`. With
// `credores` (the payables) the window is "Credores" with the CNPJ column and its column search
// "Pesquisa em credores".
void BuscaFornecedores(QLineEdit* edit, QLabel* rotulo, SelecaoFornec selecao, const QString& captionInclusao,
                       bool credores = false);
