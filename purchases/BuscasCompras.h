#pragma once
// The lookups the purchase windows share: suppliers and carriers (with the supplier form as the
// include form, when offered) and the active products of a store.
#include <QList>
#include <QString>

class QLabel;
class QLineEdit;
struct ColunaBusca;

struct OpcoesBuscaFornecedor {
    bool transportador = false;   // kind "T" instead of "F"
    bool soAtivos = false;        // only STATUS "A" (the carriers of purchases and orders)
    bool incluir = true;          // the lookup's "Incluir" opens the supplier form
    QString titulo;               // the window's caption
};

// The supplier (or carrier) lookup into the edit and its label.
void BuscaFornecedorCompras(QLineEdit* edit, QLabel* rotulo, const OpcoesBuscaFornecedor& opcoes);

// The store's active products into the edit and its label: DmQuiroval->Qr_MerlojAtivas over MERLOJ
// joined to MERCAD and FORNEC (and to `maisJuncoes`, when given), selecting `campos`, shown in
// `colunas`, with the product form as its include form. True when a row was chosen; it stays the
// current row of Qr_MerlojAtivas.
bool BuscaProdutoDaLojaCompras(QLineEdit* edit, QLabel* rotulo, const QString& loja, const QString& maisJuncoes,
                               const QString& campos, const QList<ColunaBusca>& colunas);

class Database;

// What a typed product code brings into a purchase or supplier-order item: its description (the
// store row's own, else the register's), its packaging (the one typed, else the store's first
// active one) and its registered cost, which the item's cost check compares with: that packaging's
// cost in the store, else the register's CUSTO. `existe` is false when the store has no active row
// of the product in that packaging.
struct ProdutoDoItemCompra {
    bool existe = false;
    QString descricao;
    QString cor;
    double custo = 0;
};
ProdutoDoItemCompra LeProdutoDoItemCompra(Database& db, const QString& loja, const QString& produto, const QString& cor);
