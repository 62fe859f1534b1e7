#pragma once
// A connection to a Firebird database and its transactions. Dialect 3; the connection speaks
// UTF-8 and Firebird translates to the database's WIN1252 columns.
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <set>

namespace Firebird { class IAttachment; class ITransaction; class FbException; }

class Database;
class DbError;
class Query;

// Read committed, record versions, no wait: reading never waits, and an update of a row that
// another workstation changed and has not committed fails at once.
class Transaction {
public:
    explicit Transaction(Database& db) : db_(db) {}
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    Database& database() const { return db_; }
    // A transaction whose connection was lost stays active until it is rolled back: its work is
    // gone, and neither a commit nor a further statement may pretend otherwise.
    bool active() const { return handle_ != nullptr || lost_; }
    bool lost() const { return lost_; }
    // Something was written since the last commit or rollback.
    bool hasWrites() const { return wrote_; }
    void start();
    void commit();
    void commitRetaining();
    void rollback();
    void rollbackRetaining();
    void ensureStarted() { if (!handle_) start(); }
    // Throws while the transaction is lost (see active()).
    void throwIfLost() const;
    // The last commit lost the connection after its request had gone out: the server may have
    // committed it or not, and only a read after the return tells. Cleared by the next commit.
    bool lastCommitUncertain() const { return commitUncertain_; }
    Firebird::ITransaction* handle() const { return handle_; }

private:
    friend class Query;
    friend class Database;
    void closeCursors();
    void dropHandle();            // the attachment is gone: forget the handle, the work is lost
    [[noreturn]] void raiseFromCommit(const Firebird::FbException& e);
    Database& db_;
    Firebird::ITransaction* handle_ = nullptr;
    bool lost_ = false;
    bool wrote_ = false;
    bool commitUncertain_ = false;
    std::set<Query*> openQueries_;
};

class Database {
    struct Watch;

public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void setDatabaseName(const QString& name);
    const QString& databaseName() const { return databaseName_; }
    void setUserName(const QString& user) { userName_ = user; }
    const QString& userName() const { return userName_; }
    void setPassword(const QString& password) { password_ = password; }

    // connectTimeout: the seconds a server has to take the connection and to answer its greeting
    // (0: the connection's own setting below). With a limit, the server's port is tried first within
    // it: the client's own connect waits for the system's time-out, minutes, on a machine that is
    // off or a wire that drops the packets.
    void open(int connectTimeout = 0);
    // The limit of every open that gives none, the statements' own reopen included (0: the client's
    // default).
    void setConnectTimeout(int seconds) { connectTimeout_ = seconds; }
    int connectTimeout() const { return connectTimeout_; }
    void close();                  // rolls back what is still uncommitted
    bool connected() const { return attachment_ != nullptr; }
    // An info request to the server; when it fails the attachment is dropped and false returned.
    // With a limit (milliseconds) the request runs on a thread of its own and the caller waits no
    // longer than that: a server that does not answer in time (a wire dropping the packets, where
    // the client would wait for minutes) has its connection aborted, and counts as lost.
    bool testConnection(int limitMs = 0);

    // An open that the caller does not wait for: the port's try and the attachment run on a thread
    // of their own (with the limit of open()), and the caller takes the result when it is there.
    // Only one runs at a time; one still running when the connection is destroyed releases what it
    // opened on its own.
    enum class BackgroundOpen { None, Running, Opened, Failed };
    void startBackgroundOpen(int connectTimeout = 0);
    // Waits up to `portMs` for the server's port to take the connection, and when it did, for the
    // attachment (within the open's limit: a server that answers its port answers its greeting at
    // once). True when the open has ended.
    bool waitBackgroundOpen(int portMs);
    // The result of the open started: Opened when it ended with an attachment, which the connection
    // takes (one already opened meanwhile is kept and the other detached); Failed with its failure;
    // Running while it goes on; None when none was started. The ended open is then forgotten.
    BackgroundOpen takeBackgroundOpen(DbError* failure = nullptr);

    // The watch over the calls on a server's wire. A call that goes unanswered for `ms` has the
    // server asked, on a short connection of its own, whether it still answers; when it does not
    // within `ms` either, the call's attachment is aborted (from the watch's thread) and the call
    // fails at once as a lost connection, instead of waiting in the client's read of its socket
    // until the system gives up on it, a quarter of an hour. A server that answers is asked again
    // half a second later whether it worked for the call's attachment meanwhile (its counters of
    // pages and records moved): a long statement or commit at work goes on, asked again every `ms`;
    // an attachment that stood still (the call never reached it, or its answer was lost) has its
    // call aborted, whatever cursors it keeps open. 0, the default: not watched; a local path never is.
    void setCallLimit(int ms) { callLimitMs_ = ms; }
    // The last call on the wire was aborted by the watch (its failure is a lost connection).
    bool lastCallAborted() const;
    int callLimit() const { return callLimitMs_; }
    // What a call on the wire does, for its observer.
    enum class Call { Read, Write, Commit, Other };
    // Told at the start of every call on the wire, on the caller's thread, before the call.
    void setCallObserver(std::function<void(Call)> observer) { callObserver_ = std::move(observer); }
    // Asked before every call on the wire, on the caller's thread, after the observer: it may throw
    // to refuse the call (nothing of it reaches the server). Never asked for the rest (a rollback, a
    // cursor's close, a transaction's start: Call::Other).
    void setCallGate(std::function<void(Call)> gate) { callGate_ = std::move(gate); }
    // One call on the wire, watched while it lasts (the data layer's own calls hold one).
    class OnTheWire {
    public:
        OnTheWire(Database& db, Call kind);
        ~OnTheWire();
        OnTheWire(const OnTheWire&) = delete;
        OnTheWire& operator=(const OnTheWire&) = delete;

    private:
        std::shared_ptr<Watch> watch_;
    };

    Transaction& defaultTransaction() { return *defaultTransaction_; }
    Firebird::IAttachment* attachment() const { return attachment_; }

    // Runs one statement on the default transaction (started when needed); returns rows affected.
    int execute(const QString& sql);
    // The next value of a generator, taken in the default transaction.
    qint64 nextValue(const QString& generator, int increment = 1);

    // Creates a new database file (never over an existing one).
    static void create(const QString& path, const QString& user, const QString& password,
                       const QString& charset = QStringLiteral("WIN1252"), int pageSize = 8192);

private:
    friend class Query;
    friend class Transaction;
    friend class ServicoBanco;   // logs in to the service manager as the connection does
    void forgetAttachment();
    std::shared_ptr<Watch> watch();
    void stopWatch();
    struct Opening;
    int callLimitMs_ = 0;
    bool remote_ = false;          // the name is a server's (a local path is never watched)
    std::function<void(Call)> callObserver_;
    std::function<void(Call)> callGate_;
    std::shared_ptr<Watch> watch_;
    QString databaseName_;
    QString userName_;
    QString password_;
    Firebird::IAttachment* attachment_ = nullptr;
    qint64 attachmentId_ = 0;      // the server's number of the attachment (for the watch's question)
    int connectTimeout_ = 0;
    std::shared_ptr<Opening> opening_;
    std::unique_ptr<Transaction> defaultTransaction_;
    std::set<Transaction*> transactions_;
    std::set<Query*> queries_;
};

// A generator or table name put into SQL text must be a plain identifier.
bool isSqlIdentifier(const QString& name);
