#pragma once
// The expected cash flow of a range of days: the opening balance of the bank and cash accounts,
// then for each day the receivables and payables falling due that day per chart account, the
// day's totals and the running balance. Its lines are written as the user's rows of DRETEMPORARIA
// ("A" opening, "E" receipts, "S" payments) and deleted again after the preview.
#include "core/FiltroRelatorio.h"
#include "db/Decimal.h"
#include "platform/Report.h"

#include <QDate>

#include <memory>

class QDateEdit;
class QLabel;
class Query;
class TCalculoDgr;
class TRadioGroup;

class TFrm_RelFluxoCaixa : public TFiltroRelatorio {
    Q_OBJECT
public:
    explicit TFrm_RelFluxoCaixa(QWidget* parent = nullptr);
    ~TFrm_RelFluxoCaixa() override;

    QDateEdit* MskMesAno1;       // first day
    QDateEdit* MskMesAno2;       // last day
    TRadioGroup* RgConsolida;   // "Empresa selecionada", "Todas as empresas" (the default)
    QLabel* LblStatus;

    std::unique_ptr<TCalculoDgr> Linhas;   // the chart lookups and the user's rows
    std::unique_ptr<Query> Qr_Fluxo;
    report::Report QckFluxo;
    report::Label* QrLblEmpresa = nullptr;
    report::Label* QrLblPeriodo = nullptr;

    void TFrame11TbListarClick() override;
    // Fills the user's rows for the period; false when a commit failed.
    bool Acumula();
    int ProximaSequencia();

    // The date of the opening rows.
    static QDate DataSaldoInicial() { return QDate(1899, 1, 1); }

protected:
    void FormShow() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void MontaRelatorio();
    void InsereAbertura(const QString& descricao, const QString& conta, qint64 centavos);
    // The open receivables or payables due in the period added into one row per chart account and
    // day; a settled title counts through its settlement's entry instead (SomaBaixas).
    void SomaTitulos(const QString& tabela, const QString& vencimento, const QString& secao);
    // The settlement entries of the period's days (VEIO "R" into "E", "P" into "S") in the bank and
    // cash accounts, on their own day and chart account.
    void SomaBaixas(const QString& veio, const QString& secao);
    // The amount added to the section's row of the chart account and day, or a new row; a chart
    // code that names no account (none, or removed) adds to the row of the empty code.
    struct LinhaFluxo {
        QString plano, descricao, nivel, somatorio;
        QDate dia;
        qint64 centavos = 0;
    };
    void SomaNaLinha(const QString& secao, const LinhaFluxo& linha);
    QString CondicaoLoja(const QString& coluna) const;
    bool TodasEmpresas() const;

    Decimal totalSecao_{0, 2}, saldo_{0, 2};
};

extern TFrm_RelFluxoCaixa* Frm_RelFluxoCaixa;
