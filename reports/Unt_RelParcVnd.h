#pragma once
// The instalments of the current store's sales made in a range of dates, with their due dates,
// payment means and values, and their total.
#include "core/FiltroRelatorio.h"
#include "db/Decimal.h"
#include "platform/Report.h"

class QDateEdit;
class Query;

class TFrm_RelParcVnd : public TFiltroRelatorio {
    Q_OBJECT
public:
    explicit TFrm_RelParcVnd(QWidget* parent = nullptr);
    ~TFrm_RelParcVnd() override;

    QDateEdit *data1, *data2;

    Query* Qr_relatorio;
    report::Report QuickRep1;
    report::Label* QrLblEmpresa = nullptr;
    report::Label* QrLblParametros = nullptr;
    Decimal Total = Decimal(0, 2);

    void TFrame11TbListarClick() override;
    // Nothing (after its message) when the user's client restriction cannot be read.
    std::optional<ConsultaRel> MontaConsulta() const;

private:
    void MontaRelatorio();
    QString meio_;
};

extern TFrm_RelParcVnd* Frm_RelParcVnd;
