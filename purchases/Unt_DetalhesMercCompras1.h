#pragma once
// The second purchase item dialog, for products kept as variants: the supplier's reference, a
// colour and a size find the product's code. Always includes; the item grid keeps its button
// hidden. Everything else (checks, totals, the row it writes) is the item dialog's.
#include "purchases/Unt_DetalhesMercCompras.h"

class TFrm_DetalhesMercCompras1 : public TFrm_DetalhesMercCompras {
    Q_OBJECT
public:
    TFrm_DetalhesMercCompras1(TFrm_DetalhesCabCompras& cabecalho, QWidget* parent = nullptr);
    ~TFrm_DetalhesMercCompras1() override;

    QLineEdit* Edt_Ref;
    QLineEdit* Edt_CorVariante;   // the colour register's code ("Côr")
    QLineEdit* Edt_Tamanho;
    QLabel* LblCor;
    QLabel* LblTamanho;
    QPushButton* BitBtn4;         // the colour lookup
    QPushButton* BitBtn3;         // the size lookup

    // The colour and size checks; false (and the focus on the code) when one is not registered.
    bool DescricoesVariante();
    // Leaving the size: the product whose reference, colour and size match.
    void Edt_TamanhoExit();
    void Frame21Btn_SalvarClick() override;
    // The lookups of the colour and size registers, each with its register's form to include.
    void BitBtn4Click();
    void BitBtn3Click();
    // Every active product, whatever the store, with the product editor to include one.
    void BtnProdutoClick() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool saindo_ = false;
};

extern TFrm_DetalhesMercCompras1* Frm_DetalhesMercCompras1;
