#pragma once
// Runs a script of SQL statements separated by the terminator (";" unless "SET TERM" changes it),
// as the schema files are written.
#include <QString>
#include <QStringList>

class Database;

namespace sqlscript {

// The statements of a script, without comments, in order.
QStringList split(const QString& script);
// Runs every statement on the default transaction and commits after each data-definition run.
void run(Database& db, const QString& script);

} // namespace sqlscript

namespace schema {

// The DDL files of the back-office database, in the order they are applied.
QStringList backOfficeFiles();
// The DDL of the two databases of the point-of-sale program.
QString storeTerminalFile();
QString storeServerFile();
QString read(const QString& resourcePath);
// Creates every table, generator, trigger and index of the back-office database.
void applyBackOffice(Database& db);

} // namespace schema
