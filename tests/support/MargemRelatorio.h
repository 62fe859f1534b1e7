#pragma once
// What a laid-out report inks past the right edge of its bands, where their rules end: the page's
// right margin. Measured with the faces the layout measures with, so the preview, the paper and the
// PDF show the same overrun.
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
