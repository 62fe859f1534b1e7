#pragma once
// Colours as the database stores them: the class library's colour values (00BBGGRR, with the
// high byte marking a system colour) written as text, either the colour's standard name
// ("clNavy", "clInfoBk") or "$" and eight hexadecimal digits ("$00D4D4D4").
//
// Keep the value (TCor) wherever a stored colour is edited and written back: a QColor loses
// whether the colour was a system colour, so only the value gives the same text again.
#include <QColor>
#include <QString>
#include <QStringList>

class QWidget;

using TCor = quint32;

namespace cores {
constexpr TCor clBlack = 0x000000;
constexpr TCor clMaroon = 0x000080;
constexpr TCor clGreen = 0x008000;
constexpr TCor clOlive = 0x008080;
constexpr TCor clNavy = 0x800000;
constexpr TCor clPurple = 0x800080;
constexpr TCor clTeal = 0x808000;
constexpr TCor clGray = 0x808080;
constexpr TCor clSilver = 0xC0C0C0;
constexpr TCor clRed = 0x0000FF;
constexpr TCor clLime = 0x00FF00;
constexpr TCor clYellow = 0x00FFFF;
constexpr TCor clBlue = 0xFF0000;
constexpr TCor clFuchsia = 0xFF00FF;
constexpr TCor clAqua = 0xFFFF00;
constexpr TCor clWhite = 0xFFFFFF;
// System colours: the high byte set, the low byte the system's colour index.
constexpr TCor clSistema = 0xFF000000;
constexpr TCor clWindow = clSistema | 5;
constexpr TCor clWindowText = clSistema | 8;
constexpr TCor clBtnFace = clSistema | 15;
constexpr TCor clInfoText = clSistema | 23;
constexpr TCor clInfoBk = clSistema | 24;
constexpr TCor clNone = 0x1FFFFFFF;
constexpr TCor clDefault = 0x20000000;
} // namespace cores

// The stored text of a colour value: its standard name, else "$" + 8 upper-case hex digits.
QString CorParaTexto(TCor cor);
// The value of a stored text: a standard name (any case), "$" + hex digits, or a decimal number.
// False in *ok (and black) when the text is none of these.
TCor TextoParaCor(const QString& texto, bool* ok = nullptr);

// The colour to paint with: system colours come from the application's palette (clInfoBk is the
// tool-tip background, clWindow the base of edits...), clNone is transparent.
QColor CorQt(TCor cor);
// The plain value of a colour picked on the screen (00BBGGRR).
TCor ValorDaCor(const QColor& cor);

// Shorthands for stored texts; an unreadable text gives the fallback colour.
QColor CorDoTexto(const QString& texto, const QColor& padrao = QColor());
QString TextoDaCor(const QColor& cor);

// Font styles of the users' grid settings as stored: "Bold", "Italic", "Bold..Italic", "Normal".
// The style is a set of bits: EstiloNegrito, EstiloItalico.
constexpr int EstiloNegrito = 1;
constexpr int EstiloItalico = 2;
// The style of a stored text; any other text keeps `atual`.
int EstiloDoTexto(const QString& texto, int atual);
QString TextoDoEstilo(int estilo);

// Every standard colour name the stored texts may hold, in the class library's order.
QStringList NomesDeCores();

// Fills the widget's background with the colour (nothing for an invalid one).
void PintaFundo(QWidget* w, const QColor& cor);
