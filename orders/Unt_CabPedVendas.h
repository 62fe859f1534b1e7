#pragma once
// The sales-order editor: the header of one order, its items in an in-memory table until the save,
// the document bar and the two note windows. Opened modally by the order list in include mode
// ("Inclusão de pedido de venda da empresa: ...") or alter mode ("Alteração de ..."): the mode is
// the caption's first word. The header is the editor's field table (core/EditorDocumento.h), filled
// from the list's row; every database write goes through TPedidosVenda (orders/RegrasPedidos.h): a
// save is one step and one commit, in the document editors' one save flow.
#include "core/DialogoComSaida.h"
#include "core/EditorDocumento.h"
#include "orders/RegrasPedidos.h"

#include <QMap>
#include <QPair>
#include <QString>
#include <QVariantMap>

class DataSetModel;
class MemTable;
class Query;
struct PedidoDoOrcamento;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TFrameBotoesDeBaixo;
class TRadioGroup;

class TFrm_CabPedVendas : public TDialogoComSaida, public EditorDocumento {
    Q_OBJECT
public:
    explicit TFrm_CabPedVendas(QWidget* parent = nullptr);
    ~TFrm_CabPedVendas() override;

    QGroupBox* GroupBox1;              // the header
    QLabel* LblPedido;                 // "Nº Pedido"
    QLineEdit* Edt_Orcamento;
    QPushButton* BtnOrcamento;
    QLabel* LblDtorca;
    QLineEdit* Edt_Cliente;
    QPushButton* BtnCliente;
    QLabel* LblCliente;
    QLabel* lblemail4;
    QDateEdit* Dtp_Data;
    QLineEdit* edt_Condicao;
    QPushButton* BtnCondPag;
    QLineEdit* Edt_CdMpg;
    QPushButton* BitBtn2;
    QLabel* LblMpg;
    QLineEdit* Dt_Entrega;
    QLineEdit* Edt_CdCom;
    QPushButton* BtnComis;
    QLabel* LblComis;
    QLineEdit* Edt_Contato;
    QLineEdit* Edt_PedidoCliente;
    QLineEdit* Edt_Obss1;
    QLineEdit* Edt_Transportador;
    QPushButton* BtnTransp;
    QLabel* LblNome;
    QLineEdit* Dtp_Acompanhamento;
    TRadioGroup* RGCIFFOB;            // "CIF", "FOB", "Nenhum"
    TRadioGroup* RgSituacao;          // "Pendente", "Atendido", "Cancelados"
    QLineEdit* Edt_prazo[12];
    QLineEdit* Edt_Copia;
    QComboBox* Cbx_IndIeDest;
    QLabel* LblTotal;
    // Hidden and saved with the order.
    QLineEdit* EDT_DESCONTO;
    QLineEdit* Edt_Percdesconto;
    QLineEdit* Dt_Saida;
    QLineEdit* Edt_CdFrn;
    QLabel* LblFornecedor;
    QLineEdit* Edt_Gravador;
    TRadioGroup* RgSerie;             // "Sim", "Não"
    TRadioGroup* RgFabrica;           // "Este pedido é para ser montado ?"
    TRadioGroup* RgFabricado;         // "O pedido já foi montado ?"
    // Hidden, not saved.
    QLineEdit* edt_fp;
    QLabel* lblFp;
    QLabel* lblobscli;
    QLabel* LBlSub;
    QLabel* LblDescontos;
    QLineEdit* Edt_Focus;

    MemTable* ClientDataSet;           // the items until the save
    QTableView* Dbg_Grid;
    DataSetModel* Modelo;
    TFrameBotoesDeBaixo* TFrameBotoesDeBaixo1;
    QPushButton* btn1;                 // "Marcar"
    QPushButton* btn2;                 // "Desmarcar"
    QPushButton* btn3;                 // "Seleciona"
    QPushButton* BitBtn3;              // "Marcar todos"
    QPushButton* BitBtn4;              // "Desmarcar todos"
    QPushButton* Image1;               // the notes window
    QPushButton* Button2;              // "Acompanhamento"

    bool Inclusao() const;
    // The order number shown (0 while a new order is not saved).
    int NumeroPedido() const;

    // ------------------------------------------------------------ handlers and routines
    void FormShow();
    bool DescricoesF2();
    void Edt_ClienteExit();
    void Dtp_DataExit();
    void Totaliza();
    void CarregaClientDataSet();
    // Drops the rows with nothing ordered, with the message; the count dropped.
    int limpaClient();
    // The ordered quantities taken as whole numbers, added up.
    int totaldeseries();
    void TFrameBotoesDeBaixo1Btn_IncluirClick();
    void TFrameBotoesDeBaixo1Btn_AlterarClick();
    void TFrameBotoesDeBaixo1Btn_ExcluirClick();
    void TFrameBotoesDeBaixo1Btn_SalvarClick();
    void TFrameBotoesDeBaixo1Btn_SairClick();
    void btn1Click();
    void btn2Click();
    void btn3Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void Image1Click();
    void Button2Click();
    void RgFabricaClick();
    // Orders the item table by the clicked column (a computed one cannot be ordered).
    void Dbg_GridTitleClick(int coluna);
    void MenuItem1Click();             // the client lookup
    void MenuItem3Click();             // the representative lookup
    void BtnTranspClick();
    void BitBtn2Click();               // the payment-means lookup
    void BtnCondPagClick();
    // The quote lookup: the current store's quotes, whatever their status.
    void mnuPPTbl_ContaClick();
    // Leaving "Orçamento nº": the quote of that number (any store, any status) fills the header
    // and the items; nothing is written until the save.
    void Edt_OrcamentoExit();
    // The quote's items into the item table, unmarked; false (the table as it was) when the
    // quote has none.
    bool carregaTemporarioOrcamento(const PedidoDoOrcamento& orcamento);
    // Leaving "Copiar pedido nº" (include mode): the order of that number fills a new order
    // dated today, pending, nothing served, every row unmarked; the source is only read.
    void Edt_CopiaExit();
    // Shows the save button: something changed.
    void MarcaAlteracao();
    bool Alterado() const;

    // The items as the service writes them.
    QList<ItemPedido> Itens();
    // The list's Incluir: caption, today's date, to be assembled, pending; the list (when given)
    // is reopened on the saved order.
    void PreparaInclusao(Query* lista);
    // The list's Alterar on the current row of `lista` (CABPEDVENDAS.* of the order): caption, the
    // header filled from the row and kept as read.
    void PreparaAlteracao(Query& lista);
    // The same on the stored order `numero` read here, for the windows that show an order of one
    // of their rows (no list to reopen).
    void PreencheDoPedido(int numero);

protected:
    void PedeSaida() override { TFrameBotoesDeBaixo1Btn_SairClick(); }
    // The document's flow: the stored order's number and state, the checks, the cancellation's
    // question, the rule, what follows the commit.
    void AoAbrir(const DataSet& linha) override;
    bool ConfereDocumento() override;
    bool ConfirmaGravacao() override;
    QVariant GravaDocumento(Transaction& transacao) override;
    void AposGravar(const QVariant& pedido) override;
    void FechaDocumento() override { Fecha(); }
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The stored items as CarregaClientDataSet read them, by product and packaging.
    QMap<QPair<QString, QString>, RegistroLido> ItensLidos;
    void DeclaraCamposPedido();
    void AbreItem(bool inclusao);
    // What an opened order and a copied one take alike from a stored header beyond the table:
    // the assembly choice locked once an assembly order exists, a cancelled order shown read-only.
    void MostraEstadoPedido(const QString& situacao, const QVariant& ordem);
    // A number typed in a code edit; false (told, the focus kept there) when it is none.
    bool NumeroDigitado(QLineEdit* edit, const QString& mensagem, int* numero);
    Query* Qr_Orcamentos = nullptr;    // the quote lookup's rows
    int orcamentoCarregado_ = 0;       // the quote whose items the table holds (0: none)
    Query* Qr_Pedido = nullptr;        // the stored order read by PreencheDoPedido
    bool cancelando_ = false;          // the save under way cancels the order
    bool enchendo_ = false;            // a quote or a copy is being loaded: no other field's exit runs
    bool mostrado_ = false;
};

extern TFrm_CabPedVendas* Frm_CabPedVendas;

// The editor's item table fields.
void DefineTabelaItensPedido(MemTable& tabela);
