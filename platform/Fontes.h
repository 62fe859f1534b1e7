#pragma once
// The program's fonts. The windows and reports name the families of the workstations they were drawn
// for (Arial, Courier New, Times New Roman, Tahoma, MS Sans Serif, ...). Each is drawn with a TrueType
// family of a Debian package that scripts/setup installs, through a font configuration of the
// program's own that holds only these files: the layout measures, the screen and the printer draw and
// the PDF embeds the same file on every machine, whatever else the workstation has (a printer brings
// Ghostscript's OpenType faces, which the PDF writer cannot embed; a desktop brings its own defaults).
#include <QString>
#include <QStringList>

namespace fontes {

// A family the program draws with, its package and its four faces.
struct FamiliaInstalada {
    const char* familia;
    const char* pacote;
    const char* arquivos[4];   // regular, bold, italic, bold italic: full paths
    bool fixa;                 // fixed pitch
};

// A family the windows and reports name, and the family it is drawn with.
struct Substituta {
    const char* pedida;
    const char* familia;
};

// The table, in one place: what the program draws with, and what each named family becomes.
const FamiliaInstalada* familias(int* quantas);
const Substituta* substitutas(int* quantas);

// The family `pedida` is drawn with ("Arial" -> "Liberation Sans", case aside); a family of the program
// stays as it is; any other name the standard family, or the fixed-pitch one when `fixa`.
QString familiaReal(const QString& pedida, bool fixa = false);
// The fixed-pitch family: the collection sheet, the 40-column texts, a grid of figures.
QString familiaFixa();

// Before the application object is made: installs the program's own font configuration, with the
// table's files and substitutions only. When a file of the table is missing the machine's own
// configuration stays and false is returned, with the missing files in `faltando`.
bool preparaFontes(QStringList* faltando = nullptr);
// Whether the program's configuration is the one in use.
bool fontesDoPrograma();

} // namespace fontes
