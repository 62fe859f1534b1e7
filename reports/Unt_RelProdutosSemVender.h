#pragma once
// The active products for sale last sold more than a number of days ago, or never sold, with the
// current store's stock of each.
#include "core/FiltroRelatorio.h"
#include "platform/Report.h"

#include <QDate>

class QLineEdit;
class Query;

class TFrm_RelProdutosSemVender : public TFiltroRelatorio {
    Q_OBJECT
public:
    explicit TFrm_RelProdutosSemVender(QWidget* parent = nullptr);
    ~TFrm_RelProdutosSemVender() override;

    QLineEdit* EdtQtde;   // the number of days

    Query* Qr_Produtos;
    report::Report QuickRep1;
    report::Label* LblEmpresa = nullptr;
    report::Label* LblTitulo = nullptr;

    void TFrame11TbListarClick() override;
    // The last day of sale that still leaves a product listed is the day before this one.
    static QDate DataDeCorte(int dias, const QDate& hoje = QDate::currentDate());

protected:
    void FormShow() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void MontaRelatorio();
    QString estoque_;
};

extern TFrm_RelProdutosSemVender* Frm_RelProdutosSemVender;
