#pragma once
// A query in the manner of the classic dataset component: SQL text that callers may replace line
// by line, named parameters (:NAME) that are always bound and never pasted into the text,
// navigation over rows fetched as the reader needs them, fields by name, calculated fields and
// before-open rules.
#include "db/DataSet.h"

#include <QStringList>

#include <functional>
#include <vector>

class Database;
class Transaction;
namespace Firebird { class IStatement; class IResultSet; class IMessageMetadata; }

class Param {
public:
    explicit Param(QString name) : name_(std::move(name)) {}
    const QString& name() const { return name_; }
    const QVariant& value() const { return value_; }
    void setValue(const QVariant& v) { value_ = v; }
    void setNull() { value_ = QVariant(); }
    bool isNull() const { return value_.isNull(); }
    Param& operator=(const QVariant& v) { value_ = v; return *this; }
    void setDecimal(const QString& text);     // an exact decimal given as text ("1234.56")

private:
    QString name_;
    QVariant value_;
};

class Query : public DataSet {
    Q_OBJECT
public:
    explicit Query(Database& db, QObject* parent = nullptr);
    Query(Database& db, Transaction& transaction, QObject* parent = nullptr);
    ~Query() override;

    // The SQL text, one line per item; the next open or execute takes the changed text.
    QStringList& sql() { return sql_; }
    const QStringList& sql() const { return sql_; }
    void setSql(const QString& text);
    QString sqlText() const { return sql_.join(QLatin1Char('\n')); }

    // Off for statements with procedure bodies, whose :variables are not parameters.
    void setParamCheck(bool on) { paramCheck_ = on; parsedText_.clear(); }
    Param& paramByName(const QString& name);
    void setParam(const QString& name, const QVariant& value) { paramByName(name).setValue(value); }
    QStringList paramNames();

    void open();
    void close();
    bool active() const override { return active_; }
    // Runs a statement that returns no rows (or one, with RETURNING); the rows it affected.
    int execSql();
    int rowsAffected() const { return rowsAffected_; }
    void prepare();
    void unprepare();

    // Rules run each time the query opens, after its fields exist and before the first fetch.
    void addBeforeOpen(std::function<void(Query&)> rule) { beforeOpen_.push_back(std::move(rule)); }

    Database& database() const { return *database_; }
    Transaction& transaction() const { return *transaction_; }

protected:
    int rowCount() const override { return rowLength_ ? static_cast<int>(rowData_.size() / rowLength_) : 0; }
    bool hasMoreRows() const override { return cursor_ != nullptr; }
    int fetchRows(int count) override;
    QVariant storedValue(int row, int column) const override;

private:
    friend class Database;
    friend class Transaction;
    struct Column {
        unsigned type, subType, length, offset, nullOffset, charset;
        int scale;
    };
    void parseParams();
    void ensurePrepared();
    void bind(std::vector<unsigned char>& buffer, Firebird::IMessageMetadata*& meta);
    void releaseCursor();
    void startResult();
    QVariant readBlob(const unsigned char* id, bool text) const;

    Database* database_;
    Transaction* transaction_;
    QStringList sql_;
    QString parsedText_;            // the SQL text the parameters were read from
    QString positionalText_;        // that text with ? in place of each :NAME
    QString preparedText_;
    std::vector<Param> params_;
    std::vector<int> paramSlots_;   // for each ? the index of its parameter
    std::vector<std::function<void(Query&)>> beforeOpen_;

    Firebird::IStatement* statement_ = nullptr;
    Firebird::IMessageMetadata* inMeta_ = nullptr;
    Firebird::IMessageMetadata* outMeta_ = nullptr;
    Firebird::IResultSet* cursor_ = nullptr;
    unsigned statementType_ = 0;
    std::vector<Column> columns_;
    unsigned rowLength_ = 0;
    std::vector<unsigned char> rowData_;   // fetched rows, rowLength_ bytes each
    mutable std::map<std::pair<int, int>, QVariant> blobCache_;
    bool active_ = false;
    bool paramCheck_ = true;
    int rowsAffected_ = 0;
};
