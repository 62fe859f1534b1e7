#pragma once
// The fiscal book "Livro Registro de Inventário - Modelo P7" of the current store at a date: the
// stock of every product worked out from its movements up to the date, valued at its cost, by
// group with group totals and a grand total.
#include "db/Decimal.h"
#include "platform/Report.h"
#include "reports/LivroFiscal.h"

#include <memory>

class QDateEdit;
class QLabel;
class QLineEdit;
class Query;

class TFrm_RelModeloP7 : public TFiltroLivroFiscal {
    Q_OBJECT
public:
    explicit TFrm_RelModeloP7(QWidget* parent = nullptr);
    ~TFrm_RelModeloP7() override;

    QDateEdit* DtpData;
    QLineEdit* Edt_MercIni;
    QLineEdit* Edt_MercFim;
    QLabel* LblDsProduto;
    QLabel* LblDsProduto1;
    QLabel* LblStatus;

    std::unique_ptr<Query> Qr_Relatorio;
    report::Report QckP7;
    report::Label* QrLblEmpresa = nullptr;
    report::Label* QrLblData = nullptr;

    void TFrame11TbListarClick() override;

protected:
    void FormShow() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void MontaRelatorio();
    Decimal totalGrupo_{0, 2}, totalGeral_{0, 2};   // the sums of the printed lines
};

extern TFrm_RelModeloP7* Frm_RelModeloP7;
