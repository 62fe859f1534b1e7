#pragma once
// The quote item dialog: one line of the quote form's line table. In include mode each save
// appends a row and empties the dialog for the next line; in alter mode the save changes the
// current row and closes. Leaving the product code tells a product already in the quote and
// proposes the store's base price less the client's discount (include mode only: an altered line
// keeps the price negotiated for it).
#include <QDialog>

class QLabel;
class QLineEdit;
class QToolButton;
class TFrame2;

class TFrm_DetalhesOrcMerc : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_DetalhesOrcMerc(QWidget* parent = nullptr);
    ~TFrm_DetalhesOrcMerc() override;

    QLineEdit* Edt_Merc;
    QToolButton* BtnMerc;
    QLineEdit* Edt_Item;
    QLineEdit* Edt_Cor;
    QLineEdit* edt_PrazoEntrega;
    QLineEdit* Edt_Descricao;
    QLineEdit* Edt_Marca;
    QLineEdit* edt_CodFabricante;
    QLineEdit* Edt_Qtde;
    QLineEdit* edt_Dif;
    QLineEdit* Edt_Preco;
    QLineEdit* Edt_Desconto;
    QLabel* LblAt;
    QLabel* LblPrecoVenda;
    QLabel* LblEstMinimo;
    QLabel* LblEstAtual;
    TFrame2* TFrame21;

    bool Inclusao() const;

    // ------------------------------------------------------------ handlers
    void Edt_MercExit();
    void BtnMercClick();
    void TFrame21Btn_SalvarClick();
    void TFrame21_SairGrpClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Limpa();
    QString produtoLido_;
};

extern TFrm_DetalhesOrcMerc* Frm_DetalhesOrcMerc;
