#pragma once
// What a laid-out report inks outside its bands, where their rules end: the page's margins, and the
// totals it prints beside the lines they add. Measured with the faces the layout measures with, so
// the preview, the paper and the PDF show the same overrun.
#include <QStringList>

namespace report {
struct Document;
struct Page;
}

// One line per text drawn past its band's right edge: the band, the text and how far past it
// ("QRBand1: \"Cancelada\" 4,3 mm além da margem"); empty when everything stands inside.
QStringList ForaDaMargemDireita(const report::Page& pagina);
// The same over every page laid out, each line told once.
QStringList ForaDaMargemDireita(const report::Document& documento);
// The same for texts that start left of their band's left edge ("... 1,3 mm antes da margem").
QStringList ForaDaMargemEsquerda(const report::Document& documento);

// Two texts of one band whose drawn lines lie over each other (their boxes as drawn, a line's
// height by the line's spacing): one line per pair ("Sumario: \"12.345,67\" sobre \"Total Geral\"").
QStringList TextosSobrepostos(const report::Document& documento);

// The money a footer or a summary prints under a column of money lines that is neither the sum of
// the lines printed above it since its own previous print, nor since the last other total in that
// column: one line per such total ("Sumario: 1.445.925.895,20 e as linhas somam 1.445.925.895,07").
// A total whose column has no money lines above it is no sum of lines and is not held, nor a zero
// (the total of lines of another band, none printed), nor the items named in `outros`, the totals
// whose heading says they add something else ("Total pedido" beside "Total pedido ATUAL").
QStringList TotaisForaDaSoma(const report::Document& documento, const QStringList& outros = {});
