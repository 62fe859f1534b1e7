#pragma once
// The products for sale whose sale price 1 is changed: the product list's grid, status filter and
// column search over Qr_Produtos, a side panel with the current product's photo, price 1, unit,
// group and stock figures of the current store, and "Alterar" into the sale-price-1 editor.
#include "core/ListaCadastro.h"

class QLabel;
class QLineEdit;
class TCurencyEdit;
class TFrm_fichaMrc;
class TRadioGroup;

// The current product's panel beside a product list, refreshed at every change of its code.
class TPainelProduto : public QWidget {
    Q_OBJECT
public:
    explicit TPainelProduto(QWidget* parent = nullptr);

    QLabel* Image1;
    QLabel* LblNaoTem;            // "Este produto não tem foto"
    TCurencyEdit* edt_Preco1;
    QLineEdit* edt_Unidade;
    QLineEdit* edt_Grupo;
    TCurencyEdit* edt_QtdAtual;
    TCurencyEdit* edt_EstMin;
    TCurencyEdit* edt_EstMax;

    // The photo of FOTOSPRODUTOS (a missing or unreadable file shows LblNaoTem, without a message),
    // PRVENDA1 of the row, the unit's and the group's descriptions, and SDATEST, ESTMIN and ESTMAX of
    // the product's first stock row in the current store (0 without one). An empty code clears it.
    void Mostra(const QString& cdmrc, double preco1, const QString& cdund, const QString& cdgrupo);
};

class TFrm_Produtos1 : public TListaCadastro {
    Q_OBJECT
public:
    explicit TFrm_Produtos1(QWidget* parent = nullptr);
    ~TFrm_Produtos1() override;

    TRadioGroup* RgSituacao;     // "Ativos", "Inativos", "Todos"
    QWidget* DBNavigator1;
    QLineEdit* db_Codigo;         // hidden; follows the current row's CDMRC
    TPainelProduto* Painel;
    TFrm_fichaMrc* Frm_ficha = nullptr;

    void RgSituacaoClick();
    void db_CodigoChange();
    void TFrameBase1TbAlterarClick() override;
    QColor CorTextoLinha(int linha) const override;

protected:
    // The list with photo (TFrm_Produtos3) is this list with the register's actions.
    TFrm_Produtos1(bool comAcoesDoCadastro, QWidget* parent);
    TDetalheCadastro* CriaDetalhe() override { return nullptr; }
    QString ColunaPesquisa(int coluna) const override;
    void PreparaPesquisa(const QString& campo) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    void SegueLinhaAtual();

private:
    bool iniciada_ = false;
};

extern TFrm_Produtos1* Frm_Produtos1;

// The menu entry "AlterarPrecoVenda1".
void RegistraListaPrecoVenda1();
