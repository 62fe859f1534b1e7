#pragma once
// The quote document: the store's letterhead, the client and the commercial terms, the quoted
// items with prices and delivery terms, the total, the fixed notes, the signature and the store's
// promotional lines; and what the quote lists do with it besides the preview: the PDF in the
// program's pdf folder and the e-mail to the client with the PDF attached.
//
// The layout is built anew for every action, so that nothing of an earlier quote (its notes, its
// logo, its options) shows on the next one.
#include "db/Decimal.h"
#include "platform/Report.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

#include <memory>

class Query;
class Transaction;

struct OpcoesImpressaoOrcamento {
    bool extenso = false;        // "Valor Extenso": the unit prices and the total in words
    bool fabricante = true;      // "Cód.Fabricante": the maker's code line of each item
    bool listaDoCliente = false; // the layout of the client's quote list
};

// "Lumbrano Orcamento 12", or "Pardumix Orcamento 12" for a store whose name begins with "PARD"
// (the PDF routine adds the extension).
QString NomePdfOrcamento(const QString& razaoLoja, int numero);
// "Bom Dia" up to 12:59, "Boa Tarde" up to 18:59, "Boa Noite" afterwards.
QString SaudacaoOrcamento(const QTime& hora);
// "5 de maio de 2026": the day without a leading zero, the month's name, the year.
QString DataPorExtensoOrcamento(const QDate& data);
// An amount in words as the document prints it: lower case with the first letter upper case.
QString ExtensoOrcamento(double valor);

// What the e-mail's body is made of.
struct DadosEmailOrcamento {
    int numero = 0;
    QString nomeCliente;         // CLIENTES.NOME by the quote's client
    QString aosCuidados;
    QString referencia;          // OBS
    QString fantasiaLoja;
    QString usuario;
};
// The body: each line preceded by a line break.
QString CorpoEmailOrcamento(const DadosEmailOrcamento& dados, const QTime& hora);

class TImpressaoOrcamento {
public:
    // Reads in `transacao`; writes nothing.
    explicit TImpressaoOrcamento(Transaction& transacao);
    ~TImpressaoOrcamento();

    // Reads the quote, its items and the store `loja`, and lays out the report anew. False when
    // the quote does not exist.
    bool Prepara(int numero, const QString& loja, const OpcoesImpressaoOrcamento& opcoes);
    report::Report& Relatorio() { return *relatorio_; }

    int Numero() const { return numero_; }
    QString NomeArquivo() const { return NomePdfOrcamento(razao_, numero_); }
    QString Email() const { return email_; }
    DadosEmailOrcamento DadosEmail() const { return dadosEmail_; }
    // The sum of the item lines as printed plus the freight less the discount.
    Decimal Total() const { return total_; }

    // The mobile number of the telephone line (a fixed text of the layout).
    static QString CelularLoja() { return QStringLiteral("(11) 98765-4321"); }
    // The maker's web address of the page footer (a fixed text of the layout).
    static QString SiteFabricante() { return QStringLiteral("www.tolvar.com.br"); }

private:
    void Monta(const OpcoesImpressaoOrcamento& opcoes);

    Transaction& transacao_;
    std::unique_ptr<report::Report> relatorio_;
    std::unique_ptr<Query> itens_;
    int numero_ = 0;
    QString razao_;
    QString email_;
    DadosEmailOrcamento dadosEmail_;
    Decimal total_ = Decimal(0, 2);
    Decimal corrente_ = Decimal(0, 2);   // the running total of one run: the lines as printed
    QVariantMap orc_, loja_;     // the quote's and the store's columns (with the client's and names)
};

// The three actions of the quote lists on the quote `numero` of the store `loja`. The PDF: the
// file written in the pdf folder ("pdf" mode confirms it); its Windows path, or empty after a
// reported failure. The e-mail: writes the PDF silently, asks the recipient (proposing the
// quote's address), checks it, and hands the message to the mail program; true when the mail
// program took it.
QString PdfDoOrcamento(TImpressaoOrcamento& impressao, const QString& modo);
bool EnviaOrcamentoPorEmail(TImpressaoOrcamento& impressao, const QString& fantasiaLoja, const QString& usuario);
