#pragma once
// A database failure as the callers see it: Firebird's own message with its codes.
#include <QString>
#include <stdexcept>
#include <vector>

class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message, int sqlCode = 0, long gdsCode = 0,
                     std::vector<long> codes = {})
        : std::runtime_error(message.toStdString()), message_(message), sqlCode_(sqlCode),
          gdsCode_(gdsCode), codes_(std::move(codes)) {}

    const QString& message() const { return message_; }
    int sqlCode() const { return sqlCode_; }
    long gdsCode() const { return gdsCode_; }           // first ISC code of the status vector
    const std::vector<long>& codes() const { return codes_; }
    bool hasCode(long code) const;
    // An update or delete that met a row another transaction changed and has not committed.
    bool isLockConflict() const;
    // A unique or primary key refused the row.
    bool isKeyViolation() const;
    // The connection went away: the transaction's work is gone.
    bool isConnectionLost() const;
    // The failure met work that writes: a statement that writes, a transaction that had written,
    // or a caller's save. A lost connection then lost a save; otherwise only a read failed.
    bool duringWrite() const { return duringWrite_; }
    DbError& markWrite(bool writing = true)
    {
        duringWrite_ = duringWrite_ || writing;
        return *this;
    }
    // A commit whose connection was lost after its request had gone out: the server may have
    // committed the work or not (it is a write, too).
    bool commitUncertain() const { return commitUncertain_; }
    DbError& markCommitUncertain()
    {
        commitUncertain_ = true;
        duringWrite_ = true;
        return *this;
    }
    // The text a user can act on, in Portuguese; empty when only the support can (then the
    // server's text is what helps). keyMessage is the register's "já existe" for a key violation.
    QString userMessage(const QString& keyMessage = QString()) const;

    // A text bound to a parameter (`parameter`, the column it writes by the statements' own rule)
    // that holds more than `limit` characters, trailing blanks aside: refused before the statement
    // runs, so nothing is cut and the save can name the field.
    static DbError textTooLong(const QString& parameter, int limit);
    // The parameter and limit of such a refusal (empty and 0 for any other error).
    const QString& tooLongParameter() const { return tooLongParameter_; }
    int tooLongLimit() const { return tooLongLimit_; }

private:
    QString message_;
    int sqlCode_;
    long gdsCode_;
    std::vector<long> codes_;
    QString tooLongParameter_;
    int tooLongLimit_ = 0;
    bool duringWrite_ = false;
    bool commitUncertain_ = false;
};
