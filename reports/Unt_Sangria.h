#pragma once
// The fiscal printers' other documents of a period (withdrawals among them) with their date,
// reason and value, and their total.
#include "core/FiltroRelatorio.h"
#include "db/Decimal.h"
#include "platform/Report.h"

#include <memory>

class QDateEdit;
class Query;

class TFrm_Sangria : public TFiltroRelatorio {
    Q_OBJECT
public:
    explicit TFrm_Sangria(QWidget* parent = nullptr);
    ~TFrm_Sangria() override;

    QDateEdit* data1 = nullptr;
    QDateEdit* data2 = nullptr;
    std::unique_ptr<Query> IBQryRelatorio;
    report::Report QckRelPosicao;

    void TFrame11TbListarClick() override;

protected:
    void FormShow() override;

private:
    void MontaRelatorio();
    Decimal total_ = Decimal(0, 2);
    report::Label* QrLblEmpresa = nullptr;
    report::Label* QrLblParametros = nullptr;
};

extern TFrm_Sangria* Frm_Sangria;
