#pragma once
// The sale header: the window in which one sale is created or changed. Opened modally by the
// sales list into its global instance, the mode in the caption's first five characters ("Inclu":
// "Inclusão de vendas da empresa: ...", "Alter": "Alteração de vendas da empresa: ..."). The
// sale's items and instalments wait in two in-memory tables until the save; the item, instalment
// and order windows write into them and into the form's state through the global instance.
// The header is the document editor's field table (core/EditorDocumento.h): the list hands its row
// (AbreDocumento) or asks for a new sale (PreparaInclusao), and the save is the editor's one flow.
// Closing the form writes nothing: what it left uncommitted is rolled back.
#include "core/EditorDocumento.h"
#include "sales/CabecalhoVenda.h"
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include "core/GravacaoCadastro.h"
#include "db/Decimal.h"
#include "sales/RegrasVendas.h"

class DataSet;
class DataSetModel;
class MemTable;
class QComboBox;
class Query;
class QDateEdit;
class QEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QWidget;
class TBotaoPainel;
class TCurencyEdit;
class TImagem;
class TRadioGroup;
struct VendaLancada;

class TFrm_DetalhesCabVendas : public TCabecalhoVenda, public EditorDocumento {
    Q_OBJECT
public:
    explicit TFrm_DetalhesCabVendas(QWidget* parent = nullptr);
    ~TFrm_DetalhesCabVendas() override;

    // ------------------------------------------------------------ the header
    QTabWidget* PageControl1;
    QWidget* TabDados;                 // the first tab
    QWidget* TabProdutos;              // "Produtos"
    QWidget* TabReservado;             // "Reservado"
    QLineEdit* Edt_pedido2;            // "Nº do Pedido"
    QPushButton* BtnPedido;
    QLabel* lblest;                    // " UF: " and the client's state
    QLabel* LblPedidos;                // the orders that fed the sale
    QLineEdit* Dt_Saida;               // "Data da saída", "99/99/9999"
    QLineEdit* Edt_Horasaida;          // "Hora da saída", hhmm
    QLineEdit* Edt_CdMpg;              // "Meio de pagamento"
    QPushButton* BitBtn6;
    QLabel* LblMpg;
    QLineEdit* Edt_CfOp1;              // "CFOP"
    QPushButton* BitBtn2;
    QLabel* LblOperacao1;
    QLineEdit* Edt_Transportador;      // "Transportador"
    QPushButton* BtnTransp;
    QLabel* LblNome;
    QLabel* lblTelTransp;
    QComboBox* CbxFrete2;              // "Indicador do tipo de frete"
    TRadioGroup* RgFretePorConta;      // "Tipo de frete": "CIF", "FOB", "Nenhum"
    QComboBox* CbFormadePagamento;     // "Forma de Pagamento"
    QLineEdit* edt_QtdeVolume;
    QLineEdit* edt_EspecieVolume;
    QLineEdit* edt_MarcaVolume;
    QLineEdit* edt_NumeroVolume;
    TCurencyEdit* Edt_Pbruto;
    TCurencyEdit* Edt_Pliquido;
    TCurencyEdit* Edt_Frete;           // "Frete R$"
    QLineEdit* Edt_Duplicata;          // "NFS-e"
    QLineEdit* Edt_Obs1;               // "Informações Complementares", four lines
    QLineEdit* Edt_Obs2;
    QLineEdit* Edt_Obs3;
    QLineEdit* Edt_Obs4;
    QPushButton* BitBtn3;              // "Mensagens NF-e"
    QPlainTextEdit* MemoFisco;         // "Informações Adic. Fisco"
    QLineEdit* Edt_SitNfe;             // "Situação da NF-e"
    QLabel* lblnfe;                    // "Nº da NF-e", disabled
    QLineEdit* Edt_Obss1;              // "Obs."
    QLineEdit* Edt_PedidoCliente;      // "Número de pedido do cliente"
    QLineEdit* Edt_Contato;            // "Comprador"
    TRadioGroup* rg1;                  // "Movimentar produtos ?": "Sim", "Não"
    QComboBox* Cbx_IndIeDest;          // disabled: the client's indicator
    TCurencyEdit* Edt_BaseIcms;
    TCurencyEdit* Edt_ValIcms;
    TCurencyEdit* Edt_baseIcmsSubst;
    TCurencyEdit* Edt_Strib;
    TCurencyEdit* Edt_ValSeguro;
    TCurencyEdit* Edt_ValOutrasDesp;
    TCurencyEdit* edt_ValIpi;
    // On the tab "Reservado".
    TCurencyEdit* Edt_Frete1;          // a second freight edit, not stored
    // Hidden: set by the code, written by the save.
    QPushButton* BtnFornecedor;
    TRadioGroup* RgFretePorConta1;     // never read
    QLineEdit* Edt_Consig;             // with Btn_Consig: no consignment return comes into a sale
    QPushButton* Btn_Consig;
    QLineEdit* Edt_ChvNfe;
    TCurencyEdit* Edt_DescProd;
    QLineEdit* Edt_Icms;               // "ICMS %"
    QLineEdit* edt_cdloja3;            // "Gerar NF-e em"
    QLabel* lbllocal;
    QLabel* lbldescontocliente;
    QGroupBox* GroupBox6;              // the duplicate lines, installer and manager, the warnings
    QLineEdit* Edt_Nf[4];
    QLineEdit* Edt_Data[4];
    TCurencyEdit* Edt_ValorDup[4];     // "Valor" of the four duplicate lines (VALOR1 .. VALOR4)
    QLineEdit* Edt_CdInst;             // "Instalador"
    QLabel* lblinstalador;
    QLineEdit* Edt_CdGer;              // "Gerente"
    QLabel* lblgerente;

    // ------------------------------------------------------------ the tab "Produtos"
    QTableView* Dbg_Grid;
    DataSetModel* ModeloProdutos;
    QPushButton* BtnProdInc;           // "&Incluir", hidden
    QPushButton* BtnProdAlt;           // "&Alterar"
    QPushButton* BtnProdExc;           // "&Excluir"
    QPushButton* BitBtn5;              // "Marcar"
    QPushButton* btn2;                 // "Desmarcar"
    QPushButton* btn3;                 // "Seleciona"
    QPushButton* BitBtn7;              // "Marcar todos"
    QPushButton* BitBtn8;              // "Desmarcar todos"
    QLabel* LblTotProdutos;            // "Total dos produtos:  R$"
    TImagem* ImgHistorico;             // the client's sales history

    // ------------------------------------------------------------ the bottom bar
    TBotaoPainel* PnlObservacao;       // "      Incluir produto": the observation window
    QPushButton* BtnAcompanhamento;    // "Acompanhamento": the follow-up window

    // ------------------------------------------------------------ the form's state
    bool TemParcelaQuitada = false;
    int ProximoItem = 1;
    bool ValoresAlterados = false;
    bool PrazosAlterados = false;
    bool DataAlterada = false;
    bool ProdutosEditados = false;
    bool VencimentosConferidos = false;
    bool RefazerVencimentos = false;
    bool PedidoPendente = false;
    QDate DataBaseVencimentos;
    QStringList PrazosDigitados;       // twelve texts
    QStringList PrazosOriginais;       // twelve texts
    Decimal ValorVencimentos;
    Decimal ValorOriginal;
    Decimal DescontoVencimentos;

    // The instalment list: shown by ParcelasClick after the instalments are made; it sets or
    // clears VencimentosConferidos when it closes (MostraParcelasDaVenda unless replaced).
    std::function<void(TFrm_DetalhesCabVendas&, const QString& caption)> ListaParcelas;

    // ------------------------------------------------------------ handlers and routines
    void FormShow() override;
    bool Descricoesf2() override;
    void MercadoriasClick();
    void ParcelasClick();
    // Appends one instalment (the value kept to three decimals).
    void IncluiParcela(const QString& loja, int boleto, int parcela, const QVariant& conta, double valor,
                       const QDate& vencimento);
    // The instalments from the twelve terms, in place of the rows the table holds; false (told)
    // when a term is no number of days.
    bool CarregaParcelas();
    // A received receivable of the sale on the list's current row.
    bool VerSeTemParcelaQuitada();
    void TotalizaProdutos();
    // The header's figures as the edits hold them.
    ValoresDaNota ValoresDigitados() const;
    void Totaliza();
    // After any change of the items: the substitution value, the products value, the percentage
    // discount and the save button.
    void EditaProdutos();
    // The substitution of the items under it, on the bases the note writes (the header shared over
    // the items), into Edt_Strib; and the own ICMS's base and value of the items that declare it, into
    // Edt_BaseIcms and Edt_ValIcms.
    void CalculaSubstituicao();
    // MERLOJ.SDATEST of the product and colour in the current store; 0 without a row.
    double PegaEstoque(const QString& produto, const QString& cor);
    void BtnProdExcClick();
    void BitBtn5Click();               // "Marcar"
    void btn2Click();                  // "Desmarcar"
    void btn3Click();                  // "Seleciona"
    void BitBtn7Click();               // "Marcar todos"
    void BitBtn8Click();               // "Desmarcar todos"
    void BtnComisClick();
    void BtnTranspClick();
    void BitBtn2Click();               // CFOP
    void BitBtn6Click();               // payment means
    void BitBtn3Click();               // NF-e messages
    void Edt_DescontoExit();
    void Edt_FreteExit();
    void Edt_Frete1Exit();
    // The freight type and indicator a typed freight makes, where the sale had none.
    void PropoeIndicadorFrete();
    void Edt_CfOp1Exit();
    void Dt_SaidaExit();
    // The tax and expense edits: rewritten with two decimals, "0,00" when empty.
    void FormataValorExit(TCurencyEdit* edit);
    void ImgHistoricoClick();
    void AjudaF2() override;
    // ------------------------------------------------------------ the order intake
    QLabel* lblcgc = nullptr;          // hidden: the client CNPJ of the first order typed in
    QLabel* lblcgc1 = nullptr;         // hidden: the client CNPJ of the order being typed in
    // Chooser mode: the client's pending orders of the store in the order chooser.
    void Edt_ClienteExit();
    // Typed mode: the order typed (or picked) in Edt_pedido2.
    void Edt_pedido2Exit();
    // False when the order was not loaded (told) or the form closed on another CNPJ.
    bool CarregaDadosPedido();
    void BtnPedidoClick();             // pending orders of the store
    void MenuItem2Click();             // active clients, under the user's client condition
    // Ends the intake: the client and order edits and their buttons.
    void DesabilitaBotoes();
    void Edt_PrazoExit(int indice) override;
    void Dtp_VendaExit();
    void Edt_PercDescontoExit();
    void ImgObservacaoClick();
    void BtnAcompanhamentoClick();
    // The item form for the current line (the line stays in edit state while it is open).
    void BtnProdAltClick();
    void FechaArquivos();
    // ------------------------------------------------------------ the save
    // The editor's one save (SalvaDocumento): the checks, the question, the header row and the
    // posting or the finance rewrite and the orders' situations, committed once; refused or failed,
    // the form stays open with what was typed.
    void SalvarClick();
    // A stored sale's items and instalments into the two in-memory tables.
    void CarregaTemporarios();
    // A new sale: nothing read; the defaults a new sale starts from; the list (when given) is
    // reopened on the new sale after its save.
    void PreparaInclusao(Query* lista);

    // ------------------------------------------------------------ the header's fields
    // Declared once (the editor's field table): the list's fill of a stored sale, the fill from an
    // order, the save's values and the columns the checks hold an edit against all come from it.
    // Each choice stores its code; a stored code no choice has shows none chosen and is written
    // back as it was read (null stays null).

    // ------------------------------------------------------------ for the instalment windows
    void ParcelasConferidas(bool conferem) override;
    // What the form gives the posting service (the sale number from LblBoleto).
    VendaLancada DadosDaVenda() const;

protected:
    // The key and what the change never writes (the sale number, the NF-e number, the client).
    void AoAbrir(const DataSet& linha) override;
    // The checks of the save in their order; a stored sale with a received instalment stops
    // after its own (it saves its commission columns alone).
    bool ConfereDocumento() override;
    // "Confirma a gravação ?" and the first term; a sale with a received instalment is told
    // what alone is saved, without the question.
    bool ConfirmaGravacao() override;
    QVariant GravaDocumento(Transaction& transacao) override;
    void AposGravar(const QVariant& documento) override;
    QString ColunaLocalizada() const override;
    void FechaDocumento() override;
    // The last save's own stamp (its user and moment in the sale's row), never its values.
    bool DocumentoJaGravado(Transaction& transacao, const QVariant& documento) override;
    void AvisaDocumentoJaGravado(const QVariant& documento) override;

    void ReabreListaFechada() override;
    QList<QObject*> CamposComAjuda() const override;
    void SaidaDoCampo(QObject* campo) override;
    void FechaTabelas() override;

private:
    // The package warnings the clerk has seen in this window: a save tried again does not repeat them.
    QStringList avisosPacoteVistos_;
    // Enables a control.
    void Habilita(QWidget* controle, bool habilita);
    QStringList Prazos() const;
    QString DescricaoDoMeio(const QString& codigo);
    // The current item asks more than the stock and the stock is moved: told, true.
    bool AcimaDoEstoque();
    void Marca(bool marca);
    // A field's exit step, kept from running again for the messages it shows.
    void SaidaDeCampo(const std::function<void()>& passo);
    QLabel* rotuloPedido_ = nullptr;
    QLabel* rotuloCliente_ = nullptr;
    QHash<QString, QString> descricoesMeio_;
    // The sale's row as the last save wrote it (its key and stamp), while its commit is in doubt.
    std::optional<LinhaCadastro> gravada_;
    void DeclaraCamposCabecalho();
    // The codes of a list whose items start with their code ("0 - Por conta do emitente").
    static QStringList CodigosDaLista(const QComboBox* lista);
};

extern TFrm_DetalhesCabVendas* Frm_DetalhesCabVendas;

// The fields, indexes and calculated fields of the two in-memory tables.
void DefineTabelaProdutosVenda(MemTable& tabela);
void DefineTabelaParcelasVenda(MemTable& tabela, std::function<QString(const QString& meio)> descricaoDoMeio);
