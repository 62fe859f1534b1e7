// The creation tool's work: a database that opens with the data layer and lets MASTER log in.
#include "db/CriaBanco.h"
#include "core/UnitUtil.h"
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
        // A sale makes its receivables with it.
        {"select count(*) from PARAMETROS where CDLOJA = '001' and GERARFINANCEIRO = 'V'", 1},
        {"select count(*) from CONFIG", 1},
        {"select count(*) from MOVIM", 15},
        {"select count(*) from MOVIM where CDMOVIM = '51' and E_S = 'S'", 1},
        {"select count(*) from MOVIM where CDMOVIM = '01' and E_S = 'E'", 1},
        // A point of sale the product's store chooser lists.
        {"select count(*) from LOJA where CDLOJA = '001' and TLOJA = 'P' and TIPOLOJA = '1' and STATUS = 'A'", 1},
        // The operation codes of the documents, in every document's lookup (type 4).
        {"select count(*) from OPFISCAL where TIPO = 4", 50},
        // The returns of the system's own documents, under substitution and not.
        {"select count(*) from OPFISCAL where CFOP in ('1201', '2201', '1411', '2411', '5411', '6411', '1403', '2403')", 8},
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

// IBGE's municipalities, each in the city register's form (the name without accents in upper case,
// the state's letters, the 7-digit code the NF-e writes), whole names past 30 characters included;
// a city registered afterwards takes a code none of them has.
TEST(CriaBancoTest, CreatesTheMunicipalitiesOfIbgesListWithTheirCodes)
{
    QTemporaryDir dir;
    criaBanco(novoEm(dir, "SEGREDO1"));
    Database db;
    db.setDatabaseName(dir.filePath("estoque.fdb"));
    db.setUserName("SYSDBA");
    struct Count { const char* sql; int expected; };
    const Count counts[] = {
        {"select count(*) from CIDADE", 5570},
        {"select count(distinct CODNFE) from CIDADE", 5570},
        {"select count(*) from CIDADE where CIDADE = 'SAO PAULO' and ESTADO = 'SP' and CODNFE = 3550308", 1},
        {"select count(*) from CIDADE where CIDADE = 'BRASILIA' and ESTADO = 'DF' and CODNFE = 5300108", 1},
        {"select count(*) from CIDADE where CIDADE = 'VILA BELA DA SANTISSIMA TRINDADE' and ESTADO = 'MT'"
         " and CODNFE = 5105507", 1},
        {"select count(*) from CIDADE where CIDADE = 'ALTA FLORESTA D''OESTE' and ESTADO = 'RO' and CODNFE = 1100015", 1},
        // Every city's state is the one its code begins with.
        {"select count(*) from CIDADE C left join ESTADO E on E.CDEST = C.ESTADO"
         " where E.CDIBGE is distinct from substring(cast(C.CODNFE as varchar(7)) from 1 for 2)", 0},
    };
    for (const Count& c : counts) {
        Query n(db);
        n.setSql(c.sql);
        n.open();
        EXPECT_EQ(n.field(0).asInteger(), c.expected) << c.sql;
    }
    // The names as the city register stores what is typed.
    QFile lista(":/dados/municipios-ibge.tsv");
    ASSERT_TRUE(lista.open(QIODevice::ReadOnly | QIODevice::Text));
    lista.readLine();
    QStringList esperados;
    while (!lista.atEnd()) {
        const QString linha = QString::fromUtf8(lista.readLine()).trimmed();
        esperados << linha.section('\t', 0, 0) + '|' + RemoveAcentos(linha.section('\t', 1)).toUpper();
    }
    Query q(db);
    q.setSql("select CODNFE, CIDADE from CIDADE order by CODNFE");
    QStringList gravados;
    for (q.open(); !q.eof(); q.next())
        gravados << q.field(0).asString() + '|' + q.field(1).asString();
    EXPECT_EQ(gravados, esperados);

    Query nova(db);
    nova.setSql("insert into CIDADE (CIDADE, ESTADO) values ('NOVA CIDADE', 'SP') returning CODCID");
    nova.execSql();
    EXPECT_EQ(nova.fieldByName("CODCID").asInteger(), 5571);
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
