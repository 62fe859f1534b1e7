#pragma once
// The purchase-order header: a new or a stored order of the current store with its items in an
// in-memory table until the save, which writes header, total, items and the store's on-order
// balances in one commit (PedidosFornecedor.h). The mode comes from the caption the order list
// gives it ("Inclu..." / "Alter..."); a served order is shown read-only.
#include "core/DialogoComSaida.h"
#include "core/RegistroLido.h"

#include <QList>
#include <QMap>

class DataSetModel;
class MemTable;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class Query;
class TFrameBotoesDeBaixo;
class TRadioGroup;
struct LinhaPedidoFornecedor;

class TFrm_CabPedForn : public TDialogoComSaida {
    Q_OBJECT
public:
    explicit TFrm_CabPedForn(QWidget* parent = nullptr);
    ~TFrm_CabPedForn() override;

    QGroupBox* GroupBox1;             // the whole header
    QLabel* LblPedido;                // empty for a new order
    QDateEdit* Dtp_Data;
    QList<QLineEdit*> Edt_prazo;      // Edt_prazo1 .. Edt_prazo12
    TRadioGroup* RgSituacao;          // "Pendente", "Atendido"
    QLineEdit* Edt_Fornec;
    QPushButton* Btnfornec;
    QLabel* LblFornecedor1;
    QLineEdit* Comboempresa;          // the store: never chosen, always the order's
    QLabel* LblLocal1;
    QLineEdit* Edt_Frete;             // hidden
    QLineEdit* Edt_Transportador;
    QPushButton* BitBtn5;
    QLabel* LblNome;
    QLineEdit* Dt_Entrega;            // "99/99/9999"
    QLineEdit* Edt_LograF;
    QLineEdit* Edt_EndRes;
    QLineEdit* Edt_NumeroF;
    QLineEdit* Edt_Complementof;
    QLineEdit* Edt_BaiRes;
    QPushButton* BtnBaiRes;
    QLabel* LblBaiRes;
    QLineEdit* Edt_CidRes;
    QPushButton* BtnCidRes;
    QLabel* LblCidRes;
    QLineEdit* Edt_EstRes;
    QPushButton* BtnEstRes;
    QLabel* LblUfRes;
    QLineEdit* Edt_CepRes;            // "99999-999"
    QLineEdit* Edt_Centro;
    QPushButton* BtnCentro;
    QLabel* LblCentro;
    QPlainTextEdit* Edt_Obs;
    QPushButton* BtnObservacoes;      // opens the notes window
    QLabel* LblTotal;
    QTableView* Dbg_Grid;
    MemTable* ClientDataSet;
    DataSetModel* Modelo;
    TFrameBotoesDeBaixo* TFrameBotoesDeBaixo1;
    QLineEdit* EdtFoco;               // hidden: takes the focus so that exit checks run first

    // The stored header as the list read it (alteration).
    RegistroLido LidoPedido;
    // Each stored line as it was loaded, by its SEQUENCIA: the save compares it under its lock.
    QMap<int, RegistroLido> LidasLinhas;
    // The number the save gave, or the stored one; 0 for a new order never saved.
    int NumeroGravado = 0;

    bool Inclusao() const;
    bool SomenteLeitura() const { return somenteLeitura_; }
    QString Loja() const;
    QList<LinhaPedidoFornecedor> Linhas() const;
    // A line of the same product and colour other than the table's current one (`excetoAtual`).
    bool TemLinha(const QString& produto, const QString& cor, bool excetoAtual) const;

    // ------------------------------------------------------------ handlers
    void FormShow();
    bool descricoesf2();
    void CarregaClientDataSet(int numero);
    void Totaliza();
    void MostraSalvar();
    void TFrameBotoesDeBaixo1Btn_IncluirClick();
    void TFrameBotoesDeBaixo1Btn_AlterarClick();
    void TFrameBotoesDeBaixo1Btn_ExcluirClick();
    void TFrameBotoesDeBaixo1Btn_SalvarClick();
    void TFrameBotoesDeBaixo1Btn_SairClick();
    void Dbg_GridTitleClick(int coluna);
    void BtnObservacoesClick();
    void Dtp_DataExit();

protected:
    void PedeSaida() override { TFrameBotoesDeBaixo1Btn_SairClick(); }
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Busca(int qual);
    friend void PreparaPedidoFornecedor(TFrm_CabPedForn& f, const Query* pedido, const QString& textoEmpresa);
    bool mostrado_ = false;
    bool somenteLeitura_ = false;
};

extern TFrm_CabPedForn* Frm_CabPedForn;

// The opening contract of the order list: `pedido` null (or on no row) is a new order of today
// for the current store; otherwise the stored order on which the query stands.
void PreparaPedidoFornecedor(TFrm_CabPedForn& f, const Query* pedido, const QString& textoEmpresa);
