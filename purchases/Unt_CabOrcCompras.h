#pragma once
// The purchase-quote editor: one quote of the current store with its items in an in-memory table
// until the save, which writes the header and replaces the items in one commit
// (OrcamentosCompra.h). Opened only by the quote list; the mode comes from its caption.
#include "core/DialogoComSaida.h"
#include "core/RegistroLido.h"

#include <QList>

#include <functional>

class DataSetModel;
class MemTable;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TFrameBotoesDeBaixo;
struct LinhaOrcamentoCompra;

class TFrm_CabOrcCompras : public TDialogoComSaida {
    Q_OBJECT
public:
    explicit TFrm_CabOrcCompras(QWidget* parent = nullptr);
    ~TFrm_CabOrcCompras() override;

    QLabel* LblOrcamento;             // empty until the quote is first saved
    QDateEdit* Dtp_Data;
    QLineEdit* Edt_Frete;
    QLineEdit* Edt_CdLoja;            // set by the list, not editable
    QLabel* LblLocal;
    QLineEdit* Edt_Fornec;
    QPushButton* BtnFornec;
    QLabel* LblFornecedor;
    QLineEdit* Edt_Transp;
    QPushButton* BtnTransp;
    QLabel* LblTransportador;
    QLineEdit* Edt_Obs;
    QList<QLineEdit*> Edt_prazo;      // Edt_prazo1 .. Edt_prazo12
    QTableView* Dbg_Grid;
    MemTable* ClientDataSet;          // ordered by SeqCadastro
    DataSetModel* Modelo;
    TFrameBotoesDeBaixo* TFrameBotoesDeBaixo1;
    QLineEdit* EdtFoco;

    RegistroLido LidoOrcamento;       // the stored header as the list read it
    int NumeroGravado = 0;            // 0 until the quote is saved
    // After a save the list prints the quote when the clerk asks for it.
    std::function<void(int numero)> Imprime;

    bool Inclusao() const;
    QList<LinhaOrcamentoCompra> Linhas() const;

    void FormShow();
    bool Descricoesf2();
    void CarregaClientDataSet(int numero);
    void TFrameBotoesDeBaixo1Btn_IncluirClick();
    void TFrameBotoesDeBaixo1Btn_AlterarClick();
    void TFrameBotoesDeBaixo1Btn_ExcluirClick();
    void TFrameBotoesDeBaixo1Btn_SalvarClick();
    void TFrameBotoesDeBaixo1Btn_SairClick();
    void HabilitaSalvar();

protected:
    void PedeSaida() override { TFrameBotoesDeBaixo1Btn_SairClick(); }
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool mostrado_ = false;
};

extern TFrm_CabOrcCompras* Frm_CabOrcCompras;
