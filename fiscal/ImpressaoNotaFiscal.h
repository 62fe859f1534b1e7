#pragma once
// The paper fiscal note printed on the store's pre-printed forms: every field of the note as text
// at the position the store's print layout (CONFIGURANOTAFISCAL) gives it, in 1/96 inch from the
// top-left corner of its part (upper part, one line per item, lower part), on Letter paper.
//
// One print family serves both kinds of note (a sale's note and an other outgoing note) in three
// forms: the plain form, the six-line form (instalments and the amount in words in the upper
// part) and the CFOP form (each item's CFOP and taxes, the note's taxes computed from its items,
// subtotals per CFOP and rate). The note list owns the run's counters and hands them to the form;
// the form reads the note through a small source (which tables, which store, sale and number).
#include "fiscal/RegrasNotaFiscal.h"
#include "platform/Report.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

class Query;
class Transaction;

// Which pre-printed form.
enum class FormularioNota { Simples, SeisLinhas, Cfop };

// The note to print: its family and key.
struct NotaImpressa {
    FamiliaNota familia = FamiliaNota::Venda;
    QString loja;
    int nboleto = 0;
    int nf = 0;
};

// The counters of one printing run, owned by the note list.
struct ContadoresImpressaoNota {
    int ItensPagina = 0;
    int ItensImpressos = 0;
    int TotalItensNota = 0;
    double DescontoNota = 0;
    double PesoBrutoNota = 0;
    double PesoLiquidoNota = 0;
    double ProdutosNota = 0;
};

// The taxes the CFOP form computes from the items while it lays the note out; the issue stores
// them in the note's header once the paper is confirmed.
struct TotaisNotaCfop {
    bool calculados = false;
    double baseIcms = 0, icms = 0, baseSubst = 0, icmsSubst = 0, ipi = 0;
    double totalNota = 0;   // products + IPI + ST + freight + insurance + other costs
};

// One line of the CFOP form's subtotal block.
struct SubtotalCfop {
    QString cfop;
    double icms = 0;
    double totalProduto = 0;
    double valor = 0;
};
// The block's text: "5409 - 100,00 - 18,00% - 18,00", the first row followed by two spaces and
// every further row joined by a comma and two spaces.
QString TextoSubtotaisCfop(const QList<SubtotalCfop>& linhas);

// An amount as the forms print it: "1.234.567,89".
QString ValorNota(double valor);
// The note number left-padded with zeros to six characters.
QString NumeroNota(int nf);

class TImpressaoNotaFiscal {
public:
    TImpressaoNotaFiscal(Transaction& transacao, const NotaImpressa& nota, FormularioNota formulario,
                         ContadoresImpressaoNota& contadores);
    ~TImpressaoNotaFiscal();
    TImpressaoNotaFiscal(const TImpressaoNotaFiscal&) = delete;
    TImpressaoNotaFiscal& operator=(const TImpressaoNotaFiscal&) = delete;

    // Reads the note, its client, items and instalments and the store's layout row, and lays out
    // the report's bands. Throws ErroDeEntrada when the note is gone or the store's printer model
    // names no layout row.
    void Prepara();

    report::Report QuickRep1;
    // Filled by the CFOP form each time the report is laid out.
    TotaisNotaCfop Totais;

    FormularioNota formulario() const { return formulario_; }
    const QVariantMap& nota() const { return nota_; }

private:
    struct Campos;
    void MontaCabecalho();
    void MontaDetalhe();
    void MontaSumario();
    void MontaRodape();
    QStringList LinhasParcelas() const;
    void PoeParcelas(report::Band& banda);
    QString Texto(const char* coluna) const;
    QString TextoCliente(const char* coluna) const;
    double Numero(const char* coluna) const;
    int Esq(const QString& prefixo) const;
    int Alt(const QString& prefixo) const;
    QFont Fonte(const char* nome, const char* tamanho) const;
    report::Label& Campo(report::Band& banda, const char* nome, const QString& prefixo, const QString& texto,
                         const QFont& fonte);

    Transaction& transacao_;
    NotaImpressa chave_;
    FormularioNota formulario_;
    ContadoresImpressaoNota& contadores_;
    QString cabecalho_, tabelaItens_, tabelaParcelas_;
    std::unique_ptr<Query> itens_;
    std::unique_ptr<Campos> campos_;
    QVariantMap nota_;       // the header
    QVariantMap cliente_;    // the note's client
    QVariantMap layout_;
    QVariantMap transportador_;
    QString nfNumero_;
    QString tipoDocumento_;  // the sale's TBOLETO
    int registrosPagina_ = 0;
    std::optional<double> aliquotaEstado_;
    QList<QVariantMap> parcelas_;
    QList<SubtotalCfop> subtotais_;
};
