#pragma once
// The price query at the counter: for a typed or scanned product code, the product, its sale
// price and how much of it the current store has in stock, has promised to clients, has available
// and has on order from suppliers. It only reads.
#include <QDialog>
#include <QString>

class Database;
class QGroupBox;
class QLabel;
class QLineEdit;
class TFrame1;

struct PrecoDoProduto {
    bool cadastrado = false;
    QString descricao;
    double preco = 0;           // sale price 1; an empty price is 0
    double estoque = 0;
    double pedidosClientes = 0;
    double pedidosCompra = 0;
    // Supplier orders are shown but do not make stock available.
    double disponivel() const { return estoque - pedidosClientes; }
};

// The code as typed or scanned, without its ";" and "-" separators, trimmed.
QString CodigoPesquisaPreco(const QString& texto);
// The product of the code and its balances in the store (its first packaging there; all zero when
// the store has no row of it).
PrecoDoProduto PesquisaPrecoProduto(Database& db, const QString& codigo, const QString& loja);

class TFrm_pesquisaPreco : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_pesquisaPreco(QWidget* parent = nullptr);
    ~TFrm_pesquisaPreco() override;

    TFrame1* TFrame11;
    QLineEdit* Edt_Merc;        // upper case
    QLabel* LblProduto;
    QLabel* LblPreco;
    QLabel* LblEstoque;
    QLabel* lblped1;
    QLabel* lbldisp;
    QLabel* lblcompra1;

    void FormShow();
    void Edt_MercExit();
    // F2: the active products in the lookup window; its choice fills the edit and the label.
    void PesquisaProdutos();
    void TFrame11TbFecharClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Pesquisa();
    void MostraZeros();
    bool mostrada_ = false;
    bool pesquisando_ = false;
};

extern TFrm_pesquisaPreco* Frm_pesquisaPreco;

// Registers the query under NomePesquisaPreco, for the main window's F8.
void RegistraPesquisaPreco();
