#include "platform/Fontes.h"

#include <QFile>
#include <QFont>

#include <fontconfig/fontconfig.h>

#include <cstdio>

namespace fontes {

namespace {

// Liberation's families have the metrics of Arial, Times New Roman and Courier New: a text laid out
// for one of those takes the same width in its Liberation twin. Version 2 for the three; the narrow
// family is only in the first version's package. Tahoma and Verdana have no metric twin packaged:
// DejaVu Sans, the wide face they resemble.
#define FONTES_LIB2 "/usr/share/fonts/truetype/liberation2/"
#define FONTES_LIB1 "/usr/share/fonts/truetype/liberation/"
#define FONTES_DEJAVU "/usr/share/fonts/truetype/dejavu/"
const FamiliaInstalada kFamiliasInstaladas[] = {
    {"Liberation Sans", "fonts-liberation2",
     {FONTES_LIB2 "LiberationSans-Regular.ttf", FONTES_LIB2 "LiberationSans-Bold.ttf", FONTES_LIB2 "LiberationSans-Italic.ttf",
      FONTES_LIB2 "LiberationSans-BoldItalic.ttf"},
     false},
    {"Liberation Serif", "fonts-liberation2",
     {FONTES_LIB2 "LiberationSerif-Regular.ttf", FONTES_LIB2 "LiberationSerif-Bold.ttf", FONTES_LIB2 "LiberationSerif-Italic.ttf",
      FONTES_LIB2 "LiberationSerif-BoldItalic.ttf"},
     false},
    {"Liberation Mono", "fonts-liberation2",
     {FONTES_LIB2 "LiberationMono-Regular.ttf", FONTES_LIB2 "LiberationMono-Bold.ttf", FONTES_LIB2 "LiberationMono-Italic.ttf",
      FONTES_LIB2 "LiberationMono-BoldItalic.ttf"},
     true},
    {"Liberation Sans Narrow", "fonts-liberation",
     {FONTES_LIB1 "LiberationSansNarrow-Regular.ttf", FONTES_LIB1 "LiberationSansNarrow-Bold.ttf",
      FONTES_LIB1 "LiberationSansNarrow-Italic.ttf", FONTES_LIB1 "LiberationSansNarrow-BoldItalic.ttf"},
     false},
    {"DejaVu Sans", "fonts-dejavu-core",
     {FONTES_DEJAVU "DejaVuSans.ttf", FONTES_DEJAVU "DejaVuSans-Bold.ttf", FONTES_DEJAVU "DejaVuSans-Oblique.ttf",
      FONTES_DEJAVU "DejaVuSans-BoldOblique.ttf"},
     false},
};
#undef FONTES_LIB2
#undef FONTES_LIB1
#undef FONTES_DEJAVU

const char* const kPadrao = "Liberation Sans";
const char* const kFixa = "Liberation Mono";

// The generic names (fontconfig's and Qt's defaults) are in the table too: a desktop's default font,
// unknown here, falls to sans-serif.
const Substituta kSubstitutas[] = {
    {"Arial", "Liberation Sans"},
    {"Helvetica", "Liberation Sans"},
    {"MS Sans Serif", "Liberation Sans"},
    {"Microsoft Sans Serif", "Liberation Sans"},
    {"MS Shell Dlg", "Liberation Sans"},
    {"MS Shell Dlg 2", "Liberation Sans"},
    {"Segoe UI", "Liberation Sans"},
    {"Calibri", "Liberation Sans"},
    {"System", "Liberation Sans"},
    {"Sans Serif", "Liberation Sans"},
    {"Sans", "Liberation Sans"},
    {"sans-serif", "Liberation Sans"},
    {"Arial Narrow", "Liberation Sans Narrow"},
    {"Times New Roman", "Liberation Serif"},
    {"Times", "Liberation Serif"},
    {"serif", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},
    {"Lucida Console", "Liberation Mono"},
    {"Consolas", "Liberation Mono"},
    {"Fixedsys", "Liberation Mono"},
    {"monospace", "Liberation Mono"},
    {"Tahoma", "DejaVu Sans"},
    {"Verdana", "DejaVu Sans"},
};

bool g_doPrograma = false;

// The configuration: no folder of the machine, the table's families as aliases, and a family that is
// not generic followed by sans-serif (fontconfig's own rule), so that any name ends in the table.
QByteArray configuracao()
{
    QByteArray xml = "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
                     "<cachedir prefix=\"xdg\">fontconfig</cachedir>\n"
                     // first, so that the aliases below see the generic family it adds
                     "<match target=\"pattern\">"
                     "<test qual=\"all\" name=\"family\" compare=\"not_eq\"><string>sans-serif</string></test>"
                     "<test qual=\"all\" name=\"family\" compare=\"not_eq\"><string>serif</string></test>"
                     "<test qual=\"all\" name=\"family\" compare=\"not_eq\"><string>monospace</string></test>"
                     "<edit name=\"family\" mode=\"append_last\"><string>sans-serif</string></edit></match>\n";
    for (const Substituta& s : kSubstitutas)
        xml += QByteArray("<alias binding=\"strong\"><family>") + s.pedida + "</family><prefer><family>" + s.familia +
               "</family></prefer></alias>\n";
    xml += "</fontconfig>\n";
    return xml;
}

} // namespace

const FamiliaInstalada* familias(int* quantas)
{
    *quantas = int(std::size(kFamiliasInstaladas));
    return kFamiliasInstaladas;
}

const Substituta* substitutas(int* quantas)
{
    *quantas = int(std::size(kSubstitutas));
    return kSubstitutas;
}

QString familiaReal(const QString& pedida, bool fixa)
{
    const QString nome = pedida.trimmed();
    for (const FamiliaInstalada& f : kFamiliasInstaladas)
        if (nome.compare(QLatin1String(f.familia), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(f.familia);
    for (const Substituta& s : kSubstitutas)
        if (nome.compare(QLatin1String(s.pedida), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(s.familia);
    return QString::fromLatin1(fixa ? kFixa : kPadrao);
}

QString familiaFixa()
{
    return QString::fromLatin1(kFixa);
}

bool preparaFontes(QStringList* faltando)
{
    QStringList ausentes;
    for (const FamiliaInstalada& f : kFamiliasInstaladas)
        for (const char* arquivo : f.arquivos)
            if (!QFile::exists(QString::fromLatin1(arquivo)))
                ausentes << QStringLiteral("%1 (%2)").arg(QString::fromLatin1(arquivo), QString::fromLatin1(f.pacote));
    if (faltando)
        *faltando = ausentes;
    if (!ausentes.isEmpty()) {
        fprintf(stderr, "Fontes do programa não encontradas; as da máquina são usadas (scripts/setup as instala):\n%s\n",
                ausentes.join(QLatin1Char('\n')).toLocal8Bit().constData());
        return false;
    }
    FcConfig* config = FcConfigCreate();
    const QByteArray xml = configuracao();
    bool ok = config && FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(xml.constData()), FcTrue);
    for (const FamiliaInstalada& f : kFamiliasInstaladas)
        for (const char* arquivo : f.arquivos)
            ok = ok && FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(arquivo));
    ok = ok && FcConfigSetCurrent(config);
    if (config)
        FcConfigDestroy(config);   // the current configuration keeps its own reference
    if (!ok) {
        fprintf(stderr, "A configuração de fontes do programa não pôde ser carregada; as da máquina são usadas.\n");
        return false;
    }
    // Qt asks its own table before fontconfig's aliases: both say the same.
    for (const Substituta& s : kSubstitutas)
        QFont::insertSubstitution(QString::fromLatin1(s.pedida), QString::fromLatin1(s.familia));
    g_doPrograma = true;
    return true;
}

bool fontesDoPrograma()
{
    return g_doPrograma;
}

} // namespace fontes
