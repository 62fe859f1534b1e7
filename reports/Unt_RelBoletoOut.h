#pragma once
// The other movements by representative ("Outras movimentações", Letter landscape): the store's
// other stock movements of a period, one line each with the movement's own representative, and
// the number, average and total of the movements; a movement-code filter whose lookup can
// register a new movement type.
#include "reports/ListasFaturamento.h"

#include <memory>

class QPushButton;
class TRadioGroup;

class TFrm_RelBoletoOut : public TListaFaturamento {
    Q_OBJECT
public:
    explicit TFrm_RelBoletoOut(QWidget* parent = nullptr);
    ~TFrm_RelBoletoOut() override;

    TRadioGroup* RgNfe;        // "Imprimir somente boletos com NF-e ?": "Sim" keeps the movements with a CFOP
    TRadioGroup* RgBoleto;     // never shown and read by nothing
    QLineEdit* Edt_Movim1;      // "Código de movimentação ..", last in the tab order, checked on leaving it only
    QPushButton* btnBtnMovim1;
    QLabel* lblDsMovim1;
    std::unique_ptr<Query> Qr_Boleto;
    report::Report QuickRep1;

    void MontaConsulta(QString& sql, QVariantMap& parametros) const;
    // " Movimento " and the movement's description, " Representante = " and the name shown, then
    // the billing pieces and "  Periodo " with the two dates.
    QString Descricao() const;
    void TFrame11TbListarClick() override;

protected:
    void FormShow() override;

private:
    void MontaQuickRep1();
};

extern TFrm_RelBoletoOut* Frm_RelBoletoOut;
