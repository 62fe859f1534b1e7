#pragma once
// The stock ledger LANCAMOVIM and the balances of MERLOJ: the one posting service that every
// writer of stock movements calls (sales, purchases, returns, consignments, transfers, assembly
// orders, inventory adjustments, store imports, the manual movement), inside the writer's own
// transaction and before its single commit. The ledger is the reference; MERLOJ.SDATEST is its
// running total.
//
// Every ledger row knows the document that posted it: its key (LANCAMOVIM.CHAVEDOC, from the
// document's kind, store and number) is written with the row, and a document's reversal deletes
// the rows of its own key only, taking back exactly what it finds: another document with the same
// number, a manual movement typed with it, or a row already removed in the movement list are left
// alone. A posting and its reversal bring every balance back to where it was: the sums are rounded
// in the update to DecimaisDeEstoque.
//
// A document posts all its lines in one call: a failure on any line takes back the lines already
// posted (a savepoint) and the error goes on to the caller, whose transaction is otherwise left as
// it was. Balances change by adding the signed quantity in the update itself, so a change that
// another workstation committed meanwhile is never lost; a row another workstation changed and
// did not commit yet fails at once (no wait), and the caller rolls its save back.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <map>
#include <memory>
#include <optional>

class Query;
class Transaction;

// ------------------------------------------------------------------ movement codes

enum class SentidoMovimento {
    Entrada,      // adds to the stock
    Saida,        // takes from the stock
    Indefinido,   // a code missing from MOVIM: the ledger row is written, no balance changes
};

// A code the system posts by itself, with the sign its MOVIM row must carry.
struct TipoMovimentacao {
    const char* codigo;
    char sinal;                // 'E' or 'S'
    const char* descricao;     // of the seeded MOVIM row
};
// "01", "03", "04", "07", "10", "20", "22", "50", "51", "53", "54", "56", "60", "70", "72".
extern const TipoMovimentacao TiposDeMovimentacao[15];
// The system's own sign of a code; none for a code of the register only.
std::optional<SentidoMovimento> SentidoDoSistema(const QString& codigo);

// The ledger's sign of a code registered in MOVIM by its mark E_S: an entry when the mark is exactly
// "E", an exit for any other, a blank one included. Every balance, report and purge that works a
// quantity out of the ledger reads the mark by this rule.
SentidoMovimento SentidoDaMarca(const QString& entradaSaida);
// The same rule in SQL over the column (or expression) `entradaSaida`: 1 or -1; a null mark (a
// code missing from a left-joined MOVIM) gives -1 too, so a caller that must pass such a code
// over tests for it itself.
QString SqlSinalDaMarca(const QString& entradaSaida);

// The codes that the movement-types register never deletes: "00" to "13" and "49" to "62".
const QStringList& CodigosMovimReservados();
bool CodigoMovimReservado(const QString& codigo);

// The MERLOJ columns that movements and the consistency rules touch.
const QStringList& AcumuladoresDeEstoque();

// Sale lines of these CFOPs (sale for future delivery) move no stock.
bool CfopSemMovimentoEstoque(const QString& cfop);

// Inserts the MOVIM rows of TiposDeMovimentacao that the database does not hold yet (the
// reference data an installation needs before any document is posted); existing rows, with the
// descriptions and signs the users gave them, stay as they are. No commit.
void SemeiaTiposDeMovimentacao(Transaction& transacao);

// ------------------------------------------------------------------ the posting document

// The document that posts: its kind, the store it belongs to (the giving store of a transfer) and
// its number. Two documents are the same only when all three are.
struct DocumentoEstoque {
    QString tipo;     // one of the kinds below, or a new writer's own (at most 10 characters)
    QString loja;
    QString numero;   // the document's number; for a manual movement the text typed as its document
    // The key its ledger rows carry (at most 30 characters).
    QString Chave() const;
};

// The kinds of the documents that post stock.
namespace TipoDocEstoque {
inline constexpr const char TransferenciaLojas[] = "TRANSF";
inline constexpr const char TransferenciaEmbalagens[] = "TRANSFEMB";
inline constexpr const char MovimentoManual[] = "MANUAL";
inline constexpr const char Inventario[] = "INVENT";
inline constexpr const char Limpeza[] = "LIMPEZA";   // the maintenance clean-up's adjustments
inline constexpr const char Venda[] = "VENDA";
inline constexpr const char OrdemMontagem[] = "ORDEMMONT";   // an assembly order's fulfilments
inline constexpr const char OutraMovimentacao[] = "OUTRAMOV";   // CABVENDAS rows of TBOLETO "C"
inline constexpr const char DevolucaoVenda[] = "DEVVENDA";     // CABDEVVENDAS, both kinds
inline constexpr const char DevolucaoCompra[] = "DEVCOMPRA";   // CABDEVCOMPRAS
inline constexpr const char Consignacao[] = "CONSIG";        // CABCONSIG, by its sending store
inline constexpr const char DevolucaoConsignacao[] = "DEVCONSIG";   // CABDEVCONSIG, both kinds
} // namespace TipoDocEstoque

// The decimals the balances keep: the finest quantity the items tables store.
inline constexpr int DecimaisDeEstoque = 4;

// ------------------------------------------------------------------ one line

struct LinhaEstoque {
    // Which rule moves the balance.
    enum class Regra {
        Documento,   // the system's sign for its own codes (MOVIM for the others) and the code's counters
        Manual,      // the manual movement: the sign always from MOVIM, SDATEST only
        // The other movements: the sign from MOVIM, where anything but "E" (and a code MOVIM
        // lacks) is an exit; SDATEST only.
        OutraMovimentacao,
    };
    Regra regra = Regra::Documento;

    QString produto;          // CDMRC
    QVariant cor;             // COR; null for the writers that leave it empty (it then moves no variant row)
    QString loja;             // LOJAORG: the store whose stock moves
    QString lojaPassiva;      // LOJADES: the counterpart store of a transfer or consignment
    QDate data;               // DTMVMRC
    QString documento;        // NDCASS, as the lists show it
    QString codigo;           // CDMOVIM
    double quantidade = 0;    // never negative: the direction comes from the code
    QVariant valor;           // VALOR; null where the writer has no value
    QVariant cliente;         // CDCLIE
    QVariant fornecedor;      // CDFRN
    QString representante;    // CDCOM
    QString notaFiscal;       // NF
    QString obs;              // OBS
    QString palet, prat, lote;
    QDate validade;
    QString usuario;          // USUARIO
    QDateTime quando;         // DATAUSUARIO (invalid: now)

    // Counters besides SDATEST, for the codes that have them.
    bool servePedido = false;             // "51": PEDCLIE − q; "01": PEDFORN − q
    bool vendaImportada = false;          // "51" from the point-of-sale stores: VNDPER only
    std::optional<bool> inativaNaVenda;   // "51": STATUS "I" when true, "A" when false; none: unchanged
    // Transfers and consignments: a missing receiving MERLOJ row is first created (status "A",
    // balances and counters 0, today's dates).
    bool criaLinhaDestino = false;
};

// ------------------------------------------------------------------ the service

class TLancamentoEstoque {
public:
    // Every statement runs in `transacao`; nothing is committed here.
    explicit TLancamentoEstoque(Transaction& transacao);
    ~TLancamentoEstoque();
    TLancamentoEstoque(const TLancamentoEstoque&) = delete;
    TLancamentoEstoque& operator=(const TLancamentoEstoque&) = delete;

    // The sign of the code under the rule: the system's table first (document rule), else MOVIM.
    SentidoMovimento Sentido(const QString& codigo, LinhaEstoque::Regra regra = LinhaEstoque::Regra::Documento);

    // Posts the lines of one document: each a ledger row with the document's key and its balance
    // change. All or none.
    void Lanca(const DocumentoEstoque& documento, const QList<LinhaEstoque>& linhas);
    void Lanca(const DocumentoEstoque& documento, const LinhaEstoque& linha)
    {
        Lanca(documento, QList<LinhaEstoque>{linha});
    }

    // Takes back the posting of the document's lines (all of them, or those of one item), given as
    // they were posted: for each line, the ledger rows of the document's key with the line's
    // product, variant, store and code are deleted, and every counter the posting changed gets the
    // opposite change for the quantity those rows held. A line none of whose rows is found any
    // more changes nothing; two lines of the same identity are taken back by the first. Returns
    // the quantity taken back. All or none.
    double Estorna(const DocumentoEstoque& documento, const QList<LinhaEstoque>& linhas);

    // The deletion of one ledger row by its key: when its code exists in MOVIM, the variant's
    // SDATEST in the row's store gets the opposite change; then the row goes. The audit row is
    // written in the same transaction. None when the row no longer exists (nothing changed).
    struct MovimentoExcluido {
        QString produto, codigo;
        double quantidade = 0;
    };
    std::optional<MovimentoExcluido> ExcluiMovimento(qint64 idLancamento, const QString& usuario);

    // "Consolida registro atual": the audit row, then SDATEST from the ledger (a code missing
    // from MOVIM counts as an exit), PEDCLIE and PEDFORN from the store's pending orders, for one
    // variant. One statement: the three are consistent with what it read.
    void ConsolidaRegistro(const QString& produto, const QString& cor, const QString& loja, const QString& usuario);
    // The maintenance's consolidations of every active row: SDATEST from the ledger counting only
    // codes present in MOVIM; PEDCLIE and PEDFORN from the pending orders of each row's store.
    void ConsolidaTodas();
    struct OpcoesReservas {
        bool fornecedoresCadastrados = false;   // PEDFORN only from orders of suppliers still in FORNEC
        bool limpaPrevisao = false;             // DTPREV cleared in the active rows
        bool linhasComPendencia = false;        // rows with pending items written whatever their status
    };
    void ConsolidaReservasTodas(const OpcoesReservas& opcoes);
    void ConsolidaReservasTodas() { ConsolidaReservasTodas(OpcoesReservas{}); }
    // The client-order reservation PEDCLIE of one variant in one store moves by `quantidade`
    // (signed), added in the update itself so that a change another workstation committed is kept.
    // False when the store has no row of the variant: nothing changes (a change of 0 runs nothing).
    bool AlteraReservaCliente(const QString& produto, const QString& cor, const QString& loja, double quantidade);
    // The maintenance's clean-up: deletes the ledger rows of the stores and dates given, then
    // writes for each variant of those stores an adjustment "10" (or "60") dated the last day, so
    // that the remaining ledger still adds up to its balance; then the stores' rows lose their balance
    // date and pending count (DTBALANCO null, ESTFISICO 0). All or none.
    void LimpaMovimentacao(const QString& lojaDe, const QString& lojaAte, const QDate& de, const QDate& ate,
                           const QString& usuario);

private:
    struct Alteracao;
    // E_S of the code in MOVIM (Indefinido without a row).
    SentidoMovimento SentidoNoCadastro(const QString& codigo);
    // The statement of this text, prepared once for the service's life.
    Query& Consulta(const QString& sql, bool semParametros = false);
    void LancaLinha(const QString& chave, const LinhaEstoque& linha);
    // The change the line's posting makes to its MERLOJ row.
    Alteracao AlteracaoDe(const LinhaEstoque& linha);
    double EstornaLinha(const QString& chave, const LinhaEstoque& linha);
    // Adds the signed changes to the variant's row; false when it does not exist.
    bool AlteraSaldo(const LinhaEstoque& linha, const Alteracao& alteracao);
    void CriaLinhaEstoque(const LinhaEstoque& linha);
    // Runs the step inside a savepoint: when it fails, what it wrote is taken back.
    template <class Passo>
    void EmBloco(Passo passo);

    Transaction& transacao_;
    std::map<QString, SentidoMovimento> sentidos_;        // MOVIM, as read in this service's life
    std::map<QString, std::unique_ptr<Query>> consultas_;  // prepared once, by text
};
