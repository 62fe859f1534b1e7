// The creation tool's work: a database that opens with the data layer and lets MASTER log in.
#include "db/CriaBanco.h"
#include "stock/LancamentoEstoque.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Senhas.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

NovoBanco novoEm(const QTemporaryDir& dir, const QString& senha)
{
    NovoBanco n;
    n.arquivo = dir.filePath("estoque.fdb");
    n.usuario = "SYSDBA";
    n.senhaMaster = senha;
    n.linhasDosSubsistemas = SemeiaTiposDeMovimentacao;   // as the creation tool does
    return n;
}

TEST(CriaBancoTest, CreatesTheFirstRowsAndAHashedMasterPassword)
{
    QTemporaryDir dir;
    criaBanco(novoEm(dir, "SEGREDO1"));
    Database db;
    db.setDatabaseName(dir.filePath("estoque.fdb"));
    db.setUserName("SYSDBA");
    Query q(db);
    q.setSql("select SENHA, CDLOJA, GERENTE from USUARIO where USUARIO = :U");
    q.setParam("U", "MASTER");
    q.open();
    ASSERT_FALSE(q.eof());
    const QString stored = q.fieldByName("SENHA").asString();
    EXPECT_FALSE(stored.contains("SEGREDO1"));
    EXPECT_TRUE(senhas::ehHash(stored));
    EXPECT_TRUE(senhas::confere(stored, "SEGREDO1"));
    EXPECT_FALSE(senhas::confere(stored, "segredo1"));
    EXPECT_EQ(q.fieldByName("CDLOJA").asString(), "001");

    struct Count { const char* sql; int expected; };
    const Count counts[] = {
        {"select count(*) from ESTADO", 27},
        {"select count(*) from ESTADO where CDEST = 'SP' and CDIBGE = '35'", 1},
        {"select count(*) from LOJA where CDLOJA = '001'", 1},
        {"select count(*) from PARAMETROS where CDLOJA = '001' and EXECUTAALTERADADOS = 'N'", 1},
        {"select count(*) from CONFIG", 1},
        {"select count(*) from MOVIM", 15},
        {"select count(*) from MOVIM where CDMOVIM = '51' and E_S = 'S'", 1},
        {"select count(*) from MOVIM where CDMOVIM = '01' and E_S = 'E'", 1},
        // A point of sale the product's store chooser lists.
        {"select count(*) from LOJA where CDLOJA = '001' and TLOJA = 'P' and TIPOLOJA = '1' and STATUS = 'A'", 1},
        // The operation codes of the documents, in every document's lookup (type 4).
        {"select count(*) from OPFISCAL where TIPO = 4", 42},
        {"select count(*) from OPFISCAL where CFOP = '5102' and DESCROP = 'VENDA DE MERCADORIA ADQUIRIDA OU RECEBIDA DE TERCEIROS'"
         " and USAICMS = 'S' and USAPIS = 'S' and USACOFINS = 'S'", 1},
        {"select count(*) from OPFISCAL where CFOP in ('1202', '2202', '5202', '5917', '1918', '5152', '5949', '1102')", 8},
        {"select count(*) from OPFISCAL where CFOP = '5949' and USAPIS = 'N'", 1},
        {"select count(*) from OPFISCAL where char_length(DESCROP) > 60 or DESCROP <> upper(DESCROP)", 0},
        // The rate code the product editor offers a new product.
        {"select count(*) from ALIQUOTA where CODIGO = 'II' and PERCENTUAL = 0", 1},
    };
    for (const Count& c : counts) {
        Query n(db);
        n.setSql(c.sql);
        n.open();
        EXPECT_EQ(n.field(0).asInteger(), c.expected) << c.sql;
    }
}

TEST(CriaBancoTest, RefusesAnExistingFileAndAMissingPassword)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("estoque.fdb");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("conteudo que nao pode se perder");
    }
    EXPECT_THROW(criaBanco(novoEm(dir, "X")), DbError);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("conteudo que nao pode se perder"));

    QTemporaryDir other;
    EXPECT_THROW(criaBanco(novoEm(other, "")), DbError);
    EXPECT_THROW(criaBanco(novoEm(other, "MAISDEDEZLETRAS")), DbError);
    EXPECT_FALSE(QFile::exists(other.filePath("estoque.fdb")));
}

TEST(SenhasTest, ClearPasswordsOfOldRowsAreRecognised)
{
    EXPECT_FALSE(senhas::ehHash("ABC"));
    EXPECT_TRUE(senhas::confere("ABC", "ABC"));
    EXPECT_FALSE(senhas::confere("ABC", "ABD"));
    EXPECT_FALSE(senhas::confere("", ""));
    const QString a = senhas::gerarHash("ABC"), b = senhas::gerarHash("ABC");
    EXPECT_NE(a, b);   // salted
}

} // namespace
