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

// Converts the client's exception into the DbError the callers catch.
[[noreturn]] void raise(const Firebird::FbException& e);
[[noreturn]] void raise(const Firebird::IStatus* status);

} // namespace fb

// Runs a block of client calls and turns the client's exceptions into DbError.
#define FB_TRY try
#define FB_CATCH catch (const Firebird::FbException& fbe) { fb::raise(fbe); }
