#pragma once
// A connection to a Firebird database and its transactions. Dialect 3; the connection speaks
// UTF-8 and Firebird translates to the database's WIN1252 columns.
#include <QObject>
#include <QString>

#include <memory>
#include <set>

namespace Firebird { class IAttachment; class ITransaction; }

class Database;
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
    Firebird::ITransaction* handle() const { return handle_; }

private:
    friend class Query;
    friend class Database;
    void closeCursors();
    void dropHandle();            // the attachment is gone: forget the handle, the work is lost
    Database& db_;
    Firebird::ITransaction* handle_ = nullptr;
    bool lost_ = false;
    bool wrote_ = false;
    std::set<Query*> openQueries_;
};

class Database {
public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void setDatabaseName(const QString& name) { databaseName_ = name; }
    const QString& databaseName() const { return databaseName_; }
    void setUserName(const QString& user) { userName_ = user; }
    const QString& userName() const { return userName_; }
    void setPassword(const QString& password) { password_ = password; }

    // connectTimeout: the seconds the client waits for a server to answer (0: the client's own
    // default, which may be minutes for a machine that is off).
    void open(int connectTimeout = 0);
    void close();                  // rolls back what is still uncommitted
    bool connected() const { return attachment_ != nullptr; }
    // An info request to the server; when it fails the attachment is dropped and false returned.
    bool testConnection();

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
    QString databaseName_;
    QString userName_;
    QString password_;
    Firebird::IAttachment* attachment_ = nullptr;
    std::unique_ptr<Transaction> defaultTransaction_;
    std::set<Transaction*> transactions_;
    std::set<Query*> queries_;
};

// A generator or table name put into SQL text must be a plain identifier.
bool isSqlIdentifier(const QString& name);
