#pragma once
// The quotes by representative ("Orçamentos por representante", Letter landscape): the quotes of
// a period of every store and status, one line each with the client and the client's current
// representative, and the number, average and total of the quotes; or the same as a text file.
#include "reports/ListasFaturamento.h"

#include <memory>

class TRadioGroup;

class TFrm_RelBoletoVendas7 : public TListaFaturamento {
    Q_OBJECT
public:
    explicit TFrm_RelBoletoVendas7(QWidget* parent = nullptr);
    ~TFrm_RelBoletoVendas7() override;

    TRadioGroup* RgTXT;                // "Imprimir TXT ?": "Sim", "Não"
    std::unique_ptr<Query> Qr_Boleto;
    report::Report QuickRep1;           // the preview
    report::Report QuickRep2;           // the text file

    // The quotes' query and its values, as the filters stand.
    void MontaConsulta(QString& sql, QVariantMap& parametros) const;
    void TFrame11TbListarClick() override;

private:
    void MontaQuickRep1();
    void MontaQuickRep2();
    // The quote line of both layouts, which adds the quote to the sums.
    void LinhaOrcamento(report::Band& linha, const char* nome);
    // The client's name and the client's current representative's name of the quote line.
    QString ClienteDaLinha() const;
    QString RepresentanteDaLinha() const;
};

extern TFrm_RelBoletoVendas7* Frm_RelBoletoVendas7;
