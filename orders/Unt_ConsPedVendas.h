#pragma once
// The sales-order list of the current store by situation: includes and alters orders through the
// order editor, deletes an order nothing has served yet (its reservation back, its quote pending
// again on request), prints an order, shows an order's items on request, and points out orders
// that wait for an assembly order.
#include "core/ListaCadastro.h"

class DataSetModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;
class TRadioGroup;

// The list's condition for a situation choice ("Pendentes", "Atendidos", "Cancelados", "Todos"):
// the letter (empty for all) and the oldest order date listed.
struct FiltroPedidos {
    QString situacao;
    QDate desde;
};
FiltroPedidos FiltroDaSituacaoPedidos(int escolha, const QDate& hoje = QDate::currentDate());

class TFrm_ConsPedVendas : public TListaCadastro {
    Q_OBJECT
public:
    explicit TFrm_ConsPedVendas(QWidget* parent = nullptr);
    ~TFrm_ConsPedVendas() override;

    TRadioGroup* RgSituacao;          // "Pendentes", "Atendidos", "Cancelados", "Todos"
    QPushButton* BtnExibirDetalhes;
    QLabel* LblAtencao;                // "ATENÇÃO: Criar ordem de montagem --->"
    QPushButton* BtnTransfere;         // "&Criar Ordem Montagem"
    QLineEdit* edt_pedido;             // the current order number
    QTableView* dbg_grid;              // the order's items
    DataSetModel* ModeloItens;
    Query* qry_Mercad;
    QTimer* Timer1;

    // ------------------------------------------------------------ handlers
    void RgSituacaoClick();
    void BtnExibirDetalhesClick();
    void Timer1Timer();
    // "&Criar Ordem Montagem": the chooser on the orders of the situation not sent to assembly.
    void BtnTransfereClick();
    void TFrameBase1TbIncluirClick() override;
    void TFrameBase1TbAlterarClick() override;
    void TFrameBase1TbExcluirClick() override;
    void Imprime();
    void Dbg_GridKeyDown(int tecla, Qt::KeyboardModifiers modificadores) override;
    QColor CorTextoLinha(int linha) const override;

    // Re-applies the filter and places the list on the order.
    void PosicionaPedido(int numero);

protected:
    TDetalheCadastro* CriaDetalhe() override { return nullptr; }
    QString ColunaPesquisa(int coluna) const override;
    void PreparaPesquisa(const QString& campo) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void EscondeItens();
    int PedidoAtual() const;
    bool iniciada_ = false;
    bool piscando_ = false;
};

extern TFrm_ConsPedVendas* Frm_ConsPedVendas;

// The order editor on order `numero` for viewing only (its save hidden), as other windows show an
// order of one of their rows.
void MostraPedidoVenda(int numero);
