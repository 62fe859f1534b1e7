#include "db/Database.h"

#include "db/DbError.h"
#include "db/FbClient.h"
#include "db/Query.h"

#include <QFileInfo>
#include <QRegularExpression>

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

Database::Database() : defaultTransaction_(std::make_unique<Transaction>(*this)) {}

Database::~Database()
{
    try { close(); } catch (...) { }
    for (Query* q : queries_)
        q->database_ = nullptr;
    defaultTransaction_.reset();
}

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

void Database::open(int connectTimeout)
{
    if (connected())
        return;
    if (databaseName_.isEmpty())
        throw DbError(QStringLiteral("Nenhum banco de dados foi informado"));
    fb::Status st;
    FB_TRY {
        IXpbBuilder* dpb = connectionParameters(st, userName_, password_, connectTimeout);
        fb::restrictLocalToEngine(st, dpb, isc_dpb_config, databaseName_);
        const QByteArray name = databaseName_.toUtf8();
        try {
            attachment_ = fb::provider()->attachDatabase(&st, name.constData(), dpb->getBufferLength(&st),
                                                         dpb->getBuffer(&st));
        } catch (...) {
            dpb->dispose();
            throw;
        }
        dpb->dispose();
    }
    FB_CATCH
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

bool Database::testConnection()
{
    if (!connected())
        return false;
    const unsigned char items[] = {isc_info_attachment_id, isc_info_end};
    unsigned char buffer[64];
    fb::Status st;
    try {
        attachment_->getInfo(&st, sizeof(items), items, sizeof(buffer), buffer);
        return buffer[0] == isc_info_attachment_id;
    } catch (const FbException&) {
        forgetAttachment();
        return false;
    }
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
