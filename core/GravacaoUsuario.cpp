/*
 * Creates, alters and deletes users: a row in USUARIO plus rows in ACESSO, where a row takes a
 * menu position away from its user. The three writing functions begin with ConfereDireitoUsuarios
 * and refuse by throwing ErroDeEntrada. RecusaAlteracaoDeUsuario decides from plain values, while
 * Recusa and RecusaDoUsuarioGravado fetch from the database what it needs. The rights are written
 * before the user's row, so a save that throws at the row leaves them changed in the transaction
 * until the caller rolls back.
 */
#include "core/GravacaoUsuario.h"

#include "core/ErroAplicacao.h"
#include "core/RegistroLido.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Senhas.h"

#include <QDate>
#include <QVariant>

#include <algorithm>
#include <tuple>

namespace gravacaoUsuario {

const QString kMestre = QStringLiteral("MASTER");

QVariant ValorDaColuna(const ValoresCadastro& valores, const char* coluna)
{
    for (const auto& v : valores)
        if (v.first.compare(QLatin1String(coluna), Qt::CaseInsensitive) == 0)
            return v.second;
    return {};
}

// Locks the user's row for the rest of the transaction (a workstation changing it meanwhile, or
// holding it changed, fails at once); false when there is no such row. Its level into `nivel`.
bool TravaUsuario(Transaction& t, const QString& usuario, QString* nivel = nullptr)
{
    Query q(t.database(), t);
    q.setSql(QStringLiteral("select GERENTE from USUARIO where USUARIO = :USUARIO with lock"));
    q.setParam(QStringLiteral("USUARIO"), usuario);
    q.open();
    if (q.isEmpty())
        return false;
    if (nivel)
        *nivel = q.fieldByName(QStringLiteral("GERENTE")).asString();
    return true;
}

// The user's level (empty when there is no such user) and whether the user exists.
QString NivelGravado(Transaction& t, const QString& usuario, bool* existe = nullptr)
{
    Query q(t.database(), t);
    q.setSql(QStringLiteral("select GERENTE from USUARIO where USUARIO = :USUARIO"));
    q.setParam(QStringLiteral("USUARIO"), usuario);
    q.open();
    if (existe)
        *existe = !q.isEmpty();
    return q.isEmpty() ? QString() : q.fieldByName(QStringLiteral("GERENTE")).asString();
}

QString Recusa(Transaction& t, const QString& logado, const QString& alvo, const QString& nivelAtual,
               const QString& nivelNovo, const QList<PosicaoMenu>* direitos)
{
    // Stays false when no rights are being saved or the user altered is someone else.
    bool mudam = false;
    // Only one's own rights are refused: the others' are never read for it.
    if (direitos && alvo.compare(logado, Qt::CaseInsensitive) == 0) {
        Query q(t.database(), t);
        QList<PosicaoMenu> gravados = LeDireitosNegados(q, alvo);
        QList<PosicaoMenu> novos = *direitos;
        auto ordem = [](const PosicaoMenu& a, const PosicaoMenu& b) {
            return std::tie(a.principal, a.menu, a.submenu) < std::tie(b.principal, b.menu, b.submenu);
        };
        // Both lists are put in the same order because != compares by position: the same rows
        // listed differently are no change. A repeated row still counts as a difference.
        std::sort(gravados.begin(), gravados.end(), ordem);
        std::sort(novos.begin(), novos.end(), ordem);
        mudam = gravados != novos;
    }
    return RecusaAlteracaoDeUsuario(logado, alvo, nivelAtual, nivelNovo, mudam);
}

// The user's rows replaced by `linhas`, each written as the rows always were: an equal one deleted
// first, then inserted.
void GravaDireitos(Transaction& t, const QString& usuario, const QList<PosicaoMenu>& linhas)
{
    // Clearing first means that an empty `linhas` leaves the user with nothing denied.
    ExecutaSql(t, QStringLiteral("delete from ACESSO where USUARIO = :USUARIO"), {{QStringLiteral("USUARIO"), usuario}});
    Query apaga(t.database(), t);
    apaga.setSql(QStringLiteral("delete from ACESSO where USUARIO = :USUARIO and MENU_PRINCIPAL = :MP and MENU = :M and SUBMENU = :S"));
    Query insere(t.database(), t);
    insere.setSql(QStringLiteral("insert into ACESSO (USUARIO, MENU_PRINCIPAL, MENU, SUBMENU) values (:USUARIO, :MP, :M, :S)"));
    for (const PosicaoMenu& p : linhas) {
        // The delete runs before the insert for the same position, so a position repeated in
        // `linhas` ends as one row: its second pass removes what the first inserted.
        for (Query* q : {&apaga, &insere}) {
            q->setParam(QStringLiteral("USUARIO"), usuario);
            q->setParam(QStringLiteral("MP"), p.principal);
            q->setParam(QStringLiteral("M"), p.menu);
            q->setParam(QStringLiteral("S"), p.submenu);
            q->execSql();
        }
    }
}

}  // namespace gravacaoUsuario

QList<PosicaoMenu> LeDireitosNegados(Query& q, const QString& usuario)
{
    // The caller's query is reused: its statement is replaced, and it is left open on return.
    q.close();
    q.setSql(QStringLiteral("select * from ACESSO Where usuario = :usuario order by MENU_PRINCIPAL, MENU, SUBMENU"));
    q.setParam(QStringLiteral("usuario"), usuario);
    q.open();
    QList<PosicaoMenu> linhas;
    for (q.first(); !q.eof(); q.next())
        linhas << PosicaoMenu{q.fieldByName(QStringLiteral("MENU_PRINCIPAL")).asInteger(),
                              q.fieldByName(QStringLiteral("MENU")).asInteger(),
                              q.fieldByName(QStringLiteral("SUBMENU")).asInteger()};
    return linhas;
}

bool PosicaoNegada(const QList<PosicaoMenu>& negados, const PosicaoMenu& p)
{
    // In a denied row -1 widens the reach. Row (2, -1, -1) denies everything under principal 2,
    // (2, 3, -1) denies menu 3 with its submenus, and (2, 3, 1) denies that submenu alone, so
    // asking for (2, 3, -1) against it gives false. A position asked with a negative menu is
    // denied just by the row for the whole principal.
    for (const PosicaoMenu& n : negados) {
        if (n.principal != p.principal)
            continue;
        if (n.menu == -1 && n.submenu == -1)
            return true;
        if (p.menu >= 0 && n.menu == p.menu && (n.submenu == -1 || n.submenu == p.submenu))
            return true;
    }
    return false;
}

QString RecusaAlteracaoDeUsuario(const QString& logado, const QString& alvo, const QString& nivelAtual,
                                 const QString& nivelNovo, bool direitosMudam)
{
    const QString& mestre = gravacaoUsuario::kMestre;
    if (alvo.compare(mestre, Qt::CaseInsensitive) == 0 && logado.compare(mestre, Qt::CaseInsensitive) != 0)
        return QStringLiteral("Somente o próprio usuário MASTER pode alterar o usuário MASTER.");
    // Past the MASTER rule, the remaining refusals concern one's own user alone; a change to
    // another user is accepted here whatever the levels.
    if (alvo.compare(logado, Qt::CaseInsensitive) != 0)
        return {};
    // Levels are ranked by weight, not compared as numbers: "5" weighs 3, "4" weighs 2, and
    // anything else, empty included, weighs 1. Going from "4" to "5" is refused (3 > 2), while "1"
    // to "3" passes, both weighing 1.
    auto peso = [](const QString& nivel) { return nivel == QLatin1String("5") ? 3 : nivel == QLatin1String("4") ? 2 : 1; };
    if (peso(nivelNovo) > peso(nivelAtual))
        return QStringLiteral("Você não pode aumentar o nível da sua própria função.");
    if (direitosMudam)
        return QStringLiteral("Você não pode alterar os seus próprios direitos.");
    return {};
}

QString RecusaDoUsuarioGravado(Transaction& transacao, const QString& logado, const QString& alvo,
                               const QString& nivelNovo, const QList<PosicaoMenu>* direitos)
{
    using namespace gravacaoUsuario;
    // The level is read without locking the row, so this answer can be outdated by the time of the
    // save; AlteraUsuario decides again under the lock. A user that does not exist has an empty
    // level.
    return Recusa(transacao, logado, alvo, NivelGravado(transacao, alvo), nivelNovo, direitos);
}

bool UsuarioJaCadastrado(Transaction& transacao, const QString& usuario)
{
    Query q(transacao.database(), transacao);
    // Upper case on both sides makes "Ana" collide with an existing "ANA".
    q.setSql(QStringLiteral("select USUARIO from USUARIO where upper(USUARIO) = upper(:USUARIO)"));
    q.setParam(QStringLiteral("USUARIO"), usuario);
    q.open();
    return !q.isEmpty();
}

QString MensagemSemDireitoUsuarios()
{
    return QStringLiteral("Acesso negado: o usuário não tem permissão para cadastrar usuários.");
}

void ConfereDireitoUsuarios(Transaction& transacao, const QString& logado)
{
    using namespace gravacaoUsuario;
    // As the menu holds it: MASTER has every right, whatever its rows.
    if (logado == kMestre)
        return;
    // Taken before the rights are read: AlteraUsuario locks the row of the user it changes, so it
    // cannot alter these rights from another workstation while this transaction lasts.
    TravaUsuario(transacao, logado);
    Query q(transacao.database(), transacao);
    if (PosicaoNegada(LeDireitosNegados(q, logado), kDireitoUsuarios))
        throw ErroDeEntrada(MensagemSemDireitoUsuarios());
}

void IncluiUsuario(Transaction& transacao, const QString& logado, const UsuarioGravado& u)
{
    using namespace gravacaoUsuario;
    ConfereDireitoUsuarios(transacao, logado);
    // The refusals come before the first write, so a refused inclusion has changed nothing.
    // Trimming serves this test alone; the name is stored as given.
    if (u.usuario.trimmed().isEmpty())
        throw ErroDeEntrada(QStringLiteral("O campo usuário não pode ser deixado em branco."));
    if (u.senha.isEmpty())
        throw ErroDeEntrada(QStringLiteral("Digite uma senha."));
    if (UsuarioJaCadastrado(transacao, u.usuario))
        throw ErroDeEntrada(QStringLiteral("Usuário já cadastrado."));
    // Rows left under this name by an earlier user are not the new one's.
    GravaDireitos(transacao, u.usuario, u.gravaDireitos ? u.direitos : QList<PosicaoMenu>());
    // A copy, because `u` is const. The caller's values must not already hold SENHA or DTCADASTRO:
    // append would add a second entry, not replace the first.
    ValoresCadastro valores = u.valores;
    // The passwords are typed in upper case (the edits force it) and kept as their hash only.
    valores.append({QStringLiteral("SENHA"), senhas::gerarHash(u.senha.toUpper())});
    valores.append({QStringLiteral("DTCADASTRO"), QDate::currentDate()});
    // The key is given, so the row is written with this name and no key is asked back from the
    // database.
    GravaLinhaCadastro(transacao, {QStringLiteral("USUARIO"), {QStringLiteral("USUARIO")}, {u.usuario}, true, valores});

    // "Copiar usuário" naming an existing user gives the new one that user's rows instead.
    const QString copia = u.copia.trimmed().toUpper();
    bool copiaExiste = false;
    if (!copia.isEmpty())
        NivelGravado(transacao, copia, &copiaExiste);
    // An empty name, or one that matches no user, keeps the rights written above.
    if (!copiaExiste)
        return;
    // The rows written earlier in this function go first, so the new user ends with the copied set
    // and not a mixture of both.
    ExecutaSql(transacao, QStringLiteral("delete from ACESSO where USUARIO = :USUARIO"), {{QStringLiteral("USUARIO"), u.usuario}});
    ExecutaSql(transacao,
            QStringLiteral("insert into ACESSO (USUARIO, MENU_PRINCIPAL, MENU, SUBMENU)"
                           " select :USUARIO, MENU_PRINCIPAL, MENU, SUBMENU from ACESSO where USUARIO = :COPIA"),
            {{QStringLiteral("USUARIO"), u.usuario}, {QStringLiteral("COPIA"), copia}});
}

void AlteraUsuario(Transaction& transacao, const QString& logado, const UsuarioGravado& u)
{
    using namespace gravacaoUsuario;
    ConfereDireitoUsuarios(transacao, logado);
    QString nivelAtual;
    // Locking and reading the level in one step means that the level judged below is still the
    // stored one when the row is saved.
    if (!TravaUsuario(transacao, u.usuario, &nivelAtual))
        throw ErroDeEntrada(RegistroLido::MensagemExcluido());
    // Without a GERENTE among the values the new level is empty, which has the lowest weight and
    // so is no raise. A null list tells Recusa that the rights stay as they are.
    const QString recusa = Recusa(transacao, logado, u.usuario, nivelAtual, ValorDaColuna(u.valores, "GERENTE").toString(),
                                  u.gravaDireitos ? &u.direitos : nullptr);
    if (!recusa.isEmpty())
        throw ErroDeEntrada(recusa);
    // When the flag is off the rows in ACESSO stay untouched; when it is on, an empty list removes
    // them.
    if (u.gravaDireitos)
        GravaDireitos(transacao, u.usuario, u.direitos);
    ValoresCadastro valores = u.valores;
    // An empty password means no change: SENHA is then not among the columns written.
    if (!u.senha.isEmpty())
        valores.append({QStringLiteral("SENHA"), senhas::gerarHash(u.senha.toUpper())});
    // ULTACESSO belongs to the login: a change of the user's data is no access.
    GravaLinhaCadastro(transacao, {QStringLiteral("USUARIO"), {QStringLiteral("USUARIO")}, {u.usuario}, false, valores, u.lido});
}

void ExcluiUsuario(Transaction& transacao, const QString& logado, const QString& usuario)
{
    using namespace gravacaoUsuario;
    ConfereDireitoUsuarios(transacao, logado);
    if (usuario.compare(kMestre, Qt::CaseInsensitive) == 0)
        throw ErroDeEntrada(QStringLiteral("O usuário MASTER não pode ser excluído."));
    // This statement names USUARIO alone; rows still in ACESSO under the name are cleared by
    // IncluiUsuario if the name is used again.
    ExecutaSql(transacao, QStringLiteral("delete from USUARIO where USUARIO = :USUARIO"), {{QStringLiteral("USUARIO"), usuario}});
}
