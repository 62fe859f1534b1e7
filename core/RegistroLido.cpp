/*
 * Detects that a row was changed or deleted by someone else between its reading and its saving.
 * Guarda or Le keeps the table, key and values under upper-case names; Confere, called in the
 * saving transaction before the write, rereads and locks the row and throws ErroDeEntrada when it
 * is gone or differs. Atualiza brings the kept values up to date, and with nothing kept Confere
 * lets the save pass.
 */
#include "core/RegistroLido.h"

#include "core/ErroAplicacao.h"
#include "db/DataSet.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"

namespace {

// Table and column names cannot be bound as parameters, so they are tested before being joined
// into SQL.
void ExigeNomeRegistroLido(const QString& nome)
{
    if (!isSqlIdentifier(nome))
        throw DbError(QStringLiteral("Nome de tabela ou coluna inválido: %1").arg(nome));
}

// One spelling lets contains() find a name however the caller wrote it; keys that differ only in
// case merge into one.
QVariantMap MaiusculasRegistroLido(const QVariantMap& mapa)
{
    QVariantMap r;
    for (auto it = mapa.cbegin(); it != mapa.cend(); ++it)
        r.insert(it.key().toUpper(), it.value());
    return r;
}

// Both values come from the same column through the same reader, so they share a type.
bool MesmoValorRegistroLido(const QVariant& lido, const QVariant& atual)
{
    // A null matches only another null, so a field that went from null to 0 counts as changed.
    if (lido.isNull() || atual.isNull())
        return lido.isNull() && atual.isNull();
    return lido == atual;
}

// The table's own columns: a join's fields kept with the row are not the table's.
QStringList ColunasDaTabelaRegistroLido(Transaction& transacao, const QString& tabela)
{
    // Firebird stores unquoted names in upper case and pads them with blanks, hence toUpper() on
    // the parameter and trim in the select.
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral("select trim(RDB$FIELD_NAME) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = :TABELA"));
    q.setParam(QStringLiteral("TABELA"), tabela.toUpper());
    q.open();
    QStringList colunas;
    for (; !q.eof(); q.next())
        colunas << q.field(0).asString().toUpper();
    q.close();
    return colunas;
}

// The keys ID and EMPRESA give "EMPRESA = :EMPRESA and ID = :ID", in map order. A key value must
// not be null, because SQL equality would then find no row.
QString CondicaoDaChaveRegistroLido(const QVariantMap& chave)
{
    QStringList condicoes;
    for (auto it = chave.cbegin(); it != chave.cend(); ++it) {
        ExigeNomeRegistroLido(it.key());
        condicoes << it.key() + QStringLiteral(" = :") + it.key();
    }
    return condicoes.join(QStringLiteral(" and "));
}

} // namespace

QString RegistroLido::MensagemExcluido()
{
    return QStringLiteral("Este registro foi excluído em outra estação e não pôde ser gravado.");
}

QString RegistroLido::MensagemAlterado()
{
    return QStringLiteral("Este registro foi alterado em outra estação depois que esta tela foi aberta.\r"
                          "Nada foi gravado: feche a tela e altere-o de novo.");
}

void RegistroLido::Guarda(const QString& tabela, const QVariantMap& chave, const DataSet& linha)
{
    QVariantMap valores;
    for (int i = 0; i < linha.fieldCount(); ++i) {
        const Field& f = linha.field(i);
        // Calculated fields are not stored in the table; fields from a join are kept here and left
        // out later by Confere.
        if (!f.calculated())
            valores.insert(f.name().toUpper(), f.value());
    }
    Guarda(tabela, chave, valores);
}

void RegistroLido::Guarda(const QString& tabela, const QVariantMap& chave, const QVariantMap& valores)
{
    ExigeNomeRegistroLido(tabela);
    if (chave.isEmpty())
        throw DbError(QStringLiteral("O registro lido de %1 não tem chave").arg(tabela));
    tabela_ = tabela.toUpper();
    chave_ = MaiusculasRegistroLido(chave);
    valores_ = MaiusculasRegistroLido(valores);
}

void RegistroLido::Le(Transaction& transacao, const QString& tabela, const QVariantMap& chave)
{
    ExigeNomeRegistroLido(tabela);
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral("select * from ") + tabela + QStringLiteral(" where ") + CondicaoDaChaveRegistroLido(chave));
    for (auto it = chave.cbegin(); it != chave.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    // Throwing here leaves the previously kept record as it was, since Guarda runs only once a row
    // is found.
    if (q.eof()) {
        q.close();
        throw ErroDeEntrada(MensagemExcluido());
    }
    Guarda(tabela, chave, q);
    q.close();
}

// Reads current values without changing the kept ones. An empty map can mean nothing kept, no
// columns asked for, or a row that is gone.
QVariantMap RegistroLido::LeColunas(Transaction& transacao, const QStringList& colunas) const
{
    QVariantMap lidos;
    if (!Guardado() || colunas.isEmpty())
        return lidos;
    QStringList nomes;
    for (const QString& c : colunas) {
        ExigeNomeRegistroLido(c);
        nomes << c.toUpper();
    }
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral("select ") + nomes.join(QStringLiteral(", ")) + QStringLiteral(" from ") + tabela_ +
             QStringLiteral(" where ") + CondicaoDaChaveRegistroLido(chave_));
    for (auto it = chave_.cbegin(); it != chave_.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    if (!q.eof())
        for (int i = 0; i < nomes.size(); ++i)
            lidos.insert(nomes[i], q.field(i).value());
    q.close();
    return lidos;
}

void RegistroLido::Atualiza(const QVariantMap& valores)
{
    // Overwrites or adds values only; table and key stay, so a save that changes the key needs a
    // new Guarda.
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        valores_.insert(it.key().toUpper(), it.value());
}

void RegistroLido::Limpa()
{
    tabela_.clear();
    chave_.clear();
    valores_.clear();
}

void RegistroLido::Confere(Transaction& transacao, const QStringList& colunas) const
{
    if (!Guardado())
        return;
    const QStringList daTabela = ColunasDaTabelaRegistroLido(transacao, tabela_);
    QStringList conferidas;
    auto confere = [&](const QString& c) {
        const QString nome = c.toUpper();
        // With ID, NOME and a joined CIDADE kept, ID as key and only ID and NOME in the table,
        // just NOME is compared.
        if (valores_.contains(nome) && daTabela.contains(nome) && !chave_.contains(nome) && !conferidas.contains(nome))
            conferidas << nome;
    };
    if (colunas.isEmpty()) {
        for (auto it = valores_.cbegin(); it != valores_.cend(); ++it)
            confere(it.key());
    } else {
        for (const QString& c : colunas)
            confere(c);
    }
    for (const QString& c : conferidas)
        ExigeNomeRegistroLido(c);
    // With no column to compare, the select of 1 still proves that the row exists and locks it.
    // The lock lasts until the transaction ends, so the save has to use the same one.
    Query q(transacao.database(), transacao);
    // The lock keeps another workstation from changing the row between this check and the save.
    q.setSql(QStringLiteral("select ") + (conferidas.isEmpty() ? QStringLiteral("1") : conferidas.join(QStringLiteral(", ")))
             + QStringLiteral(" from ") + tabela_ + QStringLiteral(" where ") + CondicaoDaChaveRegistroLido(chave_)
             + QStringLiteral(" with lock"));
    for (auto it = chave_.cbegin(); it != chave_.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    if (q.eof()) {
        q.close();
        throw ErroDeEntrada(MensagemExcluido());
    }
    for (int i = 0; i < conferidas.size(); ++i) {
        if (!MesmoValorRegistroLido(valores_.value(conferidas[i]), q.field(i).value())) {
            q.close();
            throw ErroDeEntrada(MensagemAlterado());
        }
    }
    q.close();
}

void RegistroLido::Confere(Transaction& transacao, Query& gravacao) const
{
    // Parameter names are taken as column names, and those that match no kept column drop out. A
    // statement without parameters has every kept column of the table compared, except the key.
    if (Guardado())
        Confere(transacao, gravacao.paramNames());
}

QString RegistroLido::MensagemDesatualizado(Transaction& transacao) const
{
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral("select count(*) from ") + tabela_ + QStringLiteral(" where ") + CondicaoDaChaveRegistroLido(chave_));
    for (auto it = chave_.cbegin(); it != chave_.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    // Compares no values: the caller already knows the save failed to match, and a row still
    // present is reported as changed.
    const bool existe = !q.eof() && q.field(0).asInt64() > 0;
    q.close();
    return existe ? MensagemAlterado() : MensagemExcluido();
}
