#include "core/ClientesRepresentante.h"

#include "core/DTMQUIROVAL.h"
#include "core/Sessao.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"

RestricaoClientes RestricaoClientes::DoUsuario()
{
    if (!DmQuiroval || sessao::UsuarioAtual().isEmpty())
        return {};
    return DoUsuario(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval, sessao::UsuarioAtual());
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

std::optional<RestricaoClientes> RestricaoClientes::ParaListar()
{
    try {
        return DoUsuario();
    } catch (const std::exception&) {
        AvisoUsuario(MensagemIlegivel(), QStringLiteral("OK"), QStringLiteral("A"));
        return std::nullopt;
    }
}

QString RestricaoClientes::MensagemIlegivel()
{
    return QStringLiteral("Não foi possível ler o representante do usuário.\rOs clientes não serão listados.");
}

namespace {

// The text with the restriction's condition: after its "where", or as a new "where".
QString ComRestricaoClientes(const QString& texto, const QString& condicao)
{
    if (texto.contains(QLatin1String("where"), Qt::CaseInsensitive))
        return texto.trimmed() + QStringLiteral(" and ") + condicao + QLatin1Char(' ');
    return texto.trimmed() + QStringLiteral(" where ") + condicao + QLatin1Char(' ');
}

} // namespace

bool RestringeBuscaClientes(BuscaTelaCampo& busca)
{
    const std::optional<RestricaoClientes> r = RestricaoClientes::ParaListar();
    if (!r)
        return false;
    if (!r->Ativa())
        return true;
    busca.sql = ComRestricaoClientes(busca.sql, r->Condicao());
    busca.condicao = ComRestricaoClientes(busca.condicao, r->Condicao());
    // The lookup keeps the query's parameters when it sets its text: :cdcom is bound here once.
    if (busca.consulta) {
        busca.consulta->close();
        busca.consulta->setSql(busca.sql);
        r->Vincula(*busca.consulta);
    }
    return true;
}

bool RestringeLinhasClientes(QStringList& linhas, QVariantMap& parametros)
{
    const std::optional<RestricaoClientes> r = RestricaoClientes::ParaListar();
    if (!r)
        return false;
    if (!r->Ativa())
        return true;
    const QString linha = QStringLiteral(" and ") + r->Condicao();
    if (!linhas.isEmpty() && linhas.last().trimmed().startsWith(QLatin1String("order by"), Qt::CaseInsensitive))
        linhas.insert(linhas.size() - 1, linha);
    else
        linhas << linha;
    parametros.insert(QStringLiteral("cdcom"), r->cdcom);
    return true;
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
    const bool visivel = q.field(0).asInt64() > 0;
    q.close();
    return visivel;
}
