/*
 * Hashes passwords with libsodium and checks typed ones against the stored text, whose "$argon2"
 * prefix decides between verifying a hash and comparing clear text.
 */
#include "db/Senhas.h"

#include <sodium.h>

#include <stdexcept>

namespace senhas {

static void iniciar()
{
    // The static runs sodium_init() once; it returns 1 when the library was already started, so
    // only a negative result fails.
    static const bool pronto = sodium_init() >= 0;
    if (!pronto)
        throw std::runtime_error("libsodium não pôde ser iniciada");
}

QString gerarHash(const QString& senha)
{
    iniciar();
    const QByteArray bytes = senha.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("memória insuficiente para gerar o hash da senha");
    return QString::fromLatin1(hash);
}

bool ehHash(const QString& armazenada)
{
    return armazenada.startsWith(QLatin1String("$argon2"));
}

bool confere(const QString& armazenada, const QString& digitada)
{
    // An empty stored value matches nothing, not even an empty typed password.
    if (!ehHash(armazenada))
        return !armazenada.isEmpty() && armazenada == digitada;
    iniciar();
    const QByteArray hash = armazenada.toLatin1();
    const QByteArray bytes = digitada.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), bytes.constData(),
                                    static_cast<unsigned long long>(bytes.size())) == 0;
}

} // namespace senhas
