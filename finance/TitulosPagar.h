#pragma once
// The payable titles (CONTASAPAGAR): insert, the amount to pay, the settlement in the entry form
// (with the cheque it writes when the means is a cheque), the settlement of several titles at once,
// and the two reversals, each of which removes the settlement's entry and its cheque. Like the
// other money rules these run in the caller's transaction and commit nothing.
#include "finance/RegrasFinanceiras.h"

inline const QString kTituloPago = QStringLiteral("P");
// CHEQUE.STATUS of a cheque written by a payable's settlement.
inline const QString kChequeDoPagar = QStringLiteral("P");

// The columns a writer gives a new payable; the rest stay empty.
struct TituloPagar {
    int fornecedor = 0;         // CDFRN
    QString ntitulo;
    QString nduplic;            // the means' document: the cheque number for a cheque
    int parcela = 1;
    QDate dtitulo;
    QDate vencimento;
    Centavos valor = 0;
    Centavos desconto = 0;
    Centavos juros = 0;
    Centavos taxas = 0;
    QString meio;               // CDMPG
    int conta = 0;              // CODCONTA, 0 for none
    QString plano;
    QString centroCusto;
    int tipoCheque = -1;
    QString duvidoso;
    QString historico;
    QString negociacao;
};

// Inserts an open title (SITUACAO "A", VLRPAGO 0) numbered from gen_finan; returns SEQUENCIA.
qint64 InsereTituloPagar(Transaction& transacao, const TituloPagar& titulo, const AutorFinanceiro& autor);

// "A Pagar": value − discount + interest + fees (the means never changes the fees' sign).
Centavos ValorAPagar(Centavos valor, Centavos desconto, Centavos juros, Centavos taxas);
Centavos ValorAPagarDoTitulo(Transaction& transacao, qint64 sequencia);

// True when the means is one of the store's two cheque means (PARAMETROS.CHEQUEVISTA, CHEQUEPRE).
bool MeioDeCheque(Transaction& transacao, const QString& loja, const QString& meio);

// Settlement of one title in its entry form.
struct BaixaPagar {
    QDate data;
    Centavos pago = 0;          // 0: the amount to pay
    QString meio;               // the form's means; empty: the title's
    int conta = 0;              // the account that pays; 0: the title's
    QString historico;
    QString documento;          // "Nº Doc do meio pgto": the entry's NDOCUM and the cheque's number
};
struct ResultadoBaixaPagar {
    Centavos devido = 0;        // the amount to pay before the settlement
    Centavos diferenca = 0;     // paid − due
    qint64 lancamento = 0;      // CODMOV of the entry written, 0 when one existed already
    bool cheque = false;        // a settlement cheque was written
};
// Open title to paid: a shortfall goes to the discount, an excess to the interest (the amount paid
// to VLRPAGO), an empty cost centre becomes "001", the debit entry is written unless one exists, and
// a cheque means also writes the cheque for the amount to pay (status "P"). Refuses a title that is
// not open, a settlement without means or account, a cheque without its number, and a cheque number
// the account has already ("Cheque já cadastrado nesta conta corrente.").
ResultadoBaixaPagar LiquidaTituloPagar(Transaction& transacao, qint64 sequencia, const BaixaPagar& baixa,
                                       const AutorFinanceiro& autor);

// Settlement of several titles at once, in the given order, each for value − discount + interest
// (fees are not posted) on its own account, or on `conta` when it has none. A means given replaces
// the titles' means and the document goes to NDUPLIC. No cheque is written. A title without a chart
// account stops the run: the caller rolls back what the run wrote.
void LiquidaTitulosPagar(Transaction& transacao, const QList<qint64>& sequencias, const QDate& data, int conta,
                         const QString& meio, const QString& documento, const AutorFinanceiro& autor);

// Paid title to open: its settlement entries (only of origin "P" when asked, as the entry form
// does) and its settlement cheque (the stored account and NDUPLIC, status "P") are deleted and the
// payment date cleared. The entry form's reopening and the list's multiple reversal both come here,
// so the cheque goes either way and its number can pay again. Returns the entries deleted.
int EstornaTituloPagar(Transaction& transacao, qint64 sequencia, bool somenteOrigemPagar,
                       const AutorFinanceiro& autor);
// The list's multiple reversal: each title in turn, its entries by the title's number alone.
void EstornaTitulosPagar(Transaction& transacao, const QList<qint64>& sequencias, const AutorFinanceiro& autor);

// Deletes an open title; a paid one is refused ("Título quitado não pode ser excluído.").
void ExcluiTituloPagar(Transaction& transacao, qint64 sequencia);
// The titles of a purchase instalment (supplier, note, instalment, store), deleted when the purchase
// is changed or deleted; returns the rows deleted.
int ExcluiTitulosDaCompra(Transaction& transacao, int fornecedor, const QString& ntitulo, int parcela,
                          const QString& loja);
// A purchase return lowers an open title by raising its discount.
void AumentaDescontoTituloPagar(Transaction& transacao, qint64 sequencia, Centavos valor);
