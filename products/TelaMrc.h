#pragma once
// The product editor: includes or alters one item of MERCAD (a product for sale, a service, a fixed
// asset, raw or consumption material) with its tax row (IMPOSTOMERC), its photo row (FOTOSPRODUTOS)
// and the status of its store rows (MERLOJ). It shows no prices, costs or weights.
//
// Its mode comes from the main window's ModoEdicao ("I" include, "A" alter, "C" only shown), set to
// "I" whenever ContextoMenu is not "Tabelas"; the kind of a new item from TipoProduto. The product
// list opens it through EditorDeProduto() with the product's code; a lookup window takes it as its
// include form and finds the new product by the key the save leaves in "ChaveIncluida".
#include "core/CamposTela.h"
#include "core/GrupoRadio.h"
#include "core/RegistroLido.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

class DataSetModel;
class Query;
class QButtonGroup;
class QComboBox;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class QTabWidget;
class QTableView;
class QWidget;

// A radio group of the form (the windows' one radio group, its captions in a row), held by value.
struct GrupoOpcoesMrc {
    TRadioGroup* caixa = nullptr;
    int ItemIndex() const;
    void DefineItemIndex(int indice);
    QString Texto() const;   // the chosen item's caption, empty for none
};

// Pieces both product forms build alike: a radio group of captions in a row; the 380 x 285 photo
// frame with its four texts about the missing photo, and showing a path in it (an empty path, a
// missing or unreadable file show the four texts, without a message; false then).
GrupoOpcoesMrc CriaGrupoOpcoesMrc(QWidget* pai, const char* nome, const QString& titulo, const QStringList& itens);
struct QuadroFotoMrc {
    QFrame* quadro = nullptr;
    QLabel* ImgFoto = nullptr;
    QList<QLabel*> AvisoSemFoto;
};
QuadroFotoMrc CriaQuadroFotoMrc(QWidget* pai);
bool MostraFotoMrc(QLabel* imagem, const QList<QLabel*>& avisos, const QString& caminho);

class TFrm_DetalhesMrc : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_DetalhesMrc(QWidget* parent = nullptr);
    ~TFrm_DetalhesMrc() override;

    // The product an alteration loads (the product list's current row).
    QString CodigoAlterado;

    bool Inclusao() const;
    // "Produto final" is offered for every kind but products for sale and services.
    bool ProdutoFinalVisivel() const;

    // ------------------------------------------------------------ bars and tabs
    QFrame* PnlBotoes;
    QPushButton* Btn_Salvar;
    QPushButton* BtnEmpresas;
    QPushButton* Btn_Sair;
    QPushButton* BtnFicha;          // hidden
    QPushButton* BtnMovimentacao;   // hidden
    QPushButton* BitBtn4;           // "Ficha"
    QPushButton* BitBtn5;           // "Embalagem"
    QPushButton* BitBtn6;           // "Movimento"
    QGroupBox* PnlImportaFicha;     // "Importar dados outra Referência"
    QLineEdit* Edt_ImportaMerc;
    QPushButton* BtnImportaMerc;
    QLabel* LblDsProduto;
    QTabWidget* PageControle;
    QWidget* TsProduto;
    QWidget* TsImpostos;
    QWidget* TabSheet1;

    // ------------------------------------------------------------ "Produto"
    QGroupBox* GbDados;             // "Dados do produto"
    QLineEdit* Edt_codigo;
    QLineEdit* Edt_Desc;
    QLineEdit* Edt_CdFrn;
    QPushButton* BtnFornec;
    QLabel* LblFantasia;
    QLineEdit* Edt_Ref;
    QLabel* LblRef;
    QLineEdit* Edt_Grupo;
    QPushButton* BtnGrupo;
    QLabel* LblDescGrupo;
    QLineEdit* Edt_Grupo2;
    QPushButton* BtnSetor;
    QLabel* lbldescgrupo2;
    QLabel* LblGrupo2;
    QLineEdit* Edt_SGrupo;
    QPushButton* BtnSGrupo;
    QLabel* LblDescSubGrupo;
    QLineEdit* Edt_Marca;
    QLineEdit* Edt_PrConc;
    QLineEdit* Dt_Conc;
    QLineEdit* Edt_Palet;
    QLineEdit* Edt_Prat;
    QLineEdit* edt_Validade;
    QLineEdit* Edt_IcmsConsulta;
    QLineEdit* Edt_Exercito;
    QLineEdit* Edt_Civil;
    QLineEdit* Edt_Federal;
    QLineEdit* Edt_Obs1;
    QLineEdit* Edt_OnuClass;
    QLineEdit* Edt_OnuSub;
    QLineEdit* Edt_Risco;
    QLineEdit* Edt_GrupoEmb;
    QLineEdit* Edt_Prcd;
    QLineEdit* edt_Tipo;
    QLineEdit* Edt_Reduzido;
    GrupoOpcoesMrc RgStatus;        // "Ativo", "Inativo"
    QLineEdit* Edt_Nomecontrolado;
    QLineEdit* Edt_Concentracao;
    QLineEdit* Edt_Densidade;
    QLineEdit* Edt_Unidade1;
    QLineEdit* Edt_Conversor;
    QLineEdit* Edt_NCM1;
    GrupoOpcoesMrc RgTipo1;         // "Compra/Venda", "Exportação"
    GrupoOpcoesMrc RgImprimir;      // "Sim", "Não"
    QTableView* DBGrid1;            // "Entradas"
    DataSetModel* ModeloEntradas;
    Query* Qr_Entradas;
    QLabel* LblCadastro;
    QLabel* LblUltVnd;
    QLabel* LblAt;

    // ------------------------------------------------------------ ICMS / IPI
    QLineEdit* Edt_Icms;
    QLineEdit* Edt_CfOp;
    QPushButton* BitBtn2;
    QLabel* LblOperacao;
    QComboBox* CbxTipoSubst;
    QComboBox* CbxOrigemMerc;
    QComboBox* CbxEspecie;
    QComboBox* CbxCST;
    QComboBox* CbxCofins;
    QComboBox* CbxPis;
    QComboBox* cbXmodicms;
    QLineEdit* Edt_IcmsSubstituicao;
    QLineEdit* Edt_VlrIcmsSt;
    QLineEdit* Edt_CustoSubst;
    QLineEdit* Edt_Ipi;             // the IPI percentage
    QLineEdit* Edt_ValorIpi;        // the IPI amount
    QComboBox* CbxTribIpi;
    QComboBox* CbxClasIpi;
    QLineEdit* Edt_CodBarras;
    QLineEdit* Edt_Ncm;
    QLineEdit* Edt_Ministerio;
    QLineEdit* Edt_classificacao;
    QPushButton* BtnClas;
    QLabel* LblClassificacao;
    QLineEdit* Edt_SitTributaria;
    GrupoOpcoesMrc RgTipoProduto;   // "Produtos para venda", "Serviços", "Ativo fixo", "Materia Prima", "Uso e consumo"
    QLineEdit* Edt_IcmsVenda;       // hidden
    QLineEdit* Edt_PercIpi;         // hidden
    QCheckBox* ChkPis;              // hidden
    QCheckBox* ChkConfins;          // hidden

    // ------------------------------------------------------------ "Foto" (and the hidden fields)
    QLineEdit* Edt_CaminhoFoto;
    QPushButton* BtnFoto;
    QLabel* ImgFoto;                // the 380 x 285 frame
    QList<QLabel*> AvisoSemFoto;    // "Este produto não tem foto", "Larg 380 Pixels", "X", "Alt 285 Pixels"
    QLineEdit* Edt_Unidade;
    QPushButton* BtnUnidade;
    QLabel* LblDescUnd;
    QLineEdit* Edt_Aliq;
    QLabel* LblAliq;
    QLineEdit* Edt_Cor;
    QPushButton* BitBtn1;
    QLabel* LblCor;
    QLineEdit* Edt_Tamanho;
    QPushButton* BitBtn3;
    QLabel* LblTamanho;
    QLineEdit* Edt_Linha;
    QPushButton* BtnLinha;
    QLabel* LblLinha;
    QLineEdit* Edt_Transf;
    QLineEdit* Edt_indice;
    QLineEdit* Edt_Obs;
    GrupoOpcoesMrc RgConsig;
    GrupoOpcoesMrc RgBalanca;
    GrupoOpcoesMrc RgKitCombo;
    GrupoOpcoesMrc RgVende;
    GrupoOpcoesMrc RgMateriaPrima;  // "Produto final"

    // ------------------------------------------------------------ handlers
    void FormShow();
    void PegaDadosAlteracao(Query& produto);
    // Every filled code exists (descriptions shown); false after the message, the cursor on the field.
    // Without `avisa` (the opening and the loading, before the clerk typed) the descriptions are
    // only shown: a missing code is told when its edit is left or at the save.
    // `deixado`: the edit whose leaving runs the check; the hidden rate is then told only for itself.
    bool DescricoesF2(bool avisa = true, const QLineEdit* deixado = nullptr);
    void Btn_SalvarClick();
    void Btn_SairClick();
    void BtnFotoClick();
    void BitBtn4Click();
    // The product's rows per store ("Empresas") or their movements ("Movim"), under `caption`.
    void AbreEmpresasMrc(const QString& contexto, const QString& caption);
    void BtnImportaMercClick();
    void Edt_ImportaMercExit();
    void Edt_codigoExit();
    // The lookup of a coded field (the edit names it).
    void AbreBusca(QLineEdit* edit);
    // F2 in the substitution amounts and the tax situation: what those boxes hold.
    void MostraAjudaImpostos();
    void CarregaFoto();

    // ------------------------------------------------------------ save steps (one transaction)
    void GravaImposto();
    void GravaFotos();
    void AtualizaMerloj();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    // The fields of each row the save writes, once: the product's (MERCAD), its tax row's
    // (IMPOSTOMERC) and its photo's (FOTOSPRODUTOS), from which the fill, the values of the save
    // and the columns the checks hold an edit against all come.
    QList<CampoTela> campos_, camposImposto_;
    CampoTela campoFoto_{nullptr, "CAMINHOFOTO"};
    void DeclaraCampos();
    RegistroLido lido_;   // the altered product as shown
    // Its tax row as shown (none kept when it had none): a change of that row alone at another
    // workstation stops the save as a change of the product does.
    RegistroLido impostoLido_;
    // The kind this opening works with: "Produto", "Materia Prima", "Serviços", "Consumo",
    // "Ativo Fixo" or empty. An alteration takes it from the stored TIPOPRODUTO.
    QString tipo_;
    // MERCAD.TIPOPRODUTO of that kind: another product is imported from the same register.
    QString LetraDoTipo() const;
    QString sqlProdutosOriginal_;
    bool mostrado_ = false;
    bool fechando_ = false;
    bool salvando_ = false;
    bool fichaPropria_ = false;    // the technical sheet was created here, and goes with the form
    QList<QLineEdit*> numericos_, codigos_, datas_;

    void MontaProduto();
    void MontaImpostos();
    void MontaFoto();
    void DefaultsInclusao();
    void AjustaPorTipo();
    bool CarregaProduto(const QString& codigo);
    bool Salva();
    void FalhaCampoMrc(QWidget* tab, QWidget* edit, const QString& mensagem);
    void VerificaSaidaMrc(QLineEdit* edit);
    void FormataNumeroMrc(QLineEdit* edit);
    void FechaConsultasMrc();
    void DefineCaptionInclusao();
};

extern TFrm_DetalhesMrc* Frm_DetalhesMrc;

// The kind name of the main window's TipoProduto for a stored TIPOPRODUTO ("P" gives "Produto").
QString TipoProdutoDoCodigo(const QString& tipoproduto);
// A number typed in an editor's edit: thousands points removed, decimal comma; empty gives 0.
// Nothing when the text is not a number.
std::optional<double> LeNumeroMrc(const QString& texto);

// Sets the product list's opener of the editor (EditorDeProduto) to this editor.
void RegistraEditorProduto();
