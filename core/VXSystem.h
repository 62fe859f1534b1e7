#pragma once
// The program folder with a trailing backslash, as a Windows path ("C:\tolvar\Sistema\"). It is
// the current folder when the program starts, a folder the installation chose.
#include <QString>

extern QString PastaExe;

QString IncluiBarraFinal(const QString& texto);
// Sets PastaExe from the current folder (at start, and in tests after they change folder).
void IniciaPastaExe();
