#pragma once
// The few entry points of the Firebird client that the data layer shares between its units.
#include <firebird/Interface.h>

#include <QString>

namespace fb {

Firebird::IMaster* master();
Firebird::IUtil* util();
Firebird::IProvider* provider();

// A status wrapper that throws; every call of the client goes through one.
class Status : public Firebird::ThrowStatusWrapper {
public:
    Status() : Firebird::ThrowStatusWrapper(master()->getStatus()) {}
    ~Status() { dispose(); }
};

// A path without a host in front ("/dados/estoque.fdb", or a drive letter) is the embedded engine's
// alone: left to the client's defaults, a file the engine cannot open is asked of a server on this
// machine under the same path, which answers seconds later, or serves another database.
bool isLocalPath(const QString& name);
// Adds to an attachment's (isc_dpb_config) or a service's (isc_spb_config) parameters the restriction
// of a local path to the engine; a remote name is left as it is.
void restrictLocalToEngine(Status& st, Firebird::IXpbBuilder* parameters, unsigned char configTag, const QString& name);

// True when something accepts a TCP connection at `service` (a port number or a service name) of
// `host` within `milliseconds`. A machine that is off, or a wire that drops the packets, answers
// nothing, and the client's own connect would wait for the system's time-out, minutes.
// `unknownHost`, when given, is told whether the name itself was not found (no machine of that
// name: a typing error, not a silence).
bool portAnswers(const QString& host, const QString& service, int milliseconds, bool* unknownHost = nullptr,
                 bool* refused = nullptr);
// The same for the server a connection string names ("host:path", "host/port:path"); true for a
// local path, which no server serves.
bool serverOfAnswers(const QString& connectionName, int milliseconds, bool* unknownHost = nullptr, bool* refused = nullptr);

// The watch of the calls on the wire (Database::OnTheWire) notes here, for the calling thread, that
// it aborted the call just ended: the failure raised next is then a lost connection, whatever words
// the client found for its closed socket.
void noteCallAborted(bool aborted);

// Converts the client's exception into the DbError the callers catch.
[[noreturn]] void raise(const Firebird::FbException& e);
[[noreturn]] void raise(const Firebird::IStatus* status);
// The same for a call made on work that writes (see DbError::duringWrite).
[[noreturn]] void raise(const Firebird::FbException& e, bool writing);
[[noreturn]] void raise(const Firebird::IStatus* status, bool writing);

} // namespace fb

// Runs a block of client calls and turns the client's exceptions into DbError.
#define FB_TRY try
#define FB_CATCH catch (const Firebird::FbException& fbe) { fb::raise(fbe); }
