#pragma once
// The money rules every document follows: account entries (MOVCCORRENTE) and the balance they
// move, the fee of a payment means, and the receivable titles (CONTASARECEBER) with their
// settlement and reversal. Each rule runs in the caller's transaction and commits nothing, so that
// a sale, a purchase or a note posts its money with its other writes in one commit, and an error
// leaves nothing of it. Amounts are whole centavos.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include "finance/Titulos.h"

#include <stdexcept>

class Transaction;

// A posting refused by a rule; the message is the one the user sees.
class ErroFinanceiro : public std::runtime_error {
public:
    explicit ErroFinanceiro(const QString& mensagem)
        : std::runtime_error(mensagem.toStdString()), mensagem_(mensagem) {}
    const QString& mensagem() const { return mensagem_; }

private:
    QString mensagem_;
};

// Who posts, where and when: the current store, the user and the moment of the posting.
struct AutorFinanceiro {
    QString loja;
    QString usuario;
    QDateTime momento;
};
// The session's current store and user, now.
AutorFinanceiro AutorAtual();

// An amount as a bound parameter of a NUMERIC(n,2) column, and back.
QVariant ValorMonetario(Centavos valor);
Centavos CentavosDe(const QVariant& valor);
// 1.234,56 with thousands separators and two decimals.
QString FormataCentavos(Centavos valor);
// Parameters that writers leave empty: an empty text, a zero number or an invalid date is NULL.
QVariant ValorTextoOuNulo(const QString& texto);
QVariant ValorNumeroOuNulo(qint64 numero);
QVariant ValorDataOuNulo(const QDate& data);

// The posting that wrote a receivable or an account entry (ORIGEM): documents of different kinds
// write their numbers into the same columns of the same store, and each takes back only its own.
// Rows written before the mark carry none.
namespace OrigemFinanceira {
inline const QString Venda = QStringLiteral("V");
inline const QString VendaAgencia = QStringLiteral("T");
inline const QString Compra = QStringLiteral("C");
} // namespace OrigemFinanceira

// The next number of the one sequence of titles and entries (gen_finan).
qint64 ProximoNumeroFinanceiro(Transaction& transacao);

// ------------------------------------------------------------------ account entries

// Origin of an entry made by a settlement.
inline const QString kVeioReceber = QStringLiteral("R");
inline const QString kVeioPagar = QStringLiteral("P");

struct LancamentoConta {
    int conta = 0;              // CDCC
    QDate data;
    Centavos valor = 0;         // positive; the direction is in dc
    QString dc;                 // "C" money in, "D" money out
    QString historico;
    QString documento;          // NDOCUM
    QString plano;              // CDPLAN, digits
    QString representante;      // CDCOM (manual entries)
    QString dre;                // "S", "N" or empty (not written)
    QString veio;               // "R" or "P" for settlements, else empty
    qint64 titulo = 0;          // CCDELETA: the settled title's SEQUENCIA, 0 for none
    QString origem;             // ORIGEM (OrigemFinanceira), empty for none
    bool textosVazios = false;  // an empty document or representative is stored empty, not NULL
    bool aceitaZero = false;    // a carried balance of 0 is an entry too (the account purge's)
};

// Inserts the entry and returns its CODMOV. A settlement's entry names its title and origin
// together or not at all; an entry needs an account, a positive value and "C" or "D".
qint64 InsereLancamento(Transaction& transacao, const LancamentoConta& lancamento, const AutorFinanceiro& autor);

// The whole history of an account: every store, every date.
struct SaldoDeConta {
    int registros = 0;
    Centavos saldo = 0;         // credits minus debits
};
SaldoDeConta SaldoConta(Transaction& transacao, int conta);
// The account purge: the entries of a range of stores (LOJA) and dates, both ends included, are
// deleted and carried, per account in CODCONTA order, into one entry "SALDO ANTERIOR DEVIDO A
// LIMPEZA DA CONTA" dated the last day, so that every account keeps its balance (CONTA.SALDO set
// from all its entries first); every deleted entry is carried, whatever its size. Every statement
// in the caller's transaction; returns the entries written.
int LimpaLancamentosPorPeriodo(Transaction& transacao, const QString& lojaDe, const QString& lojaAte, const QDate& de,
                               const QDate& ate, const AutorFinanceiro& autor);
// "Registros: 3  Saldo: 1.234,56".
QString TextoSaldo(const SaldoDeConta& saldo);

// CONTA.TIPO of the account; empty when there is no such account.
QString TipoDaConta(Transaction& transacao, int conta);
// The direction of a sale's entry: a debit on a client's current account, a credit elsewhere.
QString DcDeVenda(const QString& tipoConta);

// Undo of a document's own postings: by document number, store and the origin of its posting
// (OrigemFinanceira; entries without a mark, written before it, are taken too when they carry the
// history the document's posting writes and are no settlement's: an entry typed by hand with the
// same document text stays), or by the settled title (reversals; an empty origin takes the entry of
// either origin). Return the rows deleted.
int RemoveLancamentosDocumento(Transaction& transacao, const QString& documento, const QString& loja,
                               const QString& origem, const QString& historico);
int RemoveLancamentosTitulo(Transaction& transacao, qint64 titulo, const QString& veio = QString());
// The results report counts the settlements' entries (VEIO "R" or "P") in or out ("S" or "N") at once;
// returns the entries changed.
int DefineDreDasBaixas(Transaction& transacao, const QString& dre);

// ------------------------------------------------------------------ payment means

struct MeioPagamento {
    bool existe = false;
    QString codigo;
    QString descricao;
    QString finalidade;         // FINMEIO: "R" posts a title, anything else an account entry
    QString plano;
    Centavos taxa = 0;          // TAXA: a value in centavos, or a percentage in hundredths
    bool taxaVazia = true;
    QString debCredito;         // "D" the fee is deducted, "C" added, empty for none
    QString percValor;          // "V" a fixed value, "P" a percentage
    QString cartao;             // "D", "C", "O"

    bool geraTitulo() const { return finalidade == QLatin1String("R"); }
    // The fee of one instalment: the value itself for "V", else TAXA % of the instalment,
    // rounded to the centavo; 0 without a fee.
    Centavos taxaDaParcela(Centavos valorParcela) const;
};
// The means of that code; existe is false when there is none.
MeioPagamento LeMeioPagamento(Transaction& transacao, const QString& codigo);

// ------------------------------------------------------------------ receivables

inline const QString kTituloAberto = QStringLiteral("A");
inline const QString kTituloRecebido = QStringLiteral("R");

// The columns a writer gives a new receivable; the rest stay empty.
struct TituloReceber : DadosTitulo {
    int cliente = 0;            // CDCLIE, 0 for none
    int nboleto = 0;            // the sale's number, 0 for a title entered by hand
    QString duplicata;
    QVariant vlRecebido;        // 0 on sale titles, empty otherwise
    QString representante;
    QString banco;
    QString forma;
    QString origem;             // ORIGEM (OrigemFinanceira), empty for none
};

// Inserts an open title (SITUACAO "A", no receipt date) numbered from gen_finan; returns SEQUENCIA.
qint64 InsereTituloReceber(Transaction& transacao, const TituloReceber& titulo, const AutorFinanceiro& autor);

// "A Receber": value − discount + interest, and the fees added unless the means deducts them.
Centavos ValorAReceber(Centavos valor, Centavos desconto, Centavos juros, Centavos taxas, const QString& debCredito);
// The same for a stored title, with its means' sign.
Centavos ValorAReceberDoTitulo(Transaction& transacao, qint64 sequencia);

// Settlement of one title with its receipt date and the amount received.
struct BaixaReceber {
    QDate data;
    Centavos recebido = 0;
    int conta = 0;              // the account that receives the money
    QString historico;
    QString documento;          // "Doc / Nota fiscal"; empty: the sale's number
};
struct ResultadoBaixa {
    Centavos devido = 0;        // the amount due before the settlement
    Centavos diferenca = 0;     // received − due
    qint64 lancamento = 0;      // CODMOV of the entry written, 0 when one existed already
};
// Open title to received: a shortfall goes to the discount, an excess to the interest (and the
// amount received to VLRECEBIDO), an empty cost centre becomes "001", and the credit entry of the
// settlement is written unless the title has one already. Refuses a title that is not open.
ResultadoBaixa LiquidaTituloReceber(Transaction& transacao, qint64 sequencia, const BaixaReceber& baixa,
                                    const AutorFinanceiro& autor);

// Settlement of several titles at once, each for what it owes (ValorAReceber: less the discount a
// return gave it, with its interest and fees) on its own account (a title
// without one takes `contaDialogo`, and the title keeps it). A means given replaces the titles'
// means and the document goes to NDUPLIC. A title without a chart account or without a means
// stops the run with its message: the caller rolls back what the run wrote. Only titles still
// open are settled: one received meanwhile, or being changed at another workstation right now, is
// left as it is and returned, in the order given.
QList<qint64> LiquidaTitulosReceber(Transaction& transacao, const QList<qint64>& sequencias, const QDate& data,
                                    const QString& meio, const QString& documento, const AutorFinanceiro& autor,
                                    int contaDialogo = 0);

// Received title to open: the settlement's entry is deleted (only of origin "R" when asked) and the
// receipt date cleared; discount, interest and the amount received stay as the settlement left them.
// Returns the entries deleted (0 when the entry list had already deleted it).
int EstornaTituloReceber(Transaction& transacao, qint64 sequencia, bool somenteOrigemReceber,
                         const AutorFinanceiro& autor);

// Deletes an open title; a received one is refused ("Título quitado não pode ser excluído."), and
// so is one a sales return discounts (MensagemTituloDaDevolucao).
void ExcluiTituloReceber(Transaction& transacao, qint64 sequencia);

// Stamps the note's number (empty: clears it) on the titles a document of that origin posted
// (CondicaoTitulosDaVenda with `semMarca`), never on another document's of the same number; with
// `somenteDaNota`, only on those that carry that number now. Returns the titles changed.
int CarimbaNotaNosTitulos(Transaction& transacao, const QString& loja, int nboleto, const QString& origem,
                          const QString& semMarca, const QString& ntitulo, const QString& somenteDaNota = QString());
// A return lowers an open title by raising its discount.
void AumentaDescontoTitulo(Transaction& transacao, qint64 sequencia, Centavos valor);
// The titles a document of that origin posted (OrigemFinanceira; titles without a mark, written
// before it, only when they also meet `semMarca`, a condition on the columns of CONTASARECEBER r,
// empty for every one), deleted when the document is changed or deleted; returns the rows
// deleted. The titles are locked first; a received one among them is refused ("Título quitado
// não pode ser excluído.") and nothing is deleted.
int ExcluiTitulosDaVenda(Transaction& transacao, const QString& loja, int nboleto, const QString& origem,
                         const QString& semMarca = QString());
// The condition on CONTASARECEBER r that the title is one of those (:CDLOJA, :NBOLETO and :ORIGEM
// bound by the caller).
QString CondicaoTitulosDaVenda(const QString& semMarca = QString());
// How many of those titles are received; `trava` locks every one of them until the commit.
int TitulosRecebidosDaVenda(Transaction& transacao, const QString& loja, int nboleto, const QString& origem,
                            const QString& semMarca = QString(), bool trava = false);
// A sales return's credit lives in the DESCONTO of the titles it names (DEVTITULOSVENDAS): a title
// deleted under it takes the credit with it. The statement that reads the lowest return naming one
// of the titles of `titulos` ("from CONTASARECEBER r where ...", its parameters bound by the
// caller), 0 for none.
QString DevolucaoQueDescontaTitulosSql(const QString& titulos);
// That return for the titles of the document (CondicaoTitulosDaVenda with `semMarca`), 0 for none.
int DevolucaoQueDescontaTitulosDaVenda(Transaction& transacao, const QString& loja, int nboleto, const QString& origem,
                                       const QString& semMarca = QString());
// The data clean-up: the titles of a range of stores due in a range of dates (both ends included),
// of one situation ("A", "R") or, empty, of any; returns the rows deleted. A title a sales return
// discounts stays, named in `mantidos` (MensagemTitulosMantidos tells them).
int ExcluiTitulosPorPeriodo(Transaction& transacao, const QString& lojaInicial, const QString& lojaFinal,
                            const QDate& vencimentoInicial, const QDate& vencimentoFinal,
                            const QString& situacao = QString(), QList<TituloDescontado>* mantidos = nullptr);

// ------------------------------------------------------------------ instalments of documents

// One instalment of a document's save (a sale, an agency sale, a paper note, an imported store
// sale), posted by its payment means: an account entry, or an open receivable.
struct ParcelaDocumento {
    int numero = 0;             // the sale's number: the entry's NDOCUM, the title's NBOLETO
    QDate dataDocumento;        // the title's DTITULO
    QDate dataLancamento;       // the account entry's DATA; invalid: the due date
    int parcela = 1;
    QDate vencimento;
    Centavos valor = 0;
    QString meio;               // CDMPG
    int conta = 0;              // the instalment's account
    QString plano;              // the instalment's chart account; empty: the means' one
    QString documentoParcela;   // NDUPLIC
    int tipoCheque = -1;
    int cliente = 0;
    QString ntitulo;            // the NF-e number, or the paper note's
    QString duplicata;          // the NFS-e number
    QString forma;              // "Nº do talão/Obs"
    QString representante;
    QString historicoTitulo;    // HISTCR
};
// How a kind of document posts its entries.
struct RegraDocumento {
    QString historico = QStringLiteral("VENDA DE PRODUTO");
    QString dre = QStringLiteral("S");      // empty: not written (the paper note)
    bool sempreCredito = false;             // the paper note credits any account
    bool semFinanceiro = false;             // a CFOP without finance: no entry, and the title is worth 0,01
    QString origem;                         // the mark its rows carry (OrigemFinanceira)
};
struct PostagemParcela {
    qint64 lancamento = 0;      // CODMOV of the entry written, or 0
    qint64 titulo = 0;          // SEQUENCIA of the title written, or 0
};
// Posts nothing for an instalment of no value; refuses a means that does not exist. The fee is
// the means' on the instalment's value, also when the title is worth 0,01.
PostagemParcela PostaParcelaDocumento(Transaction& transacao, const ParcelaDocumento& parcela,
                                      const RegraDocumento& regra, const AutorFinanceiro& autor);
