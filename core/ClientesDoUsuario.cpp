// The restriction of the session's user, read through the data module: the lookups, reports and
// documents' code edits of the windows (the rules take the user and the transaction they write in).
#include "core/ClientesRepresentante.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/Sessao.h"
#include "core/UnitTelaCampo.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"

RestricaoClientes RestricaoClientes::DoUsuario()
{
    if (!DmQuiroval || sessao::UsuarioAtual().isEmpty())
        return {};
    return DoUsuario(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval, sessao::UsuarioAtual());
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
