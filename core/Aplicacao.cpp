#include "core/Aplicacao.h"

#include "core/ErroAplicacao.h"
#include "core/ErroNaJanela.h"
#include "platform/CampoData.h"
#include "platform/Fontes.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The write end of the signal's pipe and what the event loop runs when it is read.
int gTerminoFd[2] = {-1, -1};
std::function<void()>& terminoPedido()
{
    static std::function<void()> f;
    return f;
}

// Only async-signal-safe work here: one byte that wakes the loop.
extern "C" void sinalDeTermino(int)
{
    const char um = 1;
    [[maybe_unused]] const ssize_t n = ::write(gTerminoFd[1], &um, 1);
}

} // namespace

bool InstalaTerminoPorSinal(std::function<void()> termino)
{
    terminoPedido() = std::move(termino);
    if (gTerminoFd[0] >= 0)
        return true;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, gTerminoFd) != 0)
        return false;
    auto* aviso = new QSocketNotifier(gTerminoFd[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(aviso, &QSocketNotifier::activated, aviso, [] {
        char lixo[16];
        while (::read(gTerminoFd[0], lixo, sizeof lixo) > 0) {
        }
        if (terminoPedido())
            terminoPedido()();
    });
    struct sigaction sa = {};
    sa.sa_handler = sinalDeTermino;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sinal : {SIGTERM, SIGHUP})
        ::sigaction(sinal, &sa, nullptr);
    return true;
}

namespace {

// The program's fonts are in place before Qt reads any.
int& comFontesDoPrograma(int& argc)
{
    fontes::preparaFontes();
    return argc;
}

} // namespace

TAplicacao::TAplicacao(int& argc, char** argv) : QApplication(comFontesDoPrograma(argc), argv)
{
    // Debian's qt6-translations-l10n; without it Qt's dialogs stay in English, nothing else changes.
    traducaoQt_ = traducao_.load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"), QStringLiteral("_"),
                                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
                  installTranslator(&traducao_);
    ui::instalaCliqueEmData(this);
    InstalaErrosNaJanela();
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
