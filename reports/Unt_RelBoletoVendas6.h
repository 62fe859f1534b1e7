#pragma once
// The daily billing of a month ("Faturamento diário", Letter portrait): the current store's sale
// totals of each day of one month, laid out as a calendar of 31 days in three columns, with the
// month's total.
#include "core/FiltroRelatorio.h"
#include "db/Decimal.h"
#include "platform/Report.h"

#include <memory>

class MemTable;
class QLineEdit;

class TFrm_RelBoletoVendas6 : public TFiltroRelatorio {
    Q_OBJECT
public:
    explicit TFrm_RelBoletoVendas6(QWidget* parent = nullptr);
    ~TFrm_RelBoletoVendas6() override;

    QLineEdit* Edt_Mes;            // "Mês......................."
    QLineEdit* Edt_Ano;            // "Ano......................."
    std::unique_ptr<Query> IBQryRelatorio;
    std::unique_ptr<MemTable> ClientDataSetCp;   // one line: Valor01 ... valor31
    report::Report QuickRep1;
    report::Label* QrLblEmpresa = nullptr;
    report::Label* QrLblParametros = nullptr;

    // The table's field of a day (1 to 31).
    static QString CampoDoDia(int dia);

    void TFrame11TbListarClick() override;
    // Fills the table from the month's sales and shows it; false when nothing was shown.
    bool Monta();

protected:
    void FormShow() override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MontaRelatorio();
    Decimal totalMes_ = Decimal(0, 2);   // the listing's sum
    Decimal geral_ = Decimal(0, 2);      // the total the summary prints
};

extern TFrm_RelBoletoVendas6* Frm_RelBoletoVendas6;
