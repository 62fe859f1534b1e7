#include "db/Database.h"

#include "db/DbError.h"
#include "db/FbClient.h"
#include "db/Query.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include <ibase.h>

using namespace Firebird;

bool isSqlIdentifier(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]{0,62}$"));
    return re.match(name).hasMatch();
}

// ---------------------------------------------------------------- Transaction

Transaction::~Transaction()
{
    if (active()) {
        try { rollback(); } catch (...) { }
    }
    db_.transactions_.erase(this);
}

void Transaction::throwIfLost() const
{
    if (lost_) {
        DbError e(QStringLiteral("A conexão com o banco de dados foi perdida e o trabalho em andamento foi desfeito"), 0,
                  isc_network_error, {isc_network_error});
        throw e.markWrite(wrote_);
    }
}

void Transaction::start()
{
    throwIfLost();
    if (handle_)
        return;
    db_.transactions_.insert(this);
    if (!db_.connected())
        db_.open();
    fb::Status st;
    FB_TRY {
        IXpbBuilder* tpb = fb::util()->getXpbBuilder(&st, IXpbBuilder::TPB, nullptr, 0);
        tpb->insertTag(&st, isc_tpb_read_committed);
        tpb->insertTag(&st, isc_tpb_rec_version);
        tpb->insertTag(&st, isc_tpb_nowait);
        tpb->insertTag(&st, isc_tpb_write);
        handle_ = db_.attachment_->startTransaction(&st, tpb->getBufferLength(&st), tpb->getBuffer(&st));
        tpb->dispose();
    }
    FB_CATCH
}

void Transaction::closeCursors()
{
    auto queries = openQueries_;
    for (Query* q : queries)
        q->close();
    openQueries_.clear();
}

void Transaction::commit()
{
    throwIfLost();
    if (!handle_)
        return;
    closeCursors();
    fb::Status st;
    try {
        handle_->commit(&st);
        handle_ = nullptr;
        wrote_ = false;
    } catch (const FbException& e) {
        fb::raise(e, wrote_);
    }
}

void Transaction::commitRetaining()
{
    throwIfLost();
    if (!handle_)
        return;
    fb::Status st;
    try {
        handle_->commitRetaining(&st);
        wrote_ = false;
    } catch (const FbException& e) {
        fb::raise(e, wrote_);
    }
}

void Transaction::rollback()
{
    // Rolling back is how the caller acknowledges lost work.
    lost_ = false;
    wrote_ = false;
    if (!handle_)
        return;
    closeCursors();
    fb::Status st;
    try {
        handle_->rollback(&st);
        handle_ = nullptr;
    } catch (const FbException& e) {
        // A rollback that fails (lost connection) still leaves no usable transaction behind.
        handle_->release();
        handle_ = nullptr;
        fb::raise(e);
    }
}

void Transaction::rollbackRetaining()
{
    if (lost_ || !handle_) {
        lost_ = false;
        wrote_ = false;
        return;
    }
    fb::Status st;
    FB_TRY {
        handle_->rollbackRetaining(&st);
        wrote_ = false;
    }
    FB_CATCH
}

void Transaction::dropHandle()
{
    closeCursors();
    if (handle_) {
        handle_->release();
        handle_ = nullptr;
        // Whatever it held is gone with the attachment; a new transaction must not carry on
        // as if it were the same one (half a save would then be committed).
        lost_ = true;
    }
}

// ---------------------------------------------------------------- Database

static IXpbBuilder* connectionParameters(fb::Status& st, const QString& user, const QString& password, int connectTimeout = 0)
{
    IXpbBuilder* dpb = fb::util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
    if (!user.isEmpty())
        dpb->insertString(&st, isc_dpb_user_name, user.toUtf8().constData());
    if (!password.isEmpty())
        dpb->insertString(&st, isc_dpb_password, password.toUtf8().constData());
    dpb->insertString(&st, isc_dpb_lc_ctype, "UTF8");
    dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
    if (connectTimeout > 0)
        dpb->insertInt(&st, isc_dpb_connect_timeout, connectTimeout);
    return dpb;
}

namespace database_cpp {

// Attaches to `name` without touching any connection object, so that a thread of its own may do it.
// `portAnswered` is told when the server's port took the connection, before the attachment's own.
IAttachment* attachTo(const QString& name, const QString& user, const QString& password, int connectTimeout,
                      const std::function<void()>& portAnswered = {})
{
    if (connectTimeout > 0 && !fb::serverOfAnswers(name, connectTimeout * 1000))
        throw DbError(QStringLiteral("O servidor não atendeu em %1 segundos").arg(connectTimeout), 0, isc_network_error,
                      {isc_network_error});
    if (portAnswered)
        portAnswered();
    fb::Status st;
    FB_TRY {
        IXpbBuilder* dpb = connectionParameters(st, user, password, connectTimeout);
        fb::restrictLocalToEngine(st, dpb, isc_dpb_config, name);
        const QByteArray nome = name.toUtf8();
        IAttachment* att = nullptr;
        try {
            att = fb::provider()->attachDatabase(&st, nome.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
        } catch (...) {
            dpb->dispose();
            throw;
        }
        dpb->dispose();
        return att;
    }
    FB_CATCH
}

// Lets go of an attachment nobody will use, quietly.
void detachQuietly(IAttachment* att)
{
    if (!att)
        return;
    fb::Status st;
    try {
        att->detach(&st);
    } catch (const FbException&) {
        att->release();
    }
}

} // namespace database_cpp

// What a background open and its caller share; the thread outlives the caller when it must.
struct Database::Opening {
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    bool portAnswered = false;
    bool abandoned = false;
    int timeout = 0;
    IAttachment* attachment = nullptr;
    std::optional<DbError> failure;
};

void Database::open(int connectTimeout)
{
    if (connected())
        return;
    if (databaseName_.isEmpty())
        throw DbError(QStringLiteral("Nenhum banco de dados foi informado"));
    attachment_ = database_cpp::attachTo(databaseName_, userName_, password_, connectTimeout > 0 ? connectTimeout : connectTimeout_);
}

void Database::startBackgroundOpen(int connectTimeout)
{
    if (opening_)
        return;
    auto opening = std::make_shared<Opening>();
    opening_ = opening;
    opening->timeout = connectTimeout > 0 ? connectTimeout : connectTimeout_;
    if (databaseName_.isEmpty()) {
        opening->done = true;
        opening->failure = DbError(QStringLiteral("Nenhum banco de dados foi informado"));
        return;
    }
    std::thread([opening, name = databaseName_, user = userName_, password = password_] {
        IAttachment* att = nullptr;
        std::optional<DbError> failure;
        try {
            att = database_cpp::attachTo(name, user, password, opening->timeout, [&opening] {
                std::lock_guard<std::mutex> trava(opening->mutex);
                opening->portAnswered = true;
                opening->ended.notify_all();
            });
        } catch (const DbError& e) {
            failure = e;
        } catch (const std::exception& e) {
            failure = DbError(QString::fromLocal8Bit(e.what()));
        }
        std::lock_guard<std::mutex> trava(opening->mutex);
        if (opening->abandoned) {
            database_cpp::detachQuietly(att);
        } else {
            opening->attachment = att;
            opening->failure = std::move(failure);
        }
        opening->done = true;
        opening->ended.notify_all();
    }).detach();
}

bool Database::waitBackgroundOpen(int portMs)
{
    if (!opening_)
        return true;
    std::shared_ptr<Opening> opening = opening_;
    std::unique_lock<std::mutex> trava(opening->mutex);
    opening->ended.wait_for(trava, std::chrono::milliseconds(portMs), [&] { return opening->done || opening->portAnswered; });
    // A server that took the connection answers its greeting at once, or within the open's limit.
    if (!opening->done && opening->portAnswered && opening->timeout > 0)
        opening->ended.wait_for(trava, std::chrono::seconds(opening->timeout) + std::chrono::milliseconds(500),
                                [&] { return opening->done; });
    return opening->done;
}

Database::BackgroundOpen Database::takeBackgroundOpen(DbError* failure)
{
    if (!opening_)
        return BackgroundOpen::None;
    IAttachment* att = nullptr;
    {
        std::lock_guard<std::mutex> trava(opening_->mutex);
        if (!opening_->done)
            return BackgroundOpen::Running;
        att = opening_->attachment;
        opening_->attachment = nullptr;
        if (!att && failure)
            *failure = opening_->failure.value_or(DbError(QStringLiteral("A conexão não foi aberta")));
    }
    opening_.reset();
    if (!att)
        return BackgroundOpen::Failed;
    if (connected())
        database_cpp::detachQuietly(att);
    else
        attachment_ = att;
    return BackgroundOpen::Opened;
}

Database::Database() : defaultTransaction_(std::make_unique<Transaction>(*this)) {}

Database::~Database()
{
    if (opening_) {
        // An open under way ends within its limit; one that does not is left to end on its own.
        std::unique_lock<std::mutex> trava(opening_->mutex);
        opening_->ended.wait_for(trava, std::chrono::seconds(opening_->timeout + 1), [this] { return opening_->done; });
        opening_->abandoned = true;
        database_cpp::detachQuietly(opening_->attachment);
        opening_->attachment = nullptr;
    }
    try { close(); } catch (...) { }
    for (Query* q : queries_)
        q->database_ = nullptr;
    defaultTransaction_.reset();
}

void Database::forgetAttachment()
{
    for (Query* q : queries_)
        q->unprepare();
    for (Transaction* t : transactions_)
        t->dropHandle();
    if (attachment_) {
        attachment_->release();
        attachment_ = nullptr;
    }
}

void Database::close()
{
    if (!connected())
        return;
    // Nothing uncommitted is kept when a connection closes.
    for (Transaction* t : transactions_) {
        try { t->rollback(); } catch (...) { }
    }
    for (Query* q : queries_)
        q->unprepare();
    fb::Status st;
    try {
        attachment_->detach(&st);
        attachment_ = nullptr;
    } catch (const FbException&) {
        forgetAttachment();
    }
}

namespace database_cpp {

bool attachmentAnswers(IAttachment* att)
{
    const unsigned char items[] = {isc_info_attachment_id, isc_info_end};
    unsigned char buffer[64];
    fb::Status st;
    try {
        att->getInfo(&st, sizeof(items), items, sizeof(buffer), buffer);
        return buffer[0] == isc_info_attachment_id;
    } catch (const FbException&) {
        return false;
    }
}

// The info request on a thread of its own, the caller waiting `limitMs` at most. The attachment is
// used by that thread alone meanwhile (the caller only waits); one that has not answered in time
// is aborted, which the client does from another thread by closing its socket, and the request
// then returns at once.
bool attachmentAnswersWithin(IAttachment* att, int limitMs)
{
    struct Call {
        std::mutex mutex;
        std::condition_variable ended;
        bool done = false;
        bool answered = false;
    };
    auto call = std::make_shared<Call>();
    att->addRef();
    std::thread([call, att] {
        const bool answered = attachmentAnswers(att);
        att->release();
        std::lock_guard<std::mutex> trava(call->mutex);
        call->answered = answered;
        call->done = true;
        call->ended.notify_all();
    }).detach();
    std::unique_lock<std::mutex> trava(call->mutex);
    if (call->ended.wait_for(trava, std::chrono::milliseconds(limitMs), [&] { return call->done; }))
        return call->answered;
    trava.unlock();
    fb::Status st;
    try {
        att->cancelOperation(&st, fb_cancel_abort);
    } catch (const FbException&) {
    }
    trava.lock();
    call->ended.wait_for(trava, std::chrono::milliseconds(limitMs), [&] { return call->done; });
    return false;
}

} // namespace database_cpp

bool Database::testConnection(int limitMs)
{
    if (!connected())
        return false;
    const bool answered = limitMs > 0 ? database_cpp::attachmentAnswersWithin(attachment_, limitMs)
                                      : database_cpp::attachmentAnswers(attachment_);
    if (!answered)
        forgetAttachment();
    return answered;
}

int Database::execute(const QString& sql)
{
    Query q(*this);
    q.setParamCheck(false);
    q.setSql(sql);
    q.execSql();
    return q.rowsAffected();
}

qint64 Database::nextValue(const QString& generator, int increment)
{
    if (!isSqlIdentifier(generator))
        throw DbError(QStringLiteral("Nome de gerador inválido: %1").arg(generator));
    Query q(*this);
    q.setSql(QStringLiteral("select gen_id(%1, %2) from rdb$database").arg(generator).arg(increment));
    q.open();
    return q.field(0).asInt64();
}

void Database::create(const QString& path, const QString& user, const QString& password,
                      const QString& charset, int pageSize)
{
    if (QFileInfo::exists(path))
        throw DbError(QStringLiteral("O arquivo %1 já existe").arg(path));
    fb::Status st;
    FB_TRY {
        IXpbBuilder* dpb = connectionParameters(st, user, password);
        dpb->insertInt(&st, isc_dpb_page_size, pageSize);
        dpb->insertString(&st, isc_dpb_set_db_charset, charset.toUtf8().constData());
        fb::restrictLocalToEngine(st, dpb, isc_dpb_config, path);
        const QByteArray name = path.toUtf8();
        IAttachment* att = nullptr;
        try {
            att = fb::provider()->createDatabase(&st, name.constData(), dpb->getBufferLength(&st),
                                                 dpb->getBuffer(&st));
        } catch (...) {
            dpb->dispose();
            throw;
        }
        dpb->dispose();
        att->detach(&st);
    }
    FB_CATCH
}
