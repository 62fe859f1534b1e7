#pragma once
// The return of one sale: the editor a returns list creates into its global instance and shows
// modally, the mode in the caption's first five characters ("Inclu": "Inclusão de devolução de
// vendas de uma nota ", "Alter": "Alteração de devolução de vendas"). The sale's items load into
// an in-memory item table, the discounted receivables into another; the item dialog and the
// discount windows change only those tables, through this instance. The save posts both in one
// transaction (returns/DevolucaoVenda.h); leaving writes nothing, except the removal of a stored
// return that has no items, after its question.
#include "core/DialogoComSaida.h"
#include <QString>

#include "returns/DevolucaoVenda.h"

class DataSetModel;
class MemTable;
class Query;
class QCheckBox;
class QDateEdit;
class QEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TFrameBotoesDeBaixo;
class TRadioGroup;

class TFrm_CabDevVendas : public TDialogoComSaida {
    Q_OBJECT
public:
    explicit TFrm_CabDevVendas(QWidget* parent = nullptr);
    ~TFrm_CabDevVendas() override;

    QLabel* LblBoleto;                 // "Nº Devolução": empty for a new return
    QLineEdit* Edt_Venda;              // "Nº Espelho"
    QPushButton* BtnVenda;
    QLabel* LblCliente;
    QGroupBox* GpCompra;
    QDateEdit* Dtp_Devolucao;          // "Data"
    QLineEdit* edt_NfeVenda;           // "NFe Venda", read only
    QLineEdit* Edt_Nf;                 // "NFe Entrada"
    TRadioGroup* RgCarregar;           // "Carregar produtos": "Sim", "Não"
    TRadioGroup* RgFretePorConta;      // "Frete por Conta": "Emitente", "Destinatário"
    QLineEdit* Edt_CfOp1;              // "CFOP"
    QPushButton* BitBtn2;
    QLabel* LblOperacao;
    QLineEdit* Edt_Transportador;      // "Transportador"
    QPushButton* BtnTransp;
    QLabel* LblNome;                   // "Nome / Razão Social"
    QCheckBox* ChkDesconta;            // "Desconta titulo do contas a receber"
    QPushButton* BtnTitulos;           // "Títulos"
    QLineEdit* Edt_Pgto;               // hidden: the payment indicator, "0"
    QLineEdit* Edt_Icms;               // hidden: the header ICMS, "0,00"
    QLineEdit* Edt_Obs;                // "Observação"
    QTableView* Dbg_Grid;
    DataSetModel* Modelo;
    QLabel* LblTotal;                  // "Total a Descontar (R$)"
    TFrameBotoesDeBaixo* TFrameBotoesDeBaixo1;

    MemTable* ClientDataSet;           // the items
    MemTable* ClientDataSetTit;        // the discounted receivables
    int CdClie = 0;                    // the client of the sale (or of the stored return)
    Query* Qr_CabDevVendas = nullptr;  // the list reopened after a save

    bool Inclusao() const;
    // An alteration of a return whose NF is no sale of this store to its client: a return of
    // several notes, with its own note number and the client's receivables.
    bool VariasNotas() const;
    int NumeroDevolucao() const;
    QString Loja() const;
    QList<ItemDevolucaoVenda> Itens() const;
    QList<DescontoDevolucaoVenda> Descontos() const;

    // ------------------------------------------------------------ handlers
    void FormShow();
    // The carrier, the CFOP and the sale, in that order; false at the first not found.
    bool Descricoesf2();
    void CarregaProdDaVenda();
    void CarregaProdutos();
    void CarregaTitulos();
    void Totaliza();
    bool TotalBateComTotalTitulos() const;
    // False when the sale was not found (told).
    bool Edt_VendaExit();
    void Dtp_DevolucaoExit();
    void BtnVendaClick();
    void BtnTranspClick();
    void BitBtn2Click();
    void ChkDescontaClick();
    void BtnTitulosClick();
    void IncluirClick();
    void AlterarClick();
    void ExcluirClick();
    void TFrameBotoesDeBaixo1Btn_SalvarClick();
    void TFrameBotoesDeBaixo1Btn_SairClick();

protected:
    void PedeSaida() override { TFrameBotoesDeBaixo1Btn_SairClick(); }
    void AoFechar() override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AbreItem(bool inclusao);
    void TravaVenda();
    void ReabreLista(int numero);
    bool mostrado_ = false;
    bool avisando_ = false;
};

extern TFrm_CabDevVendas* Frm_CabDevVendas;

// The stored items and discounts of a return into the data module's queries, as the editor's
// alteration reads them (Qr_ProdDevVendas, Qr_DevTitulosVendas).
void AbreDevolucaoVendaGravada(const QString& loja, int numero);

// The CFOP lookup of the return windows: the operations of type 4.
void BuscaCfopDevolucaoVenda(QLineEdit* destino, QLabel* rotulo);
