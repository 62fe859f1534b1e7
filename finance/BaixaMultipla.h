#pragma once
// The multiple settlement that receivables and payables share: each marked title in turn, only
// while it is still open, gets its settlement date and the entry that points back to it. What
// differs between the two (table, columns, the entry's side, value and document) is the rule's.
#include "finance/RegrasFinanceiras.h"

#include <functional>

// One title as the run needs it.
struct TituloEmBaixa {
    QString situacao;
    QString plano;
    QString meio;
    int conta = 0;
    Centavos valor = 0;         // the entry's value
    QString historico;
    QString documento;          // the entry's NDOCUM
};

struct RegraBaixaMultipla {
    const TipoTitulo& tipo;
    bool exigeMeio;                 // a title without a means stops the run, whatever the dialog gives
    // Reads the title; throws ErroFinanceiro when there is none.
    std::function<TituloEmBaixa(Transaction&, qint64)> le;
};

// A title without a chart account (or without a means, where the rule asks for one) stops the run
// with its message: the caller rolls back what the run wrote. Each entry goes to the title's own
// account; only a title whose account code is below zero takes the dialog's. A title no longer
// open, or held by a settlement under way at another workstation, is left alone and returned, in
// the order given.
QList<qint64> LiquidaTitulosAbertos(Transaction& transacao, const RegraBaixaMultipla& regra, const QList<qint64>& sequencias,
                                    const QDate& data, const QString& meio, const QString& documento,
                                    const AutorFinanceiro& autor, int contaDialogo);
// True when the title has its settlement entry (of that origin).
bool TemLancamentoDaBaixa(Transaction& transacao, qint64 sequencia, const QString& veio);
