#pragma once
// The statements that write an editable query's rows back to their table, in the manner of the
// classic update-SQL object: one text each to modify, insert and delete a row, and one to read it
// back. In every text :FIELD is the field's new value and :OLD_FIELD its value as read; both are
// bound as parameters, never pasted into the text.
#include <QObject>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

class Query;

// The insert and update statements of one row of a table, written the one way every save of the
// system writes them: each value the named parameter of its column (":COLUMN"), each key's value
// as read ":OLD_KEY". Table and column names must be plain identifiers (DbError otherwise).
//   insert into T (A, B) values (:A, :B) [returning R]
QString insertStatement(const QString& table, const QStringList& columns, const QString& returning = QString());
//   update T set A = :A, B = :B where K = :OLD_K [and C is not distinct from :OLD_C ...]
// The columns of `unchanged` are compared with their values as read (":OLD_C"): a row changed
// elsewhere since it was read is then not overwritten, the update just changes no row.
QString updateStatement(const QString& table, const QStringList& columns, const QStringList& keys,
                        const QStringList& unchanged = QStringList());

enum class UpdateKind { Modify, Insert, Delete, Refresh };

class UpdateSql : public QObject {
    Q_OBJECT
public:
    explicit UpdateSql(QObject* parent = nullptr);
    ~UpdateSql() override;

    QStringList& sql(UpdateKind kind) { return texts_[static_cast<int>(kind)]; }
    const QStringList& sql(UpdateKind kind) const { return texts_[static_cast<int>(kind)]; }
    QStringList& modifySql() { return sql(UpdateKind::Modify); }
    QStringList& insertSql() { return sql(UpdateKind::Insert); }
    QStringList& deleteSql() { return sql(UpdateKind::Delete); }
    QStringList& refreshSql() { return sql(UpdateKind::Refresh); }
    bool hasSql(UpdateKind kind) const;
    // Throws a clear error when the data set would need a statement that was not given.
    void requireSql(UpdateKind kind, const Query& dataSet) const;

    // Runs the modify, insert or delete statement for one row of the data set, in its transaction.
    // values and oldValues hold one entry per data field of the data set. A statement that
    // changes no row fails: the row was changed or removed by someone else.
    void execSql(UpdateKind kind, Query& dataSet, const std::vector<QVariant>& values,
                 const std::vector<QVariant>& oldValues);
    // Reads the row back with the refresh statement and puts the columns it gives into values;
    // false when there is no refresh text or it finds no row.
    bool refreshRow(Query& dataSet, std::vector<QVariant>& values, const std::vector<QVariant>& oldValues);

private:
    Query& statement(UpdateKind kind, Query& dataSet, const std::vector<QVariant>& values,
                     const std::vector<QVariant>& oldValues);
    QStringList texts_[4];
    std::unique_ptr<Query> statements_[4];   // kept prepared between rows
};
