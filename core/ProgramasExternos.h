#pragma once
// The programs outside the system that the main window starts: the spreadsheet, the word
// processor, the calculator, the manual's reader and the NF-e issuing program's launcher. Each is
// a command of the installation's settings ([programas] in conexao.ini) with a Linux default, and
// is started with an argument list, never through a shell. A file without a command of its own
// goes to the desktop's opener.
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

// The settings keys: "planilha", "editor", "calculadora", "manual", "nfe".
// The command of the key, split into program and arguments as a command line is (quotes group,
// nothing is expanded); the default when the setting is absent. Empty for "manual" and "nfe"
// unless set: their files go to the desktop's opener.
QStringList ComandoExterno(const QString& chave);

// Starts the program of the key, detached; false (and no message) when it cannot start.
bool AbreProgramaExterno(const QString& chave);
// Opens the file (a Windows path of the system) with the key's command, the file as its last
// argument, or with the desktop's opener; false, and nothing started, when the file is missing.
bool AbreArquivoExterno(const QString& caminhoWindows, const QString& chave);

// What starts a process and what opens a URL; tests replace them to see what would run.
struct LancadorExterno {
    std::function<bool(const QString& programa, const QStringList& argumentos)> inicia;
    std::function<bool(const QUrl& url)> abre;
};
LancadorExterno& lancadorExterno();
