#pragma once
// The store form: includes or alters one LOJA row, a company of the group or a consignee, on six
// pages (identity, products, selling costs, payroll charges, accountant, logo and slogans). The
// stores list opens it modally; the mode is in its caption ("Inclu" / "Alter"), the kind in the
// main window's ContextoMenu. Saving a new company can copy another store's product rows.
#include "core/CamposTela.h"
#include "core/GravacaoCadastro.h"
#include "core/RegistroLido.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <utility>

class DataSetModel;
class Query;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class QGroupBox;

class TFrm_DetalhesLoja : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_DetalhesLoja(QWidget* parent = nullptr);
    ~TFrm_DetalhesLoja() override;

    bool Inclusao() const;
    bool Alteracao() const;
    // Fills the edits from the current row of the list query, as an alteration opens.
    void PreencheDaLista(Query& lista);

    // ------------------------------------------------------------ pages and bottom panel
    QTabWidget* PageControl1;
    QWidget* TabDados;
    QWidget* TabProdutos;
    QWidget* TabCustos;
    QWidget* TabEncargos;
    QWidget* TabContador;
    QWidget* TabLogo;
    QFrame* Pnl_Botoes;
    QPushButton* Btn_Salvar;
    QPushButton* Btn_Sair;
    QProgressBar* Gauge1;
    QLabel* LblAguarde;

    // ------------------------------------------------------------ "Dados cadastrais"
    QLineEdit* Edt_Loja;
    QLineEdit* Edt_Razao;
    QLineEdit* Edt_Fantasia;
    QLineEdit* Edt_Cgc;
    QLineEdit* Edt_Cpf;
    QLineEdit* Edt_InscEst;
    QLineEdit* Edt_InscMuni;
    QLineEdit* Edt_Iest;
    QLineEdit* Edt_Suframa;
    QLineEdit* edt_Telef;
    QLineEdit* Edt_Fax;
    QLineEdit* Edt_Contato;
    QLineEdit* Edt_End;
    QLineEdit* Edt_Numero;
    QLineEdit* Edt_Complemento;
    QLineEdit* Edt_Bairro;
    QPushButton* Btn_Bairro;
    QLabel* LblBai;
    QLineEdit* Edt_Cidade;
    QPushButton* Btn_Cidade;
    QLabel* LblCid;
    QLineEdit* Edt_Uf;
    QPushButton* Btn_Uf;
    QLabel* LblUf;
    QLineEdit* Edt_Cep;
    QLineEdit* Edt_Email;
    QPushButton* Btn_Email;
    QLineEdit* Edt_Http;
    QPushButton* Btn_Http;
    QComboBox* CbxTipoLoja;
    QLabel* LblGrupo;
    QLineEdit* Edt_CdTabCli;
    QPushButton* Btn_Grupo;
    QLabel* LblDescGrupo;
    QLineEdit* edt_perfil;
    QLineEdit* Edt_Obs;
    QLineEdit* Edt_ProxNfe;
    QLineEdit* Edt_Arquivo;
    QLineEdit* Edt_Percentual;
    QLabel* LblLoja1;
    QLineEdit* Edt_Loja1;
    QGroupBox* RgStatus;
    QRadioButton* RbAtivo;
    QRadioButton* RbInativo;
    QGroupBox* RgRegime;
    QList<QRadioButton*> RbRegime;
    QGroupBox* Rg_TpAtv;
    QList<QRadioButton*> RbTpAtv;
    QList<QCheckBox*> ChkDias;      // "Segunda" .. "Domingo": DIA1 .. DIA7

    // ------------------------------------------------------------ "Produtos"
    QTableView* Dbg_Produtos;
    DataSetModel* ModeloProdutos;

    // ------------------------------------------------------------ "Custo de comercialização"
    QLineEdit* Edt_simples;
    QLineEdit* Edt_Irpj;
    QLineEdit* Edt_Pis;
    QLineEdit* Edt_Confins;
    QLineEdit* Edt_Csll;
    QLineEdit* Edt_Ipi;
    QLineEdit* Edt_Icms;
    QLineEdit* Edt_Iss;
    QLineEdit* Edt_Comissoes;
    QLineEdit* Edt_Visa;
    QLineEdit* Edt_Mastercard;
    QLineEdit* Edt_Construcard;
    QLineEdit* Edt_Ourocard;
    QLineEdit* Edt_Credicard;
    QLineEdit* Edt_VisaEletron;
    QLineEdit* Edt_Redeshop;
    QLineEdit* Edt_Maestro;

    // ------------------------------------------------------------ "Encargos Sociais"
    QLineEdit* Edt_Inss;
    QLineEdit* Edt_Senac;
    QLineEdit* Edt_Sesc;
    QLineEdit* Edt_Incra;
    QLineEdit* Edt_Sebrae;
    QLineEdit* Edt_SalEducacao;
    QLineEdit* Edt_SegAcidTrab;
    QLineEdit* Edt_Fgts;
    QLineEdit* Edt_AvisoPrevio;
    QLineEdit* Edt_13Salario;
    QLineEdit* Edt_Ferias;
    QLineEdit* Edt_Feriados;
    QLineEdit* Edt_AuxDoenca;
    QLineEdit* Edt_Multa;
    QLabel* LblTotalGrupo1;
    QLabel* LblTotalGrupo2;
    QLabel* LblReincidencia;
    QLabel* LblTotalGeral;

    // ------------------------------------------------------------ "Contador"
    QLineEdit* Edt_ContNome;
    QLineEdit* Edt_ContCpf;
    QLineEdit* Edt_ContCnpj;
    QLineEdit* Edt_ContCrc;
    QLineEdit* Edt_ContEnd;
    QLineEdit* Edt_ContNumero;
    QLineEdit* Edt_ContComplemento;
    QLineEdit* Edt_ContBairro;
    QPushButton* Btn_ContBairro;
    QLabel* LblContBai;
    QLineEdit* Edt_ContCidade;
    QPushButton* Btn_ContCidade;
    QLabel* LblContCid;
    QLineEdit* Edt_ContUf;
    QPushButton* Btn_ContUf;
    QLabel* LblContUf;
    QLineEdit* Edt_ContCep;
    QLineEdit* Edt_ContFone;
    QLineEdit* Edt_ContFax;
    QLineEdit* Edt_ContEmail;
    QPushButton* Btn_ContEmail;
    QLineEdit* Edt_ContHttp;
    QPushButton* Btn_ContHttp;

    // ------------------------------------------------------------ "Logotipo e Slogans"
    QLineEdit* edt_Slogan;
    QLineEdit* Edt_Mensagem1;
    QLineEdit* Edt_Mensagem2;
    QLabel* ImgLogo;
    QLineEdit* Edt_CaminhoLogo;
    QPushButton* Btn_Logo;

    // ------------------------------------------------------------ handlers
    void FormShow();
    void Btn_SalvarClick();
    void Btn_SairClick();
    void Btn_LogoClick();
    void Edt_CaminhoLogoChange();
    void Btn_EmailClick(QLineEdit* email);
    void Btn_HttpClick(QLineEdit* site);
    // The six address codes (and the group's): false when a filled one was not found (after its
    // message, with the focus on it).
    bool DescricoesF2();
    void Totaliza();
    void VerificaValores();
    void Edt_LojaExit();
    bool Edt_CnpjExit(QLineEdit* edit);
    bool Edt_CpfExit(QLineEdit* edit);
    void AbreBusca(QLineEdit* edit);
    // The state of the city chosen, into the same address's state edit and label.
    void EstadoDaCidadeLoja(QLineEdit* cidade);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int resultado) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Percentual {
        QLineEdit* edit;
        const char* coluna;
    };
    // Every edit the form fills from its column and writes back to it, declared once; the code, the
    // last NF-e, the percentages, the days and the choices have their own rules.
    QList<CampoTela> campos_;
    QList<Percentual> percentuais_;     // the 32 percentages: the selling costs first, the NF-e credit rate last
    QList<QLineEdit*> custos_;          // the 17 selling costs
    QList<QLineEdit*> grupo1_, grupo2_;
    QList<QLineEdit*> soDigitos_, decimais_, codigos_;
    bool ativada_ = false;
    bool fechando_ = false;
    bool verificando_ = false;   // a field's exit check is running
    RegistroLido lido_;                 // the altered store as shown

    void MontaDados();
    void MontaProdutos();
    void MontaCustos();
    void MontaEncargos();
    void MontaContador();
    void MontaLogo();
    void DeclaraCampos();
    // The values of campos_ and of the days and choices, by column, for the save.
    ValoresCadastro ValoresDosCampos() const;
    QLineEdit* Percent(QWidget* pai, const QString& nome, const char* coluna);
    // A title of the products grid: the rows in that column's order and the column search on them.
    void Dbg_ProdutosTitleClick(int coluna);
    void AbreProdutos(const QString& ordem = QString());
    bool Salva();
    void CopiaProdutos(const QString& lojaNova);
    void FalhaCampo(QWidget* edit, const QString& mensagem);
    void VerificaSaida(QObject* edit);
    void FechaConsultas();
    // The lookup buttons of the code edits, and the mail and site buttons of their page.
    void LigaBotoes(const QList<std::pair<QPushButton*, QLineEdit*>>& buscas, QPushButton* email, QLineEdit* edtEmail,
                    QPushButton* site, QLineEdit* edtSite);
};

extern TFrm_DetalhesLoja* Frm_DetalhesLoja;
