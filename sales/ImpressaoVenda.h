#pragma once
// The three printouts of a sale from the sales list: the mirror "Espelho da Fatura" and the trade
// bill "DUPLICATA" on the band engine (A4 previews), and the collection sheet of the marked sales,
// fixed-pitch text pages on the default printer. The header values are worked out by one
// function for all three, from the list's row of the sale (its client's columns included) and
// the current store's row.
#include "db/Decimal.h"
#include "platform/Report.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class DataSet;
class Database;
class Query;
class QWidget;

struct CabecalhoImpressaoVenda {
    QString meioPagamento;      // of the sale's first instalment
    QString operacao;           // OPFISCAL.DESCROP of the sale's CFOP
    QString representante;      // COMIS.NOMECOMIS
    QString emissao;            // "Data de Emissão, 05 de março de 2024"
    QString lojaNome, lojaRua, lojaLugar, lojaTelefones, lojaCnpj, lojaInscricao, lojaEmail, lojaSite;
    QString clienteDocumento;   // CNPJ of a legal person, else CPF, formatted
    QString clienteRua, clienteBairro, clienteCidade;   // the bill's drawee block
    QString clienteEndereco;    // the main address, from CLIENTES
    QString entrega;            // the delivery address by the client's marks
    QString cobranca;           // the billing address by the client's marks
    QString tipoFrete;          // "CIF", "FOB", "Sem frete"
    QString extenso;            // TOTBOLETO in words
};

// QryEmpresa: the store's LOJA row with BAIRRO.BAIRRO and CIDADE.CIDADE.
void AbreEmpresaVenda(Query& empresa, const QString& loja);
// The sale's items (MERCVENDAS of its store and kind with MERCAD's columns and IMPOSTOMERC.NCM),
// by product code for the mirror, else by item.
void AbreItensImpressaoVenda(Query& itens, const QString& loja, int boleto, bool porProduto);
// The sale's instalments with the means' DESCRMEIO and the account's DESCRCONTA, by NPARCELA.
void AbreParcelasImpressaoVenda(Query& parcelas, const QString& loja, int boleto);

// The header values of the sale on the current row of `venda`.
CabecalhoImpressaoVenda CabecalhoDaVenda(Database& db, const DataSet& venda, const DataSet& empresa);

// The mirror and the bill of one sale, laid out over the queries given (the list's).
class TImpressaoVenda {
public:
    TImpressaoVenda(Database& db, DataSet& venda, Query& itens, Query& parcelas, Query& empresa);
    report::Report Espelho;
    report::Report Duplicata;
    QString RazaoEmpresa;       // the mirror's company label
    int MostraEspelho(QWidget* parent = nullptr);
    int MostraDuplicata(QWidget* parent = nullptr);

private:
    void MontaEspelho();
    void MontaDuplicata();
    Database& db_;
    DataSet& venda_;
    Query& itens_;
    Query& parcelas_;
    Query& empresa_;
    CabecalhoImpressaoVenda cabecalho_;
    double quantidadeItens_ = 0;
    Decimal valorItens_ = Decimal(0, 2);     // the item lines as printed
    Decimal somaParcelas_ = Decimal(0, 2);
};

// ------------------------------------------------------------------ the collection sheet

struct ParcelaFichaCobranca {
    QString meio;
    QDate vencimento;
    double valor = 0;
};
struct FichaCobrancaVenda {
    QString nome, documento, endereco, cobranca;
    int boleto = 0;
    QString nfe;
    QDate data;
    QString condicao;           // CABPEDVENDAS.CONDICAO of the sale's order
    QList<ParcelaFichaCobranca> parcelas;
};
// What the sheet prints of the sale on the current row of `venda`.
FichaCobrancaVenda FichaDaVenda(Database& db, const DataSet& venda, const DataSet& empresa);

// The sheet's pages of text lines: line i stands i line steps below the page's first position;
// each sale starts with the heading (the store's name) on the line where the previous one's last
// blank line stood, three sales to a page.
QList<QStringList> PaginasFichaCobranca(const QString& empresa, const QList<FichaCobrancaVenda>& fichas);
// The pages drawn in the program's fixed-pitch family (Courier New's, from the fonts' table), 10
// points, A4 portrait.
report::Document DocumentoFichaCobranca(const QList<QStringList>& paginas);
// Prints the sheet; the default printer through the report printer layer unless replaced.
extern std::function<bool(const report::Document&)> ImprimeFichaCobranca;
