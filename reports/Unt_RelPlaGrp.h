#pragma once
// The sales spreadsheet by price band: per product group, the units the current store sold in a
// period in each of 33 bands of net unit price (up to 100, every 100 up to 3 000, then 4 000,
// 5 000 and more), counted in the user's rows of the work table PLAGRUPO and written as text.
#include "core/FiltroRelatorio.h"
#include "platform/Report.h"

#include <QString>
#include <QStringList>

class QDateEdit;
class Query;

// The band column of a net unit price: "QT100" up to 100 (a negative one too), "QT200" above 100
// up to 200, ... "QT3000", "QT4000", "QT5000", then "QTMAIS"; every bound belongs to the lower band.
QString FaixaDePreco(double precoLiquido);
// The 33 band columns in order.
const QStringList& FaixasDePreco();

class TFrm_RelPlaGrp : public TFiltroRelatorio {
    Q_OBJECT
public:
    explicit TFrm_RelPlaGrp(QWidget* parent = nullptr);
    ~TFrm_RelPlaGrp() override;

    QDateEdit *Dtp_Data1, *Dtp_Data2;
    Query* IBQryPosicaoEstoque;   // the user's rows
    Query* QR_RELATORIO;          // the sale items of the period
    report::Report QuickRep1;

    void TFrame11TbListarClick() override;
    // The user's rows replaced by one a registered group, then the period's sales counted into
    // them, committed; false when a statement or a commit failed (told).
    bool Preenche();

private:
    void MontaRelatorio();
};

extern TFrm_RelPlaGrp* Frm_RelPlaGrp;
