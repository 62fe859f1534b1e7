#pragma once
// The movement list of the product register's store list: the total of the listed rows; adding
// and deleting through the Insert and Delete keys only, which run the same commands as the
// (hidden) buttons on the list's own product, variant and store.
#include "stock/TelaMov1.h"

class TFrm_Telamovprod : public TListaMovimentos {
    Q_OBJECT
public:
    explicit TFrm_Telamovprod(const ProdutoMovimentado& produto, QWidget* parent = nullptr);
    ~TFrm_Telamovprod() override;

    QLabel* lblMercadoria;           // hidden

    void TFrameBase1TbIncluirClick() override;
};

extern TFrm_Telamovprod* Frm_Telamovprod;

// The product store list's opening in the movement context: captioned with the first 40
// characters of the description, "Incluir" and "Excluir" hidden; a list without rows says so and
// the window is not shown.
void AbreMovimentacaoProduto(const ProdutoMovimentado& produto);
