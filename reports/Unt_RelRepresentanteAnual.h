#pragma once
// The yearly sales by representative ("Vendas", Letter landscape): one line per representative's
// name with the sale totals of each month of the year over every store, the line totals, and
// the month and grand totals. A user tied to a representative sees his own line only.
#include "core/FiltroRelatorio.h"
#include "db/Decimal.h"
#include "platform/Report.h"

#include <memory>

class MemTable;
class QGroupBox;
class QLineEdit;

class TFrm_RelRepresentanteAnual : public TFiltroRelatorio {
    Q_OBJECT
public:
    explicit TFrm_RelRepresentanteAnual(QWidget* parent = nullptr);
    ~TFrm_RelRepresentanteAnual() override;

    QGroupBox* GroupBox1;          // "Informe o ano"
    QLineEdit* Edt_Ano;
    std::unique_ptr<MemTable> ClientDataSet;   // Vendedor and the twelve months
    report::Report QuickRep1;
    report::Label* QrLblEmpresa = nullptr;
    report::Label* QrLblParametros = nullptr;
    report::Label* LblTipoRel = nullptr;

    // The table's month fields, January first.
    static const char* const kMeses[12];

    void TFrame11TbListarClick() override;
    // Fills the table from the sales of the year and shows it; false when nothing was shown.
    bool Monta();

protected:
    void FormShow() override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MontaRelatorio();
    Decimal meses_[12];
    Decimal geral_ = Decimal(0, 2);
    void ZeraTotais();
};

extern TFrm_RelRepresentanteAnual* Frm_RelRepresentanteAnual;
