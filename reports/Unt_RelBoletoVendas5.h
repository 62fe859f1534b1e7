#pragma once
// Billing by representative with payment means: the store's sales of a period with each sale's
// commission and the client's own representative, the totals per representative and the
// instalments per payment means with their shares of the sales total; previewed or written as a
// text file. Before listing, the null shift-closing marks become the empty text, committed.
#include "platform/Report.h"
#include "reports/FiltroFaturamento.h"

#include <memory>

class Query;
class TRadioGroup;

class TFrm_RelBoletoVendas5 : public TFiltroFaturamento {
    Q_OBJECT
public:
    explicit TFrm_RelBoletoVendas5(QWidget* parent = nullptr);
    ~TFrm_RelBoletoVendas5() override;

    TRadioGroup* RgBoleto;   // "Imprimir boletos de vendas ?" "Sim" / "Não"
    TRadioGroup* RgNfe;      // "Imprimir somente boletos com NF-e ?" "Sim" / "Não"
    TRadioGroup* RgTXT;      // "Imprimir TXT ?" "Sim" / "Não"

    std::unique_ptr<Query> Qr_Boleto;
    std::unique_ptr<Query> Qr_Vendedores;
    std::unique_ptr<Query> Qr_Meio;
    report::Report QuickRep1;
    report::Report Quickrep2;
    report::Label* QrLblEmpresa = nullptr;
    report::Label* LblTipoRel = nullptr;
    report::Label* QrLblParametros = nullptr;

    void TFrame11TbListarClick() override;

private:
    CondicoesFaturamento Condicoes(bool cfop) const;
    // The sale line's commission and the client's representative (C1, both reports).
    void VendaComComissao(report::Label* representante, report::Label* comissao);
    void MontaQuickRep1();
    void MontaQuickrep2();
};

extern TFrm_RelBoletoVendas5* Frm_RelBoletoVendas5;
