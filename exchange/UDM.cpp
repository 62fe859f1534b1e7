#include "exchange/UDM.h"

#include "core/DTMQUIROVAL.h"
#include "db/Query.h"
#include "platform/Caminhos.h"

TDM* DM = nullptr;

TDM::TDM(QObject* parent)
    : QObject(parent), IBTRPaf(IBDatabasePaf.defaultTransaction())
{
    setObjectName(QStringLiteral("DM"));
    // A cycle's connection to a server that does not answer fails within the program's own limit,
    // not after the system's connect time-out, minutes in which the window would not answer.
    IBDatabasePaf.setConnectTimeout(TDmQuiroval::kEsperaReconexao);
    IbqAux = new Query(IBDatabasePaf, IBTRPaf, this);
    IbqAux2 = new Query(IBDatabasePaf, IBTRPaf, this);
    IbqAux3 = new Query(IBDatabasePaf, IBTRPaf, this);
    IbQuery1 = new Query(IBDatabasePaf, IBTRPaf, this);
}

TDM::~TDM()
{
    // The queries go before their connection.
    for (Query* q : {IbqAux, IbqAux2, IbqAux3, IbQuery1})
        delete q;
    try {
        IBDatabasePaf.close();
    } catch (...) {
    }
    if (DM == this)
        DM = nullptr;
}

void TDM::ApontaBanco(const QString& caminhoWindows)
{
    IBDatabasePaf.setDatabaseName(caminhos::conexaoFirebird(caminhoWindows));
    TDmQuiroval::AplicaCredenciais(IBDatabasePaf);
}
