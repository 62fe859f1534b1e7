#pragma once
// The money rules of the sale header, beside its form and without windows: how the payment terms
// split the note total into instalments, and the products and note totals. Amounts are exact
// decimals of two places (db/Decimal.h), rounded half up to the cent.
#include "db/Decimal.h"
#include "products/SituacaoIcms.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>
#include <vector>

class Database;

// An amount in cents as a decimal of two places.
inline Decimal CentavosVenda(qint64 centavos) { return Decimal(centavos, 2); }
// A typed or shown amount ("1.234,56", "-0,5"; empty is 0) at two decimals, half up; nullopt
// when the text is no number.
std::optional<Decimal> ValorDoTextoVenda(const QString& texto);
// What a money edit reads (its ValorExato(2): the edit's own exact reading of what it shows, typed
// or not) as an amount of two decimals; 0 when it reads no number.
Decimal ValorDoCampoVenda(const std::optional<Decimal>& lido);
// "1.234,56": thousands points, the decimal comma, two decimals.
QString FormataValorVenda(const Decimal& valor);

// One instalment the terms give.
struct ParcelaDoPrazo {
    int numero = 0;     // the term it comes from, 1 to 12
    int dias = 0;       // days after the sale date
    Decimal valor;      // two decimals
};

// What the twelve terms give for a note total.
struct ParcelasDosPrazos {
    QList<ParcelaDoPrazo> parcelas;
    bool semPrazo = false;     // no term was filled: one instalment of the whole total, due that day
    QString mensagem;          // a term that is no number of days; nothing is generated then
};

// The note total split evenly among the filled terms (texts, blank = no term): each instalment
// the total divided by their number, rounded half up to the cent, and what that leaves over (or
// short) on the first instalment generated, whichever term it is, so that they always add up to
// the total. No term filled gives one instalment numbered 1, due on the sale date.
ParcelasDosPrazos ParcelasDaVenda(const QStringList& prazos, const Decimal& total);

// One item row as the totals read it.
struct LinhaTotalVenda {
    double quantidade = 0;
    Decimal preco;        // unit price
    Decimal desconto;     // discount per unit, money
};
// The products total: the sum of each item's value as its NF-e writes it, price x quantity less
// discount x quantity, each rounded half up to the cent (a negative price or discount counting 0),
// so that the note's total and the receivables are one figure: 2 x (2,5 x 10,00 - 2,5 x 0,01) is
// 2 x (25,00 - 0,03) = 49,94.
Decimal TotalDosProdutosVenda(const QList<LinhaTotalVenda>& linhas);

// A figure of the sale's header (a discount, freight, insurance, other expenses, IPI) shared among
// its items in proportion to their `valores`: each share rounded to the cent, the last item taking
// what rounding leaves, so that the shares always add up to the figure exactly. Items without value
// all take nothing but the last, which takes the whole figure; no items, no shares.
std::vector<Decimal> PartilhaPorValorVenda(const Decimal& figura, const std::vector<Decimal>& valores);

// The buyer's ICMS-contributor indicator as the NF-e declares it (indIEDest): the stored indicator
// ("1", "2", "9") where it fits the recipient; a person (`pessoa`) is no contributor ("9", not "2")
// unless the register calls it one with a registration; without a registration "1" cannot stand and
// an empty indicator is "9"; with one, an empty indicator is "1".
QString IndicadorIeVenda(const QString& gravado, bool pessoa, const QString& inscricao);
// Whether the buyer is an ICMS contributor as the note declares it (indIEDest "1"), the buyer a
// Simples item's credit goes to (SituacaoIcmsDoItem). `cliente` holds INDIEDEST, TIPO and INSCEST.
bool ContribuinteDaVenda(const QVariantMap& cliente);
// Whether the sale's IPI is inside the ICMS base: for a buyer who is no ICMS contributor or buys for
// its own use (LC 87/96 art. 13 par. 2). `cliente` holds its CLIENTES columns INDIEDEST, TIPO,
// INSCEST and CONSUMIDOR.
bool IpiNaBaseDaVenda(const QVariantMap& cliente);
// Whether the buyer is the goods' final consumer (the note's indFinal "1"): the same buyer whose base
// bears the IPI; a registered contributor who resells is none ("0").
bool ConsumidorFinalDaVenda(const QVariantMap& cliente);

// The ICMS rate an item of the sale is sold at: the client's (the header's "ICMS %") where it has one
// above 0, else the product's sale rate (IMPOSTOMERC.ICMSVENDA, the product editor's "ICMS Venda %"),
// 0 where neither is; a typed item and an order's item brought into the sale alike.
double AliquotaIcmsDoItemVenda(Database& db, double doCabecalho, const QString& produto);

// An item as the header's figures are shared over it.
struct ItemPartilhaVenda {
    Decimal valor;                   // its value as TotalDosProdutosVenda takes it
    Decimal frete, seguro, outras;   // what the item carries of its own (a sale of orders)
};
// The header's figures as the sale keeps them.
struct CabecalhoPartilhaVenda {
    Decimal desconto;                     // CABVENDAS.DESCACRES; negative, an amount added
    Decimal frete, seguro, outras, ipi;
    bool ipiNaBase = false;               // the buyer bears the IPI inside the ICMS base
};
// What one item takes of the header, and the base its ICMS and substitution are computed on.
struct PartesDoItemVenda {
    Decimal desconto;                // its share of the header discount
    Decimal frete, seguro, outras;   // its own plus its share of what the header has beyond the items'
                                     // own; an amount added (a negative discount) counts as other expenses
    Decimal ipi;
    Decimal base;                    // valor - desconto + frete + seguro + outras (+ ipi where it is in the base)
    Decimal baseSt;                  // the substitution's base: the same with the IPI, whoever buys
};
// The header shared over the items by PartilhaPorValorVenda: the NF-e declares these shares on its
// items and the sales window computes the substitution on the same bases, so that the window's
// total, the receivables and the note are one figure.
std::vector<PartesDoItemVenda> PartesDoCabecalhoVenda(const std::vector<ItemPartilhaVenda>& itens,
                                                      const CabecalhoPartilhaVenda& cabecalho);

// An item row with its ICMS rates, as the substitution value reads it.
struct LinhaSubstituicaoVenda {
    LinhaTotalVenda linha;
    double icms = 0;               // the item's own rate, percent with its two decimals; empty counts 0
    double icmsSubstituicao = 0;   // the product's substitution rate (IMPOSTOMERC.ICMSSUBSTITUICAO)
    bool substituida = true;       // the product is under substitution; the others only take their shares
    Decimal frete;                 // the item's own freight (a sale of orders)
    bool proprio = false;          // its record declares its own ICMS (DeclaraIcmsProprio)
};
// The substitution rate (IMPOSTOMERC.ICMSSUBSTITUICAO) of an item whose code retains the substitution
// on a note of a store of `regime` to this buyer: the code the item is declared under
// (SituacaoIcmsDoItem, `contribuinte` as ContribuinteDaVenda, the item's CFOP) and its record
// (RetemSubstituicao), so that the window's total and every note of the sale agree. None for a
// product without its tax row (`imposto` empty) or whose code retains none. `imposto` holds the
// product's ESPECIETRIB, CST and ICMSSUBSTITUICAO.
std::optional<double> TaxaSubstituicaoDoItemVenda(RegimeIcms regime, const QVariantMap& imposto, bool contribuinte,
                                                  const QString& cfop);
// The record of the ICMS group an item of the product takes on the sale's note, by the same code
// (SituacaoIcmsDoItem over RegistroIcmsDoCodigo); Nenhum for a product without its tax row. `imposto`
// holds the product's ESPECIETRIB and CST.
RegistroIcms RegistroIcmsDoItemVenda(RegimeIcms regime, const QVariantMap& imposto, bool contribuinte, const QString& cfop);
// The ICMS of a base at a rate (percent with its two decimals), half up to the cent once: 27,50 at
// 12 % is 3,30. An item's own ICMS on the sale's window and on every note, and the two ICMS its
// substitution is the difference of.
Decimal IcmsDaBaseVenda(const Decimal& base, double aliquota);
// The substitution an item of value `base` retains: the ICMS of the base at the substitution rate
// less its own ICMS at its own rate, each rounded half up to the cent, never below zero. 20,00 at
// 17,5 % with an own 12 % is 3,50 - 2,40 = 1,10. The sale's window total, its receivables and its
// note all take it from here, so that the three never differ.
Decimal SubstituicaoDoItemVenda(const Decimal& base, double icms, double icmsSubstituicao);
// The same where the substitution's base is not the own ICMS's: the IPI is in the substitution base
// whoever buys, and in the own base only for a buyer who bears it (IpiNaBaseDaVenda). 100,00 at an
// own 12 % with 10,00 of IPI to a reseller: 110,00 at 18 % less 12,00 is 7,80.
Decimal SubstituicaoDoItemVenda(const Decimal& base, const Decimal& baseSt, double icms, double icmsSubstituicao);
// The ICMS-substitution value of a sale: the sum of SubstituicaoDoItemVenda over the rows under
// substitution, each on its base from PartesDoCabecalhoVenda (the header shared over every row
// given, so the caller gives all the sale's rows).
Decimal SubstituicaoDaVenda(const QList<LinhaSubstituicaoVenda>& linhas, const CabecalhoPartilhaVenda& cabecalho = {});
// The own ICMS of a sale as its note declares it: over the rows whose record declares it
// (`proprio`, DeclaraIcmsProprio), the sum of their bases from PartesDoCabecalhoVenda and the sum of
// each base's ICMS at the row's own rate (IcmsDaBaseVenda), the note's vBC and vICMS.
struct IcmsProprioVenda {
    Decimal base;
    Decimal icms;
};
IcmsProprioVenda IcmsProprioDaVenda(const QList<LinhaSubstituicaoVenda>& linhas, const CabecalhoPartilhaVenda& cabecalho = {});
// The money a percentage takes of a value, half up to the cent.
Decimal PercentualDaVenda(const Decimal& percentual, const Decimal& valor);
// The same of two amounts read as floating point (a report's fields), each taken to the cent first;
// 0 for a percentage that is not above 0.
Decimal PercentualDaVenda(double percentual, double valor);
// The SQL sum of the money a percentage takes of an amount over a group's rows, to the cent: the
// rows' exact products (two amounts of two places keep their four), summed, and a hundredth of the
// sum rounded half away from zero to the cent in the statement (NUMERIC(18,2)) as
// PercentualDaVenda rounds one amount; never each row's product divided by 100, which Firebird cuts
// to four places before it adds them. `valor` and `percentual` are the statement's own column
// expressions, never outside input.
QString SqlSomaPercentualVenda(const QString& valor, const QString& percentual);
// The SQL sum of the same money rounded to the cent on each row first, as a list that prints a line
// per row adds its lines: the total of a group's lines is their sum, never a cent apart.
QString SqlSomaPercentualPorLinhaVenda(const QString& valor, const QString& percentual);

// The commission of a sale. Its base (SqlBaseComissaoVenda, the one rule every commission report
// reads) is the goods after their own discounts and the header's discount, without the freight or
// any other charge, less what its returns took back of the goods, never below zero; each item
// carries its representative's rate. Where every item has the one rate, the sale's commission is
// the base at that rate, to the cent, shared among the items by their values (PartilhaPorValorVenda);
// otherwise each item's share of the base at its own rate, and the sale's their sum. Either way
// the sale's commission and its items' add up to each other.
struct ItemComissaoVenda {
    Decimal valor;        // as TotalDosProdutosVenda takes it
    Decimal percentual;   // MERCVENDAS.COMISSAOPRODVENDA
};
struct ComissaoVenda {
    Decimal base;
    Decimal comissao;
    std::vector<Decimal> bases, comissoes;   // per item
};
ComissaoVenda ComissaoDaVenda(const std::vector<ItemComissaoVenda>& itens, const Decimal& base);
// The base of the same rule in a statement over the sale header `cabecalho` (a CABVENDAS alias of
// the statement, never outside input): its items' values as written, less a positive DESCACRES,
// less the value of its returned items (DEVMERCVENDAS of the store by NBOLETOVENDA).
QString SqlBaseComissaoVenda(const QString& cabecalho);

// The values of the header that make the note total.
struct ValoresDaNota {
    Decimal produtos;
    Decimal desconto;
    Decimal frete;
    Decimal seguro;
    Decimal substituicao;     // value of the ICMS substitution
    Decimal outrasDespesas;
    Decimal ipi;
};
// products - discount + freight + insurance + substitution + other expenses + IPI.
Decimal TotalDaNotaVenda(const ValoresDaNota& v);

// ------------------------------------------------------------------ the credit limit
// The ordinary sale and the agency sale judge it alike, at their form's check and again, under the
// client's lock, where their posting writes the receivables.
class QDate;
class Transaction;

// The stored sale a change replaces: its own receivables (CondicaoTitulosDaVenda of its store,
// number, origin and unmarked rows) are what the change takes back.
struct VendaSubstituida {
    QString loja;
    int numero = 0;             // 0: a new sale, nothing replaced
    QString origem;             // OrigemFinanceira of its rows
    QString semMarca;           // which of the unmarked rows are its own
};

// The credit limit of a client (CLIENTES.LIMCRED, none when 0): what the client will owe, the open
// receivables due in the month of the sale date (less those of the sale a change replaces) plus
// the note total in cents, may reach it, not pass it. Empty when the sale passes, else the message
// naming the limit.
QString LimiteDeCreditoExcedido(Transaction& transacao, int cliente, const QDate& data, qint64 totalNota,
                                const VendaSubstituida& substituida = VendaSubstituida());
// The rows of the clients whose limit a posting judges, locked until its commit (in ascending
// order, each once; 0 is none), before what they owe is read: a second workstation's sale to any
// of them waits for this one's commit, or fails on the lock.
void TravaClientesDoLimite(Transaction& transacao, QList<int> clientes);
