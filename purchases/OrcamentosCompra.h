#pragma once
// The purchase quote as its editor and list write it: the header numbered from GEN_ORCCOMPRA, its
// items replaced as a whole, the delete refused while an order names the quote, and the cells of
// the supply authorisation ("AUTORIZAÇÃO DE FORNECIMENTO") written through the spreadsheet writer
// of the sales quote. Every statement runs in the caller's transaction; nothing here commits.
#include "core/RegistroLido.h"
#include "orders/PlanilhaOrcamento.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class Transaction;

struct LinhaOrcamentoCompra {
    int item = 0;                 // SEQCADASTRO, 1 to n
    QString produto;
    QString cor;                  // the packaging
    QString descricao;
    double quantidade = 0;
};

struct CabecalhoOrcamentoCompra {
    QString loja;
    int fornecedor = 0;
    QVariant transportador;       // null: none
    QString obs;
    QDate data;
    QString frete;                // as typed ("1.234,50"); empty: 0
    QStringList prazos;           // twelve texts; an empty one is stored as null
    RegistroLido lido;            // the stored header as read (alteration)
};

// Saves the quote: a new one (`numero` 0) numbered from GEN_ORCCOMPRA, or the stored one updated
// after the stale-row check; then its items deleted and inserted again from `linhas`. Returns the
// number. A freight or term that is not a number is refused (ErroDeEntrada) before any write.
int GravaOrcamentoCompra(Transaction& transacao, int numero, const CabecalhoOrcamentoCompra& cabecalho,
                         const QList<LinhaOrcamentoCompra>& linhas);
// The stored items with their descriptions, in SEQCADASTRO order.
QList<LinhaOrcamentoCompra> CarregaItensOrcamentoCompra(Transaction& transacao, int numero);
// Why the quote may not be deleted (an order names it), or empty.
QString RecusaExclusaoOrcamentoCompra(Transaction& transacao, int numero);
// Deletes the items, then the header. The refusal is read again under the header's lock
// (ErroDeEntrada with its text, nothing deleted).
void ExcluiOrcamentoCompra(Transaction& transacao, int numero);

// The supply-authorisation sheet of quote `numero`, with the heading of the current store `loja`;
// empty when the quote does not exist. Rows of items start at 20, in SEQCADASTRO order; the item
// area is ruled to row 39 at least, and the footer follows it.
PlanilhaOrcamento MontaAutorizacaoFornecimento(Transaction& transacao, int numero, const QString& loja);
