/*
 * Turns the values collected by a client editor into two row writes inside the caller's
 * transaction, with no commit or rollback here. GravaCliente adds the stamps, writes the CLIENTES
 * row and goes on to the complement when a row was changed. GravaComplementoCadastro looks the key
 * up first, and the answer picks insert or update. Both leave the statement itself to
 * PreparaLinhaCadastro.
 */
#include "partners/GravacaoCliente.h"

#include "db/Database.h"
#include "db/Query.h"

bool GravaCliente(Transaction& transacao, const ClienteGravado& cliente)
{
    // A copy, because the stamps are appended to it and the caller's list is const.
    ValoresCadastro valores = cliente.valores;
    if (cliente.inclusao)
        valores += {{QStringLiteral("CADASTRO"), cliente.agora},
                    {QStringLiteral("USUARIOCAD"), cliente.usuario},
                    {QStringLiteral("ULTCMP"), QVariant()}};
    else
        valores += {{QStringLiteral("ULTATUAL"), cliente.agora}, {QStringLiteral("USUARIOALT"), cliente.usuario}};
    Query q(transacao.database(), transacao);
    PreparaLinhaCadastro(q, {QStringLiteral("CLIENTES"), {QStringLiteral("CDCLIE")}, {cliente.codigo}, cliente.inclusao,
                             valores, cliente.lido});
    q.execSql();
    if (q.rowsAffected() == 0)
        return false;
    // The complement's marks are not the editor's: a new row starts without them, an old one keeps them.
    GravaComplementoCadastro(transacao, QStringLiteral("COMPLCLI"), QStringLiteral("CDCLIE"), cliente.codigo,
                             cliente.complemento,
                             {{QStringLiteral("TIPO1"), QVariant()}, {QStringLiteral("TIPO2"), QVariant()},
                              {QStringLiteral("TIPO3"), QVariant()}});
    return true;
}

void GravaComplementoCadastro(Transaction& transacao, const QString& tabela, const QString& chave, const QVariant& codigo,
                              const ValoresCadastro& valores, const ValoresCadastro& soNaInclusao)
{
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral("select ") + chave + QStringLiteral(" from ") + tabela + QStringLiteral(" where ") + chave
             + QStringLiteral(" = :") + chave);
    q.setParam(chave, codigo);
    q.open();
    const bool existe = !q.eof();
    q.close();
    // For an existing row `valores` goes alone, so TIPO1 to TIPO3 stay out of the update; without
    // one they join the insert.
    PreparaLinhaCadastro(q, {tabela, {chave}, {codigo}, !existe, existe ? valores : valores + soNaInclusao});
    q.execSql();
}
