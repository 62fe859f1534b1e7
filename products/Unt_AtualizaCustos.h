#pragma once
// The cost of composed products: every product for sale made of other products gets as its cost
// the sum of its components' costs, each times the quantity of the component in one unit.
#include <QDialog>
#include <QStringList>

class QLabel;
class TFrame2;
class Transaction;

// One run in the transaction, without committing. Products for sale are taken in ascending code
// order, each from the cost its components have at that moment: a component that sorts before
// its product already carries its new cost, one that sorts after still its previous one, so a
// second run carries a change one level further. A product whose components add up to nothing
// (no composition, components without cost) keeps its cost. Returns the products written.
QStringList AtualizaCustosPorComposicao(Transaction& t);

class TFrm_AtualizaCustos : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_AtualizaCustos(QWidget* parent = nullptr);
    ~TFrm_AtualizaCustos() override;

    QLabel* Label1;          // "Status da atualização"
    QLabel* LblAtualiza;
    TFrame2* TFrame21;       // "Atualizar Custos" and "Sair"

    void TFrame21Btn_SalvarClick();
    void TFrame21_SairGrpClick();

private:
    void Executa();
};

extern TFrm_AtualizaCustos* Frm_AtualizaCustos;

void AbreAtualizaCustos();
