#pragma once
// A sales return's header for the posting, as the editors fill it: store 001, NF (the sale's number
// for one note, the return's note for several), DTDEVOL, CDCLIE and the user; each test adds the
// columns it means.
#include "returns/DevolucaoVenda.h"

#include <QDate>
#include <QString>

inline CabecalhoDevolucaoVenda CabecalhoDevolucaoTeste(const QString& nf, const QDate& data, int cliente,
                                                       const QString& usuario = QString())
{
    CabecalhoDevolucaoVenda c;
    c.loja = QStringLiteral("001");
    c.poe(QStringLiteral("NF"), nf);
    c.poe(QStringLiteral("DTDEVOL"), data);
    c.poe(QStringLiteral("CDCLIE"), cliente);
    c.usuario = usuario;
    return c;
}
