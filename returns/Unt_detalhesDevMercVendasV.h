#pragma once
// The returned-item dialog of the several-note return editor: one item picked from any sale of the
// editor's client, added to the editor's item table (or the current row changed), nothing written
// to the database. The lookup lists every item of every sale of the client and remembers the row
// picked: its sale goes into "Nº Venda" and its colour to the item, so a product kept by colour gets
// its stock back on its own row. The quantity must be above zero and within what the client bought
// of that product and colour less what its returns already hold, and for a row picked from a sale,
// within what that sale holds of it less what the returns took of it. The same sale item picked
// again adds its quantity to its row; the product from another sale is a row of its own, with that
// sale, its item and the price paid in it. A pick that first brings into the return a sale exported
// before its note's items were kept as issued says so, as the one-note editor does.
#include "returns/ItemDevolucaoVenda.h"

#include <QString>

class Query;
class QLabel;
class QLineEdit;

class TFrm_DetalhesDevMercVendasV : public TItemDevolucaoVenda {
    Q_OBJECT
public:
    explicit TFrm_DetalhesDevMercVendasV(QWidget* parent = nullptr);
    ~TFrm_DetalhesDevMercVendasV() override;

    QLineEdit* Edt_Venda;              // "Nº Venda"
    QLabel* LblVenda;                  // hidden: the sale of the row last picked, "0" until a pick
    Query* QryProdutos;                // the lookup's own query

    // An alteration shows the sale of the row too.
    void Prepara(MemTable& itens, bool inclusao) override;
    bool DescricoesF2() override;
    void Edt_ProdutoExit();
    void BtnProdutoClick();
    void Btn_SalvarGrpClick();

protected:
    void SaidaDoCampo(QObject* campo) override;

private:
    // The colour the item returns: the current row's in an alteration, the picked row's when the
    // product is the one picked, else none.
    QString Cor() const;
    // The sale item the row returns: the current row's in an alteration, the picked row's when the
    // product is the one picked, else none (0).
    int Item() const;
    // What the client may still return of the product in that colour, the table's other rows of
    // it counted; of the sale `venda` (0: none), no more than what is left of it there.
    double QuantidadeDisponivel(const QString& produto, const QString& cor, int venda) const;
    // The store of the client's sale `venda`; empty when the client has none.
    QString LojaDaVenda(int venda) const;
    QString produtoEscolhido_, corEscolhida_;
    int itemEscolhido_ = 0;
};

extern TFrm_DetalhesDevMercVendasV* Frm_DetalhesDevMercVendasV;
