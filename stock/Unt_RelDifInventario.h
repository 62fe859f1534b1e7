#pragma once
// The inventory's difference report: the store's rows with a count date whose count differs from
// the stock balance, with the difference valued at the product's cost.
#include "platform/Report.h"

#include <QDialog>

#include <memory>

class Query;
class TFrame1;
class TRadioGroup;

class TFrm_RelDifInventario : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_RelDifInventario(QWidget* parent = nullptr);
    ~TFrm_RelDifInventario() override;

    TFrame1* TFrame11;
    TRadioGroup* RgOrdem;            // "Código", "Descrição"
    std::unique_ptr<Query> IbQrAux;
    report::Report QuickRep1;
    report::Label* QrLblEmpresa = nullptr;
    double TotalItens = 0;           // the differences of items, added while printing
    double TotalCusto = 0;           // the differences at cost

    // Opens the query for the store in the chosen order; false when it has no row.
    bool AbreConsulta(const QString& loja);
    void TFrame11TbListarClick();

private:
    void MontaRelatorio();
};

extern TFrm_RelDifInventario* Frm_RelDifInventario;

// From the inventory window: caption and bar label; modal.
void AbreRelDifInventario(const QString& caption);
