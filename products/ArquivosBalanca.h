#pragma once
// The three fixed-width text files the shop scale's loading program reads: the item file
// "cadtxt.txt", the sector file "setortxt.txt" and the recipe-association file "rec_ass.txt".
// One line per item in each file, in the order given, Windows-1252, every line ended by CR LF.
// Every window that exports to the scale (the product list, the stock-labels export) builds its
// items and calls this one writer.
#include "db/Decimal.h"

#include <QList>
#include <QString>

#include <optional>

struct ItemBalanca {
    QString cdmrc;       // the product code, for messages
    QString codigo;      // the scale code: trimmed, zeros in front up to 6, cut to 6
    QString descricao;   // cut to 22, blanks behind
    Decimal preco;       // per kilogram; written in cents, zeros in front up to 7
    QString setor;       // sector (group) name: cut to 12, blanks behind
    QString unidade;     // unit name: cut to 6, blanks behind
};

// The item line of the product list ends with three blanks (39 characters); the stock export's
// line stops after the price (36).
enum class LinhaItemBalanca { ComBrancosNoFim, SemBrancosNoFim };

// The scale code the product list derives from a product code: the four characters before the
// last one of a code longer than 4 that does not begin with "2" (else the code itself); a result
// that begins with "2" keeps its characters 2 to 5; trimmed, zeros in front up to 6.
QString CodigoBalancaProduto(const QString& cdmrc);

// The price field: the price rounded to cents, as a whole number of cents with zeros in front up to
// 7 digits. None when it does not fit (99.999,99 at most) or is negative.
std::optional<QString> PrecoBalanca(const Decimal& preco);

// The running number of the sector file after `atual` (0 before the first item): the scale
// reserves 64 and 168, which are never given.
int ProximoIndiceBalanca(int atual);

struct ConteudoBalanca {
    QByteArray cadtxt, setortxt, recAss;
};

// The three files' bytes; an error text (nothing built) when an item's price does not fit.
std::optional<ConteudoBalanca> MontaArquivosBalanca(const QList<ItemBalanca>& itens, LinhaItemBalanca linha,
                                                     QString* erro);

// Writes the three files into the folder (a Windows path ending in "\", mapped by the
// installation's paths). The new files are written beside the old ones first and replace them only
// when all three were written, so a failure leaves the old files as they were. False with the
// reason in `erro` (a price that does not fit, a folder that is missing or not writable).
bool GravaArquivosBalanca(const QList<ItemBalanca>& itens, const QString& pastaWindows, LinhaItemBalanca linha,
                          QString* erro);

// The product list's folder.
inline constexpr char kPastaBalancaProdutos[] = "c:\\filizola\\tsc\\";
inline constexpr char kArquivoItensBalanca[] = "cadtxt.txt";
inline constexpr char kArquivoSetoresBalanca[] = "setortxt.txt";
inline constexpr char kArquivoReceitasBalanca[] = "rec_ass.txt";
