#pragma once
// What the window benchmarks share: no one answers a box, and the system's own database in a
// temporary folder that is also the installation root.
#include "db/Database.h"
#include "db/SqlScript.h"
#include "platform/Caminhos.h"
#include "platform/Dialogs.h"

#include <QString>
#include <QTemporaryDir>

#include <cstdio>

// No one answers a box in a measurement: its text is printed and it is taken as answered.
class RespostaDeMedida : public ui::Handler {
public:
    ui::Button message(const ui::Message& m) override
    {
        std::fprintf(stderr, "mensagem: %s\n", qPrintable(m.text));
        return ui::Button::Ok;
    }
    int modal(QDialog*) override { return 0; }
    QString file(const ui::FileRequest&) override { return {}; }
};

// The back-office schema with `sementes` run on it, in `pasta` (made the installation root); closed
// again, for the data module to open. Returns the file's path.
inline QString CriaBancoDoSistema(const QTemporaryDir& pasta, const QString& sementes)
{
    caminhos::defineRaiz(pasta.path());
    const QString path = pasta.filePath("bench.fdb");
    Database::create(path, "SYSDBA", QString());
    Database db;
    db.setDatabaseName(path);
    db.setUserName("SYSDBA");
    db.open();
    schema::applyBackOffice(db);
    sqlscript::run(db, sementes);
    db.close();
    return path;
}
