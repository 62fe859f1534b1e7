#pragma once
// The products bought from a party (its purchase items), from the supplier editor's
// "Prd.Compra", with each line's total.
#include "partners/ConsultaFornecedor.h"

class TFrm_ProdutosCompra : public TConsultaFornecedor {
    Q_OBJECT
public:
    explicit TFrm_ProdutosCompra(QWidget* parent = nullptr);
    ~TFrm_ProdutosCompra() override;
};

extern TFrm_ProdutosCompra* Frm_ProdutosCompra;

// Shows the window for the party, or "Arquivo vazio." when nothing was bought from it.
void AbreProdutosCompra(const QVariant& cdfrn, const QString& fantasia);
