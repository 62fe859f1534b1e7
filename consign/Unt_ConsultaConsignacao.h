#pragma once
// The consignment list: the consignments the current store sent, by situation, with the items of
// the selected one below; the door to the editor (include, alter), the deletion with its guard and
// audit row, the two-column consignment sheet and the NF-e text of the selected consignment.
#include "core/ComandosChaveNfe.h"
#include "core/ListaCadastro.h"
#include "db/Decimal.h"

class DataSetModel;
class Query;
class QPushButton;
class QTableView;
class TRadioGroup;

class TFrm_ConsultaConsignacao : public TListaCadastro {
    Q_OBJECT
public:
    explicit TFrm_ConsultaConsignacao(QWidget* parent = nullptr);
    ~TFrm_ConsultaConsignacao() override;

    TRadioGroup* RgSituacao = nullptr;   // "Pendentes", "Fechada", "Todos"
    QWidget* DBNavigator1;
    QTableView* Dbg_Itens;           // the selected consignment's items
    Query* Qr_Itens;
    DataSetModel* ModeloItens;
    QPushButton* BitBtn1;            // "Duplicata": the NF-e text
    // "Chave NF-e" and "XML autorizados": the key of the document's authorised note.
    ComandosChaveNfe ComandosChave;

    // The print's running sums, reset at every print.
    double TotalQuantidade = 0;
    Decimal TotalSaldo{0, 2};   // the printed balances' values added

    void RgSituacaoClick();
    // The item grid follows the selected consignment.
    void CarregaItens();
    void Dbg_GridTitleClick(int coluna) override;
    void TFrameBase1TbIncluirClick() override;
    void TFrameBase1TbAlterarClick() override;
    void TFrameBase1TbExcluirClick() override;
    void TFrameBase1TbListarClick() override;
    // "Gerar Nf-E ?", then the NF-e text of the current consignment.
    void BitBtn1Click();
    void GeraNfeTxt();
    QColor CorTextoLinha(int linha) const override;

protected:
    TDetalheCadastro* CriaDetalhe() override { return nullptr; }
    void MontaRelatorio() override;
    QString ColunaPesquisa(int coluna) const override;
    QString CondicaoDaPesquisa() const override;
    QVariantMap ParametrosDaPesquisa() const override;
    void PreparaPesquisa(const QString& campo) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void AbreEditor(bool inclusao);
    // The list's text for the situation chosen, ordered by `ordem`.
    void MontaConsulta();
    QString nomeRepresentante_;
};

extern TFrm_ConsultaConsignacao* Frm_ConsultaConsignacao;

// The menu entry "Consignacao".
void RegistraJanelasConsignacao();

class Transaction;
// The list's check before a deletion: beeps every time it runs; false, after its message, when some
// item has a returned quantity.
bool VerSeTemDevolucao(Transaction& transacao, int numero);
