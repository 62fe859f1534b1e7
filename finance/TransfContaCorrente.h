#pragma once
// The transfer between two accounts of the current store: a debit on the origin and a credit on the
// destination, written together in one commit; the window stays open for the next transfer.
#include "core/ListaCadastro.h"
#include "finance/RegrasFinanceiras.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class TCurencyEdit;

struct TransferenciaContas {
    int origem = 0;
    int destino = 0;
    QDate data;
    Centavos valor = 0;
    QString historico;
    QString documento;
    QString plano;              // digits
};

// DESCRCONTA of the account with that typed code in the store; empty when there is none.
QString DescricaoContaDaLoja(Transaction& transacao, const QString& codigo, const QString& loja);
// Checks both accounts (of the poster's store, and not the same), the chart account and the value
// whatever the window checked, then writes the destination's credit and the origin's debit.
void TransfereEntreContas(Transaction& transacao, const TransferenciaContas& t, const AutorFinanceiro& autor);

class TFrm_TransfContaCorrente : public TDetalheCadastro {
    Q_OBJECT
public:
    explicit TFrm_TransfContaCorrente(QWidget* parent = nullptr);
    ~TFrm_TransfContaCorrente() override;

    QLineEdit* Edt_Conta;
    QPushButton* BtnConta;
    QLabel* LblConta;
    QLineEdit* Edt_Conta2;
    QPushButton* BtnConta2;
    QLabel* LblConta2;
    QDateEdit* Dtp_data;
    TCurencyEdit* Edt_Valor;
    QLineEdit* Edt_Historico;
    QLineEdit* Edt_Documento;
    QLineEdit* Edt_Cheque;
    QLineEdit* Edt_PlanoDeContas;
    QPushButton* BtnPlano;
    QLabel* LblPlano;

    // The labels of the two accounts and the chart code; false (after the message, the focus on
    // it) at the first code that does not exist.
    bool DescricoesF2();
    void Salva();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString Plano() const;
    // The account lookup into that edit and its label.
    void BuscaConta(QLineEdit* edit, QLabel* rotulo);
    // Leaving the destination: equal to the origin, it is cleared.
    bool DestinoDiferente();
    void Aviso(const QString& mensagem, QWidget* foco);
    bool avisando_ = false;
};

extern TFrm_TransfContaCorrente* Frm_TransfContaCorrente;
