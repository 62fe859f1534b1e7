#pragma once
// The commission by product ("Comissão de vendas por produtos", Letter landscape): the sales of
// the store dated in the period, each representative on a page of his own, every item's
// commission its share of the sale's commission (sales/RegrasVendas ComissaoDaVenda, on the base
// every commission report takes), with totals per sale, per representative and, when asked,
// overall on a page of their own.
#include "reports/FiltroComissao.h"
#include "sales/RegrasVendas.h"

#include <memory>

class Query;

class TFrm_RelComissaoProdutos : public TFiltroComissao {
    Q_OBJECT
public:
    explicit TFrm_RelComissaoProdutos(QWidget* parent = nullptr);
    ~TFrm_RelComissaoProdutos() override;

    TRadioGroup* RgTotalGeral;           // "Imprime total geral na ultima folha": "Sim", "Não"
    std::unique_ptr<Query> Qr_Boleto;     // the sales
    std::unique_ptr<Query> Qr_Produtos;   // the items of one sale

    void TFrame11TbListarClick() override;
    // Opens and shows the sales; false when nothing was shown.
    bool Monta();

private:
    void MontaRelatorio();
    struct TotaisComissao {
        Decimal valor{0, 2}, comissao{0, 2};   // the sums of the printed lines
    };
    TotaisComissao venda_, vendedor_, geral_;
    // The commission of the sale whose items print, and the next item's place among them.
    ComissaoVenda comissaoVenda_;
    size_t proximoItem_ = 0;
    void ComissaoDaVendaAtual();
};

extern TFrm_RelComissaoProdutos* Frm_RelComissaoProdutos;
