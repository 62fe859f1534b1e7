#pragma once
// The seven writers of a sale's NF-e import text file, as functions of the sale, its stores and the
// connection. The sales list's export buttons reach them through `NotaVendaNfe`: `confere` reads what
// the note needs and refuses, with a message and before anything is numbered or written, a sale that
// would give a wrong note; `monta` builds the note's records under the number the export gave it.
// Every read runs on the connection's transaction, so the note sees what the export has written.
//
// The run's values (the recipient's kept values, the destination lookup, the sums, the item table)
// belong to one `NotaVendaNfe`: two runs share nothing.
#include "fiscal/nfe/DestinoNfe.h"
#include "fiscal/nfe/RegistroNfe.h"
#include "fiscal/nfe/RegistrosComunsNfe.h"
#include "fiscal/nfe/TotaisNfe.h"

#include <QDate>
#include <QVariantMap>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class Database;

namespace nfe {

class RelogioNfe;

enum class EscritorNfe {
    Nfe400,       // GeraNfeTxt400: the reference 4.00 writer
    Corvanti,     // GeraNfeTxtCorvanti
    Fandrovia,    // GeraNfeTxtFandrovia
    SubLimite,    // GeraNfeTxtSubLimite: above the Simples Nacional sub-limit
    Pardumix,     // GeraNfeTxtPardumix: the short 4.00 writer
    Nfe310Nova,   // GeraNfeTxt310Nova
    Nfe310,       // GeraNfeTxt310
};

bool Layout310(EscritorNfe escritor);
// The layout each writer targets, for sales and other movements alike: the 3.10 writers 3.10; the
// sub-limit writer, whose payment record is the general one, 4.00; the others, which write the
// payment in YA and YA01, the free issuer's 4.00.
LayoutNfe LayoutDoEscritor(EscritorNfe escritor);
// The writer of a store's own sales notes, whatever its regime (LOJA.TP1): the reference 4.00 writer
// of the button "Nf-e Simples Nacional Lumb.", which a store over the sub-limit and one of the normal
// regime use too; its layout (the free issuer's 4.00) is the one of every note of the store.
EscritorNfe EscritorDaLojaNfe(const QVariantMap& loja);
// The four writers with the complete 4.00 tax groups.
bool EscritorCompleto(EscritorNfe escritor);

// The sale on which the list stands: the current store (the sale's own rows) and its number.
struct VendaNfe {
    QString loja;
    int nboleto = 0;
};

// What the recipient group keeps for the later records.
struct DestinatarioNfe {
    QString inscricao;    // the recipient's state registration (every writer, by its own rule)
    QString uf;           // CLIENTES.ESTRES (full writers)
    QString consumidor;   // CLIENTES.CONSUMIDOR (full writers)
    QString indicador;    // CLIENTES.INDIEDEST (4.00 writers)
};

// One row of the item table, cut as the layout cuts it.
struct ProdutoNfe {
    int id = 0;
    QString codigo;
    QString nome;         // at most 100 characters
    QString qtd;
    QString valor;
    QString valorTotal;
    QString und;
    QString linha;        // the I record, at most 1000 characters
};

// One item as the loop hands it to the tax records, with its record slots (slot n at n - 1).
struct ItemNfe {
    int numero = 0;              // its place in the note, from 1
    QVariantMap venda;           // the MERCVENDAS row
    QString cdmrc;
    QString cfop;                // MERCVENDAS.CFOP without "."
    QString ncm;
    QString pis;                 // IMPOSTOMERC.TIPOPIS
    QString cofins;              // IMPOSTOMERC.ESPECIECOFINS
    QString situacao;            // the ICMS situation code (full writers: the loop's, then the ICMS group's)
    QString origem;              // IMPOSTOMERC.ORIGMERC (full writers)
    double aliquotaIcms = 0;     // the ICMS rate the ICMS group settles, in per cent (full writers)
    double quantidade = 0;
    double baseIcms = 0;         // the ICMS record's base, its FCP's and the NA record's
    double aliquotaFcp = 0;      // the FCP rate of the ICMS record (0: none written)
    double aliquotaSt = 0;       // the substitution rate of N03 / N10f (0: none written)
    double descontoValor = 0;    // the I record's vDesc: QUANTIDADE x DESCONTO and the header discount's share
    QString descontoTexto;
    QString freteTexto, seguroTexto, outrasTexto;   // the header's shares; empty for "0.00"
    // The item's figures as its records write them: vProd, its discount and the header's shares
    // (discount, freight, insurance, other expenses, IPI), then each record's values.
    ValoresItemNfe valores;
    Decimal base;                // vProd - vDesc + vFrete + vSeg + vOutro (+ vIPI for a non-contributor)
    Decimal baseSt;              // the substitution's: the same with the IPI, whoever buys
    double fcpValor = 0;
    QString fcpTexto;
    std::array<RegistroNfe, 20> vagas;
    std::vector<RegistroNfe> ipi;   // the IPI records after the ICMS slot (3.10 and 4.00, CSOSN 202)
};

// The note's sums. Those the totals record writes as tax totals add the values as their items'
// records write them (rounded), so that each total equals the sum of its items' fields.
struct SomasNfe {
    double desconto = 0;
    double fcp = 0;                   // full writers, every item at the destination's FCP
    double tributosAproximados = 0;   // the items' approximate taxes above zero
    double baseIcms = 0;              // vBC of the N02, N03 and N10 records
    double valorIcms = 0;             // their vICMS
    double fcpIcms = 0;               // vFCP of the N02 records
    double valorSt = 0;               // the N03 items' substitution retained, as written
    double creditoSimples = 0;        // the N10c items' credit, as written
    double percentualCredito = 0;     // their credit percentage
    double baseSt = 0;                // short writers, the base of the N10f items
    bool marcaSt = false;             // short writers, an N10f item was written
    double baseStEscrita = 0;         // vBCST of the N03 and N10f records
    double valorStEscrito = 0;        // their vICMSST
    double partilhaFcp = 0;           // full writers, the NA records' fields 7, 8 and 9
    double partilhaDestino = 0;
    double partilhaRemetente = 0;
    double pis = 0;                   // the Q02 records' values
    double cofins = 0;                // the S02 records' values
};

// One item of a sale's note as the note writes it: its codes and every figure of its records.
struct ItemDaNotaNfe {
    int numero = 0;           // its place in the note, from 1
    QString cdmrc;
    QString situacao;         // the CST (2 digits, normal and sub-limit regimes) or CSOSN (3, Simples)
    QString origem;           // IMPOSTOMERC.ORIGMERC
    QString cfop;             // without "."
    double quantidade = 0;
    double aliquotaIcms = 0;  // the rate of the ICMS record, in per cent
    ValoresItemNfe valores;   // vProd, vDesc, shares, vBC, vICMS, vBCST, vST, vIPI, vPIS, vCOFINS, vTotTrib ...
    QString cor;              // MERCVENDAS.COR, as stored
    double preco = 0;         // MERCVENDAS.PRUNIT, the unit price of I
    double aliquotaFcp = 0;   // the FCP rate of the ICMS record (0: none written)
    int item = 0;             // MERCVENDAS.ITEM
    QString unidade;          // uCom, as written
    double aliquotaSt = 0;    // the substitution rate of N03 / N10f (0: none written)
    QString pis, cofins;      // the PIS and COFINS codes of its Q and S records
};

struct ParcelaNfe {
    int numero = 0;
    QDate vencimento;
    double valor = 0;
    QString meioNfe;   // tPag of its payment means
};

class NotaVendaNfe {
public:
    // Without a clock, the workstation's.
    NotaVendaNfe(EscritorNfe escritor, Database& db, VendaNfe venda, const RelogioNfe* relogio = nullptr);

    // Reads the sale, its stores, its client and its items and refuses (ErroDeEntrada with the
    // message) a sale whose client has no row, an item whose ICMS situation the rules do not settle
    // or whose code has no ICMS record, or, in the full writers, whose product has no tax row.
    // Writes nothing.
    void confere();
    // The note's records under `numero` (the number text). Refuses what `confere` refuses. The full
    // writers write each item's ICMS rate back to the sale's items in the connection's transaction,
    // to be committed with the export's number; a run that fails takes its write-backs back.
    ArquivoNfe monta(const QString& numero);

    // The tax records of the later groups fill an item's slots here, after its I record.
    void defineTributosDoItem(std::function<void(NotaVendaNfe&, ItemNfe&)> tributos) { tributos_ = std::move(tributos); }

    EscritorNfe escritor() const { return escritor_; }
    Database& banco() const { return db_; }
    const QVariantMap& cabecalho() const { return cabecalho_; }
    const QVariantMap& loja() const { return loja_; }
    const QVariantMap& cliente() const { return cliente_; }
    QString lojaEmissora() const;
    const DestinatarioNfe& destinatario() const { return destinatario_; }
    const DestinoNfe& destino() const { return destino_; }
    const SomasNfe& somas() const { return somas_; }
    const std::vector<ProdutoNfe>& produtos() const { return produtos_; }
    const std::vector<QVariantMap>& itensDaVenda() const { return itens_; }
    // The store's regime, read with the sale.
    RegimeNfe regime() const { return regime_; }
    // After `monta`: each item as its records wrote it, and the note's totals.
    const std::vector<ItemDaNotaNfe>& itensDaNota() const { return itensDaNota_; }
    const TotaisNfe& totaisDaNota() const { return totais_; }
    // After `monta`: the days of dhEmi and of dhSaiEnt.
    const QDate& emissao() const { return emissao_; }
    const QDate& saida() const { return saida_; }

private:
    void le();
    void identificacao(ArquivoNfe& arquivo, const QString& numero);
    void emitente(ArquivoNfe& arquivo);
    void destinatario(ArquivoNfe& arquivo);
    void itens(ArquivoNfe& arquivo);
    // The writers with the destination share of an interstate final consumer's items (NA, W04).
    bool comPartilha() const;
    // The ICMS rate the note writes for an item: the sale's, or the one the full writers settle
    // (interstate, RJ), which they keep on the sale (`grava`).
    double aliquotaDaNota(const QVariantMap& item, const QString& origem, bool* grava) const;
    // The ICMS code of an item, by the one rule of every writer (CodigoIcmsDoItemNfe); refuses, in
    // the full writers and the short 4.00 one, a product without a tax row.
    QString situacaoIcms(const QVariantMap& item) const;
    void grupoIcms(ItemNfe& item);
    // The destination share of an interstate consumer's item (full writers).
    void partilha(ItemNfe& item);
    void pisCofins(ItemNfe& item);
    void totais(ArquivoNfe& arquivo);
    void transporte(ArquivoNfe& arquivo);
    std::vector<ParcelaNfe> parcelas() const;
    // GeraNfeTxt310Nova's invoice records, between the items and the totals.
    void cobrancaAntecipada(ArquivoNfe& arquivo);
    // Billing, payment and the additional information.
    void fechamento(ArquivoNfe& arquivo, const QString& numero);
    RegistroNfe registroH(const ItemNfe& item, const QVariantMap& produto) const;
    RegistroNfe registroI(const ItemNfe& item, const ProdutoNfe& produto) const;

    EscritorNfe escritor_;
    Database& db_;
    VendaNfe venda_;
    const RelogioNfe* relogio_;
    bool lido_ = false;
    QVariantMap cabecalho_, loja_, cliente_;
    std::vector<QVariantMap> itens_;
    DestinatarioNfe destinatario_;
    DestinoNfe destino_;
    SomasNfe somas_;
    std::vector<ProdutoNfe> produtos_;
    std::function<void(NotaVendaNfe&, ItemNfe&)> tributos_;
    RegimeNfe regime_ = RegimeNfe::Simples;
    bool contribuinte_ = false;   // the buyer takes a Simples item's credit (ContribuinteDaVenda)
    std::vector<ItemDaNotaNfe> itensDaNota_;
    TotaisNfe totais_;
    QDate emissao_, saida_;
};

// A sale's note as the writer would write it now, without writing anything: its regime, each item
// with its codes and figures (the records' values, the header's shares), the summed figures and the
// note's total (vNF). What the writer would keep on the sale (the settled ICMS rates) is taken back.
// The fiscal books build the records of the store's own notes from exactly these figures. Refuses
// (ErroDeEntrada) what the writer refuses.
struct NotaDaVendaNfe {
    RegimeNfe regime = RegimeNfe::Simples;
    std::vector<ItemDaNotaNfe> itens;
    ValoresItemNfe soma;   // field by field, the sum of the items
    Decimal vNF;
};
NotaDaVendaNfe ItensDaNotaVendaNfe(Database& db, const VendaNfe& venda, EscritorNfe escritor = EscritorNfe::Nfe400);

// The client's sale of that number (CDLOJA, CHV_NFE, CANCELADO), this store's first: a sale's number is its
// store's own. Empty when the client has none.
QVariantMap VendaDoClienteNfe(Database& db, qint64 venda, const QVariant& cliente, const QString& loja);

// What the client paid for each unit of a sale's item (MERCVENDAS.ITEM, or the first row of the
// product when `item` is 0; CDMRC and COR) as the sale's note declared it as issued (the recorded
// authorised file, else the items its export kept), or, for a note exported before they were kept,
// as the writer of the store's regime builds it today: the item's value less its
// discounts, plus the freight, insurance, other expenses, IPI and substitution charged on it, over
// the quantity sold, to the cent. Empty for an item the note does not carry or a sale whose note
// the writer refuses. Writes nothing.
std::optional<Decimal> PrecoPagoNaVendaNfe(Database& db, const VendaNfe& venda, int item, const QString& cdmrc,
                                           const QString& cor);

} // namespace nfe
