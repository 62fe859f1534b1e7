#pragma once
// The product file the point-of-sale terminals read: one line per product for sale and store (the
// layout has no colour: the stock is that of all the product's colours there), in fixed widths separated by
// commas, CR LF, Windows-1252. Texts are padded and never cut (the description excepted: its first
// 59 characters without tabs); amounts have the comma at position 13 of 15, the stock at position
// 9 of 15. A normal run appends to today's file; a complete or period run starts a new one.
#include <QDate>
#include <QDateTime>
#include <QString>

struct ProdutoPdv {
    QString produto;            // CDMRC
    QString descricao;          // DESCRMERC
    QString unidade;            // CDUND
    QString codigoFornecedor;   // CDMRCFRN
    QString aliquota;           // CDALIQUOTA
    QString loja;               // MERLOJ.LOJA
    double preco1 = 0, preco2 = 0, preco3 = 0;
    double estoque = 0;         // the sum of SDATEST over the product's rows (colours) in the store
    QString status;             // MERCAD.STATUS
    QDateTime alteracao;        // DATAUA
};

// The 198 characters of the product's line (more when a text is longer than its width).
QString LinhaProdutoPdv(const ProdutoPdv& p);
// The code and description as the status panel shows them: padded as in the line.
QString CodigoDescricaoPdv(const ProdutoPdv& p);

// "Prod_Esc_Pdv_" + yyyymmdd (+ "_Completo") + ".txt".
QString NomeArquivoProdutosPdv(const QDate& dia, bool completo);

// Clears the product folder (a local folder) for a run: every "Prod_Esc_Pdv" file is deleted except,
// in a normal run, today's file that is not a complete one, which is returned (the file to append
// to); empty when there is none. A file that cannot be deleted throws.
QString PreparaArquivoProdutosPdv(const QString& pastaLocal, const QDate& hoje, bool normal);
