#pragma once
// The item dialog of a several-note consignment return: the one-note dialog with the item's own
// consignment ("Origem") and note, picked from the items still outstanding on the consignments
// that the editor's destination sent to the current store. No item reaches the list without such
// a consignment; the save always closes the dialog and recomputes the editor's total.
#include "consign/Unt_DetalhesMercdevConsig.h"

class TFrm_DetalhesMercDevConsig1 : public TFrm_DetalhesMercDevConsig {
    Q_OBJECT
public:
    explicit TFrm_DetalhesMercDevConsig1(QWidget* parent = nullptr);
    ~TFrm_DetalhesMercDevConsig1() override;

    QLineEdit* Edt_Nf;
    QLineEdit* Edt_Origem;         // the item's consignment
    QLineEdit* Edt_PrUnit;         // "Custo unitário"
    QLabel* Label2;                // hidden: the consignment chosen in the lookup

    // The alteration's values as the editor hands them.
    void PreencheAlteracao1(const QString& produto, double quantidade, double restante, const QString& lote,
                            const QVariant& icms, const QString& cfop, double preco, const QVariant& nf, int consignacao);

    bool Edt_CodigoExit() override;
    void mnuPPTbl_ContaClick() override;
    bool Btn1_SalvarGrpClick() override;

protected:
    TFrm_CabDevConsignacao* Editor() const override;
    bool EnterNaQuantidadeSalva() const override { return false; }
};

extern TFrm_DetalhesMercDevConsig1* Frm_DetalhesMercDevConsig1;
