#pragma once
// What the returned-item dialogs of the two sales-return editors are alike: the product with its
// lookup button, the quantity and the unit price, the ICMS rate and the CFOP with its lookup, the
// "Salvar" and "Sair" buttons, the filling for a new row or the editor's current one, and the
// field exits. Each dialog builds its fields in its own order and keeps where its product comes
// from (one sale, or any sale of the client), what it proposes, and how its "Salvar" checks and
// writes the row.
#include <QDialog>

#include <QString>

#include <functional>

class MemTable;
class QLabel;
class QLineEdit;
class QPushButton;
class TCurencyEdit;
class TGradeTela;

class TItemDevolucaoVenda : public QDialog {
    Q_OBJECT
public:
    // `icmsComMilhar`: the row's rate shown with the thousands separator in an alteration.
    TItemDevolucaoVenda(QWidget* parent, bool icmsComMilhar);

    QLineEdit* Edt_Produto = nullptr;       // "Produto"
    QPushButton* BtnProduto = nullptr;
    QLabel* LblProduto = nullptr;
    TCurencyEdit* Edt_Qtde = nullptr;       // "Quantidade"
    TCurencyEdit* Edt_PrecoUnit = nullptr;  // "Preço Unit. (R$)"
    QLineEdit* Edt_Icms = nullptr;          // "ICMS %"
    QLineEdit* Edt_CfOp = nullptr;          // "CFOP"
    QPushButton* BitBtn2 = nullptr;
    QLabel* LblOperacao = nullptr;
    QPushButton* Btn_SalvarGrp = nullptr;
    QPushButton* _SairGrp = nullptr;

    // For a new row ("Inclusão de produtos", zero quantity and price) or for the table's current
    // one ("Alteração de produtos", the product locked).
    virtual void Prepara(MemTable& itens, bool inclusao);

    void FormShow();
    // The CFOP and the product into their labels, with what the dialog proposes; false when one is
    // refused (told).
    virtual bool DescricoesF2() = 0;
    // The rate left: a whole number, "0" when empty.
    void Edt_IcmsExit();
    void BitBtn2Click();

protected:
    bool Inclusao() const;
    // The user left `campo`: the product and the CFOP refresh the descriptions, the rate is
    // rounded; the dialog's own fields there.
    virtual void SaidaDoCampo(QObject* campo);

    // ------------------------------------------------------------ building the dialog
    // The product row over `vao` columns of the grid.
    void CriaProduto(QWidget* corpo, TGradeTela& g, int vao);
    void CriaQuantidadeEPreco(QWidget* corpo, TGradeTela& g);
    // The rate, "0", taking digits and the decimal comma (17,50).
    void CriaIcms(QWidget* corpo, TGradeTela& g);
    // The CFOP over `vao` columns, digits only or upper case.
    void CriaCfop(QWidget* corpo, TGradeTela& g, int vao, bool soDigitos);
    // "Salvar" at (x, y) running `salvar`, "Sair" 130 to the right (both out of the focus chain,
    // "Sair" rejects), the product button running `produto`, the field exits watched, the size fixed.
    void Conclui(int x, int y, const std::function<void()>& salvar, const std::function<void()>& produto, int largura,
                 int altura);

    // The row of `itens` is of the product in the colour (both compared trimmed, in any case).
    static bool MesmoProduto(MemTable& itens, const QString& produto, const QString& cor);
    // The row of `itens` is that sale item: the product in the colour, of the sale `venda` (0: none)
    // and its item `item` (0: none). Two sales of one product are two rows.
    static bool MesmoItem(MemTable& itens, const QString& produto, const QString& cor, int venda, int item);
    // What the editor's rows of the product in the colour hold, the row being altered left out:
    // this save returns them too, so they count against what may still be returned. With `venda`,
    // only the rows of that sale.
    double QuantidadeNaTabela(MemTable& itens, const QString& produto, const QString& cor, int venda = -1) const;

    // "Salvar"'s first checks: the quantity and the price not blank, each told through `aviso`,
    // the focus then on the quantity, or on `focoDoPreco` for the price.
    bool QuantidadeEPrecoPreenchidos(void (*aviso)(const QString&), QWidget* focoDoPreco);

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    bool avisando_ = false;

private:
    bool icmsComMilhar_;
    bool mostrado_ = false;
};
