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
