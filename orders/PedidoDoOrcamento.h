#pragma once
// A sales order filled from a quote: what the order editor takes when the user types or chooses a
// quote number in "Orçamento nº". The quote's header becomes the order's (representative, client,
// the client's payment means, notes, buyer, discount, terms, condition, freight) and its lines the
// order's items, unmarked and unserved; nothing is written until the order is saved, and that save
// (TPedidosVenda::Grava) stores the quote's number in the order and sets the quote "ATENDIDO".
#include "orders/RegrasPedidos.h"

#include <QList>
#include <QString>

class Transaction;

// One item as the editor's table shows it.
struct ItemDoOrcamento {
    ItemPedido item;
    QString descricao;         // MERCAD.DESCRMERC
    QString ncm;               // IMPOSTOMERC.NCM
};

struct PedidoDoOrcamento {
    // Empty when the quote was loaded; otherwise what the user is told (the editor keeps its
    // header and items as they were).
    QString mensagem;
    // The order's header columns the quote fills (CDCOM, CDCLIE, MEIOPGTO, ACOMPANHAMENTO, OBSS2,
    // CONTATO, DESCONTO, PRAZO1 to PRAZO12, CONDICAO, CIFFOB, NORCAMENTO), each with its value.
    ValoresCadastro cabecalho;
    QString descricaoMeioPgto; // MEIOPGTO.DESCRMEIO of the client's payment means
    QList<ItemDoOrcamento> itens;
    bool carregado() const { return mensagem.isEmpty(); }
};

// The quote `numero` of any store and any status, its items priced against the stock rows of
// the store `loja` (the order's store).
PedidoDoOrcamento CarregaPedidoDoOrcamento(Transaction& transacao, int numero, const QString& loja);
