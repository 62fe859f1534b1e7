#include "core/Contadores.h"

#include "db/Field.h"
#include "db/Query.h"
#include "db/Database.h"

#include <stdexcept>

int AvancaContador(Transaction& transacao, const QString& coluna)
{
    static const QStringList contadores{QStringLiteral("SEQPROD"), QStringLiteral("SEQREF"), QStringLiteral("SEQVENDAST"),
                                        QStringLiteral("SEQAGENDA")};
    const QString nome = coluna.toUpper();
    if (!contadores.contains(nome))
        throw std::invalid_argument("contador desconhecido: " + coluna.toStdString());
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral("update CONFIG set ") + nome + QStringLiteral(" = coalesce(") + nome + QStringLiteral(", 0) + 1 returning ") + nome);
    q.execSql();
    const Field& f = q.fieldByName(nome);
    if (f.isNull())
        throw std::runtime_error("A tabela de configuração (CONFIG) não tem registro.");
    return f.asInteger();
}
