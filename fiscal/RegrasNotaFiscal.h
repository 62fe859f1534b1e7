#pragma once
// The rules of the paper fiscal notes that both note families share: the sale's notes
// (CABNOTAFISCAL, MERCNOTAFISCAL, PARCNOTAFISCAL, tied to a CABVENDAS row) and the other outgoing
// notes (the ...OUT tables, NBOLETO 0, tied to nothing). One numbering from the store's counter,
// one number check over both header tables, one save of header, items and instalments with the
// sale's links and the cancellation, and one ICMS computation.
//
// Invariants of the save (GravaNotaFiscal): every statement runs in the caller's transaction and
// the caller commits once, so a save either stays whole or leaves nothing, the counter included;
// a note number is never held by two notes of one store, in either table, even when two
// workstations save it at once; a note is born pending;
// only a sale note links to its sale and receivables, and a cancellation unlinks only its own sale.
#include "core/GravacaoCadastro.h"
#include "db/Decimal.h"

#include <QDate>
#include <QList>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

class Database;
class RegistroLido;
class Transaction;

enum class FamiliaNota { Venda, Outras };

struct TabelasNota {
    const char* cabecalho;
    const char* itens;
    const char* parcelas;
};
TabelasNota TabelasDaFamilia(FamiliaNota familia);

// ------------------------------------------------------------------ numbering

// The store's counter advanced in the saving transaction: the new note's number.
int PegaProximaNota(Transaction& transacao, const QString& loja);
// The counter's next number as text, not taken (the lists' preview); empty without a parameters row.
QString mostraProximaNota(Transaction& transacao, const QString& loja);
// A note of the store already has this number, as a sale note or as an other outgoing note.
bool NumeroNotaUsado(Transaction& transacao, const QString& loja, int nf);
// Enters the number in the store's register of used numbers (NUMEROSNOTAFISCAL), whose key
// refuses it, with "Número de nota já utilizado", while a note of the store holds it or another
// workstation's uncommitted save took it. The delete of a note gives its number back.
void ReservaNumeroNota(Transaction& transacao, const QString& loja, int nf);
void LiberaNumeroNota(Transaction& transacao, const QString& loja, int nf);

// ------------------------------------------------------------------ the sale of a note

// Why the store's sale `nboleto` cannot get a new note (the text the editor shows), or nothing
// when it can: it must be a sale of the store without a pending or issued note; a sale whose
// only notes were cancelled is offered again.
std::optional<QString> RecusaVendaDaNota(Transaction& transacao, const QString& loja, int nboleto);

// ------------------------------------------------------------------ the save

struct ItemNota {
    int item = 0;
    QString cdmrc;
    double quantidade = 0;
    Decimal prunit{0, 2};
    Decimal desconto{0, 2};
    QString cfop;
    QString clasfiscal;
    QString sittributaria;
};

struct ParcelaNota {
    int nparcela = 0;
    QString cdmpg;
    QDate dtvenc;
    Decimal valor{0, 2};
    QVariant codconta;     // null when none
};

struct GravacaoNota {
    FamiliaNota familia = FamiliaNota::Venda;
    QString loja;
    int nboleto = 0;                  // the sale; 0 for an other outgoing note
    bool inclusao = true;
    bool numeracaoDigitada = false;   // PARAMETROS.TIPONOTA "1"
    int nf = 0;                       // the typed number (include), the note's number (alter)
    // The header as the editor's field table gives it (CFOP, MODELO, CDCLIE, dates, amounts,
    // carrier, volumes, OBS1..OBS4, SERIE, CONTAFRETE, STATUS; CDFRN for an other note), a null for
    // an empty edit. STATUS is "P", "E" or "C" (an include always writes "P"); the key, E_S and
    // TIPONOTA are the rule's own.
    ValoresCadastro cabecalho;
    // The stored header as the editor read it (an alteration): compared, under the row's lock,
    // before anything is written; a note changed or deleted at another workstation is refused.
    const RegistroLido* lido = nullptr;
    // The save's stamp (USUARIOALT, DATAALT), written at every save and compared with the note as
    // read: an item or instalment changed at another desk changes it. An invalid moment: now.
    QString usuario;
    QDateTime momento;
    QList<ItemNota> itens;
    QList<ParcelaNota> parcelas;
};

// Writes the note in the caller's transaction and returns its number. Include: the typed
// number (refused with "O número da nota já existe." when a note of the store has it) or the
// counter's next; for a sale note the sale is checked again (RecusaVendaDaNota). Alter: the
// header as read checked first (`lido`), then rewritten, its key and TIPONOTA untouched. A status "C" on a stored sale note unlinks the
// note's sale (NF) and its receivables (NTITULO) first; any other sale note links them: under
// typed numbering the sale's TIPONOTA "1" and NF and the receivables' NTITULO, under the counter
// only NTITULO. Then every item and instalment row of the note is written again.
// Throws ErroDeEntrada on a refusal, DbError on a failing statement; the caller rolls back.
int GravaNotaFiscal(Transaction& transacao, const GravacaoNota& nota);

// The note's number (empty: cleared) on the sale's own receivables, with `somenteDaNota` only on
// those that carry that number now: an agency sale of the same store and number keeps its own.
int CarimbaNotaNaVenda(Transaction& transacao, const QString& loja, int nboleto, const QString& ntitulo,
                       const QString& somenteDaNota = QString());

// ------------------------------------------------------------------ ICMS

// What the computation reads: the rate pair of the store's state and the client's, and the
// client's kind and regime.
struct DadosIcms {
    // r: ICMS_VENDA_PJ for a legal person, ICMS_VENDA_PF otherwise, in percent with its two decimals
    // (a state's 17,5 % stays 17,5: rounded to a whole rate it would tax the note at 18 %)
    double aliquota = 0;
    double substituicao = 0;   // s: SUBSTITUICAO, in percent with its two decimals
    bool pessoaJuridica = false;
    bool suframa = false;
    bool linhaIcms = false;    // the ICMS table has a row for the pair of states
};
DadosIcms LeDadosIcms(Database& db, const QString& loja, const QVariant& cdclie);

struct EntradaIcms {
    DadosIcms dados;
    Decimal totalLabel{0, 2};      // T: the products' total of the items (less the sale's discount)
    Decimal totalProdutos{0, 2};   // P: the products' total edit
    // Freight, insurance, other costs and IPI as typed; nullopt for an empty edit.
    std::optional<Decimal> extras[4];
};

struct ResultadoIcms {
    Decimal baseIcms{0, 2};
    Decimal valorIcms{0, 2};
    Decimal baseSubst{0, 2};
    Decimal valorSubst{0, 2};
    Decimal totalProdutos{0, 2};
    Decimal totalNota{0, 2};
    Decimal extras[4];             // each extra as the edit then shows it (0,00 for an empty one)
};

// SUFRAMA: ICMS base and value 0, products T - 7 %, ST base 1,25 T, ST value 17 % of it, total =
// products + ST value + extras. Legal person: rate 0 or less, every base 0 and total P + extras;
// above 0, base P and value P x r / 100, with s the ST base 1,25 T and ST value ST base x s / 100
// minus the ICMS value, added to the total. Natural person: base P, value P x r / 100, no ST.
ResultadoIcms CalculaIcms(const EntradaIcms& entrada);
