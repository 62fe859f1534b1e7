#pragma once
// The management results statement computed into the work table DRETEMPORARIA: the statement's
// lines laid out from the chart of accounts, then filled for a range of months from receivables,
// bank-account entries, payables, stock movements, purchases and sales, rolled up and completed
// with the fixed computed lines. Every statement on the work table touches only the rows of the
// user given; the values are NUMERIC(18,2), so every line set is rounded to the cent and the
// later lines read what was stored.
#include <QDate>
#include <QList>
#include <QString>

#include <optional>

class Database;
class Decimal;

// What the window asks: the month range (month 1-12, four-digit year), the basis, the store scope
// and the working days.
struct FiltroDgr {
    int mesInicial = 0, anoInicial = 0;
    int mesFinal = 0, anoFinal = 0;
    int base = 0;           // 0 competence (DTITULO), 1 cash (DTREC, DTPAG)
    int abrangencia = 0;    // 0 the selected store, 1 all stores
    int diasUteis = 22;     // at least 1 in the divisions
};

class TCalculoDgr {
public:
    // `usuario` owns the rows; `loja` is the current store, written on every row and the scope of
    // "Empresa selecionada".
    TCalculoDgr(Database& db, QString usuario, QString loja);

    FiltroDgr filtro;

    // The chart accounts of the statement in the order they are laid out (RELATORIO "0" or "2").
    static QString SqlPlanoDoDgr();

    // Deletes the user's rows (the results statement's and the cash flow's alike).
    void ApagaTemporario();
    // One line per chart account of the statement, levels "0" to "3"; the caller commits.
    void CarregaTemporario();
    // Fills VALOR of the user's lines for the period, committing after the purchases line, after
    // the roll-up and at the end. False when a commit failed (told and undone there); the period
    // caption is then left as it was.
    bool Acumula();

    // The column ("VALOR" or "VALOR2") of the user's line of that code; 0 when the line is
    // missing or the value null.
    double ValorDaConta(const QString& coluna, const QString& codigo);
    // The descriptions of the head, the sub-head and the account of a chart code (null when the
    // chart lacks that row).
    QString BuscaCabecalho(const QString& codigo);
    QString BuscaSubCabecalho(const QString& codigo);
    QString BuscaConta(const QString& codigo);

    // The first day of the start month and the last day of the end month.
    QDate Inicio() const;
    QDate Fim() const;
    // "MARÇO de 2006"; two different months joined by " a ". Set by Acumula.
    QString Periodo;
    static QString LegendaPeriodo(const FiltroDgr& f);

private:
    using Centavos = qint64;
    struct SomaConta {
        QString plano;
        Centavos valor;
    };
    QString DescricaoDoPlano(const QString& codigo);
    std::optional<Decimal> LeColuna(const QString& coluna, const QString& codigo);
    Centavos V(const QString& codigo);
    void Define(const QString& codigo, Centavos valor);
    void Adiciona(const QString& codigo, Centavos valor);
    // The sums per chart code of `expressao` over `tabela` (alias T) joined on the user's lines,
    // the date column in the period, the store column in scope, and `condicaoLinha` on the line
    // (alias D).
    QList<SomaConta> SomasPorConta(const QString& tabela, const QString& expressao, const QString& data,
                                   const QString& colunaLoja, const QString& condicao = {});
    Centavos Soma(const QString& sql, bool comData = true);
    // The payables of one head, added or set per code; their total.
    Centavos PagarDoCabecalho(const QString& cabecalho, bool substitui);
    void SomaSubordinadas();
    QString CondicaoLoja(const QString& coluna) const;

    Database& db_;
    QString usuario_;
    QString loja_;
};
