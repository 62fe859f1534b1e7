#pragma once
// The 40-column quote printed as plain text on the narrow port printer "LPT1": the lines are put
// together by LinhasOrcamento40 from what LeOrcamento40 reads (the store's address, the quote, its
// representative and items), ended by CR LF and encoded in the Windows code page those printers
// take. A line total and the totals take the discount per unit, as the list and the header do.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

class Transaction;

struct ItemImpressao40 {
    int sequencia = 0;             // SEQCADASTRO
    QString codigo;                // CDMRC
    QString descricao;
    QString marca;
    double quantidade = 0;         // QTORCAMENTO
    double prUnit = 0;
    double desconto = 0;           // per unit
};

struct DadosImpressao40 {
    QDate data;
    QTime hora;
    QString empresa;               // the main window's company name
    QString endereco, complemento, numero, bairro, cep, cidade, estado, telefone, fax;
    int orcamento = 0;
    QString validade;
    QString representante;         // COMIS.NOMECOMIS
    QList<ItemImpressao40> itens;
};

// Two decimals, thousands points, at most ten significant digits; scientific past ten digits
// before the comma.
QString NumeroImpressao40(double valor);
// The printed lines, heading to the ten empty lines at the end.
QStringList LinhasOrcamento40(const DadosImpressao40& dados);
// The quote `numero`, the store `loja`'s address (empty parts for a missing district or city)
// and the representative, read in `transacao`; the date, time and company name are the caller's.
DadosImpressao40 LeOrcamento40(Transaction& transacao, int numero, const QString& loja);
// Prints the quote on "LPT1"; a port that cannot be opened or written is told naming its device
// (the print stops, nothing else changes). True when printed.
bool ImprimeOrcamento40(Transaction& transacao, int numero, const QString& loja, const QString& empresa);
