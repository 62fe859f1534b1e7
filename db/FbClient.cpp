/*
 * Gives access to the Firebird client's shared interfaces, probes whether a server accepts
 * connections, and turns a failed status into a DbError. The probe splits a connection name into
 * host and port, then tries the resolved addresses in turn under one deadline. The raise overloads
 * all end in the one that takes a status and a write flag, which also consumes the thread's mark
 * left by noteCallAborted. That mark must therefore be set on the thread that raises, before it
 * raises.
 */
#include "db/FbClient.h"

#include "db/DbError.h"

#include <ibase.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace fb {

Firebird::IMaster* master()
{
    // Fetched on the first call and kept; the language makes the initialization of a local static
    // run once even when threads race for it.
    static Firebird::IMaster* m = Firebird::fb_get_master_interface();
    return m;
}

Firebird::IUtil* util()
{
    static Firebird::IUtil* u = master()->getUtilInterface();
    return u;
}

Firebird::IProvider* provider()
{
    static Firebird::IProvider* p = master()->getDispatcher();
    return p;
}

bool isLocalPath(const QString& name)
{
    // A name without a colon gives -1 and a drive letter gives 1, so both count as local;
    // "srv:/dados/x.fdb" gives 3 and is remote. A host name of one letter would be read as a
    // drive.
    return name.startsWith(QLatin1Char('/')) || name.indexOf(QLatin1Char(':')) <= 1;
}

void restrictLocalToEngine(Status& st, Firebird::IXpbBuilder* parameters, unsigned char configTag, const QString& name)
{
    if (isLocalPath(name))
        parameters->insertString(&st, configTag, "Providers=Engine12");
}

bool portAnswers(const QString& host, const QString& service, int milliseconds, bool* unknownHost, bool* refused)
{
    if (unknownHost)
        *unknownHost = false;
    if (refused)
        *refused = false;
    using Clock = std::chrono::steady_clock;
    // Set before the name lookup, so the lookup and all the addresses draw on the same time.
    const Clock::time_point fim = Clock::now() + std::chrono::milliseconds(milliseconds);
    addrinfo dica{};
    dica.ai_family = AF_UNSPEC;
    dica.ai_socktype = SOCK_STREAM;
    addrinfo* enderecos = nullptr;
    if (const int r = getaddrinfo(host.toUtf8().constData(), service.toUtf8().constData(), &dica, &enderecos); r != 0) {
        // A name the resolver does not know; a resolver that did not answer is a silence.
        if (unknownHost)
            *unknownHost = r == EAI_NONAME
#ifdef EAI_NODATA
                           || r == EAI_NODATA
#endif
                ;
        return false;
    }
    bool atendeu = false;
    for (addrinfo* a = enderecos; a && !atendeu; a = a->ai_next) {
        // Non-blocking, so connect returns at once and poll can bound the wait; close-on-exec
        // keeps the socket out of programs this process starts.
        const int s = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (s < 0)
            continue;
        if (connect(s, a->ai_addr, a->ai_addrlen) == 0) {
            atendeu = true;
        } else if (errno == ECONNREFUSED) {
            // Stays set if a later address accepts, so it explains a false result and says nothing
            // against a true one.
            if (refused)
                *refused = true;
        } else if (errno == EINPROGRESS) {
            for (;;) {
                // Computed anew on each round, so a wait interrupted by a signal resumes with the
                // time left instead of starting over.
                const auto resta = std::chrono::duration_cast<std::chrono::milliseconds>(fim - Clock::now()).count();
                if (resta <= 0)
                    break;
                pollfd p{s, POLLOUT, 0};
                const int r = poll(&p, 1, static_cast<int>(resta));
                if (r < 0 && errno == EINTR)
                    continue;
                if (r > 0) {
                    // A writable socket only means that the attempt has ended; SO_ERROR tells how,
                    // with 0 for connected.
                    int erro = 0;
                    socklen_t tamanho = sizeof(erro);
                    atendeu = getsockopt(s, SOL_SOCKET, SO_ERROR, &erro, &tamanho) == 0 && erro == 0;
                    if (refused && erro == ECONNREFUSED)
                        *refused = true;
                }
                break;
            }
        }
        close(s);
    }
    freeaddrinfo(enderecos);
    return atendeu;
}

bool serverOfAnswers(const QString& connectionName, int milliseconds, bool* unknownHost, bool* refused)
{
    // Cleared here too, because a local path returns before portAnswers could do it.
    if (unknownHost)
        *unknownHost = false;
    if (refused)
        *refused = false;
    if (isLocalPath(connectionName))
        return true;
    // The local test above guarantees a colon. "srv/3051:/dados/x.fdb" gives host "srv" and port
    // "3051"; without a port, or with an empty one after the slash, 3050 is used.
    const QString servidor = connectionName.left(connectionName.indexOf(QLatin1Char(':')));
    const int barra = servidor.indexOf(QLatin1Char('/'));
    const QString host = barra < 0 ? servidor : servidor.left(barra);
    const QString porta = barra < 0 ? QStringLiteral("3050") : servidor.mid(barra + 1);
    return portAnswers(host, porta.isEmpty() ? QStringLiteral("3050") : porta, milliseconds, unknownHost, refused);
}

void raise(const Firebird::IStatus* status)
{
    raise(status, false);
}

namespace {
// One mark per thread, so an aborted call does not color a failure raised on another thread.
thread_local bool g_chamadaAbortada = false;
}

void noteCallAborted(bool aborted)
{
    g_chamadaAbortada = aborted;
}

void raise(const Firebird::IStatus* status, bool writing)
{
    char buf[2048];
    util()->formatStatus(buf, sizeof(buf), const_cast<Firebird::IStatus*>(status));
    QString message = QString::fromUtf8(buf).trimmed();
    const intptr_t* errors = const_cast<Firebird::IStatus*>(status)->getErrors();
    std::vector<long> codes;
    // The vector is read as pairs of kind and value up to isc_arg_end; the pairs that are not
    // codes hold arguments of the message and are skipped.
    for (const intptr_t* p = errors; *p != isc_arg_end;) {
        const intptr_t kind = *p++;
        const intptr_t value = *p++;
        if (kind == isc_arg_gds)
            codes.push_back(static_cast<long>(value));
    }
    // Added at the end so that the client's own first code stays first, while isConnectionLost
    // finds this one anywhere in the list.
    if (g_chamadaAbortada && std::find(codes.begin(), codes.end(), static_cast<long>(isc_network_error)) == codes.end())
        codes.push_back(isc_network_error);
    // Cleared once used, or the next failure on this thread would also pass for a lost connection.
    g_chamadaAbortada = false;
    int sqlcode = isc_sqlcode(reinterpret_cast<const ISC_STATUS*>(errors));
    // Read before codes is moved into the error, which leaves the vector unusable.
    long gds = codes.empty() ? 0 : codes.front();
    DbError erro(message, sqlcode, gds, std::move(codes));
    erro.markWrite(writing);
    throw erro;
}

void raise(const Firebird::FbException& e)
{
    raise(e.getStatus(), false);
}

void raise(const Firebird::FbException& e, bool writing)
{
    raise(e.getStatus(), writing);
}

} // namespace fb
