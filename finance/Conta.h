#pragma once
// The bank, cash and current accounts: the register list, the chooser of a new account's kind
// and the account dialog with its two pages (bank accounts, other accounts).
#include "registers/DetalhesCadastro.h"

class DataSet;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TRadioGroup;

// "Tipos de conta": a click on a kind closes it with that kind chosen.
class Tfrm_OpcaoConta : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_OpcaoConta(QWidget* parent = nullptr);
    TRadioGroup* rgOpcao_Conta;     // "Banco", "Caixa", "Cliente", "Fornecedor", "Representante"
    QString TipoEscolhido;
};

class TFrm_DetalhesCnt : public TDetalheChaveGerada {
    Q_OBJECT
public:
    // The dialog keeps the kind it is opened with and saves it unchanged.
    explicit TFrm_DetalhesCnt(const QString& tipo, QWidget* parent = nullptr);
    ~TFrm_DetalhesCnt() override;

    // The captions of include and alter for a kind; empty for a kind that is none of the five.
    static QString CaptionInclusao(const QString& tipo);
    static QString CaptionAlteracao(const QString& tipo);

    QTabWidget* Paginas;
    // Page "Bancos"
    QLabel* LblConta;
    QLineEdit* edt_Conta;
    QLineEdit* Edt_Agencia;
    QLineEdit* edt_Banco;
    QPushButton* btn_Bancos;
    QLabel* lblBanco;
    QLineEdit* Edt_Descricao;
    QLineEdit* Edt_CdLoja;
    QPushButton* BitBtn2;
    QLabel* LblLocal;
    // Page "Outras contas"
    QLabel* lblConta2;
    QLineEdit* edt_Descricao2;
    QLineEdit* Edt_CdCom;
    QPushButton* BtnComis;
    QLabel* LblComis;
    QLineEdit* Edt_Cdloja1;
    QPushButton* BitBtn1;
    QLabel* lbllocal1;

    const QString& Tipo() const { return tipo_; }
    bool PaginaBancos() const { return tipo_ == QLatin1String("Banco"); }
    void Preenche(const DataSet& conta);

    // The bank, representative and store codes looked up in order, their names into the labels;
    // false (after the message and with the focus on it) at the first that does not exist.
    bool ConfereCodigos();

protected:
    QString Duplicidade() override;
    QVariantMap Valores() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The message of the first code that does not exist (the focus put on it), or empty.
    QString CodigoNaoEncontrado();
    QString tipo_;
    bool conferindo_ = false;
    bool conferenciaPendente_ = false;
};

// One list, three menu contexts (the main window's ContextoMenu when it is created): the register
// ("Tabelas", every account, the register's buttons), the entry keeping ("Financeiro", the current
// store's accounts, Enter opens the account's entries) and the cheque control ("ControleCheques",
// the current store's bank accounts, Enter opens their cheques).
class TFrm_Conta : public TListaCadastro {
public:
    enum class Contexto { Cadastro, Lancamentos, Cheques };
    explicit TFrm_Conta(QWidget* parent = nullptr);
    ~TFrm_Conta() override;

    Contexto ContextoDaLista() const { return contexto_; }
    static Contexto ContextoDoMenu(const QString& contextoMenu);

    void TFrameBase1TbIncluirClick() override;
    void TFrameBase1TbAlterarClick() override;
    void TFrameBase1TbExcluirClick() override;
    // A key runs its button's command only where the context offers that button.
    void Dbg_GridKeyDown(int tecla, Qt::KeyboardModifiers modificadores) override;

protected:
    TDetalheCadastro* CriaDetalhe() override;
    bool PodeExcluir() override;
    QString PerguntaExclusao() override;
    QString CondicaoDaPesquisa() const override;

private:
    bool OfereceCadastro() const { return contexto_ == Contexto::Cadastro; }
    // Entry keeping and cheque control: the chosen account's entries or cheques.
    void AbreContaEscolhida();
    Contexto contexto_;
};

extern TFrm_Conta* Frm_Conta;
extern TFrm_DetalhesCnt* Frm_DetalhesCnt;
extern Tfrm_OpcaoConta* frm_OpcaoConta;
