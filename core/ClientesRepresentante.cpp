#include "core/ClientesRepresentante.h"

#include "core/DTMQUIROVAL.h"
#include "core/MAIN.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"

RestricaoClientes RestricaoClientes::DoUsuario()
{
    if (!Frm_principal || !DmQuiroval)
        return {};
    return DoUsuario(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval, Frm_principal->UsuarioAtual());
}

RestricaoClientes RestricaoClientes::DoUsuario(Database& db, Transaction& transacao, const QString& usuario)
{
    RestricaoClientes r;
    Query q(db, transacao);
    q.setSql(QStringLiteral("Select CdCom from Usuario where Usuario=:USUARIO"));
    q.setParam(QStringLiteral("USUARIO"), usuario);
    q.open();
    if (!q.eof()) {
        r.usuarioEncontrado = true;
        r.cdcom = q.fieldByName(QStringLiteral("CDCOM")).asString().trimmed();
    }
    return r;
}

QString RestricaoClientes::Condicao() const
{
    return Ativa() ? QStringLiteral("Clientes.CdCom=:cdcom") : QString();
}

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
    for (const QString& nome : consulta.paramNames())
        if (nome.compare(QLatin1String("cdcom"), Qt::CaseInsensitive) == 0)
            consulta.setParam(nome, cdcom);
}

QString NomeClienteVisivel(const QString& codigo, bool soAtivos)
{
    bool numero = false;
    const int cdclie = codigo.trimmed().toInt(&numero);
    if (!numero || !DmQuiroval)
        return {};
    const RestricaoClientes r = RestricaoClientes::DoUsuario();
    QString condicao = QStringLiteral("Clientes.CdClie=:cdclie");
    if (soAtivos)
        condicao += QStringLiteral(" and Clientes.Status='A'");
    Query q(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval);
    q.setSql(QStringLiteral("Select Nome from Clientes where ") + r.Junta(condicao));
    q.setParam(QStringLiteral("cdclie"), cdclie);
    r.Vincula(q);
    q.open();
    return q.eof() ? QString() : q.fieldByName(QStringLiteral("NOME")).asString();
}
