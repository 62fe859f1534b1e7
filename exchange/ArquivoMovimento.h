#pragma once
// The sales movement file: finished sales carried between databases as text, one line a record.
// A sale is its C record (the header), then one P record per item and one R record per
// instalment; the next C record starts the next sale. Fields stand at fixed positions, each
// followed by a comma. Store files (".PDV") and the terminals' files ("Mov_Pdv_Esc") share the
// layout; the terminals' add their number at the end of every record.
//
// The reader takes each field by position and width, trims it and converts it (whole numbers,
// amounts and quantities with the decimal comma, dates dd/mm/yyyy): a field that does not
// convert fails its record. The writer never shifts a field: a value the reader never reads is
// cut to its width, any other value that does not fit refuses the sale with a message naming the
// sale and the field.
#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

using Centavos = qint64;

enum class OrigemArquivoMovimento {
    Loja,       // a store's file: no terminal number
    Terminal,   // a point-of-sale terminal's file: its number closes every record
};

// A value that does not fit its field (writing) or does not convert (reading).
class ErroArquivoMovimento : public std::runtime_error {
public:
    explicit ErroArquivoMovimento(const QString& mensagem)
        : std::runtime_error(mensagem.toStdString()), mensagem_(mensagem) {}
    const QString& mensagem() const { return mensagem_; }

private:
    QString mensagem_;
};

// The sale header.
struct RegistroVendaC {
    QString loja;               // CDLOJA
    qint64 numeroOrigem = 0;    // NBOLETO at its origin (NBOLETOPDV where it is posted)
    qint64 cliente = 0;         // CDCLIE
    QDate data;                 // DTVND
    QString representante;      // CDCOM
    Centavos subtotal = 0;
    Centavos descAcres = 0;
    Centavos total = 0;
    QString usuario;            // USUARIOCAD
    QDate dataCadastro;         // DATACAD's date; invalid: none
    qint64 coo = 0;             // the counters: 0 for none
    qint64 ccf = 0;
    qint64 gnf = 0;
    QString impressora;
    QString serie;
    Centavos percComissao = 0;  // hundredths of a percent
    QString terminal;
};

// One item.
struct RegistroVendaP {
    QString loja;
    qint64 numeroOrigem = 0;
    int item = 0;
    QString produto;            // CDMRC as stored: filled, not trimmed
    double quantidade = 0;
    Centavos preco = 0;         // PRUNIT
    Centavos custo = 0;         // PRCUSTO (never read)
    Centavos desconto = 0;
    qint64 coo = 0, ccf = 0, gnf = 0;
    QString serie;
    QString terminal;
};

// One instalment.
struct RegistroVendaR {
    QString loja;
    qint64 numeroOrigem = 0;
    int parcela = 0;            // NPARCELA
    QString meio;               // CDMPG as stored
    QDate vencimento;
    QDate dataTitulo;
    qint64 conta = 0;           // CODCONTA
    Centavos valor = 0;
    QString terminal;
};

// The type of a line: 'C', 'P' or 'R'; any other line carries nothing ('\0').
char TipoRegistroMovimento(const QString& linha);

// The records of a line, read by position; ErroArquivoMovimento names the field that failed.
RegistroVendaC LeRegistroC(const QString& linha, OrigemArquivoMovimento origem);
RegistroVendaP LeRegistroP(const QString& linha, OrigemArquivoMovimento origem);
RegistroVendaR LeRegistroR(const QString& linha, OrigemArquivoMovimento origem);

// The lines of the records; a refusal names the sale by its number and the field.
QString EscreveRegistroC(const RegistroVendaC& c, OrigemArquivoMovimento origem);
QString EscreveRegistroP(const RegistroVendaP& p, OrigemArquivoMovimento origem);
QString EscreveRegistroR(const RegistroVendaR& r, OrigemArquivoMovimento origem);

// The field forms, as the records write them: an amount with 2 decimals and a quantity with 6,
// the comma for decimals, right-aligned; a counter of 0 is blanks.
QString FormaValorMovimento(Centavos valor, int largura);
QString FormaQuantidadeMovimento(double quantidade, int largura);

// The text of a file's bytes (Windows-1252) split into its lines, CR LF or LF ended.
QStringList LinhasDoArquivoMovimento(const QByteArray& bytes);

// What no terminal, store or collector writes: a bigger file or a longer line is refused unread.
constexpr qint64 kTamanhoMaximoArquivoTroca = 32 * 1024 * 1024;
constexpr int kLinhaMaximaArquivoTroca = 512;
// The lines of an exchange file on disk (`arquivo` a local path, `nome` how messages name it),
// bounded as above; ErroArquivoMovimento names the file and what is wrong with it.
QStringList LeLinhasArquivoTroca(const QString& arquivo, const QString& nome);

// Moves a file that was read into `pasta` (created when missing), under its own name or, when
// that is taken, the name followed by "_2", "_3" … before the extension: no earlier file is ever
// replaced. The path it now has, or empty when it could not be moved (it then stays where it was).
QString GuardaArquivoLido(const QString& arquivo, const QString& pasta);
