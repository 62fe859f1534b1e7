#pragma once
// "Mapa Resumo": where the current store stands today (open receivables and payables, those due
// today, the cash and bank balances and the result), computed when the window is shown.
#include "core/FiltroRelatorio.h"

#include <QDate>
#include <QString>

class Query;

// The seven figures of a store, in centavos.
struct FigurasMapaResumo {
    qint64 receber = 0;        // open receivables, the fees subtracted
    qint64 pagar = 0;          // open payables, the fees added
    qint64 receberHoje = 0;    // those due on `hoje`
    qint64 pagarHoje = 0;
    qint64 caixa = 0;          // credits minus debits of the store's entries on "Caixa" accounts
    qint64 bancos = 0;         // the same on "Banco" accounts
    qint64 resultado = 0;      // receber + bancos + caixa − pagar
};
// The sums run one after the other on `q`; an empty sum, or an empty column in a row, counts as 0.
FigurasMapaResumo CalculaMapaResumo(Query& q, const QString& loja, const QDate& hoje);

class TFrm_MapaResumo : public TFiltroRelatorio {
    Q_OBJECT
public:
    explicit TFrm_MapaResumo(QWidget* parent = nullptr);
    ~TFrm_MapaResumo() override;

    QLabel* LblReceber = nullptr;
    QLabel* LblPagar = nullptr;
    QLabel* LblBancos = nullptr;
    QLabel* LblCaixa = nullptr;
    QLabel* LblResultado = nullptr;
    QLabel* LblTotaisEm = nullptr;
    QLabel* LblReceberHoje = nullptr;
    QLabel* LblPagarHoje = nullptr;

    void TFrame11TbListarClick() override {}

protected:
    void FormShow() override;
    void closeEvent(QCloseEvent* event) override;
};

extern TFrm_MapaResumo* Frm_MapaResumo;
