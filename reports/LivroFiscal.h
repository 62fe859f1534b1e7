#pragma once
// What the stock fiscal books (P3 and P7) share: the product range with its lookups over the
// active products, the current store's row (trade name, state registration, CNPJ) and its lines
// in the book's heading.
#include "core/FiltroRelatorio.h"

#include <memory>

class QLineEdit;
class Query;
namespace report {
class Band;
}

class TFiltroLivroFiscal : public TFiltroRelatorio {
    Q_OBJECT
public:
    explicit TFiltroLivroFiscal(QWidget* parent = nullptr);
    ~TFiltroLivroFiscal() override;

    std::unique_ptr<Query> Qr_Loja;

protected:
    // A product edit (upper case, a whole product code) with its label and its lookup "Produtos" over
    // the active products; a code that names no active product is "O produto não foi cadastrado.".
    QLineEdit* NovoProduto(const char* nome, const QString& legenda, int x, int y, const char* nomeBotao,
                           const char* nomeRotulo);
    // The current store's row, read again at every run.
    void AbreLoja();
    // "Firma", "Inscrição Estadual" and "CNPJ" with the store's data, at `y` in the band.
    void CabecalhoLoja(report::Band& banda, double y);
    void closeEvent(QCloseEvent* event) override;
};
