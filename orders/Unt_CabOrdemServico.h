#pragma once
// The assembly-order header: the order on which the data module's Qr_CabOrdemServico stands (the
// assembly-order list's current row), its items in an in-memory table, and the fulfilment: a
// partial one (raw material only, or with the products) for the partial quantities typed in the
// item form, or the final one for what is left. The fulfilment is one transaction (TOrdemMontagem,
// orders/OrdemMontagem.h), committed once. A served order opens read-only: only "Histórico" and
// "Sair".
#include <QDialog>

#include <functional>

class DataSetModel;
class MemTable;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TFrameBotoesDeBaixo;
class TRadioGroup;
struct ItemOrdemMontagem;

class TFrm_CabOrdemServico : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_CabOrdemServico(QWidget* parent = nullptr);
    ~TFrm_CabOrdemServico() override;

    QLabel* LblOrdemFabricacao;
    QDateEdit* Dtp_Data;
    QLineEdit* Edt_ObsEncarregado;     // "Observação para o encarregado"
    QLineEdit* Edt_ObsMontador;        // "Observação para os montadores"
    TRadioGroup* RgAtendimento;       // "Atendimento Parcial", "Atendimento Final"
    TRadioGroup* RgBaixa;             // "Somente baixar a matéria prima", "Baixar a matéria prima e criar os produtos"
    MemTable* ClientDataSet;           // the items
    QTableView* Dbg_Grid;
    DataSetModel* Modelo;
    TFrameBotoesDeBaixo* TFrameBotoesDeBaixo1;
    QPushButton* BtnHistorico;

    // The order shown.
    int Ordem() const { return ordem_; }
    bool SomenteLeitura() const { return somenteLeitura_; }

    // ------------------------------------------------------------ handlers
    void FormShow();
    void CarregaClientDataSet();
    void RgAtendimentoClick();
    void RgBaixaClick();
    void TFrameBotoesDeBaixo1Btn_IncluirClick();
    void TFrameBotoesDeBaixo1Btn_AlterarClick();
    void TFrameBotoesDeBaixo1Btn_ExcluirClick();
    void TFrameBotoesDeBaixo1Btn_salvarClick();
    void TFrameBotoesDeBaixo1Btn_SairClick();
    void BtnHistoricoClick();
    void Dbg_GridTitleClick(int coluna);

    // The item table's rows as the fulfilment takes them.
    QList<ItemOrdemMontagem> Itens();

    // Run after a save or an item deletion (the list reloads and stands on the order).
    static std::function<void(int ordem)> RecarregaLista;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void HabilitaItens(bool habilita);
    int ordem_ = 0;
    bool somenteLeitura_ = false;
    bool mostrado_ = false;
};

extern TFrm_CabOrdemServico* Frm_CabOrdemServico;

// Opens the header on the order where Qr_CabOrdemServico stands (as the list does).
void AbreCabOrdemServico();
