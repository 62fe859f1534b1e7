#pragma once
// The returned-item dialog of the one-note return editor: adds one item of the returned sale to
// the editor's item table, or changes its current one, and writes nothing to the database. It
// proposes the sale row's price, CFOP and ICMS rate; the product must be one of the sale's, and
// the quantity no more than that sale row sold less what the store's other returns of the sale
// already took back. "Inclusão de produtos" appends (the product field enabled), "Alteração de
// produtos" changes the current row.
#include "returns/ItemDevolucaoVenda.h"

#include <QVariantMap>

class TFrm_DetalhesDevMercVendas : public TItemDevolucaoVenda {
    Q_OBJECT
public:
    explicit TFrm_DetalhesDevMercVendas(QWidget* parent = nullptr);
    ~TFrm_DetalhesDevMercVendas() override;

    bool DescricoesF2() override;
    void Edt_QtdeExit();
    void MenuItem2Click();
    void Btn1_SalvarGrpClick();

protected:
    void SaidaDoCampo(QObject* campo) override;

private:
    // The sale row the item returns: for a new row the first of the product whose item and colour
    // the table does not hold yet ("livre" false when all are held), for a change the current
    // row's own. Empty when the sale has no row of the product.
    QVariantMap LinhaDaVenda(bool* livre = nullptr) const;
    // What may still be returned of that row; the message told and the focus on the quantity
    // when the typed quantity is above it.
    bool QuantidadeCabe();
    // The product refused (told, the focus on it): not in the sale, or a new row whose sale rows
    // the table holds all already.
    bool RecusaProduto(const QVariantMap& linha, bool livre);
};

extern TFrm_DetalhesDevMercVendas* Frm_DetalhesDevMercVendas;
