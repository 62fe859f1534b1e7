#pragma once
// The lookups the purchase windows share: suppliers and carriers (with the supplier form as the
// include form, when offered) and the active products of a store.
#include <QString>

class QLabel;
class QLineEdit;

struct OpcoesBuscaFornecedor {
    bool transportador = false;   // kind "T" instead of "F"
    bool soAtivos = false;        // only STATUS "A" (the carriers of purchases and orders)
    bool incluir = true;          // the lookup's "Incluir" opens the supplier form
    QString titulo;               // the window's caption
};

// The supplier (or carrier) lookup into the edit and its label.
void BuscaFornecedorCompras(QLineEdit* edit, QLabel* rotulo, const OpcoesBuscaFornecedor& opcoes);
