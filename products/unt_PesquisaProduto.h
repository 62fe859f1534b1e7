#pragma once
// The counter's product search: the products of the current store with their per-store values
// (first packaging), filtered as the clerk types, and for the product of the current row its open
// quotes, pending sales-order items, sales and stock movements, for every client or for one.
// From it the product editor opens on the row, and the quote, order, product and sales lists open
// as from the main menu. The one write is the unit-cost fix-up of the store's purchase movements.
#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

class DataSetModel;
class Query;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class TFrameBase;
class TRadioGroup;

// A text typed into a LIKE filter as a pattern that matches it literally: "\", "%" and "_" are
// escaped with "\" (the statement says ESCAPE '\'); `contendo` encloses it in "%", otherwise only
// "%" follows it.
QString PadraoLikePesquisa(const QString& texto, bool contendo);

class TFrm_PesquisaProduto : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_PesquisaProduto(QWidget* parent = nullptr);
    ~TFrm_PesquisaProduto() override;

    // Windows of later subsystems the search opens on a row; until they register, a double
    // click on a quote or order row opens nothing.
    static std::function<void(int norcamento)> AbreOrcamento;
    static std::function<void(int npedido)> AbrePedido;

    TFrameBase* TFrameBase1 = nullptr;
    QPushButton* BtnPrimeiro = nullptr;
    QPushButton* BtnAnterior = nullptr;
    QPushButton* BtnProximo = nullptr;
    QPushButton* BtnUltimo = nullptr;
    TRadioGroup* RgTipoProduto = nullptr;   // "Venda", "Serviços", "Todos"
    TRadioGroup* RgSituacao = nullptr;      // "Ativo", "Inativo", "Todos"
    TRadioGroup* RgCampo = nullptr;         // "Início do campo", "Contendo no campo"
    QLineEdit* Edt_codigo = nullptr;
    QLineEdit* Edt_Ref = nullptr;
    QLineEdit* Edt_Desc = nullptr;
    QLineEdit* Edt_Marca = nullptr;
    QLineEdit* Edt_cliente = nullptr;
    QPushButton* BtnCliente = nullptr;
    QLabel* LblCliente = nullptr;
    QLineEdit* db_Descricao = nullptr;
    QLineEdit* DBEdit1 = nullptr;
    QLineEdit* DBEdit2 = nullptr;
    QPushButton* BitBtn1 = nullptr;           // "&Limpar"
    QPushButton* BitBtn3 = nullptr;           // "&Orçamentos"
    QPushButton* BitBtn2 = nullptr;           // "&Pedidos"
    QPushButton* BtnVendasClientes = nullptr;
    QPushButton* BtnMov = nullptr;
    QPushButton* BtnFicha = nullptr;
    QPushButton* BitBtn4 = nullptr;           // "&Atualizar custo unitário"
    QPushButton* BtnOrcamento = nullptr;
    QPushButton* BtnPedidoCliente = nullptr;
    QPushButton* BtnProd = nullptr;
    QPushButton* BtnVendas = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QTableView* Dbg_Grid = nullptr;           // "Produtos"
    QTableView* DBGrid4 = nullptr;            // "Orçamentos"
    QTableView* DBGrid3 = nullptr;            // "Pedidos"
    QTableView* DBGridPesqVendas = nullptr;   // "Vendas"
    QTableView* DBGrid2 = nullptr;            // "Movimentação"

    std::unique_ptr<Query> Qry_Pesquisa;
    std::unique_ptr<Query> Qr_Orca;
    std::unique_ptr<Query> qry_Mercad;
    DataSetModel* ModeloProdutos = nullptr;
    DataSetModel* ModeloOrcamentos = nullptr;
    DataSetModel* ModeloPedidos = nullptr;
    DataSetModel* ModeloVendas = nullptr;
    DataSetModel* ModeloMovimentos = nullptr;

    // ------------------------------------------------------------ handlers
    void FormShow();
    void RgTipoProdutoClick();
    void Edt_codigoChange();
    void Edt_clienteExit();
    void BtnClienteClick();
    void BitBtn1Click();
    void BitBtn3Click();
    void BitBtn2Click();
    void BtnVendasClientesClick();
    void BtnMovClick();
    void Dbg_GridDblClick();
    void DBGrid4DblClick();
    void DBGrid3DblClick();
    void BitBtn4Click();
    void BtnOrcamentoClick();
    void BtnpedidoclientesClick();
    void BtnProdClick();
    void BtnVendasClick();
    void TFrameBase1TbFecharClick();

    // The font of a product row by its per-store group, sub-group and stock.
    QColor CorProduto(int linha) const;
    // The font of an order row by the product's status.
    QColor CorPedido(int linha) const;

    // The current store (characters 1 to 3 of the main window's store box) and the current product.
    static QString LojaAtual();
    QString ProdutoAtual() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Opens the tab's query for the current product (and the client, when typed); an empty result
    // shows the message and keeps the tab, otherwise its tab is shown.
    void AbreAba(Query& consulta, const QString& sql, const QString& vazio, int aba, bool avisaVazio = true);
    void MostraProdutoAtual();
    void AtualizaBotoes();
    bool mostrada_ = false;
    bool limpando_ = false;
};

extern TFrm_PesquisaProduto* Frm_PesquisaProduto;

// The desktop button "Pes&quisa Produto".
void RegistraPesquisaProduto();
