#pragma once
// A query in the manner of the classic dataset component: SQL text that callers may replace line
// by line, named parameters (:NAME) that are always bound and never pasted into the text,
// navigation over rows fetched as the reader needs them, fields by name, calculated fields and
// before-open rules. With an update object its rows can be edited, inserted and deleted, each
// change written at once or, with cached updates, kept in memory until applied.
#include "db/DataSet.h"
#include "db/UpdateSql.h"

#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class Database;
class Transaction;
namespace Firebird { class IStatement; class IResultSet; class IMessageMetadata; }
namespace fb { class Status; }

class Param {
public:
    explicit Param(QString name) : name_(std::move(name)) {}
    const QString& name() const { return name_; }
    // The caller's own string for this name, last time it was looked up: the same literal given again
    // is known by its data alone (the copy keeps that data alive, so no other text can take its place).
    bool chamadoPor(const QString& nome) const
    {
        return nome.constData() == apelido_.constData() && nome.size() == apelido_.size();
    }
    void lembraChamada(const QString& nome) const { apelido_ = nome; }
    const QVariant& value() const { return value_; }
    void setValue(QVariant v) { value_ = std::move(v); }
    void setNull() { value_ = QVariant(); }
    bool isNull() const { return value_.isNull(); }
    Param& operator=(const QVariant& v) { value_ = v; return *this; }
    void setDecimal(const QString& text);     // an exact decimal given as text ("1234.56")

private:
    QString name_;
    QVariant value_;
    mutable QString apelido_;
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
    void setParamCheck(bool on) { paramCheck_ = on; parsed_ = false; }
    Param& paramByName(const QString& name);
    // By value: the caller's temporary is moved in, not copied, on every row a loop binds.
    void setParam(const QString& name, QVariant value) { paramByName(name).setValue(std::move(value)); }
    QStringList paramNames();
    // Binds those of the values whose name the text uses (in any case) and leaves the others out: one
    // set of values shared by several statements.
    void setParamsUsed(const QVariantMap& values);

    void open();
    void close();
    bool active() const override { return active_; }
    // Runs a statement that returns no rows (or one, with RETURNING).
    void execSql();
    // The rows the last execSql inserted, changed or deleted.
    int rowsAffected() const;
    void prepare();
    void unprepare();

    // Rules run each time the query opens, after its fields exist and before the first fetch.
    void addBeforeOpen(std::function<void(Query&)> rule) { beforeOpen_.push_back(std::move(rule)); }

    Database& database() const { return *database_; }
    Transaction& transaction() const { return *transaction_; }
    // The last statement was an insert, update or delete, so rowsAffected tells what it changed.
    bool writesRows() const;

    // Editing. Field values of the current row are set between edit (or append, insert) and
    // post; post writes the row through the update object, in this query's transaction.
    enum class State { Inactive, Browse, Edit, Insert };
    State state() const { return active_ ? editState_ : State::Inactive; }
    void setUpdateObject(UpdateSql* update) { update_ = update; }
    UpdateSql* updateObject() const { return update_; }
    void edit();            // the current row; on an empty result a new row
    void append();          // a new row at the end
    void insert();          // a new row before the current one
    // A post that fails leaves the query editing with the values typed.
    void post();
    void cancel();
    void deleteRecord();

    // Cached updates: posts and deletes change the rows in memory only, until applyUpdates
    // writes them all, in order, as one step: when a statement fails its error is raised, the
    // database is left as it was, and the changes stay cached.
    void setCachedUpdates(bool on);
    bool cachedUpdates() const { return cached_; }
    bool updatesPending() const { return !changes_.empty(); }
    void applyUpdates();
    void cancelUpdates();

protected:
    int rowCount() const override { return rows_.size(); }
    bool hasMoreRows() const override { return cursor_ != nullptr; }
    int fetchRows(int count) override;
    QVariant storedValue(int row, int column) const override;
    QVariant currentValue(int column) const override;
    void writeValue(int column, const QVariant& v) override;
    bool readNull(int column, bool& out) const override;
    bool readString(int column, QString& out) const override;
    bool readInt64(int column, qint64& out) const override;
    bool readDecimal(int column, int scale, Decimal& out) const override;
    bool readDate(int column, QDate& out) const override;

private:
    friend class Database;
    friend class Transaction;
    struct Column {
        unsigned type, subType, length, offset, nullOffset, charset;
        int scale;
    };
    static Column describe(fb::Status& st, Firebird::IMessageMetadata* meta, unsigned index);
    void parseParams();
    void ensurePrepared();
    // The statement changes data (a locking read counts, it belongs to a save), or its transaction
    // already did: what a failure here loses is a save's work.
    bool onWritingWork() const;
    void bind(std::vector<unsigned char>& buffer);
    void releaseCursor();
    void startResult();
    QVariant readBlob(const unsigned char* id, bool text) const;

    Database* database_;
    Transaction* transaction_;
    QStringList sql_;
    QStringList parsedSql_;         // the SQL lines the parameters were read from
    bool parsed_ = false;
    QString positionalText_;        // that text with ? in place of each :NAME
    bool prepared_ = false;         // the statement matches positionalText_
    std::vector<Param> params_;
    std::vector<int> paramSlots_;   // for each ? the index of its parameter
    size_t nextParam_ = 0;          // where a loop binding its parameters in order looks first
    std::vector<std::function<void(Query&)>> beforeOpen_;

    Firebird::IStatement* statement_ = nullptr;
    Firebird::IMessageMetadata* inMeta_ = nullptr;
    Firebird::IMessageMetadata* outMeta_ = nullptr;
    Firebird::IResultSet* cursor_ = nullptr;
    unsigned statementType_ = 0;
    std::vector<Column> columns_;
    std::vector<Column> inputs_;    // the parameters' slots as the server described them
    unsigned rowLength_ = 0;
    unsigned inputLength_ = 0;
    // Fetched rows, packed: per row the offsets of its columns (none for NULL), then each value
    // as the server's message holds it, with text only as long as it is. Rows live in blocks
    // that never move, so that a long list costs little memory and no copying as it grows.
    class RowStore {
    public:
        RowStore() = default;
        RowStore(const RowStore&) = delete;
        RowStore& operator=(const RowStore&) = delete;
        ~RowStore() { clear(); }
        void clear();
        int size() const { return static_cast<int>(rows_.size()); }
        unsigned char* allocate(size_t bytes);
        // The last allocation used only `used` of its `asked` bytes.
        void giveBack(const unsigned char* p, size_t asked, size_t used)
        {
            if (!blocks_.empty() && p + asked == blocks_.back().get() + used_)
                used_ -= asked - used;
        }
        void add(const unsigned char* row) { rows_.push_back(row); }
        void insert(int at, const unsigned char* row) { rows_.insert(rows_.begin() + at, row); }
        void erase(int at) { rows_.erase(rows_.begin() + at); }
        const unsigned char* row(int r) const { return rows_[static_cast<size_t>(r)]; }
        int indexOf(const unsigned char* row, int hint) const;
    private:
        static constexpr size_t kBlockBytes = 64 * 1024;
        std::vector<std::unique_ptr<unsigned char[]>> blocks_;
        std::vector<std::unique_ptr<unsigned char[]>> wide_;   // rows wider than a block, one each
        std::vector<const unsigned char*> rows_;
        size_t used_ = kBlockBytes;
    };
    static constexpr quint32 kNullOffset = 0xFFFFFFFFu;
    void storeRow(const unsigned char* message);
    // The current record's stored bytes of a column (null data for NULL), when they are what a
    // read sees: not an edited row, not a calculated field, not while calculated fields are computed.
    bool currentCell(int column, const Column*& c, const unsigned char*& data) const;
    static bool integerOf(const Column& c, const unsigned char* data, qint64& out);
    std::vector<unsigned char> message_;    // the server's message of the row being fetched
    std::unique_ptr<fb::Status> status_;
    fb::Status& status();
    std::vector<unsigned char> input_;      // the parameters' message
    RowStore rows_;
    mutable std::map<std::pair<const unsigned char*, int>, QVariant> blobCache_;
    bool active_ = false;
    bool paramCheck_ = true;
    bool executed_ = false;

    // A row change: the row (its place in the row store, which never moves), where it stood, and
    // its values after and before.
    struct Change {
        UpdateKind kind;
        const unsigned char* row;
        int position;
        std::vector<QVariant> values;
        std::vector<QVariant> oldValues;
        bool refreshed = false;
    };
    std::vector<QVariant> rowValues(int row) const;
    void requireActive() const;
    void requireWritable(UpdateKind kind) const;
    void runChanges(std::vector<Change>& changes);
    void showValues(const unsigned char* row, int position, const std::vector<QVariant>& values);
    void keep(Change& change);
    void undo(const Change& change);
    void settleAt(int row);
    void discardEdits();
    void fetchRest();
    void transactionStatement(const QString& sql);

    QPointer<UpdateSql> update_;
    bool cached_ = false;
    State editState_ = State::Browse;
    std::vector<QVariant> buffer_;        // the row being edited or inserted
    std::vector<QVariant> bufferOld_;     // its values as read
    int editRow_ = -1;
    int insertAt_ = -1;                   // where an inserted row goes; -1 at the end
    std::vector<Change> changes_;         // cached, in the order they were made
    // The values of rows changed here, which the packed rows from the server no longer show.
    std::unordered_map<const unsigned char*, std::vector<QVariant>> written_;
};

// One statement run in `transacao` with its values bound by name (never pasted into the text); the
// rows it inserted, changed or deleted.
int ExecutaSql(Transaction& transacao, const QString& sql, const QVariantMap& parametros = {});
