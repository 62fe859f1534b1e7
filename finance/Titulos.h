#pragma once
// What receivable (CONTASARECEBER) and payable (CONTASAPAGAR) titles do alike: the columns a new
// title gets, the reading of a stored one, its reversal, its deletion and the discount a return
// adds. One rule object names what differs between the two tables; every function runs in the
// caller's transaction and commits nothing. A settlement in an entry form records the difference
// it moved into the discount or the interest (DIFBAIXA), so that reopening the title takes it back.
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

class Transaction;
struct AutorFinanceiro;

using Centavos = qint64;

struct TipoTitulo {
    const char* tabela;             // "CONTASARECEBER", "CONTASAPAGAR"
    const char* colunaVencimento;   // "DTVNC", "DTVENC"
    const char* colunaData;         // the settlement's date: "DTREC", "DTPAG"
    const char* colunaHistorico;    // "HISTCR", "HISTORICO"
    const char* colunaPago;         // the amount paid when it differed: "VLRECEBIDO", "VLRPAGO"
    const char* situacaoBaixada;    // "R", "P"
    const char* veio;               // the origin of its settlement's entry: "R", "P"
    const char* dc;                 // the side of that entry: "C", "D"
    const char* nome;               // "contas a receber", "contas a pagar", for messages
    bool receber;
    const char* descontos;          // the returns' discount rows: "DEVTITULOSVENDAS", "DEVTITULOS"
    const char* colunaDesconto;     // their title column: "SEQCONTASRECEBER", "SEQCONTASPAGAR"
};
extern const TipoTitulo kTipoReceber;
extern const TipoTitulo kTipoPagar;

// The columns both kinds of title are given alike when they are written.
struct DadosTitulo {
    QString ntitulo;
    QString nduplic;            // the document of the means: a cheque's number for a cheque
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
    QString historico;          // HISTCR or HISTORICO
    QString negociacao;
};

// One stored title as the transitions read it (of the shared columns: the amounts, means, account,
// plan, documents and history).
struct TituloLido : DadosTitulo {
    qint64 sequencia = 0;
    QString loja;
    QString situacao;
    QVariant nboleto;           // receivables: the sale's number
    QString cheque;             // payables: the number of the cheque its settlement wrote
    QString debCredito;         // the sign of its means' fee
    Centavos diferencaBaixa = 0;   // what the entry form's settlement moved: + interest, − discount
};

// Inserts an open title numbered from gen_finan with the shared columns, the kind's own ones
// (`proprias`: column and value) and its author; returns SEQUENCIA.
qint64 InsereTitulo(Transaction& transacao, const TipoTitulo& tipo, const DadosTitulo& dados,
                    const QList<QPair<QString, QVariant>>& proprias, const AutorFinanceiro& autor);
// Throws ErroFinanceiro naming the title when there is none.
TituloLido LeTitulo(Transaction& transacao, const TipoTitulo& tipo, qint64 sequencia);
// Settled title to open: the settlement's entries are deleted (only of the kind's origin when
// asked), the date cleared, and the discount or interest the settlement added taken back with the
// amount paid it recorded. Refuses a title that is not settled; returns the entries deleted.
int EstornaTitulo(Transaction& transacao, const TipoTitulo& tipo, qint64 sequencia, bool somenteOrigem,
                  const AutorFinanceiro& autor);
// Deletes an open title, read under its lock; a settled one is refused ("Título quitado não pode
// ser excluído."), and so is one a return discounts (MensagemTituloDaDevolucao): the return's row
// would name a title that is gone, and its discount would be lost.
void ExcluiTitulo(Transaction& transacao, const TipoTitulo& tipo, qint64 sequencia);
// The lowest number of a return that discounts the title; 0 for none.
int DevolucaoQueDescontaTitulo(Transaction& transacao, const TipoTitulo& tipo, qint64 sequencia);
QString MensagemTituloDaDevolucao(int devolucao);
// What the returns took off the title (the sum of their discount rows), and the refusal of a title
// written with a value or a discount below it: the returns' credit would vanish. Empty when none.
Centavos DescontoDasDevolucoes(Transaction& transacao, const TipoTitulo& tipo, qint64 sequencia);
QString RecusaAbaixoDasDevolucoes(Transaction& transacao, const TipoTitulo& tipo, qint64 sequencia, Centavos valor,
                                  Centavos desconto);
// A title the data clean-up left because a return discounts it.
struct TituloDescontado {
    qint64 sequencia = 0;
    int devolucao = 0;
};
// What the clean-up tells of the titles it left, one line each ("A devolução nº N desconta o título S.").
QString MensagemTitulosMantidos(const QList<TituloDescontado>& mantidos);
// A return lowers a title by raising its discount.
void AumentaDescontoDoTitulo(Transaction& transacao, const TipoTitulo& tipo, qint64 sequencia, Centavos valor);
// A return's discount moves only on a title still open: the title is locked until the commit and
// read under the lock, so that a settlement at another workstation while a question waited is seen
// and one under way fails on the lock. False when it no longer exists; a settled one throws
// ErroDeEntrada with `recusa`.
bool TravaTituloDoDesconto(Transaction& transacao, const TipoTitulo& tipo, qint64 sequencia, const QString& recusa);
// A return's discount on a title taken from what the return had on it (`anterior`) to `novo`:
// the title locked and read as TravaTituloDoDesconto does, a raise beyond what it owes as read
// there (VLTIT − DESCONTO) plus `anterior` refused (ErroDeEntrada with `excesso`), so that two
// returns saved at two workstations never discount it past its value; then DESCONTO moves by the
// difference (a title that no longer exists throws ErroFinanceiro naming it).
void MudaDescontoDaDevolucao(Transaction& transacao, const TipoTitulo& tipo, qint64 sequencia, Centavos anterior,
                             Centavos novo, const QString& recusa, const QString& excesso);
