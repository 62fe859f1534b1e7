/*
 * Turns a LinhaCadastro into one insert or update and makes an update that misses its row an
 * error. GravaLinhaCadastro has PreparaLinhaCadastro build and bind the statement, executes it,
 * then settles which key to return. The work runs in the caller's transaction and no commit is
 * made here, so ending or undoing it stays with the caller. LinhaJaGravada takes no part in the
 * write: it builds its own query from the same structure.
 */
#include "core/GravacaoCadastro.h"

#include "core/ErroAplicacao.h"
#include "core/RegistroLido.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/UpdateSql.h"

#include <QVariantMap>

namespace {

bool EhChaveGravacaoCadastro(const LinhaCadastro& linha, const QString& coluna)
{
    return linha.chaves.contains(coluna, Qt::CaseInsensitive);
}

// The key as the guard and the refusal's message read it.
QVariantMap ChaveGravacaoCadastro(const LinhaCadastro& linha)
{
    QVariantMap chave;
    // Upper-cased names let the comparison below find a column however the caller spelled it.
    // value(i) gives a null variant when fewer values than columns were passed.
    for (int i = 0; i < linha.chaves.size(); ++i)
        chave.insert(linha.chaves[i].toUpper(), linha.chave.value(i));
    return chave;
}

// The guard read is the altered row's only where it was kept for that very key.
bool MesmaLinhaGravacaoCadastro(const LinhaCadastro& linha)
{
    if (!linha.lido || !linha.lido->Guardado())
        return false;
    const QVariantMap chave = ChaveGravacaoCadastro(linha);
    // Compared as trimmed text, so a padded "A1  " equals "A1" and the number 7 equals "7".
    for (auto it = chave.cbegin(); it != chave.cend(); ++it)
        if (linha.lido->Chave().value(it.key()).toString().trimmed() != it.value().toString().trimmed())
            return false;
    return true;
}

} // namespace

QVariant ValorCadastro(const ValoresCadastro& valores, const QString& coluna)
{
    for (const auto& [nome, valor] : valores)
        if (nome.compare(coluna, Qt::CaseInsensitive) == 0)
            return valor;
    return {};
}

void PoeValorCadastro(ValoresCadastro& valores, const QString& coluna, const QVariant& valor)
{
    for (auto& [nome, atual] : valores)
        if (nome.compare(coluna, Qt::CaseInsensitive) == 0) {
            atual = valor;
            return;
        }
    valores.append({coluna.toUpper(), valor});
}

void PreparaLinhaCadastro(Query& q, const LinhaCadastro& linha)
{
    QStringList colunas;
    for (const auto& v : linha.valores)
        if (!EhChaveGravacaoCadastro(linha, v.first))
            colunas << v.first;
    // A typed key is written with the row; one the trigger gives, and an altered row's, never.
    const bool chaveDigitada = linha.inclusao && !linha.chave.isEmpty();
    // `colunas` was gathered without the key columns, so a typed key joins the statement just
    // once, in front of the others.
    if (linha.inclusao) {
        q.setSql(insertStatement(linha.tabela, (chaveDigitada ? linha.chaves : QStringList()) + colunas));
        if (chaveDigitada)
            for (int i = 0; i < linha.chaves.size(); ++i)
                q.setParam(linha.chaves[i], linha.chave.value(i));
    } else {
        // The check comes before the update is even set, and gets the columns about to be written.
        if (MesmaLinhaGravacaoCadastro(linha))
            linha.lido->Confere(q.transaction(), colunas);
        q.setSql(updateStatement(linha.tabela, colunas, linha.chaves));
        // A key column CODIGO is bound as OLD_CODIGO, which keeps the key that finds the row apart
        // from the values being written.
        for (int i = 0; i < linha.chaves.size(); ++i)
            q.setParam(QStringLiteral("OLD_") + linha.chaves[i], linha.chave.value(i));
    }
    for (const auto& v : linha.valores)
        if (!EhChaveGravacaoCadastro(linha, v.first))
            q.setParam(v.first, v.second);
}

QVariantList GravaLinhaCadastro(Transaction& transacao, const LinhaCadastro& linha)
{
    Query q(transacao.database(), transacao);
    PreparaLinhaCadastro(q, linha);
    // An inclusion keyed by the table's trigger learns its key from the insert itself.
    const bool chaveDoBanco = linha.inclusao && linha.chave.isEmpty() && linha.chaves.size() == 1;
    // With the key column ID the text ends in " returning ID". Several key columns without values
    // do not take this path, and the empty key is returned as given.
    if (chaveDoBanco)
        q.setSql(q.sql().join(QLatin1Char(' ')) + QStringLiteral(" returning ") + linha.chaves.first());
    q.execSql();
    // Saving into nothing must not look like a save.
    if (!linha.inclusao && q.rowsAffected() == 0)
        throw ErroDeEntrada(MensagemLinhaNaoGravada(transacao, linha));
    if (!chaveDoBanco)
        return linha.chave;
    // The value is taken while the query is still open on the returned row.
    const QVariantList chave{q.field(0).value()};
    q.close();
    return chave;
}

QString MensagemLinhaNaoGravada(Transaction& transacao, const LinhaCadastro& linha)
{
    RegistroLido lido;
    lido.Guarda(linha.tabela, ChaveGravacaoCadastro(linha),
                MesmaLinhaGravacaoCadastro(linha) ? linha.lido->Valores() : QVariantMap());
    return lido.MensagemDesatualizado(transacao);
}

bool LinhaJaGravada(Transaction& transacao, const LinhaCadastro& linha)
{
    if (!isSqlIdentifier(linha.tabela))
        return false;
    QStringList condicoes;
    QVariantMap parametros;
    // Parameters are numbered by how many exist already: P0, then P1. "is not distinct from" lets
    // a null match a null, which "=" would not.
    auto compara = [&](const QString& coluna, const QVariant& valor) {
        if (!isSqlIdentifier(coluna))
            return false;
        const QString p = QStringLiteral("P%1").arg(parametros.size());
        condicoes << QStringLiteral("%1 is not distinct from :%2").arg(coluna, p);
        parametros.insert(p, valor);
        return true;
    };
    if (!linha.inclusao && linha.chave.size() != linha.chaves.size())
        return false;
    // An inclusion without a typed key adds no condition here, so its match rests on the values
    // alone.
    for (int i = 0; i < linha.chave.size() && i < linha.chaves.size(); ++i)
        if (!compara(linha.chaves[i], linha.chave[i]))
            return false;
    for (const auto& v : linha.valores)
        if (!EhChaveGravacaoCadastro(linha, v.first) && !compara(v.first, v.second))
            return false;
    // Nothing to compare would leave an empty where clause.
    if (condicoes.isEmpty())
        return false;
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral("select count(*) from %1 where %2").arg(linha.tabela, condicoes.join(QStringLiteral(" and "))));
    for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    return q.field(0).asInt64() > 0;
}
