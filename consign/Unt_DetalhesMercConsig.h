#pragma once
// The consignment's item dialog: a product active in the sending store added to the open editor's
// list, with its price, ICMS and CFOP proposed; it stays open for the next product. Nothing
// reaches the database until the editor saves.
#include "stock/TelaTransferencia.h"

#include <QString>

class QLabel;
class QLineEdit;
class QToolButton;
class TFrm_CabConsignacao;

class TFrm_DetalhesMercConsig : public TItemTransferencia {
    Q_OBJECT
public:
    explicit TFrm_DetalhesMercConsig(TFrm_CabConsignacao& documento, QWidget* parent = nullptr);
    ~TFrm_DetalhesMercConsig() override;

    QLineEdit* Edt_Qtde;
    QLineEdit* Edt_PrVenda;
    QLineEdit* Edt_Lote;
    QLineEdit* Edt_Icms;
    QLineEdit* Edt_Cfop;
    QToolButton* BtnCfop;
    QLabel* LblCfop;

    void BtnMercClick() override;
    // Leaving the product's code: the product must be active in the store and not stored in the
    // altered consignment; its price, ICMS and CFOP are proposed. An empty code passes.
    bool VerificaProduto();
    void Edt_PrVendaExit();
    void Edt_IcmsExit();
    // Adds the product to the editor's list.
    void Btn_SalvarClick() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TFrm_CabConsignacao& documento_;
    QString codigoAceito_;   // the code whose proposals the fields show
};

extern TFrm_DetalhesMercConsig* Frm_DetalhesMercConsig;
