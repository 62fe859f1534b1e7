#pragma once
// Sales orders: the header CABPEDVENDAS, its items MERCPEDVENDAS, the situation letters and the
// client-order reservation MERLOJ.PEDCLIE that every order writer keeps. While an item is not
// fully served, its unserved quantity is reserved on the stock row of the order's store, product
// and packaging; the writes below move the reservation by increments, in the same statement that
// changes it, so that two workstations saving orders of one product never lose each other's change.
//
// Every operation is one step: it runs inside a savepoint of the caller's transaction, so a
// failure on the way leaves the database as it was before the operation (a save never leaves an
// order without its items, nor items whose reservation was not moved), and the error goes on to
// the caller. Nothing is committed here: the editor commits once, with GravaBanco.
#include "core/GravacaoCadastro.h"
#include "core/RegistroLido.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

class Transaction;
class TLancamentoEstoque;

// ------------------------------------------------------------------ situations

// SITUACAO of headers and items.
inline const QString kPedidoPendente = QStringLiteral("P");
inline const QString kPedidoAtendido = QStringLiteral("A");
inline const QString kPedidoCancelado = QStringLiteral("C");
// The refusals of a deletion of what a sale served.
inline const QString kPedidoComAtendidos =
    QStringLiteral("Este pedido tem produtos com quantidades atendidas. A exclusão não será efetuada.");
inline const QString kItemPedidoComAtendidos =
    QStringLiteral("Este produto já tem quantidades atendidas. A exclusão não será executada.");

// "Pendente", "Atendido", "Cancelados" for "P", "A", "C"; empty for any other letter.
QString NomeSituacaoPedido(const QString& letra);
// The letter of one of those names; empty for any other text.
QString LetraSituacaoPedido(const QString& nome);
// An item is served ("A") when its ordered quantity equals its served one, else pending ("P").
QString SituacaoItemPedido(double pedida, double atendida);

// ------------------------------------------------------------------ what the editor hands over

enum class ModoPedido { Inclusao, Alteracao };

// The header is the editor's field table as ValoresCadastro (core/CamposTela.h): each column of
// CABPEDVENDAS the clerk edits with its value as the save writes it. The rule itself decides the
// store, the quote kept by an alteration, the situation of an insert and the creation and change
// stamps; a column the header does not give keeps its stored value.

// One row of the editor's item table.
struct ItemPedido {
    QString produto;               // CDMRC
    QString cor;                   // COR: the packaging
    double qtPedida = 0;           // QTPEDIDA
    double qtAtendida = 0;         // QTATEND
    double prUnit = 0;
    double desconto = 0;           // per unit
    double ipi = 0;
    double precoVenda = 0;         // the store's base price when the item was entered
    double difPreco = 0;           // percentage of PRUNIT from PRECOVENDA
    double comissao = 0;           // COMISSAOPRODVENDA
    QString situacao = kPedidoPendente;
    QDate dtEntrega;
    QString oc;
    QString xped;
    QString nitemped;
    QString unidade;
    // The stored line as the editor read it (none for a line new on screen): a save over a line
    // changed or deleted at another workstation since is refused, and nothing is written.
    RegistroLido lido;
};

// MONTAPRODUTO and FABRICACAO of the two assembly choices: "N"/"N" when the order is not
// assembled, else "S" with "F" when it was assembled and " " (one blank) when not yet.
QString MontaProdutoPedido(bool montaProduto);
QString FabricacaoPedido(bool montaProduto, bool jaMontado);

// ------------------------------------------------------------------ the writes

class TPedidosVenda {
public:
    // Every statement runs in `transacao`; nothing is committed here.
    explicit TPedidosVenda(Transaction& transacao);
    ~TPedidosVenda();
    TPedidosVenda(const TPedidosVenda&) = delete;
    TPedidosVenda& operator=(const TPedidosVenda&) = delete;

    // The save of the editor: include mode inserts the header ("P", the store `loja`, the
    // creation user and time) and learns its number; alter mode updates the header of `numero`
    // (its store, quote and creation stamp stay), after comparing it, under its row's lock, with
    // `lido` (the row as the editor read it; none for an insert): a header changed or deleted at
    // another workstation since is refused with the registers' message, nothing written. Then
    // the items (GravaProdutos) and, when the order names a quote, the quote's status "ATENDIDO".
    // All or none. Returns the order number. A header SITUACAO "C" is refused: only the
    // cancellation sets it.
    int Grava(ModoPedido modo, int numero, const ValoresCadastro& cabecalho, const RegistroLido* lido,
              const QList<ItemPedido>& itens, const QString& loja, const QString& usuario);
    // The number the last include of this service was given (0 when none).
    int PegaPedidoGerado() const { return pedidoGerado_; }

    // Writes the item rows of the order and moves the reservations: a row not stored yet is
    // inserted and reserves its ordered quantity; a stored one is updated and reserves the
    // difference of its ordered quantity. Rows with nothing ordered are skipped (the editor drops
    // them first). Stored items missing from `itens` are not touched. An item read by the editor
    // is first checked under its row's lock (ItemPedido::lido). All or none.
    void GravaProdutos(int numero, const QList<ItemPedido>& itens, const QVariant& orcamento);

    // Deletes one stored item of the order and gives back its stored ordered quantity; false
    // when the order holds no such item. The item is read under its lock: one served (by a sale
    // at another workstation since the editor read it) is refused, ErroDeEntrada
    // kItemPedidoComAtendidos. All or none.
    bool ExcluiItem(int numero, const QString& produto, const QString& cor);

    // The cancellation: gives back every item's unserved quantity on the order's store, writes
    // the audit row, sets header (user and time of the change) and items to "C". An order that
    // is already cancelled, or does not exist, is left alone (false): its reservation was given
    // back once. With `lido` (the header as the editor read it), a header changed or deleted at
    // another workstation since is refused first, under its row's lock. All or none.
    bool Cancela(int numero, const QString& usuario, const RegistroLido* lido = nullptr);

    // The editor left a saved order without items: the header goes. Items still stored (an item
    // whose quantity was cleared on screen is dropped from the table, not from the order) go with
    // it, giving back their unserved quantity, so that no item is left without its order. All
    // or none.
    void DescartaSemItens(int numero);

    // The order list's deletion of an order in which nothing is served: every item's ordered
    // quantity is given back (none for a cancelled order: its cancellation gave it back), the
    // audit row is written, the items and then the header go; with `voltaOrcamento`, the quote
    // of the order goes back to "PENDENTE". False (nothing written) when the order does not exist;
    // an order of which something was served (read under the items' locks) throws ErroDeEntrada
    // kPedidoComAtendidos, nothing written.
    bool Exclui(int numero, const QString& usuario, bool voltaOrcamento);

private:
    struct Cabecalho;
    std::optional<Cabecalho> LeCabecalho(int numero);
    void GravaCabecalho(ModoPedido modo, int& numero, const ValoresCadastro& cabecalho, const RegistroLido* lido,
                        const QString& loja, const QString& usuario);
    void GravaItens(int numero, const QString& loja, const QList<ItemPedido>& itens, const QVariant& orcamento);

    Transaction& transacao_;
    std::unique_ptr<TLancamentoEstoque> estoque_;
    int pedidoGerado_ = 0;
};
