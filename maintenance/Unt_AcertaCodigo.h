#pragma once
// "Alteração do código do produto": gives a product a new code in every table that names it (its
// register, stock, ledger, documents, orders, compositions, photo, quotations, labels, transfers,
// returns and consignments) and records the change in the audit log, all in one commit.
#include "maintenance/AcertoProdutos.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class Transaction;

// The rewrite of every column that holds the product's code, and the audit row, in the caller's
// transaction (a savepoint: all or nothing). False, with nothing written, when no product has the
// old code. The work tables that reports fill again at each run are left as they are.
bool TrocaCodigoProduto(Transaction& transacao, const QString& antigo, const QString& novo, const QString& usuario);

class TFrm_AcertaCodigo : public TAcertoProdutos {
    Q_OBJECT
public:
    explicit TFrm_AcertaCodigo(QWidget* parent = nullptr);
    ~TFrm_AcertaCodigo() override;

    QLineEdit* Edt_MercIni = nullptr;
    QLabel* LblDsProduto = nullptr;
    QPushButton* BtnMercIni = nullptr;
    QLineEdit* Edt_MercFinal = nullptr;
    QLabel* LblDsProduto1 = nullptr;

    void BtnMercIniClick();
    void TFrame21Btn_SalvarClick() override;
    bool ConfereProdutoInicial();
    bool ConfereProdutoFinal(const QString& mensagem);

protected:
    void showEvent(QShowEvent* event) override;
    bool ConfereAoSair(QLineEdit* edit) override;
};

extern TFrm_AcertaCodigo* Frm_AcertaCodigo;
