#include "tests/support/TestDatabase.h"

#include "db/SqlScript.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <stdexcept>
#include <unistd.h>

namespace {

// The schema is applied once per test program; every test copies the file.
QString templatePath(bool withSchema)
{
    static QString paths[2];
    QString& cached = paths[withSchema ? 1 : 0];
    if (!cached.isEmpty() && QFile::exists(cached))
        return cached;
    static QTemporaryDir templates(QDir::tempPath() + QStringLiteral("/tolvar-template-XXXXXX"));
    const QString path = templates.filePath(withSchema ? QStringLiteral("schema.fdb") : QStringLiteral("empty.fdb"));
    Database::create(path, TestDatabase::user(), TestDatabase::password());
    if (withSchema) {
        try {
            Database db;
            db.setDatabaseName(path);
            db.setUserName(TestDatabase::user());
            db.setPassword(TestDatabase::password());
            db.open();
            schema::applyBackOffice(db);
            db.close();
        } catch (...) {
            QFile::remove(path);
            throw;
        }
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
