/*
 * Keeps the program folder in PastaExe, taken from the current directory by IniciaPastaExe; it is
 * empty until that runs.
 */
#include "core/VXSystem.h"

#include "platform/Caminhos.h"

#include <QDir>

QString PastaExe;

QString IncluiBarraFinal(const QString& texto)
{
    if (texto.isEmpty() || texto.endsWith(QLatin1Char('\\')))
        return texto;
    return texto + QLatin1Char('\\');
}

void IniciaPastaExe()
{
    PastaExe = IncluiBarraFinal(caminhos::windows(QDir::currentPath()));
}
