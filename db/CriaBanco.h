#pragma once
// A new back-office database with every table and the rows a first start needs: store "001"
// (a point of sale) with its parameters, the configuration row, the user MASTER, the 27 states,
// the municipalities of IBGE's list with their codes, the operation codes (CFOP) of the system's
// documents and the terminals' untaxed ICMS rate codes.
#include <QString>

#include <functional>

class Transaction;

struct NovoBanco {
    QString arquivo;        // path of the new database file
    QString usuario;        // database user name (the embedded engine takes any)
    QString senhaBanco;     // database password, may be empty for the embedded engine
    QString senhaMaster;    // the password of the user MASTER, as the person installing chose it
    // The first rows of the subsystems above the data layer (the stock's movement codes), written in
    // the same transaction: the creation tool passes them, so that this layer includes none of them.
    std::function<void(Transaction&)> linhasDosSubsistemas;
};

// Throws DbError with a message in Portuguese; refuses to write over an existing file and
// leaves no half-made file behind.
void criaBanco(const NovoBanco& novo);
