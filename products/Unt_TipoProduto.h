#pragma once
// "Tipo de produto": asks which kind of item a new product is, when the product editor saves one
// without a kind in the main window's TipoProduto. Created for one use; frees itself on close.
#include <QDialog>

class QButtonGroup;
class QFrame;
class QGroupBox;
class TBotaoPainel;

class TFrm_TipoProduto : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_TipoProduto(QWidget* parent = nullptr);
    ~TFrm_TipoProduto() override;

    // "Indique o tipo de produto": "Para venda", "Matéria prima", "Consumo".
    QGroupBox* RgProduto;
    QButtonGroup* ItensProduto;
    QFrame* Panel1;
    TBotaoPainel* Btn_Salvar;

    // The chosen item (0 to 2), -1 for none.
    int ItemIndex() const;
    void DefineItemIndex(int indice);

    // The main window's TipoProduto for the item; empty for none.
    static QString TipoDoItem(int indice);

    void Btn_SalvarClick();
};

extern TFrm_TipoProduto* Frm_TipoProduto;
