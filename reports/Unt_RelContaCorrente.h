#pragma once
// The statement of one bank or cash account over a period: the balance carried from the earlier
// entries of the store and chart range it lists, the entries day by day with the running balance,
// the period's credits and debits and, on request, the totals per chart-of-accounts code gathered
// while the entries print.
#include "core/FiltroRelatorio.h"
#include "db/Decimal.h"
#include "db/MemTable.h"
#include "platform/Report.h"

#include <QString>
#include <QVariantMap>

#include <memory>

class QDateEdit;
class Query;
class TRadioGroup;

class TFrm_RelContaCorrente : public TFiltroRelatorio {
    Q_OBJECT
public:
    explicit TFrm_RelContaCorrente(QWidget* parent = nullptr);
    ~TFrm_RelContaCorrente() override;

    QDateEdit* Dtp_Data1 = nullptr;
    QDateEdit* Dtp_Data2 = nullptr;
    QLineEdit* Edt_PlanoDeContasIni = nullptr;   // masked "99.99.99.9999"
    QLineEdit* Edt_PlanoDeContasFim = nullptr;
    QLineEdit* Edt_conta1 = nullptr;
    QLabel* LblPlanoIni = nullptr;
    QLabel* LblPlanoFim = nullptr;
    QLabel* LblConta = nullptr;
    TRadioGroup* RgImprime = nullptr;          // "Sim", "Não"

    std::unique_ptr<Query> IBQryRelatorio;
    MemTable ClientDataSet;                     // Cdplan, total, lancamentos
    report::Report QuickRep1;

    void TFrame11TbListarClick() override;

protected:
    void FormShow() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void MontaRelatorio();
    void AbreBuscaConta();
    // Credits minus debits of the entries before the period's first day that the period's lines
    // would list: the account's, of the store and the chart range.
    Decimal SaldoAnterior() const;
    // The store, chart range and account conditions of the listed entries, into `sql` and `parametros`.
    void CondicoesExtrato(QString& sql, QVariantMap& parametros) const;
    void LimpaFiguras();

    Decimal saldo_ = Decimal(0, 2), creditos_ = Decimal(0, 2), debitos_ = Decimal(0, 2), somaPlanos_ = Decimal(0, 2);
    int lancamentos_ = 0;
    report::Label* QrLblEmpresa = nullptr;
    report::Label* LblPeriodo = nullptr;
};

extern TFrm_RelContaCorrente* Frm_RelContaCorrente;
