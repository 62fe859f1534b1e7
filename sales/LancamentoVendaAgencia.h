#pragma once
// The posting of an agency sale (a sale made for a represented firm) and the undo of a stored
// one, without windows: what the agency header's save writes besides the header row, in the
// caller's transaction and before its single commit. An agency sale moves no stock: it writes its
// items, and per instalment the commission (a receivable from the receivable client, or an
// account entry, by the payment means) and the representative's share as a payable to the
// creditor, then the instalment row and the buying client's last purchase.
//
// The finance rows carry the mark OrigemFinanceira::VendaAgencia ("T"); an ordinary sale writes
// its numbers into the same columns of the same store, and its rows are never touched here.
// Receivables written before the mark are told by what the posting wrote into them (store, sale
// number, the stored note number, receivable client, representative and instalment numbers).
//
// Each call is all or none (a savepoint): a failure takes back what it wrote and goes on to the
// caller, whose save rolls back and keeps the form open.
#include "core/GravacaoCadastro.h"
#include "sales/RegrasVendas.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class RegistroLido;
class Transaction;

using Centavos = qint64;

inline const QString kHistoricoVendaTerceiros = QStringLiteral("VENDA DE PRODUTO DE TERCEIROS");
inline const QString kHistoricoParcelaTerceiros = QStringLiteral("VENDA DE PRODUTOS DE TERCEIROS");

struct ItemVendaAgencia {
    int item = 0;
    QString produto;            // CDMRC
    QString lote;
    int pedido = 0;             // NPEDIDO, 0 for none
    double quantidade = 0;
    double preco = 0;           // PRUNIT
    double desconto = 0;
    double comissao = 0;        // COMISSAOPRODVENDA
};

struct ParcelaVendaAgencia {
    int parcela = 1;            // NPARCELA
    QString loja;               // CDLOJA of the instalment
    QDate vencimento;
    Centavos valor = 0;         // the commission
    Centavos valorc = 0;        // the representative's share
    QString meio;               // CDMPG
    int conta = 0;              // CODCONTA
    QString historico = kHistoricoParcelaTerceiros;
    QString documento;          // NDOCUM
    QVariant tipoCheque;
};

// What the agency header gives the posting.
struct VendaAgenciaLancada {
    QString loja;               // the current store
    int numero = 0;             // SEQVENDAST
    QDate data;
    int cliente = 0;            // the buying client
    int clienteReceber = 0;     // the receivable client, 0 for none
    QString nomeCliente;        // the receivables' history: the buying client's name as shown
    QString representante;      // CDCOM
    int credor = 0;             // the creditor of the representative's share
    QString notaFiscal;         // NF: the receivables' NTITULO
    bool gerarFinanceiro = true;    // PARAMETROS.GERARFINANCEIRO is "V"
    QList<ItemVendaAgencia> itens;
    QList<ParcelaVendaAgencia> parcelas;
    QString usuario;
    QDateTime momento;          // invalid: now
    // Told each step of a change's undo as the status line reads it ("STATUS: ..."); may be empty.
    std::function<void(const QString&)> etapa;
    // A change: the stored header as the window read it, checked under the row's lock before
    // anything is written (changed or deleted elsewhere: RegistroLido's message).
    const RegistroLido* lido = nullptr;
};

// The condition that a receivable without the mark (the alias `r` of CONTASARECEBER) is one the
// agency sale of its store and number posted (CondicaoTituloSemMarcaDaVendaAgencia): the agency's
// own test of its rows, which an ordinary sale of the same number uses to leave them alone.
QString TituloSemMarcaDaVendaAgencia(const QString& r);

// What the previous save of a stored agency sale posted, as its header row holds it: the key of
// the undo and of the guard.
struct ChaveVendaAgencia {
    QString loja;
    int numero = 0;
    int credor = 0;             // the stored CDFRN1
    int cliente = 0;            // the stored CDCLIE
    int clienteReceber = 0;     // the stored CDCLIE1
    QString representante;      // the stored CDCOM
    QString notaFiscal;         // the stored NF
};
// The stored header of that store and number; numero is 0 when there is none.
ChaveVendaAgencia LeChaveVendaAgencia(Transaction& transacao, const QString& loja, int numero);

// A stored sale as a change shows it (CarregaTemporarios): its items whose product and store exist,
// in item order, with the product's description; its instalments whose store exists, in
// instalment order.
struct ItemVendaAgenciaLido : ItemVendaAgencia {
    QString descricao;          // MERCAD.DESCRMERC
};
QList<ItemVendaAgenciaLido> LeItensVendaAgencia(Transaction& transacao, const QString& loja, int numero);
QList<ParcelaVendaAgencia> LeParcelasVendaAgencia(Transaction& transacao, const QString& loja, int numero);

// The next agency sale number, taken in the caller's transaction: a save that fails gives it back.
int ProximoNumeroVendaAgencia(Transaction& transacao);

// The instalments of the twelve term edits (empty texts skipped, the others' positions kept as the
// instalment numbers; none filled: one instalment due on the sale date, and prazos[0] becomes "0").
// Each instalment's share of the note total is rounded to the centavo and the first instalment
// generated takes the rounding difference; its commission is the share x percComis / 100 and the
// representative's share the commission x perc / 100, each rounded to the centavo. A term that is
// no number of days is refused (ErroFinanceiro) and nothing is generated.
struct GeracaoParcelasAgencia {
    QString loja;
    int numero = 0;
    QDate data;
    Centavos totalNota = 0;
    double percComis = 0;       // Edt_PercComis
    double perc = 0;            // Edt_Perc
    int conta = 0;              // PARAMETROS.CODCONTAVENDA
    QString meio;               // PARAMETROS.CDMPGVENDA
};
QList<ParcelaVendaAgencia> GeraParcelasAgencia(QStringList& prazos, const GeracaoParcelasAgencia& g);

// The stored agency sale a change replaces (VendaSubstituida and the credit limit are the sales'
// rules, sales/RegrasVendas.h).
VendaSubstituida VendaAgenciaSubstituida(const QString& loja, int numero);

// The message that refuses a change or a deletion of the stored sale: a received receivable, one a
// sales return discounts, or a paid payable among what its save posted. Empty when nothing blocks it.
QString BloqueioDaVendaAgencia(Transaction& transacao, const ChaveVendaAgencia& chave);
// BloqueioDaVendaAgencia's message for a received receivable.
extern const QString kBloqueioRecebidaAgencia;

// The deletion of a stored agency sale, all or none in the caller's transaction (no commit): the
// guard, the audit row for `usuario` (with the client's whole trade name), what its save posted
// (receivables, payables and account entries, whatever the finance parameter says now), its
// items, instalments and header. Nothing of stock, orders or an ordinary sale of the same number
// is touched. A sale deleted elsewhere is refused (ErroDeEntrada), a blocked one (ErroFinanceiro).
void ExcluiVendaAgencia(Transaction& transacao, const QString& loja, int numero, const QString& usuario);

// The posting of an agency sale whose header row is written (AlteraOutrasTabelas). A receivable
// means without a receivable client is refused (ErroFinanceiro) before anything is written.
void LancaVendaAgencia(Transaction& transacao, const VendaAgenciaLancada& venda);

// The undo of what the previous save of the stored sale posted (AlteraOutrasTabelasAlt): its
// receivables, payables and account entries (when the finance is made with the sale), its items
// and its instalments. Refuses (ErroFinanceiro) when BloqueioDaVendaAgencia does.
void DesfazVendaAgencia(Transaction& transacao, const ChaveVendaAgencia& chave, bool gerarFinanceiro,
                        const std::function<void(const QString&)>& etapa = {});

// The save of an agency sale in the caller's transaction, before its one commit. `cabecalho` is the
// header as the editor's field table gives it (CABVENDAST columns); the sale's own fields of
// `venda` (date, clients, representative, creditor, note number) are taken from it, and its
// TOTBOLETO is the note total the credit limits judge. For a new sale both clients active and,
// for a user tied to a representative (venda.usuario), that representative's ("Cliente N não
// encontrado." otherwise); the credit limits of the buying and the receivable client, then for a
// new sale (venda.numero 0) the number (written back into venda.numero), the header row and the
// posting; for a change of the stored sale venda.numero the row as read checked under its lock
// (venda.lido), the guard, the undo, the header row (client, receivable client and representative
// stay as stored) and the posting again. A refusal is an ErroFinanceiro with its message (the
// stale row's is RegistroLido's ErroDeEntrada); any failure leaves the caller to roll back.
// Returns the sale number.
int GravaVendaAgencia(Transaction& transacao, VendaAgenciaLancada& venda, const ValoresCadastro& cabecalho);

// A stored sale with a received instalment: only NF, CDCOM, PERCCOMIS and PERC of `cabecalho` are
// written. The columns it writes are checked against `lido`, when given, under the row's lock first.
void GravaComissaoVendaAgencia(Transaction& transacao, const QString& loja, int numero, const ValoresCadastro& cabecalho,
                               const RegistroLido* lido = nullptr);
