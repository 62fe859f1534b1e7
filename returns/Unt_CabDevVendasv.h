#pragma once
// A new sales return that gathers goods from any of a client's sales: the editor the several-note
// list creates into its global instance and shows modally ("Inclusão de devolução de vendas de
// várias notas "). It starts from the client; each item is picked from the client's sales in the
// item dialog, the discounted receivables gathered by the discount windows, both in in-memory
// tables until the save posts them in one transaction (returns/DevolucaoVenda.h). A stored
// return is altered in the one-note editor, never here.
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

class TFrm_CabDevVendasv : public TDialogoComSaida {
    Q_OBJECT
public:
    explicit TFrm_CabDevVendasv(QWidget* parent = nullptr);
    ~TFrm_CabDevVendasv() override;

    QLabel* LblBoleto;                 // "Nº Devolução": empty until a save learns the number
    QLineEdit* Edt_Cliente;            // "Cliente"
    QPushButton* BtnCliente;
    QLabel* LblCliente;
    QGroupBox* GpCompra;               // enabled once the client edit has been left
    QDateEdit* Dtp_Devolucao;          // "Data"
    QLineEdit* Edt_Nf;                 // "N.F.": the return's own note
    QLineEdit* Edt_Icms;               // "ICMS %"
    QCheckBox* ChkDesconta;            // "Desconta titulo do contas a receber"
    QPushButton* BtnTitulos;           // "Títulos"
    TRadioGroup* RgFretePorConta;      // "Frete por Conta": "Emitente", "Destinatário"
    QLineEdit* Edt_CfOp1;              // "CFOP"
    QPushButton* BitBtn2;
    QLabel* LblOperacao;
    QLineEdit* Edt_Pgto;               // "Pgto a vista <0>/ Pgto a Prazo <1> NF-E"
    QLineEdit* Edt_Transportador;      // "Transportador"
    QPushButton* BtnTransp;
    QLabel* LblNome;                   // "Nome / Razão Social"
    QTableView* Dbg_Grid;
    DataSetModel* Modelo;
    QLabel* LblTotal;                  // "Total a Descontar (R$)"
    TFrameBotoesDeBaixo* TFrameBotoesDeBaixo1;

    MemTable* ClientDataSet;           // the items
    MemTable* ClientDataSetTit;        // the discounted receivables
    Query* Qr_CabDevVendas = nullptr;  // the list reopened after a save

    int NumeroDevolucao() const;
    int Cliente() const;               // the client edit's code (0 when none)
    QString Loja() const;
    QList<ItemDevolucaoVenda> Itens() const;
    QList<DescontoDevolucaoVenda> Descontos() const;

    // ------------------------------------------------------------ handlers
    void FormShow();
    // The carrier, the CFOP and the client, in that order; false at the first not found.
    bool Descricoesf2();
    void CarregaTitulos();
    void Totaliza();
    // The items are the client's purchases: the client is fixed while the table holds any.
    void TravaClienteComItens();
    bool TotalBateComTotalTitulos() const;
    void Edt_ClienteExit();
    void Dtp_DevolucaoExit();
    void Edt_IcmsExit();
    void BtnClienteClick();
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
    void showEvent(QShowEvent* event) override;
    void PedeSaida() override { TFrameBotoesDeBaixo1Btn_SairClick(); }
    void AoFechar() override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AbreItem(bool inclusao);
    void ReabreLista(int numero);
    bool mostrado_ = false;
    bool avisando_ = false;
};

extern TFrm_CabDevVendasv* Frm_CabDevVendasv;


// "Incluir" of a returns list: a new return of several notes in the editor, shown modally; the
// list's query `lista` is reopened on the new return after a save.
void NovaDevolucaoVariasNotas(Query* lista, QWidget* pai);
