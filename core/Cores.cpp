/*
 * Converts colours between three forms: the stored text, the 32-bit TCor value and the QColor that
 * Qt paints with. Reading goes text, value, QColor, and writing goes the other way, so CorDoTexto
 * and TextoDaCor only chain the single steps. Two constant tables drive this: one pairs names with
 * values in both directions, the other maps system colour indices to palette entries. Nothing here
 * keeps state, but system colours are looked up in the application's palette at each call. The
 * font style texts and a background helper for widgets are handled separately.
 */
#include "core/Cores.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace {

// One table serves writing, reading and listing, so a new row takes effect in all three. Names
// must stay plain Latin-1, since they are converted and compared as such.
struct NomeDeCor {
    const char* nome;
    TCor valor;
};

// The standard names in the order the class library lists them; the first name of a value wins
// when writing.
const NomeDeCor kNomes[] = {
    {"clBlack", 0x000000}, {"clMaroon", 0x000080}, {"clGreen", 0x008000}, {"clOlive", 0x008080},
    {"clNavy", 0x800000}, {"clPurple", 0x800080}, {"clTeal", 0x808000}, {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0}, {"clRed", 0x0000FF}, {"clLime", 0x00FF00}, {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000}, {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00}, {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6}, {"clCream", 0xF0FBFF}, {"clMedGray", 0xA4A0A0},
    {"clActiveBorder", 0xFF00000A}, {"clActiveCaption", 0xFF000002}, {"clAppWorkSpace", 0xFF00000C},
    {"clBackground", 0xFF000001}, {"clBtnFace", 0xFF00000F}, {"clBtnHighlight", 0xFF000014},
    {"clBtnShadow", 0xFF000010}, {"clBtnText", 0xFF000012}, {"clCaptionText", 0xFF000009},
    {"clDefault", 0x20000000}, {"clGradientActiveCaption", 0xFF00001B},
    {"clGradientInactiveCaption", 0xFF00001C}, {"clGrayText", 0xFF000011}, {"clHighlight", 0xFF00000D},
    {"clHighlightText", 0xFF00000E}, {"clHotLight", 0xFF00001A}, {"clInactiveBorder", 0xFF00000B},
    {"clInactiveCaption", 0xFF000003}, {"clInactiveCaptionText", 0xFF000013}, {"clInfoBk", 0xFF000018},
    {"clInfoText", 0xFF000017}, {"clMenu", 0xFF000004}, {"clMenuBar", 0xFF00001E},
    {"clMenuHighlight", 0xFF00001D}, {"clMenuText", 0xFF000007}, {"clNone", 0x1FFFFFFF},
    {"clScrollBar", 0xFF000000}, {"cl3DDkShadow", 0xFF000015}, {"cl3DLight", 0xFF000016},
    {"clWindow", 0xFF000005}, {"clWindowFrame", 0xFF000006}, {"clWindowText", 0xFF000008},
};

// Links the low byte of a system colour to a palette entry: clBtnFace, 0xFF00000F, has index 15
// and so takes the Button role. The group matters as much as the role: indices 2 and 3 both use
// Highlight and differ only in being Active or Inactive.
struct CorDoSistema {
    int indice;
    QPalette::ColorGroup grupo;
    QPalette::ColorRole papel;
};

// What each system colour means on this desktop.
const CorDoSistema kSistema[] = {
    {0, QPalette::Active, QPalette::Mid},             // scroll bar
    {1, QPalette::Active, QPalette::Dark},            // desktop background
    {2, QPalette::Active, QPalette::Highlight},       // active caption
    {3, QPalette::Inactive, QPalette::Highlight},     // inactive caption
    {4, QPalette::Active, QPalette::Window},          // menu
    {5, QPalette::Active, QPalette::Base},            // window (edits)
    {6, QPalette::Active, QPalette::Shadow},          // window frame
    {7, QPalette::Active, QPalette::WindowText},      // menu text
    {8, QPalette::Active, QPalette::Text},            // window text
    {9, QPalette::Active, QPalette::HighlightedText}, // caption text
    {10, QPalette::Active, QPalette::Window},         // active border
    {11, QPalette::Inactive, QPalette::Window},       // inactive border
    {12, QPalette::Active, QPalette::Mid},            // application work space
    {13, QPalette::Active, QPalette::Highlight},
    {14, QPalette::Active, QPalette::HighlightedText},
    {15, QPalette::Active, QPalette::Button},         // button face
    {16, QPalette::Active, QPalette::Dark},           // button shadow
    {17, QPalette::Disabled, QPalette::Text},         // grey text
    {18, QPalette::Active, QPalette::ButtonText},
    {19, QPalette::Inactive, QPalette::HighlightedText},
    {20, QPalette::Active, QPalette::Light},          // button highlight
    {21, QPalette::Active, QPalette::Shadow},         // 3D dark shadow
    {22, QPalette::Active, QPalette::Midlight},       // 3D light
    {23, QPalette::Active, QPalette::ToolTipText},    // info text
    {24, QPalette::Active, QPalette::ToolTipBase},    // info background
    {26, QPalette::Active, QPalette::Link},           // hot light
    {27, QPalette::Active, QPalette::Highlight},
    {28, QPalette::Inactive, QPalette::Highlight},
    {29, QPalette::Active, QPalette::Highlight},      // menu highlight
    {30, QPalette::Active, QPalette::Window},         // menu bar
};

} // namespace

QString CorParaTexto(TCor cor)
{
    for (const NomeDeCor& n : kNomes)
        if (n.valor == cor)
            return QString::fromLatin1(n.nome);
    // Zero padding to eight digits keeps the high byte visible: 0xD4D4D4 has no name and becomes
    // "$00D4D4D4".
    return QStringLiteral("$") + QStringLiteral("%1").arg(cor, 8, 16, QLatin1Char('0')).toUpper();
}

TCor TextoParaCor(const QString& texto, bool* ok)
{
    const QString t = texto.trimmed();
    for (const NomeDeCor& n : kNomes) {
        if (t.compare(QLatin1String(n.nome), Qt::CaseInsensitive) == 0) {
            if (ok)
                *ok = true;
            return n.valor;
        }
    }
    bool lido = false;
    TCor valor = 0;
    // A lone "$" or more than 32 bits of hex fails the conversion and leaves lido false.
    if (t.startsWith(QLatin1Char('$')))
        valor = t.mid(1).toUInt(&lido, 16);
    else if (!t.isEmpty())
        valor = static_cast<TCor>(t.toLongLong(&lido));
    if (ok)
        *ok = lido;
    return lido ? valor : cores::clBlack;
}

QColor CorQt(TCor cor)
{
    // clNone and clDefault need their own tests because their high bytes are 0x1F and 0x20, not
    // 0xFF. Without these they would reach the last line and paint as white and black.
    if (cor == cores::clNone)
        return QColor(Qt::transparent);
    if (cor == cores::clDefault)
        return QApplication::palette().color(QPalette::Base);
    if ((cor & 0xFF000000) == cores::clSistema) {
        const int indice = static_cast<int>(cor & 0xFF);
        for (const CorDoSistema& s : kSistema)
            if (s.indice == indice)
                return QApplication::palette().color(s.grupo, s.papel);
        // An index without a row, such as 25, falls back to the window colour.
        return QApplication::palette().color(QPalette::Window);
    }
    // Red sits in the lowest byte, so clNavy, 0x800000, gives red 0, green 0, blue 128.
    return QColor(static_cast<int>(cor & 0xFF), static_cast<int>((cor >> 8) & 0xFF), static_cast<int>((cor >> 16) & 0xFF));
}

TCor ValorDaCor(const QColor& cor)
{
    // Alpha is dropped, so the transparent colour CorQt gives for clNone comes back as 0, clBlack.
    const QColor c = cor.toRgb();
    return static_cast<TCor>(c.red()) | (static_cast<TCor>(c.green()) << 8) | (static_cast<TCor>(c.blue()) << 16);
}

QColor CorDoTexto(const QString& texto, const QColor& padrao)
{
    bool ok = false;
    const TCor valor = TextoParaCor(texto, &ok);
    // The flag is what separates a stored black from an unreadable text, as both give the value 0.
    return ok ? CorQt(valor) : padrao;
}

QString TextoDaCor(const QColor& cor)
{
    return CorParaTexto(ValorDaCor(cor));
}

// The match is exact, with no trimming or case folding, unlike colour names. "Normal" clears both
// bits, while an empty or unknown text leaves the current style.
int EstiloDoTexto(const QString& texto, int atual)
{
    if (texto == QLatin1String("Bold"))
        return EstiloNegrito;
    if (texto == QLatin1String("Italic"))
        return EstiloItalico;
    if (texto == QLatin1String("Bold..Italic"))
        return EstiloNegrito | EstiloItalico;
    if (texto == QLatin1String("Normal"))
        return 0;
    return atual;
}

QString TextoDoEstilo(int estilo)
{
    // Masking ignores other bits: 6 is read as 2, "Italic", and 4 as "Normal".
    switch (estilo & (EstiloNegrito | EstiloItalico)) {
    case EstiloNegrito:
        return QStringLiteral("Bold");
    case EstiloItalico:
        return QStringLiteral("Italic");
    case EstiloNegrito | EstiloItalico:
        return QStringLiteral("Bold..Italic");
    default:
        return QStringLiteral("Normal");
    }
}

QStringList NomesDeCores()
{
    QStringList nomes;
    for (const NomeDeCor& n : kNomes)
        nomes << QString::fromLatin1(n.nome);
    return nomes;
}

void PintaFundo(QWidget* w, const QColor& cor)
{
    // An unreadable text passed through CorDoTexto without a fallback gives an invalid colour,
    // which leaves the widget as it was.
    if (!w || !cor.isValid())
        return;
    QPalette p = w->palette();
    p.setColor(QPalette::Window, cor);
    w->setPalette(p);
    // A plain child widget does not paint its Window role by itself, so the palette change alone
    // might not show.
    w->setAutoFillBackground(true);
    w->update();
}
