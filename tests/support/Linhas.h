#pragma once
// The rows the tests seed most, written through the data layer with every value bound:
//   Produto("P1").descricao("PARAFUSO").status("A").grava(tdb);
//   ProdutoNaLoja("P1", "001").saldo(40).grava(tdb);
// A column a table requires gets a value of its own when the test gives none; any other column is
// written only when set (by its setter or by com("COLUNA", valor)), so the rest stays null as in a
// row typed in with those fields alone.
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

class Database;
class TestDatabase;

class Linha {
public:
    // Inserts the row in the database's own transaction and commits it.
    void grava(Database& db) const;
    void grava(TestDatabase& tdb) const;

protected:
    explicit Linha(QString tabela) : tabela_(std::move(tabela)) {}
    // Sets (or replaces) a column's value.
    void poe(const QString& coluna, QVariant valor);

private:
    QString tabela_;
    QList<QPair<QString, QVariant>> colunas_;
};

template <class Tabela>
class LinhaDe : public Linha {
public:
    // Any further column of the table.
    Tabela& com(const QString& coluna, QVariant valor)
    {
        poe(coluna, std::move(valor));
        return static_cast<Tabela&>(*this);
    }

protected:
    using Linha::Linha;
};

// A product (MERCAD).
class Produto : public LinhaDe<Produto> {
public:
    explicit Produto(const QString& cdmrc);
    Produto& descricao(const QString& v) { return com(QStringLiteral("DESCRMERC"), v); }
    Produto& status(const QString& v) { return com(QStringLiteral("STATUS"), v); }
    Produto& tipo(const QString& v) { return com(QStringLiteral("TIPOPRODUTO"), v); }
    Produto& unidade(const QString& v) { return com(QStringLiteral("CDUND"), v); }
    Produto& grupo(const QString& v) { return com(QStringLiteral("CDGRUPO"), v); }
    Produto& fornecedor(int v) { return com(QStringLiteral("CDFRN"), v); }
    Produto& custo(double v) { return com(QStringLiteral("CUSTO"), v); }
    Produto& preco1(double v) { return com(QStringLiteral("PRVENDA1"), v); }
};

// A product's row in a store (MERLOJ); the colour is "" unless given.
class ProdutoNaLoja : public LinhaDe<ProdutoNaLoja> {
public:
    ProdutoNaLoja(const QString& cdmrc, const QString& loja, const QString& cor = QString());
    ProdutoNaLoja& status(const QString& v) { return com(QStringLiteral("STATUS"), v); }
    ProdutoNaLoja& descricao(const QString& v) { return com(QStringLiteral("DESCRICAO"), v); }
    ProdutoNaLoja& saldo(double v) { return com(QStringLiteral("SDATEST"), v); }
    ProdutoNaLoja& pedidosClientes(double v) { return com(QStringLiteral("PEDCLIE"), v); }
    ProdutoNaLoja& pedidosFornecedor(double v) { return com(QStringLiteral("PEDFORN"), v); }
    ProdutoNaLoja& vendidoNoPeriodo(double v) { return com(QStringLiteral("VNDPER"), v); }
    ProdutoNaLoja& precoUnitario(double v) { return com(QStringLiteral("PRUNIT"), v); }
    ProdutoNaLoja& precoBase(double v) { return com(QStringLiteral("PRBASE"), v); }
};

// A client (CLIENTES); without a name, "CLIENTE <code>".
class Cliente : public LinhaDe<Cliente> {
public:
    explicit Cliente(int cdclie, const QString& nome = QString());
    Cliente& fantasia(const QString& v) { return com(QStringLiteral("FANTASIA"), v); }
    Cliente& status(const QString& v) { return com(QStringLiteral("STATUS"), v); }
    Cliente& tipo(const QString& v) { return com(QStringLiteral("TIPO"), v); }
    Cliente& representante(const QString& v) { return com(QStringLiteral("CDCOM"), v); }
    Cliente& limite(double v) { return com(QStringLiteral("LIMCRED"), v); }
    Cliente& cpf(const QString& v) { return com(QStringLiteral("CPF"), v); }
};

// A supplier or carrier (FORNEC); without a name, "FORNECEDOR <code>", the trade name the
// company name unless given.
class Fornecedor : public LinhaDe<Fornecedor> {
public:
    explicit Fornecedor(int cdfrn, const QString& razao = QString());
    Fornecedor& fantasia(const QString& v) { return com(QStringLiteral("FANTASIAFORNEC"), v); }
    Fornecedor& status(const QString& v) { return com(QStringLiteral("STATUS"), v); }
    Fornecedor& tipo(const QString& v) { return com(QStringLiteral("TIPO"), v); }
};
