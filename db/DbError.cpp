/*
 * Sorts a database failure into a kind by searching its whole list of ISC codes, then turns the
 * kind into a Portuguese sentence for the user. Each kind test rests on hasCode, and userMessage
 * tries the kinds in a fixed order in which the first match wins. The write and commit flags
 * choose between the texts for a lost connection, so they have to be set before userMessage is
 * asked. textTooLong builds its error locally, with codes that pass through the same tests.
 */
#include "db/DbError.h"

#include <ibase.h>

#include <algorithm>

bool DbError::hasCode(long code) const
{
    return std::find(codes_.begin(), codes_.end(), code) != codes_.end();
}

bool DbError::isLockConflict() const
{
    return hasCode(isc_lock_conflict) || hasCode(isc_update_conflict) || hasCode(isc_deadlock);
}

bool DbError::isKeyViolation() const
{
    return hasCode(isc_unique_key_violation) || hasCode(isc_no_dup);
}

bool DbError::isConnectionLost() const
{
    for (long c : {isc_network_error, isc_net_read_err, isc_net_write_err, isc_att_shutdown, isc_shutdown,
                   isc_lost_db_connection, isc_conn_lost})
        if (hasCode(c))
            return true;
    return false;
}

QString DbError::userMessage(const QString& keyMessage) const
{
    if (isLockConflict())
        return QStringLiteral("Este registro está sendo alterado em outra estação.\rAguarde um instante e grave de novo.");
    if (isKeyViolation())
        return keyMessage.isEmpty() ? QStringLiteral("Já existe um registro com este código.") : keyMessage;
    // Has to come before the write test: markCommitUncertain sets both flags, and the other order
    // would tell the user that nothing was saved.
    if (isConnectionLost() && commitUncertain_)
        return QStringLiteral("A conexão com o banco de dados foi perdida enquanto a gravação era confirmada: ela pode ter sido "
                              "feita ou não.\rConfira ao voltar se a gravação foi feita.");
    if (isConnectionLost() && duringWrite_)
        return QStringLiteral("A conexão com o banco de dados foi perdida e nada desta gravação foi salvo.\r"
                              "Verifique a rede e grave de novo.");
    if (isConnectionLost())
        return QStringLiteral("A conexão com o banco de dados foi perdida.\r\r"
                              "O programa continua tentando reconectar e avisa quando o banco de dados voltar.");
    if (hasCode(isc_transliteration_failed) || hasCode(isc_malformed_string))
        return QStringLiteral("O texto digitado tem caracteres que o banco de dados não aceita.");
    // An error from textTooLong also carries isc_string_truncation, so the next test would replace
    // its text, which names the field, with the general one.
    if (!tooLongParameter_.isEmpty())
        return message_;
    // A truncation can arrive together with isc_arith_except, as in textTooLong; tested after the
    // numeric codes, it would be reported as a number that is too large.
    if (hasCode(isc_string_truncation))
        return QStringLiteral("Um dos textos digitados é maior do que o campo aceita.");
    if (hasCode(isc_numeric_out_of_range) || hasCode(isc_arith_except))
        return QStringLiteral("Um dos valores digitados é grande demais para ser gravado.");
    return QString();
}

DbError DbError::textTooLong(const QString& parameter, int limit)
{
    DbError e(QStringLiteral("O campo %1 aceita no máximo %2 %3.")
                  .arg(parameter)
                  .arg(limit)
                  .arg(limit == 1 ? QStringLiteral("caractere") : QStringLiteral("caracteres")),
              -802,
              isc_string_truncation, {isc_arith_except, isc_string_truncation});
    e.tooLongParameter_ = parameter;
    e.tooLongLimit_ = limit;
    return e;
}
