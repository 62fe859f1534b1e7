#pragma once
// Billing by state: the store's sales of a period (or every movement of the sale headers) ordered
// by the client's state, with freight, state and the cancellation mark, then the totals per
// representative and terminal; previewed or written as a text file. Before listing, the null
// shift-closing marks become the empty text, committed.
#include "platform/Report.h"
#include "reports/FiltroFaturamento.h"

#include <memory>

class Query;
class TRadioGroup;

class TFrm_Rel8BoletoVendas : public TFiltroFaturamento {
    Q_OBJECT
public:
    explicit TFrm_Rel8BoletoVendas(QWidget* parent = nullptr);
    ~TFrm_Rel8BoletoVendas() override;

    TRadioGroup* rgvenda;   // "Imprimir somente vendas ?" "Sim" / "Não"
    TRadioGroup* RgTXT;     // "Imprimir TXT ?" "Sim" / "Não"

    std::unique_ptr<Query> Qr_Boleto;
    std::unique_ptr<Query> Qr_Vendedores;
    report::Report QuickRep1;
    report::Report QuickRep2;
    report::Label* QrLblEmpresa = nullptr;
    report::Label* LblTipoRel = nullptr;
    report::Label* QrLblParametros = nullptr;

    void TFrame11TbListarClick() override;

private:
    void MontaQuickRep1();
    void MontaQuickRep2();
};

extern TFrm_Rel8BoletoVendas* Frm_Rel8BoletoVendas;
