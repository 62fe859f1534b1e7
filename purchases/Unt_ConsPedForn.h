#pragma once
// The purchase-order list: the current store's orders by situation with the current order's items
// below, the include and alteration through the order header, the delete of an order with nothing
// served (its on-order balances given back, one audit row, one commit) and the purchase-order
// sheet for the supplier.
#include "core/ListaCadastro.h"
#include "db/Decimal.h"

class QTableView;
class TRadioGroup;

// "05 de Março de 2026": the place-and-date line's date.
QString DataPorExtensoPedidoFornecedor(const QDate& data);

class TFrm_ConsPedForn : public TListaCadastro {
    Q_OBJECT
public:
    explicit TFrm_ConsPedForn(QWidget* parent = nullptr);
    ~TFrm_ConsPedForn() override;

    TRadioGroup* RgSituacao;         // "Pendentes", "Atendidos", "Todos"
    QWidget* DBNavigator1;
    QTableView* dbg_grid;            // the current order's items
    DataSetModel* ModeloItens;
    Query* qry_Mercad;
    Query* QryEmpresa;

    // The print's labels.
    report::Label* LblEmpresaTitulo = nullptr;
    report::Label* LblPedido = nullptr;
    report::Label* LblLocalData = nullptr;
    report::Label* LblEndereco = nullptr;
    report::Label* LblCnpj = nullptr;
    report::Label* LblInscricao = nullptr;
    report::Label* LblFornecedor = nullptr;
    report::Label* LblContato = nullptr;
    report::Label* LblFax = nullptr;
    report::Label* LblEmail = nullptr;
    report::Label* LblPrazos = nullptr;
    report::Label* LblTransportadora = nullptr;
    report::Label* LblTotalLinha = nullptr;
    report::Label* LblMarca = nullptr;
    report::Label* LblCodigo = nullptr;
    report::Label* LblTotalPedido = nullptr;
    report::Label* MemoObs = nullptr;

    void RgSituacaoClick();
    void edt_pedidoChange();
    void TFrameBase1TbIncluirClick() override;
    void TFrameBase1TbAlterarClick() override;
    void TFrameBase1TbExcluirClick() override;
    void TFrameBase1TbListarClick() override;
    QColor CorTextoLinha(int linha) const override;

protected:
    TDetalheCadastro* CriaDetalhe() override { return nullptr; }
    void MontaRelatorio() override;
    QString ColunaPesquisa(int coluna) const override;
    QString CondicaoDaPesquisa() const override;
    QVariantMap ParametrosDaPesquisa() const override;
    void PreparaPesquisa(const QString& campo) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void AbreCabecalho(bool inclusao);
    bool PreparaImpressao();
    void Situacoes(QString& primeira, QString& segunda) const;
    Decimal acumulado_ = Decimal(0, 2);   // the lines as printed
};

extern TFrm_ConsPedForn* Frm_ConsPedForn;

// The menu entry "Pedidos a fornecedores".
void RegistraJanelasPedidosFornecedor();
