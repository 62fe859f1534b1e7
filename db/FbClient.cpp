#include "db/FbClient.h"

#include "db/DbError.h"

#include <ibase.h>

namespace fb {

Firebird::IMaster* master()
{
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
    return name.startsWith(QLatin1Char('/')) || name.indexOf(QLatin1Char(':')) <= 1;
}

void restrictLocalToEngine(Status& st, Firebird::IXpbBuilder* parameters, unsigned char configTag, const QString& name)
{
    if (isLocalPath(name))
        parameters->insertString(&st, configTag, "Providers=Engine12");
}

void raise(const Firebird::IStatus* status)
{
    raise(status, false);
}

void raise(const Firebird::IStatus* status, bool writing)
{
    char buf[2048];
    util()->formatStatus(buf, sizeof(buf), const_cast<Firebird::IStatus*>(status));
    QString message = QString::fromUtf8(buf).trimmed();
    const intptr_t* errors = const_cast<Firebird::IStatus*>(status)->getErrors();
    std::vector<long> codes;
    for (const intptr_t* p = errors; *p != isc_arg_end;) {
        const intptr_t kind = *p++;
        const intptr_t value = *p++;
        if (kind == isc_arg_gds)
            codes.push_back(static_cast<long>(value));
    }
    int sqlcode = isc_sqlcode(reinterpret_cast<const ISC_STATUS*>(errors));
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
