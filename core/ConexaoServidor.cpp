/*
 * Works out the path asked of a Firebird server and puts a failed connection into words for the
 * clerk. VerificaServidor ties the steps together: it opens a connection of its own, has
 * TemTabelasDoSistema look for the system's tables, and on a DbError sends the class found by
 * ClassificaFalhaServidor to MensagemFalhaServidor. An empty text from there means no plain
 * wording fits, and the engine's message is shown instead. The host travels whole, as "name" or
 * "name/port", and is split only for the texts.
 */
#include "core/ConexaoServidor.h"

#include "core/DTMQUIROVAL.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Field.h"
#include "platform/Caminhos.h"


#include <ibase.h>

namespace ConexaoServidor {

QString porta(const QString& host)
{
    // "servidor/3051" gives "3051"; "servidor", with no slash, gives "3050".
    const int barra = host.indexOf(QLatin1Char('/'));
    return barra < 0 ? QStringLiteral("3050") : host.mid(barra + 1);
}

QString nomeDoHost(const QString& host)
{
    // The same split seen from the left: "servidor/3051" gives "servidor", and a host with no
    // slash comes back whole.
    const int barra = host.indexOf(QLatin1Char('/'));
    return barra < 0 ? host : host.left(barra);
}

} // namespace ConexaoServidor

QString CaminhoPedidoAoServidor(const QString& drive, const QString& pasta)
{
    QStringList linhas;
    for (int i = 0; i < 19; ++i)
        linhas << QString();
    linhas[3] = drive;
    linhas[4] = pasta;
    return MontaConexao(linhas).caminhoBanco;
}

bool BancoNoServidor(const QString& nomeBanco)
{
    // A local file maps to a path of this machine's installation root; a server's, to "host:path".
    return !nomeBanco.trimmed().isEmpty() && !caminhos::conexaoFirebird(nomeBanco).startsWith(QLatin1Char('/'));
}

// The order of the tests matters, because one Firebird error can carry several codes. An error
// holding both isc_network_error and isc_net_lookup_err must give HostDesconhecido; with the
// general network test first it would come out as SemResposta.
FalhaServidor ClassificaFalhaServidor(const DbError& erro)
{
    if (erro.hasCode(isc_net_lookup_err))
        return FalhaServidor::HostDesconhecido;
    if (erro.hasCode(isc_net_connect_listen_err))
        return FalhaServidor::PortaRecusada;
    if (erro.hasCode(isc_network_error) || erro.hasCode(isc_net_connect_err))
        return FalhaServidor::SemResposta;
    if (erro.hasCode(isc_login))
        return FalhaServidor::UsuarioRecusado;
    if (erro.hasCode(isc_wrong_ods) || erro.hasCode(isc_badodsver))
        return FalhaServidor::OutraVersao;
    // Firebird reports a database file it cannot open as an I/O error, so that code counts as a
    // database not found.
    if (erro.hasCode(isc_unavailable) || erro.hasCode(isc_io_error))
        return FalhaServidor::BancoNaoEncontrado;
    return FalhaServidor::Outra;
}

QString MensagemFalhaServidor(FalhaServidor falha, const QString& host, const QString& caminho, const QString& usuario,
                              const QString& credenciais)
{
    using namespace ConexaoServidor;
    // The values go in through one arg() call with several arguments, which replaces in a single
    // pass: a "%1" inside a host or path stays as it is, and a marker used twice is filled in both
    // places. An enum value without a case here would end in the empty text, as Outra does.
    switch (falha) {
    case FalhaServidor::SemResposta:
        return QStringLiteral("O servidor %1 não respondeu na porta %2.\rVerifique se ele está ligado, se o Firebird está "
                              "iniciado nele e se a rede e o firewall deixam passar a porta %2/tcp.")
            .arg(nomeDoHost(host), porta(host));
    case FalhaServidor::PortaRecusada:
        return QStringLiteral("O servidor %1 recusou a conexão na porta %2: o Firebird não está iniciado nele, ou atende "
                              "em outra porta.\rConfira o serviço do Firebird no servidor e a porta pedida.")
            .arg(nomeDoHost(host), porta(host));
    case FalhaServidor::HostDesconhecido:
        return QStringLiteral("O servidor %1 não foi encontrado na rede: confira o nome na linha 2 do Tolvar.ini.")
            .arg(nomeDoHost(host));
    case FalhaServidor::BancoNaoEncontrado:
        return QStringLiteral("O banco de dados %1 não foi encontrado no servidor %2.\rNo servidor, o databases.conf do "
                              "Firebird precisa do apelido %1 (em maiúsculas) apontando para o arquivo do banco.")
            .arg(caminho, nomeDoHost(host));
    case FalhaServidor::UsuarioRecusado:
        return QStringLiteral("O servidor %1 recusou o usuário %2: confira %3.")
            .arg(nomeDoHost(host), usuario,
                 credenciais.isEmpty() ? QStringLiteral("usuario= e senha= na seção [banco] do conexao.ini") : credenciais);
    case FalhaServidor::OutraVersao:
        return QStringLiteral("O banco de dados %1 no servidor %2 é de outra versão do Firebird: restaure nele uma cópia "
                              "(backup) feita pela versão antiga.")
            .arg(caminho, nomeDoHost(host));
    case FalhaServidor::Outra:
        break;
    }
    return QString();
}

// Asks the engine's own catalogue for the table LOJA instead of reading the table, so the question
// also works in a database with no tables. A count returns one row even when nothing matches, so
// field(0) can be read without testing eof.
bool TemTabelasDoSistema(Database& db)
{
    Query q(db);
    q.setSql(QStringLiteral("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = :NOME"));
    q.setParam(QStringLiteral("NOME"), QStringLiteral("LOJA"));
    q.open();
    const bool doSistema = q.field(0).asInteger() > 0;
    q.close();
    // Ends the default transaction the select ran in, so that the check leaves none open on the
    // caller's connection.
    db.defaultTransaction().commit();
    return doSistema;
}

QString MensagemSemTabelas(const QString& host, const QString& caminho)
{
    if (host.isEmpty())
        return QStringLiteral("O banco de dados %1 deste computador não tem as tabelas do sistema: crie-o com a ferramenta "
                              "de criação (build/criabanco).")
            .arg(caminho);
    return QStringLiteral("O banco de dados %1 no servidor %2 não tem as tabelas do sistema: crie-o com a ferramenta "
                          "de criação (scripts/servidor).")
        .arg(caminho, ConexaoServidor::nomeDoHost(host));
}

QString VerificaServidor(const QString& host, const QString& caminho, const QString& usuario, const QString& senha,
                         QString* textoDoMotor, int limiteSegundos, const QString& credenciais)
{
    Database db;
    // The name is put in the settings' own form before it is mapped: host "servidor/3051" and path
    // "DADOS" give "\\servidor/3051\DADOS".
    db.setDatabaseName(caminhos::conexaoFirebird(QStringLiteral("\\\\") + host + QLatin1Char('\\') + caminho));
    db.setUserName(usuario);
    db.setPassword(senha);
    // The program's own waits: the server's port and its greeting within the limit, and every call
    // after them watched, so that a port that drops the packets is told in seconds, not after the
    // client's own time-outs (minutes).
    db.setCallLimit(limiteSegundos * 1000);
    try {
        // An error from the table check lands in the same catch as one from the opening.
        // Exceptions other than DbError go on to the caller.
        db.open(limiteSegundos);
        const bool doSistema = TemTabelasDoSistema(db);
        db.close();
        return doSistema ? QString() : MensagemSemTabelas(host, caminho);
    } catch (const DbError& e) {
        // Filled before the failure is classified, so the log gets the engine's text even when a
        // plainer message is returned. It stays untouched on success and when only the tables are
        // absent.
        if (textoDoMotor)
            *textoDoMotor = e.message();
        const QString m = MensagemFalhaServidor(ClassificaFalhaServidor(e), host, caminho, usuario, credenciais);
        return m.isEmpty() ? QStringLiteral("Não foi possível abrir o banco de dados %1 no servidor %2:\r%3")
                                 .arg(caminho, ConexaoServidor::nomeDoHost(host), e.message())
                           : m;
    }
}
