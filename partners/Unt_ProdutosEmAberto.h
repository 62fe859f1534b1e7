#pragma once
// The open purchase-order items of a party (items still "P"), from the supplier editor's
// "Pedidos", with the balance still to be served.
#include "partners/ConsultaFornecedor.h"

class TFrm_ProdutosEmAberto : public TConsultaFornecedor {
    Q_OBJECT
public:
    explicit TFrm_ProdutosEmAberto(QWidget* parent = nullptr);
    ~TFrm_ProdutosEmAberto() override;
};

extern TFrm_ProdutosEmAberto* Frm_ProdutosEmAberto;

// Shows the window for the party (its number and trade name), or "Arquivo vazio." when the
// party has no open item.
void AbreProdutosEmAberto(const QVariant& cdfrn, const QString& fantasia);
