#pragma once
// A new back-office database with every table and the rows a first start needs: store "001"
// with its parameters, the configuration row, the user MASTER and the 27 states.
#include <QString>

struct NovoBanco {
    QString arquivo;        // path of the new database file
    QString usuario;        // database user name (the embedded engine takes any)
    QString senhaBanco;     // database password, may be empty for the embedded engine
    QString senhaMaster;    // the password of the user MASTER, as the person installing chose it
};

// Throws DbError with a message in Portuguese; refuses to write over an existing file and
// leaves no half-made file behind.
void criaBanco(const NovoBanco& novo);
