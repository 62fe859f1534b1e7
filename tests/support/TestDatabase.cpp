#include "tests/support/TestDatabase.h"

#include "db/Field.h"
#include "db/Query.h"
#include "db/SqlScript.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <stdexcept>
#include <unistd.h>

namespace {

// The schema is applied once for all test programs of a build: the template is kept in the
// temporary folder under a name that changes with the schema's text, and every test copies it.
QString templatePath(bool withSchema)
{
    static QString paths[2];
    QString& cached = paths[withSchema ? 1 : 0];
    if (!cached.isEmpty() && QFile::exists(cached))
        return cached;
    QCryptographicHash hash(QCryptographicHash::Sha1);
    if (withSchema)
        for (const QString& file : schema::backOfficeFiles())
            hash.addData(schema::read(file).toUtf8());
    const QString dir = QDir::tempPath() + QStringLiteral("/tolvar-test-templates");
    QDir().mkpath(dir);
    const QString path = dir + QLatin1Char('/') + (withSchema ? QStringLiteral("schema-") : QStringLiteral("empty-")) +
                         QString::fromLatin1(hash.result().toHex().left(16)) + QStringLiteral(".fdb");
    if (!QFile::exists(path)) {
        // Made under a name of its own and renamed, so that programs running at once never see
        // a half-made template.
        const QString part = path + QStringLiteral(".%1.part").arg(getpid());
        QFile::remove(part);
        Database::create(part, TestDatabase::user(), TestDatabase::password());
        try {
            if (withSchema) {
                Database db;
                db.setDatabaseName(part);
                db.setUserName(TestDatabase::user());
                db.setPassword(TestDatabase::password());
                db.open();
                schema::applyBackOffice(db);
                db.close();
            }
        } catch (...) {
            QFile::remove(part);
            throw;
        }
        if (!QFile::rename(part, path))
            QFile::remove(part);   // another program made it first
    }
    cached = path;
    return cached;
}

} // namespace

TestDatabase::TestDatabase(bool withSchema) : dir_(QDir::tempPath() + QStringLiteral("/tolvar-test-XXXXXX"))
{
    if (!dir_.isValid())
        throw std::runtime_error("no temporary folder");
    path_ = dir_.filePath(QStringLiteral("estoque.fdb"));
    if (!QFile::copy(templatePath(withSchema), path_))
        throw std::runtime_error("cannot copy the template database");
    QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    db_ = connectAgain();
    db_->open();
}

TestDatabase::~TestDatabase()
{
    try { db_->close(); } catch (...) { }
}

std::unique_ptr<Database> TestDatabase::connectAgain() const
{
    auto db = std::make_unique<Database>();
    db->setDatabaseName(path_);
    db->setUserName(user());
    db->setPassword(password());
    return db;
}

void TestDatabase::exec(const QString& script)
{
    sqlscript::run(*db_, script);
}

void TestDatabase::pointAt(Database& conexao) const
{
    conexao.setDatabaseName(path_);
    conexao.setUserName(user());
    conexao.setPassword(password());
}

QStringList LinhasDaConsulta(Query& q)
{
    QStringList linhas;
    for (q.open(); !q.eof(); q.next()) {
        QStringList campos;
        for (int i = 0; i < q.fieldCount(); ++i)
            campos << (q.field(i).isNull() ? QStringLiteral("<null>") : q.field(i).asString());
        linhas << campos.join(QLatin1Char('|'));
    }
    q.close();
    return linhas;
}
