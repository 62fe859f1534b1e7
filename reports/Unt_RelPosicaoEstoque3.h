#pragma once
// The stock position at the end of a day with the open orders: each product's balance at the
// current store summed from its movements up to the day, the quantities on open purchase and
// client orders, and its cost and sale values, in blocks by supplier; or the quantities alone in
// runs by group.
#include "reports/PosicaoMovimentos.h"
#include "reports/BandasRelatoriosEstoque.h"

class TFrm_RelPosicaoEstoque3 : public TPosicaoMovimentos {
    Q_OBJECT
public:
    explicit TFrm_RelPosicaoEstoque3(QWidget* parent = nullptr);
    ~TFrm_RelPosicaoEstoque3() override;

    TRadioGroup* RgValores;   // "Imprimir preços de custo e de venda": "Sim" the price layout
    TRadioGroup* RgCusto;     // "Imprimir preços de custo "
    TRadioGroup* RgVenda;     // "Imprimir preços de venda"

    report::Report QckRelPosicao;   // the price layout, A4 landscape
    report::Report QuickRep1;       // the quantity layout, A4 portrait
    report::Label* QrLblEmpresa = nullptr;
    report::Label* QrLblParametros = nullptr;
    report::Label* QRLabel19 = nullptr;
    report::Label* QrParametros = nullptr;

    void TFrame11TbListarClick() override;

private:
    void MontaPrecos();
    void AplicaPrecos();
    ColunasOpcionaisRel colunas_;
};

extern TFrm_RelPosicaoEstoque3* Frm_RelPosicaoEstoque3;
