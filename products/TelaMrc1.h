#pragma once
// The second product form: one existing product shown in full (the current row of Qr_Produtos with
// its tax, stock and photo rows) whose sale price 1 alone is saved, with the stamp of who changed
// it. The product list for changing sale price 1 opens it with ModoEdicao "A". Everything else
// the clerk types is display only; the tax, file and simplified pages are disabled.
#include "products/TelaMrc.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <array>
#include <memory>

class QComboBox;
class QCheckBox;
class QEvent;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;
class TBotaoPainel;
class TDestaqueBotoes;
class MemTable;
class Transaction;
namespace report {
class Label;
class Report;
} // namespace report

// One line of a product's technical sheet: a component down to the fourth level of its
// composition, its quantity in one unit of the product (each level's QTDE times its parent's) and
// that quantity times its cost. Only the first level's totals make the product's cost.
struct LinhaFichaComposicao {
    int nivel = 1;
    QString codigo, descricao;
    double custo = 0, quantidade = 0, total = 0;
};
QList<LinhaFichaComposicao> FichaComposicaoProduto(Transaction& transacao, const QString& produto);

class TFrm_DetalhesMrc1 : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_DetalhesMrc1(QWidget* parent = nullptr);
    ~TFrm_DetalhesMrc1() override;

    // ------------------------------------------------------------ bar and tabs
    QFrame* PnlBotoes;
    TBotaoPainel* Btn_Salvar;
    TBotaoPainel* Btn_Sair;
    TBotaoPainel* BtnFicha;
    TBotaoPainel* BtnMovimentacao;
    TBotaoPainel* BtnEmpresas;
    TBotaoPainel* BtnCotacao;
    TBotaoPainel* BtnComposicao;
    TBotaoPainel* BtnRelatorio;
    TDestaqueBotoes* Destaque;
    QTabWidget* PageControle;
    QWidget* TsProduto;
    QWidget* TsOutros;
    QWidget* TsImpostos;
    QWidget* TabFicha;
    QWidget* tsTabSimples;

    // ------------------------------------------------------------ "Produto"
    QLineEdit* Edt_codigo;
    QLineEdit* Edt_Desc;
    QLineEdit* Edt_CdFrn;
    QPushButton* BtnFornec;
    QLabel* LblFantasia;
    QLineEdit* Edt_Ref;
    QLineEdit* Edt_Reduzido;
    QLineEdit* Edt_Grupo;
    QPushButton* BtnGrupo;
    QLabel* LblDescGrupo;
    QLineEdit* Edt_SGrupo;
    QPushButton* BtnSGrupo;
    QLabel* LblDescSubGrupo;
    QLineEdit* Edt_Linha;
    QPushButton* BtnLinha;
    QLabel* LblLinha;
    QLineEdit* Edt_CdSet;
    QPushButton* BtnSetor;
    QLabel* LblSetor;
    QLineEdit* Edt_Unidade;
    QPushButton* BtnUnidade;
    QLabel* LblDescUnd;
    QLineEdit* Edt_Aliq;
    QPushButton* BtnProduto;        // the rate lookup
    QLabel* LblAliq;
    QLineEdit* Edt_Cor;
    QPushButton* BitBtn1;
    QLabel* LblCor;
    QLineEdit* Edt_Tamanho;
    QPushButton* BitBtn3;
    QLabel* LblTamanho;
    QLineEdit* Edt_indice;
    QLineEdit* Edt_Transf;
    QLineEdit* Edt_Obs;
    QLineEdit* Edt_CaminhoFoto;
    QPushButton* BtnFoto;
    GrupoOpcoesMrc RgStatus;        // "Ativo", "Inativo"
    GrupoOpcoesMrc RgBalanca;       // "Sim ", "Não"
    GrupoOpcoesMrc RgVende;
    GrupoOpcoesMrc RgKitCombo;
    GrupoOpcoesMrc RgConsig;        // "Sim", "Não"
    GrupoOpcoesMrc RgMateriaPrima;  // "Produto final": hidden for products
    QLabel* LblCadastro;
    QLabel* LblUltVnd;
    QLabel* LblAt;
    QLabel* ImgFoto;
    QList<QLabel*> AvisoSemFoto;

    // ------------------------------------------------------------ "Preços / Peso"
    QLineEdit* Edt_Custo;
    QLabel* Edt_CustoInt;           // "Custo fixo "
    QLabel* LblCustoComerc;
    QLineEdit* Edt_Percentual;
    QLabel* LblTotal;               // the margin price
    QLabel* LblDif;                 // price 1 minus the margin price
    std::array<QLineEdit*, 15> Edt_Preco{};   // Edt_Preco1 .. Edt_Preco15
    QLineEdit* Edt_desconto;
    QLabel* lblcustomedio;
    QLineEdit* Edt_Marca;
    QLineEdit* Edt_Modelo;
    QLineEdit* Edt_PesoBruto;
    QLineEdit* Edt_PesoLiq;
    QLineEdit* Edt_Comissao;
    GrupoOpcoesMrc RgIncideCusto;   // "Sim ", "Não"
    QLineEdit* Dt_Validade;
    QLabel* LblPlanoDeContas;       // hidden, with the edit and its description
    QLineEdit* Edt_PlanoDeContas;
    QPushButton* BtnPlano;
    QLabel* LblPlano;

    // ------------------------------------------------------------ "ICMS / IPI" (display only)
    QLineEdit* Edt_Icms;
    QLineEdit* Edt_IcmsVenda;
    QLineEdit* Edt_CfOp;
    QLabel* LblOperacao;
    QComboBox* CbxTipoSubst;
    QComboBox* CbxOrigemMerc;
    QComboBox* CbxEspecie;
    QComboBox* CbxCofins;
    QComboBox* CbxPis;
    QComboBox* cbXmodicms;
    QLineEdit* Edt_IcmsSubstituicao;
    QLineEdit* Edt_VlrIcmsSt;
    QLineEdit* Edt_CustoSubst;
    QLineEdit* Edt_Ipi;
    QLineEdit* Edt_ValorIpi;
    QLineEdit* Edt_PercIpi;
    QComboBox* CbxTribIpi;
    QComboBox* CbxClasIpi;
    QLineEdit* Edt_CodBarras;
    QLineEdit* Edt_Ncm;
    QLineEdit* Edt_Ministerio;
    QLineEdit* Edt_classificacao;
    QLabel* LblClassificacao;
    QLineEdit* Edt_SitTributaria;
    GrupoOpcoesMrc RgTipoProduto;   // "Produtos para venda"
    QCheckBox* ChkConfins;          // hidden
    QCheckBox* ChkPis;              // hidden

    // ------------------------------------------------------------ file and simplified pages
    QLineEdit* Edt_CaminhoFicha;
    QLineEdit* edt_CodigoS;
    QLineEdit* edt_CodigoPai;
    QLineEdit* edt_DescS;
    QLineEdit* edt_GrupoS;
    QLineEdit* edt_UnidadeS;
    QLineEdit* edt_AliqS;
    QLineEdit* edt_CustoS;
    QLineEdit* edt_PercentualS;
    QLineEdit* edt_Preco1S;
    QLineEdit* edt_qtdatual;
    QLineEdit* edt_QtdEmbalagem;
    QLineEdit* edt_EstFisico;

    // ------------------------------------------------------------ handlers
    void FormShow();
    // The code checks of the tab in view; false at the first missing code, after its message.
    bool DescricoesF2();
    void TsOutrosShow();
    void Btn_SalvarClick();
    void Btn_SairClick();
    void BtnFichaClick();
    void BtnMovimentacaoClick();
    void BtnEmpresasClick();
    void BtnCotacaoClick();
    void BtnComposicaoClick();
    void mnuPPTbl_ContaClick();      // the group lookup
    // "Ficha Técnica/ Composição do Produto": the composition down to four levels, the notes and
    // the product's cost; "Arquivo vazio." without composition.
    void BtnRelatorioClick();
    std::unique_ptr<report::Report> QuickRep1;   // laid out at its first preview
    MemTable* TbComposicao = nullptr;
    report::Label* QrLblEmpresa = nullptr;
    report::Label* LblProduto = nullptr;
    report::Label* Memo = nullptr;
    report::Label* QrLblTotalGeral = nullptr;
    double TotalGeral = 0;
    // The lookups of the product page (location, sub-group, unit, supplier, collection, colour,
    // size, rate): the code and its description written into the form only.
    void AbreBuscaMrc1(QPushButton* botao);
    // The photo chosen is shown, never saved; a file that is no picture shows the missing-photo texts.
    void BtnFotoClick();
    // An impossible date is refused and emptied; the empty mask passes.
    void Dt_ValidadeExit();
    // The margin price from the cost, fixed-cost and margin texts into LblTotal.
    void CalculaPrecoMargem();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    QString codigo_;                 // OLD_CDMRC: the product loaded
    QString sqlProdutosOriginal_;
    bool mostrado_ = false;
    bool conferindo_ = false;        // the checks of an exit are running
    QList<QLineEdit*> valores_;      // the amount edits under the key filter
    // Amount edits and their decimals on exit.
    QList<std::pair<QLineEdit*, int>> formatados_;

    // The letters the Ctrl shortcuts take and the bar's buttons they click.
    QList<std::pair<int, TBotaoPainel*>> AtalhosMrc1() const;
    void MontaProduto();
    void MontaPrecos();
    void MontaImpostos();
    void MontaPaginasArquivo();
    void MontaRelatorio();
    void Carrega();
    void PreencheDescricoes();
    bool ConfereDescricoes();
    void SaiDoValor(QLineEdit* edit);
};

extern TFrm_DetalhesMrc1* Frm_DetalhesMrc1;
