#pragma once
// The sales returns by representative ("Devolução por representante", Letter landscape): the
// store's returns of a period, one line each with the representative of the returned sale, and
// the number, average and total of the returns.
#include "reports/ListasFaturamento.h"

#include <memory>
#include <optional>

class TRadioGroup;

class TFrm_RelBoletoDev : public TListaFaturamento {
    Q_OBJECT
public:
    explicit TFrm_RelBoletoDev(QWidget* parent = nullptr);
    ~TFrm_RelBoletoDev() override;

    TRadioGroup* RgNfe;      // "Imprimir somente boletos com NF-e ?": "Sim" keeps the returns with a CFOP
    TRadioGroup* RgBoleto;   // "Imprimir boletos de devolução ?", never shown and read by nothing
    std::unique_ptr<Query> Qr_Boleto;
    report::Report QuickRep1;

    // The returns' query and its values, as the filters stand.
    void MontaConsulta(QString& sql, QVariantMap& parametros) const;
    // "Representante = " and the name shown, then the billing pieces and the period.
    QString Descricao() const;
    void TFrame11TbListarClick() override;

private:
    void MontaQuickRep1();
    // The representative of the sale the current return names.
    QString RepresentanteDaLinha() const;
};

// The sale a return names by its text NF, within the return's store: the sale's number, or none
// when the NF is empty or not a whole number (such an NF names no sale).
std::optional<qint64> VendaDaDevolucao(const QString& nf);
// The condition (on CABDEVVENDAS) that the return names a sale of the store with that
// representative (:CDCOM); an NF that is not a number names none.
QString CondicaoVendaDoRepresentante();

extern TFrm_RelBoletoDev* Frm_RelBoletoDev;
