#pragma once
// "Resumo financeiro diário": around a reference date, the open receivables and payables (normal
// and doubtful) and the pending client and supplier orders spread over eight date columns, then
// the balance of every bank and cash account, the total available and the stock at cost. A run
// computes everything into three in-memory tables, which the report prints one after the other.
#include "db/Decimal.h"
#include "core/FiltroRelatorio.h"
#include "db/MemTable.h"
#include "platform/Report.h"

#include <QDate>

#include <array>

class QDateEdit;
class Query;
class TRadioGroup;

// The date columns P1 to P8 around a reference date D, both ends included; a null end is open:
// up to D - 91, D - 90 to D - 1, D, D + 1 to D + 30, ... D + 91 to D + 120, after D + 120.
struct ColunaResumo {
    QDate de, ate;
};
constexpr int kColunasResumo = 8;
std::array<ColunaResumo, kColunasResumo> ColunasDoResumo(const QDate& referencia);

class TFrm_RelResumo : public TFiltroRelatorio {
    Q_OBJECT
public:
    explicit TFrm_RelResumo(QWidget* parent = nullptr);
    ~TFrm_RelResumo() override;

    QDateEdit* Data1;            // the reference date, "Data de referência"
    TRadioGroup* RgEscolha;     // "Empresas": "Atual" (the default), "Todas as empresas"

    // The six summary rows (Nome, item, P1 to P8), the banks and the cash accounts (Nome, P1).
    MemTable DataSetContasEPedidos;
    MemTable DataSetBancos;
    MemTable DataSetCaixas;
    Decimal TotalDisponivel{0, 2};  // the bank and cash balances of the run, as printed
    Decimal EstoqueAtual{0, 2};     // the stock at cost, the sum of each stock row's cost to the cent

    report::Report QrResumo;
    report::Label* QrLblEmpresa = nullptr;
    report::Label* QrLblParametros = nullptr;

    void TFrame11TbListarClick() override;
    // Fills the three tables for the date and the store choice (an empty store: every store).
    void Calcula(const QDate& referencia, const QString& loja);

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CriaTabelas();
    void MontaRelatorio();
    void SomaLinha(Query& q, int item, const QString& nome, const QString& sql, const QDate& referencia,
                   const QString& loja);
    void Contas(Query& q, const QString& tipo, MemTable& tabela, const QString& loja);

    std::array<report::Label*, kColunasResumo> titulos_{};
    std::array<report::Label*, kColunasResumo> datasDe_{};
    std::array<report::Label*, kColunasResumo> datasAte_{};
};

extern TFrm_RelResumo* Frm_RelResumo;
