#pragma once
// The other movements of a store: a CABVENDAS row of TBOLETO "C" with its items in MERCVENDAS and
// no instalments, whose items move the store's stock up or down by the E_S of the movement code
// the user chose (an entry for "E", an exit for anything else and for a code MOVIM lacks), when
// the header says so ("Movimentar produtos ?" = "Sim", APAGACORT "0").
//
// Every routine here runs in the caller's transaction and commits nothing; the stock goes through
// the one posting service (stock/LancamentoEstoque.h) under the movement's own document key, so a
// change or a deletion takes back exactly what the movement posted, as stored: its stored code and
// stored flag, whatever the form shows now.
#include "core/GravacaoCadastro.h"
#include "db/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

class RegistroLido;
class Transaction;
struct DocumentoEstoque;

inline constexpr char TipoBoletoOutraMovimentacao[] = "C";

// The document key of the movement's ledger rows.
DocumentoEstoque DocumentoOutraMovimentacao(const QString& loja, int numero);

// One item as the header's table holds it.
struct ItemOutraMovimentacao {
    int item = 0;
    QString cdmrc;
    QString cor;
    double quantidade = 0;
    double prunit = 0;
    double frete = 0;
    QString cfop;
    QVariant icms;       // null when blank
    QVariant ipiperc;    // null when blank
    double ipivalor = 0;
};

// The products total: the sum of quantity x price, rounded once to the cent, plus the IPI
// returned of every item.
Decimal TotalOutraMovimentacao(const QList<ItemOutraMovimentacao>& itens);
// What SUBTOTAL stores: the total less the freight and the IPI returned of the header.
Decimal SubtotalOutraMovimentacao(const Decimal& total, const Decimal& frete, const Decimal& ipiDevolvido);

// One save of the header form.
struct GravacaoOutraMovimentacao {
    QString loja;
    int numero = 0;             // 0: a new movement, numbered by GEN_BOLETOVENDAS
    // The header as the editor's field table gives it (CABVENDAS columns). The rule writes its own
    // key, kind, totals (TOTBOLETO, SUBTOTAL from the items, FRETE and OUTRASDESP) and who and when;
    // a value given for one of them is left out.
    ValoresCadastro colunas;
    QList<ItemOutraMovimentacao> itens;
    QString usuario;
    // A change: the header as the form read it, compared under the row's lock before anything is
    // written; a row changed or deleted elsewhere since is refused.
    const RegistroLido* lido = nullptr;
};

// Inserts or updates the header; on a change undoes the stored movement (its stock, its ledger
// rows, its items); inserts the items and, when APAGACORT is "0", posts them. Returns the number.
int GravaOutraMovimentacao(Transaction& transacao, const GravacaoOutraMovimentacao& g);

// Deletes one stored item at once: its stock given back when the stored movement moved stock,
// its ledger rows and its MERCVENDAS row gone, and the header's TOTBOLETO and SUBTOTAL rewritten
// from the items left with the stamp (USUARIOALT, DATAALT: `momento`, now when not given). With
// `lido` (the header as the editor read it) those columns are compared first under the row's
// lock: a movement changed at another workstation is refused (ErroDeEntrada) before anything is
// written; so is an item of a movement whose note is in force (RecusaExclusaoDaNotaEmVigor). False
// when the item was no longer stored (nothing changed).
bool ExcluiItemOutraMovimentacao(Transaction& transacao, const QString& loja, int numero, int item,
                                 const RegistroLido* lido = nullptr, const QString& usuario = QString(),
                                 const QDateTime& momento = QDateTime());
// The header's columns that deletion writes.
QStringList ColunasDaExclusaoItemOutraMov();

// Deletes a stored movement: its stock given back, its ledger rows, items and header gone. One
// whose note is in force is refused (RecusaExclusaoDaNotaEmVigor) before any write.
void ExcluiOutraMovimentacao(Transaction& transacao, const QString& loja, int numero);

// The sale CFOPs an other movement may not use.
bool CfopDeVenda(const QString& cfop);
