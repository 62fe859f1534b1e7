#include "core/GravacaoCadastro.h"

#include "core/ErroAplicacao.h"
#include "core/RegistroLido.h"
#include "db/Database.h"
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
    for (auto it = chave.cbegin(); it != chave.cend(); ++it)
        if (linha.lido->Chave().value(it.key()).toString().trimmed() != it.value().toString().trimmed())
            return false;
    return true;
}

} // namespace

void PreparaLinhaCadastro(Query& q, const LinhaCadastro& linha)
{
    QStringList colunas;
    for (const auto& v : linha.valores)
        if (!EhChaveGravacaoCadastro(linha, v.first))
            colunas << v.first;
    // A typed key is written with the row; one the trigger gives, and an altered row's, never.
    const bool chaveDigitada = linha.inclusao && !linha.chave.isEmpty();
    if (linha.inclusao) {
        q.setSql(insertStatement(linha.tabela, (chaveDigitada ? linha.chaves : QStringList()) + colunas));
        if (chaveDigitada)
            for (int i = 0; i < linha.chaves.size(); ++i)
                q.setParam(linha.chaves[i], linha.chave.value(i));
    } else {
        if (MesmaLinhaGravacaoCadastro(linha))
            linha.lido->Confere(q.transaction(), colunas);
        q.setSql(updateStatement(linha.tabela, colunas, linha.chaves));
        for (int i = 0; i < linha.chaves.size(); ++i)
            q.setParam(QStringLiteral("OLD_") + linha.chaves[i], linha.chave.value(i));
    }
    for (const auto& v : linha.valores)
        if (!EhChaveGravacaoCadastro(linha, v.first))
            q.setParam(v.first, v.second);
}

void GravaLinhaCadastro(Transaction& transacao, const LinhaCadastro& linha)
{
    Query q(transacao.database(), transacao);
    PreparaLinhaCadastro(q, linha);
    q.execSql();
    // Saving into nothing must not look like a save.
    if (!linha.inclusao && q.rowsAffected() == 0)
        throw ErroDeEntrada(MensagemLinhaNaoGravada(transacao, linha));
}

QString MensagemLinhaNaoGravada(Transaction& transacao, const LinhaCadastro& linha)
{
    RegistroLido lido;
    lido.Guarda(linha.tabela, ChaveGravacaoCadastro(linha),
                MesmaLinhaGravacaoCadastro(linha) ? linha.lido->Valores() : QVariantMap());
    return lido.MensagemDesatualizado(transacao);
}
