#pragma once
// The quote as a spreadsheet: a heading with the store's data, the quote's data and a table of
// its items with totals, written as an .xlsx file that the desktop's spreadsheet program opens.
// The cells are computed first (tested as they are), then written.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

class Transaction;

struct CelulaPlanilha {
    int linha = 0;          // from 1, as the spreadsheet numbers them
    QChar coluna;           // 'A' to 'Z'
    QVariant valor;         // a text or a number
    bool moeda = false;     // the money format
    bool negrito = false;
    bool borda = false;     // thin on every side
    double fonte = 0;       // points; 0 keeps the sheet's size
    bool bordaTopo = false;     // thin on the top edge only
    bool bordaDireita = false;  // thin on the right edge only
    bool centro = false;        // centred across the cell
    friend bool operator==(const CelulaPlanilha&, const CelulaPlanilha&) = default;
};

struct PlanilhaOrcamento {
    QString aba = QStringLiteral("Orçamento");
    QList<CelulaPlanilha> celulas;
    QList<QPair<QChar, double>> larguras;   // column widths in characters
    // The font of the whole sheet (every cell, and the empty ones of columns A to the last one
    // written); empty keeps the spreadsheet's own.
    QString fontePadrao;
    double tamanhoPadrao = 0;
    // The cell at row and column; null when none.
    const CelulaPlanilha* celula(int linha, QChar coluna) const;
    // The cell at row and column, made empty when there is none yet.
    CelulaPlanilha& poe(int linha, QChar coluna);
};

// The money format of the price and total cells, in the file's own notation ("#.##0,00" as the
// Brazilian spreadsheet shows it).
inline const char* kFormatoMoedaPlanilha = "#,##0.00_);(#,##0.00)";

// The cells of the quote `numero` for the store `loja`; `textoEmpresa` is the main window's store
// box (its characters 9 to 28 head the sheet). Empty when the quote does not exist.
PlanilhaOrcamento MontaPlanilhaOrcamento(Transaction& transacao, int numero, const QString& loja,
                                         const QString& textoEmpresa, const QDateTime& agora = QDateTime::currentDateTime());

// Writes the sheet as an .xlsx file at the local path; false (with the reason) when it cannot.
bool GravaPlanilhaXlsx(const PlanilhaOrcamento& planilha, const QString& arquivoLocal, QString* erro = nullptr);
