#pragma once
// The agency sale header ("Vendas de terceiros"): one sale made for a represented firm, created
// or changed. Opened modally by the agency sales list into its global instance, the mode in the
// caption's first five characters ("Inclu": a new sale, "Alter": a stored one). The items and
// the commission instalments wait in two in-memory tables, filled by the item and instalment
// windows through the global instance, until the save, which writes everything in one
// transaction (sales/LancamentoVendaAgencia.h). Closing writes nothing.
#include "core/DialogoComSaida.h"
#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

#include "sales/CabecalhoParcelasVenda.h"

class MemTable;
class Query;
class QDateEdit;
class QEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class TBotaoPainel;
class TCurencyEdit;
class TRadioGroup;
struct ParcelaVendaAgencia;

class TFrm_DetalhesCabVendasT : public TDialogoComSaida, public CabecalhoParcelasVenda {
    Q_OBJECT
public:
    explicit TFrm_DetalhesCabVendasT(QWidget* parent = nullptr);
    ~TFrm_DetalhesCabVendasT() override;

    // ------------------------------------------------------------ the sale
    QLabel* LblBoleto;                 // "Nº da Venda"
    QDateEdit* Dtp_Venda;              // "Data da venda"
    QLineEdit* LblNotaFiscal;          // "Nota fiscal": digits
    QLineEdit* Edt_cliente;            // "Cliente comprador"
    QPushButton* BtnCliente;
    QLabel* LblCliente;
    QLineEdit* Edt_Cliente1;           // "Cliente contas a receber"
    QPushButton* BitBtn3;
    QLabel* lblcliente1;
    QLabel* lblobscli;                 // hidden: the client's notes
    QLineEdit* Edt_CdCom;              // "Representante"
    QPushButton* BtnComis;
    QLabel* LblComis;
    TCurencyEdit* Edt_PercComis;       // "Comissão de venda %"
    QLineEdit* Edt_CdFrn;              // "Fornecedor": the represented firm
    QPushButton* BitBtn1;
    QLabel* LblFornecedor;
    TCurencyEdit* Edt_Perc;            // "Comissão representante %"
    QLineEdit* Edt_CdFrn1;             // "Credor"
    QPushButton* BitBtn2;
    QLabel* LblCredor;
    QLineEdit* Edt_CdFrn2;             // hidden: the creditor stored with the sale
    QLineEdit* Edt_PedTalao;           // hidden: "Nº do pedido no talão"
    QLineEdit* Edt_prazo[12];          // "Prazo de pagamento (Dias)"
    TCurencyEdit* Edt_Valor;           // "Total dos produtos R$", disabled
    TCurencyEdit* Edt_PercDesconto;    // "Desconto  (%)"
    TCurencyEdit* Edt_Desconto;        // "Desconto  (R$)"
    QLabel* LblTotalNota;              // "Total da nota"
    QLabel* LblDescontoCliente;
    TRadioGroup* RgInativaProduto;     // hidden: "Inativa produto na venda"
    QLabel* LblStatus;
    QLabel* LblAviso;
    QLabel* LblAviso2;
    QLabel* Lblfinanceiro;
    TBotaoPainel* Salvar;
    TBotaoPainel* Sair;
    TBotaoPainel* Mercadorias;         // "        Produtos"
    TBotaoPainel* Parcelas;            // "        Vencimentos"

    MemTable* ClientDataSetProdutos;   // in ITEM order
    MemTable* ClientDataSetParcelas;   // in NPARCELA order

    // ------------------------------------------------------------ the form's state
    bool ParcelaQuitada = false;
    int ContadorItens = 1;             // the number of the next new item
    bool DataMudou = false;
    bool PrazosMudaram = false;
    bool ValoresMudaram = false;
    bool ProdutosVistos = false;
    bool ParcelasConferem = false;
    bool GerarParcelas = false;
    QDate DataDasParcelas;
    QStringList PrazosAtuais;
    QStringList PrazosOriginais;
    double TotalProdutosAtual = 0;
    double TotalProdutosOriginal = 0;
    double DescontoOriginal = 0;
    double DescontoCliente = 0;

    // The list's query, reopened on the saved sale (the data module's agency query unless set).
    Query* Qr_Lista = nullptr;
    // The windows the two panels open (the item and instalment lists unless replaced).
    std::function<void(TFrm_DetalhesCabVendasT&, const QString& caption)> ListaItens;
    std::function<void(TFrm_DetalhesCabVendasT&, const QString& caption)> ListaParcelas;

    bool Inclusao() const;
    int NumeroBoleto() const;

    // ------------------------------------------------------------ handlers and routines
    void FormShow();
    bool Descricoesf2();
    void Totaliza();
    void MercadoriasClick();
    void ParcelasClick();
    // The instalments of the terms appended to the table; false (told) when a term is no number.
    bool CarregaParcelas();
    // The commission the filled terms give the note total, as CarregaParcelas splits it.
    qint64 ComissaoDevida() const;
    bool VerificaVencimentos();
    void CarregaTemporarios();
    void SalvarClick();
    void SairClick();
    void Dtp_VendaExit();
    void Edt_PrazoExit(int indice);
    void Edt_PercDescontoExit();
    void Edt_DescontoExit();
    void MenuItem2Click();             // buying client
    void BitBtn3Click();               // receivable client
    void MenuItem3Click();             // representative
    void MenuItem4Click();             // represented firm
    void BitBtn2Click();               // creditor
    void AjudaF2();

    // ------------------------------------------------------------ for the instalment windows
    MemTable& TabelaParcelas() override { return *ClientDataSetParcelas; }
    QDate DataDaVenda() const override;
    int NumeroDaVenda() const override { return NumeroBoleto(); }
    QString TotalDaNotaMostrado() const override;
    void ParcelasConferidas(bool conferem) override;

protected:
    void PedeSaida() override { SairClick(); }
    void AoFechar() override { FormClose(); }
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MostraSalvar(bool mostra);
    // The represented firm's or the creditor's lookup, with its include button.
    void BuscaFornecedor(bool credores, QLineEdit* edit, QLabel* rotulo);
    void ReabreLista(int numero);
    void FormClose();
    QString Loja() const;
    bool mostrado_ = false;
    bool fechado_ = false;
    bool avisando_ = false;
};

extern TFrm_DetalhesCabVendasT* Frm_DetalhesCabVendasT;

// The fields and order of the two in-memory tables.
void DefineTabelaProdutosVendaT(MemTable& tabela);
void DefineTabelaParcelasVendaT(MemTable& tabela);
