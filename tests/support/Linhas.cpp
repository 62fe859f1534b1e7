/*
 * Builds one table row as a list of column and value pairs and inserts it into a test database.
 * The constructors put the identifying columns, further calls to poe add or replace others, and
 * grava writes only the columns put so far.
 */
#include "tests/support/Linhas.h"

#include "db/Database.h"
#include "db/Query.h"
#include "db/UpdateSql.h"
#include "tests/support/TestDatabase.h"

// Replacing a column already present keeps it from being named twice in the insert, so a test can
// override what a constructor put.
void Linha::poe(const QString& coluna, QVariant valor)
{
    for (auto& c : colunas_) {
        if (c.first == coluna) {
            c.second = std::move(valor);
            return;
        }
    }
    colunas_.append({coluna, std::move(valor)});
}

void Linha::grava(Database& db) const
{
    QStringList nomes;
    for (const auto& c : colunas_)
        nomes << c.first;
    Query q(db);
    q.setSql(insertStatement(tabela_, nomes));
    for (const auto& c : colunas_)
        q.setParam(c.first, c.second);
    q.execSql();
    // The commit makes the row visible to other transactions, such as the one a test works in.
    db.defaultTransaction().commit();
}

void Linha::grava(TestDatabase& tdb) const
{
    grava(tdb.db());
}

Produto::Produto(const QString& cdmrc) : LinhaDe(QStringLiteral("MERCAD"))
{
    poe(QStringLiteral("CDMRC"), cdmrc);
}

ProdutoNaLoja::ProdutoNaLoja(const QString& cdmrc, const QString& loja, const QString& cor)
    : LinhaDe(QStringLiteral("MERLOJ"))
{
    poe(QStringLiteral("CDMRC"), cdmrc);
    // A null packaging is stored as an empty string, not as NULL.
    poe(QStringLiteral("COR"), cor.isNull() ? QStringLiteral("") : cor);
    poe(QStringLiteral("LOJA"), loja);
}

Cliente::Cliente(int cdclie, const QString& nome) : LinhaDe(QStringLiteral("CLIENTES"))
{
    poe(QStringLiteral("CDCLIE"), cdclie);
    poe(QStringLiteral("NOME"), nome.isEmpty() ? QStringLiteral("CLIENTE %1").arg(cdclie) : nome);
}

Fornecedor::Fornecedor(int cdfrn, const QString& razao) : LinhaDe(QStringLiteral("FORNEC"))
{
    const QString nome = razao.isEmpty() ? QStringLiteral("FORNECEDOR %1").arg(cdfrn) : razao;
    poe(QStringLiteral("CDFRN"), cdfrn);
    poe(QStringLiteral("RAZAO"), nome);
    poe(QStringLiteral("FANTASIAFORNEC"), nome);
}
