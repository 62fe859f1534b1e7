/*
 * Turns a user's representative into a condition on Clientes and applies it to queries. DoUsuario
 * reads the code, Condicao and Junta put it into a query's text, and Vincula supplies its value.
 * The order matters: the text from Junta goes through setSql before Vincula looks for the
 * parameter, and both come before open, as ClienteVisivelAoUsuario does.
 */
#include "core/ClientesRepresentante.h"

#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"

RestricaoClientes RestricaoClientes::DoUsuario(Database& db, Transaction& transacao, const QString& usuario)
{
    RestricaoClientes r;
    Query q(db, transacao);
    q.setSql(QStringLiteral("Select CdCom from Usuario where Usuario=:USUARIO"));
    q.setParam(QStringLiteral("USUARIO"), usuario);
    q.open();
    if (!q.eof()) {
        r.usuarioEncontrado = true;
        // Trimmed so that a column holding only blanks counts as no representative: Ativa() tests
        // for an empty text.
        r.cdcom = q.fieldByName(QStringLiteral("CDCOM")).asString().trimmed();
    }
    return r;
}

QString RestricaoClientes::MensagemIlegivel()
{
    return QStringLiteral("Não foi possível ler o representante do usuário.\rOs clientes não serão listados.");
}

QString RestricaoClientes::Condicao() const
{
    return Ativa() ? QStringLiteral("Clientes.CdCom=:cdcom") : QString();
}

// `outra` is joined as it stands, so an "or" inside it needs its own parentheses. With both sides
// empty the result is empty, and a "where" put before it would be left bare.
QString RestricaoClientes::Junta(const QString& outra) const
{
    const QString propria = Condicao();
    if (outra.trimmed().isEmpty())
        return propria;
    if (propria.isEmpty())
        return outra.trimmed();
    return outra.trimmed() + QStringLiteral(" and ") + propria;
}

void RestricaoClientes::Vincula(Query& consulta) const
{
    if (!Ativa())
        return;
    // The name is passed back as the query spells it; a text without the parameter is left alone.
    for (const QString& nome : consulta.paramNames())
        if (nome.compare(QLatin1String("cdcom"), Qt::CaseInsensitive) == 0)
            consulta.setParam(nome, cdcom);
}

bool ClienteVisivelAoUsuario(Database& db, Transaction& transacao, const QString& usuario, qint64 cliente,
                             bool soAtivos)
{
    const RestricaoClientes r = RestricaoClientes::DoUsuario(db, transacao, usuario);
    QString condicao = QStringLiteral("Clientes.CdClie=:cdclie");
    if (soAtivos)
        condicao += QStringLiteral(" and Clientes.Status='A'");
    Query q(db, transacao);
    q.setSql(QStringLiteral("Select count(*) from Clientes where ") + r.Junta(condicao));
    q.setParam(QStringLiteral("cdclie"), cliente);
    r.Vincula(q);
    q.open();
    // A count gives one row even when nothing matches, so no eof test is needed; a missing, hidden
    // or inactive client is 0 alike.
    const bool visivel = q.field(0).asInt64() > 0;
    q.close();
    return visivel;
}
