/*
 * Fills a pair of report labels from one supplier row, read afresh on each call.
 */
#include "reports/TransportadorControlados.h"

#include "core/DTMQUIROVAL.h"
#include "core/UnitUtil.h"
#include "platform/Report.h"

#include <QVariantMap>

void PreencheTransportador(report::Label& nome, report::Label& cnpj, std::optional<qint64> codigo)
{
    // A label keeps its text between lines, so without this a document with no carrier would print
    // the previous one's.
    nome.setText(QString());
    cnpj.setText(QString());
    if (!codigo)
        return;
    const QVariantMap linha = BuscaLinha(DmQuiroval->DbQuiroval, QStringLiteral("select RAZAO, CGC from FORNEC where CDFRN = :CDFRN"),
                                         {{QStringLiteral("CDFRN"), *codigo}});
    nome.setText(linha.value(QStringLiteral("RAZAO")).toString());
    cnpj.setText(linha.value(QStringLiteral("CGC")).toString());
}
