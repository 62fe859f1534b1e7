#pragma once
// The purchase entry: the receipt of one supplier note into one store. Opened by the purchase list
// for a new purchase only (a stored purchase is never altered: the list deletes it with its
// reversal). The header is the editor's field table (core/EditorDocumento.h), which the save hands
// to the posting and the XML import fills; the items and instalments wait in two in-memory tables
// until the save; the item, instalment and XML windows write into them and into the form's state
// through the global instance. Nothing reaches the database before the save, which writes
// everything in the main transaction and commits once; closing the form rolls back whatever it
// left uncommitted.
#include "core/DialogoComSaida.h"
#include "core/EditorDocumento.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

#include "db/Decimal.h"

class DataSetModel;
class MemTable;
class QComboBox;
class QDateEdit;
class QEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class Query;
class QWidget;
class TBotaoPainel;
class TCurencyEdit;
class TRadioGroup;
class Transaction;
struct CompraLancada;

class TFrm_DetalhesCabCompras : public TDialogoComSaida, public EditorDocumento {
    Q_OBJECT
public:
    explicit TFrm_DetalhesCabCompras(QWidget* parent = nullptr);
    ~TFrm_DetalhesCabCompras() override;

    // The list's Incluir: the caption and a new purchase's defaults in store `loja` (paid in
    // instalments, emitted and entered today, the freight on the issuer); the entry reopens `lista`
    // (when given) on the saved purchase.
    void PreparaInclusao(const QString& loja, Query* lista);

    // ------------------------------------------------------------ the header
    QLabel* LblStatus;                 // "STATUS: ...", shown while the save runs
    QTabWidget* PageControl1;
    QWidget* TabDados;
    QWidget* TabProdutos;              // "Produtos"
    QWidget* TabCobranca;              // "Cobrança"
    QLineEdit* Edt_nota;               // the supplier's note number
    QLineEdit* Edt_Fornec;
    QPushButton* BtnFornecini;
    QLabel* LblFornecedor1;
    QLineEdit* ComboEmpresa;           // the receiving store, disabled
    QPushButton* BtnLocal1;
    QLabel* LblLocal1;
    QLineEdit* Edt_Pedido;             // up to three pending orders of the store
    QPushButton* BtnPedido;
    QLineEdit* edt_Pedido2;
    QLineEdit* edt_Pedido3;
    QPushButton* BtncarregaPedido;     // "Carregar &Pedido"
    QPushButton* sbCarregarXML;        // "Carregar &XML NF-e"
    QLabel* LblXml;
    QDateEdit* Dtp_Emissao;
    QDateEdit* Dtp_Entrada;
    QLineEdit* Edt_Pgto;               // "0: A vista", "1: A Prazo"
    TRadioGroup* RgPagar;              // "Contas a pagar": "Sim", "Não"
    TRadioGroup* RgFrete;              // "Tipo de frete": "Conhecimento", "Na nota"
    QComboBox* CbxFrete;               // who pays the freight
    QLineEdit* Edt_Transportador;
    QPushButton* BitBtn5;
    QLabel* LblNome;
    QLineEdit* Edt_CfOp;
    QPushButton* BitBtn6;
    QLabel* LblOperacao;
    QLineEdit* Edt_Centro;
    QPushButton* BtnCentro;
    QLabel* LblCentro;
    QLineEdit* Edt_Modelo;
    QLineEdit* Edt_serie;
    QLineEdit* Edt_Chave;              // the NF-e key: filled by the XML import, or typed (or read by a bar-code reader) from the paper copy
    TCurencyEdit* Edt_BaseIcms;
    TCurencyEdit* Edt_ValIcms;
    TCurencyEdit* Edt_baseIcmsSubst;
    TCurencyEdit* Edt_ValIcmsSubst;
    TCurencyEdit* Edt_Valor;           // the products' total as the note prints it
    TCurencyEdit* Edt_Frete;
    TCurencyEdit* Edt_ValSeguro;
    TCurencyEdit* Edt_ValOutrasDesp;
    TCurencyEdit* edt_ValIpi;
    TCurencyEdit* Edt_Desconto;
    TCurencyEdit* Edt_ValPis;          // the four below read-only, filled by the XML import
    TCurencyEdit* Edt_ValCofins;
    TCurencyEdit* Edt_ValPisst;
    TCurencyEdit* Edt_ValCofinsSt;
    QLabel* LblTotalNota;
    QLineEdit* Edt_Prazo[12];          // on "Cobrança": days after the emission date

    // ------------------------------------------------------------ the in-memory tables and grids
    MemTable* ClientDataSetProdutos;   // index ClientDataSetProdutosIndex3: ITEM
    MemTable* ClientDataSetParcelas;   // index ClientDataSetParcelasIndex2: NPARCELA
    QTableView* DBGrid1;               // the items, read-only: they change only in the item dialogs
    DataSetModel* ModeloProdutos;
    QTableView* Dbg_Grid;              // the instalments, read-only
    DataSetModel* ModeloParcelas;

    // ------------------------------------------------------------ the bar
    TBotaoPainel* Salvar;
    TBotaoPainel* Mercadorias;         // "Produtos"
    TBotaoPainel* Parcelas;            // "Vencimentos"
    TBotaoPainel* Sair;

    // ------------------------------------------------------------ the state the neighbours reach
    int ProximoItem = 1;               // the item counter: each inclusion takes it and advances it
    bool ProdutosMostrados = false;    // the products window was closed once
    bool ParcelasConfirmadas = false;  // the instalment window was closed since the last change
    bool PrecoDiferente = false;       // an item's price differs from its order's
    bool ItensDaNota = false;          // the items came from the NF-e file: the orders' are not loaded over them
    // The products total holds the items' sum the entry proposed, not a figure the clerk typed or the
    // note brought: it follows the items until the clerk types over it.
    bool TotalProposto = false;
    // So do the ICMS base and value: the items' until the clerk types the paper's or the note brings them.
    bool IcmsProposto = false;
    // And the IPI: the items' sum until the clerk types over it or the note brings its own.
    bool IpiProposto = false;
    // The payment terms as typed, as they were when the instalments were last confirmed, and the
    // marks of a change of the terms or of the emission date since.
    QStringList PrazosAtuais;
    QStringList PrazosConfirmados;
    bool PrazosAlterados = false;
    bool EmissaoAlterada = false;
    QDate DataGeracao;                 // the emission date the instalments were made from

    // The windows the bar opens, replaceable by the item and instalment windows' own (and by tests).
    std::function<void(TFrm_DetalhesCabCompras&, const QString& caption)> ListaProdutos;
    std::function<void(TFrm_DetalhesCabCompras&, const QString& caption)> ListaParcelas;
    // The save's posting: the whole write of the purchase (its header row, items, stock, costs,
    // orders and payables) in the save's transaction; GravaCompra unless replaced.
    std::function<void(Transaction&, const CompraLancada&)> Lancamento;
    // After the commit and the list reopened on the purchase: the print offered ("Deseja imprimir
    // a compra agora ?").
    std::function<void(TFrm_DetalhesCabCompras&)> ImprimeCompra;

    // ------------------------------------------------------------ handlers and routines
    void FormShow();
    bool Descricoesf2();
    void Edt_notaExit(Qt::FocusReason motivo = Qt::OtherFocusReason);
    void Edt_FornecExit();
    bool Dtp_EmissaoExit();
    bool Dtp_EntradaExit();
    // Why the key in the field cannot be this note's (its check digit, or the supplier's CNPJ,
    // the model, the series or the number of the header); empty when it is, or when none is given.
    QString RecusaChave();
    void Edt_PgtoExit();
    void Edt_PrazoExit(int indice);
    // The note's total from the header's amounts; an empty products total (or one the entry
    // proposed) takes the items' sum first.
    void Totaliza();
    void BtncarregaPedidoClick();
    bool CarregaDadosPedido();
    void CarregaProdutos();
    void MercadoriasClick();
    void ParcelasClick();
    // The default instalments from the twelve terms and the note total, with the freight's own
    // instalment to the carrier; false (told) when a term is no number of days.
    bool CarregaParcelas();
    void InsereParcela(int numero, const QDate& vencimento, const Decimal& valor, const QString& historico,
                       const QVariant& transportador);
    void sbCarregarXMLClick();
    // The supplier's NF-e file chosen in the open dialog, read into the entry (ImportaXmlNfe).
    void ExtraiDadosXML20();
    // Fills the entry from the file: supplier and carrier (registered when missing), header,
    // totals, the items matched to the typed orders, the duplicates and the access key. Tells
    // the user each refusal; false when it stopped before the end.
    bool ImportaXmlNfe(const QString& caminho);
    void SalvarClick();
    void SairClick();
    void DesabilitaBotoes();
    void MostraSalvar();
    void MenuItem1Click();             // orders
    void MenuItem2Click();             // suppliers
    void MenuItem3Click();             // carriers
    void MenuItem5Click();             // CFOP
    void mnuPPTbl_ContaClick();        // stores
    void BtnCentroClick();             // cost centres
    QStringList Prazos() const;
    QString Loja() const;

    // What the save hands the purchase's posting (purchases/LancamentoCompras): the header's
    // columns as the field table gives them, the items and the instalments as the form holds
    // them. A freight whose payer is not chosen is refused (ErroDeEntrada).
    CompraLancada DadosDaCompra() const;

protected:
    // The document's flow: the checks of the save in their order, the posting, the print.
    bool ConfereDocumento() override;
    QVariant GravaDocumento(Transaction& transacao) override;
    void AposReabrir(const QVariant& nota) override;
    void AoRecusar(const std::exception& erro) override;
    void FechaDocumento() override { Fecha(); }
    void PedeSaida() override { SairClick(); }
    void AoFechar() override { FormClose(); }
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormClose();
    void FechaArquivos();
    void DeclaraCabecalhoCompra();
    bool PedidoPendente(QLineEdit* edit, int* fornecedor, QString* loja);
    bool mostrado_ = false;
    bool fechado_ = false;
    bool avisando_ = false;
};

extern TFrm_DetalhesCabCompras* Frm_DetalhesCabCompras;

// The fields, index and calculated fields of the two in-memory tables.
void DefineTabelaProdutosCompra(MemTable& tabela);
void DefineTabelaParcelasCompra(MemTable& tabela);
