#pragma once
// Billing by representative: the store's sales of a period, one line each, with their count,
// average and total, then the totals per representative and terminal (value, commission, share,
// number of sales); previewed (Letter landscape) or written as a text file. Before listing, the
// null shift-closing marks become the empty text, committed.
#include "platform/Report.h"
#include "reports/FiltroFaturamento.h"

#include <memory>

class QLineEdit;
class Query;
class TRadioGroup;

class TFrm_RelBoletoVendas : public TFiltroFaturamento {
    Q_OBJECT
public:
    explicit TFrm_RelBoletoVendas(QWidget* parent = nullptr);
    ~TFrm_RelBoletoVendas() override;

    TRadioGroup* RgBoleto;       // "Imprimir boletos de vendas ?" "Sim" / "Não"
    TRadioGroup* RgNfe;          // "Imprimir somente boletos com NF-e ?" "Sim" / "Não"
    TRadioGroup* rg1;            // "Fechamento em aberto ?" "Sim" / "Não" / "Todos"
    QLineEdit* Edt_Terminal;      // "Terminal ..........."
    TRadioGroup* RgTXT;          // "Imprimir TXT ?" "Sim" / "Não"

    std::unique_ptr<Query> Qr_Boleto;
    std::unique_ptr<Query> Qr_Vendedores;
    report::Report QuickRep1;     // the preview
    report::Report QuickRep2;     // the text file
    report::Label* QrLblEmpresa = nullptr;
    report::Label* LblTipoRel = nullptr;
    report::Label* QrLblParametros = nullptr;

    void TFrame11TbListarClick() override;

private:
    CondicoesFaturamento Condicoes(bool cfop) const;
    void MontaQuickRep1();
    void MontaQuickRep2();
};

extern TFrm_RelBoletoVendas* Frm_RelBoletoVendas;
