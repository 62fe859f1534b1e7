#include "core/Aplicacao.h"

#include "core/ErroAplicacao.h"
#include "platform/CampoData.h"

#include <QLibraryInfo>
#include <QLocale>

TAplicacao::TAplicacao(int& argc, char** argv) : QApplication(argc, argv)
{
    // Debian's qt6-translations-l10n; without it Qt's dialogs stay in English, nothing else changes.
    traducaoQt_ = traducao_.load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"), QStringLiteral("_"),
                                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
                  installTranslator(&traducao_);
    ui::instalaCliqueEmData(this);
}

bool TAplicacao::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& erro) {
        // DbError is a std::exception; TrataErro shows its own message.
        TrataErro(erro);
    } catch (...) {
        // Not a standard exception (a library's own): the program still must not end here.
        TrataErro(QStringLiteral("Erro interno não identificado."));
    }
    return false;
}
