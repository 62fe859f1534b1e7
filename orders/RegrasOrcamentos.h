#pragma once
// Sales quotes: the header CABORCVENDAS and its lines MERCORC, the status words, the numbering
// (GEN_ORCAMENTO, learnt from the insert itself) and the writes of the quote form: the save of
// header and lines, the loading of a saved quote's lines, the reading of a quote to copy and the
// deletion of a quote with its lines.
//
// A save is one step: header and lines stand or fall together inside a savepoint of the caller's
// transaction, so that a failed rewrite of the lines never leaves a quote without lines (nor a new
// quote stored and numbered without them). Nothing is committed here: the form commits once.
#include "core/RegistroLido.h"
#include "db/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

class Query;
class Transaction;

// CABORCVENDAS.STATUS.
inline const QString kOrcamentoPendente = QStringLiteral("PENDENTE");
inline const QString kOrcamentoAtendido = QStringLiteral("ATENDIDO");
inline const QString kOrcamentoCancelado = QStringLiteral("CANCELADO");
// The words of the status box, in its order.
QStringList StatusDeOrcamento();

// The header's values as the quote form holds them.
struct CabecalhoOrcamento {
    QDate data;                    // DTORCAMENTO
    double frete = 0;              // FRETE
    double desconto = 0;           // DESCONTO on the whole quote
    double totalGeral = 0;         // TOTALG: the total the form shows
    QString validade;              // VALIDADE
    QString condicao;              // CONDICAO
    QString fatMinimo;             // FATMINIMO
    QString aosCuidados;           // AOSCUIDADOS ("a/c")
    QVariant cliente;              // CDCLIE; null when the name was only typed
    QString nomeCliente;           // CLIENTE
    QString email;                 // EMAIL
    QString status = kOrcamentoPendente;   // saved as it is (a typed word too)
    QString telefone;              // TELEFONE: its digits are stored
    QString resultado;             // RESULTADO
    QString representante;         // CDCOM
    QString referencia;            // OBS ("Ref.Cliente")
    QString observacoes;           // OBS1: the observation window
    QString acompanhamento;        // ACOMPANHAMENTO: the follow-up window
    QDate dataAcompanhamento;      // DTACOMPANHAMENTO; invalid: null
    QStringList prazos;            // PRAZO1 to PRAZO12 as typed; empty: null
    QString ciffob = QStringLiteral("N");  // "C", "F" or "N"
    // The stored header as the form read it (Le): an alteration over one changed or deleted at
    // another workstation is refused.
    RegistroLido lido;
};

// One line of the form's line table.
struct LinhaOrcamento {
    int item = 0;                  // the line's item number: stored as SEQCADASTRO and ITEM
    int seqCadastro = 0;           // position number, 1, 2, 3 ... (not stored)
    QString produto;               // CDMRC
    QString embalagem;             // COR
    QString descricao;
    QString marca;
    QString codigoFabricante;      // CDMRCFRN
    QString prazoEntrega;
    double quantidade = 0;         // QTORCAMENTO
    double prUnit = 0;
    double desconto = 0;           // per unit, a money value
    double dif = 0;                // percentage of the price from the store's base price (not stored)
    // The line's value (core/ValorDaLinha.h): price and discount at the cent, exact.
    Decimal total() const;
};

// The stored lines of a quote as the form read them (CarregaLinhas): a save over lines changed at
// another workstation since is refused, and nothing is written. None for a new quote or lines not
// read from it.
using LinhasLidasOrcamento = std::optional<QList<LinhaOrcamento>>;

// The product price column of a client's price table (CLIENTES.CDPRECO): "1" to "15" name
// PRVENDA1 to PRVENDA15 through a fixed table, anything else PRVENDA1. The text never reaches SQL.
QString ColunaPrecoDoCliente(const QString& cdpreco);

// The sum of the lines plus the freight less the discount.
double TotalOrcamento(const QList<LinhaOrcamento>& linhas, double frete, double desconto);

// The save's checks, in their order: the message of the first that fails (empty when all pass)
// and which field takes the focus ("linhas", "cliente", "data", "item").
struct ProblemaOrcamento {
    QString campo;
    QString mensagem;
    bool vazio() const { return mensagem.isEmpty(); }
};
ProblemaOrcamento ChecaOrcamento(const CabecalhoOrcamento& cabecalho, const QList<LinhaOrcamento>& linhas,
                                 const QDate& hoje = QDate::currentDate());

// A quote as read to be copied into the form.
struct OrcamentoLido {
    int numero = 0;
    QString loja;
    CabecalhoOrcamento cabecalho;
    QString nomeRepresentante;     // COMIS.NOMECOMIS
};

// The refusal of a quote's deletion once a sales order was made from it.
QString MensagemOrcamentoNoPedido(const QString& pedido);

class TOrcamentosVenda {
public:
    // Every statement runs in `transacao`; nothing is committed here.
    explicit TOrcamentosVenda(Transaction& transacao) : transacao_(transacao) {}

    // The save: `numero` 0 inserts a new quote of the store `loja` (creation and change stamps
    // the user and now) and learns its number; otherwise updates that quote (its change stamp;
    // creation and store stay). Then rewrites the lines (GravaProdutos). All or none. Returns
    // the quote number. The checks of ChecaOrcamento are the caller's.
    int Grava(int numero, const CabecalhoOrcamento& cabecalho, const QList<LinhaOrcamento>& linhas,
              const QString& loja, const QString& usuario, const LinhasLidasOrcamento& lidas = std::nullopt);
    // The 40-column quote's save, all or none: `numero` 0 inserts a quote of the store `loja`
    // with its date, client (the store's generic one: `cabecalho.cliente` and `nomeCliente`),
    // representative and terms, and learns its number; otherwise updates only the date, the
    // representative and the terms (after the stale-row check of `cabecalho.lido`), so a quote
    // made in the quote form keeps its client and everything else. Then GravaProdutos.
    int Grava40Colunas(int numero, const CabecalhoOrcamento& cabecalho, const QList<LinhaOrcamento>& linhas,
                       const QString& loja, const LinhasLidasOrcamento& lidas = std::nullopt);
    // The number the last insert of this service was given (0 when none).
    int PegaOrcamentoGerado() const { return orcamentoGerado_; }

    // Deletes the quote's lines and inserts the table's rows in their order. All or none.
    void GravaProdutos(int numero, const QList<LinhaOrcamento>& linhas);

    // The stored lines ordered by SEQCADASTRO (position and item both from it), each with its
    // difference from the base price of the store `loja`; `comDesconto` false leaves the
    // discounts out (the copy from another quote).
    QList<LinhaOrcamento> CarregaLinhas(int numero, const QString& loja, bool comDesconto = true);

    // The header of a quote of any store; none when it does not exist.
    std::optional<OrcamentoLido> Le(int numero);

    // The first sales order made from the quote (its number as text), or empty.
    QString PedidoDoOrcamento(int numero);
    // The quote's lines, then its header. All or none. A quote an order was made from (read under
    // the quote's lock) is refused: ErroDeEntrada MensagemOrcamentoNoPedido, nothing written.
    void Exclui(int numero);

    // Sets the status of a quote (the order's save: "ATENDIDO"; the order's deletion: "PENDENTE").
    void DefineStatus(int numero, const QString& status);

private:
    // Runs the header's insert (`numero` 0: learns the number) or update (a row gone is told),
    // then rewrites the lines. Returns the quote number.
    // A stored quote's lines are first compared, under their locks, with those the form read.
    int GravaCabecalhoELinhas(Query& cabecalho, int numero, const QList<LinhaOrcamento>& linhas,
                              const LinhasLidasOrcamento& lidas);
    Transaction& transacao_;
    int orcamentoGerado_ = 0;
};
