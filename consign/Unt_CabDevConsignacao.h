#pragma once
// The consignment-return editor. The one-note return (this class) names one consignment, loads
// every item still outstanding on it and proposes to return all of it; the several-note return
// (TFrm_CabDevConsignacao1, the same window with the differences of its kind) has the current
// store as origin, a chosen destination and items taken one by one from any consignment of that
// destination to the current store. The item dialogs change only the in-memory list and the
// total, which they reach through the editor's global instance. The header is the editor's field
// table (core/EditorDocumento.h), filled from the list's row; the save writes it and posts every
// item once (consign/DevolucaoConsignacao.h). An alteration changes header columns only.
#include "consign/DevolucaoConsignacao.h"
#include "core/DialogoComSaida.h"
#include "core/EditorDocumento.h"

class DataSetModel;
class MemTable;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class Query;
class QTabWidget;
class QTableView;
class QToolButton;
class TFrameBotoesDeBaixo;
class TRadioGroup;

class TFrm_CabDevConsignacao : public TDialogoComSaida, public EditorDocumento {
    Q_OBJECT
public:
    explicit TFrm_CabDevConsignacao(QWidget* parent = nullptr);
    ~TFrm_CabDevConsignacao() override;

    QLabel* Label1;                // the fixed hint line
    QTabWidget* PageControl1;
    QWidget* TabCadastro;
    QWidget* TabObs;
    QGroupBox* GroupBox1;          // the header group
    QLabel* DbDoc1;                // the return's number (hidden for a new one)
    QDateEdit* Edt_Data;
    QLineEdit* Edt_Consig;         // one-note: the consignment
    QToolButton* Btn_Consig;
    QLineEdit* Edt_Nf;
    TRadioGroup* RgVende;          // "Sim ", "Não"
    QLineEdit* Edt_Loja;           // one-note: the origin (consignee); several-note: the destination
    QToolButton* BtnLocal1;        // several-note: the destination lookup
    QLabel* LblDsFantasia;
    QLineEdit* Edt_CdCom;
    QToolButton* BtnComis;         // several-note: the representative lookup
    QLabel* LblComis;
    QLineEdit* Edt_LojaDest;       // one-note: the destination (consigning store); several-note: the origin
    QLabel* LblDsFantasia1;
    QLineEdit* Edt_Icms;
    QLineEdit* Edt_CfOp1;
    QToolButton* BitBtn2;
    QLabel* LblOperacao1;
    QPlainTextEdit* MemoObs;
    QTableView* Dbg_Grid;
    DataSetModel* Modelo;
    QLabel* LblTotalNota;
    TFrameBotoesDeBaixo* TFrameBotoesDeBaixo1;   // Salvar, Incluir, Alterar produtos, Excluir produtos, Sair
    QPushButton* BtnExcluirProdutos;             // empties the whole list

    // CdMrc, DescrMerc, QTDE_DEVOL, Preco, Lote, ICMS, CFOP, nDocum, Qtde_Saldo, Quantidade, NF, NDOCUM1.
    MemTable* ClientDataSet;

    // The list's part: a new return of the current store `loja` (the list reopened on it after the
    // save), or the one the list stands on.
    void PreparaInclusao(Query* lista, const QString& loja);
    void PreparaAlteracao(Query& lista);

    bool Inclusao() const;
    bool VariasNotas() const { return variasNotas_; }
    int Numero() const;            // the altered return's number; 0 for a new one
    // The origin and the destination of the return, whatever box holds them.
    QString Origem() const;
    QString Destino() const;
    // The ICMS box as the save writes it: its exact value to two decimals, null when empty.
    QVariant IcmsDoCabecalho() const;

    // ------------------------------------------------------------ handlers
    void FormShow();
    bool Descricoesf2();
    void Edt_ConsigExit();
    void CarregaConsignacao();
    void CarregaProdutosConsignacao();
    void CarregaClientDataSet();
    void Btn_ConsigClick();
    void BitBtn2Click();
    void Edt_IcmsExit();
    void Btn_IncluirClick();
    void Btn_AlterarClick();
    void Btn_ExcluirClick();
    void BtnExcluirProdutosClick();
    void Btn_Salvar1Click();
    void Btn_SairClick();
    // The total label from the list (QTDE_DEVOL × Preco); a several-note return fixes its
    // destination while the list holds items.
    void Totaliza();
    // The items the save posts: those added in this window (a stored return's own stay as stored).
    QList<ItemDevConsignacao> Itens() const;

protected:
    // The several-note twin builds the same window with its differences.
    TFrm_CabDevConsignacao(bool variasNotas, QWidget* parent);
    void showEvent(QShowEvent* event) override;
    void PedeSaida() override { Btn_SairClick(); }
    // The document's flow: the labels and state of the stored header, the checks, the rule, the
    // print offered once the list stands on the saved return.
    void AoAbrir(const DataSet& linha) override;
    bool ConfereDocumento() override;
    bool ConfirmaGravacao() override { return true; }
    QVariant GravaDocumento(Transaction& transacao) override;
    void AposGravar(const QVariant& numero) override;
    void FechaDocumento() override;
    void AoFechar() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The several-note hooks.
    virtual void AbreDialogoItem(bool inclusao);
    virtual void ImprimeDevolucao();

private:
    void Monta();
    void AcrescentaItem(const ItemDevConsignacao& i, double saldo, bool gravado);
    const bool variasNotas_;
    bool mostrada_ = false;
    bool avisando_ = false;
};

extern TFrm_CabDevConsignacao* Frm_CabDevConsignacao;

// The CFOP lookup "CFOP" of the return windows (operations of type 4) into the box and its label.
void AbreBuscaCfopDevConsig(QLineEdit* caixa, QLabel* descricao);
// Leaving a CFOP box of the return windows: empty clears the description; one not found beeps,
// says "Operação não cadastrada.", empties the box and gives it the focus (false).
bool ConfereCfopDevConsig(QLineEdit* caixa, QLabel* descricao);
