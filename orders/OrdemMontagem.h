#pragma once
// The rules of assembly orders (CABORDEMSERVICO, its items MERCORDEMSERVICO): the loading of an
// order's items, the fulfilment with its history sentences and its stock posting, and the
// deletions; every reader of an order's raw materials walks the products' composition explosion.
//
// Every statement runs in the caller's transaction; nothing is committed here. A fulfilment is one
// unit: it first locks the order's header row and reads its status again, so two workstations
// never fulfil the same order at once (the second one meets the lock at once, or finds the order
// served), and an error anywhere leaves the caller a transaction to roll back whole: items,
// history, status and stock as they were. Stock moves only through TLancamentoEstoque: "07" for
// the products made, "56" for the raw material consumed, each change added in its own update.
#include "products/ExplosaoComposicao.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class Transaction;

// ------------------------------------------------------------------ items

struct ItemOrdemMontagem {
    QString produto;         // cdmrc
    QString descricao;       // DescrMerc
    QDate entrega;           // DtEntrega (invalid: none)
    double quantPrev = 0;    // "Qtde Ped."
    double quantParcial = 0; // "Qtde Parcial": typed for the current partial fulfilment
    double quantidade = 0;   // "Sdo Produto": products still to make
    double saldo = 0;        // "Sdo Mat Prima": products whose raw material is still to consume
    QString obs;
    // The same stored row: product and delivery date.
    bool MesmoItem(const QString& outroProduto, const QDate& outraEntrega) const;
};

// The stored items of the order with their descriptions, in product-code order; the partial
// quantity reads 0. For the header (`comoCabecalho`), a SALDO of 0 on an order whose history is still
// empty was never set and reads as the item's QUANTIDADE; the readers of raw materials take SALDO
// as stored.
QList<ItemOrdemMontagem> CarregaItensOrdem(Transaction& transacao, int ordem, bool comoCabecalho = true);

// ------------------------------------------------------------------ the fulfilment

enum class ModoAtendimento {
    ParcialMateria,     // "Somente baixar a matéria prima"
    ParcialProdutos,    // "Baixar a matéria prima e criar os produtos"
    Final,              // "Atendimento Final"
};

// The history sentences, appended to OBSATENDIMENTO with nothing between them.
namespace FrasesOrdem {
QString Quantidade(double valor);   // a plain number with the decimal comma
QString BaixaSemCriar(const QDate& hoje, const QString& usuario, const QString& produto, double parcial);
QString BaixaCriando(const QDate& hoje, const QString& usuario, const QString& produto, double parcial,
                     bool historicoVazio);
QString AtendimentoFinal(const QDate& hoje, const QString& usuario, const QString& produto, double quantidade);
QString FinalizadaParcial(const QDate& hoje);
QString ItemExcluido(const QDate& hoje, const QString& produto, const QString& usuario);
} // namespace FrasesOrdem

// The header fields the fulfilment writes.
struct CabecalhoOrdemMontagem {
    int ordem = 0;
    QString loja;          // the current store
    QDate data;            // DTORDEM, also the date of the stock movements
    QString obs;           // for the supervisor
    QString obsMontador;   // for the assemblers
};

class TOrdemMontagem {
public:
    TOrdemMontagem(Transaction& transacao, const QString& usuario, const QDate& hoje = QDate::currentDate());

    // The message of an order found served when it is fulfilled or deleted.
    static QString MensagemJaAtendida();

    // The fulfilment of `cabecalho.ordem` with the items of the header's table (their typed partial
    // quantities, notes and delivery dates; the balances are read again from the stored rows once
    // the order is locked, so a balance another workstation changed is never written over; items of
    // the table not stored yet are inserted). In the final mode typed partial quantities count for
    // nothing. Throws ErroDeEntrada when the order is served or gone. Returns true when the order
    // ends served.
    bool Atende(const CabecalhoOrdemMontagem& cabecalho, const QList<ItemOrdemMontagem>& itens, ModoAtendimento modo);

    // Deletes one item and appends its sentence to the history; stock already posted stays.
    void ExcluiItem(int ordem, const QString& produto, const QDate& entrega);

    // Deletes a pending order (its items, then its header), frees its sales orders (ORDEM and
    // FABRICACAO emptied) and writes the audit row; movements already posted stay. Throws
    // ErroDeEntrada when the order is served or gone.
    void ExcluiOrdem(int ordem);

private:
    // The header row locked; its STATUS and OBSATENDIMENTO as stored now.
    void TravaOrdem(int ordem, QString* status, QString* historico);
    void AcrescentaHistorico(int ordem, const QString& frase, QString* historico);

    Transaction& transacao_;
    QString usuario_;
    QDate hoje_;
};

// Walks the stored items of the order in product-code order, each with its composition exploded
// with the base `base(item)` gives (0 or less: no components). Used by the readers that sum the
// raw materials of an order.
void PercorreOrdem(Transaction& transacao, int ordem, const std::function<double(const ItemOrdemMontagem&)>& base,
                   const std::function<void(const ItemOrdemMontagem&, const QList<OcorrenciaComposicao>&)>& visita);

// ------------------------------------------------------------------ the user's supplies rows

// TEMPENCARREGADO holds, per user, the summed raw materials a report lists. A user's rows are
// deleted before and after each use; other users' rows are never touched.
void LimpaInsumosUsuario(Transaction& transacao, const QString& usuario);
// Adds the occurrence's amount to the user's row of its component (a new row when there is none,
// with the component's equipment when `comEquipamento`).
void SomaInsumoUsuario(Transaction& transacao, const QString& usuario, const OcorrenciaComposicao& ocorrencia,
                       bool comEquipamento);
// The supplies of one order: every item's composition for its SALDO when above 0, else for one
// unit. Returns the number of items walked.
int SomaInsumosDaOrdem(Transaction& transacao, const QString& usuario, int ordem);
// The cutting programme's supplies: the items of the store's orders with a SALDO above 0 due from
// `de` to `ate` (both included), each composition for its SALDO, with the equipments. Returns the
// number of items walked.
int SomaInsumosDeCorte(Transaction& transacao, const QString& usuario, const QString& loja, const QDate& de,
                       const QDate& ate);
// The stock a report sets against a component: its one row in the store (as the posting moves it).
QString JuncaoEstoqueInsumo(const QString& componente, const QString& loja);

// ------------------------------------------------------------------ creation from sales orders

// The longest order list CABORDEMSERVICO.PEDIDOS holds.
inline constexpr int kLarguraPedidosOrdem = 102;

// One assembly order from the marked sales orders, in their order: its header (numbered by
// GEN_ORDEM), one line per product with the quantities of every item summed (the delivery date of
// the last item read), each order stamped with the number and FABRICACAO "F", PEDIDOS the numbers
// joined by ","; the user's planning rows rebuilt and computed. All in the caller's transaction:
// nothing is left half made. A list longer than PEDIDOS holds is refused (ErroDeEntrada) before
// anything is written. Returns the new number. A product row of the order that its insert did not
// write is told in `avisos` ("ATENÇÃO: Ligue para o suporte ..." with the product code), and the
// creation goes on; an existing row that its update misses is inserted instead.
int CriaOrdemDosPedidos(Transaction& transacao, const QString& usuario, const QString& loja, const QList<int>& pedidos,
                        QStringList* avisos = nullptr);

// The user's assembly-planning rows (TEMPMONTAGEM): rebuilt for every product with an assembly
// group, then computed group by group. Other users' rows are never touched.
void RefazPlanejamentoMontagem(Transaction& transacao, const QString& usuario, const QString& loja, int ordem);
void CalculaPlanejamentoMontagem(Transaction& transacao, const QString& usuario, int ordem);
