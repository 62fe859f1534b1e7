#pragma once
// The second product form: one existing product shown in full (the current row of Qr_Produtos with
// its tax, stock and photo rows) whose sale price 1 alone is saved, with the stamp of who changed
// it. The product list for changing sale price 1 opens it with ModoEdicao "A". Everything else
// the clerk types is display only; the tax, file and simplified pages are disabled.
#include "products/CamposPrecos.h"
#include "products/TelaMrc.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <array>
#include <memory>

class MemTable;
class QEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TBotaoPainel;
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
    int pai = -1;          // the index of the line it is a component of (-1 on the first level)
    QString codigo, descricao;
    double custo = 0, quantidade = 0, total = 0;
};
QList<LinhaFichaComposicao> FichaComposicaoProduto(Transaction& transacao, const QString& produto);

class TFrm_DetalhesMrc1 : public QDialog, public TelaPrecos {
    Q_OBJECT
public:
    explicit TFrm_DetalhesMrc1(QWidget* parent = nullptr);
    ~TFrm_DetalhesMrc1() override;

    // ------------------------------------------------------------ bar and tabs (beside TelaPrecos)
    TBotaoPainel* BtnFicha;
    TBotaoPainel* BtnMovimentacao;
    TBotaoPainel* BtnEmpresas;
    TBotaoPainel* BtnCotacao;
    TBotaoPainel* BtnComposicao;
    TBotaoPainel* BtnRelatorio;
    QWidget* TabFicha;
    QWidget* tsTabSimples;

    // ------------------------------------------------------------ "Produto" (beside TelaPrecos)
    QLineEdit* Edt_CdSet;
    QPushButton* BtnSetor;
    QLabel* LblSetor;
    QLineEdit* Edt_Cor;
    QPushButton* BitBtn1;
    QLabel* LblCor;
    QLineEdit* Edt_Tamanho;
    QPushButton* BitBtn3;
    QLabel* LblTamanho;
    QLineEdit* Edt_Obs;
    QLineEdit* Edt_CaminhoFoto;
    QPushButton* BtnFoto;
    GrupoOpcoesMrc RgStatus;        // "Ativo", "Inativo"
    GrupoOpcoesMrc RgBalanca;       // "Sim ", "Não"
    GrupoOpcoesMrc RgKitCombo;
    QLabel* LblUltVnd;
    QLabel* ImgFoto;
    QList<QLabel*> AvisoSemFoto;

    // ------------------------------------------------------------ "Preços / Peso": the page's own
    // controls beside those the reference window shows too (CamposPaginaPrecos)
    QLineEdit* Edt_Marca;
    QLineEdit* Edt_Modelo;
    QLineEdit* Dt_Validade;
    QLabel* LblPlanoDeContas;       // hidden, with the edit and its description

    // ------------------------------------------------------------ file and simplified pages
    QLineEdit* Edt_CaminhoFicha;
    // The data-sheet document, where the installation shows the hidden branches (null otherwise).
    QPushButton* BtnExibirFicha = nullptr;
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
    bool DescricoesF2() override;
    void TsOutrosShow() override;
    void Btn_SalvarClick() override;
    void Btn_SairClick();
    void BtnFichaClick();
    void ExibeFichaTecnica();
    void BtnMovimentacaoClick();
    void BtnEmpresasClick();
    void BtnCotacaoClick();
    void BtnComposicaoClick();
    // "Ficha Técnica/ Composição do Produto": the composition down to four levels, the notes and
    // the product's cost; "Arquivo vazio." without composition.
    void BtnRelatorioClick();
    std::unique_ptr<report::Report> QuickRep1;   // laid out at its first preview
    // The four levels' lines (qr1, qr2, qr3, Qr4): each sub-detail holds the components of its
    // master's current line.
    std::array<MemTable*, 4> TbNivel{};
    QList<LinhaFichaComposicao> LinhasFicha;
    report::Label* QrLblEmpresa = nullptr;
    report::Label* LblProduto = nullptr;
    report::Label* Memo = nullptr;
    report::Label* QrLblTotalGeral = nullptr;
    double TotalGeral = 0;
    // The photo chosen is shown, never saved; a file that is no picture shows the missing-photo texts.
    void BtnFotoClick();
    // An impossible date is refused and emptied; the empty mask passes.
    void Dt_ValidadeExit();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    QString codigo_;                 // OLD_CDMRC: the product loaded
    QString sqlProdutosOriginal_;

    // The letters the Ctrl shortcuts take and the bar's buttons they click.
    QList<std::pair<int, TBotaoPainel*>> AtalhosMrc1() const;
    void MontaProduto();
    void MontaPrecos();
    void MontaImpostos();
    void MontaPaginasArquivo();
    void MontaRelatorio();
    // The lines of `nivel` (0 to 3) whose parent is the line `pai` into its table.
    void EncheNivelFicha(int nivel, int pai);
    void Carrega();
    void PreencheDescricoes();
    QList<CodigoConferido> CodigosAposSubGrupo() const override;    // colour and size
    QList<CodigoConferido> CodigosAposFornecedor() const override;  // location
    // The lookups of the product page (group, location, sub-group, unit, supplier, collection,
    // colour, size, rate): the code and its description written into the form only.
    QList<BuscaPreco> BuscasPrecos() const override;
};

extern TFrm_DetalhesMrc1* Frm_DetalhesMrc1;
