#include "db/Database.h"

#include "db/DbError.h"
#include "db/FbClient.h"
#include "db/Query.h"

#include <QDebug>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <atomic>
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
        Database::OnTheWire naRede(db_, Database::Call::Other);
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
    commitUncertain_ = false;
    fb::Status st;
    try {
        Database::OnTheWire naRede(db_, Database::Call::Commit);
        handle_->commit(&st);
        handle_ = nullptr;
        wrote_ = false;
    } catch (const FbException& e) {
        raiseFromCommit(e);
    }
}

void Transaction::raiseFromCommit(const FbException& e)
{
    try {
        fb::raise(e, wrote_);
    } catch (DbError& erro) {
        // The request may have reached the server before the wire failed: its work may be
        // committed there, or not. A server that answered with the attachment shut down did not.
        const bool abortado = db_.lastCallAborted();
        const bool servidorRespondeu = !abortado && (erro.hasCode(isc_att_shutdown) || erro.hasCode(isc_shutdown));
        if (wrote_ && (abortado || erro.isConnectionLost()) && !servidorRespondeu) {
            commitUncertain_ = true;
            erro.markCommitUncertain();
        }
        throw;
    }
}

void Transaction::commitRetaining()
{
    throwIfLost();
    if (!handle_)
        return;
    commitUncertain_ = false;
    fb::Status st;
    try {
        Database::OnTheWire naRede(db_, Database::Call::Commit);
        handle_->commitRetaining(&st);
        wrote_ = false;
    } catch (const FbException& e) {
        raiseFromCommit(e);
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
        Database::OnTheWire naRede(db_, Database::Call::Other);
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
        Database::OnTheWire naRede(db_, Database::Call::Other);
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

IAttachment* attachWithin(const QString& name, const QString& user, const QString& password, int connectTimeout);

// Attaches to `name` without touching any connection object, so that a thread of its own may do it.
// `portAnswered` is told when the server's port took the connection, before the attachment's own.
IAttachment* attachTo(const QString& name, const QString& user, const QString& password, int connectTimeout,
                      const std::function<void()>& portAnswered = {})
{
    bool nomeDesconhecido = false, recusou = false;
    if (connectTimeout > 0 && !fb::serverOfAnswers(name, connectTimeout * 1000, &nomeDesconhecido, &recusou)) {
        // The codes the client gives a host it cannot locate, so that a name typed wrong is told as such.
        if (nomeDesconhecido)
            throw DbError(QStringLiteral("O nome do servidor não foi encontrado na rede"), 0, isc_network_error,
                          {isc_network_error, isc_net_lookup_err});
        // A port refused at once is not a silence: nothing listens on it.
        if (recusou)
            throw DbError(QStringLiteral("O servidor recusou a conexão na porta"), 0, isc_network_error,
                          {isc_network_error, isc_net_connect_err, isc_net_connect_listen_err});
        throw DbError(QStringLiteral("O servidor não atendeu em %1 segundos").arg(connectTimeout), 0, isc_network_error,
                      {isc_network_error});
    }
    if (portAnswered)
        portAnswered();
    const auto inicio = std::chrono::steady_clock::now();
    try {
        return attachWithin(name, user, password, connectTimeout);
    } catch (const DbError& e) {
        // A greeting the server never sent within the limit comes back from the client as a
        // rejection; it is a silence, as a port that does not answer is.
        const auto esperou = std::chrono::steady_clock::now() - inicio;
        if (connectTimeout > 0 && !e.isConnectionLost() && e.hasCode(isc_connect_reject) &&
            esperou >= std::chrono::seconds(connectTimeout) - std::chrono::milliseconds(200)) {
            std::vector<long> codigos = e.codes();
            codigos.push_back(isc_network_error);
            throw DbError(QStringLiteral("O servidor não respondeu em %1 segundos").arg(connectTimeout), 0, isc_network_error,
                          codigos);
        }
        throw;
    }
}

// The client's attach itself, its greeting within `connectTimeout` seconds (0: the client's default).
IAttachment* attachWithin(const QString& name, const QString& user, const QString& password, int connectTimeout)
{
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

// The server's number of the attachment (MON$ATTACHMENT_ID), 0 when it cannot be read.
qint64 attachmentIdOf(IAttachment* att)
{
    if (!att)
        return 0;
    const unsigned char items[] = {isc_info_attachment_id, isc_info_end};
    unsigned char buffer[32] = {};
    fb::Status st;
    try {
        att->getInfo(&st, sizeof(items), items, sizeof(buffer), buffer);
    } catch (const FbException&) {
        return 0;
    }
    if (buffer[0] != isc_info_attachment_id)
        return 0;
    const int tamanho = static_cast<int>(isc_portable_integer(buffer + 1, 2));
    if (tamanho <= 0 || tamanho > 8)
        return 0;
    return static_cast<qint64>(isc_portable_integer(buffer + 3, static_cast<short>(tamanho)));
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
    qint64 attachmentId = 0;
    std::optional<DbError> failure;
};

void Database::open(int connectTimeout)
{
    if (connected())
        return;
    if (databaseName_.isEmpty())
        throw DbError(QStringLiteral("Nenhum banco de dados foi informado"));
    attachment_ = database_cpp::attachTo(databaseName_, userName_, password_, connectTimeout > 0 ? connectTimeout : connectTimeout_);
    attachmentId_ = database_cpp::attachmentIdOf(attachment_);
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
        qint64 id = 0;
        std::optional<DbError> failure;
        try {
            att = database_cpp::attachTo(name, user, password, opening->timeout, [&opening] {
                std::lock_guard<std::mutex> trava(opening->mutex);
                opening->portAnswered = true;
                opening->ended.notify_all();
            });
            id = database_cpp::attachmentIdOf(att);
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
            opening->attachmentId = id;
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
    qint64 id = 0;
    {
        std::lock_guard<std::mutex> trava(opening_->mutex);
        if (!opening_->done)
            return BackgroundOpen::Running;
        att = opening_->attachment;
        id = opening_->attachmentId;
        opening_->attachment = nullptr;
        if (!att && failure)
            *failure = opening_->failure.value_or(DbError(QStringLiteral("A conexão não foi aberta")));
    }
    opening_.reset();
    if (!att)
        return BackgroundOpen::Failed;
    if (connected()) {
        database_cpp::detachQuietly(att);
    } else {
        attachment_ = att;
        attachmentId_ = id;
    }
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
    stopWatch();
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
    attachmentId_ = 0;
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
        OnTheWire naRede(*this, Call::Other);
        attachment_->detach(&st);
        attachment_ = nullptr;
        attachmentId_ = 0;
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

// A piece of work on a thread of its own that the caller waits for no longer than it chooses: the
// thread outlives a caller that stopped waiting, and ends on its own.
class DetachedCall {
public:
    explicit DetachedCall(std::function<bool()> work) : state_(std::make_shared<State>())
    {
        std::thread([state = state_, work = std::move(work)] {
            bool answer = false;
            try {
                answer = work();
            } catch (...) {
            }
            std::lock_guard<std::mutex> trava(state->mutex);
            state->answer = answer;
            state->done = true;
            state->ended.notify_all();
        }).detach();
    }
    // The work's answer when it ended within `ms`.
    std::optional<bool> waitFor(int ms)
    {
        std::unique_lock<std::mutex> trava(state_->mutex);
        if (!state_->ended.wait_for(trava, std::chrono::milliseconds(ms), [&] { return state_->done; }))
            return std::nullopt;
        return state_->answer;
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable ended;
        bool done = false;
        bool answer = false;
    };
    std::shared_ptr<State> state_;
};

// The info request on a thread of its own, the caller waiting `limitMs` at most. The attachment is
// used by that thread alone meanwhile (the caller only waits); one that has not answered in time
// is aborted, which the client does from another thread by closing its socket, and the request
// then returns at once.
bool attachmentAnswersWithin(IAttachment* att, int limitMs)
{
    att->addRef();
    DetachedCall call([att] {
        const bool answered = attachmentAnswers(att);
        att->release();
        return answered;
    });
    if (const std::optional<bool> answered = call.waitFor(limitMs))
        return *answered;
    fb::Status st;
    try {
        att->cancelOperation(&st, fb_cancel_abort);
    } catch (const FbException&) {
    }
    call.waitFor(limitMs);
    return false;
}

// Whether the server of `name` still answers: a short attachment of its own on a thread of its
// own, the caller waiting `limitMs` at most. An answer that refuses (a user, a limit) is an answer;
// a failure of the wire, or none in time, is not.
// With `attachmentId` (the watched call's attachment), the answer also tells whether the server did
// any work for that attachment since it was last asked: its own counters (pages fetched, read,
// written and marked; records read and written), which move while a statement or a commit of it
// runs and stand still while it waits for a request. Neither the attachment's state nor its
// statements' tell it: Firebird counts an open cursor not fully fetched (a list of more than one
// page on the screen) as active while the connection carries nothing. A server that answers while
// the attachment stands still, or is gone, never got the call, or its answer was lost on a
// connection that no longer carries anything (a router or firewall between them restarted).
enum class ServerAnswer { Silent, Working, Idle };

struct ServerReply {
    ServerAnswer answer = ServerAnswer::Silent;
    QString work;   // the attachment's counters as read (empty: not read)
};

// `before`: the counters of the previous answer during this call (empty: none yet; the answer is
// then Working, to be compared with the next). Found standing still, the attachment is ended on the
// server (its row of MON$ATTACHMENTS deleted): what its transaction held, the locks of the rows the
// call had read for its save among them, is let go now, not when the server's keepalive gives up
// on it, minutes later.
ServerReply serverAnswersWithin(const QString& name, const QString& user, const QString& password, int limitMs,
                                qint64 attachmentId, const QString& before)
{
    const int seconds = std::max(1, (limitMs + 999) / 1000);
    struct Shared {
        std::mutex mutex;
        bool idle = false;
        QString work;
    };
    auto shared = std::make_shared<Shared>();
    DetachedCall probe([name, user, password, seconds, attachmentId, before, shared] {
        try {
            if (attachmentId <= 0) {
                detachQuietly(attachTo(name, user, password, seconds));
                return true;
            }
            Database sonda;
            sonda.setDatabaseName(name);
            sonda.setUserName(user);
            sonda.setPassword(password);
            sonda.open(seconds);
            try {
                Query q(sonda);
                q.setSql(QStringLiteral(
                             "select coalesce(io.MON$PAGE_FETCHES, 0) || '/' || coalesce(io.MON$PAGE_READS, 0) || '/' || "
                             "coalesce(io.MON$PAGE_WRITES, 0) || '/' || coalesce(io.MON$PAGE_MARKS, 0) || '/' || "
                             "coalesce(r.MON$RECORD_SEQ_READS, 0) || '/' || coalesce(r.MON$RECORD_IDX_READS, 0) || '/' || "
                             "coalesce(r.MON$RECORD_INSERTS, 0) || '/' || coalesce(r.MON$RECORD_UPDATES, 0) || '/' || "
                             "coalesce(r.MON$RECORD_DELETES, 0) || '/' || coalesce(r.MON$RECORD_BACKOUTS, 0) || '/' || "
                             "coalesce(r.MON$RECORD_PURGES, 0) || '/' || coalesce(r.MON$RECORD_EXPUNGES, 0) "
                             "from MON$ATTACHMENTS a left join MON$IO_STATS io on io.MON$STAT_ID = a.MON$STAT_ID "
                             "left join MON$RECORD_STATS r on r.MON$STAT_ID = a.MON$STAT_ID "
                             "where a.MON$ATTACHMENT_ID = %1")
                             .arg(attachmentId));
                q.open();
                const bool existe = !q.eof();
                const QString work = existe ? q.field(0).asString() : QString();
                q.close();
                const bool parado = !existe || (!before.isEmpty() && work == before);
                {
                    std::lock_guard<std::mutex> trava(shared->mutex);
                    shared->idle = parado;
                    shared->work = work;
                }
                if (existe && parado) {
                    q.setSql(QStringLiteral("delete from MON$ATTACHMENTS where MON$ATTACHMENT_ID = %1").arg(attachmentId));
                    q.execSql();
                }
            } catch (const DbError& e) {
                // The monitoring refused (a right, a version): the answer alone counts, as before.
                if (e.isConnectionLost())
                    throw;
            }
            try {
                sonda.defaultTransaction().commit();
            } catch (const DbError&) {
            }
            sonda.close();
            return true;
        } catch (const DbError& e) {
            return !e.isConnectionLost();
        }
    });
    ServerReply reply;
    if (!probe.waitFor(limitMs).value_or(false))
        return reply;
    std::lock_guard<std::mutex> trava(shared->mutex);
    reply.answer = shared->idle ? ServerAnswer::Idle : ServerAnswer::Working;
    reply.work = shared->work;
    return reply;
}

} // namespace database_cpp

// The state a connection's calls share with the thread that watches them. The thread only asks
// the server and, under the mutex, aborts the attachment of the call still in flight: the caller
// is inside that call then, so the attachment cannot go meanwhile.
struct Database::Watch {
    using Clock = std::chrono::steady_clock;
    std::mutex mutex;
    std::condition_variable wake;
    bool stop = false;
    int depth = 0;                 // calls in flight (a call may hold another, a commit its cursors' close)
    quint64 call = 0;              // the number of the outermost call in flight
    Clock::time_point since;       // when it started, or the server last answered for it
    IAttachment* attachment = nullptr;
    qint64 attachmentId = 0;       // the server's number of that attachment, 0 when unknown
    QString work;                  // its counters at the server's last answer during the call
    bool aborted = false;          // the watch aborted the last call
    int limitMs = 0;
    QString name, user, password;
    std::thread thread;

    // The pause before the server is asked again whether it worked for the call: long enough for
    // a statement at work to move its counters, short enough to tell the loss within the limit.
    static constexpr int kReasksMs = 500;

    void run()
    {
        std::unique_lock<std::mutex> trava(mutex);
        while (!stop) {
            wake.wait_for(trava, std::chrono::milliseconds(std::clamp(limitMs / 8, 20, 250)));
            if (stop || depth == 0 || !attachment || Clock::now() - since < std::chrono::milliseconds(limitMs))
                continue;
            const quint64 asked = call;
            const QString n = name, u = user, p = password, antes = work;
            const int limite = limitMs;
            const qint64 id = attachmentId;
            trava.unlock();
            const database_cpp::ServerReply reply = database_cpp::serverAnswersWithin(n, u, p, limite, id, antes);
            trava.lock();
            if (depth == 0 || call != asked)
                continue;
            if (reply.answer == database_cpp::ServerAnswer::Working) {
                if (antes.isEmpty() && !reply.work.isEmpty())
                    // The first look: asked again in a moment, and compared.
                    since = Clock::now() - std::chrono::milliseconds(limitMs) + std::chrono::milliseconds(kReasksMs);
                else
                    since = Clock::now();   // a long statement, or a commit's work, on a server that is there
                work = reply.work;
                continue;
            }
            if (reply.answer == database_cpp::ServerAnswer::Idle)
                qWarning().noquote() << QStringLiteral("O servidor de %1 responde, mas não trabalha para a conexão desta "
                                                       "estação: a chamada em andamento foi interrompida.")
                                            .arg(n);
            else
                qWarning().noquote() << QStringLiteral("O servidor de %1 não respondeu em %2 ms: a chamada em andamento foi interrompida.")
                                            .arg(n)
                                            .arg(2 * limite);
            fb::Status st;
            try {
                attachment->cancelOperation(&st, fb_cancel_abort);
            } catch (const FbException&) {
            }
            aborted = true;
            since = Clock::now();
        }
    }
};

void Database::stopWatch()
{
    if (!watch_)
        return;
    {
        std::lock_guard<std::mutex> trava(watch_->mutex);
        watch_->stop = true;
    }
    watch_->wake.notify_all();
    watch_->thread.join();
    watch_.reset();
}

void Database::setDatabaseName(const QString& name)
{
    databaseName_ = name;
    remote_ = !name.isEmpty() && !fb::isLocalPath(name);
}

bool Database::lastCallAborted() const
{
    if (!watch_)
        return false;
    std::lock_guard<std::mutex> trava(watch_->mutex);
    return watch_->aborted;
}

std::shared_ptr<Database::Watch> Database::watch()
{
    if (callLimitMs_ <= 0 || !remote_) {
        if (watch_ && !watch_->depth)
            stopWatch();
        return watch_;
    }
    if (!watch_) {
        watch_ = std::make_shared<Watch>();
        watch_->thread = std::thread([w = watch_.get()] { w->run(); });
    }
    return watch_;
}

Database::OnTheWire::OnTheWire(Database& db, Call kind)
{
    if (db.callObserver_)
        db.callObserver_(kind);
    if (db.callGate_ && kind != Call::Other)
        db.callGate_(kind);
    fb::noteCallAborted(false);
    watch_ = db.watch();
    if (!watch_)
        return;
    std::lock_guard<std::mutex> trava(watch_->mutex);
    if (watch_->depth++ == 0) {
        ++watch_->call;
        watch_->aborted = false;
        watch_->work.clear();
        watch_->since = Watch::Clock::now();
        watch_->attachment = db.attachment_;
        watch_->attachmentId = db.attachmentId_;
        watch_->limitMs = db.callLimitMs_;
        watch_->name = db.databaseName_;
        watch_->user = db.userName_;
        watch_->password = db.password_;
    }
}

Database::OnTheWire::~OnTheWire()
{
    if (!watch_)
        return;
    std::lock_guard<std::mutex> trava(watch_->mutex);
    if (--watch_->depth == 0) {
        watch_->attachment = nullptr;
        if (watch_->aborted)
            fb::noteCallAborted(true);
    }
}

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
