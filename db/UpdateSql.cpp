/*
 * Builds parameterised insert and update texts and runs the statements that write one row of a
 * data set back or read it again. execSql first checks that a text exists for the kind. Then
 * statement() hands out a Query kept per kind and binds each parameter by name from values or
 * oldValues, which are lined up with the data set's fields. refreshRow takes the same path but
 * copies the row it finds back into values. The kept queries run in the data set's own
 * transaction, and none of these methods commits or rolls back.
 */
#include "db/UpdateSql.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"

namespace {

QString nameOf(UpdateKind kind)
{
    switch (kind) {
    case UpdateKind::Modify: return QStringLiteral("alteração");
    case UpdateKind::Insert: return QStringLiteral("inclusão");
    case UpdateKind::Delete: return QStringLiteral("exclusão");
    case UpdateKind::Refresh: return QStringLiteral("releitura");
    }
    return QString();
}

// Entry i of values belongs to field i of the data set, so values may not be longer than its field
// list. Case is ignored, and of two fields with the same name the first wins.
int dataFieldIndex(const Query& dataSet, const std::vector<QVariant>& values, const QString& name)
{
    for (int i = 0, n = static_cast<int>(values.size()); i < n; ++i)
        if (dataSet.field(i).name().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Names go into the SQL text itself, where no parameter can stand for them, so they are checked
// before use.
void requireIdentifier(const QString& name)
{
    if (!isSqlIdentifier(name))
        throw DbError(QStringLiteral("Nome de tabela ou coluna inválido: %1").arg(name));
}

} // namespace

QString insertStatement(const QString& table, const QStringList& columns, const QString& returning)
{
    requireIdentifier(table);
    for (const QString& c : columns)
        requireIdentifier(c);
    // The first colon comes from the pattern and the others from the separator: columns A and B
    // give "values (:A, :B)".
    QString sql = QStringLiteral("insert into %1 (%2) values (:%3)")
                      .arg(table, columns.join(QStringLiteral(", ")), columns.join(QStringLiteral(", :")));
    if (!returning.isEmpty()) {
        requireIdentifier(returning);
        sql += QStringLiteral(" returning ") + returning;
    }
    return sql;
}

QString updateStatement(const QString& table, const QStringList& columns, const QStringList& keys,
                        const QStringList& unchanged)
{
    requireIdentifier(table);
    // The keys tie the update to its row, so an empty key list is refused before any text is
    // built.
    if (keys.isEmpty())
        throw DbError(QStringLiteral("A alteração de %1 não tem chave").arg(table));
    QStringList sets, conditions;
    for (const QString& c : columns) {
        requireIdentifier(c);
        sets << c + QStringLiteral(" = :") + c;
    }
    for (const QString& k : keys) {
        requireIdentifier(k);
        conditions << k + QStringLiteral(" = :OLD_") + k;
    }
    for (const QString& c : unchanged) {
        requireIdentifier(c);
        // A key column is already compared by "=". The others use "is not distinct from" because
        // two nulls count as equal there, while "=" would leave a row with a null unmatched.
        if (!keys.contains(c, Qt::CaseInsensitive))
            conditions << c + QStringLiteral(" is not distinct from :OLD_") + c;
    }
    return QStringLiteral("update %1 set %2 where %3")
        .arg(table, sets.join(QStringLiteral(", ")), conditions.join(QStringLiteral(" and ")));
}

UpdateSql::UpdateSql(QObject* parent) : QObject(parent) {}

UpdateSql::~UpdateSql() = default;

// A text made only of blank lines counts as none.
bool UpdateSql::hasSql(UpdateKind kind) const
{
    for (const QString& line : sql(kind))
        if (!line.trimmed().isEmpty())
            return true;
    return false;
}

void UpdateSql::requireSql(UpdateKind kind, const Query& dataSet) const
{
    if (!hasSql(kind))
        throw DbError(QStringLiteral("A consulta '%1' não tem comando de %2").arg(dataSet.objectName(), nameOf(kind)));
}

Query& UpdateSql::statement(UpdateKind kind, Query& dataSet, const std::vector<QVariant>& values,
                            const std::vector<QVariant>& oldValues)
{
    std::unique_ptr<Query>& q = statements_[static_cast<int>(kind)];
    // A kept query is bound to one database and transaction, so it is replaced when the data set
    // now uses other objects.
    if (!q || &q->database() != &dataSet.database() || &q->transaction() != &dataSet.transaction())
        q = std::make_unique<Query>(dataSet.database(), dataSet.transaction());
    // Assigned only when it differs, so that rows written one after another reuse the prepared
    // statement.
    if (q->sql() != sql(kind))
        q->sql() = sql(kind);
    for (const QString& p : q->paramNames()) {
        int i = -1;
        bool old = false;
        // OLD_A first looks for field A and takes its old value. If there is no field A, the whole
        // name OLD_A is looked up below and gets that field's new value.
        if (p.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive)) {
            i = dataFieldIndex(dataSet, values, p.mid(4));
            old = i >= 0;
        }
        if (i < 0)
            i = dataFieldIndex(dataSet, values, p);
        if (i < 0)
            throw DbError(QStringLiteral("O parâmetro '%1' do comando de %2 não corresponde a nenhum campo da consulta '%3'")
                              .arg(p, nameOf(kind), dataSet.objectName()));
        q->setParam(p, old ? oldValues[static_cast<size_t>(i)] : values[static_cast<size_t>(i)]);
    }
    return *q;
}

void UpdateSql::execSql(UpdateKind kind, Query& dataSet, const std::vector<QVariant>& values,
                        const std::vector<QVariant>& oldValues)
{
    requireSql(kind, dataSet);
    Query& q = statement(kind, dataSet, values, oldValues);
    q.execSql();
    // Reporting a write that found nothing to write as done would lose the user's change.
    if (kind != UpdateKind::Refresh && q.writesRows() && q.rowsAffected() == 0)
        throw DbError(QStringLiteral("O registro não foi gravado: ele não está mais no banco de dados como foi lido "
                                     "(alterado ou excluído por outro usuário)"));
}

bool UpdateSql::refreshRow(Query& dataSet, std::vector<QVariant>& values, const std::vector<QVariant>& oldValues)
{
    if (!hasSql(UpdateKind::Refresh))
        return false;
    Query& q = statement(UpdateKind::Refresh, dataSet, values, oldValues);
    q.open();
    const bool found = !q.eof();
    try {
        // Only the first row is read. Columns the data set lacks are skipped, and fields the
        // statement does not return keep their values.
        for (int c = 0; found && c < q.fieldCount(); ++c) {
            const int i = dataFieldIndex(dataSet, values, q.field(c).name());
            if (i >= 0)
                values[static_cast<size_t>(i)] = q.field(c).value();
        }
    } catch (...) {
        // The query stays in statements_ for the next row, so its cursor is closed before the
        // error goes on.
        q.close();
        throw;
    }
    q.close();
    return found;
}
