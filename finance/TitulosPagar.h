#pragma once
// The payable titles (CONTASAPAGAR): insert, the amount to pay, the settlement with its entry and,
// for a cheque, its cheque; the reversal, the multiple settlement and the deletion. Each runs in
// the caller's transaction and commits nothing, as the other finance rules.
#include "finance/RegrasFinanceiras.h"

inline const QString kTituloPago = QStringLiteral("P");
// CHEQUE.STATUS of a cheque written by a payable's settlement.
inline const QString kChequeDoPagar = QStringLiteral("P");

struct TituloPagar : DadosTitulo {
    int fornecedor = 0;         // CDFRN
    QString origem;             // ORIGEM (OrigemFinanceira), empty for a title typed by hand
};

// The condition that the payable `c` (an alias of CONTASAPAGAR) is no agency sale's: an agency sale
// writes its number into NTITULO for its creditor, where a purchase writes its note for its
// supplier. Rows written before the mark are told by the history the agency's posting writes.
// A purchase, its return and its deletion take only such payables.
QString CondicaoPagarForaDaVendaAgencia(const QString& c);

// Inserts an open title (SITUACAO "A", VLRPAGO 0) numbered from gen_finan; returns SEQUENCIA.
qint64 InsereTituloPagar(Transaction& transacao, const TituloPagar& titulo, const AutorFinanceiro& autor);

// "A Pagar": value − discount + interest + fees, whatever the means.
Centavos ValorAPagar(Centavos valor, Centavos desconto, Centavos juros, Centavos taxas);
Centavos ValorAPagarDoTitulo(Transaction& transacao, qint64 sequencia);

// True when the means is one of the store's two cheque means (PARAMETROS.CHEQUEVISTA, CHEQUEPRE).
bool MeioDeCheque(Transaction& transacao, const QString& loja, const QString& meio);

struct BaixaPagar {
    QDate data;
    Centavos pago = 0;
    int conta = 0;
    QString historico;
    QString documento;          // the entry's NDOCUM and the cheque's number
    bool cheque = false;        // the means is a cheque: the settlement writes it
};
// Open title to paid: a shortfall goes to the discount and an excess to the interest (VLRPAGO
// the amount paid), an empty cost centre becomes "001", the debit entry is written unless one
// exists, and a cheque means writes its cheque for the amount to pay. A cheque number the account
// has already: "Cheque já cadastrado nesta conta corrente.".
ResultadoBaixa LiquidaTituloPagar(Transaction& transacao, qint64 sequencia, const BaixaPagar& baixa,
                                  const AutorFinanceiro& autor);

// Paid title to open: its settlement entry (only of origin "P" when asked) and the cheque of its
// settlement (its account and NDUPLIC, STATUS "P") are deleted and the payment date cleared.
// Returns the entries deleted.
int EstornaTituloPagar(Transaction& transacao, qint64 sequencia, bool somenteOrigemPagar, const AutorFinanceiro& autor);
// The list's multiple reversal: each title in turn, its entries by the title's number alone; the
// settlement cheque goes as in the entry form's reopening, so its number can pay again.
void EstornaTitulosPagar(Transaction& transacao, const QList<qint64>& sequencias, const AutorFinanceiro& autor);

// The multiple settlement of the payables list: each open title for VLTIT − DESCONTO + JUROS
// (fees not posted), no cheque written; as LiquidaTitulosAbertos.
QList<qint64> LiquidaTitulosPagar(Transaction& transacao, const QList<qint64>& sequencias, const QDate& data,
                                  const QString& meio, const QString& documento, const AutorFinanceiro& autor,
                                  int contaDialogo = 0);

// Deletes an open title; a paid one is refused ("Título quitado não pode ser excluído."), and so is
// one a purchase return discounts (MensagemTituloDaDevolucao).
void ExcluiTituloPagar(Transaction& transacao, qint64 sequencia);
// The data clean-up of payables: the titles of a range of stores due (DTVENC) in a range of dates,
// both ends included, of one situation ("A", "P") or, empty, of any; returns the rows deleted. A
// title a purchase return discounts stays, named in `mantidos`.
int ExcluiTitulosPagarPorPeriodo(Transaction& transacao, const QString& lojaInicial, const QString& lojaFinal,
                                 const QDate& vencimentoInicial, const QDate& vencimentoFinal,
                                 const QString& situacao = QString(), QList<TituloDescontado>* mantidos = nullptr);
// The refusal of a purchase's deletion once one of its payables was paid.
inline const QString kParcelaLiquidadaCompra =
    QStringLiteral("Já existe parcela liquidada para esta compra. Para consultar clique em visualizar.");
// The open titles of a purchase instalment (supplier, note, instalment, store), deleted when the
// purchase is changed or deleted; returns the rows deleted. The titles are locked first and a paid
// one refuses the whole deletion (ErroDeEntrada, kParcelaLiquidadaCompra) before anything is deleted.
int ExcluiTitulosDaCompra(Transaction& transacao, int fornecedor, const QString& ntitulo, int parcela,
                          const QString& loja);
// A purchase return lowers an open title by raising its discount.
void AumentaDescontoTituloPagar(Transaction& transacao, qint64 sequencia, Centavos valor);
