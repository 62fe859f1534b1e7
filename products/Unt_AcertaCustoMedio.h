#pragma once
// The average-cost fix-up: the quantity and value bought of every product (MERCAD.QTDE, VALOR)
// and its average purchase cost (CUSTOMED) rebuilt from the whole history of purchase items.
#include <QDialog>

#include <functional>

class QLabel;
class QFrame;
class QProgressBar;
class TFrame2;
class Transaction;

struct AcertoCustoMedio {
    int produtosZerados = 0;    // every product, reset first
    int produtosComCompra = 0;  // the products given the totals of their purchases
};

// One run in the transaction, without committing: every product is reset (no quantity, no value,
// its cost as the average), then each product bought gets the totals of its purchase items, of
// every store and date: the value is quantity times unit price, plus the item's IPI amount, plus
// quantity times the freight per unit; an amount left empty counts as zero, and an item without a
// quantity adds nothing (nor divides). Reset and totals belong to one transaction, so that a
// failure leaves every product as it was. `progresso` hears the products done and their number.
AcertoCustoMedio AcertaCustoMedio(Transaction& t, const std::function<void(int, int)>& progresso = {});

class TFrm_AcertaCustoMedio : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_AcertaCustoMedio(QWidget* parent = nullptr);
    ~TFrm_AcertaCustoMedio() override;

    QLabel* Label1;          // the navy title bar "ANDAMENTO"
    QFrame* PnlStatus;       // hidden until the run starts
    QProgressBar* Gauge1;
    TFrame2* TFrame21;

    void TFrame21Btn_SalvarClick();
    void TFrame21_SairGrpClick();

private:
    void Executa();
};

extern TFrm_AcertaCustoMedio* Frm_AcertaCustoMedio;

void AbreAcertaCustoMedio();
