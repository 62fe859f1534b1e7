#pragma once
// The store communicator's own data module: a connection of its own to the back-office database
// (apart from the main program's), its default transaction and the scratch queries of the steps.
// The steps open the connection and close it at their end.
#include "db/Database.h"

#include <QObject>

class Query;

class TDM : public QObject {
    Q_OBJECT
public:
    explicit TDM(QObject* parent = nullptr);
    ~TDM() override;

    Database IBDatabasePaf;
    Transaction& IBTRPaf;
    Query* IbqAux = nullptr;
    Query* IbqAux2 = nullptr;
    Query* IbqAux3 = nullptr;
    Query* IbQuery1 = nullptr;

    // Points the connection at the database (a path in the system's Windows form) with the
    // installation's user and password.
    void ApontaBanco(const QString& caminhoWindows);
};

extern TDM* DM;
