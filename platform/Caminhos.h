#pragma once
// The system's paths are Windows paths ("c:\tolvar\Tolvar.ini"). They are kept as Windows strings
// wherever the system builds them, and mapped to local files here only: each drive letter is a
// folder under the installation root (C: is <root>/C), backslashes become slashes, and each name is
// matched without regard to case, as on Windows.
#include <QString>

namespace caminhos {

// The installation root: $TOLVAR_RAIZ, or ~/.tolvar.
QString raiz();
// Tests point the root elsewhere; an empty text goes back to the environment.
void defineRaiz(const QString& raiz);

// The local file of a Windows path (absolute with a drive, or relative to the current folder).
QString local(const QString& caminhoWindows);
// The Windows path of a local file or folder under the root ("C:\tolvar\Sistema" for <root>/C/tolvar/Sistema).
QString windows(const QString& caminhoLocal);
bool existe(const QString& caminhoWindows);

// The local file of the installation's settings beside Tolvar.ini, c:\tolvar\conexao.ini (the
// database's user and password, the support contact, the printer ports, the outside programs...):
// every reader of them finds it here.
QString conexaoIni();

// The connection string Firebird on Linux understands: a local database path maps to its file,
// the named-pipe form "\\host\path" becomes the TCP form "host:path", "host/port:path" stays.
QString conexaoFirebird(const QString& conexao);

} // namespace caminhos
