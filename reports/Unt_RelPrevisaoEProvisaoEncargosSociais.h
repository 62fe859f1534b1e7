#pragma once
// "Relatório de previsão e provisão de encargos sociais": for one month and the current store, a
// payroll base (the month's sales commissions and the active staff's salaries) and the store's
// charge percentages applied to it in two groups, the charges of the first group on the second,
// the FGTS penalty and the grand total, on one page.
#include "core/FiltroRelatorio.h"
#include "db/Decimal.h"
#include "platform/Report.h"

#include <QDate>
#include <QString>

#include <array>

class QLineEdit;
class Transaction;

// The charges of a month: the base and each line's amount, in the order of the report.
struct EncargosSociais {
    static constexpr int kGrupo1 = 8, kGrupo2 = 5;
    // The money to the cent; each total the sum of its lines as printed.
    Decimal comissoes{0, 2}, salarios{0, 2}, base{0, 2};
    std::array<Decimal, kGrupo1> grupo1{};      // INSS ... FGTS
    std::array<Decimal, kGrupo2> grupo2{};      // Aviso Prévio Indenizado ... Auxílio Doença
    Decimal total1{0, 2}, total2{0, 2};
    Decimal reincidencia{0, 2};                   // group 1's charges on group 2
    Decimal multaFgts{0, 2};
    Decimal totalGeral{0, 2};
};
// The captions of the lines and the LOJA column of each, group 1 then group 2 (the FGTS penalty
// apart).
struct LinhaEncargo {
    const char* coluna;
    const char* legenda;
};
extern const std::array<LinhaEncargo, EncargosSociais::kGrupo1 + EncargosSociais::kGrupo2> kLinhasEncargos;
// The store's documents of the days `de` to `ate` (every type) and its active staff; a store
// without a LOJA row, or an empty percentage, gives 0 for the lines concerned.
EncargosSociais CalculaEncargosSociais(Transaction& transacao, const QString& loja, const QDate& de, const QDate& ate);

class TFrm_RelPrevisaoEProvisaoEncargosSociais : public TFiltroRelatorio {
    Q_OBJECT
public:
    explicit TFrm_RelPrevisaoEProvisaoEncargosSociais(QWidget* parent = nullptr);
    ~TFrm_RelPrevisaoEProvisaoEncargosSociais() override;

    QLineEdit* Edt_MesAno;        // "Mês e Ano", "99/9999": the six digits without the slash

    EncargosSociais Encargos;     // the last run's figures, which the report prints
    report::Report QrEncargos;
    report::Label* QrLblEmpresa = nullptr;

    void TFrame11TbListarClick() override;

protected:
    void FormShow() override;

private:
    void MontaRelatorio();
};

extern TFrm_RelPrevisaoEProvisaoEncargosSociais* Frm_RelPrevisaoEProvisaoEncargosSociais;
