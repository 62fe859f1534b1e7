#pragma once
// The whole write of a sale, without windows: GravaVenda writes the CABVENDAS row and everything
// the sale posts, in the caller's transaction and before its single commit. The window keeps its
// checks, the clerk's confirmation and the commit; it hands over the header's values (its table of
// fields) and the row as it showed it. Each call is all or none (a savepoint): a failure takes back
// what it wrote and goes on to the caller, whose save then rolls back and keeps the form open.
//
// The order of a new sale: the client the user may see, the credit limit under the client's lock,
// the header row (its number the insert's own, the stamps USUARIOCAD/DATACAD, NFE and NBOLETOPDV
// 0), the items with the orders they serve and the products' last sale, the stock, the
// instalments with their receivables or entries, the client's last purchase and the orders'
// situations. The order of a stored sale: the stale-row check of its header (every column written,
// read again under the row's lock), the header row with the stamps USUARIOALT/DATAALT, then the
// sale locked and its guard read again, the credit limit without its own receivables, and its
// instalments and finance written again; its items, stock and orders stay as posted.
//
// A new sale serves its orders (the served quantity and the item's situation decided in the
// same statement, relative to the stored value), moves its stock through the stock posting
// service under the document {"VENDA", store, number} (code "51"), writes its items, its
// receivables or account entries by each instalment's payment means (the finance rules, with
// the mark OrigemFinanceira::Venda), its instalments, the client's last purchase and, last, the
// situation of every order it took items from: all in one commit with the header.
//
// The CFOP that rules the instalments is the last item's (the highest item number); the CFOPs
// of future delivery ("5117", "6117") neither serve nor move stock; the fourteen CFOPs without
// finance write no instalments and no entries, and receivables of 0,01.
//
// A deletion undoes a posting with: the stock service's Estorna(DocumentoVenda(loja, numero),
// LinhasDeEstoqueDaVenda(...)) for the sale as it was posted, the served quantity of every order
// item taken back, and RemoveFinanceiroVenda, which removes the sale's own receivables and
// account entries (rows of another origin of the same number, an agency sale's, stay) and its
// instalments.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "core/GravacaoCadastro.h"

#include <functional>

class RegistroLido;
class Transaction;
struct DocumentoEstoque;
struct LinhaEstoque;

using Centavos = qint64;

// One item row of the sale, as the form's item table holds it.
struct ItemVendaLancado {
    int item = 0;
    QString produto;            // CDMRC
    QString cor;                // COR
    QString loja;               // the row's store
    int pedido = 0;             // NPEDIDO, 0 for none
    double quantidade = 0;
    double preco = 0;           // PRUNIT
    double desconto = 0;        // DESCONTO per unit
    double frete = 0;           // the row's freight share
    double comissao = 0;        // COMISSAOPRODVENDA
    QVariant icms;
    QString cfop;
    QString lote;
    QString unidade;            // the unit code (cdund)
    QString xped, nitemped;
    QString tipoOper = QStringLiteral("V");
    QString tboleto = QStringLiteral("V");
};

// One instalment, as the form's instalment table holds it.
struct ParcelaVendaLancada {
    int parcela = 1;            // NPARCELA
    QString loja;               // CDLOJA of the instalment
    QDate vencimento;
    Centavos valor = 0;
    QString meio;               // CDMPG
    int conta = 0;              // CODCONTA
    QString historico;
    QString documento;          // NDOCUM
    QVariant tipoCheque;
    QString duplicata;
};

// What the header gives the posting.
struct VendaLancada {
    QString loja;               // the current store
    int numero = 0;             // from the header insert
    QDate data;                 // the sale date
    int cliente = 0;
    QString representante;      // CDCOM
    QString notaFiscal;         // the note-number edit (NF)
    QString numeroNfe;          // the NF-e number shown
    QString duplicata;          // the NFS-e edit (DUPLICATA)
    QString talao;              // the pad number (FORMA of the receivables)
    QString frete;              // the freight edit's text, as the receivables' history quotes it
    bool dePedidos = false;     // the orders label holds order numbers: the sale was made from orders
    bool comNumeroPedido = false;   // the order-number edit is filled
    bool movimentaEstoque = true;   // "Movimentar produtos ?" is "Sim" (the way of orders only)
    bool inativaProdutos = false;   // "Inativa produto na venda" is "Sim"
    bool gerarFinanceiro = true;    // PARAMETROS.GERARFINANCEIRO is "V"
    QList<ItemVendaLancado> itens;
    QList<ParcelaVendaLancada> parcelas;
    QString usuario;
    QDateTime momento;          // invalid: now
    Centavos totalNota = 0;     // the note's total, held against the client's credit limit
    // Told each step of a change's rewrite as the status line reads it ("STATUS: ..."); may be empty.
    std::function<void(const QString&)> etapa;
    // The header's columns as the form gives them (its table of fields), without the key and the
    // stamps, which the posting writes.
    ValoresCadastro cabecalho;
    // A stored sale's header row as the form showed it: the stale-row guard (none: no check).
    const RegistroLido* lido = nullptr;
};

// The whole sale written (see the order above): a new one when venda.numero is 0, which returns
// the number its insert gave; a stored one otherwise, which returns its number. A header changed or
// deleted elsewhere since it was shown is refused with RegistroLido's message and nothing is
// written.
int GravaVenda(Transaction& transacao, const VendaLancada& venda);
// The columns a stored sale with a received instalment may still change (its commission and note
// columns); the rest of the sale stays as posted.
QStringList ColunasDaVendaQuitada();
// Of a stored sale with a received instalment: only those columns of venda.cabecalho, after the
// stale-row check of them.
void GravaVendaQuitada(Transaction& transacao, const VendaLancada& venda);

// The fourteen CFOPs that carry no finance.
bool CfopSemFinanceiro(const QString& cfop);
// The CFOP of the instalment rules: the last item's; empty without items.
QString CfopDasParcelas(const QList<ItemVendaLancado>& itens);
// HISTCR of the sale's receivables under that CFOP.
QString HistoricoDoTituloVenda(const QString& cfop, const QString& historicoParcela, const QString& frete);

// The document the sale's ledger rows carry.
DocumentoEstoque DocumentoVenda(const QString& loja, int numero);
// The stock lines the posting of the sale moves (none for a sale from orders that does not move
// its products, nor for the lines of future delivery), as Estorna takes them back.
QList<LinhaEstoque> LinhasDeEstoqueDaVenda(Transaction& transacao, const VendaLancada& venda);

// The posting of a new sale whose header row is written (AlteraOutrasTabelas, with the orders'
// situations of GravaCabecalhopedido). A client that venda.usuario may not see (a user tied to
// another representative) is refused first: ErroDeEntrada "Cliente N não encontrado."; then, under
// the client's lock, a total above the credit limit (LimiteDeCreditoExcedido), so that two
// workstations selling to one client at once cannot both pass the form's check. An order item
// the sale serves is read under its lock: one served past its ordered quantity (by another sale
// meanwhile), or gone, refuses the sale (ErroDeEntrada, kPedidoNaoEncontradoOuAtendido).
void LancaVenda(Transaction& transacao, const VendaLancada& venda);
inline const QString kPedidoNaoEncontradoOuAtendido = QStringLiteral("Pedido não encontrado ou atendido.");

// A stored sale's instalments written again from the form (AlteraOutrasTabelasAlt): its own
// receivables and entries are removed and written again when the finance is made with the sale;
// its instalments are rewritten whatever the parameter. Items, stock and orders are not touched.
// First the sale is locked and its guard read again (TravaVendaGravada): a sale received, noted or
// discounted by a return since it was shown is refused with the guard's message and nothing is written.
void ReescreveFinanceiroVenda(Transaction& transacao, const VendaLancada& venda);

// Removes the sale's own receivables and account entries and its instalments; returns the
// receivables and entries removed. The sale's own rows: those of its mark; of the rows written
// before the mark, a receivable of its store and number that no agency sale of that number posted
// (TituloSemMarcaDaVendaAgencia) and an account entry with the history of its posting ("VENDA DE
// PRODUTO"). A received receivable among them refuses the whole removal (ErroFinanceiro).
int RemoveFinanceiroVenda(Transaction& transacao, const QString& loja, int numero);
// The condition on CONTASARECEBER r that a receivable without the mark is the sale's own: no
// agency sale of its number posted it.
QString TituloSemMarcaVenda();
// How many of the sale's own receivables are received; `trava` locks them all until the commit.
int ParcelasRecebidasVenda(Transaction& transacao, const QString& loja, int numero, bool trava = false);

// Each order given is "A" when every one of its items is served exactly, else "P".
void SituacaoDosPedidosVenda(Transaction& transacao, const QList<int>& pedidos);
