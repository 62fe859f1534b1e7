#pragma once
// The paper fiscal-note editor of both note families: a sale's note (`TFrm_CabNotas`, drawn from
// a sale of the store) and an other outgoing note (`TFrm_CabNotasOut`, typed by hand, NBOLETO 0,
// posting nothing). The note lists create it into its global instance, prepare it with
// PreparaInclusaoNota or PreparaAlteracaoNota and show it modally; the mode is in the caption's
// first five letters ("Inclu", "Alter"). The header is the editor's field table (core/EditorDocumento.h);
// items and instalments wait in two in-memory tables until the save (fiscal/RegrasNotaFiscal.h),
// which writes the whole note in one transaction.
#include "core/DialogoComSaida.h"
#include "core/EditorDocumento.h"
#include "fiscal/RegrasNotaFiscal.h"

#include <QString>

class DataSetModel;
class MemTable;
class Query;
class QEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QWidget;
class TFrameBotoesDeBaixo;
class TRadioGroup;

class TFrm_CabNotas : public TDialogoComSaida, public EditorDocumento {
    Q_OBJECT
public:
    explicit TFrm_CabNotas(QWidget* parent = nullptr) : TFrm_CabNotas(FamiliaNota::Venda, parent) {}
    ~TFrm_CabNotas() override;

    const FamiliaNota Familia;

    // ------------------------------------------------------------ header
    QLineEdit* Edt_Boleto;             // "Nº Venda / outras saídas" (sale notes only)
    QPushButton* BtnBoleto;
    TRadioGroup* RgStatus;             // "Status da Nota": "Pendente", "Emitida", "Cancelada"
    QLabel* LblNota;                   // the number from the counter (or the stored one)
    QLineEdit* Edt_NumeroNota;         // the typed number
    QLabel* LBlSerie;
    QLabel* Lblfinanceiro;
    QLabel* LblCancelada;              // "ESTA NOTA ESTÁ CANCELADA."
    QLineEdit* Edt_Credor;             // the stored creditor of an other note (hidden)
    QLabel* LblCredor;

    QTabWidget* PageControl1;
    QWidget* TsNota1;
    QWidget* TabSheet2;
    QWidget* TsProdutos;
    QWidget* TsVencimentos;
    QWidget* PnlImposto;
    QWidget* PnlTransportador;

    // ------------------------------------------------------------ tax page
    QLineEdit* Edt_Modelo;
    QLineEdit* Edt_Emissao;            // !99/99/9999
    QLineEdit* Msk_DataSaida;
    QLineEdit* Msk_Hora;               // !90:99
    QLineEdit* Edt_CfOp;
    QPushButton* BitBtn2;
    QLabel* LblOperacao;
    QLineEdit* Edt_cliente;
    QPushButton* BtnCliente;
    QLabel* LblCliente;
    QLineEdit* Edt_BaseIcms;
    QLineEdit* Edt_ValIcms;
    QLineEdit* Edt_baseIcmsSubst;
    QLineEdit* EDt_ValIcmsSubst;
    QLineEdit* Edt_TotProdutos;
    QLineEdit* Edt_ValFrete;
    QLineEdit* Edt_ValSeguro;
    QLineEdit* Edt_ValOutrasDesp;
    QLineEdit* Edt_VAlIpi;
    QLineEdit* Edt_TotNota;
    QLineEdit* Edt_PesoBruto;
    QLineEdit* Edt_PesoLiquido;

    // ------------------------------------------------------------ carrier page
    QLineEdit* Edt_Transportador;
    QPushButton* BtnTransp;
    QLabel* LblNome;
    QLabel* LblEndereco;
    QLabel* LblMunicipio;
    QLabel* LblUf;
    QLabel* LBlInscricao;
    TRadioGroup* RgFretePorConta;      // "Emitente", "Destinatário"
    QLineEdit* Edt_Placa;
    QLineEdit* Edt_Uf;
    QLineEdit* Edt_Qtde;
    QLineEdit* Edt_Especie;
    QLineEdit* Edt_Marca;
    QLineEdit* Edt_Numero;
    QLineEdit* Edt_Obs1;
    QLineEdit* Edt_Obs2;
    QLineEdit* Edt_Obs3;
    QLineEdit* Edt_Obs4;
    QPushButton* BitBtn1;              // "Mensagens NF"

    // ------------------------------------------------------------ items, instalments, bar
    MemTable* ClientDataSetProd;
    MemTable* ClientDataSetParc;
    QTableView* Dbg_Grid1;
    QTableView* Dbg_Grid;
    DataSetModel* ModeloProd;
    DataSetModel* ModeloParc;
    QLabel* LblTotalProd;
    QLabel* LblTotalParc;
    TFrameBotoesDeBaixo* TFrameBotoesDeBaixo1;

    // ------------------------------------------------------------ state
    int IndiceStatusInicial = 0;
    QString TipoVenda;                 // the chosen sale's TBOLETO: "V" sale, "C" other movement
    // The sale's discount or surcharge above zero (CABVENDAS.DESCACRES), read when the note is opened.
    double DescontoNota = 0;

    bool Inclusao() const;
    bool Alteracao() const;
    QString Loja() const;
    bool NumeracaoDigitada() const;    // PARAMETROS.TIPONOTA "1"
    bool CfopPorItem() const;          // PARAMETROS.TIPONOTACFOP "C"
    int NumeroNota() const;            // the typed number or the label's
    bool Cancelada() const;            // the note being edited is a stored cancelled one
    QString StatusDaNota() const;      // of the note being edited: "P" for a new one

    // ------------------------------------------------------------ handlers
    void FormShow();
    void Edt_BoletoExit();
    void CarregaClientDataset();
    void TotalizaProdutos();
    void TotalizaParcelas();
    void RecalculaParcelas();
    void CalculaIcms();
    bool Descricoesf2();
    void DadosTransp(const QVariantMap& fornecedor);
    void Edt_NumeroNotaExit();
    void PageControl1Change(int pagina);
    bool VerificaBoleto();
    void BtnBoletoClick();
    void MenuItem5Click();             // CFOP lookup
    void MenuItem2Click();             // client lookup
    void MenuItem1Click();             // carrier lookup
    void BitBtn1Click();               // messages
    void TFrameBotoesDeBaixo1Btn_IncluirClick();
    void TFrameBotoesDeBaixo1Btn_AlterarClick();
    void TFrameBotoesDeBaixo1Btn_ExcluirClick();
    void TFrameBotoesDeBaixo1Btn_SalvarClick();
    void TFrameBotoesDeBaixo1Btn_SairClick();
    void Edt_ValFreteKeyDown();        // F1: the help window

protected:
    void PedeSaida() override { TFrameBotoesDeBaixo1Btn_SairClick(); }
    void AoFechar() override { deleteLater(); }
    TFrm_CabNotas(FamiliaNota familia, QWidget* parent);
    // The document's flow: the stored note's key and state, the checks, the cancellation's
    // questions, the rule, what follows the commit.
    void AoAbrir(const DataSet& linha) override;
    bool ConfereDocumento() override;
    bool ConfirmaGravacao() override;
    QVariant GravaDocumento(Transaction& transacao) override;
    QVariant ValorDaChave(const QString& coluna, const QVariant& documento) const override;
    void AposGravar(const QVariant& nf) override;
    void AoRecusar(const std::exception& erro) override;
    void FechaDocumento() override { Fecha(); }
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MostraStatus();
    void MostraBotoes(bool mostra);
    void DeclaraCamposNota();
    bool cancelando_ = false;   // the save under way cancels the note
    QString vendaCarregada_;   // the sale whose rows the tables hold
    bool mostrado_ = false;
    bool avisando_ = false;
};

class TFrm_CabNotasOut : public TFrm_CabNotas {
    Q_OBJECT
public:
    explicit TFrm_CabNotasOut(QWidget* parent = nullptr);
};

extern TFrm_CabNotas* Frm_CabNotas;
extern TFrm_CabNotasOut* Frm_CabNotasOut;

// The lists' Incluir: caption, the counter's preview, today's emission date, the freight on
// "Emitente", the pages closed until a sale is chosen (a sale note), no status selected; the
// editor reopens `lista` (when given) on the saved note.
void PreparaInclusaoNota(TFrm_CabNotas& editor, Query* lista = nullptr);
// The lists' Alterar on the current row of `lista` (the note's header table, its columns): caption,
// the header filled from the row and kept as read, its status; the editor reopens `lista` after a save.
void PreparaAlteracaoNota(TFrm_CabNotas& editor, Query& lista);

// The CFOP lookup of the note windows (OPFISCAL of kind 4) into the edit and its label, and the
// check of a typed CFOP: an empty one clears the label; an unknown one beeps, is told, emptied and
// focused (false).
void BuscaCfopNota(QLineEdit* cfop, QLabel* descricao);
bool ConfereCfopNota(QLineEdit* cfop, QLabel* descricao);

// The default observation lines of CFOP 5101: an installation setting, these three lines shipped.
QStringList ObservacaoPadrao5101();

// The fields and indexes of the editor's two in-memory tables.
void DefineTabelasNota(MemTable& produtos, MemTable& parcelas);
// Equal shares of `total` in cents, the remainder on the first.
QList<Decimal> DivideParcelasNota(const Decimal& total, int parcelas);
