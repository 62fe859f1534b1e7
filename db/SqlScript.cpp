/*
 * Splits SQL scripts into statements and runs them one by one, committing after each, and supplies
 * the schema scripts compiled into the program as resources. applyBackOffice() joins the two: it
 * lists the files in name order, reads each and runs it to its final commit before the next. The
 * resources must be registered before the first access, so the listing and the reading both do
 * that themselves.
 */
#include "db/SqlScript.h"

#include "db/Database.h"
#include "db/DbError.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace sqlscript {

QStringList split(const QString& script)
{
    static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    QString term = QStringLiteral(";");
    QString current;
    const int n = static_cast<int>(script.size());
    for (int i = 0; i < n;) {
        const QChar c = script[i];
        // Quoted text is copied whole, so a terminator or "--" inside it has no effect. A doubled
        // quote needs no special case: 'it''s' is read as two adjacent literals and comes out the
        // same. An unclosed quote takes the rest of the script.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            int j = i + 1;
            while (j < n && script[j] != c)
                ++j;
            current += script.mid(i, j - i + 1);
            i = j + 1;
        } else if (c == QLatin1Char('-') && i + 1 < n && script[i + 1] == QLatin1Char('-')) {
            int j = script.indexOf(QLatin1Char('\n'), i);
            // The line break itself is left for the next pass, so the words on either side of the
            // comment stay apart.
            i = j < 0 ? n : j;
        } else if (c == QLatin1Char('/') && i + 1 < n && script[i + 1] == QLatin1Char('*')) {
            int j = script.indexOf(QLatin1String("*/"), i + 2);
            i = j < 0 ? n : j + 2;
        } else if (QStringView(script).mid(i, term.size()) == term) {
            i += static_cast<int>(term.size());
            const QString s = current.trimmed();
            current.clear();
            // "SET TERM ^ ;" ends with the old terminator and names the new one.
            auto m = setTerm.match(s);
            // After "SET TERM ^ ;" a procedure body keeps its semicolons until the next "^". The
            // command only changes the splitting and is not put in the list.
            if (m.hasMatch())
                term = m.captured(1);
            else if (!s.isEmpty())
                out << s;
        } else {
            current += c;
            ++i;
        }
    }
    if (!current.trimmed().isEmpty())
        out << current.trimmed();
    return out;
}

void run(Database& db, const QString& script)
{
    Transaction& tr = db.defaultTransaction();
    for (const QString& statement : split(script)) {
        try {
            db.execute(statement);
        } catch (const DbError& e) {
            // Keeps the error's codes for the caller and adds the first 300 characters of the
            // statement. Statements before it are already committed and stay.
            throw DbError(e.message() + QStringLiteral("\nComando: ") + statement.left(300), e.sqlCode(), e.gdsCode(), e.codes());
        }
        // Later statements of the script may use what this one defined.
        tr.commitRetaining();
    }
    tr.commit();
}

} // namespace sqlscript

// Resources of a static library are registered by hand, from the global namespace.
static void initSchemaResources() { Q_INIT_RESOURCE(schema); }

namespace schema {

static void initResources()
{
    static bool done = false;
    if (!done) {
        initSchemaResources();
        done = true;
    }
}

QString read(const QString& resourcePath)
{
    initResources();
    QFile f(resourcePath);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("Arquivo de esquema ausente: %1").arg(resourcePath));
    return QString::fromUtf8(f.readAll());
}

QStringList backOfficeFiles()
{
    initResources();
    QDir dir(QStringLiteral(":/schema/backoffice"));
    QStringList files;
    // Sorting by name fixes the order of execution. It compares text, so "10.sql" comes before
    // "2.sql".
    for (const QString& name : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        files << dir.filePath(name);
    return files;
}

QString storeTerminalFile() { return QStringLiteral(":/schema/store/terminal.sql"); }
QString storeServerFile() { return QStringLiteral(":/schema/store/server.sql"); }

void applyBackOffice(Database& db)
{
    for (const QString& file : backOfficeFiles())
        sqlscript::run(db, read(file));
}

} // namespace schema
