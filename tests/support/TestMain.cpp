// Every test program runs with real widgets on the offscreen platform, under the program's own
// application object, so that an error escaping a handler reaches the error handler as it would.
#include "core/Aplicacao.h"
#include "tests/support/RodaTestes.h"


#if defined(__SANITIZE_ADDRESS__)
// Chromium's code inside Qt WebEngine (the CNPJ lookup's browser) frees some of its own objects
// with a size other than the one they were made with; AddressSanitizer would stop the program
// there. Only that check is off; ASAN_OPTIONS still overrides it.
extern "C" const char* __asan_default_options()
{
    return "new_delete_type_mismatch=0";
}
#endif

namespace {

void defineAmbienteTeste(const char* nome, const char* valor)
{
    if (qEnvironmentVariableIsEmpty(nome))
        qputenv(nome, valor);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    // The embedded browser on the offscreen platform, also as root in a container (CI): no GPU, no
    // Chromium sandbox, no shared-memory folder; the tests open only pages they wrote themselves.
    defineAmbienteTeste("QTWEBENGINE_DISABLE_SANDBOX", "1");
    defineAmbienteTeste("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-sandbox --disable-dev-shm-usage --disable-logging");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    TAplicacao app(argc, argv);
    return RodaTestes(argc, argv);
}
