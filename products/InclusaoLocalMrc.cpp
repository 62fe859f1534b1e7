/*
 * Adds a product's row without a colour to a store, counting first and inserting only when the
 * count is zero.
 */
#include "products/InclusaoLocalMrc.h"

#include "core/DTMQUIROVAL.h"
#include "core/MAIN.h"
#include "db/Field.h"
#include "db/Query.h"

#include <QDate>

bool IncluiMerloj(const QString& cdmrc, const QString& loja, bool inativo)
{
    // This scratch query is shared: a result the caller still has open on it is lost, so finish
    // reading before calling.
    Query& q = *DmQuiroval->IbqAux;
    q.close();
    q.setSql(QStringLiteral("select count(*) as TOTAL from MERLOJ where CDMRC = :CDMRC and LOJA = :LOJA and COR = ''"));
    q.setParam(QStringLiteral("CDMRC"), cdmrc);
    q.setParam(QStringLiteral("LOJA"), loja);
    q.open();
    const bool existe = q.fieldByName(QStringLiteral("TOTAL")).asInteger() > 0;
    // Closed before the text changes, as the same query now carries the insert.
    q.close();
    if (existe)
        return false;
    q.setSql(QStringLiteral(
        "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, SDINEST, PEDCLIE, PEDFORN, VNDPER, CMPPER, CRTPER, TRCPER,"
        " DEVPER, DEVFOR, ESTFISICO, ESTMIN, ESTMAX, QTFABRIC, PRBASEANT, PRBASEVND, TPMDREP, DTINPER, DTSLIN, ULTATUAL, USUARIO)"
        " values (:CDMRC, '', :LOJA, :STATUS, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, :HOJE, :HOJE, :HOJE, :USUARIO)"));
    q.setParam(QStringLiteral("CDMRC"), cdmrc);
    q.setParam(QStringLiteral("LOJA"), loja);
    q.setParam(QStringLiteral("STATUS"), inativo ? QStringLiteral("I") : QStringLiteral("A"));
    // One value fills DTINPER, DTSLIN and ULTATUAL, so the three dates agree.
    q.setParam(QStringLiteral("HOJE"), QDate::currentDate());
    // The name is cut to ten characters and is empty when there is no main window.
    q.setParam(QStringLiteral("USUARIO"), Frm_principal ? Frm_principal->UsuarioAtual().left(10) : QString());
    q.execSql();
    return true;
}
